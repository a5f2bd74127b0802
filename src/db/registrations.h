#pragma once

#include "core/logsink.h"

#include <QString>
#include <vector>

// Waiting registrations (table Anmeldung): the in-memory record and the
// routines that read and delete them. Registrations of every event wait in the
// one table until they are booked, taken over on the results screen or deleted.

// One registration. The texts are of fixed width: the routines hand them to the
// database blank-padded to their width (cut when longer) and fill them so when
// they read a row; a caller may set them unpadded.
struct AnmeldeSatz {
    qint32 AM_REF = 0;
    qint32 VA_REF = 0;
    QString AM_Name;    // surname, 80
    QString AM_Vorname; // 80
    qint32 AM_Jahrgang = 0;
    QString AM_Geschlecht; // 1
    QString AM_Verein;     // club name, 80
    qint32 AM_Chipnummer = 0;
    QString AM_StartpassNr; // 25
    QString AM_EMail;       // 80
    QString AM_Lauf;        // name of the race asked for, 80
};

// The record as the table holds it: every text blank-padded to its width, a
// longer one cut there.
AnmeldeSatz fixedWidth(AnmeldeSatz registration);

// Stores the registration as a new row of its event, its texts at full width,
// in a transaction of its own (a savepoint inside the caller's). True when a
// row was stored; count is then 1. A value the table refuses (the same person
// registered for the event already, an event that does not exist, a number
// beyond the field's range) stores nothing, shows nothing and answers False,
// count unchanged. A fault of the file itself (locked, read-only, damaged)
// throws its AppError, so that a run of many stops once instead of refusing
// every line.
bool pI_Anmeldung(const AnmeldeSatz &registration, qint32 &count);

// Mode 0: every registration of every event, by surname and first name; mode 1:
// the one with the key's AM_REF within the key's event. True
// when at least one was read: records then holds them at 0..count-1 (and one
// more empty element at count); without rows records and count stay as they
// were. Runs in a transaction of its own (a savepoint inside the caller's). A
// failure (another mode included) is reported with "Fehler beim SELECT!" under
// the name "pS_Anmeldung" (a window shows the common error dialog) and answers
// False.
bool pS_Anmeldung(qint32 mode, const AnmeldeSatz &key, std::vector<AnmeldeSatz> &records, qint32 &count,
                  LogSink &report = userMessages());

// Mode 0 deletes every registration of the key's event, mode 1 the one with
// the key's event and AM_REF, mode 2 those of the key's event whose surname,
// first name, birth year, sex and club equal the key's (texts compared without
// surrounding blanks and without regard to case). True when at least one row
// went; count is set then. With ownTransaction the delete runs in a transaction
// of its own, else inside the caller's. A failure is reported with "Fehler
// beim DELETE!" under the name "pD_Anmeldung" (its own transaction rolled back,
// the caller's left open) and answers False.
bool pD_Anmeldung(qint32 mode, const AnmeldeSatz &key, qint32 &count, bool ownTransaction,
                  LogSink &report = userMessages());

// The delete of pD_Anmeldung without its reporting, for a caller whose own
// transaction must end on any failure: the rows deleted; AppError on a database
// failure or an unknown mode.
int deleteRegistrations(qint32 mode, const AnmeldeSatz &key);
