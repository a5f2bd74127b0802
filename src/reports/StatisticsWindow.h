#pragma once

#include "gui/MdiChild.h"
#include "gui/owedplaces.h"
#include "platform/widgets/DataGrid.h"
#include "reports/statistics.h"
#include "reports/statisticsprint.h"

#include <QStringList>
#include <functional>
#include <vector>

class EventList;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;

namespace menu {
class CommandBar;
}
namespace vsp {
class VSPrinter;
}
namespace widgets {
class DataCombo;
class KeyBox;
} // namespace widgets

// What tells the three statistics windows apart.
struct StatisticsSpec {
    QString name;    // the window's object name
    QString caption; // its title
    QString section; // settings section of column widths and position
    struct Column {
        QString caption;
        widgets::Alignment alignment;
    };
    std::vector<Column> columns;
    QString moneyBox; // the money box's name; empty: no money shown
    bool keyBoxShown = false;
    // The load counts also when no event is current.
    bool countWithoutEvent = true;
    // The count reads stored places: what the event owes is ranked first.
    bool readsPlaces = false;
    StatisticsPrintout printout;
    // Counts the event's entries; money with the currency.
    std::function<StatisticsShown(qint32 vaRef, const QString &currency)> count;
};

// The frame of the statistics windows: the counted event with its combo, the
// grid and at its place the preview, the totals, and the buttons "&Vorschau"
// (then "&Drucken"), page stepping, "&Auffrischen" and "&Beenden". The first
// press of the print button shows the preview, the second prints it and shows
// the grid again. One currency, currencySetting(), on screen and on paper. Choosing an event in the combo counts it.
class StatisticsWindow : public MdiChild {
    Q_OBJECT
public:
    explicit StatisticsWindow(StatisticsSpec spec, QWidget *parent = nullptr);

    void cmdRefresh_Click();
    void cmdDrucken_Click();
    void cmdPrevPage_Click();
    void cmdNextPage_Click();
    void ActiveBar1_ToolClick(int id);

    menu::CommandBar *commandBar() const { return m_bar; }
    vsp::VSPrinter *printer() const { return m_printer; }

protected:
    bool queryUnload() override;
    void activated() override;
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void FillVAList();
    void InitStatGrid();
    void CountStatistik();
    void eventChanged();
    void stepPage(int delta);
    void showPageLabel();
    void showPreviewControls(bool shown);

    StatisticsSpec m_spec;
    menu::CommandBar *m_bar = nullptr;
    widgets::DataCombo *m_events = nullptr;
    EventList *m_eventList = nullptr;
    widgets::KeyBox *m_eventKey = nullptr; // edtDisplay_3
    widgets::DataGrid *m_grid = nullptr;
    vsp::VSPrinter *m_printer = nullptr;
    QStackedLayout *m_stack = nullptr;
    std::vector<QLineEdit *> m_totals;
    QPushButton *m_print = nullptr;
    QPushButton *m_prevPage = nullptr;
    QPushButton *m_nextPage = nullptr;
    QLabel *m_page = nullptr;
    OwedPlacesRanking m_owedPlaces;
};
