#pragma once

#include "gui/PanelWindow.h"

#include <QElapsedTimer>

class QLabel;
class QProgressBar;

// The shared progress window of long loops: a small borderless window with a
// picture, a progress bar and the text "Bearbeitung läuft ..." with the count of
// steps. It blocks nothing and has no buttons. Opened, stepped and closed through
// the ui services (SD_InitProgress ... or ui::Progress), which the program's
// windows (installProgramWindows) lead here.
class frmWorking : public PanelWindow {
    Q_OBJECT
public:
    explicit frmWorking(QWidget *parent = nullptr);

    QProgressBar *bar() const { return m_bar; }
    // The panel's caption: "Bearbeitung läuft ..." and, after a step, " (total/step)".
    QString caption() const;

    void start(int steps);
    void step();

    int maximum() const { return m_maximum; }
    int value() const { return m_value; }

private:
    QLabel *m_caption;
    QLabel *m_picture;
    QProgressBar *m_bar;
    int m_maximum = 0;
    int m_value = 0;
    // When a step last painted the window; invalid before the first.
    QElapsedTimer m_painted;
};

// Opens the progress window for a loop of stepCount steps (again open: the bar
// restarts at 0). Zero steps are accepted; a negative count counts as zero.
void SD_InitProgress(int stepCount);
// One step further; a step beyond the total keeps the bar full.
void SD_StepProgress();
// Closes the progress window; nothing happens when it is not open.
void SD_CloseProgress();
// The open progress window, or nullptr.
frmWorking *SD_ProgressWindow();

// The window itself, behind the ui services.
void openProgressWindow(int stepCount);
void stepProgressWindow();
void closeProgressWindow();
