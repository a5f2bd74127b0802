/*
 * Keeps label layouts and their lines in the working database through named stored queries, offers
 * the catalogue of contents a line can show, and draws a sheet of labels into a document. Both
 * saves insert first and turn to an update when the insert meets a duplicate key. Functions that
 * write tell their outcome through the LogSink they are given and answer with a result, while
 * readAllLabels and GetLabelzeile let an AppError through to the caller. Lines hang on a layout by
 * its key, so a layout has to be stored before its lines.
 */
#include "labels/labeldesign.h"

#include "core/lastuser.h"
#include "core/nz.h"
#include "db/workingdatabase.h"
#include "platform/base/AppError.h"
#include "platform/base/errors.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"
#include "platform/vsp/Document.h"

#include <algorithm>
#include <optional>

namespace {

// One block of the catalogue. The heading becomes a row of its own without a mark, and each item
// row carries the block's mark. Heading and items hold umlauts and are read as UTF-8, the mark as
// Latin-1.
struct Group {
    const char *heading;
    const char *mark;
    std::vector<const char *> items;
};

// Built at the first call and shared by reference afterwards. The order here is the order of the
// rows in labelCatalogue.
const std::vector<Group> &catalogueGroups()
{
    static const std::vector<Group> groups{
        {"*** Teilnehmer ***",
         "A",
         {"TN Name", "TN Vorname", "TN Gesamtname (N,V)", "TN Gesamtname (V,N)", "TN Jahrgang", "TN Geschlecht",
          "TN Straße", "TN PLZ", "TN Ort", "TN Telefon", "TN Startpass Nr.", "TN Zusatzinfo"}},
        {"*** Altersklasse ***",
         "A",
         {"KL Altersklasse", "KL Kurzzeichen", "KL Startgeld", "KL Geschlecht", "KL Jahrgang (von)",
          "KL Jahrgang (bis)"}},
        {"*** Verein ***",
         "A",
         {"VE Name (Teilnehmer)", "VE Nummer", "VE Landesverbände", "VE Ansprechpartner", "VE Straße", "VE PLZ",
          "VE Ort", "VE Telefon", "VE Fax", "VE E-Mail", "VE Http"}},
        {"*** Disziplin ***", "A", {"DI Disziplin", "DI Kurzzeichen"}},
        {"*** Wertung ***",
         "A",
         {"WT Zeit", "WT Startnummer", "WT Plazierung", "WT Bezahlt", "WT Porto bezahlt", "WT Titelverteidiger",
          "Platz Einlauf"}},
        {"*** Triathlon ***",
         "A",
         {"WT Zeit1", "WT Zeit1 (netto)", "WT Zeit2", "WT Zeit2 (netto)", "WT Zeit3", "WT Zeit3 (netto)"}},
        {"*** Veranstaltung ***", "A", {"VA Veranstaltungsdatum", "VA Veranstaltungsname", "VA Veranstaltungsort"}},
        {"*** Mannschaftswertung ***",
         "M",
         {"Gesamtname", "Gesamtname + Punkte", "Gesamtname + Zeit", "Platz Mannschaft", "Punkte Mannschaft",
          "Gesamtzeit Mannschaft", "Beschreibung Mannschaft"}},
    };
    return groups;
}

// A text field as stored: without outer blanks, one blank when empty.
QString storedText(const QString &text)
{
    // "  Urkunde " becomes "Urkunde", while "" and "   " both become a single blank.
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QStringLiteral(" ") : trimmed;
}

// Binds the eight values that insert and update have in common. The key is left out because the
// insert has none yet; the update adds iLB_REF itself.
dao::QueryDef layoutQuery(const char *name, const LabelSatz &layout)
{
    dao::QueryDef query = storedQuery(name);
    query.setParameter(QStringLiteral("iLB_Name"), storedText(layout.LB_Name));
    query.setParameter(QStringLiteral("iLB_Besch"), storedText(layout.LB_Besch));
    query.setParameter(QStringLiteral("iLB_Hintergrund"), storedText(layout.LB_Hintergrund));
    // Orientation is stored as 1 or 0: whatever is not 1 becomes 0.
    query.setParameter(QStringLiteral("iLB_Orient"), layout.LB_Orient == 1 ? 1 : 0);
    query.setParameter(QStringLiteral("iLB_VerschRechts"), layout.LB_VerschRechts);
    query.setParameter(QStringLiteral("iLB_VerschUnten"), layout.LB_VerschUnten);
    query.setParameter(QStringLiteral("iLB_AnzHorizontal"), layout.LB_AnzHorizontal);
    query.setParameter(QStringLiteral("iLB_AnzVertikal"), layout.LB_AnzVertikal);
    return query;
}

// Insert and update of a line take the same ten parameters, layout key and line number included,
// so one function serves both and SaveLabelzeile merely swaps the query name.
dao::QueryDef lineQuery(const char *name, qint32 layoutKey, const LabelzeileSatz &line)
{
    dao::QueryDef query = storedQuery(name);
    query.setParameter(QStringLiteral("iLB_REF"), layoutKey);
    query.setParameter(QStringLiteral("iLBZ_DBField"), storedText(line.LBZ_DBField));
    query.setParameter(QStringLiteral("iLBZ_Zeile"), line.LBZ_Zeile);
    query.setParameter(QStringLiteral("iLBZ_Fontname"), storedText(line.LBZ_Fontname));
    // Yes/No values are written the DAO way, with -1 for true.
    query.setParameter(QStringLiteral("iLBZ_Fontbold"), line.LBZ_Fontbold ? -1 : 0);
    query.setParameter(QStringLiteral("iLBZ_Fontsize"), line.LBZ_Fontsize);
    query.setParameter(QStringLiteral("iLBZ_Farbe"), line.LBZ_Farbe);
    query.setParameter(QStringLiteral("iLBZ_XPos"), line.LBZ_XPos);
    query.setParameter(QStringLiteral("iLBZ_YPos"), line.LBZ_YPos);
    query.setParameter(QStringLiteral("iLBZ_DefaultText"), storedText(line.LBZ_DefaultText));
    return query;
}

void refuse(LogSink &report, const QString &message)
{
    report.report(Report::refusal(message, ui::OkOnly | ui::Information));
}

// Needed twice in SaveLabel: when the update finds no row of the key, and when the update itself
// meets a duplicate.
const QString kLayoutNameTaken = QStringLiteral("Es gibt bereits ein Etikett mit diesem Namen!");

// A stored query the file lacks: said by name, as the designer always said it.
bool queryMissing(const AppError &e)
{
    return e.number == err::ItemNotFound || e.number == err::ObjectNotSet;
}

// The file holds these values already: a redraw begins with a save, and most
// redraws change nothing, so nothing need wait for the disk then.
bool alreadyStored(qint32 layoutKey, const LabelzeileSatz &line, const LabelSheet &sheet)
{
    try {
        // The sheet values are compared first; a layout that can't be found counts as not stored,
        // so the save goes on and reports what is wrong.
        LabelSatz layout;
        if (!PL_GetLabel(layoutKey, layout) || layout.LB_VerschRechts != sheet.pitchX ||
            layout.LB_VerschUnten != sheet.pitchY || layout.LB_AnzHorizontal != sheet.across ||
            layout.LB_AnzVertikal != sheet.down)
            return false;
        // Without a line number SaveLabelzeile writes no line, so equal sheet values are enough.
        if (line.LBZ_Zeile <= 0)
            return true;
        LabelzeileSatz stored;
        // The typed texts are trimmed as storedText trims them before writing; otherwise an outer
        // blank in a box would look like a change at each redraw.
        return GetLabelzeile(line.LBZ_Zeile, layoutKey, stored) && stored.LBZ_DBField == line.LBZ_DBField.trimmed() &&
               stored.LBZ_Fontname == line.LBZ_Fontname.trimmed() && stored.LBZ_Fontbold == line.LBZ_Fontbold &&
               stored.LBZ_Fontsize == line.LBZ_Fontsize && stored.LBZ_Farbe == line.LBZ_Farbe &&
               stored.LBZ_XPos == line.LBZ_XPos && stored.LBZ_YPos == line.LBZ_YPos &&
               stored.LBZ_DefaultText == line.LBZ_DefaultText.trimmed();
    } catch (const AppError &) {
        // A failed read is no answer, so the save is tried and its own writes name the error.
        return false;
    }
}

} // namespace

