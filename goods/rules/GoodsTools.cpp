/*
 * Carries out the commands of the goods window that write to the database: rebuilding stock,
 * taking a price row as the default price, deleting detail rows, ordering a bill of materials and
 * deleting a group. Each checks its input, opens a transaction and returns early on a failure;
 * leaving without Commit is what undoes the work. Statements that match no row are treated as
 * refusals, because the row may have gone since the grid was loaded. Database errors go through
 * DbFail and are logged, while plain refusals are only returned.
 */
#include "goods/rules/GoodsTools.h"
#include "core/ErrorLog.h"
#include "goods/line/clsMtl.h"
#include "goods/rules/MtlStock.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Shell.h"
#include <QSet>
#include <algorithm>
#include <memory>
#include <optional>

namespace {

const char* const kLog = "mdlGoodsTools";

// More warehouses than this show the progress of the stock rebuild.
constexpr int kProgressFrom = 10;

Result DbFail(db::Connection& c, const QString& proc, const QString& context)
{
    // The reason is taken before the log is written. The fixed text stands in when the connection
    // gives none, so the operator is not shown an empty message.
    const QString why = c.LastError().isEmpty() ? QStringLiteral("数据库操作失败") : c.LastError();
    WriteErrorLog(kLog, proc, context, why);
    return Result::Fail(why);
}

// The count the statement gives; nothing when it cannot be read.
std::optional<long> CountOf(db::Connection& c, const QString& sql, const QVariantList& params)
{
    db::RecordsetPtr rs = c.OpenRecordset(sql, params);
    // An unreadable count must stay apart from 0: CheckGoodsGroupDelete would otherwise take a
    // failed query for an empty group.
    if (!rs || rs->Eof())
        return std::nullopt;
    return long(rt::Val(rs->Value(0).toString()));
}

} // namespace

