/*
 * Writes, checks, deletes and reads race entries (Wertung) with their times, split times, start
 * numbers and chip numbers in the working database. An entry to be stored first has its time texts
 * completed and its race, class and discipline keys compared; then it is looked up by race and
 * participant and either updated or inserted. The same key check also serves callers that want a
 * message or an exception instead of a stored entry. Split times can be read for one entry, for a
 * whole event at once, or in step with a list sorted by gross time, which relies on its caller
 * asking in that order.
 */
#include "db/entryservices.h"

#include "core/lastuser.h"
#include "core/nz.h"
#include "core/timetext.h"
#include "db/getters.h"
#include "db/namesapart.h"
#include "db/workingdatabase.h"
#include "platform/base/AppError.h"
#include "platform/base/apptitle.h"
#include "platform/base/lenienttime.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "platform/dao/cursor.h"
#include "platform/dao/dao.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// Times of day in the fixed forms a time text takes, a fraction of a second
// allowed; dates count too.
bool readsAsTime(const QString &text)
{
    // The fraction is cut from a copy, and only behind two colons: "00:41:40,5" becomes
    // "00:41:40", while the year of "12.05.2024", which matches the same pattern, stays on.
    QString t = text;
    const qsizetype fraction = t.indexOf(QRegularExpression(QStringLiteral("[,.]\\d+$")));
    if (fraction > 0 && t.count(QLatin1Char(':')) == 2)
        t.truncate(fraction);
    // Elapsed times run past 24 hours in long races ("25:10:00"), which no time of day does.
    static const QRegularExpression elapsed(QStringLiteral("^[0-9]+:[0-5]?[0-9]:[0-5]?[0-9]$"));
    if (elapsed.match(t).hasMatch())
        return true;
    return lenientTimeOfDay(t).isValid() || lenientDate(t).isValid();
}

// Completes the caller's text and derives the stored time from the milliseconds
// when the text holds a time at all.
std::optional<TimeForms> storedTime(QString &timeText, qint32 ms)
{
    // Completed from the trimmed text: blanks around "41:40" must not hide the time.
    const QString trimmed = timeText.trimmed();
    // The length alone decides what is put in front: "41:40" becomes "00:41:40" and "1:40" becomes
    // "00:01:40". Texts of other lengths stay as the caller gave them, blanks included.
    if (trimmed.size() == 5)
        timeText = QStringLiteral("00:") + trimmed;
    else if (trimmed.size() == 4)
        timeText = QStringLiteral("00:0") + trimmed;
    if (!readsAsTime(timeText.trimmed()))
        return std::nullopt;
    // The text only decides whether there is a time; the stored forms come from the milliseconds,
    // so the two are not compared.
    return timeForms(ms);
}

// A split time as a whole number of milliseconds, with Null written as "0" so that it still takes
// up its place in a list or field.
QString wholeMilliseconds(const QVariant &ms)
{
    return ms.isNull() ? QStringLiteral("0") : QString::number(roundToWhole(ms.toDouble()));
}

// Without a count of its own the reader takes three split times.
qint32 splitTimesToRead()
{
    const qint32 count = splitTimeCount();
    return count > 0 ? count : 3;
}

// Common reader behind DB_ZZ_GetByWTRef and DB_ZZ_GetByWTRefText, which differ in the function
// that turns the stored milliseconds into text. Places without a split time stay empty strings, so
// callers can rely on the list's length whatever the entry has.
template <class Text> void readSplitTimes(qint32 wtRef, QStringList &splitTimes, Text text)
{
    dao::QueryDef def = storedQuery("pS_ZZ_By_WT_Ref");
    def.setParameter(QStringLiteral("iWT_REF"), wtRef);
    dao::Recordset rs = def.openRecordset();
    const qint32 upper = splitTimesToRead();
    QStringList list;
    list.reserve(upper + 1);
    // One element more than can be filled: with three split times to read the list has four
    // elements, 0 to 2 for the times and 3 always empty.
    for (qint32 i = 0; i <= upper; ++i)
        list << QString();
    // Replaced only once the query is open, so a query that cannot run leaves the caller's list as
    // it was.
    splitTimes = list;
    for (qint32 i = 0; !rs.eof() && i < upper; rs.moveNext(), ++i)
        splitTimes[i] = text(rs.field(QStringLiteral("ZZ_MillSek")));
}

