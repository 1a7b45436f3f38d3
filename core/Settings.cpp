#include "core/Settings.h"
#include "platform/runtime/App.h"
#include <QDir>

SettingsStoreState& SettingsStore()
{
    static SettingsStoreState s;
    return s;
}

void SetRegBase(const QString& baseKey, const QStringList& subKeys)
{
    SettingsStore().BaseKey = baseKey;
    SettingsStore().SubKeys = subKeys;
}

void SetIniStore(const QString& iniFile)
{
    SettingsStore().IniFile = iniFile;
}

void SetPosStoreDb(db::Connection* c)
{
    SettingsStore().PosDb = c;
}

void LoadSysSetting()
{
    QDir(rt::App().Path).mkpath(QStringLiteral("Log"));
}
