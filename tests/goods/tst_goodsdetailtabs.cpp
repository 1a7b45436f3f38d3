// The goods form's detail tabs in a small host window, driven by keys and
// clicks on the real widgets, on both kinds: stock rows and limits for every
// selected goods, price cells, the bill of materials edited, saved and
// audited, the rights of the host's permission object.
#include "PermSupport.h"
#include "TestSupport.h"
#include "bills/BillTestSupport.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "grids/GridSetup.h"
#include "goods/forms/GoodsDetailTabs.h"
#include "goods/forms/GoodsLibraryCommands.h"
#include "goods/line/MtlGrid.h"
#include "goods/line/clsMtl.h"
#include "goods/rules/GoodsLibrary.h"
#include "grids/GridPop.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/DbFixture.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/listview/ListViewModel.h"
#include "platform/panes/TabControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "reports/forms/frmPreview.h"
#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>
#include <optional>

using billtest::Column;
using billtest::Count;
using billtest::Exec;
using billtest::Value;

namespace {

// The tables handed to OPEN_REUSED_BILL_SET by the tests that open a set. addData fills the goods,
// warehouse, stock, price and picture tables with fixed IDs, and the tests add SC_BOM rows
// themselves, so the row counts they expect hold only if these tables start empty.
const QStringList kTables{"Pub_CJB", "SC_BOM", "JXC_CKCJB", "JXC_CK", "Pub_CJPrice", "Pub_CJImg", "Sys_Permission"};

// Runs a test once per database kind. The test reads the column back with QFETCH(int, kind), so
// name and type here must match it there.
void addKinds()
{
    QTest::addColumn<int>("kind");
    for (int kind : {int(db::KindFile), int(db::KindServer)})
        QTest::newRow(qPrintable(dbtest::KindName(kind))) << kind;
}

// Fills the freshly opened set with goods P, A, B and C and two warehouses. It stops at the first
// insert that fails and returns false, so callers wrap it in QVERIFY.
bool addData()
{
    // Raised before use, so P gets ID 1, A 2, B 3 and C 4. The picture row below points at P
    // through ObjID 1, and the import test reads the codes back in ID order, so the order of the
    // codes matters.
    int id = 0;
    for (const char* code : {"P", "A", "B", "C"})
        if (!Exec(QStringLiteral("Insert Into Pub_CJB (ID, GroupID, Code, Name, Unit, CheckFlag) Values (?, 1, ?, ?, '个', 0)"),
                  {++id, QString::fromLatin1(code), QStringLiteral("商品") + QString::fromLatin1(code)}))
            return false;
    // P alone gets stock, a price and a picture. Its stock row covers 总仓 and leaves 门店 out, so
    // that the stock tab has a missing row to make. The values 9, 40, 2 and 5 are compared
    // literally by the tests.
    return Exec(QStringLiteral("Insert Into JXC_CK (ID, ParentID, OrderNo, Code, Name) Values "
                               "(1, 0, 1, '01', '总仓'), (2, 0, 2, '02', '门店')")) &&
           Exec(QStringLiteral("Insert Into JXC_CKCJB (CKName, CLCode, Amount, UpAmount, DownAmount) Values "
                               "('总仓', 'P', 9, 40, 2)")) &&
           Exec(QStringLiteral("Insert Into Pub_CJPrice (ID, Code, Unit, SalePrice, Remark) Values (1, 'P', '个', 5, 'r')")) &&
           Exec(QStringLiteral("Insert Into Pub_CJImg (ID, ObjID, FileName, FilePath) Values (1, 1, '正面', '/tmp/a.png')"));
}

// The host window the goods form stands for.
struct Host {
    // Declared before tabs because members are built in that order and the tabs take its address
    // as their parent. The window therefore owns the tabs and deletes them when the Host goes, so
    // the raw pointer below must not be deleted.
    QWidget window;
    GoodsDetailTabs* tabs;
    Host() : tabs(new GoodsDetailTabs(CurrentSession(), &window))
    {
        auto* l = new QVBoxLayout(&window);
        l->addWidget(tabs);
        window.resize(1100, 500);
        window.show();
        window.activateWindow();
        // The key helpers send to QApplication::focusWidget(), which is null while no window of
        // the program is active, so the tests can start typing only after this wait.
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
};

// Sends the key to whichever widget holds the focus, as a keyboard would, so it follows the focus
// from the grid into a cell editor and back. The event loop is run afterwards so that queued
// reactions are done before the caller looks at the result.
void strike(Qt::Key key)
{
    QWidget* w = QApplication::focusWidget();
    QVERIFY(w);
    QTest::keyClick(w, key);
    QApplication::processEvents();
}

void typeText(const QString& text)
{
    // The focus widget is looked up again for each character, since handling one keystroke may
    // move the focus to another widget.
    for (QChar ch : text) {
        QWidget* w = QApplication::focusWidget();
        QVERIFY(w);
        QTest::keyClicks(w, QString(ch));
        QApplication::processEvents();
    }
}

// Types text into the cell (a click, F2, the text, Enter).
void typeInto(grid::GridView* view, int row, const QString& key, const QString& text)
{
    grid::GridModel* g = view->model();
    // Columns are addressed by key, so the tests do not depend on the column order of the grid
    // definition. An unknown key fails here with its name in the report.
    const int col = g->ColIndex(key);
    QVERIFY2(col >= 0, qPrintable(key));
    // The cell is brought into view before its rectangle is read, because the click is aimed at a
    // point of the viewport and would miss a cell that is scrolled away.
    g->ShowCell(row, col);
    QApplication::processEvents();
    const QPoint at = view->CellRect(row, col).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    strike(Qt::Key_F2);
    // Nothing is typed when F2 opens no editor, so a caller testing a read-only cell just checks
    // that the old value is still there.
    if (!g->IsEditing())
        return; // the cell refused the editor
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor);
    // The old content is selected first so that the typed text replaces it: on a cell showing 40,
    // typing 12 gives 12 and not 4012.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    typeText(text);
    // Enter hands the text to the grid's own checks. A refused text can leave the editor open,
    // which is why callers that expect a refusal test IsEditing() and strike Escape before typing
    // again.
    strike(Qt::Key_Return);
}

// Reads what the grid holds, not the database; the tests compare both where a value must be
// stored. Row 0 is the heading, so data starts at row 1 and Rows() is one more than the number of
// records.
QString cell(GoodsDetailTabs* t, int tab, int row, const QString& key)
{
    grid::GridModel* g = t->Grid(tab);
    return g->TextMatrix(row, g->ColIndex(key));
}

// Buttons are named by key because a caption can change: "Audit" reads 审核 before an audit and 反审
// after it.
bool clickTool(cmdbars::Toolbar* bar, const QString& key) { return bar->ClickButton(key); }

// Switches tabs with a real click on the tab bar, where SetCurrentTab would do it by call. Tab 0
// is stock, 1 prices and 2 the bill of materials. The last check makes sure the click took effect
// before a test goes on to that grid.
void clickTab(GoodsDetailTabs* t, int tab)
{
    auto* view = t->findChild<panes::TabControl*>(QStringLiteral("TabProp"));
    QVERIFY(view);
    QTabBar* bar = view->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    QApplication::processEvents();
    QCOMPARE(t->CurrentTab(), tab);
}

// The goods form as the library commands see it.
struct LibraryHost : GoodsLibraryHost {
    // The database the commands work on, not owned here. It starts as the set's connection and
    // moves to the library file once one is browsed.
    db::Connection* db = nullptr;
    std::unique_ptr<db::Connection> browsed;
    db::Connection* LibraryDb() override { return db; }
    void BrowseLibrary(std::unique_ptr<db::Connection> file) override
    {
        // Ownership is taken over first and the raw pointer then read from the member, since the
        // moved-from argument is null by now. The file stays open as long as this host keeps it.
        browsed = std::move(file);
        db = browsed.get();
    }
};

} // namespace

