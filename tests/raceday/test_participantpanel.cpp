/*
 * Drives the entry mask through its side panels as a user would: pressing commands by name, typing
 * into boxes and picking rows, then reading back the boxes and the tables behind them. A test
 * usually opens a new entry with NewWertung(), finds or types a participant, presses cmdTNok to
 * take it into the mask and calls SaveWertung() to store it. The mask and the tests share one race
 * day database, so rows inserted by a test are what the panels list. Message and input boxes are
 * answered from a script, and an answer has to be queued before the press that raises the
 * question. In Teilnehmer the column TN_Vorname holds the surname and TN_Zuname the first name,
 * which the checks rely on throughout.
 */
#include "platform/dao/dao.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/DataGrid.h"
#include "raceday/EntryMask.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/tablereads.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <string>

namespace {

// The mask with its panels on the race day file, three more participants to search.
class Panel : public ::testing::Test {
protected:
    // Runs after the members below are built, so the mask already exists when these rows go in.
    // They bring Teilnehmer to ten rows, the number the tests count against. The two spellings of
    // Müller differ in the case of the first letter alone, which is what the search tests need.
    Panel()
    {
        for (const char *name : {"Müller", "müller", "Maier"})
            file->execute(QStringLiteral("INSERT INTO Teilnehmer (TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang, "
                                         "TN_Geschlecht, TN_StartpassNr, TN_Zusatzinfo) VALUES (?, 2, 'Anna', "
                                         "1990, 'w', '-', ' ')"),
                          {QString::fromUtf8(name)});
        // The club boxes get their rows here, before a test picks or types a club. The mask has to
        // be shown as well, because Qt reports a child widget as not visible while its window is
        // hidden, and panelShown() would then be false whatever the panel does.
        mask.FillComboVerein();
        mask.show();
    }

