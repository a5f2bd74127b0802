#pragma once

#include "platform/base/AppError.h"
#include "platform/dao/errors.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <chrono>
#include <memory>
#include <vector>

// The database layer: an encrypted single file (SQLCipher) behaving as the
// program expects of its engine. Every failure throws AppError with the engine's
// number (see errors.h).
//
// Values are QVariant; Null is an invalid QVariant (isNull()).
// Storage conventions inside the file:
// - Yes/No fields hold -1 (true) and 0 (false).
// - Date/Time fields hold text "yyyy-MM-dd HH:mm:ss" (a time of day alone sits on
//   1899-12-30). Columns declared DATETIME read back as QDateTime; a QDate or
//   QDateTime written through a parameter is stored in that form.
// - Text columns use collation JET: case-insensitive including umlauts, German
//   order, so "=" and unique indexes ignore case.
// - SQL functions on every connection: jet_like(value, pattern) with "*" and "?"
//   wildcards ("#" one digit, "[...]" a set), case-insensitive.
struct sqlite3;
struct sqlite3_stmt;

namespace dao {

// Jet field/parameter types with the engine's type codes.
enum class FieldType : int {
    Boolean = 1,  // Yes/No
    Byte = 2,     // 0..255
    Integer = 3,  // 16 bit
    Long = 4,     // 32 bit
    Currency = 5, // 4 decimals
    Single = 6,
    Double = 7,
    Date = 8, // Date/Time
    Text = 10,
    LongBinary = 11,
    Memo = 12,
};

// The program's database password.
inline constexpr const char *kPassword = "4quorntal";

// How long a statement waits for a lock that another program holds before it
// gives up with 3045 ("in use"): a few seconds, never a freeze. A connection
// follows a change at its next statement; tests set it short.
inline constexpr std::chrono::milliseconds kLockWait{3000};
std::chrono::milliseconds lockWait();
void setLockWait(std::chrono::milliseconds wait);

// What a transaction takes at its start: the engine's default takes locks as
// statements need them; Write takes the right to write at once, so a change of
// many steps either gets it or is refused before its first step (3045) while
// another program writes, never because one only reads (in the write-ahead
// mode, see useWriteAheadLog); Exclusive takes the whole file at once, for the
// work on the file itself (rebuilding, emptying it), and keeps out every
// other writer and, in the old mode, every reader as well.
enum class Lock { Deferred, Write, Exclusive };

// Converts a value to a Jet type as the engine does on assignment: Null stays Null;
// numbers round half to even; texts are parsed ("5" -> 5, "-1"/"True" -> -1);
// Yes/No becomes -1/0; dates become the stored text form. Throws 3421 when the
// value cannot be converted, 6 when it does not fit the type.
QVariant convertValue(const QVariant &value, FieldType type);
// The same for a value meant for the field "Table.Field": a refusal names it.
QVariant convertValue(const QVariant &value, FieldType type, const QString &field);
// True for a value held as a number (not a text that reads as one).
bool isNumber(const QVariant &value);
// The canonical stored text of a date/time value.
QString dateTimeText(const QDateTime &value);
// A user's text made literal for a jet_like pattern ("*", "?", "#", "[" match themselves).
QString escapeLike(const QString &text);
// The type named in a PARAMETERS clause ("Long", "Text", "DateTime", "YesNo", ...).
// Throws 3421 on an unknown name.
FieldType parseTypeName(const QString &name);

class Database;

// A materialised result: all rows are read when it opens.
class Recordset {
public:
    Recordset() = default;

    bool eof() const { return m_pos >= rowCount(); }
    bool bof() const { return m_pos < 0 || rowCount() == 0; }
    // Number of rows (all of them: the set is read completely).
    int recordCount() const { return rowCount(); }
    void moveFirst();
    void moveLast();
    void moveNext();     // past the last row -> eof(); throws 3021 when already at EOF
    void movePrevious(); // before the first row -> bof(); throws 3021 when already at BOF
    // Current row position (0-based); -1 before the first, recordCount() after the last.
    int absolutePosition() const { return m_pos; }

