/*
 * Runs PU_PrintUrkunde over a small fixture race and reads the drawn pages back as text, to pin
 * down places, filters, sorting, field values and failures. The fixture's ties and gaps make
 * class, overall and per-sex places tell apart; line() fills layout 7 and print() turns a Run into
 * the call's arguments. Layout lines and scripted answers must be in place before print(), because
 * the run uses both while it works. Several prints in one test share doc, printed and ui, so some
 * tests clear them in between.
 */
#include "certificates/singlecertificates.h"
#include "core/lastuser.h"
#include "lists/listfilter.h"
#include "platform/vsp/Document.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"
#include "support/pagereads.h"
#include "support/testhelpers.h"
#include "testlayout.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

constexpr qint32 kRace = RaceDayFixture::kHalfMarathon;
constexpr qint32 kLayout = 7;

// Race 4 of event 1 with three classes. Times (min:s) and clubs:
//   class 10 M40 (sort 2): Zander 30:00 (club 2), Ärger 31:00 (2), Becker 31:00
//   (3), Müller 33:00 (2) class 11 W40 (sort 1): Schulz 28:00 (2, w), Ohm 31:00
//   (3, w) class 12 M50 (sort 3): Nagel 31:00 (2)
// Class places 1 2 2 4 | 1 2 | 1; overall Schulz 1, Zander 2, the four at 31:00
// 3, Müller 7; men Zander 1, Ärger/Becker/Nagel 2, Müller 5; women Schulz 1,
// Ohm 2.
class SingleCertificates : public ::testing::Test {
protected:
    SingleCertificates()
    {
        // M40 alone gets a record time, 30:00. The sort indexes 2, 1, 3 differ from the key order
        // 10, 11, 12, so sorting by index and by key gives different page orders.
        day.addHalfMarathon({{10, 2, QStringLiteral("M40"), QStringLiteral("m"), QStringLiteral("00:30:00")},
                             {11, 1, QStringLiteral("W40"), QStringLiteral("w")},
                             {12, 3, QStringLiteral("M50"), QStringLiteral("m")}});
        struct Finisher {
            int key;
            const char *surname;
            int club;
            const char *sex;
            int ageClass;
            qint64 ms;
        };
        const Finisher finishers[] = {
            {20, "Zander", 2, "m", 10, 1'800'000}, {21, "Ärger", 2, "m", 10, 1'860'000},
            {22, "Becker", 3, "m", 10, 1'860'000}, {23, "Müller", 2, "m", 10, 1'980'000},
            {24, "Schulz", 2, "w", 11, 1'680'000}, {25, "Ohm", 3, "w", 11, 1'860'000},
            {26, "Nagel", 2, "m", 12, 1'860'000},
        };
        // Gross and net time are equal, so the expected places hold whichever of the two a ranking
        // uses.
        for (const Finisher &f : finishers)
            day.addRunner({.key = f.key,
                           .club = f.club,
                           .ageClass = f.ageClass,
                           .grossMs = f.ms,
                           .netMs = f.ms,
                           .surname = QString::fromUtf8(f.surname),
                           .sex = QString::fromLatin1(f.sex)});
    }

    void line(const QString &field, const QString &defaultText = QStringLiteral(" "))
    {
        testLayout.line(field, defaultText);
    }

    // The defaults ask for the whole half marathon: 0 leaves class, participant and place range
    // open, "a" takes both sexes. Designated initialisers must follow the declaration order, so
    // moving a member can break the tests that name several.
    struct Run {
        qint32 event = 1;
        qint32 race = kRace;
        qint32 ageClass = 0;
        qint32 participant = 0;
        qint32 layout = kLayout;
        QString association = QStringLiteral("-");
        bool startPass = false;
        qint32 from = 0;
        qint32 to = 0;
        qint32 sortKey = 3;
        QString sex = QStringLiteral("a");
    };
    void print(const Run &r)
    {
        ListFilter filter;
        filter.association = r.association;
        filter.startPass = r.startPass;
        filter.specialCode = QStringLiteral(" ");
        filter.refClubNumber = QStringLiteral("2101");
        PU_PrintUrkunde(doc, r.event, r.race, r.ageClass, r.participant, r.layout, filter, r.from, r.to, r.sortKey,
                        r.sex, printed);
    }
    // Page texts by the first text of the page (the surname line).
    QMap<QString, QStringList> pagesBySurname()
    {
        // The map is sorted by surname and says nothing about page order; surnames() serves for
        // that. TN Name must be the first layout line, and of two pages with the same first text
        // just the later would remain.
        QMap<QString, QStringList> pages;
        for (int p = 1; p <= doc.PageCount(); ++p) {
            const QStringList texts = doc.pageTexts(p);
            if (!texts.isEmpty())
                pages.insert(texts.first(), texts.mid(1));
        }
        return pages;
    }
    QStringList surnames() { return firstTexts(doc); }

