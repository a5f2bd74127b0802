#pragma once

#include <QString>

// The program folder: where Hilfe.txt, Template.html, USERLAYOUT.TB and the other
// files of the program are looked for. It is the executable's folder unless set
// otherwise (tests point it at a temporary folder).
QString programFolder();
void setProgramFolder(const QString &folder);
// A file of the program folder.
QString programFile(const QString &name);
