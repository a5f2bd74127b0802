#include "db/upgrade.h"

#include "db/livemarks.h"
#include "db/owedrankings.h"
#include "db/schema.h"
#include "db/version.h"
#include "platform/base/AppError.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"

namespace {

using dao::FieldType;

struct AddedField {
    const char *table;
    schema::FieldDef field;
};

schema::FieldDef longField(const char *name, bool required)
{
    schema::FieldDef f;
    f.name = QString::fromUtf8(name);
    f.type = FieldType::Long;
    f.required = required;
    f.defaultZero = true;
    return f;
}

schema::FieldDef textField(const char *name, int size)
{
    schema::FieldDef f;
    f.name = QString::fromUtf8(name);
    f.type = FieldType::Text;
    f.size = size;
    return f;
}

// The fields of 1.4 in the order the steps add them; each step's fields are a
// run of this list.
const std::vector<AddedField> &addedFields()
{
    static const std::vector<AddedField> fields = {
        {"Urkunde", longField("UK_BlockVerschiebungX", true)},
        {"Urkunde", longField("UK_BlockVerschiebungY", true)},
        {"Wertung", textField("WT_AttribExt", 255)},
        {"Altersklasse", textField("KL_SonderKz", 128)},
        {"Altersklasse", textField("KL_MeisterZeit", 20)},
        {"Wertung", textField("WT_SonderKz", 128)},
        {"Wertung", longField("WT_MillSekNetto", false)},
        {"Wertung", longField("WT_SekundenNetto", false)},
        {"Wertung", textField("WT_ZeitNetto", 20)},
        {"Mannschaften", textField("MA_MeisterZeit", 20)},
    };
    return fields;
}

const schema::TableDef &certificateFieldTable()
{
    static const schema::TableDef table = [] {
        schema::TableDef t;
        t.name = QStringLiteral("Urkundefeld");
        schema::FieldDef key;
        key.name = QStringLiteral("UKF_REF");
        key.type = FieldType::Long;
        key.autoIncrement = true;
        schema::FieldDef name = textField("UKF_Name", 80);
        name.required = true;
        schema::FieldDef text = textField("UKF_Text", 80);
        text.required = true;
        t.fields = {key, name, text};
        t.indexes = {schema::IndexDef{QStringLiteral("PrimaryKey"), {QStringLiteral("UKF_REF")}, true, true},
                     schema::IndexDef{QStringLiteral("UKF_Index_1"), {QStringLiteral("UKF_Name")}, false, true}};
        return t;
    }();
    return table;
}

// One action of a step; its failure leaves the file as it was and is passed over.
template <class Action> void tryAction(Action &&action)
{
    try {
        action();
    } catch (const AppError &) {
    }
}

// Adds the field unless the table has one of that name, which then keeps its
// place and definition.
void addField(dao::Database &db, const char *tableName, const char *fieldName)
{
    const QString table = QString::fromUtf8(tableName);
    for (const AddedField &added : addedFields()) {
        if (table != QString::fromUtf8(added.table) || added.field.name != QString::fromUtf8(fieldName))
            continue;
        tryAction([&] {
            if (db.fieldExists(table, added.field.name))
                return;
            dao::Transaction transaction(db);
            for (const QString &sql : schema::addFieldSql(table, added.field))
                db.execute(sql);
            transaction.commit();
        });
    }
}

// Indexes of our own for the look-ups every save of race day and every record
// of a download runs: an entry by race and start number, a participant by pass
// number, an association by its code. Without them each look-up reads every
// entry of the race, every participant or association of the file.
void addLookupIndexes(dao::Database &db)
{
    const struct {
        const char *name;
        const char *table;
        const char *fields;
    } indexes[] = {
        {"WT_Index_LaufStartNr", "Wertung", "LA_REF, WT_StartNr"},
        {"TN_Index_StartpassNr", "Teilnehmer", "TN_StartpassNr"},
        {"LVA_Index_Kz", "Landesverband", "LVA_Kz"},
    };
    for (const auto &index : indexes)
        tryAction([&] {
            const QString name = QString::fromLatin1(index.name);
            if (!db.openRecordset(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?1"),
                                  {name})
                     .eof())
                return;
            db.execute(QStringLiteral("CREATE INDEX \"%1\" ON \"%2\" (%3)")
                           .arg(name, QString::fromLatin1(index.table), QString::fromLatin1(index.fields)));
        });
}

} // namespace

