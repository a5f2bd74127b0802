#include "gui/eventlist.h"

#include "core/lastuser.h"
#include "db/workingdatabase.h"
#include "gui/MdiChild.h"
#include "platform/dao/dao.h"
#include "platform/widgets/DataCombo.h"

#include <QLineEdit>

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
        // Typed text names an event by these too (DataCombo::settleTyping).
        combo->setFurtherRowNames([this, combo = QPointer<widgets::DataCombo>(combo)](int row) {
            const auto event =
                combo ? m_listed.constFind(keyOf(combo->cellAt(row, QStringLiteral("REF")))) : m_listed.cend();
            return event == m_listed.cend() ? QStringList() : QStringList{event->name, event->withPlace};
        });
    }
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
    for (const std::vector<QVariant> &record : rs.rows()) {
        const QString withPlace =
            cellOf(record[std::size_t(name)]) + QLatin1Char(' ') + cellOf(record[std::size_t(place)]);
        const QString text = m_form.withPlace ? withPlace : cellOf(record[std::size_t(name)]);
        QStringList cells{text, cellOf(record[std::size_t(key)])};
        if (layout >= 0)
            cells << cellOf(record[std::size_t(layout)]);
        listed.insert(record[std::size_t(key)].toInt(), {text, withPlace, cellOf(record[std::size_t(name)])});
        rows.push_back(std::move(cells));
    }
    for (auto it = listed.cbegin(); it != listed.cend(); ++it)
        m_seen.insert(it.key());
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
    if (rows == m_rows)
        return false;
    m_rows = std::move(rows);
    for (const QPointer<widgets::DataCombo> &combo : m_combos)
        if (combo)
            combo->setRows(m_rows);
    return true;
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
        else if (choice.combo->text() == before->withPlace)
            choice.combo->setText(now->withPlace);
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
}
