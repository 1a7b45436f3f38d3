/*
 * Reads a bill's stored lines into the line grid and writes the document's lines back to the
 * detail table. The order type decides nearly everything: which table is used, whether a row is
 * goods, fee or voucher, and which warehouses move. A save replaces lines instead of updating
 * them: it reads what the old rows moved and named, takes their cost and stock effects back,
 * deletes them and then writes the new ones. Those steps depend on each other's order, and errors
 * come back as a Result that ends the save at once. The context overload works on a copy of the
 * document's content, which is adopted only when the save succeeded.
 */
#include "bills/order/LineLoadSave.h"
#include "bills/order/OrderCalc.h"

#include "bills/record/AvgCost.h"
#include "bills/record/BillTxn.h"
#include "bills/record/FollowOn.h"
#include "bills/record/StoredLines.h"
#include "bills/record/OrderStore.h"
#include "bills/record/RelExec.h"
#include "bills/record/clsFee.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/ErrorLog.h"
#include "core/RecordHelp.h"
#include "core/SysParm.h"
#include "goods/line/MtlGrid.h"
#include "goods/rules/MtlLookup.h"
#include "grids/GridSum.h"
#include "lookup/OrderTables.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlNames.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Shell.h"
#include "security/Permissions.h"
#include "trees/GroupTree.h"

#include <QDateTime>
#include <cmath>

