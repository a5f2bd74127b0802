/*
 * Routes the ui services for errors, progress and information to the program's windows through one
 * stateless adapter object, which is installed and removed by pointer.
 */
#include "gui/programwindows.h"

#include "gui/frmInfo.h"
#include "gui/frmShowError.h"
#include "gui/frmWorking.h"
#include "platform/base/ui.h"

#include <QApplication>
#include <QLabel>

namespace {

class ProgramWindows final : public ui::Windows {
public:
    QString showError(const ui::ErrorReport &report) override
    {
        frmShowError dialog(report, QApplication::activeWindow());
        return dialog.run();
    }
    void progressInit(int steps) override { openProgressWindow(steps); }
    void progressStep() override { stepProgressWindow(); }
    void progressClose() override { closeProgressWindow(); }
    void showInfo(const QString &text) override
    {
        // Without an info window the text is dropped. It is set before showing, so no older text
        // appears.
        if (frmInfo *info = infoWindow()) {
            info->showText(text);
            info->showNow();
        }
    }
    void hideInfo() override
    {
        if (frmInfo *info = infoWindow())
            info->hide();
    }
};

ProgramWindows &windows()
{
    // Created on first use and kept until the program exits, so the installed pointer stays valid.
    static ProgramWindows w;
    return w;
}

} // namespace

void installProgramWindows()
{
    ui::installWindows(&windows());
}

void uninstallProgramWindows()
{
    ui::installWindows(nullptr);
}
