/*
 * Manages the participants in a grid and an input frame that share one row set, datTN, and so one
 * current row. Sex and club are picked in lists that are not bound; a pick goes into the hidden
 * bound boxes 10 and 12, and edtDisplay_Change() turns the content of those boxes back into list
 * text. Searching, sorting, refreshing and merging replace the rows, so a row typed but not stored
 * is settled first. A merge goes from two marked grid rows through the panel to
 * mergeParticipants(), after which the list is read again.
 */
#include "people/frmPrefsTN.h"

#include "core/errordialog.h"
#include "core/nz.h"
#include "core/timetext.h"
#include "db/checkpeople.h"
#include "db/getters.h"
#include "db/layoutsdefaults.h"
#include "db/workingdatabase.h"
#include "gui/boundrows.h"
#include "gui/controls.h"
#include "gui/fieldinput.h"
#include "gui/formlook.h"
#include "gui/gridlook.h"
#include "people/MergePanel.h"
#include "people/participants.h"
#include "platform/base/AppError.h"
#include "platform/base/errors.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/KeyBox.h"
#include "platform/widgets/RowSet.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

frmStammdaten::Config tnConfig()
{
    frmStammdaten::Config c;
    c.caption = QStringLiteral("Teilnehmer verwalten");
    c.section = QStringLiteral("TN");
    c.textKindCaption = QStringLiteral("CSV Datei");
    return c;
}

const QString kUnknown = QStringLiteral("-?\?\?-");

// Grid columns in their order; the merge reads columns 0, 2, 3, 4 and 6, and the
// widths are kept by position, so the empty "KL-REF" keeps its place.
struct TnColumn {
    // Caption and field are UTF-8 literals ("Straße"), so they have to be read with fromUtf8().
    const char *caption;
    const char *field;
    widgets::Alignment align;
    bool hidden;
};
// The heading "Name" stands over TN_Vorname and "Vorname" over TN_Zuname, and "E-Mail" over
// TN_Tel. The input boxes 1, 2 and 8 use the same pairing, so a change on one side alone would
// make grid and frame disagree.
const TnColumn kColumns[] = {
    {"REF", "TN_REF", widgets::Alignment::Center, true},
    {"Startpass-Nr.", "TN_StartpassNr", widgets::Alignment::Left, false},
    {"Name", "TN_Vorname", widgets::Alignment::Left, false},
    {"Vorname", "TN_Zuname", widgets::Alignment::Left, false},
    {"JG", "TN_Jahrgang", widgets::Alignment::Center, false},
    {"m/w", "TN_Geschlecht", widgets::Alignment::Center, false},
    {"Verein", "VE_Name", widgets::Alignment::Left, false},
    {"Straße", "TN_Straße", widgets::Alignment::Left, false},
    {"PLZ", "TN_Plz", widgets::Alignment::Left, false},
    {"Ort", "TN_Ort", widgets::Alignment::Left, false},
    {"E-Mail", "TN_Tel", widgets::Alignment::Left, false},
    {"KL-REF", "KL_REF", widgets::Alignment::Center, true},
    {"VE-REF", "VE_REF", widgets::Alignment::Center, true},
    {"Info", "TN_Zusatzinfo", widgets::Alignment::Left, false},
};

} // namespace

