/*
 * Turns a stored label layout and a query of finishers into sheets of labels on a vsp::Document.
 * PL_PrintLabel loads the layout and its lines, resolves each line's field name once into a
 * PreparedLine, then walks the result rows, works out each label's cell and begins a page when the
 * sheet is full. Values come from LabelField, which picks a rule by name. Drawing goes through
 * startLabelDocument and drawLabelLine, which know nothing of finishers and so also serve a caller
 * that brings its own text. No page is begun before a first label has passed the place filter.
 */
#include "labels/labelprint.h"

#include "certificates/feldkatalog.h"
#include "core/errordialog.h"
#include "core/nz.h"
#include "db/entryservices.h"
#include "db/workingdatabase.h"
#include "lists/ListPrintState.h"
#include "lists/ResultRowReader.h"
#include "platform/base/AppError.h"
#include "platform/base/lenienttime.h"
#include "platform/base/rounding.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"
#include "platform/vsp/Document.h"
#include "printcenter/labelseam.h"

#include <QHash>
#include <climits>

namespace {

using Row = TeilnehmerErgebnis;
using Rule = QString (*)(const Row &);

// Plain digits without a thousands separator, whatever the system's locale: 1250 gives "1250".
QString number(qint64 value)
{
    return QString::number(value);
}

// The trim drops the blank left over when one part is empty: "A" and "" give "A", two empty parts
// give "".
QString joined(const QString &first, const QString &second)
{
    return (first + QLatin1Char(' ') + second).trimmed();
}

// The fields a label can print beside the split times, "Platz Einlauf" and "Text".
const QHash<QString, Rule> &valueRules()
{
    // Built on the first call and shared from then on. The lambdas capture nothing, which is what
    // lets them convert to the plain function pointer Rule. Keys must match a stored field name
    // character by character, case and brackets included. The fee is divided by 10000 before
    // rounding, so 125000 becomes 12.5 and prints "12", while 135000 becomes 13.5 and prints "14".
    static const QHash<QString, Rule> rules{
        {QStringLiteral("TN Name"), [](const Row &r) { return r.TN_Vorname; }},
        {QStringLiteral("TN Vorname"), [](const Row &r) { return r.TN_Zuname; }},
        {QStringLiteral("TN Gesamtname"), [](const Row &r) { return joined(r.TN_Vorname, r.TN_Zuname); }},
        {QStringLiteral("TN Gesamtname (N,V)"), [](const Row &r) { return joined(r.TN_Vorname, r.TN_Zuname); }},
        {QStringLiteral("TN Gesamtname (V,N)"), [](const Row &r) { return joined(r.TN_Zuname, r.TN_Vorname); }},
        {QStringLiteral("TN Jahrgang"), [](const Row &r) { return number(r.TN_Jahrgang); }},
        {QStringLiteral("TN Geschlecht"), [](const Row &r) { return r.TN_Geschlecht; }},
        {QStringLiteral("TN Straße"), [](const Row &r) { return r.TN_Straße; }},
        {QStringLiteral("TN PLZ"), [](const Row &r) { return r.TN_Plz; }},
        {QStringLiteral("TN Ort"), [](const Row &r) { return r.TN_Ort; }},
        {QStringLiteral("TN Telefon"), [](const Row &r) { return r.TN_Tel; }},
        {QStringLiteral("TN Startpass Nr."), [](const Row &r) { return r.TN_StartpassNr; }},
        {QStringLiteral("TN Zusatzinfo"), [](const Row &r) { return r.TN_Zusatzinfo; }},
        // The stored date in one fixed form, whatever the system's; no date prints nothing.
        {QStringLiteral("VA Veranstaltungsdatum"),
         [](const Row &r) { return r.VA_Datum.isValid() ? r.VA_Datum.date().toString(kGermanDateForm) : QString(); }},
        {QStringLiteral("VA Veranstaltungsname"), [](const Row &r) { return r.VA_Name; }},
        {QStringLiteral("VA Veranstaltungsort"), [](const Row &r) { return r.VA_Ort; }},
        {QStringLiteral("KL Altersklasse"), [](const Row &r) { return r.KL_Beschreibung; }},
        {QStringLiteral("KL Kurzzeichen"), [](const Row &r) { return r.KL_Kz; }},
        // A whole number: the fee rounded half to even.
        {QStringLiteral("KL Startgeld"),
         [](const Row &r) { return number(qint64(roundHalfEven(double(r.KL_Startgeld) / 10000.0))); }},
        {QStringLiteral("KL Geschlecht"), [](const Row &r) { return r.KL_Geschlecht; }},
        {QStringLiteral("KL Jahrgang (von)"), [](const Row &r) { return number(r.KL_JGvon); }},
        {QStringLiteral("KL Jahrgang (bis)"), [](const Row &r) { return number(r.KL_JGbis); }},
        {QStringLiteral("VE Name (Teilnehmer)"), [](const Row &r) { return r.VE_Name; }},
        {QStringLiteral("VE Nummer"), [](const Row &r) { return number(r.VE_Nummer); }},
        {QStringLiteral("VE Landesverbände"), [](const Row &r) { return r.VE_Landesverbände; }},
        {QStringLiteral("VE Ansprechpartner"), [](const Row &r) { return r.VE_Ansprechpartner; }},
        {QStringLiteral("VE Straße"), [](const Row &r) { return r.VE_Straße; }},
        {QStringLiteral("VE PLZ"), [](const Row &r) { return r.VE_Plz; }},
        {QStringLiteral("VE Ort"), [](const Row &r) { return r.VE_Ort; }},
        {QStringLiteral("VE Telefon"), [](const Row &r) { return r.VE_Tel; }},
        {QStringLiteral("VE Fax"), [](const Row &r) { return r.VE_Fax; }},
        {QStringLiteral("VE E-Mail"), [](const Row &r) { return r.VE_EMail; }},
        {QStringLiteral("VE Http"), [](const Row &r) { return r.VE_Http; }},
        {QStringLiteral("DI Disziplin"), [](const Row &r) { return r.DI_Besch; }},
        {QStringLiteral("DI Kurzzeichen"), [](const Row &r) { return r.DI_Kz; }},
        {QStringLiteral("WT Zeit"), [](const Row &r) { return r.WT_Zeit; }},
        // A Null start number prints nothing rather than stopping the run.
        {QStringLiteral("WT Startnummer"), [](const Row &r) { return r.noStartNr ? QString() : number(r.WT_StartNr); }},
        {QStringLiteral("WT Plazierung"), [](const Row &r) { return number(r.WT_Platz) + QLatin1Char('.'); }},
        {QStringLiteral("WT Bezahlt"), [](const Row &r) { return PRJ_BoolToJaNein(r.WT_Bezahlt); }},
        {QStringLiteral("WT Porto bezahlt"), [](const Row &r) { return PRJ_BoolToJaNein(r.WT_PortoBezahlt); }},
        {QStringLiteral("WT Titelverteidiger"), [](const Row &r) { return PRJ_BoolToJaNein(r.WT_Titelverteidiger); }},
    };
    return rules;
}

// The split number of a designer item "Zwischenzeit (<i>)"; 0 for any other text.
int splitRowNumber(const QString &field)
{
    static const QString head = QStringLiteral("Zwischenzeit (");
    if (!field.startsWith(head) || !field.endsWith(QLatin1Char(')')))
        return 0;
    // What is left between the 14-character head and the closing bracket: "Zwischenzeit (12)" has
    // 17 characters, so 17 - 14 - 1 = 2 are taken from position 14, "12". The head ends in "(" and
    // the text in ")", so the length cannot become negative.
    const QStringView digits = QStringView(field).mid(head.size(), field.size() - head.size() - 1);
    // Four digits at most keep toInt() far from overflowing; "Zwischenzeit ()" has none and is no
    // split row.
    if (digits.isEmpty() || digits.size() > 4)
        return 0;
    // isDigit() also accepts the digits of other scripts; the bound of 127 leaves 0 to 9. A minus
    // sign fails here, while "(0)" passes and gives 0, the same answer as for no split row.
    for (const QChar c : digits)
        if (!c.isDigit() || c.unicode() > 127)
            return 0;
    return digits.toInt();
}

// Looks the column up by name in the current row, so the recordset must stand on one; PL_GetLabel
// checks eof() first. For many rows LineColumns saves the repeated lookup.
qint32 numberIn(const dao::Recordset &rs, const char *name)
{
    return PRJ_NzLong(rs.field(QString::fromLatin1(name)));
}

QString textIn(const dao::Recordset &rs, const char *name)
{
    return PRJ_NzStr(rs.field(QString::fromLatin1(name))).trimmed();
}

// The columns of a Labelzeilen query, looked up once for all its rows.
class LineColumns {
public:
    // Keeps positions only, not the recordset. They hold for rows of the same query and mean
    // nothing for one with another column order.
    explicit LineColumns(const dao::Recordset &rs)
        : m_ref(rs.fieldIndex(QStringLiteral("LBZ_REF"))), m_layout(rs.fieldIndex(QStringLiteral("LB_REF"))),
          m_number(rs.fieldIndex(QStringLiteral("LBZ_Zeile"))), m_field(rs.fieldIndex(QStringLiteral("LBZ_DBField"))),
          m_fontName(rs.fieldIndex(QStringLiteral("LBZ_Fontname"))),
          m_bold(rs.fieldIndex(QStringLiteral("LBZ_Fontbold"))), m_size(rs.fieldIndex(QStringLiteral("LBZ_Fontsize"))),
          m_colour(rs.fieldIndex(QStringLiteral("LBZ_Farbe"))), m_x(rs.fieldIndex(QStringLiteral("LBZ_XPos"))),
          m_y(rs.fieldIndex(QStringLiteral("LBZ_YPos"))), m_text(rs.fieldIndex(QStringLiteral("LBZ_DefaultText")))
    {
    }

