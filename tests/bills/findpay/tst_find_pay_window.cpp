// The bill finder's receipts, prints and project commands on the real
// window, on both kinds of set, driven with the mouse and the keyboard:
// 销售单查询 (the receivables list) - two customers' bills ticked or given an
// amount (one above what is open refused), 生成收款单 from the list's menu,
// two receipts stored and the last one opened; the batch print of two bills
// through the grouped template into one PDF (two pages, not blank) and the
// refusal of a header-and-lines template; the list printed as a report; and
// in the approval list a decision and a settlement whose update fails,
// leaving the list as it was and telling the operator.
#include "../forms/FormTestSupport.h"
#include "../../PdfSupport.h"
#include "bills/forms/dlgFindOrder.h"
#include "bills/forms/dlgOrder.h"
#include "controls/Pickers.h"
#include "core/Settings.h"
#include "core/SysDb.h"
#include "core/SysParm.h"
#include "grids/GridSetup.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/ui/Dialogs.h"
#include "records/forms/dlgInput.h"
#include "reports/forms/frmPreview.h"
#include "security/Permissions.h"
#include "../BillTestSupport.h"
#include "../../TestSupport.h"
#include <QAction>
#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>

using namespace billtest;

using pdfsupport::InkedPages;
using pdfsupport::PdfText;

namespace {

// The list columns of the receivables list, where the shipped definitions lack them.
const char* kListGrid41[] = {
    "41,1,ID,ID,ID,600,3,1,,1",           "41,2,Code,单号,单号,1600,8,1,,0",
    "41,3,BillDate,日期,日期,1600,7,1,,0", "41,4,CustomerCode,客户编码,客户编码,1000,8,1,,0",
    "41,5,Customer,客户,客户,1600,8,1,,0", "41,6,TotalPrice,金额,金额,1000,5,7,,0",
    "41,7,YSFMoney,已收金额,已收金额,1000,5,7,,0", "41,8,YTMoney,已退金额,已退金额,1000,5,7,,0",
    "41,9,YUSFK,预收金额,预收金额,1000,5,7,,0",   "41,10,WSFMoney,未收金额,未收金额,1000,5,7,,0",
    "41,11,SFKFlag,收付款,收付款,800,11,4,,1",    "41,12,BCSFMoney,本次收付款金额,本次收付款金额,1300,5,7,,0",
};
// The approval list of a project.
const char* kListGrid4089[] = {
    "4089,1,ID,ID,ID,600,3,1,,1",          "4089,2,OrderCaption,单据名称,单据名称,1500,8,1,,0",
    "4089,3,NeedAuth,需要审核,需要审核,900,3,1,,0", "4089,4,OrderID,OrderID,OrderID,600,3,1,,1",
    "4089,5,TableName,表名,表名,1000,8,1,,1", "4089,6,AuthResult,审核结果,审核结果,1000,8,1,,0",
    "4089,7,AuthMan,审核人,审核人,900,8,1,,0", "4089,8,AuthDate,审核日期,审核日期,1100,7,1,,0",
};

// Returns true when the grid type has columns afterwards, whether they were there already or have
// been added from the rows given.
bool ensureGrid(long gridType, const char* const* rows, int n)
{
    db::Connection& sys = *gDbSys();
    db::RecordsetPtr rs = sys.OpenRecordset(QStringLiteral("Select Count(*) As N From GridDisp Where GridType=?"), {qlonglong(gridType)});
    if (!rs || rs->Eof())
        return false;
    // One existing row is enough to leave the definitions alone, so the shipped ones win and
    // nothing is inserted beside them.
    if (rt::Val(rs->Text(QStringLiteral("N"))) > 0)
        return true;
    for (int i = 0; i < n; ++i) {
        // Empty parts are kept by the split, which the format field relies on: in
        // "41,1,ID,ID,ID,600,3,1,,1" part 8 is empty and part 9 is the hidden flag. A caption with
        // a comma in it would shift what follows.
        const QStringList f = QString::fromUtf8(rows[i]).split(QLatin1Char(','));
        if (!sys.Execute(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, Key, Name, Caption, Width, DataType, "
                                        "Alignment, Format, IsHidden, SqlNo, SQLFlag, SortMode, EditType, DBNotExist, FlagC) "
                                        "Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, '', '', 0, 0)"),
                         {f[0].toInt(), f[1].toInt(), f[2], f[3], f[4], f[5].toInt(), f[6].toInt(), f[7].toInt(), f[8],
                          f[9].toInt()})) {
            qWarning() << sys.LastError();
            return false;
        }
    }
    return true;
}

