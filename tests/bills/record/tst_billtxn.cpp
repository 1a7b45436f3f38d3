// One bill operation, one transaction: what a body writes stays only when
// the whole body succeeds and the commit goes through, on both kinds.
#include "bills/BillTestSupport.h"
#include "bills/record/BillTxn.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include <QCoreApplication>

using namespace billtest;

// Each data row opens its own database of the row's kind through OPEN_BILL_SET on m_scratch. QTest
// runs cleanup() after every row, failed or not, so the connection is closed before the next row
// opens one of another kind.
class TstBillTxn : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;

    // Hands InsertHead's verdict back unchanged, so a transaction body can turn false into
    // DbFail(Db()) while the connection still holds the error.
    static bool addBill(const QString& code, long id)
    {
        Head h;
        h.id = id;
        h.code = code;
        return InsertHead(h);
    }

private slots:
    void cleanup() { CloseDbAdo(); }

    void outcomes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("how"); // 0 succeeds, 1 fails, 2 throws, 3 ignores a failed statement
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("reason");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QByteArray k = dbtest::KindName(kind).toLatin1() + ": ";
            QTest::newRow(k + "succeeds") << kind << 0 << true << QString();
            QTest::newRow(k + "fails") << kind << 1 << false << QStringLiteral("第二张单据写不进去");
            QTest::newRow(k + "throws") << kind << 2 << false << QStringLiteral("计算溢出");
            // Here the body itself reports success, so the expected reason is the commit's and not
            // one that the body supplied.
            QTest::newRow(k + "a failed statement let pass") << kind << 3 << false << QStringLiteral("提交事务失败");
        }
    }
    void outcomes()
    {
        QFETCH(int, kind);
        QFETCH(int, how);
        QFETCH(bool, kept);
        QFETCH(QString, reason);
        OPEN_BILL_SET(m_scratch, kind);
        ui::RecordingShellScope shell;
        // Copied out from inside the body, because the depth is back to 0 by the time
        // RunBillTransaction returns.
        int busyInside = 0;
        const Result r = RunBillTransaction(Db(), [&]() -> Result {
            busyInside = shell->busyDepth;
            if (!addBill(QStringLiteral("RK-1"), 1))
                return DbFail(Db());
            // RK-1 is already inserted when the three failing paths start, so a count of 0
            // afterwards proves that it was undone.
            if (how == 1)
                return Result::Fail(QStringLiteral("第二张单据写不进去"));
            // The raised error must end up in r with its text; if it escaped RunBillTransaction,
            // the checks below would not run.
            if (how == 2)
                rt::Raise(6, QStringLiteral("计算溢出"));
            // The result is dropped on purpose: the body goes on to return Ok, and still RK-1 must
            // not stay.
            if (how == 3)
                Db().Execute(QStringLiteral("Insert Into NoSuchTable (A) Values (1)"));
            return Result::Ok();
        });
        QCOMPARE(r.ok, kept);
        // A prefix test, since a reason may carry further detail behind the fixed text. For the
        // succeeding row the prefix is empty and matches anything, so r.ok is what decides there.
        QVERIFY2(r.reason.startsWith(reason), qPrintable(r.reason));
        QCOMPARE(Count(QStringLiteral("JXC_IOCK")), kept ? 1 : 0);
        QVERIFY(!Db().InTransaction());
        // the connection goes on working after either end
        QVERIFY(addBill(QStringLiteral("RK-2"), 2));
        QCOMPARE(busyInside, 1); // input held off while it runs
        QCOMPARE(shell->busyDepth, 0);
    }

    void nestedRunIsASavepoint_data() { dbtest::AddKindRows(); }
    void nestedRunIsASavepoint()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        const Result outer = RunBillTransaction(Db(), [&]() -> Result {
            if (!addBill(QStringLiteral("RK-1"), 1))
                return DbFail(Db());
            // The inner run starts while the outer one is open on the same connection. Its failure
            // may undo only RK-2, leaving RK-1 and the outer transaction usable.
            const Result inner = RunBillTransaction(Db(), [&]() -> Result {
                addBill(QStringLiteral("RK-2"), 2);
                return Result::Fail(QStringLiteral("内层失败"));
            });
            // The inner reason has to arrive unaltered. Any other outcome fails the outer body,
            // which then shows up at the check of outer.ok.
            if (inner.ok || inner.reason != QStringLiteral("内层失败"))
                return Result::Fail(QStringLiteral("unexpected inner result"));
            return addBill(QStringLiteral("RK-3"), 3) ? Result::Ok() : DbFail(Db());
        });
        QVERIFY2(outer.ok, qPrintable(outer.reason));
        // RK-1 was written before the inner run and RK-3 after it; both stay, and only RK-2 is
        // gone.
        QCOMPARE(Column(QStringLiteral("JXC_IOCK"), QStringLiteral("Code")),
                 (QStringList{QStringLiteral("RK-1"), QStringLiteral("RK-3")}));
    }

    // The fixture's injected failure refuses the table's writes until taken away.
    void injectedFailure_data() { dbtest::AddKindRows(); }
    void injectedFailure()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(addBill(QStringLiteral("RK-1"), 1));
        // Armed after RK-1 is in, because the insert is itself a write to this table and would be
        // refused too.
        QVERIFY(FailWritesOf(QStringLiteral("JXC_IOCK")));
        const Result r = RunBillTransaction(Db(), [&]() -> Result {
            if (!Db().Execute(QStringLiteral("Delete From JXC_IOCK")))
                return DbFail(Db(), QStringLiteral("删除单据"));
            return Result::Ok();
        });
        QVERIFY(!r.ok);
        // The caller's label comes first with the failure wording added, and the database's own
        // message follows, so both parts are checked.
        QVERIFY2(r.reason.startsWith(QStringLiteral("删除单据失败：")) && r.reason.contains(QStringLiteral("injected failure")),
                 qPrintable(r.reason));
        QCOMPARE(r.number, int(rt::errDatabase));
        QCOMPARE(Count(QStringLiteral("JXC_IOCK")), 1);
        // The same delete then succeeds, which shows that the refusal came from the injected
        // failure and not from the statement.
        QVERIFY(StopFailing(QStringLiteral("JXC_IOCK")));
        QVERIFY(Db().Execute(QStringLiteral("Delete From JXC_IOCK")));
        QCOMPARE(Count(QStringLiteral("JXC_IOCK")), 0);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Lives until main returns, so it is in place for the whole of qExec.
    ui::ScriptedDialogsScope dialogs;
    TstBillTxn t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_billtxn.moc"
