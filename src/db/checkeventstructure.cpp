/*
 * Finds or creates the events, races, classes, disciplines and teams of an import and hands back
 * their keys. The Check functions supply findOrCreate with a lookup and an insert query, and for
 * events, classes and teams also an update. The keys chain them together: the event's key is
 * needed for races and teams, a race's key for its classes and a class's key for its disciplines,
 * so callers work from the event downwards. Events take an extra step, because several may share a
 * name: eventsOfName separates the one of the same place and day from its namesakes.
 */
#include "db/checkeventstructure.h"

#include "core/eventnames.h"
#include "core/nz.h"
#include "db/findorcreate.h"
#include "db/getters.h"
#include "db/layoutsdefaults.h"
#include "platform/base/AppError.h"
#include "platform/base/errors.h"
#include "platform/base/lenienttime.h"
#include "platform/base/ui.h"

#include <algorithm>

std::optional<QDateTime> parseEventDate(const QString &text)
{
    const QString t = text.trimmed();
    static const char *const timeForms[] = {"", " HH:mm:ss", " HH:mm", "THH:mm:ss"};
    // Tries each date form with each time ending, and the first that fits the whole trimmed text
    // wins. The order of kLenientDateForms therefore decides how a text that fits two forms is
    // read.
    for (const QStringView date : kLenientDateForms) {
        for (const char *time : timeForms) {
            const QString form = date.toString() + QString::fromLatin1(time);
            if (*time == '\0') {
                // A form without a time is read as a plain date and set to midnight explicitly.
                const QDate d = QDate::fromString(t, form);
                if (d.isValid())
                    return QDateTime(d, QTime(0, 0));
            } else {
                const QDateTime d = QDateTime::fromString(t, form);
                if (d.isValid())
                    return d;
            }
        }
    }
    return std::nullopt;
}

std::optional<QVariant> eventDateValue(const QString &text)
{
    // Callers must keep three results apart: a null variant for a blank text (no date given), a
    // date for a readable one, and nullopt for a text that is no date. CheckVeranstaltung stores
    // the first two and refuses the third.
    if (text.trimmed().isEmpty())
        return QVariant();
    if (const std::optional<QDateTime> parsed = parseEventDate(text))
        return QVariant(*parsed);
    return std::nullopt;
}

namespace {

std::optional<QDate> dayOf(const QVariant &date)
{
    // Two empty results compare equal, so two events without a date count as being on the same
    // day. The time of day is dropped and plays no part in the comparisons.
    if (date.isNull())
        return std::nullopt;
    return date.toDateTime().date();
}

StoredEvent storedEvent(const dao::Recordset &rs)
{
    // The values follow the member order of StoredEvent: key, name, place, date. The date stays a
    // variant so that dayOf can still tell a null from a day.
    return {keyField(rs, "VA_REF"), PRJ_NzStr(rs.field(QStringLiteral("VA_Name"))),
            rs.field(QStringLiteral("VA_Ort")).toString().trimmed(), rs.field(QStringLiteral("VA_Datum"))};
}

QString eventsText(const std::vector<StoredEvent> &events)
{
    QStringList texts;
    for (const StoredEvent &event : events)
        texts << eventPlaceAndDay(event.place, event.date);
    return texts.join(QStringLiteral(", "));
}

} // namespace

QString eventName(const QString &name)
{
    // Used for the name stored and for the name searched, so that a stored event is found again.
    // CheckVeranstaltung passes its converted name on to eventsOfName, which converts it a second
    // time; a change here must leave an already converted name as it is.
    return PRJ_NzStr(outsideName(name));
}

QString eventPlace(const QString &postcode, const QString &town)
{
    // The slash is written even when one part is empty. Both the stored place and the place
    // searched for have this form.
    return outsideName(postcode) + QLatin1Char('/') + outsideName(town);
}

QString eventPlaceAndDay(const QString &place, const QVariant &date)
{
    const std::optional<QDate> day = dayOf(date);
    // Gives, for example, "12345/Ort am 01.05.2024", or "12345/Ort ohne Datum" for a null date.
    return place.trimmed() +
           (day ? QStringLiteral(" am ") + day->toString(u"dd.MM.yyyy") : QStringLiteral(" ohne Datum"));
}

