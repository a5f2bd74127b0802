/*
 * Runs the HTML and the CSV list writer through one shared check on a disk that runs full. Each
 * case puts an old file in place, lets onAFullDisk call the lambda with a path to write to, and
 * gets back a number: 0 for a pass, or the step that failed.
 */
#include "export/csvlistfile.h"
#include "export/htmllistfile.h"
#include "platform/base/AppError.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"
#include "support/faultyfiles.h"
#include "support/testhelpers.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A list of many rows written over a list of the day before on a disk that
// fills up on the way: the user is told the disk is full (not a write error of
// no reason), and the list of the day before stays whole.
TEST(ListFilesOnAFullDisk, AreNamedAsAFullDiskAndTheOldListStays)
{
    ScriptedUiGuard ui;
    TempFolder folder;
    const QStringList row = {QStringLiteral("101"), QStringLiteral("Albers, Jan"), QStringLiteral("LG Nordheide"),
                             QStringLiteral("00:40:00")};
    struct Case {
        const char *kind;
        const char *file;
        std::function<void(const QString &path)> write;
    };
    const Case cases[] = {
        {"HTML", "liste.html",
         [&](const QString &path) {
             HtmlListFile list;
             // A refused open returns without a throw, so the check below ends with 1.
             if (!list.HTML_OpenFile(path))
                 return;
             list.HTML_WriteHead(QStringLiteral("Ergebnisliste"));
             // The cells of a row hold 34 characters, so 5000 rows make 170,000, far above the
             // 8192 given to onAFullDisk.
             for (int i = 0; i < 5000; ++i)
                 list.HTML_WriteRow(row);
             list.HTML_WriteEnd();
             list.HTML_CloseFile();
         }},
        {"CSV", "liste.csv",
         [&](const QString &path) {
             CsvListFile list;
             if (!list.CSV_OpenFile(path))
                 return;
             for (int i = 0; i < 5000; ++i)
                 list.CSV_WriteLine(row);
             list.CSV_CloseFile();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        const QString old = folder.file(QString::fromLatin1(c.file));
        writePlain(old, "alt");
        const int result = onAFullDisk(old, 8192, [&](const QString &copy) {
            // Queued before the write, because the writer asks about the existing file while it
            // runs.
            ui->answerMessage(ui::Yes, QStringLiteral("Es gibt schon ein %1 File!").arg(QLatin1String(c.kind)));
            try {
                c.write(copy);
                return 1;
            } catch (const AppError &e) {
                if (e.number != err::DiskFull || !e.description.contains(QStringLiteral("der Datenträger ist voll")))
                    return 2;
            }
            if (readAll(copy) != QByteArray("alt"))
                return 3;
            // Hidden files are listed too, so a leftover temporary file with a hidden name also
            // gives 4.
            const QStringList left = QDir(QFileInfo(copy).absolutePath()).entryList(QDir::Files | QDir::Hidden);
            return left == QStringList{QStringLiteral("Fueller"), QString::fromLatin1(c.file)} ? 0 : 4;
        });
        // The skip leaves the whole test, so the cases after this one do not run either.
        if (result == kNoFullDiskHere)
            GTEST_SKIP() << "no disk of its own can be made here";
        EXPECT_EQ(result, 0);
    }
}

} // namespace
