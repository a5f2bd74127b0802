#pragma once

#include "reports/StatisticsWindow.h"

// "Statistik Finanzen": per age class of the current event the entries, those
// at the start and in the finish, the class's fee and the fees summed over its
// entries. Counts at opening only when an event is current.
class frmStatFinanzen : public StatisticsWindow {
    Q_OBJECT
public:
    explicit frmStatFinanzen(QWidget *parent = nullptr);
};
