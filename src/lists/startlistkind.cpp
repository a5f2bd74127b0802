/*
 * Looks up, for each start list, its stored query and the field whose change begins a new group,
 * both from one table, so that the callers need no case distinction of their own.
 */
#include "lists/startlistkind.h"

#include "lists/listframe.h"
#include "platform/dao/dao.h"

#include <iterator>

namespace {

struct Kind {
    StartList list;
    const char *query;
    QString TeilnehmerErgebnis::*groupKey;
};

// In the order of the enum.
constexpr Kind kKinds[] = {
    {StartList::ByClass, "pS_GetStartlisteAK", &TeilnehmerErgebnis::KL_Beschreibung},
    {StartList::ByClub, "pS_GetStartlisteVE", &TeilnehmerErgebnis::VE_Name},
    {StartList::ByNumber, "pS_GetStartlisteSTN", &TeilnehmerErgebnis::LA_Name},
    {StartList::ByName, "pS_GetStartlisteTN", &TeilnehmerErgebnis::LA_Name},
};

// kindOf takes the enum's value as the index without searching, so a row out of place would hand
// out another list's query and group field; this check stops the build instead.
constexpr bool inEnumOrder()
{
    for (std::size_t i = 0; i < std::size(kKinds); ++i)
        if (static_cast<std::size_t>(kKinds[i].list) != i)
            return false;
    return true;
}
static_assert(inEnumOrder());

const Kind &kindOf(StartList list)
{
    return kKinds[static_cast<std::size_t>(list)];
}

} // namespace

const char *startListQuery(StartList list)
{
    return kindOf(list).query;
}

dao::Recordset openStartList(StartList list, qint32 race)
{
    return openListQuery(startListQuery(list), listEventKey(race), race);
}

const QString &startListGroupKey(StartList list, const TeilnehmerErgebnis &r)
{
    return r.*kindOf(list).groupKey;
}
