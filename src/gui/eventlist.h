#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <vector>

class MdiChild;
class QLineEdit;

namespace widgets {
class DataCombo;
}

// The events a window offers in its event choices, read with pS_VA_GetAllValues
// in the order returned. Downloads and the events window add, rename and
// delete events while the window stays open: the window reads the list again
// each time it is activated (before its own activation) and when the user
// refreshes it (MdiChild::rereadEventLists). A read is one query; rows equal to
// those shown leave the lists, and what the window filled below them, as they
// are.
//
// A choice of the window is a combo with the box that holds its key. Once the
// list no longer holds the chosen event (deleted meanwhile), the window shows
// no event: it does what the choice gives for that (typically its key "0"),
// quietly. A renamed event shows its new name: the window shows it again
// where it says how, else the new text replaces the old where the choice
// showed the row's text or the name with its place. Neither happens while the
// window holds typing
// (MdiChild::hasTypedInput): the next activation or refresh does it.
//
// The window reads the list while it opens and its first activation follows
// at once: that reread takes the rows just read instead of a second query.
//
// An event is named in the combos by its row's text, by its name alone and by
// its name with its place, as the windows show it (DataCombo::settleTyping).
// Events of one name show their places in the lists, and in a choice's box
// where the window shows its event by that name; of one name and place, their
// dates too (DataCombo::setTellApart).
class EventList : public QObject {
    Q_OBJECT
public:
    struct Rows {
        // A row before the events, e.g. "Alle Veranstaltungen" with key "0".
        QStringList first = {};
        // "VA_Name VA_Ort" instead of VA_Name.
        bool withPlace = false;
        // A third cell: the event's certificate layout (UK_REF).
        bool layoutKey = false;
    };

    // The list belongs to the window, which reads it again on activation.
    EventList(MdiChild *window, std::initializer_list<widgets::DataCombo *> combos, Rows rows);

    // Reads the events into the combos; true when the rows changed.
    bool read();
    // read() (unless the rows were just read, within the same turn of the
    // event loop); then, unless the window holds typing, each choice whose
    // event is gone shows no event, and a renamed one its new name.
    void reread();

    // The number of events listed (the first row not counted).
    int count() const { return int(m_listed.size()); }
    bool lists(qint32 vaRef) const { return m_listed.contains(vaRef); }
    // An event this list offered and offers no more.
    bool gone(qint32 vaRef) const { return !lists(vaRef) && m_seen.contains(vaRef); }

    // The current event ("Default VA") as a window that follows it takes it:
    // "0" (0) when it is an event the list offered and offers no more, so
    // the window shows none instead of asking for one. A key the list never
    // held comes as it is: the window says what it says of an unknown event.
    QString current() const;
    qint32 currentKey() const;
    // At its activation the window follows the current event: show is handed
    // current(), unless the window holds typing, which stays with the event it
    // was typed for. True when show was called.
    bool followCurrent(const std::function<void(const QString &current)> &show) const;

    // A choice over these rows: its combo, the box that holds its key, what
    // the window does to show no event and what it does to show its event
    // again once renamed or moved (for a text of the window's own making).
    // The first choice a window watches is its event box: its key box holds
    // the event the window shows (ShownEvent), which the window's panels follow.
    void watchChoice(widgets::DataCombo *combo, QLineEdit *keyBox, std::function<void()> showNoEvent,
                     std::function<void()> showEventAgain = {});

private:
    struct Choice {
        QPointer<widgets::DataCombo> combo;
        QPointer<QLineEdit> keyBox;
        std::function<void()> showNoEvent;
        std::function<void()> showEventAgain;
    };

    MdiChild *m_window;
    std::vector<QPointer<widgets::DataCombo>> m_combos;
    Rows m_form;
    std::vector<QStringList> m_rows;
    // Each listed event's row text and its name with its place, now and as
    // the choices last showed them.
    struct Texts {
        QString row;
        QString withPlace;
        QString name;
        // What the lists show where another event bears its name: its name
        // with its place, and its date too where the place is shared as well.
        QString apart;
        bool operator==(const Texts &) const = default;
    };
    const Texts *textsOf(const widgets::DataCombo *combo, int row) const;
    // A choice's box showing its event by a name another event bears shows
    // what tells it apart, as the list does.
    void showApart(const Choice &choice) const;
    void showChoicesApart() const;
    QHash<qint32, Texts> m_listed;
    QHash<qint32, Texts> m_shown;
    QSet<qint32> m_seen;
    bool m_readOnce = false;
    // Rows read in this turn of the event loop, not yet taken by a reread.
    bool m_justRead = false;
    std::vector<Choice> m_choices;
};
