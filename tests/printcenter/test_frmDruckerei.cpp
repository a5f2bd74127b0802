/*
 * Drives the print window through its controls and checks what comes back in key boxes, combo
 * texts, stored settings, list filters and printed pages. Rows, settings and prepared answers that
 * the loading should meet go in before open(), because the window reads them there. A choice in a
 * combo lands as a key in an index box, and that key refills the lists below it: the event decides
 * the races, the race decides the classes. The number at the end of a control's name ties it to a
 * page: 100 certificates, 200 start lists, 201 result lists, 300 teams, 400 receipts, 500 press
 * lists.
 */
#include "printcentertesting.h"

#include "db/workingdatabase.h"
#include "platform/widgets/units.h"
#include "support/tablereads.h"

#include <QAbstractItemView>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QSlider>
#include <map>
#include <string>
#include <tuple>

namespace {

// The settings section under which the window keeps its place, size, zoom and currency; a value
// stored in any other section would not reach it.
const QString kSection = QStringLiteral("Urkundendruck");

// Converts each axis by itself, so x stays the left edge and y the top. One pixel is 15 twips in
// these tests: the point (300, 120) becomes (4500, 1800).
QPoint twipsOf(const QPoint &pixels)
{
    return {widgets::pixelsToTwips(pixels.x()), widgets::pixelsToTwips(pixels.y())};
}

} // namespace

TEST_F(PrintWindowTest, OpensWithItsDefaultsAndClosingKeepsPlaceSizeAndCurrency)
{
    open();
    // Place and size belong to the MDI frame around the window, not to the window itself, so they
    // are read from its parent. The cast gives null if the window does not sit in such a frame,
    // and the assertion then stops the test before the pointer is used.
    auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("Drucken"));
    EXPECT_EQ(twipsOf(sub->pos()), QPoint(1665, 705));
    // 11430 twips are 762 pixels at 15 twips each, and the height of 7560 is 504 pixels; both
    // divide evenly, so the way to pixels and back loses nothing.
    EXPECT_EQ(widgets::pixelsToTwips(sub->width()), 11430);
    EXPECT_EQ(widgets::pixelsToTwips(sub->height()), 7560);
    // Loaded at 50 without a setting, activated at 100.
    EXPECT_EQ(control<QSlider>(window, QStringLiteral("sliZoom"))->value(), 100);
    EXPECT_EQ(window->listState().mZoom, 100);
    EXPECT_EQ(control<QLineEdit>(window, QStringLiteral("edtWährung"))->text(), QStringLiteral("€"));
    EXPECT_EQ(control<QTabWidget>(window, QStringLiteral("sstDrucken"))->currentIndex(), 1);
    EXPECT_EQ(control<QTabWidget>(window, QStringLiteral("sstMannschaft"))->currentIndex(), 1);
    EXPECT_EQ(control<QTabWidget>(window, QStringLiteral("sstStaffel"))->currentIndex(), 1);
    EXPECT_TRUE(control<QCheckBox>(window, QStringLiteral("chkVorschau"))->isChecked());
    EXPECT_TRUE(window->vsPrinter().isHidden());
    EXPECT_TRUE(window->picker()->isHidden());
    // Setting the slider to 100 while opening must not store a zoom. Otherwise a window merely
    // opened would leave a setting behind, and the default could not apply any more.
    EXPECT_EQ(storedSetting(kSection, QStringLiteral("Zoom Slider Value")), QStringLiteral("<absent>"));

    // The state after loading, current event 1 "Stadtlauf" (organiser club 2101).
    EXPECT_EQ(box(QStringLiteral("edtVA_Index_100")), QStringLiteral("1"));
    EXPECT_EQ(box(QStringLiteral("edtVA_Index_400")), QStringLiteral("1"));
    EXPECT_EQ(shown(QStringLiteral("cboVeranstaltung_100")), QStringLiteral("Stadtlauf 21244/Buchholz"));
    EXPECT_EQ(shown(QStringLiteral("cboVeranstaltung_400")), QStringLiteral("Stadtlauf 21244/Buchholz"));
    // The certificate page's race key starts empty, while the start and result lists start with 0,
    // the key of the row for all races, and the pages 500 and 600 with race 1. Code that reads
    // these boxes has to cope with an empty text as well as with 0.
    EXPECT_EQ(box(QStringLiteral("edtLA_Index_100")), QString());
    EXPECT_EQ(box(QStringLiteral("edtLA_Index_200")), QStringLiteral("0"));
    EXPECT_EQ(box(QStringLiteral("edtLA_Index_201")), QStringLiteral("0"));
    EXPECT_EQ(box(QStringLiteral("edtLA_Index_500")), QStringLiteral("1"));
    EXPECT_EQ(box(QStringLiteral("edtLA_Index_600")), QStringLiteral("1"));
    EXPECT_EQ(shown(QStringLiteral("cboLauf_200")), QStringLiteral("Alle Läufe einer Veranstaltung"));
    EXPECT_EQ(shown(QStringLiteral("cboLauf_500")), QStringLiteral("10 km"));
    EXPECT_EQ(box(QStringLiteral("edtKL_Index_100")), QStringLiteral("0"));
    EXPECT_EQ(box(QStringLiteral("edtUK_Index_100")), QStringLiteral("1"));
    EXPECT_EQ(shown(QStringLiteral("cboEinzelUrkunde")), QStringLiteral("Default Urkunde"));
    for (const char *name : {"edtLVA_Kz_100", "edtLVA_Kz_400", "edtLVA_200", "edtLVA_201", "edtLVA_500"})
        EXPECT_EQ(box(QString::fromLatin1(name)), QStringLiteral("-")) << name;
    EXPECT_EQ(box(QStringLiteral("edtVE_Index_400")), QStringLiteral("0"));
    EXPECT_EQ(shown(QStringLiteral("cboVerein_400")), QStringLiteral("Alle Vereine"));
    EXPECT_EQ(box(QStringLiteral("edtDisplay_0")), QStringLiteral("-"));
    EXPECT_EQ(box(QStringLiteral("edtDisplay_1")), QStringLiteral("-"));
    EXPECT_EQ(box(QStringLiteral("edtDisplay_4")), QStringLiteral("S"));
    EXPECT_EQ(shown(QStringLiteral("cboStaffelSelListe")), QStringLiteral("Startliste drucken"));
    EXPECT_EQ(box(QStringLiteral("edtLB_Index_100")), QString());
    EXPECT_EQ(box(QStringLiteral("edtTN_Index_100")), QString());
    EXPECT_EQ(shown(QStringLiteral("cboUrkundeGeschl")), QStringLiteral("alle"));
    EXPECT_EQ(window->listState().mRefClubNumber, QStringLiteral("2101"));
    // The caption takes the first two digits of the reference club number: 2101 gives 21.
    EXPECT_EQ(control<QLabel>(window, QStringLiteral("lblMeisterschaften_500"))->text(),
              QStringLiteral("Meister (21):"));

    control<QLineEdit>(window, QStringLiteral("edtWährung"))->setText(QStringLiteral("EUR"));
    sub->move(300, 120);
    press(window, QStringLiteral("cmdBeenden"));
    // A deferred delete is carried out only when its event is delivered, and no event loop runs
    // here to do that. Delivering it by hand removes the closed window before the list of windows
    // is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(host.area.subWindowList().isEmpty());
    EXPECT_EQ(host.bar.band(kWindowBand)->tool(70010), nullptr);
    // The frame was moved to 300 pixels from the left and 120 from the top, so the stored twips
    // are 120 * 15 = 1800 for the top and 300 * 15 = 4500 for the left.
    EXPECT_EQ(storedSetting(kSection, QStringLiteral("Form Top")), QStringLiteral("1800"));
    EXPECT_EQ(storedSetting(kSection, QStringLiteral("Form Left")), QStringLiteral("4500"));
    // The key for the width is spelled "Form With". The next test stores its value under the same
    // spelling, and changing it in the window alone would lose the widths users have stored.
    EXPECT_EQ(storedSetting(kSection, QStringLiteral("Form With")), QStringLiteral("11430"));
    EXPECT_EQ(storedSetting(kSection, QStringLiteral("Form Height")), QStringLiteral("7560"));
    EXPECT_EQ(storedSetting(kSection, QStringLiteral("Währung")), QStringLiteral("EUR"));
    EXPECT_EQ(ui->sleptMilliseconds, 1000);
}

