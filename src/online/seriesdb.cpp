/*
 * Exports the results of one run into the series database and reads the companion program's
 * settings and points table. An export goes row by row through one transaction: each person is
 * inserted, or updated when the file reports a duplicate, and the caller's function turns the
 * place into points. The run number selects the columns, so it is checked before it enters any SQL
 * text, while the values are bound as parameters. Refused persons are logged and skipped; nothing
 * stays written unless the final commit is reached.
 */
#include "online/seriesdb.h"

#include "core/lastuser.h"
#include "core/nz.h"
#include "db/recordrun.h"
#include "platform/base/AppError.h"
#include "platform/base/lenienttime.h"
#include "platform/base/settings.h"
#include "platform/dao/dao.h"

#include <QDir>

namespace {

QString companionSetting(const QString &key, const QString &defaultValue)
{
    return settings::otherProgramSetting(kSeriesAppTitle, kLastUserSection, key, defaultValue);
}

// The run's number as it goes into a column name. Only a number of 1 or more
// ever becomes part of a statement's text.
QString runNumber(int run)
{
    // Column names cannot be bound as parameters, so the number goes into the text itself: run 3
    // gives Lauf_3_punkte.
    if (run < 1)
        throw AppError(err::InvalidArgument, QStringLiteral("Serienwertung"),
                       QStringLiteral("Kein gültiger Import-Lauf: %1").arg(run));
    return QString::number(run);
}

QString placeText(const TeilnehmerErgebnis &row)
{
    const QString place = trimBlanks(row.VA_Ort);
    return place.isEmpty() ? QStringLiteral(" ") : place;
}

QString dateText(const TeilnehmerErgebnis &row)
{
    return row.VA_Datum.isValid() ? row.VA_Datum.toString(kGermanDateForm) : QStringLiteral(" ");
}

// The person as the series file keys it: names, birth year and club.
QString personText(const TeilnehmerErgebnis &row)
{
    // The arg call with several strings replaces all places in one pass, so a "%1" inside a name
    // stays as it is.
    return QStringLiteral("Teilnehmer %1, %2 (%3, %4)")
        .arg(trimBlanks(row.TN_Vorname), trimBlanks(row.TN_Zuname), QString::number(row.TN_Jahrgang),
             trimBlanks(row.VE_Name));
}

} // namespace

int seriesRunCount()
{
    try {
        return PRJ_NzLong(companionSetting(QStringLiteral("MaxLaufErf"), QStringLiteral("0")));
    } catch (const AppError &) {
        return 0; // beyond any whole number: no runs to offer
    }
}

bool seriesPlacesAsPoints()
{
    return settings::toBool(companionSetting(QStringLiteral("PlPuZuord"), QString()), false);
}

qint64 SeriesPoints::forPlace(qint64 place) const
{
    const auto it = m_points.find(place);
    return it == m_points.end() ? 0 : it->second;
}

SeriesDatabase::SeriesDatabase(const QString &path)
    : m_db(dao::Database::openPlain(path, dao::Database::Access::ReadWrite))
{
    // Asking for ReadWrite does not rule out a read-only database; checking here stops the export
    // before its first row.
    if (m_db->isReadOnly())
        throw AppError(err::DatabaseReadOnly, QStringLiteral("DAO"),
                       dao::describeError(err::DatabaseReadOnly) + QStringLiteral(" (") +
                           QDir::toNativeSeparators(path) + QLatin1Char(')'));
}

// Defined here because the header only declares dao::Database, and unique_ptr needs the complete
// type to delete it.
SeriesDatabase::~SeriesDatabase() = default;

double SeriesDatabase::runPointSum(int run)
{
    // An SQL sum without GROUP BY gives one row even for an empty table, with NULL as its value,
    // so field(0) has a row to read.
    const dao::Recordset sum =
        m_db->openRecordset(QStringLiteral("SELECT sum(Lauf_%1_punkte) FROM teilnehmer").arg(runNumber(run)));
    const QVariant value = sum.field(0);
    return value.isNull() ? 0 : value.toDouble();
}

