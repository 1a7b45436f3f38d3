/*
 * Carries a saved, deleted or voided bill's effect over to the bills it was made from, and to the
 * stock. The entry points gather the source bills a bill names, from its stored lines or from the
 * form's grid, and for each one recompute executed quantities or paid and returned amounts, then
 * the done flag. Figures on a source are summed afresh from the referring lines rather than
 * adjusted by a difference, so repeating a call gives the same result. The flag reads the
 * quantities just written, so it must come second. The functions work on the caller's connection
 * and stop at the first failure, leaving earlier writes to the caller.
 */
#include "bills/record/RelExec.h"

#include "bills/record/AvgCost.h"
#include "bills/record/BillTxn.h"
#include "bills/record/clsFee.h"
#include "core/Settings.h"
#include "core/SysParm.h"
#include "goods/rules/MtlStock.h"
#include "lookup/OrderTables.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlNames.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Shell.h"

#include <QDateTime>
#include <QSet>
#include <cmath>

namespace {

const QString kIOCKHead = QStringLiteral("JXC_IOCK");
const QString kOrderHead = QStringLiteral("JXC_Order");

// The sum in the first column of the statement's first row; 0 for no row or Null.
Result sumOf(db::Connection& c, const QString& sql, const QVariantList& params, double& value)
{
    // A Sum over no matching rows still returns one row holding Null, which ends as 0 here. That
    // is how a source figure falls back to 0 when the last line naming the source is gone.
    value = 0;
    db::RecordsetPtr rs = c.OpenRecordset(sql, params);
    if (!rs)
        return DbFail(c);
    if (!rs->Eof() && rs->FieldCount() > 0)
        value = rt::Val(rs->Value(0).toString());
    return Result::Ok();
}

// An empty name is an ordinary answer for a bill type that has no such table; callers take false
// as nothing to do, or drop that condition, and not as a failure.
bool tableOk(const QString& t) { return !t.isEmpty() && db::IsSqlIdentifier(t); }

Result execute(db::Connection& c, const QString& sql, const QVariantList& params)
{
    if (!c.Execute(sql, params))
        return DbFail(c);
    return Result::Ok();
}

// The condition that leaves out the lines of alias X that are void or whose
// bill (header table head) is void.
QString notVoid(const QString& head)
{
    // The referring line table must carry the alias X. A Null flag counts as 0, hence not void.
    // The header is tested with NOT EXISTS, so a line without a stored header still counts, where
    // a join would drop it.
    QString s = QStringLiteral(" And COALESCE(X.EditFlag,0)>-1");
    if (tableOk(head))
        s += QStringLiteral(" And NOT EXISTS (Select 1 From ") + head +
             QStringLiteral(" H Where H.Code=X.BillCode And COALESCE(H.FlagE,0)=-1)");
    return s;
}

// The one rule of executed quantities: every line of source bill p (type r)
// gets the net quantity that the lines of the referring line table took from
// it (quantity minus what was returned of them), counted against the line
// they name by RelLineID; a line without one, or naming no line of p,
// counts against the first line (by OrderNo) of the same goods. Void lines and lines of void bills count
// for nothing. With orderDelivery the order lines get today as their actual
// delivery date. With returnsOnly only the lines of bills of referringType
// count (what was returned of a receipt or issue, not what other bills made
// from it took).
Result recalcSourceLines(db::Connection& c, const QString& p, long r, long referringType, bool returnsOnly = false)
{
    const QString src = GetOrderDetailTableName(r);
    const QString refLines = GetOrderDetailTableName(referringType);
    const QString refHead = GetOrderTableName(referringType);
    // A blank source, a type without usable line tables, or source type 4 or 7 has no lines to
    // recompute and succeeds without a write.
    if (p.isEmpty() || !tableOk(src) || !tableOk(refLines) || r == 4 || r == 7)
        return Result::Ok();
    // The order matters: it decides which of several lines with the same goods is the first, the
    // one that collects quantities naming no line of this bill.
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select ID, CLCode From ") + src +
                                              QStringLiteral(" Where BillCode=? Order By OrderNo, ID"),
                                          QVariantList{p});
    if (!rs)
        return DbFail(c);
    struct SrcLine {
        long id;
        QString code;
    };
    // The lines are copied and the record set let go before the loop, which runs further
    // statements on the same connection and updates the very table read here.
    QList<SrcLine> lines;
    for (; !rs->Eof(); rs->MoveNext())
        lines.push_back({long(rt::Val(rs->Text(QStringLiteral("ID")))), rs->Text(QStringLiteral("CLCode"))});
    rs.reset();

