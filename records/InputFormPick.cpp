#include "records/InputFormPick.h"
#include "controls/ComboList.h"
#include "controls/ControlItems.h"
#include "core/ErrorLog.h"
#include "grids/GridText.h"
#include "lookup/BillServices.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "records/ApprovalNames.h"

namespace {

ControlItem* Item(InputContext& ctx, const QString& key) { return ctx.Ctrls ? ctx.Ctrls->GetItem(key) : nullptr; }

void Put(InputContext& ctx, const QString& key, const QString& text)
{
    if (ControlItem* it = Item(ctx, key))
        it->SetText(text);
}

bool HasRow(const db::RecordsetPtr& rs) { return rs && !rs->Eof(); }

QString Col(db::Recordset& rs, const QString& name) { return rs.HasField(name) ? rs.Text(name) : QString(); }

void Copy(InputContext& ctx, db::Recordset& rs, const QStringList& columns)
{
    for (const QString& c : columns)
        if (rs.HasField(c))
            Put(ctx, c, rs.Text(c));
}

void ContractInto(InputContext& ctx, db::Recordset& rs)
{
    Put(ctx, QStringLiteral("HTCode"), Col(rs, QStringLiteral("Code")));
    Put(ctx, QStringLiteral("ProjName"), Col(rs, QStringLiteral("Name")));
    Copy(ctx, rs, {QStringLiteral("Custom1"), QStringLiteral("Custom2"), QStringLiteral("Custom3")});
}

// The group rule: the text, the ID in a text box's tag or the drop-down's entry.
void GroupInto(ControlItem* it, const QString& text, long id)
{
    if (!it)
        return;
    it->SetText(text);
    if (it->ControlType == ctlTextBox) {
        it->SetTag(QString::number(id));
    } else if (it->ControlType == ctlComboBox && it->cmbBox) {
        for (int i = 0; i < it->cmbBox->ListCount(); ++i)
            if (it->cmbBox->ItemData(i) == id) {
                it->cmbBox->SetListIndex(i);
                break;
            }
    }
}

// The users of the group as the BGMan list.
void ReloadBGMan(InputContext& ctx, long groupID)
{
    ControlItem* it = Item(ctx, QStringLiteral("BGMan"));
    if (!it || !it->cmbBox || !ctx.Conn)
        return;
    it->cmbBox->Clear();
    LoadComboListBySql(it->cmbBox, ctx.Conn,
                       QStringLiteral("Select * From v_Sys_users where GroupID=%1 And AuthGrade>0").arg(groupID),
                       QStringLiteral("Name"), {}, true);
    it->IsLoadList = true;
}

bool IsListKey(const QString& k)
{
    return k == QLatin1String("authmanlist") || k == QLatin1String("userlistsee") || k == QLatin1String("userlistperm");
}

} // namespace

QString AppendToList(const QString& list, const QString& name)
{
    if (name.isEmpty() || NameListContains(list, name))
        return list;
    return list.isEmpty() ? name : list + QLatin1Char(',') + name;
}

QString LinkedTableOf(long gridType, long* descGridType)
{
    long desc = 0;
    QString table;
    if (gridType > 2000 && gridType < 2999) {
        table = QStringLiteral("Pub_Vender");
        desc = 2001;
    } else if (gridType > 3000 && gridType < 3999) {
        table = QStringLiteral("Pub_Customer");
        desc = 3001;
    } else if (gridType > 4000 && gridType < 4999 && gridType != 4261) {
        table = QStringLiteral("HTB");
        desc = 4001;
    } else if ((gridType > 6000 && gridType < 6999) || gridType == 4261) {
        table = QStringLiteral("EquipMent");
        desc = 6001;
    } else if (gridType > 7000 && gridType < 7999) {
        table = QStringLiteral("RS_Employee");
        desc = 7001;
    }
    if (descGridType)
        *descGridType = desc;
    return table;
}

