#include "core/programfolder.h"
#include "menuwalk.h"
#include "shell/mdiMerix.h"
#include "support/ScriptedUi.h"
#include "support/TestDatabase.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>

namespace {

// A fresh file with one event, current: the tables of races, teams,
// participants and entries are empty, so the windows on them open with no row.
struct FreshEventFile {
    FreshEventFile()
    {
        storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("1"));
        file->execute(QStringLiteral("INSERT INTO Verein (VE_REF, VE_Name) VALUES (1, 'ohne Verein')"));
        file->execute(QStringLiteral("INSERT INTO Urkunde (UK_REF, UK_Name, UK_Beschreibung, UK_Orientation,"
                                     " UK_BlockVerschiebungX, UK_BlockVerschiebungY)"
                                     " VALUES (1, 'Default Urkunde', ' ', 0, 0, 0)"));
        file->execute(QStringLiteral("INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF, VA_Ort, VA_Datum)"
                                     " VALUES (1, 'Stadtlauf', 1, 1, '21244/Buchholz', '2024-05-12')"));
        setUpMenuWalk(folder.path(), main);
    }
    ~FreshEventFile() { setProgramFolder(QString()); }

    int count(const QString &sql) { return file->openRecordset(sql).field(0).toInt(); }

    QTemporaryDir folder;
    ScriptedUiGuard ui;
    TestDatabase file{TestDatabase::Schema::Upgraded};
    mdiMerix main;
};

// A window whose boxes are bound to its rows, the command that makes its boxes
// editable where they open locked, the boxes the user types into first (and a
// tick), and what "&Speichern" then leaves: the row counted by
// stored, or the refusal saying what is missing.
struct UnboundCase {
    int command;
    const char *window;
    const char *unlock; // a command button, or nullptr
    std::vector<std::pair<const char *, const char *>> typed;
    const char *tick;
    const char *stored;  // counts the stored row; nullptr when refused
    const char *refusal; // the message of the refusal
};

const std::vector<UnboundCase> &unboundCases()
{
    static const std::vector<UnboundCase> cases = {
        {40020,
         "races",
         nullptr,
         {{"edtName", "10 km"}, {"edtStartNrVon", "1"}, {"edtStartNrBis", "400"}},
         "chkAutoStartNr",
         "SELECT COUNT(*) FROM Lauf WHERE LA_Name = '10 km' AND VA_REF = 1 AND LA_AutoStartNr <> 0"
         " AND LA_NKG_von = 1 AND LA_NKG_bis = 400",
         nullptr},
        {40120,
         "teams",
         nullptr,
         {{"edtDisplay_6", "Firmenteam"}},
         nullptr,
         "SELECT COUNT(*) FROM Mannschaften WHERE MA_Beschreibung = 'Firmenteam' AND VA_REF = 1",
         nullptr},
        {40070,
         "participants",
         "SSCommand1_4",
         {{"edtDisplay_2", "Albers"}, {"edtDisplay_1", "Jan"}},
         nullptr,
         nullptr,
         "Bitte alle Felder mit korrekten Werten befüllen!"},
        {40090,
         "entries",
         nullptr,
         {{"edtDisplay_7", "101"}},
         "chkBezahlt",
         nullptr,
         "Bitte alle Felder mit korrekten Werten befüllen!"},
    };
    return cases;
}

QWidget *openWithoutRow(FreshEventFile &f, int command)
{
    EXPECT_TRUE(f.main.openWindow(command));
    QCoreApplication::processEvents();
    QWidget *window = f.main.openedWindow(command);
    EXPECT_NE(window, nullptr);
    return window;
}

void typeAsUser(QWidget *window, const UnboundCase &c)
{
    if (c.unlock)
        press(window, QString::fromLatin1(c.unlock));
    for (const auto &[name, text] : c.typed) {
        auto *box = control<QLineEdit>(window, QString::fromLatin1(name));
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isEnabled()) << name;
        box->setFocus();
        QTest::keyClicks(box, QString::fromUtf8(text));
        // The new row started by the first key keeps all that was typed, and
        // the focus stays in the box.
        EXPECT_EQ(box->text(), QString::fromUtf8(text)) << name;
    }
    if (c.tick) {
        auto *tick = control<QCheckBox>(window, QString::fromLatin1(c.tick));
        ASSERT_NE(tick, nullptr);
        QTest::mouseClick(tick, Qt::LeftButton, {}, QPoint(5, tick->height() / 2));
        EXPECT_TRUE(tick->isChecked()) << c.tick;
    }
}

} // namespace

