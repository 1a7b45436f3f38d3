// The line grid of the bill form, headless, on both kinds of set: cell edits
// of goods lines into the line, its computed cells, the bill totals and the
// totals row; the refusals and questions; the goods pick list and the
// type-list entry; fee and voucher cells and the fee totals with the header
// keys; the grid's keys (Insert, Down, Backspace, Enter by the Enter-key
// mode); the changed mark.
#include "bills/order/FeeEdit.h"
#include "bills/order/LineEdit.h"
#include "bills/order/OrderCalc.h"
#include "bills/record/clsFee.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "controls/Pickers.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SysDb.h"
#include "core/SysParm.h"
#include "goods/line/MtlGrid.h"
#include "grids/GridSetup.h"
#include "grids/PopCodeList.h"
#include "lookup/Lists.h"
#include "platform/forms/Form.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/KeyCodes.h"
#include "../BillTestSupport.h"
#include "../../TestSupport.h"

#include <QApplication>

using namespace billtest;

namespace {

// One goods row for Pub_CJB. The `cess` value works as a percentage: G02 sells at 10 with 10, so
// two pieces come to 20 before tax, 2 of tax and 22 in all. `unit` holds non-ASCII text and is
// read as UTF-8, while the code is read as Latin-1.
struct Goods {
    const char* code;
    const char* unit;
    double sale;
    double cost;
    double cess;
};

// The goods of the tests: two plain ones, one with tax, and two codes that
// share their first nine characters.
const Goods kGoods[] = {
    {"G01", "瓶", 2, 1, 0},
    {"G02", "个", 10, 6, 10},
    {"123456789", "个", 5, 3, 0},
    {"1234567890", "个", 7, 4, 0},
};

// Stops at the first insert that fails and reports false. Every goods gets the discount flag 1 and
// a name made of 商品 and its code. The table must be empty of these codes beforehand, which openSet
// sees to by passing Pub_CJB as the table to empty.
bool addGoods()
{
    // The id is raised before each insert, so the four goods get 9101 to 9104.
    int id = 9100;
    for (const Goods& g : kGoods)
        if (!Exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, SalePrice, CostPrice, Cess, AgioFlag) "
                                 "Values (?, ?, ?, ?, ?, ?, ?, 1)"),
                  {++id, QString::fromLatin1(g.code), QStringLiteral("商品") + QString::fromLatin1(g.code),
                   QString::fromUtf8(g.unit), g.sale, g.cost, g.cess}))
            return false;
    return true;
}

// Adds nothing to the base class, so whatever the handlers ask of the form falls to the defaults
// of OrderView.
class View : public OrderView {};

// A type-list dialog that answers with a chosen name, or is cancelled.
class FakeTypeSet : public TypeSetPicker {
public:
    // The engine gets a fresh dialog from NewTypeSet on each request and the test never holds that
    // object. The answer therefore goes in, and the list key comes out, through static members,
    // which init() clears before each test.
    static inline QString key;
    static inline QString answer;
    void Init(const QString& k, db::Connection*, const QString&, bool) override { key = k; }
    void SetReadMode() override {}
    void SetGridShowTree(int) override {}
    void SetParentInfo(forms::Form*, ControlItem*) override {}
    void ShowModal() override {}
    // The result follows from the answer alone: a name gives 1, an empty answer gives 2, which
    // stands for a cancelled dialog.
    int ModalResult() const override { return answer.isEmpty() ? 2 : 1; }
    int GetGridShowTree() const override { return 0; }
    // Reports no selected tree node, so the chosen name can reach the caller only through the
    // "Name" cell of GridCell below.
    bool SelectedNodeText(QString*) const override { return false; }
    QString GridCell(const QString& k) const override { return k == u"Name" ? answer : QString(); }
    void Close() override {}
};
class FakePickers : public PickerService {
public:
    // The caller owns the dialog it receives; nothing in it has to outlive the call, as its state
    // is static.
    std::unique_ptr<TypeSetPicker> NewTypeSet() override { return std::make_unique<FakeTypeSet>(); }
};

// A bill in the form's engine: the line grid of the shipped grid type with
// its totals row, the engine's handlers on its edit events, and (when
// asked) a header with the total fields.
struct Bill {
    // The context holds plain pointers to the grids and the header items below, and the edit
    // handlers capture this object. A Bill must therefore stay where it was built: a copied or
    // moved one would still work on the old grids.
    OrderContext ctx;
    View view;
    grid::GridModel page;
    grid::GridModel sum;
    forms::Form form{QStringLiteral("frmHead")};
    ControlItems items;

