/*
 * Turns the ticks of an approval grid into one SaveAuthInfoOne call per record, so a refused row
 * does not stop the rows after it. The request's authState picks the mode: 1 reads the pass and
 * reject ticks, other values read the submit tick. Columns are looked up once by key, then each
 * row is checked, saved and, where the grid has a lock column, locked against a second run. Row
 * failures gather in the BatchReport, whose Summary words the counts for the operator.
 */
#include "records/ApprovalBatch.h"
#include "core/ErrorLog.h"
#include "core/SysDb.h"
#include "lookup/OrderTables.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Convert.h"
#include "records/Approval.h"
#include <QRegularExpression>

namespace approval {

namespace {

// A whole number cell ("12", " 12 "); false for an empty or other text.
bool wholeNumber(const QString& cell, long& value)
{
    // The pattern keeps out forms that toLong would take, such as "+5"; toLong then refuses digits
    // too long for a long. On a pattern mismatch value keeps what the caller put there.
    static const QRegularExpression whole(QStringLiteral("^-?[0-9]+$"));
    const QString t = cell.trimmed();
    if (!whole.match(t).hasMatch())
        return false;
    bool ok = false;
    value = t.toLong(&ok);
    return ok;
}

// A check cell: "True" or "False" in any case, empty for not ticked.
bool tick(const QString& cell, bool& ticked)
{
    const QString t = cell.trimmed();
    if (t.isEmpty() || t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0")) {
        ticked = false;
        return true;
    }
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1") ||
        t == QLatin1String("-1")) {
        ticked = true;
        return true;
    }
    // Other text, such as "yes", is unreadable rather than unticked: the return value tells
    // whether the cell could be read, and ticked stays as it was.
    return false;
}

} // namespace

