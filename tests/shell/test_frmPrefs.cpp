/*
 * Drives the basic settings dialog against a settings store and a working database. The dialog
 * keeps its values in two places: keys in several sections of the store, and one row per event in
 * VAZusatz for the header and footer of lists. Saving by tool 20002 writes the keys alone, while
 * "Beenden" and tool 20003 also write the event's row and close. The failure tests check that both
 * places stay unchanged together when either cannot be written. Answers to scripted dialogs are
 * queued before the click that raises them.
 */
#include "core/listheaderdefaults.h"
#include "core/programfolder.h"
#include "db/workingdatabase.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "platform/widgets/DataCombo.h"
#include "shell/frmPrefsGrundeinst.h"
#include "shell/settingsfields.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/faultyfiles.h"
#include "support/testhelpers.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Stands for a missing key, so that a key that was never written can be told from one that holds a
// value.
const QString kAbsent = QStringLiteral("<absent>");

QString stored(const QString &section, const QString &key)
{
    return storedSetting(section, key, kAbsent);
}

// Plants a value without the dialog, which also allows texts the controls would not offer, such as
// "Minuten" or an event key "abc".
void store(const QString &section, const QString &key, const QString &value)
{
    storeSetting(section, key, value);
}

// Carries the section as well, because this dialog writes to several of them and the same key
// name, such as "Anzeigeprog", occurs in more than one.
struct Setting {
    const char *section;
    const char *key;
    const char *value;
};

// The window is deleted in TearDown, before the members go, so that the database and the scripted
// dialogs outlive it. The window is held by a QPointer, which turns null if closing has already
// deleted it.
class BasicSettings : public ::testing::Test {
protected:
    // The race day's "Stadtlauf" (1) is the current event.
    void SetUp() override { setProgramFolder(QStringLiteral("/opt/merix")); }
    // The program folder is a setting of the whole process and supplies the default database
    // paths, so it is reset for the tests that follow, after the window is gone.
    void TearDown() override
    {
        delete window.data();
        setProgramFolder(QString());
    }
    // Keeps hold of the newest window alone. Loops that open a window per case therefore delete it
    // at the end of the round.
    void open()
    {
        window = new frmPrefsGrundeinst;
        window->show();
    }

