#include "db/owedrankings.h"
#include "db/placement.h"
#include "db/workingdatabase.h"
#include "platform/base/AppError.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "support/ScriptedUi.h"
#include "support/TestDatabase.h"
#include "support/faultyfiles.h"
#include "support/queryplans.h"
#include "support/tablereads.h"
#include "support/testhelpers.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>

namespace {

const QString kApp = appTitle();

using RecordingLog = LineLog;

// A database of the current schema with two events; entries are added per test.
class PlaceAssignment : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_club = insert("INSERT INTO Verein (VE_Name) VALUES ('LG Nord')");
        m_layout = insert("INSERT INTO Urkunde (UK_Name, UK_Beschreibung, UK_Orientation) VALUES ('U', 'U', 0)");
        m_event = addEvent(QStringLiteral("Stadtlauf"));
        m_race = addRace(m_event);
        m_otherEvent = addEvent(QStringLiteral("Crosslauf"));
        m_otherRace = addRace(m_otherEvent);
        setSetting(QStringLiteral("Default VA"), QString::number(m_event));
    }

    dao::Database &db() { return m_db.db(); }

    qint64 insert(const QString &sql, const QVariantList &values = {})
    {
        db().execute(sql, values);
        return db().lastInsertId();
    }

    qint64 addEvent(const QString &name)
    {
        return insert(QStringLiteral("INSERT INTO Veranstaltung (VA_Name, VE_REF, UK_REF) VALUES (?1, ?2, ?3)"),
                      {name, m_club, m_layout});
    }

    qint64 addRace(qint64 event)
    {
        return insert(QStringLiteral("INSERT INTO Lauf (LA_Name, VA_REF, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis) "
                                     "VALUES ('10 km', ?1, 0, 1, 999)"),
                      {event});
    }

    // A class of the race with one discipline; returns the class key.
    qint64 addClass(qint64 race)
    {
        const qint64 kl =
            insert(QStringLiteral("INSERT INTO Altersklasse (LA_REF, KL_Kz, KL_Beschreibung, KL_Geschlecht, KL_JGvon, "
                                  "KL_JGbis, KL_Startgeld) VALUES (?1, ?2, 'Klasse', 'm', 1900, 2020, 0)"),
                   {race, QStringLiteral("K%1").arg(++m_classCount)});
        m_discipline[kl] =
            insert(QStringLiteral("INSERT INTO Disziplin (DI_Kz, KL_REF, DI_Besch) VALUES ('D', ?1, 'D')"), {kl});
        m_raceOfClass[kl] = race;
        return kl;
    }

    // An entry with the given gross and net milliseconds and a stored place.
    qint64 addEntry(qint64 kl, const QVariant &startNr, double grossMs, qint64 netMs = 0, int storedPlace = 99)
    {
        const qint64 tn = insert(QStringLiteral("INSERT INTO Teilnehmer (TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang) "
                                                "VALUES ('Muster', ?1, 'Max', 1980)"),
                                 {m_club});
        return insert(
            QStringLiteral("INSERT INTO Wertung (DI_REF, LA_REF, KL_REF, WT_StartNr, TN_REF, WT_Platz, "
                           "WT_Sekunden, WT_MillSek, WT_MillSekNetto) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 0, ?7, ?8)"),
            {m_discipline[kl], m_raceOfClass[kl], kl, startNr, tn, storedPlace, grossMs, netMs});
    }

    int placeOf(qint64 wt)
    {
        auto rs = db().openRecordset(QStringLiteral("SELECT WT_Platz FROM Wertung WHERE WT_REF = ?1"), {wt});
        return rs.field(0).toInt();
    }

    std::vector<int> placesOf(const std::vector<qint64> &entries)
    {
        std::vector<int> places;
        for (qint64 wt : entries)
            places.push_back(placeOf(wt));
        return places;
    }

    void setSetting(const QString &key, const QString &value)
    {
        settings::SaveSetting(kApp, QStringLiteral("LastUser"), key, value);
    }

    ScriptedUiGuard m_ui;
    TestDatabase m_db{TestDatabase::Schema::Upgraded}; // with the net-time fields
    qint64 m_club = 0, m_layout = 0, m_event = 0, m_race = 0, m_otherEvent = 0, m_otherRace = 0;
    int m_classCount = 0;
    std::map<qint64, qint64> m_discipline, m_raceOfClass;
};

TEST_F(PlaceAssignment, TiesAreDecidedAtTheRankingResolution)
{
    const struct {
        const char *resolution;
        std::vector<double> times;
        std::vector<int> places;
    } cases[] = {
        {"Sek", {12300, 12400, 12600, 13400, 14000}, {1, 1, 3, 3, 5}},
        {"MillSek", {12300, 12400, 12600, 13400, 14000}, {1, 2, 3, 4, 5}},
        // 1234.5 goes to 1234 with the two before it; 1235.5 goes to 1236.
        {"HundSek", {12340, 12344, 12345, 12355, 12400}, {1, 1, 1, 4, 5}},
        // 12355 is 123.55 tenths, so 124 like 12400.
        {"ZehnSek", {12340, 12344, 12345, 12355, 12400}, {1, 1, 1, 4, 4}},
        {"", {12340, 12344, 12345, 12355, 12400}, {1, 1, 1, 1, 1}},
        {"Sek", {12500, 13500, 14500, 14600}, {1, 2, 2, 4}}, // 12.5 -> 12, 13.5 -> 14, 14.5 -> 14, 14.6 -> 15
    };
    for (const auto &c : cases) {
        const qint64 kl = addClass(m_race);
        std::vector<qint64> entries;
        // Inserted in reverse so the order comes from the times, not from the keys.
        for (auto it = c.times.rbegin(); it != c.times.rend(); ++it)
            entries.insert(entries.begin(), addEntry(kl, int(entries.size()) + 1, *it));
        setSetting(QStringLiteral("Auflösung"), QString::fromLatin1(c.resolution));
        PRJ_SetPlatzierung(nullptr, false);
        EXPECT_EQ(placesOf(entries), c.places) << c.resolution;
    }
}

