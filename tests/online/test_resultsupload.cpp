/*
 * Checks the results upload against a fake portal: the records that arrive, the log lines, the
 * marks that keep a confirmed entry from being sent twice, and the boxes shown. The ResultsRecord
 * tests call uploadResults directly and look at fields and outcome; the OnlineWindowTest ones
 * press cmdUpload, which returns when the run is over, so dialog answers and portal replies have
 * to be queued before the press. Entries go out fastest first, so the first queued reply meets
 * start number 103. Marks are kept under WT_REF, not under the start number, and carry over from
 * one run to the next within a test.
 */
#include "onlinetesting.h"

#include "core/lastuser.h"
#include "core/logsink.h"
#include "core/printsettings.h"
#include "platform/base/codec1252.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTimer>
#include <functional>
#include <sqlcipher/sqlite3.h>

namespace {

// Start number 103 has the fastest gross time and is sent first, so a single queued reply lands on
// it. This is its line when a text came back but lacks the two markers in their order.
const QString kNotConfirmed103 = QStringLiteral("-E- Startnummer 103: Das Portal hat die Wertung nicht bestätigt!");
// An empty reply's line names the entry, as the closing box sends the user to the log.
QString noData(const QString &startNr)
{
    return QStringLiteral("-E- Startnummer %1: Keine Daten aus dem Internet empfangen!").arg(startNr);
}
const QString kNoData103 = noData(QStringLiteral("103"));

// Event 1 sends these entries (those with a gross time), fastest first.
const QStringList kTimedStartNumbers = {"103", "201", "203", "101", "102", "104"};
// These are WT_REF values in the order marks() gives them, not in sending order, so the two lists
// don't pair up by index: start number 103 is entry 3, 201 is entry 6 and 104 is entry 4.
const QStringList kTimedEntries = {"1", "2", "3", "4", "6", "8"};

// A read fault of the file midway: once armed, the engine refuses the next
// step of whatever statement runs, once.
class StepFault {
public:
    // The database has to outlive this object, because the destructor uses the raw handle once
    // more.
    explicit StepFault(dao::Database &db) : m_db(db.handle())
    {
        // With an interval of 1 SQLite calls onStep about once per virtual machine instruction, so
        // an armed fault strikes at the very next work on this connection. A connection has one
        // progress handler, so a second StepFault on it would replace the first.
        sqlite3_progress_handler(m_db, 1, &StepFault::onStep, this);
    }
    // The handler holds the address of this object; left registered, it would be called with a
    // dangling pointer by the next statement.
    ~StepFault() { sqlite3_progress_handler(m_db, 0, nullptr, nullptr); }
    // A copy would not be registered under its own address, and its destructor would take the
    // handler away from the original.
    StepFault(const StepFault &) = delete;
    StepFault &operator=(const StepFault &) = delete;
    void arm() { m_armed = true; }

private:
    // SQLite takes a plain C function, hence the static method with the object handed through the
    // void pointer. A non-zero result makes the running statement fail as interrupted.
    static int onStep(void *self)
    {
        auto *fault = static_cast<StepFault *>(self);
        const bool refuse = fault->m_armed;
        // Disarmed before the answer is given, so one statement fails and what the program does
        // afterwards on the same connection works again.
        fault->m_armed = false;
        return refuse ? 1 : 0;
    }
    sqlite3 *m_db;
    bool m_armed = false;
};

// Runs uploadResults without the window, so no question and no password come up and the log lines
// collect in a LineLog. Test mode is held off because it would switch the upload to the test
// server's base address.
class ResultsRecord : public ::testing::Test {
protected:
    ScriptedUiGuard ui;
    TestModeGuard normalMode{false};
    RaceDayFixture race;
    FakePortal portal;
    LineLog log;
};

} // namespace

