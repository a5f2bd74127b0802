/*
 * Imports a relay stopwatch file in two steps, with manual correction in between. The import click
 * fills m_matrix from the file and copies it into the grid; the booking click hands on the matrix,
 * not the grid. Edits and deletions in the grid therefore have to reach m_matrix first, and both
 * clicks finish an open cell edit before they touch it. The grid holds one row more than the
 * matrix, a blank last line for typing in a new relay.
 */
#include "imports/frmWertEinlesenStaffel.h"

#include "core/errordialog.h"
#include "gui/controls.h"
#include "gui/formlook.h"
#include "gui/gridlook.h"
#include "gui/usermessages.h"
#include "imports/relayimport.h"
#include "platform/base/AppError.h"
#include "platform/base/ui.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/units.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

frmWertEinlesenStaffel::frmWertEinlesenStaffel(QWidget *parent)
    : TimingImportFrame({QStringLiteral("frmWertEinlesenStaffel"), QStringLiteral("Stoppuhr (Staffel) einlesen "),
                         QStringLiteral("Stoppuhr aus Datei einlesen:"), QStringLiteral("cmdStopuhr"), true,
                         QStringLiteral("Stoppuhr Staffel Protokoll")},
                        parent)
{
    auto *modes = new QGroupBox(this);
    modes->setObjectName(QStringLiteral("fraArt"));
    auto *row = new QHBoxLayout(modes);
    m_art = optionGroup(modes, row, QStringLiteral("optArt"),
                        {QStringLiteral("Startnummer (11, 12, 13 ...)"), QStringLiteral("Staffelplatz"),
                         QStringLiteral("Staffelnummer (Staffelstab)")});
    row->addStretch(1);
    body()->insertWidget(1, modes);

    m_legs = new widgets::DataGrid(this);
    m_legs->setObjectName(QStringLiteral("SSDBGrid1"));
    for (int leg = 1; leg <= AnzWechsel; ++leg)
        m_legs->addColumn(QStringLiteral("Wechsel %1").arg(leg)).setWidth(2300);
    PU_InitGrid(*m_legs);
    fitLegColumns();
    m_legs->setAllowUpdate(true);
    m_legs->setToolTip(QStringLiteral("Doppelclick zum modifizieren!"));
    // A column shows a whole leg (fitLegColumns); one the user narrows keeps
    // its start clock in view.
    m_legs->view()->setWordWrap(false);
    m_legs->view()->setTextElideMode(Qt::ElideRight);
    // The grid keeps its size; wider legs scroll sideways.
    m_legs->setMinimumSize(AnzWechsel * widgets::twipsToPixels(2300) + 60, 170);
    body()->insertWidget(2, m_legs, 2);
    log()->setMinimumHeight(150);

    QPushButton *book =
        addButtonAfter(QStringLiteral("cmdImport"), QStringLiteral("cmdBuchen"), QStringLiteral("&Einbuchen"));
    connect(book, &QPushButton::clicked, this, &frmWertEinlesenStaffel::cmdBuchen_Click);
    connect(m_legs, &widgets::DataGrid::cellEdited, this, &frmWertEinlesenStaffel::cellEdited);
    connect(m_legs, &widgets::DataGrid::keyDown, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Delete)
            deleteMarkedRows();
    });

    // An import is possible before a race is chosen: every race of the event.
    chooseRace(0);
    // Even with no legs read yet, this puts in the blank line for typing a relay by hand.
    showMatrix();
}

void frmWertEinlesenStaffel::activated()
{
    // An AppError from the layout is dropped, and the column fit and the base class's activation
    // still run.
    try {
        PU_SetGridLayout(*m_legs);
    } catch (const AppError &) {
    }
    // Comes after the layout, so that a width it sets too small for a whole leg is raised again.
    fitLegColumns();
    TimingImportFrame::activated();
}

void frmWertEinlesenStaffel::fitLegColumns()
{
    // A leg as an import writes it: both clocks with their dates, start
    // number, seconds and milliseconds, in the grid's font of now.
    static const QString widest = QStringLiteral("88.88.8888 88:88:88|88.88.8888 88:88:88|8888|88888|88888888");
    const int pixels = QFontMetrics(m_legs->cellFont()).horizontalAdvance(widest) + 16;
    const int twips = widgets::pixelsToTwips(pixels);
    // Widths only grow here: a column at 2300 twips with 5000 needed goes to 5000, and one the
    // user narrowed is widened again at the next activation.
    for (int c = 0; c < AnzWechsel; ++c)
        if (m_legs->column(c).width() < twips) // a column the user widened stays
            m_legs->column(c).setWidth(twips);
}

