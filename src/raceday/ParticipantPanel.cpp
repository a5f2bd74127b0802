/*
 * Runs a popup that ends in one chosen participant with a club, taken from a name search, from
 * typed boxes or from a waiting registration. These are three stacked frames, and m_newShown
 * decides whether OK reads the typed boxes or the search list. A registration is first copied into
 * the typed boxes, and its keys travel with them until the choice is emitted. For typed data the
 * club is found or created before the participant, which needs the club key. A choice leaves
 * through taken, then the panel closes and closed follows. open resets what an earlier use left
 * behind.
 */
#include "raceday/ParticipantPanel.h"

#include "core/errordialog.h"
#include "core/nz.h"
#include "db/checkpeople.h"
#include "db/entryservices.h"
#include "db/findorcreate.h"
#include "db/getters.h"
#include "db/registrations.h"
#include "db/workingdatabase.h"
#include "gui/controls.h"
#include "gui/fieldinput.h"
#include "gui/formlook.h"
#include "gui/gridlook.h"
#include "platform/base/AppError.h"
#include "platform/base/ui.h"
#include "platform/dao/jetcollation.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/RowSet.h"
#include "raceday/entrymaskroutines.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The values are page indexes of m_frames, so buildControls must add the three frames in just this
// order.
enum Frame : int { SearchFrame = 0, NewFrame = 1, RegistrationFrame = 2 };

// The caption is also the state of the toggle button: cmdNewTN_Click compares it to tell which way
// to switch, so code that leaves the new-participant frame has to put kNewCaption back.
const QString kNewCaption = QStringLiteral("neuer &Teilnehmer");
const QString kBackCaption = QStringLiteral("&zurück");

