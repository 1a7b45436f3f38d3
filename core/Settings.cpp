#include "core/Settings.h"
#include "core/ErrorLog.h"
#include "core/Printers.h"
#include "core/SoftParm.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

using namespace rt::reg;

SettingsStoreState& SettingsStore()
{
    static SettingsStoreState s;
    return s;
}

void ResetSettingsStore()
{
    SettingsStore() = SettingsStoreState();
}

void SetRegBase(const QString& base, const QString& posKey, const QString& settingKey, const QString& wzdFileKey,
                const QString& recentFileKey)
{
    SettingsStoreState& s = SettingsStore();
    s.BaseKey = base;
    s.PosKey = base + QLatin1Char('\\') + posKey;
    s.SettingKey = base + QLatin1Char('\\') + settingKey;
    s.WzdFileKey = base + QLatin1Char('\\') + wzdFileKey;
    s.RecentFileKey = base + QLatin1Char('\\') + recentFileKey;
}

void SetRegBase(const QString& base, const QStringList& subKeys)
{
    auto at = [&](int i) { return i < subKeys.size() ? subKeys.at(i) : QString(); };
    SetRegBase(base, at(0), at(1), at(2), at(3));
}

void SetIniStore(const QString& iniFile)
{
    SettingsStoreState& s = SettingsStore();
    s.FileMode = 1;
    s.Ini = clsIniFile();
    s.Ini.SpecifyIni(iniFile, true);
    s.IniFile = iniFile;
}

namespace {

enum class ValueKind { Integer, Text, Empty, Null, Object, Currency };

ValueKind kindOf(const QVariant& v)
{
    if (!v.isValid())
        return ValueKind::Empty;
    const QMetaType t = v.metaType();
    if (t == QMetaType::fromType<std::nullptr_t>())
        return ValueKind::Null;
    if (t == QMetaType::fromType<RegCurrency>())
        return ValueKind::Currency;
    if (t.flags() & QMetaType::PointerToQObject)
        return ValueKind::Object;
    switch (t.id()) {
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return ValueKind::Integer;
    default:
        return ValueKind::Text;
    }
}

qint32 dwordOf(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? -1 : 0;
    return v.toInt();
}

} // namespace

QString RegValueText(const QVariant& value)
{
    switch (kindOf(value)) {
    case ValueKind::Empty:
    case ValueKind::Null:
    case ValueKind::Object:
        return QString();
    case ValueKind::Currency:
        return rt::NumText(value.value<RegCurrency>().Value);
    default:
        break;
    }
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return QString::number(value.toInt());
    default:
        return rt::CStr(value);
    }
}

QVariant RegReadValue(HKEY hive, const QString& keyPath, const QString& valueName, const QVariant& deflt, bool force)
{
    QVariant result = deflt;
    try {
        SettingsStoreState& s = SettingsStore();
        if (!force && s.FileMode == 1)
            return s.Ini.ReadStringEx(keyPath, valueName, RegValueText(deflt));
        HKEY key = 0;
        if (keyPath.isEmpty() || !OpenKey(hive, keyPath, &key))
            return result;
        int type = REG_NONE, bytes = 0;
        if (QueryValueInfo(key, valueName, &type, &bytes)) {
            if (type == REG_SZ) {
                QString text;
                if (bytes == 0)
                    result = QString();
                else if (QueryString(key, valueName, &text)) {
                    const int zero = text.indexOf(QChar(0));
                    result = zero >= 0 ? text.left(zero) : text;
                }
            } else if (type == REG_DWORD) {
                qint32 v = 0;
                if (QueryDword(key, valueName, &v))
                    result = int(v);
            }
        }
        CloseKey(key);
    } catch (...) {
    }
    return result;
}

void RegWriteValue(HKEY hive, const QString& keyPath, const QString& valueName, const QVariant& value, bool force)
{
    try {
        SettingsStoreState& s = SettingsStore();
        const ValueKind kind = kindOf(value);
        if (!force && s.FileMode == 1) {
            if (kind != ValueKind::Null && kind != ValueKind::Object)
                s.Ini.WriteString(keyPath, valueName, RegValueText(value));
            return;
        }
        if (kind != ValueKind::Integer && kind != ValueKind::Text)
            return; // currency, empty, null and objects have no registry form
        HKEY key = 0;
        if (keyPath.isEmpty() || !CreateKey(hive, keyPath, &key))
            return;
        if (kind == ValueKind::Integer)
            SetDword(key, valueName, dwordOf(value));
        else
            SetString(key, valueName, RegValueText(value));
        CloseKey(key);
    } catch (...) {
    }
}