// Entry 1 with split times, a team definition of its class, a relay attribute
// and a place with blanks and two "/"; every other entry is confirmed already,
// so entry 1 is the last record sent although entry 4 is the last row.
TEST_F(ResultsRecord, AnEntrysExactPathAndItsFiftyFiveFields)
{
    race->execute(QStringLiteral("UPDATE Altersklasse SET KL_Startgeld = 7.5, KL_MeisterZeit = '00:35:00' "
                                 "WHERE KL_REF = 1"));
    // The place is split at "/" and its parts keep their blanks: "21244 " and " Buchholz" become
    // fields 31 and 32, and "Nordheide" after the second "/" is not sent.
    race->execute(QStringLiteral("UPDATE Veranstaltung SET VA_Ort = '21244 / Buchholz/Nordheide' WHERE VA_REF = 1"));
    // The attribute's parts travel in another order than they are stored: the name, trimmed, is
    // field 36, the leading 2 is field 37, "SW" is field 38 and 300 is field 39.
    race->execute(QStringLiteral("UPDATE Wertung SET WT_AttribExt = '2,Nordlichter ,300,SW' WHERE WT_REF = 1"));
    // The fixture's own split times for entry 1 have to go first, or they would take the slots
    // before the two inserted here.
    race->execute(QStringLiteral("DELETE FROM Zwischenzeit WHERE WT_REF = 1"));
    race->execute(QStringLiteral("INSERT INTO Zwischenzeit (WT_REF, ZZ_MillSek) VALUES (1, 61000), (1, 125000)"));
    const char *team = "INSERT INTO Mannschaften (VA_REF, MA_Beschreibung, MA_Altersklassen, MA_Wertungsmodus,"
                       " MA_AnzTeilnehmer, MA_SortIndex, MA_MeisterZeit) VALUES (?,?,?,?,?,?,?)";
    // Of the three definitions only this one belongs to event 1 and lists class 1 in "/1/2/". It
    // gives the count "1" in field 34 and the text "~Männer~3~1~1~01:30:00" in field 35.
    race->execute(QString::fromLatin1(team),
                  {1, QStringLiteral("Männer"), QStringLiteral("/1/2/"), 1, 3, 1, "01:30:00"});
    // Same event but class 3 only, so it must not show up in the record of entry 1.
    race->execute(QString::fromLatin1(team),
                  {1, QStringLiteral("Staffel"), QStringLiteral("/3/"), 2, 4, 2, QVariant()});
    // Lists class 1 but belongs to event 2, so a selection by class alone would wrongly count two
    // definitions.
    race->execute(QString::fromLatin1(team), {2, QStringLiteral("Herbst"), QStringLiteral("/1/"), 1, 3, 1, QVariant()});
    // Three slots for two recorded times: the field becomes "61000,125000," with a comma after the
    // last time, as a slot is still free.
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("AnzZZ"), QStringLiteral("3"));
    // The two sections hold different resolutions, so a mix-up would show: "HundSek" gives code 2
    // in field 28, and the unknown "Minuten" of the list section gives 0 in field 29.
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Auflösung"), QStringLiteral("HundSek"));
    storeSetting(QStringLiteral("Listendruck"), QStringLiteral("Auflösung"), QStringLiteral("Minuten"));
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Wertungsmodus"), QStringLiteral("2"));
    // A mark is a setting named after the entry's WT_REF; the value "False" makes a run pass the
    // entry over. Entry 1 gets none and stays the one to send.
    for (const char *wtRef : {"2", "3", "4", "6", "8"})
        storeSetting(kUploadMarksSection, QString::fromLatin1(wtRef), QStringLiteral("False"));

    const ResultsUploadOutcome outcome = uploadResults(false, log, portalRequest, [] { return true; });

    QStringList expected = {"Stadtlauf",
                            "LG Nordheide",
                            "10 km",
                            "1",
                            "100",
                            "199",
                            "Männer 30",
                            "M30",
                            "m",
                            "1985",
                            "1994",
                            "7,5",
                            "2",
                            "FW",
                            "10 km Lauf",
                            "10",
                            "Albers",
                            "Jan",
                            "m",
                            "1990",
                            "LG Nordheide",
                            "1001",
                            "101",
                            "00:40:00",
                            "2400000",
                            "1",
                            "61000,125000,",
                            "2",
                            "0", // a resolution the settings do not know is whole seconds
                            "3",
                            "21244 ",
                            " Buchholz",
                            "12.05.2024",
                            "1",
                            "~Männer~3~1~1~01:30:00",
                            "Nordlichter",
                            "2",
                            "SW",
                            "300",
                            "FW",
                            "1",
                            "2395000",
                            "2",
                            "00:35:00"};
    // Fields 45 to 54 travel empty but still need their separators, or the last flag would not
    // arrive as field 55.
    for (int field = 45; field <= 54; ++field)
        expected << QString();
    expected << QStringLiteral("Y");
    ASSERT_EQ(expected.size(), 55);

    // The payload is built here step by step instead of through encodePortalRecord, so the
    // comparison does not lean on the encoder being checked. "/" has to be replaced because the
    // payload is one segment of the address path.
    QByteArray payload = files::toWindows1252(expected.join(u'#')).toBase64();
    payload.replace('/', '_').replace('+', '-').replace('=', '~');
    EXPECT_EQ(portal.requests(), QStringList{QStringLiteral("regis/addx/") + QString::fromLatin1(payload)});
    const QList<QStringList> records = portal.records(kResultsEndpoint);
    ASSERT_EQ(records.size(), 1);
    // value() gives an empty string for a missing field, so a record that is too short fails with
    // its field number instead of stopping the program.
    for (int i = 0; i < 55; ++i)
        EXPECT_EQ(records.at(0).value(i), expected.at(i)) << "field " << i + 1;
    EXPECT_EQ(log.lines, QStringList{QStringLiteral("-I- OK")});
    EXPECT_EQ(outcome.end, ResultsUploadOutcome::End::Done);
    EXPECT_EQ(outcome.selected, 6);
    EXPECT_EQ(outcome.sent, 1);
    // Confirmed covers the selection, not the run: five entries marked before plus the one sent
    // now make 6, while sent is 1.
    EXPECT_EQ(outcome.confirmed, 6);
}

