#pragma once

#include <QDateTime>
#include <QString>
#include <vector>

// The in-memory result row of one entry, shared by every list, certificate run,
// export and by team and relay scoring. A builder fills the members it needs;
// the others stay empty, 0 or false. Members keep the order the outputs know.
struct TeilnehmerErgebnis {
    qint32 Einlaufrang = 0;    // team scoring: rank within the race by time
    QString Sortierschluessel; // team and relay scoring: a whole number as text
    qint32 WT_REF = 0;
    qint32 WT_StartNr = 0;
    QString WT_Zeit;          // stored time text
    qint32 MillSekBasis = 0;  // ms of the scoring basis (gross or net)
    qint32 ZeitReduziert = 0; // ranking time; whole seconds for team and relay loaders
    qint32 WT_Platz = 0;      // class place
    bool WT_Bezahlt = false;
    bool WT_PortoBezahlt = false;
    bool WT_Titelverteidiger = false;
    qint32 PlatzGesamt = 0;    // certificates: overall place
    qint32 PlatzMaennlich = 0; // certificates: place among men
    qint32 PlatzWeiblich = 0;  // certificates: place among women
    QString WT_AttribExt;
    qint32 WT_MillSek = 0;
    qint32 WT_MillSekNetto = 0;
    qint32 TN_REF = 0;
    QString TN_Vorname; // lists: the surname; certificates swap the two name texts
    QString TN_Zuname;  // lists: the first name
    QString TN_Geschlecht;
    qint32 TN_Jahrgang = 0;
    QString TN_Straße;
    QString TN_Plz;
    QString TN_Ort;
    QString TN_Tel;
    QString TN_StartpassNr;
    QString TN_Zusatzinfo;
    qint32 VE_REF = 0;
    qint32 VE_Nummer = 0;
    QString VE_Name;
    QString VE_Landesverbände;
    QString VE_Ansprechpartner;
    QString VE_Straße;
    QString VE_Plz;
    QString VE_Ort;
    QString VE_Tel;
    QString VE_Fax;
    QString VE_EMail;
    QString VE_Http;
    QString KL_REF; // class key written as text
    qint32 KL_SortIndex = 0;
    QString KL_Kz;
    QString KL_Beschreibung;
    QString KL_Geschlecht;
    qint32 KL_JGvon = 0;
    qint32 KL_JGbis = 0;
    qint64 KL_Startgeld = 0; // currency in ten-thousandths (12,50 is 125000)
    QString KL_MeisterZeit;
    QString DI_Kz;
    QString DI_Besch;
    QString VA_Name;
    QString VA_Ort;
    QDateTime VA_Datum;
    qint32 LA_REF = 0;
    QString LA_Name;
    bool LA_AutoStartNr = false;
    qint32 LA_NKG_von = 0;
    qint32 LA_NKG_bis = 0;
    qint32 StaffelPosition = 0; // the four parts of the relay attribute
    QString StaffelName;
    qint32 StaffelStartNr = 0;
    QString StaffelSoWe;
    QString ZeilenText;     // certificates: default text of the line being printed
    bool noStartNr = false; // the start number is Null: the start lists show an empty cell
};

using TeilnehmerErgebnisse = std::vector<TeilnehmerErgebnis>;

// One ranked team or relay. The sums are held in 64 bits: a relay's time sum is
// in milliseconds and many legs add up.
struct MannschaftsErgebnis {
    qint64 PlatzSumme = 0;   // sum of the members' class places
    qint64 ZeitSumme = 0;    // teams: whole seconds; relays: milliseconds
    qint64 EinlaufSumme = 0; // teams: sum of the members' finish ranks
    qint32 Anzahl = 0;       // member count
    QString VA_Name;
    QString VA_Ort;
    QString VA_Datum; // short date text
    QString Titel;
    QString MeisterZeit;
    TeilnehmerErgebnisse Mitglieder;
};

using MannschaftsErgebnisse = std::vector<MannschaftsErgebnis>;

// The sorts below order rows[low..high] (inclusive) in place, ascending, with the
// one quicksort whose tie order the printed lists rely on: rows with equal keys
// end up exactly where that quicksort puts them. A range with high <= low changes
// nothing; an index outside the array throws AppError 9.

// Keys: 1 ranking time, 2 class place, 3 class sort index then class place,
// 4 upper-cased first letter of TN_Zuname (its Windows-1252 code), 5 time of the
// scoring basis, 6 overall place. Key 4 on an empty TN_Zuname throws AppError 5;
// another key throws AppError 5.
void QS_SortWertungen(TeilnehmerErgebnisse &rows, qsizetype low, qsizetype high, int key);

// The positions of all rows in the order QS_SortWertungen puts them in, by the
// same key and with the same ties and errors; the rows stay where they are.
std::vector<std::size_t> sortedResultOrder(const std::vector<const TeilnehmerErgebnis *> &rows, int key);

// By the number in Sortierschluessel; a text that is no number throws AppError 13.
void QS_SortStaffelwertung(TeilnehmerErgebnisse &rows, qsizetype low, qsizetype high);
void QS_SortMannschaftswertung(TeilnehmerErgebnisse &rows, qsizetype low, qsizetype high);
void QS_SortStartlisteStaffel(TeilnehmerErgebnisse &rows, qsizetype low, qsizetype high);

void QS_SortMannschaftenPlatz(MannschaftsErgebnisse &teams, qsizetype low, qsizetype high);  // PlatzSumme
void QS_SortMannschaftenZeit(MannschaftsErgebnisse &teams, qsizetype low, qsizetype high);   // ZeitSumme
void QS_SortMannschaftenPunkte(MannschaftsErgebnisse &teams, qsizetype low, qsizetype high); // EinlaufSumme
