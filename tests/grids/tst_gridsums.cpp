// Where the loaders and the totals rows meet the rest of the grid library:
// column sums over grids that carry a totals row, and the cell texts a
// statement loads on either database kind.
#include "TestSupport.h"
#include "GridFixture.h"
#include "core/Session.h"
#include "grids/GridCombo.h"
#include "grids/GridLoad.h"
#include "grids/GridMarks.h"
#include "grids/GridOrder.h"
#include "grids/GridReport.h"
#include "grids/GridRows.h"
#include "grids/GridSelect.h"
#include "grids/GridSum.h"
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include <QTest>
#include <functional>

namespace {

// Name, quantity: three data rows under one caption row.
void fill(grid::GridModel& g)
{
    gridtest::Shape(g, {{"Name", grid::dtString}, {"Qty", grid::dtDouble}});
    for (const char* row : {"\ta\t2", "\tb\t3", "\tc\t5"})
        g.AddItem(QString::fromLatin1(row));
}

} // namespace

class TstGridSums : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<testsupport::ProgramFolder> m_folder;

private slots:
    void init() { m_folder = std::make_unique<testsupport::ProgramFolder>(); }
    void cleanup() { m_folder.reset(); }

    // A totals row, whichever operation made it, is not a data row for the
    // column sum: the sum of a grid with its totals row is that of its data.
    void columnSumLeavesTotalsRowsOut_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("appended") << 0;
        QTest::newRow("appended, refreshed in place") << 1;
        QTest::newRow("refreshed after a change") << 2;
        QTest::newRow("report loader") << 3;
    }
    void columnSumLeavesTotalsRowsOut()
    {
        QFETCH(int, way);
        grid::GridModel g;
        fill(g);
        switch (way) {
        case 0:
            GridAppendSumRowByRs(&g, nullptr, false);
            break;
        case 1:
            g.AddItem(QString());
            GridAppendSumRowEx(&g, false, false);
            break;
        case 2:
            GridUpdateSumRow(&g);
            break;
        case 3: {
            db::RecordsetPtr rs = db::Recordset::CreateDetached({{QStringLiteral("Name"), int(db::adVarWChar)},
                                                                 {QStringLiteral("Qty"), int(db::adDouble)}});
            for (const auto& [name, qty] : QList<QPair<QString, double>>{{"a", 2}, {"b", 3}, {"c", 5}}) {
                rs->AddNew();
                rs->SetValue(0, name);
                rs->SetValue(1, qty);
                rs->Update();
            }
            QVERIFY(LoadGridByRsSum(&g, rs.get(), false, true));
            break;
        }
        }
        QCOMPARE(g.TextMatrix(g.Rows() - 1, 1), QStringLiteral("合计："));
        QCOMPARE(g.TextMatrix(g.Rows() - 1, 2), QStringLiteral("10"));
        QCOMPARE(GridGetColSum(&g, QStringLiteral("Qty")), 10.0);
    }

    // A totals row that is selected with the rows to delete stands for no
    // record: its whole-number ID cell holds the total of the IDs above it,
    // and the record of that number stays in the table.
    void deletingWithTheTotalsRowSelected_data() { dbtest::AddKindRows(); }
    void deletingWithTheTotalsRowSelected()
    {
        QFETCH(int, kind);
        db::Connection* c = m_scratch.open(kind);
        if (!c)
            return;
        QVERIFY(c->Execute(QStringLiteral("Create Table T (ID int primary key, Name varchar(20), OrderNo int)")));
        for (int i = 1; i <= 3; ++i)
            QVERIFY(c->Execute(QStringLiteral("Insert Into T (ID, Name, OrderNo) Values (?, ?, ?)"),
                               {i, QStringLiteral("n%1").arg(i), i}));
        grid::GridModel g;
        gridtest::Shape(g, {{"ID", grid::dtLong}, {"Name", grid::dtEmpty}});
        QVERIFY(LoadGridBySQL(&g, c, QStringLiteral("Select ID, Name From T Where ID < 3 Order By ID")));
        GridUpdateSumRow(&g);
        QCOMPARE(g.TextMatrix(3, 1), QStringLiteral("3"));
        g.SetRow(1);
        g.SetRowSel(1);
        g.SetIsSelected(1, true);
        g.SetIsSelected(3, true);
        ui::ScriptedDialogsScope dialogs;
        dialogs->QueueMsgResult(ui::vbYes);
        QVERIFY(GridDelFromDB(&g, c, QStringLiteral("T"), false, true));
        QStringList ids;
        for (db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select ID From T Order By ID")); rs && !rs->Eof(); rs->MoveNext())
            ids << rs->Value(0).toString();
        QCOMPARE(ids, (QStringList{"2", "3"}));
        QCOMPARE(g.Rows(), 3);
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("2"));
        QCOMPARE(g.TextMatrix(2, 2), QStringLiteral("合计："));
        QCOMPARE(g.TextMatrix(2, 1), QStringLiteral("2"));
    }

    // Marking and batch-editing the selected rows pass a selected totals row
    // over: the total of the IDs in its ID cell names another record.
    void rowOperationsPassTheTotalsRowOver_data()
    {
        QTest::addColumn<bool>("mark");
        QTest::newRow("mark") << true;
        QTest::newRow("batch edit") << false;
    }
    void rowOperationsPassTheTotalsRowOver()
    {
        QFETCH(bool, mark);
        CurrentSession().Reset();
        std::unique_ptr<db::Connection> own = m_scratch.make(db::KindFile);
        QVERIFY(own);
        QVERIFY(own->Execute(QStringLiteral("Create Table Pub_Customer (ID int primary key, Remark varchar(20), MarkF int)")));
        for (int i = 1; i <= 3; ++i)
            QVERIFY(own->Execute(QStringLiteral("Insert Into Pub_Customer Values (?, '原', 0)"), {i}));
        gDbAdoRef() = std::move(own);
        db::Connection* c = gDbAdo();
        grid::GridModel g;
        gridtest::Shape(g, {{"ID", grid::dtLong}, {"Remark", grid::dtEmpty}});
        QVERIFY(LoadGridBySQL(&g, c, QStringLiteral("Select ID, Remark From Pub_Customer Where ID < 3 Order By ID")));
        GridUpdateSumRow(&g);
        QCOMPARE(g.TextMatrix(3, 1), QStringLiteral("3"));
        g.SetRow(1);
        g.SetRowSel(1);
        g.SetIsSelected(1, true);
        g.SetIsSelected(3, true);
        if (mark) {
            GridMarkSelRows(&g, c, QStringLiteral("Pub_Customer"));
        } else {
            SetBatchEditDialog([](const BatchEditRequest&) {
                BatchEditAnswer a;
                a.confirmed = true;
                a.field = QStringLiteral("Remark");
                a.text = QStringLiteral("新");
                return a;
            });
            ui::ScriptedDialogsScope dialogs;
            QVERIFY(GridBatchEdit(&g, QStringLiteral("Pub_Customer"), {}).ok);
            SetBatchEditDialog({});
        }
        QStringList rows;
        for (db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select Remark, MarkF From Pub_Customer Order By ID"));
             rs && !rs->Eof(); rs->MoveNext())
            rows << rs->Text(QStringLiteral("Remark")) + rs->Text(QStringLiteral("MarkF"));
        QCOMPARE(rows, mark ? (QStringList{"原1", "原0", "原0"}) : (QStringList{"新0", "原0", "原0"}));
        QCOMPARE(g.TextMatrix(3, 2), QStringLiteral("合计："));
        CurrentSession().Reset();
    }

    // Renumbering the rows of a grid that carries a totals row numbers its
    // records and leaves the totals row alone, whether its ID column is summed
    // (the total then names another record) or not (it has no ID at all).
    void renumberingPassesTheTotalsRowOver_data()
    {
        QTest::addColumn<int>("idType");
        QTest::newRow("whole-number ID") << int(grid::dtLong);
        QTest::newRow("text ID") << int(grid::dtString);
    }
    void renumberingPassesTheTotalsRowOver()
    {
        QFETCH(int, idType);
        std::unique_ptr<db::Connection> c = m_scratch.make(db::KindFile);
        QVERIFY(c);
        QVERIFY(c->Execute(QStringLiteral("Create Table T (ID int primary key, Name varchar(20), OrderNo int)")));
        for (int i = 1; i <= 3; ++i)
            QVERIFY(c->Execute(QStringLiteral("Insert Into T Values (?, 'n', ?)"), {i, 10 + i}));
        grid::GridModel g;
        gridtest::Shape(g, {{"ID", idType}, {"Name", grid::dtEmpty}});
        QVERIFY(LoadGridBySQL(&g, c.get(), QStringLiteral("Select ID, Name From T Where ID < 3 Order By ID Desc")));
        GridUpdateSumRow(&g);
        int from = 0, to = 0;
        QString table = QStringLiteral("T");
        QVERIFY(RefreshOrderNo(&g, from, to, true, c.get(), table).ok);
        QStringList orders;
        for (db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select OrderNo From T Order By ID")); rs && !rs->Eof(); rs->MoveNext())
            orders << rs->Text(QStringLiteral("OrderNo"));
        QCOMPARE(orders, (QStringList{"2", "1", "13"}));
        QCOMPARE(g.TextMatrix(3, GridSumLabelCol(&g)), QStringLiteral("合计："));
        QCOMPARE(g.TextMatrix(3, 0), QString());
    }

    // The same table read on either kind fills the same cell texts: whole
    // numbers, fractions, exact decimals, truth values, dates with and without
    // a time, text and Null.
    void sameTextsOnBothKinds_data() { dbtest::AddKindRows(); }
    void sameTextsOnBothKinds()
    {
        QFETCH(int, kind);
        db::Connection* c = m_scratch.open(kind);
        if (!c)
            return;
        QVERIFY(c->Execute(QStringLiteral("Create Table T (ID int, Qty float, Amount numeric(12,2), Done bit, "
                                          "Flag bit, Day datetime, Note varchar(10), Born date, Cnt smallint, Big bigint, Rate real, "
                                          "Price money, Dec decimal(9,3))")));
        QVERIFY(c->Execute(QStringLiteral("Insert Into T Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                           {1, 2.5, 12.5, true, true, QDateTime(QDate(2024, 3, 5), QTime(0, 0)), QStringLiteral("x"),
                            QDate(2024, 3, 5), 7, qint64(5000000000), 0.5, 12.25, 1.5}));
        QVERIFY(c->Execute(QStringLiteral("Insert Into T Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                           {2, 3.0, 7.0, false, false, QDateTime(QDate(2024, 12, 31), QTime(8, 30, 15)), QVariant(),
                            QVariant(), 0, qint64(-1), 1.0, 0.0, 10.0}));
        grid::GridModel g;
        const QList<QPair<QString, int>> cols{{"ID", grid::dtLong},       {"Qty", grid::dtDouble}, {"Amount", grid::dtDouble},
                                              {"Done", grid::dtBoolean},  {"Flag", grid::dtString}, {"Day", grid::dtDate},
                                              {"Note", grid::dtString},
                                              {"Born", grid::dtDate},     {"Cnt", grid::dtLong},    {"Big", grid::dtDouble},
                                              {"Rate", grid::dtDouble},   {"Price", grid::dtDouble}, {"Dec", grid::dtDouble}};
        gridtest::Shape(g, cols);
        QVERIFY(LoadGridBySQL(&g, c, QStringLiteral("Select * From T Order By ID")));
        QCOMPARE(g.Rows(), 3);
        const QStringList expected[] = {{"1", "1", "2.5", "12.5", "True", "True", "2024-03-05 00:00:00", "x", "2024-03-05 00:00:00", "7", "5000000000", "0.5", "12.25", "1.5"},
                                        {"2", "2", "3", "7", "False", "False", "2024-12-31 08:30:15", "", "", "0", "-1", "1", "0", "10"}};
        for (int r = 0; r < 2; ++r)
            for (int col = 0; col < 14; ++col)
                QCOMPARE(g.TextMatrix(r + 1, col), expected[r].at(col));
        GridUpdateSumRow(&g);
        QCOMPARE(g.TextMatrix(3, 3), QStringLiteral("19.5"));
    }
};

QTEST_MAIN(TstGridSums)
#include "tst_gridsums.moc"
