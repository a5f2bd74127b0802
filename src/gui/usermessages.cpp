#include "gui/usermessages.h"

#include "core/errordialog.h"
#include "platform/base/ui.h"
#include "platform/widgets/DataGrid.h"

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

bool settingsSaved(settings::CheckedWrites &writes, const QString &notSaved, const QString &title)
{
    const std::optional<AppError> fault = writes.commit();
    if (!fault)
        return true;
    ui::MsgBox(notSaved + QStringLiteral("\r\r") + fault->description, ui::OkOnly | ui::Exclamation, title);
    return false;
}