    // Looks a control up by its object name. The name goes through UTF-8 since several controls
    // have umlauts in theirs, such as "cmdAMLöschen" or "dbgLandesverbände".
    template <typename T = QLineEdit> T *at(const char *name) { return control<T>(&mask, QString::fromUtf8(name)); }
    QString text(const char *name) { return at(name)->text(); }
    widgets::DataGrid *found() { return at<widgets::DataGrid>("dbgTN"); }
    // The surnames in the order the grid lists them, so comparing the result checks the sorting as
    // well as the hits.
    QStringList foundNames()
    {
        QStringList names;
        for (int r = 0; r < found()->rowCount(); ++r)
            names << found()->cellText(r, QStringLiteral("TN_Vorname"));
        return names;
    }
    bool panelShown() { return at<QWidget>("sspTN")->isVisible(); }
    // The new-participant frame filled as typed.
    void typeNew(const QStringList &boxes, const QString &club, const QString &codes)
    {
        // cmdNewTN is a toggle between the search and the new-participant frame. The panel must
        // therefore show the search when this is called; with the frame already open the press
        // would lead back to the search.
        press(&mask, QStringLiteral("cmdNewTN"));
        // The boxes run surname, first name, birth year, sex, start pass number, chip number. A
        // shorter list leaves the remaining boxes as they are: four texts fill boxes 0 to 3 and do
        // not touch the start pass or the chip.
        for (int i = 0; i < boxes.size(); ++i)
            control<QLineEdit>(&mask, QStringLiteral("edtTNeing1_%1").arg(i))->setText(boxes[i]);
        at<widgets::DataCombo>("cboNewVerein")->setText(club);
        at("edtNewLandesverbände")->setText(codes);
    }
    void leave(QWidget *box)
    {
        // The event is sent straight to the box, so the code that runs on leaving it is reached
        // without the box ever having held the real keyboard focus. setText() alone does not
        // trigger that code.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    }

    // The order of these three members matters: the mask is built last and destroyed first, so the
    // scripted answers and the database are there for as long as it lives.
    ScriptedUiGuard ui;
    RaceDayFixture file;
    EntryMask mask;
};

TEST_F(Panel, TheSearchNarrowsWithEachKeyWithoutRegardToCase)
{
    mask.NewWertung();
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(found()->rowCount(), 10); // an empty search lists everyone
    auto *search = at("edtVorname");
    QTest::keyClicks(search, QStringLiteral("M"));
    EXPECT_EQ(foundNames(), (QStringList{"Maier", "Müller", "müller"}));
    // The umlaut is sent as a key press that carries its text but no key code, so the search has
    // to go by the text of the event.
    QKeyEvent umlaut(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ü"));
    QApplication::sendEvent(search, &umlaut);
    // "Mü" drops Maier and keeps both spellings of Müller, the lower-case one included.
    EXPECT_EQ(foundNames(), (QStringList{"Müller", "müller"}));
    // The typed surname starts the new participant.
    press(&mask, QStringLiteral("cmdNewTN"));
    EXPECT_EQ(text("edtTNeing1_0"), QStringLiteral("Mü"));
    EXPECT_EQ(at<QPushButton>("cmdNewTN")->text(), QStringLiteral("&zurück"));
    press(&mask, QStringLiteral("cmdNewTN"));
    EXPECT_EQ(at<QPushButton>("cmdNewTN")->text(), QStringLiteral("neuer &Teilnehmer"));
}

// A text that goes on from the last one is narrowed from the rows at hand;
// whatever was typed before, the list is what a search read afresh finds.
TEST_F(Panel, EveryKeystrokeListsWhatAFreshSearchFinds)
{
    mask.NewWertung();
    // The reference result: runs the stored search query anew for the typed surname with the first
    // name left open. A typed "Mü" becomes the pattern "Mü*", and an empty text becomes "**",
    // which lists everyone.
    auto fresh = [&](const QString &typed) {
        dao::QueryDef def = file.db().queryDef(QStringLiteral("pS_TN_Search"));
        def.setParameter(QStringLiteral("iTN_Vorname"), typed.isEmpty() ? QStringLiteral("**") : typed + u'*');
        def.setParameter(QStringLiteral("iTN_Zuname"), QStringLiteral("**"));
        QStringList names;
        for (dao::Recordset rs = def.openRecordset(); !rs.eof(); rs.moveNext())
            names << rs.field(QStringLiteral("TN_Vorname")).toString();
        return names;
    };
    // Going on, going back, another case, and the pattern characters.
    const char *typed[] = {"M",  "Mü",    "Müll",   "müll", "Mül", "M",    "M?i", "M?ie", "M*r", "M*ler",
                           "M[", "M[ai]", "M[ai]e", "[!M]", "B",   "Bra#", "Br",  "Brx",  "",    "Ma"};
    // The order of the texts is part of the test, since each list may be built from the rows of
    // the one before. After "müll" the shorter "Mül" may need rows that are no longer at hand.
    // "M[ai]" continues "M[" as text, but the closed bracket makes it a set of characters, so the
    // rows found for "M[" need not contain those for "M[ai]".
    for (const char *text : typed) {
        at("edtVorname")->setText(QString::fromUtf8(text));
        const QStringList expected = fresh(QString::fromUtf8(text));
        EXPECT_EQ(foundNames(), expected) << text;
    }
}

TEST_F(Panel, AFoundParticipantIsTakenIntoTheMaskWithRaceAndClass)
{
    mask.NewWertung();
    QTest::keyClicks(at("edtVorname"), QStringLiteral("Brandt"));
    ASSERT_EQ(found()->rowCount(), 1);
    // cmdTNok takes the current row of the result list, so the row is chosen before the press.
    found()->setCurrentRow(0);
    press(&mask, QStringLiteral("cmdTNok"));
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(text("edtTN_Ref"), QStringLiteral("2"));
    // The mask's boxes are named the natural way round, unlike the table: edtTN_Name shows the
    // surname from TN_Vorname and edtTN_Vorname the first name from TN_Zuname.
    EXPECT_EQ(text("edtTN_Name"), QStringLiteral("Brandt"));
    EXPECT_EQ(text("edtTN_Vorname"), QStringLiteral("Eva"));
    EXPECT_EQ(text("edtVE_Ref"), QStringLiteral("2"));
    EXPECT_EQ(at<widgets::DataCombo>("cboVerein")->text(), QStringLiteral("LG Nordheide"));
    EXPECT_EQ(text("edtVE_Landesverbände"), QStringLiteral("/NLV"));
    EXPECT_EQ(text("mskWT_Zeit_0"), QStringLiteral("00:00:00"));
    // Race, class and discipline are filled in along with the participant, here race 1, class 2
    // and discipline 3, without a message being scripted for the choice.
    EXPECT_EQ(text("edtLA_Ref") + "|" + text("edtKL_Ref") + "|" + text("edtDI_Ref"), QStringLiteral("1|2|3"));
}

TEST_F(Panel, ANewParticipantWithANewClubIsCreatedOnceAndFoundAgain)
{
    // The second round types the same person and club again. It has to find what the first one
    // stored, so the counts stay at four clubs (three from the fixture and the new one) and one
    // Neumann.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        mask.NewWertung();
        typeNew({"Neumann", "Ida", "1990", "W", "", "C-77"}, QStringLiteral("LG Heide"), QString());
        press(&mask, QStringLiteral("cmdTNok"));
        EXPECT_FALSE(panelShown());
        EXPECT_EQ(count(file.db(), "Verein"), 4);
        EXPECT_EQ(value(file.db(), QStringLiteral("SELECT COUNT(*) FROM Teilnehmer WHERE TN_Vorname = 'Neumann'")), 1);
        // Typed values are normalised on the way in: "W" becomes "w", an empty start pass number
        // becomes "-", and a new club without codes gets "/".
        EXPECT_EQ(text("edtTN_Geschlecht"), QStringLiteral("w"));
        EXPECT_EQ(text("edtTN_StartpassNr"), QStringLiteral("-"));
        EXPECT_EQ(at<widgets::DataCombo>("cboVerein")->text(), QStringLiteral("LG Heide"));
        EXPECT_EQ(text("edtVE_Landesverbände"), QStringLiteral("/"));
    }
    // Read after both rounds. The joins show that the participant hangs on the new club and that
    // the chip number from box 5 was stored in its own table.
    EXPECT_EQ(row(file.db(),
                  QStringLiteral("SELECT TN_Zuname, TN_Jahrgang, TN_Geschlecht, TN_StartpassNr, TN_Straße, "
                                 "VE_Name, VE_Landesverbände, CH_ChipNummer FROM Teilnehmer JOIN Verein USING "
                                 "(VE_REF) JOIN Chip USING (TN_REF) WHERE TN_Vorname = 'Neumann'"),
                  {}),
              QStringLiteral("Ida|1990|w|-|-|LG Heide|/|C-77"));
}

TEST_F(Panel, ANewPersonTypedInFullIsStoredWithItsEntry)
{
    mask.NewWertung();
    typeNew({"Otte", "Kai", "85", "M", "7788"}, QStringLiteral("SV Moor"), QStringLiteral("/NLV"));
    // The two-digit year is completed when the box is left, so the box is left explicitly before
    // the press: "85" becomes "1985".
    leave(at("edtTNeing1_2"));
    EXPECT_EQ(text("edtTNeing1_2"), QStringLiteral("1985"));
    // Class M30 of race 1 has two disciplines: the race is named once.
    ui->answerMessage(ui::Ok, QStringLiteral("Gefundene Läufe:"));
    press(&mask, QStringLiteral("cmdTNok"));
    // Stops the test here when no message came up, because back() on an empty list is undefined.
    ASSERT_FALSE(ui->shown().empty());
    // The text has to end right after the one "10 km" line, so a race listed once per discipline
    // would fail the check.
    EXPECT_TRUE(ui->shown().back().text.endsWith(QStringLiteral("Gefundene Läufe:\r\r10 km\r")))
        << ui->shown().back().text.toStdString();
    EXPECT_EQ(text("edtTN_Geschlecht"), QStringLiteral("m"));
    mask.SaveWertung();
    // Besides the typed values this pins what the save fills in by itself: club number 0 and town
    // "-" for the new club, start number 106, and the relay text "0,keine Staffel,0," for a runner
    // without a relay. The typed codes "/NLV" are stored because the club is new.
    EXPECT_EQ(row(file.db(),
                  QStringLiteral("SELECT TN_Vorname, TN_Zuname, TN_Jahrgang, TN_Geschlecht, TN_StartpassNr, VE_Name, "
                                 "VE_Nummer, VE_Landesverbände, VE_Ort, LA_REF, KL_REF, DI_REF, WT_StartNr, "
                                 "WT_AttribExt FROM Wertung JOIN Teilnehmer USING (TN_REF) JOIN Verein ON "
                                 "Verein.VE_REF = Teilnehmer.VE_REF WHERE TN_Vorname = 'Otte'"),
                  {}),
              QStringLiteral("Otte|Kai|1985|m|7788|SV Moor|0|/NLV|-|1|1|1|106|0,keine Staffel,0,"));
}

TEST_F(Panel, AnExistingClubKeepsItsStoredCodes)
{
    mask.NewWertung();
    // The club is recognised by its name as club 3. The typed "/XYZ" is then dropped, both in the
    // mask and in the table, as codes typed for a participant must not change a club that others
    // belong to.
    typeNew({"Neumann", "Ida", "1990", "w"}, QStringLiteral("TV Südstadt"), QStringLiteral("/XYZ"));
    press(&mask, QStringLiteral("cmdTNok"));
    EXPECT_EQ(text("edtVE_Ref"), QStringLiteral("3"));
    EXPECT_EQ(text("edtVE_Landesverbände"), QStringLiteral("/WLV/BLV"));
    EXPECT_EQ(value(file.db(), QStringLiteral("SELECT VE_Landesverbände FROM Verein WHERE VE_REF = 3")).toString(),
              QStringLiteral("/WLV/BLV"));
}

TEST_F(Panel, IncompleteNewParticipantsAreRefusedWithThePanelOpen)
{
    struct Case {
        const char *name;
        QStringList boxes;
        const char *club;
        const char *focus;
    };
    // Each case spoils one field and leaves the others valid, so a refusal can be put down to that
    // field. The surname is a single blank, which has to count as empty.
    const Case cases[] = {
        {"empty surname", {" ", "Ida", "1990", "w"}, "LG Heide", "edtTNeing1_0"},
        {"empty first name", {"Neumann", "", "1990", "w"}, "LG Heide", "edtTNeing1_1"},
        {"birth year of three digits", {"Neumann", "Ida", "199", "w"}, "LG Heide", "edtTNeing1_2"},
        {"a sex other than m or w", {"Neumann", "Ida", "1990", "x"}, "LG Heide", "edtTNeing1_3"},
        {"empty club", {"Neumann", "Ida", "1990", "m"}, "", "cboNewVerein"},
    };
    // The panel is opened once for the whole loop, since a refusal must leave it open. Each pass
    // therefore starts and ends at the search.
    mask.NewWertung();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        typeNew(c.boxes, QString::fromUtf8(c.club), QString());
        ui->answerMessage(ui::Ok, QStringLiteral("Bitte alle Felder mit gültigen Werten befüllen!"));
        press(&mask, QStringLiteral("cmdTNok"));
        EXPECT_TRUE(panelShown());
        press(&mask, QStringLiteral("cmdNewTN")); // back to the search for the next case
    }
    // Ten is the count from before the loop, so none of the refused cases stored a participant.
    EXPECT_EQ(count(file.db(), "Teilnehmer"), 10);
}

// The current year is the dividing line: two digits up to it belong to the 2000s, higher ones to
// the 1900s. With the clock in 2026, "26" gives 2026 and "27" gives 1927.
TEST_F(Panel, TwoDigitBirthYearsAreCompletedOthersRefused)
{
    struct Case {
        const char *typed;
        const char *shown;
    };
    // The scripted clock stands in 2026.
    const Case cases[] = {{"85", "1985"}, {"05", "2005"}, {"26", "2026"}, {"27", "1927"},
                          {"8x", ""},     {"198", ""},    {"", ""},       {"1990", "1990"}};
    mask.NewWertung();
    press(&mask, QStringLiteral("cmdNewTN"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        at("edtTNeing1_2")->setText(QString::fromLatin1(c.typed));
        leave(at("edtTNeing1_2"));
        // The panel's box keeps a full year and empties whatever it can't complete, so "8x" and
        // "198" both leave it blank.
        EXPECT_EQ(text("edtTNeing1_2"), QString::fromLatin1(c.shown));
        // The mask's own birth year box gets the same text but treats a wrong length differently:
        // "198" is emptied in the panel and stays "198" here.
        at("edtTN_Jahrgang")->setText(QString::fromLatin1(c.typed));
        leave(at("edtTN_Jahrgang"));
        // The mask empties a two-character text that is no number and keeps other lengths.
        const QString maskShows =
            QString::fromLatin1(c.typed).size() == 2 ? QString::fromLatin1(c.shown) : QString::fromLatin1(c.typed);
        EXPECT_EQ(text("edtTN_Jahrgang"), maskShows);
    }
}

TEST_F(Panel, AChipNumberOfAnotherParticipantIsRefusedAndTheParticipantKept)
{
    mask.NewWertung();
    // Chip A100 already belongs to participant 1. The participant is stored before the chip number
    // is refused, so afterwards Neumann exists and the chip still points to its first owner.
    typeNew({"Neumann", "Ida", "1990", "w", "", "A100"}, QStringLiteral("LG Nordheide"), QString());
    ui->answerMessage(ui::Ok, QStringLiteral("Chipnummer konnte nicht geändert werden!"));
    press(&mask, QStringLiteral("cmdTNok"));
    EXPECT_NE(text("edtTN_Ref"), QStringLiteral("0"));
    EXPECT_EQ(value(file.db(), QStringLiteral("SELECT COUNT(*) FROM Teilnehmer WHERE TN_Vorname = 'Neumann'")), 1);
    EXPECT_EQ(value(file.db(), QStringLiteral("SELECT TN_REF FROM Chip WHERE CH_ChipNummer = 'A100'")), 1);
}

TEST_F(Panel, NoToTheStartPassQuestionClosesThePanelAndChangesNothing)
{
    mask.NewWertung();
    // Whole rows are kept for the comparison rather than a count, so a change to an existing
    // participant, such as the holder of start pass 1001, would show up too.
    const QStringList before = rows(file.db(), QStringLiteral("SELECT * FROM Teilnehmer"));
    typeNew({"Neumann", "Ida", "1990", "w", "1001"}, QStringLiteral("LG Heide"), QString());
    ui->answerMessage(ui::No, QStringLiteral("Startpass Nummer bereits vorhanden!"));
    press(&mask, QStringLiteral("cmdTNok"));
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(rows(file.db(), QStringLiteral("SELECT * FROM Teilnehmer")), before);
    // The new club must not be left behind either: "LG Heide" was typed, but the table still has
    // its three clubs.
    EXPECT_EQ(count(file.db(), "Verein"), 3);
    EXPECT_EQ(text("edtTN_Ref"), QString());
}

TEST_F(Panel, CancelClosesThePanelAndOffersANewEntryAgain)
{
    std::vector<std::pair<int, bool>> commands;
    EntryMask::Hooks hooks;
    // Records each switching of a command as its number and new state, in order. The hooks have to
    // be set before NewWertung(), or the commands switched off at the opening would be missed.
    hooks.enableCommand = [&](int i, bool on) { commands.emplace_back(i, on); };
    mask.setHooks(hooks);
    mask.NewWertung();
    press(&mask, QStringLiteral("cmdTNCancel"));
    EXPECT_FALSE(panelShown());
    // Commands 0 and 2 go off, then 0 comes on again. Command 2 stays off after the cancel.
    EXPECT_EQ(commands, (std::vector<std::pair<int, bool>>{{0, false}, {2, false}, {0, true}}));
}

TEST_F(Panel, ARegistrationIsTakenOverAndGoesWithTheSave)
{
    file->execute(QStringLiteral("INSERT INTO Anmeldung (VA_REF, AM_Name, AM_Vorname, AM_Jahrgang, AM_Geschlecht, "
                                 "AM_Verein, AM_Chipnummer, AM_StartpassNr, AM_EMail, AM_Lauf) VALUES "
                                 "(1, 'Otto', 'Ina', 1988, 'w', 'LG Nordheide;Süd', 0, ' ', ' ', ' '), "
                                 "(1, 'Peters', 'Uwe', 1970, 'm', 'TV Südstadt', 4711, 'P-9', ' ', ' ')"));
    mask.NewWertung();
    press(&mask, QStringLiteral("cmdAnmeldung"));
    auto *registrations = at<widgets::DataGrid>("dbgAnmeldungen");
    ASSERT_EQ(registrations->rowCount(), 2);
    // A ";" in the club stays in its cell.
    EXPECT_EQ(registrations->cellText(0, 6), QStringLiteral("LG Nordheide;Süd"));
    // The grid's cells are read by position in these tests: column 0 is the event, 2 the surname,
    // 4 the birth year, 6 the club and 8 the chip number.
    EXPECT_EQ(registrations->cellText(1, 8), QStringLiteral("4711"));

    // The answer is queued first because the question comes up during the press. Row 1 is Peters,
    // so Otto remains as row 0 for the steps below.
    ui->answerMessage(ui::Yes, QStringLiteral("Anmeldung wirklich löschen?"));
    registrations->setCurrentRow(1);
    press(&mask, QStringLiteral("cmdAMLöschen"));
    EXPECT_EQ(registrations->rowCount(), 1);

    registrations->setCurrentRow(0);
    // Takes the registration into the new-participant frame instead of storing it at once. The
    // button therefore reads "&zurück", and cmdTNok is still needed to create the person.
    press(&mask, QStringLiteral("cmdBearbeiten"));
    EXPECT_EQ(text("edtTNeing1_0"), QStringLiteral("Otto"));
    EXPECT_EQ(text("edtTNeing1_2"), QStringLiteral("1988"));
    EXPECT_EQ(at<widgets::DataCombo>("cboNewVerein")->text(), QStringLiteral("LG Nordheide;Süd"));
    EXPECT_EQ(at<QPushButton>("cmdNewTN")->text(), QStringLiteral("&zurück"));
    press(&mask, QStringLiteral("cmdTNok"));
    ASSERT_EQ(text("edtLA_Ref"), QStringLiteral("1"));
    mask.SaveWertung();
    // Peters was deleted by hand and Otto's registration went with the save of his entry, so the
    // table is empty.
    EXPECT_EQ(count(file.db(), "Anmeldung"), 0);
    EXPECT_EQ(value(file.db(), QStringLiteral("SELECT COUNT(*) FROM Wertung JOIN Teilnehmer USING (TN_REF) WHERE "
                                              "TN_Vorname = 'Otto'")),
              1);

    ui->answerMessage(ui::Ok, QStringLiteral("Keine Anmeldungen gefunden!"));
    mask.NewWertung();
    press(&mask, QStringLiteral("cmdAnmeldung"));
}

// Two events "Stadtlauf", Buchholz (the one the entry goes into) and Hamburg,
// each with a registration of Ina Otto, Hamburg with Uwe Peters besides: the
// list offers Buchholz's alone, and the entry saved from it deletes Buchholz's
// registration, none of Hamburg.
TEST_F(Panel, OnlyTheRegistrationsOfTheEntrysEventAreOfferedAndTheSaveLeavesOthers)
{
    file->execute(QStringLiteral("INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF, VA_Ort, VA_Datum) "
                                 "VALUES (3, 'Stadtlauf', 2, 1, '20095/Hamburg', ?)"),
                  {QDateTime(QDate(2024, 6, 2), QTime())});
    // Both registrations of Ina Otto carry the same personal data and differ in the event alone.
    // Hamburg's stands first in the table, so a delete that went by name would remove the wrong
    // one or both.
    file->execute(QStringLiteral("INSERT INTO Anmeldung (VA_REF, AM_Name, AM_Vorname, AM_Jahrgang, AM_Geschlecht, "
                                 "AM_Verein, AM_Chipnummer, AM_StartpassNr, AM_EMail, AM_Lauf) VALUES "
                                 "(3, 'Otto', 'Ina', 1988, 'w', 'LG Nordheide', 0, ' ', ' ', ' '), "
                                 "(1, 'Otto', 'Ina', 1988, 'w', 'LG Nordheide', 0, ' ', ' ', ' '), "
                                 "(3, 'Peters', 'Uwe', 1970, 'm', 'TV Südstadt', 0, ' ', ' ', ' ')"));
    mask.NewWertung();
    press(&mask, QStringLiteral("cmdAnmeldung"));
    auto *registrations = at<widgets::DataGrid>("dbgAnmeldungen");
    ASSERT_EQ(registrations->rowCount(), 1);
    // Column 0 holds the event's key, which shows that the single row is Buchholz's and not one of
    // Hamburg's.
    EXPECT_EQ(registrations->cellText(0, 0), QStringLiteral("1"));
    press(&mask, QStringLiteral("cmdBearbeiten"));
    press(&mask, QStringLiteral("cmdTNok"));
    ASSERT_TRUE(mask.SaveWertung());
    EXPECT_EQ(rows(file.db(), QStringLiteral("SELECT VA_REF, AM_Name FROM Anmeldung ORDER BY AM_Name")),
              (QStringList{"3|Otto", "3|Peters"}));

    // Hamburg's registrations wait for an entry of Hamburg.
    ui->answerMessage(ui::Ok, QStringLiteral("Keine Anmeldungen gefunden!"));
    mask.NewWertung();
    press(&mask, QStringLiteral("cmdAnmeldung"));
}

// A registration as the portal download stores it (its texts as received,
// blanks at either end included) or as the user corrects it in the panel: the
// one taken over goes with the save, and the other one waits.
TEST_F(Panel, ATakenOverRegistrationGoesWithTheSaveWhateverItsTextsCarry)
{
    struct Case {
        const char *name;
        const char *surname, *firstName, *club; // as stored
        const char *typedSurname;               // typed over in the panel; null: as taken over
    };
    const Case cases[] = {
        {"as stored", "Otto", "Ina", "LG Nordheide", nullptr},
        {"blank after the first name", "Otto", "Ina ", "LG Nordheide", nullptr},
        {"blanks around surname and club", " Otto ", "Ina", " LG Nordheide ", nullptr},
        {"surname corrected in the panel", "Ottoo", "Ina", "LG Nordheide", "Otto"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the Peters row the previous case left waiting, so each case starts with exactly
        // two registrations.
        file->execute(QStringLiteral("DELETE FROM Anmeldung"));
        file->execute(QStringLiteral("INSERT INTO Anmeldung (VA_REF, AM_Name, AM_Vorname, AM_Jahrgang, AM_Geschlecht, "
                                     "AM_Verein, AM_Chipnummer, AM_StartpassNr, AM_EMail, AM_Lauf) VALUES "
                                     "(1, ?1, ?2, 1988, 'w', ?3, 0, ' ', ' ', ' '), "
                                     "(1, 'Peters', 'Uwe', 1970, 'm', 'TV Südstadt', 0, ' ', ' ', ' ')"),
                      {QString::fromUtf8(c.surname), QString::fromUtf8(c.firstName), QString::fromUtf8(c.club)});
        mask.NewWertung();
        press(&mask, QStringLiteral("cmdAnmeldung"));
        auto *registrations = at<widgets::DataGrid>("dbgAnmeldungen");
        ASSERT_EQ(registrations->rowCount(), 2);
        // The row is searched by birth year, 1988 against 1970 for Peters, because the surname
        // varies between the cases and may carry blanks or a typing error.
        for (int row = 0; row < registrations->rowCount(); ++row)
            if (registrations->cellText(row, 4) == QStringLiteral("1988"))
                registrations->setCurrentRow(row);
        press(&mask, QStringLiteral("cmdBearbeiten"));
        // In this case the saved surname "Otto" differs from the stored "Ottoo", so the
        // registration can't be found again by comparing names.
        if (c.typedSurname)
            at<QLineEdit>("edtTNeing1_0")->setText(QString::fromUtf8(c.typedSurname));
        press(&mask, QStringLiteral("cmdTNok"));
        ASSERT_EQ(text("edtLA_Ref"), QStringLiteral("1"));
        mask.SaveWertung();
        EXPECT_EQ(rows(file.db(), QStringLiteral("SELECT AM_Name FROM Anmeldung")), QStringList{"Peters"});
        // Removes the entry just saved while the participant stays, so the next case stores an
        // entry of its own for the same person.
        file->execute(QStringLiteral("DELETE FROM Wertung WHERE TN_REF IN (SELECT TN_REF FROM Teilnehmer WHERE "
                                     "TN_Jahrgang = 1988)"));
    }
}

// GIVEN Buchholz's registration of Ina Otto listed, WHEN the entry's event
// is Hamburg by the time the user acts (the mask alone goes by the current
// event, and nothing told the panel), THEN neither "löschen" nor
// "a&uswählen" reaches Buchholz's registration: the list is read again for
// Hamburg, whose own registration is then there to act on.
TEST_F(Panel, ARegistrationListedForAnotherEventIsNeitherDeletedNorTaken)
{
    file->execute(QStringLiteral("INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF, VA_Ort, VA_Datum) "
                                 "VALUES (3, 'Stadtlauf', 2, 1, '20095/Hamburg', ?)"),
                  {QDateTime(QDate(2024, 6, 2), QTime())});
    file->execute(QStringLiteral("INSERT INTO Anmeldung (VA_REF, AM_Name, AM_Vorname, AM_Jahrgang, AM_Geschlecht, "
                                 "AM_Verein, AM_Chipnummer, AM_StartpassNr, AM_EMail, AM_Lauf) VALUES "
                                 "(1, 'Otto', 'Ina', 1988, 'w', 'LG Nordheide', 0, ' ', ' ', ' '), "
                                 "(3, 'Peters', 'Uwe', 1970, 'm', 'TV Südstadt', 0, ' ', ' ', ' ')"));
    const QString registrationsSql = QStringLiteral("SELECT VA_REF, AM_Name FROM Anmeldung ORDER BY VA_REF");
    const QStringList stored = rows(file.db(), registrationsSql);
    mask.NewWertung();
    auto *registrations = at<widgets::DataGrid>("dbgAnmeldungen");
    for (const char *command : {"cmdAMLöschen", "cmdBearbeiten"}) {
        SCOPED_TRACE(command);
        // This setting is the current event. It is put back to 1 in each pass, as the pass before
        // ended with 3, so the list is first read for Buchholz.
        storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("1"));
        press(&mask, QStringLiteral("cmdAnmeldung"));
        ASSERT_EQ(registrations->rowCount(), 1);
        ASSERT_EQ(registrations->cellText(0, 0), QStringLiteral("1"));
        // The event changes behind the panel's back: the list on screen is still Buchholz's when
        // the command is pressed.
        storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("3"));
        press(&mask, QString::fromUtf8(command));
        // The first press after the change may neither delete a row nor fill the frame. Its one
        // effect is that the list now shows Hamburg's Peters and stays open.
        EXPECT_EQ(rows(file.db(), registrationsSql), stored);
        EXPECT_EQ(text("edtTNeing1_0"), QString());
        ASSERT_EQ(registrations->rowCount(), 1);
        EXPECT_EQ(registrations->cellText(0, 2), QStringLiteral("Peters"));
        EXPECT_TRUE(registrations->isVisible());
    }
    // The event is still 3 and the list now matches it, so this press does delete. Two answers are
    // queued, in the order they are needed: the question, then the notice that no registration of
    // Hamburg is left.
    ui->answerMessage(ui::Yes, QStringLiteral("Anmeldung wirklich löschen?"));
    ui->answerMessage(ui::Ok, QStringLiteral("Keine Anmeldungen gefunden!"));
    press(&mask, QStringLiteral("cmdAMLöschen"));
    EXPECT_EQ(rows(file.db(), registrationsSql), QStringList{QStringLiteral("1|Otto")});
}

TEST_F(Panel, RelayDataRoundTripAndACommaIsRefused)
{
    struct Case {
        const char *stored;
        QStringList shown; // boxes 0 to 3
        const char *joined;
    };
    // The stored text has four parts, and the boxes show them in another order: box 0 the third
    // part, box 1 the second, box 2 the first, box 3 the fourth. "1,Nordlichter,300,FW" thus fills
    // the boxes with 300, Nordlichter, 1, FW, and saving restores the same text. A text without
    // four parts, such as "2,Team A,15", is shown as 0, empty, 0, empty and saved as "0,,0,".
    const Case cases[] = {
        {"0,keine Staffel,0,", {"0", "keine Staffel", "0", ""}, "0,keine Staffel,0,"},
        {"", {"0", "", "0", ""}, "0,,0,"},
        {"2,Team A,15", {"0", "", "0", ""}, "0,,0,"},
        {"1,Nordlichter,300,FW", {"300", "Nordlichter", "1", "FW"}, "1,Nordlichter,300,FW"},
    };
    auto *attribute = at<QPlainTextEdit>("edtWT_AttribExt");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        attribute->setPlainText(QString::fromUtf8(c.stored));
        press(&mask, QStringLiteral("cmdAttribExtEdit"));
        ASSERT_TRUE(at<QWidget>("fraAttribExtEdit")->isVisible());
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(control<QLineEdit>(&mask, QStringLiteral("cmdAttribExt_%1").arg(i))->text(), c.shown[i]);
        press(&mask, QStringLiteral("cmdAttribExtSave"));
        EXPECT_EQ(attribute->toPlainText(), QString::fromUtf8(c.joined));
    }
    press(&mask, QStringLiteral("cmdAttribExtEdit"));
    auto *name = at("cmdAttribExt_1");
    name->setText(QStringLiteral("Team"));
    ui->answerMessage(ui::Ok, QStringLiteral("Ein Komma ist in den Staffeldaten nicht möglich!"));
    // A typed comma is stopped at the key, since the comma separates the parts and would shift
    // those after it.
    QTest::keyClick(name, QLatin1Char(',').toLatin1());
    EXPECT_EQ(name->text(), QStringLiteral("Team"));
    // setText() passes no key event, so this comma gets into the box and has to be caught at the
    // save, which leaves the frame open for correction.
    name->setText(QStringLiteral("Team, A")); // pasted
    ui->answerMessage(ui::Ok, QStringLiteral("Ein Komma ist in den Staffeldaten nicht möglich!"));
    press(&mask, QStringLiteral("cmdAttribExtSave"));
    EXPECT_TRUE(at<QWidget>("fraAttribExtEdit")->isVisible());
    control<QLineEdit>(&mask, QStringLiteral("cmdAttribExt_0"))->setText(QStringLiteral("15"));
    control<QLineEdit>(&mask, QStringLiteral("cmdAttribExt_2"))->setText(QStringLiteral("2"));
    name->setText(QStringLiteral("Team A"));
    press(&mask, QStringLiteral("cmdAttribExtSave"));
    // Box 3 was not touched and still holds "FW" from the last case, which is why it ends the
    // text. Boxes 2, 1 and 0 supply "2", "Team A" and "15".
    EXPECT_EQ(attribute->toPlainText(), QStringLiteral("2,Team A,15,FW"));
    // Cancel leaves the attribute.
    press(&mask, QStringLiteral("cmdAttribExtEdit"));
    name->setText(QStringLiteral("anders"));
    press(&mask, QStringLiteral("cmdAttribExtCancel"));
    EXPECT_EQ(attribute->toPlainText(), QStringLiteral("2,Team A,15,FW"));
}

