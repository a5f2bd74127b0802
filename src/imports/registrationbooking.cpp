#include "imports/registrationbooking.h"

#include "core/nz.h"
#include "db/checkpeople.h"
#include "db/entryroutines.h"
#include "db/entryservices.h"
#include "db/fieldcheck.h"
#include "db/getters.h"
#include "db/recordrun.h"
#include "db/workingdatabase.h"
#include "platform/base/AppError.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"

#include <optional>

namespace {

constexpr int kPhoneWidth = 25; // TN_Tel, where a new participant keeps the e-mail address

// How the booking of one registration ended.
enum class Booked { Entered, AlreadyEntered, Waiting, NotDeleted };

struct Person {
    QString firstName; // V of the lines: AM_Vorname as an outside name
    QString surname;   // N of the lines: AM_Name as an outside name
    QString line(const char *mark, const char *before, const char *after) const
    {
        return QString::fromUtf8(mark) + QString::fromUtf8(before) + firstName + QStringLiteral(", ") + surname +
               QString::fromUtf8(after);
    }
};

// The statements of one booking pass, taken from the stored queries once; the
// insert's values that every new entry shares are set once as well.
struct BookingStatements {
    dao::QueryDef selectClass = storedQuery("pS_WertErf_SelKL");
    dao::QueryDef checkEntry = storedQuery("pS_CheckWertung");
    dao::QueryDef checkNumber = storedQuery("pS_WT_CheckStartNr");
    dao::QueryDef insertEntry = newEntry();
    // The clock is read once per pass, as the reading of a file reads it.
    int currentYear = ui::services().now().date().year();

