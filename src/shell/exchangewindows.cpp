/*
 * Provides what the windows for exporting, importing and checking data have in common: their
 * registration, the shared layout, coloured report rows and the remembered folder.
 * buildExchangeWindow creates the controls under the window, which owns them through Qt's parent
 * chain, and returns plain pointers to them. The folder travels from storedExchangeFolder through
 * the folder box to saveExchangeWindow.
 */
#include "shell/exchangewindows.h"

#include "core/commandids.h"
#include "gui/MdiChild.h"
#include "gui/closemenu.h"
#include "gui/controls.h"
#include "gui/gridlook.h"
#include "platform/base/AppError.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "platform/menu/CommandBar.h"
#include "platform/widgets/DataGrid.h"
#include "shell/frmDatabaseConsistence.h"
#include "shell/frmDatabaseExport.h"
#include "shell/frmDatabaseImport.h"
#include "shell/masterdataexchange.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

// Each entry pairs two command ids with one factory, and a window is created only when the factory
// is called. The casts give the lambdas the return type QWidget * in place of the concrete window
// class.
std::vector<WindowEntry> exchangeWindows()
{
    return {{{cmd::ExportMasterData, cmd::ExportMasterDataAlias},
             [] { return static_cast<QWidget *>(new frmDatabaseExport); }},
            {{cmd::ImportMasterData, cmd::ImportMasterDataAlias},
             [] { return static_cast<QWidget *>(new frmDatabaseImport); }},
            {{cmd::ConsistencyCheck, cmd::ConsistencyCheckAlias},
             [] { return static_cast<QWidget *>(new frmDatabaseConsistence); }}};
}

menu::CommandBar *addExchangeCloseMenu(MdiChild *window)
{
    return addClosingMenu(window);
}

// Adds the parts to the window body from top to bottom: data choice with counter, folder, log,
// buttons. The close button is connected here; the run button is returned without a handler, as
// its work differs from window to window.
ExchangeControls buildExchangeWindow(MdiChild *window, const QString &folderCaption, const QString &runName,
                                     const QString &runCaption)
{
    ExchangeControls c;
    c.bar = addExchangeCloseMenu(window);

    auto *data = new QGroupBox(QStringLiteral("Stammdaten"), window);
    data->setObjectName(QStringLiteral("fraStammdaten"));
    auto *dataBox = new QVBoxLayout(data);
    c.participants = namedOption(QStringLiteral("ssoTNmitVE"), QStringLiteral("Teilnehmer mit Verein"), data);
    c.clubsOnly = namedOption(QStringLiteral("ssoNurVereine"), QStringLiteral("nur Vereine"), data);
    // Preset so that a run started straight away finds a choice.
    c.participants->setChecked(true);
    dataBox->addWidget(c.participants);
    dataBox->addWidget(c.clubsOnly);
    auto *counterRow = new QHBoxLayout();
    auto *counterLabel = new QLabel(QStringLiteral("Anzahl der Datensätze:"), data);
    counterLabel->setObjectName(QStringLiteral("lblCounter"));
    c.counter = namedLineEdit(QStringLiteral("edtCounter"), data);
    c.counter->setReadOnly(true);
    counterRow->addWidget(counterLabel);
    counterRow->addWidget(c.counter);
    dataBox->addLayout(counterRow);
    window->body()->addWidget(data);

    auto *folderFrame = new QGroupBox(folderCaption, window);
    folderFrame->setObjectName(QStringLiteral("fraVerzeichnis"));
    auto *folderRow = new QHBoxLayout(folderFrame);
    c.folder = namedLineEdit(QStringLiteral("Dir1"), folderFrame);
    c.folder->setMinimumWidth(320);
    QPushButton *choose = namedButton(QStringLiteral("cmdDir"), QStringLiteral("..."), folderFrame);
    choose->setMaximumWidth(40);
    choose->setToolTip(QStringLiteral("Verzeichnis wählen"));
    folderRow->addWidget(c.folder, 1);
    folderRow->addWidget(choose);
    window->body()->addWidget(folderFrame);
    // The handler runs after this function has returned and c is gone, so it captures a copy of
    // the pointer and not a reference to c.
    QLineEdit *folder = c.folder;
    QObject::connect(choose, &QPushButton::clicked, window, [folder, folderCaption] {
        // The chooser starts at the folder now in the box. An empty result leaves the box as it
        // is.
        const QString chosen = ui::services().folderName(folderCaption, folder->text());
        if (!chosen.isEmpty())
            folder->setText(chosen);
    });

    c.log = new widgets::DataGrid(window);
    c.log->setObjectName(QStringLiteral("dbgOutput"));
    c.log->addColumn(QStringLiteral("Meldung"));
    c.log->column(0).setWidth(7000);
    PU_InitGrid(*c.log);
    c.log->setMultiSelect(false);
    widgets::installLogColouring(*c.log);
    // Fitted columns scroll inside the grid instead of widening the window.
    c.log->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    c.log->view()->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    c.log->setMinimumSize(420, 120);
    window->body()->addWidget(c.log, 1);

    auto *control = new QFrame(window);
    control->setObjectName(QStringLiteral("ssfControl"));
    auto *row = new QHBoxLayout(control);
    row->addStretch(1);
    // The buttons come back in the order of this list, so 0 is the run button and 1 the close
    // button. Another button put in front would shift both.
    const auto buttons =
        buttonRow(control, row, {{runName, runCaption}, {QStringLiteral("cmdBeenden"), QStringLiteral("&Beenden")}});
    c.run = buttons[0];
    c.close = buttons[1];
    window->body()->addWidget(control);
    // QWidget::close sends a close event, so the button takes the same way out as closing the
    // window by its frame.
    QObject::connect(c.close, &QPushButton::clicked, window, &QWidget::close);
    return c;
}

// The row has to be added before it is styled: after addRow the last index, rowCount() - 1, is the
// new row.
void addReportRow(widgets::DataGrid &grid, const QStringList &cells, bool faulty)
{
    grid.addRow(cells);
    // The log colouring judges the first cell; a report row by all of them.
    grid.setRowStyle(grid.rowCount() - 1, faulty ? QStringLiteral("Red") : QStringLiteral("Green"));
}

// A setting of blanks counts as empty. The default folder is only returned, not stored; it reaches
// the settings when saveExchangeWindow is given it.
QString storedExchangeFolder(const QString &section, const QString &key)
{
    const QString stored = appSetting(section, key).trimmed();
    return stored.isEmpty() ? defaultExchangeFolder() : stored;
}

// Both writes share one try block, so if saving the position throws an AppError, the folder is not
// stored either and its old setting remains.
void saveExchangeWindow(const MdiChild *window, const QString &section, const QString &key, const QString &folder)
{
    try {
        window->savePosition(section);
        saveAppSetting(section, key, folder);
    } catch (const AppError &) {
        // failures while closing are ignored
    }
}
