/*
 * Carries one row between a recordset and the input form's controls, with InputFormState holding
 * what the controls cannot show. A load first reads the row's owner, marks and ID into the state,
 * then fills the controls by the mode in Oper, and last sets the record and owner IDs of the
 * context. A store goes the other way: general transfer, Null for empty numbers, special fields,
 * then Update. The two halves meet in the state and in control tags: ParentID, DetailTag and the
 * tags of XMName and SFKName are set by the load and written to columns by the store. Codes drawn
 * on the way are noted in TakenCodes until ReleaseAutoCodes gives them back.
 */
#include "records/InputTransfer.h"
#include "controls/ComboList.h"
#include "controls/ControlItems.h"
#include "controls/Transfer.h"
#include "core/ErrorLog.h"
#include "core/Passwords.h"
#include "core/Session.h"
#include "core/TextHelp.h"
#include "grids/GridText.h"
#include "lookup/BillServices.h"
#include "lookup/OrderCode.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "records/InputRules.h"
#include "security/Permissions.h"
#include <QSet>

namespace {

const char* kSource = "dlgInputEx";

// Null means either that there are no controls or that the layout lacks this key, so callers need
// one test for both cases.
ControlItem* Item(InputContext& ctx, const char* key)
{
    return ctx.Ctrls ? ctx.Ctrls->GetItem(QString::fromLatin1(key)) : nullptr;
}

void SetText(InputContext& ctx, const char* key, const QString& text)
{
    if (ControlItem* it = Item(ctx, key))
        it->SetText(text);
}

// The null and closed tests come first because Eof and Bof are asked only of an open recordset.
bool HasRow(db::Recordset* rs) { return rs && !rs->IsClosed() && !rs->Eof() && !rs->Bof(); }

// A missing column reads as empty text, so callers cannot tell it from an empty value; where that
// matters they test HasField themselves.
QString FieldText(db::Recordset& rs, const char* field)
{
    const QString f = QString::fromLatin1(field);
    return rs.HasField(f) ? rs.Text(f) : QString();
}

long FieldNumber(db::Recordset& rs, const char* field) { return long(rt::Val(FieldText(rs, field))); }

QString NowText() { return rt::Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// One step of the special fields: a step that fails is passed over.
template <class F>
void Step(const char* proc, F&& f)
{
    // What f changed before it threw stays changed, and the rest of that lambda is skipped. Code
    // that must run regardless of a failure therefore belongs in a Step of its own.
    try {
        f();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kSource, QString::fromLatin1(proc), {}, rt::Err().Description);
    }
}

// Used both to take a code and to give it back, so that the two requests are built alike. The date
// is the day of the call, not a date from the record.
OrderCodeRequest CodeRequest(InputFormState& st, const QString& field, const QString& prefix, const QString& format)
{
    OrderCodeRequest r;
    r.isBill = false;
    r.table = st.TableName;
    r.codeField = field;
    r.dateField = st.DateField;
    r.preCode = prefix;
    r.format = format;
    r.date = rt::Now().date().toString(QStringLiteral("yyyy-MM-dd"));
    r.userID = LoginUser().UserID;
    return r;
}

// A new code of the field by the table's rule; prefix and format given.
QString NewCode(InputFormState& st, InputContext& ctx, const QString& field, const QString& prefix, const QString& format)
{
    const OrderCodeRequest r = CodeRequest(st, field, prefix, format);
    QString code;
    // The code is noted with field, prefix and format joined by line feeds, which is all
    // ReleaseAutoCodes needs to rebuild the request. BarCode with no prefix and format 00000000
    // gives the key "BarCode", an empty part, "00000000". A failure is only logged, and the caller
    // still gets a text to use.
    if (const Result res = TakeOrderCode(ctx.Conn, r, code); !res)
        WriteErrorLog(kSource, QStringLiteral("GetAutoCode"), field, res.reason);
    else if (!code.isEmpty())
        st.TakenCodes.append({field + QLatin1Char('\n') + prefix + QLatin1Char('\n') + format, code});
    return code;
}

// Empty text is not a number here. "0000" passes, while a format with letters such as "yymm0000"
// does not.
bool IsNumberText(const QString& t)
{
    bool ok = false;
    t.toDouble(&ok);
    return ok;
}

// The owner's row and its description (the load's rule of the detail text).
void DetailOfOwner(InputFormState& st, InputContext& ctx, InputLoadOutcome* out)
{
    // Stays null when there is no owner ID or the group table's name is not a plain one, so each
    // use below tests it again.
    db::RecordsetPtr owner;
    if (!st.TableGroup.isEmpty() && IsPlainSqlName(st.TableGroup) && st.ParentID > 0)
        owner = OpenRsByID(int(st.ParentID), ctx.Conn, st.TableGroup);
    // Without out the method ends here, and st.DetailTag also keeps its former value.
    if (!out)
        return;
    // All grid types from 5101 to 5107 describe the owner by the rule of 5101.
    if (owner && HasRow(owner.get()) && st.GridType >= 5101 && st.GridType <= 5107) {
        out->DetailText = GetTextFromRs(5101, *owner, 0).toString();
        out->DetailSet = true;
    }
    // This rule comes second and wins: with GridType 5103 and a GridTypeG above 0, the text made
    // above is replaced by the one for GridTypeG. The tag and DetailSet are set even when no owner
    // row was found.
    if (st.ShowSelObj == 1 || (st.ParentID > 0 && st.GridTypeG > 0)) {
        out->DetailTag = QString::number(st.ParentID);
        // Kept in the state as well because SaveSpecialFields writes it to ObjID when ShowSelObj
        // is 1.
        st.DetailTag = out->DetailTag;
        if (owner && HasRow(owner.get()) && st.GridTypeG > 0)
            out->DetailText = GetTextFromRs(st.GridTypeG, *owner, 0).toString();
        out->DetailSet = true;
    }
}

void LoadSpecialFields(InputFormState& st, InputContext& ctx, db::Recordset* rs, InputLoadOutcome* out)
{
    const bool row = HasRow(rs);
    // Done before the test for a row: an add has none, yet SelectGroup needs the filled list.
    Step("LoadSpecialFields", [&] { FillGroupList(st, ctx); });
    if (!row)
        return;
    Step("LoadSpecialFields", [&] {
        // The owner's name is looked up in the group table through ObjID. This step is skipped
        // when the layout has no ObjName.
        if (Item(ctx, "ObjName") && rs->HasField(QStringLiteral("ObjID"))) {
            st.ParentID = FieldNumber(*rs, "ObjID");
            if (st.ParentID > 0 && IsPlainSqlName(st.TableGroup))
                if (db::RecordsetPtr o = OpenRsByID(int(st.ParentID), ctx.Conn, st.TableGroup); o && HasRow(o.get()))
                    SetText(ctx, "ObjName", FieldText(*o, "Name"));
        }
    });
    Step("LoadSpecialFields", [&] {
        // The control shows a name while its tag carries the ID; SaveSpecialFields reads the tag
        // back into XMID.
        if (rs->HasField(QStringLiteral("XMID")))
            if (ControlItem* it = Item(ctx, "XMName"))
                it->SetTag(QString::number(FieldNumber(*rs, "XMID")));
    });
    Step("LoadSpecialFields", [&] {
        // ParentID is read again because the ObjName step sets it only for layouts with that
        // control. DetailOfOwner needs it set.
        if (rs->HasField(QStringLiteral("ObjID"))) {
            st.ParentID = FieldNumber(*rs, "ObjID");
            DetailOfOwner(st, ctx, out);
        }
    });
    Step("LoadSpecialFields", [&] {
        // These values describe the row that was read. For a copy that is the source, so
        // LoadRecordIntoControls resets ID, BillMan, CheckFlag and FlagE afterwards. CheckFlag
        // keeps its former value when the column is missing.
        st.BillMan = FieldText(*rs, "BillMan");
        if (st.GridType == 4002 && rs->HasField(QStringLiteral("HTSFType")))
            if (ControlItem* it = Item(ctx, "SFKName"))
                it->SetTag(QString::number(FieldNumber(*rs, "HTSFType")));
        st.ID = FieldNumber(*rs, "ID");
        st.LoadedCode = FieldText(*rs, "Code");
        if (rs->HasField(QStringLiteral("CheckFlag")))
            st.CheckFlag = FieldNumber(*rs, "CheckFlag");
        if (st.ShowExec == 1)
            st.FlagE = FieldNumber(*rs, "FlagE");
    });
}

// The stored password shown plain in Pwd and its confirmation.
void LoadPwdControls(InputFormState& st, InputContext& ctx, db::Recordset* rs)
{
    // Called after the general transfer, so the decoded text is what stays in both controls.
    if (!HasRow(rs) || !rs->HasField(QStringLiteral("Pwd")) || (st.Oper != 3 && st.Oper != 8))
        return;
    const QString plain = DecodePwd(rs->Text(QStringLiteral("Pwd")));
    SetText(ctx, "Pwd", plain);
    SetText(ctx, "PwdEx", plain);
}

// Expects the controls' values to be in rs already, since several rules read the row to see
// whether a column is still empty. Every rule runs in its own Step: one that fails is logged, the
// others still run, and the store goes on to its Update.
void SaveSpecialFields(InputFormState& st, InputContext& ctx, db::Recordset& rs)
{
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const QString name = rs.FieldName(i);
        const QString lower = name.toLower();
        Step("SaveSpecialFields", [&] {
            // One column takes at most one branch of this chain. GroupID gets the owner only when
            // the layout has no GroupID control; otherwise the operator's choice stands.
            if (lower == QLatin1String("objid") && st.ParentID > 0)
                rs.SetValue(i, qlonglong(st.ParentID));
            else if (lower == QLatin1String("groupid") && !Item(ctx, "GroupID") && st.ParentID > 0)
                rs.SetValue(i, qlonglong(st.ParentID));
            else if (lower == QLatin1String("xmid")) {
                if (ControlItem* it = Item(ctx, "XMName"))
                    rs.SetValue(i, qlonglong(rt::Val(it->Tag())));
            } else if (lower == QLatin1String("htsftype") && st.GridType == 4002 && !Item(ctx, "HTSFType")) {
                if (ControlItem* it = Item(ctx, "SFKName"))
                    rs.SetValue(i, qlonglong(rt::Val(it->Tag())));
            } else if (db::GetFieldKind(rs.FieldType(i)) == 2 && !ctx.Ctrls->GetItem(name) && rs.Text(name).isEmpty()) {
                // An empty column of kind 2 without a control ends up here. An empty LRDate gets
                // the time of the save, and one whose name is not in the list gets Null.
                static const QStringList now = {"billdate", "lrdate", "bookindate", "jddate"};
                rs.SetValue(i, now.contains(lower) ? QVariant(rt::Now()) : QVariant());
            }
        });
    }
    auto has = [&](const char* f) { return rs.HasField(QString::fromLatin1(f)); };
    Step("SaveSpecialFields", [&] {
        if (has("SName")) {
            // Text in the control wins, even when it is empty. Only a layout without SName has the
            // initials built from the Name already stored in the row.
            if (ControlItem* it = Item(ctx, "SName"))
                rs.SetValue(QStringLiteral("SName"), it->Text());
            else
                rs.SetValue(QStringLiteral("SName"), GetPyInitials(FieldText(rs, "Name")));
        }
    });
    Step("SaveSpecialFields", [&] {
        if (has("Pwd")) {
            // Without a Pwd control an add stores the encoded empty text, but a change leaves the
            // column alone, so a layout lacking the control does not overwrite the stored
            // password.
            ControlItem* it = Item(ctx, "Pwd");
            if (it || st.IsAdd())
                rs.SetValue(QStringLiteral("Pwd"), EncodePwd(it ? it->Text() : QString()));
        }
    });
    Step("SaveSpecialFields", [&] {
        // A status already in the row is kept. With the control present its text is taken even if
        // empty; the fixed text serves layouts without it.
        if (has("AuthStatus") && FieldText(rs, "AuthStatus").isEmpty()) {
            ControlItem* it = Item(ctx, "AuthStatus");
            rs.SetValue(QStringLiteral("AuthStatus"), it ? it->Text() : QStringLiteral("未提交/未通过"));
        }
    });
    Step("SaveSpecialFields", [&] {
        // Left out when Oper is 3, so saving a change does not move the record under another
        // parent.
        if (has("ParentID") && st.PID != 0 && st.Oper != 3)
            rs.SetValue(QStringLiteral("ParentID"), qlonglong(st.PID));
    });
    Step("SaveSpecialFields", [&] {
        if (has("RelID") && st.RelID != 0)
            rs.SetValue(QStringLiteral("RelID"), qlonglong(st.RelID));
    });
    Step("SaveSpecialFields", [&] {
        if (has("BillMan") && FieldText(rs, "BillMan").isEmpty() && !Item(ctx, "BillMan"))
            rs.SetValue(QStringLiteral("BillMan"), LoginUser().UserName);
    });
    Step("SaveSpecialFields", [&] {
        // Drawn only now because no control could show it earlier. It goes through NewCode, so it
        // is listed in TakenCodes like the codes drawn at load.
        if (has("BillCode") && FieldText(rs, "BillCode").isEmpty() && !Item(ctx, "BillCode"))
            rs.SetValue(QStringLiteral("BillCode"), NewCode(st, ctx, QStringLiteral("BillCode"), st.PreCode, st.Format));
    });
    Step("SaveSpecialFields", [&] {
        // Only the first matching branch runs. Amount is read from the row, so it is the value the
        // general transfer has just put there.
        if (st.GridType == 5106 && has("IsMain")) {
            rs.SetValue(QStringLiteral("AmountDJ"), FieldText(rs, "Amount"));
            rs.SetValue(QStringLiteral("IsMain"), 1);
        } else if ((st.GridType == 5101 || st.GridType == 5301) && has("AmountDJ")) {
            rs.SetValue(QStringLiteral("AmountDJ"), FieldText(rs, "Amount"));
        } else if (st.GridType == 5115) {
            rs.SetValue(QStringLiteral("AuthMan"), LoginUser().UserName);
            rs.SetValue(QStringLiteral("AuthTime"), rt::Now());
        }
    });
    Step("SaveSpecialFields", [&] {
        // Comes after the column loop on purpose: when ShowSelObj is 1, the owner in DetailTag
        // replaces the ParentID the loop may have put in ObjID.
        if (st.ShowSelObj == 1 && has("ObjID"))
            rs.SetValue(QStringLiteral("ObjID"), qlonglong(rt::Val(st.DetailTag)));
    });
}

