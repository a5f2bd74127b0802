#pragma once

// The main window's two clean-up commands on the working database gDatenbank.
// Both ask first, show the progress window while they work, and run in one
// transaction: either everything is done or, on a refusal, nothing is changed
// and the user is told so.

// Empties the file of every event, its structure and entries (split times
// included), registrations, participants with their chip numbers, clubs,
// associations and layouts; the key counters of the emptied tables start again
// at 1, and the default records are made again at once.
void DB_DeleteAllData();

// Removes the participants entered in no race (and their chip numbers), then
// the clubs that neither a participant nor an event refers to. The club
// "ohne Verein" and the organiser's club always stay.
void DB_DeleteUnusedData();