TEST_F(Panel, ThePickerWritesTheCodesIntoTheBoxItWasOpenedFor)
{
    file->execute(QStringLiteral("INSERT INTO Landesverband (LVA_Kz, LVA_Beschreibung) VALUES ('A', 'Verband A'), "
                                 "('B', 'Verband B'), ('C', 'Verband C')"));
    // From the mask's club frame: B marked first, then A.
    press(&mask, QStringLiteral("cmdSelLVA_1"));
    auto *picker = at<QWidget>("sspLandesverbände");
    auto *codes = at<widgets::DataGrid>("dbgLandesverbände");
    ASSERT_TRUE(picker->isVisible());
    ASSERT_EQ(codes->rowCount(), 3);
    // Row 1 is B and row 0 is A. Each call adds to the selection, and the codes are joined in the
    // order they were marked, not in the order of the list, which gives "/B/A".
    codes->selectRow(1);
    codes->selectRow(0);
    press(&mask, QStringLiteral("cmdLandsOK"));
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(text("edtVE_Landesverbände"), QStringLiteral("/B/A"));

    // From the new-participant frame; the mask's box keeps its codes.
    mask.NewWertung();
    press(&mask, QStringLiteral("cmdNewTN"));
    // Gives the mask's box a known content, so the check below can tell that the picker opened
    // with cmdSelLVA_0 writes to the new-participant frame alone.
    at("edtVE_Landesverbände")->setText(QStringLiteral("/B/A"));
    press(&mask, QStringLiteral("cmdSelLVA_0"));
    codes->selectRow(0);
    codes->selectRow(1);
    press(&mask, QStringLiteral("cmdLandsOK"));
    EXPECT_EQ(text("edtNewLandesverbände"), QStringLiteral("/A/B"));
    EXPECT_EQ(text("edtVE_Landesverbände"), QStringLiteral("/B/A"));

    // The list is read again at each opening. Codes too long for a club are
    // refused and the panel stays; none marked gives an empty text.
    file->execute(QStringLiteral("UPDATE Landesverband SET LVA_Kz = LVA_Kz || 'ZEHNZEICH'"));
    press(&mask, QStringLiteral("cmdSelLVA_0"));
    EXPECT_EQ(codes->cellText(0, QStringLiteral("LVA_Kz")), QStringLiteral("AZEHNZEICH"));
    // Each code is now ten characters long, so the three with their slashes would make a text of
    // 33 characters.
    for (int r = 0; r < 3; ++r)
        codes->selectRow(r);
    ui->answerMessage(ui::Ok, QStringLiteral("Zu viele Landesverbände ausgewählt!"));
    press(&mask, QStringLiteral("cmdLandsOK"));
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(text("edtNewLandesverbände"), QStringLiteral("/A/B"));
    // The picker is still open after the refusal. With nothing marked, OK writes an empty text and
    // not a lone "/".
    codes->clearSelection();
    press(&mask, QStringLiteral("cmdLandsOK"));
    EXPECT_EQ(text("edtNewLandesverbände"), QString());
    // Cancel leaves the box.
    at("edtNewLandesverbände")->setText(QStringLiteral("/X"));
    press(&mask, QStringLiteral("cmdSelLVA_0"));
    codes->selectRow(0);
    press(&mask, QStringLiteral("cmdLandsCancel"));
    EXPECT_EQ(text("edtNewLandesverbände"), QStringLiteral("/X"));
}

