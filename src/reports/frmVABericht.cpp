/*
 * Edits, stores, previews and prints an event's report. Nearly all state lives in numbered boxes:
 * box 3 holds the event key, box 63 the report key (0 for a new report), and changes of the count
 * boxes renew the sums. A refresh clears the form, fills the header, counts the participants and
 * lays the stored report over the result; a save gathers the boxes into a BerichtSatz and updates
 * or inserts it. m_typed marks unsaved typing, which is settled before a refresh or a close. After
 * an activation or a change of event, saving waits for a refresh.
 */
#include "reports/frmVABericht.h"

#include "core/lastuser.h"
#include "core/nz.h"
#include "db/fieldcheck.h"
#include "db/workingdatabase.h"
#include "eventdata/eventchoice.h"
#include "gui/closemenu.h"
#include "gui/controls.h"
#include "gui/eventlist.h"
#include "gui/fieldinput.h"
#include "gui/formlook.h"
#include "gui/shownevent.h"
#include "platform/base/AppError.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "platform/menu/CommandBar.h"
#include "platform/vsp/VSPrinter.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/KeyBox.h"
#include "platform/widgets/units.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("VEBER");
const QString kRef = QStringLiteral("REF");
constexpr int kCloseTool = 10090;

// The boxes the user types and the report stores: light green.
constexpr int kStoredBoxes[] = {9, 10, 11, 27, 29, 30, 31, 58, 60, 61, 67, 68};
// Read-only: the event and its organiser, the years of the bands.
constexpr int kReadOnlyBoxes[] = {0, 1, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42};
// The text fields behind the stored boxes, which hold no more than their field.
const std::pair<int, const char *> kTextFields[] = {
    {9, "VB_Begin"},  {10, "VB_Bezirk"}, {11, "VB_Vereinsnummer"}, {31, "VB_Logo"},  {58, "VB_Kreis"},
    {60, "VB_Text2"}, {61, "VB_Text1"},  {67, "VB_Text4"},         {68, "VB_Text5"},
};
// The number boxes take any text: the save reads their leading number and
// refuses one beyond the field, naming the box.
constexpr int kNumberBoxes[] = {27, 29, 30};

// Names the boxes whose change renews the sums: 12 to 28 and 43 to 57, both ends included. Box 27,
// typed by hand, lies in the first range and so updates the total too. Box 66 is purely a result
// and lies outside.
bool countBox(int index)
{
    return (index >= 12 && index <= 28) || (index >= 43 && index <= 57);
}

QString numberText(double value)
{
    return value == double(qint64(value)) ? QString::number(qint64(value)) : QString::number(value, 'g', 15);
}

void colour(QWidget *box, const QColor &background)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, background);
    box->setPalette(palette);
}

// The race types as they stand on the screen, top to bottom.
constexpr int kLaufartOrder[] = {0, 2, 3, 4, 5, 1};

// One age band as a line of the count grid. The numbers are box indexes, not counts or years.
struct BandRow {
    const char *caption;
    int upper, lower, maleEntries, maleFinishers, femaleEntries, femaleFinishers, entries, finishers;
    const char *maleHint, *femaleHint;
};

// In each column the box of a row is the first row's box plus the row number: the third row has 35
// = 33 + 2, 45 = 43 + 2 and 55 = 53 + 2. sumRule, SetJahrgaenge and CountTeilnehmer compute the
// boxes from these bases, so the table and those loops have to change together.
constexpr BandRow kBandRows[] = {
    {"Schüler (15 Jahre und jünger)", 33, 38, 43, 12, 48, 17, 53, 22, "M8 - M15, MB", "W8 - W15, WB"},
    {"Jugendliche (16 bis 19 Jahre)", 34, 39, 44, 13, 49, 18, 54, 23, "MJA - MJB", "WJA - WJB"},
    {"Erwachsene (20 bis 29 Jahre)", 35, 40, 45, 14, 50, 19, 55, 24, "M", "F"},
    {"Senioren (30 bis 49 Jahre)", 36, 41, 46, 15, 51, 20, 56, 25, "M30 - M45", "W30 - W45"},
    {"Senioren (50 Jahre und älter)", 37, 42, 47, 16, 52, 21, 57, 26, "M50 - M75", "W50 - W75"},
};

} // namespace

