/*
 * Runs a RowSet against a small database and checks how changes travel between bound boxes, the
 * current row, a grid and the table. A change made in a box, a cell or by setField stays pending
 * in the row set until update, updateRecord, refresh or a move to another row writes it. A refused
 * write raises a numbered error and leaves row and typing as they were, until they are corrected
 * or cancelUpdate drops them. The tests therefore compare two views: what the row set shows, and
 * what a separate query finds stored in the table.
 */
#include "platform/dao/dao.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/KeyBox.h"
#include "platform/widgets/RowSet.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"
#include "support/testhelpers.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using widgets::RowSet;

namespace {

// Events, their races and one entry, with the races' query joining the event's
// name and place. Race 1 has an entry, so the relation refuses its deletion.
struct RaceRows : ::testing::Test {
    // The order of these members matters: they are destroyed in reverse, so the boxes go first,
    // then the row set, then the database it works on, and last the folder that holds the database
    // file.
    TempFolder folder;
    std::unique_ptr<dao::Database> db;
    RowSet rows;
    QLineEdit name;
    QLineEdit place; // bound to the joined event place: read-only
    QLineEdit from;
    widgets::KeyBox eventKey{3};
    QCheckBox autoNumbers;

    void SetUp() override
    {
        db = dao::Database::create(folder.file(QStringLiteral("Merix.mdb")), QString::fromLatin1(dao::kPassword));
        // The keys follow from the order of insertion: events 1 and 2, races 1 to 3. Only race 1
        // has an entry, so tests that need a race that can be deleted take race 2. The tables are
        // created parents first, because each REFERENCES names the table before it.
        for (const char *sql : {
                 "CREATE TABLE Veranstaltung (VA_REF INTEGER PRIMARY KEY AUTOINCREMENT, "
                 "VA_Name VARCHAR(80) NOT NULL, VA_Ort VARCHAR(80))",
                 "CREATE TABLE Lauf (LA_REF INTEGER PRIMARY KEY AUTOINCREMENT, LA_Name VARCHAR(80) NOT NULL, "
                 "VA_REF INTEGER NOT NULL REFERENCES Veranstaltung (VA_REF), LA_AutoStartNr BIT NOT NULL DEFAULT 0, "
                 "LA_NKG_von SMALLINT NOT NULL DEFAULT 0, LA_NKG_bis SMALLINT NOT NULL DEFAULT 100)",
                 "CREATE TABLE Wertung (WT_REF INTEGER PRIMARY KEY AUTOINCREMENT, "
                 "LA_REF INTEGER NOT NULL REFERENCES Lauf (LA_REF), WT_StartNr INTEGER)",
                 "INSERT INTO Veranstaltung (VA_Name, VA_Ort) VALUES ('Stadtlauf', 'Köln')",
                 "INSERT INTO Veranstaltung (VA_Name, VA_Ort) VALUES ('adventslauf', 'Bonn')",
                 "INSERT INTO Lauf (LA_Name, VA_REF, LA_NKG_von) VALUES ('10 km', 1, 100)",
                 "INSERT INTO Lauf (LA_Name, VA_REF, LA_NKG_von) VALUES ('5 km', 1, 40)",
                 "INSERT INTO Lauf (LA_Name, VA_REF, LA_NKG_von) VALUES ('Bambini', 2, 5)",
                 "INSERT INTO Wertung (LA_REF, WT_StartNr) VALUES (1, 7)",
             })
            db->execute(QString::fromUtf8(sql));
        // Veranstaltung stands first after FROM although the rows to be written are those of Lauf,
        // so the base table cannot simply be the first one named. VA_REF comes in through Lauf.*,
        // which makes it a field of the race and not of the joined event.
        db->createQueryDef(QStringLiteral("pS_frmPrefsLa"),
                           QStringLiteral("PARAMETERS iVA_REF Long;\n"
                                          "SELECT Lauf.*, Veranstaltung.VA_Name, Veranstaltung.VA_Ort\n"
                                          "FROM Veranstaltung\n"
                                          "INNER JOIN Lauf ON Veranstaltung.VA_REF = Lauf.VA_REF\n"
                                          "WHERE (Lauf.VA_REF = iVA_REF OR iVA_REF = 0)\nORDER BY Lauf.LA_REF"));
        // The row set needs its database before a query is opened on it. The boxes are bound after
        // the opening and still show race 1 at once, so binding itself fills a box from the
        // current row.
        rows.setDatabase(db.get());
        openRaces(0);
        rows.bind(&name, QStringLiteral("LA_Name"));
        rows.bind(&place, QStringLiteral("VA_Ort"));
        rows.bind(&from, QStringLiteral("LA_NKG_von"));
        rows.bind(&eventKey, QStringLiteral("VA_REF"));
        rows.bind(&autoNumbers, QStringLiteral("LA_AutoStartNr"));
    }

