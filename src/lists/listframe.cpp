/*
 * Gives the printed lists their common frame: the event and query they read, the document's
 * settings, and the header and footer of their pages. A list calls beginList(), then
 * startListDocument(), then makes a ListPageFrame for its event and calls one of its set methods
 * while drawing rows. The frame fetches the organiser's name and the event's texts once, when it
 * is made, and each later call only puts them together anew with the names passed in.
 */
#include "lists/listframe.h"

#include "core/lastuser.h"
#include "core/nz.h"
#include "core/textroutines.h"
#include "db/getters.h"
#include "db/layoutsdefaults.h"
#include "db/workingdatabase.h"
#include "lists/ListPrintState.h"
#include "platform/base/lenienttime.h"
#include "platform/base/ui.h"
#include "platform/vsp/Document.h"
#include "platform/vsp/PreviewWidget.h"

qint32 listEventKey(qint32 laRef)
{
    if (laRef == 0)
        return currentEventKey();
    const dao::Recordset race = DB_LA_GetByIndex(laRef);
    // A race without a record gives 0, the same as no event; listPageTexts() answers that with the
    // texts of the settings.
    return race.eof() ? 0 : PRJ_NzLong(race.field(QStringLiteral("VA_REF")));
}

ListPageTexts listPageTexts(qint32 vaRef, const ListendruckEinstellungen &settings)
{
    // The settings hold the current event's texts, as typed: its lists stay as they were.
    if (vaRef == 0 || vaRef == currentEventKey())
        return {settings.Headertext, settings.Footertext};
    // Another event's are what it would show once made current; the settings'
    // are the current event's and never another's.
    const EventListTexts texts = LoadVAZusatz(vaRef);
    return {texts.headerText, texts.footerText};
}

// Both keys go into the query as they are, 0 included. There is no test like
// FinisherSelection::findsAny() here, so a caller has to rule out both being 0 where that matters.
dao::Recordset openListQuery(const char *name, qint32 vaRef, qint32 laRef)
{
    dao::QueryDef query = storedQuery(name);
    query.setParameter(QStringLiteral("iVA_REF"), vaRef);
    query.setParameter(QStringLiteral("iLA_REF"), laRef);
    return query.openRecordset();
}

// The finish lists call this before they look for rows, so the tag is set even when nothing is
// found and no document starts.
void beginList(ListPrintState &state, vsp::Document &printer, const QString &tag)
{
    state.mSuppressPageHeading = true;
    printer.setTag(tag);
}

void startListDocument(const ListPrintState &state, vsp::Document &printer, int orientation, int tableAlign,
                       bool gridLines)
{
    // The settings go in before StartDoc(), so that they are in place when the first page begins.
    setUpListDocument(state, printer, orientation, tableAlign, gridLines);
    printer.StartDoc();
}

void setUpListDocument(const ListPrintState &state, vsp::Document &printer, int orientation, int tableAlign,
                       bool gridLines)
{
    printer.setOrientation(orientation);
    // The print window's control previews; a plain document has no zoom.
    if (auto *preview = dynamic_cast<vsp::PreviewWidget *>(&printer))
        preview->setZoom(state.mZoom);
    const ListendruckEinstellungen &s = state.mListSettings;
    bool bold = false;
    bool italic = false;
    PRJ_ParseFontArt(bold, italic, s.FooterFontArt);
    printer.setHdrFontName(s.FooterFontname);
    printer.setHdrFontSize(s.FooterFontSize);
    printer.setHdrFontBold(bold);
    printer.setHdrFontItalic(italic);
    printer.setTableLineWidth(0);
    printer.setTableCellPadding(0.1);
    printer.setTableBorder(gridLines ? 0 : 5);
    printer.setTableAlign(tableAlign);
}

ListPageFrame::ListPageFrame(const ListPrintState &state, qint32 vaRef)
    : m_state(state), m_organiser(organiserClubName(organiserSetting())),
      m_texts(listPageTexts(vaRef, state.mListSettings))
{
}

// May be called for every row, as PL_PrintGesamteinlauf does, so that the header follows when the
// event changes from one row to the next.
void ListPageFrame::setForEvent(vsp::Document &printer, const QString &eventName, const QString &eventPlace) const
{
    setHeader(printer, eventPart(eventName, eventPlace), m_texts.header);
    setFooter(printer, true);
}

void ListPageFrame::setWithoutEvent(vsp::Document &printer) const
{
    setHeader(printer, QString(), m_texts.header);
    setFooter(printer, true);
}

// The race name takes the centre, so the event's header text does not appear; its footer text
// still does, beside a date without the time.
void ListPageFrame::setForRace(vsp::Document &printer, const QString &eventName, const QString &eventPlace,
                               const QString &raceName) const
{
    setHeader(printer, eventPart(eventName, eventPlace), raceName);
    setFooter(printer, false);
}

// Builds rich text in which only the braces and \line are markup: caption "A", event "X" and place
// "Y" give {A\line X - Y}, the event below the caption. Names pass through richTextLiteral() so
// that a brace or backslash in them is printed, not obeyed.
QString ListPageFrame::eventPart(const QString &eventName, const QString &eventPlace) const
{
    return QStringLiteral("{") + vsp::richTextLiteral(m_state.mPageCaption) + QStringLiteral("\\line ") +
           vsp::richTextLiteral(eventName + QStringLiteral(" - ") + eventPlace) + QStringLiteral("}");
}

// The left part must arrive as finished rich text, since escaping it here would print its markup;
// centre and organiser arrive plain and are escaped. An empty left part keeps its bar, so the
// centre stays in the middle.
void ListPageFrame::setHeader(vsp::Document &printer, const QString &left, const QString &centre) const
{
    printer.setHeaderRichText(true);
    printer.setHeader(left + QLatin1Char('|') + vsp::richTextLiteral(centre) + QLatin1Char('|') +
                      vsp::richTextLiteral(m_organiser));
}

void ListPageFrame::setFooter(vsp::Document &printer, bool withTime) const
{
    // The clock is read once per call, so date and time belong to the same moment, but a later
    // call during a long list can show a later time.
    const QDateTime now = ui::services().now();
    QString when = now.toString(kGermanDateForm);
    if (withTime)
        when += QLatin1Char(' ') + now.toString(kTimeOfDayForm);
    printer.setFooter(when + QLatin1Char('|') + vsp::richTextLiteral(m_texts.footer) + QStringLiteral("|Seite %d"));
}

// Outer blanks are cut, so a field holding only blanks gives an empty cell just as Null does.
QString cellText(const QVariant &value)
{
    return value.isNull() ? QString() : valueText(value).trimmed();
}
