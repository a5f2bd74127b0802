/*
 * Describes the tables, fields, indexes and relations of the database as data and turns that
 * description into SQLite statements. The lists are built on first use and kept, so lookups can
 * hand out pointers into them. Creating a table writes its columns with their checks and foreign
 * keys first, then its indexes, then the triggers that convert written values. The relation list
 * also decides which fields go without triggers, and it is stored as rows in a table of its own.
 * The connection must supply the JET collation and the functions jet_bool and jet_int.
 */
#include "db/schema.h"

#include "db/upgrade.h"

namespace schema {

namespace {

using dao::FieldType;

// Short constructors keep the table list readable.
FieldDef key(const char *name)
{
    // Just the name and the flag matter here: createTable writes such a field as an auto-increment
    // primary key and skips the checks and triggers of other fields.
    FieldDef f{QString::fromUtf8(name), FieldType::Long};
    f.autoIncrement = true;
    return f;
}

// With zeroLength left false the column refuses an empty string, but still takes null unless
// required is set. zero gives the text default '0', not a number.
FieldDef text(const char *name, int size, bool required, bool zeroLength = false, bool zero = false)
{
    FieldDef f{QString::fromUtf8(name), FieldType::Text, size, required, zeroLength, zero};
    return f;
}

// Also used for a Memo field, which counts as text in plainColumn: since zero length is not
// allowed here, such a field refuses an empty string.
FieldDef num(const char *name, FieldType type, bool required, bool zero = false)
{
    FieldDef f{QString::fromUtf8(name), type, 0, required, false, zero};
    return f;
}

// Marks the key for isPrimaryKeyField. It never becomes an index statement, so the name
// "PrimaryKey" can repeat from table to table.
IndexDef primary(const char *field)
{
    return IndexDef{QStringLiteral("PrimaryKey"), {QString::fromUtf8(field)}, true, true};
}

// SQLite keeps index names unique across the whole database, not per table, so a new name must not
// occur in another table's list.
IndexDef index(const char *name, QStringList fields, bool unique = false)
{
    return IndexDef{QString::fromUtf8(name), fields, false, unique};
}

constexpr FieldType Long = FieldType::Long;
constexpr FieldType Int = FieldType::Integer;
constexpr FieldType YesNo = FieldType::Boolean;
constexpr FieldType Double = FieldType::Double;
constexpr FieldType Currency = FieldType::Currency;
constexpr FieldType Date = FieldType::Date;
constexpr FieldType Memo = FieldType::Memo;

// Parents come before the tables that refer to them, Verein before Veranstaltung and Lauf before
// Altersklasse, so creating in list order finds each referenced table in place. Keep this when
// adding a table.
std::vector<TableDef> buildTables()
{
    std::vector<TableDef> t;
    // Two clubs cannot share a name, while VE_Nummer may repeat or be null.
    t.push_back({QStringLiteral("Verein"),
                 {key("VE_REF"), num("VE_Nummer", Int, false), text("VE_Name", 80, true), text("VE_Straße", 80, false),
                  text("VE_Landesverbände", 30, false), text("VE_Ansprechpartner", 80, false),
                  text("VE_Plz", 10, false), text("VE_Ort", 80, false), text("VE_Tel", 25, false),
                  text("VE_Fax", 25, false), text("VE_EMail", 40, false), text("VE_Http", 80, false)},
                 {primary("VE_REF"), index("VE_Index_3", {"VE_Name"}, true), index("VE_Index_2", {"VE_Nummer"}),
                  index("XIE2Verein", {"VE_Name"})}});
    t.push_back({QStringLiteral("Urkunde"),
                 {key("UK_REF"), text("UK_Name", 30, true), text("UK_Beschreibung", 50, true),
                  text("UK_Hintergrund", 80, false), num("UK_Orientation", Int, true)},
                 {primary("UK_REF")}});
    t.push_back({QStringLiteral("Veranstaltung"),
                 {key("VA_REF"), text("VA_Name", 80, true), num("VE_REF", Long, true), num("UK_REF", Long, true),
                  text("VA_Ort", 80, false, true), num("VA_Datum", Date, false)},
                 {primary("VA_REF"), index("XIF89Veranstaltung", {"UK_REF"}), index("XIF91Veranstaltung", {"VE_REF"}),
                  index("VA_Index_2", {"VA_Name"})}});
    // The unique index is what refuses the same person twice for one event; the same person may
    // still register for another event. AM_Chipnummer is an Integer field, so 40000 fails its
    // range check.
    t.push_back({QStringLiteral("Anmeldung"),
                 {key("AM_REF"), text("AM_Name", 80, true), num("VA_REF", Long, true), text("AM_Vorname", 80, true),
                  num("AM_Jahrgang", Int, true), text("AM_Verein", 80, true), num("AM_Chipnummer", Int, true),
                  text("AM_StartpassNr", 25, true), text("AM_Geschlecht", 1, true), text("AM_EMail", 80, true),
                  text("AM_Lauf", 80, true)},
                 {primary("AM_REF"),
                  index("XAK1Anmeldung",
                        {"VA_REF", "AM_Name", "AM_Vorname", "AM_Jahrgang", "AM_Geschlecht", "AM_Verein"}, true),
                  index("XIF101Anmeldung", {"VA_REF"})}});
    // The key is a Double without auto-increment, so the writer supplies the value; left out, it
    // becomes 0.
    t.push_back({QStringLiteral("Version"),
                 {num("VER_Database", Double, true, true), num("VER_SQLQueries", Double, true, true),
                  num("VER_GenDate", Date, true, true)},
                 {primary("VER_Database")}});
    t.push_back({QStringLiteral("Mannschaften"),
                 {key("MA_REF"), num("VA_REF", Long, true, true), text("MA_Altersklassen", 255, true, false, true),
                  text("MA_Beschreibung", 80, true), num("MA_Wertungsmodus", Int, true, true),
                  num("MA_AnzTeilnehmer", Int, true, true), num("MA_SortIndex", Int, true, true)},
                 {primary("MA_REF"), index("XIF92Mannschaften", {"VA_REF"}), index("MA_Index_2", {"VA_REF"})}});
    t.push_back({QStringLiteral("Lauf"),
                 {key("LA_REF"), text("LA_Name", 80, true), num("VA_REF", Long, true),
                  num("LA_AutoStartNr", YesNo, true), num("LA_NKG_von", Int, true), num("LA_NKG_bis", Int, true)},
                 {primary("LA_REF"), index("XIF81Lauf", {"VA_REF"})}});
    // The unique index spans race, KL_Kz and KL_Beschreibung together: one KL_Kz may occur twice
    // in a race as long as the descriptions differ.
    t.push_back({QStringLiteral("Altersklasse"),
                 {key("KL_REF"), num("KL_SortIndex", Int, false, true), num("LA_REF", Long, true),
                  text("KL_Kz", 5, true), text("KL_Beschreibung", 80, true), text("KL_Geschlecht", 1, true),
                  num("KL_JGvon", Int, true), num("KL_JGbis", Int, true), num("KL_Startgeld", Currency, true)},
                 {primary("KL_REF"), index("KL_Index_2", {"LA_REF", "KL_Kz", "KL_Beschreibung"}, true),
                  index("XIF90Altersklasse", {"LA_REF"})}});
    t.push_back({QStringLiteral("Disziplin"),
                 {key("DI_REF"), text("DI_Kz", 10, true), num("KL_REF", Long, true), text("DI_Besch", 80, true)},
                 {primary("DI_REF"), index("XIF83Disziplin", {"KL_REF"})}});
    t.push_back({QStringLiteral("Teilnehmer"),
                 {key("TN_REF"), text("TN_Vorname", 80, true), num("VE_REF", Long, true), text("TN_Zuname", 80, true),
                  num("TN_Jahrgang", Int, true), text("TN_Straße", 80, false), text("TN_Plz", 10, false),
                  text("TN_Ort", 80, false), text("TN_Tel", 25, false), text("TN_StartpassNr", 25, false),
                  text("TN_Geschlecht", 1, false), text("TN_Zusatzinfo", 255, false)},
                 {primary("TN_REF"), index("XIF77Teilnehmer", {"VE_REF"}), index("XIE1Teilnehmer", {"TN_Vorname"}),
                  index("XIE2Teilnehmer", {"TN_Zuname"}), index("XIE3Teilnehmer", {"TN_Jahrgang"}),
                  index("XIE4Teilnehmer", {"TN_Vorname", "TN_Zuname"})}});
    {
        // May be null and defaults to the text '0'; an empty string is refused.
        FieldDef zeit = num("WT_Zeit", Memo, false, true);
        // Carries references to discipline, race and class side by side. Each foreign key is
        // checked on its own, and no constraint here compares the class of the discipline with
        // KL_REF.
        t.push_back(
            {QStringLiteral("Wertung"),
             {key("WT_REF"), num("DI_REF", Long, true), num("LA_REF", Long, true), num("KL_REF", Long, true, true),
              num("WT_StartNr", Int, false, true), num("TN_REF", Long, true), num("WT_Platz", Int, true), zeit,
              num("WT_Sekunden", Long, true, true), num("WT_MillSek", Double, true),
              num("WT_Bezahlt", YesNo, true, true), num("WT_Portobezahlt", YesNo, true, true),
              num("WT_Titelverteidiger", YesNo, true, true)},
             {primary("WT_REF"), index("XIF78Wertung", {"TN_REF"}), index("XIF79Wertung", {"LA_REF"}),
              index("XIF85Wertung", {"KL_REF"}), index("XIF86Wertung", {"DI_REF"}), index("WT_Index_2", {"LA_REF"})}});
    }
    t.push_back({QStringLiteral("Landesverband"),
                 {key("LVA_REF"), text("LVA_Kz", 10, false), text("LVA_Beschreibung", 80, false)},
                 {primary("LVA_REF")}});
    // A line number can occur once per layout; different layouts may use the same numbers.
    t.push_back(
        {QStringLiteral("Urkundezeilen"),
         {key("UKZ_REF"), num("UK_REF", Long, true), text("UKZ_DBField", 30, true), num("UKZ_Zeile", Int, true),
          text("UKZ_Fontname", 30, true, true), num("UKZ_Fontbold", YesNo, true), num("UKZ_Fontsize", Int, true, true),
          num("UKZ_Farbe", Long, true, true), num("UKZ_XPos", Int, true, true), num("UKZ_YPos", Int, true, true),
          text("UKZ_DefaultText", 80, true)},
         {primary("UKZ_REF"), index("XAK1Urkundezeilen", {"UK_REF", "UKZ_Zeile"}, true),
          index("XIF88Urkundezeilen", {"UK_REF"}), index("XIE1Urkundezeilen", {"UK_REF"})}});
    // VB_Text1 to VB_Text5 are required and refuse an empty string, whereas VB_Logo and VB_Adresse
    // accept one. The key stands third, and the columns are created in this order.
    t.push_back(
        {QStringLiteral("Veranstaltungsbericht"),
         {num("VA_REF", Long, true), text("VB_Logo", 80, true, true), key("VB_Ref"),
          text("VB_Adresse", 255, true, true), text("VB_Beschreibung", 50, true), text("VB_Begin", 80, true, true),
          text("VB_Bezirk", 80, true, true), text("VB_Vereinsnummer", 18, true, true, true),
          num("VB_Mitarbeiter", Int, true, true), num("VB_Kampfrichter", Int, true, true), text("VB_Kreis", 25, true),
          num("VB_Teilnehmer", Int, true, true), num("VB_Laufart", Int, true, true), text("VB_Text1", 255, true),
          text("VB_Text2", 255, true), text("VB_Text3", 255, true), text("VB_Text4", 255, true),
          text("VB_Text5", 255, true)},
         {primary("VB_Ref"), index("XIF93Veranstaltungsbericht", {"VA_REF"})}});
    // VA_REF is primary key and foreign key at once, so an event has at most one row here.
    t.push_back(
        {QStringLiteral("VAZusatz"),
         {num("VA_REF", Long, true), text("VAZ_PrintHeaderText", 200, false), text("VAZ_PrintHeaderBitmap", 200, false),
          text("VAZ_PrintFooterText", 200, false), text("VAZ_PrintFooterBitmap", 200, false)},
         {primary("VA_REF")}});
    t.push_back({QStringLiteral("Label"),
                 {key("LB_REF"), text("LB_Name", 30, true), text("LB_Besch", 50, true),
                  num("LB_Orient", Long, true, true), text("LB_Hintergrund", 80, true),
                  num("LB_VerschRechts", Long, true, true), num("LB_VerschUnten", Long, true, true),
                  num("LB_AnzHorizontal", Long, true, true), num("LB_AnzVertikal", Long, true, true)},
                 {primary("LB_REF"), index("XAK1Label", {"LB_Name"}, true), index("XIE1Label", {"LB_Name"})}});
    t.push_back(
        {QStringLiteral("Labelzeilen"),
         {num("LB_REF", Long, true), key("LBZ_REF"), text("LBZ_DBField", 30, true), num("LBZ_Zeile", Long, true, true),
          text("LBZ_Fontname", 30, true, true), num("LBZ_Fontbold", YesNo, true, true),
          num("LBZ_Fontsize", Long, true, true), num("LBZ_Farbe", Long, true, true), num("LBZ_XPos", Long, true, true),
          num("LBZ_YPos", Long, true, true), text("LBZ_DefaultText", 80, true)},
         {primary("LBZ_REF"), index("XAK1Labelzeilen", {"LB_REF", "LBZ_Zeile"}, true),
          index("XIF99Labelzeilen", {"LB_REF"}), index("XIE1Labelzeilen", {"LB_REF"})}});
    // The two unique indexes pair participants and chips one to one. The chip number is text here
    // but an Integer in Anmeldung.
    t.push_back({QStringLiteral("Chip"),
                 {key("CH_REF"), num("TN_REF", Long, true), text("CH_ChipNummer", 25, true)},
                 {primary("CH_REF"), index("XAK1Chip", {"TN_REF"}, true), index("XAK2Chip", {"CH_ChipNummer"}, true),
                  index("XIF102Chip", {"TN_REF"})}});
    // WT_REF has no entry in buildRelations, so it gets no foreign key and, unlike relation
    // fields, does get the rounding triggers. The same holds for TN_REF in Chip.
    t.push_back({QStringLiteral("Zwischenzeit"),
                 {key("ZZ_REF"), num("WT_REF", Long, false, true), num("ZZ_MillSek", Double, true)},
                 {primary("ZZ_REF"), index("XIF104Zwischenzeit", {"WT_REF"})}});
    return t;
}

// An entry here has three effects: a foreign key in the child table, a row in MSysRelationships,
// and no conversion triggers on the child field.
std::vector<RelationDef> buildRelations()
{
    // One field name serves both sides, so the child column must be named like the parent's
    // primary key.
    auto r = [](const char *name, const char *primaryTable, const char *foreignTable, const char *field) {
        return RelationDef{QString::fromLatin1(name), QString::fromLatin1(primaryTable),
                           QString::fromLatin1(foreignTable), QString::fromLatin1(field)};
    };
    return {r("R/91", "Verein", "Veranstaltung", "VE_REF"),
            r("R/89", "Urkunde", "Veranstaltung", "UK_REF"),
            r("R/101", "Veranstaltung", "Anmeldung", "VA_REF"),
            r("R/92", "Veranstaltung", "Mannschaften", "VA_REF"),
            r("R/81", "Veranstaltung", "Lauf", "VA_REF"),
            r("R/90", "Lauf", "Altersklasse", "LA_REF"),
            r("R/83", "Altersklasse", "Disziplin", "KL_REF"),
            r("R/77", "Verein", "Teilnehmer", "VE_REF"),
            r("R/86", "Disziplin", "Wertung", "DI_REF"),
            r("R/85", "Altersklasse", "Wertung", "KL_REF"),
            r("R/79", "Lauf", "Wertung", "LA_REF"),
            r("R/78", "Teilnehmer", "Wertung", "TN_REF"),
            r("R/88", "Urkunde", "Urkundezeilen", "UK_REF"),
            r("R/93", "Veranstaltung", "Veranstaltungsbericht", "VA_REF"),
            r("R/95", "Veranstaltung", "VAZusatz", "VA_REF"),
            r("R/99", "Label", "Labelzeilen", "LB_REF")};
}

// Quoting lets names such as R/91 or VE_Straße stand in a statement. An embedded quote is doubled:
// a"b becomes "a""b".
QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// Rule, table and field together keep the name distinct: "len:Verein.VE_Name" is the length check
// of that field.
QString constraintName(const char *rule, const QString &table, const QString &field)
{
    return quoted(QString::fromLatin1(rule) + QLatin1Char(':') + table + QLatin1Char('.') + field);
}

// These types get a range check and the rounding triggers; Boolean is treated separately.
bool isWholeNumber(dao::FieldType t)
{
    return t == FieldType::Byte || t == FieldType::Integer || t == FieldType::Long;
}

// Recognises a key of exactly one field. createTable leaves primary entries out of its index loop,
// so a key over several fields would not be created by either path.
bool isPrimaryKeyField(const TableDef &table, const QString &field)
{
    for (const IndexDef &i : table.indexes)
        if (i.primary && i.fields.size() == 1 && i.fields.first() == field)
            return true;
    return false;
}

// SQLite derives a column's affinity from this word: names containing INT store whole numbers as
// integers, VARCHAR and LONGTEXT hold text, DOUBLE is real, and BIT, CURRENCY and DATETIME are
// numeric.
QString typeName(dao::FieldType t)
{
    switch (t) {
    case FieldType::Boolean:
        return QStringLiteral("BIT");
    case FieldType::Byte:
        return QStringLiteral("TINYINT");
    case FieldType::Integer:
        return QStringLiteral("SMALLINT");
    case FieldType::Long:
        return QStringLiteral("INTEGER");
    case FieldType::Currency:
        return QStringLiteral("CURRENCY");
    case FieldType::Single:
        return QStringLiteral("REAL");
    case FieldType::Double:
        return QStringLiteral("DOUBLE");
    case FieldType::Date:
        return QStringLiteral("DATETIME");
    case FieldType::Text:
        return QStringLiteral("VARCHAR");
    case FieldType::LongBinary:
        return QStringLiteral("LONGBLOB");
    case FieldType::Memo:
        return QStringLiteral("LONGTEXT");
    }
    // Reached for a value outside the listed types.
    return QStringLiteral("INTEGER");
}

// Column definition without key clauses.
QString plainColumn(const QString &table, const FieldDef &f, const QString &type)
{
    // For VE_Name in Verein the result is "VE_Name" VARCHAR COLLATE JET NOT NULL, then the
    // constraint "len:Verein.VE_Name" with length <= 80 and "zls:Verein.VE_Name" with length > 0.
    const QString col = quoted(f.name);
    QString sql = col + QLatin1Char(' ') + type;
    const bool isText = f.type == FieldType::Text || f.type == FieldType::Memo;
    // JET is not built into SQLite, so it must be registered on the connection before such a
    // column is created or compared.
    if (isText)
        sql += QStringLiteral(" COLLATE JET");
    if (f.required)
        sql += QStringLiteral(" NOT NULL");
    // The default follows the type: the text '0' has length 1 and so passes the check for empty
    // strings, and 1899-12-30 is day zero of the date type.
    if (f.defaultZero) {
        if (isText)
            sql += QStringLiteral(" DEFAULT '0'");
        else if (f.type == FieldType::Date)
            sql += QStringLiteral(" DEFAULT '1899-12-30 00:00:00'");
        else
            sql += QStringLiteral(" DEFAULT 0");
    }
    // SQLite does not enforce a declared VARCHAR length, so the limit is a check. A null passes
    // it, because a check fails only on a false result.
    if (f.type == FieldType::Text)
        sql += QStringLiteral(" CONSTRAINT %1 CHECK (length(%2) <= %3)")
                   .arg(constraintName("len", table, f.name), col)
                   .arg(f.size);
    if (isText && !f.allowZeroLength)
        sql += QStringLiteral(" CONSTRAINT %1 CHECK (length(%2) > 0)").arg(constraintName("zls", table, f.name), col);
    // A fraction such as 2.5 lies within the range and passes; rounding it is the work of the
    // triggers.
    if (isWholeNumber(f.type)) {
        const char *range = f.type == FieldType::Byte      ? "0 AND 255"
                            : f.type == FieldType::Integer ? "-32768 AND 32767"
                                                           : "-2147483648 AND 2147483647";
        sql += QStringLiteral(" CONSTRAINT %1 CHECK (%2 BETWEEN %3)")
                   .arg(constraintName("rng", table, f.name), col, QString::fromLatin1(range));
    }
    return sql;
}

// Triggers that store a written value as the engine would: Yes/No as -1/0,
// a fraction in a whole-number field rounded half to even.
QStringList triggerSql(const QString &table, const FieldDef &f)
{
    // Fields of other types yield an empty list, so callers need not ask first.
    QString condition, function;
    const QString col = quoted(f.name);
    if (f.type == FieldType::Boolean) {
        // A written 1 meets the condition and is stored as -1. The corrected value no longer meets
        // it, so the update made by the trigger does not set off another conversion.
        condition = QStringLiteral("NEW.%1 IS NOT NULL AND NEW.%1 NOT IN (-1, 0)").arg(col);
        function = QStringLiteral("jet_bool");
    } else if (isWholeNumber(f.type)) {
        // Integer affinity has already turned 3.0 into 3, so what is still real here is mostly a
        // fraction: 2.5 becomes 2 and 3.5 becomes 4.
        condition = QStringLiteral("typeof(NEW.%1) = 'real'").arg(col);
        function = QStringLiteral("jet_int");
    } else {
        return {};
    }
    // The row is found by rowid, so the table must not be created WITHOUT ROWID. The function must
    // be registered on each connection that writes such a value.
    const QString body = QStringLiteral("BEGIN UPDATE %1 SET %2 = %3(%2) WHERE rowid = NEW.rowid; END")
                             .arg(quoted(table), col, function);
    // Gives names like "jet:Lauf.LA_AutoStartNr:i" for the insert trigger and the same with ":u"
    // for the update trigger.
    const QString base = QStringLiteral("jet:") + table + QLatin1Char('.') + f.name;
    return {QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 WHEN %3 %4")
                .arg(quoted(base + QStringLiteral(":i")), quoted(table), condition, body),
            QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 WHEN %4 %5")
                .arg(quoted(base + QStringLiteral(":u")), col, quoted(table), condition, body)};
}

// Looks at the child side only, with exact case; the parent's key field is covered by
// isPrimaryKeyField.
bool isRelationField(const QString &table, const QString &field)
{
    for (const RelationDef &r : relations())
        if (r.foreignTable == table && r.field == field)
            return true;
    return false;
}

} // namespace

// The list is never changed after it is built, so pointers to its elements stay valid while the
// program runs.
const std::vector<TableDef> &tables()
{
    static const std::vector<TableDef> all = buildTables();
    return all;
}

const std::vector<RelationDef> &relations()
{
    static const std::vector<RelationDef> all = buildRelations();
    return all;
}

// Ignores case and returns nullptr for an unknown name. The pointer belongs to the static list and
// must not be deleted.
const TableDef *findTable(const QString &name)
{
    for (const TableDef &t : tables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// Takes "Table.Field", for example "Lauf.LA_Name". A name not found in the table list, whether the
// table or the field is unknown, goes to upgradeField, whose answer is returned as it is.
const FieldDef *findField(const QString &tableField)
{
    const QString table = tableField.section(QLatin1Char('.'), 0, 0);
    // Takes everything after the first dot; without a dot the field name is empty and matches no
    // field.
    const QString field = tableField.section(QLatin1Char('.'), 1);
    if (const TableDef *def = findTable(table)) {
        for (const FieldDef &f : def->fields)
            if (f.name.compare(field, Qt::CaseInsensitive) == 0)
                return &f;
    }
    return upgradeField(table, field);
}

QString columnSql(const QString &table, const FieldDef &field)
{
    return plainColumn(table, field, typeName(field.type));
}

QStringList addFieldSql(const QString &table, const FieldDef &field)
{
    // Run the statements in list order, since the triggers name the new column. SQLite refuses a
    // NOT NULL column without a default on a table that has rows, so a required field also needs
    // defaultZero. Indexes and foreign keys are not part of the result.
    QStringList out{QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoted(table), columnSql(table, field))};
    out += triggerSql(table, field);
    return out;
}

// Issues several statements and opens no transaction of its own, so a caller that wants all or
// nothing must provide one. A table that already exists makes the first statement fail.
void createTable(dao::Database &db, const TableDef &table)
{
    QStringList parts;
    for (const FieldDef &f : table.fields) {
        if (f.autoIncrement) {
            // This form makes the column SQLite's rowid, which accepts whole numbers only, and
            // AUTOINCREMENT keeps the numbers of deleted rows from being given out again.
            parts << quoted(f.name) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
        } else if (isPrimaryKeyField(table, f.name)) {
            // Not "INTEGER": a required key the engine must never fill in by itself.
            const QString type = f.type == FieldType::Long ? QStringLiteral("INT") : typeName(f.type);
            // VA_REF in VAZusatz becomes INT NOT NULL with its range check and then PRIMARY KEY.
            parts << plainColumn(table.name, f, type) + QStringLiteral(" PRIMARY KEY");
        } else {
            parts << columnSql(table.name, f);
        }
    }
    // Table constraints have to follow the column definitions, so these are appended last. SQLite
    // checks them only while foreign key enforcement is switched on for the connection.
    for (const RelationDef &r : relations())
        if (r.foreignTable == table.name)
            parts << QStringLiteral("CONSTRAINT %1 FOREIGN KEY (%2) REFERENCES %3 (%2)")
                         .arg(quoted(r.name), quoted(r.field), quoted(r.primaryTable));
    db.execute(
        QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(quoted(table.name), parts.join(QStringLiteral(",\n  "))));

    for (const IndexDef &i : table.indexes) {
        if (i.primary)
            continue; // the table's primary key
        QStringList cols;
        for (const QString &c : i.fields)
            cols << quoted(c);
        db.execute(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                       .arg(i.unique ? QStringLiteral("UNIQUE ") : QString(), quoted(i.name), quoted(table.name),
                            cols.join(QStringLiteral(", "))));
    }
    for (const FieldDef &f : table.fields) {
        // Keys and relation fields go without triggers: an auto-increment key cannot hold a
        // fraction, and a relation field has to match an existing parent key.
        if (f.autoIncrement || isPrimaryKeyField(table, f.name) || isRelationField(table.name, f.name))
            continue;
        for (const QString &sql : triggerSql(table.name, f))
            db.execute(sql);
    }
}

void createRelations(dao::Database &db)
{
    // The table merely records the relations; the foreign keys themselves are in the tables' own
    // definitions.
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS MSysRelationships (Name TEXT NOT NULL COLLATE NOCASE "
                              "PRIMARY KEY, PrimaryTable TEXT NOT NULL, ForeignTable TEXT NOT NULL, "
                              "Field TEXT NOT NULL)"));
    // Name is the primary key, so this expects a file whose relations are not yet recorded: a name
    // already present makes the insert fail.
    for (const RelationDef &r : relations())
        db.execute(QStringLiteral("INSERT INTO MSysRelationships (Name, PrimaryTable, ForeignTable, Field) "
                                  "VALUES (?1, ?2, ?3, ?4)"),
                   {r.name, r.primaryTable, r.foreignTable, r.field});
}

} // namespace schema