    // When typed, base holds a second question mark for the bill type, so head carries a second
    // value. Values for any condition added after base must follow those of head.
    const bool typed = returnsOnly && tableOk(refHead);
    // Net means less what was returned of the referring line itself: a receipt line of 10 with
    // AmountExec 3 takes 7 from its source.
    const QString base = QStringLiteral("Select Sum(X.Amount-COALESCE(X.AmountExec,0)) From ") + refLines +
                         QStringLiteral(" X Where X.RelBillCode=?") +
                         (typed ? QStringLiteral(" And EXISTS (Select 1 From ") + refHead +
                                      QStringLiteral(" T Where T.Code=X.BillCode And T.OrderType=?)")
                                : QString()) +
                         notVoid(refHead);
    const QVariantList head = typed ? QVariantList{p, qlonglong(referringType)} : QVariantList{p};
    QSet<QString> seen;
    // Taken once before the loop, so all lines of one run get the same date even across midnight.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    for (const SrcLine& l : lines) {
        const bool first = !seen.contains(l.code.toUpper());
        seen.insert(l.code.toUpper());
        double taken = 0;
        // A line naming no line of this source (none, or one of the source
        // it was copied from before it was given this one) counts as one
        // without a source line.
        Result s = first ? sumOf(c,
                                 base + QStringLiteral(" And (X.RelLineID=? Or ((COALESCE(X.RelLineID,0)=0 Or "
                                                       "X.RelLineID Not In (Select S.ID From ") +
                                     src + QStringLiteral(" S Where S.BillCode=?)) And X.CLCode=?))"),
                                 head + QVariantList{qlonglong(l.id), p, l.code}, taken)
                         : sumOf(c, base + QStringLiteral(" And X.RelLineID=?"), head + QVariantList{qlonglong(l.id)}, taken);
        if (!s)
            return s;
        if (Result u = execute(c, QStringLiteral("Update ") + src + QStringLiteral(" Set AmountExec=? Where ID=? And BillCode=?"),
                               {StockRound(taken), qlonglong(l.id), p});
            !u)
            return u;
        if (r == 1)
            if (Result u = execute(c, QStringLiteral("Update ") + src + QStringLiteral(" Set SJJHDate=? Where ID=? And BillCode=?"),
                                   {today, qlonglong(l.id), p});
                !u)
                return u;
    }
    return Result::Ok();
}

// The amount returned of bill p (type r) by the returns of type q (not void).
Result recalcReturned(db::Connection& c, const QString& p, long q, long r)
{
    // The source's header table comes from r, while q picks which referring bills count. With no
    // return left, YTMoney is written back as 0.
    const QString head = GetOrderTableName(r);
    if (!tableOk(head))
        return Result::Ok();
    double amount = 0;
    if (Result s = sumOf(c,
                         QStringLiteral("Select Sum(SumP) From v_cjio Where RelBillCode=? And OrderType=? "
                                        "And COALESCE(FlagE,0)>-1 And COALESCE(EditFlag,0)>-1"),
                         {p, qlonglong(q)}, amount);
        !s)
        return s;
    return execute(c, QStringLiteral("Update ") + head + QStringLiteral(" Set YTMoney=? Where Code=?"), {amount, p});
}