    // Opens the races of one event. 0 takes the second half of the WHERE condition and gives all
    // three races; 99 names no event and gives an empty result. The parameter hides the box of the
    // same name inside this method.
    void openRaces(int eventKey)
    {
        dao::QueryDef query = db->queryDef(QStringLiteral("pS_frmPrefsLa"));
        query.setParameter(QStringLiteral("iVA_REF"), eventKey);
        rows.open(query);
    }

    // Reads the first field through a recordset of its own, past the row set, so a change that is
    // still pending does not show here. The SQL given should yield a row, hence the counts and the
    // lookups by key.
    QVariant stored(const QString &sql) { return db->openRecordset(sql).field(0); }
};

} // namespace

TEST_F(RaceRows, AJoinedQueryWritesBackOnlyItsBaseTableWhenTheRowChanges)
{
    EXPECT_EQ(rows.baseTable(), QStringLiteral("Lauf"));
    EXPECT_TRUE(rows.isFieldUpdatable(QStringLiteral("LA_Name")));
    EXPECT_TRUE(rows.isFieldUpdatable(QStringLiteral("VA_REF")));
    // VA_Ort belongs to the joined event and LA_REF is numbered by the database, so neither can be
    // written, each for its own reason.
    EXPECT_FALSE(rows.isFieldUpdatable(QStringLiteral("VA_Ort")));
    EXPECT_FALSE(rows.isFieldUpdatable(QStringLiteral("LA_REF")));
    ASSERT_EQ(rows.recordCount(), 3);
    EXPECT_EQ(name.text(), QStringLiteral("10 km"));
    EXPECT_EQ(place.text(), QStringLiteral("Köln"));
    EXPECT_EQ(eventKey.text(), QStringLiteral("1"));

    QTest::keyClicks(&name, QStringLiteral(" Lauf"));
    // This typing must go nowhere: the box is read-only because its field is joined. The check of
    // VA_Ort after the move proves that the event was not changed through the race.
    QTest::keyClicks(&place, QStringLiteral("-Sued"));
    autoNumbers.click();
    EXPECT_TRUE(rows.isDirty());
    // Nothing is written before the row changes.
    EXPECT_EQ(stored(QStringLiteral("SELECT LA_Name FROM Lauf WHERE LA_REF = 1")).toString(), QStringLiteral("10 km"));

    rows.moveNext();
    EXPECT_EQ(name.text(), QStringLiteral("5 km"));
    EXPECT_EQ(stored(QStringLiteral("SELECT LA_Name FROM Lauf WHERE LA_REF = 1")).toString(),
              QStringLiteral("10 km Lauf"));
    // A ticked box is stored as -1, not 1. Conditions on such a field should compare with 0, as in
    // "LA_AutoStartNr <> 0" further down.
    EXPECT_EQ(stored(QStringLiteral("SELECT LA_AutoStartNr FROM Lauf WHERE LA_REF = 1")).toInt(), -1);
    EXPECT_EQ(stored(QStringLiteral("SELECT VA_Ort FROM Veranstaltung WHERE VA_REF = 1")).toString(),
              QStringLiteral("Köln"));
    EXPECT_EQ(rows.value(0, QStringLiteral("LA_Name")).toString(), QStringLiteral("10 km Lauf"));
    EXPECT_FALSE(rows.isDirty());
}

TEST_F(RaceRows, StoringWithoutAddNewOrEditIs3020AndMovingAwayAndBackWritesTheBoxes)
{
    rows.moveLast();
    QTest::keyClicks(&from, QStringLiteral("0"));
    // Typing makes the row dirty but does not open an edit, and update only closes one begun by
    // addNew or edit. The typed 50 stays in the box while the table keeps its 5.
    EXPECT_EQ(errorOf([&] { rows.update(); }), 3020);
    EXPECT_EQ(stored(QStringLiteral("SELECT LA_NKG_von FROM Lauf WHERE LA_REF = 3")).toInt(), 5);

    // The save of the row-bound windows: next row and back; from the last row that
    // passes the end, where no row is current, and returns.
    rows.moveNext();
    EXPECT_TRUE(rows.eof());
    EXPECT_EQ(errorOf([&] { rows.field(QStringLiteral("LA_Name")); }), 3021);
    EXPECT_EQ(name.text(), QString());
    // One step past the last row is allowed and ends at eof; a second one is an error.
    // movePrevious from there returns to the last row, position 2 of 0 to 2.
    EXPECT_EQ(errorOf([&] { rows.moveNext(); }), 3021);
    rows.movePrevious();
    EXPECT_EQ(rows.position(), 2);
    EXPECT_EQ(from.text(), QStringLiteral("50"));
    EXPECT_EQ(stored(QStringLiteral("SELECT LA_NKG_von FROM Lauf WHERE LA_REF = 3")).toInt(), 50);

    rows.edit();
    rows.setField(QStringLiteral("LA_NKG_bis"), QStringLiteral("250"));
    // The refused field does not end the edit: the 250 set before it is still written by the
    // update that follows. After that update the edit is closed, so another setField raises 3020
    // again.
    EXPECT_EQ(errorOf([&] { rows.setField(QStringLiteral("VA_Name"), QStringLiteral("x")); }), 3164);
    rows.update();
    EXPECT_EQ(stored(QStringLiteral("SELECT LA_NKG_bis FROM Lauf WHERE LA_REF = 3")).toInt(), 250);
    EXPECT_EQ(errorOf([&] { rows.setField(QStringLiteral("LA_NKG_bis"), 1); }), 3020);
}