// Reads the entry that a search is meant to identify. No match and several matches look the same
// to the caller: a default record. The start number is filled in on request, for the search that
// did not start from it.
WertungSatz singleEntry(dao::QueryDef &def, bool withStartNr)
{
    WertungSatz record;
    const dao::Recordset rs = def.openRecordset();
    if (rs.recordCount() != 1)
        return record;
    record.WT_AttribExt = fixedText(rs.field(QStringLiteral("Wertung.WT_AttribExt")).toString(), 255);
    if (withStartNr)
        record.WT_StartNr = PRJ_NzLong(rs.field(QStringLiteral("Wertung.WT_StartNr")));
    return record;
}

// What is wrong with an entry's keys: the fact, which a log line says, and
// what the user may do about it, which a window's message adds.
struct KeysProblem {
    QString fact;
    QString advice;
    // The carriage return puts the advice on a line of its own in the message box.
    QString message() const { return fact + QLatin1Char('\r') + advice; }
};

RaceNaming raceNaming(const dao::Recordset &race)
{
    return {PRJ_NzLong(race.field(QStringLiteral("LA_REF"))), PRJ_NzStr(race.field(QStringLiteral("LA_Name"))),
            PRJ_NzLong(race.field(QStringLiteral("VA_REF")))};
}

// The two races' names, told apart where they share one; "?" for a race that is gone.
std::pair<QString, QString> twoRaces(qint32 first, qint32 second)
{
    // Both races are looked up before naming, because racesApart has to see the two together to
    // tell equal names apart.
    const dao::Recordset one = DB_LA_GetByIndex(first);
    const dao::Recordset other = DB_LA_GetByIndex(second);
    std::vector<RaceNaming> races;
    if (!one.eof())
        races.push_back(raceNaming(one));
    if (!other.eof())
        races.push_back(raceNaming(other));
    // When one race is gone the list holds a single text, which is both front and back, so the
    // race that was found gets its name either way. When both are gone neither end is touched.
    const QStringList texts = racesApart(races);
    const QString unknown = QStringLiteral("?");
    return {one.eof() ? unknown : texts.front(), other.eof() ? unknown : texts.back()};
}

QString classText(const dao::Recordset &ageClass)
{
    return PRJ_NzStr(ageClass.field(QStringLiteral("KL_Beschreibung"))).trimmed();
}

// Checks that the class belongs to the entry's race. A race key without a record raises no
// objection here, because there is no race to name in the message.
std::optional<KeysProblem> classProblem(qint32 laRef, const dao::Recordset &ageClass)
{
    const qint32 classRace = PRJ_NzLong(ageClass.field(QStringLiteral("LA_REF")));
    if (classRace == laRef || DB_LA_GetByIndex(laRef).eof())
        return std::nullopt;
    // The order matters for the message: the entry's race comes first, the class's own race
    // second.
    const auto [raceName, otherName] = twoRaces(laRef, classRace);
    return KeysProblem{
        QStringLiteral("Die Altersklasse \"%1\" gehört zum Lauf \"%2\", die Wertung aber zum Lauf \"%3\"!")
            .arg(classText(ageClass), otherName, raceName),
        QStringLiteral("Bitte eine Altersklasse des Laufs \"%1\" wählen.").arg(raceName)};
}

