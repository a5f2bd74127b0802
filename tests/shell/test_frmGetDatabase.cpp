/*
 * Tests the dialog in which the user chooses or creates the database file. Each test fills the
 * path field, queues the expected answers, calls the button handler and then checks the boxes
 * shown, the flags of the dialog, the file on disk and the LastUser settings. Creating makes a
 * file but stores no path; confirming creates the file if it is missing, stores the path and, in
 * mode 0, asks for the program to end. The fixture points both the program folder and the user's
 * data folder at a temporary folder.
 */
#include "core/helptexts.h"
#include "core/programfolder.h"
#include "db/createdatabase.h"
#include "gui/formlook.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/dao/dao.h"
#include "shell/frmGetDatabase.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"
#include "support/faultyfiles.h"
#include "support/testhelpers.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kApp = appTitle();

// A key that was never written comes back as the text <absent>, which lets the tests tell a path
// that was not stored from one stored empty.
QString lastUser(const QString &key)
{
    return storedSetting(QStringLiteral("LastUser"), key);
}

// The members depend on their order: dataHome is initialised with a path inside folder, so folder
// has to be declared before it. TearDown sets the program folder back to empty, so that no later
// test works with a folder that has been deleted.
class Chooser : public ::testing::Test {
protected:
    void SetUp() override { setProgramFolder(folder.path()); }
    void TearDown() override { setProgramFolder(QString()); }

    // Makes a real database, as the chooser must be able to open it. The global set by the
    // creation is reset, so the chooser starts without a database left over from the preparation.
    // EXPECT is used because ASSERT cannot return from a function with a result.
    QString existingFile()
    {
        const QString path = folder.file(QStringLiteral("Alt.mdb"));
        EXPECT_TRUE(DB_CreateDatabase(path));
        gDatenbankNeu.reset();
        return path;
    }
    // Opening is the whole test: the database returned is dropped at once, and an AppError counts
    // as no. Other exceptions pass through and fail the test.
    static bool opensAsDatabase(const QString &path)
    {
        try {
            dao::Database::open(path, QString::fromLatin1(dao::kPassword));
            return true;
        } catch (const AppError &) {
            return false;
        }
    }

    // The file a newcomer is offered: "Merix.mdb" in the user's data folder.
    QString proposal() const
    {
        return folder.file(QStringLiteral("daten/%1/Merix.mdb").arg(QCoreApplication::applicationName()));
    }

    ScriptedUiGuard ui;
    TempFolder folder;
    // Qt derives the user's data folder from this variable on Linux, so the proposed file lands in
    // the temporary folder and not in the home of whoever runs the tests.
    ScopedEnvironment dataHome{"XDG_DATA_HOME", folder.file(QStringLiteral("daten"))};
};

// These are only the openings of the messages. The full text shown after creating goes on with a
// request to restart, so a queued answer matches by part of the text.
const QString kCreated = QStringLiteral("Datenbank erfolgreich angelegt!");
const QString kExists = QStringLiteral("Es gibt bereits einen Datenbank mit diesem Namen!");
const QString kRestart = QStringLiteral("Quarvel Merix wird jetzt beendet, bitte neu starten!");

} // namespace

// A newcomer is offered a file in a folder of the user's own, made for it: an
// installed program's folder may not be written.
TEST_F(Chooser, OpensWithTheStoredPathOrProposesAFileInTheUsersDataFolder)
{
    {
        // The block ends the first chooser before a path is stored, since the field is filled when
        // a chooser is constructed.
        frmGetDatabase fresh;
        EXPECT_EQ(fresh.edtDatabase()->text(), proposal());
        EXPECT_TRUE(QFileInfo(QFileInfo(proposal()).path()).isDir());
        EXPECT_TRUE(fresh.edtDatabase()->isReadOnly());
        EXPECT_EQ(fresh.windowTitle(), QStringLiteral("Quarvel Merix V 5.0.59"));
    }
    settings::SaveSetting(kApp, QStringLiteral("LastUser"), QStringLiteral("Datenbank"),
                          QStringLiteral("/daten/Lauf.mdb"));
    frmGetDatabase chooser;
    EXPECT_EQ(chooser.edtDatabase()->text(), QStringLiteral("/daten/Lauf.mdb"));

    // Only the mode text "1" means on request.
    const std::pair<const char *, bool> modes[] = {
        {"1", true}, {" 1", true}, {"0", false}, {"-1", false}, {"x", false}};
    // A space before the 1 is ignored, while -1 and x do not count as on request. The tag keeps
    // the text exactly as it was given, space included.
    for (const auto &[text, onRequest] : modes) {
        chooser.setMode(QString::fromLatin1(text));
        EXPECT_EQ(chooser.onRequest(), onRequest) << text;
        EXPECT_EQ(controlTag(&chooser), QString::fromLatin1(text));
    }
}

