/*
 * Keeps a list of clubs and a mask of input fields in step and carries out storing, deleting and
 * merging clubs. The hidden key box 3 holds the chosen event's key: a change of it runs
 * edtDisplay_Change, which names the event and has FillGridVE read the list again. FillGridVE ends
 * in ShowVerein, which copies the current row into the mask, so a refill overwrites what stands
 * there. The successful ways through the commands end in such a refill, and status texts have to
 * be set after it. The tables kColumns and kMask tie grid columns, database fields and input boxes
 * together by position.
 */
#include "people/frmPrefsVE.h"

#include "core/errordialog.h"
#include "core/nz.h"
#include "db/getters.h"
#include "db/layoutsdefaults.h"
#include "db/workingdatabase.h"
#include "gui/AssociationPicker.h"
#include "gui/controls.h"
#include "gui/eventlist.h"
#include "gui/fieldinput.h"
#include "gui/formlook.h"
#include "gui/gridlook.h"
#include "people/MergePanel.h"
#include "people/clubs.h"
#include "platform/base/AppError.h"
#include "platform/base/errors.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/KeyBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>

namespace {

frmStammdaten::Config veConfig()
{
    frmStammdaten::Config c;
    c.caption = QStringLiteral("Vereine verwalten");
    c.section = QStringLiteral("VE");
    c.textKindCaption = QStringLiteral("CSV Datei");
    return c;
}

// Used twice: as the entry with key "0" at the top of the event list, and as the text
// edtDisplay_Change shows for key 0. Both must be the same text.
const QString kAllClubs = QStringLiteral("Alle Vereine anzeigen");

// The list's columns in their order: caption and field.
const char *const kColumns[][2] = {{"REF", "VE_REF"},
                                   {"Vereins Nr.", "VE_Nummer"},
                                   {"Name", "VE_Name"},
                                   {"Landesverbände", "VE_Landesverbände"},
                                   {"Ansprechpartner", "VE_Ansprechpartner"},
                                   {"Straße", "VE_Straße"},
                                   {"PLZ", "VE_Plz"},
                                   {"Ort", "VE_Ort"},
                                   {"Telefon", "VE_Tel"},
                                   {"Fax", "VE_Fax"},
                                   {"E-Mail", "VE_EMail"},
                                   {"HTTP", "VE_Http"}};

// The mask's fields: control index (edtText1; 11 is edtDisplay(11)), label,
// tool tip, and the list column it shows.
struct MaskField {
    int index;
    const char *label;
    const char *tip;
    // Position in kColumns, which gives both the grid cell to show and the database field. It is
    // not the control index: box 3 shows column 4 (VE_Ansprechpartner), because box 11 takes
    // column 3.
    int column;
};
// The order of the entries is the order on screen and the order of the fields handed to watchMask.
// Each column number must follow kColumns when a column is moved or added there.
const MaskField kMask[] = {{0, "Referenz:", "AutoNumber", 0},      {1, "Nummer:", "Integer", 1},
                           {2, "Vereinsname:", "Text(80)", 2},     {11, "Landesverbände:", "Text(30)", 3},
                           {3, "Ansprechpartner:", "Text(80)", 4}, {4, "Straße:", "Text(80)", 5},
                           {5, "Postleitzahl:", "Text(10)", 6},    {6, "Ort:", "Test(80)", 7},
                           {7, "Telefonnummer:", "Text(25)", 8},   {8, "Faxnummer:", "Text(25)", 9},
                           {9, "E-Mail Adresse:", "Text(40)", 10}, {10, "Internet Adresse:", "Text(80)", 11}};

// Marks the fields that clearMask empties. The hidden event key box 3 does not get it, so starting
// a new club leaves the chosen event alone.
const QString kInputTag = QStringLiteral("IO");

} // namespace