// The sources that the lines of bill code (line table t) name, each once, first met first.
Result sourcesOfLines(db::Connection& c, const QString& t, const QString& code, QList<SourceRef>& out)
{
    if (!tableOk(t))
        return Result::Ok();
    // Trimmed codes are compared together with their type, so the same number under two bill types
    // stays two sources. Lines with a blank RelBillCode name no source.
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select RelBillCode, RelOrderType From ") + t +
                                              QStringLiteral(" Where BillCode=? Order By OrderNo, ID"),
                                          QVariantList{code});
    if (!rs)
        return DbFail(c);
    for (; !rs->Eof(); rs->MoveNext()) {
        SourceRef s{rs->Text(QStringLiteral("RelBillCode")).trimmed(),
                    long(rt::Val(rs->Text(QStringLiteral("RelOrderType"))))};
        if (!s.relCode.isEmpty() && !out.contains(s))
            out.push_back(s);
    }
    return Result::Ok();
}

// The warehouses whose stock the line moves for the bill type, in the order rebuilt.
QStringList warehousesOf(const clsOrder& order)
{
    // The listed types answer with their warehouse even when its name is blank; only the types
    // under default drop blank names. A transfer (57) touches both warehouses, and for an assembly
    // bill (58) ZZCXType decides which one.
    const long t = order.OrderType();
    switch (t) {
    case 31: case 53: case 35: case 36: case 42: case 52: case 56:
        return {order.InCK};
    case 33: case 41: case 43: case 44: case 46: case 51:
        return {order.OutCK};
    case 57:
        return {order.InCK, order.OutCK};
    case 58:
        return {order.ZZCXType != 0 ? order.OutCK : order.InCK};
    default: {
        QStringList out;
        if (!order.InCK.trimmed().isEmpty())
            out << order.InCK;
        if (!order.OutCK.trimmed().isEmpty())
            out << order.OutCK;
        return out;
    }
    }
}

} // namespace

// ------------------------------------------------------------ source bills

