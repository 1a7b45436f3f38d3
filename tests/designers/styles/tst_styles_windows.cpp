// The detail-tab settings and the bill print style editor driven through
// their widgets: opened from the customers' browse form (its tab strip's
// 属性页显示设置), a tab hidden, one renamed with a quote, one moved to the
// top (written at once), 确定 → the form's tabs follow; only the saved
// columns take keys; a refused save is told and nothing is written; 取消
// keeps a move. The print style editor: a style cell edited and another
// bill type clicked saves the style of the one left, a caption box change
// alone too; 关闭 drops edits; 确定 writes twelve rows; list cells and the
// report button write at once, quotes included.
#include "TestSupport.h"
#include <QTimer>
#include <QDialog>
#include "bills/BillTestSupport.h"
#include "bills/forms/FormTestSupport.h"
#include "browse/BrowseFormSupport.h"
#include "app/Modules.h"
#include "browse/forms/dlgCustomer.h"
#include "core/Module.h"
#include "core/Session.h"
#include "core/SysDb.h"
#include "core/SysParm.h"
#include "designers/forms/Module.h"
#include "lookup/Lists.h"
#include "designers/forms/dlgPropSet.h"
#include "designers/forms/dlgStyle.h"
#include "grids/forms/dlgGridSet.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/panes/TabControl.h"
#include "platform/ui/Dialogs.h"
#include <QAction>
#include "GridInput.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

using billtest::Exec;

namespace {

const QStringList kTables{QStringLiteral("Pub_CusGroup"), QStringLiteral("Pub_Customer"), QStringLiteral("JXC_IOCK"),
                          QStringLiteral("CRM_RelInfo"), QStringLiteral("RS_Employee")};

db::Connection& Sys() { return *gDbSys(); }

QStringList SysRows(const QString& sql, const QVariantList& binds = {})
{
    QStringList out;
    db::RecordsetPtr rs = Sys().OpenRecordset(sql, binds);
    if (!rs)
        return {QStringLiteral("<failed> ") + Sys().LastError()};
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs->FieldCount(); ++i)
            cells << (rs->Value(i).isNull() ? QStringLiteral("<null>") : rs->Value(i).toString());
        out << cells.join(u'|');
    }
    return out;
}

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

grid::GridView* ViewOf(forms::Form& f, const char* name)
{
    forms::Control* c = f.Controls().Item(QString::fromLatin1(name));
    return c ? qobject_cast<grid::GridView*>(c->View()) : nullptr;
}

using gridinput::ClickCell;
using gridinput::KeyText;
using gridinput::TypeIntoCell;

// The captions of the shown tabs of the browse form's detail strip.
QStringList ShownTabs(dlgCustomer& f)
{
    auto* tabs = qobject_cast<panes::TabControl*>(f.Controls().Item(QStringLiteral("TabPropEx"))->View());
    QStringList out;
    if (!tabs)
        return {QStringLiteral("<no strip>")};
    for (int i = 0; i < tabs->tabBar()->count(); ++i)
        if (tabs->tabBar()->isTabVisible(i))
            out << tabs->tabBar()->tabText(i);
    return out;
}

QTabBar* DetailBar(dlgCustomer& f)
{
    auto* tabs = qobject_cast<panes::TabControl*>(f.Controls().Item(QStringLiteral("TabPropEx"))->View());
    return tabs ? tabs->tabBar() : nullptr;
}

const QString kCustomerTabs =
    QStringLiteral("Select ID, OrderNo, TabVisible, TabCaption From TabPropInfo Where SoftID=2 Order By OrderNo, ID");

} // namespace

