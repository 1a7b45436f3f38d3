/*
 * Finds out which reminder reports have something to show by running their statements, and records
 * the answer in a set of marks. The short UpdateRemindCount gathers the sources and the shared
 * marks object, then hands them to the full one, which walks the report definitions from a parent
 * downwards. For each reminder row it prepares a statement, tests it with HasRow and sets or
 * clears the row's mark. RemindMarkedText later reads those marks under the same RemindKey
 * spelling, so the two sides must keep using that function.
 */
#include "reports/RptRemind.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/SysDb.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Convert.h"
#include "reports/RptDefs.h"
#include "reports/RptSql.h"
#include "security/Permissions.h"
#include <QSet>
#include <algorithm>
#include <vector>

QStringList RemindMarks::Keys() const
{
    // A hash gives its keys in no fixed order, so they are sorted, as text: "10K" comes before
    // "9K".
    QStringList keys = m_items.keys();
    keys.sort();
    return keys;
}

void RemindMarks::Reset()
{
    m_created = false;
    m_items.clear();
}

RemindMarks& RunRemindMarks()
{
    static RemindMarks marks;
    return marks;
}

QString RemindKey(long id) { return QString::number(id) + QLatin1Char('K'); }

QString RemindTopOne(const QString& sql)
{
    QString q = sql;
    return q.replace(QLatin1Char('*'), QStringLiteral("Top 1 * "));
}

