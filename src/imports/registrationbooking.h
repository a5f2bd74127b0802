#pragma once

#include "core/logsink.h"
#include "db/registrations.h"

#include <QString>
#include <functional>

// The booking of waiting registrations: each registration of an event becomes
// a club (found or new), a participant (found or new) and an entry with a start
// number in the one race whose age class fits its sex and birth year.

// The row of the age-class query a registration is booked into.
struct BookingRace {
    qint32 KL_REF = 0;
    qint32 DI_REF = 0;
    qint32 LA_REF = 0;
    qint32 VA_REF = 0;
    bool LA_AutoStartNr = false;
    qint32 LA_NKG_von = 0;
    qint32 LA_NKG_bis = 0;
    QString LA_Name; // trimmed
};

// A start number for a registration's entry. One the registration brings
// itself (a chip number) must be free in the race; a number of the race's
// range or of the caller's rule is taken as it is.
struct StartNumber {
    StartNumber(qint32 number) : number(number) {} // NOLINT: a plain number is the common case
    static StartNumber mustBeFree(qint32 number)
    {
        StartNumber n(number);
        n.checkedFree = true;
        return n;
    }
    qint32 number = 0;
    bool checkedFree = false;
};

// The start number a registration's entry gets in the chosen race. Each caller
// brings its own; entries booked earlier in the same run count.
using StartNumberRule = std::function<StartNumber(const AnmeldeSatz &registration, const BookingRace &race)>;

// One above the highest number of the race within its event, from LA_NKG_von + 1
// up to LA_NKG_bis; 0 once the range is used up (or the highest number lies
// outside it).
qint32 rangeStartNumber(const BookingRace &race);
// The fixed-width files' rule: races with automatic numbers by their range,
// other races 0.
qint32 fixedWidthStartNumber(const AnmeldeSatz &registration, const BookingRace &race);
// The CSV files' rule: races with automatic numbers by their range, other races
// one above the highest start number of the event.
qint32 csvStartNumber(const AnmeldeSatz &registration, const BookingRace &race);

// Books every waiting registration of the event (those of other events stay),
// in the order of surname and first name, in one transaction. Every
// registration gets its lines in log: "-I- … eingebucht!" once its entry is
// stored, or an "-E-" line saying why it waits (a start number that must be
// free and is not: "-E- Teilnehmer V, N: Startnummer n ist bereits vergeben!"; a
// number beyond the field's range). A registration whose entry was
// stored, or whose participant is entered in the race already, is deleted by
// its key (AM_REF), its texts as stored; one that waits leaves no new club or
// participant behind. One whose delete removes nothing keeps waiting with
// nothing of it booked: "-E- Teilnehmer V, N: Die Anmeldung konnte nicht
// gelöscht werden, …", and the pass closes with a line counting them. A database failure takes
// the whole run back: an "-E-" line, the message "Buchung der Anmeldungen wurde
// zurückgenommen!" with the failure's reason below it to messages, and False;
// every registration then waits.
bool BookAnmeldungen(qint32 vaRef, const StartNumberRule &startNumber, LogSink &log,
                     LogSink &messages = userMessages());
