/*
 * Drives the online window's uploads of athletes, start passes, layout lines and events against
 * the fixture's portal and checks the records that arrive, the log grid and the boxes. A test
 * prepares the race database or an input file, queues the portal's replies and the answers to
 * boxes, and only then presses a button. The events upload sends one line per timer tick, so tests
 * call the tick by hand instead of waiting. The portal keeps its records through a whole test,
 * which is why repeated runs compare against a count taken before.
 */
#include "onlinetesting.h"

#include "online/layoutupload.h"
#include "online/masterupload.h"
#include "support/faultyfiles.h"
#include "support/tablereads.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// The online window over an athletes file the test writes.
class MasterDataTest : public OnlineWindowTest {
protected:
    // One row for the members table. Year and sex are variants so that a row can hold NULL or a
    // text where a number is usual. The texts are bare pointers, so what they point to must live
    // until useAthletesFile has written the rows.
    struct Member {
        const char *name, *forename;
        QVariant year, sex;
        const char *code, *team;
    };
    // members and clubs as the athletes file holds them; the window opens anew
    // so that it reads the file.
    void useAthletesFile(const std::vector<Member> &members)
    {
        const QString path = folder.filePath(QStringLiteral("system.mdb"));
        // A second call within one test starts from no file, so the two tables are not created
        // over existing ones.
        QFile::remove(path);
        {
            // The handle lives only in this block: the file is closed before the reopened window
            // reads it.
            auto file = dao::Database::createPlain(path);
            file->execute(QStringLiteral("CREATE TABLE clubs (strName TEXT, strCode TEXT)"));
            // intSex has no declared type, so one row can keep the number 1 and another the text
            // 'w'; the start pass test needs both.
            file->execute(QStringLiteral("CREATE TABLE members (strName TEXT, strForename TEXT, intYOB INTEGER, "
                                         "intSex, strCode TEXT, strTeam TEXT)"));
            // A member belongs to a club when its strTeam equals one of these names; any other
            // team, such as "Unbekannt", keeps the member out of the grid.
            file->execute(QStringLiteral("INSERT INTO clubs VALUES ('LG Nordheide', 'LGN'), ('TV Südstadt', 'TVS')"));
            // Declared after the file, so the transaction is gone before the handle it refers to.
            dao::Transaction t(*file);
            for (const Member &m : members)
                file->execute(QStringLiteral("INSERT INTO members VALUES (?, ?, ?, ?, ?, ?)"),
                              {QString::fromUtf8(m.name), QString::fromUtf8(m.forename), m.year, m.sex,
                               QString::fromUtf8(m.code), QString::fromUtf8(m.team)});
            t.commit();
        }
        reopenWith(path);
    }
    // Replaces the window by a new one that reads the given athletes file. Pointers to controls of
    // the old window are dangling afterwards, so a test has to fetch them after this call.
    void reopenWith(const QString &athletesFile)
    {
        // Must be stored before the new window opens, since the grid is filled on opening.
        storeSetting(kOnlineSection, kAthletesFileKey, athletesFile);
        press(window, QStringLiteral("cmdBeenden"));
        // The closed window is deleted by a deferred delete event, and no event loop runs between
        // these lines to deliver it. Sending it here makes sure the old window is gone before the
        // next one opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window = openWindow();
    }
    // Looked up at each call rather than kept, because reopenWith puts another window in place.
    widgets::DataGrid *startPassGrid() const
    {
        return control<widgets::DataGrid>(window, QStringLiteral("dbgStartpass"));
    }
    // The grid row of a member by name; -1 when it does not show.
    int gridRow(const QString &name) const
    {
        // Column 0 holds the family name; with two members of the same name the first row wins.
        for (int row = 0; row < startPassGrid()->rowCount(); ++row)
            if (startPassGrid()->cellText(row, 0) == name)
                return row;
        return -1;
    }

    // Three records for every upload but the results: three members in the
    // athletes file (the participants are the race day's), three lines of
    // layout 1, and an events file of three lines, whose path it returns.
    QString threeRecordsForEachUpload()
    {
        // This reopens the window, so it comes before a test takes hold of any control.
        useAthletesFile({{"Albers", "Jan", 1990, 1, "A1", "LG Nordheide"},
                         {"Brandt", "Eva", 1988, 0, "B2", "LG Nordheide"},
                         {"Carstens", "Ole", 1992, 1, "C3", "TV Südstadt"}});
        // The lines are numbered 1 to 3 under layout 1, and an unconfirmed one is later named by
        // that number, as in "Zeile 2".
        for (int line = 1; line <= 3; ++line)
            race->execute(QStringLiteral("INSERT INTO Urkundezeilen (UK_REF, UKZ_DBField, UKZ_Zeile, UKZ_Fontname, "
                                         "UKZ_Fontbold, UKZ_Fontsize, UKZ_Farbe, UKZ_XPos, UKZ_YPos, "
                                         "UKZ_DefaultText) VALUES (1, 'TN_Name', ?, 'Arial', 0, 12, 0, 100, 200, 'x')"),
                          {QVariant(line)});
        // The three lines differ in their mark: e1 has it in column 3, e2 in column 4, e3 has
        // none. All have 14 columns and a two-word column 8, so none is refused before it is sent.
        const QString eventsFile = folder.filePath(QStringLiteral("veranstaltungen.txt"));
        writePlain(eventsFile, "e1|b|X|d|e|f|g|p q|i|j|k|l|m|n\r\n"
                               "e2|b|c|x|e|f|g|p q|i|j|k|l|m|n\r\n"
                               "e3|b|c|d|e|f|g|p q|i|j|k|l|m|n\r\n");
        return eventsFile;
    }

