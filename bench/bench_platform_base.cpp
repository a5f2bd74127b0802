#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "support/benchmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The settings store pointed, while it lives, at a folder that cannot be
// made (a file stands in its path): no write reaches the file, each waits.
class UnwritableStore {
public:
    UnwritableStore() : m_before(settings::storeFolder())
    {
        const QString inTheWay = m_dir.filePath(QStringLiteral("datei"));
        QFile file(inTheWay);
        file.open(QIODevice::WriteOnly);
        settings::setStoreFolder(inTheWay + QStringLiteral("/Einstellungen"));
    }
    ~UnwritableStore() { settings::setStoreFolder(m_before); }
    UnwritableStore(const UnwritableStore &) = delete;
    UnwritableStore &operator=(const UnwritableStore &) = delete;

private:
    QTemporaryDir m_dir;
    QString m_before;
};

const QString kSection = QStringLiteral("frmOnline");

// A plain write of one key after range(0) writes of the same key that the
// file could not take: each costs as the first.
void BM_WriteAfterWritesOfTheSameKey(benchmark::State &state)
{
    UnwritableStore store;
    for (int i = 0; i < state.range(0); ++i)
        settings::SaveSetting(appTitle(), kSection, QStringLiteral("Zaehler"), QString::number(i));
    int i = 0;
    for (auto _ : state)
        settings::SaveSetting(appTitle(), kSection, QStringLiteral("Zaehler"), QString::number(++i));
    state.counters["waiting"] = double(settings::waitingChanges(appTitle()));
}
BENCHMARK(BM_WriteAfterWritesOfTheSameKey)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond);

// A plain write while range(0) other keys wait for the file.
void BM_WriteWhileOtherKeysWait(benchmark::State &state)
{
    UnwritableStore store;
    for (int i = 0; i < state.range(0); ++i)
        settings::SaveSetting(appTitle(), kSection, QStringLiteral("WT%1").arg(i), QStringLiteral("1"));
    int i = 0;
    for (auto _ : state)
        settings::SaveSetting(appTitle(), kSection, QStringLiteral("Zaehler"), QString::number(++i));
    state.counters["waiting"] = double(settings::waitingChanges(appTitle()));
}
BENCHMARK(BM_WriteWhileOtherKeysWait)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond);

// A read of one key while range(0) other keys wait for the file.
void BM_ReadWhileOtherKeysWait(benchmark::State &state)
{
    UnwritableStore store;
    settings::SaveSetting(appTitle(), kSection, QStringLiteral("Zaehler"), QStringLiteral("7"));
    for (int i = 0; i < state.range(0); ++i)
        settings::SaveSetting(appTitle(), kSection, QStringLiteral("WT%1").arg(i), QStringLiteral("1"));
    for (auto _ : state)
        benchmark::DoNotOptimize(settings::GetSetting(appTitle(), kSection, QStringLiteral("Zaehler")));
    state.counters["waiting"] = double(settings::waitingChanges(appTitle()));
}
BENCHMARK(BM_ReadWhileOtherKeysWait)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