QString StoredEvent::named() const
{
    // Both texts go into one arg call, which replaces the markers in a single pass; with two
    // chained calls a "%2" inside an event's name would be replaced as well.
    return QStringLiteral("Die Veranstaltung \"%1\" in %2").arg(name, eventPlaceAndDay(place, date));
}

EventsOfName eventsOfName(const QString &name, const QString &place, const QVariant &date)
{
    // The query narrows by name alone. Place and day are compared here, through placeKey and
    // dayOf, because the namesakes that differ in them are wanted too.
    dao::QueryDef def = storedQuery("pS_CheckVeranstalt");
    def.setParameter(QStringLiteral("iVA_Name"), eventName(name));
    const QString wantedPlace = placeKey(place);
    const std::optional<QDate> wantedDay = dayOf(date);
    EventsOfName found;
    for (dao::Recordset rs = def.openRecordset(); !rs.eof(); rs.moveNext()) {
        StoredEvent event = storedEvent(rs);
        // Of several events with the same place and day the lowest key wins, whatever order the
        // rows come in. With keys 7, 4, 9, event 7 is taken first, 4 then displaces it into the
        // others, and 9 goes straight there.
        if (placeKey(event.place) == wantedPlace && dayOf(event.date) == wantedDay &&
            (!found.same || event.vaRef < found.same->vaRef)) {
            // Has to happen before the assignment below overwrites the earlier match.
            if (found.same)
                found.others.push_back(*found.same);
            found.same = std::move(event);
        } else {
            found.others.push_back(std::move(event));
        }
    }
    // The likeliest first: last year's edition at this place, then the
    // event of this day whose place the portal corrected, then the rest.
    std::stable_sort(found.others.begin(), found.others.end(), [&](const StoredEvent &a, const StoredEvent &b) {
        const bool hereA = placeKey(a.place) == wantedPlace;
        const bool hereB = placeKey(b.place) == wantedPlace;
        if (hereA != hereB)
            return hereA;
        const std::optional<QDate> dayA = dayOf(a.date);
        const std::optional<QDate> dayB = dayOf(b.date);
        // Compares whether each is on the wanted day, not the days themselves. When no date is
        // wanted, the events without a date are the ones that match.
        if ((dayA == wantedDay) != (dayB == wantedDay))
            return dayA == wantedDay;
        // Later days come first. An empty optional is less than any day, so events without a date
        // come last here.
        if (dayA != dayB)
            return dayA > dayB;
        // The key settles what is still equal, so the order does not depend on the order of the
        // rows.
        return a.vaRef < b.vaRef;
    });
    return found;
}