// The columns of a table that take Null (lower case): the file's table
// description, or the server's column list. Empty when it cannot be read.
QSet<QString> NullableColumns(db::Connection* c, const QString& table)
{
    QSet<QString> out;
    if (!c || table.isEmpty())
        return out;
    db::RecordsetPtr rs;
    if (c->Kind() == db::KindServer)
        rs = c->OpenRecordset(QStringLiteral("Select column_name, is_nullable From information_schema.columns "
                                             "Where table_schema = current_schema() And table_name = ?"),
                              {table.toLower()});
    else
        rs = c->OpenRecordset(QStringLiteral("PRAGMA table_info(") + table + QStringLiteral(")"));
    if (!rs)
        return out;
    for (; !rs->Eof(); rs->MoveNext()) {
        if (c->Kind() == db::KindServer) {
            if (rs->Text(QStringLiteral("is_nullable")).compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0)
                out.insert(rs->Text(QStringLiteral("column_name")).toLower());
        } else if (rs->Value(QStringLiteral("notnull")).toInt() == 0 && rs->Value(QStringLiteral("pk")).toInt() == 0) {
            // SQLite can report notnull 0 for a primary key declared without Not Null, which is
            // why pk must be 0 too.
            out.insert(rs->Text(QStringLiteral("name")).toLower());
        }
    }
    return out;
}