// The order matters: the boxes are created first, then limited to their fields, given handlers and
// bound to the row set, and only then are the first rows read.
frmPrefsTN::frmPrefsTN(QWidget *parent) : frmStammdaten(tnConfig(), parent)
{
    setObjectName(QStringLiteral("frmPrefsTN"));

    // Search bar
    auto *fraSearch = new QFrame(this);
    fraSearch->setObjectName(QStringLiteral("fraSearch"));
    auto *searchRow = new QHBoxLayout(fraSearch);
    searchRow->addWidget(new QLabel(QStringLiteral("Suche nach Name (Anfangsbuchstaben):"), fraSearch));
    edtSearch = namedLineEdit(QStringLiteral("edtSearch"), fraSearch);
    edtSearch->setText(QStringLiteral("*"));
    searchRow->addWidget(edtSearch, 1);
    QPushButton *cmdSuchen = namedButton(QStringLiteral("cmdSuchen"), QStringLiteral("suchen"), fraSearch);
    searchRow->addWidget(cmdSuchen);
    content()->addWidget(fraSearch);

    dbgTN = new widgets::DataGrid(this);
    dbgTN->setObjectName(QStringLiteral("dbgTN"));
    dbgTN->setMinimumSize(860, 200);
    content()->addWidget(dbgTN, 1);
    setMainGrid(dbgTN);

    // Input frame: two columns of labelled boxes, the lists beneath the names.
    auto *grid = new QGridLayout(editPanel());
    // The index is the box's identity throughout: it is the key in edtDisplay, part of the object
    // name and the number by which field limits and bindings are found. Numbers 0 to 10 and 12 are
    // used; there is no box 11.
    auto newBox = [&](int index) {
        auto *b = new widgets::KeyBox(index, editPanel());
        b->setObjectName(QStringLiteral("edtDisplay_%1").arg(index));
        edtDisplay[index] = b;
        return b;
    };
    // A field takes two grid columns, the label in the given one and the box to its right, so the
    // two halves of the frame start at columns 0 and 2.
    auto addLabelled = [&](QWidget *field, const QString &label, int row, int column) {
        auto *l = new QLabel(label, editPanel());
        l->setBuddy(field);
        grid->addWidget(l, row, column);
        grid->addWidget(field, row, column + 1);
    };
    addLabelled(newBox(0), QStringLiteral("Referenz:"), 0, 0);
    addLabelled(newBox(1), QStringLiteral("Name:"), 1, 0);
    addLabelled(newBox(2), QStringLiteral("Vorname:"), 2, 0);
    addLabelled(newBox(3), QStringLiteral("Jahrgang:"), 3, 0);
    cboGeschlecht = keyCombo(QStringLiteral("cboGeschlecht"), editPanel(), 0, OpensOnKey::No);
    addLabelled(cboGeschlecht, QStringLiteral("Geschlecht:"), 4, 0);
    cboVerein = new widgets::DataCombo(editPanel());
    cboVerein->setObjectName(QStringLiteral("cboVerein"));
    cboVerein->setColumns({QStringLiteral("Vereinsname"), QStringLiteral("REF")});
    cboVerein->setColumnVisible(QStringLiteral("REF"), false);
    cboVerein->setMinimumWidth(220);
    auto *clubRow = new QHBoxLayout();
    clubRow->addWidget(cboVerein, 1);
    cmdOhneVerein = namedButton(QStringLiteral("cmdOhneVerein"), QStringLiteral("ohne VE"), editPanel());
    clubRow->addWidget(cmdOhneVerein);
    auto *lblVerein = new QLabel(QStringLiteral("Verein:"), editPanel());
    lblVerein->setBuddy(cboVerein);
    grid->addWidget(lblVerein, 5, 0);
    grid->addLayout(clubRow, 5, 1);
    addLabelled(newBox(4), QStringLiteral("Startpass Nr."), 0, 2);
    addLabelled(newBox(5), QStringLiteral("Straße:"), 1, 2);
    addLabelled(newBox(6), QStringLiteral("Postleitzahl:"), 2, 2);
    addLabelled(newBox(7), QStringLiteral("Ort:"), 3, 2);
    addLabelled(newBox(8), QStringLiteral("E-Mail Adresse"), 4, 2);
    addLabelled(newBox(9), QStringLiteral("Infos:"), 5, 2);
    // Box 10 holds the letter of the sex and box 12 the key of the club. They stay hidden because
    // the two lists show these values in readable form.
    newBox(10)->hide();
    newBox(12)->hide();
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    edtDisplay.at(0)->setLocked(true);
    // Shown, never typed into here.
    edtDisplay.at(9)->setEnabled(false);
    // Sorted by box number: entry 3 is the year, entry 4 the start pass. Entry 0 is empty because
    // the key box is locked and needs no limit.
    const char *const limits[] = {nullptr,     "TN_Vorname", "TN_Zuname", "TN_Jahrgang", "TN_StartpassNr",
                                  "TN_Straße", "TN_Plz",     "TN_Ort",    "TN_Tel",      "TN_Zusatzinfo"};
    for (int i = 1; i <= 9; ++i) {
        edtDisplay.at(i)->setMinimumWidth(200);
        limitToField(edtDisplay.at(i), QStringLiteral("Teilnehmer.") + QString::fromUtf8(limits[i]));
    }

    addRecordCommands();
    addCommand(Verschmelzen, QStringLiteral("&Verschmelzen"));
    addCommand(Bearbeitungsmodus, QStringLiteral("&Bearbeitungsmodus"));

    // These five columns must keep the order of the cells collected in openMergePanel(). The first
    // has no label, which makes it the hidden key.
    sspVerschmelzen = new MergePanel(QStringLiteral("Teilnehmer verschmelzen"), QStringLiteral("Teilnehmer richtig:"),
                                     QStringLiteral("Teilnehmer falsch:"),
                                     {{QString(), QStringLiteral("edtTN_Ref")},
                                      {QStringLiteral("Name"), QStringLiteral("edtTN_Name")},
                                      {QStringLiteral("Vorname"), QStringLiteral("edtTN_Vorname")},
                                      {QStringLiteral("Jahrgang"), QStringLiteral("edtTN_Jahrgang")},
                                      {QStringLiteral("Verein"), QStringLiteral("edtTN_Verein")}},
                                     this);

    datTN = new widgets::RowSet(this);
    datTN->setObjectName(QStringLiteral("datTN"));

    // Connections
    for (auto &[index, b] : edtDisplay)
        b->setChangeHandler([this](int i) { edtDisplay_Change(i); });
    // Tied to the end of editing and not to each change, so that a year is not rewritten while it
    // is half typed.
    connect(edtDisplay.at(3), &QLineEdit::editingFinished, this, [this] { completeYearBox(); });
    connect(cmdSuchen, &QPushButton::clicked, this, [this] { step([&] { cmdSuchen_Click(); }); });
    connect(edtSearch, &QLineEdit::returnPressed, this, [this] { step([&] { cmdSuchen_Click(); }); });
    connect(dbgTN, &widgets::DataGrid::headClicked, this,
            [this](int column) { step([&] { sortParticipants(column); }); });
    // A pick is input as typing is: with no row shown it starts the new one.
    connect(cboGeschlecht, &widgets::DataCombo::chosen, this,
            [this](int) { datTN->enterChoice(edtDisplay.at(10), cboGeschlecht->cell(QStringLiteral("REF"))); });
    connect(cboVerein, &widgets::DataCombo::chosen, this,
            [this](int) { datTN->enterChoice(edtDisplay.at(12), cboVerein->cell(QStringLiteral("REF"))); });
    connect(cmdOhneVerein, &QPushButton::clicked, this, [this] { step([&] { cmdOhneVerein_Click(); }); });
    // Runs without an outer step() because the method catches the merge's AppError itself, to add
    // that nothing was changed.
    connect(sspVerschmelzen, &MergePanel::mergeClicked, this, [this] { cmdVerschmelzen_Click(); });

    // A row typed into and not stored is asked about before it could go.
    watchBoundRows(*datTN, [this] { return saveParticipant(); });

    // Form_Load
    editPanel()->setEnabled(false);
    editPanel()->setTitle(QStringLiteral("Anzeigemodus"));
    step([&] {
        datTN->setDatabase(&workingDatabase());
        datTN->setRecordSource(QStringLiteral("pS_frmPrefsTN"));
        // Sorted by box number like the limits above, with the hidden boxes 10 and 12 added. The
        // null entry stands for the number 11, which has no box, and is skipped before edtDisplay
        // is asked for it.
        const char *const bound[] = {"TN_REF",        "TN_Vorname", "TN_Zuname", "TN_Jahrgang", "TN_StartpassNr",
                                     "TN_Straße",     "TN_Plz",     "TN_Ort",    "TN_Tel",      "TN_Zusatzinfo",
                                     "TN_Geschlecht", nullptr,      "VE_REF"};
        for (int i = 0; i <= 12; ++i)
            if (bound[i])
                datTN->bind(edtDisplay.at(i), QString::fromUtf8(bound[i]));
        // The boxes are bound by now, so the first search can fill them along with the grid.
        cmdRefresh_Click();
    });
    // May follow the first search: the name of the current club comes from the database in
    // edtDisplay_Change(), not from this list.
    step([&] { FillComboVerein(); });
    step([&] { FillComboGeschlecht(); });
    // A completed first search has already built the grid, and then this call returns at its first
    // check.
    step([&] { InitGridTN(); });
    step([&] { LoadFormLayout(); });
}

