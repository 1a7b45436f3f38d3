/*
 * Keeps the program's own choice of default printer apart from the system's, and reads and names
 * the version of the running system. The choice is one run-wide name; while it is empty, the
 * platform in use is asked for the system default. clsPrint objects write that name and announce
 * it through PrinterNotifier, and each remembers the default it read last and the printer it last
 * made current. GetDftPrintName has to be called before a switch, since nothing else records the
 * name the destructor goes back to.
 */
#include "core/Printers.h"
#include <QSysInfo>
#include <QVersionNumber>

namespace {

// No printer: what the program sees until the installed ones are named.
class NoPrinters : public PrinterPlatform {
public:
    QStringList PrinterNames() const override { return {}; }
    QString SystemDefaultPrinter() const override { return {}; }
    QString PrinterDriver(const QString&) const override { return {}; }
    QString PrinterPort(const QString&) const override { return {}; }
};

// Kept to the very end of the run (never destroyed), since the shared printer
// object restores its default printer while the program shuts down.
std::shared_ptr<PrinterPlatform>& platformSlot()
{
    static auto* p = new std::shared_ptr<PrinterPlatform>();
    return *p;
}

// Held apart from the platform in use, so that emptying that slot lets Printers() fall back to
// this one.
std::shared_ptr<PrinterPlatform>& defaultSlot()
{
    static auto* p = new std::shared_ptr<PrinterPlatform>();
    return *p;
}

QString& jobPrinter()
{
    static auto* name = new QString();
    return *name;
}

// The default-printer entry: the printer chosen for the program's jobs, or the
// system default.
QString deviceEntry()
{
    if (!jobPrinter().isEmpty())
        return jobPrinter();
    return Printers().SystemDefaultPrinter();
}

const QChar kZero(0);

} // namespace

PrinterPlatform& Printers()
{
    auto& p = platformSlot();
    // The fallback is stored, not just returned: once NoPrinters is in the slot it stays until one
    // of the two setters changes the slot.
    if (!p)
        p = defaultSlot() ? defaultSlot() : std::make_shared<NoPrinters>();
    return *p;
}

void SetPrinterPlatform(std::shared_ptr<PrinterPlatform> platform)
{
    platformSlot() = std::move(platform);
    // The chosen name belonged to the printers of the platform before.
    jobPrinter().clear();
}

void SetDefaultPrinterPlatform(std::shared_ptr<PrinterPlatform> platform)
{
    defaultSlot() = std::move(platform);
    // Without this a NoPrinters stored by an earlier Printers() call would stay in use.
    platformSlot().reset();
}

QString ProgramDefaultPrinter()
{
    return deviceEntry();
}

QString JobPrinterName()
{
    return jobPrinter();
}

PrinterNotifier& PrinterNotifier::instance()
{
    // Never destroyed, because the destructor of a static clsPrint can still announce a printer at
    // the end of the run.
    static auto* n = new PrinterNotifier();
    return *n;
}

// ---- clsPrint ----

clsPrint::~clsPrint()
{
    // An exception leaving a destructor would end the program. An object that never read or
    // switched a printer has both names empty, so the call changes nothing.
    try {
        SetPrinterAsDefault(m_dftName);
    } catch (...) {
    }
}

bool clsPrint::SetDefaultPrinter(const QString& DeviceName, const QString& DriverName, const QString& PrinterPort)
{
    Q_UNUSED(DriverName);
    Q_UNUSED(PrinterPort);
    if (DeviceName.isEmpty())
        return false;
    jobPrinter() = DeviceName;
    // A directly connected slot runs before m_curName is set: it finds the new name in
    // JobPrinterName() but still the earlier one in CurrentPrinter().
    emit PrinterNotifier::instance().DefaultPrinterChanged(DeviceName);
    m_curName = DeviceName;
    return true;
}

bool clsPrint::Win95SetDefaultPrinter(const QString& DeviceName)
{
    if (DeviceName.isEmpty())
        return false;
    if (!Printers().PrinterNames().contains(DeviceName))
        return false;
    jobPrinter() = DeviceName;
    emit PrinterNotifier::instance().DefaultPrinterChanged(DeviceName);
    m_curName = DeviceName;
    return true;
}

void clsPrint::GetDriverAndPort(const QString& buffer, QString& DriverName, QString& PrinterPort)
{
    DriverName.clear();
    PrinterPort.clear();
    const int a = buffer.indexOf(QLatin1Char(','));
    if (a < 0)
        return;
    DriverName = buffer.left(a);
    // The port is taken only where a second comma closes it: "drv,LPT1:,15,45" gives "drv" and
    // "LPT1:".
    const int b = buffer.indexOf(QLatin1Char(','), a + 1);
    if (b >= 0)
        PrinterPort = buffer.mid(a + 1, b - a - 1);
}