TEST_F(PlaceAssignment, EqualTimesShareAPlaceAndTheNextTakesItsPosition)
{
    setSetting(QStringLiteral("Auflösung"), QStringLiteral("MillSek"));
    const qint64 kl = addClass(m_race);
    const std::vector<qint64> entries = {addEntry(kl, 1, 30000), addEntry(kl, 2, 30000), addEntry(kl, 3, 30000),
                                         addEntry(kl, 4, 30001), addEntry(kl, 5, 31000), addEntry(kl, 6, 31000),
                                         addEntry(kl, 7, 32000)};
    PRJ_SetPlatzierung(nullptr, false);
    EXPECT_EQ(placesOf(entries), (std::vector<int>{1, 1, 1, 4, 5, 5, 7}));
}

TEST_F(PlaceAssignment, OnlyTimesAbove1000MsAreRankedOthersKeepTheirPlace)
{
    setSetting(QStringLiteral("Auflösung"), QStringLiteral("MillSek"));
    const qint64 kl = addClass(m_race);
    const qint64 none = addEntry(kl, 1, 0, 0, 17);
    const qint64 exactly1000 = addEntry(kl, 2, 1000, 0, 18);
    const qint64 just1001 = addEntry(kl, 3, 1001, 0, 19);
    const qint64 later = addEntry(kl, 4, 5000, 0, 20);
    PRJ_SetPlatzierung(nullptr, false);
    EXPECT_EQ(placesOf({none, exactly1000, just1001, later}), (std::vector<int>{17, 18, 1, 2}));

    // A time that drops to 1000 ms or less leaves the ranking; its last place stays.
    db().execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = 900 WHERE WT_REF = ?1"), QVariantList{just1001});
    PRJ_SetPlatzierung(nullptr, false);
    EXPECT_EQ(placesOf({none, exactly1000, just1001, later}), (std::vector<int>{17, 18, 1, 1}));
}

TEST_F(PlaceAssignment, EveryClassStartsAtOneAcrossTheRacesOfTheEvent)
{
    setSetting(QStringLiteral("Auflösung"), QStringLiteral("Sek"));
    const qint64 secondRace = addRace(m_event);
    const qint64 a = addClass(m_race);
    const qint64 b = addClass(secondRace);
    const qint64 c = addClass(m_race);
    // The last of class a and the first of class b have the same reduced time.
    const std::vector<qint64> entries = {addEntry(a, 1, 40000), addEntry(a, 2, 50000), addEntry(b, 3, 50200),
                                         addEntry(b, 4, 60000), addEntry(b, 5, 60400), addEntry(c, 6, 20000)};
    PRJ_SetPlatzierung(nullptr, false);
    EXPECT_EQ(placesOf(entries), (std::vector<int>{1, 2, 1, 2, 2, 1}));
}

TEST_F(PlaceAssignment, NetBasisRanksNetTimesAndSkipsEntriesWithoutOne)
{
    setSetting(QStringLiteral("Auflösung"), QStringLiteral("MillSek"));
    const qint64 kl = addClass(m_race);
    const qint64 fastGross = addEntry(kl, 1, 10000, 30000);
    const qint64 slowGross = addEntry(kl, 2, 20000, 25000);
    const qint64 grossOnly = addEntry(kl, 3, 15000, 1000, 42);
    const qint64 noTimes = addEntry(kl, 4, 0, 0, 43);

    PRJ_SetPlatzierung(nullptr, false);
    EXPECT_EQ(placesOf({fastGross, slowGross, grossOnly, noTimes}), (std::vector<int>{1, 3, 2, 43}))
        << "gross basis by default";

    setSetting(QStringLiteral("Wertungsmodus"), QStringLiteral("2"));
    PRJ_SetPlatzierung(nullptr, false);
    EXPECT_EQ(placesOf({fastGross, slowGross, grossOnly, noTimes}), (std::vector<int>{2, 1, 2, 43}))
        << "net basis; the entry without a net time keeps its last place";
}

TEST_F(PlaceAssignment, OtherEventsAndMissingEventsChangeNothing)
{
    setSetting(QStringLiteral("Auflösung"), QStringLiteral("MillSek"));
    const qint64 mine = addClass(m_race);
    const qint64 theirs = addClass(m_otherRace);
    const qint64 a = addEntry(mine, 1, 20000, 0, 50);
    const qint64 b = addEntry(mine, 2, 10000, 0, 50);
    const qint64 x = addEntry(theirs, 1, 20000, 0, 7);
    const qint64 y = addEntry(theirs, 2, 10000, 0, 8);

    PRJ_SetPlatzierung(nullptr, false);
    EXPECT_EQ(placesOf({a, b, x, y}), (std::vector<int>{2, 1, 7, 8}));

    for (const QString &event : {QStringLiteral("0"), QStringLiteral("4711")}) {
        db().execute(QStringLiteral("UPDATE Wertung SET WT_Platz = 9"));
        setSetting(QStringLiteral("Default VA"), event);
        RecordingLog log;
        PRJ_SetPlatzierung(&log, true);
        EXPECT_EQ(placesOf({a, b, x, y}), (std::vector<int>{9, 9, 9, 9})) << event.toStdString();
        EXPECT_TRUE(log.lines.isEmpty()) << event.toStdString();
    }
}