// The index is a box number, 0 to 10 or 12.
QString frmPrefsTN::box(int index) const
{
    return edtDisplay.at(index)->text();
}

void frmPrefsTN::setBox(int index, const QString &text)
{
    edtDisplay.at(index)->setText(text);
}

void frmPrefsTN::InitGridTN()
{
    // Called after every search; once the first column is headed "REF" the columns stay as they
    // are, with the widths the user has set.
    if (dbgTN->columnCount() > 0 && dbgTN->column(0).caption() == QStringLiteral("REF"))
        return;
    PU_SetGridLayout(*dbgTN);
    PU_InitGrid(*dbgTN);
    dbgTN->removeColumns();
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    // Columns are added in table order, because merge and stored widths address them by position.
    // A hidden column is also locked.
    for (const TnColumn &c : kColumns) {
        widgets::GridColumn column = dbgTN->addColumn(QString::fromUtf8(c.caption), QString::fromUtf8(c.field));
        column.setAlignment(c.align);
        if (c.hidden)
            column.setVisible(false).setLocked(true);
    }
    dbgTN->column(0).setBackColor(buttonFace);
    dbgTN->setCaption(QStringLiteral("Teilnehmer"));
    dbgTN->setRowSet(datTN);
}

// The list is emptied first, so filling it again adds no duplicates. The second cell is the key;
// its column is not visible, but the handler of a pick reads it by the name "REF".
void frmPrefsTN::FillComboVerein()
{
    cboVerein->removeAll();
    dao::Recordset rs = storedQuery("pS_VE_GetAllValues").openRecordset();
    const int name = rs.fieldIndex(QStringLiteral("VE_Name"));
    const int key = rs.fieldIndex(QStringLiteral("VE_REF"));
    for (const auto &row : rs.rows())
        cboVerein->addRow({row[static_cast<size_t>(name)].toString(), row[static_cast<size_t>(key)].toString()});
}

