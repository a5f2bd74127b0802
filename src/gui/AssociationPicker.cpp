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
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

AssociationPicker::AssociationPicker(QWidget *window)
    : PopupPanel(QStringLiteral("sspLandesverbände"), QStringLiteral("Landesverbände auswählen !"), window)
{
    m_grid = new widgets::DataGrid(this);
    m_grid->setObjectName(QStringLiteral("dbgLandesverbände"));
    m_grid->setMinimumSize(360, 220);
    box()->addWidget(m_grid, 1);
    auto *buttons = new QHBoxLayout();
    const auto made = buttonRow(this, buttons,
                                {{QStringLiteral("cmdLandsOK"), QStringLiteral("&Übernehmen")},
                                 {QStringLiteral("cmdLandsCancel"), QStringLiteral("&Abbrechen")}});
    box()->addLayout(buttons);

    m_rows = new widgets::RowSet(this);
    m_rows->setObjectName(QStringLiteral("datLVA"));
    m_rows->setReadOnly(true);
    m_rows->setRecordSource(QStringLiteral("pS_LVA_GetAllValues"));

    PU_SetGridLayout(*m_grid);
    PU_InitGrid(*m_grid);
    m_grid->addColumn(QStringLiteral("REF"), QStringLiteral("LVA_REF")).setVisible(false).setLocked(true);
    m_grid->addColumn(QStringLiteral("Kürzel"), QStringLiteral("LVA_Kz")).setWidth(1200);
    m_grid->addColumn(QStringLiteral("Landesverband"), QStringLiteral("LVA_Beschreibung")).setWidth(3600);
    m_grid->setCaption(QStringLiteral("Landesverbände"));

    connect(made[0], &QPushButton::clicked, this, &AssociationPicker::cmdLandsOK_Click);
    connect(made[1], &QPushButton::clicked, this, &AssociationPicker::cancel);
}

void AssociationPicker::open(QLineEdit *target)
{
    m_target = target;
    try {
        // Associations kept elsewhere since the last opening show too.
        m_rows->setDatabase(&workingDatabase());
        m_rows->refresh();
        m_grid->setRowSet(m_rows);
        m_grid->rebind();
    } catch (const AppError &e) {
        PRJ_ShowError(e, QString(), QStringLiteral("cmdSelLVA_Click"));
        return;
    }
    m_grid->clearSelection();
    showPanel();
    m_grid->setFocus();
}

QString AssociationPicker::codesText(const QStringList &codes)
{
    QString text;
    for (const QString &code : codes)
        text += QLatin1Char('/') + code.trimmed();
    return text;
}

QString AssociationPicker::chosenCodes() const
{
    const int column = m_grid->columnIndex(QStringLiteral("LVA_Kz"));
    QStringList codes;
    for (int row : m_grid->selectedRows())
        codes << m_grid->cellText(row, column);
    return codesText(codes);
}

void AssociationPicker::cmdLandsOK_Click()
{
    const QString codes = chosenCodes();
    if (codes.size() > kMaxCodesLength) {
        ui::MsgBox(QStringLiteral("Die gewählten Landesverbände sind zusammen %1 Zeichen lang, ein Verein kann "
                                  "höchstens %2 Zeichen aufnehmen!\rBitte weniger Landesverbände auswählen.")
                       .arg(codes.size())
                       .arg(kMaxCodesLength),
                   ui::OkOnly | ui::Information);
        return;
    }
    if (m_target)
        m_target->setText(codes);
    PRJ_HidePanel(this);
    emit taken(m_target);
}
