#pragma once

#include <QWidget>

class QFrame;

// The small borderless windows that tell the user to wait (the progress window,
// the info window): a raised panel filling a frameless tool window, centred on
// the screen, shown without taking the focus.
class PanelWindow : public QWidget {
    Q_OBJECT
public:
    // panelName names the panel control; the window has the panel's size.
    PanelWindow(const QString &objectName, const QString &panelName, const QSize &panelSize, const QColor &background,
                QWidget *parent = nullptr);

    QFrame *panel() const { return m_panel; }

    // Shows the window at once: a newly shown window only appears after one pass
    // of the window system's events, which the caller's loop would not give it.
    // User input stays queued, so the caller is not entered again.
    void showNow();
    // Centres the window on the screen.
    void centre();

private:
    QFrame *m_panel;
};
