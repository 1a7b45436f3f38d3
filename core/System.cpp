#include "core/System.h"
#include "core/Passwords.h"
#include "core/Printers.h"
#include "core/Settings.h"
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
    // The shipped file seeds the operator's copy when the settings live apart.
    return rt::WritableCopy(rt::ConfigFolder() + QStringLiteral("/SysInfo.ini"), rt::App().Path + QStringLiteral("/SysInfo.ini"));
}

QString DataRoot()
{
    if (SysIni().RunInfo == 1)
        return QFileInfo(rt::App().Path).absolutePath();
    return rt::App().Path;
}

QString WritableDataFile(const QString& name)
{
    const QString shipped = DataRoot() + QStringLiteral("/Data/") + name;
    if (rt::App().StatePath.isEmpty())
        return shipped;
    return rt::WritableCopy(rt::App().StatePath + QStringLiteral("/Data/") + name, shipped);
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

bool IsWow64()
{
    // A 32-bit program on a 64-bit system has no counterpart here.
    return false;
}

void RunControlSetup(bool)
{
    try {
        const QString cr = QStringLiteral("\r");
        ui::MsgBox(QStringLiteral("系统正在初始化配置控件，请在配置完后再重新启动程序，在第一次运行程序时会出现该提示，以后将不会出现！") + cr
                       + QStringLiteral(" 如果反复出现该提示，建议您仔细阅读查看一下 说明.txt，Windows Vista Win7及以上系统需要设置相应的权限才能安装！ ") + cr
                       + QStringLiteral(" 对于Windows XP(SP2)补丁及以下系统，可能会提示某些控件版本过旧，这个时候需暂时关闭杀毒软件再点击【强制绿化.bat】如果是64位操作系统点击【强制绿化-64.bat】操作。") + cr
                       + QStringLiteral(" 我们软件已经全部通过360安全认证和卡巴斯基，瑞星，金山毒霸等主流杀毒软件查杀无毒为绿色软件。") + cr
                       + QStringLiteral(" 请确认是否关闭了杀毒软件，确认关闭后再单击确定即可正确修复绿化，确保我们的软件能用之后，请立即重新开启相关杀毒软件！"),
                   ui::vbInformation);
        // The component registration of the original installation has nothing to run here.
        const int times = gIniSys().ReadInt(QStringLiteral("SysInfo"), QStringLiteral("RegTimes")) + 1;
        gIniSys().WriteString(QStringLiteral("SysInfo"), QStringLiteral("RegTimes"), QString::number(times));
        if (times > 1) {
            ui::MsgBox(QStringLiteral("系统检测到您的操作系统是[") + GetOsName()
                           + QStringLiteral("],如果反复出现该提示，对于Win7用户请在【控制面板】-【用户账户和家庭安全】-【用户帐户】-") + cr
                           + QStringLiteral("【更改用户账户控制设置】，进入后将滑块下移到底，然后重新启动计算机之后再运行软件！"),
                       ui::vbOKOnly);
            rt::End(0);
        }
    } catch (const rt::ProgramEnded&) {
        throw;
    } catch (...) {
    }
}

static void firstRunSetup()
{
    ClearRegSetting();
    ClearRegPostion();
    gIniSys().WriteString(QStringLiteral("SysInfo"), QStringLiteral("FirstRun"), QStringLiteral("0"));
    RunControlSetup(true);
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
            s.ExternExe[i] = readText(QStringLiteral("%1ExternExe").arg(i + 1), QString());
        s.LanMul = readNumber("LanMul", QStringLiteral("0"));
        s.LanDebug = readNumber("LanDebug", QStringLiteral("0"));
        s.LanKind = readNumber("LanKind", QStringLiteral("0"));

        if (s.LanKind == 1 && s.LanMul == 1) {
            Start().ApproveCaption = QStringLiteral("Audit");
            Start().UnApproveCaption = QStringLiteral("UnAudit");
        }
        if (s.FirstRun == 1)
            firstRunSetup();

        const QString web = rt::ConfigFolder() + QStringLiteral("/web.ini");
        if (!QFileInfo::exists(web)) {
            QFile f(web);
            f.open(QIODevice::WriteOnly);
        }
        clearAttributes(web);
        clsIniFile webIni;
        webIni.SpecifyIni(web, true);
        s.URLPut = webIni.ReadStringEx(QStringLiteral("SysInfo"), QStringLiteral("URLPut"), QString()).toString();
    } catch (const rt::ProgramEnded&) {
        throw;
    } catch (const std::exception&) {
        RunControlSetup(true);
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