Result RecalcGoodsStock(db::Connection& c, const QString& code, const QStringList& warehouses)
{
    if (code.trimmed().isEmpty())
        return Result::Fail(QStringLiteral("表格上方还未选择货品！"));
    QStringList names;
    for (const QString& w : warehouses) {
        const QString name = w.trimmed();
        // Trimmed, non-empty names are kept once, so " A", "A" and "" lead to a single rebuild of
        // A.
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    // Stock rows are taken in one order at every station.
    std::sort(names.begin(), names.end());
    std::unique_ptr<ui::ProgressScope> progress;
    // The bar shows from eleven warehouses on. It belongs to this function, so it goes away on the
    // early returns too.
    if (names.size() > kProgressFrom)
        progress = std::make_unique<ui::ProgressScope>(QStringLiteral("正在重算库存"));
    db::Transaction tr(c);
    clsMtl line;
    // Only the code is set; the line serves to tell UpdateCkCLAmount which goods to rebuild.
    line.Code = code;
    for (int i = 0; i < names.size(); ++i) {
        if (const Result r = UpdateCkCLAmount(c, names[i], line); !r) {
            WriteErrorLog(kLog, QStringLiteral("ProcReCalcStock"), names[i] + u'|' + code, r.reason);
            // A failure may come without a reason, in which case the connection's last error is
            // given. The rebuilds of the earlier warehouses are undone with it.
            return r.reason.isEmpty() ? Result::Fail(c.LastError()) : r;
        }
        if (progress)
            progress->SetValue((i + 1) * 100 / int(names.size()));
    }
    if (!tr.Commit())
        return DbFail(c, QStringLiteral("ProcReCalcStock"), code);
    return Result::Ok();
}

Result SetGoodsDefaultPrice(db::Connection& c, const QString& code, long priceRowID, double* cost, double* sale)
{
    if (code.isEmpty())
        return Result::Fail(QStringLiteral("表格上方还未选择货品！"));
    db::Transaction tr(c);
    double costPrice = 0, salePrice = 0;
    {
        // The row must carry the goods' code as well as the ID, so a price row of another goods
        // counts as not there. The block releases the recordset before the update.
        db::RecordsetPtr rs = c.OpenRecordset(
            QStringLiteral("Select CostPrice, SalePrice From Pub_CJPrice Where ID = ? And Code = ?"), {qlonglong(priceRowID), code});
        if (!rs)
            return DbFail(c, QStringLiteral("ProcSetDftPrice"), code);
        if (priceRowID < 1 || rs->Eof())
            return Result::Fail(QStringLiteral("价格记录已不存在！"));
        costPrice = rt::Val(rs->Text(QStringLiteral("CostPrice")));
        salePrice = rt::Val(rs->Text(QStringLiteral("SalePrice")));
    }
    if (!c.Execute(QStringLiteral("Update Pub_CJB Set CostPrice = ?, SalePrice = ? Where Code = ?"), {costPrice, salePrice, code},
                   600))
        return DbFail(c, QStringLiteral("ProcSetDftPrice"), code);
    // The goods itself may have been deleted meanwhile; without this test the command would report
    // success with no price written.
    if (c.RowsAffected() < 1)
        return Result::Fail(QStringLiteral("商品[%1]已经不存在！").arg(code));
    if (!tr.Commit())
        return DbFail(c, QStringLiteral("ProcSetDftPrice"), code);
    // Handed out only after Commit, so on failure the caller's values stay as they were. Either
    // pointer may be null.
    if (cost)
        *cost = costPrice;
    if (sale)
        *sale = salePrice;
    return Result::Ok();
}

Result DeleteDetailRows(db::Connection& c, DetailTable table, const QString& ownerCode, const QList<long>& ids)
{
    if (ownerCode.isEmpty())
        return Result::Fail(QStringLiteral("表格上方还未选择货品！"));
    // IDs below 1 are rows not yet saved. The whole list is tested before the transaction, so one
    // such row refuses the command before anything is deleted.
    for (long id : ids)
        if (id < 1)
            return Result::Fail(QStringLiteral("所选的行还没有保存，无法从数据库删除！"));
    // The owner's code is part of the condition, so an ID that belongs to another goods deletes
    // nothing and is reported as gone.
    const QString sql = table == DetailTable::Bom ? QStringLiteral("Delete From SC_BOM Where ID = ? And ParentCode = ?")
                                                  : QStringLiteral("Delete From Pub_CJPrice Where ID = ? And Code = ?");
    QSet<long> done;
    db::Transaction tr(c);
    for (long id : ids) {
        // Without this a repeated ID would fail the command: for 5, 5 the second delete finds no
        // row, and the first would be undone.
        if (done.contains(id))
            continue;
        done.insert(id);
        if (!c.Execute(sql, {qlonglong(id), ownerCode}, 600))
            return DbFail(c, QStringLiteral("GridDelFromDB"), QString::number(id));
        if (c.RowsAffected() < 1)
            return Result::Fail(QStringLiteral("ID为%1的行已经不存在，请重新加载！").arg(id));
    }
    if (!tr.Commit())
        return DbFail(c, QStringLiteral("GridDelFromDB"), ownerCode);
    return Result::Ok();
}

Result SortBomByCode(db::Connection& c, const QString& productCode)
{
    if (productCode.isEmpty())
        return Result::Fail(QStringLiteral("表格上方还未选择货品！"));
    db::Transaction tr(c);
    // The IDs are collected and the recordset released before OrderNo is rewritten, because the
    // query sorts by that very column.
    QList<qlonglong> ids;
    {
        db::RecordsetPtr rs = c.OpenRecordset(
            QStringLiteral("Select ID From SC_BOM Where ParentCode = ? Order By Code, OrderNo, ID"), {productCode});
        if (!rs)
            return DbFail(c, QStringLiteral("UpdateOrderByField"), productCode);
        for (; !rs->Eof(); rs->MoveNext())
            ids << qlonglong(rt::Val(rs->Value(0).toString()));
    }
    // Numbers run from 1 without gaps: codes C, A, B become A = 1, B = 2, C = 3. Rows with the
    // same code keep their former order, then go by ID.
    int n = 0;
    for (qlonglong id : ids)
        if (!c.Execute(QStringLiteral("Update SC_BOM Set OrderNo = ? Where ID = ? And ParentCode = ?"), {++n, id, productCode},
                       600))
            return DbFail(c, QStringLiteral("UpdateOrderByField"), productCode);
    if (!tr.Commit())
        return DbFail(c, QStringLiteral("UpdateOrderByField"), productCode);
    return Result::Ok();
}

Result CheckGoodsGroupDelete(db::Connection& c, long groupID, GroupDeleteRefusal* refusal)
{
    // Sets the kind of refusal along with its text. A database error does not pass through here,
    // so refusal stays None and the caller can tell the two apart.
    auto refuse = [&](GroupDeleteRefusal why, const QString& text) {
        if (refusal)
            *refusal = why;
        return Result::Fail(text);
    };
    if (refusal)
        *refusal = GroupDeleteRefusal::None;
    if (groupID < 1)
        return refuse(GroupDeleteRefusal::Missing, QStringLiteral("该分组已经不存在，请重新加载！"));
    const QVariantList id{qlonglong(groupID)};
    const std::optional<long> there = CountOf(c, QStringLiteral("Select Count(*) From Pub_CJGroup Where ID = ?"), id);
    // A group that is its own parent is not counted as its subgroup: one with ID 7 and ParentID 7
    // can still be deleted when nothing else hangs below it.
    const std::optional<long> below =
        CountOf(c, QStringLiteral("Select Count(*) From Pub_CJGroup Where ParentID = ? And ID <> ParentID"), id);
    const std::optional<long> goods = CountOf(c, QStringLiteral("Select Count(*) From Pub_CJB Where GroupID = ?"), id);
    if (!there || !below || !goods)
        return DbFail(c, QStringLiteral("IndexDel"), QString::number(groupID));
    // The order decides which reason is shown: a group with both subgroups and goods is reported
    // for its subgroups first.
    if (*there < 1)
        return refuse(GroupDeleteRefusal::Missing, QStringLiteral("该分组已经不存在，请重新加载！"));
    if (*below > 0)
        return refuse(GroupDeleteRefusal::HasSubGroups, QStringLiteral("不能删除此目录,请先删除该目录的子目录!"));
    if (*goods > 0)
        return refuse(GroupDeleteRefusal::HasGoods,
                      QStringLiteral("不能删除此目录,该目录下还有%1个商品,请先删除或移走该目录下的商品!").arg(*goods));
    return Result::Ok();
}

Result DeleteGoodsGroup(db::Connection& c, long groupID, GroupDeleteRefusal* refusal)
{
    db::Transaction tr(c);
    // Run inside the transaction for the sake of its exact reasons; the conditions in the delete
    // statement have the last word.
    if (const Result r = CheckGoodsGroupDelete(c, groupID, refusal); !r)
        return r;
    // The tests again as part of the delete: a row another station adds
    // between the reads above and this statement keeps the group.
    if (!c.Execute(QStringLiteral("Delete From Pub_CJGroup Where ID = ? "
                                  "And Not Exists (Select 1 From Pub_CJGroup S Where S.ParentID = ? And S.ID <> S.ParentID) "
                                  "And Not Exists (Select 1 From Pub_CJB M Where M.GroupID = ?)"),
                   {qlonglong(groupID), qlonglong(groupID), qlonglong(groupID)}, 600))
        return DbFail(c, QStringLiteral("IndexDel"), QString::number(groupID));
    // No row went, though the checks had passed. Which condition kept the group is not known here,
    // so the text names both subgroups and goods, and the kind is given as HasSubGroups.
    if (c.RowsAffected() < 1) {
        if (refusal)
            *refusal = GroupDeleteRefusal::HasSubGroups;
        return Result::Fail(QStringLiteral("不能删除此目录,请先删除该目录的子目录和商品!"));
    }
    if (!tr.Commit())
        return DbFail(c, QStringLiteral("IndexDel"), QString::number(groupID));
    return Result::Ok();
}