// Taken from the current date because the finder lists a period that ends today; a fixed date
// would drop out of it as time goes by.
QString yesterday() { return QDate::currentDate().addDays(-1).toString(Qt::ISODate) + QStringLiteral(" 10:00:00"); }

bool sale(long id, const QString& code, const QString& customerCode, const QString& customer, double total)
{
    // Nothing is paid, returned or set off yet, so the open amount in the list equals the total
    // given. The type 41 is the one the finder is opened for.
    return Exec(QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, OrderCaption, Code, BillDate, FlagE, CheckFlag, "
                               "TotalPrice, YSFMoney, YTMoney, YUSFK, InOutType, CustomerCode, Customer, OutCK) "
                               "Values (?, 41, '销售开单', ?, ?, 0, 0, ?, 0, 0, 0, -1, ?, ?, '总仓')"),
                {qlonglong(id), code, yesterday(), total, customerCode, customer});
}

bool customer(long id, const QString& code, const QString& name, double je)
{
    // As nothing is paid, the total and the open part are the same amount, which has to match the
    // customer's sales: 180 for P01 with bills of 100 and 80.
    return Exec(QStringLiteral("Insert Into Pub_Customer (ID, Code, Name, TotalJE, TotalYSFMoney, TotalWSFMoney) "
                               "Values (?, ?, ?, ?, 0, ?)"),
                {qlonglong(id), code, name, je, je});
}

bool line(long id, const QString& bill, const QString& goods, double amount, double price)
{
    // The sum of the line is worked out here, so the total given to sale has to be chosen to fit:
    // 3 at 12 makes the 36 of XS01.
    return Exec(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CKName, CLCode, CLName, Unit, Amount, Price, SumP, "
                               "IOType, EditFlag) Values (?, ?, '总仓', ?, ?, '个', ?, ?, ?, -1, 0)"),
                {qlonglong(id), bill, goods, QStringLiteral("商品") + goods, amount, price, amount * price});
}

// The button of the finder's top tool bar that shows the key.
QToolButton* toolButton(dlgFindOrder& f, const char* key)
{
    // The form may hold several tool bar views; the right one is known by its model, not by its
    // place.
    for (auto* view : f.findChildren<cmdbars::ToolbarView*>()) {
        // The view is brought up to date with its model before its actions are looked up, so that
        // a button changed just before is found in its present state.
        view->Refresh();
        if (view->model() != f.tbrTop || !f.tbrTop->Buttons().Exists(QString::fromLatin1(key)))
            continue;
        QAction* a = view->actionFor(f.tbrTop->Buttons().Item(QString::fromLatin1(key)));
        // A disabled button counts as none. clickTool then returns false and the test fails there,
        // instead of clicking without effect.
        return a && a->isEnabled() ? qobject_cast<QToolButton*>(view->widgetForAction(a)) : nullptr;
    }
    return nullptr;
}

bool clickTool(dlgFindOrder& f, const char* key)
{
    QToolButton* b = toolButton(f, key);
    if (!b)
        return false;
    QTest::mouseClick(b, Qt::LeftButton);
    // Lets work that the click has queued take place before the caller looks at the form.
    QApplication::processEvents();
    return true;
}

// The entry of the combo box with the text, -1 without one.
int entryOf(forms::ComboBox* c, const QString& text)
{
    // The whole text must match, as the template names in the box partly begin alike.
    for (int i = 0; i < c->ListCount(); ++i)
        if (c->List(i) == text)
            return i;
    return -1;
}