namespace {

// Types 21 to 59. The bounds 20 and 60 are outside, and SaveProp treats those two as bills without
// stored lines.
bool isStockType(long t) { return t > 20 && t < 60; }

Result fail(db::Connection& c) { return DbFail(c); }

// Turns the error thrown by Update into a Result, so the save functions can leave through their
// ordinary return path with the database's message and number.
Result storeRow(db::Recordset& rs)
{
    try {
        rs.Update();
    } catch (const rt::Error& e) {
        return Result::Fail(e.description(), e.number());
    }
    return Result::Ok();
}

// A fee line from the row's cells by column key.
void feeFromRow(const grid::GridModel& g, int row, clsFee& fee)
{
    // The has flag keeps a column the grid lacks apart from an empty cell: without the column the
    // fee keeps its present value, while an empty cell overwrites it with empty text or 0, except
    // for ID and RelOrderType.
    auto text = [&](const char* key, bool& has) {
        const int col = g.ColIndex(QString::fromLatin1(key));
        has = col >= 0;
        return has ? g.TextMatrix(row, col) : QString();
    };
    bool has = false;
    QString t;
    // Only a positive number is taken, so a blank or 0 cell leaves the fee's ID as it was.
    if (t = text("ID", has); has && rt::Val(t) > 0)
        fee.ID = long(rt::Val(t));
    if (t = text("RelBillCode", has); has)
        fee.RelBillCode = t.trimmed();
    if (t = text("RelBillDate", has); has)
        fee.RelBillDate = t;
    if (t = text("RelTotalPrice", has); has)
        fee.RelTotalPrice = rt::Val(t);
    // A blank cell must not clear the type: LoadProp has already set it from the record before
    // this call.
    if (t = text("RelOrderType", has); has && !t.trimmed().isEmpty())
        fee.RelOrderType = long(rt::Val(t));
    if (t = text("YSFMoney", has); has)
        fee.YSFMoney = rt::Val(t);
    if (t = text("YTMoney", has); has)
        fee.YTMoney = rt::Val(t);
    if (t = text("WSFMoney", has); has)
        fee.WSFMoney = rt::Val(t);
    if (t = text("BCSFMoney", has); has)
        fee.BCSFMoney = rt::Val(t);
    if (t = text("BCJHMoney", has); has)
        fee.BCJHMoney = rt::Val(t);
    if (t = text("Remark", has); has)
        fee.Remark = t;
    if (t = text("Memos", has); has)
        fee.Memos = t;
    if (t = text("FeeType", has); has)
        fee.FeeType = t;
    if (t = text("FeeName", has); has)
        fee.FeeName = t;
}

// Every column of the row from the record's field of the column's key
// (a column without a field stays empty).
void recordToRow(grid::GridModel& g, int row, const db::Recordset& rs)
{
    // Starts after the fixed columns, so those keep what the caller put there.
    for (int col = g.FixedCols(); col < g.Cols(); ++col) {
        const QString key = g.ColKey(col).trimmed();
        g.SetTextMatrix(row, col, !key.isEmpty() && rs.HasField(key) ? rs.Text(key) : QString());
    }
}

// The warehouses whose stock pairs the document's lines will move (locked before the write).
QList<StockMove> newMoves(const BillContent& doc)
{
    QList<StockMove> out;
    const clsOrder& o = *doc.Order;
    const long t = o.OrderType();
    if (!isStockType(t))
        return out;
    // A transfer (57) moves both warehouses, while types 56 and 58 use InCK whatever InOutType
    // says. Two goods lines on a transfer between two named warehouses give four entries.
    QStringList whs;
    if (t == 57)
        whs = {o.InCK, o.OutCK};
    else
        whs = {o.InOutType == 1 || t == 56 || t == 58 ? o.InCK : o.OutCK};
    for (const BillLine& l : doc.Lines) {
        const clsMtlPtr& m = l.mtl;
        if (!m || m->Code.isEmpty())
            continue;
        for (const QString& wh : whs)
            if (!wh.trimmed().isEmpty())
                out.push_back({wh.trimmed(), m->Code, m->Name, m->MtlType});
    }
    return out;
}

// The pairs of the lines SaveMtls stored from doc, as StockMovesOfBill reads
// them back: every line's warehouse, code (an empty one too), name and kind.
QList<StockMove> storedMoves(const BillContent& doc)
{
    QList<StockMove> out;
    for (const BillLine& l : doc.Lines)
        if (const clsMtlPtr& m = l.mtl)
            out.push_back({m->CKName, m->Code, m->Name, m->MtlType});
    return out;
}

// The warehouses a stock bill with goods lines moves (empty when the bill
// moves none or has no goods line yet).
QStringList stockWarehouses(const BillContent& doc)
{
    // Type 54 returns empty here, so checkWarehouses does not test its warehouse.
    const clsOrder& o = *doc.Order;
    const long t = o.OrderType();
    if (!isStockType(t) || t == 54)
        return {};
    // One line with a goods code is enough to demand a warehouse; until then the bill can be saved
    // without one.
    bool lines = false;
    for (const BillLine& l : doc.Lines)
        if (l.mtl && !l.mtl->Code.isEmpty()) {
            lines = true;
            break;
        }
    if (!lines)
        return {};
    if (t == 57)
        return {o.InCK, o.OutCK};
    return {o.InOutType == 1 || t == 56 || t == 58 ? o.InCK : o.OutCK};
}

// A stock bill names a warehouse that is not one: blank, or not a row of
// JXC_CK (a name typed over the list). The reason, or empty.
Result checkWarehouses(db::Connection& c, const BillContent& doc)
{
    // Warehouses are tested in turn and the first failure ends the check: blank, then unknown,
    // then outside the operator's data scope. A transfer has InCK tested before OutCK.
    for (const QString& wh : stockWarehouses(doc)) {
        const QString name = wh.trimmed();
        if (name.isEmpty())
            return Result::Fail(QStringLiteral("请选择仓库！"));
        db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select Name From JXC_CK Where Name=?"), {name});
        // A null recordset is a failed read and reported as such; an empty one means that the
        // warehouse does not exist.
        if (!rs)
            return DbFail(c, QStringLiteral("读取仓库"));
        if (rs->Eof())
            return Result::Fail(QStringLiteral("仓库[%1]不存在，请选择仓库！").arg(name));
        if (!IsCKInScope(name))
            return Result::Fail(QStringLiteral("仓库[%1]不在您的数据权限范围内，不能保存！").arg(name));
    }
    return Result::Ok();
}

// Collects the source bills the lines name, each once and in line order. A source is its code
// together with its type, and lines with a blank source code add nothing.
QList<SourceRef> lineSources(const BillContent& doc)
{
    QList<SourceRef> out;
    for (const BillLine& l : doc.Lines) {
        SourceRef s;
        if (l.mtl)
            s = {l.mtl->RelBillCode.trimmed(), long(l.mtl->RelOrderType)};
        else if (l.fee)
            s = {l.fee->RelBillCode.trimmed(), l.fee->RelOrderType};
        if (!s.relCode.isEmpty() && !out.contains(s))
            out.push_back(s);
    }
    return out;
}

// The product line of an assembly bill written as its line row (IsZZCX 1).
Result storeProductLine(db::Connection& c, const BillType& type, BillContent& doc)
{
    clsOrder& order = *doc.Order;
    // The header's entry wins over the product kept in the document, even when it is blank: an
    // emptied goods code means that no product row is written.
    QString code = doc.ProductLine ? doc.ProductLine->Code : QString();
    if (doc.HasProductEntry)
        code = doc.ProductCode.trimmed();
    if (code.isEmpty())
        return Result::Ok();
    clsMtlPtr line = GetMtlFromDBByCode(code, int(type.BusinessType), QString(), QStringLiteral("Code"));
    if (!line || line->Code.isEmpty())
        return Result::Ok(); // not a known goods: no product row
    // The goods is read fresh by its code, so quantity and price are carried over from the kept
    // product first and then overruled by what the header holds. A kept quantity of 5 with 8 in
    // the header stores 8.
    if (doc.ProductLine) {
        line->SetAmount(doc.ProductLine->Amount());
        line->SetCJPrice(doc.ProductLine->CJPrice());
    }
    if (doc.HasProductAmount)
        line->SetAmount(doc.ProductAmount);
    if (doc.HasProductPrice)
        line->SetCJPrice(doc.ProductPrice);
    // Rounded once the final quantity is known, so the stored row and the stock update below use
    // the same number.
    line->SetAmount(StockRound(line->Amount()));
    line->BillCode = order.Code;
    line->CKName = order.InCK.trimmed();
    // With ZZCXType 0 the product comes into stock (1), otherwise it goes out (-1). SaveProp
    // stores the component lines with the opposite sign.
    line->IOType = order.ZZCXType == 0 ? 1 : -1;
    // The condition is never true: the recordset opens empty and serves only to add a row.
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From JXC_IOCKCJB Where 1=-1"));
    if (!rs)
        return fail(c);
    if (!LockNewID(&c, QStringLiteral("JXC_IOCKCJB")))
        return DbFail(c, QStringLiteral("取新编号"));
    const int id = GetNewID(&c, QStringLiteral("JXC_IOCKCJB"));
    if (id <= 0)
        return DbFail(c, QStringLiteral("取新编号"));
    line->ID = id;
    rs->AddNew();
    // A positive result means the record did not take all the values, so the pending row is
    // dropped and the save fails instead of keeping a cut-off product.
    if (line->Serial(false, *rs) > 0) {
        rs->CancelUpdate();
        return Result::Fail(QStringLiteral("成品（%1）的资料未能完整保存，可能是字段长度不够。").arg(line->Code));
    }
    // Written after Serial so that these values stand, whatever the goods record put into the same
    // fields.
    rs->SetValue(QStringLiteral("BillCode"), order.Code);
    rs->SetValue(QStringLiteral("ID"), id);
    rs->SetValue(QStringLiteral("CKName"), line->CKName);
    rs->SetValue(QStringLiteral("IOType"), line->IOType);
    rs->SetValue(QStringLiteral("IsZZCX"), 1);
    if (Result r = storeRow(*rs); !r)
        return r;
    rs.reset();
    // The document takes the new product only after its row is stored; a failure up to this point
    // leaves the former one in place.
    doc.ProductLine = line;
    if (order.OrderType() > 10)
        if (Result r = UpdateCKKCByMtl(c, order, *line, false); !r)
            return r;
    return UpdateRelOrderByMtl(c, order, *line);
}

} // namespace