    // day must stand before testLayout, whose initialiser already calls day.db().
    RaceDayFixture day;
    TestLayout testLayout{day.db(), kLayout};
    ScriptedUiGuard ui;
    vsp::Document doc;
    bool printed = false;
};

} // namespace

TEST_F(SingleCertificates, PlacesInClassOverallAmongMenAndWomen)
{
    line(QStringLiteral("TN Name"));
    line(QStringLiteral("WT Platzierung AK"));
    line(QStringLiteral("WT Platz Ges. Einlauf"));
    print({});
    EXPECT_TRUE(printed);
    EXPECT_FALSE(doc.IsDocOpen()) << "the run ends its document";
    const QMap<QString, QStringList> expected{
        {"Zander", {"1.", "2."}}, {"Ärger", {"2.", "3."}}, {"Becker", {"2.", "3."}}, {"Müller", {"4.", "7."}},
        {"Schulz", {"1.", "1."}}, {"Ohm", {"2.", "3."}},   {"Nagel", {"1.", "3."}},
    };
    EXPECT_EQ(pagesBySurname(), expected);
    EXPECT_EQ(doc.PageCount(), 7);

    doc.KillDoc();
    // Without the women Müller has Zander and the three men at 31:00 ahead of him, so 7. becomes
    // 5., while his class place stays 4.
    print({.sex = QStringLiteral("m")}); // men only, with the men's places
    const QMap<QString, QStringList> men{
        {"Zander", {"1.", "1."}}, {"Ärger", {"2.", "2."}}, {"Becker", {"2.", "2."}},
        {"Müller", {"4.", "5."}}, {"Nagel", {"1.", "2."}},
    };
    EXPECT_EQ(pagesBySurname(), men);

    doc.KillDoc();
    print({.sex = QStringLiteral("w")});
    EXPECT_EQ(pagesBySurname(), (QMap<QString, QStringList>{{"Schulz", {"1.", "1."}}, {"Ohm", {"2.", "2."}}}));
}

TEST_F(SingleCertificates, TheListFilterChangesPlacesThePrintFiltersDoNot)
{
    line(QStringLiteral("TN Name"));
    line(QStringLiteral("WT Platzierung AK"));
    line(QStringLiteral("WT Platz Ges. Einlauf"));
    // Without Becker, Müller has two ahead of him in class (3.) and Schulz, Zander, Ärger and
    // Nagel ahead overall (5.).
    print({.association = QStringLiteral("NLV")}); // club 2 only: Becker and Ohm are neither
                                                   // printed nor counted
    EXPECT_EQ(pagesBySurname(), (QMap<QString, QStringList>{{"Zander", {"1.", "2."}},
                                                            {"Ärger", {"2.", "3."}},
                                                            {"Müller", {"3.", "5."}},
                                                            {"Schulz", {"1.", "1."}},
                                                            {"Nagel", {"1.", "3."}}}));
    doc.KillDoc();
    print({.participant = 23}); // Müller alone keeps his places among all
    EXPECT_EQ(pagesBySurname(), (QMap<QString, QStringList>{{"Müller", {"4.", "7."}}}));
    doc.KillDoc();
    print({.ageClass = 11});
    EXPECT_EQ(surnames(), (QStringList{"Schulz", "Ohm"}));
}

TEST_F(SingleCertificates, PlaceRangeAndTheDocumentsEnd)
{
    line(QStringLiteral("TN Name"));
    // Class places 1, 2, 2 fall into 1..3. A page opened ahead for Müller's row would show up as a
    // fourth.
    print({.ageClass = 10, .from = 1, .to = 3, .sortKey = 2});
    EXPECT_EQ(doc.PageCount(), 3) << "Müller (place 4) is the last row and leaves no page behind";
    EXPECT_FALSE(surnames().contains(QStringLiteral("Müller")));
    EXPECT_TRUE(printed);

    // The run above left printed true and its window in progressStarts; without the reset the
    // checks below would read old results.
    printed = false;
    ui->progressStarts.clear();
    // Müller does hold class place 4, yet no page comes out: once from is set, to = 0 is a real
    // upper limit, and no place is both at least 4 and at most 0. The progress still counts all
    // seven rows.
    print({.from = 4, .to = 0});
    EXPECT_EQ(doc.PageCount(), 0) << "nothing drawn: the document is discarded";
    EXPECT_FALSE(printed);
    EXPECT_EQ(ui->progressStarts, std::vector<int>{7});
    EXPECT_EQ(ui->progressSteps, 7);
    EXPECT_FALSE(ui->progressOpen);

    // The range goes by class place: Zander, Schulz and Nagel each lead their class, whereas by
    // overall place Schulz would be alone.
    print({.from = 0, .to = 1});
    EXPECT_EQ(doc.PageCount(), 3) << "the class winners";
}

