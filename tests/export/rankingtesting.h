#pragma once

#include "core/ergebnis.h"

#include <QString>

// Ranked teams and relays as the scoring hands them to a file writer.

// A member " surname " (blanks around it), first name "Vn", born 1980.
inline TeilnehmerErgebnis member(qint32 startNr, const char *surname, qint32 place, qint32 ms, qint32 finishRank = 0)
{
    TeilnehmerErgebnis m;
    m.WT_StartNr = startNr;
    m.TN_Vorname = QStringLiteral(" ") + QString::fromUtf8(surname) + QStringLiteral(" ");
    m.TN_Zuname = QStringLiteral("Vn");
    m.TN_Jahrgang = 1980;
    m.WT_Platz = place;
    m.MillSekBasis = ms;
    m.WT_Zeit = QStringLiteral(" 00:10:00");
    m.Einlaufrang = finishRank;
    m.VE_Name = QStringLiteral("SC Alpha");
    return m;
}

// A team of the club (every member's club) with its sums; one member when none is given.
inline MannschaftsErgebnis ranked(const char *club, qint64 placeSum, qint64 timeSum, qint64 finishSum,
                                  TeilnehmerErgebnisse members = {})
{
    MannschaftsErgebnis r;
    r.PlatzSumme = placeSum;
    r.ZeitSumme = timeSum;
    r.EinlaufSumme = finishSum;
    r.VA_Name = QStringLiteral("Teamlauf");
    r.VA_Ort = QStringLiteral("Celle");
    r.VA_Datum = QStringLiteral("01.06.2024");
    r.Titel = QStringLiteral("Männer");
    if (members.empty())
        members.push_back(member(1, "Erster", 1, 600000));
    for (TeilnehmerErgebnis &m : members)
        m.VE_Name = QString::fromUtf8(club);
    r.Mitglieder = std::move(members);
    r.Anzahl = qint32(r.Mitglieder.size());
    return r;
}