    // The row is indexed without a bounds check, so it must come from the query whose columns were
    // looked up.
    LabelzeileSatz read(const std::vector<QVariant> &row) const
    {
        const auto number = [&](int column) { return PRJ_NzLong(row[std::size_t(column)]); };
        const auto text = [&](int column) { return PRJ_NzStr(row[std::size_t(column)]).trimmed(); };
        LabelzeileSatz line;
        line.LBZ_REF = number(m_ref);
        line.LB_REF = number(m_layout);
        line.LBZ_Zeile = number(m_number);
        line.LBZ_DBField = text(m_field);
        line.LBZ_Fontname = text(m_fontName);
        // Any value but 0 is bold, so a Yes stored as -1 counts just as 1 does.
        line.LBZ_Fontbold = number(m_bold) != 0;
        line.LBZ_Fontsize = number(m_size);
        // The colour is kept in 64 bits, unlike the other numbers, and therefore has its own
        // conversion.
        line.LBZ_Farbe = nzLongWide(row[std::size_t(m_colour)]);
        line.LBZ_XPos = number(m_x);
        line.LBZ_YPos = number(m_y);
        line.LBZ_DefaultText = text(m_text);
        return line;
    }

private:
    int m_ref, m_layout, m_number, m_field, m_fontName, m_bold, m_size, m_colour, m_x, m_y, m_text;
};

// A field name resolved once for a whole run: which rule gives its value.
class LabelField {
public:
    // The tests run in order and the first match wins. A name that matches none stays Unknown,
    // which is no error here: value() then prints the placeholder, so a mistyped field shows on
    // the label instead of stopping the run.
    explicit LabelField(const QString &field) : m_field(field)
    {
        if (field == QLatin1String("Text")) {
            m_kind = Kind::OwnText;
        } else if (field == QLatin1String("Platz Einlauf")) {
            m_kind = Kind::EntryPlace;
        } else if (splitItemNumber(field) > 0 && !field.endsWith(QLatin1String("(brutto)"))) {
            // "WT Zeit<i>" and "WT Zeit<i> (netto)" as certificates print them; labels know no gross split.
            m_kind = Kind::SplitItem;
        } else if ((m_split = splitRowNumber(field)) > 0) {
            // The condition above has already stored the number: "Zwischenzeit (3)" leaves 3 in
            // m_split, and a name that is no split row leaves 0.
            m_kind = Kind::SplitRow;
        } else if (const auto rule = valueRules().constFind(field); rule != valueRules().constEnd()) {
            m_kind = Kind::Rule;
            // The function pointer is copied out of the table, so a label costs no further lookup
            // by name.
            m_rule = *rule;
        }
    }

