#pragma once
// Importing rows into a master table (customers, vendors, employees,
// members, goods, …) or into a type tree: the engine behind the import
// wizard, without widgets.
//
// The caller streams the rows (ImpRequest::rows: one source row of typed
// cells at a time, as io/SheetSource.h reads them: QString, double,
// QDate/QDateTime, bool, a null QVariant for an empty cell) and says which
// source column feeds which field (ImpRequest::columnKeys: the field name,
// "GroupName" for the group's name, empty for a column not imported).
//
// One run is one transaction: it writes every row it accepts or, when it
// fails or is cancelled (the duplicate question answered Cancel, the
// feedback's cancel), nothing at all. A row the database or the field rules
// refuse is left out and listed with its reason; the run goes on with the
// next row. Values go into the statements bound, never pasted.
//
// Rules of a row:
//   - new records take identifiers from the table's numbering (GetNewID of
//     the group trees, safe with several workstations on a server set),
//     counted up by one per record written;
//   - ObjID and GroupID get the request's group, or with autoGroup the ID
//     of the first group (by OrderNo) whose name equals the row's
//     "GroupName" cell exactly (0 when none does);
//   - Code and Name as read (not trimmed); other texts trimmed; numbers
//     and dates parsed strictly: a cell that is not a number or not a date
//     refuses the row, an empty one gives Null (an empty date gives today
//     with dftDate); truth values from True/False, 是/否, 1/0 and the like;
//   - with checkCode / checkName a code or name already stored (rows of
//     this run included) asks the caller: Yes writes it, No leaves the row
//     out, Cancel ends the run with nothing written;
//   - a row the table's unique index refuses for its code or name is
//     stored with "_B" appended to its Code and Name (then "_C" … "_Z" while
//     it is refused again); only that row is renamed; a row still refused,
//     or refused for another unique field, is listed;
//   - a row whose imported cells are all empty (a blank line) is passed
//     over;
//   - merge (mergeByCode): a row updates the stored record of its Code
//     (the first by ID) and writes only the fields it has a column for;
//     a code not stored leaves the row out (listed as not found).
//
// Before anything is written the run fails, with the text to show, when a
// column it needs has no match: "GroupName" with autoGroup, "Name" in the
// tree variant, "Code" with mergeByCode. A source without data rows ends at
// once: success, nothing written, no message. A whole-number field takes
// no fraction and no number beyond its range (the row is refused).
#include "core/Result.h"
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

namespace db { class Connection; class Recordset; }
namespace rt { class Feedback; }

// The wizard's import options.
struct ImpOptions {
    bool checkCode = false;      // "编码相同时弹出提示"
    bool checkName = false;      // "名称相同时弹出提示"
    bool codeAuto = false;       // "根据编码自动填充信息" (grid lines only; not read here)
    bool dftDate = false;        // "日期为空时默认为当前日期"
    bool mergeByCode = false;    // "编码相同时合并导入内容"
    bool insertAfterRow = false; // "导入内容插入到选定行之后" (the caller's reload; not read here)
    bool autoGroup = false;      // "自动匹配分组"
};

// One source row as the row source hands it over.
struct ImpRow {
    QVector<QVariant> cells; // by source column
    int sourceRow = 0;       // the row's number for the refusal list; 0: counted by the run (1, 2, …)
};

// Gives the next row; false when there is none left or the source failed
// (ImpRequest::sourceError then tells why).
using ImpRowSource = std::function<bool(ImpRow* row)>;

enum class ImpAnswer { Yes, No, Cancel };

// A value that is stored already, for the duplicate question.
struct ImpDuplicate {
    int sourceRow = 0;
    QString field;    // "Code" or "Name"
    QString value;    // as shown (a code trimmed, line breaks taken out)
    QString question; // "已经存在记录[…]是否继续导入！" (payments: without brackets)
};
using ImpAskDuplicate = std::function<ImpAnswer(const ImpDuplicate& duplicate)>;

struct ImpRequest {
    db::Connection* connection = nullptr; // null: the open account set (gDbAdo())
    QString table;       // target table
    QString groupTable;  // group table (master records, for autoGroup); owner table (payments)
    int gridType = 0;    // target grid type (its GridDisp keys are the field names)
    long groupID = 0;    // group of the new records (ObjID, GroupID); payments: GroupID
    long parentID = 0;   // payments: the owner of rows that name none
    bool tree = false;   // type-tree variant: Name is the key column
    ImpOptions options;
    QVector<QString> columnKeys; // source column → field key ("" = not imported)
    ImpRowSource rows;
    qint64 rowCount = -1;        // rows the source holds, for the progress (-1: not known)
    ImpAskDuplicate askDuplicate; // null: every question answered Yes
    rt::Feedback* feedback = nullptr;
    std::function<QDate()> today; // null: the system clock
    // Read after the source ends: a failure of the source (a file that broke
    // off) fails the run, with nothing written.
    std::function<Result()> sourceError;
};

// A row left out, with why.
struct ImpRefusal {
    int sourceRow = 0;
    QString reason;
};

// A row stored under another code or name than it had.
struct ImpRenamed {
    int sourceRow = 0;
    QString code, name;       // as the row had them
    QString newCode, newName; // as stored
};

struct ImpOutcome {
    Result result;           // a failure: nothing was written
    bool canceled = false;   // the operator ended the run (result fails without a reason)
    int inserted = 0;
    int merged = 0;
    int declined = 0;        // rows left out by a No answer
    int blank = 0;           // rows whose imported cells were all empty: no record made
    QVector<ImpRefusal> refused;
    QVector<ImpRenamed> renamed;
    long firstNewID = 0;     // 0 when no record was added
    long lastNewID = 0;      // the records added have the IDs firstNewID..lastNewID, no gap
    QVector<long> newIDs;    // the records added, in import order (the caller's reload)
    QVector<long> mergedIDs; // the records changed by merge
    // "已成功导入" + count + "记录！对于重复记录系统会自动加上后缀字母"
    // (the tree variant adds ",请退出后重新加载窗体！"); empty on failure.
    QString message;
};

// Master records (or, with tree, the rows of a type tree).
ImpOutcome ProcInsDataEx(const ImpRequest& request);

// The records a run added, in ID order, for the caller's reload (only those:
// rows other workstations add later are not among them); a record set with
// no row when the run added none; null when the statement fails (the reason
// in the connection's LastError()).
std::shared_ptr<db::Recordset> OpenImportedRecords(db::Connection& c, const QString& table, const ImpOutcome& outcome);

// The strict readings of a cell, shared with the payments import.
// A number: a double cell, or a text that is a number as a whole (blanks
// around it, thousands separators between digits allowed). ok false: not a
// number; an empty cell gives a null QVariant with ok true.
QVariant ImpNumber(const QVariant& cell, bool* ok);
// A date: a QDate/QDateTime cell, or a text as yyyy-MM-dd, yyyy/M/d,
// yyyy.M.d or yyyy年M月d日, optionally followed by H:mm[:ss]. Null for an
// empty cell.
QVariant ImpDate(const QVariant& cell, bool* ok);
// A truth value: a bool cell, a number (0 false, else true), or the texts
// True/False, 是/否, Yes/No, Y/N, 1/0, -1, √/×. Null for an empty cell.
QVariant ImpBool(const QVariant& cell, bool* ok);
// A cell as text: numbers without a needless ".0", dates yyyy-MM-dd.
QString ImpText(const QVariant& cell);
