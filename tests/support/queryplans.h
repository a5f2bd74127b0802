#pragma once

#include "platform/dao/dao.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

// How the engine reads the tables of a statement, from its query plan: a look-up
// that runs once per record of a bulk run must find its rows by a key that
// holds few of them, or the run grows with the square of its records.

struct PlanStep {
    QString table;
    bool wholeTable = false; // a scan, or an index the engine builds for this one run
    QStringList keys;        // the columns the search is bound to ("rowid" for the table's key)
    QString line;            // the engine's own line
};

using PlanParams = std::vector<std::pair<QString, QVariant>>;

// The plan of a stored query with its parameters set, prepared through the dao
// layer as the program runs it.
std::vector<PlanStep> storedQueryPlan(dao::Database &db, const QString &name, const PlanParams &params);

// The plan of a statement as the engine prepares it (parameters as ?N).
std::vector<PlanStep> statementPlan(dao::Database &db, const QString &sql);

// The steps that read one of the tables whole or by a key that holds many of
// its rows (a race's entries, a club's participants, an event's
// registrations), as the engine's lines.
QStringList wideReads(const std::vector<PlanStep> &plan, const QStringList &tables);

// The plan's lines, one a line, for a failure message.
QString planText(const std::vector<PlanStep> &plan);

// Watches the statements run on the database while the object lives: how
// often each runs and the most work one run of it took, in the engine's
// virtual machine steps.
class StatementRuns {
public:
    explicit StatementRuns(dao::Database &db);
    ~StatementRuns();
    StatementRuns(const StatementRuns &) = delete;
    StatementRuns &operator=(const StatementRuns &) = delete;

    // The statements run at least that often of which one run took more
    // steps than allowed: each as its text, the steps and its plan.
    QStringList heavierThan(int steps, int runs) const;
    // How often each statement ran, by its text.
    QHash<QString, int> runCounts() const;
    // How often the statement of that text (blanks around it aside) ran.
    int runsOf(const QString &text) const;

private:
    struct Runs {
        int count = 0;
        int mostSteps = 0;
    };
    static int finished(unsigned kind, void *self, void *statement, void *);
    dao::Database &m_db;
    QHash<QString, Runs> m_runs;
};

// The most steps a statement run once per record may take: a look-up of one
// row takes some dozens and a write a few hundred; one read of a race's
// entries or of a table of thousands of rows takes thousands.
inline constexpr int kFewRowsSteps = 1000;
