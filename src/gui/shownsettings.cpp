/*
 * Remembers, for each settings key, what a window showed and what the file held, and uses both to
 * decide what to write back. Filling sets this memory, toWrite compares it with the boxes and a
 * fresh read of the file, and a successful commit updates it.
 */
#include "gui/shownsettings.h"

#include "gui/usermessages.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/base/settingsnames.h"

#include <QSet>
#include <algorithm>

namespace {

QString shownKey(const QString &section, const QString &key)
{
    // The line break keeps the parts apart: "ab" with "c" and "a" with "bc" give different keys.
    return settings::flatName(section).toLower() + QLatin1Char('\n') + settings::flatName(key).toLower();
}

// What the file holds now in the sections of the values, by shownKey.
std::map<QString, QString> storedNow(const std::vector<settings::Entry> &values)
{
    std::map<QString, QString> stored;
    QSet<QString> sections;
    for (const settings::Entry &e : values) {
        const QString section = settings::flatName(e.section).toLower();
        // Each section is read once, however many of the values lie in it.
        if (sections.contains(section))
            continue;
        sections.insert(section);
        for (const auto &[key, value] : settings::GetAllSettings(appTitle(), e.section))
            stored.emplace(shownKey(e.section, key), value);
    }
    return stored;
}

std::optional<QString> storedValue(const std::map<QString, QString> &stored, const QString &key)
{
    const auto it = stored.find(key);
    // An absent key gives nullopt, which differs from a stored empty text.
    return it == stored.end() ? std::nullopt : std::optional<QString>(it->second);
}

} // namespace

void ShownSettings::filled(const std::vector<settings::Entry> &shown)
{
    const std::map<QString, QString> stored = storedNow(shown);
    m_shown.clear();
    for (const settings::Entry &e : shown) {
        const QString key = shownKey(e.section, e.key);
        // The two can differ: an absent key shown as "0" is kept as "0" with nullopt.
        m_shown[key] = {e.value, storedValue(stored, key)};
    }
}

bool ShownSettings::changed(const std::vector<settings::Entry> &now) const
{
    // The search below sees only keys in now, so a key missing from it shows up through the count.
    if (now.size() != m_shown.size())
        return true;
    return std::any_of(now.begin(), now.end(), [this](const settings::Entry &e) {
        const auto it = m_shown.find(shownKey(e.section, e.key));
        return it == m_shown.end() || it->second.value != e.value;
    });
}

std::vector<settings::Entry> ShownSettings::toWrite(const std::vector<settings::Entry> &now) const
{
    const std::map<QString, QString> stored = storedNow(now);
    std::vector<settings::Entry> values;
    for (const settings::Entry &e : now) {
        const QString key = shownKey(e.section, e.key);
        // Say "5" was shown from a stored "5" and the file now holds "7": a box still at "5" is
        // left out, one changed to "6" is written.
        const auto it = m_shown.find(key);
        // A box left as it was filled is written only over what it was filled
        // from: what another writer stored meanwhile stays.
        if (it == m_shown.end() || it->second.value != e.value ||
            (!it->second.byWindow && storedValue(stored, key) == it->second.stored))
            values.push_back(e);
    }
    return values;
}

void ShownSettings::shownByWindow(const settings::Entry &value)
{
    // The mark keeps the untouched value out of toWrite whatever the file holds, until filled or
    // written replaces the entry.
    m_shown[shownKey(value.section, value.key)] = {value.value, std::nullopt, true};
}

void ShownSettings::written(const std::vector<settings::Entry> &values)
{
    for (const settings::Entry &e : values)
        m_shown[shownKey(e.section, e.key)] = {e.value, e.value};
}

bool ShownSettings::save(const std::vector<settings::Entry> &now, const QString &notSaved)
{
    if (const std::optional<AppError> fault = store(now)) {
        tellNotSaved(notSaved, *fault);
        return false;
    }
    return true;
}

std::optional<AppError> ShownSettings::store(const std::vector<settings::Entry> &now)
{
    const std::vector<settings::Entry> values = toWrite(now);
    // The values reach the file together; when they cannot, the window
    // keeps them.
    settings::CheckedWrites writes;
    writes.save(values);
    // On failure the memory stays as it was, so the next attempt still compares against the last
    // successful state.
    if (std::optional<AppError> fault = writes.commit())
        return fault;
    written(values);
    return std::nullopt;
}
