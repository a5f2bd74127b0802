/*
 * Builds the texts that tell rows of one name apart: races by their event, disciplines by class
 * and race, classes by race, and one event among all events of the file. The work is layered:
 * raceEventsApart groups races by name and has eventsApart name each group's events, racesApart
 * adds the result in brackets, and the discipline and class lookups gather their races in a
 * RacesMet before calling racesApart. Texts are matched to races by position, so each layer keeps
 * the order it was given. No state outlives a call.
 */
#include "db/namesapart.h"

#include "core/eventnames.h"
#include "core/nz.h"
#include "db/getters.h"
#include "db/workingdatabase.h"
#include "platform/dao/dao.h"

#include <QSet>

#include <algorithm>
#include <optional>

namespace {

// The result serves only as a grouping key and is not shown: "10 km " and "10 KM" give the same
// key.
QString folded(const QString &text)
{
    return text.trimmed().toCaseFolded();
}

// An event as the file holds it; nullopt for one that is gone.
std::optional<EventNaming> readEvent(qint32 key)
{
    const dao::Recordset rs = DB_VA_GetByIndex(key);
    if (rs.eof())
        return std::nullopt;
    return EventNaming{PRJ_NzStr(rs.field(QStringLiteral("VA_Name"))), PRJ_NzStr(rs.field(QStringLiteral("VA_Ort"))),
                       valueText(rs.field(QStringLiteral("VA_Datum")))};
}

// Races each listed once, in the order first met.
struct RacesMet {
    std::vector<RaceNaming> races;
    // Race key to its index in races; the two members grow together in add.
    QHash<qint32, qsizetype> placeOf;
    // The race's place in races.
    qsizetype add(const std::vector<QVariant> &row, std::size_t key, std::size_t name, std::size_t event)
    {
        const qint32 race = PRJ_NzLong(row[key]);
        auto known = placeOf.constFind(race);
        if (known == placeOf.cend()) {
            // The size is taken before push_back, so it is the index the new race is about to get:
            // 0 for the first. A race met again keeps the name and event of its first row.
            known = placeOf.insert(race, qsizetype(races.size()));
            races.push_back({race, PRJ_NzStr(row[name]), PRJ_NzLong(row[event])});
        }
        return *known;
    }
};

} // namespace

QStringList raceEventsApart(const std::vector<RaceNaming> &races)
{
    // One empty text per race from the start: a race that no group below fills in stays empty,
    // which racesApart reads as "name alone is enough".
    QStringList texts(qsizetype(races.size()));
    QHash<QString, std::vector<std::size_t>> ofName;
    // The groups hold positions in races, not keys, so each text finds its way back whatever order
    // the hash is walked in. A race listed twice would count as two of one name; callers here pass
    // each race once.
    for (std::size_t i = 0; i < races.size(); ++i)
        ofName[folded(races[i].name)].push_back(i);
    QHash<qint32, std::optional<EventNaming>> events; // each read once
    for (const std::vector<std::size_t> &group : std::as_const(ofName)) {
        if (group.size() < 2)
            continue;
        // The group's events, each once, named as they tell each other apart.
        std::vector<qint32> keys;
        std::vector<EventNaming> found;
        for (std::size_t i : group) {
            const qint32 key = races[i].eventKey;
            auto event = events.find(key);
            // An event that is gone is stored too, as nullopt, so it is not looked up again for
            // the next race.
            if (event == events.end())
                event = events.insert(key, readEvent(key));
            if (*event && std::find(keys.begin(), keys.end(), key) == keys.end()) {
                // keys and found grow in step, so a position in keys is also the position in told.
                // With races in events 3, 3 and 5, keys is {3, 5} and the first two races both
                // take told[0]. A gone event enters neither list and ends as "?".
                keys.push_back(key);
                found.push_back(**event);
            }
        }
        const QStringList told = eventsApart(found);
        for (std::size_t i : group) {
            const auto at = std::find(keys.begin(), keys.end(), races[i].eventKey);
            texts[qsizetype(i)] = at == keys.end() ? QStringLiteral("?") : told[at - keys.begin()];
        }
    }
    return texts;
}

QStringList racesApart(const std::vector<RaceNaming> &races)
{
    const QStringList events = raceEventsApart(races);
    QStringList texts;
    for (std::size_t i = 0; i < races.size(); ++i) {
        const QString &event = events[qsizetype(i)];
        // Both values go into one arg call, so a "%1" or "%2" inside a race's name is not taken
        // for a placeholder.
        texts << (event.isEmpty() ? races[i].name.trimmed()
                                  : QStringLiteral("%1 (%2)").arg(races[i].name.trimmed(), event));
    }
    return texts;
}

