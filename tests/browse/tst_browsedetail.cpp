// The detail pane of the customers' browse form driven through its widgets,
// on sets of both kinds: the related-bill tab lists the customer's sales, a
// double click opens the bill in the bill form, the right button offers the
// detail grid's menu and its 增加 starts a bill for the customer; a bill is
// not deleted from the pane; the contact records are edited in the grid and
// written to their rows by ID, a date cell through its date editor;
// the main list's menu and its 删除, which leaves bills alone; the summary tab;
// the roll-ups after a detail tab's delete.
#include "../TestSupport.h"
#include "../bills/BillTestSupport.h"
#include "../bills/forms/FormTestSupport.h"
#include "BrowseFormSupport.h"
#include "app/Modules.h"
#include "bills/record/clsOrder.h"
#include "browse/forms/dlgCustomer.h"
#include "core/Session.h"
#include "core/SysParm.h"
#include "lookup/Lists.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/panes/TabControl.h"
#include "platform/ui/Dialogs.h"
#include "records/InputContext.h"
#include "records/InputSave.h"
#include <QApplication>
#include <QDateEdit>
#include <QTabBar>
#include <QTest>

using billtest::Exec;
using browsetest::ClickToolButton;

namespace {

const QStringList kTables{QStringLiteral("Pub_CusGroup"), QStringLiteral("Pub_Customer"), QStringLiteral("JXC_IOCK"),
                          QStringLiteral("CRM_RelInfo"), QStringLiteral("RS_Employee")};

// Customers 甲 (with two sales, a receipt that is no sale and two contact
// records) and 乙 (one sale).
bool Fill()
{
    const QStringList statements{
        QStringLiteral("Insert Into Pub_CusGroup (ID, ParentID, OrderNo, Code, Name, RelKey) Values (1, 0, 1, '01', '批发', '1')"),
        QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name, EmpMan) Values (1, 1, 'C1', '甲', '李明'), "
                       "(2, 1, 'C2', '乙', '')"),
        QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code, ObjID, BillDate, Customer, TotalPrice, InOutType) Values "
                       "(1, 41, 'XS001', 1, '2026-12-01 00:00:00', '甲', 100, -1), "
                       "(2, 41, 'XS002', 1, '2026-12-05 00:00:00', '甲', 250.5, -1), "
                       "(3, 41, 'XS003', 2, '2026-12-02 00:00:00', '乙', 80, -1), "
                       "(4, 31, 'CR001', 1, '2026-12-03 00:00:00', '', 60, 1)"),
        QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name, NewDepartMent, Tel) Values "
                       "(2, 0, 'ZY002', '李明', '销售部', '021-60001002')"),
        QStringLiteral("Insert Into CRM_RelInfo (ID, ObjID, RelBeginTime, RelName, RelContent, NextRelDate) Values "
                       "(11, 1, '2026-11-05 10:00:00', '王', '订货意向', '2026-12-10 00:00:00'), "
                       "(12, 1, '2026-12-01 14:30:00', '王', '送样品', '2027-01-05 00:00:00'), "
                       "(13, 2, '2026-11-20 09:15:00', '刘', '补货', Null)"),
    };
    for (const QString& s : statements)
        if (!Exec(s))
            return false;
    return true;
}

// What the bill form was opened with.
struct Opened {
    dlgCustomer* owner = nullptr;
    QString code, customer;
    long type = 0, objID = 0, msgID = 0, id = 0;
};

QStringList Column(grid::GridModel* g, const char* key)
{
    QStringList out;
    const int c = g->ColIndex(QString::fromLatin1(key));
    for (int r = g->FixedRows(); c >= 0 && r < g->Rows(); ++r)
        out << g->TextMatrix(r, c);
    return out;
}

