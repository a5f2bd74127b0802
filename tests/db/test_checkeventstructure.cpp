/*
 * Calls the find-or-create functions for events, races, age classes, disciplines and team
 * definitions on a seeded race day and reads the written rows back with SQL. Such a call answers
 * true or false and hands the key back through a reference, so the failure tests preset that
 * variable to a value no row has and then check whether it was touched. Failures are brought about
 * by values the database refuses or by ignoreWrites, after which a write changes no row. The reply
 * to an expected dialog has to be queued on ui before the call that raises it. Within a test,
 * later steps build on the rows earlier ones left.
 */
#include "db/checkeventstructure.h"
#include "db/getters.h"
#include "platform/base/apptitle.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/tablereads.h"

#include <gtest/gtest.h>

// Find-or-create of events, races, age classes, disciplines and team
// definitions on the shared race day (rows in RaceDayFixture.h).

namespace {

// gtest builds a new object of this class for each test, so the members are set up again each
// time. Day is declared first and is therefore constructed before ui and destroyed after it.
class EventStructureChecks : public ::testing::Test {
protected:
    RaceDayFixture day;
    ScriptedUiGuard ui;

    // The positions are fixed by the SELECT: 0 name, 1 place, 2 date, 3 club, 4 layout. A missing
    // event gives an empty list, so callers that index the result directly need a key that exists.
    QVariantList eventRow(qint32 vaRef)
    {
        dao::Recordset rs = day->openRecordset(
            QStringLiteral("SELECT VA_Name, VA_Ort, VA_Datum, VE_REF, UK_REF FROM Veranstaltung WHERE VA_REF = ?"),
            {vaRef});
        if (rs.eof())
            return {};
        return {rs.field(0), rs.field(1), rs.field(2), rs.field(3), rs.field(4)};
    }
    // Name, place, date and club of the event, as one text.
    QString eventText(qint32 vaRef)
    {
        const QVariantList row = eventRow(vaRef);
        // A missing event must not look like one with empty fields, hence a text no event
        // produces.
        if (row.isEmpty())
            return QStringLiteral("<none>");
        // The time of day is left out, and a Null date becomes an empty part, as in
        // "Sommerlauf|20095/Hamburg||1". Tests that care about the time read eventRow instead.
        return QStringList{row[0].toString(), row[1].toString(), row[2].toDateTime().toString(u"dd.MM.yyyy"),
                           row[3].toString()}
            .join(QLatin1Char('|'));
    }
};

// ---- events

// GIVEN the race day's "Stadtlauf" in 21244/Buchholz WHEN events are brought
// in one after the other THEN an event is found by its name, its place (each
// part trimmed, letter case aside) and its day, and is updated there; the name
// at another place or on another day is a new event, said in one line naming
// those kept, which stay as they were. Each call hands back what it did.
TEST_F(EventStructureChecks, EventIsFoundByItsNameItsPlaceAndItsDay)
{
    // The steps depend on their order. Step 1 creates event 3 next to the seeded 1 and 2. Step 2
    // finds it despite other letter case and blanks and stores the new spelling, while its message
    // still quotes the old one; that is why step 3 names the kept event with "buchholz". Step 4
    // has no date and becomes event 5, listing the kept events with the later day first. Step 5
    // finds it again, since a blank date matches a Null one.
    const struct {
        const char *name, *date, *postcode, *place;
        qint32 club;
        qint32 key;        // expected
        QString stored;    // name|place|date|club afterwards
        QString done;      // what the call hands back
        bool said = false; // also reported to the caller's log
    } steps[] = {
        {"  Sommerlauf ", "01.06.2024", "21244", "Buchholz", 3, 3, "Sommerlauf|21244/Buchholz|01.06.2024|3",
         QStringLiteral("Die Veranstaltung \"Sommerlauf\" in 21244/Buchholz am 01.06.2024 wurde neu angelegt.")},
        {"SOMMERLAUF", "01.06.2024 09:30", " 21244 ", " buchholz ", 2, 3, "SOMMERLAUF|21244/buchholz|01.06.2024|2",
         QStringLiteral("Die Veranstaltung \"Sommerlauf\" in 21244/Buchholz am 01.06.2024 wurde aktualisiert.")},
        {"Sommerlauf", "02.06.2024", "21244", "Buchholz", 1, 4, "Sommerlauf|21244/Buchholz|02.06.2024|1",
         QStringLiteral("Die Veranstaltung \"Sommerlauf\" in 21244/Buchholz am 02.06.2024 wurde neu angelegt; die "
                        "Veranstaltung gleichen Namens in 21244/buchholz am 01.06.2024 bleibt unverändert."),
         true},
        {"Sommerlauf", "", "20095", "Hamburg", 1, 5, "Sommerlauf|20095/Hamburg||1",
         QStringLiteral("Die Veranstaltung \"Sommerlauf\" in 20095/Hamburg ohne Datum wurde neu angelegt; die "
                        "Veranstaltungen gleichen Namens in 21244/Buchholz am 02.06.2024, 21244/buchholz am "
                        "01.06.2024 bleiben unverändert."),
         true},
        {"Sommerlauf", " ", "20095", "Hamburg ", 3, 5, "Sommerlauf|20095/Hamburg||3",
         QStringLiteral("Die Veranstaltung \"Sommerlauf\" in 20095/Hamburg ohne Datum wurde aktualisiert.")},
        {"Stadtlauf", "12.05.2024", "21244", "Buchholz", 3, 1, "Stadtlauf|21244/Buchholz|12.05.2024|3",
         QStringLiteral("Die Veranstaltung \"Stadtlauf\" in 21244/Buchholz am 12.05.2024 wurde aktualisiert.")},
    };
    // Expected text of each event in the file, by key. Comparing the whole map after each step
    // shows that the events a step did not name stayed as they were.
    QMap<qint32, QString> stored = {{1, eventText(1)}, {2, eventText(2)}};
    for (const auto &step : steps) {
        SCOPED_TRACE(std::string(step.name) + " " + step.postcode + "/" + step.place + " " + step.date);
        LineLog log;
        // No event has the key -7, so the comparison below also proves that the call set it.
        qint32 key = -7;
        QString done;
        ASSERT_TRUE(CheckVeranstaltung(QString::fromUtf8(step.name), QString::fromUtf8(step.date),
                                       QString::fromUtf8(step.postcode), QString::fromUtf8(step.place), step.club, key,
                                       log, 0, &done));
        EXPECT_EQ(key, step.key);
        EXPECT_EQ(done, step.done);
        // A line is logged only when a new event is created beside others of the same name. Step 5
        // updates event 5 and logs nothing, although events 3 and 4 share its name.
        EXPECT_EQ(log.lines, step.said ? QStringList{QStringLiteral("-I- ") + step.done} : QStringList());
        stored[key] = step.stored;
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            EXPECT_EQ(eventText(it.key()), it.value()) << "event " << it.key();
        // An update that inserted a row by mistake would show here: after step 2 the map still has
        // three entries, because key 3 was overwritten, not added.
        EXPECT_EQ(count(day.db(), "Veranstaltung"), stored.size());
        EXPECT_EQ(eventRow(key)[4].toInt(), 1) << "the event's layout is the default one";
    }
}

// GIVEN "Stadtlauf" of 21244/Buchholz on 12.05.2024 WHEN the user named it to
// take the values of another day or place, or named an event no longer in
// the file THEN the named one is updated and said moved, or nothing is written.
TEST_F(EventStructureChecks, AChosenEventTakesTheValuesOfAnotherPlaceOrDay)
{
    // These cases also run on one another's results. The first moves event 1 from 12.05.2024 to
    // 15.05.2027, the second starts from that date and changes only the place, and the third names
    // key 99, which does not exist, and must leave event 1 as the second case stored it.
    const struct {
        const char *name, *date, *postcode, *place;
        qint32 chosen;
        bool stored;
        QString line;   // reported
        QString event1; // name|place|date|club of event 1 afterwards
    } cases[] = {
        {"Stadtlauf", "15.05.2027", "21244", "Buchholz", 1, true,
         QStringLiteral("-I- Die Veranstaltung \"Stadtlauf\" in 21244/Buchholz am 12.05.2024 wurde aktualisiert, "
                        "jetzt in 21244/Buchholz am 15.05.2027."),
         "Stadtlauf|21244/Buchholz|15.05.2027|3"},
        {"Stadtlauf", "15.05.2027", "21244", " Buchholtz", 1, true,
         QStringLiteral("-I- Die Veranstaltung \"Stadtlauf\" in 21244/Buchholz am 15.05.2027 wurde aktualisiert, "
                        "jetzt in 21244/Buchholtz am 15.05.2027."),
         "Stadtlauf|21244/Buchholtz|15.05.2027|3"},
        {"Stadtlauf", "15.05.2027", "21244", "Buchholz", 99, false,
         QStringLiteral("-E- Die gewählte Veranstaltung \"Stadtlauf\" ist nicht mehr in der Datei, es wurde nichts "
                        "geändert."),
         "Stadtlauf|21244/Buchholtz|15.05.2027|3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.place) + " " + std::to_string(c.chosen));
        LineLog log;
        qint32 key = -7;
        // The chosen key follows the log argument. With 0 there, as in the test above, the event
        // is looked up by name, place and day; with a key, that event is taken even though its
        // place or day differs.
        EXPECT_EQ(CheckVeranstaltung(QString::fromUtf8(c.name), QString::fromUtf8(c.date),
                                     QString::fromUtf8(c.postcode), QString::fromUtf8(c.place), 3, key, log, c.chosen),
                  c.stored);
        // A refused call leaves the caller's key as it was.
        EXPECT_EQ(key, c.stored ? c.chosen : -7);
        EXPECT_EQ(log.lines, QStringList{c.line});
        EXPECT_EQ(eventText(1), c.event1);
        // Without the choice, another place or day would have made a new event, so the count has
        // to stay at the two seeded ones.
        EXPECT_EQ(count(day.db(), "Veranstaltung"), 2);
    }
}

// The events of a name as the choice offers them: the one of that place and
// day apart, the others at that place first, then those of that day, then the
// later days first.
TEST_F(EventStructureChecks, EventsOfANameComeTheLikeliestFirst)
{
    // The rows are inserted directly and not through CheckVeranstaltung, so that blanks inside the
    // place, odd letter case and a Null date are stored exactly as written. Event 7 has another
    // name and must not turn up in a result.
    const char *insert = "INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF, VA_Ort, VA_Datum) "
                         "VALUES (?, ?, 2, 1, ?, ?)";
    for (const QVariantList &event : {QVariantList{3, "Stadtlauf", "20095/Hamburg", QDate(2026, 5, 1)},
                                      QVariantList{4, "stadtlauf", " 21244 / Buchholz ", QDate(2023, 5, 14)},
                                      QVariantList{5, "Stadtlauf", "21244/Buchholz", QVariant()},
                                      QVariantList{6, "Stadtlauf", "21244/BUCHHOLZ", QDate(2024, 5, 12)},
                                      QVariantList{7, "Herbstlauf", "21244/Buchholz", QDate(2025, 5, 12)}})
        day->execute(QString::fromLatin1(insert), event);
    const auto keys = [](const std::vector<StoredEvent> &events) {
        std::vector<qint32> k;
        for (const StoredEvent &e : events)
            k.push_back(e.vaRef);
        return k;
    };
    // Case 1 has no event on its day: 1 and 6 (both 12.05.2024), 4 (2023) and 5 (no date) share
    // the place and come before 3. In case 2 both 1 and 6 fit place and day; 1 is taken as the
    // same one and 6 leads the others. In case 5 event 3 is at the place but on another day, so it
    // comes first, then 4 for its day, then 1, 6 and 5.
    const struct {
        const char *place;
        // Only the day is compared, so 09:00 in the second case makes no difference. An empty
        // QVariant means no date and matches event 5, whose date is Null.
        QVariant date;
        qint32 same; // 0: none
        std::vector<qint32> others;
    } cases[] = {
        {"21244/Buchholz ", QDateTime(QDate(2027, 5, 15), QTime()), 0, {1, 6, 4, 5, 3}},
        {"21244/Buchholz ", QDateTime(QDate(2024, 5, 12), QTime(9, 0)), 1, {6, 4, 5, 3}},
        {"21244/Buchholz ", QVariant(), 5, {1, 6, 4, 3}},
        {"21244/Buchholz ", QDateTime(QDate(2023, 5, 14), QTime()), 4, {1, 6, 5, 3}},
        {"20095/Hamburg", QDateTime(QDate(2023, 5, 14), QTime()), 0, {3, 4, 1, 6, 5}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.place) + " " + c.date.toString().toStdString());
        const EventsOfName found = eventsOfName(QStringLiteral(" Stadtlauf "), QString::fromUtf8(c.place), c.date);
        // When no event fits both place and day, same is empty and must not be dereferenced; 0
        // stands for that in the table.
        EXPECT_EQ(found.same ? found.same->vaRef : 0, c.same);
        EXPECT_EQ(keys(found.others), c.others);
    }
    // Without a date event 5 is the same one, so the first of the others is event 1, and named()
    // puts its stored place and day into the sentence.
    EXPECT_EQ(
        eventsOfName(QStringLiteral("Stadtlauf"), QStringLiteral("21244/Buchholz"), QVariant()).others.front().named(),
        QStringLiteral("Die Veranstaltung \"Stadtlauf\" in 21244/Buchholz am 12.05.2024"));
}

TEST_F(EventStructureChecks, FoundEventGetsPlaceDateClubAndTheDefaultLayoutRewritten)
{
    // Event 2 is first given a layout of its own. Layout 1 afterwards can then only come from the
    // update.
    day->execute(QStringLiteral("INSERT INTO Urkunde (UK_REF, UK_Name, UK_Beschreibung, UK_Orientation,"
                                " UK_BlockVerschiebungX, UK_BlockVerschiebungY) VALUES (2, 'Eigene', ' ', 0, 0, 0)"));
    day->execute(QStringLiteral("UPDATE Veranstaltung SET UK_REF = 2 WHERE VA_REF = 2"));

    qint32 key = 0;
    // The event is found although name and place are spelt in another letter case, and the new
    // spelling replaces the stored one.
    ASSERT_TRUE(CheckVeranstaltung(QStringLiteral("herbstlauf"), QStringLiteral("2024-10-03 10:30"),
                                   QStringLiteral("70173"), QStringLiteral("STUTTGART"), 2, key));
    EXPECT_EQ(key, 2);
    const QVariantList row = eventRow(2);
    EXPECT_EQ(row[0].toString(), QStringLiteral("herbstlauf"));
    EXPECT_EQ(row[1].toString(), QStringLiteral("70173/STUTTGART"));
    // The search goes by the day, but the time given with it is stored too.
    EXPECT_EQ(row[2].toDateTime(), QDateTime(QDate(2024, 10, 3), QTime(10, 30)));
    EXPECT_EQ(row[3].toInt(), 2);
    EXPECT_EQ(row[4].toInt(), 1) << "the event's layout is the default one";
}

TEST_F(EventStructureChecks, EventLayoutIsTheDefaultLayoutByNameNotByKeyOne)
{
    // Layout 1 is no longer the default: it was renamed, and the default is missing.
    day->execute(QStringLiteral("UPDATE Urkunde SET UK_Name = 'Sieger' WHERE UK_REF = 1"));
    qint32 key = 0;
    ASSERT_TRUE(CheckVeranstaltung(QStringLiteral("Winterlauf"), QStringLiteral("1.2.2025"), QStringLiteral("1"),
                                   QStringLiteral("Ort"), 1, key));
    // The default layout is looked up by its name, since its key is not known beforehand. No such
    // row would give a Null value, which the assertion below rules out before the key is compared.
    const QVariant defaultKey =
        value(day.db(), QStringLiteral("SELECT UK_REF FROM Urkunde WHERE UK_Name = 'Default Urkunde'"));
    ASSERT_FALSE(defaultKey.isNull()) << "the missing default layout is created";
    // Key 1 still belongs to the renamed layout, so the layout created for the event must have
    // another one.
    EXPECT_NE(defaultKey.toInt(), 1);
    EXPECT_EQ(eventRow(key)[4].toInt(), defaultKey.toInt());
}

TEST_F(EventStructureChecks, EventDatesAreReadInFixedFormsOnly)
{
    // A case has one of three outcomes: a valid date is stored as given, null set means the text
    // is accepted and stored as Null, and an invalid date without null means the call is refused.
    struct Case {
        const char *text;
        QDateTime stored; // invalid: refused
        bool null = false;
    };
    const Case cases[] = {
        {"01.06.2024", QDateTime(QDate(2024, 6, 1), QTime(0, 0))},
        {"1.6.2024", QDateTime(QDate(2024, 6, 1), QTime(0, 0))},
        {"2024-06-01", QDateTime(QDate(2024, 6, 1), QTime(0, 0))},
        {" 01.06.2024 09:30:00", QDateTime(QDate(2024, 6, 1), QTime(9, 30))},
        {"2024-06-01T09:30:00", QDateTime(QDate(2024, 6, 1), QTime(9, 30))},
        {"", QDateTime(), true},
        {"   ", QDateTime(), true},
        {"31.02.2024", QDateTime()},
        {"06/01/2024", QDateTime()},
        {"1. Juni 2024", QDateTime()},
        {"12:30", QDateTime()},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // A name of its own for each case means no case can find and update the event of an
        // earlier one, and the search by name after a refusal is unambiguous.
        const QString name = QStringLiteral("Lauf %1").arg(++n);
        const bool refused = !c.null && !c.stored.isValid();
        // The reply is queued only for refused texts, because the accepted ones raise no error
        // dialog.
        if (refused)
            ui->answerError(QStringLiteral("w"), QStringLiteral("CheckVeranstaltung"));
        qint32 key = -1;
        const bool answer =
            CheckVeranstaltung(name, QString::fromUtf8(c.text), QStringLiteral("1"), QStringLiteral("Ort"), 1, key);
        if (refused) {
            EXPECT_FALSE(answer);
            EXPECT_EQ(key, -1);
            // A refused date must not leave an event behind, not even one without a date.
            EXPECT_TRUE(
                value(day.db(), QStringLiteral("SELECT VA_REF FROM Veranstaltung WHERE VA_Name = ?"), {name}).isNull());
            continue;
        }
        ASSERT_TRUE(answer);
        const QVariant date = eventRow(key)[2];
        if (c.null)
            EXPECT_TRUE(date.isNull());
        else
            EXPECT_EQ(date.toDateTime(), c.stored);
    }
    // One error for each refused text: the day that does not exist, the form with slashes, the
    // written month and the time without a day.
    EXPECT_EQ(ui->errors().size(), 4u);
}

// A database error is shown through the error dialog, while a write that changes no row is told in
// a message box. Both end in false.
TEST_F(EventStructureChecks, EventWritesThatStoreNothingOrFailAreReported)
{
    // A club that does not exist: the relation refuses the event.
    ui->answerError(QStringLiteral("w"), QStringLiteral("CheckVeranstaltung"));
    qint32 key = -1;
    EXPECT_FALSE(CheckVeranstaltung(QStringLiteral("Neu"), QStringLiteral("01.01.2025"), QStringLiteral("1"),
                                    QStringLiteral("Ort"), 99, key));
    EXPECT_EQ(key, -1);
    // The missing club arrives as error 3201 with an empty message.
    EXPECT_EQ(ui->errors().back().number, 3201);
    EXPECT_EQ(ui->errors().back().message, QString());

    // From here on inserts and updates of events store nothing, so the case above, which needs a
    // real insert to be refused, has to come first.
    ignoreWrites(day.db(), "Veranstaltung", "INSERT");
    ignoreWrites(day.db(), "Veranstaltung", "UPDATE");
    // The message quotes the name as it was passed, blanks included, which is why two blanks stand
    // on either side of "Neu".
    ui->answerMessage(ui::Ok, QStringLiteral("-E- Kann Veranstaltung:  Neu  nicht einfügen!"));
    EXPECT_FALSE(CheckVeranstaltung(QStringLiteral(" Neu "), QStringLiteral("01.01.2025"), QStringLiteral("1"),
                                    QStringLiteral("Ort"), 1, key));
    EXPECT_EQ(key, -1);

    // An update that changes no row is no success.
    ui->answerMessage(ui::Ok, QStringLiteral("-E- Kann Veranstaltung: Stadtlauf nicht ändern!"));
    EXPECT_FALSE(CheckVeranstaltung(QStringLiteral("Stadtlauf"), QStringLiteral("12.05.2024"), QStringLiteral("21244"),
                                    QStringLiteral("Buchholz"), 1, key));
    EXPECT_EQ(key, 1) << "the found key is handed back before the update";
    EXPECT_EQ(ui->shown().back().style, ui::OkOnly);
    EXPECT_EQ(ui->shown().back().title, appTitle());
}

// ---- races

TEST_F(EventStructureChecks, RaceIsFoundInItsEventAndNeverChanged)
{
    struct Case {
        const char *name;
        qint32 event;
        qint32 expectedKey;
    };
    const Case cases[] = {
        {"10 km", 1, 1},
        {"10 KM", 1, 1},
        {"5 km", 1, 2},
        {"10 km", 2, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qint32 key = 0;
        // The start number flag and range passed here, 0 and 1 to 9, differ from the stored -1 and
        // 100 to 199, so a call that rewrote the found race would show below. The event is part of
        // the search: "10 km" is race 1 in event 1 and race 3 in event 2.
        ASSERT_TRUE(CheckLauf(QString::fromLatin1(c.name), c.event, 0, 1, 9, key));
        EXPECT_EQ(key, c.expectedKey);
    }
    // The three columns are joined in SQL because value() is used here to read a single field.
    const QVariant range = value(day.db(), QStringLiteral("SELECT LA_AutoStartNr || '/' || LA_NKG_von || '/' ||"
                                                          " LA_NKG_bis FROM Lauf WHERE LA_REF = 1"));
    EXPECT_EQ(range.toString(), QStringLiteral("-1/100/199"));
    EXPECT_EQ(count(day.db(), "Lauf"), 3);
}

TEST_F(EventStructureChecks, NewRaceIsInsertedWithItsNumberRange)
{
    qint32 key = 0;
    // Event 1 already has a "5 km" as race 2, but event 2 has none, so the same name gives a new
    // race with the next key, 4.
    ASSERT_TRUE(CheckLauf(QStringLiteral("5 km"), 2, -1, 500, 599, key));
    EXPECT_EQ(key, 4);
    const QVariant row = value(day.db(), QStringLiteral("SELECT VA_REF || '/' || LA_AutoStartNr || '/' || LA_NKG_von"
                                                        " || '/' || LA_NKG_bis FROM Lauf WHERE LA_REF = 4"));
    EXPECT_EQ(row.toString(), QStringLiteral("2/-1/500/599"));

    ui->answerError(QStringLiteral("w"), QStringLiteral("CheckLauf"));
    qint32 untouched = -1;
    // Event 99 does not exist, so the insert raises a database error and the key stays as preset.
    EXPECT_FALSE(CheckLauf(QStringLiteral("Staffel"), 99, 0, 1, 9, untouched));
    EXPECT_EQ(untouched, -1);

    // The same name is now tried in an event that exists; only the ignored insert can make this
    // call fail, and it is reported by message instead of as an error.
    ignoreWrites(day.db(), "Lauf", "INSERT");
    ui->answerMessage(ui::Ok, QStringLiteral("-E- Kann Lauf: Staffel nicht einfügen!"));
    EXPECT_FALSE(CheckLauf(QStringLiteral("Staffel"), 1, 0, 1, 9, untouched));
    EXPECT_EQ(untouched, -1);
}

// ---- age classes

TEST_F(EventStructureChecks, FoundAgeClassGetsEveryValueRewritten)
{
    qint32 key = 0;
    // Description and code are passed with blanks around them and are stored trimmed. The fee is
    // given with a decimal comma and has to arrive as 12.5.
    ASSERT_TRUE(DB_CheckAltersklasse(QStringLiteral(" Männer 30 "), QStringLiteral("M30 "), QStringLiteral("1980"),
                                     QStringLiteral("1989"), QStringLiteral("w"), QStringLiteral("12,50"),
                                     QStringLiteral("7"), QStringLiteral("LM"), QStringLiteral("00:31:00"), 1, key));
    EXPECT_EQ(key, 1);
    dao::Recordset rs = day->openRecordset(
        QStringLiteral("SELECT KL_JGvon, KL_JGbis, KL_Geschlecht, KL_Startgeld, KL_SortIndex, KL_SonderKz,"
                       " KL_MeisterZeit, KL_Beschreibung, KL_Kz FROM Altersklasse WHERE KL_REF = 1"));
    EXPECT_EQ(rs.field(0).toInt(), 1980);
    EXPECT_EQ(rs.field(1).toInt(), 1989);
    EXPECT_EQ(rs.field(2).toString(), QStringLiteral("w"));
    EXPECT_DOUBLE_EQ(rs.field(3).toDouble(), 12.5);
    EXPECT_EQ(rs.field(4).toInt(), 7);
    EXPECT_EQ(rs.field(5).toString(), QStringLiteral("LM"));
    EXPECT_EQ(rs.field(6).toString(), QStringLiteral("00:31:00"));
    EXPECT_EQ(rs.field(7).toString(), QStringLiteral("Männer 30"));
    EXPECT_EQ(rs.field(8).toString(), QStringLiteral("M30"));
    // The class was updated in place, so the seeded four remain.
    EXPECT_EQ(count(day.db(), "Altersklasse"), 4);

    // Race -1 finds the class in any race.
    qint32 anyRace = 0;
    ASSERT_TRUE(DB_CheckAltersklasse(QStringLiteral("Männer Hauptklasse"), QStringLiteral("MHK"),
                                     QStringLiteral("1986"), QStringLiteral("2005"), QStringLiteral("m"),
                                     QStringLiteral("8.5"), QStringLiteral("1"), QString(), QVariant(), -1, anyRace));
    EXPECT_EQ(anyRace, 3);
    // The -1 serves the search only and must not be written as the class's race.
    EXPECT_EQ(value(day.db(), QStringLiteral("SELECT LA_REF FROM Altersklasse WHERE KL_REF = 3")).toInt(), 2)
        << "a class found in any race stays in its own";
}

TEST_F(EventStructureChecks, NewAgeClassFeesAndEmptyTexts)
{
    // The fee is passed as text. Empty or blank counts as 0, and comma and point both work as
    // decimal sign, so "8,50" and "8.50" are each stored as 8.5. The last case leaves the
    // description empty instead.
    struct Case {
        const char *description;
        const char *fee;
        double stored;
    };
    const Case cases[] = {
        {"Jugend A", "", 0.0},     {"Jugend B", "   ", 0.0}, {"Jugend C", "8,50", 8.5},
        {"Jugend D", "8.50", 8.5}, {"Jugend E", "12", 12.0}, {"", "3", 3.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.description);
        qint32 key = 0;
        ASSERT_TRUE(DB_CheckAltersklasse(QString::fromLatin1(c.description), QStringLiteral("J"),
                                         QStringLiteral("2008"), QStringLiteral("2009"), QString(),
                                         QString::fromLatin1(c.fee), QString(), QString(), QVariant(), 2, key));
        // The race day comes with four classes, so a key above 4 shows that a new one was
        // inserted.
        ASSERT_GT(key, 4);
        dao::Recordset rs = day->openRecordset(QStringLiteral("SELECT KL_Startgeld, KL_Beschreibung, KL_Geschlecht,"
                                                              " KL_SonderKz, KL_MeisterZeit, KL_SortIndex"
                                                              " FROM Altersklasse WHERE KL_REF = ?"),
                                               {key});
        EXPECT_DOUBLE_EQ(rs.field(0).toDouble(), c.stored);
        // An empty text is stored as a single blank, not as an empty string or Null. The condition
        // looks at the first character, which is the terminator for "".
        EXPECT_EQ(rs.field(1).toString(), *c.description ? QString::fromLatin1(c.description) : QStringLiteral(" "));
        EXPECT_EQ(rs.field(2).toString(), QStringLiteral(" "));
        EXPECT_EQ(rs.field(3).toString(), QStringLiteral(" "));
        EXPECT_TRUE(rs.field(4).isNull()) << "a Null record time stays Null";
        // An empty sort index is stored as 0.
        EXPECT_EQ(rs.field(5).toInt(), 0);
    }
}

TEST_F(EventStructureChecks, AgeClassErrorsPassToTheCallerAndEmptyWritesAreReported)
{
    qint32 key = -1;
    // Unlike the event and race checks, this function does not show database errors itself but
    // lets them reach the caller as AppError, so no reply is queued for a year or a fee that is no
    // number.
    EXPECT_THROW(DB_CheckAltersklasse(QStringLiteral("Neu"), QStringLiteral("N"), QStringLiteral("abc"),
                                      QStringLiteral("2000"), QStringLiteral("m"), QStringLiteral("1"), QString(),
                                      QString(), QVariant(), 1, key),
                 AppError);
    EXPECT_THROW(DB_CheckAltersklasse(QStringLiteral("Neu"), QStringLiteral("N"), QStringLiteral("1999"),
                                      QStringLiteral("2000"), QStringLiteral("m"), QStringLiteral("zehn Euro"),
                                      QString(), QString(), QVariant(), 1, key),
                 AppError);
    EXPECT_EQ(key, -1);

    // Both kinds of write are switched off because "Frauen 30" exists in race 1 and takes the
    // update path, while "Neu" takes the insert path.
    ignoreWrites(day.db(), "Altersklasse", "UPDATE");
    ignoreWrites(day.db(), "Altersklasse", "INSERT");
    ui->answerMessage(ui::Ok, QStringLiteral("-E- Kann Altersklasse: Frauen 30 nicht ändern!"));
    EXPECT_FALSE(DB_CheckAltersklasse(QStringLiteral("Frauen 30"), QStringLiteral("W30"), QStringLiteral("1985"),
                                      QStringLiteral("1994"), QStringLiteral("w"), QStringLiteral("10"), QString(),
                                      QString(), QVariant(), 1, key));
    // Here the key is handed back only after a successful write. CheckVeranstaltung differs: it
    // has set the found key by the time its update fails.
    EXPECT_EQ(key, -1);
    ui->answerMessage(ui::Ok, QStringLiteral("-E- Kann Altersklasse: Neu nicht einfügen!"));
    EXPECT_FALSE(DB_CheckAltersklasse(QStringLiteral("Neu"), QStringLiteral("N"), QStringLiteral("1999"),
                                      QStringLiteral("2000"), QStringLiteral("m"), QStringLiteral("1"), QString(),
                                      QString(), QVariant(), 1, key));
    EXPECT_EQ(key, -1);
}

// ---- disciplines

TEST_F(EventStructureChecks, DisciplineIsFoundByClassAndDescriptionAndKeepsItsCode)
{
    struct Case {
        const char *description;
        const char *code;
        qint32 klRef;
        qint32 expectedKey; // 0: a new one
    };
    // The code plays no part in the search: "XX" still finds discipline 1, and an empty code finds
    // 2. The class does, as the same "10 km Lauf" is 1 in class 1 and 3 in class 2. Only the last
    // case finds nothing and inserts key 6.
    const Case cases[] = {
        {"10 km Lauf", "XX", 1, 1},
        {" 10 km walking ", "", 1, 2},
        {"10 km Lauf", "10", 2, 3},
        {"5 km Lauf", " 5K ", 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.description);
        qint32 key = 0;
        ASSERT_TRUE(DB_CheckDisziplin(QString::fromLatin1(c.description), QString::fromLatin1(c.code), c.klRef, key));
        if (c.expectedKey)
            EXPECT_EQ(key, c.expectedKey);
        else
            EXPECT_EQ(key, 6);
    }
    // The "XX" passed in the first case was not written over the stored code.
    EXPECT_EQ(value(day.db(), QStringLiteral("SELECT DI_Kz FROM Disziplin WHERE DI_REF = 1")).toString(),
              QStringLiteral("10"));
    // A new discipline gets its code trimmed, so " 5K " is stored as "5K".
    EXPECT_EQ(
        value(day.db(), QStringLiteral("SELECT DI_Kz || '|' || DI_Besch FROM Disziplin WHERE DI_REF = 6")).toString(),
        QStringLiteral("5K|5 km Lauf"));

    // Class 99 does not exist, which is a database error; with the insert ignored further down,
    // the failure comes as a message instead.
    ui->answerError(QStringLiteral("w"), QStringLiteral("DB_CheckDisziplin"));
    qint32 key = -1;
    EXPECT_FALSE(DB_CheckDisziplin(QStringLiteral("Lauf"), QStringLiteral("L"), 99, key));
    EXPECT_EQ(key, -1);

    ignoreWrites(day.db(), "Disziplin", "INSERT");
    ui->answerMessage(ui::Ok, QStringLiteral("-E- Kann Disziplin: Lauf nicht einfügen!"));
    EXPECT_FALSE(DB_CheckDisziplin(QStringLiteral("Lauf"), QStringLiteral("L"), 1, key));
}

// ---- team definitions

TEST_F(EventStructureChecks, TeamDefinitionCollectsItsClassesOnce)
{
    struct Step {
        const char *classKey;
        const char *list;
    };
    // A key is added only if it is not yet an entry of its own between slashes. " 12 " is trimmed
    // and already listed, so the list stays. "2" and "1" both occur as digits within "12", yet
    // "/2/" and "/1/" are not in "/12/5/", so they are appended; a plain text search for the digit
    // would lose them.
    const Step steps[] = {{"12", "/12/"}, {"5", "/12/5/"}, {" 12 ", "/12/5/"}, {"2", "/12/5/2/"}, {"1", "/12/5/2/1/"}};
    qint32 first = 0;
    for (const Step &s : steps) {
        SCOPED_TRACE(s.classKey);
        qint32 key = 0;
        ASSERT_TRUE(DB_CheckMannschaft(1, QStringLiteral(" Männer "), QString::fromLatin1(s.classKey),
                                       QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                       QStringLiteral("01:30:00"), key));
        // The first step creates the definition, and the later ones have to find that same row.
        if (!first)
            first = key;
        EXPECT_EQ(key, first);
        EXPECT_EQ(value(day.db(), QStringLiteral("SELECT MA_Altersklassen FROM Mannschaften WHERE MA_REF = ?"), {key})
                      .toString(),
                  QString::fromLatin1(s.list));
    }
    dao::Recordset rs = day->openRecordset(QStringLiteral(
        "SELECT VA_REF, MA_Beschreibung, MA_Wertungsmodus, MA_AnzTeilnehmer, MA_SortIndex, MA_MeisterZeit"
        " FROM Mannschaften"));
    // Five calls leave one row, and the mode, team size and sort index passed as text are stored
    // as numbers.
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.field(0).toInt(), 1);
    EXPECT_EQ(rs.field(1).toString(), QStringLiteral("Männer"));
    EXPECT_EQ(rs.field(2).toInt(), 2);
    EXPECT_EQ(rs.field(3).toInt(), 3);
    EXPECT_EQ(rs.field(4).toInt(), 4);
    EXPECT_EQ(rs.field(5).toString(), QStringLiteral("01:30:00"));

    // The same description in another event is another definition.
    qint32 other = 0;
    ASSERT_TRUE(DB_CheckMannschaft(2, QStringLiteral("Männer"), QStringLiteral("4"), QStringLiteral("1"),
                                   QStringLiteral("3"), QString(), QString(), other));
    EXPECT_NE(other, first);
}

TEST_F(EventStructureChecks, TeamDefinitionClassListNotEndingInASlashGetsTheClassAsAKeyOfItsOwn)
{
    struct Case {
        const char *stored; // nullptr: the field's default
        const char *after;
    };
    // A slash is put in before the key when the stored list does not end in one. Without it "/5"
    // and 12 would run together to "/512/" and both classes would be lost. The field's default is
    // "0", which becomes "0/12/", and "/5/" gets no second slash.
    const Case cases[] = {{nullptr, "0/12/"}, {" ", " /12/"}, {"/5", "/5/12/"}, {"/5/", "/5/12/"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "default");
        // Each case needs to have the only definition in the table, because the SELECT below has
        // no condition.
        day->execute(QStringLiteral("DELETE FROM Mannschaften"));
        if (c.stored)
            day->execute(
                QStringLiteral("INSERT INTO Mannschaften (VA_REF, MA_Altersklassen, MA_Beschreibung,"
                               " MA_Wertungsmodus, MA_AnzTeilnehmer, MA_SortIndex) VALUES (1, ?, 'Team', 1, 3, 1)"),
                {QString::fromLatin1(c.stored)});
        else
            day->execute(QStringLiteral("INSERT INTO Mannschaften (VA_REF, MA_Beschreibung, MA_Wertungsmodus,"
                                        " MA_AnzTeilnehmer, MA_SortIndex) VALUES (1, 'Team', 1, 3, 1)"));
        qint32 key = 0;
        ASSERT_TRUE(DB_CheckMannschaft(1, QStringLiteral("Team"), QStringLiteral("12"), QStringLiteral("1"),
                                       QStringLiteral("3"), QStringLiteral("1"), QString(), key));
        EXPECT_EQ(value(day.db(), QStringLiteral("SELECT MA_Altersklassen FROM Mannschaften")).toString(),
                  QString::fromLatin1(c.after));
        std::vector<MannschaftsDefinition> teams;
        // The list is also read back through the lookup by event and class, so that the written
        // form and the form searched for are shown to agree.
        EXPECT_TRUE(DB_MA_GetBy_VARef(1, 12, teams)) << "class 12 is listed";
    }
}

TEST_F(EventStructureChecks, TeamDefinitionWhoseUpdateFailsAnswersFalse)
{
    // A class list one class short of its 255 characters.
    QString list = QStringLiteral("/");
    // The list starts with 1 character and grows by 5 for each key, so it stops at 1 + 50 * 5 =
    // 251. Adding "123456/" would make 258, more than the 255 the field takes.
    for (int k = 1000; list.size() < 250; ++k)
        list += QString::number(k) + QLatin1Char('/');
    day->execute(QStringLiteral("INSERT INTO Mannschaften (VA_REF, MA_Altersklassen, MA_Beschreibung,"
                                " MA_Wertungsmodus, MA_AnzTeilnehmer, MA_SortIndex) VALUES (1, ?, 'Voll', 1, 3, 1)"),
                 {list});
    qint32 key = -1;
    ui->answerError(QStringLiteral("w"), QStringLiteral("DB_CheckMannschaft"));
    EXPECT_FALSE(DB_CheckMannschaft(1, QStringLiteral("Voll"), QStringLiteral("123456"), QStringLiteral("1"),
                                    QStringLiteral("3"), QStringLiteral("1"), QString(), key));
    EXPECT_EQ(key, 1) << "the found key is handed back before the update";
    // The refused update leaves the old list whole, neither cut off nor extended.
    EXPECT_EQ(value(day.db(), QStringLiteral("SELECT MA_Altersklassen FROM Mannschaften")).toString(), list);

    ignoreWrites(day.db(), "Mannschaften", "UPDATE");
    ui->answerMessage(ui::Ok, QStringLiteral("-E- Kann Mannschaft: Voll nicht ändern!"));
    // Class 1 would fit, since 251 + 2 = 253 characters, so this call fails only because the
    // update is ignored.
    EXPECT_FALSE(DB_CheckMannschaft(1, QStringLiteral("Voll"), QStringLiteral("1"), QStringLiteral("1"),
                                    QStringLiteral("3"), QStringLiteral("1"), QString(), key));

    // No definition is called "Neu", so this call goes to the insert, and the key stays unset when
    // nothing is stored.
    ignoreWrites(day.db(), "Mannschaften", "INSERT");
    ui->answerMessage(ui::Ok, QStringLiteral("-E- Kann Mannschaft: Neu nicht einfügen!"));
    qint32 newKey = -1;
    EXPECT_FALSE(DB_CheckMannschaft(1, QStringLiteral("Neu"), QStringLiteral("1"), QStringLiteral("1"),
                                    QStringLiteral("3"), QStringLiteral("1"), QString(), newKey));
    EXPECT_EQ(newKey, -1);

    // A scoring mode that is no number is a database error.
    ui->answerError(QStringLiteral("w"), QStringLiteral("DB_CheckMannschaft"));
    // The scoring mode is the empty fourth argument. The failure is expected in the error dialog
    // and not as the message for a missing insert, although inserts are still ignored at this
    // point.
    EXPECT_FALSE(DB_CheckMannschaft(1, QStringLiteral("Neu"), QStringLiteral("1"), QString(), QStringLiteral("3"),
                                    QStringLiteral("1"), QString(), newKey));
}

} // namespace
