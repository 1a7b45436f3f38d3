// The save command of the bill form and the transactions that write a bill.
#include "bills/order/OrderOps.h"
#include "bills/order/LineLoadSave.h"
#include "bills/order/OrderOpsDetail.h"
#include "bills/order/OrderVersion.h"
#include "bills/order/OrderValues.h"
#include "bills/record/AvgCost.h"
#include "bills/record/BillTxn.h"
#include "bills/record/OrderStore.h"
#include "bills/record/RelExec.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "bills/order/HotelMode.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "goods/rules/MtlStock.h"
#include "lookup/OrderCode.h"
#include "lookup/OrderTables.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlNames.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "security/Permissions.h"
#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <cmath>

namespace orderops {

// Runs body in one bill transaction on the open account set's connection. Body may change the
// form's order and lines while it writes. When the transaction fails, the form's content is put
// back from a copy, so the form does not keep a number or ID that was never stored. Nothing is
// shown here; the caller reports the returned Result.
Result RunOnSet(OrderContext& ctx, const std::function<Result(db::Connection&)>& body)
{
    db::Connection* c = gDbAdo();
    if (!c)
        return Result::Fail(QStringLiteral("没有打开的帐套"));
    // Must be taken before body runs, because it is the only record of the content as it stood
    // before the write.
    const BillContent before = ctx.CopyContent();
    ui::BusyScope busy;
    const Result r = RunBillTransaction(*c, [&] { return body(*c); });
    if (!r.ok)
        ctx.Restore(before);
    return r;
}

// ProcSaveOrder calls this after RunOnSet has returned, so no message box waits for the operator
// while the transaction still holds its rows.
void ShowNotices(const BillWriteOutcome& out)
{
    for (const QString& n : out.notices)
        ui::MsgBox(n, ui::vbInformation);
}

// Opens each bill that the line save put into out.generated, under its own order type but with the
// message ID of the form that made it. Null entries are skipped.
void OpenGenerated(const OrderContext& ctx, const BillWriteOutcome& out)
{
    for (const clsOrderPtr& o : out.generated)
        if (o)
            OpenOrderForm(o, o->OrderType(), ctx.MsgID, false);
}

void ShowFailure(const QString& head, const Result& r)
{
    // Head and reason are joined by a carriage return when both have text. With one of them empty
    // the other stands alone, and with both empty no box appears.
    QString text = head;
    if (!r.reason.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("\r")) + r.reason;
    if (!text.isEmpty())
        ui::MsgBox(text, ui::vbExclamation);
}

QString UserName()
{
    return LoginUser().UserName;
}

QString HeadTableOf(const BillType& ctx, const clsOrder& order)
{
    // The fallback goes by the order's own type, not by the type of the context.
    return ctx.HeadTable.isEmpty() ? GetOrderTableName(order.OrderType()) : ctx.HeadTable;
}

QString NowText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Tests the marks in the stored row, not those of the record in memory, since another station may
// have audited, executed or voided the bill meanwhile. Oper 3 is refused on a void, audited or
// executed bill, 4 on an audited or executed one, and 9, 6 and 7 on a void one. Other codes pass.
Result CheckStoredMarks(db::Connection& c, const clsOrder& order, int oper)
{
    const QString table = GetOrderTableName(order.OrderType());
    // The table name is joined into the SQL text, so only a plain identifier may go on. A record
    // with ID 0 has no stored row to test and passes.
    if (!db::IsSqlIdentifier(table) || order.ID == 0)
        return Result::Ok();
    QString sql = QStringLiteral("Select CheckFlag, FlagE From ") + table + QStringLiteral(" Where OrderType=? And ID=?");
    // On the server kind the row stays locked until the transaction ends, so the marks cannot
    // change between this test and the caller's write.
    if (c.Kind() == db::KindServer)
        sql += QStringLiteral(" For Update");
    db::RecordsetPtr rs = c.OpenRecordset(sql, QVariantList{qlonglong(order.OrderType()), qlonglong(order.ID)});
    if (!rs)
        return DbFail(c);
    if (rs->Eof())
        return Result::Ok();
    const long check = long(rt::Val(rs->Text(QStringLiteral("CheckFlag"))));
    const long flagE = long(rt::Val(rs->Text(QStringLiteral("FlagE"))));
    // The marks are already copied out, so the record set is let go before IsHasYY uses the same
    // connection.
    rs.reset();
    // Oper 3 is left out here: SaveStoredBill looks for later bills itself and then still stores
    // the header.
    if (oper == 4 || oper == 9) {
        // Another station may have made a bill from this one since the form asked.
        QString list;
        bool has = false;
        if (Result y = IsHasYY(c, order, list, has); !y.ok)
            return y;
        if (has)
            return Result::Fail((oper == 4 ? QStringLiteral("该单据已被引用，无法修改或删除！")
                                           : QStringLiteral("该单据已被引用，无法作废！")) +
                                QStringLiteral("\r") + list);
    }
    // Example: a stored FlagE of 2 refuses opers 3 and 4 but lets 9 pass, while -1 refuses 3, 6, 7
    // and 9 but lets 4 pass.
    switch (oper) {
    case 3:
        if (flagE == -1)
            return Result::Fail(QStringLiteral("单据已经作废，不能修改!"));
        if (check == 1)
            return Result::Fail(QStringLiteral("该单据已被审核，无法修改或删除，请先反审！"));
        if (flagE > 0)
            return Result::Fail(QStringLiteral("该单据已经执行，无法修改或删除，请先点击【操作】-【反执行】！"));
        break;
    case 4:
        if (check == 1)
            return Result::Fail(QStringLiteral("该单据已被审核，无法修改或删除，请先反审！"));
        if (flagE >= 1)
            return Result::Fail(QStringLiteral("该单据已经执行，无法修改或删除，请先反执行！"));
        break;
    case 9:
        if (flagE == -1)
            return Result::Fail(QStringLiteral("单据已经作废！"));
        break;
    case 6:
        if (flagE == -1)
            return Result::Fail(QStringLiteral("单据已经作废，无法执行！"));
        break;
    case 7:
        if (flagE == -1)
            return Result::Fail(QStringLiteral("单据已经作废，无法反执行！"));
        break;
    default:
        break;
    }
    return Result::Ok();
}

} // namespace orderops