// Typing into the boxes of a window with no row is a new row, as if
// "&Einfügen" had come first: "&Speichern" stores it (or says what is missing,
// the typing kept), and closing asks about it.
TEST(TypingWithoutRow, SpeichernStoresTheTypingOrSaysWhatIsMissing)
{
    for (const UnboundCase &c : unboundCases()) {
        SCOPED_TRACE(c.window);
        FreshEventFile f;
        f.ui->answerUnqueuedMessages = true;
        QWidget *window = openWithoutRow(f, c.command);
        ASSERT_NE(window, nullptr);
        typeAsUser(window, c);
        const size_t before = f.ui->messages().size();
        press(window, QStringLiteral("SSCommand1_1"));
        const std::vector<QString> all = f.ui->messages();
        const QStringList said(all.begin() + qsizetype(before), all.end());
        if (c.stored) {
            EXPECT_TRUE(said.isEmpty()) << said.join(QStringLiteral(" / ")).toStdString();
            EXPECT_EQ(f.count(QString::fromLatin1(c.stored)), 1);
        } else {
            EXPECT_EQ(said, QStringList{QString::fromUtf8(c.refusal)});
            const auto &[name, text] = c.typed.front();
            auto *box = control<QLineEdit>(window, QString::fromLatin1(name));
            EXPECT_EQ(box->text(), QString::fromUtf8(text));
            // The refused row stays open to correction: the user types on at once.
            ASSERT_TRUE(box->isEnabled()) << name;
            box->setFocus();
            QTest::keyClicks(box, QStringLiteral("1"));
            EXPECT_EQ(box->text(), QString::fromUtf8(text) + QStringLiteral("1"));
        }
    }
}

TEST(TypingWithoutRow, ClosingAsksAboutTheTypingAndNoDropsIt)
{
    for (const UnboundCase &c : unboundCases()) {
        SCOPED_TRACE(c.window);
        FreshEventFile f;
        QWidget *window = openWithoutRow(f, c.command);
        ASSERT_NE(window, nullptr);
        typeAsUser(window, c);
        f.ui->answerMessage(ui::No, QStringLiteral("Geänderte Daten speichern?"));
        QPointer<QWidget> alive = window;
        auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget());
        ASSERT_NE(frame, nullptr);
        frame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(f.ui->allAnswersUsed());
        EXPECT_TRUE(alive.isNull());
        if (c.stored) {
            EXPECT_EQ(f.count(QString::fromLatin1(c.stored)), 0);
        }
    }
}

