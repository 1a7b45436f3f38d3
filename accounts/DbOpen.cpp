#include "accounts/DbOpen.h"
#include "core/ErrorLog.h"
#include "core/System.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"

namespace {
// Every single-user account set opens with the program's own password.
const QString kFilePassword = QStringLiteral("kambri_830297");
} // namespace

bool DBAdoConnect(std::unique_ptr<db::Connection>& conn)
{
    try {
        if (conn)
            conn->Close();
        conn = std::make_unique<db::Connection>();
        const DBSettingValues& s = DBSetting();
        conn->SetKind(s.DBType);
        conn->SetSource(s.DBSource);
        conn->SetDBName(s.DBName);
        conn->SetUser(s.DBUser);
        conn->SetPassword(conn->Kind() == db::KindFile ? kFilePassword : s.DBPwd);
        if (conn->Open())
            return true;
        if (s.DBType == db::KindFile) {
            ui::MsgBox(conn->LastError() + QStringLiteral("连接失败！"), ui::vbOKOnly);
            conn->Close();
            conn.reset();
        }
        return false;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlSystem", QStringLiteral("DBAdoConnect"), rt::Err().Description);
        return false;
    }
}

void DBAdoDelTable(db::Connection* conn, const QString& tableName)
{
    try {
        if (!conn)
            rt::Raise(91);
        const QString sql = conn->Kind() == db::KindFile ? QStringLiteral("Delete * From ") + tableName
                                                         : QStringLiteral("Delete  From ") + tableName;
        if (!conn->Execute(sql, 600))
            rt::Raise(rt::errDatabase, conn->LastError());
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlSystem", QStringLiteral("DBAdoDelTable"), tableName, rt::Err().Description);
    }
}
