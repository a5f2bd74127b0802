/*
 * Prints start lists by class, number and name and compares tag, pages, texts and row order with
 * the entries of the race day. Many tests call byClass, which fills doc and printed of the
 * fixture, and then read the result through body, dataRows or pageTexts. Answers to messages and
 * errors are queued on ui before the call that will ask for them. Two results are kept apart: the
 * return value tells whether the list ran through, printed whether it had rows to show.
 */
#include "core/lastuser.h"
#include "lists/startlists.h"
#include "listtesting.h"
#include "platform/vsp/renderer.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

const QString kNoData = QStringLiteral("Keine Daten für die Startliste gefunden!");

class StartLists : public ListTest {
protected:
    StartLists()
    {
        state.mListSettings.Headertext = QStringLiteral("Kopf");
        state.mListSettings.Footertext = QStringLiteral("Fuß");
    }

    // The parameter race hides the fixture's database member of the same name inside this method.
    // With the default code and association, all five entries of race 1 are listed.
    bool byClass(qint32 race, const QString &code = QString(), const QString &association = QStringLiteral("-"))
    {
        return PL_PrintStartlisteAK(doc, state, race, filterOf(association, code), printed);
    }
};

TEST_F(StartLists, ByClassDrawsClassTitlesHeadingsAndRowsUnderTheEventsHeader)
{
    ASSERT_TRUE(byClass(1));
    EXPECT_TRUE(printed);
    EXPECT_EQ(doc.Tag(), QStringLiteral("StartlisteKL"));
    ASSERT_EQ(doc.PageCount(), 1);
    // Women come first and start numbers rise within each class; two spacers, two titles, two
    // heading rows and five entries make eleven lines.
    const std::vector<QStringList> expected{
        cells({" "}),
        cells({"Frauen 30 (W30) / 10 km Lauf"}),
        cells({"StNr.", "Name, Vorname", "JG", "Verein", "Info"}),
        cells({"104", "Brandt, Eva", "1988", "LG Nordheide", "Titelverteidiger"}),
        cells({"105", "Dahl, Lena", "1991", "TV Südstadt"}),
        cells({" "}),
        // the discipline of the class's first row; the walker shares the heading
        cells({"Männer 30 (M30) / 10 km Lauf"}),
        cells({"StNr.", "Name, Vorname", "JG", "Verein", "Info"}),
        cells({"101", "Albers, Jan", "1990", "LG Nordheide"}),
        cells({"102", "Carstens, Ole", "1992", "TV Südstadt"}),
        cells({"103", "Fuchs, Max", "1986", "LG Nordheide"}),
    };
    EXPECT_EQ(body(1), expected);

    const QStringList page = doc.pageTexts(1);
    // contains compares whole list elements, so each part has to stand on the page as a text of
    // its own.
    for (const char *part :
         {"Zusatz", "Stadtlauf - 21244/Buchholz", "Kopf", "Default Verein", "01.05.2026 10:00:00", "Fuß", "Seite 1"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(part))) << part;
    // These values stay in state after the print. The format has one entry for each of the five
    // headings, and the title is that of the class printed last.
    EXPECT_EQ(state.mHeadingFormat, QStringLiteral("^1000|<2500|^800|<3100|<2700;"));
    EXPECT_EQ(state.mGroupTitleStartlisteKL, QStringLiteral("Männer 30 (M30) / 10 km Lauf"));
    EXPECT_FALSE(state.mSuppressPageHeading);
    // There is one progress run of five steps, as many as entries printed, and it is closed again
    // at the end.
    EXPECT_EQ(ui->progressStarts, std::vector<int>{5});
    EXPECT_EQ(ui->progressSteps, 5);
    EXPECT_FALSE(ui->progressOpen);
}

TEST_F(StartLists, ThePageCaptionAndTheOrganiserPrintAsTyped)
{
    // Braces, backslash and bar could be taken for RTF or table markup, so the text must come back
    // character for character.
    state.mPageCaption = QStringLiteral("Gruppe {A}\\line B|C");
    saveAppSetting(kLastUserSection, kOrganiserKeyName, QStringLiteral("LG Nordheide"));
    ASSERT_TRUE(byClass(1));
    const QStringList page = doc.pageTexts(1);
    EXPECT_TRUE(page.contains(QStringLiteral("Gruppe {A}\\line B|C")));
    EXPECT_TRUE(page.contains(QStringLiteral("Stadtlauf - 21244/Buchholz")));
    EXPECT_TRUE(page.contains(QStringLiteral("Kopf")));
    EXPECT_TRUE(page.contains(QStringLiteral("LG Nordheide")));
}