    // Field of the current row by name (case-insensitive; "Table.Field" for a
    // name a join returns twice) or by position. 3021 at EOF/BOF, 3265 for an
    // unknown name or position.
    QVariant field(const QString &name) const;
    QVariant field(int index) const;
    QVariant operator[](const QString &name) const { return field(name); }
    bool hasField(const QString &name) const;
    // Position of a field by name, as field(name) finds it; 3265 for an unknown name.
    // Readers of many rows look their columns up once and then read rows().
    int fieldIndex(const QString &name) const;
    int fieldCount() const { return static_cast<int>(m_names.size()); }
    QString fieldName(int index) const;

    // Rows of the set, for code that wants them all at once.
    const std::vector<std::vector<QVariant>> &rows() const { return m_rows; }

private:
    friend class Database;
    friend class QueryDef;
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    int indexOf(const QString &name) const; // -1 when unknown

    QStringList m_names;
    QHash<QString, int> m_index; // lower-case name -> column
    std::vector<std::vector<QVariant>> m_rows;
    int m_pos = 0;
};

// A parameter of a stored query as declared in its PARAMETERS clause.
struct Parameter {
    QString name;
    FieldType type = FieldType::Text;
    QVariant value;
    bool set = false;
    bool referenced = false; // the SQL text uses it
};

// A stored query opened by name. Parameters are set by name (case-insensitive)
// and converted to their declared type.
class QueryDef {
public:
    QueryDef() = default;

    QString name() const { return m_name; }
    QString sql() const { return m_sql; }
    const std::vector<Parameter> &parameters() const { return m_params; }

    // Throws 3265 for a name the query does not declare, 3421/6 when the value
    // does not convert to the declared type.
    void setParameter(const QString &name, const QVariant &value);
    QVariant parameter(const QString &name) const;

    // Throws 3061 when a referenced parameter is unset.
    Recordset openRecordset();
    // Runs an action query; returns the affected rows. With failOnError the
    // engine's refusal throws; without it a refused statement affects 0 rows.
    int execute(bool failOnError = true);
    int recordsAffected() const { return m_affected; }

private:
    friend class Database;
    Database *m_db = nullptr;
    QString m_name;
    QString m_sql;    // the stored text, PARAMETERS clause included
    QString m_runSql; // the statement as SQLite runs it: parameters as ?N
    std::vector<Parameter> m_params;
    int m_affected = 0;
};

class Database {
public:
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Makes a new encrypted file. Refused with 3204 when a file exists at the
    // path, 3044 when its folder does not exist. The table of stored queries is
    // made with the first one.
    static std::unique_ptr<Database> create(const QString &path, const QString &password);
    // Opens an existing file: 3024 when it does not exist, 3044 when its folder
    // does not, 3031 for an encrypted file that our key does not open, 321 for
    // a file that is no encrypted database at all (a plain one of another
    // program, text, random bytes), 3343 for an empty file, one shorter than a
    // page or shorter than its pages, 3049 when it cannot be read as a whole,
    // 3045 when another program keeps it locked past lockWait(). A file (or
    // folder) that may not be written opens for reading, from a private copy
    // that goes when the database closes: nothing is left beside the file.
    static std::unique_ptr<Database> open(const QString &path, const QString &password);

    // Plain files: an unencrypted SQLite file of another program (a companion's
    // database, an athletes file), opened without a key and with none of this
    // program's marks. The refusals are those of open, except that a file the
    // engine cannot read as a database is 321 ("keine Datenbank"), since no key
    // is in play. ReadOnly never writes; a ReadWrite file (or folder) that may
    // not be written opens for reading, as open does (isReadOnly()).
    enum class Access { ReadWrite, ReadOnly };
    static std::unique_ptr<Database> openPlain(const QString &path, Access access);
    // Makes a new plain file (tests, and whoever sets up such a file): 3204 when
    // a file exists at the path, 3044 when its folder does not.
    static std::unique_ptr<Database> createPlain(const QString &path);

    QString path() const { return m_path; }
    // The file or its folder may not be written: every change is refused (3051).
    bool isReadOnly() const { return m_readOnly; }
    void close();

    // Lets other programs read the file while this one writes, and this one
    // write while they read (the engine's write-ahead log, beside the file
    // while it is open); the mode is kept in the file for every later
    // opening. False when the switch has to wait because another program has
    // the file open in the old mode now (it is not waited for), and for a
    // read-only database, which is left as it is. Throws for a file that
    // cannot be written.
    bool useWriteAheadLog();