    // Defaults describe a sales bill of type 41 on grid type 202 with goods lines (property type
    // 1). `moreKeys` adds columns the grid type does not bring along, and the fee and voucher
    // tests pass property types 2 and 4 to reach the other cell rules.
    explicit Bill(long orderType = 41, long gridType = 202, const QStringList& moreKeys = {}, int propType = 1)
    {
        ctx.OrderType = orderType;
        // Types 40 to 49 count as business type 2 and the rest as 1, so 41 gives 2 while 31 and 71
        // give 1. The direction below is 1 for type 31 and -1 for the others.
        ctx.BusinessType = orderType >= 40 && orderType < 50 ? 2 : 1;
        ctx.InOutType = orderType == 31 ? 1 : -1;
        ctx.PropType = propType;
        ctx.ChildGridType = gridType;
        ctx.Order = std::make_shared<clsOrder>();
        ctx.Order->Code = QStringLiteral("XS-0001");
        ctx.Order->SetOrderType(orderType);
        // Both grids are built from the same type because total() reads the totals row by the
        // column number found in the page. If their columns came apart, a total would be read from
        // under the wrong column.
        GridInitByType(&page, int(gridType), true);
        GridInitByType(&sum, int(gridType), false);
        // Each extra column goes on the right end of the page and gets its key there. The totals
        // grid is only widened to match; it needs no key, since its cells are addressed through
        // the page's column numbers.
        for (const QString& k : moreKeys) {
            page.SetCols(page.Cols() + 1);
            page.SetColKey(page.Cols() - 1, k);
            sum.SetCols(page.Cols());
        }
        // Three empty rows below the fixed ones. Tests use them as first(), first() + 1 and
        // first() + 2.
        page.SetRows(page.FixedRows() + 3);
        page.SetEditable(grid::edKbdMouse);
        ctx.grdPage = &page;
        ctx.grdSum = &sum;
        // Whether a cell may open is decided wholly by LineBeforeEdit, whose true means refused.
        // The connection is kept in `m_beforeEdit` so that openAll() can drop this gate and leave
        // the validation below in force.
        m_beforeEdit = QObject::connect(&page, &grid::GridModel::BeforeEdit, &page,
                         [this](int r, int c, bool& cancel) { cancel = LineBeforeEdit(ctx, r, c); });
        // Validation runs the engine's cell rules and raises `cancel` on a refusal. An accepted
        // value leaves the flag untouched, so a refusal from elsewhere would not be lifted here.
        QObject::connect(&page, &grid::GridModel::ValidateEdit, &page, [this](int r, int c, bool& cancel) {
            if (LineValidateEdit(ctx, view, r, c))
                cancel = true;
        });
    }
    // Opens every cell to its editor (the computed cells are closed to the
    // operator; their rules are reached this way).
    void openAll() { QObject::disconnect(m_beforeEdit); }
    QMetaObject::Connection m_beforeEdit;
    // Creates one text box per field, with the field name serving as both name and key, stacked
    // 400 units apart. The context learns of the header at the end; a test that skips this call
    // runs the same handlers without header fields of its own.
    void withHeader(const QStringList& fields)
    {
        items.SetForm(&form);
        int top = 0;
        for (const QString& f : fields)
            QVERIFY(items.AddCtrl(ctlTextBox, f, f, 0, top += 400, 1200, 300));
        ctx.mCtrlItems = &items;
    }
    // The field must be one of those given to withHeader, because the control found is used
    // without a check. setHead below has the same condition, and it changes only the text: a test
    // must call the calculation itself afterwards.
    QString head(const char* field) const { return items.GetItemCtrl(QString::fromLatin1(field))->Text(); }
    void setHead(const char* field, const QString& text) { items.GetItemCtrl(QString::fromLatin1(field))->SetText(text); }
    int col(const QString& key) const { return page.ColIndex(key); }
    int first() const { return page.FixedRows(); }
    // Takes the path of an operator's edit, through the BeforeEdit and ValidateEdit handlers, and
    // returns false when the value is refused. A missing column also gives false, so it is logged;
    // otherwise a test that expects a refusal could pass on a misspelt key.
    bool edit(int row, const QString& key, const QString& text)
    {
        if (col(key) < 0) {
            qWarning() << "no column" << key;
            return false;
        }
        return page.UserEdit(row, col(key), text);
    }
    QString cell(int row, const QString& key) const { return page.TextMatrix(row, col(key)); }
    // The totals grid is read at its row 0, with the column number taken from the page.
    QString total(const QString& key) const { return sum.TextMatrix(0, col(key)); }
    // Gives the line object attached to the row, not a copy. Tests set its members directly to
    // prepare a state, and such a change does not by itself rewrite the cells.
    clsMtlPtr line(int row) const { return RowMtl(page, row); }
};

} // namespace

class TestLineEdit : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    // Held by pointer so that it can be created in initTestCase and destroyed at a chosen moment,
    // after the system databases have been closed.
    std::unique_ptr<testsupport::ProgramFolder> m_prog;
    FakePickers m_pickers;
    // The picker service that was installed before the fake one, put back at the end because
    // `m_pickers` dies with this object.
    PickerService* m_before = nullptr;

    // Opens the account set of the given kind with freshly filled goods. The parameters are loaded
    // after the set is open, and MoneyLen is fixed after that so that loading cannot replace it;
    // the expected sums rest on this value.
    void openSet(int kind)
    {
        OPEN_REUSED_BILL_SET(m_scratch, kind, QStringList{QStringLiteral("Pub_CJB")});
        QVERIFY(addGoods());
        InitSysParms();
        ParmSet().MoneyLen = 2;
    }

