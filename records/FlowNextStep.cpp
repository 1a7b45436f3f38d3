/*
 * Works out a record's next approval step with two queries: the latest approval row in the given
 * table sets the step number, and that number then picks the step's name from the flow. A failed
 * query is logged and ends the call with an empty text.
 */
#include "records/FlowNextStep.h"
#include "core/ErrorLog.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Convert.h"
#include <QRegularExpression>

QString GetNextFlowStep(db::Connection& c, long flowID, long recordID, const QString& table, long& step)
{
    step = 1;
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // The name is joined into the statement, since an SQL table name cannot be bound; only the ids
    // travel as parameters.
    if (!plain.match(table).hasMatch()) {
        WriteErrorLog("mdlSystem", QStringLiteral("GetNextFlowStep"), table, QStringLiteral("invalid table name"));
        return {};
    }
    const db::RecordsetPtr last = c.OpenRecordset(QStringLiteral("Select FlowCurNo, AuthResult From ") + table +
                                                      QStringLiteral(" Where ObjID=? Order By FlowCurNo Desc"),
                                                  {qlonglong(recordID)});
    if (!last) {
        WriteErrorLog("mdlSystem", QStringLiteral("GetNextFlowStep"), table, c.LastError());
        return {};
    }
    if (!last->Eof()) {
        // A latest row at step 2 with "通过" gives 3; with another result it stays at 2.
        step = long(rt::Val(last->Text(QStringLiteral("FlowCurNo"))));
        if (last->Text(QStringLiteral("AuthResult")) == QStringLiteral("通过"))
            ++step;
    }
    const db::RecordsetPtr detail = c.OpenRecordset(
        QStringLiteral("Select Name From OA_FlowDetail Where ObjID=? And OrderNo=?"), {qlonglong(flowID), qlonglong(step)});
    if (!detail) {
        WriteErrorLog("mdlSystem", QStringLiteral("GetNextFlowStep"), table, c.LastError());
        return {};
    }
    return detail->Eof() ? QString() : detail->Text(QStringLiteral("Name"));
}
