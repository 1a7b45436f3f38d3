/*
 * Adds lines to the sub-record grid of the input form from a related record, from scanned bar
 * codes or from rows selected in another grid. Related records and first scans meet in
 * InsertRelObjRow, which refuses duplicates, copies the fields, works out the quantity and hands
 * the finished line to LineAdded. A repeated scan updates its line instead, and selected rows are
 * copied cell by cell. The functions share the grid and connection in the InputContext, and they
 * bring the form's totals up to date after changing lines. A row number below 0 means that no line
 * was added or changed.
 */
#include "records/InputDetail.h"
#include "controls/ControlItems.h"
#include "core/ErrorLog.h"
#include "grids/GridLoad.h"
#include "lookup/BillServices.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "records/InputAssets.h"
#include "records/InputForm.h"
#include "records/InputRules.h"
#include "records/InputSubRows.h"
#include <QDate>
#include <QRegularExpression>

namespace inputdetail {

namespace {

// The source name under which the failures of these functions are logged.
const char* kLog = "dlgInputEx";

bool Is(const QString& key, const char* name) { return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

QString Num(double v) { return rt::CStr(QVariant(v)); }

// A column the record lacks counts as 0, so the quantity formulas work with tables that hold only
// some of the figures.
double FieldNumber(db::Recordset& rs, const char* name)
{
    const QString n = QString::fromLatin1(name);
    return rs.HasField(n) ? rt::Val(rs.Text(n)) : 0.0;
}

QString FieldText(db::Recordset& rs, const char* name)
{
    const QString n = QString::fromLatin1(name);
    return rs.HasField(n) ? rs.Text(n) : QString();
}

// Writes only to a column above 0: an unknown key is passed over, and so is column 0, which holds
// the line number. Callers can therefore name cells that a particular sheet does not show.
void PutCell(grid::GridModel& g, int row, const char* key, const QString& text)
{
    const int c = g.ColIndex(QString::fromLatin1(key));
    if (c > 0)
        g.SetTextMatrix(row, c, text);
}

// The sheet's own in or out type, read from the control and not from the stored record, so a
// choice not yet saved already counts. It is empty when the form has no such control.
QString HeaderIOType(const InputContext& ctx)
{
    if (!ctx.Ctrls)
        return {};
    ControlItem* item = ctx.Ctrls->GetItem(QStringLiteral("ZCIOType"));
    return item ? item->Text().trimmed() : QString();
}

// The columns of a new line that never take the record's field of the same
// name: the cells the sheet sets itself, and the line's own ID and relation.
bool KeptFromRecord(const InputContext& ctx, const QString& key)
{
    for (const char* k : {"ObjID", "AmountEx", "Memo", "IOState", "SumPrice", "ID"})
        if (Is(key, k))
            return true;
    return key.compare(inputsub::SubRelField(ctx), Qt::CaseInsensitive) == 0;
}

}  // namespace

// The match is exact, including case and spaces, and the first line wins. A grid without the
// column gives -1 as well, so the duplicate checks built on this find nothing there.
int FindLine(const grid::GridModel& g, const QString& key, const QString& text)
{
    const int c = g.ColIndex(key);
    if (c < 0)
        return -1;
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        if (g.TextMatrix(r, c) == text)
            return r;
    return -1;
}

// Grid type 5106 goes by the record's own type and takes off what was handed over and amountCZ:
// amountOut 10, handed 3 and amountCZ 1 give 6 for 入库. Other sheets go by the header's type:
// amount 20 with amountIn 5 leaves 15 for 入库. The given quantity is used only for 5036 and for
// 5106 with another type. Nothing is clamped, so a result can be below 0.
double NewLineQuantity(long gridType, const QString& headerIOType, const AssetFigures& f, double given, double handed)
{
    if (gridType == 5036)
        return given;
    if (gridType == 5106) {
        if (f.ioType == u"入库")
            return f.amountOut - handed - f.amountCZ;
        if (f.ioType == u"直接领用")
            return f.amountDJ - handed - f.amountCZ;
        return given;
    }
    if (headerIOType == u"入库")
        return f.amount - f.amountIn;
    if (headerIOType == u"直接领用")
        return f.amount - f.amountOut;
    if (headerIOType == u"出库")
        return f.amountKC;
    return f.amount;
}

// amount goes both ways: it brings the caller's quantity in and takes the line's quantity out. It
// is unchanged when the record is refused before the quantity is worked out.
int InsertRelObjRow(InputContext& ctx, db::Recordset* rs, double& amount)
{
    grid::GridModel* g = ctx.SubGrid;
    if (!g || !rs || rs->Eof())
        return -1;
    try {
        const QString ioType = HeaderIOType(ctx);
        const QString code = FieldText(*rs, "Code");
        const long id = long(FieldNumber(*rs, "ID"));
        // Checked before a row is inserted, so a record already listed leaves the grid untouched.
        if (FindLine(*g, QStringLiteral("Code"), code) >= 0)
            return -1;
        if (ctx.GridType == 4051) {
            const QString state = FieldText(*rs, "UseState");
            if (state == u"已报废") {
                ui::MsgBox(QStringLiteral("该设备处于[") + state + QStringLiteral("]状态，不能做设备需求引用计划！"),
                           ui::vbExclamation);
                return -1;
            }
        }
        const int row = GridInsertRow(g, true);
        if (row < g->FixedRows())
            return -1;
        // Columns and fields are matched by name, so a new grid column fills itself when the
        // record has a field of that name. This has to come before the fixed cells below, which
        // overwrite some of the copied values, such as Amount for 5106.
        for (int c = g->FixedCols(); c < g->Cols(); ++c) {
            const QString key = g->ColKey(c);
            if (key.isEmpty() || KeptFromRecord(ctx, key) || !rs->HasField(key))
                continue;
            g->SetTextMatrix(row, c, GridCellText(rs->Value(key)));
        }
        AssetFigures f;
        f.amount = FieldNumber(*rs, "Amount");
        f.amountIn = FieldNumber(*rs, "AmountIn");
        f.amountOut = FieldNumber(*rs, "AmountOut");
        f.amountKC = FieldNumber(*rs, "AmountKC");
        f.amountDJ = FieldNumber(*rs, "AmountDJ");
        f.amountCZ = FieldNumber(*rs, "AmountCZ");
        f.ioType = FieldText(*rs, "ZCIOType");
        // Only 5106 subtracts earlier handovers, so the sum is queried for that type alone and
        // stays 0 for the others.
        double handed = 0;
        if (ctx.GridType == 5106 && ctx.Conn)
            handed = GetSumByObjID(QStringLiteral("Equip_FS"), id, QStringLiteral("AmountEx"), QString(), {}, ctx.Conn);
        amount = NewLineQuantity(ctx.GridType, ioType, f, amount, handed);
        if (ctx.GridType == 5106) {
            PutCell(*g, row, "Amount", Num(amount));
            PutCell(*g, row, "BillDate", QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        }
        // ObjID ties the line to the record it came from; the same ID is kept as row data.
        PutCell(*g, row, "ObjID", QString::number(id));
        PutCell(*g, row, "AmountEx", Num(amount));
        PutCell(*g, row, "AmountDiff", Num(amount));
        PutCell(*g, row, "IOState", QStringLiteral("完好"));
        if (rs->HasField(QStringLiteral("NewDepartMent")))
            PutCell(*g, row, "OutDepartMent", FieldText(*rs, "NewDepartMent"));
        g->SetRowData(row, QString::number(id));
        // Comes last, so that the asset rules and the totals see the line with all its cells
        // filled.
        LineAdded(ctx, row);
        return row;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kLog, QStringLiteral("InsertRelObjRow"), {}, rt::Err().Description);
        return -1;
    }
}

int InsertRelObjByID(InputContext& ctx, const QString& relTable, const QString& code, long id)
{
    grid::GridModel* g = ctx.SubGrid;
    if (!g || !IsPlainSqlName(relTable))
        return -1;
    if (FindLine(*g, QStringLiteral("Code"), code) >= 0)
        return -1;
    // The set may be empty when the ID does not exist; InsertRelObjRow then returns -1.
    db::RecordsetPtr rs = OpenRsByID(int(id), ctx.Conn, relTable);
    if (!rs)
        return -1;
    // No quantity is handed in, so a case that takes the given quantity gets 0.
    double amount = 0;
    return InsertRelObjRow(ctx, rs.get(), amount);
}

// On return, amount depends on the path: for a new line it is the line's quantity, for a line
// already there the difference from the registered one.
int InsertSBBarCodeEx(InputContext& ctx, const QString& barCode, double& amount)
{
    grid::GridModel* g = ctx.SubGrid;
    if (!g)
        return -1;
    try {
        const int line = FindLine(*g, QStringLiteral("BarCode"), barCode);
        if (line < 0) {
            if (!ctx.Conn)
                return -1;
            db::RecordsetPtr rs =
                ctx.Conn->OpenRecordset(QStringLiteral("Select * From EquipMent Where BarCode=?"), {barCode});
            // Only a query that failed is logged. A bar code without equipment gives an empty set,
            // and InsertRelObjRow returns -1 without an entry.
            if (!rs) {
                WriteErrorLog(kLog, QStringLiteral("InsertSBBarCodeEx"), barCode, ctx.Conn->LastError());
                return -1;
            }
            return InsertRelObjRow(ctx, rs.get(), amount);
        }
        // A second scan of a line: the quantity scanned replaces the one before.
        PutCell(*g, line, "AmountEx", Num(amount));
        const int cAmount = g->ColIndex(QStringLiteral("Amount"));
        // With 10 registered and 8 scanned, AmountEx becomes 8, AmountDiff becomes -2 and the
        // caller gets -2. Without an Amount column the registered quantity counts as 0.
        const double registered = cAmount > 0 ? rt::Val(g->TextMatrix(line, cAmount)) : 0.0;
        PutCell(*g, line, "AmountDiff", Num(amount - registered));
        amount -= registered;
        LineAdded(ctx, line);
        return line;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kLog, QStringLiteral("InsertSBBarCodeEx"), barCode, rt::Err().Description);
        return -1;
    }
}

// Each line is a bar code, or a bar code, a comma and a quantity: "A1,3" gives A1 with 3, while
// "B2" keeps the default quantity of BarCodeLine. The first quantity that is not a whole number
// ends the reading, and the lines before it stay in the list.
Result ParseBarCodeLines(const QString& text, QList<BarCodeLine>& lines)
{
    lines.clear();
    // The pair \r\n comes first in the pattern so that it counts as one line end; otherwise it
    // would produce an empty line in between.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    const QStringList parts = text.isEmpty() ? QStringList{QString()} : text.split(lineEnd);
    for (const QString& part : parts) {
        BarCodeLine l;
        const qsizetype comma = part.indexOf(QLatin1Char(','));
        if (comma < 0) {
            l.barCode = part;
        } else {
            l.barCode = part.left(comma);
            const QString qty = part.mid(comma + 1).trimmed();
            if (!inputrules::IsWholeNumber(qty))
                return Result::Fail(QStringLiteral("条码[") + l.barCode + QStringLiteral("]的数量[") + qty +
                                    QStringLiteral("]不是数字！"));
            l.amount = qty.toDouble();
        }
        lines.append(l);
    }
    return Result::Ok();
}

Result InsertSBByBarCode(InputContext& ctx, const QString& text)
{
    QList<BarCodeLine> lines;
    const Result parsed = ParseBarCodeLines(text, lines);
    // Runs even when parsing failed: the lines read before the bad one are entered, and the caller
    // still gets the failure.
    for (BarCodeLine& l : lines)
        InsertSBBarCodeEx(ctx, l.barCode, l.amount);
    inputrules::UpdateTotalFromGrid(ctx);
    if (!parsed)
        WriteErrorLog(kLog, QStringLiteral("InsertSBByBarCode"), {}, parsed.reason);
    return parsed;
}

Result InsertRelOrderInfo(InputContext& ctx, const grid::GridModel& src, int& copied)
{
    copied = 0;
    grid::GridModel* g = ctx.SubGrid;
    if (!g)
        return Result::Fail();
    const int n = src.SelectedRows();
    if (n <= 0)
        return Result::Ok();
    // The selection is collected first and then walked backwards, so the last selected row is
    // appended first.
    std::vector<int> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back(src.SelectedRow(i, true));
    Result r = Result::Ok();
    const int srcID = src.ColIndex(QStringLiteral("ID"));
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const int s = *it;
        if (s < src.FixedRows() || s >= src.Rows())
            continue;
        const int row = g->Rows();
        g->SetRows(row + 1);
        for (int c = src.FixedCols(); c < src.Cols(); ++c) {
            const int to = g->ColIndex(src.ColKey(c));
            if (!src.ColKey(c).isEmpty() && to > 0)
                g->SetTextMatrix(row, to, src.TextMatrix(s, c));
        }
        // Without an ID column the text is empty, which is no whole number, so the copying ends
        // with a failure at the first row.
        const QString idText = srcID >= 0 ? src.TextMatrix(s, srcID).trimmed() : QString();
        bool ok = false;
        const long sourceID = idText.toLong(&ok);
        if (!ok) {
            r = Result::Fail(QStringLiteral("引用记录的ID[") + idText + QStringLiteral("]不是整数！"));
            WriteErrorLog(kLog, QStringLiteral("InsertRelOrderInfo"), {}, r.reason);
            break;
        }
        // Has to follow the copying, which may have brought the source's ID along. The line gets
        // ID 0, and the source is remembered in RelID.
        PutCell(*g, row, "ID", QStringLiteral("0"));
        PutCell(*g, row, "RelID", QString::number(sourceID));
        // Numbers the line from 1 below the fixed rows: with one fixed row, grid row 4 gets the
        // number 4.
        if (g->FixedCols() > 0)
            g->SetTextMatrix(row, 0, QString::number(row - g->FixedRows() + 1));
        ++copied;
    }
    inputrules::UpdateTotalFromGrid(ctx);
    return r;
}

// A row outside the data rows skips the asset rules, but the totals are still refreshed. The rules
// run first so that the totals include what they change in the line.
void LineAdded(InputContext& ctx, int row)
{
    if (ctx.SubGrid && row >= ctx.SubGrid->FixedRows() && row < ctx.SubGrid->Rows())
        AssetRules().LineChanged(ctx, row, QString());
    inputrules::UpdateTotalFromGrid(ctx);
}

}  // namespace inputdetail