using namespace orderops;

namespace {

// The day a bill's number is counted in: its date, or today when it has none that reads.
QString NumberDate(const clsOrder& order)
{
    // Cuts off a time part: "2024-03-05 10:20:00" counts as "2024-03-05". A text that does not
    // parse gives an empty string, which goes into the number request as its date.
    const QString d = order.BillDate.trimmed().left(10);
    return QDate::fromString(d, QStringLiteral("yyyy-MM-dd")).isValid() ? d : QString();
}

// Inserts the header; a number another station stored meanwhile is replaced
// by the next free one and the insert tried again.
Result InsertHeader(db::Connection& c, const BillType& type, clsOrder& order, BillWriteOutcome& out, bool& linesStored)
{
    // Kept so the notice can name both the number the operator saw and the one that was stored in
    // the end.
    const QString first = order.Code;
    for (int attempt = 0; attempt < 20; ++attempt) {
        const Result r = AddNewOrder(c, order, linesStored);
        // Only a taken number is worth another try; any other failure goes straight back to the
        // caller. The notice is added only when the insert succeeded under a changed number.
        if (r.ok || r.number != errOrderCodeTaken) {
            if (r.ok && order.Code != first)
                out.notices << QStringLiteral("单据编号[%1]已被占用，已改为[%2]。").arg(first, order.Code);
            return r;
        }
        OrderCodeRequest req;
        req.isBill = true;
        req.orderType = order.OrderType();
        req.preCode = type.PreCode;
        req.format = type.Format;
        req.date = NumberDate(order);
        req.userID = LoginUser().UserID;
        QString code;
        const Result taken = TakeOrderCode(&c, req, code);
        if (!taken.ok)
            return taken;
        // No number, or the same one again, would only collide once more, so the loop ends here
        // with the same error number.
        if (code.isEmpty() || code == order.Code)
            return Result::Fail(QStringLiteral("单据编号[%1]已被占用，无法取得新的编号").arg(order.Code),
                                errOrderCodeTaken);
        order.Code = code;
    }
    return Result::Fail(QStringLiteral("单据编号[%1]已被占用，无法取得新的编号").arg(order.Code), errOrderCodeTaken);
}

bool IsStockBill(const BillType& type)
{
    // WriteLines runs its closing stock check for these bills only.
    return type.PropType == 1 && type.OrderType > 10;
}

// The line rewrite (which locks the stock rows of the old and new pairs
// first), then the stock check of every pair before the commit.
// noStoredLines: the header was just written over a number that holds no lines.
Result WriteLines(db::Connection& c, const BillType& type, BillContent& doc, bool details, BillWriteOutcome& out,
                  bool noStoredLines = false)
{
    // The lines take the header's number again here, because InsertHeader may have replaced it
    // after the form last set it.
    for (const BillLine& l : doc.Lines)
        if (l.mtl)
            l.mtl->BillCode = doc.Order->Code;
    QList<StockMove> moves;
    LineSaveState state;
    state.noStoredLines = noStoredLines;
    // The figures the lines' stock writes leave, for the closing check.
    const StockFigures figures(c);
    // SaveProp fills moves and state, and the stock check below reads both, so the check cannot
    // come first. Bills made by the line save land in out.generated.
    Result r = SaveProp(c, type, doc, details, &out.generated, &moves, state);
    if (!r.ok)
        return r;
    // The party totals follow the header (bills/record/OrderStore.h).
    if (IsStockBill(type))
        return CheckStockInTransaction(c, doc.Order->Code, moves, state.movesComplete, &figures);
    return Result::Ok();
}

// The form's document as the grids hold it, saved by write on a copy that
// the document takes when the write succeeded (the caller's transaction).
Result SaveInPlace(OrderContext& ctx, const std::function<Result(BillContent&)>& write)
{
    // Write works on the copy alone, so a failure leaves the document as the grids show it. Adopt
    // moves the copy in, and work must not be used after that.
    BillDocument& doc = ctx.Doc();
    BillContent work = doc.CopyContent();
    const Result r = write(work);
    if (r)
        doc.Adopt(std::move(work));
    return r;
}

} // namespace

