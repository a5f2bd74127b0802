#pragma once

#include <QFrame>

class QVBoxLayout;

// A pop-up panel of a window (the merge panels, the pickers): a raised frame
// placed over the window's controls, hidden until PRJ_ShowPanel centres it,
// headed by its bold caption (label "<name>_Caption"). Esc inside the panel
// cancels the panel, not the window.
class PopupPanel : public QFrame {
    Q_OBJECT
public:
    PopupPanel(const QString &name, const QString &caption, QWidget *window);

    // Where the panel's controls go, under the caption.
    QVBoxLayout *box() const { return m_box; }
    // Shows the panel centred on its window.
    void showPanel();
    // Hides the panel; nothing else changes. Esc and the panel's own
    // "&Abbrechen" come here.
    virtual void cancel();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QVBoxLayout *m_box;
};
