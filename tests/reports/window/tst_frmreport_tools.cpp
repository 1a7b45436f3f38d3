// The report window's tool bar, tree menu and printing driven as the
// operator does, today given by the test's clock: the date presets of the
// 查询 drop-down and the business-day start, the page size typed while a
// result is shown and the pages stepped through, the group commands of the
// tree menu, the print of the list and of the chart into PDF files, the
// bill behind a row in view mode and the cells that take typing.
#include "reports/forms/frmReport.h"
#include "PdfSupport.h"
#include "TestSupport.h"
#include "bills/BillTestSupport.h"
#include "bills/forms/dlgOrder.h"
#include "browse/forms/Module.h"
#include "controls/SettingsHome.h"
#include "core/Session.h"
#include "core/ui/ModuleWindows.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "grids/GridSetup.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/tree/TreeModel.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "records/forms/dlgInput.h"
#include "records/forms/dlgInputDB.h"
#include "reports/RptPresets.h"
#include "reports/forms/Module.h"
#include "reports/forms/frmPreview.h"
#include "reports/forms/frmReportTools.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace billtest;

namespace {

// The day the clock gives: a Wednesday after 29 February of a leap year.
const QDate kToday(2028, 3, 1);

// One sales bill of one line: code, date and time, amount at 2.
bool sale(int id, const QDateTime& at, double amount)
{
    const QString code = QStringLiteral("XS%1").arg(id, 5, 10, QLatin1Char('0'));
    return Exec(QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, OrderCaption, Code, BillDate, FlagE, Customer, BillMan) "
                               "Values (?, 41, '销售开单', ?, ?, 0, '客户', 'Admin')"),
                {qlonglong(id), code, at}) &&
           Exec(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CKName, CLCode, CLName, Unit, Amount, Price, SumP, IOType, EditFlag) "
                               "Values (?, ?, '总仓', 'A1', '商品1', '个', ?, 2, ?, -1, 0)"),
                {qlonglong(id), code, amount, amount * 2});
}

// 1000 bills on 29 February from 09:00, 30 on 1 March at 07:00 (before a
// day start of 08:00), 20 in the week before (Monday 21 to Sunday 27).
bool salesAroundToday()
{
    if (!Db().BeginTrans())
        return false;
    int id = 0;
    for (int i = 0; i < 1000; ++i)
        if (!sale(++id, QDateTime(QDate(2028, 2, 29), QTime(9, 0)).addSecs(i), 1))
            return false;
    for (int i = 0; i < 30; ++i)
        if (!sale(++id, QDateTime(kToday, QTime(7, 0)).addSecs(i), 1))
            return false;
    for (int i = 0; i < 20; ++i)
        if (!sale(++id, QDateTime(QDate(2028, 2, 21 + i % 7), QTime(12, 0)), 1))
            return false;
    return Db().CommitTrans();
}

void allowOperator()
{
    UserPerms().Clear();
    UserPerms().SetPermUserID(LoginUser().UserID);
    clsPerm reports;
    reports.UserID = LoginUser().UserID;
    reports.MsgID = 100000 + SoftParm().SoftID;
    reports.PermString = QStringLiteral("|9006|9008|");
    UserPerms().Set(reports);
    clsPerm groups; // the group-tree editing
    groups.UserID = LoginUser().UserID;
    groups.MsgID = 1034;
    groups.PermString = QStringLiteral("AAAAAAAAAA");
    UserPerms().Set(groups);
}

QToolButton* toolButton(QWidget* w, const QString& text)
{
    for (QToolBar* bar : w->findChildren<QToolBar*>())
        for (QAction* a : bar->actions())
            if (a->text() == text)
                return qobject_cast<QToolButton*>(bar->widgetForAction(a));
    return nullptr;
}

bool clickButton(QWidget* w, const QString& text)
{
    QToolButton* b = toolButton(w, text);
    if (!b)
        return false;
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() / 3, b->height() / 2));
    return true;
}

