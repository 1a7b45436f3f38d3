/*
 * Builds the call lists that set up the browse form for each kind of record, and does small
 * lookups for that form. The picker functions touch no form: they append steps to a PickerPlan,
 * and the order of appending is the order in which the steps are later played, with Init or InitEx
 * first. They share one piece of state, the member switch glngUseMember(), which CustomerPicker
 * may set and then reads. The other functions read the open database or a record set handed in,
 * and report failure through Result.
 */
#include "records/RecordPickers.h"
#include "controls/ValueLists.h"
#include "core/Session.h"
#include "core/SoftParm.h"
#include "core/SysParm.h"
#include "grids/GridDisp.h"
#include "grids/GridLoad.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Error.h"
#include <QRegularExpression>

namespace {

// Table and field names cannot be bound as parameters and are joined into the statement text, so
// FindSameRecords tests them here first. Sys_Users passes; 2Users, dbo.Users and the empty text do
// not.
bool plainName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

const QString kDBTblList = QStringLiteral("DBTblList");

// Flag setters put 1 or 0 into number and leave text empty; SetParm and SetSqlCont pass 0 and
// carry their value in text.
PickerCall call(PickerCall::Kind kind, long number = 0, const QString& text = {}) { return {kind, number, text}; }

} // namespace

PickerPlan CustomerPicker(bool multi, const QString& caption)
{
    // This must come before the Init step, which reads the switch to choose list 3 over list 2.
    if (SoftParm().SoftID == 22)
        glngUseMember() = 1;
    PickerPlan p;
    p.calls << call(PickerCall::Init, glngUseMember() == 1 ? 3 : 2);
    if (!caption.isEmpty())
        p.calls << call(PickerCall::SetParm, 0, caption);
    p.calls << call(PickerCall::SetHideToolBar, 1) << call(PickerCall::SetShowProp, 0)
            << call(PickerCall::SetMulInsert, multi ? 1 : 0);
    return p;
}

PickerPlan VenderPicker(bool multi, const QString& caption)
{
    PickerPlan p;
    p.calls << call(PickerCall::Init, 1);
    if (!caption.isEmpty())
        p.calls << call(PickerCall::SetParm, 0, caption);
    p.calls << call(PickerCall::SetHideToolBar, 1) << call(PickerCall::SetShowProp, 0)
            << call(PickerCall::SetMulInsert, multi ? 1 : 0);
    return p;
}

PickerPlan EquipPicker(bool multi, const QString& sqlCont)
{
    PickerPlan p;
    // The condition step is added even when sqlCont is empty, unlike the caption step of the
    // customer and vendor pickers.
    p.calls << call(PickerCall::Init, 6) << call(PickerCall::SetHideToolBar, 1)
            << call(PickerCall::SetMulInsert, multi ? 1 : 0) << call(PickerCall::SetShowProp, 0)
            << call(PickerCall::SetSqlCont, 0, sqlCont);
    return p;
}

PickerPlan EmployeePicker(bool multi)
{
    PickerPlan p;
    p.calls << call(PickerCall::Init, 7) << call(PickerCall::SetShowProp, 0) << call(PickerCall::SetMulInsert, multi ? 1 : 0);
    return p;
}

PickerPlan UserPicker(bool multi, bool useGroups)
{
    PickerPlan p;
    p.calls << call(PickerCall::InitEx, useGroups ? 523 : 533, kDBTblList)
            << call(PickerCall::SetShowNav, useGroups ? 1 : 0) << call(PickerCall::SetMulInsert, multi ? 1 : 0)
            << call(PickerCall::SetHideToolBar, 1);
    return p;
}

PickerPlan UserExPicker(bool useGroups)
{
    PickerPlan p;
    p.overCaller = true;
    if (useGroups)
        p.calls << call(PickerCall::InitEx, 5121, kDBTblList) << call(PickerCall::SetShowNav, 1)
                << call(PickerCall::SetShowTree, 1);
    else
        p.calls << call(PickerCall::InitEx, 533, kDBTblList) << call(PickerCall::SetShowNav, 0);
    p.calls << call(PickerCall::SetHideToolBar, 1);
    return p;
}

