// Stock of goods per warehouse on account sets of both kinds, made from the
// shipped account-set source: the views, the early line check, the check
// inside the saving transaction, the stock rows, the stock texts, stock-count
// lines and the whole-set rebuild and check.
#include "DemoYearSupport.h"
#include "core/Session.h"
#include "core/SysParm.h"
#include "goods/rules/MtlStock.h"
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "platform/ui/WorkRunner.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTest>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

const QString ZC = QStringLiteral("总仓");
const QString MD = QStringLiteral("门店");

bool noServer(int kind) { return kind == db::KindServer && !dbtest::TestServer().ok; }

QString setSource() { return qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/tmpvq"); }

// A bill line as a test writes it.
struct L {
    QString warehouse;
    QString code;
    double amount;
    int ioType;
    int mtlType = 0;
};

clsMtlPtr lineOf(const L& l, const QString& billCode)
{
    auto m = std::make_shared<clsMtl>();
    m->Code = l.code;
    m->Name = QStringLiteral("商品") + l.code;
    m->MtlType = l.mtlType;
    m->SetAmount(l.amount);
    m->IOType = l.ioType;
    m->CKName = l.warehouse;
    m->BillCode = billCode;
    return m;
}

double scalar(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    db::RecordsetPtr rs = c.OpenRecordset(sql, params);
    if (!rs || rs->Eof())
        return -99999;
    return rt::Val(rs->Text(rs->FieldName(0)));
}

double stored(db::Connection& c, const QString& wh, const QString& code)
{
    return StockRound(scalar(c, QStringLiteral("Select Amount From JXC_CKCJB Where CKName=? And CLCode=?"), {wh, code}));
}

int rowsOf(db::Connection& c, const QString& wh, const QString& code)
{
    return int(scalar(c, QStringLiteral("Select Count(*) From JXC_CKCJB Where CKName=? And CLCode=?"), {wh, code}));
}

double viewSum(db::Connection& c, const QString& wh, const QString& code)
{
    return StockRound(
        rt::Val(c.OpenRecordset(QStringLiteral("Select Sum(Amount*IOType) As S From v_cjkc Where CkName=? And CLCode=?"),
                                QVariantList{wh, code})
                    ->Text(QStringLiteral("S"))));
}

// Writes a bill's header and lines without any stock work (old data, orders).
bool writeBill(db::Connection& c, int type, const QString& code, const QList<L>& lines, int flagE = 0)
{
    const bool order = type < 20;
    const QString head = order ? QStringLiteral("JXC_Order") : QStringLiteral("JXC_IOCK");
    const QString body = order ? QStringLiteral("JXC_OrderCJB") : QStringLiteral("JXC_IOCKCJB");
    static int nextId = 1000;
    if (!c.Execute(QStringLiteral("Insert Into ") + head + QStringLiteral(" (ID, OrderType, Code, FlagE) Values (?, ?, ?, ?)"),
                   QVariantList{++nextId, type, code, flagE}))
        return false;
    for (const L& l : lines)
        if (!c.Execute(QStringLiteral("Insert Into ") + body +
                           QStringLiteral(" (ID, BillCode, CKName, CLCode, CLName, MtlType, Amount, IOType, EditFlag) "
                                          "Values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       QVariantList{++nextId, code, l.warehouse, l.code, QStringLiteral("商品") + l.code, l.mtlType,
                                    l.amount, l.ioType, flagE == -1 ? -1 : 0}))
            return false;
    return true;
}

// writeBill, then the kept stock rows follow the stored bill as a save's do.
bool writeKept(db::Connection& c, int type, const QString& code, const QList<L>& lines, int flagE = 0)
{
    return writeBill(c, type, code, lines, flagE) && PutBillStockIn(c, code).ok;
}

// What bill persistence does, in one transaction: the old lines' pairs, the
// rows locked, what the old lines moved taken out of the kept rows, old lines
// out, new ones in (each adding its stock to its kept row), then the check.
// lines empty = delete the bill.
Result saveBill(db::Connection& c, int type, const QString& code, const QList<L>& lines)
{
    db::Transaction t(c);
    Result r;
    QList<StockMove> moves = StockMovesOfBill(c, code, &r);
    if (!r)
        return r;
    QList<clsMtlPtr> made;
    for (const L& l : lines)
        made << lineOf(l, code);
    moves += StockMovesOfLines(made);
    if (Result lr = LockStockRows(c, moves); !lr)
        return lr;
    if (Result tr = TakeBillStockOut(c, code); !tr)
        return tr;
    if (!c.Execute(QStringLiteral("Delete From JXC_IOCKCJB Where BillCode=?"), QVariantList{code}) ||
        !c.Execute(QStringLiteral("Delete From JXC_IOCK Where Code=?"), QVariantList{code}))
        return Result::Fail(c.LastError());
    if (!lines.isEmpty() && !writeBill(c, type, code, lines))
        return Result::Fail(c.LastError());
    for (const L& l : lines)
        if (Result ar = AddLineStock(c, code, l.warehouse, l.code, l.amount * l.ioType); !ar)
            return ar;
    if (Result cr = CheckStockInTransaction(c, code, moves); !cr)
        return cr;
    if (!t.Commit())
        return Result::Fail(c.LastError());
    return Result::Ok();
}

// Joins the thread on every way out of a test function.
struct Joined {
    std::thread& t;
    ~Joined()
    {
        if (t.joinable())
            t.join();
    }
};

} // namespace

class TestMtlStock : public QObject {
    Q_OBJECT

    dbtest::Scratch m_scratch;
    std::unique_ptr<ui::RecordingShellScope> m_shell;

    // A new account set of the kind (without the template's demo year,
    // DemoYearSupport.h), made the open set; null (skipped) for
    // the server kind without a server.
    db::Connection* openSet(int kind, bool forgetWarehouses = true)
    {
        CurrentSession().Reset();
        if (forgetWarehouses)
            ClearCKInfo();
        ParmSet().AllowZeroKC = 0;
        auto c = std::make_unique<db::Connection>();
        const QString name = QStringLiteral("vbt_stk%1").arg(QRandomGenerator::global()->generate(), 0, 16);
        QString why;
        if (kind == db::KindFile) {
            c->SetKind(db::KindFile);
            const QString file = m_scratch.file(name + QStringLiteral(".sys"));
            why = c->CreateDatabase(file, setSource());
            c->SetSource(file);
        } else {
            dbtest::SetServer(*c, dbtest::TestServer());
            why = c->CreateDatabase(name, setSource());
            m_scratch.own(name);
            c->SetDBName(name);
        }
        if (!why.isEmpty()) {
            QTest::qFail(qPrintable(why), __FILE__, __LINE__);
            return nullptr;
        }
        if (!c->Open() || !demoyear::TakeOut(*c)) {
            QTest::qFail(qPrintable(c->LastError()), __FILE__, __LINE__);
            return nullptr;
        }
        gDbAdoRef() = std::move(c);
        return gDbAdo();
    }

    // A second connection to the open server set.
    std::unique_ptr<db::Connection> secondConnection()
    {
        auto c = std::make_unique<db::Connection>();
        dbtest::SetServer(*c, dbtest::TestServer(), gDbAdo()->DBName());
        if (!c->Open())
            return nullptr;
        return c;
    }

#define OPEN_SET(var)                                  \
    QFETCH(int, kind);                                 \
    if (noServer(kind))                                \
        QSKIP("VELBO_TEST_PG is not set");             \
    db::Connection* var = openSet(kind);               \
    if (!var)                                          \
        return

private slots:
    void initTestCase() { m_shell = std::make_unique<ui::RecordingShellScope>(); }
    void cleanupTestCase()
    {
        CurrentSession().Reset();
        m_shell.reset();
    }

    void newSetHoldsWarehousesAndLimits_data() { dbtest::AddKindRows(); }
    void newSetHoldsWarehousesAndLimits()
    {
        OPEN_SET(c);
        QCOMPARE(scalar(*c, QStringLiteral("Select Count(*) From JXC_CK")), 2.0);
        QCOMPARE(scalar(*c, QStringLiteral("Select UpAmount From JXC_CKCJB Where CKName=? And CLCode=?"), {ZC, "010101"}), 500.0);
        QCOMPARE(scalar(*c, QStringLiteral("Select DownAmount From JXC_CKCJB Where CKName=? And CLCode=?"), {MD, "020101"}), 3.0);
        QVERIFY(c->ViewExists(QStringLiteral("v_cjkc")));
        QVERIFY(c->ViewExists(QStringLiteral("v_cjio")));
        // One row per pair: a second row of a pair is refused.
        QVERIFY(!c->Execute(QStringLiteral("Insert Into JXC_CKCJB (CKName, CLCode) Values (?, ?)"), QVariantList{ZC, "010101"}));
        // Quantities keep four decimals.
        QVERIFY(writeBill(*c, 31, QStringLiteral("RK1"), {{ZC, "X", 1.23456, 1}}));
        QCOMPARE(viewSum(*c, ZC, QStringLiteral("X")), 1.2346);
    }

