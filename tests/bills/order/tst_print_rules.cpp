// The print rules of the bill form and the commands over many goods lines,
// on account sets of both kinds: the print-once refusal, the print mark of
// a sent print (only that bill, a void bill stays void), the size print's
// scratch rows kept apart per print session, the consecutive unique codes
// (numeric maximum, other bills untouched) and the batch discount of the
// selected lines.
#include "bills/order/LineBatch.h"
#include "bills/order/OrderPrint.h"
#include "core/Session.h"
#include "core/SysParm.h"
#include "goods/line/MtlGrid.h"
#include "platform/ui/Dialogs.h"
#include "../record/StoredLinesSupport.h"

#include <QCoreApplication>

using namespace linestest;

namespace {

class View : public OrderView {
public:
    int focused = 0;
    void FocusLineGrid() override { ++focused; }
};

// Grants (true) or refuses the operator's right 1 on the two administrator
// objects; other objects are allowed.
void SetAdmin(bool admin)
{
    UserPerms().Clear();
    UserPerms().SetPermUserID(5);
    for (const long obj : {1249L, 1073L}) {
        clsPerm p;
        p.UserID = 5;
        p.MsgID = obj;
        p.PermString = admin ? QStringLiteral("AAAAAAAAAA") : QStringLiteral("XAAAAAAAAA");
        UserPerms().Set(p);
    }
}

struct Lines {
    OrderContext ctx;
    grid::GridModel page;
    View view;
    Lines(long type, const QString& code, const QList<clsMtlPtr>& lines, const QStringList& keys)
    {
        ctx.OrderType = type;
        ctx.Order = order(type, code, 1);
        ctx.grdPage = &page;
        fill(page, lines, keys);
        for (int r = 1; r < page.Rows(); ++r)
            UpdateMtlToGrid(page, RowMtl(page, r), r, true);
    }
};

} // namespace

class TestPrintRules : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;

