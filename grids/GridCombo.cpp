/*
 * Fills the drop-down lists of grid columns and changes one field on the selected rows in one go.
 * Both batch edits ask an installable dialog which column and value to use and leave out totals
 * rows. GridBatchEdit writes to a database table inside one transaction and touches the grid only
 * after the commit. GridBatchEditMtl writes the grid first and then passes each row on to its
 * goods line, without any database access of its own.
 */
#include "grids/GridCombo.h"
#include "core/ErrorLog.h"
#include "core/NotBuilt.h"
#include "core/RecordHelp.h"
#include "core/Session.h"
#include "grids/GridRowGoods.h"
#include "grids/GridSum.h"
#include "lookup/Lists.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include <QRegularExpression>
#include <cmath>
#include <vector>

namespace {

BatchEditDialog& dialog()
{
    static BatchEditDialog d;
    return d;
}

BatchEditAnswer Ask(const grid::GridModel* g, int gridType, const QString& groupTable)
{
    BatchEditRequest req;
    req.gridType = gridType;
    req.groupTable = groupTable;
    req.fields = BatchEditFields(g);
    // Without an installed dialog the operator gets a notice and the caller an answer with nothing
    // filled in.
    if (!dialog()) {
        ShowNotBuilt(QStringLiteral("批量修改"));
        return {};
    }
    return dialog()(req);
}

// What the fixed lists say of a key.
struct FixedList {
    QString list;
    QString key;     // the classification list looked up
    bool skip = false;
};

// Expects the key in lower case, as InitGridComboList passes it, because the comparisons are
// exact. A key gets a list of its own, another key to look up (both department columns share
// "department") or the skip mark; any other key comes back as it is with an empty list. In
// "#1;已审核" the number is the code and the rest the text shown.
FixedList FixedListOf(const QString& key)
{
    FixedList f;
    f.key = key;
    if (key == u"sex")
        f.list = QStringLiteral("男|女");
    else if (key == u"olddepartment" || key == u"newdepartment")
        f.key = QStringLiteral("department");
    else if (key == u"idclass")
        f.key = QStringLiteral("certtype");
    else if (key == u"checkflag")
        f.list = QStringLiteral("#1;已审核|#0;未审核");
    else if (key == u"useflag")
        f.list = QStringLiteral("可用|不可用");
    else if (key == u"zzstate")
        f.list = QStringLiteral("#1;离职|#0;在职");
    else if (key == u"ygstyle")
        f.list = QStringLiteral("#0;临时工|#1;正式员工|#2;离休|#3;退休|");
    else if (key == u"htsftype")
        f.list = QStringLiteral("#1;收款|#-1;付款");
    else if (key == u"htsftypeex")
        f.list = QStringLiteral("收款|付款");
    else if (key == u"state")
        f.list = QStringLiteral("|#0;可供|#1;开单|#2;预订|#3;整理清洁|#4;维修|#5;保留|#6;停用");
    else if (key == u"jhtype")
        f.list = QStringLiteral("#0;固定时间循环|#1;按运转时间循环|#2;单次计划");
    else if (key == u"jhstate")
        f.list = QStringLiteral("#0;结束|#1;有效|#2;已过期计划|#3;今日计划|#4;明日计划|#5;30日内计划|#6;"
                                "更长时间计划|#7;超过运转小时");
    else if (key == u"clcode" || key == u"customer" || key == u"vender")
        f.skip = true;
    return f;
}

// Whether the text starts with a number (blanks and a sign before it).
bool StartsWithNumber(const QString& text)
{
    // Tells a real number from a caption, which the value 0 alone cannot do: " -3" and ".5" match,
    // "已审核" and a lone "-" do not.
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d|\\.\\d)"));
    return number.match(text).hasMatch();
}

// The value bound for a numeric field: the leading number, whole when it is.
QVariant NumberValue(const QString& value)
{
    const double d = rt::Val(value);
    // "12" is bound as the integer 12 and "1.5" as a double. The limit lies just below 2^53 (about
    // 9.007e15), up to which a double holds every whole number exactly.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15)
        return QVariant(qlonglong(d));
    return QVariant(d);
}

// The selected rows a batch edit changes: every one but a totals row.
std::vector<int> editedRows(const grid::GridModel* g)
{
    std::vector<int> rows;
    for (int r : g->SelectedRowList())
        if (!IsGridTotalsRow(g, r))
            rows.push_back(r);
    return rows;
}