// The fields an entry takes from elsewhere: fee "10" without decimals, no team
// definition, no relay attribute, an empty special code, split times only
// when "AnzZZ" asks for them; the last row sent carries "Y".
TEST_F(ResultsRecord, EntriesWithoutTeamsSplitsOrRelayAndTheLastFlag)
{
    // The fixture does have split times for entries 1 and 2, so the empty field 27 below comes
    // from this setting and not from missing data.
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("AnzZZ"), QStringLiteral("0"));
    const ResultsUploadOutcome outcome = uploadResults(false, log, portalRequest, [] { return true; });
    EXPECT_EQ(outcome.sent, 6);
    const QList<QStringList> records = portal.records(kResultsEndpoint);
    ASSERT_EQ(records.size(), 6);
    QStringList flags, startNumbers;
    for (const QStringList &fields : records) {
        // Asserted before the fields are read with at(), which must not be called with an index
        // beyond the end.
        ASSERT_EQ(fields.size(), 55);
        flags << fields.at(54);
        startNumbers << fields.at(22);
        EXPECT_EQ(fields.at(26), QString()) << "split times without AnzZZ";
        EXPECT_EQ(fields.at(33), QStringLiteral("0"));
        EXPECT_EQ(fields.at(34), QString());
    }
    EXPECT_EQ(startNumbers, kTimedStartNumbers);
    EXPECT_EQ(flags, (QStringList{"N", "N", "N", "N", "N", "Y"}));
    const QStringList &entry4 = records.at(5); // W30, Brandt Eva
    EXPECT_EQ(entry4.at(11), QStringLiteral("10"));
    EXPECT_EQ(entry4.at(13), QStringLiteral(" ")); // an empty class code travels as one blank
    EXPECT_EQ(entry4.at(39), QString());           // an empty entry code as nothing
    EXPECT_EQ(entry4.at(40), QStringLiteral("0"));
    // Without a relay attribute the two texts are empty while the two numbers are sent as "0", so
    // the receiver finds a number in both places.
    EXPECT_EQ((QStringList{entry4.at(35), entry4.at(36), entry4.at(37), entry4.at(38)}),
              (QStringList{"", "0", "", "0"}));
    const QStringList &entry6 = records.at(1); // relay leg 1 of "Nordlichter", 300
    EXPECT_EQ((QStringList{entry6.at(35), entry6.at(36), entry6.at(37), entry6.at(38)}),
              (QStringList{"Nordlichter", "1", "", "300"}));
    EXPECT_EQ(entry6.at(11), QStringLiteral("8,5"));
}

