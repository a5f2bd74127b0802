/*
 * Checks what the results screen refuses, asks about or lets through when an entry is saved, and
 * what the write leaves in the database. The first test lays field changes over a stored or a new
 * entry, hands it to checkMaskSave and compares the problems as text, in their order, along with
 * the start number and the flags of the result. The other two go on to the writing functions: one
 * expects a thrown refusal with the tables unchanged, the other looks at which registrations
 * remain. Expected names and numbers such as "10 km" or 106 rest on the fixture's data, so a
 * change there shows here.
 */
#include "platform/base/ui.h"
#include "raceday/entrymaskroutines.h"
#include "raceentries.h"
#include "support/RaceDayFixture.h"
#include "support/tablereads.h"

#include <utility>
#include <vector>

namespace {

// A new entry as the participant panel hands it over: Gerdes (entered in race 3
// of event 2 only) into race 1, class M30, a number typed, no times yet.
MaskEntry newEntry()
{
    // The stored entry supplies what is not set below, such as race, club, class and discipline,
    // so a change to storedMaskEntry also moves the expectations for new entries.
    MaskEntry e = storedMaskEntry();
    // An empty key goes with an entry that has no row yet. The check is told so separately through
    // isNew, and the two have to agree.
    e.wtRef.clear();
    e.tnRef = QStringLiteral("7");
    // The typed 150 tells two outcomes apart: in race 1 the save gives 106 from the race's range
    // in its place, while in race 3, which has no range, it gives no number and 150 stays.
    e.startNr = QStringLiteral("150");
    e.platz.clear();
    e.grossTime = QStringLiteral("00:00:00");
    e.netTime = QStringLiteral("00:00:00");
    e.surname = QStringLiteral("Gerdes");
    e.firstName = QStringLiteral("Paul");
    e.year = QStringLiteral("1989");
    e.pass = QStringLiteral("1007");
    return e;
}

using Change = std::pair<QString MaskEntry::*, const char *>;

// One expected problem, compared with a SaveProblem through the two shown() overloads. It has no
// title, because that follows from the style.
struct Want {
    const char *message;
    MaskField field;
    int style;
};

// Styles are compared as whole numbers, so buttons and icon both have to match: the right text
// with Ok and Cancel instead of a lone Ok fails the row.
const int kInfo = ui::OkOnly | ui::Information;
// Used where the start number is missing or taken, or where a class or discipline is missing.
const int kAsk = ui::OkCancel | ui::Information;
// Used where class, race and discipline are all given but do not belong together.
const int kClassRefused = ui::OkOnly | ui::Exclamation;

// Turns a problem into one line of text, so that a failed comparison prints message, field, style
// and title in readable form.
QString shown(const SaveProblem &p)
{
    return QStringLiteral("%1 | field %2 | style %3 | %4").arg(p.message).arg(int(p.field)).arg(p.style).arg(p.title);
}

// Has to build the same pattern as the overload above; a difference between the two would fail
// each row that wants a message. The literals hold umlauts, hence fromUtf8.
QString shown(const Want &w)
{
    // Only the start-pass question names the results screen in its title.
    const QString title = ui::buttonsOf(w.style) == ui::YesNo ? kResultsScreenCaption : QString();
    return QStringLiteral("%1 | field %2 | style %3 | %4")
        .arg(QString::fromUtf8(w.message))
        .arg(int(w.field))
        .arg(w.style)
        .arg(title);
}

} // namespace

