#include "verticals/RollupCases.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/runtime/App.h"
#include "verticals/EquipCosts.h"
#include "verticals/EquipSteps.h"
#include <QHash>
#include <QRegularExpression>
#include <cmath>
#include <functional>

// The equipment, staff, personnel-file, customer-service, vendor, flow-code
// and hand-over cases: each keeps a parent record in step with its detail
// rows (mostly the latest of them), or acts on the saved row itself.

namespace {

using equipsteps::FieldDate;
using equipsteps::FieldNumber;
using equipsteps::FieldText;
using equipsteps::Steps;

QString L(const char* s) { return QString::fromUtf8(s); }
qlonglong Key(long id) { return qlonglong(id); }

// The approval state of a transfer document from its latest approval row;
// who approved and when are the row's own (the saving user and the time of
// the save only where the row names none).
void TransferApproval(Steps& s, const RollupCall& call)
{
    const QDateTime now = rt::Now();
    db::RecordsetPtr rs =
        s.Query(QStringLiteral("Select Top 1 * From %1 Where ObjID=? Order By FlowCurNo Desc, ID Desc").arg(call.Label),
                {Key(call.ObjID)});
    if (!rs || rs->Eof())
        return;
    const qlonglong curNo = std::llround(FieldNumber(*rs, QStringLiteral("FlowCurNo")));
    s.Exec(QStringLiteral("Update Equip_DBM Set AuthResult=?, FlowState=?, FlowCurStep=?, FlowCurNo=? Where ID=?"),
           {FieldText(*rs, QStringLiteral("AuthResult")), FieldText(*rs, QStringLiteral("FlowState")),
            FieldText(*rs, QStringLiteral("FlowCurStep")), curNo, Key(call.ObjID)});
    QString man = FieldText(*rs, QStringLiteral("AuthMan")).trimmed();
    if (man.isEmpty())
        man = LoginUser().UserName;
    QVariant at = FieldDate(*rs, QStringLiteral("AuthDate"));
    if (at.isNull())
        at = now;
    s.Exec(QStringLiteral("Update Equip_DBM Set AuthDate=?, AuthMan=?, AuthManList=? Where ID=?"),
           {at, man, FieldText(*rs, QStringLiteral("AuthManList")), Key(call.ObjID)});
}

// The contract's premises codes in code order, comma-separated; empty once
// the last premises row is gone.
void PremisesList(Steps& s, const RollupCall& call)
{
    db::RecordsetPtr rs =
        s.Query(QStringLiteral("Select ZLCode From %1 Where ObjID=? Order By ZLCode").arg(call.Label), {Key(call.ObjID)});
    if (!rs)
        return;
    QStringList codes;
    for (; !rs->Eof(); rs->MoveNext())
        codes << FieldText(*rs, QStringLiteral("ZLCode"));
    s.Exec(QStringLiteral("Update HTB Set ZLList=? Where ID=?"), {codes.join(QLatin1Char(',')), Key(call.ObjID)});
}

// The last repair's date, the next repair (the repair period in months after
// the last repair, or after the start of use while none is known), then the
// repair sheet's cost row.
void Repair(Steps& s, const RollupCall& call)
{
    if (db::RecordsetPtr rs = s.Latest(QStringLiteral("Equip_WX"), QStringLiteral("WXDate"), call.ObjID)) {
        const QVariant last = FieldDate(*rs, QStringLiteral("WXDate"));
        if (!last.isNull())
            s.Exec(QStringLiteral("Update EquipMent Set EditDate=? Where ID=?"), {last, Key(call.ObjID)});
    }
    if (db::RecordsetPtr e = s.Query(QStringLiteral("Select BeginDate, EditDate, WXPeriod From EquipMent Where ID=?"),
                                     {Key(call.ObjID)});
        e && !e->Eof()) {
        QVariant from = FieldDate(*e, QStringLiteral("EditDate"));
        if (from.isNull())
            from = FieldDate(*e, QStringLiteral("BeginDate"));
        QVariant next;
        if (!from.isNull()) {
            const QDateTime base = from.toDateTime();
            const int months = int(std::llround(FieldNumber(*e, QStringLiteral("WXPeriod"))));
            next = QDateTime(base.date().addMonths(months), base.time());
        }
        s.Exec(QStringLiteral("Update EquipMent Set WXDateN=? Where ID=?"), {next, Key(call.ObjID)});
    }
    EquipADDFYMX(s.Conn(), QStringLiteral("Equip_WX"), call.ID);
}


// Checked out after a "出库", in stock after any other movement; a scrapped
// asset stays scrapped.
void Movement(Steps& s, const RollupCall& call)
{
    db::RecordsetPtr rs = s.Latest(QStringLiteral("Equip_IO"), QStringLiteral("JCDate"), call.ObjID);
    if (!rs)
        return;
    const QString out = L("出库");
    const QString state = FieldText(*rs, QStringLiteral("ZCIOType")) == out ? out : L("库存");
    s.Exec(QStringLiteral("Update EquipMent Set UseState=? Where ID=? And (UseState Is Null Or UseState<>?)"),
           {state, Key(call.ObjID), L("已报废")});
}

// Department, keeper and place after the latest transfer; what the transfer
// leaves empty, and an asset without transfers, keep what they have.
void Transfer(Steps& s, const RollupCall& call)
{
    db::RecordsetPtr rs = s.Latest(QStringLiteral("EQUIP_DBGL"), QStringLiteral("DBDate"), call.ObjID);
    if (!rs)
        return;
    QStringList sets;
    QVariantList values;
    const std::pair<const char*, const char*> fields[] = {
        {"UseDepartMent", "NewDepartment"}, {"BGMan", "NewEmpMan"}, {"Address", "NewAddress"}};
    for (const auto& [target, source] : fields) {
        const QString v = FieldText(*rs, L(source));
        if (v.trimmed().isEmpty())
            continue;
        sets << L(target) + QStringLiteral("=?");
        values << v;
    }
    if (sets.isEmpty())
        return;
    values << Key(call.ObjID);
    s.Exec(QStringLiteral("Update EquipMent Set %1 Where ID=?").arg(sets.join(QLatin1Char(','))), values);
}

void CostRows(Steps& s, const RollupCall& call, const char* table)
{
    EquipADDFYMX(s.Conn(), L(table), call.ID);
}

void StaffTransfer(Steps& s, const RollupCall& call)
{
    if (db::RecordsetPtr rs = s.Latest(call.Label, QStringLiteral("ddDate"), call.ObjID))
        s.Exec(QStringLiteral("Update RS_Employee Set NewDepartMent=?, HeadShip=? Where ID=?"),
               {FieldText(*rs, QStringLiteral("NewDepartment")), FieldText(*rs, QStringLiteral("NewHeadShip")),
                Key(call.ObjID)});
}

// Overtime less time off of the current month, whatever month the saved row is of.
void Attendance(Steps& s, const RollupCall& call)
{
    const QDate today = rt::Now().date();
    const QDateTime from(QDate(today.year(), today.month(), 1), QTime(0, 0));
    const QDateTime to = from.addMonths(1);
    db::RecordsetPtr rs = s.Query(QStringLiteral("Select Sum(JBDays-TXDays) As Days From rs_kqb Where ObjID=? "
                                                 "And TXDate>=? And TXDate<?"),
                                  {Key(call.ObjID), from, to});
    if (!rs)
        return;
    const double days = rs->Eof() ? 0 : FieldNumber(*rs, QStringLiteral("Days"));
    s.Exec(QStringLiteral("Update RS_Employee Set HSTxDays=? Where ID=?"), {days, Key(call.ObjID)});
}

void FileLending(Steps& s, const RollupCall& call)
{
    if (db::RecordsetPtr rs = s.Latest(call.Label, QStringLiteral("JCDate"), call.ObjID))
        s.Exec(QStringLiteral("Update RS_DAB Set ZCIOType=?, JYManL=?, JYDate=? Where ID=?"),
               {FieldText(*rs, QStringLiteral("ZCIOType")), FieldText(*rs, QStringLiteral("EmpMan")),
                FieldDate(*rs, QStringLiteral("JCDate")), Key(call.ObjID)});
}

// A parent's date field from the latest detail row's date; rows without a
// date leave it as it is.
void LatestDate(Steps& s, const RollupCall& call, const char* table, const char* dateField, const char* parent,
                const char* parentField)
{
    db::RecordsetPtr rs = s.Latest(L(table), L(dateField), call.ObjID);
    if (!rs)
        return;
    const QVariant last = FieldDate(*rs, L(dateField));
    if (!last.isNull())
        s.Exec(QStringLiteral("Update %1 Set %2=? Where ID=?").arg(L(parent), L(parentField)), {last, Key(call.ObjID)});
}

// The scores of the latest grading (those of Grade0 to Grade15 the table has).
void VendorGrade(Steps& s, const RollupCall& call)
{
    db::RecordsetPtr rs = s.Latest(QStringLiteral("VEN_GRADE"), QStringLiteral("GradeDate"), call.ObjID);
    if (!rs)
        return;
    double total = 0;
    for (int n = 0; n <= 15; ++n)
        total += FieldNumber(*rs, QStringLiteral("Grade%1").arg(n));
    s.Exec(QStringLiteral("Update Pub_Vender Set SumGrade=?, LastGradeDate=? Where ID=?"),
           {total, FieldDate(*rs, QStringLiteral("GradeDate")), Key(call.ObjID)});
}

// The finance write-off mark of a flow-code batch (its own CWFlag, 1 when
// the batch keeps none) on every row it lists. The table must be one of the
// set's and the list whole numbers; otherwise nothing is written.
void BatchMark(Steps& s, const RollupCall& call)
{
    db::RecordsetPtr rs = s.Query(QStringLiteral("Select * From Equip_LSM Where ID=?"), {Key(call.ID)});
    if (!rs || rs->Eof())
        return;
    const QString table = FieldText(*rs, QStringLiteral("tblName")).trimmed();
    const QString list = FieldText(*rs, QStringLiteral("ObjIDList"));
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!name.match(table).hasMatch() || !s.Conn().TableExists(table)) {
        s.Log(QStringLiteral("Equip_LSM %1").arg(call.ID), QStringLiteral("没有这个表: ") + table);
        return;
    }
    QVariantList ids;
    for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qlonglong id = part.trimmed().toLongLong(&ok);
        if (!ok) {
            s.Log(QStringLiteral("Equip_LSM %1").arg(call.ID), QStringLiteral("ID 列表有误: ") + list);
            return;
        }
        ids << id;
    }
    if (ids.isEmpty())
        return;
    const qlonglong mark = rs->HasField(QStringLiteral("CWFlag")) ? std::llround(FieldNumber(*rs, QStringLiteral("CWFlag"))) : 1;
    constexpr int chunk = 500;
    for (int at = 0; at < ids.size(); at += chunk) {
        QVariantList values{mark};
        const QVariantList part = ids.mid(at, chunk);
        values += part;
        QStringList marks;
        for (int i = 0; i < part.size(); ++i)
            marks << QStringLiteral("?");
        s.Exec(QStringLiteral("Update %1 Set CWFlag=? Where ID In (%2)").arg(table, marks.join(QLatin1Char(','))), values);
    }
}