TEST_F(PlaceAssignment, VerboseLogsTwoLinesPerEntryInRankingOrder)
{
    setSetting(QStringLiteral("Auflösung"), QStringLiteral("Sek"));
    const qint64 kl = addClass(m_race);
    addEntry(kl, 12, 61000);
    addEntry(kl, 7, 59000);
    addEntry(kl, QVariant(), 61400); // no start number
    RecordingLog log;
    PRJ_SetPlatzierung(&log, true);
    EXPECT_EQ(log.lines, (QStringList{
                             QStringLiteral("Startnummer: 7 gewertet auf Platz: 1"),
                             QStringLiteral("-I- Startnummer: 7 Platz zugeteilt!"),
                             QStringLiteral("Startnummer: 12 gewertet auf Platz: 2"),
                             QStringLiteral("-I- Startnummer: 12 Platz zugeteilt!"),
                             QStringLiteral("Startnummer:  gewertet auf Platz: 2"),
                             QStringLiteral("-I- Startnummer:  Platz zugeteilt!"),
                         }));

    // A second run reports every entry again, although no place changes.
    log.lines.clear();
    PRJ_SetPlatzierung(&log, true);
    EXPECT_EQ(log.lines.size(), 6);

    log.lines.clear();
    PRJ_SetPlatzierung(&log, false);
    EXPECT_TRUE(log.lines.isEmpty()) << "silent runs log nothing";
}

TEST_F(PlaceAssignment, AnUpdateThatChangesNoRowIsLoggedAndThePassGoesOn)
{
    setSetting(QStringLiteral("Auflösung"), QStringLiteral("MillSek"));
    const qint64 kl = addClass(m_race);
    const std::vector<qint64> entries = {addEntry(kl, 3, 10000, 0, 5), addEntry(kl, 4, 20000, 0, 6),
                                         addEntry(kl, 5, 30000, 0, 7)};
    // The engine skips the update of the middle entry without an error.
    db().execute(QStringLiteral("CREATE TRIGGER skip_place BEFORE UPDATE OF WT_Platz ON Wertung "
                                "WHEN NEW.WT_REF = %1 BEGIN SELECT RAISE(IGNORE); END")
                     .arg(entries[1]));
    RecordingLog log;
    PRJ_SetPlatzierung(&log, true);
    EXPECT_EQ(log.lines, (QStringList{
                             QStringLiteral("Startnummer: 3 gewertet auf Platz: 1"),
                             QStringLiteral("-I- Startnummer: 3 Platz zugeteilt!"),
                             QStringLiteral("Startnummer: 4 gewertet auf Platz: 2"),
                             QStringLiteral("-E- Startnummer: 4 konnte kein Platz zugeteilt werden!"),
                             QStringLiteral("Startnummer: 5 gewertet auf Platz: 3"),
                             QStringLiteral("-I- Startnummer: 5 Platz zugeteilt!"),
                         }));
    EXPECT_EQ(placesOf(entries), (std::vector<int>{1, 6, 3}));
}

