#include "bills/order/OrderValues.h"
#include "bills/record/BillValueChecks.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"

Result VenderCodeOfName(db::Connection& c, const QString& name, const QString& current, QString& code)
{
    code.clear();
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select Code From Pub_Vender Where Name=? Order By Code"), {name});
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

bool CheckOrderVender(OrderContext& ctx, OrderView&)
{
    db::Connection* c = gDbAdo();
    ControlItem* vender = ctx.mCtrlItems ? ctx.mCtrlItems->GetItem(QStringLiteral("Vender")) : nullptr;
    if (!c || !ctx.Order || !vender)
        return true;
    const QString name = vender->Text();
    if (name.trimmed().isEmpty())
        return true;
    ControlItem* codeField = ctx.mCtrlItems->GetItem(QStringLiteral("CustomerCode"));
    // The code the Enter or the picker filled in, when the name is still that vendor's.
    const QString current = codeField ? codeField->Text() : ctx.Order->CustomerCode;
    QString code;
    const Result r = VenderCodeOfName(*c, name, current, code);
    QString refusal;
    if (!r)
        refusal = QStringLiteral("无法读取供应商[") + name + QStringLiteral("]的编号，单据没有保存，请稍后重新保存！") +
                  (r.reason.isEmpty() ? QString() : QStringLiteral("\r") + r.reason);
    else if (code.isEmpty())
        refusal = QStringLiteral("供应商[") + name +
                  QStringLiteral("]不在供应商资料中，单据没有保存！请在供应商栏按回车键或点击按钮选择供应商。");
    if (!refusal.isEmpty()) {
        ui::MsgBox(refusal, ui::vbExclamation);
        vender->SetFocus();
        return false;
    }
    ctx.Order->CustomerCode = code;
    ctx.Order->Vender = name;
    if (codeField && codeField->Text() != code)
        codeField->SetText(code);
    return true;
}

bool CheckOrderValues(OrderContext& ctx, OrderView& view)
{
    db::Connection* c = gDbAdo();
    if (!c || !ctx.Order)
        return true; // the save itself says there is no set or no bill
    if (!CheckOrderVender(ctx, view))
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