    QString value(const Row &row, const SplitTimes &splits, const QString &ownText) const
    {
        switch (m_kind) {
        case Kind::OwnText:
            return ownText;
        case Kind::EntryPlace:
            // The entry place is not part of the row; it is asked for by race and participant key,
            // once for each label and line that prints it.
            return number(DB_WT_GetEinlPlatz(row.LA_REF, row.TN_REF));
        case Kind::SplitItem:
            return PU_GetFeldWert(m_field, row, splits);
        case Kind::SplitRow:
            // Split numbers count from 1 and the list from 0, so split 3 reads index 2. A split
            // beyond the end of the list prints nothing.
            return m_split <= splits.texts().size() ? splits.texts().at(m_split - 1) : QString();
        case Kind::Rule:
            return m_rule(row);
        case Kind::Unknown:
            break;
        }
        return kUnknownField;
    }

private:
    enum class Kind { OwnText, EntryPlace, SplitItem, SplitRow, Rule, Unknown };
    // Kept because PU_GetFeldWert takes the split item by its name.
    QString m_field;
    Kind m_kind = Kind::Unknown;
    int m_split = 0;
    Rule m_rule = nullptr;
};

// A line made ready once for a whole run: its field resolved, its text trimmed.
class PreparedLine {
public:
    // The initialisers run in the order the members are declared: m_percent searches m_text, so it
    // has to stay declared after it.
    explicit PreparedLine(const LabelzeileSatz &line)
        : m_line(&line), m_nothing(line.LBZ_DBField.trimmed() == QLatin1String("nichts")),
          m_field(line.LBZ_DBField.trimmed()), m_text(line.LBZ_DefaultText.trimmed()),
          m_percent(m_text.contains(QLatin1Char('%')))
    {
    }