    // Plain SQL (schema, data controls, tests). Throws on failure.
    Recordset openRecordset(const QString &sql);
    Recordset openRecordset(const QString &sql, const QVariantList &values); // positional ? values
    int execute(const QString &sql, bool failOnError = true);
    int execute(const QString &sql, const QVariantList &values, bool failOnError = true);
    int recordsAffected() const { return m_affected; }
    // Key of the last row inserted on this connection.
    qint64 lastInsertId() const;

    // Stored queries (kept in the file's table MSysQueryDefs).
    QueryDef queryDef(const QString &name); // 3265 when there is none
    bool hasQueryDef(const QString &name);
    QStringList queryDefNames();
    // Creates or replaces a stored query. Only its PARAMETERS clause is checked:
    // the statement may name tables or fields that a later upgrade adds.
    void createQueryDef(const QString &name, const QString &sql);
    void deleteQueryDef(const QString &name);

    // Schema facts.
    QStringList tableNames();                     // user tables in creation order
    QStringList fieldNames(const QString &table); // in their order
    bool tableExists(const QString &table);
    bool fieldExists(const QString &table, const QString &field);

    // Transactions on the one workspace; a nested begin is a savepoint (and takes
    // no lock of its own).
    void beginTrans(Lock lock = Lock::Deferred);
    void commitTrans(); // 3034 without a transaction
    void rollback();    // 3034 without a transaction
    int transactionDepth() const { return m_depth; }

    // Runs one statement with values bound to ?1, ?2 ... (a Null QVariant binds
    // Null); the statement stays prepared for the next call with the same text.
    Recordset select(const QString &sql, const QVariantList &values);
    int run(const QString &sql, const QVariantList &values, bool failOnError);

    sqlite3 *handle() const { return m_db; }

private:
    friend class Cursor;
    Database() = default;
    static std::unique_ptr<Database> openFile(const QString &path, const QString &password, bool create);
    static std::unique_ptr<Database> openPlainFile(const QString &path, Access access, bool create);
    sqlite3_stmt *prepare(const QString &sql);
    void bindAll(sqlite3_stmt *stmt, const QVariantList &values);
    Recordset collect(sqlite3_stmt *stmt, const QString &sql);
    [[noreturn]] void fail(const QString &sql);
    void applyLockWait();
    bool hasQueryTable();
    void ensureQueryTable();
    void runPlain(const QString &sql);
    Recordset selectUncached(const QString &sql);

    sqlite3 *m_db = nullptr;
    QString m_path;
    QString m_snapshotFolder; // the private copy of a read-only file
    int m_depth = 0;
    int m_affected = 0;
    bool m_readOnly = false;
    std::chrono::milliseconds m_lockWait{0};
    QHash<QString, sqlite3_stmt *> m_cache; // prepared statements by SQL text
    QHash<QString, QueryDef> m_queryCache;  // parsed stored queries by lower-case name
    // The statement of an ended cursor, kept for the next cursor of the same
    // text: preparing a large select costs more than reading its first rows.
    sqlite3_stmt *takeCursorStatement(const QString &sql);
    void keepCursorStatement(const QString &sql, sqlite3_stmt *stmt);
    QHash<QString, sqlite3_stmt *> m_idleCursors;
};

// Rolls back unless committed; nests as a savepoint inside an open transaction.
class Transaction {
public:
    explicit Transaction(Database &db, Lock lock = Lock::Deferred) : m_db(&db) { m_db->beginTrans(lock); }
    explicit Transaction(Database *db, Lock lock = Lock::Deferred) : Transaction(*db, lock) {}
    ~Transaction()
    {
        if (m_db) {
            try {
                m_db->rollback();
            } catch (...) {
            }
        }
    }
    void commit()
    {
        if (m_db) {
            m_db->commitTrans();
            m_db = nullptr;
        }
    }
    void rollback()
    {
        if (m_db) {
            Database *db = m_db;
            m_db = nullptr;
            db->rollback();
        }
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    Database *m_db;
};

} // namespace dao