PickerPlan ZLObjPicker()
{
    PickerPlan p;
    p.calls << call(PickerCall::InitEx, 4018, kDBTblList) << call(PickerCall::SetShowNav, 1)
            << call(PickerCall::SetHideToolBar, 1) << call(PickerCall::SetShowProp, 0);
    return p;
}

PickerPlan XMObjPicker()
{
    PickerPlan p;
    p.calls << call(PickerCall::InitEx, 4139, kDBTblList) << call(PickerCall::SetShowNav, 1)
            << call(PickerCall::SetShowProp, 0);
    return p;
}

bool UseUserGroups()
{
    // Just the text 1 counts as on, after trimming; 01 or True leave the groups off.
    return GetParmValue(QStringLiteral("UseGroup"), QStringLiteral("0")).trimmed() == QLatin1String("1");
}

QString FindSameStatement(const QString& field, const QString& table)
{
    // For Code and Goods the inner query lists the codes held by two or more rows, and the outer
    // one fetches those rows in full. Rows whose field is Null are not returned, since In does not
    // match Null.
    return QStringLiteral("Select * From ") + table + QStringLiteral(" Where ") + field + QStringLiteral(" In (Select ") +
           field + QStringLiteral(" From ") + table + QStringLiteral(" Group By ") + field +
           QStringLiteral(" Having Count(*) > 1)");
}

Result FindSameRecords(const QString& field, grid::GridModel* grid, const QString& table)
{
    if (!grid)
        return Result::Fail(QStringLiteral("没有表格"), rt::errInvalidCall);
    if (!plainName(field) || !plainName(table))
        return Result::Fail(QStringLiteral("字段或表名无效：") + table + QLatin1Char('.') + field, rt::errInvalidCall);
    db::Connection* c = gDbAdo();
    if (!c)
        return Result::Fail(QStringLiteral("没有打开的帐套"), rt::errDatabase);
    if (!LoadGridBySQL(grid, c, FindSameStatement(field, table)))
        return Result::Fail(c->LastError(), rt::errDatabase);
    return Result::Ok();
}

Result FillDetailInfo(db::Recordset* rs, long gridType, QString& first, QString& second)
{
    const std::shared_ptr<clsGridDisp> disp = gGridDisps() ? gGridDisps()->ByType(int(gridType)) : nullptr;
    if (!disp)
        return Result::Fail(QStringLiteral("没有表格定义：") + QString::number(gridType), rt::errInvalidCall);
    if (!rs || rs->IsClosed() || rs->Eof() || rs->Bof())
        return Result::Ok();
    // The texts are collected in locals and handed over after the loop, so a read that throws
    // halfway leaves first and second as the caller had them.
    QString a, b;
    try {
        // With a Count of 25 the loop visits positions 1 to 24: 1 to 19 go into a, 20 to 24 into
        // b. Skipped columns still use up their position, so hiding one does not move a later
        // column into the other block.
        for (int pos = 1; pos < disp->Count(); ++pos) {
            const clsGridCol& col = disp->Item(pos);
            if (col.Hidden || col.Key == QLatin1String("groupname"))
                continue;
            const QString value = rs->HasField(col.Key) ? rs->Text(col.Key) : QString();
            (pos < 20 ? a : b) += col.Caption + QStringLiteral(": ") + value + QStringLiteral("\r\n");
        }
    } catch (const rt::Error& e) {
        return Result::Fail(e.description(), e.number());
    }
    first = a;
    second = b;
    return Result::Ok();
}

Result GetProjOutEquipIDs(db::Connection& c, const QString& projectName, QString& ids)
{
    // Cleared first, so a failed query leaves an empty text and not the caller's old list.
    ids.clear();
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select ObjID From v_Equip_IODOut Where ProjName = ? Order By ID"), {projectName});
    if (!rs)
        return Result::Fail(c.LastError(), rt::errDatabase);
    QStringList out;
    // Repeated identifiers stay in the list, as the query has no Distinct: 12, 15, 12 gives
    // "12,15,12".
    for (; !rs->Eof(); rs->MoveNext())
        out << rs->Text(QStringLiteral("ObjID"));
    ids = out.join(QLatin1Char(','));
    return Result::Ok();
}

bool IsDateType(int fieldType)
{
    return db::GetFieldKind(fieldType) == 2;
}
