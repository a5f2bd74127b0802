/*
 * Quick entry of running times by start number: one masked time, milliseconds and a split-time
 * flag are typed, checked and stored for the chosen entry, on top of a start-number search window.
 * After a start number is taken, startNumberEntered prefills the time box. Each change of that box
 * runs mskZeit_Change, which keeps the whole seconds in the hidden box edtWTSekunden. inputReady
 * checks seconds, text and milliseconds, and store hands the same three to SaveSchnellZeit. store
 * checks nothing itself, so inputReady has to have passed first.
 */
#include "raceday/frmZeitSchnelleingabe.h"

#include "core/errordialog.h"
#include "core/nz.h"
#include "core/timetext.h"
#include "db/placement.h"
#include "gui/controls.h"
#include "platform/base/AppError.h"
#include "platform/base/rounding.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/KeyBox.h"
#include "platform/widgets/MaskedEdit.h"
#include "raceday/quickentry.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace {

const QString kSection = QStringLiteral("Zeitschnelleingabe");
const QString kNoWholeTime =
    QStringLiteral("Die Zeit wurde nicht gespeichert: bitte eine vollständige Zeit (hh:mm:ss) eingeben.");

} // namespace

// Adds its controls to the grid and frame that the base class has already made around the
// start-number box. The settings are loaded last because they write into the options and the
// preset box, and by then the handler that limits the preset is connected.
frmZeitSchnelleingabe::frmZeitSchnelleingabe(QWidget *parent)
    : StartNrSearchWindow(QStringLiteral("Schnelleingabe von Laufzeiten"), kSection, parent)
{
    setObjectName(QStringLiteral("frmZeitSchnelleingabe"));
    QGridLayout *row = inputRow();
    QWidget *frame = edtEingStartNr->parentWidget();
    QFont big = edtEingStartNr->font();

    lblZeit = new QLabel(QStringLiteral("Brutto-Zeit:"), frame);
    lblZeit->setObjectName(QStringLiteral("lblZeit"));
    mskZeit = new widgets::MaskedEdit(frame);
    mskZeit->setObjectName(QStringLiteral("mskZeit"));
    watchInput(mskZeit);
    mskZeit->setFont(big);
    mskZeit->setMaximumWidth(200);
    mskZeit->setMask(QStringLiteral("##:##:##"));
    edtMillSek = namedLineEdit(QStringLiteral("edtMillSek"), frame);
    edtMillSek->setMaxLength(3);
    edtMillSek->setFont(big);
    edtMillSek->setAlignment(Qt::AlignCenter);
    edtMillSek->setMaximumWidth(90);
    // Milliseconds are digits only.
    edtMillSek->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), edtMillSek));
    row->addWidget(lblZeit, 0, 0);
    row->addWidget(mskZeit, 0, 1);
    row->addWidget(new QLabel(QStringLiteral("Millisekunden:"), frame), 0, 2);
    row->addWidget(edtMillSek, 0, 3);

    auto *positions = new QGroupBox(frame);
    positions->setObjectName(QStringLiteral("SSFrame3"));
    auto *pl = new QHBoxLayout(positions);
    optStunde = namedOption(QStringLiteral("optStunde"), QStringLiteral("S&tunden"), positions);
    optMinute = namedOption(QStringLiteral("optMinute"), QStringLiteral("M&inuten"), positions);
    optSekunden = namedOption(QStringLiteral("optSekunden"), QStringLiteral("S&ekunden"), positions);
    auto *group = new QButtonGroup(positions);
    // The button group keeps one option chosen at a time. clicked comes from the user only, not
    // from setChecked, so loading the settings does not move the focus. Keys on the options are
    // handled in eventFilter.
    for (QRadioButton *o : {optStunde, optMinute, optSekunden}) {
        group->addButton(o);
        pl->addWidget(o);
        connect(o, &QRadioButton::clicked, this, [this] { edtEingStartNr->setFocus(); });
        o->installEventFilter(this);
    }
    pl->addWidget(new QLabel(QStringLiteral("Vorgabe:"), positions));
    edtVorgabe = namedLineEdit(QStringLiteral("edtVorgabe"), positions);
    edtVorgabe->setMaxLength(1);
    edtVorgabe->setMaximumWidth(40);
    // The preset goes into a box of digits: nothing else is taken.
    edtVorgabe->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d?")), edtVorgabe));
    pl->addWidget(edtVorgabe);
    row->addWidget(positions, 1, 0, 1, 4);

    chkZwischenzeit = new QCheckBox(QStringLiteral("Eingabe ist eine Zwischenzeit"), frame);
    chkZwischenzeit->setObjectName(QStringLiteral("chkZwischenzeit"));
    chkZwischenzeit->setToolTip(QStringLiteral("Zeit wird alse Zwischenzeit gespeichert"));
    chkZwischenzeit->setStyleSheet(QStringLiteral("background-color: #ffc0c0;"));
    row->addWidget(chkZwischenzeit, 2, 0, 1, 4);
    // Never shown: it carries the seconds of the last time that could be read, from mskZeit_Change
    // to inputReady and store.
    edtWTSekunden = namedLineEdit(QStringLiteral("edtWTSekunden"), frame);
    edtWTSekunden->hide();

    connect(mskZeit, &QLineEdit::textChanged, this, [this] { mskZeit_Change(); });
    // The preset can become the tens digit of minutes or seconds, which ends at 5, so a typed or
    // loaded 7 turns into 0. Setting the text runs this handler once more, and 0 passes.
    connect(edtVorgabe, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!text.isEmpty() && text.toInt() > 5)
            edtVorgabe->setText(QStringLiteral("0"));
    });
    onEnter(mskZeit, [this] { commit(); });
    onEnter(edtMillSek, [this] { commit(); });

    loadEvent();
    step([&] { FillComboSelLauf(eventKey()); });
    step([&] { LoadFormSettings(); });
}