TEST_F(PlaceAssignment, AFailureLeavesEveryPlaceAsItWas)
{
    setSetting(QStringLiteral("Auflösung"), QStringLiteral("MillSek"));
    const qint64 a = addClass(m_race);
    const qint64 b = addClass(m_race);
    const std::vector<qint64> entries = {addEntry(a, 1, 20000, 0, 5), addEntry(a, 2, 10000, 0, 6),
                                         addEntry(b, 3, 30000, 0, 7), addEntry(b, 4, 20000, 0, 8)};
    // The engine refuses the place of the last entry ranked.
    db().execute(QStringLiteral("CREATE TRIGGER refuse_place BEFORE UPDATE OF WT_Platz ON Wertung "
                                "WHEN NEW.WT_REF = %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                     .arg(entries[2]));

    RecordingLog log;
    EXPECT_THROW(PRJ_SetPlatzierung(&log, true), AppError);
    EXPECT_EQ(placesOf(entries), (std::vector<int>{5, 6, 7, 8})) << "class a must not stay re-ranked";
    EXPECT_TRUE(log.lines.isEmpty()) << "no line claims a place that was rolled back";
    EXPECT_EQ(db().transactionDepth(), 0);

    // Inside the caller's transaction only the re-rank is undone, the caller's work stays.
    db().beginTrans();
    db().execute(QStringLiteral("UPDATE Wertung SET WT_StartNr = 99 WHERE WT_REF = ?1"), QVariantList{entries[0]});
    EXPECT_THROW(PRJ_SetPlatzierung(nullptr, false), AppError);
    EXPECT_EQ(db().transactionDepth(), 1);
    db().commitTrans();
    EXPECT_EQ(placesOf(entries), (std::vector<int>{5, 6, 7, 8}));
    auto rs = db().openRecordset(QStringLiteral("SELECT WT_StartNr FROM Wertung WHERE WT_REF = ?1"),
                                 QVariantList{entries[0]});
    EXPECT_EQ(rs.field(0).toInt(), 99);

    // Once the refusal is gone the same pass goes through.
    db().execute(QStringLiteral("DROP TRIGGER refuse_place"));
    PRJ_SetPlatzierung(nullptr, false);
    EXPECT_EQ(placesOf(entries), (std::vector<int>{2, 1, 2, 1}));
}

// On the file as the program opens it, another program that only reads it
// (a backup, a database shell) does not hinder the run; one that writes it
// refuses the run before any place is written.
TEST_F(PlaceAssignment, AReaderBesideIsNoHindranceAWriterRefusesTheRunBeforeAnyPlaceIsWritten)
{
    ShortLockWait shortWait;
    setSetting(QStringLiteral("Auflösung"), QStringLiteral("MillSek"));
    const qint64 kl = addClass(m_race);
    const std::vector<qint64> entries = {addEntry(kl, 1, 20000, 0, 5), addEntry(kl, 2, 10000, 0, 6)};
    std::unique_ptr<dao::Database> program = openProgramDatabase(db().path(), PageCheck::Whole);
    const struct Restore {
        dao::Database *fixture = gDatenbank;
        ~Restore() { gDatenbank = fixture; }
    } restore;
    gDatenbank = program.get();
    {
        OtherProgram reader(db().path(), OtherProgram::Holding::Reading);
        EXPECT_EQ(errorOf([] { PRJ_SetPlatzierung(nullptr, false); }), 0);
        EXPECT_EQ(placesOf(entries), (std::vector<int>{2, 1}));
    }
    db().execute(QStringLiteral("UPDATE Wertung SET WT_Platz = 7"));
    {
        OtherProgram writer(db().path(), OtherProgram::Holding::Writing);
        EXPECT_EQ(errorOf([] { PRJ_SetPlatzierung(nullptr, false); }), err::FileInUse);
        EXPECT_EQ(program->transactionDepth(), 0);
    }
    EXPECT_EQ(placesOf(entries), (std::vector<int>{7, 7}));
}

TEST_F(PlaceAssignment, JoinsTheCallersTransaction)
{
    setSetting(QStringLiteral("Auflösung"), QStringLiteral("MillSek"));
    const qint64 kl = addClass(m_race);
    const std::vector<qint64> entries = {addEntry(kl, 1, 20000, 0, 5), addEntry(kl, 2, 10000, 0, 6)};
    db().beginTrans();
    PRJ_SetPlatzierung(nullptr, false);
    EXPECT_EQ(db().transactionDepth(), 1);
    EXPECT_EQ(placesOf(entries), (std::vector<int>{2, 1}));
    db().rollback();
    EXPECT_EQ(placesOf(entries), (std::vector<int>{5, 6})) << "the caller's rollback takes the places back";
}

TEST_F(PlaceAssignment, AnEventKeyRanksThatEventWhateverTheCurrentOne)
{
    setSetting(QStringLiteral("Auflösung"), QStringLiteral("MillSek"));
    const qint64 mine = addClass(m_race);
    const qint64 theirs = addClass(m_otherRace);
    const qint64 a = addEntry(mine, 1, 20000, 0, 50);
    const qint64 b = addEntry(mine, 2, 10000, 0, 50);
    const qint64 x = addEntry(theirs, 1, 20000, 0, 7);
    const qint64 y = addEntry(theirs, 2, 10000, 0, 8);

    PRJ_SetPlatzierung(nullptr, false, qint32(m_otherEvent));
    EXPECT_EQ(placesOf({a, b, x, y}), (std::vector<int>{50, 50, 2, 1}));

    // The classes of the current event ranked within the other event: none of them is there.
    db().execute(QStringLiteral("UPDATE Wertung SET WT_Platz = 9"));
    PRJ_SetPlatzierung(ClassKeys{qint32(mine), qint32(theirs)}, nullptr, false, qint32(m_otherEvent));
    EXPECT_EQ(placesOf({a, b, x, y}), (std::vector<int>{9, 9, 2, 1}));
}

// Two classes of the current event, both ranked; then one entry of class
// "mine" gets faster and a sentinel place goes into class "other".
class ClassRanking : public PlaceAssignment {
protected:
    void SetUp() override
    {
        PlaceAssignment::SetUp();
        setSetting(QStringLiteral("Auflösung"), QStringLiteral("MillSek"));
        m_mine = addClass(m_race);
        m_other = addClass(addRace(m_event));
        m_fast = addEntry(m_mine, 1, 20000, 20000);
        m_slow = addEntry(m_mine, 2, 30000, 30000);
        m_otherEntry = addEntry(m_other, 3, 25000, 25000);
    }

    // Ranks the event, runs what happens before, changes class "mine" and ranks
    // it alone; true when class "other" was ranked too.
    bool otherClassRankedAfter(const std::function<void()> &before)
    {
        db().execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = 20000, WT_MillSekNetto = 20000 WHERE WT_REF = ?1"),
                     QVariantList{m_fast});
        PRJ_SetPlatzierung(nullptr, false);
        before();
        db().execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = 40000, WT_MillSekNetto = 40000 WHERE WT_REF = ?1"),
                     QVariantList{m_fast});
        db().execute(QStringLiteral("UPDATE Wertung SET WT_Platz = 99 WHERE WT_REF = ?1"), QVariantList{m_otherEntry});
        PRJ_SetPlatzierung(ClassKeys{qint32(m_mine)}, nullptr, false);
        EXPECT_EQ(placesOf({m_fast, m_slow}), (std::vector<int>{2, 1})) << "class mine is always ranked";
        return placeOf(m_otherEntry) != 99;
    }

    qint64 m_mine = 0, m_other = 0, m_fast = 0, m_slow = 0, m_otherEntry = 0;
};

