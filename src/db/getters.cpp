/*
 * Runs stored queries by key and gives the rows back either as an open recordset or copied into
 * plain structs. The getters that return a recordset just name a query and its parameter and leave
 * the work to openByKey. Races and team definitions are filled through longOf and fixedText, so a
 * Null number becomes 0 and names get a fixed width. No result is kept between calls, and
 * DB_MA_GetByIndex also depends on which event is current.
 */
#include "db/getters.h"

#include "core/lastuser.h"
#include "core/listheaderdefaults.h"
#include "core/nz.h"
#include "db/workingdatabase.h"
#include "platform/base/AppError.h"
#include "platform/base/apptitle.h"
#include "platform/base/errors.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"

namespace {

dao::Recordset openByKey(const char *query, const char *parameter, qint32 key)
{
    dao::QueryDef def = storedQuery(query);
    def.setParameter(QString::fromLatin1(parameter), key);
    return def.openRecordset();
}

// Null is answered here with 0, so PRJ_NzLong only gets values that are present. keyField lacks
// this step and hands Null on to PRJ_NzLong.
qint32 longOf(const QVariant &value)
{
    return value.isNull() ? 0 : PRJ_NzLong(value);
}

} // namespace

qint32 keyField(const dao::Recordset &rs, const char *field)
{
    return PRJ_NzLong(rs.field(QString::fromLatin1(field)));
}

