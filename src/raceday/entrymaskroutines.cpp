/*
 * Checks, merges and saves one entry whose values are held as the texts and flags of a mask. The
 * table kMaskValues ties each value to its column, and reading, comparing and merging loop over it
 * instead of naming the values one by one. checkMaskSave collects problems and, for a new entry, a
 * start number; storeMaskEntry compares the stored row with the one loaded earlier, calls
 * writeMaskEntry in the same transaction and ranks the touched classes after the commit.
 * mergeWithStored works out what to ask when another writer got there first. Texts that give no
 * usable number become 0, which counts as no key.
 */
#include "raceday/entrymaskroutines.h"

#include "core/nz.h"
#include "core/timetext.h"
#include "db/entryroutines.h"
#include "db/entryservices.h"
#include "db/getters.h"
#include "db/placement.h"
#include "db/registrations.h"
#include "db/workingdatabase.h"
#include "platform/base/lenienttime.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTime>
#include <algorithm>
#include <limits>

namespace {

// A whole number of 16 bits as the database's Integer fields take it.
bool isShortNumber(const QString &text)
{
    // Nine digits at most keep toInt within 32 bits, so the range test below sees the true value:
    // "32768" passes the pattern and fails the range, "1234567890" already fails the pattern.
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]{1,9}$"));
    const QString t = text.trimmed();
    if (!whole.match(t).hasMatch())
        return false;
    const int value = t.toInt();
    return value >= std::numeric_limits<qint16>::min() && value <= std::numeric_limits<qint16>::max();
}

// Runs one write of the save; no changed row or a failure names the write.
void runWrite(dao::QueryDef &write, const QString &refusal)
{
    int changed = 0;
    try {
        changed = write.execute(true);
    } catch (const AppError &e) {
        throw WriteRefused{refusal, e};
    }
    // A write that ran without error but met no row, for example with a key that no longer exists,
    // is refused like a failed one; there is no database error to pass on, so the cause stays
    // empty.
    if (changed < 1)
        throw WriteRefused{refusal, std::nullopt};
}

// Fetches a stored query for the save and turns a failure into a refusal that carries the message
// of the step it belongs to, so the caller learns which of the writes could not be done.
dao::QueryDef prepared(const char *name, const QString &refusal)
{
    try {
        return storedQuery(name);
    } catch (const AppError &e) {
        throw WriteRefused{refusal, e};
    }
}

// Sets a parameter; a value the parameter cannot take refuses the write.
void setParameter(dao::QueryDef &def, const char *name, const QVariant &value, const QString &refusal)
{
    try {
        def.setParameter(QString::fromUtf8(name), value);
    } catch (const AppError &e) {
        throw WriteRefused{refusal, e};
    }
}

// The stored time text as the time box takes it: "hh:mm:ss" when it reads as a
// time of day, else no time.
QString boxTime(const QVariant &stored)
{
    if (stored.isNull())
        return kNoTime;
    // A date value gives only its time of day; it is handled before the text branch so that its
    // date part never reaches the lenient reader.
    if (stored.typeId() == QMetaType::QDateTime)
        return stored.toDateTime().time().toString(kTimeOfDayForm);
    const QTime t = lenientTimeOfDay(stored.toString().trimmed());
    return t.isValid() ? t.toString(kTimeOfDayForm) : kNoTime;
}