    QTemporaryDir folder;
};

// Joins the fields with '#', so that one comparison covers their order and number, and a field of
// one blank can be told from an empty one.
QString eventFields(const QString &line)
{
    return eventRecord(line).fields.join(u'#');
}

} // namespace

// The stored base points at a port other than the portal's, so the records can arrive only if test
// mode overrides the setting.
TEST_F(OnlineWindowTest, AthletesGoInNameOrderToTheBaseTestModeChooses)
{
    const TestModeGuard testing(true);
    // Test mode sends to the test base, whatever the portal's base says.
    storeSetting(kOnlineSection, kPortalBaseKeyName,
                 QStringLiteral("http://127.0.0.1:%1/merix/").arg(LoopbackHttpServer::deadPort()));
    // The three updates cover the edge values of a participant: no start pass at all, a start pass
    // with blanks around it, and a year of birth of 0.
    race->execute(QStringLiteral("UPDATE Teilnehmer SET TN_StartpassNr = NULL WHERE TN_REF = 1"));
    race->execute(QStringLiteral("UPDATE Teilnehmer SET TN_StartpassNr = '  SP 3 ' WHERE TN_REF = 3"));
    race->execute(QStringLiteral("UPDATE Teilnehmer SET TN_Jahrgang = 0 WHERE TN_REF = 2"));
    press(window, QStringLiteral("cmdUploadTN"));

    // Records are listed as they arrived, so the fixed positions below check the name order too.
    // The year 0 goes out as "0", and '  SP 3 ' loses its outer blanks and arrives as "SP 3".
    const QList<QStringList> records = portal.records(kAthletesEndpoint);
    ASSERT_EQ(records.size(), 7);
    EXPECT_EQ(records.at(0), (QStringList{"Albers", "Jan", "m", "1990", "LG Nordheide", " "}));
    EXPECT_EQ(records.at(1), (QStringList{"Brandt", "Eva", "w", "0", "LG Nordheide", "0"}));
    EXPECT_EQ(records.at(3).at(5), QStringLiteral(" ")) << "a blank start pass goes as one blank";
    EXPECT_EQ(records.at(2), (QStringList{"Carstens", "Ole", "m", "1992", "TV Südstadt", "SP 3"}));
    EXPECT_EQ(records.at(6).at(0), QStringLiteral("Gerdes"));
    EXPECT_EQ(logLines(), QStringList(7, QStringLiteral("-I- OK")));
    EXPECT_TRUE(ui->messages().empty());
}

// Covers the three kinds of reply: text between the marks "-I-" and "-II-" is a confirmation, text
// without marks gives an error line and the upload goes on, and an empty reply ends it.
TEST_F(OnlineWindowTest, AnEmptyReplyStopsTheAthletesWithOneMessage)
{
    // A leftover line that has to be gone afterwards: the exact comparison of the log below fails
    // if a new upload does not clear it.
    control<widgets::DataGrid>(window, QStringLiteral("dbgOutput"))->addRow(QStringList{"alte Zeile"});
    portal.queue({"-I- eins-II-"});
    portal.queue({"nichts bestätigt"});
    portal.queue({""});
    ui->answerMessage(ui::Ok, kNoReplyMessage);
    window->cmdUploadTN_Click();
    // Seven athletes are on file, but the third reply is the empty one, so the other four are
    // never sent.
    EXPECT_EQ(portal.records(kAthletesEndpoint).size(), 3);
    EXPECT_EQ(logLines(), (QStringList{"-I- eins", "-E- Athlet Brandt, Eva: Das Portal hat den Athleten nicht "
                                                   "bestätigt!"}));
    EXPECT_EQ(ui->messages().size(), 1u);

    // No participant: the log is cleared, nothing goes out, nothing is said.
    race->execute(QStringLiteral("DELETE FROM Wertung"));
    race->execute(QStringLiteral("DELETE FROM Teilnehmer"));
    window->cmdUploadTN_Click();
    // The portal and the box script count through the whole test, so an unchanged 3 here and 1
    // below mean that the second click added nothing.
    EXPECT_EQ(portal.records(kAthletesEndpoint).size(), 3);
    EXPECT_TRUE(logLines().isEmpty());
    EXPECT_EQ(ui->messages().size(), 1u);
}

