#pragma once
// Printer selection and font lists.
//
// The program prints on "its default printer": the printer it has chosen for
// its own jobs, or the system's default printer while it has chosen none.
// clsPrint reads that default, switches it for a while (a bill printed on the
// printer of its goods group) and puts the earlier one back; the system's own
// default printer is never changed. Print jobs take the chosen printer through
// ApplyJobPrinter (core/ui/PrinterSystem.h).
//
// The printers themselves come from a PrinterPlatform: the installed printers
// (QPrinterInfo) once the start has named them (UseInstalledPrinters of
// core/ui/PrinterSystem.h), no printer before; tests install one of their own.
// The combo-box fillers and font lists are in core/ui/PrinterSystem.h.
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

// What the printing system offers.
class PrinterPlatform {
public:
    virtual ~PrinterPlatform() = default;
    // The installed printers, in the system's order.
    virtual QStringList PrinterNames() const = 0;
    // The system's default printer; "" when there is none.
    virtual QString SystemDefaultPrinter() const = 0;
    // The driver (make and model) and the port of an installed printer; both
    // "" for a printer that is not installed.
    virtual QString PrinterDriver(const QString& name) const = 0;
    virtual QString PrinterPort(const QString& name) const = 0;
};

// The platform in use (the installed printers unless a test set another).
PrinterPlatform& Printers();
// Installs a platform; null restores the default one.
void SetPrinterPlatform(std::shared_ptr<PrinterPlatform> platform);
// Names the default platform (the installed printers), which is then in use.
void SetDefaultPrinterPlatform(std::shared_ptr<PrinterPlatform> platform);
// The program's default printer: the chosen one, or the system default when
// none is chosen; "" when there is no printer.
QString ProgramDefaultPrinter();

// The printer the program's own jobs print on: the chosen one, or "" while
// the system default applies. Run-wide; not kept after the program ends.
QString JobPrinterName();
// Tells that the program's default printer has changed.
class PrinterNotifier : public QObject {
    Q_OBJECT
public:
    static PrinterNotifier& instance();
signals:
    void DefaultPrinterChanged(const QString& deviceName);
};

class clsPrint {
public:
    clsPrint() = default;
    // Puts back the default printer read last (SetPrinterAsDefault).
    ~clsPrint();
    clsPrint(const clsPrint&) = delete;
    clsPrint& operator=(const clsPrint&) = delete;

    // Makes DeviceName the program's default printer and announces it.
    bool SetDefaultPrinter(const QString& DeviceName, const QString& DriverName, const QString& PrinterPort);
    // Makes an installed printer the default (looked up by name alone).
    bool Win95SetDefaultPrinter(const QString& DeviceName);
    // Splits a printer-ports entry "driver,port[,further values]".
    static void GetDriverAndPort(const QString& buffer, QString& DriverName, QString& PrinterPort);
    // Makes an installed printer the default through its printer-ports entry;
    // false for an empty name or a printer without driver and port.
    bool WinNTSetDefaultPrinter(const QString& DeviceName);
    // The entry point callers use to switch the default printer. Asked for the
    // current printer it returns true and changes nothing.
    bool SetPrinterAsDefault(const QString& DeviceName);

    // The device name of the present default printer ("" when there is none).
    QString GetDftPrintName();
    // All printer names, each followed by "|", and one more "|" after the last
    // ("" when there is no printer): the list text of a grid column.
    QString GetCmbListString();

    // The printer-ports entry of an installed printer: driver, port and the two
    // time-outs, joined by ","; "" for a printer that is not installed.
    static QString PrinterPortsEntry(const QString& DeviceName);
    // All printer names, each ended by a zero character, with one more after
    // the last ("" when there is none).
    static QString PrinterPortsList();

    QString RememberedDefault() const { return m_dftName; }
    QString CurrentPrinter() const { return m_curName; }

private:
    QString m_dftName; // the default printer as GetDftPrintName read it last
    QString m_curName; // the printer this object last read or made the default
};

// The shared printer object of the run, made at its first use.
clsPrint& gPrint();

// Reads the default printers of the options page into SysSetting()
// (PrinterDftNamePre, PrinterDftNameAfter, core/Settings.h): the stored
// names, the program's default printer for one never stored. Asking the
// printing system takes a while (its plugin is loaded), so LoadSysSetting
// leaves them empty for the first user of the two to call this; later calls
// keep what was read, until the next LoadSysSetting.
void LoadPrinterDftNames();

// The version record of the running system.
struct OsVersionInfo {
    int MajorVersion = 0;
    int MinorVersion = 0;
    int BuildNumber = 0;
    int PlatformId = 0; // 1 Windows 9x family, 2 Windows NT family, 0 other systems
};
// The version record of this system: platform 0 (not a Windows system), the
// kernel's major and minor version.
OsVersionInfo ReadOsVersion();
// 1 on the 9x family, the major version on the NT family, 0 otherwise.
int OsVersionOf(const OsVersionInfo& v);
// The Windows name of a version record ("Windows XP", "" when unknown, "Failed"
// for another platform).
QString OsNameOf(const OsVersionInfo& v);
// The answers for this system: GetOsVersion gives 0 (no Windows family);
// GetOsName gives the system's own product name ("Debian GNU/Linux 12 ...").
int GetOsVersion();
QString GetOsName();

