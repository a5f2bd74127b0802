#pragma once

#include "platform/base/AppError.h"
#include "platform/base/settingswrites.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The per-user settings store: text values under application title, section and
// key. Section and key names compare without regard to letter case; the stored
// spelling is the one first written.
namespace settings {

// The folder that holds one INI file per application title. Tests point it at a
// temporary folder before any read or write.
void setStoreFolder(const QString &folder);
QString storeFolder();

QString GetSetting(const QString &appTitle, const QString &section, const QString &key,
                   const QString &defaultValue = QString());
void SaveSetting(const QString &appTitle, const QString &section, const QString &key, const QString &value);
// An empty key deletes the whole section.
void DeleteSetting(const QString &appTitle, const QString &section, const QString &key = QString());

// A setting another program keeps in its own store (its title), which that
// program may write while this one runs: read afresh from its file at every
// call, in the store's form (section and key compare as above); "" or the
// default when the file or the key is missing. Nothing of this program's
// store is involved, neither what it holds nor its writes that wait.
QString otherProgramSetting(const QString &appTitle, const QString &section, const QString &key,
                            const QString &defaultValue = QString());

// Keys of a section in stored spelling; empty when the section does not exist.
QStringList GetAllKeys(const QString &appTitle, const QString &section);
// Keys and values of a section at once; empty when the section does not exist.
std::vector<std::pair<QString, QString>> GetAllSettings(const QString &appTitle, const QString &section);
// Writes several keys of one section with one write of the store (marks of
// thousands of records).
void SaveSettings(const QString &appTitle, const QString &section,
                  const std::vector<std::pair<QString, QString>> &values);

// The store's writes given to a check, for a save the user is told about:
// they reach the file together at commit(), with one write of it. When they
// do not (a disk without room, a folder that may not be written), they are
// taken back, so the program goes on as the file stands and no later write
// takes them there, and commit() names why: AppError 61 on a full disk (named
// as one), else 75 or 76, naming the file. Destroyed without commit(), it
// takes its writes back too. Only the writes handed to it are checked: a
// write made elsewhere while it lives (a timer's mark) is a plain one. One
// check at a time: a second one while one lives throws AppError 5, in every
// build.
//
// Every write of the store, checked or not, is handed to the file only when
// its disk has room for it: Qt's save reports success on a disk without room
// while it leaves the file empty or cut short. A plain write the file cannot
// take yet (a disk without room, a folder that may not be written) is kept
// and read as written, and goes to the file with the next write that finds
// room.
class CheckedWrites {
public:
    CheckedWrites();
    ~CheckedWrites();
    CheckedWrites(const CheckedWrites &) = delete;
    CheckedWrites &operator=(const CheckedWrites &) = delete;

    // Read as written at once, in the file from commit() on.
    void save(const QString &appTitle, const std::vector<Entry> &values);
    void save(const std::vector<Entry> &values); // under the application title
    // An empty key deletes the whole section.
    void remove(const QString &appTitle, const QString &section, const QString &key = QString());

    // nullopt when every value reached the file.
    std::optional<AppError> commit();

private:
    void end();
    void takeBack();
    bool m_open = true;
};

// Said once a run, through the notice the windows install (nothing below them
// shows a box): the first plain write the file could not take. Such a write is
// kept, read as written and goes with the next write that finds room, but the
// user should know that until then no setting outlives the program. A check's
// own failure is said by its window, not here. Installing a notice (nullptr:
// none) lets the next such write be said again.
void setUnkeptWriteNotice(std::function<void(const AppError &fault)> notice);
// The changes that wait for the file of the title: of the writes of one key
// only the latest waits.
std::size_t waitingChanges(const QString &appTitle);

// Flags are stored "-1"/"0"; read back a number (non-zero is true) or "True"/"False".
bool toBool(const QString &stored, bool defaultValue = false);
QString fromBool(bool value);

} // namespace settings

// The program's own store: the calls above under the application title.
QString appSetting(const QString &section, const QString &key, const QString &defaultValue = QString());
void saveAppSetting(const QString &section, const QString &key, const QString &value);
