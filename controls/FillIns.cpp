/*
 * Copies fields of a database record into the input items of a form. UpdateCtrlByXMB and
 * UpdateCtrlByHTB find their record through openRow, hand its ID back through the id reference and
 * write most fields with fill. UpdateCtrlCodeByName and UpdateEmpByCode instead report by their
 * result whether the choice can stand. Items are looked up by name, and one that the form does not
 * have is skipped.
 */
#include "controls/FillIns.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "lookup/BillServices.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/forms/ControlCollection.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include <QStringList>

namespace {

// An id below 1 means the record is sought by name; otherwise the id decides and the name is
// ignored. Thus id 0 with name "A" binds "A" to Name=?, while id 7 binds 7 to ID=?. The table name
// is joined into the statement as text, so it must come from code and not from input. The result
// is null when there is no connection.
db::RecordsetPtr openRow(const QString& table, const QString& name, int id)
{
    db::Connection* c = gDbAdo();
    if (!c)
        return nullptr;
    if (id < 1)
        return c->OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where Name=?"), {name});
    return c->OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=?"), {id});
}

// Writes the record's field into the item of the same name; a missing item
// or field leaves things as they were.
void fill(ControlItems& items, const QString& item, const db::Recordset& rs, const QString& field)
{
    rt::PassOver([&] {
        ControlItem* it = items.GetItem(item);
        if (it && rs.HasField(field))
            it->SetText(rs.Text(field));
    });
}

// Builds field names counted from 1: the stem "Custom" with count 3 gives Custom1, Custom2 and
// Custom3, and a count of 0 gives an empty list.
QStringList numbered(const QString& stem, int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << stem + QString::number(i);
    return out;
}

} // namespace

// The id works both ways: it selects the record on entry and receives the ID of the record found.
// When nothing is found, id and items keep their values.
void UpdateCtrlByXMB(ControlItems& items, const QString& name, int& id)
{
    db::RecordsetPtr rs = openRow(QStringLiteral("HT_XMB"), name, id);
    if (!rs || rs->Eof())
        return;
    rt::PassOver([&] { id = int(rt::Val(rs->Text(QStringLiteral("ID")))); });
    rt::PassOver([&] {
        if (ControlItem* it = items.GetItem(QStringLiteral("xmname"))) {
            if (rs->HasField(QStringLiteral("Name")))
                it->SetText(rs->Text(QStringLiteral("Name")));
            // The tag carries the record's ID beside the visible name, and is set even when the
            // record has no Name field.
            it->SetTag(rs->Text(QStringLiteral("ID")));
        }
    });
    // Ten fields, HTCust1 to HTCust5 and XMVal1 to XMVal5, whose names are the same in the record
    // and on the form.
    for (const QString& f : numbered(QStringLiteral("HTCust"), 5) + numbered(QStringLiteral("XMVal"), 5))
        fill(items, f, *rs, f);
    rs->Close();
}

void UpdateCtrlByHTB(ControlItems& items, const QString& name, int& id)
{
    db::RecordsetPtr rs = openRow(QStringLiteral("HTB"), name, id);
    if (!rs || rs->Eof())
        return;
    rt::PassOver([&] { id = int(rt::Val(rs->Text(QStringLiteral("ID")))); });
    // Must follow the assignment of id: after a search by name the host would otherwise get the
    // value passed in, such as 0. A form that is not a ContractHost makes the cast null and is
    // left alone.
    rt::PassOver([&] {
        if (auto* host = dynamic_cast<ContractHost*>(items.mForm.object()))
            host->SetObjID(id);
    });
    fill(items, QStringLiteral("htcode"), *rs, QStringLiteral("Code"));
    fill(items, QStringLiteral("projname"), *rs, QStringLiteral("Name"));
    for (const QString& f : numbered(QStringLiteral("Custom"), 3))
        fill(items, f, *rs, f);
    rs->Close();
}

// False tells the caller that the choice was refused or the look-up failed. A field name other
// than yzname or department needs no look-up and gives true.
bool UpdateCtrlCodeByName(ControlItems& items, const QString& fieldName, int id)
{
    try {
        const QString key = fieldName.toLower();
        if (key == QLatin1String("yzname")) {
            db::RecordsetPtr rs = OpenRsByID(id, nullptr, QStringLiteral("HT_YZB"));
            // A null recordset is treated as a database error, which the handler below logs; an
            // empty one merely gives false without a log line.
            if (!rs)
                rt::Raise(rt::errDatabase, gDbAdo() ? gDbAdo()->LastError() : QStringLiteral("数据库未打开"));
            if (rs->Eof())
                return false;
            const QString code = rs->Text(QStringLiteral("Code"));
            // The state must equal 正常 exactly; any other text, an empty one included, shows the
            // message and refuses the choice.
            if (rs->Text(QStringLiteral("YZState")) != QStringLiteral("正常")) {
                ui::MsgBox(QStringLiteral("印章【") + code + QStringLiteral("】不是正常状态,请选择正常状态印章！"),
                           ui::vbExclamation);
                return false;
            }
            // A filled ProjName marks the seal as already lent to that project, so only a record
            // with an empty one gets through.
            const QString proj = rs->Text(QStringLiteral("ProjName"));
            if (!proj.isEmpty()) {
                ui::MsgBox(QStringLiteral("印章【") + code + QStringLiteral("】已经借出工程【") + proj +
                               QStringLiteral("】了,请选择还未使用的工程！"),
                           ui::vbExclamation);
                return false;
            }
            // The code is written only after both checks have passed; a form without a yzcode item
            // still gets true.
            if (ControlItem* it = items.GetItem(QStringLiteral("yzcode")))
                it->SetText(code);
            return true;
        }
        // Uses the same look-up pattern with another table, but without a state check: a record
        // that exists is enough.
        if (key == QLatin1String("department")) {
            db::RecordsetPtr rs = OpenRsByID(id, nullptr, QStringLiteral("Pub_TypeDetail"));
            if (!rs)
                rt::Raise(rt::errDatabase, gDbAdo() ? gDbAdo()->LastError() : QStringLiteral("数据库未打开"));
            if (rs->Eof())
                return false;
            if (ControlItem* it = items.GetItem(QStringLiteral("deptcode")))
                it->SetText(rs->Text(QStringLiteral("Code")));
            return true;
        }
        return true;
    } catch (const std::exception& e) {
        // The exception is stored in Err before logging, since the log call itself receives only
        // the module, the procedure and the field name.
        rt::Err().Set(e);
        WriteErrorLog("mdlControl", QStringLiteral("UpdateCtrlCodeByName"), fieldName);
        return false;
    }
}

// True means an employee with this code was found, even if the form lacks one of the two items.
// The department item is filled from the field NewDepartMent, not from one of its own name.
bool UpdateEmpByCode(ControlItems& items, const QString& code)
{
    db::Connection* c = gDbAdo();
    if (!c)
        return false;
    db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From RS_Employee Where Code=?"), {code});
    if (!rs || rs->Eof())
        return false;
    fill(items, QStringLiteral("EmpMan"), *rs, QStringLiteral("Name"));
    fill(items, QStringLiteral("DepartMent"), *rs, QStringLiteral("NewDepartMent"));
    rs->Close();
    return true;
}
