/*
 * Pairs each command id with a function that builds a new window when called, so that asking for
 * the list creates no window; the casts give them one return type.
 */
#include "people/peoplewindows.h"

#include "core/commandids.h"
#include "people/frmPrefsLVA.h"
#include "people/frmPrefsTN.h"
#include "people/frmPrefsVE.h"
#include "people/frmPrefsWT.h"

std::vector<WindowEntry> peopleWindows()
{
    return {
        {{cmd::Associations}, [] { return static_cast<QWidget *>(new frmPrefsLVA); }},
        {{cmd::Clubs}, [] { return static_cast<QWidget *>(new frmPrefsVE); }},
        {{cmd::Participants}, [] { return static_cast<QWidget *>(new frmPrefsTN); }},
        {{cmd::EntryRecords}, [] { return static_cast<QWidget *>(new frmPrefsWT); }},
    };
}