// The resolutions travel as the program ranks and prints with them: never
// saved, or a text the settings do not know, is whole seconds.
TEST_F(ResultsRecord, TheResolutionsTravelAsTheSettingsShowThem)
{
    const struct {
        const char *stored; // nullptr: never saved
        const char *code;
    } cases[] = {{nullptr, "0"}, {"Minuten", "0"}, {"Sek", "0"}, {"ZehnSek", "1"}, {"MillSek", "3"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(never saved)");
        // The run before has marked what it sent; without this the next case would send nothing
        // and there would be no new record to look at.
        deleteUploadMarks();
        for (const QString &section : {kLastUserSection, kListPrintSection}) {
            // Deleted in both sections for each case, so "never saved" really means an absent key
            // and not the value the fixture or an earlier case left.
            settings::DeleteSetting(appTitle(), section, kResolutionKeyName);
            if (c.stored)
                storeSetting(section, kResolutionKeyName, QString::fromLatin1(c.stored));
        }
        const int before = int(portal.records(kResultsEndpoint).size());
        uploadResults(false, log, portalRequest, [] { return true; });
        const QList<QStringList> records = portal.records(kResultsEndpoint);
        ASSERT_GT(records.size(), before);
        // The list holds the records of all cases so far; the last one belongs to the run just
        // made.
        const QStringList &fields = records.back();
        EXPECT_EQ(fields.at(27), QString::fromLatin1(c.code)) << "ranking resolution";
        EXPECT_EQ(fields.at(28), QString::fromLatin1(c.code)) << "list resolution";
    }
}

// The fixture records split times 790000, 810000, 800000 for entry 1 (start
// number 101) and 1250000 for entry 2 (102): each entry's times land on its own
// record, in recorded order, cut to "AnzZZ" slots; also when the two and a
// third entry share one gross time, and when entries without a time come first.
TEST_F(ResultsRecord, SplitTimesOfSeveralEntriesLandOnTheirOwnRecords)
{
    // The gross times written by one case stay in the database for the next, so the last case has
    // to overwrite the 2500000 of the one before.
    struct Case {
        const char *anzZZ;
        QString entry1, entry2;
        const char *grossTimes; // of entries 1, 2 and 3, when changed
    };
    // A comma follows each time unless that time fills the last slot, and free slots add nothing
    // more. With 4 slots the three times give "790000,810000,800000," and the single one gives
    // "1250000,", not "1250000,,,"; with 2 slots the third time is cut and no comma ends the text.
    const Case cases[] = {
        {"1", "790000", "1250000", nullptr},
        {"2", "790000,810000", "1250000,", nullptr},
        {"4", "790000,810000,800000,", "1250000,", nullptr},
        {"2", "790000,810000", "1250000,", "2500000"},
        {"3", "790000,810000,800000", "1250000,", "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.anzZZ);
        if (c.grossTimes)
            race->execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = %1 WHERE WT_REF IN (1, 2, 3)")
                              .arg(QString::fromLatin1(c.grossTimes)));
        storeSetting(QStringLiteral("LastUser"), QStringLiteral("AnzZZ"), QString::fromLatin1(c.anzZZ));
        deleteUploadMarks();
        const qsizetype before = portal.records(kResultsEndpoint).size();
        // The first argument selects entries without a gross time too. That makes 8 here, and it
        // keeps entries 1 to 3 in the selection when the last case sets their times to 0.
        EXPECT_EQ(uploadResults(true, log, portalRequest, [] { return true; }).sent, 8);
        QMap<QString, QString> splits; // start number -> split field
        for (const QStringList &fields : portal.records(kResultsEndpoint).mid(before))
            splits.insert(fields.value(22), fields.value(26));
        EXPECT_EQ(splits.value(QStringLiteral("101")), c.entry1);
        EXPECT_EQ(splits.value(QStringLiteral("102")), c.entry2);
        // The default "missing" tells a record that never arrived from one that arrived with an
        // empty split field.
        for (const char *other : {"103", "104", "105", "201", "202", "203"})
            EXPECT_EQ(splits.value(QString::fromLatin1(other), QStringLiteral("missing")), QString()) << other;
    }
}

// The progress window opens with the entries of the selection and steps once
// for each, whether it is sent or passed over as confirmed before.
TEST_F(ResultsRecord, TheProgressCountsEveryEntryOfTheSelection)
{
    // The runs build on each other's marks: the first sends the 6 timed entries, the second
    // selects 8 and sends the 2 still unmarked, the third selects 6 and sends none. Reordering
    // them changes the numbers.
    const struct {
        bool loadAll;
        int sent, steps;
    } runs[] = {{false, 6, 6}, {true, 2, 8}, {false, 0, 6}};
    for (const auto &run : runs) {
        SCOPED_TRACE(run.loadAll);
        EXPECT_EQ(uploadResults(run.loadAll, log, portalRequest, [] { return true; }).sent, run.sent);
        ASSERT_FALSE(ui->progressStarts.empty());
        EXPECT_EQ(ui->progressStarts.back(), run.steps);
        EXPECT_EQ(ui->progressSteps, run.steps);
        EXPECT_FALSE(ui->progressOpen);
    }
}

// These ends come back as a reason alone, without a request or a log line; telling the user is
// left to the caller, as the window tests further down show.
TEST_F(ResultsRecord, AMissingEventAnEmptySelectionAndAPlaceWithoutSlashSendNothing)
{
    const auto run = [&] { return uploadResults(false, log, portalRequest, [] { return true; }).end; };
    using End = ResultsUploadOutcome::End;
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("0"));
    EXPECT_EQ(run(), End::NoEvent);
    // A number that is set but belongs to no event ends the run the same way as "0".
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("7"));
    EXPECT_EQ(run(), End::NoEvent);
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("1"));
    race->execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = 0"));
    EXPECT_EQ(run(), End::NoEntries);
    // The times have to be back, or the run would end at the empty selection again and never show
    // what it does about the place.
    race->execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = 1000"));
    race->execute(QStringLiteral("UPDATE Veranstaltung SET VA_Ort = 'Buchholz' WHERE VA_REF = 1"));
    EXPECT_EQ(run(), End::NoPlace);
    EXPECT_TRUE(portal.requests().isEmpty());
    EXPECT_TRUE(log.lines.isEmpty());
}

// --- the upload as the user starts it from the window

