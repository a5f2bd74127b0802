/*
 * Shows what is stored for one start number of the event. lookUp reads the typed number and has
 * ShowTeilnehmer fill the boxes from the first row of readEntry; a number that is found joins the
 * list, where a click looks it up again. The race choice only writes its key into the hidden
 * edtDisplay17, whose change handler updates the combo text and drops a runner of another race.
 * m_shownRace ties the boxes to that handler, so whatever fills or empties the boxes must set it
 * too.
 */
#include "raceday/frmShowWertung.h"

#include "core/nz.h"
#include "core/timetext.h"
#include "db/getters.h"
#include "db/workingdatabase.h"
#include "gui/controls.h"
#include "platform/base/AppError.h"
#include "platform/dao/dao.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/KeyBox.h"
#include "raceday/quickentry.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("SHOWWERTUNG");

// One display box: the title of its group, its label, its number and the column it shows. The
// label "Name:" goes with TN_Vorname and "Vorname:" with TN_Zuname, the same pairing as in the
// entries grid of the results screen.
struct Shown {
    const char *frame;
    const char *label;
    // Names the box edtDisplay_<index> and finds it again in m_boxes. It is no position in the
    // table, so rows can be moved without renumbering.
    int index;
    // nullptr for box 19 only: its column depends on the scoring basis, so ShowTeilnehmer fills it
    // apart from the loop over the table.
    const char *field;
};

// The display boxes by frame, in the order they stand.
const Shown kShown[] = {
    {"Teilnehmer", "Startpass Nr.", 0, "TN_StartpassNr"},
    {"Teilnehmer", "Name:", 9, "TN_Vorname"},
    {"Teilnehmer", "Vorname:", 2, "TN_Zuname"},
    {"Teilnehmer", "Jahrgang:", 1, "TN_Jahrgang"},
    {"Teilnehmer", "Geschlecht:", 18, "TN_Geschlecht"},
    {"Verein", "Vereinsname:", 11, "VE_Name"},
    {"Verein", "Landesverbände:", 4, "VE_Landesverbände"},
    {"Lauf", "", 10, "LA_Name"},
    {"Altersklasse", "", 15, "KL_Beschreibung"},
    {"Disziplin", "", 13, "DI_Besch"},
    {"Wertung", "Platz:", 29, "WT_Platz"},
    {"Wertung", "Brutto Zeit:", 19, nullptr},
};

} // namespace