// An empty text box of a numeric column that takes Null stores Null, not 0.
void EmptyNumbersAsNull(InputContext& ctx, const QString& table, db::Recordset& rs)
{
    QSet<QString> nullable;
    // A flag of its own, since an empty set is also a valid answer. The query runs once at most,
    // and not at all when no box qualifies.
    bool read = false;
    for (ControlItem* it : ctx.Ctrls->Items()) {
        // Spaces count as empty. Controls that are not text boxes, or whose field the row lacks,
        // are left as the general transfer set them.
        if (it->ControlType != ctlTextBox || !it->Text().trimmed().isEmpty() || !rs.HasField(it->FieldName))
            continue;
        if (db::GetFieldKind(rs.FieldType(it->FieldName)) != 1)
            continue;
        if (!read) {
            nullable = NullableColumns(ctx.Conn, table);
            read = true;
        }
        // A column that refuses Null, or a table whose description could not be read, keeps the
        // value already in the row.
        if (nullable.contains(it->FieldName.toLower()))
            rs.SetValue(it->FieldName, QVariant());
    }
}

} // namespace

void ReleaseAutoCodes(InputFormState& st, InputContext& ctx)
{
    // Gives back every code still listed. StoreControlsIntoRecord does not take stored codes off
    // the list, so that is up to the caller before this runs.
    for (const auto& [key, code] : st.TakenCodes) {
        // Undoes the key built in NewCode; an empty prefix survives the split as an empty middle
        // part.
        const QStringList parts = key.split(QLatin1Char('\n'));
        const OrderCodeRequest r = CodeRequest(st, parts.value(0), parts.value(1), parts.value(2));
        if (const Result res = ReleaseOrderCode(ctx.Conn, r, code); !res)
            WriteErrorLog(kSource, QStringLiteral("ReleaseAutoCodes"), code, res.reason);
    }
    // Cleared even when a release failed, so that a second call does not give the same code back
    // twice.
    st.TakenCodes.clear();
}

