/*
 * Runs the services that store, check, delete, number and rank entries, set chip numbers, list
 * split times and clear a race, each test on a fresh copy of the shared race day. A test calls a
 * service and then reads the tables back as "|" texts, since a true result alone doesn't show what
 * was stored. Dialogs are scripted before the call that raises them. Settings choose the current
 * event, the time resolution and the number of split times, so a test changes them between calls
 * to see the services follow.
 */
#include "db/entryservices.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/tablereads.h"

#include <gtest/gtest.h>

// Entry services on the shared race day (rows in RaceDayFixture.h; current
// event 1 with races 1 "10 km" 100..199 and 2 "5 km" 200..299).

namespace {

// The key is read as UTF-8 because some keys, such as "Auflösung", hold characters beyond ASCII.
void setSetting(const char *section, const char *key, const QString &value)
{
    settings::SaveSetting(appTitle(), QString::fromLatin1(section), QString::fromUtf8(key), value);
}

// The race day is built anew for each test, so tests may delete rows, rewrite entries or remove
// queries without restoring them.
class EntryServices : public ::testing::Test {
protected:
    RaceDayFixture day;
    ScriptedUiGuard ui;

    QString entry(qint32 wtRef)
    {
        return row(day.db(),
                   QStringLiteral("SELECT LA_REF, TN_REF, KL_REF, DI_REF, WT_Platz, WT_StartNr, WT_Bezahlt,"
                                  " WT_Portobezahlt, WT_Titelverteidiger, WT_AttribExt, WT_SonderKz, WT_Zeit,"
                                  " WT_Sekunden, WT_MillSek, WT_ZeitNetto, WT_SekundenNetto, WT_MillSekNetto"
                                  " FROM Wertung WHERE WT_REF = ?"),
                   {wtRef});
    }
    // The three gross columns come first and the three net columns after them, so each half can be
    // compared on its own.
    QString times(qint32 wtRef)
    {
        return row(day.db(),
                   QStringLiteral("SELECT WT_Zeit, WT_Sekunden, WT_MillSek, WT_ZeitNetto, WT_SekundenNetto,"
                                  " WT_MillSekNetto FROM Wertung WHERE WT_REF = ?"),
                   {wtRef});
    }
    int splitCount(qint32 wtRef)
    {
        return value(day.db(), QStringLiteral("SELECT COUNT(*) FROM Zwischenzeit WHERE WT_REF = ?"), {wtRef}).toInt();
    }
    // The rows are inserted in the order given, and the lists are expected to return them in that
    // order.
    void addSplits(qint32 wtRef, std::initializer_list<int> ms)
    {
        for (int m : ms)
            day->execute(QStringLiteral("INSERT INTO Zwischenzeit (WT_REF, ZZ_MillSek) VALUES (?, ?)"),
                         QVariantList{wtRef, m});
    }
};

// ---- storing an entry

TEST_F(EntryServices, TimeTextsDecideWhetherThereIsATimeAndMillisecondsWhichOne)
{
    // The text and the milliseconds are independent inputs: a text that is no valid time makes the
    // stored values zero whatever the milliseconds are, and a valid one lets the milliseconds
    // supply the value.
    struct Case {
        const char *text;
        qint32 ms;
        const char *completed;
        const char *stored; // WT_Zeit|WT_Sekunden|WT_MillSek
    };
    // Seconds are the milliseconds rounded with halves to even: 2500500 gives 2500, but 2401500
    // gives 2402, and the stored time text follows the seconds. Texts are completed even if they
    // are no time: "99:99" becomes "00:99:99" and is then stored as zeros. Hours have no upper
    // limit, but "24:60:00" fails because of its 60 minutes.
    const Case cases[] = {
        {"00:41:40", 2500400, "00:41:40", "00:41:40|2500|2500400"},
        {"41:40", 2500400, "00:41:40", "00:41:40|2500|2500400"},
        {" 41:40 ", 2500400, "00:41:40", "00:41:40|2500|2500400"},
        {"1:40", 100500, "00:01:40", "00:01:40|100|100500"},
        {"1:02:03", 3723000, "1:02:03", "01:02:03|3723|3723000"},
        {"00:41:40,5", 2500500, "00:41:40,5", "00:41:40|2500|2500500"},
        {"00:40:00", 2401500, "00:40:00", "00:40:02|2402|2401500"}, // the milliseconds win
        {"", 2400000, "", "00:00:00|0|0"},
        {"   ", 2400000, "   ", "00:00:00|0|0"},
        {"abc", 5000, "abc", "00:00:00|0|0"},
        {"99:99", 5000, "00:99:99", "00:00:00|0|0"},
        // Long races: elapsed times past 24 hours are times all the same.
        {"25:10:00", 90600000, "25:10:00", "25:10:00|90600|90600000"},
        {"100:00:01,5", 360001500, "100:00:01,5", "100:00:02|360002|360001500"},
        {"24:60:00", 90000000, "24:60:00", "00:00:00|0|0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Both texts are passed by reference and completed in place, so each case needs fresh
        // variables.
        QString gross = QString::fromLatin1(c.text);
        QString net = QString::fromLatin1(c.text);
        qint32 key = 0;
        ASSERT_TRUE(
            DB_CheckWertung(1, 1, 1, 1, 1, gross, 101, -1, c.ms, QString(), QStringLiteral("FW"), net, c.ms, key));
        // Participant 1 already has entry 1 in race 1, so each case rewrites that one row and no
        // case adds another.
        EXPECT_EQ(key, 1);
        EXPECT_EQ(gross, QString::fromLatin1(c.completed));
        EXPECT_EQ(net, QString::fromLatin1(c.completed));
        const QString stored = QString::fromLatin1(c.stored);
        EXPECT_EQ(times(1), stored + QLatin1Char('|') + stored);
    }
}

TEST_F(EntryServices, GrossAndNetTimesAreJudgedEachOnItsOwn)
{
    QString gross = QStringLiteral("40:00");
    QString net = QStringLiteral(" ");
    qint32 key = 0;
    ASSERT_TRUE(DB_CheckWertung(2, 5, 3, 4, 0, gross, 204, 0, 2400000, QString(), QString(), net, 2390000, key));
    // The net text is blank, so the net columns are zero although 2390000 ms were passed. The
    // second call swaps the roles and must also clear the gross time that was stored by the first.
    EXPECT_EQ(times(key), QStringLiteral("00:40:00|2400|2400000|00:00:00|0|0"));
    gross = QString();
    net = QStringLiteral("39:50");
    ASSERT_TRUE(DB_CheckWertung(2, 5, 3, 4, 0, gross, 204, 0, 2400000, QString(), QString(), net, 2390000, key));
    EXPECT_EQ(times(key), QStringLiteral("00:00:00|0|0|00:39:50|2390|2390000"));
}

TEST_F(EntryServices, ExistingEntryIsRewrittenAndANewOneInsertedWithItsKey)
{
    // These variables serve both calls below. After the first one they hold the completed texts,
    // "00:45:00" and "00:44:00".
    QString gross = QStringLiteral("45:00");
    QString net = QStringLiteral("44:00");
    qint32 key = -1;
    // Participant 2 in race 1 is entry 4, a title defender.
    ASSERT_TRUE(DB_CheckWertung(1, 2, 2, 3, 3, gross, 110, 1, 2700000, QStringLiteral("1,Team,400,"),
                                QStringLiteral("LM"), net, 2640000, key));
    // The entry is found by race and participant; class, discipline and all other values are
    // replaced. Paid is passed as 1 but stored as -1, and the mark of the title defender is
    // cleared to 0.
    EXPECT_EQ(key, 4);
    EXPECT_EQ(entry(4),
              QStringLiteral("1|2|2|3|3|110|-1|0|0|1,Team,400,|LM|00:45:00|2700|2700000|00:44:00|2640|2640000"));

    // Participant 2 has no entry in race 2 yet.
    key = -1;
    ASSERT_TRUE(DB_CheckWertung(2, 2, 3, 4, 0, gross, 205, 0, 2700000, QString(), QString(), net, 2640000, key));
    // Key 10 is the next free one after the nine entries of the race day. The empty attribute and
    // the empty special code are stored as a blank each.
    EXPECT_EQ(key, 10);
    EXPECT_EQ(entry(10), QStringLiteral("2|2|3|4|0|205|0|0|0| | |00:45:00|2700|2700000|00:44:00|2640|2640000"));
    EXPECT_EQ(value(day.db(), QStringLiteral("SELECT COUNT(*) FROM Wertung")).toInt(), 10);
}

TEST_F(EntryServices, EntryWritesThatStoreNothingOrFail)
{
    QString gross, net;
    qint32 key = -1;
    // Race 99 does not exist, and the failure reaches the caller as an exception. The key keeps
    // its marker -1, as it also does after the dropped insert below.
    EXPECT_THROW(DB_CheckWertung(99, 2, 3, 4, 0, gross, 205, 0, 0, QString(), QString(), net, 0, key), AppError);
    EXPECT_EQ(key, -1);

    ignoreWrites(day.db(), "Wertung", "INSERT");
    ignoreWrites(day.db(), "Wertung", "UPDATE");
    ui->answerMessage(ui::Ok, QStringLiteral("-E- Kann Wertung nicht einfügen!"));
    // Participant 2 has no entry in race 2, so this call tries an insert. The later call for
    // participant 1 in race 1 finds an entry and tries an update, which has its own message.
    EXPECT_FALSE(DB_CheckWertung(2, 2, 3, 4, 0, gross, 205, 0, 0, QString(), QString(), net, 0, key));
    EXPECT_EQ(key, -1);
    ui->answerMessage(ui::Ok, QStringLiteral("-E- Kann Wertung nicht ändern!"));
    EXPECT_FALSE(DB_CheckWertung(1, 1, 1, 1, 0, gross, 101, 0, 0, QString(), QString(), net, 0, key));
    // The message box has an OK button and no critical icon.
    EXPECT_EQ(ui->shown().back().style, ui::OkOnly);
}

// ---- deleting

// An entry's class must be its race's. Keys that name no row, and 0, are left
// to the checks of the keys (the database refuses a class that does not
// exist); a race's own class passes whatever its name; a class that lost its
// race still names the race of the entry.
TEST_F(EntryServices, AClassOfAnotherRaceIsRefusedNamingTheClassAndBothRaces)
{
    day->execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    day->execute(QStringLiteral("INSERT INTO Altersklasse (KL_REF, KL_SortIndex, LA_REF, KL_Kz, KL_Beschreibung,"
                                " KL_Geschlecht, KL_JGvon, KL_JGbis, KL_Startgeld) VALUES"
                                " (5, 1, 2, 'W', 'Frauen 30', 'w', 1985, 1994, 8), (6, 1, 88, 'X', 'Waise', 'm', 1900,"
                                " 2020, 0)"));
    day->execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    // The discipline is 0 in all these cases, which leaves the class as the only thing to judge.
    // Class 5 is named "Frauen 30" like class 2 of race 1, yet belongs to race 2, so comparing
    // names would let it pass. Races 1 and 3 are both called "10 km", so the refusal adds their
    // events in brackets. A race that can't be found is named "?".
    const struct {
        qint32 race, ageClass;
        const char *refusal; // nullptr: passes
    } cases[] = {
        {1, 1, nullptr},
        {1, 2, nullptr},
        {2, 3, nullptr},
        {0, 3, nullptr},
        {1, 0, nullptr},
        {1, 77, nullptr},
        {77, 1, nullptr},
        // The same name in two races is still another race's class.
        {1, 5,
         "Die Altersklasse \"Frauen 30\" gehört zum Lauf \"5 km\", die Wertung aber zum Lauf \"10 km\"!\r"
         "Bitte eine Altersklasse des Laufs \"10 km\" wählen."},
        {2, 2,
         "Die Altersklasse \"Frauen 30\" gehört zum Lauf \"10 km\", die Wertung aber zum Lauf \"5 km\"!\r"
         "Bitte eine Altersklasse des Laufs \"5 km\" wählen."},
        {3, 1,
         "Die Altersklasse \"Männer 30\" gehört zum Lauf \"10 km (Stadtlauf)\", die Wertung aber zum Lauf "
         "\"10 km (Herbstlauf)\"!\rBitte eine Altersklasse des Laufs \"10 km (Herbstlauf)\" wählen."},
        {1, 6,
         "Die Altersklasse \"Waise\" gehört zum Lauf \"?\", die Wertung aber zum Lauf \"10 km\"!\r"
         "Bitte eine Altersklasse des Laufs \"10 km\" wählen."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("race %1, class %2").arg(c.race).arg(c.ageClass).toStdString());
        const QString want = c.refusal ? QString::fromUtf8(c.refusal) : QString();
        // entryClassProblem() returns the refusal as text, empty if all is well;
        // requireClassOfRace() is expected to throw that same text.
        EXPECT_EQ(entryClassProblem(c.race, c.ageClass, 0), want);
        try {
            requireClassOfRace(c.race, c.ageClass, 0);
            // Reached only if nothing was thrown, which is right only for a case without a
            // refusal. A needless exception fails below, where its text is compared with an empty
            // one.
            EXPECT_TRUE(want.isEmpty());
        } catch (const AppError &e) {
            EXPECT_EQ(e.number, err::ValidationRule);
            EXPECT_EQ(e.description, want);
        }
    }
}

// An entry's discipline must be its class's. A discipline of another class of
// the race names both classes, told apart by their codes where they share a
// name; one of another race's class names each class with its race, races of
// one name by their events. A class of another race is said first; no
// discipline (0), a discipline that names no row and no class leave it to the
// checks of the keys; the race does not matter to the discipline.
TEST_F(EntryServices, ADisciplineOfAnotherClassIsRefusedNamingTheDisciplineAndBothClasses)
{
    // Switched off so that discipline 7 can point to class 88, which does not exist.
    day->execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    // Class 5 shares race and name with class 1 and differs only in its code, "M30S" against
    // "M30", so the refusal has to show the codes.
    day->execute(QStringLiteral("INSERT INTO Altersklasse (KL_REF, KL_SortIndex, LA_REF, KL_Kz, KL_Beschreibung,"
                                " KL_Geschlecht, KL_JGvon, KL_JGbis, KL_Startgeld) VALUES"
                                " (5, 3, 1, 'M30S', 'Männer 30', 'm', 1985, 1994, 10)"));
    day->execute(QStringLiteral("INSERT INTO Disziplin (DI_REF, DI_Kz, KL_REF, DI_Besch) VALUES"
                                " (6, '10S', 5, '10 km Senioren'), (7, 'X', 88, 'Waise')"));
    day->execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    // Each refused case needs a different amount of detail. Discipline 2 with class 2 stays within
    // one race, so class names are enough; discipline 1 with class 3 crosses races, so both races
    // are added. Race 0 gives the same refusal as race 1. In the last case the class belongs to
    // another race as well, and only that is reported.
    const struct {
        qint32 race, ageClass, discipline;
        const char *refusal; // nullptr: passes
    } cases[] = {
        {1, 1, 1, nullptr},
        {1, 1, 2, nullptr},
        {1, 2, 3, nullptr},
        {2, 3, 4, nullptr},
        {1, 1, 0, nullptr},
        {1, 1, 77, nullptr},
        {1, 0, 4, nullptr},
        {1, 77, 4, nullptr},
        {1, 2, 2,
         "Die Disziplin \"10 km Walking\" gehört zur Altersklasse \"Männer 30\", die Wertung aber zur Altersklasse "
         "\"Frauen 30\"!\rBitte eine Disziplin der Altersklasse \"Frauen 30\" wählen."},
        {0, 2, 2,
         "Die Disziplin \"10 km Walking\" gehört zur Altersklasse \"Männer 30\", die Wertung aber zur Altersklasse "
         "\"Frauen 30\"!\rBitte eine Disziplin der Altersklasse \"Frauen 30\" wählen."},
        {1, 1, 6,
         "Die Disziplin \"10 km Senioren\" gehört zur Altersklasse \"Männer 30 (M30S)\", die Wertung aber zur "
         "Altersklasse \"Männer 30 (M30)\"!\rBitte eine Disziplin der Altersklasse \"Männer 30 (M30)\" wählen."},
        {2, 3, 1,
         "Die Disziplin \"10 km Lauf\" gehört zur Altersklasse \"Männer 30\" des Laufs \"10 km\", die Wertung aber "
         "zur Altersklasse \"Männer Hauptklasse\" des Laufs \"5 km\"!\rBitte eine Disziplin der Altersklasse "
         "\"Männer Hauptklasse\" des Laufs \"5 km\" wählen."},
        // "10 km Lauf" of the other event's "10 km": what the lists showed before, unseen.
        {1, 1, 5,
         "Die Disziplin \"10 km Lauf\" gehört zur Altersklasse \"Männer 30\" des Laufs \"10 km (Herbstlauf)\", die "
         "Wertung aber zur Altersklasse \"Männer 30\" des Laufs \"10 km (Stadtlauf)\"!\rBitte eine Disziplin der "
         "Altersklasse \"Männer 30\" des Laufs \"10 km (Stadtlauf)\" wählen."},
        {1, 1, 7,
         "Die Disziplin \"Waise\" gehört zur Altersklasse \"?\" des Laufs \"?\", die Wertung aber zur Altersklasse "
         "\"Männer 30\" des Laufs \"10 km\"!\rBitte eine Disziplin der Altersklasse \"Männer 30\" des Laufs "
         "\"10 km\" wählen."},
        {2, 1, 4,
         "Die Altersklasse \"Männer 30\" gehört zum Lauf \"10 km\", die Wertung aber zum Lauf \"5 km\"!\r"
         "Bitte eine Altersklasse des Laufs \"5 km\" wählen."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("race %1, class %2, discipline %3")
                         .arg(c.race)
                         .arg(c.ageClass)
                         .arg(c.discipline)
                         .toStdString());
        const QString want = c.refusal ? QString::fromUtf8(c.refusal) : QString();
        EXPECT_EQ(entryClassProblem(c.race, c.ageClass, c.discipline), want);
        try {
            // The discipline is passed on here, so one call guards both rules: class to race and
            // discipline to class.
            requireClassOfRace(c.race, c.ageClass, c.discipline);
            EXPECT_TRUE(want.isEmpty());
        } catch (const AppError &e) {
            EXPECT_EQ(e.number, err::ValidationRule);
            EXPECT_EQ(e.description, want);
        }
    }
}

// Two races of one name in two events of one name are told apart by their
// events' places, and of one place too by their dates, as the event lists show
// them; so the refusal never names one race twice.
TEST_F(EntryServices, RacesOfOneNameInEventsOfOneNameAreToldApartByPlaceAndDate)
{
    // Only event 2 is changed; race 1 keeps its event "Stadtlauf" in Buchholz on 12.05.2024. The
    // cases move event 2 closer to it step by step, and each step needs one more detail in the
    // brackets. "STADTLAUF " counts as the same name despite its case and trailing blank, and is
    // shown without the blank.
    const struct {
        const char *name, *place;
        QDate date;
        const char *stadtlauf, *other; // how the refusal names race 1 and race 3
    } cases[] = {
        {"Herbstlauf", "70173/Stuttgart", QDate(2024, 10, 3), "10 km (Stadtlauf)", "10 km (Herbstlauf)"},
        {"Stadtlauf", "70173/Stuttgart", QDate(2024, 10, 3), "10 km (Stadtlauf 21244/Buchholz)",
         "10 km (Stadtlauf 70173/Stuttgart)"},
        {"STADTLAUF ", "21244/Buchholz", QDate(2025, 5, 11), "10 km (Stadtlauf 21244/Buchholz (12.05.2024))",
         "10 km (STADTLAUF 21244/Buchholz (11.05.2025))"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The changes stay in place from case to case, which does no harm because each case sets
        // all three columns.
        day->execute(QStringLiteral("UPDATE Veranstaltung SET VA_Name = ?, VA_Ort = ?, VA_Datum = ? WHERE VA_REF = 2"),
                     {QString::fromUtf8(c.name), QString::fromUtf8(c.place), QDateTime(c.date, QTime())});
        const QString own = QString::fromUtf8(c.stadtlauf);
        const QString other = QString::fromUtf8(c.other);
        // Class 1 belongs to race 1 while the entry is in race 3, so the first name in the text is
        // race 1's and the advice names race 3.
        EXPECT_EQ(entryClassProblem(3, 1, 0),
                  QStringLiteral("Die Altersklasse \"Männer 30\" gehört zum Lauf \"%1\", die Wertung aber zum Lauf "
                                 "\"%2\"!\rBitte eine Altersklasse des Laufs \"%2\" wählen.")
                      .arg(own, other));
        // The roles are reversed: discipline 5 belongs to the other event's race and the entry is
        // in race 1, hence %2 before %1.
        EXPECT_EQ(entryClassProblem(1, 1, 5),
                  QStringLiteral("Die Disziplin \"10 km Lauf\" gehört zur Altersklasse \"Männer 30\" des Laufs "
                                 "\"%2\", die Wertung aber zur Altersklasse \"Männer 30\" des Laufs \"%1\"!\rBitte "
                                 "eine Disziplin der Altersklasse \"Männer 30\" des Laufs \"%1\" wählen.")
                      .arg(own, other));
    }
}

// Outside input names its keys: a triple that does not belong together is
// refused with the fact in the run's log and nothing is stored, whether the
// entry exists or not.
TEST_F(EntryServices, StoringAnEntryRefusesKeysThatDoNotBelongTogether)
{
    // All columns of all entries are compared, so even a partial change to an existing entry would
    // show.
    const QString all = QStringLiteral("SELECT * FROM Wertung ORDER BY WT_REF");
    const QStringList before = rows(day.db(), all);
    // Participant 1 has an entry in race 1 and participant 5 has none, so both the update and the
    // insert path are tried. The expected lines carry the fact after "-E- " but not the advice
    // that follows it in a dialog text.
    const struct {
        const char *name;
        qint32 race, participant, ageClass, discipline;
        const char *line;
    } cases[] = {
        {"an entry found, a discipline of another race's class", 1, 1, 1, 4,
         "-E- Die Disziplin \"5 km Lauf\" gehört zur Altersklasse \"Männer Hauptklasse\" des Laufs \"5 km\", die "
         "Wertung aber zur Altersklasse \"Männer 30\" des Laufs \"10 km\"!"},
        {"a new entry, a discipline of another class of the race", 1, 5, 2, 1,
         "-E- Die Disziplin \"10 km Lauf\" gehört zur Altersklasse \"Männer 30\", die Wertung aber zur Altersklasse "
         "\"Frauen 30\"!"},
        {"a new entry, a class of another race", 1, 5, 3, 4,
         "-E- Die Altersklasse \"Männer Hauptklasse\" gehört zum Lauf \"5 km\", die Wertung aber zum Lauf \"10 km\"!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // With a log as last argument the refusal becomes a line in it. No dialog is scripted
        // here, and the check after the loop confirms that none was shown.
        LineLog log;
        QString gross = QStringLiteral("00:40:00"), net;
        qint32 key = -1;
        EXPECT_FALSE(DB_CheckWertung(c.race, c.participant, c.ageClass, c.discipline, 1, gross, 150, 0, 2400000,
                                     QString(), QString(), net, 0, key, log));
        EXPECT_EQ(log.lines, QStringList{QString::fromUtf8(c.line)});
        EXPECT_EQ(key, -1);
        EXPECT_EQ(rows(day.db(), all), before);
    }
    EXPECT_TRUE(ui->shown().empty());
}

TEST_F(EntryServices, EntryIsDeletedWithItsSplitTimes)
{
    // The test stops here if the race day does not hold the three split times, since the later
    // zero would then prove nothing.
    ASSERT_EQ(splitCount(1), 3);
    EXPECT_FALSE(DB_DeleteWertung(2, 1)) << "only mode 1 deletes";
    EXPECT_EQ(splitCount(1), 3);

    // One call removes the entry and its split times together. Repeating it returns false, because
    // there is no longer an entry to delete.
    EXPECT_TRUE(DB_DeleteWertung(1, 1));
    EXPECT_EQ(entry(1), QStringLiteral("<none>"));
    EXPECT_EQ(splitCount(1), 0);
    EXPECT_EQ(splitCount(2), 1) << "split times of other entries stay";
    EXPECT_FALSE(DB_DeleteWertung(1, 1));

    // No entry: nothing is deleted, not even split times that name it.
    EXPECT_FALSE(DB_DeleteWertung(1, 99));
    // The race day holds one split time for entry 99, which does not exist. It has to stay, so the
    // split times must not be deleted unless the entry was.
    EXPECT_EQ(splitCount(99), 1);
    // Depth 0 shows that the refused deletions, too, leave no transaction open.
    EXPECT_EQ(day->transactionDepth(), 0);
}

TEST_F(EntryServices, SplitTimesAloneAreDeletedByEntry)
{
    // As with entries, a mode other than 1 deletes nothing.
    EXPECT_FALSE(DB_DeleteZwischenzeiten(0, 2));
    EXPECT_TRUE(DB_DeleteZwischenzeiten(1, 2));
    EXPECT_EQ(splitCount(2), 0);
    // False means that nothing was left to delete, which is not an error. The entry itself and the
    // split times of entry 1 are untouched.
    EXPECT_FALSE(DB_DeleteZwischenzeiten(1, 2));
    EXPECT_EQ(splitCount(1), 3);
    EXPECT_NE(entry(2), QStringLiteral("<none>"));
}

// ---- start numbers

TEST_F(EntryServices, StartNumberIsFreeOnlyWhenNoOtherParticipantUsesIt)
{
    // A second entry with number 101 in race 1, of participant 6.
    day.addEntry({.wt = 20, .la = 1, .kl = 1, .di = 2, .tn = 6, .startNr = 101, .platz = 0, .grossMs = 0, .netMs = 0});
    struct Case {
        const char *label;
        qint32 race, number, participant;
        bool free;
    };
    // Race 0 stands for all races of the current event. Number 101 in race 1 now belongs to
    // participants 1 and 6, so it is free for neither: finding one's own row is not enough,
    // whichever row comes first. Number 101 is refused to participant 7, who has it only in the
    // other event.
    const Case cases[] = {
        {"unused number", 1, 150, 3, true},
        {"own number, unique", 1, 102, 3, true},
        {"used by another", 1, 102, 1, false},
        {"shared, first row is own", 1, 101, 1, false},
        {"shared, second row is own", 1, 101, 6, false},
        {"used in another race only", 2, 101, 3, true},
        {"any race of the current event", 0, 201, 3, false},
        {"any race, own", 0, 201, 5, true},
        {"any race, used by others in the current event", 0, 101, 7, false},
        {"any race, unused", 0, 199, 7, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(DB_WT_CheckStartNr(c.race, c.number, c.participant), c.free);
    }
    // After the switch to event 2 the answers turn round: the number is free for participant 7,
    // its only holder there, and taken for participant 1.
    setSetting("LastUser", "Default VA", QStringLiteral("2"));
    EXPECT_TRUE(DB_WT_CheckStartNr(0, 101, 7)) << "event 2 has number 101 only for participant 7";
    EXPECT_FALSE(DB_WT_CheckStartNr(0, 101, 1));
}

// The next automatic number: one above the highest number inside the range,
// never 0, none once the range is used up. Race 1 holds 101 to 105, race 2
// 201 to 203; race 4 has entries without numbers, race 5 none.
TEST_F(EntryServices, NextStartNumberStaysInsideTheRangeAndIsNeverZero)
{
    // Race 4 gets the range 1 to 50 and race 5 the range 500 to 599. The function takes the range
    // as arguments, so the cases below can also pass other limits.
    day->execute(QStringLiteral("INSERT INTO Lauf (LA_REF, LA_Name, VA_REF, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis)"
                                " VALUES (4, 'Bambini', 1, -1, 1, 50), (5, 'Staffel', 1, -1, 500, 599)"));
    day.addEntry({.wt = 21, .la = 4, .kl = 3, .di = 4, .tn = 7, .startNr = 0, .platz = 0, .grossMs = 0, .netMs = 0});
    struct Case {
        const char *label;
        qint32 from, to, race;
        // An empty value means that there is no number to give out, either because the range is
        // used up or because the look-up failed.
        std::optional<qint32> expected;
        const char *setup = nullptr; // SQL run first, taken back after the case
    };
    // The bottom of the range acts as if it were in use: an empty race with 500 to 599 starts at
    // 501, and with 500 to 500 there is nothing left. Race 1's highest number is 105, so a top of
    // 106 still gives 106, but a top of 105 gives none. A 900 set by hand lies outside the range
    // and does not push the result up.
    const Case cases[] = {
        {"highest in use", 100, 199, 1, 106},
        {"highest just below the top", 100, 106, 1, 106},
        {"highest at the top: the range is used up", 100, 105, 1, std::nullopt},
        {"a number above the range set by hand", 100, 199, 1, 106,
         "UPDATE Wertung SET WT_StartNr = 900 WHERE WT_REF = 3"},
        {"every number below the range", 106, 199, 1, 107},
        {"the highest at the bottom", 105, 199, 1, 106},
        {"other race", 200, 299, 2, 204},
        {"empty race", 500, 599, 5, 501},
        {"empty race from 0", 0, 599, 5, 1},
        {"empty race with an empty range", 500, 500, 5, std::nullopt},
        {"only numbers 0", 1, 50, 4, 2},
        {"only numbers 0, range from 0", 0, 50, 4, 1},
        {"only numbers 0, range from 2", 2, 50, 4, 3},
        {"race of another event", 100, 199, 3, 101},
        {"the look-up fails", 100, 199, 1, std::nullopt, "ALTER TABLE Wertung RENAME TO Wertung_alt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Leaving the loop body undoes the transaction without a commit, so the changed number and
        // even the renamed table are back for the next case.
        dao::Transaction scope(day.db());
        if (c.setup)
            day->execute(QString::fromLatin1(c.setup));
        EXPECT_EQ(DB_GetNextStartNr(c.from, c.to, c.race), c.expected);
    }
}

// ---- finish position

TEST_F(EntryServices, FinishPositionCountsTimesAtTheRankingResolution)
{
    // 400 ms: nothing at whole seconds, something at milliseconds.
    day.addEntry(
        {.wt = 22, .la = 1, .kl = 1, .di = 1, .tn = 5, .startNr = 106, .platz = 0, .grossMs = 400, .netMs = 0});
    struct Case {
        qint32 participant;
        qint32 seconds, millis;
    };
    // At whole seconds the 400 ms of participant 5 round to 0 and count as no time, so participant
    // 6 is first. At milliseconds they count: participant 5 takes place 1 and the others move down
    // by one. Participants 4 and 7 get 0 at both resolutions.
    const Case cases[] = {{5, 0, 1}, {6, 1, 2}, {1, 2, 3}, {3, 3, 4}, {2, 4, 5}, {4, 0, 0}, {7, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.participant);
        // An empty setting means whole seconds.
        setSetting("LastUser", "Auflösung", QString());
        EXPECT_EQ(DB_WT_GetEinlPlatz(1, c.participant), c.seconds);
        setSetting("LastUser", "Auflösung", QStringLiteral("MillSek"));
        EXPECT_EQ(DB_WT_GetEinlPlatz(1, c.participant), c.millis);
    }
    EXPECT_EQ(DB_WT_GetEinlPlatz(2, 1), 0) << "participant 1 has no gross time in race 2";
}

// ---- chip numbers

TEST_F(EntryServices, ChipNumbersAreSetReplacedOrRefused)
{
    // Returns a null value if the participant has no chip, which the checks below use to see that
    // no row was added.
    auto chipOf = [&](qint32 tn) {
        return value(day.db(), QStringLiteral("SELECT CH_ChipNummer FROM Chip WHERE TN_REF = ?"), {tn});
    };
    DB_SetChipnummer(2, QStringLiteral("B200"));
    EXPECT_EQ(chipOf(2).toString(), QStringLiteral("B200"));
    DB_SetChipnummer(1, QStringLiteral("A111"));
    EXPECT_EQ(chipOf(1).toString(), QStringLiteral("A111"));

    // The number belongs to participant 3: refused whether or not the participant has a chip.
    ui->answerMessage(ui::Ok, QStringLiteral("Chipnummer konnte nicht geändert werden!"));
    // The refused number changes nothing: participant 2 keeps "B200", and participant 4 still has
    // no chip after the same attempt.
    DB_SetChipnummer(2, QStringLiteral("A103"));
    EXPECT_EQ(ui->shown().back().style & ui::Critical, ui::Critical);
    EXPECT_EQ(chipOf(2).toString(), QStringLiteral("B200"));
    ui->answerMessage(ui::Ok, QStringLiteral("Chipnummer konnte nicht geändert werden!"));
    DB_SetChipnummer(4, QStringLiteral("A103"));
    EXPECT_TRUE(chipOf(4).isNull());

    // Other refusals pass silently.
    DB_SetChipnummer(4, QString());
    DB_SetChipnummer(4, QString(30, u'9'));
    EXPECT_TRUE(chipOf(4).isNull());
    EXPECT_EQ(chipOf(3).toString(), QStringLiteral("A103"));
}

// ---- split times

TEST_F(EntryServices, SplitTimeListsFollowTheSplitTimeCount)
{
    // Seven split times are more than any count used below, so the case with 5 shows that the list
    // is cut and does not grow with the rows.
    addSplits(6, {300000, 600000, 900000, 1200000, 1500000, 1800000, 2100000});
    struct Case {
        const char *anzZZ; // nullptr: not set
        qint32 entry;
        QStringList texts;
    };
    const QString none;
    // The list has one element more than the setting asks for, and the last one stays empty.
    // Unset, 0 and negative counts fall back to 3. Missing split times are filled with empty
    // texts, as for entry 5. The order is that of recording, so 00:13:30 stands before 00:13:20.
    const Case cases[] = {
        {nullptr, 1, {"00:13:10", "00:13:30", "00:13:20", none}},
        {"0", 1, {"00:13:10", "00:13:30", "00:13:20", none}},
        {"-2", 1, {"00:13:10", "00:13:30", "00:13:20", none}},
        {"2", 1, {"00:13:10", "00:13:30", none}},
        {"5", 6, {"00:05:00", "00:10:00", "00:15:00", "00:20:00", "00:25:00", none}},
        {"3", 5, {none, none, none, none}},
        {"1", 2, {"00:20:50", none}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.anzZZ ? c.anzZZ : "unset");
        // No case takes the setting away again, so the unset case has to come first.
        if (c.anzZZ)
            setSetting("LastUser", "AnzZZ", QString::fromLatin1(c.anzZZ));
        // The old element shows that the list is replaced and not added to.
        QStringList texts{QStringLiteral("old")};
        DB_ZZ_GetByWTRef(c.entry, texts);
        EXPECT_EQ(texts, c.texts);
    }

    // The texts follow the resolution in the section "Listendruck", not the one in "LastUser" that
    // decides the ranking.
    setSetting("Listendruck", "Auflösung", QStringLiteral("HundSek"));
    setSetting("LastUser", "AnzZZ", QStringLiteral("1"));
    QStringList texts;
    DB_ZZ_GetByWTRef(2, texts);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("00:20:50,00"), none}));
}

TEST_F(EntryServices, SplitTimesAsWholeMilliseconds)
{
    addSplits(7, {1234567});
    QStringList values;
    ASSERT_TRUE(DB_ZZ_GetByWTRefText(1, values));
    // The values come as plain milliseconds in texts, with the same length and the same empty last
    // element as the formatted list.
    EXPECT_EQ(values,
              (QStringList{QStringLiteral("790000"), QStringLiteral("810000"), QStringLiteral("800000"), QString()}));
    ASSERT_TRUE(DB_ZZ_GetByWTRefText(7, values));
    // Seven digits make sure the number is written out in full: a double printed with six
    // significant digits would read "1.23457e+06".
    EXPECT_EQ(values.first(), QStringLiteral("1234567"));

    // The count does not fit into 32 bits. This and the missing query further down are answered
    // with false, not with an exception.
    setSetting("LastUser", "AnzZZ", QStringLiteral("99999999999"));
    EXPECT_FALSE(DB_ZZ_GetByWTRefText(1, values));
    setSetting("LastUser", "AnzZZ", QStringLiteral("1"));
    day->deleteQueryDef(QStringLiteral("pS_ZZ_By_WT_Ref"));
    EXPECT_FALSE(DB_ZZ_GetByWTRefText(1, values));
}

// ---- entries by start number and relay attribute

TEST_F(EntryServices, EntryByStartNumberOrRelayAttributeOnlyWhenUnique)
{
    // The attribute comes back padded to 255 characters, so expected values need the same length.
    auto padded = [](const char *text) { return QString::fromLatin1(text).leftJustified(255, u' '); };
    // The first argument is the event, not the race: number 201 belongs to race 2 but is found
    // under event 1.
    WertungSatz r = DB_WT_ByStartNr(1, 201);
    EXPECT_EQ(r.WT_AttribExt, padded("1,Nordlichter,300,"));
    EXPECT_EQ(r.WT_StartNr, 0) << "only the attribute is filled by start number";
    // A caller can tell two cases apart: an entry without an attribute gives 255 blanks, and a
    // number nobody has gives an empty text.
    EXPECT_EQ(DB_WT_ByStartNr(1, 101).WT_AttribExt, padded("")) << "found, without attribute";
    EXPECT_EQ(DB_WT_ByStartNr(2, 101).WT_AttribExt, padded("0,keine Staffel,0,"));
    EXPECT_EQ(DB_WT_ByStartNr(1, 999).WT_AttribExt, QString());

    // The star stands for any text, so "2,*" finds the entry whose attribute starts with relay leg
    // 2. This look-up fills in the start number as well.
    r = DB_WT_ByAttribExt(1, QStringLiteral("2,*"));
    EXPECT_EQ(r.WT_AttribExt, padded("2,Nordlichter,300,"));
    EXPECT_EQ(r.WT_StartNr, 203);
    EXPECT_EQ(DB_WT_ByAttribExt(2, QStringLiteral("0,*")).WT_StartNr, 101);

    // Two matches give the empty record.
    const WertungSatz both = DB_WT_ByAttribExt(1, QStringLiteral("*Nordlichter*"));
    EXPECT_EQ(both.WT_AttribExt, QString());
    EXPECT_EQ(both.WT_StartNr, 0);
    // A second entry with number 201 in the same event makes the look-up by start number ambiguous
    // too, and the attribute found at the start of the test is no longer returned.
    day.addEntry({.wt = 23, .la = 2, .kl = 3, .di = 4, .tn = 6, .startNr = 201, .platz = 0, .grossMs = 0, .netMs = 0});
    EXPECT_EQ(DB_WT_ByStartNr(1, 201).WT_AttribExt, QString());
}

// ---- clearing a race

TEST_F(EntryServices, ResetClearsTimesAndPlacesOfTheRaceOnly)
{
    // Entry 6 belongs to race 2 and is copied in full before the reset, so a reset that reached
    // beyond race 1 would be noticed.
    const QString other = entry(6);
    DB_ResetLaufZeiten(1);
    for (qint32 wt : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(wt);
        EXPECT_EQ(times(wt), QStringLiteral("00:00:00|0|0|00:00:00|0|0"));
        EXPECT_EQ(value(day.db(), QStringLiteral("SELECT WT_Platz FROM Wertung WHERE WT_REF = ?"), {wt}).toInt(), 0);
    }
    // Start number, payment and special code must outlive the reset.
    EXPECT_EQ(
        row(day.db(), QStringLiteral("SELECT WT_StartNr, WT_Bezahlt, WT_SonderKz FROM Wertung WHERE WT_REF = 1"), {}),
        QStringLiteral("101|-1|FW"));
    // The split times stay although the times of their entry are cleared.
    EXPECT_EQ(splitCount(1), 3);
    EXPECT_EQ(entry(6), other);
}

} // namespace