TEST_F(PrintWindowTest, StoredPlaceSizeZoomAndCurrencyComeBackAndNoNumberTakesTheDefault)
{
    storeSetting(kSection, QStringLiteral("Form Top"), QStringLiteral("600"));
    storeSetting(kSection, QStringLiteral("Form Left"), QStringLiteral("900"));
    // Not a number, so the width falls back to 11430. The three settings around it are still used,
    // which shows that each value falls back on its own and one bad entry does not discard the
    // rest.
    storeSetting(kSection, QStringLiteral("Form With"), QStringLiteral("breit"));
    storeSetting(kSection, QStringLiteral("Form Height"), QStringLiteral("9000"));
    storeSetting(kSection, QStringLiteral("Währung"), QStringLiteral("CHF"));
    storeSetting(kSection, QStringLiteral("Zoom Slider Value"), QStringLiteral("75"));
    open();
    auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    // The point has the left edge first: 900 comes from "Form Left" and 600 from "Form Top", that
    // is 60 and 40 pixels.
    EXPECT_EQ(twipsOf(sub->pos()), QPoint(900, 600));
    EXPECT_EQ(widgets::pixelsToTwips(sub->width()), 11430);
    EXPECT_EQ(widgets::pixelsToTwips(sub->height()), 9000);
    EXPECT_EQ(control<QLineEdit>(window, QStringLiteral("edtWährung"))->text(), QStringLiteral("CHF"));
    EXPECT_EQ(control<QSlider>(window, QStringLiteral("sliZoom"))->value(), 75);

    storeSetting(kSection, QStringLiteral("Zoom Slider Value"), QStringLiteral("gross"));
    // The argument is the value to take when the stored zoom is no number: "gross" cannot be read,
    // so the slider goes from 75 to 100.
    window->settingsBar()->loadZoom(100);
    EXPECT_EQ(control<QSlider>(window, QStringLiteral("sliZoom"))->value(), 100);
    // Moving the slider stores its value; the next document opens at it.
    control<QSlider>(window, QStringLiteral("sliZoom"))->setValue(140);
    EXPECT_EQ(storedSetting(kSection, QStringLiteral("Zoom Slider Value")), QStringLiteral("140"));
    EXPECT_EQ(window->listState().mZoom, 140);
    EXPECT_EQ(window->vsPrinter().Zoom(), 100); // the hidden preview keeps its zoom
}

// A larger window gives the pages and their boxes room: an event's long name
// shows whole in a window on a screen 1024 pixels wide. A small window leaves
// the pages at the least size their controls need, below the settings bar.
TEST_F(PrintWindowTest, ThePagesAndTheirBoxesGrowWithTheWindow)
{
    const QString event = QStringLiteral("Stadtlauf der Bürgermeisterin 64521/Groß-Gerau");
    open();
    auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    ASSERT_NE(sub, nullptr);
    auto *pages = control<QTabWidget>(window, QStringLiteral("sstDrucken"));
    const struct {
        int page;
        const char *box;
    } boxes[] = {{0, "cboVeranstaltung_100"}, {3, "cboVeranstaltung_400"}};
    // Shows the page first, because a box on a hidden tab need not have its final size yet. The
    // result is the width of the edit field inside the combo, the part that holds the text, and
    // not of the whole box with its arrow.
    auto widthOf = [&](int page, const char *name) {
        showPage(page);
        widgets::DataCombo *box = combo(QString::fromLatin1(name));
        box->setText(event);
        // As the user sees it: with the layout requests of the new size done.
        QCoreApplication::sendPostedEvents();
        return box->lineEdit()->width();
    };
    // Widths at the opening size, kept by page number, so that the enlarged window can be compared
    // box by box.
    std::map<int, int> opened;
    for (const auto &b : boxes)
        opened[b.page] = widthOf(b.page, b.box);

    // 1000 pixels still fit on a screen 1024 wide; the window opened at 762 by 504.
    sub->resize(1000, 700);
    for (const auto &b : boxes) {
        SCOPED_TRACE(b.box);
        const int wide = widthOf(b.page, b.box);
        EXPECT_GT(wide, opened[b.page]);
        // Growing alone is not enough: the field must be at least as wide as the whole name drawn
        // in the box's own font.
        EXPECT_GE(wide, combo(QString::fromLatin1(b.box))->fontMetrics().horizontalAdvance(event));
    }

    // Far below the opening size. The tab widget has to stop exactly at its minimum size instead
    // of being squeezed, and its top edge must not slide up under the settings bar.
    sub->resize(300, 200);
    EXPECT_EQ(pages->size(), pages->minimumSize());
    EXPECT_GE(pages->y(), window->settingsBar()->height());
}

// A name that occurs twice in a list gets an addition in brackets, the race for a class and the
// code for an association, while a name that occurs once stays bare. The bracketed text is what
// the user types and what the box shows, and the key box tells which of the rows was really
// chosen.
TEST_F(PrintWindowTest, ClassesAndAssociationsOfOneNameShowWhatTellsThemApart)
{
    // "Männer 30" of the 5 km beside the 10 km's, both placed; two associations of one name.
    run(QStringLiteral(
        "INSERT INTO Altersklasse (KL_REF, KL_SortIndex, LA_REF, KL_Kz, KL_Beschreibung, KL_Geschlecht,"
        " KL_JGvon, KL_JGbis, KL_Startgeld) VALUES (9, 3, 2, 'M30', 'Männer 30', 'm', 1985, 1994, 8.5)"));
    // Gives the new class 9 a placed finisher in race 2. The class list offers classes that have a
    // placed entry, so without this row the second "Männer 30" would not appear and there would be
    // nothing to tell apart.
    file.addEntry({.wt = 50,
                   .la = 2,
                   .kl = 9,
                   .di = 4,
                   .tn = 7,
                   .startNr = 250,
                   .platz = 1,
                   .grossMs = 1500000,
                   .netMs = 1500000});
    // The two rows differ only in key and code, so the code is what the list has to add to the
    // name.
    run(QStringLiteral("INSERT INTO Landesverband (LVA_REF, LVA_Kz, LVA_Beschreibung)"
                       " VALUES (91, 'NLV', 'Nordverband'), (92, 'NOV', 'Nordverband')"));
    open();
    // Key 0 stands for all races. Written into the key box, it refills the class list with the
    // classes of both races, and only in such a list do the two "Männer 30" meet.
    keyBox(QStringLiteral("edtLA_Index_100"))->setText(QStringLiteral("0"));
    widgets::DataCombo *classes = combo(QStringLiteral("cboAltersklasse_100"));
    const QStringList shownRows = listedTexts(classes);
    EXPECT_TRUE(shownRows.contains(QStringLiteral("Männer 30 (10 km)")))
        << shownRows.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shownRows.contains(QStringLiteral("Männer 30 (5 km)")));
    EXPECT_FALSE(shownRows.contains(QStringLiteral("Männer 30")));
    EXPECT_TRUE(shownRows.contains(QStringLiteral("Frauen 30"))) << "a name of its own stays as it is";

    // Typed as listed, the row is chosen; the shared name alone chooses none.
    typeOver(classes, QStringLiteral("männer 30 (5 km)"));
    QTest::keyClick(classes, Qt::Key_Tab);
    EXPECT_EQ(box(QStringLiteral("edtKL_Index_100")), QStringLiteral("9"));
    EXPECT_EQ(shown(QStringLiteral("cboAltersklasse_100")), QStringLiteral("Männer 30 (5 km)"));
    // The bare name fits two classes, so it counts as no choice. The key stays at 9 and the box
    // gets back the text that belongs to it, so text and key never drift apart here.
    typeOver(classes, QStringLiteral("Männer 30"));
    QTest::keyClick(classes, Qt::Key_Tab);
    EXPECT_EQ(box(QStringLiteral("edtKL_Index_100")), QStringLiteral("9"));
    EXPECT_EQ(shown(QStringLiteral("cboAltersklasse_100")), QStringLiteral("Männer 30 (5 km)"));
    // A class written into the key box shows as listed too.
    keyBox(QStringLiteral("edtKL_Index_100"))->setText(QStringLiteral("1"));
    EXPECT_EQ(shown(QStringLiteral("cboAltersklasse_100")), QStringLiteral("Männer 30 (10 km)"));

    widgets::DataCombo *associations = combo(QStringLiteral("cboLandesverband_100"));
    const QStringList associationRows = listedTexts(associations);
    EXPECT_TRUE(associationRows.contains(QStringLiteral("Nordverband (NLV)")))
        << associationRows.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(associationRows.contains(QStringLiteral("Nordverband (NOV)")));
    // The key of an association is its code, NOV, and not the number 92 of its row. That is why
    // the box for it is compared with letters.
    typeOver(associations, QStringLiteral("nordverband (nov)"));
    QTest::keyClick(associations, Qt::Key_Tab);
    EXPECT_EQ(box(QStringLiteral("edtLVA_Kz_100")), QStringLiteral("NOV"));
}

