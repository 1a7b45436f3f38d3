// The sub-record rows of the record input form on both kinds: read into the
// grid, written with the record inside its transaction (kept rows updated
// under their IDs, new rows inserted with the IDs read back into the grid,
// empty rows skipped, rows the grid lost deleted only at the save), taken
// back whole by a failing write; a copy leaves its source's rows alone and
// a cancelled form finds the table as it was. Then the editing rules as
// tables: which cells open an editor, the date a date cell opens on, the
// quantity limits of asset lines and the disposal quantity held to the save.
#include "TestSupport.h"
#include "bills/BillTestSupport.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "platform/forms/Form.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "records/InputSubRows.h"
#include "records/InputSubRowsEdit.h"
#include "SubGridSupport.h"
#include <QApplication>

using namespace billtest;

namespace {

// The grid of the sheet lines: row numbers, then ID, PID, ObjID, IOType,
// IODate, Remark and a column that is no field of the table.
std::unique_ptr<grid::GridModel> lineGrid()
{
    auto g = std::make_unique<grid::GridModel>();
    const QStringList keys{QStringLiteral("ID"),     QStringLiteral("PID"),    QStringLiteral("ObjID"), QStringLiteral("IOType"),
                           QStringLiteral("IODate"), QStringLiteral("Remark"), QStringLiteral("NoField")};
    subgridtest::KeyedColumns(*g, keys);
    g->SetColDataType(5, grid::dtDate);
    return g;
}

InputContext lineContext(grid::GridModel* g, long recordID)
{
    InputContext ctx;
    ctx.Conn = gDbAdo();
    ctx.SubGrid = g;
    ctx.GridType = 6027;
    ctx.TableName = QStringLiteral("Equip_ZCIO");
    ctx.SubTable = QStringLiteral("Equip_IOD");
    ctx.SubTableView = QStringLiteral("v_Equip_IOD"); // no such view: the table is read
    ctx.RelField = QStringLiteral("PID");
    ctx.Oper = 3;
    ctx.RecordID = recordID;
    return ctx;
}

QString cell(grid::GridModel& g, int row, const char* key) { return g.TextMatrix(row, g.ColIndex(QLatin1String(key))); }
void setCell(grid::GridModel& g, int row, const char* key, const QString& t) { g.SetTextMatrix(row, g.ColIndex(QLatin1String(key)), t); }

// The record's lines as "ID:ObjID:IOType:IODate:Remark", by ID.
QStringList linesOf(long pid)
{
    return dbtest::Rows(Db(), QStringLiteral("Select ID, ObjID, IOType, IODate, Remark From Equip_IOD Where PID=%1 Order By ID").arg(pid));
}

Result saveInTransaction(InputContext& ctx, const std::function<bool()>& before = {})
{
    if (!Db().BeginTrans())
        return Result::Fail(Db().LastError());
    if (before && !before()) {
        Db().RollbackTrans();
        return Result::Fail(QStringLiteral("before"));
    }
    const Result r = inputsub::SaveSubRows(ctx);
    if (!r) {
        Db().RollbackTrans();
        return r;
    }
    if (!Db().CommitTrans())
        return Result::Fail(Db().LastError());
    return r;
}

void selectOnly(grid::GridModel& g, const QList<int>& rows)
{
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        g.SetIsSelected(r, rows.contains(r));
}

} // namespace

class TstInputSubRows : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<testsupport::ProgramFolder> m_prog;

    // Record 7 holds lines 11..15, record 8 line 21.
    void openSet(int kind)
    {
        OPEN_REUSED_BILL_SET(m_scratch, kind, (QStringList{QStringLiteral("Equip_IOD"), QStringLiteral("Equip_ZCIO"),
                                                           QStringLiteral("Equip_ZCCZ"), QStringLiteral("EquipMent")}));
        for (int i = 1; i <= 5; ++i)
            QVERIFY(Exec(QStringLiteral("Insert Into Equip_IOD (ID, PID, ObjID, IOType, IODate, Remark) Values (?, 7, ?, '出库', ?, ?)"),
                         {10 + i, 100 + i, QStringLiteral("2026-03-0%1 00:00:00").arg(i), QStringLiteral("行%1").arg(i)}));
        QVERIFY(Exec(QStringLiteral("Insert Into Equip_IOD (ID, PID, ObjID, IOType, Remark) Values (21, 8, 201, '入库', '别的')")));
    }