Result UpdateRelOrderExec(db::Connection& c, const QString& relCode, long savedType, long relType,
                          const clsOrder& order)
{
    ui::BusyScope busy;
    const QString p = relCode.trimmed();
    const long q = savedType;
    const long r = relType;
    if (p.isEmpty())
        return Result::Ok();
    // Returns to a vendor (33) or from a customer (42) write the returned amount and quantities on
    // the receipt or issue p. The quantities must be stored before the bills behind p are
    // recomputed, because those sums subtract p's AmountExec. An order of 10 received in full,
    // with 4 returned, ends with AmountExec 6 and is open again.
    if (q == 33 || q == 42) {
        if (Result y = recalcReturned(c, p, q, r); !y)
            return y;
        if (Result e = recalcSourceLines(c, p, r, q, true); !e)
            return e;
        if (ParmSet().THAutoCalcDD == 1) {
            // The order behind the returned receipt or issue nets the return.
            QList<SourceRef> behind;
            // Here p is the referring bill: its own stored lines tell which orders it was made
            // from.
            if (Result b = sourcesOfLines(c, GetOrderDetailTableName(r), p, behind); !b)
                return b;
            for (const SourceRef& s : behind) {
                if (Result e = recalcSourceLines(c, s.relCode, s.relType, r); !e)
                    return e;
                if (Result f = UpdateRelOrderFlag(c, s.relCode, s.relType, order.OrderType()); !f)
                    return f;
            }
        }
        return Result::Ok();
    }
    if (q == 51) {
        // An issue for a processing bill is summed by goods and not by line, and the gross Amount
        // counts. Goods standing on several lines of the processing bill get the full sum on each,
        // because the update matches by CLCode.
        if (r == 4702) {
            db::RecordsetPtr rs =
                c.OpenRecordset(QStringLiteral("Select Distinct CLCode From SC_JGDetail Where BillCode=?"), QVariantList{p});
            if (!rs)
                return DbFail(c);
            QStringList codes;
            for (; !rs->Eof(); rs->MoveNext())
                codes << rs->Text(QStringLiteral("CLCode"));
            rs.reset();
            for (const QString& code : codes) {
                double issued = 0;
                if (Result s = sumOf(c,
                                     QStringLiteral("Select Sum(X.Amount) From JXC_IOCKCJB X Where X.RelBillCode=? "
                                                    "And X.CLCode=?") +
                                         notVoid(kIOCKHead),
                                     {p, code}, issued);
                    !s)
                    return s;
                if (Result u = execute(c, QStringLiteral("Update SC_JGDetail Set LYAmount=? Where BillCode=? And CLCode=?"),
                                       {StockRound(issued), p, code});
                    !u)
                    return u;
            }
            return Result::Ok();
        }
        // Source type 6 follows the general line rule; an issue naming any other type leaves its
        // source as it is.
        if (r == 6)
            return recalcSourceLines(c, p, r, q);
        return Result::Ok();
    }
    if (q == 4701 || q == 4703)
        return Result::Ok();
    // A processing bill names its plan in the header, so the sum runs over headers and p is the
    // plan's number. Void bills are left out by their FlagE.
    if (q == 4702) {
        double given = 0;
        if (Result s = sumOf(c,
                             QStringLiteral("Select Sum(JGAmount) From SC_JGD Where RelBillCode=? And COALESCE(FlagE,0)>-1"),
                             {p}, given);
            !s)
            return s;
        return execute(c, QStringLiteral("Update SC_JHD Set YXDAmount=? Where Code=?"), {StockRound(given), p});
    }
    if (q == 4704) {
        // The products of the saved bill and of every acceptance line of the
        // processing bill: a deleted bill's lines are gone, the others' stay.
        db::RecordsetPtr rs = c.OpenRecordset(
            QStringLiteral("Select Distinct CLCode From SC_YSDetail Where BillCode=? Or RelBillCode=?"),
            QVariantList{order.Code, p});
        if (!rs)
            return DbFail(c);
        QStringList products;
        for (; !rs->Eof(); rs->MoveNext())
            products << rs->Text(QStringLiteral("CLCode"));
        rs.reset();
        // Without this branch the loop below would have nothing to run over, and the figures of
        // the last deleted acceptance would stay on the processing bill and its lines.
        if (products.isEmpty()) {
            // Nothing accepted any more.
            if (Result u = execute(c, QStringLiteral("Update SC_JGD Set SYAmount=0, FPAmount=0 Where Code=?"), {p}); !u)
                return u;
            return execute(c, QStringLiteral("Update SC_JGDetail Set SYAmount=0, FPAmount=0 Where BillCode=?"), {p});
        }
        for (const QString& product : products) {
            double accepted = 0, scrapped = 0;
            // Both sums share this condition and its two values, so accepted and scrapped
            // quantities are taken from the same set of lines.
            const QString where = QStringLiteral(" From SC_YSDetail X Where X.RelBillCode=? And X.CLCode=?") +
                                  notVoid(QStringLiteral("SC_YSD"));
            if (Result s = sumOf(c, QStringLiteral("Select Sum(X.YSAmount)") + where, {p, product}, accepted); !s)
                return s;
            if (Result s = sumOf(c, QStringLiteral("Select Sum(X.FPAmount)") + where, {p, product}, scrapped); !s)
                return s;
            if (Result u = execute(c, QStringLiteral("Update SC_JGD Set SYAmount=?, FPAmount=? Where Code=?"),
                                   {accepted, scrapped, p});
                !u)
                return u;
            // The inner join leaves out components that have no goods row in Pub_CJB.
            db::RecordsetPtr bom = c.OpenRecordset(
                QStringLiteral("Select B.Amount As BomAmount, B.Code As Code From SC_BOM B Inner Join Pub_CJB C On "
                               "B.Code=C.Code Where B.ParentCode=?"),
                QVariantList{product});
            if (!bom)
                return DbFail(c);
            QList<QPair<QString, double>> parts;
            for (; !bom->Eof(); bom->MoveNext())
                parts.push_back({bom->Text(QStringLiteral("Code")), rt::Val(bom->Text(QStringLiteral("BomAmount")))});
            bom.reset();
            for (const auto& part : parts) {
                // Material use covers scrap on top of accepted pieces. With 10 accepted, 2
                // scrapped and 3 of a component for each piece, scrap is 6 and use is 36.
                const double scrap = scrapped * part.second;
                const double use = accepted * part.second + scrap;
                if (Result u = execute(c,
                                       QStringLiteral("Update SC_JGDetail Set SYAmount=?, FPAmount=? Where BillCode=? And "
                                                      "CLCode=?"),
                                       {StockRound(use), StockRound(scrap), p, part.first});
                    !u)
                    return u;
            }
        }
        return Result::Ok();
    }
    // Any other bill type takes the general rule, in which all referring lines in that type's line
    // table count, whatever the type of their bill.
    return recalcSourceLines(c, p, r, q);
}

