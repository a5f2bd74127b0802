#include "core/commandids.h"
#include "eventdata/events.h"
#include "eventdata/frmPrefsVA.h"
#include "gui/windowlist.h"
#include "online/portaldownload.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/DataGrid.h"
#include "printcenter/frmDruckerei.h"
#include "shell/frmPrefsGrundeinst.h"
#include "shell/frmPrefsListendruck.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/tablereads.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <cctype>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

// Settings windows read every key when they open; the event download, the
// events window's "Default Veranst." and the other settings windows write some
// of them while the window stays open. A save of the window writes what the
// user changed in it, never a value it read before over one stored meanwhile.

namespace {

const char *const kAbsent = "<absent>";

// What the settings file itself holds, read by a store of its own.
QString inFile(const char *section, const char *key)
{
    QSettings file(QDir(settings::storeFolder()).filePath(appTitle() + QStringLiteral(".ini")), QSettings::IniFormat);
    return file
        .value(QString::fromUtf8(section) + QLatin1Char('/') + QString::fromUtf8(key), QString::fromLatin1(kAbsent))
        .toString();
}

struct Setting {
    const char *section;
    const char *key;
    const char *value;
};

// The race day (events 1 "Stadtlauf" current, 2 "Herbstlauf" with its own list
// header and footer) in a main window's area.
class SettingsMeanwhile : public ::testing::Test {
public:
    void SetUp() override
    {
        storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("1"));
        storeSetting(QStringLiteral("Listendruck"), QStringLiteral("Auflösung"), QStringLiteral("Sek"));
        file->execute(QStringLiteral("INSERT INTO VAZusatz (VA_REF, VAZ_PrintHeaderText, VAZ_PrintFooterText) "
                                     "VALUES (2, 'Herbstlauf Kopf', 'Herbstlauf Fuß')"));
    }

    QWidget *open(int id)
    {
        QWidget *w = nullptr;
        if (id == cmd::BasicSettings)
            w = new frmPrefsGrundeinst;
        else if (id == cmd::ListPrintSettings)
            w = new frmPrefsListendruck;
        else
            w = new frmDruckerei;
        PRJ_ShowDialogWindow(id, w);
        return w;
    }

    ScriptedUiGuard ui;
    RaceDayFixture file;
    WindowHost host;
};

// The event download stores what the downloaded event sets.
void download(SettingsMeanwhile &)
{
    saveDownloadSettings(
        {QStringLiteral("K-77"), 2, QStringLiteral("HundSek"), QStringLiteral("MillSek"), QStringLiteral("2")});
}

// The events window makes "Herbstlauf" the current event.
void defaultEvent(SettingsMeanwhile &t)
{
    auto *events = new frmPrefsVA;
    PRJ_ShowDialogWindow(40010, events);
    clickRow(control<widgets::DataGrid>(events, QStringLiteral("dbgVA")), 1);
    t.ui->answerMessage(ui::Ok, QStringLiteral("> Herbstlauf < ist die neue default Veranstaltung!"));
    press(events, QStringLiteral("SSCommand1_3"));
    events->close();
}

// The basic settings store another currency and stay open.
void currency(SettingsMeanwhile &t)
{
    auto *basic = static_cast<frmPrefsGrundeinst *>(t.open(cmd::BasicSettings));
    control<QLineEdit>(basic, QStringLiteral("edtWährung"))->setText(QStringLiteral("CHF"));
    basic->ActiveBar1_ToolClick(20002);
}

struct MeanwhileCase {
    const char *name;
    int window;
    // What the user changes in the window (nullptr: nothing), and the key it goes to.
    const char *box;
    Setting typed;
    std::function<void(SettingsMeanwhile &)> writeMeanwhile;
    // The user comes back to the window before closing it; else it is closed
    // from outside, as the main window's end closes every window.
    bool comingBack;
    std::vector<Setting> kept;
};

void PrintTo(const MeanwhileCase &c, std::ostream *os)
{
    *os << c.name;
}

const MeanwhileCase kCases[] = {
    {"basic settings, event download",
     cmd::BasicSettings,
     "edtWährung",
     {"Urkundendruck", "Währung", "CHF"},
     download,
     true,
     {{"LastUser", "Default VA", "2"}, {"LastUser", "AnzZZ", "2"}, {"LastUser", "Auflösung", "MillSek"}}},
    {"basic settings, events window",
     cmd::BasicSettings,
     "edtWährung",
     {"Urkundendruck", "Währung", "CHF"},
     defaultEvent,
     true,
     {{"LastUser", "Default VA", "2"},
      {"Listendruck", "Headertext", "Herbstlauf Kopf"},
      {"Listendruck", "Footertext", "Herbstlauf Fuß"}}},
    {"list printing, event download",
     cmd::ListPrintSettings,
     "edtFontname_101",
     {"Listendruck", "Gruppen Fontname", "Liberation Serif"},
     download,
     true,
     {{"Listendruck", "Auflösung", "HundSek"}}},
    {"print window, basic settings",
     cmd::PrintCenter,
     nullptr,
     {},
     currency,
     false,
     {{"Urkundendruck", "Währung", "CHF"}}},
};

} // namespace

class WritersMeanwhile : public SettingsMeanwhile, public ::testing::WithParamInterface<MeanwhileCase> {};