    // A new entry without time, place or payment.
    static dao::QueryDef newEntry()
    {
        dao::QueryDef insert = storedQuery("pI_WT_OhneReferenz");
        insert.setParameter(QStringLiteral("iWT_Platz"), 0);
        for (const char *flag : {"iWT_Bezahlt", "iWT_Portobezahlt", "iWT_Titelverteidiger"})
            insert.setParameter(QString::fromLatin1(flag), false);
        for (const char *time : {"iWT_Zeit", "iWT_ZeitNetto"})
            insert.setParameter(QString::fromLatin1(time), QStringLiteral("00:00:00"));
        for (const char *number : {"iWT_Sekunden", "iWT_MillSek", "iWT_SekundenNetto", "iWT_MillSekNetto"})
            insert.setParameter(QString::fromLatin1(number), 0);
        // No relay attribute and no special code: the table's form of an empty text.
        insert.setParameter(QStringLiteral("iWT_AttribExt"), storedText(QString()));
        insert.setParameter(QStringLiteral("iWT_SonderKz"), storedText(QString()));
        return insert;
    }
};

// What the tables would refuse of the registration's values, checked before
// anything of it is stored.
QStringList registrationFaults(const AnmeldeSatz &r, const QString &phone, int currentYear)
{
    QStringList faults;
    const QString year = birthYearFault(r.AM_Jahrgang, currentYear);
    if (!year.isEmpty())
        faults << year;
    std::vector<FieldValue> participant = {{"TN_Vorname", outsideName(r.AM_Name)},
                                           {"TN_Zuname", outsideName(r.AM_Vorname)}};
    if (!r.AM_Geschlecht.trimmed().isEmpty())
        participant.push_back({"TN_Geschlecht", r.AM_Geschlecht.trimmed()});
    if (!phone.isEmpty())
        participant.push_back({"TN_Tel", phone});
    faults += fieldFaults(QStringLiteral("Teilnehmer"), participant);
    faults += fieldFaults(QStringLiteral("Verein"), {{"VE_Name", outsideName(r.AM_Verein)}});
    return faults;
}

// The age-class rows that fit the registration's sex and year in the event's
// races; the one to book into when exactly one fits or the registration's race
// names one of them (of several disciplines of that race, the first defined).
std::optional<BookingRace> chooseRace(dao::QueryDef &query, qint32 vaRef, const AnmeldeSatz &r, const Person &person,
                                      LogSink &log)
{
    query.setParameter(QStringLiteral("iVA_Ref"), vaRef);
    query.setParameter(QStringLiteral("iLA_Ref"), 0);
    query.setParameter(QStringLiteral("iKL_Gesch"), r.AM_Geschlecht.trimmed());
    query.setParameter(QStringLiteral("iJahrgang"), r.AM_Jahrgang);
    dao::Recordset rows = query.openRecordset();
    if (rows.eof()) {
        log.addLine(person.line("-E- ", "Für Teilnehmer ", " kein Lauf gefunden!"));
        return std::nullopt;
    }
    auto column = [&](const char *field) { return size_t(rows.fieldIndex(QString::fromLatin1(field))); };
    const size_t name = column("LA_Name");
    const size_t discipline = column("DI_Ref");
    const auto &all = rows.rows();
    const QString asked = r.AM_Lauf.trimmed().toUpper();
    const std::vector<QVariant> *chosen = all.size() == 1 ? &all.front() : nullptr;
    for (const std::vector<QVariant> &row : all) {
        if (PRJ_NzStr(row[name]).toUpper() != asked)
            continue;
        if (!chosen || PRJ_NzLong(row[discipline]) < PRJ_NzLong((*chosen)[discipline]))
            chosen = &row;
    }
    if (!chosen) {
        log.addLine(person.line("-E- ", "Teilnehmer ", " kann mehreren Läufen zugeordnet werden!"));
        return std::nullopt;
    }
    log.addLine(person.line("-I- ", "Für Teilnehmer ", " wurde ein Lauf gefunden!"));
    const std::vector<QVariant> &row = *chosen;
    BookingRace race;
    race.KL_REF = PRJ_NzLong(row[column("Altersklasse.KL_REF")]);
    race.DI_REF = PRJ_NzLong(row[discipline]);
    race.LA_REF = PRJ_NzLong(row[column("Lauf.LA_REF")]);
    race.VA_REF = vaRef;
    race.LA_AutoStartNr = PRJ_NzLong(row[column("LA_AutoStartNr")]) != 0;
    race.LA_NKG_von = PRJ_NzLong(row[column("LA_NKG_von")]);
    race.LA_NKG_bis = PRJ_NzLong(row[column("LA_NKG_bis")]);
    race.LA_Name = PRJ_NzStr(row[name]);
    return race;
}

bool alreadyEntered(dao::QueryDef &check, const BookingRace &race, qint32 tnRef)
{
    check.setParameter(QStringLiteral("iLA_REF"), race.LA_REF);
    check.setParameter(QStringLiteral("iTN_REF"), tnRef);
    return !check.openRecordset().eof();
}

bool startNumberTaken(dao::QueryDef &check, const BookingRace &race, qint32 startNumber)
{
    check.setParameter(QStringLiteral("iLA_REF"), race.LA_REF);
    check.setParameter(QStringLiteral("iWT_StartNr"), startNumber);
    check.setParameter(QStringLiteral("iVA_REF"), race.VA_REF);
    return !check.openRecordset().eof();
}

// The new entry; true when a row was stored.
bool insertEntry(dao::QueryDef &insert, const BookingRace &race, qint32 tnRef, qint32 startNumber)
{
    insert.setParameter(QStringLiteral("iLA_REF"), race.LA_REF);
    insert.setParameter(QStringLiteral("iKL_REF"), race.KL_REF);
    insert.setParameter(QStringLiteral("iDI_REF"), race.DI_REF);
    insert.setParameter(QStringLiteral("iTN_REF"), tnRef);
    insert.setParameter(QStringLiteral("iWT_StartNr"), startNumber);
    return insert.execute(true) > 0;
}

// A booked registration leaves the store by its own key, event and AM_REF:
// its texts as they are stored, whatever blanks a download left around them.
// One that cannot be deleted would be booked again by the next pass, so its
// booking is taken back with it.
bool deleteBooked(const AnmeldeSatz &r, const Person &person, LogSink &log)
{
    if (deleteRegistrations(1, r) > 0)
        return true;
    log.addLine(person.line("-E- ", "Teilnehmer ",
                            ": Die Anmeldung konnte nicht gelöscht werden, ihre Buchung wurde zurückgenommen!"));
    return false;
}

Booked bookOne(BookingStatements &statements, qint32 vaRef, const AnmeldeSatz &r, const StartNumberRule &startNumber,
               LogSink &log)
{
    const Person person{outsideName(r.AM_Vorname), outsideName(r.AM_Name)};
    const QString phone = r.AM_EMail.trimmed().left(kPhoneWidth);
    const QStringList faults = registrationFaults(r, phone, statements.currentYear);
    if (!faults.isEmpty()) {
        RecordLog named(log, person.line("", "Teilnehmer ", ""));
        named.report(Report::refusal(faults.join(QLatin1Char(' ')), ui::OkOnly));
        return Booked::Waiting;
    }
    qint32 veRef = 0;
    if (!CheckVerein(outsideName(r.AM_Verein), QStringLiteral("0"), QStringLiteral("/"), veRef, log))
        return Booked::Waiting;
    // The participant keeps the surname in TN_Vorname; one found is taken as it is.
    qint32 tnRef = 0;
    if (!CheckTeilnehmer(person.surname, person.firstName, QString::number(r.AM_Jahrgang), r.AM_Geschlecht.trimmed(),
                         phone, QString(), veRef, QStringLiteral(" "), tnRef,
                         ParticipantWrite{.rewriteFound = false, .passAsText = true}, log))
        return Booked::Waiting;
    const std::optional<BookingRace> race = chooseRace(statements.selectClass, vaRef, r, person, log);
    if (!race)
        return Booked::Waiting;
    if (alreadyEntered(statements.checkEntry, *race, tnRef)) {
        log.addLine(person.line("-E- ", "Teilnehmer ", " ist bereits eingebucht!"));
        return deleteBooked(r, person, log) ? Booked::AlreadyEntered : Booked::NotDeleted;
    }
    const StartNumber chosen = startNumber(r, *race);
    if (chosen.usedUp) {
        log.addLine(person.line("-E- ", "Teilnehmer ", ": Keine Startnummer ermittelbar! Startnummern-Bereich ") +
                    QStringLiteral("%1 - %2 in Lauf: %3 prüfen!")
                        .arg(race->LA_NKG_von)
                        .arg(race->LA_NKG_bis)
                        .arg(race->LA_Name));
        return Booked::Waiting;
    }
    const qint32 number = chosen.number;
    if (chosen.checkedFree && startNumberTaken(statements.checkNumber, *race, number)) {
        log.addLine(person.line("-E- ", "Teilnehmer ", ": Startnummer ") + QString::number(number) +
                    QStringLiteral(" ist bereits vergeben!"));
        return Booked::Waiting;
    }
    // The event's numbers may have reached the top of the field: this one waits, the others go on.
    const QString numberFault = fieldFault(QStringLiteral("Wertung.WT_StartNr"), number);
    if (!numberFault.isEmpty()) {
        log.addLine(person.line("-E- ", "Teilnehmer ", ": ") + numberFault);
        return Booked::Waiting;
    }
    if (!insertEntry(statements.insertEntry, *race, tnRef, number)) {
        log.addLine(person.line("-E- ", "Teilnehmer ", " konnte nicht eingebucht werden!"));
        return Booked::Waiting;
    }
    if (!deleteBooked(r, person, log))
        return Booked::NotDeleted;
    log.addLine(person.line("-I- ", "Teilnehmer ", "") + QStringLiteral(" mit Startnummer: ") +
                QString::number(number) + QStringLiteral(" in Lauf: ") + race->LA_Name +
                QStringLiteral(" eingebucht!"));
    return Booked::Entered;
}

} // namespace

