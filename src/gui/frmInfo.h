#pragma once

#include "gui/PanelWindow.h"

class QLabel;

// The small borderless window that asks the user to wait while work without
// steps runs (the database file being compacted). Not in the taskbar, centred on
// the screen; once made it stays loaded and is only shown and hidden.
class frmInfo : public PanelWindow {
    Q_OBJECT
public:
    explicit frmInfo(QWidget *parent = nullptr);

    QLabel *lblInfo() const { return m_info; }
    // Shows the text in lblInfo, its designed font made smaller where this
    // system's fonts would not fit it into the label.
    void showText(const QString &text);

private:
    QLabel *m_info;
};

// The one info window, made on first use; nullptr when the program runs without
// a window system (no QApplication).
frmInfo *infoWindow();