frmShowWertung::frmShowWertung(QWidget *parent)
    : QuickEntryWindow(QStringLiteral("Schnellansicht Teilnehmer"), kSection, parent)
{
    setObjectName(QStringLiteral("frmShowWertung"));
    cboLauf = keyCombo(QStringLiteral("cboLauf_0"), this, 240);
    // Holds the key of the chosen race, "0" for all races. It stays hidden, and raceKey() reads
    // it, not the combo.
    edtDisplay17 = new widgets::KeyBox(17, this);
    edtDisplay17->setObjectName(QStringLiteral("edtDisplay_17"));
    edtDisplay17->hide();
    eventRow()->addWidget(new QLabel(QStringLiteral("Lauf:"), this), 0, 2);
    eventRow()->addWidget(cboLauf, 0, 3);

    auto *middle = new QHBoxLayout();
    auto *frames = new QGridLayout();
    QMap<QString, QGridLayout *> groups;
    int frameCount = 0;
    for (const Shown &s : kShown) {
        const QString title = QString::fromUtf8(s.frame);
        // A title seen for the first time makes its group, and the groups fill two columns row by
        // row: "Wertung" is the sixth, so frameCount is 5 and it stands in row 2, column 1.
        if (!groups.contains(title)) {
            auto *group = new QGroupBox(title, this);
            groups[title] = new QGridLayout(group);
            frames->addWidget(group, frameCount / 2, frameCount % 2);
            ++frameCount;
        }
        QGridLayout *g = groups[title];
        const int line = g->rowCount();
        auto *box = namedLineEdit(QStringLiteral("edtDisplay_%1").arg(s.index), this);
        // The label of the time box is kept in a member because ShowTeilnehmer changes its text
        // between gross and net.
        if (s.index == 19) {
            lblDisplay26 = new QLabel(QString::fromUtf8(s.label), this);
            lblDisplay26->setObjectName(QStringLiteral("lblDisplay_26"));
            g->addWidget(lblDisplay26, line, 0);
        } else if (*s.label) {
            g->addWidget(new QLabel(QString::fromUtf8(s.label), this), line, 0);
        }
        g->addWidget(box, line, 1);
        m_boxes.append({s.index, box});
    }
    // The table must keep a "Wertung" row: without one this look-up would give a null layout and
    // the next use of it would crash.
    QGridLayout *result = groups[QStringLiteral("Wertung")];
    edtDisplay32 = new QTextEdit(this);
    edtDisplay32->setObjectName(QStringLiteral("edtDisplay_32"));
    edtDisplay32->setAcceptRichText(false);
    edtDisplay32->setMaximumHeight(70);
    const int infoLine = result->rowCount();
    result->addWidget(new QLabel(QStringLiteral("Infos:"), this), infoLine, 0);
    result->addWidget(edtDisplay32, infoLine, 1);
    middle->addLayout(frames, 1);

    auto *numbers = new QGroupBox(QStringLiteral("Startnummer"), this);
    auto *nl = new QVBoxLayout(numbers);
    auto *instruction =
        new QLabel(QStringLiteral("Startnummer eingeben und mit der <Eingabetaste> bestätigen !"), this);
    // The text contains "<Eingabetaste>", which a label left to detect the format itself could
    // take for markup and swallow.
    instruction->setTextFormat(Qt::PlainText);
    instruction->setWordWrap(true);
    nl->addWidget(instruction);
    edtEingStartNr = namedLineEdit(QStringLiteral("edtEingStartNr"), numbers);
    QFont big = edtEingStartNr->font();
    big.setPointSize(24);
    big.setBold(true);
    edtEingStartNr->setFont(big);
    edtEingStartNr->setAlignment(Qt::AlignCenter);
    edtEingStartNr->setStyleSheet(QStringLiteral("background-color: #ffff80;"));
    nl->addWidget(edtEingStartNr);
    lblTitelverteidiger = new QLabel(QStringLiteral("Titelverteidiger"), numbers);
    lblTitelverteidiger->setObjectName(QStringLiteral("lblTitelverteidiger"));
    lblTitelverteidiger->setAlignment(Qt::AlignCenter);
    QFont mark = lblTitelverteidiger->font();
    mark.setPointSize(18);
    lblTitelverteidiger->setFont(mark);
    lblTitelverteidiger->setStyleSheet(QStringLiteral("color: white; background-color: red;"));
    lblTitelverteidiger->hide();
    nl->addWidget(lblTitelverteidiger);
    lisStartnummern = new QListWidget(numbers);
    lisStartnummern->setObjectName(QStringLiteral("lisStartnummern"));
    QFont bold = lisStartnummern->font();
    bold.setBold(true);
    lisStartnummern->setFont(bold);
    lisStartnummern->setStyleSheet(QStringLiteral("background-color: #c0ffc0;"));
    nl->addWidget(lisStartnummern, 1);
    numbers->setMinimumWidth(220);
    middle->addWidget(numbers);
    content()->addLayout(middle);

    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    // Without this the label would not paint the window colour that setInfo puts into its palette,
    // and the red would not show.
    lblInfo->setAutoFillBackground(true);
    content()->addWidget(lblInfo);

    // The handlers are in place before loadEvent and the first fill of the races, so key changes
    // made by those already reach them.
    edtDisplay17->setChangeHandler([this](int) { edtDisplay17_Change(); });
    connect(cboLauf, &widgets::DataCombo::chosen, this,
            [this](int) { edtDisplay17->setText(cboLauf->cell(QStringLiteral("REF"))); });
    // A text that is no number empties the whole box, not just the last character. The clear
    // raises this signal again, and the test for an empty text ends it there.
    connect(edtEingStartNr, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!text.isEmpty() && !readsAsNumber(text))
            edtEingStartNr->clear();
    });
    onEnter(edtEingStartNr, [this] { lookUp(); });
    connect(lisStartnummern, &QListWidget::itemClicked, this, [this] { lisStartnummern_Click(); });

    loadEvent();
    if (edtDisplay3->text().trimmed() == QStringLiteral("0"))
        step([&] { FillComboLauf(eventKey()); });
    step([&] { LoadFormLayout(); });
}

