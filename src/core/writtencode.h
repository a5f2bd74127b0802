#pragma once

#include "core/logsink.h"
#include "platform/base/codec1252.h"

#include <QString>

// Says of a text file just written in UTF-8 (TextFileBytes: a character
// Windows-1252 lacks) which code it has: one information to the log, from a
// window's call a message box. A Windows-1252 file, as every such file was
// before, goes unsaid.
void tellWrittenCode(const QString &path, files::TextCode code, LogSink &log = userMessages());
