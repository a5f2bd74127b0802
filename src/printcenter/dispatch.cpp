// The output dispatch of the print window: every output button from
// discarding the last document to the preview, the printout or the message.

#include "certificates/singlecertificates.h"
#include "core/errordialog.h"
#include "core/lastuser.h"
#include "db/placement.h"
#include "lists/classoverview.h"
#include "lists/finishlists.h"
#include "lists/listframe.h"
#include "lists/startlists.h"
#include "platform/base/AppError.h"
#include "platform/base/ui.h"
#include "platform/vsp/VSPrinter.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/KeyBox.h"
#include "printcenter/PrintSettingsBar.h"
#include "printcenter/frmDruckerei.h"
#include "printcenter/labelseam.h"
#include "printcenter/listfiles.h"
#include "printcenter/receipts.h"
#include "teams/relayscoring.h"
#include "teams/teamscoring.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Shown by endOutput when an output of index 0 to 4 ran to its end without printing anything.
const QString kNothingFound = QStringLiteral("Nichts zum ausgeben gefunden!");

// The number a box holds; nothing when its text is no whole number.
std::optional<qint32> numberOf(const QString &text)
{
    // The flag separates a typed 0 from text that is no number, since toInt returns 0 for both: "
    // 12 " gives 12 and "0" gives 0, but "" and "12a" give nothing.
    bool ok = false;
    const qint32 value = text.trimmed().toInt(&ok);
    return ok ? std::optional<qint32>(value) : std::nullopt;
}

// Folds an empty or non-numeric box into key 0, so a caller that must tell "no number" from 0 has
// to use numberOf itself, as the age class check of PrintUrkundenEtiketten does.
qint32 keyIn(const widgets::KeyBox *box)
{
    return numberOf(box->text()).value_or(0);
}

// With none of the three options checked the result is None, not a guess at one of them.
RankingPageValues::Copies copiesOf(const QRadioButton *each, const QRadioButton *one, const QRadioButton *typed)
{
    if (each->isChecked())
        return RankingPageValues::Copies::EachMember;
    if (one->isChecked())
        return RankingPageValues::Copies::OnePerTeam;
    if (typed->isChecked())
        return RankingPageValues::Copies::Typed;
    return RankingPageValues::Copies::None;
}

// Places that bookings left owed in the event an output reads (the race's
// own; race 0: the current event's) are ranked before it reads them.
void rankOwedPlacesOfRace(qint32 race)
{
    rankOwedPlaces(listEventKey(race));
}

// The certificate page reads its own event, which need not be current (race
// 0: all its races); without one, the race's event; with neither, every event.
void rankOwedPlacesOfPage(qint32 event, qint32 race)
{
    if (event != 0)
        rankOwedPlaces(event);
    else if (race != 0)
        rankOwedPlacesOfRace(race);
    else
        rankEveryOwedEvent();
}

// A box of a selection set; the certificate page's when the set has none.
widgets::KeyBox *boxOf(const std::map<int, widgets::KeyBox *> &boxes, int set)
{
    // The fallback uses at(), which throws when key 100 is absent. Each map passed here therefore
    // needs its box 100, which certificatesPage creates.
    const auto it = boxes.find(set);
    return it != boxes.end() ? it->second : boxes.at(100);
}

} // namespace

// Button 2 with key 9999 in the class box prints all age classes in one run; any other click is a
// single output.
void frmDruckerei::cmdDrucken_Click(int index)
{
    if (index != 2 || keyIn(m_c.edtKL_Index.at(100)) != 9999) {
        DoPrintOutput(index);
        return;
    }
    const QString question = QStringLiteral("Achtung! Es werden in diesem Modus alle Urkunde\r"
                                            "direkt Ausgedruckt! Es erfolgt keine Vorschau!\rUrkunden drucken?");
    widgets::DataCombo *classes = m_c.cboAltersklasse.at(100);
    const QString ref = QStringLiteral("REF");
    // The output reads the key box and not the list, so choosing a row is not enough: the row's
    // hidden REF has to be written to the box as well.
    auto apply = [&](int row) {
        classes->choose(row);
        write(m_c.edtKL_Index.at(100), classes->cell(ref));
    };
    // Either answer leads on to the reset to the first row below; only "Yes" prints.
    if (ui::MsgBox(question, ui::YesNo | ui::Information, windowTitle()) == ui::Yes) {
        // The rows are read once: printing must not change the list it walks.
        const int rows = classes->rows();
        // While this is set, endOutput sends each document straight to the printer even if the
        // preview is ticked. Otherwise each class would replace the preview of the one before it.
        m_allClasses = true;
        for (int row = 0; row < rows; ++row) {
            apply(row);
            const qint32 key = keyIn(m_c.edtKL_Index.at(100));
            // Rows without a class of their own are passed over: the keys 9999, 3, 0, 7 give two
            // outputs, for 3 and for 7. An AppError in one class is reported inside DoPrintOutput
            // and the loop goes on.
            if (key != 0 && key != 9999)
                DoPrintOutput(2);
        }
        m_allClasses = false;
    }
    // Back on the first row, and its key with it: a list showing "Alle
    // Altersklassen" over the last class's key would print that class alone.
    if (classes->rows() > 0)
        apply(0);
}