// Keeps the catalogue at 0 to 99 split times: a count of -1 gives 0, a count of 130 gives 99.
int labelSplitCount()
{
    try {
        return std::clamp(splitTimeCount(), 0, 99);
    } catch (const AppError &) {
        // Beyond 32 bits: far above what a catalogue can offer.
        return 99;
    }
}

// Rows in display order: a blank choice, the groups with their headings, the split times and
// finally "Text". The last value of a row is true for headings. With splitCount 0 there are 64
// rows (1 blank, 8 headings, 54 items, "Text"); with 3 there are 68, as a heading and three items
// join them.
std::vector<CatalogueRow> labelCatalogue(int splitCount)
{
    std::vector<CatalogueRow> rows{{QStringLiteral(" "), QString(), false}};
    for (const Group &group : catalogueGroups()) {
        rows.push_back({QString::fromUtf8(group.heading), QString(), true});
        for (const char *item : group.items)
            rows.push_back({QString::fromUtf8(item), QString::fromLatin1(group.mark), false});
    }
    if (splitCount > 0) {
        rows.push_back({QStringLiteral("*** Zwischenzeiten ***"), QString(), true});
        for (int i = 1; i <= splitCount; ++i)
            rows.push_back({QStringLiteral("Zwischenzeit (%1)").arg(i), QStringLiteral("A"), false});
    }
    rows.push_back({QStringLiteral("Text"), QStringLiteral("A"), false});
    return rows;
}