// A stored value other than h, m or s checks none of the options; startNumberEntered then prefills
// nothing and puts the cursor at the start.
void frmZeitSchnelleingabe::LoadFormSettings()
{
    LoadFormLayout();
    const QString preset = appSetting(kSection, QStringLiteral("Default"), QStringLiteral("h"));
    optStunde->setChecked(preset == QStringLiteral("h"));
    optMinute->setChecked(preset == QStringLiteral("m"));
    optSekunden->setChecked(preset == QStringLiteral("s"));
    edtVorgabe->setText(appSetting(kSection, QStringLiteral("Vorgabe"), QString()));
}

void frmZeitSchnelleingabe::SaveFormSettings()
{
    savePosition(kSection);
    // With no option checked, the stored choice stays as it is.
    if (optStunde->isChecked())
        saveAppSetting(kSection, QStringLiteral("Default"), QStringLiteral("h"));
    else if (optMinute->isChecked())
        saveAppSetting(kSection, QStringLiteral("Default"), QStringLiteral("m"));
    else if (optSekunden->isChecked())
        saveAppSetting(kSection, QStringLiteral("Default"), QStringLiteral("s"));
    saveAppSetting(kSection, QStringLiteral("Vorgabe"), edtVorgabe->text());
}

// Resolution and scoring basis are read again at each activation, since they may have changed
// while the window was open. The label only tells which time is expected; storing does not depend
// on it.
void frmZeitSchnelleingabe::Form_Activate()
{
    step([&] { applySecondsRule(); });
    step([&] {
        lblZeit->setText(PRJ_IsBruttoWertung() ? QStringLiteral("Brutto-Zeit:") : QStringLiteral("Netto-Zeit:"));
    });
    StartNrSearchWindow::Form_Activate();
}

// Works as a latch: once m_secondsOnly is set, the resolution is not asked again, and each further
// call puts the milliseconds back to 000 and keeps the box locked.
void frmZeitSchnelleingabe::applySecondsRule()
{
    if (!m_secondsOnly && rankingResolution() != Resolution::Sek)
        return;
    // Whole seconds only: every time goes through the tie-break.
    m_secondsOnly = true;
    edtMillSek->setFocusPolicy(Qt::NoFocus);
    edtMillSek->setText(QStringLiteral("000"));
    edtMillSek->setReadOnly(true);
}

QWidget *frmZeitSchnelleingabe::inputBox() const
{
    return mskZeit;
}

// Takes the mask off together with the text; startNumberEntered sets it again. Outside the seconds
// rule the milliseconds keep their text.
void frmZeitSchnelleingabe::resetInput()
{
    applySecondsRule();
    mskZeit->setMask(QString());
    mskZeit->setText(QString());
}

// Builds the prefilled time from the chosen position and the preset digit. With minutes and preset
// 4 the box shows 00:4_:__ and the cursor stands at 4, on the first open place; with seconds and
// no preset it shows 00:00:__ with the cursor at 6.
void frmZeitSchnelleingabe::startNumberEntered()
{
    mskZeit->setMask(QString());
    mskZeit->setText(QString());
    const QString v = edtVorgabe->text().trimmed();
    QString text;
    int caret = 0;
    if (optStunde->isChecked()) {
        text = v.isEmpty() ? QStringLiteral("__:__:__") : v + QStringLiteral("_:__:__");
    } else if (optMinute->isChecked()) {
        text = v.isEmpty() ? QStringLiteral("00:__:__") : QStringLiteral("00:") + v + QStringLiteral("_:__");
        caret = v.isEmpty() ? 3 : 4;
    } else if (optSekunden->isChecked()) {
        text = v.isEmpty() ? QStringLiteral("00:00:__") : QStringLiteral("00:00:") + v + QStringLiteral("_");
        caret = v.isEmpty() ? 6 : 7;
    }
    mskZeit->setMask(QStringLiteral("##:##:##"));
    if (!text.isEmpty())
        mskZeit->setText(text);
    // Focus first, then the cursor: taking the focus can itself move the cursor or select text.
    mskZeit->setFocus();
    mskZeit->setCursorPosition(caret);
}