// Gives the kind of line a type holds: 1 goods, 2 fees, 4 vouchers, 0 none of these. The numbers
// 60, 4700 and 5100 fall between the ranges and give 0. LoadProp tests the same ranges itself, so
// a change here has to be made there too.
int GetPropType(long orderType)
{
    if (orderType < 60 || (orderType >= 4701 && orderType <= 5099))
        return 1;
    if (orderType >= 61 && orderType <= 4699)
        return 2;
    if (orderType > 5100)
        return 4;
    return 0;
}

// Refills the line grid from the detail table, then the totals row and the detail grid. Without an
// order or a line grid it does nothing.
void LoadProp(db::Connection& c, OrderContext& ctx)
{
    if (!ctx.Order || !ctx.grdPage)
        return;
    ui::BusyScope busy;
    ui::ProgressScope progress(QStringLiteral("开始加载商品资料"));
    clsOrder& order = *ctx.Order;
    // An order that has no type yet is read under the type of the form.
    const long t = order.OrderType() ? order.OrderType() : ctx.OrderType;
    // The table name is joined into the SQL text, so it has to pass as a plain identifier; the
    // bill's code goes in as a parameter.
    const QString table = GetOrderDetailTableName(t);
    if (table.isEmpty() || !db::IsSqlIdentifier(table))
        return;
    grid::GridModel& g = *ctx.grdPage;
    // Drops the old data rows and keeps the fixed ones. If the read then fails, the grid stays
    // empty.
    g.SetRows(g.FixedRows());
    // A transfer is stored twice, once leaving and once entering. Only the leaving rows are read,
    // so a transfer of 3 lines with 6 stored rows shows 3.
    const QString sql = QStringLiteral("Select * From ") + table +
                        (t == 57 ? QStringLiteral(" Where BillCode = ? And IOType<0 Order By OrderNo, ID")
                                 : QStringLiteral(" Where BillCode = ? Order By OrderNo, ID"));
    db::RecordsetPtr rs = c.OpenRecordset(sql, QVariantList{order.Code});
    if (!rs) {
        WriteErrorLog("dlgOrder", QStringLiteral("LoadProp"), {}, c.LastError());
        return;
    }
    // At least 1, because the progress percentage divides by it.
    const int total = std::max(1, rs->RecordCount());
    int index = 0;
    try {
        for (; !rs->Eof(); rs->MoveNext()) {
            ++index;
            if (t < 20 || isStockType(t) || (t >= 4701 && t <= 5099)) {
                // The product mark is looked up only for types above 20; rows of lower types are
                // taken as ordinary lines.
                if (t > 20 && long(rt::Val(rs->Text(QStringLiteral("IsZZCX")))) == 1) {
                    // The product line of an assembly bill goes to the header.
                    auto product = std::make_shared<clsMtl>();
                    product->Serial(true, *rs);
                    product->BillCode = order.Code;
                    ctx.ProductLine = product;
                    if (ctx.mCtrlItems)
                        for (ControlItem* item : ctx.mCtrlItems->Items()) {
                            const QString f = item->FieldName.toLower();
                            if (f == QLatin1String("clcode"))
                                item->SetText(product->Code);
                            else if (f == QLatin1String("clname"))
                                item->SetText(product->Name);
                            else if (f == QLatin1String("unit"))
                                item->SetText(product->Unit);
                            else if (f == QLatin1String("amount"))
                                item->SetText(rt::Format(product->Amount()));
                            else if (f == QLatin1String("price")) {
                                // The product's price is kept without tax, as typed.
                                item->SetText(rt::Format(product->CJPrice()));
                                // The price box is closed to typing once a stored product has been
                                // shown in it.
                                item->SetEnabled(false);
                            }
                        }
                    // The product gets no grid row, so it is not among the lines when the grid is
                    // read back.
                    continue;
                }
                const int row = g.Rows();
                g.SetRows(row + 1);
                // The row's own index serves as its number: with one fixed row the first line
                // shows 1.
                g.SetTextMatrix(row, 0, QString::number(row));
                auto line = std::make_shared<clsMtl>();
                line->BillCode = order.Code;
                line->Serial(true, *rs);
                // Set again after Serial, so the line names this order whatever the record held.
                line->BillCode = order.Code;
                if (t > 20) {
                    line->RelBillDate = rs->Text(QStringLiteral("RelBillDate"));
                    line->RelOrderType = int(rt::Val(rs->Text(QStringLiteral("RelOrderType"))));
                }
                if (t == 54 && line->CJPrice() == 0) {
                    // A price change stored with its grid's cells alone has no
                    // deal price: the stored price is the line's.
                    if (line->Agio() == 0)
                        line->SetAgio(1);
                    line->SetOriginPrice(rt::Val(rs->Text(QStringLiteral("OriginPrice"))));
                }
                // Other code depends on this mark: SetMtl leaves the tax of saved lines alone, and
                // ProcAddDelMtl refuses to delete them on types above 2000.
                line->IsSaved = true;
                UpdateMtlToGrid(g, line, row, true);
                progress.SetValue(std::min(100, int(std::lround(index * 100.0 / total))));
                ctx.PropType = 1;
            } else if (t >= 61 && t <= 4699) {
                const int row = g.Rows();
                g.SetRows(row + 1);
                g.SetTextMatrix(row, 0, QString::number(row));
                // The cells have to be filled first, because feeFromRow reads the fee out of them.
                // A field without a grid column therefore does not reach the fee, apart from
                // RelOrderType, which is taken from the record.
                recordToRow(g, row, *rs);
                auto fee = std::make_shared<clsFee>();
                fee->BillCode = order.Code;
                fee->RelOrderType = long(rt::Val(rs->Text(QStringLiteral("RelOrderType"))));
                feeFromRow(g, row, *fee);
                g.SetRowObject<clsFee>(row, fee);
            } else if (t > 5100) {
                // A stored voucher shows its lines again.
                const int row = g.Rows();
                g.SetRows(row + 1);
                g.SetTextMatrix(row, 0, QString::number(row));
                recordToRow(g, row, *rs);
            }
        }
    } catch (const rt::Error& e) {
        // Rows loaded before the error stay in the grid, and the steps below still run for them.
        WriteErrorLog("dlgOrder", QStringLiteral("LoadProp"), {}, e.description());
    }
    rs.reset();
    // Set outside the loop as well, so a bill without stored rows still gets its kind. Types
    // between the ranges leave PropType as it was.
    if (t < 60 || (t >= 4701 && t <= 5099))
        ctx.PropType = 1;
    else if (t >= 61 && t <= 4699)
        ctx.PropType = 2;
    else if (t > 5100)
        ctx.PropType = 4;
    if (ctx.grdSum)
        ShowLineTotalsRow(ctx);
    // Bar-code details belong to goods bills only, so PropType must be settled before this test.
    if (ctx.grdDetail) {
        if (ctx.BarCodeMode == 1 && ctx.PropType == 1)
            LoadDetail(c, *ctx.grdDetail, order);
        if (ctx.DetailGridType == 92)
            LoadOrderAuth(c, *ctx.grdDetail, ctx.GridType, order);
    }
}

