/*
 * Supplies the insert, select and update statements for the Version table, ids 216 to 218, as a
 * view over constant data.
 */
#include "db/querycatalog.h"

namespace {
// Filled with this group's queries: {id, "name§SQL"}.
constexpr CatalogString kQueries[] = {
    {0, ""},
    {216, "pI_Version§ \nPARAMETERS iVER_Database Double, iVER_SQLQueries Double, iVER_GenDate DateTime;\n"
          "INSERT INTO Version ( VER_Database, VER_SQLQueries, VER_GenDate )\n"
          "VALUES (iVER_Database, iVER_SQLQueries, iVER_GenDate);"},
    {217, "pS_Version§ \nSELECT Version.*\nFROM Version;"},
    {218, "pU_Version§ \nPARAMETERS iVER_Database Double, iVER_SQLQueries Double, iVER_GenDate DateTime;\n"
          "UPDATE Version SET VER_Database = iVER_Database, VER_SQLQueries = iVER_SQLQueries, "
          "VER_GenDate = iVER_GenDate;"},
};
} // namespace

std::span<const CatalogString> catalogVersion()
{
    // The leading {0, ""} element is dropped: of the four elements the span shows three.
    return std::span<const CatalogString>(kQueries).subspan(1);
}
