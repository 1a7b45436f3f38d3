/*
 * Copies list and detail definitions from a file database into the system database, with
 * SysInfo.ValueF as the mark that this has been done. DBSysInit checks the mark and the file
 * first, then hands the identifiers of three table pairs one by one to DBSysFillSingle, a thin
 * front to TransferDefinition. The copying and the mark share one transaction on gDbSys. Raised
 * errors end in the error log and do not reach the caller.
 */
#include "accounts/SysFill.h"
#include "accounts/Accounts.h"
#include "core/ErrorLog.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "core/System.h"
#include "lookup/DefTransfer.h"
#include "platform/db/Connection.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Shell.h"
#include <QFileInfo>

namespace {

QString dataFilePath(const QString& name) { return DataRoot() + QStringLiteral("/Data/") + name; }

} // namespace

QString DftCfgFilePath() { return dataFilePath(SoftParm().DftCfgFile); }

bool DBSysFillSingle(int direction, long id, const QString& listTable, const QString& detailTable,
                     const QString& keyField, db::Connection* fileDb)
{
    return bool(TransferDefinition(direction, id, listTable, detailTable, keyField, fileDb, QStringLiteral("定义文件")));
}

void DBSysInit()
{
    db::Connection* sys = gDbSys();
    if (!sys)
        return;
    // Declared outside the try so that the busy state, once started, also covers the rollback and
    // the logging.
    std::unique_ptr<ui::BusyScope> wait;
    bool inTrans = false;
    try {
        db::RecordsetPtr rs = sys->OpenRecordset(QStringLiteral("Select * From SysInfo"), 300);
        if (!rs)
            return;
        const bool hasRow = !rs->Eof();
        // An empty SysInfo counts as 0, so the fill runs. hasRow is kept because it later decides
        // between Update and Insert.
        const int flag = hasRow ? int(rt::Val(rs->Text(QStringLiteral("ValueF")))) : 0;
        rs->Close();
        if (flag == 1)
            return;

        // The flag is set only after a complete fill, so a missing or broken
        // definition file is tried again at the next start.
        const QString path = DftCfgFilePath();
        if (SoftParm().DftCfgFile.trimmed().isEmpty() || !QFileInfo(path).isFile())
            return;
        wait = std::make_unique<ui::BusyScope>();
        db::Connection file;
        file.SetKind(db::KindFile);
        file.SetSource(path);
        if (!file.Open())
            return;

        struct Pair {
            const char* list;
            const char* idField;
            const char* detail;
            const char* key;
        };
        // The key column of the detail table holds the list row's identifier: OrderList ID 7 owns
        // the OrderField rows with ObjID 7.
        static const Pair pairs[] = {
            {"GridList", "GridType", "GridDisp", "GridType"},
            {"OrderList", "ID", "OrderField", "ObjID"},
            {"DBTblList", "ID", "DBTblField", "ObjID"},
        };
        inTrans = sys->BeginTrans();
        for (const Pair& p : pairs) {
            const QString list = QString::fromLatin1(p.list);
            db::RecordsetPtr rows = file.OpenRecordset(QStringLiteral("Select * From ") + list, 300);
            if (!rows)
                rt::Raise(rt::errDatabase, file.LastError());
            // The identifiers first: the transfer opens its own record sets.
            QList<long> ids;
            for (; !rows->Eof(); rows->MoveNext())
                ids << long(rt::Val(rows->Text(QString::fromLatin1(p.idField))));
            rows->Close();
            for (long id : ids)
                DBSysFillSingle(1, id, list, QString::fromLatin1(p.detail), QString::fromLatin1(p.key), &file);
        }
        file.Close();

        // Written before the commit, so the mark and the copied rows become visible together.
        const bool marked = hasRow ? sys->Execute(QStringLiteral("Update SysInfo Set ValueF=1"), 600)
                                   : sys->Execute(QStringLiteral("Insert Into SysInfo (ValueF) Values (1)"), 600);
        if (!marked)
            rt::Raise(rt::errDatabase, sys->LastError());
        // A failed commit raises while inTrans is still true, which leads to the rollback below.
        if (inTrans && !sys->CommitTrans())
            rt::Raise(rt::errDatabase, sys->LastError());
        inTrans = false;
        return;
    } catch (const rt::Error& e) {
        rt::Err().Set(e);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
    }
    // Reached only from a catch; an error before BeginTrans has nothing to roll back and is just
    // logged.
    if (inTrans)
        sys->RollbackTrans();
    WriteErrorLog("mdlSystem", QStringLiteral("DBSysInit"));
}
