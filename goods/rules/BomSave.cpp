/*
 * Replaces a product's component rows with those of the grid, and sets or clears the audit mark on
 * the product's goods row. SaveBomGrid runs CheckBomRows before it opens its transaction and
 * stores copies of the row lines; new identifiers and the maker stamp reach the grid, the lines
 * and the product record only after Commit. A failure inside the transaction is raised and becomes
 * one logged Result. StoreBomAudit goes the other way round: it changes the record first and puts
 * the old values back when the update fails.
 */
#include "goods/rules/BomSave.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "goods/line/MtlGrid.h"
#include "goods/line/clsMtl.h"
#include "goods/rules/MtlBom.h"
#include "goods/rules/MtlLookup.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Error.h"
#include "trees/GroupTree.h"
#include <QSet>
#include <vector>

namespace {

const char* const kLog = "mdlBomSave";

QString CodeText(const QString& code) { return QStringLiteral("编码【") + code + QStringLiteral("】 "); }

// Trimmed, so a cell of blanks counts as empty. A grid without a Code column gives an empty code
// for every row, and both the check and the save pass over such rows.
QString RowCode(const grid::GridModel& g, int row)
{
    const int c = g.ColIndex(QStringLiteral("Code"));
    return c < 0 ? QString() : g.TextMatrix(row, c).trimmed();
}

// The line of a row: the one it carries, or one read from its cells.
clsMtlPtr RowLine(const grid::GridModel& g, int row)
{
    if (clsMtlPtr m = RowMtl(g, row))
        return m;
    auto m = std::make_shared<clsMtl>();
    UpdateGridRowToMtl(g, row, *m);
    return m;
}

QVariant DateOrNull(const QString& text)
{
    // Only the first ten characters count: "2024-03-05 10:20:00" gives 5 March 2024. An empty text
    // gives a null value, which is how an un-audit clears the stored date.
    const QDate d = QDate::fromString(text.left(10), Qt::ISODate);
    return d.isValid() ? QVariant(d) : QVariant();
}

} // namespace

Result CheckBomRows(const grid::GridModel& g, const QString& productCode)
{
    QSet<QString> seen;
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        const QString code = RowCode(g, r);
        if (code.isEmpty())
            continue;
        if (!IsExistMtlCode(code))
            return Result::Fail(CodeText(code) + QStringLiteral("的商品不存在！"));
        // Codes are compared in lower case: "ab1" in one row and "AB1" in a later one collide, and
        // the message names the later spelling.
        if (seen.contains(code.toLower()))
            return Result::Fail(CodeText(code) + QStringLiteral("已经存在！"));
        seen.insert(code.toLower());
        if (code.compare(productCode.trimmed(), Qt::CaseInsensitive) == 0)
            return Result::Fail(CodeText(code) + QStringLiteral("跟主编码相同，请重新选择!"));
    }
    // The cycle walk shows its own message.
    if (!IsValidBOM(g, productCode))
        return Result::Fail();
    return Result::Ok();
}

