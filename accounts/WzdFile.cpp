/*
 * Holds the one connection to the management database and works out its file paths and project
 * name from RunInfo. The connection is made without kind or source, so the caller sets these
 * before opening it.
 */
#include "accounts/WzdFile.h"
#include "core/Settings.h"
#include "core/System.h"
#include "platform/db/Connection.h"
#include "platform/runtime/App.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

std::unique_ptr<db::Connection> mng;

QString DataFolder()
{
    return QDir(DataRoot()).filePath(QStringLiteral("Data"));
}

} // namespace

db::Connection* gDbMng()
{
    if (!mng)
        mng = std::make_unique<db::Connection>();
    return mng.get();
}

// Creates the connection first, so the reference never leads to an empty pointer. Replacing the
// object through it invalidates pointers taken earlier from gDbMng.
std::unique_ptr<db::Connection>& gDbMngRef()
{
    gDbMng();
    return mng;
}

QString MngFilePath()
{
    if (SysIni().RunInfo == 1)
        return QDir(DataFolder()).filePath(QStringLiteral("dbmngtest.sys"));
    return QDir(WorkFolder()).filePath(QStringLiteral("Data/dbmng.sys"));
}

QString MngSourcePath()
{
    return QDir(DataFolder()).filePath(QStringLiteral("dbmng.sys"));
}

QString MngBackupPath()
{
    // The server's project database is made from the shipped data source folder.
    return QDir(DataFolder()).filePath(QStringLiteral("pgsql/dbmng"));
}

QString MngProjectName()
{
    return SysIni().RunInfo == 1 ? QStringLiteral("vq_dbmng") : DBSetting().DBProj;
}
