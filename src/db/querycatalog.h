#pragma once

#include <QString>
#include <span>

// The stored-query catalogue compiled into the program: one string per id, the
// query name, "§" and the SQL text (SQLite dialect, with a leading PARAMETERS
// clause where the query takes parameters). Ids 9998 and 9999 hold the first
// and last id as text.
struct CatalogString {
    int id;
    const char *text; // UTF-8
};

// The string with that id, or an empty text when the catalogue has none.
QString catalogString(int id);

// The groups the catalogue is assembled from, one file each.
std::span<const CatalogString> catalogVersion();        // version row
std::span<const CatalogString> catalogEventStructure(); // events, races, classes, disciplines, teams
std::span<const CatalogString> catalogPeople();         // clubs, participants, registrations, chips
std::span<const CatalogString> catalogEntries();        // entries and split times
std::span<const CatalogString> catalogLayouts();        // certificate and label layouts, event report
std::span<const CatalogString> catalogLists();          // lists, certificates, statistics, upload