// Stores the header first and the lines second, because the lines need the number the header
// finally got. It opens no transaction: when the lines fail after the header was inserted, the
// caller's transaction has to undo the header.
Result SaveNewBill(db::Connection& c, const BillType& type, long objID, bool details, BillContent& doc,
                   BillWriteOutcome& out)
{
    if (!doc.Order)
        return Result::Fail(QStringLiteral("还未选定单据"));
    // An objID of 0 means none was given, and the order keeps its own.
    doc.Order->ObjID = objID ? objID : doc.Order->ObjID;
    doc.Order->ChangeNo = 0; // a copied bill starts its own count
    // Starts as true so that lines count as possibly stored unless AddNewOrder says otherwise; its
    // opposite goes to WriteLines as noStoredLines.
    bool linesStored = true;
    const Result r = InsertHeader(c, type, *doc.Order, out, linesStored);
    if (!r.ok)
        return r;
    return WriteLines(c, type, doc, details, out, !linesStored);
}

Result SaveNewBill(db::Connection& c, OrderContext& ctx, BillWriteOutcome& out)
{
    return SaveInPlace(ctx, [&](BillContent& work) {
        return SaveNewBill(c, ctx, ctx.ObjID, LineSaveDetails(ctx), work, out);
    });
}

Result SaveStoredBill(db::Connection& c, OrderContext& ctx, BillWriteOutcome& out)
{
    return SaveInPlace(ctx, [&](BillContent& work) {
        return SaveStoredBill(c, ctx, LineSaveDetails(ctx), work, out);
    });
}

// Rewrites a stored bill in a fixed order: stored marks, change number, search for later bills,
// header, lines. Each failure ends the save at once and leaves the undoing to the caller's
// transaction.
Result SaveStoredBill(db::Connection& c, const BillType& type, bool details, BillContent& doc, BillWriteOutcome& out)
{
    if (!doc.Order)
        return Result::Fail(QStringLiteral("还未选定单据"));
    clsOrder& order = *doc.Order;
    // Comes first so that a refused bill is not written at all, and so that on the server kind the
    // row is locked for the steps after it.
    Result r = CheckStoredMarks(c, order, 3);
    if (!r.ok)
        return r;
    r = TakeChangeNo(c, order);
    if (!r.ok)
        return r;
    QString later;
    bool hasLater = false;
    r = IsHasNextOrder(c, order, later, hasLater);
    if (!r.ok)
        return r;
    r = EditOrder(c, order);
    if (!r.ok)
        return r;
    // A later bill is no failure: the header just written is kept, the stored lines stay as they
    // were, and the notice tells the operator so.
    if (hasLater) {
        out.notices << QStringLiteral("已保存主表部分内容，商品出入库信息无法保存！") + QStringLiteral("\r") + later;
        return Result::Ok();
    }
    return WriteLines(c, type, doc, details, out);
}

bool IsValidMtl(OrderContext& ctx, OrderView& view)
{
    BillDocument& doc = ctx.Doc();
    return IsValidMtl(ctx, ctx, doc, view);
}

