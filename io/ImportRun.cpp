/*
 * Carries out one import as one transaction, for master records, type trees and payment rows
 * alike. The first source row is fetched before the transaction starts; then the table's fields
 * are matched to the source columns, a plan for new records is fixed, and rows are inserted or
 * merged into stored records. A row that is refused, declined or blank is listed or counted and
 * the run goes on, while a lost connection, a failed lookup or a cancel ends it and rolls
 * everything back. The next ID, the owners met and the outcome build up from row to row.
 */
#include "io/ImportRun.h"

#include "bills/record/MemberTotals.h"
#include "core/Session.h"
#include "core/SysDb.h"
#include "lookup/DataHelp.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Feedback.h"
#include "trees/GroupTree.h"

#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <cmath>

namespace impdetail {

namespace {

// A row refused for a unique field is tried again under the next suffix
// letter, "_B" up to "_Z", then it is listed.
constexpr int MaxRenames = 25;

// Table names are joined into SQL text, where parameters cannot stand, so they have to pass this
// test first: letters, digits and underscores, not starting with a digit. A name with a blank, a
// quote or a schema dot fails.
bool isPlainName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

bool isIntegerType(int type)
{
    return type == db::adSmallInt || type == db::adInteger || type == db::adTinyInt || type == db::adBigInt;
}

// Whether the database refused a write for a value its unique index holds
// already: the file engine says "UNIQUE constraint failed: Table.Column",
// the server "duplicate key value violates unique constraint "index"".
bool isUniqueRefusal(const QString& why)
{
    return why.contains(QLatin1String("UNIQUE constraint failed"), Qt::CaseInsensitive) ||
           why.contains(QLatin1String("duplicate key"), Qt::CaseInsensitive) ||
           why.contains(QStringLiteral("唯一约束")) || why.contains(QStringLiteral("重复键"));
}

// Whether another code or name can cure the refusal: the columns or the
// index the reason names are the code's or the name's (a reason that names
// none is given the benefit of the doubt; the renames are bounded).
bool curedByRename(const QString& why)
{
    const QString lower = why.toLower();
    const int at = lower.indexOf(QLatin1String("unique constraint failed:"));
    if (at >= 0) {
        // 25 is the length of the searched words, so what remains is the column list: "UNIQUE
        // constraint failed: Goods.Code" leaves " goods.code", which holds ".code". The dot keeps
        // a column such as Goods.BarCode from matching.
        const QString cols = lower.mid(at + 25);
        return cols.contains(QLatin1String(".code")) || cols.contains(QLatin1String(".name"));
    }
    // Server reasons name the index in quotes, straight or curved, and the first quoted name is
    // the one looked at. An index called goods_code_key contains "code", so a rename is tried.
    static const QRegularExpression quoted(QStringLiteral("[\"“]([^\"”]+)[\"”]"));
    const QRegularExpressionMatch m = quoted.match(lower);
    if (m.hasMatch()) {
        const QString index = m.captured(1);
        return index.contains(QLatin1String("code")) || index.contains(QLatin1String("name"));
    }
    return true;
}

// One field of the target table, matched to a source column by name without regard to case. column
// is the source column's index, -1 when none feeds the field.
struct Field {
    QString name;  // as the table spells it
    QString lower;
    int type = 0;
    int kind = 0;  // db::GetFieldKind
    int column = -1;
    bool required = false; // NOT NULL without a default: a new record must name it
};

struct Owner {
    long id = 0;
    QString code, name;
};

// Holds the state of one run. Go wraps run with the rollback; run calls prepare once and then
// insertRow or mergeRow for one row at a time. The request is held by reference and has to outlive
// the runner.
class ImportRunner {
public:
    ImportRunner(const ImpRequest& r, Kind kind) : m_req(r), m_kind(kind) {}

    ImpOutcome Go()
    {
        const Result r = run();
        if (!r) {
            // Rolls back only a transaction this run began and that still stands: the database may
            // have ended it itself, or the failure came before BeginTrans.
            if (m_c && m_began && m_c->InTransaction())
                m_c->RollbackTrans();
            // A fresh outcome drops the counts, IDs and renames gathered so far, since none of
            // those records exist after the rollback; only the refusal list is carried over.
            ImpOutcome failed;
            failed.result = r;
            failed.canceled = m_canceled;
            failed.refused = m_out.refused;
            return failed;
        }
        m_out.result = Result::Ok();
        return m_out;
    }

private:
    // What became of a row. LeftOut is also returned when a statement fails, so run looks at
    // failed and m_hard before it acts on this value.
    enum class End { Saved, LeftOut, Cancel };