TEST_F(SingleCertificates, SortKeysOrderThePages)
{
    line(QStringLiteral("TN Name"));
    print({.sortKey = 4}); // by the surname's initial, umlauts after Z
    EXPECT_EQ(surnames(), (QStringList{"Becker", "Müller", "Nagel", "Ohm", "Schulz", "Zander", "Ärger"}));
    // Key 6 goes by time across the classes: Schulz 28:00, Zander 30:00, Müller 33:00. The order
    // of the four tied at 31:00 is left unchecked.
    print({.sortKey = 6});
    EXPECT_EQ(surnames().first(), QStringLiteral("Schulz"));
    EXPECT_EQ(surnames().mid(1, 1), QStringList{QStringLiteral("Zander")});
    EXPECT_EQ(surnames().last(), QStringLiteral("Müller"));
    print({.sortKey = 3}); // class sort index first: W40, M40, M50
    EXPECT_EQ(surnames().mid(0, 3), (QStringList{"Schulz", "Ohm", "Zander"}));
    EXPECT_EQ(surnames().last(), QStringLiteral("Nagel"));
    print({.sortKey = 0}); // the finish query's order: race, class key, time
    EXPECT_EQ(surnames().first(), QStringLiteral("Zander"));
    // mid(3) steps over Zander and the tied pair Ärger and Becker. Class key 10 then puts Müller
    // ahead of Schulz in class 11, though she is faster.
    EXPECT_EQ(surnames().mid(3), (QStringList{"Müller", "Schulz", "Ohm", "Nagel"}));
}

TEST_F(SingleCertificates, SingleCertificateValues)
{
    line(QStringLiteral("TN Name"));
    line(QStringLiteral("TN Vorname"));
    // The field's value goes where the % stands. For this field the value is the default text
    // itself, so the winner's page reads "Rekord: Rekord: %"; the inserted % is not replaced
    // again.
    line(QStringLiteral("Meister Text"), QStringLiteral("Rekord: %"));
    line(QStringLiteral("Gesamtname"), QStringLiteral("Team: %"));
    line(QStringLiteral("Platz Mannschaft"));
    line(QStringLiteral("STA Name"));
    line(QStringLiteral("Text"), QStringLiteral("Urkunde"));
    line(QStringLiteral("Gruss"), QStringLiteral("Urkunde"));
    line(QStringLiteral("KL Startgeld"));
    // Gruss is a field defined by data: names between § signs in its stored text are replaced,
    // which gives "Urkunde für Vorname Zander".
    day->execute(QStringLiteral(
        "INSERT INTO Urkundefeld (UKF_Name, UKF_Text) VALUES ('Gruss', '§Text§ für §TN Vorname§ §TN Name§')"));
    // 29:59.4 rounds to 29:59, under the record time 30:00; 29:59.6 would round
    // to 30:00.
    day->execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = 1799400 WHERE WT_REF = 20"));
    day->execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = 1799600 WHERE WT_REF = 21"));
    print({.ageClass = 10, .sortKey = 2});
    const QMap<QString, QStringList> pages = pagesBySurname();
    EXPECT_EQ(pages.value(QStringLiteral("Zander")), (QStringList{"Vorname", "Rekord: Rekord: %", "Team:", "-?\?\?-",
                                                                  "Urkunde", "Urkunde für Vorname Zander", "12,5"}));
    EXPECT_EQ(pages.value(QStringLiteral("Ärger")).at(1), QStringLiteral("Rekord:")) << "place 2 gets no note";
}

