#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// The starter list of a pursuit start for the stopwatch program: one line
// "start number;start number;HH:MM:SS" per entry with a gross time, race by
// race in the order of the gross times. The first row starts at the start
// time, every other one later by its gap to the first row's gross time,
// rounded to whole seconds (a half to the even second).

struct StarterRow {
    qint32 startNr = 0; // 0 for an entry without a number
    qint32 grossMs = 0;
};

// The entries of pS_GetStoppuhrDaten for event, race and class (0: all).
std::vector<StarterRow> readStopwatchStarters(qint32 vaRef, qint32 laRef, qint32 klRef);

// The seconds of the day of a start time "HH:MM:SS"; nullopt when a position
// is no digit (the mask's "_") or hours, minutes or seconds are out of range.
std::optional<int> startTimeSeconds(const QString &text);

// The clock of a runner: the start time moved by the offset, on a 24-hour
// clock that wraps at midnight in both directions.
QString starterClock(int startSeconds, qint64 offsetMs);

// Reads the rows and writes the file whole (Windows-1252) with the progress
// window; True when written. No rows: "Keine Daten für die Stoppuhr
// Starterliste gefunden!" and the file stays as it was; a failure shows the
// common error dialog "MakeStoppuhrStartListe" and keeps the old file.
bool MakeStoppuhrStartListe(qint32 vaRef, qint32 laRef, qint32 klRef, const QString &startTime, const QString &path);