Result UpdateRelOrderFlag(db::Connection& c, const QString& relCode, long relType, long referringType)
{
    (void)referringType;
    const QString p = relCode.trimmed();
    if (p.isEmpty() || relType == 4 || relType == 7)
        return Result::Ok();
    const QString head = GetOrderTableName(relType);
    const QString lines = GetOrderDetailTableName(relType);
    // The flag is kept only on the two header tables JXC_Order and JXC_IOCK; for a source stored
    // elsewhere this succeeds without a write.
    if ((head.compare(kOrderHead, Qt::CaseInsensitive) != 0 && head.compare(kIOCKHead, Qt::CaseInsensitive) != 0) ||
        !tableOk(lines))
        return Result::Ok();
    // Counts the lines with something left to execute. The tolerance absorbs rounding: Amount 10
    // with AmountExec 9.99996 is done, with 9.9 it is open. One open line sets FlagF to 0 and none
    // sets it to 1, which also holds for a bill without lines. AmountExec must be up to date
    // before this runs.
    double open = 0;
    if (Result s = sumOf(c,
                         QStringLiteral("Select Count(*) From ") + lines +
                             QStringLiteral(" Where BillCode=? And Amount-COALESCE(AmountExec,0)>0.00005"),
                         {p}, open);
        !s)
        return s;
    return execute(c, QStringLiteral("Update ") + head + QStringLiteral(" Set FlagF=? Where Code=?"),
                   {open > 0 ? 0 : 1, p});
}

Result UpdateRelOrderByMtl(db::Connection& c, const clsOrder& order, const clsMtl& line)
{
    // A line naming no source is a success. Only the executed figures are refreshed here; FlagF of
    // the source needs its own call to UpdateRelOrderFlag.
    if (line.RelOrderType == 0 || line.RelBillCode.trimmed().isEmpty())
        return Result::Ok();
    // The same rule as a save: the whole source bill is recomputed, so each
    // of its lines counts exactly the lines that name it.
    return UpdateRelOrderExec(c, line.RelBillCode, order.OrderType(), line.RelOrderType, order);
}

Result UpdateRelOrderByFee(db::Connection& c, const QString& relCode, long moneyType, long relType,
                           const QString& remark)
{
    const QString p = relCode.trimmed();
    // A payment requisition (101) asks for a payment and pays nothing: its
    // lines hold the sum asked, and the source keeps what was paid on it.
    if (p.isEmpty() || moneyType == 101)
        return Result::Ok();
    const QString lines = GetOrderDetailTableName(moneyType);
    const QString head = GetOrderTableName(relType);
    if (!tableOk(lines))
        return Result::Ok();
    // Only sources stored in JXC_IOCK hold a paid amount. It is the sum over all money lines
    // naming the bill: payments of 60 and 40 give 100, and voiding the second brings it back to
    // 60.
    if (head.compare(kIOCKHead, Qt::CaseInsensitive) == 0) {
        double amount = 0;
        if (Result s = sumOf(c,
                             QStringLiteral("Select Sum(X.BCSFMoney) From ") + lines +
                                 QStringLiteral(" X Where X.RelBillCode=?") + notVoid(GetOrderTableName(moneyType)),
                             {p}, amount);
            !s)
            return s;
        if (Result u = execute(c, QStringLiteral("Update JXC_IOCK Set YSFMoney=? Where Code=?"), {amount, p}); !u)
            return u;
    }
    if (moneyType == 81 && SysSetting().AutoCalcCMtlAmount != 0) {
        const QString src = GetOrderDetailTableName(relType);
        if (tableOk(src)) {
            if (Result u = execute(c, QStringLiteral("Update ") + src + QStringLiteral(" Set Remark=?, Memos=? Where BillCode=?"),
                                   {remark, remark, p});
                !u)
                return u;
        }
    }
    return Result::Ok();
}