// GIVEN placed "Männer 30" entries in the current event and in another,
// WHEN the certificate page lists all races of its event, THEN its class list
// holds the classes of that event's races only, also once another event is
// picked while all races stay chosen.
TEST_F(PrintWindowTest, AllRacesListTheClassesOfThePagesEventOnly)
{
    open();
    // Joins each listed text to the key of the same row, such as "Männer 30=1", because the name
    // alone does not tell the classes of two events apart. One row is added per pass, so the
    // number of rows gathered so far is the index of the key that belongs to the current text.
    const auto classes = [&] {
        QStringList rows;
        for (const QString &text : rowsOf(QStringLiteral("cboAltersklasse_100")))
            rows << text + QLatin1Char('=') +
                        rowsOf(QStringLiteral("cboAltersklasse_100"), QStringLiteral("REF"))[rows.size()];
        // Sorting leaves the order of the list out of the comparison. In the expected lists "Alle
        // Altersklassen (sortiert)" therefore comes before "Alle Altersklassen=0", since a space
        // sorts before the equals sign.
        rows.sort();
        return rows;
    };
    const QStringList ofStadtlauf{QStringLiteral("Alle Altersklassen (sortiert)=9999"),
                                  QStringLiteral("Alle Altersklassen=0"), QStringLiteral("Frauen 30=2"),
                                  QStringLiteral("Männer 30=1"), QStringLiteral("Männer Hauptklasse=3")};
    // The same class name has key 4 in this event and key 1 in the other. It also appears without
    // a race in brackets, because just one of the two is in the list at a time.
    const QStringList ofHerbstlauf{QStringLiteral("Alle Altersklassen (sortiert)=9999"),
                                   QStringLiteral("Alle Altersklassen=0"), QStringLiteral("Männer 30=4")};
    const struct {
        const char *event; // picked on the certificate page; none: as opened
        // A reference, so the two lists above must live as long as the table; they do, being
        // locals of the same test. The first and last case share one list.
        const QStringList &listed;
    } cases[] = {
        {nullptr, ofStadtlauf},
        {"Herbstlauf 70173/Stuttgart", ofHerbstlauf},
        {"Stadtlauf 21244/Buchholz", ofStadtlauf},
    };
    // The cases build on each other in one window. The last one returns to the first event, so a
    // list that only ever gained rows, or stuck to the second event, would fail.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.event ? c.event : "as opened");
        if (c.event)
            pickText(QStringLiteral("cboVeranstaltung_100"), QString::fromUtf8(c.event));
        EXPECT_EQ(classes(), c.listed);
    }
}

TEST_F(PrintWindowTest, PickingAnEventOnTheCertificatePageRunsTheCascade)
{
    // A second certificate layout, given to event 2 by the update that follows. With the same
    // layout on both events, a change of event that forgot the layout would go unnoticed.
    run(QStringLiteral("INSERT INTO Urkunde (UK_REF, UK_Name, UK_Beschreibung, UK_Orientation,"
                       " UK_BlockVerschiebungX, UK_BlockVerschiebungY) VALUES (2, 'Herbst', ' ', 0, 0, 0)"));
    run(QStringLiteral("UPDATE Veranstaltung SET UK_REF = 2 WHERE VA_REF = 2"));
    open();
    // The certificate page's race refills its classes.
    pickText(QStringLiteral("cboLauf_100"), QStringLiteral("5 km"));
    EXPECT_EQ(box(QStringLiteral("edtLA_Index_100")), QStringLiteral("2"));
    // The two rows for all classes come first, then the classes of the chosen race; the 5 km has
    // just class 3.
    const QStringList classesOf5km{QStringLiteral("Alle Altersklassen"),
                                   QStringLiteral("Alle Altersklassen (sortiert)"),
                                   QStringLiteral("Männer Hauptklasse")};
    EXPECT_EQ(rowsOf(QStringLiteral("cboAltersklasse_100")), classesOf5km);
    // Chooses a real class, so that the loop below can tell a class that was left alone from one
    // that was reset to 0.
    pickText(QStringLiteral("cboAltersklasse_100"), QStringLiteral("Männer Hauptklasse"));
    EXPECT_EQ(box(QStringLiteral("edtKL_Index_100")), QStringLiteral("3"));
    // A race of another page leaves the certificate page's race, classes and class alone.
    for (const char *name : {"cboLauf_200", "cboLauf_201", "cboLauf_500", "cboLauf_600"}) {
        pickText(QString::fromLatin1(name), QStringLiteral("10 km"));
        EXPECT_EQ(rowsOf(QStringLiteral("cboAltersklasse_100")), classesOf5km) << name;
        EXPECT_EQ(box(QStringLiteral("edtKL_Index_100")), QStringLiteral("3")) << name;
        EXPECT_EQ(shown(QStringLiteral("cboAltersklasse_100")), QStringLiteral("Männer Hauptklasse")) << name;
        EXPECT_EQ(box(QStringLiteral("edtLA_Index_100")), QStringLiteral("2")) << name;
    }
    // Class 3 belongs to the 5 km and is not in the new list. The page falls back to key 0 with
    // its text, as a key without a row would otherwise stay in force for printing.
    pickText(QStringLiteral("cboLauf_100"), QStringLiteral("10 km"));
    EXPECT_EQ(box(QStringLiteral("edtKL_Index_100")), QStringLiteral("0"));
    EXPECT_EQ(shown(QStringLiteral("cboAltersklasse_100")), QStringLiteral("Alle Altersklassen"));
    EXPECT_FALSE(rowsOf(QStringLiteral("cboAltersklasse_100")).contains(QStringLiteral("Männer Hauptklasse")));

    // Puts the other pages on race 2, which is the opening value of none of them. If they still
    // hold 2 after the change of event, they were really left alone and not merely reset to their
    // defaults.
    for (const char *name : {"cboLauf_200", "cboLauf_201", "cboLauf_500", "cboLauf_600"})
        pickText(QString::fromLatin1(name), QStringLiteral("5 km"));
    pickText(QStringLiteral("cboVeranstaltung_100"), QStringLiteral("Herbstlauf 70173/Stuttgart"));
    EXPECT_EQ(box(QStringLiteral("edtVA_Index_100")), QStringLiteral("2"));
    // The list holds only the event's own race. The text for all races, checked below together
    // with key 0, is shown in the box although this list has no such row.
    EXPECT_EQ(rowsOf(QStringLiteral("cboLauf_100")), QStringList{QStringLiteral("10 km")});
    // The pages without an event box keep the current event's races, and the race chosen there.
    for (const char *name : {"cboLauf_200", "cboLauf_201"})
        EXPECT_EQ(rowsOf(QString::fromLatin1(name)), (QStringList{QStringLiteral("Alle Läufe einer Veranstaltung"),
                                                                  QStringLiteral("10 km"), QStringLiteral("5 km")}))
            << name;
    for (int index : {200, 201, 500, 600})
        EXPECT_EQ(box(QStringLiteral("edtLA_Index_%1").arg(index)), QStringLiteral("2")) << index;
    EXPECT_EQ(box(QStringLiteral("edtLA_Index_100")), QStringLiteral("0"));
    EXPECT_EQ(shown(QStringLiteral("cboLauf_100")), QStringLiteral("Alle Läufe einer Veranstaltung"));
    EXPECT_EQ(box(QStringLiteral("edtKL_Index_100")), QStringLiteral("0"));
    EXPECT_EQ(shown(QStringLiteral("cboAltersklasse_100")), QStringLiteral("Alle Altersklassen"));
    // The layout comes from the event's row: event 2 points to layout 2, "Herbst", and picking the
    // event brings it along.
    EXPECT_EQ(box(QStringLiteral("edtUK_Index_100")), QStringLiteral("2"));
    EXPECT_EQ(shown(QStringLiteral("cboEinzelUrkunde")), QStringLiteral("Herbst"));
    // Number 3205 belongs to the organiser of the picked event, and its first two digits give the
    // caption 32. The shared state follows the certificate page here.
    EXPECT_EQ(window->listState().mRefClubNumber, QStringLiteral("3205"));
    EXPECT_EQ(control<QLabel>(window, QStringLiteral("lblMeisterschaften_100"))->text(),
              QStringLiteral("Meister (32):"));
    EXPECT_EQ(window->certificateFilter().filter.refClubNumber, QStringLiteral("3205"));
    // The current event's organiser for the pages without an event box.
    for (int index : {200, 201, 300, 500})
        EXPECT_EQ(control<QLabel>(window, QStringLiteral("lblMeisterschaften_%1").arg(index))->text(),
                  QStringLiteral("Meister (21):"));
    // The shared state now holds 3205, yet the start lists still filter by 2101. The filter must
    // therefore take the number for its own page's event and cannot simply copy the one in the
    // state.
    EXPECT_EQ(window->startListFilter().filter.refClubNumber, QStringLiteral("2101"));
    // The receipts page keeps its own event.
    EXPECT_EQ(box(QStringLiteral("edtVA_Index_400")), QStringLiteral("1"));
}

