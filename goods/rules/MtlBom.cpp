/*
 * Walks saved bills of materials depth first to find codes that come round on their own path, and
 * swaps product lines of a grid for their components. A check threads one BomWalk and one cycles
 * text through its whole recursion, so both a finding and a failed query are noticed by what was
 * added since a call began. The expansions read the components they need first and touch the grid
 * afterwards, which is why a failed read changes nothing.
 */
#include "goods/rules/MtlBom.h"

#include "core/ErrorLog.h"
#include "core/Session.h"
#include "goods/line/MtlGrid.h"
#include "goods/line/clsMtl.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"

#include <QStringList>
#include <vector>

namespace {

// Put before each cycle's path, so every cycle starts a line of its own below the message's
// heading.
const QChar kCycleBreak = QChar(13);

// Counts every failure but keeps just the first reason, the one the operator is shown; later ones
// are found in the log.
void walkFailed(BomWalk& walk, const QString& code, const QString& why)
{
    ++walk.failures;
    if (walk.reason.isEmpty())
        walk.reason = why;
    WriteErrorLog("mdlMtl", QStringLiteral("IsValidBOMCode"), code, why);
}

// The walk below code; path holds the codes from the product down to code's
// parent (never empty).
void walkBelow(db::Connection& c, const QString& code, const QStringList& path, QString& cycles, BomWalk& walk)
{
    // A code already cleared needs no second query, however many bills share it.
    if (walk.clean.contains(code))
        return;
    ++walk.queries;
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select Code From SC_BOM Where ParentCode=?"), QVariantList{code});
    if (!rs) {
        walkFailed(walk, code, c.LastError());
        return;
    }
    // The children are copied out and the recordset closed before the recursion, so a deep bill
    // does not hold one open recordset per level.
    QStringList children;
    try {
        for (; !rs->Eof(); rs->MoveNext())
            children << rs->Text(QStringLiteral("Code"));
    } catch (const rt::Error& e) {
        walkFailed(walk, code, e.description());
        return;
    }
    rs->Close();
    const qsizetype cyclesBefore = cycles.size();
    const int failuresBefore = walk.failures;
    QStringList below = path;
    below << code;
    for (const QString& child : std::as_const(children)) {
        // The test is against path, which does not yet hold code itself. A bill of A that names A
        // is therefore met one level further down: under product P, the second visit has the path
        // P,A and reports P,A,A. This test is also what ends the recursion on circular data.
        if (path.contains(child, Qt::CaseInsensitive)) // codes compare as the database compares them
            cycles += kCycleBreak + path.join(QLatin1Char(',')) + QLatin1Char(',') + child;
        else
            walkBelow(c, child, below, cycles, walk);
    }
    // Both must be unchanged: after a failed query below, the bill was not wholly walked and may
    // not count as clean.
    if (cycles.size() == cyclesBefore && walk.failures == failuresBefore)
        walk.clean.insert(code);
}

// The goods line of each component row of the bill of product, in OrderNo
// order, loaded from the goods row with the bill's quantity (times amount)
// and remark. False with the reason when the bill cannot be read.
Result readComponents(db::Connection& c, const QString& product, double amount, std::vector<clsMtlPtr>& out)
{
    // The inner join passes over bill rows whose code has no goods row. The bill's own Remark and
    // Amount get aliases so that they can be read apart from whatever C.* brings. A product
    // without a bill gives no rows, which is success with out unchanged.
    db::RecordsetPtr rs = c.OpenRecordset(
        QStringLiteral(" SELECT B.Remark As BRowLevel , B.Amount As BomAmount, C.* "
                       " FROM SC_BOM AS B INNER JOIN Pub_CJB AS C ON B.Code = C.Code "
                       " Where B.ParentCode=?  Order By B.OrderNo, B.ID"),
        QVariantList{product});
    if (!rs)
        return Result::Fail(c.LastError());
    for (; !rs->Eof(); rs->MoveNext()) {
        auto line = std::make_shared<clsMtl>();
        line->Serial(true, *rs); // a field that cannot be read is logged by the line
        line->SetOriginPrice(line->CostPrice);
        // A bill amount of 2 on a line of 5 gives 10.
        line->SetAmount(rt::Val(rs->Text(QStringLiteral("BomAmount"))) * amount);
        line->BarCode = rs->Text(QStringLiteral("BRowLevel"));
        out.push_back(line);
    }
    return Result::Ok();
}

db::Connection* setConnection(QString& why)
{
    db::Connection* c = gDbAdo();
    if (!c || !c->IsOpen()) {
        why = QStringLiteral("没有打开的帐套");
        return nullptr;
    }
    return c;
}

Result failed(const char* proc, const QString& context, const Result& r)
{
    WriteErrorLog("mdlMtl", QString::fromLatin1(proc), context, r.reason);
    return r;
}

} // namespace

