// The bill form's commands on account sets of both kinds: the save with its
// refusals, add, edit, delete and void, the audit, execution and reference
// marks, review notes and the approval submission; stock following the
// bills; a failure at each step of save, delete, void and audit leaving the
// database and the form as they were; a taken number renumbered.
#include "bills/order/LineLoadSave.h"
#include "bills/order/OrderOps.h"
#include "bills/order/OrderVersion.h"
#include "bills/record/BillTxn.h"
#include "bills/record/OrderStore.h"
#include "core/SoftParm.h"
#include "goods/rules/MtlStock.h"
#include "lookup/ChangeNo.h"
#include "lookup/OrderTables.h"
#include "platform/db/PgLibrary.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "records/ApprovalFlow.h"
#include "security/Permissions.h"
#include "../../PermSupport.h"
#include "../record/StoredLinesSupport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <thread>

using namespace linestest;

namespace {

class View : public OrderView {
public:
    QString code;
    QString date = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    QStringList notes;  // answers of the review-note box; empty = cancelled
    long flow = 0;      // the flow chosen; -1 = cancelled
    int closed = 0;
    int locked = 0;     // 1 locked, -1 unlocked, 0 untouched
    QString CodeText() const override { return code; }
    void SetCodeText(const QString& c) override { code = c; }
    QString DateText() const override { return date; }
    void LockOrderUI(bool lock) override { locked = lock ? 1 : -1; }
    bool AskReviewNote(QString& text) override
    {
        if (notes.isEmpty())
            return false;
        text = notes.takeFirst();
        return true;
    }
    bool ChooseFlow(long, long& flowID) override
    {
        if (flow < 0)
            return false;
        flowID = flow;
        return true;
    }
    void CloseForm() override { ++closed; }
};

// A bill form of one type over grids of its own.
struct Form {
    OrderContext ctx;
    grid::GridModel page, detail, sum;
    View view;
    explicit Form(long type, long inOut)
    {
        ctx.DefID = type;
        ctx.OrderType = type;
        ctx.InOutType = inOut;
        ctx.ChildGridType = 1;
        ctx.GridType = type;
        ctx.PreCode = QStringLiteral("T%1-").arg(type);
        ctx.Caption = QStringLiteral("单据%1").arg(type);
        ctx.HeadTable = GetOrderTableName(type);
        ctx.LineTable = GetOrderDetailTableName(type);
        ctx.PropType = GetPropType(type);
        ctx.grdPage = &page;
        ctx.grdDetail = &detail;
        ctx.grdSum = &sum;
        fill(page, {});
    }
    // A new bill (the add command) with these goods lines from the warehouse.
    void start(const QList<clsMtlPtr>& lines, const QString& warehouse = ZC)
    {
        ProcOrder(ctx, view, 2, true);
        QVERIFY(ctx.Order);
        if (ctx.InOutType == 1)
            ctx.Order->InCK = warehouse;
        else
            ctx.Order->OutCK = warehouse;
        for (const clsMtlPtr& l : lines)
            l->CKName = warehouse;
        fill(page, lines);
    }
    bool save() { return ProcSaveOrder(ctx, view, 0); }
};

double stock(db::Connection& c, const QString& code, const QString& wh = ZC)
{
    return num(c, QStringLiteral("Select Amount From JXC_CKCJB Where CKName=? And CLCode=?"), {wh, code});
}

int heads(db::Connection& c, const QString& table, const QString& code)
{
    return int(num(c, QStringLiteral("Select Count(*) From ") + table + QStringLiteral(" Where Code=?"), {code}));
}

QString headValue(db::Connection& c, const QString& table, const QString& col, const QString& code)
{
    const QStringList r = rows(c, QStringLiteral("Select ") + col + QStringLiteral(" From ") + table +
                                      QStringLiteral(" Where Code=?"),
                               {code});
    return r.isEmpty() ? QStringLiteral("<none>") : r.first();
}

// The identifiers of a bill's stored goods lines, in line order.
QStringList storedLineIDs(db::Connection& c, const QString& code)
{
    return rows(c, QStringLiteral("Select ID From JXC_OrderCJB Where BillCode=? Order By OrderNo"), {code});
}

// The whole state a bill command may touch, for "left as it was".
QStringList state(db::Connection& c)
{
    QStringList s = snapshot(c);
    for (const char* sql :
         {"Select ID, OrderType, Code, CheckFlag, AuthMan, FlagE, FlagF From JXC_Order Order By ID",
          "Select ID, OrderType, Code, CheckFlag, AuthMan, FlagE, FlagF From JXC_IOCK Order By ID",
          "Select ID, OrderType, Code, TotalPrice From JXC_SFB Order By ID", "Select Count(*) From Sys_Log",
          "Select Code, TotalJE, TotalYSFMoney, TotalWSFMoney From Pub_Customer Order By Code",
          "Select Code, TotalJE, TotalYSFMoney, TotalWSFMoney From Pub_Vender Order By Code",
          "Select ID, BillCode, AuthCont From JXC_OrderAuth Order By ID"})
        s << rows(c, QString::fromLatin1(sql)).join(QLatin1Char(';'));
    return s;
}

// The form's bill and lines as a text: identifiers, code, marks, line
// identifiers and positions (the bill's code the lines carry is set by the
// line check before any write).
QString formState(const Form& f)
{
    QStringList s;
    if (f.ctx.Order)
        s << QString::number(f.ctx.Order->ID) << f.ctx.Order->Code << QString::number(f.ctx.Order->CheckFlag)
          << QString::number(f.ctx.Order->FlagE) << QString::number(f.ctx.Order->FlagF);
    for (int r = f.page.FixedRows(); r < f.page.Rows(); ++r)
        if (auto l = f.page.RowObject<clsMtl>(r))
            s << QStringLiteral("%1/%2/%3").arg(l->ID).arg(l->PreID).arg(l->OrderNo);
    return s.join(QLatin1Char('|'));
}

// A second session on the open set: another station (or another program on the file).
std::unique_ptr<db::Connection> secondSession(const db::Connection& c)
{
    auto o = std::make_unique<db::Connection>();
    if (c.Kind() == db::KindFile) {
        o->SetKind(db::KindFile);
        o->SetSource(c.Source());
    } else {
        dbtest::SetServer(*o, dbtest::TestServer());
        o->SetDBName(c.DBName());
    }
    if (!o->Open()) {
        qWarning("%s", qPrintable(o->LastError()));
        return nullptr;
    }
    return o;
}

// Runs what another station does on its own session: the set's connection is its for the while.
void onStation(std::unique_ptr<db::Connection>& station, const std::function<void()>& work)
{
    std::swap(gDbAdoRef(), station);
    work();
    std::swap(gDbAdoRef(), station);
}

// The stored change number of the bill.
// Counts the statements the server engine sends (each call of libpq that
// sends one, as bench/bench_save counts them) while it lives.
class ServerStatements {
public:
    ServerStatements()
    {
        namespace d = db::detail;
        m_exec = d::PQexec, m_send = d::PQsendQuery, m_params = d::PQexecParams, m_sendParams = d::PQsendQueryParams,
        m_prepared = d::PQexecPrepared, m_sendPrepared = d::PQsendQueryPrepared;
        s_count = 0;
        s_on = this;
        d::PQexec = [](PGconn* c, const char* q) { return ++s_count, s_on->m_exec(c, q); };
        d::PQsendQuery = [](PGconn* c, const char* q) { return ++s_count, s_on->m_send(c, q); };
        d::PQexecParams = [](PGconn* c, const char* q, int n, const Oid* t, const char* const* v, const int* l,
                             const int* f, int r) { return ++s_count, s_on->m_params(c, q, n, t, v, l, f, r); };
        d::PQsendQueryParams = [](PGconn* c, const char* q, int n, const Oid* t, const char* const* v, const int* l,
                                  const int* f, int r) { return ++s_count, s_on->m_sendParams(c, q, n, t, v, l, f, r); };
        d::PQexecPrepared = [](PGconn* c, const char* q, int n, const char* const* v, const int* l, const int* f, int r) {
            return ++s_count, s_on->m_prepared(c, q, n, v, l, f, r);
        };
        d::PQsendQueryPrepared = [](PGconn* c, const char* q, int n, const char* const* v, const int* l, const int* f,
                                    int r) { return ++s_count, s_on->m_sendPrepared(c, q, n, v, l, f, r); };
    }
    ~ServerStatements()
    {
        namespace d = db::detail;
        d::PQexec = m_exec, d::PQsendQuery = m_send, d::PQexecParams = m_params, d::PQsendQueryParams = m_sendParams,
        d::PQexecPrepared = m_prepared, d::PQsendQueryPrepared = m_sendPrepared;
        s_on = nullptr;
    }
    int count() const { return s_count; }

private:
    static inline int s_count = 0;
    static inline ServerStatements* s_on = nullptr;
    decltype(&::PQexec) m_exec;
    decltype(&::PQsendQuery) m_send;
    decltype(&::PQexecParams) m_params;
    decltype(&::PQsendQueryParams) m_sendParams;
    decltype(&::PQexecPrepared) m_prepared;
    decltype(&::PQsendQueryPrepared) m_sendPrepared;
};

long changeNo(db::Connection& c, const QString& table, const QString& code)
{
    return long(num(c, QStringLiteral("Select ChangeNo From ") + table + QStringLiteral(" Where Code=?"), {code}));
}

class FakeApprovals : public ApprovalFlow {
public:
    QStringList calls;
    bool start = true;
    bool fail = false;
    bool CanStartFlow(long, long) override { return start; }
    Result SaveAuthInfoOne(db::Connection& c, const QString& caption, long flowID, long tableID, const QString& table,
                           long recordID, const QString& result, const QString&, const QString&) override
    {
        calls << QStringLiteral("%1|%2|%3|%4|%5|%6").arg(caption).arg(flowID).arg(tableID).arg(table).arg(recordID).arg(result);
        if (!c.Execute(QStringLiteral("Update ") + table + QStringLiteral(" Set AuthStatus=? Where ID=?"),
                       {QStringLiteral("审核中"), qlonglong(recordID)}))
            return Result::Fail(c.LastError());
        if (fail)
            return Result::Fail(QStringLiteral("流程步骤无法写入"));
        return Result::Ok();
    }
};

} // namespace

// The statements the form's save of a new ten-line issue sends on the server.
constexpr int kServerSaveStatements = 67;

class TestOrderOps : public QObject {
    Q_OBJECT

    dbtest::Scratch m_scratch;
    std::unique_ptr<ui::RecordingShellScope> m_shell;

    static void kinds()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("file") << int(db::KindFile);
        QTest::newRow("server") << int(db::KindServer);
    }

