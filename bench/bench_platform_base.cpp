#include "platform/base/apptitle.h"
#include "platform/base/codec1252.h"
#include "platform/base/outsidetext.h"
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

// A registration file of 20,000 lines read as outside text: range(0) 0 in
// UTF-8 with a mark, 1 in Windows-1252, 2 a Windows-1252 file pasted without a
// mark behind a UTF-8 one, 3 plain ASCII.
void BM_DecodeOutsideText(benchmark::State &state)
{
    constexpr int lines = 20000;
    QString half;
    for (int i = 0; i < lines / 2; ++i)
        half += QStringLiteral("Müller%1;Anna;1985;w;TSV Südstadt „Groß“;10 km\r\n").arg(i);
    const QString ascii = QStringLiteral("Meier;Jan;1985;m;TSV Nord;10 km\r\n").repeated(lines);
    QByteArray bytes;
    switch (state.range(0)) {
    case 0:
        bytes = "\xEF\xBB\xBF" + (half + half).toUtf8();
        break;
    case 1:
        bytes = files::toWindows1252(half + half);
        break;
    case 2:
        bytes = "\xEF\xBB\xBF" + half.toUtf8() + files::toWindows1252(half);
        break;
    default:
        bytes = ascii.toLatin1();
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeOutsideText(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_DecodeOutsideText)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
