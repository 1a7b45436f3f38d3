#pragma once
// The settings store: named values that the program remembers between runs,
// kept under key paths ("SOFTWARE\Pelvarin\<program>\Setting" ...). It starts
// on the per-user store (platform/runtime/Registry.h) and, once a file has been
// named (Config.ini in the program folder), keeps ordinary values in that file,
// the key path serving as the section name. A forced call still goes to the
// per-user store. Nothing here ever raises to its caller: a read that fails
// gives the default, a write that fails leaves nothing behind.
//
// Also: the per-user options read from the store at start (LoadSysSetting).
#include "core/IniFile.h"
#include "platform/runtime/Registry.h"
#include <QString>
#include <QStringList>
#include <QVariant>

struct SettingsStoreState {
    QString BaseKey;        // "SOFTWARE\Pelvarin\" + program file name
    QString PosKey;         // BaseKey + "\Postion"
    QString SettingKey;     // BaseKey + "\Setting"
    QString WzdFileKey;     // BaseKey + "\WzdFile"
    QString RecentFileKey;  // BaseKey + "\RecentFile"
    int FileMode = 0;       // 1 once SetIniStore named a file
    clsIniFile Ini;         // the file accessor of file mode
    QString IniFile;        // the named file ("" in registry mode)
};
SettingsStoreState& SettingsStore();
// Back to the state of process start (registry mode, no key paths); for tests.
void ResetSettingsStore();

void SetRegBase(const QString& base, const QString& posKey, const QString& settingKey, const QString& wzdFileKey,
                const QString& recentFileKey);
// The same with the four subkey names in that order (position, setting, account set, recent file).
void SetRegBase(const QString& base, const QStringList& subKeys);
void SetIniStore(const QString& iniFile);

// A value is a QVariant: short, int, bool and byte are integer kinds (REG_DWORD;
// true is -1); double, float, date, text and 64-bit numbers are text kinds
// (REG_SZ); an invalid QVariant is "empty" (the empty text in file mode,
// nothing in the registry); a null value of a type, a QObject* and RegCurrency
// write nothing in the registry, and null or object write nothing in file mode.
struct RegCurrency {
    double Value = 0;
};
Q_DECLARE_METATYPE(RegCurrency)

QVariant RegReadValue(rt::reg::HKEY hive, const QString& keyPath, const QString& valueName, const QVariant& deflt,
                      bool force = false);
void RegWriteValue(rt::reg::HKEY hive, const QString& keyPath, const QString& valueName, const QVariant& value,
                   bool force = false);
// The value's text as both backends write it ("1", "True", "2.5", "yyyy-MM-dd").
QString RegValueText(const QVariant& value);

// Named values under the setting key path. In file mode they come back as text.
QVariant GetRegSetting(const QString& valueName, const QVariant& deflt = QString());
void SaveRegSetting(const QString& valueName, const QVariant& value);

// A REG_DWORD of an open key; the default when missing, of another type or unreadable.
qint32 RegReadDword(rt::reg::HKEY key, const QString& valueName, qint32 deflt);

// Registry-only resets, whatever the file mode: the setting key (one key
// deletion, so a key with subkeys stays) and the position key with its tree.
void ClearRegSetting();
void ClearRegPostion();
// Deletes a key and everything below it; true when the key itself went.
bool RegDeleteKeyTree(rt::reg::HKEY parent, const QString& subKey);

// The per-user options, loaded by LoadSysSetting.
struct SysSettingValues {
    int RemindMinutes = 0, ShowRemind = 0, ShowRemindMinutesFlag = 0;
    int ShowSysIcon = 0, KeyDownAppend = 0, KeyEnter = 0;
    int SkinType = 0, SkinFile = 0;
    QString SkinColor, SkinFontSize, SysFontSize;
    int SkinSaveToolBar = 0, VisualTheme = 0, ShowIconSize = 0;
    QString DftPathCorp, DftPathWork, DftPathPhoto, DftPathMtl, DftPathOutput, DftPathBackup, DftPathLog, DftPathRpt;
    int ShowHideRpt = 0, PrintByType = 0, PrintAfter = 0;
    QString PrinterDftNamePre, PrinterDftNameAfter;
    double AutoLog = 0;
    QString DftCK, CurDept;
    int AutoCKTip = 0;
    double AutoCalcCMtlAmount = 0, DftPriceType = 0, UseFZUnit = 0;
    int ImgBrowMode = 0;
};
SysSettingValues& SysSetting();
// The work folder of the account sets: DftPathWork, or the program folder
// while it is empty.
QString WorkFolder();

// The root the company folder is made in (where the program folder's drive
// would be): VELBO_DRIVE_ROOT, else the user's home folder; a test may set it.
QString DriveRoot();
void SetDriveRoot(const QString& path); // "" restores the default

// Reads the per-user options and makes the default folders (company folder,
// work folder with Data, Image, Price, Output, Backup; Log in the program folder).
void LoadSysSetting();
