#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

// What every exchange with the online event portal shares: the Base64 codec,
// the record encoding, the request address, the request itself and the test
// whether the portal confirmed a record.

// The settings section of the online window, which also holds the portal's
// base addresses.
inline const QString kOnlineSection = QStringLiteral("frmOnline");
inline const QString kPortalBaseKeyName = QStringLiteral("PortalBasis");
inline const QString kPortalTestBaseKeyName = QStringLiteral("PortalTestBasis");
inline const QString kDefaultPortalBase = QStringLiteral("https://www.quarvel.example/merix/");
inline const QString kDefaultPortalTestBase = QStringLiteral("http://localhost/merix/");

// Standard Base64 of the text's Windows-1252 bytes, the code of every text the
// portal gets (a character the code page lacks counts as "?", as in the
// records). "" for "".
QString Base64_Encode(const QString &text);
// Reads a Base64 text: at most two "=" at its end are dropped, every character
// outside the standard alphabet counts as "A" (0), a last group of two or three
// characters gives one or two bytes, a single one nothing. Each byte becomes
// the character of that code.
QString Base64_Decode(const QString &text);

// A record ready for the request address.
struct PortalPayload {
    QString text;
    // Numbers (from 1) of the fields that could not travel as they were: a "#"
    // became a blank, a character outside Windows-1252 a "?".
    QList<int> changedFields;
};
// Joins the fields with "#", encodes them as Windows-1252 bytes in Base64 and
// makes the result fit a path: "/" becomes "_", "+" "-" and "=" "~". A "#"
// inside a field would shift every field after it, so it becomes a blank.
PortalPayload encodePortalRecord(const QStringList &fields);

// The base address of the uploads: the setting PortalBasis, or PortalTestBasis
// in test mode; each ends with "/".
QString portalUploadBase();
// base, then endpoint ("regis/addx/"), then the payload.
QString portalAddress(const QString &base, const QString &endpoint, const QString &payload);

// Sends one request and returns the reply's text; "" when nothing came back.
using PortalTransport = std::function<QString(const QString &address)>;
// The transport of the uploads: one GET through the system's proxy settings,
// within the limits of every HTTP request, the reply read as every outside
// text is (decodeOutsideText).
QString portalRequest(const QString &address);

// The same request without holding up the caller: answer gets the reply's text
// ("" when nothing came back in time) once, from the event loop. The request
// returned ends when it is deleted, and answer is not called then. A stand-in
// may answer at once, before it returns (nullptr).
using PortalAnswer = std::function<void(const QString &reply)>;
using PortalCall = std::function<std::unique_ptr<QObject>(const QString &address, PortalAnswer answer)>;
std::unique_ptr<QObject> portalRequestLater(const QString &address, PortalAnswer answer);

// The portal confirmed the record when its reply holds "-I-" and, after it,
// "-II-" (any letter case): then the text from "-I-" up to "-II-" is the log
// line; otherwise nothing.
std::optional<QString> portalConfirmation(const QString &reply);

// The portal's code of a resolution setting: "MillSek" 3, "HundSek" 2,
// "ZehnSek" 1, "Sek" 0 (letter case counts); "" for anything else.
QString portalResolutionCode(const QString &resolution);

// The forms of a record's fields read from the database: text trimmed (Null or
// blank gives " "), a whole number in decimal (Null gives 0), a Yes/No value
// "1" or "0", a date "dd.MM.yyyy" (a value that is no date goes as text).
QString portalText(const QVariant &value);
QString portalNumber(const QVariant &value);
QString portalFlag(const QVariant &value);
QString portalDate(const QVariant &value);
