#pragma once
// Run-wide values of the program: the start-up values, the machine settings
// read from SysInfo.ini and the connection settings of the account sets.
#include "core/IniFile.h"
#include <QString>
#include <QStringList>

// Values that only the start sequence sets.
struct StartValues {
    QString ApproveCaption;   // "审核", or "Audit" with the English interface
    QString UnApproveCaption; // "反审", or "UnAudit"
    QString LocalIP;
    QString PCName;
    QString WinUserName;
    QString StartTimeKey;     // "yyyy-MM-dd HH:mm:ss" when the start finished
};
StartValues& Start();

// Section SysInfo of SysInfo.ini, read once at start.
struct SysInfoValues {
    QString TelePhone, Mobile, QQ, Email, URL, URLAdv;
    int RunInfo = 0;
    int ShowDebug = 0;
    int FirstRun = 0;
    int HTProjName = 0;
    int AnitCodeMode = 0;
    QStringList ExternExe = QStringList(5, QString()); // keys 1ExternExe .. 5ExternExe
    double LanMul = 0, LanDebug = 0, LanKind = 0;
    QString URLPut;           // from web.ini
};
SysInfoValues& SysIni();

// The run-wide INI object on SysInfo.ini.
clsIniFile& gIniSys();

// Connection settings of the account sets (section DBSet, or the chosen set).
struct DBSettingValues {
    int DBType = 0;           // 0 single-user file, 1 server
    QString DBSource;         // server address
    QString DBUser;
    QString DBPwd;            // plain password
    QString DBProj;           // the server's management database
    QString DBName;           // the open set's database (file or server database)
};
DBSettingValues& DBSetting();

// The folder that holds Data/: the program folder's parent when RunInfo is 1,
// otherwise the program folder.
QString DataRoot();
// The file of Data/ that the run writes (the system database): the one under
// the data root in a portable folder, else the operator's copy in the state
// folder, copied from the shipped file the first time.
QString WritableDataFile(const QString& name);
QString SysInfoIniPath();

// Step 4 of the system initialisation: binds SysInfo.ini, reads section SysInfo,
// runs the first-run set-up (which ends the program) and prepares web.ini.
void InitIniInfo();
// The component set-up of the first run: its advice message and the count
// RegTimes of section SysInfo; from the second set-up on it ends the program.
void RunControlSetup(bool unused = false);
// False: the program runs as what it was built for.
bool IsWow64();
// Step 5: reads section DBSet. A DBType that is not a number raises error 13.
void ReadDBSetting();