TEST_F(StartLists, ThreePagesRepeatTitleAndHeadingsFromPageTwoOn)
{
    // With the five entries of race 1 this makes 125 rows, and the women's class alone runs on to
    // page three.
    addWomen(120);
    ASSERT_TRUE(byClass(1));
    ASSERT_EQ(doc.PageCount(), 3);
    const QStringList headings = cells({"StNr.", "Name, Vorname", "JG", "Verein", "Info"});
    const QStringList title{QStringLiteral("Frauen 30 (W30) / 10 km Lauf")};
    for (int p = 2; p <= 3; ++p) {
        const auto lines = body(p);
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], title) << p;
        EXPECT_EQ(lines[1], headings) << p;
        EXPECT_TRUE(doc.pageTexts(p).contains(QStringLiteral("Seite %1").arg(p)));
    }
    // The first page shows its title once, after the spacer, never a repeated one before it.
    const auto first = body(1);
    EXPECT_EQ(first[0], QStringList{QStringLiteral(" ")});
    EXPECT_EQ(first[1], title);
    EXPECT_EQ(std::count(first.begin(), first.end(), title), 1);
    EXPECT_EQ(dataRows().size(), 125u);
}

TEST_F(StartLists, ByNumberStartsEveryLaterRaceOnANewPageWithItsTitle)
{
    // Race 0 stands for all races of the current event, here the 10 km and the 5 km.
    ASSERT_TRUE(PL_PrintStartlisteSTN(doc, state, 0, filterOf(QStringLiteral("-")), printed));
    EXPECT_EQ(doc.Tag(), QStringLiteral("StartlisteSTN"));
    ASSERT_EQ(doc.PageCount(), 2);
    const QStringList headings = cells({"StNr.", "Name, Vorname", "Verein", "AK", "Info"});
    const auto first = body(1);
    ASSERT_EQ(first.size(), 7u);
    EXPECT_EQ(first[0], QStringList{QStringLiteral("10 km")});
    EXPECT_EQ(first[1], headings);
    EXPECT_EQ(first[2], cells({"101", "Albers, Jan", "LG Nordheide", "Männer 30 (M30)", " "}));
    // The info cell starts with a blank here, so an entry without info still shows " ", while the
    // list by class leaves the cell out.
    EXPECT_EQ(first[5], cells({"104", "Brandt, Eva", "LG Nordheide", "Frauen 30 (W30)", " Titelverteidiger"}));
    const auto second = body(2);
    ASSERT_GE(second.size(), 3u);
    EXPECT_EQ(second[0], QStringList{QStringLiteral("5 km")});
    EXPECT_EQ(second[1], headings);
    // the long class cell wraps within its column
    EXPECT_EQ(second[2], cells({"201", "Ehlers, Tom", "ohne Verein", "Männer Hauptklasse", " "}));
    EXPECT_EQ(second[3], cells({"(MHK)"}));
    // The race of the other event (start number 101 again) is not listed.
    EXPECT_EQ(dataRows().size(), 8u);
}

TEST_F(StartLists, ByNameOrdersTheRaceByNameWithClassAndInfo)
{
    ASSERT_TRUE(PL_PrintStartlisteTN(doc, state, 1, filterOf(QStringLiteral("-")), printed));
    EXPECT_EQ(doc.Tag(), QStringLiteral("StartlisteTN"));
    const auto lines = body(1);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], QStringList{QStringLiteral("10 km")});
    EXPECT_EQ(lines[1], cells({"StNr.", "Name, Vorname", "JG", "Verein", "AK", "Info"}));
    EXPECT_EQ(lines[2], cells({"101", "Albers, Jan", "1990", "LG Nordheide", "Männer 30 (M30)", " "}));
    EXPECT_EQ(lines[3], cells({"104", "Brandt, Eva", "1988", "LG Nordheide", "Frauen 30 (W30)", " Titelverteidiger"}));
    // By name the start numbers run 101, 104, 102, 105, 103, so Fuchs with 103 closes the list.
    EXPECT_EQ(lines[6].value(1), QStringLiteral("Fuchs, Max"));
}

// A chosen race lists its own entries under its own event, whichever event is current.
TEST_F(StartLists, AChosenRaceOfAnotherEventListsThatRace)
{
    ASSERT_TRUE(byClass(3));
    // Index 3 is the first entry, after the spacer, the class title and the headings.
    EXPECT_EQ(body(1).at(3), cells({"101", "Gerdes, Paul", "1989", "TV Südstadt"}));
    EXPECT_TRUE(doc.pageTexts(1).contains(QStringLiteral("Herbstlauf - 70173/Stuttgart")));
}

