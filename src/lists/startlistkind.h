#pragma once

#include "core/ergebnis.h"
#include "platform/dao/dao.h"

#include <QString>

// The four start lists, printed and as files alike: by age class, club, start
// number and name. Each has its stored query and the value a new group starts
// at; how a row is drawn or written is the output's own.
enum class StartList { ByClass, ByClub, ByNumber, ByName };

// The stored query of a list (pS_GetStartlisteAK, …VE, …STN, …TN).
const char *startListQuery(StartList list);

// That query opened for the race (0: every race of the current event) in the
// event listEventKey names for it.
dao::Recordset openStartList(StartList list, qint32 race);

// The value a new group starts at, compared as stored: the class description,
// the club, the race.
const QString &startListGroupKey(StartList list, const TeilnehmerErgebnis &r);