// The second cell is the letter that is stored. The words must match those edtDisplay_Change()
// sets for "m" and "w".
void frmPrefsTN::FillComboGeschlecht()
{
    cboGeschlecht->removeAll();
    cboGeschlecht->addRow({QStringLiteral("männlich"), QStringLiteral("m")});
    cboGeschlecht->addRow({QStringLiteral("weiblich"), QStringLiteral("w")});
}

void frmPrefsTN::cmdSuchen_Click()
{
    // An empty search box means all participants; the star is written into it so that the user
    // sees what is searched.
    if (edtSearch->text().isEmpty())
        edtSearch->setText(QStringLiteral("*"));
    search(edtSearch->text());
}

// Drops the search as well: the box goes back to "*" before the rows are read.
void frmPrefsTN::cmdRefresh_Click()
{
    edtSearch->setText(QStringLiteral("*"));
    search(edtSearch->text());
}

void frmPrefsTN::search(const QString &typed)
{
    // Opening the query replaces the rows, and with them anything typed. If the pending row is not
    // settled, the old list stays as it is.
    if (!settlePendingRow(*datTN))
        return;
    dao::QueryDef query = storedQuery("pS_frmPrefsSearchTN");
    query.setParameter(QStringLiteral("iTN_Vorname"), participantSearchPattern(typed));
    widgets::RedrawOff redraw(*dbgTN);
    datTN->open(query);
    InitGridTN();
    // Set after InitGridTN(), which puts a plain "Teilnehmer" there when it builds the grid for
    // the first time.
    dbgTN->setCaption(QStringLiteral("Erfasste Teilnehmer: %1").arg(datTN->rowCount()));
}

void frmPrefsTN::sortParticipants(int column)
{
    const QString field = dbgTN->column(column).field();
    // The field is tested first, so a click on a heading without one ends here and does not raise
    // the question about a pending row.
    if (field.isEmpty() || !settlePendingRow(*datTN))
        return;
    widgets::RedrawOff redraw(*dbgTN);
    dao::QueryDef query = storedQuery("pS_frmPrefsTN");
    datTN->open(query);
    datTN->sort(field);
}