void FillGroupList(InputFormState& st, InputContext& ctx)
{
    ControlItem* it = Item(ctx, "GroupID");
    // IsLoadList stops a second fill, which would clear the list and with it the operator's
    // choice.
    if (!it || it->IsLoadList || st.TableGroup.isEmpty() || !it->cmbBox || !IsPlainSqlName(st.TableGroup))
        return;
    const QString lower = st.TableGroup.toLower();
    static const QStringList scoped = {"pub_cusgroup", "equip_group", "mem_group", "ht_group", "rs_empgroup", "sys_ugroup"};
    QString filter;
    // Only the listed tables are limited by permission, and not for grid type 6082. An empty
    // filter leads to the query without a Where, which reads the whole table.
    if (scoped.contains(lower) && st.GridType != 6082)
        filter = GetGroupPermSql(st.TableGroup, QStringLiteral("ID"), 0, st.MsgID, 0);
    const QString sql = filter.trimmed().isEmpty()
                            ? QStringLiteral("Select * From ") + st.TableGroup + QStringLiteral("  Order By ParentID,OrderNo")
                            : QStringLiteral("Select * From ") + st.TableGroup + QStringLiteral(" Where ") + filter +
                                  QStringLiteral("  Order By ParentID, OrderNo");
    it->cmbBox->Clear();
    LoadComboListBySql(it->cmbBox, ctx.Conn, sql, QStringLiteral("Name"));
    // Set after the load, so that a load that throws leaves the flag off and the next call tries
    // again.
    it->IsLoadList = true;
}