TEST_F(RaceRows, AddNewShowsTheTableDefaultsAndARequiredFieldLeftEmptyIs3314)
{
    // Counts the signal over the whole test. The first update is refused and the second succeeds,
    // so the expected count of 1 also shows that a refused write announces no row.
    QSignalSpy inserted(&rows, &RowSet::rowInserted);
    rows.moveFirst();
    rows.addNew();
    EXPECT_EQ(name.text(), QString());
    EXPECT_EQ(from.text(), QStringLiteral("0"));
    EXPECT_FALSE(autoNumbers.isChecked());
    // No box is bound to LA_NKG_bis, so its default of 100 can only be seen through field. The key
    // stays null until the database assigns one on writing.
    EXPECT_EQ(rows.field(QStringLiteral("LA_NKG_bis")).toInt(), 100);
    EXPECT_TRUE(rows.field(QStringLiteral("LA_REF")).isNull());
    eventKey.setText(QStringLiteral("2"));

    // The name box was left empty, and that counts as no value. Stored as an empty text it would
    // pass NOT NULL, and the race would be saved without a name.
    EXPECT_EQ(errorOf([&] { rows.update(); }), 3314);
    EXPECT_EQ(rows.editMode(), RowSet::EditMode::Add); // the new row stays pending
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Lauf")).toInt(), 3);
    EXPECT_EQ(rows.recordCount(), 3);

    QTest::keyClicks(&name, QStringLiteral("Staffel"));
    rows.update();
    EXPECT_EQ(rows.editMode(), RowSet::EditMode::None);
    ASSERT_EQ(rows.recordCount(), 4);
    EXPECT_EQ(inserted.count(), 1);
    // The new row is appended behind the three others and becomes current, although addNew was
    // called while the first row was current.
    EXPECT_EQ(rows.position(), 3);
    const qint64 key = rows.field(QStringLiteral("LA_REF")).toLongLong();
    EXPECT_GT(key, 3);
    // Read back from the table by the new key, to show that the typed name, the event key set by
    // code and the untouched defaults all arrived in the same row.
    dao::Recordset row = db->openRecordset(QStringLiteral("SELECT * FROM Lauf WHERE LA_REF = ?"), {key});
    ASSERT_FALSE(row.eof());
    EXPECT_EQ(row.field(QStringLiteral("LA_Name")).toString(), QStringLiteral("Staffel"));
    EXPECT_EQ(row.field(QStringLiteral("VA_REF")).toInt(), 2);
    EXPECT_EQ(row.field(QStringLiteral("LA_NKG_bis")).toInt(), 100);
    EXPECT_EQ(row.field(QStringLiteral("LA_AutoStartNr")).toInt(), 0);
}

TEST_F(RaceRows, ANewRowNamingNoEventIsRefusedAndATextThatIsNoNumberToo)
{
    rows.addNew();
    QTest::keyClicks(&name, QStringLiteral("Irgendwo"));
    eventKey.setText(QStringLiteral("0"));
    EXPECT_EQ(errorOf([&] { rows.update(); }), 3201);
    // Dropping the new row returns to the row that was current before addNew, here race 1, and
    // refills the boxes from it.
    rows.cancelUpdate();
    EXPECT_EQ(name.text(), QStringLiteral("10 km"));

    // The box shows 100, so the key makes it "100a". The text is converted only when the row is
    // written, which is why the error comes from moveNext and not from the typing.
    QTest::keyClicks(&from, QStringLiteral("a"));
    EXPECT_EQ(errorOf([&] { rows.moveNext(); }), 3421);
    EXPECT_EQ(rows.position(), 0); // the row stays, with what was typed
    EXPECT_EQ(from.text(), QStringLiteral("100a"));
    EXPECT_EQ(stored(QStringLiteral("SELECT LA_NKG_von FROM Lauf WHERE LA_REF = 1")).toInt(), 100);
}

