/*
 * Exercises the database layer from opening a file to nested transactions, mostly on a small
 * two-table database made anew for each test. Statements go in through Database or a stored
 * QueryDef, and rows come back through a Recordset, which holds them and can move both ways, or a
 * Cursor, which steps forward once. Several tests read the same select through both and demand
 * equal values and types. Refusals arrive as exceptions, which errorOf turns into the numbers
 * compared here.
 */
#include "platform/dao/cursor.h"
#include "platform/dao/dao.h"
#include "platform/dao/jetcollation.h"
#include "platform/dao/queryparser.h"
#include "support/TempFolder.h"
#include "support/testhelpers.h"

#include <QFile>
#include <climits>
#include <gtest/gtest.h>
#include <limits>

using dao::Database;
using dao::FieldType;

namespace {

// A small file with a parent and a child table, the kind of rules the program's
// schema writes, and one stored query.
struct SmallDb {
    // Declared before db and therefore destroyed after it: the database closes its file before the
    // folder goes away.
    TempFolder folder;
    std::unique_ptr<Database> db;
    SmallDb()
    {
        db = Database::create(folder.file(QStringLiteral("t.mdb")), QStringLiteral("pw"));
        // The prefix of each constraint name tells the kinds of rule apart, and the refusal tests
        // expect a different error number for each: len for a text over 10 characters, zls for an
        // empty one, rng for a number outside 16 bits. A renamed constraint can therefore change
        // which error is reported.
        db->execute(QStringLiteral(
            "CREATE TABLE Club (VE_REF INTEGER PRIMARY KEY AUTOINCREMENT,"
            " VE_Name VARCHAR COLLATE JET NOT NULL CONSTRAINT \"len:Club.VE_Name\" CHECK (length(VE_Name) <= 10)"
            " CONSTRAINT \"zls:Club.VE_Name\" CHECK (length(VE_Name) > 0),"
            " VE_Nummer SMALLINT CONSTRAINT \"rng:Club.VE_Nummer\" CHECK (VE_Nummer BETWEEN -32768 AND 32767),"
            " VE_Datum DATETIME);"
            "CREATE UNIQUE INDEX VE_Index ON Club (VE_Name);"
            "CREATE TABLE Person (TN_REF INTEGER PRIMARY KEY AUTOINCREMENT, VE_REF INTEGER NOT NULL"
            " REFERENCES Club (VE_REF), VE_Name VARCHAR COLLATE JET);"));
        // The new table numbers its rows from 1, so Alpha has VE_REF 1 and Beta 2. Many tests
        // below use these keys as plain numbers.
        db->execute(QStringLiteral("INSERT INTO Club (VE_Name, VE_Nummer) VALUES ('Alpha', 1), ('Beta', 2)"));
    }
};

} // namespace

