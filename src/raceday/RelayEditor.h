#pragma once

#include "gui/PopupPanel.h"

#include <QStringList>
#include <optional>

class QLineEdit;

// The relay editor fraAttribExtEdit "Staffeldaten": the four fields of an
// entry's relay attribute in four boxes. "&übernehmen" hands the attribute of
// the boxes to the mask that opened it (taken), "&abbrechen" leaves it. A ","
// would add a field to the stored attribute and shift the ones after it, so it
// is refused in every box. Esc asks about what was typed, Ja as "&übernehmen".
class RelayEditor : public PopupPanel {
    Q_OBJECT
public:
    // The editor lies freely in window, hidden until opened.
    explicit RelayEditor(QWidget *window);

    // Shows the fields of the attribute in the boxes.
    void open(const QString &attribute);
    // Open, with a box changed since it opened.
    bool holdsTyping() const override;
    // The attribute the boxes give; nullopt after a box holding a "," was
    // refused (the user was told, that box has the focus).
    std::optional<QString> typedAttribute();
    // Hides the editor; what its boxes hold is dropped.
    void drop();
    // "&abbrechen".
    void cancel() override { drop(); }

signals:
    // "&übernehmen": the attribute of the boxes, as the editor hides.
    void taken(const QString &attribute);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool takeTyping() override { return cmdAttribExtSave_Click(); }

private:
    // False after a refused box.
    bool cmdAttribExtSave_Click();
    void refuseComma(QLineEdit *box);
    QStringList boxTexts() const;

    QLineEdit *m_box[4];
    // The boxes as the editor opened them.
    QStringList m_opened;
};
