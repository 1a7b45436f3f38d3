// Check-out paid from a member's stored-value card, on sets of both kinds:
// the card checks before the check-out (number, state, balance, password
// compared with its salted hash), the charge written with the receipt, the
// card checked again inside the check-out's transaction, and two check-outs
// of one card at the same time on the server: the second waits for the
// first and is refused on the balance the first left.
#include "../hotel/HotelSupport.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Dialogs.h"
#include "security/CardPin.h"
#include "verticals/HotelBilling.h"
#include "verticals/HotelDeposit.h"
#include "verticals/HotelOps.h"
#include "verticals/HotelStay.h"
#include "verticals/clsHotel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <atomic>

namespace {

bool exec(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    if (c.Execute(sql, params))
        return true;
    QTest::qFail(qPrintable(c.LastError() + QStringLiteral(" in ") + sql), __FILE__, __LINE__);
    return false;
}

QString value(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    return hoteltest::text(c, sql, params);
}

const QString kCard = QStringLiteral("储值卡扣除");

// Cards: C1 (可用, 100 on it, password "Ab12"), C2 (可用, 100, no password),
// C3 (不可用), C4 (state empty), C5 (state Null); each with its top-up, so
// that the totals recomputed from the payments give the same balance.
bool cards(db::Connection& c)
{
    for (const char* t : {"Member", "Mem_Pay", "Hotel", "Hotel_BKKD", "Hotel_XFMX", "Hotel_SFB", "Hotel_YJGL"})
        if (!exec(c, QStringLiteral("Delete From %1").arg(QString::fromLatin1(t))))
            return false;
    struct Card {
        int id;
        const char* code;
        QVariant flag;
        const char* pwd;
    };
    const Card rows[] = {{1, "C1", QStringLiteral("可用"), "Ab12"},
                         {2, "C2", QStringLiteral("可用"), ""},
                         {3, "C3", QStringLiteral("不可用"), ""},
                         {4, "C4", QString(""), ""},
                         {5, "C5", QVariant(), ""}};
    for (const Card& r : rows) {
        const QString pwd = QString::fromLatin1(r.pwd);
        if (!exec(c,
                  QStringLiteral("Insert Into Member (ID, Code, Name, YHAgio, TotalJE, TotalJF, TotalXF, TotalXFCZK, "
                                 "UseFlag, Pwd) Values (?, ?, ?, 1, 100, 0, 0, 0, ?, ?)"),
                  {r.id, QString::fromLatin1(r.code), QStringLiteral("会员") + QString::number(r.id),
                   r.flag.isNull() ? QVariant(QMetaType(QMetaType::QString)) : r.flag,
                   pwd.isEmpty() ? QString() : HashCardPinWith(pwd, QByteArray("salt-of-card") + r.code, 50)}))
            return false;
        if (!exec(c, QStringLiteral("Insert Into Mem_Pay (ID, Code, ObjID, JFValue, JF) Values (?, ?, ?, 100, 0)"),
                  {r.id, QStringLiteral("CZ%1").arg(r.id), r.id}))
            return false;
    }
    return true;
}

// Rooms 101 and 102, each in a stay (B1, B2) with one goods line of 60.
bool stays(db::Connection& c)
{
    gstrHotelJF() = HotelJFDesignValues();
    const QDateTime begin = rt::Now().addSecs(-600);
    for (int i : {1, 2}) {
        const QString code = QStringLiteral("10%1").arg(i), bill = QStringLiteral("B%1").arg(i);
        if (!exec(c,
                  QStringLiteral("Insert Into Hotel (ID, ObjID, OrderNo, Code, Name, GroupName, State, BillCode, ParentID, "
                                 "ParentCode, PriceDay, PriceHour, PriceYJ, MinConsume) "
                                 "Values (?, 1, ?, ?, ?, '标准间', 1, ?, 0, '', 168, 30, 0, 0)"),
                  {i, i, code, code + QStringLiteral("房"), bill}) ||
            !exec(c,
                  QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, GroupName, IsHotel, RZState, BillDate, "
                                 "BeginDate, YZDays, TotalPrice, TotalSumHK, YJMoney) "
                                 "Values (?, ?, ?, '标准间', 1, '正在消费', ?, ?, 1, 60, 60, 0)"),
                  {i, bill, code, begin, begin}) ||
            !exec(c,
                  QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CLCode, CLName, MtlType, IsRoom, Amount, "
                                 "OriginPrice, Agio, CJPrice, Price, SumP, StopJS, XFDate, JSBeginDate, OrderNo) Values "
                                 "(?, ?, 'G1', '茶水', 0, 0, 1, 60, 1, 60, 60, 60, 0, ?, ?, 1)"),
                  {i, bill, begin, begin}))
            return false;
    }
    return true;
}

