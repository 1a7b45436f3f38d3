/*
 * Builds the SELECT of a browse list from its definition and loads the result into a grid, flat or
 * as a tree. SelectPart chooses the source and decides on the alias M; BrowseListStatement adds
 * filters and order, and BrowseTreeChildStatement supplies the lower tree rows. LoadBrowseList
 * prepares the statements before it clears the grid, then hands the rows to LoadGridByRs or to
 * LoadTree. Table and field names taken from the definition are spliced into the SQL, so they pass
 * IsBrowseName first.
 */
#include "browse/BrowseList.h"
#include "core/ErrorLog.h"
#include "grids/GridAuth.h"
#include "grids/GridLoad.h"
#include "grids/GridMarks.h"
#include "grids/GridSetup.h"
#include "grids/GridRedraw.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "security/Permissions.h"
#include <QRegularExpression>
#include <QHash>
#include <QSet>
#include <cmath>
#include <vector>

namespace {

// The views whose rows the operator's visible groups narrow.
const QSet<QString>& ScopedViews()
{
    // Keep the entries in lower case: the lookup lowers the view name before it searches, so an
    // entry with a capital would not be found.
    static const QSet<QString> views{
        QStringLiteral("v_pub_customer"), QStringLiteral("v_equipmentex"), QStringLiteral("v_member"),
        QStringLiteral("v_htb"),          QStringLiteral("v_rs_employee"), QStringLiteral("v_pub_cjb"),
        QStringLiteral("v_equipment"),    QStringLiteral("v_rs_dab")};
    return views;
}

Result BadName(const QString& what, const QString& name)
{
    return Result::Fail(QStringLiteral("列表定义的%1“%2”不是有效的名称").arg(what, name));
}

} // namespace