frmVABericht::frmVABericht(QWidget *parent) : MdiChild(parent)
{
    setObjectName(QStringLiteral("frmVABericht"));
    setWindowTitle(QStringLiteral("Veranstaltungsbericht"));
    useFixedFrame(true);
    m_bar = addCloseMenu(this);
    connect(m_bar, &menu::CommandBar::toolClick, this, [this](int id) { ActiveBar1_ToolClick(id); });

    for (int i = 0; i < kBerichtBoxes; ++i) {
        // These two hold several lines and are made below as QPlainTextEdit. They get no KeyBox,
        // which is why box() and setBox() treat both numbers apart.
        if (i == 32 || i == 62)
            continue;
        auto *b = new widgets::KeyBox(i, this);
        b->setObjectName(QStringLiteral("edtDisplay_%1").arg(i));
        b->setChangeHandler([this](int index) { edtDisplay_Change(index); });
        edtDisplay[std::size_t(i)] = b;
    }
    edtAdresse = new QPlainTextEdit(this);
    edtAdresse->setObjectName(QStringLiteral("edtDisplay_32"));
    edtAdresse->hide();
    edtBemerkungen = new QPlainTextEdit(this);
    edtBemerkungen->setObjectName(QStringLiteral("edtDisplay_62"));
    const QColor green(192, 255, 192);
    for (int i : kStoredBoxes)
        colour(edtDisplay[std::size_t(i)], green);
    colour(edtBemerkungen, green);
    for (int i : kReadOnlyBoxes) {
        edtDisplay[std::size_t(i)]->setLocked(true);
        colour(edtDisplay[std::size_t(i)], palette().color(QPalette::Button));
    }
    // Boxes 3 and 63 carry the event and report keys, which only the program writes. Box 58 is
    // hidden as well but not locked; it is still loaded, saved and passed to the printout.
    for (int i : {3, 63, 58}) {
        edtDisplay[std::size_t(i)]->setLocked(i != 58);
        edtDisplay[std::size_t(i)]->hide();
    }
    for (const auto &[index, field] : kTextFields)
        limitToField(edtDisplay[std::size_t(index)],
                     QStringLiteral("Veranstaltungsbericht.") + QString::fromLatin1(field));
    const auto boxAt = [this](int i) { return edtDisplay[std::size_t(i)]; };
    const auto fixedWidth = [&](int i, int twips) { boxAt(i)->setFixedWidth(widgets::twipsToPixels(twips)); };

    // Selection bar.
    auto *selection = new QHBoxLayout();
    cboVeranstaltung = new widgets::DataCombo(this);
    cboVeranstaltung->setObjectName(QStringLiteral("cboVeranstaltung_0"));
    cboVB_Beschreibung = new widgets::DataCombo(this);
    cboVB_Beschreibung->setObjectName(QStringLiteral("cboVB_Beschreibung"));
    for (widgets::DataCombo *combo : {cboVeranstaltung, cboVB_Beschreibung}) {
        combo->setColumns({QStringLiteral("Beschreibung"), kRef});
        combo->setColumnVisible(kRef, false);
        combo->setMinimumWidth(widgets::twipsToPixels(3600));
        dropDownOnKey(combo);
    }
    limitToField(cboVB_Beschreibung->lineEdit(), QStringLiteral("Veranstaltungsbericht.VB_Beschreibung"));
    // The report's description is what a save stores, as typed.
    cboVB_Beschreibung->setFreeText(true);
    selection->addWidget(new QLabel(QStringLiteral("Veranstaltung:"), this));
    selection->addWidget(cboVeranstaltung, 1);
    selection->addSpacing(widgets::twipsToPixels(200));
    selection->addWidget(new QLabel(QStringLiteral("Bericht:"), this));
    selection->addWidget(cboVB_Beschreibung, 1);
    body()->addLayout(selection);

    // The form becomes page 0 and the print preview page 1; cmdVorschau_Click returns to the form
    // by that number.
    m_pages = new QStackedWidget(this);
    auto *form = new QWidget(m_pages);
    auto *formBox = new QVBoxLayout(form);
    formBox->setContentsMargins(0, 0, 0, 0);

    // Logo and header.
    auto *top = new QHBoxLayout();
    auto *logoFrame = new QGroupBox(form);
    logoFrame->setObjectName(QStringLiteral("ssfLogo"));
    auto *logoBox = new QVBoxLayout(logoFrame);
    cmdLogo = namedButton(QStringLiteral("cmdLogo"), QStringLiteral("Logo auswählen ..."), logoFrame);
    logoBox->addWidget(cmdLogo);
    logoBox->addWidget(boxAt(31));
    // The caption is hidden like the address field itself. The field keeps its place in the
    // report: it is loaded and saved without being seen.
    auto *addressCaption = new QLabel(QStringLiteral("Empfängeradresse"), logoFrame);
    addressCaption->hide();
    logoBox->addWidget(addressCaption);
    logoBox->addWidget(edtAdresse);
    // The addresses stand under the logo: the header stays low enough for a small screen.
    for (const auto &[index, caption] : {std::pair{59, "E-Mail Adresse:"}, std::pair{64, "Internet Adresse:"}}) {
        logoBox->addWidget(new QLabel(QString::fromUtf8(caption), logoFrame));
        logoBox->addWidget(boxAt(index));
    }
    logoBox->addStretch(1);
    logoFrame->setFixedWidth(widgets::twipsToPixels(2600));
    top->addWidget(logoFrame);

    auto *headerFrame = new QGroupBox(form);
    headerFrame->setObjectName(QStringLiteral("ssfHeader"));
    auto *header = new QGridLayout(headerFrame);
    header->setVerticalSpacing(1);
    const std::pair<int, const char *> leftColumn[] = {{0, "Bezeichnung der Veranstaltung:"},
                                                       {1, "Veranstalter/Verein:"},
                                                       {2, "Name des Ansprechpartners:"},
                                                       {4, "Straße:"},
                                                       {5, "PLZ/Ort:"},
                                                       {6, "Rufnummer/Telefax:"}};
    const std::pair<int, const char *> rightColumn[] = {{7, "Veranstaltungsdatum:"},
                                                        {8, "Veranstaltungsort:"},
                                                        {9, "Beginn:"},
                                                        {10, "Bezirk:"},
                                                        {11, "Vereinsnummer:"},
                                                        {58, "Kreis:"}};
    int row = 0;
    for (const auto &[index, caption] : leftColumn) {
        header->addWidget(new QLabel(QString::fromUtf8(caption), headerFrame), row, 0);
        header->addWidget(boxAt(index), row++, 1);
    }
    row = 0;
    for (const auto &[index, caption] : rightColumn) {
        auto *label = new QLabel(QString::fromUtf8(caption), headerFrame);
        header->addWidget(label, row, 2);
        header->addWidget(boxAt(index), row++, 3);
        if (index == 58)
            label->hide();
    }
    header->setColumnStretch(1, 3);
    header->setColumnStretch(3, 2);
    top->addWidget(headerFrame, 1);
    formBox->addLayout(top);

    // Counts and race type.
    auto *middle = new QHBoxLayout();
    auto *countFrame = new QGroupBox(form);
    countFrame->setObjectName(QStringLiteral("ssfCount"));
    auto *grid = new QGridLayout(countFrame);
    grid->setVerticalSpacing(1);
    grid->setHorizontalSpacing(3);
    const std::pair<int, const char *> headings[] = {
        {1, "Jahrgänge"}, {3, "Angem./männlich/Ziel"}, {6, "Angem./weiblich/Ziel"}, {9, "Angem./Summen/Ziel"}};
    // Each heading spans two grid columns. Columns 5 and 8 get none, because the hints for men and
    // women stand there.
    for (const auto &[column, caption] : headings)
        grid->addWidget(new QLabel(QString::fromUtf8(caption), countFrame), 0, column, 1, column == 9 ? 2 : 2,
                        Qt::AlignCenter);
    row = 1;
    for (const BandRow &band : kBandRows) {
        grid->addWidget(new QLabel(QString::fromUtf8(band.caption), countFrame), row, 0);
        // The ten entries fill the grid columns 1 to 10, after the caption in column 0. -1 and -2
        // are no boxes but mark the places of the two hint labels.
        const int columns[] = {band.upper,   band.lower,         band.maleEntries,     band.maleFinishers,
                               -1,           band.femaleEntries, band.femaleFinishers, -2,
                               band.entries, band.finishers};
        for (int c = 0; c < 10; ++c) {
            if (columns[c] == -1 || columns[c] == -2) {
                grid->addWidget(
                    new QLabel(QString::fromUtf8(columns[c] == -1 ? band.maleHint : band.femaleHint), countFrame), row,
                    c + 1);
                continue;
            }
            fixedWidth(columns[c], 580);
            grid->addWidget(boxAt(columns[c]), row, c + 1);
        }
        ++row;
    }
    for (int i : {12, 33, 38, 43})
        boxAt(i)->setToolTip(QStringLiteral("männlick M8-M15 und Bambinis"));
    grid->addWidget(
        new QLabel(QStringLiteral("Weiter Teilnehmer (Wanderer, Biker, Inline-Skater, Rollstuhlfahrer):"), countFrame),
        row, 0, 1, 10, Qt::AlignRight);
    fixedWidth(27, 580);
    grid->addWidget(boxAt(27), row++, 10);
    auto *total = new QLabel(QStringLiteral("Gesamt-Teilnehmer:"), countFrame);
    QFont bold = total->font();
    bold.setBold(true);
    total->setFont(bold);
    grid->addWidget(total, row, 0, 1, 9, Qt::AlignRight);
    fixedWidth(66, 580);
    fixedWidth(28, 580);
    grid->addWidget(boxAt(66), row, 9);
    grid->addWidget(boxAt(28), row++, 10);
    // Both one-line entries share a row, so the window fits a small screen.
    auto *officials = new QHBoxLayout();
    const std::pair<int, const char *> lines[] = {{61, "Wettkampfleitung:"}, {60, "Verbandsaufsicht:"}};
    for (const auto &[index, caption] : lines) {
        officials->addWidget(new QLabel(QString::fromUtf8(caption), countFrame));
        boxAt(index)->setMaxLength(70);
        officials->addWidget(boxAt(index), 1);
    }
    grid->addLayout(officials, row++, 0, 1, 11);
    middle->addWidget(countFrame, 1);

    auto *raceFrame = new QGroupBox(QStringLiteral("Laufart"), form);
    raceFrame->setObjectName(QStringLiteral("ssfLaufart"));
    auto *raceBox = new QVBoxLayout(raceFrame);
    ssoLaufart = new QButtonGroup(this);
    std::array<QRadioButton *, 6> options{};
    // Created in the order of their codes, so that a button's id is also its index in kLaufarten;
    // the order on the screen comes from the second loop.
    for (int code = 0; code < 6; ++code) {
        options[std::size_t(code)] =
            namedOption(QStringLiteral("ssoLaufart_%1").arg(code), kLaufarten[code], raceFrame);
        ssoLaufart->addButton(options[std::size_t(code)], code);
    }
    for (int code : kLaufartOrder)
        raceBox->addWidget(options[std::size_t(code)]);
    raceBox->addWidget(new QLabel(QStringLiteral("vormessen am:"), raceFrame));
    raceBox->addWidget(boxAt(67));
    raceBox->addStretch(1);
    raceFrame->setFixedWidth(widgets::twipsToPixels(1800));
    middle->addWidget(raceFrame);
    formBox->addLayout(middle);

    // Staff, clubs, remarks.
    auto *bottom = new QHBoxLayout();
    auto *staffFrame = new QGroupBox(form);
    staffFrame->setObjectName(QStringLiteral("ssfStaff"));
    auto *staff = new QGridLayout(staffFrame);
    staff->addWidget(new QLabel(QStringLiteral("Anzahl der eingesetzten Mitarbeiter / Helfer:"), staffFrame), 0, 0);
    staff->addWidget(boxAt(29), 0, 1);
    staff->addWidget(new QLabel(QStringLiteral("davon DLV-Kampfrichter (mit Ausweis):"), staffFrame), 1, 0);
    staff->addWidget(boxAt(30), 1, 1);
    staff->addWidget(new QLabel(QStringLiteral("Teilgenommene Vereine:"), staffFrame), 2, 0);
    staff->addWidget(boxAt(65), 2, 1);
    for (int i : {29, 30, 65})
        fixedWidth(i, 800);
    bottom->addWidget(staffFrame);
    auto *remarksFrame = new QGroupBox(form);
    remarksFrame->setObjectName(QStringLiteral("ssfRemarks"));
    auto *remarks = new QGridLayout(remarksFrame);
    remarks->addWidget(new QLabel(QStringLiteral("Bemerkungen:"), remarksFrame), 0, 0, Qt::AlignTop);
    edtBemerkungen->setFixedHeight(widgets::twipsToPixels(620));
    remarks->addWidget(edtBemerkungen, 0, 1);
    remarks->addWidget(new QLabel(QStringLiteral("Veranstaltungsnummer:"), remarksFrame), 1, 0);
    remarks->addWidget(boxAt(68), 1, 1);
    bottom->addWidget(remarksFrame, 1);
    formBox->addLayout(bottom);

    // Has to run after the form's layouts are built, since it overrides the margins and spacings
    // they were given, nested layouts included.
    for (QLayout *layout : form->findChildren<QLayout *>()) {
        layout->setContentsMargins(4, 2, 4, 2);
        if (auto *g = qobject_cast<QGridLayout *>(layout))
            g->setVerticalSpacing(1);
        else
            layout->setSpacing(2);
    }
    // The loop above has also reached the form's own layout, so its margins are set to zero again.
    formBox->setContentsMargins(0, 0, 0, 0);
    m_pages->addWidget(form);
    vsPrinter1 = new vsp::VSPrinter(m_pages);
    vsPrinter1->setObjectName(QStringLiteral("vsPrinter1"));
    m_pages->addWidget(vsPrinter1);
    body()->addWidget(m_pages, 1);

    auto *buttons = new QHBoxLayout();
    const auto made = buttonRow(this, buttons,
                                {{QStringLiteral("cmdRefresh"), QStringLiteral("&Auffrischen")},
                                 {QStringLiteral("cmdVorschau"), QStringLiteral("&Vorschau öffnen")},
                                 {QStringLiteral("cmdDrucken"), QStringLiteral("&Drucken")},
                                 {QStringLiteral("cmdSpeichern"), QStringLiteral("&Speichern")},
                                 {QStringLiteral("cmdLöschen"), QStringLiteral("&Löschen")},
                                 {QStringLiteral("cmdBeenden"), QStringLiteral("&Beenden")}});
    // The positions follow the list passed to buttonRow, so a button inserted there shifts the
    // numbers here.
    cmdRefresh = made[0];
    cmdVorschau = made[1];
    cmdDrucken = made[2];
    cmdSpeichern = made[3];
    cmdLoeschen = made[4];
    cmdBeenden = made[5];
    body()->addLayout(buttons);

    // Typing is asked about while the report it was typed for is the chosen one.
    watchRecordChoice(cboVeranstaltung, [this] { setBox(3, cboVeranstaltung->cell(kRef)); });
    // Picking a report loads it. Its key has to be in box 63 before the refresh, which reads the
    // report to load from there.
    watchRecordChoice(cboVB_Beschreibung, [this] {
        setBox(63, cboVB_Beschreibung->cell(kRef));
        // Paints at once, so that the new choice is visible before the refresh starts reading.
        repaint();
        cmdRefresh_Click();
    });
    connect(cmdRefresh, &QPushButton::clicked, this, &frmVABericht::cmdRefresh_Click);
    // The list is read at each activation; an event deleted meanwhile leaves
    // the window without an event, as when none is current.
    m_events = new EventList(this, {cboVeranstaltung}, {});
    m_events->watchChoice(cboVeranstaltung, edtDisplay[3], [this] {
        cboVeranstaltung->setText(QString());
        // For the key "0" eventKeyChanged returns without a lookup, so the text emptied above
        // stays empty.
        setBox(3, QStringLiteral("0"));
    });
    // However another event comes (a pick, an activation, the event gone),
    // the report shown is of the event before: the window shows a new one of
    // the event shown, its list the event's reports, a save never moving a
    // report of the event before to it. The values and the header go with
    // the event before; "&Aktualisieren" reads the event shown, and until
    // then "&Speichern" waits, as after an activation.
    ShownEvent::of(this)->follow([this] {
        setBox(63, QStringLiteral("0"));
        step([&] { FillComboBericht(); });
        step([&] { ClearBericht(); });
        // ClearBericht does not touch these header boxes, so they are emptied here. Box 3 is left
        // out, because it holds the key of the event now shown.
        for (int index : {0, 1, 2, 4, 5, 6, 7, 8, 59, 64, 65})
            setBox(index, QString());
        cmdSpeichern->setEnabled(false);
    });
    connect(cmdSpeichern, &QPushButton::clicked, this, &frmVABericht::cmdSpeichern_Click);
    connect(cmdLoeschen, &QPushButton::clicked, this, &frmVABericht::cmdLoeschen_Click);
    connect(cmdLogo, &QPushButton::clicked, this, &frmVABericht::cmdLogo_Click);
    connect(cmdVorschau, &QPushButton::clicked, this, &frmVABericht::cmdVorschau_Click);
    connect(cmdDrucken, &QPushButton::clicked, this, &frmVABericht::cmdDrucken_Click);
    connect(cmdBeenden, &QPushButton::clicked, this, &QWidget::close);

    // Typing into a stored box is what a close or a refresh would lose.
    std::vector<int> typed(std::begin(kNumberBoxes), std::end(kNumberBoxes));
    for (const auto &[index, field] : kTextFields)
        typed.push_back(index);
    // textEdited is sent for the user's input only, not for setText, so filling the boxes from the
    // database does not count as typing.
    for (int index : typed)
        connect(boxAt(index), &QLineEdit::textEdited, this, [this] { m_typed = true; });
    // QPlainTextEdit offers no signal for the user's edits alone: textChanged also comes when the
    // program sets the text. The focus tells the two apart.
    connect(edtBemerkungen, &QPlainTextEdit::textChanged, this, [this] {
        if (edtBemerkungen->hasFocus())
            m_typed = true;
    });
    // clicked comes from the user; the setChecked call in SetLaufart does not send it, so loading
    // a report leaves the mark alone.
    for (QAbstractButton *option : ssoLaufart->buttons())
        connect(option, &QAbstractButton::clicked, this, [this] { m_typed = true; });
    // A stored report's description typed anew is its new name, which a save
    // stores; a new report is named when it is saved.
    connect(cboVB_Beschreibung->lineEdit(), &QLineEdit::textEdited, this, [this] {
        if (boxKey(63) != 0)
            m_typed = true;
    });
    // Also while "&Speichern" waits for a refresh: the refresh and a close
    // would otherwise drop the typing without a word.
    setTypedInput({[this] { return m_typed; }, [this] { return SaveBericht(); }, [this] { m_typed = false; }});

    Form_Load();
}