// Opens the drop-down of a tool-bar button with a click on its arrow and
// clicks the item of that caption in the menu shown.
bool clickMenuItem(QWidget* w, const QString& button, const QString& item)
{
    // A rebuild of the bar still to come would take the menu away while it shows.
    QTest::qWait(10);
    QToolButton* b = toolButton(w, button);
    if (!b || b->popupMode() != QToolButton::MenuButtonPopup)
        return false;
    // The menu is answered as soon as it shows (the press may return only
    // once it closed): the item's row is clicked, or the menu closed.
    auto done = std::make_shared<int>(0); // 1 clicked, 2 not offered
    auto timer = new QTimer(w);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, done, item] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        timer->stop();
        timer->deleteLater();
        for (QAction* a : menu->actions())
            if (a->text() == item) {
                *done = 1;
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                return;
            }
        *done = 2;
        menu->close();
    });
    timer->start(20);
    // The arrow part of the button, where the style puts it.
    QStyleOptionToolButton opt;
    opt.initFrom(b);
    opt.rect = b->rect();
    opt.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    opt.features = QStyleOptionToolButton::MenuButtonPopup | QStyleOptionToolButton::HasMenu;
    opt.toolButtonStyle = b->toolButtonStyle();
    opt.iconSize = b->iconSize();
    const QPoint arrow = b->style()->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButtonMenu, b).center();
    QPointer<QToolButton> alive(b);
    QTest::mousePress(b, Qt::LeftButton, {}, arrow);
    if (alive)
        QTest::mouseRelease(b, Qt::LeftButton, {}, arrow);
    for (int i = 0; i < 200 && *done == 0; ++i)
        QTest::qWait(20);
    if (*done == 0) {
        timer->stop();
        timer->deleteLater();
    }
    QCoreApplication::processEvents();
    return *done == 1;
}

QRect nodeRect(frmReport& f, const QString& key, tree::TreeView** viewOut)
{
    auto* view = f.findChild<tree::TreeView*>();
    *viewOut = view;
    if (!view || !f.treeGroup->Nodes().Exists(key))
        return {};
    const QModelIndex index = view->indexOfNode(f.treeGroup->Nodes().Item(key));
    view->scrollTo(index);
    return view->visualRect(index);
}

bool clickNode(frmReport& f, const QString& key, Qt::MouseButton button = Qt::LeftButton)
{
    tree::TreeView* view = nullptr;
    const QRect r = nodeRect(f, key, &view);
    if (!r.isValid())
        return false;
    QTest::mouseClick(view->viewport(), button, {}, r.center());
    return true;
}

// Replaces the text of a text box as typed: all selected, the new keys.
void typeInto(forms::TextBox* box, const QString& text)
{
    auto* line = qobject_cast<QLineEdit*>(box->View());
    QVERIFY(line);
    line->setFocus();
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(line, Qt::Key_Delete);
    else
        QTest::keyClicks(line, text);
}

QDateTime at(const QDate& d, int h = 0, int m = 0, int s = 0) { return QDateTime(d, QTime(h, m, s)); }

// The type-list editor's calls, kept for the test.
class TemplateEditorRecorder : public TypeSetWindow {
public:
    Result Init(const QString&, db::Connection*, const QString&, bool) override { return Result::Ok(); }
    void SetMsgID(long) override {}
    void Show(int modal, QWidget*) override { calls << QStringLiteral("Show(%1)").arg(modal); }
    Result InitEx(long typeID, const QString& key) override
    {
        calls << QStringLiteral("InitEx(%1,%2)").arg(typeID).arg(key);
        return Result::Ok();
    }
    QStringList calls;
};
class TemplateEditorOpeners : public WindowOpeners {
public:
    TypeSetWindow& TypeSet() override { return editor; }
    TemplateEditorRecorder editor;
};

} // namespace

class TstFrmReportTools : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<testsupport::ProgramFolder> m_prog;
    std::unique_ptr<testsupport::SettingsHome> m_settings;
    ReportsModule m_module;
    BrowseModule m_browse;
    QTemporaryDir m_out;

    frmReport* open(long id, bool nav, int debug = 0)
    {
        frmReport* f = frmReport::instance();
        if (!f->Init(id, QStringLiteral("AnlyList"), nav ? SoftParm().RptStrIndex : QString(), nav).ok)
            return nullptr;
        f->SetParm(debug);
        f->Show(forms::vbModeless, nullptr);
        f->resize(1200, 800);
        return f;
    }

