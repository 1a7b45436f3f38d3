/*
 * Guards and confirms the edit, the delete and the line synchronisation of goods before
 * GoodsChange writes them. Each command takes the database it is given or else the session's,
 * tests the right, asks the operator, makes one rule call and shows that call's reason when it
 * fails. The edit puts a record editor between reading the stored row and saving it; that editor
 * is a replaceable function kept in one static. A false result covers refusal, cancelling and
 * failure alike, so a caller cannot tell them apart.
 */
#include "goods/forms/GoodsEditCommands.h"
#include "bills/SysLog.h"
#include "core/Session.h"
#include "core/ui/ModuleWindows.h"
#include "goods/rules/GoodsChange.h"
#include "platform/db/Connection.h"
#include "platform/forms/WaitCursor.h"
#include "platform/runtime/App.h"
#include "platform/ui/Dialogs.h"
#include "security/Permissions.h"

namespace {


// Line break inside the message texts.
const QString CR = QStringLiteral("\r");

// Until the record input form is built: the stand-in tells so.
std::optional<clsMtl> NotBuiltEditor(const clsMtl& goods, long msgID, QWidget*)
{
    // The record is named by its ID, not its code. The empty result then makes ProcEditMtl stop
    // without writing.
    ObjectAddEditArgs args;
    args.Oper = operEdit;
    args.GridType = 4;
    args.TableName = QStringLiteral("Pub_CJB");
    args.TableGroup = QStringLiteral("Pub_CJGroup");
    args.MsgID = msgID;
    args.RecordID = goods.ID;
    Openers().ObjectAddEdit(args);
    return std::nullopt;
}

// The function-local static is built on first use, so an editor can be installed at start-up
// whatever the order in which other statics are built. It is returned by reference because
// SetGoodsRecordEditor assigns through it.
GoodsRecordEditor& Editor()
{
    static GoodsRecordEditor editor = &NotBuiltEditor;
    return editor;
}

// The goods row of a code as a record; nothing when there is none.
std::optional<clsMtl> StoredGoods(db::Connection& c, const QString& code)
{
    // The code goes in as a parameter, so a quote inside it cannot break the statement.
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From Pub_CJB Where Code=?"), {code});
    // A recordset that did not open counts as no row, so callers have one empty case to handle.
    if (!rs || rs->Eof())
        return std::nullopt;
    clsMtl g;
    // The fields are taken over before the recordset is closed; the record stands on its own
    // afterwards.
    g.Serial(true, *rs);
    rs->Close();
    return g;
}

// A right of the command, told when denied; a form opened without a
// command identifier passes.
bool Denied(long msgID, int right) { return msgID != 0 && IsOperDeniedMsg(msgID, right); }

} // namespace

GoodsRecordEditor SetGoodsRecordEditor(GoodsRecordEditor editor)
{
    // Handing the earlier editor back lets a caller install its own for a while and then restore
    // it.
    GoodsRecordEditor before = Editor();
    // An empty function puts the default back, so ProcEditMtl can call Editor() without testing it
    // first.
    Editor() = editor ? std::move(editor) : GoodsRecordEditor(&NotBuiltEditor);
    return before;
}

bool ProcEditMtl(Session& session, QWidget* owner, const QStringList& codes, long msgID, db::Connection* on)
{
    db::Connection* c = on ? on : session.Db();
    if (!c || codes.isEmpty() || codes.first().isEmpty())
        return false;
    if (Denied(msgID, operEdit))
        return false;
    // Kept apart from the record, because the editor may return another code and the save still
    // has to find the row by this one.
    const QString oldCode = codes.first();
    GoodsUse use;
    if (const Result r = FindGoodsUse(*c, oldCode, use); !r) {
        ui::MsgBox(r.reason, ui::vbExclamation);
        return false;
    }
    if (use.InLines()) {
        const QString ask = QStringLiteral("该商品已经有出入库记录，不能再修改商品信息,修改后库存汇总将会产生问题！") + CR +
                            QStringLiteral("如果一定要修改该商品信息系统建议删除出入库资料中有关该商品资料信息再出库！") + CR +
                            QStringLiteral("管理员权限将可以对此修改，一定要修改该商品资料吗？");
        if (ui::MsgBox(ask, ui::vbOKCancel | ui::vbQuestion) != ui::vbOK)
            return false;
        // The quiet test is used here because this refusal has its own text. It comes after the
        // question, so an operator without the audit right is asked first and refused on OK.
        if (msgID != 0 && IsOperDenied(msgID, operAudit)) {
            ui::MsgBox(QStringLiteral("您需要商品资料审核权限，才能执行此操作！在【文件】-【操作员管理】或【用户管理】可以设置权限管理！"),
                       ui::vbExclamation);
            return false;
        }
    }
    // Read after the question is answered, so the editor starts from the row as it stands then,
    // not as it stood before the wait.
    std::optional<clsMtl> stored = StoredGoods(*c, oldCode);
    if (!stored) {
        ui::MsgBox(QStringLiteral("商品[%1]已经不存在！").arg(oldCode), ui::vbExclamation);
        return false;
    }
    std::optional<clsMtl> edited = Editor()(*stored, msgID, owner);
    if (!edited)
        return false;
    GoodsChangeOutcome outcome;
    // With A01 edited to A02, the save gets "A01" to find the row and a record whose Code is A02.
    if (const Result r = SaveGoodsChange(*c, oldCode, *edited, &outcome); !r) {
        ui::MsgBox(r.reason, ui::vbExclamation);
        return false;
    }
    // Logged after the save has succeeded, so a failed change leaves no entry. In the A01 example
    // the entry stands under A01 and reads "变更为 A02".
    if (outcome.codeChanged)
        AddLogInfoEx(oldCode, QStringLiteral("商品资料"), QStringLiteral("变更为 ") + edited->Code);
    // A save can succeed without having written; the caller then gets false and has no reason to
    // reload.
    return outcome.written;
}

