/*
 * Shows the open database file with its size and runs the reference check on its entries. The
 * constructor lays out two tabs and connects the buttons. The check button hands
 * checkEntryReferences() two callbacks: one sets up the progress bar and empties the report grid,
 * the other adds a row and moves the bar. The grid holds the result between the clicks, so the
 * save button exports whatever the last run left there.
 */
#include "shell/frmDatabaseConsistence.h"

#include "core/errordialog.h"
#include "core/writtencode.h"
#include "db/workingdatabase.h"
#include "gui/controls.h"
#include "gui/gridlook.h"
#include "platform/base/AppError.h"
#include "platform/base/ui.h"
#include "platform/widgets/DataGrid.h"
#include "shell/consistencycheck.h"
#include "shell/exchangewindows.h"
#include "shell/settingsfields.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Constructor and queryUnload() must use the same section, or the position saved at closing is not
// found at the next opening.
const QString kSection = QStringLiteral("DB-KonsistCheck");

// The index only forms the object name, so 4 gives "lblInfo_4". It does not follow the layout: the
// first row holds 0 and 2, the second 1 and 3. The parent owns the label.
QLabel *infoLabel(int index, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("lblInfo_%1").arg(index));
    return label;
}
} // namespace

frmDatabaseConsistence::frmDatabaseConsistence(QWidget *parent) : MdiChild(parent)
{
    setObjectName(QStringLiteral("frmDatabaseConsistence"));
    setWindowTitle(QStringLiteral("Datenbank Info bzw. konsistenz Überprüfung"));
    useFixedFrame(true);
    m_bar = addExchangeCloseMenu(this);

    const QString path = gDatenbankPfad;
    auto *database = new QGroupBox(QStringLiteral("Datenbank"), this);
    database->setObjectName(QStringLiteral("fraDatenbank"));
    auto *grid = new QGridLayout(database);
    grid->addWidget(infoLabel(0, QStringLiteral("Name:"), database), 0, 0);
    grid->addWidget(infoLabel(2, path, database), 0, 1);
    grid->addWidget(infoLabel(1, QStringLiteral("Pfad:"), database), 1, 0);
    grid->addWidget(infoLabel(3, path, database), 1, 1);
    grid->setColumnStretch(1, 1);
    body()->addWidget(database);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("sstInfo"));
    auto *information = new QWidget(m_tabs);
    information->setObjectName(QStringLiteral("tabInformationen"));
    auto *infoBox = new QVBoxLayout(information);
    infoBox->addWidget(infoLabel(4, databaseSizeText(QFileInfo(path).size()), information));
    infoBox->addStretch(1);
    m_tabs->addTab(information, QStringLiteral("Informationen"));

    auto *check = new QWidget(m_tabs);
    check->setObjectName(QStringLiteral("tabKonsistenz"));
    auto *checkBox = new QVBoxLayout(check);
    m_report = new widgets::DataGrid(check);
    m_report->setObjectName(QStringLiteral("dbgOutput"));
    // addReportRow() gets the cells of the check unchanged, so these columns must stay in the
    // order in which the check delivers them.
    for (const char *caption : {"Wertung", "Altersklasse", "Lauf", "Disziplin", "Teilnehmer", ""})
        m_report->addColumn(QString::fromUtf8(caption));
    PU_InitGrid(*m_report);
    m_report->setMultiSelect(false);
    widgets::installLogColouring(*m_report);
    // Fitted columns scroll inside the grid instead of widening the window.
    m_report->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    m_report->view()->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_report->setMinimumSize(720, 240);
    checkBox->addWidget(m_report, 1);
    m_progress = new QProgressBar(check);
    m_progress->setObjectName(QStringLiteral("pb1"));
    m_progress->setTextVisible(false);
    // A range of 0 to 0 would make Qt show a moving busy bar, so the idle bar gets 0 to 1 and
    // stands empty.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    checkBox->addWidget(m_progress);
    auto *row = new QHBoxLayout();
    m_breakOnError = new QCheckBox(QStringLiteral("Bei Fehler anhalten"), check);
    m_breakOnError->setObjectName(QStringLiteral("sscBreakOnError"));
    row->addWidget(m_breakOnError);
    row->addStretch(1);
    // The buttons come back in the order of this list; the connections below rely on index 0 being
    // the check and index 1 the saving.
    const auto buttons = buttonRow(check, row,
                                   {{QStringLiteral("cmdPrüfen"), QStringLiteral("&Prüfung starten")},
                                    {QStringLiteral("cmdSaveReport"), QStringLiteral("&Report speichern")}});
    checkBox->addLayout(row);
    m_tabs->addTab(check, QStringLiteral("Konsistenz"));
    m_tabs->setCurrentWidget(check);
    body()->addWidget(m_tabs, 1);

    auto *control = new QFrame(this);
    control->setObjectName(QStringLiteral("ssfControl"));
    auto *controlRow = new QHBoxLayout(control);
    controlRow->addStretch(1);
    QPushButton *close =
        buttonRow(control, controlRow, {{QStringLiteral("cmdBeenden"), QStringLiteral("&Beenden")}})[0];
    body()->addWidget(control);

    connect(buttons[0], &QPushButton::clicked, this, &frmDatabaseConsistence::cmdPruefen_Click);
    connect(buttons[1], &QPushButton::clicked, this, &frmDatabaseConsistence::cmdSaveReport_Click);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    restorePosition(kSection);
}

