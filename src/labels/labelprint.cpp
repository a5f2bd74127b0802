#include "labels/labelprint.h"

#include "certificates/feldkatalog.h"
#include "core/errordialog.h"
#include "core/nz.h"
#include "db/entryservices.h"
#include "db/workingdatabase.h"
#include "lists/ListPrintState.h"
#include "lists/ResultRowReader.h"
#include "platform/base/AppError.h"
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

QString number(qint64 value)
{
    return QString::number(value);
}

QString joined(const QString &first, const QString &second)
{
    return (first + QLatin1Char(' ') + second).trimmed();
}

// The fields a label can print beside the split times, "Platz Einlauf" and "Text".
const QHash<QString, Rule> &valueRules()
{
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
         [](const Row &r) {
             return r.VA_Datum.isValid() ? r.VA_Datum.date().toString(QStringLiteral("dd.MM.yyyy")) : QString();
         }},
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
    const QStringView digits = QStringView(field).mid(head.size(), field.size() - head.size() - 1);
    if (digits.isEmpty() || digits.size() > 4)
        return 0;
    for (const QChar c : digits)
        if (!c.isDigit() || c.unicode() > 127)
            return 0;
    return digits.toInt();
}

qint32 numberIn(const dao::Recordset &rs, const char *name)
{
    return PRJ_NzLong(rs.field(QString::fromLatin1(name)));
}

QString textIn(const dao::Recordset &rs, const char *name)
{
    return PRJ_NzStr(rs.field(QString::fromLatin1(name))).trimmed();
}

bool passesPlaces(qint32 place, qint32 from, qint32 to)
{
    return (from == 0 && to == 0) || (from <= place && place <= to);
}

void printLabel(vsp::Document &document, const LabelSatz &layout, const std::vector<LabelzeileSatz> &lines,
                const TeilnehmerErgebnis &row, double x, double y)
{
    const SplitTimes splits(row.WT_REF);
    for (const LabelzeileSatz &line : lines) {
        const std::optional<QString> text = labelLineText(line, row, splits);
        if (!text)
            continue;
        drawLabelLine(document, line, *text, x, y, layout.LB_AnzHorizontal, layout.LB_VerschRechts);
    }
}

} // namespace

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

LabelzeileSatz readLabelLine(const dao::Recordset &rs)
{
    LabelzeileSatz line;
    line.LBZ_REF = numberIn(rs, "LBZ_REF");
    line.LB_REF = numberIn(rs, "LB_REF");
    line.LBZ_Zeile = numberIn(rs, "LBZ_Zeile");
    line.LBZ_DBField = textIn(rs, "LBZ_DBField");
    line.LBZ_Fontname = textIn(rs, "LBZ_Fontname");
    line.LBZ_Fontbold = PRJ_NzLong(rs.field(QStringLiteral("LBZ_Fontbold"))) != 0;
    line.LBZ_Fontsize = numberIn(rs, "LBZ_Fontsize");
    line.LBZ_Farbe = nzLongWide(rs.field(QStringLiteral("LBZ_Farbe")));
    line.LBZ_XPos = numberIn(rs, "LBZ_XPos");
    line.LBZ_YPos = numberIn(rs, "LBZ_YPos");
    line.LBZ_DefaultText = textIn(rs, "LBZ_DefaultText");
    return line;
}

bool PL_GetLabelzeilen(qint32 layoutKey, std::vector<LabelzeileSatz> &lines)
{
    dao::QueryDef query = storedQuery("pS_LBZ_GetBy_LBRef");
    query.setParameter(QStringLiteral("iLB_REF"), layoutKey);
    std::vector<LabelzeileSatz> read;
    for (dao::Recordset rs = query.openRecordset(); !rs.eof(); rs.moveNext())
        read.push_back(readLabelLine(rs));
    if (read.empty())
        return false;
    lines = std::move(read);
    return true;
}

QString labelFieldValue(const QString &field, const TeilnehmerErgebnis &row, const SplitTimes &splits,
                        const QString &ownText)
{
    if (field == QLatin1String("Text"))
        return ownText;
    if (field == QLatin1String("Platz Einlauf"))
        return number(DB_WT_GetEinlPlatz(row.LA_REF, row.TN_REF));
    // "WT Zeit<i>" and "WT Zeit<i> (netto)" as certificates print them; labels know no gross split.
    if (splitItemNumber(field) > 0 && !field.endsWith(QLatin1String("(brutto)")))
        return PU_GetFeldWert(field, row, splits);
    if (const int split = splitRowNumber(field))
        return split <= splits.texts().size() ? splits.texts().at(split - 1) : QString();
    const auto rule = valueRules().constFind(field);
    return rule == valueRules().constEnd() ? kUnknownField : (*rule)(row);
}

std::optional<QString> labelLineText(const LabelzeileSatz &line, const TeilnehmerErgebnis &row,
                                     const SplitTimes &splits)
{
    const QString field = line.LBZ_DBField.trimmed();
    if (field == QLatin1String("nichts"))
        return std::nullopt;
    const QString text = line.LBZ_DefaultText.trimmed();
    const QString value = labelFieldValue(field, row, splits, text).trimmed();
    if (text.contains(QLatin1Char('%')))
        return PRJ_ReplacePercent(text, value).trimmed();
    return value;
}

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
    document.setFontName(line.LBZ_Fontname);
    document.setFontSize(line.LBZ_Fontsize);
    document.setFontBold(line.LBZ_Fontbold);
    document.setCurrentY(cellY + line.LBZ_YPos);
    document.setCurrentX(
        labelLineLeft(cellX, line.LBZ_XPos, columns, pitchX, document.PageWidth(), document.TextWidth(text)));
    document.setTextColor(line.LBZ_Farbe);
    document.setText(text);
}

void PL_PrintLabel(vsp::Document &document, const LabelRun &run, bool &printed)
{
    const bool printedBefore = printed;
    bool started = false;
    std::optional<ui::Progress> progress;
    try {
        LabelSatz layout;
        if (!PL_GetLabel(run.layout, layout)) {
            ui::MsgBox(QStringLiteral("Keine Label-Daten in der DB gefunden!"), ui::OkOnly | ui::Critical);
            return;
        }
        std::vector<LabelzeileSatz> lines;
        if (!PL_GetLabelzeilen(run.layout, lines)) {
            ui::MsgBox(QStringLiteral("Keine Labelzeilen-Daten in der DB gefunden!"), ui::OkOnly | ui::Critical);
            return;
        }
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

        const qint64 perSheet = qint64(layout.LB_AnzHorizontal) * layout.LB_AnzVertikal;
        qint64 cell = 0;
        for (const std::vector<QVariant> &values : rs.rows()) {
            progress->step();
            const TeilnehmerErgebnis row = reader.read(values);
            if (!passesPlaces(row.WT_Platz, run.placeFrom, run.placeTo))
                continue;
            // A page begins only when a label needs it.
            if (!started) {
                startLabelDocument(document, layout.LB_Orient);
                started = true;
            } else if (cell == perSheet) {
                document.NewPage();
                cell = 0;
            }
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
        document.setTextColor(0);
        printed = printedBefore;
        progress.reset();
        PRJ_ShowError(e, QStringLiteral("Fehler beim Etikettendruck!"), QStringLiteral("PL_PrintLabel"));
    }
}

void installLabelPrinter()
{
    setLabelPrinter([](vsp::Document &document, ListPrintState &state, const LabelRun &run, bool &printed) {
        // Label pages carry no list heading.
        state.mSuppressPageHeading = true;
        document.setTag(QStringLiteral("PrintLabel"));
        PL_PrintLabel(document, run, printed);
    });
}
