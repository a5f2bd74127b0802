#pragma once

#include "raceday/entrymaskroutines.h"

// Entry 2 of the race day as the mask shows it: Carstens, Ole, 1992, m, pass
// 1003, club 3, race 1, class 1, discipline 1, number 102.
inline MaskEntry storedMaskEntry()
{
    MaskEntry e;
    e.wtRef = QStringLiteral("2");
    e.tnRef = QStringLiteral("3");
    e.diRef = QStringLiteral("1");
    e.klRef = QStringLiteral("1");
    e.laRef = QStringLiteral("1");
    e.veRef = QStringLiteral("3");
    e.startNr = QStringLiteral("102");
    e.platz = QStringLiteral("2");
    e.grossTime = QStringLiteral("00:41:40");
    e.netTime = QStringLiteral("00:39:40");
    e.surname = QStringLiteral("Carstens");
    e.firstName = QStringLiteral("Ole");
    e.year = QStringLiteral("1992");
    e.sex = QStringLiteral("m");
    e.pass = QStringLiteral("1003");
    e.clubName = QStringLiteral("TV Südstadt");
    e.clubCodes = QStringLiteral("/WLV/BLV");
    e.eventKey = 1;
    return e;
}