Result SaveProp(db::Connection& c, OrderContext& ctx, QList<clsOrderPtr>* generated)
{
    return SaveProp(c, ctx, generated, nullptr);
}

// The lines are saved from a copy of the content. Record changes such as new numbers reach the
// document through Adopt, which is called only after success.
Result SaveProp(db::Connection& c, OrderContext& ctx, QList<clsOrderPtr>* generated, QList<StockMove>* moves)
{
    BillDocument& doc = ctx.Doc();
    BillContent work = doc.CopyContent();
    const Result r = SaveProp(c, ctx, work, LineSaveDetails(ctx), generated, moves);
    if (r)
        doc.Adopt(std::move(work));
    return r;
}

// Details are written only when bar-code mode and the ShowFZInput setting are both on and the
// lines are goods.
bool LineSaveDetails(const OrderContext& ctx)
{
    return ctx.BarCodeMode == 1 && ctx.ShowFZInput == 1 && ctx.PropType == 1;
}

// For callers that do not need the state: it starts from the defaults, and movesComplete is
// dropped on return.
Result SaveProp(db::Connection& c, const BillType& type, BillContent& doc, bool details,
                QList<clsOrderPtr>* generated, QList<StockMove>* moves)
{
    LineSaveState state;
    return SaveProp(c, type, doc, details, generated, moves, state);
}