TEST_F(OnlineWindowTest, ConfirmedEntriesAreNotSentAgainUntilTheUserAsksOrTheWindowOpensAgain)
{
    // No answers the question whether to send everything again. With no marks yet, all six timed
    // entries go nonetheless.
    upload(ui::No);
    EXPECT_EQ(sentStartNumbers(), kTimedStartNumbers);
    EXPECT_EQ(marks(), kTimedEntries);
    EXPECT_EQ(logLines(), QStringList(6, QStringLiteral("-I- OK")));
    EXPECT_EQ(ui->messages().back(),
              QStringLiteral("Wertungen übertragen!\r\rVeranstaltung: Stadtlauf\r6 von 6 bestätigt"));

    // Nothing is sent this time, yet the box still says 6 of 6, because entries confirmed by an
    // earlier run count as well.
    upload(ui::No);
    EXPECT_EQ(portal.requests().size(), 6);
    EXPECT_EQ(ui->messages().back(),
              QStringLiteral("Wertungen übertragen!\r\rVeranstaltung: Stadtlauf\r6 von 6 bestätigt"));

    // Yes wipes the marks before the run, so the same six go out again and are marked anew.
    upload(ui::Yes);
    EXPECT_EQ(portal.requests().size(), 12);
    EXPECT_EQ(marks(), kTimedEntries);

    window->close();
    // Closing deletes the window by a deferred delete, which needs an event loop to be carried
    // out. None is running here, so the event is delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    window = openWindow();
    // Opening the window clears the marks, so the No below sends all six again: 12 requests become
    // 18.
    EXPECT_TRUE(marks().isEmpty());
    upload(ui::No);
    EXPECT_EQ(portal.requests().size(), 18);
}

// GIVEN two events "Stadtlauf", in 21244/Buchholz and in 70173/Stuttgart WHEN
// the results of each are sent as the current event THEN the question before
// and the box after name the event sent as the event lists tell it from the
// other, and only its entries go.
TEST_F(OnlineWindowTest, TheUploadNamesTheEventItSends)
{
    // With the name now shared, the name alone no longer tells the events apart, and the place is
    // added to it. In the other tests event 1 is shown as plain "Stadtlauf".
    race->execute(QStringLiteral("UPDATE Veranstaltung SET VA_Name = 'Stadtlauf' WHERE VA_REF = 2"));
    const struct {
        const char *current;
        QString named;
        QString confirmed;
        QStringList startNumbers;
    } cases[] = {
        {"1", QStringLiteral("Veranstaltung: Stadtlauf 21244/Buchholz"), QStringLiteral("6 von 6 bestätigt"),
         kTimedStartNumbers},
        {"2", QStringLiteral("Veranstaltung: Stadtlauf 70173/Stuttgart"), QStringLiteral("1 von 1 bestätigt"), {"101"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.current);
        storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QString::fromLatin1(c.current));
        const qsizetype before = portal.records(kResultsEndpoint).size();
        upload(ui::Yes);
        EXPECT_TRUE(ui->allAnswersUsed());
        const std::vector<QString> messages = ui->messages();
        ASSERT_GE(messages.size(), 2u);
        // The question is the last message but one, since the password box is not among the
        // messages and the closing box comes after it.
        EXPECT_EQ(messages[messages.size() - 2],
                  c.named + QStringLiteral("\r\rSollen alle Wertungen neu übertragen werden?\r\rJA = komplette alle "
                                           "Wertungen\rNEIN = nur die noch nicht übertragenen Wertungen"));
        EXPECT_EQ(messages.back(),
                  QStringLiteral("Wertungen übertragen!\r\r") + c.named + QLatin1Char('\r') + c.confirmed);
        // One start number per record, so the count of records taken before the run is also the
        // offset of the first new one.
        EXPECT_EQ(sentStartNumbers().mid(before), c.startNumbers);
    }
}

TEST_F(OnlineWindowTest, EntriesSharingAStartNumberAreEachSentAndMarked)
{
    // With 2600000 ms the new entry sorts after 102 and before 104, so 101 appears twice in the
    // sending order. Marks kept by start number would merge the two; under WT_REF they are "1" and
    // "10", and the second run sends nothing.
    race.addEntry({.wt = 10,
                   .la = 1,
                   .kl = 1,
                   .di = 1,
                   .tn = 7,
                   .startNr = 101,
                   .platz = 3,
                   .grossMs = 2600000,
                   .netMs = 2600000});
    upload(ui::No);
    EXPECT_EQ(sentStartNumbers(), (QStringList{"103", "201", "203", "101", "102", "101", "104"}));
    EXPECT_TRUE(marks().contains(QStringLiteral("1")));
    EXPECT_TRUE(marks().contains(QStringLiteral("10")));
    upload(ui::No);
    EXPECT_EQ(portal.requests().size(), 7);
}

TEST_F(OnlineWindowTest, AnEmptyReplyIsLoggedAndTheNextEntryFollows)
{
    // One reply is queued, so it goes to start number 103 and the other five get the portal's
    // usual confirmation.
    portal.queue({""});
    upload(ui::No);
    EXPECT_EQ(logLines(), (QStringList{kNoData103, "-I- OK", "-I- OK", "-I- OK", "-I- OK", "-I- OK"}));
    EXPECT_FALSE(marks().contains(QStringLiteral("3")));
    EXPECT_EQ(ui->messages().back(),
              QStringLiteral("Nicht alle Wertungen wurden bestätigt!\r\rVeranstaltung: Stadtlauf\r5 von 6 bestätigt, 1 "
                             "nicht bestätigt.\rDie nicht bestätigten Wertungen stehen im "
                             "Protokoll."));
    // The next run sends only the entry still unconfirmed.
    upload(ui::No);
    // The first run made six requests, so everything from index 6 on belongs to the second. Its
    // log holds a single line, as the lines of the earlier run are gone.
    EXPECT_EQ(sentStartNumbers().mid(6), QStringList{QStringLiteral("103")});
    EXPECT_EQ(logLines(), QStringList{QStringLiteral("-I- OK")});
}

