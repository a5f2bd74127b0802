/*
 * Shows the structure of one event or of all events as an expanded tree. The hidden key box holds
 * the choice: picking in the combo, deleting the chosen event and opening the window all write a
 * key there, and its change handler sets the combo text and rebuilds the tree. The key "0" stands
 * for all events. A refresh rebuilds the tree from the same key and leaves the combo text alone.
 */
#include "eventdata/frmVEuebersicht.h"

#include "core/lastuser.h"
#include "core/nz.h"
#include "eventdata/eventchoice.h"
#include "eventdata/eventstructure.h"
#include "gui/controls.h"
#include "gui/eventlist.h"
#include "gui/formlook.h"
#include "platform/base/AppError.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/KeyBox.h"
#include "platform/widgets/Outline.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

frmStammdaten::Config veuConfig()
{
    frmStammdaten::Config c;
    c.caption = QStringLiteral("Veranstaltungsübersicht");
    c.section = QStringLiteral("VEU");
    c.printAndExport = false;
    c.printsOwnImage = true;
    c.editPanel = false;
    return c;
}

} // namespace

frmVEuebersicht::frmVEuebersicht(QWidget *parent) : frmStammdaten(veuConfig(), parent)
{
    setObjectName(QStringLiteral("frmVEuebersicht"));

    auto *eventBar = new QHBoxLayout();
    cboVeranstaltung = keyCombo(QStringLiteral("cboVeranstaltung_0"), this, 0, OpensOnKey::No);
    edtEventKey = hiddenKeyBox(3, this);
    eventBar->addWidget(new QLabel(QStringLiteral("Veranstaltung:"), this));
    eventBar->addWidget(cboVeranstaltung, 1);
    content()->addLayout(eventBar);

    Outline1 = new widgets::Outline(this);
    Outline1->setObjectName(QStringLiteral("Outline1"));
    Outline1->setMinimumSize(520, 360);
    content()->addWidget(Outline1, 1);

    // The handler must be in place before the opening steps below write the first key, because
    // that write builds the first tree.
    edtEventKey->setChangeHandler([this](int) { step([&] { eventKeyChanged(); }); });
    connect(cboVeranstaltung, &widgets::DataCombo::chosen, this,
            [this](int) { edtEventKey->setText(cboVeranstaltung->cell(QStringLiteral("REF"))); });
    m_events = new EventList(this, {cboVeranstaltung}, {.first = {kAllEvents, QStringLiteral("0")}});
    // A deleted event leaves the tree of all events, as choosing them does.
    m_events->watchChoice(cboVeranstaltung, edtEventKey, [this] { edtEventKey->setText(QStringLiteral("0")); });

    // Form_Load: the events, the current event (which builds the tree), the size
    // once, the position.
    step([&] { FillComboVeranstaltung(); });
    step([&] { edtEventKey->setText(currentEventText()); });
    step([&] { sizeWindow(); });
    step([&] { LoadFormLayout(); });
}

void frmVEuebersicht::Form_Activate()
{
    // The event chosen here stays; only the info panel follows the window.
    step([&] { PRJ_ShowFormInfo(this); });
}

void frmVEuebersicht::FillComboVeranstaltung()
{
    m_events->read();
}

// The combo text follows the key, not the other way round: "0" gives the text for all events, a
// key without an event gives kUnknownKey. The rebuild stands outside the name lookup's step, as it
// needs only the key.
void frmVEuebersicht::eventKeyChanged()
{
    const QString key = edtEventKey->text().trimmed();
    if (key == QStringLiteral("0")) {
        cboVeranstaltung->setText(kAllEvents);
    } else {
        step([&] {
            const std::optional<EventNames> event = eventNames(PRJ_NzLong(key));
            cboVeranstaltung->setText(event ? event->name + QLatin1Char(' ') + event->place : kUnknownKey);
        });
    }
    cmdRefresh_Click();
}

void frmVEuebersicht::cmdRefresh_Click()
{
    // The events were read again by the refresh (or the choice) before.
    Outline1->clear();
    // The value 0 means all events, so it cannot also signal a failed conversion. The separate
    // flag stays false in that case, and the tree is left empty instead of showing every event.
    qint32 key = 0;
    bool known = false;
    step([&] {
        key = PRJ_NzLong(edtEventKey->text());
        known = true;
    });
    if (!known)
        return;
    for (const StructureLine &line : eventStructureLines(key))
        Outline1->addItem(line.text, line.level);
    Outline1->expandAll();
}
