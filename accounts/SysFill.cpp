#include "accounts/SysFill.h"
#include "accounts/Accounts.h"
#include "core/ErrorLog.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "core/System.h"
#include "platform/db/Connection.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Shell.h"
#include "trees/GroupTree.h"
#include <QFileInfo>
#include <functional>

namespace {

// The value DBCopyRsByType writes for a source value of the given field type.
QVariant valueByKind(int fieldType, const QVariant& value)
{
    const QString s = value.isValid() && !value.isNull() ? rt::CStr(value) : QString();
    switch (db::GetFieldKind(fieldType)) {
    case 1:
        if (s.isEmpty())
            return QVariant();
        return rt::Val(s);
    case 2:
        if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate)
            return value;
        if (!s.isEmpty() && rt::IsDate(s))
            return rt::CDate(s);
        return QVariant();
    case 3:
        return rt::StrToBool(s);
    default:
        return s;
    }
}

// The loop the three copy routines share. putField copies one field of the
// current source row into the new destination row; afterRow runs before the
// row is written. Every step passes over its own error.
void copyLoop(db::Recordset* src, db::Recordset* dst, const std::function<void(int)>& putField,
              const std::function<void()>& afterRow)
{
    if (!src || !dst)
        return;
    int n = -1;
    try {
        n = src->RecordCount();
    } catch (...) {
        return;
    }
    if (n < 0)
        return;
    // The progress line shows once the main window is the shell; during the
    // start the fill runs before it and shows nothing.
    ui::ProgressScope progress(QStringLiteral("开始复制数据"));
    int i = 1;
    while (true) {
        try {
            if (src->Eof())
                break;
        } catch (...) {
            break;
        }
        try {
            dst->AddNew();
        } catch (...) {
        }
        int fields = 0;
        try {
            fields = src->FieldCount();
        } catch (...) {
        }
        for (int f = 0; f < fields; ++f) {
            try {
                putField(f);
            } catch (...) {
            }
        }
        if (afterRow) {
            try {
                afterRow();
            } catch (...) {
            }
        }
        try {
            // A row the destination refuses is left out; the next one goes on
            // (also inside the caller's transaction).
            if (!dst->TryUpdate())
                dst->CancelUpdate();
        } catch (...) {
            try {
                dst->CancelUpdate();
            } catch (...) {
            }
        }
        try {
            src->MoveNext();
        } catch (...) {
            break;
        }
        if (n > 0)
            progress.SetValue(int(rt::Round(double(i) * 100.0 / n)));
        rt::DoEvents();
        ++i;
    }
}

QString dataFilePath(const QString& name) { return DataRoot() + QStringLiteral("/Data/") + name; }

} // namespace

QString DftCfgFilePath() { return dataFilePath(SoftParm().DftCfgFile); }

void DBCopyRecordset(db::Recordset* src, db::Recordset* dst, const QString& skipField)
{
    copyLoop(
        src, dst,
        [&](int f) {
            const QString name = src->FieldName(f);
            if (!skipField.isEmpty() && name == skipField)
                return;
            dst->SetValue(name, src->Value(f));
        },
        {});
}

void DBCopyRsByType(db::Recordset* src, db::Recordset* dst, const QString& /*unused*/)
{
    copyLoop(
        src, dst, [&](int f) { dst->SetValue(src->FieldName(f), valueByKind(src->FieldType(f), src->Value(f))); },
        {});
}

void DBCopyRsByTypeNewID(db::Recordset* src, db::Recordset* dst, long& nextID)
{
    copyLoop(
        src, dst, [&](int f) { dst->SetValue(src->FieldName(f), valueByKind(src->FieldType(f), src->Value(f))); },
        [&]() {
            const long id = nextID++;
            dst->SetValue(QStringLiteral("ID"), qlonglong(id));
        });
}

