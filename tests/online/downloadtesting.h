/*
 * Builds portal replies for tests from the inside out. The record helpers put their values in the
 * fixed order of a record type and hand them to portalRecord, which adds the tag and the field
 * separators. portalReplyText joins the finished records behind a leading "OK", and portalReply
 * turns that text into bytes. Fields without a value are passed as empty strings, so that the
 * later fields keep their positions.
 */
#pragma once

#include "online/portaldownload.h"
#include "platform/base/codec1252.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Portal replies as the tests write them: records "x#T§field 1§…", joined by
// "µ" after a leading piece that holds no record.

inline QString portalRecord(const char *tag, const QStringList &fields)
{
    return QStringLiteral("x") + QLatin1String(tag) + kPortalFieldSeparator + fields.join(kPortalFieldSeparator);
}

inline QString portalReplyText(const QStringList &records)
{
    // Two records a and b give "OKµaµb"; an empty list still gives "OKµ".
    return QStringLiteral("OK") + kPortalRecordSeparator + records.join(kPortalRecordSeparator);
}

inline QByteArray portalReply(const QStringList &records)
{
    // In Windows-1252 the separators § and µ take one byte each.
    return files::toWindows1252(portalReplyText(records));
}

// "#V": name, date, club, field 4, list and ranking resolution, split times,
// postcode, town, club number, associations.
inline QString downloadEventRecord(const QString &name, const QString &listResolution = QStringLiteral("2"),
                                   const QString &rankingResolution = QStringLiteral("3"),
                                   const QString &date = QStringLiteral("16.05.2026"),
                                   const QString &postcode = QStringLiteral("21244"),
                                   const QString &town = QStringLiteral("Buchholz"))
{
    // The empty fourth field keeps the two resolutions at positions 5 and 6.
    return portalRecord("#V", {name, date, QStringLiteral("LG Portal"), QString(), listResolution, rankingResolution,
                               QStringLiteral("2"), postcode, town, QStringLiteral("4711"), QStringLiteral("/NLV")});
}

inline QString raceRecord(const QString &name, const QString &automatic = QStringLiteral("1"),
                          const QString &from = QStringLiteral("100"), const QString &to = QStringLiteral("200"))
{
    return portalRecord("#L", {name, QString(), automatic, from, to});
}

inline QString classRecord(const QString &description, const QString &code, const QString &sex,
                           const QString &fee = QStringLiteral("10,50"))
{
    return portalRecord("#K", {description, code, sex, QStringLiteral("1980"), QStringLiteral("2000"), fee,
                               QStringLiteral("1"), QString(), QString()});
}

inline QString disciplineRecord(const QString &description)
{
    return portalRecord("#D", {description, QStringLiteral("L")});
}

inline QString teamRecord(const QString &description)
{
    return portalRecord("#T", {description, QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("1"), QString()});
}

// "#R": start number 0 is a registration, any other an entry.
struct MeldungFields {
    // These six have no initialiser of their own, so a test lists them first and in this order;
    // the rest may be left out.
    QString surname, firstName, sex, year, startNr, club;
    QString time = QString();
    QString ms = QStringLiteral("0");
    QString place = QStringLiteral("0");
};
inline QString meldungRecord(const MeldungFields &m)
{
    // There are twenty fields in all. Place goes before ms here, the other way round than in the
    // struct: time, place and ms are fields 10, 11 and 12.
    return portalRecord("#R", {m.surname, m.firstName,         m.sex,     m.year,    m.startNr, m.club,    QString(),
                               QString(), QStringLiteral("1"), m.time,    m.place,   m.ms,      QString(), QString(),
                               QString(), QString(),           QString(), QString(), QString(), QString()});
}
