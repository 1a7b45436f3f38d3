#include "bills/order/OrderValues.h"
#include "bills/record/BillValueChecks.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"

namespace {

// The code of the row of table (Pub_Vender, Pub_Customer) of that exact
// name: the one coded current when several share the name, else the first
// by code; empty when none has it.
Result codeOfName(db::Connection& c, const QString& table, const QString& name, const QString& current, QString& code)
{
    code.clear();
    db::RecordsetPtr rs =
        c.OpenRecordset(QStringLiteral("Select Code From ") + table + QStringLiteral(" Where Name=? Order By Code"), {name});
    if (!rs)
        return Result::Fail(c.LastError());
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString each = rs->Text(QStringLiteral("Code"));
        if (code.isEmpty())
            code = each;
        if (!current.isEmpty() && each == current) {
            code = each;
            break;
        }
    }
    return Result::Ok();
}

// The counterpart of the header's field (Vender or Customer) gives the bill
// its code; what refuses is shown, the focus in the field.
bool checkCounterpart(OrderContext& ctx, const QString& field, const QString& table, const QString& what)
{
    db::Connection* c = gDbAdo();
    ControlItem* party = ctx.mCtrlItems ? ctx.mCtrlItems->GetItem(field) : nullptr;
    if (!c || !ctx.Order || !party)
        return true;
    const QString name = party->Text();
    if (name.trimmed().isEmpty())
        return true;
    ControlItem* codeField = ctx.mCtrlItems->GetItem(QStringLiteral("CustomerCode"));
    // The code the Enter or the picker filled in, when the name is still that one's.
    const QString current = codeField ? codeField->Text() : ctx.Order->CustomerCode;
    QString code;
    const Result r = codeOfName(*c, table, name, current, code);
    QString refusal;
    if (!r)
        refusal = QStringLiteral("无法读取") + what + u'[' + name + QStringLiteral("]的编号，单据没有保存，请稍后重新保存！") +
                  (r.reason.isEmpty() ? QString() : QStringLiteral("\r") + r.reason);
    else if (code.isEmpty())
        refusal = what + u'[' + name + QStringLiteral("]不在") + what + QStringLiteral("资料中，单据没有保存！请在") + what +
                  QStringLiteral("栏按回车键或点击按钮选择") + what + QStringLiteral("。");
    if (!refusal.isEmpty()) {
        ui::MsgBox(refusal, ui::vbExclamation);
        party->SetFocus();
        return false;
    }
    ctx.Order->CustomerCode = code;
    if (field == QLatin1String("Vender"))
        ctx.Order->Vender = name;
    else
        ctx.Order->Customer = name;
    if (codeField && codeField->Text() != code)
        codeField->SetText(code);
    return true;
}

} // namespace

Result VenderCodeOfName(db::Connection& c, const QString& name, const QString& current, QString& code)
{
    return codeOfName(c, QStringLiteral("Pub_Vender"), name, current, code);
}

Result CustomerCodeOfName(db::Connection& c, const QString& name, const QString& current, QString& code)
{
    return codeOfName(c, QStringLiteral("Pub_Customer"), name, current, code);
}

bool CheckOrderVender(OrderContext& ctx, OrderView&)
{
    return checkCounterpart(ctx, QStringLiteral("Vender"), QStringLiteral("Pub_Vender"), QStringLiteral("供应商"));
}

bool CheckOrderCustomer(OrderContext& ctx, OrderView&)
{
    return checkCounterpart(ctx, QStringLiteral("Customer"), QStringLiteral("Pub_Customer"), QStringLiteral("客户"));
}

bool CheckOrderValues(OrderContext& ctx, OrderView& view)
{
    db::Connection* c = gDbAdo();
    if (!c || !ctx.Order)
        return true; // the save itself says there is no set or no bill
    if (!CheckOrderVender(ctx, view) || !CheckOrderCustomer(ctx, view))
        return false;
    BillDocument& doc = ctx.Doc();
    std::vector<double> before;
    for (const BillLine& l : doc.Lines)
        before.push_back(l.mtl ? l.mtl->Amount() : 0);
    int failed = -1;
    const Result r = CheckBillValues(*c, BillValueKind{ctx.OrderType, ctx.PropType}, doc, &failed);
    for (size_t i = 0; i < doc.Lines.size() && i < before.size(); ++i)
        if (doc.Lines[i].mtl && doc.Lines[i].mtl->Amount() != before[i])
            doc.NotifyLine(int(i)); // the quantity shown as it is stored
    if (r)
        return true;
    ui::MsgBox(r.reason, ui::vbExclamation);
    if (failed >= 0 && size_t(failed) < doc.Lines.size()) {
        doc.SelectLine(failed);
        view.SelectLine(doc.Lines[size_t(failed)].row);
    }
    return false;
}