QVariant GetRegSetting(const QString& valueName, const QVariant& deflt)
{
    return RegReadValue(HKEY_CURRENT_USER, SettingsStore().SettingKey, valueName, deflt, false);
}

void SaveRegSetting(const QString& valueName, const QVariant& value)
{
    RegWriteValue(HKEY_CURRENT_USER, SettingsStore().SettingKey, valueName, value, false);
}

qint32 RegReadDword(HKEY key, const QString& valueName, qint32 deflt)
{
    qint32 v = 0;
    return QueryDword(key, valueName, &v) ? v : deflt;
}

void ClearRegSetting()
{
    const QString key = SettingsStore().SettingKey;
    if (!key.isEmpty())
        DeleteKey(HKEY_CURRENT_USER, key);
}

void ClearRegPostion()
{
    const QString key = SettingsStore().PosKey;
    if (!key.isEmpty())
        RegDeleteKeyTree(HKEY_CURRENT_USER, key);
}

bool RegDeleteKeyTree(HKEY parent, const QString& subKey)
{
    HKEY key = 0;
    if (!OpenKey(parent, subKey, &key))
        return false;
    bool deleted = DeleteKey(key, QString());
    if (!deleted) {
        QString name;
        while (EnumKey(key, 0, &name)) {
            if (!RegDeleteKeyTree(key, name))
                break;
        }
        deleted = DeleteKey(key, QString());
    }
    CloseKey(key);
    return deleted;
}

// ---- per-user options ----

SysSettingValues& SysSetting()
{
    static SysSettingValues v;
    return v;
}

QString WorkFolder()
{
    const QString w = SysSetting().DftPathWork;
    return w.isEmpty() ? rt::App().Path : w;
}

namespace {

QString& driveRootOverride()
{
    static QString s;
    return s;
}

} // namespace

QString DriveRoot()
{
    if (!driveRootOverride().isEmpty())
        return driveRootOverride();
    const QString env = qEnvironmentVariable("VELBO_DRIVE_ROOT");
    return env.isEmpty() ? QDir::homePath() : env;
}

void SetDriveRoot(const QString& path)
{
    driveRootOverride() = path;
}

namespace {

// Reads the values of one load; a step that fails keeps its old value and
// remembers the error for the one log line at the end.
struct SettingLoader {
    bool failed = false;

    template <typename F>
    void step(F&& f)
    {
        try {
            f();
        } catch (const std::exception& e) {
            failed = true;
            rt::Err().Set(e);
        }
    }
    void integer(int& target, const QString& name, int deflt)
    {
        step([&] { target = rt::CLng(GetRegSetting(name, deflt)); });
    }
    void number(double& target, const QString& name, double deflt)
    {
        step([&] { target = rt::Val(rt::CStr(GetRegSetting(name, deflt))); });
    }
    void text(QString& target, const QString& name, const QString& deflt)
    {
        step([&] { target = rt::CStr(GetRegSetting(name, deflt)); });
    }
};

// Makes the folder when it is missing (its last level only); true when it was made.
bool createFolder(const QString& path)
{
    if (path.isEmpty() || QFileInfo(path).isDir())
        return false;
    return QDir().mkdir(path);
}

QString defaultPrinterName();

// Whether PrinterDftNamePre and PrinterDftNameAfter hold the stored names
// (LoadPrinterDftNames) since the last LoadSysSetting.
bool gPrinterNamesRead = false;

} // namespace