// Runs one output in a fixed order: drop the old document, let route build the new one, then let
// endOutput decide where it goes.
void frmDruckerei::DoPrintOutput(int index)
{
    m_printer->KillDoc();
    m_printer->setTag(QString());
    bool printed = false;
    QString kind;
    // Stays false when route throws, so an error and a generator that returned false end in the
    // same clean-up below, without endOutput and its "nothing found" message.
    bool finished = false;
    try {
        finished = route(index, printed, kind);
    } catch (const AppError &error) {
        PRJ_ShowError(error, QString(), QStringLiteral("DoPrintOutput"));
    }
    if (!finished) {
        // A generator that gave up leaves nothing half-built behind.
        m_printer->KillDoc();
        return;
    }
    endOutput(index, printed, kind);
}

// Returns false when the output was given up. True with printed still false means it ran but found
// nothing to print. kind is set to "H", "L" or "C" for outputs that endOutput must not preview or
// print.
bool frmDruckerei::route(int index, bool &printed, QString &kind)
{
    switch (index) {
    case 0:
        return runStartList(printed);
    case 1:
        return runResultList(printed);
    case 2: {
        // Stays 0 when no sort option is checked.
        int sortKey = 0;
        if (m_c.sscSortPlatz->isChecked())
            sortKey = 2;
        else if (m_c.sscSortAltersklasse->isChecked())
            sortKey = 3;
        else if (m_c.sscSortName->isChecked())
            sortKey = 4;
        else if (m_c.sscSortGesamteinlauf->isChecked())
            sortKey = 6;
        // Only the first letter of the chosen entry is passed on as the sex; an empty text passes
        // an empty string.
        return PrintUrkundenEtiketten(printed, sortKey, m_c.cboUrkundeGeschl->text().left(1));
    }
    case 3: {
        const ReceiptOptions options{m_c.sscInklErgebnisliste->isChecked(), m_c.edtWaehrung->text()};
        PL_PrintQuittung(*m_printer, m_state, options, keyIn(m_c.edtVE_Index.at(400)), keyIn(m_c.edtVA_Index.at(400)),
                         printed);
        return true;
    }
    case 4:
        runTeamRanking(printed, m_c.edtDisplay.at(0)->text().trimmed());
        return true;
    case 5:
    case 6:
    case 9:
    case 10:
        // These four leave kind empty. That is enough, because saveListFileOf leaves printed false
        // for them and endOutput shows no message above index 4.
        saveListFileOf(index, printed);
        return true;
    case 7:
        kind = QStringLiteral("H");
        saveListFileOf(index, printed);
        return true;
    case 8:
        kind = QStringLiteral("L");
        savePressList();
        return true;
    case 11:
        kind = QStringLiteral("C");
        saveListFileOf(index, printed);
        return true;
    case 13:
        runRelays(printed, kind);
        return true;
    // An unknown index counts as finished with nothing printed, and endOutput stays silent for it.
    default:
        return true;
    }
}

bool frmDruckerei::runStartList(bool &printed)
{
    const PageSelection page = startListFilter();
    using Generator = bool (*)(vsp::Document &, ListPrintState &, qint32, const ListFilter &, bool &);
    // Stays null when no option is checked. The function then returns true with printed untouched,
    // so the print button reports "nothing found" while the PDF button does nothing.
    Generator generator = nullptr;
    if (m_c.ssoNachAltersklasse->isChecked())
        generator = PL_PrintStartlisteAK;
    else if (m_c.ssoNachStartnummer->isChecked())
        generator = PL_PrintStartlisteSTN;
    else if (m_c.ssoNachNamen->isChecked())
        generator = PL_PrintStartlisteTN;
    else if (m_c.ssoNachVerein->isChecked())
        generator = PL_PrintStartlisteVE;
    if (!generator)
        return true;
    return generator(*m_printer, m_state, page.race, page.filter, printed);
}

