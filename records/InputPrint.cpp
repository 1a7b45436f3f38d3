/*
 * Gathers what a print of the form's record needs: parent values as named parameters, the
 * settlement sheet's condition, and the main and sub recordsets. RecordPrintData reads the stored
 * row again and then branches on whether the form has a sub-record grid; a source that could not
 * be opened is replaced by a simpler one where a fallback exists. Table and column names from the
 * definition are joined into a statement only after IsPlainSqlName, while IDs are bound.
 */
#include "records/InputPrint.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Dialogs.h"
#include <QFileInfo>

namespace inputprint {

namespace {

QVariant num(long v) { return QVariant(qlonglong(v)); }

// The stored record, read again (the saved state the print shows).
db::RecordsetPtr ReadRecord(db::Connection& c, const QString& table, long id)
{
    // An empty pointer here looks like a failed read to RecordPrintData, which then uses the
    // form's own recordset.
    if (!IsPlainSqlName(table))
        return {};
    return c.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=?"), {num(id)});
}

long FlowOf(const db::RecordsetPtr& rs)
{
    // A record without a flow column counts as flow 0.
    if (!rs || rs->Eof() || !rs->HasField(QStringLiteral("FlowID")))
        return 0;
    return long(rt::Val(rs->Text(QStringLiteral("FlowID"))));
}

}  // namespace

QList<QPair<QString, QString>> ParentParms(db::Recordset* parent)
{
    QList<QPair<QString, QString>> out;
    // The column values can be read only on a current row, so a recordset before its first or past
    // its last row gives no parameters.
    if (!parent || parent->Eof() || parent->Bof())
        return out;
    for (int i = 0; i < parent->FieldCount(); ++i) {
        const QString name = parent->FieldName(i);
        out.append({QStringLiteral("l_") + name.toLower(), parent->Text(name)});
    }
    return out;
}

bool IsSettlementSheet(const QString& templateName)
{
    QString base = templateName;
    // QFileInfo takes the backslash as a separator only on Windows; with slashes the folder is cut
    // off on every platform. completeBaseName then drops just the last extension, so "a.b.rpt"
    // gives "a.b".
    base.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QFileInfo(base).completeBaseName() == QStringLiteral("工程项目财务结算单");
}

bool SettlementAllowed(const QString& templateName, int printType, db::Recordset* record)
{
    if (printType != 0 || !IsSettlementSheet(templateName))
        return true;
    // A missing record, row or WGState column leaves the state empty, which is refused like an
    // uncompleted project.
    QString state;
    if (record && !record->Eof() && record->HasField(QStringLiteral("WGState")))
        state = record->Text(QStringLiteral("WGState")).trimmed();
    if (state == QStringLiteral("完工"))
        return true;
    ui::MsgBox(QStringLiteral("项目信息还有未完善的部分，具体请查看该项目属性页对应项目结算信息,建议先做完该项目的项目审核工作再打印!"),
               ui::vbExclamation);
    return false;
}

PrintData RecordPrintData(db::Connection& c, const InputFormState& st, const db::RecordsetPtr& formRecord)
{
    PrintData d;
    // A record not stored yet has ID 0 and nothing to read again, so it prints from the form's
    // recordset.
    db::RecordsetPtr record = st.ID > 0 ? ReadRecord(c, st.TableName, st.ID) : db::RecordsetPtr{};
    if (!record)
        record = formRecord;
    if (st.GridTypeC < 1) {
        d.main = record;
        if (!st.TableView.trimmed().isEmpty())
            d.main = IsPlainSqlName(st.TableView.trimmed())
                         ? c.OpenRecordset(QStringLiteral("Select * From ") + st.TableView.trimmed() + QStringLiteral(" Where ID=?"),
                                           {num(st.ID)})
                         : db::RecordsetPtr{};
        // The record stands in as sub data unless the table needs approval. The history is limited
        // to the record's current flow, so steps of its other flows are not printed.
        d.sub = record;
        if (st.NeedAuth == 1)
            d.sub = c.OpenRecordset(QStringLiteral("Select * From OA_AuthStep Where DBID=? And FlowID=? And ObjID=? "
                                                   "And StepNo<>0 Order By ID"),
                                    {num(st.GridType), num(FlowOf(record)), num(st.ID)});
    } else {
        if (IsPlainSqlName(st.TableName)) {
            // Applies to sub-record grid types 6001 to 6999 only; the equipment is found by the
            // sheet's ObjID, while the sheet itself is chosen by its own ID.
            if (st.TableName == QLatin1String("Equip_WX") && st.GridTypeC > 6000 && st.GridTypeC < 7000)
                d.main = c.OpenRecordset(
                    QStringLiteral("Select M.Code, M.BarCode, M.Name, M.XHType, M.Factory, M.GBCode,M.OriginValue, M.BuildDate,"
                                   "M.BuyDate,M.EmpMan, M.UseDepartment, M.UseState, M.Address, M.BGMan, P.* From EquipMent As M "
                                   "Inner Join ") +
                        st.TableName + QStringLiteral(" As P On M.ID=P.ObjID Where P.ID=?"),
                    {num(st.ID)});
            else if (st.GridType == 4051 || st.GridType == 4054)
                d.main = c.OpenRecordset(QStringLiteral("Select M.BarCode, P.* From HTB As M Inner Join ") + st.TableName +
                                             QStringLiteral(" As P On M.Code=P.HTCode Where P.ID=?"),
                                         {num(st.ID)});
        }
        // Reached empty when no join applies to the table or when the join could not be opened.
        if (!d.main)
            d.main = record;
        // The view is preferred to the table, and a blank RelField falls back to PID, the same
        // default the definition reader uses.
        const QString view = st.TableSubView.trimmed().isEmpty() ? st.TableSub.trimmed() : st.TableSubView.trimmed();
        const QString rel = st.RelField.trimmed().isEmpty() ? QStringLiteral("PID") : st.RelField.trimmed();
        if (IsPlainSqlName(view) && IsPlainSqlName(rel))
            d.sub = c.OpenRecordset(QStringLiteral("Select * From ") + view + QStringLiteral(" Where ") + rel +
                                        QStringLiteral("=?"),
                                    {num(st.ID)});
    }
    // Covers a sub statement that failed or was not built because of its names, so the template
    // gets the main data twice.
    if (!d.sub)
        d.sub = d.main;
    return d;
}

}  // namespace inputprint