TEST_F(Panel, ANewClubIsAskedForAndShownInTheMask)
{
    ui->answerInput(QStringLiteral("SV Moor"));
    press(&mask, QStringLiteral("cmdNewVerein"));
    // A club created by this command starts with "-" as its codes, while one created along with a
    // new participant and no codes gets "/".
    EXPECT_EQ(value(file.db(), QStringLiteral("SELECT VE_Landesverbände FROM Verein WHERE VE_Name = 'SV Moor'")),
              QStringLiteral("-"));
    EXPECT_EQ(at<widgets::DataCombo>("cboVerein")->text(), QStringLiteral("SV Moor"));
    EXPECT_EQ(at<widgets::DataCombo>("cboVerein")->rows(), 4);
    // No value stands for a cancelled input box: no club is added and the count stays at four.
    ui->answerInput(std::nullopt);
    press(&mask, QStringLiteral("cmdNewVerein"));
    EXPECT_EQ(count(file.db(), "Verein"), 4);
}

} // namespace

// A club picked from the mask's club list and then typed over is no longer
// the one the box names: its key and codes go with the pick, and the save
// says the entry has no club instead of renaming the picked one for every
// runner of every event ("TV" for "TV Südstadt"). The club the entry has,
// typed over, is renamed as ever.
TEST_F(Panel, AClubPickedAndTypedOverIsRenamedByNoSave)
{
    const struct {
        const char *name;
        bool newEntry;      // Gerdes of club 3 taken over; else Albers of club 2 loaded
        const char *picked; // key of the club picked from the list; null: none
        const char *typed;
        const char *clubs; // VE_REF|VE_Name after the save
    } cases[] = {
        {"a new entry", true, "2", "LG", "1|ohne Verein,2|LG Nordheide,3|TV Südstadt"},
        {"a stored entry", false, "3", "TV", "1|ohne Verein,2|LG Nordheide,3|TV Südstadt"},
        {"a stored entry's own club", false, nullptr, "LG Nord", "1|ohne Verein,2|LG Nord,3|TV Südstadt"},
    };
    auto *clubs = at<widgets::DataCombo>("cboVerein");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with club 2 under its own name, whatever an earlier save made of it;
        // the last case renames it to "LG Nord".
        file->execute(QStringLiteral("UPDATE Verein SET VE_Name = 'LG Nordheide' WHERE VE_REF = 2"));
        if (c.newEntry) {
            mask.NewWertung();
            QTest::keyClicks(at("edtVorname"), QStringLiteral("Gerdes"));
            found()->setCurrentRow(0);
            ui->answerMessage(ui::Ok, QStringLiteral("mehreren Läufen"));
            press(&mask, QStringLiteral("cmdTNok"));
        } else {
            // The entry to load is set first, then GridRowToMask() fills the mask from it, as
            // choosing a row would.
            mask.setSelWTRef(1);
            mask.GridRowToMask();
        }
        if (c.picked) {
            pick(clubs, rowOfKey(clubs, QString::fromLatin1(c.picked)));
            ASSERT_EQ(text("edtVE_Ref"), QString::fromLatin1(c.picked));
        }
        typeOver(clubs, QString::fromLatin1(c.typed));
        if (c.picked) {
            // Typing over the pick has to clear the key at once. If it stayed, the save would take
            // "LG" or "TV" as the new name of the picked club.
            EXPECT_EQ(text("edtVE_Ref"), QString());
            EXPECT_EQ(text("edtVE_Landesverbände"), QString());
            ui->answerMessage(ui::Ok, QStringLiteral("Keinen gültigen Verein angegeben!"));
        }
        // The save succeeds only where no club was picked. There the key of the entry's own club
        // is kept, and the typed text is a wanted renaming.
        EXPECT_EQ(mask.SaveWertung(), !c.picked);
        // Shows that the message about the missing club really came up in the first two cases,
        // rather than the save failing for another reason.
        EXPECT_TRUE(ui->allAnswersUsed());
        EXPECT_EQ(rows(file.db(), QStringLiteral("SELECT VE_REF, VE_Name FROM Verein ORDER BY VE_REF")).join(','),
                  QString::fromUtf8(c.clubs));
    }
}

