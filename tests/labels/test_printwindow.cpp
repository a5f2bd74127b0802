/*
 * Drives the print window from choosing a label layout to reading the labels back out of its
 * preview. The fixture installs a label printer for the window, and the test stores a two by two
 * layout, makes a user's choices and checks text, order and position on the page.
 */
#include "labels/labelprint.h"

#include "labeltesting.h"
#include "printcenter/labelseam.h"
#include "printcenter/printcentertesting.h"

namespace {

class LabelsFromThePrintWindow : public PrintWindowTest {
protected:
    LabelsFromThePrintWindow() { installLabelPrinter(); }
    // Undoes the constructor's installation, so the printer does not outlive the fixture.
    ~LabelsFromThePrintWindow() override { setLabelPrinter(nullptr); }
};

} // namespace

TEST_F(LabelsFromThePrintWindow, AChosenLayoutPrintsItsLabelsIntoThePreview)
{
    TestLabel(file.db(), 7, QStringLiteral("Startnummern"), 2, 2, 5000, 3000)
        .line(1, QStringLiteral("WT Startnummer"), QStringLiteral("Nr. %"), 200, 300)
        .line(2, QStringLiteral("TN Gesamtname (V,N)"), QStringLiteral(" "), 200, 600);
    open();
    showPage(0);
    pick(combo(QStringLiteral("cboVeranstaltung_100")), 0);
    pickText(QStringLiteral("cboLauf_100"), QStringLiteral("10 km"));
    pickText(QStringLiteral("cboEtiketten"), QStringLiteral("Startnummern"), QStringLiteral("Name"));
    press(window, QStringLiteral("cmdAllTN_100"));
    press(window, QStringLiteral("cmdDrucken_2"));

    // Race 1's finishers by class, then place: W30 #104, then M30 #103 (no place), #101, #102.
    vsp::VSPrinter &printer = window->vsPrinter();
    ASSERT_EQ(printer.PageCount(), 1);
    EXPECT_EQ(printer.pageTexts(1), (QStringList{"Nr. 104", "Eva Brandt", "Nr. 103", "Max Fuchs", "Nr. 101",
                                                 "Jan Albers", "Nr. 102", "Ole Carstens"}));
    EXPECT_FALSE(printer.isHidden());
    // The fourth label sits in the second row, second column.
    const vsp::TextItem last = vsptest::findText(printer.page(1), QStringLiteral("Nr. 102"));
    // The second column and row start one label further on: 5000 plus the line's own offset of
    // 200, and 3000 plus 300.
    EXPECT_DOUBLE_EQ(last.x, 5200);
    EXPECT_DOUBLE_EQ(last.y, 3300);
}