class TstStylesWindows : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    formtest::WindowProgram m_program;
    QStringList m_tabsShipped;

    void showCustomers(dlgCustomer& f)
    {
        f.Init(2, nullptr);
        f.resize(1300, 900);
        f.Show(forms::vbModeless);
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QApplication::processEvents();
    }

    // The tab strip's 属性页显示设置, chosen with the right button.
    dlgPropSet* openTabEditor(dlgCustomer& f, cmdbars::ScriptedPopups& popups)
    {
        QTabBar* bar = DetailBar(f);
        if (!bar || bar->count() == 0)
            return nullptr;
        popups.QueueChoice(1150);
        QTest::mouseClick(bar, Qt::RightButton, {}, bar->tabRect(0).center());
        QApplication::processEvents();
        dlgPropSet* d = OpenPropSet();
        if (d)
            QTest::qWaitForWindowExposed(d);
        QApplication::processEvents();
        return d;
    }

    void restoreTabs()
    {
        QVERIFY(Sys().Execute(QStringLiteral("Delete From TabPropInfo Where SoftID=2")));
        for (const QString& row : m_tabsShipped) {
            const QStringList v = row.split(u'|');
            QVERIFY(Sys().Execute(QStringLiteral("Insert Into TabPropInfo (ID, SoftID, ObjID, OrderNo, TabData, GridType, "
                                                 "GridChild, HasToolBar, TabVisible, TabCaption, TableName, ControlType, "
                                                 "OrderType, GridChildWidth) Values (?, 2, 0, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, 0)"),
                                  {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]}));
        }
    }