    const ImpRequest& m_req;
    Kind m_kind;
    db::Connection* m_c = nullptr;
    bool m_began = false;
    bool m_canceled = false;
    bool m_merge = false;
    ImpOutcome m_out;
    QVector<Field> m_fields;
    QHash<QString, int> m_colOf; // key in lower case → source column
    QHash<QString, QString> m_captions; // field in lower case → caption of the target grid
    QHash<QString, long> m_groups;     // group name → ID (first by OrderNo)
    QHash<QString, Owner> m_owners;    // owner code → owner (found ones)
    QVector<Owner> m_touched;          // owners of the payments, in the order they first appear
    QSet<long> m_touchedIDs;
    QString m_insertSql;
    long m_nextID = 0;
    int m_rowNo = 0;
    QDate m_today;
    Result m_hard; // a statement of the run that failed: the run ends

    // Gives -1 for a key without a source column; cellOf turns that into an invalid value, which
    // reads as an empty cell.
    int col(const char* key) const { return m_colOf.value(QString::fromLatin1(key).toLower(), -1); }

    static QVariant cellOf(const ImpRow& row, int column)
    {
        return column >= 0 && column < row.cells.size() ? row.cells.at(column) : QVariant();
    }

    QString caption(const Field& f) const
    {
        const QString c = m_captions.value(f.lower);
        return c.isEmpty() ? f.name : c;
    }

    const Field* field(const char* lower) const
    {
        for (const Field& f : m_fields)
            if (f.lower == QLatin1String(lower))
                return &f;
        return nullptr;
    }

    Result run()
    {
        m_c = m_req.connection ? m_req.connection : gDbAdo();
        if (!m_c || !m_c->IsOpen())
            return Result::Fail(QStringLiteral("没有打开的帐套"));
        if (!isPlainName(m_req.table))
            return Result::Fail(QStringLiteral("导入的目标表名无效：") + m_req.table);
        if (!m_req.rows)
            return Result::Fail(QStringLiteral("没有可导入的数据来源"));
        m_merge = m_kind != Kind::Payments && m_req.options.mergeByCode;
        m_today = m_req.today ? m_req.today() : QDate::currentDate();

        ImpRow row;
        // One row is read ahead, so a source without data ends here, before prepare can complain
        // about missing columns and before a transaction is opened.
        if (!m_req.rows(&row))
            return sourceResult(); // no data row: nothing to do, nothing said

        if (Result r = prepare(); !r)
            return r;
        if (m_req.feedback)
            m_req.feedback->SetStep(QStringLiteral("正在导入数据！"));
        if (!m_c->BeginTrans())
            return Result::Fail(m_c->LastError());
        m_began = true;
        // The number is taken once, within the transaction, and counted up by the run for each
        // saved record. A merge adds no records and needs none.
        if (!m_merge) {
            m_nextID = GetNewID(m_c, m_req.table);
            if (m_nextID < 1) {
                const QString why = m_c->LastError();
                return Result::Fail(why.isEmpty() ? QStringLiteral("无法取得新记录的编号") : why);
            }
        }

        qint64 handled = 0;
        // The loop tests at the end because the first row is already in hand. A cancel is looked
        // for before each row, so it takes effect between rows.
        do {
            if (m_req.feedback && m_req.feedback->IsCanceled()) {
                m_canceled = true;
                return Result::Fail();
            }
            ++m_rowNo;
            if (row.sourceRow <= 0)
                row.sourceRow = m_rowNo;
            Result failed;
            const End end = isBlank(row) ? blank() : m_merge ? mergeRow(row, &failed) : insertRow(row, &failed);
            // failed holds a statement that broke the run, m_hard a failed lookup of an owner or a
            // stored value. Both are tested before end, which says no more than LeftOut in these
            // cases.
            if (!failed)
                return failed;
            if (!m_hard)
                return m_hard;
            if (end == End::Cancel) {
                m_canceled = true;
                return Result::Fail();
            }
            ++handled;
            if (m_req.feedback)
                m_req.feedback->SetProgress(handled, m_req.rowCount);
            // Cleared so that neither the cells nor the number of this row carry over into one the
            // source fills only in part.
            row = ImpRow();
        } while (m_req.rows(&row));
        // rows returns false both at the end and when the source broke off; only this call tells
        // them apart, and it has to come before the commit.
        if (Result r = sourceResult(); !r)
            return r;

        // Totals are recomputed within the transaction, after all rows are in, so a failure here
        // takes the rows back as well. A member is recomputed once, however many rows it had.
        if (m_kind == Kind::Payments && m_req.groupTable.compare(QLatin1String("Member"), Qt::CaseInsensitive) == 0)
            for (const Owner& o : std::as_const(m_touched))
                if (Result r = UpdateMemTotal(*m_c, QStringLiteral("Mem_Pay"), o.id, o.code); !r)
                    return r;

        if (!m_c->CommitTrans())
            return Result::Fail(m_c->LastError());
        m_began = false;
        // IDs were handed out in rising order without gaps, so the first and last of the list
        // bound the added records; three records from 101 on give 101 and 103.
        m_out.firstNewID = m_out.newIDs.isEmpty() ? 0 : m_out.newIDs.first();
        m_out.lastNewID = m_out.newIDs.isEmpty() ? 0 : m_out.newIDs.last();
        m_out.message = QStringLiteral("已成功导入") + QString::number(m_out.inserted + m_out.merged) +
                        QStringLiteral("记录！对于重复记录系统会自动加上后缀字母");
        if (m_kind == Kind::Tree)
            m_out.message += QStringLiteral(",请退出后重新加载窗体！");
        return Result::Ok();
    }