// In the order of maskValues. Participant and club are read through the
// entry's keys: the surname's column is TN_Vorname, the first name's TN_Zuname.
const MaskValue kMaskValues[] = {
    {.text = &MaskEntry::wtRef, .box = "edtWT_Ref", .column = "WT_Ref", .reads = MaskColumn::Number, .asks = false},
    {.text = &MaskEntry::tnRef,
     .box = "edtTN_Ref",
     .column = "Wertung.TN_Ref",
     .reads = MaskColumn::Number,
     .label = "Teilnehmer",
     .rowName = &StoredEntry::participant},
    {.text = &MaskEntry::diRef,
     .box = "edtDI_Ref",
     .column = "Wertung.DI_Ref",
     .reads = MaskColumn::Number,
     .label = "Disziplin",
     .rowName = &StoredEntry::discipline},
    {.text = &MaskEntry::klRef,
     .box = "edtKL_Ref",
     .column = "Wertung.KL_Ref",
     .reads = MaskColumn::Number,
     .label = "Altersklasse",
     .rowName = &StoredEntry::className},
    {.text = &MaskEntry::laRef,
     .box = "edtLA_Ref",
     .column = "Wertung.LA_Ref",
     .reads = MaskColumn::Number,
     .label = "Lauf",
     .rowName = &StoredEntry::raceName},
    {.text = &MaskEntry::veRef, .box = "edtVE_Ref", .column = "Teilnehmer.VE_Ref", .reads = MaskColumn::Number},
    {.text = &MaskEntry::startNr,
     .box = "edtWT_StartNr",
     .column = "WT_StartNr",
     .reads = MaskColumn::Number,
     .label = "Startnummer"},
    {.text = &MaskEntry::grossTime,
     .box = "mskWT_Zeit_0",
     .column = "WT_Zeit",
     .reads = MaskColumn::Time,
     .label = "Zeit (brutto)"},
    {.text = &MaskEntry::netTime,
     .box = "mskWT_Zeit_1",
     .column = "WT_ZeitNetto",
     .reads = MaskColumn::Time,
     .label = "Zeit (netto)"},
    {.text = &MaskEntry::platz,
     .box = "edtWT_Platz",
     .column = "WT_Platz",
     .reads = MaskColumn::Number,
     .label = "Platz",
     .asks = false},
    {.text = &MaskEntry::sonderKz, .box = "edtWT_SonderKz", .column = "WT_SonderKz", .label = "SoWe Kz"},
    {.text = &MaskEntry::pass, .box = "edtTN_StartpassNr", .column = "TN_StartpassNr", .label = "Startpass Nr."},
    {.text = &MaskEntry::surname, .box = "edtTN_Name", .column = "TN_Vorname", .label = "Name"},
    {.text = &MaskEntry::firstName, .box = "edtTN_Vorname", .column = "TN_Zuname", .label = "Vorname"},
    {.text = &MaskEntry::year,
     .box = "edtTN_Jahrgang",
     .column = "TN_Jahrgang",
     .reads = MaskColumn::Number,
     .label = "Jahrgang"},
    {.text = &MaskEntry::sex, .box = "edtTN_Geschlecht", .column = "TN_Geschlecht", .label = "Geschlecht"},
    {.text = &MaskEntry::clubCodes,
     .box = "edtVE_Landesverbände",
     .column = "VE_Landesverbände",
     .label = "Landesverbände"},
    {.text = &MaskEntry::attribExt, .box = "edtWT_AttribExt", .column = "WT_AttribExt", .label = "Staffel"},
    {.text = &MaskEntry::info, .box = "edtTN_Zusatzinfo", .column = "TN_Zusatzinfo", .label = "Infos"},
    {.text = &MaskEntry::clubName, .box = "cboVerein", .column = "VE_Name", .label = "Verein"},
    {.flag = &MaskEntry::bezahlt,
     .box = "chkWT_Bezahlt",
     .column = "WT_Bezahlt",
     .reads = MaskColumn::Flag,
     .label = "Startgebühr bezahlt"},
    {.flag = &MaskEntry::portobezahlt,
     .box = "chkWT_Portobezahlt",
     .column = "WT_Portobezahlt",
     .reads = MaskColumn::Flag,
     .label = "Porto bezahlt"},
    {.flag = &MaskEntry::titelverteidiger,
     .box = "chkWT_Titelverteidiger",
     .column = "WT_Titelverteidiger",
     .reads = MaskColumn::Flag,
     .label = "Titelverteidiger"},
};

// The value as text for either kind of table row: a row without a text member is a flag, which
// gives its number. Texts and flags can so be compared by the same code.
QString valueOf(const MaskEntry &entry, const MaskValue &value)
{
    return value.text ? entry.*(value.text) : QString::number(entry.*(value.flag));
}

// Copies the one member the table row points to and leaves the rest of the target as it is, which
// lets mergeWithStored decide value by value.
void copyValue(MaskEntry &to, const MaskEntry &from, const MaskValue &value)
{
    if (value.text)
        to.*(value.text) = from.*(value.text);
    else
        to.*(value.flag) = from.*(value.flag);
}

// A time's stored change counts when its milliseconds moved within the second too.
bool storedValueChanged(const StoredEntry &loaded, const StoredEntry &now, const MaskValue &value)
{
    // The box shows whole seconds, so a change from 2520200 to 2520400 ms leaves the text alike;
    // without this test the other writer's time would be overwritten unnoticed.
    if (value.text == &MaskEntry::grossTime && loaded.grossMs != now.grossMs)
        return true;
    if (value.text == &MaskEntry::netTime && loaded.netMs != now.netMs)
        return true;
    return valueOf(loaded.values, value) != valueOf(now.values, value);
}

// What a time box stores: the stored milliseconds while it shows their time,
// else the whole seconds of its text (no time: 0).
TimeForms maskTimeForms(const QString &text, const std::optional<qint64> &storedMs)
{
    // Saving an untouched time must not cut off its fraction. With 2520400 ms stored and the box
    // still showing that time's text, 2520400 is kept; once the box reads "00:42:01", the result
    // is 2521000.
    if (storedMs) {
        const TimeForms stored = timeForms(*storedMs);
        if (stored.text == text)
            return stored;
    }
    return maskTime(text).value_or(timeForms(0));
}