int colOf(dlgFindOrder& f, const char* key) { return f.grdPage->ColIndex(QString::fromLatin1(key)); }

int rowOf(dlgFindOrder& f, const QString& code)
{
    const int c = colOf(f, "Code");
    // Starts below the headings. The row is looked up anew for each use, since the list is read
    // again after a build and a row number kept from before may be another bill's.
    for (int r = f.grdPage->FixedRows(); r < f.grdPage->Rows(); ++r)
        if (f.grdPage->TextMatrix(r, c) == code)
            return r;
    return -1;
}

QString cell(dlgFindOrder& f, const QString& code, const char* key)
{
    const int r = rowOf(f, code);
    // A visible text instead of an empty one: several checks expect an empty cell, and a bill
    // missing from the list would otherwise satisfy them.
    return r < 0 ? QStringLiteral("<no row>") : f.grdPage->TextMatrix(r, colOf(f, key));
}

// A mouse click where the cell shows (right button: the list's menu).
void clickCell(dlgFindOrder& f, int row, int col, Qt::MouseButton button = Qt::LeftButton)
{
    grid::GridView* view = grid::GridView::Find(f.grdPage);
    QVERIFY(view);
    // The cell is scrolled into view first, because the place to click is taken from where it is
    // drawn.
    f.grdPage->ShowCell(row, col);
    const QPoint at = view->CellRect(row, col).center();
    // A widget lying over the cell, such as an open editor, would receive the operator's click, so
    // it gets this one too. The point is then converted from the viewport's coordinates to the
    // widget's own.
    QWidget* w = view->viewport()->childAt(at);
    QWidget* target = w ? w : view->viewport();
    QTest::mouseClick(target, button, {}, target->mapFrom(view->viewport(), at));
    QApplication::processEvents();
}

// Types into the cell as the operator does: the cell chosen, the characters, Enter.
void typeCell(dlgFindOrder& f, int row, int col, const QString& text)
{
    clickCell(f, row, col);
    for (QChar ch : text) {
        // Asked again for each character, as the first key may open an editor that takes over the
        // focus.
        QWidget* w = QApplication::focusWidget();
        QVERIFY(w);
        // Each character passes through Latin-1, which is enough for amounts; a Chinese character
        // could not be typed this way.
        QTest::keyClick(w, char(ch.toLatin1()));
        QApplication::processEvents();
    }
    QWidget* w = QApplication::focusWidget();
    QVERIFY(w);
    // Enter ends the entry, and only then is the amount checked and either taken or refused.
    QTest::keyClick(w, Qt::Key_Return);
    QApplication::processEvents();
}

// The project picker: the project of the ID goes to the finder.
class ProjectPicker : public PickerService {
public:
    // Set by the test to the ID of its project row; the code and name handed over below are fixed
    // and must agree with that same row.
    long id = 0;
    void SelectXMObj(forms::Form* frm, ControlItems*, ControlItem*, int) override
    {
        // Only a form that is also a control host can take the project; for another form nothing
        // happens.
        if (auto* host = dynamic_cast<ControlHost*>(frm))
            host->SetControlText(QStringLiteral("XM1"), QStringLiteral("一号工程"), int(id));
    }
};

} // namespace

// Each test opens a set of its own for each kind and works a real finder window through mouse and
// keys. Scripted dialogs and menus answer in the operator's place, so answers are queued before
// the click that asks for them, in the order in which the questions come.
class TstFindPayWindow : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    formtest::WindowProgram m_program;
    // Receives the PDF files of the print test and is removed together with the test object.
    QTemporaryDir m_out;

    // The finder over the receivables of the set, shown and listed.
    void openReceivables(dlgFindOrder& f)
    {
        f.Init(nullptr, 41);
        f.SetMsgID(1404);
        f.Show();
        // The window must be active, not merely visible, or typeCell would find no widget with the
        // focus.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // The sales are dated yesterday, so a start ten days back brings them into the period.
        f.dtpStart->SetValue(QDateTime(QDate::currentDate().addDays(-10), QTime(0, 0)));
        QVERIFY(clickTool(f, "FindOrder"));
    }

