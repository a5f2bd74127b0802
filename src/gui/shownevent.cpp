#include "gui/shownevent.h"

#include "gui/MdiChild.h"
#include "gui/PopupPanel.h"
#include "gui/failurestep.h"

#include <QLineEdit>

namespace {

qint32 keyIn(const QLineEdit *box)
{
    if (!box)
        return 0;
    bool isNumber = false;
    const qint32 key = box->text().trimmed().toInt(&isNumber);
    return isNumber ? key : 0;
}

} // namespace

ShownEvent::ShownEvent(MdiChild *window, QLineEdit *keyBox)
    : QObject(window), m_window(window), m_box(keyBox), m_followed(keyIn(keyBox))
{
    setObjectName(QStringLiteral("shownEvent"));
    connect(keyBox, &QLineEdit::textChanged, this, &ShownEvent::keyChanged);
}

qint32 ShownEvent::key() const
{
    return keyIn(m_box);
}

void ShownEvent::follow(std::function<void()> emptyOrReload)
{
    m_followers.push_back(std::move(emptyOrReload));
}

ShownEvent *ShownEvent::of(const QWidget *window)
{
    return window ? window->findChild<ShownEvent *>(QStringLiteral("shownEvent"), Qt::FindDirectChildrenOnly) : nullptr;
}

void ShownEvent::keyChanged()
{
    const qint32 now = key();
    if (now == m_followed)
        return;
    m_followed = now;
    // Panels first: a part of the window that empties itself may close what
    // was opened for it.
    for (PopupPanel *panel : m_window->findChildren<PopupPanel *>())
        if (!panel->isHidden())
            step([&] { panel->followShownEvent(); });
    // A follower may add none, but may show a message that lets events in.
    const std::vector<std::function<void()>> followers = m_followers;
    for (const std::function<void()> &follower : followers)
        step(follower);
}