bool IsBrowseName(const QString& name)
{
    // Letters, digits and underscores, not starting with a digit. An empty name fails, and so does
    // a qualified one such as a.b, which is why aliases are put in front after the check. The
    // expression is static so that it is compiled once.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

// Reads "3, 5,,8" as 3, 5 and 8: blanks around a part are trimmed and empty parts skipped, so an
// empty list succeeds with no ids. Duplicates and negative numbers are kept. A part that is no
// number, or too large for a long, fails, and *ids may then hold the parts before it.
Result ParseIdList(const QString& list, QList<long>* ids)
{
    ids->clear();
    for (const QString& part : list.split(u',')) {
        const QString p = part.trimmed();
        if (p.isEmpty())
            continue;
        bool ok = false;
        const long id = p.toLong(&ok);
        if (!ok)
            return Result::Fail(QStringLiteral("分组列表“%1”不是编号列表").arg(list));
        ids->append(id);
    }
    return Result::Ok();
}

namespace {

// The SELECT part of the list (the source, or the table joined with its
// group table), with the row limit; alias and prefix name the main table.
Result SelectPart(const BrowseListQuery& q, int top, QString* select, QString* alias, QString* prefix)
{
    // A view takes the place of the table and already brings its own columns, so no group table is
    // joined to it.
    const QString source = q.viewName.isEmpty() ? q.tableName : q.viewName;
    if (!IsBrowseName(source))
        return BadName(QStringLiteral("表"), source);
    const bool joined = !q.tableGroup.isEmpty() && q.viewName.isEmpty();
    *alias = joined ? QStringLiteral("M") : QString();
    *prefix = joined ? QStringLiteral("M.") : QString();
    QString s = QStringLiteral("Select ");
    // The row limit holds for the joined list too (the start-up list of a
    // grouped table is the newest rows, not the whole table).
    if (top > 0)
        s += QStringLiteral("Top ") + QString::number(top) + u' ';
    if (joined) {
        if (!IsBrowseName(q.tableGroup))
            return BadName(QStringLiteral("分组表"), q.tableGroup);
        // A definition without a group field falls back to GroupID.
        const QString field = q.tgField.isEmpty() ? QStringLiteral("GroupID") : q.tgField;
        if (!IsBrowseName(field))
            return BadName(QStringLiteral("分组字段"), field);
        if (!IsBrowseName(q.tableName))
            return BadName(QStringLiteral("表"), q.tableName);
        // The link field decides the names of the group's two columns. BrowseField maps both pairs
        // back to G.Code and G.Name, so a new name here needs an entry there.
        const bool byObj = field.compare(QLatin1String("ObjID"), Qt::CaseInsensitive) == 0;
        // The right join keeps rows of the main table that have no matching group; their group
        // columns come back Null. G.ID is not selected, so ID in the result is the main table's.
        s += (byObj ? QStringLiteral("G.Code As ObjCode,G.Name As ObjName, M.* From ")
                    : QStringLiteral("G.Code As GroupCode,G.Name As GroupName, M.* From ")) +
             q.tableGroup + QStringLiteral(" As G Right Join ") + q.tableName + QStringLiteral(" As M On G.ID=M.") + field;
    } else {
        s += QStringLiteral("* From ") + source;
    }
    *select = s;
    return Result::Ok();
}

} // namespace

Result BrowseListStatement(const BrowseListQuery& q, BrowseCondition* out)
{
    QString select, alias, prefix;
    if (const Result r = SelectPart(q, q.top, &select, &alias, &prefix); !r)
        return r;
    // SelectPart sets an alias for a joined list alone, so the alias doubles as the flag.
    const bool joined = !alias.isEmpty();

    // The caller's condition, or the selected groups. A condition written
    // to follow another ("and …") or of spaces only is taken as a whole.
    BrowseCondition where = q.condition.Whole();
    // The selected groups count only when the caller gave no condition; a search replaces them. To
    // have both, the caller must combine them beforehand, as SearchBarCondition does.
    if (where.IsEmpty()) {
        where = {};
        QList<long> ids;
        if (const Result r = ParseIdList(q.nodeIndexs, &ids); !r)
            return r;
        if (!ids.isEmpty()) {
            // Checked once there are ids, so a list without a parent key still loads when no group
            // is selected.
            if (!IsBrowseName(q.parentKey))
                return BadName(QStringLiteral("分组字段"), q.parentKey);
            where = BrowseCondition::InIds(prefix + q.parentKey, ids);
        }
    }
    // The form's own condition names columns of its table: beside the group
    // table (which has ParentID, OrderNo … too) it is asked of that table alone.
    const BrowseCondition own = q.sqlCont.Whole();
    // With ParentID=0 on table T this gives M.ID In (Select ID From T Where ParentID=0); the bare
    // text would be ambiguous beside G. The binds travel with the text, and the parts must be
    // added in the order of their placeholders.
    if (joined && !own.IsEmpty())
        where.And(BrowseCondition(prefix + QStringLiteral("ID In (Select ID From ") + q.tableName + QStringLiteral(" Where ") +
                                      own.text + QLatin1Char(')'),
                                  own.binds));
    else
        where.And(own);

    // Grid type 6082 is narrowed by its own filter. Other lists are narrowed by group if authState
    // is not 1 and the view is in ScopedViews. A joined list has an empty view name and is never
    // in that set, so the bare GroupID needs no prefix. In the remaining cases scope stays empty.
    if (q.dataScope) {
        QString scope;
        if (q.gridType == 6082)
            scope = GetBillManFilter(int(q.gridType), q.msgID);
        else if (q.authState != 1 && ScopedViews().contains(q.viewName.toLower()))
            scope = GetGroupPermSql(q.tableGroup, QStringLiteral("GroupID"), 0, q.msgID, 0);
        where.And(BrowseCondition(scope).Whole());
    }
    // In tree mode this statement reads the top rows; their descendants come from
    // BrowseTreeChildStatement.
    if (q.showTree != 0)
        where.And(BrowseCondition(prefix + QStringLiteral("ParentID=0")));

    // The 1=1 keeps the statement valid when nothing restricts it, as Where is always written.
    BrowseCondition st(select + QStringLiteral(" Where ") + (where.IsEmpty() ? QStringLiteral("1=1") : where.text),
                       where.binds);
    // A limited list must be ordered by falling ID, because Top keeps the first rows of the order:
    // with top 50 these are the 50 highest IDs. The grid's own order applies to unlimited lists.
    if (q.top > 0)
        st.text += QStringLiteral(" Order By ") + prefix + QStringLiteral("ID desc");
    else
        st.text += GridGetOrderBy(int(q.gridType), true, alias);
    *out = st;
    return Result::Ok();
}

// Reads the rows below the top level with neither the row limit nor the filters of the main
// statement. LoadTree then drops those without a listed ancestor, so a child is shown because its
// parent is, even if it would not match the search itself.
Result BrowseTreeChildStatement(const BrowseListQuery& q, BrowseCondition* out)
{
    QString select, alias, prefix;
    if (const Result r = SelectPart(q, 0, &select, &alias, &prefix); !r)
        return r;
    *out = BrowseCondition(select + QStringLiteral(" Where ") + prefix + QStringLiteral("ParentID<>0") +
                           GridGetOrderBy(int(q.gridType), true, alias));
    return Result::Ok();
}

namespace {

db::RecordsetPtr OpenLogged(db::Connection& c, const BrowseCondition& st, QString* reason)
{
    // A null result is the sign of failure; *reason is written in that case alone.
    db::RecordsetPtr rs = c.OpenRecordset(st.text, st.binds);
    if (!rs) {
        *reason = c.LastError();
        WriteErrorLog(QStringLiteral("dlgCustomer"), QStringLiteral("LoadList"), st.text, *reason);
    }
    return rs;
}

// The column of each grid column in the record set (-1: none) and whether
// it shows a truth value; one past the last matched column.
struct TreeColumns {
    // Indexed by grid column, holding the record set's field number.
    std::vector<int> field;
    std::vector<char> check;
    int width = 0;

    TreeColumns(const grid::GridModel& g, const db::Recordset& rs)
    {
        field.assign(size_t(std::max(g.Cols(), 0)), -1);
        check.assign(field.size(), 0);
        // Fixed columns are passed over and keep -1, so their cells stay empty.
        for (int c = std::max(g.FixedCols(), 0); c < g.Cols(); ++c) {
            const QString key = g.ColKey(c);
            if (key.isEmpty())
                continue;
            const int f = rs.FieldIndex(key);
            if (f < 0)
                continue;
            field[size_t(c)] = f;
            check[size_t(c)] = g.ColDataType(c) == grid::dtBoolean;
            // Ends as one past the last match, which spares Read the unmatched columns at the
            // right.
            width = c + 1;
        }
    }
};

// Null and text that is no number become 0, the ParentID of a top row. Going through double
// accepts the different numeric types a driver may deliver; the value is rounded, so 12.0 gives
// 12.
qlonglong WholeOf(const QVariant& v)
{
    if (v.isNull())
        return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? qlonglong(std::llround(d)) : 0;
}

// The texts of every row of a record set for the grid's columns, read in
// one pass, with each row's ID and ParentID.
struct TreeRows {
    std::vector<std::vector<QString>> texts;
    std::vector<qlonglong> id, parent;

    Result Read(db::Recordset& rs, const grid::GridModel& g, int width)
    {
        const int idField = rs.FieldIndex(QStringLiteral("ID"));
        const int parentField = rs.FieldIndex(QStringLiteral("ParentID"));
        // Without both fields the rows cannot be linked, so reading stops before any row is taken.
        if (idField < 0 || parentField < 0)
            return Result::Fail(QStringLiteral("树形列表缺少 ID 或 ParentID 字段"));
        const TreeColumns cols(g, rs);
        // The count merely sizes the reserves; a negative count is treated as 0 and the loop still
        // runs to the end of the set.
        const int n = std::max(rs.RecordCount(), 0);
        texts.reserve(size_t(n));
        id.reserve(size_t(n));
        parent.reserve(size_t(n));
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            // Sized by the grid's width and not by cols.width, so the row fits the grid and index
            // 0 exists even without a matched column.
            std::vector<QString> row(static_cast<size_t>(width));
            for (int c = 0; c < cols.width; ++c)
                if (const int f = cols.field[size_t(c)]; f >= 0)
                    row[size_t(c)] = GridCellText(rs.ListValue(f), cols.check[size_t(c)]);
            texts.push_back(std::move(row));
            id.push_back(WholeOf(rs.ListValue(idField)));
            parent.push_back(WholeOf(rs.ListValue(parentField)));
        }
        return Result::Ok();
    }
};

// The top rows and under each its descendants, depth first in the order
// read, as outline rows of the grid (level = depth); a row met twice (a
// loop of parents) is shown once, rows under no listed row not at all.
Result LoadTree(db::Recordset& top, db::Recordset& children, grid::GridModel* g)
{
    // At least one column, because the row number is written to texts[0] below.
    const int width = std::max(g->Cols(), 1);
    TreeRows tops, kids;
    if (const Result r = tops.Read(top, *g, width); !r)
        return r;
    if (const Result r = kids.Read(children, *g, width); !r)
        return r;
    // Maps a parent's ID to the positions of its children, in the order read. This replaces a
    // search through the children for each placed row.
    QHash<qlonglong, std::vector<int>> under;
    under.reserve(int(kids.id.size()));
    for (int i = 0; i < int(kids.id.size()); ++i)
        under[kids.parent[size_t(i)]].push_back(i);

    struct Out { bool top; int pos; int depth; };
    std::vector<Out> order;
    order.reserve(tops.id.size() + kids.id.size());
    std::vector<char> seen(kids.id.size(), 0);
    // An explicit stack instead of recursion, so a deep tree cannot exhaust the call stack.
    std::vector<Out> work; // rows still to be placed, the next one last
    const auto pushChildren = [&](qlonglong parent, int depth) {
        const auto it = under.constFind(parent);
        if (it == under.constEnd())
            return;
        // Pushed in reverse so that the first child is popped first. If T has A and B, and A has
        // A1, the stack yields T, A, A1, B.
        for (auto p = it->rbegin(); p != it->rend(); ++p)
            if (!seen[size_t(*p)]) {
                // Marked when pushed, not when placed, so a row is never on the stack twice. If
                // two top rows share an ID, the children go under the first.
                seen[size_t(*p)] = 1;
                work.push_back(Out{false, *p, depth});
            }
    };
    for (int i = 0; i < int(tops.id.size()); ++i) {
        order.push_back(Out{true, i, 0});
        pushChildren(tops.id[size_t(i)], 1);
        // The stack is emptied before the next top row begins, which keeps each subtree directly
        // below its top row.
        while (!work.empty()) {
            const Out o = work.back();
            work.pop_back();
            order.push_back(o);
            pushChildren(kids.id[size_t(o.pos)], o.depth + 1);
        }
    }

    const int fixed = g->FixedRows();
    g->SetRows(fixed + int(order.size()));
    g->SetOutlineCol(1);
    g->SetOutlineBar(4);
    int r = fixed;
    for (const Out& o : order) {
        TreeRows& from = o.top ? tops : kids;
        // The texts can be moved out because order holds each position of tops and kids at most
        // once.
        std::vector<QString> texts = std::move(from.texts[size_t(o.pos)]);
        // Column 0 shows a running number from 1 across all levels.
        texts[0] = QString::number(r - fixed + 1);
        g->SetRowTexts(r, std::move(texts));
        g->SetIsSubtotal(r, true);
        g->SetRowOutlineLevel(r, o.depth);
        // The row data carries the record's ID, so a grid row can be traced back to its record
        // whatever columns are shown.
        g->SetRowData(r, from.id[size_t(o.pos)]);
        ++r;
    }
    GridFitRowNoCol(g);
    return Result::Ok();
}

} // namespace