bool SelectGroup(InputContext& ctx, long groupID)
{
    ControlItem* it = Item(ctx, "GroupID");
    if (!it || !it->cmbBox)
        return false;
    forms::ComboBox* c = it->cmbBox;
    // Compares the ID stored with each entry, not its text. When none matches, the present choice
    // is left as it is.
    for (int i = 0; i < c->ListCount(); ++i)
        if (c->ItemData(i) == groupID) {
            c->SetListIndex(i);
            return true;
        }
    return false;
}

void GetAutoCode(InputFormState& st, InputContext& ctx)
{
    // Two steps, so that a failure with Code or BillCode does not keep BarCode from getting its
    // number.
    Step("GetAutoCode", [&] {
        if (st.AutoCode) {
            if (ControlItem* it = Item(ctx, "Code"); it && st.GridType != 6020)
                it->SetText(NewCode(st, ctx, QStringLiteral("Code"), st.PreCode, st.Format));
            if (ControlItem* it = Item(ctx, "BillCode"))
                it->SetText(NewCode(st, ctx, QStringLiteral("BillCode"), st.PreCode, st.Format));
        }
    });
    Step("GetAutoCode", [&] {
        // Does not depend on AutoCode and uses no prefix. A Format of "0000" is used as it stands;
        // one with letters is replaced by eight zeros.
        if (ControlItem* it = Item(ctx, "BarCode"))
            it->SetText(NewCode(st, ctx, QStringLiteral("BarCode"), QString(),
                                IsNumberText(st.Format) ? st.Format : QStringLiteral("00000000")));
    });
}

