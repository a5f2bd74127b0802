#pragma once

#include <QString>

// The application title: caption of message boxes and windows, name of the
// settings store, source of the program's own errors.
inline constexpr const char *kAppTitle = "Quarvel Merix";

inline QString appTitle()
{
    return QString::fromLatin1(kAppTitle);
}
