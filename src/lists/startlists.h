#pragma once

#include <QString>

class ListPrintState;
struct ListFilter;
namespace vsp {
class Document;
}

// The printed start lists (list generators, listframe.h): one row per entry
// of the start-list page's filter (readStarters) under group headings. Also a
// list whose filter kept no row is drawn to its end (an empty document, the
// printed flag untouched); nothing found by the query: "Keine Daten für die
// Startliste gefunden!".

// By age class and discipline; tag "StartlisteKL".
bool PL_PrintStartlisteAK(vsp::Document &printer, ListPrintState &state, qint32 laRef, const ListFilter &filter,
                          bool &printed);
// By start number, each race from the second on a new page; tag "StartlisteSTN".
bool PL_PrintStartlisteSTN(vsp::Document &printer, ListPrintState &state, qint32 laRef, const ListFilter &filter,
                           bool &printed);
// By participant name, each race from the second on a new page; tag "StartlisteTN".
bool PL_PrintStartlisteTN(vsp::Document &printer, ListPrintState &state, qint32 laRef, const ListFilter &filter,
                          bool &printed);
// By club in name order, each club's entries by start number under the club's
// title; a club that ends one race and begins the next runs on as one group;
// tag "StartlisteVE".
bool PL_PrintStartlisteVE(vsp::Document &printer, ListPrintState &state, qint32 laRef, const ListFilter &filter,
                          bool &printed);

// The relay start list: every entry of the race whose relay attribute is
// filled in, in the order of relay start number and leg (equal pairs keep the
// query's order), a title "name (Staffelnummer n)" wherever the relay name
// changes. It applies no list filter; of the relay page's filter only the
// special-ranking code counts, by the relay rule: the code as typed must occur
// in the attribute's code (trimmed, case-sensitive); an empty code keeps every
// row. Tag "StartlisteStaffel" (no heading repeated on later pages).
bool PL_PrintStartlisteStaffel(vsp::Document &printer, ListPrintState &state, qint32 laRef, const ListFilter &filter,
                               bool &printed);
