/*
 * Runs a portal download against a race-day database and reads the result back from the tables,
 * the settings, the log lines and the closing box. A reply is put together from record helpers and
 * then takes one of three ways: through the fake portal's HTTP server, straight into the record
 * booking, or by a click in the online window. Position carries meaning in a reply: a race belongs
 * to the event before it, a class to the race before it, an entry to the class and discipline
 * before it. Answers to questions and boxes must be queued before the call that shows them.
 */
#include "db/workingdatabase.h"
#include "downloadtesting.h"
#include "gui/MdiChild.h"
#include "imports/registrationtesting.h"
#include "online/bookdownload.h"
#include "onlinetesting.h"
#include "platform/base/apptitle.h"
#include "platform/base/outsidetext.h"
#include "platform/base/settings.h"
#include "support/faultyfiles.h"
#include "support/queryplans.h"
#include "support/tablereads.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// The writes of the program's settings file as a program watching its folder
// sees them: each write puts a new whole file in its place, made there or moved
// there (the store opens the file for writing also when it only reads it, so a
// closing tells nothing). The moves away are watched too: the system merges
// alike events that follow one another unread.
class SettingsFileWatch {
public:
    // Without IN_NONBLOCK the read loop in writes() would hang once the queue is empty, as it goes
    // on until read() yields nothing. The kernel queues events from the moment the watch is added,
    // so a test counts from where it creates this object.
    SettingsFileWatch() : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // inotify can only watch a path that exists, so the folder is made first; on a fresh store
        // nothing may have written a setting yet.
        QDir().mkpath(settings::storeFolder());
        // The watch sits on the folder and not on the file, because a watch on a file follows its
        // inode: after the first replacement it would look at the old file and miss each later
        // write.
        EXPECT_GE(::inotify_add_watch(m_fd, QFile::encodeName(settings::storeFolder()).constData(),
                                      IN_CREATE | IN_MOVED_FROM | IN_MOVED_TO),
                  0);
    }
    // Closing the descriptor also drops the watch and the events still queued on it.
    ~SettingsFileWatch() { ::close(m_fd); }
    // The object owns the descriptor. A copy would close the same number a second time, by which
    // point it may belong to another file.
    SettingsFileWatch(const SettingsFileWatch &) = delete;
    SettingsFileWatch &operator=(const SettingsFileWatch &) = delete;

    // The writes since the last call.
    int writes()
    {
        // The kernel reports names as raw bytes, so the expected name is encoded the same way
        // before the comparison. Other files written in the same folder don't count.
        const QByteArray file = QFile::encodeName(appTitle() + QStringLiteral(".ini"));
        int count = 0;
        // The buffer is read in place as inotify_event headers, hence the alignment. One read()
        // can return several events, each a header followed by its name; an event is not split
        // between two reads, so no remainder has to be carried over.
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = ::read(m_fd, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < got;) {
                // The name behind the header is padded with zero bytes, and comparing it as a C
                // string stops at the first of them. An event without a name has len 0, and its
                // name must not be read, which is why len is tested before the comparison.
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                if ((event->mask & (IN_CREATE | IN_MOVED_TO)) && event->len > 0 && file == event->name)
                    ++count;
                // The len field includes the padding, so header size plus len lands exactly on the
                // next header. Stepping by the length of the name itself would end up inside the
                // padding.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        // The queue is empty now, so a call whose result is ignored serves to forget the writes
        // made so far; ADownloadWritesTheSettingsOnce does that after it has reset its settings.
        return count;
    }

private:
    // Owned by this object and open for its whole life; events gather in the kernel between two
    // calls of writes().
    int m_fd;
};

// The tables that tableCounts() looks at. Tests compare the whole map of counts, so a stray row in
// one of these tables fails a test that never names the table. A table a record can write to has
// to be listed here to get that protection.
const char *const kBookedTables[] = {"Veranstaltung", "Lauf",          "Altersklasse", "Disziplin",
                                     "Mannschaften",  "Landesverband", "Urkunde",      "Urkundezeilen",
                                     "Verein",        "Teilnehmer",    "Wertung",      "Anmeldung"};

// Works without the window. The download() method takes the whole way, from the request to the
// booking of registrations, settings and summary line; book() enters at the record booking, so
// registrations stay in Anmeldung and there is no summary line. Each test gets a new race day, but
// calls within one test build on each other.
class EventDownloadTest : public ::testing::Test {
protected:
    // Serves the records under one fixed key, so a later call in the same test replaces the
    // earlier reply and the stored key stays the same. Questions the download asks are answered
    // from the script in ui.
    EventDownload download(const QStringList &records)
    {
        portal.serveEvent(QStringLiteral("portallauf"), portalReply(records));
        // The callback is asked after each piece of the reply whether to go on; answering true
        // lets the run reach its end. AStoppedDownloadKeepsWhatItBookedAndSaysWhatItDidNotRead
        // passes one that turns false.
        return downloadEvent(portal.eventKey(QStringLiteral("portallauf")), true, log, [] { return true; });
    }
    PortalRecordCounts book(const QString &replyText)
    {
        // The keys start empty on each call, so the text has to bring its own event, race and
        // class before anything that hangs under them. Tests that need the keys afterwards, or
        // want to preset them, call bookPortalRecords themselves.
        DownloadKeys keys;
        return bookPortalRecords(splitPortalReply(replyText), keys, log, {});
    }
    // Joins the records into a reply text with the leading piece "OK". That piece has number 0,
    // which is why the first record given here is called "Satz 1" in error lines.
    PortalRecordCounts book(const QStringList &records) { return book(portalReplyText(records)); }

    std::map<std::string, int> tableCounts()
    {
        // Keyed by std::string so that two maps compare by table name; with const char * keys they
        // would compare addresses.
        std::map<std::string, int> counts;
        for (const char *table : kBookedTables)
            counts[table] = count(race.db(), table);
        return counts;
    }
    QStringList errorLines() const
    {
        // Keeps the order of the log, so a comparison with a list also checks that the errors came
        // in the order of the records. The closing summary is among them when it starts with "-E-"
        // too, as it does after a refused record.
        QStringList errors;
        for (const QString &line : log.lines)
            if (line.startsWith(QLatin1String("-E-")))
                errors << line;
        return errors;
    }

    // Declared first, hence built before the race day and the portal and destroyed after them: the
    // scripted answers are in place for as long as those exist.
    ScriptedUiGuard ui;
    RaceDayFixture race;
    FakePortal portal;
    // Collects lines over all calls of a test. A test that looks at the lines of one run clears it
    // beforehand.
    LineLog log;
};

// The race day's "Stadtlauf" as the portal sends it: its name, place and day.
QString raceDayEventRecord()
{
    // The day is given because the helper's own default is 16.05.2026. With 12.05.2024 the record
    // agrees with stored event 1 in name, place and day, so the records after it go to that event.
    return downloadEventRecord(QStringLiteral("Stadtlauf"), QStringLiteral("2"), QStringLiteral("3"),
                               QStringLiteral("12.05.2024"));
}

// Eleven records, the number the summaries report as read. Tests rely on two positions: index 0 is
// the event record, which they replace to get an event of another name, and index 1 is the race,
// whose number range one of them narrows.
QStringList wholeEvent()
{
    // Kruse carries start number 150 and becomes an entry at once. Lange carries "0" and is kept
    // as a registration until all records are booked. Order decides the class: Kruse stands behind
    // the men's class and its discipline, Lange behind the women's, and the association and
    // certificate records between them don't change that.
    return {downloadEventRecord(QStringLiteral("Portallauf 2026")),
            raceRecord(QStringLiteral("10 km")),
            classRecord(QStringLiteral("Männer"), QStringLiteral("M"), QStringLiteral("m")),
            disciplineRecord(QStringLiteral("10 km Lauf")),
            teamRecord(QStringLiteral("Männerteam")),
            meldungRecord({QStringLiteral("Kruse"), QStringLiteral("Hannes"), QStringLiteral("m"),
                           QStringLiteral("1990"), QStringLiteral("150"), QStringLiteral("SV Portal"),
                           QStringLiteral("41:40"), QStringLiteral("2500000")}),
            classRecord(QStringLiteral("Frauen"), QStringLiteral("W"), QStringLiteral("w"), QStringLiteral("9.50")),
            disciplineRecord(QStringLiteral("10 km Lauf")),
            portalRecord("#A", {QStringLiteral("Niedersachsen"), QStringLiteral("NLVX")}),
            portalRecord("#U", {QStringLiteral("Portal Urkunde"), QString(), QStringLiteral("1"), QString(),
                                QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("TN_Vorname"),
                                QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("24"), QStringLiteral("300"),
                                QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1000"),
                                QStringLiteral("2000"), QStringLiteral("Name"), QStringLiteral("Arial")}),
            meldungRecord({QStringLiteral("Lange"), QStringLiteral("Mia"), QStringLiteral("w"), QStringLiteral("1991"),
                           QStringLiteral("0"), QStringLiteral("SV Portal")})};
}

} // namespace