// A check-out of the stay on room 10n paid with card, its receipt R<n>.
struct CheckOut {
    HotelOpRequest req;
    grid::GridModel page, left;

    CheckOut(int n, const QString& card, double total)
    {
        auto h = std::make_shared<clsHotel>();
        h->ID = n;
        h->Code = QStringLiteral("10%1").arg(n);
        h->GroupName = QStringLiteral("标准间");
        h->BillCode = QStringLiteral("B%1").arg(n);
        h->State = 1;
        h->IsHotel = 1;
        req.save.MsgID = hoCheckOut;
        req.save.Caller = h;
        req.save.Working = h->Clone();
        clsHotel& w = *req.save.Working;
        w.ID = 10 + n;
        w.BillCode = QStringLiteral("R%1").arg(n);
        w.TotalPrice = total;
        w.TotalSumHK = total;
        w.BKZFMoney = total;
        w.SKMode = kCard;
        w.CustomerCode = card;
        req.save.ResourceTable = QStringLiteral("Hotel");
        req.save.TableName = QStringLiteral("Hotel_SFB");
        req.save.TableProp = QStringLiteral("Hotel_XFMX");
        req.save.OrderType = 2105;
        req.save.SoftID = 21;
        req.save.UserName = QStringLiteral("Admin");
        req.save.HeaderHasSKMode = true;
        req.save.Page = &page;
        req.save.Left = &left;
        req.ResourceWord = QStringLiteral("房间");
        page.SetCols(3);
        page.SetFixedRows(1);
        page.SetRows(1);
        left.SetCols(3);
        left.SetFixedRows(1);
        left.SetRows(2);
        left.SetColKey(1, QStringLiteral("Code"));
        left.SetColKey(2, QStringLiteral("BillCode"));
        left.SetTextMatrix(1, 1, h->Code);
        left.SetTextMatrix(1, 2, h->BillCode);
    }
};

double balance(db::Connection& c, const char* card)
{
    return rt::Val(value(c, QStringLiteral("Select TotalJE From Member Where Code=?"), {QString::fromLatin1(card)}));
}

// Answers the card's password prompt for the life of the scope: the typed
// text, or a cancel when null; counts the prompts.
class PromptScope {
public:
    explicit PromptScope(std::optional<QString> answer)
    {
        m_before = InstallCardPwdPrompt([this, answer](const QString& prompt, QString* typed) {
            prompts << prompt;
            if (!answer)
                return false;
            *typed = *answer;
            return true;
        });
    }
    ~PromptScope() { InstallCardPwdPrompt(std::move(m_before)); }
    QStringList prompts;

private:
    CardPwdPrompt m_before;
};

} // namespace

class TstHotelCard : public QObject {
    Q_OBJECT

    hoteltest::Sets m_sets;

private slots:
    void cleanupTestCase() { m_sets.close(); }