int RowOf(grid::GridModel* g, const char* key, const QString& text)
{
    const int c = g->ColIndex(QString::fromLatin1(key));
    for (int r = g->FixedRows(); c >= 0 && r < g->Rows(); ++r)
        if (g->TextMatrix(r, c) == text)
            return r;
    return -1;
}

void doubleClick(QWidget* target, QPoint p)
{
    QTest::mousePress(target, Qt::LeftButton, {}, p);
    QTest::mouseRelease(target, Qt::LeftButton, {}, p);
    QTest::mouseDClick(target, Qt::LeftButton, {}, p);
    QTest::mouseRelease(target, Qt::LeftButton, {}, p);
    QApplication::processEvents();
}

void typeText(const QString& text)
{
    for (QChar ch : text) {
        QWidget* w = QApplication::focusWidget();
        QVERIFY(w);
        QTest::keyClick(w, ch.toLatin1());
        QApplication::processEvents();
    }
}

void strike(Qt::Key key)
{
    QWidget* w = QApplication::focusWidget();
    QVERIFY(w);
    QTest::keyClick(w, key);
    QApplication::processEvents();
}

} // namespace

class TstBrowseDetail : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    formtest::WindowProgram m_program;
    QList<Opened> m_opened;
    dlgCustomer::PropBillOpener m_before;

    void fill()
    {
        QVERIFY(Fill());
        InitSysParms();
        LoginUser().LoggedIn = true;
    }

    // The customers' form, every customer listed, 甲 current.
    void show(dlgCustomer& f)
    {
        f.Init(2, nullptr);
        f.resize(1300, 900);
        f.Show(forms::vbModeless);
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QApplication::processEvents();
        f.RunSearch(true);
        const int row = RowOf(f.grdPage, "Name", QStringLiteral("甲"));
        QVERIFY(row > 0);
        clickCell(f.grdPageView, f.grdPage, row, "Name");
        QCOMPARE(f.mlngCurID, 1L);
    }

    void clickCell(grid::GridView* view, grid::GridModel* g, int row, const char* key,
                   Qt::MouseButton button = Qt::LeftButton)
    {
        const QRect r = view->CellRect(row, g->ColIndex(QString::fromLatin1(key)));
        QVERIFY(r.isValid());
        QTest::mouseClick(view->viewport(), button, {}, r.center());
        QApplication::processEvents();
    }

    // The detail tab with the caption, chosen with the mouse.
    void chooseTab(dlgCustomer& f, const QString& caption)
    {
        auto* tabs = qobject_cast<panes::TabControl*>(f.Controls().Item(QStringLiteral("TabPropEx"))->View());
        QVERIFY(tabs && tabs->isVisible());
        int index = -1;
        for (int i = 0; i < tabs->tabBar()->count(); ++i)
            if (tabs->tabBar()->tabText(i) == caption)
                index = i;
        QVERIFY2(index >= 0, qPrintable(caption));
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
        QApplication::processEvents();
        QVERIFY(f.mcurProp);
        QCOMPARE(f.mcurProp->TabCaption, caption);
    }

    grid::GridView* propView(dlgCustomer& f)
    {
        return qobject_cast<grid::GridView*>(f.Controls().Item(QStringLiteral("grdProp"))->View());
    }