SeriesPoints SeriesDatabase::points()
{
    SeriesPoints points;
    const dao::Recordset table = m_db->openRecordset(QStringLiteral("SELECT * FROM Punkteverteilung"));
    for (const std::vector<QVariant> &row : table.rows()) {
        if (row.size() < 2)
            throw AppError(err::ItemNotFound, QStringLiteral("Punkteverteilung"),
                           QStringLiteral("Die Tabelle Punkteverteilung hat keine Spalte für die Punkte."));
        // A row without a place is passed over. For a place listed twice the later row wins: (2,
        // 20) followed by (2, 18) gives 18 points.
        if (!row[0].isNull())
            points.set(nzLongWide(row[0]), nzLongWide(row[1]));
    }
    return points;
}

// Relies on the file's own unique key to notice a person already there; without one, each export
// would insert another row. The update leaves Altersklasse as it was. It binds date before time,
// the insert time before date, so each value list must follow its own statement.
SeriesDatabase::Written SeriesDatabase::writeRunResult(const TeilnehmerErgebnis &row, int run, qint64 points)
{
    const QString n = runNumber(run);
    // The surname is taken from TN_Vorname and the first name from TN_Zuname; insert and update
    // both keep this pairing with the columns Vorname and Zuname.
    const QString surname = trimBlanks(row.TN_Vorname), firstName = trimBlanks(row.TN_Zuname),
                  club = trimBlanks(row.VE_Name), place = placeText(row), time = trimBlanks(row.WT_Zeit),
                  date = dateText(row);
    try {
        m_db->execute(QStringLiteral("INSERT INTO teilnehmer (Vorname, Zuname, Jahrgang, Verein, Altersklasse, "
                                     "Lauf_%1_punkte, Lauf_%1_ort, Lauf_%1_zeit, Lauf_%1_datum) "
                                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)")
                          .arg(n),
                      {surname, firstName, row.TN_Jahrgang, club, trimBlanks(row.KL_Kz), points, place, time, date},
                      true);
        return Written::Inserted;
    } catch (const AppError &e) {
        if (e.number != err::DuplicateKey)
            throw;
    }
    // The person is there: only this run's columns change.
    const int changed = m_db->execute(QStringLiteral("UPDATE teilnehmer SET Lauf_%1_punkte = ?1, Lauf_%1_ort = ?2, "
                                                     "Lauf_%1_datum = ?3, Lauf_%1_zeit = ?4 WHERE Vorname = ?5 AND "
                                                     "Zuname = ?6 AND Jahrgang = ?7 AND Verein = ?8")
                                          .arg(n),
                                      {points, place, date, time, surname, firstName, row.TN_Jahrgang, club}, true);
    // No row changed means the key that refused the insert matched a row which these four
    // comparisons do not.
    return changed > 0 ? Written::Updated : Written::NotFound;
}

SeriesWriteCount SeriesDatabase::writeRun(const TeilnehmerErgebnisse &rows, int run,
                                          const std::function<qint64(qint32 place)> &points, LogSink &log,
                                          const std::function<void()> &step)
{
    // Called for its check alone: a bad run number throws before the exclusive transaction starts,
    // even when there are no rows.
    runNumber(run);
    SeriesWriteCount count;
    RecordRun all(*m_db, dao::Lock::Exclusive);
    for (const TeilnehmerErgebnis &row : rows) {
        if (step)
            step();
        // A person not found or refused is skipped; a fault of the file ends the run.
        QString reason;
        // Both ways to fail fill reason: the lambda returning false for a row not found, or the
        // handler given the file's refusal.
        const bool written = all.record(
            [&] {
                if (writeRunResult(row, run, points(row.WT_Platz)) != Written::NotFound)
                    return true;
                reason = QStringLiteral("Die Datenbank von Quarvel Serie weist die Zeile als doppelt ab, hat aber "
                                        "keine Zeile mit diesem Namen, Jahrgang und Verein.");
                return false;
            },
            [&](const AppError &e) { reason = e.description; });
        if (written) {
            ++count.exported;
        } else {
            ++count.skipped;
            log.addLine(QStringLiteral("-E- ") + personText(row) + QStringLiteral(": ") + reason);
        }
    }
    // Comes after all rows, skipped ones included. An exception before it leaves the file as it
    // was, and the caller gets no count.
    all.commit();
    return count;
}