QString storedText(const QString &text)
{
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

// Cuts first, then pads, so the result has exactly length characters: with length 5, "Laufen"
// becomes "Laufe" and "Lauf" becomes "Lauf ".
QString fixedText(const QString &text, int length)
{
    return text.left(length).leftJustified(length, u' ');
}

dao::Recordset DB_VE_GetByIndex(qint32 veRef)
{
    return openByKey("pS_VE_GetByIndex", "iVE_REF", veRef);
}

dao::Recordset DB_UK_GetByIndex(qint32 ukRef)
{
    return openByKey("pS_UK_GetByIndex", "iUK_REF", ukRef);
}

dao::Recordset DB_KL_GetByIndex(qint32 klRef)
{
    return openByKey("pS_KL_GetByIndex", "iKL_REF", klRef);
}

dao::Recordset DB_VA_GetByIndex(qint32 vaRef)
{
    return openByKey("pS_VA_GetByIndex", "iVA_REF", vaRef);
}

dao::Recordset DB_VA_GetVE_Name(qint32 vaRef)
{
    return openByKey("pS_VA_GetVE_Name", "iVA_REF", vaRef);
}

dao::Recordset DB_DI_GetBy_KLRef(qint32 klRef)
{
    return openByKey("pS_DI_GetBy_KLRef", "iKL_REF", klRef);
}

dao::Recordset DB_DI_GetByIndex(qint32 diRef)
{
    return openByKey("pS_DI_GetByIndex", "iDI_REF", diRef);
}

dao::Recordset DB_LA_GetByIndex(qint32 laRef)
{
    return openByKey("pS_LA_GetByIndex", "iLA_REF", laRef);
}

dao::Recordset DB_TN_GetByIndex(qint32 tnRef)
{
    return openByKey("pS_TN_GetByIndex", "iTN_REF", tnRef);
}

// Binds the current event beside the team key, so the same maRef can give another result once
// another event is current. The result is assigned before the count is read, which is why the
// caller gets the set even on False.
bool DB_MA_GetByIndex(qint32 maRef, dao::Recordset &result)
{
    dao::QueryDef def = storedQuery("pS_MA_GetByIndex");
    def.setParameter(QStringLiteral("iMA_Ref"), maRef);
    def.setParameter(QStringLiteral("iVA_Ref"), currentEventKey());
    result = def.openRecordset();
    return result.recordCount() > 0;
}

bool DB_UKZ_GetBy_UKRef(qint32 ukRef, dao::Recordset &result)
{
    result = openByKey("pS_UKZ_GetBy_UKRef", "iUK_REF", ukRef);
    return result.recordCount() > 0;
}

bool DB_LA_GetBy_LARef(qint32 laRef, LaufSatz &race)
{
    const dao::Recordset rs = openByKey("pS_LA_GetBy_LARef", "iLA_REF", laRef);
    if (rs.eof())
        return false;
    // Filled apart and copied to race at the end, so a field that fails to convert leaves the
    // caller's record untouched.
    LaufSatz found;
    found.LA_Ref = longOf(rs.field(QStringLiteral("LA_REF")));
    found.LA_Name = fixedText(rs.field(QStringLiteral("LA_Name")).toString(), 80);
    found.VA_Ref = longOf(rs.field(QStringLiteral("VA_REF")));
    // Any number but 0 counts as true, so 1 and -1 both switch it on; Null gives false.
    found.LA_AutoStartNr = longOf(rs.field(QStringLiteral("LA_AutoStartNr"))) != 0;
    found.LA_NKG_von = longOf(rs.field(QStringLiteral("LA_NKG_von")));
    found.LA_NKG_bis = longOf(rs.field(QStringLiteral("LA_NKG_bis")));
    race = found;
    return true;
}

QString DB_UKF_GetByName(const QVariant &name)
{
    dao::QueryDef def = storedQuery("pS_UKF_GetbyName");
    def.setParameter(QStringLiteral("iUKF_Name"), name.toString());
    const dao::Recordset rs = def.openRecordset();
    if (rs.recordCount() <= 0)
        return QString();
    return rs.field(QStringLiteral("UKF_Text")).toString();
}

bool DB_MA_GetBy_VARef(qint32 vaRef, qint32 klRef, std::vector<MannschaftsDefinition> &definitions)
{
    dao::Recordset rs = openByKey("pS_MA_GetBy_VARef", "iVA_REF", vaRef);
    // The slashes on both sides keep keys apart: for klRef 7 the search for "/7/" hits "/7/9/" but
    // not "/17/70/".
    const QString wanted = QStringLiteral("/%1/").arg(klRef);
    std::vector<MannschaftsDefinition> matches;
    for (; !rs.eof(); rs.moveNext()) {
        const QString classes = rs.field(QStringLiteral("MA_Altersklassen")).toString();
        if (!classes.contains(wanted, Qt::CaseInsensitive))
            continue;
        MannschaftsDefinition d;
        d.MA_REF = longOf(rs.field(QStringLiteral("MA_REF")));
        d.VA_REF = longOf(rs.field(QStringLiteral("VA_REF")));
        d.MA_Beschreibung = fixedText(rs.field(QStringLiteral("MA_Beschreibung")).toString(), 80);
        d.MA_Altersklassen = fixedText(classes, 255);
        d.MA_Wertungsmodus = longOf(rs.field(QStringLiteral("MA_Wertungsmodus")));
        d.MA_AnzTeilnehmer = longOf(rs.field(QStringLiteral("MA_AnzTeilnehmer")));
        d.MA_SortIndex = longOf(rs.field(QStringLiteral("MA_SortIndex")));
        d.MA_MeisterZeit = PRJ_NzStr(rs.field(QStringLiteral("MA_MeisterZeit")));
        matches.push_back(d);
    }
    if (matches.empty())
        return false;
    // Replaces what the caller's list held rather than adding to it.
    definitions = std::move(matches);
    return true;
}

std::optional<EventListTexts> DB_VAZ_GetByIndex(qint32 vaRef)
{
    const dao::Recordset row = openByKey("pS_VAZ", "iVA_REF", vaRef);
    if (row.eof())
        return std::nullopt;
    auto text = [&row](const char *field) {
        const QVariant value = row.field(QString::fromLatin1(field));
        return value.isNull() ? QString() : value.toString();
    };
    return EventListTexts{text("VAZ_PrintHeaderText"), text("VAZ_PrintHeaderBitmap"), text("VAZ_PrintFooterText"),
                          text("VAZ_PrintFooterBitmap")};
}

EventListTexts LoadVAZusatz(qint32 vaRef)
{
    // Only a missing row brings in the default footer. A row whose footer field is empty is
    // returned as it is, so an event can have lists without a footer.
    if (std::optional<EventListTexts> row = DB_VAZ_GetByIndex(vaRef))
        return *row;
    EventListTexts none;
    none.footerText = defaultListFooterText();
    return none;
}
