/*
 * Hands BookAnmeldungen the portal's start-number rule as a callback; the rule merely returns a
 * number, while the booking and counting happen in BookAnmeldungen.
 */
#include "online/bookdownload.h"

StartNumber portalStartNumber(const AnmeldeSatz &registration, const BookingRace &race)
{
    if (registration.AM_Chipnummer != 0)
        return StartNumber::mustBeFree(registration.AM_Chipnummer);
    return race.LA_AutoStartNr ? rangeStartNumber(race) : StartNumber(0);
}

RegistrationBooking bookDownloadedRegistrations(qint32 vaRef, LogSink &log, LogSink &messages)
{
    return BookAnmeldungen(vaRef, portalStartNumber, log, messages);
}
