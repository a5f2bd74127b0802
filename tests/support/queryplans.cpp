/*
 * Turns the engine's EXPLAIN QUERY PLAN output into steps that tests can judge, and measures what
 * statements cost while they run. A plan is fetched either through a temporary stored query or
 * straight from SQL text, parsed line by line, then held against a table of selective columns.
 * Separately, a trace callback on the connection gathers run counts and peak steps by statement
 * text, and its report fetches plans for the heavy ones through the same parser.
 */
#include "support/queryplans.h"

#include <QRegularExpression>
#include <sqlcipher/sqlite3.h>

namespace {

// The columns that find few rows of a table. Every other key holds many: a
// race's or class's entries, a club's or a year's participants, an event's
// registrations.
const std::vector<std::pair<QString, QStringList>> &fewRowKeys()
{
    static const std::vector<std::pair<QString, QStringList>> keys = {
        {QStringLiteral("Wertung"), {QStringLiteral("WT_REF"), QStringLiteral("TN_REF"), QStringLiteral("WT_StartNr")}},
        {QStringLiteral("Teilnehmer"),
         {QStringLiteral("TN_REF"), QStringLiteral("TN_Vorname"), QStringLiteral("TN_StartpassNr")}},
        {QStringLiteral("Verein"), {QStringLiteral("VE_REF"), QStringLiteral("VE_Name")}},
        {QStringLiteral("Anmeldung"), {QStringLiteral("AM_REF"), QStringLiteral("AM_Name")}},
        {QStringLiteral("Zwischenzeit"), {QStringLiteral("ZZ_REF"), QStringLiteral("WT_REF")}},
        {QStringLiteral("Chip"), {QStringLiteral("CH_REF"), QStringLiteral("TN_REF"), QStringLiteral("CH_ChipNummer")}},
        {QStringLiteral("Landesverband"), {QStringLiteral("LVA_REF"), QStringLiteral("LVA_Kz")}},
        // A race holds a few classes, an event a few races and teams, a class a few disciplines.
        {QStringLiteral("Altersklasse"), {QStringLiteral("KL_REF"), QStringLiteral("LA_REF")}},
        {QStringLiteral("Lauf"), {QStringLiteral("LA_REF"), QStringLiteral("VA_REF")}},
        {QStringLiteral("Disziplin"), {QStringLiteral("DI_REF"), QStringLiteral("KL_REF")}},
        {QStringLiteral("Mannschaften"), {QStringLiteral("MA_REF"), QStringLiteral("VA_REF")}},
        {QStringLiteral("Veranstaltung"), {QStringLiteral("VA_REF"), QStringLiteral("VA_Name")}},
    };
    return keys;
}

// One listed column among the bound keys is enough. The whole-table test comes first because an
// automatic index can be bound to a listed column: Verein searched by VE_Name through an AUTOMATIC
// index still counts as wide. A table without an entry passes only by rowid.
bool findsFewRows(const PlanStep &step)
{
    if (step.wholeTable)
        return false;
    if (step.keys.contains(QStringLiteral("rowid"), Qt::CaseInsensitive))
        return true;
    for (const auto &[table, columns] : fewRowKeys())
        if (table.compare(step.table, Qt::CaseInsensitive) == 0)
            for (const QString &column : columns)
                if (step.keys.contains(column, Qt::CaseInsensitive))
                    return true;
    return false;
}

// "SEARCH TABLE Wertung USING INDEX XIF78Wertung (TN_REF=?)", "SCAN TABLE Lauf",
// "SEARCH TABLE Verein AS v USING AUTOMATIC COVERING INDEX (VE_Name=?)".
PlanStep stepOf(const QString &line)
{
    // For the first example above the groups are SEARCH, Wertung, "INDEX XIF78Wertung" and
    // "TN_REF=?". Lines of another shape, such as a temporary b-tree for sorting, keep only their
    // text and an empty table name, which wideReads passes over.
    static const QRegularExpression read(
        QStringLiteral("^(SCAN|SEARCH)(?: TABLE)? (\\S+)(?: AS \\S+)?(?: USING (.*?))?(?: \\(([^()]*)\\))?$"));
    PlanStep step;
    step.line = line;
    const QRegularExpressionMatch m = read.match(line.trimmed());
    if (!m.hasMatch())
        return step;
    step.table = m.captured(2);
    step.wholeTable = m.captured(1) == QLatin1String("SCAN") || m.captured(3).contains(QLatin1String("AUTOMATIC"));
    static const QRegularExpression column(QStringLiteral("^(\\w+)\\s*[=<>]"));
    for (const QString &term : m.captured(4).split(QStringLiteral(" AND "), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch c = column.match(term.trimmed());
        if (c.hasMatch())
            step.keys << c.captured(1);
    }
    return step;
}

std::vector<PlanStep> stepsOf(dao::Recordset rs)
{
    std::vector<PlanStep> plan;
    // The engine's description is the last column of a plan row, after its numeric ids.
    for (const auto &row : rs.rows())
        plan.push_back(stepOf(row.back().toString()));
    return plan;
}

} // namespace

std::vector<PlanStep> storedQueryPlan(dao::Database &db, const QString &name, const PlanParams &params)
{
    const QString sql = db.queryDef(name).sql();
    qsizetype head = 0;
    // The PARAMETERS clause has to stay in front of the statement, so EXPLAIN goes in just after
    // its semicolon. Without the clause head stays 0 and EXPLAIN leads the text.
    if (sql.trimmed().startsWith(QLatin1String("PARAMETERS"), Qt::CaseInsensitive))
        head = sql.indexOf(QLatin1Char(';')) + 1;
    const QString probe = QStringLiteral("zz_plan_of_") + name;
    db.createQueryDef(probe, sql.left(head) + QStringLiteral("\nEXPLAIN QUERY PLAN ") + sql.mid(head));
    std::vector<PlanStep> plan;
    try {
        dao::QueryDef query = db.queryDef(probe);
        for (const auto &[parameter, value] : params)
            query.setParameter(parameter, value);
        plan = stepsOf(query.openRecordset());
    } catch (...) {
        // The probe is stored in the database, so it must go on failure too, or it would stay
        // behind among the stored queries.
        db.deleteQueryDef(probe);
        throw;
    }
    db.deleteQueryDef(probe);
    return plan;
}

std::vector<PlanStep> statementPlan(dao::Database &db, const QString &sql)
{
    return stepsOf(db.openRecordset(QStringLiteral("EXPLAIN QUERY PLAN ") + sql));
}

QStringList wideReads(const std::vector<PlanStep> &plan, const QStringList &tables)
{
    QStringList wide;
    for (const PlanStep &step : plan)
        if (!step.table.isEmpty() && tables.contains(step.table, Qt::CaseInsensitive) && !findsFewRows(step))
            wide << step.line;
    return wide;
}

QString planText(const std::vector<PlanStep> &plan)
{
    QStringList lines;
    for (const PlanStep &step : plan)
        lines << step.line;
    return lines.join(QLatin1Char('\n'));
}

StatementRuns::StatementRuns(dao::Database &db) : m_db(db)
{
    // A connection holds one trace callback, so a second watcher on the same database replaces the
    // first, and whichever is destroyed first ends tracing. The callback keeps this pointer, and
    // the destructor needs the database still open.
    sqlite3_trace_v2(m_db.handle(), SQLITE_TRACE_PROFILE, &StatementRuns::finished, this);
}

StatementRuns::~StatementRuns()
{
    sqlite3_trace_v2(m_db.handle(), 0, nullptr, nullptr);
}

int StatementRuns::finished(unsigned kind, void *self, void *statement, void *)
{
    auto *stmt = static_cast<sqlite3_stmt *>(statement);
    const char *text = sqlite3_sql(stmt);
    if (kind != SQLITE_TRACE_PROFILE || !text)
        return 0;
    // Counted anew for each run: the statement stays prepared for the next one.
    const int steps = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_VM_STEP, 1);
    // The key is the SQL with its placeholders unexpanded, so runs with different values share one
    // entry. As the step counter is reset on reading, runs of 40 and 60 steps give a peak of 60,
    // not 100.
    Runs &runs = static_cast<StatementRuns *>(self)->m_runs[QString::fromUtf8(text)];
    ++runs.count;
    runs.mostSteps = std::max(runs.mostSteps, steps);
    return 0;
}