// Old lines are deleted before the new ones are written, and an error returns from the middle of
// the work. The caller therefore has to run this inside a transaction and roll it back when the
// result is a failure.
Result SaveProp(db::Connection& c, const BillType& type, BillContent& doc, bool details,
                QList<clsOrderPtr>* generated, QList<StockMove>* moves, LineSaveState& state)
{
    // Cleared first, so every early return reports the list of moves as incomplete.
    state.movesComplete = false;
    if (type.ChildGridType == 0)
        return Result::Ok();
    if (!doc.Order)
        return Result::Fail(QStringLiteral("没有要保存的单据"));
    clsOrder& order = *doc.Order;
    const long t = order.OrderType() ? order.OrderType() : type.OrderType;
    const QString table = GetOrderDetailTableName(t);
    const QString head = GetOrderTableName(t);
    // Types 20 and 60, and types without a detail table, skip the whole rewrite; the details
    // further down can still be saved.
    const bool hasLines = !(t == 20 || t == 60) && !table.isEmpty();
    if (hasLines && !db::IsSqlIdentifier(table))
        return Result::Fail(QStringLiteral("单据明细表名无效：%1").arg(table));
    QList<StockMove> all;
    // Checked before anything is changed, so a wrong warehouse is refused with the stored lines
    // still intact.
    if (hasLines)
        if (Result r = checkWarehouses(c, doc); !r)
            return r;
    if (hasLines) {
        // What the lines as stored move and name, read before they go (a
        // stock bill's number known to hold none has nothing to read).
        const bool none = state.noStoredLines && isStockType(t);
        Result read;
        QList<StockMove> old = isStockType(t) && !none ? StockMovesOfBill(c, order.Code, &read) : QList<StockMove>{};
        if (!read)
            return read;
        const QList<SourceRef> oldSources = none ? QList<SourceRef>{} : StoredSourcesOfBill(c, order, &read);
        if (!read)
            return read;
        // Old and new pairs are both needed: when a line changes from goods A to goods B, the
        // stock of A changes as well as that of B.
        all = old + newMoves(doc);
        // The file is the one writer's for the transaction: a new bill's
        // lines add a missing row as they are written (from the bills'
        // balance, their own line counted), and the closing check adds those
        // of the pairs no line moved; the rows need not be taken first.
        // A count, a transfer and an assembly write rows of their own.
        const bool rowsFirst =
            !(none && c.Kind() != db::KindServer && t != 54 && t != 57 && t != 58);
        if (isStockType(t) && rowsFirst)
            if (Result r = LockStockRows(c, all); !r)
                return r;
        // Has to run while the old lines are still stored, since the delete below removes them.
        if (!none)
            if (Result r = TakeBackMtlCost(c, order); !r)
                return r;
        // What the stored lines moved leaves the kept stock rows with them;
        // each new line brings its own as it is written.
        if (isStockType(t) && !old.isEmpty())
            if (Result r = TakeBillStockOut(c, order.Code); !r)
                return r;
        if (!none &&
            !c.Execute(QStringLiteral("Delete From ") + table + QStringLiteral(" Where BillCode = ?"), QVariantList{order.Code}))
            return fail(c);

        BillContent& g = doc;
        int fresh = 0;
        if (t < 20) {
            if (Result r = SaveMtls(c, order, g, int(order.InOutType), QString(), fresh); !r)
                return r;
            // The bill is open while a stored line has an empty CusText5. With three lines and one
            // of them empty, DDState is cleared; once all three are filled it becomes 已分.
            if (t == 7) {
                db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select Count(*) From ") + table +
                                                          QStringLiteral(" Where BillCode = ? And (CusText5 Is Null Or CusText5 = '')"),
                                                      QVariantList{order.Code});
                if (!rs)
                    return fail(c);
                const bool open = !rs->Eof() && rt::Val(rs->Value(0).toString()) > 0;
                rs.reset();
                if (!c.Execute(QStringLiteral("Update ") + head + QStringLiteral(" Set DDState=? Where Code=?"),
                               QVariantList{open ? QString() : QStringLiteral("已分"), order.Code}))
                    return fail(c);
            }
        } else if (isStockType(t)) {
            const QString wh = order.InOutType == 1 ? order.InCK : order.OutCK;
            Result r;
            switch (t) {
            case 31:
            case 53:
                r = SaveMtls(c, order, g, int(order.InOutType), wh, fresh);
                // The follow-on bill is made only after the lines were stored, and only when the
                // setting is on and a receiving department is named. Its failure fails the whole
                // save.
                if (r && ParmSet().AutoBuildLLD == 1 && !order.InDepartMent.trimmed().isEmpty()) {
                    // The issue bill to the receiving department, in the same transaction.
                    clsOrderPtr made;
                    r = MakeRelOrder(c, order, 51, g, order.BillDate, made);
                    if (r && made && generated)
                        generated->push_back(made);
                }
                break;
            case 54:
                // The count's rows are written from the grid's cells: what
                // they move comes in once they are all stored.
                r = SavePDCJB(c, doc, order.InCK);
                if (r)
                    r = PutBillStockIn(c, order.Code);
                break;
            case 56:
                // This type is always stored as stock-in. The direction is changed in the
                // document's own order, so the Loaded copy taken below carries it too.
                order.InOutType = 1;
                r = SaveMtls(c, order, g, 1, order.InCK, fresh);
                break;
            case 57:
                // The same lines are written twice: first out of OutCK with sign -1, then into
                // InCK with sign 1. The second pass runs only if the first succeeded, and LoadProp
                // shows the first set.
                r = SaveMtls(c, order, g, -1, order.OutCK, fresh);
                if (r) {
                    fresh = 1;
                    r = SaveMtls(c, order, g, 1, order.InCK, fresh);
                }
                break;
            case 58:
                // The product row goes first, then the components with the opposite sign in the
                // same warehouse. With ZZCXType 0 the product enters and its components leave.
                r = storeProductLine(c, type, doc);
                if (r)
                    r = SaveMtls(c, order, g, order.ZZCXType == 0 ? -1 : 1, order.InCK, fresh);
                break;
            case 36:
            case 44:
                // Copies TotalPrice from the stored head row, so that row must already hold the
                // new total when the lines are saved.
                if (!c.Execute(QStringLiteral("Update ") + head + QStringLiteral(" Set YSFMoney=TotalPrice Where Code=?"),
                               QVariantList{order.Code}))
                    return fail(c);
                r = SaveMtls(c, order, g, int(order.InOutType), wh, fresh);
                break;
            default:
                r = SaveMtls(c, order, g, int(order.InOutType), wh, fresh);
                break;
            }
            if (!r)
                return r;
            // When the warehouse was changed, stock rows without a warehouse name are cleared
            // away.
            if (doc.CKChanged && !c.Execute(QStringLiteral("Delete From JXC_CKCJB Where CKName='' Or CKName Is Null")))
                return fail(c);
            // The order as just saved becomes the loaded state. This is reached only when the
            // lines were stored without an error.
            doc.Loaded = order.Clone();
            // Every line stored now is one of doc's, written in the one
            // warehouse it names (a count writes its rows from the cells, a
            // transfer into two warehouses, an assembly its product line too).
            if (t != 54 && t != 57 && t != 58) {
                all += storedMoves(doc);
                state.movesComplete = true;
            }
        } else if (t > 60) {
            Result r;
            // Within these types 4701 to 4704 hold goods lines, 5101 is written by SaveCWDetail
            // and the others by SaveFee. Type 4702 also updates the execution of the source bill
            // named in the header.
            if (t >= 4701 && t <= 4704) {
                r = SaveMtls(c, order, g, int(order.InOutType), order.InCK, fresh);
                if (r && t == 4702)
                    r = UpdateRelOrderExec(c, order.RelBillCode, t, 0, order);
            } else if (t == 5101) {
                r = SaveCWDetail(c, order.Code, g, t, table);
            } else {
                r = SaveFee(c, order.Code, g, t, table);
            }
            if (!r)
                return r;
        }
        // The sources the lines named before the rewrite and name no more.
        const QList<SourceRef> now = lineSources(doc);
        QList<SourceRef> dropped;
        for (const SourceRef& s : oldSources)
            if (!now.contains(s))
                dropped.push_back(s);
        // Runs after the rewrite, so the dropped sources are refreshed against the lines as they
        // are stored now.
        if (Result r = RefreshSources(c, order, dropped); !r)
            return r;
    }
    if (details)
        if (Result r = SaveDetail(c, doc, order); !r)
            return r;
    // Handed over only at the end: after a failure the caller's list is unchanged.
    if (moves)
        *moves = all;
    return Result::Ok();
}

