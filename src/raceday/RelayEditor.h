#pragma once

#include <QFrame>

class QLineEdit;
class QPlainTextEdit;

// The relay editor fraAttribExtEdit "Staffeldaten": the four fields of an
// entry's relay attribute in four boxes. "&übernehmen" joins them into the
// attribute box it was opened for, "&abbrechen" leaves it. A "," would add a
// field to the stored attribute and shift the ones after it, so it is refused
// in every box.
class RelayEditor : public QFrame {
    Q_OBJECT
public:
    // The editor lies freely in window, hidden until opened.
    explicit RelayEditor(QWidget *window);

    void open(QPlainTextEdit *attribute);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cmdAttribExtSave_Click();
    void refuseComma(QLineEdit *box);

    QPlainTextEdit *m_attribute = nullptr;
    QLineEdit *m_box[4];
};
