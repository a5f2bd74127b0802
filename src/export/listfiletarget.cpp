/*
 * Guards the target of a list file from opening to commit. The content gathers in the caller's
 * buffer, goes to the atomic file in pieces, and replaces the old file only in commitListFile.
 */
#include "export/listfiletarget.h"

#include "gui/formlook.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/lenienttime.h"
#include "platform/base/ui.h"

#include <QFileInfo>

std::unique_ptr<files::AtomicFile> openListFileTarget(const QString &path, const QString &kind)
{
    if (QFileInfo::exists(path)) {
        const QString date = PRJ_GetFileDate(path).toString(kGermanDateTimeForm);
        const QString question = QStringLiteral("Es gibt schon ein ") + kind +
                                 QStringLiteral(" File!\rSoll das File überschrieben werden?\r\r"
                                                "Erstellungsdatum: ") +
                                 date;
        if (ui::MsgBox(question, ui::YesNo | ui::Critical) != ui::Yes)
            return nullptr;
    }
    // Yes replaces the file only once the new one is whole.
    // A name of blanks alone names no file.
    auto file = std::make_unique<files::AtomicFile>(path.trimmed().isEmpty() ? QString() : path);
    if (!file->open()) {
        ui::MsgBox(file->errorString(), ui::Critical);
        return nullptr;
    }
    return file;
}

void flushListFileChunk(files::AtomicFile &file, QByteArray &buffer)
{
    // The threshold is 65536 bytes: 65535 stay in the buffer, while 70000 go out whole, not cut to
    // the piece size.
    if (buffer.size() < kListFileChunk)
        return;
    if (!file.write(buffer))
        file.raise();
    buffer.clear();
}

void commitListFile(std::unique_ptr<files::AtomicFile> file, QByteArray &buffer)
{
    // A failed write skips the commit, so a partial file never replaces the target. The buffer is
    // emptied either way, and the temporary file is discarded before raise() leaves the function.
    const bool written = file->write(buffer) && file->commit();
    buffer.clear();
    if (!written) {
        file->discard();
        file->raise();
    }
}