namespace {

// What the user does in a mask besides typing into a box: picks a row of a
// list, ticks a box, marks a grid row, or presses a button that fills a box.
struct Gesture {
    enum Kind { Pick, Tick, Mark, Press };
    Kind kind;
    const char *control;
    const char *row; // Pick: the text the list shows; Mark: unused
};

// A window with no row, what the user chooses first (before any typing),
// what is then typed, and the stored row that must hold the choices.
struct ChosenFirstCase {
    int command;
    const char *window;
    std::vector<const char *> setup; // rows the choices need
    const char *unlock;
    std::vector<Gesture> chosen;
    std::vector<std::pair<const char *, const char *>> typed;
    const char *stored;
};

const std::vector<ChosenFirstCase> &chosenFirstCases()
{
    using G = Gesture;
    // A race of the event with a class and its discipline, and a participant.
    const std::vector<const char *> raceDay = {
        "INSERT INTO Lauf (LA_REF, LA_Name, VA_REF, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis)"
        " VALUES (1, '10 km', 1, 0, 1, 500)",
        "INSERT INTO Altersklasse (KL_REF, KL_SortIndex, LA_REF, KL_Kz, KL_Beschreibung, KL_Geschlecht,"
        " KL_JGvon, KL_JGbis, KL_Startgeld) VALUES (1, 1, 1, 'M', 'Männer', 'm', 1900, 2010, 0)",
        "INSERT INTO Disziplin (DI_REF, DI_Kz, KL_REF, DI_Besch) VALUES (1, '10', 1, '10 km Lauf')",
        "INSERT INTO Teilnehmer (TN_REF, TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang)"
        " VALUES (1, 'Albers', 1, 'Jan', 1980)"};
    static const std::vector<ChosenFirstCase> cases = {
        {40020,
         "races: a tick",
         {},
         nullptr,
         {{G::Tick, "chkAutoStartNr", nullptr}},
         {{"edtName", "10 km"}, {"edtStartNrVon", "1"}, {"edtStartNrBis", "400"}},
         "SELECT COUNT(*) FROM Lauf WHERE LA_Name = '10 km' AND VA_REF = 1 AND LA_AutoStartNr <> 0"},
        {40120,
         "teams: the scoring mode",
         {},
         nullptr,
         {{G::Pick, "cboWertMode_1", "Zeit"}},
         {{"edtDisplay_6", "Firmenteam"}},
         "SELECT COUNT(*) FROM Mannschaften WHERE MA_Beschreibung = 'Firmenteam' AND MA_Wertungsmodus = 2"},
        {40120,
         "teams: the classes taken over",
         raceDay,
         nullptr,
         {{G::Mark, "dbgKL", nullptr}, {G::Press, "cmdOK", nullptr}},
         {{"edtDisplay_6", "Firmenteam"}},
         "SELECT COUNT(*) FROM Mannschaften WHERE MA_Beschreibung = 'Firmenteam' AND MA_Altersklassen = '/1/'"},
        {40070,
         "participants: sex and club picked",
         {},
         "SSCommand1_4",
         {{G::Pick, "cboGeschlecht", "weiblich"}, {G::Pick, "cboVerein", "ohne Verein"}},
         {{"edtDisplay_1", "Albers"}, {"edtDisplay_2", "Jana"}, {"edtDisplay_3", "1985"}},
         "SELECT COUNT(*) FROM Teilnehmer WHERE TN_Vorname = 'Albers' AND TN_Geschlecht = 'w' AND VE_REF = 1"},
        {40070,
         "participants: no club by its button",
         {},
         "SSCommand1_4",
         {{G::Press, "cmdOhneVerein", nullptr}, {G::Pick, "cboGeschlecht", "männlich"}},
         {{"edtDisplay_1", "Albers"}, {"edtDisplay_2", "Jan"}, {"edtDisplay_3", "1980"}},
         "SELECT COUNT(*) FROM Teilnehmer WHERE TN_Vorname = 'Albers' AND TN_Geschlecht = 'm' AND VE_REF = 1"},
        {40090,
         "entries: race, class and participant",
         raceDay,
         nullptr,
         {{G::Pick, "cboLauf", "10 km"},
          {G::Pick, "cboAltersklasse", "Männer"},
          {G::Press, "cmdSelTN", nullptr},
          {G::Mark, "dbgTN", nullptr},
          {G::Press, "cmdTNok", nullptr}},
         {{"edtDisplay_9", "0"}, {"edtDisplay_7", "101"}},
         "SELECT COUNT(*) FROM Wertung WHERE TN_REF = 1 AND LA_REF = 1 AND KL_REF = 1 AND DI_REF = 1"
         " AND WT_StartNr = 101"},
    };
    return cases;
}

void chooseAsUser(QWidget *window, const Gesture &g)
{
    const QString name = QString::fromLatin1(g.control);
    switch (g.kind) {
    case Gesture::Pick: {
        auto *combo = control<widgets::DataCombo>(window, name);
        ASSERT_NE(combo, nullptr);
        ASSERT_TRUE(combo->isEnabled()) << g.control;
        const int row = static_cast<int>(listedTexts(combo).indexOf(QString::fromUtf8(g.row)));
        ASSERT_GE(row, 0) << g.row;
        pick(combo, row);
        EXPECT_EQ(combo->text(), QString::fromUtf8(g.row)) << g.control;
        break;
    }
    case Gesture::Tick: {
        auto *tick = control<QCheckBox>(window, name);
        ASSERT_NE(tick, nullptr);
        QTest::mouseClick(tick, Qt::LeftButton, {}, QPoint(5, tick->height() / 2));
        EXPECT_TRUE(tick->isChecked()) << g.control;
        break;
    }
    case Gesture::Mark: {
        auto *grid = control<widgets::DataGrid>(window, name);
        ASSERT_NE(grid, nullptr);
        ASSERT_GT(grid->rowCount(), 0) << g.control;
        clickRow(grid, 0);
        break;
    }
    case Gesture::Press:
        press(window, name);
        break;
    }
}

} // namespace

// A pick from a list, a tick, or a button that fills a box, made before any
// typing in a window with no row, starts the new row as typing does: the
// typing that follows keeps it, and "&Speichern" stores it with the row.
TEST(TypingWithoutRow, AChoiceBeforeTypingIsStoredWithTheRow)
{
    for (const ChosenFirstCase &c : chosenFirstCases()) {
        SCOPED_TRACE(c.window);
        FreshEventFile f;
        f.ui->answerUnqueuedMessages = true;
        for (const char *sql : c.setup)
            f.file->execute(QString::fromUtf8(sql));
        QWidget *window = openWithoutRow(f, c.command);
        ASSERT_NE(window, nullptr);
        if (c.unlock)
            press(window, QString::fromLatin1(c.unlock));
        for (const Gesture &g : c.chosen)
            chooseAsUser(window, g);
        for (const auto &[name, text] : c.typed) {
            auto *box = control<QLineEdit>(window, QString::fromLatin1(name));
            ASSERT_NE(box, nullptr);
            box->setFocus();
            box->selectAll(); // over the new row's default
            QTest::keyClicks(box, QString::fromUtf8(text));
            EXPECT_EQ(box->text(), QString::fromUtf8(text)) << name;
        }
        const size_t before = f.ui->messages().size();
        press(window, QStringLiteral("SSCommand1_1"));
        const std::vector<QString> all = f.ui->messages();
        const QStringList said(all.begin() + qsizetype(before), all.end());
        EXPECT_TRUE(said.isEmpty()) << said.join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(f.count(QString::fromUtf8(c.stored)), 1);
    }
}