private slots:
    void initTestCase()
    {
        m_program.Open();
        m_tabsShipped = SysRows(QStringLiteral("Select ID, OrderNo, TabData, GridType, HasToolBar, TabVisible, TabCaption, "
                                               "TableName, ControlType, OrderType From TabPropInfo Where SoftID=2 Order By ID"));
        QVERIFY(m_tabsShipped.size() >= 5);
    }
    void cleanupTestCase() { m_program.Close(); }
    void init()
    {
        OPEN_REUSED_BILL_SET(m_scratch, db::KindFile, kTables);
        InitSysParms();
        LoginUser().LoggedIn = true;
    }
    void cleanup()
    {
        if (dlgPropSet* d = OpenPropSet())
            d->Unload();
        QApplication::processEvents();
        restoreTabs();
    }

    // The whole road: hide 图片及附件, rename 备注 with a quote, 联系记录 to the
    // top, 确定: the table holds it and the form's strip follows.
    void tabEditorFromBrowseForm()
    {
        ui::ScriptedDialogsScope dialogs;
        cmdbars::ScriptedPopupsScope popups;
        dlgCustomer f;
        showCustomers(f);
        QCOMPARE(ShownTabs(f), (QStringList{"基本信息", "图片及附件", "备注", "详细信息", "销售单据", "联系记录", "业务员"}));
        dlgPropSet* d = openTabEditor(f, *popups);
        QVERIFY(d);
        QCOMPARE(d->Caption(), QStringLiteral("属性页显示设置"));
        QCOMPARE(d->GridType(), 112L);
        QCOMPARE(d->SoftID(), 2L);
        QCOMPARE(Column(d->grdPage, "TabCaption"),
                 (QStringList{"基本信息", "图片及附件", "备注", "详细信息", "销售单据", "联系记录", "业务员"}));
        QVERIFY(d->grdPage->ColIndex(QStringLiteral("ID")) > 0);
        grid::GridView* view = ViewOf(*d, "grdPage");
        QVERIFY(view);

        // Hidden with a click on its check cell.
        const int pics = RowOf(d->grdPage, "TabCaption", QStringLiteral("图片及附件"));
        ClickCell(view, d->grdPage, pics, d->grdPage->ColIndex(QStringLiteral("TabVisible")));
        QVERIFY(!d->grdPage->CellChecked(pics, d->grdPage->ColIndex(QStringLiteral("TabVisible"))));
        // Renamed by typing over the caption.
        const int remark = RowOf(d->grdPage, "TabCaption", QStringLiteral("备注"));
        ClickCell(view, d->grdPage, remark, d->grdPage->ColIndex(QStringLiteral("TabCaption")));
        TypeIntoCell(view, QStringLiteral("Cust's note"));
        QCOMPARE(d->grdPage->TextMatrix(remark, d->grdPage->ColIndex(QStringLiteral("TabCaption"))),
                 QStringLiteral("Cust's note"));
        // Nothing written before 确定.
        QCOMPARE(SysRows(QStringLiteral("Select TabCaption From TabPropInfo Where ID=3")), QStringList{"备注"});

        // Moved to the top: written at once.
        const int contacts = RowOf(d->grdPage, "TabCaption", QStringLiteral("联系记录"));
        ClickCell(view, d->grdPage, contacts, d->grdPage->ColIndex(QStringLiteral("TabCaption")));
        QVERIFY(browsetest::ClickToolButton(*d, d->tbrTop, QStringLiteral("Top")));
        QCOMPARE(Column(d->grdPage, "TabCaption").first(), QStringLiteral("联系记录"));
        QCOMPARE(d->grdPage->Row(), d->grdPage->FixedRows());
        QCOMPARE(SysRows(QStringLiteral("Select TabCaption From TabPropInfo Where SoftID=2 Order By OrderNo")).first(),
                 QStringLiteral("联系记录"));

        QVERIFY(browsetest::ClickToolButton(*d, d->tbrTop, QStringLiteral("OK")));
        QVERIFY(!OpenPropSet());
        QCOMPARE(dialogs->messages(), QStringList{});
        QCOMPARE(SysRows(kCustomerTabs),
                 (QStringList{"103|1|1|联系记录", "1|2|1|基本信息", "2|3|0|图片及附件", "3|4|1|Cust's note",
                              "101|5|1|详细信息", "102|6|1|销售单据", "104|7|1|业务员"}));
        QCOMPARE(ShownTabs(f), (QStringList{"联系记录", "基本信息", "Cust's note", "详细信息", "销售单据", "业务员"}));
        f.Unload();
    }

    // Keys in a column the save does not write change nothing; 应用 without
    // an edit writes nothing but the form still rebuilds its strip.
    void onlySavedColumnsEditable()
    {
        ui::ScriptedDialogsScope dialogs;
        cmdbars::ScriptedPopupsScope popups;
        dlgCustomer f;
        showCustomers(f);
        dlgPropSet* d = openTabEditor(f, *popups);
        QVERIFY(d);
        grid::GridView* view = ViewOf(*d, "grdPage");
        const int row = RowOf(d->grdPage, "TabCaption", QStringLiteral("备注"));
        for (const char* key : {"TableName", "ControlType", "GridType", "ID"}) {
            const int col = d->grdPage->ColIndex(QString::fromLatin1(key));
            QVERIFY2(col > 0, key);
            const QString before = d->grdPage->TextMatrix(row, col);
            ClickCell(view, d->grdPage, row, col);
            QTest::keyClicks(view, QStringLiteral("9"));
            QApplication::processEvents();
            QVERIFY2(!d->grdPage->IsEditing(), key);
            QCOMPARE(d->grdPage->TextMatrix(row, col), before);
        }
        QVERIFY(!d->Changed());
        // Someone else changes a caption meanwhile: an Apply without edits
        // writes nothing, and the strip shows what the table holds.
        QVERIFY(Sys().Execute(QStringLiteral("Update TabPropInfo Set TabCaption='别处改的' Where ID=3")));
        QVERIFY(browsetest::ClickToolButton(*d, d->tbrTop, QStringLiteral("Apply")));
        QVERIFY(OpenPropSet());
        QCOMPARE(SysRows(QStringLiteral("Select TabCaption From TabPropInfo Where ID=3")), QStringList{"别处改的"});
        QVERIFY(ShownTabs(f).contains(QStringLiteral("别处改的")));
        QCOMPARE(dialogs->messages(), QStringList{});
        f.Unload();
    }

    // A save the database refuses is told; no row is written, the edits
    // stay on screen and the dialog stays open.
    void refusedSaveIsTold()
    {
        ui::ScriptedDialogsScope dialogs;
        cmdbars::ScriptedPopupsScope popups;
        dlgCustomer f;
        showCustomers(f);
        dlgPropSet* d = openTabEditor(f, *popups);
        QVERIFY(d);
        grid::GridView* view = ViewOf(*d, "grdPage");
        const int first = d->grdPage->FixedRows();
        ClickCell(view, d->grdPage, first, d->grdPage->ColIndex(QStringLiteral("TabCaption")));
        TypeIntoCell(view, QStringLiteral("Renamed"));
        QVERIFY(Sys().Execute(QStringLiteral("Create Trigger styles_refuse Before Update On TabPropInfo When New.ID=104 "
                                             "Begin Select Raise(Abort, 'refused by test'); End")));
        QVERIFY(browsetest::ClickToolButton(*d, d->tbrTop, QStringLiteral("OK")));
        QVERIFY(Sys().Execute(QStringLiteral("Drop Trigger styles_refuse")));
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY2(dialogs->messages()[0].contains(QStringLiteral("业务员")), qPrintable(dialogs->messages()[0]));
        QVERIFY(OpenPropSet());
        QCOMPARE(d->grdPage->TextMatrix(first, d->grdPage->ColIndex(QStringLiteral("TabCaption"))), QStringLiteral("Renamed"));
        QCOMPARE(SysRows(QStringLiteral("Select TabCaption From TabPropInfo Where ID=1")), QStringList{"基本信息"});
        QCOMPARE(ShownTabs(f).first(), QStringLiteral("基本信息"));
        f.Unload();
    }

    // Up on the first row and Down on the last change nothing; 取消 after a
    // move keeps the order and drops the caption typed.
    void movesStayAfterCancel()
    {
        ui::ScriptedDialogsScope dialogs;
        cmdbars::ScriptedPopupsScope popups;
        dlgCustomer f;
        showCustomers(f);
        dlgPropSet* d = openTabEditor(f, *popups);
        QVERIFY(d);
        grid::GridView* view = ViewOf(*d, "grdPage");
        const int capCol = d->grdPage->ColIndex(QStringLiteral("TabCaption"));
        const QStringList before = SysRows(kCustomerTabs);
        ClickCell(view, d->grdPage, d->grdPage->FixedRows(), capCol);
        QVERIFY(browsetest::ClickToolButton(*d, d->tbrTop, QStringLiteral("Up")));
        ClickCell(view, d->grdPage, d->grdPage->Rows() - 1, capCol);
        QVERIFY(browsetest::ClickToolButton(*d, d->tbrTop, QStringLiteral("Down")));
        QCOMPARE(SysRows(kCustomerTabs), before);

        // 备注 (third) down one, then a caption typed and 取消.
        ClickCell(view, d->grdPage, d->grdPage->FixedRows() + 2, capCol);
        QVERIFY(browsetest::ClickToolButton(*d, d->tbrTop, QStringLiteral("Down")));
        QCOMPARE(Column(d->grdPage, "TabCaption").mid(0, 4), (QStringList{"基本信息", "图片及附件", "详细信息", "备注"}));
        TypeIntoCell(view, QStringLiteral("Dropped"));
        QVERIFY(browsetest::ClickToolButton(*d, d->tbrTop, QStringLiteral("Cancel")));
        QVERIFY(!OpenPropSet());
        QCOMPARE(SysRows(kCustomerTabs).mid(0, 4),
                 (QStringList{"1|1|1|基本信息", "2|2|1|图片及附件", "101|3|1|详细信息", "3|4|1|备注"}));
        QCOMPARE(dialogs->messages(), QStringList{});
        f.Unload();
    }

    // 设置 opens the column settings of grid type 112 on the list, beside it.
    void gridSettings()
    {
        ui::ScriptedDialogsScope dialogs;
        cmdbars::ScriptedPopupsScope popups;
        dlgCustomer f;
        showCustomers(f);
        dlgPropSet* d = openTabEditor(f, *popups);
        QVERIFY(d);
        QVERIFY(browsetest::ClickToolButton(*d, d->tbrTop, QStringLiteral("Set")));
        auto* set = qobject_cast<dlgGridSet*>(forms::FindForm(QStringLiteral("dlgGridSet")));
        QVERIFY(set);
        QVERIFY(set->IsShown() && !set->IsModal());
        QCOMPARE(set->GridTypeGiven(), 112L);
        QVERIFY(OpenPropSet());
        set->Unload();
        QApplication::processEvents();
        f.Unload();
    }

    // Asked again while open, for another product: the list shows that
    // product's tabs; for the same product it stays as it is on screen.
    void sharedDialogFollowsProduct()
    {
        ui::ScriptedDialogsScope dialogs;
        cmdbars::ScriptedPopupsScope popups;
        dlgCustomer f;
        showCustomers(f);
        dlgPropSet* d = openTabEditor(f, *popups);
        QVERIFY(d);
        const int capCol = d->grdPage->ColIndex(QStringLiteral("TabCaption"));
        d->grdPage->SetTextMatrix(d->grdPage->FixedRows(), capCol, QStringLiteral("未保存"));
        QCOMPARE(ShowPropSet(&f, 112, 2), d);
        QCOMPARE(Column(d->grdPage, "TabCaption").first(), QStringLiteral("未保存"));
        QObject other;
        QCOMPARE(ShowPropSet(&other, 112, 1), d);
        QCOMPARE(d->SoftID(), 1L);
        QCOMPARE(Column(d->grdPage, "TabCaption"),
                 SysRows(QStringLiteral("Select TabCaption From TabPropInfo Where SoftID=1 Order By OrderNo")));
        d->RunCommand(QStringLiteral("Cancel"));
        f.Unload();
    }

    // Asked for from a modal window (a browse form shown as a picker), the
    // editor comes up modal too, so its input is not blocked.
    void modalFromAModalWindow()
    {
        QDialog picker;
        picker.setModal(true);
        bool modal = false;
        bool shown = false;
        QTimer::singleShot(0, &picker, [&] {
            QTimer::singleShot(50, [&] {
                dlgPropSet* open = OpenPropSet();
                shown = open && open->IsShown();
                modal = shown && QApplication::activeModalWidget() == open;
                if (open)
                    open->RunCommand(QStringLiteral("Cancel"));
            });
            ShowPropSet(&picker, 112, 2);
            picker.reject();
        });
        picker.exec();
        QVERIFY(shown);
        QVERIFY(modal);
    }

    // A style save refused on the row change is told; the bill type with
    // the edits stays current and nothing of it is written.
    void refusedStyleSaveKeepsRow()
    {
        ui::ScriptedDialogsScope dialogs;
        const QString rows41 = QStringLiteral("Select * From OrderStyle Where OrderType=41 Order By FieldNo");
        const QStringList before = SysRows(rows41);
        dlgStyle d;
        d.Init(41, 2);
        d.Show(forms::vbModeless);
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        grid::GridView* style = ViewOf(d, "grdStyle");
        ClickCell(style, d.grdStyle, 2, d.grdStyle->ColIndex(QStringLiteral("Title2")));
        TypeIntoCell(style, QStringLiteral("Kept"));
        QVERIFY(Sys().Execute(QStringLiteral("Create Trigger styles_refuse Before Insert On OrderStyle When New.FieldNo=6 "
                                             "Begin Select Raise(Abort, 'refused by test'); End")));
        const int row41 = d.grdOrderList->Row();
        ClickCell(ViewOf(d, "grdOrderList"), d.grdOrderList, RowOf(d.grdOrderList, "OrderType", QStringLiteral("42")),
                  d.grdOrderList->ColIndex(QStringLiteral("Name")));
        QVERIFY(Sys().Execute(QStringLiteral("Drop Trigger styles_refuse")));
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY2(dialogs->messages()[0].contains(QStringLiteral("没有保存")), qPrintable(dialogs->messages()[0]));
        QCOMPARE(d.CurrentOrderType(), 41L);
        QCOMPARE(d.grdOrderList->Row(), row41);
        QCOMPARE(d.grdStyle->TextMatrix(2, d.grdStyle->ColIndex(QStringLiteral("Title2"))), QStringLiteral("Kept"));
        QCOMPARE(SysRows(rows41), before);
        // Once the database takes it, 确定 stores it.
        QVERIFY(browsetest::ClickToolButton(d, d.tbrToolBar, QStringLiteral("OK")));
        QCOMPARE(SysRows(QStringLiteral("Select Title From OrderStyle Where OrderType=41 And FieldNo=4")),
                 QStringList{"Kept"});
        d.Unload();
    }

    // The bill type's style edited, then another bill type clicked: the
    // twelve rows of the one left are stored, codes of its own fields.
    void styleSavedOnRowChange()
    {
        ui::ScriptedDialogsScope dialogs;
        dlgStyle d;
        d.Init(41, 2);
        d.Show(forms::vbModeless);
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(d.cmbType->Text(), QStringLiteral("销售管理"));
        QVERIFY(Column(d.grdOrderList, "OrderType").contains(QStringLiteral("42")));
        QCOMPARE(d.grdOrderList->RowData(d.grdOrderList->Row()).toLongLong(), 41LL);
        QCOMPARE(d.txtCaption->Text(), QStringLiteral("销售开单"));
        QCOMPARE(d.grdStyle->TextMatrix(1, d.grdStyle->ColIndex(QStringLiteral("Field1"))), QStringLiteral("@客户"));
        QCOMPARE(d.grdStyle->TextMatrix(4, 1), QStringLiteral("单据尾"));

        grid::GridView* style = ViewOf(d, "grdStyle");
        ClickCell(style, d.grdStyle, 4, d.grdStyle->ColIndex(QStringLiteral("Title3")));
        TypeIntoCell(style, QStringLiteral("Receiver's"));
        ClickCell(style, d.grdStyle, 4, d.grdStyle->ColIndex(QStringLiteral("Field3")));
        TypeIntoCell(style, QStringLiteral("@经办人"));
        QCOMPARE(SysRows(QStringLiteral("Select Title From OrderStyle Where OrderType=41 And FieldNo=11")),
                 QStringList{"签收"});

        const int returns = RowOf(d.grdOrderList, "OrderType", QStringLiteral("42"));
        ClickCell(ViewOf(d, "grdOrderList"), d.grdOrderList, returns, d.grdOrderList->ColIndex(QStringLiteral("Name")));
        QCOMPARE(d.CurrentOrderType(), 42L);
        QCOMPARE(dialogs->messages(), QStringList{});
        const QStringList rows =
            SysRows(QStringLiteral("Select FieldNo, Title, Field, Code From OrderStyle Where OrderType=41 Order By FieldNo"));
        QCOMPARE(rows.size(), 12);
        QCOMPARE(rows[0], QStringLiteral("0|客户|@客户|Customer"));
        QCOMPARE(rows[11], QStringLiteral("11|Receiver's|@经办人|EmpMan"));
        // The style of the bill type clicked is on screen.
        QCOMPARE(d.txtCaption->Text(), QStringLiteral("销售退货"));
        QCOMPARE(d.grdStyle->TextMatrix(1, d.grdStyle->ColIndex(QStringLiteral("Title1"))), QString());

        // A caption box change alone is kept too when the row changes.
        auto* box = qobject_cast<QLineEdit*>(d.txtCaption->View());
        QVERIFY(box);
        box->setFocus();
        box->selectAll();
        KeyText(box, QStringLiteral("Return's"));
        QApplication::processEvents();
        QCOMPARE(d.txtCaption->Text(), QStringLiteral("Return's"));
        ClickCell(ViewOf(d, "grdOrderList"), d.grdOrderList, RowOf(d.grdOrderList, "OrderType", QStringLiteral("41")),
                  d.grdOrderList->ColIndex(QStringLiteral("Name")));
        QCOMPARE(SysRows(QStringLiteral("Select OrderCaption From OrderList Where OrderType=42")), QStringList{"Return's"});
        QCOMPARE(SysRows(QStringLiteral("Select Count(*) From OrderStyle Where OrderType=42")), QStringList{"12"});
        d.RunCommand(QStringLiteral("Close"));
        QCOMPARE(d.mRet, 2);
    }

    // 关闭 drops the style edits; 确定 writes the twelve rows even without an
    // edit and hides the dialog with 1.
    void closeDropsOkSaves()
    {
        ui::ScriptedDialogsScope dialogs;
        QVERIFY(Sys().Execute(QStringLiteral("Delete From OrderStyle Where OrderType In (43, 44)")));
        {
            dlgStyle d;
            d.Init(43, 2);
            d.Show(forms::vbModeless);
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            grid::GridView* style = ViewOf(d, "grdStyle");
            ClickCell(style, d.grdStyle, 1, d.grdStyle->ColIndex(QStringLiteral("Title1")));
            TypeIntoCell(style, QStringLiteral("Dropped"));
            QVERIFY(d.StyleChanged());
            QVERIFY(browsetest::ClickToolButton(d, d.tbrToolBar, QStringLiteral("Close")));
            QCOMPARE(d.mRet, 2);
            QVERIFY(!d.IsLoaded());
            QCOMPARE(SysRows(QStringLiteral("Select Count(*) From OrderStyle Where OrderType=43")), QStringList{"0"});
        }
        dlgStyle d;
        d.Init(44, 2);
        d.Show(forms::vbModeless);
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QVERIFY(browsetest::ClickToolButton(d, d.tbrToolBar, QStringLiteral("OK")));
        QCOMPARE(d.mRet, 1);
        QVERIFY(d.IsLoaded());
        QVERIFY(!d.isVisible());
        QCOMPARE(SysRows(QStringLiteral("Select Count(*) From OrderStyle Where OrderType=44")), QStringList{"12"});
        QCOMPARE(dialogs->messages(), QStringList{});
        d.Unload();
    }

    // List cells are written as they end, quotes included; the report's
    // button stores the base name of the file chosen; the name is fixed.
    void listCellsWrittenAtOnce()
    {
        ui::ScriptedDialogsScope dialogs;
        dlgStyle d;
        d.Init(45, 2);
        d.Show(forms::vbModeless);
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        grid::GridView* list = ViewOf(d, "grdOrderList");
        const int row = RowOf(d.grdOrderList, "OrderType", QStringLiteral("45"));
        QVERIFY(row > 0);
        ClickCell(list, d.grdOrderList, row, d.grdOrderList->ColIndex(QStringLiteral("Caption")));
        TypeIntoCell(list, QStringLiteral("Agent's bill"));
        ClickCell(list, d.grdOrderList, row, d.grdOrderList->ColIndex(QStringLiteral("PreCode")));
        TypeIntoCell(list, QStringLiteral("D'J"));
        ClickCell(list, d.grdOrderList, row, d.grdOrderList->ColIndex(QStringLiteral("Name")));
        QTest::keyClicks(list, QStringLiteral("x"));
        QApplication::processEvents();
        QVERIFY(!d.grdOrderList->IsEditing());
        dialogs->QueueText(QStringLiteral("D:\\rpt\\代销单.tab"));
        d.grdOrderList->UserCellButton(row, d.grdOrderList->ColIndex(QStringLiteral("RptFileName")));
        QApplication::processEvents();
        QCOMPARE(d.grdOrderList->TextMatrix(row, d.grdOrderList->ColIndex(QStringLiteral("RptFileName"))),
                 QStringLiteral("代销单"));
        QCOMPARE(SysRows(QStringLiteral("Select Distinct Name, Caption, PreCode, RptFileName From OrderList Where OrderType=45")),
                 QStringList{"代销结算|Agent's bill|D'J|代销单"});
        QCOMPARE(dialogs->messages(), QStringList{});
        d.RunCommand(QStringLiteral("Close"));
    }

    // 所有单据 lists area 0 only; an area no item has leaves the list empty
    // while the bill type's style still shows.
    void areas()
    {
        dlgStyle d;
        d.Init(41, 4);
        d.Show(forms::vbModeless);
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(d.cmbType->ListIndex(), -1);
        QCOMPARE(d.grdOrderList->Rows(), d.grdOrderList->FixedRows());
        QCOMPARE(d.grdStyle->TextMatrix(1, d.grdStyle->ColIndex(QStringLiteral("Title1"))), QStringLiteral("客户"));
        d.cmbType->SetListIndex(0);
        QApplication::processEvents();
        QCOMPARE(Column(d.grdOrderList, "OrderType"),
                 SysRows(QStringLiteral("Select OrderType From OrderList Where BusinessType=0 Order By ID")));
        d.RunCommand(QStringLiteral("Close"));
    }

    // Each area of the list shows the shipped bill types of its kind: the
    // cash and bank bills under 现金银行, the purchase ones under 进货管理.
    void shippedBillsByArea_data()
    {
        QTest::addColumn<QString>("area");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("notShown");
        QTest::newRow("现金银行") << QStringLiteral("现金银行")
                              << QStringList{"费用开支", "银行存取款", "其他收入", "其他支出", "采购付款", "销售收款"}
                              << QStringList{"生产订单", "生产指令单"};
        QTest::newRow("进货管理") << QStringLiteral("进货管理") << QStringList{"采购订单"}
                              << QStringList{"费用开支", "销售订单"};
        QTest::newRow("销售管理") << QStringLiteral("销售管理") << QStringList{"销售订单"}
                              << QStringList{"银行存取款", "采购订单"};
    }
    void shippedBillsByArea()
    {
        QFETCH(QString, area);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, notShown);
        dlgStyle d;
        d.Init(41, 2);
        d.Show(forms::vbModeless);
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        int item = -1;
        for (int i = 0; i < d.cmbType->ListCount(); ++i)
            if (d.cmbType->List(i) == area)
                item = i;
        QVERIFY(item >= 0);
        d.cmbType->SetListIndex(item);
        QApplication::processEvents();
        const QStringList names = Column(d.grdOrderList, "Name");
        for (const QString& n : shown)
            QVERIFY2(names.contains(n), qPrintable(n + QStringLiteral(" 不在 ") + area + QStringLiteral("：") + names.join(u',')));
        for (const QString& n : notShown)
            QVERIFY2(!names.contains(n), qPrintable(n + QStringLiteral(" 在 ") + area));
        d.RunCommand(QStringLiteral("Close"));
    }

    // The main menu's entry reaches the editor through the module's command.
    void menuCommand()
    {
        const CommandTable::Entry* e = InstalledCommands().Find(cmdOrderStyle);
        QVERIFY(e);
        QCOMPARE(e->module, QStringLiteral("designers"));
        QCOMPARE(SysRows(QStringLiteral("Select ParentNo, Caption From CmdBarItem Where CmdID=?"), {cmdOrderStyle}),
                 QStringList{"60|单据样式设计"});
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InstallBuiltModules();
    TstStylesWindows t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_styles_windows.moc"
