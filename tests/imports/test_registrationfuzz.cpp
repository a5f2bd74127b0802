#include "imports/registrationfiles.h"
#include "registrationtesting.h"

#include <gtest/gtest.h>
#include <random>

// Registration files of bad bytes, read and booked: every line is stored or has
// its "-E-" line, and a registration's club, participant and entry are stored
// together or not at all.

namespace {

class RegistrationFuzz : public ::testing::Test {
protected:
    // A line of the given kind, never holding a line break.
    QByteArray line(int kind)
    {
        std::uniform_int_distribution<int> byte(0, 255);
        auto noBreak = [&] {
            char c = char(byte(random));
            return c == '\r' || c == '\n' ? '#' : c;
        };
        QByteArray text;
        switch (kind) {
        case 0: // random bytes
            for (int i = byte(random); i > 0; --i)
                text += noBreak();
            break;
        case 1: // invalid UTF-8 and stray escapes
            text = "M\xFF\xC3ller%;Ann\xC3\x28%4;19%39%30;%77;\xE2\x82;";
            break;
        case 2: // a very long line
            text = QByteArray(10000, 'x');
            text[5000] = ';';
            break;
        case 3: // quotes and separators in odd places
            text = "\";;\"Na\"me;\"\";\"\"\"1990;w\";";
            break;
        default: { // a plausible registration, its names garbled now and then
            const QByteArray year = QByteArray::number(1985 + byte(random) % 10);
            text = "N" + QByteArray::number(byte(random)) + noBreak() + ";V" + noBreak() + ";" + year + ";" +
                   (byte(random) % 2 ? "m" : "w") + ";Club" + QByteArray::number(byte(random) % 3) + ";10 km";
        }
        }
        return text;
    }

    // Every line gets exactly one line of its own; the "-I-" ones were
    // stored, but for those that pass a line over as a heading.
    void expectEachLineAccountedFor(const QStringList &log, int lines, int stored)
    {
        ASSERT_GE(log.size(), lines);
        int accepted = 0;
        for (int i = 0; i < lines; ++i) {
            EXPECT_TRUE(log[i].startsWith(QStringLiteral("-I- ")) || log[i].startsWith(QStringLiteral("-E- ")))
                << log[i].toStdString();
            const bool heading = log[i] == QStringLiteral("-I- Zeile %1: Überschrift übergangen!").arg(i + 1);
            accepted += log[i].startsWith(QStringLiteral("-I- ")) && !heading ? 1 : 0;
        }
        EXPECT_EQ(accepted, stored);
    }

    // Whatever the booking created is complete: each new participant has its
    // entry, each new club its participant.
    void expectBookingsWhole()
    {
        EXPECT_EQ(value(file.db(), QStringLiteral("SELECT COUNT(*) FROM Teilnehmer WHERE TN_REF > 7 AND TN_REF NOT IN "
                                                  "(SELECT TN_REF FROM Wertung)"))
                      .toInt(),
                  0);
        EXPECT_EQ(value(file.db(), QStringLiteral("SELECT COUNT(*) FROM Verein WHERE VE_REF > 3 AND VE_REF NOT IN "
                                                  "(SELECT VE_REF FROM Teilnehmer)"))
                      .toInt(),
                  0);
    }

    std::mt19937 random{20240512};
    ScriptedUiGuard ui;
    TempFolder folder; // before the race day, whose settings it would replace
    RaceDayFixture file;
};

TEST_F(RegistrationFuzz, CsvLinesAreStoredOrLoggedAndBookedWhole)
{
    constexpr int kLines = 150;
    QByteArray bytes;
    std::uniform_int_distribution<int> kind(0, 6);
    for (int i = 0; i < kLines; ++i) {
        QByteArray text = line(kind(random));
        text += ";"; // every line holds fields, so none is passed over
        bytes += text + (i % 3 == 0 ? "\n" : "\r\n");
    }
    const QString path = folder.file(QStringLiteral("fuzz.csv"));
    writePlain(path, bytes);
    RegistrationRun run;
    run.vaRef = 1;
    run.book = true;
    LineLog log;
    const RegistrationReadResult result = ReadCSVDatei(path, {0, 1, 2, 3, 4, 5}, run, log);
    EXPECT_FALSE(result.bookingFailed());
    expectEachLineAccountedFor(log.lines, kLines, result.stored);
    EXPECT_GT(result.stored, 0);
    expectBookingsWhole();
    EXPECT_EQ(file->transactionDepth(), 0);
}

TEST_F(RegistrationFuzz, FixedWidthLinesAreStoredOrLoggedAndBookedWhole)
{
    constexpr int kLines = 150;
    QByteArray bytes;
    std::uniform_int_distribution<int> kind(0, 6);
    for (int i = 0; i < kLines; ++i) {
        QByteArray text = "X" + line(kind(random)); // nothing blank
        if (kind(random) > 2)                       // a registration in its columns, garbage after them
            text = ("Name" + QByteArray::number(i)).leftJustified(40, ' ') + QByteArray("Eva").leftJustified(40, ' ') +
                   "1990w" + text;
        bytes += text + (i % 2 ? "\n" : "\r\n");
    }
    const QString path = folder.file(QStringLiteral("fuzz.txt"));
    writePlain(path, bytes);
    RegistrationRun run;
    run.vaRef = 1;
    run.book = true;
    LineLog log;
    const RegistrationReadResult result = ReadAnmeldedatei(path, run, log);
    EXPECT_FALSE(result.bookingFailed());
    expectEachLineAccountedFor(log.lines, kLines, result.stored);
    EXPECT_GT(result.stored, 0);
    expectBookingsWhole();
}

} // namespace
