#pragma once

#include "platform/dao/dao.h"
#include "support/RaceDayFixture.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// The series-ranking program's database as a test makes it, through the plain
// mode: teilnehmer keyed uniquely on Vorname, Zuname, Jahrgang and Verein, with
// the four columns of runs 1 to 3, and Punkteverteilung (Platz, Punkte).
// points: the table's rows; a place without value is written as Null.
void makeSeriesFile(const QString &path, const std::vector<std::pair<QVariant, QVariant>> &points);

// One person's row of teilnehmer, read back.
struct SeriesPerson {
    QString vorname, zuname, verein, altersklasse;
    int jahrgang = 0;
    // By run: points (Null -1), place text, time text, date text.
    struct Run {
        int punkte = -1;
        QString ort, zeit, datum;
    };
    std::map<int, Run> runs;
};
// Every row of teilnehmer, by "Vorname" (the program's surname) .
std::map<QString, SeriesPerson> readSeriesFile(const QString &path);

// The race day with a series race in the current event and a companion file in
// the program folder that the setting names, with the points 10, 8, 6 for
// places 1 to 3, MaxLaufErf 3 and the ranking resolution "Sek":
//
// Clubs:  4 "SC Isartal" ("/BY"), 5 "Läufer's Treff; Ost" ("/BY/BLV"),
//         6 "LC Elbe" ("/NLV"); associations "BY", "NLV", "SL" (no club)
// Race 4 "Serienlauf" of event 1, classes 5 "W35" and 6 "M40".
// W35 (class 5): Huber Anna 1985 club 4 at 2,711,600 ms; O'Neill Kate 1986
//   club 5 at 2,712,400; Meyer Sara 1987 club 6 at 2,712,600; Vogt Ina 1988
//   club 4 at 2,720,000.
// M40 (class 6): Lang Olaf 1980 club 6 at 100,000; Roth Uwe 1981 club 4 at
//   100,200; Sauer Kai 1982 club 5 at 100,400; Thiel Jens 1983 club 6 at
//   105,000 (reduced at "Sek": 100, 100, 100, 105).
// Net times are the gross ones less 1,000 ms.
class SeriesFixture : public RaceDayFixture {
public:
    SeriesFixture();
    QString seriesPath() const { return m_seriesPath; }
    // A setting of the companion program (its own title, section LastUser),
    // written into its file as that program writes it while this one runs:
    // nothing of this program's store sees the write.
    void setCompanion(const QString &key, const QString &value);

private:
    QTemporaryDir m_folder;
    QString m_seriesPath;
    std::map<QString, QString> m_companion;
};