// Five members cover the cases: sex 1, 0, another number, a text, and a team that no club has.
// Four rows show and three are sent.
TEST_F(MasterDataTest, StartPassesShowTheJoinedMembersAndSendTheirSexAsALetter)
{
    useAthletesFile({{"Albers", "Jan", 1990, 1, "A1", "LG Nordheide"},
                     {"Brandt", "Eva", 1988, 0, "B2", "LG Nordheide"},
                     {"Carstens", "Ole", QVariant(), 2, "C3", "TV Südstadt"},
                     {"Dahl", "Lena", 1991, QStringLiteral("w"), "D4", "TV Südstadt"},
                     {"Ohne", "Verein", 1970, 1, "X9", "Unbekannt"}});
    auto *grid = startPassGrid();
    EXPECT_EQ(grid->caption(), QStringLiteral("Startpassnummnern (4 Einträge)"));
    // Stops the test here if the row is missing, as -1 would otherwise be used as a row index
    // below.
    ASSERT_GE(gridRow(QStringLiteral("Carstens")), 0);
    EXPECT_EQ(gridRow(QStringLiteral("Ohne")), -1) << "a member of no listed club does not show";
    QStringList carstens;
    for (int column = 0; column < 7; ++column)
        carstens << grid->cellText(gridRow(QStringLiteral("Carstens")), column);
    // A NULL year shows as an empty cell, and the seventh column is the club's code, which comes
    // from the clubs table and not from the member.
    EXPECT_EQ(carstens, (QStringList{"Carstens", "Ole", "", "2", "C3", "TV Südstadt", "TVS"}));
    // Every cell is read whole: the columns are fitted to what they show.
    for (int column = 0; column < 7; ++column)
        for (int row = 0; row < grid->rowCount(); ++row)
            EXPECT_GE(grid->view()->columnWidth(column),
                      grid->view()->fontMetrics().horizontalAdvance(grid->cellText(row, column)))
                << column << "/" << row;

    // Without test mode this upload asks for a password, so the answer has to wait before the
    // press. The tests under a TestModeGuard queue none.
    ui->answerPassword(QStringLiteral("geheim"));
    press(window, QStringLiteral("cmdStartpassUpload"));
    const QList<QStringList> records = portal.records(kStartPassEndpoint);
    ASSERT_EQ(records.size(), 3) << "the row whose sex is no number is not sent";
    // Each record is matched by name, so the check does not depend on the order of the grid's
    // rows.
    for (const QStringList &fields : records) {
        ASSERT_EQ(fields.size(), 8);
        // The pass is the row's index in the grid, not a count of what was sent: a row that is
        // refused, like Dahl's, still uses up its number.
        EXPECT_EQ(fields.at(7), QString::number(gridRow(fields.at(0)))) << "field 8 is the row's pass";
        // Sex 1 goes as "m", 0 as "w" and any other number, here the 2 of Carstens, as "0".
        const std::map<QString, QString> letters{{"Albers", "m"}, {"Brandt", "w"}, {"Carstens", "0"}};
        EXPECT_EQ(fields.at(3), letters.at(fields.at(0)));
    }
    // The refused row leaves one error line that names the member and the value, and the upload
    // goes on with the rest.
    const QStringList errors = logLines().filter(QStringLiteral("-E-"));
    EXPECT_EQ(errors, QStringList{QStringLiteral("-E- Startpass Dahl, Lena: Geschlecht 'w' ist keine Zahl, nicht "
                                                 "übertragen!")});
}

// Checks that a grid longer than a screenful is sent in full, and how the label and the bar count
// along.
TEST_F(MasterDataTest, EveryRowOfALargeGridIsOnePassWithItsProgress)
{
    std::vector<Member> members;
    // Owns the texts that the members only point to, so it must outlive useAthletesFile.
    std::vector<QByteArray> names;
    for (int i = 0; i < 120; ++i)
        names.push_back(QByteArray("Name") + QByteArray::number(i));
    for (const QByteArray &name : names)
        members.push_back({name.constData(), "Vorname", 1980, 1, "S", "LG Nordheide"});
    useAthletesFile(members);
    const TestModeGuard testing(true);
    QString labelAtSixth;
    // The hook runs in the middle of the upload, which is the only time when a label between start
    // and end can be read.
    portal.whileRequestArrives = [&](const QString &) {
        if (portal.requests().size() == 6)
            labelAtSixth = control<QLabel>(window, QStringLiteral("lblStartpassInfo"))->text();
    };
    press(window, QStringLiteral("cmdStartpassUpload"));
    // The hook refers to a local variable of this test while the portal belongs to the fixture, so
    // it is removed before that variable goes.
    portal.whileRequestArrives = nullptr;
    EXPECT_EQ(portal.records(kStartPassEndpoint).size(), 120);
    // The label counts rows from 0 and trails the sending: with six requests recorded it still
    // names row 4, the fifth row. It therefore ends at 119/120, while the bar ends at the full
    // 120.
    EXPECT_EQ(labelAtSixth, QStringLiteral("4/120"));
    EXPECT_EQ(control<QLabel>(window, QStringLiteral("lblStartpassInfo"))->text(), QStringLiteral("119/120"));
    EXPECT_EQ(control<QProgressBar>(window, QStringLiteral("pgbStartpassUpload"))->value(), 120);
    EXPECT_TRUE(control<QPushButton>(window, QStringLiteral("cmdStartpassUpload"))->isEnabled());
}