TEST_F(RaceRows, DeleteIsRefusedWhileEntriesReferToTheRaceAndOtherwiseLeavesAGap)
{
    EXPECT_EQ(errorOf([&] { rows.deleteRecord(); }), 3200);
    EXPECT_EQ(rows.recordCount(), 3);
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Lauf")).toInt(), 3);

    rows.moveNext();
    rows.deleteRecord();
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Lauf WHERE LA_REF = 2")).toInt(), 0);
    // The count drops at once, but the position stays on the gap: reading a field there is 3167,
    // not the value of a neighbour. The next moveNext closes the gap and lands on Bambini without
    // skipping it.
    EXPECT_EQ(rows.recordCount(), 2);
    EXPECT_EQ(errorOf([&] { rows.field(QStringLiteral("LA_Name")); }), 3167);
    rows.moveNext(); // the row after the deleted one
    EXPECT_EQ(name.text(), QStringLiteral("Bambini"));

    rows.moveNext();
    EXPECT_EQ(errorOf([&] { rows.deleteRecord(); }), 3021);
}

TEST_F(RaceRows, ARecordSourceNamesATableAStoredQueryOrASelect)
{
    struct Case {
        const char *source;
        int rows;
        const char *base;
    };
    // Each source must yield its rows and also the table that writes go to. For the stored query
    // that is Lauf, not the joined Veranstaltung.
    const Case cases[] = {
        {"Lauf", 3, "Lauf"},
        {"PS_LAEUFE", 3, "Lauf"}, // a stored query, by its name in any case
        {"SELECT * FROM Veranstaltung ORDER BY VA_Name", 2, "Veranstaltung"},
    };
    db->createQueryDef(QStringLiteral("pS_Laeufe"),
                       QStringLiteral("SELECT Lauf.*, Veranstaltung.VA_Name FROM Lauf "
                                      "INNER JOIN Veranstaltung ON Veranstaltung.VA_REF = Lauf.VA_REF"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source);
        RowSet source;
        source.setDatabase(db.get());
        source.setRecordSource(QString::fromUtf8(c.source));
        source.refresh();
        EXPECT_EQ(source.recordCount(), c.rows);
        EXPECT_EQ(source.baseTable(), QString::fromUtf8(c.base));
    }
    // Setting the source checks nothing; the name is looked up on refresh. "Laeufe" is only part
    // of the stored query's name pS_Laeufe, and a partial match does not count.
    RowSet unknown;
    unknown.setDatabase(db.get());
    unknown.setRecordSource(QStringLiteral("Laeufe"));
    EXPECT_EQ(errorOf([&] { unknown.refresh(); }), 3078);
}

TEST_F(RaceRows, ReadingTheSourceAgainWritesWhatWasTypedFirst)
{
    // The boxes stay bound when the source changes from the query to the plain table, so the name
    // box shows race 1 again and can be typed into.
    rows.setRecordSource(QStringLiteral("Lauf"));
    rows.refresh();
    QTest::keyClicks(&name, QStringLiteral(" Lauf"));
    rows.refresh();
    EXPECT_EQ(stored(QStringLiteral("SELECT LA_Name FROM Lauf WHERE LA_REF = 1")).toString(),
              QStringLiteral("10 km Lauf"));
    EXPECT_EQ(name.text(), QStringLiteral("10 km Lauf"));

    // With a row current, a box changed by code is a pending change just like typing. The refresh
    // must write it first, and when that is refused it must not read the rows again, or the change
    // would be lost.
    name.clear(); // a required field left empty: the rows and the typing stay
    EXPECT_EQ(errorOf([&] { rows.refresh(); }), 3314);
    EXPECT_EQ(name.text(), QString());
    EXPECT_TRUE(rows.isDirty());
}