private slots:
    // The program folder has to exist before the system database is opened, and the grid layouts
    // are loaded from the database before any Bill asks GridInitByType for its columns.
    void initTestCase()
    {
        m_prog = std::make_unique<testsupport::ProgramFolder>(true);
        QVERIFY(OpenDbSys());
        InitGridDispFromDB();
        InstallGoodsLineServices();
        m_before = InstallPickers(&m_pickers);
    }
    // Undoes the set-up from the outside in: the services that point at test objects go first,
    // then the session and the system databases, and the program folder last, when nothing should
    // hold its files any more.
    void cleanupTestCase()
    {
        InstallPickers(m_before);
        SetPopCodeChooser({});
        CurrentSession().Reset();
        CloseSysDbs();
        m_prog.reset();
    }
    // Qt Test calls this before every data row as well as every plain test. The tests change these
    // settings and fakes globally, so each run starts from the zero modes and a type-list dialog
    // that cancels.
    void init()
    {
        SysSetting().AutoCalcCMtlAmount = 0;
        SysSetting().KeyDownAppend = 0;
        SysSetting().KeyEnter = 0;
        SysSetting().DftPriceType = 0;
        // Some choosers capture local variables of their test by reference. Removing the chooser
        // here keeps a later test from calling into variables that are gone.
        SetPopCodeChooser({});
        FakeTypeSet::key.clear();
        FakeTypeSet::answer.clear();
    }

    // Cell edits of a sales line: each case types a goods code and then the
    // edits, and reads the line, its cells, the bill totals and the totals row.
    void goodsCellEdits_data()
    {
        // Each case names one goods code and a list of "column=text" edits applied in order. A
        // newly entered code starts with quantity 1, which is why "code alone" already expects an
        // amount.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("origin");
        // The deal price is the origin price times the discount: 2 × 0.8 = 1.6. Typed directly it
        // works backwards: 1.5 on an origin price of 2 leaves the origin price alone and implies a
        // discount of 0.75.
        QTest::addColumn<double>("cjprice");
        QTest::addColumn<QString>("sumP");
        // SumP is what the line costs with discount and tax, SumHK the quantity at the origin
        // price. For G01 with 5 pieces at discount 0.8 these are 5 × 1.6 = 8 and 5 × 2 = 10. The
        // cells are compared as text, so a trailing ".00" would fail.
        QTest::addColumn<QString>("sumHK");
        // Tax is taken on the deal price. Typing a tax-inclusive price of 22 at rate 10 gives 22 /
        // 1.1 = 20 as the deal price and 2 as tax, while SumHK stays at the origin price of 10.
        QTest::addColumn<QString>("sumCess");
        QTest::addColumn<double>("totalSumHK");
        // A unit change keeps the line's value. 48 瓶 at 2 become 2 箱 at 48, both worth 96, since a
        // 箱 holds 24. Going from 瓶 to 提 and back must return the quantity and price it began with.
        // A typed sum is divided by the price, 20 / 2 = 10, and a sum of 0 is passed over.
        const struct {
            const char* name;
            const char* code;
            QStringList edits;
            double amount, origin, cj;
            const char *sumP, *sumHK, *cess;
            double totalHK;
        } rows[] = {
            {"code alone", "G01", {}, 1, 2, 2, "2", "2", "0", 2},
            {"quantity", "G01", {"Amount=5"}, 5, 2, 2, "10", "10", "0", 10},
            {"quantity by its leading number", "G01", {"Amount=3kg"}, 3, 2, 2, "6", "6", "0", 6},
            {"discount", "G01", {"Amount=5", "Agio=0.8"}, 5, 2, 1.6, "8", "10", "0", 10},
            {"deal price gives the discount", "G01", {"Amount=4", "CJPrice=1.5"}, 4, 2, 1.5, "6", "8", "0", 8},
            {"origin price normalised", "G01", {"Amount=2", "OriginPrice=3.50"}, 2, 3.5, 3.5, "7", "7", "0", 7},
            {"tax on the deal price", "G02", {"Amount=2"}, 2, 10, 10, "22", "20", "2", 20},
            {"tax-inclusive price typed", "G02", {"Price=22"}, 1, 10, 20, "22", "10", "2", 10},
            {"tax rate removed", "G02", {"Amount=3", "Cess=0"}, 3, 10, 10, "30", "30", "0", 30},
            {"amount typed gives the quantity", "G01", {"SumP=20"}, 10, 2, 2, "20", "20", "0", 20},
            {"amount 0 is ignored", "G01", {"Amount=2", "SumP=0"}, 2, 2, 2, "4", "4", "0", 4},
            {"unit converted", "G01", {"Amount=48", "Unit=箱"}, 2, 48, 48, "96", "96", "0", 96},
            {"unit of the same base, back", "G01", {"Amount=2", "Unit=提", "Unit=瓶"}, 2, 2, 2, "4", "4", "0", 4},
        };
        // The thirteen cases run on both kinds of set, making 26 rows. The prefix in the row name
        // tells which database a failure belongs to.
        for (int kind : {int(db::KindFile), int(db::KindServer)})
            for (const auto& r : rows)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(kind == db::KindFile ? "sqlite" : "pg", r.name)))
                    << kind << QString::fromLatin1(r.code) << r.edits << r.amount << r.origin << r.cj
                    << QString::fromLatin1(r.sumP) << QString::fromLatin1(r.sumHK) << QString::fromLatin1(r.cess)
                    << r.totalHK;
    }
    // A number no line can take, typed into a goods cell: refused naming the
    // row and the column; the line, the cell and the totals stay as they were.
    void refusedCellNumbers_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // 1e400 is larger than a double can hold (about 1.8e308), so it fails as a number. 1e14 in
        // the next row is an ordinary double and fails for another reason, the range of the
        // database column, with its own message.
        QTest::newRow("quantity beyond doubles") << "Amount" << "1e400" << "第1行[数量]的值[1e400]不是有效的数字，请重新输入！";
        QTest::newRow("quantity beyond the column") << "Amount" << "1e14" << "第1行[数量]的值[1e14]超出数据库可以保存的范围，请重新输入！";
        // The expected text may be just a part of the message, because the test looks for it with
        // contains().
        QTest::newRow("negative quantity beyond the column") << "Amount" << "-2e14" << "第1行[数量]的值[-2e14]超出";
        QTest::newRow("deal price beyond doubles") << "CJPrice" << "-1e999" << "第1行[成交价]的值[-1e999]不是有效的数字";
        QTest::newRow("origin price beyond the column") << "OriginPrice" << "1e16" << "第1行[原价]的值[1e16]超出";
        QTest::newRow("amount beyond the column") << "SumP" << "1e15" << "第1行[金额]的值[1e15]超出";
        // 1e308 is itself a valid double, so the number check lets it through. Multiplied by the
        // origin price of 2 it would give 2e308, which overflows, hence the message about the
        // calculation and not about the typed value.
        QTest::newRow("discount overflowing the deal price") << "Agio" << "1e308" << "使金额或价格超出可以计算的范围";
        QTest::newRow("tax rate beyond doubles") << "Cess" << "9e999" << "第1行[税率]的值[9e999]不是有效的数字";
    }
    void refusedCellNumbers()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QString, message);
        openSet(db::KindFile);
        ui::ScriptedDialogsScope dialogs;
        Bill b;
        // The header is present so that the calculation has fields to write to, as in the goods
        // cell tests.
        b.withHeader({QStringLiteral("TotalPrice"), QStringLiteral("TotalSumHK")});
        const int r = b.first();
        QVERIFY(b.edit(r, QStringLiteral("CLCode"), QStringLiteral("G01")));
        QVERIFY(b.edit(r, QStringLiteral("Amount"), QStringLiteral("5")));
        // SumP is closed to the operator, so with the gate in place its case would be refused
        // before validation and no message about the number would appear.
        b.openAll();
        // edit() also returns false for a column that does not exist. Checking the column first
        // makes sure that the refusal below comes from the validation.
        QVERIFY2(b.col(key) >= b.page.FixedCols(), qPrintable(key));
        const clsMtlPtr line = b.line(r);
        QVERIFY(line);
        // The numbers are copied out because `line` points at the live object; comparing the
        // object with itself later would not show a change.
        const double amount = line->Amount(), origin = line->OriginPrice(), cj = line->CJPrice(), agio = line->Agio();
        const double cess = line->Cess, total = b.ctx.Order->TotalPrice;
        const QString cell = b.cell(r, key);
        QVERIFY(!b.edit(r, key, text));
        // A refused value can leave the editor open with the rejected text. It is closed before
        // the cell is compared.
        if (b.page.IsEditing())
            b.page.CancelEdit();
        const QString told = dialogs->messages().join(QLatin1Char('\n'));
        QVERIFY2(told.contains(message), qPrintable(told));
        // Compares the pointers: the row must still hold the very same line, not a new one with
        // equal values.
        QCOMPARE(b.line(r), line);
        QCOMPARE(line->Amount(), amount);
        QCOMPARE(line->OriginPrice(), origin);
        QCOMPARE(line->CJPrice(), cj);
        QCOMPARE(line->Agio(), agio);
        QCOMPARE(line->Cess, cess);
        QCOMPARE(b.cell(r, key), cell);
        QCOMPARE(b.ctx.Order->TotalPrice, total);
    }

    void goodsCellEdits()
    {
        QFETCH(int, kind);
        QFETCH(QString, code);
        QFETCH(QStringList, edits);
        openSet(kind);
        Bill b;
        b.withHeader({QStringLiteral("TotalPrice"), QStringLiteral("TotalSumHK")});
        const int r = b.first();
        QVERIFY(b.edit(r, QStringLiteral("CLCode"), code));
        QVERIFY(b.ctx.Changed);
        // Opened after the code has been entered, so the code itself still passes the normal gate,
        // while the edits that follow can reach computed cells such as SumP.
        b.openAll();
        for (const QString& e : edits) {
            // Splits at the first equals sign: "Agio=0.8" becomes the column Agio and the text
            // 0.8.
            const int eq = e.indexOf(u'=');
            QVERIFY2(b.edit(r, e.left(eq), e.mid(eq + 1)), qPrintable(e));
        }
        clsMtlPtr line = b.line(r);
        QVERIFY(line);
        QCOMPARE(line->Code, code);
        // A line typed into the grid has no database record yet and carries -1 as its ID.
        QCOMPARE(line->ID, -1);
        QTEST(line->Amount(), "amount");
        QTEST(line->OriginPrice(), "origin");
        QTEST(line->CJPrice(), "cjprice");
        QTEST(b.cell(r, QStringLiteral("SumP")), "sumP");
        QTEST(b.cell(r, QStringLiteral("SumHK")), "sumHK");
        QTEST(b.cell(r, QStringLiteral("SumCess")), "sumCess");
        QFETCH(QString, sumP);
        // With a single line in the grid, the bill total, the header field and the totals row must
        // all equal that line's own SumP.
        QCOMPARE(b.ctx.Order->TotalPrice, sumP.toDouble());
        QTEST(b.ctx.Order->TotalSumHK, "totalSumHK");
        QCOMPARE(b.head("TotalPrice"), sumP);
        QCOMPARE(b.head("TotalSumHK"), rt::NumText(b.ctx.Order->TotalSumHK));
        // The totals row: sums under the number columns, the label, nothing under text columns.
        QCOMPARE(b.total(QStringLiteral("SumP")), sumP);
        QCOMPARE(b.total(QStringLiteral("Amount")), rt::NumText(line->Amount()));
        QCOMPARE(b.total(QStringLiteral("CLName")), QString());
        QCOMPARE(b.total(QStringLiteral("Unit")), QString());
        QVERIFY(b.ctx.Changed);
    }

    // Two lines, a line whose code was emptied and a subtotal row: what the totals count.
    void totalsOverLines_data() { dbtest::AddKindRows(); }
    void totalsOverLines()
    {
        QFETCH(int, kind);
        openSet(kind);
        Bill b(41, 202);
        b.withHeader({QStringLiteral("TotalPrice"), QStringLiteral("TotalSumHK"), QStringLiteral("Amount"),
                      QStringLiteral("Price")});
        const int r = b.first();
        QVERIFY(b.edit(r, QStringLiteral("CLCode"), QStringLiteral("G01")));
        QVERIFY(b.edit(r, QStringLiteral("Amount"), QStringLiteral("10")));
        QVERIFY(b.edit(r + 1, QStringLiteral("CLCode"), QStringLiteral("G02")));
        // Ten G01 at 2 make 20, and one G02 at 10 with 10 percent tax makes 11, together 31.
        QCOMPARE(b.ctx.Order->TotalPrice, 31.0);
        QCOMPARE(b.head("Price"), QStringLiteral("31")); // no header quantity: the total itself
        // With a header quantity the price field becomes the total per piece: 31 / 4 = 7.75.
        b.setHead("Amount", QStringLiteral("4"));
        // The 1000 in this row would lift the total to 1031 if subtotal rows were counted. Setting
        // cells and header text from code fires no edit, so the calculation is called by hand.
        b.page.SetIsSubtotal(r + 2, true);
        b.page.SetTextMatrix(r + 2, b.col(QStringLiteral("SumP")), QStringLiteral("1000"));
        CalcOrderMtlPrice(b.ctx);
        QCOMPARE(b.ctx.Order->TotalPrice, 31.0);
        QCOMPARE(b.head("Price"), QStringLiteral("7.75"));
        // A cancelled pick empties the code: that line is neither stored nor counted.
        SetPopCodeChooser([](const PopCodeRequest&, const db::RecordsetPtr&) { return -1; });
        b.ctx.Changed = false;
        // The edit is accepted even though the list was cancelled: the outcome is an empty code,
        // not a refused cell.
        QVERIFY(b.edit(r + 1, QStringLiteral("CLCode"), QStringLiteral("ZZ")));
        QCOMPARE(b.cell(r + 1, QStringLiteral("CLCode")), QString());
        QVERIFY(b.line(r + 1)->Code.isEmpty());
        QCOMPARE(b.line(r + 1)->Amount(), 1.0); // the rest of the line stays
        QVERIFY(!b.ctx.Changed);
        CalcOrderMtlPrice(b.ctx);
        // Without the 11 of the line that lost its code, the ten G01 at 2 remain, although that
        // line still has its quantity and its row.
        QCOMPARE(b.ctx.Order->TotalPrice, 20.0);
        QCOMPARE(b.ctx.Order->TotalSumHK, 20.0);
    }

    // The goods code: the pick list for an unknown code, whole-code comparison, the same text again.
    void goodsCode_data() { dbtest::AddKindRows(); }
    void goodsCode()
    {
        QFETCH(int, kind);
        openSet(kind);
        Bill b;
        const int r = b.first();
        QVERIFY(b.edit(r, QStringLiteral("CLCode"), QStringLiteral("123456789")));
        QVERIFY(b.edit(r, QStringLiteral("Amount"), QStringLiteral("3")));
        // A longer code with the same first nine characters is another goods.
        QVERIFY(b.edit(r, QStringLiteral("CLCode"), QStringLiteral("1234567890")));
        QCOMPARE(b.line(r)->Code, QStringLiteral("1234567890"));
        // Entering another code starts the line afresh, so the quantity of 3 typed before is back
        // to 1 and the price is that of the new goods.
        QCOMPARE(b.line(r)->Amount(), 1.0);
        QCOMPARE(b.line(r)->OriginPrice(), 7.0);
        // The same text again changes nothing and does not mark the bill.
        b.line(r)->SetAmount(9);
        // The quantity was set to 9 behind the grid's back. If retyping the same code reloaded the
        // goods it would fall to 1, so the 9 shows that the edit was passed over; the mark is
        // cleared to show the same.
        b.ctx.Changed = false;
        QVERIFY(b.edit(r, QStringLiteral("CLCode"), QStringLiteral("1234567890")));
        QVERIFY(b.edit(r, QStringLiteral("Agio"), b.cell(r, QStringLiteral("Agio"))));
        QCOMPARE(b.line(r)->Amount(), 9.0);
        QVERIFY(!b.ctx.Changed);
        // An unknown code: the pick list is offered the typed text; its choice fills the line.
        QString offered;
        // The returned number is the zero-based row of the list. "G0" offers G01 first and G02
        // second, so 1 picks G02. The choice is made only if the request names this page as its
        // grid; otherwise the list is cancelled.
        SetPopCodeChooser([&](const PopCodeRequest& req, const db::RecordsetPtr& rows) {
            offered = rows && !rows->Eof() ? rows->Text(QStringLiteral("Code")) : QString();
            return req.nearGrid == &b.page ? 1 : -1;
        });
        QVERIFY(b.edit(r + 1, QStringLiteral("CLCode"), QStringLiteral("G0")));
        QCOMPARE(offered, QStringLiteral("G01"));
        QCOMPARE(b.cell(r + 1, QStringLiteral("CLCode")), QStringLiteral("G02"));
        QCOMPARE(b.line(r + 1)->Code, QStringLiteral("G02"));
        QVERIFY(b.ctx.Changed);
        // 9 × 7 = 63 for the first line and 11 for G02 with its tax, 74 in all.
        QCOMPARE(b.ctx.Order->TotalPrice, 9 * 7 + 11.0); // the first line at the 9 set above
    }

    // What may be edited: computed columns never; a line loaded as saved only a few.
    void editPermissions()
    {
        openSet(db::KindFile);
        Bill b;
        const int r = b.first();
        QVERIFY(b.edit(r, QStringLiteral("CLCode"), QStringLiteral("G01")));
        // LineBeforeEdit returns true when the cell is to stay closed, so the loops with a plain
        // check list closed columns and those with a negated check list open ones.
        for (const char* k : {"CLName", "XHType", "SumP", "SumCess"})
            QVERIFY2(LineBeforeEdit(b.ctx, r, b.col(QString::fromLatin1(k))), k);
        for (const char* k : {"CLCode", "Amount", "Unit", "OriginPrice", "Price", "PiHao", "Remark"})
            QVERIFY2(!LineBeforeEdit(b.ctx, r, b.col(QString::fromLatin1(k))), k);
        // The flag is set by hand to imitate a line loaded from a stored bill. Most of what opened
        // above is now closed, yet the quantity stays open until the line's type becomes 2.
        b.line(r)->IsSaved = true;
        for (const char* k : {"CLCode", "Unit", "OriginPrice", "CJPrice", "PiHao"})
            QVERIFY2(LineBeforeEdit(b.ctx, r, b.col(QString::fromLatin1(k))), k);
        for (const char* k : {"Agio", "Remark", "Amount"})
            QVERIFY2(!LineBeforeEdit(b.ctx, r, b.col(QString::fromLatin1(k))), k);
        b.line(r)->MtlType = 2;
        QVERIFY(LineBeforeEdit(b.ctx, r, b.col(QStringLiteral("Amount"))));
        // One accepted edit opens the line again.
        QVERIFY(b.edit(r, QStringLiteral("Agio"), QStringLiteral("0.5")));
        QVERIFY(!b.line(r)->IsSaved);
        QVERIFY(!LineBeforeEdit(b.ctx, r, b.col(QStringLiteral("OriginPrice"))));
        // A row without a line gets one from its cells, starting at discount 1.
        QVERIFY(!LineBeforeEdit(b.ctx, r + 1, b.col(QStringLiteral("Amount"))));
        // Asking whether the cell may open has a side effect: a row without a line is given one.
        // Its discount comes from the bill, 0.9 for the next row, and falls back to 1 while the
        // bill has none.
        QVERIFY(b.line(r + 1));
        QCOMPARE(b.line(r + 1)->Agio(), 1.0);
        b.ctx.Order->Agio = 0.9;
        QVERIFY(!LineBeforeEdit(b.ctx, r + 2, b.col(QStringLiteral("Amount"))));
        QCOMPARE(b.line(r + 2)->Agio(), 0.9);
        // An edit of a stored bill marks the line edited.
        b.ctx.Order->OperType = 3;
        QVERIFY(b.edit(r, QStringLiteral("Remark"), QStringLiteral(" 加急 ")));
        // The remark is stored without the spaces typed around it.
        QCOMPARE(b.line(r)->Remark, QStringLiteral("加急"));
        QCOMPARE(b.line(r)->EditFlag, 1);
    }

    // The questions: a quantity above the source order's open quantity, a unit without conversion.
    void questions_data() { dbtest::AddKindRows(); }
    void questions()
    {
        QFETCH(int, kind);
        openSet(kind);
        ui::ScriptedDialogsScope dialogs;
        Bill b(41);
        const int r = b.first();
        QVERIFY(b.edit(r, QStringLiteral("CLCode"), QStringLiteral("G01")));
        // The open quantity matters only for a line that came from another order, so both the
        // source number and the 4 are set before a quantity of 5 is typed.
        b.line(r)->RelBillCode = QStringLiteral("XD-1");
        b.line(r)->UnAmountExec = 4;
        // The answer has to be queued before the edit, because the question is asked and answered
        // inside it.
        dialogs->QueueMsgResult(ui::vbNo);
        QVERIFY(!b.edit(r, QStringLiteral("Amount"), QStringLiteral("5")));
        b.page.CancelEdit();
        QCOMPARE(b.line(r)->Amount(), 1.0);
        QCOMPARE(dialogs->messages().last(),
                 QStringLiteral("您输入的出库数量[5]已超出该订单的未执行数量[4]您确认保存吗？"));
        dialogs->QueueMsgResult(ui::vbYes);
        QVERIFY(b.edit(r, QStringLiteral("Amount"), QStringLiteral("5")));
        QCOMPARE(b.line(r)->Amount(), 5.0);
        QVERIFY(b.edit(r, QStringLiteral("Amount"), QStringLiteral("4"))); // within: no question
        // Two questions so far, for the two attempts at 5. The 4 equals the open quantity and
        // passes without one.
        QCOMPARE(dialogs->messages().size(), 2);
        // A unit of another base asks; No keeps the unit, Yes changes only the unit.
        dialogs->QueueMsgResult(ui::vbNo);
        QVERIFY(!b.edit(r, QStringLiteral("Unit"), QStringLiteral("千克")));
        b.page.CancelEdit();
        QCOMPARE(b.line(r)->Unit, QStringLiteral("瓶"));
        QVERIFY(dialogs->messages().last().startsWith(QStringLiteral("不支持单位瓶 到 千克换算，确信要更改吗？")));
        dialogs->QueueMsgResult(ui::vbYes);
        QVERIFY(b.edit(r, QStringLiteral("Unit"), QStringLiteral("千克")));
        QCOMPARE(b.line(r)->Unit, QStringLiteral("千克"));
        // After Yes, quantity and price keep their numbers under the new unit. No factor between 瓶
        // and 千克 is known, so there is nothing to convert by.
        QCOMPARE(b.line(r)->Amount(), 4.0);
        QCOMPARE(b.line(r)->OriginPrice(), 2.0);
        // Another bill type never asks about the open quantity.
        Bill p(31, 201);
        QVERIFY(p.edit(r, QStringLiteral("CLCode"), QStringLiteral("G01")));
        p.line(r)->RelBillCode = QStringLiteral("CD-1");
        QVERIFY(p.edit(r, QStringLiteral("Amount"), QStringLiteral("50")));
        // Two questions about the quantity and two about the unit, all from the first bill; the
        // quantity of 50 on the type 31 bill added none.
        QCOMPARE(dialogs->messages().size(), 4);
        QVERIFY(dialogs->problems().isEmpty());
    }

    // The members without arithmetic: source numbers, cost prices, the code range, the counted quantity.
    void otherMembers()
    {
        openSet(db::KindFile);
        // A purchase order: a typed source number takes the default source type.
        Bill b(1, 201);
        const int r = b.first();
        QVERIFY(b.edit(r, QStringLiteral("CLCode"), QStringLiteral("G01")));
        QVERIFY(b.edit(r, QStringLiteral("RelBillCode"), QStringLiteral("XJ-7")));
        QCOMPARE(b.line(r)->RelBillCode, QStringLiteral("XJ-7"));
        // The type is filled in because the line had none. Once it holds 31, a further source
        // number leaves it alone.
        QCOMPARE(b.line(r)->RelOrderType, 5);
        b.line(r)->RelOrderType = 31;
        QVERIFY(b.edit(r, QStringLiteral("RelBillCode"), QStringLiteral("XJ-8")));
        QCOMPARE(b.line(r)->RelOrderType, 31);
        // A purchase receipt: the deal price becomes the cost price.
        Bill in(31, 201);
        QVERIFY(in.edit(r, QStringLiteral("CLCode"), QStringLiteral("G01")));
        QVERIFY(in.edit(r, QStringLiteral("CJPrice"), QStringLiteral("1.2")));
        // The goods came with a cost price of 1; the deal price typed on the receipt replaces it.
        QCOMPARE(in.line(r)->CostPrice, 1.2);
        // The code range gives the quantity only with AutoCalcCMtlAmount.
        Bill c(41, 202,
               {QStringLiteral("CusText1"), QStringLiteral("CusText2"), QStringLiteral("PDAmount"), QStringLiteral("QMAmount")});
        QVERIFY(c.edit(r, QStringLiteral("CLCode"), QStringLiteral("G01")));
        QVERIFY(c.edit(r, QStringLiteral("CusText1"), QStringLiteral("100")));
        QVERIFY(c.edit(r, QStringLiteral("CusText2"), QStringLiteral("149")));
        QCOMPARE(c.line(r)->Amount(), 1.0);
        // With the setting off, the range typed above left the quantity at 1. From here the codes
        // are typed again so that the rule can run.
        SysSetting().AutoCalcCMtlAmount = 1;
        QVERIFY(c.edit(r, QStringLiteral("CusText2"), QStringLiteral(" 149 ")));
        QCOMPARE(c.line(r)->CusText2, QStringLiteral("149"));
        QVERIFY(c.edit(r, QStringLiteral("CusText1"), QStringLiteral("100")));
        QVERIFY(c.edit(r, QStringLiteral("CusText2"), QStringLiteral("149 ")));
        // The range counts both ends: 149 - 100 + 1 = 50. The blank after 149 does not disturb the
        // number.
        QCOMPARE(c.line(r)->Amount(), 50.0);
        // A counted quantity against the book quantity cell.
        c.page.SetTextMatrix(r, c.col(QStringLiteral("QMAmount")), QStringLiteral("7"));
        // The book quantity is read from the cell of the same row, so it has to be there before
        // the count is typed. The line then takes the difference, 10 - 7 = 3.
        QVERIFY(c.edit(r, QStringLiteral("PDAmount"), QStringLiteral("10")));
        QCOMPARE(c.line(r)->Amount(), 3.0);
        QCOMPARE(c.cell(r, QStringLiteral("Amount")), QStringLiteral("3"));
    }

    // The value list's "编辑..." entry: the type-list dialog of the column's list.
    void typeListEntry()
    {
        openSet(db::KindFile);
        Bill b;
        const int r = b.first();
        QVERIFY(b.edit(r, QStringLiteral("CLCode"), QStringLiteral("G02")));
        QVERIFY(b.edit(r, QStringLiteral("Amount"), QStringLiteral("24")));
        FakeTypeSet::answer = QStringLiteral("打");
        // The entry is recognised with the leading blanks it has in the list, and further down
        // also without them.
        QVERIFY(b.edit(r, QStringLiteral("Unit"), QStringLiteral("      编辑...")));
        // The dialog is opened by the id of the column's type list with a "K" appended, not by the
        // list's name.
        QCOMPARE(FakeTypeSet::key, QString::number(GetIDByCode(QStringLiteral("Unit"), QStringLiteral("Pub_TypeList"))) +
                                       QStringLiteral("K"));
        QCOMPARE(b.cell(r, QStringLiteral("Unit")), QStringLiteral("打"));
        // The chosen name is treated like a typed unit and converted: 24 个 are 2 打, and the price
        // of 10 becomes 10 × 12 = 120.
        QCOMPARE(b.line(r)->Amount(), 2.0);
        QCOMPARE(b.line(r)->OriginPrice(), 120.0);
        // Cancelled: the cell empties and nothing is converted.
        FakeTypeSet::answer.clear();
        QVERIFY(b.edit(r, QStringLiteral("Remark"), QStringLiteral("编辑...")));
        QCOMPARE(b.cell(r, QStringLiteral("Remark")), QString());
    }

    // Fee lines: the payment check and the fee totals; voucher lines: debit against credit.
    void feeAndVoucherLines_data() { dbtest::AddKindRows(); }
    void feeAndVoucherLines()
    {
        QFETCH(int, kind);
        openSet(kind);
        ui::ScriptedDialogsScope dialogs;
        // Grid type 0 with property type 2 selects the fee rules; the columns the test works on
        // are the ones listed here. The fixed rows and columns are set explicitly below to give
        // two fee rows after one heading row.
        Bill b(71, 0, {QStringLiteral("RelBillCode"), QStringLiteral("WSFMoney"), QStringLiteral("BCSFMoney"),
                       QStringLiteral("Remark"), QStringLiteral("Memos"), QStringLiteral("FeeType")},
               2);
        b.withHeader({QStringLiteral("TotalPrice"), QStringLiteral("TotalSumHK"), QStringLiteral("YHMoney"),
                      QStringLiteral("RealSFMoney")});
        b.page.SetFixedRows(1);
        b.page.SetFixedCols(1);
        b.page.SetRows(3);
        const int r = 1;
        auto src = std::make_shared<clsFee>();
        src->RelBillCode = QStringLiteral("XS-9");
        // The unsettled amount is the upper limit for this row: 300.01 is refused and 100 passes.
        // The second row gets an empty fee with no such amount, so its payment is not limited.
        src->WSFMoney = 300;
        b.page.SetRowObject<clsFee>(r, src);
        b.page.SetRowObject<clsFee>(r + 1, std::make_shared<clsFee>());
        QVERIFY(!b.edit(r, QStringLiteral("BCSFMoney"), QStringLiteral("300.01")));
        b.page.CancelEdit();
        QCOMPARE(dialogs->messages().last(), QStringLiteral("本次收付金额不能大于未收付的金额"));
        QVERIFY(!b.ctx.Changed);
        QVERIFY(b.edit(r, QStringLiteral("BCSFMoney"), QStringLiteral("100")));
        QVERIFY(b.ctx.Changed);
        QVERIFY(b.edit(r + 1, QStringLiteral("BCSFMoney"), QStringLiteral("5,000"))); // no limit; the comma ends the number
        QCOMPARE(b.cell(r + 1, QStringLiteral("BCSFMoney")), QStringLiteral("5"));
        QVERIFY(b.edit(r + 1, QStringLiteral("BCSFMoney"), QStringLiteral("50")));
        QVERIFY(b.edit(r + 1, QStringLiteral("Remark"), QStringLiteral("运费")));
        QCOMPARE(b.page.RowObject<clsFee>(r + 1)->Remark, QStringLiteral("运费"));
        QCOMPARE(b.page.RowObject<clsFee>(r)->BCSFMoney, 100.0);
        clsOrder& o = *b.ctx.Order;
        QCOMPARE(o.TotalSumHK, 150.0);
        QCOMPARE(o.TotalPrice, 150.0);
        // 100 and 50 from the two rows, summed by the edits themselves without a call to the
        // calculation.
        QCOMPARE(o.RealSFMoney, 150.0);
        QCOMPARE(b.head("TotalPrice"), QStringLiteral("150"));
        QCOMPARE(b.head("YHMoney"), QStringLiteral("0"));
        // The header keys.
        o.Agio = 0.9;
        CalcOrderFeePrice(b.ctx, QString());
        // With an empty key the discounted amount, 150 × 0.9 = 135, goes to the header field,
        // while the record keeps the 150 it had.
        QCOMPARE(b.head("RealSFMoney"), QStringLiteral("135"));
        QCOMPARE(o.RealSFMoney, 150.0);
        b.setHead("YHMoney", QStringLiteral("20"));
        CalcOrderFeePrice(b.ctx, QStringLiteral("YHMoney"));
        // Each key recomputes from the fee sum of 150, not from the previous result. A reduction
        // of 20 gives 130, a total of 140 gives a reduction of 10, and the discount of 0.9 gives
        // 135 and 15. The key is matched without regard to case.
        QCOMPARE(o.TotalPrice, 130.0);
        QCOMPARE(b.head("TotalPrice"), QStringLiteral("130"));
        b.setHead("TotalPrice", QStringLiteral("140"));
        CalcOrderFeePrice(b.ctx, QStringLiteral("totalprice"));
        QCOMPARE(o.TotalPrice, 140.0);
        QCOMPARE(b.head("YHMoney"), QStringLiteral("10"));
        CalcOrderFeePrice(b.ctx, QStringLiteral("agio"));
        QCOMPARE(o.TotalPrice, 135.0);
        QCOMPARE(b.head("TotalPrice"), QStringLiteral("135"));
        QCOMPARE(b.head("YHMoney"), QStringLiteral("15"));
        // A total that is no number ends the step, logged; what was there stays.
        b.setHead("TotalPrice", QStringLiteral("abc"));
        CalcOrderFeePrice(b.ctx, QStringLiteral("totalprice"));
        QCOMPARE(o.TotalPrice, 135.0);
        // A fee record read from a row.
        clsFee f;
        // A value is placed in the record first to show that an empty cell overwrites it and is
        // not skipped.
        f.FeeType = QStringLiteral("原类");
        GetFeeFromGridByRow(b.page, r + 1, f);
        QCOMPARE(f.BCSFMoney, 50.0);
        QCOMPARE(f.Remark, QStringLiteral("运费"));
        QCOMPARE(f.FeeType, QString()); // the column is empty
        b.page.SetTextMatrix(r + 1, b.col(QStringLiteral("Memos")), QStringLiteral("x"));
        GetFeeFromGridByRow(b.page, r + 1, f);
        // Although the Memos cell now holds text, the record's Memos stays empty: that column is
        // not among those read from the row.
        QCOMPARE(f.Memos, QString());

        // Voucher lines.
        Bill v(5101, 0, {QStringLiteral("DebitMoney"), QStringLiteral("CreditMoney"), QStringLiteral("CertMemo")}, 4);
        v.page.SetFixedRows(1);
        v.page.SetRows(2);
        v.page.SetTextMatrix(1, v.col(QStringLiteral("CreditMoney")), QStringLiteral("30"));
        // A voucher line carries its sum on one side. Typing a debit clears the credit of 30, but
        // emptying the credit afterwards must not touch the debit.
        QVERIFY(v.edit(1, QStringLiteral("DebitMoney"), QStringLiteral("30")));
        QCOMPARE(v.cell(1, QStringLiteral("CreditMoney")), QString());
        QVERIFY(v.edit(1, QStringLiteral("CreditMoney"), QString()));
        QCOMPARE(v.cell(1, QStringLiteral("DebitMoney")), QStringLiteral("30"));
        QVERIFY(v.ctx.Changed);
        QVERIFY(!LineBeforeEdit(v.ctx, 1, v.col(QStringLiteral("CertMemo"))));
        // Opening the memo cell also gives the grid a "..." button, set by the LineBeforeEdit call
        // just above.
        QCOMPARE(v.page.ComboList(), QStringLiteral("..."));
        // Hospitality lines open only their price columns (any case).
        v.ctx.PropType = 3;
        QVERIFY(LineBeforeEdit(v.ctx, 1, v.col(QStringLiteral("CertMemo"))));
        // The column is renamed in place, so the same cell that held the debit is now judged as a
        // price column under the changed property type.
        v.page.SetColKey(v.col(QStringLiteral("DebitMoney")), QStringLiteral("HourJF"));
        QVERIFY(!LineBeforeEdit(v.ctx, 1, v.col(QStringLiteral("HourJF"))));
    }

    // The keys of the line grid.
    void keys_data()
    {
        QTest::addColumn<int>("orderType");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("lastRow");
        QTest::addColumn<int>("downAppend");
        QTest::addColumn<int>("action");
        // The handler only names the action for the form to carry out. The enum values are kept as
        // int so that they fit an ordinary data column and print on failure.
        const int none = int(LineKeyAction::None), goods = int(LineKeyAction::AddGoods), fee = int(LineKeyAction::AddFee);
        QTest::newRow("Insert, goods bill") << 41 << int(ui::vbKeyInsert) << false << 0 << goods;
        QTest::newRow("Insert, money bill") << 71 << int(ui::vbKeyInsert) << false << 0 << fee;
        QTest::newRow("Insert, hospitality bill") << 2105 << int(ui::vbKeyInsert) << false << 0 << goods;
        // The number 2000 belongs with the money bills here while 2105 belongs with the goods
        // bills, so a change to the type ranges must keep the two apart.
        QTest::newRow("Insert, type 2000") << 2000 << int(ui::vbKeyInsert) << false << 0 << fee;
        QTest::newRow("Down on the last row, appending") << 41 << int(ui::vbKeyDown) << true << 1 << goods;
        QTest::newRow("Down on the last row, money bill") << 81 << int(ui::vbKeyDown) << true << 1 << fee;
        QTest::newRow("Down on the last row, no append") << 41 << int(ui::vbKeyDown) << true << 0 << none;
        QTest::newRow("Down above the last row") << 41 << int(ui::vbKeyDown) << false << 1 << none;
        QTest::newRow("another key") << 41 << int(ui::vbKeyUp) << true << 1 << none;
    }
    void keys()
    {
        QFETCH(int, orderType);
        QFETCH(int, key);
        QFETCH(bool, lastRow);
        QFETCH(int, downAppend);
        Bill b(orderType);
        SysSetting().KeyDownAppend = downAppend;
        // The row decides the outcome for Down: the last row may append when the setting is on,
        // while a row above it leaves the key to the grid.
        b.page.Select(lastRow ? b.page.Rows() - 1 : b.first(), b.col(QStringLiteral("Amount")));
        QTEST(int(LineKeyDown(b.ctx, b.view, key, 0)), "action");
        QVERIFY(!b.page.IsEditing());
    }

    // Backspace and Delete open the cell empty; Delete with Shift does not.
    void editKeys()
    {
        Bill b;
        const int r = b.first();
        b.page.SetTextMatrix(r, b.col(QStringLiteral("Remark")), QStringLiteral("旧"));
        b.page.Select(r, b.col(QStringLiteral("Remark")));
        LineKeyDown(b.ctx, b.view, ui::vbKeyDelete, ui::vbShiftMask);
        QVERIFY(!b.page.IsEditing());
        LineKeyDown(b.ctx, b.view, ui::vbKeyBack, 0);
        QVERIFY(b.page.IsEditing());
        // The cell holds 旧, so an empty editor shows that the key opened the cell and dropped its
        // old text in one step.
        QCOMPARE(b.page.EditText(), QString());
        // The editor must be closed first, or the Delete below would find it open already and
        // prove nothing.
        b.page.CancelEdit();
        LineKeyDown(b.ctx, b.view, ui::vbKeyDelete, 0);
        QVERIFY(b.page.IsEditing());
        b.page.CancelEdit();
        // A computed cell stays closed.
        b.page.Select(r, b.col(QStringLiteral("SumP")));
        LineKeyDown(b.ctx, b.view, ui::vbKeyBack, 0);
        QVERIFY(!b.page.IsEditing());
    }

    // Enter after an edit by the Enter-key mode.
    void enterKey_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("lastRow");
        QTest::addColumn<QString>("to");
        // `rowStep` is how far the selection moves down and `added` how many rows the grid gains.
        // On the last row both are 1, because the next code cell has to be created first.
        QTest::addColumn<int>("rowStep");
        QTest::addColumn<int>("added");
        QTest::newRow("0: code to quantity") << 0 << "CLCode" << false << "Amount" << 0 << 0;
        QTest::newRow("0: quantity to the next code") << 0 << "Amount" << false << "CLCode" << 1 << 0;
        QTest::newRow("0: quantity on the last row appends") << 0 << "Amount" << true << "CLCode" << 1 << 1;
        QTest::newRow("1: quantity to the deal price") << 1 << "Amount" << false << "CJPrice" << 0 << 0;
        QTest::newRow("1: deal price to the next code") << 1 << "CJPrice" << false << "CLCode" << 1 << 0;
        QTest::newRow("2: next column") << 2 << "CLCode" << false << "CLName" << 0 << 0;
        QTest::newRow("3: stays") << 3 << "CLCode" << false << "CLCode" << 0 << 0;
    }
    void enterKey()
    {
        QFETCH(int, mode);
        QFETCH(QString, from);
        QFETCH(bool, lastRow);
        QFETCH(QString, to);
        QFETCH(int, rowStep);
        QFETCH(int, added);
        Bill b;
        SysSetting().KeyEnter = mode;
        const int rows = b.page.Rows();
        const int r = lastRow ? rows - 1 : b.first();
        b.page.Select(r, b.col(from));
        LineKeyUp(b.ctx, ui::vbKeyReturn);
        QCOMPARE(b.page.ColKey(b.page.Col()), to);
        QCOMPARE(b.page.Row(), r + rowStep);
        QCOMPARE(b.page.Rows(), rows + added);
        // Rows count from zero, so the old row count is the index of the appended row. It must
        // already hold a line.
        if (added)
            QVERIFY(b.line(rows));
        // Closes an editor that Enter may have opened in the target cell, so that the Tab check
        // starts from a plain selection.
        b.page.CancelEdit();
        LineKeyUp(b.ctx, ui::vbKeyTab); // other keys: nothing
        QCOMPARE(b.page.Row(), r + rowStep);
    }
};

int main(int argc, char** argv)
{
    // Has to come before QApplication, which chooses its platform plugin while it is constructed.
    // With "offscreen" the tests need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestLineEdit t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_line_edit.moc"
