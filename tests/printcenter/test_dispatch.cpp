#include "printcentertesting.h"

#include "core/lastuser.h"
#include "core/printsettings.h"
#include "platform/base/AppError.h"
#include "platform/base/errors.h"
#include "platform/base/settingswrites.h"
#include "platform/vsp/PrintTarget.h"
#include "printcenter/labelseam.h"
#include "support/TempFolder.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>

namespace {

const QString kNothing = QStringLiteral("Nichts zum ausgeben gefunden!");

// The print window with printing going to a PDF file of the test.
class DispatchTest : public PrintWindowTest {
protected:
    DispatchTest() { vsp::PrintTarget::instance().setOutputFile(pdf); }
    ~DispatchTest() override
    {
        vsp::PrintTarget::instance().setOutputFile(QString());
        setLabelPrinter(nullptr);
    }

    // Women of class W30 in race 1, start numbers from 300.
    void addWomen(int count)
    {
        dao::Transaction t(file.db());
        for (int i = 0; i < count; ++i) {
            run(QStringLiteral("INSERT INTO Teilnehmer (TN_REF, TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang,"
                               " TN_Geschlecht, TN_StartpassNr, TN_Zusatzinfo) VALUES (?,?,2,'Anna',1990,'w','1',' ')"),
                {100 + i, QStringLiteral("Läuferin%1").arg(i, 3, 10, QLatin1Char('0'))});
            file.addEntry({.wt = 100 + i,
                           .la = 1,
                           .kl = 2,
                           .di = 3,
                           .tn = 100 + i,
                           .startNr = 300 + i,
                           .platz = 0,
                           .grossMs = 0,
                           .netMs = 0});
        }
        t.commit();
    }

    // The start-list frame on race 1 "10 km".
    void startListsOfRace1()
    {
        showPage(1);
        pickText(QStringLiteral("cboLauf_200"), QStringLiteral("10 km"));
    }
    // The certificate page on event 1 "Stadtlauf".
    void certificatesOfEvent1()
    {
        showPage(0);
        pick(combo(QStringLiteral("cboVeranstaltung_100")), 0);
    }

    // Layout 1 "Default Urkunde" with one line: the surname.
    void layoutWithALine()
    {
        run(QStringLiteral("INSERT INTO Urkundezeilen (UK_REF, UKZ_Zeile, UKZ_DBField, UKZ_Fontname, UKZ_Fontbold, "
                           "UKZ_Fontsize, UKZ_Farbe, UKZ_XPos, UKZ_YPos, UKZ_DefaultText) "
                           "VALUES (1, 1, 'TN Name', 'Arial', 0, 12, 0, 1000, 1400, ' ')"));
    }

    void previewOff() { control<QCheckBox>(window, QStringLiteral("chkVorschau"))->setChecked(false); }
    void uncheck(const QString &name)
    {
        auto *option = control<QRadioButton>(window, name);
        option->group()->setExclusive(false);
        option->setChecked(false);
        option->group()->setExclusive(true);
    }

    // The pages of the PDF written last, as pdftotext reads them.
    QStringList pdfPages()
    {
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (tool.isEmpty() || !QFileInfo::exists(pdf))
            return {};
        QProcess p;
        p.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    }
    static bool hasPdfToText() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

    int messagesWith(const QString &text)
    {
        int count = 0;
        for (const auto &s : ui->shown())
            count += s.text.contains(text) ? 1 : 0;
        return count;
    }

    TempFolder folder;
    QString pdf = folder.file(QStringLiteral("druck.pdf"));
};

} // namespace

TEST_F(DispatchTest, NothingFoundForPrintButtonsButNeverForFileButtons)
{
    open();
    startListsOfRace1();
    // No order option set: nothing runs, the message in the window's caption.
    for (const char *name : {"ssoNachAltersklasse", "ssoNachStartnummer", "ssoNachNamen", "ssoNachVerein"})
        uncheck(QString::fromLatin1(name));
    ui->answerMessage(ui::Ok, kNothing);
    press(window, QStringLiteral("cmdDrucken_0"));
    EXPECT_EQ(ui->shown().back().title, QStringLiteral("Drucken"));

    // Rows found, every one filtered out.
    control<QRadioButton>(window, QStringLiteral("ssoNachStartnummer"))->setChecked(true);
    combo(QStringLiteral("cboSonderwertung_200"))->setText(QStringLiteral("ZZ"));
    ui->answerMessage(ui::Ok, kNothing);
    press(window, QStringLiteral("cmdDrucken_0"));
    EXPECT_TRUE(window->vsPrinter().isHidden());
    EXPECT_EQ(messagesWith(kNothing), 2);

    // The file outputs end silently, also when the dialog is cancelled (an
    // unscripted message would fail the test).
    for (int index : {5, 6, 7, 9, 10, 11}) {
        ui->answerFile(QString());
        window->DoPrintOutput(index);
    }
    EXPECT_EQ(messagesWith(kNothing), 2);
    EXPECT_TRUE(window->vsPrinter().isHidden());
}