// Another window deleted the row while it was being changed here: the write
// finds no row, which is no save. The change stays pending as typed, the row
// current, and nothing comes back into the table.
TEST_F(RaceRows, AChangeOfARowDeletedMeanwhileIs3167AndStaysPending)
{
    // Each case pairs one way of changing a row with one way of writing it, since every such path
    // has to notice that the row is gone.
    struct Case {
        const char *name;
        std::function<void()> change;
        std::function<void()> write;
        const char *typed; // LA_Name as the row shows it afterwards
    };
    const Case cases[] = {
        {"a typed box, written when the row changes", [&] { QTest::keyClicks(&name, QStringLiteral(" Lauf")); },
         [&] { rows.moveNext(); }, "5 km Lauf"},
        {"an edit, written by update",
         [&] {
             rows.edit();
             rows.setField(QStringLiteral("LA_Name"), QStringLiteral("5 km Walking"));
         },
         [&] { rows.update(); }, "5 km Walking"},
        {"a grid cell, written by updateRecord",
         [&] { rows.setBoundValue(QStringLiteral("LA_Name"), QStringLiteral("Nordic")); }, [&] { rows.updateRecord(); },
         "Nordic"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Puts race 2 back for each round. In the first round it still exists and OR IGNORE skips
        // the insert; later rounds need it because the round before deleted it. Opening the query
        // again then makes the row set see it.
        db->execute(QStringLiteral("INSERT OR IGNORE INTO Lauf (LA_REF, LA_Name, VA_REF, LA_NKG_von) "
                                   "VALUES (2, '5 km', 1, 40)"));
        openRaces(0);
        rows.move(1); // race 2, without entries
        c.change();
        db->execute(QStringLiteral("DELETE FROM Lauf WHERE LA_REF = 2"));
        EXPECT_EQ(errorOf(c.write), 3167);
        EXPECT_EQ(rows.position(), 1);
        EXPECT_TRUE(rows.isDirty());
        EXPECT_EQ(rows.field(QStringLiteral("LA_Name")).toString(), QString::fromLatin1(c.typed));
        // Races 1 and 3 remain. A count of 3 would mean that the failed write had inserted the
        // deleted race again.
        EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Lauf")).toInt(), 2);
        // Dropping the change is the way on.
        rows.cancelUpdate();
        EXPECT_FALSE(rows.isDirty());
        rows.moveNext();
        EXPECT_EQ(name.text(), QStringLiteral("Bambini"));
    }
}

TEST_F(RaceRows, AnEmptyResultHasNoCurrentRowAtEitherEnd)
{
    openRaces(99);
    EXPECT_TRUE(rows.bof());
    EXPECT_TRUE(rows.eof());
    EXPECT_EQ(name.text(), QString());
    EXPECT_EQ(errorOf([&] { rows.moveNext(); }), 3021);
    EXPECT_EQ(errorOf([&] { rows.movePrevious(); }), 3021);
    EXPECT_EQ(errorOf([&] { rows.moveFirst(); }), 3021);
    EXPECT_EQ(errorOf([&] { rows.edit(); }), 3021);
    EXPECT_EQ(errorOf([&] { rows.field(QStringLiteral("LA_Name")); }), 3021);
    // The field name is checked before the current row: an unknown name is 3265 even where a known
    // one gives 3021.
    EXPECT_EQ(errorOf([&] { rows.field(QStringLiteral("Unbekannt")); }), 3265);
}

// With no row and none pending, what the user types or ticks starts a row
// through the window's starter once, and the typing outlives the new row's
// defaults. A box filled by the program, or one of a joined table, starts none.
TEST_F(RaceRows, TypingWithNoRowStartsOneRowThroughTheStarterAndKeepsTheTyping)
{
    openRaces(99);
    int started = 0;
    // The starter opens the new row and gives it its event, as the user has no visible reason to.
    // Because it runs in the middle of the first key, addNew fills the bound boxes with defaults
    // while that key is being handled.
    rows.setRowStarter([&] {
        ++started;
        rows.addNew();
        rows.setField(QStringLiteral("VA_REF"), 2);
    });
    from.setText(QStringLiteral("12"));
    QTest::keyClicks(&place, QStringLiteral("Bonn"));
    EXPECT_EQ(started, 0);
    EXPECT_FALSE(rows.isDirty());

    // Twelve keys, but only the first finds no row and calls the starter; the others change the
    // row it left pending. The full text shows that the first letter was not wiped by the
    // defaults.
    QTest::keyClicks(&name, QStringLiteral("Halbmarathon"));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(name.text(), QStringLiteral("Halbmarathon"));
    EXPECT_EQ(rows.editMode(), RowSet::EditMode::Add);
    // The click is placed near the left edge, where a check box draws its indicator. A row is
    // already pending, so the tick must not start a second one.
    QTest::mouseClick(&autoNumbers, Qt::LeftButton, {}, QPoint(5, autoNumbers.height() / 2));
    EXPECT_EQ(started, 1);
    rows.update();
    EXPECT_EQ(stored("SELECT COUNT(*) FROM Lauf WHERE LA_Name = 'Halbmarathon' AND VA_REF = 2 AND LA_AutoStartNr <> 0")
                  .toInt(),
              1);

    // A tick first keeps its state over the row's default.
    openRaces(99);
    QTest::mouseClick(&autoNumbers, Qt::LeftButton, {}, QPoint(5, autoNumbers.height() / 2));
    EXPECT_EQ(started, 2);
    EXPECT_TRUE(autoNumbers.isChecked());
    EXPECT_TRUE(rows.field(QStringLiteral("LA_AutoStartNr")).toInt() != 0);

    // So does a choice the window enters into a hidden box for the user, over
    // what the starter wrote there; with the row pending it is a change of it.
    openRaces(99);
    // The row started by the tick had no name and was still pending when the query was opened
    // again. Opening drops such a row, where refresh would try to write it and fail with 3314.
    eventKey.hide();
    // The starter writes event 2 and the choice is event 1; the choice has to win in both the box
    // and the field.
    rows.enterChoice(&eventKey, QStringLiteral("1"));
    EXPECT_EQ(started, 3);
    EXPECT_EQ(eventKey.text(), QStringLiteral("1"));
    EXPECT_EQ(rows.field(QStringLiteral("VA_REF")).toInt(), 1);
    rows.enterChoice(&from, QStringLiteral("250"));
    EXPECT_EQ(started, 3);
    QTest::keyClicks(&name, QStringLiteral("Staffel"));
    rows.update();
    EXPECT_EQ(stored("SELECT COUNT(*) FROM Lauf WHERE LA_Name = 'Staffel' AND VA_REF = 1 AND LA_NKG_von = 250").toInt(),
              1);
}

TEST_F(RaceRows, SortingOrdersNumbersByValueAndTextsInGermanOrderWithoutCase)
{
    // The start numbers are 100, 40 and 5 in the order of the keys. By value that gives 5, 40, 100
    // and turns the rows round; compared as texts, "100" < "40" < "5" would leave them as they
    // were.
    rows.sort(QStringLiteral("LA_NKG_von"));
    QStringList order;
    for (int r = 0; r < rows.recordCount(); ++r)
        order << rows.value(r, QStringLiteral("LA_Name")).toString();
    EXPECT_EQ(order, (QStringList{QStringLiteral("Bambini"), QStringLiteral("5 km"), QStringLiteral("10 km")}));
    EXPECT_EQ(rows.position(), 0);

    // Compared by character code, the capital S would come before the small a and Stadtlauf would
    // lead.
    rows.sort(QStringLiteral("VA_Name")); // "adventslauf" before "Stadtlauf"
    EXPECT_EQ(rows.value(0, QStringLiteral("LA_Name")).toString(), QStringLiteral("Bambini"));
    // Edits after a sort still reach the right row.
    QTest::keyClicks(&name, QStringLiteral("!"));
    // Writes the pending change without leaving the row. Checking race 3 by its key shows that the
    // write follows the row's key and not its position, which is 0 after the sort.
    rows.updateRecord();
    EXPECT_EQ(stored(QStringLiteral("SELECT LA_Name FROM Lauf WHERE LA_REF = 3")).toString(),
              QStringLiteral("Bambini!"));
}

TEST_F(RaceRows, ABoundGridFollowsTheRowSetAndAClickWritesThePendingRow)
{
    widgets::DataGrid grid;
    // A hidden column keeps its index: LA_REF is 0, so the description is column 1 in the calls
    // below. It is left out of the export, though.
    grid.addColumn(QStringLiteral("REF"), QStringLiteral("LA_REF")).setVisible(false);
    grid.addColumn(QStringLiteral("Beschreibung"), QStringLiteral("LA_Name"));
    grid.addColumn(QStringLiteral("Veranstaltung"), QStringLiteral("VA_Name"));
    grid.addColumn(QStringLiteral("St.Nr."), QStringLiteral("LA_AutoStartNr")).setCheckBox(true);
    grid.setRowSet(&rows);
    grid.resize(600, 300);
    grid.show();
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.cellText(2, 1), QStringLiteral("Bambini"));
    EXPECT_EQ(grid.cellText(2, QStringLiteral("Veranstaltung")), QStringLiteral("adventslauf"));
    EXPECT_EQ(grid.currentRow(), 0);

    QTest::keyClicks(&name, QStringLiteral(" neu"));
    EXPECT_EQ(grid.cellText(0, 1), QStringLiteral("10 km neu")); // the grid shows the pending change
    // The cell's place is known only once the grid has a size and is shown. The click goes to the
    // viewport, because that is where an item view receives its mouse events.
    const QPoint cell = grid.view()->visualRect(grid.view()->model()->index(2, 1)).center();
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, cell);
    EXPECT_EQ(rows.position(), 2);
    EXPECT_EQ(name.text(), QStringLiteral("Bambini"));
    EXPECT_EQ(grid.selectedRows(), QList<int>({2}));
    EXPECT_EQ(stored(QStringLiteral("SELECT LA_Name FROM Lauf WHERE LA_REF = 1")).toString(),
              QStringLiteral("10 km neu"));

    // The row set moving moves the grid.
    rows.moveFirst();
    EXPECT_EQ(grid.currentRow(), 0);
    // A new row appears once it is written.
    rows.addNew();
    QTest::keyClicks(&name, QStringLiteral("Staffel"));
    eventKey.setText(QStringLiteral("1"));
    rows.update();
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.currentRow(), 3);
    EXPECT_EQ(grid.cellText(3, 2), QString()); // joined columns of a new row stay empty until a reload

    // Export of the marked rows of the bound grid.
    grid.clearSelection();
    // Marked in the order 2, 0 but exported in grid order, race 1 before Bambini. The new fourth
    // row is not marked and stays out, and the header line names the visible columns only.
    grid.selectRow(2);
    grid.selectRow(0);
    const QString file = folder.file(QStringLiteral("laeufe.txt"));
    grid.exportRows(widgets::ExportText, widgets::MarkedRows, file, QString());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Beschreibung;Veranstaltung;St.Nr.\r\n10 km neu;Stadtlauf;Nein\r\n"
                                      "Bambini;adventslauf;Nein\r\n"));
}