// Checks that the discipline belongs to the entry's class. An unknown discipline key passes, as an
// unknown class does in keysProblem.
std::optional<KeysProblem> disciplineProblem(const dao::Recordset &ageClass, qint32 diRef)
{
    const dao::Recordset discipline = DB_DI_GetByIndex(diRef);
    if (discipline.eof())
        return std::nullopt;
    const qint32 klRef = PRJ_NzLong(ageClass.field(QStringLiteral("KL_REF")));
    const qint32 otherRef = PRJ_NzLong(discipline.field(QStringLiteral("KL_REF")));
    if (otherRef == klRef)
        return std::nullopt;
    const dao::Recordset otherClass = DB_KL_GetByIndex(otherRef);
    const qint32 race = PRJ_NzLong(ageClass.field(QStringLiteral("LA_REF")));
    QString entryClass = classText(ageClass);
    QString otherText = otherClass.eof() ? QStringLiteral("?") : classText(otherClass);
    // 0 stands in when the discipline's class no longer exists; the branch for different races
    // then names that race "?" through twoRaces.
    const qint32 otherRace = otherClass.eof() ? 0 : PRJ_NzLong(otherClass.field(QStringLiteral("LA_REF")));
    if (!otherClass.eof() && otherRace == race) {
        // Two classes of one race and one name are told apart by their codes.
        if (entryClass.compare(otherText, Qt::CaseInsensitive) == 0) {
            // With two classes called "Senioren" and the codes S1 and S2 the message speaks of
            // "Senioren (S1)" and "Senioren (S2)"; without the codes it would name the same class
            // twice.
            auto code = [](const dao::Recordset &c) { return PRJ_NzStr(c.field(QStringLiteral("KL_Kz"))).trimmed(); };
            entryClass += QStringLiteral(" (%1)").arg(code(ageClass));
            otherText += QStringLiteral(" (%1)").arg(code(otherClass));
        }
        entryClass = QStringLiteral("\"%1\"").arg(entryClass);
        otherText = QStringLiteral("\"%1\"").arg(otherText);
    } else {
        // A class of another race is named with its race.
        const auto [raceName, otherName] = twoRaces(race, otherRace);
        // The quotation marks go on here rather than in the final message, because the race's name
        // has to follow outside the class's own quotes.
        entryClass = QStringLiteral("\"%1\" des Laufs \"%2\"").arg(entryClass, raceName);
        otherText = QStringLiteral("\"%1\" des Laufs \"%2\"").arg(otherText, otherName);
    }
    return KeysProblem{
        QStringLiteral("Die Disziplin \"%1\" gehört zur Altersklasse %2, die Wertung aber zur "
                       "Altersklasse %3!")
            .arg(PRJ_NzStr(discipline.field(QStringLiteral("DI_Besch"))).trimmed(), otherText, entryClass),
        QStringLiteral("Bitte eine Disziplin der Altersklasse %1 wählen.").arg(entryClass)};
}

// Finds the first contradiction between the three keys, or nothing. The class is the link between
// race and discipline, so without a known class neither of the others is checked; a race or
// discipline key of 0 or less skips its own check.
std::optional<KeysProblem> keysProblem(qint32 laRef, qint32 klRef, qint32 diRef)
{
    if (klRef <= 0)
        return std::nullopt;
    const dao::Recordset ageClass = DB_KL_GetByIndex(klRef);
    if (ageClass.eof())
        return std::nullopt;
    // The race comes before the discipline: the user has to choose another class first, and the
    // discipline depends on that choice.
    if (laRef > 0)
        if (std::optional<KeysProblem> problem = classProblem(laRef, ageClass))
            return problem;
    if (diRef > 0)
        return disciplineProblem(ageClass, diRef);
    return std::nullopt;
}

} // namespace

