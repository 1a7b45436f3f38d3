#include "bills/record/StoredLines.h"

#include "bills/record/BillTxn.h"
#include "bills/record/RelExec.h"
#include "core/ErrorLog.h"
#include "core/RecordHelp.h"
#include "goods/line/MtlGrid.h"
#include "goods/line/MtlStore.h"
#include "goods/rules/MtlStock.h"
#include "lookup/OrderTables.h"
#include "platform/db/Connection.h"
#include "platform/db/FieldValue.h"
#include "platform/db/SqlNames.h"
#include "platform/db/TableColumns.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Shell.h"
#include "trees/GroupTree.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace {

Result badTable(const QString& table)
{
    return Result::Fail(QStringLiteral("单据明细表名无效：%1").arg(table));
}

// An empty record set on the table, to add rows to.
Result openEmpty(db::Connection& c, const QString& table, db::RecordsetPtr& rs)
{
    if (table.isEmpty() || !db::IsSqlIdentifier(table))
        return badTable(table);
    rs = c.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=-1"));
    if (!rs)
        return DbFail(c);
    return Result::Ok();
}

// Writes the row being added; a refused row fails the step.
Result store(db::Connection& c, db::Recordset& rs)
{
    try {
        rs.Update();
    } catch (const rt::Error& e) {
        return Result::Fail(e.description(), e.number());
    }
    (void)c;
    return Result::Ok();
}

