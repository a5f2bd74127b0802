#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <optional>

// The result file of the stopwatch program: 52-byte records one after the
// other, no header, numbers little-endian. Both the single-runner and the relay
// import read it through ZeitmessDatei.

inline constexpr int kZeitmessSatzBytes = 52;

struct ZeitmessSatz {
    quint32 wert0 = 0;                     // offset 0, read by no import
    std::optional<QDateTime> Uhrzeit;      // offset 4: clock time of the record
    std::optional<QDateTime> StartUhrzeit; // offset 12: clock time the gross time counts from
    QByteArray text20;                     // offset 20, 8 characters, read by no import
    quint32 wert28 = 0;                    // offset 28, read by no import
    qint32 MillSekBrutto = 0;              // offset 32
    qint32 StartNr = 0;                    // offset 36
    qint32 MillSekNetto = 0;               // offset 40
    QByteArray text44;                     // offset 44, 8 characters, read by no import
};

// Decodes one record from exactly kZeitmessSatzBytes bytes, field by field.
ZeitmessSatz decodeZeitmessSatz(const char *bytes);

// A stored date-time: days since 30.12.1899 0:00, the fraction being the time
// of day. NaN, infinities and days outside the years 100 to 9999 are no time.
std::optional<QDateTime> dateTimeOfDays(double days);

// Reads a result file record by record without holding it whole. Only whole
// records are handed on; the bytes of a trailing fragment are counted.
class ZeitmessDatei {
public:
    explicit ZeitmessDatei(const QString &path);

    bool isOpen() const { return m_file.isOpen(); }
    // The next whole record; nullopt at the end of the file, after a fragment
    // or when reading fails.
    std::optional<ZeitmessSatz> next();
    // The "-E-" line for a file not read whole (a read failed, a fragment
    // left); empty when every byte was read into records.
    QString endFault() const;

private:
    QFile m_file;
    qint64 m_fragment = 0;
    bool m_failed = false;
};
