/*
 * Carries the answer of a picker into the form. For a record, inputrules::PickedRecord fills the
 * controls and its outcome is then copied into the form state (parent and owner tag) and the
 * caller's detail; for a group node the current control is written directly. Both work on the
 * field named by ctx.SelKey, which must still be that of the open picker. Exceptions are logged
 * here and do not reach the caller.
 */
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
#include "records/InputRules.h"

namespace {

ControlItem* Item(InputContext& ctx, const QString& key) { return ctx.Ctrls ? ctx.Ctrls->GetItem(key) : nullptr; }

bool HasRow(const db::RecordsetPtr& rs) { return rs && !rs->Eof(); }

QString Col(db::Recordset& rs, const QString& name) { return rs.HasField(name) ? rs.Text(name) : QString(); }

bool IsListKey(const QString& k)
{
    return k == QLatin1String("authmanlist") || k == QLatin1String("userlistsee") || k == QLatin1String("userlistperm");
}

} // namespace

QString AppendToList(const QString& list, const QString& name)
{
    // "A,B" with "C" gives "A,B,C", and an empty list with "A" gives "A" without a comma. An empty
    // name or one already listed returns the list unchanged.
    if (name.isEmpty() || NameListContains(list, name))
        return list;
    return list.isEmpty() ? name : list + QLatin1Char(',') + name;
}

void ApplyPickedRecord(InputFormState& st, InputContext& ctx, const QString& code, const QString& text, long id,
                       InputLoadOutcome* detail)
{
    try {
        // A view-only opening fills no control and changes no state; the description goes out only
        // when the caller passed detail.
        if (st.ViewOnly()) {
            if (db::RecordsetPtr rs = OpenRsByID(int(id), ctx.Conn, st.TableName); HasRow(rs) && detail) {
                detail->DetailText = GetTextFromRs(st.GridType, *rs, 0).toString();
                detail->DetailSet = true;
            }
            return;
        }
        const QString key = ctx.SelKey.toLower();
        // Runs before ctx.OwnerID is compared with the picked ID, so the test sees the owner as
        // the rules left it. An ID that is not that owner leaves ParentID as it was.
        const inputrules::PickOutcome out = inputrules::PickedRecord(ctx, ctx.SelKey, code, text, id);
        // The owner (or the contract) the rules took is the parent a new record is filed under.
        if ((key == QLatin1String("objid") || key == QLatin1String("objname") || key == QLatin1String("htcode") ||
             key == QLatin1String("projname")) &&
            ctx.OwnerID == id)
            st.ParentID = id;
        if (out.detail) {
            // Kept in the state even when the caller passes no detail.
            st.DetailTag = QString::number(out.detailID);
            if (detail) {
                detail->DetailTag = st.DetailTag;
                detail->DetailText = out.detailText;
                detail->DetailSet = true;
            }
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
        // The text passed in is not used for this field: the Name is read from the node's own row.
        // Without a plain table name or a row the control keeps its text; a row that lacks the
        // Name column empties it.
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