private slots:
    void cleanup()
    {
        UserPerms().Clear();
        ParmSet().PrintOne = 0;
        ParmSet().PrintExec = 0;
    }

    // Who may print a printed bill again: only the print itself (mode 0) of a
    // printed bill under PrintOne asks for the administrator rights.
    void printOnce_data()
    {
        QTest::addColumn<int>("flagE");
        QTest::addColumn<int>("printOne");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("refused");
        QTest::newRow("printed, operator") << 1 << 1 << false << 0 << true;
        QTest::newRow("printed twice, operator") << 2 << 1 << false << 0 << true;
        QTest::newRow("printed, administrator") << 1 << 1 << true << 0 << false;
        QTest::newRow("never printed, operator") << 0 << 1 << false << 0 << false;
        QTest::newRow("void, operator") << -1 << 1 << false << 0 << false;
        QTest::newRow("option off") << 1 << 0 << false << 0 << false;
        QTest::newRow("set-up is never refused") << 1 << 1 << false << 1 << false;
        QTest::newRow("export is never refused") << 1 << 1 << false << 2 << false;
    }
    void printOnce()
    {
        QFETCH(int, flagE);
        QFETCH(int, printOne);
        QFETCH(bool, admin);
        QFETCH(int, mode);
        SetAdmin(admin);
        ParmSet().PrintOne = printOne;
        clsOrder o;
        o.FlagE = flagE;
        QTEST(PrintOnceRefused(o, mode), "refused");
        // One of the two rights missing is enough to refuse.
        if (admin && flagE > 0 && printOne == 1 && mode == 0) {
            clsPerm p;
            p.UserID = 5;
            p.MsgID = 1073;
            p.PermString = QStringLiteral("XAAAAAAAAA");
            UserPerms().Set(p);
            QVERIFY(PrintOnceRefused(o, mode));
        }
    }

    // The mark names the bill by its type and ID (a number overtyped in the
    // number box still marks the stored bill, and no other), a void bill
    // stays void, the record counts its prints; without PrintExec nothing is
    // written.
    void printMark_data() { dbtest::AddKindRows(); }
    void printMark()
    {
        LINES_OPEN_SET(c);
        clsOrderPtr sale = order(41, QStringLiteral("P-001"), 501, -1);
        clsOrderPtr other = order(41, QStringLiteral("P-009"), 502, -1);
        clsOrderPtr voided = order(41, QStringLiteral("P-002"), 503, -1);
        QVERIFY(head(*c, *sale) && head(*c, *other) && head(*c, *voided, -1));
        voided->FlagE = -1;
        const QString flags = QStringLiteral("Select FlagE From JXC_IOCK Where ID=?");

        ParmSet().PrintExec = 0;
        LINES_OK(MarkOrderPrinted(*c, *sale, QStringLiteral("JXC_IOCK")));
        QCOMPARE(sale->FlagE, 0L);
        QCOMPARE(num(*c, flags, {501}), 0.0);

        ParmSet().PrintExec = 1;
        sale->Code = QStringLiteral("P-009"); // overtyped with the other bill's number
        LINES_OK(MarkOrderPrinted(*c, *sale, QStringLiteral("JXC_IOCK")));
        QCOMPARE(sale->FlagE, 1L);
        QCOMPARE(num(*c, flags, {501}), 1.0);
        QCOMPARE(num(*c, flags, {502}), 0.0);
        LINES_OK(MarkOrderPrinted(*c, *sale, QStringLiteral("JXC_IOCK")));
        QCOMPARE(sale->FlagE, 2L);
        QCOMPARE(num(*c, flags, {501}), 1.0);
        // The same ID in another bill type's rows is not this bill.
        clsOrderPtr otherType = order(21, QStringLiteral("P-003"), 502, 1);
        LINES_OK(MarkOrderPrinted(*c, *otherType, QStringLiteral("JXC_IOCK")));
        QCOMPARE(num(*c, flags, {502}), 0.0);

        LINES_OK(MarkOrderPrinted(*c, *voided, QStringLiteral("JXC_IOCK")));
        QCOMPARE(voided->FlagE, -1L);
        QCOMPARE(num(*c, flags, {503}), -1.0);

        // A table name that is no identifier is refused before anything runs.
        QVERIFY(!MarkOrderPrinted(*c, *sale, QStringLiteral("JXC_IOCK; Delete")).ok);
        QCOMPARE(sale->FlagE, 2L);
    }

    // Sizes: the k-th size column into field kM (text gives 0), PerJS beside;
    // two sessions printing at once keep their own rows.
    void sizeRowsPerSession_data() { dbtest::AddKindRows(); }
    void sizeRowsPerSession()
    {
        LINES_OPEN_SET(c);
        QVERIFY(goods(*c, QStringLiteral("S01")));
        const QStringList keys = {QStringLiteral("CLCode"), QStringLiteral("K1"), QStringLiteral("K2"),
                                  QStringLiteral("K3"), QStringLiteral("SizeEx"), QStringLiteral("Amount")};
        clsMtlPtr a = line(QStringLiteral("S01"), 6, 2);
        a->JS = 2;
        clsMtlPtr b = line(QStringLiteral("S01"), 4, 3);
        Lines f(41, QStringLiteral("SZ-1"), {a, b}, keys);
        f.ctx.LineTable = QStringLiteral("JXC_IOCKCJB");
        for (int k = 1; k <= 3; ++k)
            f.page.SetTextMatrix(0, k + 1, QStringLiteral("尺码\rS%1").arg(k));
        f.page.SetTextMatrix(1, 2, QStringLiteral("1"));
        f.page.SetTextMatrix(1, 3, QStringLiteral("2.5"));
        f.page.SetTextMatrix(1, 4, QStringLiteral("x"));
        f.page.SetTextMatrix(2, 3, QStringLiteral("4"));

        QVERIFY(!PrintsSizes(f.ctx));
        f.ctx.PrintCM = 1;
        QVERIFY(PrintsSizes(f.ctx));
        f.ctx.LineTable = QStringLiteral("JXC_SFDetail");
        QVERIFY(!PrintsSizes(f.ctx));
        f.ctx.LineTable = QStringLiteral("JXC_IOCKCJB");
        int first = 0, last = 0;
        QVERIFY(SizeColumns(f.page, first, last));
        QCOMPARE(first, 2);
        QCOMPARE(last, 4);

        db::RecordsetPtr mine, theirs;
        LINES_OK(GetSizePrintLines(*c, f.ctx, QStringLiteral("session-A"), mine));
        // Another operator prints another bill at the same moment.
        Lines g(41, QStringLiteral("SZ-2"), {line(QStringLiteral("S01"), 1, 1)}, keys);
        g.ctx.LineTable = QStringLiteral("JXC_IOCKCJB");
        g.ctx.PrintCM = 1;
        LINES_OK(GetSizePrintLines(*c, g.ctx, QStringLiteral("session-B"), theirs));
        LINES_OK(GetSizePrintLines(*c, f.ctx, QStringLiteral("session-A"), mine));
        QVERIFY(mine && theirs);
        QCOMPARE(rows(*c, QStringLiteral("Select \"1M\", \"2M\", \"3M\", PerJS, Amount From JXC_IOCKCJBEx "
                                         "Where SessionID=? Order By Amount Desc"),
                      {QStringLiteral("session-A")}),
                 (QStringList{QStringLiteral("1|2.5|0|3|6"), QStringLiteral("0|4|0|4|4")}));
        QCOMPARE(num(*c, QStringLiteral("Select Count(*) From JXC_IOCKCJBEx Where SessionID=?"), {QStringLiteral("session-B")}),
                 1.0);
        // The record set of the print: this bill's lines with the group name and SumHK.
        int n = 0;
        for (mine->MoveFirst(); !mine->Eof(); mine->MoveNext()) {
            QCOMPARE(mine->Text(QStringLiteral("BillCode")), QStringLiteral("SZ-1"));
            QVERIFY(mine->FieldIndex(QStringLiteral("SumHK")) >= 0);
            ++n;
        }
        QCOMPARE(n, 2);
    }

    // Unique codes continue the numerically largest code of the other bills of
    // the type; this bill's own lines and texts that are no number do not
    // count, and no other bill is written.
    void uniqueCodes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("expected");
        const QStringList kinds = {QStringLiteral("file"), QStringLiteral("server")};
        for (int k = 0; k < 2; ++k) {
            const int kind = k == 0 ? db::KindFile : db::KindServer;
            auto row = [&](const char* name, const QStringList& stored, const QStringList& expected) {
                QTest::newRow(qPrintable(kinds[k] + QStringLiteral(": ") + QString::fromUtf8(name)))
                    << kind << stored << expected;
            };
            row("first ever", {}, {QStringLiteral("00000001"), QStringLiteral("00000002")});
            row("after 00001234", {QStringLiteral("00001234")}, {QStringLiteral("00001235"), QStringLiteral("00001236")});
            row("numeric, not text order", {QStringLiteral("999"), QStringLiteral("00001000")},
                {QStringLiteral("00001001"), QStringLiteral("00001002")});
            row("half to even", {QStringLiteral("12.5")}, {QStringLiteral("00000013"), QStringLiteral("00000014")});
            row("text passed over", {QStringLiteral("ZZ-9"), QStringLiteral("00000007")},
                {QStringLiteral("00000008"), QStringLiteral("00000009")});
        }
    }
    void uniqueCodes()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, expected);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = openSet(m_scratch, kind);
        QVERIFY(c);
        // Earlier bills of type 31, one of type 41 with a larger code, and this
        // bill's own stored line with a larger code still.
        QVERIFY(head(*c, *order(31, QStringLiteral("R-001"), 601)));
        QVERIFY(head(*c, *order(41, QStringLiteral("S-001"), 602, -1)));
        QVERIFY(head(*c, *order(31, QStringLiteral("R-NEW"), 603)));
        long id = 700;
        auto storeLine = [&](const QString& bill, const QString& code) {
            QVERIFY(c->Execute(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, Amount, IOType, PiHao) "
                                              "Values (?, ?, 'G1', 1, 1, ?)"),
                               {qlonglong(++id), bill, code}));
        };
        for (const QString& s : stored)
            storeLine(QStringLiteral("R-001"), s);
        storeLine(QStringLiteral("S-001"), QStringLiteral("00500000"));
        storeLine(QStringLiteral("R-NEW"), QStringLiteral("00900000"));
        const QStringList before = rows(*c, QStringLiteral("Select ID, BillCode, PiHao From JXC_IOCKCJB Order By ID"));

        Lines f(31, QStringLiteral("R-NEW"), {line(QStringLiteral("G1"), 1), line(QStringLiteral("G2"), 2)},
                {QStringLiteral("CLCode"), QStringLiteral("PiHao"), QStringLiteral("Amount")});
        // A row without a goods line is passed over.
        f.page.SetRows(f.page.Rows() + 1);
        ProcAutoPiHao(f.ctx, f.view);
        QVERIFY(f.ctx.Changed);
        const int col = f.page.ColIndex(QStringLiteral("PiHao"));
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(RowMtl(f.page, 1 + i)->PiHao, expected[i]);
            QCOMPARE(f.page.TextMatrix(1 + i, col), expected[i]);
        }
        QVERIFY(f.page.TextMatrix(3, col).isEmpty());
        // Again: the same codes, nothing stored changed.
        ProcAutoPiHao(f.ctx, f.view);
        QCOMPARE(RowMtl(f.page, 1)->PiHao, expected[0]);
        QCOMPARE(rows(*c, QStringLiteral("Select ID, BillCode, PiHao From JXC_IOCKCJB Order By ID")), before);
    }

    // A largest code beyond a whole number ends the command before any line changes.
    void uniqueCodeTooLarge()
    {
        db::Connection* c = openSet(m_scratch, db::KindFile);
        QVERIFY(c);
        QVERIFY(head(*c, *order(31, QStringLiteral("R-001"), 601)));
        QVERIFY(c->Execute(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, Amount, IOType, PiHao) "
                                          "Values (1, 'R-001', 'G1', 1, 1, '3000000000')")));
        Lines f(31, QStringLiteral("R-NEW"), {line(QStringLiteral("G1"), 1)}, {QStringLiteral("PiHao")});
        RowMtl(f.page, 1)->PiHao = QStringLiteral("old");
        ProcAutoPiHao(f.ctx, f.view);
        QCOMPARE(RowMtl(f.page, 1)->PiHao, QStringLiteral("old"));
        QVERIFY(!f.ctx.Changed);
    }

    // "打折": the rate goes to the selected goods lines only, the amounts and
    // totals follow, the bill is marked changed; no selection warns and still
    // asks; 0, Cancel and a text that is no number change nothing.
    void batchDiscount_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("answer"); // "<cancel>" cancels the input box
        QTest::addColumn<QList<double>>("agios");
        QTest::addColumn<double>("total");
        QTest::addColumn<bool>("warned");
        QTest::newRow("three of four at 0.9") << QList<int>{1, 2, 4} << "0.9" << QList<double>{0.9, 0.9, 1, 0.9} << 37.0
                                              << false;
        QTest::newRow("no selection") << QList<int>{} << "0.5" << QList<double>{1, 1, 1, 1} << 40.0 << true;
        QTest::newRow("rate 0") << QList<int>{1} << "0" << QList<double>{1, 1, 1, 1} << 40.0 << false;
        QTest::newRow("cancelled") << QList<int>{1} << "<cancel>" << QList<double>{1, 1, 1, 1} << 40.0 << false;
        QTest::newRow("no number") << QList<int>{1} << "九折" << QList<double>{1, 1, 1, 1} << 40.0 << false;
    }
    void batchDiscount()
    {
        QFETCH(QList<int>, selected);
        QFETCH(QString, answer);
        QFETCH(QList<double>, agios);
        QFETCH(double, total);
        QFETCH(bool, warned);
        QList<clsMtlPtr> lines;
        for (int i = 0; i < 4; ++i) {
            clsMtlPtr m = line(QStringLiteral("G%1").arg(i), 1);
            m->SetOriginPrice(10);
            lines << m;
        }
        Lines f(41, QStringLiteral("S-1"), lines,
                {QStringLiteral("CLCode"), QStringLiteral("Agio"), QStringLiteral("CJPrice"), QStringLiteral("SumP")});
        f.page.SetSelectionMode(2);
        for (const int r : selected)
            f.page.SetIsSelected(r, true);
        ui::ScriptedDialogsScope dialogs;
        if (selected.isEmpty())
            dialogs->QueueMsgResult(ui::vbOK);
        if (answer == QLatin1String("<cancel>"))
            dialogs->QueueCancel();
        else
            dialogs->QueueText(answer);
        ProcBacthEdit(f.ctx, f.view, QStringLiteral("Agio"));
        QCOMPARE(dialogs->pending(), 0);
        QCOMPARE(dialogs->messages().contains(QStringLiteral("请选择要打折的数据行！")), warned);
        QCOMPARE(f.view.focused, warned ? 1 : 0);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(RowMtl(f.page, 1 + i)->Agio(), agios[i]);
        QCOMPARE(f.ctx.Changed, total != 40.0);
        if (total != 40.0) {
            QCOMPARE(f.ctx.Order->TotalPrice, total);
            QCOMPARE(f.page.TextMatrix(1, f.page.ColIndex(QStringLiteral("CJPrice"))), QStringLiteral("9"));
        }
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestPrintRules t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_print_rules.moc"