// Writes each line from its cells, column by column, instead of through the goods record. Rows are
// only added, so the bill's old rows must already be gone; SaveProp deletes them first.
Result SavePDCJB(db::Connection& c, BillContent& doc, const QString& warehouse)
{
    if (!doc.Order)
        return Result::Fail(QStringLiteral("没有要保存的单据"));
    clsOrder& order = *doc.Order;
    const QString table = GetOrderDetailTableName(order.OrderType());
    if (table.isEmpty() || !db::IsSqlIdentifier(table))
        return Result::Fail(QStringLiteral("单据明细表名无效：%1").arg(table));
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=-1"));
    if (!rs)
        return fail(c);
    if (!LockNewID(&c, table))
        return DbFail(c, QStringLiteral("取新编号"));
    // Only these columns are rounded as stock quantities; other numbers are stored as typed.
    static const QStringList quantities{QStringLiteral("Amount"), QStringLiteral("PDAmount"), QStringLiteral("QMAmount")};
    // Column numbers count only from FixedColumns on. The comparisons below therefore treat a
    // missing column and a fixed one alike, as not available.
    const int codeCol = doc.ColumnIndex(QStringLiteral("CLCode"));
    const int priceCol = doc.ColumnIndex(QStringLiteral("PriceNew"));
    for (BillLine& l : doc.Lines) {
        const clsMtlPtr& line = l.mtl;
        // The grid's free entry row names no goods: it is no line.
        if ((line ? line->Code : (codeCol >= doc.FixedColumns ? l.Cell(codeCol) : QString())).trimmed().isEmpty())
            continue;
        rs->AddNew();
        for (int col = doc.FixedColumns; col < doc.Columns.size(); ++col) {
            // A column without a key, or whose key is no field of the table, is for display only
            // and is not stored.
            const QString& key = doc.Columns[col];
            if (key.isEmpty() || !rs->HasField(key))
                continue;
            const QString text = l.Cell(col);
            const int kind = GetFieldKind(rs->FieldType(key));
            if (kind == 1) {
                double v = rt::Val(text);
                if (quantities.contains(key, Qt::CaseInsensitive))
                    v = StockRound(v);
                rs->SetValue(key, v);
            } else if (kind == 2) {
                // Text that is no date is stored as an empty value, so one bad cell does not stop
                // the save.
                rs->SetValue(key, rt::IsDate(text) ? QVariant(rt::CDate(text)) : QVariant());
            } else {
                rs->SetValue(key, text);
            }
        }
        if (line) {
            // What the grid does not show of the line's price is stored from
            // the line, so the bill opened again prices it as it was saved.
            const std::pair<const char*, double> kept[] = {
                {"CJPrice", line->CJPrice()}, {"Agio", line->Agio()}, {"Cess", line->Cess}};
            for (const auto& [key, value] : kept) {
                const QString name = QString::fromLatin1(key);
                // True when the grid has no such data column. Where it has one, the cell stored
                // above stands.
                if (doc.ColumnIndex(name) < doc.FixedColumns && rs->HasField(name))
                    rs->SetValue(name, value);
            }
        }
        const int id = GetNewID(&c, table);
        if (id <= 0)
            return DbFail(c, QStringLiteral("取新编号"));
        // Set after the cells, so a grid column with one of these keys cannot overrule the number,
        // the bill or the warehouse.
        rs->SetValue(QStringLiteral("ID"), id);
        rs->SetValue(QStringLiteral("BillCode"), order.Code);
        rs->SetValue(QStringLiteral("CkName"), warehouse.trimmed());
        if (Result r = storeRow(*rs); !r)
            return r;
        if (line) {
            // The line learns its number only once its row is stored.
            line->ID = id;
            line->BillCode = order.Code;
        }
        // For type 54 the save also changes the price of the goods itself. The sources are tried
        // in order: without a PriceNew column, a line whose PriceNew is 12 and whose SalePrice
        // cell says 15 sets the goods to 12.
        if (order.OrderType() == 54) {
            const QString code = line ? line->Code : l.Cell(codeCol);
            // The new sale price: a PriceNew column or the line's own new
            // price; else the sale price the operator typed into the line
            // grid (its SalePrice column, stored with the line).
            double price = 0;
            // Kept apart from the price, because 0 can be a price read from a cell and cannot also
            // stand for none given.
            bool known = true;
            if (priceCol >= doc.FixedColumns)
                price = rt::Val(l.Cell(priceCol));
            else if (line && line->PriceNew != 0)
                price = line->PriceNew;
            else if (const int typed = doc.ColumnIndex(QStringLiteral("SalePrice")); typed >= doc.FixedColumns)
                price = rt::Val(l.Cell(typed));
            else
                known = false; // no new price given: the goods keep theirs
            if (known && !code.isEmpty() &&
                !c.Execute(QStringLiteral("Update Pub_CJB Set SalePrice = ? Where Code = ?"), QVariantList{price, code}))
                return fail(c);
        }
    }
    return Result::Ok();
}