// The position of each cell is its meaning: the key comes first, the four sheet values last, and
// the orientation stays a plain number.
QStringList labelRowCells(const LabelSatz &layout)
{
    return {QString::number(layout.LB_REF),
            layout.LB_Name,
            layout.LB_Besch,
            layout.LB_Hintergrund,
            QString::number(layout.LB_Orient),
            QString::number(layout.LB_VerschRechts),
            QString::number(layout.LB_VerschUnten),
            QString::number(layout.LB_AnzHorizontal),
            QString::number(layout.LB_AnzVertikal)};
}

std::vector<LabelSatz> readAllLabels()
{
    std::vector<LabelSatz> layouts;
    // The query supplies the keys, and PL_GetLabel then reads each layout by itself. A layout it
    // does not find is left out of the list.
    for (dao::Recordset rs = storedQuery("pS_LABEL_AllValues").openRecordset(); !rs.eof(); rs.moveNext()) {
        LabelSatz layout;
        if (PL_GetLabel(PRJ_NzLong(rs.field(QStringLiteral("LB_REF"))), layout))
            layouts.push_back(std::move(layout));
    }
    return layouts;
}

// The insert does not look at LB_REF, so a layout that already has a key becomes a new row if the
// insert succeeds. On a duplicate key the row of LB_REF is updated instead: saving layout 7 under
// its own name ends there as Updated, while a taken name with LB_REF 0 finds no row and is
// refused.
LayoutSave SaveLabel(LabelSatz &layout, LogSink &report)
{
    try {
        layoutQuery("pI_LAB_OhneReferenz", layout).execute();
        // Read straight after the insert, before another insert can replace it. The caller's
        // layout then carries its new key, and a later save can update this row.
        layout.LB_REF = qint32(workingDatabase().lastInsertId());
        return LayoutSave::Inserted;
    } catch (const AppError &e) {
        // Just the duplicate key leads on to the update; any other error ends the save here.
        if (e.number != err::DuplicateKey) {
            refuse(report, e.description);
            return LayoutSave::Refused;
        }
    }
    try {
        dao::QueryDef update = layoutQuery("pU_LABEL_byRef", layout);
        update.setParameter(QStringLiteral("iLB_REF"), layout.LB_REF);
        // No row of this key: the name belongs to another layout.
        if (update.execute() > 0)
            return LayoutSave::Updated;
        refuse(report, kLayoutNameTaken);
    } catch (const AppError &e) {
        // A duplicate at this point means that the layout of this key exists, but the new name
        // belongs to a different one.
        refuse(report, e.number == err::DuplicateKey ? kLayoutNameTaken : e.description);
    }
    return LayoutSave::Refused;
}