// Tells a file that is there but cannot be used, which is worth one error line, from a file that
// is missing, which is passed over in silence.
TEST_F(MasterDataTest, AnUnreadableAthletesFileGivesOneLineAndAnEmptyGrid)
{
    // Two ways to be unusable: bytes that are no database, and a database without the members and
    // clubs tables.
    const struct {
        const char *what;
        std::function<void(const QString &)> make;
    } faults[] = {
        {"random bytes", [](const QString &path) { writeRandomBytes(path, 8192); }},
        {"tables missing", [](const QString &path) { makePlainDatabase(path); }},
    };
    for (const auto &fault : faults) {
        const QString path = folder.filePath(QString::fromLatin1(fault.what));
        fault.make(path);
        reopenWith(path);
        // Each reopened window starts with its own log, so the single line belongs to this fault.
        const QStringList lines = logLines();
        ASSERT_EQ(lines.size(), 1) << fault.what;
        EXPECT_TRUE(lines.first().startsWith(QStringLiteral("-E- Die Athletendatei "))) << fault.what;
        EXPECT_EQ(startPassGrid()->rowCount(), 0) << fault.what;
    }
    // A missing file is no fault: the grid stays empty, and the upload sends nothing.
    reopenWith(folder.filePath(QStringLiteral("fehlt.mdb")));
    EXPECT_TRUE(logLines().isEmpty());
    const TestModeGuard testing(true);
    press(window, QStringLiteral("cmdStartpassUpload"));
    EXPECT_TRUE(portal.requests().isEmpty());
    EXPECT_TRUE(ui->messages().empty());
}

// Checks the conversion of one events line on its own, without window or portal. The result is
// either the fields of a record, or a fault text, or neither for a blank line.
TEST(EventRecord, ColumnsGoToTheirFields)
{
    // Blanks around the line are dropped. Column 8 is split at its blank into two fields, columns
    // 4 and 5 go out twice, column 10 not at all, and 0, "m", 1900, a blank and an empty field are
    // constants. The sixth field is the kind, 4 here since nothing is marked.
    EXPECT_EQ(eventFields(QStringLiteral("  c1|c2|c3|c4|c5|c6|c7|p q|c9|c10|c11|c12|c13|c14  ")),
              QStringLiteral("c1#c2#c3#c6#0#4#c14#c12#c13#c5#c4#p#q#m#1900#c7#c9#c4#c5#c11# #"));
    // With two blanks between the words the second word comes out empty, yet the line is still
    // accepted: only a column 8 without a blank is a fault.
    const QStringList twoBlanks =
        eventRecord(QStringLiteral("c1|c2|c3|c4|c5|c6|c7|p  q|c9|c10|c11|c12|c13|c14")).fields;
    EXPECT_EQ(twoBlanks.at(11), QStringLiteral("p"));
    EXPECT_EQ(twoBlanks.at(12), QString());

    // The kind: the first of columns 3, 4, 5 marked "X" or "x".
    const std::pair<const char *, const char *> kinds[] = {
        {"a|b|X|x|X|f|g|p q|i|j|k|l|m|n", "4"},
        {"a|b||x|X|f|g|p q|i|j|k|l|m|n", "9"},
        {"a|b|||X|f|g|p q|i|j|k|l|m|n", "5"},
        {"a|b|XX|y||f|g|p q|i|j|k|l|m|n", "4"},
    };
    // The kind is 4 for a mark in column 3, 9 for column 4 and 5 for column 5. The leftmost mark
    // decides, so "X|x|X" gives 4 and "|x|X" gives 9.
    for (const auto &[line, kind] : kinds)
        EXPECT_EQ(eventRecord(QString::fromLatin1(line)).fields.value(5), QString::fromLatin1(kind)) << line;

    const std::pair<const char *, const char *> faults[] = {
        {"a|b|c", "3 Spalten statt 14"},
        {"a|b|c|d|e|f|g|pq|i|j|k|l|m|n", "Spalte 8 'pq' hat keine zwei Wörter"},
    };
    // A faulty line yields no fields, so it cannot be sent by mistake; the text says what is
    // wrong, and the upload puts the line number in front of it.
    for (const auto &[line, fault] : faults) {
        const EventLine read = eventRecord(QString::fromLatin1(line));
        EXPECT_TRUE(read.fields.isEmpty()) << line;
        EXPECT_EQ(read.fault, QString::fromUtf8(fault));
    }
    // Neither fields nor a fault: the upload can skip such a line without a word in the log.
    const EventLine blank = eventRecord(QStringLiteral("    "));
    EXPECT_TRUE(blank.fields.isEmpty() && blank.fault.isEmpty());
}

