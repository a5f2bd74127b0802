/*
 * Merges the query groups into one hash and answers lookups by id from it.
 */
#include "db/querycatalog.h"

#include <QHash>

namespace {

QHash<int, QString> buildCatalog()
{
    QHash<int, QString> all;
    // A later group's text replaces an earlier one with the same id.
    for (auto group : {catalogVersion(), catalogEventStructure(), catalogPeople(), catalogEntries(), catalogLayouts(),
                       catalogLists()})
        for (const CatalogString &s : group)
            all.insert(s.id, QString::fromUtf8(s.text));
    all.insert(9998, QStringLiteral("1"));
    all.insert(9999, QStringLiteral("240"));
    return all;
}

} // namespace

QString catalogString(int id)
{
    // Built once, on the first call.
    static const QHash<int, QString> catalog = buildCatalog();
    return catalog.value(id);
}
