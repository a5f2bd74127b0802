/*
 * Decodes the fixed 52-byte records of a result file and reads them one at a time. next() fills a
 * buffer, decodeZeitmessSatz() picks the fields out by offset, and dateTimeOfDays() turns the two
 * stored day counts into date-times. Once next() has returned nothing, endFault() tells an
 * ordinary end from a failed read or a cut-off record.
 */
#include "imports/zeitmesssatz.h"

#include <QtEndian>
#include <bit>
#include <cmath>

namespace {

double doubleAt(const char *bytes)
{
    return std::bit_cast<double>(qFromLittleEndian<quint64>(bytes));
}

} // namespace

std::optional<QDateTime> dateTimeOfDays(double days)
{
    // 1.1.100 and 31.12.9999 as days since 30.12.1899.
    constexpr double kFirstDay = -657434.0;
    // Exclusive bound, the day after 31.12.9999: 2958465.75 still passes as 18:00 on that last
    // day.
    constexpr double kLastDay = 2958466.0;
    if (!std::isfinite(days) || days < kFirstDay || days >= kLastDay)
        return std::nullopt;
    // A negative count keeps its fraction as the time of that day: -1.25 is 29.12.1899 6:00.
    const double whole = std::trunc(days);
    qint64 ms = std::llround(std::fabs(days - whole) * 86'400'000.0);
    // Rounding can reach a full day, for which QTime has no value: a fraction of 0.999999999 gives
    // 86400000 ms and becomes 23:59:59.999.
    if (ms >= 86'400'000)
        ms = 86'400'000 - 1;
    const QDate date = QDate(1899, 12, 30).addDays(qint64(whole));
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

ZeitmessSatz decodeZeitmessSatz(const char *bytes)
{
    ZeitmessSatz r;
    r.wert0 = qFromLittleEndian<quint32>(bytes);
    r.Uhrzeit = dateTimeOfDays(doubleAt(bytes + 4));
    r.StartUhrzeit = dateTimeOfDays(doubleAt(bytes + 12));
    r.text20 = QByteArray(bytes + 20, 8);
    r.wert28 = qFromLittleEndian<quint32>(bytes + 28);
    r.MillSekBrutto = qFromLittleEndian<qint32>(bytes + 32);
    r.StartNr = qFromLittleEndian<qint32>(bytes + 36);
    r.MillSekNetto = qFromLittleEndian<qint32>(bytes + 40);
    r.text44 = QByteArray(bytes + 44, 8);
    return r;
}

ZeitmessDatei::ZeitmessDatei(const QString &path) : m_file(path)
{
    if (!path.isEmpty())
        m_file.open(QIODevice::ReadOnly);
}

std::optional<ZeitmessSatz> ZeitmessDatei::next()
{
    if (!m_file.isOpen() || m_failed)
        return std::nullopt;
    char buffer[kZeitmessSatzBytes];
    qint64 filled = 0;
    while (filled < kZeitmessSatzBytes) {
        // A read may deliver less than asked for, so the loop continues behind the bytes already
        // held until the record is full or the file ends.
        const qint64 got = m_file.read(buffer + filled, kZeitmessSatzBytes - filled);
        if (got < 0) {
            m_failed = true;
            return std::nullopt;
        }
        if (got == 0)
            break;
        filled += got;
    }
    if (filled < kZeitmessSatzBytes) {
        m_fragment = filled;
        return std::nullopt;
    }
    return decodeZeitmessSatz(buffer);
}

QString ZeitmessDatei::endFault() const
{
    if (m_failed)
        return QStringLiteral("-E- Die Datei konnte nicht bis zum Ende gelesen werden!");
    if (m_fragment > 0)
        return QStringLiteral("-E- Unvollständiger Satz am Dateiende (%1 Bytes) wird nicht eingelesen!")
            .arg(m_fragment);
    return QString();
}
