// The demo year a new account set starts with, on both kinds: the bills are
// what the program's own rules give - the stock rows equal the rebuild from
// the stock-moving lines, the parties' running totals equal their bills, the
// amounts received or paid on each bill equal the receipt and payment lines
// that settle it, every line prices and totals as the goods line record
// computes it, the numbers follow the numbering of their type and day (and
// the next number of such a day follows them) - and the year holds what the
// reports need: every month's purchases, sales, receipts and payments,
// returns, transfers, counts and void bills that count nowhere.
#include "TestSupport.h"
#include "bills/BillTestSupport.h"
#include "bills/record/BillTxn.h"
#include "bills/record/OrderStore.h"
#include "bills/record/RelExec.h"
#include "core/Money.h"
#include "core/SysDb.h"
#include "core/SysParm.h"
#include "goods/line/clsMtl.h"
#include "goods/rules/MtlStock.h"
#include "lookup/OrderCode.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include <QCoreApplication>
#include <QHash>
#include <QMap>
#include <cmath>

using namespace billtest;

namespace {

// The demo's operator: Admin, whose number the bill numbers carry.
constexpr long kDemoUser = 2;

struct Bill {
    long type = 0, flagE = 0;
    QString code, date;
    double totalPrice = 0, totalSumHK = 0, ysf = 0;
};

QList<Bill> bills(const QString& table)
{
    QList<Bill> out;
    db::RecordsetPtr rs = Db().OpenRecordset(
        QStringLiteral("Select OrderType, FlagE, Code, BillDate, TotalPrice, TotalSumHK, YSFMoney From ") + table +
        QStringLiteral(" Order By ID"));
    if (!rs)
        return out;
    for (; !rs->Eof(); rs->MoveNext())
        out.push_back({long(rt::Val(rs->Text(QStringLiteral("OrderType")))), long(rt::Val(rs->Text(QStringLiteral("FlagE")))),
                       rs->Text(QStringLiteral("Code")), rs->Value(QStringLiteral("BillDate")).toDateTime().toString(QStringLiteral("yyyy-MM-dd")),
                       rt::Val(rs->Text(QStringLiteral("TotalPrice"))), rt::Val(rs->Text(QStringLiteral("TotalSumHK"))),
                       rt::Val(rs->Text(QStringLiteral("YSFMoney")))});
    return out;
}

bool near(double a, double b) { return std::fabs(a - b) < 0.005; }

} // namespace

class TstDemoYear : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<testsupport::ProgramFolder> m_prog; // the system database with the bill types

    QHash<int, QString> m_made; // kind -> the set made from the template (file or database)

    // The set made from the template as it ships (demo year and all), made
    // once a kind, with its parameters (the money places) loaded.
    bool open(int kind)
    {
        auto c = std::make_unique<db::Connection>();
        c->SetKind(kind);
        if (kind == db::KindServer)
            dbtest::SetServer(*c, dbtest::TestServer());
        if (!m_made.contains(kind)) {
            const QString name = QStringLiteral("vbt_demo_%1").arg(QRandomGenerator::global()->generate64(), 0, 16);
            const QString target = kind == db::KindFile ? m_scratch.file(name + QStringLiteral(".sys")) : name;
            const QString why = c->CreateDatabase(target, TemplateDir());
            if (!why.isEmpty()) {
                qWarning() << why;
                return false;
            }
            if (kind == db::KindServer)
                m_scratch.own(name);
            m_made.insert(kind, target);
        }
        if (kind == db::KindFile)
            c->SetSource(m_made.value(kind));
        else
            c->SetDBName(m_made.value(kind));
        if (!UseAsSession(std::move(c), 13))
            return false;
        LoadParmSet();
        return ParmSet().MoneyLen == 2;
    }

