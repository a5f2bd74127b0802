#include "core/frmError.h"
#include "core/helptexts.h"
#include "platform/base/ui.h"
#include "shell/frmMain.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(ui::kAppTitle));
    installErrorDialog();
    try {
        HLP_LoadHilfe();
        frmMain window;
        window.showMaximized();
        return app.exec();
    } catch (const ui::ProgramEnded &end) {
        return end.exitCode;
    }
}