    // A row whose imported cells are all empty (a blank line of the sheet)
    // makes no record.
    bool isBlank(const ImpRow& row) const
    {
        // Cells in columns that are not imported are not looked at, so a row with nothing but a
        // remark in such a column counts as blank too.
        for (auto it = m_colOf.cbegin(); it != m_colOf.cend(); ++it) {
            const QVariant cell = cellOf(row, it.value());
            if (!cell.isNull() && cell.isValid() && !(cell.typeId() == QMetaType::QString && cell.toString().trimmed().isEmpty()))
                return false;
        }
        return true;
    }
    End blank()
    {
        ++m_out.blank;
        return End::LeftOut;
    }

    Result sourceResult() const { return m_req.sourceError ? m_req.sourceError() : Result::Ok(); }

    Result prepare()
    {
        // The condition matches no record: the query only brings the names and types of the
        // fields.
        db::RecordsetPtr rs =
            m_c->OpenRecordset(QStringLiteral("Select * From ") + m_req.table + QStringLiteral(" Where 1=-1 "));
        if (!rs)
            return Result::Fail(m_c->LastError());
        for (int i = 0; i < m_req.columnKeys.size(); ++i) {
            const QString key = m_req.columnKeys.at(i).trimmed().toLower();
            // When two source columns are set to the same field, the first one feeds it and the
            // later one is ignored.
            if (!key.isEmpty() && !m_colOf.contains(key))
                m_colOf.insert(key, i);
        }
        for (int i = 0; i < rs->FieldCount(); ++i) {
            Field f;
            f.name = rs->FieldName(i);
            f.lower = f.name.toLower();
            f.type = rs->FieldType(i);
            f.kind = db::GetFieldKind(f.type);
            f.column = m_colOf.value(f.lower, -1);
            m_fields << f;
        }
        // Captions and required marks must be in place before the check for unmatched fields
        // below, which uses both. The field list must not change once buildPlan has run, because
        // the plan keeps pointers into it.
        loadCaptions();
        markRequired();

        if (m_kind != Kind::Payments && m_req.options.autoGroup) {
            if (col("GroupName") < 0)
                return Result::Fail(QStringLiteral("还未设置分组列，请设置对应的分组，请使用GroupName对应的中文字段！") +
                                    QChar(13) +
                                    QStringLiteral("当勾选了【自动匹配分组】选项时候，必须设置分组列,如果没有勾选，请取消【自动匹配分组】的勾选！"));
            if (Result r = loadGroups(); !r)
                return r;
        }
        if (m_kind == Kind::Tree && col("Name") < 0)
            return Result::Fail(QStringLiteral("还未选定主标识列Name列，请在第一行下拉地方选择哪一列作为主标志列！"));
        if (m_merge && col("Code") < 0)
            return Result::Fail(QStringLiteral("还未选定主标识列 Code列，请在第一行下拉地方选择哪一列作为主标志列！"));
        if (m_kind == Kind::Payments && !isPlainName(m_req.groupTable))
            return Result::Fail(QStringLiteral("所属记录的表名无效：") + m_req.groupTable);
        buildPlan();
        // A required field neither matched nor filled by the run would make
        // every new record fail: asked for before anything is written.
        if (!m_merge) {
            QStringList unmatched;
            for (const Field& f : std::as_const(m_fields)) {
                if (!f.required)
                    continue;
                bool planned = false;
                // Slots point at the fields themselves, so comparing addresses tells whether the
                // run fills this one. A required GroupID counts as planned though no column was
                // matched to it.
                for (const Slot& slot : std::as_const(m_plan))
                    planned = planned || slot.field == &f;
                if (!planned)
                    unmatched << QStringLiteral("「") + caption(f) + QStringLiteral("」");
            }
            if (!unmatched.isEmpty())
                return Result::Fail(QStringLiteral("请匹配") + unmatched.join(QStringLiteral("、")) + QStringLiteral("列！"));
        }
        return Result::Ok();
    }

