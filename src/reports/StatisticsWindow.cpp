/*
 * Shows the statistics of one event in a grid with a row of totals below, and prints them through
 * a preview that takes the grid's place. The spec supplies what differs between statistics:
 * captions, columns, the count function, the printout and the section for saved settings. The
 * event key box is the shared state: choosing an event writes its key there, and CountStatistik
 * reads it, runs the count and refills grid and totals. The preview is built from the texts on
 * screen, not from a new count.
 */
#include "reports/StatisticsWindow.h"

#include "core/commandids.h"
#include "core/errordialog.h"
#include "core/lastuser.h"
#include "core/nz.h"
#include "core/printsettings.h"
#include "db/workingdatabase.h"
#include "eventdata/eventchoice.h"
#include "gui/closemenu.h"
#include "gui/controls.h"
#include "gui/eventlist.h"
#include "gui/formlook.h"
#include "gui/gridlook.h"
#include "gui/listprint.h"
#include "platform/base/AppError.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"
#include "platform/menu/CommandBar.h"
#include "platform/vsp/VSPrinter.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/KeyBox.h"
#include "platform/widgets/units.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// Names the hidden combo column that holds the event key. The same name sets up the column and
// reads the chosen cell, so the two must stay equal.
const QString kRef = QStringLiteral("REF");

QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

StatisticsWindow::StatisticsWindow(StatisticsSpec spec, QWidget *parent) : MdiChild(parent), m_spec(std::move(spec))
{
    setObjectName(m_spec.name);
    setWindowTitle(m_spec.caption);
    useFixedFrame(true);
    m_bar = addGridCloseMenu(this);
    buildControls();

    // Filling the list sets the key to 0, so the current event has to be put in afterwards or it
    // would be lost.
    step([&] { FillVAList(); });
    m_eventKey->setText(currentEventText());
    InitStatGrid();
    // The widths can be loaded once InitStatGrid has built the columns; done earlier, they would
    // go with the columns it removes.
    step([&] { loadColumnWidths(m_spec.section, *m_grid); });
    restorePosition(m_spec.section);
    // With key 0 the window opens uncounted unless the spec wants a count without an event.
    if (m_spec.countWithoutEvent || PRJ_NzLong(m_eventKey->text()) != 0)
        CountStatistik();
}

