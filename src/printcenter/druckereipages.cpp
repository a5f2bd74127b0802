/*
 * Builds the six tabs of the print window and stores a pointer to each control that other code
 * needs in DruckereiControls; no signal is connected here. Small helpers create named widgets, one
 * function per tab arranges them, and buildDruckereiPages puts the tabs together. Controls of the
 * same sort share a map and are told apart by numbers: 100 for certificates, 200 and 201 for start
 * and result lists, 300 and 400 for teams, 400 for receipts, 500 for the press list, 600 for
 * relays. The output code looks them up by these numbers, so both sides must change together. Qt
 * parents own the widgets; the struct only points to them.
 */
#include "printcenter/druckereipages.h"

#include "gui/controls.h"
#include "gui/formlook.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/KeyBox.h"
#include "printcenter/presslist.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Joins a name and its number with an underscore: "cboLauf" and 200 give "cboLauf_200".
QString indexed(const char *name, int index)
{
    return QStringLiteral("%1_%2").arg(QString::fromUtf8(name)).arg(index);
}

// A pick list with its columns; the columns in brackets of hidden are hidden.
widgets::DataCombo *pickList(QWidget *parent, const QString &name, const QStringList &columns,
                             const QStringList &hidden, const QString &display = QString())
{
    // The list belongs to its parent; the returned pointer must not be deleted by the caller.
    auto *list = new widgets::DataCombo(parent);
    list->setObjectName(name);
    list->setColumns(columns);
    // Hidden columns stay part of the list, so their cells can still be read by name.
    // cmdDrucken_Click gets the class key from the hidden "REF" this way.
    for (const QString &column : hidden)
        list->setColumnVisible(column, false);
    // An empty name leaves the widget's own choice of display column alone.
    if (!display.isEmpty())
        list->setDisplayColumn(display);
    list->setMinimumWidth(120);
    // A list takes the room a wider window gives, also beside boxes of a
    // fixed width in its grid column.
    list->setSizePolicy(QSizePolicy::Expanding, list->sizePolicy().verticalPolicy());
    return list;
}

// A list of a display column and its hidden key "REF".
widgets::DataCombo *keyList(QWidget *parent, const QString &name)
{
    return pickList(parent, name, {QStringLiteral("Beschreibung"), QStringLiteral("REF")}, {QStringLiteral("REF")});
}

// A special scoring's code: the lists read its shown text, a code typed or
// picked alike, and an empty one filters nothing.
widgets::DataCombo *specialCodeList(QWidget *parent, int index)
{
    widgets::DataCombo *list = keyList(parent, indexed("cboSonderwertung", index));
    // Lets the user type a code that is not among the rows.
    list->setFreeText(true);
    return list;
}

// Creates an invisible box that carries a key or code between the selection lists and the output
// code. The text in it, not the row of the list, is what the output reads, so whoever changes a
// list's row from code has to update the box too.
widgets::KeyBox *hiddenBox(QWidget *parent, std::map<int, widgets::KeyBox *> &boxes, const char *name, int index,
                           const QString &initial = QString())
{
    auto *box = new widgets::KeyBox(index, parent);
    box->setObjectName(indexed(name, index));
    box->setText(initial);
    box->setLocked(true);
    box->hide();
    // Each index may be used once per map: a second box with the same index would replace this
    // pointer, while the first widget lived on under its parent.
    boxes[index] = box;
    return box;
}

