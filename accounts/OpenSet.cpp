#include "accounts/OpenSet.h"
#include "accounts/DbOpen.h"
#include "accounts/DbVersion.h"
#include "accounts/SetMaint.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SysParm.h"
#include "core/System.h"
#include "platform/db/Connection.h"
#include "platform/runtime/App.h"
#include "security/Permissions.h"
#include <QDir>
#include <QFileInfo>

QString DefaultSetFile()
{
    if (SysIni().RunInfo == 1)
        return NewSetTemplate(0);
    return QDir(WorkFolder()).filePath(rt::App().EXEName + QStringLiteral("Data.sys"));
}

Result OpenAccountSet(const SetLogin& login)
{
    Session& session = CurrentSession();
    if (!session.Db() || !session.Db()->IsOpen()) {
        const QString file = DefaultSetFile();
        if (SysIni().RunInfo != 1 && !QFileInfo::exists(file)) {
            const QString tmpl = NewSetTemplate(0);
            if (!CreateSetFile(tmpl, file))
                return Result::Fail(QStringLiteral("文件[") + tmpl + QStringLiteral("]无法复制到[") + file +
                                    QStringLiteral("]！"));
        }
        DBSettingValues& s = DBSetting();
        s.DBType = 0;
        s.DBSource = file;
        s.DBName = file;
        session.SetSetName(QString());
        if (!DBAdoConnect(session.DbRef()))
            return Result::Fail();
        if (!login || !login(session.Db()))
            return Result::Fail();
    }
    // What the work on a set needs in memory, in this order: the data version,
    // the lists with the system parameters, then the rights (which follow the
    // permission-group switch of the parameters).
    GetDBVer(session.Db());
    LoadParmSet();
    InitUserPermAll(0);
    session.AnnounceOpened();
    return Result::Ok();
}