QString RemindStockLimitSql(bool allWarehouses, const QStringList& warehouses, QVariantList* params)
{
    QString below = QStringLiteral("a.Amount < a.DownAmount");
    // An upper limit of 0 counts as not set; without the second test every row with stock and no
    // limit would match.
    QString above = QStringLiteral("a.Amount > a.UpAmount And a.UpAmount <> 0");
    if (!allWarehouses) {
        // This stays in place when the list is empty, so an operator without warehouses matches no
        // row instead of all of them.
        QString scope = QStringLiteral("1=0");
        QVariantList names;
        if (!warehouses.isEmpty()) {
            QStringList marks;
            for (const QString& name : warehouses) {
                marks << QStringLiteral("?");
                names << name;
            }
            scope = QStringLiteral("a.CKName In (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        below += QStringLiteral(" And ") + scope;
        above += QStringLiteral(" And ") + scope;
        // The two halves each carry their own marks, so the list is appended twice: for warehouses
        // N and S the values are N, S, N, S, in the order the marks stand in the text.
        if (params) // both parts name the warehouses
            *params << names << names;
    }
    return QStringLiteral(" SELECT Top 1 * , B.Name As CLName, B.XHType, B.Unit, B.BuyPrice, B.SalePrice, B.CostPrice, "
                          "B.ProductArea, B.Remark FROM JXC_CKCJB A LEFT JOIN Pub_CJB B ON A.CLCode =B.Code Where (") +
           below + QStringLiteral(") Or (") + above + QLatin1Char(')');
}

RemindSources RunRemindSources()
{
    RemindSources s;
    s.sys = gDbSys();
    s.set = gDbAdo();
    // The report statement's own marks put away, with no condition and no order.
    s.statement = [](const QString& stored) {
        RptSqlInput in;
        in.sqlQuery = stored;
        const QString text = GetRptSql(in).text;
        // If resolving leaves only blanks, the stored text is used as it is.
        return text.trimmed().isEmpty() ? stored : text;
    };
    s.allWarehouses = PermCKAll();
    s.warehouses = PermCKNames();
    return s;
}

namespace {

// idList as numbers; false when an entry is not a whole number.
bool ParseIdList(const QString& idList, QList<qlonglong>* ids)
{
    // Empty entries are skipped and blanks trimmed, so "5,, 7" gives 5 and 7, while "5,x" fails
    // the whole list.
    for (const QString& part : idList.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qlonglong v = part.trimmed().toLongLong(&ok);
        if (!ok)
            return false;
        ids->append(v);
    }
    return true;
}

struct DefRow {
    long id = 0;
    bool isTip = false;
    QString query;
};

// True when the statement runs on the set and gives a row; ran tells whether it ran at all.
bool HasRow(db::Connection& c, const QString& sql, const QVariantList& params, bool* ran)
{
    // A null recordset means the statement did not run, which the caller must tell apart from one
    // that ran and found nothing.
    db::RecordsetPtr rs = c.OpenRecordset(sql, params);
    *ran = bool(rs);
    return rs && !rs->Eof();
}

} // namespace

Result UpdateRemindCount(const RemindSources& src, RemindMarks& marks, long parentID, const QString& idList)
{
    // Done before the checks below, so the marks count as created even when this refresh fails.
    if (!marks.Exists())
        marks.Create();
    if (!src.sys)
        return Result::Fail(QStringLiteral("系统数据库未打开"));
    // The table name is joined into the statement text, where it cannot be bound, so only names
    // IsAnlyTable accepts get past here.
    if (!IsAnlyTable(src.table))
        return Result::Fail(QStringLiteral("不是报表定义表：") + src.table);
    QList<qlonglong> topIDs;
    if (!ParseIdList(idList, &topIDs))
        return Result::Fail(QStringLiteral("报表编号列表无效：") + idList);
    const bool stockLimit = idList == QLatin1String("406");

    QSet<long> visited;
    visited.insert(parentID);
    // The parents whose rows are still to be read, the next one last.
    std::vector<long> pending{parentID};
    bool top = true;
    while (!pending.empty()) {
        const long parent = pending.back();
        pending.pop_back();
        QString sql = QStringLiteral("Select * From ") + src.table + QStringLiteral(" Where ParentID = ?");
        QVariantList params{qlonglong(parent)};
        // The list narrows the first read only, and only from the root: "5,7" adds "And ID In
        // (?,?)" and the values become 0, 5, 7. Deeper levels are read whole.
        if (top && parent == 0 && !topIDs.isEmpty()) {
            QStringList marksText;
            for (qlonglong id : topIDs) {
                marksText << QStringLiteral("?");
                params << id;
            }
            sql += QStringLiteral(" And ID In (") + marksText.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        top = false;
        sql += QStringLiteral(" Order By OrderNo, ID");
        db::RecordsetPtr rs = src.sys->OpenRecordset(sql, params);
        if (!rs)
            return Result::Fail(src.sys->LastError());
        std::vector<DefRow> rows;
        for (; !rs->Eof(); rs->MoveNext()) {
            DefRow r;
            r.id = long(rt::Val(rs->Text(QStringLiteral("ID"))));
            r.isTip = rt::Val(rs->Text(QStringLiteral("IsTip"))) == 1;
            r.query = rs->Text(QStringLiteral("SqlQuery"));
            rows.push_back(r);
        }
        // The rows are already copied, so this recordset is released before the reminder
        // statements and the next level open theirs.
        rs.reset();

        std::vector<long> children;
        for (const DefRow& r : rows) {
            if (visited.contains(r.id))
                continue; // met before: a loop in the parent chain
            visited.insert(r.id);
            // Rows that are no reminders are entered too, since reminders may lie below them.
            children.push_back(r.id);
            if (!r.isTip)
                continue;
            const QString key = RemindKey(r.id);
            bool found = false;
            if (src.set && (stockLimit || !r.query.trimmed().isEmpty())) { // a reminder folder has no statement
                const QString stored = src.statement ? src.statement(r.query) : r.query;
                QVariantList qParams;
                const QString q = stockLimit ? RemindStockLimitSql(src.allWarehouses, src.warehouses, &qParams)
                                             : RemindTopOne(stored);
                bool ran = false;
                found = HasRow(*src.set, q, qParams, &ran);
                // Only a statement that failed to run is tried again as stored; one that ran
                // without rows is final. In the stock-limit case the second try is the report's
                // own statement.
                if (!ran) {
                    found = HasRow(*src.set, stored, {}, &ran);
                    if (!ran)
                        WriteErrorLog("mdlRpt", QStringLiteral("UpdateRemindCount"), RemindKey(r.id), src.set->LastError());
                }
            }
            // The old mark goes first, so a row without a statement, or without an account set to
            // run on, ends up unmarked.
            marks.Unmark(key);
            if (found)
                marks.Mark(key);
        }
        // The first row's subtree is read next.
        std::reverse(children.begin(), children.end());
        // Reading takes from the back: children 3, 8, 9 are added as 9, 8, 3, so 3 and everything
        // below it are done before 8.
        pending.insert(pending.end(), children.begin(), children.end());
    }
    return Result::Ok();
}

Result UpdateRemindCount(long parentID, const QString& idList)
{
    return UpdateRemindCount(RunRemindSources(), RunRemindMarks(), parentID, idList);
}

QString RemindMarkedText(const RemindMarks& marks, const QString& key, const QString& text)
{
    if (!marks.Exists() || !marks.Has(key))
        return text;
    return text + QLatin1Char('[') + marks.Item(key) + QLatin1Char(']');
}