TEST_F(SingleCertificates, SplitItemsOnTheCertificate)
{
    storeSetting(QStringLiteral("Listendruck"), kResolutionKeyName, QStringLiteral("MillSek"));
    // The count is 2 but a single split is stored, so Zeit2 has nothing to show and "[%]" becomes
    // "[]".
    storeSetting(kLastUserSection, kSplitCountKeyName, QStringLiteral("2"));
    // 600250 ms is 10 minutes and 250 ms, printed as 00:10:00,250; the net item for the same split
    // ends in ,000.
    day->execute(QStringLiteral("INSERT INTO Zwischenzeit (ZZ_REF, WT_REF, ZZ_MillSek) VALUES (30, 20, 600250)"));
    line(QStringLiteral("TN Name"));
    line(QStringLiteral("WT Zeit1"));
    line(QStringLiteral("WT Zeit1 (netto)"));
    line(QStringLiteral("WT Zeit2 (netto)"), QStringLiteral("[%]"));
    print({.participant = 20});
    EXPECT_EQ(pagesBySurname().value(QStringLiteral("Zander")), (QStringList{"00:10:00,250", "00:10:00,000", "[]"}));
}

TEST_F(SingleCertificates, CertificatesPrintRegularInTheLayoutsOrientation)
{
    day->execute(QStringLiteral("UPDATE Urkunde SET UK_Orientation = 1 WHERE UK_REF = %1").arg(kLayout));
    line(QStringLiteral("TN Name"));
    // Font and header belong to the document and outlive a run, so the run has to set them itself,
    // or an earlier list would show through on the certificate.
    doc.setFontBold(true); // left so by an earlier list
    doc.setFontItalic(true);
    doc.setHeader(QStringLiteral("Kopf|x|y"));
    print({.participant = 20});
    ASSERT_EQ(doc.PageCount(), 1);
    const QFont font = doc.font(vsptest::findText(doc.page(1), QStringLiteral("Zander")).font);
    EXPECT_FALSE(font.bold());
    EXPECT_FALSE(font.italic());
    EXPECT_EQ(doc.page(1).orientation, 1);
    EXPECT_EQ(doc.pageTexts(1), QStringList{QStringLiteral("Zander")}) << "no header";
}

TEST_F(SingleCertificates, NothingFoundAndNoLines)
{
    line(QStringLiteral("TN Name"));
    day->execute(QStringLiteral("INSERT INTO Lauf (LA_REF, LA_Name, VA_REF, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis) "
                                "VALUES (5, 'leer', 1, 0, 1, 9)"));
    ui->answerMessage(ui::Ok, QStringLiteral("Keine Teilnehmer gefunden!"));
    print({.race = 5});
    EXPECT_EQ(ui->shown().back().style, ui::Information | ui::OkOnly);

    ui->answerMessage(ui::Ok, QStringLiteral("Bitte Urkundenzeilen definieren!"));
    print({.layout = 1}); // "Default Urkunde" has no lines
    EXPECT_EQ(ui->shown().back().style, ui::Information | ui::OkCancel);
    // Cancel here ends the same way as Ok above: a layout without lines, an unknown one and number
    // 0 all print nothing.
    ui->answerMessage(ui::Cancel, QStringLiteral("Bitte Urkundenzeilen definieren!"));
    print({.layout = 99}); // no such layout
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte Urkundenzeilen definieren!"));
    print({.layout = 0});

    // No event: race 0 finds nobody, although the file holds finishers.
    ui->answerMessage(ui::Ok, QStringLiteral("Keine Teilnehmer gefunden!"));
    print({.event = 0, .race = 0});

    EXPECT_FALSE(printed);
    EXPECT_EQ(doc.PageCount(), 0);
    EXPECT_FALSE(doc.IsDocOpen());
    EXPECT_TRUE(ui->progressStarts.empty());
}

// The run prints the event it is given, whichever event is current (1 here).
TEST_F(SingleCertificates, TheRunPrintsTheEventItNames)
{
    line(QStringLiteral("TN Name"));
    line(QStringLiteral("VA Veranstaltungsname"));
    line(QStringLiteral("VA Veranstaltungsdatum"));
    // Gerdes is the one finisher printed for event 2, so its race 3 and its race 0 must give the
    // same page.
    const QMap<QString, QStringList> herbstlauf{{"Gerdes", {"Herbstlauf", "03.10.2024"}}};
    print({.event = 2, .race = 3});
    EXPECT_EQ(pagesBySurname(), herbstlauf);
    print({.event = 2, .race = 0});
    EXPECT_EQ(pagesBySurname(), herbstlauf);
    // A race of another event than the one named finds nobody.
    ui->answerMessage(ui::Ok, QStringLiteral("Keine Teilnehmer gefunden!"));
    print({.event = 1, .race = 3});
    // An unused answer would mean the message never came and the run had found someone.
    EXPECT_TRUE(ui->allAnswersUsed());
    // Race 0: every race of the event, places across all of them.
    line(QStringLiteral("WT Platz Ges. Einlauf"));
    print({.event = 1, .race = 0, .sortKey = 6});
    // Race 0 stands for the races of the named event, not for those of every event.
    EXPECT_FALSE(pagesBySurname().contains(QStringLiteral("Gerdes")));
    EXPECT_EQ(surnames().first(), QStringLiteral("Fuchs")) << "1 second in race 1";
}

