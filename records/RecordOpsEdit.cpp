/*
 * Runs the record input form for one record and reports how it closed. Each entry point finds its
 * record from the caller or the grid's current row, opens a record set for it, fills a set-up, and
 * then takes a new form through Init, the extra setters, ShowModal and Ret in that order.
 * Exceptions end in the error log instead of reaching the window that asked. The result starts at
 * 0 and changes only when Ret is read, so an error before that point reports that nothing was
 * done.
 */
#include "records/RecordOpsEdit.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "records/RecordInputForm.h"
#include "records/RecordOpsLog.h"
#include "security/Permissions.h"
#include <QRegularExpression>
#include <exception>

namespace {

bool plainName(const QString& name)
{
    // Table names are joined into SQL text, so openRecord runs no statement for a name that fails
    // this pattern.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

// A cell of the row by column key; empty when the grid has no such column.
QString cell(const grid::GridModel* g, int row, const char* key)
{
    // A missing column gives empty text, which reads as the number 0; a grid without an "ID"
    // column therefore counts as having no record selected.
    const int c = g->ColIndex(QString::fromLatin1(key));
    return c < 0 ? QString() : g->TextMatrix(row, c);
}

long number(const QString& text) { return long(rt::Val(text)); }

// The current data row of the grid, or -1.
int currentRow(const grid::GridModel* g)
{
    if (!g)
        return -1;
    const int r = g->Row();
    // Fixed rows are headings. Row 0 is refused even when the grid has no fixed rows, so callers
    // can test for a row above 0.
    return r >= g->FixedRows() && r < g->Rows() && r > 0 ? r : -1;
}

// Opens the record (id -1: the empty set of an add) on conn; a set that will
// not open is written to the error log and the form goes on without one. A
// table the set does not hold (of a module this build leaves out) opens
// nothing and is no error of the run: the form goes on without a set.
db::RecordsetPtr openRecord(db::Connection* conn, const QString& table, long id, const char* proc)
{
    // Built before the checks so that the error log can show it even when it was not run. The
    // order of the checks matters: the connection is tested before it is used, and the name before
    // it is looked up. Inside a transaction the lookup is skipped, so an absent table is then
    // reported as a failed open.
    const QString sql = QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=? Order By ID");
    db::RecordsetPtr rs;
    QString why;
    if (!conn)
        why = QStringLiteral("没有打开的帐套");
    else if (plainName(table) && !conn->InTransaction() && !conn->TableExists(table) && !conn->ViewExists(table))
        return nullptr;
    else if (!plainName(table))
        why = QStringLiteral("表名无效：") + table;
    else if (!(rs = conn->OpenRecordset(sql, {qlonglong(id)})))
        why = conn->LastError();
    if (!rs)
        WriteErrorLog("mdlDoc", QString::fromLatin1(proc), sql, why);
    return rs;
}

void logFailure(const char* proc, const QString& why)
{
    WriteErrorLog("mdlDoc", QString::fromLatin1(proc), QString(), why);
}

} // namespace

int RightOfOperation(int oper)
{
    // A copy creates a record, so it needs the add right; opening for change needs no more than
    // browsing, while 5 is tested as 5.
    if (oper == 8)
        return operAdd;
    if (oper == 3)
        return operBrowse;
    return oper;
}

int ObjectAddEdit(const RecordEditCall& call)
{
    int result = 0;
    try {
        // Stands before any record set or form exists, so a refusal leaves nothing to undo.
        if (call.MsgID > 0 && IsOperDeniedMsg(call.MsgID, RightOfOperation(call.Oper)))
            return 0;
        long id = 0;
        int level = 0;
        QString code;
        // A record the caller names wins over the grid's current row; it is
        // taken also without a grid (a command naming its record).
        if (call.RecordID > 0) {
            id = call.RecordID;
        } else if (call.Grid) {
            const int row = currentRow(call.Grid);
            if (row > 0) {
                id = number(cell(call.Grid, row, "ID"));
                level = call.Grid->RowOutlineLevel(row);
                code = cell(call.Grid, row, "Code");
            }
        }
        // Operation 8 is not an add here: it needs the selected record as its source. Without a
        // selection 2 goes on with an empty set, while 8 and 3 return 0.
        const bool add = call.Oper == 2;
        if (!add && id < 1)
            return 0;
        db::Connection* conn = call.Conn ? call.Conn : gDbAdo();
        db::RecordsetPtr rs = openRecord(conn, call.TableName, add ? -1 : id, "ObjectAddEdit");

        std::unique_ptr<RecordInputForm> form = NewRecordInputForm();
        // Only a connection the caller named is handed on; otherwise the form keeps using the open
        // account set's.
        if (call.Conn)
            form->SetDbAdo(call.Conn);
        RecordInputSetup setup;
        setup.Oper = call.Oper;
        setup.GridType = call.GridType;
        setup.ParentID = call.ParentValue;
        setup.Grid = call.Grid;
        setup.Rs = rs;
        setup.Detail = call.Detail;
        setup.ParentRs = call.ParentRs;
        setup.TableGroup = call.TableGroup;
        setup.MsgID = call.MsgID;
        // Init comes before the other setters and the showing, because it puts the result back to
        // "not saved".
        form->Init(setup);
        form->SetNeedAuth(call.NeedAuth);
        // The level comes from the grid's outline. A selected row with ID 15 at level 0 gives the
        // new record parent 15; at level 1 the operator gets the message and the form is destroyed
        // unshown.
        if (call.AddChild == 1) {
            if (level > 0) {
                ui::MsgBox(QStringLiteral("只能增加一个层次的子节点，请移动到该节点的父节点再点击增加子节点！"),
                           ui::vbExclamation);
                return 0;
            }
            form->SetPID(id);
        }
        if (call.RelID > 0)
            form->SetRelID(call.RelID);
        form->ShowModal(call.Owner ? call.Owner : ui::MainShell().OwnerWindow());
        // Read before the reset below, since the result lives in the form.
        result = form->Ret();
        form.reset();
        // The code was taken from the grid before the form opened, so a record changed from A1 to
        // A2 is logged under A1.
        if (result == inputSaved)
            LogRecordAction(add || call.Oper == 8 ? QString() : code,
                            add || call.Oper == 8 ? QStringLiteral("增加") : QStringLiteral("修改"), "ObjectAddEdit");
    } catch (const rt::Error& e) {
        // An error raised after Ret was read, such as one while logging, still returns the form's
        // result.
        logFailure("ObjectAddEdit", e.description());
    } catch (const std::exception& e) {
        logFailure("ObjectAddEdit", QString::fromLocal8Bit(e.what()));
    }
    return result;
}

int ObjectEditFind(grid::GridModel* grid, db::Connection* conn, long msgID)
{
    int result = 0;
    try {
        long id = 0, listID = 0, parentID = 0;
        QString table;
        const int row = currentRow(grid);
        if (row > 0) {
            // Each row of the mixed list names its own table and list type, so both are read from
            // the row rather than passed in.
            id = number(cell(grid, row, "OrderID"));
            listID = number(cell(grid, row, "OrderType"));
            parentID = number(cell(grid, row, "ObjID"));
            table = cell(grid, row, "TableName").trimmed();
        }
        // Also covers a missing grid and a current row that is a heading, since the identifier
        // then stays 0.
        if (id < 1)
            return 0;
        db::RecordsetPtr rs = openRecord(conn ? conn : gDbAdo(), table, id, "ObjectEditFind");
        std::unique_ptr<RecordInputForm> form = NewRecordInputForm();
        if (conn)
            form->SetDbAdo(conn);
        RecordInputSetup setup;
        setup.Oper = 3;
        setup.GridType = listID;
        setup.ParentID = parentID;
        setup.Grid = grid;
        setup.Rs = rs;
        setup.MsgID = msgID;
        form->Init(setup);
        form->ShowModal(ui::MainShell().OwnerWindow());
        result = form->Ret();
    } catch (const rt::Error& e) {
        logFailure("ObjectEditFind", e.description());
    } catch (const std::exception& e) {
        logFailure("ObjectEditFind", QString::fromLocal8Bit(e.what()));
    }
    return result;
}

int ObjectAddExec(grid::GridModel* grid, const QString& planTable, long parentID, const QString& detail)
{
    int result = 0;
    try {
        // Lowered once so that the plan table matches in whatever letter case it is given.
        const QString plan = planTable.toLower();
        QString target;
        long listID = 0;
        if (plan == QLatin1String("equip_wxjh")) {
            target = QStringLiteral("Equip_WX");
            listID = 6003;
        } else if (plan == QLatin1String("equip_jyjh")) {
            target = QStringLiteral("Equip_JYJLM");
            listID = 6022;
        } else {
            return 0;
        }
        const int row = currentRow(grid);
        // Without a current row this is 0 and the record is still added, just with no plan row to
        // point back to.
        const long planRow = row > 0 ? number(cell(grid, row, "ID")) : 0;
        db::RecordsetPtr rs = openRecord(gDbAdo(), target, -1, "ObjectAddExec");
        std::unique_ptr<RecordInputForm> form = NewRecordInputForm();
        RecordInputSetup setup;
        setup.Oper = 2;
        setup.GridType = listID;
        setup.ParentID = parentID;
        // Grid stays null in this set-up: the grid at hand lists plan rows, not rows of the target
        // table.
        setup.Rs = rs;
        setup.Detail = detail;
        form->Init(setup);
        form->SetRelID(planRow);
        form->ShowModal(ui::MainShell().OwnerWindow());
        result = form->Ret();
        form.reset();
        if (result == inputSaved)
            LogRecordAction(QString(), QStringLiteral("增加"), "ObjectAddExec");
    } catch (const rt::Error& e) {
        logFailure("ObjectAddExec", e.description());
    } catch (const std::exception& e) {
        logFailure("ObjectAddExec", QString::fromLocal8Bit(e.what()));
    }
    return result;
}