bool CheckVeranstaltung(const QString &name, const QString &dateText, const QString &postcode, const QString &place,
                        qint32 veRef, qint32 &vaRef, LogSink &report, qint32 chosen, QString *said)
{
    return reportingFailures(QStringLiteral("CheckVeranstaltung"), report, [&] {
        const QString storedName = eventName(name);
        const QString storedPlace = eventPlace(postcode, place);
        // Read before any query runs, so a text that is no date ends the call with nothing looked
        // up or written. A blank text passes and stores a null date.
        const std::optional<QVariant> read = eventDateValue(dateText);
        if (!read)
            throw AppError(err::TypeMismatch, QStringLiteral("CheckVeranstaltung"),
                           QStringLiteral("Typen unverträglich: \"%1\" ist kein Datum").arg(dateText));
        const QVariant date = *read;
        // Serves only to word the message about a new event; the key 0 is a filler and is not
        // looked up.
        const StoredEvent written{0, storedName, storedPlace, date};
        // Read here, inside the write: what a question before it showed may have changed.
        const EventsOfName found = eventsOfName(storedName, storedPlace, date);
        // Without a choice the event of the same name, place and day is updated, and if there is
        // none a new one is inserted. A positive chosen overrides this, even when an exact match
        // exists.
        std::optional<StoredEvent> target = found.same;
        if (chosen > 0) {
            const dao::Recordset rs = DB_VA_GetByIndex(chosen);
            // The row is fetched anew by its key, since it may have been deleted after the choice
            // was made. Falling back to an insert would create an event nobody asked for, so the
            // call stops and leaves vaRef as it was.
            if (rs.eof()) {
                report.report(Report::refusal(
                    QStringLiteral("-E- Die gewählte Veranstaltung \"%1\" ist nicht mehr in der Datei, es wurde "
                                   "nichts geändert.")
                        .arg(storedName),
                    ui::OkOnly));
                return false;
            }
            target = storedEvent(rs);
        }
        const qint32 layout = defaultLayoutKey(true, report);
        // The values shared by insert and update. An update therefore also writes veRef and the
        // default layout over what the event had.
        auto withValues = [&](const char *query) {
            dao::QueryDef def = storedQuery(query);
            def.setParameter(QStringLiteral("iVA_Name"), storedName);
            def.setParameter(QStringLiteral("iVA_Ort"), storedPlace);
            def.setParameter(QStringLiteral("iVA_Datum"), date);
            def.setParameter(QStringLiteral("iVE_Ref"), veRef);
            def.setParameter(QStringLiteral("iUK_Ref"), layout);
            return def;
        };
        // Looking a target up by key, not by name, is what allows a chosen event to receive a new
        // name, place or day. Without a target the same search serves before and after the insert:
        // at first nothing matches and key 0 is asked for, afterwards the new event is found.
        const auto lookUp = [&] {
            if (target)
                return DB_VA_GetByIndex(target->vaRef);
            // After the insert: the new event is the one of this name, place and day.
            const std::optional<StoredEvent> made = eventsOfName(storedName, storedPlace, date).same;
            return DB_VA_GetByIndex(made ? made->vaRef : 0);
        };
        // The row found is not needed, as all values come from the arguments; the updates of
        // classes and teams do read theirs.
        const auto update = [&](const dao::Recordset &, qint32 key) {
            dao::QueryDef def = withValues("pU_Veranstaltung");
            def.setParameter(QStringLiteral("iVA_Ref"), key);
            return def;
        };
        // On failure the call ends here, without a message and with said untouched.
        if (!findOrCreate({QStringLiteral("Veranstaltung"), name, "VA_REF", lookUp,
                           [&] { return withValues("pI_VA_OhneReferenz"); }, update},
                          vaRef, report))
            return false;
        // An event beside namesakes, or one moved to another place or day, is
        // said at once; what was done is handed back in every case.
        QString done;
        bool told = false;
        if (!target) {
            // Collected before the insert, so the new event is not among them.
            const std::vector<StoredEvent> &kept = found.others;
            done = written.named() + QStringLiteral(" wurde neu angelegt");
            told = !kept.empty();
            if (told)
                done +=
                    QStringLiteral("; %1 gleichen Namens in %2 %3 unverändert")
                        .arg(kept.size() == 1 ? QStringLiteral("die Veranstaltung")
                                              : QStringLiteral("die Veranstaltungen"),
                             eventsText(kept), kept.size() == 1 ? QStringLiteral("bleibt") : QStringLiteral("bleiben"));
        } else {
            // The target still holds the values read before the update, so the sentence names the
            // old place and day and the part added below gives the new ones.
            done = target->named() + QStringLiteral(" wurde aktualisiert");
            // For an exact match both comparisons are equal by the way it was found, so this can
            // be true only for a chosen event. A different time on the same day, or a spelling
            // that placeKey treats alike, is no move.
            told = placeKey(target->place) != placeKey(storedPlace) || dayOf(target->date) != dayOf(date);
            if (told)
                done += QStringLiteral(", jetzt in ") + eventPlaceAndDay(storedPlace, date);
        }
        done += QLatin1Char('.');
        if (told)
            report.report(Report::information(done, ui::OkOnly | ui::Information));
        if (said)
            *said = done;
        return true;
    });
}

