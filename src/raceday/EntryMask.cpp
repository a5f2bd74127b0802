#include "raceday/EntryMask.h"

#include "core/errordialog.h"
#include "core/lastuser.h"
#include "core/nz.h"
#include "core/timetext.h"
#include "db/checkpeople.h"
#include "db/entryservices.h"
#include "db/getters.h"
#include "db/workingdatabase.h"
#include "gui/AssociationPicker.h"
#include "gui/controls.h"
#include "gui/failurestep.h"
#include "gui/fieldinput.h"
#include "gui/formlook.h"
#include "platform/base/AppError.h"
#include "platform/base/errors.h"
#include "platform/base/ui.h"
#include "platform/dao/cursor.h"
#include "platform/dao/dao.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/KeyBox.h"
#include "platform/widgets/MaskedEdit.h"
#include "raceday/ParticipantPanel.h"
#include "raceday/RelayEditor.h"
#include "raceday/entrymaskroutines.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

const QString kProcedure = QStringLiteral("frmErfassenWT - ");

QString fieldText(const dao::Recordset &rs, const QString &name)
{
    return PRJ_NzStr(rs.field(name));
}

QString fieldNumber(const dao::Recordset &rs, const QString &name)
{
    return QString::number(PRJ_NzLong(rs.field(name)));
}

bool isWholeNumberText(const QString &text)
{
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    return whole.match(text.trimmed()).hasMatch();
}

// A box named as the window names it; given a field, it takes only what the
// field can hold.
QLineEdit *namedEdit(const QString &name, QWidget *parent, const char *field = nullptr)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    if (field)
        limitToField(e, QString::fromUtf8(field));
    return e;
}

// The no-result box's list is made when it first opens, as the data combos'
// lists are, and then shows its longest entry whole beside the narrow box.
class NoResultBox : public QComboBox {
public:
    using QComboBox::QComboBox;

    void showPopup() override
    {
        if (!m_listSized) {
            view()->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("nicht angetreten")) + 30);
            m_listSized = true;
        }
        QComboBox::showPopup();
    }

private:
    bool m_listSized = false;
};

widgets::KeyBox *namedKeyBox(const QString &name, QWidget *parent)
{
    auto *b = new widgets::KeyBox(-1, parent);
    b->setObjectName(name);
    return b;
}

// The text a box of the value table shows: a line, a text area or a combo.
QString shownText(const QWidget *box)
{
    if (const auto *combo = qobject_cast<const widgets::DataCombo *>(box))
        return combo->text();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(box))
        return plain->toPlainText();
    return qobject_cast<const QLineEdit *>(box)->text();
}

// Sets only a text that differs: an unchanged box keeps its caret and runs no
// change handler.
void showText(QWidget *box, const QString &text)
{
    if (auto *combo = qobject_cast<widgets::DataCombo *>(box)) {
        if (combo->text() != text)
            combo->setText(text);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(box)) {
        if (plain->toPlainText() != text)
            plain->setPlainText(text);
    } else if (auto *line = qobject_cast<QLineEdit *>(box); line->text() != text) {
        line->setText(text);
    }
}

} // namespace

EntryMask::EntryMask(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("EntryMask"));
    buildControls();
    for (const MaskValue &value : maskValueTable()) {
        QWidget *box = findChild<QWidget *>(QString::fromUtf8(value.box));
        Q_ASSERT(box);
        m_valueBoxes.push_back({&value, box});
    }
    connectControls();
    markShown();
}

void EntryMask::setPanelHost(QWidget *host)
{
    m_panelHost = host;
    for (QWidget *panel :
         {static_cast<QWidget *>(m_participants), static_cast<QWidget *>(m_relay), static_cast<QWidget *>(m_picker)})
        if (panel) {
            panel->setParent(host);
            panel->hide();
        }
}

void EntryMask::adoptPanel(QWidget *panel)
{
    if (m_panelHost)
        panel->setParent(m_panelHost);
    panel->hide();
    if (m_hooks.panelMade)
        m_hooks.panelMade(panel);
}

ParticipantPanel *EntryMask::participants()
{
    if (!m_participants) {
        m_participants = new ParticipantPanel(this, [this] { return eventKey(); });
        m_participants->fillClubs([this] { return clubs(); });
        connect(m_participants, &ParticipantPanel::pickAssociations, this, [this] { openPicker(2); });
        connect(m_participants, &ParticipantPanel::taken, this, &EntryMask::takeParticipant);
        // Race and class are found once the panel is closed.
        connect(m_participants, &ParticipantPanel::closed, this, [this](bool withChoice) {
            if (withChoice)
                GetLaufAltersklasse();
            else
                participantPanelCancelled();
        });
        adoptPanel(m_participants);
    }
    return m_participants;
}

RelayEditor *EntryMask::relay()
{
    if (!m_relay) {
        m_relay = new RelayEditor(this);
        connect(m_relay, &RelayEditor::taken, this,
                [this](const QString &attribute) { edtWT_AttribExt->setPlainText(attribute); });
        adoptPanel(m_relay);
    }
    return m_relay;
}

AssociationPicker *EntryMask::picker()
{
    if (!m_picker) {
        m_picker = new AssociationPicker(this);
        connect(m_picker, &AssociationPicker::closed, this, [this](bool) {
            mLVAZiel = 0;
            focusCommand(1);
        });
        adoptPanel(m_picker);
    }
    return m_picker;
}

void EntryMask::setHooks(Hooks hooks)
{
    m_hooks = std::move(hooks);
}

