#pragma once

#include "platform/dao/dao.h"

#include <QString>
#include <QStringList>
#include <functional>

// Installs the stored-query catalogue compiled into the program into the file:
// every entry from the first to the last id (entries 9998 and 9999) replaces the
// stored query of its name; queries of other names stay. A failing entry is
// skipped. progress, when given, receives ">>>name<<<" for each entry; the
// database chooser passes one that sets the first panel of its status bar and
// repaints it. Returns True: the catalogue was gone through, and the caller
// writes the mark of it (saveQueriesInstalledMark, core/lastuser.h); a routine
// over the file writes no setting. failed, when given, receives the names (or
// ids) of the entries that failed.
bool CreateQueryDefs(dao::Database &db, const std::function<void(const QString &)> &progress = {},
                     QStringList *failed = nullptr);
