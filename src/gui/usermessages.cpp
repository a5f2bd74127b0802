#include "gui/usermessages.h"

#include "core/errordialog.h"
#include "db/workingdatabase.h"
#include "platform/base/ui.h"
#include "platform/widgets/DataGrid.h"

#include <QApplication>
#include <QTimer>

namespace {

const QString kSettingsUnkept =
    QStringLiteral("Die Einstellungen können zur Zeit nicht gespeichert werden!\r"
                   "Was Sie jetzt einstellen, gilt bis zum Programmende und wird gespeichert, sobald die Datei "
                   "wieder geschrieben werden kann.");

// Counts the installations: a notice still waiting from an earlier one is not said.
int &noticeInstallation()
{
    static int installation = 0;
    return installation;
}

// Said when no run holds the file (a box runs the event loop, where a
// timer's pass would write into the run's transaction) and no modal window
// is up: the start-up's splash would hide it, a question would get a second
// box over it.
void tellSettingsUnkept(const AppError &fault, int installation)
{
    if (installation != noticeInstallation())
        return;
    if (!workingDatabaseFree() || QApplication::activeModalWidget()) {
        QTimer::singleShot(200, QCoreApplication::instance(),
                           [fault, installation] { tellSettingsUnkept(fault, installation); });
        return;
    }
    userMessages().report(
        Report::refusal(kSettingsUnkept + QStringLiteral("\r\r") + fault.description, ui::OkOnly | ui::Exclamation));
}

} // namespace

void MessageBoxSink::addLine(const QString &line)
{
    ui::MsgBox(line, line.startsWith(QLatin1String("-E-")) ? ui::OkOnly | ui::Critical : ui::OkOnly | ui::Information);
}

void MessageBoxSink::report(const Report &report)
{
    if (report.error)
        PRJ_ShowError(*report.error, report.message, report.procedure);
    else
        ui::MsgBox(report.message, report.style);
}

void installUserMessageBoxes()
{
    static MessageBoxSink sink;
    installUserMessages(&sink);
    // The write that was not kept may come from a timer's pass or inside a
    // run: the user is told after it, from the event loop.
    const int installation = ++noticeInstallation();
    settings::setUnkeptWriteNotice([installation](const AppError &fault) {
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [fault, installation] { tellSettingsUnkept(fault, installation); }, Qt::QueuedConnection);
    });
}

void GridLog::addLine(const QString &line)
{
    m_grid.addRow(QStringList{line});
    ++m_added;
}

void printLogGrid(widgets::DataGrid &log, const QString &procedure)
{
    if (log.rowCount() == 0) {
        ui::MsgBox(QStringLiteral("Nicht zum drucken gefunden!"), ui::OkOnly | ui::Information);
        return;
    }
    try {
        log.printRows(widgets::AllRows, false, false);
    } catch (const AppError &e) {
        PRJ_ShowError(e, QString(), procedure);
    }
}

void tellNotSaved(const QString &notSaved, const AppError &fault, const QString &title)
{
    ui::MsgBox(notSaved + QStringLiteral("\r\r") + fault.description, ui::OkOnly | ui::Exclamation, title);
}

bool settingsSaved(settings::CheckedWrites &writes, const QString &notSaved, const QString &title)
{
    const std::optional<AppError> fault = writes.commit();
    if (!fault)
        return true;
    tellNotSaved(notSaved, *fault, title);
    return false;
}
