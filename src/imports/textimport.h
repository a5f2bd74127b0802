#pragma once

#include "core/logsink.h"
#include "core/nz.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Participants and clubs from text files whose fields stand in fixed columns.
// Columns count from 1 in a line whose leading and trailing blanks are removed
// (tabs are no blanks); the user types each field's first and last column.

// The texts of a field's two boxes, as typed.
struct ColumnBounds {
    QString from;
    QString to;
};

// The lines of a text file as every outside file is read (decodeOutsideText:
// each line UTF-8 or Windows-1252, no byte-order mark), decoded whole, split
// at CR LF, LF or a lone CR; nullopt when the file cannot be opened.
std::optional<QStringList> readTextLines(const QString &path);

// The trimmed run from the from column through the to column, shortened where
// the line ends first. Empty unless both boxes hold whole numbers with
// 1 <= from <= to.
QString cutField(const QString &line, const ColumnBounds &bounds);

// The preview: the 100-column ruler, then the first 30 non-empty lines with
// every tab shown as a blank and a "|" in the column before each field and after
// it, replacing what stood there, so each character keeps its column. A bound
// marks only when its trimmed text is the column's plain decimal text.
inline constexpr int kPreviewLines = 30;
QString previewRuler();
struct PreviewMarks {
    QSet<int> from; // a "|" before these columns
    QSet<int> to;   // a "|" after these columns
};
PreviewMarks previewMarks(const QStringList &fromBoxes, const QStringList &toBoxes);
QString markedPreviewLine(QString line, const PreviewMarks &marks);
struct PreviewText {
    QString text; // ruler and lines, each ended by CR LF
    int lines = 0;
};
// nullopt when the file cannot be opened.
std::optional<PreviewText> previewFile(const QString &path, const PreviewMarks &marks);

// One line's values, as they are stored. A participant line leaves the club's
// number 0 and its other texts empty.
struct TeilnehmerVereinSatz {
    QString surname;   // TN_Vorname
    QString firstName; // TN_Zuname
    QString sex;       // "m" or "w"
    qint32 birthYear = 0;
    QString startPass;            // used when importStartPass
    bool importStartPass = false; // else a found participant keeps its stored number
    qint32 clubNumber = 0;
    QString clubName;
    QString contact;
    QString street;
    QString postcode;
    QString town;
    QString phone;
};

// The boxes of the tab "Teilnehmer".
struct ParticipantColumns {
    ColumnBounds surname, firstName, fullName, year, sex, club, startPass;
    QString century;    // put before a two-digit year, a birth date's too
    QString defaultSex; // "M" or "W", taken as typed, for any other sex
    bool importStartPass = false;
};

// A club field the user may leave out.
struct OptionalColumn {
    ColumnBounds bounds;
    bool used = false;
};
// The boxes of the tab "Vereine".
struct ClubColumns {
    ColumnBounds name;
    OptionalColumn number, contact, street, postcode, town, phone;
};

// A line's record and what is wrong with it; a line with faults is not stored.
// The year field holds a year or a birth date in digits (core/yearfield.h),
// whose year is stored; anything else is a fault.
// A text longer than its field is cut at the field's width, cut naming it.
// heading: the line is one of captions (core/headingline.h: a participant's
// by its surname, first name, year and sex as the columns cut them, the full
// name whole when it holds no comma; a club's by isClubHeading).
struct LineCheck {
    TeilnehmerVereinSatz record;
    QStringList faults;
    QStringList cut;
    bool heading = false;
};
LineCheck participantLine(const QString &line, const ParticipantColumns &columns);
LineCheck clubLine(const QString &line, const ClubColumns &columns);

// What became of a good line: stored (counted), dropped (the next line follows)
// or the run ends.
enum class LineStored { Stored, Dropped, EndRun };

// Reads the file line by line: blank lines, lines beginning with ";" and a
// heading as the first line left are passed over, a line with faults brings the
// question "Fehler in Zeile: " (Yes goes on, No ends the run), a good line goes
// to store. The run is one transaction with a savepoint per line, so a line is
// stored whole or not at all; it is committed before every question, so no
// answer takes a stored line back. What store reports about a line is held
// until the line is undone and goes to refused as one "-E- Zeile n: …" line
// each, never to a box. A fault of the database file that a store reports ends
// the run: its line is undone, the lines before it are committed and the
// AppError passes to the caller, which says it once. A commit that fails takes
// its lines back and ends the run the same way. counted is told the lines
// stored as each is, and at the end of a run so ended the lines committed.
// Returns the number of stored lines, nullopt when the file cannot be opened
// ("Keine Datei gefunden!" shown).
struct TextImportRun {
    QString title; // of the questions
    std::function<LineCheck(const QString &line)> check;
    std::function<LineStored(const TeilnehmerVereinSatz &record, LogSink &report)> store;
    std::function<void(int count)> counted;
    // Told "Zeile n: …" for each stored line that had a text cut, naming the fields.
    std::function<void(const QString &line)> cut;
    // Told "-E- Zeile n: …" for each refusal a store reported (the line not
    // stored, or the run ended by it).
    std::function<void(const QString &line)> refused;
    // Told when the first line is passed over as a heading.
    std::function<void()> heading;
};
std::optional<int> importTextFile(const QString &path, const TextImportRun &run);

// What a run reads, for its messages: the noun for one and for more.
struct ImportedThings {
    QString one;
    QString many;
};
inline const ImportedThings kImportedParticipants{QStringLiteral("Teilnehmer"), QStringLiteral("Teilnehmer")};
inline const ImportedThings kImportedClubs{QStringLiteral("Verein"), QStringLiteral("Vereine")};

// The error dialog's message when a fault of the file ended a run that had
// stored that many lines, which stay: "Einlesen abgebrochen, es wurde nichts
// eingelesen.", "… es wurde nur 1 Verein eingelesen.", "… es wurden nur 3
// Vereine eingelesen."
QString abandonedImportText(int stored, const ImportedThings &things);
