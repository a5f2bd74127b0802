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
            EXPECT_EQ(control<QLineEdit>(window, QString::fromLatin1(name))->text(), QString::fromUtf8(text));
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
