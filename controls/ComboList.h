#pragma once
// Combo box list helpers: a history list that keeps the last eight entries,
// and the loaders that fill a list from a table, a statement or an open
// record set, one entry per row: the display column as the caption, the row's
// ID (rounded, halves to even; 0 when empty, not a number or missing) as the
// item data. The loaders only append; they never remove an entry.
//
// Remembered position: with select set, the loaders then choose the position
// the settings store keeps under the key (GetRegSetting, default 0; negative
// counts as 0, past the end chooses the last entry). An empty key stands for
// the form's name followed at once by the combo box's name. The forms store
// the position themselves when the operator changes the choice.
//
// Errors: a failed open of the statement, and any error other than 381 (a bad
// index) and 3265 (a missing column), end the loader after one line in the
// error log ("mdlControl", "LoadComboListBySql", context the display column,
// "|" and the statement); nothing is shown. A statement without rows leaves
// the combo box as it was, also its choice. A row whose display column cannot
// be read adds no entry.
#include "platform/db/Recordset.h"
#include <QString>

namespace forms { class ComboBox; }
namespace db { class Connection; }

// The index of the entry equal to text (case-insensitive), the list unchanged;
// otherwise inserts text as entry 0, drops entry 8 when the list then holds
// nine or more, and returns 0.
int AddToComboBoxList(forms::ComboBox* combo, const QString& text);

// A row's ID as item data: rounded, halves to even; 0 when empty, not a
// number or outside the 32-bit range.
int ComboItemData(const QVariant& v);

// "Select * From " + table + " Order By OrderNo", loaded as by LoadComboListBySql.
void LoadComboListByTable(forms::ComboBox* combo, db::Connection* conn, const QString& table, const QString& field,
                          const QString& selKey = {}, bool select = false);

// The rows of the statement.
void LoadComboListBySql(forms::ComboBox* combo, db::Connection* conn, const QString& sql, const QString& field,
                        const QString& selKey = {}, bool select = false);

// The rows of an open record set from its current row to its end. Reports
// nothing: a failing step is passed over.
void LoadComboListByRs(forms::ComboBox* combo, const db::RecordsetPtr& rs, const QString& field,
                       const QString& selKey = {}, bool select = false);

