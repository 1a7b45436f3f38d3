// The grouped type-list editor driven through its widgets, opened by the
// commands of the main window, on both kinds: the payroll account sets
// (a group added from the pop-up, items refused without a group, the
// automatic fill, protected codes refused by the pop-up 删除 too, a cell
// the table refuses told and put back), the hand tags (an occupied tag
// refused), the area tree (items under the clicked group), another entry
// opened over a shown one, and a browse refusal.
#include "TestSupport.h"
#include "PermSupport.h"
#include "bills/BillTestSupport.h"
#include "bills/forms/FormTestSupport.h"
#include "browse/BrowseFormSupport.h"
#include "app/Modules.h"
#include "core/Module.h"
#include "core/Session.h"
#include "core/SysDb.h"
#include "core/System.h"
#include "core/ui/ModuleWindows.h"
#include "designers/PayrollItems.h"
#include "designers/forms/dlgTypeSetEx.h"
#include "lookup/Lists.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/tree/TreeModel.h"
#include "platform/ui/Dialogs.h"
#include "shell/CmdRouter.h"
#include "GridInput.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using billtest::Exec;
using billtest::Db;

namespace {

const QStringList kTables{QStringLiteral("GZ_ZTB"), QStringLiteral("GZ_ZTDetail"), QStringLiteral("YL_SPGroup")};

QStringList Rows(db::Connection& c, const QString& sql, const QVariantList& binds = {})
{
    QStringList out;
    db::RecordsetPtr rs = c.OpenRecordset(sql, binds);
    if (!rs)
        return {QStringLiteral("<failed> ") + c.LastError()};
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

grid::GridView* ViewOf(forms::Form& f, grid::GridModel* g)
{
    for (auto* v : f.findChildren<grid::GridView*>())
        if (v->model() == g)
            return v;
    return nullptr;
}

using gridinput::ClickCell;
using gridinput::KeyText;
using gridinput::TypeIntoCell;

// The hand-tag table where the set does not have it yet.
bool EnsureHandTags()
{
    if (!Db().TableExists(QStringLiteral("YL_SP")) &&
        !Exec(QStringLiteral("Create Table YL_SP (ID INTEGER, ObjID INTEGER DEFAULT 0, OrderNo INTEGER DEFAULT 0, "
                             "Code VARCHAR(50), Name VARCHAR(100), State INTEGER DEFAULT 0, PriceHour FLOAT DEFAULT 0, "
                             "MinConsume FLOAT DEFAULT 0, Remark VARCHAR(255))")))
        return false;
    return Exec(QStringLiteral("Delete From YL_SP"));
}

} // namespace

class TstTypeSetExWindow : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    formtest::WindowProgram m_program;

    void open(int kind)
    {
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        InitSysParms();
        LoginUser().LoggedIn = true;
    }

    dlgTypeSetEx* command(int id)
    {
        WinCmdMsg(id);
        QApplication::processEvents();
        dlgTypeSetEx* f = OpenTypeSetEx();
        if (f)
            QTest::qWaitForWindowExposed(f);
        return f;
    }

    void kinds()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("file") << int(db::KindFile);
        QTest::newRow("server") << int(db::KindServer);
    }

