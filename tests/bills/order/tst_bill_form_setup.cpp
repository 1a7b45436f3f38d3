// The bill form's set-up rules without a window: reading a bill type's
// definition row with its failure rules, the options kept per bill type and
// the shared ones, when closing asks and when it gives the number back, the
// entries of the line pop-up menu per kind and the key bindings.
#include "bills/order/OrderSetup.h"
#include "controls/SettingsHome.h"
#include "core/Settings.h"
#include "core/SysDb.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Shell.h"
#include "../BillTestSupport.h"
#include "../../TestSupport.h"

#include <QCoreApplication>

namespace {

// Reduces menu entries to their ids in menu order, so one comparison with an expected list checks
// which entries are there and in what sequence.
QList<int> ids(const QList<PopupEntry>& entries)
{
    QList<int> out;
    for (const PopupEntry& e : entries)
        out.append(e.id);
    return out;
}

// False when no system database is open as well as when the statement fails, so a QVERIFY around
// it catches both without a null check of its own.
bool sysExec(const QString& sql) { return gDbSys() && gDbSys()->Execute(sql); }

} // namespace

// The tests share one system database and one settings store, set up once for the run. Whatever a
// test changes there stays for the tests after it: initOrderInfo therefore puts row 41 of
// OrderList back, and optionsPerBillType counts on nobody having stored options before it.
class TestBillFormSetup : public QObject {
    Q_OBJECT
    std::unique_ptr<ui::RecordingShellScope> m_shell;
    std::unique_ptr<testsupport::ProgramFolder> m_prog;
    std::unique_ptr<testsupport::SettingsHome> m_settings;

private slots:
    // The database is opened last, when the shell, program folder and settings objects already
    // exist. If opening fails, QVERIFY marks the set-up as failed and QtTest skips the test
    // functions.
    void initTestCase()
    {
        m_shell = std::make_unique<ui::RecordingShellScope>();
        m_prog = std::make_unique<testsupport::ProgramFolder>(true);
        m_settings = std::make_unique<testsupport::SettingsHome>();
        QVERIFY(OpenDbSys());
    }
    // Undoes the set-up in reverse order: the databases are closed while the program folder object
    // still exists, and the shell recorder goes last.
    void cleanupTestCase()
    {
        CloseSysDbs();
        m_settings.reset();
        m_prog.reset();
        m_shell.reset();
    }