// A class whose only finisher came in through the live link, which books the
// times and leaves the class owed while no results screen is open, has no
// stored place yet. However the certificate page's class list is filled
// (the window opened, its race chosen or chosen again, a race of another
// event), it ranks what that race's event owes first and offers the class.
TEST_F(PrintWindowTest, TheClassListOffersAClassWhoseOnlyFinisherWasLiveBooked)
{
    // One class for each of the first three cases. Ranking one runner takes its class into the
    // list for good, so a class used twice would be there before the second case did anything.
    file.addHalfMarathon({{.key = 10, .sort = 1, .code = QStringLiteral("M50"), .sex = QStringLiteral("m")},
                          {.key = 11, .sort = 2, .code = QStringLiteral("M55"), .sex = QStringLiteral("m")},
                          {.key = 12, .sort = 3, .code = QStringLiteral("M60"), .sex = QStringLiteral("m")}});
    // Runners 30, 31 and 32 are the start numbers booked in the cases below. They begin without a
    // time.
    for (int key : {10, 11, 12})
        file.addRunner({.key = 20 + key, .club = 2, .ageClass = key, .grossMs = 0, .netMs = 0});
    // Class 5 "M35" of Herbstlauf's race with one runner, no time yet.
    run(QStringLiteral("INSERT INTO Altersklasse (KL_REF, KL_SortIndex, LA_REF, KL_Kz, KL_Beschreibung, KL_Geschlecht,"
                       " KL_JGvon, KL_JGbis, KL_Startgeld) VALUES (5, 2, 3, 'M35', 'M35', 'm', 1900, 2020, 12)"));
    // The discipline row that the entry below refers to by key 6.
    run(QStringLiteral("INSERT INTO Disziplin (DI_REF, DI_Kz, KL_REF, DI_Besch) VALUES (6, '10', 5, '10 km Lauf')"));
    // Entered, but with place 0 and no times: the class has a runner and still no finisher, so it
    // is not offered before the booking.
    file.addEntry({.wt = 35, .la = 3, .kl = 5, .di = 6, .tn = 6, .startNr = 135, .platz = 0, .grossMs = 0, .netMs = 0});

    // The live link's booking: the times by start number, nothing ranked.
    const auto liveBooking = [&](qint32 event, qint32 startNr) {
        // Books 01:30:00 as gross and net time. The same value is passed as text, as 5400 seconds
        // and as 5400000 milliseconds, and the three have to agree. The race is given as 0, so the
        // event and the start number have to find the entry.
        dao::QueryDef book = storedQuery("pU_WT_3");
        book.setParameter(QStringLiteral("iLA_Ref"), 0);
        book.setParameter(QStringLiteral("iVA_REF"), event);
        book.setParameter(QStringLiteral("iWT_StartNr"), startNr);
        book.setParameter(QStringLiteral("iWT_Zeit"), QStringLiteral("01:30:00"));
        book.setParameter(QStringLiteral("iWT_Sekunden"), 5400);
        book.setParameter(QStringLiteral("iWT_MillSek"), 5400000);
        book.setParameter(QStringLiteral("iWT_ZeitNetto"), QStringLiteral("01:30:00"));
        book.setParameter(QStringLiteral("iWT_SekundenNetto"), 5400);
        book.setParameter(QStringLiteral("iWT_MillSekNetto"), 5400000);
        // Exactly one entry may take the time. An assertion that fails in here leaves only this
        // lambda, and the test itself goes on with the fill step.
        ASSERT_EQ(book.execute(true), 1);
        // The event must be noted as owed before the list is filled. Without this check, the count
        // of 0 at the end of a case could also mean that nothing had ever been owed.
        ASSERT_EQ(value(file.db(), QStringLiteral("SELECT COUNT(*) FROM PlatzierungOffen WHERE VA_REF = ?1"), {event})
                      .toInt(),
                  1);
    };
    // Stands in the table for a case that needs no step before the booking.
    const auto nothing = [] {};
    const struct {
        const char *name;
        // Runs before the booking so that only the fill step can do the ranking. In the last case
        // the event is picked here; picked after the booking, it might settle the debt before the
        // race is chosen.
        std::function<void()> before; // what the user did before the booking
        qint32 event, startNr;
        std::function<void()> fill;
        QString ageClass;
    } cases[] = {
        {"the window opened", nothing, 1, 30, [&] { open(); }, QStringLiteral("M50")},
        {"its race chosen on the certificate page", nothing, 1, 31,
         [&] { pickText(QStringLiteral("cboLauf_100"), QStringLiteral("Halbmarathon")); }, QStringLiteral("M55")},
        {"its race chosen again", nothing, 1, 32,
         [&] { pickText(QStringLiteral("cboLauf_100"), QStringLiteral("Halbmarathon")); }, QStringLiteral("M60")},
        {"a race of another event",
         [&] { pickText(QStringLiteral("cboVeranstaltung_100"), QStringLiteral("Herbstlauf 70173/Stuttgart")); }, 2,
         135, [&] { pickText(QStringLiteral("cboLauf_100"), QStringLiteral("10 km")); }, QStringLiteral("M35")},
    };
    // The order matters: the first case opens the window the others use, and the third needs the
    // half marathon to be chosen already, because it checks that choosing the same race once more
    // still ranks.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        liveBooking(c.event, c.startNr);
        c.fill();
        EXPECT_TRUE(rowsOf(QStringLiteral("cboAltersklasse_100")).contains(c.ageClass));
        // The class being offered is half of the result. The note of what is owed must be gone as
        // well, or the same ranking would be done again at the next fill.
        EXPECT_EQ(value(file.db(), QStringLiteral("SELECT COUNT(*) FROM PlatzierungOffen")).toInt(), 0);
    }
    // The ranking happens without any message to the user.
    EXPECT_TRUE(ui->shown().empty());
}