// The codes a club picked for a new participant brought stay with that club:
// a name typed over the pick makes another club, which starts without them.
TEST_F(Panel, ANewClubTypedOverAPickTakesNoCodesOfThePick)
{
    mask.NewWertung();
    typeNew({"Neumann", "Ida", "1990", "w"}, QString(), QString());
    auto *clubs = at<widgets::DataCombo>("cboNewVerein");
    // The pick comes after typeNew(), which sets the club and the codes itself and would overwrite
    // what the pick brings.
    pick(clubs, rowOfKey(clubs, QStringLiteral("3")));
    ASSERT_EQ(text("edtNewLandesverbände"), QStringLiteral("/WLV/BLV"));
    typeOver(clubs, QStringLiteral("TV Nord"));
    EXPECT_EQ(text("edtNewLandesverbände"), QString());
    press(&mask, QStringLiteral("cmdTNok"));
    EXPECT_EQ(value(file.db(), QStringLiteral("SELECT VE_Landesverbände FROM Verein WHERE VE_Name = 'TV Nord'")),
              QStringLiteral("/"));
}

TEST_F(Panel, TheClubListNarrowsToWhatIsTypedAndLeavesOkToTheNewClub)
{
    mask.NewWertung();
    press(&mask, QStringLiteral("cmdNewTN"));
    const char *typed[] = {"Weber", "Tim", "1990", "m"};
    for (int i = 0; i < 4; ++i)
        QTest::keyClicks(control<QLineEdit>(&mask, QStringLiteral("edtTNeing1_%1").arg(i)),
                         QString::fromUtf8(typed[i]));
    auto *clubs = at<widgets::DataCombo>("cboNewVerein");
    // The keys go to the box's line edit one by one, because the list narrows while typing. Of the
    // fixture's three clubs, TV Südstadt alone fits "T".
    QTest::keyClicks(clubs->lineEdit(), QStringLiteral("T"));
    EXPECT_EQ(clubs->typingList(), (QStringList{"TV Südstadt"}));
    // Goes on from the "T" already typed, so the box ends up with "TG Höchberg 1885".
    typeKeys(clubs->lineEdit(), QStringLiteral("G Höchberg 1885"));
    // No club holds the name: no list stands over "überneh&men".
    EXPECT_EQ(clubs->typingList(), QStringList());
    ui->answerMessage(ui::Ok, QStringLiteral("mehreren Läufen"));
    press(&mask, QStringLiteral("cmdTNok"));
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(at<widgets::DataCombo>("cboVerein")->text(), QStringLiteral("TG Höchberg 1885"));
    EXPECT_EQ(value(file.db(), QStringLiteral("SELECT COUNT(*) FROM Teilnehmer JOIN Verein USING (VE_REF) WHERE "
                                              "TN_Vorname = 'Weber' AND VE_Name = 'TG Höchberg 1885'")),
              1);
}

