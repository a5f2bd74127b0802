#include "platform/base/settings.h"
#include "platform/base/settingsnames.h"
#include "platform/base/settingswatch.h"
#include "platform/base/settingswrites.h"

#include "platform/base/AtomicFile.h"
#include "platform/base/apptitle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <functional>
#include <list>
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
    quint64 order = 0;                    // a later change of the store has a higher one
};
using Changes = std::list<Change>;

// A section or key as the store compares them.
QString sectionName(const QString &section)
{
    return flatName(section).toLower();
}

QString keyName(const QString &section, const QString &key)
{
    return sectionName(section) + QLatin1Char('\n') + flatName(key).toLower();
}

// The characters a change adds to the file, at most.
qint64 sizeOf(const Change &c)
{
    return c.section.size() + c.key.size() + (c.value ? c.value->size() : 0) + 4;
}

// One QSettings per application title, and the changes its file has not
// taken yet (its folder may not be written, its disk has no room): those are
// read before the file's values and written with the next write that finds
// room. Of the changes of one key made under one check, or under none, only
// the latest waits: a store that cannot write keeps one change per key however
// often the key is written, and a read finds it without walking the others.
struct Store {
    std::unique_ptr<QSettings> file;
    Changes waiting;
    QHash<QString, Changes::iterator> latestOfKey;     // by keyName
    QHash<QString, Changes::iterator> latestOfSection; // the section's latest deletion, by sectionName
    qint64 waitingSize = 0;                            // sizeOf of every waiting change
    quint64 nextOrder = 0;

    void add(Change c)
    {
        c.order = nextOrder++;
        if (c.key.isEmpty()) {
            // What waits of the section under the same check is deleted with it.
            const QString section = sectionName(c.section);
            removeIf([&](const Change &w) { return w.check == c.check && sectionName(w.section) == section; });
            waitingSize += sizeOf(c);
            waiting.push_back(std::move(c));
            latestOfSection.insert(section, std::prev(waiting.end()));
            return;
        }
        const QString name = keyName(c.section, c.key);
        if (const auto it = latestOfKey.constFind(name); it != latestOfKey.constEnd() && (*it)->check == c.check) {
            // The spelling first written stays the stored one.
            c.section = (*it)->section;
            c.key = (*it)->key;
            waitingSize -= sizeOf(**it);
            waiting.erase(*it);
        }
        waitingSize += sizeOf(c);
        waiting.push_back(std::move(c));
        latestOfKey.insert(name, std::prev(waiting.end()));
    }

    // The latest waiting change of the key: its value, or nullopt for a
    // deletion; nothing when none is waiting.
    std::optional<std::optional<QString>> waitingValue(const QString &section, const QString &key) const
    {
        const auto k = latestOfKey.constFind(keyName(section, key));
        const auto d = latestOfSection.constFind(sectionName(section));
        const Change *set = k == latestOfKey.constEnd() ? nullptr : &**k;
        const Change *deleted = d == latestOfSection.constEnd() ? nullptr : &**d;
        if (deleted && (!set || deleted->order > set->order))
            return std::optional<QString>();
        if (set)
            return set->value;
        return std::nullopt;
    }

    void removeIf(const std::function<bool(const Change &)> &which)
    {
        const auto before = waiting.size();
        waiting.remove_if(which);
        if (waiting.size() != before)
            reindex();
    }