void LoadSysSetting()
{
    SysSettingValues& v = SysSetting();
    SettingLoader r;
    const QString soft = QString::number(SoftParm().SoftID);

    r.integer(v.RemindMinutes, QStringLiteral("RemindMinutes") + soft, 10);
    r.integer(v.ShowRemind, QStringLiteral("ShowRemind") + soft, 0);
    r.integer(v.ShowRemindMinutesFlag, QStringLiteral("ShowRemindMinutesFlag") + soft, 0);
    r.integer(v.ShowSysIcon, QStringLiteral("ShowSysIcon"), 1);
    r.integer(v.KeyDownAppend, QStringLiteral("KeyDownAppend"), 0);
    r.integer(v.KeyEnter, QStringLiteral("KeyEnter"), 0);
    r.integer(v.SkinType, QStringLiteral("SkinType"), 0);
    r.integer(v.SkinFile, QStringLiteral("SkinFile"), 2);
    r.text(v.SkinColor, QStringLiteral("SkinColor"), QStringLiteral("Blue"));
    r.text(v.SkinFontSize, QStringLiteral("SkinFontSize"), QStringLiteral("NormalSize"));
    r.text(v.SysFontSize, QStringLiteral("SysFontSize"), QStringLiteral("NormalSize"));
    r.integer(v.SkinSaveToolBar, QStringLiteral("SkinSaveToolBar"), 0);
    r.integer(v.VisualTheme, QStringLiteral("VisualTheme"), 2);
    r.integer(v.ShowIconSize, QStringLiteral("ShowIconSize"), 1);

    // Folders: the company folder at the drive root, the work folder in it.
    const QString corp = DriveRoot() + QLatin1Char('/') + SoftParm().CompanyFolder;
    const QString prog = rt::App().Path;
    r.step([&] {
        const QString earlierWork = v.DftPathWork;
        v.DftPathCorp = rt::CStr(GetRegSetting(QStringLiteral("DftPathCorp"), corp));
        if (createFolder(v.DftPathCorp) && !earlierWork.isEmpty() && QFileInfo(earlierWork).isDir())
            SaveRegSetting(QStringLiteral("DftPathWork"), earlierWork);
    });
    r.step([&] { createFolder(corp); });
    r.step([&] {
        v.DftPathWork = rt::CStr(GetRegSetting(QStringLiteral("DftPathWork"), corp + QLatin1Char('/') + rt::App().Title));
        createFolder(v.DftPathWork);
        createFolder(v.DftPathWork + QStringLiteral("/Data"));
    });
    const QString work = v.DftPathWork;
    const struct { QString* target; const char* name; const char* sub; } subFolders[] = {
        {&v.DftPathPhoto, "DftPathPhoto", "/Image"},
        {&v.DftPathMtl, "DftPathMtl", "/Price"},
        {&v.DftPathOutput, "DftPathOutput", "/Output"},
        {&v.DftPathBackup, "DftPathBackup", "/Backup"},
    };
    for (const auto& f : subFolders) {
        r.step([&] {
            *f.target = rt::CStr(GetRegSetting(QString::fromLatin1(f.name), work + QString::fromLatin1(f.sub)));
            createFolder(*f.target);
        });
    }
    r.step([&] {
        const QString log = rt::StateFolder() + QStringLiteral("/Log");
        if (!rt::App().StatePath.isEmpty())
            QDir().mkpath(rt::App().StatePath); // the state folder of the home is made on first use
        createFolder(log);
        v.DftPathLog = rt::CStr(GetRegSetting(QStringLiteral("DftPathLog"), log));
    });
    r.text(v.DftPathRpt, QStringLiteral("DftPathRpt"), prog + QStringLiteral("/Report"));

    r.integer(v.ShowHideRpt, QStringLiteral("ShowHideRpt"), 0);
    r.integer(v.PrintByType, QStringLiteral("PrintByType"), 0);
    r.integer(v.PrintAfter, QStringLiteral("PrintAfter"), 0);
    // The default printers wait for the first question (LoadPrinterDftNames).
    v.PrinterDftNamePre.clear();
    v.PrinterDftNameAfter.clear();
    gPrinterNamesRead = false;
    r.number(v.AutoLog, QStringLiteral("AutoLog"), 1);
    r.text(v.DftCK, QStringLiteral("DftCK"), QString());
    r.text(v.CurDept, QStringLiteral("CurDept"), QString());
    r.integer(v.AutoCKTip, QStringLiteral("AutoCKTip"), 1);
    r.number(v.AutoCalcCMtlAmount, QStringLiteral("AutoCalcCMtlAmount"), 0);
    r.number(v.DftPriceType, QStringLiteral("DftPriceType"), 0);
    r.number(v.UseFZUnit, QStringLiteral("UseFZUnit"), 0);

    if (r.failed)
        WriteErrorLog("mdlMain.", QStringLiteral("LoadSysSetting"));
    r.integer(v.ImgBrowMode, QStringLiteral("ImgBrowMode"), 1);
    rt::Err().Clear();
}

namespace {
QString defaultPrinterName()
{
    return gPrint().GetDftPrintName();
}
} // namespace

void LoadPrinterDftNames()
{
    if (gPrinterNamesRead)
        return;
    gPrinterNamesRead = true;
    SysSettingValues& v = SysSetting();
    SettingLoader r;
    // The printing system is asked only for a name that was never stored
    // (none: a text no printer name is).
    const QString none(QChar(1));
    QString pre = none, after = none;
    r.text(pre, QStringLiteral("PrinterDftNamePre"), none);
    r.text(after, QStringLiteral("PrinterDftNameAfter"), none);
    const QString printer = pre == none || after == none ? defaultPrinterName() : QString();
    v.PrinterDftNamePre = pre == none ? printer : pre;
    v.PrinterDftNameAfter = after == none ? printer : after;
    if (r.failed)
        WriteErrorLog("mdlMain.", QStringLiteral("LoadSysSetting"));
    rt::Err().Clear();
}
