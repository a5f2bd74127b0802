#pragma once

#include <QString>
#include <initializer_list>

namespace widgets {
class DataCombo;
}

// The fill routines of the print window's pick lists: each empties its lists,
// adds its fixed first rows and one row per record of its stored query, cells
// in column order as the record gives them (Null adds an empty cell). A list
// keeps the text it shows; which text and hidden box a routine sets afterwards
// is the window's part. Failures pass to the caller, except for the label
// layouts, which report their own.

using PickLists = std::initializer_list<widgets::DataCombo *>;

// "Alle Vereine", then each club with an entry in a race of the event (of any
// event for 0), by name. True when the query found a club.
bool fillClubList(widgets::DataCombo &clubs, qint32 vaRef);

// The event's races (every race for 0) in stored order, "LA_Name", LA_REF, in
// every list; the lists in withAllRow begin with "Alle Läufe einer
// Veranstaltung" (0) when there is a race at all. Returns the first race's key,
// 0 when there is none.
qint32 fillRaceLists(PickLists lists, PickLists withAllRow, qint32 vaRef);

// "Alle Altersklassen" (0), "Alle Altersklassen (sortiert)" (9999), then every
// class with a placed entry in the race (for 0: in any race the race list
// holds, the page's event's), by sort index. The places are read as stored:
// the caller ranks what is owed first.
void fillClassList(widgets::DataCombo &classes, qint32 laRef, const widgets::DataCombo &races);

// "Keinen LV berücksichtigen" (-), then every regional association with its code.
void fillAssociationLists(PickLists lists);

// Team list modes: "Liste drucken" (-); relay modes "Startliste drucken" (S),
// "Ergebinsliste drucken" (-), "HTML-Liste drucken" (H), "CSV-Liste drucken"
// (C); then every certificate layout in both.
void fillListModeLists(widgets::DataCombo &teams, widgets::DataCombo &relays);

// "Alle Mannschaften" (-), then the event's team definitions.
void fillTeamList(widgets::DataCombo &teams, qint32 vaRef);

// Every label layout by name, key first. A failure is reported through the
// common error dialog ("FillComboEtikette"); the list keeps the rows added so far.
void fillLabelLayoutList(widgets::DataCombo &labels);

// Every certificate layout: name, description, key.
void fillCertificateLayoutList(widgets::DataCombo &layouts);

// "alle", "männlich", "weiblich".
void fillSexList(widgets::DataCombo &sexes);

// The distinct special-ranking codes of the classes of the event's races, each
// with the key 0.
void fillSpecialCodeLists(PickLists lists, qint32 vaRef);

// The caption texts of the fixed rows the window shows as a list's text.
inline const QString kAllEvents = QStringLiteral("Alle Veranstaltungen");
inline const QString kAllRaces = QStringLiteral("Alle Läufe einer Veranstaltung");
inline const QString kAllClasses = QStringLiteral("Alle Altersklassen");
inline const QString kAllClassesSorted = QStringLiteral("Alle Altersklassen (sortiert)");
inline const QString kNoAssociation = QStringLiteral("Keinen LV berücksichtigen");
inline const QString kAllClubs = QStringLiteral("Alle Vereine");
inline const QString kAllTeams = QStringLiteral("Alle Mannschaften");
inline const QString kPrintList = QStringLiteral("Liste drucken");
inline const QString kPrintStartList = QStringLiteral("Startliste drucken");
