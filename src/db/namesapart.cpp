#include "db/namesapart.h"

#include "core/eventnames.h"
#include "core/nz.h"
#include "db/getters.h"
#include "db/workingdatabase.h"
#include "platform/dao/dao.h"

#include <algorithm>

namespace {

QString folded(const QString &text)
{
    return text.trimmed().toCaseFolded();
}

struct EventNaming {
    bool found = false;
    QString name;
    QString withPlace;
    QString day;
};

EventNaming readEvent(qint32 key)
{
    const dao::Recordset rs = DB_VA_GetByIndex(key);
    if (rs.eof())
        return {};
    const QString name = PRJ_NzStr(rs.field(QStringLiteral("VA_Name"))).trimmed();
    return {true, name, eventNameWithPlace(name, PRJ_NzStr(rs.field(QStringLiteral("VA_Ort"))).trimmed()).trimmed(),
            valueText(rs.field(QStringLiteral("VA_Datum")))};
}

} // namespace

QStringList racesApart(const std::vector<RaceNaming> &races)
{
    QStringList texts;
    QHash<QString, std::vector<std::size_t>> ofName;
    for (std::size_t i = 0; i < races.size(); ++i) {
        texts << races[i].name.trimmed();
        ofName[folded(races[i].name)].push_back(i);
    }
    QHash<qint32, EventNaming> events; // each read once
    auto eventOf = [&](qint32 key) -> const EventNaming & {
        auto it = events.find(key);
        if (it == events.end())
            it = events.insert(key, readEvent(key));
        return *it;
    };
    for (const std::vector<std::size_t> &group : std::as_const(ofName)) {
        if (group.size() < 2)
            continue;
        std::vector<qint32> keys;
        for (std::size_t i : group)
            if (std::find(keys.begin(), keys.end(), races[i].eventKey) == keys.end())
                keys.push_back(races[i].eventKey);
        QHash<QString, int> names;
        QHash<QString, int> places;
        for (qint32 key : keys) {
            const EventNaming &event = eventOf(key);
            if (!event.found)
                continue;
            ++names[folded(event.name)];
            ++places[folded(event.withPlace)];
        }
        for (std::size_t i : group) {
            const EventNaming &event = eventOf(races[i].eventKey);
            QString told = QStringLiteral("?");
            if (event.found && names.value(folded(event.name)) < 2)
                told = event.name;
            else if (event.found && places.value(folded(event.withPlace)) < 2)
                told = event.withPlace;
            else if (event.found)
                told = eventNameWithDate(event.withPlace, event.day);
            texts[qsizetype(i)] = QStringLiteral("%1 (%2)").arg(texts[qsizetype(i)], told);
        }
    }
    return texts;
}

QHash<qint32, QString> disciplinesApart(qint32 klRef)
{
    const dao::Recordset rs = workingDatabase().openRecordset(
        QStringLiteral("SELECT Disziplin.DI_REF, Altersklasse.KL_Beschreibung, Lauf.LA_REF, Lauf.LA_Name, Lauf.VA_REF "
                       "FROM (Disziplin LEFT JOIN Altersklasse ON Altersklasse.KL_REF = Disziplin.KL_REF) "
                       "LEFT JOIN Lauf ON Lauf.LA_REF = Altersklasse.LA_REF "
                       "WHERE Disziplin.KL_REF = ?1 OR ?1 = 0"),
        {klRef});
    std::vector<RaceNaming> races;
    QHash<qint32, qsizetype> placeOf; // a race's place in races
    std::vector<qsizetype> raceOf;    // per row, its race's place; -1 for none
    for (const std::vector<QVariant> &row : rs.rows()) {
        if (row[2].isNull()) {
            raceOf.push_back(-1);
            continue;
        }
        const qint32 race = PRJ_NzLong(row[2]);
        auto known = placeOf.constFind(race);
        if (known == placeOf.cend()) {
            known = placeOf.insert(race, qsizetype(races.size()));
            races.push_back({race, PRJ_NzStr(row[3]), PRJ_NzLong(row[4])});
        }
        raceOf.push_back(*known);
    }
    const QStringList raceTexts = racesApart(races);
    QHash<qint32, QString> apart;
    for (std::size_t i = 0; i < rs.rows().size(); ++i) {
        const std::vector<QVariant> &row = rs.rows()[i];
        const QString ageClass = row[1].isNull() ? QStringLiteral("?") : PRJ_NzStr(row[1]).trimmed();
        const QString race = raceOf[i] < 0 ? QStringLiteral("?") : raceTexts[raceOf[i]];
        apart.insert(PRJ_NzLong(row[0]), QStringLiteral("%1, %2").arg(ageClass, race));
    }
    return apart;
}
