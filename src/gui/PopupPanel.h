#pragma once

#include <QFrame>

class QVBoxLayout;

// A pop-up panel of a window (the merge panels, the pickers, the editors of
// the results screen's mask): a raised frame placed over the window's
// controls, hidden until PRJ_ShowPanel centres it, headed by its bold caption
// (label "<name>_Caption"). Esc while it is open leaves the panel, not the
// window, wherever the keyboard is in the window.
class PopupPanel : public QFrame {
    Q_OBJECT
public:
    PopupPanel(const QString &name, const QString &caption, QWidget *window);

    // Where the panel's controls go, under the caption.
    QVBoxLayout *box() const { return m_box; }
    // Shows the panel centred on its window.
    void showPanel();
    // Hides the panel, handing nothing on. Its "&Abbrechen" comes here.
    virtual void cancel();
    // Open, with typing its take-over (takeTyping) would hand on.
    virtual bool holdsTyping() const { return false; }
    // Esc: typing the panel holds is asked about as every way out of a window
    // asks ("Geänderte Daten speichern?"): Ja hands it on as the panel's own
    // take-over button does, Nein cancels, Abbrechen keeps the panel as it
    // is. Without typing Esc cancels. The keys go back to the window.
    void escape();
    // The window shows another event (ShownEvent): what the open panel holds
    // of the event before goes. It closes as its cancel does, unless it says
    // otherwise: a panel over rows of no event stays, one that follows the
    // window's rows otherwise reads them again.
    virtual void followShownEvent() { cancel(); }

protected:
    // The panel's take-over of its typing; false when it refused it (it said
    // why, and stays open).
    virtual bool takeTyping() { return true; }
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The keys leave the panel for its window before it hides, so they do not
    // pass on to whatever control comes next.
    void giveKeysToWindow();

    QVBoxLayout *m_box;
};
