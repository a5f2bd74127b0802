/*
 * Fills a new test database with linked rows for clubs, events, races, classes, people and
 * results, and offers calls that add more. Statements pass through run, which binds the values to
 * the placeholders. Entries go through addEntry, which derives seconds and time text from the
 * milliseconds with the same rounding, so the stored forms agree. The constructor writes parent
 * rows before the rows that refer to them, in one transaction. The half marathon is optional:
 * addHalfMarathon has to come before addRunner, since runners refer to its race and classes.
 */
#include "RaceDayFixture.h"

#include "platform/base/apptitle.h"
#include "platform/base/rounding.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"

#include <QDateTime>

namespace {

// Dividing as double keeps the fraction for the rounding: 1999 ms gives 1.999 and so 2, where
// integer division would give 1.
qint64 wholeSeconds(qint64 ms)
{
    return static_cast<qint64>(roundHalfEven(static_cast<double>(ms) / 1000.0));
}

// The SQL text has to be UTF-8, because the column name VE_Landesverbände holds an umlaut. Values
// are bound by position, ?1 being the first.
void run(dao::Database &db, const char *sql, const QVariantList &values)
{
    db.execute(QString::fromUtf8(sql), values);
}

} // namespace

// Splits the rounded seconds: 2395000 ms becomes 2395 s and then "00:39:55". Two digits are the
// minimum width, so 100 hours read "100:00:00".
QString RaceDayFixture::timeText(qint64 ms)
{
    const qint64 s = wholeSeconds(ms);
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

// The values follow the column list, not the order of Entry's fields: di comes before la, and
// startNr before tn. WT_Portobezahlt is a fixed 0, so 18 columns take 17 values. Flags are stored
// as -1 for true and 0 for false. The closing delete empties the whole table, including rows put
// there before the call.
void RaceDayFixture::addEntry(const Entry &e)
{
    run(db(),
        "INSERT INTO Wertung (WT_REF, DI_REF, LA_REF, KL_REF, WT_StartNr, TN_REF, WT_Platz, WT_Zeit, WT_Sekunden,"
        " WT_MillSek, WT_Bezahlt, WT_Portobezahlt, WT_Titelverteidiger, WT_AttribExt, WT_SonderKz,"
        " WT_MillSekNetto, WT_SekundenNetto, WT_ZeitNetto) VALUES (?,?,?,?,?,?,?,?,?,?,?,0,?,?,?,?,?,?)",
        {e.wt, e.di, e.la, e.kl, e.startNr, e.tn, e.platz, timeText(e.grossMs), wholeSeconds(e.grossMs),
         static_cast<double>(e.grossMs), e.paid ? -1 : 0, e.titleDefender ? -1 : 0, e.attrib, e.sonderKz, e.netMs,
         wholeSeconds(e.netMs), timeText(e.netMs)});
    // The stored place is what the test gives: no ranking is owed for it.
    run(db(), "DELETE FROM PlatzierungOffen", {});
}

// The race key is fixed, so a second call would insert the same race again. Class keys double as
// discipline keys; the constructor has used classes 1 to 4 and disciplines 1 to 5, so new keys
// start at 6.
void RaceDayFixture::addHalfMarathon(std::initializer_list<HalfMarathonClass> classes)
{
    run(db(),
        "INSERT INTO Lauf (LA_REF, LA_Name, VA_REF, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis) VALUES (?, 'Halbmarathon', "
        "1, 0, 1, 999)",
        {kHalfMarathon});
    for (const HalfMarathonClass &c : classes) {
        // ?4 appears twice, so the code also becomes the description: six values fill seven
        // places.
        run(db(),
            "INSERT INTO Altersklasse (KL_REF, KL_SortIndex, LA_REF, KL_Kz, KL_Beschreibung, KL_Geschlecht, KL_JGvon, "
            "KL_JGbis, KL_Startgeld, KL_MeisterZeit) VALUES (?1, ?2, ?3, ?4, ?4, ?5, 1900, 2020, 12.5, ?6)",
            {c.key, c.sort, kHalfMarathon, c.code, c.sex, c.recordTime});
        // Class 6 gets discipline 6, which is what lets addRunner pass ageClass as both kl and di.
        run(db(), "INSERT INTO Disziplin (DI_REF, DI_Kz, KL_REF, DI_Besch) VALUES (?1, 'HM', ?1, 'HM')", {c.key});
    }
}

// The constructor's entries use keys up to 9 and its participants up to 7, so a runner's key has
// to be 10 or more; as a start number it should stay within the race's 999. ageClass has to be a
// key given to addHalfMarathon.
void RaceDayFixture::addRunner(const Runner &r)
{
    run(db(),
        "INSERT INTO Teilnehmer (TN_REF, TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang, TN_Geschlecht, TN_StartpassNr, "
        "TN_Zusatzinfo) VALUES (?1, ?2, ?3, 'Vorname', 1975, ?4, '5000', ' ')",
        {r.key, r.surname, r.club, r.sex});
    addEntry({.wt = r.key,
              .la = kHalfMarathon,
              .kl = r.ageClass,
              .di = r.ageClass,
              .tn = r.key,
              .startNr = r.key,
              .platz = 0,
              .grossMs = r.grossMs,
              .netMs = r.netMs});
}

RaceDayFixture::RaceDayFixture()
{
    dao::Database &d = db();
    settings::SaveSetting(appTitle(), QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("1"));

    // addEntry reaches the same database through db(), so its statements below belong to this
    // transaction too.
    dao::Transaction t(d);
    const char *club = "INSERT INTO Verein (VE_REF, VE_Nummer, VE_Name, VE_Landesverbände) VALUES (?,?,?,?)";
    run(d, club, {1, QVariant(), QStringLiteral("ohne Verein"), QVariant()});
    run(d, club, {2, 2101, QStringLiteral("LG Nordheide"), QStringLiteral("/NLV")});
    run(d, club, {3, 3205, QStringLiteral("TV Südstadt"), QStringLiteral("/WLV/BLV")});

    run(d,
        "INSERT INTO Urkunde (UK_REF, UK_Name, UK_Beschreibung, UK_Orientation, UK_BlockVerschiebungX,"
        " UK_BlockVerschiebungY) VALUES (1, 'Default Urkunde', ' ', 0, 0, 0)",
        {});

    const char *event = "INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF, VA_Ort, VA_Datum)"
                        " VALUES (?,?,?,1,?,?)";
    // A valid date with an empty QTime gives midnight, so the event date carries no time of day.
    run(d, event,
        {1, QStringLiteral("Stadtlauf"), 2, QStringLiteral("21244/Buchholz"), QDateTime(QDate(2024, 5, 12), QTime())});
    run(d, event,
        {2, QStringLiteral("Herbstlauf"), 3, QStringLiteral("70173/Stuttgart"),
         QDateTime(QDate(2024, 10, 3), QTime())});

    const char *race = "INSERT INTO Lauf (LA_REF, LA_Name, VA_REF, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis)"
                       " VALUES (?,?,?,?,?,?)";
    // The fourth value is the automatic numbering flag, -1 for on and 0 for off.
    run(d, race, {1, QStringLiteral("10 km"), 1, -1, 100, 199});
    run(d, race, {2, QStringLiteral("5 km"), 1, -1, 200, 299});
    run(d, race, {3, QStringLiteral("10 km"), 2, 0, 100, 199});

    const char *ageClass =
        "INSERT INTO Altersklasse (KL_REF, KL_SortIndex, LA_REF, KL_Kz, KL_Beschreibung,"
        " KL_Geschlecht, KL_JGvon, KL_JGbis, KL_Startgeld, KL_SonderKz) VALUES (?,?,?,?,?,?,?,?,?,?)";
    // In race 1 the sort index runs against the keys: class 2 has 1 and class 1 has 2, so ordering
    // by key and by KL_SortIndex gives different lists.
    run(d, ageClass, {1, 2, 1, "M30", QStringLiteral("Männer 30"), "m", 1985, 1994, 10.0, "FW"});
    run(d, ageClass, {2, 1, 1, "W30", "Frauen 30", "w", 1985, 1994, 10.0, QVariant()});
    run(d, ageClass, {3, 1, 2, "MHK", QStringLiteral("Männer Hauptklasse"), "m", 1986, 2005, 8.5, QVariant()});
    run(d, ageClass, {4, 1, 3, "M30", QStringLiteral("Männer 30"), "m", 1985, 1994, 12.0, QVariant()});

    const char *discipline = "INSERT INTO Disziplin (DI_REF, DI_Kz, KL_REF, DI_Besch) VALUES (?,?,?,?)";
    run(d, discipline, {1, "10", 1, "10 km Lauf"});
    run(d, discipline, {2, "10W", 1, "10 km Walking"});
    run(d, discipline, {3, "10", 2, "10 km Lauf"});
    run(d, discipline, {4, "5", 3, "5 km Lauf"});
    run(d, discipline, {5, "10", 4, "10 km Lauf"});

    const char *person = "INSERT INTO Teilnehmer (TN_REF, TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang, TN_Geschlecht,"
                         " TN_StartpassNr, TN_Zusatzinfo) VALUES (?,?,?,?,?,?,?,' ')";
    run(d, person, {1, "Albers", 2, "Jan", 1990, "m", "1001"});
    run(d, person, {2, "Brandt", 2, "Eva", 1988, "w", "0"});
    run(d, person, {3, "Carstens", 3, "Ole", 1992, "m", "1003"});
    run(d, person, {4, "Dahl", 3, "Lena", 1991, "w", " "});
    run(d, person, {5, "Ehlers", 1, "Tom", 1995, "m", " "});
    run(d, person, {6, "Fuchs", 2, "Max", 1986, "m", "-"});
    run(d, person, {7, "Gerdes", 3, "Paul", 1989, "m", "1007"});

    // The leading digit is added per entry, so the attributes of entries 6 and 8 differ in nothing
    // else.
    const QString relay = QStringLiteral(",Nordlichter,300,");
    addEntry({.wt = 1,
              .la = 1,
              .kl = 1,
              .di = 1,
              .tn = 1,
              .startNr = 101,
              .platz = 1,
              .grossMs = 2400000,
              .netMs = 2395000,
              .sonderKz = QStringLiteral("FW"),
              .paid = true});
    // Against entry 1 this is 100 s slower gross (2500 to 2400) but 15 s faster net (2380 to
    // 2395), so ranking by net time would swap the two stored places.
    addEntry({.wt = 2,
              .la = 1,
              .kl = 1,
              .di = 1,
              .tn = 3,
              .startNr = 102,
              .platz = 2,
              .grossMs = 2500000,
              .netMs = 2380000});
    // Both times round to 1 s and read "00:00:01"; only the milliseconds tell them apart.
    addEntry({.wt = 3,
              .la = 1,
              .kl = 1,
              .di = 2,
              .tn = 6,
              .startNr = 103,
              .platz = 0,
              .grossMs = 1000,
              .netMs = 1001,
              .paid = true});
    addEntry({.wt = 4,
              .la = 1,
              .kl = 2,
              .di = 3,
              .tn = 2,
              .startNr = 104,
              .platz = 1,
              .grossMs = 2700000,
              .netMs = 2690000,
              .titleDefender = true});
    addEntry({.wt = 5, .la = 1, .kl = 2, .di = 3, .tn = 4, .startNr = 105, .platz = 0, .grossMs = 0, .netMs = 0});
    addEntry({.wt = 6,
              .la = 2,
              .kl = 3,
              .di = 4,
              .tn = 5,
              .startNr = 201,
              .platz = 1,
              .grossMs = 1500000,
              .netMs = 0,
              .attrib = QString(QLatin1Char('1') + relay)});
    // Participant 1 starts a second time here, after entry 1 in race 1. The blank attribute is a
    // text, unlike the null stored where attrib is left out.
    addEntry({.wt = 7,
              .la = 2,
              .kl = 3,
              .di = 4,
              .tn = 1,
              .startNr = 202,
              .platz = 0,
              .grossMs = 0,
              .netMs = 1450000,
              .attrib = QStringLiteral(" ")});
    addEntry({.wt = 8,
              .la = 2,
              .kl = 3,
              .di = 4,
              .tn = 3,
              .startNr = 203,
              .platz = 2,
              .grossMs = 1600000,
              .netMs = 1590000,
              .attrib = QString(QLatin1Char('2') + relay)});
    // A lookup by start number 101 alone finds this entry and entry 1; the race or event has to be
    // part of the condition.
    addEntry({.wt = 9,
              .la = 3,
              .kl = 4,
              .di = 5,
              .tn = 7,
              .startNr = 101,
              .platz = 1,
              .grossMs = 2450000,
              .netMs = 2440000,
              .attrib = QStringLiteral("0,keine Staffel,0,")});

    const char *split = "INSERT INTO Zwischenzeit (ZZ_REF, WT_REF, ZZ_MillSek) VALUES (?,?,?)";
    // Entry 1 has splits 1, 3 and 4 with 790, 810 and 800 s, so key order is not time order.
    run(d, split, {1, 1, 790000.0});
    run(d, split, {2, 2, 1250000.0});
    run(d, split, {3, 1, 810000.0});
    run(d, split, {4, 1, 800000.0});
    // An inner join with the entries drops this row, while a plain read of the split times returns
    // it.
    run(d, split, {5, 99, 5000.0});

    const char *chip = "INSERT INTO Chip (CH_REF, TN_REF, CH_ChipNummer) VALUES (?,?,?)";
    // Both chip holders have two entries (participant 1 has 1 and 7, participant 3 has 2 and 8),
    // so a chip number alone does not settle the race.
    run(d, chip, {1, 1, "A100"});
    run(d, chip, {2, 3, "A103"});
    t.commit();
}
