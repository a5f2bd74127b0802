#pragma once

#include <QString>
#include <memory>

class QCoreApplication;
class QTranslator;

// Qt's own texts (the standard buttons of message boxes, the file, font, colour
// and print dialogs) in German whatever the system language: the program speaks
// German only.

// The folder Qt's translations were installed to.
QString qtTranslationsFolder();
// Qt's German translations ("qtbase_de"); nullptr when the folder holds none.
std::unique_ptr<QTranslator> loadQtGermanTranslations();
// Installs them for the whole run (the application owns the translator) and
// makes the file, font and colour dialogs Qt's own, which follow them, instead of
// the desktop's, which speak the system language. False when none were found:
// Qt's texts stay English.
bool installQtGermanTranslations(QCoreApplication &app);
