#include "online/portal.h"

#include "core/nz.h"
#include "core/programfolder.h"
#include "platform/base/codec1252.h"
#include "platform/base/settings.h"
#include "platform/net/http.h"

#include <QByteArray>
#include <QDateTime>
#include <algorithm>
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
    return c.unicode() < 256 ? kValues[c.unicode()] : 0;
}

QString withTrailingSlash(const QString &address)
{
    return address.endsWith(u'/') ? address : address + u'/';
}

QString storedBase(const QString &key, const QString &defaultAddress)
{
    const QString stored = appSetting(kOnlineSection, key).trimmed();
    return withTrailingSlash(stored.isEmpty() ? defaultAddress : stored);
}

// The field as it can travel: one "?" for each character Windows-1252 lacks
// (a pair of surrogates is one character), a blank for each "#".
QString travellingField(const QString &field)
{
    // Nearly every field travels as it is: keep it without a copy.
    if (std::all_of(field.cbegin(), field.cend(),
                    [](QChar c) { return c != u'#' && files::isWindows1252(c.unicode()); }))
        return field;
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field.at(i);
        if (c == u'#') {
            out += u' ';
        } else if (c.isHighSurrogate() && i + 1 < field.size() && field.at(i + 1).isLowSurrogate()) {
            out += u'?';
            ++i;
        } else if (!files::isWindows1252(c.unicode())) {
            out += u'?';
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QString Base64_Encode(const QString &text)
{
    return QString::fromLatin1(text.toLatin1().toBase64());
}

QString Base64_Decode(const QString &text)
{
    QString source = text;
    for (int i = 0; i < 2 && source.endsWith(u'='); ++i)
        source.chop(1);
    const qsizetype length = source.size();
    QString result;
    result.reserve(length * 3 / 4);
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
    QStringList travelling;
    travelling.reserve(fields.size());
    for (qsizetype i = 0; i < fields.size(); ++i) {
        travelling << travellingField(fields.at(i));
        if (travelling.last() != fields.at(i))
            payload.changedFields << int(i + 1);
    }
    QByteArray base64 = files::toWindows1252(travelling.join(u'#')).toBase64();
    base64.replace('/', '_').replace('+', '-').replace('=', '~');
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

std::optional<QString> portalConfirmation(const QString &reply)
{
    const qsizetype first = reply.indexOf(QLatin1String("-I-"), 0, Qt::CaseInsensitive);
    const qsizetype second = reply.indexOf(QLatin1String("-II-"), 0, Qt::CaseInsensitive);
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
    const QDateTime date = value.toDateTime();
    return date.isValid() ? date.date().toString(QStringLiteral("dd.MM.yyyy")) : portalText(value);
}