void ApplyPickedRecord(InputFormState& st, InputContext& ctx, const QString& code, const QString& text, long id,
                       InputLoadOutcome* detail)
{
    db::Connection* c = ctx.Conn;
    try {
        if (st.ViewOnly()) {
            if (db::RecordsetPtr rs = OpenRsByID(int(id), c, st.TableName); HasRow(rs) && detail) {
                detail->DetailText = GetTextFromRs(st.GridType, *rs, 0).toString();
                detail->DetailSet = true;
            }
            return;
        }
        const QString key = ctx.SelKey.toLower();
        ControlItem* current = Item(ctx, ctx.SelKey);
        if (key == QLatin1String("objid") || key == QLatin1String("objname")) {
            st.ParentID = id;
            ctx.OwnerID = id;
            long desc = 0;
            const QString table = LinkedTableOf(st.GridType, &desc);
            if (table.isEmpty())
                return;
            db::RecordsetPtr rs = OpenRsByID(int(id), c, table);
            if (!HasRow(rs))
                return;
            if (table == QLatin1String("HTB"))
                ContractInto(ctx, *rs);
            Put(ctx, QStringLiteral("ObjID"), QString::number(id));
            Put(ctx, QStringLiteral("ObjName"), Col(*rs, QStringLiteral("Name")));
            st.DetailTag = QString::number(id);
            if (detail) {
                detail->DetailTag = st.DetailTag;
                detail->DetailText = GetTextFromRs(desc, *rs, 0).toString();
                detail->DetailSet = true;
            }
        } else if (key == QLatin1String("htcode") || key == QLatin1String("projname")) {
            db::RecordsetPtr rs = OpenRsByID(int(id), c, QStringLiteral("HTB"));
            if (!HasRow(rs))
                return;
            ContractInto(ctx, *rs);
            st.ParentID = id;
        } else if (key == QLatin1String("xmname")) {
            db::RecordsetPtr rs = OpenRsByID(int(id), c, QStringLiteral("HT_XMB"));
            if (!HasRow(rs))
                return;
            if (ControlItem* it = Item(ctx, QStringLiteral("XMName"))) {
                it->SetText(Col(*rs, QStringLiteral("Name")));
                it->SetTag(QString::number(id));
            }
            Copy(ctx, *rs, {"HTCust1", "HTCust2", "HTCust3", "HTCust4", "HTCust5", "XMVal1", "XMVal2", "XMVal3", "XMVal4", "XMVal5"});
        } else if (key == QLatin1String("zlcode") || key == QLatin1String("zlname")) {
            Put(ctx, QStringLiteral("ZLCode"), code);
            Put(ctx, QStringLiteral("ZLName"), text);
        } else if (key == QLatin1String("yzname") || key == QLatin1String("yzcode")) {
            db::RecordsetPtr rs = OpenRsByID(int(id), c, QStringLiteral("HT_YZB"));
            if (!HasRow(rs))
                return;
            if (Col(*rs, QStringLiteral("YZState")) != QLatin1String("正常")) {
                ui::MsgBox(QStringLiteral("印章【") + code + QStringLiteral("】不是正常状态,请选择完好状态印章！"), ui::vbExclamation);
                return;
            }
            if (const QString proj = Col(*rs, QStringLiteral("ProjName")); !proj.isEmpty()) {
                ui::MsgBox(QStringLiteral("印章【") + code + QStringLiteral("】已经借出工程【") + proj +
                               QStringLiteral("】了,请选择还未使用的工程！"),
                           ui::vbExclamation);
                return;
            }
            Put(ctx, QStringLiteral("YZCode"), code);
            Put(ctx, QStringLiteral("YZName"), text);
        } else if (IsListKey(key)) {
            if (current)
                current->SetText(AppendToList(current->Text(), text));
        } else if (key == QLatin1String("groupid") || key == QLatin1String("usedepartment")) {
            GroupInto(current, text, id);
            if (key == QLatin1String("usedepartment"))
                ReloadBGMan(ctx, id);
        } else if (key == QLatin1String("empman")) {
            if (current)
                current->SetText(text);
            if (c)
                if (db::RecordsetPtr rs = c->OpenRecordset(
                        QStringLiteral("Select NewDepartMent, Tel, MobileTel From RS_Employee Where Name=?"), {text});
                    HasRow(rs)) {
                    Put(ctx, QStringLiteral("DepartMent"), rs->Text(QStringLiteral("NewDepartMent")));
                    Put(ctx, QStringLiteral("NewDepartMent"), rs->Text(QStringLiteral("NewDepartMent")));
                }
        } else if (current) {
            current->SetText(text);
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("dlgInputEx", QStringLiteral("SetControlText"), ctx.SelKey, rt::Err().Description);
    }
}

void ApplyPickedGroup(InputFormState&, InputContext& ctx, long id, const QString& text, const QString& table)
{
    try {
        const QString key = ctx.SelKey.toLower();
        ControlItem* current = Item(ctx, ctx.SelKey);
        if (!current)
            return;
        if (key == QLatin1String("usedepartment")) {
            if (IsPlainSqlName(table))
                if (db::RecordsetPtr rs = OpenRsByID(int(id), ctx.Conn, table); HasRow(rs))
                    current->SetText(Col(*rs, QStringLiteral("Name")));
        } else if (IsListKey(key)) {
            current->SetText(AppendToList(current->Text(), text));
        } else {
            current->SetText(text);
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("dlgInputEx", QStringLiteral("SetSelGroup"), ctx.SelKey, rt::Err().Description);
    }
}
