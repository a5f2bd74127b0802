/*
 * Builds the table that ties one command id to each report or statistics window. Each entry holds
 * a function, so no window exists until it is called, and every call creates a new one without a
 * parent.
 */
#include "reports/reportswindows.h"

#include "core/commandids.h"
#include "reports/frmStatDisziplin.h"
#include "reports/frmStatEinlauf.h"
#include "reports/frmStatFinanzen.h"
#include "reports/frmStatVereine.h"
#include "reports/frmVABericht.h"

std::vector<WindowEntry> reportsWindows()
{
    return {
        {{cmd::EventReport}, [] { return static_cast<QWidget *>(new frmVABericht); }},
        {{cmd::FinanceStatistics}, [] { return static_cast<QWidget *>(new frmStatFinanzen); }},
        {{cmd::ClubStatistics}, [] { return static_cast<QWidget *>(new frmStatVereine); }},
        {{cmd::DisciplineStatistics}, [] { return static_cast<QWidget *>(new frmStatDisziplin); }},
        {{cmd::FinishOrderView}, [] { return static_cast<QWidget *>(new frmStatEinlauf); }},
    };
}
