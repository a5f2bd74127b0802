/*
 * Turns a record's fields into the text of a request address and a reply back into the line to
 * log. A caller formats its values with the small portal... converters, hands them to
 * encodePortalRecord, joins the result to the upload base with portalAddress, sends it, and gives
 * the reply to portalConfirmation. Nothing is kept between calls; the base address is read from
 * the settings at each call, so a changed setting or test mode takes effect with the next one.
 */
#include "online/portal.h"

#include "core/nz.h"
#include "core/programfolder.h"
#include "platform/base/codec1252.h"
#include "platform/base/lenienttime.h"
#include "platform/base/settings.h"
#include "platform/net/http.h"

#include <QByteArray>
#include <QDateTime>
#include <array>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The value of each character code; 0 for a code outside the alphabet.
constexpr std::array<unsigned char, 256> decodingTable()
{
    std::array<unsigned char, 256> table{};
    for (unsigned char v = 0; v < 64; ++v)
        table[static_cast<unsigned char>(kAlphabet[v])] = v;
    return table;
}
constexpr std::array<unsigned char, 256> kValues = decodingTable();

unsigned char valueOf(QChar c)
{
    // The table has 256 entries, so a character beyond that range is answered before the lookup.
    return c.unicode() < 256 ? kValues[c.unicode()] : 0;
}

QString withTrailingSlash(const QString &address)
{
    return address.endsWith(u'/') ? address : address + u'/';
}

QString storedBase(const QString &key, const QString &defaultAddress)
{
    // A setting of blanks alone counts as not set. The slash is added here because portalAddress
    // joins its parts without one.
    const QString stored = appSetting(kOnlineSection, key).trimmed();
    return withTrailingSlash(stored.isEmpty() ? defaultAddress : stored);
}

} // namespace

QString Base64_Encode(const QString &text)
{
    // The portal reads every text it gets as Windows-1252, as the uploads' fields.
    return QString::fromLatin1(files::toWindows1252(text).toBase64());
}

QString Base64_Decode(const QString &text)
{
    QString source = text;
    for (int i = 0; i < 2 && source.endsWith(u'='); ++i)
        source.chop(1);
    const qsizetype length = source.size();
    QString result;
    result.reserve(length * 3 / 4);
    // Each round turns four characters into three bytes. "QUI=" loses its "=" and leaves the
    // values 16, 20 and 8: (16 << 2) | (20 >> 4) is 65, "A", then (4 << 4) | (8 >> 2) is 66, "B",
    // and the round ends for want of a fourth character.
    for (qsizetype at = 0; at + 1 < length; at += 4) {
        const unsigned a = valueOf(source.at(at));
        const unsigned b = valueOf(source.at(at + 1));
        result += QChar((a << 2) | (b >> 4));
        if (at + 2 >= length)
            break;
        const unsigned c = valueOf(source.at(at + 2));
        result += QChar(((b & 0x0F) << 4) | (c >> 2));
        if (at + 3 >= length)
            break;
        const unsigned d = valueOf(source.at(at + 3));
        result += QChar(((c & 0x03) << 6) | d);
    }
    return result;
}

PortalPayload encodePortalRecord(const QStringList &fields)
{
    PortalPayload payload;
    // Each field straight into the bytes that travel, "#" between them: one
    // byte per character at most.
    qsizetype most = fields.size();
    for (const QString &field : fields)
        most += field.size();
    // The buffer starts uninitialized at the upper bound, which counts one separator per field and
    // so one too many; truncate below cuts it to what was written.
    QByteArray bytes(most, Qt::Uninitialized);
    char *out = bytes.data();
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            *out++ = '#';
        const QString &field = fields.at(i);
        const QChar *chars = field.constData();
        const qsizetype size = field.size();
        bool changed = false;
        for (qsizetype k = 0; k < size; ++k) {
            const char16_t c = chars[k].unicode();
            if (c < 0x80 && c != u'#') {
                *out++ = char(c);
                continue;
            }
            // A "#" would shift every field after it; a character the code
            // page lacks travels as one "?", a pair of surrogates too.
            int byte = -1;
            // The order of the cases matters: a surrogate pair leaves byte at -1 and skips its
            // second half, so it gives one "?" and not two.
            if (c == u'#')
                byte = ' ';
            else if (QChar::isHighSurrogate(c) && k + 1 < size && chars[k + 1].isLowSurrogate())
                ++k;
            else
                byte = files::windows1252Byte(c);
            changed = changed || c == u'#' || byte < 0;
            *out++ = byte < 0 ? '?' : char(byte);
        }
        // The field is listed once, however many of its characters changed.
        if (changed)
            payload.changedFields << int(i + 1);
    }
    bytes.truncate(out - bytes.constData());
    QByteArray base64 = bytes.toBase64();
    for (char &b : base64)
        b = b == '/' ? '_' : b == '+' ? '-' : b == '=' ? '~' : b;
    payload.text = QString::fromLatin1(base64);
    return payload;
}

QString portalUploadBase()
{
    return testMode() ? storedBase(kPortalTestBaseKeyName, kDefaultPortalTestBase)
                      : storedBase(kPortalBaseKeyName, kDefaultPortalBase);
}

QString portalAddress(const QString &base, const QString &endpoint, const QString &payload)
{
    return base + endpoint + payload;
}

QString portalRequest(const QString &address)
{
    return net::httpGetViaSystemProxy(address);
}

std::unique_ptr<QObject> portalRequestLater(const QString &address, PortalAnswer answer)
{
    return net::requestViaSystemProxy(address, std::move(answer));
}

std::optional<QString> portalConfirmation(const QString &reply)
{
    const qsizetype first = reply.indexOf(QLatin1String("-I-"), 0, Qt::CaseInsensitive);
    const qsizetype second = reply.indexOf(QLatin1String("-II-"), 0, Qt::CaseInsensitive);
    // Both searches find the first match, so a "-II-" ahead of the first "-I-" confirms nothing
    // even if another follows. "ok -I- Albers -II- x" has them at 3 and 14 and gives the eleven
    // characters "-I- Albers " with the blank at the end.
    if (first < 0 || second < 0 || second <= first)
        return std::nullopt;
    return reply.mid(first, second - first);
}

QString portalResolutionCode(const QString &resolution)
{
    static const std::pair<QLatin1String, QLatin1String> codes[] = {{QLatin1String("MillSek"), QLatin1String("3")},
                                                                    {QLatin1String("HundSek"), QLatin1String("2")},
                                                                    {QLatin1String("ZehnSek"), QLatin1String("1")},
                                                                    {QLatin1String("Sek"), QLatin1String("0")}};
    for (const auto &[name, code] : codes)
        if (resolution == name)
            return code;
    return QString();
}

QString portalText(const QVariant &value)
{
    return PRJ_NzStr(value);
}

QString portalNumber(const QVariant &value)
{
    return QString::number(nzLongWide(value));
}

QString portalFlag(const QVariant &value)
{
    return !value.isNull() && value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
}

QString portalDate(const QVariant &value)
{
    // The time of day is dropped; text goes out only when the value converts to no valid date.
    const QDateTime date = value.toDateTime();
    return date.isValid() ? date.date().toString(kGermanDateForm) : portalText(value);
}