// Every asset and asset document passes from the old person to the new one.
// An empty old name would take everyone's rows without a name: it is refused.
void HandOver(Steps& s, const RollupCall& call)
{
    db::RecordsetPtr rs = s.Query(QStringLiteral("Select * From Equip_ZCJJ Where ID=?"), {Key(call.ID)});
    if (!rs || rs->Eof())
        return;
    const QString oldBill = FieldText(*rs, QStringLiteral("OldBillMan"));
    const QString newBill = FieldText(*rs, QStringLiteral("NewBillMan"));
    const QString oldKeeper = FieldText(*rs, QStringLiteral("OldBGMan"));
    const QString newKeeper = FieldText(*rs, QStringLiteral("NewBGMan"));
    const QString context = QStringLiteral("Equip_ZCJJ %1").arg(call.ID);
    if (oldBill.trimmed().isEmpty()) {
        s.Log(context, L("原经办人为空，不移交经办人"));
    } else {
        for (const char* table : {"EquipMent", "Equip_ZCIO", "Equip_ZCCZ", "Equip_ZCBG"})
            s.Exec(QStringLiteral("Update %1 Set BillMan=? Where BillMan=?").arg(L(table)), {newBill, oldBill});
    }
    if (oldKeeper.trimmed().isEmpty())
        s.Log(context, L("原保管人为空，不移交保管人"));
    else
        s.Exec(QStringLiteral("Update EquipMent Set BGMan=? Where BGMan=?"), {newKeeper, oldKeeper});
}