// A club's name typed into the mask's club box or into the new participant's
// stays when the box's list is then opened by a click on its arrow or by
// Alt+Down and Enter is pressed: no club of the list replaces it, and the
// club's key and codes stay as they were.
TEST_F(Panel, ATypedClubNameStaysWhenItsListIsOpenedAndEnterPressed)
{
    enum class Opening { Click, AltDown };
    const struct {
        const char *box;
        const char *keptBox; // what a club picked from the list would write
        Opening opening;
    } cases[] = {
        {"cboVerein", "edtVE_Ref", Opening::Click},
        {"cboVerein", "edtVE_Ref", Opening::AltDown},
        {"cboNewVerein", "edtNewLandesverbände", Opening::Click},
        {"cboNewVerein", "edtNewLandesverbände", Opening::AltDown},
    };
    mask.NewWertung();
    // Makes the mask the active window, so that its boxes can take the keyboard focus and the key
    // presses below behave as they do for a user.
    QApplication::setActiveWindow(&mask);
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.box) + (c.opening == Opening::Click ? ", a click" : ", Alt+Down"));
        auto *clubs = at<widgets::DataCombo>(c.box);
        // cboNewVerein is hidden until the new-participant frame is open. The button is pressed
        // only when needed, because it is a toggle: in the last case the frame is already open and
        // a second press would close it.
        if (!clubs->isVisible())
            press(&mask, QStringLiteral("cmdNewTN"));
        ASSERT_TRUE(clubs->isVisible());
        // With an empty list Enter would have no club to put in place of the typed name, and the
        // test would prove nothing.
        ASSERT_GT(clubs->rows(), 0);
        // Read before typing, so the comparison at the end covers both the typing and the opening
        // of the list.
        const QString kept = text(c.keptBox);
        typeOver(clubs, QStringLiteral("TG Höchberg"));
        ASSERT_EQ(clubs->typingList(), QStringList()); // no club holds the name
        if (c.opening == Opening::Click)
            QTest::mouseClick(clubs, Qt::LeftButton, {}, arrowOf(clubs));
        else
            QTest::keyClick(clubs, Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(clubs->view()->isVisible());
        // Enter goes to the open list and not to the box, as the list has the keyboard while it is
        // open. It must close without handing over one of its clubs.
        QTest::keyClick(clubs->view(), Qt::Key_Return);
        EXPECT_FALSE(clubs->view()->isVisible());
        EXPECT_EQ(clubs->text(), QStringLiteral("TG Höchberg"));
        EXPECT_EQ(text(c.keptBox), kept);
    }
}