bool CheckLauf(const QString &name, qint32 vaRef, qint32 autoStartNr, qint32 startNrFrom, qint32 startNrTo,
               qint32 &laRef, LogSink &report)
{
    return reportingFailures(QStringLiteral("CheckLauf"), report, [&] {
        // A race is identified by its name within the event. No update is supplied, so the start
        // number values go into the insert alone and a race already there is not given new ones.
        return findOrCreate({QStringLiteral("Lauf"), name, "LA_REF",
                             [&] {
                                 dao::QueryDef def = storedQuery("pS_CheckLauf");
                                 def.setParameter(QStringLiteral("iLA_Name"), name);
                                 def.setParameter(QStringLiteral("iVA_REF"), vaRef);
                                 return def.openRecordset();
                             },
                             [&] {
                                 dao::QueryDef insert = storedQuery("pI_LA_OhneReferenz");
                                 insert.setParameter(QStringLiteral("iVA_Ref"), vaRef);
                                 insert.setParameter(QStringLiteral("iLA_Name"), name);
                                 insert.setParameter(QStringLiteral("iLA_AutoStartNr"), autoStartNr);
                                 insert.setParameter(QStringLiteral("iLA_NKG_von"), startNrFrom);
                                 insert.setParameter(QStringLiteral("iLA_NKG_bis"), startNrTo);
                                 return insert;
                             }},
                            laRef, report);
    });
}

bool DB_CheckAltersklasse(const QString &description, const QString &code, const QString &firstYear,
                          const QString &lastYear, const QString &sex, const QString &fee, const QString &sortIndex,
                          const QString &specialCode, const QVariant &recordTime, qint32 laRef, qint32 &klRef,
                          LogSink &report)
{
    // Converted once and used for lookup, insert and update alike; searching with the raw text
    // could miss the row stored under the converted one.
    const QString storedDescription = PRJ_NzStr(description);
    const QString storedCode = PRJ_NzStr(code);
    // The fee goes to a Currency parameter, which reads "8,50" and "8.50" alike.
    const QString storedFee = fee.trimmed().isEmpty() ? QStringLiteral("0") : fee;
    QVariant storedRecordTime = recordTime;
    // A null record time stays null and an empty text becomes a single blank; any other value goes
    // through unchanged.
    if (!recordTime.isNull() && recordTime.toString().isEmpty())
        storedRecordTime = QStringLiteral(" ");
    // The race is a parameter because insert and update may differ in it: the insert takes laRef,
    // the update possibly the race of the row found.
    auto withValues = [&](const char *query, qint32 race) {
        dao::QueryDef def = storedQuery(query);
        def.setParameter(QStringLiteral("iLA_REF"), race);
        def.setParameter(QStringLiteral("iKL_SortIndex"), PRJ_NzLong(sortIndex));
        def.setParameter(QStringLiteral("iKL_Kz"), storedCode);
        def.setParameter(QStringLiteral("iKL_Beschreibung"), storedDescription);
        def.setParameter(QStringLiteral("iKL_Geschlecht"), storedText(sex));
        def.setParameter(QStringLiteral("iKL_JGvon"), firstYear);
        def.setParameter(QStringLiteral("iKL_JGbis"), lastYear);
        def.setParameter(QStringLiteral("iKL_Startgeld"), storedFee);
        def.setParameter(QStringLiteral("iKL_SonderKz"), storedText(specialCode));
        def.setParameter(QStringLiteral("iKL_MeisterZeit"), storedRecordTime);
        return def;
    };
    return findOrCreate({QStringLiteral("Altersklasse"),
                         description,
                         "KL_REF",
                         [&] {
                             // A class is identified by description and code together, within
                             // laRef. The value -1 is passed on as it is and stands for any race.
                             dao::QueryDef def = storedQuery("pS_CheckAltersklasse");
                             def.setParameter(QStringLiteral("iLA_Ref"), laRef);
                             def.setParameter(QStringLiteral("iKL_Besch"), storedDescription);
                             def.setParameter(QStringLiteral("iKL_Kz"), storedCode);
                             return def.openRecordset();
                         },
                         [&] { return withValues("pI_KL_OhneReferenz", laRef); },
                         [&](const dao::Recordset &found, qint32 key) {
                             // Found in any race (-1): the class stays in the race it belongs to.
                             const qint32 race = laRef == -1 ? keyField(found, "LA_REF") : laRef;
                             // With laRef -1 and a found class in race 5, the update writes 5;
                             // writing the -1 would take the class out of its race.
                             dao::QueryDef update = withValues("pU_KL_by_KLRef", race);
                             update.setParameter(QStringLiteral("iKL_REF"), key);
                             return update;
                         },
                         {},
                         true},
                        klRef, report);
}