    // The stored form: salted (two hashes of one password differ), never
    // the password itself; only the exact password matches it.
    void passwordHash()
    {
        const QString a = HashCardPin(QStringLiteral("Ab12")), b = HashCardPin(QStringLiteral("Ab12"));
        QVERIFY(a != b);
        QVERIFY(!a.contains(QStringLiteral("Ab12")));
        QVERIFY(HashCardPin(QString()).isEmpty());
        struct Case {
            QString stored, typed;
            bool match;
        };
        const Case cases[] = {
            {a, QStringLiteral("Ab12"), true},   {b, QStringLiteral("Ab12"), true},
            {a, QStringLiteral("ab12"), false},  {a, QStringLiteral("Ab12 "), false},
            {a, QString(), false},               {QStringLiteral("Ab12"), QStringLiteral("Ab12"), false},
            {QString(), QString(), false},       {a.left(a.size() - 2), QStringLiteral("Ab12"), false},
        };
        for (const Case& k : cases)
            QVERIFY2(CardPinMatches(k.stored, k.typed) == k.match, qPrintable(k.stored + u' ' + k.typed));
    }

    // Each check: its warning (none for a pass or a cancelled prompt), and
    // whether the password was asked.
    void checks_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("card");
        QTest::addColumn<double>("total");
        QTest::addColumn<QVariant>("typed"); // null: the prompt cancelled
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("asked");
        const QString off = QStringLiteral("卡片处于不可用状态，不能结账！");
        for (int kind : {db::KindFile, db::KindServer}) {
            auto row = [&](const char* name) { return &QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(kind).arg(QString::fromUtf8(name)))); };
            *row("cash, no card") << kind << QStringLiteral("现金") << QString() << 500.0 << QVariant() << true << QString() << false;
            *row("empty card number") << kind << kCard << QString() << 10.0 << QVariant() << false
                                      << QStringLiteral("储值卡扣除时，卡号不能为空！") << false;
            *row("unknown card") << kind << kCard << QStringLiteral("C9") << 10.0 << QVariant() << false
                                 << QStringLiteral("编号C9不存在，请重新输入!") << false;
            *row("card not usable") << kind << kCard << QStringLiteral("C3") << 10.0 << QVariant() << false << off << false;
            *row("state empty") << kind << kCard << QStringLiteral("C4") << 10.0 << QVariant() << false << off << false;
            *row("state null") << kind << kCard << QStringLiteral("C5") << 10.0 << QVariant() << false << off << false;
            *row("total equals balance") << kind << kCard << QStringLiteral("C2") << 100.0 << QVariant() << true << QString() << false;
            *row("total a cent above") << kind << kCard << QStringLiteral("C2") << 100.01 << QVariant() << false
                                       << QStringLiteral("卡内余额为[100]<当前消费金额[100.01]") << false;
            *row("right password") << kind << kCard << QStringLiteral("C1") << 50.0 << QVariant(QStringLiteral("Ab12")) << true
                                   << QString() << true;
            *row("password in other case") << kind << kCard << QStringLiteral("C1") << 50.0 << QVariant(QStringLiteral("AB12"))
                                           << false << QStringLiteral("密码不正确，请重新输入,无法结账!") << true;
            *row("prompt cancelled") << kind << kCard << QStringLiteral("C1") << 50.0 << QVariant() << false << QString() << true;
            *row("mode in other text") << kind << QStringLiteral("储值卡") << QStringLiteral("C3") << 500.0 << QVariant() << true
                                       << QString() << false;
        }
    }
    void checks()
    {
        HOTEL_SET(c);
        QFETCH(QString, mode);
        QFETCH(QString, card);
        QFETCH(double, total);
        QFETCH(QVariant, typed);
        QFETCH(bool, passes);
        QFETCH(QString, message);
        QFETCH(bool, asked);
        QVERIFY(cards(*c));
        clsHotel w;
        w.SKMode = mode;
        w.CustomerCode = card;
        w.TotalPrice = total;
        ui::ScriptedDialogsScope dialogs;
        PromptScope prompt(typed.isNull() ? std::nullopt : std::optional<QString>(typed.toString()));
        QCOMPARE(IsCanJZ(*c, w), passes);
        QCOMPARE(dialogs->messages(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(prompt.prompts, asked ? QStringList{QStringLiteral("输入正确的密码才能从储值卡扣除！")} : QStringList());
        // Nothing is written by the checks.
        QCOMPARE(balance(*c, "C1"), 100.0);
        QCOMPARE(value(*c, QStringLiteral("Select Count(*) From Hotel_SFB")), QStringLiteral("0"));
    }

    // A receipt mode other than the card's reads nothing: a set that cannot
    // answer does not stop a cash check-out.
    void cashReadsNothing()
    {
        db::Connection closed;
        clsHotel w;
        w.SKMode = QStringLiteral("现金");
        w.TotalPrice = 99;
        ui::ScriptedDialogsScope dialogs;
        QVERIFY(IsCanJZ(closed, w));
        QVERIFY(dialogs->messages().isEmpty());
    }

    // A check-out by card writes its receipt and charges the card; a second
    // one above what is left is refused before anything is written.
    void chargedWithTheReceipt_data() { dbtest::AddKindRows(); }
    void chargedWithTheReceipt()
    {
        HOTEL_SET(c);
        QVERIFY(cards(*c));
        QVERIFY(stays(*c));
        ui::ScriptedDialogsScope dialogs;
        PromptScope prompt(QStringLiteral("Ab12"));
        CheckOut first(1, QStringLiteral("C1"), 60);
        const Result r = SaveOrderEx(*c, first.req);
        QVERIFY2(r, qPrintable(r.reason + dialogs->messages().join(u'|')));
        QCOMPARE(balance(*c, "C1"), 40.0);
        QCOMPARE(rt::Val(value(*c, QStringLiteral("Select TotalXFCZK From Member Where Code='C1'"))), 60.0);
        QCOMPARE(value(*c, QStringLiteral("Select SKMode From Hotel_SFB Where BillCode='R1'")), kCard);
        QCOMPARE(value(*c, QStringLiteral("Select CustomerCode From Hotel_SFB Where BillCode='R1'")), QStringLiteral("C1"));
        QCOMPARE(value(*c, QStringLiteral("Select RZState From Hotel_BKKD Where BillCode='B1'")), QStringLiteral("已经离店"));

        CheckOut second(2, QStringLiteral("C1"), 60);
        HotelOpOutcome out;
        QVERIFY(!SaveOrderEx(*c, second.req, &out));
        QVERIFY(out.refused);
        QCOMPARE(dialogs->messages().last(), QStringLiteral("卡内余额为[40]<当前消费金额[60]"));
        QCOMPARE(balance(*c, "C1"), 40.0);
        QCOMPARE(value(*c, QStringLiteral("Select Count(*) From Hotel_SFB Where BillCode='R2'")), QStringLiteral("0"));
        QCOMPARE(value(*c, QStringLiteral("Select RZState From Hotel_BKKD Where BillCode='B2'")), QStringLiteral("正在消费"));
        QCOMPARE(second.req.save.Working->BillCode, QStringLiteral("R2"));
    }

    // The card checked again inside the transaction: the balance spent
    // elsewhere after the first check (here: between the prompt and the
    // write) refuses the check-out with the balance as it is, and nothing is
    // written; a card reported lost meanwhile likewise.
    void checkedAgainInTheTransaction_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        for (int kind : {db::KindFile, db::KindServer}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 spent").arg(kind)))
                << kind << QStringLiteral("Update Member Set TotalJE=30 Where Code='C1'")
                << QStringLiteral("卡内余额为[30]<当前消费金额[60]");
            QTest::newRow(qPrintable(QStringLiteral("%1 lost").arg(kind)))
                << kind << QStringLiteral("Update Member Set UseFlag='不可用' Where Code='C1'")
                << QStringLiteral("卡片处于不可用状态，不能结账！");
        }
    }
    void checkedAgainInTheTransaction()
    {
        HOTEL_SET(c);
        QFETCH(QString, change);
        QFETCH(QString, message);
        QVERIFY(cards(*c));
        QVERIFY(stays(*c));
        ui::ScriptedDialogsScope dialogs;
        db::Connection* conn = c;
        // The change lands while the operator types the password.
        const CardPwdPrompt before = InstallCardPwdPrompt([conn, change](const QString&, QString* typed) {
            conn->Execute(change);
            *typed = QStringLiteral("Ab12");
            return true;
        });
        CheckOut op(1, QStringLiteral("C1"), 60);
        HotelOpOutcome out;
        const bool done = bool(SaveOrderEx(*c, op.req, &out));
        InstallCardPwdPrompt(before);
        QVERIFY(!done);
        QVERIFY(out.refused);
        QCOMPARE(dialogs->messages(), QStringList{message});
        QCOMPARE(value(*c, QStringLiteral("Select Count(*) From Hotel_SFB")), QStringLiteral("0"));
        QCOMPARE(value(*c, QStringLiteral("Select RZState From Hotel_BKKD Where BillCode='B1'")), QStringLiteral("正在消费"));
    }

    // Two check-outs of one card at the same time on the server, 60 and 70
    // against 100. The first holds the card and has written its charge, not
    // yet committed; the second (the whole check-out, on its own connection)
    // passes the checks before the transaction on the balance still shown,
    // then waits for the card inside its transaction, and once the first has
    // committed is refused on the 40 left: nothing of it is written and the
    // card never goes below 0.
    void concurrentCheckOuts()
    {
        if (!dbtest::TestServer().ok)
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = m_sets.get(db::KindServer);
        QVERIFY(c);
        QVERIFY(cards(*c));
        QVERIFY(stays(*c));
        const QString name = c->DBName();
        ui::ScriptedDialogsScope dialogs;

        auto tx = std::make_unique<db::Transaction>(*c);
        QString refusal;
        QVERIFY(HoldCardForCharge(*c, QStringLiteral("C2"), 60, &refusal));
        QVERIFY(exec(*c, QStringLiteral("Insert Into Hotel_SFB (ID, BillCode, CustomerCode, SKMode, TotalPrice) "
                                        "Values (11, 'R1', 'C2', ?, 60)"),
                     {kCard}));
        QVERIFY(UpdateMemTotalByCode(*c, QStringLiteral("hotel_sfb"), QStringLiteral("C2")));

        std::atomic<bool> finished{false};
        bool written = false, refused = false;
        QString failure;
        QThread* other = QThread::create([&] {
            db::Connection own;
            dbtest::SetServer(own, dbtest::TestServer(), name);
            if (!own.Open()) {
                failure = own.LastError();
            } else {
                CheckOut op(2, QStringLiteral("C2"), 70);
                HotelOpOutcome out;
                const Result r = SaveOrderEx(own, op.req, &out);
                written = bool(r);
                refused = out.refused;
                failure = r.reason;
            }
            finished = true;
        });
        other->start();
        QTest::qWait(800);
        QVERIFY2(!finished, qPrintable(QStringLiteral("the second check-out waits for the card: ") + failure));
        QVERIFY(tx->Commit());
        tx.reset();
        QVERIFY(other->wait(30000));
        delete other;
        QVERIFY2(!written && refused, qPrintable(failure));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("卡内余额为[40]<当前消费金额[70]")});
        QCOMPARE(balance(*c, "C2"), 40.0);
        QCOMPARE(value(*c, QStringLiteral("Select Count(*) From Hotel_SFB Where CustomerCode='C2'")), QStringLiteral("1"));
        QCOMPARE(value(*c, QStringLiteral("Select RZState From Hotel_BKKD Where BillCode='B2'")), QStringLiteral("正在消费"));
    }
};

QTEST_GUILESS_MAIN(TstHotelCard)

#include "tst_hotel_card.moc"
