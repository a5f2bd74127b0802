#include "core/programfolder.h"
#include "db/layoutsdefaults.h"
#include "eventdata/frmPrefsKL.h"
#include "imports/frmImportFile.h"
#include "platform/base/codec1252.h"
#include "shell/datacleanup.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/tablereads.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QTemporaryDir>
#include <functional>

namespace {

// Keeps the organiser text of a test from leaking into the next one.
struct OrganiserGuard {
    explicit OrganiserGuard(const QString &name) : previous(gVeranstalterVerein) { gVeranstalterVerein = name; }
    ~OrganiserGuard() { gVeranstalterVerein = previous; }
    QString previous;
};

// A participant line: surname 1-20, first name 21-40, year 41-44, sex 46, club 48-77.
QString participantLine(const QString &surname, const QString &club)
{
    return surname.leftJustified(20) + QStringLiteral("Ida").leftJustified(20) + QStringLiteral("1990 W ") + club;
}

class RunRefusals : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The usual target of a structure copy: an event of its own, empty.
        race->execute(QStringLiteral("INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF, VA_Ort) "
                                     "VALUES (3, 'Stadtlauf 2025', 2, 1, '21244/Buchholz')"));
        setProgramFolder(program.path());
        writePlain(program.filePath(QStringLiteral("Klassenliste.txt")), "; leer\r\n");
        writePlain(program.filePath(QStringLiteral("Diszipline.txt")), "; leer\r\n");
    }
    void TearDown() override { setProgramFolder(QString()); }

    // The text import window on a file of these lines, its boxes set for them.
    frmImportFile *importWindow(const QStringList &lines, bool clubs)
    {
        writePlain(file, files::toWindows1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        auto *w = new frmImportFile;
        host.area.addSubWindow(w)->show();
        const auto set = [w](int box, const char *text) {
            control<QLineEdit>(w, QStringLiteral("edtImpVal_%1").arg(box))->setText(QString::fromLatin1(text));
        };
        control<QLineEdit>(w, QStringLiteral("edtFilename"))->setText(file);
        if (clubs) {
            control<QTabWidget>(w, QStringLiteral("sstImport"))->setCurrentIndex(1);
            set(14, "1");
            set(13, "30");
        } else {
            for (const auto &[box, text] : {std::pair{0, "1"},
                                            {4, "20"},
                                            {1, "21"},
                                            {5, "40"},
                                            {2, "41"},
                                            {6, "44"},
                                            {3, "46"},
                                            {7, "46"},
                                            {10, "48"},
                                            {9, "77"},
                                            {8, "19"}})
                set(box, text);
        }
        return w;
    }

    QTemporaryDir program; // not a TempFolder: the settings stay the fixture's
    ScriptedUiGuard ui;
    RaceDayFixture race;
    WindowHost host;
    QString file = program.filePath(QStringLiteral("import.txt"));
};

} // namespace

// GIVEN a run whose records are refused one after the other, WHEN it runs to
// its end, THEN no record gets a box or an error dialog of its own (whose
// "&beenden" ends the program): one box closes the run, counting what it did
// and naming each refusal with its reason, the first ten of them.
TEST_F(RunRefusals, EachRunEndsWithOneBoxThatNamesItsRefusals)
{
    const struct {
        const char *name;
        const char *question;      // answered "Ja" first, when the command asks
        std::function<void()> run; // the user's command
        const char *closing;       // how the run's one box begins
        const char *refusal;       // what the box says of each refused record
        int named;                 // how many refusals it names
        const char *more;          // and how it counts the rest
    } runs[] = {
        {"structure copy into an event deleted meanwhile", nullptr,
         [this] {
             auto *w = new frmPrefsKL;
             PRJ_ShowDialogWindow(40030, w);
             press(w, QStringLiteral("cmdCopy"));
             pick(control<widgets::DataCombo>(w, QStringLiteral("cboVeranstaltung_2")), 0);
             pick(control<widgets::DataCombo>(w, QStringLiteral("cboVeranstaltung_3")), 2);
             race->execute(QStringLiteral("DELETE FROM Veranstaltung WHERE VA_REF = 3"));
             press(w, QStringLiteral("cmdKopieren"));
         },
         "Kopieren mit abgewiesenen Datensätzen!\r\rDatensätze: 4 gelesen, 0 kopiert, 4 abgewiesen.",
         "verknüpften Tabelle erforderlich", 4, ""},
        {"participant import whose clubs are refused", nullptr,
         [this] {
             QStringList lines;
             for (int i = 1; i <= 12; ++i)
                 lines << participantLine(QStringLiteral("Neu%1").arg(i), QStringLiteral("SC Neu %1").arg(i));
             ignoreWrites(race.db(), "Verein", "INSERT");
             importWindow(lines, false)->ImportTeilnehmer();
         },
         "0 Teilnehmer eingelesen!\r\rNicht eingelesen:\rZeile 1: Kann Verein: SC Neu 1 nicht einfügen!",
         "Kann Verein: SC Neu ", 10, "\r… und 2 weitere."},
        {"club import ended by a refused club", nullptr,
         [this] {
             ignoreWrites(race.db(), "Verein", "INSERT");
             importWindow({QStringLiteral("LG Nordheide"), QStringLiteral("SC Neu")}, true)->ImportVereine();
         },
         "1 Vereine eingelesen!\r\rNicht eingelesen:\rZeile 2: Kann Verein: SC Neu nicht einfügen!", "Kann Verein: ", 1,
         ""},
        {"delete-all whose organiser's club cannot be made again", "Wirkliche alle Daten löschen?",
         [this] {
             const OrganiserGuard organiser(QString(81, QLatin1Char('V')));
             DB_DeleteAllData();
             EXPECT_EQ(value(race.db(), QStringLiteral("SELECT COUNT(*) FROM Wertung")).toInt(), 9);
         },
         "Die Daten konnten nicht gelöscht werden:\n", "konnte nicht angelegt werden!", 1,
         "\n\nEs wurde nichts gelöscht."},
    };
    for (const auto &r : runs) {
        SCOPED_TRACE(r.name);
        if (r.question)
            ui->answerMessage(ui::Yes, QString::fromUtf8(r.question));
        ui->answerMessage(ui::Ok, QString::fromUtf8(r.closing));
        const size_t errorsBefore = ui->errors().size();
        std::vector<QString> boxes;
        ui->whileMessageShows = [&](const QString &text) {
            if (!r.question || text != QString::fromUtf8(r.question))
                boxes.push_back(text);
        };
        r.run();
        ui->whileMessageShows = nullptr;
        race->execute(QStringLiteral("DROP TRIGGER IF EXISTS ignore_Verein_INSERT"));
        EXPECT_TRUE(ui->allAnswersUsed());
        EXPECT_EQ(ui->errors().size(), errorsBefore) << "no error dialog";
        EXPECT_EQ(boxes.size(), 1u) << "one box for the run";
        if (boxes.empty())
            continue;
        const QString &box = boxes.back(); // the closing one
        EXPECT_TRUE(box.startsWith(QString::fromUtf8(r.closing))) << box.toStdString();
        EXPECT_EQ(box.count(QString::fromUtf8(r.refusal)), r.named) << box.toStdString();
        EXPECT_TRUE(box.endsWith(QString::fromUtf8(r.more))) << box.toStdString();
        EXPECT_EQ(race->transactionDepth(), 0);
    }
}