TEST_F(PrintWindowTest, MasterCaptionsFollowTheOrganiserClubNumber)
{
    // Each case gives the organiser a club number and names the caption it must lead to.
    struct Case {
        QVariant number;
        const char *caption;
    };
    // From 1000 on the first two digits count, however long the number is: 1000 gives 10, 23456
    // gives 23. A number of three digits gives question marks. These are written with backslashes
    // because two question marks followed by a closing bracket form a trigraph, which some
    // compilers replace.
    const Case cases[] = {
        {2345, "Meister (23):"}, {999, "Meister (?\?\?\?):"}, {1000, "Meister (10):"}, {23456, "Meister (23):"}};
    for (const Case &c : cases) {
        // Club 2 organises the current event. Its number is changed before each open(), since the
        // caption is made from what the window reads then.
        run(QStringLiteral("UPDATE Verein SET VE_Nummer = ? WHERE VE_REF = 2"), {c.number});
        open();
        EXPECT_EQ(control<QLabel>(window, QStringLiteral("lblMeisterschaften_100"))->text(),
                  QString::fromLatin1(c.caption))
            << c.number.toInt();
        // Closes the window of this case, so that the next open() loads the changed number afresh.
        window->frame()->close();
    }
    // No current event: every event, every race, no reference club.
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("0"));
    open();
    EXPECT_EQ(shown(QStringLiteral("cboVeranstaltung_100")), QStringLiteral("Alle Veranstaltungen"));
    // Three races over both events: 10 km and 5 km of the Stadtlauf and the 10 km of the
    // Herbstlauf.
    EXPECT_EQ(rowsOf(QStringLiteral("cboLauf_100")).size(), 3);
    EXPECT_EQ(window->listState().mRefClubNumber, QString());
    EXPECT_EQ(control<QLabel>(window, QStringLiteral("lblMeisterschaften_201"))->text(),
              QStringLiteral("Meister (?\?\?\?):"));
}

TEST_F(PrintWindowTest, ClassRowAllSortedLocksThePreviewAndLayoutsExcludeEachOther)
{
    // Adds a label layout, so that the labels' combo has a row to pick against the certificate
    // layouts.
    run(QStringLiteral("INSERT INTO Label (LB_REF, LB_Name, LB_Besch, LB_Orient, LB_Hintergrund, LB_VerschRechts,"
                       " LB_VerschUnten, LB_AnzHorizontal, LB_AnzVertikal) VALUES (5, 'Avery', 'A4', 0, ' ', 0, 0,"
                       " 3, 8)"));
    open();
    auto *preview = control<QCheckBox>(window, QStringLiteral("chkVorschau"));
    pickText(QStringLiteral("cboAltersklasse_100"), QStringLiteral("Alle Altersklassen (sortiert)"));
    // 9999 is the key of the sorted row and no real class. Choosing it clears and locks the
    // preview switch, and the button changes its caption to printing along with it.
    EXPECT_EQ(box(QStringLiteral("edtKL_Index_100")), QStringLiteral("9999"));
    EXPECT_FALSE(preview->isChecked());
    EXPECT_FALSE(preview->isEnabled());
    EXPECT_EQ(caption(QStringLiteral("cmdDrucken_2")), QStringLiteral("&Drucken"));
    pickText(QStringLiteral("cboAltersklasse_100"), QStringLiteral("Frauen 30"));
    EXPECT_EQ(box(QStringLiteral("edtKL_Index_100")), QStringLiteral("2"));
    EXPECT_EQ(shown(QStringLiteral("cboAltersklasse_100")), QStringLiteral("Frauen 30"));
    // A normal class unlocks the switch but does not tick it again, so the user has to ask for the
    // preview anew.
    EXPECT_TRUE(preview->isEnabled());
    EXPECT_FALSE(preview->isChecked());

    // Certificates and labels share one page, and only one layout may be chosen. Picking the label
    // empties both the key and the text of the certificate, and picking the certificate below does
    // the same to the label.
    pickText(QStringLiteral("cboEtiketten"), QStringLiteral("Avery"), QStringLiteral("Name"));
    EXPECT_EQ(box(QStringLiteral("edtLB_Index_100")), QStringLiteral("5"));
    EXPECT_EQ(shown(QStringLiteral("cboEtiketten")), QStringLiteral("Avery"));
    EXPECT_EQ(box(QStringLiteral("edtUK_Index_100")), QString());
    EXPECT_EQ(shown(QStringLiteral("cboEinzelUrkunde")), QString());
    pickText(QStringLiteral("cboEinzelUrkunde"), QStringLiteral("Default Urkunde"), QStringLiteral("Name"));
    EXPECT_EQ(box(QStringLiteral("edtUK_Index_100")), QStringLiteral("1"));
    EXPECT_EQ(box(QStringLiteral("edtLB_Index_100")), QString());
    EXPECT_EQ(shown(QStringLiteral("cboEtiketten")), QString());

    // A layout key that finds no layout (written by whoever writes the box).
    keyBox(QStringLiteral("edtUK_Index_100"))->setText(QStringLiteral("77"));
    EXPECT_EQ(box(QStringLiteral("edtUK_Index_100")), QStringLiteral("keine Urkunde ausgewählt"));
    EXPECT_EQ(shown(QStringLiteral("cboEinzelUrkunde")), QStringLiteral("Default Urkunde"));
}

// Semicolon and bar also separate the columns and rows of a list's heading text. Names that
// contain them would be torn into extra cells, and the key would land in the wrong column, if the
// rows went in as one joined string.
TEST_F(PrintWindowTest, ListRowsGoInAsCellsSoASeparatorInANameKeepsTheKey)
{
    run(QStringLiteral("INSERT INTO Verein (VE_REF, VE_Nummer, VE_Name) VALUES (9, 4000, 'LG A;B|C')"));
    run(QStringLiteral(
        "INSERT INTO Teilnehmer (TN_REF, TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang, TN_Geschlecht,"
        " TN_StartpassNr, TN_Zusatzinfo) VALUES (20, 'Semi;kolon', 9, 'Pipe|Ida', 1990, 'w', ' ', ' ')"));
    // Gives the new club a participant in the current event; the receipts page offers clubs that
    // have entries in its event.
    file.addEntry({.wt = 20,
                   .la = 1,
                   .kl = 2,
                   .di = 3,
                   .tn = 20,
                   .startNr = 120,
                   .platz = 2,
                   .grossMs = 2800000,
                   .netMs = 2800000});
    open();
    showPage(3);
    // This combo lists more than one column, so the row is looked up in the column with the club's
    // name.
    pickText(QStringLiteral("cboVerein_400"), QStringLiteral("LG A;B|C"), QStringLiteral("Vereinsname"));
    EXPECT_EQ(box(QStringLiteral("edtVE_Index_400")), QStringLiteral("9"));
    EXPECT_EQ(shown(QStringLiteral("cboVerein_400")), QStringLiteral("LG A;B|C"));

    const widgets::DataGrid *grid = window->picker()->dbgTN();
    // Finds the row by its key, as nothing is said about the order of the grid. The value -1
    // remains if the key is missing, and the assertion below stops the test before a cell of such
    // a row is read.
    int row = -1;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->cellText(r, QStringLiteral("REF")) == QStringLiteral("20"))
            row = r;
    ASSERT_GE(row, 0);
    // The column "Name" holds the first name, here with its semicolon intact.
    EXPECT_EQ(grid->cellText(row, QStringLiteral("Name")), QStringLiteral("Semi;kolon"));
    EXPECT_EQ(grid->cellText(row, QStringLiteral("Verein")), QStringLiteral("LG A;B|C"));
}