private slots:
    void initTestCase() { m_program.Open(); }
    void cleanupTestCase() { m_program.Close(); }
    void cleanup()
    {
        if (dlgTypeSetEx* f = OpenTypeSetEx())
            f->Unload();
        QApplication::processEvents();
    }

    void payrollItems_data() { kinds(); }
    void payrollItems()
    {
        QFETCH(int, kind);
        if (billtest::SkipKind(kind))
            QSKIP("VELBO_TEST_PG is not set");
        open(kind);
        ui::ScriptedDialogsScope dialogs;
        cmdbars::ScriptedPopupsScope popups;
        dlgTypeSetEx* f = command(1303);
        QVERIFY2(f, qPrintable(dialogs->messages().join(u'|')));
        QCOMPARE(f->Caption(), QStringLiteral("帐套设置"));
        QVERIFY(!f->TreeMode());
        QCOMPARE(f->lblMsg->Caption(), PayrollItemsNote());
        grid::GridModel* items = f->ItemGrid();
        QCOMPARE(items, f->grdPage[0]);

        // Nothing is added without an account set.
        QVERIFY(browsetest::ClickToolButton(*f, f->tbrTop[0], QStringLiteral("Add")));
        QCOMPARE(dialogs->messages(), QStringList{NoGroupMessage()});
        QCOMPARE(billtest::Count(QStringLiteral("GZ_ZTDetail")), 0);

        // An account set from the group grid's pop-up, named in its cell.
        grid::GridView* left = ViewOf(*f, f->grdLeft);
        QVERIFY(left);
        popups->QueueChoice(11);
        QTest::mouseClick(left->viewport(), Qt::RightButton, {}, QPoint(20, 10));
        QApplication::processEvents();
        QCOMPARE(popups->shown().size(), 1);
        QCOMPARE(popups->shown()[0].ids, (QList<int>{11, 12, 14}));
        QCOMPARE(f->grdLeft->Rows(), f->grdLeft->FixedRows() + 1);
        const int setRow = f->grdLeft->FixedRows();
        ClickCell(left, f->grdLeft, setRow, f->grdLeft->ColIndex(QStringLiteral("Name")));
        TypeIntoCell(left, QStringLiteral("Staff's set"));
        QCOMPARE(Rows(Db(), QStringLiteral("Select Name From GZ_ZTB")), QStringList{"Staff's set"});
        const long setID = f->mlngCurTypeID;
        QVERIFY(setID > 0);

        // The item pop-up offers the fill; Cancel keeps the items.
        grid::GridView* page = ViewOf(*f, items);
        popups->clear();
        popups->QueueChoice(4);
        dialogs->QueueMsgResult(ui::vbCancel);
        QTest::mouseClick(page->viewport(), Qt::RightButton, {}, QPoint(30, 30));
        QApplication::processEvents();
        QCOMPARE(popups->shown()[0].ids, (QList<int>{1, 3, 5, 4}));
        QCOMPARE(billtest::Count(QStringLiteral("GZ_ZTDetail")), 0);
        popups->QueueChoice(4);
        dialogs->QueueMsgResult(ui::vbOK);
        QTest::mouseClick(page->viewport(), Qt::RightButton, {}, QPoint(30, 30));
        QApplication::processEvents();
        const int sheetColumns = billtest::Count(QStringLiteral("GZ_ZTDetail"), QStringLiteral("ObjID=?"), {qlonglong(setID)});
        QVERIFY(sheetColumns > 10);
        QCOMPARE(items->Rows() - items->FixedRows(), sheetColumns);
        QCOMPARE(Rows(Db(), QStringLiteral("Select Alignment, Format, DataType From GZ_ZTDetail Where Code='YFGZ'")),
                 QStringList{"7|0.00|5"});
        QCOMPARE(Rows(Db(), QStringLiteral("Select Alignment, DataType From GZ_ZTDetail Where Code='EmpCode'")),
                 QStringList{"1|0"});

        // 删除 of the pop-up refuses a protected item as the tool bar does.
        const int sum = RowOf(items, "Code", QStringLiteral("Sum"));
        QVERIFY(sum > 0);
        ClickCell(page, items, sum, items->ColIndex(QStringLiteral("Name")));
        dialogs->clear();
        popups->QueueChoice(3);
        QTest::mouseClick(page->viewport(), Qt::RightButton, {}, page->CellRect(sum, 1).center());
        QApplication::processEvents();
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY2(dialogs->messages()[0].startsWith(QStringLiteral("字段[Sum]")), qPrintable(dialogs->messages()[0]));
        QCOMPARE(billtest::Count(QStringLiteral("GZ_ZTDetail"), QStringLiteral("Code='Sum'")), 1);
        // An unprotected item goes after the confirmation.
        const int jj = RowOf(items, "Code", QStringLiteral("JJ"));
        QVERIFY(jj > 0);
        ClickCell(page, items, jj, items->ColIndex(QStringLiteral("Name")));
        dialogs->clear();
        dialogs->QueueMsgResult(ui::vbYes);
        QVERIFY(browsetest::ClickToolButton(*f, f->tbrTop[0], QStringLiteral("Delete")));
        QCOMPARE(billtest::Count(QStringLiteral("GZ_ZTDetail"), QStringLiteral("Code='JJ'")), 0);
        QCOMPARE(RowOf(items, "Code", QStringLiteral("JJ")), -1);

        // A width that is no number is told and the cell shows what is stored.
        const int yfgz = RowOf(items, "Code", QStringLiteral("YFGZ"));
        const int width = items->ColIndex(QStringLiteral("Width"));
        ClickCell(page, items, yfgz, width);
        dialogs->clear();
        TypeIntoCell(page, QStringLiteral("12x"));
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY(!items->IsEditing());
        QCOMPARE(items->TextMatrix(yfgz, width), QStringLiteral("1005"));
        ClickCell(page, items, yfgz, width);
        TypeIntoCell(page, QStringLiteral("1500"));
        QCOMPARE(Rows(Db(), QStringLiteral("Select Width From GZ_ZTDetail Where Code='YFGZ'")), QStringList{"1500"});
        // A code of the sheet typed into Code brings its caption as Name.
        const int code = items->ColIndex(QStringLiteral("Code"));
        ClickCell(page, items, yfgz, code);
        TypeIntoCell(page, QStringLiteral("SJ"));
        QCOMPARE(items->TextMatrix(yfgz, items->ColIndex(QStringLiteral("Name"))), QStringLiteral("实发工资"));
        f->GroupCommand(QStringLiteral("Exit"));
        QVERIFY(!OpenTypeSetEx());
        QCOMPARE(popups->problems(), QStringList{});
    }

    // An occupied hand tag is refused by the tool bar and the pop-up alike.
    void occupiedHandTag_data() { kinds(); }
    void occupiedHandTag()
    {
        QFETCH(int, kind);
        if (billtest::SkipKind(kind))
            QSKIP("VELBO_TEST_PG is not set");
        open(kind);
        QVERIFY(EnsureHandTags());
        QVERIFY(Exec(QStringLiteral("Insert Into YL_SPGroup (ID, ParentID, OrderNo, Code, Name) Values (1, 0, 1, 'A', 'A区')")));
        QVERIFY(Exec(QStringLiteral("Insert Into YL_SP (ID, ObjID, OrderNo, Code, Name, State) Values "
                                    "(1, 1, 1, 'S01', '一号', 0), (2, 1, 2, 'S02', '二号', 2)")));
        ui::ScriptedDialogsScope dialogs;
        cmdbars::ScriptedPopupsScope popups;
        // Command 1199 opens the list modally over the main window and waits;
        // here the same window is opened modeless and driven by the test.
        TypeSetExWindow& w = Openers().TypeSetEx();
        QVERIFY(w.Init(261, nullptr, 0).ok);
        w.Show(0, nullptr);
        dlgTypeSetEx* f = OpenTypeSetEx();
        QVERIFY2(f, qPrintable(dialogs->messages().join(u'|')));
        QCOMPARE(f->Caption(), QStringLiteral("手牌管理"));
        grid::GridModel* items = f->ItemGrid();
        QCOMPARE(Column(items, "Code"), (QStringList{"S01", "S02"}));
        grid::GridView* page = ViewOf(*f, items);
        const int booked = RowOf(items, "Code", QStringLiteral("S02"));
        ClickCell(page, items, booked, items->ColIndex(QStringLiteral("Name")));
        QVERIFY(browsetest::ClickToolButton(*f, f->tbrTop[0], QStringLiteral("Delete")));
        popups->QueueChoice(3);
        QTest::mouseClick(page->viewport(), Qt::RightButton, {}, page->CellRect(booked, 1).center());
        QApplication::processEvents();
        QCOMPARE(dialogs->messages(), (QStringList{QStringLiteral("该手牌已处于占用状态，无法删除！"),
                                                   QStringLiteral("该手牌已处于占用状态，无法删除！")}));
        QCOMPARE(billtest::Count(QStringLiteral("YL_SP")), 2);
        // 类似 after S02: the next code and name, State 0, written at once.
        QVERIFY(browsetest::ClickToolButton(*f, f->tbrTop[0], QStringLiteral("AddSame")));
        QCOMPARE(Rows(Db(), QStringLiteral("Select Code, State, ObjID From YL_SP Where ID=3")), QStringList{"S03|0|1"});
        QCOMPARE(Column(items, "Code").last(), QStringLiteral("S03"));
    }

    // The area tree of the system database: the clicked group's cities, a
    // city added under it, clicking it again loads nothing.
    void areaTree()
    {
        ui::ScriptedDialogsScope dialogs;
        OPEN_REUSED_BILL_SET(m_scratch, db::KindFile, kTables);
        LoginUser().LoggedIn = true;
        dlgTypeSetEx* f = command(1357);
        QVERIFY2(f, qPrintable(dialogs->messages().join(u'|')));
        QVERIFY(f->TreeMode());
        QCOMPARE(f->Db(), gDbSys());
        QCOMPARE(f->ItemGrid(), f->grdPage[1]);
        QVERIFY(!f->tbrTop[1]->Buttons().Exists(QStringLiteral("AddSame")));
        tree::Node beijing = f->treeGroup->Nodes().Find(QStringLiteral("2K"));
        QVERIFY(!beijing.IsNothing());
        f->treeGroup->OperatorClick(beijing);
        QApplication::processEvents();
        QCOMPARE(f->mlngCurTypeID, 2L);
        QCOMPARE(Column(f->ItemGrid(), "City"), QStringList{"北京市"});
        QVERIFY(browsetest::ClickToolButton(*f, f->tbrTop[1], QStringLiteral("Add")));
        QCOMPARE(Rows(*gDbSys(), QStringLiteral("Select Count(*) From AreaCity Where ObjID=2")), QStringList{"2"});
        QCOMPARE(f->ItemGrid()->Rows() - f->ItemGrid()->FixedRows(), 2);
        QVERIFY(gDbSys()->Execute(QStringLiteral("Delete From AreaCity Where ObjID=2 And City Is Null")));
    }

    // Opening another entry over a shown one loads the new entry afresh.
    void anotherEntryReloads()
    {
        ui::ScriptedDialogsScope dialogs;
        OPEN_REUSED_BILL_SET(m_scratch, db::KindFile, kTables);
        LoginUser().LoggedIn = true;
        dlgTypeSetEx* f = command(1303);
        QVERIFY(f);
        QPointer<dlgTypeSetEx> first = f;
        dlgTypeSetEx* g = command(1355);
        QVERIFY(g);
        QCOMPARE(g->Caption(), QStringLiteral("银行代发设置"));
        QCOMPARE(g->Entry().tableName, QStringLiteral("GZ_YHDFDetail"));
        QVERIFY(!first || !first->IsLoaded());
        QCOMPARE(Column(g->grdLeft, "Name"), QStringList{"工商银行代发"});
        QCOMPARE(Column(g->ItemGrid(), "Code"), (QStringList{"GZBankNumber", "EmpMan", "SJ"}));
    }

    // 流程设置 through the router: the flows and the steps of the clicked flow;
    // 语言翻译 from the main window's command on the language database.
    void flowsAndLanguageTexts()
    {
        ui::ScriptedDialogsScope dialogs;
        OPEN_REUSED_BILL_SET(m_scratch, db::KindFile, kTables);
        LoginUser().LoggedIn = true;
        dlgTypeSetEx* f = command(1218);
        QVERIFY2(f, qPrintable(dialogs->messages().join(u'|')));
        QCOMPARE(f->Caption(), QStringLiteral("流程设置"));
        QCOMPARE(f->Db(), gDbAdo());
        const QStringList flows = Rows(Db(), QStringLiteral("Select ID From OA_FlowList Order By OrderNo"));
        QCOMPARE(f->grdLeft->Rows() - f->grdLeft->FixedRows(), int(flows.size()));
        if (!flows.isEmpty()) {
            QCOMPARE(f->mlngCurTypeID, flows.first().toLong());
            QCOMPARE(f->ItemGrid()->Rows() - f->ItemGrid()->FixedRows(),
                     billtest::Count(QStringLiteral("OA_FlowStep"), QStringLiteral("ObjID=?"), {flows.first()}));
        }
        f->Unload();

        // On a connection without the language tables (the account set) the
        // entry is refused with the reason.
        const CommandTable::Entry* e = InstalledCommands().Find(1902);
        QVERIFY(e);
        {
            TypeSetExWindow& w = Openers().TypeSetEx();
            const Result r = w.Init(81, nullptr, 0);
            QVERIFY(!r.ok);
            QVERIFY2(r.reason.contains(QStringLiteral("FrmList")), qPrintable(r.reason));
        }
        const int lanMul = SysIni().LanMul;
        if (!gDbLan() || !gDbLan()->IsOpen()) {
            QVERIFY(!Openers().TypeSetEx().Init(81, gDbLan(), 0).ok);
            SysIni().LanMul = 1;
            QVERIFY(OpenDbLan());
        }
        {
            const Result r = Openers().TypeSetEx().Init(81, gDbLan(), 0);
            QVERIFY2(r.ok, qPrintable(r.reason));
        }
        e->run(CommandCall{1902, QStringLiteral("语言翻译"), CurrentSession(), nullptr});
        QApplication::processEvents();
        f = OpenTypeSetEx();
        QVERIFY2(f, qPrintable(dialogs->messages().join(u'|')));
        QCOMPARE(f->Caption(), QStringLiteral("语言翻译"));
        QCOMPARE(f->Db(), gDbLan());
        const int login = RowOf(f->grdLeft, "Code", QStringLiteral("frmLogin"));
        QVERIFY(login > 0);
        ClickCell(ViewOf(*f, f->grdLeft), f->grdLeft, login, f->grdLeft->ColIndex(QStringLiteral("Name")));
        QVERIFY(Column(f->ItemGrid(), "Code").contains(QStringLiteral("lblNote")));
        QCOMPARE(dialogs->messages(), QStringList{});
        f->Unload();
        SysIni().LanMul = lanMul;
    }

    // Without the browse right of the list maintenance the window is not shown.
    void browseRefused()
    {
        ui::ScriptedDialogsScope dialogs;
        OPEN_REUSED_BILL_SET(m_scratch, db::KindFile, kTables);
        LoginUser().LoggedIn = true;
        testsupport::GrantOpers(9999, 1246, {2, 3, 4});
        TypeSetExWindow& w = Openers().TypeSetEx();
        QVERIFY(w.Init(21, nullptr, 0).ok);
        w.Show(0, nullptr);
        QApplication::processEvents();
        QVERIFY(!OpenTypeSetEx());
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY(dialogs->messages()[0].contains(QStringLiteral("没有对该操作的权限")));

        // Browse alone: the cells are not editable, the pop-up 增加 of the
        // groups is refused as the tool bar's is, and nothing is written.
        testsupport::GrantOpers(9999, 1246, {1});
        dialogs->clear();
        cmdbars::ScriptedPopupsScope popups;
        QVERIFY(w.Init(21, nullptr, 0).ok);
        w.Show(0, nullptr);
        dlgTypeSetEx* f = OpenTypeSetEx();
        QVERIFY(f);
        QCOMPARE(f->grdLeft->Editable(), int(grid::edNone));
        QCOMPARE(f->ItemGrid()->Editable(), int(grid::edNone));
        popups->QueueChoice(11);
        QTest::mouseClick(ViewOf(*f, f->grdLeft)->viewport(), Qt::RightButton, {}, QPoint(20, 10));
        QApplication::processEvents();
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY(dialogs->messages()[0].contains(QStringLiteral("没有对该操作的权限")));
        QCOMPARE(billtest::Count(QStringLiteral("GZ_ZTB")), 0);
        f->Unload();
        UserPerms().Clear();
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InstallBuiltModules();
    TstTypeSetExWindow t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_typesetex_window.moc"
