/*
 * Chooses a data source for a combo item from its lower-cased field key and checks an entry
 * against a master table when Enter is pressed. CtrlItems_GotFocus maps the key to a table query
 * or a named value list, loads it, then sets IsLoadList so that later focus events return early.
 * The key yhtype goes through cardTypeRule instead, because its list depends on what another item
 * currently shows. CtrlItems_KeyPress works apart from the lists and queries the main database
 * directly; area lists come from the system database.
 */
#include "controls/DropDown.h"
#include "controls/ComboFill.h"
#include "controls/ComboList.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Session.h"
#include "core/SysDb.h"
#include "grids/PopCodeList.h"
#include "controls/ValueLists.h"
#include "platform/db/Connection.h"
#include "platform/forms/ControlCollection.h"
#include "platform/forms/Intrinsics.h"
#include "platform/runtime/Error.h"

namespace {

bool isOneOf(const QString& key, std::initializer_list<const char*> keys)
{
    for (const char* k : keys)
        if (key == QLatin1String(k))
            return true;
    return false;
}

// The discount type of a member card follows the card kind.
void cardTypeRule(ControlItems* items, ControlItem* item)
{
    // Without a memcardtype item in the collection there is nothing to follow, so the list and the
    // enabled states stay as they are.
    ControlItem* kind = items->GetItem(QStringLiteral("memcardtype"));
    if (!kind)
        return;
    QString text;
    // The combo box is read in preference to the item's own text. If the read fails, text stays
    // empty and the rule is asked with an empty kind.
    rt::PassOver([&] { text = kind->cmbBox ? kind->cmbBox->Text() : kind->Text(); });
    // Either password field may be absent, and each is switched in its own PassOver, so a refusal
    // by pwd does not keep pwdex from being switched.
    auto passwords = [&](bool on) {
        for (const char* f : {"pwd", "pwdex"})
            if (ControlItem* p = items->GetItem(QString::fromLatin1(f)))
                rt::PassOver([&] { p->SetEnabled(on); });
    };
    bool on = true;
    QString sql;
    // on and sql are filled by the call; a false result ends here, before the old list is cleared.
    if (!CardKindDiscountTypes(text, on, sql))
        return;
    rt::PassOver([&] { item->cmbBox->Clear(); });
    rt::PassOver([&] { item->SetEnabled(on); });
    // An empty sql leaves the list cleared, since Clear has already run.
    if (!sql.isEmpty())
        LoadComboListBySql(item->cmbBox, gDbAdo(), sql, QStringLiteral("Name"), QString(), true);
    passwords(on);
}

} // namespace

