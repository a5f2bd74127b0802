/*
 * Lists the split times of one entry in a grid and writes changes to them through stored queries.
 * The buttons ask the window for its current entry when clicked, run one insert, update or delete,
 * and read the list again only if a row was really affected. Filling the list also records whose
 * times it holds, which lets a repeated notice about the same entry pass without a reload.
 * Database errors in the three commands are shown to the user and end in false.
 */
#include "raceday/SplitTimesPanel.h"

#include "core/errordialog.h"
#include "core/nz.h"
#include "core/timetext.h"
#include "db/workingdatabase.h"
#include "gui/controls.h"
#include "gui/formlook.h"
#include "gui/gridlook.h"
#include "platform/base/AppError.h"
#include "platform/base/errors.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"
#include "platform/widgets/DataGrid.h"
#include "raceday/entriesgrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Names the place of the error in the messages of the three writing commands.
const QString kProcedure = QStringLiteral("frmErfassenWT - Zwischenzeiten");

} // namespace

SplitTimesPanel::SplitTimesPanel(QWidget *window, std::function<qint32()> entryKey)
    : PopupPanel(QStringLiteral("sspZwischenzeiten"), QStringLiteral("Zwischenzeiten"), window),
      m_entryKey(std::move(entryKey)), m_grid(new widgets::DataGrid(this))
{
    QVBoxLayout *panel = box();
    m_grid->setObjectName(QStringLiteral("dbgZZ"));
    m_grid->setCaption(QStringLiteral("Zwischenzeiten"));
    m_grid->setMinimumSize(380, 200);
    PU_SetGridLayout(*m_grid);
    PU_InitGrid(*m_grid);
    m_grid->setMultiSelect(false);
    // The keys are read by the commands, never shown.
    m_grid->addColumn(QStringLiteral("ZZ_REF")).setName(QStringLiteral("ZZ_REF")).setVisible(false);
    m_grid->addColumn(QStringLiteral("WT_REF")).setName(QStringLiteral("WT_REF")).setVisible(false);
    // Columns are addressed by position: the commands read the key from 0 and the time text from
    // 2, and FillZwischenzeiten() builds its rows in this order.
    m_grid->addColumn(QStringLiteral("Zeiten")).setWidth(1800);
    panel->addWidget(m_grid, 1);
    auto *buttons = new QHBoxLayout();
    const auto made = buttonRow(this, buttons,
                                {{QStringLiteral("cmdZZLöschen"), QStringLiteral("löschen")},
                                 {QStringLiteral("cmdZZEinfügen"), QStringLiteral("einfügen")},
                                 {QStringLiteral("cmdZZÄndern"), QStringLiteral("ändern")},
                                 {QStringLiteral("cmdZZBeenden"), QStringLiteral("beenden")}});
    panel->addLayout(buttons);
    adjustSize();

    connect(made[0], &QPushButton::clicked, this, [this] {
        const int row = m_grid->currentRow();
        qint32 wtRef = 0;
        // The entry key is only checked here, not used: the split time is deleted by its own key
        // from the selected row. Without a selected row nothing happens, not even a message.
        if (row < 0 || !entryChosen(wtRef))
            return;
        if (ui::MsgBox(QStringLiteral("Zwischenzeit wirklich löschen?"), ui::YesNo | ui::Question) != ui::Yes)
            return;
        if (DeleteZwischenzeit(PRJ_NzLong(m_grid->cellText(row, 0))))
            refill();
    });
    connect(made[1], &QPushButton::clicked, this, [this] {
        if (InsertZwischenzeit())
            refill();
    });
    connect(made[2], &QPushButton::clicked, this, [this] {
        if (ChangeZwischenzeit())
            refill();
    });
    connect(made[3], &QPushButton::clicked, this, &SplitTimesPanel::cancel);
}

void SplitTimesPanel::cancel()
{
    // Hidden first, so whoever handles closed() finds the panel already gone.
    PRJ_HidePanel(this);
    emit closed();
}

void SplitTimesPanel::open(qint32 wtRef)
{
    FillZwischenzeiten(wtRef);
    PRJ_ShowPanel(this, parentWidget());
}

// A hidden panel reads nothing, because open() always fills the list itself. With entry 12 listed,
// follow(12) does nothing, while follow(15) lists 15 and selects its first row.
void SplitTimesPanel::follow(qint32 wtRef)
{
    // The same entry read again (a refill, the live link) keeps the split row
    // the user chose.
    if (!isHidden() && wtRef != m_listed)
        FillZwischenzeiten(wtRef);
}

bool SplitTimesPanel::FillZwischenzeiten(qint32 wtRef)
{
    // Noted before the read, and the grid emptied with it, so a failed read leaves an empty list
    // under the new entry and not the times of the previous one.
    m_listed = wtRef;
    m_grid->removeAll();
    try {
        dao::QueryDef def = storedQuery("pS_ZZ_By_WT_Ref");
        def.setParameter(QStringLiteral("iWT_REF"), wtRef);
        const dao::Recordset rs = def.openRecordset();
        // Rows are collected completely before the grid gets them; an error halfway through leaves
        // no partial list.
        std::vector<QVariantList> rows;
        for (const auto &row : rs.rows())
            rows.push_back({row[0], row[1], PRJ_GetTimeText(row[2])});
        m_grid->addRows(std::move(rows));
        // The first row is selected so that changing and deleting have a row to work on right
        // away.
        if (m_grid->rowCount() > 0)
            m_grid->setCurrentRow(0);
        return m_grid->rowCount() > 0;
    } catch (const AppError &) {
        // A failed read gives the same answer as an entry without split times, and no message
        // appears.
        return false;
    }
}

