#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

// The about window: program name, version and the date of the program file, the
// system information tool and the program update. Borderless, shown modally.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    QLabel *lblTitle() const { return m_title; }
    QLabel *lblVersion() const { return m_version; }
    QLabel *lblFiletime() const { return m_fileTime; }
    QPushButton *cmdCheckNewVersion() const { return m_update; }
    QPushButton *cmdSysInfo() const { return m_sysInfo; }

    // "dd.MM.yyyy HH:mm:ss" of the file's last write; the zero date when unreadable.
    static QString fileTimeText(const QString &programFile);

    // Starts the system information tool; this platform has none to offer.
    void StartSysInfo();

    // Shows the window modally; tests replace the modal loop.
    void runModal();
    using ModalRunner = std::function<void(frmAbout &)>;
    static void setModalRunner(ModalRunner runner);
    // The program update behind "neue Version?"; the button is disabled without one.
    static void setUpdateRoutine(std::function<void()> update);

private:
    QLabel *m_title;
    QLabel *m_version;
    QLabel *m_fileTime;
    QPushButton *m_update;
    QPushButton *m_sysInfo;
    QPushButton *m_ok;
};
