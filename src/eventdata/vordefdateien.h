#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace widgets {
class DataCombo;
}

// The predefinition files of the program folder: standard age classes
// ("Klassenliste.txt"), disciplines ("Diszipline.txt") and regional associations
// ("Landesverbaende.txt"). Each is text of fixed-column lines after
// four comment lines; the user keeps them by hand or lets the program write them.
//
// Reading, the same for all three: a line ends at CR LF, CR or LF; it is trimmed
// of blanks (not tabs) at both ends; an empty line or one starting with ";" is
// skipped; columns are counted from 1 on the trimmed line, a range beyond the
// line's end is empty, and each field is trimmed of blanks.
//
// Used by the age-class window (both combos), the disciplines window (the
// discipline combo) and the regional-associations window (loading and writing
// the association file).

enum class VordefKind { Klassen, Diszipline, Landesverbaende };

// The file's name ("Klassenliste.txt" …) and its full path in the program folder.
QString vordefFileName(VordefKind kind);
QString vordefFilePath(VordefKind kind);

// --- reading

// The fields of every data line of a file's bytes, in file order (read as
// every outside text is, decodeOutsideText; columns count characters):
// Klassen: code (columns 1-9), description (10-34), sex (36, lower case), age
// from (40-42), age to (45-47); Diszipline and Landesverbaende: code (1-8),
// description (9 to the end of the line).
std::vector<QStringList> parseVordefLines(VordefKind kind, const QByteArray &bytes);
// The same from the kind's file; nullopt when it cannot be opened.
std::optional<std::vector<QStringList>> readVordefFile(VordefKind kind);

// Fill the age-class window's combos ("Kurzzeichen", "Beschreibung", "M/W",
// "Von", "Bis" / "Kurzzeichen", "Beschreibung") from their files. A missing file
// shows "Keine vordefinierte Altersklassen-Datei gefunden!" (or "… Disziplin-
// Datei …"), leaves the combo empty and disabled, and answers false. A class
// file with an age "Von" or "Bis" outside 0…150 is refused the same way, with
// no message of its own (the window names the list as not loaded).
bool LoadVordefKlassen(widgets::DataCombo &combo);
bool LoadVordefDiszipline(widgets::DataCombo &combo);
// The disciplines window's reader: as LoadVordefDiszipline, without a result.
void DI_LoadVordefDatei(widgets::DataCombo &combo);

// Inserts one regional association (pI_LVA_OhneReferenz) per data line of
// "Landesverbaende.txt", with no test for existing ones (loading twice inserts
// twice); an empty field goes in as the form of empty texts (one blank), a line
// the database refuses is left out. A missing file shows "Keine
// vordefinierte Landesverbände-Datei gefunden!". Returns the number inserted;
// the caller reloads its grid in every case.
int LVA_LoadVordefDatei();

// A predefined class's birth years from its ages "Von" and "Bis" (the number at
// the start of each, 0 without one): from = year minus the larger age, to = year
// minus the smaller, so the range is never reversed. The ages are those of a
// loaded class file, so within 0…150.
struct BirthYears {
    int from = 0;
    int to = 0;
};
BirthYears birthYearsOfAges(const QString &ageFrom, const QString &ageTo, int currentYear);

// --- writing

// The four header lines of a file, each ended by CR LF.
QString vordefHeader(VordefKind kind);
// One data line, fields left-aligned in their columns, cut at their widths:
// class code 10, description 25, sex 1 (36 characters); discipline code 8,
// description 80 (88); association code 8, description 40 (48).
QString vordefLine(VordefKind kind, const QString &code, const QString &description, const QString &sex = QString());
// The whole file text (header and one line per row of the kind's query, CR LF)
// for an event (Klassen: pS_KL_GetBy_VARef; Diszipline: pS_DI_GetBy_VARef_2,
// 0 = all events) or for all associations (pS_LVA_GetAllValues); nullopt when the
// query gives no row. Database failures pass to the caller.
std::optional<QString> vordefFileText(VordefKind kind, qint32 eventKey = 0);

// The writers behind the export kind "Vordef. Datei", with their messages. The
// file is replaced only when the new one is complete (CR LF; Windows-1252, or
// UTF-8 behind a byte-order mark when a text does not fit it, TextFileBytes).
// No rows: the old file stays and the user is told so. A file that cannot be
// created: "Kann Vordef. Datei nicht öffnen!". Any other failure: the common
// error dialog under "SaveVordefDatei". Success: "Daten erfolgreich in Datei: ",
// the path, CR, "gespeichert!"; for a UTF-8 file two CR and utf8FileNote.
void KL_SaveVordefDatei(qint32 eventKey);
void DI_SaveVordefDatei(qint32 eventKey);
void LVA_SaveVordefDatei();