    // Orders, void bills and lines without a bill move nothing; v_cjio shows
    // every line.
    void stockMovingSet_data() { dbtest::AddKindRows(); }
    void stockMovingSet()
    {
        OPEN_SET(c);
        QVERIFY(writeBill(*c, 31, QStringLiteral("RK1"), {{ZC, "A", 10, 1}, {MD, "A", 4, 1}}));
        QVERIFY(writeBill(*c, 41, QStringLiteral("CK1"), {{ZC, "A", 3, -1}}));
        QVERIFY(writeBill(*c, 57, QStringLiteral("DB1"), {{ZC, "A", 2, -1}, {MD, "A", 2, 1}}));
        QVERIFY(writeBill(*c, 11, QStringLiteral("DD1"), {{ZC, "A", 100, -1}}));       // an order
        QVERIFY(writeBill(*c, 41, QStringLiteral("CK2"), {{ZC, "A", 50, -1}}, -1));    // void
        QVERIFY(c->Execute(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CKName, CLCode, Amount, IOType) "
                                          "Values (1, 'NOHEAD', ?, 'A', 7, 1)"), QVariantList{ZC}));
        // A stock bill whose header is void but whose lines are not marked.
        QVERIFY(writeBill(*c, 41, QStringLiteral("CK3"), {{ZC, "A", 1, -1}}));
        QVERIFY(c->Execute(QStringLiteral("Update JXC_IOCK Set FlagE=-1 Where Code='CK3'")));
        QCOMPARE(viewSum(*c, ZC, QStringLiteral("A")), 5.0);
        QCOMPARE(viewSum(*c, MD, QStringLiteral("A")), 6.0);
        QCOMPARE(scalar(*c, QStringLiteral("Select Count(*) From v_cjio Where CLCode='A'")), 9.0);
        QCOMPARE(scalar(*c, QStringLiteral("Select OrderType From v_cjio Where BillCode='DD1'")), 11.0);
    }

    void updateCkCLAmount_data() { dbtest::AddKindRows(); }
    void updateCkCLAmount()
    {
        OPEN_SET(c);
        QVERIFY(writeBill(*c, 31, QStringLiteral("RK1"), {{ZC, "010101", 30, 1}, {MD, "B", 2.5, 1}}));
        QVERIFY(writeBill(*c, 41, QStringLiteral("CK1"), {{ZC, "010101", 12, -1}}));
        db::Transaction t(*c);
        clsMtl m;
        m.Code = QStringLiteral("010101");
        QVERIFY(UpdateCkCLAmount(*c, QStringLiteral("  总仓 "), m).ok); // trimmed
        QCOMPARE(m.CurCkSumAmount, 18.0);
        QCOMPARE(stored(*c, ZC, m.Code), 18.0);
        QCOMPARE(scalar(*c, QStringLiteral("Select UpAmount From JXC_CKCJB Where CKName=? And CLCode=?"), {ZC, m.Code}), 500.0);
        // A missing row is added with the stock and no limits.
        m.Code = QStringLiteral("B");
        QVERIFY(UpdateCkCLAmount(*c, MD, m).ok);
        QCOMPARE(stored(*c, MD, QStringLiteral("B")), 2.5);
        QCOMPARE(rowsOf(*c, MD, QStringLiteral("B")), 1);
        // A goods that never moved there gets a row of 0.
        m.Code = QStringLiteral("C");
        QVERIFY(UpdateCkCLAmount(*c, ZC, m).ok);
        QCOMPARE(m.CurCkSumAmount, 0.0);
        QCOMPARE(rowsOf(*c, ZC, QStringLiteral("C")), 1);
        QCOMPARE(scalar(*c, QStringLiteral("Select GG From JXC_CKCJB Where CKName=? And CLCode='C'"), {ZC}), 1.0);
        QVERIFY(t.Commit());
        // Nothing is committed by it: a rollback takes it back.
        c->BeginTrans();
        m.Code = QStringLiteral("D");
        QVERIFY(UpdateCkCLAmount(*c, ZC, m).ok);
        c->RollbackTrans();
        QCOMPARE(rowsOf(*c, ZC, QStringLiteral("D")), 0);
    }

    // Old sets may hold several rows of a pair: they become one that keeps
    // the limits.
    void duplicatesKeepTheirLimits_data() { dbtest::AddKindRows(); }
    void duplicatesKeepTheirLimits()
    {
        OPEN_SET(c);
        QVERIFY(c->Execute(QStringLiteral("Drop Index JXC_CKCJB_CKCL")));
        QVERIFY(c->Execute(QStringLiteral("Insert Into JXC_CKCJB (CKName, CLCode, Amount, UpAmount, DownAmount) Values (?, '010101', 9, 0, 0)"), QVariantList{ZC}));
        QVERIFY(c->Execute(QStringLiteral("Insert Into JXC_CKCJB (CKName, CLCode, Amount, UpAmount, DownAmount) Values (?, '010101', 9, 0, 7)"), QVariantList{ZC}));
        QCOMPARE(rowsOf(*c, ZC, QStringLiteral("010101")), 3);
        QVERIFY(writeBill(*c, 31, QStringLiteral("RK1"), {{ZC, "010101", 4, 1}}));
        clsMtl m;
        m.Code = QStringLiteral("010101");
        QVERIFY(UpdateCkCLAmount(*c, ZC, m).ok);
        QCOMPARE(rowsOf(*c, ZC, m.Code), 1);
        QCOMPARE(stored(*c, ZC, m.Code), 4.0);
        // The first row's upper limit, the first non-zero lower limit.
        QCOMPARE(scalar(*c, QStringLiteral("Select UpAmount From JXC_CKCJB Where CKName=? And CLCode='010101'"), {ZC}), 500.0);
        QCOMPARE(scalar(*c, QStringLiteral("Select DownAmount From JXC_CKCJB Where CKName=? And CLCode='010101'"), {ZC}), 20.0);
    }

    // A failure reaches the caller as a Result, and the transaction refuses
    // to commit it.
    void failureReachesTheCaller_data() { dbtest::AddKindRows(); }
    void failureReachesTheCaller()
    {
        OPEN_SET(c);
        QVERIFY(c->Execute(QStringLiteral("Drop View v_cjkc")));
        c->BeginTrans();
        clsMtl m;
        m.Code = QStringLiteral("010101");
        const Result r = UpdateCkCLAmount(*c, ZC, m);
        QVERIFY(!r.ok);
        QVERIFY(!r.reason.isEmpty());
        QVERIFY(!CheckStockInTransaction(*c, QStringLiteral("X"), {{ZC, "010101", "n", 0}}).ok);
        QVERIFY(!c->CommitTrans());
    }

    // The early check of one line, case by case.
    void isValidMtlEx_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("stock");    // stock of 010102 in 总仓 before the bill
        QTest::addColumn<int>("mtlType");
        QTest::addColumn<int>("allowZero");
        QTest::addColumn<int>("direction");
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("newStock");
        QTest::addColumn<int>("kcFlag");
        QTest::addColumn<QString>("message"); // "" none, "neg" the negative text, "warn" a limit warning
        // 010102 in 总仓: upper 300, lower 10.
        struct C {
            const char* name;
            double stock;
            int type, allow, dir;
            double amount;
            bool valid;
            double now;
            int flag;
            const char* msg;
        };
        const C cases[] = {
            {"exactly zero is accepted", 15, 0, 0, -1, 15, true, 0, -1, "warn"},
            {"below zero refused", 15, 0, 0, -1, 16, false, -1, -1, "neg"},
            {"below zero and below lower: negative only", 5, 0, 0, -1, 6, false, -1, -1, "neg"},
            {"labour exempt", 0, 1, 0, -1, 5, true, -5, -1, "warn"},
            {"room exempt", 0, 2, 0, -1, 5, true, -5, -1, "warn"},
            {"package exempt", 0, 6, 0, -1, 5, true, -5, -1, "warn"},
            {"dish refused", 0, 3, 0, -1, 5, false, -5, -1, "neg"},
            {"fee refused", 0, 7, 0, -1, 5, false, -5, -1, "neg"},
            {"negative allowed: warning only", 0, 0, 1, -1, 5, true, -5, -1, "warn"},
            {"stock-in still below zero", -20, 0, 0, 1, 3, false, -17, -1, "neg"},
            {"above upper warns", 299, 0, 0, 1, 2, true, 301, 1, "warn"},
            {"inside limits quiet", 100, 0, 0, -1, 50, true, 50, 0, ""},
        };
        for (int kind : {int(db::KindFile), int(db::KindServer)})
            for (const C& k : cases)
                QTest::newRow(qPrintable(dbtest::KindName(kind) + QStringLiteral(": ") + QString::fromUtf8(k.name)))
                    << kind << k.stock << k.type << k.allow << k.dir << k.amount << k.valid << k.now << k.flag
                    << QString::fromLatin1(k.msg);
    }
    void isValidMtlEx()
    {
        QFETCH(double, stock);
        QFETCH(int, mtlType);
        QFETCH(int, allowZero);
        QFETCH(int, direction);
        QFETCH(double, amount);
        QFETCH(bool, valid);
        QFETCH(double, newStock);
        QFETCH(int, kcFlag);
        QFETCH(QString, message);
        OPEN_SET(c);
        ParmSet().AllowZeroKC = allowZero;
        if (stock != 0)
            QVERIFY(writeKept(*c, 31, QStringLiteral("RK1"), {{ZC, "010102", std::abs(stock), stock > 0 ? 1 : -1}}));
        // Orders and void bills around it change nothing.
        QVERIFY(writeKept(*c, 11, QStringLiteral("DD1"), {{ZC, "010102", 1000, -1}}));
        QVERIFY(writeKept(*c, 41, QStringLiteral("CK9"), {{ZC, "010102", 1000, -1}}, -1));
        ui::ScriptedDialogsScope dialogs;
        clsMtlPtr m = lineOf({ZC, "010102", amount, direction, mtlType}, QStringLiteral("NEW1"));
        QCOMPARE(IsValidMtlEx(ZC, *m, direction), valid);
        QCOMPARE(m->CurCkSumAmount, newStock);
        QCOMPARE(m->UpAmount, 300.0);
        QCOMPARE(m->DownAmount, 10.0);
        QCOMPARE(m->KCFlag, kcFlag);
        const QStringList shown = dialogs->messages();
        if (message.isEmpty()) {
            QVERIFY(shown.isEmpty());
        } else {
            QCOMPARE(shown.size(), 1);
            if (message == QLatin1String("neg"))
                QCOMPARE(shown[0], NegativeStockText(QStringLiteral("010102"), QStringLiteral("商品010102"), ZC, stock, newStock));
            else
                QVERIFY(!shown[0].contains(QStringLiteral("负库存")));
        }
    }

    void negativeStockText()
    {
        const QString t = NegativeStockText(QStringLiteral("A1"), QStringLiteral("水"), QStringLiteral("总仓"), 2.5, -3);
        QCOMPARE(t, QStringLiteral("  商品[A1  水]在仓库 [总仓]中当前库存为 [ 2.5],将出现负库存-3小于零!\r\r"
                                   " 因为您在系统选项中设置了不允许零库存出库,整张单据将无法保存，请您先增加该商品库存再做出库操作！\r\r"
                                   "您可以在【系统维护】-【系统选项】中的【常规】设置中 【仓库选项设置】中设置 是否运行负库存出库！"));
    }

    // Editing a saved bill: its own stored lines are left out by bill code;
    // a goods without a stock row has no limits.
    void savedBillAndNoRow_data() { dbtest::AddKindRows(); }
    void savedBillAndNoRow()
    {
        OPEN_SET(c);
        QVERIFY(writeKept(*c, 31, QStringLiteral("RK1"), {{ZC, "N1", 5, 1}}));
        QVERIFY(writeKept(*c, 41, QStringLiteral("CK1"), {{ZC, "N1", 4, -1}}));
        ui::ScriptedDialogsScope dialogs;
        clsMtlPtr m = lineOf({ZC, "N1", 5, -1}, QStringLiteral("CK1"));
        QVERIFY(IsValidMtlEx(ZC, *m, -1));
        QCOMPARE(m->CurCkSumAmount, 0.0);
        QCOMPARE(m->UpAmount, 0.0);
        QCOMPARE(m->KCFlag, 0);
        m->SetAmount(6);
        QVERIFY(!IsValidMtlEx(ZC, *m, -1));
        QCOMPARE(dialogs->messages().size(), 1);
        // A failing statement is logged and refuses silently.
        QVERIFY(c->Execute(QStringLiteral("Drop View v_cjkc")));
        m->SetAmount(1);
        QVERIFY(!IsValidMtlEx(ZC, *m, -1));
        QCOMPARE(dialogs->messages().size(), 1);
    }

    // A pair whose stored bills have no kept row yet (a set from before the
    // kept rows, a row taken away): the row a save adds starts from what the
    // bills give, so it ends equal to the rebuild on every road.
    void missingRowStartsFromTheBills_data() { dbtest::AddKindRows(); }
    void missingRowStartsFromTheBills()
    {
        OPEN_SET(c);
        ParmSet().AllowZeroKC = 1;
        // Each road on a goods of its own, with 10 received by a bill without a kept row.
        QVERIFY(writeBill(*c, 31, QStringLiteral("RK1"), {{ZC, "M1", 10, 1}, {ZC, "M2", 10, 1}, {ZC, "M3", 10, 1}}));
        QVERIFY(writeBill(*c, 31, QStringLiteral("RK2"), {{ZC, "M4", 10, 1}}));
        QCOMPARE(rowsOf(*c, ZC, "M1"), 0);
        // A new bill issuing 3.
        QVERIFY(saveBill(*c, 41, QStringLiteral("CK1"), {{ZC, "M1", 3, -1}}).ok);
        // The bill that received is changed to 4.
        QVERIFY(saveBill(*c, 31, QStringLiteral("RK2"), {{ZC, "M4", 4, 1}}).ok);
        // A line written and counted without the rows taken first.
        QVERIFY(writeBill(*c, 41, QStringLiteral("CK2"), {{ZC, "M2", 2, -1}}));
        {
            db::Transaction t(*c);
            QVERIFY(AddLineStock(*c, QStringLiteral("CK2"), ZC, QStringLiteral("M2"), -2).ok);
            QVERIFY(t.Commit());
        }
        // The receiving bill voided.
        {
            db::Transaction t(*c);
            QVERIFY(TakeBillStockOut(*c, QStringLiteral("RK1")).ok);
            QVERIFY(c->Execute(QStringLiteral("Update JXC_IOCK Set FlagE=-1 Where Code='RK1'")));
            QVERIFY(t.Commit());
        }
        const QList<std::pair<const char*, double>> expected{{"M1", -3}, {"M2", -2}, {"M3", 0}, {"M4", 4}};
        for (const auto& [code, want] : expected) {
            QCOMPARE(viewSum(*c, ZC, code), want);
            if (rowsOf(*c, ZC, code) > 0)
                QCOMPARE(stored(*c, ZC, code), want);
        }
        QCOMPARE(rowsOf(*c, ZC, "M3"), 1);
    }

    // Two lines of one goods in one bill are added up against the stock.
    void billLinesSummedPerPair_data() { dbtest::AddKindRows(); }
    void billLinesSummedPerPair()
    {
        OPEN_SET(c);
        QVERIFY(writeKept(*c, 31, QStringLiteral("RK1"), {{ZC, "010101", 25, 1}, {MD, "010101", 1, 1}}));
        ui::ScriptedDialogsScope dialogs;
        QList<StockLineCheck> lines{{ZC, lineOf({ZC, "010101", 3, -1}, "CK1"), -1},
                                    {MD, lineOf({MD, "010101", 1, -1}, "CK1"), -1},
                                    {ZC, lineOf({ZC, "010101", 3, -1}, "CK1"), -1}};
        // 25 - 6 = 19, below the lower limit 20 of 总仓: one warning, on both lines.
        int failed = 7;
        QVERIFY(IsValidMtlLines(lines, &failed));
        QCOMPARE(failed, -1);
        QCOMPARE(lines[0].line->CurCkSumAmount, 19.0);
        QCOMPARE(lines[2].line->CurCkSumAmount, 19.0);
        QCOMPARE(lines[2].line->KCFlag, -1);
        QCOMPARE(lines[1].line->CurCkSumAmount, 0.0);
        QCOMPARE(dialogs->messages().size(), 2); // 总仓 below 20, 门店 below 5
        // Each line alone would pass; together they take more than there is.
        lines[2].line->SetAmount(23);
        QVERIFY(!IsValidMtlLines(lines, &failed));
        QCOMPARE(failed, 0);
        QCOMPARE(lines[2].line->CurCkSumAmount, -1.0);
        QVERIFY(dialogs->messages().last().contains(QStringLiteral("将出现负库存-1小于零")));
        // A stock-in line of the same goods in the bill counts too.
        lines << StockLineCheck{ZC, lineOf({ZC, "010101", 1, 1}, "CK1"), 1};
        QVERIFY(IsValidMtlLines(lines, &failed));
        QCOMPARE(lines[0].line->CurCkSumAmount, 0.0);
    }

    // The check inside the saving transaction refuses; the caller rolls back
    // and nothing of the bill is left. Deleting a bill is checked the same way.
    void checkInTransaction_data() { dbtest::AddKindRows(); }
    void checkInTransaction()
    {
        OPEN_SET(c);
        QVERIFY(saveBill(*c, 31, QStringLiteral("RK1"), {{ZC, "010101", 5, 1}, {ZC, "010102", 2, 1}}).ok);
        QCOMPARE(stored(*c, ZC, QStringLiteral("010101")), 5.0);
        // Two lines of one goods, 3 + 3 > 5.
        const Result r = saveBill(*c, 41, QStringLiteral("CK1"), {{ZC, "010101", 3, -1}, {ZC, "010101", 3, -1}});
        QVERIFY(!r.ok);
        QCOMPARE(r.reason, NegativeStockText(QStringLiteral("010101"), QStringLiteral("商品010101"), ZC, 5, -1));
        QCOMPARE(scalar(*c, QStringLiteral("Select Count(*) From JXC_IOCKCJB Where BillCode='CK1'")), 0.0);
        QCOMPARE(scalar(*c, QStringLiteral("Select Count(*) From JXC_IOCK Where Code='CK1'")), 0.0);
        QCOMPARE(stored(*c, ZC, QStringLiteral("010101")), 5.0);
        // Exactly all of it; exempt kinds; negative stock allowed.
        QVERIFY(saveBill(*c, 41, QStringLiteral("CK1"), {{ZC, "010101", 5, -1}}).ok);
        QCOMPARE(stored(*c, ZC, QStringLiteral("010101")), 0.0);
        QVERIFY(saveBill(*c, 41, QStringLiteral("CK2"), {{ZC, "S1", 5, -1, 1}}).ok);
        QCOMPARE(stored(*c, ZC, QStringLiteral("S1")), -5.0);
        // Editing the bill: its old lines are replaced, not counted twice.
        QVERIFY(saveBill(*c, 41, QStringLiteral("CK1"), {{ZC, "010101", 4, -1}}).ok);
        QCOMPARE(stored(*c, ZC, QStringLiteral("010101")), 1.0);
        // Moving the bill's line to another goods rebuilds the old pair too.
        QVERIFY(saveBill(*c, 41, QStringLiteral("CK1"), {{ZC, "010102", 1, -1}}).ok);
        QCOMPARE(stored(*c, ZC, QStringLiteral("010101")), 5.0);
        QCOMPARE(stored(*c, ZC, QStringLiteral("010102")), 1.0);
        // Deleting the stock-in bill would leave 010102 at -1.
        const Result del = saveBill(*c, 31, QStringLiteral("RK1"), {});
        QVERIFY(!del.ok);
        QVERIFY(del.reason.contains(QStringLiteral("010102")));
        QCOMPARE(scalar(*c, QStringLiteral("Select Count(*) From JXC_IOCKCJB Where BillCode='RK1'")), 2.0);
        ParmSet().AllowZeroKC = 1;
        QVERIFY(saveBill(*c, 31, QStringLiteral("RK1"), {}).ok);
        QCOMPARE(stored(*c, ZC, QStringLiteral("010102")), -1.0);
        QCOMPARE(stored(*c, ZC, QStringLiteral("010101")), 0.0);
    }

    // The closing check of a save takes the figures its own line writes left
    // (the file; the server reads its rows): the same verdict and message as
    // a check that reads the rows, and a pair written afterwards by any other
    // way (a rebuild of the pair, another bill's stock out) is read again.
    void checkTakesTheLinesFigures_data() { dbtest::AddKindRows(); }
    void checkTakesTheLinesFigures()
    {
        OPEN_SET(c);
        QVERIFY(saveBill(*c, 31, QStringLiteral("RK1"), {{ZC, "010101", 5, 1}, {ZC, "010102", 5, 1}}).ok);
        const bool file = c->Kind() == db::KindFile;
        const QList<StockMove> one{{ZC, QStringLiteral("010101"), QStringLiteral("商品010101"), 0}};
        {
            // Refused from the figure, with the figures a read gives.
            db::Transaction t(*c);
            const StockFigures figures(*c);
            QVERIFY(writeBill(*c, 41, QStringLiteral("CK1"), {{ZC, "010101", 6, -1}}));
            QVERIFY(AddLineStock(*c, QStringLiteral("CK1"), ZC, QStringLiteral("010101"), -6).ok);
            QCOMPARE(figures.Count(), file ? 1 : 0);
            const Result given = CheckStockInTransaction(*c, QStringLiteral("CK1"), one, true, &figures);
            const Result read = CheckStockInTransaction(*c, QStringLiteral("CK1"), one, true);
            QVERIFY(!given.ok);
            QCOMPARE(given.reason, read.reason);
            QCOMPARE(given.reason, NegativeStockText(QStringLiteral("010101"), QStringLiteral("商品010101"), ZC, 5, -1));
        }
        QCOMPARE(stored(*c, ZC, QStringLiteral("010101")), 5.0);
        {
            // The pair's figure (2) goes stale: the pair rebuilt from its
            // lines after another bill's lines came in (-2) must refuse.
            db::Transaction t(*c);
            const StockFigures figures(*c);
            QVERIFY(writeBill(*c, 41, QStringLiteral("CK2"), {{ZC, "010101", 3, -1}}));
            QVERIFY(AddLineStock(*c, QStringLiteral("CK2"), ZC, QStringLiteral("010101"), -3).ok);
            QVERIFY(writeBill(*c, 41, QStringLiteral("CK3"), {{ZC, "010101", 4, -1}}));
            clsMtl line;
            line.Code = QStringLiteral("010101");
            QVERIFY(UpdateCkCLAmount(*c, ZC, line).ok);
            QCOMPARE(stored(*c, ZC, QStringLiteral("010101")), -2.0);
            QCOMPARE(figures.Count(), 0);
            QVERIFY(!CheckStockInTransaction(*c, QStringLiteral("CK2"), one, true, &figures).ok);
        }
        {
            // Another bill's stock taken out after the line's write (the
            // stock-in bill leaves; its write gives its own figures): 5 - 3 - 5 < 0.
            db::Transaction t(*c);
            const StockFigures figures(*c);
            QVERIFY(writeBill(*c, 41, QStringLiteral("CK4"), {{ZC, "010101", 3, -1}}));
            QVERIFY(AddLineStock(*c, QStringLiteral("CK4"), ZC, QStringLiteral("010101"), -3).ok);
            QVERIFY(TakeBillStockOut(*c, QStringLiteral("RK1")).ok);
            QCOMPARE(stored(*c, ZC, QStringLiteral("010101")), -3.0);
            QVERIFY(!CheckStockInTransaction(*c, QStringLiteral("CK4"), one, true, &figures).ok);
            // A nested save's writes reach the figures of the outer one.
            const StockFigures inner(*c);
            QVERIFY(AddLineStock(*c, QStringLiteral("CK4"), ZC, QStringLiteral("010101"), 10).ok);
            QCOMPARE(inner.Count(), file ? 1 : 0);
            QVERIFY(CheckStockInTransaction(*c, QStringLiteral("CK4"), one, true, &figures).ok);
        }
        QCOMPARE(stored(*c, ZC, QStringLiteral("010101")), 5.0);
        {
            // A write taken back with its savepoint (a nested step of the
            // save that failed and was dropped while the save goes on): the
            // figure it gave (-1 + 10) is not the row's any more (-1).
            db::Transaction t(*c);
            const StockFigures figures(*c);
            QVERIFY(writeBill(*c, 41, QStringLiteral("CK5"), {{ZC, "010101", 6, -1}}));
            QVERIFY(AddLineStock(*c, QStringLiteral("CK5"), ZC, QStringLiteral("010101"), -6).ok);
            QVERIFY(c->BeginTrans());
            QVERIFY(AddLineStock(*c, QStringLiteral("CK5"), ZC, QStringLiteral("010101"), 10).ok);
            QVERIFY(c->RollbackTrans());
            QCOMPARE(stored(*c, ZC, QStringLiteral("010101")), -1.0);
            const Result given = CheckStockInTransaction(*c, QStringLiteral("CK5"), one, true, &figures);
            QVERIFY(!given.ok);
            QCOMPARE(given.reason, CheckStockInTransaction(*c, QStringLiteral("CK5"), one, true).reason);
            // The pair written again after the rollback has its figure again.
            QVERIFY(AddLineStock(*c, QStringLiteral("CK5"), ZC, QStringLiteral("010101"), 2).ok);
            QVERIFY(CheckStockInTransaction(*c, QStringLiteral("CK5"), one, true, &figures).ok);
        }
        QCOMPARE(stored(*c, ZC, QStringLiteral("010101")), 5.0);
    }

    // Many pairs in one save (the server reads and takes their rows in one
    // statement): pairs without a row get one, a code stored in other
    // letters is its stored row, and the one pair that would go below zero
    // is named with its figures.
    void manyPairsAtOnce_data() { dbtest::AddKindRows(); }
    void manyPairsAtOnce()
    {
        OPEN_SET(c);
        const auto code = [](int i) { return QStringLiteral("P%1").arg(i, 2, 10, QChar(u'0')); };
        const auto wh = [](int i) { return i % 2 ? ZC : MD; };
        QList<L> in;
        for (int i = 1; i <= 40; ++i)
            in << L{wh(i), code(i), double(i), 1};
        in << L{ZC, QStringLiteral("low1"), 5, 1};
        QVERIFY(saveBill(*c, 31, QStringLiteral("RK1"), in).ok);
        QCOMPARE(stored(*c, ZC, QStringLiteral("P37")), 37.0);
        QCOMPARE(stored(*c, MD, QStringLiteral("P40")), 40.0);

        QList<L> out;
        for (int i = 1; i <= 40; ++i)
            out << L{wh(i), code(i), i == 37 ? 38.0 : 1.0, -1};
        out << L{ZC, QStringLiteral("LOW1"), 2, -1};
        const Result r = saveBill(*c, 41, QStringLiteral("CK1"), out);
        QVERIFY(!r.ok);
        QCOMPARE(r.reason, NegativeStockText(QStringLiteral("P37"), QStringLiteral("商品P37"), ZC, 37, -1));
        QCOMPARE(scalar(*c, QStringLiteral("Select Count(*) From JXC_IOCKCJB Where BillCode='CK1'")), 0.0);
        QCOMPARE(stored(*c, MD, QStringLiteral("P02")), 2.0);

        out[36].amount = 37;
        const Result ok = saveBill(*c, 41, QStringLiteral("CK1"), out);
        QVERIFY2(ok.ok, qPrintable(ok.reason));
        QCOMPARE(stored(*c, ZC, QStringLiteral("P37")), 0.0);
        QCOMPARE(stored(*c, ZC, QStringLiteral("P01")), 0.0);
        QCOMPARE(stored(*c, MD, QStringLiteral("P40")), 39.0);
        QCOMPARE(stored(*c, ZC, QStringLiteral("low1")), 3.0);
        QCOMPARE(rowsOf(*c, ZC, QStringLiteral("low1")), 1);
        QCOMPARE(scalar(*c, QStringLiteral("Select Count(*) From JXC_CKCJB Where CLCode Like 'P%' Or CLCode = 'low1'")), 41.0);
        QList<StockDiff> diffs;
        QVERIFY(RebuildStock(*c, true, &diffs).ok);
        QVERIFY(diffs.isEmpty());
    }

    void stockTexts_data() { dbtest::AddKindRows(); }
    void stockTexts()
    {
        OPEN_SET(c);
        QVERIFY(saveBill(*c, 31, QStringLiteral("RK1"), {{ZC, "010101", 12, 1}, {MD, "010101", 2.5, 1}, {MD, "010102", 1, 1}}).ok);
        clsMtl m;
        m.Code = QStringLiteral("010101");
        m.Name = QStringLiteral("矿泉水");
        const QString head = QStringLiteral("010101|矿泉水\r\n");
        QCOMPARE(GetMtlCKInfoText(m, true), head + QStringLiteral("仓库:总仓|当前库存：12\r\n仓库:门店|当前库存：2.5\r\n"));
        QCOMPARE(m.CKAmountInfo, head + QStringLiteral("仓库:总仓|当前库存：12\r\n仓库:门店|当前库存：2.5\r\n"));
        // Without refresh the text the line holds stays.
        m.CKAmountInfo = QStringLiteral("old");
        QCOMPARE(GetCKAmountInfo(m, false), QStringLiteral("old"));
        // Zero stock is left out; a goods stocked nowhere gives the header line.
        m.Code = QStringLiteral("010201");
        m.Name = QStringLiteral("薯片");
        QCOMPARE(GetCKAmountInfo(m, true), QStringLiteral("010201|薯片\r\n"));
        // The warehouse list is kept for the run: a new warehouse is not seen.
        QVERIFY(c->Execute(QStringLiteral("Insert Into JXC_CK (ID, OrderNo, Code, Name) Values (3, 0, '03', '退货仓')")));
        QVERIFY(saveBill(*c, 31, QStringLiteral("RK2"), {{QStringLiteral("退货仓"), "010201", 1, 1}}).ok);
        QCOMPARE(GetCKAmountInfo(m, true), QStringLiteral("010201|薯片\r\n"));
        InitCKInfo();
        QCOMPARE(GetCKAmountInfo(m, true), QStringLiteral("010201|薯片\r\n仓库:退货仓|当前库存：1\r\n"));
        // No warehouse at all: the header line, not a failed statement.
        QVERIFY(c->Execute(QStringLiteral("Delete From JXC_CK")));
        InitCKInfo();
        QCOMPARE(GetCKAmountInfo(m, true), QStringLiteral("010201|薯片\r\n"));
        // A name with a quote is a value like any other.
        QVERIFY(c->Execute(QStringLiteral("Insert Into JXC_CK (ID, OrderNo, Code, Name) Values (4, 1, '04', 'O''Neil')")));
        QVERIFY(saveBill(*c, 31, QStringLiteral("RK3"), {{QStringLiteral("O'Neil"), "010201", 2, 1}}).ok);
        InitCKInfo();
        QCOMPARE(GetCKAmountInfo(m, true), QStringLiteral("010201|薯片\r\n仓库:O'Neil|当前库存：2\r\n"));
    }

    // Stock-count lines: book stock shown, the count and the difference.
    void stockCountLines_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("keys"); // the grid's columns
        QTest::addColumn<QString>("pdCell");   // the PDAmount cell as entered
        QTest::addColumn<double>("pdBefore");  // the line's PDAmount before
        QTest::addColumn<double>("qmBefore");
        QTest::addColumn<double>("pd");
        QTest::addColumn<double>("qm");
        QTest::addColumn<double>("diff");
        const QStringList all{"QMAmount", "PDAmount", "Amount"};
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind) + QStringLiteral(": ");
            QTest::newRow(qPrintable(k + "empty cell: not counted")) << kind << all << "" << 0.0 << 0.0 << 8.0 << 8.0 << 0.0;
            QTest::newRow(qPrintable(k + "zero entered: counted as 0")) << kind << all << "0" << 0.0 << 0.0 << 0.0 << 8.0 << -8.0;
            QTest::newRow(qPrintable(k + "count entered")) << kind << all << "11" << 0.0 << 0.0 << 11.0 << 8.0 << 3.0;
            QTest::newRow(qPrintable(k + "blank cell: not counted")) << kind << all << "  " << 5.0 << 0.0 << 8.0 << 8.0 << 0.0;
            QTest::newRow(qPrintable(k + "no count column, line 0")) << kind << QStringList{"QMAmount", "Amount"} << "" << 0.0 << 0.0 << 8.0 << 8.0 << 0.0;
            QTest::newRow(qPrintable(k + "no count column, line counted")) << kind << QStringList{"QMAmount", "Amount"} << "" << 6.0 << 0.0 << 6.0 << 8.0 << -2.0;
            QTest::newRow(qPrintable(k + "no book column keeps QMAmount")) << kind << QStringList{"PDAmount", "Amount"} << "10" << 0.0 << 4.0 << 10.0 << 4.0 << 6.0;
        }
    }
    void stockCountLines()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, pdCell);
        QFETCH(double, pdBefore);
        QFETCH(double, qmBefore);
        QFETCH(double, pd);
        QFETCH(double, qm);
        QFETCH(double, diff);
        OPEN_SET(c);
        QVERIFY(saveBill(*c, 31, QStringLiteral("RK1"), {{ZC, "010101", 10, 1}}).ok);
        QVERIFY(saveBill(*c, 41, QStringLiteral("CK1"), {{ZC, "010101", 2, -1}}).ok);
        grid::GridModel g;
        g.SetCols(int(keys.size()) + 1);
        g.SetFixedCols(1);
        g.SetRows(2);
        g.SetFixedRows(1);
        for (int i = 0; i < keys.size(); ++i)
            g.SetColKey(i + 1, keys[i]);
        clsMtlPtr m = lineOf({ZC, "010101", 0, 1}, QStringLiteral("PD1"));
        m->PDAmount = pdBefore;
        m->QMAmount = qmBefore;
        g.SetRowObject<clsMtl>(1, m);
        if (g.ColIndex(QStringLiteral("PDAmount")) > 0)
            g.SetTextMatrix(1, g.ColIndex(QStringLiteral("PDAmount")), pdCell);
        UpdateCKKCAll(g, ZC);
        QCOMPARE(m->PDAmount, pd);
        QCOMPARE(m->QMAmount, qm);
        QCOMPARE(m->Amount(), diff);
        for (const QString& key : keys) {
            const double want = key == QLatin1String("QMAmount") ? qm : key == QLatin1String("PDAmount") ? pd : diff;
            QCOMPARE(g.TextMatrix(1, g.ColIndex(key)), rt::NumText(want));
        }
        // The stock row is not touched by the count (a wrong stored figure stays wrong until a rebuild).
        QVERIFY(c->Execute(QStringLiteral("Update JXC_CKCJB Set Amount=99 Where CKName=? And CLCode='010101'"), QVariantList{ZC}));
        UpdateCKKC(g, ZC, *m, 1, QStringLiteral("CK1"));
        QCOMPARE(m->QMAmount, keys.contains(QStringLiteral("QMAmount")) ? 10.0 : qm); // CK1 left out
        QCOMPARE(stored(*c, ZC, QStringLiteral("010101")), 99.0);
        QCOMPARE(rowsOf(*c, MD, QStringLiteral("010101")), 1); // the demo row, nothing added
        UpdateCKKC(g, MD, *m, 1, {});
        QCOMPARE(rowsOf(*c, QStringLiteral("无此仓"), QStringLiteral("010101")), 0);
        UpdatePHByMtl(g, ZC, m, 1, 56, {});
    }

    // Hundreds of random bills saved, edited, voided and deleted through
    // the functions, as bill persistence does: the stored balances equal
    // the lines, and the check finds exactly what was broken.
    void rebuildEqualsStoredBalances_data() { dbtest::AddKindRows(); }
    void rebuildEqualsStoredBalances()
    {
        OPEN_SET(c);
        ParmSet().AllowZeroKC = 0;
        QRandomGenerator rnd(17);
        const QStringList whs{ZC, MD};
        const QStringList codes{"010101", "010102", "010201", "020101", "G5", "G6"};
        QStringList saved;
        int refused = 0, done = 0;
        for (int i = 0; i < 300; ++i) {
            const int op = rnd.bounded(10);
            if (op < 2 && !saved.isEmpty()) { // delete
                const QString code = saved.takeAt(rnd.bounded(saved.size()));
                const Result r = saveBill(*c, 31, code, {});
                if (r.ok) ++done; else { ++refused; saved << code; }
                continue;
            }
            if (op == 2 && !saved.isEmpty()) { // void
                const QString code = saved[rnd.bounded(saved.size())];
                db::Transaction t(*c);
                const QList<StockMove> moves = StockMovesOfBill(*c, code);
                QVERIFY(TakeBillStockOut(*c, code).ok);
                QVERIFY(c->Execute(QStringLiteral("Update JXC_IOCK Set FlagE=-1 Where Code=?"), QVariantList{code}));
                QVERIFY(c->Execute(QStringLiteral("Update JXC_IOCKCJB Set EditFlag=-1 Where BillCode=?"), QVariantList{code}));
                if (CheckStockInTransaction(*c, code, moves).ok) {
                    QVERIFY(t.Commit());
                    saved.removeAll(code);
                    ++done;
                } else {
                    ++refused;
                }
                continue;
            }
            const bool in = rnd.bounded(3) > 0;
            const int type = in ? 31 : (rnd.bounded(2) ? 41 : 57);
            QList<L> lines;
            const int n = 1 + rnd.bounded(4);
            for (int k = 0; k < n; ++k) {
                const QString wh = whs[rnd.bounded(2)];
                const QString code = codes[rnd.bounded(codes.size())];
                const double amount = (1 + rnd.bounded(2000)) / 100.0 + 0.0001 * rnd.bounded(10);
                if (type == 57) {
                    lines << L{wh, code, amount, -1} << L{wh == ZC ? MD : ZC, code, amount, 1};
                } else {
                    lines << L{wh, code, amount, in ? 1 : -1, rnd.bounded(8) == 0 ? 1 : 0};
                }
            }
            const QString code = (op == 3 && !saved.isEmpty()) ? saved[rnd.bounded(saved.size())]
                                                                : QStringLiteral("B%1").arg(i);
            const Result r = saveBill(*c, type, code, lines);
            if (r.ok) {
                ++done;
                if (!saved.contains(code))
                    saved << code;
            } else {
                QVERIFY2(r.reason.contains(QStringLiteral("负库存")), qPrintable(r.reason));
                ++refused;
            }
        }
        QVERIFY(done > 150);
        QVERIFY(refused > 0);
        // Orders move nothing, whatever their size.
        QVERIFY(writeBill(*c, 11, QStringLiteral("DD1"), {{ZC, "010101", 1e6, -1}}));

        QList<StockDiff> diffs;
        QVERIFY(RebuildStock(*c, true, &diffs).ok);
        QVERIFY2(diffs.isEmpty(), qPrintable(diffs.isEmpty() ? QString() : diffs[0].warehouse + diffs[0].code));

        // Break one figure, drop one row, duplicate one: exactly those pairs.
        const double right = stored(*c, MD, QStringLiteral("010102"));
        QVERIFY(c->Execute(QStringLiteral("Update JXC_CKCJB Set Amount=Amount+0.0001 Where CKName=? And CLCode='010102'"), QVariantList{MD}));
        QVERIFY(RebuildStock(*c, true, &diffs).ok);
        QCOMPARE(diffs.size(), 1);
        QCOMPARE(diffs[0].warehouse, MD);
        QCOMPARE(diffs[0].code, QStringLiteral("010102"));
        QCOMPARE(diffs[0].lines, right);
        QCOMPARE(diffs[0].stored, StockRound(right + 0.0001));
        QCOMPARE(diffs[0].rows, 1);

        const double g6 = viewSum(*c, ZC, QStringLiteral("G6"));
        QVERIFY(c->Execute(QStringLiteral("Delete From JXC_CKCJB Where CKName=? And CLCode='G6'"), QVariantList{ZC}));
        QVERIFY(c->Execute(QStringLiteral("Insert Into JXC_CKCJB (CKName, CLCode, Amount) Values (?, 'NOLINES', 3)"), QVariantList{MD}));
        QVERIFY(c->Execute(QStringLiteral("Drop Index JXC_CKCJB_CKCL")));
        QVERIFY(c->Execute(QStringLiteral("Insert Into JXC_CKCJB (CKName, CLCode, Amount, UpAmount) Values (?, '020101', 0, 0)"), QVariantList{ZC}));
        QVERIFY(RebuildStock(*c, true, &diffs).ok);
        QStringList found;
        for (const StockDiff& d : diffs)
            found << d.warehouse + QLatin1Char('/') + d.code + QLatin1Char('/') + QString::number(d.rows);
        QStringList want{MD + "/010102/1", MD + "/NOLINES/1", ZC + "/020101/2"};
        if (g6 != 0)
            want << ZC + "/G6/0";
        std::sort(want.begin(), want.end());
        std::sort(found.begin(), found.end());
        QCOMPARE(found, want);

        // The rebuild puts it right, as the pair-by-pair rebuild would.
        QVERIFY(RebuildStock(*c, false, &diffs).ok);
        QCOMPARE(diffs.size(), want.size());
        QVERIFY(RebuildStock(*c, true, &diffs).ok);
        QVERIFY(diffs.isEmpty());
        QCOMPARE(stored(*c, MD, QStringLiteral("010102")), right);
        QCOMPARE(stored(*c, MD, QStringLiteral("NOLINES")), 0.0);
        QCOMPARE(rowsOf(*c, ZC, QStringLiteral("020101")), 1);
        QCOMPARE(scalar(*c, QStringLiteral("Select UpAmount From JXC_CKCJB Where CKName=? And CLCode='020101'"), {ZC}), 0.0);
        QCOMPARE(scalar(*c, QStringLiteral("Select DownAmount From JXC_CKCJB Where CKName=? And CLCode='020101'"), {MD}), 3.0);
        const bool g6Lines = scalar(*c, QStringLiteral("Select Count(*) From v_cjkc Where CkName=? And CLCode='G6'"), {ZC}) > 0;
        QCOMPARE(rowsOf(*c, ZC, QStringLiteral("G6")), g6Lines ? 1 : 0);
        if (g6Lines)
            QCOMPARE(stored(*c, ZC, QStringLiteral("G6")), g6);
        QVERIFY(!(**m_shell).progressVisible);

        // Many pairs wrong at once (all rows gone, thousands of stray rows):
        // the set-based way gives the same.
        QVERIFY(c->Execute(QStringLiteral("Delete From JXC_CKCJB")));
        {
            db::Transaction t(*c);
            for (int i = 0; i < 3000; ++i)
                QVERIFY(c->Execute(QStringLiteral("Insert Into JXC_CKCJB (CKName, CLCode, Amount) Values (?, ?, ?)"),
                                   QVariantList{ZC, QStringLiteral("J%1").arg(i), i % 5}));
            QVERIFY(t.Commit());
        }
        QVERIFY(RebuildStock(*c, true, &diffs).ok);
        QVERIFY(diffs.size() > 2300); // beyond what is put right pair by pair
        QVERIFY(RebuildStock(*c, false, &diffs).ok);
        QVERIFY(RebuildStock(*c, true, &diffs).ok);
        QVERIFY(diffs.isEmpty());
        QCOMPARE(scalar(*c, QStringLiteral("Select Count(*) From JXC_CKCJB Where Amount <> 0 And CLCode Like 'J%'")), 0.0);
        for (const QString& wh : whs)
            for (const QString& code : codes)
                if (scalar(*c, QStringLiteral("Select Count(*) From v_cjkc Where CkName=? And CLCode=?"), {wh, code}) > 0)
                    QCOMPARE(stored(*c, wh, code), viewSum(*c, wh, code));
    }

    // Two stations take from the same stock at once, the second while the
    // first holds its save open. With one unit left the second is refused
    // once the first commits, and leaves nothing behind; with two, both
    // commit and the stored balance counts both.
    void twoStations_data()
    {
        QTest::addColumn<double>("stock");
        QTest::newRow("last unit") << 1.0;
        QTest::newRow("two units") << 2.0;
    }
    void twoStations()
    {
        QFETCH(double, stock);
        if (!dbtest::TestServer().ok)
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = openSet(db::KindServer);
        if (!c)
            return;
        QVERIFY(saveBill(*c, 31, QStringLiteral("RK1"), {{ZC, "010101", stock, 1}}).ok);
        std::unique_ptr<db::Connection> other = secondConnection();
        QVERIFY(other);

        // The first station is inside its save: lines written, stock row
        // rebuilt, checked, not committed.
        QVERIFY(c->BeginTrans());
        const QList<StockMove> moves{{ZC, "010101", QStringLiteral("商品010101"), 0}};
        QVERIFY(writeBill(*c, 41, QStringLiteral("CKA"), {{ZC, "010101", 1, -1}}));
        clsMtl probe;
        probe.Code = QStringLiteral("010101");
        QVERIFY(UpdateCkCLAmount(*c, ZC, probe).ok);
        QVERIFY(CheckStockInTransaction(*c, QStringLiteral("CKA"), moves).ok);

        // The second writes its lines and rebuilds without taking the rows
        // first, as a save that skips LockStockRows would.
        std::atomic<bool> finished{false};
        Result second;
        std::thread station([&] {
            second = [&]() -> Result {
                db::Transaction t(*other);
                if (!writeBill(*other, 41, QStringLiteral("CKB"), {{ZC, "010101", 1, -1}}))
                    return Result::Fail(other->LastError());
                clsMtl line;
                line.Code = QStringLiteral("010101");
                if (Result r = UpdateCkCLAmount(*other, ZC, line); !r)
                    return r;
                if (Result r = CheckStockInTransaction(*other, QStringLiteral("CKB"), moves); !r)
                    return r;
                return t.Commit() ? Result::Ok() : Result::Fail(other->LastError());
            }();
            finished = true;
        });
        Joined joined{station};
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        const bool waited = !finished;
        const bool committed = c->CommitTrans();
        station.join();
        QVERIFY(committed);
        QVERIFY(waited); // it waited for the first station's row
        if (stock == 1) {
            QVERIFY(!second.ok);
            QCOMPARE(second.reason, NegativeStockText(QStringLiteral("010101"), QStringLiteral("商品010101"), ZC, 0, -1));
            QCOMPARE(scalar(*c, QStringLiteral("Select Count(*) From JXC_IOCK Where Code='CKB'")), 0.0);
            QCOMPARE(scalar(*c, QStringLiteral("Select Count(*) From JXC_IOCKCJB Where BillCode='CKB'")), 0.0);
        } else {
            QVERIFY2(second.ok, qPrintable(second.reason));
        }
        QCOMPARE(stored(*c, ZC, QStringLiteral("010101")), 0.0);
        QCOMPARE(viewSum(*c, ZC, QStringLiteral("010101")), 0.0);
        QList<StockDiff> diffs;
        QVERIFY(RebuildStock(*c, true, &diffs).ok);
        QVERIFY(diffs.isEmpty());
        other.reset();
    }

    // Saves that take the rows first (LockStockRows) wait for each other
    // at the start, whatever order their lines come in.
    void lockedSavesTakeTurns()
    {
        if (!dbtest::TestServer().ok)
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = openSet(db::KindServer);
        if (!c)
            return;
        QVERIFY(saveBill(*c, 31, QStringLiteral("RK1"), {{ZC, "010101", 1, 1}, {ZC, "010102", 1, 1}}).ok);
        std::unique_ptr<db::Connection> other = secondConnection();
        QVERIFY(other);
        QVERIFY(c->BeginTrans());
        QVERIFY(LockStockRows(*c, {{ZC, "010102", "", 0}, {ZC, "010101", "", 0}}).ok);
        std::atomic<bool> finished{false};
        Result second;
        std::thread station([&] {
            second = saveBill(*other, 41, QStringLiteral("CKB"), {{ZC, "010101", 1, -1}, {ZC, "010102", 1, -1}});
            finished = true;
        });
        Joined joined{station};
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const bool waited = !finished;
        QVERIFY(writeBill(*c, 41, QStringLiteral("CKA"), {{ZC, "010102", 1, -1}, {ZC, "010101", 1, -1}}));
        for (const char* code : {"010102", "010101"}) {
            clsMtl probe;
            probe.Code = QString::fromLatin1(code);
            QVERIFY(UpdateCkCLAmount(*c, ZC, probe).ok);
        }
        QVERIFY(CheckStockInTransaction(*c, QStringLiteral("CKA"), {{ZC, "010101", "", 0}, {ZC, "010102", "", 0}}).ok);
        const bool committed = c->CommitTrans();
        station.join();
        QVERIFY(committed);
        QVERIFY(waited);
        QVERIFY(!second.ok);
        QVERIFY(second.reason.contains(QStringLiteral("010101")));
        QCOMPARE(stored(*c, ZC, QStringLiteral("010101")), 0.0);
        QCOMPARE(stored(*c, ZC, QStringLiteral("010102")), 0.0);
        other.reset();
    }

    // The warehouse list kept for the run belongs to the set it was read
    // from: another set opened later in the run lists its own warehouses.
    void warehouseListFollowsTheSet_data() { dbtest::AddKindRows(); }
    void warehouseListFollowsTheSet()
    {
        OPEN_SET(c);
        QVERIFY(saveBill(*c, 31, QStringLiteral("RK1"), {{ZC, "010101", 12, 1}}).ok);
        clsMtl m;
        m.Code = QStringLiteral("010101");
        m.Name = QStringLiteral("矿泉水");
        QCOMPARE(GetCKAmountInfo(m, true), QStringLiteral("010101|矿泉水\r\n仓库:总仓|当前库存：12\r\n"));
        db::Connection* b = openSet(kind, false);
        QVERIFY(b);
        QVERIFY(b->Execute(QStringLiteral("Update JXC_CK Set Name='分仓' Where Name=?"), QVariantList{ZC}));
        QVERIFY(saveBill(*b, 31, QStringLiteral("RK1"), {{QStringLiteral("分仓"), "010101", 3, 1}}).ok);
        QCOMPARE(GetCKAmountInfo(m, true), QStringLiteral("010101|矿泉水\r\n仓库:分仓|当前库存：3\r\n"));
    }

    // A pair's lines of different kinds (an old stored line beside the
    // bill's new one): the pair is exempt from the negative-stock rule only
    // when every line of it is of an exempt kind, whatever their order.
    void mixedKindsOfOnePair_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<int>>("kinds"); // of the pair's moves, in order
        QTest::addColumn<bool>("refused");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QByteArray k = dbtest::KindName(kind).toLatin1();
            QTest::addRow("%s: exempt first", k.constData()) << kind << QList<int>{1, 0} << true;
            QTest::addRow("%s: exempt last", k.constData()) << kind << QList<int>{0, 1} << true;
            QTest::addRow("%s: all exempt", k.constData()) << kind << QList<int>{6, 2} << false;
        }
    }
    void mixedKindsOfOnePair()
    {
        QFETCH(QList<int>, kinds);
        QFETCH(bool, refused);
        OPEN_SET(c);
        QVERIFY(writeKept(*c, 31, QStringLiteral("RK1"), {{ZC, "010101", 1, 1}}));
        QVERIFY(writeKept(*c, 41, QStringLiteral("CK1"), {{ZC, "010101", 3, -1, 6}}));
        QList<StockMove> moves;
        for (int k : kinds)
            moves << StockMove{ZC, QStringLiteral("010101"), QStringLiteral("商品010101"), k};
        db::Transaction t(*c);
        const Result r = CheckStockInTransaction(*c, QStringLiteral("CK1"), moves);
        QCOMPARE(!r.ok, refused);
        // The early check of the bill's lines groups them the same way.
        ui::ScriptedDialogsScope dialogs;
        QList<StockLineCheck> lines;
        for (int k : kinds)
            lines << StockLineCheck{ZC, lineOf({ZC, "010101", 1.5, -1, k}, QStringLiteral("CK1")), -1};
        QCOMPARE(!IsValidMtlLines(lines), refused);
    }

    // A station rebuilds a pair that has no stock row yet while another
    // station, which added the row, still holds its save open: once that
    // one commits, the figure written counts the lines of both.
    void missingRowAddedMeanwhile()
    {
        if (!dbtest::TestServer().ok)
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = openSet(db::KindServer);
        if (!c)
            return;
        ParmSet().AllowZeroKC = 1;
        std::unique_ptr<db::Connection> other = secondConnection();
        QVERIFY(other);
        QVERIFY(c->BeginTrans());
        QVERIFY(writeBill(*c, 31, QStringLiteral("RKA"), {{ZC, "NEW1", 2, 1}}));
        clsMtl probe;
        probe.Code = QStringLiteral("NEW1");
        QVERIFY(UpdateCkCLAmount(*c, ZC, probe).ok);
        QCOMPARE(probe.CurCkSumAmount, 2.0);

        std::atomic<bool> finished{false};
        Result second;
        double secondFigure = 0;
        std::thread station([&] {
            second = [&]() -> Result {
                db::Transaction t(*other);
                if (!writeBill(*other, 31, QStringLiteral("RKB"), {{ZC, "NEW1", 5, 1}}))
                    return Result::Fail(other->LastError());
                clsMtl line;
                line.Code = QStringLiteral("NEW1");
                if (Result r = UpdateCkCLAmount(*other, ZC, line); !r)
                    return r;
                secondFigure = line.CurCkSumAmount;
                return t.Commit() ? Result::Ok() : Result::Fail(other->LastError());
            }();
            finished = true;
        });
        Joined joined{station};
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        const bool waited = !finished;
        QVERIFY(c->CommitTrans());
        station.join();
        QVERIFY(waited);
        QVERIFY2(second.ok, qPrintable(second.reason));
        QCOMPARE(secondFigure, 7.0);
        QCOMPARE(rowsOf(*c, ZC, QStringLiteral("NEW1")), 1);
        QCOMPARE(stored(*c, ZC, QStringLiteral("NEW1")), 7.0);
        QList<StockDiff> diffs;
        QVERIFY(RebuildStock(*c, true, &diffs).ok);
        QVERIFY(diffs.isEmpty());
        other.reset();
    }

    // A warehouse name that comes with blanks around it (as a bill's
    // warehouse may): the line the line record stores, the stock row, the
    // early and the in-transaction checks, the stock-count line, the stock
    // text and the rebuild all name the same warehouse.
    void warehouseWithBlanks_data() { dbtest::AddKindRows(); }
    void warehouseWithBlanks()
    {
        OPEN_SET(c);
        const QString blank = QStringLiteral(" 总仓 ");
        QVERIFY(c->Execute(QStringLiteral("Update JXC_CK Set Name=? Where Name=?"), QVariantList{blank, ZC}));
        QVERIFY(writeBill(*c, 31, QStringLiteral("RK1"), {}));
        {
            clsMtlPtr line = lineOf({blank, "010101", 5, 1}, QStringLiteral("RK1"));
            line->ID = 1;
            db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From JXC_IOCKCJB Where 1=0"));
            QVERIFY(rs);
            rs->AddNew();
            QCOMPARE(line->Serial(false, *rs), 0);
            QString why;
            QVERIFY2(rs->TryUpdate(&why), qPrintable(why));
        }
        {
        db::Transaction t(*c);
        clsMtl probe;
        probe.Code = QStringLiteral("010101");
        QVERIFY(UpdateCkCLAmount(*c, blank, probe).ok);
        QCOMPARE(probe.CurCkSumAmount, 5.0);
        QCOMPARE(stored(*c, ZC, QStringLiteral("010101")), 5.0);
        QCOMPARE(scalar(*c, QStringLiteral("Select UpAmount From JXC_CKCJB Where CKName=? And CLCode='010101'"), {ZC}), 500.0);
        QList<StockDiff> diffs;
        QVERIFY(RebuildStock(*c, true, &diffs).ok);
        QCOMPARE(diffs.size(), 0);
        // Taking 7 of the 5 is refused, early and inside the save.
        const Result r = CheckStockInTransaction(*c, QStringLiteral("CK1"), {{blank, "010101", QStringLiteral("商品010101"), 0}});
        QVERIFY(r.ok);
        QVERIFY(writeKept(*c, 41, QStringLiteral("CK1"), {{ZC, "010101", 7, -1}}));
        QVERIFY(!CheckStockInTransaction(*c, QStringLiteral("CK1"), {{blank, "010101", QStringLiteral("商品010101"), 0}}).ok);
        } // rolled back
        QVERIFY(PutBillStockIn(*c, QStringLiteral("RK1")).ok);
        ui::ScriptedDialogsScope dialogs;
        clsMtlPtr out = lineOf({blank, "010101", 7, -1}, QStringLiteral("CK1"));
        QVERIFY(!IsValidMtlEx(blank, *out, -1));
        QCOMPARE(out->CurCkSumAmount, -2.0);
        QCOMPARE(out->UpAmount, 500.0);
        // The book stock of a count line, and the stock text.
        grid::GridModel g;
        g.SetCols(2);
        g.SetFixedCols(1);
        g.SetRows(2);
        g.SetFixedRows(1);
        g.SetColKey(1, QStringLiteral("QMAmount"));
        clsMtlPtr count = lineOf({blank, "010101", 0, 1}, QStringLiteral("PD1"));
        UpdateCKKC(g, blank, *count, 1, {});
        QCOMPARE(count->QMAmount, 5.0);
        clsMtl m;
        m.Code = QStringLiteral("010101");
        m.Name = QStringLiteral("矿泉水");
        QVERIFY(UpdateCkCLAmount(*c, blank, m).ok);
        ClearCKInfo();
        QCOMPARE(GetCKAmountInfo(m, true), QStringLiteral("010101|矿泉水\r\n仓库: 总仓 |当前库存：5\r\n"));
    }

    // A transfer's grid lines end a save holding the receiving warehouse
    // (their second pass); its stored rows move both. The check inside the
    // save takes the pairs of the bill's stored lines too, so the issuing
    // warehouse cannot go below zero unseen.
    void transferCheckedInBothWarehouses_data() { dbtest::AddKindRows(); }
    void transferCheckedInBothWarehouses()
    {
        OPEN_SET(c);
        QVERIFY(saveBill(*c, 31, QStringLiteral("RK1"), {{ZC, "010101", 1, 1}}).ok);
        db::Transaction t(*c);
        QVERIFY(writeKept(*c, 57, QStringLiteral("DB1"), {{ZC, "010101", 2, -1}, {MD, "010101", 2, 1}}));
        const QList<clsMtlPtr> grid{lineOf({MD, "010101", 2, 1}, QStringLiteral("DB1"))};
        const Result r = CheckStockInTransaction(*c, QStringLiteral("DB1"), StockMovesOfLines(grid));
        QVERIFY(!r.ok);
        QCOMPARE(r.reason, NegativeStockText(QStringLiteral("010101"), QStringLiteral("商品010101"), ZC, 1, -1));
        // A stock row the check adds holds the pair's balance.
        QCOMPARE(rowsOf(*c, MD, QStringLiteral("010101")), 1);
        QVERIFY(writeBill(*c, 57, QStringLiteral("DB2"), {{ZC, "NEW2", 2, -1}, {MD, "NEW2", 2, 1}}));
        ParmSet().AllowZeroKC = 1;
        QVERIFY(CheckStockInTransaction(*c, QStringLiteral("DB2"), {}).ok);
        QCOMPARE(stored(*c, ZC, QStringLiteral("NEW2")), -2.0);
        QCOMPARE(stored(*c, MD, QStringLiteral("NEW2")), 2.0);
    }

    // A stock row without a figure (Amount NULL, from old data) is put
    // right like any other, by few pairs one by one and by many set-based.
    void rebuildMendsRowWithoutFigure_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("others"); // further pairs to put right
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QByteArray k = dbtest::KindName(kind).toLatin1();
            QTest::addRow("%s: few pairs", k.constData()) << kind << 0;
            QTest::addRow("%s: many pairs", k.constData()) << kind << 2100;
        }
    }
    void rebuildMendsRowWithoutFigure()
    {
        QFETCH(int, others);
        OPEN_SET(c);
        QVERIFY(writeBill(*c, 31, QStringLiteral("RK1"), {{ZC, "010101", 4, 1}, {MD, "020101", 2, 1}}));
        {
            db::Transaction t(*c);
            for (int i = 0; i < others; ++i)
                QVERIFY(c->Execute(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CKName, CLCode, Amount, IOType) "
                                                  "Values (?, 'RK1', ?, ?, 1, 1)"),
                                   QVariantList{5000 + i, ZC, QStringLiteral("N%1").arg(i)}));
            QVERIFY(t.Commit());
        }
        // 010101 has lines, 010102 none; both rows lost their figure.
        QVERIFY(c->Execute(QStringLiteral("Update JXC_CKCJB Set Amount=Null Where CKName=? And CLCode In ('010101', '010102')"),
                           QVariantList{ZC}));
        QVERIFY(c->Execute(QStringLiteral("Update JXC_CKCJB Set Amount=Null Where CKName=? And CLCode='020101'"), QVariantList{MD}));
        QList<StockDiff> diffs;
        QVERIFY(RebuildStock(*c, false, &diffs).ok);
        QVERIFY(RebuildStock(*c, true, &diffs).ok);
        QCOMPARE(diffs.size(), 0);
        QCOMPARE(scalar(*c, QStringLiteral("Select Count(*) From JXC_CKCJB Where Amount Is Null")), 0.0);
        QCOMPARE(stored(*c, ZC, QStringLiteral("010101")), 4.0);
        QCOMPARE(stored(*c, MD, QStringLiteral("020101")), 2.0);
    }

    // Both databases compare codes and warehouse names without regard to
    // case: a line written as "x01" moves the stock row of goods X01, and the
    // check and the rebuild see one pair, not two.
    void rebuildComparesAsTheDatabaseDoes_data() { dbtest::AddKindRows(); }
    void rebuildComparesAsTheDatabaseDoes()
    {
        OPEN_SET(c);
        QVERIFY(writeBill(*c, 31, QStringLiteral("RK1"), {{ZC, "X01", 4, 1}}));
        QVERIFY(c->Execute(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CKName, CLCode, Amount, IOType) "
                                          "Values (9001, 'RK1', ?, 'x01', 3, 1)"),
                           QVariantList{ZC}));
        QList<StockDiff> diffs;
        QVERIFY(RebuildStock(*c, false, &diffs).ok);
        QCOMPARE(scalar(*c, QStringLiteral("Select Count(*) From JXC_CKCJB Where CLCode='X01'")), 1.0);
        QCOMPARE(stored(*c, ZC, QStringLiteral("X01")), 7.0);
        QVERIFY(RebuildStock(*c, true, &diffs).ok);
        QCOMPARE(diffs.size(), 0);
        // The stored row spelt otherwise than the lines is still their row.
        QVERIFY(c->Execute(QStringLiteral("Update JXC_CKCJB Set CLCode='x01' Where CLCode='X01'")));
        QVERIFY(RebuildStock(*c, true, &diffs).ok);
        QCOMPARE(diffs.size(), 0);
        QVERIFY(c->Execute(QStringLiteral("Update JXC_CKCJB Set Amount=1 Where CLCode='x01'")));
        QVERIFY(RebuildStock(*c, false, &diffs).ok);
        QCOMPARE(scalar(*c, QStringLiteral("Select Count(*) From JXC_CKCJB Where CLCode='X01'")), 1.0);
        QCOMPARE(stored(*c, ZC, QStringLiteral("X01")), 7.0);
    }

    // The rebuild through the long-work runner on a connection of its own,
    // told to stop while it reads, while it writes and not at all: stopped,
    // nothing of it is written; let run, it puts every pair right.
    void rebuildThroughTheRunnerStopsWithNothingWritten_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("cancelAt"); // -1: never
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QByteArray k = dbtest::KindName(kind).toLatin1();
            QTest::addRow("%s: at the start", k.constData()) << kind << 0;
            QTest::addRow("%s: reading the stock rows", k.constData()) << kind << 30;
            QTest::addRow("%s: writing", k.constData()) << kind << 70;
            QTest::addRow("%s: never", k.constData()) << kind << -1;
        }
    }
    void rebuildThroughTheRunnerStopsWithNothingWritten()
    {
        QFETCH(int, cancelAt);
        OPEN_SET(c);
        QVERIFY(writeBill(*c, 31, QStringLiteral("RK1"), {{ZC, "010101", 4, 1}}));
        // Thousands of stray rows: the set-based way, with its reading and writing steps.
        {
            db::Transaction t(*c);
            for (int i = 0; i < 3000; ++i)
                QVERIFY(c->Execute(QStringLiteral("Insert Into JXC_CKCJB (CKName, CLCode, Amount) Values (?, ?, 1)"),
                                   QVariantList{ZC, QStringLiteral("J%1").arg(i)}));
            QVERIFY(t.Commit());
        }
        QVERIFY(c->Execute(QStringLiteral("Update JXC_CKCJB Set Amount=9 Where CKName=? And CLCode='010101'"), QVariantList{ZC}));
        const auto strays = [&] { return scalar(*c, QStringLiteral("Select Count(*) From JXC_CKCJB Where Amount <> 0 And CLCode Like 'J%'")); };

        ui::ScriptedWorkRunnerScope runner;
        if (cancelAt >= 0)
            runner->cancelAt = cancelAt;
        QList<StockDiff> diffs;
        const Result r = RunStockRebuild(*c, false, &diffs);
        QCOMPARE(runner->titles, QStringList{QStringLiteral("正在重建库存")});
        int last = -1;
        for (int p : std::as_const(runner->progress)) {
            QVERIFY(p >= last);
            last = p;
        }
        if (cancelAt >= 0) {
            QVERIFY(!r);
            QCOMPARE(r.reason, QString());
            QVERIFY(diffs.isEmpty());
            QCOMPARE(strays(), 3000.0);
            QCOMPARE(stored(*c, ZC, QStringLiteral("010101")), 9.0);
        } else {
            QVERIFY2(r, qPrintable(r.reason));
            QVERIFY(diffs.size() > 3000);
            QCOMPARE(last, 100);
            QCOMPARE(strays(), 0.0);
            QCOMPARE(stored(*c, ZC, QStringLiteral("010101")), 4.0);
        }
        QVERIFY(!(**m_shell).progressVisible);
        // The caller's connection works on; one inside a transaction is refused.
        db::Transaction open(*c);
        QVERIFY(!RunStockRebuild(*c, true));
    }
};

QTEST_GUILESS_MAIN(TestMtlStock)
#include "tst_mtlstock.moc"