// Reads the lines as stored under the record's Code, so it finds a bill's sources only while those
// lines are still in the table. A caller that deletes or replaces lines has to take the list
// before doing so.
QList<SourceRef> StoredSourcesOfBill(db::Connection& c, const clsOrder& order, Result* result)
{
    QList<SourceRef> out;
    // Voucher lines name no source.
    Result r = order.OrderType() > 5100 ? Result::Ok()
                                        : sourcesOfLines(c, GetOrderDetailTableName(order.OrderType()), order.Code, out);
    // A processing bill names its plan in its header.
    if (r && order.OrderType() == 4702 && !order.RelBillCode.trimmed().isEmpty()) {
        // The plan comes from the record's header and not from the table. Type 4701 is set here
        // because the header field holds only the number.
        SourceRef plan{order.RelBillCode.trimmed(), 4701};
        if (!out.contains(plan))
            out.push_back(plan);
    }
    if (result)
        *result = r;
    // A failed reading gives an empty list and not a partial one. Without the result pointer, a
    // caller cannot tell that from a bill that names no source.
    if (!r)
        out.clear();
    return out;
}

Result RefreshSources(db::Connection& c, const clsOrder& order, const QList<SourceRef>& sources)
{
    const long t = order.OrderType();
    // Types 61 to 4699 are money bills: 71 or 81 goes to the payment rule, while 31 or 4702 goes
    // to the quantity rule and then the flag.
    const bool fee = t > 60 && t < 4700;
    for (const SourceRef& s : sources) {
        if (fee) {
            if (Result r = UpdateRelOrderByFee(c, s.relCode, t, s.relType, QString()); !r)
                return r;
            continue;
        }
        // Quantities first, then the flag, which compares each line's Amount with the AmountExec
        // written here.
        if (Result r = UpdateRelOrderExec(c, s.relCode, t, s.relType, order); !r)
            return r;
        if (Result r = UpdateRelOrderFlag(c, s.relCode, s.relType, t); !r)
            return r;
    }
    return Result::Ok();
}

Result UpdateRelOrderInfo(db::Connection& c, const clsOrder& order, const grid::GridModel& g)
{
    QList<SourceRef> sources;
    // Sources are read from the rows the form holds now. One named only by a line already removed
    // from the grid is not found here; StoredSourcesOfBill covers that case when called before the
    // save. A row holding neither a goods nor a fee object leaves the code empty and is skipped.
    for (int row = g.FixedRows(); row < g.Rows(); ++row) {
        SourceRef s;
        if (auto m = g.RowObject<clsMtl>(row))
            s = {m->RelBillCode.trimmed(), long(m->RelOrderType)};
        else if (auto f = g.RowObject<clsFee>(row))
            s = {f->RelBillCode.trimmed(), f->RelOrderType};
        if (!s.relCode.isEmpty() && !sources.contains(s))
            sources.push_back(s);
    }
    return RefreshSources(c, order, sources);
}

// ------------------------------------------------------------------ stock

Result UpdateCKKCByMtl(db::Connection& c, const clsOrder& order, clsMtl& line)
{
    return UpdateCKKCByMtl(c, order, line, true);
}

Result UpdateCKKCByMtl(db::Connection& c, const clsOrder& order, clsMtl& line, bool withCost)
{
    return UpdateCKKCByMtl(c, order, line, withCost, nullptr);
}

