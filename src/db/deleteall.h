#pragma once

#include "core/logsink.h"

// The main window's two clean-up commands on the working database gDatenbank,
// without their question (the command asks first). Both show the progress
// window while they work and run in one transaction: either everything is done
// and reported so, or, on a refusal, nothing is changed and the refusal is
// reported. True when done.

// Empties the file of every event, its structure and entries (split times
// included), registrations, participants with their chip numbers, clubs,
// associations and layouts; the key counters of the emptied tables start again
// at 1, and the default records are made again at once.
bool deleteAllData(LogSink &report = userMessages());

// Removes the participants entered in no race (and their chip numbers), then
// the clubs that neither a participant nor an event refers to. The club
// "ohne Verein" and the organiser's club always stay.
bool deleteUnusedData(LogSink &report = userMessages());