void EntryMask::buildControls()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    // The key boxes, in one row under the grid.
    auto *keys = new QHBoxLayout();
    auto addKey = [&](const QString &name, const QString &label) {
        auto *l = new QLabel(label, this);
        widgets::KeyBox *box = namedKeyBox(name, this);
        box->setLocked(true);
        box->setMaximumWidth(70);
        keys->addWidget(l);
        keys->addWidget(box);
        return box;
    };
    edtWT_Ref = addKey(QStringLiteral("edtWT_Ref"), QStringLiteral("Werung:"));
    edtTN_Ref = addKey(QStringLiteral("edtTN_Ref"), QStringLiteral("Teilnehmer:"));
    edtDI_Ref = addKey(QStringLiteral("edtDI_Ref"), QStringLiteral("Disziplin:"));
    edtKL_Ref = addKey(QStringLiteral("edtKL_Ref"), QStringLiteral("Altersklasse:"));
    edtLA_Ref = addKey(QStringLiteral("edtLA_Ref"), QStringLiteral("Lauf:"));
    edtVE_Ref = addKey(QStringLiteral("edtVE_Ref"), QStringLiteral("Verein:"));
    keys->addStretch(1);
    outer->addLayout(keys);

    auto *frames = new QHBoxLayout();
    outer->addLayout(frames);

    // Participant.
    auto *participant = new QGroupBox(QStringLiteral("Teilnehmer"), this);
    participant->setObjectName(QStringLiteral("ssfTeilnehmerMaske"));
    auto *pg = new QGridLayout(participant);
    edtTN_StartpassNr = namedEdit(QStringLiteral("edtTN_StartpassNr"), participant, "Teilnehmer.TN_StartpassNr");
    edtTN_Name = namedEdit(QStringLiteral("edtTN_Name"), participant, "Teilnehmer.TN_Vorname");
    edtTN_Vorname = namedEdit(QStringLiteral("edtTN_Vorname"), participant, "Teilnehmer.TN_Zuname");
    edtTN_Jahrgang = namedKeyBox(QStringLiteral("edtTN_Jahrgang"), participant);
    limitToField(edtTN_Jahrgang, QStringLiteral("Teilnehmer.TN_Jahrgang"));
    edtTN_Jahrgang->setMaxLength(4);
    edtTN_Geschlecht = namedKeyBox(QStringLiteral("edtTN_Geschlecht"), participant);
    limitToField(edtTN_Geschlecht, QStringLiteral("Teilnehmer.TN_Geschlecht"));
    pg->addWidget(new QLabel(QStringLiteral("Startpass Nr."), participant), 0, 0);
    pg->addWidget(edtTN_StartpassNr, 0, 1, 1, 3);
    pg->addWidget(new QLabel(QStringLiteral("Name:"), participant), 1, 0);
    pg->addWidget(edtTN_Name, 1, 1, 1, 3);
    pg->addWidget(new QLabel(QStringLiteral("Vorname:"), participant), 2, 0);
    pg->addWidget(edtTN_Vorname, 2, 1, 1, 3);
    pg->addWidget(new QLabel(QStringLiteral("Jahrgang:"), participant), 3, 0);
    pg->addWidget(edtTN_Jahrgang, 3, 1);
    pg->addWidget(new QLabel(QStringLiteral("Geschlecht:"), participant), 4, 0);
    pg->addWidget(edtTN_Geschlecht, 4, 1);
    pg->setColumnStretch(3, 1);
    pg->setRowStretch(5, 1);
    // A birth year shows all four digits, the sex its letter.
    const QFontMetrics digits(edtTN_Jahrgang->font());
    edtTN_Jahrgang->setFixedWidth(digits.horizontalAdvance(QStringLiteral("00000")) + 12);
    edtTN_Geschlecht->setFixedWidth(digits.horizontalAdvance(QStringLiteral("WW")) + 12);
    frames->addWidget(participant, 2);

    // Club, race, class and discipline.
    auto *middle = new QVBoxLayout();
    auto *club = new QGroupBox(QStringLiteral("Verein"), this);
    club->setObjectName(QStringLiteral("ssfVerein"));
    auto *cg = new QGridLayout(club);
    cboVerein = new widgets::DataCombo(club);
    cboVerein->setObjectName(QStringLiteral("cboVerein"));
    cboVerein->setColumns({QStringLiteral("Vereinsname"), QStringLiteral("REF")});
    cboVerein->setColumnVisible(QStringLiteral("REF"), false);
    limitToField(cboVerein->lineEdit(), QStringLiteral("Verein.VE_Name"));
    // A club's name typed here is stored as typed, a new club's too.
    cboVerein->setFreeText(true);
    edtVE_Landesverbaende = namedEdit(QStringLiteral("edtVE_Landesverbände"), club);
    edtVE_Landesverbaende->setReadOnly(true);
    cmdSelLVA1 = new QPushButton(QStringLiteral("..."), club);
    cmdSelLVA1->setObjectName(QStringLiteral("cmdSelLVA_1"));
    cmdSelLVA1->setMaximumWidth(30);
    cmdNewVerein = new QPushButton(QStringLiteral("Neuen Verein anlegen"), club);
    cmdNewVerein->setObjectName(QStringLiteral("cmdNewVerein"));
    cg->addWidget(new QLabel(QStringLiteral("Vereinsname:"), club), 0, 0);
    cg->addWidget(cboVerein, 0, 1, 1, 2);
    cg->addWidget(new QLabel(QStringLiteral("Landesverbände:"), club), 1, 0);
    cg->addWidget(edtVE_Landesverbaende, 1, 1);
    cg->addWidget(cmdSelLVA1, 1, 2);
    cg->addWidget(cmdNewVerein, 2, 1, 1, 2);
    middle->addWidget(club);

    auto *race = new QGroupBox(QStringLiteral("Lauf"), this);
    race->setObjectName(QStringLiteral("ssfLauf"));
    auto *rl = new QHBoxLayout(race);
    cboLauf = new widgets::DataCombo(race);
    cboLauf->setObjectName(QStringLiteral("cboLauf"));
    cboLauf->setColumns({QStringLiteral("Beschreibung"), QStringLiteral("REF")});
    cboLauf->setColumnVisible(QStringLiteral("REF"), false);
    edttmpLA_Ref = namedKeyBox(QStringLiteral("edttmpLA_Ref"), race);
    edttmpLA_Ref->hide();
    rl->addWidget(cboLauf, 1);
    middle->addWidget(race);

    auto *ageClass = new QGroupBox(QStringLiteral("Altersklasse"), this);
    ageClass->setObjectName(QStringLiteral("ssfAltersklasse"));
    auto *al = new QHBoxLayout(ageClass);
    sscKLSpeichern = new QCheckBox(ageClass);
    sscKLSpeichern->setObjectName(QStringLiteral("sscKLSpeichern"));
    sscKLSpeichern->setToolTip(QStringLiteral("Altersklasse beibehalten"));
    cboAltersklasse = new widgets::DataCombo(ageClass);
    cboAltersklasse->setObjectName(QStringLiteral("cboAltersklasse"));
    cboAltersklasse->setColumns({QStringLiteral("Altersklassen"), QStringLiteral("REF"), QStringLiteral("SonderKz")});
    cboAltersklasse->setColumnVisible(QStringLiteral("REF"), false);
    al->addWidget(sscKLSpeichern);
    al->addWidget(cboAltersklasse, 1);
    middle->addWidget(ageClass);

    auto *discipline = new QGroupBox(QStringLiteral("Disziplin"), this);
    discipline->setObjectName(QStringLiteral("ssfDisziplin"));
    auto *dl = new QHBoxLayout(discipline);
    edtDI_Beschreibung = namedEdit(QStringLiteral("edtDI_Beschreibung"), discipline);
    edtDI_Beschreibung->setReadOnly(true);
    dl->addWidget(edtDI_Beschreibung);
    middle->addWidget(discipline);
    middle->setSpacing(2);
    middle->addStretch(1);
    frames->addLayout(middle, 2);

    // The entry itself.
    auto *entry = new QGroupBox(QStringLiteral("Wertung"), this);
    entry->setObjectName(QStringLiteral("ssfWertung"));
    auto *eg = new QGridLayout(entry);
    edtWT_StartNr = namedEdit(QStringLiteral("edtWT_StartNr"), entry, "Wertung.WT_StartNr");
    edtWT_StartNr->setMaxLength(5);
    QFont big = edtWT_StartNr->font();
    big.setPointSize(24);
    edtWT_StartNr->setFont(big);
    edtWT_StartNr->setMaximumWidth(140);
    for (int i = 0; i < 2; ++i) {
        mskWT_Zeit[i] = new widgets::MaskedEdit(entry);
        mskWT_Zeit[i]->setObjectName(QStringLiteral("mskWT_Zeit_%1").arg(i));
        mskWT_Zeit[i]->setMask(QStringLiteral("##:##:##"));
        mskWT_Zeit[i]->setText(kNoTime);
        edtWT_Sekunden[i] = namedEdit(QStringLiteral("edtWT_Sekunden_%1").arg(i), entry);
        edtWT_Sekunden[i]->hide();
    }
    edtWT_MillSek = namedEdit(QStringLiteral("edtWT_MillSek"), entry);
    edtWT_MillSek->hide();
    edtWT_Platz = namedEdit(QStringLiteral("edtWT_Platz"), entry, "Wertung.WT_Platz");
    cboKeineWertung = new NoResultBox(entry);
    cboKeineWertung->setObjectName(QStringLiteral("cboKeineWertung"));
    chkWT_Bezahlt = new QCheckBox(QStringLiteral("Startgebühr bezahlt"), entry);
    chkWT_Bezahlt->setObjectName(QStringLiteral("chkWT_Bezahlt"));
    chkWT_Portobezahlt = new QCheckBox(QStringLiteral("Porto bezahlt"), entry);
    chkWT_Portobezahlt->setObjectName(QStringLiteral("chkWT_Portobezahlt"));
    chkWT_Titelverteidiger = new QCheckBox(QStringLiteral("Titelverteidiger"), entry);
    chkWT_Titelverteidiger->setObjectName(QStringLiteral("chkWT_Titelverteidiger"));
    edtWT_AttribExt = new QPlainTextEdit(entry);
    edtWT_AttribExt->setObjectName(QStringLiteral("edtWT_AttribExt"));
    edtWT_AttribExt->setReadOnly(true);
    edtWT_AttribExt->setMaximumHeight(44);
    cmdAttribExtEdit = new QPushButton(QStringLiteral("..."), entry);
    cmdAttribExtEdit->setObjectName(QStringLiteral("cmdAttribExtEdit"));
    cmdAttribExtEdit->setMaximumWidth(30);
    edtWT_SonderKz = namedEdit(QStringLiteral("edtWT_SonderKz"), entry, "Wertung.WT_SonderKz");
    edtTN_Zusatzinfo = new QPlainTextEdit(entry);
    edtTN_Zusatzinfo->setObjectName(QStringLiteral("edtTN_Zusatzinfo"));
    edtTN_Zusatzinfo->setMaximumHeight(44);
    // Two columns: number, times and place on the left, relay, special code and
    // infos on the right, the three flags beneath.
    auto *place = new QHBoxLayout();
    place->addWidget(edtWT_Platz);
    place->addWidget(cboKeineWertung, 1);
    auto *relay = new QHBoxLayout();
    relay->addWidget(edtWT_AttribExt, 1);
    relay->addWidget(cmdAttribExtEdit, 0, Qt::AlignTop);
    eg->addWidget(new QLabel(QStringLiteral("Startnummer:"), entry), 0, 0);
    eg->addWidget(edtWT_StartNr, 0, 1);
    eg->addWidget(new QLabel(QStringLiteral("Zeit (b):"), entry), 1, 0);
    eg->addWidget(mskWT_Zeit[0], 1, 1);
    eg->addWidget(new QLabel(QStringLiteral("Zeit (n):"), entry), 2, 0);
    eg->addWidget(mskWT_Zeit[1], 2, 1);
    eg->addWidget(new QLabel(QStringLiteral("Platz:"), entry), 3, 0);
    eg->addLayout(place, 3, 1);
    eg->addWidget(new QLabel(QStringLiteral("Staffel:"), entry), 0, 2, Qt::AlignTop);
    eg->addLayout(relay, 0, 3);
    eg->addWidget(new QLabel(QStringLiteral("SoWe Kz:"), entry), 1, 2);
    eg->addWidget(edtWT_SonderKz, 1, 3);
    eg->addWidget(new QLabel(QStringLiteral("Infos:"), entry), 2, 2, Qt::AlignTop);
    eg->addWidget(edtTN_Zusatzinfo, 2, 3, 2, 1);
    eg->addWidget(chkWT_Bezahlt, 4, 0, 1, 2);
    eg->addWidget(chkWT_Portobezahlt, 5, 0, 1, 2);
    eg->addWidget(chkWT_Titelverteidiger, 4, 2, 1, 2);
    eg->setRowStretch(6, 1);
    frames->addWidget(entry, 3);
    // The mask and the grid above it fit the workspace of a screen 1024 pixels wide.
    participant->setMaximumWidth(220);
    for (QGroupBox *group : findChildren<QGroupBox *>())
        if (group != participant && group != entry)
            group->setMaximumWidth(270);
    edtWT_StartNr->setFixedWidth(110);
    for (QWidget *time : {static_cast<QWidget *>(mskWT_Zeit[0]), static_cast<QWidget *>(mskWT_Zeit[1])})
        time->setFixedWidth(110);
    edtWT_Platz->setFixedWidth(45);
    cboKeineWertung->setFixedWidth(90);
    for (QWidget *right : {static_cast<QWidget *>(edtWT_AttribExt), static_cast<QWidget *>(edtWT_SonderKz),
                           static_cast<QWidget *>(edtTN_Zusatzinfo)})
        right->setFixedWidth(120);
    for (QGroupBox *group : findChildren<QGroupBox *>())
        group->layout()->setContentsMargins(6, 2, 6, 2);
}