QStringList StatementRuns::heavierThan(int steps, int runs) const
{
    // Copied out before any plan is fetched: statementPlan runs on the watched connection, so the
    // callback may insert into m_runs, which would invalidate an iterator over it.
    std::vector<std::pair<QString, Runs>> heavy;
    // The run limit is inclusive, the step limit is not: with 1000 steps allowed, a peak of 1000
    // passes and 1001 is reported.
    for (auto it = m_runs.cbegin(); it != m_runs.cend(); ++it)
        if (it->count >= runs && it->mostSteps > steps)
            heavy.emplace_back(it.key(), it.value());
    QStringList lines;
    for (const auto &[text, counted] : heavy)
        lines << QStringLiteral("%1\n(%2 runs, up to %3 steps)\n%4")
                     .arg(text.trimmed())
                     .arg(counted.count)
                     .arg(counted.mostSteps)
                     .arg(planText(statementPlan(m_db, text)));
    // Hash order is arbitrary; sorting keeps the report the same from run to run.
    lines.sort();
    return lines;
}

QHash<QString, int> StatementRuns::runCounts() const
{
    QHash<QString, int> counts;
    for (auto it = m_runs.cbegin(); it != m_runs.cend(); ++it)
        counts.insert(it.key(), it->count);
    return counts;
}

int StatementRuns::runsOf(const QString &text) const
{
    int count = 0;
    const QHash<QString, int> counts = runCounts();
    // Texts that differ only in outer blanks are separate entries, so their counts are added up.
    // The argument is compared as given, without trimming.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.key().trimmed() == text)
            count += it.value();
    return count;
}