bool DBSysFillSingle(int direction, long id, const QString& listTable, const QString& detailTable,
                          const QString& keyField, db::Connection* fileDb)
{
    if (id == 0)
        return true;
    db::Connection* sys = gDbSys();
    db::Connection* from = direction == 1 ? fileDb : sys;
    db::Connection* to = direction == 1 ? sys : fileDb;
    const QString procName = QStringLiteral("GridDispImpExpSingle");
    try {
        if (!from || !to)
            rt::Raise(rt::errObjectNotSet);
        // ObjID-keyed details belong to list rows found by their ID.
        const QString listKey = keyField == QLatin1String("ObjID") ? QStringLiteral("ID") : keyField;
        const QString listSql = QStringLiteral("Select * From ") + listTable + QStringLiteral(" Where ") + listKey +
                                QStringLiteral("= ?");
        db::RecordsetPtr rsFrom = from->OpenRecordset(listSql, {qlonglong(id)});
        if (!rsFrom)
            rt::Raise(rt::errDatabase, from->LastError());
        if (rsFrom->Eof())
            rt::Raise(rt::errNoCurrentRecord, listTable + QStringLiteral(" 没有 ") + QString::number(id));
        db::RecordsetPtr rsTo = to->OpenRecordset(listSql, {qlonglong(id)});
        if (!rsTo)
            rt::Raise(rt::errDatabase, to->LastError());
        if (rsTo->Eof())
            rsTo->AddNew();
        for (int f = 0; f < rsFrom->FieldCount(); ++f) {
            try {
                rsTo->SetValue(rsFrom->FieldName(f), rsFrom->Value(f));
            } catch (const rt::Error& e) {
                if (e.number() != rt::errItemNotFound)
                    throw;
            }
        }
        rsTo->Update();

        if (!to->Execute(QStringLiteral("Delete From ") + detailTable + QStringLiteral(" Where ") + keyField +
                             QStringLiteral("= ?"),
                         {qlonglong(id)}, 600))
            rt::Raise(rt::errDatabase, to->LastError());
        db::RecordsetPtr detFrom = from->OpenRecordset(
            QStringLiteral("Select * From ") + detailTable + QStringLiteral(" Where ") + keyField + QStringLiteral("=?"),
            {qlonglong(id)});
        if (!detFrom)
            rt::Raise(rt::errDatabase, from->LastError());
        db::RecordsetPtr detTo =
            to->OpenRecordset(QStringLiteral("Select * From ") + detailTable + QStringLiteral(" Where 1=-1"));
        if (!detTo)
            rt::Raise(rt::errDatabase, to->LastError());
        if (detailTable.compare(QLatin1String("GridDisp"), Qt::CaseInsensitive) == 0) {
            DBCopyRecordset(detFrom.get(), detTo.get(), QStringLiteral("ID"));
        } else {
            long next = GetNewID(to, detailTable, QStringLiteral("ID"));
            DBCopyRsByTypeNewID(detFrom.get(), detTo.get(), next);
        }
        return true;
    } catch (const rt::Error& e) {
        rt::Err().Set(e);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
    }
    WriteErrorLog("mdlGridEx", procName);
    return false;
}

void DBSysInit()
{
    db::Connection* sys = gDbSys();
    if (!sys)
        return;
    std::unique_ptr<ui::BusyScope> wait;
    bool inTrans = false;
    try {
        db::RecordsetPtr rs = sys->OpenRecordset(QStringLiteral("Select * From SysInfo"), 300);
        if (!rs)
            return;
        const bool hasRow = !rs->Eof();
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

        const bool marked = hasRow ? sys->Execute(QStringLiteral("Update SysInfo Set ValueF=1"), 600)
                                   : sys->Execute(QStringLiteral("Insert Into SysInfo (ValueF) Values (1)"), 600);
        if (!marked)
            rt::Raise(rt::errDatabase, sys->LastError());
        if (inTrans && !sys->CommitTrans())
            rt::Raise(rt::errDatabase, sys->LastError());
        inTrans = false;
        return;
    } catch (const rt::Error& e) {
        rt::Err().Set(e);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
    }
    if (inTrans)
        sys->RollbackTrans();
    WriteErrorLog("mdlSystem", QStringLiteral("DBSysInit"));
}
