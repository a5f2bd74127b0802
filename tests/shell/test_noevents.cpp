#include "core/lastuser.h"
#include "core/programfolder.h"
#include "menuwalk.h"
#include "shell/mdiMerix.h"
#include "support/ScriptedUi.h"
#include "support/TestDatabase.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QMdiSubWindow>
#include <QTemporaryDir>

namespace {

// A fresh file, as the first start makes it: no event, and none current or
// a current one the file does not hold.
struct FileWithoutEvents {
    explicit FileWithoutEvents(const char *currentEvent)
    {
        ui->answerUnqueuedMessages = true;
        storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QString::fromLatin1(currentEvent));
        setUpMenuWalk(folder.path(), main);
    }
    ~FileWithoutEvents() { setProgramFolder(QString()); }

    QTemporaryDir folder;
    ScriptedUiGuard ui;
    TestDatabase file{TestDatabase::Schema::Upgraded};
    mdiMerix main;
};

} // namespace

// A newcomer's first steps open windows on a file without events: each says
// what is missing in one box at most as it opens, not in a row of boxes.
TEST(NoEventWalk, EveryWindowOfTheMenuSaysWhatIsMissingInOneBoxAtMost)
{
    for (const char *current : {"0", "7"}) {
        SCOPED_TRACE(std::string("current event ") + current);
        FileWithoutEvents empty(current);
        for (int command : menuWindowCommands()) {
            SCOPED_TRACE(command);
            const size_t before = empty.ui->messages().size();
            ASSERT_TRUE(empty.main.openWindow(command));
            QCoreApplication::processEvents();
            QWidget *window = empty.main.openedWindow(command);
            const std::vector<QString> all = empty.ui->messages();
            const QStringList said(all.begin() + qsizetype(before), all.end());
            EXPECT_LE(said.size(), 1) << said.join(QStringLiteral(" / ")).toStdString();
            if (!window)
                continue;
            if (auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
                delete frame;
            else
                delete window;
            QCoreApplication::processEvents();
        }
    }
}
