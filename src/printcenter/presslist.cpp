#include "printcenter/presslist.h"

#include "core/ergebnis.h"
#include "core/errordialog.h"
#include "core/nz.h"
#include "core/timetext.h"
#include "core/writtencode.h"
#include "gui/formlook.h"
#include "lists/ResultRowReader.h"
#include "lists/finisherselection.h"
#include "lists/listfilter.h"
#include "platform/base/AppError.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/codec1252.h"
#include "platform/base/lenienttime.h"
#include "platform/base/rounding.h"
#include "platform/base/ui.h"
#include "platform/base/userfolders.h"
#include "platform/dao/dao.h"
#include "teams/rankingoutput.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <functional>

namespace {

const QString kNoData = QStringLiteral("Keine Daten für die Presseliste gefunden!");
const QString kNotWritten = QStringLiteral("Presseliste konnte nicht erstellt werden!");

QString proposedFile(const QString &name)
{
    return QDir::toNativeSeparators(documentsFile(name));
}

// A text cut to its column's width and filled with blanks behind.
QString column(const QString &text, int width)
{
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

QString lineOf(const QString &place, const QString &name, const QString &club, const QString &time)
{
    return place + QLatin1Char(' ') + column(name, 30) + QLatin1Char(' ') + column(club, 35) + QLatin1Char(' ') +
           column(time, 12);
}

QString headingLine()
{
    return lineOf(column(QStringLiteral("Platz"), 5), QStringLiteral("Name"), QStringLiteral("Verein"),
                  QStringLiteral("Zeit"));
}

// "first name, surname", as the press prints a name.
QString participantLine(qint32 place, const QString &firstName, const QString &surname, const QString &club,
                        const QString &time)
{
    return lineOf(QString::number(place).rightJustified(5, QLatin1Char(' '), true),
                  firstName.trimmed() + QStringLiteral(", ") + surname.trimmed(), club.trimmed(), time);
}

// An existing file is replaced only when the user says so.
bool mayReplace(const QString &path)
{
    if (!QFileInfo::exists(path))
        return true;
    const QString date = PRJ_GetFileDate(path).toString(kGermanDateTimeForm);
    return ui::MsgBox(QStringLiteral("Es gibt schon ein Datei mit diesem Namen!!!\rSoll das File überschrieben "
                                     "werden?\r\rErstellungsdatum: ") +
                          date,
                      ui::YesNo | ui::Critical) == ui::Yes;
}

// Reads what a file is made of, read() answering whether there is any; a
// failure is reported under the writer's name (a file that lacks lines is no
// press list). True when the file is to be written: something was read and an
// existing file may be replaced.
bool readForFile(const QString &writer, const QString &path, const std::function<bool()> &read)
{
    bool found = false;
    try {
        found = read();
    } catch (const AppError &error) {
        PRJ_ShowError(error, QStringLiteral("Fehler in der Funktion"), writer);
        return false;
    }
    if (!found) {
        ui::MsgBox(kNoData, ui::Information);
        return false;
    }
    return mayReplace(path);
}

// The lines as the whole new file, its code said when it is UTF-8; on any
// failure the message, the old file kept.
bool writeLines(const QString &path, const QStringList &lines)
{
    files::TextFileBytes text;
    for (const QString &line : lines) {
        text.append(line);
        text.append(u"\r\n");
    }
    const files::TextCode code = text.code();
    files::AtomicFile file(path);
    // A name of blanks alone names no file.
    if (!path.trimmed().isEmpty() && file.open() && file.write(text.bytes()) && file.commit()) {
        tellWrittenCode(path, code);
        return true;
    }
    ui::MsgBox(kNotWritten, ui::Information);
    return false;
}

} // namespace

namespace {

QString proposedName(int option)
{
    static const char *const names[] = {"Presseliste (gesamt).txt", "Presseliste (männlich).txt",
                                        "Presseliste (weiblich).txt", "Presseliste (Altersklasse).txt"};
    return QString::fromUtf8(option >= 0 && option < 4 ? names[option] : names[3]);
}

} // namespace

QString pressListFileName(int option)
{
    return proposedFile(proposedName(option));
}

QString pressListFileFor(const QString &current, int option)
{
    if (current.trimmed().isEmpty())
        return pressListFileName(option);
    // The name after the last separator of either kind: a path may be typed
    // with the other one.
    const qsizetype cut = std::max(current.lastIndexOf(QLatin1Char('/')), current.lastIndexOf(QLatin1Char('\\'))) + 1;
    const QString name = current.mid(cut);
    for (int proposal = 0; proposal < 4; ++proposal)
        if (name.compare(proposedName(proposal), Qt::CaseInsensitive) == 0)
            return current.left(cut) + proposedName(option);
    return current;
}

std::optional<qint32> pressListCount(const QString &count)
{
    return leadingWholeNumber(count);
}

QString pressListCountUp(const QString &count)
{
    return QString::number(readLeadingNumber(count) + 1);
}

QString pressListCountDown(const QString &count)
{
    return QString::number(std::max<qint64>(1, qint64(roundHalfEven(readLeadingNumber(count) - 1))));
}

bool PL_SavePresseliste(qint32 laRef, const QString &sex, const ListFilter &filter, const QString &path, qint32 count)
{
    TeilnehmerErgebnisse rows;
    if (!readForFile(QStringLiteral("PL_SavePresseliste"), path, [&] {
            // Race 0 is every race of the current event; without one there is nothing.
            FinisherSelection selection = FinisherSelection::ofList(FinisherSelection::Kind::BySex, laRef, filter);
            selection.sex = sex;
            // Without an association the stored places of the whole field stand.
            selection.storedPlaces = filter.association == QLatin1String("-");
            rows = selection.rows();
            return !rows.empty();
        }))
        return false;
    QS_SortWertungen(rows, 0, qsizetype(rows.size()) - 1, 1);

    QStringList lines;
    {
        ui::Progress progress(int(rows.size()));
        const std::size_t taken = std::min<std::size_t>(rows.size(), std::size_t(std::max(count, 0)));
        for (std::size_t i = 0; i < taken; ++i) {
            progress.step();
            const TeilnehmerErgebnis &row = rows[i];
            if (i == 0) {
                const TeilnehmerErgebnis &first = rows.front();
                lines << (first.VA_Datum.isValid()
                              ? first.VA_Name + QLatin1Char(' ') + first.VA_Datum.toString(kGermanDateForm)
                              : first.VA_Name);
                lines << headingLine();
            }
            // Rows outside the ranking keep their position among the first N.
            if (row.KL_SortIndex > 100 || row.ZeitReduziert < 1)
                continue;
            lines << participantLine(row.WT_Platz, row.TN_Zuname, row.TN_Vorname, row.VE_Name,
                                     PRJ_GetTimeText(row.MillSekBasis));
        }
    }
    return writeLines(path, lines);
}

bool PL_SavePresseGesamteinlauf(qint32 laRef, const ListFilter &filter, const QString &path, qint32 count)
{
    TeilnehmerErgebnisse rows;
    QString eventLine;
    if (!readForFile(QStringLiteral("PL_SavePresseGesamteinlauf"), path, [&] {
            FinisherSelection selection = FinisherSelection::ofList(FinisherSelection::Kind::ByClass, laRef, filter);
            selection.storedPlaces = true;
            const dao::Recordset rs = selection.findsAny() ? selection.query().openRecordset() : dao::Recordset();
            if (rs.recordCount() == 0)
                return false;
            // The event of the query's first row heads the file, also when the
            // filter keeps no row.
            const TeilnehmerErgebnis first =
                ResultRowReader(rs, 0, ResultRowReader::Texts::AsStored).read(rs.rows().front());
            eventLine = first.VA_Name + QStringLiteral(" - ") + first.VA_Ort;
            rows = selection.rowsOf(rs);
            return true;
        }))
        return false;

    QStringList lines{eventLine};
    ui::Progress progress(int(rows.size()));
    QString lastClass;
    qint32 counter = 0;
    for (const TeilnehmerErgebnis &row : rows) {
        progress.step();
        if (row.KL_Beschreibung != lastClass) {
            lastClass = row.KL_Beschreibung;
            lines << row.KL_Beschreibung + QStringLiteral(" - ") + row.DI_Besch;
            lines << headingLine();
            counter = 0;
        }
        if (counter < count)
            lines << participantLine(row.WT_Platz, row.TN_Zuname, row.TN_Vorname, row.VE_Name,
                                     PRJ_GetTimeText(row.MillSekBasis));
        ++counter;
    }
    return writeLines(path, lines);
}

bool SavePresseliste(PressListPage &page)
{
    const QString race = page.raceText.trimmed();
    if (!race.isEmpty() && page.fileName.trimmed().isEmpty())
        page.fileName = proposedFile(PRJ_ValidFileName(race) + QStringLiteral(".txt"));
    if (page.fileName.isEmpty()) {
        ui::MsgBox(QStringLiteral("Bitte einen Dateinamen für\rdie Presseliste angeben!"), ui::Information);
        return false;
    }
    const std::optional<qint32> count = pressListCount(page.count);
    if (!count) {
        ui::MsgBox(QStringLiteral("Die Anzahl der Teilnehmer \"%1\" ist keine Zahl!\rBitte geben Sie eine Zahl ein, "
                                  "die Presseliste wurde nicht gespeichert.")
                       .arg(page.count),
                   ui::OkOnly | ui::Exclamation);
        return false;
    }
    // The page's association without outer blanks, whoever filled the page.
    ListFilter filter = page.filter;
    filter.association = filter.association.trimmed();
    if (page.option >= 0 && page.option <= 2) {
        static const char *const sexes[] = {"-", "m", "w"};
        return PL_SavePresseliste(page.race, QString::fromLatin1(sexes[page.option]), filter, page.fileName, *count);
    }
    return PL_SavePresseGesamteinlauf(page.race, filter, page.fileName, *count);
}