// Stores the entry of a participant in a race, of which the lookup decides whether it is changed
// or added. False means that a refusal was reported; exceptions from the database pass through.
// The time texts are completed in the caller's strings even when the entry is then refused.
bool DB_CheckWertung(qint32 laRef, qint32 tnRef, qint32 klRef, qint32 diRef, qint32 place, QString &timeText,
                     qint32 startNr, qint32 paid, qint32 ms, const QString &relayAttribute, const QString &specialCode,
                     QString &netTimeText, qint32 netMs, qint32 &wtRef, LogSink &report,
                     TimeTextWithoutTime withoutTime)
{
    // Run up to twice: first to decide between update and insert, and after an insert to learn the
    // new entry's key.
    auto lookUp = [&] {
        dao::QueryDef def = storedQuery("pS_CheckWertung");
        def.setParameter(QStringLiteral("iLA_REF"), laRef);
        def.setParameter(QStringLiteral("iTN_REF"), tnRef);
        return def.openRecordset();
    };
    // Kept as an optional, since the update below must tell a text without a time from a real time
    // of zero.
    const std::optional<TimeForms> grossText = storedTime(timeText, ms);
    const TimeForms gross = grossText.value_or(timeForms(0));
    const TimeForms net = storedTime(netTimeText, netMs).value_or(timeForms(0));
    // Update and insert take their values from here, so a new column needs its parameter in this
    // one place. The entry's own key is not among them, because only the update has one.
    auto setValues = [&](dao::QueryDef &def) {
        def.setParameter(QStringLiteral("iLA_REF"), laRef);
        def.setParameter(QStringLiteral("iTN_REF"), tnRef);
        def.setParameter(QStringLiteral("iKL_REF"), klRef);
        def.setParameter(QStringLiteral("iDI_REF"), diRef);
        def.setParameter(QStringLiteral("iWT_Platz"), place);
        def.setParameter(QStringLiteral("iWT_StartNr"), startNr);
        def.setParameter(QStringLiteral("iWT_Bezahlt"), paid);
        // This and the next value are passed as 0 for an existing entry as well, not only for a
        // new one.
        def.setParameter(QStringLiteral("iWT_Portobezahlt"), 0);
        def.setParameter(QStringLiteral("iWT_Titelverteidiger"), 0);
        def.setParameter(QStringLiteral("iWT_AttribExt"), storedText(relayAttribute));
        def.setParameter(QStringLiteral("iWT_SonderKz"), storedText(specialCode));
        setStoredTimes(def, gross, net);
    };

    // Outside input names its keys: race, class and discipline must belong together.
    if (const std::optional<KeysProblem> problem = keysProblem(laRef, klRef, diRef)) {
        // The box shows the fact with the advice, while the reason handed on with because carries
        // the fact alone.
        report.report(Report::refusal(problem->message(), ui::OkOnly | ui::Exclamation).because(problem->fact));
        return false;
    }
    const dao::Recordset found = lookUp();
    if (!found.eof()) {
        const qint32 key = PRJ_NzLong(found.field(QStringLiteral("WT_REF")));
        // Set before the update, so the caller knows the entry's key even when the change is
        // refused.
        wtRef = key;
        dao::QueryDef update = storedQuery("pU_WT_by_WTRef");
        update.setParameter(QStringLiteral("iWT_REF"), key);
        setValues(update);
        // Runs after setValues so that the stored values replace the zero times set there. The
        // gross text decides for both times: without a gross time the net time also stays as
        // stored, even if its own text holds one.
        if (withoutTime == TimeTextWithoutTime::KeepsStoredTimes && !grossText) {
            for (const char *field :
                 {"WT_Zeit", "WT_Sekunden", "WT_MillSek", "WT_ZeitNetto", "WT_SekundenNetto", "WT_MillSekNetto"})
                update.setParameter(QStringLiteral("i") + QString::fromLatin1(field),
                                    found.field(QString::fromLatin1(field)));
        }
        // No changed row counts as a refusal, although the entry was found a moment before.
        if (update.execute() == 0) {
            report.report(Report::refusal(QStringLiteral("-E- Kann Wertung nicht ändern!"), ui::OkOnly));
            return false;
        }
        return true;
    }
    dao::QueryDef insert = storedQuery("pI_WT_OhneReferenz");
    setValues(insert);
    if (insert.execute() == 0) {
        report.report(Report::refusal(QStringLiteral("-E- Kann Wertung nicht einfügen!"), ui::OkOnly));
        return false;
    }
    // The insert reports a row count and no key, so the entry is looked up again by race and
    // participant. If nothing is found, wtRef keeps the caller's value.
    const dao::Recordset inserted = lookUp();
    if (!inserted.eof())
        wtRef = PRJ_NzLong(inserted.field(QStringLiteral("WT_REF")));
    return true;
}

// The key check as a message for a window; an empty text means that the keys raise no objection.
QString entryClassProblem(qint32 laRef, qint32 klRef, qint32 diRef)
{
    const std::optional<KeysProblem> problem = keysProblem(laRef, klRef, diRef);
    return problem ? problem->message() : QString();
}

// The same check for callers that work with exceptions: it throws before anything is written, with
// the user's message as the description.
void requireClassOfRace(qint32 laRef, qint32 klRef, qint32 diRef)
{
    if (const QString problem = entryClassProblem(laRef, klRef, diRef); !problem.isEmpty())
        throw AppError(err::ValidationRule, QStringLiteral("Wertung"), problem);
}