using Case = std::function<void(Steps&, const RollupCall&)>;

const QHash<QString, Case>& Cases()
{
    static const QHash<QString, Case> cases = {
        {QStringLiteral("EQUIP_DBAUTH"), TransferApproval},
        {QStringLiteral("HT_ZLZW"), PremisesList},
        {QStringLiteral("EQUIP_WX"), Repair},
        {QStringLiteral("EQUIP_RY"), [](Steps& s, const RollupCall& c) { CostRows(s, c, "Equip_RY"); }},
        {QStringLiteral("EQUIP_BY"),
         [](Steps& s, const RollupCall& c) { LatestDate(s, c, "Equip_BY", "BYDateN", "EquipMent", "BYDateN"); }},
        {QStringLiteral("EQUIP_IO"), Movement},
        {QStringLiteral("EQUIP_DBGL"), Transfer},
        {QStringLiteral("EQUIP_FYM"), [](Steps& s, const RollupCall& c) { CostRows(s, c, "Equip_FYM"); }},
        {QStringLiteral("RS_DDGL"), StaffTransfer},
        {QStringLiteral("RS_KQB"), Attendance},
        {QStringLiteral("RS_DAIO"), FileLending},
        {QStringLiteral("CRM_NOTE"),
         [](Steps& s, const RollupCall& c) { LatestDate(s, c, "CRM_NOTE", "RelDate", "Pub_Customer", "LastRelDate"); }},
        {QStringLiteral("CRM_SALEBY"),
         [](Steps& s, const RollupCall& c) { LatestDate(s, c, "CRM_SALEBY", "BYDate1", "Crm_SaleSvc", "BYDate1"); }},
        {QStringLiteral("CRM_SALEBY2"),
         [](Steps& s, const RollupCall& c) { LatestDate(s, c, "CRM_SALEBY2", "BYDate2", "Crm_SaleSvc", "BYDate2"); }},
        {QStringLiteral("VEN_GRADE"), VendorGrade},
        {QStringLiteral("EQUIP_LSM"), BatchMark},
        {QStringLiteral("EQUIP_ZCJJ"), HandOver},
    };
    return cases;
}

} // namespace

bool RunEquipStaffRollup(RollupCall& call)
{
    const auto it = Cases().constFind(call.Label);
    if (it == Cases().constEnd())
        return false;
    Steps s(call.Conn, "mdlRollup", "RunEquipStaffRollup");
    (*it)(s, call);
    return true;
}
