#include "platform/runtime/App.h"
#include <cstdlib>
#include <limits>
#include <string>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace rt {

AppInfo& App()
{
    static AppInfo app;
    return app;
}

// The program folder of an executable: VELBO_PROGRAM_DIR when set, else the
// executable's folder, or <prefix>/share/velbo for an installed one.
static QString programFolderOf(const QFileInfo& exe, bool* installed = nullptr)
{
    if (installed)
        *installed = false;
    const QByteArray dir = qgetenv("VELBO_PROGRAM_DIR");
    if (!dir.isEmpty())
        return QDir(QString::fromLocal8Bit(dir)).absolutePath();
    const QString beside = exe.absolutePath();
    if (!QFileInfo::exists(beside + QStringLiteral("/Data"))) {
        const QString shared = QDir::cleanPath(beside + QStringLiteral("/../share/velbo"));
        if (QFileInfo::exists(shared + QStringLiteral("/Data"))) {
            if (installed)
                *installed = true;
            return shared;
        }
    }
    return beside;
}

QString UseProgramFonts()
{
    if (!qEnvironmentVariableIsEmpty("FONTCONFIG_FILE"))
        return {}; // a configuration the operator chose stands
    const QFileInfo exe(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    const QString file = programFolderOf(exe) + QStringLiteral("/fonts/fonts.conf");
    if (!QFileInfo::exists(file))
        return {};
    qputenv("FONTCONFIG_FILE", QFile::encodeName(file));
    return file;
}

void InitApp(const QString& argv0)
{
    AppInfo& a = App();
    QString exe = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : argv0;
    QFileInfo fi(exe);
    a.EXEName = fi.completeBaseName();
    if (a.EXEName.isEmpty())
        a.EXEName = QStringLiteral("velbo");
    bool installed = false;
    a.Path = programFolderOf(fi, &installed);
    const StateFolders f = ChooseStateFolders(a.Path, installed);
    a.StatePath = f.State;
    a.ConfigPath = f.Config;
}

QString StateFolder()
{
    const AppInfo& a = App();
    return a.StatePath.isEmpty() ? a.Path : a.StatePath;
}

QString ConfigFolder()
{
    const AppInfo& a = App();
    return a.ConfigPath.isEmpty() ? a.Path : a.ConfigPath;
}

StateFolders ChooseStateFolders(const QString& programFolder, bool installed)
{
    const QString forced = qEnvironmentVariable("VELBO_STATE_DIR");
    if (!forced.isEmpty()) {
        const QString d = QDir(forced).absolutePath();
        return {d, d};
    }
    // A folder is writable when this user may write it and its mode gives
    // someone the right to (a folder without write bits is read-only by
    // intent, for the administrator too).
    const auto writable = [](const QFileInfo& f) {
        constexpr auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        return f.isDir() && f.isWritable() && (f.permissions() & anyWrite);
    };
    const QFileInfo folder(programFolder);
    const QFileInfo data(programFolder + QStringLiteral("/Data"));
    const bool portable = !installed && writable(folder) && (!data.exists() || writable(data))
        && !QFileInfo::exists(programFolder + QLatin1Char('/') + QLatin1String(kBuildOutputMark));
    if (portable)
        return {};
    return {QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/velbo"),
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/velbo")};
}

QString WritableCopy(const QString& target, const QString& shipped)
{
    const QString from = QFileInfo(shipped).absoluteFilePath();
    if (QFileInfo::exists(target) || !QFileInfo::exists(from) || QFileInfo(target).absoluteFilePath() == from)
        return target;
    QDir().mkpath(QFileInfo(target).absolutePath());
    // Copied under a passing name first, so that a broken copy is never taken for the file.
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    if (QFile::copy(from, part)) {
        QFile::setPermissions(part, QFile::permissions(part) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
        if (!QFile::rename(part, target))
            QFile::remove(part);
    }
    return target;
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
    // Whole seconds, as the date type keeps them: the local time of a second
    // is made once for the calls within it in one time zone (a zone given
    // anew makes it again at once).
    thread_local qint64 second = std::numeric_limits<qint64>::min();
    thread_local QDateTime at;
    thread_local std::string zone;
    thread_local bool zoneGiven = false;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 s = now >= 0 ? now / 1000 : (now - 999) / 1000;
    const char* tz = std::getenv("TZ");
    if (s != second || zoneGiven != (tz != nullptr) || (tz && zone != tz)) {
        at = QDateTime::fromSecsSinceEpoch(s);
        second = s;
        zoneGiven = tz != nullptr;
        zone = tz ? tz : "";
    }
    return at;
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