    // The fields a new record cannot leave empty: NOT NULL and no default,
    // as the file's table description or the server's column list says
    // (none when it cannot be read; the database then refuses the rows).
    void markRequired()
    {
        QSet<QString> required;
        const bool server = m_c->Kind() == db::KindServer;
        db::RecordsetPtr rs =
            server ? m_c->OpenRecordset(QStringLiteral("Select column_name, is_nullable, column_default From "
                                                       "information_schema.columns Where table_schema = current_schema() "
                                                       "And table_name = ?"),
                                        {m_req.table.toLower()})
                   : m_c->OpenRecordset(QStringLiteral("PRAGMA table_info(") + m_req.table + QLatin1Char(')'));
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            if (server) {
                if (rs->Text(QStringLiteral("is_nullable")).compare(QLatin1String("NO"), Qt::CaseInsensitive) == 0 &&
                    rs->Value(QStringLiteral("column_default")).isNull())
                    required.insert(rs->Text(QStringLiteral("column_name")).toLower());
            } else if (rs->Value(QStringLiteral("notnull")).toInt() != 0 && rs->Value(QStringLiteral("dflt_value")).isNull() &&
                       rs->Value(QStringLiteral("pk")).toInt() == 0) {
                // A key column is not marked, as the pk test keeps it out; nor is a column with a
                // default, since an insert that leaves it out gets that default.
                required.insert(rs->Text(QStringLiteral("name")).toLower());
            }
        }
        for (Field& f : m_fields)
            f.required = required.contains(f.lower);
    }

    // The captions of the target grid's columns, for the reasons of refused
    // rows (the field names when the definitions cannot be read).
    void loadCaptions()
    {
        db::Connection* sys = gDbSys();
        if (!sys || !sys->IsOpen() || m_req.gridType == 0)
            return;
        db::RecordsetPtr rs = sys->OpenRecordset(QStringLiteral("Select * From GridDisp Where GridType=? Order By OrderNo"),
                                                 {qlonglong(m_req.gridType)});
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            const QString key = rs->Text(QStringLiteral("Key")).toLower(), text = rs->Text(QStringLiteral("Caption"));
            if (!key.isEmpty() && !text.isEmpty() && !m_captions.contains(key))
                m_captions.insert(key, text);
        }
    }