// Removes the lines and then their layout in one transaction, so an error in either leaves both in
// place. The result depends on the layout alone: a layout without lines brings a refusal about the
// lines and still returns true.
bool DeleteLabel(qint32 layoutKey, LogSink &report)
{
    // Names the query being looked up, so that the handler can say which of the two is missing. It
    // has to change before each storedQuery call.
    const char *current = "pD_LBZ_By_LB_Ref";
    int lines = 0;
    int layouts = 0;
    try {
        dao::Transaction transaction(workingDatabase());
        dao::QueryDef deleteLines = storedQuery(current);
        current = "pD_LABEL_ByIndex";
        dao::QueryDef deleteLayout = storedQuery(current);
        deleteLines.setParameter(QStringLiteral("iLB_REF"), layoutKey);
        lines = deleteLines.execute();
        deleteLayout.setParameter(QStringLiteral("iLB_REF"), layoutKey);
        layouts = deleteLayout.execute();
        transaction.commit();
    } catch (const AppError &e) {
        if (queryMissing(e))
            report.report(
                Report::refusal(QStringLiteral("Abfrage >%1< wurde nicht gefunden!").arg(QLatin1String(current)),
                                ui::OkOnly | ui::Critical));
        else
            report.report(Report::failure(e, QStringLiteral("DeleteLabel")));
        return false;
    }
    // Told after the commit and outside the transaction's scope, so no message box is open while
    // the transaction is.
    report.report(
        lines > 0
            ? Report::information(QString::number(lines) + QStringLiteral(" Labelzeile wurde gelöscht!"),
                                  ui::OkOnly | ui::Information)
            : Report::refusal(QStringLiteral("Zeilen konnten nicht gelöscht werden!"), ui::OkOnly | ui::Information));
    report.report(layouts > 0 ? Report::information(QString::number(layouts) + QStringLiteral(" Label wurde gelöscht!"),
                                                    ui::OkOnly | ui::Information)
                              : Report::refusal(QStringLiteral("Label konnte nicht gelöscht werden!"),
                                                ui::OkOnly | ui::Information));
    return layouts > 0;
}

// The number to offer for a new line: one above the highest of the layout, so 4 gives 5, and 1
// when the query returns no row. A database error gives 0, which SaveLabelzeile takes as "no
// line".
qint32 GetNextLabelzeile(qint32 layoutKey)
{
    try {
        dao::QueryDef query = storedQuery("pS_LBZ_MaxLBZZeile");
        query.setParameter(QStringLiteral("iLB_REF"), layoutKey);
        const dao::Recordset rs = query.openRecordset();
        if (rs.eof())
            return 1;
        return PRJ_NzLong(rs.field(0)) + 1;
    } catch (const AppError &) {
        return 0;
    }
}

// Line number and layout key are both qint32, and the number comes first here, unlike in
// DeleteLabelzeile; swapped arguments would compile. When no row is found, line stays as the
// caller passed it.
bool GetLabelzeile(qint32 lineNumber, qint32 layoutKey, LabelzeileSatz &line)
{
    dao::QueryDef query = storedQuery("pS_LBZ_GetBy_Zeile");
    query.setParameter(QStringLiteral("iLB_REF"), layoutKey);
    query.setParameter(QStringLiteral("iLBZ_Zeile"), lineNumber);
    const dao::Recordset rs = query.openRecordset();
    if (rs.eof())
        return false;
    line = readLabelLine(rs);
    return true;
}

// Returns true when everything to be written was stored or was there already. A refused line does
// not stop the sheet values: they are still written and committed, and the result is false.
bool SaveLabelzeile(qint32 layoutKey, const LabelzeileSatz &line, const LabelSheet &sheet, LogSink &report)
{
    // The line and the sheet values are written in one go, after one look at
    // what is stored: the preview saves on every redraw, and each commit waits
    // for the disk.
    std::optional<dao::Transaction> transaction;
    try {
        transaction.emplace(workingDatabase());
    } catch (const AppError &) {
        // Written one by one, as each write reports for itself.
    }
    // Leaving here drops the transaction without a commit, which loses nothing because nothing has
    // been written.
    if (alreadyStored(layoutKey, line, sheet))
        return true;
    // A refusal is told once the transaction has ended: a box runs the event
    // loop, and a live time booked meanwhile would become part of this save.
    HeldReports held;
    bool stored = true;
    // Line numbers of 0 or less skip the line and save just the sheet values.
    if (line.LBZ_Zeile > 0) {
        try {
            // The inner handler turns a duplicate into an update; an error of that update, like
            // any other error of the insert, lands in the outer handler and becomes the message.
            try {
                lineQuery("pI_LBZ_OhneReferenz", layoutKey, line).execute();
            } catch (const AppError &e) {
                if (e.number != err::DuplicateKey)
                    throw;
                lineQuery("pU_LBZ_byZeile", layoutKey, line).execute();
            }
        } catch (const AppError &e) {
            // A missing related record means that layoutKey belongs to no stored layout, so the
            // user is asked to choose one instead of seeing the database's text.
            refuse(held, QStringLiteral("Labelzeile %1 konnte nicht gespeichert werden!\n%2")
                             .arg(line.LBZ_Zeile)
                             .arg(e.number == err::RelatedRecordRequired
                                      ? QStringLiteral("Bitte zuerst ein Etikett auswählen!")
                                      : e.description));
            stored = false;
        }
    }
    // Sheet values that reach no layout (none chosen, or deleted meanwhile) are
    // not stored: the window keeps them as typed.
    QString sheetRefused;
    try {
        dao::QueryDef query = storedQuery("pU_LABEL_byRef2");
        query.setParameter(QStringLiteral("iLB_REF"), layoutKey);
        query.setParameter(QStringLiteral("iLB_VerschRechts"), sheet.pitchX);
        query.setParameter(QStringLiteral("iLB_VerschUnten"), sheet.pitchY);
        query.setParameter(QStringLiteral("iLB_AnzHorizontal"), sheet.across);
        query.setParameter(QStringLiteral("iLB_AnzVertikal"), sheet.down);
        // An update that touches no row raises no error, so the count has to be checked. A key
        // above 0 points to a layout deleted meanwhile, 0 or less to none chosen.
        if (query.execute() < 1)
            sheetRefused = layoutKey > 0 ? QStringLiteral("Das Etikett wurde inzwischen gelöscht.")
                                         : QStringLiteral("Bitte zuerst ein Etikett auswählen!");
    } catch (const AppError &e) {
        sheetRefused = e.description;
    }
    if (transaction) {
        try {
            transaction->commit();
        } catch (const AppError &e) {
            transaction.reset(); // rolled back before anything is told
            held.replay(report);
            // The line number is part of this message even when the save concerned the sheet
            // values alone, so it can read 0.
            refuse(report, QStringLiteral("Labelzeile %1 konnte nicht gespeichert werden!\n%2")
                               .arg(line.LBZ_Zeile)
                               .arg(e.description));
            return false;
        }
    }
    held.replay(report);
    if (sheetRefused.isEmpty())
        return stored;
    // A refused line has said so already; one message per save.
    if (stored)
        refuse(report, QStringLiteral("Die Blockwerte konnten nicht gespeichert werden!\n") + sheetRefused);
    return false;
}

