#include "core/Printers.h"
#include <QWidget> // before the controls, which hold widget pointers
#include "platform/forms/Intrinsics.h"
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSysInfo>
#include <QVersionNumber>

namespace {

// The installed printers. Without an application object (at the very end of
// the run) it reports no printers, so late restores do nothing.
class InstalledPrinters : public PrinterPlatform {
public:
    QStringList PrinterNames() const override
    {
        if (!QCoreApplication::instance())
            return {};
        return QPrinterInfo::availablePrinterNames();
    }
    QString SystemDefaultPrinter() const override
    {
        if (!QCoreApplication::instance())
            return {};
        return QPrinterInfo::defaultPrinterName();
    }
    QString PrinterDriver(const QString& name) const override
    {
        const QPrinterInfo info = find(name);
        if (info.isNull())
            return {};
        const QString model = info.makeAndModel().trimmed();
        // Queues without a driver description still print.
        return model.isEmpty() ? QStringLiteral("Generic") : model;
    }
    QString PrinterPort(const QString& name) const override
    {
        const QPrinterInfo info = find(name);
        if (info.isNull())
            return {};
        return QStringLiteral("queue:") + info.printerName();
    }

private:
    static QPrinterInfo find(const QString& name)
    {
        if (name.isEmpty() || !QCoreApplication::instance())
            return QPrinterInfo();
        if (!QPrinterInfo::availablePrinterNames().contains(name))
            return QPrinterInfo();
        return QPrinterInfo::printerInfo(name);
    }
};

// Kept to the very end of the run (never destroyed), since the shared printer
// object restores its default printer while the program shuts down.
std::shared_ptr<PrinterPlatform>& platformSlot()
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
    if (!p)
        p = std::make_shared<InstalledPrinters>();
    return *p;
}

void SetPrinterPlatform(std::shared_ptr<PrinterPlatform> platform)
{
    platformSlot() = std::move(platform);
    jobPrinter().clear();
}

QString JobPrinterName()
{
    return jobPrinter();
}

bool ApplyJobPrinter(QPrinter& printer)
{
    const QString name = deviceEntry();
    if (name.isEmpty())
        return false;
    printer.setPrinterName(name);
    return true;
}

PrinterNotifier& PrinterNotifier::instance()
{
    static auto* n = new PrinterNotifier();
    return *n;
}

// ---- clsPrint ----

clsPrint::~clsPrint()
{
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
    return list + kZero;
}

bool clsPrint::WinNTSetDefaultPrinter(const QString& DeviceName)
{
    if (DeviceName.isEmpty())
        return false;
    QString driver, port;
    GetDriverAndPort(PrinterPortsEntry(DeviceName), driver, port);
    if (driver.isEmpty() || port.isEmpty())
        return false;
    return SetDefaultPrinter(DeviceName, driver, port);
}

bool clsPrint::SetPrinterAsDefault(const QString& DeviceName)
{
    if (DeviceName == m_curName)
        return true;
    // The printer is chosen for the program's own jobs through its
    // printer-ports entry; the system's default stays as it is.
    return WinNTSetDefaultPrinter(DeviceName);
}

QString clsPrint::GetDftPrintName()
{
    m_dftName = deviceEntry();
    m_curName = m_dftName;
    return m_dftName;
}

void clsPrint::LoadCmbPrint(forms::ComboBox* cmbBox)
{
    const QString list = PrinterPortsList();
    GetDftPrintName();
    ParseComboxEx(cmbBox, list);
}

QString clsPrint::GetCmbListString()
{
    QString list = PrinterPortsList();
    list.replace(kZero, QLatin1Char('|'));
    return list;
}

void clsPrint::ParseComboxEx(forms::ComboBox* cmbBox, const QString& buffer)
{
    if (!cmbBox)
        return;
    cmbBox->Clear();
    QString rest = buffer;
    for (;;) {
        const int z = rest.indexOf(kZero);
        const QString name = z < 0 ? rest : rest.left(z);
        if (!name.trimmed().isEmpty())
            cmbBox->AddItem(name);
        if (z < 0)
            break;
        rest = rest.mid(z + 1);
    }
    for (int i = 0; i < cmbBox->ListCount(); ++i)
        if (cmbBox->List(i) == m_curName)
            cmbBox->SetListIndex(i);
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
    return QSysInfo::prettyProductName();
}

// ---- font lists ----

void LoadCmbFontNames(forms::ComboBox* cmbBox)
{
    if (!cmbBox)
        return;
    QStringList families;
    try {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            families = QFontDatabase::families();
    } catch (...) {
    }
    for (const QString& f : families) {
        try {
            cmbBox->AddItem(f);
        } catch (...) {
        }
    }
    try {
        cmbBox->SetText(QStringLiteral("宋体"));
    } catch (...) {
    }
}

void LoadCmbFontSize(forms::ComboBox* cmbBox)
{
    if (!cmbBox)
        return;
    struct Size {
        const char16_t* text;
        int quarterPoints;
    };
    static const Size chinese[] = {
        {u"初号", 168}, {u"小初", 144}, {u"一号", 105}, {u"小一", 96}, {u"二号", 87},
        {u"小二", 72},  {u"三号", 63},  {u"小三", 60},  {u"四号", 57}, {u"小四", 48},
        {u"五号", 42},  {u"小五", 36},  {u"六号", 30},  {u"小六", 27},
    };
    auto add = [cmbBox](const QString& text, int value) {
        try {
            cmbBox->AddItem(text);
            cmbBox->SetItemData(cmbBox->NewIndex(), value);
        } catch (...) {
        }
    };
    for (const Size& s : chinese)
        add(QString::fromUtf16(s.text), s.quarterPoints);
    add(QStringLiteral("8"), 32);
    add(QStringLiteral("9"), 36);
    for (int n = 10; n <= 36; n += 2)
        add(QString::number(n), 4 * n);
    try {
        cmbBox->SetListIndex(11);
    } catch (...) {
    }
}