// "Zeit (brutto): 00:42:00" as the question names a value of an entry.
QString namedValue(const StoredEntry &entry, const MaskValue &value)
{
    QString shown;
    // Keys mean nothing to the user, so a value with a row name shows the name read with the entry
    // instead of its number.
    if (value.rowName)
        shown = (entry.*(value.rowName)).trimmed();
    else if (value.flag)
        shown = entry.values.*(value.flag) != 0 ? QStringLiteral("ja") : QStringLiteral("nein");
    else
        shown = (entry.values.*(value.text)).trimmed();
    return QString::fromUtf8(value.label) + QStringLiteral(": ") + shown;
}

} // namespace

// Reads the number at the start of the text and rounds it to a whole one. Unreadable text and
// values beyond 32 bits both give 0, so callers need no error handling and can test for 0 as "no
// key" or "no number".
qint32 maskNumber(const QString &text)
{
    try {
        const qint64 value = roundToWhole(readLeadingNumber(text));
        if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
            return 0;
        return static_cast<qint32>(value);
    } catch (const AppError &) {
        return 0;
    }
}

// The time typed in a box in whole seconds, or nothing when the text is no time. The difference
// matters: checkMaskSave refuses an unreadable time, while a time of 0 is accepted. The seconds
// are widened before the multiplication so that it runs in 64 bits.
std::optional<TimeForms> maskTime(const QString &text)
{
    const std::optional<int> seconds = timeTextSeconds(text);
    if (!seconds)
        return std::nullopt;
    return timeForms(qint64(*seconds) * 1000);
}

// Tells whether the pass number may be used for this person without asking. "0" and "-" stand for
// no pass and skip the lookup; a number nobody holds is free. Otherwise the first holder found
// must agree in surname, first name, year and sex, which means the person is saved with their own
// number. The comparison is exact, so case and blanks count.
bool CheckStartpassNr(const QString &pass, const QString &surname, const QString &firstName, const QString &year,
                      const QString &sex)
{
    if (pass == QStringLiteral("0") || pass == QStringLiteral("-"))
        return true;
    dao::QueryDef def = storedQuery("pS_NT_ChkStartpNr");
    def.setParameter(QStringLiteral("iTN_StartpassNr"), pass);
    const dao::Recordset holders = def.openRecordset();
    if (holders.eof())
        return true;
    auto text = [&](const char *field) {
        const QVariant v = holders.field(QString::fromLatin1(field));
        return v.isNull() ? QString() : v.toString();
    };
    return text("TN_Vorname") == surname && text("TN_Zuname") == firstName && text("TN_Jahrgang") == year &&
           text("TN_Geschlecht") == sex;
}

// True when the person has no entry in this race yet; a lookup that fails counts as no entry too.
// startNr is reset first and gets a number only together with the result false, so it has no
// meaning after true.
bool CheckTeilnMeldung(const QString &surname, const QString &firstName, const QString &year, const QString &sex,
                       qint32 laRef, qint32 &startNr)
{
    startNr = 0;
    try {
        dao::QueryDef def = storedQuery("CheckTeilnMeldung");
        def.setParameter(QStringLiteral("iTN_Vorname"), surname);
        def.setParameter(QStringLiteral("iTN_Zuname"), firstName);
        def.setParameter(QStringLiteral("iTN_Jahrgang"), year);
        def.setParameter(QStringLiteral("iTN_Geschlecht"), sex);
        def.setParameter(QStringLiteral("iLA_REF"), laRef);
        const dao::Recordset entries = def.openRecordset();
        if (entries.eof())
            return true;
        startNr = PRJ_NzLong(entries.field(QStringLiteral("WT_StartNr")));
        return false;
    } catch (const AppError &) {
        return true;
    }
}

// Finds an entry by its start number within one race of one event and gives 0 when there is none.
// writeMaskEntry uses it to learn the key of the row it has just written, so race and start number
// together must point to one entry.
qint32 GetWTRefByStartNr(const QString &laRef, const QString &startNr, qint32 vaRef)
{
    dao::QueryDef def = storedQuery("pS_WT_CheckStartNr");
    def.setParameter(QStringLiteral("iLA_REF"), maskNumber(laRef));
    def.setParameter(QStringLiteral("iWT_StartNr"), maskNumber(startNr));
    def.setParameter(QStringLiteral("iVA_REF"), vaRef);
    const dao::Recordset found = def.openRecordset();
    return found.eof() ? 0 : PRJ_NzLong(found.field(QStringLiteral("WT_REF")));
}

// The table has static storage, so the span stays valid for the whole run of the program.
std::span<const MaskValue> maskValueTable()
{
    return kMaskValues;
}