void frmVABericht::Form_Load()
{
    restorePosition(kSection);
}

void frmVABericht::showEvent(QShowEvent *event)
{
    MdiChild::showEvent(event);
    if (!event->spontaneous())
        watchActivation();
}

// Brings the window up to date each time it becomes active. Saving is switched off first and comes
// back with cmdRefresh_Click.
void frmVABericht::Form_Activate()
{
    step([&] { cmdSpeichern->setEnabled(false); });
    step([&] { SetJahrgaenge(); });
    step([&] { repaint(); });
    // Typing stays with the event and report it was typed for.
    step([&] { m_events->followCurrent([&](const QString &current) { setBox(3, current); }); });
    // Comes after the event has been followed: the list is read for the key in box 3, and the
    // report in box 63 is then looked up in that list.
    step([&] {
        FillComboBericht();
        showChosenReport();
    });
    step([&] { PRJ_ShowFormInfo(this); });
}

bool frmVABericht::queryUnload()
{
    // A false answer keeps the window open, and the position is then not saved either.
    if (!settleTypedInput())
        return false;
    step([&] { savePosition(kSection); });
    return true;
}

// Reads a box by its number, whichever kind of widget stands behind it. The index has to lie
// between 0 and kBerichtBoxes - 1.
QString frmVABericht::box(int index) const
{
    if (index == 32)
        return edtAdresse->toPlainText();
    if (index == 62)
        return edtBemerkungen->toPlainText();
    return edtDisplay[std::size_t(index)]->text();
}

