#include "accounts/OpenSet.h"
#include "accounts/DbMaint.h"
#include "accounts/DbOpen.h"
#include "accounts/DbVersion.h"
#include "accounts/SetMaint.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "core/System.h"
#include "goods/rules/GoodsDetailRows.h"
#include "lookup/ChangeNo.h"
#include "lookup/Lists.h"
#include "lookup/SetIndexes.h"
#include "lookup/SizeGroups.h"
#include "platform/db/Connection.h"
#include "platform/db/DecimalColumns.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "records/Attachments.h"
#include "records/ApprovalData.h"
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
    // A server set made while money and prices were doubles gets its fixed decimals.
    if (db::Connection* c = session.Db(); c && c->Kind() == db::KindServer)
        if (const QString why = db::UpgradeDecimalColumns(*c, NewSetTemplate(1)); !why.isEmpty())
            WriteErrorLog("mdlSystem", QStringLiteral("UpgradeDecimalColumns"), {}, why);
    // A set made before the goods detail tabs gets their columns and tables.
    if (db::Connection* c = session.Db())
        UpgradeGoodsDetailTables(*c);
    // A set made before the attachments of records and bills gets their tables.
    if (db::Connection* c = session.Db())
        if (const Result r = UpgradeAttachTables(*c); !r.ok)
            WriteErrorLog("mdlSystem", QStringLiteral("UpgradeAttachTables"), {}, r.reason);
    // A set made before bills counted their changes gets the column.
    if (db::Connection* c = session.Db())
        if (const Result r = AddChangeNoColumns(*c); !r.ok)
            WriteErrorLog("mdlSystem", QStringLiteral("AddChangeNoColumns"), {}, r.reason);
    // A set made before the approval engine gets its tables and columns.
    if (db::Connection* c = session.Db())
        UpgradeApprovalTables(*c);
    // A set made before the save's indexes gets them.
    if (db::Connection* c = session.Db())
        if (const Result r = AddSetIndexes(*c); !r.ok)
            WriteErrorLog("mdlSystem", QStringLiteral("AddSetIndexes"), {}, r.reason);
    GetDBVer(session.Db());
    InitSysComboList(session.Db()); // with the conversion tables and the system parameters
    InitColorGroups();
    InitSizeGroups();
    LoadUserGroupName();
    InitUserPermAll(0);
    if (const long base = GetGroupPermType(SoftParm().TableGroup))
        InitUserGroupPerm(base, LoginUser().UserID);
    session.AnnounceOpened();
    return Result::Ok();
}

QString NoOpenSetText()
{
    return QStringLiteral("当前没有打开的帐套，请先在【文件】-【切换用户】中打开帐套并登录！");
}

bool RequireOpenSet()
{
    db::Connection* c = gDbAdo();
    if (c && c->IsOpen() && LoginUser().LoggedIn)
        return true;
    ui::MsgBox(NoOpenSetText(), ui::vbExclamation);
    return false;
}

Result CompactOpenSet()
{
    Session& session = CurrentSession();
    db::Connection* open = session.Db();
    if (!open || !open->IsOpen())
        return Result::Fail(NoOpenSetText(), rt::errObjectRequired);
    // The same set again: the settings of the connection being compacted.
    auto again = std::make_unique<db::Connection>();
    again->SetKind(open->Kind());
    again->SetSource(open->Source());
    again->SetDBName(open->DBName());
    again->SetUser(open->User());
    again->SetPassword(open->Password());

    ui::LoginTimerPause pause;
    const QString why = DBCompactDatabase(session.DbRef()); // closes the set, tells the outcome
    bool reopened = false;
    {
        ui::BusyScope wait;
        reopened = again->Open();
    }
    const QString reason = again->LastError();
    session.DbRef() = std::move(again);
    if (!reopened) {
        session.CloseSet(); // announced: the windows show that no set is open
        session.LogOut();
        return Result::Fail(QStringLiteral("压缩后无法重新打开帐套：") + reason);
    }
    session.AnnounceOpened();
    return why.isEmpty() ? Result::Ok() : Result::Fail();
}
