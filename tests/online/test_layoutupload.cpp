/*
 * Presses the online window's layout upload button and checks what the fake portal receives: one
 * record for each stored layout line, carrying the event, the layout and the line's own fields.
 * The fixture fills the layout tables, and each test queues the scripted answers before the press
 * that uses them up. Results are then read from the portal's records, the window's log and the
 * progress state.
 */
#include "onlinetesting.h"

#include "online/layoutupload.h"
#include "support/tablereads.h"

namespace {

// Layout 1 with three lines (stored out of order), layout 2 with two, layout
// 3 without any.
class LayoutUploadTest : public OnlineWindowTest {
protected:
    void SetUp() override
    {
        OnlineWindowTest::SetUp();
        dao::Database &db = race.db();
        // Only the five lines inserted below remain, so the tests can count on exactly five
        // records.
        db.execute(QStringLiteral("DELETE FROM Urkundezeilen"));
        db.execute(QStringLiteral("INSERT INTO Urkunde (UK_REF, UK_Name, UK_Beschreibung, UK_Orientation, "
                                  "UK_BlockVerschiebungX, UK_BlockVerschiebungY) VALUES "
                                  "(2, 'Zweite', ' ', 1, 5, -3), (3, 'Leer', ' ', 0, 0, 0)"));
        // Colours are numbers with red in the lowest byte: 33023 = 255 + 128 * 256 arrives as 255,
        // 128, 0, and 65536 as 0, 0, 1. Bold is stored as -1 but sent as 1.
        const struct {
            int ukz, uk, line;
            bool bold;
            int colour;
            const char *text;
        } lines[] = {{1, 1, 3, false, 0, "drei"},
                     {2, 1, 1, true, 33023, "   "},
                     {3, 1, 2, false, 255, "zwei"},
                     {4, 2, 2, false, 65536, "b"},
                     {5, 2, 1, false, 0, "a"}};
        for (const auto &l : lines)
            db.execute(QStringLiteral("INSERT INTO Urkundezeilen (UKZ_REF, UK_REF, UKZ_DBField, UKZ_Zeile, "
                                      "UKZ_Fontname, UKZ_Fontbold, UKZ_Fontsize, UKZ_Farbe, UKZ_XPos, UKZ_YPos, "
                                      "UKZ_DefaultText) VALUES (?, ?, 'TN_Name', ?, 'Arial', ?, 12, ?, 100, 200, ?)"),
                       {l.ukz, l.uk, l.line, l.bold ? -1 : 0, l.colour, QString::fromLatin1(l.text)});
    }
    void upload()
    {
        ui->answerPassword(QStringLiteral("geheim"));
        press(window, QStringLiteral("cmdUploadUK"));
    }
};

} // namespace

TEST_F(LayoutUploadTest, EveryLineOfEveryLayoutInOrderWithTheCurrentEvent)
{
    upload();
    const QList<QStringList> records = portal.records(kLayoutsEndpoint);
    // Stops the test on a wrong count, since the fixed indexes below need all five records.
    ASSERT_EQ(records.size(), 5);
    EXPECT_EQ(records.at(0), (QStringList{"Stadtlauf", "12.05.2024", "Default Urkunde", "0", "TN_Name", "1", "Arial",
                                          "1", "12", "255", "128", "0", "100", "200", " ", "0", "0"}));
    QStringList order;
    // Reduces a record to layout/line/red/blue, which shows the sort order and that each colour
    // stayed with its line.
    for (const QStringList &fields : records)
        order << fields.at(2) + u'/' + fields.at(5) + u'/' + fields.at(9) + u'/' + fields.at(11);
    EXPECT_EQ(order, (QStringList{"Default Urkunde/1/255/0", "Default Urkunde/2/255/0", "Default Urkunde/3/0/0",
                                  "Zweite/1/0/0", "Zweite/2/0/1"}));
    // The last two fields are the layout's block shift, here that of layout 2.
    EXPECT_EQ(records.at(3).mid(15), (QStringList{"5", "-3"}));
    EXPECT_EQ(records.at(1).at(7), QStringLiteral("0")) << "a line not bold";
    EXPECT_EQ(logLines(), QStringList(5, QStringLiteral("-I- OK")));
    EXPECT_FALSE(ui->progressOpen);
    // One progress run, started with the total of five records.
    EXPECT_EQ(ui->progressStarts, std::vector<int>{5});
}

TEST_F(LayoutUploadTest, TestModeAsksNothingAndSendsToTheTestServer)
{
    const TestModeGuard testing(true);
    // The stored portal address leads to a dead port, so records can only arrive if test mode
    // ignores it.
    storeSetting(kOnlineSection, kPortalBaseKeyName,
                 QStringLiteral("http://127.0.0.1:%1/merix/").arg(LoopbackHttpServer::deadPort()));
    press(window, QStringLiteral("cmdUploadUK"));
    EXPECT_EQ(portal.records(kLayoutsEndpoint).size(), 5);
    for (const ScriptedUi::Shown &shown : ui->shown())
        EXPECT_NE(shown.kind, QStringLiteral("password"));
}

TEST_F(LayoutUploadTest, AnEmptyReplyNoEventAndNoLinesAreSaid)
{
    // The first record gets a normal reply and the second an empty one, which ends the upload
    // after two of five records.
    portal.queue({"-I- eins-II-"});
    portal.queue({""});
    ui->answerPassword(QStringLiteral("geheim"));
    ui->answerMessage(ui::Ok, kNoReplyMessage);
    press(window, QStringLiteral("cmdUploadUK"));
    EXPECT_EQ(portal.records(kLayoutsEndpoint).size(), 2);
    EXPECT_FALSE(ui->progressOpen);

    // An event that does not exist: the log keeps its lines, nothing goes out.
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("99"));
    ui->answerPassword(QStringLiteral("geheim"));
    ui->answerMessage(ui::Ok, QStringLiteral("Default-Veranstaltung nicht gefunden!"));
    press(window, QStringLiteral("cmdUploadUK"));
    // This line is still from the first upload, logged without its -II- end mark.
    EXPECT_EQ(logLines(), QStringList{QStringLiteral("-I- eins")});

    // No layout line: the log is cleared and the message shows.
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("1"));
    race->execute(QStringLiteral("DELETE FROM Urkundezeilen"));
    ui->answerPassword(QStringLiteral("geheim"));
    ui->answerMessage(ui::Ok, QStringLiteral("Keine Wertungen zur Übertragung gefunden!"));
    press(window, QStringLiteral("cmdUploadUK"));
    EXPECT_TRUE(logLines().isEmpty());
    // The count runs over the whole test: still the two records of the first upload.
    EXPECT_EQ(portal.records(kLayoutsEndpoint).size(), 2);
    EXPECT_TRUE(ui->allAnswersUsed());
}