void frmVABericht::setBox(int index, const QString &text)
{
    if (index == 32)
        edtAdresse->setPlainText(text);
    else if (index == 62)
        edtBemerkungen->setPlainText(text);
    else
        edtDisplay[std::size_t(index)]->setText(text);
}

// Reads a box as a key. Text that raises an error in the conversion gives 0, which stands for no
// event in box 3 and for a new report in box 63, so callers need no error handling of their own.
qint32 frmVABericht::boxKey(int index) const
{
    try {
        return PRJ_NzLong(box(index));
    } catch (const AppError &) {
        return 0;
    }
}

double frmVABericht::boxValue(int index) const
{
    return readLeadingNumber(box(index));
}

// Also runs for values the program writes, which is how the counts set by CountTeilnehmer reach
// the sums. Box 3 looks up the event's name; boxes outside the count ranges have no effect.
void frmVABericht::edtDisplay_Change(int index)
{
    if (index == 3)
        eventKeyChanged();
    else if (countBox(index))
        sumRule();
}

// Adds men and women per band, then the bands into the two totals. With 3 in box 12 and 2 in box
// 17, box 22 becomes 5; with 4 in box 43 and 2 in box 48, box 53 becomes 6. If the other bands are
// 0 and box 27 holds 10, box 28 becomes 15 and box 66 becomes 6.
void frmVABericht::sumRule()
{
    // The sums' own writes come back here; one pass settles them all.
    if (m_summing)
        return;
    m_summing = true;
    for (int band = 0; band < 5; ++band) {
        setBox(22 + band, numberText(boxValue(12 + band) + boxValue(17 + band)));
        setBox(53 + band, numberText(boxValue(43 + band) + boxValue(48 + band)));
    }
    // Box 27 enters the finishers' total only; the total of the entrants is made of the bands
    // alone.
    double finishers = boxValue(27), entrants = 0;
    for (int band = 0; band < 5; ++band) {
        finishers += boxValue(22 + band);
        entrants += boxValue(53 + band);
    }
    setBox(28, numberText(finishers));
    setBox(66, numberText(entrants));
    m_summing = false;
}

