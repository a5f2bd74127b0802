#pragma once

#include <QString>

class ListPrintState;
struct ListFilter;
namespace vsp {
class Document;
}

// The printed start lists: every entry of the chosen race, or of every race of
// the current event (race 0), one row per entry under group headings, drawn
// into the print window's document with its list state.
//
// Arguments as the print window passes them: race key (0 = all races of the
// current event), the start-list page's list filter, and the printed flag,
// which a list sets True for each drawn row and never sets False. A chosen race
// lists its own entries, whichever event it belongs to. The rows are those of
// readStarters.
//
// Result: True when the document was drawn to its end (also when the filter
// kept no row: an empty document, the printed flag untouched); False when the
// query found no entry ("Keine Daten für die Startliste gefunden!", no
// document) or a failure was reported through the common error dialog.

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

// The relay start list: every entry of the race (race 0: of every race of the
// current event) whose relay attribute is filled in, in the order of relay
// start number and leg (equal pairs keep the query's order), a title
// "name (Staffelnummer n)" wherever the relay name changes. It applies no list
// filter; of the relay page's filter only the special-ranking code counts, by
// the relay rule: the code as typed must occur in the attribute's code
// (trimmed, case-sensitive); an empty code keeps every row. Tag
// "StartlisteStaffel" (no heading repeated on later pages). Result and printed
// flag as above.
bool PL_PrintStartlisteStaffel(vsp::Document &printer, ListPrintState &state, qint32 laRef, const ListFilter &filter,
                               bool &printed);
