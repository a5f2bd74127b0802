#include "core/logsink.h"
#include "db/workingdatabase.h"
#include "online/resultsupload.h"
#include "platform/base/codec1252.h"
#include "support/benchmain.h"
#include "support/benchraceday.h"

// The online portal exchange over one event of 20,000 entries.

namespace {

// --- results upload: the records of every entry against a bare loop of the
// same query that joins each row's cells and encodes them in Base64.

class DroppedLines final : public LogSink {
public:
    void addLine(const QString &) override { ++lines; }
    int lines = 0;
};

void prepareResultsUpload()
{
    static const bool prepared = [] {
        dao::Database &db = bench::raceDay().db();
        // The portal needs postcode and town apart.
        db.execute(QStringLiteral("UPDATE Veranstaltung SET VA_Ort = '21244/Buchholz' WHERE VA_REF = 1"));
        saveAppSetting(QStringLiteral("LastUser"), QStringLiteral("AnzZZ"), QStringLiteral("3"));
        deleteUploadMarks();
        return true;
    }();
    (void)prepared;
}

// Every record encoded, the transport a recorder that confirms nothing.
void BM_ResultsUploadRecords(benchmark::State &state)
{
    prepareResultsUpload();
    for (auto _ : state) {
        qint64 bytes = 0;
        DroppedLines log;
        const ResultsUploadOutcome outcome = uploadResults(
            false, log,
            [&bytes](const QString &address) {
                bytes += address.size();
                return QString();
            },
            [] { return true; });
        state.counters["records"] = outcome.sent;
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ResultsUploadRecords)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ResultsUploadBareLoop(benchmark::State &state)
{
    prepareResultsUpload();
    for (auto _ : state) {
        qint64 bytes = 0;
        dao::QueryDef query = storedQuery("pS_OnlineUpload");
        query.setParameter(QStringLiteral("iVA_REF"), 1);
        query.setParameter(QStringLiteral("iLA_REF"), 0);
        query.setParameter(QStringLiteral("iKL_Geschlecht"), QStringLiteral("-"));
        query.setParameter(QStringLiteral("iLoadAll"), 0);
        const dao::Recordset rows = query.openRecordset();
        for (const auto &row : rows.rows()) {
            QStringList cells;
            cells.reserve(qsizetype(row.size()));
            for (const QVariant &value : row)
                cells << value.toString();
            bytes += files::toWindows1252(cells.join(u'#')).toBase64().size();
        }
        state.counters["records"] = double(rows.rows().size());
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ResultsUploadBareLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