// Reads the entry with its participant, club and names in one query; no result means the row no
// longer exists. Each column is brought into the form the mask uses, so that two reads of an
// unchanged row give equal texts and storedValueChanged reports no false change.
std::optional<StoredEntry> readStoredEntry(qint32 wtRef)
{
    dao::QueryDef def = storedQuery("pS_WertErf_Alles");
    def.setParameter(QStringLiteral("iWT_REF"), wtRef);
    const dao::Recordset rs = def.openRecordset();
    if (rs.eof())
        return std::nullopt;
    auto field = [&](const char *name) { return rs.field(QString::fromUtf8(name)); };
    auto ms = [&](const char *name) {
        const QVariant v = field(name);
        return v.isNull() ? qint64(0) : v.toLongLong();
    };
    StoredEntry stored;
    MaskEntry &e = stored.values;
    for (const MaskValue &value : kMaskValues) {
        const QVariant v = field(value.column);
        switch (value.reads) {
        case MaskColumn::Text:
            e.*(value.text) = PRJ_NzStr(v);
            break;
        case MaskColumn::Number:
            e.*(value.text) = QString::number(PRJ_NzLong(v));
            break;
        case MaskColumn::Flag:
            // Any number other than 0 becomes 1, so a set flag compares equal whichever number the
            // database uses for true.
            e.*(value.flag) = PRJ_NzLong(v) != 0 ? 1 : 0;
            break;
        case MaskColumn::Time:
            e.*(value.text) = boxTime(v);
            break;
        }
    }
    // The milliseconds are kept beside the box texts, which hold no fraction; storedValueChanged
    // needs them to see a change within the second.
    stored.grossMs = ms("WT_MillSek");
    stored.netMs = ms("WT_MillSekNetto");
    // Built from values the loop above has filled, so it has to come after it. The surname stands
    // first.
    stored.participant = e.surname.trimmed() + QLatin1Char(' ') + e.firstName.trimmed();
    stored.raceName = PRJ_NzStr(field("LA_Name"));
    stored.className = PRJ_NzStr(field("KL_Beschreibung"));
    stored.discipline = PRJ_NzStr(field("DI_Besch"));
    return stored;
}

// The texts in table order: entry i of the list belongs to row i of maskValueTable, so adding or
// moving a table row shifts both together.
QStringList maskValues(const MaskEntry &entry)
{
    QStringList values;
    for (const MaskValue &value : kMaskValues)
        values << valueOf(entry, value);
    return values;
}

bool storedEntryChanged(const StoredEntry &loaded, const StoredEntry &now)
{
    // Values that do not ask are left out, above all the place: another entry's save ranks the
    // class again and may move this one's place, which must not count as an edit of this entry.
    for (const MaskValue &value : kMaskValues)
        if (value.asks && storedValueChanged(loaded, now, value))
            return true;
    return false;
}

// Merges three states value by value: what was loaded, what the user typed and what is stored now.
// Say the club name was "A" when loaded and is "B" now. If the user left "A" alone, the mask takes
// "B"; if they typed "C", "C" stays and is listed as replacing the stored value; if they typed "B"
// themselves, it is listed as changed only.
MaskMerge mergeWithStored(const StoredEntry &loaded, const MaskEntry &shown, const MaskEntry &typed,
                          const StoredEntry &now)
{
    MaskMerge merge{typed, shown, false, {}, {}};
    for (const MaskValue &value : kMaskValues) {
        if (!storedValueChanged(loaded, now, value))
            continue;
        // Compared with what the mask showed and not with the loaded row, so only the user's own
        // edits count as typed.
        const bool typedHere = valueOf(typed, value) != valueOf(shown, value);
        if (!typedHere) {
            // Both copies take the new value: if shown kept the old one, a later merge would see
            // the taken value as typed by the user.
            copyValue(merge.merged, now.values, value);
            copyValue(merge.shown, now.values, value);
        }
        // A value that does not ask, such as the place, is still taken over above, but raises no
        // question.
        if (!value.asks)
            continue;
        // A value stored meanwhile asks even when it is taken into the mask: the
        // user saves an entry whose times another writer set.
        merge.asks = true;
        // A value without a label raises the question but cannot be named in it, so merge.asks may
        // be true while the list of changes is empty.
        if (!value.label)
            continue;
        merge.changed << namedValue(now, value);
        if (typedHere && valueOf(typed, value) != valueOf(now.values, value)) {
            StoredEntry asTyped = now;
            copyValue(asTyped.values, typed, value);
            merge.typedOver << namedValue(asTyped, value);
        }
    }
    return merge;
}