    // The type is part of the search: a control of the right name but another class is reported as
    // missing, with its name in the message.
    template <typename T> T *control(const QString &name) const
    {
        auto *c = window->findChild<T *>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    QString text(const QString &name) const { return control<QLineEdit>(name)->text(); }
    void type(const QString &name, const QString &value) { control<QLineEdit>(name)->setText(value); }
    // Radio buttons and check boxes share no lookup here: the name is tried as a radio button
    // first, then as a check box. A name that fits neither is reported by control().
    bool checked(const QString &name) const
    {
        if (auto *o = window->findChild<QRadioButton *>(name))
            return o->isChecked();
        return control<QCheckBox>(name)->isChecked();
    }
    widgets::DataCombo *events() const { return control<widgets::DataCombo>(QStringLiteral("cboVeranstaltung_0")); }
    // Emits the signal of a user's choice directly, with no list opened. The argument is a row,
    // not an event key: row 1 is the event with key 2.
    void chooseEvent(int row) { emit events()->activated(row); }

    // Puts a row in place through the stored query pI_VAZ, so a test can start with an event that
    // already has its own header and footer. The pictures are optional.
    void addListTexts(int vaRef, const QString &header, const QString &footer, const QString &headBmp = QString(),
                      const QString &footBmp = QString())
    {
        // Empty texts go in as null. Reading turns them into empty parts again, so "Stadt
        // Kopf||Stadt Fuß|/a/fuss.bmp" is an event without a header picture.
        auto orNull = [](const QString &t) { return t.isEmpty() ? QVariant() : QVariant(t); };
        dao::QueryDef q = race->queryDef(QStringLiteral("pI_VAZ"));
        q.setParameter(QStringLiteral("iVA_Ref"), vaRef);
        q.setParameter(QStringLiteral("iVAZ_PrintHeaderText"), orNull(header));
        q.setParameter(QStringLiteral("iVAZ_PrintHeaderBitmap"), orNull(headBmp));
        q.setParameter(QStringLiteral("iVAZ_PrintFooterText"), orNull(footer));
        q.setParameter(QStringLiteral("iVAZ_PrintFooterBitmap"), orNull(footBmp));
        q.execute();
    }
    // The event's row of VAZusatz as "header|headBmp|footer|footBmp", "" when
    // none; read from the working database (a test may point it elsewhere).
    QString listTexts(int vaRef)
    {
        dao::Recordset r =
            gDatenbank->openRecordset(QStringLiteral("SELECT * FROM VAZusatz WHERE VA_REF = %1").arg(vaRef));
        // No row and an empty row stay distinct: four empty columns still give the three
        // separators "|||".
        if (r.eof())
            return QString();
        return QStringList{r.field(QStringLiteral("VAZ_PrintHeaderText")).toString(),
                           r.field(QStringLiteral("VAZ_PrintHeaderBitmap")).toString(),
                           r.field(QStringLiteral("VAZ_PrintFooterText")).toString(),
                           r.field(QStringLiteral("VAZ_PrintFooterBitmap")).toString()}
            .join(QLatin1Char('|'));
    }
    // Counts the rows of all events together, so a row written for the wrong event shows up as
    // well.
    int listTextRows() { return gDatenbank->openRecordset(QStringLiteral("SELECT * FROM VAZusatz")).recordCount(); }

    RaceDayFixture race;
    ScriptedUiGuard ui;
    QPointer<frmPrefsGrundeinst> window;
};

// What the first save from an empty store writes.
const Setting kDefaults[] = {{"LastUser", "Datenbank", "/opt/merix/Merix.mdb"},
                             {"LastUser", "Datenbank Serienwertung", "/opt/merix/Serienwertung.mdb"},
                             {"Grid", "FontName", "MS Sans Serif"},
                             {"Grid", "FontSize", "8"},
                             {"Grid", "FontBold", ""},
                             {"Grid", "HeadFontName", "MS Sans Serif"},
                             {"Grid", "HeadFontSize", "8"},
                             {"Grid", "HeadFontBold", ""},
                             {"Grid", "BackColorEven", "16777215"},
                             {"Grid", "BackColorOdd", "12632319"},
                             {"Grid", "BackColor", "-2147483633"},
                             {"Grid", "ActRowColor", "255"},
                             {"LastUser", "Default VA", "0"},
                             {"LastUser", "AutoKomp", "0"},
                             {"LastUser", "AnzZZ", "0"},
                             {"LastUser", "Auflösung", "Sek"},
                             {"LastUser", "Wertungsmodus", "1"},
                             {"Urkundendruck", "Währung", "€"},
                             {"HTML Listen", "Text", "0"},
                             {"HTML Listen", "Dokument", "12362580"},
                             {"HTML Listen", "Tabellenheader", "12632319"},
                             {"HTML Listen", "Tabelle", "11976544"},
                             {"HTML Listen", "Anzeigeprog", ""},
                             {"HTML Listen", "Anzeigen", "0"},
                             {"HTML Listen", "LayoutStyleSheet", "0"},
                             {"HTML Listen", "LayoutStyleStandart", "-1"},
                             {"CSV Listen", "Anzeigeprog", ""},
                             {"CSV Listen", "Anzeigen", "0"},
                             {"CSV Listen", "Header", "0"},
                             {"CSV Listen", "FieldSep", ";"}};

TEST_F(BasicSettings, EmptyStoreShowsTheDefaultsAndTheFirstSaveWritesThem)
{
    // The race day leaves an event current. Without this line the dialog would open with that
    // event instead of "Alle Veranstaltungen".
    settings::DeleteSetting(appTitle(), QStringLiteral("LastUser"), QStringLiteral("Default VA"));
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Grundeinstellungen"));
    EXPECT_EQ(control<QTabWidget>(QStringLiteral("sstOptions"))->currentIndex(), 2);
    EXPECT_EQ(text(QStringLiteral("edtDatabase")), QStringLiteral("/opt/merix/Merix.mdb"));
    // While the key is missing neither button is chosen, but the save below still writes "0" for
    // "AutoKomp".
    EXPECT_FALSE(checked(QStringLiteral("ssoAutKompJA")));
    EXPECT_FALSE(checked(QStringLiteral("ssoAutKompNein")));
    // No event is current until one is chosen: a save keeps it so.
    EXPECT_EQ(events()->text(), QStringLiteral("Alle Veranstaltungen"));
    EXPECT_EQ(events()->rows(), 2);
    EXPECT_EQ(text(QStringLiteral("edtDisplay_3")), QStringLiteral("0"));
    EXPECT_EQ(text(QStringLiteral("edtKopfzeile")), defaultListHeaderText());
    EXPECT_EQ(text(QStringLiteral("edtFußzeile")), defaultListFooterText());
    EXPECT_TRUE(checked(QStringLiteral("optSekunden")));
    EXPECT_TRUE(checked(QStringLiteral("optWertungsZeit_0")));
    EXPECT_EQ(text(QStringLiteral("edtWährung")), QStringLiteral("€"));
    EXPECT_TRUE(checked(QStringLiteral("optHTMLLayoutStandart")));
    EXPECT_FALSE(checked(QStringLiteral("optHTMLLayoutCSS")));
    // Colours are stored as red + 256 * green + 65536 * blue, so the hexadecimal digits read blue,
    // green, red. 0xBCA354 is 188 * 65536 + 163 * 256 + 84 = 12362580, the number expected under
    // "Dokument".
    EXPECT_EQ(control<ColorField>(QStringLiteral("shaFarbe_2"))->number(), 0xBCA354);
    EXPECT_EQ(text(QStringLiteral("edtCSVFielsSep")), QStringLiteral(";"));

    window->ActiveBar1_ToolClick(20002);
    for (const Setting &s : kDefaults)
        EXPECT_EQ(stored(QString::fromUtf8(s.section), QString::fromUtf8(s.key)), QString::fromUtf8(s.value))
            << s.section << "/" << s.key;
    EXPECT_EQ(stored(QStringLiteral("Listendruck"), QStringLiteral("Headertext")), defaultListHeaderText());
    EXPECT_EQ(stored(QStringLiteral("Listendruck"), QStringLiteral("Footertext")), defaultListFooterText());
    // This key is not created by a save; the next test shows that an existing one is kept.
    EXPECT_EQ(stored(QStringLiteral("Grid"), QStringLiteral("HeadFont3D")), kAbsent);
    EXPECT_EQ(listTextRows(), 0) << "saving by the menu stores no header row";
    EXPECT_TRUE(window->isVisible());
}

// Saves without an edit, so any difference comes from loading or writing. The values include those
// that are easily damaged: a negative colour, a size with a decimal comma, a path with a space and
// a tab as the field separator.
TEST_F(BasicSettings, EveryKeyRoundTripsUnchanged)
{
    // The header and footer boxes are filled from the event's row, not from the "Headertext" and
    // "Footertext" keys. The row needs the same texts as the two keys below, or the save would
    // replace them.
    addListTexts(2, QStringLiteral("Herbstlauf Kopf"), QStringLiteral("Herbstlauf Fuß"));
    const Setting values[] = {{"LastUser", "Datenbank", "/data/lauf/Merix 2024.mdb"},
                              {"LastUser", "Datenbank Serienwertung", "/data/serie/Serie.mdb"},
                              {"Grid", "FontName", "Liberation Sans"},
                              {"Grid", "FontSize", "9,75"},
                              {"Grid", "FontBold", "Fett"},
                              {"Grid", "HeadFontName", "Liberation Serif"},
                              {"Grid", "HeadFontSize", "11"},
                              {"Grid", "HeadFontBold", "Kursiv/Fett"},
                              {"Grid", "BackColorEven", "15790320"},
                              {"Grid", "BackColorOdd", "13434828"},
                              {"Grid", "BackColor", "-2147483643"},
                              {"Grid", "ActRowColor", "65535"},
                              {"Grid", "HeadFont3D", "1"},
                              {"LastUser", "Default VA", "2"},
                              {"LastUser", "AutoKomp", "-1"},
                              {"LastUser", "AnzZZ", "3"},
                              {"LastUser", "Auflösung", "ZehnSek"},
                              {"LastUser", "Wertungsmodus", "2"},
                              {"Urkundendruck", "Währung", "CHF"},
                              {"Listendruck", "Headertext", "Herbstlauf Kopf"},
                              {"Listendruck", "Footertext", "Herbstlauf Fuß"},
                              {"HTML Listen", "Text", "128"},
                              {"HTML Listen", "Dokument", "16777215"},
                              {"HTML Listen", "Tabellenheader", "8421504"},
                              {"HTML Listen", "Tabelle", "12632256"},
                              {"HTML Listen", "Anzeigeprog", "/usr/bin/firefox"},
                              {"HTML Listen", "Anzeigen", "-1"},
                              {"HTML Listen", "LayoutStyleSheet", "-1"},
                              {"HTML Listen", "LayoutStyleStandart", "0"},
                              {"CSV Listen", "Anzeigeprog", "/usr/bin/libreoffice"},
                              {"CSV Listen", "Anzeigen", "-1"},
                              {"CSV Listen", "Header", "-1"},
                              {"CSV Listen", "FieldSep", "\t"}};
    for (const Setting &s : values)
        store(QString::fromUtf8(s.section), QString::fromUtf8(s.key), QString::fromUtf8(s.value));
    open();
    EXPECT_TRUE(checked(QStringLiteral("ssoAutKompJA")));
    EXPECT_TRUE(checked(QStringLiteral("optZehntel")));
    EXPECT_TRUE(checked(QStringLiteral("optWertungsZeit_1")));
    EXPECT_TRUE(checked(QStringLiteral("optHTMLLayoutCSS")));
    EXPECT_TRUE(checked(QStringLiteral("sscCSVTableHeader")));
    EXPECT_EQ(events()->text(), QStringLiteral("Herbstlauf 70173/Stuttgart"));
    EXPECT_EQ(text(QStringLiteral("edtKopfzeile")), QStringLiteral("Herbstlauf Kopf"));
    EXPECT_EQ(text(QStringLiteral("edtWährung")), QStringLiteral("CHF"));

    control<QPushButton>(QStringLiteral("cmdBeenden"))->click();
    EXPECT_FALSE(window->isVisible());
    for (const Setting &s : values)
        EXPECT_EQ(stored(QString::fromUtf8(s.section), QString::fromUtf8(s.key)), QString::fromUtf8(s.value))
            << s.section << "/" << s.key;
    // The finish writes the row as well, so it has to come back as it was put in, with both
    // picture columns still empty.
    EXPECT_EQ(listTexts(2), QStringLiteral("Herbstlauf Kopf||Herbstlauf Fuß|"));
}

// Edits one control of each kind, closes with a save, and opens a second window that knows just
// what was stored.
TEST_F(BasicSettings, EditedControlsAreStoredAndShownAgain)
{
    open();
    type(QStringLiteral("edtAnzZwischenzeiten"), QStringLiteral("2"));
    control<QRadioButton>(QStringLiteral("optTausendstel"))->setChecked(true);
    control<QRadioButton>(QStringLiteral("optWertungsZeit_1"))->setChecked(true);
    control<QRadioButton>(QStringLiteral("ssoAutKompJA"))->setChecked(true);
    control<QCheckBox>(QStringLiteral("sscHTMLAnzeiger"))->setChecked(true);
    control<QRadioButton>(QStringLiteral("optHTMLLayoutCSS"))->setChecked(true);
    // The box holds a single character, so ",;" is cut to ",". That one character is what the
    // second window shows.
    type(QStringLiteral("edtCSVFielsSep"), QStringLiteral(",;"));
    EXPECT_EQ(text(QStringLiteral("edtCSVFielsSep")), QStringLiteral(",")) << "one character at most";
    // Yellow is 255 + 256 * 255 = 65535. Button and field with the index 3 belong to the "Text"
    // colour of the HTML lists.
    ui->answerColor(QColor(255, 255, 0));
    control<QPushButton>(QStringLiteral("cmdSelectColor2_3"))->click();
    window->ActiveBar1_ToolClick(20003);

    EXPECT_EQ(stored(QStringLiteral("LastUser"), QStringLiteral("Auflösung")), QStringLiteral("MillSek"));
    EXPECT_EQ(stored(QStringLiteral("LastUser"), QStringLiteral("Wertungsmodus")), QStringLiteral("2"));
    EXPECT_EQ(stored(QStringLiteral("HTML Listen"), QStringLiteral("Text")), QStringLiteral("65535"));
    // The two layout keys are a pair: choosing the style sheet has to clear the other one too.
    EXPECT_EQ(stored(QStringLiteral("HTML Listen"), QStringLiteral("LayoutStyleStandart")), QStringLiteral("0"));

    open();
    EXPECT_EQ(text(QStringLiteral("edtAnzZwischenzeiten")), QStringLiteral("2"));
    EXPECT_TRUE(checked(QStringLiteral("optTausendstel")));
    EXPECT_TRUE(checked(QStringLiteral("optWertungsZeit_1")));
    EXPECT_TRUE(checked(QStringLiteral("ssoAutKompJA")));
    EXPECT_TRUE(checked(QStringLiteral("sscHTMLAnzeiger")));
    EXPECT_TRUE(checked(QStringLiteral("optHTMLLayoutCSS")));
    EXPECT_FALSE(checked(QStringLiteral("optHTMLLayoutStandart")));
    EXPECT_EQ(text(QStringLiteral("edtCSVFielsSep")), QStringLiteral(","));
    EXPECT_EQ(control<ColorField>(QStringLiteral("shaFarbe_3"))->number(), 65535);
}

// The same header is stored in two forms. The event's row gets it without the outer spaces, while
// the "Headertext" key keeps them as typed.
TEST_F(BasicSettings, FinishingStoresTheEventsRowTrimmedAndTheListHeaderAsTyped)
{
    open();
    type(QStringLiteral("edtKopfzeile"), QStringLiteral("  Stadtlauf 2024  "));
    type(QStringLiteral("edtHeadBitmap"), QStringLiteral(" /bilder/logo.bmp"));
    control<QPushButton>(QStringLiteral("cmdBeenden"))->click();
    // The parts are header, header picture, footer and footer picture. The footer box was not
    // touched, so the default it showed becomes part of the row.
    EXPECT_EQ(listTexts(1),
              QStringLiteral("Stadtlauf 2024|/bilder/logo.bmp|") + defaultListFooterText() + QStringLiteral("|"));
    EXPECT_EQ(stored(QStringLiteral("Listendruck"), QStringLiteral("Headertext")),
              QStringLiteral("  Stadtlauf 2024  "));

    // A second finish updates the row the first one made.
    open();
    // The box shows the trimmed text, which proves that it was filled from the row, since the key
    // still holds the spaces.
    EXPECT_EQ(text(QStringLiteral("edtKopfzeile")), QStringLiteral("Stadtlauf 2024"));
    type(QStringLiteral("edtKopfzeile"), QStringLiteral("Stadtlauf 2025"));
    window->ActiveBar1_ToolClick(20003);
    EXPECT_EQ(listTexts(1).section(QLatin1Char('|'), 0, 0), QStringLiteral("Stadtlauf 2025"));
    // Still one row: the second finish has to find and update it, not add another for the same
    // event.
    EXPECT_EQ(listTextRows(), 1);
}

// Choosing an event loads its row into the boxes at once and does not store what was typed for the
// event before. The later finish may write just the event that is chosen by then.
TEST_F(BasicSettings, ChoosingAnotherEventReplacesTheBoxesAndDropsTheEdit)
{
    // The two rows have their picture in different places: event 1 in the footer, event 2 in the
    // header. A box that is not cleared on the change would thus show the other event's picture.
    addListTexts(1, QStringLiteral("Stadt Kopf"), QStringLiteral("Stadt Fuß"), QString(),
                 QStringLiteral("/a/fuss.bmp"));
    addListTexts(2, QStringLiteral("Herbst Kopf"), QStringLiteral("Herbst Fuß"), QStringLiteral("/b/herbst.bmp"));
    open();
    EXPECT_EQ(text(QStringLiteral("edtFooterBitmap")), QStringLiteral("/a/fuss.bmp"));
    type(QStringLiteral("edtKopfzeile"), QStringLiteral("Geändert für Stadtlauf"));
    chooseEvent(1);
    EXPECT_EQ(text(QStringLiteral("edtDisplay_3")), QStringLiteral("2"));
    EXPECT_EQ(events()->text(), QStringLiteral("Herbstlauf 70173/Stuttgart"));
    EXPECT_EQ(text(QStringLiteral("edtKopfzeile")), QStringLiteral("Herbst Kopf"));
    EXPECT_EQ(text(QStringLiteral("edtHeadBitmap")), QStringLiteral("/b/herbst.bmp"));
    EXPECT_EQ(text(QStringLiteral("edtFooterBitmap")), QString()) << "no picture of the other event stays behind";

    type(QStringLiteral("edtKopfzeile"), QStringLiteral("Herbst neu"));
    control<QPushButton>(QStringLiteral("cmdBeenden"))->click();
    EXPECT_EQ(listTexts(2), QStringLiteral("Herbst neu|/b/herbst.bmp|Herbst Fuß|"));
    EXPECT_EQ(listTexts(1), QStringLiteral("Stadt Kopf||Stadt Fuß|/a/fuss.bmp"))
        << "the edit for the event left is gone";
    EXPECT_EQ(stored(QStringLiteral("LastUser"), QStringLiteral("Default VA")), QStringLiteral("2"));
    EXPECT_EQ(stored(QStringLiteral("Listendruck"), QStringLiteral("Headertext")), QStringLiteral("Herbst neu"));
}

// The default header appears only for an event that has no row. Once a row exists, an empty header
// in it is a choice and must not be replaced by the default.
TEST_F(BasicSettings, EmptyBoxesAreStoredAsAnEmptyRowForAnEventWithoutOne)
{
    store(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("2"));
    open();
    EXPECT_EQ(text(QStringLiteral("edtKopfzeile")), defaultListHeaderText());
    // Three spaces are trimmed to nothing, but the row is still created. It reads "||", then the
    // default footer, then "|".
    type(QStringLiteral("edtKopfzeile"), QStringLiteral("   "));
    control<QPushButton>(QStringLiteral("cmdBeenden"))->click();
    EXPECT_EQ(listTexts(2), QStringLiteral("||") + defaultListFooterText() + QStringLiteral("|"));
    open();
    EXPECT_EQ(text(QStringLiteral("edtKopfzeile")), QString()) << "an emptied header stays empty";
}

// A stored key that leads to no event must survive opening and saving unchanged, even if it is no
// number. As there is no event to attach a row to, the finish creates none and writes the header
// to the settings key alone.
TEST_F(BasicSettings, StoredEventKeyWithoutAnEvent)
{
    // "0" means all events; "99" and "abc" match none and show question marks. These are escaped
    // in the literal because the sequence of two question marks and a minus is a trigraph, which a
    // compiler that honours trigraphs turns into another character.
    struct Case {
        const char *key;
        const char *shown;
    } cases[] = {{"0", "Alle Veranstaltungen"}, {"99", "-?\?\?-"}, {"abc", "-?\?\?-"}};
    for (const Case &c : cases) {
        store(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QString::fromLatin1(c.key));
        open();
        EXPECT_EQ(events()->text(), QString::fromUtf8(c.shown)) << c.key;
        EXPECT_EQ(text(QStringLiteral("edtKopfzeile")), defaultListHeaderText()) << c.key;
        control<QPushButton>(QStringLiteral("cmdBeenden"))->click();
        EXPECT_EQ(stored(QStringLiteral("LastUser"), QStringLiteral("Default VA")), QString::fromLatin1(c.key));
        EXPECT_EQ(stored(QStringLiteral("Listendruck"), QStringLiteral("Headertext")), defaultListHeaderText());
        EXPECT_EQ(listTextRows(), 0) << c.key;
        delete window.data();
    }
}

// Unknown values are handled in two ways. A "Wertungsmodus" of 3 selects no button and is written
// back as 3, while an unknown resolution selects seconds and is written back as "Sek".
TEST_F(BasicSettings, OptionsFromUnusualStoredValues)
{
    store(QStringLiteral("LastUser"), QStringLiteral("Wertungsmodus"), QStringLiteral("3"));
    store(QStringLiteral("LastUser"), QStringLiteral("Auflösung"), QStringLiteral("Minuten"));
    store(QStringLiteral("HTML Listen"), QStringLiteral("LayoutStyleSheet"), QStringLiteral("0"));
    store(QStringLiteral("HTML Listen"), QStringLiteral("LayoutStyleStandart"), QStringLiteral("0"));
    open();
    EXPECT_FALSE(checked(QStringLiteral("optWertungsZeit_0")));
    EXPECT_FALSE(checked(QStringLiteral("optWertungsZeit_1")));
    EXPECT_TRUE(checked(QStringLiteral("optSekunden")));
    EXPECT_FALSE(checked(QStringLiteral("optHTMLLayoutCSS")));
    EXPECT_FALSE(checked(QStringLiteral("optHTMLLayoutStandart")));
    // With neither layout button chosen, the save keeps both keys at "0" and does not settle on
    // one of them.
    window->ActiveBar1_ToolClick(20002);
    EXPECT_EQ(stored(QStringLiteral("LastUser"), QStringLiteral("Wertungsmodus")), QStringLiteral("3"));
    EXPECT_EQ(stored(QStringLiteral("LastUser"), QStringLiteral("Auflösung")), QStringLiteral("Sek"));
    EXPECT_EQ(stored(QStringLiteral("HTML Listen"), QStringLiteral("LayoutStyleSheet")), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("HTML Listen"), QStringLiteral("LayoutStyleStandart")), QStringLiteral("0"));
    delete window.data();

