#include "core/System.h"
#include "core/Passwords.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

StartValues& Start()
{
    static StartValues v;
    return v;
}

SysInfoValues& SysIni()
{
    static SysInfoValues v;
    return v;
}

clsIniFile& gIniSys()
{
    static clsIniFile ini;
    return ini;
}

DBSettingValues& DBSetting()
{
    static DBSettingValues v;
    return v;
}

QString SysInfoIniPath()
{
    return rt::App().Path + QStringLiteral("/SysInfo.ini");
}

QString DataRoot()
{
    if (SysIni().RunInfo == 1)
        return QFileInfo(rt::App().Path).absolutePath();
    return rt::App().Path;
}

static void clearAttributes(const QString& path)
{
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
}

static QString readText(const QString& key, const QString& deflt)
{
    return gIniSys().ReadStringEx(QStringLiteral("SysInfo"), key, deflt).toString();
}

static double readNumber(const QString& key, const QString& deflt)
{
    return rt::Val(readText(key, deflt));
}

static void firstRunSetup()
{
    // The per-user settings are cleared by the settings store; the component
    // set-up of the original installation has no counterpart here.
    gIniSys().WriteString(QStringLiteral("SysInfo"), QStringLiteral("FirstRun"), QStringLiteral("0"));
    ui::MsgBox(QStringLiteral("系统检测到您这是第一次运行系统，将做一些初始化的操作，请稍后重新启动程序！"), ui::vbInformation);
    rt::End(0);
}

void InitIniInfo()
{
    const QString path = SysInfoIniPath();
    bool wasMissing = false;
    try {
        if (!QFileInfo::exists(path)) {
            wasMissing = true;
            ui::MsgBox(QStringLiteral("系统文件 ") + QStringLiteral("SysInfo.ini") + QStringLiteral(" 丢失,程序将不能正常运行!"),
                       ui::vbExclamation);
            QFile f(path);
            f.open(QIODevice::WriteOnly);
        }
        clearAttributes(path);
        gIniSys().SpecifyIni(path, true);

        SysInfoValues& s = SysIni();
        s.TelePhone = readText("TelePhone", QString());
        s.Mobile = readText("Mobile", QString());
        s.QQ = readText("QQ", QString());
        s.Email = QStringLiteral("mailto:") + readText("Email", QString());
        s.URL = readText("URL", QString());
        s.URLAdv = readText("URLAdv", QString());
        // Without SysInfo.ini the program folder holds Data/, so the shared
        // template of a data root is never opened as a live account set.
        s.RunInfo = int(readNumber("RunInfo", wasMissing ? QStringLiteral("0") : QStringLiteral("1")));
        s.ShowDebug = int(readNumber("ShowDebug", QStringLiteral("1")));
        s.FirstRun = int(readNumber("FirstRun", QStringLiteral("0")));
        s.HTProjName = int(readNumber("HTProjName", QStringLiteral("0")));
        s.AnitCodeMode = int(readNumber("AnitCodeMode", QStringLiteral("0")));
        for (int i = 0; i < 5; ++i)
            s.ExternExe[i] = readText(QStringLiteral("ExternExe%1").arg(i + 1), QString());
        s.LanMul = readNumber("LanMul", QStringLiteral("0"));
        s.LanDebug = readNumber("LanDebug", QStringLiteral("0"));
        s.LanKind = readNumber("LanKind", QStringLiteral("0"));

        if (s.LanKind == 1 && s.LanMul == 1) {
            Start().ApproveCaption = QStringLiteral("Audit");
            Start().UnApproveCaption = QStringLiteral("UnAudit");
        }
        if (s.FirstRun == 1)
            firstRunSetup();

        const QString web = rt::App().Path + QStringLiteral("/web.ini");
        if (!QFileInfo::exists(web)) {
            QFile f(web);
            f.open(QIODevice::WriteOnly);
        }
        clearAttributes(web);
        clsIniFile webIni;
        webIni.SpecifyIni(web, true);
        s.URLPut = webIni.ReadStringEx(QStringLiteral("SysInfo"), QStringLiteral("URLPut"), QString()).toString();
    } catch (const rt::Error&) {
        rt::End(0);
    }
}

void ReadDBSetting()
{
    clsIniFile& ini = gIniSys();
    const QString sec = QStringLiteral("DBSet");
    DBSettingValues& d = DBSetting();
    d.DBSource = ini.ReadStringEx(sec, QStringLiteral("DBSource"), QStringLiteral("127.0.0.1")).toString();
    d.DBType = rt::CInt(ini.ReadStringEx(sec, QStringLiteral("DBType"), 0));
    d.DBUser = ini.ReadStringEx(sec, QStringLiteral("DBUser"), QStringLiteral("sa")).toString();
    d.DBPwd = DecodePwd(ini.ReadStringEx(sec, QStringLiteral("DBPwd"), QString()).toString());
    d.DBProj = ini.ReadStringEx(sec, QStringLiteral("DBProj"), rt::App().EXEName + QStringLiteral("_mgr")).toString();
}