TEST_F(ClassRanking, RanksOnlyItsClassesWhileTheEventFollowsTheRuleOfNow)
{
    const struct {
        const char *name;
        std::function<void()> before;
        bool wholeEvent;
    } cases[] = {
        {"nothing in between", [] {}, false},
        {"the resolution changed", [&] { setSetting(QStringLiteral("Auflösung"), QStringLiteral("Sek")); }, true},
        {"the same resolution again", [] {}, false},
        {"the basis changed", [&] { setSetting(QStringLiteral("Wertungsmodus"), QStringLiteral("2")); }, true},
        {"another event was ranked", [&] { PRJ_SetPlatzierung(nullptr, false, qint32(m_otherEvent)); }, true},
        {"the event was ranked inside a transaction that a caller may undo",
         [&] {
             db().beginTrans();
             PRJ_SetPlatzierung(nullptr, false);
             db().rollback();
         },
         true},
        {"a class ranking failed",
         [&] {
             db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse_place BEFORE UPDATE OF WT_Platz ON Wertung "
                                         "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
             db().execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = 10000, WT_MillSekNetto = 10000 "
                                         "WHERE WT_REF = ?1"),
                          QVariantList{m_slow});
             EXPECT_THROW(PRJ_SetPlatzierung(ClassKeys{qint32(m_mine)}, nullptr, false), AppError);
             db().execute(QStringLiteral("DROP TRIGGER refuse_place"));
             db().execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = 30000, WT_MillSekNetto = 30000 "
                                         "WHERE WT_REF = ?1"),
                          QVariantList{m_slow});
         },
         true},
        {"the file was ranked again as it is", [] {}, false},
        // The file marks the class of a booking that no ranking followed.
        {"a time of class other was booked and not ranked",
         [&] {
             db().execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = 26000 WHERE WT_REF = ?1"),
                          QVariantList{m_otherEntry});
         },
         true},
        {"nothing in between again", [] {}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(otherClassRankedAfter(c.before), c.wholeEvent) << c.name;
}

// The owed rankings the file holds, as "event:class", in key order.
QStringList owedMarks(dao::Database &db)
{
    return rows(db, QStringLiteral("SELECT VA_REF || ':' || KL_REF FROM PlatzierungOffen ORDER BY VA_REF, KL_REF"));
}

// Each write runs in a transaction of its own that the test takes back; the
// file held no mark before it.
TEST_F(ClassRanking, AWriteThatCanMovePlacesMarksItsClassInItsOwnTransaction)
{
    const qint64 theirs = addClass(m_otherRace);
    const qint64 elsewhere = addEntry(theirs, 1, 20000, 20000);
    const qint64 untimed = addEntry(m_mine, 4, 0, 0);
    const QString mine = QStringLiteral("%1:%2").arg(m_event).arg(m_mine);
    const QString other = QStringLiteral("%1:%2").arg(m_event).arg(m_other);
    const auto set = [&](qint64 wt, const QString &assignments) {
        db().execute(QStringLiteral("UPDATE Wertung SET %1 WHERE WT_REF = ?1").arg(assignments), QVariantList{wt});
    };
    const struct {
        const char *name;
        std::function<void()> write;
        QStringList marks;
    } cases[] = {
        {"an entry with a time added", [&] { addEntry(m_other, 5, 40000); }, {other}},
        {"an entry without a time added", [&] { addEntry(m_mine, 5, 0); }, {}},
        {"an entry of 1000 ms added", [&] { addEntry(m_mine, 5, 1000, 1000); }, {}},
        {"a gross time changed", [&] { set(m_slow, QStringLiteral("WT_MillSek = 10000")); }, {mine}},
        {"a net time changed", [&] { set(m_slow, QStringLiteral("WT_MillSekNetto = 10000")); }, {mine}},
        {"the same times written again",
         [&] { set(m_fast, QStringLiteral("WT_MillSek = 20000, WT_MillSekNetto = 20000, WT_Zeit = '00:00:20'")); },
         {}},
        {"a place written by hand", [&] { set(m_fast, QStringLiteral("WT_Platz = 7")); }, {}},
        {"a start number changed", [&] { set(m_fast, QStringLiteral("WT_StartNr = 77")); }, {}},
        {"the class changed",
         [&] {
             set(m_fast, QStringLiteral("KL_REF = %1, DI_REF = %2, LA_REF = %3")
                             .arg(m_other)
                             .arg(m_discipline[m_other])
                             .arg(m_raceOfClass[m_other]));
         },
         {mine, other}},
        {"an entry without a time changed its class",
         [&] {
             set(untimed, QStringLiteral("KL_REF = %1, DI_REF = %2, LA_REF = %3")
                              .arg(m_other)
                              .arg(m_discipline[m_other])
                              .arg(m_raceOfClass[m_other]));
         },
         {}},
        {"a time taken back", [&] { set(m_fast, QStringLiteral("WT_MillSek = 0, WT_MillSekNetto = 0")); }, {mine}},
        {"an entry with a time deleted",
         [&] { db().execute(QStringLiteral("DELETE FROM Wertung WHERE WT_REF = ?1"), QVariantList{m_slow}); },
         {mine}},
        {"an entry without a time deleted",
         [&] { db().execute(QStringLiteral("DELETE FROM Wertung WHERE WT_REF = ?1"), QVariantList{untimed}); },
         {}},
        {"an entry of another event",
         [&] { set(elsewhere, QStringLiteral("WT_MillSek = 10000")); },
         {QStringLiteral("%1:%2").arg(m_otherEvent).arg(theirs)}},
        {"a write taken back by its own transaction",
         [&] {
             dao::Transaction booking(db());
             set(m_slow, QStringLiteral("WT_MillSek = 10000"));
         },
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dao::Transaction undo(db());
        db().execute(QStringLiteral("DELETE FROM PlatzierungOffen"));
        c.write();
        EXPECT_EQ(owedMarks(db()), c.marks);
    }
}

TEST_F(ClassRanking, ARankingClearsTheMarksOfItsEventWithThePlacesItWrites)
{
    const qint64 theirs = addClass(m_otherRace);
    const qint64 elsewhere = addEntry(theirs, 1, 20000, 20000);
    PRJ_SetPlatzierung(nullptr, false);
    PRJ_SetPlatzierung(nullptr, false, qint32(m_otherEvent));
    // Times of both events booked; the place of class other is wrong besides,
    // so only a ranking of that class puts it right.
    const auto book = [&] {
        for (const qint64 wt : {m_slow, m_otherEntry, elsewhere})
            db().execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = WT_MillSek + 1000 WHERE WT_REF = ?1"),
                         QVariantList{wt});
        db().execute(QStringLiteral("UPDATE Wertung SET WT_Platz = 99 WHERE WT_REF = ?1"), QVariantList{m_otherEntry});
    };
    book();
    const QString theirMark = QStringLiteral("%1:%2").arg(m_otherEvent).arg(theirs);
    ASSERT_EQ(owedMarks(db()).size(), 3);

    // Taken back with the caller's transaction, the marks come back with the places.
    db().beginTrans();
    PRJ_SetPlatzierung(nullptr, false);
    EXPECT_EQ(owedMarks(db()), QStringList{theirMark});
    db().rollback();
    EXPECT_EQ(owedMarks(db()).size(), 3);

    // A ranking that fails keeps them.
    db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse_place BEFORE UPDATE OF WT_Platz ON Wertung "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_THROW(PRJ_SetPlatzierung(ClassKeys{qint32(m_mine)}, nullptr, false), AppError);
    EXPECT_THROW(PRJ_SetPlatzierung(nullptr, false), AppError);
    EXPECT_EQ(owedMarks(db()).size(), 3);
    db().execute(QStringLiteral("DROP TRIGGER refuse_place"));

    // The whole event, or one class of it while the event follows the rule of
    // now: each leaves the event right and clears its marks, the other event's stay.
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "whole event" : "one class");
        if (whole)
            PRJ_SetPlatzierung(nullptr, false);
        else
            PRJ_SetPlatzierung(ClassKeys{qint32(m_mine)}, nullptr, false);
        EXPECT_EQ(owedMarks(db()), QStringList{theirMark});
        const QStringList ranked = rows(db(), QStringLiteral("SELECT WT_Platz FROM Wertung ORDER BY WT_REF"));
        PRJ_SetPlatzierung(nullptr, false);
        EXPECT_EQ(rows(db(), QStringLiteral("SELECT WT_Platz FROM Wertung ORDER BY WT_REF")), ranked);
        book();
    }
}