void frmVABericht::eventKeyChanged()
{
    // For the key 0 the event box keeps the text it has.
    if (box(3).trimmed() == QLatin1String("0"))
        return;
    step([&] {
        const std::optional<EventNames> event = eventNames(boxKey(3));
        cboVeranstaltung->setText(event ? event->name + QLatin1Char(' ') + event->place : kUnknownKey);
    });
}

// Fills the year limits of the five bands, reckoned from the year of today's date. CountTeilnehmer
// reads the limits back from boxes 33 to 42 instead of computing them, so this has to run before
// any count.
void frmVABericht::SetJahrgaenge()
{
    const Jahrgangsbaender bands = berichtJahrgaenge(ui::services().now().date().year());
    for (int row = 0; row < 5; ++row) {
        setBox(33 + row, QString::number(bands[std::size_t(row)].upper));
        setBox(38 + row, QString::number(bands[std::size_t(row)].lower));
    }
}

// Without a header for the event the header boxes stay as they are; the number of clubs is written
// in either case.
void frmVABericht::FillBerichtHeader(qint32 vaRef)
{
    if (const auto header = berichtHeader(vaRef))
        for (const auto &[index, text] : *header)
            setBox(index, text);
    setBox(65, QString::number(GetAnzVereine(boxKey(3))));
}