// The type is tested before the cast, since other events are not QKeyEvent objects. Both the main
// Enter key and the one on the keypad count.
bool isEnter(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// The event is kept as a function and asked for at each use, because the window can move to
// another event while the panel lives. It may be empty; callers then take event 0. m_foundRows is
// a child of the panel, which deletes it.
ParticipantPanel::ParticipantPanel(QWidget *window, std::function<qint32()> eventKey)
    : PopupPanel(QStringLiteral("sspTN"), QStringLiteral("Welcher Teilnehmer ?"), window),
      m_eventKey(std::move(eventKey)), m_foundRows(new widgets::RowSet(this))
{
    buildControls();
}

// Builds the frames first and connects signals last, so filling and setting up the controls does
// not yet run the handlers.
void ParticipantPanel::buildControls()
{
    QVBoxLayout *outer = box();
    m_frames = new QStackedLayout();
    outer->addLayout(m_frames, 1);

    // The search by surname.
    auto *search = new QFrame(this);
    search->setObjectName(QStringLiteral("ssfTeilnehmer"));
    auto *sl = new QVBoxLayout(search);
    m_search = namedLineEdit(QStringLiteral("edtVorname"), search);
    sl->addWidget(m_search);
    m_found = new widgets::DataGrid(search);
    m_found->setObjectName(QStringLiteral("dbgTN"));
    m_found->setMinimumSize(640, 260);
    PU_SetGridLayout(*m_found);
    PU_InitGrid(*m_found);
    m_found->setMultiSelect(false);
    // TN_Vorname is shown as "Name" and TN_Zuname as "Vorname": the first holds the surname. The
    // two key columns are hidden but must exist, as takeSearchRow reads them by field name.
    const struct {
        const char *field;
        const char *caption;
        bool shown;
    } columns[] = {{"TN_REF", "TN_Ref", false},
                   {"TN_Vorname", "Name", true},
                   {"TN_Zuname", "Vorname", true},
                   {"TN_Jahrgang", "JG", true},
                   {"TN_Geschlecht", "m/w", true},
                   {"VE_Name", "Verein", true},
                   {"VE_Landesverbände", "Landesverbände", true},
                   {"TN_StartpassNr", "Startpass Nr.", true},
                   {"VE_REF", "VE_Ref", false}};
    for (const auto &c : columns) {
        widgets::GridColumn column = m_found->addColumn(QString::fromUtf8(c.caption), QString::fromUtf8(c.field));
        column.setName(QString::fromUtf8(c.field)).setVisible(c.shown);
    }
    // Names and clubs are read whole: each column fits its caption and the rows of the first list.
    m_found->fitUnsizedColumns();
    m_foundRows->setReadOnly(true);
    sl->addWidget(m_found, 1);
    m_frames->addWidget(search);

    // A new participant.
    auto *fresh = new QGroupBox(QStringLiteral("Neuen Teilnehmer erfassen"), this);
    fresh->setObjectName(QStringLiteral("ssfNewTN"));
    auto *fl = new QVBoxLayout(fresh);
    auto *person = new QGroupBox(QStringLiteral("Teilnehmer"), fresh);
    auto *pg = new QGridLayout(person);
    const char *labels[] = {"Name:", "Vorname:", "Jahrgang:", "Gesch. m/w:", "Startpass/Chip Nr.:"};
    // Six boxes share five labels: the boxes at index 4 and 5, start pass and chip, stand side by
    // side behind the last one.
    for (int i = 0; i < 6; ++i) {
        m_box[i] = namedLineEdit(QStringLiteral("edtTNeing1_%1").arg(i), person);
        if (i < 5)
            pg->addWidget(new QLabel(QString::fromUtf8(labels[i]), person), i, 0);
    }
    for (int i = 0; i < 4; ++i)
        pg->addWidget(m_box[i], i, 1, 1, 2);
    // The order is that of m_box and is relied on throughout: surname, first name, year, sex,
    // start pass, chip. The chip comes from another table than the rest.
    const char *const fields[] = {"Teilnehmer.TN_Vorname",    "Teilnehmer.TN_Zuname",      "Teilnehmer.TN_Jahrgang",
                                  "Teilnehmer.TN_Geschlecht", "Teilnehmer.TN_StartpassNr", "Chip.CH_ChipNummer"};
    for (int i = 0; i < 6; ++i)
        limitToField(m_box[i], QString::fromLatin1(fields[i]));
    // Set after limitToField, so four characters is the limit that holds for the year.
    m_box[2]->setMaxLength(4);
    // Box 4 lands in column 1 and box 5 in column 2 of the same grid row.
    for (int i : {4, 5})
        pg->addWidget(m_box[i], 4, i - 3);
    fl->addWidget(person);
    auto *club = new QGroupBox(QStringLiteral("Verein"), fresh);
    auto *cg = new QGridLayout(club);
    m_newClub = new widgets::DataCombo(club);
    m_newClub->setObjectName(QStringLiteral("cboNewVerein"));
    m_newClub->setColumns({QStringLiteral("Vereinsname"), QStringLiteral("REF"), QStringLiteral("Landesverbände")});
    // Hidden columns still belong to the row: the codes are read from the chosen one by column
    // name.
    m_newClub->setColumnVisible(QStringLiteral("REF"), false);
    m_newClub->setColumnVisible(QStringLiteral("Landesverbände"), false);
    limitToField(m_newClub->lineEdit(), QStringLiteral("Verein.VE_Name"));
    // A new participant's club may be a new club, found or made by its name.
    m_newClub->setFreeText(true);
    m_newClub->setListWhileTyping(true);
    m_newCodes = namedLineEdit(QStringLiteral("edtNewLandesverbände"), club);
    limitToField(m_newCodes, QStringLiteral("Verein.VE_Landesverbände"));
    auto *pick = namedButton(QStringLiteral("cmdSelLVA_0"), QStringLiteral("..."), club);
    pick->setMaximumWidth(30);
    cg->addWidget(new QLabel(QStringLiteral("Verein:"), club), 0, 0);
    cg->addWidget(m_newClub, 0, 1, 1, 2);
    cg->addWidget(new QLabel(QStringLiteral("Landesverbände:"), club), 1, 0);
    cg->addWidget(m_newCodes, 1, 1);
    cg->addWidget(pick, 1, 2);
    fl->addWidget(club);
    m_frames->addWidget(fresh);

    // Waiting registrations.
    auto *waiting = new QGroupBox(QStringLiteral("Offene Anmeldungen"), this);
    waiting->setObjectName(QStringLiteral("ssfAnmeldungen"));
    auto *wl = new QVBoxLayout(waiting);
    m_registrations = new widgets::DataGrid(waiting);
    m_registrations->setObjectName(QStringLiteral("dbgAnmeldungen"));
    m_registrations->setCaption(QStringLiteral("Anmeldungen"));
    PU_SetGridLayout(*m_registrations);
    PU_InitGrid(*m_registrations);
    m_registrations->setMultiSelect(false);
    // Later code reads these cells by position: 0 and 1 are the registration's keys, 6 is the
    // club. A column moved here must be moved in cmdBearbeiten_Click, cmdAMLoeschen_Click and
    // registrationRowOfEvent too.
    const char *registrationColumns[] = {"VA_REF", "AM_REF", "Name",          "Vorname", "Jahrgang",
                                         "(m/w)",  "Verein", "Startpass Nr.", "Chip Nr."};
    const int widths[] = {0, 0, 1600, 1400, 800, 600, 2200, 1200, 1000};
    for (int i = 0; i < 9; ++i) {
        widgets::GridColumn column = m_registrations->addColumn(QString::fromUtf8(registrationColumns[i]));
        // Width 0 marks a key column, which is hidden but still readable.
        if (widths[i] == 0)
            column.setVisible(false);
        else
            column.setWidth(widths[i]);
    }
    wl->addWidget(m_registrations, 1);
    auto *wb = new QHBoxLayout();
    const auto registrationButtons = buttonRow(waiting, wb,
                                               {{QStringLiteral("cmdBearbeiten"), QStringLiteral("a&uswählen")},
                                                {QStringLiteral("cmdAMLöschen"), QStringLiteral("löschen")}});
    wb->addStretch(1);
    wl->addLayout(wb);
    m_frames->addWidget(waiting);

    auto *buttons = new QHBoxLayout();
    // The buttons are used by position further down, so the order of this list and the indexes of
    // made belong together.
    const auto made = buttonRow(this, buttons,
                                {{QStringLiteral("cmdAnmeldung"), QStringLiteral("A&nmeldungen")},
                                 {QStringLiteral("cmdNewTN"), kNewCaption},
                                 {QStringLiteral("cmdTNok"), QStringLiteral("überneh&men")},
                                 {QStringLiteral("cmdTNCancel"), QStringLiteral("&abbrechen")}});
    m_newTN = made[1];
    outer->addLayout(buttons);
    adjustSize();

    // textChanged also fires when code changes the text, so clearing the box in open runs the
    // search as well.
    connect(m_search, &QLineEdit::textChanged, this, [this] { edtVorname_Change(); });
    // The panel watches these four for Enter, or for losing the focus in the case of the year box;
    // eventFilter holds the matching branches.
    m_search->installEventFilter(this);
    m_found->view()->installEventFilter(this);
    m_newCodes->installEventFilter(this);
    m_box[2]->installEventFilter(this);
    connect(m_found, &widgets::DataGrid::doubleClicked, this, [this] { cmdTNok_Click(); });
    // setText on a line edit does not emit textEdited, so filling the codes here does not reset
    // the flag set right after.
    connect(m_newClub, &widgets::DataCombo::chosen, this, [this](int) {
        m_newCodes->setText(m_newClub->cell(QStringLiteral("Landesverbände")));
        m_codesPicked = true;
    });
    // The codes a picked club brought belong to it: a club name typed over it
    // is another club, which does not take them.
    connect(m_newClub->lineEdit(), &QLineEdit::textEdited, this, [this] {
        if (m_codesPicked)
            m_newCodes->clear();
        m_codesPicked = false;
    });
    // Codes typed by hand are the user's own, so a later change of the club name leaves them
    // alone.
    connect(m_newCodes, &QLineEdit::textEdited, this, [this] { m_codesPicked = false; });
    connect(pick, &QPushButton::clicked, this, [this] { emit pickAssociations(); });
    connect(made[0], &QPushButton::clicked, this, [this] { cmdAnmeldung_Click(); });
    connect(made[1], &QPushButton::clicked, this, [this] { cmdNewTN_Click(); });
    connect(made[2], &QPushButton::clicked, this, [this] { cmdTNok_Click(); });
    connect(made[3], &QPushButton::clicked, this, [this] { cmdTNCancel_Click(); });
    connect(registrationButtons[0], &QPushButton::clicked, this, [this] { cmdBearbeiten_Click(); });
    connect(registrationButtons[1], &QPushButton::clicked, this, [this] { cmdAMLoeschen_Click(); });
}

// Handled Enter keys return true and go no further. The year's focus loss is different: after
// completeYear it still reaches the base class, so the box gets its own event.
bool ParticipantPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The first Enter only moves the focus into the list; a second one, caught by the next branch,
    // takes the current row.
    if (watched == m_search && isEnter(event)) {
        m_found->setFocus();
        m_found->view()->setFocus();
        return true;
    }
    if (watched == m_found->view() && isEnter(event)) {
        cmdTNok_Click();
        return true;
    }
    if (watched == m_newCodes && isEnter(event)) {
        cmdTNok_Click();
        return true;
    }
    // Hiding the panel also takes the focus away. Without the visibility test an unfinished year
    // would then beep and ask for the focus in a closed panel.
    if (watched == m_box[2] && event->type() == QEvent::FocusOut && isVisible())
        completeYear();
    return PopupPanel::eventFilter(watched, event);
}

