/*
 * Books penalty time for misses: the start number picks the entry, then the count in mskZeit is
 * confirmed with Enter and handed to SaveStrafZeit with the seconds per miss from edtStrafSek. The
 * overridden hooks do the window's part: startNumberEntered prepares the count box, inputReady
 * refuses a text that is no number, and store books and reports. A stored entry is noted through
 * timeStored; queryUnload then has the classes ranked once for the whole session and keeps the
 * penalty seconds for the next opening.
 */
#include "raceday/frmFehlerpunkteSchnelleingabe.h"

#include "core/errordialog.h"
#include "core/nz.h"
#include "db/placement.h"
#include "platform/base/AppError.h"
#include "platform/base/errors.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "platform/widgets/MaskedEdit.h"
#include "raceday/quickentry.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// The base window, the saved position and the penalty seconds share this settings section, so the
// constructor finds StrafSek where queryUnload wrote it.
const QString kSection = QStringLiteral("Fehlerschnelleingabe");

} // namespace

frmFehlerpunkteSchnelleingabe::frmFehlerpunkteSchnelleingabe(QWidget *parent)
    : StartNrSearchWindow(QStringLiteral("Schnelleingabe von Fehlschüssen"), kSection, parent)
{
    setObjectName(QStringLiteral("frmFehlerpunkteSchnelleingabe"));
    QGridLayout *row = inputRow();
    QWidget *frame = edtEingStartNr->parentWidget();
    QFont big = edtEingStartNr->font();
    mskZeit = new widgets::MaskedEdit(frame);
    mskZeit->setObjectName(QStringLiteral("mskZeit"));
    watchInput(mskZeit);
    mskZeit->setFont(big);
    mskZeit->setMaximumWidth(120);
    mskZeit->setMask(QStringLiteral("###"));
    edtStrafSek = new QLineEdit(frame);
    edtStrafSek->setObjectName(QStringLiteral("edtStrafSek"));
    edtStrafSek->setMaxLength(3);
    edtStrafSek->setFont(big);
    edtStrafSek->setAlignment(Qt::AlignCenter);
    edtStrafSek->setMaximumWidth(90);
    row->addWidget(new QLabel(QStringLiteral("Fehlschüsse:"), frame), 0, 0);
    row->addWidget(mskZeit, 0, 1);
    row->addWidget(new QLabel(QStringLiteral("Strafzeit in Sekunden für einen Fehlschuß"), frame), 0, 2);
    row->addWidget(edtStrafSek, 0, 3);
    onEnter(mskZeit, [this] { commit(); });

    loadEvent();
    step([&] { FillComboSelLauf(eventKey()); });
    // Without seconds kept from an earlier closing the box starts with 0.
    step([&] {
        LoadFormLayout();
        edtStrafSek->setText(appSetting(kSection, QStringLiteral("StrafSek"), QStringLiteral("0")));
    });
}

QWidget *frmFehlerpunkteSchnelleingabe::inputBox() const
{
    return mskZeit;
}

void frmFehlerpunkteSchnelleingabe::resetInput()
{
    mskZeit->setMask(QString());
    mskZeit->setText(QString());
}

void frmFehlerpunkteSchnelleingabe::startNumberEntered()
{
    resetInput();
    mskZeit->setFocus();
}

bool frmFehlerpunkteSchnelleingabe::inputReady()
{
    // Unfilled mask positions stand as underscores and are taken out before the test: "2__" is
    // tested as "2". store strips them the same way, so both read the same text.
    if (!readsAsNumber(mskZeit->text().remove(QLatin1Char('_')))) {
        mskZeit->setFocus();
        refuseInput(QStringLiteral("Ungültige Eingabe!"),
                    QStringLiteral("Die Fehlschüsse wurden nicht gespeichert: bei \"Fehlschüsse\" steht keine Zahl."));
        return false;
    }
    return true;
}

bool frmFehlerpunkteSchnelleingabe::store()
{
    // No value means the start number has no entry, a value other than Stored means the write did
    // not go through, and an AppError is reported in the catch. Each of these returns false before
    // timeStored, so only a stored time is noted for the ranking.
    std::optional<QuickStore> result;
    try {
        result = SaveStrafZeit(chosenEntry(), readLeadingNumber(mskZeit->text().remove(QLatin1Char('_'))),
                               readLeadingNumber(edtStrafSek->text()));
    } catch (const AppError &e) {
        if (e.number == err::Overflow)
            ui::MsgBox(QStringLiteral("Die Zeit mit den Strafsekunden ist zu groß und wurde nicht gespeichert!"),
                       ui::OkOnly | ui::Critical);
        else
            PRJ_ShowError(e, QStringLiteral("Die Zeit wurde nicht gespeichert!"), QStringLiteral("SaveStrafZeit"));
        return false;
    }
    if (!result) {
        ui::MsgBox(QStringLiteral("Startnummer in dieser Veranstaltung nicht gefunden!"), ui::OkOnly | ui::Information);
        return false;
    }
    if (*result != QuickStore::Stored) {
        refuseInput(QStringLiteral("Fehler beim speichern!"),
                    QStringLiteral("Die Fehlschüsse wurden nicht gespeichert."));
        return false;
    }
    timeStored(chosenEntry());
    setStatus(QStringLiteral("Zeit gespeichert!"));
    return true;
}

bool frmFehlerpunkteSchnelleingabe::queryUnload()
{
    rankStoredClasses();
    step([&] {
        savePosition(kSection);
        // The seconds are kept as typed, also when no time was booked.
        saveAppSetting(kSection, QStringLiteral("StrafSek"), edtStrafSek->text());
    });
    return true;
}