void StatisticsWindow::buildControls()
{
    auto *eventFrame = new QFrame(this);
    eventFrame->setObjectName(QStringLiteral("ssfVeranstaltung"));
    eventFrame->setFrameShape(QFrame::StyledPanel);
    auto *eventRow = new QHBoxLayout(eventFrame);
    eventRow->addWidget(boldLabel(QStringLiteral("Veranstaltung:"), eventFrame));
    m_events = new widgets::DataCombo(eventFrame);
    m_events->setObjectName(QStringLiteral("cboVeranstaltung_0"));
    m_events->setColumns({QStringLiteral("Beschreibung"), kRef});
    m_events->setColumnVisible(kRef, false);
    m_events->setMinimumWidth(widgets::twipsToPixels(4500));
    dropDownOnKey(m_events);
    eventRow->addWidget(m_events, 1);
    m_eventKey = new widgets::KeyBox(3, eventFrame);
    m_eventKey->setObjectName(QStringLiteral("edtDisplay_3"));
    m_eventKey->setLocked(true);
    m_eventKey->setMaximumWidth(widgets::twipsToPixels(900));
    // Hidden or shown, the box holds the key that CountStatistik reads, so it must exist for each
    // spec.
    m_eventKey->setVisible(m_spec.keyBoxShown);
    eventRow->addWidget(m_eventKey);
    body()->addWidget(eventFrame);

    auto *place = new QWidget(this);
    // Grid and printer share one place. The first widget added to a QStackedLayout becomes the
    // current one, so the window starts with the grid, and cmdDrucken_Click reads the current
    // widget to tell which step is due.
    m_stack = new QStackedLayout(place);
    m_grid = new widgets::DataGrid(place);
    m_grid->setObjectName(QStringLiteral("dbgStatistik"));
    m_printer = new vsp::VSPrinter(place);
    m_printer->setObjectName(QStringLiteral("vsPrinter1"));
    m_stack->addWidget(m_grid);
    m_stack->addWidget(m_printer);
    place->setMinimumSize(widgets::twipsToPixels(9000), widgets::twipsToPixels(4500));
    body()->addWidget(place, 1);

    auto *totalsFrame = new QFrame(this);
    totalsFrame->setObjectName(QStringLiteral("ssfSumme"));
    totalsFrame->setFrameShape(QFrame::StyledPanel);
    // A plain child widget does not paint its own background by default; without this the palette
    // colour set below would not show.
    totalsFrame->setAutoFillBackground(true);
    QPalette menuColour = totalsFrame->palette();
    menuColour.setColor(QPalette::Window, menuColour.color(QPalette::Button));
    totalsFrame->setPalette(menuColour);
    auto *totals = new QHBoxLayout(totalsFrame);
    // The order is that of the totals the count returns, because CountStatistik fills the boxes by
    // index. The money box has to stay last, as the loop recognises it by its position at the end.
    const std::vector<std::pair<QString, QString>> boxes{
        {QStringLiteral("Teilnehmer:"), QStringLiteral("edtGesTeilnehmer")},
        {QStringLiteral("am Start:"), QStringLiteral("edtGesAmStart")},
        {QStringLiteral("im Ziel:"), QStringLiteral("edtGesImZiel")},
        {QStringLiteral("Summe:"), m_spec.moneyBox.isEmpty() ? QStringLiteral("edtGeldSumme") : m_spec.moneyBox}};
    for (const auto &[caption, name] : boxes) {
        QLabel *label = boldLabel(caption, totalsFrame);
        QLineEdit *box = namedLineEdit(name, totalsFrame);
        box->setReadOnly(true);
        box->setFont(label->font());
        box->setAlignment(Qt::AlignRight);
        box->setMinimumWidth(widgets::twipsToPixels(name == boxes.back().second ? 1600 : 900));
        totals->addWidget(label);
        totals->addWidget(box);
        m_totals.push_back(box);
        // A spec without a money box still gets the widget, only hidden, so m_totals has the same
        // length for each statistic. The printout leaves it out by testing isHidden().
        if (name == boxes.back().second && m_spec.moneyBox.isEmpty()) {
            label->hide();
            box->hide();
        }
    }
    totals->addStretch(1);
    body()->addWidget(totalsFrame);

    auto *control = new QFrame(this);
    control->setObjectName(QStringLiteral("ssfControl"));
    auto *row = new QHBoxLayout(control);
    m_print = namedButton(QStringLiteral("cmdDrucken"), QStringLiteral("&Vorschau"), control);
    row->addWidget(m_print);
    m_page = new QLabel(control);
    m_page->setObjectName(QStringLiteral("lblPage"));
    m_page->setAlignment(Qt::AlignCenter);
    m_page->setMinimumWidth(widgets::twipsToPixels(1400));
    row->addWidget(m_page);
    m_prevPage = namedButton(QStringLiteral("cmdPrevPage"), QStringLiteral("<"), control);
    m_nextPage = namedButton(QStringLiteral("cmdNextPage"), QStringLiteral(">"), control);
    m_prevPage->setToolTip(QStringLiteral("vorherige Seite"));
    m_nextPage->setToolTip(QStringLiteral("nächste Seite"));
    for (QPushButton *b : {m_prevPage, m_nextPage}) {
        b->setMaximumWidth(40);
        row->addWidget(b);
    }
    row->addStretch(1);
    // The buttons come back by position: index 0 is connected to the refresh and index 1 to
    // closing, so a new button in this list shifts those connections.
    const auto buttons = buttonRow(control, row,
                                   {{QStringLiteral("cmdRefresh"), QStringLiteral("&Auffrischen")},
                                    {QStringLiteral("cmdBeenden"), QStringLiteral("&Beenden")}});
    body()->addWidget(control);
    showPreviewControls(false);

    // A chosen event is counted at once, so "&Auffrischen" never counts another one.
    connect(m_events, &widgets::DataCombo::chosen, this, [this](int) {
        m_eventKey->setText(m_events->cell(kRef));
        CountStatistik();
    });
    // The handler only brings the event name up to date. It does not count, which is why the
    // places that set a key after a choice call CountStatistik themselves.
    m_eventKey->setChangeHandler([this](int) { eventChanged(); });
    // The first row is the one the window has always offered; its key 0
    // counts no event. The event chosen stays; one deleted meanwhile leaves
    // the window without an event, counted again so that no count of the
    // deleted event stays under it.
    m_eventList =
        new EventList(this, {m_events}, {.first = {QStringLiteral("Alle Vereine anzeigen"), QStringLiteral("0")}});
    m_eventList->watchChoice(m_events, m_eventKey, [this] {
        m_eventKey->setText(QStringLiteral("0"));
        CountStatistik();
    });
    connect(m_print, &QPushButton::clicked, this, &StatisticsWindow::cmdDrucken_Click);
    connect(m_prevPage, &QPushButton::clicked, this, &StatisticsWindow::cmdPrevPage_Click);
    connect(m_nextPage, &QPushButton::clicked, this, &StatisticsWindow::cmdNextPage_Click);
    connect(buttons[0], &QPushButton::clicked, this, &StatisticsWindow::cmdRefresh_Click);
    connect(buttons[1], &QPushButton::clicked, this, &QWidget::close);
    connect(m_bar, &menu::CommandBar::toolClick, this, &StatisticsWindow::ActiveBar1_ToolClick);
}