// Adds the counts to what the boxes hold instead of replacing it, so the boxes must have been set
// to 0 before, as cmdRefresh_Click does through ClearBericht. Without that, a second count of 4
// entries would show 8.
void frmVABericht::CountTeilnehmer(qint32 vaRef)
{
    Jahrgangsbaender bands;
    for (int row = 0; row < 5; ++row)
        bands[std::size_t(row)] = {boxKey(33 + row), boxKey(38 + row)};
    const BerichtZaehlung count = countTeilnehmer(vaRef, bands);
    // A count of 0 changes nothing, so the write is skipped, and with it a needless pass of
    // sumRule.
    const auto add = [&](int index, int n) {
        if (n > 0)
            setBox(index, numberText(boxValue(index) + n));
    };
    // Only the figures for men and women are written. The band sums from boxes 22 and 53 onwards
    // and the totals follow by themselves, because each write runs sumRule.
    for (std::size_t band = 0; band < 5; ++band) {
        add(43 + int(band), count.maennerGemeldet[band]);
        add(12 + int(band), count.maennerImZiel[band]);
        add(48 + int(band), count.frauenGemeldet[band]);
        add(17 + int(band), count.frauenImZiel[band]);
    }
    const QString message = countMessage(count);
    if (!message.isEmpty())
        ui::MsgBox(message, ui::OkOnly | ui::Information);
    repaint();
}

// checkedId() is -1 while no option is chosen; the text is then empty.
QString frmVABericht::GetLaufartText() const
{
    const int code = ssoLaufart->checkedId();
    return code >= 0 ? kLaufarten[code] : QString();
}

// Without a chosen option the -1 of checkedId() becomes 0, so a report saved that way carries the
// code 0.
int frmVABericht::GetLaufart() const
{
    return std::max(ssoLaufart->checkedId(), 0);
}

