#pragma once

#include "core/logsink.h"
#include "imports/registrationbooking.h"

// The booking of the registrations a portal download leaves waiting.

// The portal's start-number rule: the registration's chip number when it has
// one (it must be free in the race), else the race's next automatic number
// (none once its range is used up: the registration waits), else 0.
StartNumber portalStartNumber(const AnmeldeSatz &registration, const BookingRace &race);

// Books the waiting registrations of the event with the portal's rule and
// counts them; a booking taken back has told messages.
RegistrationBooking bookDownloadedRegistrations(qint32 vaRef, LogSink &log, LogSink &messages = userMessages());