    const LabelzeileSatz &line() const { return *m_line; }

    // nullopt means that the line is not drawn at all, whereas an empty value still counts as
    // text. A text "Platz: %" with the value "3." gives "Platz: 3."; a text without "%" gives way
    // to the value, unless the field is "Text" and the text is itself the value.
    std::optional<QString> text(const Row &row, const SplitTimes &splits) const
    {
        if (m_nothing)
            return std::nullopt;
        const QString value = m_field.value(row, splits, m_text).trimmed();
        if (m_percent)
            return PRJ_ReplacePercent(m_text, value).trimmed();
        return value;
    }

private:
    // Points into the caller's line, which must neither move nor be destroyed while this object is
    // in use.
    const LabelzeileSatz *m_line;
    bool m_nothing;
    LabelField m_field;
    QString m_text;
    bool m_percent;
};

// Both bounds 0 switch the filter off. Otherwise they are inclusive: 1 to 3 takes the places 1, 2
// and 3. A single 0 is an ordinary bound, so 0 to 3 also takes place 0.
bool passesPlaces(qint32 place, qint32 from, qint32 to)
{
    return (from == 0 && to == 0) || (from <= place && place <= to);
}

void printLabel(vsp::Document &document, const LabelSatz &layout, const std::vector<PreparedLine> &lines,
                const TeilnehmerErgebnis &row, double x, double y)
{
    // Made once for each label and shared by all its lines.
    const SplitTimes splits(row.WT_REF);
    for (const PreparedLine &line : lines) {
        const std::optional<QString> text = line.text(row, splits);
        // Skipped before the document is touched, so a "nichts" line changes neither font nor
        // position.
        if (!text)
            continue;
        drawLabelLine(document, line.line(), *text, x, y, layout.LB_AnzHorizontal, layout.LB_VerschRechts);
    }
}

} // namespace

// When no row is found, layout keeps the values it had.
bool PL_GetLabel(qint32 layoutKey, LabelSatz &layout)
{
    dao::QueryDef query = storedQuery("pS_LABEL_ByIndex");
    query.setParameter(QStringLiteral("iLB_REF"), layoutKey);
    const dao::Recordset rs = query.openRecordset();
    if (rs.eof())
        return false;
    layout.LB_REF = numberIn(rs, "LB_REF");
    layout.LB_Name = textIn(rs, "LB_Name");
    layout.LB_Orient = numberIn(rs, "LB_Orient");
    layout.LB_Besch = textIn(rs, "LB_Besch");
    layout.LB_Hintergrund = textIn(rs, "LB_Hintergrund");
    layout.LB_VerschRechts = numberIn(rs, "LB_VerschRechts");
    layout.LB_VerschUnten = numberIn(rs, "LB_VerschUnten");
    layout.LB_AnzHorizontal = numberIn(rs, "LB_AnzHorizontal");
    layout.LB_AnzVertikal = numberIn(rs, "LB_AnzVertikal");
    return true;
}