// Puts the question together from up to two lists, with "\r" as the line break. A heading appears
// only when its list has lines; if nothing typed is replaced, a sentence says that the mask
// already shows the stored values.
QString storedMeanwhileQuestion(const QStringList &changed, const QStringList &typedOver, const QString &question)
{
    QString text = QStringLiteral("Die Wertung wurde inzwischen anderweitig gespeichert.\r");
    if (!changed.isEmpty())
        text += QStringLiteral("Gespeichert ist jetzt:\r") + changed.join(QLatin1Char('\r')) + QStringLiteral("\r");
    if (!typedOver.isEmpty())
        text += QStringLiteral("\rIhre Eingabe ersetzt davon:\r") + typedOver.join(QLatin1Char('\r')) +
                QStringLiteral("\r");
    else
        text += QStringLiteral("\rDie Maske zeigt diese Werte; Ihre Eingaben bleiben erhalten.\r");
    return text + QStringLiteral("\r") + question;
}

QString storedMeanwhileQuestion(const MaskMerge &merge)
{
    return storedMeanwhileQuestion(merge.changed, merge.typedOver,
                                   QStringLiteral("Soll die Wertung so gespeichert werden?"));
}

QString namedTime(bool gross, const QVariant &stored)
{
    QString MaskEntry::*const time = gross ? &MaskEntry::grossTime : &MaskEntry::netTime;
    // The row is found by the member it points to. The table has a row for each of the two times,
    // so the search cannot run to the end and the result may be dereferenced.
    const auto value = std::ranges::find(kMaskValues, time, &MaskValue::text);
    StoredEntry named;
    named.values.*time = boxTime(stored);
    return namedValue(named, *value);
}

// Gives the message for the first problem found, or an empty text when there is none. The cheap
// checks on the texts run before the club lookup, which reads the database and may raise an
// AppError. A blank place passes, since writeMaskEntry stores it as 0; a blank start number or
// year does not.
QString maskFieldProblem(const MaskEntry &entry)
{
    if (!isShortNumber(entry.startNr))
        return QStringLiteral("Ungültige Startnummer! Bitte eine ganze Zahl bis 32767 angeben.");
    if (!isShortNumber(entry.year))
        return QStringLiteral("Ungültiger Jahrgang! Bitte eine ganze Zahl bis 32767 angeben.");
    if (!entry.platz.trimmed().isEmpty() && !isShortNumber(entry.platz))
        return QStringLiteral("Ungültiger Platz! Bitte eine ganze Zahl bis 32767 angeben.");
    if (entry.clubCodes.size() > 30)
        return QStringLiteral("Die Landesverbände des Vereins sind zu lang! Es sind höchstens 30 Zeichen möglich.");
    if (entry.clubName.trimmed().isEmpty())
        return QStringLiteral("Keinen gültigen Verein angegeben!");
    dao::QueryDef sameName = storedQuery("pS_CheckVerein");
    sameName.setParameter(QStringLiteral("iVE_Name"), entry.clubName);
    const qint32 club = maskNumber(entry.veRef);
    for (dao::Recordset rs = sameName.openRecordset(); !rs.eof(); rs.moveNext()) {
        // The club's own record turns up here too when its name was not changed, so only a record
        // with another key is a clash.
        if (PRJ_NzLong(rs.field(QStringLiteral("VE_REF"))) != club)
            return QStringLiteral("Ein anderer Verein heißt bereits \"%1\"! Bitte einen anderen Vereinsnamen angeben.")
                .arg(entry.clubName);
    }
    return QString();
}

// Recognises the pass question by its Yes and No buttons, which no other problem of checkMaskSave
// has. A further problem with the same buttons would be taken for the pass question.
bool SaveCheck::onlyAsksAboutPass() const
{
    return problems.size() == 1 && ui::buttonsOf(problems.front().style) == ui::YesNo && !failure;
}