TEST_F(SingleCertificates, NullFieldsCountAsEmpty)
{
    line(QStringLiteral("TN Name"));
    line(QStringLiteral("VE Nummer"));
    line(QStringLiteral("WT Startnummer"));
    line(QStringLiteral("Gesamtname + Zeit"), QStringLiteral("(%)"));
    line(QStringLiteral("VA Veranstaltungsdatum"), QStringLiteral("am %"));
    // Nagel to the club without number; his entry without time text and start
    // number; the event without date.
    day->execute(QStringLiteral("UPDATE Teilnehmer SET VE_REF = 1 WHERE TN_REF = 26"));
    day->execute(QStringLiteral("UPDATE Wertung SET WT_Zeit = NULL, WT_StartNr = NULL WHERE WT_REF = 26"));
    day->execute(QStringLiteral("UPDATE Veranstaltung SET VA_Datum = NULL WHERE VA_REF = 1"));
    // Missing numbers come out as 0 and missing texts as nothing, while the fixed part of a
    // default text remains: "(%)" gives "()", and "am %" gives "am" with its end blank cut off.
    print({.participant = 26});
    EXPECT_TRUE(ui->errors().empty());
    EXPECT_EQ(pagesBySurname().value(QStringLiteral("Nagel")), (QStringList{"0", "0", "()", "am"}));
}

TEST_F(SingleCertificates, AFailureDiscardsTheDocument)
{
    TempFolder files;
    const QString broken = files.file(QStringLiteral("kaputt.bmp"));
    // The file exists but holds plain text, so the run fails on its content and not on a missing
    // path.
    writePlain(broken, "no picture");
    line(QStringLiteral("TN Name"));
    line(QStringLiteral("Bitmap Datei"), broken);
    ui->answerError(QStringLiteral("w"), QStringLiteral("PU_PrintUrkunde"));
    print({});
    // One report for seven finishers: the first failure ends the run.
    ASSERT_EQ(ui->errors().size(), 1u);
    EXPECT_EQ(ui->errors()[0].message, QStringLiteral("Fehler beim Urkundendruck!"));
    EXPECT_EQ(ui->errors()[0].number, 481);
    EXPECT_EQ(doc.PageCount(), 0);
    EXPECT_FALSE(printed) << "nothing half-built goes to the preview";
    EXPECT_EQ(doc.TextColor(), 0);
    EXPECT_FALSE(ui->progressOpen);
}

TEST_F(SingleCertificates, EveryPageOfARunSharesOnePictureOfEachFile)
{
    TempFolder files;
    const QString background = files.file(QStringLiteral("hintergrund.png"));
    const QString logo = files.file(QStringLiteral("logo.png"));
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(background));
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(logo));
    // arg() fills in %1 and leaves ?1 for the bound path, whose characters then need no quoting.
    day->execute(QStringLiteral("UPDATE Urkunde SET UK_Hintergrund = ?1 WHERE UK_REF = %1").arg(kLayout), {background});
    line(QStringLiteral("TN Name"));
    line(QStringLiteral("Bitmap Datei"), logo);
    print({});
    ASSERT_EQ(doc.PageCount(), 7);
    // A copy per page would hold the decoded file once for every finisher.
    std::vector<qint64> first;
    for (int p = 1; p <= doc.PageCount(); ++p) {
        const auto pictures = vsptest::itemsOf<vsp::PictureItem>(doc.page(p));
        ASSERT_EQ(pictures.size(), 2u) << "page " << p;
        EXPECT_EQ(pictures[0].image.pixelColor(0, 0), QColor(Qt::red)) << "the background first";
        EXPECT_EQ(pictures[1].image.pixelColor(0, 0), QColor(Qt::blue));
        // Page 1 supplies the keys the later pages are held against. QImage copies that share
        // their pixels have the same cacheKey, while loading a file again gives a new key even for
        // equal pixels.
        if (first.empty())
            first = {pictures[0].image.cacheKey(), pictures[1].image.cacheKey()};
        EXPECT_EQ(pictures[0].image.cacheKey(), first[0]) << "page " << p;
        EXPECT_EQ(pictures[1].image.cacheKey(), first[1]) << "page " << p;
    }
}