Result LoadBrowseList(db::Connection& c, const BrowseListQuery& q, grid::GridModel* g)
{
    BrowseCondition st;
    if (const Result r = BrowseListStatement(q, &st); !r)
        return r;
    BrowseCondition childSt;
    // Built before the grid is touched: a refused definition leaves the rows on screen as they
    // were.
    if (q.showTree != 0)
        if (const Result r = BrowseTreeChildStatement(q, &childSt); !r)
            return r;
    // From here on the old rows are gone, so a query that fails leaves an empty list and not a
    // stale one.
    g->SetRows(g->FixedRows());
    QString reason;
    db::RecordsetPtr rs = OpenLogged(c, st, &reason);
    if (!rs)
        return Result::Fail(reason);
    bool loaded = true;
    if (q.showTree != 0) {
        db::RecordsetPtr children = OpenLogged(c, childSt, &reason);
        if (!children)
            return Result::Fail(reason);
        // Lives to the end of this block and so spans the whole tree load, including the failure
        // path.
        GridRedrawOff redraw(g);
        if (const Result r = LoadTree(*rs, *children, g); !r) {
            WriteErrorLog(QStringLiteral("dlgCustomer"), QStringLiteral("LoadList"), st.text, r.reason);
            g->SetRows(g->FixedRows());
            return r;
        }
    } else {
        loaded = LoadGridByRs(g, rs.get(), true);
    }
    // Selects the first data row and scrolls to it, also after a partial load. The column is held
    // at 0 or above in case none is current.
    if (g->Rows() > g->FixedRows()) {
        g->SetRow(g->FixedRows());
        g->ShowCell(g->FixedRows(), std::max(0, g->Col()));
    }
    // The rows that did load stay in the grid; the failure tells the caller that the list is
    // incomplete.
    if (!loaded)
        return Result::Fail(QStringLiteral("列表没有加载完"));
    return Result::Ok();
}