void EntryMask::connectControls()
{
    edtKL_Ref->setChangeHandler([this](int) { showClassName(); });
    // Whatever way the race came into the mask (a load, a choice, a typed name,
    // a new entry), the class list is that race's.
    edtLA_Ref->setChangeHandler([this](int) {
        showRaceName();
        FillComboAltersklasseLauf(maskNumber(edtLA_Ref->text()));
    });
    // The key a code writes is the club the entry has or was given (loaded,
    // taken over, made); a pick from the list marks itself below.
    edtVE_Ref->setChangeHandler([this](int) {
        m_clubPicked = false;
        edtVE_Ref_Change();
    });
    // A changed sex or birth year searches every race again.
    edtTN_Geschlecht->setChangeHandler([this](int) { edttmpLA_Ref->clear(); });
    edtTN_Jahrgang->setChangeHandler([this](int) { edttmpLA_Ref->clear(); });

    connect(cboAltersklasse, &widgets::DataCombo::chosen, this, [this](int) { cboAltersklasse_Click(); });
    connect(cboLauf, &widgets::DataCombo::chosen, this, [this](int) { cboLauf_Click(); });
    connect(cboVerein, &widgets::DataCombo::chosen, this, [this](int) {
        edtVE_Ref->setText(cboVerein->cell(QStringLiteral("REF")));
        m_clubPicked = true;
    });
    // A club picked from the list is that club by its name: typed over, the
    // name is no longer that club's, and its key and codes go with it, so a
    // save renames no club the entry was not given.
    connect(cboVerein->lineEdit(), &QLineEdit::textEdited, this, [this] {
        if (!m_clubPicked)
            return;
        edtVE_Ref->clear();
        edtVE_Landesverbaende->clear();
    });
    cboVerein->setListWhileTyping(true);
    connect(cmdNewVerein, &QPushButton::clicked, this, [this] { cmdNewVerein_Click(); });
    connect(cmdSelLVA1, &QPushButton::clicked, this, [this] { openPicker(1); });
    connect(cmdAttribExtEdit, &QPushButton::clicked, this, [this] {
        m_panelsEntry = entryKey();
        relay()->open(edtWT_AttribExt->toPlainText());
    });
    edtTN_Jahrgang->installEventFilter(this);
    edtWT_StartNr->installEventFilter(this);
    cboLauf->lineEdit()->installEventFilter(this);
    dropDownOnKey(cboLauf);
    dropDownOnKey(cboAltersklasse);
}