// The recordset must stand on a row. Each call looks up all the columns again, so
// PL_GetLabelzeilen reads a whole result through one LineColumns instead.
LabelzeileSatz readLabelLine(const dao::Recordset &rs)
{
    return LineColumns(rs).read(rs.rows().at(std::size_t(rs.absolutePosition())));
}

bool PL_GetLabelzeilen(qint32 layoutKey, std::vector<LabelzeileSatz> &lines)
{
    dao::QueryDef query = storedQuery("pS_LBZ_GetBy_LBRef");
    query.setParameter(QStringLiteral("iLB_REF"), layoutKey);
    const dao::Recordset rs = query.openRecordset();
    const LineColumns columns(rs);
    // Collected here and moved out only at the end, so lines keeps its content when there are no
    // rows or reading throws.
    std::vector<LabelzeileSatz> read;
    read.reserve(rs.rows().size());
    for (const std::vector<QVariant> &row : rs.rows())
        read.push_back(columns.read(row));
    if (read.empty())
        return false;
    lines = std::move(read);
    return true;
}

// Goes through the same LabelField as a print run and so gives the same value, but resolves the
// name again at each call.
QString labelFieldValue(const QString &field, const TeilnehmerErgebnis &row, const SplitTimes &splits,
                        const QString &ownText)
{
    return LabelField(field).value(row, splits, ownText);
}

std::optional<QString> labelLineText(const LabelzeileSatz &line, const TeilnehmerErgebnis &row,
                                     const SplitTimes &splits)
{
    return PreparedLine(line).text(row, splits);
}

// Only 0 means centred; a negative X moves the line left of its cell. With three columns, a cell
// at 4000, a pitch of 4000 and a text 1000 wide, the centred line begins at 4000 + 2000 - 500 =
// 5500. With one column the cell does not count: a page 12000 wide gives 6000 - 500 = 5500. A text
// wider than its cell starts before the cell's edge.
double labelLineLeft(double cellX, qint32 xPos, qint32 columns, qint32 pitchX, double pageWidth, double textWidth)
{
    if (xPos != 0)
        return cellX + xPos;
    if (columns <= 1)
        return pageWidth / 2 - textWidth / 2;
    return cellX + double(pitchX) / 2 - textWidth / 2;
}

void startLabelDocument(vsp::Document &document, qint32 layoutOrientation)
{
    // The numbering differs: the layout's 1 becomes the document's 0, any other value its 1. It is
    // set before StartDoc opens the document.
    document.setOrientation(layoutOrientation == 1 ? 0 : 1);
    document.StartDoc();
    document.setMarginLeft(0);
    document.setMarginTop(0);
    document.setMarginBottom(0);
    document.setMarginRight(0);
    document.setHeader(QString());
    document.setFooter(QString());
    document.setPageBorder(0);
    // Bold only where a line asks for it, whatever an earlier output left set.
    document.setFontItalic(false);
    document.setFontUnderline(false);
}

void drawLabelLine(vsp::Document &document, const LabelzeileSatz &line, const QString &text, double cellX, double cellY,
                   qint32 columns, qint32 pitchX)
{
    // The font comes first because TextWidth below measures in the font that is set; measured
    // earlier, a centred line would be placed by the width of the previous line's font.
    document.setFontName(line.LBZ_Fontname);
    document.setFontSize(line.LBZ_Fontsize);
    document.setFontBold(line.LBZ_Fontbold);
    document.setCurrentY(cellY + line.LBZ_YPos);
    // Only a centred line needs its width and the page's.
    const bool centred = line.LBZ_XPos == 0;
    // For an X other than 0 the two zeros are never used: labelLineLeft returns before it reaches
    // them.
    document.setCurrentX(labelLineLeft(cellX, line.LBZ_XPos, columns, pitchX, centred ? document.PageWidth() : 0,
                                       centred ? document.TextWidth(text) : 0));
    document.setTextColor(line.LBZ_Farbe);
    // Comes last, as the text takes the font, position and colour set above.
    document.setText(text);
}

