// The parameters of a report's print and the totals columns its header
// needs: the analysis values, the period and operator, the condition slots,
// the company values of the set (a code met twice, a key the analysis set)
// and a contract plan's header row, on each kind.
#include "TestSupport.h"
#include "bills/BillTestSupport.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "reports/RptParms.h"
#include <QApplication>

using namespace billtest;

// Checks which source wins when several of them supply the same parameter, and the order in which
// the keys come out.
class TstRptPrint : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    // Held by pointer so that the scope starts in initTestCase and ends in cleanupTestCase, after
    // the session has been reset.
    std::unique_ptr<ui::RecordingShellScope> m_shell;

private slots:
    void initTestCase() { m_shell = std::make_unique<ui::RecordingShellScope>(); }
    void cleanupTestCase()
    {
        CurrentSession().Reset();
        m_shell.reset();
    }

    // Supplies the kind column that parms fetches, so the whole test runs once for each database
    // kind.
    void parms_data() { dbtest::AddKindRows(); }
    void parms()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, (QStringList{QStringLiteral("Sys_Info")}));
        // Rows 1 and 3 hold the same code in different case. The later one must win, so l_company
        // ends as the text of row 3; the doubled quote in that row is SQL for a single one.
        QVERIFY(Exec(QStringLiteral("Insert Into Sys_Info (ID, OrderNo, Code, Name, Cont) Values (1, 1, 'Company', '公司', '旧名称')")));
        // A Null content must still give a parameter, with empty text.
        QVERIFY(Exec(QStringLiteral("Insert Into Sys_Info (ID, OrderNo, Code, Name, Cont) Values (2, 2, 'Tel', '电话', Null)")));
        QVERIFY(Exec(QStringLiteral("Insert Into Sys_Info (ID, OrderNo, Code, Name, Cont) Values (3, 3, 'company', '公司', 'O''Neil 商贸')")));

        // The values of the analysis, in mixed case; the checks below read them back by lower-case
        // keys. Three of the four meet a rival: BeginDate the period, l_company the company table,
        // HTCode the header row.
        RptParms analysis;
        analysis.Add(QStringLiteral("BeginDate"), QStringLiteral("analysis start"));
        analysis.Add(QStringLiteral("customer"), QStringLiteral("分析客户"));
        analysis.Add(QStringLiteral("l_company"), QStringLiteral("analysis company"));
        analysis.Add(QStringLiteral("htcode"), QStringLiteral("HT-A"));
        // A slot holds whether it is shown, its tag and its text.
        const QList<RptPrintSlot> condSlots{
            {true, QStringLiteral("Customer"), QStringLiteral("甲")},     // the analysis set it first
            {true, QStringLiteral("CKName"), QStringLiteral("总仓")},
            {true, QStringLiteral("ckname"), QStringLiteral("分仓")},     // the first slot of a tag stays
            {false, QStringLiteral("Vender"), QStringLiteral("乙")},      // hidden
            {true, QStringLiteral("CLCode"), QStringLiteral("所有")},
            {true, QStringLiteral("CLName"), QString()},
        };
        // A recordset that belongs to no table plays the contract header, so the test needs no
        // contract data in the set.
        db::RecordsetPtr head = db::Recordset::CreateDetached(
            {{QStringLiteral("HTCode"), db::adVarWChar}, {QStringLiteral("BillMan"), db::adVarWChar}, {QStringLiteral("SumMoney"), db::adDouble}});
        head->AddNew();
        head->SetValue(QStringLiteral("HTCode"), QStringLiteral("HT-B"));
        head->SetValue(QStringLiteral("BillMan"), QStringLiteral("header man"));
        head->SetValue(QStringLiteral("SumMoney"), 12.5);
        head->Update();
        // Puts the recordset on its one row before it is handed over, since the values are read
        // from the current row.
        head->MoveFirst();

        const RptParms p = RptPrintParms(analysis, QStringLiteral("2028-02-01"), QStringLiteral("2028-02-29 23:59:59"),
                                         QStringLiteral("张三"), condSlots, &Db(), head.get());
        // The period passed to the call replaces the BeginDate of the analysis.
        QCOMPARE(p.Text(QStringLiteral("begindate")), QStringLiteral("2028-02-01"));
        QCOMPARE(p.Text(QStringLiteral("enddate")), QStringLiteral("2028-02-29 23:59:59"));
        QCOMPARE(p.Text(QStringLiteral("billman")), QStringLiteral("张三"));
        QCOMPARE(p.Text(QStringLiteral("customer")), QStringLiteral("分析客户"));
        QCOMPARE(p.Text(QStringLiteral("ckname")), QStringLiteral("总仓"));
        QVERIFY(!p.Contains(QStringLiteral("vender")));
        // The slots with "所有" and with no text limit nothing, so their tags are missing altogether
        // rather than present and empty.
        QVERIFY(!p.Contains(QStringLiteral("clcode")));
        QVERIFY(!p.Contains(QStringLiteral("clname")));
        // The company values replace what the analysis set and an earlier row of the code.
        QCOMPARE(p.Text(QStringLiteral("l_company")), QStringLiteral("O'Neil 商贸"));
        // Asked before the text: an empty text alone would not show that the key is there.
        QVERIFY(p.Contains(QStringLiteral("l_tel")));
        QCOMPARE(p.Text(QStringLiteral("l_tel")), QString());
        // The header row adds what is not there.
        QCOMPARE(p.Text(QStringLiteral("htcode")), QStringLiteral("HT-A"));
        // The header also has a BillMan, "header man", but the operator was set earlier and stays.
        QCOMPARE(p.Text(QStringLiteral("billman")), QStringLiteral("张三"));
        // Read as a value and not as text, so the number from the header arrives as 12.5.
        QCOMPARE(p.Value(QStringLiteral("summoney")).toDouble(), 12.5);
        // l_company keeps the place the analysis gave it although its value was replaced.
        // begindate, first in the analysis, no longer leads the list, because the period is put in
        // anew behind the analysis values.
        QCOMPARE(p.Keys().mid(0, 2), (QStringList{QStringLiteral("customer"), QStringLiteral("l_company")}));

        // Without a company table the rest is still there.
        QVERIFY(Exec(QStringLiteral("Drop Table Sys_Info")));
        // With no analysis values the Customer slot now gets through. The two dates are given
        // empty and still appear as keys, and without a header there is no htcode.
        const RptParms q = RptPrintParms({}, QString(), QString(), QStringLiteral("张三"), condSlots, &Db());
        QCOMPARE(q.Keys(), (QStringList{QStringLiteral("begindate"), QStringLiteral("enddate"), QStringLiteral("billman"),
                                        QStringLiteral("customer"), QStringLiteral("ckname")}));
        // Puts back the table dropped above, so that the set has it again for whatever uses it
        // next.
        QVERIFY(Exec(QStringLiteral("Create Table Sys_Info (ID Integer, OrderNo Integer, Code Varchar(50), Name Varchar(100), Cont Text, IsOrg Integer)")));
    }

    void totalsColumns_data()
    {
        // The column type is long, so the rows need the L suffix; Qt Test checks the type of each
        // streamed value against its column.
        QTest::addColumn<long>("gridType");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("missing");
        const QStringList both{QStringLiteral("Code"), QStringLiteral("SumAmount"), QStringLiteral("SumP")};
        QTest::newRow("5112 with both") << 5112L << both << QString();
        QTest::newRow("5118 without SumP") << 5118L << QStringList{QStringLiteral("Code"), QStringLiteral("SumAmount")} << "SumP";
        // With both columns gone a single name is reported, the first one looked for.
        QTest::newRow("5112 without either") << 5112L << QStringList{QStringLiteral("Code")} << "SumAmount";
        QTest::newRow("other grid types need none") << 20006L << QStringList{QStringLiteral("Code")} << QString();
    }
    void totalsColumns()
    {
        QFETCH(long, gridType);
        QFETCH(QStringList, columns);
        QFETCH(QString, missing);
        grid::GridModel g;
        // Column 0 gets no key. The keys go to columns 1 to n, hence one column more than the list
        // has entries.
        g.SetCols(columns.size() + 1);
        for (int i = 0; i < columns.size(); ++i)
            g.SetColKey(i + 1, columns[i]);
        QCOMPARE(RptPrintsTotals(gridType), gridType == 5112 || gridType == 5118);
        QCOMPARE(RptMissingTotalsColumn(gridType, g), missing);
    }
};

// The test object is created after the application and destroyed before it, so the shell scope
// lives wholly inside the application's life.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TstRptPrint t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_rpt_print.moc"