TEST_F(Chooser, CreateActionMakesANewFileOrRefusesAnExistingOne)
{
    const QString existing = existingFile();
    struct Case {
        const char *name;
        QString path;
        QString expectedPath;
        QString message;
    };
    // The third case has only spaces in the field. They count as an empty path, so the proposed
    // file is put into the field and created.
    const Case cases[] = {
        {"new file", folder.file(QStringLiteral("Neu.mdb")), folder.file(QStringLiteral("Neu.mdb")), kCreated},
        {"existing file", existing, existing, kExists},
        {"empty path", QStringLiteral("  "), proposal(), kCreated},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(c.expectedPath);
        // For a path without a file the open fails and the content counts as empty. Only the case
        // of the existing file compares it later.
        const QByteArray before = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        file.close();
        // Starts at 0 so that the 1 expected after a creation can only come from the installed
        // queries. A refused creation has to leave the 0 alone.
        settings::SaveSetting(kApp, QStringLiteral("LastUser"), QStringLiteral("Abfragen Filetime"),
                              QStringLiteral("0"));
        frmGetDatabase chooser;
        chooser.edtDatabase()->setText(c.path);
        ui->answerMessage(ui::Ok, c.message);
        chooser.cmdGenDatabase_Click();
        EXPECT_EQ(chooser.edtDatabase()->text(), c.expectedPath);
        EXPECT_TRUE(opensAsDatabase(c.expectedPath));
        // Success carries the information icon, the refusal has an OK button and no icon.
        EXPECT_EQ(ui->shown().back().style, c.message == kCreated ? ui::OkOnly | ui::Information : ui::OkOnly);
        if (c.message == kCreated) {
            EXPECT_EQ(ui->shown().back().text,
                      QStringLiteral("Datenbank erfolgreich angelegt!\r\rUm die neue Datenbank verwenden zu können,\r"
                                     "muß das Program neu gestartet werden!"));
            // The status bar followed the stored queries as they were written.
            EXPECT_TRUE(chooser.statusText().startsWith(QStringLiteral(">>>")));
        }
        if (c.message == kExists) {
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), before); // an existing file is never made over
        }
        // Creating stores no path; a made file has its stored queries installed.
        EXPECT_EQ(lastUser(QStringLiteral("Datenbank")), QStringLiteral("<absent>"));
        EXPECT_EQ(lastUser(QStringLiteral("Abfragen Filetime")),
                  c.message == kCreated ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

TEST_F(Chooser, EnterInThePathFieldRunsTheCreateAction)
{
    const QString existing = existingFile();
    frmGetDatabase chooser;
    chooser.edtDatabase()->setText(existing);
    QSignalSpy accepted(&chooser, &QDialog::accepted);
    // Creating on an existing file brings up this box, confirming one does not. That the answer is
    // used therefore shows which of the two actions the key started.
    ui->answerMessage(ui::Ok, kExists);
    QTest::keyClick(chooser.edtDatabase(), Qt::Key_Return);
    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_EQ(accepted.count(), 0); // the key goes to the field, not to the dialog
    EXPECT_EQ(lastUser(QStringLiteral("Datenbank")), QStringLiteral("<absent>"));
}

// A missing file adds the created message, and mode 0 adds the restart message and the request to
// end. With both, as for Frisch.mdb, creation is reported first. Every case must end confirmed,
// with its path stored and a file that opens.
TEST_F(Chooser, ConfirmStoresThePathAndEndsTheRunOnlyAfterAFailedStart)
{
    const QString existing = existingFile();
    struct Case {
        const char *name;
        const char *mode;
        QString path;
        QString stored;
        QStringList messages;
        bool endRequested;
    };
    const QString fresh = folder.file(QStringLiteral("Frisch.mdb"));
    const QString standard = proposal();
    // A leading dot marks a hidden file on Unix. It must still be found as existing, otherwise the
    // chooser would try to create it and show a box that this case does not expect.
    const QString dotName = folder.file(QStringLiteral(".Lauf.mdb"));
    ASSERT_TRUE(DB_CreateDatabase(dotName));
    gDatenbankNeu.reset();
    const Case cases[] = {
        {"existing file on request", "1", existing, existing, {}, false},
        {"existing file under a dot name", "1", dotName, dotName, {}, false},
        {"existing file after failure", "0", existing, existing, {kRestart}, true},
        {"new file after failure", "0", fresh, fresh, {kCreated, kRestart}, true},
        {"empty path stores the proposed file", "1", QString(), standard, {kCreated}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at 1 because confirming has to set it to 0. That also holds where the file is
        // created on the way, although creating alone leaves a 1.
        settings::SaveSetting(kApp, QStringLiteral("LastUser"), QStringLiteral("Abfragen Filetime"),
                              QStringLiteral("1"));
        frmGetDatabase chooser;
        chooser.setMode(QString::fromLatin1(c.mode));
        chooser.edtDatabase()->setText(c.path);
        for (const QString &m : c.messages)
            ui->answerMessage(ui::Ok, m);
        // The list of boxes grows over all cases, so only the difference counts for this one.
        const size_t shownBefore = ui->shown().size();
        chooser.cmdOK_Click();
        EXPECT_TRUE(ui->allAnswersUsed());
        EXPECT_EQ(ui->shown().size() - shownBefore, size_t(c.messages.size()));
        EXPECT_TRUE(chooser.confirmed());
        EXPECT_EQ(chooser.endRequested(), c.endRequested);
        EXPECT_EQ(chooser.result(), int(QDialog::Accepted));
        EXPECT_EQ(lastUser(QStringLiteral("Datenbank")), c.stored);
        EXPECT_EQ(lastUser(QStringLiteral("Abfragen Filetime")), QStringLiteral("0"));
        EXPECT_TRUE(opensAsDatabase(c.stored));
    }
}

// A choice that does not reach the settings file is not confirmed: the
// chooser says so and why, stays open for another try, and the program does
// not end on a path the next start would not read.
TEST_F(Chooser, AChoiceThatDidNotReachTheSettingsFileKeepsTheChooserOpen)
{
    const QString existing = existingFile();
    // Stored while the settings can still be written. This older path must survive every failed
    // attempt below.
    settings::SaveSetting(kApp, QStringLiteral("LastUser"), QStringLiteral("Datenbank"),
                          QStringLiteral("/daten/Alt.mdb"));
    // The callback returns 0 if all holds, otherwise the number of the first check that failed: 1
    // for the boxes, 2 for the missing reason, 3 for a dialog that counts as confirmed, 4 for a
    // changed path.
    forEachUnwritableSettings([&](const UnwritableSettingsCase &way) {
        for (const char *mode : {"0", "1"}) {
            frmGetDatabase chooser;
            chooser.setMode(QString::fromLatin1(mode));
            chooser.edtDatabase()->setText(existing);
            ui->answerMessage(ui::Ok, QStringLiteral("Die gewählte Datenbank wird nicht verwendet: "));
            const size_t shownBefore = ui->shown().size();
            chooser.cmdOK_Click();
            if (ui->shown().size() - shownBefore != 1 || !ui->allAnswersUsed())
                return 1;
            if (!ui->shown().back().text.contains(way.reason))
                return 2;
            if (chooser.confirmed() || chooser.endRequested() || chooser.result() == int(QDialog::Accepted))
                return 3;
            if (lastUser(QStringLiteral("Datenbank")) != QStringLiteral("/daten/Alt.mdb"))
                return 4;
        }
        return 0;
    });
}

// A file made for a choice that does not reach the settings file: no word of
// success or of a restart, one box that the file was made and is not used,
// and the chooser stays open.
TEST_F(Chooser, AFileMadeForAChoiceThatWasNotStoredIsSaidToBeMadeAndNotUsed)
{
    settings::SaveSetting(kApp, QStringLiteral("LastUser"), QStringLiteral("Datenbank"),
                          QStringLiteral("/daten/Alt.mdb"));
    forEachUnwritableSettings([&](const UnwritableSettingsCase &way) {
        for (const char *mode : {"0", "1"}) {
            // The name of the case and the mode make each path new. A file left by an earlier
            // round would be taken as existing, and nothing would be created.
            const QString path = folder.file(QStringLiteral("Neu %1 %2.mdb").arg(way.name, mode));
            frmGetDatabase chooser;
            chooser.setMode(QString::fromLatin1(mode));
            chooser.edtDatabase()->setText(path);
            const QString madeNotUsed = QStringLiteral("Die Datenbank wurde angelegt, wird aber nicht verwendet: die "
                                                       "Einstellung konnte nicht gespeichert werden!");
            ui->answerMessage(ui::Ok, madeNotUsed);
            const size_t shownBefore = ui->shown().size();
            chooser.cmdOK_Click();
            // Exactly one box: a creation message shown before the attempt to store would make it
            // two.
            if (ui->shown().size() - shownBefore != 1 || !ui->allAnswersUsed())
                return 1;
            const QString said = ui->shown().back().text;
            if (!said.startsWith(madeNotUsed) || !said.contains(way.reason) ||
                said.contains(QStringLiteral("erfolgreich")) || said.contains(QStringLiteral("neu gestartet")))
                return 2;
            if (chooser.confirmed() || chooser.endRequested() || chooser.result() == int(QDialog::Accepted))
                return 3;
            // The file made is not taken away again when storing fails. It stays on disk as a
            // usable database.
            if (!opensAsDatabase(path))
                return 4;
            if (lastUser(QStringLiteral("Datenbank")) != QStringLiteral("/daten/Alt.mdb"))
                return 5;
        }
        return 0;
    });
}

TEST_F(Chooser, PathWhoseFileCannotBeMadeIsNotStored)
{
    frmGetDatabase chooser;
    chooser.setMode(QStringLiteral("0"));
    // The folder fehlt does not exist, and the chooser does not make it. Only the folder of the
    // proposed file is created for the user.
    chooser.edtDatabase()->setText(folder.file(QStringLiteral("fehlt/Lauf.mdb")));
    ui->answerMessage(ui::Ok, QStringLiteral("Datenbank konnte nicht erstellt werden!"));
    chooser.cmdOK_Click();
    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_FALSE(chooser.confirmed());
    EXPECT_FALSE(chooser.endRequested());
    EXPECT_EQ(lastUser(QStringLiteral("Datenbank")), QStringLiteral("<absent>"));

    // A folder of that name is no database file either.
    chooser.edtDatabase()->setText(folder.path());
    // To the create step a folder counts as a name already taken, hence this message, but it does
    // not open as a database and so is not confirmed.
    ui->answerMessage(ui::Ok, kExists);
    chooser.cmdOK_Click();
    EXPECT_FALSE(chooser.confirmed());
    EXPECT_EQ(lastUser(QStringLiteral("Datenbank")), QStringLiteral("<absent>"));
}

TEST_F(Chooser, BrowseTakesTheChosenNameAndACancelChangesNothing)
{
    frmGetDatabase chooser;
    // The colon and the ampersand each become an underscore, the space stays. Only the name
    // suggested in the dialog is changed this way.
    chooser.edtDatabase()->setText(folder.file(QStringLiteral("Lauf 1:2&3.mdb")));
    ui->answerFile(folder.file(QStringLiteral("Gewählt.mdb")));
    chooser.cmdSelDatabase_Click();
    ASSERT_EQ(ui->shown().size(), 1u);
    EXPECT_EQ(ui->shown()[0].kind, QStringLiteral("save"));
    EXPECT_EQ(ui->shown()[0].style, 0) << "an existing file is chosen, never offered for replacing";
    // The file name is made safe, the folder of the path stays as it is.
    EXPECT_EQ(ui->shown()[0].text, folder.file(QStringLiteral("Lauf 1_2_3.mdb")));
    EXPECT_EQ(chooser.edtDatabase()->text(), folder.file(QStringLiteral("Gewählt.mdb")));

    // An empty answer is a cancelled dialog, and the name from the first round has to stay in the
    // field. Browsing alone never stores a path.
    ui->answerFile(QString());
    chooser.cmdSelDatabase_Click();
    EXPECT_EQ(chooser.edtDatabase()->text(), folder.file(QStringLiteral("Gewählt.mdb")));
    EXPECT_EQ(lastUser(QStringLiteral("Datenbank")), QStringLiteral("<absent>"));
}

// The info panel helps on the first start too, not only when asked for.
TEST_F(Chooser, TheInfoPanelHelpsInEitherMode)
{
    // The help topics are read from the program folder, so it has to point at the real resources
    // before they are loaded, and they must be loaded before a chooser is shown.
    setProgramFolder(qEnvironmentVariable("MERIX_RESOURCE_DIR"));
    HLP_LoadHilfe();
    for (const char *mode : {"0", "1"}) {
        SCOPED_TRACE(mode);
        frmGetDatabase chooser;
        chooser.setMode(QString::fromLatin1(mode));
        chooser.show();
        const QString help = chooser.findChild<QPlainTextEdit *>(QStringLiteral("edtInfo"))->toPlainText();
        EXPECT_TRUE(help.startsWith(QStringLiteral("Wählen Sie mit \"...\" die Datenbankdatei"))) << help.toStdString();
    }
    // Leave no topics behind for the other tests.
    setProgramFolder(folder.path());
    // The topics are global and outlast this test. Loading an empty help file replaces them, and
    // the program folder is switched back first so that this file is the one read.
    writePlain(folder.file(QStringLiteral("Hilfe.txt")), QByteArray());
    HLP_LoadHilfe();
}
