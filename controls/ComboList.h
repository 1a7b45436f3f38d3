#pragma once
// Combo box list helpers: a history list that keeps the last eight entries,
// and a list filled from a statement with the rows' ID as item data.
#include <QString>

namespace forms { class ComboBox; }
namespace db { class Connection; }

// The index of the entry equal to text (case-insensitive), the list unchanged;
// otherwise inserts text as entry 0, drops entry 8 when the list then holds
// nine or more, and returns 0.
int AddToComboBoxList(forms::ComboBox* combo, const QString& text);

// Adds one entry per row of the statement (display field as text, the row's
// ID as item data) without clearing the list. With restore set it then selects
// the index the settings store keeps under selKey (or form name + combo name
// when selKey is empty), clamped to the list.
void LoadComboListBySql(forms::ComboBox* combo, db::Connection* conn, const QString& sql, const QString& dispField,
                        const QString& selKey = {}, bool restore = false);
