/*
 * Points the process-wide settings state at temporary paths while a Sandbox object lives and sets
 * it back when the object goes. The tests build one on the stack before they touch any setting,
 * and the key constants match the base key it registers.
 */
#pragma once
// A program folder, a per-user store file and a drive root of their own for
// one test, with the settings store back in its start state.
#include "TestSupport.h"
#include "core/Settings.h"
#include "platform/runtime/Registry.h"
#include <QTemporaryDir>

namespace settingstest {

class Sandbox {
public:
    explicit Sandbox(bool fileMode = true, bool withData = false) : folder(withData)
    {
        rt::reg::SetStoreFile(m_home.filePath(QStringLiteral("registry.ini")));
        SetDriveRoot(m_home.filePath(QStringLiteral("drive")));
        QDir(m_home.path()).mkpath(QStringLiteral("drive"));
        ResetSettingsStore();
        rt::App().EXEName = QStringLiteral("velbo");
        SetRegBase(QStringLiteral("SOFTWARE\\Pelvarin\\velbo"),
                   {QStringLiteral("Postion"), QStringLiteral("Setting"), QStringLiteral("WzdFile"), QStringLiteral("RecentFile")});
        // Without this call no settings file is named, and SaveRegSetting writes to the per-user
        // store.
        if (fileMode)
            SetIniStore(folder.file(QStringLiteral("Config.ini")));
    }
    // The body runs before the members are destroyed, so nothing points into m_home any more when
    // its folder is deleted.
    ~Sandbox()
    {
        ResetSettingsStore();
        rt::reg::SetStoreFile(QString());
        SetDriveRoot(QString());
    }
    QString drive() const { return m_home.filePath(QStringLiteral("drive")); }
    QString registryFile() const { return m_home.filePath(QStringLiteral("registry.ini")); }

    testsupport::ProgramFolder folder;

private:
    QTemporaryDir m_home;
};

const QString kSetting = QStringLiteral("SOFTWARE\\Pelvarin\\velbo\\Setting");
const QString kPos = QStringLiteral("SOFTWARE\\Pelvarin\\velbo\\Postion");

// Opens the key only to see whether it is there, and gives the handle back.
inline bool keyExists(const QString& path)
{
    rt::reg::HKEY k = 0;
    if (!rt::reg::OpenKey(rt::reg::HKEY_CURRENT_USER, path, &k))
        return false;
    rt::reg::CloseKey(k);
    return true;
}

} // namespace settingstest