// Text that does not read as a time leaves the earlier seconds standing, also when the box is
// emptied. The seconds alone therefore do not prove that the box holds a whole time now.
void frmZeitSchnelleingabe::mskZeit_Change()
{
    if (const std::optional<int> seconds = timeTextSeconds(mskZeit->text()))
        edtWTSekunden->setText(QString::number(*seconds));
}

bool frmZeitSchnelleingabe::inputReady()
{
    // Empty seconds mean that no readable time has been seen yet.
    if (edtWTSekunden->text().isEmpty()) {
        mskZeit->setFocus();
        refuseInput(QStringLiteral("Ungültige Zeit!"), kNoWholeTime);
        return false;
    }
    const qint64 seconds = edtWTSekunden->text().toLongLong();
    // The limit is tested on the sum in milliseconds: 01:02:03 with 250 gives 3723 * 1000 + 250 =
    // 3723250.
    const qint64 total = qint64(roundHalfEven(double(seconds) * 1000.0 + readLeadingNumber(edtMillSek->text())));
    if (exceedsEntryTime(total)) {
        ui::MsgBox(kEntryTimeTooLong, ui::OkOnly | ui::Critical);
        // The seconds are cleared by hand because a prefilled, incomplete time would not replace
        // them, and the too long value would be refused again.
        edtWTSekunden->clear();
        startNumberEntered();
        return false;
    }
    // Catches a time that was complete once and then partly deleted: its old seconds got through
    // the checks above.
    if (!isValidTimeText(mskZeit->text())) {
        mskZeit->setFocus();
        refuseInput(QStringLiteral("Ungültige Zeit!"), kNoWholeTime);
        return false;
    }
    // The validator admits up to three digits or nothing, so the empty box is the one typed text
    // without a digit.
    if (!readsAsNumber(edtMillSek->text())) {
        edtMillSek->setFocus();
        refuseInput(QStringLiteral("Ungültige Eingabe!"),
                    QStringLiteral("Die Zeit wurde nicht gespeichert: bei \"Millisekunden\" steht keine Zahl."));
        return false;
    }
    return true;
}

// Returns true only when something was stored; a failure, a refusal or a missing entry gives false
// after its own handling here.
bool frmZeitSchnelleingabe::store()
{
    const qint64 seconds = edtWTSekunden->text().toLongLong();
    // The digits count as a number of milliseconds, not as decimals: 5 is 5 ms, and half a second
    // has to be typed as 500.
    const qint64 typedMs = qint64(roundHalfEven(readLeadingNumber(edtMillSek->text())));
    const bool split = chkZwischenzeit->isChecked();
    QuickStore result = QuickStore::Declined;
    try {
        // SaveSchnellZeit gets its questions to the user through this callback; any answer but Yes
        // counts as no.
        result = SaveSchnellZeit(chosenEntry(), mskZeit->text(), seconds, typedMs, split, [](const QString &question) {
            return ui::MsgBox(question, ui::YesNo | ui::Information) == ui::Yes;
        });
    } catch (const AppError &e) {
        PRJ_ShowError(e, QStringLiteral("Die Zeit wurde nicht gespeichert!"), QStringLiteral("SaveSchnellZeit"));
        return false;
    }
    switch (result) {
    case QuickStore::EntryGone:
        ui::MsgBox(QStringLiteral("Startnummer in dieser Veranstaltung nicht gefunden!"), ui::OkOnly | ui::Information);
        break;
    case QuickStore::Declined:
        break;
    case QuickStore::Stored:
        // A split time is not passed on to timeStored; it only changes the status text.
        if (!split)
            timeStored(chosenEntry());
        setStatus(split ? QStringLiteral("Zwischenzeit gespeichert!") : QStringLiteral("Zeit gespeichert!"));
        break;
    case QuickStore::NothingChanged:
        refuseInput(split ? QStringLiteral("Fehler beim speichern der Zwischenzeit!")
                          : QStringLiteral("Fehler beim speichern!"),
                    split ? QStringLiteral("Die Zwischenzeit wurde nicht gespeichert.")
                          : QStringLiteral("Die Zeit wurde nicht gespeichert."));
        break;
    }
    return result == QuickStore::Stored;
}

// Both reactions wait for the event loop, so that the box or option has finished with the event
// before selection or focus changes. The target box is the timer's context, so nothing runs if it
// is destroyed meanwhile.
bool frmZeitSchnelleingabe::eventFilter(QObject *watched, QEvent *event)
{
    // Entering the milliseconds box selects them, so typing replaces them.
    if (watched == edtMillSek && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, edtMillSek, [box = edtMillSek] { box->selectAll(); });
    // A key on a position option is taken by it (arrows choose another), then
    // typing goes on in the start-number box.
    if (event->type() == QEvent::KeyPress && (watched == optStunde || watched == optMinute || watched == optSekunden))
        QTimer::singleShot(0, edtEingStartNr, [box = edtEingStartNr] { box->setFocus(); });
    return StartNrSearchWindow::eventFilter(watched, event);
}

// Ranks before the settings are saved and returns true, so a failed save of the settings cannot
// cost the ranking.
bool frmZeitSchnelleingabe::queryUnload()
{
    rankStoredClasses();
    step([&] { SaveFormSettings(); });
    return true;
}