// Needs both keys, as line numbers count within a layout. Returns true when a row was deleted; a
// missing query, another error and a line that was not there each bring their own message and
// false.
bool DeleteLabelzeile(qint32 layoutKey, qint32 lineNumber, LogSink &report)
{
    int deleted = 0;
    try {
        dao::QueryDef query = storedQuery("pD_LBZ_ByKey");
        query.setParameter(QStringLiteral("iLB_REF"), layoutKey);
        query.setParameter(QStringLiteral("iLBZ_Zeile"), lineNumber);
        deleted = query.execute();
    } catch (const AppError &e) {
        if (queryMissing(e)) {
            report.report(Report::refusal(QStringLiteral("Abfrage >pD_LBZ_ByKey< wurde nicht gefunden!"),
                                          ui::OkOnly | ui::Critical));
            return false;
        }
        report.report(Report::failure(e, QStringLiteral("DeleteLabelzeile")));
        return false;
    }
    if (deleted > 0) {
        report.report(Report::information(QStringLiteral("Labelzeile ") + QString::number(lineNumber) +
                                              QStringLiteral(" wurde gelöscht!"),
                                          ui::OkOnly | ui::Information));
        return true;
    }
    refuse(report, QStringLiteral("Zeile wurde nicht gelöscht!"));
    return false;
}

// Starts the document, repeats the lines in every cell row by row, and ends the document, so the
// caller gets it finished. With across 3 and pitchX 70 the cells of a row begin at x 0, 70 and
// 140. If across or down is 0 or less, no cell is drawn, but the document is still started and
// ended.
void drawLabelSheet(vsp::Document &document, const std::vector<LabelzeileSatz> &lines, const LabelSheetView &view)
{
    startLabelDocument(document, view.orientation);
    const LabelSheet &sheet = view.sheet;
    // Every cell shows the same texts.
    std::vector<std::pair<const LabelzeileSatz *, QString>> shown;
    shown.reserve(lines.size());
    for (const LabelzeileSatz &line : lines)
        if (QString text = line.LBZ_DefaultText.trimmed(); !text.isEmpty())
            shown.emplace_back(&line, std::move(text));
    for (qint32 k = 0; k < sheet.down; ++k) {
        // Multiplied as double, since the product of two 32-bit values could overflow.
        const double y = double(k) * sheet.pitchY;
        for (qint32 l = 0; l < sheet.across; ++l) {
            const double x = double(l) * sheet.pitchX;
            for (const auto &[line, text] : shown)
                drawLabelLine(document, *line, text, x, y, sheet.across, sheet.pitchX);
        }
    }
    document.EndDoc();
}
