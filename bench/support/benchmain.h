#pragma once

// What every benchmark executable shares: an offscreen application, a private
// settings folder, and a ui stand-in that answers every dialog at once, so no
// benchmark can wait for a user (a message box, another running copy).

#include "platform/base/settings.h"
#include "platform/base/ui.h"

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

class BenchUi final : public ui::Services {
public:
    ui::Answer messageBox(const QString &text, int style, const QString &) override
    {
        unexpected("message", text);
        return ui::buttonsOf(style) == ui::YesNo || ui::buttonsOf(style) == ui::YesNoCancel ? ui::Yes : ui::Ok;
    }
    std::optional<QString> inputBox(const QString &prompt, const QString &, const QString &) override
    {
        unexpected("input", prompt);
        return std::nullopt;
    }
    std::optional<QString> passwordBox(const QString &prompt, const QString &) override
    {
        unexpected("password", prompt);
        return std::nullopt;
    }
    QString openFileName(const QString &caption, const QString &, const QString &) override
    {
        unexpected("open", caption);
        return QString();
    }
    QString saveFileName(const QString &caption, const QString &, const QString &, bool) override
    {
        unexpected("save", caption);
        return QString();
    }
    QString folderName(const QString &caption, const QString &) override
    {
        unexpected("folder", caption);
        return QString();
    }
    std::optional<QColor> chooseColor(const QColor &) override { return std::nullopt; }
    std::optional<ui::FontChoice> chooseFont(const ui::FontChoice &) override { return std::nullopt; }
    std::optional<QString> choosePrinter(const QString &current) override { return current; }
    QString showError(const ui::ErrorReport &report) override
    {
        unexpected("error", report.procedure + QStringLiteral(": ") + report.description);
        return QStringLiteral("w");
    }
    void progressInit(int) override {}
    void progressStep() override {}
    void progressClose() override {}
    void showInfo(const QString &) override {}
    void hideInfo() override {}
    bool ctrlHeld() override { return false; }
    bool shiftHeld() override { return false; }
    bool startProgram(const QString &, const QStringList &) override { return false; }
    bool shellOpen(const QString &) override { return false; }
    QDateTime now() override { return stoppedAt ? *stoppedAt : QDateTime::currentDateTime(); }
    QLocale systemLocale() override { return QLocale::system(); }
    void sleep(int) override {}
    void setBusy(bool) override {}
    [[noreturn]] void endProgram(int exitCode) override { throw ui::ProgramEnded{exitCode}; }
    ui::InstanceFound acquireSingleInstance(const QString &, const QString &, const std::optional<QString> &) override
    {
        return {};
    }

    // While set, the clock stands at this time: a program's output that
    // carries the time (a footer) can then be compared with a baseline's
    // however long the two take.
    static inline std::optional<QDateTime> stoppedAt;

private:
    // A dialog in a benchmark is a fault of the benchmark: said on stderr, answered at once.
    static void unexpected(const char *kind, const QString &text)
    {
        std::fprintf(stderr, "benchmark: unexpected %s dialog: %s\n", kind, qPrintable(text));
    }
};

// The clock of the benchmarks stands still while one lives.
class StoppedClock {
public:
    StoppedClock() { BenchUi::stoppedAt = QDateTime::currentDateTime(); }
    ~StoppedClock() { BenchUi::stoppedAt.reset(); }
    StoppedClock(const StoppedClock &) = delete;
    StoppedClock &operator=(const StoppedClock &) = delete;
};

// Every benchmark runs its work first unmeasured for at least this long (at
// least once), unless --benchmark_min_warmup_time says otherwise: the heap,
// the file's pages in memory and the statements kept by the connection are
// then the same for each benchmark of a pair, whichever of the two runs first
// in its process.
inline constexpr const char *kWarmUpFlag = "--benchmark_min_warmup_time";
inline constexpr const char *kWarmUpDefault = "--benchmark_min_warmup_time=0.2";

// The main of a benchmark executable.
inline int runBenchmarks(int argc, char **argv)
{
    std::vector<char *> args(argv, argv + argc);
    if (std::none_of(args.begin(), args.end(),
                     [](const char *a) { return std::strncmp(a, kWarmUpFlag, std::strlen(kWarmUpFlag)) == 0; }))
        args.insert(args.begin() + (argc > 0 ? 1 : 0), const_cast<char *>(kWarmUpDefault));
    args.push_back(nullptr);
    argc = int(args.size()) - 1;
    argv = args.data();

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Nothing a benchmark writes reaches the user's own settings.
    QTemporaryDir settingsDir;
    settings::setStoreFolder(settingsDir.path());
    ui::install(std::make_unique<BenchUi>());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
