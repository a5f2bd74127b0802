#pragma once

#include "gui/PopupPanel.h"

#include <functional>

namespace widgets {
class DataGrid;
}

// The split-time panel sspZwischenzeiten of the results screen: the split
// times of an entry, in the order they were taken, inserted, changed and
// deleted by typing a time. Each command works on the entry the window shows
// at that moment, whose split times the open panel lists; with no entry there
// it is refused. Esc closes it as "beenden" does.
class SplitTimesPanel : public PopupPanel {
    Q_OBJECT
public:
    // entryKey gives the WT_REF of the entries grid's current row, 0 for none.
    SplitTimesPanel(QWidget *window, std::function<qint32()> entryKey);

    // Lists the entry's split times; True when it has one.
    bool FillZwischenzeiten(qint32 wtRef);
    // Lists the entry's split times and shows the panel over its window.
    void open(qint32 wtRef);
    // Another entry in the window: the open panel lists its split times, which
    // its commands then work on.
    void follow(qint32 wtRef);

    bool InsertZwischenzeit();
    bool ChangeZwischenzeit();
    bool DeleteZwischenzeit(qint32 zzRef);

    widgets::DataGrid *grid() const { return m_grid; }
    // "beenden".
    void cancel() override;
    // The panel lists the entry the window shows (follow), which follows the
    // event shown: another event leaves the panel to that.
    void followShownEvent() override {}

signals:
    // "beenden": the window refreshes its grid.
    void closed();

private:
    bool entryChosen(qint32 &wtRef);
    void refill();

    std::function<qint32()> m_entryKey;
    // The entry whose split times are listed.
    qint32 m_listed = 0;
    widgets::DataGrid *m_grid;
};
