#pragma once

#include <QString>
#include <QStringList>

// The program folder: where Hilfe.txt, Template.html, USERLAYOUT.TB and the other
// files of the program are looked for. It is the executable's folder unless set
// otherwise (tests point it at a temporary folder).
QString programFolder();
void setProgramFolder(const QString &folder);
// A file of the program folder.
QString programFile(const QString &name);

// The developer test mode: the program then fetches from the web server of the
// local machine instead of the maker's servers. It is on when the program's whole
// argument text (the arguments after its own name, joined by blanks) is exactly
// "QZVK"; set once at start-up.
bool testMode();
void setTestMode(bool on);
bool isTestModeCommandLine(const QStringList &arguments);
