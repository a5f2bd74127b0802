/*
 * Reports a file written in UTF-8 to the given log; other codes pass silently.
 */
#include "core/writtencode.h"

#include "platform/base/ui.h"

void tellWrittenCode(const QString &path, files::TextCode code, LogSink &log)
{
    if (code == files::TextCode::Utf8)
        log.report(Report::information(files::utf8FileNote(path), ui::OkOnly | ui::Information));
}
