#include "db/workingdatabase.h"

#include "platform/base/AppError.h"
#include "platform/base/apptitle.h"

#include <memory>

namespace {

std::unique_ptr<dao::Database> &ownedDatabase()
{
    static std::unique_ptr<dao::Database> db;
    return db;
}

} // namespace

dao::Database &workingDatabase()
{
    if (!gDatenbank)
        throw AppError(err::ObjectNotSet, appTitle(), QStringLiteral("Objektvariable nicht festgelegt"));
    return *gDatenbank;
}

dao::QueryDef storedQuery(const char *name)
{
    return workingDatabase().queryDef(QString::fromLatin1(name));
}

void openWorkingDatabase()
{
    closeWorkingDatabase();
    ownedDatabase() = dao::Database::open(gDatenbankPfad, QString::fromLatin1(dao::kPassword));
    gDatenbank = ownedDatabase().get();
}

void closeWorkingDatabase()
{
    if (gDatenbank && gDatenbank == ownedDatabase().get())
        gDatenbank = nullptr;
    ownedDatabase().reset();
}