    void clear()
    {
        waiting.clear();
        reindex();
    }

private:
    void reindex()
    {
        latestOfKey.clear();
        latestOfSection.clear();
        waitingSize = 0;
        for (auto it = waiting.begin(); it != waiting.end(); ++it) {
            waitingSize += sizeOf(*it);
            if (it->key.isEmpty())
                latestOfSection.insert(sectionName(it->section), it);
            else
                latestOfKey.insert(keyName(it->section, it->key), it);
        }
    }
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

QString fileOf(const QString &appTitle)
{
    return QDir(storeFolder()).filePath(appTitle + QStringLiteral(".ini"));
}

Store &storeOf(const QString &appTitle)
{
    Store &st = stores()[appTitle];
    if (!st.file) {
        QDir().mkpath(storeFolder());
        st.file = std::make_unique<QSettings>(fileOf(appTitle), QSettings::IniFormat);
    }
    return st;
}

QSettings &store(const QString &appTitle)
{
    return *storeOf(appTitle).file;
}

// The check that lives; only to refuse a second one.
const CheckedWrites *&liveCheck()
{
    static const CheckedWrites *check = nullptr;
    return check;
}

// Who is told that a plain write was not kept, and whether it was.
struct UnkeptNotice {
    std::function<void(const AppError &)> notice;
    bool told = false;
};

UnkeptNotice &unkeptNotice()
{
    static UnkeptNotice n;
    return n;
}

void tellUnkept(const AppError &fault)
{
    UnkeptNotice &n = unkeptNotice();
    if (n.told || !n.notice)
        return;
    n.told = true;
    n.notice(fault);
}

std::vector<const KeyWatch *> &keyWatches()
{
    static std::vector<const KeyWatch *> watches;
    return watches;
}

// What a read of each watched key of the title gives now.
std::vector<std::pair<const KeyWatch *, QString>> watchedValues(const QString &appTitle)
{
    std::vector<std::pair<const KeyWatch *, QString>> values;
    for (const KeyWatch *watch : keyWatches())
        if (watch->title == appTitle)
            values.emplace_back(watch, GetSetting(appTitle, watch->section, watch->key));
    return values;
}

// Tells the watches whose key reads otherwise than before.
void tellWatches(const std::vector<std::pair<const KeyWatch *, QString>> &before)
{
    for (const auto &[watch, value] : before) {
        // A watch told earlier may have ended another.
        const auto &live = keyWatches();
        if (std::find(live.begin(), live.end(), watch) == live.end())
            continue;
        if (GetSetting(watch->title, watch->section, watch->key) != value)
            watch->changed(value);
    }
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
template <typename ChangeList> void applyChanges(QSettings &s, const ChangeList &changes)
{
    for (auto i = changes.begin(); i != changes.end();) {
        const Change &c = *i;
        if (!c.value) {
            removeValue(s, c.section, c.key);
            ++i;
            continue;
        }
        std::vector<std::pair<QString, QString>> values;
        for (; i != changes.end() && i->value && sameSection(*i, c.section); ++i)
            values.emplace_back(i->key, *i->value);
        setSectionValues(s, c.section, values);
    }
}

// The bytes a write needs on the disk: a new copy of the file beside the old
// one, the changes in it (escaped, at most four bytes a character) and the
// lock file, with room to spare for the blocks they take.
bool roomToWrite(const QString &file, qint64 changedSize)
{
    constexpr qint64 kSpare = 64 * 1024;
    struct statvfs disk {};
    if (::statvfs(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), &disk) != 0)
        return true; // nothing known: the write tells
    return qint64(disk.f_bavail) * qint64(disk.f_frsize) >= QFileInfo(file).size() + 4 * changedSize + kSpare;
}

// Why the file cannot take changes of that size, asked of its folder and its
// disk before Qt is handed them (Qt names no reason, and a store that cannot
// write is asked at every write); nothing when nothing is known against it.
std::optional<AppError> unwritable(const QString &file, qint64 changedSize)
{
    const QFileInfo info(file);
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        return files::writeError(file, ENOENT);
    if (!roomToWrite(file, changedSize))
        return files::writeError(file, ENOSPC);
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
        return files::writeError(file, errno);
    if (info.exists() && ::access(QFile::encodeName(file).constData(), W_OK) != 0)
        return files::writeError(file, errno);
    return std::nullopt;
}

// Hands the waiting changes of the check (nullptr: the plain ones only, the
// changes of a live check keep waiting for its commit) and the plain ones to
// the file; nullopt when they reached it. Qt's save reports success on a disk
// without room while it leaves the file empty or cut short, so it is not
// asked then: the changes keep waiting and the disk is named full. A failed
// write leaves the QSettings as the file stands, and it is made anew: it never
// clears a failed status, and would write the changes on its own later.
std::optional<AppError> flush(const QString &appTitle, const CheckedWrites *check = nullptr)
{
    Store &st = stores()[appTitle];
    const auto handed = [check](const Change &c) { return !c.check || c.check == check; };
    std::vector<Change> changes;
    qint64 size = 0;
    for (const Change &c : st.waiting)
        if (handed(c)) {
            changes.push_back(c);
            size += sizeOf(c);
        }
    if (changes.empty())
        return std::nullopt;
    const QString file = fileOf(appTitle);
    if (std::optional<AppError> fault = unwritable(file, size))
        return fault;
    if (st.file && st.file->status() != QSettings::NoError)
        st.file.reset();
    QSettings &s = store(appTitle);
    // What a checked change replaces, to be set back should the write fail:
    // its check then says the value is lost.
    std::vector<Change> before;
    for (const Change &c : changes)
        if (c.check && !c.key.isEmpty())
            before.push_back({c.section, c.key, storedValue(s, c.section, c.key)});
    applyChanges(s, changes);
    s.sync();
    if (s.status() == QSettings::NoError) {
        st.removeIf(handed);
        return std::nullopt;
    }
    applyChanges(s, std::vector<Change>(before.rbegin(), before.rend()));
    const AppError fault = unwritable(file, 0).value_or(files::writeError(file, EIO));
    st.file.reset();
    return fault;
}

// A write of the store: a plain one at once, a checked one at its check's commit.
void write(const QString &appTitle, std::vector<Change> changes, const CheckedWrites *check = nullptr)
{
    if (changes.empty())
        return;
    const auto before = watchedValues(appTitle);
    Store &st = storeOf(appTitle);
    for (Change &c : changes) {
        c.check = check;
        st.add(std::move(c));
    }
    if (!check)
        if (const std::optional<AppError> fault = flush(appTitle))
            tellUnkept(*fault);
    tellWatches(before);
}

std::vector<Change> changesOf(const std::vector<Entry> &values)
{
    std::vector<Change> changes;
    changes.reserve(values.size());
    for (const Entry &e : values)
        changes.push_back({e.section, e.key, e.value});
    return changes;
}

// Another program's file as last read: its bytes, and Qt's reading of them.
// Qt takes a file it has read as unchanged while its size and time stay, and
// a rewrite within one tick of the file system's clock keeps both: it reads a
// copy of this program's own instead, made anew whenever the bytes differ.
struct OtherProgramFile {
    QByteArray bytes;
    std::unique_ptr<QTemporaryFile> copy;
    std::unique_ptr<QSettings> read;
};

std::map<QString, OtherProgramFile> &otherProgramFiles()
{
    static std::map<QString, OtherProgramFile> files;
    return files;
}

// Qt's reading of the bytes, from a copy; nullptr when none can be written.
std::unique_ptr<QSettings> readCopy(const QByteArray &bytes, std::unique_ptr<QTemporaryFile> &copy)
{
    copy = std::make_unique<QTemporaryFile>(QDir(QDir::tempPath()).filePath(QStringLiteral("merix-XXXXXX.ini")));
    if (!copy->open() || copy->write(bytes) != bytes.size() || !copy->flush()) {
        copy.reset();
        return nullptr;
    }
    copy->close();
    return std::make_unique<QSettings>(copy->fileName(), QSettings::IniFormat);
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
    otherProgramFiles().clear();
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
        if (const auto waiting = st.waitingValue(section, key))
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

QString otherProgramSetting(const QString &appTitle, const QString &section, const QString &key,
                            const QString &defaultValue)
{
    const QString path = fileOf(appTitle);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        otherProgramFiles().erase(path);
        return defaultValue;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    OtherProgramFile &known = otherProgramFiles()[path];
    if (!known.read || bytes != known.bytes) {
        known.read.reset(); // before its copy goes
        known.read = readCopy(bytes, known.copy);
        known.bytes = bytes;
    }
    if (!known.read) {
        // No copy could be written (a full disk): the file itself, as Qt reads it.
        otherProgramFiles().erase(path);
        QSettings direct(path, QSettings::IniFormat);
        return storedValue(direct, section, key).value_or(defaultValue);
    }
    return storedValue(*known.read, section, key).value_or(defaultValue);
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
    write(appTitle, changesOf(values));
}

void setUnkeptWriteNotice(std::function<void(const AppError &)> notice)
{
    unkeptNotice() = {std::move(notice), false};
}

std::size_t waitingChanges(const QString &appTitle)
{
    const auto it = stores().find(appTitle);
    return it == stores().end() ? 0 : it->second.waiting.size();
}

CheckedWrites::CheckedWrites()
{
    // A second check would take the first one's writes into its commit or its
    // taking back.
    if (liveCheck())
        throw AppError(err::InvalidProcedureCall, QStringLiteral("CheckedWrites"),
                       QStringLiteral("Eine Prüfung von Einstellungen ist schon offen."));
    liveCheck() = this;
}

CheckedWrites::~CheckedWrites()
{
    end();
    takeBack();
}

void CheckedWrites::save(const QString &appTitle, const std::vector<Entry> &values)
{
    if (m_open)
        write(appTitle, changesOf(values), this);
    else
        SaveSettings(appTitle, values);
}

void CheckedWrites::save(const std::vector<Entry> &values)
{
    save(appTitle(), values);
}

void CheckedWrites::remove(const QString &appTitle, const QString &section, const QString &key)
{
    write(appTitle, {{section, key, std::nullopt}}, m_open ? this : nullptr);
}

void CheckedWrites::end()
{
    m_open = false;
    if (liveCheck() == this)
        liveCheck() = nullptr;
}

std::optional<AppError> CheckedWrites::commit()
{
    end();
    for (auto &[title, st] : stores()) {
        const bool mine =
            std::any_of(st.waiting.begin(), st.waiting.end(), [this](const Change &c) { return c.check == this; });
        if (!mine)
            continue;
        if (std::optional<AppError> fault = flush(title, this)) {
            takeBack();
            return fault;
        }
    }
    return std::nullopt;
}

void CheckedWrites::takeBack()
{
    for (auto &[title, st] : stores()) {
        const auto before = watchedValues(title);
        st.removeIf([this](const Change &c) { return c.check == this; });
        tellWatches(before);
    }
}

KeyWatch::KeyWatch(const QString &appTitle, const QString &section, const QString &key,
                   std::function<void(const QString &before)> changed)
    : title(appTitle), section(section), key(key), changed(std::move(changed))
{
    keyWatches().push_back(this);
}

KeyWatch::~KeyWatch()
{
    auto &watches = keyWatches();
    watches.erase(std::remove(watches.begin(), watches.end(), this), watches.end());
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