void PL_PrintLabel(vsp::Document &document, const LabelRun &run, bool &printed)
{
    // Labels drawn before a failure have already set printed; the old value is needed to take that
    // back once the document is gone.
    const bool printedBefore = printed;
    bool started = false;
    // Declared outside the try block so that the handler can still reach it.
    std::optional<ui::Progress> progress;
    try {
        LabelSatz layout;
        if (!PL_GetLabel(run.layout, layout)) {
            ui::MsgBox(QStringLiteral("Keine Label-Daten in der DB gefunden!"), ui::OkOnly | ui::Critical);
            return;
        }
        std::vector<LabelzeileSatz> stored;
        if (!PL_GetLabelzeilen(run.layout, stored)) {
            ui::MsgBox(QStringLiteral("Keine Labelzeilen-Daten in der DB gefunden!"), ui::OkOnly | ui::Critical);
            return;
        }
        // Each PreparedLine points into stored, which must stay alive and unchanged until the run
        // ends.
        const std::vector<PreparedLine> lines(stored.begin(), stored.end());
        // A sheet without cells would take no label and never fill.
        if (layout.LB_AnzHorizontal < 1 || layout.LB_AnzVertikal < 1) {
            ui::MsgBox(kNoBlockCount, ui::OkOnly | ui::Critical);
            return;
        }
        dao::QueryDef query = storedQuery("pS_GetUrkundenData");
        query.setParameter(QStringLiteral("iVA_Ref"), run.event);
        query.setParameter(QStringLiteral("iLA_Ref"), run.race);
        query.setParameter(QStringLiteral("iKL_Ref"), run.ageClass);
        query.setParameter(QStringLiteral("iTN_Ref"), run.participant);
        const dao::Recordset rs = query.openRecordset();
        if (rs.eof()) {
            ui::MsgBox(QStringLiteral("Keine Teilnehmer gefunden!"), ui::OkOnly | ui::Information);
            return;
        }
        const ResultRowReader reader(rs,
                                     ResultRowReader::Finish | ResultRowReader::EntryKey | ResultRowReader::StartInfo |
                                         ResultRowReader::Details | ResultRowReader::Certificate,
                                     ResultRowReader::Texts::Trimmed);
        progress.emplace(rs.recordCount());

        // Multiplied in 64 bits, since the product of two 32-bit counts may not fit into 32. Both
        // are at least 1 here, which also keeps the divisions by LB_AnzHorizontal below from
        // dividing by zero.
        const qint64 perSheet = qint64(layout.LB_AnzHorizontal) * layout.LB_AnzVertikal;
        qint64 cell = 0;
        for (const std::vector<QVariant> &values : rs.rows()) {
            // Counted before the place filter, because the total given to the progress includes
            // the rows it drops.
            progress->step();
            const TeilnehmerErgebnis row = reader.read(values);
            if (!passesPlaces(row.WT_Platz, run.placeFrom, run.placeTo))
                continue;
            // A page begins only when a label needs it.
            if (!started) {
                startLabelDocument(document, layout.LB_Orient);
                started = true;
            } else if (cell == perSheet) {
                // A full sheet is noticed only when the next label arrives. With 24 cells, 24
                // labels fill one page and leave no blank one behind; the 25th begins the second.
                document.NewPage();
                cell = 0;
            }
            // Cells run from left to right, then down. With 3 across, cell 4 gives 4 % 3 = 1 and 4
            // / 3 = 1: one pitch to the right and one down. The division has to stay a
            // whole-number one, so it is done before the conversion to double.
            const double x = double(cell % layout.LB_AnzHorizontal) * layout.LB_VerschRechts;
            const double y = double(cell / layout.LB_AnzHorizontal) * layout.LB_VerschUnten;
            printLabel(document, layout, lines, row, x, y);
            printed = true;
            ++cell;
        }
    } catch (const AppError &e) {
        // Nothing half-built reaches the preview or the printer.
        if (started)
            document.KillDoc();
        // drawLabelLine may have left a line's own colour set.
        document.setTextColor(0);
        printed = printedBefore;
        // Ends the progress before the error message opens rather than when the function returns.
        progress.reset();
        PRJ_ShowError(e, QStringLiteral("Fehler beim Etikettendruck!"), QStringLiteral("PL_PrintLabel"));
    }
}

// The heading is suppressed before PL_PrintLabel can begin a page. The tag has no entry in
// ListPrintState::addPageHeading either.
void installLabelPrinter()
{
    setLabelPrinter([](vsp::Document &document, ListPrintState &state, const LabelRun &run, bool &printed) {
        // Label pages carry no list heading.
        state.mSuppressPageHeading = true;
        document.setTag(QStringLiteral("PrintLabel"));
        PL_PrintLabel(document, run, printed);
    });
}
