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
// range or of the caller's rule is taken as it is. A race whose range has no
// number left gives none: the registration waits.
struct StartNumber {
    StartNumber(qint32 number) : number(number) {} // NOLINT: a plain number is the common case
    static StartNumber mustBeFree(qint32 number)
    {
        StartNumber n(number);
        n.checkedFree = true;
        return n;
    }
    static StartNumber rangeUsedUp()
    {
        StartNumber n(0);
        n.usedUp = true;
        return n;
    }
    qint32 number = 0;
    bool checkedFree = false;
    bool usedUp = false;
};

// The start number a registration's entry gets in the chosen race. Each caller
// brings its own; entries booked earlier in the same run count.
using StartNumberRule = std::function<StartNumber(const AnmeldeSatz &registration, const BookingRace &race)>;

// The race's next automatic number within its event (DB_GetNextStartNr: one
// above the highest number inside LA_NKG_von..LA_NKG_bis, from LA_NKG_von + 1,
// never 0); none once the range is used up.
StartNumber rangeStartNumber(const BookingRace &race);
// The fixed-width files' rule: races with automatic numbers by their range,
// other races 0.
StartNumber fixedWidthStartNumber(const AnmeldeSatz &registration, const BookingRace &race);
// The CSV files' rule: races with automatic numbers by their range, other races
// one above the highest start number of the event.
StartNumber csvStartNumber(const AnmeldeSatz &registration, const BookingRace &race);

// What a booking pass did with the event's registrations.
struct RegistrationBooking {
    int booked = 0; // entered now: gone from the store
    // Whose participant was entered in the race already: no second entry, the
    // registration gone from the store, each named in an "-E-" line.
    int alreadyEntered = 0;
    int waiting = 0; // still in the store, each named in an "-E-" line
    // Of those waiting, the ones whose booking was taken back because their
    // delete removed nothing.
    int notDeleted = 0;
    // A fault of the file took the whole pass back: every registration waits.
    bool takenBack = false;
    // Some registration was not entered now: it waits or its participant was
    // entered already. A pass that refused none is the only one called whole.
    bool refusedAny() const { return waiting > 0 || alreadyEntered > 0; }
};

// "Anmeldungen: 9 eingebucht, 2 nicht eingebucht." as the closing lines and
// boxes of the registration files and the download say it, with "1 bereits
// eingebucht, " before the last count when a participant was entered already,
// and "(1 davon nicht gelöscht)" before the stop when a delete removed nothing.
QString registrationCountsText(const RegistrationBooking &booking);
// The same as a log's closing line: "-E- …" when the pass refused any
// registration, else "-I- …".
QString registrationCountsLine(const RegistrationBooking &booking);
// The same for a box: below it, while registrations wait, "Die nicht
// eingebuchten Anmeldungen bleiben gespeichert, die Gründe stehen im
// Protokoll.", and for participants entered already "Die Anmeldungen bereits
// eingebuchter Teilnehmer wurden gelöscht, die Namen stehen im Protokoll."
QString registrationCountsBoxText(const RegistrationBooking &booking);

// Books every waiting registration of the event (those of other events stay),
// in the order of surname and first name, in one transaction. Every
// registration gets its lines in log: "-I- … eingebucht!" once its entry is
// stored, or an "-E-" line saying why it waits (a start number that must be
// free and is not: "-E- Teilnehmer V, N: Startnummer n ist bereits vergeben!";
// a race whose range is used up: "-E- Teilnehmer V, N: Keine Startnummer
// ermittelbar! Startnummern-Bereich von - bis in Lauf: L prüfen!"; a number
// beyond the field's range). A registration whose entry was stored, or whose
// participant is entered in the race already, is deleted by its key (AM_REF),
// its texts as stored; one that waits leaves no new club or participant
// behind. One whose delete removes nothing keeps waiting with nothing of it
// booked: "-E- Teilnehmer V, N: Die Anmeldung konnte nicht gelöscht werden,
// …", and the pass closes with a line counting them. The answer counts the
// registrations booked, those whose participant was entered already and those
// left waiting. A database failure takes the
// whole run back: an "-E-" line, the message "Buchung der Anmeldungen wurde
// zurückgenommen!" with the failure's reason below it to messages, and an
// answer that says so; every registration then waits.
RegistrationBooking BookAnmeldungen(qint32 vaRef, const StartNumberRule &startNumber, LogSink &log,
                                    LogSink &messages = userMessages());
