#include "bills/record/FollowOn.h"
#include "bills/record/BillTax.h"
#include "core/Money.h"
#include "bills/record/BillTxn.h"
#include "bills/record/StoredLines.h"
#include "bills/record/OrderStore.h"
#include "bills/record/RelExec.h"
#include "core/Session.h"
#include "goods/line/MtlGrid.h"
#include "goods/rules/MtlStock.h"
#include "lookup/OrderCode.h"
#include "lookup/OrderTables.h"
#include "platform/db/Connection.h"
#include "platform/db/WholeTransaction.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"

#include <QDate>

namespace {

bool orderSource(long t) { return t == 1 || t == 2; }
bool stockSource(long t) { return t == 6 || t == 31 || t == 41 || t == 53 || t == 6003; }

bool makes(long src, long target)
{
    if (orderSource(src))
        return target == 1 || target == 6 || target == 10 || target == 31 || target == 41;
    if (stockSource(src))
        return target == 33 || target == 42 || target == 51 || target == 1;
    return false;
}

bool replacesEarlier(long target) { return target == 31 || target == 41 || target == 33 || target == 42; }

QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

// A savepoint of the caller's transaction (also of one kept whole): taken
// back unless kept.
class Savepoint {
public:
    explicit Savepoint(db::Connection& c) : m_c(c), m_open(db::BeginWholeTrans(c)) {}
    ~Savepoint()
    {
        if (m_open)
            m_c.RollbackTrans();
    }
    bool IsOpen() const { return m_open; }
    bool Keep()
    {
        m_open = false;
        return m_c.CommitTrans();
    }
    void Drop()
    {
        if (m_open)
            m_c.RollbackTrans();
        m_open = false;
    }

private:
    db::Connection& m_c;
    bool m_open;
};

// Deletes one stored bill as the operator's delete does: its stock pairs and
// sources read first, then the rows (their stock and amounts leave the kept
// rows and totals), then the sources refreshed. Its pairs join checked: the stock is checked once the bill that
// replaces it is written, so that a replacement moving the same goods is not
// refused half way.
Result deleteGenerated(db::Connection& c, clsOrder& bill, QList<StockMove>& checked)
{
    Result r;
    const QList<StockMove> moves = StockMovesOfBill(c, bill.Code, &r);
    if (!r)
        return r;
    const QList<SourceRef> sources = StoredSourcesOfBill(c, bill, &r);
    if (!r)
        return r;
    if (Result lr = LockStockRows(c, moves); !lr)
        return lr;
    // The delete takes the bill out of the kept stock rows and the party totals.
    if (Result dr = DelOrder(c, bill); !dr)
        return dr;
    checked += moves;
    return RefreshSources(c, bill, sources);
}

// The bills of the target type generated from the source before and still
// as generated.
Result deleteEarlier(db::Connection& c, const clsOrder& src, long target, QList<StockMove>& checked)
{
    const QString head = GetOrderTableName(target);
    QList<clsOrderPtr> earlier;
    {
        db::RecordsetPtr rs = c.OpenRecordset(
            QStringLiteral("Select * From ") + head +
                QStringLiteral(" Where OldCode=? And OrderType=? And CheckFlag=0 And FlagE=0 And FlagF=0 Order By ID"),
            QVariantList{src.Code, qlonglong(target)});
        if (!rs)
            return DbFail(c, QStringLiteral("查找以前生成的单据"));
        for (; !rs->Eof(); rs->MoveNext()) {
            auto b = std::make_shared<clsOrder>();
            b->Serial(true, *rs);
            b->SetOrderType(target);
            earlier << b;
        }
    }
    for (const clsOrderPtr& b : earlier)
        if (Result r = deleteGenerated(c, *b, checked); !r)
            return r;
    return Result::Ok();
}

// The open quantity of a source line: its stored Amount less its stored
// AmountExec; the line's own Amount when it was never stored (or the source
// keeps its lines elsewhere).
Result openQuantity(db::Connection& c, const clsOrder& src, const clsMtl& line, double& open)
{
    open = line.Amount();
    const QString table = GetOrderDetailTableName(src.OrderType());
    if (line.ID <= 0 || (table != u"JXC_OrderCJB" && table != u"JXC_IOCKCJB"))
        return Result::Ok();
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select Amount, AmountExec From ") + table +
                                              QStringLiteral(" Where ID=? And BillCode=?"),
                                          QVariantList{line.ID, src.Code});
    if (!rs)
        return DbFail(c, QStringLiteral("读取源单明细"));
    if (!rs->Eof())
        open = rt::Val(rs->Text(QStringLiteral("Amount"))) - rt::Val(rs->Text(QStringLiteral("AmountExec")));
    open = StockRound(open);
    return Result::Ok();
}