void ParticipantPanel::showFrame(int frame)
{
    m_frames->setCurrentIndex(frame);
}

// Resets the mode and the registration keys, then reads the list anew. The button caption needs no
// reset here, as closePanel has done it.
void ParticipantPanel::open()
{
    m_newShown = false;
    m_registrationEvent = m_registrationRef = 0;
    showFrame(SearchFrame);
    PRJ_ShowPanel(this, parentWidget());
    // Each opening reads the participants as the file holds them now.
    m_searchRead.reset();
    m_search->clear();
    // Called directly because clearing a box that is already empty emits no textChanged. If the
    // box did hold text, the list has just been read and this call reuses the rows.
    edtVorname_Change();
    m_search->setFocus();
}

// Looks at the boxes without their outer spaces, so a box with only blanks counts as empty. A
// surname carried over from the search counts as typing.
bool ParticipantPanel::holdsTyping() const
{
    // m_newShown can stay true after the panel closes, so the hidden state has to be tested too.
    if (isHidden() || !m_newShown)
        return false;
    for (const QLineEdit *box : m_box)
        if (!box->text().trimmed().isEmpty())
            return true;
    return !m_newClub->text().trimmed().isEmpty() || !m_newCodes->text().trimmed().isEmpty();
}

// Emits no signal, unlike cmdTNCancel_Click, and does nothing on a hidden panel.
void ParticipantPanel::drop()
{
    if (!isHidden())
        closePanel();
}

