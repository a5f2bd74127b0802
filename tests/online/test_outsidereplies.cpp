// The portal's replies and the stopwatch's log in every form a text from
// outside comes in: each stored, sent or shown text is the one written.
#include "downloadtesting.h"
#include "online/livelink.h"
#include "online/livesending.h"
#include "online/portal.h"
#include "online/resultsupload.h"
#include "support/FakePortal.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"
#include "support/outsideforms.h"
#include "support/tablereads.h"
#include "support/testhelpers.h"

#include <gtest/gtest.h>

namespace {

class OutsideReplies : public ::testing::Test {
protected:
    ScriptedUiGuard ui;
    TempFolder folder; // before the race day, whose settings it would replace
    RaceDayFixture race;
    FakePortal portal;
};

} // namespace

// A reply in UTF-8 reads its separators and names as sent, one in
// Windows-1252 its trap pairs; every registration is booked under its own
// name and club.
TEST_F(OutsideReplies, ADownloadBooksEveryFormOfReplyAsSent)
{
    struct Person {
        QString surname, firstName, year, club;
    };
    const Person people[] = {
        {kSharpSNoBreak, QStringLiteral("Özlem"), QStringLiteral("1985"), QStringLiteral("TSV Öhringen\u00A0")},
        {QStringLiteral("Strauß"), QStringLiteral("Jördis"), QStringLiteral("1986"), kSharpSQuote},
        {kSharpSLowQuote, QStringLiteral("Anna"), QStringLiteral("1987"), kSharpSDash},
        {QStringLiteral("Müller"), kUmlautUDegree, QStringLiteral("1988"), kUmlautAQuote},
        // No Ö before a µ: that is the record separator.
        {QStringLiteral("Öztürk"), QStringLiteral("Eva"), QStringLiteral("1989"), QStringLiteral("SV Süd")},
    };
    QStringList expected;
    for (const Person &p : people)
        expected << QStringList{p.surname.trimmed(), p.firstName, p.club.trimmed()}.join(u'|');
    expected.sort();

    int served = 0;
    for (const OutsideForm &form : [&] {
             // The event's records as the first "line", then one per
             // registration, each begun by its "µ".
             QStringList pieces{portalReplyText(
                 {downloadEventRecord(QStringLiteral("Portallauf")), raceRecord(QStringLiteral("10 km")),
                  classRecord(QStringLiteral("Frauen"), QStringLiteral("W"), QStringLiteral("w")),
                  disciplineRecord(QStringLiteral("10 km Lauf"))})};
             for (const Person &p : people)
                 pieces << kPortalRecordSeparator + meldungRecord({p.surname, p.firstName, QStringLiteral("w"), p.year,
                                                                   QStringLiteral("0"), p.club});
             return outsideForms(pieces, QString());
         }()) {
        SCOPED_TRACE(form.name);
        const QString key = QStringLiteral("form%1").arg(++served);
        portal.serveEvent(key, form.bytes);
        LineLog log;
        const EventDownload outcome = downloadEvent(portal.eventKey(key), true, log, [] { return true; });
        EXPECT_EQ(outcome.end, EventDownload::End::Done);
        EXPECT_EQ(outcome.counts.refused, 0) << log.lines.join(u'\n').toStdString();
        EXPECT_EQ(outcome.registrations.waiting, 0);
        QStringList booked = rows(race.db(),
                                  QStringLiteral("SELECT TRIM(TN_Vorname), TRIM(TN_Zuname), TRIM(VE_Name) FROM Wertung "
                                                 "JOIN Teilnehmer ON Teilnehmer.TN_REF = Wertung.TN_REF JOIN Verein ON "
                                                 "Verein.VE_REF = Teilnehmer.VE_REF JOIN Lauf ON Lauf.LA_REF = "
                                                 "Wertung.LA_REF WHERE Lauf.VA_REF = ?"),
                                  {outcome.vaRef});
        booked.sort();
        EXPECT_EQ(booked, expected);
    }
}

// The stopwatch's log decided for the whole file: the stamps go to the portal
// as written, and a start number that is no number is shown as written.
TEST_F(OutsideReplies, TheLiveLinkReadsEveryFormOfTheStopwatchLogAsWritten)
{
    const QString good = QStringLiteral("7;183500;182500;57;");
    const QString bad = QStringLiteral("7;183500;182500;");
    const QStringList lines = {good + QStringLiteral("Ömer"),
                               good + QStringLiteral("Groß\u00A0Tor"),
                               bad + kSharpSLowQuote + QStringLiteral(";X"),
                               bad + kSharpSDash + QStringLiteral(";X"),
                               good + kUmlautUDegree,
                               bad + kSharpSQuote + QStringLiteral(";X"),
                               bad + kUmlautAQuote + QStringLiteral(";X"),
                               good + kUmlautOMicro};
    const QStringList stamps = {QStringLiteral("Ömer"), QStringLiteral("Groß\u00A0Tor"), kUmlautUDegree, kUmlautOMicro};
    const std::pair<int, QString> numbersAsWritten[] = {
        {3, kSharpSLowQuote}, {4, kSharpSDash}, {6, kSharpSQuote}, {7, kUmlautAQuote}};
    QStringList faults;
    for (const auto &[line, text] : numbersAsWritten)
        faults << QStringLiteral("-E- Zeile %1: Startnummer '%2' ist keine Zahl!").arg(line).arg(text);
    const QString link = QStringLiteral("http://127.0.0.1:9/live");
    const QString sentBefore = link + QStringLiteral("/57/183500/182500/1/");

    const QString path = folder.file(QStringLiteral("stoppuhr.log"));
    for (const OutsideForm &form : outsideForms(lines)) {
        SCOPED_TRACE(form.name);
        // Each form is a log of its own: the marks of the one before go.
        race->execute(QStringLiteral("DELETE FROM Direkteinbuchung"));
        writePlain(path, form.bytes);
        QStringList sent;
        LiveLink live;
        LineLog log;
        LiveSender sender(live, log, [&](const QString &address, const PortalAnswer &answer) {
            EXPECT_TRUE(address.startsWith(sentBefore)) << address.toStdString();
            sent << Base64_Decode(address.mid(sentBefore.size()));
            answer(QStringLiteral("-I- OK-II-"));
            return std::unique_ptr<QObject>();
        });
        const LiveSending sending{true, Base64_Encode(link), 1};
        sender.send(live.pass(path, sending, log, {}).owed, sending);
        EXPECT_EQ(sent, stamps);
        EXPECT_EQ(log.lines.filter(QStringLiteral("-E-")), faults);
    }
}