// Numbers and inserts the header; a number another station stored first is
// replaced by the next free one.
Result numberAndAdd(db::Connection& c, clsOrder& order, const OrderListRow& def, const QString& dateText)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        OrderCodeRequest req;
        req.isBill = true;
        req.orderType = order.OrderType();
        req.preCode = def.PreCode;
        req.format = def.Format;
        req.date = dateText;
        req.userID = LoginUser().UserID;
        QString code;
        if (Result r = TakeOrderCode(&c, req, code); !r)
            return r;
        order.Code = code;
        Result r = AddNewOrder(c, order);
        if (r || r.number != errOrderCodeTaken)
            return r;
    }
    return Result::Fail(QStringLiteral("单据编号已被其他用户占用，请重试。"), errOrderCodeTaken);
}

// Stores the header and the lines of a made bill; the lines' amounts set the totals.
Result store(db::Connection& c, clsOrder& order, const OrderListRow& def, const QString& dateText,
             const QList<clsMtlPtr>& lines, int direction, const QString& warehouse, QList<StockMove> checked = {})
{
    double sumHK = 0, sumP = 0;
    const bool addsTax = LineGridAddsTax(def.ChildGridType);
    for (const clsMtlPtr& m : lines) {
        ApplyBillTax(addsTax, *m);
        sumHK += RoundMoney(m->SumHK());
        sumP += RoundMoney(m->SumP());
    }
    order.TotalSumHK = RoundMoney(sumHK);
    order.TotalPrice = RoundMoney(sumP);
    if (Result r = numberAndAdd(c, order, def, dateText); !r)
        return r;
    BillContent made;
    for (const clsMtlPtr& m : lines) {
        BillLine l;
        l.mtl = m; // the made bill's own lines: the save writes their identifiers into them
        made.Lines.push_back(std::move(l));
    }
    int fresh = 1;
    if (Result r = SaveMtls(c, order, made, direction, warehouse, fresh); !r)
        return r;
    // A bill made without a warehouse is checked when the operator has
    // completed it and saves it.
    if (order.OrderType() > 10 && order.OrderType() < 60 && !warehouse.trimmed().isEmpty())
        checked += StockMovesOfLines(lines);
    if (checked.isEmpty())
        return Result::Ok();
    return CheckStockInTransaction(c, order.Code, checked);
}

// The target type's caption, number prefix and format; a type without a
// definition row is numbered by the default rule and keeps no caption.
Result readDef(long type, OrderListRow& def)
{
    if (!InitOrderInfo(type, def))
        def = OrderListRow{};
    def.OrderType = type;
    return Result::Ok();
}

} // namespace

RelOrderPlan GetRelOrderPlan(long sourceType, long targetType)
{
    RelOrderPlan p;
    if (!makes(sourceType, targetType))
        return p;
    p.makes = true;
    if (orderSource(sourceType)) {
        p.open = true;
        p.message = QStringLiteral("已经成功生成[%1]，还有部分信息未完善，请继续完善并保存");
    } else if (targetType == 33 || targetType == 42) {
        p.open = true;
    } else if (targetType == 51) {
        if (sourceType == 6 || sourceType == 6003) {
            p.open = p.modal = true;
            p.message = QStringLiteral("已经成功生成领料单，还有领料仓，领料部门，领料人等信息还未完善，请继续完善");
        }
    } else {
        p.open = p.modal = true;
        p.message = QStringLiteral("已经成功生成采购订单，还有供应商信息未完善，请继续完善");
    }
    return p;
}

