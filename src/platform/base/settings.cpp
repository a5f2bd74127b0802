#include "platform/base/settings.h"
#include "platform/base/settingsnames.h"
#include "platform/base/settingswrites.h"

#include "platform/base/apptitle.h"

#include <QDir>
#include <QHash>
#include <QSettings>
#include <QStandardPaths>
#include <map>
#include <memory>

namespace settings {
namespace {

QString &folderRef()
{
    static QString folder;
    return folder;
}

// One QSettings per application title; reset when the folder changes.
std::map<QString, std::unique_ptr<QSettings>> &stores()
{
    static std::map<QString, std::unique_ptr<QSettings>> s;
    return s;
}

QSettings &store(const QString &appTitle)
{
    auto &all = stores();
    auto it = all.find(appTitle);
    if (it == all.end()) {
        QDir().mkpath(storeFolder());
        auto s = std::make_unique<QSettings>(QDir(storeFolder()).filePath(appTitle + QStringLiteral(".ini")),
                                             QSettings::IniFormat);
        it = all.emplace(appTitle, std::move(s)).first;
    }
    return *it->second;
}

QString findName(const QStringList &names, const QString &wanted)
{
    for (const QString &n : names)
        if (n.compare(wanted, Qt::CaseInsensitive) == 0)
            return n;
    return QString();
}

QString storedSection(QSettings &s, const QString &section)
{
    s.beginGroup(QString());
    QString found = findName(s.childGroups(), flatName(section));
    s.endGroup();
    return found;
}

// Sets the values of one section in the store's spelling, without writing the file.
void setSectionValues(QSettings &s, const QString &section, const std::vector<std::pair<QString, QString>> &values)
{
    QString sec = storedSection(s, section);
    if (sec.isEmpty())
        sec = flatName(section);
    s.beginGroup(sec);
    // Stored spellings looked up once, not once per key.
    QHash<QString, QString> stored;
    for (const QString &k : s.childKeys())
        stored.insert(k.toLower(), k);
    for (const auto &[key, value] : values) {
        const QString wanted = flatName(key);
        const QString k = stored.value(wanted.toLower(), wanted);
        stored.insert(wanted.toLower(), k);
        s.setValue(k, value);
    }
    s.endGroup();
}

} // namespace

// QSettings treats "/" and "\" as group separators; the store keeps names flat.
QString flatName(QString name)
{
    return name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
}

void setStoreFolder(const QString &folder)
{
    for (auto &[title, s] : stores())
        s->sync();
    stores().clear();
    folderRef() = folder;
}

QString storeFolder()
{
    if (folderRef().isEmpty())
        folderRef() =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/QuarvelMerix");
    return folderRef();
}

QString GetSetting(const QString &appTitle, const QString &section, const QString &key, const QString &defaultValue)
{
    QSettings &s = store(appTitle);
    // Section and key in their stored spelling are found without listing the
    // store (a section of thousands of marks makes every listing slow).
    const QString path = flatName(section) + QLatin1Char('/') + flatName(key);
    if (s.contains(path))
        return s.value(path).toString();
    const QString sec = storedSection(s, section);
    if (sec.isEmpty())
        return defaultValue;
    s.beginGroup(sec);
    const QString k = findName(s.childKeys(), flatName(key));
    QString value = k.isEmpty() ? defaultValue : s.value(k).toString();
    s.endGroup();
    return value;
}

void SaveSetting(const QString &appTitle, const QString &section, const QString &key, const QString &value)
{
    QSettings &s = store(appTitle);
    QString sec = storedSection(s, section);
    if (sec.isEmpty())
        sec = flatName(section);
    s.beginGroup(sec);
    QString k = findName(s.childKeys(), flatName(key));
    if (k.isEmpty())
        k = flatName(key);
    s.setValue(k, value);
    s.endGroup();
    s.sync();
}

void DeleteSetting(const QString &appTitle, const QString &section, const QString &key)
{
    QSettings &s = store(appTitle);
    const QString sec = storedSection(s, section);
    if (sec.isEmpty())
        return;
    if (key.isEmpty()) {
        s.remove(sec);
    } else {
        s.beginGroup(sec);
        const QString k = findName(s.childKeys(), flatName(key));
        if (!k.isEmpty())
            s.remove(k);
        s.endGroup();
    }
    s.sync();
}

QStringList GetAllKeys(const QString &appTitle, const QString &section)
{
    QSettings &s = store(appTitle);
    const QString sec = storedSection(s, section);
    if (sec.isEmpty())
        return {};
    s.beginGroup(sec);
    QStringList keys = s.childKeys();
    s.endGroup();
    return keys;
}

std::vector<std::pair<QString, QString>> GetAllSettings(const QString &appTitle, const QString &section)
{
    QSettings &s = store(appTitle);
    const QString sec = storedSection(s, section);
    std::vector<std::pair<QString, QString>> values;
    if (sec.isEmpty())
        return values;
    s.beginGroup(sec);
    for (const QString &key : s.childKeys())
        values.emplace_back(key, s.value(key).toString());
    s.endGroup();
    return values;
}

void SaveSettings(const QString &appTitle, const QString &section,
                  const std::vector<std::pair<QString, QString>> &values)
{
    if (values.empty())
        return;
    QSettings &s = store(appTitle);
    setSectionValues(s, section, values);
    s.sync();
}

void SaveSettings(const QString &appTitle, const std::vector<Entry> &values)
{
    if (values.empty())
        return;
    QSettings &s = store(appTitle);
    for (const Entry &e : values)
        setSectionValues(s, e.section, {{e.key, e.value}});
    s.sync();
}

bool toBool(const QString &stored, bool defaultValue)
{
    const QString t = stored.trimmed();
    if (t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 ||
        t.compare(QStringLiteral("wahr"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0 ||
        t.compare(QStringLiteral("falsch"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v != 0.0 : defaultValue;
}

QString fromBool(bool value)
{
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

} // namespace settings

QString appSetting(const QString &section, const QString &key, const QString &defaultValue)
{
    return settings::GetSetting(appTitle(), section, key, defaultValue);
}

void saveAppSetting(const QString &section, const QString &key, const QString &value)
{
    settings::SaveSetting(appTitle(), section, key, value);
}

void saveAppSettings(const std::vector<settings::Entry> &values)
{
    settings::SaveSettings(appTitle(), values);
}