// Only stores the reader; the combo calls it when it needs its rows.
void ParticipantPanel::fillClubs(std::function<std::vector<QStringList>()> read)
{
    m_newClub->setRowsWhenNeeded(std::move(read));
}

namespace {

// Rows found for "before*" hold every row found for "typed*" when typed goes on
// from before, as long as before is a whole pattern (no open "[").
bool narrows(const QString &before, const QString &typed)
{
    return typed.startsWith(before) && !before.contains(u'[');
}

// "Mei" becomes "Mei*", which finds names beginning with Mei, while wildcards typed by the user
// stay active. An empty text gives "**".
QString searchPattern(const QString &typed)
{
    // What the user types keeps its meaning as a pattern.
    return typed.isEmpty() ? QStringLiteral("**") : typed + u'*';
}

} // namespace

// Shows the participants matching the typed surname, from the database or from rows already held.
// open reads with an empty text, and every text starts with the empty one, so typing afterwards
// normally filters those rows without another read.
void ParticipantPanel::edtVorname_Change()
{
    ui::BusyCursor busy;
    try {
        const QString typed = m_search->text().trimmed();
        // With rows held for "Mei", typing "Meier" only filters them, but going back to "Me" needs
        // a new read, since names such as Mehl were not fetched.
        if (!m_searchRead || !narrows(m_searchReadFor, typed)) {
            dao::QueryDef def = storedQuery("pS_TN_Search");
            def.setParameter(QStringLiteral("iTN_Vorname"), searchPattern(typed));
            def.setParameter(QStringLiteral("iTN_Zuname"), QStringLiteral("**"));
            // If the read throws, the rows held and m_searchReadFor both keep their old values and
            // still match each other. That is why the text is noted only after the read.
            m_searchRead = widgets::readRows(workingDatabase(), def);
            m_searchNameColumn = int(m_searchRead->fields.indexOf(QStringLiteral("TN_Vorname")));
            m_searchReadFor = typed;
            m_searchSql = def.sql();
        }
        m_foundRows->setDatabase(&workingDatabase());
        // Rows read for exactly this text need no filter.
        if (typed == m_searchReadFor) {
            m_foundRows->setRows(*m_searchRead, m_searchSql);
        } else {
            const int name = m_searchNameColumn;
            const QString pattern = searchPattern(typed);
            // Applies the same pattern in memory that the query would get. Rows without a name are
            // dropped, and a missing name column, index -1, leaves the list empty instead of
            // reading outside the row.
            m_foundRows->setRows(*m_searchRead, m_searchSql, [&](const QVariantList &row) {
                return name >= 0 && !row[name].isNull() && dao::jet::like(row[name].toString(), pattern);
            });
        }
        // Needed only the first time; afterwards the grid already shows this row set.
        if (m_found->rowSet() != m_foundRows)
            m_found->setRowSet(m_foundRows);
    } catch (const AppError &) {
        // the list keeps what it showed
    }
}