// Spontaneous show events come from the window system, for example when a minimised window is
// restored, and do not start the watch again.
void StatisticsWindow::showEvent(QShowEvent *event)
{
    MdiChild::showEvent(event);
    if (!event->spontaneous())
        watchActivation();
}

void StatisticsWindow::activated()
{
    step([&] { PRJ_ShowFormInfo(this); });
}

// Leaves the window on key 0, without an event, so a caller that wants one must set the key after
// this call.
void StatisticsWindow::FillVAList()
{
    m_eventList->read();
    m_eventKey->setText(QStringLiteral("0"));
}

void StatisticsWindow::InitStatGrid()
{
    step([&] { PU_SetGridLayout(*m_grid); });
    PU_InitGrid(*m_grid);
    // The old columns go first, so that the grid ends up with just those of the spec. Their order
    // must match the cells in the rows the count returns.
    m_grid->removeColumns();
    for (const StatisticsSpec::Column &c : m_spec.columns)
        m_grid->addColumn(c.caption).setAlignment(c.alignment);
}

// Turns the key into the text of the event combo. The key is compared as text: "0" stands for no
// single event, while an empty key goes to the lookup like a number. If the lookup gives no names,
// the combo shows the unknown-key text and the user is told to choose an event.
void StatisticsWindow::eventChanged()
{
    const QString key = m_eventKey->text().trimmed();
    if (key == QLatin1String("0")) {
        m_events->setText(kAllEvents);
    } else {
        std::optional<EventNames> names;
        step([&] { names = eventNames(PRJ_NzLong(key)); });
        if (names) {
            m_events->setText(names->name + QLatin1Char(' ') + names->place);
        } else {
            m_events->setText(kUnknownKey);
            showChooseEventMessage();
        }
    }
}

// Counts the event in the key box and replaces everything shown. When the count throws an
// AppError, shown stays empty, so grid, caption and totals are cleared and no figures of the
// previous event remain under the new one.
void StatisticsWindow::CountStatistik()
{
    StatisticsShown shown;
    const qint32 event = PRJ_NzLong(m_eventKey->text());
    // Statistics that read places need them ranked before the count runs, or they would read
    // places still owed.
    if (m_spec.readsPlaces)
        m_owedPlaces.rankEvent(event);
    try {
        shown = m_spec.count(event, currencySetting());
    } catch (const AppError &error) {
        PRJ_ShowError(error, QStringLiteral("Die Statistik konnte nicht gezählt werden!"),
                      QStringLiteral("CountStatistik"));
    }
    {
        // The block limits how long redrawing is held off: the guard ends with it, after the rows
        // and the caption are in.
        widgets::RedrawOff quiet(*m_grid);
        m_grid->removeAll();
        std::vector<QVariantList> rows;
        rows.reserve(shown.rows.size());
        for (const QStringList &cells : shown.rows)
            rows.emplace_back(cells.begin(), cells.end());
        m_grid->addRows(std::move(rows));
        m_grid->setCaption(shown.caption);
    }
    // value() gives an empty text for an index past the end, so a count with fewer totals than
    // boxes blanks the rest.
    for (std::size_t i = 0; i < m_totals.size(); ++i)
        m_totals[i]->setText(shown.totals.value(qsizetype(i)));
}