// Follows a run through its whole course: the click sends the first line, each tick the next
// sendable one, and one more tick finds the end of the file.
TEST_F(OnlineWindowTest, EventLinesArePacedByTheTimerWithTheWindowAtHand)
{
    const TestModeGuard testing(true);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("veranstaltungen.txt"));
    writePlain(path, "e1|b|X|d|e|f|g|p q|i|j|k|l|m|n\r\n"
                     "   \r\n"
                     "zu|kurz\r\n"
                     "e2|b|c|x|e|f|g|p q|i|j|k|l|m|n\r\n"
                     "e3|b|c|d|e|f|g|p q|i|j|k|l|m|n\r\n");
    auto *button = control<QPushButton>(window, QStringLiteral("cmdUploadVAs"));
    auto *timer = window->findChild<QTimer *>(QStringLiteral("timUploadVAs"));
    ui->answerFile(path);
    press(window, QStringLiteral("cmdUploadVAs"));
    // The first line goes with the click itself; only the following ones wait for the timer, ten
    // seconds apart.
    EXPECT_EQ(portal.records(kEventsEndpoint).size(), 1);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 10000);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(control<QPushButton>(window, QStringLiteral("cmdUpload"))->isEnabled())
        << "the window stays usable between two lines";

    // The first of these ticks passes over the blank and the short line and sends e2, the second
    // sends e3. Skipped lines cost no tick of their own.
    window->timUploadVAs_Timer();
    window->timUploadVAs_Timer();
    QStringList names;
    for (const QStringList &fields : portal.records(kEventsEndpoint))
        names << fields.at(0) + u'/' + fields.at(5);
    EXPECT_EQ(names, (QStringList{"e1/4", "e2/9", "e3/4"}));
    // Sending the last line does not end the run; the next tick does, when it finds nothing left.
    EXPECT_TRUE(timer->isActive());
    window->timUploadVAs_Timer();
    EXPECT_FALSE(timer->isActive());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(portal.records(kEventsEndpoint).size(), 3);
    // The number counts blank lines as well, so it matches what a text editor shows for the file.
    EXPECT_EQ(logLines().filter(QStringLiteral("-E-")),
              QStringList{QStringLiteral("-E- Zeile 3: 2 Spalten statt 14, nicht übertragen!")});

    // An empty reply ends the run at once with one message.
    portal.queue({""});
    ui->answerFile(path);
    ui->answerMessage(ui::Ok, kNoReplyMessage);
    press(window, QStringLiteral("cmdUploadVAs"));
    // The click sends e1, gets the empty reply and stops there, which makes four records in all:
    // three from the first run and this one.
    EXPECT_FALSE(timer->isActive());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(portal.records(kEventsEndpoint).size(), 4);

    // No file chosen: nothing happens.
    ui->answerFile(QString());
    press(window, QStringLiteral("cmdUploadVAs"));
    EXPECT_EQ(portal.records(kEventsEndpoint).size(), 4);
    EXPECT_TRUE(button->isEnabled());
}

// Every line end a file may have (CR LF, LF, a lone CR) ends one line: each
// line goes as a record of its own, and a faulty line is named by its number.
TEST_F(OnlineWindowTest, EveryLineEndEndsAnEventLine)
{
    const TestModeGuard testing(true);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("veranstaltungen.txt"));
    // The lines are joined, so the last one has no line end and must be sent all the same.
    const QByteArrayList lines{"e1|b|X|d|e|f|g|p q|i|j|k|l|m|n", "", "zu|kurz", "e2|b|c|x|e|f|g|p q|i|j|k|l|m|n",
                               "e3|b|c|d|e|f|g|p q|i|j|k|l|m|n"};
    for (const char *end : {"\r\n", "\n", "\r"}) {
        // Percent encoding makes the invisible line end readable in a failure, for example %0D%0A.
        SCOPED_TRACE(QByteArray(end).toPercentEncoding().toStdString());
        writePlain(path, lines.join(end));
        // The three rounds share one portal; the records from this index on belong to the current
        // round.
        const qsizetype before = portal.records(kEventsEndpoint).size();
        EventFileUpload upload;
        ASSERT_TRUE(upload.open(path));
        LineLog log;
        // Uses the upload without the window and its timer: each call sends one line, and any step
        // other than Sent ends the loop.
        while (upload.sendNext(log, portalRequest) == EventFileUpload::Step::Sent) {
        }
        QStringList names;
        for (const QStringList &fields : portal.records(kEventsEndpoint).mid(before))
            names << fields.at(0);
        EXPECT_EQ(names, (QStringList{"e1", "e2", "e3"}));
        EXPECT_EQ(log.lines.filter(QStringLiteral("-E-")),
                  QStringList{QStringLiteral("-E- Zeile 3: 2 Spalten statt 14, nicht übertragen!")});
    }
}

