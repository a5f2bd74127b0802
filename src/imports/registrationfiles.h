#pragma once

#include "core/logsink.h"
#include "imports/registrationbooking.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

// Registration files read into the waiting registrations of an event: one
// registration per line, each line stored or given its "-E-" line, the whole
// file in one transaction; then, when asked, the registrations are booked.

// The six field numbers of a CSV file (fields count from 0): name, first name,
// birth year, sex, club and race; race 0 means the file has no race column.
struct CsvColumns {
    int name = 0;
    int firstName = 0;
    int year = 0;
    int sex = 0;
    int club = 0;
    int race = 0;
};

// The captions of the six boxes that hold the field numbers, in their order.
inline const std::array<QString, 6> kCsvColumnCaptions = {QStringLiteral("Name"),     QStringLiteral("Vorname"),
                                                          QStringLiteral("Jahrgang"), QStringLiteral("Geschlecht"),
                                                          QStringLiteral("Verein"),   QStringLiteral("Lauf")};

// The field numbers typed into the six boxes: each a whole number from 0 (the
// race box may also stay empty). A box that holds anything else gives the
// message naming it, and no numbers.
std::optional<CsvColumns> csvColumns(const std::array<QString, 6> &boxes, QString &message);

// What a reading run is given besides the file.
struct RegistrationRun {
    qint32 vaRef = 0;  // the event every registration is stored for
    bool book = false; // book the event's registrations after reading
    // Told the number stored so far after each registration stored, and 0
    // when the file's transaction could not be committed.
    std::function<void(int stored)> counted = {};
};

struct RegistrationReadResult {
    bool opened = false; // false: the file could not be read, nothing was done
    int stored = 0;
    int headings = 0; // lines passed over as headings
    // What the booking did, when the run booked; its counts close the log.
    std::optional<RegistrationBooking> booking;
    // The run booked and the booking was taken back.
    bool bookingFailed() const { return booking && booking->takenBack; }
};

// The closing box of a reading run: "n Anmeldungen eingelesen!", the heading
// lines passed over, after a booking the registrations booked, found entered
// already and left waiting; an information, or an exclamation when the booking
// refused any. Nothing after a booking taken back, which has said so itself.
struct RegistrationReadClosing {
    QString box;
    int style = 0;
};
std::optional<RegistrationReadClosing> registrationReadClosing(const RegistrationReadResult &result);

// Fixed-width lines: surname 1-40, first name 41-80, birth year 81-84, sex 85,
// club 86-125, start pass 126-140, chip number 141-155, race 156-195, e-mail
// 196-275, counted after the line's outer blanks. A year field holding a birth
// date ("01.02.1980", "1980-02-01"; core/yearfield.h) stores its year, one that
// is neither a number nor such a date 1900. CSV lines: fields separated by
// ";", double quotes dropped, "%xx" escapes and "+" decoded. Lines end with CR
// LF, LF or CR; the file is read as every outside file is (decodeOutsideText:
// each line UTF-8 or Windows-1252 by what its letters would be, a CSV file's
// escaped bytes counted with the others; no byte-order mark wherever it stands, also one a
// "%xx" escape makes). A text longer than its field is cut at the field's
// width, with one "-I- …" line naming the fields cut. Each line stored gets
// "-I- … - Anmeldung erfasst!", each refused one "-E- …" with the reason. A
// heading line (isPersonHeading over the surname, first name, year and sex the
// form cuts, a CSV line's by the boxes' columns) is stored as nothing and
// counted apart:
// "-I- Zeile n: Überschrift übergangen!". A fault of the database file, also
// one that keeps the transaction from being committed, ends the run with its
// AppError, nothing of the file stored: counted is told 0 and the log's last
// line is "-E- Einlesen abgebrochen, es wurde keine Anmeldung gespeichert: "
// with the reason. A run that books closes
// its log with the booking's counts ("-I- Anmeldungen: …", "-E- …" while
// registrations wait).
RegistrationReadResult ReadAnmeldedatei(const QString &path, const RegistrationRun &run, LogSink &log);
RegistrationReadResult ReadCSVDatei(const QString &path, const CsvColumns &columns, const RegistrationRun &run,
                                    LogSink &log);