bool ProcDelMtlInfo(Session& session, QWidget*, const QStringList& codes, long msgID, db::Connection* on)
{
    db::Connection* c = on ? on : session.Db();
    if (!c)
        return false;
    if (Denied(msgID, operDelete))
        return false;
    // Empty and repeated codes are dropped and the order is kept: A1, "", A1, B2 becomes A1, B2.
    // The comparison minds case, so A1 and a1 would both stay.
    QStringList chosen;
    for (const QString& code : codes)
        if (!code.isEmpty() && !chosen.contains(code))
            chosen << code;
    if (chosen.isEmpty()) {
        ui::MsgBox(QStringLiteral("没有选中行，无法删除!"), ui::vbExclamation);
        return false;
    }
    QString ask = QStringLiteral("是否删除下列行？删除后数据将不可恢复：");
    // The question names eight goods at most. With ten chosen it shows eight and "……", yet a Yes
    // deletes the ten.
    for (int i = 0; i < chosen.size() && i < 8; ++i) {
        const std::optional<clsMtl> g = StoredGoods(*c, chosen[i]);
        // A code without a stored row, or with an empty name, is listed by its code alone.
        ask += CR + chosen[i] + (g && !g->Name.isEmpty() ? u' ' + g->Name : QString());
    }
    if (chosen.size() > 8)
        ask += CR + QStringLiteral("……");
    if (ui::MsgBox(ask, ui::vbYesNo | ui::vbQuestion, rt::App().Title) != ui::vbYes)
        return false;
    QStringList deleted;
    if (const Result r = DeleteGoods(*c, chosen, &deleted); !r) {
        ui::MsgBox(r.reason, ui::vbExclamation);
        return false;
    }
    return !deleted.isEmpty();
}

bool UpdateMtlIO(Session& session, QWidget*, const QStringList& codes, long msgID, const QString& field,
                 db::Connection* on)
{
    db::Connection* c = on ? on : session.Db();
    if (!c)
        return false;
    if (msgID != 0 && IsOperDenied(msgID, operExec)) {
        ui::MsgBox(QStringLiteral("需要有商品资料执行权限才能执行此操作，管理员可以在【文件】-【操作员管理】或【用户管理】可以设置权限管理！"),
                   ui::vbExclamation);
        return false;
    }
    // Case is ignored. Every other field, the empty one included, selects the name and model
    // synchronisation.
    const bool unit = field.compare(QStringLiteral("Unit"), Qt::CaseInsensitive) == 0;
    if (unit) {
        if (ui::MsgBox(QStringLiteral("执行此同步操作将会把当前选定的商品出入库记录中的单位同步为同一种类型的单位，如果有的商品涉及多单位出库，切勿执行此操作！") +
                           CR + QStringLiteral("执行此操作将可以避免汇总时候出现同一个编码出现多个汇总的情况，确定执行此操作吗?"),
                       ui::vbOKCancel | ui::vbQuestion) != ui::vbOK)
            return false;
        if (ui::MsgBox(QStringLiteral("因为执行此操作将是不可逆转的操作，涉及多单位出入库记录的将被同步成一个单位！请认真考虑是否执行此操作，确认要同步点击确定执行此操作，如果还没想好请先取消！"),
                       ui::vbOKCancel | ui::vbQuestion, QStringLiteral("再次确认是否同步单位")) != ui::vbOK)
            return false;
    } else if (ui::MsgBox(QStringLiteral("执行此同步操作将会把当前选定的商品出入库记录中的名称、型号规格等内容同步为当前商品的名称、型号规格！") +
                              CR + QStringLiteral("执行此操作将可以避免汇总时候出现同一个编码出现多个汇总的情况，确定执行此操作吗?"),
                          ui::vbOKCancel | ui::vbQuestion) != ui::vbOK) {
        return false;
    }
    Result r;
    {
        // The block ends the wait cursor before the result message opens.
        forms::WaitCursor wait;
        r = SyncGoodsLines(*c, codes, unit);
    }
    if (!r) {
        ui::MsgBox(QStringLiteral("同步失败!") + CR + r.reason, ui::vbExclamation);
        return false;
    }
    ui::MsgBox(QStringLiteral("同步完成!"), ui::vbExclamation);
    return true;
}