    // Both layout keys set contradict each other, as just one button can be chosen; the standard
    // layout wins.
    store(QStringLiteral("HTML Listen"), QStringLiteral("LayoutStyleSheet"), QStringLiteral("-1"));
    store(QStringLiteral("HTML Listen"), QStringLiteral("LayoutStyleStandart"), QStringLiteral("-1"));
    open();
    EXPECT_FALSE(checked(QStringLiteral("optHTMLLayoutCSS")));
    EXPECT_TRUE(checked(QStringLiteral("optHTMLLayoutStandart")));
}

// Separates the three outcomes of a session. Values saved by the menu stay, edits made after that
// save are dropped by the cancel, and the event's row is not written because no finish took place.
TEST_F(BasicSettings, SaveByMenuThenCancelKeepsTheSettingsButStoresNoRow)
{
    open();
    type(QStringLiteral("edtKopfzeile"), QStringLiteral("Nur gespeichert"));
    window->ActiveBar1_ToolClick(20002);
    type(QStringLiteral("edtWährung"), QStringLiteral("EUR"));
    // The position is stored even on a cancel, at 15 units a pixel: 300 * 15 = 4500 and 60 * 15 =
    // 900.
    window->move(300, 60);
    control<QPushButton>(QStringLiteral("cmdAbbruch"))->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(stored(QStringLiteral("Listendruck"), QStringLiteral("Headertext")), QStringLiteral("Nur gespeichert"));
    EXPECT_EQ(stored(QStringLiteral("Urkundendruck"), QStringLiteral("Währung")), QStringLiteral("€"));
    EXPECT_EQ(listTextRows(), 0);
    EXPECT_EQ(stored(QStringLiteral("Grundeinst"), QStringLiteral("Form Left")), QStringLiteral("4500"));
    EXPECT_EQ(stored(QStringLiteral("Grundeinst"), QStringLiteral("Form Top")), QStringLiteral("900"));
}