void DB_UpgradeUrkundefeld(dao::Database &db)
{
    addField(db, "Urkunde", "UK_BlockVerschiebungX");
    addField(db, "Urkunde", "UK_BlockVerschiebungY");
    tryAction([&] {
        if (db.tableExists(certificateFieldTable().name))
            return;
        dao::Transaction transaction(db);
        schema::createTable(db, certificateFieldTable());
        transaction.commit();
    });
}

void DB_UpgradeAttribExt(dao::Database &db)
{
    addField(db, "Wertung", "WT_AttribExt");
}

void DB_UpgradeSonderKz(dao::Database &db)
{
    addField(db, "Altersklasse", "KL_SonderKz");
    addField(db, "Altersklasse", "KL_MeisterZeit");
    addField(db, "Wertung", "WT_SonderKz");
}

void DB_UpgradeNetto(dao::Database &db)
{
    addField(db, "Wertung", "WT_MillSekNetto");
    addField(db, "Wertung", "WT_SekundenNetto");
    addField(db, "Wertung", "WT_ZeitNetto");
    addField(db, "Mannschaften", "MA_MeisterZeit");
}

const schema::FieldDef *upgradeField(const QString &table, const QString &field)
{
    for (const AddedField &added : addedFields())
        if (table.compare(QString::fromUtf8(added.table), Qt::CaseInsensitive) == 0 &&
            field.compare(added.field.name, Qt::CaseInsensitive) == 0)
            return &added.field;
    if (table.compare(certificateFieldTable().name, Qt::CaseInsensitive) == 0)
        for (const schema::FieldDef &f : certificateFieldTable().fields)
            if (f.name.compare(field, Qt::CaseInsensitive) == 0)
                return &f;
    return nullptr;
}

void DB_UpgradeSchema(dao::Database &db, bool lastEndUnclean, std::optional<AppError> *owedMarksFailure)
{
    VersionRecord version;
    version.VER_Database = 1.0;
    version.VER_SQLQueries = 1.0;
    version.VER_GenDate = ui::services().now();
    if (!DB_GetVersion(db, version))
        DB_InsertVersion(db, version);

    DB_UpgradeUrkundefeld(db);
    DB_UpgradeAttribExt(db);
    DB_UpgradeSonderKz(db);
    DB_UpgradeNetto(db);
    addLookupIndexes(db);
    // Our own table, not part of 1.4: a file without it is still 1.4, and the
    // caller says that its owed rankings are unknown.
    try {
        addOwedRankingMarks(db, lastEndUnclean);
    } catch (const AppError &e) {
        if (owedMarksFailure)
            *owedMarksFailure = e;
    }
    // Our own too: a file that cannot take it keeps its version, and the live
    // link books nothing on it and says so.
    tryAction([&] { addLiveLineMarks(db); });

    // A step that failed must not leave a file that claims 1.4.
    QStringList missing;
    if (!db.tableExists(certificateFieldTable().name))
        missing << certificateFieldTable().name;
    for (const AddedField &added : addedFields()) {
        const QString table = QString::fromUtf8(added.table);
        if (!db.fieldExists(table, added.field.name))
            missing << table + QLatin1Char('.') + added.field.name;
    }
    if (!missing.isEmpty())
        throw AppError(err::Generic, QStringLiteral("DB_UpgradeSchema"),
                       QStringLiteral("Die Datenbank konnte nicht auf Version 1.4 gebracht werden. Es fehlt: %1")
                           .arg(missing.join(QStringLiteral(", "))));

    // A start that changes nothing writes nothing: a read-only file opens
    // without a refused write, and the file's date stays.
    if (version.VER_Database == 1.4 && version.VER_SQLQueries == 1.4)
        return;
    version.VER_Database = 1.4;
    version.VER_SQLQueries = 1.4;
    DB_UpdateVersion(db, version);
}