// Qt Test pairs each slot with the _data slot of the same name and runs it once per row. The
// scratch folder, the session and the permissions are shared by the tests, so each test opens its
// set again and fills it with addData where it needs data.
class TstGoodsDetailTabs : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    // Optional so that the folder is made in initTestCase and not when the test object is built;
    // it then stays until that object is destroyed.
    std::optional<testsupport::ProgramFolder> m_folder;

private slots:
    void initTestCase()
    {
        // The grid definitions come from the program's system database.
        m_folder.emplace(true);
        SettingsStore().SettingKey = QStringLiteral("SOFTWARE\\Pelvarin\\velbo\\Setting");
        SoftParm().SoftID = 0;
        // Needs the program folder made above, and must succeed before the grid definitions are
        // read from the opened database in the next step.
        QVERIFY(OpenDbSys());
        InitGridDispFromDB();
    }
    void cleanupTestCase() { CurrentSession().Reset(); }
    // Runs before each test and each data row. Grants made by rights, libraryCommands and
    // tabSetting would otherwise carry over and change what later tests may see or edit.
    void init() { UserPerms().Clear(); }

    // The stock tab: a row per warehouse, missing rows made; a limit typed
    // for the selection lands for every selected goods, letters as 0; the
    // warehouse and stock cells do not open.
    void stockLimits_data() { addKinds(); }
    void stockLimits()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(addData());
        ui::RecordingShellScope shell;
        ui::ScriptedDialogsScope dialogs;
        Host h;
        // Three goods are selected, but the grid shows the rows of the first one, P: its stock of
        // 9 appears below. The selection matters when a limit is typed.
        h.tabs->ShowGoods({"P", "A", "B"});
        // The heading plus one row for each of the two warehouses.
        QCOMPARE(h.tabs->Grid(0)->Rows(), 3);
        QCOMPARE(cell(h.tabs, 0, 1, "CKName"), QStringLiteral("总仓"));
        QCOMPARE(cell(h.tabs, 0, 1, "Amount"), QStringLiteral("9"));
        QCOMPARE(cell(h.tabs, 0, 2, "UpAmount"), QStringLiteral("0"));
        // One row came from addData for 总仓; the other was made for 门店 when P was shown, and it is
        // really in the table, not just in the grid.
        QCOMPARE(Count(QStringLiteral("JXC_CKCJB"), QStringLiteral("CLCode = 'P'")), 2);
        QCOMPARE(h.tabs->Pictures()->ListItems().Count(), 1);

        typeInto(h.tabs->View(0), 2, QStringLiteral("DownAmount"), QStringLiteral("12"));
        QCOMPARE(cell(h.tabs, 0, 2, "DownAmount"), QStringLiteral("12"));
        // Ordered by goods code, the three values belong to A, B and P, so rows for A and B exist
        // as well. C was not selected; a row for it in 门店 would add a fourth value and fail the
        // comparison.
        QCOMPARE(Column(QStringLiteral("JXC_CKCJB"), QStringLiteral("DownAmount"), QStringLiteral("CKName = '门店'"), {},
                        QStringLiteral("CLCode")),
                 (QStringList{"12", "12", "12"}));
        // The limit was 40, so reading 0 afterwards shows that the letters were stored as 0 and
        // not simply ignored. No message comes with it, as the last check of this test confirms.
        typeInto(h.tabs->View(0), 1, QStringLiteral("UpAmount"), QStringLiteral("abc"));
        QCOMPARE(cell(h.tabs, 0, 1, "UpAmount"), QStringLiteral("0"));
        QCOMPARE(Value(QStringLiteral("JXC_CKCJB"), QStringLiteral("UpAmount"), QStringLiteral("CKName = '总仓' And CLCode = 'P'")),
                 QStringLiteral("0"));
        typeInto(h.tabs->View(0), 1, QStringLiteral("CKName"), QStringLiteral("x"));
        QCOMPARE(cell(h.tabs, 0, 1, "CKName"), QStringLiteral("总仓"));
        typeInto(h.tabs->View(0), 1, QStringLiteral("Amount"), QStringLiteral("5"));
        QCOMPARE(cell(h.tabs, 0, 1, "Amount"), QStringLiteral("9"));
        QVERIFY(dialogs->messages().isEmpty());
    }

    // Price cells: a number stored at once, letters refused and the cell
    // kept, an unchanged text writing nothing.
    void priceCells_data() { addKinds(); }
    // Works on the single price row of P, ID 1, whose price starts at 5.
    void priceCells()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(addData());
        ui::RecordingShellScope shell;
        ui::ScriptedDialogsScope dialogs;
        Host h;
        h.tabs->ShowGoods({"P"});
        clickTab(h.tabs, 1);
        QCOMPARE(h.tabs->Grid(1)->Rows(), 2);
        typeInto(h.tabs->View(1), 1, QStringLiteral("SalePrice"), QStringLiteral("7.5"));
        // Compared as a number, so it does not matter how a database kind writes the decimal as
        // text.
        QCOMPARE(rt::Val(Value(QStringLiteral("Pub_CJPrice"), QStringLiteral("SalePrice"), QStringLiteral("ID = 1"))), 7.5);
        // Unlike a stock limit, where letters become 0, a price with letters is refused with a
        // message and the stored 7.5 stays.
        typeInto(h.tabs->View(1), 1, QStringLiteral("SalePrice"), QStringLiteral("x1"));
        QCOMPARE(dialogs->messages(), QStringList{"请输入数字！"});
        QCOMPARE(rt::Val(Value(QStringLiteral("Pub_CJPrice"), QStringLiteral("SalePrice"), QStringLiteral("ID = 1"))), 7.5);
        // The refused cell may still be in edit mode; Escape drops the text so that the next cell
        // starts from a closed editor.
        if (h.tabs->Grid(1)->IsEditing())
            strike(Qt::Key_Escape);
        // The apostrophe is an SQL string delimiter, so this shows that the remark reaches the
        // table unharmed and does not break the statement.
        typeInto(h.tabs->View(1), 1, QStringLiteral("Remark"), QStringLiteral("a'b"));
        QCOMPARE(Value(QStringLiteral("Pub_CJPrice"), QStringLiteral("Remark"), QStringLiteral("ID = 1")), QStringLiteral("a'b"));
    }

    // The days a price row is valid: the cell opens the date editor and a
    // day picked there is stored at once; a text that is no day of the
    // calendar, or one outside the stored range, is refused with the reason
    // and the row keeps its day; an empty text empties it.
    void priceDates_data() { addKinds(); }
    void priceDates()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(addData());
        // addData leaves the day empty, so a known one is stored before the tabs read the row. The
        // first of a month keeps the month step below simple, as each month has that day.
        QVERIFY(Exec(QStringLiteral("Update Pub_CJPrice Set BeginDate = ? Where ID = 1"),
                     {QDateTime(QDate(2026, 3, 1), QTime(0, 0))}));
        ui::RecordingShellScope shell;
        ui::ScriptedDialogsScope dialogs;
        Host h;
        h.tabs->ShowGoods({"P"});
        clickTab(h.tabs, 1);
        grid::GridModel* g = h.tabs->Grid(1);
        grid::GridView* v = h.tabs->View(1);
        const int begin = g->ColIndex(QStringLiteral("BeginDate"));
        QVERIFY(begin >= 0 && g->ColIndex(QStringLiteral("EndDate")) >= 0);
        QCOMPARE(g->DisplayText(1, begin), QStringLiteral("2026-03-01"));
        // Reads the day from the database and keeps the first ten characters, the yyyy-mm-dd part,
        // so a time behind it does not disturb the comparison.
        auto stored = [] {
            return Value(QStringLiteral("Pub_CJPrice"), QStringLiteral("BeginDate"), QStringLiteral("ID = 1")).left(10);
        };

        // The cell is opened step by step here instead of through typeInto, because the date
        // editor is worked by sections and its date has to be checked while it is open.
        g->ShowCell(1, begin);
        QApplication::processEvents();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->CellRect(1, begin).center());
        strike(Qt::Key_F2);
        auto* editor = v->findChild<QDateEdit*>();
        QVERIFY(editor);
        QCOMPARE(editor->date(), QDate(2026, 3, 1));
        // The arrow key steps the current section, so the month is chosen first: one step up turns
        // 2026-03-01 into 2026-04-01.
        editor->setCurrentSection(QDateTimeEdit::MonthSection);
        QTest::keyClick(editor, Qt::Key_Up);
        strike(Qt::Key_Return);
        QVERIFY(!g->IsEditing());
        QCOMPARE(stored(), QStringLiteral("2026-04-01"));
        QCOMPARE(g->DisplayText(1, begin), QStringLiteral("2026-04-01"));
        QVERIFY(dialogs->messages().isEmpty());

        // The first three are no valid dates: a day February does not have, a word, and a good day
        // with hour 25. The last two lie one day outside each end of the range, so they pin down
        // both limits.
        const struct { const char* text; const char* message; } refused[] = {
            {"2026-02-30", "【2026-02-30】不是有效的日期，请输入如 2026-01-31 的日期！"},
            {"明天", "【明天】不是有效的日期，请输入如 2026-01-31 的日期！"},
            {"2026-05-01 25:00", "【2026-05-01 25:00】不是有效的日期，请输入如 2026-01-31 的日期！"},
            {"1899-12-31", "日期必须在 1900-01-01 至 2099-12-31 之间！"},
            {"2100-01-01", "日期必须在 1900-01-01 至 2099-12-31 之间！"},
        };
        for (const auto& r : refused) {
            dialogs->clear();
            // The text goes straight to the grid, as a QDateEdit would not let an impossible day
            // such as 2026-02-30 be entered. UserEdit returns false when the text is refused.
            QVERIFY(!g->UserEdit(1, begin, QString::fromUtf8(r.text)));
            QCOMPARE(dialogs->messages(), QStringList{QString::fromUtf8(r.message)});
            if (g->IsEditing())
                g->CancelEdit();
            // Both the table and the display must still show the day picked earlier; a refusal
            // that only skipped the store would leave the wrong text in the cell.
            QCOMPARE(stored(), QStringLiteral("2026-04-01"));
            QCOMPARE(g->DisplayText(1, begin), QStringLiteral("2026-04-01"));
        }
        dialogs->clear();
        // Slashes and missing zeros are accepted, and the cell is rewritten in the standard form:
        // 2026/5/7 becomes 2026-05-07.
        QVERIFY(g->UserEdit(1, begin, QStringLiteral("2026/5/7")));
        QCOMPARE(stored(), QStringLiteral("2026-05-07"));
        QCOMPARE(g->TextMatrix(1, begin), QStringLiteral("2026-05-07"));
        // An empty text is no error. It stores NULL, which Value gives back as "<null>", and not
        // an empty or zero date.
        QVERIFY(g->UserEdit(1, begin, QString()));
        QCOMPARE(Value(QStringLiteral("Pub_CJPrice"), QStringLiteral("BeginDate"), QStringLiteral("ID = 1")), QStringLiteral("<null>"));
        QCOMPARE(g->TextMatrix(1, begin), QString());
        QVERIFY(dialogs->messages().isEmpty());
    }

    // A goods file being browsed: the tabs read the file, not the set. Its
    // price rows are shown and written in the file; it holds no stock and no
    // pictures (and the set gets no stock rows for it); its bill of
    // materials is shown and refused for changes. Back on the set, the set's
    // rows show again.
    void browsedFile_data() { addKinds(); }
    void browsedFile()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(addData());
        ui::RecordingShellScope shell;
        ui::ScriptedDialogsScope dialogs;
        // The kind is part of the name, so the two runs do not share a file. A file left from an
        // earlier run is removed before the save.
        const QString path = m_scratch.file(QStringLiteral("browse-%1.mtl").arg(kind));
        QFile::remove(path);
        QVERIFY(SaveGoodsLibrary(*gDbAdo(), path).ok);
        std::unique_ptr<db::Connection> file;
        QVERIFY(OpenGoodsLibrary(path, file).ok);
        // The file gets a price row for P with ID 5 while the set has one with ID 1. Same goods,
        // different IDs and prices: the ID shown tells which database the tab has read.
        QVERIFY(file->Execute(QStringLiteral("Insert Into Pub_CJPrice (ID, Code, Unit, SalePrice) Values (5, 'P', '箱', 8)")));
        QVERIFY(file->Execute(QStringLiteral("Insert Into SC_BOM (ID, ParentCode, Code, Name, Amount, OrderNo) "
                                             "Values (1, 'P', 'A', '商品A', 3, 1)")));
        db::Connection* browsing = file.get();
        Host h;
        // The function captures the variable by reference and hands out a pointer the tabs do not
        // own. The connection belongs to file, which is declared before the Host and so outlives
        // the tabs.
        h.tabs->SetDatabase([&] { return browsing; });
        QVERIFY(h.tabs->BrowsingFile());
        h.tabs->ShowGoods({"P"});
        // As many rows as fixed rows means that the heading alone is left.
        QCOMPARE(h.tabs->Grid(0)->Rows(), h.tabs->Grid(0)->FixedRows());
        QCOMPARE(h.tabs->Pictures()->ListItems().Count(), 0);
        // Still the one row from addData. Showing P from the set would have made a second one for
        // 门店, so browsing must not touch the stock table.
        QCOMPARE(Count(QStringLiteral("JXC_CKCJB"), QStringLiteral("CLCode = 'P'")), 1);

        clickTab(h.tabs, 1);
        QCOMPARE(h.tabs->Grid(1)->Rows(), 2);
        QCOMPARE(cell(h.tabs, 1, 1, "ID"), QStringLiteral("5"));
        typeInto(h.tabs->View(1), 1, QStringLiteral("SalePrice"), QStringLiteral("9"));
        // The edit has to land in row 5 of the file. The next two checks make sure the set's own
        // price is still 5 and that no row 5 has appeared there.
        QCOMPARE(dbtest::Rows(*file, QStringLiteral("Select SalePrice From Pub_CJPrice Where ID = 5")).value(0).toDouble(), 9.0);
        QCOMPARE(rt::Val(Value(QStringLiteral("Pub_CJPrice"), QStringLiteral("SalePrice"), QStringLiteral("ID = 1"))), 5.0);
        QCOMPARE(Count(QStringLiteral("Pub_CJPrice"), QStringLiteral("ID = 5")), 0);

        clickTab(h.tabs, 2);
        QCOMPARE(h.tabs->Grid(2)->Rows(), 2);
        QCOMPARE(cell(h.tabs, 2, 1, "Code"), QStringLiteral("A"));
        QVERIFY(!h.tabs->View(2)->isEnabled());
        // The grid is disabled but the buttons still answer, so each one has to refuse by itself.
        // The messages are cleared per round to show that each click gives exactly one.
        for (const char* button : {"Add", "Delete", "Save", "Audit"}) {
            dialogs->clear();
            QVERIFY(clickTool(h.tabs->BomToolbar(), QString::fromLatin1(button)));
            QCOMPARE(dialogs->messages(), QStringList{"正在浏览商品库文件，不能修改其中的物料结构！"});
        }
        clsMtl a;
        a.Code = QStringLiteral("B");
        // Goods handed over by code bypass the buttons and the disabled grid, so this way in must
        // refuse too. Afterwards the file's component, the set's empty table and the audit flag of
        // P are checked as unchanged.
        QVERIFY(!h.tabs->InsertMtlBom(a));
        QCOMPARE(h.tabs->Grid(2)->Rows(), 2);
        QCOMPARE(dbtest::Rows(*file, QStringLiteral("Select Code From SC_BOM")), QStringList{"A"});
        QCOMPARE(Count(QStringLiteral("SC_BOM")), 0);
        QCOMPARE(Value(QStringLiteral("Pub_CJB"), QStringLiteral("CheckFlag"), QStringLiteral("Code = 'P'")), QStringLiteral("0"));

        // The set again.
        browsing = nullptr;
        // An empty function puts the tabs back on the set. The goods must be shown again
        // afterwards, as that call is what fills the grids from the new source.
        h.tabs->SetDatabase({});
        QVERIFY(!h.tabs->BrowsingFile());
        h.tabs->ShowGoods({"P"});
        QCOMPARE(h.tabs->Grid(2)->Rows(), h.tabs->Grid(2)->FixedRows());
        QVERIFY(h.tabs->View(2)->isEnabled());
        clickTab(h.tabs, 0);
        // Back on the set, the heading and both warehouses are there again, the picture too.
        QCOMPARE(h.tabs->Grid(0)->Rows(), 3);
        QCOMPARE(h.tabs->Pictures()->ListItems().Count(), 1);
    }

    // The bill of materials: components typed (unknown, own and repeated
    // codes refused), saved, audited, refused while audited, un-audited.
    void bomEditSaveAudit_data() { addKinds(); }
    void bomEditSaveAudit()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(addData());
        ui::RecordingShellScope shell;
        ui::ScriptedDialogsScope dialogs;
        Host h;
        h.tabs->ShowGoods({"P"});
        clickTab(h.tabs, 2);
        grid::GridModel* g = h.tabs->Grid(2);
        grid::GridView* v = h.tabs->View(2);
        QCOMPARE(h.tabs->FlagText(), QStringLiteral("未审核"));
        QVERIFY(clickTool(h.tabs->BomToolbar(), QStringLiteral("Add")));
        QCOMPARE(g->Rows(), 2);
        // The small p is refused as the product's own code P, so the comparison ignores case,
        // while the message repeats the code as it was typed.
        const struct { const char* typed; const char* message; } refused[] = {
            {"X9", "编码【X9】 的商品不存在！请重新输入!"},
            {"p", "编码【p】 跟主编码相同，请重新选择!"},
        };
        for (const auto& r : refused) {
            dialogs->clear();
            typeInto(v, 1, QStringLiteral("Code"), QString::fromLatin1(r.typed));
            QCOMPARE(dialogs->messages(), QStringList{QString::fromUtf8(r.message)});
            if (g->IsEditing())
                strike(Qt::Key_Escape);
        }
        // An accepted code fills the rest of the row: the name comes from the goods table and the
        // amount starts at 1.
        typeInto(v, 1, QStringLiteral("Code"), QStringLiteral("A"));
        QCOMPARE(cell(h.tabs, 2, 1, "Name"), QStringLiteral("商品A"));
        QCOMPARE(cell(h.tabs, 2, 1, "Amount"), QStringLiteral("1"));
        typeInto(v, 1, QStringLiteral("Amount"), QStringLiteral("3"));
        typeInto(v, 1, QStringLiteral("Remark"), QStringLiteral("left-1"));
        QVERIFY(clickTool(h.tabs->BomToolbar(), QStringLiteral("Add")));
        dialogs->clear();
        // Refused because row 1 holds A; as with the own code, case makes no difference.
        typeInto(v, 2, QStringLiteral("Code"), QStringLiteral("a"));
        QCOMPARE(dialogs->messages(), QStringList{"编码【a】 已经存在！请重新输入!"});
        if (g->IsEditing())
            strike(Qt::Key_Escape);
        typeInto(v, 2, QStringLiteral("Code"), QStringLiteral("B"));
        dialogs->clear();
        QVERIFY(clickTool(h.tabs->BomToolbar(), QStringLiteral("Save")));
        QCOMPARE(dialogs->messages(), QStringList{"已经成功保存！"});
        // Read in OrderNo order, so this checks that the rows were numbered in the order they have
        // in the grid.
        QCOMPARE(Column(QStringLiteral("SC_BOM"), QStringLiteral("Code"), QStringLiteral("ParentCode = 'P'"), {},
                        QStringLiteral("OrderNo")),
                 (QStringList{"A", "B"}));
        QCOMPARE(rt::Val(Value(QStringLiteral("SC_BOM"), QStringLiteral("Amount"), QStringLiteral("Code = 'A'"))), 3.0);
        QCOMPARE(Value(QStringLiteral("SC_BOM"), QStringLiteral("Remark"), QStringLiteral("Code = 'A'")), QStringLiteral("left-1"));
        QCOMPARE(h.tabs->BillManText(), QStringLiteral("Admin"));
        // The maker of the bill of materials is kept in the goods row of P, not with the
        // components in SC_BOM.
        QCOMPARE(Value(QStringLiteral("Pub_CJB"), QStringLiteral("BillMan"), QStringLiteral("Code = 'P'")), QStringLiteral("Admin"));

        dialogs->clear();
        QVERIFY(clickTool(h.tabs->BomToolbar(), QStringLiteral("Audit")));
        QCOMPARE(dialogs->messages(), QStringList{"单据审核成功！"});
        QCOMPARE(h.tabs->FlagText(), QStringLiteral("已审核"));
        // The same button now undoes the audit, so its caption changes with the flag while its key
        // stays "Audit".
        QCOMPARE(h.tabs->BomToolbar()->Buttons().Item(QStringLiteral("Audit"))->Caption(), QStringLiteral("反审"));
        QVERIFY(!v->isEnabled());
        QCOMPARE(Value(QStringLiteral("Pub_CJB"), QStringLiteral("CheckFlag"), QStringLiteral("Code = 'P'")), QStringLiteral("1"));
        dialogs->clear();
        QVERIFY(clickTool(h.tabs->BomToolbar(), QStringLiteral("Add")));
        QVERIFY(clickTool(h.tabs->BomToolbar(), QStringLiteral("Delete")));
        // The messages were not cleared between the two clicks, so both appear here in click
        // order.
        QCOMPARE(dialogs->messages(), (QStringList{"已经审核不能再增加", "已经审核不能再删除"}));
        // The heading, A and B: neither the added nor the deleted row came through.
        QCOMPARE(g->Rows(), 3);

        // Shown again: the stored state.
        h.tabs->ShowGoods({"A"});
        // A is not audited and has no components, so label, grid and lock must follow the goods
        // shown and keep nothing from P. Going back to P then has to bring the audited state from
        // the database.
        QCOMPARE(h.tabs->FlagText(), QStringLiteral("未审核"));
        QVERIFY(v->isEnabled());
        QCOMPARE(g->Rows(), 1);
        h.tabs->ShowGoods({"P"});
        QCOMPARE(h.tabs->FlagText(), QStringLiteral("已审核"));
        QCOMPARE(g->Rows(), 3);
        dialogs->clear();
        // On an audited goods the same click removes the audit and unlocks the grid.
        QVERIFY(clickTool(h.tabs->BomToolbar(), QStringLiteral("Audit")));
        QCOMPARE(dialogs->messages(), QStringList{"单据反审核成功！"});
        QCOMPARE(h.tabs->FlagText(), QStringLiteral("未审核"));
        QVERIFY(v->isEnabled());
    }

    // An audit whose store fails: told, and the display and record as before.
    void auditStoreFails_data() { addKinds(); }
    void auditStoreFails()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(addData());
        ui::RecordingShellScope shell;
        ui::ScriptedDialogsScope dialogs;
        Host h;
        h.tabs->SetCurrentTab(2);
        h.tabs->ShowGoods({"P"});
        // The audit flag is kept in the goods row, so failing writes to this table make the audit
        // itself fail.
        QVERIFY(billtest::FailWritesOf(QStringLiteral("Pub_CJB")));
        QVERIFY(clickTool(h.tabs->BomToolbar(), QStringLiteral("Audit")));
        // Lifted right after the click and before the comparisons, because a failed comparison
        // ends the test at once and the table would stay blocked.
        QVERIFY(billtest::StopFailing(QStringLiteral("Pub_CJB")));
        QCOMPARE(dialogs->messages(), QStringList{"无法完成此操作"});
        // The label, the button's caption, the goods object in memory and the auditor's name could
        // each run ahead of the database, so each is checked to be as before the click.
        QCOMPARE(h.tabs->FlagText(), QStringLiteral("未审核"));
        QCOMPARE(h.tabs->BomToolbar()->Buttons().Item(QStringLiteral("Audit"))->Caption(), QStringLiteral("审核"));
        QCOMPARE(h.tabs->Goods()->CheckFlag, 0);
        QVERIFY(h.tabs->AuthManText().isEmpty());
    }

    // The component picker: a code picked, the own code refused, "Find"
    // handed to the host, the empty choice emptying the row; goods picked by
    // a second goods form come in through InsertMtlBom.
    void bomPicker_data() { addKinds(); }
    void bomPicker()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(addData());
        ui::RecordingShellScope shell;
        ui::ScriptedDialogsScope dialogs;
        QStringList answers;
        // Stands in for the picker window: requests of kind 2 take the next prepared answer,
        // others are declined, as is a request with no answer left. It uses the local list by
        // reference, so the former service has to be put back before this function ends.
        const PopEditorService before = SetPopEditorService([&](const PopEditorRequest& r, QString& result) {
            if (r.kind != 2 || answers.isEmpty())
                return false;
            result = answers.takeFirst();
            return true;
        });
        Host h;
        h.tabs->SetCurrentTab(2);
        h.tabs->ShowGoods({"P"});
        QSignalSpy find(h.tabs, &GoodsDetailTabs::BomPickRequested);
        grid::GridModel* g = h.tabs->Grid(2);
        QVERIFY(clickTool(h.tabs->BomToolbar(), QStringLiteral("Add")));
        const int codeCol = g->ColIndex(QStringLiteral("Code"));
        answers = {QStringLiteral("C")};
        g->UserCellButton(1, codeCol);
        QCOMPARE(cell(h.tabs, 2, 1, "Code"), QStringLiteral("C"));
        // Picking the row's own code again is refused; typing it again is not.
        answers = {QStringLiteral("C")};
        g->UserCellButton(1, codeCol);
        // The code is compared with the rows of the grid including the one being edited, so C
        // collides with itself.
        QCOMPARE(dialogs->messages(), QStringList{"编码【C】 已经存在！请重新选择!"});
        typeInto(h.tabs->View(2), 1, QStringLiteral("Code"), QStringLiteral("C"));
        // Still the one message from the refused pick, so typing the unchanged code added none.
        QCOMPARE(dialogs->messages().size(), 1);
        QCOMPARE(cell(h.tabs, 2, 1, "Name"), QStringLiteral("商品C"));
        dialogs->clear();
        answers = {QStringLiteral("P")};
        g->UserCellButton(1, codeCol);
        // The product's own code is refused and the row keeps the component it had, C.
        QCOMPARE(dialogs->messages(), QStringList{"编码【P】 跟主编码相同，请重新选择!"});
        QCOMPARE(cell(h.tabs, 2, 1, "Code"), QStringLiteral("C"));
        // This answer is a request, not a code: the tabs emit BomPickRequested once so that the
        // host can open its search.
        answers = {QStringLiteral("Find")};
        g->UserCellButton(1, codeCol);
        QCOMPARE(find.count(), 1);
        answers = {QString()};
        g->UserCellButton(1, codeCol);
        QCOMPARE(cell(h.tabs, 2, 1, "Code"), QString());

        clsMtl picked;
        picked.Code = QStringLiteral("B");
        picked.Name = QStringLiteral("商品B");
        // The emptied row stays in place as row 1, and the goods handed over are appended as row
        // 2.
        QVERIFY(h.tabs->InsertMtlBom(picked));
        QCOMPARE(cell(h.tabs, 2, 2, "Code"), QStringLiteral("B"));
        dialogs->clear();
        // Goods from outside pass the same check for repeated codes as picked ones: the second B
        // is refused with a message and a false result.
        QVERIFY(!h.tabs->InsertMtlBom(picked));
        QCOMPARE(dialogs->messages(), QStringList{"编码【B】 已经存在！请重新选择!"});
        // The service is global and the function installed above refers to a local variable, so it
        // must not stay behind.
        SetPopEditorService(before);
    }

    // Rights of the host's object: 6 shows the bill of materials, 3 edits.
    void rights_data()
    {
        QTest::addColumn<QList<int>>("held");
        QTest::addColumn<bool>("bomTab");
        QTest::addColumn<bool>("editable");
        QTest::newRow("all") << QList<int>{1, 2, 3, 4, 5, 6, 7} << true << true;
        // Without 6 the tab is hidden but editing stays allowed; the next row leaves out 3 and
        // gives the opposite. Together they show that the two rights work independently.
        QTest::newRow("no execute") << QList<int>{1, 3} << false << true;
        QTest::newRow("no modify") << QList<int>{1, 6} << true << false;
    }
    void rights()
    {
        QFETCH(QList<int>, held);
        QFETCH(bool, bomTab);
        QFETCH(bool, editable);
        OPEN_REUSED_BILL_SET(m_scratch, db::KindFile, kTables);
        QVERIFY(addData());
        ui::RecordingShellScope shell;
        ui::ScriptedDialogsScope dialogs;
        // The grants are made for the same object number that SetMsgID receives below, and before
        // it, since that call applies them.
        testsupport::GrantOpers(1, 1245, held);
        Host h;
        // The bill of materials is opened first, so that losing the right to see it has a visible
        // effect: the current tab must fall back to 0.
        h.tabs->SetCurrentTab(2);
        h.tabs->SetMsgID(1245);
        QCOMPARE(h.tabs->Tabs()->TabVisible(2), bomTab);
        QCOMPARE(h.tabs->CurrentTab(), bomTab ? 2 : 0);
        QCOMPARE(h.tabs->View(0)->isEnabled(), editable);
        QCOMPARE(h.tabs->BomToolbar()->Enabled(), editable);
        h.tabs->SetCurrentTab(0);
        h.tabs->ShowGoods({"P"});
        typeInto(h.tabs->View(0), 1, QStringLiteral("UpAmount"), QStringLiteral("77"));
        // Without the right to modify, the typed 77 must not reach the table, and the 40 from
        // addData stays.
        QCOMPARE(Value(QStringLiteral("JXC_CKCJB"), QStringLiteral("UpAmount"), QStringLiteral("CKName = '总仓' And CLCode = 'P'")),
                 editable ? QStringLiteral("77") : QStringLiteral("40"));
    }

    // The library commands as the operator meets them: a save told, an open
    // browsing the file, an import refused without the administrator's
    // rights and done with them, cancelled dialogs doing nothing.
    void libraryCommands_data() { addKinds(); }
    void libraryCommands()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(addData());
        ui::RecordingShellScope shell;
        ui::ScriptedDialogsScope dialogs;
        LibraryHost host;
        host.db = gDbAdo();
        const QString file = m_scratch.file(QStringLiteral("cmd-%1.mtl").arg(kind));
        QFile::remove(file);

        // Dialog answers are queued before the command that asks for them. A cancelled file dialog
        // makes the save return false and leaves no file behind.
        dialogs->QueueCancel();
        QVERIFY(!ProcSaveDBFile(host));
        QVERIFY(!QFile::exists(file));
        dialogs->QueueText(file);
        QVERIFY(ProcSaveDBFile(host));
        QCOMPARE(dialogs->messages().last(), QStringLiteral("保存成功!"));

        // The set changes after the save.
        QVERIFY(Exec(QStringLiteral("Delete From Pub_CJB Where Code = 'C'")));
        // The file now holds four goods and no components, the set three goods and one component.
        // The import has to bring C back and also remove this row, which shows that it replaces
        // the content and does not merge.
        QVERIFY(Exec(QStringLiteral("Insert Into SC_BOM (ID, ParentCode, Code, Amount) Values (1, 'P', 'A', 2)")));

        struct Rights { QList<int> admin, users; bool allowed; };
        // Right 1 is needed on both objects, 1073 and 1249. Either one alone is refused, and the
        // allowed case comes last because it changes the set.
        for (const Rights& r : {Rights{{}, {1}, false}, Rights{{1}, {}, false}, Rights{{1}, {1}, true}}) {
            // Grants add up in the shared permissions, so without clearing, the second round would
            // still hold the right given in the first.
            UserPerms().Clear();
            testsupport::GrantOpers(1, 1073, r.admin);
            testsupport::GrantOpers(1, 1249, r.users);
            dialogs->clear();
            if (!r.allowed) {
                // No dialog answer is queued for this call: the rights are checked before a file
                // is asked for. The three goods left after the deletion must still be there.
                QVERIFY(!ProcImpMtlFile(host));
                QVERIFY(dialogs->messages().first().startsWith(QStringLiteral("需要有管理员操作权限")));
                QCOMPARE(Count(QStringLiteral("Pub_CJB")), 3);
                continue;
            }
            // With the rights held, a cancelled dialog returns false without a message, so the
            // operator's own choice is not reported as an error.
            dialogs->QueueCancel();
            QVERIFY(!ProcImpMtlFile(host));
            QVERIFY(dialogs->messages().isEmpty());
            dialogs->QueueText(file);
            QVERIFY(ProcImpMtlFile(host));
            QCOMPARE(dialogs->messages(), QStringList{"导入成功，请退出该界面后，再重新开启！"});
        }
        // C is back in its old place by ID, and the component added after the save is gone.
        QCOMPARE(Column(QStringLiteral("Pub_CJB"), QStringLiteral("Code"), {}, {}, QStringLiteral("ID")),
                 (QStringList{"P", "A", "B", "C"}));
        QCOMPARE(Count(QStringLiteral("SC_BOM")), 0);

        dialogs->clear();
        dialogs->QueueText(file);
        // Opening hands the connection to BrowseLibrary, which keeps it in browsed. The goods are
        // then read through that connection, so they come from the file and not from the set.
        QVERIFY(ProcOpenDBFile(host));
        QVERIFY(host.browsed);
        QCOMPARE(dbtest::Rows(*host.browsed, QStringLiteral("Select Code From v_Pub_CJB Order By ID")),
                 (QStringList{"P", "A", "B", "C"}));
        QVERIFY(dialogs->messages().isEmpty());
    }

    // The current tab kept under the host's name; a kept bill-of-materials
    // tab the operator may no longer see opens the stock tab.
    void tabSetting()
    {
        OPEN_REUSED_BILL_SET(m_scratch, db::KindFile, kTables);
        QVERIFY(addData());
        ui::RecordingShellScope shell;
        ui::ScriptedDialogsScope dialogs;
        {
            // The window is closed at the end of this block, so the next one can know the tab only
            // from the stored setting.
            Host h;
            clickTab(h.tabs, 2);
            h.tabs->SaveTabSetting(QStringLiteral("frmGoods"));
        }
        {
            Host h;
            h.tabs->LoadTabSetting(QStringLiteral("frmGoods"));
            QCOMPARE(h.tabs->CurrentTab(), 2);
        }
        // Right 6 is left out, which hides the bill of materials. The object number must be set
        // before the setting is loaded, so that the stored tab 2 is found hidden and 0 is taken.
        testsupport::GrantOpers(1, 1245, {1, 3});
        Host h;
        h.tabs->SetMsgID(1245);
        h.tabs->LoadTabSetting(QStringLiteral("frmGoods"));
        QCOMPARE(h.tabs->CurrentTab(), 0);
    }

    // The bill of materials printed through the preview straight into a PDF
    // file: the product from the goods row, its components below, the
    // company name from the company information.
    void bomPrint_data() { addKinds(); }
    void bomPrint()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(addData());
        // The components are stored directly, without using the grid. The amount 2.5 and the
        // remark of the second row are looked for in the printed text.
        QVERIFY(Exec(QStringLiteral("Insert Into SC_BOM (ID, ParentCode, Code, Name, Unit, Amount, OrderNo, Remark) Values "
                                    "(1, 'P', 'A', '商品A', '个', 2.5, 1, 'first'), (2, 'P', 'B', '商品B', '个', 4, 2, 'second')")));
        ui::RecordingShellScope shell;
        ui::ScriptedDialogsScope dialogs;
        Host h;
        h.tabs->SetCurrentTab(2);
        h.tabs->ShowGoods({"P"});
        QCOMPARE(h.tabs->Grid(2)->Rows(), 3);
        // The templates are looked for below this folder, so it has to point at the built
        // program's reports before printing starts.
        SysSetting().DftPathRpt = testsupport::ProgramFolder::builtProgramDir() + QStringLiteral("/Report");
        const QString pdf = m_scratch.file(QStringLiteral("bom-%1.pdf").arg(kind));
        QFile::remove(pdf);
        // Answers for the dialogs that come up while printing: a yes to the question and the path
        // of the PDF to write. They must be queued before PrintPreview, which runs through to the
        // finished file.
        dialogs->QueueMsgResult(ui::vbYes);
        dialogs->QueueText(pdf);
        h.tabs->PrintPreview(0, 1);
        // On failure the report lists the messages shown meanwhile, which tell why nothing was
        // printed.
        QVERIFY2(frmPreview::instance()->PrintSent(), qPrintable(dialogs->messages().join('|')));
        QVERIFY(frmPreview::instance()->FileName().endsWith(QStringLiteral("/仓库管理/物料结构清单.tab")));
        QProcess p;
        // The PDF is turned into text by an external program that must be installed where the test
        // runs. The final dash sends the text to standard output, where it is read after a wait of
        // at most 60 seconds.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(60000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        // One sample per part of the page: the title, the product, a component's name, the remark
        // of the second row and a decimal amount.
        for (const char* part : {"物料结构清单", "商品P", "商品A", "second", "2.5"})
            QVERIFY2(text.contains(QString::fromUtf8(part)), qPrintable(QString::fromUtf8(part) + u'\n' + text));
        QVERIFY(frmPreview::instance()->Parms().Keys().join(u',').contains(QStringLiteral("l_")));
    }

    // Printing before a bill of materials was shown looks for the nameless
    // template and says it is missing; pictures need a goods.
    void printAndPictures()
    {
        OPEN_REUSED_BILL_SET(m_scratch, db::KindFile, kTables);
        QVERIFY(addData());
        ui::RecordingShellScope shell;
        ui::ScriptedDialogsScope dialogs;
        Host h;
        // No goods has been shown yet, so there is nothing a picture could belong to and adding
        // one is refused.
        QVERIFY(clickTool(h.tabs->PictureToolbar(), QStringLiteral("Add")));
        QCOMPARE(dialogs->messages(), QStringList{"无主项目或者主属性，无法增加图片"});
        dialogs->clear();
        h.tabs->ShowGoods({"P"});
        // The stock tab is still current, so P's bill of materials was never shown and the
        // template name is empty. The path in the message therefore ends in "/.tab".
        QVERIFY(clickTool(h.tabs->BomToolbar(), QStringLiteral("PrintPreview")));
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY(dialogs->messages().first().endsWith(QStringLiteral("/.tab]不存在，请在样式设计中选择相应的报表文件！")));
    }

    // The picture pane beside the tabs is wide enough for its whole tool bar
    // (增加, 更名, 删除, 查看), also when the host is narrow.
    void picturePaneFitsItsToolbar()
    {
        Host h;
        // The first width is the one the Host starts with, the second a narrow one. Events are
        // processed after each change so that the layout has settled before it is measured.
        for (int width : {1100, 700}) {
            h.window.resize(width, 500);
            QApplication::processEvents();
            auto* pane = h.tabs->findChild<QWidget*>(QStringLiteral("elcPic"));
            QVERIFY(pane);
            auto* bar = pane->findChild<cmdbars::ToolbarView*>();
            QVERIFY(bar);
            // The size hint is the width the bar asks for to show its buttons; a smaller real
            // width would cut some off.
            QVERIFY2(bar->width() >= bar->sizeHint().width(),
                     qPrintable(QStringLiteral("%1 < %2").arg(bar->width()).arg(bar->sizeHint().width())));
        }
    }
};

int main(int argc, char** argv)
{
    // Must exist before any widget is made, and is declared first so that it outlives the test
    // object.
    QApplication app(argc, argv);
    TstGoodsDetailTabs t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_goodsdetailtabs.moc"