// A tick while another run holds the file (its box or progress window lets the
// timer fire) sends nothing; the first tick after it sends the next line.
TEST_F(OnlineWindowTest, AnEventLineWaitsWhileAnotherRunHoldsTheFile)
{
    const TestModeGuard testing(true);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("veranstaltungen.txt"));
    writePlain(path, "e1|b|X|d|e|f|g|p q|i|j|k|l|m|n\r\ne2|b|c|x|e|f|g|p q|i|j|k|l|m|n\r\n");
    ui->answerFile(path);
    press(window, QStringLiteral("cmdUploadVAs"));
    ASSERT_EQ(portal.records(kEventsEndpoint).size(), 1);
    {
        // An open transaction on the race file plays the other run. It ends with the block, so the
        // tick after it finds the file free; the line held back is not lost.
        const dao::Transaction other(race.db());
        window->timUploadVAs_Timer();
        EXPECT_EQ(portal.records(kEventsEndpoint).size(), 1);
    }
    window->timUploadVAs_Timer();
    EXPECT_EQ(portal.records(kEventsEndpoint).size(), 2);
}

// A chosen events file that cannot be read is said in a box; nothing is sent.
TEST_F(OnlineWindowTest, AnEventsFileThatCannotBeReadIsSaid)
{
    const TestModeGuard testing(true);
    QTemporaryDir folder; // a folder opens but cannot be read as a file
    ui->answerFile(folder.path()).answerMessage(ui::Ok, QStringLiteral("kann nicht gelesen werden!"));
    press(window, QStringLiteral("cmdUploadVAs"));
    // The queued box answer counts as used only if the box really came up, so this is the check
    // that the failure was said.
    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_FALSE(window->findChild<QTimer *>(QStringLiteral("timUploadVAs"))->isActive());
    EXPECT_TRUE(portal.records(kEventsEndpoint).isEmpty());
}

// A tick of the pacing timer shows no box, whatever ends the run there: the
// end is one line of the log, which counts the lines sent.
TEST_F(OnlineWindowTest, ATickEndsTheEventsUploadWithOneCountingLineAndNoBox)
{
    const TestModeGuard testing(true);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("veranstaltungen.txt"));
    writePlain(path, "e1|b|X|d|e|f|g|p q|i|j|k|l|m|n\r\n" + QByteArray("   \r\n").repeated(60000) +
                         "e2|b|c|x|e|f|g|p q|i|j|k|l|m|n\r\ne3|b|c|d|e|f|g|p q|i|j|k|l|m|n\r\n");
    // What the tick after the click meets: a normal reply, an empty one, or an error thrown while
    // the reply is being logged.
    enum class Tick { Sends, NoReply, Fails };
    const struct {
        const char *name;
        Tick second;       // the tick after the click
        int ticks;         // until the end
        QStringList lines; // of the last tick
    } cases[] = {
        {"the file ends", Tick::Sends, 3, {"-I- Übertragung beendet! Veranstaltungen: 3 gesendet."}},
        {"the portal gives no reply",
         Tick::NoReply,
         1,
         {"-E- Keine Daten aus dem Internet empfangen! Veranstaltungen: 2 gesendet, 1 bestätigt, 1 nicht "
          "bestätigt, die übrigen nicht gesendet."}},
        // An error of the program's own while the line is handled: here the
        // log refuses the line that says the portal did not confirm it.
        {"an error while the line is sent",
         Tick::Fails,
         1,
         {"-E- Zeile 60002: Das Portal hat die Veranstaltung nicht bestätigt!",
          "-E- Übertragung abgebrochen: Die Zeile kann nicht gezeigt werden. Veranstaltungen: 2 gesendet, 1 "
          "bestätigt, 1 nicht bestätigt, die übrigen nicht gesendet."}},
    };
    // The window stays open through all cases, so these pointers hold for the whole loop.
    auto *timer = window->findChild<QTimer *>(QStringLiteral("timUploadVAs"));
    auto *log = control<widgets::DataGrid>(window, QStringLiteral("dbgOutput"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ui->answerFile(path);
        press(window, QStringLiteral("cmdUploadVAs"));
        // The click has sent e1 and it was confirmed; that is the first of the records counted in
        // the closing lines.
        ASSERT_TRUE(timer->isActive());
        QMetaObject::Connection refusal;
        if (c.second == Tick::NoReply)
            portal.queue({""});
        if (c.second == Tick::Fails) {
            portal.queue({"keine Bestätigung"});
            // The signal comes when the row is already in the grid, so the refused line still
            // shows in the log and the expected lines include it.
            refusal = QObject::connect(log, &widgets::DataGrid::rowLoaded, log, [refused = false](int) mutable {
                // Throws at the first row only: exchange returns false once and true from then on,
                // so the closing line of the aborted run can be logged.
                if (!std::exchange(refused, true))
                    throw AppError(err::Generic, QStringLiteral("Test"),
                                   QStringLiteral("Die Zeile kann nicht gezeigt werden."));
            });
        }
        const std::size_t shown = ui->shown().size();
        // Runs all ticks but the last. With 3 ticks these two send e2 and e3, and the third finds
        // the end; with 1 the loop does nothing.
        for (int tick = 1; tick < c.ticks; ++tick)
            window->timUploadVAs_Timer();
        // Taken just before the last tick, so that only the lines of that tick are compared.
        const qsizetype lines = logLines().size();
        window->timUploadVAs_Timer();
        QObject::disconnect(refusal);
        EXPECT_EQ(logLines().mid(lines), c.lines);
        // Counts the boxes since the click: the ticks must not have added any.
        EXPECT_EQ(ui->shown().size(), shown);
        EXPECT_FALSE(timer->isActive());
        EXPECT_TRUE(control<QPushButton>(window, QStringLiteral("cmdUploadVAs"))->isEnabled());
    }
}