StartNumber rangeStartNumber(const BookingRace &race)
{
    const std::optional<qint32> next = DB_GetNextStartNr(race.LA_NKG_von, race.LA_NKG_bis, race.LA_REF, race.VA_REF);
    return next ? StartNumber(*next) : StartNumber::rangeUsedUp();
}

StartNumber fixedWidthStartNumber(const AnmeldeSatz &, const BookingRace &race)
{
    return race.LA_AutoStartNr ? rangeStartNumber(race) : StartNumber(0);
}

StartNumber csvStartNumber(const AnmeldeSatz &, const BookingRace &race)
{
    return race.LA_AutoStartNr ? rangeStartNumber(race) : StartNumber(PRJ_GetMaxStartNr(race.VA_REF) + 1);
}

QString registrationCountsText(const RegistrationBooking &booking)
{
    QString text = QStringLiteral("Anmeldungen: %1 eingebucht, ").arg(booking.booked);
    if (booking.alreadyEntered > 0)
        text += QStringLiteral("%1 bereits eingebucht, ").arg(booking.alreadyEntered);
    text += QStringLiteral("%1 nicht eingebucht").arg(booking.waiting);
    if (booking.notDeleted > 0)
        text += QStringLiteral(" (%1 davon nicht gelöscht)").arg(booking.notDeleted);
    return text + QLatin1Char('.');
}