private slots:
    void initTestCase() { m_prog = std::make_unique<testsupport::ProgramFolder>(true); }
    void cleanupTestCase() { CurrentSession().Reset(); }

    // Load, change, delete, add, save: the table ends as the grid shows it,
    // kept rows under their IDs, the new one under a new ID shown in the grid,
    // empty rows and foreign columns left out, typed values stored by kind.
    void loadEditSave_data() { dbtest::AddKindRows(); }
    void loadEditSave()
    {
        QFETCH(int, kind);
        openSet(kind);
        ui::ScriptedDialogsScope dialogs;
        auto g = lineGrid();
        InputContext ctx = lineContext(g.get(), 7);
        QVERIFY(inputsub::LoadSubRows(ctx));
        QCOMPARE(g->Rows(), 6);
        QCOMPARE(cell(*g, 1, "ID"), QStringLiteral("11"));
        QCOMPARE(cell(*g, 5, "Remark"), QStringLiteral("行5"));

        // Rows 2 and 4 (lines 12 and 14) deleted in the grid: the table keeps them until the save.
        selectOnly(*g, {2, 4});
        dialogs->QueueMsgResult(ui::vbYes);
        QVERIFY(inputsub::DeleteSelectedSubRows(ctx));
        QCOMPARE(g->Rows(), 4);
        QCOMPARE(g->TextMatrix(3, 0), QStringLiteral("3"));
        QCOMPARE(Count(QStringLiteral("Equip_IOD"), QStringLiteral("PID=7")), 5);

        setCell(*g, 1, "Remark", QStringLiteral("改过'的"));
        setCell(*g, 1, "NoField", QStringLiteral("x"));
        const int added = g->AddItem(QStringLiteral("\t\t\t\t入库\t不是日期\t新行"));
        g->AddItem(QString()); // an empty row
        const int blankish = g->AddItem(QStringLiteral("\t\t\t\t \t\t ")); // blanks only
        Q_UNUSED(blankish);
        QVERIFY(saveInTransaction(ctx));

        const QStringList lines = linesOf(7);
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.at(0), QStringLiteral("11|101|出库|2026-03-01|改过'的"));
        QCOMPARE(lines.at(1), QStringLiteral("13|103|出库|2026-03-03|行3"));
        QCOMPARE(lines.at(2), QStringLiteral("15|105|出库|2026-03-05|行5"));
        // The new row: the next ID, read back into the grid with its record; no ObjID and no date stored.
        const QString newID = cell(*g, added, "ID");
        QVERIFY(newID.toLong() > 21);
        QCOMPARE(cell(*g, added, "PID"), QStringLiteral("7"));
        QCOMPARE(lines.at(3), newID + QStringLiteral("|<null>|入库|<null>|新行"));
        QCOMPARE(Value(QStringLiteral("Equip_IOD"), QStringLiteral("ObjID"), QStringLiteral("ID=?"), {newID.toLongLong()}),
                 QStringLiteral("<null>"));
        QCOMPARE(linesOf(8).size(), 1);

        // A second save writes the same rows again, adding nothing.
        QVERIFY(saveInTransaction(ctx));
        QCOMPARE(linesOf(7), lines);
        QVERIFY(dialogs->problems().isEmpty());
    }

    // A write that fails takes back the whole save: the record's own row
    // written before the sub-rows, the deletes and the inserts; the grid
    // shows no ID that was never stored, and the next save after the fault
    // writes everything.
    void failedSaveRollsBack_data() { dbtest::AddKindRows(); }
    void failedSaveRollsBack()
    {
        QFETCH(int, kind);
        openSet(kind);
        ui::ScriptedDialogsScope dialogs;
        auto g = lineGrid();
        InputContext ctx = lineContext(g.get(), 7);
        QVERIFY(inputsub::LoadSubRows(ctx));
        selectOnly(*g, {1});
        dialogs->QueueMsgResult(ui::vbYes);
        QVERIFY(inputsub::DeleteSelectedSubRows(ctx));
        const int added = g->AddItem(QStringLiteral("\t\t\t301\t入库\t2026-04-01\t新"));
        const QStringList before = Snapshot({QStringLiteral("Equip_IOD"), QStringLiteral("Equip_ZCIO")});

        QVERIFY(FailWritesOf(QStringLiteral("Equip_IOD")));
        const Result r = saveInTransaction(ctx, [] {
            return Exec(QStringLiteral("Insert Into Equip_ZCIO (ID, Code, ZCIOType) Values (7, 'ZC7', '出库')"));
        });
        QVERIFY(StopFailing(QStringLiteral("Equip_IOD")));
        QVERIFY(!r);
        QVERIFY2(r.reason.contains(QStringLiteral("子记录保存失败")), qPrintable(r.reason));
        QCOMPARE(Snapshot({QStringLiteral("Equip_IOD"), QStringLiteral("Equip_ZCIO")}), before);
        QCOMPARE(cell(*g, added, "ID"), QString());

        QVERIFY(saveInTransaction(ctx));
        const QStringList lines = linesOf(7);
        QCOMPARE(lines.size(), 5);
        QVERIFY(!lines.first().startsWith(QStringLiteral("11|")));
        QCOMPARE(lines.last(), cell(*g, added, "ID") + QStringLiteral("|301|入库|2026-04-01|新"));
    }

    // A copy (the rows loaded from record 7, saved for record 9) inserts them
    // under new IDs and leaves record 7's rows in place; so does the next
    // record of a continuous add.
    void copyKeepsTheSource_data() { dbtest::AddKindRows(); }
    void copyKeepsTheSource()
    {
        QFETCH(int, kind);
        openSet(kind);
        auto g = lineGrid();
        InputContext ctx = lineContext(g.get(), 7);
        QVERIFY(inputsub::LoadSubRows(ctx));
        const QStringList source = linesOf(7);
        ctx.Oper = 8;
        ctx.RecordID = 9;
        QVERIFY(saveInTransaction(ctx));
        QCOMPARE(linesOf(7), source);
        const QStringList copy = linesOf(9);
        QCOMPARE(copy.size(), 5);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(copy.at(i).section(QLatin1Char('|'), 1), source.at(i).section(QLatin1Char('|'), 1));
            QCOMPARE(cell(*g, i + 1, "ID"), copy.at(i).section(QLatin1Char('|'), 0, 0));
        }
        ctx.RecordID = 10;
        QVERIFY(saveInTransaction(ctx));
        QCOMPARE(linesOf(9), copy);
        QCOMPARE(linesOf(10).size(), 5);
    }

    // Deletes and cancel: the table is untouched and the grid shows its rows again;
    // a record not stored yet loads nothing and saves nothing.
    void cancelAndNewRecord_data() { dbtest::AddKindRows(); }
    void cancelAndNewRecord()
    {
        QFETCH(int, kind);
        openSet(kind);
        ui::ScriptedDialogsScope dialogs;
        auto g = lineGrid();
        InputContext ctx = lineContext(g.get(), 7);
        QVERIFY(inputsub::LoadSubRows(ctx));
        selectOnly(*g, {1, 2, 3});
        dialogs->QueueMsgResult(ui::vbYes);
        QVERIFY(inputsub::DeleteSelectedSubRows(ctx));
        QCOMPARE(g->Rows(), 3);
        inputsub::DiscardSubRowEdits(ctx);
        QCOMPARE(g->Rows(), 6);
        QCOMPARE(linesOf(7).size(), 5);

        // No to the question: nothing leaves the grid.
        selectOnly(*g, {1});
        dialogs->QueueMsgResult(ui::vbNo);
        QVERIFY(!inputsub::DeleteSelectedSubRows(ctx));
        QCOMPARE(g->Rows(), 6);

        InputContext fresh = lineContext(g.get(), 0);
        QVERIFY(inputsub::LoadSubRows(fresh));
        QCOMPARE(g->Rows(), 1);
        g->AddItem(QStringLiteral("\t\t\t5\t入库\t\t无主"));
        QVERIFY(saveInTransaction(fresh));
        QCOMPARE(Count(QStringLiteral("Equip_IOD"), QStringLiteral("Remark='无主'")), 0);
    }

    // Truth values: the empty text and what reads as no truth value store
    // False; the kept row order goes into a table's OrderNo.
    void truthValues_data() { dbtest::AddKindRows(); }
    void truthValues()
    {
        QFETCH(int, kind);
        openSet(kind);
        QVERIFY(Exec(QStringLiteral("Delete From Sys_Info Where OrderNo=77")));
        grid::GridModel g;
        g.SetCols(4);
        g.SetFixedCols(1);
        g.SetFixedRows(1);
        g.SetRows(1);
        g.SetColKey(1, QStringLiteral("ID"));
        g.SetColKey(2, QStringLiteral("Code"));
        g.SetColKey(3, QStringLiteral("IsOrg"));
        const QStringList typed{QString(), QStringLiteral("True"), QStringLiteral("1"), QStringLiteral("是"), QStringLiteral("0"),
                                QStringLiteral("false")};
        const QList<bool> stored{false, true, true, false, false, false};
        for (int i = 0; i < typed.size(); ++i)
            g.AddItem(QStringLiteral("%1\t\tC%1\t%2").arg(i + 1).arg(typed.at(i)));
        InputContext ctx;
        ctx.Conn = gDbAdo();
        ctx.SubGrid = &g;
        ctx.SubTable = QStringLiteral("Sys_Info");
        ctx.RelField = QStringLiteral("OrderNo"); // the relation field is the table's OrderNo here
        ctx.RecordID = 77;
        QVERIFY(saveInTransaction(ctx));
        const QStringList rows = dbtest::Rows(Db(), QStringLiteral("Select Code, IsOrg From Sys_Info Where OrderNo=77 Order By ID"));
        QCOMPARE(rows.size(), typed.size());
        for (int i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows.at(i).section(QLatin1Char('|'), 0, 0), QStringLiteral("C%1").arg(i + 1));
            QCOMPARE(rt::StrToBool(rows.at(i).section(QLatin1Char('|'), 1)), stored.at(i));
        }
        QVERIFY(Exec(QStringLiteral("Delete From Sys_Info Where OrderNo=77")));
    }

    // A table name that is no plain identifier is refused before any statement.
    void namesAreChecked()
    {
        grid::GridModel g;
        g.SetCols(2);
        g.SetFixedRows(1);
        g.SetRows(2);
        g.SetColKey(1, QStringLiteral("Remark"));
        g.SetTextMatrix(1, 1, QStringLiteral("x"));
        InputContext ctx;
        ctx.SubGrid = &g;
        ctx.RecordID = 7;
        ctx.SubTable = QStringLiteral("Equip_IOD; Drop Table EquipMent");
        const Result r = inputsub::SaveSubRows(ctx);
        QVERIFY(!r);
        QVERIFY(r.reason.contains(QStringLiteral("无效")));
        ctx.SubTable = QStringLiteral("Equip_IOD");
        ctx.RelField = QStringLiteral("PID or 1=1");
        QVERIFY(!inputsub::LoadSubRows(ctx));
    }

    // Which cells open an editor.
    void editableCells_data()
    {
        QTest::addColumn<int>("gridType");
        QTest::addColumn<int>("propType");
        QTest::addColumn<bool>("jyDone");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("editable");
        QTest::newRow("6091 any column") << 6091 << 6 << false << "Price" << true;
        QTest::newRow("asset AmountEx") << 6027 << 6 << false << "amountex" << true;
        for (const char* k : {"ISState", "Memo", "DelReason", "BJMoney"})
            QTest::newRow(qPrintable(QStringLiteral("asset ") + QLatin1String(k))) << 6027 << 6 << false << k << true;
        QTest::newRow("asset Price") << 6027 << 6 << false << "Price" << false;
        QTest::newRow("asset Code") << 6027 << 6 << false << "Code" << false;
        QTest::newRow("inspection ZSCode busy") << 6022 << 0 << false << "ZSCode" << false;
        QTest::newRow("inspection JYCost busy") << 6022 << 0 << false << "jycost" << false;
        QTest::newRow("inspection ZSCode done") << 6022 << 0 << true << "ZSCode" << true;
        QTest::newRow("inspection other column") << 6022 << 0 << false << "JYResult" << true;
    }
    void editableCells()
    {
        QFETCH(int, gridType);
        QFETCH(int, propType);
        QFETCH(bool, jyDone);
        QFETCH(QString, key);
        QFETCH(bool, editable);
        InputContext ctx;
        ctx.GridType = gridType;
        ctx.PropType = propType;
        ctx.JYDone = jyDone;
        QCOMPARE(inputsub::MayEditSubCell(ctx, key), editable);
    }

    void dateEditorStart_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("start");
        const QDate today(2026, 12, 28);
        QTest::newRow("a date") << "2026-03-05 00:00:00" << QDate(2026, 3, 5);
        QTest::newRow("empty") << "" << today.addDays(-1);
        QTest::newRow("no date") << "明天" << today.addDays(-1);
        QTest::newRow("stored empty date") << "1901-01-01" << today;
    }
    void dateEditorStart()
    {
        QFETCH(QString, text);
        QFETCH(QDate, start);
        QCOMPARE(inputsub::DateEditorStart(text, QDate(2026, 12, 28)), start);
    }

    // The quantity an asset line may move, by the sheet's movement kind.
    void assetQuantityLimits_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("warning"); // empty: accepted
        QTest::newRow("stock-in within") << "入库" << "6" << "";
        QTest::newRow("stock-in over") << "入库" << "7" << "已入库4本次入库不能大于 (6)";
        QTest::newRow("issue within") << "出库" << "3" << "";
        QTest::newRow("issue over") << "出库" << "4" << "库存只有3本次出库不能大于 (3)";
        QTest::newRow("direct use over") << "直接领用" << "9" << "资产登记是10已经出库 2,本次直接领用不能大于 (8)";
        QTest::newRow("direct use within") << "直接领用" << "8kg" << "";
        QTest::newRow("stock-take no limit") << "清查盘点" << "99" << "";
    }
    void assetQuantityLimits()
    {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(QString, warning);
        forms::Form form{QStringLiteral("dlgInputEx")};
        ControlItems items;
        items.SetForm(&form);
        items.Add(form.Create<forms::TextBox>(QStringLiteral("txtZCIOType")), QStringLiteral("txtZCIOType"), QStringLiteral("ZCIOType"));
        items.GetItem(QStringLiteral("ZCIOType"))->SetText(kind);
        grid::GridModel g;
        const QStringList keys{QStringLiteral("ObjID"),    QStringLiteral("Amount"),    QStringLiteral("AmountIn"),
                               QStringLiteral("AmountOut"), QStringLiteral("AmountKC"), QStringLiteral("AmountEx")};
        subgridtest::KeyedColumns(g, keys);
        g.AddItem(QStringLiteral("1\t5\t10\t4\t2\t3\t0"));
        g.SetEditable(grid::edKbdMouse);
        InputContext ctx;
        ctx.GridType = 6027;
        ctx.PropType = 6;
        ctx.Ctrls = &items;
        ctx.SubGrid = &g;
        QString told;
        bool refused = false;
        connect(&g, &grid::GridModel::ValidateEdit, &g, [&](int r, int c, bool& cancel) {
            const inputsub::CellCheck check = inputsub::CheckSubCell(ctx, r, c);
            told = check.warning;
            refused = cancel = check.refused;
        });
        const bool stored = g.UserEdit(1, 6, typed);
        QCOMPARE(told, warning);
        QCOMPARE(refused, !warning.isEmpty());
        QCOMPARE(stored, warning.isEmpty());
        QCOMPARE(g.TextMatrix(1, 6), warning.isEmpty() ? rt::NumText(rt::Val(typed)) : QStringLiteral("0"));
        if (g.IsEditing())
            g.CancelEdit();
    }

    // A disposal row (grid type 5106) of an equipment taken into stock with
    // AmountOut 5, AmountCZ 1, AmountHB 1 takes 3 and refuses 4; the accepted
    // quantity fills Amount, SumP and SumPrice and reaches the table at the
    // save, inside its transaction, not at the edit.
    void disposalHeldToTheSave_data() { dbtest::AddKindRows(); }
    void disposalHeldToTheSave()
    {
        QFETCH(int, kind);
        openSet(kind);
        // The movement kind of the equipment, where the set lacks it yet.
        if (db::RecordsetPtr shape = Db().OpenRecordset(QStringLiteral("Select * From EquipMent Where 1=-1"));
            shape && !shape->HasField(QStringLiteral("ZCIOType")))
            QVERIFY(Exec(QStringLiteral("Alter Table EquipMent Add ZCIOType VARCHAR(50)")));
        QVERIFY(Exec(QStringLiteral("Insert Into EquipMent (ID, Code, Name, ZCIOType, AmountDJ, Price, AmountOut, AmountCZ, AmountHB) "
                                    "Values (501, 'E501', '设备', '入库', 9, 2.5, 5, 1, 1)")));
        QVERIFY(Exec(QStringLiteral("Insert Into Equip_ZCCZ (ID, ObjID, Code, AmountEx) Values (61, 501, 'CZ1', 0)")));
        grid::GridModel g;
        const QStringList keys{QStringLiteral("ID"),     QStringLiteral("ObjID"), QStringLiteral("AmountEx"),
                               QStringLiteral("Amount"), QStringLiteral("SumP"),  QStringLiteral("SumPrice")};
        subgridtest::KeyedColumns(g, keys);
        g.AddItem(QStringLiteral("1\t61\t501\t0\t0\t0\t0"));
        g.SetEditable(grid::edKbdMouse);
        InputContext ctx;
        ctx.Conn = gDbAdo();
        ctx.GridType = 5106;
        ctx.PropType = 6;
        ctx.TableName = QStringLiteral("Equip_ZCCZ");
        ctx.RecordID = 3; // its rows are rows of the form's own table: no sub-record table
        ctx.SubGrid = &g;
        QString told;
        connect(&g, &grid::GridModel::ValidateEdit, &g, [&](int r, int c, bool& cancel) {
            const inputsub::CellCheck check = inputsub::CheckSubCell(ctx, r, c);
            told = check.warning;
            cancel = check.refused;
        });
        QVERIFY(!g.UserEdit(1, 3, QStringLiteral("4")));
        QCOMPARE(told, QStringLiteral("该资产出库[5]已处置[1]已验收[1]本次处置数量不能大于 (3)"));
        g.CancelEdit();
        QVERIFY(g.UserEdit(1, 3, QStringLiteral("3")));
        QCOMPARE(g.TextMatrix(1, 4), QStringLiteral("3"));
        QCOMPARE(g.TextMatrix(1, 5), QStringLiteral("7.5"));
        QCOMPARE(g.TextMatrix(1, 6), QStringLiteral("7.5"));
        QCOMPARE(Value(QStringLiteral("Equip_ZCCZ"), QStringLiteral("AmountEx"), QStringLiteral("ID=61")), QStringLiteral("0"));
        QCOMPARE(inputsub::HeldDisposals(ctx).size(), size_t(1));

        // A save that fails takes the disposal back with everything else; the held value stays for the next.
        QVERIFY(FailWritesOf(QStringLiteral("Equip_ZCCZ")));
        QVERIFY(!saveInTransaction(ctx));
        QVERIFY(StopFailing(QStringLiteral("Equip_ZCCZ")));
        QCOMPARE(Value(QStringLiteral("Equip_ZCCZ"), QStringLiteral("AmountEx"), QStringLiteral("ID=61")), QStringLiteral("0"));
        QVERIFY(saveInTransaction(ctx));
        QCOMPARE(Value(QStringLiteral("Equip_ZCCZ"), QStringLiteral("AmountEx"), QStringLiteral("ID=61")), QStringLiteral("3"));

        // A cancelled form forgets what it held.
        inputsub::HoldDisposal(ctx, 61, 1);
        inputsub::DiscardSubRowEdits(ctx);
        QVERIFY(inputsub::HeldDisposals(ctx).empty());
    }

    // Names picked for a user-list cell are compared as whole entries.
    void userListAppend_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("result");
        QTest::newRow("empty cell") << "" << "张三" << "张三";
        QTest::newRow("appended") << "李四" << "张三" << "李四,张三";
        QTest::newRow("again") << "李四,张三" << "张三" << "李四,张三";
        QTest::newRow("part of a longer name") << "李四" << "李" << "李四,李";
        QTest::newRow("longer than one held") << "李" << "李四" << "李,李四";
        QTest::newRow("nothing picked") << "李四" << "" << "李四";
    }
    void userListAppend()
    {
        QFETCH(QString, cell);
        QFETCH(QString, picked);
        QFETCH(QString, result);
        QCOMPARE(inputsub::AppendUserName(cell, picked), result);
    }

    void menus()
    {
        using E = inputsub::MenuEntry;
        const QList<E> plain{{1124, QStringLiteral("插入")}, {1126, QStringLiteral("删除")}, {3, QStringLiteral("显示隐藏列")}};
        QCOMPARE(inputsub::SubGridMenu(6027), plain);
        const QList<E> stockTake = plain + QList<E>{{-4, QStringLiteral("自动盘点资产")}};
        QCOMPARE(inputsub::SubGridMenu(5036), stockTake);
        QCOMPARE(inputsub::ApprovalGridMenu(), (QList<E>{{4, QStringLiteral("显示隐藏列")}}));
    }
};

QTEST_MAIN(TstInputSubRows)
#include "tst_inputsubrows.moc"
