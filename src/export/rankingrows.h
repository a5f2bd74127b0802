#pragma once

#include "core/ergebnis.h"

#include <QString>
#include <QStringList>
#include <functional>

// What the team and relay ranking files write of a record, HTML and CSV
// alike: ranked here, only written by each format's writer.

// "n. Platz ".
QString rankingPlaceCell(qint64 place);
// "surname, first name", each without outer blanks.
QString rankingMemberName(const TeilnehmerErgebnis &member);

// The teams of one definition a file writes, in order, with their title
// cells: of the first teamCount teams those with a place sum above 0; the cells
// place, club (its first member's), filler, filler and the ranking sum by the
// scoring mode (0 finish ranks " Punkte: ", 1 class places " Punkte: ", 2
// whole seconds " Zeit: hh:mm:ss"), places by the ranking rule with the teams
// left out counting; any other mode numbers the written teams 1, 2, 3 under
// place and club alone.
void forEachRankedTeam(const MannschaftsErgebnisse &teams, qint32 teamCount, qint32 scoringMode, const QString &filler,
                       const std::function<void(const MannschaftsErgebnis &team, const QStringList &title)> &write);
// The relays with a place sum above 0 and their places by the time sum, the
// relays left out counting.
void forEachRankedRelay(const MannschaftsErgebnisse &relays,
                        const std::function<void(const MannschaftsErgebnis &relay, qint64 place)> &write);