// A code outside kLaufarten leaves the present choice alone and answers false; the check comes
// first because button() gives null for an unknown id.
bool frmVABericht::SetLaufart(int code)
{
    if (code < 0 || code >= int(kLaufarten.size()))
        return false;
    ssoLaufart->button(code)->setChecked(true);
    return true;
}

// Gathers the boxes as they stand on the screen for the printout, so typing that is not yet saved
// is printed too.
BerichtWerte frmVABericht::werte() const
{
    BerichtWerte w;
    for (int i = 0; i < kBerichtBoxes; ++i)
        w.box[std::size_t(i)] = box(i);
    w.laufart = GetLaufartText();
    w.strasse = ssoLaufart->checkedId() == kLaufartStrasse;
    return w;
}

// Gathers the fields that are stored, except the description, which SaveBericht adds. The text
// fields do not follow the box numbers: text1 is box 61 and text2 is box 60. LoadBericht holds the
// same pairs the other way round, so both have to change together.
BerichtSatz frmVABericht::satz() const
{
    BerichtSatz s;
    s.vaRef = boxKey(3);
    s.logo = box(31);
    s.adresse = box(32);
    s.begin = box(9);
    s.bezirk = box(10);
    s.kreis = box(58);
    s.vereinsnummer = box(11);
    s.mitarbeiter = box(29);
    s.kampfrichter = box(30);
    s.teilnehmer = box(27);
    s.laufart = GetLaufart();
    s.text1 = box(61);
    s.text2 = box(60);
    s.text3 = box(62);
    s.text4 = box(67);
    s.text5 = box(68);
    return s;
}

// Lists the reports of the event in box 3, along with an entry of key 0 that stands for a new
// report.
void frmVABericht::FillComboBericht()
{
    dao::QueryDef query = storedQuery("pS_VB_byVA_Ref");
    query.setParameter(QStringLiteral("iVA_Ref"), boxKey(3));
    fillCombo(cboVB_Beschreibung, query.openRecordset(), {QStringLiteral("VB_Beschreibung"), QStringLiteral("VB_Ref")},
              {{QStringLiteral("Neuer Bericht"), QStringLiteral("0")}});
}

// Looks for the row by its key, not by its description, which two reports may share. Without a
// match the list stays as it is.
void frmVABericht::showChosenReport()
{
    const QString key = QString::number(boxKey(63));
    for (int row = 0; row < cboVB_Beschreibung->rows(); ++row)
        if (cboVB_Beschreibung->cellAt(row, kRef) == key) {
            cboVB_Beschreibung->choose(row);
            return;
        }
}

// Sets the count boxes to "0" and empties text boxes of the report; the header and the two keys
// stay. Box 27 is touched twice: the first loop writes "0" and the last one empties it, as it is a
// typed field and not a counted one.
void frmVABericht::ClearBericht()
{
    for (int i = 12; i <= 28; ++i)
        setBox(i, QStringLiteral("0"));
    for (int i = 43; i <= 57; ++i)
        setBox(i, QStringLiteral("0"));
    for (int i : {9, 10, 11, 58, 31, 32, 27, 29, 30, 60, 61, 62, 68})
        setBox(i, QString());
    m_typed = false;
}

// Lays the stored values over the form. When there is no stored report for the key in box 63, the
// form keeps what the refresh has cleared and counted.
void frmVABericht::LoadBericht()
{
    const std::optional<BerichtSatz> s = loadBericht(boxKey(63));
    if (!s)
        return;
    const std::pair<int, QString> boxes[] = {
        {31, s->logo},          {32, s->adresse},     {9, s->begin},         {10, s->bezirk},     {58, s->kreis},
        {11, s->vereinsnummer}, {29, s->mitarbeiter}, {30, s->kampfrichter}, {27, s->teilnehmer}, {61, s->text1},
        {60, s->text2},         {62, s->text3},       {67, s->text4},        {68, s->text5}};
    // Box 27 is among them, so its write runs sumRule and the stored number of further
    // participants enters the total in box 28.
    for (const auto &[index, text] : boxes)
        setBox(index, text);
    SetLaufart(s->laufart);
    // The form now shows what is stored, so there is nothing left to ask about.
    m_typed = false;
}

// The order of the steps matters: the counts are added to boxes that ClearBericht has just set to
// 0, and the stored report comes last, because clearing would wipe its texts.
void frmVABericht::cmdRefresh_Click()
{
    // If the typing is not settled, nothing is cleared or read and the form stays as it is.
    if (!settleTypedInput())
        return;
    rereadEventLists();
    step([&] { ClearBericht(); });
    step([&] { FillBerichtHeader(boxKey(3)); });
    step([&] { CountTeilnehmer(boxKey(3)); });
    step([&] { LoadBericht(); });
    // From here on the form belongs to the event in box 3 and the report in box 63, so a save may
    // write it.
    cmdSpeichern->setEnabled(true);
}

