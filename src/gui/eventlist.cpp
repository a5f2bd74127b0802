#include "gui/eventlist.h"

#include "core/eventnames.h"
#include "core/lastuser.h"
#include "core/nz.h"
#include "db/workingdatabase.h"
#include "gui/MdiChild.h"
#include "gui/shownevent.h"
#include "platform/dao/dao.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/KeyBox.h"

#include <QLineEdit>
#include <algorithm>

namespace {

QString cellOf(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// A key box's text as an event key; 0 for none.
qint32 keyOf(const QString &text)
{
    bool isNumber = false;
    const qint32 key = text.trimmed().toInt(&isNumber);
    return isNumber ? key : 0;
}

} // namespace

EventList::EventList(MdiChild *window, std::initializer_list<widgets::DataCombo *> combos, Rows rows)
    : QObject(window), m_window(window), m_combos(combos.begin(), combos.end()), m_form(std::move(rows))
{
    for (widgets::DataCombo *combo : combos) {
        const QPointer<widgets::DataCombo> guarded(combo);
        // Typed text names an event by these too (DataCombo::settleTyping).
        combo->setFurtherRowNames([this, guarded](int row) {
            const Texts *event = textsOf(guarded, row);
            return event ? QStringList{event->name, event->withPlace} : QStringList();
        });
        // Two events of one name show their places, and of one place too their dates.
        combo->setTellApart([this, guarded](int row) {
            const Texts *event = textsOf(guarded, row);
            return event ? event->apart : QString();
        });
    }
}

const EventList::Texts *EventList::textsOf(const widgets::DataCombo *combo, int row) const
{
    if (!combo)
        return nullptr;
    const auto event = m_listed.constFind(keyOf(combo->cellAt(row, QStringLiteral("REF"))));
    return event == m_listed.cend() ? nullptr : &*event;
}

bool EventList::read()
{
    std::vector<QStringList> rows;
    if (!m_form.first.isEmpty())
        rows.push_back(m_form.first);
    QHash<qint32, Texts> listed;
    const dao::Recordset rs = storedQuery("pS_VA_GetAllValues").openRecordset();
    rows.reserve(rows.size() + std::size_t(rs.recordCount()));
    const int name = rs.fieldIndex(QStringLiteral("VA_Name"));
    const int place = rs.fieldIndex(QStringLiteral("VA_Ort"));
    const int key = rs.fieldIndex(QStringLiteral("VA_REF"));
    const int layout = m_form.layoutKey ? rs.fieldIndex(QStringLiteral("UK_REF")) : -1;
    const int date = rs.fieldIndex(QStringLiteral("VA_Datum"));
    std::vector<EventNaming> namings;
    for (const std::vector<QVariant> &record : rs.rows()) {
        const QString withPlace =
            eventNameWithPlace(cellOf(record[std::size_t(name)]), cellOf(record[std::size_t(place)]));
        // A blank at the edge of a name or place (a download keeps the
        // place's) neither shows nor tells two rows apart.
        const QString text = m_form.withPlace ? eventNameWithPlace(cellOf(record[std::size_t(name)]).trimmed(),
                                                                   cellOf(record[std::size_t(place)]).trimmed())
                                              : cellOf(record[std::size_t(name)]);
        QStringList cells{text, cellOf(record[std::size_t(key)])};
        if (layout >= 0)
            cells << cellOf(record[std::size_t(layout)]);
        namings.push_back({cellOf(record[std::size_t(name)]), cellOf(record[std::size_t(place)]),
                           date >= 0 ? valueText(record[std::size_t(date)]) : QString()});
        listed.insert(record[std::size_t(key)].toInt(), {text, withPlace, cellOf(record[std::size_t(name)]), {}});
        rows.push_back(std::move(cells));
    }
    // The lists show the places of events of one name, and their dates where
    // the places are alike too.
    const QStringList apart = eventsApart(namings, EventsNamed::WithPlace);
    for (std::size_t i = 0; i < rs.rows().size(); ++i)
        listed[rs.rows()[i][std::size_t(key)].toInt()].apart = apart[qsizetype(i)];
    for (auto it = listed.cbegin(); it != listed.cend(); ++it)
        m_seen.insert(it.key());
    const bool textsChanged = listed != m_listed;
    m_listed = std::move(listed);
    if (!m_readOnce) {
        m_shown = m_listed;
        m_readOnce = true;
    }
    // Nothing can change the file before control is back in the event loop:
    // a reread until then (the first activation of a window that reads its
    // list while opening) takes these rows. Anything later reads again.
    if (!m_justRead) {
        m_justRead = true;
        QMetaObject::invokeMethod(
            this, [this] { m_justRead = false; }, Qt::QueuedConnection);
    }
    if (rows == m_rows) {
        // A place or date changed under rows that show names only.
        if (textsChanged)
            for (const QPointer<widgets::DataCombo> &combo : m_combos)
                if (combo)
                    combo->retellApart();
        showChoicesApart();
        return false;
    }
    m_rows = std::move(rows);
    for (const QPointer<widgets::DataCombo> &combo : m_combos)
        if (combo)
            combo->setRows(m_rows);
    showChoicesApart();
    return true;
}

void EventList::showChoicesApart() const
{
    for (const Choice &choice : m_choices)
        showApart(choice);
}

void EventList::showApart(const Choice &choice) const
{
    widgets::DataCombo *combo = choice.combo;
    if (!combo || !choice.keyBox || combo->holdsTyping())
        return;
    const qint32 key = keyOf(choice.keyBox->text());
    const auto event = m_listed.constFind(key);
    if (event == m_listed.cend())
        return;
    // The window shows its event by its name (or its name with its place);
    // where another event bears that too, the box shows what the list does.
    const QString shown = combo->text();
    if (shown != event->name && shown != event->withPlace)
        return;
    const QString wanted = shown.trimmed().toCaseFolded();
    const auto bears = [&](const Texts &other) {
        return other.name.trimmed().toCaseFolded() == wanted || other.withPlace.trimmed().toCaseFolded() == wanted;
    };
    if (std::count_if(m_listed.cbegin(), m_listed.cend(), bears) < 2)
        return;
    for (int row = 0; row < combo->rows(); ++row) {
        if (keyOf(combo->cellAt(row, QStringLiteral("REF"))) == key) {
            combo->setText(combo->rowText(row));
            return;
        }
    }
}

void EventList::reread()
{
    if (!m_justRead)
        read();
    m_justRead = false;
    // What the window holds of its own stays with the event it belongs to.
    if (m_window->hasTypedInput())
        return;
    for (const Choice &choice : m_choices) {
        if (!choice.combo || !choice.keyBox)
            continue;
        const qint32 key = keyOf(choice.keyBox->text());
        if (gone(key)) {
            if (choice.showNoEvent)
                choice.showNoEvent();
            continue;
        }
        const auto now = m_listed.constFind(key);
        const auto before = m_shown.constFind(key);
        if (now == m_listed.cend() || before == m_shown.cend() || *now == *before)
            continue;
        if (choice.showEventAgain)
            choice.showEventAgain();
        else if (choice.combo->text() == before->row)
            choice.combo->setText(now->row);
        else if (choice.combo->text() == before->withPlace || choice.combo->text() == before->apart)
            choice.combo->setText(now->withPlace);
        showApart(choice);
    }
    m_shown = m_listed;
}

QString EventList::current() const
{
    return gone(currentEventKey()) ? QStringLiteral("0") : currentEventText();
}

qint32 EventList::currentKey() const
{
    const qint32 key = currentEventKey();
    return gone(key) ? 0 : key;
}

bool EventList::followCurrent(const std::function<void(const QString &)> &show) const
{
    if (m_window->hasTypedInput())
        return false;
    show(current());
    return true;
}

void EventList::watchChoice(widgets::DataCombo *combo, QLineEdit *keyBox, std::function<void()> showNoEvent,
                            std::function<void()> showEventAgain)
{
    m_choices.push_back({combo, keyBox, std::move(showNoEvent), std::move(showEventAgain)});
    // The window's first event choice holds the event it shows.
    if (m_choices.size() == 1 && !ShownEvent::of(m_window))
        new ShownEvent(m_window, keyBox);
    // After the window showed the event of a new key in its own words.
    if (auto *box = qobject_cast<widgets::KeyBox *>(keyBox))
        connect(box, &widgets::KeyBox::changed, this,
                [this, index = m_choices.size() - 1] { showApart(m_choices[index]); });
}