// Goes through a cancel, the same file again and a different file. Only the last one may show the
// restart message and touch "Abfragen Filetime".
TEST_F(BasicSettings, DatabaseChooserIsPresetWithThePathAndACancelChangesNothing)
{
    store(QStringLiteral("LastUser"), QStringLiteral("Datenbank"), QStringLiteral("/data/lauf:2024/Merix.mdb"));
    open();
    ui->answerFile(QString());
    control<QPushButton>(QStringLiteral("cmdSelDatabase_0"))->click();
    EXPECT_EQ(ui->shown().back().text, QStringLiteral("/data/lauf:2024/Merix.mdb"));
    EXPECT_EQ(text(QStringLiteral("edtDatabase")), QStringLiteral("/data/lauf:2024/Merix.mdb"));
    EXPECT_EQ(stored(QStringLiteral("LastUser"), QStringLiteral("Abfragen Filetime")), kAbsent);

    ui->answerFile(QStringLiteral("/data/lauf:2024/Merix.mdb"));
    control<QPushButton>(QStringLiteral("cmdSelDatabase_0"))->click();
    EXPECT_EQ(stored(QStringLiteral("LastUser"), QStringLiteral("Abfragen Filetime")), kAbsent) << "same file";

    ui->answerFile(QStringLiteral("/data/neu/Lauf.mdb"));
    ui->answerMessage(ui::Ok, QStringLiteral("Um die ausgewählte Datenbank verwenden zu können,\r"
                                             "müssen Sie das Programm neu starten!"));
    control<QPushButton>(QStringLiteral("cmdSelDatabase_0"))->click();
    EXPECT_EQ(text(QStringLiteral("edtDatabase")), QStringLiteral("/data/neu/Lauf.mdb"));
    // This key is set to "0" at the moment of the choice, while the path itself waits for a save.
    // The checks below hold the two apart.
    EXPECT_EQ(stored(QStringLiteral("LastUser"), QStringLiteral("Abfragen Filetime")), QStringLiteral("0"));
    EXPECT_EQ(ui->shown().back().style, ui::OkOnly | ui::Information);
    EXPECT_EQ(stored(QStringLiteral("LastUser"), QStringLiteral("Datenbank")),
              QStringLiteral("/data/lauf:2024/Merix.mdb"))
        << "the path is stored only by a save";
}