TEST_F(ClassRanking, WhatIsOwedIsRankedAndNothingElse)
{
    const qint64 theirs = addClass(m_otherRace);
    const qint64 elsewhere = addEntry(theirs, 1, 20000, 20000, 1);
    PRJ_SetPlatzierung(nullptr, false, qint32(m_otherEvent));
    PRJ_SetPlatzierung(nullptr, false);
    // Nothing owed: nothing is written, not even a place that is wrong.
    db().execute(QStringLiteral("UPDATE Wertung SET WT_Platz = 9 WHERE WT_REF = ?1"), QVariantList{elsewhere});
    db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse_place BEFORE UPDATE OF WT_Platz ON Wertung "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_NO_THROW(rankOwedPlaces(qint32(m_event)));
    EXPECT_NO_THROW(rankOwedPlaces(qint32(m_otherEvent)));
    db().execute(QStringLiteral("DROP TRIGGER refuse_place"));

    // A time of the current event booked without its ranking.
    db().execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = 10000, WT_MillSekNetto = 10000 WHERE WT_REF = ?1"),
                 QVariantList{m_slow});
    rankOwedPlaces(qint32(m_otherEvent));
    EXPECT_EQ(placesOf({m_fast, m_slow}), (std::vector<int>{1, 2})) << "another event owes nothing";
    rankOwedPlaces(qint32(m_event));
    EXPECT_EQ(placesOf({m_fast, m_slow, elsewhere}), (std::vector<int>{2, 1, 9}));
    EXPECT_TRUE(owedMarks(db()).isEmpty());
}