Result SaveBomGrid(grid::GridModel& g, clsMtl& product, const QString& userName, const QDate& today)
{
    db::Connection* c = gDbAdo();
    if (!c || !c->IsOpen())
        return Result::Fail(QStringLiteral("当前没有打开的帐套！"));
    if (product.Code.trimmed().isEmpty() || product.ID <= 0)
        return Result::Fail(QStringLiteral("表格上方还未选择货品！"));
    if (const Result r = CheckBomRows(g, product.Code); !r)
        return r;

    // What the commit makes true is remembered here and applied afterwards, so a raise halfway
    // leaves no line with an identifier that was never stored.
    struct Written { int row; clsMtlPtr line; long id; };
    std::vector<Written> written;
    const bool firstSave = product.BillMan.isEmpty();
    const QString stampDate = today.toString(Qt::ISODate);
    QString why;
    try {
        db::Transaction tr(*c);
        if (!c->Execute(QStringLiteral("Delete From SC_BOM Where ParentCode = ?"), {product.Code}))
            rt::Raise(rt::errDatabase, c->LastError());
        if (!LockNewID(c, QStringLiteral("SC_BOM")))
            rt::Raise(rt::errDatabase, c->LastError());
        // The number is read once, under the lock just taken, and then counted up locally: with 51
        // as the first, three components get 51, 52 and 53.
        long id = GetNewID(c, QStringLiteral("SC_BOM"));
        if (id <= 0)
            rt::Raise(rt::errDatabase, c->LastError());
        // The condition is never true, so the set is empty and serves only to give AddNew the
        // table's columns.
        db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From SC_BOM Where 1=-1"));
        if (!rs)
            rt::Raise(rt::errDatabase, c->LastError());
        for (int r = g.FixedRows(); r < g.Rows(); ++r) {
            if (RowCode(g, r).isEmpty())
                continue;
            const clsMtlPtr line = RowLine(g, r);
            // The line is written as stored after the commit; a copy goes in.
            clsMtl stored = *line;
            stored.Code = RowCode(g, r);
            rs->AddNew();
            if (stored.Serial(false, *rs) != 0)
                rt::Raise(rt::errDatabase, QStringLiteral("第%1行的物料无法完整保存").arg(r));
            // Set after Serial, so these values win over whatever the line carries for the same
            // columns. Empty rows leave gaps in OrderNo: with data from row 1 and row 2 empty, the
            // components get 1 and 3.
            rs->SetValue(QStringLiteral("ID"), qlonglong(id));
            rs->SetValue(QStringLiteral("ParentCode"), product.Code);
            rs->SetValue(QStringLiteral("OrderNo"), r);
            QString refused;
            if (!rs->TryUpdate(&refused))
                rt::Raise(rt::errDatabase, refused);
            written.push_back({r, line, id});
            ++id;
        }
        // The maker must land on exactly one goods row. No row hit, with no error text from the
        // database, is reported as a product that no longer exists, and the component rows are not
        // committed either.
        if (firstSave &&
            (!c->Execute(QStringLiteral("Update Pub_CJB Set BillMan = ?, BillDate = ? Where ID = ?"),
                         {userName, QVariant(today), qlonglong(product.ID)}) ||
             c->RowsAffected() != 1))
            rt::Raise(rt::errDatabase, c->LastError().isEmpty() ? QStringLiteral("商品已不存在") : c->LastError());
        if (!tr.Commit())
            rt::Raise(rt::errDatabase, c->LastError());
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        why = rt::Err().Description;
        WriteErrorLog(kLog, QStringLiteral("SaveBOM"), product.Code, why);
        return Result::Fail(QStringLiteral("物料清单保存失败：") + why);
    }
    // For a row that carries no line, RowLine made a temporary one, so the ID cell is the only
    // place where its new number outlasts this call.
    const int idCol = g.ColIndex(QStringLiteral("ID"));
    for (const Written& w : written) {
        w.line->ID = int(w.id);
        w.line->IsSaved = true;
        if (idCol >= 0)
            g.SetTextMatrix(w.row, idCol, QString::number(w.id));
    }
    if (firstSave) {
        product.BillMan = userName;
        product.BillDate = stampDate;
    }
    return Result::Ok();
}

Result StoreBomAudit(clsMtl& product, int kind, const QString& userName, int auditSame, const QDate& today)
{
    if (kind == 1 && product.CheckFlag == 1)
        return Result::Fail(QStringLiteral("已经审核不能再审核！"));
    if (product.ID <= 0)
        return Result::Fail(QStringLiteral("还未选择单据！请选择单据！或先保存当前单据！"));
    // Must run before AuthMan is cleared below. The names are compared exactly, letter case
    // included.
    if (kind != 1 && auditSame == 1 && product.AuthMan != userName)
        return Result::Fail(QStringLiteral("系统设置了单据审核和反审核必须是同一个人！该单据被[") + product.AuthMan +
                                QStringLiteral("]审核，请联系[") + product.AuthMan + QStringLiteral("反审]"),
                            1);
    const int oldFlag = product.CheckFlag;
    const QString oldMan = product.AuthMan, oldDate = product.AuthDate;
    if (kind == 1) {
        product.AuthDate = today.toString(Qt::ISODate);
        product.AuthMan = userName;
    } else {
        product.AuthDate.clear();
        product.AuthMan.clear();
    }
    product.CheckFlag = kind == 1 ? 1 : 0;
    db::Connection* c = gDbAdo();
    // The chain stops at the first false, so RowsAffected is asked only after a successful
    // Execute. An update that ran but met no row counts as not stored.
    const bool stored =
        c && c->IsOpen() &&
        c->Execute(QStringLiteral("Update Pub_CJB Set CheckFlag = ?, AuthMan = ?, AuthDate = ? Where ID = ?"),
                   {product.CheckFlag, product.AuthMan, DateOrNull(product.AuthDate), qlonglong(product.ID)}) &&
        c->RowsAffected() == 1;
    if (!stored) {
        WriteErrorLog(kLog, QStringLiteral("ProcAudit"), product.Code, c ? c->LastError() : QString());
        product.CheckFlag = oldFlag;
        product.AuthMan = oldMan;
        product.AuthDate = oldDate;
        return Result::Fail(QStringLiteral("无法完成此操作"));
    }
    return Result::Ok();
}