// Switches between the search and an empty new-participant frame. Either way a registration taken
// over earlier is let go, so its keys cannot be handed over with a person typed later.
void ParticipantPanel::cmdNewTN_Click()
{
    m_registrationEvent = m_registrationRef = 0;
    if (m_newTN->text() == kNewCaption) {
        m_newShown = true;
        showFrame(NewFrame);
        // The text searched for without success is usually the surname wanted, so it need not be
        // typed twice.
        m_box[0]->setText(m_search->text());
        for (int i = 1; i < 6; ++i)
            m_box[i]->clear();
        m_newClub->setText(QString());
        m_newCodes->clear();
        m_codesPicked = false;
        m_box[0]->setFocus();
        m_newTN->setText(kBackCaption);
    } else {
        m_newShown = false;
        showFrame(SearchFrame);
        m_newTN->setText(kNewCaption);
        m_search->setFocus();
    }
}

// Checks the boxes from top to bottom and stops at the first bad one. Start pass and chip may stay
// empty and are not checked.
bool ParticipantPanel::ValidateNewTN()
{
    // Written back to the box, so "M " is accepted as "m" and is also stored and handed over that
    // way.
    if (!m_box[3]->text().trimmed().isEmpty())
        m_box[3]->setText(m_box[3]->text().trimmed().toLower());
    auto fail = [](QWidget *box) {
        box->setFocus();
        return false;
    };
    if (m_box[0]->text().trimmed().isEmpty())
        return fail(m_box[0]);
    if (m_box[1]->text().trimmed().isEmpty())
        return fail(m_box[1]);
    // Both tests are needed: "98" is a number but too short, and "19x8" has four characters but is
    // no number.
    bool numeric = false;
    m_box[2]->text().trimmed().toInt(&numeric);
    if (!numeric || m_box[2]->text().trimmed().size() != 4)
        return fail(m_box[2]);
    const QString sex = m_box[3]->text().trimmed();
    if (sex != QStringLiteral("m") && sex != QStringLiteral("w"))
        return fail(m_box[3]);
    if (m_newClub->text().trimmed().isEmpty())
        return fail(m_newClub);
    // takeNewParticipant puts "/" into an empty codes box first, so on that path this test does
    // not fail.
    if (m_newCodes->text().trimmed().isEmpty())
        return fail(m_newCodes);
    return true;
}