// What a window ranks before it shows places: the classes the event owes and
// no other, also where a class form would take the whole event (the start of a
// run, another event ranked last); the whole event only where this run ranked
// it under another resolution or basis than now, whose places the others keep.
TEST_F(ClassRanking, WhatIsOwedIsRankedAloneUnlessTheRunRankedTheEventUnderAnotherRule)
{
    const struct {
        const char *name;
        std::function<void()> before;
        bool wholeEvent;
    } cases[] = {
        {"another event was ranked last, as at the start of a run",
         [&] { PRJ_SetPlatzierung(nullptr, false, qint32(m_otherEvent)); }, false},
        {"the event was ranked under the rule of now", [] { PRJ_SetPlatzierung(nullptr, false); }, false},
        {"the resolution changed since the event was ranked",
         [&] {
             PRJ_SetPlatzierung(nullptr, false);
             setSetting(QStringLiteral("Auflösung"), QStringLiteral("Sek"));
         },
         true},
        {"the basis changed since the event was ranked",
         [&] {
             PRJ_SetPlatzierung(nullptr, false);
             setSetting(QStringLiteral("Wertungsmodus"), QStringLiteral("2"));
         },
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db().execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = 20000, WT_MillSekNetto = 20000 WHERE WT_REF = ?1"),
                     QVariantList{m_fast});
        PRJ_SetPlatzierung(nullptr, false);
        c.before();
        // A booking nothing ranked; the place of class other is wrong besides,
        // so only a ranking of that class puts it right.
        db().execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = 40000, WT_MillSekNetto = 40000 WHERE WT_REF = ?1"),
                     QVariantList{m_fast});
        db().execute(QStringLiteral("UPDATE Wertung SET WT_Platz = 99 WHERE WT_REF = ?1"), QVariantList{m_otherEntry});
        ASSERT_EQ(owedMarks(db()), QStringList{QStringLiteral("%1:%2").arg(m_event).arg(m_mine)});
        rankOwedPlaces(qint32(m_event));
        EXPECT_EQ(placesOf({m_fast, m_slow}), (std::vector<int>{2, 1}));
        EXPECT_EQ(placeOf(m_otherEntry) != 99, c.wholeEvent);
        EXPECT_TRUE(owedMarks(db()).isEmpty());
    }
}

// A file whose owed rankings are unknown (its upgrade could not add the
// marks): a time booked and not ranked leaves no mark, so during the run every
// event with a timed entry owes its whole ranking wherever it is asked. Once
// this run's upgrade adds the marks, they alone say what is owed, and nothing
// owed is one indexed read.
TEST_F(ClassRanking, AFileWithoutMarksOwesEveryTimedEventWholeUntilItsUpgradeAddsThem)
{
    const qint64 theirs = addClass(m_otherRace);
    const qint64 elsewhere = addEntry(theirs, 1, 20000, 20000);
    const qint64 untimedEvent = addEvent(QStringLiteral("Nachtlauf"));
    addEntry(addClass(addRace(untimedEvent)), 1, 0, 0);
    PRJ_SetPlatzierung(nullptr, false);
    PRJ_SetPlatzierung(nullptr, false, qint32(m_otherEvent));
    dropOwedRankingMarks(db());
    // Bookings nothing ranked: #1 of class mine made the slowest; the places
    // of class other and of the other event wrong besides.
    const auto book = [&] {
        db().execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = WT_MillSek + 20000, WT_MillSekNetto = "
                                    "WT_MillSekNetto + 20000 WHERE WT_REF = ?1"),
                     QVariantList{m_fast});
        for (const qint64 wt : {m_otherEntry, elsewhere})
            db().execute(QStringLiteral("UPDATE Wertung SET WT_Platz = 99 WHERE WT_REF = ?1"), QVariantList{wt});
    };
    book();

    EXPECT_TRUE(owesRanking(db(), qint32(m_event)));
    EXPECT_TRUE(owesRanking(db(), qint32(m_otherEvent)));
    EXPECT_FALSE(owesRanking(db(), qint32(untimedEvent)));
    EXPECT_EQ(eventsOwingRanking(db()), (QList<qint32>{qint32(m_event), qint32(m_otherEvent)}));
    rankOwedPlaces(qint32(m_event));
    EXPECT_EQ(placesOf({m_fast, m_slow, m_otherEntry, elsewhere}), (std::vector<int>{2, 1, 1, 99}));
    rankEveryOwedEvent();
    EXPECT_EQ(placeOf(elsewhere), 1);
    // A save ranks its class and every other one the event owes.
    db().execute(QStringLiteral("UPDATE Wertung SET WT_Platz = 99 WHERE WT_REF = ?1"), QVariantList{m_otherEntry});
    PRJ_SetPlatzierung(ClassKeys{qint32(m_mine)}, nullptr, false);
    EXPECT_EQ(placeOf(m_otherEntry), 1);
    EXPECT_TRUE(owesRanking(db(), qint32(m_event))) << "what a run books leaves no mark";

    addOwedRankingMarks(db(), false);
    ASSERT_TRUE(owedRankingsKnown(db()));
    db().execute(QStringLiteral("UPDATE Wertung SET WT_Platz = 99 WHERE WT_REF = ?1"), QVariantList{m_otherEntry});
    EXPECT_FALSE(owesRanking(db(), qint32(m_event)));
    EXPECT_TRUE(eventsOwingRanking(db()).isEmpty());
    book();
    EXPECT_EQ(eventsOwingRanking(db()), QList<qint32>{qint32(m_event)});
    rankOwedPlaces(qint32(m_event));
    EXPECT_EQ(placesOf({m_fast, m_slow, m_otherEntry}), (std::vector<int>{2, 1, 99})) << "only the marked class";

    QHash<QString, int> counts;
    {
        StatementRuns runs(db());
        for (const qint64 event : {m_event, m_otherEvent, untimedEvent})
            EXPECT_FALSE(owesRanking(db(), qint32(event)));
        counts = runs.runCounts();
    }
    ASSERT_EQ(counts.size(), 1) << counts.keys().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(counts.cbegin().value(), 3);
    const std::vector<PlanStep> plan = statementPlan(db(), counts.cbegin().key());
    ASSERT_EQ(plan.size(), 1u) << planText(plan).toStdString();
    EXPECT_EQ(plan.front().table, QStringLiteral("PlatzierungOffen"));
    EXPECT_FALSE(plan.front().wholeTable);
    EXPECT_EQ(plan.front().keys, QStringList{QStringLiteral("VA_REF")});
}

