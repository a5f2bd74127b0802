/*
 * Writes two finish lists as HTML pages. HTML_Gesamteinlauf counts its selection, then writes each
 * finisher as it is read and starts a new table when the class description changes;
 * HTML_GenEinlaufliste holds its rows in memory and writes one table with a column per class code.
 * Both drive HtmlListFile in page order: open, head, header, tables, footer, end, close. Leaving
 * before the close keeps the existing file, and an AppError is shown in a dialog.
 */
#include "export/htmlfinishlists.h"

#include "core/errordialog.h"
#include "core/lastuser.h"
#include "core/timetext.h"
#include "db/layoutsdefaults.h"
#include "export/finishfilerows.h"
#include "export/htmllistfile.h"
#include "lists/classcolumns.h"
#include "lists/finishers.h"
#include "lists/listframe.h"
#include "platform/base/AppError.h"
#include "platform/base/lenienttime.h"
#include "platform/base/ui.h"
#include "printcenter/listfiles.h"

#include <optional>

namespace {

const QString kFailure = QStringLiteral("Fehler beim generieren einer HTML-Liste");
const QString kPageTitle = QStringLiteral("Merix - Einlaufliste");

// A cell of a fixed width: cut to it, or filled with blanks at its end. The cut
// never parts a character made of two halves.
QString fixedWidth(const QString &text, qsizetype width)
{
    // Widths count UTF-16 units, as QString::size() does: at width 5 "Platz" comes back unchanged
    // and "Jan" gets two blanks.
    if (text.size() <= width)
        return text + QString(width - text.size(), QLatin1Char(' '));
    qsizetype cut = width;
    // With width 5 and a high surrogate at index 4, its other half lies at index 5 and would be
    // lost. The cut moves back to 4 and one blank restores the width of 5.
    if (cut > 0 && text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + QString(width - cut, QLatin1Char(' '));
}

QString eventCell(const TeilnehmerErgebnis &row)
{
    return row.VA_Name + QStringLiteral(" - ") + row.VA_Ort;
}

QString organiserCell()
{
    return organiserClubName(organiserSetting());
}

// The empty result for an unknown value is a signal: HTML_GenEinlaufliste then writes no footer.
// The letters match in either case.
QString sexFooter(const QString &sex)
{
    if (sex == QLatin1String("-"))
        return QStringLiteral("Gesamteinlauf");
    if (sex.compare(QLatin1String("m"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Gesamteinlauf männlich");
    if (sex.compare(QLatin1String("w"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Gesamteinlauf weiblich");
    return QString();
}

} // namespace

bool HTML_Gesamteinlauf(const ListFileRequest &request)
{
    try {
        const qint32 vaRef = listEventKey(request.race);
        const FinisherSelection finishers = classListSelection(request, vaRef);
        const int count = finishers.count();
        if (count == 0) {
            ui::MsgBox(QStringLiteral("Keine Daten für die HTML-Liste gefunden!"), ui::Information);
            return false;
        }
        // Held in an optional so that it can be ended early, before a message box or the footer.
        // The visit below dereferences it, so it must not be reset before the reading is done.
        std::optional<ui::Progress> progress(std::in_place, count);
        HtmlListFile page;
        if (!page.HTML_OpenFile(request.path)) {
            progress.reset();
            ui::MsgBox(QStringLiteral("HTML-Liste konnte nicht erstellt werden!"), ui::Information);
            return false;
        }
        page.HTML_WriteHead(kPageTitle);
        const ListPageTexts texts = listPageTexts(vaRef, request.settings);
        const QStringList headings{fixedWidth(QStringLiteral("Platz"), 5), fixedWidth(QStringLiteral("Name"), 30),
                                   QStringLiteral("Jahrgang"), fixedWidth(QStringLiteral("Verein"), 35),
                                   fixedWidth(QStringLiteral("Zeit"), 12)};
        const Resolution shown = listResolution();
        const SplitTimeSuffix splits(vaRef);
        // The header names the event of the first row; a table per class
        // description, the places restarting per class key.
        bool first = true;
        QString table;
        finishers.visit([&](const TeilnehmerErgebnis &r) {
            progress->step();
            if (first)
                page.HTML_WriteHeader({eventCell(r), texts.header, organiserCell()});
            // The description decides, not the class key, so neighbouring classes with the same
            // description share a table. For M30, M30, M40 the first row opens a table, the second
            // joins it and the third closes it and opens another. Testing first as well covers an
            // initial row whose description is empty, which would equal the initial value of
            // table.
            if (first || r.KL_Beschreibung != table) {
                if (!first)
                    page.HTML_EndTable();
                first = false;
                table = r.KL_Beschreibung;
                page.HTML_BeginTable(headings, QStringLiteral("-"),
                                     r.KL_Beschreibung + QStringLiteral(" - ") + r.DI_Besch);
            }
            // The split times are added after the time has been brought to 12 characters, so the
            // fixed width never cuts them.
            page.HTML_WriteRow({fixedWidth(QString::number(r.WT_Platz), 5), fixedWidth(listName(r), 30),
                                fixedWidth(QString::number(r.TN_Jahrgang), 4), fixedWidth(r.VE_Name.trimmed(), 35),
                                fixedWidth(timeText(r.MillSekBasis, shown), 12) + splits.of(r.WT_REF)});
        });
        if (first) {
            // The rows went between the count and the reading: nothing is put in place.
            progress.reset();
            ui::MsgBox(QStringLiteral("Keine Daten für die HTML-Liste gefunden!"), ui::Information);
            return false;
        }
        // At least one row was written here, so exactly one table is still open: the loop closes a
        // table only when it starts the next.
        page.HTML_EndTable();
        progress.reset();
        page.HTML_WriteFooter(
            {QStringLiteral("Gesamteinlauf"), texts.footer, ui::services().now().toString(kGermanDateForm)});
        page.HTML_WriteEnd();
        page.HTML_CloseFile();
        return true;
    } catch (const AppError &error) {
        PRJ_ShowError(error, kFailure, QStringLiteral("HTML_Gesamteinlauf"));
        return false;
    }
}

bool HTML_GenEinlaufliste(const ListFileRequest &request)
{
    try {
        const std::optional<OverallListRows> list = overallListRows(request);
        if (!list)
            return false;
        // These names refer into list, which has to outlive their use. overallListRows returns no
        // empty row set, so rows.front() below is valid.
        const auto &[vaRef, columns, rows] = *list;
        HtmlListFile page;
        if (!page.HTML_OpenFile(request.path))
            return false;
        page.HTML_WriteHead(kPageTitle);
        ui::Progress progress(int(rows.size()));
        const ListPageTexts texts = listPageTexts(vaRef, request.settings);
        page.HTML_WriteHeader({eventCell(rows.front()), texts.header, organiserCell()});
        QStringList headings{QStringLiteral(" "), QStringLiteral("Name, Vorname"), QStringLiteral("JG"),
                             QStringLiteral("Verein"), QStringLiteral("Zeit")};
        headings += columns.codes();
        page.HTML_BeginTable(headings, QStringLiteral("-"), rows.front().LA_Name);
        const Resolution shown = listResolution();
        const SplitTimeSuffix splits(vaRef);
        // Is -1 when there are no class columns.
        const qsizetype lastColumn = columns.codes().size() - 1;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const TeilnehmerErgebnis &r = rows[i];
            progress.step();
            // The step comes before this test so that skipped rows still move the progress on. The
            // running number is i + 1, so leaving out the second of three rows gives the numbers 1
            // and 3.
            if (leftOutOfOverallList(r))
                continue;
            QString place = QString::number(r.WT_Platz);
            // The place gets a trailing blank in every class column but the last. With four
            // columns lastColumn is 3: place 2 becomes "2 " in column 1 and stays "2" in column 3.
            if (columns.columnOf(r.KL_Kz) != lastColumn)
                place += QLatin1Char(' ');
            page.HTML_WriteRow(QStringList{QString::number(i + 1), listName(r), QString::number(r.TN_Jahrgang),
                                           r.VE_Name.trimmed(), timeText(r.MillSekBasis, shown) + splits.of(r.WT_REF)} +
                               columns.cells(r.KL_Kz, place));
        }
        page.HTML_EndTable();
        const QString footer = sexFooter(request.sex);
        if (!footer.isEmpty()) {
            // Taken once, so date and time of day come from the same moment even around midnight.
            const QDateTime now = ui::services().now();
            page.HTML_WriteFooter({footer, texts.footer,
                                   now.toString(kGermanDateForm) + QLatin1Char(' ') + now.toString(kTimeOfDayForm)});
        }
        page.HTML_WriteEnd();
        page.HTML_CloseFile();
        return true;
    } catch (const AppError &error) {
        PRJ_ShowError(error, kFailure, QString());
        return false;
    }
}
