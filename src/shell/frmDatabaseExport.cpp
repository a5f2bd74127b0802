/*
 * Lets the user export master data to a chosen folder and shows the resulting lines in the log
 * grid. The constructor has the shared builder make the controls and fills in the stored folder; a
 * click runs exportMasterData(), and closing stores position and folder under the same section and
 * key.
 */
#include "shell/frmDatabaseExport.h"

#include "core/errordialog.h"
#include "gui/gridlook.h"
#include "platform/base/AppError.h"
#include "platform/base/ui.h"
#include "platform/widgets/DataGrid.h"
#include "shell/masterdataexchange.h"
#include "shell/settingsfields.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace {
const QString kSection = QStringLiteral("DB-Export");
const QString kFolderKey = QStringLiteral("Export Dir");
} // namespace

frmDatabaseExport::frmDatabaseExport(QWidget *parent) : MdiChild(parent)
{
    setObjectName(QStringLiteral("frmDatabaseExport"));
    setWindowTitle(QStringLiteral("Stammdaten exportieren"));
    useFixedFrame(true);
    m_controls = buildExchangeWindow(this, QStringLiteral("Exportverzeichnis"), QStringLiteral("cmdExport"),
                                     QStringLiteral("&Exportieren"));
    m_controls.folder->setText(storedExchangeFolder(kSection, kFolderKey));
    connect(m_controls.run, &QPushButton::clicked, this, &frmDatabaseExport::cmdExport_Click);
    restorePosition(kSection);
}

void frmDatabaseExport::cmdExport_Click()
{
    m_controls.log->removeAll();
    const ui::BusyCursor busy;
    QLineEdit *counter = m_controls.counter;
    // Whatever is not the participants option counts as clubs, also when neither option is chosen.
    const ExchangeKind kind = m_controls.participants->isChecked() ? ExchangeKind::Teilnehmer : ExchangeKind::Vereine;
    try {
        // setText() alone only schedules a paint; repaint() draws the number at once, while the
        // export is still running.
        const QStringList lines = exportMasterData(kind, m_controls.folder->text().trimmed(), [counter](int left) {
            counter->setText(QString::number(left));
            counter->repaint();
        });
        // The lines arrive together once the export has returned. If it throws, the log stays
        // empty, as it was cleared above.
        for (const QString &line : lines)
            m_controls.log->addRow(QStringList{line});
        // A failure's reason is read to its end, the closing line in sight
        // below the records left out.
        PRJ_GridAutoWidth(this, *m_controls.log);
        m_controls.log->view()->scrollToBottom();
    } catch (const AppError &e) {
        PRJ_ShowError(e, QString(), QStringLiteral("cmdExport_Click"));
    }
}

bool frmDatabaseExport::queryUnload()
{
    saveExchangeWindow(this, kSection, kFolderKey, m_controls.folder->text().trimmed());
    return true;
}