void frmShowWertung::eventChanged()
{
    // The runner shown and the numbers looked up belong to the event before.
    clearShown();
    lisStartnummern->clear();
    setInfo(QString());
    step([&] { FillComboLauf(eventKey()); });
}

// Puts "all races" with key 0 ahead of the event's races and goes back to that choice, whatever
// race was chosen before.
void frmShowWertung::FillComboLauf(qint32 vaRef)
{
    dao::QueryDef def = storedQuery("pS_LA_GetBy_VARef");
    def.setParameter(QStringLiteral("iVA_Ref"), vaRef);
    fillCombo(cboLauf, def.openRecordset(), {QStringLiteral("LA_Name"), QStringLiteral("LA_REF")},
              {{QStringLiteral("Alle Läufe einer Veranstaltung"), QStringLiteral("0")}});
    // A different text runs the change handler; the same "0" shows it anew.
    if (edtDisplay17->text() == QStringLiteral("0"))
        edtDisplay17_Change();
    else
        edtDisplay17->setText(QStringLiteral("0"));
}

// Brings the combo text and the runner shown in line with the race key. With an entry of race 7 on
// show, key 7 or 0 keeps it, while key 9 empties the boxes.
void frmShowWertung::edtDisplay17_Change()
{
    if (edtDisplay17->text().trimmed().isEmpty())
        return;
    // The runner shown stays only under his own race or all races.
    if (raceKey() != 0 && raceKey() != m_shownRace)
        clearShown();
    step([&] {
        const dao::Recordset race = DB_LA_GetByIndex(raceKey());
        // A key without a race row, such as the 0 of all races, shows the text for all races.
        if (race.eof()) {
            cboLauf->setText(QStringLiteral("Alle Läufe einer Veranstaltung"));
            cboLauf->setFocus();
        } else {
            cboLauf->setText(race.field(QStringLiteral("LA_Name")).toString());
        }
    });
}

// A key text that is no number counts as 0, all races.
qint32 frmShowWertung::raceKey() const
{
    return quickStartNumber(edtDisplay17->text()).value_or(0);
}

void frmShowWertung::Form_Activate()
{
    frmStammdaten::Form_Activate();
    // The list holds the look-ups of this visit only.
    lisStartnummern->clear();
    edtEingStartNr->setFocus();
}

// An empty text also takes the red away: the label gets the window's own background colour again.
void frmShowWertung::setInfo(const QString &text)
{
    lblInfo->setText(text);
    QPalette p = lblInfo->palette();
    if (text.isEmpty())
        p.setColor(QPalette::Window, palette().color(QPalette::Window));
    else
        p.setColor(QPalette::Window, QColor(255, 0, 0));
    lblInfo->setPalette(p);
}

dao::Recordset frmShowWertung::readEntry(qint32 vaRef, qint32 laRef, qint32 startNr)
{
    // The place shown is right even for a time booked while no results
    // screen was open.
    m_owedPlaces.rankEvent(vaRef);
    dao::QueryDef def = storedQuery("pS_WT_by_WTStartNr");
    def.setParameter(QStringLiteral("iVA_Ref"), vaRef);
    def.setParameter(QStringLiteral("iWT_StartNr"), startNr);
    def.setParameter(QStringLiteral("iLA_Ref"), laRef);
    return def.openRecordset();
}