// The table ties each button to its box and to the kind of file dialog it raises. The box has to
// be handed over as the preset, kept on a cancel and replaced on a choice.
TEST_F(BasicSettings, OtherFileChoosersArePresetWithTheirBoxAndKeepItOnCancel)
{
    struct Case {
        const char *button;
        const char *box;
        const char *kind;
    } cases[] = {{"cmdSelDatabase_2", "edtDatabaseSer", "save"},
                 {"cmdSelBitmap_0", "edtHeadBitmap", "save"},
                 {"cmdSelBitmap_1", "edtFooterBitmap", "save"},
                 {"cmdSelHTMLAnzeiger", "edtHTMLAnzeiger", "open"},
                 {"cmdSelCSVAnzeiger", "edtCSVAnzeiger", "open"}};
    open();
    for (const Case &c : cases) {
        // The name of the box is part of the path, so a chooser preset from the wrong box would be
        // noticed. The umlaut and the "&" have to pass through unaltered.
        const QString before = QStringLiteral("/home/läufer/%1&x").arg(QString::fromLatin1(c.box));
        type(QString::fromLatin1(c.box), before);
        ui->answerFile(QString());
        control<QPushButton>(QString::fromLatin1(c.button))->click();
        EXPECT_EQ(ui->shown().back().kind, QString::fromLatin1(c.kind)) << c.button;
        EXPECT_EQ(ui->shown().back().style, 0) << c.button << ": an existing file is chosen, not replaced";
        EXPECT_EQ(ui->shown().back().text, before) << c.button;
        EXPECT_EQ(text(QString::fromLatin1(c.box)), before) << c.button;
        ui->answerFile(QStringLiteral("/gewählt/datei"));
        control<QPushButton>(QString::fromLatin1(c.button))->click();
        EXPECT_EQ(text(QString::fromLatin1(c.box)), QStringLiteral("/gewählt/datei")) << c.button;
    }
}