// Checks goods lines before a save and returns whether the save may go on. It also changes the
// document: blank lines go, lines take the bill number, and type 55 may take its warehouse from
// the form's entry. A failure selects the line concerned.
bool IsValidMtl(const BillType& type, const OpenMode& mode, BillDocument& doc, OrderView& view)
{
    // With AutoCKTip 0 a failed check is still reported, but the function returns true and the
    // save goes on.
    const bool onlyWarn = SysSetting().AutoCKTip == 0;
    // The bar and its text go before any message of the check comes up.
    ui::ProgressScope progress(QStringLiteral("开始检验数据！"));
    // Types outside 11 to 59 are checked only under MsgID 1164; types 54, 56 and 58 are skipped
    // even then.
    const long t = type.OrderType;
    // A count and an assembly check their own lines; a price change moves no stock.
    if (doc.Columns.isEmpty() || !doc.Order || ((t < 11 || t > 59) && mode.MsgID != 1164) || t == 54 || t == 56 ||
        t == 58)
        return true;
    clsOrder& order = *doc.Order;

    // Zero quantities refuse; lines without code and name go.
    QList<int> empty;
    // Runs from the last line up and only collects the blank lines. Removing them inside the loop
    // would shift the indexes still in use.
    for (int i = int(doc.Lines.size()) - 1; i >= 0; --i) {
        const clsMtlPtr& line = doc.Lines[size_t(i)].mtl;
        if (!line)
            continue;
        if (!line->Code.isEmpty() && line->Amount() == 0) {
            progress.Off();
            ui::MsgBox(QStringLiteral("商品[") + line->Code + QStringLiteral("]数量为0,请输入数量或者删除！"),
                       ui::vbExclamation);
            doc.RemoveLines(empty);
            const int at = i - int(std::count_if(empty.begin(), empty.end(), [&](int e) { return e < i; }));
            doc.SelectLine(at);
            view.SelectLine(doc.Lines[size_t(at)].row);
            return onlyWarn;
        }
        if (line->Code.isEmpty() && line->Name.isEmpty())
            empty << i;
    }
    doc.RemoveLines(empty);

    QList<StockLineCheck> checks;
    QList<int> lineOf;
    const int count = int(doc.Lines.size());
    for (int i = 0; i < count; ++i) {
        const clsMtlPtr& line = doc.Lines[size_t(i)].mtl;
        if (!line)
            continue;
        line->BillCode = order.Code;
        if (line->Code.isEmpty())
            continue;
        auto add = [&](const QString& warehouse, int direction) {
            checks << StockLineCheck{warehouse, line, direction};
            lineOf << i;
        };
        if (t == 55) {
            // InCKEntry serves both directions: it is written to OutCK for goods going out and to
            // InCK for goods coming in. An InOutType other than -1 or 1 adds no check.
            if (order.InOutType == -1) {
                if (doc.HasInCKEntry)
                    order.OutCK = doc.InCKEntry;
                add(order.OutCK, -1);
            } else if (order.InOutType == 1) {
                if (doc.HasInCKEntry)
                    order.InCK = doc.InCKEntry;
                add(order.InCK, 1);
            }
        } else if (t == 57) {
            add(order.InCK, 1);
            add(order.OutCK, -1);
        } else if (t == 2103 || t == 2203 || t == 2403) {
            // These types lie above 59, so they get here only under MsgID 1164. Lines already
            // saved are passed over, and the others are checked against the default warehouse.
            if (!line->IsSaved)
                add(SysSetting().DftCK, -1);
        } else if (order.InOutType == 1) {
            add(order.InCK, 1);
        } else {
            add(order.OutCK, -1);
        }
        const int row = doc.Lines[size_t(i)].row;
        const int rows = count + 1;
        // The divisor equals the number of lines: with 4 lines, row 2 gives 2 * 100 / 4 = 50.
        progress.SetValue(rows > 1 ? int(std::lround(row * 100.0 / (rows - 1))) : 100);
    }
    int failed = -1;
    StockCheckOptions options;
    options.remindShort = !onlyWarn;
    options.beforeMessage = [&progress] { progress.Off(); };
    const bool ok = IsValidMtlLines(checks, &failed, options);
    // Failed is an index into checks, not into the document's lines, and has to go through lineOf.
    // It stays -1 when no single check is to blame.
    if (!ok && failed >= 0 && failed < lineOf.size()) {
        doc.SelectLine(lineOf[failed]);
        view.SelectLine(doc.Lines[size_t(lineOf[failed])].row);
    }
    // Runs after a failed check as well, so each checked line's stock flag is announced either
    // way.
    for (int i = 0; i < checks.size(); ++i)
        doc.NotifyStockFlag(lineOf[i]);
    return ok || onlyWarn;
}

