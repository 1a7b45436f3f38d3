#pragma once
// The company information of an account set: the rows of its table Sys_Info
// (ID, OrderNo, Code, Name, Cont, IsOrg), one company parameter per row.
// Rows marked IsOrg are the system's own (the company rows a new set gets):
// they cannot be deleted and keep their codes, which other windows look up.
//
// SaveSysInfo stores the changes of the company-information dialog in one
// transaction: every change or none. It checks before it writes and fails
// with the reason the operator is to be told:
//   - no open connection: NoOpenSetText() (accounts/OpenSet.h);
//   - a row that is no longer in the table: "参数[...]已经不存在，请取消后重新打开！";
//   - a system row deleted or its code changed: "[名称]是系统数据，不能删除！" /
//     "[名称]是系统数据，编码不能修改！";
//   - an empty code: "编码不能为空！" with the row's name;
//   - a code used twice (trimmed, any case): "编码[...]已经存在，请输入其他编码！".
// A failing statement gives the database's reason; nothing is stored then.
#include "core/Result.h"
#include <QList>
#include <QString>
#include <optional>

namespace db { class Connection; }

struct SysInfoRow {
    long ID = 0;
    long OrderNo = 0;
    QString Code;
    QString Name;
    QString Cont;
    bool IsOrg = false;
};

// An edited row, by ID: only the fields given are written.
struct SysInfoEdit {
    long ID = 0;
    std::optional<QString> Code;
    std::optional<QString> Name;
    std::optional<QString> Cont;
};

// A new parameter row (never a system row).
struct SysInfoNew {
    QString Code;
    QString Name;
    QString Cont;
};

struct SysInfoChanges {
    QList<SysInfoEdit> edits;
    QList<SysInfoNew> added;
    QList<long> deleted;
    bool isEmpty() const { return edits.isEmpty() && added.isEmpty() && deleted.isEmpty(); }
};

// The rows in the order the database returns them ("Select * From Sys_Info ").
Result LoadSysInfoRows(db::Connection* c, QList<SysInfoRow>* rows);

// Stores the changes: deletions, then edits, then new rows, which get the
// largest ID + 1 and the largest OrderNo + 1 (each in turn) and IsOrg 0.
// newIDs (when given) gets the identifiers of the added rows in their order.
Result SaveSysInfo(db::Connection* c, const SysInfoChanges& changes, QList<long>* newIDs = nullptr);

// The content of the row with that code (exact), empty when there is none.
QString SysInfoValue(db::Connection* c, const QString& code);