TEST_F(BasicSettings, HtmlColourDialogCancelKeepsTheColour)
{
    open();
    ui->answerColor(std::nullopt);
    control<QPushButton>(QStringLiteral("cmdSelectColor2_1"))->click();
    EXPECT_EQ(control<ColorField>(QStringLiteral("shaFarbe_1"))->number(), 12632319);
    // Three different channel values reveal a swapped byte: red 0x12, green 0x34 and blue 0x56
    // become 0x563412.
    ui->answerColor(QColor(0x12, 0x34, 0x56));
    control<QPushButton>(QStringLiteral("cmdSelectColor2_0"))->click();
    EXPECT_EQ(control<ColorField>(QStringLiteral("shaFarbe_0"))->number(), 0x563412);
}

// The load runs in steps, and an error in one must not stop those after it. "blau" is no colour
// number and breaks the HTML step, which is named in the report.
TEST_F(BasicSettings, AFailingLoadStepIsReportedAndTheOthersStillLoad)
{
    store(QStringLiteral("HTML Listen"), QStringLiteral("Dokument"), QStringLiteral("blau"));
    store(QStringLiteral("CSV Listen"), QStringLiteral("FieldSep"), QStringLiteral("|"));
    ui->answerError(QStringLiteral("w"), QStringLiteral("frmPrefsGrundeinst - Form_Load"));
    open();
    ASSERT_EQ(ui->errors().size(), 1u);
    EXPECT_EQ(ui->errors()[0].message, QStringLiteral("InitSheetHTMLListen"));
    EXPECT_EQ(ui->errors()[0].number, 13);
    // The default separator is ";", so finding "|" proves that the CSV step did read the store
    // after the failure.
    EXPECT_EQ(text(QStringLiteral("edtCSVFielsSep")), QStringLiteral("|"));
}

// The sizes are checked before anything is written. The valid currency is edited as well, and its
// missing key shows that a refused save stores no part of the settings.
TEST_F(BasicSettings, GridFontSizeThatIsNoNumberIsRefusedOnSave)
{
    open();
    type(QStringLiteral("edtFontSize_1"), QStringLiteral("acht"));
    type(QStringLiteral("edtWährung"), QStringLiteral("EUR"));
    ui->answerMessage(ui::Ok, QStringLiteral("keine Zahl"));
    window->ActiveBar1_ToolClick(20002);
    ui->answerMessage(ui::Ok, QStringLiteral("keine Zahl"));
    control<QPushButton>(QStringLiteral("cmdBeenden"))->click();
    EXPECT_TRUE(window->isVisible());
    // The dialog opens on tab 2, so index 1 here means that the refusal brought the page with the
    // bad size to the front.
    EXPECT_EQ(control<QTabWidget>(QStringLiteral("sstOptions"))->currentIndex(), 1);
    EXPECT_EQ(stored(QStringLiteral("Urkundendruck"), QStringLiteral("Währung")), kAbsent);
    EXPECT_EQ(stored(QStringLiteral("Grid"), QStringLiteral("HeadFontSize")), kAbsent);
    EXPECT_EQ(listTextRows(), 0);
}