// Picks one discipline for a class, the one with the lowest key, so the choice does not hang on
// the order of the rows: keys 12, 7 and 9 give 7. A class without disciplines gives nothing.
std::optional<ClassDiscipline> classDiscipline(qint32 klRef)
{
    if (klRef <= 0)
        return std::nullopt;
    const dao::Recordset rs = DB_DI_GetBy_KLRef(klRef);
    // The column positions are found once before the loop, as the rows are plain vectors without
    // field names.
    const int key = rs.fieldIndex(QStringLiteral("DI_REF"));
    const int name = rs.fieldIndex(QStringLiteral("DI_Besch"));
    std::optional<ClassDiscipline> first;
    for (const std::vector<QVariant> &row : rs.rows()) {
        const qint32 diRef = PRJ_NzLong(row[std::size_t(key)]);
        if (!first || diRef < first->key)
            first = ClassDiscipline{diRef, PRJ_NzStr(row[std::size_t(name)])};
    }
    return first;
}

// Sets the text, seconds and milliseconds of both times together, so that the three forms of one
// time cannot drift apart. The query must have all six parameters.
void setStoredTimes(dao::QueryDef &def, const TimeForms &gross, const TimeForms &net)
{
    def.setParameter(QStringLiteral("iWT_Zeit"), gross.text);
    def.setParameter(QStringLiteral("iWT_Sekunden"), gross.seconds);
    def.setParameter(QStringLiteral("iWT_MillSek"), gross.ms);
    def.setParameter(QStringLiteral("iWT_ZeitNetto"), net.text);
    def.setParameter(QStringLiteral("iWT_SekundenNetto"), net.seconds);
    def.setParameter(QStringLiteral("iWT_MillSekNetto"), net.ms);
}

// Deletes one entry with its split times, both or neither. Any mode but 1 does nothing and returns
// false.
bool DB_DeleteWertung(qint32 mode, qint32 wtRef)
{
    if (mode != 1)
        return false;
    dao::Database &db = workingDatabase();
    dao::Transaction transaction(db);
    // Split times go first, while their entry still exists; whether there were any does not matter
    // for the result.
    dao::QueryDef splits = storedQuery("pD_ZZ_By_WT_Ref");
    splits.setParameter(QStringLiteral("iWT_REF"), wtRef);
    splits.execute();
    dao::QueryDef entry = storedQuery("pD_WT_By_WT_Ref");
    entry.setParameter(QStringLiteral("iWT_REF"), wtRef);
    if (entry.execute() == 0)
        return false; // no such entry: its split times stay as they were
    transaction.commit();
    return true;
}

// Deletes the entries of all races of an event and returns their number, without counting the
// split times. The races themselves stay.
int deleteEventEntries(qint32 vaRef)
{
    dao::Database &db = workingDatabase();
    dao::Transaction transaction(db);
    // Must come before the entries are deleted: the split times are found through their entries,
    // and once those are gone this selection would match nothing.
    db.run(QStringLiteral("DELETE FROM Zwischenzeit WHERE WT_REF IN (SELECT Wertung.WT_REF FROM Wertung INNER JOIN "
                          "Lauf ON Wertung.LA_REF = Lauf.LA_REF WHERE Lauf.VA_REF = ?1)"),
           {vaRef}, true);
    const int deleted = db.run(
        QStringLiteral("DELETE FROM Wertung WHERE LA_REF IN (SELECT Lauf.LA_REF FROM Lauf WHERE Lauf.VA_REF = ?1)"),
        {vaRef}, true);
    transaction.commit();
    return deleted;
}

// Deletes an entry's split times and leaves the entry. False also comes back when it had none.
bool DB_DeleteZwischenzeiten(qint32 mode, qint32 wtRef)
{
    if (mode != 1)
        return false;
    dao::QueryDef splits = storedQuery("pD_ZZ_By_WT_Ref");
    splits.setParameter(QStringLiteral("iWT_REF"), wtRef);
    return splits.execute() > 0;
}

// Tells whether a start number may be given to this participant: true when no row holds it or when
// the rows found are the participant's own, so saving an unchanged entry is not refused.
bool DB_WT_CheckStartNr(qint32 laRef, qint32 startNr, qint32 tnRef)
{
    dao::QueryDef def = storedQuery("pS_WT_CheckStartNr");
    def.setParameter(QStringLiteral("iLA_REF"), laRef);
    def.setParameter(QStringLiteral("iWT_StartNr"), startNr);
    def.setParameter(QStringLiteral("iVA_REF"), currentEventKey());
    dao::Recordset rs = def.openRecordset();
    for (; !rs.eof(); rs.moveNext()) {
        if (PRJ_NzLong(rs.field(QStringLiteral("TN_REF"))) != tnRef)
            return false;
    }
    return true;
}

