// Rows against the database: the delete confirmation, deletes with and
// without a child table (whole or nothing), the grid-only delete, new rows
// and the row-mark picture, on both database kinds.
#include "TestSupport.h"
#include "grids/GridRowGoods.h"
#include "grids/GridRows.h"
#include "grids/GridSum.h"
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include <QImage>
#include <QTest>

namespace {

// Table T (ID, Name, OrderNo, Flag) with rows 1..n named n1..nn in order, and
// its child table TC (ID, ObjID) with two children per parent.
void makeTables(db::Connection& c, int n)
{
    QVERIFY(c.Execute(QStringLiteral("Create Table T (ID int primary key, Name varchar(20), OrderNo int, Flag int)")));
    QVERIFY(c.Execute(QStringLiteral("Create Table TC (ID int primary key, ObjID int)")));
    for (int i = 1; i <= n; ++i) {
        QVERIFY(c.Execute(QStringLiteral("Insert Into T (ID, Name, OrderNo) Values (?, ?, ?)"),
                          {i, QStringLiteral("n%1").arg(i), i}));
        QVERIFY(c.Execute(QStringLiteral("Insert Into TC (ID, ObjID) Values (?, ?)"), {i * 10, i}));
        QVERIFY(c.Execute(QStringLiteral("Insert Into TC (ID, ObjID) Values (?, ?)"), {i * 10 + 1, i}));
    }
}

// Makes deleting row id of T fail on either kind.
void blockDelete(db::Connection& c, int kind, int id)
{
    if (kind == db::KindFile) {
        QVERIFY(c.Execute(QStringLiteral("CREATE TRIGGER keepT BEFORE DELETE ON T WHEN old.ID=%1 BEGIN "
                                         "SELECT RAISE(ABORT, 'kept'); END")
                              .arg(id)));
    } else {
        QVERIFY(c.Execute(QStringLiteral("Create Table TRef (ID int primary key, TID int references T(ID))")));
        QVERIFY(c.Execute(QStringLiteral("Insert Into TRef (ID, TID) Values (1, ?)"), {id}));
    }
}

// A grid of T: column 0 the row number, then ID, Name, IsSys, ObjID.
void fillGrid(grid::GridModel& g, int n)
{
    g.SetCols(5);
    g.SetFixedCols(1);
    g.SetRows(1);
    g.SetFixedRows(1);
    const char* keys[] = {"", "ID", "Name", "IsSys", "ObjID"};
    for (int c = 1; c < 5; ++c)
        g.SetColKey(c, QString::fromLatin1(keys[c]));
    for (int i = 1; i <= n; ++i) {
        const int r = g.AddItem();
        g.SetTextMatrix(r, 0, QString::number(r));
        g.SetTextMatrix(r, 1, QString::number(i));
        g.SetTextMatrix(r, 2, QStringLiteral("n%1").arg(i));
        g.SetTextMatrix(r, 3, QStringLiteral("False"));
        g.SetTextMatrix(r, 4, QString::number(100 + i));
        g.SetRowData(r, i);
    }
}

void selectRows(grid::GridModel& g, const QList<int>& rows)
{
    g.SetRow(rows.first());
    g.SetRowSel(rows.first());
    for (int r : rows)
        g.SetIsSelected(r, true);
}

QStringList column(const grid::GridModel& g, int col)
{
    QStringList out;
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        out << g.TextMatrix(r, col);
    return out;
}

QString tableState(db::Connection& c, const QString& sql)
{
    QStringList out;
    db::RecordsetPtr rs = c.OpenRecordset(sql);
    if (!rs)
        return c.LastError();
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs->FieldCount(); ++i)
            cells << rs->Value(i).toString();
        out << cells.join(QLatin1Char(':'));
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

class TstGridRows : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<testsupport::ProgramFolder> m_folder;

private slots:
    void init() { m_folder = std::make_unique<testsupport::ProgramFolder>(); }
    void cleanup() { m_folder.reset(); }