// Settings that do not reach the file are not taken as saved: "Beenden"
// says so and why, the dialog stays open with them, and the program goes on
// with what the file holds. The event's row goes with the keys: it stays as
// it was, or is none again where there was none.
TEST_F(BasicSettings, SettingsThatDidNotReachTheFileKeepTheDialogOpen)
{
    addListTexts(1, QStringLiteral("Stadtlauf 2024"), QStringLiteral("Stadt Fuß"));
    store(QStringLiteral("LastUser"), QStringLiteral("AnzZZ"), QStringLiteral("1"));
    open();
    type(QStringLiteral("edtAnzZwischenzeiten"), QStringLiteral("3"));
    type(QStringLiteral("edtKopfzeile"), QStringLiteral("Stadtlauf 2025 neu"));
    // Each return number marks one check: 1 for the message, 2 for the window and its edits, 3 for
    // the keys, and 11 or 12 for the row of event 1 or 2.
    forEachUnwritableSettings([&](const UnwritableSettingsCase &way) {
        for (const int event : {1, 2}) {
            if (event == 2) {
                chooseEvent(1); // Herbstlauf, without a row
                type(QStringLiteral("edtKopfzeile"), QStringLiteral("Herbstlauf 2025 neu"));
            }
            // Event 1 has a row and event 2 has none, so comparing with the state before covers
            // both a row that must be restored and a row that must disappear again.
            const QString rowBefore = listTexts(event);
            ui->answerMessage(ui::Ok, QStringLiteral("Die Einstellungen wurden nicht gespeichert!"));
            control<QPushButton>(QStringLiteral("cmdBeenden"))->click();
            const QString said = ui->shown().back().text;
            if (!ui->allAnswersUsed() ||
                !said.startsWith(QStringLiteral("Die Einstellungen wurden nicht gespeichert!")) ||
                !said.contains(QStringLiteral("Auch Kopf- und Fußzeile der Veranstaltung bleiben, wie sie waren.")) ||
                !said.contains(way.reason))
                return 1;
            if (!window->isVisible() || text(QStringLiteral("edtAnzZwischenzeiten")) != QStringLiteral("3"))
                return 2;
            // "AnzZZ" had an old value and has to show it again. "Headertext" was never stored, so
            // it has to stay missing.
            if (stored(QStringLiteral("LastUser"), QStringLiteral("AnzZZ")) != QStringLiteral("1") ||
                stored(QStringLiteral("Listendruck"), QStringLiteral("Headertext")) != kAbsent)
                return 3;
            if (listTexts(event) != rowBefore)
                return 10 + event;
        }
        return 0;
    });
}