// headerCounts lets a caller that already knows whether the bill's header counts pass the answer
// on. With null, the bill's Code is passed instead and AddLineStock gets no such answer.
Result UpdateCKKCByMtl(db::Connection& c, const clsOrder& order, clsMtl& line, bool withCost, const bool* headerCounts)
{
    const long t = order.OrderType();
    // Cost is worked out only for types 31, 33 and 53, and only when the caller asks for it.
    const bool cost = withCost && (t == 31 || t == 33 || t == 53);
    // The stored line moves its own warehouse, in the direction it was
    // stored with; the kept row follows it before the cost reads the stock.
    // Only the stock bills' lines (JXC_IOCKCJB) move stock.
    if (t > 20 && t < 60 && line.EditFlag > -1) {
        // IOType carries the direction: Amount 5 with IOType -1 moves the stock by -5.
        const double quantity = line.Amount() * line.IOType;
        if (Result r = headerCounts ? AddLineStock(c, line.CKName, line.Code, quantity, *headerCounts)
                                    : AddLineStock(c, order.Code, line.CKName, line.Code, quantity);
            !r)
            return r;
    }
    if (cost)
        if (Result r = CalcMtlCostPrice(c, order, line); !r)
            return r;
    return Result::Ok();
}

Result UpdateCKKCByOrder(db::Connection& c, const clsOrder& order, grid::GridModel& g)
{
    ui::ProgressScope progress(QStringLiteral("开始删除数据"));
    // Keeps the divisor of the progress figure above zero. Row 5 of 10 shows 50.
    const int rows = std::max(1, g.Rows());
    for (int row = g.FixedRows(); row < g.Rows(); ++row) {
        if (auto m = g.RowObject<clsMtl>(row)) {
            // An assembly bill's rows are all in its receiving warehouse.
            const QStringList whs =
                order.OrderType() == 58 && !m->CKName.trimmed().isEmpty() ? QStringList{m->CKName} : warehousesOf(order);
            // A transfer has two warehouses, so each of its goods rows is handled once for each.
            // The first failure ends the whole run.
            for (const QString& wh : whs)
                if (Result r = UpdateCkCLAmount(c, wh, *m); !r)
                    return r;
        }
        progress.SetValue(int(std::lround(row * 100.0 / rows)));
    }
    return Result::Ok();
}

Result IsHasYY(db::Connection& c, const clsOrder& order, QString& message, bool& has)
{
    // Both outputs are reset first, so a failed query leaves has false; the caller must look at
    // the Result before relying on it.
    message.clear();
    has = false;
    const long t = order.OrderType();
    // Receipts and issues can also be named by payment lines, which live in tables of their own,
    // so those are asked first. The payment bill with the lowest ID is the one reported, as
    // caption, colon and number.
    if (t == 31 || t == 41) {
        db::RecordsetPtr rs = c.OpenRecordset(
            QStringLiteral("Select S.OrderCaption As OrderCaption, S.Code As Code From JXC_SFB S Inner Join JXC_SFDetail D "
                           "On S.Code=D.BillCode Where D.RelBillCode=? Order By S.ID"),
            QVariantList{order.Code});
        if (!rs)
            return DbFail(c);
        if (!rs->Eof()) {
            message = rs->Text(QStringLiteral("OrderCaption")) + QStringLiteral(":") + rs->Text(QStringLiteral("Code"));
            has = true;
            return Result::Ok();
        }
    }
    // The second condition keeps a bill whose lines name its own number from blocking itself.
    // There is no test of the void flags here, so a void bill listed by the view counts as a
    // reference too.
    db::RecordsetPtr rs = c.OpenRecordset(
        QStringLiteral("Select OrderCaption, Code From v_cjio Where RelBillCode=? And BillCode<>?"),
        QVariantList{order.Code, order.Code});
    if (!rs)
        return DbFail(c);
    if (!rs->Eof()) {
        message = rs->Text(QStringLiteral("OrderCaption")) + QStringLiteral(":") + rs->Text(QStringLiteral("Code"));
        has = true;
    }
    if (!message.isEmpty())
        message += QStringLiteral("\r请先删除引用该单据的单据号，然后再试着修改或者删除本单据！");
    return Result::Ok();
}