// Expects cycles to be empty on entry, since any text in it makes the answer false; failures left
// in walk by earlier calls do not count. The code itself is not compared with path here, so the
// caller does that first, as IsValidBOM does.
bool IsValidBOMCode(const QString& code, const QString& path, QString& cycles, BomWalk& walk)
{
    QString why;
    db::Connection* c = setConnection(why);
    if (!c) {
        walkFailed(walk, code, why);
        return false;
    }
    const int failuresBefore = walk.failures;
    walkBelow(*c, code, path.split(QLatin1Char(',')), cycles, walk);
    return cycles.isEmpty() && walk.failures == failuresBefore;
}

bool IsValidBOMCode(const QString& code, const QString& path, QString& cycles)
{
    BomWalk walk;
    return IsValidBOMCode(code, path, cycles, walk);
}

// The product's saved bill is never queried: a walk stops as soon as it meets productCode, so the
// rows being edited stand in for the stored ones.
bool IsValidBOM(const grid::GridModel& g, const QString& productCode, BomWalk* walkOut)
{
    BomWalk walk;
    QString cycles;
    const int col = g.ColIndex(QStringLiteral("Code"));
    QString why;
    db::Connection* c = col < 1 ? nullptr : setConnection(why);
    if (col < 1)
        why = QStringLiteral("物料清单没有商品编码列");
    if (c) {
        const QStringList path{productCode};
        for (int r = g.FixedRows(); r < g.Rows(); ++r) {
            const QString code = g.TextMatrix(r, col);
            if (code.isEmpty())
                continue; // an empty row names no component
            if (path.contains(code, Qt::CaseInsensitive))
                cycles += kCycleBreak + productCode + QLatin1Char(',') + code;
            else
                walkBelow(*c, code, path, cycles, walk);
        }
        // A failure outranks cycles: with both, the operator sees the failure and not the cycles
        // found, as the walk was incomplete.
        if (walk.failures > 0)
            why = walk.reason;
    }
    if (walkOut)
        *walkOut = walk;
    if (!why.isEmpty()) {
        WriteErrorLog("mdlMtl", QStringLiteral("IsValidBOM"), productCode, why);
        ui::MsgBox(QStringLiteral("无法检查该物料清单的循环引用，没有保存！") + QStringLiteral("\r\n") + why, ui::vbExclamation);
        return false;
    }
    if (cycles.isEmpty())
        return true;
    cycles.replace(QLatin1Char(','), QStringLiteral("->"));
    ui::MsgBox(QStringLiteral("该物料清单存在循环引用问题！") + cycles, ui::vbExclamation);
    return false;
}

// Expands one level per call: components are added after the loop has ended, so those with bills
// of their own stay as lines until the next call.
Result ExpandGridBOM(grid::GridModel& g)
{
    ui::BusyScope busy;
    QString why;
    db::Connection* c = setConnection(why);
    if (!c)
        return failed("ExpandGridBOM", QString(), Result::Fail(why));
    std::vector<int> expanded;
    std::vector<clsMtlPtr> components;
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        const clsMtlPtr product = RowMtl(g, r);
        if (!product)
            continue;
        std::vector<clsMtlPtr> parts;
        if (Result res = readComponents(*c, product->Code, product->Amount(), parts); !res)
            return failed("ExpandGridBOM", product->Code, res);
        if (parts.empty())
            continue;
        // The components are new lines of the bill: the goods row's ID they
        // were loaded with names no line row, and a line stored under it
        // would share its ID with another bill's line.
        for (const clsMtlPtr& part : parts)
            part->ID = -1;
        expanded.push_back(r);
        components.insert(components.end(), parts.begin(), parts.end());
    }
    if (components.empty())
        return Result::Ok();
    // Removed from the bottom up, because each removal shifts the rows below it: with rows 2 and
    // 5, taking out 5 first leaves 2 valid.
    for (auto it = expanded.rbegin(); it != expanded.rend(); ++it)
        g.RemoveItem(*it);
    for (const clsMtlPtr& line : components)
        UpdateMtlToGrid(g, line, g.AddItem(), true);
    return Result::Ok();
}

Result ExpandMtlBOM(grid::GridModel& g, const clsMtl& productLine)
{
    ui::BusyScope busy;
    QString why;
    db::Connection* c = setConnection(why);
    if (!c)
        return failed("ExpandMtlBOM", productLine.Code, Result::Fail(why));
    std::vector<clsMtlPtr> components;
    if (Result res = readComponents(*c, productLine.Code, productLine.Amount(), components); !res)
        return failed("ExpandMtlBOM", productLine.Code, res);
    if (components.empty())
        return Result::Ok();
    // Drops every data row. productLine is not used from here on.
    g.SetRows(g.FixedRows());
    int id = -1;
    for (const clsMtlPtr& line : components) {
        // Counts down so that each new line has a different ID: three components get -1, -2 and
        // -3.
        line->ID = id--;
        UpdateMtlToGrid(g, line, g.AddItem(), true);
    }
    return Result::Ok();
}

void UpdateMtlRowNoOp(grid::GridModel& g, int row)
{
    Q_UNUSED(g);
    Q_UNUSED(row);
}