TEST_F(StartLists, AnEntryWithoutStartNumberComesFirstWithAnEmptyCell)
{
    race->execute(QStringLiteral("UPDATE Wertung SET WT_StartNr = NULL WHERE WT_REF = 5"));
    ASSERT_TRUE(byClass(1));
    const auto lines = body(1);
    // An empty cell yields no text, so the row has three texts and the name moves to the front.
    EXPECT_EQ(lines.at(3), cells({"Dahl, Lena", "1991", "TV Südstadt"}));
    EXPECT_EQ(lines.at(4).value(0), QStringLiteral("104"));
}

TEST_F(StartLists, WhenTheFilterKeepsNoRowTheDocumentIsEmptyAndNothingIsPrinted)
{
    // A filter that keeps nothing is no failure: the call returns true, and only printed shows
    // that there was nothing to print.
    ASSERT_TRUE(byClass(1, QStringLiteral("XX")));
    EXPECT_FALSE(printed);
    ASSERT_EQ(doc.PageCount(), 1);
    EXPECT_TRUE(body(1).empty());
    EXPECT_FALSE(doc.IsDocOpen());

    // The filter by association keeps the clubs of "/WLV" only.
    vsp::Document other;
    // The page heading is installed for each document, so the second one needs it before the list
    // is printed.
    state.installPageHeading(other);
    bool otherPrinted = false;
    ASSERT_TRUE(PL_PrintStartlisteAK(other, state, 1, filterOf(QStringLiteral("/WLV")), otherPrinted));
    for (int p = 1; p <= other.PageCount(); ++p)
        EXPECT_FALSE(other.pageTexts(p).contains(QStringLiteral("LG Nordheide")));
    EXPECT_TRUE(other.pageTexts(1).contains(QStringLiteral("Carstens, Ole")));
}

TEST_F(StartLists, WithoutEntriesTheListSaysSoAndStartsNoDocument)
{
    // Without a current event, race 0 finds no entries, and the lists stop before a document or a
    // progress run begins.
    saveCurrentEvent(0);
    // The three functions share one signature, which lets them stand in one list of function
    // pointers; each call needs an answer of its own.
    for (auto print : {PL_PrintStartlisteAK, PL_PrintStartlisteSTN, PL_PrintStartlisteTN}) {
        ui->answerMessage(ui::Ok, kNoData);
        EXPECT_FALSE(print(doc, state, 0, filterOf(QStringLiteral("-")), printed));
    }
    EXPECT_FALSE(printed);
    EXPECT_EQ(doc.PageCount(), 0);
    EXPECT_TRUE(ui->progressStarts.empty());
    EXPECT_EQ(ui->shown().back().style, int(ui::Information));
}

TEST_F(StartLists, ADatabaseFailureIsReportedWithTheListsTextAndName)
{
    // Removing the stored query makes the list fail when it asks for its rows.
    race->deleteQueryDef(QStringLiteral("pS_GetStartlisteAK"));
    ui->answerError(QStringLiteral("w"), QStringLiteral("PL_PrintStartlisteAK"));
    EXPECT_FALSE(byClass(1));
    ASSERT_EQ(ui->errors().size(), 1u);
    EXPECT_EQ(ui->errors()[0].message, QStringLiteral("Fehler in Funktion PL_PrintStartlisteAK"));

    race->deleteQueryDef(QStringLiteral("pS_GetStartlisteSTN"));
    ui->answerError(QStringLiteral("w"), QStringLiteral("PL_PrintStartlisteSTN"));
    EXPECT_FALSE(PL_PrintStartlisteSTN(doc, state, 1, filterOf(QStringLiteral("-")), printed));
    EXPECT_EQ(ui->errors().back().message, QStringLiteral("There was a problem printing to your printer."));
    EXPECT_FALSE(printed);
    EXPECT_FALSE(ui->progressOpen);
}

TEST_F(StartLists, ThePdfCarriesTitlesRowsAndPageNumbers)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    addWomen(60);
    ASSERT_TRUE(byClass(1));
    ASSERT_EQ(doc.PageCount(), 2);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("startliste.pdf"));
    vsp::writePdf(doc, pdf);
    QProcess p;
    // The final "-" sends the text to standard output, and -layout keeps the columns side by side.
    p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    // pdftotext ends each page with a form feed, which would leave an empty last part, so empty
    // parts are dropped.
    const QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Frauen 30 (W30) / 10 km Lauf"))) << i;
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Name, Vorname"))) << i;
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Stadtlauf - 21244/Buchholz"))) << i;
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Seite %1").arg(i + 1))) << i;
    }
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Brandt, Eva")));
    // The 60 added women push Fuchs, the last of the men, to page two.
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Fuchs, Max")));
}

} // namespace
