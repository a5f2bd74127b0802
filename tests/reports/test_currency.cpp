/*
 * Sets the stored currency to several values in turn and checks that the age classes, both
 * statistics windows and the print window show the same one, with the euro sign when nothing is
 * stored. Each case starts from a cleared setting and its own race day. The print window comes
 * last, because closing it writes the setting.
 */
#include "core/programfolder.h"
#include "eventdata/ageclasses.h"
#include "eventdata/frmPrefsKL.h"
#include "gui/windowlist.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/widgets/DataGrid.h"
#include "printcenter/frmDruckerei.h"
#include "reports/frmStatFinanzen.h"
#include "reports/frmStatVereine.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <optional>

// One currency in a session: the windows that show a fee's currency read
// "Währung" the same way, with the same default, and show a stored value as
// stored (the basic settings' box: test_frmPrefs).
TEST(Currency, EveryWindowShowsTheOneCurrency)
{
    const QString section = QStringLiteral("Urkundendruck");
    const QString key = QStringLiteral("Währung");
    // The first case has no stored value and expects "€". "DM" and "CHF" prove that a stored value
    // is shown as it is and not replaced by the default.
    const struct {
        std::optional<QString> stored;
        QString shown;
    } cases[] = {{std::nullopt, QStringLiteral("€")},
                 {QStringLiteral("€"), QStringLiteral("€")},
                 {QStringLiteral("DM"), QStringLiteral("DM")},
                 {QStringLiteral("CHF"), QStringLiteral("CHF")}};
    // The age classes read the shipped predefinition files from the program folder.
    QTemporaryDir program;
    const QDir shipped(qEnvironmentVariable("MERIX_RESOURCE_DIR"));
    // The copy runs before the program folder is switched: a failed ASSERT leaves the test at once
    // and would skip the reset at its end.
    for (const QString &name : {QStringLiteral("Klassenliste.txt"), QStringLiteral("Diszipline.txt")})
        ASSERT_TRUE(QFile::copy(shipped.filePath(name), program.filePath(name))) << name.toStdString();
    setProgramFolder(program.path());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.value_or(QStringLiteral("(nothing stored)")).toStdString());
        ScriptedUiGuard ui;
        RaceDayFixture race;
        WindowHost host;
        // Clears what the case before left behind, since closing the print window stores a value
        // even where none was set.
        settings::DeleteSetting(appTitle(), section, key);
        if (c.stored)
            storeSetting(section, key, *c.stored);

        auto *classes = new frmPrefsKL;
        PRJ_ShowDialogWindow(40030, classes);
        // The currency is part of the column's caption, for example "Startgeld (DM)".
        EXPECT_EQ(control<widgets::DataGrid>(classes, QStringLiteral("dbgKL"))->column(klcol::Fee).caption(),
                  QStringLiteral("Startgeld (%1)").arg(c.shown))
            << "age classes";

        // The list's type is spelled out because the two pointers have different types, from which
        // the compiler could not deduce a common one.
        for (QWidget *statistics : std::initializer_list<QWidget *>{new frmStatFinanzen, new frmStatVereine}) {
            host.area.addSubWindow(statistics);
            statistics->show();
            // The two windows keep their total in differently named boxes, so the name is chosen
            // by window. Both must read the same amount, for example "75,50 CHF".
            const QString money = statistics->objectName() == QLatin1String("frmStatFinanzen")
                                      ? QStringLiteral("edtSumme")
                                      : QStringLiteral("edtGeldSumme");
            EXPECT_EQ(control<QLineEdit>(statistics, money)->text(), QStringLiteral("75,50 ") + c.shown)
                << statistics->objectName().toStdString();
        }

        // Opened after the others have been read: in the case with nothing stored they have to
        // find their default themselves, not a "€" written by this window.
        auto *print = new frmDruckerei;
        PRJ_ShowDialogWindow(70010, print);
        EXPECT_EQ(control<QLineEdit>(print, QStringLiteral("edtWährung"))->text(), c.shown) << "print window";
        QPointer<QWidget> alive(print);
        press(print, QStringLiteral("cmdBeenden"));
        // Carries out the put-off deletion now, so that the window is really gone before the next
        // check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive.isNull());
        // Closing the print window stores what it showed: nothing else turns.
        EXPECT_EQ(storedSetting(section, key), c.shown);
    }
    // The temporary folder is deleted when the test ends, so the program folder must not go on
    // pointing to it.
    setProgramFolder(QString());
}