// GIVEN an upload under way WHEN the online window is closed during its second
// request THEN the upload ends after that record and says, in the log's last
// line and in a box that outlives the window, how many records it sent and
// that the rest were not; the paced events upload, closed between two lines,
// says the same. When the portal did not confirm the first record, the master
// data uploads count what it confirmed and what not.
TEST_F(MasterDataTest, AnUploadStoppedByACloseSaysHowManyItSent)
{
    const QString eventsFile = threeRecordsForEachUpload();
    const TestModeGuard testing(true);
    // The paced events upload is closed after one record, the others during their second, hence 1
    // or 2 sent. The results upload does not count confirmations, so its text is the same in both
    // rounds.
    const struct {
        const char *what;
        const char *button;
        QString endpoint;
        int sent;
        const char *firstUnconfirmed; // what the counts add when the first record is not confirmed
        const char *event = "";       // the event the upload names first
    } cases[] = {
        {"Wertungen", "cmdUpload", kResultsEndpoint, 2, "", "Veranstaltung: Stadtlauf"},
        {"Athleten", "cmdUploadTN", kAthletesEndpoint, 2, ", 1 bestätigt, 1 nicht bestätigt"},
        {"Startpässe", "cmdStartpassUpload", kStartPassEndpoint, 2, ", 1 bestätigt, 1 nicht bestätigt"},
        {"Urkundenzeilen", "cmdUploadUK", kLayoutsEndpoint, 2, ", 1 bestätigt, 1 nicht bestätigt"},
        {"Veranstaltungen", "cmdUploadVAs", kEventsEndpoint, 1, ", 0 bestätigt, 1 nicht bestätigt"},
    };
    for (const bool confirmedFirst : {true, false})
        for (const auto &c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(confirmedFirst ? "every record confirmed" : "the first record not confirmed");
            // A reply without the marks, taken by the first record; the second record is confirmed
            // as usual.
            if (!confirmedFirst)
                portal.queue({"Fehler"});
            const std::size_t before = portal.records(c.endpoint).size();
            const bool paced = c.endpoint == kEventsEndpoint;
            int requests = 0;
            // Closes the window from inside the upload, while its second request is under way. The
            // events upload makes a single request here, so for it the hook never closes anything.
            portal.whileRequestArrives = [&](const QString &) {
                if (++requests == 2)
                    window->close();
            };
            // The results upload asks this before it sends, so its answer is queued ahead of the
            // one for the closing box.
            if (c.endpoint == kResultsEndpoint)
                ui->answerMessage(ui::Yes, QStringLiteral("Sollen alle Wertungen neu übertragen werden?"));
            if (paced)
                ui->answerFile(eventsFile);
            else
                ui->answerMessage(ui::Ok, QStringLiteral("Übertragung abgebrochen!"));
            press(window, QString::fromLatin1(c.button));
            if (paced) {
                // Queued after the click, because for this upload the box comes from the close
                // below and not from the press.
                ui->answerMessage(ui::Ok, QStringLiteral("Übertragung abgebrochen!"));
                window->close(); // between two lines
            }
            portal.whileRequestArrives = nullptr;

            EXPECT_TRUE(ui->allAnswersUsed());
            EXPECT_EQ(portal.records(c.endpoint).size() - before, std::size_t(c.sent));
            const QString counts = QStringLiteral("%1: %2 gesendet").arg(QString::fromUtf8(c.what)).arg(c.sent) +
                                   (confirmedFirst ? QString() : QString::fromUtf8(c.firstUnconfirmed));
            const QString event = QString::fromUtf8(c.event);
            // The box puts the event and the counts on lines of their own, while the log line
            // below joins the same parts with commas.
            EXPECT_EQ(ui->messages().back(), QStringLiteral("Übertragung abgebrochen!\r\r") +
                                                 (event.isEmpty() ? QString() : event + QLatin1Char('\r')) + counts +
                                                 QStringLiteral(".\rDie übrigen wurden nicht gesendet."));
            EXPECT_EQ(ui->shown().back().style, ui::OkOnly | ui::Exclamation);
            // The log has to be read before the deferred delete is sent, since the grid goes with
            // the window.
            ASSERT_FALSE(logLines().isEmpty());
            EXPECT_EQ(logLines().last(), QStringLiteral("-E- Übertragung abgebrochen! ") +
                                             (event.isEmpty() ? QString() : event + QStringLiteral(", ")) + counts +
                                             QStringLiteral(", die übrigen nicht gesendet."));
            // Deletes the closed window now; the check proves that nothing kept it alive, and the
            // next case gets a new one.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(window.isNull());
            window = openWindow();
        }
}