Result LoadRecordIntoControls(InputFormState& st, InputContext& ctx, db::Recordset* rs, InputLoadOutcome* out)
{
    if (!ctx.Ctrls)
        return Result::Fail(QStringLiteral("没有输入控件"));
    try {
        // The owner first: the defaults read it (the equipment's running hours).
        ctx.OwnerID = st.ParentID > 0 ? st.ParentID : 0;
        // Must come before the branches below: it fills the group list that SelectGroup searches
        // and may change ParentID.
        LoadSpecialFields(st, ctx, rs, out);
        if (st.Oper == 2) {
            // The group the record is filed under, then the table's defaults and codes.
            Step("PreLoadSerialControl", [&] {
                if (st.ParentID > 0)
                    SelectGroup(ctx, st.ParentID);
                if (ControlItem* it = Item(ctx, "ObjID"))
                    it->SetText(QString::number(st.ParentID));
            });
            Step("PreLoadSerialControl", [&] { inputrules::ApplyDefaults(ctx); });
            // After the defaults, so that a new code replaces a default in the same control.
            GetAutoCode(st, ctx);
        }
        if (st.Oper == 8) {
            // The source's values go in first; the lines that follow then overwrite those the copy
            // must not keep.
            if (HasRow(rs))
                SerialAdoRs(ctx.Ctrls, rs, true);
            if (st.GridType == 6020)
                SetText(ctx, "BarCode", NewCode(st, ctx, QStringLiteral("BarCode"), st.PreCode, st.Format));
            if (st.GridType == 6080) {
                SetText(ctx, "BarCode", NewCode(st, ctx, QStringLiteral("BarCode"), QString(), st.Format));
                SetText(ctx, "GBCode", NewCode(st, ctx, QStringLiteral("GBCode"), QString(), st.Format));
            }
            SetText(ctx, "BookInDate", NowText());
            GetAutoCode(st, ctx);
            SetText(ctx, "AuthResult", QString());
            SetText(ctx, "AuthStepNo", QStringLiteral("0"));
            SetText(ctx, "AuthStatus", QString());
            SetText(ctx, "AuthMan", QString());
            SetText(ctx, "NextAuthMan", QString());
            // The copy is a new record: it has no ID and no maker yet.
            st.ID = 0;
            st.BillMan.clear();
            st.CheckFlag = 0;
            st.FlagE = 0;
        } else if (HasRow(rs)) {
            // An add that was handed a current row also gets here, and the row's values then go
            // over its defaults.
            SerialAdoRs(ctx.Ctrls, rs, true);
        }
        LoadPwdControls(st, ctx, rs);
        // Set last, when a copy's ID is already 0 and ParentID may have come from the row's ObjID.
        ctx.RecordID = st.ID;
        ctx.OwnerID = st.ParentID > 0 ? st.ParentID : 0;
        return Result::Ok();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kSource, QStringLiteral("SerialControls"), QStringLiteral("|"), rt::Err().Description);
        return Result::Fail(rt::Err().Description);
    }
}

Result StoreControlsIntoRecord(InputFormState& st, InputContext& ctx, db::Recordset& rs, bool update)
{
    if (!ctx.Ctrls)
        return Result::Fail(QStringLiteral("没有输入控件"));
    try {
        // The pending edit is dropped here, so neither the special fields nor Update see a
        // half-filled row.
        if (!SerialAdoRs(ctx.Ctrls, &rs, false)) {
            rs.CancelUpdate();
            return Result::Fail();
        }
        // Runs before the special fields, so that values they set are not emptied again. The name
        // test is what NullableColumns relies on.
        if (IsPlainSqlName(st.TableName))
            EmptyNumbersAsNull(ctx, st.TableName, rs);
        SaveSpecialFields(st, ctx, rs);
        if (update)
            rs.Update();
        return Result::Ok();
    } catch (const rt::Error& e) {
        // An Update that was refused can leave the edit open; it is cancelled so that the
        // recordset is not left in the middle of an edit.
        if (rs.EditPending())
            rs.CancelUpdate();
        WriteErrorLog(kSource, QStringLiteral("SerialControls"), QStringLiteral("|"), e.description());
        // The error's number is passed on as well, which the general handler below cannot do.
        return Result::Fail(e.description(), e.number());
    } catch (const std::exception& e) {
        WriteErrorLog(kSource, QStringLiteral("SerialControls"), QStringLiteral("|"), QString::fromLocal8Bit(e.what()));
        return Result::Fail(QString::fromLocal8Bit(e.what()));
    }
}