// Wraps the global function of the same name and returns the club's key through veRef. Its side
// effect on m_newCodes matters: the choice is built from that box afterwards.
bool ParticipantPanel::CheckVerein(const QString &name, const QString &associations, qint32 &veRef)
{
    if (!::CheckVerein(name, QStringLiteral("0"), associations, veRef))
        return false;
    // An existing club keeps its stored codes.
    return reportingFailures(QStringLiteral("CheckVerein"), [&] {
        // For a club just inserted this reads back what was stored; for one found, its codes
        // replace those typed.
        const dao::Recordset stored = DB_VE_GetByIndex(veRef);
        if (!stored.eof())
            m_newCodes->setText(PRJ_NzStr(stored.field(QStringLiteral("VE_Landesverbände"))));
        return true;
    });
}

// Needs the key of a club already found or created, so it runs after CheckVerein. The
// participant's key comes back in tnRef.
bool ParticipantPanel::CheckTeilnehmer(const QString &surname, const QString &firstName, const QString &year,
                                       const QString &sex, const QString &startPass, qint32 veRef, const QString &chip,
                                       qint32 &tnRef)
{
    const ParticipantWrite asTyped{.rewriteFound = false, .passAsText = true};
    if (!::CheckTeilnehmer(surname, firstName, year, sex, QString(), startPass, veRef, QString(), tnRef, asTyped))
        return false;
    // The chip is tied to the participant's key, so it can be stored only once that key is known.
    // An empty chip box stores nothing.
    if (!chip.trimmed().isEmpty() && tnRef > 0)
        DB_SetChipnummer(tnRef, chip);
    return true;
}

// Also runs on a double click in the list, on Enter in the list or the codes box, and through
// takeTyping.
void ParticipantPanel::cmdTNok_Click()
{
    if (m_newShown)
        takeNewParticipant();
    else
        takeSearchRow();
}

// Validates, asks about a start pass already in use, finds or creates club and participant, then
// hands over the choice. Failed validation or an error in the start pass check leaves the panel
// open with the typing kept.
void ParticipantPanel::takeNewParticipant()
{
    // "/" stands for no codes. It must be set before ValidateNewTN, which refuses an empty box.
    if (m_newCodes->text().trimmed().isEmpty())
        m_newCodes->setText(QStringLiteral("/"));
    if (!ValidateNewTN()) {
        ui::MsgBox(QStringLiteral("Bitte alle Felder mit gültigen Werten befüllen!"), ui::OkOnly | ui::Information);
        return;
    }
    try {
        // The question appears only when the check returns false. Any answer but Yes closes the
        // panel with nothing stored and neither signal sent.
        if (!CheckStartpassNr(m_box[4]->text(), m_box[0]->text(), m_box[1]->text(), m_box[2]->text(),
                              m_box[3]->text()) &&
            ui::MsgBox(QStringLiteral("Startpass Nummer bereits vorhanden!\rSoll die Nummer gespeichert werden?"),
                       ui::YesNo | ui::Information, kResultsScreenCaption) != ui::Yes) {
            closePanel();
            return;
        }
    } catch (const AppError &e) {
        PRJ_ShowError(e, QString(), QStringLiteral("frmErfassenWT - cmdTNok_Click"));
        return;
    }
    qint32 club = 0;
    qint32 participant = 0;
    // The participant is tried only when there is a club. On failure the keys are set back to 0,
    // and the choice still goes out with the texts typed.
    const bool clubFound = CheckVerein(m_newClub->text(), m_newCodes->text(), club);
    if (!clubFound)
        club = 0;
    else if (!CheckTeilnehmer(m_box[0]->text(), m_box[1]->text(), m_box[2]->text(), m_box[3]->text(), m_box[4]->text(),
                              club, m_box[5]->text(), participant))
        participant = 0;
    ParticipantChoice choice;
    choice.tnRef = participant;
    choice.surname = m_box[0]->text();
    choice.firstName = m_box[1]->text();
    choice.year = m_box[2]->text();
    choice.sex = m_box[3]->text();
    // An empty start pass is handed over as "-".
    choice.pass = m_box[4]->text().trimmed().isEmpty() ? QStringLiteral("-") : m_box[4]->text().trimmed();
    choice.veRef = club;
    choice.clubName = m_newClub->text();
    // Read after CheckVerein, so these are the stored codes of a club that was found.
    choice.clubCodes = m_newCodes->text();
    choice.registrationEvent = m_registrationEvent;
    choice.registrationRef = m_registrationRef;
    // Sent while the panel is still open; closed(true) comes last, so a receiver already has the
    // choice by then.
    emit taken(choice);
    closePanel();
    emit closed(true);
}