// Runs the checks before a save in stages. The first stage reports its problems together; every
// later check ends the run at its first problem, because the next one builds on it. A database
// error does not leave the function: it goes into failure, next to the problems found so far.
// passKept drops the pass question once it has been answered with yes.
SaveCheck checkMaskSave(const MaskEntry &entry, bool newEntry, bool passKept)
{
    const int info = ui::OkOnly | ui::Information;
    SaveCheck check;
    auto refuse = [&](const QString &message, MaskField field, int style, const QString &title = QString()) {
        check.problems.push_back({message, field, style, title});
    };
    const std::optional<TimeForms> gross = maskTime(entry.grossTime);
    // Six hours at most, checked before anything else.
    if (gross && exceedsEntryTime(gross->ms)) {
        refuse(kEntryTimeTooLong, MaskField::GrossTime, ui::OkOnly | ui::Critical);
        return check;
    }
    try {
        const qint32 race = maskNumber(entry.laRef);
        if (race == 0)
            refuse(QStringLiteral("Teilnehmer ist keinen Lauf zugeordnet!"), MaskField::Race, info);
        if (!gross)
            refuse(QStringLiteral("Keine gültige Brutto-Zeit angegeben!"), MaskField::GrossTime, info);
        if (!maskTime(entry.netTime))
            refuse(QStringLiteral("Keine gültige Netto-Zeit angegeben!"), MaskField::NetTime, info);
        if (!passKept && !CheckStartpassNr(entry.pass.trimmed(), entry.surname.trimmed(), entry.firstName.trimmed(),
                                           entry.year.trimmed(), entry.sex.trimmed()))
            refuse(QStringLiteral("Startpass Nummer bereits vorhanden!\rSoll die Nummer gespeichert werden?"),
                   MaskField::None, ui::YesNo | ui::Information, kResultsScreenCaption);
        // The steps below need a usable race key and must not hand out a start number for an entry
        // that is refused anyway.
        if (!check.problems.empty())
            return check;
        // Before a new entry is numbered: the class decides where it is ranked,
        // and its discipline is what the lists show of it.
        if (const QString problem = entryClassProblem(race, maskNumber(entry.klRef), maskNumber(entry.diRef));
            !problem.isEmpty()) {
            refuse(problem, MaskField::AgeClass, ui::OkOnly | ui::Exclamation);
            return check;
        }

        // A copy takes the assigned number, so that the checks below see the entry as it would be
        // written; the caller gets the number through check.startNr.
        MaskEntry numbered = entry;
        if (newEntry) {
            qint32 enteredAs = 0;
            if (!CheckTeilnMeldung(entry.surname, entry.firstName, entry.year, entry.sex, race, enteredAs)) {
                check.alreadyEntered = true;
                refuse(QStringLiteral("Teilnehmer ist bereits für diesen Lauf\rmit Startnummer: ") +
                           QString::number(enteredAs) + QStringLiteral(" gemeldet!"),
                       MaskField::StartNr, info);
                return check;
            }
            LaufSatz raceRecord;
            if (!DB_LA_GetBy_LARef(race, raceRecord)) {
                // A problem without text still fills the list, so the save is refused when the
                // race cannot be read.
                refuse(QString(), MaskField::None, 0);
                return check;
            }
            // Numbers count within the race's own event, whatever event is current.
            if (raceRecord.LA_AutoStartNr) {
                // A race with automatic numbers ignores what was typed and takes the next number
                // of its range; no number means the range yields none.
                const std::optional<qint32> next =
                    DB_GetNextStartNr(raceRecord.LA_NKG_von, raceRecord.LA_NKG_bis, race, raceRecord.VA_Ref);
                if (!next) {
                    refuse(QStringLiteral("Keine Startnummer ermittelbar!\rStartnummern-Bereich prüfen!"),
                           MaskField::StartNr, ui::OkOnly | ui::Critical);
                    return check;
                }
                check.startNr = QString::number(*next);
            } else if (entry.startNr.trimmed().isEmpty()) {
                // Only a blank box gets the number after the event's highest: with 118 as the
                // highest the entry gets 119. A typed number is kept, and check.startNr stays
                // unset.
                check.startNr = QString::number(PRJ_GetMaxStartNr(raceRecord.VA_Ref) + 1);
            }
            if (check.startNr)
                numbered.startNr = *check.startNr;
        }

        const qint32 startNr = maskNumber(numbered.startNr);
        // 0 covers a blank or unreadable box, which can still occur for an entry that already
        // exists, as only new entries are given a number above.
        if (startNr == 0 || !DB_WT_CheckStartNr(race, startNr, maskNumber(entry.tnRef))) {
            refuse(QStringLiteral("Keine gültige Startnummer angegeben!"), MaskField::StartNr,
                   ui::OkCancel | ui::Information);
            return check;
        }
        // The race is tested again because the first stage refuses only 0, while a negative key
        // would have passed it.
        if (maskNumber(entry.diRef) <= 0 || maskNumber(entry.klRef) <= 0 || race <= 0 || maskNumber(entry.tnRef) <= 0) {
            refuse(QStringLiteral("Bitte alle Eingaben ausfüllen!"), MaskField::StartNr,
                   ui::OkCancel | ui::Information);
            return check;
        }
        if (maskNumber(entry.veRef) <= 0) {
            refuse(QStringLiteral("Keinen gültigen Verein angegeben!"), MaskField::Club, info);
            return check;
        }
        // Checks the numbered copy: the entry itself may still have a blank start number, which
        // would be refused. An assigned number above 32767 is caught here as well.
        if (const QString problem = maskFieldProblem(numbered); !problem.isEmpty())
            refuse(problem, MaskField::None, info);
    } catch (const AppError &e) {
        check.failure = e;
    }
    return check;
}

