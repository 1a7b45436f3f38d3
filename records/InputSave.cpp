/*
 * Carries a record from the input form's controls into its table and shows the result in the grid
 * the form was opened from. ProcSave drives it: SaveChecks, then WriteRecord, then
 * RefreshCallerRow, with InputFormState and InputContext handed through and changed along the way.
 * SaveChecks may clean control texts before the write reads them. WriteRecord restores
 * ctx.RecordID when it fails, and ProcSave updates the form state only after it succeeds. The
 * installed roll-ups are one process-wide object, called inside the write's transaction, so their
 * failure refuses the whole save.
 */
#include "records/InputSave.h"
#include "controls/ControlItems.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "grids/GridLoad.h"
#include "lookup/BillServices.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "records/Approval.h"
#include "records/InputAssets.h"
#include "records/InputRules.h"
#include "records/InputSubRows.h"
#include "records/InputTransfer.h"
#include "records/RecordRules.h"
#include "security/Permissions.h"
#include "trees/GroupTree.h"

namespace {

const char* kSource = "dlgInputEx";

class NoRollups : public InputRollups {
public:
    Result AfterSave(InputContext& ctx, long recordKey) override
    {
        WriteErrorLog("InputRollups", QStringLiteral("UpdateRelTableInfo"),
                      QStringLiteral("%1 %2").arg(ctx.TableName).arg(recordKey), QStringLiteral("no roll-ups installed"));
        // Ok rather than a failure: WriteRecord gives up the transaction on any failed roll-up, so
        // without an installed module no record could be saved.
        return Result::Ok();
    }
};

std::unique_ptr<InputRollups>& InstalledRollups()
{
    // Built on first use, so Rollups() has an object to dereference even when nothing was
    // installed.
    static std::unique_ptr<InputRollups> r = std::make_unique<NoRollups>();
    return r;
}

ControlItem* Item(InputContext& ctx, const char* key)
{
    // Null both when the form has no controls and when the layout lacks the key; callers test the
    // pointer before use.
    return ctx.Ctrls ? ctx.Ctrls->GetItem(QString::fromLatin1(key)) : nullptr;
}

void Warn(const QString& text) { ui::MsgBox(text, ui::vbExclamation); }
bool AskYes(const QString& text) { return ui::MsgBox(text, ui::vbYesNo | ui::vbQuestion) == ui::vbYes; }

void FocusOn(ControlItem* it)
{
    try {
        if (it)
            it->SetFocus();
    } catch (const rt::Error&) {
        // a hidden or disabled control keeps no focus
    }
}

// The columns of the table (lower case); empty when it cannot be read.
QStringList TableColumns(db::Connection& c, const QString& table)
{
    QStringList out;
    // The name is joined into the statement, since a table name cannot be a bound parameter; this
    // test must stay ahead of the query.
    if (!IsPlainSqlName(table))
        return out;
    // The condition 1=-1 matches no row, so only the column names come back, whatever the size of
    // the table.
    if (db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=-1")))
        for (int i = 0; i < rs->FieldCount(); ++i)
            out << rs->FieldName(i).toLower();
    return out;
}

// The first other row of the table whose column holds the value (by its
// ID); false when none. A test that cannot run is a failure.
Result OtherRowWith(db::Connection& c, const QString& table, const QString& column, const QString& value, long ownID,
                    bool& found, QString* stored = nullptr)
{
    found = false;
    // Table and column are joined in as text, so callers must have passed both through
    // IsPlainSqlName; the value and the ID are bound. With ownID 0 no row is left out, as the IDs
    // given here start at 1.
    const QString sql = QStringLiteral("Select ID, ") + column + QStringLiteral(" From ") + table + QStringLiteral(" Where ") +
                        column + QStringLiteral("=? And ID<>?");
    db::RecordsetPtr rs = c.OpenRecordset(sql, {value, qlonglong(ownID)});
    if (!rs)
        return Result::Fail(c.LastError());
    found = !rs->Eof();
    // The stored spelling is handed back because the database's comparison may match a text that
    // differs from the typed one, for example in letter case.
    if (found && stored)
        *stored = rs->Text(column);
    return Result::Ok();
}

// The rights rule of the maker and the table rules before a save.
bool IsCanSave(InputFormState& st, InputContext& ctx)
{
    const QString user = LoginUser().UserName;
    if (st.Oper == 3 && st.NeedAuth == 1 && !CanEditRecord(st.MsgID, st.ID, st.TableName))
        return false;
    // True only when operation 5 is denied to the operator. A form with MsgID 0 has no such right
    // to ask about and counts as not denied.
    const bool noAudit = st.MsgID != 0 && IsOperDenied(st.MsgID, 5);
    if (st.GridType == 4048) {
        if (st.Oper == 3 && noAudit) {
            bool own = false;
            // For grid type 4048 the record counts as the operator's own when any of these three
            // controls shows the login name. The texts on the form are compared, not the stored
            // row.
            for (const char* key : {"PrjManager", "FZMan", "JSMan"})
                if (ControlItem* it = Item(ctx, key); it && it->Text() == user)
                    own = true;
            if (!own) {
                Warn(QStringLiteral("只有具有项目管理审核权限能够修改项目信息，或者自己建立的项目能够修改自己的项目！ "));
                return false;
            }
        }
    } else if (st.GridType != 5122) {
        // A record without a maker may be changed by anyone; otherwise the maker or an operator
        // with operation 5 passes.
        if (st.BillMan != user && noAudit && !st.BillMan.isEmpty()) {
            Warn(QStringLiteral("只有具审核权限能够修改其他人的信息，无审核权限只能修改自己的信息！ "));
            return false;
        }
    }
    // A sub grid holding just its fixed rows has no referenced asset: with FixedRows 1, Rows 1
    // refuses and Rows 2 passes.
    if (st.GridTypeC > 0 && st.PropType == 6 && (!ctx.SubGrid || ctx.SubGrid->Rows() <= ctx.SubGrid->FixedRows())) {
        Warn(QStringLiteral("还未引用资产，请先引用再保存！"));
        return false;
    }
    return true;
}

// The field rules' checks of the entered values (not the leave-field rules,
// which have effects of their own).
bool RuleChecks(InputContext& ctx)
{
    // A refusal with an empty reason still stops the save, only without a message from here.
    if (const Result r = inputrules::CheckBeforeSave(ctx); !r) {
        if (!r.reason.isEmpty())
            Warn(r.reason);
        return false;
    }
    return true;
}

// The record read back: through the table's view, joined with its group
// table by the group field, or from the table.
db::RecordsetPtr ReadBack(InputFormState& st, InputContext& ctx)
{
    db::Connection* c = ctx.Conn;
    // A view name that is not plain does not end the read; it falls through to the joined or the
    // plain table read.
    if (!st.TableView.isEmpty() && IsPlainSqlName(st.TableView))
        return OpenRsByID(int(st.ID), c, st.TableView);
    if (!st.TGField.isEmpty() && !st.TableGroup.isEmpty() && IsPlainSqlName(st.TableGroup) && IsPlainSqlName(st.TableName)) {
        const QString key = st.TGField.toLower();
        // The group field picks both the join column and the names given to the group's code and
        // name. The RIGHT JOIN keeps the record when its group is missing, so a record without a
        // group is still read back.
        QString select;
        if (key == QLatin1String("objid"))
            select = QStringLiteral("Select G.Code As ObjCode,G.Name As ObjName, M.* From ") + st.TableGroup +
                     QStringLiteral(" As G RIGHT Join ") + st.TableName + QStringLiteral(" As M On G.ID=M.ObjID ");
        else if (key == QLatin1String("groupid") || key == QLatin1String("permid"))
            select = QStringLiteral("Select G.Code As GroupCode,G.Name As GroupName, M.* From ") + st.TableGroup +
                     QStringLiteral(" As G RIGHT Join ") + st.TableName + QStringLiteral(" As M On G.ID=M.") +
                     (key == QLatin1String("groupid") ? QStringLiteral("GroupID ") : QStringLiteral("PermID "));
        // A group field other than the three known ones gives no statement. The null result makes
        // RefreshCallerRow skip filling the row from the database.
        if (select.isEmpty()) {
            WriteErrorLog(kSource, QStringLiteral("SaveData"), st.TGField, QStringLiteral("no statement for the group field"));
            return nullptr;
        }
        return c ? c->OpenRecordset(select + QStringLiteral(" Where M.ID=?"), {qlonglong(st.ID)}) : nullptr;
    }
    return OpenRsByID(int(st.ID), c, st.TableName);
}

} // namespace

InputRollups& Rollups() { return *InstalledRollups(); }

void InstallInputRollups(std::unique_ptr<InputRollups> rollups)
{
    // Replacing the object destroys the former one, so a reference obtained from Rollups() must
    // not be kept across an installation.
    InstalledRollups() = rollups ? std::move(rollups) : std::make_unique<NoRollups>();
}

QString InputRelPath(const InputFormState& st, InputContext& ctx)
{
    if (st.ParentID <= 0 || st.TableGroup.isEmpty() || !IsPlainSqlName(st.TableGroup))
        return st.ParentPath;
    db::RecordsetPtr owner = OpenRsByID(int(st.ParentID), ctx.Conn, st.TableGroup);
    if (!owner || owner->Eof() || !owner->HasField(QStringLiteral("Code")))
        return st.ParentPath;
    // With ParentPath "Files" and an owner whose Code is A01 this gives "Files\A01". Without an
    // owner row or a Code column, the ParentPath stands alone.
    return st.ParentPath + QLatin1Char('\\') + owner->Text(QStringLiteral("Code"));
}

bool IsValidCrm(InputFormState& st, InputContext& ctx, bool force)
{
    if (!ctx.Conn || !ctx.Ctrls)
        return false;
    const QStringList columns = TableColumns(*ctx.Conn, st.TableName);
    // 0 until the new record has been written. After a first save by this form, its own ID is left
    // out, so saving again does not report the record as its own duplicate.
    const long own = st.IsAdd() && !st.Stored ? 0 : st.ID;
    for (const QString& raw : st.FieldList.split(QLatin1Char('|'))) {
        const QString key = raw.trimmed();
        if (key.isEmpty())
            continue;
        ControlItem* it = ctx.Ctrls->GetItem(key);
        if (!it)
            continue;
        // Line ends inside the text go too: "A", a line break and "B" become "AB". The control
        // keeps the cleaned text even when a later check refuses the save.
        QString text = it->Text().trimmed();
        text.remove(QLatin1Char('\r'));
        text.remove(QLatin1Char('\n'));
        if (text != it->Text())
            it->SetText(text);
        if (text.isEmpty())
            continue;
        if (!IsPlainSqlName(key) || !columns.contains(key.toLower())) {
            WriteErrorLog(kSource, QStringLiteral("IsValidCrm"), key, QStringLiteral("not a column of ") + st.TableName);
            continue;
        }
        bool found = false;
        QString stored;
        // A query that fails refuses the save in both modes, as found would otherwise read as "no
        // duplicate".
        if (const Result r = OtherRowWith(*ctx.Conn, st.TableName, key, text, own, found, &stored); !r) {
            WriteErrorLog(kSource, QStringLiteral("IsValidCrm"), key, r.reason);
            Warn(QStringLiteral("无法检查重复资料：") + r.reason);
            return false;
        }
        if (!found)
            continue;
        if (force) {
            Warn(key + QLatin1Char('[') + stored + QStringLiteral("]资料已经存在,不能保存，请修改后再保存!"));
            FocusOn(it);
            return false;
        }
        // Each duplicated field asks its own question; agreeing to one goes on to the next key,
        // and the first "no" ends the check.
        if (!AskYes(key + QLatin1Char('[') + stored + QStringLiteral("]资料已经存在，是否继续录入？"))) {
            FocusOn(it);
            return false;
        }
    }
    return true;
}

bool SaveChecks(InputFormState& st, InputContext& ctx)
{
    if (!ctx.Ctrls)
        return false;
    if (!IsValidData(*ctx.Ctrls))
        return false;
    if (!IsCanSave(st, ctx))
        return false;
    ControlItem* pwd = Item(ctx, "Pwd");
    ControlItem* pwdEx = Item(ctx, "PwdEx");
    if (pwd && pwdEx && pwd->Text() != pwdEx->Text()) {
        Warn(QStringLiteral("两次密码输入不一致！"));
        return false;
    }
    // Applies only to a GroupID control that is a combo box; an index below 0 means no entry is
    // chosen.
    if (ControlItem* g = Item(ctx, "GroupID"); g && g->cmbBox && g->cmbBox->ListIndex() < 0) {
        Warn(QStringLiteral("请选定分组！"));
        FocusOn(g);
        return false;
    }
    // Kind 2 refuses duplicates, any other positive kind asks. This runs before the code test and
    // the field rules, so both see the cleaned texts.
    if (const int kind = DuplicateCheckKind(st.TableGroup); kind > 0 && !st.TableName.isEmpty())
        if (!IsValidCrm(st, ctx, kind == 2))
            return false;
    if (st.TableName.compare(QLatin1String("HT_SFB"), Qt::CaseInsensitive) == 0)
        if (ControlItem* ss = Item(ctx, "SSMoney"))
            if (ControlItem* ys = Item(ctx, "YSMoney")) {
                // Equal amounts pass without a question: 1000 received against 1000 planned is
                // silent, 1200 against 1000 asks.
                const double got = rt::Val(ss->Text()), planned = rt::Val(ys->Text());
                if (got > planned &&
                    !AskYes(QStringLiteral("实际收款[%1]大于收付款计划金额[%2]，是否强制执行本次操作？").arg(got).arg(planned)))
                    return false;
            }
    if (st.IsAdd() && st.CheckCode == QLatin1String("1"))
        if (ControlItem* code = Item(ctx, "Code"); code && !code->Text().isEmpty() && ctx.Conn &&
                                                  IsPlainSqlName(st.TableName)) {
            bool found = false;
            const long own = st.Stored ? st.ID : 0;
            // Unlike in IsValidCrm, a failed query is only logged here: found stays false and the
            // save goes on without the question.
            if (const Result r = OtherRowWith(*ctx.Conn, st.TableName, QStringLiteral("Code"), code->Text(), own, found); !r)
                WriteErrorLog(kSource, QStringLiteral("ProcSave"), code->Text(), r.reason);
            if (found && !AskYes(QStringLiteral("编码[") + code->Text() + QStringLiteral("]已存在，是否继续增加？")))
                return false;
        }
    // Last, so the field rules run only on values that passed, or were confirmed in, the tests
    // above.
    return RuleChecks(ctx);
}

Result WriteRecord(InputFormState& st, InputContext& ctx, long& id, const InputSaveCall& call)
{
    id = 0;
    if (!ctx.Conn)
        return Result::Fail(QStringLiteral("没有打开的帐套"));
    if (!IsPlainSqlName(st.TableName))
        return Result::Fail(QStringLiteral("表名无效：") + st.TableName);
    db::Connection& c = *ctx.Conn;
    const long oldCtxID = ctx.RecordID;
    const bool isNew = st.IsAdd() && !st.Stored;
    // ctx.RecordID is set to the new ID before the commit, so every failing exit must go through
    // here; otherwise the form would keep the ID of a row that was never stored.
    auto fail = [&](const Result& r) {
        ctx.RecordID = oldCtxID;
        return r;
    };
    try {
        db::Transaction tr(c);
        db::RecordsetPtr rs;
        if (isNew) {
            // The ID is taken only after LockNewID succeeded, with both inside the transaction
            // that inserts the row.
            if (!LockNewID(&c, st.TableName))
                return fail(Result::Fail(c.LastError()));
            rs = c.OpenRecordset(QStringLiteral("Select * From ") + st.TableName + QStringLiteral(" Where 1=-1"));
            if (!rs)
                return fail(Result::Fail(c.LastError()));
            id = GetNewID(&c, st.TableName);
            if (id < 1)
                return fail(Result::Fail(c.LastError()));
            rs->AddNew();
            rs->SetValue(QStringLiteral("ID"), qlonglong(id));
            // Set only for a new row, and only when the form has a FilePath control and the table
            // a RelPath column.
            if (Item(ctx, "FilePath") && rs->HasField(QStringLiteral("RelPath")))
                rs->SetValue(QStringLiteral("RelPath"), InputRelPath(st, ctx));
        } else {
            id = st.ID;
            if (id < 1)
                return fail(Result::Fail(QStringLiteral("记录还未保存，无法修改！")));
            rs = c.OpenRecordset(QStringLiteral("Select * From ") + st.TableName + QStringLiteral(" Where ID=?"),
                                 {qlonglong(id)});
            if (!rs)
                return fail(Result::Fail(c.LastError()));
            // The row can be deleted while the form is open; without this test the controls would
            // be stored into an empty recordset.
            if (rs->Eof())
                return fail(Result::Fail(QStringLiteral("记录已经不存在，无法保存！")));
        }
        if (call.HeldWrite) {
            // The caller writes the record: nothing of this transaction stays.
            if (const Result r = StoreControlsIntoRecord(st, ctx, *rs, false); !r)
                return fail(r);
            // The edit still pending after the call is dropped, and returning before Commit leaves
            // the transaction uncommitted. The approval row, sub rows, roll-ups and asset rules
            // below do not run in this mode.
            const Result r = call.HeldWrite(*rs);
            if (rs->EditPending())
                rs->CancelUpdate();
            return r ? r : fail(r);
        }
        if (const Result r = StoreControlsIntoRecord(st, ctx, *rs); !r)
            return fail(r);
        // Must come before the steps below: the sub rows and the asset rules receive only the
        // context and have no other argument naming the new record.
        ctx.RecordID = id;
        if (st.NeedAuth > 0)
            if (const Result r = approval::AddEditAuthList(c, st.GridType, st.Caption, st.TableName, id); !r)
                return fail(r);
        if (st.GridTypeC > 0)
            if (const Result r = inputsub::SaveSubRows(ctx); !r)
                return fail(r);
        const long key = st.GridType == 4077 || st.GridType == 4106 ? 0 : id;
        if (const Result r = Rollups().AfterSave(ctx, key); !r)
            return fail(r);
        if (const Result r = AssetRules().AfterSave(ctx); !r)
            return fail(r);
        if (!tr.Commit())
            return fail(Result::Fail(c.LastError().isEmpty() ? QStringLiteral("提交失败") : c.LastError()));
        return Result::Ok();
    } catch (const rt::Error& e) {
        WriteErrorLog(kSource, QStringLiteral("ProcSave"), {}, e.description());
        // This branch also passes on the error number, which a standard exception does not carry.
        return fail(Result::Fail(e.description(), e.number()));
    } catch (const std::exception& e) {
        WriteErrorLog(kSource, QStringLiteral("ProcSave"), {}, QString::fromLocal8Bit(e.what()));
        return fail(Result::Fail(QString::fromLocal8Bit(e.what())));
    }
}

int RefreshCallerRow(InputFormState& st, InputContext& ctx, grid::GridModel* grid, int row, bool newRow)
{
    if (!grid)
        return 0;
    try {
        // Stays -1 unless a row is inserted below, which keeps the repeated row change at the end
        // from running for an existing row.
        int before = -1;
        if (row <= 0 || row >= grid->Rows()) {
            if (newRow) {
                before = grid->Row();
                row = GridInsertRow(grid, true);
            } else {
                // An existing record with no usable row number falls back to the grid's current
                // row; a current row among the fixed ones is a heading, so nothing is written.
                row = grid->Row();
                if (row < grid->FixedRows())
                    return 0;
            }
        }
        db::RecordsetPtr rs = ReadBack(st, ctx);
        if (rs && !rs->Eof())
            RefreshGridRowByRs(grid, rs.get(), row);
        const int groupCol = grid->ColIndex(QStringLiteral("GroupName"));
        // Taken from the combo's shown text, after the read-back, so it replaces whatever the
        // record put in that column.
        if (ControlItem* g = Item(ctx, "GroupID"); g && groupCol >= 0)
            grid->SetTextMatrix(row, groupCol, g->Text());
        if (st.PID != 0)
            grid->SetRowOutlineLevel(row, 1);
        // With row 5 current before and row 6 inserted, the selection goes to 5 and back to 6.
        // Setting 6 alone would be no change, as it is current already.
        if (newRow && before >= grid->FixedRows() && before != row && before < grid->Rows()) {
            // The new row became current while it was empty: the caller
            // follows the row change again now that it holds the record.
            grid->SetRow(before);
            grid->SetRow(row);
        }
        return row;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        // The record is already committed here, so a display failure is logged and does not turn
        // the save into a failed one.
        WriteErrorLog(kSource, QStringLiteral("SaveData"), {}, rt::Err().Description);
        return row;
    }
}

InputSaveOutcome ProcSave(InputFormState& st, InputContext& ctx, const InputSaveCall& call)
{
    InputSaveOutcome out;
    if (st.GridType == 5101)
        Warn(QStringLiteral("注意：流程选择不能保存！"));
    if (st.AuditShown && st.CheckFlag == 1) {
        Warn(QStringLiteral("单据记录已审核，不能再修改！"));
        return out;
    }
    if (st.MsgID != 0 && IsOperDeniedMsg(st.MsgID, st.TestedOper()))
        return out;
    if (st.ViewOnly()) {
        // Written and Hide stay false: the caller learns there is nothing left to save, and no row
        // is touched.
        out.Saved = true;
        return out;
    }
    // The field rules mark their changes in the context.
    st.Changed = st.Changed || ctx.Changed;
    // Print first writes and sets Saving; an OK without changes then skips checks and write and
    // only sets Hide. After a change, the whole path runs again.
    const bool again = st.Saving && !st.Changed;
    if (!again) {
        if (!SaveChecks(st, ctx))
            return out;
        long id = 0;
        // Read before Stored is set below, since the grid step still needs to know whether this
        // call inserted the record.
        const bool isNew = st.IsAdd() && !st.Stored;
        if (const Result r = WriteRecord(st, ctx, id, call); !r) {
            if (!r.reason.isEmpty())
                Warn(QStringLiteral("保存失败：") + r.reason);
            return out;
        }
        out.Written = true;
        st.TakenCodes.clear(); // stored with the record
        st.ID = id;
        ctx.RecordID = id;
        // IsAdd() may stay true for the form, so Stored is what makes the next save update this
        // row instead of inserting a second one.
        if (st.IsAdd())
            st.Stored = true;
        // Row 0 sends a new record into the insert branch. In held mode the row is left alone, as
        // this code stored nothing to read back.
        if (!st.InitEx && !call.HeldWrite)
            st.CallerRow = RefreshCallerRow(st, ctx, call.CallerGrid, isNew ? 0 : st.CallerRow, isNew);
    }
    out.Saved = true;
    // Copied before continuous add resets the state's row, so the caller still gets the row of the
    // record just saved.
    out.CallerRow = st.CallerRow;
    const bool continuous = call.ContinuousAdd && st.Oper != 3 && st.IsAdd();
    if (!continuous) {
        out.Hide = call.Close;
    } else {
        // The next record starts from the values just saved, with new codes.
        st.Stored = false;
        // The identity of the saved record is cleared before GetAutoCode runs; if the ID stayed,
        // the context would still point at the previous record.
        st.ID = 0;
        st.CallerRow = 0;
        ctx.RecordID = 0;
        GetAutoCode(st, ctx);
        out.NextRecord = true;
    }
    st.Changed = false;
    // Both flags must be cleared: the context's flag is merged into the state's at the next call,
    // and a leftover would cause another write.
    ctx.Changed = false;
    // False in continuous add, so the next record is checked and written even when the operator
    // leaves the carried-over values unchanged.
    st.Saving = !continuous;
    return out;
}
