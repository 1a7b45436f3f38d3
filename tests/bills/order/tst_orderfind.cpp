// Moving between the bills of a type on account sets of both kinds: the
// nearest smaller and larger ID of the same type, first and last, the new
// unsaved bill, the refusals, and both visibility rules (own bills, the
// permitted warehouses) restricting together with their values bound.
#include "bills/order/OrderFind.h"
#include "bills/record/OrderStore.h"
#include "core/Session.h"
#include "core/SysParm.h"
#include "lookup/OrderTables.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "../BillTestSupport.h"
#include "../../PermSupport.h"

#include <QCoreApplication>

using namespace billtest;

namespace {

// A view that records the bills shown.
struct View : OrderView {
    QStringList shown;
    void LoadUIFromOrder(const clsOrderPtr& o) override { shown << o->Code; }
};

// A form's context for the bill type.
struct Ctx : OrderContext {
    explicit Ctx(long type)
    {
        OrderType = type;
        HeadTable = GetOrderTableName(type);
        MsgID = 1084;
    }
};

bool head(long id, long type, const QString& code, const QString& man, const QString& inCK, const QString& outCK)
{
    Head h;
    h.id = id;
    h.type = type;
    h.code = code;
    return InsertHead(h) &&
           Exec(QStringLiteral("Update JXC_IOCK Set BillMan=?, InCK=?, OutCK=? Where ID=?"), {man, inCK, outCK, qlonglong(id)});
}

} // namespace

class TestOrderFind : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<ui::RecordingShellScope> m_shell;