// Replies that do not confirm: an "-E-" line each, no mark, the run goes on.
TEST_F(OnlineWindowTest, RepliesWithoutConfirmationMarkNothing)
{
    net::Limits tight = net::limits();
    // The cap is what turns the fourth case into a failure: "-I- OK-II-" and 300 blanks make 310
    // bytes, over the 200 allowed. The text would confirm the entry if it were read, but it counts
    // as no data.
    tight.maxTextBytes = 200;
    const NetLimitsGuard limits(tight);
    // An error page is a reply with a text, so it is logged as not confirmed because it lacks the
    // markers; an empty or refused body is logged as no data.
    const struct {
        const char *name;
        FakePortal::Reply reply;
        QString line;
    } cases[] = {
        {"only -I-", {"-I- gespeichert"}, kNotConfirmed103},
        {"-II- first", {"-II- Fehler -I-"}, kNotConfirmed103},
        {"error page", {"<html><body><h1>500 Internal Server Error</h1></body></html>", 500}, kNotConfirmed103},
        {"beyond the size cap", {"-I- OK-II-" + QByteArray(300, ' ')}, kNoData103},
        {"empty body", {""}, kNoData103},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        portal.queue(c.reply);
        // Yes wipes the marks of the case before, so all six are sent again and 103 is the first
        // to meet the queued reply.
        upload(ui::Yes);
        const QStringList lines = logLines();
        ASSERT_EQ(lines.size(), 6);
        EXPECT_EQ(lines.at(0), c.line);
        EXPECT_EQ(lines.at(1), QStringLiteral("-I- OK"));
        EXPECT_FALSE(marks().contains(QStringLiteral("3")));
        EXPECT_EQ(marks().size(), 5);
        EXPECT_TRUE(ui->messages().back().startsWith(
            QStringLiteral("Nicht alle Wertungen wurden bestätigt!\r\rVeranstaltung: Stadtlauf\r5 von "
                           "6 bestätigt, 1 nicht bestätigt.")));
    }
}

// A connection that fails does not end the run: each of the six entries is tried, gets its own log
// line and stays unmarked for the next run.
TEST_F(OnlineWindowTest, ARefusedConnectionSendsNothingAndMarksNothing)
{
    storeSetting(kOnlineSection, kPortalBaseKeyName,
                 QStringLiteral("http://127.0.0.1:%1/merix/").arg(LoopbackHttpServer::deadPort()));
    upload(ui::No);
    QStringList lines;
    for (const QString &startNr : kTimedStartNumbers)
        lines << noData(startNr);
    EXPECT_EQ(logLines(), lines);
    EXPECT_TRUE(marks().isEmpty());
    EXPECT_EQ(ui->messages().back(),
              QStringLiteral("Nicht alle Wertungen wurden bestätigt!\r\rVeranstaltung: Stadtlauf\r0 von 6 bestätigt, 6 "
                             "nicht bestätigt.\rDie nicht bestätigten Wertungen stehen im "
                             "Protokoll."));
}

TEST_F(OnlineWindowTest, AnEventPlaceWithoutSlashShowsItsMessageAndNothingFollows)
{
    race->execute(QStringLiteral("UPDATE Veranstaltung SET VA_Ort = 'Buchholz' WHERE VA_REF = 1"));
    ui->answerMessage(ui::No, QStringLiteral("Sollen alle Wertungen neu übertragen werden?"));
    ui->answerPassword(QStringLiteral("geheim"));
    // The place is looked at after the question and the password, so both have to be answered
    // before this message can come.
    ui->answerMessage(ui::Ok, QStringLiteral("Keine PLZ oder Ort für die Veranstaltung angegeben!"));
    press(window, QStringLiteral("cmdUpload"));
    EXPECT_TRUE(portal.requests().isEmpty());
    EXPECT_EQ(ui->shown().back().style, ui::OkOnly | ui::Critical);
}

TEST_F(OnlineWindowTest, NoCurrentEventAndNoEntriesAreSaid)
{
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("0"));
    ui->answerMessage(ui::No).answerPassword(QStringLiteral("geheim"));
    ui->answerMessage(ui::Ok, QStringLiteral("Default-Veranstaltung nicht gefunden!"));
    press(window, QStringLiteral("cmdUpload"));
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("2"));
    // Entry 9 is the only one of event 2; without a gross time it drops out and the selection is
    // empty.
    race->execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = 0 WHERE WT_REF = 9"));
    ui->answerMessage(ui::No).answerPassword(QStringLiteral("geheim"));
    ui->answerMessage(ui::Ok, QStringLiteral("Keine Wertungen zur Übertragung gefunden!"));
    press(window, QStringLiteral("cmdUpload"));
    EXPECT_TRUE(portal.requests().isEmpty());
}

