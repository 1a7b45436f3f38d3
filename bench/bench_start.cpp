// The program's start to its first window beside a plain Qt Widgets program
// (bench_start_plain: a main window shown) in the same run. Run by hand:
//
//   build/bench/bench_start [--quick] [--reps N]
//
// Each start is a fresh process, timed from its start to its end; the
// program ends when its main window shows (VELBO_START_PROBE=window), the
// plain program likewise. The two take turns, one warm-up start each first;
// the figures are the medians. The program starts as an operator's would
// from the built program folder, its state (settings, system database copy,
// log) in a folder of the run's own (VELBO_STATE_DIR), on the platform the
// environment names (offscreen when none). The program is to take at most
// twice the plain program's time.
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// One start to its end; seconds, or -1 (printed).
double startOnce(const QString& exe, const QStringList& args, const QProcessEnvironment& env, QByteArray* shown = nullptr)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer t;
    t.start();
    p.start(exe, args);
    if (!p.waitForStarted(10000) || !p.waitForFinished(60000)) {
        std::printf("  %s did not end: %s\n", qPrintable(exe), p.readAllStandardError().left(400).constData());
        p.kill();
        p.waitForFinished(5000);
        return -1;
    }
    const double s = bench::Seconds(t);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::printf("  %s ended with %d: %s\n", qPrintable(exe), p.exitCode(), p.readAllStandardError().left(400).constData());
        return -1;
    }
    if (shown) *shown = p.readAllStandardOutput().trimmed();
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int reps = 15;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a = argv[i];
        if (a == "--quick") reps = 5;
        else if (a == "--reps" && i + 1 < argc) reps = std::max(1, std::atoi(argv[++i]));
        else return std::printf("usage: %s [--quick] [--reps N]\n", argv[0]), 2;
    }
    QTemporaryDir state;
    if (!state.isValid()) return std::printf("cannot make a state folder\n"), 1;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")) && !env.contains(QStringLiteral("DISPLAY")) &&
        !env.contains(QStringLiteral("WAYLAND_DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("VELBO_PROGRAM_DIR"));
    env.insert(QStringLiteral("VELBO_STATE_DIR"), state.path());
    env.insert(QStringLiteral("VELBO_REGISTRY_FILE"), state.filePath(QStringLiteral("registry.ini")));
    QProcessEnvironment programEnv = env;
    programEnv.insert(QStringLiteral("VELBO_START_PROBE"), QStringLiteral("window"));
    const QString program = QStringLiteral(VELBO_EXE), plain = QStringLiteral(VELBO_PLAIN_EXE);
    // The operator's settings as after the first run; the set list stays empty.
    {
        QFile ini(state.filePath(QStringLiteral("SysInfo.ini")));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[SysInfo]\r\nRunInfo=0\r\nShowDebug=0\r\nFirstRun=0\r\n[DBSet]\r\nDBType=0\r\n");
    }
    std::printf("bench_start: %s beside %s, %d starts a side, alternating (platform %s); load average %s\n", qPrintable(program),
                qPrintable(plain), reps, qPrintable(env.value(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("of the display"))),
                qPrintable(bench::LoadAverage()));
    // A warm-up start each: the state folder filled, the files in the page cache.
    QByteArray shown;
    if (startOnce(program, {}, programEnv, &shown) < 0 || startOnce(plain, {}, env) < 0) return 1;
    std::printf("  the program's first window: %s\n", shown.replace('\n', "; ").constData());
    bench::Results results;
    const bench::Pair p = bench::Alternate(
        "start to the first window", reps, [&] { return startOnce(program, {}, programEnv); }, [&] { return startOnce(plain, {}, env); });
    results.Time(QStringLiteral("start to the first window (plain Qt program as raw)"), p, 2.0);
    results.PrintSummary(QStringLiteral("The start to the first window beside a plain Qt Widgets program (median of %1, alternating)").arg(reps));
    return results.Unmet() ? 1 : 0;
}
