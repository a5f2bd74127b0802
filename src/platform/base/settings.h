#pragma once

#include <QString>
#include <QStringList>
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

// Keys of a section in stored spelling; empty when the section does not exist.
QStringList GetAllKeys(const QString &appTitle, const QString &section);
// Keys and values of a section at once; empty when the section does not exist.
std::vector<std::pair<QString, QString>> GetAllSettings(const QString &appTitle, const QString &section);
// Writes several keys of one section with one write of the store (marks of
// thousands of records).
void SaveSettings(const QString &appTitle, const QString &section,
                  const std::vector<std::pair<QString, QString>> &values);

// Flags are stored "-1"/"0"; read back a number (non-zero is true) or "True"/"False".
bool toBool(const QString &stored, bool defaultValue = false);
QString fromBool(bool value);

} // namespace settings

// The program's own store: the calls above under the application title.
QString appSetting(const QString &section, const QString &key, const QString &defaultValue = QString());
void saveAppSetting(const QString &section, const QString &key, const QString &value);