Result MakeRelOrder(db::Connection& c, const clsOrder& src, long targetType, const BillContent& doc,
                    const QString& dateText, clsOrderPtr& made)
{
    made.reset();
    const long srcType = src.OrderType();
    if (!makes(srcType, targetType))
        return Result::Ok();
    if (targetType == 51 && src.FlagF == 1)
        return Result::Fail(QStringLiteral("已经引用完毕，不能再生成领料出库单！"));
    // The source's header row is held first: a station generating from the
    // same bill at the same time waits here, then finds this one's bill.
    if (!src.Code.isEmpty() &&
        !c.Execute(QStringLiteral("Update ") + GetOrderTableName(srcType) +
                       QStringLiteral(" Set FlagF = FlagF Where OrderType=? And Code=?"),
                   QVariantList{qlonglong(srcType), src.Code}))
        return DbFail(c, QStringLiteral("锁定源单"));
    // A void bill is never executed (also when voided elsewhere since it was loaded).
    bool isVoid = src.FlagE == -1;
    if (!isVoid && !src.Code.isEmpty()) {
        db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select FlagE From ") + GetOrderTableName(srcType) +
                                                  QStringLiteral(" Where OrderType=? And Code=?"),
                                              QVariantList{qlonglong(srcType), src.Code});
        if (!rs)
            return DbFail(c, QStringLiteral("读取源单"));
        isVoid = !rs->Eof() && long(rt::Val(rs->Text(QStringLiteral("FlagE")))) == -1;
    }
    if (isVoid)
        return Result::Fail(QStringLiteral("单据[%1]已作废，不能生成新单据！").arg(src.Code));
    OrderListRow def;
    if (Result r = readDef(targetType, def); !r)
        return r;

    Savepoint sp(c);
    if (!sp.IsOpen())
        return DbFail(c);
    QList<StockMove> checked;
    if (replacesEarlier(targetType))
        if (Result r = deleteEarlier(c, src, targetType, checked); !r)
            return r;

    // The clones with their open quantities.
    QList<clsMtlPtr> lines;
    for (const BillLine& l : doc.Lines) {
        const clsMtlPtr& line = l.mtl;
        if (!line || (line->Code.isEmpty() && line->Name.isEmpty()))
            continue;
        double open = 0;
        if (Result r = openQuantity(c, src, *line, open); !r)
            return r;
        if (open <= 0)
            continue;
        clsMtlPtr m = line->Clone();
        m->RelLineID = line->ID > 0 ? line->ID : 0;
        m->RelBillCode = src.Code;
        m->RelBillDate = src.BillDate;
        m->RelOrderType = int(srcType);
        m->ID = -1;
        m->PreID = 0;
        m->AmountExec = 0;
        m->IsSaved = false;
        m->SetAmount(open);
        if (targetType == 1 && stockSource(srcType))
            m->XQDate = today();
        lines << m;
    }
    if (lines.isEmpty()) {
        sp.Drop();
        return Result::Ok();
    }

    // The header: a copy of the source as the target type.
    clsOrderPtr o = src.Clone();
    o->ID = 0;
    o->SetOrderType(targetType);
    o->OrderCaption = def.Caption;
    o->OldCode = src.Code;
    o->CheckFlag = 0;
    o->FlagE = 0;
    o->FlagF = 0;
    o->FlagY = 0;
    o->AuthMan.clear();
    o->AuthDate.clear();
    o->AuthStatus.clear();
    o->FlowID = 0;
    o->YSFMoney = 0;
    o->YTMoney = 0;
    o->DDState.clear();
    o->OperType = 2;
    const QString user = LoginUser().UserName;
    o->BillMan = user;
    int direction = 1;
    QString warehouse;
    if (orderSource(srcType)) {
        o->EmpMan = user;
        if (def.InOutType != 0)
            o->InOutType = def.InOutType;
        o->Remark = src.OrderCaption + QStringLiteral("[") + src.Code + QStringLiteral("在") + src.BillDate +
                    QStringLiteral("]产生");
        direction = o->InOutType < 0 ? -1 : 1;
        warehouse = direction < 0 ? o->OutCK : o->InCK;
    } else if (targetType == 33 || targetType == 42) {
        if (targetType == 33) {
            o->OutCK = src.InCK;
            o->InCK.clear();
        } else {
            o->InCK = src.OutCK;
            o->OutCK.clear();
        }
        o->InOutType = -src.InOutType;
        o->Remark = src.OrderCaption + QStringLiteral("[") + src.BillDate + QStringLiteral("]产生");
        direction = o->InOutType < 0 ? -1 : 1;
        warehouse = targetType == 33 ? o->OutCK : o->InCK;
    } else if (targetType == 51) {
        o->InCK.clear();
        o->OutCK = src.InCK;
        o->InOutType = -1;
        o->Remark = srcType == 6003 ? QStringLiteral("由维修单[") + src.Code + QStringLiteral("]产生")
                                    : QStringLiteral("直拨领用单由采购入库单[") + src.Code + QStringLiteral("]产生");
        direction = -1;
        warehouse = o->OutCK;
    } else { // a purchase order from a production order
        o->InCK.clear();
        o->OutCK = src.InCK;
        o->InOutType = 1;
        o->EmpMan = user;
        o->Remark = QStringLiteral("生产订单[") + src.Code + QStringLiteral("]采购订单");
        direction = -1;
        warehouse = o->OutCK;
    }
    if (Result r = store(c, *o, def, dateText, lines, direction, warehouse, checked); !r)
        return r;
    if (!sp.Keep())
        return DbFail(c);
    made = o;
    return Result::Ok();
}

Result MakeOrderByMtlUse(db::Connection& c, const grid::GridModel& g, clsOrderPtr& made)
{
    made.reset();
    OrderListRow def;
    if (Result r = readDef(51, def); !r)
        return r;
    const int cAmount = g.ColIndex(QStringLiteral("SumAmount"));
    const int cPrice = g.ColIndex(QStringLiteral("AvgPrice"));
    QList<clsMtlPtr> lines;
    for (int row = g.FixedRows(); row < g.Rows(); ++row) {
        auto m = std::make_shared<clsMtl>();
        m->ID = -1;
        UpdateGridRowToMtl(g, row, *m);
        if (m->Code.isEmpty() && m->Name.isEmpty())
            continue;
        m->SetAmount(cAmount >= 0 ? g.ValueMatrix(row, cAmount) : 0);
        m->CostPrice = cPrice >= 0 ? g.ValueMatrix(row, cPrice) : 0;
        m->UpdatePrice(m->CostPrice);
        lines << m;
    }
    if (lines.isEmpty())
        return Result::Ok();
    auto o = std::make_shared<clsOrder>();
    o->SetOrderType(51);
    o->OrderCaption = def.Caption;
    o->InOutType = -1;
    o->Remark = QStringLiteral("由货品领用产生");
    o->BillMan = LoginUser().UserName;
    o->BillDate = today();
    o->OperType = 2;
    if (Result r = store(c, *o, def, today(), lines, -1, o->OutCK); !r)
        return r;
    made = o;
    return Result::Ok();
}