// Reads or writes only the product row of an assembly bill (58), leaving its component lines
// alone; for other types it succeeds without doing anything.
Result SerailMtl(db::Connection& c, OrderContext& ctx, bool load)
{
    if (!ctx.Order || ctx.Order->OrderType() != 58)
        return Result::Ok();
    clsOrder& order = *ctx.Order;
    if (load) {
        // The product row is the one marked IsZZCX, whatever order the rows come in.
        db::RecordsetPtr rs = c.OpenRecordset(
            QStringLiteral("Select * From JXC_IOCKCJB Where BillCode=? And IsZZCX=1 Order By ID"), QVariantList{order.Code});
        if (!rs)
            return fail(c);
        // A bill without a product row is no error: the header and ProductLine stay as they are.
        if (rs->Eof())
            return Result::Ok();
        auto line = std::make_shared<clsMtl>();
        line->Serial(true, *rs);
        line->BillCode = order.Code;
        ctx.ProductLine = line;
        if (ctx.mCtrlItems)
            for (ControlItem* item : ctx.mCtrlItems->Items()) {
                const QString f = item->FieldName.toLower();
                if (f == QLatin1String("clcode"))
                    item->SetText(line->Code);
                else if (f == QLatin1String("clname"))
                    item->SetText(line->Name);
                else if (f == QLatin1String("unit"))
                    item->SetText(line->Unit);
                else if (f == QLatin1String("amount"))
                    item->SetText(rt::Format(line->Amount()));
                else if (f == QLatin1String("price")) {
                    item->SetText(rt::Format(line->Price()));
                    item->SetEnabled(false);
                }
            }
        return Result::Ok();
    }
    BillDocument& doc = ctx.Doc();
    // Works on the live document, not on a copy as SaveProp does, so a stored product replaces
    // ProductLine directly.
    return storeProductLine(c, ctx, doc);
}