// A database file that refuses the event's row: "Beenden" stores no key
// either, keeps the window with what the user typed, and says that the
// header and footer were not stored and why.
TEST_F(BasicSettings, AHeaderRowTheFileRefusesKeepsTheDialogOpenAndStoresNoKey)
{
    addListTexts(1, QStringLiteral("Stadtlauf 2024"), QStringLiteral("Stadt Fuß"));
    store(QStringLiteral("LastUser"), QStringLiteral("AnzZZ"), QStringLiteral("1"));
    store(QStringLiteral("Listendruck"), QStringLiteral("Headertext"), QStringLiteral("Stadtlauf 2024"));
    // SQLite may still hold recent changes in its write-ahead log. This moves them into the main
    // file and empties the log, so that the file holds the row by itself when it is opened
    // read-only or copied.
    race->execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    const QString path = gDatenbankPfad;
    const QString pathFolder = QFileInfo(path).absolutePath();
    open();
    type(QStringLiteral("edtAnzZwischenzeiten"), QStringLiteral("3"));
    type(QStringLiteral("edtKopfzeile"), QStringLiteral("Stadtlauf 2025 neu"));

    // Works the window on the database given; 0 when all went as it should.
    const auto finishOn = [&](const QString &file, const QString &reason) {
        // gDatenbank merely borrows the pointer, so db has to live until the last check: the
        // dialog and listTexts both work through it.
        auto db = dao::Database::open(file, QString::fromLatin1(dao::kPassword));
        gDatenbank = db.get();
        const QString rowNotSaved = QStringLiteral("Die Einstellungen wurden nicht gespeichert: Kopf- und Fußzeile der "
                                                   "Veranstaltung konnten nicht in die Datenbank geschrieben werden!");
        ui->answerMessage(ui::Ok, rowNotSaved);
        // Exactly one further message is allowed. A second one, for instance about the settings
        // file, would make the count differ and return 1.
        const size_t shownBefore = ui->shown().size();
        control<QPushButton>(QStringLiteral("cmdBeenden"))->click();
        if (ui->shown().size() != shownBefore + 1 || !ui->allAnswersUsed() ||
            !ui->shown().back().text.startsWith(rowNotSaved) || !ui->shown().back().text.contains(reason))
            return 1;
        if (!window->isVisible() || text(QStringLiteral("edtKopfzeile")) != QStringLiteral("Stadtlauf 2025 neu"))
            return 2;
        // The row is read back through the same connection, so a change that was begun and not
        // undone would be visible here.
        if (listTexts(1) != QStringLiteral("Stadtlauf 2024||Stadt Fuß|"))
            return 3;
        // Both keys were given old values before the window opened. Finding them again shows that
        // the row is tried before the keys are kept, and that its failure holds the keys back.
        return stored(QStringLiteral("LastUser"), QStringLiteral("AnzZZ")) == QStringLiteral("1") &&
                       stored(QStringLiteral("Listendruck"), QStringLiteral("Headertext")) ==
                           QStringLiteral("Stadtlauf 2024")
                   ? 0
                   : 4;
    };
    // The cases differ in how the file is made to refuse the row, so each brings its own function;
    // it returns the number from finishOn, or kNoFullDiskHere.
    struct Case {
        const char *name;
        std::function<int()> run;
    };
    const Case cases[] = {
        {"read-only file",
         [&] {
             // The child runs as another user when the tests run as root.
             // A key written by mistake would reach the file: the check below sees it.
             allowEveryone(pathFolder);
             allowEveryone(settings::storeFolder());
             ::chmod(QFile::encodeName(path).constData(), 0444);
             // The result is held in a variable so that the file can be made writable again before
             // the function returns; the next case and the check at the end use the same file.
             const int result = inChildProcess(
                 [&] { return finishOn(path, QStringLiteral("Die Datenbank ist schreibgeschützt")); }, true);
             ::chmod(QFile::encodeName(path).constData(), 0644);
             return result;
         }},
        {"full disk",
         [&] {
             return onAFullDisk(path, 0, [&](const QString &copy) {
                 return finishOn(copy, QStringLiteral("Der Datenträger ist voll."));
             });
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int result = c.run();
        if (result == kNoFullDiskHere)
            continue; // no disk of its own can be made here
        EXPECT_EQ(result, 0);
    }
    // Asks the database itself once more after both cases: the row must still hold its first
    // texts.
    EXPECT_EQ(listTexts(1), QStringLiteral("Stadtlauf 2024||Stadt Fuß|"));
}

// On a database file that may only be read, "Beenden" with nothing new for
// the event's row (the row as stored, "Alle Veranstaltungen", a deleted event)
// stores the keys and closes: the file is not asked to take the row.
TEST_F(BasicSettings, NothingNewForTheRowSavesTheKeysOnAReadOnlyFile)
{
    addListTexts(1, QStringLiteral("Stadtlauf 2024"), QStringLiteral("Stadt Fuß"));
    race->execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    const QString path = gDatenbankPfad;
    // Root is not bound by file permissions, so the child has to run as another user for the
    // read-only mode to count. That user then needs access to both folders.
    allowEveryone(QFileInfo(path).absolutePath());
    allowEveryone(settings::storeFolder());
    ::chmod(QFile::encodeName(QDir(settings::storeFolder()).filePath(appTitle() + QStringLiteral(".ini"))).constData(),
            0666);
    // The database stays read-only while the settings file is opened to everyone above: here the
    // keys are expected to arrive, and just the row must be left alone.
    struct Case {
        const char *name;
        const char *defaultVa;
        int rows; // VAZusatz rows, unchanged
    };
    const Case cases[] = {
        {"the row as stored", "1", 1},
        {"all events", "0", 1},
        {"a deleted event", "99", 1},
    };
    ::chmod(QFile::encodeName(path).constData(), 0444);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The child does the whole session on a connection of its own, opened after the file
        // became read-only. Its number tells the failed check: 1 for a message shown, 2 for a
        // window still open, 3 for a missing key, 4 for a changed row.
        const int result = inChildProcess(
            [&] {
                auto db = dao::Database::open(path, QString::fromLatin1(dao::kPassword));
                gDatenbank = db.get();
                store(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QString::fromLatin1(c.defaultVa));
                open();
                type(QStringLiteral("edtAnzZwischenzeiten"), QStringLiteral("3"));
                control<QPushButton>(QStringLiteral("cmdBeenden"))->click();
                if (!ui->shown().empty())
                    return 1;
                // After a successful finish the window may be hidden or already deleted, so the
                // pointer is tested first.
                if (window && window->isVisible())
                    return 2;
                if (stored(QStringLiteral("LastUser"), QStringLiteral("AnzZZ")) != QStringLiteral("3"))
                    return 3;
                return listTextRows() == c.rows && listTexts(1) == QStringLiteral("Stadtlauf 2024||Stadt Fuß|") ? 0 : 4;
            },
            true);
        EXPECT_EQ(result, 0);
    }
    ::chmod(QFile::encodeName(path).constData(), 0644);
}

// "..." takes the currency symbol the system names; a system whose locale
// names none leaves the box as it was, says so, and "Beenden" keeps the
// currency (an empty one would leave every amount without it).
TEST_F(BasicSettings, TheSystemsCurrencyButtonNeverEmptiesTheBox)
{
    // A null message means that the button has to work silently. kept is the text expected both in
    // the box and, after the finish, in the store.
    struct Case {
        const char *name;
        QLocale locale;
        const char *message; // nullptr: none
        const char *kept;
    };
    const Case cases[] = {
        {"German locale", QLocale(QLocale::German, QLocale::Germany), nullptr, "€"},
        {"Swiss locale", QLocale(QLocale::German, QLocale::Switzerland), nullptr, "CHF"},
        {"locale without a currency", QLocale::c(), "nennen kein Währungssymbol", "DM"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // "DM" is neither the default nor a symbol of the first two locales. The last case can
        // therefore tell a box left alone from one that was reset to a default.
        store(QStringLiteral("Urkundendruck"), QStringLiteral("Währung"), QStringLiteral("DM"));
        ui->locale = c.locale;
        open();
        if (c.message)
            ui->answerMessage(ui::Ok, QString::fromUtf8(c.message));
        // Taken before the click, so that the count afterwards shows both a missing message and
        // one too many.
        const size_t shown = ui->shown().size();
        control<QPushButton>(QStringLiteral("cmdGetSysCurrency"))->click();
        EXPECT_TRUE(ui->allAnswersUsed());
        EXPECT_EQ(ui->shown().size(), shown + (c.message ? 1 : 0));
        EXPECT_EQ(text(QStringLiteral("edtWährung")), QString::fromUtf8(c.kept));
        control<QPushButton>(QStringLiteral("cmdBeenden"))->click();
        EXPECT_EQ(stored(QStringLiteral("Urkundendruck"), QStringLiteral("Währung")), QString::fromUtf8(c.kept));
        delete window.data();
    }
}

// An id without an action is reported in a message and leaves the window open.
TEST_F(BasicSettings, UnknownToolIsReported)
{
    open();
    ui->answerMessage(ui::Ok, QStringLiteral("ToolID nicht definiert!"));
    window->ActiveBar1_ToolClick(10090);
    EXPECT_TRUE(window->isVisible());
}

} // namespace