    // The confirmation lists the visible cells of FixedCols .. column 10 of
    // at most 8 rows, each cell after one blank, each line ended by a CR.
    void confirmationListsEightRowsOfTenColumns()
    {
        grid::GridModel g;
        g.SetCols(15);
        g.SetFixedCols(1);
        g.SetRows(1);
        for (int i = 1; i <= 10; ++i) {
            const int r = g.AddItem();
            for (int c = 0; c < 15; ++c)
                g.SetTextMatrix(r, c, QStringLiteral("%1.%2").arg(i).arg(c));
        }
        g.SetColHidden(3, true);
        g.Select(1, 1, 10);
        ui::ScriptedDialogsScope dialogs;
        dialogs->QueueMsgResult(ui::vbYes);
        QString text;
        std::vector<int> rows;
        QVERIFY(ShowDelMsg(&g, text, 0, rows));
        QCOMPARE(rows.size(), size_t(10));
        QCOMPARE(rows.front(), 1);
        QCOMPARE(rows.back(), 10);
        const QString line1 = QStringLiteral(" 1.1 1.2 1.4 1.5 1.6 1.7 1.8 1.9 1.10\r");
        QVERIFY2(text.startsWith(line1), qPrintable(text));
        QCOMPARE(text.count(QLatin1Char('\r')), 8);
        QVERIFY(!text.contains(QStringLiteral("9.1 ")) && !text.contains(QStringLiteral("...")));
        QCOMPARE(dialogs->messages().value(0),
                 QStringLiteral("是否删除下列行？删除后数据将不可恢复：") + QString(25, QLatin1Char(' ')) +
                     QStringLiteral("\r\r") + text);
        QCOMPARE(dialogs->shown().value(0).style, int(ui::vbYesNo | ui::vbQuestion));

        // A caller's heading; No gives false and leaves the rows alone.
        dialogs->clear();
        dialogs->QueueMsgResult(ui::vbNo);
        QString heading = QStringLiteral("删除价格？");
        rows.clear();
        QVERIFY(!ShowDelMsg(&g, heading, 0, rows));
        QVERIFY(rows.empty());
        QVERIFY(dialogs->messages().value(0).startsWith(QStringLiteral("删除价格？") + QString(9, QLatin1Char(' ')) +
                                                        QStringLiteral("\r\r 1.1")));

        // Nothing selected: no question at all.
        dialogs->clear();
        g.Select(0, 1);
        QVERIFY(!ShowDelMsg(&g, text, 0, rows));
        QVERIFY(dialogs->messages().isEmpty());
    }

