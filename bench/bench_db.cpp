#include "db/createdatabase.h"
#include "db/querydefs.h"
#include "platform/base/settings.h"
#include "support/benchmain.h"

#include <QApplication>
#include <QTemporaryDir>

// The stored-query installer runs at every start of the program.

static void BM_CreateQueryDefsUnchanged(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("b.mdb"));
    DB_CreateDatabase(path);
    gDatenbankNeu.reset();
    auto db = dao::Database::open(path, QString::fromLatin1(dao::kPassword));
    for (auto _ : state)
        benchmark::DoNotOptimize(CreateQueryDefs(*db));
}
BENCHMARK(BM_CreateQueryDefsUnchanged)->Unit(benchmark::kMillisecond);

static void BM_CreateQueryDefsIntoEmptyFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("b.mdb"));
    DB_CreateDatabase(path);
    gDatenbankNeu.reset();
    auto db = dao::Database::open(path, QString::fromLatin1(dao::kPassword));
    for (auto _ : state) {
        state.PauseTiming();
        db->execute(QStringLiteral("DELETE FROM MSysQueryDefs"));
        state.ResumeTiming();
        benchmark::DoNotOptimize(CreateQueryDefs(*db));
    }
}
BENCHMARK(BM_CreateQueryDefsIntoEmptyFile)->Unit(benchmark::kMillisecond);

// A new file, the catalogue installed, and every stored query read back.
static void BM_CreateDatabaseAndReadBack(benchmark::State &state)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("b.mdb"));
        DB_CreateDatabase(path);
        gDatenbankNeu.reset();
        auto db = dao::Database::open(path, QString::fromLatin1(dao::kPassword));
        for (const QString &name : db->queryDefNames())
            benchmark::DoNotOptimize(db->queryDef(name).sql());
    }
}
BENCHMARK(BM_CreateDatabaseAndReadBack)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