TEST_F(RaceRows, ARefusedWriteOnLeavingKeepsTheHighlightOnTheRowTheBoxesShow)
{
    // No guard asks first: leaving the row writes it, and the database refuses the empty name.
    widgets::DataGrid grid;
    grid.addColumn(QStringLiteral("Beschreibung"), QStringLiteral("LA_Name"));
    grid.setRowSet(&rows);
    grid.resize(600, 300);
    grid.show();
    const struct {
        const char *name;
        std::function<void()> leave;
    } ways[] = {
        {"click on another row",
         [&] {
             const QPoint cell = grid.view()->visualRect(grid.view()->model()->index(2, 0)).center();
             QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, cell);
         }},
        {"arrow key", [&] { QTest::keyClick(grid.view(), Qt::Key_Down); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        ScriptedUiGuard ui;
        rows.moveFirst();
        grid.clearSelection();
        grid.selectRow(0);
        name.selectAll();
        // Empties the box as a user would, with a selection and a key. The empty name then waits
        // as a pending change that only the leaving tries to write.
        QTest::keyClick(&name, Qt::Key_Backspace);
        // The answer has to be queued before leaving the row, since the message about the refused
        // write appears while the click or key is being handled.
        ui->answerMessage(ui::Ok);
        way.leave();
        // Lets work that was put off to the event loop run first, so the checks see the highlight
        // as it finally stands and not a passing state.
        QCoreApplication::processEvents();
        EXPECT_TRUE(ui->allAnswersUsed());
        EXPECT_EQ(rows.position(), 0);
        EXPECT_EQ(name.text(), QString());
        EXPECT_EQ(grid.currentRow(), 0);
        EXPECT_EQ(grid.selectedRows(), QList<int>({0}));
        EXPECT_EQ(stored(QStringLiteral("SELECT LA_Name FROM Lauf WHERE LA_REF = 1")).toString(),
                  QStringLiteral("10 km"));
        // Without this the empty name would still be pending in the next round, and its moveFirst
        // would start from a row that cannot be written.
        rows.cancelUpdate();
    }
}

TEST_F(RaceRows, RowStylesOfABoundGridMoveWithTheirRowsWhenOneIsDeleted)
{
    widgets::DataGrid grid;
    grid.addColumn(QStringLiteral("Beschreibung"), QStringLiteral("LA_Name"));
    grid.setStyleSet(QStringLiteral("Kinder"), widgets::StyleSet{QColor(Qt::blue), QColor()});
    // Connected before the row set is attached, because attaching loads the rows and rowLoaded
    // would otherwise be missed.
    QObject::connect(&grid, &widgets::DataGrid::rowLoaded, [&](int row) {
        if (grid.cellText(row, 0) == QStringLiteral("Bambini"))
            grid.setRowStyle(row, QStringLiteral("Kinder"));
    });
    grid.setRowSet(&rows);
    ASSERT_EQ(grid.rowStyle(2), QStringLiteral("Kinder"));

    rows.moveNext();
    rows.deleteRecord(); // "5 km"
    ASSERT_EQ(grid.rowCount(), 2);
    // Bambini moves from row 2 to row 1 and must take its style along. Row 2 no longer exists and
    // answers with an empty style name, not with the old one.
    EXPECT_EQ(grid.cellText(1, 0), QStringLiteral("Bambini"));
    EXPECT_EQ(grid.rowStyle(1), QStringLiteral("Kinder"));
    EXPECT_EQ(grid.rowStyle(2), QString());
    EXPECT_EQ(grid.effectiveForeColor(1, 0), QColor(Qt::blue));
}

TEST_F(RaceRows, AWriteRefusedWhenTheGridMovesKeepsTheRowAndWhatWasTyped)
{
    ScriptedUiGuard ui;
    widgets::DataGrid grid;
    grid.setRowSet(&rows); // columns from the fields
    // Without columns of its own the grid takes one per field of the query: six from Lauf.* and
    // the two joined from the event.
    ASSERT_EQ(grid.columnCount(), 8);
    grid.resize(800, 300);
    grid.show();
    name.clear(); // a race without a name
    // Called directly, a refused move raises its error. When a click in the grid causes the move,
    // the refusal comes as a message instead, which needs an answer here.
    ui->answerMessage(ui::Ok, QStringLiteral("3314"));
    const QPoint cell = grid.view()->visualRect(grid.view()->model()->index(1, 1)).center();
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, cell);
    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_EQ(rows.position(), 0);
    EXPECT_EQ(grid.currentRow(), 0);
    EXPECT_TRUE(rows.isDirty());
    EXPECT_EQ(stored(QStringLiteral("SELECT LA_Name FROM Lauf WHERE LA_REF = 1")).toString(), QStringLiteral("10 km"));
}