private slots:
    void initTestCase()
    {
        m_program.Open();
        // A check that fails inside Open only returns from Open, so the failure has to be asked
        // for here before going on.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(ensureGrid(41, kListGrid41, int(std::size(kListGrid41))));
        QVERIFY(ensureGrid(4089, kListGrid4089, int(std::size(kListGrid4089))));
        // Has to follow the two inserts above, since it reads the column definitions from the
        // database.
        InitGridDispFromDB();
        // The report templates come from the source tree named by the environment variable and are
        // copied into the program folder, where the print test finds them.
        testsupport::CopyTree(qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/Report"),
                              m_program.Folder().file(QStringLiteral("Report")));
        SysSetting().DftPathRpt.clear();
    }
    void cleanupTestCase()
    {
        UserPerms().Clear();
        m_program.Close();
    }
    void init()
    {
        // Done before each data row: earlier permissions are dropped first and then user 1 is set,
        // so no test depends on what another one left.
        UserPerms().Clear();
        UserPerms().SetPermUserID(1);
    }

    // 销售单查询: tick, type, build, the last receipt opens.
    void receiptsFromTheList_data() { dbtest::AddKindRows(); }
    void receiptsFromTheList()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(customer(1, QStringLiteral("P01"), QStringLiteral("甲方"), 180));
        QVERIFY(customer(2, QStringLiteral("P02"), QStringLiteral("乙方"), 50));
        QVERIFY(sale(1, QStringLiteral("XS01"), QStringLiteral("P01"), QStringLiteral("甲方"), 100));
        QVERIFY(sale(2, QStringLiteral("XS02"), QStringLiteral("P02"), QStringLiteral("乙方"), 50));
        QVERIFY(sale(3, QStringLiteral("XS03"), QStringLiteral("P01"), QStringLiteral("甲方"), 80));
        // Both scopes are declared before the form, so they are still in place while the form is
        // being destroyed.
        ui::ScriptedDialogsScope dialogs;
        cmdbars::ScriptedPopupsScope popups;
        dlgFindOrder f;
        openReceivables(f);
        QCOMPARE(f.Caption(), QStringLiteral("应收管理"));
        QCOMPARE(f.grdPage->Rows() - f.grdPage->FixedRows(), 3);
        QCOMPARE(cell(f, QStringLiteral("XS01"), "WSFMoney"), QStringLiteral("100"));

        // XS01 ticked: its whole open amount.
        clickCell(f, rowOf(f, QStringLiteral("XS01")), colOf(f, "SFKFlag"));
        // The tick fills in the amount by itself: all 100 that is open, with nothing typed.
        QCOMPARE(cell(f, QStringLiteral("XS01"), "BCSFMoney"), QStringLiteral("100"));
        // XS02: more than is open is refused, then part of it is taken.
        typeCell(f, rowOf(f, QStringLiteral("XS02")), colOf(f, "BCSFMoney"), QStringLiteral("60"));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("收付款金额不能大于未收付金额，请重新输入！")});
        // The refused 60 does not stay in the cell. Left there, it would count as a mark in the
        // build.
        QCOMPARE(cell(f, QStringLiteral("XS02"), "BCSFMoney"), QString());
        typeCell(f, rowOf(f, QStringLiteral("XS02")), colOf(f, "BCSFMoney"), QStringLiteral("30"));
        QCOMPARE(cell(f, QStringLiteral("XS02"), "BCSFMoney"), QStringLiteral("30"));

        // 生成收款单 from the list's menu; the last receipt (乙方's) opens.
        dialogs->clear();
        // The first answer is for the question with the amount, the second for the offer to show
        // the new receipt.
        dialogs->QueueMsgResult(ui::vbOK);
        dialogs->QueueMsgResult(ui::vbYes);
        popups->QueueChoice(5);
        QString opened;
        {
            // The receipt opens as a modal window inside the click below. The hook notes which
            // bill it shows and closes it, so that the click can return.
            forms::ModalHookScope hook([&](forms::Form& form) {
                if (auto* o = qobject_cast<dlgOrder*>(&form); o && o->Context().Order)
                    opened = o->Context().Order->Code;
                form.Unload();
            });
            // The row clicked only places the menu: the build takes the marked rows of the whole
            // list, XS01 as well as XS02.
            clickCell(f, rowOf(f, QStringLiteral("XS02")), colOf(f, "Customer"), Qt::RightButton);
        }
        QCOMPARE(popups->shown().size(), 1);
        QCOMPARE(popups->shown().first().items,
                 (QStringList{QStringLiteral("查看"), QStringLiteral("显示隐藏列"), QStringLiteral("生成收款单"),
                              QStringLiteral("附件管理")}));
        // The 100 ticked for XS01 and the 30 typed for XS02.
        QVERIFY2(dialogs->messages().value(0) == QStringLiteral("本次收款额为:130是否确认收款？"),
                 qPrintable(dialogs->messages().join('|')));
        QCOMPARE(dialogs->messages().value(1), QStringLiteral("已经成功生成收款单，是否查看生成的收款单"));
        QCOMPARE(Column(QStringLiteral("JXC_SFB"), QStringLiteral("CustomerCode"), QStringLiteral("OrderType = 81"), {},
                        QStringLiteral("ID")),
                 (QStringList{QStringLiteral("P01"), QStringLiteral("P02")}));
        // XS03 was not marked, so P01's receipt is for 100 and not for the customer's whole 180.
        QCOMPARE(Column(QStringLiteral("JXC_SFB"), QStringLiteral("TotalPrice"), QStringLiteral("OrderType = 81"), {},
                        QStringLiteral("ID")),
                 (QStringList{QStringLiteral("100"), QStringLiteral("30")}));
        QCOMPARE(opened, Value(QStringLiteral("JXC_SFB"), QStringLiteral("Code"), QStringLiteral("CustomerCode = 'P02'")));
        // The list was read again: what is paid now, no marks.
        QCOMPARE(cell(f, QStringLiteral("XS01"), "WSFMoney"), QStringLiteral("0"));
        // 50 less the 30 just received. XS01 above is down to 0.
        QCOMPARE(cell(f, QStringLiteral("XS02"), "WSFMoney"), QStringLiteral("20"));
        QCOMPARE(cell(f, QStringLiteral("XS02"), "BCSFMoney"), QString());
        QCOMPARE(Value(QStringLiteral("Pub_Customer"), QStringLiteral("TotalYSFMoney"), QStringLiteral("Code = 'P01'")),
                 QStringLiteral("100"));
        f.Unload();
    }

    // Nothing marked: the question with 0, then the guidance, nothing written.
    void nothingMarked_data() { dbtest::AddKindRows(); }
    void nothingMarked()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        // No customer is stored, as this test must end before a bill or a party's total is
        // written.
        QVERIFY(sale(1, QStringLiteral("XS01"), QStringLiteral("P01"), QStringLiteral("甲方"), 100));
        ui::ScriptedDialogsScope dialogs;
        dlgFindOrder f;
        openReceivables(f);
        // The question comes even with an amount of 0, and the operator agrees to it; only then is
        // it found that no row is marked.
        dialogs->QueueMsgResult(ui::vbOK);
        // This time through the tool bar, where the receipts test took the list's menu.
        QVERIFY(clickTool(f, "Build"));
        QCOMPARE(dialogs->messages(),
                 (QStringList{QStringLiteral("本次收款额为:0是否确认收款？"),
                              QStringLiteral("请设置需要收款的内容，单击【收付款】列标志进行收付款操作,也可以在【本次收付款金额】直接输入收款 金额")}));
        QCOMPARE(Count(QStringLiteral("JXC_SFB")), 0);
        f.Unload();
    }

    // Two bills through the grouped template into one PDF; a header-and-lines template refused; the list as a report.
    void printsOfTheList_data() { dbtest::AddKindRows(); }
    void printsOfTheList()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        // The totals 36 and 50 are chosen to give 86, which the printed list must show further
        // down.
        QVERIFY(sale(1, QStringLiteral("XS01"), QStringLiteral("P01"), QStringLiteral("甲方"), 36));
        QVERIFY(sale(2, QStringLiteral("XS02"), QStringLiteral("P02"), QStringLiteral("乙方"), 50));
        QVERIFY(line(1, QStringLiteral("XS01"), QStringLiteral("G1"), 3, 12));
        QVERIFY(line(2, QStringLiteral("XS02"), QStringLiteral("G2"), 5, 10));
        SaveRegSetting(QStringLiteral("OrderListIndex"), QStringLiteral("41"));
        // Both settings are written for each kind before its finder is made, since the row before
        // ended with another template chosen, while the check on cmbFile expects the bill's own.
        SaveRegSetting(QStringLiteral("dlgFindOrdercmbFile41"), QStringLiteral("-1"));
        ui::ScriptedDialogsScope dialogs;
        dlgFindOrder f;
        f.Init(nullptr, 41);
        f.Show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.dtpStart->SetValue(QDateTime(QDate::currentDate().addDays(-10), QTime(0, 0)));
        QVERIFY(clickTool(f, "FindOrder"));
        QCOMPARE(f.grdPage->Rows() - f.grdPage->FixedRows(), 2);

        // The bill's own template holds a header and lines: refused.
        QCOMPARE(f.cmbFile->Text(), QStringLiteral("销售开单.tab"));
        // The refusal comes before a preview is built and concerns the kind of template, not the
        // bills; its message is the only one.
        QVERIFY(f.tbrTop->ClickButtonMenu(QStringLiteral("PrintPreview"), QStringLiteral("PrintAll")));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("系统检测到该报表为主从报表，套打只能打印分组报表形式报表！")});

        // The grouped one: both bills, one after the other, a page each.
        const int grouped = entryOf(f.cmbFile, QStringLiteral("销售开单(套打).tab"));
        QVERIFY(grouped >= 0);
        f.cmbFile->SetListIndex(grouped);
        QCOMPARE(f.RptFileName(), QStringLiteral("销售开单(套打).tab"));
        // PrintSel prints the selected rows, so both bills have to be selected for two pages.
        f.grdPage->SelectAll();
        dialogs->clear();
        QVERIFY(f.tbrTop->ClickButtonMenu(QStringLiteral("PrintPreview"), QStringLiteral("PrintSel")));
        // The same preview window serves both prints of this test: the pointer is taken once and
        // used again for the list after Unload.
        frmPreview* p = frmPreview::instance();
        QVERIFY2(p->BuildResult().ok, qPrintable(p->BuildResult().reason + dialogs->messages().join('|')));
        QCOMPARE(p->PageCount(), 2);
        // The kind is part of the name, so the second data row does not read or overwrite the
        // first one's file.
        const QString pdf = m_out.filePath(QStringLiteral("batch-%1.pdf").arg(kind));
        // Printing first asks a question and then for the name of the file; both answers have to
        // be waiting before PrintShown.
        dialogs->QueueMsgResult(ui::vbYes);
        dialogs->QueueText(pdf);
        QVERIFY(p->PrintShown());
        int pages = 0;
        // Two pages with something on them out of two in all, so neither is blank and no empty one
        // follows.
        QCOMPARE(InkedPages(pdf, &pages), 2);
        QCOMPARE(pages, 2);
        const QString text = PdfText(pdf);
        for (const QString& want : {QStringLiteral("XS01"), QStringLiteral("XS02"), QStringLiteral("G1"), QStringLiteral("G2"),
                                    QStringLiteral("甲方"), QStringLiteral("乙方")})
            QVERIFY2(text.contains(want), qPrintable(want + QStringLiteral(" not in: ") + text));
        // The bills must come out in the order of the list, not merely both be there.
        QVERIFY(text.indexOf(QStringLiteral("XS01")) < text.indexOf(QStringLiteral("XS02")));
        p->Unload();

        // The list as a report: its period, the maker, the listed bills and their total.
        f.cmbFile->SetListIndex(entryOf(f.cmbFile, QStringLiteral("销售开单列表.tab")));
        dialogs->clear();
        QVERIFY(f.tbrTop->ClickButtonMenu(QStringLiteral("PrintPreview"), QStringLiteral("PrintList")));
        QVERIFY2(p->BuildResult().ok, qPrintable(p->BuildResult().reason + dialogs->messages().join('|')));
        const QString list = m_out.filePath(QStringLiteral("list-%1.pdf").arg(kind));
        dialogs->QueueMsgResult(ui::vbYes);
        dialogs->QueueText(list);
        QVERIFY(p->PrintShown());
        const QString listText = PdfText(list);
        // The dates are the start set above and today as the end, Admin is the maker, and 86 is
        // the sum of the two bills.
        for (const QString& want : {QStringLiteral("XS01"), QStringLiteral("XS02"), QStringLiteral("Admin"), QStringLiteral("86"),
                                    QDate::currentDate().addDays(-10).toString(Qt::ISODate),
                                    QDate::currentDate().toString(Qt::ISODate)})
            QVERIFY2(listText.contains(want), qPrintable(want + QStringLiteral(" not in: ") + listText));
        p->Unload();
        f.Unload();
    }

    // The approval list: a decision and a settlement whose update fails
    // leave the list and the database as they were; the operator is told.
    void projectCommandsOnFailure_data() { dbtest::AddKindRows(); }
    void projectCommandsOnFailure()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(Exec(QStringLiteral("Insert Into HTB (ID, Code, Name, GCType) Values (5, 'XM1', '一号工程', '储罐')")));
        QVERIFY(Exec(QStringLiteral("Insert Into HT_AUTHTemp (ID, AuthRequire, OrderType, OrderCaption, NeedAuth) "
                                    "Values (1, '必须', 4200, '图纸', 1)")));
        QVERIFY(Exec(QStringLiteral("Insert Into HT_File (ID, Code, Name) Values (7, 'D7', '图纸')")));
        // The keys tie the rows together: the approval points to drawing 7 in HT_File and to
        // project 5, which is XM1 in HTB, and its type 4200 is the one in the approval template.
        QVERIFY(Exec(QStringLiteral("Insert Into HT_Auth (ID, OrderID, OrderType, OrderCaption, TableName, ObjID, HTCode) "
                                    "Values (3, 7, 4200, '图纸', 'HT_File', 5, 'XM1')")));
        ProjectPicker picker;
        picker.id = 5;
        // Puts the former pickers back when the test ends, also when a check fails halfway. Being
        // declared after the picker, it is destroyed before it, so the installed pointer never
        // outlives its object.
        struct Restore {
            PickerService* before;
            ~Restore() { InstallPickers(before); }
        } restore{InstallPickers(&picker)};
        ui::ScriptedDialogsScope dialogs;
        cmdbars::ScriptedPopupsScope popups;
        dlgFindOrder f;
        f.InitAuth();
        f.SetMsgID(1473);
        f.Show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // The button asks the installed picker for a project, and the finder then lists that
        // project's approvals, here a single row.
        QTest::mouseClick(f.cmdSelHT->View(), Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(f.ProjName(), QStringLiteral("一号工程"));
        const int row = f.grdPage->FixedRows();
        QVERIFY(row < f.grdPage->Rows());
        QCOMPARE(f.grdPage->TextMatrix(row, colOf(f, "OrderCaption")), QStringLiteral("图纸"));

        // The settlement is held back while the drawing is not agreed.
        QTest::mouseClick(f.cmdAudid->View(), Qt::LeftButton);
        // Only this message appears: as long as an approval is open, the question whether to
        // settle is not even asked.
        QCOMPARE(dialogs->messages(),
                 QStringList{QStringLiteral("[图纸]还有未审核的项目，请先审核完毕再进行项目结算！")});

        // The decision, with the register refusing it: nothing changes but the message.
        QVERIFY(FailWritesOf(QStringLiteral("HT_Auth")));
        // Plays the operator in the input window: the text is chosen and the result set before the
        // window is closed, because the caller reads them afterwards. It serves both attempts.
        const auto agree = [](forms::Form& form) {
            auto* d = qobject_cast<dlgInput*>(&form);
            QVERIFY(d);
            d->cmbEdit->SetText(QStringLiteral("同意"));
            d->mRet = 1;
            form.Unload();
        };
        dialogs->clear();
        popups->QueueChoice(9);
        {
            forms::ModalHookScope hook(agree);
            clickCell(f, row, colOf(f, "OrderCaption"), Qt::RightButton);
        }
        // Stopped before the checks, as one that fails would leave the test with the table still
        // refusing writes, and the second attempt has to get through.
        QVERIFY(StopFailing(QStringLiteral("HT_Auth")));
        QCOMPARE(popups->shown().value(0).items.value(2), QStringLiteral("审核"));
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY2(dialogs->messages().first().startsWith(QStringLiteral("审核结果未能保存")), qPrintable(dialogs->messages().first()));
        QCOMPARE(f.grdPage->TextMatrix(row, colOf(f, "AuthResult")), QString());
        // The decision goes to the drawing as well as to the approval. With the approval refused,
        // the drawing must not keep it either, so its result is still null.
        QCOMPARE(Value(QStringLiteral("HT_File"), QStringLiteral("AuthResult"), QStringLiteral("ID = 7")), QStringLiteral("<null>"));

        // Written this time: the row shows it.
        dialogs->clear();
        popups->QueueChoice(9);
        {
            forms::ModalHookScope hook(agree);
            clickCell(f, row, colOf(f, "OrderCaption"), Qt::RightButton);
        }
        // Silence is part of the result: a decision that was stored brings no message.
        QCOMPARE(dialogs->messages(), QStringList{});
        QCOMPARE(f.grdPage->TextMatrix(row, colOf(f, "AuthResult")), QStringLiteral("同意"));
        QCOMPARE(f.grdPage->TextMatrix(row, colOf(f, "AuthMan")), QStringLiteral("Admin"));
        QCOMPARE(Value(QStringLiteral("HT_Auth"), QStringLiteral("AuthResult"), QStringLiteral("ID = 3")), QStringLiteral("同意"));

        // The settlement, with the project table refusing it: told, not settled.
        QVERIFY(FailWritesOf(QStringLiteral("HTB")));
        dialogs->clear();
        // Now that the drawing is agreed, the settlement gets as far as its question, which
        // therefore needs an answer.
        dialogs->QueueMsgResult(ui::vbYes);
        QTest::mouseClick(f.cmdAudid->View(), Qt::LeftButton);
        QVERIFY(StopFailing(QStringLiteral("HTB")));
        QCOMPARE(dialogs->messages().value(0), QStringLiteral("是否要对项目【一号工程】进行项目结算,单击是将结算！"));
        // The second message is the report of the failure, after the question; the state below has
        // to be null still.
        QVERIFY2(dialogs->messages().value(1).startsWith(QStringLiteral("项目结算未能保存")),
                 qPrintable(dialogs->messages().join('|')));
        QCOMPARE(Value(QStringLiteral("HTB"), QStringLiteral("WGState"), QStringLiteral("ID = 5")), QStringLiteral("<null>"));
        dialogs->clear();
        dialogs->QueueMsgResult(ui::vbYes);
        QTest::mouseClick(f.cmdAudid->View(), Qt::LeftButton);
        // Only the question this time, with no failure after it. The form could be used again
        // after the failed attempt without being reopened.
        QCOMPARE(dialogs->messages().size(), 1);
        QCOMPARE(Value(QStringLiteral("HTB"), QStringLiteral("WGState"), QStringLiteral("ID = 5")), QStringLiteral("完工"));
        f.Unload();
    }
};

int main(int argc, char** argv)
{
    // Real windows and widgets are shown here, so the full application object is needed, and
    // before the first of them is made.
    QApplication app(argc, argv);
    TstFindPayWindow t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_find_pay_window.moc"
