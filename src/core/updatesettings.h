#pragma once

#include <QString>

// Section "Update": where the program looks for its updates, in the way
// core/lastuser.h names the keys of LastUser. No dialog writes it; an
// administrator sets it in the settings file.
inline const QString kUpdateSection = QStringLiteral("Update");
inline const QString kBaseAddressKeyName = QStringLiteral("Basisadresse");

// "Basisadresse", trimmed: the folder the update list and packages lie in; ""
// when absent (the update then takes its own address).
QString updateBaseAddressSetting();
