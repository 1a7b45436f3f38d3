#pragma once
// The field value lists: what the drop-down list of a field holds, decided by
// the field's name alone — a fixed list of captions with item codes, the rows
// of a master table, or the entries of a classification list (Pub_TypeList /
// Pub_TypeDetail of the account set) — and the classification list that
// belongs to a field.
//
// Nothing is held between calls: every fill reads the account set again, so
// a list edited in the classification-list editor shows at the next fill.
// What the fill leaves behind is in the combo box: its entries, its choice,
// its text (for "billman") and its tag (the list's identifier after a
// classification list was read, "0" when none was remembered).
//
// Values typed or stored by operators (list codes, field names) reach the
// statements as bound parameters.
#include <QList>
#include <QString>
#include <functional>

namespace forms { class ComboBox; }
namespace db { class Connection; }

// Fills the combo box from the field name (any letter case). clear removes
// the entries first; otherwise the new ones are appended. param is read by
// "periodunit" and "flowcurstep" (the caller's grid type) and by "changetype"
// (the bill's in/out type); other callers pass 0. Never shows a message: a
// step that fails is passed over; a classification list whose entries cannot
// be read writes one error-log line ("mdlSystem", "LoadCmbList").
void LoadCmbList(forms::ComboBox* cmb, const QString& field, bool clear = true, long param = 0);

// The identifier of the field's classification list. When the account set
// has none, the operator is asked whether to add it; Cancel gives 0, OK adds
// the row (GridType 12, Code and Name the list code) with an identifier below
// every one in use and never 0, and gives it. 0 as well when the table cannot
// be read or the row cannot be stored (written to the error log).
long GetTypeListIDByField(const QString& field);

// The list code GetTypeListIDByField looks for ("InDepartMent" -> "Department").
QString TypeListCodeOfField(const QString& field);

// The operator's data-scope condition of GetGroupPermSql (security/
// Permissions.h) over a grouped table ("GroupID In (3,5,0)"), " 1=1" where
// that condition is empty, so that it can always follow " Where " or " And ".
QString GroupScopeCondition(const QString& groupTable, const QString& field);

// Member mode: 1 makes the customer lists read the member table Member in
// place of Pub_Customer. 0 at start; the customer picker sets it.
int& glngUseMember();

// The rate types of the "ratetype" list, in their order; empty until
// something fills it.
struct RateTypeItem {
    QString Name;
    int ID = 0;
};
QList<RateTypeItem>& gdicRateType();
