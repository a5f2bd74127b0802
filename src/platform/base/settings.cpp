#include "platform/base/settings.h"
#include "platform/base/settingsnames.h"
#include "platform/base/settingswrites.h"

#include "platform/base/AtomicFile.h"
#include "platform/base/apptitle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <sys/statvfs.h>
#include <unistd.h>

namespace settings {
namespace {

// One change of the store that its file does not hold yet: a value set, a key
// deleted (no value), or a whole section deleted (no key).
struct Change {
    QString section;
    QString key;
    std::optional<QString> value;
    const CheckedWrites *check = nullptr; // the check it was written under
};

// One QSettings per application title, and the changes its file has not
// taken yet (its disk had no room): those are read before the file's values
// and written with the next write that finds room.
struct Store {
    std::unique_ptr<QSettings> file;
    std::vector<Change> waiting;
};

QString &folderRef()
{
    static QString folder;
    return folder;
}

// Reset when the folder changes.
std::map<QString, Store> &stores()
{
    static std::map<QString, Store> s;
    return s;
}

Store &storeOf(const QString &appTitle)
{
    Store &st = stores()[appTitle];
    if (!st.file) {
        QDir().mkpath(storeFolder());
        st.file = std::make_unique<QSettings>(QDir(storeFolder()).filePath(appTitle + QStringLiteral(".ini")),
                                              QSettings::IniFormat);
    }
    return st;
}

QSettings &store(const QString &appTitle)
{
    return *storeOf(appTitle).file;
}

CheckedWrites *&activeCheck()
{
    static CheckedWrites *check = nullptr;
    return check;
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

// The value as stored; nullopt when the key is not there.
std::optional<QString> storedValue(QSettings &s, const QString &section, const QString &key)
{
    const QString sec = storedSection(s, section);
    if (sec.isEmpty())
        return std::nullopt;
    s.beginGroup(sec);
    const QString k = findName(s.childKeys(), flatName(key));
    std::optional<QString> value;
    if (!k.isEmpty())
        value = s.value(k).toString();
    s.endGroup();
    return value;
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

void removeValue(QSettings &s, const QString &section, const QString &key)
{
    const QString sec = storedSection(s, section);
    if (sec.isEmpty())
        return;
    if (key.isEmpty()) {
        s.remove(sec);
        return;
    }
    s.beginGroup(sec);
    const QString k = findName(s.childKeys(), flatName(key));
    if (!k.isEmpty())
        s.remove(k);
    s.endGroup();
}

bool sameSection(const Change &change, const QString &section)
{
    return flatName(change.section).compare(flatName(section), Qt::CaseInsensitive) == 0;
}

// Sets the changes in the QSettings, in their order; the values of one section
// in a row are set together (marks of thousands of records).
void applyChanges(QSettings &s, const std::vector<Change> &changes)
{
    for (size_t i = 0; i < changes.size();) {
        const Change &c = changes[i];
        if (!c.value) {
            removeValue(s, c.section, c.key);
            ++i;
            continue;
        }
        std::vector<std::pair<QString, QString>> values;
        for (; i < changes.size() && changes[i].value && sameSection(changes[i], c.section); ++i)
            values.emplace_back(changes[i].key, *changes[i].value);
        setSectionValues(s, c.section, values);
    }
}

bool sameKey(const Change &change, const QString &key)
{
    return flatName(change.key).compare(flatName(key), Qt::CaseInsensitive) == 0;
}

// The last waiting change of the key: its value, or nullopt for a deletion;
// nothing when none is waiting.
std::optional<std::optional<QString>> waitingValue(const Store &st, const QString &section, const QString &key)
{
    for (auto it = st.waiting.rbegin(); it != st.waiting.rend(); ++it) {
        if (!sameSection(*it, section))
            continue;
        if (it->key.isEmpty())
            return std::optional<QString>();
        if (sameKey(*it, key))
            return it->value;
    }
    return std::nullopt;
}

// The bytes a write needs on the disk: a new copy of the file beside the old
// one, the changes in it (escaped, at most four bytes a character) and the
// lock file, with room to spare for the blocks they take.
bool roomToWrite(const QString &file, const std::vector<Change> &changes)
{
    constexpr qint64 kSpare = 64 * 1024;
    struct statvfs disk {};
    if (::statvfs(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), &disk) != 0)
        return true; // nothing known: the write tells
    qint64 changed = 0;
    for (const Change &c : changes)
        changed += c.section.size() + c.key.size() + (c.value ? c.value->size() : 0) + 4;
    return qint64(disk.f_bavail) * qint64(disk.f_frsize) >= QFileInfo(file).size() + 4 * changed + kSpare;
}

// QSettings names no reason for a write it could not make: the folder and
// its disk are asked.
AppError writeErrorOf(const QString &file)
{
    const QFileInfo info(file);
    const QString folder = info.absolutePath();
    int number = EIO;
    if (!QFileInfo(folder).isDir())
        number = ENOENT;
    else if (!roomToWrite(file, {}))
        number = ENOSPC;
    else if (::access(QFile::encodeName(folder).constData(), W_OK) != 0 ||
             (info.exists() && ::access(QFile::encodeName(file).constData(), W_OK) != 0))
        number = errno;
    return files::writeError(file, number);
}

// Hands the waiting changes to the file; nullopt when they reached it. Qt's
// save reports success on a disk without room while it leaves the file empty
// or cut short, so it is not asked then: the changes keep waiting and the
// disk is named full. A failed write leaves the QSettings as the file stands,
// and it is made anew: it never clears a failed status, and would write the
// changes on its own later.
std::optional<AppError> flush(const QString &appTitle)
{
    Store &st = storeOf(appTitle);
    if (st.waiting.empty())
        return std::nullopt;
    if (st.file->status() != QSettings::NoError) {
        st.file.reset();
        storeOf(appTitle);
    }
    QSettings &s = *st.file;
    const QString file = s.fileName();
    if (!roomToWrite(file, st.waiting))
        return files::writeError(file, ENOSPC);
    // What a checked change replaces, to be set back should the write fail:
    // its check then says the value is lost.
    std::vector<Change> before;
    for (const Change &c : st.waiting)
        if (c.check && !c.key.isEmpty())
            before.push_back({c.section, c.key, storedValue(s, c.section, c.key)});
    applyChanges(s, st.waiting);
    s.sync();
    if (s.status() == QSettings::NoError) {
        st.waiting.clear();
        return std::nullopt;
    }
    applyChanges(s, std::vector<Change>(before.rbegin(), before.rend()));
    const AppError fault = writeErrorOf(file);
    st.file.reset();
    return fault;
}

// A write of the store: at once, or at the commit of the check it is made under.
void write(const QString &appTitle, std::vector<Change> changes)
{
    if (changes.empty())
        return;
    Store &st = storeOf(appTitle);
    for (Change &c : changes) {
        c.check = activeCheck();
        st.waiting.push_back(std::move(c));
    }
    if (!activeCheck())
        flush(appTitle);
}

} // namespace

// QSettings treats "/" and "\" as group separators; the store keeps names flat.
QString flatName(QString name)
{
    return name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
}

void setStoreFolder(const QString &folder)
{
    for (auto &[title, st] : stores()) {
        flush(title);
        if (st.file)
            st.file->sync();
    }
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
    Store &st = storeOf(appTitle);
    if (!st.waiting.empty())
        if (const auto waiting = waitingValue(st, section, key))
            return waiting->value_or(defaultValue);
    QSettings &s = *st.file;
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
    write(appTitle, {{section, key, value}});
}

void DeleteSetting(const QString &appTitle, const QString &section, const QString &key)
{
    write(appTitle, {{section, key, std::nullopt}});
}

std::vector<std::pair<QString, QString>> GetAllSettings(const QString &appTitle, const QString &section)
{
    Store &st = storeOf(appTitle);
    QSettings &s = *st.file;
    const QString sec = storedSection(s, section);
    std::vector<std::pair<QString, QString>> values;
    if (!sec.isEmpty()) {
        s.beginGroup(sec);
        for (const QString &key : s.childKeys())
            values.emplace_back(key, s.value(key).toString());
        s.endGroup();
    }
    for (const Change &c : st.waiting) {
        if (!sameSection(c, section))
            continue;
        if (c.key.isEmpty()) {
            values.clear();
            continue;
        }
        auto it = std::find_if(values.begin(), values.end(), [&](const auto &kv) {
            return kv.first.compare(flatName(c.key), Qt::CaseInsensitive) == 0;
        });
        if (!c.value) {
            if (it != values.end())
                values.erase(it);
        } else if (it != values.end()) {
            it->second = *c.value;
        } else {
            values.emplace_back(flatName(c.key), *c.value);
        }
    }
    return values;
}

QStringList GetAllKeys(const QString &appTitle, const QString &section)
{
    QStringList keys;
    if (!storeOf(appTitle).waiting.empty()) {
        for (const auto &[key, value] : GetAllSettings(appTitle, section))
            keys << key;
        return keys;
    }
    QSettings &s = store(appTitle);
    const QString sec = storedSection(s, section);
    if (sec.isEmpty())
        return keys;
    s.beginGroup(sec);
    keys = s.childKeys();
    s.endGroup();
    return keys;
}

void SaveSettings(const QString &appTitle, const QString &section,
                  const std::vector<std::pair<QString, QString>> &values)
{
    std::vector<Change> changes;
    changes.reserve(values.size());
    for (const auto &[key, value] : values)
        changes.push_back({section, key, value});
    write(appTitle, std::move(changes));
}

void SaveSettings(const QString &appTitle, const std::vector<Entry> &values)
{
    std::vector<Change> changes;
    changes.reserve(values.size());
    for (const Entry &e : values)
        changes.push_back({e.section, e.key, e.value});
    write(appTitle, std::move(changes));
}

CheckedWrites::CheckedWrites()
{
    Q_ASSERT(!activeCheck());
    activeCheck() = this;
}

CheckedWrites::~CheckedWrites()
{
    end();
    takeBack();
}

void CheckedWrites::end()
{
    if (activeCheck() == this)
        activeCheck() = nullptr;
}

std::optional<AppError> CheckedWrites::commit()
{
    end();
    for (auto &[title, st] : stores()) {
        const bool mine =
            std::any_of(st.waiting.begin(), st.waiting.end(), [this](const Change &c) { return c.check == this; });
        if (!mine)
            continue;
        if (std::optional<AppError> fault = flush(title)) {
            takeBack();
            return fault;
        }
    }
    return std::nullopt;
}

void CheckedWrites::takeBack()
{
    for (auto &[title, st] : stores())
        st.waiting.erase(
            std::remove_if(st.waiting.begin(), st.waiting.end(), [this](const Change &c) { return c.check == this; }),
            st.waiting.end());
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