private slots:
    void initTestCase()
    {
        m_prog = std::make_unique<testsupport::ProgramFolder>(true);
        m_settings = std::make_unique<testsupport::SettingsHome>();
        SysSetting().DftPathRpt = testsupport::ProgramFolder::builtProgramDir() + QStringLiteral("/Report");
        QVERIFY(OpenDbSys());
        InitGridDispFromDB();
        m_module.Install(InstalledServices());
        // The module above the report window installs the export, the group
        // editing and the view-mode bill form it uses.
        m_browse.Install(InstalledServices());
        QVERIFY(InstalledReportWindowTools().exportGrid && InstalledReportWindowTools().moveGroup &&
                InstalledReportWindowTools().viewBill && InstalledReportWindowTools().issueFromGrid);
    }

    // 生成领用单 of the grid's menu hands the report grid to the issue bill maker.
    void issueFromGoodsUse()
    {
        OPEN_REUSED_BILL_SET(m_scratch, db::KindFile, (QStringList{QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_IOCKCJB")}));
        allowOperator();
        ui::ScriptedDialogsScope dialogs;
        const ReportWindowTools installed = InstalledReportWindowTools();
        const auto restore = qScopeGuard([installed] { InstallReportWindowTools(installed); });
        grid::GridModel* handed = nullptr;
        ReportWindowTools t = installed;
        t.issueFromGrid = [&handed](grid::GridModel* g) { handed = g; };
        InstallReportWindowTools(t);
        frmReport* f = open(2, true);
        f->ExecuteCommand(9);
        QCOMPARE(handed, f->grdPage);
        QVERIFY(dialogs->messages().isEmpty());
    }
    void cleanupTestCase()
    {
        if (frmReport::instance()->IsLoaded())
            frmReport::instance()->Unload();
        InstalledServices().Provide<ReportWindowService>(nullptr);
        CurrentSession().Reset();
        CloseSysDbs();
        m_settings.reset();
        m_prog.reset();
    }
    void cleanup()
    {
        if (frmReport::instance()->IsLoaded())
            frmReport::instance()->Unload();
        if (frmPreview::instance()->IsLoaded())
            frmPreview::instance()->Unload();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<dlgOrder*>(w))
                d->Unload();
        SaveRegSetting(QStringLiteral("DayTimeStart"), QStringLiteral("00:00:00"));
        SaveRegSetting(QStringLiteral("frmReportPageSize"), 600);
    }

    // A group selected refuses every preset; on the report the presets set
    // the pickers from the clock's day and run; the business-day start moves
    // the day presets; the page size typed follows at once.
    void presetsAndPaging_data() { dbtest::AddKindRows(); }
    void presetsAndPaging()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, (QStringList{QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_IOCKCJB")}));
        QVERIFY(salesAroundToday());
        allowOperator();
        RptClockScope clock(kToday);
        ui::ScriptedDialogsScope dialogs;
        frmReport* f = open(2, true);
        QVERIFY(f);
        QCOMPARE(f->treeGroup->SelectedItem().Key(), QStringLiteral("2K"));

        // On the group: the message, nothing run, the pickers of no panel touched.
        QVERIFY(clickMenuItem(f, QStringLiteral("查询"), QStringLiteral("昨天报表")));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("请选择 要查询的报表！")});
        QCOMPARE(f->grdPage->Rows(), f->grdPage->FixedRows());
        dialogs->clear();

        QVERIFY(clickNode(*f, QStringLiteral("9006K")));
        QCOMPARE(f->ID(), 9006L);
        QCOMPARE(f->SqlConType(), 0L);
        const int fixed = f->grdPage->FixedRows();

        // 昨天报表: 29 February, the whole day; 1000 bills on two pages of 600.
        QVERIFY(clickMenuItem(f, QStringLiteral("查询"), QStringLiteral("昨天报表")));
        QCOMPARE(f->dtpStart[0]->DateTime(), at(QDate(2028, 2, 29)));
        QCOMPARE(f->dtpEnd[0]->DateTime(), at(QDate(2028, 2, 29), 23, 59, 59));
        QTRY_VERIFY(!f->CountPending());
        QCOMPARE(f->RecordCount(), qint64(1000));
        QCOMPARE(f->PageInfo(), QStringLiteral("当前页[1]共[2]页：共[1000]条记录"));

        // 100 typed into the page-size box: the page count follows at once,
        // 后页 shows records 101 to 200.
        typeInto(f->txtPageSize, QStringLiteral("100"));
        QCOMPARE(f->PageSize(), 100L);
        QCOMPARE(f->PageCount(), 10L);
        QCOMPARE(f->PageInfo(), QStringLiteral("当前页[1]共[10]页：共[1000]条记录"));
        QVERIFY(clickButton(f, QStringLiteral("后页")));
        QCOMPARE(f->CurPage(), 2L);
        QCOMPARE(f->grdPage->Rows(), fixed + 100 + 1); // and the totals row
        QCOMPARE(f->grdPage->TextMatrix(fixed, 0), QStringLiteral("101"));
        QCOMPARE(f->grdPage->TextMatrix(f->grdPage->Rows() - 2, 0), QStringLiteral("200"));
        QCOMPARE(f->PageInfo(), QStringLiteral("当前页[2]共[10]页"));

        // On page 2 at 100 a page, 300 keeps the rows shown on page 1 of 4.
        typeInto(f->txtPageSize, QStringLiteral("300"));
        QCOMPARE(f->CurPage(), 1L);
        QCOMPARE(f->PageCount(), 4L);
        QVERIFY(clickButton(f, QStringLiteral("末页")));
        QCOMPARE(f->CurPage(), 4L);
        QCOMPARE(f->grdPage->Rows(), fixed + 100 + 1);
        QCOMPARE(f->grdPage->TextMatrix(fixed, 0), QStringLiteral("901"));
        // The row-number column holds the page's last number, 1000, whole.
        QCOMPARE(f->grdPage->TextMatrix(f->grdPage->Rows() - 2, 0), QStringLiteral("1000"));
        QVERIFY2(f->grdPage->ColWidth(0) >= 125 * 5, qPrintable(QString::number(f->grdPage->ColWidth(0))));

        // 0, a negative size or no number is refused: the size before stays
        // and the box gets it back when the operator leaves it.
        for (const QString& bad : {QStringLiteral("0"), QStringLiteral("-5"), QString()}) {
            typeInto(f->txtPageSize, bad);
            QCOMPARE(f->PageSize(), 300L);
            QCOMPARE(f->PageCount(), 4L);
            f->grdPage->SetRow(fixed);
            f->findChild<grid::GridView*>()->setFocus();
            QCOMPARE(f->txtPageSize->Text(), QStringLiteral("300"));
        }
        QVERIFY(clickButton(f, QStringLiteral("首页")));
        QCOMPARE(f->grdPage->Rows(), fixed + 300 + 1);
        QCOMPARE(dialogs->messages(), QStringList{});

        // 当日报表 from midnight: the 30 bills of 07:00, shown whole.
        QVERIFY(clickMenuItem(f, QStringLiteral("查询"), QStringLiteral("当日报表")));
        QCOMPARE(f->dtpStart[0]->DateTime(), at(kToday));
        QCOMPARE(f->RecordCount(), qint64(30));
        // 上周报表: Monday 21 to Sunday 27 February.
        QVERIFY(clickMenuItem(f, QStringLiteral("查询"), QStringLiteral("上周报表")));
        QCOMPARE(f->dtpStart[0]->DateTime(), at(QDate(2028, 2, 21)));
        QCOMPARE(f->dtpEnd[0]->DateTime(), at(QDate(2028, 2, 27), 23, 59, 59));
        QCOMPARE(f->RecordCount(), qint64(20));

        // 设置班次时间: 25:00 is refused, 08:00 taken and kept.
        const auto answerShift = [](const QString& typed) {
            return [typed](forms::Form& form) {
                auto* d = qobject_cast<dlgInput*>(&form);
                QVERIFY(d);
                QCOMPARE(d->Caption(), QStringLiteral("设置当班时间段"));
                d->txtEdit->SetText(typed);
                d->cmdOK->OperatorClick();
            };
        };
        {
            forms::ModalHookScope hook(answerShift(QStringLiteral("25:00")));
            QVERIFY(clickMenuItem(f, QStringLiteral("设置"), QStringLiteral("设置班次时间")));
        }
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("输入的不是有效的时间格式，请重新输入！")});
        QCOMPARE(f->DayTimeStart(), QStringLiteral("00:00:00"));
        dialogs->clear();
        {
            forms::ModalHookScope hook(answerShift(QStringLiteral(" 8:00 ")));
            QVERIFY(clickMenuItem(f, QStringLiteral("设置"), QStringLiteral("设置班次时间")));
        }
        QCOMPARE(dialogs->messages(), QStringList{});
        QCOMPARE(f->DayTimeStart(), QStringLiteral("08:00:00"));
        QCOMPARE(GetRegSetting(QStringLiteral("DayTimeStart"), QString()).toString(), QStringLiteral("08:00:00"));
        QCOMPARE(f->RecordCount(), qint64(20)); // nothing rerun

        // From 08:00 the bills of 07:00 belong to yesterday's business day.
        QVERIFY(clickMenuItem(f, QStringLiteral("查询"), QStringLiteral("昨天报表")));
        QCOMPARE(f->dtpStart[0]->DateTime(), at(QDate(2028, 2, 29), 8));
        QCOMPARE(f->dtpEnd[0]->DateTime(), at(kToday, 7, 59, 59));
        QTRY_VERIFY(!f->CountPending());
        QCOMPARE(f->RecordCount(), qint64(1030));
        QCOMPARE(f->PageCount(), 4L); // at the 300 a page typed before
        QVERIFY(clickMenuItem(f, QStringLiteral("查询"), QStringLiteral("当日报表")));
        QCOMPARE(f->RecordCount(), qint64(0));
        // 本季度: the whole first quarter.
        QVERIFY(clickMenuItem(f, QStringLiteral("查询"), QStringLiteral("本季度")));
        QCOMPARE(f->dtpStart[0]->DateTime(), at(QDate(2028, 1, 1), 8));
        QCOMPARE(f->dtpEnd[0]->DateTime(), at(QDate(2028, 4, 1), 7, 59, 59));
        QTRY_VERIFY(!f->CountPending());
        QCOMPARE(f->RecordCount(), qint64(1050));
        QCOMPARE(dialogs->messages(), QStringList{});
        f->Unload();
    }

    // 设置 opens the default report templates in the type-list editor, and
    // its item 设置缺省报表 the same editor at the report shown; both modeless.
    void templateEditor()
    {
        OPEN_REUSED_BILL_SET(m_scratch, db::KindFile, (QStringList{QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_IOCKCJB")}));
        allowOperator();
        ui::ScriptedDialogsScope dialogs;
        TemplateEditorOpeners openers;
        WindowOpeners* before = InstallOpeners(&openers);
        const auto restore = qScopeGuard([before] { InstallOpeners(before); });
        frmReport* f = open(2, true);
        QVERIFY(f);
        QVERIFY(clickButton(f, QStringLiteral("设置")));
        QCOMPARE(openers.editor.calls,
                 (QStringList{QStringLiteral("InitEx(28,)"), QStringLiteral("Show(%1)").arg(forms::vbModeless)}));
        openers.editor.calls.clear();
        QVERIFY(clickMenuItem(f, QStringLiteral("设置"), QStringLiteral("设置缺省报表")));
        QCOMPARE(openers.editor.calls,
                 (QStringList{QStringLiteral("InitEx(28,2K)"), QStringLiteral("Show(%1)").arg(forms::vbModeless)}));
        QVERIFY(dialogs->messages().isEmpty());
    }

    // The tree menu by a right click: its entries without and with debug
    // mode; 下移 and 上移 reorder the reports in the tree and in AnlyList;
    // 修改报表名称 renames one; 增加子分组 adds a group under a folder.
    void treeMenu()
    {
        OPEN_REUSED_BILL_SET(m_scratch, db::KindFile, (QStringList{QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_IOCKCJB")}));
        allowOperator();
        db::Connection& sys = *gDbSys();
        const auto orderOf = [&sys](long id) {
            db::RecordsetPtr rs = sys.OpenRecordset(QStringLiteral("Select OrderNo From AnlyList Where ID=?"), {qlonglong(id)});
            return rs && !rs->Eof() ? rs->Value(0).toLongLong() : -1;
        };
        const qlonglong maxID = [&sys] {
            db::RecordsetPtr rs = sys.OpenRecordset(QStringLiteral("Select Max(ID) From AnlyList"));
            return rs && !rs->Eof() ? rs->Value(0).toLongLong() : 0;
        }();
        // The rows as they were, for the tests after this one.
        QVERIFY(sys.Execute(QStringLiteral("Create Temp Table vb_keep As Select ID, OrderNo, Name, SqlQuery From AnlyList")));
        const auto restore = qScopeGuard([&sys, maxID] {
            sys.Execute(QStringLiteral("Delete From AnlyList Where ID>?"), {maxID});
            sys.Execute(QStringLiteral("Update AnlyList Set OrderNo=(Select K.OrderNo From vb_keep K Where K.ID=AnlyList.ID), "
                                       "Name=(Select K.Name From vb_keep K Where K.ID=AnlyList.ID), "
                                       "SqlQuery=(Select K.SqlQuery From vb_keep K Where K.ID=AnlyList.ID)"));
            sys.Execute(QStringLiteral("Drop Table vb_keep"));
        });
        ui::ScriptedDialogsScope dialogs;
        cmdbars::ScriptedPopupsScope popups;
        frmReport* f = open(2, true);
        QVERIFY(f);
        QVERIFY(clickNode(*f, QStringLiteral("9006K")));
        const tree::Node first = f->treeGroup->Nodes().Item(QStringLiteral("9006K"));
        const tree::Node next = first.Next();
        QVERIFY(!next.IsNothing());
        const QString nextKey = next.Key();
        const long nextID = long(nextKey.left(nextKey.size() - 1).toLong());
        QVERIFY(orderOf(9006) < orderOf(nextID));

        // 下移 from the menu of a right click.
        popups->QueueChoice(1042);
        QVERIFY(clickNode(*f, QStringLiteral("9006K"), Qt::RightButton));
        QCOMPARE(popups->shown().size(), 1);
        QCOMPARE(popups->shown().last().ids, (QList<int>{1038, 1041, 1042, 8, 7, 13, 14}));
        QCOMPARE(f->treeGroup->Nodes().Item(nextKey).Next().Key(), QStringLiteral("9006K"));
        QVERIFY(orderOf(9006) > orderOf(nextID));
        // 上移 puts it back.
        popups->QueueChoice(1041);
        QVERIFY(clickNode(*f, QStringLiteral("9006K"), Qt::RightButton));
        QCOMPARE(f->treeGroup->Nodes().Item(QStringLiteral("9006K")).Next().Key(), nextKey);
        QVERIFY(orderOf(9006) < orderOf(nextID));

        // 修改报表名称: the name asked in the group dialog, the question, then stored.
        {
            forms::ModalHookScope hook([](forms::Form& form) {
                auto* d = qobject_cast<dlgInputDB*>(&form);
                QVERIFY(d);
                d->txtName->SetText(QStringLiteral("销售明细表'改"));
                d->cmdOK->OperatorClick();
            });
            dialogs->QueueMsgResult(ui::vbYes);
            popups->QueueChoice(1038);
            QVERIFY(clickNode(*f, QStringLiteral("9006K"), Qt::RightButton));
        }
        QCOMPARE(f->treeGroup->Nodes().Item(QStringLiteral("9006K")).Text(), QStringLiteral("销售明细表'改"));
        {
            db::RecordsetPtr rs = sys.OpenRecordset(QStringLiteral("Select Name From AnlyList Where ID=9006"));
            QVERIFY(rs && !rs->Eof());
            QCOMPARE(rs->Text(QStringLiteral("Name")), QStringLiteral("销售明细表'改"));
        }
        f->Unload();

        // In debug mode the menu adds the group entries; 增加子分组 on the folder.
        f = open(2, true, 1);
        QVERIFY(f);
        popups->clear();
        {
            forms::ModalHookScope hook([](forms::Form& form) {
                auto* d = qobject_cast<dlgInputDB*>(&form);
                QVERIFY(d);
                d->txtCode->SetText(QStringLiteral("R99"));
                d->txtName->SetText(QStringLiteral("新分组"));
                d->cmdOK->OperatorClick();
            });
            popups->QueueChoice(1036);
            QVERIFY(clickNode(*f, QStringLiteral("2K"), Qt::RightButton));
        }
        QCOMPARE(popups->shown().last().ids, (QList<int>{1035, 1036, 1037, 1038, 1041, 1042, 8, 7, 13, 14}));
        {
            db::RecordsetPtr rs = sys.OpenRecordset(QStringLiteral("Select ID, ParentID From AnlyList Where Name=?"),
                                                    {QStringLiteral("新分组")});
            QVERIFY(rs && !rs->Eof());
            QCOMPARE(rs->Value(1).toLongLong(), qlonglong(2));
            QVERIFY(f->treeGroup->Nodes().Exists(QString::number(rs->Value(0).toLongLong()) + QLatin1Char('K')));
        }
        QCOMPARE(popups->problems(), QStringList{});

        // The statement box of debug mode: its text goes into the row when
        // the box is validated, apostrophes and all; the window keeps
        // running the statement it loaded.
        QVERIFY(clickNode(*f, QStringLiteral("9006K")));
        QVERIFY(f->txtSql->Visible());
        const QString loaded = f->Def().SqlQuery;
        dialogs->clear();
        f->txtSql->SetText(loaded + QStringLiteral(" -- 'ABC'"));
        bool cancel = false;
        emit f->txtSql->Validate(cancel); // the box is left
        QVERIFY(!cancel);
        {
            db::RecordsetPtr rs = sys.OpenRecordset(QStringLiteral("Select SqlQuery From AnlyList Where ID=9006"));
            QVERIFY(rs && !rs->Eof());
            QCOMPARE(rs->Text(QStringLiteral("SqlQuery")), loaded + QStringLiteral(" -- 'ABC'"));
        }
        QCOMPARE(f->Def().SqlQuery, loaded);
        QCOMPARE(dialogs->messages(), QStringList{});
        f->Unload();
    }

    // 打印 with a company code twice (the later value wins, nothing fails)
    // into a PDF file with ink on every page; the chart page printed as its
    // picture; a double-click opens the bill of the row in view mode; typing
    // is taken in the name column only.
    void printAndRows_data() { dbtest::AddKindRows(); }
    void printAndRows()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind,
                             (QStringList{QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_IOCKCJB"), QStringLiteral("Sys_Info")}));
        QVERIFY(salesAroundToday());
        QVERIFY(Exec(QStringLiteral("Insert Into Sys_Info (ID, OrderNo, Code, Name, Cont) Values (1, 1, 'Company', '公司', '旧名称')")));
        QVERIFY(Exec(QStringLiteral("Insert Into Sys_Info (ID, OrderNo, Code, Name, Cont) Values (2, 2, 'company', '公司', '维尔博商贸')")));
        allowOperator();
        RptClockScope clock(kToday);
        ui::ScriptedDialogsScope dialogs;
        frmReport* f = open(9006, false);
        QVERIFY(f);
        QVERIFY(clickMenuItem(f, QStringLiteral("查询"), QStringLiteral("上周报表")));
        QCOMPARE(f->RecordCount(), qint64(20));

        QVERIFY(clickButton(f, QStringLiteral("打印")));
        frmPreview* p = frmPreview::instance();
        QVERIFY(p->IsShown());
        QCOMPARE(p->Parms().Text(QStringLiteral("l_company")), QStringLiteral("维尔博商贸"));
        QCOMPARE(p->Parms().Text(QStringLiteral("begindate")), f->dtpStart[0]->Text());
        QVERIFY2(p->BuildResult(), qPrintable(p->BuildResult().reason));
        const QString pdf = m_out.filePath(QStringLiteral("list-%1.pdf").arg(kind));
        dialogs->QueueMsgResult(ui::vbYes);
        dialogs->QueueText(pdf);
        QVERIFY(p->PrintShown());
        QVERIFY(p->PrintSent());
        int pages = 0;
        const int inked = pdfsupport::InkedPages(pdf, &pages);
        QVERIFY(pages >= 1);
        QCOMPARE(inked, pages);
        QVERIFY(pdfsupport::PdfText(pdf).contains(QStringLiteral("XS01031")));
        p->Unload();
        // Only the printer question (no printer here: into a PDF file).
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("没有可用的打印机，是否打印到PDF文件？")});
        dialogs->clear();

        // 导出: the export dialog of the grid; CSV into the test's folder.
        {
            const QString folder = m_out.filePath(QStringLiteral("export-%1").arg(kind));
            QVERIFY(QDir().mkpath(folder));
            forms::ModalHookScope hook([folder](forms::Form& form) {
                auto* kind = qobject_cast<forms::ComboBox*>(form.Controls().Item(QStringLiteral("lstType")));
                auto* dir = qobject_cast<forms::ComboBox*>(form.Controls().Item(QStringLiteral("cmbFilePath")));
                auto* file = qobject_cast<forms::TextBox*>(form.Controls().Item(QStringLiteral("txtFileName")));
                auto* ok = qobject_cast<forms::CommandButton*>(form.Controls().Item(QStringLiteral("cmdOk")));
                QVERIFY(kind && dir && file && ok);
                kind->ChooseEntry(2); // CSV
                dir->AddItem(folder, 0);
                dir->SetListIndex(0);
                file->SetText(QStringLiteral("rows"));
                ok->OperatorClick();
            });
            dialogs->QueueMsgResult(ui::vbNo); // not opened afterwards
            QVERIFY(clickButton(f, QStringLiteral("导出")));
            QFile written(QDir(folder).filePath(QStringLiteral("rows.csv")));
            QVERIFY(written.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(written.readAll());
            QVERIFY(text.contains(QStringLiteral("XS01031")));
            QVERIFY(text.contains(QStringLiteral("商品1")));
            QCOMPARE(dialogs->messages().size(), 1);
            QVERIFY(dialogs->messages().first().startsWith(QStringLiteral("已成功导出")));
            dialogs->clear();
        }

        // A double-click on a row: its bill in a bill form, view mode.
        const int fixed = f->grdPage->FixedRows();
        auto* grid = f->findChild<grid::GridView*>();
        QVERIFY(grid);
        f->grdPage->SetRow(fixed);
        const QString code = f->grdPage->TextMatrix(fixed, f->grdPage->ColIndex(QStringLiteral("Code")));
        QCOMPARE(code.left(2), QStringLiteral("XS"));
        const QRect cell = grid->CellRect(fixed, f->grdPage->ColIndex(QStringLiteral("CLName")));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        dlgOrder* bill = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<dlgOrder*>(w); d && d->IsShown())
                bill = d;
        QVERIFY(bill);
        QCOMPARE(bill->Context().SeeMode, 1);
        bill->Unload();
        QVERIFY(!f->grdPage->IsEditing());

        // Typing: refused in the quantity, taken (and only shown) in the name.
        f->grdPage->SetRow(fixed);
        f->grdPage->SetCol(f->grdPage->ColIndex(QStringLiteral("Amount")));
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_7);
        QVERIFY(!f->grdPage->IsEditing());
        f->grdPage->SetCol(f->grdPage->ColIndex(QStringLiteral("CLName")));
        QTest::keyClick(grid, Qt::Key_X);
        QVERIFY(f->grdPage->IsEditing());
        QLineEdit* editor = grid->findChild<QLineEdit*>();
        QVERIFY(editor && editor->isVisible());
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(f->grdPage->TextMatrix(fixed, f->grdPage->ColIndex(QStringLiteral("CLName"))), QStringLiteral("x"));
        {
            db::RecordsetPtr rs = Db().OpenRecordset(QStringLiteral("Select Count(*) From JXC_IOCKCJB Where CLName<>'商品1'"));
            QVERIFY(rs && !rs->Eof());
            QCOMPARE(rs->Value(0).toLongLong(), qlonglong(0));
        }
        f->Unload();

        // The chart page prints the chart as its picture.
        f = open(9008, false);
        QVERIFY(f);
        QCOMPARE(f->ResultTab(), 0);
        QVERIFY(clickMenuItem(f, QStringLiteral("查询"), QStringLiteral("建账至今")));
        QVERIFY(f->ChartSlices() > 0);
        QVERIFY(clickButton(f, QStringLiteral("打印")));
        QVERIFY(p->IsShown());
        const QString chartPdf = m_out.filePath(QStringLiteral("chart-%1.pdf").arg(kind));
        dialogs->QueueMsgResult(ui::vbYes);
        dialogs->QueueText(chartPdf);
        QVERIFY(p->PrintShown());
        QVERIFY(p->PrintSent());
        QCOMPARE(pdfsupport::InkedPages(chartPdf, &pages), 1);
        QCOMPARE(pages, 1);
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("没有可用的打印机，是否打印到PDF文件？")});
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TstFrmReportTools t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_frmreport_tools.moc"