// Writes the club, the participant and the entry, in this order, then removes the registration the
// entry came from. Any step that fails throws WriteRefused with its own message, and the steps
// before it are not taken back here, so the caller must hold a transaction as storeMaskEntry does.
// Returns the key of the written entry.
qint32 writeMaskEntry(const MaskEntry &entry, bool grossBasis)
{
    const QString entryRefused = QStringLiteral("Die Wertung konnte nicht gespeichert werden!");
    try {
        // Asked again although checkMaskSave has done so: under storeMaskEntry's write lock the
        // class cannot change between this answer and the writes below.
        if (const QString problem =
                entryClassProblem(maskNumber(entry.laRef), maskNumber(entry.klRef), maskNumber(entry.diRef));
            !problem.isEmpty())
            throw WriteRefused{problem, std::nullopt};
    } catch (const AppError &e) {
        throw WriteRefused{entryRefused, e};
    }

    const QString clubRefused = QStringLiteral("Der Verein konnte nicht gespeichert werden!");
    // Changes the club's own record, not a copy for this entry, so a new name holds for everyone
    // in that club.
    dao::QueryDef club = prepared("pU_VE_by_VERef", clubRefused);
    setParameter(club, "iVE_REF", entry.veRef, clubRefused);
    setParameter(club, "iVE_Name", entry.clubName, clubRefused);
    // Optional texts left empty are stored as one blank, as everywhere.
    setParameter(club, "iVE_Landesverbände", storedText(entry.clubCodes), clubRefused);
    runWrite(club, clubRefused);

    const QString participantRefused = QStringLiteral("Der Teilnehmer konnte nicht gespeichert werden!");
    dao::QueryDef participant = prepared("pU_TN_by_TNRef", participantRefused);
    setParameter(participant, "iTN_REF", entry.tnRef, participantRefused);
    setParameter(participant, "iVE_REF", entry.veRef, participantRefused);
    setParameter(participant, "iTN_Vorname", entry.surname, participantRefused);
    setParameter(participant, "iTN_Zuname", entry.firstName, participantRefused);
    setParameter(participant, "iTN_Jahrgang", entry.year, participantRefused);
    setParameter(participant, "iTN_Geschlecht", entry.sex, participantRefused);
    setParameter(participant, "iTN_Zusatzinfo", storedText(entry.info), participantRefused);
    setParameter(participant, "iTN_StartpassNr", storedText(entry.pass), participantRefused);
    runWrite(participant, participantRefused);

    // The milliseconds carried in the entry keep the fraction of a time the user did not touch.
    const TimeForms gross = maskTimeForms(entry.grossTime, entry.grossMs);
    const TimeForms net = maskTimeForms(entry.netTime, entry.netMs);
    // A key of 0, also from a blank or unreadable text, means a new entry and leads to the insert,
    // which is given no key.
    const bool update = maskNumber(entry.wtRef) != 0;
    dao::QueryDef write = prepared(update ? "pU_WT_by_WTRef" : "pI_WT_OhneReferenz", entryRefused);
    if (update)
        setParameter(write, "iWT_REF", entry.wtRef, entryRefused);
    // An entry without a time on the scoring basis has no place.
    const qint64 basisMs = grossBasis ? gross.ms : net.ms;
    // With the net time as basis and no net time in the box, basisMs is 0 and the place becomes 0
    // even if the box still says "3".
    setParameter(write, "iWT_Platz", basisMs == 0 ? 0 : maskNumber(entry.platz), entryRefused);
    setParameter(write, "iLA_REF", entry.laRef, entryRefused);
    setParameter(write, "iKL_REF", entry.klRef, entryRefused);
    setParameter(write, "iDI_REF", entry.diRef, entryRefused);
    setParameter(write, "iTN_REF", entry.tnRef, entryRefused);
    setParameter(write, "iWT_StartNr", entry.startNr, entryRefused);
    setParameter(write, "iWT_Bezahlt", entry.bezahlt, entryRefused);
    setParameter(write, "iWT_Portobezahlt", entry.portobezahlt, entryRefused);
    setParameter(write, "iWT_Titelverteidiger", entry.titelverteidiger, entryRefused);
    // The default has the same four parts as relayAttributeFromBoxes writes, with 0 for both
    // numbers and an empty last part.
    setParameter(write, "iWT_AttribExt",
                 entry.attribExt.trimmed().isEmpty() ? QStringLiteral("0,keine Staffel,0,") : entry.attribExt,
                 entryRefused);
    setParameter(write, "iWT_SonderKz", storedText(entry.sonderKz), entryRefused);
    try {
        setStoredTimes(write, gross, net);
    } catch (const AppError &e) {
        throw WriteRefused{entryRefused, e};
    }
    runWrite(write, entryRefused);

    qint32 wtRef = 0;
    try {
        // An insert does not report its key, so the row is looked up by what was just written; an
        // update takes the same way.
        wtRef = GetWTRefByStartNr(entry.laRef, entry.startNr, entry.eventKey);
    } catch (const AppError &e) {
        throw WriteRefused{entryRefused, e};
    }

    const QString registrationRefused = QStringLiteral("Die Anmeldung konnte nicht gelöscht werden!");
    // Comes after the entry is written, so a registration is removed only once its entry exists. A
    // failure here refuses the save as a whole.
    try {
        AnmeldeSatz person;
        person.VA_REF = entry.eventKey;
        person.AM_Name = entry.surname;
        person.AM_Vorname = entry.firstName;
        person.AM_Jahrgang = maskNumber(entry.year);
        person.AM_Geschlecht = entry.sex;
        person.AM_Verein = entry.clubName;
        // This call carries the event and the personal data as typed, the one below the event and
        // the registration's key.
        deleteRegistrations(2, person);
        // By its key as well: its stored texts may carry blanks the boxes do not.
        // A registration of another event is no registration of this entry.
        if (entry.registrationRef > 0 && entry.registrationEvent == entry.eventKey) {
            AnmeldeSatz taken;
            taken.VA_REF = entry.registrationEvent;
            taken.AM_REF = entry.registrationRef;
            deleteRegistrations(1, taken);
        }
    } catch (const AppError &e) {
        throw WriteRefused{registrationRefused, e};
    }
    return wtRef;
}

