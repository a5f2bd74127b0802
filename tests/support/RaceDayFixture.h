#pragma once

#include "TestDatabase.h"

#include <QString>
#include <QVariant>
#include <initializer_list>

// A small race day on a fresh, upgraded database file (opened as gDatenbank),
// with setting LastUser/"Default VA" = 1. Keys are fixed so tests can name rows.
//
// Clubs:        1 "ohne Verein"; 2 "LG Nordheide" (Nummer 2101, "/NLV");
//               3 "TV Südstadt" (Nummer 3205, "/WLV/BLV")
// Layout:       1 "Default Urkunde"
// Events:       1 "Stadtlauf" (organiser club 2, "21244/Buchholz", 12.05.2024)
//               2 "Herbstlauf" (organiser club 3, "70173/Stuttgart", 03.10.2024)
// Races:        1 "10 km" (event 1, auto numbers 100..199); 2 "5 km" (event 1, 200..299);
//               3 "10 km" (event 2, no auto numbers, 100..199)
// Age classes:  1 "M30" race 1, sort 2, m 1985-1994, fee 10, special code "FW"
//               2 "W30" race 1, sort 1, w 1985-1994, fee 10
//               3 "MHK" race 2, sort 1, m 1986-2005, fee 8.5
//               4 "M30" race 3, sort 1, m 1985-1994, fee 12
// Disciplines:  1 "10 km Lauf" and 2 "10 km Walking" of class 1; 3 "10 km Lauf" of class 2;
//               4 "5 km Lauf" of class 3; 5 "10 km Lauf" of class 4
// Participants (surname, first name, year, sex, club):
//               1 Albers Jan 1990 m 2; 2 Brandt Eva 1988 w 2; 3 Carstens Ole 1992 m 3;
//               4 Dahl Lena 1991 w 3; 5 Ehlers Tom 1995 m 1; 6 Fuchs Max 1986 m 2;
//               7 Gerdes Paul 1989 m 3
//
// Entries (race, class, discipline, participant, start no., place, gross ms, net ms, relay attribute):
//   1: 1 1 1 1 #101 1  2 400 000  2 395 000  Null      paid, special code "FW"
//   2: 1 1 1 3 #102 2  2 500 000  2 380 000  Null      (faster than 1 by net time)
//   3: 1 1 2 6 #103 0      1 000      1 001  Null      paid (gross at the 1000 ms bound)
//   4: 1 2 3 2 #104 1  2 700 000  2 690 000  Null      title defender
//   5: 1 2 3 4 #105 0          0          0  Null      (no time)
//   6: 2 3 4 5 #201 1  1 500 000          0  "1,Nordlichter,300,"  (no net time)
//   7: 2 3 4 1 #202 0          0  1 450 000  " "       (net time only)
//   8: 2 3 4 3 #203 2  1 600 000  1 590 000  "2,Nordlichter,300,"
//   9: 3 4 5 7 #101 1  2 450 000  2 440 000  "0,keine Staffel,0,"  (event 2, same number as 1)
// Time texts and seconds follow the milliseconds; no time is "00:00:00" and 0.
//
// Split times (key, entry, ms): 1: 1 790 000; 2: 2 1 250 000; 3: 1 810 000;
//                               4: 1 800 000; 5: entry 99 (none) 5 000
// Chips: participant 1 "A100", participant 3 "A103".
class RaceDayFixture {
public:
    RaceDayFixture();

    dao::Database &db() { return m_file.db(); }
    dao::Database *operator->() { return &m_file.db(); }

    // One entry with the time texts and seconds derived from the milliseconds
    // and the place given, which the file then owes no ranking for.
    struct Entry {
        int wt, la, kl, di, tn, startNr, platz;
        qint64 grossMs, netMs;
        QVariant attrib = QVariant(); // WT_AttribExt
        QString sonderKz = QStringLiteral(" ");
        bool paid = false;
        bool titleDefender = false;
    };
    void addEntry(const Entry &e);

    // Race 4 "Halbmarathon" of event 1 (numbers 1..999 by hand) with these
    // classes, each with its discipline "HM" under the class's key; years
    // 1900-2020, fee 12.5.
    static constexpr int kHalfMarathon = 4;
    struct HalfMarathonClass {
        int key, sort;
        QString code, sex;
        QVariant recordTime = QVariant(); // KL_MeisterZeit
    };
    void addHalfMarathon(std::initializer_list<HalfMarathonClass> classes);
    // A participant (the surname in TN_Vorname, first name "Vorname", 1975,
    // pass "5000") with one entry of the half marathon under the same key and
    // start number, without a stored place.
    struct Runner {
        int key, club, ageClass;
        qint64 grossMs, netMs;
        QString surname = QStringLiteral("Name");
        QString sex = QStringLiteral("m");
    };
    void addRunner(const Runner &r);

    // "hh:mm:ss" of the whole seconds nearest to ms (hours not capped).
    static QString timeText(qint64 ms);

private:
    TestDatabase m_file{TestDatabase::Schema::Upgraded};
};