void CtrlItems_GotFocus(ControlItems* items, ControlItem* item, long param)
{
    if (!items || !item || item->ControlType != ctlComboBox || !item->cmbBox)
        return;
    forms::ComboBox* cmb = item->cmbBox;
    // The text has to be read before loading, because the loaders work on this same combo box; it
    // is put back at the end.
    QString text;
    rt::PassOver([&] { text = item->Text(); });
    const QString key = GetFieldKeyAlias(item->FieldName).toLower();
    // Tested before IsLoadList and left without setting it, so this list is rebuilt at every focus
    // and follows a changed card kind.
    if (key == u"yhtype") {
        cardTypeRule(items, item);
        return;
    }
    // The key corpcity gets no list here, and its IsLoadList flag is not touched.
    if (item->IsLoadList || key == u"corpcity")
        return;
    bool setBack = true;
    const QString name = QStringLiteral("Name");
    if (key == u"corpcountry") {
        LoadComboListBySql(cmb, gDbSys(), QStringLiteral("Select * From AreaGroup Where ParentID=0 Order By OrderNo"), name);
    } else if (isOneOf(key, {"corpprovince", "jiguan"})) {
        LoadComboListBySql(cmb, gDbSys(), QStringLiteral("Select * From AreaGroup Where ParentID=1 Order By OrderNo"), name);
    } else if (isOneOf(key, {"corptype", "corpkind"})) {
        LoadCmbList(cmb, QStringLiteral("CorpKind"), true, 0);
    } else if (isOneOf(key, {"primarybusiness", "trade", "corpindustry"})) {
        LoadCmbList(cmb, QStringLiteral("trade"), true, 0);
    } else if (key == u"nation") {
        LoadCmbList(cmb, QStringLiteral("nation"), true, 0);
    } else if (isOneOf(key, {"empman", "reqman", "pzempman", "oldempman", "newempman"})) {
        LoadComboListBySql(cmb, gDbAdo(), QStringLiteral("Select Top 50 * From RS_Employee Where  1=1"), name, QString(),
                           true);
    } else if (isOneOf(key, {"customer", "j_corpname"})) {
        // With the member setting at 1 the names come from Member without a group restriction;
        // otherwise they come from Pub_Customer, limited by the group scope condition.
        const bool member = glngUseMember() == 1;
        const QString cond =
            member ? QStringLiteral(" 1=1") : GroupScopeCondition(QStringLiteral("Pub_CusGroup"), QStringLiteral("GroupID"));
        LoadComboListBySql(cmb, gDbAdo(),
                           QStringLiteral("Select Top 50 * From ") +
                               (member ? QStringLiteral("Member") : QStringLiteral("Pub_Customer")) +
                               QStringLiteral(" Where ") + cond,
                           name);
    } else if (isOneOf(key, {"vender", "y_corpname"})) {
        LoadComboListBySql(cmb, gDbAdo(),
                           QStringLiteral("Select Top 50 * From Pub_Vender Where ") +
                               GroupScopeCondition(QStringLiteral("Pub_VenGroup"), QStringLiteral("GroupID")),
                           name);
    } else if (key == u"dbid") {
        // Passes FieldName in its own letter case instead of the lower-cased alias, and the
        // earlier text is not restored afterwards.
        LoadCmbList(cmb, item->FieldName, true, 0);
        setBack = false;
    } else {
        // The one branch that hands param on; the named value lists above pass 0.
        LoadCmbList(cmb, key, true, param);
    }
    // Set without looking at what the loaders brought, so an empty list is not tried again until
    // the flag is cleared.
    item->IsLoadList = true;
    if (setBack)
        rt::PassOver([&] { item->SetText(text); });
}

void CtrlItems_KeyPress(ControlItems* items, ControlItem* item, int KeyAscii)
{
    if (KeyAscii != 13 || !items || !item)
        return;
    if (item->ControlType != ctlTextBox && item->ControlType != ctlComboBox && item->ControlType != ctlDTPicker)
        return;
    // Compares the plain field name, not the alias that CtrlItems_GotFocus uses, so an aliased
    // field is not recognised here.
    const QString key = item->FieldName.toLower();
    QString table, groupTable, firstColumn;
    if (key == u"empman") {
        table = QStringLiteral("RS_Employee");
        groupTable = QStringLiteral("RS_EmpGroup");
        firstColumn = QStringLiteral("Code");
    } else if (key == u"vender") {
        table = QStringLiteral("Pub_Vender");
        groupTable = QStringLiteral("Pub_VenGroup");
        firstColumn = QStringLiteral("Name");
    } else {
        return;
    }
    db::Connection* conn = gDbAdo();
    if (!conn)
        return;
    QString typed;
    rt::PassOver([&] { typed = item->Text(); });
    const QString cond = GroupScopeCondition(groupTable, QStringLiteral("GroupID"));
    // For empman this gives "Select * From RS_Employee Where Code=? And " followed by the scope
    // condition; for vender the compared column is Name. Only the typed value is bound; table,
    // column and condition are joined in as text.
    db::RecordsetPtr rs = conn->OpenRecordset(
        QStringLiteral("Select * From ") + table + QStringLiteral(" Where ") + firstColumn + QStringLiteral("=? And ") + cond,
        {typed});
    if (!rs)
        return;
    if (rs->RecordCount() < 1) {
        QString name;
        // The pick list is handed the combo box when the item has one, otherwise the item's
        // general control.
        forms::Control* near = item->cmbBox ? static_cast<forms::Control*>(item->cmbBox) : item->mCtrl.data();
        // A false result ends the look-up with the typed text unchanged; otherwise name holds the
        // choice and is written to the item.
        if (!ShowPopCodeListByTextBoxEx(near, typed, table, name, cond))
            return;
        rt::PassOver([&] { item->SetText(name); });
    }
    rs = conn->OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where Code=?"), {typed});
    if (!rs)
        return;
    if (rs->RecordCount() < 1)
        rt::PassOver([&] {
            if (item->mCtrl && item->mCtrl->Parent())
                forms::FocusNext(*item->mCtrl->Parent());
        });
}