// Builds the widgets first, then connects them, and only then loads data: the first fill of the
// list comes from the change handler of box 3, so that handler has to be in place by then.
frmPrefsVE::frmPrefsVE(QWidget *parent) : frmStammdaten(veConfig(), parent)
{
    setObjectName(QStringLiteral("frmPrefsVE"));

    auto *ssfVeranstaltung = new QGroupBox(this);
    ssfVeranstaltung->setObjectName(QStringLiteral("ssfVeranstaltung"));
    auto *eventRow = new QHBoxLayout(ssfVeranstaltung);
    eventRow->addWidget(new QLabel(QStringLiteral("Veranstaltung:"), ssfVeranstaltung));
    cboVeranstaltung = keyCombo(QStringLiteral("cboVeranstaltung_0"), ssfVeranstaltung, 0, OpensOnKey::No);
    eventRow->addWidget(cboVeranstaltung, 1);
    auto *eventKey = new widgets::KeyBox(3, ssfVeranstaltung);
    eventKey->setObjectName(QStringLiteral("edtDisplay_3"));
    eventKey->setLocked(true);
    eventKey->hide();
    edtDisplay[3] = eventKey;
    content()->addWidget(ssfVeranstaltung);

    dbgVE = new widgets::DataGrid(this);
    dbgVE->setObjectName(QStringLiteral("dbgVE"));
    dbgVE->setMinimumSize(860, 180);
    content()->addWidget(dbgVE, 1);
    setMainGrid(dbgVE);

    // The mask, two columns of labelled fields.
    editPanel()->setTitle(QStringLiteral("Eingabefelder"));
    auto *grid = new QGridLayout(editPanel());
    int at = 0;
    for (const MaskField &f : kMask) {
        QLineEdit *field = nullptr;
        QWidget *cell = nullptr;
        if (f.index == 11) {
            auto *box = new widgets::KeyBox(11, editPanel());
            box->setObjectName(QStringLiteral("edtDisplay_11"));
            edtDisplay[11] = box;
            auto *cmdSelLVA = namedButton(QStringLiteral("cmdSelLVA"), QString(), editPanel());
            cmdSelLVA->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
            cmdSelLVA->setToolTip(QStringLiteral("Landesverbände auswählen"));
            // The picker is created further down in this constructor. That works because the
            // lambda captures this and reads the member only when the button is clicked.
            connect(cmdSelLVA, &QPushButton::clicked, this, [this] { sspLandesverbaende->open(edtDisplay.at(11)); });
            auto *line = new QWidget(editPanel());
            auto *row = new QHBoxLayout(line);
            row->setContentsMargins(0, 0, 0, 0);
            row->addWidget(box, 1);
            row->addWidget(cmdSelLVA);
            field = box;
            cell = line;
        } else {
            field = namedLineEdit(QStringLiteral("edtText1_%1").arg(f.index), editPanel());
            edtText1[f.index] = field;
            cell = field;
        }
        field->setMinimumWidth(200);
        // The limit is looked up by table and field name, for box 2 "Verein.VE_Name". The key box
        // is left out, as nobody types into it.
        if (f.index != 0)
            limitToField(field, QStringLiteral("Verein.") + QString::fromUtf8(kColumns[f.column][1]));
        auto *label = new QLabel(QString::fromUtf8(f.label), editPanel());
        label->setObjectName(QStringLiteral("lblText1_%1").arg(f.index));
        label->setBuddy(field);
        if (f.index == 0) {
            // The key is never typed.
            field->setReadOnly(true);
            field->hide();
            label->hide();
            // Skips the counter below as well, so the hidden key leaves no gap in the layout.
            continue;
        }
        // Fills six rows downwards, then starts the next pair of columns. The telephone number has
        // at = 7, so it stands in row 1 with its label in column 2 and its field in column 3.
        grid->addWidget(label, at % 6, (at / 6) * 2);
        grid->addWidget(cell, at % 6, (at / 6) * 2 + 1);
        ++at;
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    addRecordCommands();
    addCommand(Verschmelzen, QStringLiteral("&Verschmelzen"));

    auto *sbPrefsVE = new QStatusBar(this);
    sbPrefsVE->setObjectName(QStringLiteral("sbPrefsVE"));
    sbPrefsVE->setSizeGripEnabled(false);
    statusPanel = new QLabel(sbPrefsVE);
    statusPanel->setObjectName(QStringLiteral("sbPrefsVE_Panel1"));
    sbPrefsVE->addWidget(statusPanel, 1);
    body()->addWidget(sbPrefsVE);

    // The three fields are addressed by position later: 0 is the key, 1 the number, 2 the name.
    // openMergePanel delivers its cells in this order, and cmdVerschmelzen_Click reads kept(0) and
    // removed(2) by it.
    sspVerschmelzen = new MergePanel(QStringLiteral("Vereine verschmelzen"), QStringLiteral("Verein richtig:"),
                                     QStringLiteral("Verein falsch:"),
                                     {{QString(), QStringLiteral("edtVE_Ref")},
                                      {QStringLiteral("Vereins Nr."), QStringLiteral("edtVE_Nummer")},
                                      {QStringLiteral("Name"), QStringLiteral("edtVE_Name")}},
                                     this);
    sspLandesverbaende = new AssociationPicker(this);

    // Connections
    for (auto &[index, b] : edtDisplay)
        b->setChangeHandler([this](int i) { edtDisplay_Change(i); });
    // Another event reads the list again: typed input is settled first.
    watchRecordChoice(cboVeranstaltung,
                      [this] { edtDisplay.at(3)->setText(cboVeranstaltung->cell(QStringLiteral("REF"))); });
    // A click on the row the mask holds keeps what was typed into it.
    connect(dbgVE, &widgets::DataGrid::clicked, this, [this] {
        if (!hasTypedInput())
            step([&] { ShowVerein(); });
    });
    connect(dbgVE, &widgets::DataGrid::rowColChanged, this, [this](int) { step([&] { ShowVerein(); }); });
    connect(sspVerschmelzen, &MergePanel::mergeClicked, this, [this] { cmdVerschmelzen_Click(); });

    QList<QLineEdit *> mask;
    for (const MaskField &f : kMask)
        mask << (f.index == 11 ? edtDisplay.at(11) : edtText1.at(f.index));
    // The three callbacks store the mask, put the current list row back into it, and read the club
    // afresh from the database.
    watchMask(
        mask, [this] { return saveClub(); }, [this] { ShowVerein(); }, [this] { return showStoredClub(); });

    // The list is read again at each activation and refresh; an event
    // deleted meanwhile leaves the window on all clubs, as it opens.
    m_events = new EventList(this, {cboVeranstaltung}, {.first = {kAllClubs, QStringLiteral("0")}});
    m_events->watchChoice(cboVeranstaltung, edtDisplay.at(3),
                          [this] { edtDisplay.at(3)->setText(QStringLiteral("0")); });

    // Form_Load: the window opens on all clubs.
    step([&] { SetupGridVE(); });
    step([&] { InitEingabefelder(); });
    // FillGridVE, reached through the next step, makes this row current.
    m_rowPosition = 0;
    step([&] { FillComboVeranstaltung(); });
    step([&] { LoadFormLayout(); });
}

QString frmPrefsVE::statusText() const
{
    return statusPanel->text();
}

void frmPrefsVE::setStatus(const QString &text)
{
    statusPanel->setText(text);
}

// Does its work once: as soon as the first column is captioned "REF", a further call leaves the
// columns untouched. The columns must exist before FillGridVE adds rows.
void frmPrefsVE::SetupGridVE()
{
    if (dbgVE->columnCount() > 0 && dbgVE->column(0).caption() == QStringLiteral("REF"))
        return;
    PU_SetGridLayout(*dbgVE);
    PU_InitGrid(*dbgVE);
    dbgVE->removeColumns();
    for (const auto &c : kColumns)
        dbgVE->addColumn(QString::fromUtf8(c[0]), QString::fromUtf8(c[1]));
    // Hidden but needed: the mask's key, the search for a club's row and the merge all read the
    // key from this column.
    dbgVE->column(0).setVisible(false);
}

// Sets the tag clearMask searches for, so it has to run before the first new club is started.
// Repeating it at each activation only sets the same values again.
void frmPrefsVE::InitEingabefelder()
{
    for (const MaskField &f : kMask) {
        QLineEdit *field = f.index == 11 ? edtDisplay.at(11) : edtText1.at(f.index);
        setControlTag(field, kInputTag);
        field->setToolTip(QString::fromUtf8(f.tip));
    }
}

void frmPrefsVE::Form_Activate()
{
    step([&] { sizeWindow(); });
    step([&] { InitEingabefelder(); });
    // The mask shows the list's current club again, but typing not yet saved
    // stays (it is asked about before it could go).
    step([&] {
        if (!hasTypedInput())
            ShowVerein();
    });
    step([&] { PRJ_ShowFormInfo(this); });
}

// Puts the window back on all clubs. Either branch leads to edtDisplay_Change(3) and so to a fresh
// list, whether or not box 3 already held "0".
void frmPrefsVE::FillComboVeranstaltung()
{
    m_events->read();
    if (edtDisplay.at(3)->text() == QStringLiteral("0"))
        edtDisplay_Change(3); // the same text runs nothing of its own
    else
        edtDisplay.at(3)->setText(QStringLiteral("0"));
}

// The handler is attached to boxes 3 and 11 alike, but only 3 chooses an event; the associations
// in box 11 are plain input and must not cause the list to be read again.
void frmPrefsVE::edtDisplay_Change(int index)
{
    if (index != 3)
        return;
    const qint32 key = DB_ValLong(edtDisplay.at(3)->text());
    if (key == 0) {
        cboVeranstaltung->setText(kAllClubs);
    } else {
        step([&] {
            const dao::Recordset va = DB_VA_GetByIndex(key);
            // An event that is no longer found shows as unknown. The backslashes keep two question
            // marks and the hyphen from being read as a trigraph, which older C++ modes turn into
            // a tilde.
            cboVeranstaltung->setText(va.eof() ? QStringLiteral("-?\?\?-")
                                               : va.field(QStringLiteral("VA_Name")).toString() + QStringLiteral(" ") +
                                                     va.field(QStringLiteral("VA_Ort")).toString());
        });
    }
    step([&] { FillGridVE(); });
}

// Reads the event key from box 3 itself, so callers set that box rather than pass a key.
// Overwrites the mask through ShowVerein and leaves its own status text behind.
void frmPrefsVE::FillGridVE()
{
    const qint32 key = DB_ValLong(edtDisplay.at(3)->text());
    int found = 0;
    {
        widgets::RedrawOff redraw(*dbgVE);
        dbgVE->removeAll();
        dbgVE->clearSelection();
        // Key 0 stands for all clubs and goes to the query by club key; any other key selects the
        // clubs of that event. Query and parameter name have to be switched together.
        dao::QueryDef query = storedQuery(key != 0 ? "pS_VE_GetBy_VARef" : "pS_VE_GetBy_VERef");
        query.setParameter(key != 0 ? QStringLiteral("iVA_Ref") : QStringLiteral("iVE_Ref"), key);
        const dao::Recordset rs = query.openRecordset();
        std::vector<int> columns;
        // Fields are found by name, so the order in the query does not matter; the cells still
        // come out in the order of kColumns, which the mask relies on.
        for (const auto &c : kColumns)
            columns.push_back(rs.fieldIndex(QString::fromUtf8(c[1])));
        // Cells travel as they are: a ";" in a name stays in its column.
        for (const auto &row : rs.rows()) {
            QStringList cells;
            for (int c : columns)
                cells << row[static_cast<size_t>(c)].toString();
            dbgVE->addRow(cells);
        }
        found = rs.recordCount();
        if (found > 0) {
            // Returns to the remembered row, limited to the last one. If row 9 was the last of ten
            // and is deleted, nine rows remain and min(9, 8) selects row 8.
            const int row = std::min(m_rowPosition, dbgVE->rowCount() - 1);
            dbgVE->setCurrentRow(row);
            dbgVE->selectRow(row);
        }
        // Also called for an empty list: without a current row it empties the mask, so no club
        // from the previous list stays there.
        ShowVerein();
    }
    // Must follow ShowVerein, which empties the status text.
    setStatus(found > 0 ? QStringLiteral("Daten geladen ...") : QStringLiteral("keine Daten gefunden ..."));
    dbgVE->setCaption(QStringLiteral("Erfasste Vereine: %1").arg(found));
}

// Replaces the mask's content without asking about typed input; callers that want to keep typing
// test hasTypedInput first.
void frmPrefsVE::ShowVerein()
{
    const int row = dbgVE->currentRow();
    for (const MaskField &f : kMask) {
        QLineEdit *field = f.index == 11 ? edtDisplay.at(11) : edtText1.at(f.index);
        field->setText(row >= 0 ? dbgVE->cellText(row, f.column) : QString());
        // setText leaves the cursor at the end, so a long text would show its tail; this brings
        // its beginning into view.
        field->setCursorPosition(0);
    }
    maskShown();
    setStatus(QString());
}

// Returns false, with list and mask untouched, when the mask holds no numeric key, as for a new
// club, or when the club is gone from the database.
bool frmPrefsVE::showStoredClub()
{
    const QString key = edtText1.at(0)->text().trimmed();
    if (!isNumericText(key))
        return false;
    const dao::Recordset club = DB_VE_GetByIndex(PRJ_NzLong(key));
    if (club.eof())
        return false;
    // Overwrites the mask, key box included. That is why the key and the club's record are read
    // before it and the fields are filled again after it.
    FillGridVE();
    int shown = -1;
    for (int row = 0; row < dbgVE->rowCount(); ++row)
        if (dbgVE->cellText(row, 0) == key)
            shown = row;
    // A club the list no longer holds (of no entry of the event) has no row standing for it.
    dbgVE->setCurrentRow(shown);
    dbgVE->clearSelection();
    if (shown >= 0)
        dbgVE->selectRow(shown);
    // Filled from the record and not from the grid, because the club may have no row under the
    // chosen event.
    for (const MaskField &f : kMask) {
        QLineEdit *field = f.index == 11 ? edtDisplay.at(11) : edtText1.at(f.index);
        field->setText(club.field(QString::fromUtf8(kColumns[f.column][1])).toString());
        field->setCursorPosition(0);
    }
    maskShown();
    return true;
}

// Empties the key box too, and it is the empty key that makes the next saveClub insert a club
// instead of changing one.
void frmPrefsVE::clearMask()
{
    for (QLineEdit *field : findChildren<QLineEdit *>()) {
        if (controlTag(field) == kInputTag) {
            field->clear();
            field->update();
        }
    }
    maskShown();
    edtText1.at(1)->setFocus();
}

ClubInput frmPrefsVE::maskInput() const
{
    // The values are passed by position, in the order of kColumns: the associations from box 11
    // come between the name (2) and the contact (3).
    return ClubInput{edtText1.at(0)->text(), edtText1.at(1)->text(), edtText1.at(2)->text(), edtDisplay.at(11)->text(),
                     edtText1.at(3)->text(), edtText1.at(4)->text(), edtText1.at(5)->text(), edtText1.at(6)->text(),
                     edtText1.at(7)->text(), edtText1.at(8)->text(), edtText1.at(9)->text(), edtText1.at(10)->text()};
}

void frmPrefsVE::onCommand(int index)
{
    // Remembered before the command runs, since the refill after it starts from this row. With no
    // current row, -1 becomes 0.
    m_rowPosition = std::max(0, dbgVE->currentRow());
    switch (index) {
    case Einfuegen:
        clearMask();
        break;
    case Speichern:
        saveClub();
        break;
    case Loeschen:
        DeleteVerein();
        break;
    case Verschmelzen:
        openMergePanel();
        break;
    default:
        break;
    }
}

// The key decides: a filled key that is still in the database means a change, anything else an
// insert. The error paths return before the refill, which would overwrite the typing.
bool frmPrefsVE::saveClub()
{
    const ClubInput club = maskInput();
    const QString name = edtText1.at(2)->text();
    bool saved = false;
    try {
        // Only a club that is not there yet is inserted; a refused change of an
        // existing one is reported and keeps the typing.
        if (!club.key.trimmed().isEmpty() && clubExists(PRJ_NzLong(club.key))) {
            try {
                saved = updateClub(club);
            } catch (const AppError &e) {
                ui::MsgBox(QStringLiteral("-E- Kann Verein: ") + name + QStringLiteral(" nicht ändern!\r") +
                               e.description,
                           ui::OkOnly);
                setStatus(QStringLiteral("Fehler beim speichern!"));
                return false;
            }
        } else {
            try {
                saved = insertClub(club);
            } catch (const AppError &e) {
                // A name that exists already is no new club; the status says so.
                if (e.number != err::DuplicateKey)
                    ui::MsgBox(QStringLiteral("-E- Kann Verein: ") + name + QStringLiteral(" nicht einfügen!\r") +
                                   e.description,
                               ui::OkOnly);
                setStatus(QStringLiteral("Fehler beim speichern!"));
                return false;
            }
        }
    } catch (const AppError &e) {
        // Reached by errors from outside the two inner blocks, such as the check whether the club
        // exists.
        PRJ_ShowError(e, QString(), QStringLiteral("SSCommand1_Click"));
        return false;
    }
    step([&] { FillGridVE(); });
    // Set after the refill, which writes a status of its own.
    setStatus(saved ? QStringLiteral("speichern erfolgreich ...") : QStringLiteral("Fehler beim speichern!"));
    return saved;
}

// A refusal can come as false or as an exception; both lead to the same message. The name in it is
// taken from the mask before the refill replaces it.
void frmPrefsVE::DeleteVerein()
{
    bool deleted = false;
    try {
        deleted = deleteClub(PRJ_NzLong(edtText1.at(0)->text()));
    } catch (const AppError &) {
        // participants or an event still name the club: the message below
    }
    if (!deleted)
        ui::MsgBox(QStringLiteral("-E- Kann Verein: ") + edtText1.at(2)->text() + QStringLiteral(" nicht löschen!"),
                   ui::OkOnly);
    step([&] { FillGridVE(); });
    if (deleted)
        setStatus(QStringLiteral("löschen erfolgreich ..."));
}

void frmPrefsVE::openMergePanel()
{
    const QList<int> marked = dbgVE->selectedRows();
    // A merge needs exactly two marked rows; their order in the selection decides which club is
    // handed to the panel first.
    if (marked.size() != 2) {
        ui::MsgBox(QStringLiteral("Bitte zwei Verein auswählen!"), ui::OkOnly | ui::Information);
        return;
    }
    auto cells = [&](int row) {
        return QStringList{dbgVE->cellText(row, 0), dbgVE->cellText(row, 1), dbgVE->cellText(row, 2)};
    };
    sspVerschmelzen->open(cells(marked[0]), cells(marked[1]));
}

void frmPrefsVE::cmdVerschmelzen_Click()
{
    if (ui::MsgBox(
            MergePanel::question(QStringLiteral("Verein"), sspVerschmelzen->removed(2), sspVerschmelzen->kept(2)),
            ui::YesNo | ui::Critical) == ui::Yes) {
        try {
            // The club to keep comes first, the one to be removed second; swapping them would
            // merge in the wrong direction.
            VE_MergeVereine(PRJ_NzLong(sspVerschmelzen->kept(0)), PRJ_NzLong(sspVerschmelzen->removed(0)));
        } catch (const AppError &e) {
            PRJ_ShowError(e, QStringLiteral("Die Vereine wurden nicht verschmolzen, es wurde nichts geändert."),
                          QStringLiteral("frmPrefsVE - VE_MergeVereine"));
        }
    }
    // Runs after a "No" and after a failed merge as well, so the list always shows the current
    // data.
    step([&] { FillGridVE(); });
    PRJ_HidePanel(sspVerschmelzen);
    // Reads the key from the panel after it was hidden, and follows the refill because that sets
    // the current row itself.
    step([&] { GotoVerein(sspVerschmelzen->kept(0)); });
}

// A refusal comes back as text and ends the method with that message; errors pass on to the
// caller. Counts of zero are not reported.
void frmPrefsVE::VE_MergeVereine(qint32 newKey, qint32 oldKey)
{
    const ClubMerge merged = mergeClubs(newKey, oldKey);
    if (!merged.refusal.isEmpty()) {
        ui::MsgBox(merged.refusal, ui::OkOnly | ui::Information);
        return;
    }
    if (merged.participantsMoved > 0)
        ui::MsgBox(QStringLiteral("%1 Teilnehmer umgebucht!!!").arg(merged.participantsMoved),
                   ui::OkOnly | ui::Information);
    if (merged.clubsDeleted > 0)
        ui::MsgBox(QStringLiteral("%1 Verein gelöscht!").arg(merged.clubsDeleted), ui::OkOnly | ui::Information);
}

// Without a matching row, for instance when the chosen event does not include the club, the
// current row and the mask stay as they are.
void frmPrefsVE::GotoVerein(const QString &key)
{
    widgets::RedrawOff redraw(*dbgVE);
    for (int row = 0; row < dbgVE->rowCount(); ++row) {
        if (dbgVE->cellText(row, 0) == key) {
            dbgVE->setCurrentRow(row);
            // Called directly, so the mask is filled even if the row was already the current one.
            ShowVerein();
            return;
        }
    }
}