bool DB_CheckDisziplin(const QString &description, const QString &code, qint32 klRef, qint32 &diRef, LogSink &report)
{
    return reportingFailures(QStringLiteral("DB_CheckDisziplin"), report, [&] {
        const QString storedDescription = PRJ_NzStr(description);
        // Description and class identify a discipline; the code is not part of the lookup. As no
        // update is supplied, a discipline already there is not given the code passed in.
        return findOrCreate({QStringLiteral("Disziplin"), description, "DI_REF",
                             [&] {
                                 dao::QueryDef def = storedQuery("pS_CheckDisziplin");
                                 def.setParameter(QStringLiteral("iKL_Ref"), klRef);
                                 def.setParameter(QStringLiteral("iDI_Besch"), storedDescription);
                                 return def.openRecordset();
                             },
                             [&] {
                                 dao::QueryDef insert = storedQuery("pI_DI_OhneReferenz");
                                 insert.setParameter(QStringLiteral("iKL_REF"), klRef);
                                 insert.setParameter(QStringLiteral("iDI_KZ"), PRJ_NzStr(code));
                                 insert.setParameter(QStringLiteral("iDI_Besch"), storedDescription);
                                 return insert;
                             }},
                            diRef, report);
    });
}

bool DB_CheckMannschaft(qint32 vaRef, const QString &description, const QString &classKey, const QString &mode,
                        const QString &memberCount, const QString &sortIndex, const QString &recordTime, qint32 &maRef,
                        LogSink &report)
{
    return reportingFailures(QStringLiteral("DB_CheckMannschaft"), report, [&] {
        const QString storedDescription = PRJ_NzStr(description);
        // The class list is a parameter because the insert starts a new one while the update
        // extends the stored one.
        auto withValues = [&](const char *query, const QString &classes) {
            dao::QueryDef def = storedQuery(query);
            def.setParameter(QStringLiteral("iVA_REF"), vaRef);
            def.setParameter(QStringLiteral("iMA_Beschreibung"), storedDescription);
            def.setParameter(QStringLiteral("iMA_Altersklassen"), classes);
            def.setParameter(QStringLiteral("iMA_Wertungsmodus"), mode);
            def.setParameter(QStringLiteral("iMA_AnzTeilnehmer"), memberCount);
            def.setParameter(QStringLiteral("iMA_SortIndex"), PRJ_NzLong(sortIndex));
            def.setParameter(QStringLiteral("iMA_Meisterzeit"), PRJ_NzStr(recordTime));
            return def;
        };
        // A team is identified by event and description. Calls for the same team with different
        // classes therefore meet in one row, whose class list grows by a key at a time.
        return findOrCreate({QStringLiteral("Mannschaft"), description, "MA_REF",
                             [&] {
                                 dao::QueryDef def = storedQuery("pS_CheckMannschaft");
                                 def.setParameter(QStringLiteral("iVA_REF"), vaRef);
                                 def.setParameter(QStringLiteral("iMA_Beschreibung"), storedDescription);
                                 return def.openRecordset();
                             },
                             [&] {
                                 return withValues("pI_MA_OhneReferenz",
                                                   QLatin1Char('/') + PRJ_NzStr(classKey) + QLatin1Char('/'));
                             },
                             [&](const dao::Recordset &found, qint32 key) {
                                 QString classes = found.field(QStringLiteral("MA_Altersklassen")).toString();
                                 // The slashes on both sides keep one key from matching inside
                                 // another: "/2/" is not found in "/12/".
                                 const QString entry = QLatin1Char('/') + classKey.trimmed() + QLatin1Char('/');
                                 if (!classes.contains(entry, Qt::CaseInsensitive)) {
                                     // A list that does not end in "/" (the field's default "0", a blank) would fuse
                                     // the new key with its last character: "0" + "12/" lists no class 12.
                                     if (!classes.endsWith(QLatin1Char('/')))
                                         classes += QLatin1Char('/');
                                     // Adding 7 to "/12/" gives "/12/7/", which leaves the closing
                                     // slash the next addition builds on.
                                     classes += PRJ_NzStr(classKey) + QLatin1Char('/');
                                 }
                                 // Runs even when the class was already listed, since the mode,
                                 // member count, sort index and record time may have changed.
                                 dao::QueryDef update = withValues("pU_MA_by_MARef", classes);
                                 update.setParameter(QStringLiteral("iMA_REF"), key);
                                 return update;
                             }},
                            maRef, report);
    });
}
