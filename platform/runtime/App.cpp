#include "platform/runtime/App.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace rt {

AppInfo& App()
{
    static AppInfo app;
    return app;
}

void InitApp(const QString& argv0)
{
    AppInfo& a = App();
    QString exe = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : argv0;
    QFileInfo fi(exe);
    a.EXEName = fi.completeBaseName();
    if (a.EXEName.isEmpty())
        a.EXEName = QStringLiteral("velbo");
    const QByteArray dir = qgetenv("VELBO_PROGRAM_DIR");
    a.Path = dir.isEmpty() ? fi.absolutePath() : QDir(QString::fromLocal8Bit(dir)).absolutePath();
}

static std::function<QDateTime()>& clockFn()
{
    static std::function<QDateTime()> fn;
    return fn;
}

QDateTime Now()
{
    if (clockFn())
        return clockFn()();
    QDateTime t = QDateTime::currentDateTime();
    QTime tm = t.time();
    t.setTime(QTime(tm.hour(), tm.minute(), tm.second())); // whole seconds, as the date type keeps them
    return t;
}

QDate Date() { return Now().date(); }

void SetClock(std::function<QDateTime()> clock) { clockFn() = std::move(clock); }

void FixClock(const QDateTime& at)
{
    SetClock([at] { return at; });
}

} // namespace rt

#include <cstdlib>

namespace rt {

static std::function<void(int)>& endFn()
{
    static std::function<void(int)> fn;
    return fn;
}

void End(int code)
{
    if (endFn())
        endFn()(code);
    std::exit(code);
}

void SetEndHandler(std::function<void(int)> handler) { endFn() = std::move(handler); }

std::function<void(int)> EndHandler() { return endFn(); }

void DoEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace rt

namespace {
// Local date-times go through the C library's time-zone code, which looks at
// /etc/localtime again at every conversion while TZ is unset: naming the zone
// file once lets it keep what it read (record sets convert a date per row).
struct PinTimeZone {
    PinTimeZone()
    {
        if (qEnvironmentVariableIsEmpty("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime")))
            qputenv("TZ", ":/etc/localtime");
    }
} pinTimeZone;
} // namespace
