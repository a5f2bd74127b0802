#include "db/querycatalog.h"

namespace {
// Filled with this group's queries: {id, "name§SQL"}.
constexpr CatalogString kQueries[] = {
    {0, ""},
};
} // namespace

std::span<const CatalogString> catalogPeople()
{
    return std::span<const CatalogString>(kQueries).subspan(1);
}
