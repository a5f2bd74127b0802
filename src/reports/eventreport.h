#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <optional>

// The figures and the stored reports of the event report: birth-year bands,
// entrants and finishers by sex and band, the club count, the header of an
// event and its organiser, and the rows of table Veranstaltungsbericht.

// One birth-year band, both years included.
struct Jahrgangsband {
    int upper = 0;
    int lower = 0;
};
using Jahrgangsbaender = std::array<Jahrgangsband, 5>;

// The five bands of the year: Y…Y-15, Y-16…Y-19, Y-20…Y-29, Y-30…Y-49, Y-50…Y-100.
Jahrgangsbaender berichtJahrgaenge(int year);
// The band (0…4) that holds the birth year, the first that does; -1 for none.
int jahrgangsband(const Jahrgangsbaender &bands, int birthYear);

// The counts of one event by band: entrants and finishers of men and of women,
// the rows read, the entries of a class whose sex code is neither men's nor
// women's, and those whose birth year lies in no band.
struct BerichtZaehlung {
    std::array<int, 5> maennerGemeldet{};
    std::array<int, 5> maennerImZiel{};
    std::array<int, 5> frauenGemeldet{};
    std::array<int, 5> frauenImZiel{};
    int rows = 0;
    int unassignable = 0;
    int outsideBands = 0;
};

// One pass over the entries of the event (pS_VABerichtCounter) in the progress
// window. A finisher (gross time above 0 ms) counts as entrant and finisher.
// The sex code "m" counts for men, "w" and "f" for women (any case); any other
// code makes the entry unassignable, whatever its birth year.
BerichtZaehlung countTeilnehmer(qint32 vaRef, const Jahrgangsbaender &bands);
// What the user is told after the count: the entries that could not be placed,
// or that there were none; empty when everything was counted.
QString countMessage(const BerichtZaehlung &count);

// The distinct clubs of the event's entries with a gross time of a second or
// more (pS_GetAnzVereine).
qint32 GetAnzVereine(qint32 vaRef);

// The header boxes (0, 1, 2, 4, 5, 6, 7, 8, 59, 64) of the event and its
// organiser club, each value trimmed and an empty one as one blank; nullopt
// when there is no such event.
std::optional<std::map<int, QString>> berichtHeader(qint32 vaRef);

// The race types by their stored code.
inline const QStringList kLaufarten = {QStringLiteral("Cross/Wald"), QStringLiteral("Strasse"),
                                       QStringLiteral("Berg"),       QStringLiteral("Bahn"),
                                       QStringLiteral("Volkslauf"),  QStringLiteral("Ultralauf")};
inline constexpr int kLaufartStrasse = 1;

// A stored report as the window writes and reads it: texts as the boxes hold
// them, the three numbers as their box texts.
struct BerichtSatz {
    qint32 vaRef = 0;
    QString beschreibung;
    QString logo, adresse, begin, bezirk, kreis, vereinsnummer;
    QString mitarbeiter, kampfrichter, teilnehmer; // boxes 29, 30, 27
    int laufart = 0;
    QString text1, text2, text3, text4, text5; // boxes 61, 60, 62, 67, 68
};

// Why the report cannot be stored as it stands, naming the box: a number beyond
// its 16-bit field, remarks longer than their field; empty when it can.
QString berichtFehler(const BerichtSatz &satz);

// Inserts a new report (pI_VB_Import) and answers its key; 0 when no row was
// added. A database failure throws.
qint32 insertBericht(const BerichtSatz &satz);
// Rewrites the report (pU_VB_byVB_Ref); the rows changed. A failure throws.
int updateBericht(qint32 vbRef, const BerichtSatz &satz);
// The report (pS_VB_byVB_Ref); nullopt when there is none. Its description is
// left empty: the window shows it in its list.
std::optional<BerichtSatz> loadBericht(qint32 vbRef);
// Deletes the report (pD_VB_byVB_Ref); the rows deleted. A failure throws.
int deleteBericht(qint32 vbRef);
