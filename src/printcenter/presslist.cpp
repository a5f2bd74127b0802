#include "printcenter/presslist.h"

#include <QDir>
#include <QStandardPaths>

QString pressListFileName(int option)
{
    static const char *const names[] = {"Presseliste (gesamt).txt", "Presseliste (männlich).txt",
                                        "Presseliste (weiblich).txt", "Presseliste (Altersklasse).txt"};
    const char *name = option >= 0 && option < 4 ? names[option] : names[3];
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir::toNativeSeparators(QDir(documents).filePath(QString::fromUtf8(name)));
}
