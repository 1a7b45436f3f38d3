#include "bills/order/OrderValues.h"
#include "bills/record/BillValueChecks.h"
#include "core/Session.h"
#include "platform/ui/Dialogs.h"

bool CheckOrderValues(OrderContext& ctx, OrderView& view)
{
    db::Connection* c = gDbAdo();
    if (!c || !ctx.Order)
        return true; // the save itself says there is no set or no bill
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
