#pragma once
// The settings of a control test kept in a folder of its own: the registry
// store and Config.ini live in a temporary folder while the object lives, and
// the stores are given back when it goes.
#include "core/Settings.h"
#include "platform/runtime/Registry.h"
#include <QTemporaryDir>

namespace testsupport {

class SettingsHome {
public:
    SettingsHome()
    {
        rt::reg::SetStoreFile(m_home.filePath(QStringLiteral("registry.ini")));
        ResetSettingsStore();
        SetRegBase(QStringLiteral("SOFTWARE\\Pelvarin\\velbo"),
                   {QStringLiteral("Postion"), QStringLiteral("Setting"), QStringLiteral("WzdFile"), QStringLiteral("RecentFile")});
        SetIniStore(m_home.filePath(QStringLiteral("Config.ini")));
    }
    ~SettingsHome()
    {
        ResetSettingsStore();
        rt::reg::SetStoreFile(QString());
    }
    SettingsHome(const SettingsHome&) = delete;
    SettingsHome& operator=(const SettingsHome&) = delete;

private:
    QTemporaryDir m_home;
};

} // namespace testsupport