TEST(DaoFile, CreateAndOpenRefusals)
{
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("a.mdb"));
    // The returned database is dropped at once, which closes the file before the attempts below
    // open it again.
    Database::create(path, QStringLiteral("geheim"));

    EXPECT_EQ(errorOf([&] { Database::create(path, QStringLiteral("geheim")); }), err::DatabaseExists);
    EXPECT_EQ(errorOf([&] { Database::create(folder.file(QStringLiteral("none/b.mdb")), QStringLiteral("x")); }),
              err::DatabasePathNotFound);
    // A refused create leaves no file behind.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("none/b.mdb"))));
    EXPECT_EQ(errorOf([&] { Database::open(path, QStringLiteral("falsch")); }), err::NotAValidPassword);
    EXPECT_EQ(errorOf([&] { Database::open(path, QString()); }), err::NotAValidPassword);
    EXPECT_EQ(errorOf([&] { Database::open(folder.file(QStringLiteral("c.mdb")), QStringLiteral("x")); }),
              err::DatabaseFileNotFound);
    EXPECT_EQ(errorOf([&] { Database::open(folder.file(QStringLiteral("none/c.mdb")), QStringLiteral("x")); }),
              err::DatabasePathNotFound);

    QFile text(folder.file(QStringLiteral("text.mdb")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // Content that is no database at all gives the same error as a wrong password: with an
    // encrypted file, both show up as bytes that cannot be read with the key.
    text.write(QByteArray(4096, 'x'));
    text.close();
    EXPECT_EQ(errorOf([&] { Database::open(text.fileName(), QStringLiteral("geheim")); }), err::NotAValidPassword);
    QFile empty(folder.file(QStringLiteral("leer.mdb")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    // Empty is a fault of its own, not a wrong password.
    EXPECT_EQ(errorOf([&] { Database::open(empty.fileName(), QStringLiteral("geheim")); }), err::FileTruncated);
    EXPECT_EQ(empty.size(), 0); // left as it was

    EXPECT_NO_THROW(Database::open(path, QStringLiteral("geheim")));
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // An unencrypted SQLite file starts with this text. Its absence shows that the password really
    // changes what lies on the disk and is not just compared when opening.
    EXPECT_FALSE(raw.read(16).startsWith("SQLite format 3"));
}

TEST(DaoValues, ConversionsAsTheEngineDoes)
{
    struct Case {
        QVariant in;
        FieldType type;
        QVariant expected; // invalid: Null expected
        int error;
    };
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. A comma in a text is the
    // decimal sign: "2,5" is read as 2.5 and then becomes 2. True is -1, and a time without a date
    // falls on 1899-12-30. An empty text is an error for a number, while Null stays Null.
    const Case cases[] = {
        {QStringLiteral("5"), FieldType::Long, 5, 0},
        {QStringLiteral(" 7 "), FieldType::Integer, 7, 0},
        {2.5, FieldType::Long, 2, 0},
        {3.5, FieldType::Long, 4, 0},
        {-2.5, FieldType::Integer, -2, 0},
        {QStringLiteral("2,5"), FieldType::Long, 2, 0},
        {32767, FieldType::Integer, 32767, 0},
        {32768, FieldType::Integer, {}, err::Overflow},
        {3e9, FieldType::Long, {}, err::Overflow},
        {std::numeric_limits<double>::quiet_NaN(), FieldType::Long, {}, err::Overflow},
        {std::numeric_limits<double>::infinity(), FieldType::Integer, {}, err::Overflow},
        {QStringLiteral("abc"), FieldType::Long, {}, err::ConversionError},
        {QString(), FieldType::Long, {}, err::ConversionError},
        {true, FieldType::Boolean, -1, 0},
        {5, FieldType::Boolean, -1, 0},
        {0, FieldType::Boolean, 0, 0},
        {QStringLiteral("Falsch"), FieldType::Boolean, 0, 0},
        {true, FieldType::Long, -1, 0},
        {1.23455, FieldType::Currency, 1.2346, 0},
        {QDate(2024, 5, 1), FieldType::Date, QStringLiteral("2024-05-01 00:00:00"), 0},
        {QStringLiteral("01.05.2024"), FieldType::Date, QStringLiteral("2024-05-01 00:00:00"), 0},
        {QTime(10, 5, 0), FieldType::Date, QStringLiteral("1899-12-30 10:05:00"), 0},
        {QStringLiteral("kein Datum"), FieldType::Date, {}, err::ConversionError},
        {42, FieldType::Text, QStringLiteral("42"), 0},
        {QVariant(), FieldType::Long, {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in.toString().toStdString() + " as " + std::to_string(static_cast<int>(c.type)));
        // Rows with an error number have no value to compare, so they end here.
        if (c.error) {
            EXPECT_EQ(errorOf([&] { dao::convertValue(c.in, c.type); }), c.error);
            continue;
        }
        const QVariant out = dao::convertValue(c.in, c.type);
        if (!c.expected.isValid()) {
            EXPECT_TRUE(out.isNull());
        } else if (c.expected.typeId() == QMetaType::Double) {
            // A tolerance is needed because 1.2346 has no exact binary form.
            EXPECT_NEAR(out.toDouble(), c.expected.toDouble(), 1e-9);
        } else {
            // Compared as text, so the exact integer type of the result does not matter here, just
            // its value.
            EXPECT_EQ(out.toString(), c.expected.toString());
        }
    }
}

TEST(DaoText, CollationAndLike)
{
    using dao::jet::compare;
    EXPECT_EQ(compare(QStringLiteral("Müller"), QStringLiteral("MÜLLER")), 0);
    EXPECT_EQ(compare(QStringLiteral("abc"), QStringLiteral("ABC")), 0);
    EXPECT_LT(compare(QStringLiteral("apfel"), QStringLiteral("Birne")), 0);
    EXPECT_LT(compare(QStringLiteral("Ärger"), QStringLiteral("Bach")), 0); // Ä sorts with A
    EXPECT_GT(compare(QStringLiteral("Äpfel"), QStringLiteral("Apfel")), 0);
    // The umlaut decides only between words that are otherwise equal: "Äpfel" comes after "Apfel",
    // but before "Apfelx", because the longer word already differs by its extra letter.
    EXPECT_LT(compare(QStringLiteral("Äpfel"), QStringLiteral("Apfelx")), 0);
    EXPECT_NE(compare(QStringLiteral("Muller"), QStringLiteral("Müller")), 0);
    // The ß counts as ss, which makes this "strasse" against "strassex", and the shorter text
    // comes first.
    EXPECT_LT(compare(QStringLiteral("Strasse"), QStringLiteral("Straßex")), 0);

    struct Case {
        const char *value, *pattern;
        bool match;
    };
    // A pattern must cover the whole text: "*mid" fails on "Schmidt" because the t is left over. A
    // star also stands for nothing at all, as with the empty text, while # takes one digit and
    // [!a-c] one character outside the range.
    const Case cases[] = {
        {"Müller", "m*", true},     {"MÜLLER", "*üll*", true}, {"abc", "a?c", true}, {"abc", "ab", false},
        {"a1", "a#", true},         {"ab", "a#", false},       {"b", "[a-c]", true}, {"d", "[!a-c]", true},
        {"b", "[!a-c]", false},     {"", "*", true},           {"x*y", "x*", true},  {"Schmidt", "Schmi*t", true},
        {"Schmidt", "*mid", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(dao::jet::like(QString::fromUtf8(c.value), QString::fromUtf8(c.pattern)), c.match)
            << c.value << " like " << c.pattern;

    // The star is added after escaping and so keeps its meaning, while the signs inside the
    // escaped text stand for themselves. Escaping the whole pattern with the star would lose the
    // prefix search.
    EXPECT_TRUE(dao::jet::like(QStringLiteral("a*[b]?#"), dao::escapeLike(QStringLiteral("a*[b]?#")) + "*"));
    // Without the escape, "a?" would match "ax".
    EXPECT_FALSE(dao::jet::like(QStringLiteral("ax"), dao::escapeLike(QStringLiteral("a?"))));

    SmallDb s;
    // The pattern function is called from within SQL here, and the comparison below finds "Alpha"
    // by 'ALPHA' because the column is declared with the JET collation.
    dao::Recordset rs = s.db->openRecordset(QStringLiteral("SELECT VE_Name FROM Club WHERE jet_like(VE_Name, 'a*')"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.field(0).toString(), QStringLiteral("Alpha"));
    EXPECT_EQ(s.db->openRecordset(QStringLiteral("SELECT * FROM Club WHERE VE_Name = 'ALPHA'")).recordCount(), 1);
}

// A text reads back as it was stored, a leading U+FEFF included: a key read
// and written back must still find its row, and a like() sees what is stored.
TEST(DaoText, EveryStoredCharacterReadsBack)
{
    SmallDb s;
    // The mark stands in front, doubled in front, alone and at the end, so stripping it at either
    // place would be noticed.
    const QString texts[] = {QStringLiteral("\uFEFFMeier"), QStringLiteral("\uFEFF\uFEFFAnna"),
                             QStringLiteral("\uFEFF"), QStringLiteral("Süd\uFEFF")};
    for (const QString &text : texts)
        s.db->execute(QStringLiteral("INSERT INTO Person (VE_REF, VE_Name) VALUES (1, ?1)"), {text});
    const QString select = QStringLiteral("SELECT VE_Name FROM Person ORDER BY TN_REF");

    dao::Recordset set = s.db->openRecordset(select);
    // Recordset and cursor run over the same rows in step. The cursor stands before its first row
    // until next() is called, whereas the recordset starts on its first row and is moved at the
    // end of the loop.
    dao::Cursor rows(*s.db, select, {});
    dao::SharedTexts shared;
    for (const QString &text : texts) {
        SCOPED_TRACE(text.size());
        ASSERT_TRUE(rows.next());
        EXPECT_EQ(set.field(0).toString(), text);
        EXPECT_EQ(rows.text(0), text);
        EXPECT_EQ(rows.value(0).toString(), text);
        EXPECT_EQ(shared.value(rows, 0).toString(), text);
        // The value just read goes back in as a key. Both uses of ?1 take the one bound value, and
        // the four texts differ, so exactly one row may answer.
        EXPECT_EQ(s.db->openRecordset(QStringLiteral("SELECT 1 FROM Person WHERE VE_Name = ?1 AND jet_like(VE_Name, "
                                                     "?1)"),
                                      {set.field(0)})
                      .recordCount(),
                  1);
        set.moveNext();
    }
}

TEST(DaoQuery, ParametersByNameInAnyCase)
{
    // Declared names are found in any case, with or without brackets, and a bracketed name may
    // hold a blank. A name inside quotes is text, and one after a table name and a dot is a field,
    // so neither is replaced.
    const dao::ParsedQuery p = dao::parseQuery(QStringLiteral(
        " \nPARAMETERS iVE_REF Long, [iVE Name] Text ( 80 ), iDatum DateTime;\n"
        "SELECT * FROM Club WHERE (VE_REF = ive_ref OR iVE_Ref = 0) AND VE_Name <> 'iVE_REF' AND Club.iDatum = 1 "
        "AND VE_Name = [IVE NAME]"));
    ASSERT_EQ(p.parameters.size(), 3u);
    EXPECT_EQ(p.parameters[1].name, QStringLiteral("iVE Name"));
    EXPECT_EQ(p.parameters[1].type, FieldType::Text);
    EXPECT_TRUE(p.parameters[0].referenced);
    EXPECT_TRUE(p.parameters[1].referenced);
    EXPECT_FALSE(p.parameters[2].referenced); // "Club.iDatum" is a field
    // Repeated uses share one number: both spellings of iVE_REF become ?1, and [IVE NAME] becomes
    // ?2 after its place in the declaration. The PARAMETERS clause itself is gone from the text,
    // since SQLite does not know it.
    EXPECT_EQ(p.sql, QStringLiteral("SELECT * FROM Club WHERE (VE_REF = ?1 OR ?1 = 0) AND VE_Name <> 'iVE_REF' AND "
                                    "Club.iDatum = 1 AND VE_Name = ?2"));
    EXPECT_EQ(errorOf([] { dao::parseQuery(QStringLiteral("PARAMETERS iX Widget; SELECT 1")); }), err::ConversionError);

    SmallDb s;
    s.db->createQueryDef(QStringLiteral("pS_Club"),
                         QStringLiteral("PARAMETERS iVE_REF Long, iVE_Name Text;\nSELECT * FROM Club WHERE "
                                        "(VE_REF = [iVE_Ref] OR iVE_REF = 0) AND jet_like(VE_Name, iVE_name)"));
    dao::QueryDef q = s.db->queryDef(QStringLiteral("ps_club"));
    // The lookup ignores case, but the query keeps the spelling it was created with.
    EXPECT_EQ(q.name(), QStringLiteral("pS_Club"));
    q.setParameter(QStringLiteral("IVE_REF"), QStringLiteral("2")); // text converted to Long
    // The star lets every name through, so VE_REF alone decides the rows below.
    q.setParameter(QStringLiteral("ive_name"), QStringLiteral("*"));
    // The text "2" was converted when it was set, not when the query runs. This is also why a bad
    // value is refused by setParameter further down.
    EXPECT_EQ(q.parameter(QStringLiteral("iVE_REF")).typeId(), QMetaType::Int);
    dao::Recordset rs = q.openRecordset();
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.field(QStringLiteral("ve_name")).toString(), QStringLiteral("Beta"));
    // Zero switches the filter off: the second half of the condition becomes 0 = 0, and both clubs
    // are returned.
    q.setParameter(QStringLiteral("iVE_REF"), 0);
    EXPECT_EQ(q.openRecordset().recordCount(), 2);

    EXPECT_EQ(errorOf([&] { q.setParameter(QStringLiteral("iNichtDa"), 1); }), err::ItemNotFound);
    EXPECT_EQ(errorOf([&] { q.setParameter(QStringLiteral("iVE_REF"), QStringLiteral("x")); }), err::ConversionError);
    // A second object for the same stored query has its own parameter values. The "*" set on q
    // does not reach it, so opening with just iVE_REF set is refused.
    dao::QueryDef fresh = s.db->queryDef(QStringLiteral("PS_CLUB"));
    fresh.setParameter(QStringLiteral("iVE_REF"), 1);
    EXPECT_EQ(errorOf([&] { fresh.openRecordset(); }), err::TooFewParameters);
    EXPECT_EQ(errorOf([&] { s.db->queryDef(QStringLiteral("pS_Fehlt")); }), err::ItemNotFound);

    // A count without the rows, for a select that sorts and ends in ";".
    s.db->createQueryDef(QStringLiteral("pS_ClubSorted"),
                         QStringLiteral("PARAMETERS iVE_REF Long;\nSELECT * FROM Club WHERE VE_REF = iVE_REF OR "
                                        "iVE_REF = 0\nORDER BY VE_Name;\n"));
    dao::QueryDef sorted = s.db->queryDef(QStringLiteral("pS_ClubSorted"));
    EXPECT_EQ(errorOf([&] { dao::countRecords(*s.db, sorted); }), err::TooFewParameters);
    // Key 0 counts both clubs through the switched-off filter, key 1 finds one and key 7 none. The
    // same object is used again with a new value each time.
    for (const auto &[key, rows] : {std::pair{0, 2}, std::pair{1, 1}, std::pair{7, 0}}) {
        sorted.setParameter(QStringLiteral("iVE_REF"), key);
        EXPECT_EQ(dao::countRecords(*s.db, sorted), rows) << key;
    }
    // The count leaves out only the select's own order, and only where the
    // order cannot change which rows it yields.
    const struct {
        const char *sql;
        int rows;
    } counted[] = {
        {"SELECT * FROM Club ORDER BY VE_Name LIMIT 1", 1},
        {"SELECT * FROM Club ORDER BY VE_Name\nLIMIT 1 OFFSET 1", 1},
        {"SELECT * FROM (SELECT * FROM Club ORDER BY VE_Name) LIMIT 1", 1},
        {"SELECT * FROM Club WHERE VE_Name <> 'x ORDER BY y' OR VE_Name = ')'", 2},
        {"SELECT * FROM Club WHERE VE_Name <> \"ORDER BY\" -- ORDER BY\nORDER BY VE_Name", 2},
    };
    for (const auto &c : counted) {
        // Storing under a name already in use replaces the query, so each round counts its own
        // text.
        s.db->createQueryDef(QStringLiteral("pS_Counted"), QString::fromUtf8(c.sql));
        EXPECT_EQ(dao::countRecords(*s.db, s.db->queryDef(QStringLiteral("pS_Counted"))), c.rows) << c.sql;
    }

    s.db->createQueryDef(QStringLiteral("pI_Club"),
                         QStringLiteral("PARAMETERS iName Text, iNr Long;\nINSERT INTO Club (VE_Name, VE_Nummer) "
                                        "VALUES (iName, iNr)"));
    dao::QueryDef ins = s.db->queryDef(QStringLiteral("pi_club"));
    ins.setParameter(QStringLiteral("iname"), QStringLiteral("Gamma"));
    ins.setParameter(QStringLiteral("iNR"), 4.5); // half to even
    EXPECT_EQ(ins.execute(), 1);
    EXPECT_EQ(ins.recordsAffected(), 1);
    // 4.5 was set for a Long and became 4 before it reached the table.
    EXPECT_EQ(s.db->openRecordset(QStringLiteral("SELECT VE_Nummer FROM Club WHERE VE_Name = 'gamma'")).field(0), 4);
}

TEST(DaoQuery, RefusalsCarryTheirNumbers)
{
    SmallDb s;
    struct Case {
        const char *name;
        const char *sql;
        int error;
    };
    const Case cases[] = {
        {"unique, other case", "INSERT INTO Club (VE_Name) VALUES ('ALPHA')", err::DuplicateKey},
        {"required empty", "INSERT INTO Club (VE_Nummer) VALUES (3)", err::FieldRequired},
        {"empty text", "INSERT INTO Club (VE_Name) VALUES ('')", err::ZeroLengthNotAllowed},
        {"one blank", "INSERT INTO Club (VE_Name) VALUES (' ')", 0},
        {"too long", "INSERT INTO Club (VE_Name) VALUES ('12345678901')", err::FieldTooSmall},
        {"16-bit overflow", "INSERT INTO Club (VE_Name, VE_Nummer) VALUES ('X', 32768)", err::NumericFieldOverflow},
        {"referred row missing", "INSERT INTO Person (VE_REF) VALUES (99)", err::RelatedRecordRequired},
        {"child key to missing row", "UPDATE Person SET VE_REF = 99", err::RelatedRecordRequired},
        {"delete referred row", "DELETE FROM Club WHERE VE_REF = 1", err::RelatedRecordsExist},
        {"change referred key", "UPDATE Club SET VE_REF = 50 WHERE VE_REF = 1", err::RelatedRecordsExist},
        {"no such table", "SELECT * FROM Nirgends", err::TableNotFound},
    };
    // This row refers to club 1. Without it, the cases that delete or change that club would
    // succeed, and the update of Person would touch no row and raise nothing.
    s.db->execute(QStringLiteral("INSERT INTO Person (VE_REF) VALUES (1)"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf([&] { s.db->execute(QString::fromLatin1(c.sql)); }), c.error);
        // Runs the same statement through the overload that takes values. A refused statement has
        // left nothing behind and is refused with the same number again. The single blank is the
        // exception: it was stored the first time and now meets the unique index.
        EXPECT_EQ(errorOf([&] { s.db->execute(QString::fromLatin1(c.sql), QVariantList{}, true); }),
                  c.error == 0 ? err::DuplicateKey : c.error); // the blank row exists now
    }
    // Without fail-on-error a refused statement changes nothing and raises nothing.
    EXPECT_EQ(s.db->execute(QStringLiteral("INSERT INTO Club (VE_Name) VALUES ('ALPHA')"), false), 0);
    // A statement fails as a whole.
    EXPECT_EQ(errorOf([&] { s.db->execute(QStringLiteral("INSERT INTO Club (VE_Name) VALUES ('Neu'), ('')")); }),
              err::ZeroLengthNotAllowed);
    // The first of the two rows was valid by itself, yet it is gone as well, because the empty
    // second one undid the whole statement.
    EXPECT_EQ(s.db->openRecordset(QStringLiteral("SELECT * FROM Club WHERE VE_Name = 'Neu'")).recordCount(), 0);
}

TEST(DaoRecordset, MovesFieldsAndJoinNames)
{
    SmallDb s;
    s.db->execute(QStringLiteral("INSERT INTO Person (VE_REF, VE_Name) VALUES (1, 'p1'), (2, 'p2')"));
    s.db->execute(QStringLiteral("UPDATE Club SET VE_Datum = '2024-05-01 09:30:00' WHERE VE_REF = 1"));
    // VE_Name comes from both tables and VE_REF from one. The names of the result follow from
    // that: a name that occurs once stays bare, and one found in two tables is given with its
    // table.
    dao::Recordset rs = s.db->openRecordset(
        QStringLiteral("SELECT Person.*, Club.VE_Name, Club.VE_Datum, Club.VE_Nummer AS Nr FROM Person INNER JOIN "
                       "Club ON Person.VE_REF = Club.VE_REF ORDER BY Person.TN_REF"));
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_FALSE(rs.bof());
    EXPECT_EQ(rs.fieldName(1), QStringLiteral("VE_REF")); // once in the row: bare name
    EXPECT_EQ(rs.fieldName(2), QStringLiteral("Person.VE_Name"));
    EXPECT_EQ(rs.field(QStringLiteral("person.ve_name")).toString(), QStringLiteral("p1"));
    EXPECT_EQ(rs.field(QStringLiteral("Club.VE_Name")).toString(), QStringLiteral("Alpha"));
    EXPECT_EQ(errorOf([&] { rs.field(QStringLiteral("VE_Name")); }), err::ItemNotFound); // ambiguous
    EXPECT_EQ(rs.field(QStringLiteral("tn_ref")), 1);
    EXPECT_EQ(rs.field(QStringLiteral("NR")), 1);
    EXPECT_EQ(rs.field(QStringLiteral("VE_Datum")).toDateTime(), QDateTime(QDate(2024, 5, 1), QTime(9, 30)));
    EXPECT_EQ(errorOf([&] { rs.field(QStringLiteral("Unbekannt")); }), err::ItemNotFound);
    EXPECT_EQ(errorOf([&] { rs.field(99); }), err::ItemNotFound);

    // One table listed twice: its fields stay readable by their bare names too.
    dao::Recordset twice = s.db->openRecordset(QStringLiteral(
        "SELECT Person.*, Club.VE_Name, Person.* FROM Person INNER JOIN Club ON Person.VE_REF = Club.VE_REF "
        "ORDER BY Person.TN_REF"));
    // The bare name works here although the column occurs twice, because both come from the same
    // table and hold the same value. VE_Name still comes from two different tables and stays
    // ambiguous.
    EXPECT_EQ(twice.field(QStringLiteral("TN_REF")), 1);
    EXPECT_EQ(twice.field(QStringLiteral("Person.TN_REF")), 1);
    EXPECT_EQ(errorOf([&] { twice.field(QStringLiteral("VE_Name")); }), err::ItemNotFound); // two tables

    rs.moveNext();
    EXPECT_EQ(rs.field(0), 2);
    // Beta, the club of the second person, was given no date.
    EXPECT_TRUE(rs.field(QStringLiteral("VE_Datum")).isNull());
    rs.moveNext();
    // Past the last row there is nothing to read, and a further step forward is refused rather
    // than ignored. moveLast still leads back from there to a row.
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(errorOf([&] { rs.field(0); }), err::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs.moveNext(); }), err::NoCurrentRecord);
    rs.moveLast();
    EXPECT_EQ(rs.field(0), 2);
    rs.movePrevious();
    // Two steps back from the second row: the first reaches row 1, the second goes before it. That
    // position also has no values until moveFirst.
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    EXPECT_EQ(errorOf([&] { rs.field(0); }), err::NoCurrentRecord);
    rs.moveFirst();
    EXPECT_EQ(rs.field(0), 1);

    dao::Recordset none = s.db->openRecordset(QStringLiteral("SELECT * FROM Club WHERE VE_REF = 0"));
    EXPECT_TRUE(none.eof());
    // An empty result is at its beginning and its end at once, which is how it differs from a
    // recordset that was merely moved to one side.
    EXPECT_TRUE(none.bof());
    EXPECT_EQ(none.recordCount(), 0);
    EXPECT_EQ(errorOf([&] { none.moveFirst(); }), err::NoCurrentRecord);
}

// A select run again reads the columns its table has now: after a field was
// added, and after the table was made anew with other fields and types.
TEST(DaoRecordset, ASelectRunAgainNamesTheColumnsOfTheSchemaAsItIsNow)
{
    SmallDb s;
    Database &db = *s.db;
    const QString all = QStringLiteral("SELECT * FROM Person");
    db.execute(QStringLiteral("INSERT INTO Person (VE_REF, VE_Name) VALUES (1, 'p1')"));
    // Reading once before the change matters: it gives a statement or column list that might be
    // kept for this text the chance to be out of date afterwards.
    EXPECT_EQ(db.openRecordset(all).fieldCount(), 3);

    db.execute(QStringLiteral("ALTER TABLE Person ADD COLUMN TN_Ort VARCHAR"));
    db.execute(QStringLiteral("UPDATE Person SET TN_Ort = 'Buchholz'"));
    const dao::Recordset added = db.openRecordset(all);
    ASSERT_EQ(added.fieldCount(), 4);
    EXPECT_EQ(added.field(QStringLiteral("TN_Ort")).toString(), QStringLiteral("Buchholz"));

    // As many fields as before, other names, a date among them.
    db.execute(QStringLiteral("DROP TABLE Person"));
    db.execute(QStringLiteral("CREATE TABLE Person (A INTEGER, B VARCHAR, C DATETIME, D INTEGER)"));
    db.execute(QStringLiteral("INSERT INTO Person VALUES (7, 'x', '2024-05-01 09:30:00', 8)"));
    const dao::Recordset remade = db.openRecordset(all);
    // Since the number of columns is again four, a check of the count alone would not notice that
    // the table is another one.
    ASSERT_EQ(remade.fieldCount(), 4);
    EXPECT_EQ(remade.fieldName(0), QStringLiteral("A"));
    EXPECT_EQ(remade.field(QStringLiteral("D")), 8);
    EXPECT_EQ(remade.field(QStringLiteral("C")).toDateTime(), QDateTime(QDate(2024, 5, 1), QTime(9, 30)));
    EXPECT_EQ(errorOf([&] { remade.field(QStringLiteral("TN_Ort")); }), err::ItemNotFound);
}

TEST(DaoRecordset, EachRowOfADateColumnReadsItsOwnValue)
{
    // Repeated values, a change, a Null between equal texts, a text that is no date.
    SmallDb s;
    // A reader that remembers the last text and its date must not hand that date to the Null, and
    // must still read the equal text after it correctly.
    const QVariant stored[] = {QStringLiteral("2024-05-01 09:30:00"),
                               QStringLiteral("2024-05-01 09:30:00"),
                               QStringLiteral("2024-05-02 10:00:00"),
                               QVariant(),
                               QStringLiteral("2024-05-02 10:00:00"),
                               QStringLiteral("bald"),
                               QStringLiteral("bald"),
                               QStringLiteral("2024-05-01 09:30:00")};
    for (int i = 0; i < int(std::size(stored)); ++i)
        s.db->execute(QStringLiteral("INSERT INTO Club (VE_Name, VE_Datum) VALUES (?1, ?2)"),
                      {QStringLiteral("c%1").arg(i), stored[i]});
    // Leaves out Alpha and Beta, which have the keys 1 and 2, so row i of the result belongs to
    // stored[i].
    const dao::Recordset rs =
        s.db->openRecordset(QStringLiteral("SELECT VE_Datum FROM Club WHERE VE_REF > 2 ORDER BY VE_REF"));
    ASSERT_EQ(rs.rows().size(), std::size(stored));
    for (std::size_t i = 0; i < std::size(stored); ++i) {
        SCOPED_TRACE(i);
        const QVariant &read = rs.rows()[i][0];
        const QDateTime asDate = QDateTime::fromString(stored[i].toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // Null is asked first, because it would not give a valid date either and would otherwise
        // fall into the branch for plain text.
        if (stored[i].isNull())
            EXPECT_TRUE(read.isNull());
        else if (asDate.isValid())
            EXPECT_EQ(read, QVariant(asDate));
        else
            EXPECT_EQ(read, stored[i]);
    }
}

// A cursor reads what a recordset of the same select holds, cell by cell, also
// while the same select runs again in between.
TEST(DaoCursor, ReadsAsTheRecordsetWhileTheSameSelectRuns)
{
    SmallDb s;
    s.db->execute(QStringLiteral("INSERT INTO Person (VE_REF, VE_Name) VALUES (1, 'p1'), (2, NULL), (1, 'p3')"));
    s.db->execute(QStringLiteral("UPDATE Club SET VE_Datum = '2024-05-01 09:30:00' WHERE VE_REF = 1"));
    // The select mixes a whole table, single columns of another and a computed value without a
    // table, so names and values of different origin are compared.
    const QString sql = QStringLiteral(
        "SELECT Person.*, Club.VE_Name, Club.VE_Datum, Club.VE_Nummer * 2.5 AS Half FROM Person INNER JOIN Club ON "
        "Person.VE_REF = Club.VE_REF WHERE Person.TN_REF >= ?1 ORDER BY Person.TN_REF");
    const dao::Recordset all = s.db->openRecordset(sql, {1});
    dao::Cursor cursor(*s.db, sql, {1});
    ASSERT_EQ(cursor.fieldCount(), all.fieldCount());
    EXPECT_EQ(cursor.fieldIndex(QStringLiteral("club.ve_name")), all.fieldIndex(QStringLiteral("Club.VE_Name")));
    EXPECT_FALSE(cursor.hasField(QStringLiteral("VE_Name"))); // two tables: qualified only
    EXPECT_EQ(errorOf([&] { cursor.fieldIndex(QStringLiteral("Unbekannt")); }), err::ItemNotFound);
    size_t row = 0;
    while (cursor.next()) {
        ASSERT_LT(row, all.rows().size());
        // The inner run binds 3 and sees just the third person. If it used the statement the
        // cursor is reading from, the cursor would lose its place and its own bound value 1, and
        // the rows below would no longer match.
        if (row == 0) {
            // The same text again while the cursor reads.
            const dao::Recordset again = s.db->openRecordset(sql, {3});
            ASSERT_EQ(again.recordCount(), 1);
            EXPECT_EQ(again.field(0), 3);
        }
        for (int c = 0; c < cursor.fieldCount(); ++c)
            EXPECT_EQ(cursor.value(c), all.rows()[row][size_t(c)]) << "row " << row << " column " << c;
        const int name = cursor.fieldIndex(QStringLiteral("Person.VE_Name"));
        // The second person was stored with a Null name, which text() gives as an empty string.
        // Callers that must tell the two apart need isNull().
        EXPECT_EQ(cursor.isNull(name), row == 1);
        EXPECT_EQ(cursor.text(name), row == 1 ? QString() : all.rows()[row][size_t(name)].toString());
        // The select is ordered by TN_REF, which counts from 1, so row 0 has key 1.
        EXPECT_EQ(cursor.integer(0), qint64(row + 1));
        ++row;
    }
    EXPECT_EQ(row, all.rows().size());
    EXPECT_FALSE(cursor.next()); // stays at its end
    EXPECT_EQ(errorOf([&] { cursor.value(0); }), err::NoCurrentRecord);
    // The column is checked before the row: past the end, a wrong index still gives ItemNotFound
    // and not NoCurrentRecord.
    EXPECT_EQ(errorOf([&] { cursor.value(99); }), err::ItemNotFound);
    // After the cursor the select runs as before.
    EXPECT_EQ(s.db->openRecordset(sql, {2}).recordCount(), 2);
}

// Every kind of stored value reads as its own type, through the recordset, the
// cursor and the shared texts alike; a number stored as text stays text.
TEST(DaoCursor, EachStoredKindReadsAsItsValue)
{
    SmallDb s;
    // The lowest 32-bit number still reads as int, while 5000000000 no longer fits and becomes
    // qint64. An empty text is a string and not Null; in the expected values only QVariant()
    // without content is Null.
    const struct {
        const char *sql;
        QVariant read;
    } cases[] = {
        {"5", 5},
        {"-2147483648", int(INT_MIN)},
        {"5000000000", qint64(5'000'000'000)},
        {"2.5", 2.5},
        {"'Müller-Lüdenscheidt'", QStringLiteral("Müller-Lüdenscheidt")},
        {"''", QString()},
        {"'42'", QStringLiteral("42")},
        {"x'00FF41'", QByteArray("\x00\xff\x41", 3)},
        {"NULL", QVariant()},
    };
    QStringList columns;
    for (const auto &c : cases)
        columns << QString::fromUtf8(c.sql);
    const QString select = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "));
    const dao::Recordset rs = s.db->openRecordset(select);
    dao::Cursor cursor(*s.db, select, {});
    ASSERT_TRUE(cursor.next());
    for (int c = 0; c < int(std::size(cases)); ++c) {
        SCOPED_TRACE(cases[c].sql);
        // Made anew for each column, since an object of this kind keeps the texts of one column.
        dao::SharedTexts shared;
        for (const QVariant &read : {rs.field(c), cursor.value(c), shared.value(cursor, c)}) {
            EXPECT_EQ(read, cases[c].read);
            // Types are compared separately because QVariant treats numbers of different types as
            // equal, for example 5 and 5.0.
            EXPECT_EQ(read.typeId(), cases[c].read.typeId());
            EXPECT_EQ(read.isNull(), cases[c].read.isNull());
        }
        // The bytes are left out here: they hold a zero and 0xFF and are no text to compare.
        if (cases[c].read.typeId() != QMetaType::QByteArray) {
            EXPECT_EQ(cursor.text(c), cases[c].read.toString());
        }
    }
}

// A date column repeats few dates: each row still reads its own, and a text
// that reads as no date stays text, however often it comes.
TEST(DaoCursor, RepeatedDatesReadAsTheirOwnRows)
{
    SmallDb s;
    const QDateTime first(QDate(2024, 5, 1), QTime(9, 30));
    const QDateTime second(QDate(2024, 5, 2), QTime(0, 0));
    // "2024-02-30 10:00:00" has the form of a date but names a day that does not exist, so it
    // stays text like "kein Datum". Both dates come back after other values, not just directly in
    // a row.
    const struct {
        const char *stored;
        QVariant read;
    } rows[] = {{"2024-05-01 09:30:00", first},
                {"2024-05-02 00:00:00", second},
                {"2024-05-01 09:30:00", first},
                {"kein Datum", QStringLiteral("kein Datum")},
                {"2024-02-30 10:00:00", QStringLiteral("2024-02-30 10:00:00")},
                {"kein Datum", QStringLiteral("kein Datum")},
                {"2024-05-02 00:00:00", second}};
    // Possible because no person refers to a club yet. It clears Alpha and Beta away, so the
    // result holds just the rows listed above.
    s.db->execute(QStringLiteral("DELETE FROM Club"));
    int n = 0;
    for (const auto &row : rows)
        s.db->execute(QStringLiteral("INSERT INTO Club (VE_Name, VE_Datum) VALUES (?1, ?2)"),
                      {QStringLiteral("C%1").arg(++n), QString::fromLatin1(row.stored)});
    const QString select = QStringLiteral("SELECT VE_Datum FROM Club ORDER BY VE_REF");
    // The second pass repeats the select after the first has run it to its end, so anything kept
    // from that run must give the same values.
    for (int pass = 0; pass < 2; ++pass) {
        dao::Recordset rs = s.db->openRecordset(select);
        dao::Cursor cursor(*s.db, select, {});
        for (const auto &row : rows) {
            SCOPED_TRACE(row.stored);
            ASSERT_FALSE(rs.eof());
            ASSERT_TRUE(cursor.next());
            EXPECT_EQ(rs.field(0), row.read);
            EXPECT_EQ(rs.field(0).typeId(), row.read.typeId());
            EXPECT_EQ(cursor.value(0), row.read);
            rs.moveNext();
        }
    }
}

// Shared texts read every cell as the cursor does; a repeated text is one
// string, and texts that only begin alike stay apart.
TEST(DaoCursor, SharedTextsReadAsTheCursorAndShareRepeatedTexts)
{
    SmallDb s;
    s.db->execute(QStringLiteral("UPDATE Club SET VE_Datum = '2024-05-01 09:30:00' WHERE VE_REF = 1"));
    // Null, an empty text, and texts that begin alike or differ in case only.
    const QVariant names[] = {QStringLiteral("Süd"),   QVariant(),          QStringLiteral("Sü"),
                              QStringLiteral("Süden"), QString(),           QStringLiteral("Süd"),
                              QStringLiteral("sÜd"),   QStringLiteral("Sü")};
    for (const QVariant &name : names)
        s.db->execute(QStringLiteral("INSERT INTO Person (VE_REF, VE_Name) VALUES (1, ?1)"), {name});
    dao::Cursor rows(*s.db,
                     QStringLiteral("SELECT Person.VE_Name, Person.TN_REF, Club.VE_Datum FROM Person INNER JOIN Club "
                                    "ON Person.VE_REF = Club.VE_REF ORDER BY Person.TN_REF"),
                     {});
    // One object for each column, kept over all rows, so that a text can be found again when it
    // repeats.
    dao::SharedTexts texts[3];
    QHash<QString, const QChar *> firstOf;
    int row = 0;
    while (rows.next()) {
        SCOPED_TRACE(row);
        for (int c = 0; c < 3; ++c) {
            const QVariant read = texts[c].value(rows, c);
            EXPECT_EQ(read, rows.value(c));
            EXPECT_EQ(read.typeId(), rows.value(c).typeId());
        }
        const QVariant name = texts[0].value(rows, 0);
        if (name.typeId() == QMetaType::QString && !name.toString().isEmpty()) {
            const QString text = name.toString();
            // Compares addresses, not contents. For a first occurrence the lookup falls back to
            // the text's own address and passes; when "Süd" returns in row 5, its characters must
            // lie where those of row 0 do. The map holds bare pointers and so relies on texts[0]
            // keeping the strings.
            EXPECT_EQ(text.constData(), firstOf.value(text, text.constData())) << text.toStdString();
            firstOf.insert(text, text.constData());
        }
        ++row;
    }
    // Guards against a loop that ended early and so compared too little.
    EXPECT_EQ(row, int(std::size(names)));
}

// Past the texts a column keeps, cells still read as the cursor gives them,
// also where one repeats the row before.
TEST(DaoCursor, SharedTextsBeyondTheKeptTextsReadAsTheCursor)
{
    SmallDb s;
    {
        // One transaction around the inserts: otherwise SQLite would commit each of the 4104
        // statements by itself, which is much slower.
        dao::Transaction t(*s.db);
        for (int i = 0; i < 4100; ++i)
            s.db->execute(QStringLiteral("INSERT INTO Person (VE_REF, VE_Name) VALUES (1, ?1)"),
                          {QStringLiteral("Läufer %1").arg(i)});
        // "Läufer 1" repeats a text from the start of the column. "Läufer 9999" is new after 4100
        // different ones and comes twice in a row, then an old text follows it.
        for (const char *name : {"Läufer 1", "Läufer 9999", "Läufer 9999", "Läufer 1"})
            s.db->execute(QStringLiteral("INSERT INTO Person (VE_REF, VE_Name) VALUES (1, ?1)"),
                          {QString::fromUtf8(name)});
        t.commit();
    }
    dao::Cursor rows(*s.db, QStringLiteral("SELECT VE_Name FROM Person ORDER BY TN_REF"), {});
    dao::SharedTexts texts;
    int read = 0;
    while (rows.next()) {
        // Stops at the first difference instead of reporting thousands of rows.
        ASSERT_EQ(texts.value(rows, 0), rows.value(0)) << read;
        ++read;
    }
    EXPECT_EQ(read, 4104);
}

// A cursor's statement is kept for the next cursor of the same text: that
// one reads with its own values, beside another of the same text still
// open, and after the schema changed with the columns of now.
TEST(DaoCursor, TheSameTextAgainReadsItsOwnRowsAndTheColumnsOfNow)
{
    SmallDb s;
    const QString sql = QStringLiteral("SELECT * FROM Club WHERE VE_Nummer >= ?1 ORDER BY VE_REF");
    const auto names = [](dao::Cursor &rows) {
        QStringList read;
        while (rows.next())
            read << rows.text(rows.fieldIndex(QStringLiteral("VE_Name")));
        return read;
    };
    {
        // This cursor reads to its end and is gone after the block, so the ones below can take
        // over its statement.
        dao::Cursor all(*s.db, sql, {1});
        EXPECT_EQ(names(all), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    }
    dao::Cursor outer(*s.db, sql, {1});
    ASSERT_TRUE(outer.next());
    {
        // Opened while outer stands on its first row. The inner one binds 2 and finds just Beta;
        // outer must afterwards still be on Alpha and go on to Beta with its own value 1.
        dao::Cursor inner(*s.db, sql, {2});
        EXPECT_EQ(names(inner), QStringList{QStringLiteral("Beta")});
    }
    EXPECT_EQ(outer.text(1), QStringLiteral("Alpha"));
    ASSERT_TRUE(outer.next());
    EXPECT_EQ(outer.text(1), QStringLiteral("Beta"));
    EXPECT_FALSE(outer.next());

    // The field count is known without a call of next(). The temporary cursor ends with this line,
    // before the table is changed.
    const int before = dao::Cursor(*s.db, sql, {1}).fieldCount();
    s.db->execute(QStringLiteral("ALTER TABLE Club ADD COLUMN VE_Ort VARCHAR"));
    s.db->execute(QStringLiteral("UPDATE Club SET VE_Ort = 'Buchholz' WHERE VE_REF = 2"));
    dao::Cursor widened(*s.db, sql, {2});
    // Same text as before, but the star now covers one column more, and the new column is found by
    // its name.
    EXPECT_EQ(widened.fieldCount(), before + 1);
    ASSERT_TRUE(widened.next());
    EXPECT_EQ(widened.text(widened.fieldIndex(QStringLiteral("VE_Ort"))), QStringLiteral("Buchholz"));
}

TEST(DaoCursor, StoredQueryParametersAndFailures)
{
    SmallDb s;
    s.db->createQueryDef(QStringLiteral("qClub"),
                         QStringLiteral("PARAMETERS iNr Long; SELECT VE_Name FROM Club WHERE VE_Nummer >= iNr"));
    dao::QueryDef query = s.db->queryDef(QStringLiteral("qClub"));
    // A missing parameter is noticed when the cursor is made, not at the first next().
    EXPECT_EQ(errorOf([&] { dao::Cursor missing(*s.db, query); }), err::TooFewParameters);
    query.setParameter(QStringLiteral("iNr"), 2);
    dao::Cursor clubs(*s.db, query);
    ASSERT_TRUE(clubs.next());
    EXPECT_EQ(clubs.text(0), QStringLiteral("Beta"));
    EXPECT_FALSE(clubs.next());

    // An engine refusal while stepping throws, as a recordset's read does.
    dao::Cursor overflow(*s.db, QStringLiteral("SELECT abs(-9223372036854775807 - VE_REF) FROM Club"), {});
    EXPECT_EQ(errorOf([&] {
                  while (overflow.next()) {
                  }
              }),
              err::Generic);
}

TEST(DaoTransactions, SavepointRolledBackInsideCommittedTransaction)
{
    SmallDb s;
    Database &db = *s.db;
    // Opens the real transaction at depth 1. What begins inside it are savepoints, whose rows last
    // only if this outer level is committed too.
    db.beginTrans();
    db.execute(QStringLiteral("INSERT INTO Club (VE_Name) VALUES ('Aussen')"));
    {
        dao::Transaction inner(db);
        EXPECT_EQ(db.transactionDepth(), 2);
        db.execute(QStringLiteral("INSERT INTO Club (VE_Name) VALUES ('Innen')"));
    } // not committed: rolled back to the savepoint
    // Opens a second level in the place of the one rolled back. The first commit closes just this
    // level, the second one writes "Aussen" and "Behalten" together.
    db.beginTrans();
    db.execute(QStringLiteral("INSERT INTO Club (VE_Name) VALUES ('Behalten')"));
    db.commitTrans();
    db.commitTrans();
    EXPECT_EQ(db.transactionDepth(), 0);

    auto count = [&](const char *name) {
        return db.openRecordset(QStringLiteral("SELECT * FROM Club WHERE VE_Name = ?"), {QString::fromLatin1(name)})
            .recordCount();
    };
    EXPECT_EQ(count("Aussen"), 1);
    EXPECT_EQ(count("Innen"), 0);
    EXPECT_EQ(count("Behalten"), 1);

    {
        // With no outer transaction open, leaving the block without a commit undoes the whole
        // transaction instead of a savepoint.
        dao::Transaction t(db);
        db.execute(QStringLiteral("INSERT INTO Club (VE_Name) VALUES ('Weg')"));
    }
    EXPECT_EQ(count("Weg"), 0);
    // At depth 0 both calls are refused, so one commit or rollback too many is reported to the
    // caller.
    EXPECT_EQ(errorOf([&] { db.commitTrans(); }), err::NoTransaction);
    EXPECT_EQ(errorOf([&] { db.rollback(); }), err::NoTransaction);

    // A refused statement inside a transaction leaves the transaction usable.
    dao::Transaction t(db);
    // The refusal undoes its own statement and leaves the transaction open, so "Danach" can still
    // be added and committed with it.
    EXPECT_EQ(errorOf([&] { db.execute(QStringLiteral("INSERT INTO Club (VE_Name) VALUES ('')")); }),
              err::ZeroLengthNotAllowed);
    db.execute(QStringLiteral("INSERT INTO Club (VE_Name) VALUES ('Danach')"));
    t.commit();
    EXPECT_EQ(count("Danach"), 1);
}