    // A whole row is read; a NULL in a whole-number column stops the reading
    // there and leaves what follows as it was; RelGridType tolerates NULL.
    void initOrderInfo_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("ok");
        // The three "Read" columns tell how far the reading got before it stopped, so together
        // they pin the order of the fields: GridType, then ChildGridType, Format, InOutType and
        // Caption.
        QTest::addColumn<bool>("gridTypeRead");   // GridType (read before ChildGridType)
        QTest::addColumn<bool>("captionRead");
        QTest::addColumn<bool>("formatRead");
        // An empty column name means that no NULL is written and the row is read as it stands.
        QTest::newRow("whole row") << QString() << true << true << true << true;
        QTest::newRow("OrderType NULL") << "OrderType" << false << false << false << false;
        QTest::newRow("ChildGridType NULL") << "ChildGridType" << false << true << false << false;
        // Worked case: GridType and Format come before InOutType and are taken, Caption comes
        // after it and keeps its old value, and the call returns false.
        QTest::newRow("InOutType NULL") << "InOutType" << false << true << true << false;
        QTest::newRow("RelGridType NULL") << "RelGridType" << true << true << true << true;
    }
    // Blanks one column of row 41, reads the row into a context filled with marker values,
    // restores the column and then checks which markers were overwritten.
    void initOrderInfo()
    {
        QFETCH(QString, column);
        QFETCH(bool, ok);
        QVariant before;
        if (!column.isEmpty()) {
            // The value is fetched before it is blanked; the later data rows and tests need row 41
            // whole again.
            db::RecordsetPtr rs = gDbSys()->OpenRecordset(QStringLiteral("Select %1 From OrderList Where ID = 41").arg(column));
            QVERIFY(rs && !rs->Eof());
            before = rs->Value(column);
            QVERIFY(sysExec(QStringLiteral("Update OrderList Set %1 = NULL Where ID = 41").arg(column)));
        }
        // Markers that the row is not expected to hold: a field still at -7 or at the old text was
        // not reached by the reading.
        OrderContext ctx;
        ctx.GridType = -7;
        ctx.Caption = QStringLiteral("旧");
        ctx.Format = QStringLiteral("旧格式");
        ctx.RelGridType = -3;
        // The result is kept rather than verified here. A failing check returns from the function
        // at once, and the column would stay NULL for the data rows that follow.
        const bool got = InitOrderInfo(ctx, 41);
        if (!column.isEmpty())
            QVERIFY(gDbSys()->Execute(QStringLiteral("Update OrderList Set %1 = ? Where ID = 41").arg(column), {before}));
        QCOMPARE(got, ok);
        QFETCH(bool, gridTypeRead);
        QFETCH(bool, captionRead);
        QFETCH(bool, formatRead);
        QCOMPARE(ctx.GridType != -7, gridTypeRead);
        QCOMPARE(ctx.Caption != QStringLiteral("旧"), captionRead);
        QCOMPARE(ctx.Format != QStringLiteral("旧格式"), formatRead);
        // With RelGridType NULL the marker -3 must still be replaced by a value of 0 or more: the
        // NULL is tolerated, not skipped over.
        if (ok) {
            QCOMPARE(ctx.OrderType, 41L);
            QVERIFY(!ctx.Caption.isEmpty());
            QVERIFY(ctx.ChildGridType != 0);
            QVERIFY(ctx.RelGridType >= 0);
        }
    }

    // No row: nothing changes.
    void initOrderInfoNoRow()
    {
        OrderContext ctx;
        ctx.OrderType = 5;
        ctx.Caption = QStringLiteral("旧");
        QVERIFY(!InitOrderInfo(ctx, 987654));
        QCOMPARE(ctx.OrderType, 5L);
        QCOMPARE(ctx.Caption, QStringLiteral("旧"));
    }

    // Options of one bill type leave another's alone; the separator and the
    // size input are shared by all bill types. Text that is no number reads 0.
    void optionsPerBillType()
    {
        // The first load finds nothing stored for type 41 and so shows the defaults: code shown,
        // size input on, Tab as separator.
        OrderContext a;
        a.DefID = 41;
        LoadOrderOptions(a);
        QCOMPARE(a.ShowCode, 1);
        QCOMPARE(a.ShowFZInput, 0);
        QCOMPARE(a.BarCodeSep, QStringLiteral("Tab键"));
        QCOMPARE(a.GCLInPutType, 1);
        // ShowFZInput, ShowCode, the separator and GCLInPutType get values other than the defaults
        // checked above; an option that was not saved would show up as its default in the next
        // load.
        a.ShowFZInput = 1;
        a.PrintDirect = 1;
        a.PrintMergeCode = 1;
        a.BarCodeMode = 1;
        a.InputMode = 1;
        a.ShowCode = 0;
        a.BCard = 1;
        a.PrintOrder = 1;
        a.BarCodeSep = QStringLiteral("逗号");
        a.GCLInPutType = 0;
        SaveOrderOptions(a);
        // The key ends in the bill type's DefID, here 41, which is what keeps the options of two
        // types apart.
        QVERIFY(GetRegSetting(QStringLiteral("dlgOrderShowTMInput41")).isValid());

        // A fresh context, so the values can come from nowhere but the store.
        OrderContext again;
        again.DefID = 41;
        LoadOrderOptions(again);
        QCOMPARE(again.ShowFZInput, 1);
        QCOMPARE(again.PrintDirect, 1);
        QCOMPARE(again.PrintMergeCode, 1);
        QCOMPARE(again.BarCodeMode, 1);
        QCOMPARE(again.InputMode, 1);
        QCOMPARE(again.ShowCode, 0);
        QCOMPARE(again.BCard, 1);
        QCOMPARE(again.PrintOrder, 1);

        OrderContext other;
        other.DefID = 31;
        LoadOrderOptions(other);
        QCOMPARE(other.ShowFZInput, 0);
        QCOMPARE(other.PrintDirect, 0);
        QCOMPARE(other.InputMode, 0);
        QCOMPARE(other.ShowCode, 1);
        QCOMPARE(other.BarCodeSep, QStringLiteral("逗号")); // shared
        QCOMPARE(other.GCLInPutType, 0);                      // shared

        // Written past SaveOrderOptions to get values into the store that it was not given here.
        // The first key carries the type, 31; the separator's key has no suffix, being shared.
        SaveRegSetting(QStringLiteral("dlgOrderPrintDirect31"), QStringLiteral("abc"));
        SaveRegSetting(QStringLiteral("BarCodeSep"), QStringLiteral("空格"));
        LoadOrderOptions(other);
        QCOMPARE(other.PrintDirect, 0);
        QCOMPARE(other.BarCodeSep, QStringLiteral("空格")); // kept as stored
    }

    // Closing asks for a changed, unaudited bill outside view and find mode
    // and the hospitality types; it gives the number back only for a new
    // bill not stored.
    void closingRules()
    {
        struct Case {
            long type;
            long id;
            long check;
            bool changed;
            int seeMode;
            bool asks;
            bool releases;
        };
        // An id of 0 stands for a bill not stored yet. The second case, new and unchanged, closes
        // without a question but still gives its number back; the fourth, stored and audited, does
        // neither even though it is changed. Types 2105 and 2210 skip the question, yet a new bill
        // of theirs releases its number.
        const Case cases[] = {
            {41, 0, 0, true, 0, true, true},     {41, 0, 0, false, 0, false, true}, {41, 12, 0, true, 0, true, false},
            {41, 12, 1, true, 0, false, false},  {41, 12, 0, true, 1, false, false}, {41, 0, 0, true, 2, false, true},
            {2105, 0, 0, true, 0, false, true},  {2210, 0, 0, true, 0, false, true}, {31, 7, 0, false, 0, false, false},
        };
        for (const Case& c : cases) {
            // The type goes into both the context and the order, so the two agree whichever of
            // them a rule reads.
            OrderContext ctx;
            ctx.OrderType = c.type;
            ctx.Order = std::make_shared<clsOrder>();
            ctx.Order->SetOrderType(c.type);
            ctx.Order->ID = c.id;
            ctx.Order->CheckFlag = c.check;
            ctx.Changed = c.changed;
            ctx.SeeMode = c.seeMode;
            const QByteArray what = QByteArray::number(int(c.type)) + " id " + QByteArray::number(int(c.id));
            QVERIFY2(UnloadAsksSave(ctx) == c.asks, what.constData());
            QVERIFY2(UnloadReleasesNumber(ctx) == c.releases, what.constData());
        }
        // A context without an order: Changed is set and the type is one that would ask, yet both
        // rules must answer no instead of reaching through the null pointer.
        OrderContext none;
        none.OrderType = 41;
        none.Changed = true;
        QVERIFY(!UnloadAsksSave(none));
        QVERIFY(!UnloadReleasesNumber(none));
    }

    // Goods bills and hospitality bills add goods lines; money bills 60..2000 fee lines.
    void lineKindOfBillType()
    {
        // The pairs 59/60 and 2000/2001 sit on both edges of the money range and show that 60 and
        // 2000 themselves belong to it.
        const std::pair<long, bool> cases[] = {{1, true}, {41, true}, {59, true}, {60, false}, {81, false},
                                               {2000, false}, {2001, true}, {2105, true}};
        for (const auto& [type, goods] : cases)
            QVERIFY2(IsGoodsLineBill(type) == goods, QByteArray::number(int(type)).constData());
    }

    // The entries of each menu kind for the bill's state.
    void popupMenus_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<long>("orderType");
        QTest::addColumn<int>("propType");
        QTest::addColumn<bool>("noBOM");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("goods sale") << 0 << 41L << 1 << false << QList<int>{1060, 1062, 1061, 1262, 1261, 14, 31, 32, 38};
        // Same bill as the row above; the noBOM flag takes out entry 14 and nothing else.
        QTest::newRow("goods, no BOM") << 0 << 41L << 1 << true << QList<int>{1060, 1062, 1061, 1262, 1261, 31, 32, 38};
        QTest::newRow("receipt: unique codes") << 0 << 31L << 1 << false
                                               << QList<int>{1060, 1062, 1061, 1262, 1261, 14, 31, 32, 38, 15};
        // PropType 2 drops the entries 14, 31 and 32 that the goods lines have.
        QTest::newRow("fee lines") << 0 << 81L << 2 << false << QList<int>{1060, 1062, 1061, 1262, 1261, 38};
        QTest::newRow("fee grid") << 1 << 81L << 2 << false << QList<int>{11, 12, 13, 1261};
        QTest::newRow("fee grid 2") << 2 << 81L << 2 << false << QList<int>{11, 12, 13, 1261};
        QTest::newRow("side list") << 3 << 41L << 1 << false << QList<int>{10};
        QTest::newRow("none") << 4 << 41L << 1 << false << QList<int>{};
        QTest::newRow("discount") << 5 << 41L << 1 << false << QList<int>{20};
        QTest::newRow("kind 7") << 7 << 41L << 1 << false << QList<int>{1261};
        QTest::newRow("details") << 8 << 41L << 1 << false << QList<int>{1126, 1127};
        // Entries 33 and 34 come with order type 56 and stand before 31 and 32. The next two rows
        // vary one input each: type 41 loses 33 and 34, and PropType 2 loses all four even on type
        // 56.
        QTest::newRow("stock count") << 9 << 56L << 1 << false << QList<int>{1060, 1062, 1061, 1262, 1261, 33, 34, 31, 32};
        QTest::newRow("kind 9 elsewhere") << 9 << 41L << 1 << false << QList<int>{1060, 1062, 1061, 1262, 1261, 31, 32};
        QTest::newRow("kind 9 fee lines") << 9 << 56L << 2 << false << QList<int>{1060, 1062, 1061, 1262, 1261};
        QTest::newRow("review notes") << 10 << 9L << 1 << false << QList<int>{1125, 1127};
    }
    void popupMenus()
    {
        QFETCH(int, kind);
        QFETCH(long, orderType);
        QFETCH(int, propType);
        QFETCH(bool, noBOM);
        OrderContext ctx;
        ctx.OrderType = orderType;
        ctx.PropType = propType;
        const QList<PopupEntry> e = PopupMenuEntries(kind, ctx, noBOM, nullptr, true);
        QTEST(ids(e), "expected");
        // Groups start at find and at the moves.
        for (const PopupEntry& p : e)
            if (p.id == 1262 || p.id == 13 || (p.id == 31) || p.id == 33)
                QVERIFY2(p.group, QByteArray::number(p.id).constData());
    }

    // The hospitality line menu: none on a fixed row; the timing entry by the line's kind.
    void hospitalityMenu()
    {
        OrderContext ctx;
        ctx.OrderType = 2105;
        ctx.PropType = 1;
        QVERIFY(PopupMenuEntries(6, ctx, false, nullptr, false).isEmpty());
        // Finds the timing entry, 1057, in a freshly built menu and returns it by value, since the
        // list is gone when the call ends. Without such an entry it gives a blank one, whose
        // caption fails the comparisons below.
        auto timing = [&](const clsMtl* line) {
            for (const PopupEntry& p : PopupMenuEntries(6, ctx, false, line, true))
                if (p.id == 1057)
                    return p;
            return PopupEntry{};
        };
        QCOMPARE(timing(nullptr).caption, QStringLiteral("停止计时"));
        QVERIFY(timing(nullptr).enabled);
        // A line of MtlType 2 with its timing stopped: the same entry now offers to start again,
        // and entry 1202 joins the menu.
        clsMtl room;
        room.MtlType = 2;
        room.StopJS = 1;
        QCOMPARE(timing(&room).caption, QStringLiteral("重新计时"));
        QVERIFY(ids(PopupMenuEntries(6, ctx, false, &room, true)).contains(1202));
        clsMtl goods;
        goods.MtlType = 0;
        QVERIFY(!timing(&goods).enabled);
        QVERIFY(!ids(PopupMenuEntries(6, ctx, false, &goods, true)).contains(1202));
    }

    void keyBindings()
    {
        // Bindings with a shift state are left out, as they could overwrite the plain binding of
        // the same key. A key with no binding reads as 0, which matches none of the ids expected
        // below.
        QMap<int, int> byKey;
        for (const OrderKeyBinding& k : OrderKeyBindings())
            if (k.shift == 0)
                byKey[k.key] = k.id;
        QCOMPARE(byKey.value(ui::vbKeyF3), 5);
        QCOMPARE(byKey.value(ui::vbKeyF4), 6);
        for (int k : {int(ui::vbKeyF5), int(ui::vbKeyF7), int(ui::vbKeyF8)})
            QCOMPARE(byKey.value(k), 1);
        QCOMPARE(byKey.value(ui::vbKeyF9), 2);
        QCOMPARE(byKey.value(ui::vbKeyF10), 3);
        QCOMPARE(byKey.value(ui::vbKeyEscape), 7);
        // Ctrl+P was filtered out of the map above, so the list is searched again for key, exact
        // shift mask and id in one binding.
        bool ctrlP = false;
        for (const OrderKeyBinding& k : OrderKeyBindings())
            ctrlP = ctrlP || (k.key == 'P' && k.shift == ui::vbCtrlMask && k.id == 8);
        QVERIFY(ctrlP);
    }
};

// Runs on a QCoreApplication, so code under test that needs a real window cannot work here; the
// shell recorder stands in for the shell.
QTEST_GUILESS_MAIN(TestBillFormSetup)
#include "tst_bill_form_setup.moc"