// Updates the report whose key is in box 63, or asks for a name and inserts a new one when the key
// is 0. The answer is true only when something was stored. It is also the save that the
// constructor registers with setTypedInput.
bool frmVABericht::SaveBericht()
{
    BerichtSatz s = satz();
    // Checked before a name is asked for, so nobody names a report that is then refused.
    if (const QString refused = berichtFehler(s); !refused.isEmpty()) {
        ui::MsgBox(refused, ui::OkOnly | ui::Exclamation);
        return false;
    }
    const qint32 key = boxKey(63);
    // Stays 0 when the database call raises an AppError, so an error and an update that met no
    // record both end in the failure message below.
    int stored = 0;
    if (key != 0) {
        s.beschreibung = cboVB_Beschreibung->text();
        try {
            stored = updateBericht(key, s);
        } catch (const AppError &) {
        }
    } else {
        const std::optional<QString> name =
            ui::services().inputBox(QStringLiteral("Bitte den Namen des Berichts eingeben!"),
                                    QStringLiteral("Veranstaltungbericht"), QString());
        // A cancelled prompt or a blank name ends the save without a message; nothing is stored
        // and the typing stays marked.
        if (!name || name->trimmed().isEmpty())
            return false;
        s.beschreibung = *name;
        // The name from the prompt has not gone through the edit line of the report list, which is
        // limited to this field, so it is checked here before the insert.
        if (const QString fault = fieldFault(QStringLiteral("Veranstaltungsbericht.VB_Beschreibung"), *name);
            !fault.isEmpty()) {
            ui::MsgBox(QStringLiteral("Daten konnten nicht gespeichert werden!\r") + fault, ui::OkOnly | ui::Critical);
            return false;
        }
        try {
            const qint32 added = insertBericht(s);
            if (added != 0) {
                stored = 1;
                // Read back, so the next save updates this report.
                setBox(63, QString::number(added));
            }
        } catch (const AppError &) {
        }
    }
    // Only a successful save removes the mark; after a failed one the typing is still asked about
    // before a refresh or a close.
    if (stored > 0) {
        m_typed = false;
        ui::MsgBox(QStringLiteral("Daten gespeichert!"), ui::OkOnly | ui::Information);
    } else {
        ui::MsgBox(QStringLiteral("Daten konnten nicht gespeichert werden!"), ui::OkOnly | ui::Critical);
    }
    return stored > 0;
}

void frmVABericht::cmdSpeichern_Click()
{
    SaveBericht();
    // The list is read again because a save may have added or renamed a report. After an insert
    // box 63 already holds the new key, so the new report is found and chosen.
    step([&] {
        FillComboBericht();
        showChosenReport();
    });
}

void frmVABericht::DeleteBericht()
{
    // Stays 0 when the delete raises an AppError or finds no record; both cases give the same
    // message.
    int deleted = 0;
    try {
        deleted = deleteBericht(boxKey(63));
    } catch (const AppError &) {
    }
    ui::MsgBox(deleted > 0 ? QStringLiteral("Datensatz gelöscht!")
                           : QStringLiteral("Datensatz konnte nicht gelöscht werden!"),
               ui::OkOnly | ui::Information);
}

void frmVABericht::cmdLoeschen_Click()
{
    if (ui::MsgBox(QStringLiteral("Veranstaltungsbericht wirklich löschen?"), ui::YesNo | ui::Question) != ui::Yes)
        return;
    DeleteBericht();
    step([&] { FillComboBericht(); });
    step([&] { ClearBericht(); });
}

void frmVABericht::cmdLogo_Click()
{
    const QString chosen = ui::services().openFileName(QString(), QString(), QStringLiteral("Bilder (*.bmp *.jpg)"));
    if (!chosen.trimmed().isEmpty()) {
        setBox(31, chosen);
        // Set by hand, because writing the box from the program does not send textEdited.
        m_typed = true;
    }
}

void frmVABericht::cmdVorschau_Click()
{
    // The button works as a switch: it opens the preview when the form is shown and goes back
    // otherwise. The report is laid out anew at each opening, from the boxes as they are then.
    const bool show = m_pages->currentWidget() != vsPrinter1;
    m_pages->setCurrentWidget(show ? static_cast<QWidget *>(vsPrinter1) : m_pages->widget(0));
    cmdVorschau->setText(show ? QStringLiteral("Vorschau schließen") : QStringLiteral("Vorschau öffnen"));
    if (show) {
        vsPrinter1->setZoom(50);
        PrintBericht(*vsPrinter1, werte());
    }
}

void frmVABericht::cmdDrucken_Click()
{
    try {
        // Laid out again right before printing, so the paper shows the present entries whether or
        // not the preview was opened before.
        PrintBericht(*vsPrinter1, werte());
        vsPrinter1->PrintDoc();
    } catch (const AppError &e) {
        ui::MsgBox(e.description, ui::OkOnly | ui::Critical);
    }
}

void frmVABericht::ActiveBar1_ToolClick(int id)
{
    if (id == kCloseTool)
        close();
    else
        ui::MsgBox(QStringLiteral("ToolID nicht definiert!"), ui::OkOnly);
}