// GIVEN a race picked in the start lists' box, WHEN the user types another
// race's name over it (case and outer blanks as they come) and clicks
// "Vorschau", THEN the preview shows the start list of the race the box names
// then; a name of no race, or of two, gives way to the race picked.
TEST_F(DispatchTest, AStartListIsOfTheRaceItsBoxShowsAlsoWhenItsNameWasTyped)
{
    const struct {
        const char *picked, *typed, *shown;
        const char *listed, *notListed;
    } cases[] = {
        {"5 km", "10 km", "10 km", "Fuchs, Max", "Ehlers, Tom"},
        {"10 km", "5 km", "5 km", "Ehlers, Tom", "Fuchs, Max"},
        {"5 km", " HERBST 10 km ", "Herbst 10 km", "Gerdes, Paul", "Ehlers, Tom"},
        {"5 km", "10", "5 km", "Ehlers, Tom", "Fuchs, Max"},
    };
    // The list offers the races of every event.
    run(QStringLiteral("UPDATE Lauf SET LA_Name = 'Herbst 10 km' WHERE LA_REF = 3"));
    open();
    showPage(1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        pickText(QStringLiteral("cboLauf_200"), QString::fromLatin1(c.picked));
        widgets::DataCombo *races = combo(QStringLiteral("cboLauf_200"));
        typeOver(races, QString::fromLatin1(c.typed));
        QTest::mouseClick(control<QPushButton>(window, QStringLiteral("cmdDrucken_0")), Qt::LeftButton);
        EXPECT_EQ(races->text(), QString::fromLatin1(c.shown));
        ASSERT_FALSE(window->vsPrinter().isHidden());
        const QStringList texts = window->vsPrinter().pageTexts(1);
        EXPECT_TRUE(texts.contains(QString::fromLatin1(c.listed))) << texts.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(texts.contains(QString::fromLatin1(c.notListed)));
    }
}

// GIVEN "5 km" on the certificate page and a class "Männer" in both 5 km and
// the half marathon, WHEN the user types "Halbmarathon" into the race box of
// another page, comes back and types "Männer" into the class box, THEN the
// certificates printed are those of 5 km's men: the class list is the page's
// own race's.
TEST_F(DispatchTest, CertificatesAreOfTheRaceTheirPageShowsWhateverAnotherPagesRace)
{
    layoutWithALine();
    file.addHalfMarathon({{.key = 10, .sort = 1, .code = QStringLiteral("MHM"), .sex = QStringLiteral("m")}});
    run(QStringLiteral("UPDATE Altersklasse SET KL_Beschreibung = 'Männer' WHERE KL_REF IN (3, 10)"));
    file.addRunner({.key = 20,
                    .club = 2,
                    .ageClass = 10,
                    .grossMs = 5400000,
                    .netMs = 5400000,
                    .surname = QStringLiteral("Halbmarathoni")});
    run(QStringLiteral("UPDATE Wertung SET WT_Platz = 1 WHERE WT_REF = 20"));
    open();
    certificatesOfEvent1();
    press(window, QStringLiteral("cmdAllTN_100"));
    pickText(QStringLiteral("cboEinzelUrkunde"), QStringLiteral("Default Urkunde"), QStringLiteral("Name"));
    const struct {
        int page;
        const char *race;
    } otherPages[] = {{1, "cboLauf_200"}, {1, "cboLauf_201"}, {4, "cboLauf_500"}, {5, "cboLauf_600"}};
    control<QTabWidget>(window, QStringLiteral("sstStaffel"))->setCurrentIndex(0);
    for (const auto &other : otherPages) {
        SCOPED_TRACE(other.race);
        showPage(0);
        pickText(QStringLiteral("cboLauf_100"), QStringLiteral("5 km"));
        showPage(other.page);
        widgets::DataCombo *race = combo(QString::fromLatin1(other.race));
        typeOver(race, QStringLiteral("Halbmarathon"));
        QTest::keyClick(race, Qt::Key_Tab);
        ASSERT_EQ(race->text(), QStringLiteral("Halbmarathon"));

        showPage(0);
        EXPECT_EQ(shown(QStringLiteral("cboLauf_100")), QStringLiteral("5 km"));
        widgets::DataCombo *classes = combo(QStringLiteral("cboAltersklasse_100"));
        typeOver(classes, QStringLiteral("Männer"));
        QTest::keyClick(classes, Qt::Key_Tab);
        EXPECT_EQ(box(QStringLiteral("edtKL_Index_100")), QStringLiteral("3"));
        QTest::mouseClick(control<QPushButton>(window, QStringLiteral("cmdDrucken_2")), Qt::LeftButton);
        ASSERT_FALSE(window->vsPrinter().isHidden());
        QStringList printed;
        for (int p = 1; p <= window->vsPrinter().PageCount(); ++p)
            printed << window->vsPrinter().pageTexts(p);
        EXPECT_TRUE(printed.contains(QStringLiteral("Ehlers"))) << printed.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(printed.contains(QStringLiteral("Carstens")));
        EXPECT_FALSE(printed.contains(QStringLiteral("Halbmarathoni")));
        press(window, QStringLiteral("cmdClosePreview"));
    }
    EXPECT_EQ(messagesWith(kNothing), 0);
}