// Copies the header's typed warehouse, product code, quantity and price into the document, so
// storeProductLine can work without the controls. It has to be called before a save that should
// take these entries.
void PullHeaderEntries(ControlItems* items, BillContent& doc)
{
    // All flags are cleared first. A value left from an earlier call stays in its field, but
    // counts only while its flag is set.
    doc.HasProductEntry = doc.HasProductAmount = doc.HasProductPrice = doc.HasInCKEntry = false;
    if (!items)
        return;
    if (ControlItem* item = items->GetItem(QStringLiteral("InCK"))) {
        doc.HasInCKEntry = true;
        doc.InCKEntry = item->Text();
    }
    if (ControlItem* item = items->GetItem(QStringLiteral("CLCode"))) {
        // Set even when the text is blank, which storeProductLine takes as a bill without a
        // product.
        doc.HasProductEntry = true;
        doc.ProductCode = item->Text().trimmed();
    }
    for (ControlItem* item : items->Items()) {
        // Field names are compared in lower case. When several controls carry the same field, the
        // last one decides.
        const QString f = item->FieldName.toLower();
        if (f == QLatin1String("amount")) {
            doc.HasProductAmount = true;
            doc.ProductAmount = rt::Val(item->Text());
        } else if (f == QLatin1String("price")) {
            doc.HasProductPrice = true;
            doc.ProductPrice = rt::Val(item->Text());
        }
    }
}