// The marks are wiped only after the password was given.
TEST_F(OnlineWindowTest, AWrongPasswordSendsNothingAndKeepsTheMarks)
{
    upload(ui::No);
    // A wrong password, an empty one and a cancelled box, in this order. The question is answered
    // with Yes each time, so marks wiped before the password check would be missing below.
    for (const std::optional<QString> &answer : {std::optional<QString>(QStringLiteral("falsch")),
                                                 std::optional<QString>(QString()), std::optional<QString>()}) {
        ui->answerMessage(ui::Yes, QStringLiteral("Sollen alle Wertungen neu übertragen werden?"));
        ui->answerPassword(answer);
        press(window, QStringLiteral("cmdUpload"));
    }
    EXPECT_EQ(portal.requests().size(), 6);
    EXPECT_EQ(marks(), kTimedEntries);
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST_F(OnlineWindowTest, TestModeAsksNoPasswordAndSendsToTheTestServer)
{
    const TestModeGuard testing(true);
    // The normal base points to a port where nobody listens, so the records can only have arrived
    // through the test base.
    storeSetting(kOnlineSection, kPortalBaseKeyName,
                 QStringLiteral("http://127.0.0.1:%1/merix/").arg(LoopbackHttpServer::deadPort()));
    ui->answerMessage(ui::No, QStringLiteral("Sollen alle Wertungen neu übertragen werden?"));
    ui->answerMessage(ui::Ok, QStringLiteral("Wertungen übertragen!"));
    press(window, QStringLiteral("cmdUpload"));
    EXPECT_EQ(sentStartNumbers(), kTimedStartNumbers);
    for (const ScriptedUi::Shown &shown : ui->shown())
        EXPECT_NE(shown.kind, QStringLiteral("password"));
}

TEST_F(OnlineWindowTest, ShiftWithYesSelectsEntriesWithoutTimes)
{
    // Shift adds a question of its own before the usual one. Answered with No, the run goes on
    // with the timed entries alone.
    ui->shift = true;
    ui->answerMessage(ui::No, QStringLiteral("Wirklich alle Wertungen (auch ohne Zeiten) übertragen?"));
    upload(ui::No);
    EXPECT_EQ(portal.requests().size(), 6);
    EXPECT_EQ(ui->shown().front().style, ui::YesNo | ui::Critical);

    // Shift is still held. The selection grows to 8, and the box below counts the six confirmed by
    // the first run together with the two new ones.
    ui->answerMessage(ui::Yes, QStringLiteral("Wirklich alle Wertungen (auch ohne Zeiten) übertragen?"));
    upload(ui::No);
    // Only the two entries without a time are new; the others are confirmed already.
    QStringList added = sentStartNumbers().mid(6);
    added.sort();
    EXPECT_EQ(added, (QStringList{"105", "202"}));
    EXPECT_EQ(ui->messages().back(),
              QStringLiteral("Wertungen übertragen!\r\rVeranstaltung: Stadtlauf\r8 von 8 bestätigt"));
}

TEST_F(OnlineWindowTest, FieldsThatCannotTravelAreLoggedAndSentChanged)
{
    // "#" would open a new field and becomes a blank, "Ł" has no place in Windows-1252 and becomes
    // "?", while "€" has one and travels unchanged. So field 17 is logged and field 18 is not.
    race->execute(QStringLiteral("UPDATE Teilnehmer SET TN_Vorname = 'Albers#Łukasz', TN_Zuname = 'J€n' "
                                 "WHERE TN_REF = 1"));
    upload(ui::No);
    EXPECT_EQ(logLines().filter(QStringLiteral("geändert")),
              QStringList{QStringLiteral("-E- Startnummer 101: Feld 17 geändert!")});
    // Start number 101 has the fourth fastest time, hence index 3.
    const QStringList entry1 = portal.records(kResultsEndpoint).at(3);
    ASSERT_EQ(entry1.size(), 55);
    EXPECT_EQ(entry1.at(16), QStringLiteral("Albers ?ukasz"));
    EXPECT_EQ(entry1.at(17), QStringLiteral("J€n"));
    EXPECT_TRUE(marks().contains(QStringLiteral("1")));
}

// A portal that answers nothing ends each request at the time-out; meanwhile
// the program handles its events with the function buttons disabled.
TEST_F(OnlineWindowTest, AStalledPortalEndsInTheTimeOutWithTheWindowResponsive)
{
    net::Limits tight = net::limits();
    // Short enough for a quick test, long enough that the records after the
    // stalled one are answered in time on a loaded machine.
    tight.connectTimeoutMs = 1000;
    tight.stallTimeoutMs = 500;
    const NetLimitsGuard limits(tight);
    // Only the first request stalls; the five after it are answered, so they are confirmed and
    // marked as usual.
    portal.queue({"", 200, LoopbackHttpServer::Delivery::Stalled});
    bool handledWhileWaiting = false;
    bool buttonDisabled = false;
    // The timer fires only if events are handled while the upload waits, since the call below does
    // not return before the run is over. The two flags therefore stay false if the wait blocks the
    // program.
    QTimer::singleShot(0, window, [&] {
        handledWhileWaiting = window->isRunning();
        buttonDisabled = !control<QAbstractButton>(window, QStringLiteral("cmdUpload"))->isEnabled();
    });
    upload(ui::No);
    EXPECT_TRUE(handledWhileWaiting);
    EXPECT_TRUE(buttonDisabled);
    EXPECT_EQ(logLines().value(0), kNoData103);
    EXPECT_EQ(logLines().size(), 6);
    EXPECT_EQ(marks().size(), 5);
    EXPECT_FALSE(window->isRunning());
    EXPECT_TRUE(control<QAbstractButton>(window, QStringLiteral("cmdUpload"))->isEnabled());
}

// Split times that cannot be read, before the first record or midway (the
// fault comes as start number 101, the one with split times, is read): the
// run ends with the one error dialog and its log line, no entry of the run is
// marked sent and no record goes out without its split times.
TEST_F(OnlineWindowTest, AFaultReadingSplitTimesEndsTheRunAndMarksNothing)
{
    // Split times are read only when this setting asks for them; with "0" the renamed table would
    // never be noticed.
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("AnzZZ"), QStringLiteral("3"));
    StepFault fault(race.db());
    struct Case {
        const char *name;
        const char *schema;
        bool faultAfterThird;
        QStringList sent;
    };
    // The second case undoes the rename of the first, so the order is fixed: only with the table
    // back can the run reach the third record.
    const Case cases[] = {
        {"the split times cannot be read", "ALTER TABLE Zwischenzeit RENAME TO ZwischenzeitWeg", false, {}},
        {"a read fault midway", "ALTER TABLE ZwischenzeitWeg RENAME TO Zwischenzeit", true, {"103", "201", "203"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        race->execute(QString::fromLatin1(c.schema));
        deleteUploadMarks();
        int requests = 0;
        // The fault is armed while the third request, start number 203, is under way. The next
        // thing the run reads from the database then fails, before 101 is sent.
        portal.whileRequestArrives = [&](const QString &) {
            if (++requests == 3 && c.faultAfterThird)
                fault.arm();
        };
        const qsizetype before = portal.records(kResultsEndpoint).size();
        const size_t errors = ui->errors().size();
        ui->answerMessage(ui::No, QStringLiteral("Sollen alle Wertungen neu übertragen werden?"));
        ui->answerPassword(QStringLiteral("geheim"));
        ui->answerError(QStringLiteral("w"), QStringLiteral("cmdUpload_Click"));
        press(window, QStringLiteral("cmdUpload"));
        EXPECT_TRUE(ui->allAnswersUsed());
        EXPECT_EQ(ui->errors().size(), errors + 1);
        EXPECT_EQ(sentStartNumbers().mid(before), c.sent);
        // Three records were confirmed in the second case and still have no mark, so the next run
        // sends them again.
        EXPECT_TRUE(marks().isEmpty());
        ASSERT_FALSE(logLines().isEmpty());
        EXPECT_TRUE(logLines().last().startsWith(QStringLiteral("-E- Übertragung abgebrochen: ")));
        EXPECT_TRUE(logLines().last().endsWith(QStringLiteral(" Keine Wertung wurde als übertragen vermerkt.")));
        for (const QString &message : ui->messages())
            EXPECT_FALSE(message.contains(QStringLiteral("bestätigt"))) << message.toStdString();
    }
}

TEST_F(OnlineWindowTest, ClosingDuringARunEndsItAfterTheCurrentRecord)
{
    // The close waits in the event queue until the upload handles events during its first request.
    // That record is still finished and confirmed, and the run stops before the second.
    QTimer::singleShot(0, window, [&] { window->close(); });
    ui->answerMessage(ui::No, QStringLiteral("Sollen alle Wertungen neu übertragen werden?"));
    ui->answerPassword(QStringLiteral("geheim"));
    ui->answerMessage(ui::Ok, QStringLiteral("Übertragung abgebrochen!"));
    press(window, QStringLiteral("cmdUpload"));
    EXPECT_EQ(portal.requests().size(), 1);
    EXPECT_EQ(ui->messages().back(),
              QStringLiteral("Übertragung abgebrochen!\r\rVeranstaltung: Stadtlauf\rWertungen: 1 "
                             "gesendet.\rDie übrigen wurden nicht gesendet."));
    // Unlike a run that ends in a read fault, one ended by closing keeps the marks of what was
    // confirmed.
    EXPECT_EQ(marks(), QStringList{QStringLiteral("3")});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_NE(storedSetting(kOnlineSection, QStringLiteral("VALink")), QStringLiteral("<absent>"));
}