    Result loadGroups()
    {
        if (!isPlainName(m_req.groupTable))
            return Result::Fail(QStringLiteral("分组表名无效：") + m_req.groupTable);
        db::RecordsetPtr rs =
            m_c->OpenRecordset(QStringLiteral("Select ID, Name From ") + m_req.groupTable + QStringLiteral(" Order By OrderNo, ID"));
        if (!rs)
            return Result::Fail(m_c->LastError());
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString name = rs->Text(QStringLiteral("Name"));
            // Names may occur more than once; the order of the query makes the group with the
            // lowest OrderNo win, then the one with the lowest ID.
            if (!m_groups.contains(name))
                m_groups.insert(name, rs->Value(QStringLiteral("ID")).toLongLong());
        }
        return Result::Ok();
    }

    long groupOf(const ImpRow& row) const
    {
        // The name is compared as read, so blanks around it or a different case find no group and
        // give 0, like an empty cell.
        const QString name = ImpText(cellOf(row, col("GroupName")));
        return name.isEmpty() ? 0 : m_groups.value(name, 0);
    }

    // The value of an ordinary field from its cell, by the field's kind;
    // why is set when the cell holds what the field cannot take.
    QVariant convert(const Field& f, const QVariant& cell, QString* why) const
    {
        const bool payments = m_kind == Kind::Payments;
        bool ok = true;
        switch (f.kind) {
        case 1: {
            QVariant v = ImpNumber(cell, &ok);
            if (!ok) {
                *why = caption(f) + QStringLiteral("：“") + ImpText(cell) + QStringLiteral("”不是数字");
                return {};
            }
            // An empty number is 0 in a payment and Null elsewhere. A Null in a required field is
            // then refused by insertRow.
            if (v.isNull())
                return payments ? QVariant(0) : QVariant();
            const double d = v.toDouble();
            if (isIntegerType(f.type)) {
                // 12.0 passes and is stored as 12; 12.5 is refused, not rounded.
                if (d != std::floor(d)) {
                    *why = caption(f) + QStringLiteral("：“") + ImpText(cell) + QStringLiteral("”不是整数");
                    return {};
                }
                // The field's range, the same on both kinds of set.
                const double top = f.type == db::adSmallInt ? 32767.0
                                   : f.type == db::adTinyInt ? 255.0
                                   : f.type == db::adInteger ? 2147483647.0
                                                             : 9.0e15;
                // The lower end lies one below the negated top: a small integer runs from -32768
                // to 32767. A tiny integer starts at 0, and a big one is held to 9.0e15 both ways,
                // where a double still represents every whole number exactly.
                const double bottom = f.type == db::adTinyInt ? 0.0 : -top - (f.type == db::adBigInt ? 0 : 1);
                if (d > top || d < bottom) {
                    *why = caption(f) + QStringLiteral("：“") + ImpText(cell) + QStringLiteral("”超出范围");
                    return {};
                }
                return QVariant(qlonglong(d));
            }
            return QVariant(d);
        }
        case 2: {
            QVariant v = ImpDate(cell, &ok);
            if (!ok) {
                *why = caption(f) + QStringLiteral("：“") + ImpText(cell) + QStringLiteral("”不是日期");
                return {};
            }
            // An empty date becomes today in payments, elsewhere only with dftDate; m_today is
            // read once, so a run that passes midnight uses a single date.
            if (v.isNull())
                return payments || m_req.options.dftDate ? QVariant(m_today.startOfDay()) : QVariant();
            return v;
        }
        case 3: {
            QVariant v = ImpBool(cell, &ok);
            if (!ok) {
                *why = caption(f) + QStringLiteral("：“") + ImpText(cell) + QStringLiteral("”不是“是”或“否”");
                return {};
            }
            return v;
        }
        default:
            // Other kinds are stored as text; payments keep the blanks around it, master records
            // do not.
            return payments ? ImpText(cell) : ImpText(cell).trimmed();
        }
    }

    QString question(const QString& value) const
    {
        if (m_kind == Kind::Payments)
            return QStringLiteral("已经存在记录") + value + QStringLiteral("是否继续导入！");
        return QStringLiteral("已经存在记录[") + value + QStringLiteral("]是否继续导入！");
    }

    // Asks about a stored value when the option says so; Yes when nothing is
    // asked. A test that cannot run counts as "not stored".
    ImpAnswer askIfStored(bool option, const ImpRow& row, const char* fieldName, const QString& value, const QString& shown)
    {
        if (!option)
            return ImpAnswer::Yes;
        bool exists = false;
        // The lookup uses the run's own connection, so records inserted earlier in this run are
        // found too. When it fails, the No returned is not the operator's: m_hard ends the run.
        if (const Result r = FindRs(m_c, m_req.table, value, QString::fromLatin1(fieldName), exists); !r) {
            m_hard = r;
            return ImpAnswer::No;
        }
        if (!exists)
            return ImpAnswer::Yes;
        if (!m_req.askDuplicate)
            return ImpAnswer::Yes;
        ImpDuplicate d;
        d.sourceRow = row.sourceRow;
        d.field = QString::fromLatin1(fieldName);
        d.value = shown;
        d.question = question(shown);
        return m_req.askDuplicate(d);
    }

    // The questions of a row whose values are ready: code first, then name.
    ImpAnswer askDuplicates(const ImpRow& row, const QString* code, const QString* name)
    {
        // Only the shown value is tidied; the lookup uses the code as read. An answer other than
        // Yes settles the row at once, so the name is not asked about.
        if (code) {
            QString shown = *code;
            if (m_kind != Kind::Payments) {
                shown = shown.trimmed();
                shown.remove(QChar(13));
                shown.remove(QChar(10));
            }
            const ImpAnswer a = askIfStored(m_req.options.checkCode, row, "Code", *code, shown);
            if (a != ImpAnswer::Yes)
                return a;
        }
        if (name)
            return askIfStored(m_req.options.checkName, row, "Name", *name, *name);
        return ImpAnswer::Yes;
    }

    void refuse(const ImpRow& row, const QString& why) { m_out.refused.push_back({row.sourceRow, why}); }

    // The owner of a payment row: by its owner code, else the request's.
    bool ownerOf(const ImpRow& row, Owner* owner, QString* why)
    {
        const QString code = ImpText(cellOf(row, col("ObjCode")));
        const QString cellName = ImpText(cellOf(row, col("ObjName")));
        if (code.isEmpty()) {
            if (m_req.parentID < 1) {
                *why = QStringLiteral("没有所属记录的编号");
                return false;
            }
            // The parent is cached under a key starting with a control character, to keep it apart
            // from owner codes: parent 15 gets the character 1 followed by #15.
            const QString key = QStringLiteral("\x01#%1").arg(m_req.parentID);
            if (!m_owners.contains(key)) {
                Owner o;
                o.id = m_req.parentID;
                db::RecordsetPtr rs = m_c->OpenRecordset(
                    QStringLiteral("Select Code, Name From ") + m_req.groupTable + QStringLiteral(" Where ID=?"),
                    {qlonglong(m_req.parentID)});
                if (!rs) {
                    *why = m_c->LastError();
                    m_hard = Result::Fail(*why);
                    return false;
                }
                // A parent without a record still owns the row by its ID, with code and name left
                // empty.
                if (!rs->Eof()) {
                    o.code = rs->Text(QStringLiteral("Code"));
                    o.name = rs->Text(QStringLiteral("Name"));
                }
                m_owners.insert(key, o);
            }
            *owner = m_owners.value(key);
        } else {
            // Found owners are read once a run; a code that finds none is not remembered and is
            // looked up again for its next row.
            if (!m_owners.contains(code)) {
                db::RecordsetPtr rs = m_c->OpenRecordset(
                    QStringLiteral("Select ID, Name From ") + m_req.groupTable + QStringLiteral(" Where Code=? Order By ID"),
                    {code});
                if (!rs) {
                    *why = m_c->LastError();
                    m_hard = Result::Fail(*why);
                    return false;
                }
                if (rs->Eof()) {
                    *why = QStringLiteral("没有编号为“") + code + QStringLiteral("”的所属记录");
                    return false;
                }
                Owner o;
                o.id = rs->Value(QStringLiteral("ID")).toLongLong();
                o.code = code;
                o.name = rs->Text(QStringLiteral("Name"));
                m_owners.insert(code, o);
            }
            *owner = m_owners.value(code);
        }
        // A name in the row's cell takes the place of the stored one, for this row only: owner is
        // a copy, and the cached entry keeps its name.
        if (!cellName.isEmpty())
            owner->name = cellName;
        return true;
    }

    void touch(const Owner& o)
    {
        if (m_touchedIDs.contains(o.id))
            return;
        m_touchedIDs.insert(o.id);
        m_touched << o;
    }

    struct Values {
        QStringList names;
        QVariantList values;
        int codeAt = -1, nameAt = -1;
        void set(const QString& name, const QVariant& v)
        {
            const int at = names.indexOf(name);
            if (at >= 0) {
                values[at] = v;
                return;
            }
            names << name;
            values << v;
        }
    };

    // What a new record's field gets, decided once a run: the fields the
    // run writes and the rule of each, in the table's field order.
    enum class Rule { NextID, ObjID, GroupID, Code, Name, Cell, OwnerCode, OwnerName, Constant };
    struct Slot {
        Rule rule;
        // Points into m_fields, which must keep its elements in place while the plan is used.
        const Field* field;
        QVariant constant;
    };
    QVector<Slot> m_plan;
    // Positions in the plan and also in the list of insert values, through which a rename replaces
    // a code or name; -1 when that field is not imported.
    int m_codeSlot = -1, m_nameSlot = -1;

    void buildPlan()
    {
        const bool payments = m_kind == Kind::Payments;
        const bool jxc = payments && m_req.table == QLatin1String("JXC_IOCK");
        for (const Field& f : std::as_const(m_fields)) {
            const QString& n = f.lower;
            Rule rule;
            QVariant constant;
            // These three tests come first, so the run's own numbers win even when a source column
            // is matched to ID, ObjID or GroupID.
            if (n == QLatin1String("id")) {
                rule = Rule::NextID;
            } else if (n == QLatin1String("objid")) {
                rule = Rule::ObjID;
            } else if (n == QLatin1String("groupid")) {
                rule = Rule::GroupID;
            } else if (n == QLatin1String("groupname") && !payments) {
                continue; // the group's name chooses GroupID; it is not stored itself
            } else if (f.column >= 0) {
                // A matched column goes before the rules below: a JXC_IOCK row with its own
                // Customer column takes that cell and not the owner's name.
                rule = n == QLatin1String("code") ? Rule::Code : n == QLatin1String("name") ? Rule::Name : Rule::Cell;
            } else if (jxc && n == QLatin1String("customercode")) {
                rule = Rule::OwnerCode;
            } else if (jxc && n == QLatin1String("customer")) {
                rule = Rule::OwnerName;
            } else if (jxc && (n == QLatin1String("inouttype") || n == QLatin1String("ordercaption") ||
                               n == QLatin1String("ordertype"))) {
                rule = Rule::Constant;
                constant = n == QLatin1String("inouttype")      ? QVariant(-1)
                           : n == QLatin1String("ordertype")    ? QVariant(46)
                                                                : QVariant(QStringLiteral("会员消费"));
            } else if (payments && !jxc && n == QLatin1String("orderno")) {
                rule = Rule::NextID;
            } else {
                continue; // no column: the table's default
            }
            if (rule == Rule::Code)
                m_codeSlot = int(m_plan.size());
            if (rule == Rule::Name)
                m_nameSlot = int(m_plan.size());
            m_plan.push_back({rule, &f, constant});
        }
        QStringList names;
        QString marks;
        // One mark for each slot: a plan of ID, Code and Name gives (ID, Code, Name) Values (?, ?,
        // ?). insertRow has to supply its values in the same order.
        for (const Slot& slot : std::as_const(m_plan)) {
            names << slot.field->name;
            marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        }
        m_insertSql = QStringLiteral("Insert Into ") + m_req.table + QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
                      QStringLiteral(") Values (") + marks + QLatin1Char(')');
    }

    End insertRow(const ImpRow& row, Result* failed)
    {
        Owner owner;
        if (m_kind == Kind::Payments) {
            QString why;
            if (!ownerOf(row, &owner, &why)) {
                // A failed lookup ends the run and says nothing about the row, so it is not listed
                // as a refusal.
                if (!m_hard)
                    return End::LeftOut;
                refuse(row, why);
                return End::LeftOut;
            }
            touch(owner);
        }
        const bool byGroupName = m_kind != Kind::Payments && m_req.options.autoGroup && col("GroupName") >= 0;
        QVariantList values;
        values.reserve(m_plan.size());
        QStringList bad;
        QString code, name;
        // Each rule adds exactly one value, also for a bad cell, so positions keep matching the
        // marks of the statement. Reasons are collected over the whole row, and the refusal gives
        // all of them at once.
        for (const Slot& slot : std::as_const(m_plan)) {
            switch (slot.rule) {
            case Rule::NextID:
                values << qlonglong(m_nextID);
                break;
            case Rule::ObjID:
                values << qlonglong(m_kind == Kind::Payments ? owner.id : m_req.groupID);
                break;
            case Rule::GroupID:
                values << qlonglong(byGroupName ? groupOf(row) : m_req.groupID);
                break;
            case Rule::Code:
                code = ImpText(cellOf(row, slot.field->column));
                values << code;
                // A code of blanks alone would satisfy NOT NULL, so it is tested trimmed, though
                // stored as read.
                if (slot.field->required && code.trimmed().isEmpty())
                    bad << caption(*slot.field) + QStringLiteral("不能为空");
                break;
            case Rule::Name:
                name = ImpText(cellOf(row, slot.field->column));
                values << name;
                if (slot.field->required && name.trimmed().isEmpty())
                    bad << caption(*slot.field) + QStringLiteral("不能为空");
                break;
            case Rule::OwnerCode:
                values << owner.code;
                break;
            case Rule::OwnerName:
                values << owner.name;
                break;
            case Rule::Constant:
                values << slot.constant;
                break;
            case Rule::Cell: {
                QString why;
                values << convert(*slot.field, cellOf(row, slot.field->column), &why);
                if (!why.isEmpty())
                    bad << why;
                else if (slot.field->required && values.last().isNull())
                    bad << caption(*slot.field) + QStringLiteral("不能为空");
                break;
            }
            }
        }
        if (!bad.isEmpty()) {
            refuse(row, bad.join(QStringLiteral("；")));
            return End::LeftOut;
        }
        const ImpAnswer a =
            askDuplicates(row, m_codeSlot >= 0 ? &code : nullptr, m_nameSlot >= 0 ? &name : nullptr);
        // Must come before the test for No: a failed lookup answers No too and would be counted as
        // declined.
        if (!m_hard)
            return End::LeftOut;
        if (a == ImpAnswer::Cancel)
            return End::Cancel;
        if (a == ImpAnswer::No) {
            ++m_out.declined;
            return End::LeftOut;
        }

        if (!m_c->TryExecute(m_insertSql, values)) {
            QString why = m_c->LastError();
            // With the link or the transaction gone, the rows written before can no longer be
            // committed, so the run fails; otherwise only this row is at stake.
            if (m_c->LinkLost() || !m_c->InTransaction()) {
                *failed = Result::Fail(why);
                return End::LeftOut;
            }
            bool saved = false;
            // Only a clash that a new code or name can cure is tried again, and only when the plan
            // holds one of them to change.
            if (isUniqueRefusal(why) && curedByRename(why) && (m_codeSlot >= 0 || m_nameSlot >= 0)) {
                for (int n = 1; n <= MaxRenames && !saved; ++n) {
                    // n = 1 gives _B and n = 25 gives _Z. The suffix goes on the original text
                    // each time, so C001 becomes C001_B, then C001_C, not C001_B_C; code and name
                    // get the same letter.
                    const QString suffix = QLatin1Char('_') + QChar(65 + n);
                    if (m_codeSlot >= 0)
                        values[m_codeSlot] = code + suffix;
                    if (m_nameSlot >= 0)
                        values[m_nameSlot] = name + suffix;
                    if (m_c->TryExecute(m_insertSql, values)) {
                        saved = true;
                        m_out.renamed.push_back({row.sourceRow, code, name, m_codeSlot >= 0 ? code + suffix : code,
                                                 m_nameSlot >= 0 ? name + suffix : name});
                        break;
                    }
                    why = m_c->LastError();
                    if (m_c->LinkLost() || !m_c->InTransaction()) {
                        *failed = Result::Fail(why);
                        return End::LeftOut;
                    }
                    // A refusal for another reason will not go away with the next letter, so the
                    // row is listed with this last reason.
                    if (!isUniqueRefusal(why) || !curedByRename(why))
                        break;
                }
            }
            if (!saved) {
                refuse(row, isUniqueRefusal(why) ? QStringLiteral("编码或名称重复：") + why : why);
                return End::LeftOut;
            }
        }
        // The ID is used up only here; a refused row leaves it to the next one, which keeps the
        // range without gaps.
        m_out.newIDs << m_nextID;
        ++m_nextID;
        ++m_out.inserted;
        return End::Saved;
    }

    End mergeRow(const ImpRow& row, Result* failed)
    {
        const QString code = ImpText(cellOf(row, col("Code")));
        db::RecordsetPtr rs = m_c->OpenRecordset(
            QStringLiteral("Select ID From ") + m_req.table + QStringLiteral(" Where Code=? Order By ID"), {code});
        if (!rs) {
            *failed = Result::Fail(m_c->LastError());
            return End::LeftOut;
        }
        if (rs->Eof()) {
            refuse(row, QStringLiteral("没有编码为“") + code + QStringLiteral("”的记录，未合并"));
            return End::LeftOut;
        }
        const long id = rs->Value(QStringLiteral("ID")).toLongLong();

        Values v;
        QStringList bad;
        QString name;
        bool hasName = false;
        for (const Field& f : std::as_const(m_fields)) {
            // Identity, owner and key stay as stored, even when columns are matched to them.
            if (f.lower == QLatin1String("id") || f.lower == QLatin1String("objid") || f.lower == QLatin1String("code") ||
                f.lower == QLatin1String("groupname"))
                continue;
            if (f.lower == QLatin1String("groupid")) {
                // GroupID changes only through the group name; a name that matches no group writes
                // 0. A column matched to GroupID itself is not used.
                if (m_req.options.autoGroup && col("GroupName") >= 0)
                    v.set(f.name, qlonglong(groupOf(row)));
                continue;
            }
            if (f.column < 0)
                continue;
            if (f.lower == QLatin1String("name")) {
                name = ImpText(cellOf(row, f.column));
                hasName = true;
                v.set(f.name, name);
                continue;
            }
            QString why;
            // An empty cell in a matched column is written as well: a number becomes Null, and so
            // does a date unless dftDate gives today.
            const QVariant value = convert(f, cellOf(row, f.column), &why);
            if (!why.isEmpty())
                bad << why;
            else
                v.set(f.name, value);
        }
        if (!bad.isEmpty()) {
            refuse(row, bad.join(QStringLiteral("；")));
            return End::LeftOut;
        }
        const ImpAnswer a = askDuplicates(row, &code, hasName ? &name : nullptr);
        if (a == ImpAnswer::Cancel)
            return End::Cancel;
        if (a == ImpAnswer::No) {
            ++m_out.declined;
            return End::LeftOut;
        }
        // With Code as the only matched field there is nothing to set; the statement is skipped
        // and the row still counts as merged.
        if (!v.names.isEmpty()) {
            QStringList sets;
            for (const QString& n : std::as_const(v.names))
                sets << n + QStringLiteral("=?");
            QVariantList params = v.values;
            params << qlonglong(id);
            if (!m_c->TryExecute(QStringLiteral("Update ") + m_req.table + QStringLiteral(" Set ") +
                                     sets.join(QStringLiteral(", ")) + QStringLiteral(" Where ID=?"),
                                 params)) {
                const QString why = m_c->LastError();
                if (m_c->LinkLost() || !m_c->InTransaction()) {
                    *failed = Result::Fail(why);
                    return End::LeftOut;
                }
                // No suffix is tried in a merge: a clash with another record leaves the stored one
                // as it was and lists the row.
                refuse(row, why);
                return End::LeftOut;
            }
        }
        m_out.mergedIDs << id;
        ++m_out.merged;
        return End::Saved;
    }
};

} // namespace

ImpOutcome Run(const ImpRequest& request, Kind kind) { return ImportRunner(request, kind).Go(); }

} // namespace impdetail