bool EntryMask::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtTN_Jahrgang && event->type() == QEvent::FocusOut) {
        // Leaving the box completes a two-digit year; two other characters go.
        const std::optional<QString> year =
            completedBirthYear(edtTN_Jahrgang->text(), ui::services().now().date().year());
        if (!year)
            edtTN_Jahrgang->clear();
        else if (edtTN_Jahrgang->text().trimmed().size() == 2)
            edtTN_Jahrgang->setText(*year);
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == edtWT_StartNr && enter) {
        emit saveRequested();
        return true;
    }
    if (watched == cboLauf->lineEdit() && enter) {
        focusSelect(edtWT_StartNr);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

qint32 EntryMask::eventKey() const
{
    return m_hooks.eventKey ? m_hooks.eventKey() : currentEventKey();
}

void EntryMask::enableCommand(int index, bool enabled)
{
    if (m_hooks.enableCommand)
        m_hooks.enableCommand(index, enabled);
}

void EntryMask::focusCommand(int index)
{
    if (m_hooks.focusCommand)
        m_hooks.focusCommand(index);
}

void EntryMask::focusSelect(QLineEdit *box)
{
    box->setFocus();
    box->selectAll();
}

// ---------------------------------------------------------------- loading

void EntryMask::GridRowToMask(Loading loading)
{
    try {
        loadEntry(m_hooks.gridKey ? m_hooks.gridKey() : m_selWTRef);
    } catch (const AppError &e) {
        // A box would come up in front of whatever the user does meanwhile:
        // the timer's caller names the failure in its log.
        if (loading == Loading::OnTimer)
            throw;
        PRJ_ShowError(e, QString(), kProcedure + QStringLiteral("GridRowToMask"));
        return;
    }
    for (int i = 0; i < 3; ++i)
        enableCommand(i, true);
    m_neueWertung = false;
    sscKLSpeichern->setChecked(false);
    // On a timer the keyboard stays where the user left it: the focus on a
    // button here would make this window the active one and take what is
    // typed into a box, of this window or another.
    if (loading == Loading::ByUser)
        focusCommand(0);
}

bool EntryMask::loadEntry(qint32 wtRef)
{
    const std::optional<StoredEntry> stored = readStoredEntry(wtRef);
    if (!stored)
        return false;
    // What the panels hold was asked about before another entry came.
    if (wtRef != m_panelsEntry)
        closeEntryPanels();
    showValues(stored->values);
    // A name typed over the race or class box goes with the entry it was
    // typed for; the boxes show the entry's keys, also when these did not change.
    if (cboLauf->holdsTyping())
        showRaceName();
    if (cboAltersklasse->holdsTyping())
        showClassName();
    edtWT_MillSek->setText(QString::number(stored->grossMs));
    edtWT_Sekunden[0]->setText(valueText(double(stored->grossMs) / 1000.0));
    edtWT_Sekunden[1]->setText(valueText(double(stored->netMs) / 1000.0));
    edtDI_Beschreibung->setText(stored->discipline);
    m_bruttoZeitGeladen = stored->values.grossTime;
    edttmpLA_Ref->setText(stored->values.laRef);
    // A long name or club reads from its start, not from the end where the
    // text was put in.
    for (QLineEdit *box : findChildren<QLineEdit *>())
        if (!box->hasFocus())
            box->setCursorPosition(0);
    // The next refill of the grid makes this entry's row the current one.
    m_selWTRef = wtRef;
    m_loaded = stored;
    markShown();
    emit entryShown(wtRef);
    return true;
}

void EntryMask::showValues(const MaskEntry &v)
{
    // The keys come first: their change handlers show the names of their rows,
    // and the club's handler its name and codes, which the values then give.
    for (const auto &[value, box] : m_valueBoxes) {
        if (value->flag)
            qobject_cast<QCheckBox *>(box)->setChecked(v.*(value->flag) != 0);
        else
            showText(box, v.*(value->text));
    }
}

qint32 EntryMask::entryKey() const
{
    return maskNumber(edtWT_Ref->text());
}

bool EntryMask::hasTypedInput() const
{
    // A race or class typed and not settled yet is input too: a refill on the
    // live link's timer must not drop it. So is what the relay editor holds
    // for the entry.
    return maskValues(maskEntry()) != maskValues(m_shownEntry) || cboLauf->holdsTyping() ||
           cboAltersklasse->holdsTyping() || (m_relay && m_relay->holdsTyping()) ||
           (m_participants && m_participants->holdsTyping());
}

void EntryMask::discardTypedInput()
{
    if (m_relay)
        m_relay->drop();
    // An entry deleted meanwhile leaves nothing to show.
    const qint32 key = entryKey();
    if (key > 0 && !m_neueWertung && loadEntry(key))
        return;
    showNoEntry();
    enableCommand(0, true);
    enableCommand(2, true);
}

void EntryMask::showNoEntry()
{
    ClearMask();
    m_neueWertung = false;
    markShown();
}

// ---------------------------------------------------------------- saving

MaskEntry EntryMask::maskEntry() const
{
    MaskEntry e;
    for (const auto &[value, box] : m_valueBoxes) {
        if (value->flag)
            e.*(value->flag) = qobject_cast<const QCheckBox *>(box)->isChecked() ? 1 : 0;
        else
            e.*(value->text) = shownText(box);
    }
    e.eventKey = eventKey();
    e.registrationEvent = m_registrationEvent;
    e.registrationRef = m_registrationRef;
    if (const StoredEntry *stored = loadedEntry()) {
        if (e.grossTime == stored->values.grossTime)
            e.grossMs = stored->grossMs;
        if (e.netTime == stored->values.netTime)
            e.netMs = stored->netMs;
    }
    return e;
}

ui::Answer EntryMask::showProblem(const SaveProblem &problem)
{
    if (problem.message.isEmpty())
        return ui::Cancel;
    const ui::Answer answer =
        ui::MsgBox(problem.message, problem.style, problem.title.isEmpty() ? appTitle() : problem.title);
    const std::pair<MaskField, QWidget *> boxes[] = {
        {MaskField::GrossTime, mskWT_Zeit[0]},  {MaskField::NetTime, mskWT_Zeit[1]}, {MaskField::Race, cboLauf},
        {MaskField::AgeClass, cboAltersklasse}, {MaskField::StartNr, edtWT_StartNr}, {MaskField::Club, cboVerein}};
    for (const auto &[field, box] : boxes) {
        if (field != problem.field)
            continue;
        // A text box is selected as well, to be typed over.
        if (auto *text = qobject_cast<QLineEdit *>(box))
            focusSelect(text);
        else
            box->setFocus();
    }
    return answer;
}

const StoredEntry *EntryMask::loadedEntry() const
{
    const qint32 key = entryKey();
    if (!m_loaded || m_neueWertung || key <= 0 || maskNumber(m_loaded->values.wtRef) != key)
        return nullptr;
    return &*m_loaded;
}

bool EntryMask::takeStoredMeanwhile()
{
    const StoredEntry *loaded = loadedEntry();
    if (!loaded)
        return true;
    const std::optional<StoredEntry> now = readStoredEntry(entryKey());
    if (!now) {
        ui::MsgBox(kEntryGoneMeanwhile, ui::OkOnly | ui::Exclamation);
        return false;
    }
    const MaskMerge merge = mergeWithStored(*loaded, m_shownEntry, maskEntry(), *now);
    showValues(merge.merged);
    if (merge.merged.diRef == now->values.diRef)
        edtDI_Beschreibung->setText(now->discipline);
    m_shownEntry = merge.shown;
    m_loaded = now;
    return !merge.asks ||
           ui::MsgBox(storedMeanwhileQuestion(merge), ui::YesNo | ui::Question, kResultsScreenCaption) == ui::Yes;
}

bool EntryMask::SaveWertung()
{
    MaskSaved saved;
    try {
        if (!takeRelayTyping())
            return false;
        // Asked before anything is checked or written: no box while the save's
        // transaction is open.
        if (!takeStoredMeanwhile())
            return false;
        MaskEntry entry = maskEntry();
        SaveCheck check = checkMaskSave(entry, m_neueWertung);
        // The start-pass question alone: a Yes lets the save check on.
        if (check.onlyAsksAboutPass()) {
            if (showProblem(check.problems.front()) != ui::Yes)
                return false;
            check = checkMaskSave(entry, m_neueWertung, true);
        }
        if (check.startNr) {
            entry.startNr = *check.startNr;
            edtWT_StartNr->setText(entry.startNr);
            edtWT_StartNr->selectAll();
        }
        for (const SaveProblem &problem : check.problems)
            showProblem(problem);
        if (check.alreadyEntered) {
            enableCommand(0, true);
            enableCommand(2, true);
        }
        if (check.failure) {
            PRJ_ShowError(*check.failure, QString(), kProcedure + QStringLiteral("SaveWertung"));
            return false;
        }
        if (!check.passed())
            return false;
        // Held against the file once more inside the write: a box's event loop
        // lets a timer book, and another program may write at any time.
        saved = storeMaskEntry(entry, PRJ_IsBruttoWertung(), loadedEntry());
    } catch (const EntryChangedMeanwhile &) {
        // Stored again since the values were held against the file: taken and asked anew.
        return SaveWertung();
    } catch (const WriteRefused &refused) {
        if (refused.error)
            PRJ_ShowError(*refused.error, refused.message, kProcedure + QStringLiteral("SaveWertung"));
        else
            ui::MsgBox(refused.message, ui::OkOnly | ui::Critical);
        return false;
    } catch (const AppError &e) {
        PRJ_ShowError(e, QString(), kProcedure + QStringLiteral("SaveWertung"));
        return false;
    }
    m_selWTRef = saved.wtRef;
    // What was typed is stored: the refill shows the entry as read back.
    markShown();
    if (saved.rankingFailure)
        PRJ_ShowError(*saved.rankingFailure, QString(), kProcedure + QStringLiteral("SaveWertung"));

    m_neueWertung = false;
    // The refill makes the stored entry's row current and loads it.
    if (m_hooks.fillGrid)
        step([&] { m_hooks.fillGrid(); });
    else
        GridRowToMask();
    step([&] {
        if (m_hooks.fillComboSelVerein)
            m_hooks.fillComboSelVerein();
    });
    step([&] {
        if (m_hooks.fillComboVerein)
            m_hooks.fillComboVerein();
        else
            FillComboVerein();
    });
    return true;
}

bool EntryMask::takeRelayTyping()
{
    if (!m_relay || !m_relay->holdsTyping())
        return true;
    const std::optional<QString> attribute = m_relay->typedAttribute();
    if (!attribute)
        return false;
    m_relay->drop();
    edtWT_AttribExt->setPlainText(*attribute);
    return true;
}

// ---------------------------------------------------------------- new entry

void EntryMask::NewWertung()
{
    m_neueWertung = true;
    ClearMask();
    m_panelsEntry = 0;
    markShown();
    if (m_hooks.leaveGridRow)
        m_hooks.leaveGridRow();
    // No start number is proposed yet: the race is known only once the
    // participant is taken over (race choice and save propose it).
    edttmpLA_Ref->clear();
    participants()->open();
    enableCommand(0, false);
    enableCommand(2, false);
}

void EntryMask::ClearMask()
{
    m_loaded.reset();
    closeEntryPanels();
    for (const auto &[value, box] : m_valueBoxes) {
        // The special code stays: a new entry starts with the one shown last.
        if (value->text == &MaskEntry::sonderKz)
            continue;
        if (value->flag)
            qobject_cast<QCheckBox *>(box)->setChecked(false);
        else if (value->reads == MaskColumn::Time)
            qobject_cast<widgets::MaskedEdit *>(box)->setText(kNoTime);
        else if (auto *combo = qobject_cast<widgets::DataCombo *>(box))
            combo->setText(QString());
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
            plain->clear();
        else
            qobject_cast<QLineEdit *>(box)->clear();
    }
    // The boxes beside the values: what the mask shows of the times and keys.
    edtWT_MillSek->clear();
    edtWT_Sekunden[0]->clear();
    edtWT_Sekunden[1]->clear();
    cboLauf->setText(QString());
    cboAltersklasse->setText(QString());
    edtDI_Beschreibung->clear();
    emit entryShown(0);
}

// ---------------------------------------------------------------- race and class

bool EntryMask::GetLaufAltersklasse()
{
    bool taken = false;
    try {
        dao::QueryDef def = storedQuery("pS_WertErf_SelKL");
        def.setParameter(QStringLiteral("iVA_Ref"), eventKey());
        def.setParameter(QStringLiteral("iLA_Ref"), maskNumber(edttmpLA_Ref->text()));
        def.setParameter(QStringLiteral("iKL_Gesch"), edtTN_Geschlecht->text());
        def.setParameter(QStringLiteral("iJahrgang"), edtTN_Jahrgang->text());
        dao::Recordset rs = def.openRecordset();
        if (rs.recordCount() > 1) {
            QString text = QStringLiteral("Achtung ! Teilnehmer kann mehreren Läufen zugeordnet werden!\r"
                                          "Bitte die Laufzuordnung Prüfen!\r\rGefundene Läufe:\r\r");
            // A race of several fitting classes or disciplines is named once.
            QList<qint32> races;
            for (; !rs.eof(); rs.moveNext()) {
                const qint32 race = PRJ_NzLong(rs.field(QStringLiteral("Lauf.LA_Ref")));
                if (!races.contains(race)) {
                    races << race;
                    text += rs.field(QStringLiteral("LA_Name")).toString() + QLatin1Char('\r');
                }
            }
            rs.moveFirst();
            ui::MsgBox(text, ui::OkOnly | ui::Critical);
        }
        if (rs.recordCount() == 0) {
            edtLA_Ref->setText(QString::number(maskNumber(edttmpLA_Ref->text())));
            edtKL_Ref->setText(QStringLiteral("0"));
            edtDI_Ref->setText(QStringLiteral("0"));
            cboAltersklasse->setText(QString());
            edtDI_Beschreibung->clear();
            ui::MsgBox(QStringLiteral("Keine passende Altersklasse für diesen Lauf gefunden!"),
                       ui::OkOnly | ui::Information);
        } else {
            if (sscKLSpeichern->isChecked()) {
                // The first row may be of another class than the one kept.
                takeClassDiscipline();
            } else {
                edtKL_Ref->setText(fieldNumber(rs, QStringLiteral("Altersklasse.KL_Ref")));
                edtDI_Ref->setText(fieldNumber(rs, QStringLiteral("DI_Ref")));
                edtDI_Beschreibung->setText(rs.field(QStringLiteral("DI_Besch")).toString());
            }
            edtLA_Ref->setText(fieldNumber(rs, QStringLiteral("Lauf.LA_Ref")));
            taken = true;
        }
        focusSelect(edtWT_StartNr);
    } catch (const AppError &e) {
        PRJ_ShowError(e, QString(), kProcedure + QStringLiteral("GetLaufAltersklasse"));
    }
    return taken;
}

void EntryMask::FillComboAltersklasseLauf(qint32 laRef)
{
    // Read when the list is first wanted: the mask shows the class of its
    // entry without it. No race, no class to choose.
    cboAltersklasse->setRowsWhenNeeded([laRef] {
        if (laRef <= 0)
            return std::vector<QStringList>();
        dao::QueryDef def = storedQuery("pS_KL_GetBy_LARef");
        def.setParameter(QStringLiteral("iLA_REF"), laRef);
        dao::Cursor classes(workingDatabase(), def);
        return comboRows(classes,
                         {QStringLiteral("KL_Beschreibung"), QStringLiteral("KL_REF"), QStringLiteral("KL_SonderKz")});
    });
}

void EntryMask::FillComboLauf(qint32 vaRef)
{
    dao::QueryDef def = storedQuery("pS_LA_GetBy_VARef");
    def.setParameter(QStringLiteral("iVA_Ref"), vaRef);
    fillCombo(cboLauf, def.openRecordset(), {QStringLiteral("LA_Name"), QStringLiteral("LA_REF")});
}

void EntryMask::FillComboVerein()
{
    // Every club is read, and again after each save: only when a list is
    // wanted, so that neither opening the window nor a save waits for it.
    m_clubs.reset();
    cboVerein->setRowsWhenNeeded([this] {
        std::vector<QStringList> shown;
        shown.reserve(clubs().size());
        for (const QStringList &club : clubs())
            shown.push_back({club[0], club[1]});
        return shown;
    });
    if (m_participants)
        m_participants->fillClubs([this] { return clubs(); });
}

const std::vector<QStringList> &EntryMask::clubs()
{
    if (m_clubs)
        return *m_clubs;
    // A failed read throws to the list that asked and is tried again next time.
    std::vector<QStringList> read;
    dao::Cursor rows(workingDatabase(), storedQuery("pS_VE_GetAllValues"));
    const int name = rows.fieldIndex(QStringLiteral("VE_Name"));
    const int key = rows.fieldIndex(QStringLiteral("VE_REF"));
    const int codes = rows.fieldIndex(QStringLiteral("VE_Landesverbände"));
    while (rows.next())
        read.push_back({rows.text(name), rows.text(key), rows.isNull(codes) ? QStringLiteral("/") : rows.text(codes)});
    return m_clubs.emplace(std::move(read));
}

void EntryMask::takeParticipant(const ParticipantChoice &choice)
{
    m_registrationEvent = choice.registrationEvent;
    m_registrationRef = choice.registrationRef;
    edtTN_Ref->setText(QString::number(choice.tnRef));
    edtTN_Name->setText(choice.surname);
    edtTN_Vorname->setText(choice.firstName);
    edtTN_Jahrgang->setText(choice.year);
    edtTN_Geschlecht->setText(choice.sex);
    edtTN_StartpassNr->setText(choice.pass);
    edtVE_Ref->setText(QString::number(choice.veRef));
    // A club that exists shows its stored name, so a save never renames it by
    // the way the user typed it; one that could not be made keeps the typing.
    edtVE_Ref_Change();
    if (choice.veRef <= 0)
        cboVerein->setText(choice.clubName);
    edtVE_Landesverbaende->setText(choice.clubCodes);
    mskWT_Zeit[0]->setText(kNoTime);
    mskWT_Zeit[1]->setText(kNoTime);
    focusSelect(edtWT_StartNr);
}

void EntryMask::participantPanelCancelled()
{
    enableCommand(0, true);
    focusCommand(0);
}

void EntryMask::cmdNewVerein_Click()
{
    const std::optional<QString> name = ui::services().inputBox(QStringLiteral("Welcher Verein soll angelegt werden?"),
                                                                QStringLiteral("Neuer Verein"), QString());
    if (!name || name->trimmed().isEmpty())
        return;
    qint32 club = 0;
    if (!CheckVerein(*name, QStringLiteral("0"), QStringLiteral("-"), club)) {
        ui::MsgBox(QStringLiteral("Verein konnte nicht erstellt werden!"), ui::OkOnly | ui::Information);
        return;
    }
    step([&] {
        if (m_hooks.fillComboVerein)
            m_hooks.fillComboVerein();
        else
            FillComboVerein();
    });
    edtVE_Ref->setText(QString::number(club));
    edtVE_Ref_Change();
}

void EntryMask::closeEntryPanels()
{
    if (m_relay)
        m_relay->drop();
    if (m_participants)
        m_participants->drop();
    if (m_picker && !m_picker->isHidden()) {
        PRJ_HidePanel(m_picker);
        mLVAZiel = 0;
    }
}

void EntryMask::openPicker(int target)
{
    // The mask's club codes, or those of the new participant (then for the new entry).
    m_panelsEntry = entryKey();
    mLVAZiel = target;
    picker()->open(target == 1 ? edtVE_Landesverbaende : participants()->newAssociationsBox());
}

void EntryMask::FillComboKeineWertung()
{
    cboKeineWertung->clear();
    cboKeineWertung->addItems({QStringLiteral("Aufgegeben"), QStringLiteral("nicht angetreten")});
    cboKeineWertung->setCurrentIndex(-1);
}

void EntryMask::cboAltersklasse_Click()
{
    edtKL_Ref->setText(cboAltersklasse->cell(QStringLiteral("REF")));
    sscKLSpeichern->setChecked(true);
    try {
        takeClassDiscipline();
    } catch (const AppError &e) {
        PRJ_ShowError(e, QString(), kProcedure + QStringLiteral("cboAltersklasse_Click"));
    }
    edtWT_SonderKz->setText(cboAltersklasse->cell(QStringLiteral("SonderKz")));
}

void EntryMask::takeClassDiscipline()
{
    // A class without disciplines leaves the entry without one.
    const std::optional<ClassDiscipline> discipline = classDiscipline(maskNumber(edtKL_Ref->text()));
    edtDI_Beschreibung->setText(discipline ? discipline->name : QString());
    edtDI_Ref->setText(discipline ? QString::number(discipline->key) : QStringLiteral("0"));
}

void EntryMask::cboLauf_Click()
{
    const QString race = cboLauf->cell(QStringLiteral("REF"));
    edttmpLA_Ref->setText(race);
    sscKLSpeichern->setChecked(false);
    // The race key it sets gives the class list.
    GetLaufAltersklasse();
    proposeStartNumber(maskNumber(race));
}

void EntryMask::proposeStartNumber(qint32 laRef)
{
    try {
        LaufSatz race;
        if (!DB_LA_GetBy_LARef(laRef, race) || !race.LA_AutoStartNr)
            return;
        // The race's own event counts, whatever event is current.
        const std::optional<qint32> next = DB_GetNextStartNr(race.LA_NKG_von, race.LA_NKG_bis, laRef, race.VA_Ref);
        if (!next) {
            ui::MsgBox(QStringLiteral("Keine Startnummer ermittelbar!\rStartnummern-Bereich prüfen!"),
                       ui::OkOnly | ui::Critical);
            focusSelect(edtWT_StartNr);
            return;
        }
        edtWT_StartNr->setText(QString::number(*next));
    } catch (const AppError &e) {
        PRJ_ShowError(e, QString(), kProcedure + QStringLiteral("cboLauf_Click"));
    }
}

// ---------------------------------------------------------------- names for the keys

void EntryMask::showRaceName()
{
    step([&] {
        showKeyName(cboLauf, edtLA_Ref->text(),
                    {DB_LA_GetByIndex, namedByField(QStringLiteral("LA_Name")), QStringLiteral("???")});
    });
}

void EntryMask::showClassName()
{
    step([&] {
        showKeyName(cboAltersklasse, edtKL_Ref->text(),
                    {DB_KL_GetByIndex, namedByField(QStringLiteral("KL_Beschreibung")), QStringLiteral("???")});
    });
}

void EntryMask::edtVE_Ref_Change()
{
    const QString key = edtVE_Ref->text().trimmed();
    if (key.isEmpty() || !isWholeNumberText(key))
        return;
    step([&] {
        const dao::Recordset rs = DB_VE_GetByIndex(maskNumber(key));
        if (rs.eof()) {
            cboVerein->setText(QStringLiteral("???"));
            return;
        }
        cboVerein->setText(rs.field(QStringLiteral("VE_Name")).toString());
        edtVE_Landesverbaende->setText(fieldText(rs, QStringLiteral("VE_Landesverbände")));
    });
}