bool frmDruckerei::runResultList(bool &printed)
{
    // The printed list by age class takes the association as typed.
    const bool byClass = resultListSex().isEmpty();
    const PageSelection page = resultListFilter(byClass);
    // Has to come before either generator runs, because both print places.
    rankOwedPlacesOfRace(page.race);
    if (!byClass) {
        // Landscape and portrait are separate generators with the same parameters; whatever is not
        // landscape is printed as portrait.
        auto generator = m_c.optQuerformat->isChecked() ? PL_PrintGesamteinlaufAlles : PL_PrintGesamteinlaufAllesHoch;
        return generator(*m_printer, m_state, page.race, page.sex, page.filter, printed);
    }
    // No sex was chosen, so only the list by age class is left. If that is not checked either,
    // nothing is printed.
    if (!m_c.ssoAltersklassen->isChecked())
        return true;
    return PL_PrintGesamteinlauf(*m_printer, m_state, page.race, page.filter, printed);
}

// The texts are handed on as typed, without a check for numbers here. raceText keeps its default;
// only relayPageValues fills it.
RankingPageValues frmDruckerei::teamPageValues() const
{
    RankingPageValues page;
    page.maxBlocks = m_c.edtMaxMANBloecke->text();
    page.copies = copiesOf(m_c.ssoUkJeder, m_c.ssoEineProMan, m_c.ssoNochMehr);
    page.copiesText = m_c.edtAnzManUrkunden->text();
    page.placeFrom = m_c.edtUKMvon->text();
    page.placeTo = m_c.edtUKMbis->text();
    return page;
}

RankingPageValues frmDruckerei::relayPageValues() const
{
    RankingPageValues page;
    page.maxBlocks = m_c.edtMaxStaffelBloecke->text();
    page.copies = copiesOf(m_c.ssoStaffelUkJeder, m_c.ssoStaffelEineProMan, m_c.ssoStaffelNochMehr);
    page.copiesText = m_c.edtAnzStaffelUrkunden->text();
    page.placeFrom = m_c.edtStaffelUKMvon->text();
    page.placeTo = m_c.edtStaffelUKMbis->text();
    page.raceText = m_c.cboLauf.at(600)->text();
    return page;
}

namespace {

// The team definition of the team page; "-" (all definitions) gives 0.
qint32 teamDefinition(const widgets::KeyBox *box)
{
    return box->text().trimmed() == QStringLiteral("-") ? 0 : keyIn(box);
}

// The file format of a relay list mode: "H" HTML, "C" CSV, none for the
// printed modes.
std::optional<ListFileFormat> relayFileFormat(const QString &mode)
{
    // The comparison is exact, so callers trim the box text first; "S", an empty text and any
    // other mode count as printed.
    if (mode == QLatin1String("H"))
        return ListFileFormat::Html;
    if (mode == QLatin1String("C"))
        return ListFileFormat::Csv;
    return std::nullopt;
}

} // namespace

void frmDruckerei::runTeamRanking(bool &printed, const QString &mode)
{
    rankOwedPlaces(currentEventKey());
    PL_Mannschaftswertung(*m_printer, m_state, teamPageValues(), currentEventKey(),
                          teamDefinition(m_c.edtDisplay.at(1)), teamFilter().filter, printed, mode, QString(), nullptr);
}

// Writes the list of one file button: 5, 6 and 7 are HTML, 9, 10 and 11 are CSV. Of these, 7 and
// 11 are team files, 5 and 10 result lists, 6 and 9 start lists.
void frmDruckerei::saveListFileOf(int index, bool &printed)
{
    printed = false;
    const ListFileFormat format = (index == 5 || index == 6 || index == 7) ? ListFileFormat::Html : ListFileFormat::Csv;
    // Team files read the current event and not a race, so they leave before the race filters are
    // built.
    if (index == 7 || index == 11) {
        rankOwedPlaces(currentEventKey());
        saveTeamFile(format, m_c.cboMannschaft->text(), *m_printer, m_state, teamPageValues(),
                     teamDefinition(m_c.edtDisplay.at(1)), teamFilter().filter, printed);
        return;
    }
    const bool resultList = index == 5 || index == 10;
    const PageSelection page = resultList ? resultListFilter() : startListFilter();
    // Start lists show no places, so only result lists pay for the ranking.
    if (resultList)
        rankOwedPlacesOfRace(page.race);
    ListFileRequest request;
    request.race = page.race;
    request.sex = page.sex;
    request.filter = page.filter;
    request.settings = m_state.mListSettings;
    // Stays empty when no matching option is checked and is passed on like that.
    std::optional<ListFileKind> kind;
    if (resultList) {
        if (!page.sex.isEmpty())
            kind = ListFileKind::Einlaufliste;
        else if (m_c.ssoAltersklassen->isChecked())
            kind = ListFileKind::Gesamteinlauf;
    } else if (m_c.ssoNachAltersklasse->isChecked()) {
        kind = ListFileKind::StartlisteAK;
    } else if (m_c.ssoNachStartnummer->isChecked()) {
        kind = ListFileKind::StartlisteSTN;
    } else if (m_c.ssoNachNamen->isChecked()) {
        kind = ListFileKind::StartlisteTN;
    } else if (m_c.ssoNachVerein->isChecked()) {
        kind = ListFileKind::StartlisteVE;
    }
    // The race list of the frame whose button was clicked: 201 belongs to the result lists, 200 to
    // the start lists.
    const QString raceText = m_c.cboLauf.at(resultList ? 201 : 200)->text();
    saveListFile(format, resultList, raceText, kind, request);
}