void frmDatabaseConsistence::cmdPruefen_Click()
{
    try {
        const CheckOutcome outcome = checkEntryReferences(
            m_breakOnError->isChecked(),
            [this](int count) {
                // The bar ends at the last zero-based position: 5 entries give the range 0 to 4. A
                // single entry would give 0 to 0, Qt's busy bar, and therefore gets 0 to 1.
                m_progress->setRange(0, count == 1 ? 1 : count - 1);
                m_progress->setValue(0);
                m_report->removeAll();
            },
            [this](const QStringList &cells, bool faulty, int position) {
                addReportRow(*m_report, cells, faulty);
                m_progress->setValue(position);
            });
        if (outcome != CheckOutcome::NothingToCheck)
            PRJ_GridAutoWidth(this, *m_report);
        // An outcome other than these two brings no message; the rows in the grid then speak for
        // themselves.
        if (outcome == CheckOutcome::NothingToCheck)
            ui::MsgBox(QStringLiteral("Nichts zum prüfen gefunden!"), ui::Information);
        else if (outcome == CheckOutcome::FaultFound)
            ui::MsgBox(QStringLiteral("-E- Fehler gefunden - Bitte Prüfen!"), ui::Critical);
    } catch (const AppError &e) {
        // An error ends the run midway: rows added so far stay in the grid and the bar stays where
        // it was, until the next run resets both.
        PRJ_ShowError(e, QString(), QStringLiteral("cmdPrüfen_Click"));
    }
}

void frmDatabaseConsistence::cmdSaveReport_Click()
{
    const QString file = ui::services().saveFileName(QStringLiteral("Report speichern unter ..."), QString(),
                                                     QStringLiteral("Textdateien (*.txt);;Alle Dateien (*)"));
    if (file.isEmpty())
        return;
    try {
        // Takes the rows from the grid, not from a new check, so the file matches what the user
        // sees. AllRows makes the export independent of a selection.
        tellWrittenCode(file, m_report->exportRows(widgets::ExportText, widgets::AllRows, file, QString()));
    } catch (const AppError &e) {
        PRJ_ShowError(e, QString(), QStringLiteral("cmdSaveReport_Click"));
    }
}

bool frmDatabaseConsistence::queryUnload()
{
    try {
        savePosition(kSection);
    } catch (const AppError &) {
        // failures while closing are ignored
    }
    return true;
}
