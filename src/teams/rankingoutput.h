#pragma once

#include "core/ergebnis.h"
#include "gui/listprint.h"

#include <QString>
#include <optional>

// What the team and relay tabs of the print window hand to their scoring runs,
// besides the list state: the boxes as the user typed them. The scoring reads
// them as it needs them.
struct RankingPageValues {
    // Which option of "Anzahl der Urkunden pro Mannschaft" (or "pro Staffel") is chosen.
    enum class Copies {
        None,       // none chosen
        EachMember, // "Jeder Teilnehmer einer Mannschaft" / "einer Staffel"
        OnePerTeam, // "Eine Urkunde pro Mannschaft" / "pro Staffel"
        Typed       // "noch mehr Urkunden ->": the number in copiesText
    };

    QString maxBlocks = QStringLiteral("8"); // blocks per page (edtMaxMANBlöcke, edtMaxStaffelBlöcke)
    Copies copies = Copies::None;
    QString copiesText; // edtAnzManUrkunden, edtAnzStaffelUrkunden
    QString placeFrom;  // edtUKMvon, edtStaffelUKMvon
    QString placeTo;    // edtUKMbis, edtStaffelUKMbis
    QString raceText;   // relays: the text of the race combo, names the proposed file
};

// Blocks per page: the box's whole number when it is one above 0, else 8.
qint32 blocksPerPage(const QString &box);

// The whole number a box begins with (its leading number rounded halves to
// even), or nothing when the text does not begin with a number.
std::optional<qint32> leadingWholeNumber(const QString &box);

// A place box: its leading number rounded, 0 for a text without one.
qint32 placeBoxValue(const QString &box);

// The team and relay rankings written to an HTML or CSV file. The HTML and
// CSV list writers implement these; the scoring run opens the file once,
// writes every ranking of the run, for HTML the footer, and closes it.
class RankingFileWriter {
public:
    virtual ~RankingFileWriter() = default;
    // Opens the file for writing, asking before an existing file is replaced.
    // False when the user declines or the file cannot be created (the writer
    // has said why); nothing is written then.
    virtual bool open(const QString &path) = 0;
    // The three footer cells "left|centre|right" and the end of the document
    // (HTML only; the scoring does not call it for CSV).
    virtual void writeFooter(const QString &cells) = 0;
    // Puts the file in place; false when that failed or the file was dropped
    // after a failure (the writer has said why).
    virtual bool close() = 0;
    // Drops the open file unwritten, for a run that failed on its way: the old
    // file stays as it was.
    virtual void discard() = 0;
};

class TeamFileWriter : public virtual RankingFileWriter {
public:
    // One team definition's ranking: teams 0..teamCount-1 of the given size,
    // ranked by the scoring mode's sum (0 EinlaufSumme, 1 PlatzSumme, 2 ZeitSumme
    // in whole seconds), under the definition's title.
    virtual void writeTeams(const MannschaftsErgebnisse &teams, qint32 teamCount, qint32 teamSize, qint32 scoringMode,
                            const QString &title, const ListendruckEinstellungen &settings) = 0;
};

class RelayFileWriter : public virtual RankingFileWriter {
public:
    // The relays of one race, ranked by ZeitSumme in milliseconds.
    virtual void writeRelays(const MannschaftsErgebnisse &relays, const ListendruckEinstellungen &settings) = 0;
};

// The footer cells of a ranking file of the event vaRef: "date time|footer
// text|", the event's footer text (listPageTexts).
QString rankingFileFooter(const ListendruckEinstellungen &settings, qint32 vaRef);