// Carries the two hidden boxes over to their lists; a change in another box needs nothing here.
// For box 10, "m" shows "männlich", "w" shows "weiblich", and anything else, an empty box
// included, asks for the sex.
void frmPrefsTN::edtDisplay_Change(int index)
{
    const QString t = box(index).trimmed();
    if (index == 10) {
        if (t == QStringLiteral("m"))
            cboGeschlecht->setText(QStringLiteral("männlich"));
        else if (t == QStringLiteral("w"))
            cboGeschlecht->setText(QStringLiteral("weiblich"));
        else
            cboGeschlecht->setText(QStringLiteral("Geschlecht angeben!"));
    } else if (index == 12 && !t.isEmpty()) {
        // A key that finds no club shows kUnknown. An empty box does not get this far and leaves
        // the list text alone, which is why newParticipant() clears it itself.
        step([&] {
            dao::Recordset club = DB_VE_GetByIndex(PRJ_NzLong(t));
            cboVerein->setText(club.eof() ? kUnknown : club.field(QStringLiteral("VE_Name")).toString());
        });
    }
}

void frmPrefsTN::completeYearBox()
{
    const QString typed = box(3);
    const QString year = fullBirthYearText(typed, ui::services().now().date().year());
    // A text that is already complete is not written back, so leaving the box does not touch it.
    if (year != typed)
        setBox(3, year);
}

void frmPrefsTN::cmdOhneVerein_Click()
{
    // Found by its name: the key need not be 1 in a file from elsewhere.
    datTN->enterChoice(edtDisplay.at(12), QString::number(noClubKey()));
}

void frmPrefsTN::onCommand(int index)
{
    switch (index) {
    case Einfuegen:
        newParticipant();
        break;
    case Speichern:
        // The result is not needed for the command; it is there for watchBoundRows(), which has to
        // know whether the row was stored.
        saveParticipant();
        break;
    case Loeschen:
        deleteCurrentParticipant();
        break;
    case Verschmelzen:
        openMergePanel();
        break;
    case Bearbeitungsmodus:
        switchEditMode();
        break;
    default:
        break;
    }
}

void frmPrefsTN::newParticipant()
{
    // A pending row that cannot be stored stays current, and the cursor goes to its name box for
    // correction.
    if (!storePendingRow(*datTN)) {
        edtDisplay.at(1)->setFocus();
        return;
    }
    // Edit mode comes first because the frame starts disabled and a disabled box cannot take the
    // focus. The club text is cleared by hand, since an empty club key does not change it. The
    // focus is set last, on the row just added.
    runNewRecordSteps({[&] { setEditMode(); }, [&] { cboVerein->setText(QString()); }, [&] { datTN->addNew(); },
                       [&] {
                           edtDisplay.at(0)->update();
                           edtDisplay.at(1)->setFocus();
                       }});
}

bool frmPrefsTN::saveParticipant()
{
    // Saving by command can happen while the cursor is still in the year box, before its editing
    // counts as finished, so the year is completed here too.
    completeYearBox();
    const bool saved = saveBoundRow(*datTN);
    if (saved)
        step([&] { showSavedClub(); });
    // Runs after a refused save as well; the result is returned unchanged.
    lockUnlessPending(*datTN);
    return saved;
}

// Storing a new VE_REF does not bring the matching VE_Name into the row already read. The name is
// looked up by key and compared; the rows are read again only if the two differ.
void frmPrefsTN::showSavedClub()
{
    if (!datTN->hasCurrent())
        return;
    const int row = datTN->position();
    dao::Recordset club = DB_VE_GetByIndex(PRJ_NzLong(datTN->value(row, QStringLiteral("VE_REF"))));
    const QString name = club.eof() ? QString() : club.field(QStringLiteral("VE_Name")).toString();
    if (widgets::valueText(datTN->value(row, QStringLiteral("VE_Name"))) == name)
        return;
    // The key must be taken before the search: the search replaces the rows, and the row number
    // then no longer points to this participant.
    const QString key = widgets::valueText(datTN->value(row, QStringLiteral("TN_REF")));
    search(edtSearch->text());
    // A participant the search does not find is shown among all of them.
    if (!SelectGridRow(key)) {
        cmdRefresh_Click();
        SelectGridRow(key);
    }
}