// Takes the form's save through its gates in order: right, marks, entries, values, stock or
// balance, and only then the write. Each gate that refuses returns false before anything is
// stored. Hotel mode hands the whole save over at the start.
bool ProcSaveOrder(OrderContext& ctx, OrderView& view, int mode)
{
    if (ctx.HotelMode)
        return HotelModeWins().SaveOrderEx(ctx, view, mode);
    if (!ctx.Order) {
        ui::MsgBox(QStringLiteral("还未选定单据，请先增加或选择单据！"), ui::vbExclamation);
        return false;
    }
    clsOrder& order = *ctx.Order;
    // The save adds a new bill (ID 0: typed, generated or copied) under the
    // add right and writes a stored one under the edit right, whatever
    // command or window brought the bill here.
    if (IsOperDeniedMsg(ctx.MsgID, order.ID != 0 ? operEdit : operAdd))
        return false;
    if (order.CheckFlag == 1) {
        ui::MsgBox(QStringLiteral("单据已经审核过，不能修改!"), ui::vbInformation);
        return false;
    }
    // The void mark counts only for a stored bill; a record with ID 0 may carry FlagE -1 and still
    // be saved as new.
    if (order.FlagE == -1 && order.ID != 0) {
        ui::MsgBox(QStringLiteral("单据已经作废，不能修改!"), ui::vbInformation);
        return false;
    }
    // Brings the view's entries into the order; the checks below read the order and the document,
    // so they must come after it.
    if (!SaveUIToOrder(ctx, view, order))
        return false;
    BillDocument& doc = ctx.Doc();
    if (ctx.ChildGridType > 0 && doc.Lines.empty()) {
        ui::MsgBox(QStringLiteral("单据没有数据，将无法保存！"), ui::vbExclamation);
        return false;
    }
    if (!CheckOrderValues(ctx, view))
        return false;
    if (ctx.PropType == 1) {
        if (!IsValidMtl(ctx, ctx, doc, view))
            return false;
    } else if (ctx.PropType == 4 || ctx.OrderType == 5101) {
        // Both sides must add up to the same sum: debit 500 against credit 480 is refused.
        if (doc.ColumnSum(QStringLiteral("DebitMoney")) != doc.ColumnSum(QStringLiteral("CreditMoney"))) {
            ui::MsgBox(QStringLiteral("借贷不平衡，请重新输入借方或者贷方金额！"), ui::vbExclamation);
            return false;
        }
    }
    if (ctx.mCtrlItems && !IsValidData(*ctx.mCtrlItems))
        return false;

    bool saved = false;
    if (order.ID != 0) {
        saved = EditStoredBill(ctx, view, false);
    } else {
        BillWriteOutcome out;
        // The transaction writes to this copy, and the document adopts it only once RunOnSet has
        // reported success.
        BillContent work = doc.CopyContent();
        const bool details = LineSaveDetails(ctx);
        const Result r = RunOnSet(ctx, [&](db::Connection& c) {
            return SaveNewBill(c, ctx, ctx.ObjID, details, work, out);
        });
        if (!r.ok) {
            ShowFailure(QStringLiteral("保存失败"), r);
            return false;
        }
        doc.Adopt(std::move(work));
        // The stored bill holds its number now: the reservation goes.
        ReleaseBillCode(ctx.OrderType, ctx.Order->Code);
        saved = true;
        ctx.Changed = false;
        ctx.Saved = true;
        ctx.CKChanged = false;
        // A clone, not the record itself, so later edits of ctx.Order do not change what is
        // remembered as loaded.
        ctx.Loaded = ctx.Order->Clone();
        ctx.LoadedID = ctx.Order->ID;
        view.SetCodeText(ctx.Order->Code);
        ShowNotices(out);
        ui::MsgBox(QStringLiteral("已经成功保存到数据库中!"), ui::vbInformation);
        OpenGenerated(ctx, out);
    }
    if (!saved)
        return false;
    // Any mode but 0 goes on with command 2 after the save. Its outcome does not change the
    // result, since the bill is already stored.
    if (mode != 0)
        ProcOrder(ctx, view, 2, true);
    return true;
}