// Returns before any box is touched when there is no entry; emptying the display is left to the
// caller, as lookUp does.
bool frmShowWertung::ShowTeilnehmer(qint32 vaRef, qint32 laRef, qint32 startNr)
{
    const dao::Recordset rs = readEntry(vaRef, laRef, startNr);
    if (rs.eof())
        return false;
    // A field without a value shows an empty box, never the entry shown before.
    auto text = [&](const char *field) {
        const QVariant v = rs.field(QString::fromUtf8(field));
        return v.isNull() ? QString() : valueText(v);
    };
    for (const Shown &s : kShown)
        if (s.field)
            for (const auto &[index, box] : m_boxes)
                if (index == s.index)
                    step([&] { box->setText(text(s.field)); });
    // Taken from the entry, not from the choice: under "all races" raceKey() is 0, and
    // edtDisplay17_Change still has to know which race the runner belongs to.
    m_shownRace = PRJ_NzLong(rs.field(QStringLiteral("Wertung.LA_REF")));
    step([&] { edtDisplay32->setPlainText(text("TN_Zusatzinfo")); });
    step([&] {
        const QVariant defender = rs.field(QStringLiteral("WT_Titelverteidiger"));
        // Null and 0 hide the mark; any other number shows it, -1 as well as 1.
        lblTitelverteidiger->setVisible(!defender.isNull() && defender.toDouble() != 0);
    });
    step([&] {
        // One reading of the scoring basis picks both the label and the column, so the time never
        // stands under the other basis's name.
        const bool gross = PRJ_IsBruttoWertung();
        lblDisplay26->setText(gross ? QStringLiteral("Brutto Zeit:") : QStringLiteral("Netto Zeit:"));
        const QVariant ms = rs.field(gross ? QStringLiteral("WT_MillSek") : QStringLiteral("WT_MillSekNetto"));
        for (const auto &[index, box] : m_boxes)
            if (index == 19)
                box->setText(PRJ_GetTimeText(ms));
    });
    return true;
}

// The typed number and the list of numbers stay; only the display of the entry goes.
void frmShowWertung::clearShown()
{
    for (const auto &[index, box] : m_boxes)
        box->clear();
    edtDisplay32->clear();
    lblTitelverteidiger->setVisible(false);
    m_shownRace = 0;
}

// A miss empties the display and the number box and says so in red. A hit adds the number to the
// list, also when it stands there already, and then goes the way of a click on it, which reads the
// entry a second time.
void frmShowWertung::lookUp()
{
    // An empty box looks up number 0; a number beyond 32 bits is no entry's.
    const QString typed = edtEingStartNr->text();
    const std::optional<qint32> number = typed.trimmed().isEmpty() ? 0 : quickStartNumber(typed);
    if (!number || !ShowTeilnehmer(eventKey(), raceKey(), *number)) {
        // The runner shown before is no answer to the new number.
        clearShown();
        setInfo(QStringLiteral("Keine Daten zur Startnummer gefunden!!!"));
        edtEingStartNr->clear();
        return;
    }
    // The selected text is replaced by the next number typed, so nothing has to be deleted between
    // two look-ups.
    edtEingStartNr->selectAll();
    lisStartnummern->addItem(QString::number(*number));
    // The new line must be current before the call below, which works on the list's current item.
    lisStartnummern->setCurrentRow(lisStartnummern->count() - 1);
    lisStartnummern_Click();
    setInfo(QString());
}

// The list keeps only the number, so the entry is read anew, under the event and race chosen now
// and with what was stored since.
void frmShowWertung::lisStartnummern_Click()
{
    QListWidgetItem *item = lisStartnummern->currentItem();
    if (!item)
        return;
    // The box takes the number in its listed form: after Enter in an empty box, looked up as 0, it
    // shows "0" if that entry exists.
    edtEingStartNr->setText(item->text());
    const std::optional<qint32> number = quickStartNumber(item->text());
    if (!number || !ShowTeilnehmer(eventKey(), raceKey(), *number))
        return;
    edtEingStartNr->selectAll();
    edtEingStartNr->setFocus();
    setInfo(QString());
}
