#pragma once

#include "core/ergebnis.h"
#include "core/logsink.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>

namespace dao {
class Database;
}

// The companion series-ranking program's database: a plain SQLite file with the
// table teilnehmer (one row per person of the series, four columns per run:
// "Lauf_<n>_punkte", "_ort", "_zeit", "_datum") and the points table
// Punkteverteilung (place, points). The file is opened for one export and closed
// with it; nothing of its schema is made or changed here.

// The companion program's settings (its own title, section LastUser), read
// only, afresh from its file each time (settings::otherProgramSetting).
inline const QString kSeriesAppTitle = QStringLiteral("Quarvel Serie");
// "MaxLaufErf": the number of runs of the series, as a whole number; 0 when
// absent or no number.
int seriesRunCount();
// "PlPuZuord": true when a run's points column takes the place itself.
bool seriesPlacesAsPoints();

// Points by place from Punkteverteilung (first column the place, second the
// points, by position). A place the table does not list earns 0.
class SeriesPoints {
public:
    void set(qint64 place, qint64 points) { m_points[place] = points; }
    qint64 forPlace(qint64 place) const;

private:
    std::map<qint64, qint64> m_points;
};

// What one export wrote: persons written (inserted or their run updated) and
// persons the file refused or whose row the update did not find.
struct SeriesWriteCount {
    int exported = 0;
    int skipped = 0;
};

class SeriesDatabase {
public:
    // Opens the file read-write for one export. The refusals of a plain open
    // (dao::Database::openPlain: missing, no database, cut short, in use after
    // the lock wait); 3051 when the file or its folder may not be written.
    explicit SeriesDatabase(const QString &path);
    ~SeriesDatabase();
    SeriesDatabase(const SeriesDatabase &) = delete;
    SeriesDatabase &operator=(const SeriesDatabase &) = delete;

    dao::Database &db() { return *m_db; }

    // The sum of the run's points column over teilnehmer; 0 when the table has
    // no row or no value there. 3078 without the table, 3061 without the column.
    double runPointSum(int run);
    // The points table, read anew. 3078 without the table.
    SeriesPoints points();

    // How a person's row was written.
    enum class Written { Inserted, Updated, NotFound };
    // Inserts the person's row (surname, first name, birth year, club, class code
    // and the run's four columns: points, the event's place text or one blank,
    // the stored time text, the event's date "dd.MM.yyyy"; texts without outer
    // blanks), or, when the file refuses it as a duplicate
    // person, updates the run's four columns of the row with the same surname,
    // first name, birth year and club (NotFound when there is none). Any other
    // refusal throws, leaving the file unchanged.
    Written writeRunResult(const TeilnehmerErgebnis &row, int run, qint64 points);

    // Writes the rows into the run in one transaction, each person in a
    // savepoint of its own: a person the file refuses, or whose row the update
    // does not find, is skipped, counted and named in log with the reason
    // ("-E- Teilnehmer Huber, Anna (1985, SC Isartal): …"), and the others stay
    // written. An error of the file itself (in use, read-only, full, damaged)
    // ends the run with nothing written. step is called before each row.
    SeriesWriteCount writeRun(const TeilnehmerErgebnisse &rows, int run,
                              const std::function<qint64(qint32 place)> &points, LogSink &log,
                              const std::function<void()> &step = {});

private:
    std::unique_ptr<dao::Database> m_db;
};
