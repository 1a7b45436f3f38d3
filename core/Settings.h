#pragma once
// The settings store (per-user options under a key path, kept in Config.ini
// once the start has switched it there), the window-position store and the
// per-user options read from it.
#include <QString>
#include <QStringList>

namespace db { class Connection; }

struct SettingsStoreState {
    QString BaseKey;          // "SOFTWARE\Pelvarin\" + program file name
    QStringList SubKeys;      // "Postion", "Setting", "WzdFile", "RecentFile"
    QString IniFile;          // the store's INI file; empty = the per-user store
    db::Connection* PosDb = nullptr; // window positions live in RegPostion of this database
};
SettingsStoreState& SettingsStore();

void SetRegBase(const QString& baseKey, const QStringList& subKeys);
void SetIniStore(const QString& iniFile);
void SetPosStoreDb(db::Connection* c);

// Per-user options; also creates the default folders (Log/ among them).
void LoadSysSetting();