void frmPrefsTN::deleteCurrentParticipant()
{
    // The participant goes with its chip numbers; one that is already gone
    // leaves the list as well.
    askAndDeleteRow(*datTN, QStringLiteral("TN_REF"), [](qint32 key) { deleteParticipant(key); });
}

void frmPrefsTN::openMergePanel()
{
    dbgTN->update();
    // The first marked row is offered as the one that stays, the second as the one to go; the
    // panel's swap button reverses that.
    const QList<int> marked = dbgTN->selectedRows();
    if (marked.size() != 2) {
        ui::MsgBox(QStringLiteral("Bitte zwei Teilnehmer auswählen!"), ui::OkOnly | ui::Information);
        return;
    }
    auto cells = [&](int row) {
        QStringList c;
        // Key, name, first name, year and club, by position in kColumns. For example, 6 is
        // "Verein", since the hidden key counts as 0.
        for (int column : {0, 2, 3, 4, 6})
            c << dbgTN->cellText(row, column);
        return c;
    };
    sspVerschmelzen->open(cells(marked[0]), cells(marked[1]));
}

void frmPrefsTN::cmdVerschmelzen_Click()
{
    // A row waiting to be stored is settled first; the merge re-reads the rows.
    if (!settlePendingRow(*datTN))
        return;
    // Columns 1 and 2 of the panel are name and first name, giving "Muster, Eva" for the question.
    const QString removed = sspVerschmelzen->removed(1) + QStringLiteral(", ") + sspVerschmelzen->removed(2);
    const QString kept = sspVerschmelzen->kept(1) + QStringLiteral(", ") + sspVerschmelzen->kept(2);
    // After a No or a failed merge the code goes on below all the same: the panel closes and the
    // list is read again.
    if (ui::MsgBox(MergePanel::question(QStringLiteral("Teilnehmer"), removed, kept), ui::YesNo | ui::Critical) ==
        ui::Yes) {
        try {
            MergeTeilnehmer(PRJ_NzLong(sspVerschmelzen->kept(0)), PRJ_NzLong(sspVerschmelzen->removed(0)));
        } catch (const AppError &e) {
            PRJ_ShowError(e, QStringLiteral("Die Teilnehmer wurden nicht verschmolzen, es wurde nichts geändert."),
                          QStringLiteral("frmPrefsTN - MergeTeilnehmer"));
        }
    }
    PRJ_HidePanel(sspVerschmelzen);
    step([&] { cmdRefresh_Click(); });
    // Hiding the panel leaves the texts in its boxes, so the key of the kept participant can still
    // be read. The refresh has gone back to all participants, so an earlier search cannot keep
    // that row out of the list.
    step([&] { SelectGridRow(sspVerschmelzen->kept(0)); });
}

// The key that stays comes first, the one to delete second. An AppError passes through to the
// caller, and then neither message appears. A count of zero is not reported.
void frmPrefsTN::MergeTeilnehmer(qint32 newKey, qint32 oldKey)
{
    const ParticipantMerge merged = mergeParticipants(newKey, oldKey);
    if (merged.entriesMoved > 0)
        ui::MsgBox(QStringLiteral("%1 Teilnehmer umgebucht!").arg(merged.entriesMoved), ui::OkOnly | ui::Information);
    if (merged.participantsDeleted > 0)
        ui::MsgBox(QStringLiteral("%1 Teilnehmer gelöscht!").arg(merged.participantsDeleted),
                   ui::OkOnly | ui::Information);
}

// Keys are compared as text, and the first match becomes the current row. The result tells
// showSavedClub() whether its search still contains the participant.
bool frmPrefsTN::SelectGridRow(const QString &key)
{
    widgets::RedrawOff redraw(*dbgTN);
    for (int row = 0; row < datTN->rowCount(); ++row) {
        if (widgets::valueText(datTN->value(row, QStringLiteral("TN_REF"))) == key) {
            datTN->move(row);
            return true;
        }
    }
    // Without a match the first row becomes current, so a list with rows is not left without a
    // selection; an empty list is left alone.
    if (datTN->rowCount() > 0)
        datTN->move(0);
    return false;
}