QHash<qint32, QString> disciplinesApart(qint32 klRef, qint32 alsoDiRef)
{
    // The outer joins keep a discipline whose class or race is gone; its missing columns come back
    // null and turn into "?" below.
    const dao::Recordset rs = workingDatabase().openRecordset(
        QStringLiteral("SELECT Disziplin.DI_REF, Altersklasse.KL_Beschreibung, Lauf.LA_REF, Lauf.LA_Name, Lauf.VA_REF "
                       "FROM (Disziplin LEFT JOIN Altersklasse ON Altersklasse.KL_REF = Disziplin.KL_REF) "
                       "LEFT JOIN Lauf ON Lauf.LA_REF = Altersklasse.LA_REF "
                       "WHERE Disziplin.KL_REF = ?1 OR ?1 = 0 OR Disziplin.DI_REF = ?2"),
        {klRef, alsoDiRef});
    RacesMet met;
    // Runs parallel to rs.rows(). Several disciplines can share a race, and RacesMet lists it
    // once: three disciplines of one "10 km" race show "10 km", where three entries would look
    // like races of one name and gain brackets.
    std::vector<qsizetype> raceOf; // per row, its race's place; -1 for none
    for (const std::vector<QVariant> &row : rs.rows())
        raceOf.push_back(row[2].isNull() ? -1 : met.add(row, 2, 3, 4));
    const QStringList raceTexts = racesApart(met.races);
    QHash<qint32, QString> apart;
    for (std::size_t i = 0; i < rs.rows().size(); ++i) {
        const std::vector<QVariant> &row = rs.rows()[i];
        const QString ageClass = row[1].isNull() ? QStringLiteral("?") : PRJ_NzStr(row[1]).trimmed();
        const QString race = raceOf[i] < 0 ? QStringLiteral("?") : raceTexts[raceOf[i]];
        apart.insert(PRJ_NzLong(row[0]), QStringLiteral("%1, %2").arg(ageClass, race));
    }
    return apart;
}

namespace {

// Each of the classes by key with the name of its race, told apart from the
// other races of these classes as racesApart does; a class without its race
// is left out.
QHash<qint32, QString> racesOfClassesApart(const QList<qint32> &klRefs)
{
    // Every class with its race: a small table, read once.
    const dao::Recordset rs = workingDatabase().openRecordset(
        QStringLiteral("SELECT Altersklasse.KL_REF, Lauf.LA_REF, Lauf.LA_Name, Lauf.VA_REF "
                       "FROM Altersklasse JOIN Lauf ON Lauf.LA_REF = Altersklasse.LA_REF"));
    RacesMet met;
    std::vector<std::pair<qint32, qsizetype>> classes; // each with its race's place
    // Only races of the wanted classes enter met, so a race of the same name elsewhere in the file
    // adds no brackets.
    for (const std::vector<QVariant> &row : rs.rows())
        if (klRefs.contains(PRJ_NzLong(row[0])))
            classes.emplace_back(PRJ_NzLong(row[0]), met.add(row, 1, 2, 3));
    const QStringList texts = racesApart(met.races);
    QHash<qint32, QString> apart;
    for (const auto &[key, race] : classes)
        apart.insert(key, texts[race]);
    return apart;
}

} // namespace

QHash<qint32, QString> classRacesApart(const std::vector<std::pair<qint32, QString>> &classes)
{
    // Sets of keys, so a class given twice under one description counts once and does not clash
    // with itself. Classes 4 "Männer 30" and 9 "männer 30 " share an entry and both go into
    // shared.
    QHash<QString, QSet<qint32>> ofDescription;
    for (const auto &[key, description] : classes)
        ofDescription[folded(description)].insert(key);
    QList<qint32> shared;
    for (const QSet<qint32> &keys : std::as_const(ofDescription))
        if (keys.size() > 1)
            shared << keys.values();
    // Without a shared description the database is not read at all.
    return shared.isEmpty() ? QHash<qint32, QString>() : racesOfClassesApart(shared);
}

QHash<qint32, QString> classesApartByRace(const std::vector<std::pair<qint32, QString>> &classes)
{
    const QHash<qint32, QString> races = classRacesApart(classes);
    QHash<qint32, QString> shown;
    for (const auto &[key, description] : classes) {
        // A class missing from races yields an empty string here and keeps its description exactly
        // as given, untrimmed.
        const QString race = races.value(key);
        shown.insert(key, race.isEmpty() ? description : QStringLiteral("%1 (%2)").arg(description.trimmed(), race));
    }
    return shown;
}

QString eventApart(qint32 vaRef)
{
    const dao::Recordset rs = storedQuery("pS_VA_GetAllValues").openRecordset();
    const int key = rs.fieldIndex(QStringLiteral("VA_REF"));
    const int name = rs.fieldIndex(QStringLiteral("VA_Name"));
    const int place = rs.fieldIndex(QStringLiteral("VA_Ort"));
    const int date = rs.fieldIndex(QStringLiteral("VA_Datum"));
    std::vector<EventNaming> events;
    qsizetype at = -1;
    for (const std::vector<QVariant> &row : rs.rows()) {
        // Every event is collected, not just the one asked for, because eventsApart needs the
        // others to compare with; at remembers the position the wanted one is about to take, and
        // stays -1 when no row has its key.
        if (PRJ_NzLong(row[std::size_t(key)]) == vaRef)
            at = qsizetype(events.size());
        events.push_back(
            {PRJ_NzStr(row[std::size_t(name)]), PRJ_NzStr(row[std::size_t(place)]), valueText(row[std::size_t(date)])});
    }
    return at < 0 ? QString() : eventsApart(events).at(at);
}