TEST_F(RaceRows, EditingACellInTheGridIsAPendingChangeOfThatRow)
{
    widgets::DataGrid grid;
    grid.addColumn(QStringLiteral("Beschreibung"), QStringLiteral("LA_Name"));
    grid.addColumn(QStringLiteral("Ort"), QStringLiteral("VA_Ort"));
    grid.addColumn(QStringLiteral("St.Nr."), QStringLiteral("LA_AutoStartNr")).setCheckBox(true);
    grid.setRowSet(&rows);
    grid.setAllowUpdate(true);
    QAbstractItemModel *model = grid.view()->model();
    EXPECT_TRUE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable); // joined column
    EXPECT_TRUE(model->flags(model->index(0, 2)) & Qt::ItemIsUserCheckable);
    grid.column(0).setLocked(true);
    EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
    grid.column(0).setLocked(false);

    // The current row is 0 and the cell is in row 1, so the edit first moves the row set there.
    // The tick below joins the same pending row, and both are written together by moveFirst.
    ASSERT_TRUE(model->setData(model->index(1, 0), QStringLiteral("5 km Walking"), Qt::EditRole));
    ASSERT_TRUE(model->setData(model->index(1, 2), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(rows.position(), 1);
    EXPECT_EQ(name.text(), QStringLiteral("5 km Walking"));
    rows.moveFirst();
    EXPECT_EQ(stored(QStringLiteral("SELECT LA_Name FROM Lauf WHERE LA_REF = 2")).toString(),
              QStringLiteral("5 km Walking"));
    EXPECT_EQ(stored(QStringLiteral("SELECT LA_AutoStartNr FROM Lauf WHERE LA_REF = 2")).toInt(), -1);
}

// The races window's own query on a real, upgraded file: races of event 1 with the
// event's name and place joined in.
TEST(RowSetOnRealFile, TheRacesQueryWritesOnlyLaufAndRefusesAnUnnamedRaceAndAReferredOne)
{
    RaceDayFixture day;
    auto stored = [&](const QString &sql) { return day->openRecordset(sql).field(0); };
    RowSet rows;
    rows.setDatabase(&day.db());
    dao::QueryDef query = day->queryDef(QStringLiteral("pS_frmPrefsLa"));
    query.setParameter(QStringLiteral("iVA_REF"), 1);
    rows.open(query);
    QLineEdit name;
    QLineEdit place;
    rows.bind(&name, QStringLiteral("LA_Name"));
    rows.bind(&place, QStringLiteral("VA_Ort"));

    EXPECT_EQ(rows.baseTable(), QStringLiteral("Lauf"));
    EXPECT_FALSE(rows.isFieldUpdatable(QStringLiteral("VA_Ort")));
    EXPECT_FALSE(rows.isFieldUpdatable(QStringLiteral("VA_Name")));
    ASSERT_EQ(rows.recordCount(), 2);
    // The key of the first row is read, not assumed, because the order of the races comes from the
    // stored query in the file.
    const int first = rows.field(QStringLiteral("LA_REF")).toInt();
    const QString placeBefore = stored(QStringLiteral("SELECT VA_Ort FROM Veranstaltung WHERE VA_REF = 1")).toString();
    EXPECT_EQ(place.text(), placeBefore);

    const QString renamed = name.text() + QStringLiteral(" Lauf");
    QTest::keyClicks(&name, QStringLiteral(" Lauf"));
    QTest::keyClicks(&place, QStringLiteral("-Nord"));
    rows.moveNext();
    EXPECT_EQ(stored(QStringLiteral("SELECT LA_Name FROM Lauf WHERE LA_REF = %1").arg(first)).toString(), renamed);
    EXPECT_EQ(stored(QStringLiteral("SELECT VA_Ort FROM Veranstaltung WHERE VA_REF = 1")).toString(), placeBefore);

    // A new race with every required field but its name.
    const int racesBefore = stored(QStringLiteral("SELECT COUNT(*) FROM Lauf")).toInt();
    rows.addNew();
    rows.setField(QStringLiteral("VA_REF"), 1);
    rows.setField(QStringLiteral("LA_AutoStartNr"), false);
    rows.setField(QStringLiteral("LA_NKG_von"), 300);
    rows.setField(QStringLiteral("LA_NKG_bis"), 399);
    EXPECT_EQ(errorOf([&] { rows.update(); }), 3314);
    EXPECT_EQ(rows.editMode(), RowSet::EditMode::Add);
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Lauf")).toInt(), racesBefore);
    QTest::keyClicks(&name, QStringLiteral("Halbmarathon"));
    rows.update();
    EXPECT_EQ(rows.recordCount(), 3);
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Lauf WHERE LA_Name = 'Halbmarathon' AND VA_REF = 1 "
                                    "AND LA_NKG_von = 300"))
                  .toInt(),
              1);

    // Race 1 has entries, so the relation refuses its deletion.
    rows.moveFirst();
    // Ends at race 1, which belongs to the event opened here. If it were not among the rows, field
    // would raise 3021 past the end, so the loop cannot run on for ever.
    while (rows.field(QStringLiteral("LA_REF")).toInt() != 1)
        rows.moveNext();
    EXPECT_EQ(errorOf([&] { rows.deleteRecord(); }), 3200);
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Lauf WHERE LA_REF = 1")).toInt(), 1);
}
