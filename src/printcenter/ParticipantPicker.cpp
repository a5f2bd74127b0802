/*
 * Shows a panel with a search box over a grid of participants and hands the chosen one on through
 * the taken signal. open() stores the three keys and fills the grid with them; each change of the
 * search text then runs search(), which queries again with the same keys. The queries all go
 * through fillGrid(), which replaces the rows as a whole. A double click, Enter in the grid and
 * the take button all end in take().
 */
#include "printcenter/ParticipantPicker.h"

#include "db/workingdatabase.h"
#include "gui/controls.h"
#include "gui/formlook.h"
#include "gui/gridlook.h"
#include "platform/base/AppError.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/units.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

ParticipantPicker::ParticipantPicker(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("sspTN"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    // At 15 twips a pixel, 9090 by 6180 twips give 606 by 412 pixels.
    resize(widgets::twipsToPixels(kWidthTwips), widgets::twipsToPixels(kHeightTwips));

    auto *box = new QVBoxLayout(this);
    auto *caption = new QLabel(QStringLiteral("Bitte einen Athleten auswählen"), this);
    caption->setObjectName(QStringLiteral("sspTN_Caption"));
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    box->addWidget(caption);
    m_search = namedLineEdit(QStringLiteral("edtVorname"), this);
    QFont searchFont(QStringLiteral("MS Sans Serif"));
    searchFont.setPointSizeF(9.75);
    m_search->setFont(searchFont);
    box->addWidget(m_search);
    m_grid = new widgets::DataGrid(this);
    m_grid->setObjectName(QStringLiteral("dbgTN"));
    m_grid->addColumn(QStringLiteral("REF")).setVisible(false);
    m_grid->addColumn(QStringLiteral("Name")).setWidth(2400);
    m_grid->addColumn(QStringLiteral("Vorname")).setWidth(2000);
    m_grid->addColumn(QStringLiteral("JG")).setWidth(700);
    m_grid->addColumn(QStringLiteral("Verein")).setWidth(3200);
    box->addWidget(m_grid, 1);
    auto *buttons = new QHBoxLayout();
    const auto made = buttonRow(this, buttons,
                                {{QStringLiteral("cmdTNCancel"), QStringLiteral("&abbrechen")},
                                 {QStringLiteral("cmdTNok"), QStringLiteral("&übernehmen")}});
    m_cancel = made[0];
    m_take = made[1];
    buttons->insertStretch(1, 1);
    box->addLayout(buttons);
    // A child that is hidden explicitly stays hidden when its parent window is shown, so the panel
    // waits for open().
    hide();

    // textChanged also fires when code sets the text, unlike textEdited. Enter is connected as
    // well because it repeats the search while the text is unchanged.
    connect(m_search, &QLineEdit::textChanged, this, [this] { search(); });
    connect(m_search, &QLineEdit::returnPressed, this, [this] { search(); });
    connect(m_grid, &widgets::DataGrid::doubleClicked, this, [this] { take(); });
    connect(m_grid, &widgets::DataGrid::keyDown, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            take();
    });
    connect(m_take, &QPushButton::clicked, this, [this] { take(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { cancel(); });
}

// The old rows go before the query runs, so an exception from openRecordset() leaves an empty grid
// and passes on to the caller.
void ParticipantPicker::fillGrid(dao::QueryDef &query)
{
    const widgets::RedrawOff redrawOff(*m_grid);
    m_grid->removeAll();
    const dao::Recordset rs = query.openRecordset();
    // The fields are listed in the order of the grid's columns, since addRow() gets plain cells:
    // TN_Vorname lands under "Name" and TN_Zuname under "Vorname". The positions are looked up
    // once, not for each record.
    std::vector<std::size_t> columns;
    for (const char *field : {"TN_REF", "TN_Vorname", "TN_Zuname", "TN_Jahrgang", "VE_Name"})
        columns.push_back(std::size_t(rs.fieldIndex(QString::fromLatin1(field))));
    for (const std::vector<QVariant> &record : rs.rows()) {
        QStringList cells;
        for (std::size_t c : columns)
            cells.append(record[c].isNull() ? QString() : record[c].toString());
        m_grid->addRow(cells);
    }
}

// Leaves the keys stored by open() as they are, so a later search() still uses those.
void ParticipantPicker::fillAll(qint32 vaRef)
{
    dao::QueryDef query = storedQuery("pS_TN_Urkundendruck");
    query.setParameter(QStringLiteral("iVA_Ref"), vaRef);
    query.setParameter(QStringLiteral("iLA_REF"), 0);
    query.setParameter(QStringLiteral("iKL_REF"), 0);
    fillGrid(query);
}

void ParticipantPicker::open(QWidget *window, qint32 vaRef, qint32 laRef, qint32 klRef)
{
    // search() takes its keys from these members, so they have to be set before the user can type.
    m_vaRef = vaRef;
    m_laRef = laRef;
    m_klRef = klRef;
    dao::QueryDef query = storedQuery("pS_TN_Urkundendruck");
    query.setParameter(QStringLiteral("iVA_Ref"), vaRef);
    query.setParameter(QStringLiteral("iLA_REF"), laRef);
    query.setParameter(QStringLiteral("iKL_REF"), klRef);
    fillGrid(query);
    // Comes after the fill: if the query throws, the panel is not shown.
    PRJ_ShowPanel(this, window);
    m_search->setFocus();
}

// An AppError ends here. fillGrid() empties the grid itself, but storedQuery() or setParameter()
// can throw before it is reached, hence the removeAll() in the handler.
void ParticipantPicker::search()
{
    const ui::BusyCursor busy;
    const QString typed = m_search->text().trimmed();
    // The typed text is escaped first and the star added afterwards, so only that star acts as a
    // wildcard: "mei" becomes "mei*". Blanks alone count as no text.
    const QString surname = typed.isEmpty() ? QStringLiteral("**") : dao::escapeLike(typed) + QLatin1Char('*');
    try {
        dao::QueryDef query = storedQuery("pS_TN_Search_UK");
        query.setParameter(QStringLiteral("iVA_Ref"), m_vaRef);
        query.setParameter(QStringLiteral("iLA_REF"), m_laRef);
        query.setParameter(QStringLiteral("iKL_REF"), m_klRef);
        // The surname pattern goes into iTN_Vorname, matching the field shown under "Name";
        // iTN_Zuname gets "**" and does not narrow the result.
        query.setParameter(QStringLiteral("iTN_Vorname"), surname);
        query.setParameter(QStringLiteral("iTN_Zuname"), QStringLiteral("**"));
        fillGrid(query);
    } catch (const AppError &) {
        // The search reports nothing; the grid shows no row rather than stale ones.
        m_grid->removeAll();
    }
}

void ParticipantPicker::take()
{
    if (m_grid->currentRow() < 0)
        return;
    // Key and name are copied out before the panel is hidden and taken is emitted, so a slot that
    // refills the grid cannot change what it was given.
    const QString key = m_grid->currentCell(QStringLiteral("REF"));
    const QString name = m_grid->currentCell(QStringLiteral("Name")) + QStringLiteral(", ") +
                         m_grid->currentCell(QStringLiteral("Vorname"));
    PRJ_HidePanel(this);
    emit taken(key, name);
}

void ParticipantPicker::cancel()
{
    PRJ_HidePanel(this);
}

void ParticipantPicker::applyGridLook()
{
    PU_SetGridLayout(*m_grid);
    PU_InitGrid(*m_grid);
}
