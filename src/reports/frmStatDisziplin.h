#pragma once

#include "reports/StatisticsWindow.h"

// "Statistik Diszipline": per discipline description of the current event's
// age classes the entries at the start and those with a place. No money.
class frmStatDisziplin : public StatisticsWindow {
    Q_OBJECT
public:
    explicit frmStatDisziplin(QWidget *parent = nullptr);
};
