/*
 * Turns the texts of an event into query parameters for storing it, and settles which organiser,
 * club and layout apply by default. Insert and update share setTexts, and its dates go through the
 * same parser as isValidEventDate, so check and save read a text alike.
 */
#include "eventdata/events.h"

#include "core/lastuser.h"
#include "core/nz.h"
#include "core/printsettings.h"
#include "core/timetext.h"
#include "db/getters.h"
#include "db/layoutsdefaults.h"
#include "db/workingdatabase.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"

#include <QRegularExpression>

namespace {

const QString kDefaultClub = QStringLiteral("Default Verein");

QVariant dateParameter(const QString &text, int currentYear)
{
    const std::optional<QDate> date = parseEventDate(text, currentYear);
    // A blank date is sent as a Null that still carries the date-time type.
    if (!date)
        return QVariant(QMetaType(QMetaType::QDateTime));
    return QDateTime(*date, QTime(0, 0));
}

void setTexts(dao::QueryDef &q, const EventInput &va, int currentYear)
{
    q.setParameter(QStringLiteral("iVA_Name"), PRJ_NzStr(va.name));
    q.setParameter(QStringLiteral("iVA_Ort"), PRJ_NzStr(va.ort));
    q.setParameter(QStringLiteral("iVA_Datum"), dateParameter(va.datum, currentYear));
    q.setParameter(QStringLiteral("iVE_Ref"), PRJ_NzLong(va.veRef));
    q.setParameter(QStringLiteral("iUK_Ref"), PRJ_NzLong(va.ukRef));
}

} // namespace

QString organiserText()
{
    // The value in memory goes before the stored setting, and one of blanks only counts as unset.
    if (!gVeranstalterVerein.trimmed().isEmpty())
        return gVeranstalterVerein;
    const QString stored = organiserSetting();
    return stored.trimmed().isEmpty() ? kDefaultClub : stored;
}

bool isDefaultClubMode()
{
    // The comparison is exact and the organiser text comes untrimmed, so a name with an extra
    // blank is not the default club.
    return organiserText() == kDefaultClub;
}

qint32 defaultClubKey()
{
    const qint32 key = organiserClubKey(kDefaultClub);
    return key > 0 ? key : 2;
}

qint32 defaultLayoutKeyForNewEvent()
{
    const qint32 key = defaultLayoutKey(false);
    return key > 0 ? key : 1;
}

std::optional<QDate> parseEventDate(const QString &text, int currentYear)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Both patterns are anchored, so text after the date or a three-digit year makes it no date.
    static const QRegularExpression german(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    QRegularExpressionMatch m = german.match(t);
    if (m.hasMatch()) {
        int year = m.captured(3).toInt();
        // The number of typed digits decides, not the value: "08" is completed to a full year,
        // "0008" stays year 8.
        if (m.captured(3).size() == 2)
            year = fullYearOfTwoDigits(year, currentYear);
        return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
    }
    m = iso.match(t);
    if (m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return QDate();
}

bool isValidEventDate(const QString &text, int currentYear)
{
    const std::optional<QDate> d = parseEventDate(text, currentYear);
    // A blank text passes, since an event may have no date; only a text that yields an invalid
    // QDate fails.
    return !d || d->isValid();
}

int UpdateVeranstaltung(const EventInput &va, int currentYear)
{
    dao::QueryDef q = workingDatabase().queryDef(QStringLiteral("pU_Veranstaltung"));
    // The key is set here and not in setTexts, because the insert has none to give.
    q.setParameter(QStringLiteral("iVA_Ref"), PRJ_NzLong(va.vaRef));
    setTexts(q, va, currentYear);
    return q.execute(true);
}

int InsertVeranstaltung(const EventInput &va, int currentYear)
{
    dao::QueryDef q = workingDatabase().queryDef(QStringLiteral("pI_VA_OhneReferenz"));
    setTexts(q, va, currentYear);
    return q.execute(true);
}

int DeleteVeranstaltung(qint32 vaRef)
{
    dao::QueryDef q = workingDatabase().queryDef(QStringLiteral("pD_VA_By_VA_Ref"));
    q.setParameter(QStringLiteral("iVA_REF"), vaRef);
    return q.execute(true);
}

bool eventExists(qint32 vaRef)
{
    // Zero and negative keys are answered without a query.
    return vaRef > 0 && !DB_VA_GetByIndex(vaRef).eof();
}
