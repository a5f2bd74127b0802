#pragma once

#include <QtGlobal>

// Places of rows taken in ranking order: the groups one after another, each
// group's rows best first. Within a group a row's place is its position, but a
// row whose value equals that of the row ranked before it shares that row's
// place, so the place after a tie is skipped: 1, 1, 3. A row of another group
// than the row before begins a new group at position 1. The value is whatever
// decides the order at the resolution that counts (a reduced time, a sum).
//
// Group is any type with ==; a ranking of one group uses the calls without one.
template <typename Group = int> class Ranking {
public:
    // The place of the next row.
    qint64 place(const Group &group, qint64 value)
    {
        enter(group);
        ++m_position;
        if (!m_ranked || value != m_previous)
            m_place = m_position;
        m_ranked = true;
        m_previous = value;
        return m_place;
    }
    qint64 place(qint64 value) { return place(Group{}, value); }

    // A row that uses up its position but gets no place of its own: the next
    // row is compared with the row ranked before this one.
    void passOver(const Group &group)
    {
        enter(group);
        ++m_position;
    }
    void passOver() { passOver(Group{}); }

private:
    void enter(const Group &group)
    {
        if (m_started && group == m_group)
            return;
        m_started = true;
        m_group = group;
        m_position = 0;
        m_ranked = false;
    }

    bool m_started = false;
    Group m_group{};
    qint64 m_position = 0;
    bool m_ranked = false;
    qint64 m_previous = 0;
    qint64 m_place = 0;
};