TEST_F(PrintWindowTest, ReceiptPageClubsFollowThatPagesEvent)
{
    // An event without a single entry, for the last part of this test.
    run(QStringLiteral("INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF, VA_Ort) VALUES (3, 'Leer', 2, 1,"
                       " 'Nirgends')"));
    open();
    showPage(3);
    // The clubs with entries in event 1, in alphabetical order below the row for all clubs. "ohne
    // Verein" is listed like any other club.
    EXPECT_EQ(rowsOf(QStringLiteral("cboVerein_400"), QStringLiteral("Vereinsname")),
              (QStringList{QStringLiteral("Alle Vereine"), QStringLiteral("LG Nordheide"),
                           QStringLiteral("ohne Verein"), QStringLiteral("TV Südstadt")}));
    pickText(QStringLiteral("cboVerein_400"), QStringLiteral("LG Nordheide"), QStringLiteral("Vereinsname"));
    pickText(QStringLiteral("cboVeranstaltung_400"), QStringLiteral("Herbstlauf 70173/Stuttgart"));
    EXPECT_EQ(box(QStringLiteral("edtVA_Index_400")), QStringLiteral("2"));
    EXPECT_EQ(rowsOf(QStringLiteral("cboVerein_400"), QStringLiteral("Vereinsname")),
              (QStringList{QStringLiteral("Alle Vereine"), QStringLiteral("TV Südstadt")}));
    // LG Nordheide has no entries in the new event, so the club falls back to key 0. A key left
    // over from the old event would otherwise filter receipts by a club the list does not show.
    EXPECT_EQ(box(QStringLiteral("edtVE_Index_400")), QStringLiteral("0"));
    EXPECT_EQ(shown(QStringLiteral("cboVerein_400")), QStringLiteral("Alle Vereine"));
    // The certificate page keeps its event.
    EXPECT_EQ(box(QStringLiteral("edtVA_Index_100")), QStringLiteral("1"));

    // An event without entries offers only "Alle Vereine" and keeps the club box.
    pickText(QStringLiteral("cboVerein_400"), QStringLiteral("TV Südstadt"), QStringLiteral("Vereinsname"));
    pickText(QStringLiteral("cboVeranstaltung_400"), QStringLiteral("Leer Nirgends"));
    EXPECT_EQ(rowsOf(QStringLiteral("cboVerein_400"), QStringLiteral("Vereinsname")),
              QStringList{QStringLiteral("Alle Vereine")});
    // Key 3 remains although the list no longer has that club. This differs from the change above,
    // where the list still held a real club and the choice was reset.
    EXPECT_EQ(box(QStringLiteral("edtVE_Index_400")), QStringLiteral("3"));
    EXPECT_EQ(shown(QStringLiteral("cboVerein_400")), QStringLiteral("TV Südstadt"));
}

TEST_F(PrintWindowTest, ResultKindDecidesTheOrientationAlsoAfterActivation)
{
    open();
    auto *portrait = control<QRadioButton>(window, QStringLiteral("optHochformat"));
    auto *landscape = control<QRadioButton>(window, QStringLiteral("optQuerformat"));
    // The result kind chosen at the start allows portrait only, so both buttons are locked and the
    // user cannot change the preset.
    EXPECT_TRUE(portrait->isChecked());
    EXPECT_FALSE(portrait->isEnabled());
    EXPECT_FALSE(landscape->isEnabled());
    // This kind of result list frees the orientation and also sets the sex handed down by the
    // filter, checked below as "m".
    control<QRadioButton>(window, QStringLiteral("ssoEinlaufliste_1"))->click();
    EXPECT_TRUE(landscape->isEnabled());
    landscape->click();
    EXPECT_EQ(window->resultListFilter().sex, QStringLiteral("m"));

    // Another window in front and back: the overall list keeps its landscape choice.
    auto *other = new MdiChild;
    // Bringing another window to the front makes the print window run its activation again on
    // return. That step sets the orientation for the result kind and must not overwrite a choice
    // the kind allows.
    PRJ_ShowDialogWindow(40010, other);
    host.area.setActiveSubWindow(qobject_cast<QMdiSubWindow *>(window->parentWidget()));
    EXPECT_TRUE(landscape->isChecked());
    EXPECT_TRUE(landscape->isEnabled());

    // A kind without a choice goes back to portrait by itself. The sex set by the earlier kind is
    // cleared too, or the class list would print only the men.
    control<QRadioButton>(window, QStringLiteral("ssoAltersklassen"))->click();
    EXPECT_TRUE(portrait->isChecked());
    EXPECT_FALSE(landscape->isEnabled());
    EXPECT_EQ(window->resultListFilter().sex, QString());
}

TEST_F(PrintWindowTest, PreviewSwitchSetsCaptionsAndPagingStopsAtTheEnds)
{
    open();
    auto *preview = control<QCheckBox>(window, QStringLiteral("chkVorschau"));
    // The buttons 0 to 4 follow the preview switch. The buttons 8 and 13, checked after the click,
    // have captions of their own.
    for (int index = 0; index <= 4; ++index)
        EXPECT_EQ(caption(QStringLiteral("cmdDrucken_%1").arg(index)), QStringLiteral("&Vorschau"));
    preview->click();
    for (int index = 0; index <= 4; ++index)
        EXPECT_EQ(caption(QStringLiteral("cmdDrucken_%1").arg(index)), QStringLiteral("&Drucken"));
    EXPECT_EQ(caption(QStringLiteral("cmdDrucken_8")), QStringLiteral("&Speichern"));
    EXPECT_EQ(caption(QStringLiteral("cmdDrucken_13")), QStringLiteral("&Drucken"));
    // These controls make sense only with a preview and are locked without one. The button
    // cmdPrint_0 stays usable in between, as it does not depend on the preview.
    for (const char *name : {"sliZoom", "cmd_pre_down", "cmd_pre_up", "cmdPrint_4", "cmdClosePreview"})
        EXPECT_FALSE(enabled(QString::fromLatin1(name))) << name;
    EXPECT_TRUE(enabled(QStringLiteral("cmdPrint_0")));
    preview->click();
    for (const char *name : {"sliZoom", "cmd_pre_down", "cmd_pre_up", "cmdPrint_4", "cmdClosePreview"})
        EXPECT_TRUE(enabled(QString::fromLatin1(name))) << name;
    EXPECT_EQ(caption(QStringLiteral("cmdPrint_4")), QStringLiteral("alles"));

    vsp::VSPrinter &printer = window->vsPrinter();
    // Starting the document makes page 1 and each further call adds one, so there are three pages
    // to turn without printing a real list.
    printer.StartDoc();
    printer.NewPage();
    printer.NewPage();
    // Shows the preview next to the pages and does not replace them, hence the check on the tab
    // widget.
    window->showPreview();
    EXPECT_FALSE(printer.isHidden());
    EXPECT_TRUE(control<QWidget>(window, QStringLiteral("sstDrucken"))->isVisible());
    auto *page = control<QLabel>(window, QStringLiteral("lblPage"));
    EXPECT_EQ(page->text(), QStringLiteral("Seite 1/3"));
    // A four-digit page count fits between the arrows.
    EXPECT_GE(page->width(), page->fontMetrics().horizontalAdvance(QStringLiteral("Seite 1000/1000")));
    // ... and the bar keeps room for every control of it: nothing overlaps.
    QWidget *bar = window->settingsBar();
    EXPECT_LE(bar->minimumSizeHint().width(), bar->width());
    // Two steps lead from page 1 to page 3; the other two must do nothing, neither run past the
    // end nor start again at page 1.
    for (int i = 0; i < 4; ++i)
        press(window, QStringLiteral("cmd_pre_up"));
    EXPECT_EQ(page->text(), QStringLiteral("Seite 3/3"));
    EXPECT_EQ(printer.PreviewPage(), 3);
    press(window, QStringLiteral("cmd_pre_down"));
    EXPECT_EQ(page->text(), QStringLiteral("Seite 2/3"));
    // From page 2 one step reaches page 1, and the other two have to stop there.
    for (int i = 0; i < 3; ++i)
        press(window, QStringLiteral("cmd_pre_down"));
    EXPECT_EQ(page->text(), QStringLiteral("Seite 1/3"));

    // The zoom follows the slider while the preview shows, and the slider the preview.
    control<QSlider>(window, QStringLiteral("sliZoom"))->setValue(60);
    EXPECT_EQ(printer.Zoom(), 60);
    // Sends the signal the preview gives when the user zooms in it. The slider has to follow, the
    // opposite way to the step before.
    emit printer.zoomChangedByUser(120);
    EXPECT_EQ(control<QSlider>(window, QStringLiteral("sliZoom"))->value(), 120);

    press(window, QStringLiteral("cmdClosePreview"));
    EXPECT_TRUE(printer.isHidden());
    // Closing the preview only hides it. The document keeps its three pages and can still be
    // printed.
    EXPECT_EQ(printer.PageCount(), 3);
}