private slots:
    void initTestCase() { m_shell = std::make_unique<ui::RecordingShellScope>(); }
    void init()
    {
        SysSetting().AutoCKTip = 1;
        SysSetting().AutoLog = 0;
        ParmSet().AuditSame = 0;
    }
    void cleanupTestCase()
    {
        CurrentSession().Reset();
        m_shell.reset();
    }

    // The refusals of the save: each leaves nothing stored and says why.
    void refusals_data()
    {
        QTest::addColumn<QString>("kase");
        QTest::addColumn<QString>("message");
        QTest::newRow("audited") << "audited" << "单据已经审核过，不能修改!";
        QTest::newRow("no lines") << "nolines" << "单据没有数据，将无法保存！";
        QTest::newRow("zero quantity") << "zero" << "商品[G1]数量为0,请输入数量或者删除！";
        QTest::newRow("no number") << "nocode" << "单据号为空无法保存，可能是因为网络不畅通导致！";
        QTest::newRow("stock") << "stock" << "G1";
        QTest::newRow("receipt of zero") << "receipt0" << "收款金额不能为零！";
        QTest::newRow("debit and credit") << "voucher" << "借贷不平衡，请重新输入借方或者贷方金额！";
        QTest::newRow("hospitality") << "hotel" << "功能模块尚未构建";
    }
    void refusals()
    {
        QFETCH(QString, kase);
        QFETCH(QString, message);
        db::Connection* c = openSet(m_scratch, db::KindFile);
        QVERIFY(c);
        QVERIFY(goods(*c, QStringLiteral("G1")));
        ParmSet().AllowZeroKC = 0;
        ui::ScriptedDialogsScope dialogs;
        long type = 41, inOut = -1;
        if (kase == QLatin1String("receipt0"))
            type = 81, inOut = 0;
        if (kase == QLatin1String("voucher"))
            type = 5101, inOut = 0;
        Form f(type, inOut);
        f.start({line(QStringLiteral("G1"), kase == QLatin1String("zero") ? 0 : 3)});
        if (kase == QLatin1String("audited"))
            f.ctx.Order->CheckFlag = 1;
        if (kase == QLatin1String("nolines"))
            fill(f.page, {});
        if (kase == QLatin1String("nocode"))
            f.view.code.clear();
        if (kase == QLatin1String("hotel"))
            f.ctx.HotelMode = true;
        if (kase == QLatin1String("receipt0"))
            f.ctx.PropType = 0, f.ctx.ChildGridType = 0;
        if (kase == QLatin1String("voucher")) {
            fill(f.page, {}, {QStringLiteral("DebitMoney"), QStringLiteral("CreditMoney")});
            f.page.SetRows(3);
            f.page.SetTextMatrix(1, 1, QStringLiteral("10"));
            f.page.SetTextMatrix(2, 2, QStringLiteral("9.99"));
        }
        const QString code = f.ctx.Order->Code;
        const QStringList before = state(*c);
        QVERIFY(!f.save());
        QVERIFY2(dialogs->messages().join(QLatin1Char('\n')).contains(message),
                 qPrintable(dialogs->messages().join(QLatin1Char('\n'))));
        QCOMPARE(state(*c), before);
        QCOMPARE(f.ctx.Order->ID, 0L);
        QCOMPARE(heads(*c, GetOrderTableName(type), code), 0);
        if (kase == QLatin1String("zero"))
            QCOMPARE(f.page.Row(), 1);
    }

    // A goods row without code and name goes before the checks; with
    // AutoCKTip 0 the early check only warns, but a sale beyond the stock is
    // still refused before the commit while negative stock is forbidden.
    void earlyCheckOnlyWarns()
    {
        db::Connection* c = openSet(m_scratch, db::KindFile);
        QVERIFY(c);
        QVERIFY(goods(*c, QStringLiteral("G1")));
        ParmSet().AllowZeroKC = 0;
        SysSetting().AutoCKTip = 0;
        ui::ScriptedDialogsScope dialogs;
        Form f(41, -1);
        auto blank = line(QString(), 0);
        blank->Name.clear();
        f.start({line(QStringLiteral("G1"), 2), blank});
        QVERIFY(IsValidMtl(f.ctx, f.view));
        QCOMPARE(f.page.Rows(), 2); // the blank row is gone
        QVERIFY(!dialogs->messages().isEmpty());
        const QStringList before = state(*c);
        QVERIFY(!f.save());
        QVERIFY(dialogs->messages().last().contains(QStringLiteral("保存失败")));
        QCOMPARE(state(*c), before);
        QCOMPARE(f.ctx.Order->ID, 0L);
    }

    void road_data() { kinds(); }
    // Receipt, issue, a sale beyond the stock, edit, marks, void and delete,
    // with the stock of the warehouse after each.
    void road()
    {
        LINES_OPEN_SET(c);
        QVERIFY(goods(*c, QStringLiteral("G1")));
        ParmSet().AllowZeroKC = 0;
        ui::ScriptedDialogsScope dialogs;

        Form rk(31, 1);
        rk.start({line(QStringLiteral("G1"), 10, 2)});
        QVERIFY(rk.save());
        QCOMPARE(dialogs->messages().last(), QStringLiteral("已经成功保存到数据库中!"));
        QVERIFY(rk.ctx.Order->ID > 0);
        QCOMPARE(heads(*c, QStringLiteral("JXC_IOCK"), rk.ctx.Order->Code), 1);
        QCOMPARE(stock(*c, QStringLiteral("G1")), 10.0);

        Form ck(41, -1);
        ck.start({line(QStringLiteral("G1"), 4, 3)});
        QVERIFY(ck.save());
        QCOMPARE(stock(*c, QStringLiteral("G1")), 6.0);

        Form big(41, -1);
        big.start({line(QStringLiteral("G1"), 100, 3)});
        QVERIFY(!big.save());
        QCOMPARE(heads(*c, QStringLiteral("JXC_IOCK"), big.ctx.Order->Code), 0);
        QCOMPARE(stock(*c, QStringLiteral("G1")), 6.0);

        // Edit: the stored issue now takes 5.
        ck.page.RowObject<clsMtl>(1)->SetAmount(5);
        QVERIFY(ck.save());
        QCOMPARE(dialogs->messages().last(), QStringLiteral("保存或修改单据成功！"));
        QCOMPARE(stock(*c, QStringLiteral("G1")), 5.0);
        QCOMPARE(heads(*c, QStringLiteral("JXC_IOCK"), ck.ctx.Order->Code), 1);

        // Audit and un-audit; an audited bill is not saved.
        const QString code = ck.ctx.Order->Code;
        ProcAudit(ck.ctx, ck.view, 1);
        QCOMPARE(dialogs->messages().last(), QStringLiteral("单据审核成功！"));
        QCOMPARE(headValue(*c, QStringLiteral("JXC_IOCK"), QStringLiteral("CheckFlag"), code), QStringLiteral("1"));
        QCOMPARE(headValue(*c, QStringLiteral("JXC_IOCK"), QStringLiteral("AuthMan"), code), LoginUser().UserName);
        QCOMPARE(ck.view.locked, 1);
        QCOMPARE(OrderFlagText(*ck.ctx.Order), QStringLiteral("已审核"));
        QVERIFY(!ck.save());
        ProcAudit(ck.ctx, ck.view, 1);
        QCOMPARE(dialogs->messages().last(), QStringLiteral("已经审核不能再审核！"));

        // Execute with the audit: the label reads both.
        ProcExec(ck.ctx, ck.view, 1);
        QCOMPARE(dialogs->messages().last(), QStringLiteral("单据执行成功！"));
        QCOMPARE(headValue(*c, QStringLiteral("JXC_IOCK"), QStringLiteral("FlagE"), code), QStringLiteral("1"));
        QCOMPARE(OrderFlagText(*ck.ctx.Order), QStringLiteral("已审核[已执行]"));
        ProcExec(ck.ctx, ck.view, 0);
        QCOMPARE(dialogs->messages().last(), QStringLiteral("单据反执行成功！"));
        QCOMPARE(headValue(*c, QStringLiteral("JXC_IOCK"), QStringLiteral("FlagE"), code), QStringLiteral("0"));
        ProcAudit(ck.ctx, ck.view, 0);
        QCOMPARE(dialogs->messages().last(), QStringLiteral("单据反审核成功！"));
        QCOMPARE(ck.view.locked, -1);
        QCOMPARE(headValue(*c, QStringLiteral("JXC_IOCK"), QStringLiteral("CheckFlag"), code), QStringLiteral("0"));

        // Reference: only FlagF changes.
        ProcReference(ck.ctx, ck.view, 1);
        QCOMPARE(dialogs->messages().last(), QStringLiteral("单据引用成功！"));
        QCOMPARE(headValue(*c, QStringLiteral("JXC_IOCK"), QStringLiteral("FlagF"), code), QStringLiteral("1"));
        ProcReference(ck.ctx, ck.view, 1);
        QCOMPARE(dialogs->messages().last(), QStringLiteral("已经引用不能再引用！"));
        ProcReference(ck.ctx, ck.view, 0);
        QCOMPARE(headValue(*c, QStringLiteral("JXC_IOCK"), QStringLiteral("FlagF"), code), QStringLiteral("0"));

        // Deleting the receipt whose goods were sold is refused like a sale.
        dialogs->QueueMsgResult(ui::vbYes);
        ProcOrder(rk.ctx, rk.view, 4, true);
        QVERIFY(dialogs->messages().last().contains(QStringLiteral("删除失败")));
        QCOMPARE(heads(*c, QStringLiteral("JXC_IOCK"), rk.ctx.Order->Code), 1);
        QCOMPARE(stock(*c, QStringLiteral("G1")), 5.0);

        // Void the issue: its stock comes back; a void bill is not executed or saved.
        dialogs->QueueMsgResult(ui::vbYes);
        ProcOrder(ck.ctx, ck.view, 9, true);
        QCOMPARE(headValue(*c, QStringLiteral("JXC_IOCK"), QStringLiteral("FlagE"), code), QStringLiteral("-1"));
        QCOMPARE(ck.ctx.Order->FlagE, -1L);
        QCOMPARE(stock(*c, QStringLiteral("G1")), 10.0);
        QCOMPARE(ck.view.locked, 1);
        const QStringList afterVoid = state(*c);
        ProcExec(ck.ctx, ck.view, 1);
        ProcExec(ck.ctx, ck.view, 0);
        QVERIFY(!ck.save());
        QCOMPARE(state(*c), afterVoid);

        // Now the receipt goes, and its stock with it.
        const QString rkCode = rk.ctx.Order->Code;
        dialogs->QueueMsgResult(ui::vbYes);
        ProcOrder(rk.ctx, rk.view, 4, true);
        QCOMPARE(heads(*c, QStringLiteral("JXC_IOCK"), rkCode), 0);
        QCOMPARE(int(num(*c, QStringLiteral("Select Count(*) From JXC_IOCKCJB Where BillCode=?"), {rkCode})), 0);
        QCOMPARE(stock(*c, QStringLiteral("G1")), 0.0);

        // Delete asked No: nothing happens.
        Form again(31, 1);
        again.start({line(QStringLiteral("G1"), 1)});
        QVERIFY(again.save());
        const QStringList kept = state(*c);
        dialogs->QueueMsgResult(ui::vbNo);
        ProcOrder(again.ctx, again.view, 4, true);
        QCOMPARE(state(*c), kept);
        QVERIFY(again.ctx.Order);
    }

    void failures_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("what");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "file" : "server";
            const QList<std::tuple<const char*, const char*, const char*>> steps = {
                {"save", "JXC_IOCK", "INSERT"},     {"save", "JXC_IOCKCJB", "INSERT"},
                {"save", "JXC_CKCJB", "UPDATE"},
                {"edit", "JXC_IOCK", "UPDATE"},     {"edit", "JXC_IOCKCJB", "DELETE"},
                {"edit", "JXC_IOCKCJB", "INSERT"},  {"edit", "JXC_CKCJB", "UPDATE"},
                {"delete", "JXC_IOCK", "DELETE"},   {"delete", "JXC_IOCKCJB", "DELETE"},
                {"delete", "JXC_CKCJB", "UPDATE"},
                {"void", "JXC_IOCK", "UPDATE"},     {"void", "JXC_IOCKCJB", "UPDATE"},
                {"void", "JXC_CKCJB", "UPDATE"},    {"audit", "JXC_Order", "UPDATE"},
                {"audit", "JXC_SFB", "INSERT"},     {"audit", "JXC_SFDetail", "INSERT"}};
            for (const auto& [op, table, what] : steps)
                QTest::addRow("%s %s %s %s", k, op, table, what)
                    << kind << QString::fromLatin1(op) << QString::fromLatin1(table) << QString::fromLatin1(what);
        }
    }
    // A failure at one step takes the whole command back: the database and
    // the form are as before, the reason is told, and the retry succeeds.
    void failures()
    {
        QFETCH(QString, op);
        QFETCH(QString, table);
        QFETCH(QString, what);
        LINES_OPEN_SET(c);
        QVERIFY(goods(*c, QStringLiteral("G1")));
        QVERIFY(c->Execute(QStringLiteral("Insert Into Pub_Customer (ID, Code, Name) Values (1, 'C1', '客户一')")));
        ParmSet().AllowZeroKC = 1;
        SysSetting().AutoLog = 1;
        ui::ScriptedDialogsScope dialogs;

        const bool audit = op == QLatin1String("audit");
        Form f(audit ? 2 : 41, audit ? 0 : -1);
        f.start({line(QStringLiteral("G1"), 2, 5), line(QStringLiteral("G1"), 1, 5)});
        f.ctx.Order->CustomerCode = QStringLiteral("C1");
        f.ctx.Order->Customer = QStringLiteral("客户一");
        f.ctx.Order->TotalPrice = 15;
        if (audit)
            f.ctx.Order->YUSFK = 7;
        if (op != QLatin1String("save"))
            QVERIFY(f.save());
        if (op == QLatin1String("edit"))
            f.page.RowObject<clsMtl>(1)->SetAmount(3);

        const QStringList before = state(*c);
        const QString formBefore = formState(f);
        QVERIFY(failOn(*c, table, what));
        auto run = [&] {
            if (op == QLatin1String("save") || op == QLatin1String("edit"))
                return f.save();
            if (op == QLatin1String("audit")) {
                ProcAudit(f.ctx, f.view, 1);
                return f.ctx.Order->CheckFlag == 1;
            }
            dialogs->QueueMsgResult(ui::vbYes);
            ProcOrder(f.ctx, f.view, op == QLatin1String("delete") ? 4 : 9, true);
            return !f.ctx.Order || f.ctx.Order->FlagE == -1;
        };
        QVERIFY(!run());
        QCOMPARE(state(*c), before);
        QCOMPARE(formState(f), formBefore);
        QVERIFY(!dialogs->messages().isEmpty());
        QVERIFY(dropFail(*c, table, what));
        QVERIFY(run());
        QVERIFY(state(*c) != before);
        if (audit) {
            QCOMPARE(dialogs->messages().last(), QStringLiteral("单据审核成功,自动产生了一张预收付款单，请注意查看！"));
            QCOMPARE(int(num(*c, QStringLiteral("Select Count(*) From JXC_SFB Where OrderType=81"))), 1);
        }
    }

    void emptyRowsGoAfterCommit_data() { kinds(); }
    // Rows a save leaves out (no goods, or no quantity under a quantity
    // column, on a type without the stock check) stay in the grid while the
    // write fails, and go only once it committed; the rows kept hold the
    // identifiers written.
    void emptyRowsGoAfterCommit()
    {
        LINES_OPEN_SET(c);
        QVERIFY(goods(*c, QStringLiteral("G1")));
        ParmSet().AllowZeroKC = 1;
        ui::ScriptedDialogsScope dialogs;
        Form f(2, 0);
        f.start({line(QStringLiteral("G1"), 2, 5), line(QStringLiteral("G1"), 0, 5), line(QStringLiteral("G1"), 1, 5)});
        f.page.SetRows(f.page.Rows() + 1); // a typing row without a line
        const int rows = f.page.Rows();
        const QString formBefore = formState(f);

        QVERIFY(failOn(*c, QStringLiteral("JXC_OrderCJB"), QStringLiteral("INSERT")));
        QVERIFY(!f.save());
        QCOMPARE(f.page.Rows(), rows);
        QCOMPARE(formState(f), formBefore);
        QCOMPARE(f.ctx.Order->ID, 0L);

        QVERIFY(dropFail(*c, QStringLiteral("JXC_OrderCJB"), QStringLiteral("INSERT")));
        QVERIFY(f.save());
        QCOMPARE(f.page.Rows(), f.page.FixedRows() + 2);
        const QStringList ids = storedLineIDs(*c, f.ctx.Order->Code);
        QCOMPARE(ids.size(), 2);
        for (int r = f.page.FixedRows(); r < f.page.Rows(); ++r) {
            const clsMtlPtr l = f.page.RowObject<clsMtl>(r);
            QVERIFY(l);
            QCOMPARE(QString::number(l->ID), ids[r - f.page.FixedRows()]);
            QCOMPARE(l->OrderNo, r - f.page.FixedRows() + 1);
        }
    }

    void totalsBeforeWrite_data() { kinds(); }
    // A bill marked for new line prices is totalled over its lines before
    // the write, whatever totals the header held; unmarked it keeps them.
    void totalsBeforeWrite()
    {
        LINES_OPEN_SET(c);
        QVERIFY(goods(*c, QStringLiteral("G1")));
        ParmSet().AllowZeroKC = 1;
        ParmSet().MoneyLen = 2;
        ui::ScriptedDialogsScope dialogs;
        for (const bool reprice : {false, true}) {
            Form f(31, 1);
            f.start({line(QStringLiteral("G1"), 2, 5), line(QStringLiteral("G1"), 1, 4.126)});
            f.ctx.Order->TotalPrice = 1;
            f.ctx.RePrice = reprice;
            QVERIFY(f.save());
            QVERIFY(!f.ctx.RePrice);
            const double stored =
                headValue(*c, f.ctx.HeadTable, QStringLiteral("TotalPrice"), f.ctx.Order->Code).toDouble();
            QCOMPARE(stored, reprice ? 14.13 : 1.0);
            QCOMPARE(f.ctx.Order->TotalPrice, stored);
        }
    }

    void renumbered_data() { kinds(); }
    // A number another station stored meanwhile: the save takes the next one and says so.
    void renumbered()
    {
        LINES_OPEN_SET(c);
        QVERIFY(goods(*c, QStringLiteral("G1")));
        ParmSet().AllowZeroKC = 1;
        ui::ScriptedDialogsScope dialogs;
        Form a(31, 1), b(31, 1);
        a.start({line(QStringLiteral("G1"), 1)});
        b.start({line(QStringLiteral("G1"), 2)});
        b.view.code = a.view.code; // both forms show one number
        QVERIFY(a.save());
        QVERIFY(b.save());
        QVERIFY(a.ctx.Order->Code != b.ctx.Order->Code);
        QCOMPARE(b.view.code, b.ctx.Order->Code);
        QVERIFY(dialogs->messages().join(QLatin1Char('\n')).contains(QStringLiteral("已被占用")));
        QCOMPARE(heads(*c, QStringLiteral("JXC_IOCK"), a.ctx.Order->Code), 1);
        QCOMPARE(heads(*c, QStringLiteral("JXC_IOCK"), b.ctx.Order->Code), 1);
        QCOMPARE(int(num(*c, QStringLiteral("Select Count(*) From JXC_IOCKCJB Where BillCode=?"), {b.ctx.Order->Code})),
                 1);
        QCOMPARE(stock(*c, QStringLiteral("G1")), 3.0);
    }

    void addAndEdit_data() { kinds(); }
    // Add over a new unsaved bill does nothing; over a changed bill it asks;
    // an edit refused while referenced clears the mark; a save-and-new
    // starts the next bill.
    void addAndEdit()
    {
        LINES_OPEN_SET(c);
        QVERIFY(goods(*c, QStringLiteral("G1")));
        ParmSet().AllowZeroKC = 1;
        ui::ScriptedDialogsScope dialogs;
        Form f(31, 1);
        f.start({line(QStringLiteral("G1"), 1)});
        const QString first = f.ctx.Order->Code;
        ProcOrder(f.ctx, f.view, 2, true);
        QCOMPARE(f.ctx.Order->Code, first);
        QVERIFY(dialogs->messages().isEmpty());
        QVERIFY(ProcSaveOrder(f.ctx, f.view, -1));
        QVERIFY(f.ctx.Order->Code != first);
        QCOMPARE(f.ctx.Order->ID, 0L);
        QCOMPARE(f.page.Rows(), f.page.FixedRows());
        QCOMPARE(heads(*c, QStringLiteral("JXC_IOCK"), first), 1);

        // A changed stored bill: the question; after No the changes are
        // dropped and a new bill with a new number is shown.
        fill(f.page, {line(QStringLiteral("G1"), 2)});
        f.page.RowObject<clsMtl>(1)->CKName = ZC;
        f.ctx.Order->InCK = ZC;
        QVERIFY(f.save());
        const QString second = f.ctx.Order->Code;
        f.ctx.Changed = true;
        f.page.RowObject<clsMtl>(1)->SetAmount(9);
        dialogs->QueueMsgResult(ui::vbNo);
        ProcOrder(f.ctx, f.view, 2, true);
        QCOMPARE(dialogs->messages().last(), QStringLiteral("单据已经改变，是否保存当前单据?"));
        QVERIFY(f.ctx.Order->Code != second);
        QCOMPARE(f.ctx.Order->ID, 0L);
        QCOMPARE(num(*c, QStringLiteral("Select Amount From JXC_IOCKCJB Where BillCode=?"), {second}), 2.0);

        // Yes, but the save is refused: the bill and its changes stay on the form.
        Form g(31, 1);
        g.start({line(QStringLiteral("G1"), 1)});
        QVERIFY(g.save());
        const QString stored = g.ctx.Order->Code;
        g.page.RowObject<clsMtl>(1)->SetAmount(0);
        g.ctx.Changed = true;
        dialogs->QueueMsgResult(ui::vbYes);
        ProcOrder(g.ctx, g.view, 2, true);
        QCOMPARE(dialogs->messages().last(), QStringLiteral("商品[G1]数量为0,请输入数量或者删除！"));
        QCOMPARE(g.ctx.Order->Code, stored);
        QVERIFY(g.ctx.Order->ID != 0);
        QVERIFY(g.ctx.Changed);
    }

    void sourcesFollow_data() { kinds(); }
    // A receipt made from a purchase order counts against its line; voiding
    // or deleting the receipt gives the quantity back; the referenced order
    // refuses an edit and drops its unsaved-changes mark.
    void sourcesFollow()
    {
        LINES_OPEN_SET(c);
        QVERIFY(goods(*c, QStringLiteral("G1")));
        ParmSet().AllowZeroKC = 1;
        ui::ScriptedDialogsScope dialogs;
        Form po(1, 1);
        po.start({line(QStringLiteral("G1"), 10)});
        QVERIFY(po.save());
        const QString poCode = po.ctx.Order->Code;
        const int poLine = int(num(*c, QStringLiteral("Select ID From JXC_OrderCJB Where BillCode=?"), {poCode}));
        auto execOf = [&] {
            return num(*c, QStringLiteral("Select AmountExec From JXC_OrderCJB Where BillCode=?"), {poCode});
        };
        Form r1(31, 1), r2(31, 1);
        r1.start({line(QStringLiteral("G1"), 3, 1, poCode, 1, poLine)});
        QVERIFY(r1.save());
        r2.start({line(QStringLiteral("G1"), 4, 1, poCode, 1, poLine)});
        QVERIFY(r2.save());
        QCOMPARE(execOf(), 7.0);

        po.ctx.Changed = true;
        const QStringList before = state(*c);
        QVERIFY(!po.save());
        QVERIFY(dialogs->messages().last().startsWith(QStringLiteral("该单据已被引用，无法修改或删除！")));
        QVERIFY(!po.ctx.Changed);
        QCOMPARE(state(*c), before);

        dialogs->QueueMsgResult(ui::vbYes);
        ProcOrder(r1.ctx, r1.view, 9, true);
        QCOMPARE(execOf(), 4.0);
        dialogs->QueueMsgResult(ui::vbYes);
        ProcOrder(r2.ctx, r2.view, 4, true);
        QCOMPARE(execOf(), 0.0);
        QCOMPARE(stock(*c, QStringLiteral("G1")), 0.0);
    }

    void laterBills_data() { kinds(); }
    // With weighted-average cost, a receipt followed by later stock bills
    // keeps its stored lines: the header is written and the operator told.
    void laterBills()
    {
        LINES_OPEN_SET(c);
        QVERIFY(goods(*c, QStringLiteral("G1")));
        ParmSet().AllowZeroKC = 1;
        ui::ScriptedDialogsScope dialogs;
        Form a(31, 1), b(31, 1);
        a.start({line(QStringLiteral("G1"), 2)});
        QVERIFY(a.save());
        b.start({line(QStringLiteral("G1"), 3)});
        QVERIFY(b.save());
        ParmSet().GoodsPriceCalcType = 1;
        a.page.RowObject<clsMtl>(1)->SetAmount(8);
        a.ctx.Order->Remark = QStringLiteral("改过");
        QVERIFY(a.save());
        ParmSet().GoodsPriceCalcType = 0;
        QVERIFY(dialogs->messages().last().startsWith(QStringLiteral("已保存主表部分内容，商品出入库信息无法保存！\r")));
        QVERIFY(dialogs->messages().last().contains(b.ctx.Order->Code));
        QCOMPARE(headValue(*c, QStringLiteral("JXC_IOCK"), QStringLiteral("Remark"), a.ctx.Order->Code),
                 QStringLiteral("改过"));
        QCOMPARE(num(*c, QStringLiteral("Select Amount From JXC_IOCKCJB Where BillCode=?"), {a.ctx.Order->Code}), 2.0);
        QCOMPARE(stock(*c, QStringLiteral("G1")), 5.0);
    }

    void reviewNotes_data() { kinds(); }
    void reviewNotes()
    {
        LINES_OPEN_SET(c);
        QVERIFY(goods(*c, QStringLiteral("G1")));
        ParmSet().AllowZeroKC = 1;
        ui::ScriptedDialogsScope dialogs;
        Form f(31, 1);
        f.detail.SetCols(5);
        f.detail.SetFixedRows(1);
        f.detail.SetRows(1);
        const QStringList keys = {QStringLiteral("ID"), QStringLiteral("AuthMan"), QStringLiteral("AuthDate"),
                                  QStringLiteral("AuthCont")};
        for (int i = 0; i < keys.size(); ++i)
            f.detail.SetColKey(i + 1, keys[i]);
        f.start({line(QStringLiteral("G1"), 1)});
        f.view.notes = {QStringLiteral("早")};
        ProcAuth(f.ctx, f.view, 2);
        QCOMPARE(dialogs->messages().last(), QStringLiteral("还未选择单据，不能评审！"));
        QVERIFY(f.save());
        f.view.notes.clear();
        ProcAuth(f.ctx, f.view, 2); // cancelled: nothing written
        QCOMPARE(int(num(*c, QStringLiteral("Select Count(*) From JXC_OrderAuth"))), 0);
        f.view.notes = {QStringLiteral("一"), QStringLiteral("二")};
        ProcAuth(f.ctx, f.view, 2);
        ProcAuth(f.ctx, f.view, 2);
        QCOMPARE(rows(*c, QStringLiteral("Select ID, BillCode, AuthMan, AuthCont From JXC_OrderAuth Order By ID")),
                 QStringList({QStringLiteral("1|%1|%2|一").arg(f.ctx.Order->Code, LoginUser().UserName),
                              QStringLiteral("2|%1|%2|二").arg(f.ctx.Order->Code, LoginUser().UserName)}));
        QCOMPARE(f.detail.Rows(), 3);
        QCOMPARE(f.detail.TextMatrix(2, 1), QStringLiteral("2"));
        // Change the second note; another user's note is refused; a header row does nothing.
        f.detail.SetRow(2);
        f.view.notes = {QStringLiteral("改")};
        ProcAuth(f.ctx, f.view, 3);
        QCOMPARE(rows(*c, QStringLiteral("Select AuthCont From JXC_OrderAuth Where ID=2")), QStringList{"改"});
        QCOMPARE(f.detail.TextMatrix(2, 4), QStringLiteral("改"));
        f.detail.SetTextMatrix(1, 2, QStringLiteral("别人"));
        f.detail.SetRow(1);
        f.view.notes = {QStringLiteral("x")};
        ProcAuth(f.ctx, f.view, 3);
        QCOMPARE(dialogs->messages().last(), QStringLiteral("系统评审只能修改自己的评审意见，不能修改其他人评审意见！"));
        f.detail.SetRow(0);
        ProcAuth(f.ctx, f.view, 3);
        QCOMPARE(rows(*c, QStringLiteral("Select AuthCont From JXC_OrderAuth Order By ID")),
                 QStringList({QStringLiteral("一"), QStringLiteral("改")}));
    }

    // Two stations (processes of this test) save a bill under one number at
    // the same moment on the server: two bills with two numbers, both lines kept.
    void twoStations()
    {
        if (linestest::noServer(db::KindServer))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = openSet(m_scratch, db::KindServer);
        QVERIFY(c);
        QVERIFY(goods(*c, QStringLiteral("G1")));
        const QString go = m_scratch.file(QStringLiteral("go"));
        QList<QProcess*> stations;
        for (int i = 0; i < 2; ++i) {
            auto* p = new QProcess(this);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("VBT_STATION_DB"), c->DBName());
            env.insert(QStringLiteral("VBT_STATION_GO"), go);
            env.insert(QStringLiteral("VBT_STATION_CODE"), QStringLiteral("RK-SAME-1"));
            env.insert(QStringLiteral("VBT_STATION_AMOUNT"), QString::number(2 + i));
            p->setProcessEnvironment(env);
            p->setProcessChannelMode(QProcess::MergedChannels);
            p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("station")});
            QVERIFY(p->waitForStarted());
            stations << p;
        }
        QThread::msleep(1500); // both connected and waiting
        QFile f(go);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        for (QProcess* p : stations) {
            QVERIFY(p->waitForFinished(60000));
            QVERIFY2(p->exitCode() == 0, p->readAll().constData());
        }
        const QStringList codes = rows(*c, QStringLiteral("Select Code From JXC_IOCK Where OrderType=31 Order By Code"));
        QCOMPARE(codes.size(), 2);
        QVERIFY(codes.contains(QStringLiteral("RK-SAME-1")));
        QVERIFY(codes[0] != codes[1]);
        for (const QString& code : codes)
            QCOMPARE(num(*c, QStringLiteral("Select Count(*) From JXC_IOCKCJB Where BillCode=?"), {code}), 1.0);
        QCOMPARE(stock(*c, QStringLiteral("G1")), 5.0);
    }

    // One station of twoStations: saves a receipt under the given number.
    void station()
    {
        const QString name = qEnvironmentVariable("VBT_STATION_DB");
        if (name.isEmpty())
            QSKIP("the second station of twoStations");
        auto conn = std::make_unique<db::Connection>();
        dbtest::SetServer(*conn, dbtest::TestServer());
        conn->SetDBName(name);
        QVERIFY2(conn->Open(), qPrintable(conn->LastError()));
        gDbAdoRef() = std::move(conn);
        ParmSet().AllowZeroKC = 1;
        ui::ScriptedDialogsScope dialogs;
        Form f(31, 1);
        f.start({line(QStringLiteral("G1"), qEnvironmentVariable("VBT_STATION_AMOUNT").toDouble())});
        f.view.code = qEnvironmentVariable("VBT_STATION_CODE");
        const QString go = qEnvironmentVariable("VBT_STATION_GO");
        for (int i = 0; i < 600 && !QFile::exists(go); ++i)
            QThread::msleep(10);
        QVERIFY2(f.save(), qPrintable(dialogs->messages().join(QLatin1Char('\n'))));
        gDbAdoRef().reset();
    }

    // Random bills through the bill commands: receipts and issues saved,
    // edited (another party, another quantity), voided and deleted, money
    // bills written beside them, some refused for the stock. Afterwards the
    // kept stock rows and the party totals equal their rebuild from all the
    // bills.
    void keptSumsEqualRebuild_data() { kinds(); }
    void keptSumsEqualRebuild()
    {
        LINES_OPEN_SET(c);
        const QStringList goodsCodes{QStringLiteral("G1"), QStringLiteral("G2"), QStringLiteral("G3")};
        for (const QString& g : goodsCodes)
            QVERIFY(goods(*c, g));
        for (int i = 1; i <= 2; ++i) {
            QVERIFY(c->Execute(QStringLiteral("Insert Into Pub_Vender (ID, Code, Name) Values (?, ?, ?)"),
                               {100 + i, QStringLiteral("V%1").arg(i), QStringLiteral("供应商%1").arg(i)}));
            QVERIFY(c->Execute(QStringLiteral("Insert Into Pub_Customer (ID, Code, Name) Values (?, ?, ?)"),
                               {100 + i, QStringLiteral("C%1").arg(i), QStringLiteral("客户%1").arg(i)}));
        }
        ParmSet().AllowZeroKC = 0;
        ui::ScriptedDialogsScope dialogs;
        QRandomGenerator rnd(35);
        const auto party = [&](clsOrder& o) {
            const int p = 1 + rnd.bounded(2);
            o.CustomerCode = (o.InOutType == 1 ? QStringLiteral("V%1") : QStringLiteral("C%1")).arg(p);
            if (o.InOutType == 1)
                o.Vender = QStringLiteral("供应商%1").arg(p);
            else
                o.Customer = QStringLiteral("客户%1").arg(p);
        };
        std::vector<std::unique_ptr<Form>> bills; // stored, on their forms
        QList<clsOrderPtr> money;                 // stored money bills
        int saved = 0, refused = 0, changed = 0;
        for (int i = 0; i < 70; ++i) {
            const int op = rnd.bounded(12);
            if (op < 5 || bills.empty()) { // a new receipt or issue
                const bool in = rnd.bounded(2) == 0;
                auto f = std::make_unique<Form>(in ? 31 : 41, in ? 1 : -1);
                QList<clsMtlPtr> lines;
                for (int k = 0, n = 1 + rnd.bounded(3); k < n; ++k)
                    lines << line(goodsCodes[rnd.bounded(goodsCodes.size())], 1 + rnd.bounded(6),
                                  (1 + rnd.bounded(2000)) / 100.0);
                f->start(lines, rnd.bounded(2) ? ZC : MD);
                party(*f->ctx.Order);
                f->ctx.Order->TotalPrice = (1 + rnd.bounded(100000)) / 100.0;
                if (f->save()) {
                    ++saved;
                    bills.push_back(std::move(f));
                } else {
                    ++refused;
                }
            } else if (op < 7) { // an edit: party and quantity
                Form& f = *bills[size_t(rnd.bounded(int(bills.size())))];
                party(*f.ctx.Order);
                f.ctx.Order->TotalPrice = (1 + rnd.bounded(100000)) / 100.0;
                if (auto l = f.page.RowObject<clsMtl>(f.page.FixedRows()))
                    l->SetAmount(1 + rnd.bounded(6));
                f.ctx.Changed = true;
                f.save() ? ++changed : ++refused;
            } else if (op < 9) { // a void or a delete
                const size_t at = size_t(rnd.bounded(int(bills.size())));
                BillWriteOutcome out;
                const Result r = RunBillTransaction(*c, [&] {
                    return op == 7 ? VoidBill(*c, bills[at]->ctx, out) : DeleteBill(*c, bills[at]->ctx, out);
                });
                if (r.ok) {
                    ++changed;
                    bills.erase(bills.begin() + long(at));
                } else {
                    QVERIFY2(r.reason.contains(QStringLiteral("负库存")), qPrintable(r.reason));
                    ++refused;
                }
            } else { // a money bill added, changed, voided or deleted
                const int what = money.isEmpty() ? 0 : rnd.bounded(4);
                clsOrderPtr m = what == 0 ? std::make_shared<clsOrder>() : money[rnd.bounded(money.size())];
                if (what == 0) {
                    const bool pay = rnd.bounded(2) == 0;
                    m->SetOrderType(pay ? 71 : 81);
                    m->InOutType = pay ? 1 : -1; // only to choose the kind of party
                    m->Code = QStringLiteral("SF%1").arg(i);
                }
                if (what < 2) {
                    party(*m);
                    m->TotalPrice = (1 + rnd.bounded(50000)) / 100.0;
                }
                const Result r = RunBillTransaction(*c, [&] {
                    switch (what) {
                    case 0: return AddNewOrder(*c, *m);
                    case 1: return EditOrder(*c, *m);
                    case 2: return VoidOrder(*c, *m);
                    default: return DelOrder(*c, *m);
                    }
                });
                LINES_OK(r);
                if (what == 0)
                    money << m;
                else if (what >= 2)
                    money.removeAll(m);
            }
        }
        QVERIFY2(saved > 15 && changed > 10 && refused > 0,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(saved).arg(changed).arg(refused)));
        QVERIFY(num(*c, QStringLiteral("Select Count(*) From Pub_Customer Where TotalJE <> 0")) > 0);
        QVERIFY(num(*c, QStringLiteral("Select Count(*) From Pub_Vender Where TotalYSFMoney <> 0")) > 0);
        QList<StockDiff> stockDiffs;
        LINES_OK(RebuildStock(*c, true, &stockDiffs));
        QVERIFY2(stockDiffs.isEmpty(), qPrintable(stockDiffs.isEmpty() ? QString()
                                                                       : stockDiffs[0].warehouse + stockDiffs[0].code));
        QList<PartyDiff> partyDiffs;
        LINES_OK(RebuildPartyTotals(*c, true, &partyDiffs));
        QVERIFY2(partyDiffs.isEmpty(),
                 qPrintable(partyDiffs.isEmpty() ? QString()
                                                 : QStringLiteral("%1 %2: %3/%4/%5 stored %6/%7/%8")
                                                       .arg(partyDiffs[0].code, partyDiffs[0].name)
                                                       .arg(partyDiffs[0].totalJE)
                                                       .arg(partyDiffs[0].totalYSF)
                                                       .arg(partyDiffs[0].totalWSF)
                                                       .arg(partyDiffs[0].storedJE)
                                                       .arg(partyDiffs[0].storedYSF)
                                                       .arg(partyDiffs[0].storedWSF)));

        // The rebuild finds a total put wrong behind the saves' back and mends it.
        QVERIFY(c->Execute(QStringLiteral("Update Pub_Customer Set TotalJE = TotalJE + 1 Where Code = 'C1'")));
        LINES_OK(RebuildPartyTotals(*c, true, &partyDiffs));
        QCOMPARE(partyDiffs.size(), 1);
        QCOMPARE(partyDiffs[0].code, QStringLiteral("C1"));
        QCOMPARE(partyDiffs[0].storedJE, partyDiffs[0].totalJE + 1);
        LINES_OK(RebuildPartyTotals(*c, false, &partyDiffs));
        LINES_OK(RebuildPartyTotals(*c, true, &partyDiffs));
        QVERIFY(partyDiffs.isEmpty());
    }

    // Two programs save issues of the same goods at once, each on its own
    // connection, with negative stock forbidden: exactly as many issues as
    // the stock holds are stored, the others refused with the negative-stock
    // message, and the kept stock rows and party totals equal their rebuild.
    // A ten-line issue of goods in stock saved on the server by the form's
    // command: no more statements than the save sends now, so that a round
    // of statements for each line (a savepoint around each, a stock row read
    // one by one) does not come back unseen.
    void serverStatementsOfASave()
    {
        if (linestest::noServer(db::KindServer))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = linestest::openSet(m_scratch, db::KindServer);
        QVERIFY(c);
        QVERIFY(c->Execute(QStringLiteral("Insert Into Pub_Customer (ID, Code, Name) Values (101, 'C1', '客户1')")));
        ParmSet().AllowZeroKC = 0;
        ui::ScriptedDialogsScope dialogs;
        QList<clsMtlPtr> in, out;
        for (int i = 1; i <= 10; ++i) {
            const QString code = QStringLiteral("G%1").arg(i);
            QVERIFY(goods(*c, code));
            in << line(code, 10);
            out << line(code, i % 3 + 1, 3);
        }
        Form rk(31, 1);
        rk.start(in);
        QVERIFY(rk.save());
        // A first issue, so that both counts meet a session that has run the save before.
        Form first(41, -1);
        first.start({line(QStringLiteral("G1"), 1, 3)});
        QVERIFY(first.save());

        Form ck(41, -1);
        ck.start(out);
        ck.ctx.Order->CustomerCode = QStringLiteral("C1");
        ck.ctx.Order->Customer = QStringLiteral("客户1");
        int sent = 0;
        {
            ServerStatements count;
            QVERIFY(ck.save());
            sent = count.count();
        }
        QCOMPARE(heads(*c, QStringLiteral("JXC_IOCK"), ck.ctx.Order->Code), 1);
        QCOMPARE(stock(*c, QStringLiteral("G3")), 10.0 - 1);
        QCOMPARE(stock(*c, QStringLiteral("G1")), 10.0 - 1 - 2);
        QVERIFY2(sent <= kServerSaveStatements, qPrintable(QString::number(sent)));
    }

    // A new issue whose number already holds lines left without a header
    // (and so counted nowhere): the save replaces them as it replaces a
    // stored bill's lines, and the kept stock rows equal the rebuild. A save
    // that takes the number for an empty one keeps the old lines beside the
    // new ones and moves the stock by both.
    void newBillOverLinesLeftUnderItsNumber_data() { kinds(); }
    void newBillOverLinesLeftUnderItsNumber()
    {
        LINES_OPEN_SET(c);
        QVERIFY(goods(*c, QStringLiteral("G1")));
        QVERIFY(goods(*c, QStringLiteral("G2")));
        ParmSet().AllowZeroKC = 0;
        ui::ScriptedDialogsScope dialogs;
        Form rk(31, 1);
        rk.start({line(QStringLiteral("G1"), 10), line(QStringLiteral("G2"), 10)});
        QVERIFY(rk.save());

        Form ck(41, -1);
        ck.start({line(QStringLiteral("G1"), 3)});
        const QString number = ck.view.code;
        QVERIFY(!number.isEmpty());
        QVERIFY(c->Execute(QStringLiteral("Insert Into JXC_IOCKCJB (ID, OrderNo, BillCode, IOType, CKName, CLCode, CLName, Amount) "
                                          "Values (9001, 1, ?, -1, ?, 'G2', '商品G2', 4)"),
                           {number, ZC}));
        QVERIFY(ck.save());
        QCOMPARE(ck.ctx.Order->Code, number);
        QCOMPARE(num(*c, QStringLiteral("Select Count(*) From JXC_IOCKCJB Where BillCode=?"), {number}), 1.0);
        QCOMPARE(rows(*c, QStringLiteral("Select CLCode From JXC_IOCKCJB Where BillCode=?"), {number}),
                 QStringList{QStringLiteral("G1")});
        QCOMPARE(stock(*c, QStringLiteral("G1")), 7.0);
        QCOMPARE(stock(*c, QStringLiteral("G2")), 10.0);
        QList<StockDiff> stockDiffs;
        LINES_OK(RebuildStock(*c, true, &stockDiffs));
        QVERIFY(stockDiffs.isEmpty());

        // The next one over a free number leaves the stock as the rebuild does too.
        Form next(41, -1);
        next.start({line(QStringLiteral("G1"), 2), line(QStringLiteral("G2"), 1)});
        QVERIFY(next.save());
        QCOMPARE(stock(*c, QStringLiteral("G1")), 5.0);
        QCOMPARE(stock(*c, QStringLiteral("G2")), 9.0);
        LINES_OK(RebuildStock(*c, true, &stockDiffs));
        QVERIFY(stockDiffs.isEmpty());
    }

    // New bills of pairs that have no kept stock row yet (rows dropped, the
    // stored bills still counting): each pair ends with one row holding the
    // bills' balance, a pair named twice in one bill too. A sale beyond such
    // a pair's balance is refused before the commit and leaves no row.
    void newBillsOfPairsWithoutRow_data() { kinds(); }
    void newBillsOfPairsWithoutRow()
    {
        LINES_OPEN_SET(c);
        QVERIFY(goods(*c, QStringLiteral("G1")));
        QVERIFY(goods(*c, QStringLiteral("G2")));
        QVERIFY(goods(*c, QStringLiteral("G3")));
        ParmSet().AllowZeroKC = 0;
        SysSetting().AutoCKTip = 0; // the form's early check only warns: the save's own check decides
        ui::ScriptedDialogsScope dialogs;
        Form rk(31, 1);
        rk.start({line(QStringLiteral("G1"), 10), line(QStringLiteral("G2"), 5)});
        QVERIFY(rk.save());
        QVERIFY(c->Execute(QStringLiteral("Delete From JXC_CKCJB")));

        Form ck(41, -1);
        ck.start({line(QStringLiteral("G1"), 3), line(QStringLiteral("G2"), 1), line(QStringLiteral("G1"), 2)});
        QVERIFY(ck.save());
        Form in(31, 1);
        in.start({line(QStringLiteral("G3"), 4)});
        QVERIFY(in.save());
        QCOMPARE(stock(*c, QStringLiteral("G1")), 5.0);
        QCOMPARE(stock(*c, QStringLiteral("G2")), 4.0);
        QCOMPARE(stock(*c, QStringLiteral("G3")), 4.0);
        for (const char* g : {"G1", "G2", "G3"})
            QCOMPARE(num(*c, QStringLiteral("Select Count(*) From JXC_CKCJB Where CKName=? And CLCode=?"),
                         {ZC, QString::fromLatin1(g)}),
                     1.0);
        QList<StockDiff> stockDiffs;
        LINES_OK(RebuildStock(*c, true, &stockDiffs));
        QVERIFY(stockDiffs.isEmpty());

        QVERIFY(c->Execute(QStringLiteral("Delete From JXC_CKCJB Where CLCode='G2'")));
        const double lines = num(*c, QStringLiteral("Select Count(*) From JXC_IOCKCJB"));
        Form over(41, -1);
        over.start({line(QStringLiteral("G1"), 1), line(QStringLiteral("G2"), 5)});
        QVERIFY(!over.save());
        QVERIFY2(dialogs->messages().join(QLatin1Char('\n')).contains(QStringLiteral("负库存")),
                 qPrintable(dialogs->messages().join(QLatin1Char('\n'))));
        QCOMPARE(num(*c, QStringLiteral("Select Count(*) From JXC_IOCKCJB")), lines);
        QCOMPARE(num(*c, QStringLiteral("Select Count(*) From JXC_CKCJB Where CLCode='G2'")), 0.0);
        QCOMPARE(stock(*c, QStringLiteral("G1")), 5.0);
    }

    void issuesAtOnce_data() { kinds(); }
    void issuesAtOnce()
    {
        LINES_OPEN_SET(c);
        QVERIFY(goods(*c, QStringLiteral("G1")));
        QVERIFY(goods(*c, QStringLiteral("G2")));
        QVERIFY(c->Execute(QStringLiteral("Insert Into Pub_Customer (ID, Code, Name) Values (101, 'C1', '客户1')")));
        ParmSet().AllowZeroKC = 0;
        ui::ScriptedDialogsScope dialogs;
        Form rk(31, 1);
        rk.start({line(QStringLiteral("G1"), 7), line(QStringLiteral("G2"), 7)});
        QVERIFY(rk.save());
        const QString go = m_scratch.file(QStringLiteral("go-issues"));
        QList<QProcess*> stations;
        for (int i = 0; i < 2; ++i) {
            auto* p = new QProcess(this);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("VBT_ISSUE_KIND"), QString::number(c->Kind()));
            env.insert(QStringLiteral("VBT_ISSUE_SET"), c->Kind() == db::KindFile ? c->Source() : c->DBName());
            env.insert(QStringLiteral("VBT_ISSUE_GO"), go);
            p->setProcessEnvironment(env);
            p->setProcessChannelMode(QProcess::MergedChannels);
            p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("issuing")});
            QVERIFY(p->waitForStarted());
            stations << p;
        }
        QThread::msleep(1500); // both connected and waiting
        QFile f(go);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        int stored = 0, refusedIssues = 0;
        for (QProcess* p : stations) {
            QVERIFY(p->waitForFinished(120000));
            const QString output = QString::fromUtf8(p->readAll());
            QVERIFY2(p->exitCode() == 0, qPrintable(output));
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("issues saved (\\d+) refused (\\d+)")).match(output);
            QVERIFY2(m.hasMatch(), qPrintable(output));
            stored += m.captured(1).toInt();
            refusedIssues += m.captured(2).toInt();
        }
        // Each issue takes 2 of G1 and 1 of G2: three of the ten fit in 7 of G1.
        QCOMPARE(stored + refusedIssues, 10);
        QCOMPARE(stored, 3);
        QCOMPARE(num(*c, QStringLiteral("Select Count(*) From JXC_IOCK Where OrderType=41")), 3.0);
        QCOMPARE(stock(*c, QStringLiteral("G1")), 1.0);
        QCOMPARE(stock(*c, QStringLiteral("G2")), 4.0);
        QList<StockDiff> stockDiffs;
        LINES_OK(RebuildStock(*c, true, &stockDiffs));
        QVERIFY(stockDiffs.isEmpty());
        QList<PartyDiff> partyDiffs;
        LINES_OK(RebuildPartyTotals(*c, true, &partyDiffs));
        QVERIFY(partyDiffs.isEmpty());
        QCOMPARE(num(*c, QStringLiteral("Select TotalJE From Pub_Customer Where Code='C1'")), 3 * 12.34);
    }

    // One program of issuesAtOnce: five issues of 2 G1 and 1 G2 to C1, one after another.
    void issuing()
    {
        const QString set = qEnvironmentVariable("VBT_ISSUE_SET");
        if (set.isEmpty())
            QSKIP("a program of issuesAtOnce");
        auto conn = std::make_unique<db::Connection>();
        if (qEnvironmentVariableIntValue("VBT_ISSUE_KIND") == db::KindFile) {
            conn->SetKind(db::KindFile);
            conn->SetSource(set);
        } else {
            dbtest::SetServer(*conn, dbtest::TestServer());
            conn->SetDBName(set);
        }
        QVERIFY2(conn->Open(), qPrintable(conn->LastError()));
        gDbAdoRef() = std::move(conn);
        ParmSet().AllowZeroKC = 0;
        ui::ScriptedDialogsScope dialogs;
        const QString go = qEnvironmentVariable("VBT_ISSUE_GO");
        for (int i = 0; i < 600 && !QFile::exists(go); ++i)
            QThread::msleep(10);
        int saved = 0, refused = 0;
        for (int i = 0; i < 5; ++i) {
            Form f(41, -1);
            f.start({line(QStringLiteral("G1"), 2), line(QStringLiteral("G2"), 1)});
            f.ctx.Order->CustomerCode = QStringLiteral("C1");
            f.ctx.Order->Customer = QStringLiteral("客户1");
            f.ctx.Order->TotalPrice = 12.34;
            if (f.save()) {
                ++saved;
            } else {
                ++refused;
                QVERIFY2(dialogs->messages().last().contains(QStringLiteral("将出现负库存")),
                         qPrintable(dialogs->messages().last()));
            }
        }
        std::printf("issues saved %d refused %d\n", saved, refused);
        std::fflush(stdout);
        gDbAdoRef().reset();
    }

    void approval_data() { kinds(); }
    void approval()
    {
        LINES_OPEN_SET(c);
        QVERIFY(goods(*c, QStringLiteral("G1")));
        ParmSet().AllowZeroKC = 1;
        ui::ScriptedDialogsScope dialogs;
        Form f(31, 1);
        f.start({line(QStringLiteral("G1"), 1)});
        QVERIFY(f.save());
        // The program's engine with no flow chosen: nothing written.
        const QStringList before = state(*c);
        SaveAuthInfo(f.ctx, f.view);
        QCOMPARE(dialogs->messages().last(), QStringLiteral("还未选定审核流程!"));
        QCOMPARE(state(*c), before);

        FakeApprovals fake;
        InstallApprovals(&fake);
        f.view.flow = 0;
        SaveAuthInfo(f.ctx, f.view);
        QCOMPARE(dialogs->messages().last(), QStringLiteral("还未选定审核流程!"));
        f.view.flow = -1;
        SaveAuthInfo(f.ctx, f.view);
        f.ctx.NeedAuth = 1;
        fake.start = false;
        f.view.flow = 5;
        SaveAuthInfo(f.ctx, f.view);
        QVERIFY(fake.calls.isEmpty());
        QCOMPARE(state(*c), before);
        fake.start = true;
        SaveAuthInfo(f.ctx, f.view);
        QCOMPARE(fake.calls, QStringList{QStringLiteral("单据31|5|31|JXC_IOCK|%1|").arg(f.ctx.Order->ID)});
        QCOMPARE(headValue(*c, QStringLiteral("JXC_IOCK"), QStringLiteral("FlowID"), f.ctx.Order->Code),
                 QStringLiteral("5"));
        QCOMPARE(headValue(*c, QStringLiteral("JXC_IOCK"), QStringLiteral("AuthStatus"), f.ctx.Order->Code),
                 QStringLiteral("审核中"));
        QCOMPARE(f.view.closed, 1);
        InstallApprovals(nullptr);
    }

    void approvalEngine_data() { kinds(); }
    // A bill submitted from the form into the shipped one-step flow of its
    // type, then passed by the step's approver: the flow concludes and the
    // stock bill counts as audited. Another user's pass is refused.
    void approvalEngine()
    {
        LINES_OPEN_SET(c);
        QVERIFY(goods(*c, QStringLiteral("G1")));
        ParmSet().AllowZeroKC = 1;
        ui::ScriptedDialogsScope dialogs;
        const QString user = LoginUser().UserName;
        LoginUser().UserName = QStringLiteral("Admin"); // the maker, in the group Admin leads
        Form f(41, -1);
        f.start({line(QStringLiteral("G1"), 1)});
        QVERIFY(f.save());
        const QString code = f.ctx.Order->Code;
        const QString table = QStringLiteral("JXC_IOCK");
        f.view.flow = 11; // 销售开单审批: one step, the leaders of the maker's group
        SaveAuthInfo(f.ctx, f.view);
        QCOMPARE(headValue(*c, table, QStringLiteral("AuthStatus"), code), QStringLiteral("等待办理"));
        QCOMPARE(headValue(*c, table, QStringLiteral("NextAuthMan"), code), QStringLiteral("Admin,"));
        QCOMPARE(headValue(*c, table, QStringLiteral("FlowID"), code), QStringLiteral("11"));
        QCOMPARE(rows(*c, QStringLiteral("Select StepName, AuthResult From OA_AuthStep Where DBID=41 And ObjID=?"),
                      {qlonglong(f.ctx.Order->ID)}),
                 QStringList{QStringLiteral("发起申请|提交")});
        QCOMPARE(f.view.closed, 1);

        f.ctx.AuthMode = 1;
        f.view.notes = {QStringLiteral("通过")};
        LoginUser().UserName = QStringLiteral("王销售");
        const QStringList waiting = state(*c);
        SaveAuthInfo(f.ctx, f.view);
        QVERIFY(dialogs->messages().last().contains(QStringLiteral("无审批该流程权限")));
        QCOMPARE(state(*c), waiting);
        QCOMPARE(headValue(*c, table, QStringLiteral("AuthStatus"), code), QStringLiteral("等待办理"));

        LoginUser().UserName = QStringLiteral("Admin");
        f.view.notes = {QStringLiteral("通过")};
        SaveAuthInfo(f.ctx, f.view);
        LoginUser().UserName = user;
        QCOMPARE(headValue(*c, table, QStringLiteral("AuthStatus"), code), QStringLiteral("办理审结"));
        QCOMPARE(headValue(*c, table, QStringLiteral("CheckFlag"), code), QStringLiteral("1"));
        QCOMPARE(headValue(*c, table, QStringLiteral("AuthEdManList"), code), QStringLiteral("Admin,"));
        QCOMPARE(f.view.closed, 2);
    }

    void noteCarriesType_data() { kinds(); }
    // A review note is written with its bill's type: deleting another
    // kind of bill that happens to share the number keeps it.
    void noteCarriesType()
    {
        LINES_OPEN_SET(c);
        QVERIFY(goods(*c, QStringLiteral("G1")));
        ParmSet().AllowZeroKC = 1;
        ui::ScriptedDialogsScope dialogs;
        Form rk(31, 1);
        rk.start({line(QStringLiteral("G1"), 1)});
        rk.view.code = QStringLiteral("SAME-1");
        QVERIFY(rk.save());
        rk.view.notes = {QStringLiteral("收到")};
        ProcAuth(rk.ctx, rk.view, 2);
        QCOMPARE(rows(*c, QStringLiteral("Select OrderType, AuthCont From JXC_OrderAuth")),
                 QStringList{QStringLiteral("31|收到")});
        Form po(1, 1);
        po.start({line(QStringLiteral("G1"), 1)});
        po.view.code = QStringLiteral("SAME-1");
        QVERIFY(po.save());
        dialogs->QueueMsgResult(ui::vbYes);
        ProcOrder(po.ctx, po.view, 4, true);
        QCOMPARE(heads(*c, QStringLiteral("JXC_Order"), QStringLiteral("SAME-1")), 0);
        QCOMPARE(rows(*c, QStringLiteral("Select OrderType, AuthCont From JXC_OrderAuth")),
                 QStringList{QStringLiteral("31|收到")});
    }

    void deleteTakesTheBillsFiles_data() { kinds(); }
    // A deleted bill takes its attachment rows (header table + "FJ") with it;
    // another bill's files stay.
    void deleteTakesTheBillsFiles()
    {
        LINES_OPEN_SET(c);
        QVERIFY(goods(*c, QStringLiteral("G1")));
        ParmSet().AllowZeroKC = 1;
        ui::ScriptedDialogsScope dialogs;
        Form gone(31, 1), kept(31, 1);
        for (Form* f : {&gone, &kept}) {
            f->start({line(QStringLiteral("G1"), 1)});
            QVERIFY(f->save());
        }
        const QString files = gone.ctx.HeadTable + QStringLiteral("FJ");
        QVERIFY(c->Execute(QStringLiteral("Delete From ") + files));
        for (Form* f : {&gone, &kept})
            for (int n = 0; n < 2; ++n)
                QVERIFY(c->Execute(QStringLiteral("Insert Into ") + files + QStringLiteral(" (ID, ObjID, FileName) Values (?, ?, ?)"),
                                   {qlonglong(f->ctx.Order->ID * 10 + n), qlonglong(f->ctx.Order->ID), QStringLiteral("合同.pdf")}));
        const QString code = gone.ctx.Order->Code;
        dialogs->QueueMsgResult(ui::vbYes);
        ProcOrder(gone.ctx, gone.view, 4, true);
        QCOMPARE(heads(*c, gone.ctx.HeadTable, code), 0);
        const QString kept2 = QString::number(kept.ctx.Order->ID);
        QCOMPARE(rows(*c, QStringLiteral("Select ObjID From ") + files), (QStringList{kept2, kept2}));
    }

    void rightsRefuse_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("right");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "file" : "server";
            const QList<std::pair<const char*, int>> cases = {{"save", 3},  {"edit", 3}, {"delete", 4}, {"void", 4},
                                                              {"audit", 5}, {"exec", 6}, {"note", 5}};
            for (const auto& [cmd, right] : cases)
                QTest::addRow("%s %s", k, cmd) << kind << QString::fromLatin1(cmd) << right;
        }
    }
    // A user without the command's right on the bill's object is told so
    // and the stored bill stays as it was; saving a stored bill is its edit.
    void rightsRefuse()
    {
        QFETCH(QString, command);
        QFETCH(int, right);
        LINES_OPEN_SET(c);
        QVERIFY(goods(*c, QStringLiteral("G1")));
        ParmSet().AllowZeroKC = 1;
        ui::ScriptedDialogsScope dialogs;
        Form f(31, 1);
        f.ctx.MsgID = 1381;
        f.start({line(QStringLiteral("G1"), 4)});
        QVERIFY(f.save());
        QList<int> held;
        for (int n = 1; n <= 10; ++n)
            if (n != right)
                held << n;
        testsupport::GrantOpers(LoginUser().UserID, 1381, held);
        const QStringList before = state(*c);
        f.page.RowObject<clsMtl>(1)->SetAmount(9);
        f.ctx.Changed = true;
        f.view.notes = {QStringLiteral("意见")};
        dialogs->QueueMsgResult(ui::vbYes);
        if (command == QLatin1String("save"))
            f.save();
        else if (command == QLatin1String("edit"))
            ProcOrder(f.ctx, f.view, 3, true);
        else if (command == QLatin1String("delete"))
            ProcOrder(f.ctx, f.view, 4, true);
        else if (command == QLatin1String("void"))
            ProcOrder(f.ctx, f.view, 9, true);
        else if (command == QLatin1String("audit"))
            ProcAudit(f.ctx, f.view, 1);
        else if (command == QLatin1String("exec"))
            ProcExec(f.ctx, f.view, 1);
        else
            ProcAuth(f.ctx, f.view, 2);
        QCOMPARE(state(*c), before);
        QVERIFY(dialogs->messages().last().contains(QStringLiteral("没有对该操作的权限")));
        CurrentSession().Reset();
    }

    void codeBoxChanged_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("oper");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "file" : "server";
            QTest::addRow("%s edit", k) << kind << 3;
            QTest::addRow("%s void", k) << kind << 9;
        }
    }
    // The number box of a stored bill overtyped before an edit or a void:
    // the stored bill and its lines stay together and the stock follows.
    void codeBoxChanged()
    {
        QFETCH(int, oper);
        LINES_OPEN_SET(c);
        QVERIFY(goods(*c, QStringLiteral("G1")));
        ParmSet().AllowZeroKC = 1;
        ui::ScriptedDialogsScope dialogs;
        Form f(31, 1);
        f.start({line(QStringLiteral("G1"), 4)});
        QVERIFY(f.save());
        const long id = f.ctx.Order->ID;
        f.view.code = QStringLiteral("OTHER-1");
        dialogs->QueueMsgResult(ui::vbYes);
        ProcOrder(f.ctx, f.view, oper, true);
        const QString code = headValue(*c, QStringLiteral("JXC_IOCK"), QStringLiteral("Code"),
                                       rows(*c, QStringLiteral("Select Code From JXC_IOCK Where ID=?"),
                                            {qlonglong(id)}).value(0));
        QCOMPARE(int(num(*c, QStringLiteral("Select Count(*) From JXC_IOCK"))), 1);
        QCOMPARE(int(num(*c, QStringLiteral("Select Count(*) From JXC_IOCKCJB"))), 1);
        QCOMPARE(int(num(*c, QStringLiteral("Select Count(*) From JXC_IOCKCJB Where BillCode=?"), {code})), 1);
        QCOMPARE(stock(*c, QStringLiteral("G1")), oper == 9 ? 0.0 : 4.0);
        QCOMPARE(f.view.code, code);
        if (oper == 9)
            QCOMPARE(rows(*c, QStringLiteral("Select EditFlag From JXC_IOCKCJB")), QStringList{QStringLiteral("-1")});
    }

    void referencedMeanwhile_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("del");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "file" : "server";
            QTest::addRow("%s delete", k) << kind << true;
            QTest::addRow("%s void", k) << kind << false;
        }
    }
    // An order another station made a receipt from while this one was
    // asking whether to delete or void it: the write is refused.
    void referencedMeanwhile()
    {
        QFETCH(bool, del);
        LINES_OPEN_SET(c);
        QVERIFY(goods(*c, QStringLiteral("G1")));
        ParmSet().AllowZeroKC = 1;
        ui::ScriptedDialogsScope dialogs;
        Form po(1, 1);
        po.start({line(QStringLiteral("G1"), 10)});
        QVERIFY(po.save());
        const QString poCode = po.ctx.Order->Code;
        const int poLine = int(num(*c, QStringLiteral("Select ID From JXC_OrderCJB Where BillCode=?"), {poCode}));
        Form rk(31, 1);
        rk.start({line(QStringLiteral("G1"), 3, 1, poCode, 1, poLine)});
        QVERIFY(rk.save());
        const QStringList before = state(*c);
        BillWriteOutcome out;
        const Result r = RunBillTransaction(*c, [&] {
            return del ? DeleteBill(*c, po.ctx, out) : VoidBill(*c, po.ctx, out);
        });
        QVERIFY(!r.ok);
        QVERIFY2(r.reason.contains(QStringLiteral("已被引用")), qPrintable(r.reason));
        QCOMPARE(state(*c), before);
    }

    void approvalFails_data() { kinds(); }
    // The engine refusing the submission takes back the header and lines it
    // would have gone with; the form stays open with its flow as before.
    void approvalFails()
    {
        LINES_OPEN_SET(c);
        QVERIFY(goods(*c, QStringLiteral("G1")));
        ParmSet().AllowZeroKC = 1;
        ui::ScriptedDialogsScope dialogs;
        Form f(31, 1);
        f.start({line(QStringLiteral("G1"), 2)});
        QVERIFY(f.save());
        f.page.RowObject<clsMtl>(1)->SetAmount(6);
        const QStringList before = state(*c);
        const QString formBefore = formState(f);
        FakeApprovals fake;
        fake.fail = true;
        InstallApprovals(&fake);
        f.view.flow = 5;
        SaveAuthInfo(f.ctx, f.view);
        InstallApprovals(nullptr);
        QCOMPARE(fake.calls.size(), 1);
        QCOMPARE(state(*c), before);
        QCOMPARE(formState(f), formBefore);
        QCOMPARE(f.ctx.Order->FlowID, 0L);
        QCOMPARE(f.view.closed, 0);
        QVERIFY(dialogs->messages().last().contains(QStringLiteral("流程步骤无法写入")));
    }

    void addRight_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("bill"); // typed: a new bill; copied: a stored bill's copy under a new number; stored
        QTest::addColumn<QString>("held"); // the rights held, as digits
        QTest::addColumn<bool>("saved");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "file" : "server";
            QTest::addRow("%s typed, browse only", k) << kind << "typed" << "1" << false;
            QTest::addRow("%s typed, edit without add", k) << kind << "typed" << "1345" << false;
            QTest::addRow("%s typed, add", k) << kind << "typed" << "12" << true;
            QTest::addRow("%s copied, browse only", k) << kind << "copied" << "1" << false;
            QTest::addRow("%s copied, edit without add", k) << kind << "copied" << "13" << false;
            QTest::addRow("%s copied, add", k) << kind << "copied" << "12" << true;
            QTest::addRow("%s stored, add without edit", k) << kind << "stored" << "12" << false;
            QTest::addRow("%s stored, edit", k) << kind << "stored" << "13" << true;
        }
    }
    // The save adds a new bill (ID 0, typed or copied from another) only
    // under the add right and writes a stored one only under the edit right;
    // a refusal says so and leaves the set and the form's bill as they were.
    void addRight()
    {
        QFETCH(QString, bill);
        QFETCH(QString, held);
        QFETCH(bool, saved);
        LINES_OPEN_SET(c);
        QVERIFY(goods(*c, QStringLiteral("G1")));
        ParmSet().AllowZeroKC = 1;
        ui::ScriptedDialogsScope dialogs;
        Form f(31, 1);
        f.ctx.MsgID = 1381;
        f.start({line(QStringLiteral("G1"), 4)});
        if (bill != QLatin1String("typed")) {
            QVERIFY(f.save());
            if (bill == QLatin1String("copied")) {
                // The copy command's bill: the stored one's header and lines under a new number, not stored yet.
                f.ctx.Order->ID = 0;
                f.ctx.Order->Code = f.view.code = QStringLiteral("COPY-1");
                fill(f.page, {line(QStringLiteral("G1"), 5)});
                f.page.RowObject<clsMtl>(1)->CKName = ZC;
            } else {
                f.page.RowObject<clsMtl>(1)->SetAmount(6);
            }
        }
        QList<int> rights;
        for (QChar d : held)
            rights << d.digitValue();
        testsupport::GrantOpers(LoginUser().UserID, 1381, rights);
        const QStringList before = state(*c);
        const QString formBefore = formState(f);
        QCOMPARE(f.save(), saved);
        if (saved) {
            QVERIFY(state(*c) != before);
            QVERIFY(f.ctx.Order->ID != 0);
        } else {
            QVERIFY2(dialogs->messages().last().contains(QStringLiteral("没有对该操作的权限")),
                     qPrintable(dialogs->messages().last()));
            QCOMPARE(state(*c), before);
            QCOMPARE(formState(f), formBefore);
        }
        CurrentSession().Reset();
    }

    void warehouseScope_data() { kinds(); }
    // An operator whose warehouse scope is 总仓: the stock text lists only
    // 总仓, a bill on 门店 (new or stored) is refused naming it and leaves
    // the set as it was, one on 总仓 is saved; a scope that matches no
    // warehouse refuses both.
    void warehouseScope()
    {
        LINES_OPEN_SET(c);
        QVERIFY(goods(*c, QStringLiteral("G1")));
        ParmSet().AllowZeroKC = 1;
        ui::ScriptedDialogsScope dialogs;
        Form inMD(31, 1), inZC(31, 1);
        inMD.start({line(QStringLiteral("G1"), 5)}, MD);
        QVERIFY(inMD.save());
        inZC.start({line(QStringLiteral("G1"), 3)}, ZC);
        QVERIFY(inZC.save());
        clsMtl probe;
        probe.Code = QStringLiteral("G1");
        probe.Name = QStringLiteral("G1");
        QVERIFY(GetMtlCKInfoText(probe, true).contains(MD));

        // The scope as the rights editor stores it: 总仓 (ID 1) alone.
        UserPerms().SetPermUserID(LoginUser().UserID);
        QVERIFY(c->Execute(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (?, ?, '|1|')"),
                           {qlonglong(LoginUser().UserID), qlonglong(102000 + SoftParm().SoftID)}));
        LINES_OK(InitUserCKPerm());
        const QString text = GetMtlCKInfoText(probe, true);
        QVERIFY2(text.contains(QStringLiteral("仓库:总仓|当前库存：3")) && !text.contains(MD), qPrintable(text));

        Form out(41, -1);
        out.start({line(QStringLiteral("G1"), 2)}, MD);
        QStringList before = state(*c);
        QVERIFY(!out.save());
        QVERIFY2(dialogs->messages().last().contains(QStringLiteral("仓库[门店]不在您的数据权限范围内")),
                 qPrintable(dialogs->messages().last()));
        QCOMPARE(state(*c), before);
        QCOMPARE(out.ctx.Order->ID, 0L);
        // The stored receipt on 门店 is not written either.
        inMD.page.RowObject<clsMtl>(1)->SetAmount(9);
        QVERIFY(!inMD.save());
        QVERIFY(dialogs->messages().last().contains(QStringLiteral("仓库[门店]")));
        QCOMPARE(state(*c), before);
        Form fromZC(41, -1);
        fromZC.start({line(QStringLiteral("G1"), 2)}, ZC);
        QVERIFY(fromZC.save());
        QCOMPARE(stock(*c, QStringLiteral("G1"), ZC), 1.0);
        QCOMPARE(stock(*c, QStringLiteral("G1"), MD), 5.0);

        // A stored scope that grants no warehouse matches none.
        QVERIFY(c->Execute(QStringLiteral("Update Sys_Permission Set PermString='|' Where RoleID=?"),
                           {qlonglong(102000 + SoftParm().SoftID)}));
        LINES_OK(InitUserCKPerm());
        QVERIFY(!GetMtlCKInfoText(probe, true).contains(QStringLiteral("仓库:")));
        Form none(41, -1);
        none.start({line(QStringLiteral("G1"), 1)}, ZC);
        before = state(*c);
        QVERIFY(!none.save());
        QVERIFY(dialogs->messages().last().contains(QStringLiteral("仓库[总仓]不在您的数据权限范围内")));
        QCOMPARE(state(*c), before);
        CurrentSession().Reset();
    }

    void otherStationChanged_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("other"); // what the other station did to the bill meanwhile
        QTest::addColumn<long>("changes");  // the stored change number after it
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "file" : "server";
            QTest::addRow("%s saved", k) << kind << "save" << 1L;
            QTest::addRow("%s audited and un-audited", k) << kind << "audit" << 2L;
            QTest::addRow("%s executed and un-executed", k) << kind << "exec" << 2L;
            QTest::addRow("%s referenced", k) << kind << "reference" << 1L;
        }
    }
    // Two stations open one stored bill; the other one writes it first.
    // This station's save of its older copy is refused and leaves the bill as
    // the other station stored it, its own changes still on the form; the
    // bill opened again saves. So do a delete and a void of the older copy.
    void otherStationChanged()
    {
        QFETCH(QString, other);
        QFETCH(long, changes);
        LINES_OPEN_SET(c);
        QVERIFY(goods(*c, QStringLiteral("G1")));
        ParmSet().AllowZeroKC = 1;
        ui::ScriptedDialogsScope dialogs;
        Form a(31, 1);
        a.start({line(QStringLiteral("G1"), 4)});
        QVERIFY(a.save());
        const QString code = a.ctx.Order->Code;
        QCOMPARE(changeNo(*c, QStringLiteral("JXC_IOCK"), code), 0L);

        // The other station opens the same bill on its own session and writes it.
        std::unique_ptr<db::Connection> station = secondSession(*c);
        QVERIFY(station);
        Form b(31, 1);
        onStation(station, [&] {
            b.ctx.Order = std::make_shared<clsOrder>();
            b.ctx.Order->Code = b.view.code = code;
            QVERIFY(GetOrderInfo(*b.ctx.Order, 31));
            QList<clsMtlPtr> lines;
            for (int r = a.page.FixedRows(); r < a.page.Rows(); ++r)
                lines << std::make_shared<clsMtl>(*a.page.RowObject<clsMtl>(r));
            fill(b.page, lines);
            if (other == QLatin1String("save")) {
                b.page.RowObject<clsMtl>(1)->SetAmount(7);
                QVERIFY(b.save());
            } else if (other == QLatin1String("audit")) {
                ProcAudit(b.ctx, b.view, 1);
                ProcAudit(b.ctx, b.view, 0);
            } else if (other == QLatin1String("exec")) {
                ProcExec(b.ctx, b.view, 1);
                ProcExec(b.ctx, b.view, 0);
            } else {
                ProcReference(b.ctx, b.view, 1);
            }
        });
        QCOMPARE(changeNo(*c, QStringLiteral("JXC_IOCK"), code), changes);
        const double stored = stock(*c, QStringLiteral("G1"));
        QCOMPARE(stored, other == QLatin1String("save") ? 7.0 : 4.0);

        a.page.RowObject<clsMtl>(1)->SetAmount(9);
        a.ctx.Changed = true;
        const QStringList before = state(*c);
        const QString formBefore = formState(a);
        QVERIFY(!a.save());
        QVERIFY2(dialogs->messages().last().contains(BillChangedText()), qPrintable(dialogs->messages().last()));
        QCOMPARE(state(*c), before);
        QCOMPARE(formState(a), formBefore);
        QCOMPARE(a.page.RowObject<clsMtl>(1)->Amount(), 9.0);
        QCOMPARE(changeNo(*c, QStringLiteral("JXC_IOCK"), code), changes);
        // Nor are the marks, a delete or a void written from the older copy.
        ProcAudit(a.ctx, a.view, 1);
        QVERIFY(dialogs->messages().last().contains(BillChangedText()));
        dialogs->QueueMsgResult(ui::vbYes);
        ProcOrder(a.ctx, a.view, 4, true);
        QVERIFY(dialogs->messages().last().contains(BillChangedText()));
        dialogs->QueueMsgResult(ui::vbYes);
        ProcOrder(a.ctx, a.view, 9, true);
        QVERIFY(dialogs->messages().last().contains(BillChangedText()));
        QCOMPARE(state(*c), before);

        // Opened again, the bill takes this station's change.
        QVERIFY(GetOrderInfo(*a.ctx.Order, 31));
        QVERIFY(a.save());
        QCOMPARE(stock(*c, QStringLiteral("G1")), 9.0);
        QCOMPARE(changeNo(*c, QStringLiteral("JXC_IOCK"), code), changes + 1);
        onStation(station, [&] { QVERIFY(!b.save()); });
        QVERIFY(dialogs->messages().last().contains(BillChangedText()));
        QCOMPARE(stock(*c, QStringLiteral("G1")), 9.0);
    }

    void failedDeleteKeepsNumber_data() { kinds(); }
    // A delete refused inside its transaction (the stock of the receipt was
    // issued since) leaves the form's change number as stored: the bill then
    // saves and voids on this station as before.
    void failedDeleteKeepsNumber()
    {
        LINES_OPEN_SET(c);
        QVERIFY(goods(*c, QStringLiteral("G1")));
        ParmSet().AllowZeroKC = 0;
        ui::ScriptedDialogsScope dialogs;
        Form rk(31, 1);
        rk.start({line(QStringLiteral("G1"), 10)});
        QVERIFY(rk.save());
        const QString code = rk.ctx.Order->Code;
        Form sale(41, -1);
        sale.start({line(QStringLiteral("G1"), 8)});
        QVERIFY2(sale.save(), qPrintable(dialogs->messages().join(QLatin1Char('\n'))));
        QCOMPARE(stock(*c, QStringLiteral("G1")), 2.0);

        const long stored = changeNo(*c, QStringLiteral("JXC_IOCK"), code);
        dialogs->QueueMsgResult(ui::vbYes);
        ProcOrder(rk.ctx, rk.view, 4, true);
        QCOMPARE(heads(*c, QStringLiteral("JXC_IOCK"), code), 1); // refused by the stock
        QVERIFY(!dialogs->messages().last().contains(BillChangedText()));
        QCOMPARE(changeNo(*c, QStringLiteral("JXC_IOCK"), code), stored);
        QCOMPARE(rk.ctx.Order->ChangeNo, stored);

        rk.page.RowObject<clsMtl>(1)->SetAmount(12);
        rk.ctx.Changed = true;
        QVERIFY2(rk.save(), qPrintable(dialogs->messages().join(QLatin1Char('\n'))));
        QCOMPARE(stock(*c, QStringLiteral("G1")), 4.0);
        QCOMPARE(changeNo(*c, QStringLiteral("JXC_IOCK"), code), stored + 1);
    }

    void changeNoUpgrade_data() { kinds(); }
    // A set made before bills counted their changes: the header tables get
    // the column with 0 for the bills stored, once; the bill then saves.
    void changeNoUpgrade()
    {
        LINES_OPEN_SET(c);
        QVERIFY(goods(*c, QStringLiteral("G1")));
        ParmSet().AllowZeroKC = 1;
        ui::ScriptedDialogsScope dialogs;
        Form f(31, 1);
        f.start({line(QStringLiteral("G1"), 4)});
        QVERIFY(f.save());
        const QStringList tables = BillHeadTables();
        for (const QString& t : tables)
            QVERIFY2(c->Execute(QStringLiteral("Alter Table ") + t + QStringLiteral(" Drop Column ChangeNo")),
                     qPrintable(t + QLatin1Char(' ') + c->LastError()));
        QVERIFY(!c->TryExecute(QStringLiteral("Select ChangeNo From JXC_IOCK")));
        LINES_OK(AddChangeNoColumns(*c));
        for (const QString& t : tables)
            QVERIFY2(c->TryExecute(QStringLiteral("Select ChangeNo From ") + t), qPrintable(t));
        QCOMPARE(changeNo(*c, QStringLiteral("JXC_IOCK"), f.ctx.Order->Code), 0L);
        LINES_OK(AddChangeNoColumns(*c)); // nothing left to do
        f.page.RowObject<clsMtl>(1)->SetAmount(6);
        QVERIFY(f.save());
        QCOMPARE(changeNo(*c, QStringLiteral("JXC_IOCK"), f.ctx.Order->Code), 1L);
    }

    // Another program holds the file's write lock: the save waits for it a
    // few seconds, then is refused with a reason the operator can act on, the
    // bill and its lines still on the form; once the lock is gone the same
    // save goes through. A lock let go within the wait is waited for.
    void fileBusy()
    {
        db::Connection* c = openSet(m_scratch, db::KindFile);
        QVERIFY(c);
        QVERIFY(goods(*c, QStringLiteral("G1")));
        ParmSet().AllowZeroKC = 1;
        ui::ScriptedDialogsScope dialogs;
        std::unique_ptr<db::Connection> other = secondSession(*c);
        QVERIFY(other);
        auto hold = [&] {
            QVERIFY(other->BeginTrans());
            QVERIFY(other->Execute(QStringLiteral("Update Pub_CJB Set Name=Name Where Code='G1'")));
        };
        Form f(31, 1);
        f.start({line(QStringLiteral("G1"), 3)});
        for (const bool stored : {false, true}) {
            if (stored)
                f.page.RowObject<clsMtl>(1)->SetAmount(5);
            hold();
            const QStringList before = state(*c);
            const QString formBefore = formState(f);
            QElapsedTimer waited;
            waited.start();
            QVERIFY(!f.save());
            QVERIFY2(waited.elapsed() >= db::FileBusyWaitMs - 200, qPrintable(QString::number(waited.elapsed())));
            QVERIFY2(waited.elapsed() < db::FileBusyWaitMs + 10000, qPrintable(QString::number(waited.elapsed())));
            QVERIFY2(dialogs->messages().last().contains(QStringLiteral("帐套文件正被另一个程序使用，请稍后再试")),
                     qPrintable(dialogs->messages().last()));
            QCOMPARE(formState(f), formBefore);
            QCOMPARE(f.page.RowObject<clsMtl>(1)->Amount(), stored ? 5.0 : 3.0);
            QVERIFY(other->RollbackTrans());
            QCOMPARE(state(*c), before);
            QVERIFY(f.save());
            QCOMPARE(stock(*c, QStringLiteral("G1")), stored ? 5.0 : 3.0);
        }

        // A lock let go after a second.
        f.page.RowObject<clsMtl>(1)->SetAmount(8);
        std::atomic<bool> locked{false};
        std::thread holder([&] {
            std::unique_ptr<db::Connection> mine = secondSession(*c);
            if (mine && mine->BeginTrans() &&
                mine->Execute(QStringLiteral("Update Pub_CJB Set Name=Name Where Code='G1'"))) {
                locked = true;
                QThread::msleep(1000);
                mine->CommitTrans();
            }
            locked = true;
        });
        while (!locked)
            QThread::msleep(5);
        const bool saved = f.save();
        holder.join();
        QVERIFY2(saved, qPrintable(dialogs->messages().join(QLatin1Char('\n'))));
        QCOMPARE(stock(*c, QStringLiteral("G1")), 8.0);
    }

    void storedMarksGuard_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("set");
        QTest::addColumn<int>("oper");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "file" : "server";
            const QList<std::pair<const char*, int>> cases = {
                {"CheckFlag=1", 3}, {"CheckFlag=1", 4}, {"FlagE=1", 3}, {"FlagE=1", 4},
                {"FlagE=-1", 3},    {"FlagE=-1", 9},   {"FlagE=-1", 60}, {"FlagE=-1", 61}};
            for (const auto& [set, oper] : cases)
                QTest::addRow("%s %s %d", k, set, oper) << kind << QString::fromLatin1(set) << oper;
        }
    }
    // Another station audited, executed or voided the bill after this form
    // read it: an edit, delete, void or (un-)execution from the form's older copy is
    // refused and leaves the stored bill as the other station left it.
    void storedMarksGuard()
    {
        QFETCH(QString, set);
        QFETCH(int, oper);
        LINES_OPEN_SET(c);
        QVERIFY(goods(*c, QStringLiteral("G1")));
        ParmSet().AllowZeroKC = 1;
        ui::ScriptedDialogsScope dialogs;
        Form f(31, 1);
        f.start({line(QStringLiteral("G1"), 4)});
        QVERIFY(f.save());
        if (set == QLatin1String("FlagE=-1")) { // voided on the other form
            Form other(31, 1);
            other.ctx.Order = f.ctx.Order->Clone();
            dialogs->QueueMsgResult(ui::vbYes);
            ProcOrder(other.ctx, other.view, 9, false);
            QCOMPARE(stock(*c, QStringLiteral("G1")), 0.0);
        } else {
            QVERIFY(c->Execute(QStringLiteral("Update JXC_IOCK Set ") + set + QStringLiteral(" Where ID=?"),
                               {qlonglong(f.ctx.Order->ID)}));
        }
        const QStringList before = state(*c);
        f.page.RowObject<clsMtl>(1)->SetAmount(9);
        if (oper >= 60) { // execute (61) and un-execute (60)
            ProcExec(f.ctx, f.view, oper - 60);
        } else {
            if (oper != 3)
                dialogs->QueueMsgResult(ui::vbYes);
            ProcOrder(f.ctx, f.view, oper, true);
        }
        QCOMPARE(state(*c), before);
        QVERIFY(f.ctx.Order);
        QVERIFY(!dialogs->messages().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestOrderOps)
#include "tst_orderops.moc"
