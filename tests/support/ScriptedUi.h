#pragma once

#include "platform/base/ui.h"

#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

// The scripted stand-in for ui::Services. A test queues the answers it expects
// to give; a dialog with no queued answer fails the test. Everything shown is
// recorded for assertions. A dialog shown while the working database has a
// transaction open fails the test too.
class ScriptedUi final : public ui::Services {
public:
    struct Shown {
        QString kind; // "error", "message", "input", "password", "open", "save", "folder", "color", "font",
                      // "printer"
        QString text;
        int style = 0; // a "save" dialog: 1 when it confirms replacing an existing file
        QString title;
        QString proposal = {}; // an input box: the text it offered
    };

    // Queue answers, in the order the dialogs will come. textContains, when given,
    // must occur in the text the dialog shows.
    ScriptedUi &answerMessage(ui::Answer answer, const QString &textContains = QString());
    ScriptedUi &answerInput(std::optional<QString> text);
    // The password box with hidden input; nullopt = cancelled.
    ScriptedUi &answerPassword(std::optional<QString> text);
    ScriptedUi &answerFile(const QString &path); // open, save or folder; "" = cancelled
    ScriptedUi &answerColor(std::optional<QColor> color);
    ScriptedUi &answerFont(std::optional<ui::FontChoice> font);
    ScriptedUi &answerPrinter(std::optional<QString> printer);
    // The common error dialog: "w" for "&weiter", "e" for "&beenden" (ends the program).
    ScriptedUi &answerError(const QString &answer = QStringLiteral("w"), const QString &procedure = QString());
    const std::vector<ui::ErrorReport> &errors() const { return m_errors; }

    const std::vector<Shown> &shown() const { return m_shown; }
    // Called as each message box comes up, before it is answered: what the
    // windows show behind it can be looked at then.
    std::function<void(const QString &text)> whileMessageShows;
    // The same for the common error dialog, with the procedure it names.
    std::function<void(const QString &procedure)> whileErrorShows;
    // Called as the progress window opens: a run can be disturbed midway.
    std::function<void(int steps)> whileProgressStarts;
    std::vector<QString> messages() const;
    // A message box with no answer queued is answered with OK, or Cancel
    // where it offers more, and recorded: for a walk through windows whose
    // messages are not its subject.
    bool answerUnqueuedMessages = false;
    // With it, a walk that tries every command goes through with each: an
    // unqueued question offering "Ja" is answered "Ja", an unqueued input box
    // with this text.
    bool answerUnqueuedQuestionsYes = false;
    std::optional<QString> unqueuedInput;
    bool allAnswersUsed() const { return m_queue.empty(); }

    bool ctrl = false;
    bool shift = false;
    QDateTime clock = QDateTime(QDate(2026, 5, 1), QTime(10, 0, 0));
    // The system's locale a test gives the program, whatever the machine's is.
    QLocale locale = QLocale(QLocale::German, QLocale::Germany);
    // What the single-instance locks find; instanceFor, where set, says it per
    // database file. A lock of another computer is replaced once the start
    // names that computer as ended.
    ui::InstanceFound instance;
    std::function<ui::InstanceFound(const QString &databasePath)> instanceFor;
    // Each time the start took the locks: the database file and the computer
    // named as ended.
    struct InstanceTaken {
        QString databasePath;
        std::optional<QString> endedOn;
    };
    std::vector<InstanceTaken> instancesTaken;
    std::vector<std::pair<QString, QStringList>> startedPrograms;
    std::vector<QString> openedByShell;
    int sleptMilliseconds = 0;
    // What the progress and info windows were given.
    std::vector<int> progressStarts; // the step count of each opening
    int progressSteps = 0;           // steps since the last opening
    bool progressOpen = false;
    std::vector<QString> infoTexts; // each text shown
    bool infoOpen = false;

    ui::Answer messageBox(const QString &text, int style, const QString &title) override;
    std::optional<QString> inputBox(const QString &prompt, const QString &title, const QString &defaultText) override;
    std::optional<QString> passwordBox(const QString &prompt, const QString &title) override;
    QString openFileName(const QString &caption, const QString &startPath, const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &startPath, const QString &filter,
                         bool confirmOverwrite) override;
    QString folderName(const QString &caption, const QString &startPath) override;
    std::optional<QColor> chooseColor(const QColor &initial) override;
    std::optional<ui::FontChoice> chooseFont(const ui::FontChoice &initial) override;
    std::optional<QString> choosePrinter(const QString &current) override;
    QString showError(const ui::ErrorReport &report) override;
    // Progress and info are recorded, and reach the program's windows when a test
    // installed them (ui::installWindows).
    void progressInit(int steps) override;
    void progressStep() override;
    void progressClose() override;
    void showInfo(const QString &text) override;
    void hideInfo() override;
    bool ctrlHeld() override { return ctrl; }
    bool shiftHeld() override { return shift; }
    bool startProgram(const QString &program, const QStringList &arguments) override;
    bool shellOpen(const QString &pathOrUrl) override;
    QDateTime now() override { return clock; }
    QLocale systemLocale() override { return locale; }
    void sleep(int milliseconds) override { sleptMilliseconds += milliseconds; }
    void setBusy(bool) override {}
    [[noreturn]] void endProgram(int exitCode) override { throw ui::ProgramEnded{exitCode}; }
    ui::InstanceFound acquireSingleInstance(const QString &, const QString &databasePath,
                                            const std::optional<QString> &endedOn) override
    {
        instancesTaken.push_back({databasePath, endedOn});
        ui::InstanceFound found = instanceFor ? instanceFor(databasePath) : instance;
        if (found.found == ui::SingleInstance::OtherComputer && endedOn == found.computer)
            return {};
        return found;
    }

private:
    struct Answer {
        QString kind;
        QString textContains;
        ui::Answer message = ui::Ok;
        std::optional<QString> text;
        std::optional<QColor> color;
        std::optional<ui::FontChoice> font;
    };
    std::optional<Answer> take(const QString &kind, const QString &shownText);
    // Fails the test when a dialog comes up while the working database has a
    // transaction open.
    void expectFileFree(const QString &kind, const QString &shownText);

    std::deque<Answer> m_queue;
    std::vector<Shown> m_shown;
    std::vector<ui::ErrorReport> m_errors;
};

// Installs a ScriptedUi for the lifetime of the guard and restores the previous
// services afterwards. Fails the test when queued answers were left unused.
class ScriptedUiGuard {
public:
    ScriptedUiGuard();
    ~ScriptedUiGuard();
    ScriptedUi &operator*() { return *m_ui; }
    ScriptedUi *operator->() { return m_ui; }
    ScriptedUi &get() { return *m_ui; }

private:
    ScriptedUi *m_ui;
    std::unique_ptr<ui::Services> m_previous;
};
