/*
 * Lets the user pick regional associations from a grid and puts their codes into a line edit as
 * one text. open() remembers the target, reloads the list and shows the panel; the two buttons end
 * it through the closed signal, true for taken over and false for cancelled. The target's text
 * changes only on acceptance.
 */
#include "gui/AssociationPicker.h"

#include "core/errordialog.h"
#include "db/workingdatabase.h"
#include "gui/controls.h"
#include "gui/formlook.h"
#include "gui/gridlook.h"
#include "platform/base/AppError.h"
#include "platform/base/ui.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/RowSet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The codes of a club (VE_Landesverbände) hold at most this many characters.
constexpr int kMaxCodesLength = 30;

} // namespace

AssociationPicker::AssociationPicker(QWidget *window)
    : PopupPanel(QStringLiteral("sspLandesverbände"), QStringLiteral("Landesverbände auswählen !"), window),
      m_grid(new widgets::DataGrid(this)), m_rows(new widgets::RowSet(this))
{
    QVBoxLayout *panel = box();

    m_grid->setObjectName(QStringLiteral("dbgLandesverbände"));
    m_grid->setCaption(QStringLiteral("Landesverbände"));
    m_grid->setMinimumSize(360, 220);
    PU_SetGridLayout(*m_grid);
    PU_InitGrid(*m_grid);
    m_grid->addColumn(QStringLiteral("REF"), QStringLiteral("LVA_REF")).setVisible(false);
    m_grid->addColumn(QStringLiteral("Kürzel"), QStringLiteral("LVA_Kz")).setWidth(1000);
    m_grid->addColumn(QStringLiteral("Landesverband"), QStringLiteral("LVA_Beschreibung")).setWidth(3800);
    m_rows->setReadOnly(true);
    panel->addWidget(m_grid, 1);

    auto *buttons = new QHBoxLayout();
    const auto made = buttonRow(this, buttons,
                                {{QStringLiteral("cmdLandsOK"), QStringLiteral("&Übernehmen")},
                                 {QStringLiteral("cmdLandsCancel"), QStringLiteral("&Abbrechen")}});
    panel->addLayout(buttons);
    adjustSize();

    // The buttons are reached by position, so these indexes must follow the order of the button
    // list above.
    connect(made[0], &QPushButton::clicked, this, &AssociationPicker::cmdLandsOK_Click);
    connect(made[1], &QPushButton::clicked, this, &AssociationPicker::cmdLandsCancel_Click);
}

void AssociationPicker::open(QLineEdit *target)
{
    m_target = target;
    try {
        // The list shows the associations as they are now.
        dao::QueryDef all = storedQuery("pS_LVA_GetAllValues");
        // Set on every opening, so the query runs on the database that is current now.
        m_rows->setDatabase(&workingDatabase());
        m_rows->open(all);
        // The first opening attaches the row set to the grid; later ones only rebind it, since the
        // same object holds freshly read rows. Clearing the selection afterwards keeps an earlier
        // choice from being carried into the new target.
        if (m_grid->rowSet() != m_rows)
            m_grid->setRowSet(m_rows);
        else
            m_grid->rebind();
        m_grid->clearSelection();
    } catch (const AppError &e) {
        // After a failed load the panel is not shown and closed is not emitted.
        PRJ_ShowError(e, QString(), QStringLiteral("cmdSelLVA_Click"));
        return;
    }
    PRJ_ShowPanel(this, parentWidget());
    m_grid->setFocus();
}

QString AssociationPicker::chosenCodes() const
{
    QString codes;
    // Each code gets a slash in front, the first one too: AB and CD give "/AB/CD". Without a
    // selection the text is empty.
    for (int row : m_grid->selectedRows())
        codes += QLatin1Char('/') + m_grid->cellText(row, QStringLiteral("LVA_Kz")).trimmed();
    return codes;
}

void AssociationPicker::cmdLandsOK_Click()
{
    const QString codes = chosenCodes();
    // The slashes count towards the limit: ten codes of two letters make exactly 30 characters and
    // pass, eleven make 33. When refused, the panel stays open with its selection so the user can
    // reduce it.
    if (codes.size() > kMaxCodesLength) {
        ui::MsgBox(QStringLiteral("Zu viele Landesverbände ausgewählt! Ein Verein kann Kürzel mit höchstens "
                                  "30 Zeichen aufnehmen."),
                   ui::OkOnly | ui::Information);
        return;
    }
    // The new codes replace the whole text, so accepting without a selection empties the field.
    // This happens before closed is emitted, so a directly connected receiver already reads the
    // new value.
    if (m_target)
        m_target->setText(codes);
    PRJ_HidePanel(this);
    emit closed(true);
}

void AssociationPicker::cmdLandsCancel_Click()
{
    PRJ_HidePanel(this);
    emit closed(false);
}
