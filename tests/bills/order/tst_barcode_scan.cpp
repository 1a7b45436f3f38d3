// The scanner's box of the bill form on account sets of both kinds: scan
// texts with their separators, repeats adding to their line, a stock count
// taking the last count, unknown and scale codes, the batch-number mode,
// the manual boxes, the batch input of a list of codes with its refusals
// and scan log, and the detail quantities summed into their lines.
#include "bills/order/AntiCode.h"
#include "bills/order/BarCodeInput.h"
#include "bills/order/OrderCalc.h"
#include "core/Settings.h"
#include "core/SysParm.h"
#include "core/System.h"
#include "goods/rules/ScaleBarCode.h"
#include "platform/runtime/App.h"
#include "platform/ui/DesktopOpen.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "BarCodeSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace billtest;
using namespace bctest;

class TestBarCodeScan : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<ui::RecordingShellScope> m_shell;

private slots:
    void initTestCase()
    {
        m_shell = std::make_unique<ui::RecordingShellScope>();
        InstallGoodsLineServices();
    }
    void cleanupTestCase()
    {
        CurrentSession().Reset();
        m_shell.reset();
    }
    void init()
    {
        SysIni().AnitCodeMode = 0;
        ParmSet().StrBarCodeMode.clear();
        ParmSet().MoneyLen = 2;
    }

    // The scale mask: W code, N weight, E money, the rest dropped; /100 always.
    void scaleCodes()
    {
        struct Case { const char* mask; const char* code; const char* goods; double weight, money; };
        const Case cases[] = {
            {"", "2110001012505", "10001", 12.5, 0},
            {"FFWWWWWNNNNNC", "21100010", "10001", 0, 0},  // shorter than the mask
            {"FFWWWWWEEEEEC", "2110001015005", "10001", 0, 15},
            {"FWWWNNNEEEE", "9123010200150", "123", 0.1, 20.01}, // past the mask dropped
            {"FFWWWWWNNNNNC", "", "", 0, 0},
        };
        for (const Case& c : cases) {
            QString goods;
            double w = -1, m = -1;
            ParseScaleBarCodeByMask(QString::fromLatin1(c.mask), QString::fromLatin1(c.code), goods, w, m);
            QCOMPARE(goods, QString::fromLatin1(c.goods));
            QCOMPARE(w, c.weight);
            QCOMPARE(m, c.money);
        }
        // An empty parameter takes the default for the run.
        QString goods;
        double w = 0, m = 0;
        ParseScaleBarCode(QStringLiteral("2110001012505"), goods, w, m);
        QCOMPARE(ParmSet().StrBarCodeMode, QStringLiteral("FFWWWWWNNNNNC"));
        QCOMPARE(w, 12.5);
    }

    // Scan texts on a sales issue, each into an empty bill.
    void scanTexts_data()
    {
        dbtest::AddKindRows();
    }
    void scanTexts()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(AddGoods());
        struct Case {
            const char* name;
            const char* sep;
            QStringList scans;
            QStringList lines;
            bool changed;
        };
        const QList<Case> cases{
            {"plain code", "Tab键", {QStringLiteral("690001")}, {QStringLiteral("A1x1")}, true},
            {"code tab qty", "Tab键", {QStringLiteral("690001\t3")}, {QStringLiteral("A1x3")}, true},
            {"code comma qty", "逗号", {QStringLiteral("690001,3")}, {QStringLiteral("A1x3")}, true},
            {"comma under tab is part of the code", "Tab键", {QStringLiteral("690001,3")}, {}, false},
            {"two lines", "逗号", {QStringLiteral("690001,3\r\n690002")}, {QStringLiteral("A1x3"), QStringLiteral("B1x1")}, true},
            {"repeats add up", "Tab键", {QStringLiteral("690001"), QStringLiteral("690001\t2.5"), QStringLiteral("690002")},
             {QStringLiteral("A1x3.5"), QStringLiteral("B1x1")}, true},
            {"repeat within one text", "Tab键", {QStringLiteral("690002\r\n690002\r\n")}, {QStringLiteral("B1x2")}, true},
            {"unknown code", "Tab键", {QStringLiteral("999999")}, {}, false},
            {"scale code", "Tab键", {QStringLiteral("2110001012505")}, {QStringLiteral("10001x12.5")}, true},
            {"13 digits of a goods", "Tab键", {QStringLiteral("6900000000031")}, {QStringLiteral("C1x1")}, true},
        };
        for (const Case& c : cases) {
            Bill b;
            b.ctx.BarCodeSep = QString::fromUtf8(c.sep);
            for (const QString& s : c.scans)
                QVERIFY2(InsertMtlByCode(b.ctx, b.view, s), c.name);
            QVERIFY2(b.Lines() == c.lines, qPrintable(QString::fromLatin1(c.name) + QStringLiteral(": ") + b.Lines().join(QLatin1Char(' '))));
            QVERIFY2(b.ctx.Changed == c.changed, c.name);
        }

        // A repeat of a line typed before the scan adds to it; the totals follow.
        Bill b;
        b.Seed(QStringLiteral("A1"), QStringLiteral("690001"), 2);
        QVERIFY(InsertMtlByCode(b.ctx, b.view, QStringLiteral("690001\t3")));
        QCOMPARE(b.Lines(), QStringList{QStringLiteral("A1x5")});
        QCOMPARE(b.ctx.Order->TotalPrice, 50.0);
        QCOMPARE(b.sum.TextMatrix(0, b.sum.ColIndex(QStringLiteral("Amount"))), QStringLiteral("5"));
        QVERIFY(b.ctx.Changed);
    }

    // Line sums finer than the money decimals: the scanned totals are the
    // rounded line sums the whole-bill calculation adds, header and totals row alike.
    void totalsAtMoneyDecimals_data() { dbtest::AddKindRows(); }
    void totalsAtMoneyDecimals()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(AddGoods());
        Bill b;
        for (const char* scan : {"690001\t0.3333", "690002\t0.3333", "6900000000031\t0.3333", "690002\t0.3333"})
            QVERIFY(InsertMtlByCode(b.ctx, b.view, QString::fromLatin1(scan)));
        QCOMPARE(b.Lines(), (QStringList{"A1x0.3333", "B1x0.6666", "C1x0.3333"}));
        const double scanned = b.ctx.Order->TotalPrice;
        const QString sumRow = b.sum.TextMatrix(0, b.sum.ColIndex(QStringLiteral("SumP")));
        CalcOrderMtlPrice(b.ctx);
        QCOMPARE(scanned, b.ctx.Order->TotalPrice);
        QCOMPARE(scanned, 3.33 + 3.33 + 1.33);
        QCOMPARE(sumRow, b.sum.TextMatrix(0, b.sum.ColIndex(QStringLiteral("SumP"))));
    }

    // The totals a scan adds up stay those of the whole bill when lines
    // change between the scans (a line deleted, a line's goods replaced).
    void totalsAcrossOtherChanges_data() { dbtest::AddKindRows(); }
    void totalsAcrossOtherChanges()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(AddGoods());
        Bill b;
        QVERIFY(InsertMtlByCode(b.ctx, b.view, QStringLiteral("690001\t2")));
        QVERIFY(InsertMtlByCode(b.ctx, b.view, QStringLiteral("690002")));
        QVERIFY(InsertMtlByCode(b.ctx, b.view, QStringLiteral("690001")));
        QCOMPARE(b.ctx.Order->TotalPrice, 35.0);
        // The first line deleted, the totals recomputed as the delete does.
        b.page.RemoveItem(1);
        CalcOrderMtlPrice(b.ctx);
        QVERIFY(InsertMtlByCode(b.ctx, b.view, QStringLiteral("690001")));
        QCOMPARE(b.Lines(), (QStringList{QStringLiteral("B1x1"), QStringLiteral("A1x1")}));
        QCOMPARE(b.ctx.Order->TotalPrice, 15.0);
        // The goods of the first line replaced in place (another goods typed over it).
        const clsMtlPtr first = b.Line(0);
        first->Code = QStringLiteral("C1");
        first->BarCode = QStringLiteral("6900000000031");
        first->SetOriginPrice(4);
        UpdateMtlToGrid(b.page, first, 1, true);
        CalcOrderMtlPrice(b.ctx);
        QVERIFY(InsertMtlByCode(b.ctx, b.view, QStringLiteral("6900000000031\t2")));
        QVERIFY(InsertMtlByCode(b.ctx, b.view, QStringLiteral("690002")));
        QCOMPARE(b.Lines(), (QStringList{QStringLiteral("C1x3"), QStringLiteral("A1x1"), QStringLiteral("B1x1")}));
        const double scanned = b.ctx.Order->TotalPrice;
        const QString sumRow = b.sum.TextMatrix(0, b.sum.ColIndex(QStringLiteral("SumP")));
        CalcOrderMtlPrice(b.ctx);
        QCOMPARE(scanned, b.ctx.Order->TotalPrice);
        QCOMPARE(scanned, 27.0);
        QCOMPARE(sumRow, b.sum.TextMatrix(0, b.sum.ColIndex(QStringLiteral("SumP"))));
    }

    // A scale code with weight and money prices its line; money alone gives
    // the quantity from the goods' price.
    void scaleMoney_data() { dbtest::AddKindRows(); }
    void scaleMoney()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(AddGoods());
        ParmSet().StrBarCodeMode = QStringLiteral("FFWWWWWNNNNNEEEEE");
        Bill b;
        QVERIFY(InsertMtlByCode(b.ctx, b.view, QStringLiteral("21100010020001500")));
        QCOMPARE(b.Lines(), QStringList{QStringLiteral("10001x2")});
        QCOMPARE(b.Line(0)->SalePrice, 7.5);
        QCOMPARE(b.Line(0)->CJPrice(), 7.5);

        ParmSet().StrBarCodeMode = QStringLiteral("FFWWWWWEEEEE");
        Bill m;
        QVERIFY(InsertMtlByCode(m.ctx, m.view, QStringLiteral("211000101800")));
        QCOMPARE(m.Lines(), QStringList{QStringLiteral("10001x3")}); // 18.00 at 6
    }

    // The empty Enter, a quantity that is no number.
    void refusedScans_data() { dbtest::AddKindRows(); }
    void refusedScans()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(AddGoods());
        Bill b;
        b.Seed(QStringLiteral("X"), QString(), 1);
        b.ctx.Changed = false;
        QVERIFY(!InsertMtlByCode(b.ctx, b.view, QString()));
        QCOMPARE(b.Lines(), QStringList{QStringLiteral("Xx1")});
        QVERIFY(!b.ctx.Changed);

        // The first line is handled, the bad quantity stops the rest.
        QString rest;
        QVERIFY(!InsertMtlByCode(b.ctx, b.view, QStringLiteral("690001\t2\r\n690002\tzwei\r\n690001"), &rest));
        // What is left in the box starts at the refused line: Enter again
        // after correcting it does not take the first line twice.
        QCOMPARE(rest, QStringLiteral("690002\tzwei\r\n690001"));
        QCOMPARE(b.Lines(), (QStringList{QStringLiteral("Xx1"), QStringLiteral("A1x2")}));
        QCOMPARE(b.ctx.Order->TotalPrice, 30.0); // 10 + 2 x 10: the totals follow what was taken
        QVERIFY(!InsertMtlByCode(b.ctx, b.view, QStringLiteral("690001\t")));
        QCOMPARE(b.Lines().size(), 2);
    }

    // A scanned quantity that no line can take (no finite number, beyond
    // the stored quantity) is told naming the scanned line; the lines before
    // it stay, nothing of it is taken.
    void refusedScanQuantities_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("quantity");
        for (int kind : {int(db::KindFile), int(db::KindServer)})
            for (const char* q : {"nan", "NaN", "inf", "-inf", "1e400", "1e14", "-1e300"})
                QTest::addRow("%s %s", kind == db::KindFile ? "file" : "server", q) << kind << QString::fromLatin1(q);
    }
    void refusedScanQuantities()
    {
        QFETCH(int, kind);
        QFETCH(QString, quantity);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(AddGoods());
        ui::ScriptedDialogsScope dialogs;
        Bill b;
        b.Seed(QStringLiteral("X"), QString(), 1);
        QString rest;
        const QString scan = QStringLiteral("690002\t") + quantity;
        QVERIFY(!InsertMtlByCode(b.ctx, b.view, QStringLiteral("690001\t2\r\n") + scan, &rest));
        QCOMPARE(rest, scan);
        QCOMPARE(b.Lines(), (QStringList{QStringLiteral("Xx1"), QStringLiteral("A1x2")}));
        QCOMPARE(b.ctx.Order->TotalPrice, 30.0);
        QCOMPARE(dialogs->messages().size(), 1);
        QCOMPARE(dialogs->messages().first(), QStringLiteral("扫描框[") + scan + QStringLiteral("]中的数量[") + quantity +
                                                  QStringLiteral("]不是有效的数量，请重新输入！"));
    }

    // A stock count takes the last scanned count, not the sum.
    void stockCount_data() { dbtest::AddKindRows(); }
    void stockCount()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(AddGoods());
        Head h;
        h.id = 1;
        h.code = QStringLiteral("RK-0");
        QVERIFY(InsertHead(h));
        QVERIFY(InsertLine(QStringLiteral("JXC_IOCKCJB"), 1, QStringLiteral("RK-0"), QStringLiteral("A1"), 4, 1, QString()));
        Bill b(56, 0);
        b.Seed(QStringLiteral("A1"), QStringLiteral("690001"), 0);
        QVERIFY(InsertMtlByCode(b.ctx, b.view, QStringLiteral("690001\t3")));
        QCOMPARE(b.Line(0)->PDAmount, 3.0);
        QVERIFY(InsertMtlByCode(b.ctx, b.view, QStringLiteral("690001\t7")));
        QCOMPARE(b.Line(0)->PDAmount, 7.0);
        QCOMPARE(b.Line(0)->QMAmount, 4.0);
        QCOMPARE(b.Line(0)->Amount(), 3.0);
        QVERIFY(b.ctx.Changed);
    }

    // Batch numbers: a position code is remembered, a batch number brings
    // its stock line once.
    void batchNumbers_data() { dbtest::AddKindRows(); }
    void batchNumbers()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(AddGoods());
        QVERIFY(Exec(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, BarCode, PiHao, Amount, IOType) "
                                    "Values (1, 'RK-1', 'A1', 'A', '690001', '20260101', 5, 1)")));
        SysIni().AnitCodeMode = 2;
        Bill b;
        QVERIFY(InsertMtlByCode(b.ctx, b.view, QStringLiteral("P0000012345"))); // 11: a position
        QCOMPARE(b.ctx.PosCode, QStringLiteral("P000001234"));
        QVERIFY(b.Lines().isEmpty());
        QVERIFY(InsertMtlByCode(b.ctx, b.view, QStringLiteral("1234567"))); // another length: nothing, the box emptied
        QVERIFY(!b.ctx.Changed);
        InsertMtlByCode(b.ctx, b.view, QStringLiteral("20260101"));
        QCOMPARE(b.Lines().size(), 1);
        QCOMPARE(b.Line(0)->Code, QStringLiteral("A1"));
        QCOMPARE(b.Line(0)->PosCode, QStringLiteral("P000001234"));
        QVERIFY(b.ctx.Changed);
        // Already on the bill: nothing, the box keeps the text.
        QVERIFY(!InsertMtlByCode(b.ctx, b.view, QStringLiteral("20260101")));
        QCOMPARE(b.Lines().size(), 1);
        QVERIFY(!InsertMtlByCode(b.ctx, b.view, QStringLiteral("20269999"))); // no such batch
        QCOMPARE(b.Lines().size(), 1);
    }

    // The manual boxes: a code and its prices, an unknown code picked.
    void manualBoxes_data() { dbtest::AddKindRows(); }
    void manualBoxes()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(AddGoods());
        struct PickView : Bill::View {
            QStringList asked;
            QString answer;
            bool PickInputCode(QString& code, const QString& search) override
            {
                asked << code + QLatin1Char('|') + search;
                if (answer.isEmpty())
                    return false;
                code = answer;
                return true;
            }
        };
        Bill b;
        PickView v;
        QuickGoods g = LookUpInputCode(b.ctx, v, QStringLiteral("A1"));
        QVERIFY(g.found);
        QCOMPARE(g.name, QStringLiteral("商品A1"));
        QCOMPARE(g.price, QStringLiteral("10")); // selling side
        b.ctx.InOutType = 1;
        QCOMPARE(LookUpInputCode(b.ctx, v, QStringLiteral("A1")).price, QStringLiteral("6"));
        QVERIFY(v.asked.isEmpty());
        g = LookUpInputCode(b.ctx, v, QStringLiteral("zz"));
        QVERIFY(!g.found);
        QCOMPARE(v.asked, QStringList{QStringLiteral("zz|")});
        v.answer = QStringLiteral("B1");
        g = LookUpInputCode(b.ctx, v, QStringLiteral("zz"));
        QVERIFY(g.found);
        QCOMPARE(g.code, QStringLiteral("B1"));

        b.ctx.InOutType = -1;
        QuickEntry in{QStringLiteral("B"), QStringLiteral("4"), QStringLiteral("8.5"), QString()};
        QVERIFY(InsertMtlByInput(b.ctx, v, in));
        QCOMPARE(in.code, QStringLiteral("B1"));
        QCOMPARE(b.Lines(), QStringList{QStringLiteral("B1x4")});
        QCOMPARE(b.Line(0)->SalePrice, 8.5);
        QCOMPARE(b.Line(0)->Price(), 8.5);
        QVERIFY(b.ctx.Changed);
        v.answer.clear();
        QuickEntry none{QStringLiteral("nothing"), QStringLiteral("1"), QStringLiteral("1"), QString()};
        QVERIFY(!InsertMtlByInput(b.ctx, v, none));
        QCOMPARE(b.Lines().size(), 1);

        // A box holding a number no line can take: told naming the box, nothing added.
        const struct {
            const char *amount, *price, *message;
        } refused[] = {
            {"1e400", "1", "[数量]中的值[1e400]不是有效的数字，请重新输入！"},
            {"1e14", "1", "[数量]中的值[1e14]不是有效的数字，请重新输入！"},
            {"2", "-9e999", "[单价]中的值[-9e999]不是有效的数字，请重新输入！"},
            {"2", "1e16", "[单价]中的值[1e16]不是有效的数字，请重新输入！"},
        };
        for (const auto& r : refused) {
            ui::ScriptedDialogsScope dialogs;
            QuickEntry bad{QStringLiteral("B1"), QString::fromLatin1(r.amount), QString::fromLatin1(r.price), QString()};
            QVERIFY(!InsertMtlByInput(b.ctx, v, bad));
            QCOMPARE(dialogs->messages(), QStringList{QString::fromUtf8(r.message)});
            QCOMPARE(b.Lines(), QStringList{QStringLiteral("B1x4")});
        }
    }

    // Without a log folder set the scan log goes to the run's state folder,
    // never into a program folder that may be read-only.
    void scanLogWithoutFolderGoesToState()
    {
        const QString earlierLog = SysSetting().DftPathLog;
        const QString earlierState = rt::App().StatePath;
        SysSetting().DftPathLog.clear();
        rt::App().StatePath = m_scratch.file(QStringLiteral("state"));
        const QString path = ScanLogPath(QDateTime(QDate(2026, 3, 1), QTime(10, 0, 0)));
        rt::App().StatePath = earlierState;
        SysSetting().DftPathLog = earlierLog;
        QCOMPARE(path, m_scratch.file(QStringLiteral("state")) + QStringLiteral("/Log/26-03-01_100000.txt"));
    }

    // The batch input: refusals row by row into the scan log, opened when not empty.
    void batchInput_data() { dbtest::AddKindRows(); }
    void batchInput()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(AddGoods());
        const QString logDir = m_scratch.file(QStringLiteral("log%1").arg(kind));
        SysSetting().DftPathLog = logDir;
        // S1 in stock; S2 in and out again; S3 never seen.
        QVERIFY(Exec(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, BarCode, Amount, IOType, CostPrice) Values "
                                    "(1, 'RK-1', 'B1', 'B', 'S1', 1, 1, 3), (2, 'RK-1', 'B1', 'B', 'S2', 1, 1, 3), "
                                    "(3, 'XS-0', 'B1', 'B', 'S2', 1, -1, 3)")));
        auto source = [](const QStringList& codes) {
            auto g = std::make_unique<grid::GridModel>();
            LayOut(*g, {QStringLiteral("No"), QStringLiteral("BarCode")}, {});
            for (const QString& c : codes)
                g->SetTextMatrix(g->AddItem(QString()), 1, c);
            return g;
        };
        QStringList opened;
        ui::DesktopOpenerScope opener([&](const QString& path) { opened << path; return true; });
        {
            ui::ScriptedDialogsScope dialogs;
            Bill out; // a sales issue: the goods of each stored line
            auto src = source({QString(), QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("S3"), QStringLiteral("S1")});
            src->SelectAll();
            QCOMPARE(GridImpMtlByBarCode(out.ctx, out.view, *src, QuickEntry{QString(), QString(), QStringLiteral("9"), QString()}), 1);
            QCOMPARE(out.Lines(), QStringList{QStringLiteral("B1x1")});
            QCOMPARE(out.Line(0)->BarCode, QStringLiteral("S1"));
            QCOMPARE(out.Line(0)->ID, -1);
            QCOMPARE(out.Line(0)->Price(), 9.0);
            QCOMPARE(out.ctx.Order->TotalPrice, 9.0);
            QVERIFY(out.ctx.Changed);
            QCOMPARE(src->TextMatrix(2, 0), QStringLiteral("2"));
            QCOMPARE(src->TextMatrix(3, 0), QString());
            QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("成功导入1条记录!")});
            QCOMPARE(opened.size(), 1);
            QFile f(opened.first());
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray text = f.readAll(); // four refusals, each on its line, then one more line end
            QCOMPARE(text.count("\r\n"), 5);
            QVERIFY(text.contains("[1]") && text.contains("[S1]") && text.contains("S2") && text.contains("S3"));
            QVERIFY(QFileInfo(opened.first()).fileName().contains(QRegularExpression(QStringLiteral("^\\d\\d-\\d\\d-\\d\\d_\\d{6}\\.txt$"))));
        }
        {
            ui::ScriptedDialogsScope dialogs;
            Bill in(21, 1); // a stock-in bill: the chosen goods
            auto src = source({QStringLiteral("S1"), QStringLiteral("N1"), QStringLiteral("N2")});
            src->SelectAll();
            QCOMPARE(GridImpMtlByBarCode(in.ctx, in.view, *src, QuickEntry{}), -1);
            QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("请先选择商品，再扫描条码！")});
            QVERIFY(in.Lines().isEmpty());
            QVERIFY(!in.ctx.Changed);
            dialogs->clear();
            opened.clear();
            QCOMPARE(GridImpMtlByBarCode(in.ctx, in.view, *src, QuickEntry{QStringLiteral("A1"), QStringLiteral("2"), QString(), QString()}), 2);
            QCOMPARE(in.Lines(), (QStringList{QStringLiteral("A1x2"), QStringLiteral("A1x2")}));
            QCOMPARE(in.Line(1)->BarCode, QStringLiteral("N2"));
            QCOMPARE(opened.size(), 1); // S1 was stocked in once
            // Nothing selected: nothing at all.
            dialogs->clear();
            opened.clear();
            auto none = source({});
            none->SelectAll();
            QCOMPARE(GridImpMtlByBarCode(in.ctx, in.view, *none, QuickEntry{QStringLiteral("A1"), QStringLiteral("1"), QString(), QString()}), 0);
            QVERIFY(dialogs->messages().isEmpty());
            QVERIFY(opened.isEmpty());
        }
    }

    // The batch input into a bill type that adds no tax, of taxed goods at a
    // typed price: the typed price is the line's, the amount quantity x price.
    void batchInputWithoutTax_data() { dbtest::AddKindRows(); }
    void batchInputWithoutTax()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(AddGoods());
        QVERIFY(Exec(QStringLiteral("Update Pub_CJB Set Cess = 13 Where Code = 'A1'")));
        SysSetting().DftPathLog = m_scratch.file(QStringLiteral("log-notax%1").arg(kind));
        ui::DesktopOpenerScope opener([](const QString&) { return true; });
        ui::ScriptedDialogsScope dialogs;
        Bill in(21, 1);
        in.ctx.AddsTax = false;
        auto src = std::make_unique<grid::GridModel>();
        LayOut(*src, {QStringLiteral("No"), QStringLiteral("BarCode")}, {});
        src->SetTextMatrix(src->AddItem(QString()), 1, QStringLiteral("N1"));
        src->SelectAll();
        QCOMPARE(GridImpMtlByBarCode(in.ctx, in.view, *src, QuickEntry{QStringLiteral("A1"), QStringLiteral("2"), QStringLiteral("9"), QString()}), 1);
        QCOMPARE(in.Line(0)->Cess, 0.0);
        QCOMPARE(in.Line(0)->Price(), 9.0);
        QCOMPARE(in.Line(0)->SumP(), 18.0);
        QCOMPARE(in.ctx.Order->TotalPrice, 18.0);
    }

    // Detail quantities: summed per goods into its first line.
    void detailSums()
    {
        Bill b;
        b.Seed(QStringLiteral("A1"), QStringLiteral("690001"), 0);
        b.Seed(QStringLiteral("A1"), QStringLiteral("690001"), 0);
        b.Seed(QStringLiteral("B1"), QStringLiteral("690002"), 1);
        b.ctx.Changed = false;
        const int amount = b.detail.ColIndex(QStringLiteral("Amount"));
        const int code = b.detail.ColIndex(QStringLiteral("CLCode"));
        for (const char* g : {"A1", "A1", "Z9"})
            b.detail.SetTextMatrix(b.detail.AddItem(QString()), code, QString::fromLatin1(g));
        QVERIFY(DetailAmountEdited(b.ctx, b.view, 1, amount, QStringLiteral("3")));
        QVERIFY(DetailAmountEdited(b.ctx, b.view, 2, amount, QStringLiteral("4")));
        QCOMPARE(b.Lines(), (QStringList{QStringLiteral("A1x7"), QStringLiteral("A1x0"), QStringLiteral("B1x1")}));
        QVERIFY(b.ctx.Changed);
        QVERIFY(DetailAmountEdited(b.ctx, b.view, 2, amount, QStringLiteral("2.50")));
        QCOMPARE(b.detail.TextMatrix(2, amount), QStringLiteral("2.5"));
        QCOMPARE(b.Line(0)->Amount(), 5.5);
        QVERIFY(DetailAmountEdited(b.ctx, b.view, 3, amount, QStringLiteral("9"))); // no line of Z9
        QCOMPARE(b.Lines(), (QStringList{QStringLiteral("A1x5.5"), QStringLiteral("A1x0"), QStringLiteral("B1x1")}));
        QVERIFY(!DetailAmountEdited(b.ctx, b.view, 1, code, QStringLiteral("B1")));
    }

    // A detail quantity no line can take: told naming the cell, the cell and
    // the line's sum as before, and the edit refused.
    void refusedDetailQuantities()
    {
        for (const char* typed : {"1e400", "-9e999", "1e14", "-2e14"}) {
            ui::ScriptedDialogsScope dialogs;
            Bill b;
            b.Seed(QStringLiteral("A1"), QStringLiteral("690001"), 0);
            const int amount = b.detail.ColIndex(QStringLiteral("Amount"));
            const int code = b.detail.ColIndex(QStringLiteral("CLCode"));
            b.detail.SetTextMatrix(b.detail.AddItem(QString()), code, QStringLiteral("A1"));
            QVERIFY(DetailAmountEdited(b.ctx, b.view, 1, amount, QStringLiteral("3")));
            bool refused = false;
            QVERIFY(!DetailAmountEdited(b.ctx, b.view, 1, amount, QString::fromLatin1(typed), &refused));
            QVERIFY2(refused, typed);
            QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("明细第1行[数量]的值[") + QString::fromLatin1(typed) +
                                                      QStringLiteral("]不是有效的数量，请重新输入！")});
            QCOMPARE(b.detail.TextMatrix(1, amount), QStringLiteral("3"));
            QCOMPARE(b.Line(0)->Amount(), 3.0);
        }
    }

    void popupKinds()
    {
        const QList<QList<long>> cases{{1163, 2205, 7}, {1084, 2205, 6}, {0, 5, 0},    {0, 7, 1},   {0, 158, 1},
                                       {0, 10, 2},      {0, 193, 2},     {0, 28, 9},   {0, 2107, 5}, {0, 2113, 7},
                                       {0, 202, 0},     {1168, 7, 7}};
        for (const auto& c : cases)
            QCOMPARE(LinePopupKind(c[0], c[1]), int(c[2]));
        QCOMPARE(DetailPopupKind(90), 8);
        QCOMPARE(DetailPopupKind(92), 10);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestBarCodeScan t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_barcode_scan.moc"