void frmDruckerei::enableListFileButtons()
{
    // A button serves several list kinds, so it is enabled as soon as one of them has a writer in
    // its format, whichever option is checked at the moment.
    auto any = [](ListFileFormat format, std::initializer_list<ListFileKind> kinds) {
        for (ListFileKind kind : kinds)
            if (listFileWriter(format, kind))
                return true;
        return false;
    };
    const auto starts = {ListFileKind::StartlisteAK, ListFileKind::StartlisteSTN, ListFileKind::StartlisteTN,
                         ListFileKind::StartlisteVE};
    const auto results = {ListFileKind::Gesamteinlauf, ListFileKind::Einlaufliste};
    m_c.cmdDrucken.at(5)->setEnabled(any(ListFileFormat::Html, results));
    m_c.cmdDrucken.at(6)->setEnabled(any(ListFileFormat::Html, starts));
    m_c.cmdDrucken.at(9)->setEnabled(any(ListFileFormat::Csv, starts));
    m_c.cmdDrucken.at(10)->setEnabled(any(ListFileFormat::Csv, results));
    m_c.cmdDrucken.at(7)->setEnabled(teamFileWriter(ListFileFormat::Html) != nullptr);
    m_c.cmdDrucken.at(11)->setEnabled(teamFileWriter(ListFileFormat::Csv) != nullptr);
    // The relay button serves every mode of its list; only a file mode needs a writer.
    const std::optional<ListFileFormat> relayFormat = relayFileFormat(m_c.edtDisplay.at(4)->text().trimmed());
    // Depends on the mode in the box at the time of the call: "S" enables the button at once, "H"
    // only if an HTML relay writer exists. After a change of mode this has to run again.
    m_c.cmdDrucken.at(13)->setEnabled(!relayFormat || relayFileWriter(*relayFormat) != nullptr);
}

void frmDruckerei::runRelays(bool &printed, QString &kind)
{
    // Cleared first so that the path of an earlier relay file cannot pass for one of this run.
    mStaffelFilePath.clear();
    // The mode doubles as the kind for endOutput: "H" and "C" end as files, while the other relay
    // modes go to the preview or the printer.
    kind = m_c.edtDisplay.at(4)->text().trimmed();
    const PageSelection page = relayFilter();
    // A start list needs no places, so it is printed before the ranking step.
    if (kind == QStringLiteral("S")) {
        PL_PrintStartlisteStaffel(*m_printer, m_state, page.race, page.filter, printed);
        return;
    }
    rankOwedPlacesOfRace(page.race);
    const std::optional<ListFileFormat> format = relayFileFormat(kind);
    PL_Staffelwertung(*m_printer, m_state, relayPageValues(), page.race, page.filter, printed, kind, mStaffelFilePath,
                      format ? relayFileWriter(*format) : nullptr);
}