// A mark never keeps a class from being deleted, nor outlives it (an event
// goes only after its classes).
TEST_F(ClassRanking, MarksGoWithTheirClass)
{
    PRJ_SetPlatzierung(nullptr, false);
    for (const qint64 wt : {m_fast, m_slow})
        db().execute(QStringLiteral("DELETE FROM Wertung WHERE WT_REF = ?1"), QVariantList{wt});
    ASSERT_EQ(owedMarks(db()).size(), 1);
    db().execute(QStringLiteral("DELETE FROM Disziplin WHERE KL_REF = ?1"), QVariantList{m_mine});
    EXPECT_EQ(errorOf([&] {
                  db().execute(QStringLiteral("DELETE FROM Altersklasse WHERE KL_REF = ?1"), QVariantList{m_mine});
              }),
              0);
    EXPECT_TRUE(owedMarks(db()).isEmpty());
}

TEST_F(ClassRanking, NoClassRanksNothingAndAnEntryKeyGivesItsClass)
{
    PRJ_SetPlatzierung(nullptr, false);
    db().execute(QStringLiteral("UPDATE Wertung SET WT_Platz = 99"));
    PRJ_SetPlatzierung(ClassKeys{}, nullptr, false);
    PRJ_SetPlatzierung(ClassKeys{0}, nullptr, false);
    EXPECT_EQ(placesOf({m_fast, m_slow, m_otherEntry}), (std::vector<int>{99, 99, 99}));
    EXPECT_EQ(entryClassKey(qint32(m_otherEntry)), m_other);
    EXPECT_EQ(entryClassKey(4711), 0);
}

TEST_F(ClassRanking, AVerboseClassRankingLogsItsClassLikeTheWholeEvent)
{
    PRJ_SetPlatzierung(nullptr, false);
    RecordingLog whole, one;
    PRJ_SetPlatzierung(&whole, true);
    PRJ_SetPlatzierung(ClassKeys{qint32(m_mine)}, &one, true);
    EXPECT_EQ(one.lines, whole.lines.mid(0, 4)) << "the two entries of class mine, as the event's pass logs them";
}

// Generated events: changes of times and classes, each followed by the ranking
// of the classes it touched, must leave every place as a ranking of the whole
// event gives it, whatever the basis and resolution.
TEST_F(PlaceAssignment, RankingTheTouchedClassesKeepsEveryPlaceAsTheWholeEventRanksIt)
{
    // Many small transactions: the test needs no file that survives a power cut.
    db().execute(QStringLiteral("PRAGMA synchronous = OFF"));
    std::mt19937 random(20240512);
    auto pick = [&random](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
    const qint64 secondRace = addRace(m_event);
    std::vector<std::pair<qint64, qint64>> classes; // class, race
    for (const qint64 race : {m_race, m_race, secondRace, secondRace})
        classes.emplace_back(addClass(race), race);
    const qint64 elsewhere = addClass(m_otherRace);
    // Few distinct times, so ties come up at every resolution; 0, 1000 and 1001
    // at the edge of the ranking.
    const std::vector<qint64> times = {0, 1000, 1001, 60000, 60040, 60400, 60500, 61000, 61499, 61500, 62000};
    std::vector<qint64> entries;
    for (int n = 0; n < 40; ++n) {
        const auto &[kl, race] = classes[size_t(pick(int(classes.size())))];
        entries.push_back(addEntry(kl, n + 1, double(times[size_t(pick(int(times.size())))]),
                                   times[size_t(pick(int(times.size())))], pick(5)));
    }
    addEntry(elsewhere, 1, 60000, 60000, 3);
    const char *resolutions[] = {"MillSek", "HundSek", "ZehnSek", "Sek"};
    auto places = [&] { return rows(db(), QStringLiteral("SELECT WT_REF, WT_Platz FROM Wertung ORDER BY WT_REF")); };

    for (int step = 0; step < 120; ++step) {
        if (step % 30 == 0) {
            setSetting(QStringLiteral("Auflösung"), QString::fromLatin1(resolutions[pick(4)]));
            setSetting(QStringLiteral("Wertungsmodus"), pick(2) == 0 ? QStringLiteral("1") : QStringLiteral("2"));
        }
        const qint64 wt = entries[size_t(pick(int(entries.size())))];
        const qint32 before = entryClassKey(qint32(wt));
        switch (pick(3)) {
        case 0:
            db().execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = ?1 WHERE WT_REF = ?2"),
                         {double(times[size_t(pick(int(times.size())))]), wt});
            break;
        case 1:
            db().execute(QStringLiteral("UPDATE Wertung SET WT_MillSekNetto = ?1 WHERE WT_REF = ?2"),
                         {times[size_t(pick(int(times.size())))], wt});
            break;
        default: {
            const auto &[kl, race] = classes[size_t(pick(int(classes.size())))];
            db().execute(QStringLiteral("UPDATE Wertung SET KL_REF = ?1, DI_REF = ?2, LA_REF = ?3 WHERE WT_REF = ?4"),
                         {kl, m_discipline[kl], race, wt});
            break;
        }
        }
        PRJ_SetPlatzierung(ClassKeys{before, entryClassKey(qint32(wt))}, nullptr, false);
        const QStringList ranked = places();
        PRJ_SetPlatzierung(nullptr, false);
        ASSERT_EQ(ranked, places()) << "step " << step;
    }
}

} // namespace
