#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class MdiChild;
class QLineEdit;

// The event a window shows, one at a time: the key in the box that holds it
// (its event box's key, or the current event the window follows). It is the
// window's one notion of that event: every part of the window that holds
// rows of an event (a mask, a list, a pop-up panel, a copy panel) follows
// it. Whenever the box takes another event, by a pick, an activation or the
// event going, each open pop-up panel of the window follows first
// (PopupPanel::followShownEvent: it closes, or reads its rows again), then
// each part the window named with follow, in that order: what it held of the
// event before is emptied or read again, so a save, take-over or delete
// afterwards reaches rows of the event shown only. Typing is asked about
// before the box changes (MdiChild::watchRecordChoice, and an activation
// keeps the event while the window holds typing, EventList::followCurrent);
// what follows here drops nothing typed.
class ShownEvent : public QObject {
    Q_OBJECT
public:
    // keyBox holds the key; the window's own handling of a new key (reading
    // its lists and grid) runs before the followers when it was connected to
    // the box first.
    ShownEvent(MdiChild *window, QLineEdit *keyBox);

    // The event shown; 0 for none or a text that is no key.
    qint32 key() const;
    // A part of the window that holds rows of the event shown, and how it
    // lets them go when another is shown: emptied or read again.
    void follow(std::function<void()> emptyOrReload);
    // Whether a row of that event is one of the event shown.
    bool holds(qint32 eventKey) const { return eventKey == key(); }

    // The window's shown event; nullptr for a window that shows none.
    static ShownEvent *of(const QWidget *window);

private:
    void keyChanged();

    MdiChild *m_window;
    QPointer<QLineEdit> m_box;
    // The event the followers last followed.
    qint32 m_followed;
    std::vector<std::function<void()>> m_followers;
};