void SplitTimesPanel::refill()
{
    // Asks the window again instead of reusing m_listed, so the list matches the entry current
    // after the command. The selection goes back to the first row.
    FillZwischenzeiten(m_entryKey ? m_entryKey() : 0);
}

bool SplitTimesPanel::entryChosen(qint32 &wtRef)
{
    // A key of 0 or below means no entry; wtRef is set even when the answer is false.
    wtRef = m_entryKey ? m_entryKey() : 0;
    if (wtRef > 0)
        return true;
    ui::MsgBox(QStringLiteral("Bitte zuerst einen Teilnehmer in der Liste auswählen!"), ui::OkOnly | ui::Information);
    return false;
}

bool SplitTimesPanel::InsertZwischenzeit()
{
    qint32 wtRef = 0;
    if (!entryChosen(wtRef))
        return false;
    const std::optional<QString> typed = ui::services().inputBox(
        QStringLiteral("Bitte Uhrzeit eingeben !\rFormat: HH:MM:SS,sss beachten ! "), appTitle(), QString());
    // A cancelled input box is read as empty text. Anything but a valid time ends the insert here
    // without a message.
    const TypedSplitTime split = readSplitTimeText(typed.value_or(QString()));
    if (split.kind != TypedSplitTime::Valid)
        return false;
    try {
        dao::QueryDef insert = storedQuery("pI_ZZ_OhneReferenz");
        insert.setParameter(QStringLiteral("iWT_REF"), wtRef);
        insert.setParameter(QStringLiteral("iZZ_MillSek"), split.ms);
        // The count of affected rows decides: without a new row there is no success message and no
        // refill.
        if (insert.execute(true) < 1)
            return false;
    } catch (const AppError &e) {
        PRJ_ShowError(e, QStringLiteral("Die Zwischenzeit konnte nicht gespeichert werden!"), kProcedure);
        return false;
    }
    ui::MsgBox(QStringLiteral("Zwischenzeit eingebucht!"), ui::OkOnly | ui::Information);
    return true;
}

bool SplitTimesPanel::ChangeZwischenzeit()
{
    const int row = m_grid->currentRow();
    qint32 wtRef = 0;
    if (row < 0 || !entryChosen(wtRef))
        return false;
    // The proposal keeps the milliseconds whatever the list resolution, so an
    // unchanged answer changes nothing.
    QString proposal;
    try {
        dao::Recordset stored = workingDatabase().select(
            QStringLiteral("SELECT ZZ_MillSek FROM Zwischenzeit WHERE ZZ_REF = ?1"), {m_grid->cellValue(row, 0)});
        // For example, 3723450 ms is 01:02:03,450. If the list showed only seconds, offering its
        // text would turn an unchanged answer into 3723000. The list text serves only when the row
        // is gone or cannot be read.
        proposal = stored.eof() ? m_grid->cellText(row, 2) : timeText(stored.field(0), Resolution::MillSek);
    } catch (const AppError &) {
        proposal = m_grid->cellText(row, 2);
    }
    const std::optional<QString> typed = ui::services().inputBox(
        QStringLiteral("Bitte Uhrzeit eingeben !\rFormat: HH:MM:SS,sss beachten !"), QString(), proposal);
    const TypedSplitTime split = readSplitTimeText(typed.value_or(QString()));
    // Cancelling or clearing the box ends quietly; only text that is no time gets a message.
    if (split.kind == TypedSplitTime::Empty)
        return false;
    if (split.kind == TypedSplitTime::Invalid) {
        ui::MsgBox(QStringLiteral("Keine gültige Uhrzeit eingeben!"), ui::OkOnly | ui::Information);
        return false;
    }
    try {
        dao::QueryDef update = storedQuery("pU_ZZ_By_ZZ_Ref");
        // The row's own key selects what is updated, so the split time stays with its entry.
        update.setParameter(QStringLiteral("iZZ_REF"), m_grid->cellValue(row, 0));
        update.setParameter(QStringLiteral("iZZ_MillSek"), split.ms);
        if (update.execute(true) < 1)
            return false;
    } catch (const AppError &e) {
        PRJ_ShowError(e, QStringLiteral("Die Zwischenzeit konnte nicht geändert werden!"), kProcedure);
        return false;
    }
    ui::MsgBox(QStringLiteral("Zwischenzeit geändert!"), ui::OkOnly | ui::Information);
    return true;
}

// Deletes without asking; the confirmation belongs to the button's handler, so another caller has
// to ask for itself.
bool SplitTimesPanel::DeleteZwischenzeit(qint32 zzRef)
{
    int deleted = 0;
    try {
        dao::QueryDef remove;
        try {
            remove = storedQuery("pD_ZZ_By_ZZ_Ref");
        } catch (const AppError &e) {
            // Only a missing query gets the message that names it. Other errors are thrown on to
            // the outer handler, which shows them like any failed delete.
            if (e.number != err::ItemNotFound)
                throw;
            ui::MsgBox(QStringLiteral("Abfrage >pD_ZZ_By_ZZ_Ref< wurde nicht gefunden!"), ui::OkOnly | ui::Critical);
            return false;
        }
        remove.setParameter(QStringLiteral("iZZ_REF"), zzRef);
        deleted = remove.execute(true);
    } catch (const AppError &e) {
        PRJ_ShowError(e, QStringLiteral("Die Zwischenzeit konnte nicht gelöscht werden!"), kProcedure);
        return false;
    }
    ui::MsgBox(deleted > 0 ? QStringLiteral("Zwischenzeit wurde gelöscht!")
                           : QStringLiteral("Zwischenzeit wurde nicht gelöscht!"),
               ui::OkOnly | ui::Information);
    // When no row matched the key, the user is told so and false keeps the button from refilling
    // the list.
    return deleted > 0;
}