TEST_F(PrintWindowTest, EveryNewPageOfAListBeginsWithItsTitleAndHeadingsOnce)
{
    open();
    vsp::VSPrinter &printer = window->vsPrinter();
    // A reference to the state the window itself uses: what is set here is what the headings are
    // made from when a new page begins.
    ListPrintState &state = window->listState();
    state.mListSettings.GruppenFontname = QStringLiteral("Times New Roman");
    state.mListSettings.GruppenFontSize = 14;
    state.mListSettings.GruppenFontArt = QStringLiteral("Fett");
    state.mListSettings.GruppenueberschriftFontSize = 9;
    state.mListSettings.GruppenueberschriftFontArt = QStringLiteral("Kursiv");
    state.mListSettings.ListenFontSizeKlein = 8;
    // The two colours come in different types, one as a number and one as text. 12632256 is 192
    // for red, green and blue, and 15790320 is 240 for each, the two greys expected of the fills
    // below.
    state.mListSettings.ColorGruppe = 12632256;
    state.mListSettings.ColorListenkopf = QStringLiteral("15790320");
    // Widths and captions are given column by column with a bar between them, and a semicolon ends
    // the row. The printed heading line therefore has two cells, "StNr." and "Name".
    state.mHeadingFormat = QStringLiteral("<1000|<2000;");
    state.mHeadingText = QStringLiteral("StNr.|Name;");
    // Used as the width of the title by the class overviews; the other tags have fixed widths.
    state.mGroupTitleWidth = 6900;
    struct Case {
        const char *tag;
        // Points to the field of the state that holds the title for this tag. Some tags share a
        // field: both class overviews use one, and the finish list and the class list by
        // association another.
        QString ListPrintState::*title;
        double width;
    };
    const Case cases[] = {
        {"StartlisteKL", &ListPrintState::mGroupTitleStartlisteKL, 10100},
        {"StartlisteVE", &ListPrintState::mGroupTitleStartlisteVE, 10100},
        {"StartlisteSTN", &ListPrintState::mGroupTitleStartlisteSTN, 10550},
        {"StartlisteTN", &ListPrintState::mGroupTitleStartlisteTN, 10550},
        {"Gesamteinlauf", &ListPrintState::mGroupTitleEinlauf, 10260},
        {"Klassenübersicht", &ListPrintState::mGroupTitleKlassen, 6900},
        {"Klassenübersicht(Hochformat)", &ListPrintState::mGroupTitleKlassen, 6900},
        {"PL_PrintKlassenListeLVA", &ListPrintState::mGroupTitleEinlauf, 10160},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag);
        state.*c.title = QStringLiteral("Titel ") + QString::fromUtf8(c.tag);
        // Suppresses the heading on the first page, as a list does that prints its own beginning.
        // Page 1 must then be empty, which leaves page 2 to show the heading of a normal page
        // change.
        state.mSuppressPageHeading = true;
        printer.KillDoc();
        // The tag decides which title a page gets, and starting the document already begins a
        // page, so the tag must be set before that.
        printer.setTag(QString::fromUtf8(c.tag));
        printer.StartDoc();
        EXPECT_TRUE(printer.page(1).items.empty());
        state.mSuppressPageHeading = false;
        printer.NewPage();
        const vsp::Page &page = printer.page(2);
        const auto lines = vsptest::pageLines(page);
        // Exactly two lines, the title and the column headings; a heading printed twice on the
        // page would give more.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], QStringList{state.*c.title});
        EXPECT_EQ(lines[1], (QStringList{QStringLiteral("StNr."), QStringLiteral("Name")}));
        const auto shades = vsptest::itemsOf<vsp::RectItem>(page);
        // One shade lies behind the title and one behind the headings. Only the first has the
        // width from the table.
        ASSERT_EQ(shades.size(), 2u);
        EXPECT_DOUBLE_EQ(shades[0].width, c.width);
        EXPECT_EQ(shades[0].fill, qRgb(192, 192, 192));
        EXPECT_EQ(shades[1].fill, qRgb(240, 240, 240));
        const auto texts = vsptest::textItems(page);
        // A text item stores just the index of its font, and the document turns that index into
        // the font. The first item is the title, the second the first column heading.
        const vsp::Document &doc = printer;
        EXPECT_TRUE(doc.font(texts[0].font).bold());
        // The page is measured in twips, 20 to the point, so a title of 14 points is 280 high.
        EXPECT_EQ(doc.font(texts[0].font).pixelSize(), 14 * 20);
        EXPECT_TRUE(doc.font(texts[1].font).italic());
        // After the headings the printer is left at the small list size, 8, so that the rows that
        // follow do not come out in the size of the title or the headings.
        EXPECT_EQ(printer.FontSize(), 8);
    }
    // Tags without a title of their own, among them an empty one. The flag is still false from the
    // loop above, so it is the tag that keeps page 2 empty.
    for (const char *tag : {"StartlisteStaffel", "PrintQuittung", "Mannschaftswertung_Gesamt_x", ""}) {
        printer.KillDoc();
        printer.setTag(QString::fromUtf8(tag));
        printer.StartDoc();
        printer.NewPage();
        EXPECT_TRUE(printer.page(2).items.empty()) << tag;
    }
    printer.KillDoc();
    printer.setTag(QStringLiteral("StartlisteKL"));
    // The reverse: a tag with a heading, but the flag stays set over the page change. It holds for
    // each new page until it is cleared, not just for the first one.
    state.mSuppressPageHeading = true;
    printer.StartDoc();
    printer.NewPage();
    EXPECT_TRUE(printer.page(2).items.empty());
}

TEST_F(PrintWindowTest, AFillRoutineFailingAtLoadIsReportedAndTheWindowStillOpens)
{
    // Without this stored query the filling of the associations fails. The answer to the error
    // message is prepared before open(), because the message comes up in the middle of loading.
    file->deleteQueryDef(QStringLiteral("pS_LVA_GetAllValues"));
    ui->answerError(QStringLiteral("w"), QStringLiteral("FillComboLandesverbaende"));
    open();
    ASSERT_EQ(ui->errors().size(), 1u);
    EXPECT_TRUE(window->isVisible());
    // One failed list must not stop the others: races, teams and the choice of sex are filled as
    // usual.
    EXPECT_EQ(rowsOf(QStringLiteral("cboLauf_200")).size(), 3);
    EXPECT_EQ(shown(QStringLiteral("cboMannschaft")), QStringLiteral("Alle Mannschaften"));
    EXPECT_EQ(rowsOf(QStringLiteral("cboUrkundeGeschl"), QStringLiteral("Auswahl")).size(), 3);
}