// Builds the choice from the list's current row. The registration keys stay 0, because a
// participant found by search comes from no registration.
void ParticipantPanel::takeSearchRow()
{
    const int row = m_found->currentRow();
    if (row < 0) {
        // Nothing found: the user types the participant in as a new one.
        ui::MsgBox(QStringLiteral("Bitte einen Teilnehmer auswählen oder einen neuen Teilnehmer erfassen!"),
                   ui::OkOnly | ui::Information);
        return;
    }
    // Columns are looked up by field name, so their order in the grid does not matter here.
    auto cell = [&](const char *field) {
        return PRJ_NzStr(m_found->cellValue(row, m_found->columnIndex(QString::fromUtf8(field))));
    };
    ParticipantChoice choice;
    choice.tnRef = PRJ_NzLong(m_found->cellValue(row, m_found->columnIndex(QStringLiteral("TN_REF"))));
    choice.pass = cell("TN_StartpassNr");
    choice.surname = cell("TN_Vorname");
    choice.firstName = cell("TN_Zuname");
    choice.year = cell("TN_Jahrgang");
    choice.sex = cell("TN_Geschlecht");
    choice.clubName = cell("VE_Name");
    choice.veRef = PRJ_NzLong(m_found->cellValue(row, m_found->columnIndex(QStringLiteral("VE_REF"))));
    choice.clubCodes = cell("VE_Landesverbände");
    emit taken(choice);
    closePanel();
    emit closed(true);
}

// The common end of each way out. It sends no signal; callers that owe one send it themselves.
void ParticipantPanel::closePanel()
{
    m_newTN->setText(kNewCaption);
    PRJ_HidePanel(this);
    // The rows may be out of date by the next opening, so they are not kept.
    m_searchRead.reset();
}

void ParticipantPanel::cmdTNCancel_Click()
{
    closePanel();
    emit closed(false);
}

// Reads the registrations, keeps those of the current event and refills the grid. The result tells
// the caller whether there is anything to show.
bool ParticipantPanel::loadRegistrations(bool sayWhenNone)
{
    std::vector<AnmeldeSatz> read;
    qint32 count = 0;
    pS_Anmeldung(0, AnmeldeSatz{}, read, count);
    read.resize(size_t(count));
    // The registrations of the entry's event only: the entry a taken-over one
    // becomes belongs to that event, and its save deletes the registration there.
    const qint32 event = m_eventKey ? m_eventKey() : 0;
    std::erase_if(read, [event](const AnmeldeSatz &r) { return r.VA_REF != event; });
    widgets::RedrawOff redraw(*m_registrations);
    // Emptied before the test for no rows, so registrations of an earlier event do not stay
    // listed.
    m_registrations->removeAll();
    if (read.empty()) {
        if (sayWhenNone)
            ui::MsgBox(QStringLiteral("Keine Anmeldungen gefunden!"), ui::OkOnly | ui::Information);
        return false;
    }
    for (const AnmeldeSatz &r : read) {
        m_registrations->addRow(QStringList{QString::number(r.VA_REF), QString::number(r.AM_REF), r.AM_Name.trimmed(),
                                            r.AM_Vorname.trimmed(), QString::number(r.AM_Jahrgang),
                                            r.AM_Geschlecht.trimmed(), r.AM_Verein.trimmed(),
                                            r.AM_StartpassNr.trimmed(), QString::number(r.AM_Chipnummer)});
    }
    // Gives the buttons a row to work on at once, as both act on the current row.
    if (m_registrations->currentRow() < 0)
        m_registrations->setCurrentRow(0);
    return true;
}

// Without registrations the message has been shown and the frame in front stays where it is.
void ParticipantPanel::cmdAnmeldung_Click()
{
    if (loadRegistrations())
        showFrame(RegistrationFrame);
}

