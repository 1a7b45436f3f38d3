/*
 * Copies a group table, a main table and detail tables from one database to another in a single
 * transaction on the target. CopyTables checks its arguments and hands the set to a Copier, whose
 * Run plans the tables, reads all source rows into memory, checks the target, and then empties it
 * (export) or reserves new identifiers (import) before writing. The identifier maps built in that
 * step are what write uses to redirect references, so they must be complete before the first
 * insert. Plans stay in the order group, main, details, which puts referred rows ahead of those
 * that refer to them. A failure at any step returns before Commit.
 */
#include "io/CopyTable.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlNames.h"
#include "platform/db/TableColumns.h"
#include "platform/runtime/Feedback.h"
#include "trees/GroupTree.h"
#include <QHash>
#include <vector>

namespace {

// The rows between two looks at the feedback object.
constexpr int kFeedbackRows = 64;

// The rows of one source table, read whole before anything is written.
struct SourceRows {
    // The position of a name here is also the position of its value in each entry of rows; idField
    // is such a position too.
    QStringList names;            // the source's fields
    std::vector<QVariantList> rows;
    int idField = -1;
};

// The first match wins, whatever its case; -1 means the field is absent, and callers test for that
// before indexing a row.
int fieldOf(const QStringList& names, const QString& name)
{
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString tableFailure(const QString& table, const QString& what, const QString& why)
{
    QString text = QStringLiteral("表[") + table + QStringLiteral("]") + what;
    if (!why.isEmpty())
        text += QStringLiteral("：") + why;
    return text;
}

// Fills out with names, rows and the ID position; out is expected to be empty, since names and
// rows are appended to it.
Result readSource(db::Connection& source, const QString& table, SourceRows& out)
{
    // A table name cannot be bound as a parameter, so it is joined into the text; Run has put it
    // through IsSqlIdentifier before.
    db::RecordsetPtr rs = source.OpenRecordset(QStringLiteral("Select * From ") + table);
    if (!rs)
        return Result::Fail(tableFailure(table, QStringLiteral("读取失败"), source.LastError()));
    for (int i = 0; i < rs->FieldCount(); ++i)
        out.names << rs->FieldName(i);
    // An ID field is demanded for export as well, because the sort below and the message for a
    // refused row both index it.
    out.idField = fieldOf(out.names, QStringLiteral("ID"));
    if (out.idField < 0)
        return Result::Fail(tableFailure(table, QStringLiteral("没有ID字段"), {}));
    for (; !rs->Eof(); rs->MoveNext()) {
        QVariantList row;
        row.reserve(out.names.size());
        for (int i = 0; i < out.names.size(); ++i)
            row << rs->Value(i);
        out.rows.push_back(std::move(row));
    }
    // New identifiers go out in the order of the old ones.
    const int id = out.idField;
    // The sort is numeric, so 9 comes before 10 even when the identifiers arrive as text, and rows
    // of equal ID keep the order they were read in.
    std::stable_sort(out.rows.begin(), out.rows.end(), [id](const QVariantList& a, const QVariantList& b) {
        return a[id].toLongLong() < b[id].toLongLong();
    });
    return Result::Ok();
}

// A value as the target field takes it: an empty text in a number or date
// field is Null there.
QVariant forTarget(const QVariant& v, int targetType)
{
    if (v.isNull() || !v.isValid())
        return QVariant();
    const int kind = db::GetFieldKind(targetType);
    // Blanks count as empty: "  " for a number field becomes Null, while "0" goes through
    // unchanged, as does an empty text bound for a field of another kind.
    if ((kind == 1 || kind == 2) && v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
        return QVariant();
    return v;
}

// The identifier map of one table: old ID -> new ID.
using IdMap = QHash<qlonglong, qlonglong>;

// How one table's rows are written.
struct TablePlan {
    // One plan carries a table through the whole run. ids stays empty on export, and missing can
    // become true for detail tables only.
    QString table;
    enum Role { Group, Main, Detail } role = Main;
    SourceRows src;
    IdMap ids;
    bool missing = false;
};

// Meant for one Run: m_done counts on across the tables and is not set back, and both connections
// are held by reference and must outlive the object.
class Copier {
public:
    Copier(int direction, db::Connection& source, db::Connection& target, rt::Feedback* feedback)
        : m_import(direction > 0), m_source(source), m_target(target), m_feedback(feedback)
    {
    }

    CopyTableOutcome Run(const CopyTableSet& set)
    {
        // Tables are listed in the outcome only when the run succeeds; the failure paths leave or
        // make the list empty, since nothing of the copy remains.
        CopyTableOutcome out;
        QList<TablePlan> plans;
        auto add = [&](const QString& t, TablePlan::Role role) {
            TablePlan p;
            p.table = t.trimmed();
            p.role = role;
            plans << p;
        };
        if (!set.group.trimmed().isEmpty())
            add(set.group, TablePlan::Group);
        // The main table is added even when its name is blank, so it meets the name check below
        // instead of being passed over like a blank group or detail.
        add(set.main, TablePlan::Main);
        for (const QString& d : set.details)
            if (!d.trimmed().isEmpty())
                add(d, TablePlan::Detail);
        // All names are checked before the first statement, because each later goes into Select,
        // Delete or Insert as plain text.
        for (const TablePlan& p : plans)
            if (!db::IsSqlIdentifier(p.table)) {
                out.result = Result::Fail(QStringLiteral("表名[") + p.table + QStringLiteral("]不是有效的表名"));
                return out;
            }

        // Read everything first: the source is only read, and a table it
        // lacks is known before the target is touched.
        qint64 total = 0;
        for (TablePlan& p : plans) {
            // Only a detail table may be absent from the source. For a group or main table the run
            // goes on to readSource, where a failed open ends it.
            if (p.role == TablePlan::Detail && !m_source.TableExists(p.table)) {
                p.missing = true;
                continue;
            }
            if (const Result r = readSource(m_source, p.table, p.src); !r) {
                out.result = r;
                return out;
            }
            total += qint64(p.src.rows.size());
        }
        // Checked for all tables before the transaction starts, so a missing target table ends the
        // run before anything is deleted.
        for (const TablePlan& p : plans)
            if (!p.missing && !m_target.TableExists(p.table)) {
                out.result = Result::Fail(tableFailure(p.table, QStringLiteral("在目标数据库中不存在"), {}));
                return out;
            }
        m_total = total;

        // Lives until Run returns; every return above the Commit gives up the work done on the
        // target so far.
        db::Transaction trans(m_target);
        if (!m_target.InTransaction()) {
            out.result = Result::Fail(QStringLiteral("不能开始事务：") + m_target.LastError());
            return out;
        }
        if (!m_import) {
            // Details first, so that nothing points at a main row that is gone.
            for (qsizetype i = plans.size() - 1; i >= 0; --i)
                if (!plans[i].missing && !m_target.Execute(QStringLiteral("Delete From ") + plans[i].table)) {
                    out.result = Result::Fail(tableFailure(plans[i].table, QStringLiteral("清空失败"), m_target.LastError()));
                    return out;
                }
        } else {
            // Identifiers for all tables are taken before any row is written, since a row may
            // refer to a parent that comes later in its own table.
            for (TablePlan& p : plans)
                if (!p.missing)
                    if (const Result r = takeIds(p); !r) {
                        out.result = r;
                        return out;
                    }
        }
        // These point into plans, which must not grow from here on. group stays null when the set
        // has no group table, and write then leaves GroupID alone.
        const TablePlan* group = nullptr;
        const TablePlan* main = nullptr;
        for (const TablePlan& p : plans) {
            if (p.role == TablePlan::Group)
                group = &p;
            else if (p.role == TablePlan::Main)
                main = &p;
        }
        for (const TablePlan& p : plans) {
            CopiedTable done;
            done.table = p.table;
            done.missing = p.missing;
            if (!p.missing)
                if (const Result r = write(p, group, main, done); !r) {
                    out.result = r;
                    out.tables.clear();
                    return out;
                }
            out.tables << done;
        }
        // write looks for a cancel only once in 64 rows, so this last look catches one that came
        // after. The failure carries no text, unlike the others.
        if (canceled()) {
            out.result = Result::Fail();
            out.tables.clear();
            return out;
        }
        if (!trans.Commit()) {
            out.result = Result::Fail(QStringLiteral("提交失败：") + m_target.LastError());
            out.tables.clear();
            return out;
        }
        if (m_feedback)
            m_feedback->SetProgress(m_total, m_total);
        return out;
    }

private:
    bool canceled() const { return m_feedback && m_feedback->IsCanceled(); }

    // The new identifiers of a table's rows, taken from the target at once.
    Result takeIds(TablePlan& p)
    {
        // An empty table asks the target for no identifiers and keeps an empty map.
        const int count = int(p.src.rows.size());
        if (count == 0)
            return Result::Ok();
        const int first = GetNewIDs(&m_target, p.table, count, QStringLiteral("ID"));
        if (first <= 0)
            return Result::Fail(tableFailure(p.table, QStringLiteral("不能取得新的编号"), m_target.LastError()));
        // GetNewIDs gives the first number of a run of count. With source IDs 3, 7, 9 and first
        // 101, the map is 3 to 101, 7 to 102, 9 to 103; the sort in readSource is what keeps that
        // order.
        qlonglong next = first;
        for (const QVariantList& row : p.src.rows)
            p.ids.insert(row[p.src.idField].toLongLong(), next++);
        return Result::Ok();
    }

    // Writes the rows of one table with a single parameterised insert and counts them in done.
    // group and main supply the maps for references to other tables; p.ids serves those within the
    // table.
    Result write(const TablePlan& p, const TablePlan* group, const TablePlan* main, CopiedTable& done)
    {
        const std::shared_ptr<const db::TableColumnList> cols = db::TableColumns(m_target, p.table);
        if (!cols)
            return Result::Fail(tableFailure(p.table, QStringLiteral("读取字段失败"), m_target.LastError()));
        // The fields both sides have: source index, target type.
        struct Field {
            int src;
            int type;
            QString name;
        };
        // The target's column order decides the order of names, marks and, further down,
        // parameters; the three must stay in step. A target column the source lacks is not named
        // in the insert.
        std::vector<Field> fields;
        for (int t = 0; t < cols->names.size(); ++t) {
            const int s = fieldOf(p.src.names, cols->names[t]);
            if (s >= 0)
                fields.push_back({s, cols->types[size_t(t)], cols->names[t]});
        }
        QString names, marks;
        for (const Field& f : fields) {
            if (!names.isEmpty()) {
                names += QLatin1Char(',');
                marks += QLatin1Char(',');
            }
            names += f.name;
            marks += QLatin1Char('?');
        }
        const QString sql = QStringLiteral("Insert Into ") + p.table + QStringLiteral(" (") + names +
                            QStringLiteral(") Values (") + marks + QLatin1Char(')');

        // The references that follow the new identifiers, by source index.
        const int idField = p.src.idField;
        // These are looked up in the source names; -1 switches the matching redirection off.
        const int parentField = fieldOf(p.src.names, QStringLiteral("ParentID"));
        const int groupField = fieldOf(p.src.names, QStringLiteral("GroupID"));
        const int objField = fieldOf(p.src.names, QStringLiteral("ObjID"));
        // A group's path of identifiers (",1,4" : the parent's path, a comma
        // and its own ID) follows the new identifiers too.
        const int pathField = p.role == TablePlan::Group ? fieldOf(p.src.names, QStringLiteral("RelKey")) : -1;
        // With 1 mapped to 101 and 4 to 102, ",1,4" splits into "", "1" and "4" and comes back as
        // ",101,102". The empty first part is no number and stays, which keeps the leading comma.
        auto mappedPath = [](const IdMap& map, const QVariant& v) -> QVariant {
            if (v.isNull())
                return v;
            QStringList parts = v.toString().split(QLatin1Char(','));
            for (QString& part : parts) {
                bool ok = false;
                const qlonglong id = part.trimmed().toLongLong(&ok);
                if (ok && map.contains(id))
                    part = QString::number(map.value(id));
            }
            return parts.join(QLatin1Char(','));
        };
        // A value without an entry is returned as it came, so a ParentID of 0 for a top row
        // survives as long as no source row has ID 0.
        auto mapped = [](const IdMap& map, const QVariant& v) -> QVariant {
            if (v.isNull())
                return v;
            const auto it = map.constFind(v.toLongLong());
            return it == map.constEnd() ? v : QVariant(*it);
        };

        for (const QVariantList& row : p.src.rows) {
            // The test runs before the count goes up, so it falls on rows 0, 64, 128 and so on of
            // the whole run, not of each table.
            if (m_done % kFeedbackRows == 0) {
                if (canceled())
                    return Result::Fail();
                if (m_feedback)
                    m_feedback->SetProgress(m_done, m_total);
            }
            ++m_done;
            // Changes go into a copy; row keeps the source identifiers, which the lookups below
            // and the failure message need.
            QVariantList values = row;
            if (m_import) {
                values[idField] = p.ids.value(row[idField].toLongLong());
                switch (p.role) {
                case TablePlan::Group:
                    if (parentField >= 0)
                        values[parentField] = mapped(p.ids, row[parentField]);
                    if (pathField >= 0)
                        values[pathField] = mappedPath(p.ids, row[pathField]);
                    break;
                case TablePlan::Main:
                    if (groupField >= 0 && group)
                        values[groupField] = mapped(group->ids, row[groupField]);
                    if (parentField >= 0)
                        values[parentField] = mapped(p.ids, row[parentField]);
                    break;
                case TablePlan::Detail:
                    if (objField >= 0 && main) {
                        // Unlike the other references, an unknown ObjID is not kept: under new
                        // numbering the old value could name some other main row in the target.
                        const auto it = main->ids.constFind(row[objField].toLongLong());
                        if (row[objField].isNull() || it == main->ids.constEnd()) {
                            ++done.leftOut;
                            // This goes on to the next row of the enclosing loop, past the insert.
                            // The row has already been counted in m_done, so progress still
                            // reaches the total.
                            continue;
                        }
                        values[objField] = *it;
                    }
                    // ParentID in a detail table is taken as pointing into that same table, hence
                    // its own map.
                    if (parentField >= 0)
                        values[parentField] = mapped(p.ids, row[parentField]);
                    break;
                }
            }
            QVariantList params;
            params.reserve(qsizetype(fields.size()));
            for (const Field& f : fields)
                params << forTarget(values[f.src], f.type);
            if (!m_target.Execute(sql, params)) {
                // The message gives the ID and code as they stand in the source, where the
                // operator can look the row up, not the newly assigned number.
                QString which = QStringLiteral("ID=") + row[idField].toString();
                if (const int code = fieldOf(p.src.names, QStringLiteral("Code")); code >= 0 && !row[code].isNull())
                    which += QStringLiteral("，编码 ") + row[code].toString();
                return Result::Fail(tableFailure(p.table, QStringLiteral("的行(") + which + QStringLiteral(")不能写入"),
                                                 m_target.LastError()));
            }
            ++done.rows;
        }
        return Result::Ok();
    }

    bool m_import;
    db::Connection& m_source;
    db::Connection& m_target;
    rt::Feedback* m_feedback;
    qint64 m_total = 0;
    qint64 m_done = 0;
};

} // namespace

CopyTableSet CopyTableSet::Of(const QString& group, const QString& main, const QString& detailList)
{
    CopyTableSet s;
    s.group = group.trimmed();
    s.main = main.trimmed();
    // A tab may show the main table itself, and several tabs one table:
    // each table is copied once.
    for (const QString& d : detailList.split(QLatin1Char('|'))) {
        const QString t = d.trimmed();
        // With main "Bill", the list "Bill|Item| item |Log" leaves Item and Log: names are trimmed
        // first and compared without case.
        if (t.isEmpty() || t.compare(s.main, Qt::CaseInsensitive) == 0 || t.compare(s.group, Qt::CaseInsensitive) == 0 ||
            s.details.contains(t, Qt::CaseInsensitive))
            continue;
        s.details << t;
    }
    return s;
}

// Gives 0 both for a table that received no rows and for one that is not in the outcome.
int CopyTableOutcome::Rows(const QString& table) const
{
    for (const CopiedTable& t : tables)
        if (t.table.compare(table, Qt::CaseInsensitive) == 0)
            return t.rows;
    return 0;
}

int CopyTableOutcome::TotalRows() const
{
    int n = 0;
    for (const CopiedTable& t : tables)
        n += t.rows;
    return n;
}

QString CopyTableOutcome::Summary() const
{
    QStringList lines;
    for (const CopiedTable& t : tables) {
        if (t.missing) {
            lines << t.table + QStringLiteral("：文件中没有此表，未复制");
            continue;
        }
        QString line = t.table + QStringLiteral("：") + QString::number(t.rows) + QStringLiteral(" 条");
        if (t.leftOut > 0)
            line += QStringLiteral("（") + QString::number(t.leftOut) + QStringLiteral(" 条明细找不到所属的主表记录，未导入）");
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

CopyTableOutcome CopyTables(int direction, db::Connection& source, db::Connection& target, const CopyTableSet& set,
                            rt::Feedback* feedback)
{
    if (direction != -1 && direction != 1) {
        CopyTableOutcome out;
        out.result = Result::Fail(QStringLiteral("复制方向只能是导出(-1)或导入(1)"));
        return out;
    }
    if (&source == &target) {
        CopyTableOutcome out;
        out.result = Result::Fail(QStringLiteral("源数据库和目标数据库不能是同一个连接"));
        return out;
    }
    // A new Copier for each call starts the row counters at zero.
    return Copier(direction, source, target, feedback).Run(set);
}

CopyTableOutcome CopyTable(int direction, db::Connection& source, db::Connection& target, const QString& table,
                           const QString& detailList, rt::Feedback* feedback)
{
    return CopyTables(direction, source, target, CopyTableSet::Of({}, table, detailList), feedback);
}