// The log entry is written in either case. The message box depends on tell, which GridBatchEdit
// sets and GridBatchEditMtl does not.
void Fail(const QString& proc, const QString& context, const QString& reason, bool tell)
{
    WriteErrorLog("mdlGridEx", proc, context, reason);
    if (tell)
        ui::MsgBox(QStringLiteral("批量修改失败：") + reason, ui::vbExclamation);
}

} // namespace

void InitGridComboList(grid::GridModel* g, int /*gridType*/, bool editEntry)
{
    if (!g)
        return;
    try {
        for (int i = g->FixedCols(); i < g->Cols(); ++i) {
            const FixedList f = FixedListOf(g->ColKey(i).toLower());
            if (f.skip)
                continue;
            QString list = f.list;
            // An entry of the type dictionary wins over the fixed list, even when its own list is
            // empty. The text "null" marks a list not built yet; the built one is kept in the
            // entry, so later columns with the same key need not build it again.
            if (auto entry = gdicTypeList().Item(f.key)) {
                if (entry->Func == u"null")
                    entry->Func = GetGridComboList(f.key, entry->Name, entry->Key);
                list = entry->Func;
            }
            if (list.isEmpty())
                continue;
            // "男|女" becomes "|男|女", while the list of "state", which already starts with the bar,
            // does not get a second one.
            if (!list.startsWith(u'|'))
                list.prepend(u'|');
            // A bar alone holds no choices. The column then ends up with an empty list, or with
            // just the edit entry when editEntry is set.
            if (list == u"|")
                list.clear();
            if (editEntry)
                list += kComboEditEntry;
            g->SetColComboList(i, list);
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlGridEx", QStringLiteral("InitGridComboList"));
    }
}

BatchEditDialog SetBatchEditDialog(BatchEditDialog d)
{
    // The former dialog is handed back so that a caller can reinstall it. An empty one is accepted
    // and makes Ask show its notice.
    BatchEditDialog before = std::move(dialog());
    dialog() = std::move(d);
    return before;
}

bool IsCodedBatchField(const QString& key)
{
    // The key is lowered before the search, so names added here must be in lower case or they will
    // never match.
    static const QStringList coded = {"htsftype", "groupid", "objid", "mtltype", "colorgroupid", "sizegroupid", "permid"};
    return coded.contains(key.toLower());
}

QStringList BatchEditFields(const grid::GridModel* g)
{
    QStringList items;
    if (!g)
        return items;
    // The caption comes from the last fixed row: row 1 with two fixed rows, row 0 with one or
    // none. A grid without that row gives an empty caption after the bar.
    const int capRow = std::max(g->FixedRows() - 1, 0);
    for (int c = g->FixedCols(); c < g->Cols(); ++c)
        items << g->ColKey(c) + u'|' + (g->Rows() > capRow ? g->TextMatrix(capRow, c) : QString());
    return items;
}

Result GridBatchEdit(grid::GridModel* g, const QString& table, const QString& groupTable)
{
    const QString proc = QStringLiteral("GridBatchEdit");
    if (!g)
        return Result::Fail(rt::ErrorText(rt::errObjectNotSet));
    const BatchEditAnswer a = Ask(g, int(rt::Val(g->Tag().toString())), groupTable);
    if (!a.confirmed)
        return Result::Ok();
    // The dialog answers with an item in the form "key|caption"; the part before the first bar
    // names the field.
    const QString field = a.field.section(u'|', 0, 0);
    const QString text = a.text;
    QString value = text;
    // An index below 0 means no list entry was picked, so the typed text stays as the value.
    if (IsCodedBatchField(field) && a.index >= 0)
        value = QString::number(a.itemData);

    db::Connection* conn = gDbAdo();
    if (!conn) {
        Fail(proc, table, rt::ErrorText(rt::errObjectNotSet), true);
        return Result::Fail(rt::ErrorText(rt::errObjectNotSet));
    }
    // The condition is never true, so no records come back, but the names and types of the table's
    // fields do.
    db::RecordsetPtr rs = conn->OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=-1"));
    if (!rs) {
        Fail(proc, table, conn->LastError(), true);
        return Result::Fail(conn->LastError());
    }
    // The field name is joined into the SQL text below, so it first has to be found among the
    // table's own fields, ignoring letter case.
    int fieldIndex = -1;
    for (int i = 0; i < rs->FieldCount(); ++i)
        if (rs->FieldName(i).compare(field, Qt::CaseInsensitive) == 0)
            fieldIndex = i;
    const int idCol = g->ColIndex(QStringLiteral("ID"));
    QString reason;
    if (field.isEmpty() || fieldIndex < 0)
        reason = QStringLiteral("表 %1 没有字段 %2").arg(table, field);
    else if (idCol < 0)
        reason = QStringLiteral("没有 ID 列");
    if (!reason.isEmpty()) {
        Fail(proc, table, reason, true);
        return Result::Fail(reason);
    }
    const bool numeric = IsNumericType(rs->FieldType(fieldIndex));
    // A number field given a caption of its list (CheckFlag "已审核") takes
    // that entry's code, not the 0 that the caption reads as.
    if (numeric && a.index >= 0 && !StartsWithNumber(text))
        value = QString::number(a.itemData);
    // The codes worked out above reach the database for numeric fields only; any other field
    // stores the text as entered.
    const QVariant bound = numeric ? NumberValue(value) : QVariant(text);
    rs.reset();

    const std::vector<int> rows = editedRows(g);
    if (rows.empty())
        return Result::Ok();
    const QString sql =
        QStringLiteral("Update ") + table + QStringLiteral(" Set ") + field + QStringLiteral(" = ? Where ID=?");
    // One transaction spans all rows: a failure on the third row also undoes the first two, and
    // the grid still shows the old values.
    if (!conn->BeginTrans()) {
        Fail(proc, sql, conn->LastError(), true);
        return Result::Fail(conn->LastError());
    }
    for (int r : rows) {
        const int id = int(std::nearbyint(rt::Val(g->TextMatrix(r, idCol))));
        const QString idText = g->TextMatrix(r, idCol).trimmed();
        // An empty ID cell reads as 0, so the update may already have hit a record with that ID;
        // the rollback below takes it back.
        if (!conn->Execute(sql, QVariantList{bound, id}) || idText.isEmpty() || conn->RowsAffected() < 1) {
            // A row whose ID names no record would show a value stored nowhere.
            const QString why = conn->LastError().isEmpty()
                                    ? QStringLiteral("第 %1 行的记录（ID=%2）不存在").arg(r).arg(idText)
                                    : conn->LastError();
            conn->RollbackTrans();
            Fail(proc, sql, why, true);
            return Result::Fail(why);
        }
    }
    if (!conn->CommitTrans()) {
        // The reason is fetched before the rollback, which is a database call itself and could
        // replace it.
        const QString why = conn->LastError();
        conn->RollbackTrans();
        Fail(proc, sql, why, true);
        return Result::Fail(why);
    }
    // Written: now the grid shows it.
    const int col = g->ColIndex(field);
    // The grid takes the text, not the bound code: for CheckFlag the table gets 1 while the cell
    // reads 已审核. A grid without the column is left as it is.
    if (col >= 0)
        for (int r : rows)
            g->SetTextMatrix(r, col, text);
    return Result::Ok();
}

Result GridBatchEditMtl(grid::GridModel* g, int gridType)
{
    const QString proc = QStringLiteral("GridBatchEditMtl");
    if (!g)
        return Result::Fail(rt::ErrorText(rt::errObjectNotSet));
    const BatchEditAnswer a = Ask(g, gridType, {});
    if (!a.confirmed)
        return Result::Ok();
    const QString field = a.field.section(u'|', 0, 0);
    // The field only has to be a column of the grid here, because nothing is written to a table.
    const int col = g->ColIndex(field);
    if (field.isEmpty() || col < 0) {
        const QString reason = QStringLiteral("没有列 ") + field;
        Fail(proc, {}, reason, false);
        return Result::Fail(reason, rt::errSubscript);
    }
    try {
        for (int r : editedRows(g)) {
            // The cell is set first because UpdateGridRowToMtl works from the grid row. A row
            // without a goods line just keeps the new text.
            g->SetTextMatrix(r, col, a.text);
            if (GoodsLinePtr line = GoodsLines().RowLine(*g, r))
                GoodsLines().UpdateGridRowToMtl(*g, r, *line);
        }
    } catch (const std::exception& e) {
        // Rows handled before the error keep their new text; there is no undo as in GridBatchEdit.
        rt::Err().Set(e);
        WriteErrorLog("mdlGridEx", proc);
        return Result::Fail(rt::Err().Description);
    }
    return Result::Ok();
}