    void deletesRenumberInTheTableAndTheGrid_data() { dbtest::AddKindRows(); }
    void deletesRenumberInTheTableAndTheGrid()
    {
        QFETCH(int, kind);
        db::Connection* c = m_scratch.open(kind);
        QVERIFY(c);
        makeTables(*c, 10);
        grid::GridModel g;
        fillGrid(g, 10);
        selectRows(g, {3, 5, 8});
        ui::ScriptedDialogsScope dialogs;
        dialogs->QueueMsgResult(ui::vbYes);
        QVERIFY(GridDelFromDB(&g, c, QStringLiteral("T")));
        QCOMPARE(column(g, 1), (QStringList{"1", "2", "4", "6", "7", "9", "10"}));
        QCOMPARE(column(g, 0), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
        QCOMPARE(tableState(*c, QStringLiteral("Select ID, OrderNo From T Order By ID")),
                 QStringLiteral("1:1 2:2 4:3 6:4 7:5 9:6 10:7"));
        // The child table is left alone by the plain delete.
        QCOMPARE(dbtest::Scalar(*c, QStringLiteral("Select Count(*) From TC")).toInt(), 20);
    }

    // A row the database refuses: nothing is deleted, the grid is as before,
    // the reason is logged and shown.
    void aFailingRowDeletesNothing_data() { dbtest::AddKindRows(); }
    void aFailingRowDeletesNothing()
    {
        QFETCH(int, kind);
        db::Connection* c = m_scratch.open(kind);
        QVERIFY(c);
        makeTables(*c, 6);
        blockDelete(*c, kind, 3);
        for (bool withChildren : {false, true}) {
            grid::GridModel g;
            fillGrid(g, 6);
            selectRows(g, {2, 3, 5});
            ui::ScriptedDialogsScope dialogs;
            dialogs->QueueMsgResult(ui::vbYes);
            const Result r = withChildren ? GridDelFromDBEx(&g, c, QStringLiteral("T"), QStringLiteral("TC"))
                                          : GridDelFromDB(&g, c, QStringLiteral("T"));
            QVERIFY(!r);
            QCOMPARE(g.Rows(), 7);
            QCOMPARE(column(g, 1), (QStringList{"1", "2", "3", "4", "5", "6"}));
            QCOMPARE(dbtest::Scalar(*c, QStringLiteral("Select Count(*) From T")).toInt(), 6);
            QCOMPARE(dbtest::Scalar(*c, QStringLiteral("Select Count(*) From TC")).toInt(), 12);
            QCOMPARE(tableState(*c, QStringLiteral("Select ID, OrderNo From T Order By ID")),
                     QStringLiteral("1:1 2:2 3:3 4:4 5:5 6:6"));
            QCOMPARE(dialogs->messages().size(), 2);
            QVERIFY(dialogs->messages().at(1).startsWith(QStringLiteral("删除失败：")));
            const QStringList log = m_folder->logLines();
            QVERIFY(!log.isEmpty());
            QVERIFY2(log.last().contains(withChildren ? QStringLiteral("GridDelFromDBEx") : QStringLiteral("GridDelFromDB")) &&
                         log.last().contains(QStringLiteral("strTablName:=T")),
                     qPrintable(log.last()));
        }
    }

    // A system row refuses the whole delete before anything happens; the
    // skip flag deletes all; a flag in column 0 is not looked at.
    void systemRowsAreCheckedFirst_data() { dbtest::AddKindRows(); }
    void systemRowsAreCheckedFirst()
    {
        QFETCH(int, kind);
        db::Connection* c = m_scratch.open(kind);
        QVERIFY(c);
        makeTables(*c, 9);
        grid::GridModel g;
        fillGrid(g, 9);
        g.SetTextMatrix(5, 3, QStringLiteral("True"));
        selectRows(g, {3, 5, 8});
        ui::ScriptedDialogsScope dialogs;
        dialogs->QueueMsgResult(ui::vbYes);
        QVERIFY(!GridDelFromDB(&g, c, QStringLiteral("T")));
        QCOMPARE(dialogs->messages().value(1), QStringLiteral("不能删除系统初始化数据！"));
        QCOMPARE(g.Rows(), 10);
        QCOMPARE(dbtest::Scalar(*c, QStringLiteral("Select Count(*) From T")).toInt(), 9);

        // A flag that is no truth value is a failure too, before any delete.
        g.SetTextMatrix(5, 3, QStringLiteral("maybe"));
        dialogs->clear();
        dialogs->QueueMsgResult(ui::vbYes);
        QVERIFY(!GridDelFromDB(&g, c, QStringLiteral("T")));
        QVERIFY(dialogs->messages().value(1).startsWith(QStringLiteral("删除失败：")));
        QCOMPARE(dbtest::Scalar(*c, QStringLiteral("Select Count(*) From T")).toInt(), 9);

        // An empty flag is an ordinary row.
        g.SetTextMatrix(5, 3, QString());
        g.SetTextMatrix(8, 3, QStringLiteral("True"));
        dialogs->clear();
        dialogs->QueueMsgResult(ui::vbYes);
        QVERIFY(GridDelFromDB(&g, c, QStringLiteral("T"), true));
        QCOMPARE(column(g, 1), (QStringList{"1", "2", "4", "6", "7", "9"}));
        QCOMPARE(dbtest::Scalar(*c, QStringLiteral("Select Count(*) From T")).toInt(), 6);

        // The flag column at index 0 is not tested.
        grid::GridModel h;
        fillGrid(h, 0);
        h.SetColKey(0, QStringLiteral("IsSys"));
        h.SetColKey(3, QString());
        const int r = h.AddItem();
        h.SetTextMatrix(r, 0, QStringLiteral("True"));
        h.SetTextMatrix(r, 1, QStringLiteral("1"));
        selectRows(h, {1});
        dialogs->clear();
        dialogs->QueueMsgResult(ui::vbYes);
        QVERIFY(GridDelFromDB(&h, c, QStringLiteral("T")));
        QCOMPARE(dbtest::Scalar(*c, QStringLiteral("Select Count(*) From T Where ID=1")).toInt(), 0);
    }

    void childRowsGoWithTheirParent_data() { dbtest::AddKindRows(); }
    void childRowsGoWithTheirParent()
    {
        QFETCH(int, kind);
        db::Connection* c = m_scratch.open(kind);
        QVERIFY(c);
        makeTables(*c, 4);
        grid::GridModel g;
        fillGrid(g, 4);
        selectRows(g, {2, 4});
        ui::ScriptedDialogsScope dialogs;
        dialogs->QueueMsgResult(ui::vbYes);
        QVERIFY(GridDelFromDBEx(&g, c, QStringLiteral("T"), QStringLiteral("TC")));
        QCOMPARE(column(g, 1), (QStringList{"1", "3"}));
        QCOMPARE(tableState(*c, QStringLiteral("Select ID, OrderNo From T Order By ID")), QStringLiteral("1:1 3:2"));
        QCOMPARE(tableState(*c, QStringLiteral("Select ID From TC Order By ID")), QStringLiteral("10 11 30 31"));

        // An ID that is no whole number stops it before anything is deleted.
        g.SetTextMatrix(2, 1, QString());
        selectRows(g, {1, 2});
        dialogs->clear();
        dialogs->QueueMsgResult(ui::vbYes);
        QVERIFY(!GridDelFromDBEx(&g, c, QStringLiteral("T"), QStringLiteral("TC")));
        QCOMPARE(g.Rows(), 3);
        QCOMPARE(dbtest::Scalar(*c, QStringLiteral("Select Count(*) From T")).toInt(), 2);
        QCOMPARE(dbtest::Scalar(*c, QStringLiteral("Select Count(*) From TC")).toInt(), 4);
        QVERIFY(m_folder->logLines().last().contains(QStringLiteral("GridDelFromDBEx")));
    }

    // With the totals flag the totals row is summed again over the rows
    // left; it is neither numbered nor written as a record.
    void totalsFollowTheDelete()
    {
        db::Connection* c = m_scratch.open(db::KindFile);
        QVERIFY(c);
        makeTables(*c, 4);
        for (bool updateSum : {false, true}) {
            grid::GridModel g;
            fillGrid(g, 4);
            g.SetColKey(4, QStringLiteral("Amount"));
            g.SetColDataType(4, grid::dtDouble);
            GridAppendSumRowByRs(&g);
            QCOMPARE(g.Rows(), 6);
            QCOMPARE(g.ValueMatrix(5, 4), 101.0 + 102 + 103 + 104);
            selectRows(g, {1, 3});
            ui::ScriptedDialogsScope dialogs;
            dialogs->QueueMsgResult(ui::vbYes);
            QVERIFY(GridDelFromDB(&g, c, QStringLiteral("T"), false, updateSum));
            QCOMPARE(g.Rows(), 4);
            QVERIFY(g.IsTotalsRow(3));
            QCOMPARE(g.ValueMatrix(3, 4), updateSum ? 102.0 + 104 : 101.0 + 102 + 103 + 104);
            QCOMPARE(g.TextMatrix(3, 0), QString());
            if (!updateSum) { // the records are gone: put them back for the second round
                QVERIFY(c->Execute(QStringLiteral("Insert Into T (ID, OrderNo) Values (1, 1), (3, 3)")));
            }
        }
        QCOMPARE(tableState(*c, QStringLiteral("Select ID, OrderNo From T Order By ID")), QStringLiteral("2:1 4:2"));
    }

    // Every row selected, the totals row too: the lines go, the totals row
    // stays (it is no record and no line), on both kinds of delete.
    void theTotalsRowIsNotDeleted()
    {
        db::Connection* c = m_scratch.open(db::KindFile);
        QVERIFY(c);
        makeTables(*c, 3);
        QVERIFY(c->Execute(QStringLiteral("Insert Into T (ID, Name, OrderNo) Values (0, 'zero', 0)")));
        for (bool withDb : {true, false}) {
            grid::GridModel g;
            fillGrid(g, 3);
            g.SetColKey(4, QStringLiteral("Amount"));
            g.SetColDataType(4, grid::dtDouble);
            g.SetEditable(grid::edKbdMouse);
            GridAppendSumRowByRs(&g);
            QVERIFY(g.IsTotalsRow(4));
            selectRows(g, {1, 2, 3, 4});
            ui::ScriptedDialogsScope dialogs;
            dialogs->QueueMsgResult(ui::vbYes);
            if (withDb)
                QVERIFY(GridDelFromDB(&g, c, QStringLiteral("T")));
            else
                QVERIFY(GridDelSelRows(&g, QString(), 0));
            QCOMPARE(g.Rows(), 2);
            QVERIFY(g.IsTotalsRow(1));
        }
        QCOMPARE(tableState(*c, QStringLiteral("Select ID, Name From T")), QStringLiteral("0:zero"));
    }

    // Equipment sheet rows (type 5106) have their equipment recomputed after
    // the delete; other types and failed deletes do not.
    void equipmentSheetsRecomputeTheirEquipment()
    {
        db::Connection* c = m_scratch.open(db::KindFile);
        QVERIFY(c);
        makeTables(*c, 4);
        QList<QList<long>> calls;
        const CalcEquipSBAmountFn before =
            SetCalcEquipSBAmount([&](long equip, int type, long skip) { calls << QList<long>{equip, type, skip}; });
        ui::ScriptedDialogsScope dialogs;
        grid::GridModel g;
        fillGrid(g, 4);
        selectRows(g, {1, 3});
        dialogs->QueueMsgResult(ui::vbYes);
        QVERIFY(GridDelFromDB(&g, c, QStringLiteral("T"), false, false, 5106));
        QCOMPARE(calls.size(), 2);
        QVERIFY(calls.contains(QList<long>{101, 5106, 0}) && calls.contains(QList<long>{103, 5106, 0}));
        calls.clear();
        selectRows(g, {1});
        dialogs->QueueMsgResult(ui::vbYes);
        QVERIFY(GridDelFromDB(&g, c, QStringLiteral("T"), false, false, 0));
        QVERIFY(calls.isEmpty());
        selectRows(g, {1});
        dialogs->QueueMsgResult(ui::vbYes);
        QVERIFY(!GridDelFromDB(&g, c, QStringLiteral("NoSuchTable"), false, false, 5106));
        QVERIFY(calls.isEmpty());
        SetCalcEquipSBAmount(before);
    }

    // The grid-only delete: 8 rows listed and "...", children of a selected
    // node go with it, nothing when editing is off.
    void gridOnlyDeleteTakesNodeChildren()
    {
        grid::GridModel g;
        g.SetCols(3);
        g.SetFixedCols(1);
        g.SetRows(1);
        // a(0) a1(1) a2(1) b(0) b1(1) c(0)
        const QList<QPair<QString, int>> rows{{"a", 0}, {"a1", 1}, {"a2", 1}, {"b", 0}, {"b1", 1}, {"c", 0}};
        for (const auto& [text, level] : rows) {
            const int r = g.AddItem();
            g.SetTextMatrix(r, 1, text);
            g.SetTextMatrix(r, 2, text + QStringLiteral("x"));
            g.SetIsSubtotal(r, level == 0);
            g.SetRowOutlineLevel(r, level);
        }
        ui::ScriptedDialogsScope dialogs;
        g.Select(1, 1);
        QVERIFY(!GridDelSelRows(&g, QString(), 1)); // editing off
        QVERIFY(dialogs->messages().isEmpty());
        g.SetEditable(grid::edKbdMouse);
        dialogs->QueueMsgResult(ui::vbYes);
        QVERIFY(GridDelSelRows(&g, QString(), 0));
        QCOMPARE(dialogs->messages().value(0),
                 QStringLiteral("删除下列行：") + QString(25, QLatin1Char(' ')) + QStringLiteral("\r\ra\tax\r"));
        QCOMPARE(column(g, 1), (QStringList{"b", "b1", "c"}));
        QCOMPARE(g.SelectedRows(), 1);

        // No: nothing changes, the selection shrinks to the current row.
        dialogs->clear();
        g.Select(1, 1, 3);
        dialogs->QueueMsgResult(ui::vbNo);
        QVERIFY(!GridDelSelRows(&g, QString(), 1));
        QCOMPARE(g.Rows(), 4);
        QCOMPARE(g.SelectedRows(), 1);
    }

    void newRowsAreSavedThenShown_data() { dbtest::AddKindRows(); }
    void newRowsAreSavedThenShown()
    {
        QFETCH(int, kind);
        db::Connection* c = m_scratch.open(kind);
        QVERIFY(c);
        QVERIFY(c->Execute(QStringLiteral(
            "Create Table T (ID int primary key, Name varchar(20) not null, OrderNo int, Kind int, Done int)")));
        grid::GridModel g;
        fillGrid(g, 0);
        g.SetCols(6);
        g.SetColKey(5, QStringLiteral("Done"));
        g.SetColDataType(5, grid::dtBoolean);
        g.SetColKey(2, QStringLiteral("Name"));

        // An empty table and an empty grid: ID 1 at the first data row, a top-level node.
        int r = GridSaveNewRows(&g, 6, c, QStringLiteral("T"), QStringLiteral("Name"), QStringLiteral("first"));
        QCOMPARE(r, 1);
        QVERIFY(g.IsSubtotal(1));
        QCOMPARE(g.RowOutlineLevel(1), 0);
        QCOMPARE(g.RowData(1).toLongLong(), 1);
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("1"));
        QCOMPARE(g.TextMatrix(1, 2), QStringLiteral("first"));
        QCOMPARE(g.TextMatrix(1, 0), QStringLiteral("1"));
        QVERIFY(!g.CellChecked(1, 5));

        // Next sibling of the node at the current row; OrderNo = position + 1.
        g.SetRow(1);
        r = GridSaveNewRows(&g, 6, c, QStringLiteral("T"), QStringLiteral("Name"), QStringLiteral("second"));
        QCOMPARE(r, 2);
        QCOMPARE(g.TextMatrix(2, 2), QStringLiteral("second"));
        for (int i = 0; i < 2; ++i) {
            g.SetRow(g.Rows() - 1);
            GridSaveNewRows(&g, 6, c, QStringLiteral("T"), QStringLiteral("Name"), QStringLiteral("more"));
        }
        g.SetRow(4);
        r = GridSaveNewRows(&g, 6, c, QStringLiteral("T"), QStringLiteral("Name"), QStringLiteral("fifth"));
        QCOMPARE(dbtest::Scalar(*c, QStringLiteral("Select OrderNo From T Where ID=5")).toInt(), 5);
        QCOMPARE(g.RowData(r).toLongLong(), 5);
        QCOMPARE(tableState(*c, QStringLiteral("Select ID, Name From T Order By ID")),
                 QStringLiteral("1:first 2:second 3:more 4:more 5:fifth"));

        // A row that is no node gets the new record at the end.
        grid::GridModel plain;
        fillGrid(plain, 2);
        plain.SetColKey(2, QStringLiteral("Name"));
        plain.SetRow(1);
        r = GridSaveNewRows(&plain, 6, c, QStringLiteral("T"), QStringLiteral("Name"), QStringLiteral("tail"));
        QCOMPARE(r, 3);
        QCOMPARE(plain.TextMatrix(3, 2), QStringLiteral("tail"));

        // A record the table refuses (Name may not be empty) shows no row.
        const int rowsBefore = g.Rows();
        r = GridSaveNewRows(&g, 6, c, QStringLiteral("T"), QString(), QVariant());
        QCOMPARE(r, -1);
        QCOMPARE(g.Rows(), rowsBefore);
        QCOMPARE(dbtest::Scalar(*c, QStringLiteral("Select Count(*) From T")).toInt(), 6);
        QVERIFY(m_folder->logLines().last().contains(QStringLiteral("GridSaveNewRows")));
    }

    void rowMarkIsSetOnlyByOne()
    {
        grid::GridModel g;
        fillGrid(g, 2);
        GridSetRowMark(&g, 1, 1);
        QVERIFY(!g.CellPicture(1, 0).isNull());
        QCOMPARE(g.CellPicture(1, 0), RowMarkPicture());
        GridSetRowMark(&g, 1, -1);
        QVERIFY(g.CellPicture(1, 0).isNull());
        GridSetRowMark(&g, 2, 0);
        QVERIFY(g.CellPicture(2, 0).isNull());
        GridSetRowMark(&g, 9, 1); // no such row: nothing
    }
};

QTEST_MAIN(TstGridRows)
#include "tst_gridrows.moc"