private slots:
    void initTestCase()
    {
        m_program.Open();
        m_before = dlgCustomer::SetPropBillOpener([this](dlgCustomer& owner, const clsOrderPtr& bill, long type,
                                                         long objID, const QString&, long msgID) {
            m_opened.append({&owner, bill ? bill->Code : QString(), bill ? bill->Customer : QString(), type, objID,
                             msgID, bill ? bill->ID : -1});
        });
    }
    void cleanupTestCase()
    {
        dlgCustomer::SetPropBillOpener(m_before);
        m_program.Close();
    }
    void init() { m_opened.clear(); }

    // The sales tab lists 甲's sales only; a double click opens the row's bill
    // over the form; the right button's 增加 starts a sale for 甲; 删除
    // leaves the bill to the bill form.
    void relatedBills_data() { dbtest::AddKindRows(); }
    void relatedBills()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        fill();
        ui::ScriptedDialogsScope dialogs;
        cmdbars::ScriptedPopupsScope popups;
        dlgCustomer f;
        show(f);
        if (QTest::currentTestFailed())
            return;
        chooseTab(f, QStringLiteral("销售单据"));
        QCOMPARE(Column(f.grdProp, "Code"), (QStringList{"XS002", "XS001"}));
        QCOMPARE(f.grdProp->TextMatrix(f.grdProp->FixedRows(), f.grdProp->ColIndex(QStringLiteral("Customer"))),
                 QStringLiteral("甲"));

        const int row = RowOf(f.grdProp, "Code", QStringLiteral("XS001"));
        doubleClick(propView(f)->viewport(),
                    propView(f)->CellRect(row, f.grdProp->ColIndex(QStringLiteral("Code"))).center());
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened[0].owner, &f);
        QCOMPARE(m_opened[0].code, QStringLiteral("XS001"));
        QCOMPARE(m_opened[0].id, 1L);
        QCOMPARE(m_opened[0].type, 41L);
        QCOMPARE(m_opened[0].objID, 1L);
        QCOMPARE(m_opened[0].customer, QStringLiteral("甲"));

        popups->QueueChoice(1124);
        clickCell(propView(f), f.grdProp, row, "Code", Qt::RightButton);
        QCOMPARE(popups->shown().size(), 1);
        QCOMPARE(popups->shown()[0].items, (QStringList{"增加", "删除", "查看", "-", "导出", "-", "显示隐藏列", "-",
                                                        "设置自定义排列顺序"}));
        QCOMPARE(popups->problems(), QStringList{});
        QCOMPARE(m_opened.size(), 2);
        QCOMPARE(m_opened[1].code, QString());
        QCOMPARE(m_opened[1].id, 0L);
        QCOMPARE(m_opened[1].customer, QStringLiteral("甲"));
        QCOMPARE(m_opened[1].type, 41L);

        popups->QueueChoice(1126);
        clickCell(propView(f), f.grdProp, row, "Code", Qt::RightButton);
        QCOMPARE(dialogs->messages(), QStringList{"单据请双击打开后在单据窗口中删除！"});
        QCOMPARE(billtest::Column(QStringLiteral("JXC_IOCK"), QStringLiteral("Code"), QStringLiteral("ObjID=1"), {},
                                  QStringLiteral("ID")),
                 (QStringList{"XS001", "XS002", "CR001"}));

        // Another customer: its own sale.
        clickCell(f.grdPageView, f.grdPage, RowOf(f.grdPage, "Name", QStringLiteral("乙")), "Name");
        QCOMPARE(Column(f.grdProp, "Code"), QStringList{"XS003"});
        f.Unload();
    }

    // Rows deleted on a detail tab: the record input form's roll-ups run for
    // the tab's table and the selected record, without controls or a saved
    // record; a bill reporting back on the customers' list rolls up no
    // member card.
    void tabDeleteRollsUp_data() { dbtest::AddKindRows(); }
    void tabDeleteRollsUp()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        fill();
        struct Seen {
            QString table;
            long owner = 0, key = -1;
            bool controls = false;
            int rows = -1;
        };
        struct Recorder : InputRollups {
            QList<Seen> seen;
            Result AfterSave(InputContext& ctx, long key) override
            {
                int rows = -1;
                if (db::RecordsetPtr rs = ctx.Conn ? ctx.Conn->OpenRecordset(
                                                         QStringLiteral("Select Count(*) From CRM_RelInfo Where ObjID=1"))
                                                   : nullptr)
                    rows = rs->Value(0).toInt();
                seen.append({ctx.TableName, ctx.OwnerID, key, ctx.Ctrls != nullptr, rows});
                return Result::Ok();
            }
        };
        auto owned = std::make_unique<Recorder>();
        Recorder* rec = owned.get();
        InstallInputRollups(std::move(owned));
        ui::ScriptedDialogsScope dialogs;
        cmdbars::ScriptedPopupsScope popups;
        dlgCustomer f;
        show(f);
        if (!QTest::currentTestFailed()) {
            chooseTab(f, QStringLiteral("联系记录"));
            const int row = RowOf(f.grdProp, "RelContent", QStringLiteral("订货意向"));
            QVERIFY(row > 0);
            clickCell(propView(f), f.grdProp, row, "RelContent");
            dialogs->QueueMsgResult(ui::vbYes);
            popups->QueueChoice(1126);
            clickCell(propView(f), f.grdProp, row, "RelContent", Qt::RightButton);
            QCOMPARE(Column(f.grdProp, "RelContent"), QStringList{"送样品"});
            QCOMPARE(rec->seen.size(), 1);
            QCOMPARE(rec->seen[0].table.toLower(), QStringLiteral("crm_relinfo"));
            QCOMPARE(rec->seen[0].owner, 1L);
            QCOMPARE(rec->seen[0].key, 0L);
            QVERIFY(!rec->seen[0].controls);
            QCOMPARE(rec->seen[0].rows, 1); // after the delete
            auto bill = std::make_shared<clsOrder>();
            bill->Code = QStringLiteral("XS001");
            f.LoadOrderToGridByRow(bill, 3);
            QCOMPARE(rec->seen.size(), 1);
            f.Unload();
        }
        InstallInputRollups(nullptr);
    }

    // The contact records: a cell typed over is written into its row by the
    // row's ID, and so is the date chosen in a date cell's editor.
    void relationRows_data() { dbtest::AddKindRows(); }
    void relationRows()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        fill();
        ui::ScriptedDialogsScope dialogs;
        dlgCustomer f;
        show(f);
        if (QTest::currentTestFailed())
            return;
        chooseTab(f, QStringLiteral("联系记录"));
        QCOMPARE(Column(f.grdProp, "RelContent"), (QStringList{"送样品", "订货意向"}));
        const int row = RowOf(f.grdProp, "RelContent", QStringLiteral("订货意向"));
        clickCell(propView(f), f.grdProp, row, "RelContent");
        propView(f)->setFocus();
        typeText(QStringLiteral("O'Neil"));
        strike(Qt::Key_Return);
        QCOMPARE(billtest::Value(QStringLiteral("CRM_RelInfo"), QStringLiteral("RelContent"), QStringLiteral("ID=11")),
                 QStringLiteral("O'Neil"));
        QCOMPARE(billtest::Value(QStringLiteral("CRM_RelInfo"), QStringLiteral("RelContent"), QStringLiteral("ID=12")),
                 QStringLiteral("送样品"));

        // A date cell takes its date from the date editor laid over it.
        clickCell(propView(f), f.grdProp, row, "NextRelDate");
        propView(f)->setFocus();
        strike(Qt::Key_F2);
        auto* dates = qobject_cast<QDateEdit*>(QApplication::focusWidget());
        QVERIFY(dates);
        dates->setDate(QDate(2027, 2, 1));
        strike(Qt::Key_Return);
        QVERIFY(!f.grdProp->IsEditing());
        QCOMPARE(dbtest::Rows(billtest::Db(), QStringLiteral("Select NextRelDate From CRM_RelInfo Where ID=11")),
                 QStringList{"2027-02-01"});
        QCOMPARE(dialogs->messages(), QStringList{});

        // The bills of the sales tab are not edited in the grid.
        chooseTab(f, QStringLiteral("销售单据"));
        QVERIFY(!f.grdProp->UserEdit(f.grdProp->FixedRows(), f.grdProp->ColIndex(QStringLiteral("Remark")),
                                     QStringLiteral("x")));
        f.Unload();
    }

    // 删除 from the list's menu takes the customer's contact records with it
    // and leaves the bills of the same ObjID alone (a vendor's receipt here).
    void deleteKeepsBills_data() { dbtest::AddKindRows(); }
    void deleteKeepsBills()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        fill();
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (3, 1, 'C3', '丙')")));
        QVERIFY(Exec(QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code, ObjID, Vender, InOutType) Values "
                                    "(5, 31, 'CR002', 3, '供应商三', 1)")));
        QVERIFY(Exec(QStringLiteral("Insert Into CRM_RelInfo (ID, ObjID, RelContent) Values (14, 3, '首次拜访')")));
        LoginUser().UserName = QStringLiteral("Admin");
        UserPerms().Clear();
        ui::ScriptedDialogsScope dialogs;
        cmdbars::ScriptedPopupsScope popups;
        dlgCustomer f;
        show(f);
        if (QTest::currentTestFailed())
            return;
        const int row = RowOf(f.grdPage, "Name", QStringLiteral("丙"));
        QVERIFY(row > 0);
        clickCell(f.grdPageView, f.grdPage, row, "Name");
        dialogs->QueueMsgResult(ui::vbYes);
        popups->QueueChoice(1137);
        clickCell(f.grdPageView, f.grdPage, row, "Name", Qt::RightButton);
        QCOMPARE(popups->problems(), QStringList{});
        QCOMPARE(billtest::Column(QStringLiteral("Pub_Customer"), QStringLiteral("Code"), QStringLiteral("1=1"), {},
                                  QStringLiteral("ID")),
                 (QStringList{"C1", "C2"}));
        QCOMPARE(billtest::Column(QStringLiteral("CRM_RelInfo"), QStringLiteral("ID"), QStringLiteral("ObjID=3")),
                 QStringList{});
        QCOMPARE(billtest::Column(QStringLiteral("JXC_IOCK"), QStringLiteral("Code"), QStringLiteral("ObjID=3")),
                 QStringList{"CR002"});
        QCOMPARE(billtest::Column(QStringLiteral("CRM_RelInfo"), QStringLiteral("ID"), QStringLiteral("ObjID=1"), {},
                                  QStringLiteral("ID")),
                 (QStringList{"11", "12"}));
        f.Unload();
    }

    // The right button on the main list offers the customers' menu, whose
    // 显示隐藏属性 is chosen through the bars; the summary tab shows the
    // record's lines, the salesman tab the record its field names.
    void listMenuAndSummary_data() { dbtest::AddKindRows(); }
    void listMenuAndSummary()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        fill();
        ui::ScriptedDialogsScope dialogs;
        cmdbars::ScriptedPopupsScope popups;
        dlgCustomer f;
        show(f);
        if (QTest::currentTestFailed())
            return;
        popups->QueueDismiss();
        clickCell(f.grdPageView, f.grdPage, RowOf(f.grdPage, "Name", QStringLiteral("甲")), "Name", Qt::RightButton);
        QCOMPARE(popups->shown().size(), 1);
        const QStringList items = popups->shown()[0].items;
        QCOMPARE(items.mid(0, 3), (QStringList{"增加", "复制增加", "-"}));
        QVERIFY(items.contains(QStringLiteral("生成拼音码")));
        QCOMPARE(items.last(), QStringLiteral("批量修改"));

        chooseTab(f, QStringLiteral("详细信息"));
        QVERIFY(f.txtDetail->Text().contains(QStringLiteral("甲")));
        QVERIFY(f.txtDetail->Text().contains(QStringLiteral("C1")));
        chooseTab(f, QStringLiteral("业务员"));
        QVERIFY2(f.txtDetail->Text().contains(QStringLiteral("李明")), qPrintable(f.txtDetail->Text()));
        QCOMPARE(dialogs->messages(), QStringList{});
        f.Unload();
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InstallBuiltModules();
    TstBrowseDetail t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_browsedetail.moc"
