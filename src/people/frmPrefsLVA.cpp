/*
 * Lets the user edit the regional associations directly in a grid. The grid dbgLVA shows the row
 * set datLVA, and the commands act on the current row of that set. Whatever replaces the rows or
 * starts a new one deals with a row still waiting to be stored first. When the table turns out
 * empty on activation, the predefined list can be loaded, after which the rows are read again.
 */
#include "people/frmPrefsLVA.h"

#include "db/workingdatabase.h"
#include "eventdata/vordefdateien.h"
#include "gui/boundrows.h"
#include "gui/gridlook.h"
#include "platform/base/AppError.h"
#include "platform/base/errors.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/RowSet.h"

#include <QApplication>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Landesverbände verwalten");

frmStammdaten::Config lvaConfig()
{
    frmStammdaten::Config c;
    c.caption = kCaption;
    c.section = QStringLiteral("LVA");
    c.definitionFileKind = true;
    c.definitionTool = true;
    c.editPanel = false;
    return c;
}

} // namespace

// Grid and row set must both exist before the load steps, because InitGridLVA() ties one to the
// other.
frmPrefsLVA::frmPrefsLVA(QWidget *parent) : frmStammdaten(lvaConfig(), parent)
{
    setObjectName(QStringLiteral("frmPrefsLVA"));

    dbgLVA = new widgets::DataGrid(this);
    dbgLVA->setObjectName(QStringLiteral("dbgLVA"));
    dbgLVA->setMinimumSize(520, 300);
    content()->addWidget(dbgLVA, 1);
    setMainGrid(dbgLVA);

    addRecordCommands();

    datLVA = new widgets::RowSet(this);
    datLVA->setObjectName(QStringLiteral("datLVA"));

    // Form_Load
    step([&] {
        datLVA->setDatabase(&workingDatabase());
        datLVA->setRecordSource(QStringLiteral("pS_LVA_GetAllValues"));
        datLVA->refresh();
    });
    // The columns are built before the stored layout is loaded, so that stored widths find columns
    // to apply to and replace the default ones.
    step([&] { InitGridLVA(); });
    step([&] { LoadFormLayout(); });
    // Rows are typed into the grid; leaving one writes it.
    watchBoundRows(*datLVA, {}, LeavingRow::Writes);
}

void frmPrefsLVA::InitGridLVA()
{
    // A first column headed "REF" marks a grid that is already set up. Refreshing calls this
    // method again, and returning here keeps the columns and the widths the user has given them.
    if (dbgLVA->columnCount() > 0 && dbgLVA->column(0).caption() == QStringLiteral("REF"))
        return;
    PU_SetGridLayout(*dbgLVA);
    PU_InitGrid(*dbgLVA);
    // The one grid of the master data that is typed into.
    dbgLVA->setAllowUpdate(true);
    dbgLVA->removeColumns();
    dbgLVA->addColumn(QStringLiteral("REF"), QStringLiteral("LVA_REF"))
        .setVisible(false)
        .setLocked(true)
        .setBackColor(QApplication::palette().color(QPalette::Button))
        .setAlignment(widgets::Alignment::Center);
    // Widths until the user's own are stored: a name shows whole.
    dbgLVA->addColumn(QStringLiteral("Kürzel"), QStringLiteral("LVA_Kz"))
        .setAlignment(widgets::Alignment::Center)
        .setWidth(1100);
    dbgLVA->addColumn(QStringLiteral("Landesverband"), QStringLiteral("LVA_Beschreibung"))
        .setAlignment(widgets::Alignment::Center)
        .setWidth(5600);
    dbgLVA->setCaption(QStringLiteral("Landesverbände"));
    dbgLVA->setRowSet(datLVA);
}

void frmPrefsLVA::Form_Activate()
{
    // The activation of the base form runs first, so the question below comes last.
    frmStammdaten::Form_Activate();
    if (datLVA->rowCount() > 0)
        return;
    // No answer keeps the table empty, and the offer comes back next time.
    if (ui::MsgBox(QStringLiteral("Soll die vordefinierten Landesverbände\rgeladen werden?"), ui::YesNo | ui::Question,
                   kCaption) == ui::Yes)
        loadDefinitionFile();
}

void frmPrefsLVA::loadDefinitionFile()
{
    step([&] { LVA_LoadVordefDatei(); });
    // The refresh reads the record source again; without it the grid would go on showing the rows
    // from before the load.
    step([&] { cmdRefresh_Click(); });
}

void frmPrefsLVA::SaveVordefDatei()
{
    LVA_SaveVordefDatei();
}

void frmPrefsLVA::cmdRefresh_Click()
{
    // A row typed but not yet stored is settled first, never dropped unasked.
    if (!settlePendingRow(*datLVA))
        return;
    // Lives until the method returns and so covers both the new rows and the check of the columns.
    widgets::RedrawOff redraw(*dbgLVA);
    datLVA->setRecordSource(QStringLiteral("pS_LVA_GetAllValues"));
    datLVA->refresh();
    InitGridLVA();
}

// Handles the three record commands; another index does nothing here.
void frmPrefsLVA::onCommand(int index)
{
    switch (index) {
    case Einfuegen:
        newAssociation();
        break;
    case Speichern:
        saveBoundRow(*datLVA);
        break;
    case Loeschen:
        deleteAssociation();
        break;
    default:
        break;
    }
}

void frmPrefsLVA::newAssociation()
{
    try {
        // A row still waiting is stored first; refused, no new row starts.
        if (!storePendingRow(*datLVA))
            return;
        datLVA->addNew();
        // The new row is typed in the grid itself, since this form has no input frame.
        dbgLVA->setFocus();
    } catch (const AppError &e) {
        showStepError(e);
    }
}

void frmPrefsLVA::deleteAssociation()
{
    if (ui::MsgBox(QStringLiteral("Datensatz wirklich löschen?"), ui::YesNo | ui::Question, kCaption) != ui::Yes)
        return;
    try {
        // A row being added has no stored record to delete, so it is told apart before
        // deleteBoundRow() is reached.
        if (datLVA->editMode() == widgets::RowSet::EditMode::Add) {
            datLVA->cancelUpdate(); // never stored: deleting it drops it
            return;
        }
        deleteBoundRow(*datLVA, datLVA->position());
    } catch (const AppError &e) {
        showStepError(e);
    }
}
