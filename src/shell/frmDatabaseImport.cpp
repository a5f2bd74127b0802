/*
 * Imports master data from a chosen folder and logs the outcome in the grid. The constructor has
 * the shared builder make the controls and fills in the stored folder; a click hands
 * importMasterData() a counter callback and a log that writes into the grid, and closing stores
 * position and folder again.
 */
#include "shell/frmDatabaseImport.h"

#include "core/errordialog.h"
#include "gui/gridlook.h"
#include "gui/usermessages.h"
#include "platform/base/AppError.h"
#include "platform/widgets/DataGrid.h"
#include "shell/masterdataexchange.h"
#include "shell/settingsfields.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace {
const QString kSection = QStringLiteral("DB-Import");
const QString kFolderKey = QStringLiteral("Import Dir");
} // namespace

frmDatabaseImport::frmDatabaseImport(QWidget *parent) : MdiChild(parent)
{
    setObjectName(QStringLiteral("frmDatabaseImport"));
    setWindowTitle(QStringLiteral("Stammdaten importieren"));
    useFixedFrame(true);
    m_controls = buildExchangeWindow(this, QStringLiteral("Importverzeichnis"), QStringLiteral("cmdImport"),
                                     QStringLiteral("&Importieren"));
    m_controls.folder->setText(storedExchangeFolder(kSection, kFolderKey));
    connect(m_controls.run, &QPushButton::clicked, this, &frmDatabaseImport::cmdImport_Click);
    restorePosition(kSection);
}

void frmDatabaseImport::cmdImport_Click()
{
    QLineEdit *counter = m_controls.counter;
    const ExchangeKind kind = m_controls.participants->isChecked() ? ExchangeKind::Teilnehmer : ExchangeKind::Vereine;
    // Made outside the try block, so that linesAdded() can still be asked after a failure. The
    // grid is not emptied first: earlier lines stay above the new ones.
    GridLog log(*m_controls.log);
    try {
        importMasterData(
            kind, m_controls.folder->text().trimmed(),
            [counter](int read) {
                // setText() only schedules a paint; repaint() shows the count while the import
                // still runs.
                counter->setText(QString::number(read));
                counter->repaint();
            },
            log);
    } catch (const AppError &e) {
        PRJ_ShowError(e, QString(), QStringLiteral("cmdImport_Click"));
    }
    // Reached after an error too, since the handler above does not return.
    if (log.linesAdded() > 0) {
        // A refusal's reason is read to its end, the newest line in sight.
        PRJ_GridAutoWidth(this, *m_controls.log);
        m_controls.log->view()->scrollToBottom();
    }
}

bool frmDatabaseImport::queryUnload()
{
    saveExchangeWindow(this, kSection, kFolderKey, m_controls.folder->text().trimmed());
    return true;
}