void ParticipantPanel::followShownEvent()
{
    // Noted before the keys are cleared on the next line, because the rest of the method depends
    // on it.
    const bool registrationTaken = m_registrationRef != 0;
    m_registrationEvent = m_registrationRef = 0;
    // With neither the list in front nor a registration taken over, nothing shown depends on the
    // event.
    if (m_frames->currentIndex() != RegistrationFrame && !registrationTaken)
        return;
    // A registration's names in the new-participant frame go with it.
    if (registrationTaken) {
        m_newShown = false;
        m_newTN->setText(kNewCaption);
    }
    showFrame(loadRegistrations(false) ? RegistrationFrame : SearchFrame);
}

// Compares the event stored in the row with the current one, so that neither button acts on a
// registration of another event. Callers stop when they get no row.
std::optional<int> ParticipantPanel::registrationRowOfEvent()
{
    const int row = m_registrations->currentRow();
    if (row < 0)
        return std::nullopt;
    const qint32 event = m_eventKey ? m_eventKey() : 0;
    if (PRJ_NzLong(m_registrations->cellText(row, 0)) == event)
        return row;
    // Listed for the event before: what the list offers is read anew.
    if (!loadRegistrations(false))
        showFrame(SearchFrame);
    return std::nullopt;
}

// Both keys, event and registration, go into the record that names what to delete.
void ParticipantPanel::cmdAMLoeschen_Click()
{
    const std::optional<int> row = registrationRowOfEvent();
    if (!row)
        return;
    if (ui::MsgBox(QStringLiteral("Anmeldung wirklich löschen?"), ui::YesNo | ui::Critical) != ui::Yes)
        return;
    AnmeldeSatz key;
    key.VA_REF = PRJ_NzLong(m_registrations->cellText(*row, 0));
    key.AM_REF = PRJ_NzLong(m_registrations->cellText(*row, 1));
    qint32 count = 0;
    pD_Anmeldung(1, key, count, true);
    // Reading again shows what is left. After the last one is deleted the user gets the message
    // for an empty list, and the frame stays in front.
    loadRegistrations();
}

// Copies the registration into the typed boxes and sets m_newShown, so OK then runs
// takeNewParticipant with the usual checks.
void ParticipantPanel::cmdBearbeiten_Click()
{
    const std::optional<int> found = registrationRowOfEvent();
    if (!found)
        return;
    const int row = *found;
    m_newShown = true;
    showFrame(NewFrame);
    m_registrationEvent = PRJ_NzLong(m_registrations->cellText(row, 0));
    m_registrationRef = PRJ_NzLong(m_registrations->cellText(row, 1));
    // Grid columns for boxes 0 to 5. Column 6 is left out because it holds the club, which goes
    // into the combo.
    const int cells[] = {2, 3, 4, 5, 7, 8};
    for (int i = 0; i < 6; ++i)
        m_box[i]->setText(m_registrations->cellText(row, cells[i]));
    // A registration without a chip holds 0, which is no chip number.
    if (m_box[5]->text() == QStringLiteral("0"))
        m_box[5]->clear();
    m_newClub->setText(m_registrations->cellText(row, 6));
    // The registration list has no codes column, so codes from earlier typing must not stay. Left
    // empty, they become "/" on OK, and a club already stored brings its own.
    m_newCodes->clear();
    m_codesPicked = false;
    m_box[0]->setFocus();
    m_newTN->setText(kBackCaption);
}

// Runs when the year box loses the focus and lets completedBirthYear turn a short entry into a
// full year, using the current year as reference. The box then holds four characters or is
// emptied.
void ParticipantPanel::completeYear()
{
    const QString typed = m_box[2]->text().trimmed();
    const std::optional<QString> year = completedBirthYear(typed, ui::services().now().date().year());
    if (year && year->size() == 4) {
        if (*year != m_box[2]->text())
            m_box[2]->setText(*year);
        return;
    }
    // Anything but a four-digit year is refused where it was typed.
    QApplication::beep();
    m_box[2]->clear();
    m_box[2]->setFocus();
}