// One row per check of the results screen's save, and the entries it lets
// through: the messages in the order the mask shows them, the box each puts
// the focus in, and what a new entry's race gives as start number.
TEST(SaveCheck, EachRefusalHasItsMessageAndBoxAndGoodEntriesPass)
{
    // The rows fill these members by position and leave off trailing defaults. A row that needs a
    // later member spells out those before it, as the used-up range does with nullptr, false,
    // false ahead of its sql. A new member therefore belongs at the end.
    struct Row {
        const char *name;
        // Chooses the entry to start from, newEntry() or storedMaskEntry(), and is also passed on
        // to checkMaskSave.
        bool isNew;
        // Pairs of a MaskEntry member and its new text, laid over the starting entry, so a row
        // names just what differs from a good entry.
        std::vector<Change> changes;
        // Order and number count. An empty list means the entry passes, unless failure is set.
        std::vector<Want> want;
        const char *startNr = nullptr; // the number the save gives a new entry
        // Stands for the Yes to the start-pass question. Pass 1001 on the stored entry gives the
        // question when this is false and no problem when it is true.
        bool passKept = false;
        // Expected when a new entry's person is in the race already, as with Albers, who has
        // number 101 there; that refusal also comes without a new start number.
        bool alreadyEntered = false;
        const char *sql = nullptr; // run on the race day first
        // Expects the check to report a failed read. Problems found before it must still be there:
        // with race 0 and the table Teilnehmer renamed, the missing race is reported and the
        // failure is set as well.
        bool failure = false;
    };
    // The rows also fix where checks stop. 06:00:00 passes and 06:00:01 is refused, and that
    // refusal stands alone although race 0 and a foreign pass are set too. Race, gross time, net
    // time and pass are gathered instead, giving four messages in one go. Class messages name just
    // as much as is needed: the race alone, or race and event as in "10 km (Herbstlauf)" when both
    // races are called "10 km". A race that is gone gives a problem with empty text, which still
    // counts as a refusal.
    const Row cases[] = {
        {"a stored entry unchanged", false, {}, {}},
        {"six hours exactly", false, {{&MaskEntry::grossTime, "06:00:00"}}, {}},
        {"beyond six hours, alone before anything else",
         false,
         {{&MaskEntry::grossTime, "06:00:01"}, {&MaskEntry::laRef, "0"}, {&MaskEntry::pass, "1001"}},
         {{"Ungültige Zeit! Es können nur Zeiten bis 6 Stunden erfasst werden!", MaskField::GrossTime,
           ui::OkOnly | ui::Critical}}},
        {"no race",
         false,
         {{&MaskEntry::laRef, "0"}},
         {{"Teilnehmer ist keinen Lauf zugeordnet!", MaskField::Race, kInfo}}},
        {"a gross time with gaps",
         false,
         {{&MaskEntry::grossTime, "00:4_:__"}},
         {{"Keine gültige Brutto-Zeit angegeben!", MaskField::GrossTime, kInfo}}},
        {"an empty net time",
         false,
         {{&MaskEntry::netTime, "__:__:__"}},
         {{"Keine gültige Netto-Zeit angegeben!", MaskField::NetTime, kInfo}}},
        {"another person's start pass is asked about",
         false,
         {{&MaskEntry::pass, "1001"}},
         {{"Startpass Nummer bereits vorhanden!\rSoll die Nummer gespeichert werden?", MaskField::None,
           ui::YesNo | ui::Information}}},
        {"another person's start pass kept after a Yes", false, {{&MaskEntry::pass, "1001"}}, {}, nullptr, true},
        {"the first four checks are all said, in order",
         false,
         {{&MaskEntry::laRef, "0"},
          {&MaskEntry::grossTime, "00:4_:__"},
          {&MaskEntry::netTime, "__:__:__"},
          {&MaskEntry::pass, "1001"}},
         {{"Teilnehmer ist keinen Lauf zugeordnet!", MaskField::Race, kInfo},
          {"Keine gültige Brutto-Zeit angegeben!", MaskField::GrossTime, kInfo},
          {"Keine gültige Netto-Zeit angegeben!", MaskField::NetTime, kInfo},
          {"Startpass Nummer bereits vorhanden!\rSoll die Nummer gespeichert werden?", MaskField::None,
           ui::YesNo | ui::Information}}},
        {"no start number",
         false,
         {{&MaskEntry::startNr, ""}},
         {{"Keine gültige Startnummer angegeben!", MaskField::StartNr, kAsk}}},
        {"another participant's start number in the race",
         false,
         {{&MaskEntry::startNr, "101"}},
         {{"Keine gültige Startnummer angegeben!", MaskField::StartNr, kAsk}}},
        {"no class", false, {{&MaskEntry::klRef, "0"}}, {{"Bitte alle Eingaben ausfüllen!", MaskField::StartNr, kAsk}}},
        {"a class of another race of the event",
         false,
         {{&MaskEntry::klRef, "3"}},
         {{"Die Altersklasse \"Männer Hauptklasse\" gehört zum Lauf \"5 km\", die Wertung aber zum Lauf \"10 km\"!\r"
           "Bitte eine Altersklasse des Laufs \"10 km\" wählen.",
           MaskField::AgeClass, kClassRefused}}},
        {"a class of another event's race of the same name is told by its event",
         false,
         {{&MaskEntry::klRef, "4"}},
         {{"Die Altersklasse \"Männer 30\" gehört zum Lauf \"10 km (Herbstlauf)\", die Wertung aber zum Lauf "
           "\"10 km (Stadtlauf)\"!\rBitte eine Altersklasse des Laufs \"10 km (Stadtlauf)\" wählen.",
           MaskField::AgeClass, kClassRefused}}},
        {"an entry moved to another race keeping its old class",
         false,
         {{&MaskEntry::laRef, "2"}, {&MaskEntry::startNr, "250"}},
         {{"Die Altersklasse \"Männer 30\" gehört zum Lauf \"10 km\", die Wertung aber zum Lauf \"5 km\"!\r"
           "Bitte eine Altersklasse des Laufs \"5 km\" wählen.",
           MaskField::AgeClass, kClassRefused}}},
        {"an entry moved to another race with a class of it",
         false,
         {{&MaskEntry::laRef, "2"}, {&MaskEntry::klRef, "3"}, {&MaskEntry::diRef, "4"}, {&MaskEntry::startNr, "250"}},
         {}},
        {"a discipline of another class of the race",
         false,
         {{&MaskEntry::diRef, "3"}},
         {{"Die Disziplin \"10 km Lauf\" gehört zur Altersklasse \"Frauen 30\", die Wertung aber zur Altersklasse "
           "\"Männer 30\"!\rBitte eine Disziplin der Altersklasse \"Männer 30\" wählen.",
           MaskField::AgeClass, kClassRefused}}},
        {"no discipline",
         false,
         {{&MaskEntry::diRef, ""}},
         {{"Bitte alle Eingaben ausfüllen!", MaskField::StartNr, kAsk}}},
        {"no club", false, {{&MaskEntry::veRef, "0"}}, {{"Keinen gültigen Verein angegeben!", MaskField::Club, kInfo}}},
        {"letters in the start number",
         false,
         {{&MaskEntry::startNr, "1O2"}},
         {{"Ungültige Startnummer! Bitte eine ganze Zahl bis 32767 angeben.", MaskField::None, kInfo}}},
        {"letters in the birth year",
         false,
         {{&MaskEntry::year, "19x2"}, {&MaskEntry::pass, "-"}},
         {{"Ungültiger Jahrgang! Bitte eine ganze Zahl bis 32767 angeben.", MaskField::None, kInfo}}},
        {"the name of another club",
         false,
         {{&MaskEntry::clubName, "lg nordheide"}},
         {{"Ein anderer Verein heißt bereits \"lg nordheide\"! Bitte einen anderen Vereinsnamen angeben.",
           MaskField::None, kInfo}}},

        {"a new entry takes the next number of the race's range", true, {}, {}, "106"},
        {"a new entry of a person the race has already",
         true,
         {{&MaskEntry::tnRef, "1"},
          {&MaskEntry::surname, "Albers"},
          {&MaskEntry::firstName, "Jan"},
          {&MaskEntry::year, "1990"},
          {&MaskEntry::pass, "1001"}},
         {{"Teilnehmer ist bereits für diesen Lauf\rmit Startnummer: 101 gemeldet!", MaskField::StartNr, kInfo}},
         nullptr,
         false,
         true},
        {"a new entry into a class of another race gets no number",
         true,
         {{&MaskEntry::klRef, "3"}},
         {{"Die Altersklasse \"Männer Hauptklasse\" gehört zum Lauf \"5 km\", die Wertung aber zum Lauf \"10 km\"!\r"
           "Bitte eine Altersklasse des Laufs \"10 km\" wählen.",
           MaskField::AgeClass, kClassRefused}}},
        {"a new entry with a discipline of the other event's class of one name gets no number",
         true,
         {{&MaskEntry::diRef, "5"}},
         {{"Die Disziplin \"10 km Lauf\" gehört zur Altersklasse \"Männer 30\" des Laufs \"10 km (Herbstlauf)\", die "
           "Wertung aber zur Altersklasse \"Männer 30\" des Laufs \"10 km (Stadtlauf)\"!\rBitte eine Disziplin der "
           "Altersklasse \"Männer 30\" des Laufs \"10 km (Stadtlauf)\" wählen.",
           MaskField::AgeClass, kClassRefused}}},
        {"a new entry in a race that is gone is refused without a word",
         true,
         {{&MaskEntry::laRef, "77"}},
         {{"", MaskField::None, 0}}},
        {"a new entry when the range is used up",
         true,
         {},
         {{"Keine Startnummer ermittelbar!\rStartnummern-Bereich prüfen!", MaskField::StartNr,
           ui::OkOnly | ui::Critical}},
         nullptr,
         false,
         false,
         "UPDATE Wertung SET WT_StartNr = 199 WHERE WT_REF = 5"},
        {"a new entry without a range and number: the race event's highest plus one",
         true,
         {{&MaskEntry::laRef, "3"},
          {&MaskEntry::klRef, "4"},
          {&MaskEntry::diRef, "5"},
          {&MaskEntry::startNr, ""},
          {&MaskEntry::tnRef, "5"},
          {&MaskEntry::surname, "Ehlers"},
          {&MaskEntry::firstName, "Tom"},
          {&MaskEntry::year, "1995"},
          {&MaskEntry::pass, "-"}},
         {},
         "102"},
        {"a new entry without a range keeps a typed number",
         true,
         {{&MaskEntry::laRef, "3"},
          {&MaskEntry::klRef, "4"},
          {&MaskEntry::diRef, "5"},
          {&MaskEntry::tnRef, "5"},
          {&MaskEntry::surname, "Ehlers"},
          {&MaskEntry::firstName, "Tom"},
          {&MaskEntry::year, "1995"},
          {&MaskEntry::pass, "-"}},
         {}},
        {"a failing read ends the checks after what they found",
         false,
         {{&MaskEntry::laRef, "0"}},
         {{"Teilnehmer ist keinen Lauf zugeordnet!", MaskField::Race, kInfo}},
         nullptr,
         false,
         false,
         "ALTER TABLE Teilnehmer RENAME TO Personen",
         true},
    };
    for (const Row &row : cases) {
        SCOPED_TRACE(row.name);
        // Each row gets its own race day, because some rows change the data: the start number set
        // to 199 must not reach the rows after it.
        RaceDayFixture day;
        // Runs ahead of the snapshot below, so the row's own change is not mistaken for something
        // the check wrote.
        if (row.sql)
            day->execute(QString::fromUtf8(row.sql));
        MaskEntry entry = row.isNew ? newEntry() : storedMaskEntry();
        // Goes through the member pointers, so one loop can set whichever field a row names.
        for (const auto &[field, text] : row.changes)
            entry.*field = QString::fromUtf8(text);
        // Sorted by key, so that the comparison after the check does not depend on the order in
        // which the database returns rows.
        const QStringList before = rows(day.db(), QStringLiteral("SELECT * FROM Wertung ORDER BY WT_REF"));

        const SaveCheck check = checkMaskSave(entry, row.isNew, row.passKept);

        // Whole lists are compared rather than single problems, so a missing, extra or misplaced
        // message fails the row and both lists are printed.
        QStringList got, wanted;
        for (const SaveProblem &p : check.problems)
            got << shown(p);
        for (const Want &w : row.want)
            wanted << shown(w);
        EXPECT_EQ(got, wanted);
        // No number and an empty number count as the same here. A row without startNr thus expects
        // that the save gives none, as for a typed 150 in a race without a range.
        EXPECT_EQ(check.startNr.value_or(QString()), QString::fromUtf8(row.startNr ? row.startNr : ""));
        EXPECT_EQ(check.alreadyEntered, row.alreadyEntered);
        EXPECT_EQ(check.failure.has_value(), row.failure);
        // A failed read must keep the entry from passing even if no problem had been found before
        // it.
        EXPECT_EQ(check.passed(), row.want.empty() && !row.failure);
        // True for the start-pass question standing alone. In the row with four messages the
        // question is among them, yet the result must be false, since a Yes would not settle the
        // other three. The size is tested first, so want[0] is not read from an empty list.
        EXPECT_EQ(check.onlyAsksAboutPass(),
                  row.want.size() == 1 && row.want[0].style == (ui::YesNo | ui::Information));
        if (!row.failure) { // the checks only read
            EXPECT_EQ(rows(day.db(), QStringLiteral("SELECT * FROM Wertung ORDER BY WT_REF")), before);
        }
    }
}