// Counts through the race's entries in the query's order up to the participant and returns the
// place reached. A participant who is not in the race gets 0.
qint32 DB_WT_GetEinlPlatz(qint32 laRef, qint32 tnRef)
{
    dao::QueryDef def = storedQuery("pS_WT_GetEinlPlatz");
    def.setParameter(QStringLiteral("iLA_Ref"), laRef);
    dao::Recordset rs = def.openRecordset();
    qint32 position = 0;
    for (; !rs.eof(); rs.moveNext()) {
        // An entry whose time is zero in display units does not move the count on. With times of
        // 61000, 0 and 62000 ms the third row gets place 2, and the second row gets 1, the place
        // reached before it.
        if (PRJ_MillSekToUnit(PRJ_NzLong(rs.field(QStringLiteral("WT_MillSek")))) != 0)
            ++position;
        if (PRJ_NzLong(rs.field(QStringLiteral("TN_REF"))) == tnRef)
            return position;
    }
    return 0;
}

// Tries to insert the chip number first and changes the existing record only when the insert meets
// a duplicate key, which saves a lookup beforehand.
void DB_SetChipnummer(qint32 tnRef, const QString &chipNumber, LogSink &report)
{
    auto run = [&](const char *name) {
        dao::QueryDef def = storedQuery(name);
        def.setParameter(QStringLiteral("iTN_REF"), tnRef);
        def.setParameter(QStringLiteral("iCH_Chipnummer"), chipNumber);
        return def.execute();
    };
    try {
        if (run("pI_CHIP") > 0)
            return;
    } catch (const AppError &e) {
        // Other failures of the insert end the call here without a report; the update makes sense
        // only for a record that already exists.
        if (e.number != err::DuplicateKey)
            return;
        int changed = 0;
        try {
            changed = run("pU_CHIP");
        } catch (const AppError &) {
            // A failed update is treated like one that changed no row, so both lead to the same
            // report.
            changed = 0;
        }
        if (changed == 0)
            report.report(
                Report::refusal(QStringLiteral("Chipnummer konnte nicht geändert werden!"), ui::Critical)
                    .because(QStringLiteral("Chipnummer %1 konnte nicht geändert werden.").arg(chipNumber.trimmed())));
    }
}

// Split times as display texts. Database failures pass to the caller, unlike in
// DB_ZZ_GetByWTRefText.
void DB_ZZ_GetByWTRef(qint32 wtRef, QStringList &splitTimes)
{
    readSplitTimes(wtRef, splitTimes, [](const QVariant &ms) { return PRJ_GetTimeText(ms); });
}

// Split times as whole milliseconds in text form, with a database failure turned into false.
bool DB_ZZ_GetByWTRefText(qint32 wtRef, QStringList &splitTimes)
{
    try {
        readSplitTimes(wtRef, splitTimes, wholeMilliseconds);
        return true;
    } catch (const AppError &) {
        return false;
    }
}

namespace {

// Steps every split time of the event's entries in recorded order.
template <class Visit> void forEachEventSplitTime(qint32 vaRef, const Visit &visit)
{
    // Ordered by the split time's key across the whole event, so rows of different entries can
    // alternate; the visitor gets the entry's key with every time and has to sort them apart.
    dao::Cursor rows(workingDatabase(),
                     QStringLiteral("SELECT Zwischenzeit.WT_REF, Zwischenzeit.ZZ_MillSek\n"
                                    "FROM Zwischenzeit\n"
                                    "WHERE Zwischenzeit.WT_REF IN (SELECT Wertung.WT_REF FROM Wertung\n"
                                    "INNER JOIN Lauf ON Lauf.LA_REF = Wertung.LA_REF\n"
                                    "WHERE Lauf.VA_REF = ?1)\n"
                                    "ORDER BY Zwischenzeit.ZZ_REF"),
                     {vaRef});
    while (rows.next())
        visit(qint32(rows.integer(0)), rows.value(1));
}

} // namespace

