/*
 * Builds, searches and merges the class lists of team definitions, turns scoring-mode codes into
 * display text and proposes the next sort index from the database. The list functions share one
 * format, with a slash before, between and after the keys, so that a key can be matched whole.
 */
#include "eventdata/teamdefinitions.h"

#include "db/getters.h"
#include "platform/base/AppError.h"
#include "platform/dao/dao.h"

#include <vector>

QString classListText(const QStringList &klRefs)
{
    QString text;
    for (const QString &ref : klRefs)
        text += QLatin1Char('/') + ref;
    return text + QLatin1Char('/');
}

bool classListHolds(const QString &altersklassen, const QString &klRef)
{
    // An empty key is refused first, since the search would otherwise be for "//".
    return !klRef.isEmpty() && altersklassen.contains(QLatin1Char('/') + klRef + QLatin1Char('/'));
}

// With "/3/5/8/" stored, 5, 8 and 9 shown and 9 and 8 marked, 3 stays because it is not shown, 5
// goes, 8 stays in its place and 9 is added: "/3/8/9/". Duplicates are dropped in both passes.
QString takeOverClasses(const QString &stored, const QStringList &shown, const QStringList &marked)
{
    QStringList keys;
    // Only what stands between two "/" is a class; "0" of a new row is none.
    const QStringList parts = stored.trimmed().split(QLatin1Char('/'));
    for (qsizetype i = 1; i + 1 < parts.size(); ++i) {
        const QString &key = parts[i];
        if (key.isEmpty() || keys.contains(key))
            continue;
        if (!shown.contains(key) || marked.contains(key))
            keys << key;
    }
    for (const QString &key : marked)
        if (!keys.contains(key))
            keys << key;
    return classListText(keys);
}

const std::vector<ScoringModeRow> &scoringModes()
{
    static const std::vector<ScoringModeRow> modes{
        {QStringLiteral("Punkte Gesamteinlauf"), 0}, {QStringLiteral("Punkte AK"), 1}, {QStringLiteral("Zeit"), 2}};
    return modes;
}

std::optional<QString> scoringModeText(const QString &code)
{
    bool ok = false;
    const double value = code.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    // The comparison is between numbers, not texts: "1.0" finds code 1, "1.5" finds none.
    for (const ScoringModeRow &m : scoringModes())
        if (value == m.code)
            return m.text;
    return std::nullopt;
}

qint32 GetNextManSortIdx(qint32 vaRef)
{
    try {
        dao::QueryDef q = workingDatabase().queryDef(QStringLiteral("pS_GetNextManSortIdx"));
        q.setParameter(QStringLiteral("iVA_REF"), vaRef);
        dao::Recordset rs = q.openRecordset();
        if (rs.eof() || rs.field(0).isNull())
            return 1;
        const qint32 highest = rs.field(0).toInt();
        return highest == 0 ? 2 : highest + 1;
    } catch (const AppError &) {
        return 1;
    }
}