private slots:
    void initTestCase() { m_shell = std::make_unique<ui::RecordingShellScope>(); }
    void cleanupTestCase()
    {
        CurrentSession().Reset();
        m_shell.reset();
    }
    void init()
    {
        ParmSet().OnlySeeMe = 0;
        UserPerms().Clear();
        UserPerms().SetPermCKList(QString());
    }

    void splitQuotedList()
    {
        QCOMPARE(SplitQuotedList(QString()), QStringList());
        QCOMPARE(SplitQuotedList(QStringLiteral("'O''库','东库'")), (QStringList{QStringLiteral("O'库"), QStringLiteral("东库")}));
        QCOMPARE(SplitQuotedList(QStringLiteral("'a', 'b'")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    }

    // IDs 5, 9, 20 of type 41, 7 of type 31 between them: every move takes
    // the neighbour of the same type; the refusals keep the bill.
    void moves_data() { dbtest::AddKindRows(); }
    void moves()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(head(5, 41, QStringLiteral("S5"), QStringLiteral("Admin"), {}, QStringLiteral("总仓")));
        QVERIFY(head(7, 31, QStringLiteral("R7"), QStringLiteral("Admin"), QStringLiteral("总仓"), {}));
        QVERIFY(head(9, 41, QStringLiteral("S9"), QStringLiteral("Admin"), {}, QStringLiteral("总仓")));
        QVERIFY(head(20, 41, QStringLiteral("S20"), QStringLiteral("Admin"), {}, QStringLiteral("门店")));
        Ctx ctx(41);
        View v;
        ui::ScriptedDialogsScope dialogs;
        FindOrder(ctx, v, 0);
        QCOMPARE(v.shown, QStringList{QStringLiteral("S5")});
        QCOMPARE(ctx.Order->ID, 5L);
        QCOMPARE(ctx.Order->OperType, 3L);
        FindOrder(ctx, v, 2);
        FindOrder(ctx, v, 2);
        QCOMPARE(v.shown.last(), QStringLiteral("S20"));
        FindOrder(ctx, v, 2);
        QCOMPARE(dialogs->messages().last(), QStringLiteral("已经是最后项了"));
        QCOMPARE(ctx.Order->Code, QStringLiteral("S20"));
        FindOrder(ctx, v, 1);
        QCOMPARE(v.shown.last(), QStringLiteral("S9"));
        FindOrder(ctx, v, 3);
        QCOMPARE(v.shown.last(), QStringLiteral("S20"));
        FindOrder(ctx, v, 0);
        FindOrder(ctx, v, 1);
        QCOMPARE(dialogs->messages().last(), QStringLiteral("已经是最前项了"));
        QCOMPARE(ctx.Order->Code, QStringLiteral("S5"));

        // A new bill not stored: previous gives the last, next does nothing.
        ctx.Order = std::make_shared<clsOrder>();
        ctx.Order->SetOrderType(41);
        const int before = int(v.shown.size());
        FindOrder(ctx, v, 2);
        QCOMPARE(int(v.shown.size()), before);
        FindOrder(ctx, v, 1);
        QCOMPARE(v.shown.last(), QStringLiteral("S20"));

        // A type without bills.
        Ctx empty(42);
        FindOrder(empty, v, 0);
        QCOMPARE(dialogs->messages().last(), QStringLiteral("数据库中不存在记录！"));
        FindOrder(empty, v, 3);
        QCOMPARE(dialogs->messages().last(), QStringLiteral("数据库中不存在记录！"));
        QVERIFY(!empty.Order);
    }

    // OnlySeeMe with a user lacking the audit right and a warehouse list:
    // both rules restrict; with the audit right only the warehouses; a
    // warehouse name with a quote is bound, not pasted.
    void visibility_data() { dbtest::AddKindRows(); }
    void visibility()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(head(1, 41, QStringLiteral("A1"), QStringLiteral("Admin"), {}, QStringLiteral("O'库")));
        QVERIFY(head(2, 41, QStringLiteral("B2"), QStringLiteral("Bob"), {}, QStringLiteral("O'库")));
        QVERIFY(head(3, 41, QStringLiteral("A3"), QStringLiteral("Admin"), {}, QStringLiteral("门店")));
        QVERIFY(head(4, 41, QStringLiteral("A4"), QStringLiteral("Admin"), {}, QStringLiteral("O'库")));
        ParmSet().OnlySeeMe = 1;
        UserPerms().SetPermCKList(QStringLiteral("'O''库'"));
        struct Case {
            QList<int> rights;
            QStringList seen;
        };
        const Case cases[] = {
            {{1}, {QStringLiteral("A1"), QStringLiteral("A4")}},
            {{1, 5}, {QStringLiteral("A1"), QStringLiteral("B2"), QStringLiteral("A4")}},
        };
        for (const Case& cs : cases) {
            UserPerms().Clear();
            UserPerms().SetPermCKList(QStringLiteral("'O''库'"));
            testsupport::GrantOpers(1, 1084, cs.rights);
            Ctx ctx(41);
            View v;
            ui::ScriptedDialogsScope dialogs;
            FindOrder(ctx, v, 0);
            for (int i = 0; i < 5; ++i)
                FindOrder(ctx, v, 2);
            QCOMPARE(v.shown, cs.seen);
        }
        // A header table other than the stock bills' keeps the warehouse rule off.
        UserPerms().Clear();
        UserPerms().SetPermCKList(QStringLiteral("'O''库'"));
        testsupport::GrantOpers(1, 1084, {1, 5});
        Ctx order(2);
        QVERIFY(!OrderVisibilityFilter(order).sql.contains(QStringLiteral("InCK")));
        QVERIFY(OrderVisibilityFilter(Ctx(41)).sql.contains(QStringLiteral("InCK")));
    }

    // Leaving a changed bill asks; No moves on without saving; an audited
    // bill is never offered.
    void saveQuestion_data() { dbtest::AddKindRows(); }
    void saveQuestion()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(head(5, 41, QStringLiteral("S5"), QStringLiteral("Admin"), {}, QStringLiteral("总仓")));
        Ctx ctx(41);
        View v;
        {
            ui::ScriptedDialogsScope dialogs;
            FindOrder(ctx, v, 0);
            ctx.Changed = true;
            dialogs->QueueMsgResult(ui::vbNo);
            FindOrder(ctx, v, 3);
            QCOMPARE(dialogs->messages().first(), QStringLiteral("单据已经改变，是否保存新单据?"));
            QVERIFY(!ctx.Changed);
        }
        {
            ui::ScriptedDialogsScope dialogs;
            ctx.Changed = true;
            ctx.Order->CheckFlag = 1;
            FindOrder(ctx, v, 3);
            QVERIFY(dialogs->messages().isEmpty());
        }
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestOrderFind t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_orderfind.moc"
