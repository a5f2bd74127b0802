#pragma once

#include <QDateTime>
#include <QString>

// The program update behind "neue Version?" in the about window: the update
// server's version list, one question per version offered for this program, the
// package fetched and unpacked in a private temporary folder, and the program
// file replaced so that the user is never left without a working program.

// The maker's update folder.
inline const QString kUpdateBaseAddress = QStringLiteral("https://www.quarvel.example/quarvel/files/");
// The update folder of the web server on the local machine, in test mode.
inline const QString kTestModeUpdateAddress = QStringLiteral("http://localhost/files/");

// Where the version list and the package are fetched from: in test mode the local
// web server; otherwise the setting "Basisadresse" of section "Update" when it is
// not blank, else the maker's folder.
QString updateBaseAddress();

// The installed program file: "merix" in the program folder.
QString installedProgramFile();

// The name the old program file keeps: its path, "_" and the moment as
// yyyyMMddHHmmss.
QString programBackupPath(const QString &programFile, const QDateTime &at);

// This platform's test for the rights an installation needs: the program file
// and its folder can be written.
bool hasInstallRights(const QString &programFile);

// Reads the version list (as every outside text is read) and offers every
// version listed for this program; each one the user accepts is downloaded,
// unpacked and installed. A list without a row of this program says so. Every
// failure is told and leaves the installed program file as it was. True when a
// new program file was installed.
bool PRJ_CheckUpdate();

// The about window's "neue Version?": refused without install rights; after an
// installation the user is asked to restart.
void checkNewVersion();

// Gives the about window its update routine; called once at start-up.
void installProgramUpdate();