// Checks the selection, then puts certificates and labels into the same document. A failed check
// returns false, so DoPrintOutput discards the document and the user sees only the message of that
// check.
bool frmDruckerei::PrintUrkundenEtiketten(bool &printed, int sortKey, const QString &sex)
{
    const int k = GetPageIndex();
    auto refuse = [this](const char *text) {
        ui::MsgBox(QString::fromUtf8(text), ui::Information, windowTitle());
        return false;
    };
    const QString association = m_c.edtLVA_Kz.at(100)->text();
    if (boxOf(m_c.edtVA_Index, k)->text().trimmed().isEmpty())
        return refuse("Keine Veranstaltung angegeben!");
    if (boxOf(m_c.edtLA_Index, k)->text().trimmed().isEmpty())
        return refuse("Keine Lauf angegeben!");
    // A class box without a number names no class either.
    if (!numberOf(boxOf(m_c.edtKL_Index, k)->text()))
        return refuse("Keine Altersklasse angegeben!");
    // The participant may be missing when an association is chosen, because "-" means no
    // association and anything else selects the participants by itself.
    if (boxOf(m_c.edtTN_Index, k)->text().trimmed().isEmpty() && association == QStringLiteral("-"))
        return refuse("Keine Teilnehmer angegeben!");

    const qint32 event = keyIn(boxOf(m_c.edtVA_Index, k));
    const qint32 race = keyIn(boxOf(m_c.edtLA_Index, k));
    // Runs after the checks, so a refused selection ranks nothing, and before PU_PrintUrkunde
    // reads the places.
    rankOwedPlacesOfPage(event, race);
    const qint32 ageClass = keyIn(boxOf(m_c.edtKL_Index, k));
    const qint32 participant = keyIn(boxOf(m_c.edtTN_Index, k));
    const qint32 certificate = keyIn(boxOf(m_c.edtUK_Index, k));
    const qint32 label = keyIn(boxOf(m_c.edtLB_Index, k));
    const PageSelection page = certificateFilter();
    auto certificates = [&] {
        PU_PrintUrkunde(*m_printer, event, race, ageClass, participant, certificate, page.filter, page.placeFrom,
                        page.placeTo, sortKey, sex, printed);
    };
    if (association != QStringLiteral("-")) {
        // An association's certificates; its labels are never printed.
        certificates();
        return true;
    }
    // Certificate key 0, also the result of an empty box, means labels only. The association
    // branch above does not make this test.
    if (certificate != 0)
        certificates();
    // Without a registered label printer the labels are skipped silently, and printed keeps what
    // the certificates set.
    if (label != 0 && labelPrinter()) {
        const LabelRun labels{event, race, ageClass, participant, label, page.placeFrom, page.placeTo};
        labelPrinter()(*m_printer, m_state, labels, printed);
    }
    return true;
}

void frmDruckerei::endOutput(int index, bool printed, const QString &kind)
{
    // File kinds have no document to show or to print.
    const bool toFile = kind == QStringLiteral("H") || kind == QStringLiteral("L") || kind == QStringLiteral("C");
    if (printed && !toFile) {
        m_bar->showPageNumber();
        // Straight to the printer for the run over all classes or with the preview unticked;
        // everything else is shown first.
        if (m_allClasses || !m_bar->previewOn()) {
            try {
                m_printer->PrintDoc();
            } catch (const AppError &error) {
                PRJ_ShowError(error, QString(), QStringLiteral("DoPrintOutput"));
            }
            return;
        }
        showPreview();
        return;
    }
    // File buttons and the relay button have an index above 4 and get no message from here.
    if (!printed && index >= 0 && index <= 4)
        ui::MsgBox(kNothingFound, ui::Information, windowTitle());
}

// Index 0 prints the page shown in the preview by giving it as both first and last page; any other
// index prints the whole document.
void frmDruckerei::cmdPrint_Click(int index)
{
    try {
        if (index == 0) {
            const int page = m_printer->PreviewPage();
            m_printer->PrintDoc(page, page);
        } else {
            m_printer->PrintDoc();
        }
    } catch (const AppError &error) {
        PRJ_ShowError(error, QString(), QStringLiteral("cmdPrint_Click"));
    }
}

// Counts differently from cmdDrucken_Click: index 2 is the team ranking here, not the
// certificates. It ignores the preview switch and shows no message when nothing was found.
void frmDruckerei::sscPDF_Click(int index)
{
    m_printer->KillDoc();
    m_printer->setTag(QString());
    bool printed = false;
    try {
        // Starts true because runTeamRanking reports no result; for it printed alone decides.
        bool finished = true;
        if (index == 0)
            finished = runStartList(printed);
        else if (index == 1)
            finished = runResultList(printed);
        else if (index == 2)
            runTeamRanking(printed, m_c.edtDisplay.at(0)->text().trimmed());
        if (finished && printed)
            m_printer->PrintDoc();
    } catch (const AppError &error) {
        PRJ_ShowError(error, QString(), QStringLiteral("sscPDF_Click"));
    }
    // Also reached after an AppError, so no document stays behind for the preview.
    m_printer->KillDoc();
}
