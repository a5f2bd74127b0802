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
}

bool EventList::read()
{
    std::vector<QStringList> rows;
    if (!m_form.first.isEmpty())
        rows.push_back(m_form.first);
    QHash<qint32, QString> listed;
    const dao::Recordset rs = storedQuery("pS_VA_GetAllValues").openRecordset();
    rows.reserve(rows.size() + std::size_t(rs.recordCount()));
    const int name = rs.fieldIndex(QStringLiteral("VA_Name"));
    const int place = rs.fieldIndex(QStringLiteral("VA_Ort"));
    const int key = rs.fieldIndex(QStringLiteral("VA_REF"));
    const int layout = m_form.layoutKey ? rs.fieldIndex(QStringLiteral("UK_REF")) : -1;
    for (const std::vector<QVariant> &record : rs.rows()) {
        QString text = cellOf(record[std::size_t(name)]);
        if (m_form.withPlace)
            text += QLatin1Char(' ') + cellOf(record[std::size_t(place)]);
        QStringList cells{text, cellOf(record[std::size_t(key)])};
        if (layout >= 0)
            cells << cellOf(record[std::size_t(layout)]);
        listed.insert(record[std::size_t(key)].toInt(), text);
        rows.push_back(std::move(cells));
    }
    for (auto it = listed.cbegin(); it != listed.cend(); ++it)
        m_seen.insert(it.key());
    m_listed = std::move(listed);
    if (!m_readOnce) {
        m_shown = m_listed;
        m_readOnce = true;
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
    read();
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
        if (now != m_listed.cend() && before != m_shown.cend() && *now != *before && choice.combo->text() == *before)
            choice.combo->setText(*now);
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

void EventList::watchChoice(widgets::DataCombo *combo, QLineEdit *keyBox, std::function<void()> showNoEvent)
{
    m_choices.push_back({combo, keyBox, std::move(showNoEvent)});
}
