#pragma once

#include "platform/base/ui.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The common error dialog: number, source and description of the error, the
// procedure that reports it and the caller's extra message. "&weiter" goes on,
// "&beenden" ends the program at once, "&speichern" writes an error report file
// and leaves the dialog open. It opens with the focus on "&weiter".
class frmShowError : public QDialog {
    Q_OBJECT
public:
    explicit frmShowError(const ui::ErrorReport &report, QWidget *parent = nullptr);

    // Shows the dialog modally and returns "w"; "&beenden" ends the program through
    // the ui services instead of returning. Closing by the frame counts as "&weiter".
    QString run();
    // The answer of the last button: "w", "e", or empty while none was pressed.
    QString answer() const { return m_answer; }

    // "Fehler Nr. : 53 ist aufgetreten." CR CR "Herkunft   : X" CR "Hinweis    : File not found"
    static QString errorText(int number, const QString &source, const QString &description);
    // The four lines of the error report, each ended by CR LF, and a fifth with the
    // engine's detail when the error carries one.
    static QString reportText(const ui::ErrorReport &report);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void onWeiter();
    void onEnde();
    void onSpeichern();

    ui::ErrorReport m_report;
    QString m_answer;
    QLabel *m_function;
    QLabel *m_error;
    QLabel *m_extra;
    QPushButton *m_weiter;
};
