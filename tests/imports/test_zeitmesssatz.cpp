/*
 * Checks how the 52-byte stopwatch record is taken apart and how a file is cut into such records.
 * One test writes each field at a fixed offset and decodes it, one checks the conversion of day
 * counts to date and time at its limits, and one reads files of various lengths through the record
 * reader.
 */
#include "imports/zeitmesssatz.h"
#include "support/TempFolder.h"
#include "support/testhelpers.h"
#include "timingtesting.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(ZeitmessSatz, EveryFieldIsReadFromItsOffset)
{
    // Fields are written in little-endian order whatever the machine, so the test does not depend
    // on the host's byte order. The offsets run on without gaps: the last field starts at 44 and
    // takes 8 bytes, which gives 52.
    QByteArray bytes(kZeitmessSatzBytes, '\0');
    char *at = bytes.data();
    qToLittleEndian<quint32>(0x11223344u, at);
    qToLittleEndian<quint64>(std::bit_cast<quint64>(45000.5), at + 4);   // 15.03.2023 12:00
    qToLittleEndian<quint64>(std::bit_cast<quint64>(45000.25), at + 12); // 15.03.2023 06:00
    memcpy(at + 20, "ABCDEFGH", 8);
    qToLittleEndian<quint32>(0xDEADBEEFu, at + 28);
    qToLittleEndian<qint32>(83500, at + 32);
    // A negative number here and the smallest qint32 next show that both fields are read as
    // signed, while the value at 28, with its top bit set, must stay unsigned.
    qToLittleEndian<qint32>(-101, at + 36);
    qToLittleEndian<qint32>(std::numeric_limits<qint32>::min(), at + 40);
    memcpy(at + 44, "12345678", 8);

    const ZeitmessSatz r = decodeZeitmessSatz(bytes.constData());
    EXPECT_EQ(r.wert0, 0x11223344u);
    EXPECT_EQ(r.Uhrzeit, QDateTime(QDate(2023, 3, 15), QTime(12, 0)));
    EXPECT_EQ(r.StartUhrzeit, QDateTime(QDate(2023, 3, 15), QTime(6, 0)));
    EXPECT_EQ(r.text20, QByteArray("ABCDEFGH"));
    EXPECT_EQ(r.wert28, 0xDEADBEEFu);
    EXPECT_EQ(r.MillSekBrutto, 83500);
    EXPECT_EQ(r.StartNr, -101);
    EXPECT_EQ(r.MillSekNetto, std::numeric_limits<qint32>::min());
    EXPECT_EQ(r.text44, QByteArray("12345678"));
}

TEST(ZeitmessSatz, DateTimesOutsideTheCalendarAreNoTime)
{
    // Day 0 is 30.12.1899, and the fraction is the time of day, so .5 is noon.
    EXPECT_EQ(dateTimeOfDays(0.0), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    // Below zero the whole part counts back and the fraction still counts forward: -1.25 is one
    // day earlier at 06:00, not 18:00 two days before.
    EXPECT_EQ(dateTimeOfDays(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    EXPECT_EQ(dateTimeOfDays(2958465.5), QDateTime(QDate(9999, 12, 31), QTime(12, 0)));
    // 2958466.0 is the midnight after 31.12.9999, the first value too large.
    for (double absurd : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(), 1e300, -1e300, 2958466.0, -657435.0})
        EXPECT_FALSE(dateTimeOfDays(absurd).has_value()) << absurd;
}

// Only whole records are handed on; what is left at the end is counted.
TEST(ZeitmessSatz, AFileYieldsItsWholeRecords)
{
    TempFolder folder;
    const struct {
        int bytes;
        int records;
        qint64 fragment;
    } cases[] = {{0, 0, 0}, {51, 0, 51}, {52, 1, 0}, {104, 2, 0}, {130, 2, 26}};
    for (const auto &c : cases) {
        QByteArray bytes;
        for (int i = 0; bytes.size() < c.bytes; ++i)
            bytes += recordBytes({1000 * (i + 1), 100 + i, 0});
        // Cuts the last record short where the size asks for it: 130 bytes are two records and 26
        // bytes of a third.
        bytes.truncate(c.bytes);
        const QString path = folder.file(QStringLiteral("r%1.dat").arg(c.bytes));
        writePlain(path, bytes);
        ZeitmessDatei file(path);
        ASSERT_TRUE(file.isOpen());
        QList<qint32> numbers;
        while (const auto record = file.next())
            numbers << record->StartNr;
        EXPECT_EQ(numbers.size(), c.records) << c.bytes;
        for (int i = 0; i < numbers.size(); ++i)
            EXPECT_EQ(numbers[i], 100 + i);
        // Asked after the loop, once the reader has come to the end. A file that ends on a record
        // boundary, even an empty one, has no fault.
        EXPECT_EQ(file.endFault(),
                  c.fragment == 0
                      ? QString()
                      : QStringLiteral("-E- Unvollständiger Satz am Dateiende (%1 Bytes) wird nicht eingelesen!")
                            .arg(c.fragment))
            << c.bytes;
    }
    EXPECT_FALSE(ZeitmessDatei(folder.file(QStringLiteral("fehlt.dat"))).isOpen());
    EXPECT_FALSE(ZeitmessDatei(QString()).isOpen());
}

} // namespace