// Opens one pass over the event's split times, ordered by gross time, for field to read along with
// a list in the same order. With a count of 0 or less no cursor is opened and field returns empty
// texts. With allEntries the second parameter is 1 and lifts the condition on the gross time, so
// entries without a time are read too.
SplitTimesByGrossTime::SplitTimesByGrossTime(qint32 vaRef, bool allEntries, int count) : m_count(count)
{
    if (count <= 0)
        return;
    // The selection's order, and each entry's split times in recorded order:
    // the entries of one time come together, whatever their order among themselves.
    m_rows = std::make_unique<dao::Cursor>(
        workingDatabase(),
        QStringLiteral("SELECT Wertung.WT_MillSek, Zwischenzeit.WT_REF, Zwischenzeit.ZZ_MillSek\n"
                       "FROM Zwischenzeit\n"
                       "INNER JOIN Wertung ON Zwischenzeit.WT_REF = Wertung.WT_REF\n"
                       "INNER JOIN Lauf ON Wertung.LA_REF = Lauf.LA_REF\n"
                       "WHERE Lauf.VA_REF = ?1 AND (Wertung.WT_MillSek > 0 OR ?2 = 1)\n"
                       "ORDER BY Wertung.WT_MillSek, Zwischenzeit.ZZ_REF"),
        QVariantList{vaRef, allEntries ? 1 : 0});
    // The cursor stands on the first unread row from here on; m_onRow says whether there is one.
    m_onRow = m_rows->next();
}

// Defined here, where dao::Cursor is a complete type, as the unique_ptr needs for deleting it.
SplitTimesByGrossTime::~SplitTimesByGrossTime() = default;

// Null becomes the default Time instead of a time of 0. The same rule applies in rowTime, since
// the caller's value and the row's value are compared with each other.
SplitTimesByGrossTime::Time SplitTimesByGrossTime::timeOf(const QVariant &ms)
{
    return ms.isNull() ? Time{} : Time{false, ms.toDouble()};
}

SplitTimesByGrossTime::Time SplitTimesByGrossTime::rowTime() const
{
    return m_rows->isNull(0) ? Time{} : Time{false, m_rows->number(0)};
}