// The write itself holds race, class and discipline together, whoever calls
// it: a class of another race, or a discipline of another class, throws the
// refusal that names them before anything of club, participant or entry is
// written.
TEST(SaveCheck, TheWriteRefusesKeysThatDoNotBelongTogetherAndStoresNothing)
{
    // The entry's race stays 1. Class 3 and discipline 4 fit each other but belong to race 2, so
    // the first case fails on the class alone. In the second, class 1 fits the race and discipline
    // 4 does not fit the class; as the two classes are in different races, the message names the
    // races too.
    const struct {
        const char *name;
        const char *ageClass, *discipline;
        const char *refusal;
    } cases[] = {
        {"a class of another race", "3", "4",
         "Die Altersklasse \"Männer Hauptklasse\" gehört zum Lauf \"5 km\", die Wertung aber zum Lauf \"10 km\"!\r"
         "Bitte eine Altersklasse des Laufs \"10 km\" wählen."},
        {"a discipline of another class", "1", "4",
         "Die Disziplin \"5 km Lauf\" gehört zur Altersklasse \"Männer Hauptklasse\" des Laufs \"5 km\", die "
         "Wertung aber zur Altersklasse \"Männer 30\" des Laufs \"10 km\"!\rBitte eine Disziplin der Altersklasse "
         "\"Männer 30\" des Laufs \"10 km\" wählen."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RaceDayFixture day;
        const char *const tables[] = {"Wertung", "Teilnehmer", "Verein"};
        // Reads the three tables the write could touch into one list. It captures by reference and
        // queries anew on each call, so calls before and after the write can be compared.
        auto everything = [&] {
            QStringList all;
            for (const char *table : tables)
                all << rows(day.db(), QStringLiteral("SELECT * FROM %1").arg(QString::fromLatin1(table)));
            return all;
        };
        const QStringList before = everything();
        MaskEntry entry = storedMaskEntry();
        entry.klRef = QString::fromLatin1(c.ageClass);
        entry.diRef = QString::fromLatin1(c.discipline);
        // Club name and first name are changed on purpose: had the write stored club or
        // participant before refusing, the comparison at the end would show it.
        entry.clubName = QStringLiteral("TV Südstadt 1861");
        entry.firstName = QStringLiteral("Olaf");
        try {
            storeMaskEntry(entry, true);
            // Reached when nothing was thrown; without it a write that went through would skip the
            // checks in the catch block.
            ADD_FAILURE() << "stored";
        } catch (const WriteRefused &refused) {
            EXPECT_EQ(refused.message, QString::fromUtf8(c.refusal));
            // The refusal comes from the keys not fitting, so it carries its message and no error
            // beside it.
            EXPECT_FALSE(refused.error.has_value());
        }
        EXPECT_EQ(everything(), before);
    }
}

// A registration of another event that reached the mask by its key (Carstens
// registered for event 2, the entry event 1's) stays; one of the entry's own
// event goes by its key, also where the typing corrected its name.
TEST(SaveCheck, TheSaveDeletesNoRegistrationOfAnotherEvent)
{
    RaceDayFixture day;
    // Two registrations that differ in event: key 5 belongs to event 2, key 6 to event 1. The name
    // Karstens in key 6 differs from Carstens, so a match by name would not find it.
    day->execute(QStringLiteral("INSERT INTO Anmeldung (AM_REF, VA_REF, AM_Name, AM_Vorname, AM_Jahrgang, "
                                "AM_Geschlecht, AM_Verein, AM_Chipnummer, AM_StartpassNr, AM_EMail, AM_Lauf) VALUES "
                                "(5, 2, 'Carstens', 'Ole', 1992, 'm', 'TV Südstadt', 0, ' ', ' ', ' '), "
                                "(6, 1, 'Karstens', 'Ole', 1992, 'm', 'TV Südstadt', 0, ' ', ' ', ' ')"));
    // Both cases start from registrations 5 and 6. With event 1 and key 6 the save removes 6 and
    // leaves "5|2"; with event 2 and key 5 both remain.
    const struct {
        const char *name;
        qint32 registrationEvent, registrationRef;
        const char *left; // AM_REF|VA_REF of each registration left
    } cases[] = {
        {"its own event's", 1, 6, "5|2"},
        {"another event's", 2, 5, "5|2,6|1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Without the rollback, registration 6 would still be gone in the second case, which
        // expects to find it.
        dao::Transaction taken(day.db()); // rolled back after each case
        MaskEntry entry = storedMaskEntry();
        // Event and key are set together, as the save goes by both: the key alone would point at
        // registration 5 in the second case.
        entry.registrationEvent = c.registrationEvent;
        entry.registrationRef = c.registrationRef;
        writeMaskEntry(entry, true);
        EXPECT_EQ(rows(day.db(), QStringLiteral("SELECT AM_REF, VA_REF FROM Anmeldung ORDER BY AM_REF")).join(','),
                  QString::fromLatin1(c.left));
    }
}