void StatisticsWindow::cmdRefresh_Click()
{
    // The lists are read before the count, so that it uses the key as it stands after the reread;
    // a chosen event deleted meanwhile sets it to 0.
    rereadEventLists();
    CountStatistik();
}

// One button does two steps. With the grid in front it builds the preview and brings it forward;
// with the preview in front it prints and goes back to the grid, also when printing failed.
void StatisticsWindow::cmdDrucken_Click()
{
    if (m_stack->currentWidget() == m_printer) {
        showPreviewControls(false);
        try {
            m_printer->PrintDoc();
        } catch (const AppError &error) {
            PRJ_ShowError(error, QStringLiteral("Drucken nicht möglich!"), QStringLiteral("cmdDrucken_Click"));
        }
        m_stack->setCurrentWidget(m_grid);
        return;
    }
    try {
        ListendruckEinstellungen look;
        PRJ_GetListSettings(look);
        std::vector<QStringList> rows;
        // Copies the cell texts as the grid has them, so the printout shows the last count even if
        // the data has changed since.
        for (int r = 0; r < m_grid->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m_grid->columnCount(); ++c)
                cells << m_grid->cellText(r, c);
            rows.push_back(cells);
        }
        QStringList totals;
        // isHidden() tells whether the box itself was hidden, whatever its parents do, so the
        // unused money box drops out and the others are kept.
        for (QLineEdit *box : m_totals)
            if (!box->isHidden())
                totals << box->text();
        printStatistics(*m_printer, look, m_spec.printout, rows, totals, ui::services().now());
    } catch (const AppError &error) {
        // Returning here leaves the grid in front, so the next click tries the preview again
        // instead of printing.
        PRJ_ShowError(error, QStringLiteral("Vorschau nicht möglich!"), QStringLiteral("cmdDrucken_Click"));
        return;
    }
    m_printer->setZoom(50);
    m_printer->setPreviewPage(1);
    m_printer->setPreview(true);
    // From here on the next click on the button prints, since the current widget decides between
    // the two steps.
    m_stack->setCurrentWidget(m_printer);
    showPreviewControls(true);
    showPageLabel();
    m_print->setText(QStringLiteral("&Drucken"));
}

void StatisticsWindow::cmdPrevPage_Click()
{
    stepPage(-1);
}

void StatisticsWindow::cmdNextPage_Click()
{
    stepPage(1);
}

void StatisticsWindow::stepPage(int delta)
{
    // Stepping stays on the pages there are.
    const int count = m_printer->PageCount();
    // On page 3 of 3 a step forward gives 4 and is held at 3; on page 1 a step back gives 0 and is
    // held at 1. With no pages the upper bound would lie below the lower one, which qBound does
    // not allow, so the step is skipped.
    if (count > 0)
        m_printer->setPreviewPage(qBound(1, m_printer->PreviewPage() + delta, count));
    showPageLabel();
}

void StatisticsWindow::showPageLabel()
{
    m_page->setText(statisticsPageLabel(m_printer->PreviewPage(), m_printer->PageCount()));
}

// Page label and arrows make sense for the preview alone, so they are switched together with it.
void StatisticsWindow::showPreviewControls(bool shown)
{
    m_page->setVisible(shown);
    m_prevPage->setVisible(shown);
    m_nextPage->setVisible(shown);
}

// Tool ids other than the two handled here end in a message, so a tool added to the bar needs its
// own branch.
void StatisticsWindow::ActiveBar1_ToolClick(int id)
{
    if (id == cmd::ChildFitColumns)
        fitColumnsForUser(this, *m_grid);
    else if (id == cmd::ChildClose)
        close();
    else
        ui::MsgBox(QStringLiteral("ToolID nicht definiert!"), ui::OkOnly);
}

// Stores widths and position under the section the constructor reads them from, so the next window
// with this section opens the same way. The result is true in any case: the window does not hold
// up closing.
bool StatisticsWindow::queryUnload()
{
    step([&] { saveColumnWidths(m_spec.section, *m_grid); });
    step([&] { savePosition(m_spec.section); });
    return true;
}
