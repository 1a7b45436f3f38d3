#pragma once
// The record-operations engine: what the windows of master-data records and
// of the record input form ask without widgets. Today it holds
// - the approval flow as bills and records use it (records/ApprovalFlow.h);
// - the lists the common input dialog offers: the permission templates of an
//   account set and the rows of a group table, each row an identifier and a
//   name;
// - the entry rule of the code-and-name dialog and the setting under which
//   the batch edit keeps the field chosen last.
// The operations on one master-data record are in records/RecordOpsEdit.h
// (add, copy, edit, approve through the record input form of
// records/RecordInputForm.h), records/RecordRules.h (the edit and delete
// rules, the delete with its dependents) and records/RecordPickers.h (the
// pickers' set-ups of the browse form, record helpers); their windows stay
// in records/forms/.
#include "core/Result.h"
#include <QList>
#include <QString>

namespace db { class Connection; }

// One row of a list: its ID and its Name.
struct NamedRow {
    int id = 0;
    QString name;
};

// The permission templates of the open account set: the Sys_Users rows
// with IsTemp=1, by ID. A statement the database refuses fails with its
// reason (error number errDatabase); rows read before a failure stay in rows.
Result LoadPermissionTemplates(db::Connection& c, QList<NamedRow>& rows);
// The rows of a group table in their order (OrderNo). The table's name comes
// from the grid's definition, never from the operator; a name that is no
// plain identifier fails without a statement.
Result LoadGroupRows(db::Connection& c, const QString& groupTable, QList<NamedRow>& rows);

// The entry of the code-and-name dialog, trimmed: the name is required
// ("名称不能为空!"), the code may be empty.
Result CheckCodeAndName(QString& code, QString& name);

// The setting under which a batch edit of a grid type keeps the field
// chosen last: form name + "cmbField" + grid type.
QString BatchEditFieldSetting(const QString& formName, int gridType);