QCheckBox *check(QWidget *parent, const QString &name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

// A width of 0 leaves the box free to grow with its layout; a positive width fixes it in pixels.
QLineEdit *lineEdit(QWidget *parent, const QString &name, const QString &text = QString(), int width = 0)
{
    QLineEdit *edit = namedLineEdit(name, parent);
    edit->setText(text);
    if (width > 0) {
        // Fixed also in its policy: a box that still claims to expand limits
        // its whole grid column to its own width.
        edit->setFixedWidth(width);
        edit->setSizePolicy(QSizePolicy::Fixed, edit->sizePolicy().verticalPolicy());
    }
    return edit;
}

QGroupBox *frame(QWidget *parent, const QString &name, const QString &caption)
{
    auto *box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    return box;
}

// Options in one group of their own, so that options of other groups in the
// same frame stay apart; the first is chosen.
std::vector<QRadioButton *> options(QWidget *parent, QBoxLayout *layout,
                                    const std::vector<std::pair<QString, QString>> &named)
{
    // Owned by the parent, so the group lives as long as its buttons and keeps them exclusive
    // among themselves.
    auto *group = new QButtonGroup(parent);
    std::vector<QRadioButton *> made;
    for (const auto &[name, caption] : named) {
        QRadioButton *option = namedOption(name, caption, parent);
        group->addButton(option);
        layout->addWidget(option);
        // The result keeps the order of the input, and callers pick their options by position.
        made.push_back(option);
    }
    // Needs at least one option, since front() of an empty vector is undefined.
    made.front()->setChecked(true);
    return made;
}

// "Meister:" with the three title checks of one selection set.
void masterRow(QWidget *parent, QGridLayout *grid, int row, DruckereiControls &c, int index, bool startPassNamedLand)
{
    // Fills columns 0 and 1 of one grid row, so the grid passed in must have both free at that
    // row.
    auto *label = new QLabel(QStringLiteral("Meister:"), parent);
    label->setObjectName(indexed("lblMeisterschaften", index));
    c.lblMeisterschaften[index] = label;
    auto *checks = new QHBoxLayout();
    // The flag picks both the object name and the map for "Land", and the two must agree. Sets 300
    // and 500 use sscUKTNLand, sets 100, 200 and 201 use sscUKTNmitStartpassNr; looking in the
    // other map finds no box for that set.
    QCheckBox *land = check(parent, indexed(startPassNamedLand ? "sscUKTNLand" : "sscUKTNmitStartpassNr", index),
                            QStringLiteral("Land"));
    (startPassNamedLand ? c.sscUKTNLand : c.sscUKTNmitStartpassNr)[index] = land;
    c.sscUKTNBezirk[index] = check(parent, indexed("sscUKTNBezirk", index), QStringLiteral("Bezirk"));
    c.sscUKTNKreis[index] = check(parent, indexed("sscUKTNKreis", index), QStringLiteral("Kreis"));
    checks->addWidget(land);
    checks->addWidget(c.sscUKTNBezirk[index]);
    checks->addWidget(c.sscUKTNKreis[index]);
    checks->addStretch(1);
    grid->addWidget(label, row, 0);
    grid->addLayout(checks, row, 1);
}

// A caption and its control; a wider frame widens the control, not the caption.
void labelled(QWidget *parent, QGridLayout *grid, int row, const QString &caption, QWidget *control)
{
    grid->addWidget(new QLabel(caption, parent), row, 0);
    grid->addWidget(control, row, 1);
    // Repeated for each row, which does no harm: the stretch belongs to the column and not to the
    // row.
    grid->setColumnStretch(1, 1);
}

// A button that may shrink below the style's wide default, so that four fit
// beside one another in a frame.
QPushButton *narrowButton(QWidget *parent, const QString &name, const QString &caption)
{
    QPushButton *button = namedButton(name, caption, parent);
    // The explicit minimum replaces the one the style suggests, so a long caption may be cut off
    // in a narrow window.
    button->setMinimumWidth(56);
    return button;
}

// The index is the one that cmdDrucken_Click hands to route, so it decides what the button puts
// out; it also becomes part of the object name.
QPushButton *printButton(QWidget *parent, DruckereiControls &c, int index, const QString &caption)
{
    QPushButton *button = narrowButton(parent, indexed("cmdDrucken", index), caption);
    c.cmdDrucken[index] = button;
    return button;
}

// The four output buttons of a list frame: CSV, HTML, PDF, print.
QHBoxLayout *listButtons(QWidget *parent, DruckereiControls &c, int csv, int html, int pdf, int print)
{
    // Three of the four numbers are cmdDrucken indexes, but pdf counts in sscPDF, a series of its
    // own. The start lists pass 9, 6, 0, 0: PDF button 0 and print button 0 are two different
    // buttons.
    auto *row = new QHBoxLayout();
    row->setSpacing(4);
    // The leading stretch pushes the buttons to the right edge.
    row->addStretch(1);
    row->addWidget(printButton(parent, c, csv, QStringLiteral("&CSV")));
    row->addWidget(printButton(parent, c, html, QStringLiteral("&HTML")));
    QPushButton *direct = narrowButton(parent, indexed("sscPDF", pdf), QStringLiteral("PDF"));
    c.sscPDF[pdf] = direct;
    row->addWidget(direct);
    row->addWidget(printButton(parent, c, print, QStringLiteral("&Drucken")));
    return row;
}

QWidget *certificatesPage(DruckereiControls &c)
{
    // Created without a parent; the tab widget takes it over in buildDruckereiPages.
    auto *page = new QWidget();
    page->setObjectName(QStringLiteral("tabUrkunden"));
    auto *columns = new QHBoxLayout(page);
    auto *left = new QVBoxLayout();
    auto *right = new QVBoxLayout();
    // Equal stretch shares the width evenly between the selection on the left and the certificate
    // and label on the right.
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    QGroupBox *race = frame(page, QStringLiteral("fraLauf_100"), QString());
    auto *raceGrid = new QGridLayout(race);
    // Has one hidden column more than the other event list, "UK_REF", and so cannot be made with
    // keyList.
    c.cboVeranstaltung[100] =
        pickList(race, indexed("cboVeranstaltung", 100),
                 {QStringLiteral("Beschreibung"), QStringLiteral("REF"), QStringLiteral("UK_REF")},
                 {QStringLiteral("REF"), QStringLiteral("UK_REF")});
    c.cboLauf[100] = keyList(race, indexed("cboLauf", 100));
    c.cboAltersklasse[100] = keyList(race, indexed("cboAltersklasse", 100));
    c.cboLandesverband[100] = keyList(race, indexed("cboLandesverband", 100));
    c.cboSonderwertung[100] = specialCodeList(race, 100);
    labelled(race, raceGrid, 0, QStringLiteral("Veranstaltung:"), c.cboVeranstaltung[100]);
    labelled(race, raceGrid, 1, QStringLiteral("Lauf:"), c.cboLauf[100]);
    labelled(race, raceGrid, 2, QStringLiteral("Altersklasse:"), c.cboAltersklasse[100]);
    labelled(race, raceGrid, 3, QStringLiteral("Landesverband:"), c.cboLandesverband[100]);
    labelled(race, raceGrid, 4, QStringLiteral("Sonderwertung:"), c.cboSonderwertung[100]);
    masterRow(race, raceGrid, 5, c, 100, false);
    // These boxes start empty. PrintUrkundenEtiketten refuses to print while the event, race or
    // class box is empty, so a selection must have filled them first.
    hiddenBox(race, c.edtVA_Index, "edtVA_Index", 100);
    hiddenBox(race, c.edtLA_Index, "edtLA_Index", 100);
    hiddenBox(race, c.edtKL_Index, "edtKL_Index", 100);
    hiddenBox(race, c.edtLVA_Kz, "edtLVA_Kz", 100);
    left->addWidget(race);

    QGroupBox *participant = frame(page, QStringLiteral("fraTeilnehmer_100"), QString());
    auto *tnGrid = new QGridLayout(participant);
    c.edtTeilnehmer = lineEdit(participant, indexed("edtTeilnehmer", 100));
    // The user cannot type here; the key that counts is in the hidden box edtTN_Index 100.
    c.edtTeilnehmer->setReadOnly(true);
    // Works on a copy of the font, which takes effect only when it is set again below.
    QFont bold = c.edtTeilnehmer->font();
    bold.setBold(true);
    c.edtTeilnehmer->setFont(bold);
    labelled(participant, tnGrid, 0, QStringLiteral("Teilnehmer:"), c.edtTeilnehmer);
    auto *tnButtons = new QHBoxLayout();
    c.cmdSelTN = namedButton(indexed("cmdSelTN", 100), QStringLiteral("&Teilnehmer auswählen"), participant);
    c.cmdAllTN = namedButton(indexed("cmdAllTN", 100), QStringLiteral("&Alle Teilnehmer"), participant);
    tnButtons->addWidget(c.cmdSelTN);
    tnButtons->addWidget(c.cmdAllTN);
    tnGrid->addLayout(tnButtons, 1, 1);
    // May stay empty only when an association is chosen; otherwise the output asks for a
    // participant.
    hiddenBox(participant, c.edtTN_Index, "edtTN_Index", 100);
    left->addWidget(participant);
    left->addStretch(1);

    QGroupBox *certificate = frame(page, QStringLiteral("fraUrkunde_100"), QString());
    auto *ukGrid = new QGridLayout(certificate);
    c.cboEinzelUrkunde =
        pickList(certificate, QStringLiteral("cboEinzelUrkunde"),
                 {QStringLiteral("Name"), QStringLiteral("Beschr."), QStringLiteral("REF")}, {QStringLiteral("REF")});
    labelled(certificate, ukGrid, 0, QStringLiteral("Urkunde:"), c.cboEinzelUrkunde);
    auto *places = new QHBoxLayout();
    // The place range starts empty, and no number check is attached to the two boxes here.
    c.edtUKDvon = lineEdit(certificate, QStringLiteral("edtUKDvon"), QString(), 50);
    c.edtUKDbis = lineEdit(certificate, QStringLiteral("edtUKDbis"), QString(), 50);
    places->addWidget(new QLabel(QStringLiteral("Urkunden von Platz"), certificate));
    places->addWidget(c.edtUKDvon);
    places->addWidget(new QLabel(QStringLiteral("bis"), certificate));
    places->addWidget(c.edtUKDbis);
    places->addWidget(new QLabel(QStringLiteral("drucken."), certificate));
    places->addStretch(1);
    // Spans both grid columns, because the sentence around the two boxes would not fit in the
    // control column alone.
    ukGrid->addLayout(places, 1, 0, 1, 2);
    // The output uses only the first letter of the shown text, so the entries put into this list
    // must differ in it.
    c.cboUrkundeGeschl = pickList(certificate, QStringLiteral("cboUrkundeGeschl"), {QStringLiteral("Auswahl")}, {});
    labelled(certificate, ukGrid, 2, QStringLiteral("Drucke nur das Geschlecht:"), c.cboUrkundeGeschl);
    QGroupBox *sort = frame(certificate, QStringLiteral("fraSortierung"), QStringLiteral("Sortierung"));
    auto *sortGrid = new QGridLayout(sort);
    auto *sortRow1 = new QHBoxLayout();
    auto *sortRow2 = new QHBoxLayout();
    sortGrid->addLayout(sortRow1, 0, 0);
    sortGrid->addLayout(sortRow2, 1, 0);
    // One group for both rows of options, so that choosing "Namen" in the second row clears
    // "Plazierungen" in the first.
    auto *sortGroup = new QButtonGroup(sort);
    auto sortOption = [&](QHBoxLayout *row, const char *name, const char *caption) {
        QRadioButton *option = namedOption(QString::fromUtf8(name), QString::fromUtf8(caption), sort);
        sortGroup->addButton(option);
        row->addWidget(option);
        return option;
    };
    // DoPrintOutput turns these four into the sort keys 2, 3, 4 and 6, in the order they are made
    // here.
    c.sscSortPlatz = sortOption(sortRow1, "sscSortPlatz", "Plazierungen");
    c.sscSortAltersklasse = sortOption(sortRow1, "sscSortAltersklasse", "Altersklassen");
    c.sscSortName = sortOption(sortRow2, "sscSortName", "Namen");
    c.sscSortGesamteinlauf = sortOption(sortRow2, "sscSortGesamteinlauf", "Gesamteinlauf");
    // The options are not made by options(), which would check the first one, so the default is
    // set by hand.
    c.sscSortPlatz->setChecked(true);
    ukGrid->addWidget(sort, 3, 0, 1, 2);
    // While this is empty the certificate key is 0, and without an association only labels can be
    // printed.
    hiddenBox(certificate, c.edtUK_Index, "edtUK_Index", 100);
    right->addWidget(certificate);

    QGroupBox *label = frame(page, QStringLiteral("fraEtikette_100"), QString());
    auto *lbGrid = new QGridLayout(label);
    // Of the nine columns only "Name" and "Beschreibung" are visible. The others carry the layout
    // of the label sheet along with the row. As the hidden "REF" comes first, the display column
    // is named explicitly.
    c.cboEtiketten =
        pickList(label, QStringLiteral("cboEtiketten"),
                 {QStringLiteral("REF"), QStringLiteral("Name"), QStringLiteral("Beschreibung"),
                  QStringLiteral("Hintergrund"), QStringLiteral("Orientation"), QStringLiteral("VerschRechts"),
                  QStringLiteral("VerschUnten"), QStringLiteral("AnzHorizontal"), QStringLiteral("AnzVertikal")},
                 {QStringLiteral("REF"), QStringLiteral("Hintergrund"), QStringLiteral("Orientation"),
                  QStringLiteral("VerschRechts"), QStringLiteral("VerschUnten"), QStringLiteral("AnzHorizontal"),
                  QStringLiteral("AnzVertikal")},
                 QStringLiteral("Name"));
    labelled(label, lbGrid, 0, QStringLiteral("Etikette:"), c.cboEtiketten);
    // Empty means label key 0, with which no label is printed.
    hiddenBox(label, c.edtLB_Index, "edtLB_Index", 100);
    right->addWidget(label);
    right->addStretch(1);
    auto *printRow = new QHBoxLayout();
    printRow->addStretch(1);
    // Index 2 prints certificates and labels together, from the two frames above.
    printRow->addWidget(printButton(page, c, 2, QStringLiteral("&Drucken")));
    right->addLayout(printRow);
    return page;
}

// The race, association, special-ranking and title choices of a list frame,
// each caption above its list.
QVBoxLayout *listChoice(QGroupBox *box, DruckereiControls &c, int index, const QString &associationName,
                        widgets::DataCombo *&association)
{
    // Fills the part that the start and result frames have in common. The association list comes
    // back through a reference, because the two frames keep it in separate fields and not in a
    // numbered map.
    auto *column = new QVBoxLayout();
    column->setSpacing(2);
    c.cboLauf[index] = keyList(box, indexed("cboLauf", index));
    association = keyList(box, associationName);
    c.cboSonderwertung[index] = specialCodeList(box, index);
    // Uses the column and the frame by reference and runs only inside this function, so neither
    // can be gone when it is called.
    auto stacked = [&](const QString &caption, QWidget *control) {
        column->addWidget(new QLabel(caption, box));
        column->addWidget(control);
    };
    stacked(QStringLiteral("Lauf einer Veranstaltung auswählen"), c.cboLauf[index]);
    stacked(QStringLiteral("Landesverband auswählen:"), association);
    stacked(QStringLiteral("Sonderwertung:"), c.cboSonderwertung[index]);
    auto *master = new QGridLayout();
    // The title checks need a grid of two columns, so they get a small one of their own inside the
    // vertical column.
    masterRow(box, master, 0, c, index, false);
    column->addLayout(master);
    // Unlike the boxes of the certificate page, these two hold a value from the start, so they are
    // not empty before a first choice is made.
    hiddenBox(box, c.edtLA_Index, "edtLA_Index", index, QStringLiteral("2"));
    hiddenBox(box, c.edtLVA, "edtLVA", index, QStringLiteral("-"));
    return column;
}

// The kind options of a list frame, one under the other, in the frame "Ausgabe
// nach"; returns the frame's grid, where more options may go beside them.
QGridLayout *kindOptions(QGroupBox *box, const QString &name, const std::vector<std::pair<QString, QString>> &named,
                         std::vector<QRadioButton *> &made)
{
    // Call it only after the frame has its box layout: the new frame is appended to that layout,
    // below what is already in it.
    QGroupBox *kind = frame(box, name, QStringLiteral("Ausgabe nach"));
    auto *grid = new QGridLayout(kind);
    grid->setContentsMargins(6, 2, 6, 2);
    auto *column = new QVBoxLayout();
    column->setSpacing(0);
    grid->addLayout(column, 0, 0);
    // The cast is unchecked, so the outer frame must have a QBoxLayout; a grid layout there would
    // be undefined behaviour.
    static_cast<QBoxLayout *>(box->layout())->addWidget(kind);
    // Hands the buttons back in the order of named, with the first one checked.
    made = options(kind, column, named);
    return grid;
}

QWidget *listsPage(DruckereiControls &c)
{
    auto *page = new QWidget();
    page->setObjectName(QStringLiteral("tabListen"));
    auto *box = new QVBoxLayout(page);
    box->setContentsMargins(4, 4, 4, 4);
    box->setSpacing(4);
    auto *frames = new QHBoxLayout();
    // The frames take all spare height, so the row with the header text stays at the bottom at its
    // natural size.
    box->addLayout(frames, 1);

    QGroupBox *start = frame(page, QStringLiteral("fraStartlisten"), QStringLiteral("Startlisten"));
    auto *startBox = new QVBoxLayout(start);
    startBox->setContentsMargins(6, 4, 6, 4);
    // Number 200 marks the start list controls, and the dispatch reads the race text from cboLauf
    // 200 for start list files.
    startBox->addLayout(listChoice(start, c, 200, QStringLiteral("cboLandesverbände3"), c.cboLandesverbaende3));
    std::vector<QRadioButton *> startOptions;
    kindOptions(start, QStringLiteral("fraAusgabe_200"),
                {{QStringLiteral("ssoNachAltersklasse"), QStringLiteral("nach Altersklassen")},
                 {QStringLiteral("ssoNachStartnummer"), QStringLiteral("nach Startnummern")},
                 {QStringLiteral("ssoNachNamen"), QStringLiteral("nach Namen")},
                 {QStringLiteral("ssoNachVerein"), QStringLiteral("nach Verein")}},
                startOptions);
    // The positions follow the list above; a new option in the middle shifts those after it. The
    // first, by age class, is checked at the start.
    c.ssoNachAltersklasse = startOptions[0];
    c.ssoNachStartnummer = startOptions[1];
    c.ssoNachNamen = startOptions[2];
    c.ssoNachVerein = startOptions[3];
    startBox->addStretch(1);
    // CSV is button 9, HTML button 6; PDF and print both have index 0 in their own series.
    startBox->addLayout(listButtons(start, c, 9, 6, 0, 0));
    frames->addWidget(start, 1);

    QGroupBox *result = frame(page, QStringLiteral("fraErgebnislisten"), QStringLiteral("Ergebnislisten"));
    auto *resultBox = new QVBoxLayout(result);
    resultBox->setContentsMargins(6, 4, 6, 4);
    // Number 201 marks the result list controls.
    resultBox->addLayout(listChoice(result, c, 201, QStringLiteral("cboLandesverbände"), c.cboLandesverbaende));
    std::vector<QRadioButton *> resultOptions;
    QGridLayout *resultKind = kindOptions(result, QStringLiteral("fraAusgabe_201"),
                                          {{QStringLiteral("ssoAltersklassen"), QStringLiteral("nach Altersklassen")},
                                           {indexed("ssoEinlaufliste", 0), QStringLiteral("Einlaufliste (gesamt)")},
                                           {indexed("ssoEinlaufliste", 1), QStringLiteral("Einlaufliste (männlich)")},
                                           {indexed("ssoEinlaufliste", 2), QStringLiteral("Einlaufliste (weiblich)")}},
                                          resultOptions);
    c.ssoAltersklassen = resultOptions[0];
    // Skips the option by age class at position 0: ssoEinlaufliste 0, 1 and 2 are the positions 1,
    // 2 and 3.
    for (int i = 0; i < 3; ++i)
        c.ssoEinlaufliste[i] = resultOptions[std::size_t(i) + 1];
    auto *orientationColumn = new QVBoxLayout();
    orientationColumn->setSpacing(0);
    // The orientation options share the parent of the list kinds but get a group of their own. In
    // a common group, choosing "Querformat" would clear the chosen kind of list.
    const auto orientation = options(resultKind->parentWidget(), orientationColumn,
                                     {{QStringLiteral("optHochformat"), QStringLiteral("Hochformat")},
                                      {QStringLiteral("optQuerformat"), QStringLiteral("Querformat")}});
    // Portrait is made first and is therefore the default.
    c.optHochformat = orientation[0];
    c.optQuerformat = orientation[1];
    orientationColumn->addStretch(1);
    // Beside the kind options, in the second column of the grid that kindOptions returned.
    resultKind->addLayout(orientationColumn, 0, 1);
    resultBox->addStretch(1);
    // CSV is button 10, HTML button 5; PDF and print are both index 1.
    resultBox->addLayout(listButtons(result, c, 10, 5, 1, 1));
    frames->addWidget(result, 1);

    auto *captionRow = new QHBoxLayout();
    captionRow->addWidget(new QLabel(QStringLiteral("Zusatztext im Header:"), page));
    c.edtPageCaption = lineEdit(page, QStringLiteral("edtPageCaption"));
    // A changed copy of the box's own palette, so colours other than the base stay as they were.
    QPalette yellow = c.edtPageCaption->palette();
    yellow.setColor(QPalette::Base, QColor(255, 255, 192));
    c.edtPageCaption->setPalette(yellow);
    c.edtPageCaption->setAutoFillBackground(true);
    setControlTag(c.edtPageCaption, QStringLiteral("#")); // keeps its yellow under the window's look
    captionRow->addWidget(c.edtPageCaption, 1);
    box->addLayout(captionRow);
    return page;
}

// The place range and the certificates per team or relay of the inner page
// "Urkundeneinstellungen".
QWidget *certificateSettings(const QString &perWhat, const char *from, const char *to, const char *each,
                             const char *one, const char *more, const char *count, QLineEdit *&fromBox,
                             QLineEdit *&toBox, QRadioButton *&eachOption, QRadioButton *&oneOption,
                             QRadioButton *&moreOption, QLineEdit *&countBox)
{
    // Serves teams and relays alike. The texts differ only by perWhat, the object names come from
    // the caller, and the controls go back through the references, which are all set before it
    // returns.
    auto *page = new QWidget();
    auto *box = new QVBoxLayout(page);
    QGroupBox *range = frame(page, QStringLiteral("fraDruckbereich"), QStringLiteral("Druckbereich"));
    auto *rangeRow = new QHBoxLayout(range);
    // Empty at first; the range reaches the ranking as text, exactly as typed.
    fromBox = lineEdit(range, QString::fromLatin1(from), QString(), 50);
    toBox = lineEdit(range, QString::fromLatin1(to), QString(), 50);
    rangeRow->addWidget(new QLabel(QStringLiteral("Urkunden von Platz"), range));
    rangeRow->addWidget(fromBox);
    rangeRow->addWidget(new QLabel(QStringLiteral("bis"), range));
    rangeRow->addWidget(toBox);
    rangeRow->addWidget(new QLabel(QStringLiteral("drucken."), range));
    rangeRow->addStretch(1);
    box->addWidget(range);
    // For teams the frame reads "Anzahl der Urkunden pro Mannschaft", for relays "Anzahl der
    // Urkunden pro Staffel".
    QGroupBox *number = frame(page, QStringLiteral("fraAnzahl"), QStringLiteral("Anzahl der Urkunden pro ") + perWhat);
    auto *numberBox = new QVBoxLayout(number);
    // The order has to match the assignments below. copiesOf later turns these options into
    // EachMember, OnePerTeam and Typed, so a certificate for each member is the default.
    const auto made = options(number, numberBox,
                              {{QString::fromLatin1(each), QStringLiteral("Jeder Teilnehmer einer ") + perWhat},
                               {QString::fromLatin1(one), QStringLiteral("Eine Urkunde pro ") + perWhat},
                               {QString::fromLatin1(more), QStringLiteral("noch mehr Urkunden ->")}});
    eachOption = made[0];
    oneOption = made[1];
    moreOption = made[2];
    // Its text is passed on with each of the three options, so it is the copies value that tells
    // whether the count was meant.
    countBox = lineEdit(number, QString::fromLatin1(count), QString(), 50);
    numberBox->addWidget(countBox);
    box->addWidget(number);
    box->addStretch(1);
    return page;
}

QWidget *blocksPerPage(const QString &name, QLineEdit *&blocks)
{
    auto *page = new QWidget();
    auto *box = new QVBoxLayout(page);
    QGroupBox *frameBox = frame(page, QStringLiteral("fraBloecke"), QStringLiteral("Blöcke pro Seite"));
    auto *row = new QHBoxLayout(frameBox);
    // Starts at 8 and goes to the ranking as the text of maxBlocks; no range is enforced here.
    blocks = lineEdit(frameBox, name, QStringLiteral("8"), 50);
    row->addWidget(blocks);
    row->addStretch(1);
    box->addWidget(frameBox);
    box->addStretch(1);
    return page;
}

QGroupBox *framedList(QWidget *parent, const QString &caption, QWidget *control)
{
    // The frame has no object name, so it cannot be found by one.
    QGroupBox *box = frame(parent, QString(), caption);
    auto *row = new QHBoxLayout(box);
    // Adding the control to the frame's layout also makes the frame its parent, although it was
    // created with the page as its parent.
    row->addWidget(control, 1);
    return box;
}

QWidget *teamsPage(DruckereiControls &c)
{
    auto *page = new QWidget();
    page->setObjectName(QStringLiteral("tabMannschaften"));
    auto *box = new QVBoxLayout(page);
    c.sstMannschaft = new QTabWidget(page);
    c.sstMannschaft->setObjectName(QStringLiteral("sstMannschaft"));

    auto *choice = new QWidget();
    auto *choiceBox = new QVBoxLayout(choice);
    // The shown text of this list also goes to saveTeamFile, so it matters beyond the display.
    c.cboMannschaft = keyList(choice, QStringLiteral("cboMannschaft"));
    c.cboUrkunde = pickList(choice, QStringLiteral("cboUrkunde"),
                            {QStringLiteral("Name"), QStringLiteral("Beschreibung"), QStringLiteral("Ref")},
                            {QStringLiteral("Ref")});
    // The association list has number 400 while the title checks below have 300; both belong to
    // this page.
    c.cboLandesverband[400] = keyList(choice, indexed("cboLandesverband", 400));
    choiceBox->addWidget(framedList(choice, QStringLiteral("Mannschaft auswählen"), c.cboMannschaft));
    choiceBox->addWidget(framedList(choice, QStringLiteral("Liste bzw. Urkunde auswählen"), c.cboUrkunde));
    QGroupBox *association = framedList(choice, QStringLiteral("Landesverband auswählen"), c.cboLandesverband[400]);
    choiceBox->addWidget(association);
    auto *masterGrid = new QGridLayout();
    // A grid of its own for the one row, since the page itself is a vertical layout.
    masterRow(choice, masterGrid, 0, c, 300, true);
    choiceBox->addLayout(masterGrid);
    choiceBox->addStretch(1);
    // Box 1 holds the team definition, where "-" stands for all of them.
    hiddenBox(choice, c.edtDisplay, "edtDisplay", 1);
    // Box 0 holds the mode of the chosen list, which the print button and the PDF button both pass
    // to runTeamRanking.
    hiddenBox(choice, c.edtDisplay, "edtDisplay", 0);
    hiddenBox(choice, c.edtLVA_Kz, "edtLVA_Kz", 400);
    c.sstMannschaft->addTab(choice, QStringLiteral("Druckauswahl"));

    // The names and the references must be given in the same order: from, to, each, one, more,
    // count.
    c.sstMannschaft->addTab(certificateSettings(QStringLiteral("Mannschaft"), "edtUKMvon", "edtUKMbis", "ssoUkJeder",
                                                "ssoEineProMan", "ssoNochMehr", "edtAnzManUrkunden", c.edtUKMvon,
                                                c.edtUKMbis, c.ssoUkJeder, c.ssoEineProMan, c.ssoNochMehr,
                                                c.edtAnzManUrkunden),
                            QStringLiteral("Urkundeneinstellungen"));
    c.sstMannschaft->addTab(blocksPerPage(QStringLiteral("edtMaxMANBlöcke"), c.edtMaxMANBloecke),
                            QStringLiteral("Listeneinstellungen"));
    // Pages count from 0, so the certificate settings are in front at the start, not the
    // selection.
    c.sstMannschaft->setCurrentIndex(1);
    box->addWidget(c.sstMannschaft, 1);
    // CSV is button 11, HTML button 7, PDF index 2 and print button 4. The row lies outside the
    // inner tabs, so it can be reached from all three.
    box->addLayout(listButtons(page, c, 11, 7, 2, 4));
    return page;
}

QWidget *receiptsPage(DruckereiControls &c)
{
    auto *page = new QWidget();
    page->setObjectName(QStringLiteral("tabQuittung"));
    auto *box = new QVBoxLayout(page);
    QGroupBox *club = frame(page, QStringLiteral("fraQuittung"), QStringLiteral("Verein für Quittungsdruck auswählen"));
    auto *grid = new QGridLayout(club);
    grid->setColumnStretch(1, 1);
    // The team page uses 400 too, but in other maps, cboLandesverband and edtLVA_Kz, so the two
    // pages do not overwrite each other.
    c.cboVeranstaltung[400] = keyList(club, indexed("cboVeranstaltung", 400));
    c.cboVerein[400] = pickList(club, indexed("cboVerein", 400), {QStringLiteral("Vereinsname"), QStringLiteral("REF")},
                                {QStringLiteral("REF")});
    labelled(club, grid, 0, QStringLiteral("Veranstaltung auswählen"), c.cboVeranstaltung[400]);
    labelled(club, grid, 1, QStringLiteral("Quittung für Verein"), c.cboVerein[400]);
    // Its state is read when the receipt is printed and goes with the currency text into
    // ReceiptOptions.
    c.sscInklErgebnisliste =
        check(club, QStringLiteral("sscInklErgebnisliste"), QStringLiteral("Summe inklusive Ergebnisliste"));
    grid->addWidget(c.sscInklErgebnisliste, 2, 1);
    // The object name is spelled with "ä", the field with "ae"; a search by name needs the first
    // form.
    c.edtWaehrung = lineEdit(club, QStringLiteral("edtWährung"), QString(), 80);
    labelled(club, grid, 3, QStringLiteral("Währung:"), c.edtWaehrung);
    auto *printRow = new QHBoxLayout();
    printRow->addStretch(1);
    // Index 3 leads route to the receipt.
    printRow->addWidget(printButton(club, c, 3, QStringLiteral("&Drucken")));
    grid->addLayout(printRow, 4, 0, 1, 2);
    hiddenBox(club, c.edtVA_Index, "edtVA_Index", 400, QStringLiteral("2"));
    // Starts empty, which the receipt output reads as club key 0.
    hiddenBox(club, c.edtVE_Index, "edtVE_Index", 400);
    box->addWidget(club);
    box->addStretch(1);
    return page;
}

QWidget *pressPage(DruckereiControls &c)
{
    auto *page = new QWidget();
    page->setObjectName(QStringLiteral("tabPresseliste"));
    auto *box = new QVBoxLayout(page);
    auto *grid = new QGridLayout();
    // Number 500 marks the controls of the press list.
    c.cboLauf[500] = keyList(page, indexed("cboLauf", 500));
    c.cboLandesverbaende2 = keyList(page, QStringLiteral("cboLandesverbände2"));
    c.cboSonderwertung[500] = specialCodeList(page, 500);
    labelled(page, grid, 0, QStringLiteral("Lauf einer Veranstaltung auswählen"), c.cboLauf[500]);
    labelled(page, grid, 1, QStringLiteral("Landesverband für Presseliste auswählen:"), c.cboLandesverbaende2);
    labelled(page, grid, 2, QStringLiteral("Sonderwertung:"), c.cboSonderwertung[500]);
    // Here "Land" is kept in sscUKTNLand, as on the team page and unlike the two list frames.
    masterRow(page, grid, 3, c, 500, true);

    auto *countRow = new QHBoxLayout();
    // Ten participants are suggested; the text can be overwritten freely.
    c.edtPresseAnzTn = lineEdit(page, QStringLiteral("edtPresseAnzTn"), QStringLiteral("10"), 60);
    // A spin control put together from two small arrow buttons. They do nothing by themselves
    // here; the text box next to them holds the value.
    auto *upDown = new QWidget(page);
    upDown->setObjectName(QStringLiteral("UpDown1"));
    auto *arrows = new QVBoxLayout(upDown);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    c.upDownUp = new QToolButton(upDown);
    c.upDownUp->setObjectName(QStringLiteral("UpDown1_Up"));
    c.upDownUp->setArrowType(Qt::UpArrow);
    // Two buttons of 12 pixels without spacing make a control 24 pixels high.
    c.upDownUp->setFixedSize(18, 12);
    c.upDownDown = new QToolButton(upDown);
    c.upDownDown->setObjectName(QStringLiteral("UpDown1_Down"));
    c.upDownDown->setArrowType(Qt::DownArrow);
    c.upDownDown->setFixedSize(18, 12);
    arrows->addWidget(c.upDownUp);
    arrows->addWidget(c.upDownDown);
    countRow->addWidget(c.edtPresseAnzTn);
    countRow->addWidget(upDown);
    countRow->addStretch(1);
    grid->addWidget(new QLabel(QStringLiteral("Teilnehmer in der Liste"), page), 4, 0);
    grid->addLayout(countRow, 4, 1);
    box->addLayout(grid);

    QGroupBox *kind = frame(page, QStringLiteral("fraPresseliste"), QString());
    auto *kindRow = new QHBoxLayout(kind);
    // The first option shown has number 3, not 0, so position and number differ for all four.
    const auto made = options(kind, kindRow,
                              {{indexed("ssoPresseliste", 3), QStringLiteral("nach Altersklassen")},
                               {indexed("ssoPresseliste", 0), QStringLiteral("Einlaufliste (gesamt)")},
                               {indexed("ssoPresseliste", 1), QStringLiteral("Einlaufliste (männlich)")},
                               {indexed("ssoPresseliste", 2), QStringLiteral("Einlaufliste (weiblich)")}});
    // Position 0 is number 3, and the loop puts the positions 1, 2 and 3 at the numbers 0, 1 and
    // 2.
    c.ssoPresseliste[3] = made[0];
    for (int i = 0; i < 3; ++i)
        c.ssoPresseliste[i] = made[std::size_t(i) + 1];
    box->addWidget(kind);

    auto *fileRow = new QHBoxLayout();
    fileRow->addWidget(new QLabel(QStringLiteral("Dateiname:"), page));
    // The argument 3 is the number of the option checked at the start, so the suggested file name
    // and the chosen kind of list agree from the beginning.
    c.edtFilename = lineEdit(page, QStringLiteral("edtFilename"), pressListFileName(3));
    fileRow->addWidget(c.edtFilename, 1);
    c.cmdSelSavePath = namedButton(indexed("cmdSelSavePath", 1), QString(), page);
    // The icon comes from the current style and replaces a caption, so the tooltip is the only
    // text that explains the button.
    c.cmdSelSavePath->setIcon(page->style()->standardIcon(QStyle::SP_DirOpenIcon));
    c.cmdSelSavePath->setToolTip(QStringLiteral("Datei auswählen"));
    fileRow->addWidget(c.cmdSelSavePath);
    box->addLayout(fileRow);
    auto *saveRow = new QHBoxLayout();
    saveRow->addStretch(1);
    // Index 8 leads to savePressList, which writes a file and prints nothing.
    saveRow->addWidget(printButton(page, c, 8, QStringLiteral("&Speichern")));
    box->addLayout(saveRow);
    box->addStretch(1);
    hiddenBox(page, c.edtLA_Index, "edtLA_Index", 500, QStringLiteral("2"));
    hiddenBox(page, c.edtLVA, "edtLVA", 500, QStringLiteral("-"));
    return page;
}

QWidget *relaysPage(DruckereiControls &c)
{
    auto *page = new QWidget();
    page->setObjectName(QStringLiteral("tabStaffeln"));
    auto *box = new QVBoxLayout(page);
    c.sstStaffel = new QTabWidget(page);
    c.sstStaffel->setObjectName(QStringLiteral("sstStaffel"));

    auto *choice = new QWidget();
    auto *choiceBox = new QVBoxLayout(choice);
    // The shown text of this list also goes into the page values as raceText, next to the key from
    // the hidden box.
    c.cboLauf[600] = keyList(choice, indexed("cboLauf", 600));
    c.cboStaffelSelListe = pickList(choice, QStringLiteral("cboStaffelSelListe"),
                                    {QStringLiteral("Name"), QStringLiteral("Beschreibung"), QStringLiteral("Ref")},
                                    {QStringLiteral("Ref")});
    // A plain text box, where the other pages offer a list of codes that also accepts typing.
    c.edtStaffelSoWe = lineEdit(choice, QStringLiteral("edtStaffelSoWe"));
    choiceBox->addWidget(framedList(choice, QStringLiteral("Lauf einer Veranstaltung auswählen"), c.cboLauf[600]));
    choiceBox->addWidget(framedList(choice, QStringLiteral("Liste bzw. Urkunde auswählen"), c.cboStaffelSelListe));
    choiceBox->addWidget(framedList(choice, QStringLiteral("Sonderwertungskennzeichen"), c.edtStaffelSoWe));
    choiceBox->addStretch(1);
    hiddenBox(choice, c.edtLA_Index, "edtLA_Index", 600, QStringLiteral("2"));
    // Shares its map with the boxes 0 and 1 of the team page. It holds the relay mode: "S" for the
    // start list, "H" or "C" for a file, other values for a printed ranking.
    hiddenBox(choice, c.edtDisplay, "edtDisplay", 4);
    c.sstStaffel->addTab(choice, QStringLiteral("Druckauswahl"));

    // The same inner page as for teams, with the relay names and fields; the order of the
    // arguments has to stay the same.
    c.sstStaffel->addTab(certificateSettings(QStringLiteral("Staffel"), "edtStaffelUKMvon", "edtStaffelUKMbis",
                                             "ssoStaffelUkJeder", "ssoStaffelEineProMan", "ssoStaffelNochMehr",
                                             "edtAnzStaffelUrkunden", c.edtStaffelUKMvon, c.edtStaffelUKMbis,
                                             c.ssoStaffelUkJeder, c.ssoStaffelEineProMan, c.ssoStaffelNochMehr,
                                             c.edtAnzStaffelUrkunden),
                         QStringLiteral("Urkundeneinstellungen"));
    c.sstStaffel->addTab(blocksPerPage(QStringLiteral("edtMaxStaffelBlöcke"), c.edtMaxStaffelBloecke),
                         QStringLiteral("Listeneinstellungen"));
    // As on the team page, the certificate settings are in front first.
    c.sstStaffel->setCurrentIndex(1);
    box->addWidget(c.sstStaffel, 1);
    auto *printRow = new QHBoxLayout();
    printRow->addStretch(1);
    // One button for all relay modes. Whether it prints or writes a file depends on edtDisplay 4,
    // and enableListFileButtons disables it for a file mode without a writer.
    printRow->addWidget(printButton(page, c, 13, QStringLiteral("&Drucken")));
    box->addLayout(printRow);
    return page;
}

} // namespace

// Must run before any output or button update, because those use the pointers in the struct
// without a null check.
void buildDruckereiPages(QWidget *parent, DruckereiControls &c)
{
    c.sstDrucken = new QTabWidget(parent);
    c.sstDrucken->setObjectName(QStringLiteral("sstDrucken"));
    // addTab takes over the page, which was created without a parent; from then on the tab widget
    // deletes it.
    c.sstDrucken->addTab(certificatesPage(c), QStringLiteral("Urkunden/Etiketten"));
    c.sstDrucken->addTab(listsPage(c), QStringLiteral("Start/Ergebnisliste"));
    c.sstDrucken->addTab(teamsPage(c), QStringLiteral("Mannschaften"));
    c.sstDrucken->addTab(receiptsPage(c), QStringLiteral("Quittung"));
    c.sstDrucken->addTab(pressPage(c), QStringLiteral("Presseliste"));
    c.sstDrucken->addTab(relaysPage(c), QStringLiteral("Staffeln"));
    // Opens on the start and result lists, the second tab. The number is a position, so a tab
    // inserted before it would change which page comes up.
    c.sstDrucken->setCurrentIndex(1);
}
