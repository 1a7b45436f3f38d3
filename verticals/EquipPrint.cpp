/*
 * Puts selected document rows under one batch code (CWCode) so that they print as one form.
 * CheckSelection tests the rows handed in by the caller and fills a Selection; PrintBatch then
 * reads the codes again from the database, lets BuildEquipLSM create the batch when there is none,
 * and recomputes the figures of the assets. BuildEquipLSM stores the sums from ReadBatchTotals in
 * Equip_LSM and stamps the code on the rows, and OpenBatch finds the head and the rows of a batch
 * by that code. DocKindOf decides for all of them which view is read and which table is written.
 */
#include "verticals/EquipPrint.h"
#include "platform/db/Connection.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "records/ApprovalEquip.h"
#include <QSet>
#include <QStringList>
#include <cmath>
#include <exception>

namespace equipprint {

namespace {

// These words are compared with row texts or bound into the sums exactly as written, so changing a
// character changes which rows pass or are counted.
const QString kConcluded = QStringLiteral("办理审结");
const QString kDirectUse = QStringLiteral("直接领用");
const QString kFixedAsset = QStringLiteral("固定资产");
const QString kStockGoods = QStringLiteral("库存物资");
const QString kFromAbove = QStringLiteral("上级调拨");
const QString kOwnFunds = QStringLiteral("本级自筹");
const QString kSupplied = QStringLiteral("供应部队");

Result dbFail(db::Connection& c)
{
    const QString why = c.LastError();
    return Result::Fail(why.isEmpty() ? QStringLiteral("数据库操作失败") : why);
}

Result missingColumn(const char* key) { return Result::Fail(QStringLiteral("表格缺少列%1").arg(QLatin1String(key))); }

// An empty code leaves its place blank: an uncoded row against a row of batch 12 reads [,12].
QString flowCodeMessage(const QString& kept, const QString& other)
{
    return QStringLiteral("同一个流水码才能一起打印，不同部门的不能混合在一起打印！流水码[") + kept + QLatin1Char(',') +
           other + QLatin1Char(']');
}

// "?, ?, ?" for the IDs, bound after params.
QString placeholders(const QList<qlonglong>& ids, QVariantList& params)
{
    // The IDs 7 and 9 give "?, ?". Parameters for earlier question marks must already be in
    // params, and callers rule out an empty list, which would leave "In ()".
    QStringList marks;
    for (const qlonglong id : ids) {
        marks << QStringLiteral("?");
        params << id;
    }
    return marks.join(QStringLiteral(", "));
}

// The quantity and the value of one row of the table, Null counting 0.
struct Measures {
    // Both are SQL expressions, to be placed inside Sum, and not figures.
    QString amount, value;
};
// The choice goes by the table, but ReadBatchTotals evaluates the expressions on the view, which
// therefore has to offer these columns.
Measures measuresOf(const QString& table)
{
    const QString t = table.toLower();
    if (t == QLatin1String("equipment"))
        return {QStringLiteral("Coalesce(AmountDJ,0)"), QStringLiteral("Coalesce(AmountDJ,0)*Coalesce(Price,0)")};
    // For these two tables the value is read from SumP; for the others it is quantity times price,
    // so 3 pieces at 200 count 600.
    if (t == QLatin1String("equip_zccz") || t == QLatin1String("equip_zcbg"))
        return {QStringLiteral("Coalesce(AmountEx,0)"), QStringLiteral("Coalesce(SumP,0)")};
    return {QStringLiteral("Coalesce(AmountEx,0)"), QStringLiteral("Coalesce(AmountEx,0)*Coalesce(Price,0)")};
}

// The value of a rule over the rows: empty until a row gives one; a later
// row that differs from a kept value is refused.
struct Kept {
    // The texts "", "A", "B" in turn show the rule: the first two are taken, because nothing was
    // kept before "A", and the third is refused.
    QString value;
    // False when the row's text differs from a kept value.
    bool take(const QString& text, bool replace = true)
    {
        if (!value.isEmpty() && text != value)
            return false;
        // With replace false the row is only compared, so a value that starts empty stays empty
        // and refuses nothing.
        if (replace)
            value = text;
        return true;
    }
};

} // namespace

// The last member tells CheckSelection whether the rows need a concluded approval. 5101 and 5106
// share a view and a table, yet the register rules of CheckSelection apply to 5101 alone.
std::optional<DocKind> DocKindOf(long gridType)
{
    switch (gridType) {
    case 5101:
    case 5106:
        return DocKind{gridType, QStringLiteral("v_EquipMentEx"), QStringLiteral("EquipMent"), true};
    case 5102:
    case 5103:
        return DocKind{gridType, QStringLiteral("v_Equip_ZCIO"), QStringLiteral("Equip_ZCIO"), true};
    case 5105:
        return DocKind{gridType, QStringLiteral("v_Equip_ZCCZ"), QStringLiteral("Equip_ZCCZ"), true};
    case 5107:
        return DocKind{gridType, QStringLiteral("v_Equip_ZCBG"), QStringLiteral("Equip_ZCBG"), false};
    case 6094:
        return DocKind{gridType, QStringLiteral("Equip_FS"), QStringLiteral("Equip_FS"), false};
    default:
        // Callers turn an empty result into a refusal before they touch the database.
        return std::nullopt;
    }
}

Result CheckSelection(long gridType, const QList<DocRow>& rows, const QString& templateBase, Selection& out)
{
    // The selection is complete only when the call succeeds; a refusal in the second pass can
    // leave some of the IDs in it.
    out = Selection{};
    out.gridType = gridType;
    const std::optional<DocKind> kind = DocKindOf(gridType);
    if (!kind)
        return Result::Fail(QStringLiteral("该表格的记录不能按资产单据打印！"));
    if (rows.isEmpty())
        return Result::Fail(QStringLiteral("请先选中要打印的记录！"));
    const bool registerRows = gridType == 5101;
    const QString directUse = QString::fromUtf16(kDirectUseForm);
    const QString fixedWord = QString::fromUtf16(kFixedAssetWord);

    // Pass 1: approval, and the register's form rules.
    Kept equipType, ioType;
    // The two values are overwritten by each register row here, so the second pass starts from
    // those of the last row. With 固定资产 followed by 库存物资, 库存物资 is kept, and the second pass refuses
    // the first row already.
    for (const DocRow& row : rows) {
        if (kind->approval) {
            if (!row.Has(QStringLiteral("AuthStatus")))
                return missingColumn("AuthStatus");
            if (row.Text(QStringLiteral("AuthStatus")) != kConcluded)
                return Result::Fail(QStringLiteral("还未通过最后审批，暂时不能打印！"));
        }
        if (!registerRows)
            continue;
        if (!row.Has(QStringLiteral("EquipType")))
            return missingColumn("EquipType");
        equipType.value = row.Text(QStringLiteral("EquipType"));
        // Without this column the form rules below can't be applied, so the row goes straight on
        // to the second pass.
        if (!row.Has(QStringLiteral("ZCIOType")))
            continue;
        ioType.value = row.Text(QStringLiteral("ZCIOType"));
        // The direct-use form is recognised by its whole name, whereas the fixed-asset forms
        // further down are recognised by a word within the name.
        if (templateBase == directUse) {
            if (ioType.value != kDirectUse)
                return Result::Fail(QStringLiteral(
                    "资产明细这里只能打印库存物资直接领用单，出入库状态为【直接领用】才能打印！"));
            if (equipType.value == kFixedAsset)
                return Result::Fail(QStringLiteral("库存物资才能打印库存物资直接领用单，资产类型必须为【固定资产】，"
                                                   "请在右上角选择固定资产减少报表！"));
        }
        if (templateBase.contains(fixedWord) && equipType.value == kStockGoods)
            return Result::Fail(QStringLiteral("库存物资只能选择库存物资直接领用单，资产类型必须为【固定资产】，"
                                               "请在右上角选择固定资产减少报表！"));
    }

    // Pass 2: the rows of one form agree.
    Kept department, lbSubject, accountType, addType;
    const bool hasCode = rows.first().Has(QStringLiteral("CWCode"));
    const QString firstCode = rows.first().Text(QStringLiteral("CWCode"));
    for (const DocRow& row : rows) {
        // A column the row doesn't have passes the rule, unlike AuthStatus, EquipType and ID,
        // whose absence is an error where they are needed.
        const auto rule = [&row](const char* key, Kept& kept, bool replace = true) {
            const QString k = QLatin1String(key);
            return !row.Has(k) || kept.take(row.Text(k), replace);
        };
        if (!rule("EquipType", equipType))
            return Result::Fail(QStringLiteral("选定的包含库存物资和固定资产，不能混合在一起打印！"));
        if (!rule("DepartMent", department))
            return Result::Fail(QStringLiteral("必须是同一个部门才能在一起打印，不同部门的不能混合在一起打印！"));
        // Compared without replacing: only the first pass sets ioType, and only for 5101, so rows
        // of the other grid types always pass here.
        if (!rule("ZCIOType", ioType, false))
            return Result::Fail(QStringLiteral("选定的库存物资必须是都是直接领用或者都是入库的，不能混合在一起打印！"));
        if (!rule("LBSubject", lbSubject))
            return Result::Fail(QStringLiteral("选定的库存物资列报经费科目必须一致才能一起打印！"));
        if (!rule("AccountType", accountType))
            return Result::Fail(QStringLiteral("选定的库存物资经费管理部门必须一致才能一起打印！"));
        // The rule above accepts rows that are all empty, so register rows need this test of their
        // own.
        if (registerRows && row.Text(QStringLiteral("AccountType")).isEmpty())
            return Result::Fail(QStringLiteral("选定的库存物资经费管理部门不能为空，为空则不能打印！"));
        if (!rule("EquipAddType", addType))
            return Result::Fail(QStringLiteral("选定的库存物资资产来源必须一致才能一起打印！"));
        // A batch is printed whole or not at all: coded and uncoded rows, or
        // rows of two batches, never go on one form, whichever comes first.
        if (hasCode && row.Text(QStringLiteral("CWCode")) != firstCode)
            return Result::Fail(flowCodeMessage(firstCode, row.Text(QStringLiteral("CWCode"))));
        if (!row.Has(QStringLiteral("ID")))
            return missingColumn("ID");
        // The ID travels as text and then as a double, which holds whole numbers exactly up to
        // 2^53; rounding gives the integer back.
        const double id = rt::Val(row.Text(QStringLiteral("ID")));
        out.ids << qlonglong(std::llround(id));
        // Rows without ObjID add no asset, and PrintBatch then has no figures to recompute for
        // them.
        if (row.Has(QStringLiteral("ObjID")))
            out.assets << qlonglong(std::llround(rt::Val(row.Text(QStringLiteral("ObjID")))));
    }
    out.flowCode = firstCode;
    return Result::Ok();
}

Result ReadBatchTotals(db::Connection& c, const DocKind& kind, const QList<qlonglong>& ids, BatchTotals& out)
{
    out = BatchTotals{};
    if (ids.isEmpty())
        return Result::Ok();
    const Measures m = measuresOf(kind.table);
    const QString v = m.value;
    // Coalesce turns a Null LYType into a text that differs from 供应部队. A plain <> would be unknown
    // for Null, and the row would be missing from both parts of its source's sum.
    const QString otherLY = QStringLiteral("Coalesce(LYType,'')<>?");
    // The order is that of the question marks in the statement: one for a source's whole sum, two
    // for each of its parts, first 上级调拨 and then 本级自筹. The IDs are appended after these ten.
    QVariantList params{kFromAbove, kFromAbove, kSupplied, kFromAbove, kSupplied,
                        kOwnFunds,  kOwnFunds,  kSupplied, kOwnFunds,  kSupplied};
    // All sums come from one statement, so they describe the same rows. Three rows of 上级调拨 worth
    // 100, 50 and 30, of which only the first has LYType 供应部队, give TotalPrice1 180, TotalPrice11
    // 100 and TotalPrice12 80.
    const QString sql =
        QStringLiteral("Select Count(*) As N, Sum(%1) As TotalAmount, Sum(%2) As TotalPrice, "
                       "Sum(Case When EquipAddType=? Then %2 Else 0 End) As TotalPrice1, "
                       "Sum(Case When EquipAddType=? And LYType=? Then %2 Else 0 End) As TotalPrice11, "
                       "Sum(Case When EquipAddType=? And %3 Then %2 Else 0 End) As TotalPrice12, "
                       "Sum(Case When EquipAddType=? Then %2 Else 0 End) As TotalPrice2, "
                       "Sum(Case When EquipAddType=? And LYType=? Then %2 Else 0 End) As TotalPrice21, "
                       "Sum(Case When EquipAddType=? And %3 Then %2 Else 0 End) As TotalPrice22 "
                       "From %4 Where ID In (")
            .arg(m.amount, v, otherLY, kind.view) +
        placeholders(ids, params) + QLatin1Char(')');
    db::RecordsetPtr rs = c.OpenRecordset(sql, params);
    if (!rs)
        return dbFail(c);
    if (rs->Eof())
        return Result::Ok();
    const auto num = [&rs](const char* f) { return rt::Val(rs->Text(QLatin1String(f))); };
    // The number of rows found, which BuildEquipLSM compares with the number of IDs asked for.
    out.rows = int(num("N"));
    out.amount = num("TotalAmount");
    out.price = num("TotalPrice");
    out.price1 = num("TotalPrice1");
    out.price11 = num("TotalPrice11");
    out.price12 = num("TotalPrice12");
    out.price2 = num("TotalPrice2");
    out.price21 = num("TotalPrice21");
    out.price22 = num("TotalPrice22");

    const bool changes = kind.table.compare(QLatin1String("Equip_ZCBG"), Qt::CaseInsensitive) == 0;
    QStringList columns{QStringLiteral("EquipAddType"), QStringLiteral("LYType"),      QStringLiteral("DepartMent"),
                        QStringLiteral("UseDepartMent"), QStringLiteral("AccountType"), QStringLiteral("LBSubject")};
    // The extra columns are asked for only with Equip_ZCBG, and they must stay at the end because
    // the texts are picked by position below.
    if (changes)
        columns << QStringLiteral("OldDepartMent") << QStringLiteral("OldUseDepartMent");
    QVariantList idParams;
    // Ordering by ID makes the joined texts independent of the order in which the rows were
    // selected.
    db::RecordsetPtr texts = c.OpenRecordset(QStringLiteral("Select %1 From %2 Where ID In (")
                                                     .arg(columns.join(QStringLiteral(", ")), kind.view) +
                                                 placeholders(ids, idParams) + QStringLiteral(") Order By ID"),
                                             idParams);
    if (!texts)
        return dbFail(c);
    // One list per column, holding each distinct text in order of first appearance. Departments A,
    // B, A and an empty one end up as "A,B", since the empty text is dropped on joining.
    QList<QStringList> seen(columns.size());
    for (; !texts->Eof(); texts->MoveNext())
        for (int i = 0; i < columns.size(); ++i) {
            const QString t = texts->Text(columns[i]);
            if (!seen[i].contains(t))
                seen[i] << t;
        }
    const auto joined = [&seen](int i) {
        QStringList values = seen[i];
        values.removeAll(QString());
        return values.join(QLatin1Char(','));
    };
    out.equipAddType = joined(0);
    out.lyType = joined(1);
    out.department = joined(2);
    out.useDepartment = joined(3);
    out.accountType = joined(4);
    out.lbSubject = joined(5);
    // Positions 6 and 7 exist only when the two extra columns were read; reading them otherwise
    // would go past the end of the list.
    if (changes) {
        out.oldDepartment = joined(6);
        out.oldUseDepartment = joined(7);
    }
    return Result::Ok();
}

Result BuildEquipLSM(db::Connection& c, db::Connection* sys, const QString& userName, long gridType,
                     const QList<qlonglong>& ids, QString& flowCode)
{
    // Filled again only after the commit, so a failed call leaves no code that a caller could
    // print with.
    flowCode.clear();
    const std::optional<DocKind> kind = DocKindOf(gridType);
    if (!kind)
        return Result::Fail(QStringLiteral("该表格的记录不能按资产单据打印！"));
    if (ids.isEmpty())
        return Result::Fail(QStringLiteral("请先选中要打印的记录！"));
    QString caption;
    // The caption is optional: without a system connection, or when the lookup fails or finds
    // nothing, it stays empty and the batch is still made.
    if (sys)
        if (db::RecordsetPtr def = sys->OpenRecordset(QStringLiteral("Select Caption From DBTblList Where GridType=?"),
                                                      {qlonglong(gridType)});
            def && !def->Eof())
            caption = def->Text(QStringLiteral("Caption"));

    // Opened before the totals are read, so that the sums, the Equip_LSM row and the stamped codes
    // belong to one unit. Called from PrintBatch, it runs while that function's transaction is
    // open on the same connection.
    db::Transaction tr(c);
    BatchTotals t;
    if (Result r = ReadBatchTotals(c, *kind, ids, t); !r)
        return r;
    // A deleted row makes the count fall short: three IDs with one row gone give 2, and no batch
    // is made.
    if (t.rows != ids.size())
        return Result::Fail(QStringLiteral("选定的记录已不存在，请刷新后再打印！"));

    QString code;
    try {
        // The condition is never true, so this loads no rows and merely provides the columns for
        // AddNew.
        db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From Equip_LSM Where 1=-1"));
        if (!rs)
            return dbFail(c);
        QStringList idTexts;
        for (const qlonglong id : ids)
            idTexts << QString::number(id);
        rs->AddNew();
        rs->SetValue(QStringLiteral("BillMan"), userName);
        rs->SetValue(QStringLiteral("BillDate"), rt::Now());
        rs->SetValue(QStringLiteral("DBID"), qlonglong(gridType));
        rs->SetValue(QStringLiteral("OrderCaption"), caption);
        // The table whose rows ObjIDList names.
        rs->SetValue(QStringLiteral("tblName"), kind->table);
        rs->SetValue(QStringLiteral("ObjIDList"), idTexts.join(QLatin1Char(',')));
        rs->SetValue(QStringLiteral("TotalAmount"), t.amount);
        rs->SetValue(QStringLiteral("TotalPrice"), t.price);
        rs->SetValue(QStringLiteral("TotalPrice1"), t.price1);
        rs->SetValue(QStringLiteral("TotalPrice11"), t.price11);
        rs->SetValue(QStringLiteral("TotalPrice12"), t.price12);
        rs->SetValue(QStringLiteral("TotalPrice2"), t.price2);
        rs->SetValue(QStringLiteral("TotalPrice21"), t.price21);
        rs->SetValue(QStringLiteral("TotalPrice22"), t.price22);
        rs->SetValue(QStringLiteral("EquipAddType"), t.equipAddType);
        rs->SetValue(QStringLiteral("LYType"), t.lyType);
        rs->SetValue(QStringLiteral("DepartMent"), t.department);
        rs->SetValue(QStringLiteral("UseDepartMent"), t.useDepartment);
        rs->SetValue(QStringLiteral("AccountType"), t.accountType);
        rs->SetValue(QStringLiteral("LBSubject"), t.lbSubject);
        rs->SetValue(QStringLiteral("OldDepartMent"), t.oldDepartment);
        rs->SetValue(QStringLiteral("OldUseDepartMent"), t.oldUseDepartment);
        // The first Update inserts the row so that the database assigns its ID; the code is
        // derived from that ID, so it can only be written by the second Update. A row with ID 57
        // gets the code "57".
        rs->Update();
        // The key the database gave this very row.
        const qlonglong key = rs->Value(QStringLiteral("ID")).toLongLong();
        // Without a usable key there is no code to give out; returning here leaves the new row
        // uncommitted.
        if (key < 1)
            return Result::Fail(QStringLiteral("流水码记录没有得到编号"));
        code = QString::number(key);
        rs->SetValue(QStringLiteral("CWCode"), code);
        rs->Update();
    } catch (const std::exception& e) {
        // An exception from the recordset calls becomes an ordinary failed Result, so callers need
        // only one way of handling errors.
        const QString why = QString::fromUtf8(e.what());
        return Result::Fail(why.isEmpty() ? c.LastError() : why);
    }
    // Only rows still without a code take this one.
    QVariantList params{code};
    // The code parameter is put in first because its question mark stands before those of the IDs.
    const QString sql = QStringLiteral("Update %1 Set CWCode=? Where (CWCode Is Null Or CWCode='') And ID In (").arg(kind->table) +
                        placeholders(ids, params) + QLatin1Char(')');
    if (!c.Execute(sql, params, 600))
        return dbFail(c);
    // If another user coded one of three rows in the meantime, only two are changed. The return
    // before the commit then keeps both the Equip_LSM row and the partial stamping from being
    // committed.
    if (c.RowsAffected() != ids.size())
        return Result::Fail(QStringLiteral("选定的记录已由其他用户打印，请刷新后再打印！"));
    if (!tr.Commit())
        return dbFail(c);
    flowCode = code;
    return Result::Ok();
}

Result PrintBatch(db::Connection& c, db::Connection* sys, const QString& userName, Selection& sel)
{
    const std::optional<DocKind> kind = DocKindOf(sel.gridType);
    if (!kind)
        return Result::Fail(QStringLiteral("该表格的记录不能按资产单据打印！"));
    if (sel.ids.isEmpty())
        return Result::Fail(QStringLiteral("请先选中要打印的记录！"));
    // Spans the reading of the codes, the making of the batch and the recomputing of the assets,
    // so a failure in a late step doesn't commit the earlier ones.
    db::Transaction tr(c);
    // The codes as the database holds them, in the order of the selection.
    QVariantList params;
    // The codes noted by CheckSelection may be out of date by now, so the decision between a new
    // batch and a reprint rests on the table itself.
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select ID, CWCode From %1 Where ID In (").arg(kind->table) +
                                              placeholders(sel.ids, params) + QLatin1Char(')'),
                                          params);
    if (!rs)
        return dbFail(c);
    QHash<qlonglong, QString> codes;
    for (; !rs->Eof(); rs->MoveNext())
        codes.insert(rs->Value(QStringLiteral("ID")).toLongLong(), rs->Text(QStringLiteral("CWCode")).trimmed());
    // Compared as a set, because an ID selected twice still comes back as one row.
    if (codes.size() != QSet<qlonglong>(sel.ids.begin(), sel.ids.end()).size())
        return Result::Fail(QStringLiteral("选定的记录已不存在，请刷新后再打印！"));
    const QString first = codes.value(sel.ids.first());
    // An empty code counts as a value here, so a selection mixing coded and uncoded rows is
    // refused as well.
    for (const qlonglong id : sel.ids)
        if (codes.value(id) != first)
            return Result::Fail(flowCodeMessage(first, codes.value(id)));
    // Rows that already share a code keep it: printing them again makes no second Equip_LSM row.
    QString code = first;
    if (code.isEmpty())
        if (Result r = BuildEquipLSM(c, sys, userName, sel.gridType, sel.ids, code); !r)
            return r;
    // The assets' in and out figures count coded documents only.
    for (const qlonglong asset : sel.assets) {
        approval::EquipTotals totals;
        if (Result r = approval::CalcEquipSBAmount(c, long(asset), sel.gridType, 0, totals); !r)
            return r;
    }
    if (!tr.Commit())
        return dbFail(c);
    // Updated only after the commit; until then the selection keeps the code it came with.
    sel.flowCode = code;
    return Result::Ok();
}

Result OpenBatch(db::Connection& c, long gridType, const QString& flowCode, db::RecordsetPtr& main,
                 db::RecordsetPtr& sub)
{
    // Both are cleared first, so a refused call can't leave the recordsets of an earlier batch in
    // the caller's hands.
    main.reset();
    sub.reset();
    const std::optional<DocKind> kind = DocKindOf(gridType);
    if (!kind)
        return Result::Fail(QStringLiteral("该表格的记录不能按资产单据打印！"));
    // Trimming serves only this test; the queries below bind the code as it was given.
    if (flowCode.trimmed().isEmpty())
        return Result::Fail(QStringLiteral("没有流水码，不能打印！"));
    // An unknown code isn't an error here: the recordset opens without rows and the call can still
    // succeed, so callers must be ready for Eof.
    main = c.OpenRecordset(QStringLiteral("Select * From Equip_LSM Where CWCode=?"), {flowCode});
    if (!main)
        return dbFail(c);
    // For 6094 the quantity is also delivered under the name AmountDJ, taken from AmountEx, so
    // that a form can read it by that name.
    const QString select = gridType == 6094 ? QStringLiteral("Select *, AmountEx*1 As AmountDJ From ")
                                            : QStringLiteral("Select * From ");
    // Sorting by department and subject keeps rows that belong together next to each other, and
    // the ID fixes the order within them, so a reprint lists them the same way.
    sub = c.OpenRecordset(select + kind->view + QStringLiteral(" Where CWCode=? Order By DepartMent, LBSubject, ID"),
                          {flowCode});
    if (!sub)
        return dbFail(c);
    return Result::Ok();
}

} // namespace equipprint
