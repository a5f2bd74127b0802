#pragma once

#include <QWidget>

class QFrame;
class QLabel;

// The small borderless window that asks the user to wait while the database
// file is compacted. Not in the taskbar, centred on the screen; once made it
// stays loaded and is only shown and hidden.
class frmInfo : public QWidget {
    Q_OBJECT
public:
    explicit frmInfo(QWidget *parent = nullptr);

    QLabel *lblInfo() const { return m_info; }

private:
    QFrame *m_panel;
    QLabel *m_info;
};

// The one info window, made on first use; nullptr when the program runs without
// a window system (no QApplication).
frmInfo *infoWindow();