TEST_F(PrintWindowTest, AMissingLabelTableShowsItsMessageOnce)
{
    run(QStringLiteral("DROP TABLE Labelzeilen"));
    run(QStringLiteral("DROP TABLE Label"));
    ui->answerError(QStringLiteral("w"), QStringLiteral("FillComboEtikette"));
    open();
    // The failure must be reported once, with the text that tells the user what to do, and the
    // combo is left without rows.
    ASSERT_EQ(ui->errors().size(), 1u);
    EXPECT_EQ(ui->errors().front().message,
              QStringLiteral("Versuchen Sie es mit einer neuen Datenbank oder SQL-Queries neu einlesen."));
    EXPECT_EQ(combo(QStringLiteral("cboEtiketten"))->rows(), 0);
}

TEST_F(PrintWindowTest, OnlyTheCloseCommandActsInTheWindowsMenu)
{
    open();
    // Neither number closes the window, and the count shows that it is still there. Only 10090
    // does.
    window->toolBar()->click(10010);
    window->toolBar()->click(4711);
    EXPECT_EQ(host.area.subWindowList().size(), 1);
    window->toolBar()->click(10090);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(host.area.subWindowList().isEmpty());
}

TEST_F(PrintWindowTest, EachPageHandsDownOneFilterOfItsOwnControls)
{
    open();
    // Ticks a box by its name. The boxes are set directly, as the filters are built from the state
    // of the controls when they are asked for.
    auto tick = [&](const char *name) { control<QCheckBox>(window, QString::fromLatin1(name))->setChecked(true); };
    // The spaces around each association are there on purpose: they show which filters trim the
    // text and which pass it on as typed. Each page also gets a code of its own, so a filter that
    // read the wrong page's box would be found out.
    keyBox(QStringLiteral("edtLVA_200"))->setText(QStringLiteral(" NLV "));
    tick("sscUKTNmitStartpassNr_200");
    combo(QStringLiteral("cboSonderwertung_200"))->setText(QStringLiteral("FW"));
    keyBox(QStringLiteral("edtLVA_201"))->setText(QStringLiteral(" WLV "));
    tick("sscUKTNBezirk_201");
    combo(QStringLiteral("cboSonderwertung_201"))->setText(QStringLiteral("M"));
    keyBox(QStringLiteral("edtLVA_Kz_100"))->setText(QStringLiteral(" BLV "));
    tick("sscUKTNKreis_100");
    combo(QStringLiteral("cboSonderwertung_100"))->setText(QStringLiteral("X"));
    keyBox(QStringLiteral("edtLVA_Kz_400"))->setText(QStringLiteral(" TLV "));
    // On the team page this box feeds the start pass flag of the filter, the one that
    // sscUKTNmitStartpassNr_200 sets on the start list page.
    tick("sscUKTNLand_300");
    tick("sscUKTNBezirk_300");
    control<QLineEdit>(window, QStringLiteral("edtStaffelSoWe"))->setText(QStringLiteral("S"));
    keyBox(QStringLiteral("edtLVA_500"))->setText(QStringLiteral(" PLV "));
    tick("sscUKTNKreis_500");
    combo(QStringLiteral("cboSonderwertung_500"))->setText(QStringLiteral("P"));

    struct Case {
        // Names the page in the message when a check fails; it is not compared with anything.
        const char *page;
        ListFilter filter;
        const char *association;
        bool startPass, district, county;
        const char *code;
    };
    // The filters are copies taken here, after the controls above have been set. The result lists
    // appear twice: the plain filter trims the association, the one by class keeps its spaces.
    // Teams and relays share their association and flags and differ only in the special code.
    const Case cases[] = {
        {"start lists: the association as typed", window->startListFilter().filter, " NLV ", true, false, false, "FW"},
        {"result lists", window->resultListFilter().filter, "WLV", false, true, false, "M"},
        {"result list by class", window->resultListFilter(true).filter, " WLV ", false, true, false, "M"},
        {"certificates", window->certificateFilter().filter, "BLV", false, false, true, "X"},
        {"teams: no special ranking", window->teamFilter().filter, "TLV", true, true, false, ""},
        {"relays: the team tab's choices and the relay code", window->relayFilter().filter, "TLV", true, true, false,
         "S"},
        {"press lists", window->pressListFilter().filter, "PLV", false, false, true, "P"},
    };
    // With an empty club number, the comparison at the end of the loop would also hold for filters
    // that never set it.
    ASSERT_FALSE(window->listState().mRefClubNumber.isEmpty());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(c.filter.association, QString::fromLatin1(c.association));
        EXPECT_EQ(std::tuple(c.filter.startPass, c.filter.district, c.filter.county),
                  std::tuple(c.startPass, c.district, c.county));
        EXPECT_EQ(c.filter.specialCode, QString::fromLatin1(c.code));
        EXPECT_EQ(c.filter.refClubNumber, window->listState().mRefClubNumber);
    }
}

// A special scoring's code typed into its box stays when the box's list is
// then opened by a click on its arrow or by Alt+Down and Enter is pressed: no
// code of the list replaces it, and the list hands down the typed code.
TEST_F(PrintWindowTest, ATypedSpecialCodeStaysWhenItsListIsOpenedAndEnterPressed)
{
    // The two ways to open the list while the box holds typed text.
    enum class Opening { Click, AltDown };
    const struct {
        const char *box;
        Opening opening;
    } cases[] = {
        {"cboSonderwertung_200", Opening::Click},
        {"cboSonderwertung_200", Opening::AltDown},
        {"cboSonderwertung_201", Opening::Click},
        {"cboSonderwertung_201", Opening::AltDown},
    };
    open();
    auto *pages = control<QTabWidget>(window, QStringLiteral("sstDrucken"));
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.box) + (c.opening == Opening::Click ? ", a click" : ", Alt+Down"));
        widgets::DataCombo *codes = combo(QString::fromLatin1(c.box));
        // Looks for the tab page that contains the box and shows it; the mouse and the keys need a
        // visible box to act on.
        for (int page = 0; page < pages->count(); ++page)
            if (pages->widget(page)->isAncestorOf(codes))
                showPage(page);
        ASSERT_TRUE(codes->isVisible());
        // The list must offer a code that Enter could take over. With an empty list the typed text
        // would stay for a trivial reason.
        ASSERT_TRUE(rowsOf(QString::fromLatin1(c.box)).contains(QStringLiteral("FW")));
        typeOver(codes, QStringLiteral("SEN"));
        // The click has to hit the arrow, since a click into the text would only place the cursor.
        if (c.opening == Opening::Click)
            QTest::mouseClick(codes, Qt::LeftButton, {}, arrowOf(codes));
        else
            QTest::keyClick(codes, Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(codes->view()->isVisible());
        // The key goes to the open list and not to the box, as it would for a user. It closes the
        // list, and the typed code must survive that.
        QTest::keyClick(codes->view(), Qt::Key_Return);
        EXPECT_FALSE(codes->view()->isVisible());
        EXPECT_EQ(codes->text(), QStringLiteral("SEN"));
    }
    // The text in the box is not enough: both pages have to hand the typed code down to the
    // printing.
    EXPECT_EQ(window->startListFilter().filter.specialCode, QStringLiteral("SEN"));
    EXPECT_EQ(window->resultListFilter().filter.specialCode, QStringLiteral("SEN"));
}
