#include "browse/BrowseList.h"
#include "core/ErrorLog.h"
#include "grids/GridAuth.h"
#include "grids/GridLoad.h"
#include "grids/GridMarks.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "security/Permissions.h"
#include <QRegularExpression>
#include <QSet>

namespace {

// The views whose rows the operator's visible groups narrow.
const QSet<QString>& ScopedViews()
{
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
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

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

Result BrowseListStatement(const BrowseListQuery& q, BrowseCondition* out)
{
    const QString source = q.viewName.isEmpty() ? q.tableName : q.viewName;
    if (!IsBrowseName(source))
        return BadName(QStringLiteral("表"), source);
    const bool joined = !q.tableGroup.isEmpty() && q.viewName.isEmpty();
    const QString alias = joined ? QStringLiteral("M") : QString();
    const QString prefix = joined ? QStringLiteral("M.") : QString();

    QString select;
    if (joined) {
        if (!IsBrowseName(q.tableGroup))
            return BadName(QStringLiteral("分组表"), q.tableGroup);
        const QString field = q.tgField.isEmpty() ? QStringLiteral("GroupID") : q.tgField;
        if (!IsBrowseName(field))
            return BadName(QStringLiteral("分组字段"), field);
        const bool byObj = field.compare(QLatin1String("ObjID"), Qt::CaseInsensitive) == 0;
        // The row limit holds for the joined list too (the start-up list
        // of a grouped table is the newest rows, not the whole table).
        select = QStringLiteral("Select ");
        if (q.top > 0)
            select += QStringLiteral("Top ") + QString::number(q.top) + u' ';
        select += (byObj ? QStringLiteral("G.Code As ObjCode,G.Name As ObjName, M.* From ")
                         : QStringLiteral("G.Code As GroupCode,G.Name As GroupName, M.* From "))
            + q.tableGroup + QStringLiteral(" As G Right Join ") + q.tableName + QStringLiteral(" As M On G.ID=M.") + field;
        if (!IsBrowseName(q.tableName))
            return BadName(QStringLiteral("表"), q.tableName);
    } else {
        select = QStringLiteral("Select ");
        if (q.top > 0)
            select += QStringLiteral("Top ") + QString::number(q.top) + u' ';
        select += QStringLiteral("* From ") + source;
    }

    // The caller's condition, or the selected groups.
    BrowseCondition where = q.condition;
    if (where.IsEmpty()) {
        where = {};
        QList<long> ids;
        if (const Result r = ParseIdList(q.nodeIndexs, &ids); !r)
            return r;
        if (!ids.isEmpty()) {
            if (!IsBrowseName(q.parentKey))
                return BadName(QStringLiteral("分组字段"), q.parentKey);
            where = BrowseCondition::InIds(prefix + q.parentKey, ids);
        }
    }
    // The form's own condition names columns of its table: beside the group
    // table (which has ParentID, OrderNo … too) it is asked of that table alone.
    if (joined && !q.sqlCont.IsEmpty())
        where.And(BrowseCondition(prefix + QStringLiteral("ID In (Select ID From ") + q.tableName + QStringLiteral(" Where ") +
                                      q.sqlCont.text + QLatin1Char(')'),
                                  q.sqlCont.binds));
    else
        where.And(q.sqlCont);

    if (q.dataScope) {
        QString scope;
        if (q.gridType == 6082)
            scope = GetBillManFilter(int(q.gridType), q.msgID);
        else if (q.authState != 1 && ScopedViews().contains(q.viewName.toLower()))
            scope = GetGroupPermSql(q.tableGroup, QStringLiteral("GroupID"), 0, q.msgID, 0);
        QString s = scope.trimmed();
        if (s.startsWith(QLatin1String("and "), Qt::CaseInsensitive))
            s = s.mid(4);
        where.And(BrowseCondition(s));
    }
    if (q.showTree != 0)
        where.And(BrowseCondition(prefix + QStringLiteral("ParentID=0")));

    BrowseCondition st(select + QStringLiteral(" Where ") + (where.IsEmpty() ? QStringLiteral("1=1") : where.text),
                       where.binds);
    if (q.top > 0)
        st.text += QStringLiteral(" Order By ") + prefix + QStringLiteral("ID desc");
    else
        st.text += GridGetOrderBy(int(q.gridType), true, alias);
    *out = st;
    return Result::Ok();
}

Result LoadBrowseList(db::Connection& c, const BrowseListQuery& q, grid::GridModel* g)
{
    BrowseCondition st;
    if (const Result r = BrowseListStatement(q, &st); !r)
        return r;
    g->SetRows(g->FixedRows());
    db::RecordsetPtr rs = c.OpenRecordset(st.text, st.binds);
    if (!rs) {
        const QString reason = c.LastError();
        WriteErrorLog(QStringLiteral("dlgCustomer"), QStringLiteral("LoadList"), st.text, reason);
        return Result::Fail(reason);
    }
    const bool loaded = LoadGridByRs(g, rs.get(), true);
    if (g->Rows() > g->FixedRows()) {
        g->SetRow(g->FixedRows());
        g->ShowCell(g->FixedRows(), std::max(0, g->Col()));
    }
    if (!loaded)
        return Result::Fail(QStringLiteral("列表没有加载完"));
    return Result::Ok();
}
