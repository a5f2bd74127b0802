#pragma once

#include "core/currenteventwatch.h"
#include "gui/MdiChild.h"
#include "online/livelink.h"
#include "online/livesending.h"
#include "online/masterupload.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QTabWidget;
class QTimer;

namespace menu {
class CommandBar;
}
namespace widgets {
class DataGrid;
}

// "Online" (command 100010): the frame of every exchange with the online event
// portal. Four tabs carry the functions' controls, the output log below lists
// the portal's answers ("-E-" lines red). Its settings are kept in section
// frmOnline; every load deletes the done marks of the results upload.
//
// While a function runs its buttons are disabled and the window processes
// events between records; closing the window then ends the run after the
// current record, and the window closes when the run has ended and said what
// it did. While the run holds the file's write transaction, no other window
// takes the user's input or closes: a close of another window waits for the
// run to end and follows then, while the run goes on; the main window's close,
// at any time of the run, ends the run the same way and follows when it has
// ended.
class frmOnline : public MdiChild {
    Q_OBJECT
public:
    explicit frmOnline(QWidget *parent = nullptr);

    // "Wertungen": the results upload with its questions and the password.
    void cmdUpload_Click();
    // "Aktuelle Daten mit dem Rizurizadar abgleichen": the event download.
    void cmdRetrVA_Click();
    // "Athleten", "Abgleich starten" (start passes), "Urkunden": one request per
    // row, a message when the portal gave an empty reply.
    void cmdUploadTN_Click();
    void cmdStartpassUpload_Click();
    void cmdUploadUK_Click();
    // "Veranstaltungen": the file's first line goes at once, every further one
    // at a tick of the pacing timer (timUploadVAs, 10 s); meanwhile the window
    // stays usable and only this button is disabled. Each line the portal
    // does not confirm gets an "-E-" line; the run ends with a line in the log
    // that counts the lines sent and, apart, those confirmed and not ("-I-"
    // only when each was); a tick shows no box.
    void cmdUploadVAs_Click();
    void timUploadVAs_Timer();
    // The live link: the slider switches it (0 off, else seconds between
    // passes), each tick of timDirekt runs one pass over the stopwatch log.
    void sliDirektInterval_Change(int seconds);
    void timDirekt_Timer();
    // A long pass goes on at once (it stopped so the window could paint and
    // take input), or the portal's answers to the link are awaited.
    bool liveLinkBusy() const;
    // How long a pass of the live link books before the window paints and
    // takes input; a long log is read in such slices, one after another.
    void setLiveSliceMs(int ms) { m_liveSliceMs = ms; }

    // The toolbar: 10090 closes the window, any other id "ToolID nicht definiert!".
    void ActiveBar1_ToolClick(int id);

    bool isRunning() const { return m_running; }

protected:
    bool queryUnload() override;
    void showEvent(QShowEvent *event) override;
    void activated() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildUploadTab();
    QWidget *buildEventTab();
    QWidget *buildDirectTab();
    QWidget *buildStartPassTab();
    QPushButton *functionButton(const QString &name, const QString &caption, QWidget *parent, bool works);
    void Form_Load();
    void saveSettings();

    // Runs a function of the window with its function controls disabled; a
    // close asked for meanwhile follows when it has ended.
    void runFunction(const QString &procedure, const std::function<void()> &function);
    // Between two records: the log shows its last line, pending events are
    // handled; false when the window is to close or the run to stop.
    bool betweenRecords();
    // The last word of an upload stopped before its end: how many of its
    // records (of what: "Wertungen") were sent and, when the portal did not
    // confirm each, how many it did and did not, that the rest were not sent,
    // in the log's last line and in a box. The results upload counts its
    // confirmations over more than this run, so it gives none (-1).
    // A run of one event names it first (resultsEventLine).
    void sayUploadStopped(const QString &what, int sent, int confirmed = -1, const QString &eventLine = QString());
    void setFunctionsEnabled(bool enabled);
    // One pass of the live link when none runs and the file is free (the
    // results screen re-ranked after each chunk of lines); betweenChunks as
    // LiveLink::Hooks. Nothing when it may not run now.
    std::optional<LivePassOutcome> livePass(const std::function<bool(const LiveProgress &)> &betweenChunks);
    LiveSending liveSending() const;
    void showLiveProgress(const QString &text);
    // The members of the athletes file into dbgStartpass.
    void loadStartPassGrid();
    // The next line of the events upload; its end writes the run's closing
    // line. A box (no reply, the error dialog) only when byUser: the click
    // that started the run sent it, not a tick of the timer.
    void sendNextEventLine(bool byUser);

    menu::CommandBar *ActiveBar1 = nullptr;
    QTabWidget *SSTab1 = nullptr;
    QPushButton *cmdUpload = nullptr;
    QPushButton *cmdUploadUK = nullptr;
    QPushButton *cmdUploadTN = nullptr;
    QPushButton *cmdUploadVAs = nullptr;
    QCheckBox *chkImportMasterData = nullptr;
    QLineEdit *edtVALink = nullptr;
    QPushButton *cmdRetrVA = nullptr;
    QLineEdit *edtDirektFilename = nullptr;
    QPushButton *cmdDirektFilename = nullptr;
    QLabel *lblMessstelle = nullptr;
    QComboBox *cboMessstelle = nullptr;
    QSlider *sliDirektInterval = nullptr;
    QLabel *lblDirektSek = nullptr;
    QLineEdit *edtDirektLink = nullptr;
    QCheckBox *chkDirektLink = nullptr;
    QTimer *timDirekt = nullptr;
    widgets::DataGrid *dbgStartpass = nullptr;
    QPushButton *cmdStartpassUpload = nullptr;
    QLabel *lblStartpassInfo = nullptr;
    QLabel *lblDirektStand = nullptr;
    QProgressBar *pgbStartpassUpload = nullptr;
    widgets::DataGrid *dbgOutput = nullptr;
    QPushButton *cmdBeenden = nullptr;
    QTimer *timUploadVAs = nullptr;

    // The events upload between two lines; null while none runs.
    std::unique_ptr<EventFileUpload> m_eventUpload;
    LiveLink m_liveLink;
    // The portal's answers to the link come between passes: each shown as it comes.
    std::unique_ptr<LogSink> m_answerLog;
    std::unique_ptr<LiveSender> m_liveSender;
    // A pass stopped between two chunks goes on at the next turn of the event loop.
    bool m_livePassGoesOn = false;
    int m_liveSliceMs = 150;
    // A change of the current event, whichever window makes it, divides the
    // log's lines between the two events while the link runs; while it is
    // off, as with the window closed, the lines wait for the event current
    // when it is switched on.
    CurrentEventWatch m_eventWatch{[this](qint32 before) { currentEventChanged(before); }};
    void currentEventChanged(qint32 before);
    // That a change the file could not take was said at a close.
    bool m_unwrittenChangeSaid = false;

    // The controls that start a function, each with whether its function works.
    std::vector<std::pair<QWidget *, bool>> m_functions;
    bool m_running = false;
    bool m_closeAsked = false;
    // The main window's close waits for the run (RunInputGuard): it stops at
    // its next record.
    bool m_stopAsked = false;
    // Shows the log of a run, whose rows are not painted as they come.
    QTimer *m_showLog = nullptr;
    void showLog();
};