// The first match wins when a key occurs twice. The -1 for an absent key may go straight to the
// cell reader in SaveAuthInfoAll, which then yields an empty text.
int BatchGrid::Col(const QString& key) const
{
    for (int i = 0; i < keys.size(); ++i)
        if (keys.at(i).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString BatchReport::Summary() const
{
    QString s;
    if (ticked + rejected > 0)
        s = QStringLiteral("已经提交[") + QString::number(ticked + rejected) + QStringLiteral("]条记录");
    else
        s = QStringLiteral("没有明确审核意见，不能批量提交,请至少选定一条记录进行审核!");
    if (failed > 0)
        s += QStringLiteral("\r[") + QString::number(failed) + QStringLiteral("]条记录信息不全不能通过审批!");
    return s;
}

// The system database's own entry comes first; without a connection, a row or a non-blank name the
// order table lookup decides.
QString TableOfDBID(long dbID)
{
    if (db::Connection* sys = gDbSys())
        if (db::RecordsetPtr rs = sys->OpenRecordset(QStringLiteral("Select tblName From DBTblList Where GridType=?"),
                                                     QVariantList{qlonglong(dbID)});
            rs && !rs->Eof() && !rs->Text(QStringLiteral("tblName")).trimmed().isEmpty())
            return rs->Text(QStringLiteral("tblName")).trimmed();
    return GetOrderTableName(dbID);
}

// A failed Result means the batch as a whole could not run: no flow chosen for a submission, or no
// FlowID column. Refused rows still give Ok, so the caller must look at the report as well.
Result SaveAuthInfoAll(db::Connection& c, const BatchRequest& req, BatchGrid& grid, BatchReport& report)
{
    report = BatchReport{};
    if (req.authState == 0 && req.chosenFlow <= 0)
        return Result::Fail(QStringLiteral("还未选定审核流程!"));
    const int colCaption = grid.Col(QStringLiteral("OrderCaption"));
    const int colDBID = grid.Col(QStringLiteral("DBID"));
    const int colObjID = grid.Col(QStringLiteral("ObjID"));
    const int colID = grid.Col(QStringLiteral("ID"));
    const int colMaker = grid.Col(QStringLiteral("BillMan"));
    const int colFlow = grid.Col(QStringLiteral("FlowID"));
    const int colStep = grid.Col(QStringLiteral("AuthStepNo"));
    const int colSubmit = grid.Col(QStringLiteral("@AuthSubmit"));
    const int colPass = grid.Col(QStringLiteral("@AuthPass"));
    const int colNoPass = grid.Col(QStringLiteral("@AuthNoPass"));
    const int colNote = grid.Col(QStringLiteral("@AuthNote"));
    const int colLock = grid.Col(QStringLiteral("@IsLock"));
    const auto tableOf = req.tableOf ? req.tableOf : std::function<QString(long)>(&TableOfDBID);
    if (colMaker < 0)
        WriteErrorLog("mdlDoc", QStringLiteral("SaveAuthInfoAll"), QStringLiteral("缺少BillMan字段"), {});

    for (int i = grid.firstIsBatchRow ? 1 : 0; i < grid.rows.size(); ++i) {
        QStringList& row = grid.rows[i];
        // Short rows are filled up so that the later writes to row[colFlow] and row[colLock] stay
        // in range.
        while (row.size() < grid.keys.size())
            row << QString();
        auto cell = [&](int col) { return col >= 0 && col < row.size() ? row.at(col) : QString(); };
        // Row numbers count records from 1: index 1 is row 1 when a batch row leads the grid,
        // index 0 is row 1 otherwise.
        auto fail = [&](const QString& why) {
            ++report.failed;
            report.reasons << QStringLiteral("第%1行：").arg(i + (grid.firstIsBatchRow ? 0 : 1)) + why;
        };
        if (colLock >= 0 && cell(colLock).trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            continue; // done already in this list
        QString result;
        QString note;
        bool pass = false, noPass = false, submit = false;
        if (req.authState == 1) {
            if (!tick(cell(colPass), pass) || !tick(cell(colNoPass), noPass)) {
                // Counted although unreadable; if this were the only marked row, Summary would
                // otherwise say that nothing was chosen.
                ++report.ticked;
                fail(QStringLiteral("审核勾选内容无效"));
                continue;
            }
            if (!pass && !noPass)
                continue;
            if (pass) {
                result = QStringLiteral("通过");
                ++report.ticked;
            }
            if (noPass) {
                result = QStringLiteral("未通过");
                ++report.rejected;
            }
            note = cell(colNote);
        } else {
            if (!tick(cell(colSubmit), submit)) {
                ++report.ticked;
                fail(QStringLiteral("提交勾选内容无效"));
                continue;
            }
            if (!submit)
                continue;
            ++report.ticked;
        }
        // Tested only once a ticked row turns up, so a grid without ticks passes. The column is
        // the same for all rows, so this return comes before any record is saved.
        if (colFlow < 0)
            return Result::Fail(QStringLiteral("缺少流程ID 【FlowID】字段将无法正确保存,请在显示隐藏列操作中增加FlowID字段！ "));

        Action a;
        a.user = req.user;
        a.caption = colCaption >= 0 ? cell(colCaption) : req.caption;
        a.tableID = req.tableID;
        a.table = req.table;
        a.result = result;
        a.note = note;
        // With a DBID column each row names its own table and its record is in ObjID; without one,
        // ID counts within the request's table.
        if (colDBID >= 0) {
            long dbID = 0;
            if (!wholeNumber(cell(colDBID), dbID) || dbID <= 0) {
                fail(QStringLiteral("表标识[") + cell(colDBID) + QStringLiteral("]无效"));
                continue;
            }
            a.tableID = dbID;
            a.recordID = long(rt::Val(cell(colObjID)));
            // A record is read and changed only in its own table.
            a.table = dbID == req.tableID && !req.table.isEmpty() ? req.table : tableOf(dbID);
            if (a.table.isEmpty()) {
                fail(QStringLiteral("表标识[") + cell(colDBID) + QStringLiteral("]找不到对应的表"));
                continue;
            }
        } else {
            a.recordID = long(rt::Val(cell(colID)));
        }
        const QString maker = cell(colMaker);
        if (req.chosenFlow > 0 && req.authState == 0) {
            a.flowID = req.chosenFlow;
            row[colFlow] = QString::number(req.chosenFlow);
        } else {
            long flow = 0;
            if (!wholeNumber(cell(colFlow), flow)) {
                fail(QStringLiteral("流程ID[") + cell(colFlow) + QStringLiteral("]无效"));
                continue;
            }
            // A flow of 0 falls back to the first flow that the record's maker, not the acting
            // user, may start for the row's table.
            a.flowID = flow != 0 ? flow : GetUserFlowID(c, maker, a.tableID);
        }
        // Passes on the step the operator saw: with "2" in the cell and the record now at step 3,
        // the action is refused. A blank, unreadable or negative cell leaves expectedStep at -1.
        long step = -1;
        if (colStep >= 0 && wholeNumber(cell(colStep), step) && step >= 0)
            a.expectedStep = int(step);
        // The equipment checks refuse without a reason because they have already told the
        // operator, hence the general text.
        if (const Result r = SaveAuthInfoOne(c, a); !r) {
            fail(r.reason.isEmpty() ? QStringLiteral("未能完成审批") : r.reason);
            continue;
        }
        // Set only after a successful save, so refused rows stay open for another try.
        if (colLock >= 0)
            row[colLock] = QStringLiteral("True");
    }
    return Result::Ok();
}

} // namespace approval
