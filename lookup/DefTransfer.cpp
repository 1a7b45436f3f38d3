/*
 * Moves one definition by choosing a source and a target connection from the direction and then
 * running one sequence of steps on the two. The source's list row is read before the target's
 * transaction opens, so a missing definition ends the call before anything is written. Inside the
 * transaction the list row is written, the old detail rows are deleted, and CopyRows adds the new
 * ones under a rule that settles their identifiers. A failed step raises, and the catch at the end
 * logs the error and hands its reason back as a Result.
 */
#include "lookup/DefTransfer.h"
#include "core/ErrorLog.h"
#include "core/RecordCopy.h"
#include "core/SysDb.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "trees/GroupTree.h"
#include <QSet>

namespace {

// Table and column names cannot be bound as parameters, so they are tested before they are joined
// into a statement.
bool isIdentifier(const QString& name) { return !name.isEmpty() && db::Connection::IsValidDatabaseName(name); }

bool isGridDisp(const QString& table) { return table.compare(QLatin1String("GridDisp"), Qt::CaseInsensitive) == 0; }

} // namespace

Result TransferDefinition(int direction, long id, const QString& listTable, const QString& detailTable,
                          const QString& keyField, db::Connection* other, const QString& otherName)
{
    if (id == 0 || (direction != 1 && direction != -1))
        return Result::Ok();
    try {
        db::Connection* sys = gDbSys();
        db::Connection* from = direction == 1 ? other : sys;
        db::Connection* to = direction == 1 ? sys : other;
        if (!from || !to)
            rt::Raise(rt::errObjectNotSet);
        if (!isIdentifier(listTable) || !isIdentifier(detailTable) || !isIdentifier(keyField))
            rt::Raise(rt::errInvalidPropertyValue, QStringLiteral("表名无效"));
        // With key ObjID and id 7 the list statement ends in "Where ID= ?" while the detail
        // statements keep "Where ObjID= ?"; another key names the same column in both tables.
        const QString listKey = keyField == QLatin1String("ObjID") ? QStringLiteral("ID") : keyField;
        const QString listSql = QStringLiteral("Select * From ") + listTable + QStringLiteral(" Where ") + listKey +
                                QStringLiteral("= ?");
        db::RecordsetPtr rsFrom = from->OpenRecordset(listSql, {qlonglong(id)});
        if (!rsFrom)
            rt::Raise(rt::errDatabase, from->LastError());
        if (rsFrom->Eof())
            rt::Raise(rt::errNoCurrentRecord, (direction == 1 ? otherName : QStringLiteral("系统数据库")) +
                                                  QStringLiteral("的") + listTable + QStringLiteral("中没有 ") +
                                                  QString::number(id));

        db::Transaction t(*to);
        db::RecordsetPtr rsTo = to->OpenRecordset(listSql, {qlonglong(id)});
        if (!rsTo)
            rt::Raise(rt::errDatabase, to->LastError());
        // Either the existing row or a new one is current from here on, so the loop below serves
        // both cases; on an existing row, fields the source lacks keep their values.
        if (rsTo->Eof())
            rsTo->AddNew();
        for (int f = 0; f < rsFrom->FieldCount(); ++f)
            if (rsTo->HasField(rsFrom->FieldName(f)))
                rsTo->SetValue(rsFrom->FieldName(f), rsFrom->Value(f));
        rsTo->Update();
        rsTo->Close();

        // The delete comes before the identifiers in use are gathered below, so this definition's
        // own old rows do not count as taken and their numbers are free for the rows coming in.
        if (!to->Execute(QStringLiteral("Delete From ") + detailTable + QStringLiteral(" Where ") + keyField +
                             QStringLiteral("= ?"),
                         {qlonglong(id)}, 600))
            rt::Raise(rt::errDatabase, to->LastError());
        db::RecordsetPtr detFrom = from->OpenRecordset(
            QStringLiteral("Select * From ") + detailTable + QStringLiteral(" Where ") + keyField + QStringLiteral("=?"),
            {qlonglong(id)});
        if (!detFrom)
            rt::Raise(rt::errDatabase, from->LastError());
        // The condition is never true: the set opens without rows and serves for adding.
        db::RecordsetPtr detTo =
            to->OpenRecordset(QStringLiteral("Select * From ") + detailTable + QStringLiteral(" Where 1=-1"));
        if (!detTo)
            rt::Raise(rt::errDatabase, to->LastError());
        RowCopyRule rule;
        rule.strict = true;
        // taken and next stand outside the branches because the rule holds their addresses until
        // CopyRows has run.
        QSet<qlonglong> taken;
        long next = 0;
        if (direction == -1) {
            // Another database collecting several grid types may already give
            // one of these identifiers to another grid type's column
            // (identifiers are taken again after the largest was deleted);
            // the import numbers columns anew, so such a column goes in with
            // that database's number.
            if (isGridDisp(detailTable)) {
                db::RecordsetPtr ids = to->OpenRecordset(QStringLiteral("Select ID From ") + detailTable);
                if (!ids)
                    rt::Raise(rt::errDatabase, to->LastError());
                for (; !ids->Eof(); ids->MoveNext())
                    taken.insert(qlonglong(rt::Val(ids->Text(QStringLiteral("ID")))));
            }
            rule.takenIDs = &taken;
        } else if (isGridDisp(detailTable)) {
            rule.skipField = QStringLiteral("ID");
            rule.skipCase = Qt::CaseInsensitive;
        } else {
            if (!LockNewID(to, detailTable))
                rt::Raise(rt::errDatabase, to->LastError());
            next = GetNewID(to, detailTable);
            if (next < 1)
                rt::Raise(rt::errDatabase, to->LastError());
            rule.nextID = &next;
            rule.kinds = RowCopyRule::ByTargetKind;
        }
        CopyRows(detFrom.get(), detTo.get(), rule);
        detFrom->Close();
        detTo->Close();
        if (!t.Commit())
            rt::Raise(rt::errDatabase, to->LastError());
        return Result::Ok();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        // Copied before the log is written, so the returned reason does not depend on what logging
        // leaves in Err.
        const QString why = rt::Err().Description;
        WriteErrorLog("mdlGridEx", QStringLiteral("GridDispImpExpSingle"), listTable + QLatin1Char(' ') + QString::number(id));
        return Result::Fail(why);
    }
}