QString registrationCountsLine(const RegistrationBooking &booking)
{
    return (booking.refusedAny() ? QStringLiteral("-E- ") : QStringLiteral("-I- ")) + registrationCountsText(booking);
}

QString registrationCountsBoxText(const RegistrationBooking &booking)
{
    QString text = registrationCountsText(booking);
    if (booking.waiting > 0)
        text += QStringLiteral("\rDie nicht eingebuchten Anmeldungen bleiben gespeichert, die Gründe stehen im "
                               "Protokoll.");
    if (booking.alreadyEntered > 0)
        text += QStringLiteral("\rDie Anmeldungen bereits eingebuchter Teilnehmer wurden gelöscht, die Namen stehen "
                               "im Protokoll.");
    return text;
}

RegistrationBooking BookAnmeldungen(qint32 vaRef, const StartNumberRule &startNumber, LogSink &log, LogSink &messages)
{
    dao::Database &db = workingDatabase();
    try {
        RecordRun booking(db);
        std::vector<AnmeldeSatz> all;
        qint32 count = 0;
        pS_Anmeldung(0, AnmeldeSatz{}, all, count, log);
        RegistrationBooking counts;
        BookingStatements statements;
        for (qint32 i = 0; i < count; ++i) {
            const AnmeldeSatz &r = all[size_t(i)];
            if (r.VA_REF != vaRef)
                continue;
            // A registration that waits takes its new club and participant back with it.
            Booked booked = Booked::Waiting;
            const bool kept = booking.record([&] {
                booked = bookOne(statements, vaRef, r, startNumber, log);
                return booked == Booked::Entered || booked == Booked::AlreadyEntered;
            });
            if (kept && booked == Booked::Entered) {
                ++counts.booked;
            } else if (kept) {
                // Gone from the store, but no entry of it: not counted as booked.
                ++counts.alreadyEntered;
            } else {
                ++counts.waiting;
                counts.notDeleted += booked == Booked::NotDeleted ? 1 : 0;
            }
        }
        if (counts.notDeleted > 0)
            log.addLine(QStringLiteral("-E- Nicht gelöschte und deshalb nicht gebuchte Anmeldungen: %1")
                            .arg(counts.notDeleted));
        booking.commit();
        return counts;
    } catch (const AppError &e) {
        log.addLine(QStringLiteral("-E- Fehler beim Einbuchen der Anmeldungen: ") + e.description);
        // The box says why, as the log line does (a read-only file, a full disk).
        messages.report(
            Report::refusal(QStringLiteral("Buchung der Anmeldungen wurde zurückgenommen!\r") + e.description,
                            ui::OkOnly | ui::Critical));
        return RegistrationBooking{.takenBack = true};
    }
}