private slots:
    void initTestCase()
    {
        m_prog = std::make_unique<testsupport::ProgramFolder>(true);
        QVERIFY(OpenDbSys());
    }
    void cleanupTestCase()
    {
        CloseSysDbs();
        m_prog.reset();
    }
    void cleanup() { CloseDbAdo(); }

    // The kept figures equal what the program's rebuilds and recomputations give.
    void figuresAgreeWithTheRebuilds_data() { dbtest::AddKindRows(); }
    void figuresAgreeWithTheRebuilds()
    {
        QFETCH(int, kind);
        if (SkipKind(kind))
            QSKIP("no PostgreSQL test server");
        QVERIFY(open(kind));
        QVERIFY(Count(QStringLiteral("JXC_IOCKCJB")) > 100);

        QList<StockDiff> stock;
        Result r = RebuildStock(Db(), true, &stock);
        QVERIFY2(r.ok, qPrintable(r.reason));
        for (const StockDiff& d : stock)
            qWarning() << d.warehouse << d.code << "lines" << d.lines << "stored" << d.stored << "rows" << d.rows;
        QVERIFY(stock.isEmpty());
        QCOMPARE(Count(QStringLiteral("JXC_CKCJB"), QStringLiteral("Amount < 0")), 0);

        QList<PartyDiff> parties;
        r = RebuildPartyTotals(Db(), true, &parties);
        QVERIFY2(r.ok, qPrintable(r.reason));
        for (const PartyDiff& d : parties)
            qWarning() << d.code << d.name << d.totalJE << d.storedJE << d.totalYSF << d.storedYSF;
        QVERIFY(parties.isEmpty());
        QVERIFY(Count(QStringLiteral("Pub_Customer"), QStringLiteral("TotalJE <> 0")) >= 3);
        QVERIFY(Count(QStringLiteral("Pub_Vender"), QStringLiteral("TotalWSFMoney <> 0")) >= 1);

        // The amounts settled on each bill, recomputed from the money lines
        // in a transaction that is then undone.
        QMap<QString, double> stored;
        for (const Bill& b : bills(QStringLiteral("JXC_IOCK")))
            if (b.type == 31 || b.type == 41)
                stored.insert(b.code, b.ysf);
        QVERIFY(Db().BeginTrans());
        for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
            const long type = it.key().startsWith(QLatin1String("CR")) ? 31 : 41;
            r = UpdateRelOrderByFee(Db(), it.key(), type == 31 ? 71 : 81, type, QString());
            QVERIFY2(r.ok, qPrintable(r.reason));
        }
        QMap<QString, double> recomputed;
        for (const Bill& b : bills(QStringLiteral("JXC_IOCK")))
            if (b.type == 31 || b.type == 41)
                recomputed.insert(b.code, b.ysf);
        QVERIFY(Db().RollbackTrans());
        int settled = 0, open = 0;
        for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
            QVERIFY2(near(it.value(), recomputed.value(it.key())), qPrintable(it.key()));
            ++(it.value() > 0 ? settled : open);
        }
        QVERIFY(settled > 10);
        QVERIFY(open > 3); // the ageing has open amounts to spread
    }

    // Each goods line as the goods line record reads it prices and totals as
    // stored, each header totals its lines, and the numbers follow the
    // numbering of their type and day.
    void linesAndNumbersAsSaved_data() { dbtest::AddKindRows(); }
    void linesAndNumbersAsSaved()
    {
        QFETCH(int, kind);
        if (SkipKind(kind))
            QSKIP("no PostgreSQL test server");
        QVERIFY(open(kind));
        QMap<QString, double> sumP, sumHK;
        db::RecordsetPtr rs = Db().OpenRecordset(QStringLiteral("Select * From JXC_IOCKCJB Order By ID"));
        QVERIFY(rs);
        QMap<QString, int> transferLines; // a transfer's total is that of its out-lines
        int lines = 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            clsMtl m;
            m.Serial(true, *rs);
            const QString code = rs->Text(QStringLiteral("BillCode"));
            QVERIFY2(near(rt::Val(rs->Text(QStringLiteral("SumP"))), RoundMoney(m.SumP())), qPrintable(code));
            QVERIFY2(std::abs(rt::Val(rs->Text(QStringLiteral("Price"))) - m.Price()) < 1e-6, qPrintable(code));
            QVERIFY2(near(rt::Val(rs->Text(QStringLiteral("SumCess"))), RoundMoney(m.SumCess())), qPrintable(code));
            if (code.startsWith(QLatin1String("DB")) && m.IOType != -1)
                continue;
            sumP[code] += RoundMoney(m.SumP());
            sumHK[code] += RoundMoney(m.SumHK());
            ++lines;
        }
        QVERIFY(lines > 100);
        QMap<QString, int> serial; // type and day -> bills numbered so far
        for (const QString& table : {QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_SFB")})
            for (const Bill& b : bills(table)) {
                if (table == QLatin1String("JXC_IOCK")) {
                    QVERIFY2(near(b.totalPrice, sumP.value(b.code)), qPrintable(b.code));
                    QVERIFY2(near(b.totalSumHK, sumHK.value(b.code)), qPrintable(b.code));
                }
                const QDate d = QDate::fromString(b.date, QStringLiteral("yyyy-MM-dd"));
                QCOMPARE(d.year(), 2026);
                const int n = ++serial[QString::number(b.type) + b.date];
                OrderListRow row;
                QVERIFY(InitOrderInfo(b.type, row));
                QCOMPARE(b.code, BuildOrderCode(row.Format, row.PreCode, d, kDemoUser, n, true));
            }

        // A new bill on a demo day numbers after the demo's.
        const Bill first = bills(QStringLiteral("JXC_IOCK")).value(2);
        OrderCodeRequest req;
        req.orderType = first.type;
        OrderListRow row;
        QVERIFY(InitOrderInfo(first.type, row));
        req.preCode = row.PreCode;
        req.format = row.Format;
        req.date = first.date;
        req.userID = kDemoUser;
        QString code;
        const Result r = TakeOrderCode(&Db(), req, code);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(code, BuildOrderCode(row.Format, row.PreCode, QDate::fromString(first.date, QStringLiteral("yyyy-MM-dd")),
                                      kDemoUser, serial.value(QString::number(first.type) + first.date) + 1, true));
        ReleaseOrderCode(&Db(), req, code);
    }

    // What the reports show: every month has its purchases, sales, receipts
    // and payments; returns, transfers and counts are there; void bills and
    // their lines are marked and leave the stock and the settled amounts.
    void yearHoldsWhatTheReportsShow_data() { dbtest::AddKindRows(); }
    void yearHoldsWhatTheReportsShow()
    {
        QFETCH(int, kind);
        if (SkipKind(kind))
            QSKIP("no PostgreSQL test server");
        QVERIFY(open(kind));
        QMap<long, QSet<int>> months;
        QSet<QString> voided;
        for (const QString& table : {QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_SFB")})
            for (const Bill& b : bills(table)) {
                if (b.flagE == -1)
                    voided << b.code;
                else
                    months[b.type] << QDate::fromString(b.date, QStringLiteral("yyyy-MM-dd")).month();
            }
        for (long t : {31L, 41L, 57L})
            QVERIFY2(months.value(t).size() == 12, qPrintable(QString::number(t)));
        for (long t : {81L, 71L}) // from the second month on, the bills of the months before
            QVERIFY2(months.value(t).size() >= 11, qPrintable(QString::number(t)));
        for (long t : {33L, 42L, 44L, 55L, 56L, 61L, 62L, 63L})
            QVERIFY2(!months.value(t).isEmpty(), qPrintable(QString::number(t)));
        QVERIFY(voided.size() >= 3);
        for (const QString& code : voided) {
            const QString table = code.startsWith(QLatin1String("SK")) ? QStringLiteral("JXC_SFDetail") : QStringLiteral("JXC_IOCKCJB");
            QVERIFY(Count(table, QStringLiteral("BillCode = ?"), {code}) > 0);
            QCOMPARE(Count(table, QStringLiteral("BillCode = ? And EditFlag <> -1"), {code}), 0);
            QCOMPARE(Count(QStringLiteral("v_cjkc"), QStringLiteral("BillCode = ?"), {code}), 0);
        }
        // Credit notes: returns settled against the account, of both parties.
        QVERIFY(Count(QStringLiteral("JXC_IOCK"), QStringLiteral("OrderType = 42 And TKType = 0 And FlagE = 0")) > 0);
        QVERIFY(Count(QStringLiteral("JXC_IOCK"), QStringLiteral("OrderType = 33 And TKType = 0 And FlagE = 0")) > 0);
        // A count line holds the difference and the counted quantity.
        QVERIFY(Count(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("BillCode Like 'PD%' And Amount < 0 And PDAmount > 0")) > 0);
        // Money in two accounts and two currencies.
        QVERIFY(Count(QStringLiteral("JXC_SFB"), QStringLiteral("InAccount = ?"), {QStringLiteral("现金")}) > 0);
        QVERIFY(Count(QStringLiteral("JXC_SFB"), QStringLiteral("OutAccount = ?"), {QStringLiteral("工商银行基本户")}) > 0);
        QVERIFY(Count(QStringLiteral("JXC_IOCK"), QStringLiteral("MoneyType = ?"), {QStringLiteral("美元")}) > 0);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ui::ScriptedDialogsScope dialogs;
    ui::RecordingShellScope shell;
    TstDemoYear t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_demo_year.moc"