void frmWertEinlesenStaffel::showMatrix()
{
    widgets::RedrawOff quiet(*m_legs);
    std::vector<QVariantList> rows;
    rows.reserve(size_t(m_matrix.rowCount()) + 1);
    for (int r = 0; r < m_matrix.rowCount(); ++r) {
        QVariantList cells;
        for (int c = 0; c < AnzWechsel; ++c)
            cells << m_matrix.cell(r, c).text();
        rows.push_back(cells);
    }
    // The last line takes a new row.
    rows.push_back(QVariantList(AnzWechsel, QString()));
    m_legs->removeAll();
    m_legs->addRows(std::move(rows));
}

// Grid row and matrix row have the same index. With 3 matrix rows the blank line is row 3: a leg
// typed there gives the matrix a row 3 and the grid a new blank row 4, then the leg is stored in
// row 3.
void frmWertEinlesenStaffel::cellEdited(int row, int column)
{
    const LegCell cell = LegCell::fromText(m_legs->cellText(row, column));
    if (row >= m_matrix.rowCount()) {
        if (cell.isEmpty())
            return;
        m_matrix.appendRow();
        m_legs->addRow(QVariantList(AnzWechsel, QString()));
    }
    m_matrix.setCell(row, column, cell);
    // Written back from the parsed leg, so the grid shows what the matrix holds rather than what
    // was typed.
    m_legs->setCellValue(row, column, cell.text());
}

void frmWertEinlesenStaffel::deleteMarkedRows()
{
    QList<int> rows;
    for (int row : m_legs->selectedRows()) {
        // The blank last line can be marked too, but has no matrix row to delete.
        if (row < m_matrix.rowCount())
            rows << row;
    }
    if (rows.isEmpty())
        return;
    m_matrix.deleteRows(rows);
    showMatrix();
}

ImportRun frmWertEinlesenStaffel::readAndBook(const QString &path, const TimingTarget &target, LogSink &log)
{
    ImportRun run;
    // Only fills the matrix and books nothing; of the target just the event is used, so no race
    // has to be chosen. The ids of the optArt buttons must agree with the values of StaffelArt.
    run.opened = readRelayFile(path, StaffelArt(m_art->checkedId()), target.vaRef, m_matrix, log).opened;
    return run;
}

void frmWertEinlesenStaffel::cmdImport_Click()
{
    m_legs->finishEditing();
    // Legs and log are cleared before the path is checked, so an import that ends without a path
    // leaves both empty.
    m_matrix.reset();
    showMatrix();
    log()->removeAll();
    const QString path = importablePath();
    if (path.isEmpty())
        return;
    PRJ_SetHourglass(true);
    try {
        widgets::RedrawOff quiet(*log());
        GridLog lines(*log());
        if (!readAndBook(path, target(), lines).opened) {
            PRJ_SetHourglass(false);
            ui::MsgBox(QStringLiteral("Keine Datei gefunden!"), ui::OkOnly | ui::Information, windowTitle());
        }
    } catch (const AppError &e) {
        PRJ_SetHourglass(false);
        PRJ_ShowError(e, QString(), QStringLiteral("cmdImport_Click"));
    }
    PRJ_SetHourglass(false);
    // Runs after a failure as well and shows the legs the matrix holds by then.
    showMatrix();
}

void frmWertEinlesenStaffel::cmdBuchen_Click()
{
    m_legs->finishEditing();
    // Without a race the booking would reach every race of the event.
    if (!raceChosen()) {
        ui::MsgBox(QStringLiteral("Bitte einen Lauf auswählen!!!"), ui::OkOnly | ui::Information);
        return;
    }
    PRJ_SetHourglass(true);
    {
        widgets::RedrawOff quiet(*log());
        log()->removeAll();
        GridLog lines(*log());
        try {
            bookRelayLegs(m_matrix, target(), lines);
        } catch (const AppError &e) {
            PRJ_SetHourglass(false);
            PRJ_ShowError(e, QString(), QStringLiteral("cmdBuchen_Click"));
        }
    }
    PRJ_SetHourglass(false);
    // Stands outside the block above, so redrawing is on again when the log scrolls.
    log()->view()->scrollToBottom();
}
