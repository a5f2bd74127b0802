#pragma once

#include "reports/StatisticsWindow.h"

// "Statistik Vereine": per club of the current event's participants the
// entries, those at the start and in the finish and the fees summed over them.
class frmStatVereine : public StatisticsWindow {
    Q_OBJECT
public:
    explicit frmStatVereine(QWidget *parent = nullptr);
};