// Returns an entry's split times joined by commas. The cursor only moves forward, so calls must
// come in ascending gross time, as the query sorts; for a time already passed the rows are gone
// and the text is empty. Entries that share a time may come in any order.
QString SplitTimesByGrossTime::field(qint32 wtRef, const QVariant &grossTime)
{
    if (!m_rows)
        return QString();
    const Time time = timeOf(grossTime);
    // Rows are read only when the gross time changes; further entries with the same time are
    // answered from m_held.
    if (!m_time || !(*m_time == time)) {
        m_time = time;
        m_read.clear();
        m_held.clear();
        // Passes over rows of smaller times that the caller did not ask for, which would otherwise
        // block the cursor.
        while (m_onRow && rowTime() < time)
            m_onRow = m_rows->next();
        for (; m_onRow && rowTime() == time; m_onRow = m_rows->next())
            m_read.emplace_back(qint32(m_rows->integer(1)), m_rows->value(2));
        // Each entry's times together, still in recorded order.
        std::stable_sort(m_read.begin(), m_read.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        for (auto it = m_read.cbegin(); it != m_read.cend();) {
            Held held{it->first, QString()};
            for (int taken = 0; it != m_read.cend() && it->first == held.entry; ++it) {
                // Surplus times are stepped over rather than ending the loop, so that the iterator
                // arrives at the next entry.
                if (taken == m_count)
                    continue;
                held.field += wholeMilliseconds(it->second);
                // The comma is left out only after the last possible time. With a count of 3, two
                // times give "1000,2000," and three or more give "1000,2000,3000".
                if (++taken != m_count)
                    held.field += u',';
            }
            m_held.push_back(std::move(held));
        }
    }
    // The binary search works because m_held was filled from rows sorted by entry key.
    const auto found = std::lower_bound(m_held.cbegin(), m_held.cend(), wtRef,
                                        [](const Held &held, qint32 entry) { return held.entry < entry; });
    return found != m_held.cend() && found->entry == wtRef ? found->field : QString();
}

// Split time texts of a whole event in one query, keyed by entry, with at most count texts for
// each. Entries without split times have no key in the map, so callers must allow for a missing
// one.
std::unordered_map<qint32, QStringList> eventSplitTimeTexts(qint32 vaRef, int count)
{
    std::unordered_map<qint32, QStringList> splitTimes;
    if (count <= 0)
        return splitTimes;
    const Resolution shown = listResolution();
    forEachEventSplitTime(vaRef, [&](qint32 wtRef, const QVariant &ms) {
        QStringList &texts = splitTimes[wtRef];
        // Further times are dropped before they are formatted; as the rows come in recorded order,
        // the earliest recorded ones are kept.
        if (texts.size() < count)
            texts << timeText(ms, shown);
    });
    return splitTimes;
}

// Takes the current event. Its lookup lies outside the other overload's try, so a failure there
// reaches the caller instead of giving an empty result.
std::optional<qint32> DB_GetNextStartNr(qint32 startNrFrom, qint32 startNrTo, qint32 laRef)
{
    return DB_GetNextStartNr(startNrFrom, startNrTo, laRef, currentEventKey());
}

// Proposes the number after the highest one used by the race within the range; gaps below it are
// not filled. Nothing comes back when the range is used up or the query fails.
std::optional<qint32> DB_GetNextStartNr(qint32 startNrFrom, qint32 startNrTo, qint32 laRef, qint32 vaRef)
{
    const qint64 lowest = std::max<qint64>(startNrFrom, 1);
    // The result when the range holds no number yet: from 100 it is 101. In 64 bits the addition
    // cannot overflow, even at the largest 32-bit start.
    qint64 next = qint64(startNrFrom) + 1;
    try {
        // One step down the index of race and number; a race of another event
        // has no entry within this one.
        const dao::Recordset highest = workingDatabase().openRecordset(
            QStringLiteral("SELECT MAX(Wertung.WT_StartNr) FROM Wertung WHERE Wertung.LA_REF = ?1 "
                           "AND Wertung.WT_StartNr BETWEEN ?2 AND ?3 "
                           "AND EXISTS (SELECT 1 FROM Lauf WHERE Lauf.LA_REF = ?1 AND Lauf.VA_REF = ?4)"),
            {laRef, lowest, startNrTo, vaRef});
        // MAX over no rows still gives one row, holding Null, and the starting value then stands.
        // With 106 as the highest number the result is 107.
        if (!highest.eof() && !highest.field(0).isNull())
            next = highest.field(0).toLongLong() + 1;
    } catch (const AppError &) {
        return std::nullopt;
    }
    // A range starting below zero would otherwise give a number below 1: from -5 the starting
    // value is -4 and becomes 1.
    next = std::max<qint64>(next, 1);
    // With the highest number equal to startNrTo the next one lies outside. Past this check the
    // value fits 32 bits, so the cast loses nothing.
    if (next > startNrTo)
        return std::nullopt;
    return static_cast<qint32>(next);
}

// Finds an entry of the event by start number. The record's WT_StartNr is not filled in, as the
// caller already has it.
WertungSatz DB_WT_ByStartNr(qint32 vaRef, qint32 startNr)
{
    dao::QueryDef def = storedQuery("pS_WT_by_StartNr");
    def.setParameter(QStringLiteral("iVA_Ref"), vaRef);
    def.setParameter(QStringLiteral("iWT_StartNr"), startNr);
    return singleEntry(def, false);
}

// Finds an entry by its relay attribute and returns its start number as well. A pattern that fits
// several entries gives the default record.
WertungSatz DB_WT_ByAttribExt(qint32 vaRef, const QString &pattern)
{
    dao::QueryDef def = storedQuery("pS_WT_by_AttribExt");
    def.setParameter(QStringLiteral("iVA_Ref"), vaRef);
    def.setParameter(QStringLiteral("iWT_AttribExt"), pattern);
    return singleEntry(def, true);
}

// Passes zero for the gross and net times in all their forms and for the place, so that no form
// keeps an old result. The number of changed rows is not looked at: a race without entries is no
// failure.
void DB_ResetLaufZeiten(qint32 laRef)
{
    dao::QueryDef def = storedQuery("pU_WT_4");
    def.setParameter(QStringLiteral("iLA_Ref"), laRef);
    def.setParameter(QStringLiteral("iWT_Zeit"), QStringLiteral("00:00:00"));
    def.setParameter(QStringLiteral("iWT_ZeitNetto"), QStringLiteral("00:00:00"));
    for (const char *zero : {"iWT_Sekunden", "iWT_MillSek", "iWT_SekundenNetto", "iWT_MillSekNetto", "iWT_Platz"})
        def.setParameter(QString::fromLatin1(zero), 0);
    def.execute();
}