// GIVEN a portal that confirms the first record, answers the second with
// bytes of no meaning and the third with its marks the wrong way round WHEN
// each upload runs THEN the first has its confirmation in the log and each of
// the other two one "-E-" line naming it.
TEST_F(MasterDataTest, EveryUploadNamesTheRecordsThePortalDidNotConfirm)
{
    const QString eventsFile = threeRecordsForEachUpload();
    const TestModeGuard testing(true);
    // The grid shows the athletes file's rows in the order the file gives them.
    const auto startPass = [this](int row) {
        return QStringLiteral("Startpass %1, %2")
            .arg(startPassGrid()->cellText(row, 0), startPassGrid()->cellText(row, 1));
    };
    const struct {
        const char *what;
        const char *button;
        QString endpoint;
        QStringList unconfirmed; // the second and the third record
    } cases[] = {
        {"Athleten",
         "cmdUploadTN",
         kAthletesEndpoint,
         {"Athlet Brandt, Eva: Das Portal hat den Athleten", "Athlet Carstens, Ole: Das Portal hat den Athleten"}},
        {"Startpässe",
         "cmdStartpassUpload",
         kStartPassEndpoint,
         {startPass(1) + QStringLiteral(": Das Portal hat den Startpass"),
          startPass(2) + QStringLiteral(": Das Portal hat den Startpass")}},
        {"Urkundenzeilen",
         "cmdUploadUK",
         kLayoutsEndpoint,
         {"Urkunde Default Urkunde, Zeile 2: Das Portal hat die Urkundenzeile",
          "Urkunde Default Urkunde, Zeile 3: Das Portal hat die Urkundenzeile"}},
        {"Veranstaltungen",
         "cmdUploadVAs",
         kEventsEndpoint,
         {"Zeile 2: Das Portal hat die Veranstaltung", "Zeile 3: Das Portal hat die Veranstaltung"}},
    };
    auto *log = control<widgets::DataGrid>(window, QStringLiteral("dbgOutput"));
    auto *timer = window->findChild<QTimer *>(QStringLiteral("timUploadVAs"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // All cases use the same window, so the log is emptied for each and its first line is the
        // current upload's.
        log->removeAll();
        portal.queue({"-I- eins-II-"});
        // Three replies are queued; an upload with more records, such as the athletes' seven, gets
        // the portal's usual confirmation for the rest.
        portal.queue({randomBytes(300)});
        portal.queue({"-II- verkehrt herum -I-"});
        if (c.endpoint == kEventsEndpoint)
            ui->answerFile(eventsFile);
        press(window, QString::fromLatin1(c.button));
        // Works off the paced events upload at once. For the other uploads the timer is not
        // running and the loop is passed over.
        while (timer->isActive())
            window->timUploadVAs_Timer();
        EXPECT_GE(portal.records(c.endpoint).size(), 3);
        const QStringList lines = logLines();
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.first(), QStringLiteral("-I- eins"));
        QStringList expected;
        for (const QString &record : c.unconfirmed)
            expected << QStringLiteral("-E- ") + record + QStringLiteral(" nicht bestätigt!");
        // Exactly two lines in sending order: a further unconfirmed record, or one named wrongly,
        // would fail here.
        EXPECT_EQ(lines.filter(QStringLiteral("Das Portal hat")), expected);
        EXPECT_TRUE(ui->messages().empty());
    }
}
