#pragma once

#include "db/workingdatabase.h"
#include "platform/dao/dao.h"

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

// Reading one record, or a small set, by key. The recordset getters hand the
// open set to the caller, positioned on the first row or empty; a database
// failure passes to the caller. None of them writes or shows anything.

// One race, as the race-day entry screen needs it.
struct LaufSatz {
    qint32 LA_Ref = 0;
    QString LA_Name; // always 80 characters, blank-padded
    bool LA_AutoStartNr = false;
    qint32 LA_NKG_von = 0; // start-number range; 0 when the field is Null
    qint32 LA_NKG_bis = 0;
    qint32 VA_Ref = 0; // the race's event
};

// One team definition of an event.
struct MannschaftsDefinition {
    qint32 MA_REF = 0;
    qint32 VA_REF = 0;
    QString MA_Beschreibung;  // 80 characters, blank-padded
    QString MA_Altersklassen; // 255 characters, blank-padded: "/7/9/"
    qint32 MA_Wertungsmodus = 0;
    qint32 MA_AnzTeilnehmer = 0;
    qint32 MA_SortIndex = 0;
    QString MA_MeisterZeit; // trimmed; " " when empty
};

dao::Recordset DB_VE_GetByIndex(qint32 veRef);
dao::Recordset DB_UK_GetByIndex(qint32 ukRef);
dao::Recordset DB_KL_GetByIndex(qint32 klRef);
dao::Recordset DB_VA_GetByIndex(qint32 vaRef);
// Single column VE_Name: the organising club of the event.
dao::Recordset DB_VA_GetVE_Name(qint32 vaRef);
// Disciplines of the class; 0 gives those of every class.
dao::Recordset DB_DI_GetBy_KLRef(qint32 klRef);
dao::Recordset DB_DI_GetByIndex(qint32 diRef);
dao::Recordset DB_LA_GetByIndex(qint32 laRef);
dao::Recordset DB_TN_GetByIndex(qint32 tnRef);

// Team definitions of the current event (setting Default VA); key 0 gives all
// of them. True when there is at least one; the set is returned either way.
bool DB_MA_GetByIndex(qint32 maRef, dao::Recordset &result);
// Lines of the layout in line order; 0 gives the lines of every layout.
bool DB_UKZ_GetBy_UKRef(qint32 ukRef, dao::Recordset &result);
// False leaves the record as it was. Key 0 takes the first race of the file.
bool DB_LA_GetBy_LARef(qint32 laRef, LaufSatz &race);
// UKF_Text of the certificate field of that name; "" when there is none.
QString DB_UKF_GetByName(const QVariant &name);
// The event's team definitions whose class list holds "/klRef/", in the order
// the query delivers them. Without a match the list is left untouched.
bool DB_MA_GetBy_VARef(qint32 vaRef, qint32 klRef, std::vector<MannschaftsDefinition> &definitions);

// The list header and footer of an event: its row of table VAZusatz, a field
// without a value as an empty text.
struct EventListTexts {
    QString headerText;
    QString headerBitmap;
    QString footerText;
    QString footerBitmap;
    bool operator==(const EventListTexts &) const = default;
};
// The event's row as stored; nullopt when it has none. The one read of the row.
std::optional<EventListTexts> DB_VAZ_GetByIndex(qint32 vaRef);
// What the event's lists carry: its row, else no header text and the default
// list footer (the maker's web address). Making an event current writes these
// texts to the list-print settings; a list of another event prints them.
EventListTexts LoadVAZusatz(qint32 vaRef);

// Helpers shared by the database routines.

// The key in that field of the current row; AppError 3021 when there is none.
qint32 keyField(const dao::Recordset &rs, const char *field);
// The form an empty optional text is stored in: one blank. Other texts unchanged.
QString storedText(const QString &text);
// Text cut to length and blank-padded to it.
QString fixedText(const QString &text, int length);
