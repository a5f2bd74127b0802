#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolButton;

// The database chooser: picks an existing database file or creates a new one and
// stores its path (LastUser/"Datenbank") for the start-up. Opened on request
// (mode "1": Shift at start-up, the menu) a confirmation just closes it; opened
// after a failed start (mode "0") a confirmation ends the program, which then
// starts with the new file.
class frmGetDatabase : public QDialog {
    Q_OBJECT
public:
    explicit frmGetDatabase(QWidget *parent = nullptr);

    // The mode text, kept as the window's tag; the info panel shows help topic 1 in either mode.
    void setMode(const QString &modeText);
    bool onRequest() const;

    QLineEdit *edtDatabase() const { return m_path; }
    QPushButton *cmdOK() const { return m_ok; }
    QToolButton *cmdSelDatabase() const { return m_browse; }
    // Panel 1 of the status bar: the stored query being written while a file is made.
    QString statusText() const;

    // Browse: the save form of the file dialog, so a new name is accepted too.
    void cmdSelDatabase_Click();
    // Create: makes the file of the path field unless one exists there.
    void cmdGenDatabase_Click();
    // Confirm: stores the path (creating the file when there is none).
    void cmdOK_Click();

    // The user confirmed a path.
    bool confirmed() const { return m_confirmed; }
    // Confirmed in mode "0": the restart message was shown and the opener must end
    // the program now.
    bool endRequested() const { return m_endRequested; }

    // Shows the chooser modally. Tests replace the modal loop with a routine that
    // works the window and returns.
    void runModal();
    using ModalRunner = std::function<void(frmGetDatabase &)>;
    static void setModalRunner(ModalRunner runner);

    // The path proposed when none is stored: "Merix.mdb" in the user's data
    // folder (made when missing).
    static QString defaultPath();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Makes the file; its failure is said by the making.
    bool createFile(const QString &path);
    // The made file is there; the program uses it after a restart.
    void tellCreated();

    QLineEdit *m_path;
    QToolButton *m_browse;
    QPushButton *m_ok;
    QPushButton *m_create;
    QStatusBar *m_status;
    QLabel *m_panel1;
    bool m_confirmed = false;
    bool m_endRequested = false;
};