TEST_F(DispatchTest, PreviewOffPrintsEveryPageAndThePreviewPrintsAllOrThePageShown)
{
    if (!hasPdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    addWomen(280);
    open();
    startListsOfRace1();
    control<QRadioButton>(window, QStringLiteral("ssoNachStartnummer"))->setChecked(true);
    vsp::VSPrinter &printer = window->vsPrinter();

    press(window, QStringLiteral("cmdDrucken_0"));
    ASSERT_FALSE(printer.isHidden());
    const int pages = printer.PageCount();
    ASSERT_GE(pages, 4);
    EXPECT_FALSE(QFileInfo::exists(pdf)) << "a preview prints nothing";
    // The preview's page shown is page 3; "aktuelle" prints it alone.
    printer.setPreviewPage(3);
    const QStringList third = printer.pageTexts(3);
    press(window, QStringLiteral("cmdPrint_0"));
    QStringList printedPages = pdfPages();
    ASSERT_EQ(printedPages.size(), 1);
    const QStringList rowsOfPage3 = third.filter(QStringLiteral("Läuferin"));
    ASSERT_FALSE(rowsOfPage3.isEmpty());
    for (const QString &name : rowsOfPage3)
        EXPECT_TRUE(printedPages[0].contains(name)) << name.toStdString();
    EXPECT_FALSE(printedPages[0].contains(printer.pageTexts(2).filter(QStringLiteral("Läuferin")).value(0)));
    press(window, QStringLiteral("cmdPrint_4"));
    EXPECT_EQ(pdfPages().size(), pages);

    // Preview off: straight to the printer with every page, nothing shown.
    QFile::remove(pdf);
    press(window, QStringLiteral("cmdClosePreview"));
    previewOff();
    press(window, QStringLiteral("cmdDrucken_0"));
    EXPECT_TRUE(printer.isHidden());
    EXPECT_EQ(pdfPages().size(), pages);

    // "PDF": printed at once, no document left behind.
    QFile::remove(pdf);
    press(window, QStringLiteral("sscPDF_0"));
    EXPECT_EQ(pdfPages().size(), pages);
    EXPECT_EQ(printer.PageCount(), 0);
    EXPECT_TRUE(printer.isHidden());
}

TEST_F(DispatchTest, AGeneratorFailingMidwayLeavesNoDocument)
{
    addWomen(120);
    open();
    startListsOfRace1();
    control<QRadioButton>(window, QStringLiteral("ssoNachStartnummer"))->setChecked(true);
    vsp::VSPrinter &printer = window->vsPrinter();
    QObject::connect(&printer, &vsp::VSPrinter::newPageStarted, &printer, [](int page) {
        if (page == 2)
            throw AppError{err::DiskFull, QStringLiteral("test"), QStringLiteral("Datenträger voll")};
    });
    ui->answerError(QStringLiteral("w"), QStringLiteral("PL_PrintStartlisteSTN"));
    press(window, QStringLiteral("cmdDrucken_0"));
    EXPECT_EQ(ui->errors().size(), 1u);
    EXPECT_TRUE(printer.isHidden());
    EXPECT_EQ(printer.PageCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

TEST_F(DispatchTest, CertificateRefusalsComeInTheirOrder)
{
    open();
    certificatesOfEvent1();
    auto refused = [this](const char *text) {
        ui->answerMessage(ui::Ok, QString::fromUtf8(text));
        bool printed = false;
        EXPECT_FALSE(window->PrintUrkundenEtiketten(printed, 3, QStringLiteral("a"))) << text;
        EXPECT_FALSE(printed);
    };
    // The event chosen, the race and class "all", no participant yet.
    ASSERT_EQ(box(QStringLiteral("edtTN_Index_100")), QString());
    refused("Keine Teilnehmer angegeben!");
    keyBox(QStringLiteral("edtKL_Index_100"))->setText(QStringLiteral("M30"));
    refused("Keine Altersklasse angegeben!");
    keyBox(QStringLiteral("edtKL_Index_100"))->setText(QStringLiteral(" "));
    refused("Keine Altersklasse angegeben!");
    keyBox(QStringLiteral("edtLA_Index_100"))->setText(QString());
    refused("Keine Lauf angegeben!");
    keyBox(QStringLiteral("edtVA_Index_100"))->setText(QString());
    refused("Keine Veranstaltung angegeben!");
}

TEST_F(DispatchTest, AllClassesSortedAsksThenPrintsEachClassDirectly)
{
    layoutWithALine();
    open();
    certificatesOfEvent1();
    press(window, QStringLiteral("cmdAllTN_100"));
    pickText(QStringLiteral("cboLauf_100"), QStringLiteral("10 km"));
    pickText(QStringLiteral("cboEinzelUrkunde"), QStringLiteral("Default Urkunde"), QStringLiteral("Name"));
    pickText(QStringLiteral("cboAltersklasse_100"), QStringLiteral("Alle Altersklassen (sortiert)"));
    vsp::VSPrinter &printer = window->vsPrinter();
    int documents = 0;
    QObject::connect(&printer, &vsp::VSPrinter::newPageStarted, &printer, [&documents](int page) {
        if (page == 1)
            ++documents;
    });

    ui->answerMessage(ui::No, QStringLiteral("direkt Ausgedruckt!"));
    press(window, QStringLiteral("cmdDrucken_2"));
    EXPECT_EQ(documents, 0);
    EXPECT_FALSE(QFileInfo::exists(pdf));
    // The list is back on "Alle Altersklassen", and so is the key.
    EXPECT_EQ(shown(QStringLiteral("cboAltersklasse_100")), QStringLiteral("Alle Altersklassen"));
    EXPECT_EQ(box(QStringLiteral("edtKL_Index_100")), QStringLiteral("0"));

    pickText(QStringLiteral("cboAltersklasse_100"), QStringLiteral("Alle Altersklassen (sortiert)"));
    ui->answerMessage(ui::Yes, QStringLiteral("direkt Ausgedruckt!"));
    press(window, QStringLiteral("cmdDrucken_2"));
    // Race 1 has two classes with finishers: two documents, both printed.
    EXPECT_EQ(documents, 2);
    EXPECT_TRUE(QFileInfo::exists(pdf));
    EXPECT_TRUE(printer.isHidden());
    EXPECT_EQ(shown(QStringLiteral("cboAltersklasse_100")), QStringLiteral("Alle Altersklassen"));

    // What the list shows is what prints next: every class, in one document, not only the last one.
    const int pagesOfTheLastClass = printer.PageCount();
    press(window, QStringLiteral("cmdDrucken_2"));
    EXPECT_EQ(documents, 3);
    EXPECT_GT(printer.PageCount(), pagesOfTheLastClass);
}

TEST_F(DispatchTest, AnAssociationTakesAnEmptyParticipantAndLabelsGoToTheInstalledPrinter)
{
    layoutWithALine();
    std::vector<LabelRun> labelRuns;
    setLabelPrinter([&labelRuns](vsp::Document &document, ListPrintState &, const LabelRun &run, bool &printed) {
        labelRuns.push_back(run);
        document.StartDoc();
        document.setText(QStringLiteral("Etikett"));
        printed = true;
    });
    open();
    certificatesOfEvent1();
    pickText(QStringLiteral("cboLauf_100"), QStringLiteral("10 km"));
    keyBox(QStringLiteral("edtLB_Index_100"))->setText(QStringLiteral("5"));
    vsp::VSPrinter &printer = window->vsPrinter();

    // An association chosen: no participant needed, certificates only.
    keyBox(QStringLiteral("edtLVA_Kz_100"))->setText(QStringLiteral("NLV"));
    ASSERT_EQ(box(QStringLiteral("edtTN_Index_100")), QString());
    press(window, QStringLiteral("cmdDrucken_2"));
    EXPECT_FALSE(printer.isHidden());
    EXPECT_GT(printer.PageCount(), 0);
    EXPECT_TRUE(labelRuns.empty());

    // No association, a label layout alone: the label printer gets the page's keys.
    keyBox(QStringLiteral("edtLVA_Kz_100"))->setText(QStringLiteral("-"));
    press(window, QStringLiteral("cmdAllTN_100"));
    keyBox(QStringLiteral("edtUK_Index_100"))->setText(QString());
    control<QLineEdit>(window, QStringLiteral("edtUKDvon"))->setText(QStringLiteral("2"));
    control<QLineEdit>(window, QStringLiteral("edtUKDbis"))->setText(QStringLiteral("7"));
    press(window, QStringLiteral("cmdDrucken_2"));
    ASSERT_EQ(labelRuns.size(), 1u);
    const LabelRun &run = labelRuns.front();
    EXPECT_EQ(std::tuple(run.event, run.race, run.ageClass, run.participant, run.layout, run.placeFrom, run.placeTo),
              std::tuple(1, 1, 0, 0, 5, 2, 7));
    EXPECT_EQ(printer.pageTexts(1), QStringList{QStringLiteral("Etikett")});

    // Without a label printer a label layout prints nothing.
    setLabelPrinter(nullptr);
    ui->answerMessage(ui::Ok, kNothing);
    press(window, QStringLiteral("cmdDrucken_2"));
    EXPECT_EQ(labelRuns.size(), 1u);
}

TEST_F(DispatchTest, ResultTeamAndRelayButtonsReachTheirOutputs)
{
    run(QStringLiteral("INSERT INTO Mannschaften (MA_REF, VA_REF, MA_Altersklassen, MA_Beschreibung, MA_Wertungsmodus,"
                       " MA_AnzTeilnehmer, MA_SortIndex) VALUES (1, 1, '/1/', 'Team M30', 0, 2, 1)"));
    open();
    saveCurrentEvent(1);
    vsp::VSPrinter &printer = window->vsPrinter();

    // Result list by class and the landscape class overview of the women.
    showPage(1);
    pickText(QStringLiteral("cboLauf_201"), QStringLiteral("10 km"));
    control<QRadioButton>(window, QStringLiteral("ssoAltersklassen"))->setChecked(true);
    press(window, QStringLiteral("cmdDrucken_1"));
    EXPECT_EQ(printer.Tag(), QStringLiteral("Gesamteinlauf"));
    EXPECT_FALSE(printer.isHidden());
    control<QRadioButton>(window, QStringLiteral("ssoEinlaufliste_2"))->setChecked(true);
    control<QRadioButton>(window, QStringLiteral("optQuerformat"))->setChecked(true);
    press(window, QStringLiteral("cmdDrucken_1"));
    EXPECT_EQ(printer.Tag(), QStringLiteral("Klassenübersicht"));
    EXPECT_TRUE(printer.pageTexts(1).contains(QStringLiteral("Brandt, Eva")));
    EXPECT_FALSE(printer.pageTexts(1).contains(QStringLiteral("Albers, Jan")));

    // The team ranking of the current event, then its "PDF": printed, no document left.
    showPage(2);
    keyBox(QStringLiteral("edtDisplay_0"))->setText(QStringLiteral("-"));
    keyBox(QStringLiteral("edtDisplay_1"))->setText(QStringLiteral("-"));
    press(window, QStringLiteral("cmdDrucken_4"));
    EXPECT_EQ(printer.Tag(), QStringLiteral("Mannschaftswertung_Gesamt"));
    EXPECT_FALSE(printer.isHidden());
    EXPECT_TRUE(printer.pageTexts(1).contains(QStringLiteral("Team M30")));
    press(window, QStringLiteral("sscPDF_2"));
    EXPECT_TRUE(QFileInfo::exists(pdf));
    EXPECT_EQ(printer.PageCount(), 0);

    // A relay race without relays: the relay's own message, never "nothing found".
    showPage(5);
    pickText(QStringLiteral("cboLauf_600"), QStringLiteral("10 km"));
    keyBox(QStringLiteral("edtDisplay_4"))->setText(QStringLiteral("-"));
    ui->answerMessage(ui::Ok, QStringLiteral("Keine Daten gefunden!"));
    press(window, QStringLiteral("cmdDrucken_13"));
    EXPECT_EQ(messagesWith(kNothing), 0);
}

// The lists print the current event with its own header and footer texts on
// every page, in the preview and in the PDF: Stadtlauf's as the window opens,
// also while the certificate page names Herbstlauf, and Herbstlauf's once it
// is made current (its texts with it, as the events window writes them) while
// the window stays open.
TEST_F(DispatchTest, ListsCarryTheCurrentEventsHeaderAndFooterAlsoAfterItChanged)
{
    // The test's own settings store starts empty: Stadtlauf is made current
    // with the texts it was made current with.
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("1"));
    storeSetting(QStringLiteral("Listendruck"), QStringLiteral("Headertext"), QStringLiteral("Stadtlauf-Kopf"));
    storeSetting(QStringLiteral("Listendruck"), QStringLiteral("Footertext"), QStringLiteral("Stadtlauf-Fuß"));
    open();
    vsp::VSPrinter &printer = window->vsPrinter();
    const struct {
        const char *name;
        int page;
        const char *race;
        const char *button;
    } outputs[] = {
        {"result list", 1, "cboLauf_201", "cmdDrucken_1"},
        {"start list", 1, "cboLauf_200", "cmdDrucken_0"},
        {"relay list", 5, "cboLauf_600", "cmdDrucken_13"},
    };
    // Each event's race with relays.
    const struct {
        const char *name;
        std::function<void()> change;
        QString race, header, footer, other;
    } events[] = {
        {"as opened", [] {}, QStringLiteral("5 km"), QStringLiteral("Stadtlauf-Kopf"), QStringLiteral("Stadtlauf-Fuß"),
         QStringLiteral("Herbstlauf-")},
        {"the certificate page names Herbstlauf",
         [this] {
             showPage(0);
             pickText(QStringLiteral("cboVeranstaltung_100"), QStringLiteral("Herbstlauf 70173/Stuttgart"));
         },
         QStringLiteral("5 km"), QStringLiteral("Stadtlauf-Kopf"), QStringLiteral("Stadtlauf-Fuß"),
         QStringLiteral("Herbstlauf-")},
        {"Herbstlauf made current",
         [] {
             saveAppSettings({currentEventEntry(2), listHeaderTextEntry(QStringLiteral("Herbstlauf-Kopf")),
                              listFooterTextEntry(QStringLiteral("Herbstlauf-Fuß"))});
         },
         QStringLiteral("10 km"), QStringLiteral("Herbstlauf-Kopf"), QStringLiteral("Herbstlauf-Fuß"),
         QStringLiteral("Stadtlauf-")},
    };
    keyBox(QStringLiteral("edtDisplay_4"))->setText(QStringLiteral("-"));
    control<QRadioButton>(window, QStringLiteral("ssoAltersklassen"))->setChecked(true);
    for (const auto &e : events) {
        SCOPED_TRACE(e.name);
        e.change();
        for (const auto &output : outputs) {
            SCOPED_TRACE(output.name);
            showPage(output.page);
            pickText(QString::fromLatin1(output.race), e.race);
            press(window, QString::fromLatin1(output.button));
            ASSERT_GT(printer.PageCount(), 0);
            for (int p = 1; p <= printer.PageCount(); ++p) {
                const QStringList texts = printer.pageTexts(p);
                EXPECT_TRUE(texts.contains(e.header)) << p;
                EXPECT_TRUE(texts.contains(e.footer)) << p;
                EXPECT_FALSE(texts.join(QLatin1Char(' ')).contains(e.other)) << p;
            }
        }
    }

    if (!hasPdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    showPage(1);
    pickText(QStringLiteral("cboLauf_201"), QStringLiteral("10 km"));
    press(window, QStringLiteral("sscPDF_1"));
    const QStringList pages = pdfPages();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Herbstlauf-Kopf")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Herbstlauf-Fuß")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Stadtlauf-")));
}

// Two events "Stadtlauf": 1 at Buchholz (Albers, Brandt, Carstens, Fuchs,
// Ehlers), 2 at Hamburg (Gerdes), Hamburg current.
class TwoStadtlaeufe : public DispatchTest {
protected:
    TwoStadtlaeufe()
    {
        run(QStringLiteral(
            "UPDATE Veranstaltung SET VA_Name = 'Stadtlauf', VA_Ort = '20095/Hamburg' WHERE VA_REF = 2"));
        storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("2"));
        layoutWithALine();
    }
    static inline const QString kBuchholz = QStringLiteral("Stadtlauf 21244/Buchholz");
    static inline const QString kHamburg = QStringLiteral("Stadtlauf 20095/Hamburg");

    // Every text of the document the preview shows.
    QStringList printedTexts()
    {
        QStringList texts;
        for (int p = 1; p <= window->vsPrinter().PageCount(); ++p)
            texts << window->vsPrinter().pageTexts(p);
        return texts;
    }
};

// GIVEN Hamburg current and Gerdes (a Hamburg finisher) picked on the
// certificate page, WHEN Buchholz is chosen there with "Alle Läufe einer
// Veranstaltung", THEN the pick is gone ("Keine Teilnehmer angegeben!"), and
// every participant's certificates are Buchholz's, in the preview and in the
// PDF: none of Hamburg's.
TEST_F(TwoStadtlaeufe, TheCertificatePagePrintsTheEventItNamesAndDropsAPickOfAnother)
{
    open();
    showPage(0);
    ASSERT_EQ(shown(QStringLiteral("cboVeranstaltung_100")), kHamburg);
    press(window, QStringLiteral("cmdSelTN_100"));
    widgets::DataGrid *finishers = window->picker()->dbgTN();
    ASSERT_EQ(finishers->rowCount(), 1);
    clickRow(finishers, 0);
    press(window, QStringLiteral("cmdTNok"));
    ASSERT_EQ(box(QStringLiteral("edtTN_Index_100")), QStringLiteral("7"));

    pickText(QStringLiteral("cboVeranstaltung_100"), kBuchholz);
    EXPECT_EQ(box(QStringLiteral("edtTN_Index_100")), QString());
    EXPECT_EQ(control<QLineEdit>(window, QStringLiteral("edtTeilnehmer_100"))->text(), QString());
    EXPECT_EQ(shown(QStringLiteral("cboLauf_100")), QStringLiteral("Alle Läufe einer Veranstaltung"));
    ui->answerMessage(ui::Ok, QStringLiteral("Keine Teilnehmer angegeben!"));
    press(window, QStringLiteral("cmdDrucken_2"));
    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_TRUE(window->vsPrinter().isHidden());

    press(window, QStringLiteral("cmdAllTN_100"));
    pickText(QStringLiteral("cboEinzelUrkunde"), QStringLiteral("Default Urkunde"), QStringLiteral("Name"));
    press(window, QStringLiteral("cmdDrucken_2"));
    ASSERT_FALSE(window->vsPrinter().isHidden());
    const QStringList printed = printedTexts();
    for (const char *surname : {"Albers", "Brandt", "Carstens", "Ehlers"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(surname))) << surname;
    EXPECT_FALSE(printed.contains(QStringLiteral("Gerdes")));

    if (!hasPdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    press(window, QStringLiteral("cmdPrint_4"));
    const QString pdfText = pdfPages().join(QLatin1Char('\f'));
    EXPECT_TRUE(pdfText.contains(QStringLiteral("Albers")));
    EXPECT_FALSE(pdfText.contains(QStringLiteral("Gerdes")));
}

// GIVEN the participant picker open over Hamburg's finishers, WHEN Hamburg
// is deleted meanwhile and the user comes back to the window, THEN the
// certificate page shows no event and the picker is closed: no finisher of
// the event gone is taken from it.
TEST_F(TwoStadtlaeufe, ThePickerClosesWhenTheCertificatePageLeavesItsEvent)
{
    open();
    showPage(0);
    press(window, QStringLiteral("cmdSelTN_100"));
    ASSERT_TRUE(window->picker()->isVisible());
    ASSERT_EQ(window->picker()->dbgTN()->rowCount(), 1);
    for (const char *sql : {"DELETE FROM Wertung WHERE WT_REF = 9", "DELETE FROM Disziplin WHERE DI_REF = 5",
                            "DELETE FROM Altersklasse WHERE KL_REF = 4", "DELETE FROM Lauf WHERE LA_REF = 3",
                            "DELETE FROM Veranstaltung WHERE VA_REF = 2"})
        run(QString::fromLatin1(sql));
    host.activateAgain(window);
    EXPECT_EQ(box(QStringLiteral("edtVA_Index_100")), QStringLiteral("0"));
    EXPECT_FALSE(window->picker()->isVisible());
}

// GIVEN the print window opened with Buchholz current, WHEN the certificate
// page names Hamburg, THEN the pages without an event box still list and print
// Buchholz; WHEN Hamburg is made current while the window stays open, THEN
// their races, teams and "Meister" captions are Hamburg's and a start list and
// a team list print Hamburg's, in the preview and in the PDF.
TEST_F(TwoStadtlaeufe, ThePagesWithoutAnEventBoxListAndPrintTheCurrentEvent)
{
    run(QStringLiteral("INSERT INTO Mannschaften (MA_REF, VA_REF, MA_Altersklassen, MA_Beschreibung, MA_Wertungsmodus,"
                       " MA_AnzTeilnehmer, MA_SortIndex) VALUES (1, 1, '/1/', 'Team Buchholz', 0, 1, 1),"
                       " (2, 2, '/4/', 'Team Hamburg', 0, 1, 1)"));
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("1"));
    open();
    // What the pages without an event box show and print for an event.
    struct Shown {
        QStringList races, teams;
        const char *master;          // their "Meister" caption
        const char *listed, *absent; // in the start list of "10 km"
        const char *team;            // printed by the team page
    };
    const Shown buchholz{{"Alle Läufe einer Veranstaltung", "10 km", "5 km"},
                         {"Alle Mannschaften", "Team Buchholz"},
                         "Meister (21):",
                         "Albers, Jan",
                         "Gerdes, Paul",
                         "Team Buchholz"};
    const Shown hamburg{{"Alle Läufe einer Veranstaltung", "10 km"},
                        {"Alle Mannschaften", "Team Hamburg"},
                        "Meister (32):",
                        "Gerdes, Paul",
                        "Albers, Jan",
                        "Team Hamburg"};
    const struct {
        const char *what;
        std::function<void()> change;
        const Shown &shown;
    } cases[] = {
        {"as opened", [] {}, buchholz},
        {"the certificate page names Hamburg",
         [this] {
             showPage(0);
             pickText(QStringLiteral("cboVeranstaltung_100"), kHamburg);
         },
         buchholz},
        {"Hamburg made current", [] { saveCurrentEvent(2); }, hamburg},
    };
    vsp::VSPrinter &printer = window->vsPrinter();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(rowsOf(QStringLiteral("cboLauf_200")), c.shown.races);
        EXPECT_EQ(rowsOf(QStringLiteral("cboLauf_201")), c.shown.races);
        EXPECT_EQ(rowsOf(QStringLiteral("cboLauf_500")), c.shown.races.mid(1));
        EXPECT_EQ(rowsOf(QStringLiteral("cboLauf_600")), c.shown.races.mid(1));
        EXPECT_EQ(rowsOf(QStringLiteral("cboMannschaft")), c.shown.teams);
        for (int index : {200, 201, 300, 500})
            EXPECT_EQ(control<QLabel>(window, QStringLiteral("lblMeisterschaften_%1").arg(index))->text(),
                      QString::fromUtf8(c.shown.master))
                << index;

        showPage(1);
        pickText(QStringLiteral("cboLauf_200"), QStringLiteral("10 km"));
        press(window, QStringLiteral("cmdDrucken_0"));
        ASSERT_FALSE(printer.isHidden());
        EXPECT_TRUE(printer.pageTexts(1).contains(QString::fromUtf8(c.shown.listed)));
        EXPECT_FALSE(printer.pageTexts(1).contains(QString::fromUtf8(c.shown.absent)));
        press(window, QStringLiteral("cmdClosePreview"));

        showPage(2);
        pickText(QStringLiteral("cboMannschaft"), QString::fromUtf8(c.shown.team));
        keyBox(QStringLiteral("edtDisplay_0"))->setText(QStringLiteral("-"));
        press(window, QStringLiteral("cmdDrucken_4"));
        ASSERT_FALSE(printer.isHidden());
        EXPECT_TRUE(printer.pageTexts(1).contains(QString::fromUtf8(c.shown.team)));
        press(window, QStringLiteral("cmdClosePreview"));

        if (hasPdfToText()) {
            QFile::remove(pdf);
            showPage(1);
            press(window, QStringLiteral("sscPDF_0"));
            const QString pdfText = pdfPages().join(QLatin1Char('\f'));
            EXPECT_TRUE(pdfText.contains(QString::fromUtf8(c.shown.listed)));
            EXPECT_FALSE(pdfText.contains(QString::fromUtf8(c.shown.absent)));
        }
    }
    EXPECT_EQ(messagesWith(QStringLiteral("Mannschaft nicht gefunden!")), 0);
    // The certificate page keeps the event it names, and its organiser's caption.
    EXPECT_EQ(box(QStringLiteral("edtVA_Index_100")), QStringLiteral("2"));
    EXPECT_EQ(control<QLabel>(window, QStringLiteral("lblMeisterschaften_100"))->text(),
              QStringLiteral("Meister (32):"));
}

TEST_F(DispatchTest, APreviewOfFiveHundredPagesRendersOnlyThePageShown)
{
    open();
    vsp::VSPrinter &printer = window->vsPrinter();
    printer.StartDoc();
    for (int page = 1; page <= 500; ++page) {
        if (page > 1)
            printer.NewPage();
        printer.setText(QStringLiteral("Seite %1").arg(page));
    }
    const int before = printer.renderCount();
    window->showPreview();
    printer.grab();
    EXPECT_EQ(printer.PageCount(), 500);
    EXPECT_EQ(printer.renderCount() - before, 1);
}
