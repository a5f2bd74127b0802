#pragma once

#include "core/logsink.h"
#include "platform/base/codec1252.h"
#include "platform/dao/dao.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"
#include "support/tablereads.h"
#include "support/testhelpers.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Registration files as the tests write them, and the rows the reading and the
// booking leave behind.

// One line of a fixed-width registration file, each field at its columns.
struct FixedWidthFields {
    QString name, firstName, year, sex, club, pass, chip, race, email;
};
inline QString fixedWidthLine(const FixedWidthFields &f)
{
    return f.name.leftJustified(40) + f.firstName.leftJustified(40) + f.year.leftJustified(4) + f.sex.leftJustified(1) +
           f.club.leftJustified(40) + f.pass.leftJustified(15) + f.chip.leftJustified(15) + f.race.leftJustified(40) +
           f.email;
}

// Lines in Windows-1252, ended by the given line break.
inline QByteArray fileOf(const QStringList &lines, const char *lineEnd = "\r\n")
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += files::toWindows1252(line) + lineEnd;
    return bytes;
}

// The waiting registrations, trimmed fields joined by "|": event, name, first
// name, year, sex, club, start pass, chip number, race, e-mail.
inline QStringList waiting(dao::Database &db)
{
    return rows(db, QStringLiteral("SELECT VA_REF, TRIM(AM_Name), TRIM(AM_Vorname), AM_Jahrgang, TRIM(AM_Geschlecht), "
                                   "TRIM(AM_Verein), TRIM(AM_StartpassNr), AM_Chipnummer, TRIM(AM_Lauf), "
                                   "TRIM(AM_EMail) FROM Anmeldung ORDER BY AM_REF"));
}

// The names a booking of outside registrations stores that hold a U+FEFF,
// "Table: text"; asked of the engine, so the reading of texts plays no part.
inline QStringList namesWithByteOrderMark(dao::Database &db)
{
    return rows(db, QStringLiteral("SELECT 'Anmeldung: ' || AM_Name || AM_Vorname || AM_Verein FROM Anmeldung "
                                   "WHERE instr(AM_Name || AM_Vorname || AM_Verein, char(65279)) > 0 "
                                   "UNION ALL SELECT 'Teilnehmer: ' || TN_Vorname || TN_Zuname FROM Teilnehmer "
                                   "WHERE instr(TN_Vorname || TN_Zuname, char(65279)) > 0 "
                                   "UNION ALL SELECT 'Verein: ' || VE_Name FROM Verein "
                                   "WHERE instr(VE_Name, char(65279)) > 0"));
}

// A registration stored as the file readers store it.
inline void addRegistration(dao::Database &db, int event, const QString &name, const QString &firstName, int year,
                            const QString &sex, const QString &club, const QString &race = QString(), int chip = 0,
                            const QString &email = QString())
{
    db.execute(QStringLiteral("INSERT INTO Anmeldung (VA_REF, AM_Name, AM_Vorname, AM_Jahrgang, AM_Geschlecht, "
                              "AM_Verein, AM_Chipnummer, AM_StartpassNr, AM_EMail, AM_Lauf) VALUES "
                              "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {event, name.leftJustified(80), firstName.leftJustified(80), year, sex.leftJustified(1),
                club.leftJustified(80), chip, QString().leftJustified(25), email.leftJustified(80),
                race.leftJustified(80)});
}

// Event 3 "Citylauf" beside the race day's two: race 10 "Hauptlauf" numbers
// 100 to 200 automatically, race 11 "Jedermann" hands out none; class 20 (every
// woman, race 10, discipline 30) and class 21 (every man, race 11, discipline 31).
inline void addCitylauf(dao::Database &db)
{
    db.execute(QStringLiteral("INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF, VA_Ort) "
                              "VALUES (3, 'Citylauf', 2, 1, 'Hamburg')"));
    const QString race = QStringLiteral(
        "INSERT INTO Lauf (LA_REF, LA_Name, VA_REF, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis) VALUES (?,?,3,?,?,?)");
    db.execute(race, {10, QStringLiteral("Hauptlauf"), -1, 100, 200});
    db.execute(race, {11, QStringLiteral("Jedermann"), 0, 0, 0});
    const QString ageClass = QStringLiteral(
        "INSERT INTO Altersklasse (KL_REF, KL_SortIndex, LA_REF, KL_Kz, KL_Beschreibung, KL_Geschlecht, KL_JGvon, "
        "KL_JGbis, KL_Startgeld) VALUES (?, 1, ?, ?, ?, ?, 1900, 2020, 0)");
    db.execute(ageClass, {20, 10, QStringLiteral("W"), QStringLiteral("Frauen"), QStringLiteral("w")});
    db.execute(ageClass, {21, 11, QStringLiteral("M"), QStringLiteral("Männer"), QStringLiteral("m")});
    const QString discipline =
        QStringLiteral("INSERT INTO Disziplin (DI_REF, DI_Kz, KL_REF, DI_Besch) VALUES (?, 'L', ?, 'Lauf')");
    db.execute(discipline, {30, 20});
    db.execute(discipline, {31, 21});
}

// The entries booked into a race: start number, participant's surname and first name, class, discipline.
inline QStringList entriesOf(dao::Database &db, int race)
{
    return rows(db,
                QStringLiteral("SELECT WT_StartNr, TN_Vorname, TN_Zuname, KL_REF, DI_REF FROM Wertung INNER JOIN "
                               "Teilnehmer ON Wertung.TN_REF = Teilnehmer.TN_REF WHERE LA_REF = ? ORDER BY WT_REF"),
                {race});
}