// The rows of a line table written by a statement of their own instead of a
// record set: the table's columns as the connection keeps them (TableColumns),
// and one insert text per row shape (the columns a row sets), prepared by the
// connection at its first run and bound again for every row of that shape.
// A row binds what the record set would have written: the columns it sets,
// each as SetValue holds it; the others take their defaults.
class LineInserts {
public:
    // The columns of the set; false when a column has a name the statement
    // cannot give (the record set then writes the rows).
    bool Follow(const db::TableColumnList& columns, const QString& table)
    {
        m_table = table;
        for (const QString& name : columns.names)
            if (!db::IsSqlIdentifier(name))
                return false;
        m_names = columns.names;
        m_types = columns.types;
        return !m_table.isEmpty() && db::IsSqlIdentifier(m_table) && size_t(m_names.size()) == m_types.size();
    }
    int Count() const { return int(m_names.size()); }
    const QStringList& Names() const { return m_names; }
    const std::vector<int>& Types() const { return m_types; }
    // The column of that name (any letter case), -1 for none.
    int Index(const QString& name) const
    {
        for (int i = 0; i < m_names.size(); ++i)
            if (m_names[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    // Writes the row: the values of the columns marked in set, which are
    // taken out of values (a row sets again every column it marks).
    bool Insert(db::Connection& c, QVariantList& values, const std::vector<char>& set)
    {
        // Rows of a bill mostly share one shape: the last one is tried first.
        if (m_last != m_texts.end() && std::equal(set.begin(), set.end(), m_last->first.begin(), m_last->first.end()))
            return insertAs(c, m_last->second, values, set);
        const std::string shape(set.begin(), set.end());
        auto it = m_texts.find(shape);
        if (it == m_texts.end()) {
            QString cols, marks;
            for (int i = 0; i < m_names.size(); ++i) {
                if (!set[size_t(i)])
                    continue;
                if (!cols.isEmpty()) {
                    cols += u',';
                    marks += u',';
                }
                cols += u'[' + m_names[i] + u']';
                marks += u'?';
            }
            it = m_texts.emplace(shape, QStringLiteral("Insert Into ") + m_table + QStringLiteral(" (") + cols +
                                            QStringLiteral(") Values (") + marks + u')')
                     .first;
        }
        m_last = it;
        return insertAs(c, it->second, values, set);
    }

private:
    // The marked values change places with the parameters of the row before.
    bool insertAs(db::Connection& c, const QString& sql, QVariantList& values, const std::vector<char>& set)
    {
        const qsizetype marked = std::count(set.begin(), set.end(), char(1));
        if (m_params.size() != marked)
            m_params.resize(marked);
        QVariant* out = m_params.data();
        for (int i = 0; i < m_names.size(); ++i)
            if (set[size_t(i)])
                (out++)->swap(values[i]);
        return c.Execute(sql, m_params);
    }

    QString m_table;
    QStringList m_names;
    std::vector<int> m_types;
    std::map<std::string, QString> m_texts;
    std::map<std::string, QString>::iterator m_last = m_texts.end();
    QVariantList m_params;
};

// The first of count new identifiers of the line table, in a row; 0 is a failed query.
Result newIDs(db::Connection& c, const QString& table, int count, long& id)
{
    id = GetNewIDs(&c, table, count);
    if (id <= 0)
        return DbFail(c, QStringLiteral("取新编号"));
    return Result::Ok();
}

// A new identifier of the line table; 0 is a failed query.
Result newID(db::Connection& c, const QString& table, long& id) { return newIDs(c, table, 1, id); }

Result deleteLines(db::Connection& c, const QString& table, const QString& billCode)
{
    if (table.isEmpty() || !db::IsSqlIdentifier(table))
        return badTable(table);
    if (!c.Execute(QStringLiteral("Delete From ") + table + QStringLiteral(" Where BillCode = ?"), QVariantList{billCode}))
        return DbFail(c);
    return Result::Ok();
}

// The cell text converted by the field's type: numbers by their leading
// number, dates as dates (today for a text that is none), texts unchanged.
QVariant cellValue(const db::Recordset& rs, const QString& field, const QString& text)
{
    const int kind = GetFieldKind(rs.FieldType(field));
    if (kind == 1)
        return rt::Val(text);
    if (kind == 2)
        return rt::IsDate(text) ? QVariant(rt::CDate(text)) : QVariant(QDateTime::currentDateTime());
    return text;
}

// Every data column of the line whose key names a field of the set.
void cellsToRow(const BillContent& doc, const BillLine& line, db::Recordset& rs)
{
    for (int col = doc.FixedColumns; col < doc.Columns.size(); ++col) {
        const QString& key = doc.Columns[col];
        if (key.isEmpty() || !rs.HasField(key))
            continue;
        rs.SetValue(key, cellValue(rs, key, line.Cell(col)));
    }
}

// The fee sources the stored lines of the bill name, before they are deleted.
Result feeSources(db::Connection& c, const QString& table, const QString& billCode, QList<SourceRef>& out)
{
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select RelBillCode, RelOrderType From ") + table +
                                              QStringLiteral(" Where BillCode = ? Order By ID"),
                                          QVariantList{billCode});
    if (!rs)
        return DbFail(c);
    for (; !rs->Eof(); rs->MoveNext()) {
        SourceRef s{rs->Text(QStringLiteral("RelBillCode")).trimmed(),
                    long(rt::Val(rs->Text(QStringLiteral("RelOrderType"))))};
        if (!s.relCode.isEmpty() && !out.contains(s))
            out.push_back(s);
    }
    return Result::Ok();
}

// The sources settled before the rewrite that no line names any more.
Result refreshDropped(db::Connection& c, long orderType, const QList<SourceRef>& before,
                      const QList<SourceRef>& now)
{
    for (const SourceRef& s : before)
        if (!now.contains(s))
            if (Result r = UpdateRelOrderByFee(c, s.relCode, orderType, s.relType, QString()); !r)
                return r;
    return Result::Ok();
}

// Every field of the row the fee line knows; a source date that is no date
// (none given) stays Null.
void feeToRow(const clsFee& f, db::Recordset& rs)
{
    const QList<QPair<QString, QVariant>> values{
        {QStringLiteral("ID"), qlonglong(f.ID)},
        {QStringLiteral("BillCode"), f.BillCode},
        {QStringLiteral("RelBillCode"), f.RelBillCode},
        {QStringLiteral("RelBillDate"), rt::IsDate(f.RelBillDate) ? QVariant(rt::CDate(f.RelBillDate)) : QVariant()},
        {QStringLiteral("RelTotalPrice"), f.RelTotalPrice},
        {QStringLiteral("RelOrderType"), qlonglong(f.RelOrderType)},
        {QStringLiteral("YSFMoney"), f.YSFMoney},
        {QStringLiteral("WSFMoney"), f.WSFMoney},
        {QStringLiteral("YTMoney"), f.YTMoney},
        {QStringLiteral("BCSFMoney"), f.BCSFMoney},
        {QStringLiteral("BCJHMoney"), f.BCJHMoney},
        {QStringLiteral("Remark"), f.Remark},
        {QStringLiteral("Memos"), f.Memos},
        {QStringLiteral("FeeType"), f.FeeType},
        {QStringLiteral("FeeName"), f.FeeName},
    };
    for (const auto& v : values)
        if (rs.HasField(v.first))
            rs.SetValue(v.first, v.second);
}

} // namespace

// ------------------------------------------------------------ goods lines

Result SaveMtls(db::Connection& c, clsOrder& order, BillContent& doc, int direction, const QString& warehouse,
                int& freshID)
{
    const long orderType = order.OrderType();
    const QString table = GetOrderDetailTableName(orderType);
    if (table.isEmpty() || !db::IsSqlIdentifier(table))
        return badTable(table);
    const std::shared_ptr<const db::TableColumnList> tableColumns = db::TableColumns(c, table);
    if (!tableColumns)
        return DbFail(c);
    ui::BusyScope busy;
    ui::ProgressScope progress(QStringLiteral("开始保存属性表数据"));

    // Lines without a goods record take the one of their cells; empty lines go.
    const int amountCol = doc.ColumnIndex(QStringLiteral("Amount"));
    std::vector<BillLine>& lines = doc.Lines;
    for (int i = int(lines.size()) - 1; i >= 0; --i) {
        BillLine& l = lines[size_t(i)];
        if (!l.mtl) {
            l.mtl = l.cellsMtl ? l.cellsMtl : std::make_shared<clsMtl>();
            if (!l.cellsMtl)
                l.mtl->ID = -1;
            l.cellsMtl.reset();
        }
        if ((l.mtl->Code.isEmpty() && l.mtl->Name.isEmpty()) || (amountCol >= 1 && l.mtl->Amount() == 0))
            lines.erase(lines.begin() + i);
    }

    if (!LockNewID(&c, table))
        return DbFail(c, QStringLiteral("取新编号"));
    const int steps = std::max(1, int(lines.size()));
    // From the first line without an ID on (every line once freshID is 1),
    // each line takes a new one: they are taken at once when that line comes
    // (after the lines keeping theirs are stored), as one each would give
    // them after the line before was stored.
    int freshFrom = int(lines.size());
    for (int i = 0; i < int(lines.size()); ++i)
        if (freshID == 1 || (lines[size_t(i)].mtl && lines[size_t(i)].mtl->ID < 0)) {
            freshFrom = i;
            break;
        }
    long nextID = 0;
    QList<SourceRef> sources;
    MtlColumnPlan columns; // the set's columns, resolved once for every line
    // The lines go in by a statement of their own where the table's columns
    // allow it (else the record set writes them).
    LineInserts inserts;
    const bool followed = inserts.Follow(*tableColumns, table);
    const int idCol = inserts.Index(QStringLiteral("ID"));
    const int codeCol = inserts.Index(QStringLiteral("BillCode"));
    const int relCol = inserts.Index(QStringLiteral("RelBillCode"));
    const bool direct = followed && idCol >= 0 && codeCol >= 0 && relCol >= 0;
    QVariantList values;
    std::vector<char> set;
    db::RecordsetPtr rs, planSet;
    if (direct) {
        // The plan of the table's columns, made over a set of them alone.
        QList<db::Recordset::FieldDef> defs;
        for (int i = 0; i < inserts.Count(); ++i)
            defs.push_back({inserts.Names()[i], inserts.Types()[size_t(i)]});
        planSet = db::Recordset::CreateDetached(defs);
        if (!columns.Follow(planSet))
            return Result::Fail(QStringLiteral("单据明细表[%1]的字段无法读取").arg(table));
        values = QVariantList(inserts.Count());
        set.assign(size_t(inserts.Count()), 0);
    } else if (Result r = openEmpty(c, table, rs); !r) {
        return r;
    }
    // On the file, whether the header counts in the stock is asked once for
    // the lines (the header does not change while they are written); the
    // server tests it inside each line's update, in the same statement.
    bool headerCounts = false;
    const bool countsAsked = c.Kind() != db::KindServer && orderType > 20 && orderType < 60 && !lines.empty();
    if (countsAsked)
        if (Result r = BillCountsInStock(c, order.Code, headerCounts); !r)
            return r;
    for (int i = 0; i < int(lines.size()); ++i) {
        const int row = i + 1;
        clsMtlPtr line = lines[size_t(i)].mtl;
        if (!line)
            continue;
        line->OrderNo = i + 1;
        line->PreID = line->ID;
        if (line->Code.isEmpty() && line->Name.isEmpty())
            continue;
        if (direction == 1 && orderType != 42)
            line->CostPrice = line->Price();
        if (orderType > 10) {
            line->IOType = direction;
            line->CKName = warehouse.trimmed();
        }
        line->AmountExec = 0;
        line->SetAmount(StockRound(line->Amount()));
        if (i >= freshFrom) {
            if (i == freshFrom)
                if (Result r = newIDs(c, table, int(lines.size()) - freshFrom, nextID); !r)
                    return r;
            line->ID = int(nextID++);
            freshID = 1;
        } else {
            line->ID = line->PreID;
        }
        line->BillCode = order.Code;
        const auto refusedLine = [&] {
            return Result::Fail(QStringLiteral("第%1行商品（%2）的资料未能完整保存，可能是字段长度不够。")
                                    .arg(line->OrderNo)
                                    .arg(line->Code));
        };
        if (direct) {
            std::fill(set.begin(), set.end(), 0);
            if (MtlStoreValues(*line, columns, inserts.Types(), values, set) > 0)
                return refusedLine();
            try {
                const auto put = [&](int col, const QVariant& v) {
                    values[col] = db::FieldValueOf(inserts.Types()[size_t(col)], v);
                    set[size_t(col)] = 1;
                };
                put(idCol, line->ID);
                put(codeCol, order.Code);
                if (!line->RelBillCode.isEmpty())
                    put(relCol, line->RelBillCode);
            } catch (const rt::Error& e) {
                return Result::Fail(e.description(), e.number());
            }
            if (!inserts.Insert(c, values, set))
                return DbFail(c);
        } else {
            rs->AddNew();
            const int refused = line->Serial(false, rs, columns);
            if (refused > 0) {
                rs->CancelUpdate();
                return refusedLine();
            }
            rs->SetValue(QStringLiteral("ID"), line->ID);
            rs->SetValue(QStringLiteral("BillCode"), order.Code);
            if (!line->RelBillCode.isEmpty())
                rs->SetValue(QStringLiteral("RelBillCode"), line->RelBillCode);
            if (Result r = store(c, *rs); !r)
                return r;
        }
        if (!line->RelBillCode.isEmpty()) {
            const SourceRef s{line->RelBillCode.trimmed(), long(line->RelOrderType)};
            if (!sources.contains(s))
                sources.push_back(s);
        }
        if (orderType > 10)
            if (Result r = UpdateCKKCByMtl(c, order, *line, true, countsAsked ? &headerCounts : nullptr); !r)
                return r;
        progress.SetValue(std::min(100, int(std::lround(row * 100.0 / steps))));
    }
    rs.reset();
    for (const SourceRef& s : sources) {
        if (Result r = UpdateRelOrderExec(c, s.relCode, orderType, s.relType, order); !r)
            return r;
        if (Result r = UpdateRelOrderFlag(c, s.relCode, s.relType, orderType); !r)
            return r;
    }
    return Result::Ok();
}

// ------------------------------------------------- bar-code detail lines

Result SaveDetail(db::Connection& c, const BillContent& doc, const clsOrder& order)
{
    if (!c.Execute(QStringLiteral("Delete From JXC_IOCKCJBAnti Where BillCode=?"), QVariantList{order.Code}))
        return DbFail(c);
    const int cCode = doc.DetailColumnIndex(QStringLiteral("CLCode"));
    const int cBar = doc.DetailColumnIndex(QStringLiteral("BarCode"));
    const int cAnti = doc.DetailColumnIndex(QStringLiteral("AntiCode"));
    const int cAmount = doc.DetailColumnIndex(QStringLiteral("Amount"));
    auto cell = [&](size_t row, int col) {
        const BillDetailRow& d = doc.Details[row];
        return col >= 0 && col < d.size() ? d[col] : QString();
    };
    for (size_t row = 0; row < doc.Details.size(); ++row) {
        if (!c.Execute(QStringLiteral("Insert Into JXC_IOCKCJBAnti (BillCode, CLCode, BarCode, AntiCode, Amount) "
                                      "Values (?, ?, ?, ?, ?)"),
                       QVariantList{order.Code, cell(row, cCode), cell(row, cBar), cell(row, cAnti),
                                    StockRound(rt::Val(cell(row, cAmount)))}))
            return DbFail(c);
    }
    return Result::Ok();
}

void LoadDetail(db::Connection& c, grid::GridModel& detail, const clsOrder& order)
{
    ui::ProgressScope progress(QString{});
    detail.SetRows(detail.FixedRows());
    db::RecordsetPtr rs = c.OpenRecordset(
        QStringLiteral("Select CLCode, BarCode, AntiCode, Amount From JXC_IOCKCJBAnti Where BillCode=? Order By ID"),
        QVariantList{order.Code});
    if (!rs) {
        WriteErrorLog("mdlJXC", QStringLiteral("LoadDetail"), QStringLiteral("cOrder"), c.LastError());
        return;
    }
    auto put = [&](int row, const QString& key, const QString& text) {
        const int col = detail.ColIndex(key);
        if (col >= 0)
            detail.SetTextMatrix(row, col, text);
    };
    for (; !rs->Eof(); rs->MoveNext()) {
        const int row = detail.Rows();
        detail.SetRows(row + 1);
        put(row, QStringLiteral("BillCode"), order.Code);
        for (const char* key : {"CLCode", "BarCode", "AntiCode", "Amount"}) {
            const QString k = QString::fromLatin1(key);
            put(row, k, k == QLatin1String("Amount") ? rt::Format(rt::Val(rs->Text(k))) : rs->Text(k));
        }
    }
}

void LoadOrderAuth(db::Connection& c, grid::GridModel& detail, long dbID, const clsOrder& order)
{
    ui::ProgressScope progress(QString{});
    detail.SetRows(detail.FixedRows());
    db::RecordsetPtr rs = c.OpenRecordset(
        QStringLiteral("Select * From OA_AuthStep Where DBID=? And FlowID=? And ObjID=? Order By ID"),
        QVariantList{qlonglong(dbID), qlonglong(order.FlowID), qlonglong(order.ID)});
    if (!rs) {
        WriteErrorLog("mdlJXC", QStringLiteral("LoadOrderAuth"), QStringLiteral("cOrder"), c.LastError());
        return;
    }
    auto put = [&](int row, const QString& key, const QString& text, int minCol) {
        const int col = detail.ColIndex(key);
        if (col >= minCol)
            detail.SetTextMatrix(row, col, text);
    };
    for (; !rs->Eof(); rs->MoveNext()) {
        const int row = detail.Rows();
        detail.SetRows(row + 1);
        put(row, QStringLiteral("BillCode"), order.Code, 0);
        put(row, QStringLiteral("AuthMan"), rs->Text(QStringLiteral("AuthMan")), 0);
        put(row, QStringLiteral("AuthTime"), rs->Text(QStringLiteral("AuthTime")), 0);
        if (rs->HasField(QStringLiteral("AuthCont")))
            put(row, QStringLiteral("AuthCont"), rs->Text(QStringLiteral("AuthCont")), 1);
        if (rs->HasField(QStringLiteral("AuthResult")))
            put(row, QStringLiteral("AuthResult"), rs->Text(QStringLiteral("AuthResult")), 1);
    }
}

// ------------------------------------------------------ fee and voucher lines

// The start of a rewrite of a bill's fee lines: the sources the stored lines
// name (before), the stored lines deleted, an empty record set of the table
// to add to (rs), and the table's new identifiers locked.
static Result beginFeeRewrite(db::Connection& c, const QString& billCode, const QString& lineTable, QList<SourceRef>& before,
                              db::RecordsetPtr& rs)
{
    if (lineTable.isEmpty() || !db::IsSqlIdentifier(lineTable))
        return badTable(lineTable);
    if (Result r = feeSources(c, lineTable, billCode, before); !r)
        return r;
    if (Result r = deleteLines(c, lineTable, billCode); !r)
        return r;
    if (Result r = openEmpty(c, lineTable, rs); !r)
        return r;
    if (!LockNewID(&c, lineTable))
        return DbFail(c, QStringLiteral("取新编号"));
    return Result::Ok();
}

Result SaveFee(db::Connection& c, const QString& billCode, BillContent& doc, long orderType, const QString& lineTable)
{
    QList<SourceRef> before;
    db::RecordsetPtr rs;
    if (Result r = beginFeeRewrite(c, billCode, lineTable, before, rs); !r)
        return r;
    QList<SourceRef> now;
    long nextID = 0;
    for (size_t i = 0; i < doc.Lines.size(); ++i) {
        BillLine& line = doc.Lines[i];
        const int row = int(i) + 1;
        if (!line.fee) {
            line.fee = std::make_shared<clsFee>();
            line.mtl.reset();
        }
        std::shared_ptr<clsFee> fee = line.fee;
        rs->AddNew();
        cellsToRow(doc, line, *rs);
        // The source the line's values store is the one its line record names
        // and settles (a line without a record, a source value retyped).
        const auto cellOf = [&](const QString& key, QString& text) {
            const int col = doc.ColumnIndex(key);
            if (col < doc.FixedColumns || !rs->HasField(key))
                return false;
            text = line.Cell(col);
            return true;
        };
        if (QString text; cellOf(QStringLiteral("RelBillCode"), text))
            fee->RelBillCode = text.trimmed();
        if (QString text; cellOf(QStringLiteral("RelOrderType"), text) && !text.trimmed().isEmpty())
            fee->RelOrderType = long(rt::Val(text));
        if (QString text; cellOf(QStringLiteral("Remark"), text))
            fee->Remark = text;
        // Every line takes a new identifier: all of them at once.
        if (i == 0)
            if (Result r = newIDs(c, lineTable, int(doc.Lines.size()), nextID); !r)
                return r;
        const long id = nextID++;
        fee->ID = id;
        fee->BillCode = billCode;
        if (rs->HasField(QStringLiteral("FeeType")))
            rs->SetValue(QStringLiteral("FeeType"), fee->FeeType);
        if (rs->HasField(QStringLiteral("FeeName")))
            rs->SetValue(QStringLiteral("FeeName"), fee->FeeName);
        rs->SetValue(QStringLiteral("BillCode"), billCode);
        rs->SetValue(QStringLiteral("ID"), qlonglong(id));
        if (rs->HasField(QStringLiteral("OrderNo")) && doc.ColumnIndex(QStringLiteral("OrderNo")) < 0)
            rs->SetValue(QStringLiteral("OrderNo"), row);
        if (rs->HasField(QStringLiteral("RelOrderType")))
            rs->SetValue(QStringLiteral("RelOrderType"), qlonglong(fee->RelOrderType));
        if (Result r = store(c, *rs); !r)
            return r;
        // The source the row names as written: a cell changed after the load
        // wins over the line record read then.
        const QString rel =
            (rs->HasField(QStringLiteral("RelBillCode")) ? rs->Text(QStringLiteral("RelBillCode")) : fee->RelBillCode).trimmed();
        const QString remark = rs->HasField(QStringLiteral("Remark")) ? rs->Text(QStringLiteral("Remark")) : fee->Remark;
        if (!rel.isEmpty()) {
            if (Result r = UpdateRelOrderByFee(c, rel, orderType, fee->RelOrderType, remark); !r)
                return r;
            const SourceRef s{rel, fee->RelOrderType};
            if (!now.contains(s))
                now.push_back(s);
        }
    }
    rs.reset();
    return refreshDropped(c, orderType, before, now);
}

Result SaveCWDetail(db::Connection& c, const QString& billCode, const BillContent& doc, long orderType,
                    const QString& lineTable)
{
    (void)orderType;
    if (Result r = deleteLines(c, lineTable, billCode); !r)
        return r;
    db::RecordsetPtr rs;
    if (Result r = openEmpty(c, lineTable, rs); !r)
        return r;
    if (!LockNewID(&c, lineTable))
        return DbFail(c, QStringLiteral("取新编号"));
    long nextID = 0;
    for (size_t i = 0; i < doc.Lines.size(); ++i) {
        const int row = int(i) + 1;
        rs->AddNew();
        cellsToRow(doc, doc.Lines[i], *rs);
        // Every line takes a new identifier: all of them at once.
        if (i == 0)
            if (Result r = newIDs(c, lineTable, int(doc.Lines.size()), nextID); !r)
                return r;
        const long id = nextID++;
        rs->SetValue(QStringLiteral("BillCode"), billCode);
        rs->SetValue(QStringLiteral("ID"), qlonglong(id));
        if (rs->HasField(QStringLiteral("OrderNo")) && doc.ColumnIndex(QStringLiteral("OrderNo")) < 0)
            rs->SetValue(QStringLiteral("OrderNo"), row);
        if (Result r = store(c, *rs); !r)
            return r;
    }
    return Result::Ok();
}

Result AddFee(db::Connection& c, const QString& billCode, clsFee& fee, long orderType, const QString& lineTable)
{
    QList<SourceRef> before;
    db::RecordsetPtr rs;
    if (Result r = beginFeeRewrite(c, billCode, lineTable, before, rs); !r)
        return r;
    long id = 0;
    if (Result r = newID(c, lineTable, id); !r)
        return r;
    fee.BillCode = billCode;
    fee.ID = id;
    rs->AddNew();
    feeToRow(fee, *rs);
    if (Result r = store(c, *rs); !r)
        return r;
    rs.reset();
    QList<SourceRef> now;
    if (!fee.RelBillCode.trimmed().isEmpty()) {
        if (Result r = UpdateRelOrderByFee(c, fee.RelBillCode.trimmed(), orderType, fee.RelOrderType, fee.Remark); !r)
            return r;
        now.push_back({fee.RelBillCode.trimmed(), fee.RelOrderType});
    }
    return refreshDropped(c, orderType, before, now);
}