// Saves the entry and ranks the classes it touched. With expected given, the stored row must still
// match it, else EntryChangedMeanwhile is thrown before anything is written; without it the entry
// is saved unchecked. WriteRefused from writeMaskEntry passes through before the commit is
// reached.
MaskSaved storeMaskEntry(const MaskEntry &entry, bool grossBasis, const StoredEntry *expected)
{
    MaskSaved saved;
    // The classes whose places the save may change: the entry's class before
    // and after it.
    ClassKeys touched;
    {
        // Taken for writing at once: no other program writes between the
        // comparison and the write.
        dao::Transaction transaction(workingDatabase(), dao::Lock::Write);
        if (expected) {
            const std::optional<StoredEntry> now = readStoredEntry(maskNumber(expected->values.wtRef));
            // A row deleted in the meantime counts as changed too.
            if (!now || storedEntryChanged(*expected, *now))
                throw EntryChangedMeanwhile{};
        }
        // The old class has to be read before the write, which may replace it. Moving an entry
        // from one class to another so ranks both; a new entry has no old class.
        if (const qint32 stored = maskNumber(entry.wtRef); stored != 0)
            touched << entryClassKey(stored);
        saved.wtRef = writeMaskEntry(entry, grossBasis);
        touched << entryClassKey(saved.wtRef);
        transaction.commit();
    }
    // Times, class and the place written from the mask all decide places: the
    // classes the save touched are ranked again, whatever changed.
    try {
        // The entry is already committed at this point. A failed ranking is therefore reported
        // beside the saved key and not thrown, which would look like a failed save.
        PRJ_SetPlatzierung(touched, nullptr, false);
    } catch (const AppError &e) {
        saved.rankingFailure = e;
    }
    return saved;
}

// Completes only texts of exactly two characters. "87" is turned into a full year fitting
// currentYear, "1987" and an empty text come back trimmed but otherwise as they are, and "ab",
// "-5" or "+5" give no result. The plus sign needs its own test because toInt accepts it.
std::optional<QString> completedBirthYear(const QString &text, int currentYear)
{
    const QString t = text.trimmed();
    if (t.size() != 2)
        return t;
    bool numeric = false;
    const int yy = t.toInt(&numeric);
    if (!numeric || yy < 0 || t.contains(QLatin1Char('+')))
        return std::nullopt;
    return QString::number(fullYearOfTwoDigits(yy, currentYear));
}

// The boxes stand in the order start number, name, position, special mark; relayAttributeFromBoxes
// relies on these places.
QStringList relayEditorBoxes(const QString &attribute)
{
    const AttribExtWerte parts = PRJ_ParseAttribExt(attribute);
    return {QString::number(parts.StaffelStartNr), parts.StaffelName.trimmed(), QString::number(parts.StaffelPosition),
            parts.StaffelSoWe.trimmed()};
}

// The attribute starts with the position and has the start number third, the reverse of the boxes:
// "12", "Team A", "3", "X" become "3,Team A,12,X". value() gives an empty text for a box that is
// absent, so a short list still yields four parts.
QString relayAttributeFromBoxes(const QStringList &boxes)
{
    return boxes.value(2) + QLatin1Char(',') + boxes.value(1) + QLatin1Char(',') + boxes.value(0) + QLatin1Char(',') +
           boxes.value(3);
}
