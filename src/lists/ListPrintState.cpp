/*
 * Draws the headings and rows of the printed lists and repeats the heading on new pages through
 * the document's new-page handler. The generators fill in title, format and column text as they
 * go; the handler picks the title by the document's tag and prints what is current when the page
 * breaks. Title, column headings and data rows each set their own font first, so none depends on
 * the font left by the one before.
 */
#include "lists/ListPrintState.h"

#include "core/textroutines.h"
#include "db/getters.h"
#include "lists/listfilter.h"
#include "platform/base/AppError.h"
#include "platform/vsp/Document.h"

namespace {

// Bold and italic are both set each time, also when false, so neither carries over from the font
// used before.
void useFont(vsp::Document &printer, const QString &name, qint32 size, const QString &style)
{
    bool bold = false;
    bool italic = false;
    PRJ_ParseFontArt(bold, italic, style);
    printer.setFontName(name);
    printer.setFontSize(size);
    printer.setFontBold(bold);
    printer.setFontItalic(italic);
}

} // namespace

void ListPrintState::installPageHeading(vsp::Document &printer)
{
    // The handler holds this object and the document by address, so neither may be moved or
    // destroyed while pages can still begin.
    printer.setNewPageHandler([this, &printer](int) { addPageHeading(printer); });
}

void ListPrintState::addPageHeading(vsp::Document &printer)
{
    if (mSuppressPageHeading)
        return;
    // The tag's title and the width of its one-column title row; 0 takes
    // mGroupTitleWidth. The team rankings keep the heading suppressed, their
    // entry stays for a printer that does not.
    struct Heading {
        const char *tag;
        // A pointer to the member rather than a text: the table can be static and still yield this
        // object's title of the moment.
        QString ListPrintState::*title;
        qint32 width;
    };
    static const Heading headings[] = {
        {"StartlisteKL", &ListPrintState::mGroupTitleStartlisteKL, 10100},
        {"StartlisteVE", &ListPrintState::mGroupTitleStartlisteVE, 10100},
        {"StartlisteSTN", &ListPrintState::mGroupTitleStartlisteSTN, 10550},
        {"StartlisteTN", &ListPrintState::mGroupTitleStartlisteTN, 10550},
        {"Gesamteinlauf", &ListPrintState::mGroupTitleEinlauf, 10260},
        {"PL_PrintKlassenListeLVA", &ListPrintState::mGroupTitleEinlauf, 10160},
        {"Mannschaftswertung_Gesamt", &ListPrintState::mGroupTitleMannschaft, 14540},
        {"Klassenübersicht", &ListPrintState::mGroupTitleKlassen, 0},
        {"Klassenübersicht(Hochformat)", &ListPrintState::mGroupTitleKlassen, 0},
    };
    const QString tag = printer.Tag();
    for (const Heading &heading : headings) {
        if (tag != QString::fromUtf8(heading.tag))
            continue;
        const qint32 width = heading.width != 0 ? heading.width : mGroupTitleWidth;
        addTitleRow(printer, QStringLiteral("^") + QString::number(width), this->*heading.title);
        addColumnHeadings(printer);
        // A table broken by the page end goes on with data rows, which would otherwise follow in
        // the heading font.
        useRowFont(printer);
        return;
    }
}

// Goes from the event to its club by key. A missing row and a failed read both give nullopt, so a
// caller cannot tell them apart.
std::optional<QString> organiserClubNumber(qint32 vaRef)
{
    try {
        const dao::Recordset event = DB_VA_GetByIndex(vaRef);
        if (event.eof())
            return std::nullopt;
        const dao::Recordset club = DB_VE_GetByIndex(keyField(event, "VE_REF"));
        if (club.eof())
            return std::nullopt;
        return clubNumberText(club.field(QStringLiteral("VE_Nummer")));
    } catch (const AppError &) {
        return std::nullopt;
    }
}

void ListPrintState::loadRefClubNumber(qint32 vaRef)
{
    // The selection stays usable with the number it had.
    if (const std::optional<QString> number = organiserClubNumber(vaRef))
        mRefClubNumber = *number;
}

void ListPrintState::useGroupFont(vsp::Document &printer) const
{
    useFont(printer, mListSettings.GruppenFontname, mListSettings.GruppenFontSize, mListSettings.GruppenFontArt);
}

void ListPrintState::useHeadingFont(vsp::Document &printer) const
{
    useFont(printer, mListSettings.GruppenueberschriftFontname, mListSettings.GruppenueberschriftFontSize,
            mListSettings.GruppenueberschriftFontArt);
}

void ListPrintState::useRowFont(vsp::Document &printer) const
{
    useFont(printer, mListSettings.ListenFontnameKlein, mListSettings.ListenFontSizeKlein,
            mListSettings.ListenFontArtKlein);
}

void ListPrintState::addTitleRow(vsp::Document &printer, const QString &format, const QString &title) const
{
    useGroupFont(printer);
    printer.AddTableRows(format, {}, {QStringList{title}}, 0, mListSettings.ColorGruppe);
}

void ListPrintState::addColumnHeadings(vsp::Document &printer) const
{
    useHeadingFont(printer);
    printer.AddTable(mHeadingFormat, QString(), mHeadingText, 0, mListSettings.ColorListenkopf);
}

void ListPrintState::addGroupHeading(vsp::Document &printer, const QString &titleFormat, const QString &title,
                                     bool spacer)
{
    // A page break inside these rows would run addPageHeading and print the title a second time.
    // The flag ends as false whatever it was before, so a generator's first group also switches
    // the page headings on.
    mSuppressPageHeading = true;
    if (spacer)
        addTitleRow(printer, titleFormat, QStringLiteral(" "));
    addTitleRow(printer, titleFormat, title);
    addColumnHeadings(printer);
    mSuppressPageHeading = false;
}

void ListPrintState::addRow(vsp::Document &printer, const QStringList &cells) const
{
    useRowFont(printer);
    // Shares mHeadingFormat with the column headings, which keeps the data in line with them.
    printer.AddTableRows(mHeadingFormat, {}, {cells}, 0, 0);
}