// GIVEN a settings window in which the user changed one box (or none), WHEN
// another writer stores keys of the window meanwhile and the window is saved
// and closed, THEN the file holds the user's change and what the other writer
// stored.
TEST_P(WritersMeanwhile, ASaveKeepsWhatAnotherWriterStoredWhileTheWindowWasOpen)
{
    const MeanwhileCase &c = GetParam();
    QWidget *w = open(c.window);
    if (c.box)
        control<QLineEdit>(w, QString::fromUtf8(c.box))->setText(QString::fromUtf8(c.typed.value));
    c.writeMeanwhile(*this);
    if (c.comingBack)
        host.activateAgain(w);
    press(w, QStringLiteral("cmdBeenden"));

    EXPECT_TRUE(ui->allAnswersUsed());
    if (c.box) {
        EXPECT_EQ(inFile(c.typed.section, c.typed.key), QString::fromUtf8(c.typed.value));
    }
    for (const Setting &s : c.kept)
        EXPECT_EQ(inFile(s.section, s.key), QString::fromUtf8(s.value)) << s.section << "/" << s.key;
}

INSTANTIATE_TEST_SUITE_P(Windows, WritersMeanwhile, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MeanwhileCase> &info) {
                             std::string name;
                             for (const char *p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name;
                         });

// A key the user changed in the window is written, also over one another
// writer stored meanwhile; the keys the user left stay as stored meanwhile.
TEST_F(SettingsMeanwhile, WhatTheUserChangedIsWrittenOverAValueStoredMeanwhile)
{
    QWidget *w = open(cmd::BasicSettings);
    control<QLineEdit>(w, QStringLiteral("edtAnzZwischenzeiten"))->setText(QStringLiteral("3"));
    control<QRadioButton>(w, QStringLiteral("optZehntel"))->setChecked(true);
    download(*this);
    host.activateAgain(w);
    EXPECT_EQ(boxText(w, 3), QStringLiteral("1")) << "the window keeps what the user sees";
    press(w, QStringLiteral("cmdBeenden"));

    EXPECT_EQ(inFile("LastUser", "AnzZZ"), QStringLiteral("3"));
    EXPECT_EQ(inFile("LastUser", "Auflösung"), QStringLiteral("ZehnSek"));
    EXPECT_EQ(inFile("LastUser", "Default VA"), QStringLiteral("2"));
}

// GIVEN a settings window the user changed nothing in, WHEN a download stores
// keys meanwhile and the user comes back to the window, THEN it shows them as
// the file holds them now; a window holding a change of the user's keeps what
// it shows.
TEST_F(SettingsMeanwhile, ComingBackToAnUnchangedWindowShowsTheFileAsItIsNow)
{
    struct Case {
        const char *name;
        int window;
        const char *option;
    } cases[] = {{"basic settings", cmd::BasicSettings, "optTausendstel"},
                 {"list printing", cmd::ListPrintSettings, "optHundertstel"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool userChanged : {false, true}) {
            storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("1"));
            storeSetting(QStringLiteral("LastUser"), QStringLiteral("Auflösung"), QStringLiteral("Sek"));
            storeSetting(QStringLiteral("LastUser"), QStringLiteral("AnzZZ"), QStringLiteral("0"));
            storeSetting(QStringLiteral("Listendruck"), QStringLiteral("Auflösung"), QStringLiteral("Sek"));
            QWidget *w = open(c.window);
            auto *seconds = control<QRadioButton>(w, QStringLiteral("optSekunden"));
            auto *shown = control<QRadioButton>(w, QString::fromLatin1(c.option));
            ASSERT_TRUE(seconds->isChecked());
            auto *other = control<QRadioButton>(w, QStringLiteral("optZehntel"));
            if (userChanged)
                other->setChecked(true);
            download(*this);
            host.activateAgain(w);
            EXPECT_EQ(shown->isChecked(), !userChanged) << "changed by the user: " << userChanged;
            EXPECT_EQ(other->isChecked(), userChanged);
            if (c.window == cmd::BasicSettings) {
                EXPECT_EQ(boxText(w, 3), userChanged ? QStringLiteral("1") : QStringLiteral("2"));
                EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("edtAnzZwischenzeiten"))->text(),
                          userChanged ? QStringLiteral("0") : QStringLiteral("2"));
                EXPECT_TRUE(control<widgets::DataCombo>(w, QStringLiteral("cboVeranstaltung_0"))
                                ->text()
                                .startsWith(userChanged ? QStringLiteral("Stadtlauf") : QStringLiteral("Herbstlauf")));
                EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("edtKopfzeile"))->text() ==
                              QStringLiteral("Herbstlauf Kopf"),
                          !userChanged);
            }
            delete w->parentWidget();
        }
    }
}

// GIVEN the basic settings holding a change of the user's, WHEN the event they
// show is deleted meanwhile and another made current, THEN coming back the
// window shows no event, and its save writes the user's change but not the
// "no event" the window showed by itself over the current event stored.
TEST_F(SettingsMeanwhile, AShownEventDeletedMeanwhileIsNoChangeOfTheUsers)
{
    InsertVeranstaltung({QString(), QStringLiteral("Nachtlauf"), QStringLiteral("21244/Buchholz"), QString(),
                         QStringLiteral("2"), QStringLiteral("1")},
                        2026);
    const QString night = value(file.db(), QStringLiteral("SELECT MAX(VA_REF) FROM Veranstaltung")).toString();
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), night);
    QWidget *w = open(cmd::BasicSettings);
    ASSERT_EQ(boxText(w, 3), night);
    control<QLineEdit>(w, QStringLiteral("edtWährung"))->setText(QStringLiteral("CHF"));

    file->execute(QStringLiteral("DELETE FROM Veranstaltung WHERE VA_REF = ") + night);
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("2"));
    host.activateAgain(w);
    EXPECT_EQ(boxText(w, 3), QStringLiteral("0"));
    press(w, QStringLiteral("cmdBeenden"));

    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_EQ(inFile("Urkundendruck", "Währung"), QStringLiteral("CHF"));
    EXPECT_EQ(inFile("LastUser", "Default VA"), QStringLiteral("2"));
}