QString clsPrint::PrinterPortsEntry(const QString& DeviceName)
{
    if (DeviceName.isEmpty() || !Printers().PrinterNames().contains(DeviceName))
        return {};
    const PrinterPlatform& p = Printers();
    return p.PrinterDriver(DeviceName) + QLatin1Char(',') + p.PrinterPort(DeviceName) + QStringLiteral(",15,45");
}

QString clsPrint::PrinterPortsList()
{
    const QStringList names = Printers().PrinterNames();
    if (names.isEmpty())
        return {};
    QString list;
    for (const QString& n : names)
        list += n + kZero;
    // Printers A and B give A, zero, B, zero, zero; GetCmbListString turns that into "A|B||".
    return list + kZero;
}

bool clsPrint::WinNTSetDefaultPrinter(const QString& DeviceName)
{
    if (DeviceName.isEmpty())
        return false;
    QString driver, port;
    // The entry doubles as the check that the printer is installed: an unknown name has an empty
    // entry, which leaves driver and port empty.
    GetDriverAndPort(PrinterPortsEntry(DeviceName), driver, port);
    if (driver.isEmpty() || port.isEmpty())
        return false;
    return SetDefaultPrinter(DeviceName, driver, port);
}

bool clsPrint::SetPrinterAsDefault(const QString& DeviceName)
{
    // Compared with what this object remembers, not with the run-wide choice.
    if (DeviceName == m_curName)
        return true;
    // The printer is chosen for the program's own jobs through its
    // printer-ports entry; the system's default stays as it is.
    return WinNTSetDefaultPrinter(DeviceName);
}

QString clsPrint::GetDftPrintName()
{
    // Both names are set together, so a call made after a switch makes the switched printer the
    // one to go back to.
    m_dftName = deviceEntry();
    m_curName = m_dftName;
    return m_dftName;
}

QString clsPrint::GetCmbListString()
{
    QString list = PrinterPortsList();
    list.replace(kZero, QLatin1Char('|'));
    return list;
}

clsPrint& gPrint()
{
    static clsPrint p;
    return p;
}

// ---- system version ----

OsVersionInfo ReadOsVersion()
{
    OsVersionInfo v;
    // Only the leading numbers are read: "6.1.0-13-amd64" gives 6, 1 and 0.
    const QVersionNumber kernel = QVersionNumber::fromString(QSysInfo::kernelVersion());
    v.MajorVersion = kernel.majorVersion();
    v.MinorVersion = kernel.minorVersion();
    v.BuildNumber = kernel.microVersion();
    v.PlatformId = 0;
    return v;
}

int OsVersionOf(const OsVersionInfo& v)
{
    if (v.PlatformId == 1)
        return 1;
    // A record with platform 2 and version 5.1 gives 5 here and "Windows XP" in OsNameOf.
    if (v.PlatformId == 2)
        return v.MajorVersion;
    return 0;
}

QString OsNameOf(const OsVersionInfo& v)
{
    if (v.PlatformId == 1) {
        switch (v.MinorVersion) {
        case 0: return QStringLiteral("Windows 95");
        case 10: return QStringLiteral("Windows 98");
        case 90: return QStringLiteral("Windows Mellinnium");
        default: return {};
        }
    }
    if (v.PlatformId == 2) {
        switch (v.MajorVersion) {
        case 3: return QStringLiteral("Windows NT 3.51");
        case 4: return QStringLiteral("Windows NT 4.0");
        case 5:
            switch (v.MinorVersion) {
            case 0: return QStringLiteral("Windows 2000");
            case 1: return QStringLiteral("Windows XP");
            case 2: return QStringLiteral("Windows 2003");
            default: return {};
            }
        case 6: return QStringLiteral("Windows Vista");
        case 7: return QStringLiteral("Windows 7");
        case 8: return QStringLiteral("Windows 8");
        default: return {};
        }
    }
    return QStringLiteral("Failed");
}

int GetOsVersion()
{
    return OsVersionOf(ReadOsVersion());
}

QString GetOsName()
{
    const OsVersionInfo v = ReadOsVersion();
    if (v.PlatformId == 1 || v.PlatformId == 2)
        return OsNameOf(v);
    // OsNameOf would answer "Failed" for such a platform.
    return QSysInfo::prettyProductName();
}