// GIVEN an event with a race numbering 100 to 200, two classes with a
// discipline each, a team, an association, a certificate line, one entered
// and one registered participant WHEN it is downloaded twice THEN the first
// run adds exactly those rows and books the registration after the entry, the
// second adds none.
TEST_F(EventDownloadTest, AWholeEventBecomesTheCurrentEventAndASecondDownloadAddsNoRow)
{
    // Set to a value the event record doesn't ask for, so that the later "HundSek" can only come
    // from this download.
    storeSetting(QStringLiteral("Listendruck"), QStringLiteral("Auflösung"), QStringLiteral("Sek"));
    const std::map<std::string, int> before = tableCounts();
    const EventDownload outcome = download(wholeEvent());
    ASSERT_EQ(outcome.end, EventDownload::End::Done);
    EXPECT_EQ(errorLines(), QStringList());

    // Counts are stated as additions to what the race day holds. The two clubs are "LG Portal",
    // the event's organiser, and "SV Portal" of the two runners. Anmeldung isn't listed, so it
    // must end as it began: Lange's registration was stored and then used up by its booking.
    std::map<std::string, int> expected = before;
    for (const auto &[table, added] : std::map<std::string, int>{{"Veranstaltung", 1},
                                                                 {"Lauf", 1},
                                                                 {"Altersklasse", 2},
                                                                 {"Disziplin", 2},
                                                                 {"Mannschaften", 1},
                                                                 {"Landesverband", 1},
                                                                 {"Urkunde", 1},
                                                                 {"Urkundezeilen", 1},
                                                                 {"Verein", 2},
                                                                 {"Teilnehmer", 2},
                                                                 {"Wertung", 2}})
        expected[table] += added;
    EXPECT_EQ(tableCounts(), expected);

    // The key is looked up by name and then compared with the outcome, so a download that reports
    // the key of another event is noticed.
    const QVariant event = value(race.db(), QStringLiteral("SELECT VA_REF FROM Veranstaltung WHERE VA_Name = ?"),
                                 {QStringLiteral("Portallauf 2026")});
    EXPECT_EQ(outcome.vaRef, event.toInt());
    // The postcode and town come as separate fields and are stored as one text with a slash
    // between them. The later search for a stored event depends on this form.
    EXPECT_EQ(row(race.db(),
                  QStringLiteral("SELECT VA_Ort, VE_Name FROM Veranstaltung INNER JOIN Verein ON Verein.VE_REF = "
                                 "Veranstaltung.VE_REF WHERE VA_REF = ?"),
                  {event}),
              QStringLiteral("21244/Buchholz|LG Portal"));
    EXPECT_EQ(value(race.db(), QStringLiteral("SELECT VA_Datum FROM Veranstaltung WHERE VA_REF = ?"), {event})
                  .toDateTime()
                  .date(),
              QDate(2026, 5, 16));
    // A download that ends whole makes its event the current one. The record's "2" and "3" become
    // the resolutions HundSek for lists and MillSek for the ranking; the two settings share the
    // key "Auflösung" and differ only in their section.
    EXPECT_EQ(storedSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA")), event.toString());
    EXPECT_EQ(storedSetting(QStringLiteral("Listendruck"), QStringLiteral("Auflösung")), QStringLiteral("HundSek"));
    EXPECT_EQ(storedSetting(QStringLiteral("LastUser"), QStringLiteral("Auflösung")), QStringLiteral("MillSek"));
    EXPECT_EQ(storedSetting(QStringLiteral("LastUser"), QStringLiteral("AnzZZ")), QStringLiteral("2"));
    EXPECT_EQ(storedSetting(kOnlineSection, QStringLiteral("VALink")), portal.eventKey(QStringLiteral("portallauf")));

    // The registered participant follows the entered one; the entered one is ranked.
    const QString entries = QStringLiteral(
        "SELECT TN_Vorname, TN_Zuname, KL_Kz, WT_StartNr, WT_Platz, WT_Zeit, WT_MillSek, WT_MillSekNetto FROM Wertung "
        "INNER JOIN Teilnehmer ON Teilnehmer.TN_REF = Wertung.TN_REF INNER JOIN Altersklasse ON "
        "Altersklasse.KL_REF = Wertung.KL_REF INNER JOIN Lauf ON Lauf.LA_REF = Wertung.LA_REF WHERE Lauf.VA_REF = ? "
        "ORDER BY WT_StartNr");
    // 41:40 is 2,500 seconds, hence 2,500,000 ms, and the text is stored with its hours. Lange
    // gets 151, one above the highest number 150 in a range from 100 to 200. Her place stays 0
    // because she has no time.
    EXPECT_EQ(rows(race.db(), entries, {event}),
              (QStringList{"Kruse|Hannes|M|150|1|00:41:40|2500000|0", "Lange|Mia|W|151|0|00:00:00|0|0"}));
    EXPECT_EQ(count(race.db(), "Anmeldung"), 0);
    // The comparison is made inside SQL because the class key is only assigned during booking. A
    // team lists its classes between slashes, and this one came after the men's class alone, so
    // the list must be that single key.
    EXPECT_EQ(value(race.db(),
                    QStringLiteral("SELECT MA_Altersklassen = '/' || KL_REF || '/' FROM Mannschaften, Altersklasse "
                                   "WHERE MA_Beschreibung = 'Männerteam' AND KL_Kz = 'M' AND VA_REF = ?"),
                    {event})
                  .toInt(),
              1);
    // The record's empty second field is stored as "-". The colour 65791 is 255 + 0 × 256 + 1 ×
    // 65536, which is the record's 300, 0, 1 with the 300 held at 255.
    EXPECT_EQ(row(race.db(),
                  QStringLiteral("SELECT UK_Beschreibung, UK_Orientation, UKZ_Zeile, UKZ_Farbe, UKZ_Fontname FROM "
                                 "Urkunde INNER JOIN Urkundezeilen ON Urkunde.UK_REF = Urkundezeilen.UK_REF WHERE "
                                 "UK_Name = 'Portal Urkunde'"),
                  {}),
              QStringLiteral("-|1|1|65791|Arial"));
    // The "#V" line keeps its first character, the others lose it.
    ASSERT_GE(log.lines.size(), 3);
    // Records are logged as they arrive and begin with an "x" before the tag; only the event's
    // line shows it.
    EXPECT_TRUE(log.lines.at(0).startsWith(QStringLiteral("x#V"))) << log.lines.at(0).toStdString();
    EXPECT_TRUE(log.lines.at(1).startsWith(QStringLiteral("#L"))) << log.lines.at(1).toStdString();
    EXPECT_TRUE(log.lines.contains(QStringLiteral("-I- Teilnehmer Mia, Lange mit Startnummer: 151 in Lauf: 10 km "
                                                  "eingebucht!")));
    EXPECT_EQ(log.lines.last(),
              QStringLiteral("-I- Abgleich erfolgreich! Datensätze: 11 gelesen, 11 gebucht, 0 abgewiesen."));

    // The second run brings the same name, place and day, so the stored event is updated without a
    // question; no answer is queued for one. Lange comes as a registration once more although she
    // has an entry by now.
    const std::map<std::string, int> afterFirst = tableCounts();
    log.lines.clear();
    const EventDownload again = download(wholeEvent());
    ASSERT_EQ(again.end, EventDownload::End::Done);
    EXPECT_EQ(tableCounts(), afterFirst);
    EXPECT_TRUE(log.lines.contains(QStringLiteral("-E- Teilnehmer Mia, Lange ist bereits eingebucht!")));
    // The registration found entered is counted as such, and the run is no success.
    const QString registrations =
        QStringLiteral("Anmeldungen: 0 eingebucht, 1 bereits eingebucht, 0 nicht eingebucht.");
    // Already entered registrations add a third number to the registration counts; other summaries
    // have only booked and not booked. The records themselves all count as booked, since updating
    // a stored row is a booking too.
    EXPECT_EQ(log.lines.last(), QStringLiteral("-E- Abgleich mit bereits eingebuchten Anmeldungen! Datensätze: 11 "
                                               "gelesen, 11 gebucht, 0 abgewiesen. ") +
                                    registrations);
    // downloadEnding() turns the outcome into the box's text and style without showing anything,
    // which lets these tests check the wording without a window. Its parts are separated by
    // carriage returns.
    const DownloadEnding ending = downloadEnding(again);
    EXPECT_TRUE(ending.box.startsWith(QStringLiteral("Abgleich mit bereits eingebuchten Anmeldungen!\r\r")));
    EXPECT_TRUE(ending.box.endsWith(registrations + QStringLiteral("\rDie Anmeldungen bereits eingebuchter "
                                                                   "Teilnehmer wurden gelöscht, die Namen stehen im "
                                                                   "Protokoll.")))
        << ending.box.toStdString();
    EXPECT_EQ(ending.style, ui::OkOnly | ui::Exclamation);
    // The same rows as after the first run: Kruse keeps the time and Lange the number 151, so a
    // repeated download hands out no fresh number.
    EXPECT_EQ(rows(race.db(), entries, {event}),
              (QStringList{"Kruse|Hannes|M|150|1|00:41:40|2500000|0", "Lange|Mia|W|151|0|00:00:00|0|0"}));
}

// GIVEN a file whose race holds 3,000 entries, with 3,000 associations and
// 3,000 registrations of another event WHEN a reply of 25 entries, 25
// registrations, 25 associations and 25 athletes is downloaded THEN no
// statement run for each record reads more than a few rows, so a run costs
// the same per record however full the file is.
TEST_F(EventDownloadTest, TheLookUpsOfEachRecordReadFewRowsOfAFullFile)
{
    // The gap between the two numbers makes the test work: a statement that scans a table reads
    // about 3,000 rows for each of 25 records, while one that uses an index reads a few.
    constexpr int kFilled = 3000;
    constexpr int kRecords = 25;
    const QStringList structure = {
        downloadEventRecord(QStringLiteral("Portallauf 2026")),
        raceRecord(QStringLiteral("10 km"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("30000")),
        classRecord(QStringLiteral("Alle"), QStringLiteral("A"), QStringLiteral("m")),
        disciplineRecord(QStringLiteral("10 km Lauf"))};
    // The structure is booked by a first download so that the filling can hang 3,000 entries under
    // real keys. The range ends at 30,000 because the later registrations need numbers above
    // 3,025, far beyond the helper's usual end of 200.
    ASSERT_EQ(download(structure).end, EventDownload::End::Done);
    dao::Database &db = race.db();
    // The largest key in each table belongs to the row just added. Their order, discipline, class,
    // race, is the column order of the INSERT below, where participant and start number are
    // appended.
    const QVariantList keys = {value(db, QStringLiteral("SELECT MAX(DI_REF) FROM Disziplin")),
                               value(db, QStringLiteral("SELECT MAX(KL_REF) FROM Altersklasse")),
                               value(db, QStringLiteral("SELECT MAX(LA_REF) FROM Lauf"))};
    {
        // One transaction around 12,000 inserts; committing each of them separately would make the
        // filling very slow.
        dao::Transaction filling(db);
        for (int i = 1; i <= kFilled; ++i) {
            db.execute(QStringLiteral("INSERT INTO Teilnehmer (TN_Vorname, TN_Zuname, TN_Jahrgang, TN_Geschlecht, "
                                      "VE_REF) VALUES (?, 'Vorname', 1985, 'm', 2)"),
                       {QStringLiteral("Läufer %1").arg(i)});
            // lastInsertId() is evaluated before this statement runs and so still names the
            // participant inserted just above. An insert placed between the two would make the
            // entry point at the wrong row.
            db.execute(QStringLiteral("INSERT INTO Wertung (DI_REF, KL_REF, LA_REF, TN_REF, WT_StartNr, WT_Platz, "
                                      "WT_Zeit, WT_MillSek, WT_Bezahlt, WT_Portobezahlt, WT_Titelverteidiger) VALUES "
                                      "(?, ?, ?, ?, ?, 0, '00:00:00', 0, 0, 0, 0)"),
                       keys + QVariantList{db.lastInsertId(), i});
            db.execute(QStringLiteral("INSERT INTO Landesverband (LVA_Kz, LVA_Beschreibung) VALUES (?, 'Verband')"),
                       {QStringLiteral("L%1").arg(i)});
            // These belong to event 2 and must not be touched. They are here so that booking the
            // new event's registrations would show up as heavy if it searched through all waiting
            // rows.
            db.execute(QStringLiteral("INSERT INTO Anmeldung (VA_REF, AM_Name, AM_Vorname, AM_Jahrgang, "
                                      "AM_Geschlecht, AM_Verein, AM_Chipnummer, AM_StartpassNr, AM_EMail, AM_Lauf) "
                                      "VALUES (2, ?, 'Vorname', 1985, 'm', 'TV Südstadt', 0, ' ', ' ', ' ')"),
                       {QStringLiteral("Wartend %1").arg(i)});
        }
        // Without the commit the transaction is rolled back when it goes out of scope, and the
        // file would be empty again for the measurement.
        filling.commit();
    }
    // The structure comes first again because the records after it need its keys. It matches what
    // is stored, so it adds no rows and the count at the end covers the runners alone.
    QStringList records = structure;
    for (int i = 1; i <= kRecords; ++i) {
        // Runs from 1980 to 1999 and then starts over: record 20 has 1980, and records 5 and 25
        // both have 1985, the year of all the filled participants.
        const QString year = QString::number(1980 + i % 20);
        // Each round adds an entry with its own number, from 3001 to 3025, a registration with
        // number "0", an association and an athlete, so the look-ups for four kinds of record are
        // measured in one run.
        records << meldungRecord({QStringLiteral("Gemeldet %1").arg(i), QStringLiteral("Ida"), QStringLiteral("m"),
                                  year, QString::number(kFilled + i), QStringLiteral("SV Portal")})
                << meldungRecord({QStringLiteral("Angemeldet %1").arg(i), QStringLiteral("Ole"), QStringLiteral("m"),
                                  year, QStringLiteral("0"), QStringLiteral("SV Portal")})
                << portalRecord("#A", {QStringLiteral("Verband %1").arg(i), QStringLiteral("P%1").arg(i)})
                << portalRecord("#S",
                                {QStringLiteral("Athlet %1").arg(i), QStringLiteral("Eva"), QStringLiteral("w"), year,
                                 QString(), QString::number(100000 + i), QString(), QStringLiteral("LG Nordheide")});
    }
    const int entries = count(db, "Wertung");

    // Created after the filling, so that only the statements of the measured download are
    // observed.
    StatementRuns runs(db);
    const EventDownload outcome = download(records);

    ASSERT_EQ(outcome.end, EventDownload::End::Done);
    EXPECT_EQ(errorLines(), QStringList());
    // Twice 25: the numbered entries and the registrations booked after them. Associations and
    // athletes add no entry, so a run that skipped its registrations can't pass as a cheap one.
    EXPECT_EQ(count(db, "Wertung"), entries + 2 * kRecords);
    // Comparing with an empty text makes a failure print the statements that read too much, which
    // a mere count would not.
    EXPECT_EQ(runs.heavierThan(kFewRowsSteps, kRecords).join(QStringLiteral("\n\n")).toStdString(), "");
}

// GIVEN an event downloaded in Hamburg WHEN an event of its name is downloaded
// in Buchholz and made a new event, then the Hamburg one of another day taken
// for the one stored there THEN Buchholz is an event of its own, said in the
// log, with its races and entries; Hamburg's event, races and times stay as
// they were until its own download updates them.
TEST_F(EventDownloadTest, AnEventOfOneNameIsFoundByItsPlaceToo)
{
    // The steps run on one file and each row describes the state after all steps up to it, so they
    // can't be reordered or taken out singly. Time text and milliseconds belong together: 21:10 is
    // 1,270 seconds, 20:10 is 1,210, and 21:05 is 1,265.
    const struct {
        const char *postcode, *town, *date, *time;
        qint64 ms;
        std::vector<std::pair<ui::Answer, QString>> asked; // the answer, the event offered
        QString said;                                      // the line that names the event, if any
        QStringList events;                                // name|place|date, by place
        QStringList entries;                               // place|race|name|number|time, by place
    } steps[] = {
        {"20095",
         "Hamburg",
         "16.05.2026",
         "21:10",
         1270000,
         {},
         QString(),
         {"Citylauf|20095/Hamburg|16.05.2026"},
         {"20095/Hamburg|10 km|Adler|7|00:21:10"}},
        {"21244",
         "Buchholz",
         "17.05.2026",
         "20:10",
         1210000,
         {{ui::No, QStringLiteral("\"Citylauf\" in 20095/Hamburg am 16.05.2026")}},
         QStringLiteral("-I- Satz 1 (#V): Die Veranstaltung \"Citylauf\" in 21244/Buchholz am 17.05.2026 wurde neu "
                        "angelegt; die Veranstaltung gleichen Namens in 20095/Hamburg am 16.05.2026 bleibt "
                        "unverändert."),
         {"Citylauf|20095/Hamburg|16.05.2026", "Citylauf|21244/Buchholz|17.05.2026"},
         {"20095/Hamburg|10 km|Adler|7|00:21:10", "21244/Buchholz|10 km|Adler|7|00:20:10"}},
        {"20095",
         "Hamburg",
         "18.05.2026",
         "21:05",
         1265000,
         {{ui::Yes, QStringLiteral("\"Citylauf\" in 20095/Hamburg am 16.05.2026")}},
         QStringLiteral("-I- Satz 1 (#V): Die Veranstaltung \"Citylauf\" in 20095/Hamburg am 16.05.2026 wurde "
                        "aktualisiert, jetzt in 20095/Hamburg am 18.05.2026."),
         {"Citylauf|20095/Hamburg|18.05.2026", "Citylauf|21244/Buchholz|17.05.2026"},
         {"20095/Hamburg|10 km|Adler|7|00:21:05", "21244/Buchholz|10 km|Adler|7|00:20:10"}},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.town);
        log.lines.clear();
        // The answer is queued with the offer it belongs to, so an offer of the wrong stored event
        // finds no matching answer. The first step queues none: the file holds no "Citylauf" yet.
        for (const auto &[answer, offered] : step.asked)
            ui->answerMessage(answer, offered + QStringLiteral(" mit diesen Daten aktualisieren?"));
        const EventDownload outcome =
            download({downloadEventRecord(QStringLiteral("Citylauf"), QStringLiteral("2"), QStringLiteral("3"),
                                          QString::fromLatin1(step.date), QString::fromLatin1(step.postcode),
                                          QString::fromLatin1(step.town)),
                      raceRecord(QStringLiteral("10 km")),
                      classRecord(QStringLiteral("Männer"), QStringLiteral("M"), QStringLiteral("m")),
                      disciplineRecord(QStringLiteral("10 km Lauf")),
                      meldungRecord({QStringLiteral("Adler"), QStringLiteral("Jan"), QStringLiteral("m"),
                                     QStringLiteral("1985"), QStringLiteral("7"), QStringLiteral("SV Portal"),
                                     QString::fromLatin1(step.time), QString::number(step.ms)})});
        EXPECT_TRUE(ui->allAnswersUsed());
        ASSERT_EQ(outcome.end, EventDownload::End::Done);
        EXPECT_EQ(errorLines(), QStringList());
        EXPECT_TRUE(downloadEnding(outcome).box.startsWith(QStringLiteral("Daten mit dem Rizurizadar abgeglichen!")));
        // Covers both directions: the line has to appear with exactly this wording, and in the
        // first step, where no namesake exists, no such line may appear.
        EXPECT_EQ(log.lines.filter(QStringLiteral("Die Veranstaltung")),
                  step.said.isEmpty() ? QStringList() : QStringList{step.said});
        QStringList events;
        // Read row by row because the day has to be turned into dd.MM.yyyy text before it can be
        // compared. Sorting by place puts 20095 before 21244 whatever the order of booking.
        for (dao::Recordset rs = race->openRecordset(QStringLiteral(
                 "SELECT VA_Name, VA_Ort, VA_Datum FROM Veranstaltung WHERE VA_Name = 'Citylauf' ORDER BY VA_Ort"));
             !rs.eof(); rs.moveNext())
            events << QStringList{rs.field(0).toString(), rs.field(1).toString(),
                                  rs.field(2).toDateTime().toString(u"dd.MM.yyyy")}
                          .join(QLatin1Char('|'));
        EXPECT_EQ(events, step.events);
        // The same runner with the same number 7 appears once per event. After the third step only
        // Hamburg's time may have changed, from 21:10 to 21:05; Buchholz must still show 20:10.
        EXPECT_EQ(rows(race.db(),
                       QStringLiteral("SELECT VA_Ort, LA_Name, TN_Vorname, WT_StartNr, WT_Zeit FROM Wertung INNER JOIN "
                                      "Lauf ON Lauf.LA_REF = Wertung.LA_REF INNER JOIN Veranstaltung ON "
                                      "Veranstaltung.VA_REF = Lauf.VA_REF INNER JOIN Teilnehmer ON Teilnehmer.TN_REF = "
                                      "Wertung.TN_REF WHERE VA_Name = 'Citylauf' ORDER BY VA_Ort")),
                  step.entries);
        // Each entry is in a class of its own event's race.
        EXPECT_EQ(value(race.db(),
                        QStringLiteral("SELECT COUNT(*) FROM Wertung INNER JOIN Altersklasse ON Altersklasse.KL_REF = "
                                       "Wertung.KL_REF WHERE Altersklasse.LA_REF <> Wertung.LA_REF"))
                      .toInt(),
                  0);
        // Looked up by name and place together, since from the second step on the name alone fits
        // two events.
        EXPECT_EQ(
            storedSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA")),
            value(race.db(),
                  QStringLiteral("SELECT VA_REF FROM Veranstaltung WHERE VA_Name = 'Citylauf' AND VA_Ort = ?"),
                  {QStringLiteral("%1/%2").arg(QString::fromLatin1(step.postcode), QString::fromLatin1(step.town))})
                .toString());
    }
}

// A download of a name the file holds at another place or on another day,
// as the user answers which event it is: "Stadtlauf" of the race day (event 1,
// 21244/Buchholz, 12.05.2024, Albers' 10 km in 00:40:00), its place as stored,
// a namesake in 20095/Hamburg (event 3) where a case adds one.
namespace {

// One situation with the user's answers and the state expected afterwards. The events and entries
// are given with their keys, which tells an updated row from a new one even where place and day
// are the same.
struct EventChoiceCase {
    // Printed by PrintTo when a case fails, and not used by the test itself.
    const char *name;
    const char *storedPlace;                           // event 1's
    bool hamburg;                                      // event 3 "Stadtlauf" in 20095/Hamburg on 01.05.2025
    const char *town, *date;                           // of the download, postcode 21244
    std::vector<std::pair<ui::Answer, QString>> asked; // the answer, the event offered
    EventDownload::End end;
    QStringList events; // key|place|date of each "Stadtlauf" afterwards
    QString current;    // "Default VA" afterwards
    QStringList albers; // event|time of each of Albers' 10 km entries
    QString said;       // what the closing box says of the event
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// EventChoiceCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const EventChoiceCase &c, std::ostream *os)
{
    *os << c.name;
}

// The question's offer of a stored event.
QString offering(const QString &event)
{
    // Builds the part of the question that names the stored event. The sentence in front of it,
    // that the file has no such event, is checked separately as the answer is queued.
    return event + QStringLiteral(" mit diesen Daten aktualisieren?");
}

// Starts both the question and the closing sentence about event 1. It has to stand above
// kEventChoices: globals of one file are initialised in the order they are written, and the table
// below copies from it.
const QString kBuchholz2024 = QStringLiteral("Die Veranstaltung \"Stadtlauf\" in 21244/Buchholz am 12.05.2024");

// The race day holds events 1 and 2, so a new event gets key 3, or 4 where the Hamburg namesake
// already has 3. Albers' time shows where the entry went: 00:39:30 in the event the download wrote
// to, 00:40:00 in event 1 when that was left alone. Blanks around a place don't make it another
// place, so those two cases ask nothing.
const EventChoiceCase kEventChoices[] = {
    {"next year's edition, Ja",
     "21244/Buchholz",
     false,
     "Buchholz",
     "15.05.2027",
     {{ui::Yes, offering(kBuchholz2024)}},
     EventDownload::End::Done,
     {"1|21244/Buchholz|15.05.2027"},
     "1",
     {"1|00:39:30"},
     kBuchholz2024 + QStringLiteral(" wurde aktualisiert, jetzt in 21244/Buchholz am 15.05.2027.")},
    {"next year's edition, Nein",
     "21244/Buchholz",
     false,
     "Buchholz",
     "15.05.2027",
     {{ui::No, offering(kBuchholz2024)}},
     EventDownload::End::Done,
     {"1|21244/Buchholz|12.05.2024", "3|21244/Buchholz|15.05.2027"},
     "3",
     {"1|00:40:00", "3|00:39:30"},
     QStringLiteral("Die Veranstaltung \"Stadtlauf\" in 21244/Buchholz am 15.05.2027 wurde neu angelegt; die "
                    "Veranstaltung gleichen Namens in 21244/Buchholz am 12.05.2024 bleibt unverändert.")},
    {"next year's edition, Abbrechen",
     "21244/Buchholz",
     false,
     "Buchholz",
     "15.05.2027",
     {{ui::Cancel, offering(kBuchholz2024)}},
     EventDownload::End::Cancelled,
     {"1|21244/Buchholz|12.05.2024"},
     "1",
     {"1|00:40:00"},
     QString()},
    {"a corrected place, Ja",
     "21244/Buchholtz",
     false,
     "Buchholz",
     "12.05.2024",
     {{ui::Yes, offering(QStringLiteral("Die Veranstaltung \"Stadtlauf\" in 21244/Buchholtz am 12.05.2024"))}},
     EventDownload::End::Done,
     {"1|21244/Buchholz|12.05.2024"},
     "1",
     {"1|00:39:30"},
     QStringLiteral("Die Veranstaltung \"Stadtlauf\" in 21244/Buchholtz am 12.05.2024 wurde aktualisiert, jetzt in "
                    "21244/Buchholz am 12.05.2024.")},
    {"a corrected place, Nein",
     "21244/Buchholtz",
     false,
     "Buchholz",
     "12.05.2024",
     {{ui::No, offering(QStringLiteral("Die Veranstaltung \"Stadtlauf\" in 21244/Buchholtz am 12.05.2024"))}},
     EventDownload::End::Done,
     {"1|21244/Buchholtz|12.05.2024", "3|21244/Buchholz|12.05.2024"},
     "3",
     {"1|00:40:00", "3|00:39:30"},
     QStringLiteral("Die Veranstaltung \"Stadtlauf\" in 21244/Buchholz am 12.05.2024 wurde neu angelegt; die "
                    "Veranstaltung gleichen Namens in 21244/Buchholtz am 12.05.2024 bleibt unverändert.")},
    {"a corrected place, Abbrechen",
     "21244/Buchholtz",
     false,
     "Buchholz",
     "12.05.2024",
     {{ui::Cancel, offering(QStringLiteral("Die Veranstaltung \"Stadtlauf\" in 21244/Buchholtz am 12.05.2024"))}},
     EventDownload::End::Cancelled,
     {"1|21244/Buchholtz|12.05.2024"},
     "1",
     {"1|00:40:00"},
     QString()},
    {"a blank around the downloaded town",
     "21244/Buchholz",
     false,
     " Buchholz ",
     "12.05.2024",
     {},
     EventDownload::End::Done,
     {"1|21244/Buchholz|12.05.2024"},
     "1",
     {"1|00:39:30"},
     kBuchholz2024 + QStringLiteral(" wurde aktualisiert.")},
    {"the same name, place and day, stored with blanks",
     " 21244 / Buchholz ",
     false,
     "Buchholz",
     "12.05.2024",
     {},
     EventDownload::End::Done,
     {"1|21244/Buchholz|12.05.2024"},
     "1",
     {"1|00:39:30"},
     QStringLiteral("Die Veranstaltung \"Stadtlauf\" in 21244 / Buchholz am 12.05.2024 wurde aktualisiert.")},
    {"two namesakes, Nein then Ja",
     "21244/Buchholz",
     true,
     "Buchholz",
     "15.05.2027",
     {{ui::No, kBuchholz2024 + QStringLiteral(" mit diesen Daten aktualisieren?\r\rJa = diese Veranstaltung "
                                              "aktualisieren\rNein = die nächste Veranstaltung gleichen Namens "
                                              "anbieten (2 von 2)")},
      {ui::Yes, QStringLiteral("Die Veranstaltung \"Stadtlauf\" in 20095/Hamburg am 01.05.2025 mit diesen Daten "
                               "aktualisieren?\r\rJa = diese Veranstaltung aktualisieren\rNein = eine neue "
                               "Veranstaltung anlegen")}},
     EventDownload::End::Done,
     {"1|21244/Buchholz|12.05.2024", "3|21244/Buchholz|15.05.2027"},
     "3",
     {"1|00:40:00", "3|00:39:30"},
     QStringLiteral("Die Veranstaltung \"Stadtlauf\" in 20095/Hamburg am 01.05.2025 wurde aktualisiert, jetzt in "
                    "21244/Buchholz am 15.05.2027.")},
    {"two namesakes, Nein to both",
     "21244/Buchholz",
     true,
     "Buchholz",
     "15.05.2027",
     {{ui::No, offering(kBuchholz2024)},
      {ui::No, offering(QStringLiteral("Die Veranstaltung \"Stadtlauf\" in 20095/Hamburg am 01.05.2025"))}},
     EventDownload::End::Done,
     {"1|21244/Buchholz|12.05.2024", "3|20095/Hamburg|01.05.2025", "4|21244/Buchholz|15.05.2027"},
     "4",
     {"1|00:40:00", "4|00:39:30"},
     QStringLiteral("Die Veranstaltung \"Stadtlauf\" in 21244/Buchholz am 15.05.2027 wurde neu angelegt; die "
                    "Veranstaltungen gleichen Namens in 21244/Buchholz am 12.05.2024, 20095/Hamburg am "
                    "01.05.2025 bleiben unverändert.")},
};

// Adds the parameter to the plain fixture. Each case runs on its own new race day, so unlike the
// steps of AnEventOfOneNameIsFoundByItsPlaceToo these cases don't depend on their order.
class EventChoiceTest : public EventDownloadTest, public ::testing::WithParamInterface<EventChoiceCase> {};

} // namespace

// GIVEN the case's file, its event 1 current, WHEN "Stadtlauf" is downloaded
// and each question answered THEN every question came before anything was
// written (file and write-ahead log as they were), Abbrechen leaves them so and
// books nothing, Ja updates the event offered, Nein after the last one makes a
// new event beside the others, and the closing box names what was done and,
// when the current event changed, the one now current.
TEST_P(EventChoiceTest, TheUserSaysWhichStoredEventADownloadUpdates)
{
    const EventChoiceCase &c = GetParam();
    // The current event is set explicitly so that "1" after a case means unchanged, and so that
    // the closing box has a change to report when a new event takes over.
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("1"));
    // All preparation has to be done before the bytes are taken below; a write after that point
    // would look like one made by the download.
    race->execute(QStringLiteral("UPDATE Veranstaltung SET VA_Ort = ? WHERE VA_REF = 1"),
                  {QString::fromUtf8(c.storedPlace)});
    if (c.hamburg)
        race->execute(QStringLiteral("INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF, VA_Ort, VA_Datum) "
                                     "VALUES (3, 'Stadtlauf', 2, 1, '20095/Hamburg', ?)"),
                      {QDateTime(QDate(2025, 5, 1), QTime())});
    // The file and its write-ahead log, which a file without writes pending may lack.
    const auto bytes = [](const QString &path) {
        // A file that can't be opened reads as "none". That way a log which comes into being
        // during the question counts as a change, even while it is still empty.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("none");
    };
    const QString path = race->path();
    // In write-ahead mode a commit goes into the "-wal" file first and reaches the main file
    // later, so looking at the main file alone would miss it.
    const auto fileBytes = [&] { return bytes(path) + "|" + bytes(path + QStringLiteral("-wal")); };
    const QByteArray before = fileBytes();
    int asked = 0;
    // Runs while a question is open, before its answer is given. This is the only moment at which
    // "nothing written before the answer" can be observed; afterwards an accepted download has
    // written its rows.
    ui->whileMessageShows = [&](const QString &) {
        ++asked;
        // Compared as a truth value on purpose: EXPECT_EQ would print the whole database file on
        // failure.
        EXPECT_TRUE(fileBytes() == before) << "written before the answer";
    };
    // The downloaded town appears in the question without its outer blanks, hence the trimmed().
    // In the cases with two namesakes both questions begin with this same sentence, and the loop
    // after the download tells them apart.
    for (const auto &[answer, offered] : c.asked)
        ui->answerMessage(answer, QStringLiteral("Die Datei enthält keine Veranstaltung \"Stadtlauf\" in 21244/") +
                                      QString::fromUtf8(c.town).trimmed());
    // Race, class, discipline, runner and number 101 are those stored for event 1, so choosing
    // that event updates Albers' existing entry instead of adding one. 39:30 is 2,370 seconds.
    const EventDownload outcome =
        download({downloadEventRecord(QStringLiteral("Stadtlauf"), QStringLiteral("2"), QStringLiteral("3"),
                                      QString::fromUtf8(c.date), QStringLiteral("21244"), QString::fromUtf8(c.town)),
                  raceRecord(QStringLiteral("10 km")),
                  classRecord(QStringLiteral("Männer 30"), QStringLiteral("M30"), QStringLiteral("m")),
                  disciplineRecord(QStringLiteral("10 km Lauf")),
                  meldungRecord({QStringLiteral("Albers"), QStringLiteral("Jan"), QStringLiteral("m"),
                                 QStringLiteral("1990"), QStringLiteral("101"), QStringLiteral("LG Nordheide"),
                                 QStringLiteral("39:30"), QStringLiteral("2370000")})});
    EXPECT_TRUE(ui->allAnswersUsed());
    // Together with the used-up answers this pins the number of questions: none for a place with
    // blanks, one for a single namesake, two where Hamburg is offered after Buchholz.
    EXPECT_EQ(asked, int(c.asked.size()));
    // Checks that the n-th message offered the n-th event, with the explanation of Ja and Nein
    // where a case spells it out. The first of two offers says that Nein leads to the next one,
    // the last says that Nein makes a new event.
    for (std::size_t i = 0; i < c.asked.size(); ++i)
        EXPECT_TRUE(ui->shown().at(i).text.contains(c.asked.at(i).second)) << ui->shown().at(i).text.toStdString();
    ASSERT_EQ(outcome.end, c.end);
    // Abbrechen is an ending of its own, not an error: the line starts with "-I-", the box text is
    // empty, and the file is byte for byte what it was before the download.
    if (c.end == EventDownload::End::Cancelled) {
        EXPECT_TRUE(fileBytes() == before) << "written after Abbrechen";
        EXPECT_EQ(log.lines.last(), QStringLiteral("-I- Abgleich abgebrochen, es wurde nichts gebucht."));
        EXPECT_EQ(downloadEnding(outcome).box, QString());
    } else {
        EXPECT_EQ(errorLines(), QStringList());
        // The sentence about the current event is expected only when the event changed from 1. An
        // update of event 1 leaves the current event as it is, so the box has nothing to say about
        // it.
        const QString madeCurrent =
            c.current == QLatin1String("1")
                ? QString()
                : QStringLiteral("\r\rDie Veranstaltung \"Stadtlauf\" in 21244/%1 am %2 ist jetzt die aktuelle "
                                 "Veranstaltung.")
                      .arg(QString::fromUtf8(c.town).trimmed(), QString::fromUtf8(c.date));
        EXPECT_EQ(downloadEnding(outcome).box,
                  QStringLiteral("Daten mit dem Rizurizadar abgeglichen!\r\r") + c.said + madeCurrent);
    }
    QStringList events;
    for (dao::Recordset rs = race->openRecordset(QStringLiteral(
             "SELECT VA_REF, VA_Ort, VA_Datum FROM Veranstaltung WHERE VA_Name = 'Stadtlauf' ORDER BY VA_REF"));
         !rs.eof(); rs.moveNext())
        events << QStringList{rs.field(0).toString(), rs.field(1).toString(),
                              rs.field(2).toDateTime().toString(u"dd.MM.yyyy")}
                      .join(QLatin1Char('|'));
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(storedSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA")), c.current);
    // Surnames stand in TN_Vorname and first names in TN_Zuname, in this query as in the others.
    // The race name is part of the condition so that only the 10 km entries are compared.
    EXPECT_EQ(rows(race.db(),
                   QStringLiteral("SELECT Lauf.VA_REF, WT_Zeit FROM Wertung INNER JOIN Lauf ON Lauf.LA_REF = "
                                  "Wertung.LA_REF INNER JOIN Teilnehmer ON Teilnehmer.TN_REF = Wertung.TN_REF WHERE "
                                  "TN_Vorname = 'Albers' AND LA_Name = '10 km' ORDER BY Lauf.VA_REF")),
              c.albers);
}

INSTANTIATE_TEST_SUITE_P(Downloads, EventChoiceTest, ::testing::ValuesIn(kEventChoices));

// The reply's frame: piece 0 counts when tagged, a piece 1 of 10 characters
// makes the reply invalid and one of 11 valid, a reply without an event record
// is invalid, a trailing "µ" is one more step; a last record that broke off is
// told apart from a whole, an empty and an untagged one.
TEST_F(EventDownloadTest, TheFrameOfTheReply)
{
    // The separator "µ" cuts the reply into pieces. Piece 0 is normally the "OK" in front, but it
    // is looked at like the others and may be a record itself.
    const QChar mu = kPortalRecordSeparator;
    const QString event = downloadEventRecord(QStringLiteral("Stadtlauf"));
    EXPECT_FALSE(isValidPortalReply(splitPortalReply(QStringLiteral("x#A§Ohne Trenner"))));
    // "x#I§" has 4 characters, so six digits make a piece of 10 and seven make one of 11. The
    // event record is present both times, which leaves the length of piece 1 as the only
    // difference.
    EXPECT_FALSE(
        isValidPortalReply(splitPortalReply(QStringLiteral("OK") + mu + QStringLiteral("x#I§123456") + mu + event)));
    EXPECT_TRUE(
        isValidPortalReply(splitPortalReply(QStringLiteral("OK") + mu + QStringLiteral("x#I§1234567") + mu + event)));
    // Piece 1 is long enough here, so the missing event record alone makes the reply invalid.
    EXPECT_FALSE(isValidPortalReply(splitPortalReply(QStringLiteral("OK") + mu + QStringLiteral("x#I§1234567"))));

    // Each text takes the place of the last piece, after "OK" and the event record, and is
    // therefore number 2 in the messages. Dropping four characters from the race record removes
    // its last separator, leaving 5 of 6 fields. An unknown tag or a bare note doesn't count as
    // broken off, because neither has a field count to fall short of.
    const struct {
        const char *name;
        QString last;
        QString cut; // empty: whole
    } lastRecords[] = {
        {"whole", raceRecord(QStringLiteral("10 km")), QString()},
        {"trailing separator", QString(), QString()},
        {"untagged", QStringLiteral("x#Q§1"), QString()},
        {"information", QStringLiteral("x#I"), QString()},
        {"cut in its fields", raceRecord(QStringLiteral("10 km")).chopped(4),
         QStringLiteral("Satz 2 (#L): Der Satz hat 5 Felder, erwartet werden mindestens 6.")},
        {"cut in its tag", QStringLiteral("x#"), QStringLiteral("Satz 2 (x#): Der Satz endet vor seiner Kennung.")},
    };
    for (const auto &c : lastRecords) {
        SCOPED_TRACE(c.name);
        // An absent value means the reply is whole. Mapping it to an empty text is unambiguous, as
        // the messages about a cut are never empty.
        const std::optional<QString> cut =
            cutPortalRecord(splitPortalReply(QStringLiteral("OK") + mu + event + mu + c.last));
        EXPECT_EQ(cut.value_or(QString()), c.cut);
    }

    const int associations = count(race.db(), "Landesverband");
    // Three pieces result: the association, the note and the empty text after the last separator.
    // All three move the progress, but only the association counts as a record read. It can be
    // booked without an event since it hangs under nothing.
    const QString reply = portalRecord("#A", {QStringLiteral("Vorweg"), QStringLiteral("VW")}) + mu +
                          portalRecord("#I", {QStringLiteral("Hinweis des Portals")}) + mu;
    const PortalRecordCounts counts = book(reply);
    EXPECT_EQ(count(race.db(), "Landesverband"), associations + 1);
    EXPECT_EQ(counts.read, 1);
    EXPECT_EQ(counts.booked, 1);
    // The note is logged like a record although it isn't counted, and both lines have lost their
    // leading "x".
    EXPECT_EQ(log.lines, (QStringList{"#A§Vorweg§VW", "#I§Hinweis des Portals"}));
    ASSERT_FALSE(ui->progressStarts.empty());
    EXPECT_EQ(ui->progressStarts.back(), 3);
    EXPECT_EQ(ui->progressSteps, 3);
}

// No record of a reply goes without a word: the marks a reply pasted from
// UTF-8 files carries go before it is read, so the record behind one is
// booked; a record whose tag the program does not know is counted as refused
// and named, and the run does not call itself a success.
TEST_F(EventDownloadTest, NoRecordOfTheReplyGoesWithoutAWord)
{
    // The UTF-8 form of U+FEFF. Read as Windows-1252 these three bytes turn into "ï»¿", the text
    // the log is searched for further down.
    const QByteArray mark = "\xEF\xBB\xBF";
    const QChar mu = kPortalRecordSeparator;
    // The event with its race, class and discipline, then Mia Lange's registration.
    const auto head = [mu](const QString &event) {
        // Encoded part by part because the marks and the unknown record are put between the parts
        // as bytes. The head ends with a separator so that the next part starts a new piece.
        return files::toWindows1252(
            portalReplyText({downloadEventRecord(event), raceRecord(QStringLiteral("10 km")),
                             classRecord(QStringLiteral("Frauen"), QStringLiteral("W"), QStringLiteral("w")),
                             disciplineRecord(QStringLiteral("10 km Lauf"))}) +
            mu);
    };
    const QByteArray registration =
        files::toWindows1252(meldungRecord({QStringLiteral("Lange"), QStringLiteral("Mia"), QStringLiteral("w"),
                                            QStringLiteral("1991"), QStringLiteral("0"), QStringLiteral("SV Portal")}));
    const QByteArray unknown = files::toWindows1252(QStringLiteral("x#Q§Neue Satzart§1") + mu);
    // The head brings four records after "OK", so the registration makes five. The unknown record
    // in between becomes number 5, pushes the registration to 6 and is the one refused.
    const struct {
        const char *name;
        QString event;
        QByteArray reply;
        int read, booked, refused;
        QStringList errors;
    } cases[] = {
        {"marks before the reply and before a record",
         QStringLiteral("Portallauf Marken"),
         mark + head(QStringLiteral("Portallauf Marken")) + mark + registration,
         5,
         5,
         0,
         {}},
        {"a record with an unknown tag",
         QStringLiteral("Portallauf Kennung"),
         head(QStringLiteral("Portallauf Kennung")) + unknown + registration,
         6,
         5,
         1,
         {QStringLiteral("-E- Satz 5 (#Q): Der Satz hat eine unbekannte Kennung und wurde nicht gebucht: "
                         "\"x#Q§Neue Satzart§1\"")}},
    };
    int served = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        log.lines.clear();
        const QString key = QStringLiteral("fall%1").arg(++served);
        portal.serveEvent(key, c.reply);
        const EventDownload outcome = downloadEvent(portal.eventKey(key), true, log, [] { return true; });
        ASSERT_EQ(outcome.end, EventDownload::End::Done);
        EXPECT_EQ(outcome.counts.read, c.read);
        EXPECT_EQ(outcome.counts.booked, c.booked);
        EXPECT_EQ(outcome.counts.refused, c.refused);
        QStringList errors = errorLines();
        // After a refusal the run's summary also starts with "-E-". It is taken out here so that
        // only the lines about single records are compared; the summary has its own check at the
        // end of the loop.
        errors.removeIf([](const QString &line) { return line.startsWith(QLatin1String("-E- Abgleich")); });
        EXPECT_EQ(errors, c.errors);
        EXPECT_EQ(log.lines.filter(QStringLiteral("ï»¿")), QStringList());
        // The table name handed to count() may carry joins and a condition. Restricting it to the
        // case's event matters because Lange is booked once in each case, on the same file.
        EXPECT_EQ(count(race.db(), QStringLiteral("Wertung JOIN Teilnehmer USING (TN_REF) JOIN Lauf USING (LA_REF) "
                                                  "JOIN Veranstaltung USING (VA_REF) WHERE TN_Vorname = 'Lange' AND "
                                                  "VA_Name = '%1'")
                                       .arg(c.event)
                                       .toUtf8()
                                       .constData()),
                  1);
        ASSERT_FALSE(log.lines.isEmpty());
        // An equivalence, so it fails both when a refusal is called a success and when a clean run
        // isn't.
        EXPECT_EQ(log.lines.last().startsWith(QLatin1String("-I- Abgleich erfolgreich!")), c.refused == 0)
            << log.lines.last().toStdString();
    }
}

// The event record carries one figure for the lists and one for the ranking, and each is
// translated by its own rule: 2 gives HundSek for lists, 3 gives MillSek for the ranking. Figures
// outside the usual ones still give a valid setting: 4 for the lists ends as HundSek, 9 for the
// ranking as ZehnSek, and no error is logged.
TEST_F(EventDownloadTest, ResolutionsOfTheEventRecord)
{
    struct Case {
        const char *list, *ranking, *listSetting, *rankingSetting;
    };
    const Case cases[] = {
        {"2", "3", "HundSek", "MillSek"}, {"4", "1", "HundSek", "ZehnSek"}, {"0", "9", "Sek", "ZehnSek"}};
    // A known start, so that the first case has to change the list setting. The cases then run one
    // after the other on the same settings, and the last one has to bring "Sek" back.
    storeSetting(QStringLiteral("Listendruck"), QStringLiteral("Auflösung"), QStringLiteral("Sek"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.list);
        book({downloadEventRecord(QStringLiteral("Stadtlauf"), QString::fromLatin1(c.list),
                                  QString::fromLatin1(c.ranking))});
        EXPECT_EQ(storedSetting(QStringLiteral("Listendruck"), QStringLiteral("Auflösung")),
                  QString::fromLatin1(c.listSetting));
        EXPECT_EQ(storedSetting(QStringLiteral("LastUser"), QStringLiteral("Auflösung")),
                  QString::fromLatin1(c.rankingSetting));
    }
    EXPECT_EQ(errorLines(), QStringList());
}

// "unbekannt" sets the key to -1; what hangs under it is skipped with a line,
// not booked into whatever the key would match.
TEST_F(EventDownloadTest, RecordsUnderAnUnknownOrMissingParentAreSkipped)
{
    const int classes = count(race.db(), "Altersklasse");
    const int entries = count(race.db(), "Wertung");
    // The race at the front has no event yet. "unbekannt" then appears first as a race and later
    // as a class, each time followed by records that would belong under it. Between the two a
    // valid race shows that one unknown parent doesn't spoil what comes after.
    const PortalRecordCounts counts =
        book({raceRecord(QStringLiteral("Ohne Veranstaltung")), downloadEventRecord(QStringLiteral("Stadtlauf")),
              raceRecord(QStringLiteral("unbekannt")),
              classRecord(QStringLiteral("Männer 30"), QStringLiteral("M30"), QStringLiteral("m")),
              raceRecord(QStringLiteral("10 km")), classRecord(QStringLiteral("unbekannt"), QString(), QString()),
              disciplineRecord(QStringLiteral("10 km Lauf")),
              meldungRecord({QStringLiteral("Albers"), QStringLiteral("Jan"), QStringLiteral("m"),
                             QStringLiteral("1990"), QStringLiteral("101"), QStringLiteral("LG Nordheide")})});
    // The numbers are positions in the reply: 4 is the class under the unknown race, 7 and 8 the
    // discipline and the entry under the unknown class. The "unbekannt" records 3 and 6 produce no
    // error line themselves.
    EXPECT_EQ(errorLines(), (QStringList{"-E- Satz 1 (#L): Die Veranstaltung zu diesem Satz wurde nicht gebucht.",
                                         "-E- Satz 4 (#K): Der Lauf zu diesem Satz wurde nicht gebucht.",
                                         "-E- Satz 7 (#D): Die Altersklasse zu diesem Satz wurde nicht gebucht.",
                                         "-E- Satz 8 (#R): Die Altersklasse zu diesem Satz wurde nicht gebucht."}));
    EXPECT_EQ(count(race.db(), "Altersklasse"), classes);
    EXPECT_EQ(count(race.db(), "Wertung"), entries);
    // Two booked and four refused leave two of eight: the "unbekannt" records are read but counted
    // as neither. Booked plus refused can therefore be less than read.
    EXPECT_EQ(counts.read, 8);
    EXPECT_EQ(counts.booked, 2); // the event and the race "10 km"
    EXPECT_EQ(counts.refused, 4);
}

// A new event, race or class clears the keys beneath it: an entry, class or
// discipline after a switch is refused, never booked under the parent of an
// earlier record.
TEST_F(EventDownloadTest, ANewEventRaceOrClassClearsTheKeysBeneathIt)
{
    const QString eventA = downloadEventRecord(QStringLiteral("Portallauf A"));
    const QString eventB = downloadEventRecord(QStringLiteral("Portallauf B"));
    const QString race10 = raceRecord(QStringLiteral("Portal 10 km"));
    // Given a range of its own, so that both races can exist in one event without sharing start
    // numbers.
    const QString race5 =
        raceRecord(QStringLiteral("Portal 5 km"), QStringLiteral("1"), QStringLiteral("300"), QStringLiteral("399"));
    const QString men = classRecord(QStringLiteral("Männer 30"), QStringLiteral("PM30"), QStringLiteral("m"));
    const QString women = classRecord(QStringLiteral("Frauen 30"), QStringLiteral("PW30"), QStringLiteral("w"));
    const QString discipline = disciplineRecord(QStringLiteral("Portal Lauf"));
    const QString entry = meldungRecord({QStringLiteral("Kruse"), QStringLiteral("Hannes"), QStringLiteral("m"),
                                         QStringLiteral("1990"), QStringLiteral("150"), QStringLiteral("SV Portal")});
    // The refusal names the topmost parent that is missing. After a new race both class and
    // discipline are gone and the class is named; after a new event the race is.
    struct Case {
        const char *name;
        QStringList records;
        QString refusal;
        std::map<std::string, int> added;
    };
    // Each sequence first builds a complete parent and then switches one level. Without the
    // clearing, the last record would find the old keys and be booked under the wrong parent. The
    // zeros are checked as well, so a row added by mistake is noticed.
    const Case cases[] = {
        {"entry after a new race",
         {eventA, race10, men, discipline, race5, entry},
         "-E- Satz 6 (#R): Die Altersklasse zu diesem Satz wurde nicht gebucht.",
         {{"Lauf", 2}, {"Altersklasse", 1}, {"Disziplin", 1}, {"Wertung", 0}}},
        {"entry after a new class",
         {eventA, race10, men, discipline, women, entry},
         "-E- Satz 6 (#R): Die Disziplin zu diesem Satz wurde nicht gebucht.",
         {{"Lauf", 1}, {"Altersklasse", 2}, {"Disziplin", 1}, {"Wertung", 0}}},
        {"class after a new event",
         {eventA, race10, eventB, men},
         "-E- Satz 4 (#K): Der Lauf zu diesem Satz wurde nicht gebucht.",
         {{"Lauf", 1}, {"Altersklasse", 0}, {"Disziplin", 0}, {"Wertung", 0}}},
        {"entry after a new event",
         {eventA, race10, men, discipline, eventB, entry},
         "-E- Satz 6 (#R): Der Lauf zu diesem Satz wurde nicht gebucht.",
         {{"Lauf", 1}, {"Altersklasse", 1}, {"Disziplin", 1}, {"Wertung", 0}}},
        {"discipline after a new race",
         {eventA, race10, men, race5, discipline},
         "-E- Satz 5 (#D): Die Altersklasse zu diesem Satz wurde nicht gebucht.",
         {{"Lauf", 2}, {"Altersklasse", 1}, {"Disziplin", 0}, {"Wertung", 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dao::Transaction scope(race.db()); // rolled back: each case starts from the race day
        log.lines.clear();
        std::map<std::string, int> expected;
        // Counted inside the transaction but before the booking, so the numbers don't depend on
        // what earlier cases did.
        for (const auto &[table, added] : c.added)
            expected[table] = count(race.db(), table.c_str()) + added;
        book(c.records);
        EXPECT_EQ(errorLines(), QStringList{c.refusal});
        for (const auto &[table, number] : expected)
            EXPECT_EQ(count(race.db(), table.c_str()), number) << table;
    }
}

// A reply's texts may carry U+FEFF (before a record, twice in a field, inside
// one), which the reading of the reply drops as it reads every outside text,
// or a blank at either end, which the download keeps as received: the
// registration is stored without the mark, booked, and leaves the store
// whatever blanks it holds, so a second booking pass finds nothing.
TEST_F(EventDownloadTest, ARegistrationIsBookedAndLeavesTheStoreWhateverItsTextsCarry)
{
    const QString mark = QStringLiteral("\uFEFF");
    struct Case {
        const char *name;
        QString before, surname, firstName, club;
    };
    const Case cases[] = {
        {"a mark before the record", mark, "Meier", "Anna", "LG Nordheide"},
        {"two marks at a field's start", QString(), mark + mark + "Meier", "Anna", "LG Nordheide"},
        {"marks inside fields", QString(), "Meier", "An" + mark + "na", "LG " + mark + "Nordheide"},
        {"a blank at either end", QString(), " Meier", "Anna ", "LG Nordheide "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Rolled back at the end of each round. Otherwise Meier would already be entered when the
        // second case books her, and that case would end with a line saying so.
        dao::Transaction scope(race.db());
        log.lines.clear();
        // Kept outside the call, unlike in book(), because the event and race keys it collects are
        // needed afterwards for the registration booking and for the query.
        DownloadKeys keys;
        // Sent in UTF-8 and read as PRJ_HttpGet reads a reply.
        bookPortalRecords(
            splitPortalReply(decodeOutsideText(
                portalReplyText({downloadEventRecord(QStringLiteral("Portallauf 2026")),
                                 raceRecord(QStringLiteral("10 km")),
                                 classRecord(QStringLiteral("Frauen"), QStringLiteral("W"), QStringLiteral("w")),
                                 disciplineRecord(QStringLiteral("10 km Lauf")),
                                 c.before + meldungRecord({c.surname, c.firstName, QStringLiteral("w"),
                                                           QStringLiteral("1991"), QStringLiteral("0"), c.club})})
                    .toUtf8())),
            keys, log, {});
        // Checked before the registrations are booked, so a mark that reached the waiting row
        // shows up here even if booking would have dropped it. The same check is repeated
        // afterwards for the participant and the club.
        EXPECT_EQ(namesWithByteOrderMark(race.db()), QStringList());
        EXPECT_EQ(count(race.db(), "Anmeldung"), 1);
        // bookPortalRecords leaves the registration waiting. Its booking is a second step that
        // takes the event's key and reports through takenBack whether it had to undo its work.
        EXPECT_FALSE(bookDownloadedRegistrations(keys.VA_REF, log).takenBack);
        EXPECT_EQ(errorLines(), QStringList());
        // Trimmed because the last case legitimately keeps its blanks. All four cases must give
        // the same person, so the expected row is one constant.
        EXPECT_EQ(rows(race.db(),
                       QStringLiteral("SELECT TRIM(TN_Vorname), TRIM(TN_Zuname), TRIM(VE_Name) FROM Wertung "
                                      "INNER JOIN Teilnehmer ON Teilnehmer.TN_REF = Wertung.TN_REF INNER "
                                      "JOIN Verein ON Verein.VE_REF = Teilnehmer.VE_REF WHERE LA_REF = ?"),
                       {keys.LA_REF}),
                  QStringList{QStringLiteral("Meier|Anna|LG Nordheide")});
        EXPECT_EQ(namesWithByteOrderMark(race.db()), QStringList());
        EXPECT_EQ(count(race.db(), "Anmeldung"), 0);

        // A separate log shows that the second pass says nothing at all. A row left behind would
        // cause a line here, such as the one for somebody already entered.
        LineLog again;
        EXPECT_FALSE(bookDownloadedRegistrations(keys.VA_REF, again).takenBack);
        EXPECT_EQ(again.lines, QStringList());
    }
}

// GIVEN a portal registration (and an athlete record) whose name or club
// carries white space at one end WHEN it is downloaded THEN it is booked onto
// the one participant "Neumann, Jan" of the one club "LG Portal", which the
// event record brings without it: one person stays one participant, one club
// one club.
TEST_F(EventDownloadTest, WhiteSpaceAtTheEndsOfANameOrClubBooksNoSecondPersonOrClub)
{
    const QString nbsp = QStringLiteral("\u00A0");
    struct Case {
        const char *name;
        QString surname, firstName, club;
        bool athlete = false; // the person comes as an athlete record with the blank too
    };
    // White space of different kinds is put on the surname, the first name and the club in turn.
    // The last case also brings the person as an athlete record, a second way in which a
    // participant and a club could be made twice.
    const Case cases[] = {
        {"a blank after the club", "Neumann", "Jan", "LG Portal "},
        {"a blank before the club", "Neumann", "Jan", " LG Portal"},
        {"a no-break space after the first name", "Neumann", "Jan" + nbsp, "LG Portal"},
        {"a no-break space around the surname", nbsp + "Neumann" + nbsp, "Jan", "LG Portal"},
        {"a tab after the surname", "Neumann\t", "Jan", "LG Portal"},
        {"an athlete record with a no-break space after the club", "Neumann", "Jan", "LG Portal" + nbsp, true},
    };
    int served = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        log.lines.clear();
        // A new event for each case gives the person a fresh entry to be booked, while the
        // participant and the club stay from the cases before. Nothing is rolled back, so after
        // six downloads the file must still hold one of each.
        QStringList records = {downloadEventRecord(QStringLiteral("Portallauf %1").arg(++served)),
                               raceRecord(QStringLiteral("10 km")),
                               classRecord(QStringLiteral("Männer"), QStringLiteral("M"), QStringLiteral("m")),
                               disciplineRecord(QStringLiteral("10 km Lauf"))};
        // Stands before the registration, so the registration has to find the participant this
        // record made.
        if (c.athlete)
            records << portalRecord("#S", {c.surname, c.firstName, QStringLiteral("m"), QStringLiteral("1990"),
                                           QString(), QString(), QString(), c.club});
        records << meldungRecord(
            {c.surname, c.firstName, QStringLiteral("m"), QStringLiteral("1990"), QStringLiteral("0"), c.club});
        const EventDownload outcome = download(records);
        ASSERT_EQ(outcome.end, EventDownload::End::Done);
        EXPECT_EQ(errorLines(), QStringList());
        // The brackets make white space at either end visible in a failure, and the LIKE pattern
        // also catches a second club whose name differs only by such white space.
        EXPECT_EQ(rows(race.db(), QStringLiteral("SELECT '[' || VE_Name || ']' FROM Verein WHERE VE_Name LIKE "
                                                 "'%LG Portal%'")),
                  QStringList{QStringLiteral("[LG Portal]")});
        EXPECT_EQ(rows(race.db(), QStringLiteral("SELECT '[' || TN_Vorname || '|' || TN_Zuname || '|' || VE_Name || "
                                                 "']' FROM Teilnehmer INNER JOIN Verein ON Verein.VE_REF = "
                                                 "Teilnehmer.VE_REF WHERE TN_Vorname LIKE '%Neumann%'")),
                  QStringList{QStringLiteral("[Neumann|Jan|LG Portal]")});
        // Limited to this case's event, because the same person has an entry in each of the
        // earlier ones.
        EXPECT_EQ(value(race.db(),
                        QStringLiteral("SELECT COUNT(*) FROM Wertung INNER JOIN Teilnehmer ON Teilnehmer.TN_REF = "
                                       "Wertung.TN_REF INNER JOIN Lauf ON Lauf.LA_REF = Wertung.LA_REF WHERE "
                                       "TN_Vorname LIKE '%Neumann%' AND Lauf.VA_REF = ?"),
                        {outcome.vaRef})
                      .toInt(),
                  1);
        EXPECT_EQ(count(race.db(), "Anmeldung"), 0);
    }
}

// GIVEN the race day's "Stadtlauf" in 21244/Buchholz on 12.05.2024 WHEN it
// comes back from the portal with white space of any kind at an end of its
// name, postcode or town THEN that event is updated without a question and
// keeps its name and place as they were: no second "Stadtlauf" is made and
// none is offered.
TEST_F(EventDownloadTest, WhiteSpaceAroundTheEventsNameOrPlaceMakesNoSecondEvent)
{
    const QString nbsp = QStringLiteral("\u00A0");
    // The em space has no place in Windows-1252, so its case sends the reply in UTF-8. The
    // no-break space exists in both encodings.
    const QString emSpace = QStringLiteral("\u2003");
    struct Case {
        const char *name;
        QString eventName, postcode, town;
        bool utf8 = false; // the reply in UTF-8, which Windows-1252 cannot carry
    };
    const Case cases[] = {
        {"a tab before the name", "\tStadtlauf", "21244", "Buchholz"},
        {"a no-break space after the name", "Stadtlauf" + nbsp, "21244", "Buchholz"},
        {"a line break after the name", "Stadtlauf\r\n", "21244", "Buchholz"},
        {"a tab after the postcode", "Stadtlauf", "21244\t", "Buchholz"},
        {"em spaces around the town", "Stadtlauf", "21244", emSpace + "Buchholz" + emSpace, true},
        {"a blank and a no-break space before the town", "Stadtlauf", "21244", " " + nbsp + "Buchholz"},
        {"at every end", nbsp + "Stadtlauf\t", "\t21244 ", nbsp + "Buchholz\t"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        log.lines.clear();
        const QStringList records = {downloadEventRecord(c.eventName, QStringLiteral("2"), QStringLiteral("3"),
                                                         QStringLiteral("12.05.2024"), c.postcode, c.town),
                                     raceRecord(QStringLiteral("10 km"))};
        // The same records in one of two encodings; the download gets no hint about which and has
        // to tell from the bytes.
        portal.serveEvent(QStringLiteral("portallauf"),
                          c.utf8 ? portalReplyText(records).toUtf8() : portalReply(records));
        const EventDownload outcome =
            downloadEvent(portal.eventKey(QStringLiteral("portallauf")), true, log, [] { return true; });
        // No answer is queued, so a question would show as a message. The text after << is only
        // evaluated when the check fails, that is when the list has an element, which makes
        // front() valid there.
        EXPECT_TRUE(ui->shown().empty()) << ui->shown().front().text.toStdString();
        ASSERT_EQ(outcome.end, EventDownload::End::Done);
        EXPECT_EQ(outcome.vaRef, 1);
        EXPECT_EQ(errorLines(), QStringList());
        // Event 2 is the race day's other event and is left out; a second "Stadtlauf" would appear
        // as an additional row. The brackets show that the stored name and place took over none of
        // the white space.
        EXPECT_EQ(rows(race.db(), QStringLiteral("SELECT VA_REF, '[' || VA_Name || ']', '[' || VA_Ort || ']' FROM "
                                                 "Veranstaltung WHERE VA_REF <> 2 ORDER BY VA_REF")),
                  QStringList{QStringLiteral("1|[Stadtlauf]|[21244/Buchholz]")});
    }
}

// An entry is booked only where its race, class and discipline belong
// together, whatever keys it is handed; a refusal says what the windows say
// and stores nothing of the record (its new club and participant neither).
TEST_F(EventDownloadTest, AnEntryWhoseRaceClassAndDisciplineDoNotBelongTogetherIsRefused)
{
    const QString entry = meldungRecord({QStringLiteral("Kruse"), QStringLiteral("Hannes"), QStringLiteral("m"),
                                         QStringLiteral("1990"), QStringLiteral("150"), QStringLiteral("SV Portal")});
    // The keys are handed over directly, which allows combinations that the order of records in a
    // reply would not produce.
    struct Case {
        const char *name;
        qint32 race, ageClass, discipline;
        QString refusal; // empty: booked
    };
    // Race 1 "10 km" holds the classes 1 "Männer 30" (disciplines 1 and 2) and
    // 2 "Frauen 30"; race 2 "5 km" class 3 "Männer Hauptklasse" (discipline 4).
    const Case cases[] = {
        {"class of race 1 in race 2", 2, 1, 1,
         QStringLiteral("Die Altersklasse \"Männer 30\" gehört zum Lauf \"10 km\", die Wertung aber zum Lauf "
                        "\"5 km\"!")},
        {"discipline of class 1 under class 2", 1, 2, 1,
         QStringLiteral("Die Disziplin \"10 km Lauf\" gehört zur Altersklasse \"Männer 30\", die Wertung aber zur "
                        "Altersklasse \"Frauen 30\"!")},
        {"class and discipline of race 2 in race 1", 1, 3, 4,
         QStringLiteral("Die Altersklasse \"Männer Hauptklasse\" gehört zum Lauf \"5 km\", die Wertung aber zum Lauf "
                        "\"10 km\"!")},
        {"all of race 1", 1, 1, 2, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        log.lines.clear();
        const std::map<std::string, int> before = tableCounts();
        // Preset as if earlier records had left them, so the reply needs only the entry, which is
        // then "Satz 1".
        DownloadKeys keys;
        keys.VA_REF = 1;
        keys.LA_REF = c.race;
        keys.KL_REF = c.ageClass;
        keys.DI_REF = c.discipline;
        const PortalRecordCounts counts = bookPortalRecords(splitPortalReply(portalReplyText({entry})), keys, log, {});
        const bool booked = c.refusal.isEmpty();
        EXPECT_EQ(counts.booked, booked ? 1 : 0);
        EXPECT_EQ(errorLines(), booked ? QStringList() : QStringList{QStringLiteral("-E- Satz 1 (#R): ") + c.refusal});
        // Comparing all the counts proves that the refusal also left no club "SV Portal" and no
        // participant Kruse behind. Both are new to the file until the last case books them.
        if (!booked)
            EXPECT_EQ(tableCounts(), before);
        else
            EXPECT_EQ(tableCounts().at("Wertung"), before.at("Wertung") + 1);
    }
}

// Many event records write the settings once, at the end of the run, the
// last event's values and the key; a reply that books nothing writes the key
// alone and leaves the current event.
TEST_F(EventDownloadTest, ADownloadWritesTheSettingsOnce)
{
    QStringList records;
    // The figures 1 and 2 stand for ZehnSek in the lists and HundSek in the ranking, different
    // from the helper's usual pair, so the values read back below must come from these records.
    for (const char *name : {"Lauf 1", "Lauf 2", "Lauf 3"})
        records << downloadEventRecord(QString::fromLatin1(name), QStringLiteral("1"), QStringLiteral("2"));
    // Created directly before the download so that nothing written by the set-up is counted.
    SettingsFileWatch watch;
    ASSERT_EQ(download(records).end, EventDownload::End::Done);
    // Three events with several settings each, and the key on top, reach the file in a single
    // replacement. Writing per record would give at least three.
    EXPECT_EQ(watch.writes(), 1);
    const QVariant last = value(race.db(), QStringLiteral("SELECT VA_REF FROM Veranstaltung WHERE VA_Name = 'Lauf 3'"));
    EXPECT_EQ(storedSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA")), last.toString());
    EXPECT_EQ(storedSetting(QStringLiteral("Listendruck"), QStringLiteral("Auflösung")), QStringLiteral("ZehnSek"));
    EXPECT_EQ(storedSetting(QStringLiteral("LastUser"), QStringLiteral("Auflösung")), QStringLiteral("HundSek"));
    EXPECT_EQ(storedSetting(kOnlineSection, QStringLiteral("VALink")), portal.eventKey(QStringLiteral("portallauf")));

    // Puts back what the first download changed. The key is emptied because the second one uses
    // the same key, and only an empty setting shows that it was written again.
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("1"));
    storeSetting(kOnlineSection, QStringLiteral("VALink"), QString());
    // Throws away the two writes made just above, leaving the next count to the download alone.
    watch.writes();
    // Removes the last field together with its separator from the last record. The reply then ends
    // in a record with too few fields, which is taken for a broken transfer: nothing is booked,
    // although the two events before it are whole.
    records.last().truncate(records.last().lastIndexOf(kPortalFieldSeparator));
    EXPECT_EQ(download(records).end, EventDownload::End::Cut);
    EXPECT_EQ(watch.writes(), 1);
    EXPECT_EQ(storedSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA")), QStringLiteral("1"));
    EXPECT_EQ(storedSetting(kOnlineSection, QStringLiteral("VALink")), portal.eventKey(QStringLiteral("portallauf")));
}

// GIVEN a download stopped between two records (the window closing) WHEN it
// ends THEN what it booked stays, each record whole, the rest is not read and
// the registrations wait; the last line says so; the event does not become
// the current one and the event's settings stay as they were: only the key is
// kept.
TEST_F(EventDownloadTest, AStoppedDownloadKeepsWhatItBookedAndSaysWhatItDidNotRead)
{
    // The values the event record would replace. They differ from what it brings, so an event
    // setting that slipped through is noticed.
    const std::map<std::pair<QString, QString>, QString> settingsBefore = {{{"LastUser", "Default VA"}, "1"},
                                                                           {{"LastUser", "Auflösung"}, "Sek"},
                                                                           {{"Listendruck", "Auflösung"}, "Sek"},
                                                                           {{"LastUser", "AnzZZ"}, "0"}};
    // The callback counts pieces and the result counts records. The leading "OK" makes the
    // difference of one: stopping after 2 pieces means 1 record read, after 7 it means 6.
    const struct {
        const char *name;
        int stopAfter; // pieces booked, the leading piece "OK" counted
        int read;
        int entriesAdded;
        QStringList after = {}; // pieces after the whole event, never reached
        int unreadAfter = 0;    // of those, the ones a reading would count as records
    } cases[] = {
        {"after the event record", 2, 1, 0},
        // A record of an unknown tag is read (and refused by name) when reached;
        // an empty piece and a note are no records.
        {"with an unknown record, an empty piece and a note to come",
         2,
         1,
         0,
         {portalRecord("#Q", {QStringLiteral("Quatsch")}), QString(), portalRecord("#I", {QStringLiteral("Hinweis")})},
         1},
        {"after the first entry", 7, 6, 1}, // last: its entry keeps the event from being deleted
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs the event to be new, since it expects one event more afterwards. An
        // event without entries can be deleted.
        race->execute(QStringLiteral("DELETE FROM Veranstaltung WHERE VA_Name = 'Portallauf 2026'"));
        // Written again for each case, so that a change left by one case can't be mistaken for the
        // next one's.
        for (const auto &[key, value] : settingsBefore)
            storeSetting(key.first, key.second, value);
        const int events = count(race.db(), "Veranstaltung");
        const int entries = count(race.db(), "Wertung");
        const int waiting = count(race.db(), "Anmeldung");
        portal.serveEvent(QStringLiteral("portallauf"), portalReply(wholeEvent() + c.after));
        int pieces = 0;
        log.lines.clear();
        // Returns false at the piece named by the case. With stopAfter 2 the first call gives 1 <
        // 2 and goes on, the second gives 2 < 2 and stops, after the event record has been booked.
        const EventDownload outcome = downloadEvent(portal.eventKey(QStringLiteral("portallauf")), true, log,
                                                    [&] { return ++pieces < c.stopAfter; });

        EXPECT_EQ(outcome.end, EventDownload::End::Stopped);
        EXPECT_EQ(outcome.counts.read, c.read);
        EXPECT_EQ(outcome.counts.booked, c.read);
        // Of 11 records, 10 are unread after the event and 5 after Kruse's entry. In the second
        // case the unknown record behind the event counts as unread as well, making 11, while the
        // empty piece and the note don't.
        EXPECT_EQ(outcome.counts.unread, int(wholeEvent().size()) - c.read + c.unreadAfter);
        // A transaction left open would keep the file locked and draw later writes into the
        // download.
        EXPECT_EQ(race->transactionDepth(), 0);
        EXPECT_EQ(count(race.db(), "Veranstaltung"), events + 1);
        EXPECT_EQ(count(race.db(), "Wertung"), entries + c.entriesAdded);
        EXPECT_EQ(count(race.db(), "Anmeldung"), waiting);
        // Both places marked %1 are filled by the first arg(), as the records read and those
        // booked are the same number here.
        const QString counts = QStringLiteral("Datensätze: %1 gelesen, %1 gebucht, 0 abgewiesen. Nicht gelesen: %2.")
                                   .arg(c.read)
                                   .arg(outcome.counts.unread);
        ASSERT_FALSE(log.lines.isEmpty());
        EXPECT_EQ(log.lines.last(), QStringLiteral("-E- Abgleich abgebrochen! ") + counts +
                                        QStringLiteral(" Die Anmeldungen wurden nicht eingebucht, die aktuelle "
                                                       "Veranstaltung bleibt unverändert."));
        for (const auto &[key, value] : settingsBefore)
            EXPECT_EQ(storedSetting(key.first, key.second), value)
                << key.first.toStdString() << "/" << key.second.toStdString();
        EXPECT_EQ(storedSetting(kOnlineSection, QStringLiteral("VALink")),
                  portal.eventKey(QStringLiteral("portallauf")));
    }
}

// GIVEN downloads that end whole (every record booked, a record refused, a
// registration left waiting) WHEN the settings file cannot take their
// settings THEN the records stay booked, the current event, the resolutions,
// the split-time count and the key stay as the file holds them, and the last
// line and the box say so with the reason after what they said before, never
// a success.
TEST_F(EventDownloadTest, SettingsThatDidNotReachTheFileAreNamedAndTheRecordsStayBooked)
{
    // The stored key is "alt" so that it, too, can be seen to stay. In other endings the key is
    // saved even when the event isn't made current.
    const std::map<std::pair<QString, QString>, QString> settingsBefore = {{{"LastUser", "Default VA"}, "1"},
                                                                           {{"LastUser", "Auflösung"}, "Sek"},
                                                                           {{"Listendruck", "Auflösung"}, "Sek"},
                                                                           {{"LastUser", "AnzZZ"}, "0"},
                                                                           {{kOnlineSection, "VALink"}, "alt"}};
    for (const auto &[key, value] : settingsBefore)
        storeSetting(key.first, key.second, value);
    // Born in 2010 and therefore too young for the men's class of this event, so the booking finds
    // no race and the registration waits.
    const QString young = meldungRecord({QStringLiteral("Jung"), QStringLiteral("Vorname"), QStringLiteral("m"),
                                         QStringLiteral("2010"), QStringLiteral("0"), QStringLiteral("SV Portal")});
    // The year is a word, which makes the record unreadable as an entry or registration, and it is
    // refused by itself without stopping the run.
    const QString refused =
        meldungRecord({QStringLiteral("Jansen"), QStringLiteral("Ute"), QStringLiteral("w"), QStringLiteral("neunzehn"),
                       QStringLiteral("0"), QStringLiteral("SV Portal")});
    // The texts up to the settings are what the ending would say for its records and
    // registrations. The test appends the part about the settings and inserts the event into the
    // box, so one table serves both kinds of unwritable file.
    const struct {
        const char *name;
        QStringList extra; // after the whole event
        QString line;      // the last line up to the settings
        QString box;       // the box up to the settings
    } cases[] = {
        {"every record booked",
         {},
         QStringLiteral("-E- Abgleich mit Fehlern! Datensätze: 11 gelesen, 11 gebucht, 0 "
                        "abgewiesen."),
         QStringLiteral("Abgleich mit Fehlern!\r\rDatensätze: 11 gelesen, 11 gebucht, 0 abgewiesen.")},
        {"a record refused",
         {refused},
         QStringLiteral("-E- Abgleich mit abgewiesenen Datensätzen! Datensätze: 12 gelesen, 11 gebucht, 1 abgewiesen."),
         QStringLiteral("Abgleich mit abgewiesenen Datensätzen!\r\rDatensätze: 12 gelesen, 11 gebucht, 1 "
                        "abgewiesen.\rDie abgewiesenen Datensätze stehen im Protokoll.")},
        {"a registration left waiting",
         {young},
         QStringLiteral("-E- Abgleich mit Fehlern! Datensätze: 12 gelesen, 12 gebucht, 0 abgewiesen. Anmeldungen: 1 "
                        "eingebucht, 1 nicht eingebucht."),
         QStringLiteral("Abgleich mit Fehlern!\r\rDatensätze: 12 gelesen, 12 gebucht, 0 abgewiesen.\rAnmeldungen: 1 "
                        "eingebucht, 1 nicht eingebucht.\rDie nicht eingebuchten Anmeldungen bleiben gespeichert, die "
                        "Gründe stehen im Protokoll.")},
    };
    const QString notSavedLine = QStringLiteral(" Die Einstellungen (aktuelle Veranstaltung, Auflösungen, Anzahl "
                                                "Zwischenzeiten) wurden nicht gespeichert: ");
    const QString notSavedBox =
        QStringLiteral("\r\rDie gebuchten Datensätze bleiben gespeichert, aber die Einstellungen des Abgleichs "
                       "(aktuelle Veranstaltung, Auflösungen, Anzahl Zwischenzeiten) wurden nicht gespeichert, die "
                       "aktuelle Veranstaltung bleibt unverändert.\r");
    // The function returns 0 when all is well and otherwise a number made of case and check: 25
    // means that in the second case a setting had changed. The checks return instead of using
    // EXPECT, so the first failure ends the run for that way.
    forEachUnwritableSettings([&](const UnwritableSettingsCase &way) {
        int served = 0;
        // Each case adds one event with Kruse's number 150 under this way's name, and nothing is
        // removed. The last check in the loop therefore expects the count to equal the number of
        // cases served so far.
        for (const auto &c : cases) {
            // Each way runs on the file the other left: its events are its own.
            const QString name = QStringLiteral("Portallauf %1 %2").arg(QLatin1String(way.name)).arg(++served);
            QStringList records = wholeEvent() + c.extra;
            records[0] = downloadEventRecord(name);
            const QString reply = portalReplyText(records);
            log.lines.clear();
            // The last argument supplies the reply directly in place of a request to the portal,
            // so the settings file is the one thing that can fail here.
            const EventDownload outcome = downloadEvent(
                portal.eventKey(QStringLiteral("portallauf")), true, log, [] { return true; },
                [&](const QString &) { return reply; });
            if (outcome.end != EventDownload::End::Done)
                return 10 * served + 1;
            for (const auto &[key, value] : settingsBefore)
                if (storedSetting(key.first, key.second) != value)
                    return 10 * served + 5;
            if (!outcome.counts.settingsNotSaved)
                return 10 * served + 2;
            // Only reached when the value is present. Number and reason are both compared, so a
            // failure of another kind isn't accepted as the expected one.
            const AppError &fault = *outcome.counts.settingsNotSaved;
            if (fault.number != way.number || !fault.description.contains(way.reason))
                return 10 * served + 7;
            const DownloadEnding ending = downloadEnding(outcome);
            if (log.lines.isEmpty() || log.lines.last() != c.line + notSavedLine + fault.description ||
                ending.line != log.lines.last())
                return 10 * served + 3;
            // Below the headline, the box names the new event.
            const QString said =
                QStringLiteral("!\r\rDie Veranstaltung \"%1\" in 21244/Buchholz am 16.05.2026 wurde neu angelegt.\r\r")
                    .arg(name);
            // The headline's "!" and the two returns after it occur once in each box text, so the
            // replacement inserts the sentence about the new event right below the headline. There
            // is no sentence about a new current event, as that setting was not saved.
            if (ending.box != QString(c.box).replace(QStringLiteral("!\r\r"), said) + notSavedBox + fault.description ||
                ending.style != (ui::OkOnly | ui::Exclamation))
                return 10 * served + 4;
            // Booked: the event and its entry are in the file.
            if (value(race.db(),
                      QStringLiteral("SELECT COUNT(*) FROM Wertung JOIN Lauf USING (LA_REF) JOIN Veranstaltung USING "
                                     "(VA_REF) WHERE VA_Name LIKE ? AND WT_StartNr = 150"),
                      {QStringLiteral("Portallauf %1 %").arg(QLatin1String(way.name))})
                    .toInt() != served)
                return 10 * served + 6;
        }
        return 0;
    });
}

// Two "#T" after one "#K" list the class once; class 12 joins a list of 112.
TEST_F(EventDownloadTest, TeamsCollectTheirClassesOnce)
{
    // Key 12 is chosen against the stored list "/112/": searching that list for a plain "12" would
    // find it, while "/12/" isn't contained in it.
    race->execute(QStringLiteral("INSERT INTO Altersklasse (KL_REF, KL_SortIndex, LA_REF, KL_Kz, KL_Beschreibung, "
                                 "KL_Geschlecht, KL_JGvon, KL_JGbis, KL_Startgeld) VALUES (12, 3, 1, 'J', "
                                 "'Junioren', 'm', 2000, 2010, 5)"));
    race->execute(QStringLiteral("INSERT INTO Mannschaften (VA_REF, MA_Altersklassen, MA_Beschreibung, "
                                 "MA_Wertungsmodus, MA_AnzTeilnehmer, MA_SortIndex) VALUES (1, '/112/', "
                                 "'Staffel Nord', 1, 3, 1)"));
    // The class record has the data of the class added above and so resolves to key 12. Each team
    // is sent twice in a row, one that is stored already and one that is new, since joining a list
    // and starting one are different steps.
    book({raceDayEventRecord(), raceRecord(QStringLiteral("10 km")),
          portalRecord("#K",
                       {QStringLiteral("Junioren"), QStringLiteral("J"), QStringLiteral("m"), QStringLiteral("2000"),
                        QStringLiteral("2010"), QStringLiteral("5"), QStringLiteral("3"), QString(), QString()}),
          teamRecord(QStringLiteral("Staffel Nord")), teamRecord(QStringLiteral("Staffel Nord")),
          teamRecord(QStringLiteral("Neu")), teamRecord(QStringLiteral("Neu"))});
    EXPECT_EQ(errorLines(), QStringList());
    EXPECT_EQ(rows(race.db(), QStringLiteral("SELECT MA_Beschreibung, MA_Altersklassen FROM Mannschaften WHERE "
                                             "VA_REF = 1 ORDER BY MA_REF")),
              (QStringList{"Staffel Nord|/112/12/", "Neu|/12/"}));
}

// An entry's time text: "5:30" is completed and the time comes from the
// milliseconds; a text that is no time keeps what was captured here.
TEST_F(EventDownloadTest, AnEntryTakesTheTimeOnlyWhenItsTextIsATime)
{
    struct Case {
        const char *text, *ms, *expected;
    };
    // Race-day entry 1 holds 40:00, which is 2,400,000 ms, with a net time of 2,395,000. A missing
    // text or "abc" keeps all three values, even when the milliseconds field says 999. "5:30"
    // replaces them with 330,000 ms, and the net time, which the record doesn't bring, becomes 0.
    const Case cases[] = {{"", "0", "00:40:00|2400000|2395000"},
                          {"abc", "999", "00:40:00|2400000|2395000"},
                          {"5:30", "330000", "00:05:30|330000|0"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Undone after each round, so every case meets the captured 40:00 and not the result of
        // the one before.
        dao::Transaction scope(race.db());
        book({raceDayEventRecord(), raceRecord(QStringLiteral("10 km")),
              classRecord(QStringLiteral("Männer 30"), QStringLiteral("M30"), QStringLiteral("m")),
              disciplineRecord(QStringLiteral("10 km Lauf")),
              meldungRecord({QStringLiteral("Albers"), QStringLiteral("Jan"), QStringLiteral("m"),
                             QStringLiteral("1990"), QStringLiteral("101"), QStringLiteral("LG Nordheide"),
                             QString::fromLatin1(c.text), QString::fromLatin1(c.ms)})});
        EXPECT_EQ(errorLines(), QStringList());
        EXPECT_EQ(row(race.db(),
                      QStringLiteral("SELECT WT_Zeit, WT_MillSek, WT_MillSekNetto FROM Wertung WHERE "
                                     "WT_REF = 1"),
                      {}),
                  QString::fromLatin1(c.expected));
    }
}

// A record with too few fields or a number that cannot be read gets its line;
// the next record books, a registration with the surname in AM_Name.
TEST_F(EventDownloadTest, MalformedRecordsAreLoggedAndTheNextOneBooks)
{
    const int participants = count(race.db(), "Teilnehmer");
    // The tag counts as a field in the first message: with four values the record has 5. In the
    // second, counting starts after the tag, so field 4 is the year behind surname, first name and
    // gender.
    const PortalRecordCounts counts =
        book({raceDayEventRecord(),
              portalRecord(
                  "#R", {QStringLiteral("Kurz"), QStringLiteral("Satz"), QStringLiteral("m"), QStringLiteral("1990")}),
              meldungRecord({QStringLiteral("Zahl"), QStringLiteral("Keine"), QStringLiteral("m"),
                             QStringLiteral("abc"), QStringLiteral("0"), QStringLiteral("SV Portal")}),
              meldungRecord({QStringLiteral("Lange"), QStringLiteral("Mia"), QStringLiteral("w"),
                             QStringLiteral("1991"), QStringLiteral("0"), QStringLiteral("SV Portal")})});
    EXPECT_EQ(errorLines(), (QStringList{"-E- Satz 2 (#R): Der Satz hat 5 Felder, erwartet werden mindestens 21.",
                                         "-E- Satz 3 (#R): Das Feld 4 enthält keine Zahl: \"abc\"."}));
    EXPECT_EQ(counts.read, 4);
    EXPECT_EQ(counts.booked, 2);
    EXPECT_EQ(counts.refused, 2);
    // The participant is stored together with the registration, before any entry exists. One more
    // than before means that neither refused record left its person behind.
    EXPECT_EQ(count(race.db(), "Teilnehmer"), participants + 1);
    // The values are trimmed because the registration columns may hold padding, as the blanks in
    // other tests' rows show.
    EXPECT_EQ(rows(race.db(), QStringLiteral("SELECT VA_REF, TRIM(AM_Name), TRIM(AM_Vorname), AM_Jahrgang, "
                                             "TRIM(AM_Geschlecht), TRIM(AM_Verein) FROM Anmeldung")),
              (QStringList{"1|Lange|Mia|1991|w|SV Portal"}));
}

// Random replies of every shape: no crash, every tagged piece either booked or
// refused with one line naming it, and a refused piece stores nothing.
TEST_F(EventDownloadTest, RandomRepliesAreBookedOrRefusedRecordByRecord)
{
    // The fixed seed gives the same replies on each run, so a failure can be repeated.
    QRandomGenerator random(62);
    // The last three are an unknown tag, none at all and one with its characters swapped. Pieces
    // without a proper tag must pass through without being counted as booked or refused.
    const QStringList tags = {"#V", "#L", "#K", "#D", "#T", "#R", "#A", "#U", "#S", "#I", "#Q", "", "V#"};
    const QString huge(100000, QLatin1Char('x'));
    // Dates that don't exist, numbers out of range or with a comma, and control characters stand
    // beside values that fit stored rows. The plausible ones matter as much: without "Stadtlauf"
    // or "10 km" hardly any piece would get past its missing parent.
    const QStringList values = {QString(),
                                QStringLiteral("abc"),
                                QStringLiteral("1e99"),
                                QStringLiteral("-0"),
                                QStringLiteral("31.02.2026"),
                                QStringLiteral("12"),
                                QStringLiteral("1990"),
                                QStringLiteral("m"),
                                QStringLiteral("unbekannt"),
                                QStringLiteral("10 km"),
                                QStringLiteral("5:30"),
                                QStringLiteral("Stadtlauf"),
                                QStringLiteral("0"),
                                QStringLiteral("99999"),
                                QStringLiteral("1,5"),
                                QStringLiteral("Tab\there"),
                                huge};
    const QChar mu = kPortalRecordSeparator;
    for (int round = 0; round < 5; ++round) {
        QString reply;
        const int pieces = 2 + int(random.bounded(60));
        for (int p = 0; p < pieces; ++p) {
            QString piece = QStringLiteral("x") + tags.at(int(random.bounded(qsizetype(tags.size()))));
            const int fields = int(random.bounded(24));
            for (int f = 0; f < fields; ++f) {
                // Mostly short values: the huge one now and then.
                const qsizetype pick = random.bounded(qsizetype(values.size()) * 4);
                // Picks run from 0 to 67. The first 17 reach every value, the huge one with a
                // chance of 1 in 68; the rest are folded onto the first 13, which are all short.
                // That keeps a reply of up to 61 pieces at a manageable size.
                piece += kPortalFieldSeparator + (pick < values.size() ? values.at(pick) : values.at(pick % 13));
            }
            // One separator in ten is left out, so two pieces run together and a tag turns up in
            // the middle of another record's fields.
            reply += piece + (random.bounded(10) == 0 ? QString() : QString(mu));
        }
        log.lines.clear();
        const PortalRecordCounts counts = book(reply);
        // Not an equality, because an "unbekannt" record is read without being booked or refused.
        EXPECT_LE(counts.booked + counts.refused, counts.read);
        // Shortened in the failure message, since a line can quote a value of 100,000 characters.
        for (const QString &line : errorLines())
            EXPECT_TRUE(line.startsWith(QLatin1String("-E- Satz "))) << line.left(200).toStdString();
        EXPECT_EQ(errorLines().size(), counts.refused);
    }
    // Nothing of a refused piece: no participant without a club, no entry without its race.
    EXPECT_EQ(value(race.db(), QStringLiteral("SELECT COUNT(*) FROM Wertung WHERE LA_REF NOT IN (SELECT LA_REF FROM "
                                              "Lauf) OR KL_REF NOT IN (SELECT KL_REF FROM Altersklasse)"))
                  .toInt(),
              0);
    // The huge value must have been refused as a name and not stored, cut or whole.
    EXPECT_EQ(value(race.db(), QStringLiteral("SELECT COUNT(*) FROM Teilnehmer WHERE length(TN_Vorname) > 80")).toInt(),
              0);
}

// The window: the key, the request, the reply's frame and the messages.
TEST_F(OnlineWindowTest, TheDownloadButtonChecksTheKeyAndTheReply)
{
    auto *key = control<QLineEdit>(window, QStringLiteral("edtVALink"));
    auto *button = control<QPushButton>(window, QStringLiteral("cmdRetrVA"));
    ASSERT_TRUE(button->isEnabled());
    // Nothing listens on this port, so the request fails at once and there is no reply whose
    // content could be judged.
    const QString deadAddress = QStringLiteral("http://127.0.0.1:%1/va/x").arg(LoopbackHttpServer::deadPort());
    // Only the two letters "OK" are left: data did arrive, but without a record, which gives
    // another message than no data at all.
    portal.serveEvent(QStringLiteral("leer"), portalReply({}).left(2));
    portal.serveEvent(QStringLiteral("kurz"), files::toWindows1252(QStringLiteral("OK") + kPortalRecordSeparator +
                                                                   QStringLiteral("x#I§123456")));
    portal.serveEvent(QStringLiteral("gross"), portalReply({portalRecord("#I", {QString(3000, QLatin1Char('y'))})}));
    struct Case {
        QString key;
        const char *message;
    };
    // Two stages are told apart. An empty key, or one that doesn't decode to a link, is turned
    // down before any request. After a request, "Keine Daten" means that nothing usable arrived
    // and "Keine gültigen Daten" that the reply's frame was wrong.
    const Case cases[] = {
        {QString(), "Kein gültiger Schlüssel angegeben!"},
        {Base64_Encode(QStringLiteral("kein Link")), "Kein gültiger Schlüssel angegeben!"},
        {Base64_Encode(deadAddress), "Keine Daten empfangen!"},
        {portal.eventKey(QStringLiteral("leer")), "Keine gültigen Daten empfangen!"},
        {portal.eventKey(QStringLiteral("kurz")), "Keine gültigen Daten empfangen!"},
        {portal.eventKey(QStringLiteral("gross")), "Keine Daten empfangen!"},
    };
    net::Limits tight = net::limits();
    // The reply under "gross" carries a note of 3,000 characters and so exceeds this limit, while
    // the short replies stay below it. The limit applies until the guard goes out of scope at the
    // end of the test.
    tight.maxTextBytes = 2000;
    const NetLimitsGuard limits(tight);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        const int requests = int(portal.server().requests().size());
        key->setText(c.key);
        ui->answerMessage(ui::Ok, QString::fromUtf8(c.message));
        press(window, QStringLiteral("cmdRetrVA"));
        EXPECT_TRUE(ui->allAnswersUsed());
        // The fake portal's request count must not move: a key that is no link never leads to a
        // connection.
        if (QString::fromUtf8(c.message).startsWith(QLatin1String("Kein gültiger"))) {
            EXPECT_EQ(portal.server().requests().size(), requests);
        }
    }
    // The last key is stored although its download failed, so the user finds it in the box again.
    // The current event, checked next, is left alone by all these failures.
    EXPECT_EQ(storedSetting(kOnlineSection, QStringLiteral("VALink")), portal.eventKey(QStringLiteral("gross")));
    EXPECT_EQ(storedSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA")), QStringLiteral("1"));
}

// The same eleven records as in the test without a window, here to see what the window adds: the
// buttons during the run, a single request, the lines in the log grid and the closing box.
TEST_F(OnlineWindowTest, ADownloadFromTheWindowBooksTheEventAndSaysSo)
{
    portal.serveEvent(QStringLiteral("portallauf"), portalReply(wholeEvent()));
    control<QLineEdit>(window, QStringLiteral("edtVALink"))->setText(portal.eventKey(QStringLiteral("portallauf")));
    bool idleWhileRunning = true;
    // Looks at the buttons when the progress starts, in the middle of the run. The window handles
    // events while it downloads, so an enabled button would allow a second download or an upload
    // inside the first.
    ui->whileProgressStarts = [&](int) {
        idleWhileRunning = !control<QPushButton>(window, QStringLiteral("cmdRetrVA"))->isEnabled() &&
                           !control<QPushButton>(window, QStringLiteral("cmdUpload"))->isEnabled();
    };
    ui->answerMessage(ui::Ok, QStringLiteral("Daten mit dem Rizurizadar abgeglichen!"));
    press(window, QStringLiteral("cmdRetrVA"));
    EXPECT_TRUE(idleWhileRunning);
    EXPECT_TRUE(control<QPushButton>(window, QStringLiteral("cmdRetrVA"))->isEnabled());
    EXPECT_EQ(portal.eventRequests(QStringLiteral("portallauf")), 1);
    const QStringList lines = logLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("-I- Teilnehmer Mia, Lange mit Startnummer: 151 in Lauf: 10 km "
                                              "eingebucht!")));
    EXPECT_EQ(lines.last(), QStringLiteral("-I- Abgleich erfolgreich! Datensätze: 11 gelesen, 11 gebucht, 0 "
                                           "abgewiesen."));
    EXPECT_NE(storedSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA")), QStringLiteral("1"));
}

// GIVEN the race day's "Stadtlauf" of 12.05.2024 WHEN next year's edition is
// downloaded from the window, answered Abbrechen and then Nein THEN Abbrechen
// books nothing and shows no box, the log's last line says so and the window
// takes the next click; Nein makes a new event and the closing box names it
// beside the one kept, and as the current event now.
TEST_F(OnlineWindowTest, ADownloadOfANameTheFileHoldsOnAnotherDayAsksFirst)
{
    portal.serveEvent(QStringLiteral("naechstes"),
                      portalReply({downloadEventRecord(QStringLiteral("Stadtlauf"), QStringLiteral("2"),
                                                       QStringLiteral("3"), QStringLiteral("15.05.2027")),
                                   raceRecord(QStringLiteral("10 km"))}));
    control<QLineEdit>(window, QStringLiteral("edtVALink"))->setText(portal.eventKey(QStringLiteral("naechstes")));
    const QString question = QStringLiteral("Die Veranstaltung \"Stadtlauf\" in 21244/Buchholz am 12.05.2024 mit "
                                            "diesen Daten aktualisieren?");
    const int events = count(race.db(), "Veranstaltung");

    // Nothing is queued for a closing box, so a box shown after Abbrechen would be left without
    // its answer.
    ui->answerMessage(ui::Cancel, question);
    press(window, QStringLiteral("cmdRetrVA"));
    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_EQ(ui->messages().size(), 1u);
    // The second button of Ja, Nein and Abbrechen is the default, so pressing Enter without
    // reading makes a new event and doesn't overwrite the stored one.
    EXPECT_EQ(ui->shown().back().style, ui::YesNoCancel | ui::Question | ui::DefaultButton2);
    EXPECT_EQ(logLines().last(), QStringLiteral("-I- Abgleich abgebrochen, es wurde nichts gebucht."));
    EXPECT_EQ(count(race.db(), "Veranstaltung"), events);
    EXPECT_TRUE(control<QPushButton>(window, QStringLiteral("cmdRetrVA"))->isEnabled());

    const QString box = QStringLiteral("Daten mit dem Rizurizadar abgeglichen!\r\rDie Veranstaltung \"Stadtlauf\" in "
                                       "21244/Buchholz am 15.05.2027 wurde neu angelegt; die Veranstaltung gleichen "
                                       "Namens in 21244/Buchholz am 12.05.2024 bleibt unverändert.\r\rDie "
                                       "Veranstaltung \"Stadtlauf\" in 21244/Buchholz am 15.05.2027 ist jetzt die "
                                       "aktuelle Veranstaltung.");
    // The two answers are used in the order in which they are queued: first the question, then the
    // closing box.
    ui->answerMessage(ui::No, question);
    ui->answerMessage(ui::Ok, box);
    press(window, QStringLiteral("cmdRetrVA"));
    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_EQ(ui->messages().back(), box);
    EXPECT_EQ(count(race.db(), "Veranstaltung"), events + 1);
    // The new event carries the same name and place, so the old day on key 1 is what proves that
    // the stored event wasn't touched.
    EXPECT_EQ(value(race.db(), QStringLiteral("SELECT VA_Datum FROM Veranstaltung WHERE VA_REF = 1")).toDateTime(),
              QDateTime(QDate(2024, 5, 12), QTime()));
}

// A registration booking taken back after the records were booked (a fault of
// the file as the waiting rows go): the log's last line and the box name it
// with its reason and the counts, never a success; the registration waits.
TEST_F(OnlineWindowTest, ATakenBackRegistrationBookingIsNamedAndNeverCalledASuccess)
{
    const QString takenBack = QStringLiteral("Buchung der Anmeldungen wurde zurückgenommen!");
    const QString reasonLead = QStringLiteral("-E- Fehler beim Einbuchen der Anmeldungen: ");
    struct Case {
        const char *name;
        QStringList extra;
        QString counts;
        QString protocol;
    };
    const Case cases[] = {
        {"every record booked", {}, QStringLiteral("Datensätze: 11 gelesen, 11 gebucht, 0 abgewiesen."), QString()},
        {"one record refused",
         {meldungRecord({QStringLiteral("Jansen"), QStringLiteral("Ute"), QStringLiteral("w"),
                         QStringLiteral("neunzehn"), QStringLiteral("0"), QStringLiteral("SV Portal")})},
         QStringLiteral("Datensätze: 12 gelesen, 11 gebucht, 1 abgewiesen."),
         QStringLiteral("\rDie abgewiesenen Datensätze stehen im Protokoll.")},
    };
    // Booking a registration deletes its waiting row, and this trigger makes that deletion fail
    // after the entry was written. Being TEMP it belongs to the connection and isn't stored in the
    // file.
    race->execute(QStringLiteral("CREATE TEMP TRIGGER taken_back BEFORE DELETE ON Anmeldung BEGIN SELECT "
                                 "RAISE(ABORT, 'Datenträger voll'); END"));
    auto *key = control<QLineEdit>(window, QStringLiteral("edtVALink"));
    int served = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList records = wholeEvent() + c.extra;
        // A name for each case, so that the event is new each time and the box says so without a
        // question coming first.
        records[0] = downloadEventRecord(QStringLiteral("Portallauf %1").arg(++served));
        const QString event = QStringLiteral("zurueck%1").arg(served);
        portal.serveEvent(event, portalReply(records));
        key->setText(portal.eventKey(event));
        const int waiting = count(race.db(), "Anmeldung");
        ui->answerMessage(ui::Ok, takenBack);
        press(window, QStringLiteral("cmdRetrVA"));
        EXPECT_TRUE(ui->allAnswersUsed());

        const QStringList lines = logLines();
        const QStringList reasonLines = lines.filter(reasonLead);
        ASSERT_EQ(reasonLines.size(), 1);
        // The reason is taken from the log line and not written out here, because its wording
        // comes from the database. What is checked is that the last line and the box repeat
        // exactly this text.
        const QString reason = reasonLines.first().mid(reasonLead.size());
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_EQ(lines.last(),
                  QStringLiteral("-E- ") + takenBack + QLatin1Char(' ') + reason + QLatin1Char(' ') + c.counts);
        // The event is still new and current: only the registrations were taken back, and the
        // records booked before them stay. That is why the counts appear below the reason.
        EXPECT_EQ(
            ui->messages().back(),
            takenBack + QLatin1Char('\r') + reason +
                QStringLiteral("\r\rDie Veranstaltung \"Portallauf %1\" in 21244/Buchholz am 16.05.2026 wurde neu "
                               "angelegt.\r\rDie Veranstaltung \"Portallauf %1\" in 21244/Buchholz am 16.05.2026 ist "
                               "jetzt die aktuelle Veranstaltung.\r\r")
                    .arg(served) +
                c.counts + c.protocol);
        EXPECT_EQ(ui->shown().back().style, ui::OkOnly | ui::Critical);
        EXPECT_TRUE(lines.filter(QStringLiteral("erfolgreich")).isEmpty());
        for (const QString &message : ui->messages())
            EXPECT_FALSE(message.contains(QStringLiteral("abgeglichen"))) << message.toStdString();
        // One more than before in each case: Lange's row survives because the deletion was undone
        // together with her entry.
        EXPECT_EQ(count(race.db(), "Anmeldung"), waiting + 1);
    }
}

// GIVEN downloads whose registrations the booking leaves waiting (no race
// fits, several do, the race's range is used up) WHEN each is downloaded
// through the window THEN the log's last line and the box count the
// registrations booked and left waiting and say "Abgleich mit Fehlern!",
// never a success, and the registration still waits.
TEST_F(OnlineWindowTest, ADownloadWhoseRegistrationsWaitIsNeverCalledASuccess)
{
    const QString waitingNote =
        QStringLiteral("\rDie nicht eingebuchten Anmeldungen bleiben gespeichert, die Gründe stehen im Protokoll.");
    const QString young = meldungRecord({QStringLiteral("Jung"), QStringLiteral("Vorname"), QStringLiteral("m"),
                                         QStringLiteral("2010"), QStringLiteral("0"), QStringLiteral("SV Portal")});
    QStringList usedUp = wholeEvent();
    // The range now ends at 150, the number Kruse has. The next automatic number would be 151, so
    // none is left for Lange.
    usedUp[1] = raceRecord(QStringLiteral("10 km"), QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("150"));
    struct Case {
        const char *name;
        QStringList records; // after the event record
        QString reason;      // the waiting registration's line
        QString counts;
        QString registrations;
        QString refused = {}; // the box's line about refused records
    };
    // The records leave out the event, which each case gets under its own name, so the counts are
    // one higher than the lists: 10 and 1 and the event give 12. Wherever one registration is
    // booked it is Lange's; in the range case she is the one who waits. "Melder 0" fits the men's
    // class of both races, so no single race can be chosen.
    const Case cases[] = {
        {"no race fits", wholeEvent().mid(1) + QStringList{young},
         QStringLiteral("-E- Für Teilnehmer Vorname, Jung kein Lauf gefunden!"),
         QStringLiteral("Datensätze: 12 gelesen, 12 gebucht, 0 abgewiesen."),
         QStringLiteral("Anmeldungen: 1 eingebucht, 1 nicht eingebucht.")},
        {"several races fit",
         wholeEvent().mid(1) +
             QStringList{raceRecord(QStringLiteral("5 km")),
                         classRecord(QStringLiteral("Männer 5"), QStringLiteral("M5"), QStringLiteral("m")),
                         disciplineRecord(QStringLiteral("5 km Lauf")),
                         meldungRecord({QStringLiteral("Melder 0"), QStringLiteral("Vorname"), QStringLiteral("m"),
                                        QStringLiteral("1990"), QStringLiteral("0"), QStringLiteral("SV Portal")})},
         QStringLiteral("-E- Teilnehmer Vorname, Melder 0 kann mehreren Läufen zugeordnet werden!"),
         QStringLiteral("Datensätze: 15 gelesen, 15 gebucht, 0 abgewiesen."),
         QStringLiteral("Anmeldungen: 1 eingebucht, 1 nicht eingebucht.")},
        {"the race's range is used up", usedUp.mid(1),
         QStringLiteral("-E- Teilnehmer Mia, Lange: Keine Startnummer ermittelbar! Startnummern-Bereich 100 - 150 in "
                        "Lauf: 10 km prüfen!"),
         QStringLiteral("Datensätze: 11 gelesen, 11 gebucht, 0 abgewiesen."),
         QStringLiteral("Anmeldungen: 0 eingebucht, 1 nicht eingebucht.")},
        {"a record refused too",
         wholeEvent().mid(1) + QStringList{young, meldungRecord({QStringLiteral("Jansen"), QStringLiteral("Ute"),
                                                                 QStringLiteral("w"), QStringLiteral("neunzehn"),
                                                                 QStringLiteral("0"), QStringLiteral("SV Portal")})},
         QStringLiteral("-E- Für Teilnehmer Vorname, Jung kein Lauf gefunden!"),
         QStringLiteral("Datensätze: 13 gelesen, 12 gebucht, 1 abgewiesen."),
         QStringLiteral("Anmeldungen: 1 eingebucht, 1 nicht eingebucht."),
         QStringLiteral("\rDie abgewiesenen Datensätze stehen im Protokoll.")},
    };
    auto *key = control<QLineEdit>(window, QStringLiteral("edtVALink"));
    int served = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString event = QStringLiteral("wartend%1").arg(++served);
        portal.serveEvent(
            event,
            portalReply(QStringList{downloadEventRecord(QStringLiteral("Portallauf %1").arg(served))} + c.records));
        key->setText(portal.eventKey(event));
        const int waiting = count(race.db(), "Anmeldung");
        // The parts stand in a fixed order: headline, what became of the event, the current event,
        // record counts, registration counts, the note about waiting ones, and last the note about
        // refused records.
        const QString box = QStringLiteral("Abgleich mit Fehlern!\r\rDie Veranstaltung \"Portallauf %1\" in "
                                           "21244/Buchholz am 16.05.2026 wurde neu angelegt.\r\rDie Veranstaltung "
                                           "\"Portallauf %1\" in 21244/Buchholz am 16.05.2026 ist jetzt die aktuelle "
                                           "Veranstaltung.\r\r")
                                .arg(served) +
                            c.counts + QLatin1Char('\r') + c.registrations + waitingNote + c.refused;
        ui->answerMessage(ui::Ok, box);
        press(window, QStringLiteral("cmdRetrVA"));
        EXPECT_TRUE(ui->allAnswersUsed());
        EXPECT_EQ(ui->messages().back(), box);
        EXPECT_EQ(ui->shown().back().style, ui::OkOnly | ui::Exclamation);
        const QStringList lines = logLines();
        EXPECT_TRUE(lines.contains(c.reason)) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(lines.last(),
                  QStringLiteral("-E- Abgleich mit Fehlern! ") + c.counts + QLatin1Char(' ') + c.registrations);
        EXPECT_TRUE(lines.filter(QStringLiteral("erfolgreich")).isEmpty());
        // Compared with the count before this case, since the registrations of earlier cases wait
        // in the same file.
        EXPECT_EQ(count(race.db(), "Anmeldung"), waiting + 1);
        EXPECT_EQ(value(race.db(), QStringLiteral("SELECT COUNT(*) FROM Wertung WHERE WT_StartNr = 0")).toInt(), 0);
    }
}

namespace {

// Input as the window system hands it on: queued, delivered where the program
// next handles its events.
void postClick(QWidget *control)
{
    // The event queue takes ownership of posted events and deletes them after delivery, so they
    // must come from new. A button emits clicked only after a press and a release inside it, hence
    // two events at its centre.
    const QPointF at(control->rect().center());
    const QPointF global(control->mapToGlobal(control->rect().center()));
    QCoreApplication::postEvent(
        control, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        control, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

void postKeys(QWidget *control, const QString &text)
{
    // A line edit inserts the text of a key event, so one key code serves all characters.
    for (const QChar c : text) {
        QCoreApplication::postEvent(control, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QString(c)));
        QCoreApplication::postEvent(control, new QKeyEvent(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QString(c)));
    }
}

} // namespace

// GIVEN a download that holds the file's write transaction and handles events
// between its records, WHEN the user clicks and types meanwhile, THEN nothing
// reaches another window or the online window's own boxes (a save there would
// become part of the download), and a click on "&Beenden" ends the download
// after its current record, keeping what it booked and saying so in a box
// before the window goes; the event does not become the current one.
TEST_F(OnlineWindowTest, WhileADownloadHoldsTheFileOnlyItsStopTakesInput)
{
    portal.serveEvent(QStringLiteral("portallauf"), portalReply(wholeEvent()));
    control<QLineEdit>(window, QStringLiteral("edtVALink"))->setText(portal.eventKey(QStringLiteral("portallauf")));
    // A second window with a box and a button stands for any other open form. Its button only
    // counts clicks, in the place of a save that would otherwise run inside the download's
    // transaction.
    auto *other = new MdiChild;
    auto *otherBox = new QLineEdit(other);
    auto *otherButton = new QPushButton(QStringLiteral("Speichern"), other);
    other->body()->addWidget(otherBox);
    other->body()->addWidget(otherButton);
    host.area.addSubWindow(other);
    other->show();
    int saves = 0;
    QObject::connect(otherButton, &QPushButton::clicked, [&saves] { ++saves; });
    auto *ownBox = control<QLineEdit>(window, QStringLiteral("edtDirektLink"));

    struct Input {
        const char *name;
        QWidget *control;
        bool click;
        bool reaches;
    };
    // The stop comes last on purpose. Posted events are delivered in the order of posting, so the
    // other three are tried while the download is still running and before the click that ends it.
    const Input inputs[] = {
        {"a box of another window", otherBox, false, false},
        {"a button of another window", otherButton, true, false},
        {"a box of the online window", ownBox, false, false},
        {"the online window's stop", control<QPushButton>(window, QStringLiteral("cmdBeenden")), true, true},
    };
    std::vector<std::unique_ptr<EventCount>> counts;
    for (const Input &input : inputs)
        counts.push_back(inputCount(input.control));
    // Posted as the event record comes to the log: handled after it is booked.
    bool heldWhilePosted = false;
    auto *log = control<widgets::DataGrid>(window, QStringLiteral("dbgOutput"));
    // A direct connection runs the lambda inside the insertion of the log row, in the middle of
    // the booking. Posting only queues the input; it is handled when the download next lets events
    // through.
    QObject::connect(
        log->view()->model(), &QAbstractItemModel::rowsInserted, window,
        [&] {
            if (heldWhilePosted)
                return;
            // True once a row arrives while the database is held. It also serves as the guard
            // above: until then nothing is posted, and afterwards later rows don't post the input
            // a second time.
            heldWhilePosted = !workingDatabaseFree();
            for (const Input &input : inputs) {
                if (input.click)
                    postClick(input.control);
                else
                    postKeys(input.control, QStringLiteral("xy"));
            }
        },
        Qt::DirectConnection);
    ui->answerMessage(ui::Ok, QStringLiteral("Abgleich abgebrochen!"));
    press(window, QStringLiteral("cmdRetrVA"));

    EXPECT_TRUE(ui->allAnswersUsed());
    // One record read of eleven leaves ten. The box says that the event was made but not that it
    // is current, because a stopped run doesn't change the current event.
    EXPECT_EQ(ui->messages().back(),
              QStringLiteral("Abgleich abgebrochen!\r\rDie Veranstaltung \"Portallauf 2026\" in 21244/Buchholz am "
                             "16.05.2026 wurde neu angelegt.\r\rDatensätze: 1 gelesen, 1 gebucht, 0 abgewiesen.\r"
                             "Nicht gelesen: 10.\r\rDie gebuchten Datensätze bleiben gespeichert. Die Anmeldungen "
                             "wurden nicht eingebucht, die aktuelle Veranstaltung bleibt unverändert. Ein neuer "
                             "Abgleich bucht die übrigen Datensätze."));
    EXPECT_EQ(ui->shown().back().style, ui::OkOnly | ui::Exclamation);
    EXPECT_EQ(storedSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA")), QStringLiteral("1"));
    EXPECT_TRUE(heldWhilePosted);
    // Counts events that arrived at each control. That is stricter than looking at the results:
    // input that reached a box without changing it would fail as well.
    for (std::size_t i = 0; i < std::size(inputs); ++i)
        EXPECT_EQ(counts[i]->count > 0, inputs[i].reaches) << inputs[i].name;
    EXPECT_TRUE(otherBox->text().isEmpty());
    EXPECT_EQ(saves, 0);
    // Has to be read before the deferred deletions are carried out below, as those destroy the
    // online window together with this box.
    EXPECT_TRUE(ownBox->text().isEmpty());
    // Stopped after the event record: the event is booked, its race is not.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The window only marks itself for deletion when it closes. The pointer turns null once that
    // deletion has been carried out, which proves that the stop really closed it.
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(count(race.db(), "Veranstaltung WHERE VA_Name = 'Portallauf 2026'"), 1);
    EXPECT_EQ(count(race.db(), "Lauf JOIN Veranstaltung USING (VA_REF) WHERE VA_Name = 'Portallauf 2026'"), 0);
    EXPECT_EQ(race->transactionDepth(), 0);
}

// A long download shows its log a few times a second, not after every record:
// painting the log cost more than booking the record. Its last line is in view
// when the run ends.
TEST_F(OnlineWindowTest, ALongDownloadPaintsItsLogNowAndThenAndShowsItsEnd)
{
    constexpr int kEntries = 400;
    QStringList records = {downloadEventRecord(QStringLiteral("Portallauf 2026")), raceRecord(QStringLiteral("10 km")),
                           classRecord(QStringLiteral("Männer"), QStringLiteral("M"), QStringLiteral("m")),
                           disciplineRecord(QStringLiteral("10 km Lauf"))};
    for (int i = 1; i <= kEntries; ++i)
        records << meldungRecord({QStringLiteral("Läufer %1").arg(i), QStringLiteral("Max"), QStringLiteral("m"),
                                  QStringLiteral("1990"), QString::number(i), QStringLiteral("SV Portal")});
    portal.serveEvent(QStringLiteral("lang"), portalReply(records));
    control<QLineEdit>(window, QStringLiteral("edtVALink"))->setText(portal.eventKey(QStringLiteral("lang")));
    auto *log = control<widgets::DataGrid>(window, QStringLiteral("dbgOutput"));
    // An item view paints on its viewport, so the paint events have to be counted there and not on
    // the view.
    EventCount painted(log->view()->viewport(), {QEvent::Paint});
    ui->answerMessage(ui::Ok, QStringLiteral("abgeglichen"));
    press(window, QStringLiteral("cmdRetrVA"));
    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_EQ(
        count(race.db(),
              "Wertung JOIN Lauf USING (LA_REF) JOIN Veranstaltung USING (VA_REF) WHERE VA_Name = 'Portallauf 2026'"),
        kEntries);

    // Fewer than 40 paints for more than 400 log lines. Painting after each record would give at
    // least 400, so the margin is wide enough for slow machines.
    EXPECT_LT(painted.count, kEntries / 10);
    // Lets outstanding layout and paint events run before the position of the last row is asked
    // for; before that the view may still hold an older geometry.
    QCoreApplication::processEvents();
    // A run that left the painting switched off would pass the count above and leave the user with
    // a frozen log.
    EXPECT_TRUE(log->view()->updatesEnabled());
    const QModelIndex last = log->view()->model()->index(log->rowCount() - 1, 0);
    EXPECT_TRUE(log->view()->viewport()->rect().intersects(log->view()->visualRect(last)));
}

// What the user sees of a reply that is no whole portal reply, and of one with
// a refused record: the tables, the current event, the log's last line and the
// box. The cut reply comes as a server sends it that names no length.
TEST_F(OnlineWindowTest, RepliesWithoutWholeRecordsBookNothingAndRefusalsAreNamed)
{
    // Every byte value three times, among them 0xB5, which is "µ" in Windows-1252. The text
    // therefore falls into pieces like a real reply, and only its content can give it away.
    QByteArray garbage;
    for (int round = 0; round < 3; ++round)
        for (int byte = 0; byte < 256; ++byte)
            garbage += char(byte);
    garbage += files::toWindows1252(QStringLiteral("µ#X§kaputt µ"));
    // The "µs" splits this page into two pieces as well. It is turned down because none of them is
    // an event record.
    const QByteArray page = files::toWindows1252(
        QStringLiteral("<html><head><title>Wartung</title></head><body><h1>Das Portal wird gewartet</h1>"
                       "<p>Antwortzeit unter 500 µs, bitte später erneut versuchen.</p></body></html>"));
    // Two entries need explaining by number: Kruse has 150, while Lange and Jansen come with "0"
    // as registrations. Index 5 is Lange's record, which the refusal case below exchanges.
    const QStringList nine = {
        downloadEventRecord(QStringLiteral("Portallauf 2026")),
        raceRecord(QStringLiteral("10 km")),
        classRecord(QStringLiteral("Männer"), QStringLiteral("M"), QStringLiteral("m")),
        disciplineRecord(QStringLiteral("10 km Lauf")),
        meldungRecord({QStringLiteral("Kruse"), QStringLiteral("Hannes"), QStringLiteral("m"), QStringLiteral("1990"),
                       QStringLiteral("150"), QStringLiteral("SV Portal")}),
        meldungRecord({QStringLiteral("Lange"), QStringLiteral("Mia"), QStringLiteral("w"), QStringLiteral("1991"),
                       QStringLiteral("0"), QStringLiteral("SV Portal")}),
        classRecord(QStringLiteral("Frauen"), QStringLiteral("W"), QStringLiteral("w")),
        disciplineRecord(QStringLiteral("10 km Lauf")),
        meldungRecord({QStringLiteral("Jansen"), QStringLiteral("Ute"), QStringLiteral("w"), QStringLiteral("1989"),
                       QStringLiteral("0"), QStringLiteral("SV Portal")})};
    // Cut in the last record's 19th field: 19 of its 21 fields arrived.
    const QString whole = portalReplyText(nine);
    qsizetype at = whole.lastIndexOf(kPortalRecordSeparator);
    // Moves from the separator before the last record to the 19th field separator within it. The
    // text up to there holds the tag and 18 values, 19 fields in all.
    for (int field = 0; field < 19; ++field)
        at = whole.indexOf(kPortalFieldSeparator, at + 1);
    const QByteArray cut = files::toWindows1252(whole.left(at));
    QStringList withRefusal = nine;
    withRefusal[5] = meldungRecord({QStringLiteral("Lange"), QStringLiteral("Mia"), QStringLiteral("w"),
                                    QStringLiteral("neunzehn"), QStringLiteral("0"), QStringLiteral("SV Portal")});

    const QString nothingBooked = QStringLiteral("-E- Keine gültigen Daten empfangen! Die Antwort enthält keinen "
                                                 "Veranstaltungssatz, es wurde nichts gebucht.");
    const QString transferBroke = QStringLiteral("-E- Die Übertragung ist abgebrochen, der letzte Datensatz ist "
                                                 "unvollständig! Es wurde nichts gebucht.");
    const std::map<std::string, int> none;
    // A new event with its race, two classes, their disciplines, one club, two
    // entered runners and the third one's registration waiting no more.
    const std::map<std::string, int> eightBooked = {{"Veranstaltung", 1}, {"Lauf", 1},     {"Altersklasse", 2},
                                                    {"Disziplin", 2},     {"Verein", 2},   {"Teilnehmer", 2},
                                                    {"Wertung", 2},       {"Anmeldung", 0}};
    struct Case {
        const char *name;
        QByteArray reply;
        LoopbackHttpServer::Delivery delivery;
        std::map<std::string, int> added;
        bool newCurrentEvent;
        QString lastLine;
        QString box;
    };
    // With Unannounced the end of the connection is also the end of the reply, so the transfer
    // itself reports no fault. Only the field count of the last record shows that something is
    // missing, and then all eight whole records before it are left out as well.
    const Case cases[] = {
        {"bytes holding a µ", garbage, LoopbackHttpServer::Delivery::Whole, none, false, nothingBooked,
         QStringLiteral("Keine gültigen Daten empfangen!")},
        {"a web page", page, LoopbackHttpServer::Delivery::Whole, none, false, nothingBooked,
         QStringLiteral("Keine gültigen Daten empfangen!")},
        {"cut in its last record", cut, LoopbackHttpServer::Delivery::Unannounced, none, false, transferBroke,
         QStringLiteral("Die Übertragung ist abgebrochen, die Daten sind unvollständig!\r\rEs wurde nichts gebucht.")},
        {"one refused record", portalReply(withRefusal), LoopbackHttpServer::Delivery::Whole, eightBooked, true,
         QStringLiteral("-E- Abgleich mit abgewiesenen Datensätzen! Datensätze: 9 gelesen, 8 gebucht, 1 abgewiesen."),
         QStringLiteral("Abgleich mit abgewiesenen Datensätzen!\r\rDie Veranstaltung \"Portallauf 2026\" in "
                        "21244/Buchholz am 16.05.2026 wurde neu angelegt.\r\rDie Veranstaltung \"Portallauf 2026\" "
                        "in 21244/Buchholz am 16.05.2026 ist jetzt die aktuelle Veranstaltung.\r\rDatensätze: 9 "
                        "gelesen, 8 gebucht, 1 abgewiesen.\rDie abgewiesenen Datensätze stehen im Protokoll.")},
    };
    auto *key = control<QLineEdit>(window, QStringLiteral("edtVALink"));
    int served = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, int> expected;
        // A table the case doesn't mention is expected to stay as it was, so the replies that book
        // nothing are checked against all eight tables.
        for (const char *table :
             {"Veranstaltung", "Lauf", "Altersklasse", "Disziplin", "Verein", "Teilnehmer", "Wertung", "Anmeldung"})
            expected[table] = count(race.db(), table) + (c.added.count(table) ? c.added.at(table) : 0);
        const QString currentEvent = storedSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"));
        const QString event = QStringLiteral("fall%1").arg(++served);
        portal.serveEvent(event, c.reply, c.delivery);
        key->setText(portal.eventKey(event));
        ui->answerMessage(ui::Ok, c.box);
        press(window, QStringLiteral("cmdRetrVA"));
        EXPECT_TRUE(ui->allAnswersUsed());
        EXPECT_EQ(ui->messages().back(), c.box);
        for (const auto &[table, number] : expected)
            EXPECT_EQ(count(race.db(), table.c_str()), number) << table;
        // Only the last case books this event, so the look-up by name is unambiguous there; for
        // the others the value goes unused and the setting must equal what it was before.
        const QVariant booked =
            value(race.db(), QStringLiteral("SELECT VA_REF FROM Veranstaltung WHERE VA_Name = 'Portallauf 2026'"));
        EXPECT_EQ(storedSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA")),
                  c.newCurrentEvent ? booked.toString() : currentEvent);
        ASSERT_FALSE(logLines().isEmpty());
        EXPECT_EQ(logLines().last(), c.lastLine);
    }
}
