// The browse form's own writes, driven through its widgets on sets of both
// kinds: 增加 and 修改 through the record input form (a stand-in that saves
// as the form does) with the list row following and group 0 without a
// chosen group; Insert in the list appending a row; the date editor over a
// date cell (Enter and leaving write, Esc and a refused write put the cell
// back); 资产清理 writing the scrapping copy only after OK; mail to the
// selected rows and to the group's records; picked goods going to the
// current record; what the form remembers when it closes.
#include "../TestSupport.h"
#include "../bills/BillTestSupport.h"
#include "../bills/forms/FormTestSupport.h"
#include "BrowseFormSupport.h"
#include "app/Modules.h"
#include "browse/BrowseListLayout.h"
#include "browse/forms/dlgCustomer.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SysParm.h"
#include "bills/record/clsOrder.h"
#include "goods/line/clsMtl.h"
#include "grids/GridLoad.h"
#include "lookup/Lists.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/tree/TreeModel.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/DesktopOpen.h"
#include "platform/ui/Dialogs.h"
#include "records/RecordInputForm.h"
#include "trees/forms/TreeIndex.h"
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QTest>
#include <functional>

using billtest::Exec;
using browsetest::ClickToolButton;
using browsetest::ClickNode;

namespace {

const QStringList kTables{QStringLiteral("Pub_CusGroup"), QStringLiteral("Pub_Customer"), QStringLiteral("EquipMent"),
                          QStringLiteral("Equip_Group"), QStringLiteral("JXC_IOCK")};

// The table with the columns the test needs; columns it lacks are added.
bool EnsureTable(const QString& table, const QStringList& columns)
{
    db::Connection& c = billtest::Db();
    if (!c.TableExists(table))
        return c.Execute(QStringLiteral("Create Table ") + table + QStringLiteral(" (") + columns.join(u',') + u')');
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=0"));
    if (!rs)
        return false;
    for (const QString& col : columns)
        if (!rs->HasField(col.section(u' ', 0, 0)) &&
            !c.Execute(QStringLiteral("Alter Table ") + table + QStringLiteral(" Add ") + col))
            return false;
    return true;
}

// Customer groups 1 批发 (3 华东 below it) and 2 零售; three customers with
// mail addresses (one without); two equipment groups, three pieces.
bool Fill()
{
    if (!EnsureTable(QStringLiteral("Pub_Customer"), {QStringLiteral("Email VARCHAR(100)")}) ||
        !EnsureTable(QStringLiteral("Equip_BF"), {QStringLiteral("ID INTEGER"), QStringLiteral("Code VARCHAR(50)"),
                                                  QStringLiteral("Name VARCHAR(100)"), QStringLiteral("Amount FLOAT"),
                                                  QStringLiteral("FlowSDate DATETIME"), QStringLiteral("BFNote VARCHAR(50)")}) ||
        !EnsureTable(QStringLiteral("Pub_CusMtl"), {QStringLiteral("ID INTEGER"), QStringLiteral("ObjID INTEGER"),
                                                    QStringLiteral("Code VARCHAR(50)"), QStringLiteral("Name VARCHAR(100)"),
                                                    QStringLiteral("SalePrice FLOAT")}))
        return false;
    const QStringList statements{
        QStringLiteral("Delete From Equip_BF"),
        QStringLiteral("Delete From Pub_CusMtl"),
        QStringLiteral("Insert Into Pub_CusGroup (ID, ParentID, OrderNo, Code, Name, RelKey) Values "
                       "(1, 0, 1, '01', '批发', '1'), (3, 1, 1, '0101', '华东', '1,3'), (2, 0, 2, '02', '零售', '2')"),
        QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name, Email) Values (1, 3, 'C1', '华东商贸', 'a@x.cn'), "
                       "(2, 3, 'C2', '南城商行', ''), (3, 2, 'C3', '街口便利店', ' b@y.cn ')"),
        QStringLiteral("Insert Into Equip_Group (ID, ParentID, OrderNo, Code, Name, RelKey) Values "
                       "(1, 0, 1, '01', '施工设备', '1'), (2, 0, 2, '02', '检测仪器', '2')"),
        QStringLiteral("Insert Into EquipMent (ID, GroupID, OrderNo, Code, Name, Amount, FlowSDate) Values "
                       "(1, 1, 1, 'SB1', '塔式起重机', 1, '2024-03-05 00:00:00'), (2, 1, 2, 'SB2', '搅拌机', Null, Null), "
                       "(3, 2, 3, 'SB3', '全站仪', 2, '2023-11-30 00:00:00')"),
    };
    for (const QString& s : statements)
        if (!Exec(s))
            return false;
    return true;
}

QString CellOf(const grid::GridModel& g, int row, const QString& key)
{
    const int c = g.ColIndex(key);
    return c < 0 || row < 0 || row >= g.Rows() ? QString() : g.TextMatrix(row, c);
}

int RowOfCode(const grid::GridModel& g, const QString& code)
{
    const int c = g.ColIndex(QStringLiteral("Code"));
    for (int r = g.FixedRows(); c >= 0 && r < g.Rows(); ++r)
        if (g.TextMatrix(r, c) == code)
            return r;
    return -1;
}

QStringList Codes(const grid::GridModel& g)
{
    QStringList out;
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        out << CellOf(g, r, QStringLiteral("Code"));
    return out;
}

// A click on the cell where the list shows it (Ctrl adds it to the selection).
bool ClickCell(dlgCustomer& f, int row, int col, Qt::KeyboardModifiers mods = {})
{
    grid::GridView* view = f.grdPageView;
    f.grdPage->ShowCell(row, col);
    QApplication::processEvents();
    const QRect rect = view->CellRect(row, col);
    if (!rect.isValid())
        return false;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, mods, rect.center());
    QApplication::processEvents();
    return f.grdPage->Row() == row;
}

// The record input form as its save leaves the caller's list: a new record
// is written with the group it was given and added as the current row, a
// changed one rewritten in its row. What it does on show is the test's.
class FakeInput : public RecordInputForm {
public:
    static inline QList<RecordInputSetup> setups;
    static inline std::function<int(const RecordInputSetup&)> onShow;

    void Init(const RecordInputSetup& s) override { m_setup = s; }
    void SetDbAdo(db::Connection*) override {}
    void SetNeedAuth(long) override {}
    void SetPID(long) override {}
    void SetRelID(long) override {}
    void SetSelGroup(long, const QString&, const QString&) override {}
    void ShowModal(QWidget*) override
    {
        setups << m_setup;
        m_ret = onShow ? onShow(m_setup) : inputNotSaved;
    }
    int Ret() const override { return m_ret; }

private:
    RecordInputSetup m_setup;
    int m_ret = inputNotSaved;
};

// What the stand-in's save writes: the customer into the table and into the
// caller's grid (a new row current for an add).
int SaveCustomer(const RecordInputSetup& s, const QString& code, const QString& name)
{
    db::Connection& c = billtest::Db();
    grid::GridModel* g = s.Grid;
    if (s.Oper == 2 || s.Oper == 8) {
        if (!c.Execute(QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (9, ?, ?, ?)"),
                       {qlonglong(s.ParentID), code, name}))
            return inputNotSaved;
        const int r = g->AddItem(QString());
        db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From Pub_Customer Where ID=9"));
        RefreshGridRowByRs(g, rs.get(), r);
        g->SetRow(r);
        return inputSaved;
    }
    const long id = s.Rs && !s.Rs->Eof() ? s.Rs->Value(QStringLiteral("ID")).toLongLong() : 0;
    if (!c.Execute(QStringLiteral("Update Pub_Customer Set Name=? Where ID=?"), {name, qlonglong(id)}))
        return inputNotSaved;
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From Pub_Customer Where ID=?"), {qlonglong(id)});
    RefreshGridRowByRs(g, rs.get(), g->Row());
    return inputSaved;
}

QVariant Stored(const QString& sql, const QVariantList& binds = {})
{
    db::RecordsetPtr rs = billtest::Db().OpenRecordset(sql, binds);
    return rs && !rs->Eof() ? rs->Value(0) : QVariant();
}

} // namespace

class TstBrowseEdit : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    formtest::WindowProgram m_program;
    RecordInputMaker m_before;

    void open(int kind)
    {
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(Fill());
        InitSysParms();
        LoginUser().LoggedIn = true;
        FakeInput::setups.clear();
        FakeInput::onShow = nullptr;
    }

    // The customers as the menu opens them, no group kept from before.
    void showCustomers(dlgCustomer& f, long keptGroup = 99)
    {
        SaveRegSetting(QStringLiteral("dlgCustomerCurGroupIndex5202"), int(keptGroup));
        f.Init(2, nullptr);
        f.Show(forms::vbModeless);
        QApplication::processEvents();
        if (f.grdPage->Rows() <= f.grdPage->FixedRows())
            QVERIFY(ClickToolButton(f, f.tbrFind, QStringLiteral("Find")));
    }

    // The equipment list with its date column FlowSDate shown.
    void showEquipment(dlgCustomer& f)
    {
        f.InitEx(6020, QStringLiteral("DBTblList"), nullptr);
        f.Show(forms::vbModeless);
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QApplication::processEvents();
        grid::GridModel* g = f.grdPage;
        if (g->ColIndex(QStringLiteral("FlowSDate")) < 0) {
            g->SetCols(g->Cols() + 1);
            g->SetColKey(g->Cols() - 1, QStringLiteral("FlowSDate"));
            g->SetTextMatrix(0, g->Cols() - 1, QStringLiteral("启用日期"));
            g->SetColWidth(g->Cols() - 1, 1500);
        }
        g->SetColDataType(g->ColIndex(QStringLiteral("FlowSDate")), grid::dtDate);
        QVERIFY(f.LoadList({}, 0));
        QCOMPARE(Codes(*g), (QStringList{"SB1", "SB2", "SB3"}));
    }

private slots:
    void initTestCase()
    {
        m_program.Open();
        SettingsStore().SettingKey = QStringLiteral("SOFTWARE\\Pelvarin\\velbo\\Setting");
        m_before = InstallRecordInputForm([] { return std::make_unique<FakeInput>(); });
    }
    void cleanupTestCase()
    {
        InstallRecordInputForm(m_before);
        m_program.Close();
    }
    void cleanup()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<dlgCustomer*>(w); f && f->IsLoaded())
                f->Unload();
        QApplication::processEvents();
    }

    // 增加 without a chosen group gives the input form group 0; with one,
    // that group. The saved record's row becomes the list's current row
    // and the form's current record; 修改 opens the current record and its
    // row shows the change; a form closed without saving changes nothing.
    void addAndEditFollowTheRow_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("group");
        QTest::addColumn<long>("parent");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "file" : "server";
            QTest::addRow("%s no group chosen", k) << kind << "" << 0L;
            QTest::addRow("%s group chosen", k) << kind << "3K" << 3L;
        }
    }
    void addAndEditFollowTheRow()
    {
        QFETCH(int, kind);
        QFETCH(QString, group);
        QFETCH(long, parent);
        open(kind);
        ui::ScriptedDialogsScope dialogs;
        dlgCustomer f;
        showCustomers(f);
        QCOMPARE(f.mCurGroupIndex, -1L);
        if (!group.isEmpty())
            QVERIFY(ClickNode(f.treeGroup, f.treeGroupView, group));
        const int rows = f.grdPage->Rows();

        FakeInput::onShow = [](const RecordInputSetup&) { return inputNotSaved; };
        QVERIFY(ClickToolButton(f, f.tbrTop, QStringLiteral("Add")));
        QCOMPARE(FakeInput::setups.size(), 1);
        QCOMPARE(f.grdPage->Rows(), rows);

        FakeInput::onShow = [](const RecordInputSetup& s) { return SaveCustomer(s, QStringLiteral("C9"), QStringLiteral("新客户")); };
        QVERIFY(ClickToolButton(f, f.tbrTop, QStringLiteral("Add")));
        QCOMPARE(FakeInput::setups.size(), 2);
        QCOMPARE(FakeInput::setups[1].Oper, 2);
        QCOMPARE(FakeInput::setups[1].ParentID, parent);
        QCOMPARE(FakeInput::setups[1].Grid, f.grdPage);
        QCOMPARE(f.mCurGroupIndex, parent);
        QCOMPARE(Stored(QStringLiteral("Select GroupID From Pub_Customer Where ID=9")).toLongLong(), qlonglong(parent));
        QCOMPARE(f.grdPage->Rows(), rows + 1);
        QCOMPARE(CellOf(*f.grdPage, f.grdPage->Row(), QStringLiteral("Code")), QStringLiteral("C9"));
        QCOMPARE(f.mlngCurID, 9L);

        FakeInput::onShow = [](const RecordInputSetup& s) { return SaveCustomer(s, {}, QStringLiteral("改名客户")); };
        QVERIFY(ClickToolButton(f, f.tbrTop, QStringLiteral("Edit")));
        QCOMPARE(FakeInput::setups.size(), 3);
        QCOMPARE(FakeInput::setups[2].Oper, 3);
        QVERIFY(FakeInput::setups[2].Rs);
        QCOMPARE(FakeInput::setups[2].Rs->Value(QStringLiteral("ID")).toLongLong(), 9LL);
        QCOMPARE(CellOf(*f.grdPage, f.grdPage->Row(), QStringLiteral("Name")), QStringLiteral("改名客户"));
        QCOMPARE(f.mlngCurID, 9L);

        // A double click on another row changes that record, and its row follows.
        const int c1 = RowOfCode(*f.grdPage, QStringLiteral("C1"));
        if (c1 > 0) {
            FakeInput::onShow = [](const RecordInputSetup& s) { return SaveCustomer(s, {}, QStringLiteral("双击改名")); };
            const QPoint at = f.grdPageView->CellRect(c1, f.grdPage->ColIndex(QStringLiteral("Name"))).center();
            QTest::mouseClick(f.grdPageView->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(f.grdPageView->viewport(), Qt::LeftButton, {}, at);
            QApplication::processEvents();
            QCOMPARE(FakeInput::setups.size(), 4);
            QCOMPARE(FakeInput::setups[3].Oper, 3);
            QCOMPARE(FakeInput::setups[3].Rs->Value(QStringLiteral("ID")).toLongLong(), 1LL);
            QCOMPARE(CellOf(*f.grdPage, c1, QStringLiteral("Name")), QStringLiteral("双击改名"));
            QCOMPARE(f.mlngCurID, 1L);
        }
        QCOMPARE(dialogs->messages(), QStringList{});
        f.Unload();
    }

    // The commands that open a sheet or a layout of their own: 17 a new
    // equipment stock-in sheet, 18 and 19 an issue sheet (no list grid, the
    // sheet's own rights object), 20033 the current member's card layout on
    // the current record.
    void sheetCommandsOpenTheInputForm_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("oper");
        QTest::addColumn<long>("gridType");
        QTest::addColumn<long>("msgID");
        QTest::addColumn<bool>("onRecord");
        QTest::addRow("17 stock-in sheet") << 17 << 2 << 6073L << 1813L << false;
        QTest::addRow("18 issue sheet") << 18 << 2 << 6027L << 1814L << false;
        QTest::addRow("19 issue sheet") << 19 << 2 << 6027L << 1814L << false;
        QTest::addRow("20033 card change") << 20033 << 3 << 3008L << 0L << true;
    }
    void sheetCommandsOpenTheInputForm()
    {
        QFETCH(int, command);
        QFETCH(int, oper);
        QFETCH(long, gridType);
        QFETCH(long, msgID);
        QFETCH(bool, onRecord);
        open(db::KindFile);
        ui::ScriptedDialogsScope dialogs;
        dlgCustomer f;
        showCustomers(f);
        const int c1 = RowOfCode(*f.grdPage, QStringLiteral("C1"));
        QVERIFY(c1 > 0);
        QVERIFY(ClickCell(f, c1, f.grdPage->ColIndex(QStringLiteral("Name"))));
        f.WinCmdMsg(command);
        QCOMPARE(FakeInput::setups.size(), 1);
        const RecordInputSetup& s = FakeInput::setups[0];
        QCOMPARE(s.Oper, oper);
        QCOMPARE(s.GridType, gridType);
        if (msgID)
            QCOMPARE(s.MsgID, msgID);
        QCOMPARE(s.Grid != nullptr, onRecord);
        if (onRecord) {
            QVERIFY(s.Rs && !s.Rs->Eof());
            QCOMPARE(s.Rs->Value(QStringLiteral("ID")).toLongLong(), 1LL);
        }
        QCOMPARE(dialogs->messages(), QStringList{});
        f.Unload();
    }

    // 1903 gives the current group the layout chosen in the designer, 1904
    // the chosen group and its sub-groups, or every group when none is
    // chosen; a designer closed without a choice, or no current group,
    // changes nothing.
    void groupLayouts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("group");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QStringList>("layouts");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "file" : "server";
            QTest::addRow("%s current group", k) << kind << 1903 << "1K" << true << QStringList{"77", "0", "0"};
            QTest::addRow("%s chosen groups", k) << kind << 1904 << "1K" << true << QStringList{"77", "0", "77"};
            QTest::addRow("%s every group", k) << kind << 1904 << "" << true << QStringList{"77", "77", "77"};
            QTest::addRow("%s no current group", k) << kind << 1903 << "" << true << QStringList{"0", "0", "0"};
            QTest::addRow("%s not confirmed", k) << kind << 1904 << "" << false << QStringList{"0", "0", "0"};
        }
    }
    void groupLayouts()
    {
        QFETCH(int, kind);
        QFETCH(int, command);
        QFETCH(QString, group);
        QFETCH(bool, confirmed);
        QFETCH(QStringList, layouts);
        open(kind);
        QVERIFY(EnsureTable(QStringLiteral("Pub_CusGroup"), {QStringLiteral("GridType INTEGER")}));
        QVERIFY(Exec(QStringLiteral("Update Pub_CusGroup Set GridType=0")));
        ui::ScriptedDialogsScope dialogs;
        QList<GroupLayoutAsk> asked;
        const GroupLayoutChooser before = InstallGroupLayoutChooser([&](QWidget*, const GroupLayoutAsk& ask, long* chosen) {
            asked << ask;
            *chosen = 77;
            return confirmed;
        });
        dlgCustomer f;
        showCustomers(f);
        if (!group.isEmpty())
            QVERIFY(ClickNode(f.treeGroup, f.treeGroupView, group));
        f.WinCmdMsg(command);
        InstallGroupLayoutChooser(before);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].gridType, 5202L);
        QCOMPARE(asked[0].groupName, group.isEmpty() ? QString() : QStringLiteral("批发"));
        QCOMPARE(billtest::Column(QStringLiteral("Pub_CusGroup"), QStringLiteral("GridType"), {}, {}, QStringLiteral("ID")),
                 layouts);
        QCOMPARE(dialogs->messages(), QStringList{});
    }

    // Insert in the list appends an empty record below the current row
    // under a new identifier, in the chosen group or group 0; it becomes
    // the current row. Shift+Insert appends nothing.
    void insertAppendsARow_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<long>("groupID");
        QTest::addColumn<bool>("empty");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "file" : "server";
            QTest::addRow("%s no group", k) << kind << "" << int(Qt::NoModifier) << 0L << false;
            QTest::addRow("%s group, Ctrl+Insert", k) << kind << "3K" << int(Qt::ControlModifier) << 3L << false;
            QTest::addRow("%s Shift+Insert", k) << kind << "" << int(Qt::ShiftModifier) << -1L << false;
            QTest::addRow("%s empty list", k) << kind << "2K" << int(Qt::NoModifier) << 2L << true;
        }
    }
    void insertAppendsARow()
    {
        QFETCH(int, kind);
        QFETCH(QString, group);
        QFETCH(int, modifiers);
        QFETCH(long, groupID);
        QFETCH(bool, empty);
        open(kind);
        if (empty)
            QVERIFY(Exec(QStringLiteral("Delete From Pub_Customer Where GroupID=?"), {qlonglong(groupID)}));
        ui::ScriptedDialogsScope dialogs;
        dlgCustomer f;
        showCustomers(f);
        if (!group.isEmpty())
            QVERIFY(ClickNode(f.treeGroup, f.treeGroupView, group));
        const int first = f.grdPage->FixedRows();
        if (empty)
            QCOMPARE(f.grdPage->Rows(), first);
        else
            QVERIFY(ClickCell(f, first, f.grdPage->ColIndex(QStringLiteral("Code"))));
        const int rows = f.grdPage->Rows();
        const qlonglong largest = Stored(QStringLiteral("Select Max(ID) From Pub_Customer")).toLongLong();
        f.grdPageView->setFocus();
        QTest::keyClick(f.grdPageView, Qt::Key_Insert, Qt::KeyboardModifiers(modifiers));
        QApplication::processEvents();
        if (groupID < 0) {
            QCOMPARE(f.grdPage->Rows(), rows);
            QCOMPARE(Stored(QStringLiteral("Select Max(ID) From Pub_Customer")).toLongLong(), largest);
            return;
        }
        // The new identifier is above those there (the server's counter may
        // have handed out others before).
        const qlonglong id = Stored(QStringLiteral("Select Max(ID) From Pub_Customer")).toLongLong();
        QVERIFY(id > largest);
        const int at = empty ? first : first + 1;
        QCOMPARE(f.grdPage->Rows(), rows + 1);
        QCOMPARE(f.grdPage->Row(), at);
        QCOMPARE(CellOf(*f.grdPage, at, QStringLiteral("ID")), QString::number(id));
        QCOMPARE(f.grdPage->SelectedRowList(), std::vector<int>{at});
        QCOMPARE(CellOf(*f.grdPage, at, QStringLiteral("GroupName")),
                 groupID == 3 ? QStringLiteral("华东") : groupID == 2 ? QStringLiteral("零售") : QString());
        QCOMPARE(qlonglong(f.mlngCurID), id);
        QCOMPARE(Stored(QStringLiteral("Select GroupID From Pub_Customer Where ID=?"), {id}).toLongLong(), qlonglong(groupID));
        QCOMPARE(dialogs->messages(), QStringList{});
    }

    // The date editor over a date cell: F2 opens it on the cell's date; a
    // day later, Enter or leaving it writes the date, Esc puts the cell
    // back and writes nothing; a write the table refuses (the record gone,
    // a column the table lacks) puts the cell back and is told.
    void dateCellEditor_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("messages");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "file" : "server";
            QTest::addRow("%s Enter", k) << kind << "enter" << "2024-03-06" << "2024-03-06" << 0;
            QTest::addRow("%s leaving", k) << kind << "leave" << "2024-03-06" << "2024-03-06" << 0;
            QTest::addRow("%s Esc", k) << kind << "esc" << "2024-03-05" << "2024-03-05" << 0;
            QTest::addRow("%s record gone", k) << kind << "gone" << "2024-03-05" << "" << 1;
        }
    }
    void dateCellEditor()
    {
        QFETCH(int, kind);
        QFETCH(QString, end);
        QFETCH(QString, cell);
        QFETCH(QString, stored);
        QFETCH(int, messages);
        open(kind);
        ui::ScriptedDialogsScope dialogs;
        dlgCustomer f;
        showEquipment(f);
        const int row = RowOfCode(*f.grdPage, QStringLiteral("SB1"));
        const int col = f.grdPage->ColIndex(QStringLiteral("FlowSDate"));
        const QString before = f.grdPage->TextMatrix(row, col);
        QVERIFY(before.startsWith(QLatin1String("2024-03-05")));
        QVERIFY(ClickCell(f, row, col));
        f.grdPageView->setFocus();
        QTest::keyClick(f.grdPageView, Qt::Key_F2);
        QApplication::processEvents();
        QVERIFY(f.dtPick && f.dtPick->isVisible());
        QVERIFY(!f.grdPage->IsEditing());
        QCOMPARE(f.dtPick->date(), QDate(2024, 3, 5));
        // The operator steps the day.
        f.dtPick->setCurrentSection(QDateTimeEdit::DaySection);
        QTest::keyClick(f.dtPick, Qt::Key_Up);
        QCOMPARE(f.dtPick->date(), QDate(2024, 3, 6));
        if (end == QLatin1String("gone"))
            QVERIFY(Exec(QStringLiteral("Delete From EquipMent Where ID=1")));
        if (end == QLatin1String("esc"))
            QTest::keyClick(f.dtPick, Qt::Key_Escape);
        else if (end == QLatin1String("leave"))
            f.grdPageView->setFocus(Qt::MouseFocusReason);
        else
            QTest::keyClick(f.dtPick, Qt::Key_Return);
        QApplication::processEvents();
        QVERIFY(!f.dtPick->isVisible());
        QVERIFY(f.grdPage->TextMatrix(row, col).startsWith(cell));
        const QVariant v = Stored(QStringLiteral("Select FlowSDate From EquipMent Where ID=1"));
        QCOMPARE(v.isNull() ? QString() : v.toDateTime().date().toString(Qt::ISODate), stored);
        QCOMPARE(dialogs->messages().size(), messages);
        if (messages)
            QVERIFY(dialogs->messages()[0].startsWith(QStringLiteral("日期没有保存")));
        // The cells of other columns stay closed to typing.
        QVERIFY(ClickCell(f, row, f.grdPage->ColIndex(QStringLiteral("Name"))));
        QTest::keyClick(f.grdPageView, Qt::Key_F2);
        QVERIFY(!f.grdPage->IsEditing() && !f.dtPick->isVisible());
    }

    // 资产清理 opens the scrapping layout of the current equipment; only
    // after its OK is the equipment copied into Equip_BF, each field Equip_BF
    // has (an empty number and date stay Null), the copy replacing the one
    // before. Without a current row the operator is told.
    void scrapping_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("copies");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "file" : "server";
            QTest::addRow("%s OK", k) << kind << "SB1" << QList<int>{inputSaved} << QStringList{"1 SB1 1 2024-03-05"};
            QTest::addRow("%s cancel", k) << kind << "SB1" << QList<int>{inputNotSaved} << QStringList{};
            QTest::addRow("%s twice", k) << kind << "SB1" << QList<int>{inputSaved, inputSaved} << QStringList{"1 SB1 1 2024-03-05"};
            QTest::addRow("%s empty values", k) << kind << "SB2" << QList<int>{inputSaved} << QStringList{"2 SB2 null null"};
        }
    }
    void scrapping()
    {
        QFETCH(int, kind);
        QFETCH(QString, code);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, copies);
        open(kind);
        ui::ScriptedDialogsScope dialogs;
        dlgCustomer f;
        showEquipment(f);
        QVERIFY(ClickCell(f, RowOfCode(*f.grdPage, code), f.grdPage->ColIndex(QStringLiteral("Code"))));
        for (int answer : answers) {
            FakeInput::onShow = [answer](const RecordInputSetup&) { return answer; };
            f.WinCmdMsg(1151);
        }
        QCOMPARE(FakeInput::setups.size(), answers.size());
        QCOMPARE(FakeInput::setups[0].Oper, 3);
        QCOMPARE(FakeInput::setups[0].GridType, 5010L);
        QCOMPARE(FakeInput::setups[0].Rs->Value(QStringLiteral("Code")).toString(), code);
        QStringList got;
        db::RecordsetPtr rs = billtest::Db().OpenRecordset(QStringLiteral("Select ID, Code, Amount, FlowSDate From Equip_BF"));
        QVERIFY(rs);
        for (; !rs->Eof(); rs->MoveNext())
            got << QStringList{rs->Text(QStringLiteral("ID")), rs->Text(QStringLiteral("Code")),
                               rs->IsNull(QStringLiteral("Amount")) ? QStringLiteral("null") : rs->Text(QStringLiteral("Amount")),
                               rs->IsNull(QStringLiteral("FlowSDate"))
                                   ? QStringLiteral("null")
                                   : rs->Value(QStringLiteral("FlowSDate")).toDateTime().date().toString(Qt::ISODate)}
                       .join(u' ');
        QCOMPARE(got, copies);
        QCOMPARE(dialogs->messages(), QStringList{});

        // Nothing current: told, nothing opened.
        f.LoadList(BrowseCondition(QStringLiteral("1=0")), 0);
        f.WinCmdMsg(1151);
        QCOMPARE(FakeInput::setups.size(), answers.size());
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("请选定要报废的资产设备！")});
    }

    // 发送Email: the selected rows' addresses (empty ones left out) open in
    // the mail program as one "mailto:"; rows without any are told. 1080
    // writes to every record of the chosen group, or of the table.
    void mail_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("mailto");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "file" : "server";
            QTest::addRow("%s three rows, one empty", k) << kind << 1149 << "" << QStringList{"C1", "C2", "C3"}
                                                          << "mailto:a@x.cn;b@y.cn";
            QTest::addRow("%s empty first", k) << kind << 1149 << "" << QStringList{"C2", "C3"} << "mailto:b@y.cn";
            QTest::addRow("%s no address", k) << kind << 1149 << "" << QStringList{"C2"} << "";
            QTest::addRow("%s the group", k) << kind << 1080 << "3K" << QStringList{"C1"} << "mailto:a@x.cn";
            QTest::addRow("%s every record", k) << kind << 1080 << "" << QStringList{"C2"} << "mailto:a@x.cn;b@y.cn";
        }
    }
    void mail()
    {
        QFETCH(int, kind);
        QFETCH(int, command);
        QFETCH(QString, group);
        QFETCH(QStringList, selected);
        QFETCH(QString, mailto);
        open(kind);
        ui::ScriptedDialogsScope dialogs;
        QStringList opened;
        ui::UrlOpenerScope opener([&](const QUrl& url) {
            opened << url.toString();
            return true;
        });
        dlgCustomer f;
        showCustomers(f);
        if (!group.isEmpty())
            QVERIFY(ClickNode(f.treeGroup, f.treeGroupView, group));
        for (int i = 0; i < selected.size(); ++i)
            QVERIFY(ClickCell(f, RowOfCode(*f.grdPage, selected[i]), f.grdPage->ColIndex(QStringLiteral("Code")), i == 0 ? Qt::NoModifier : Qt::ControlModifier));
        f.WinCmdMsg(command);
        QCOMPARE(opened, mailto.isEmpty() ? QStringList{} : QStringList{mailto});
        QCOMPARE(dialogs->messages(),
                 mailto.isEmpty() ? QStringList{QStringLiteral("在选定的用户中没有Email，请重新选择！")} : QStringList{});
    }

    // Goods picked for the current record go into the detail table under
    // that record (whatever record the picked line names), once per code,
    // with a row of the detail grid each.
    void pickedGoodsGoToTheRecord_data() { dbtest::AddKindRows(); }
    void pickedGoodsGoToTheRecord()
    {
        QFETCH(int, kind);
        open(kind);
        ui::ScriptedDialogsScope dialogs;
        dlgCustomer f;
        showCustomers(f);
        QVERIFY(ClickCell(f, RowOfCode(*f.grdPage, QStringLiteral("C3")), f.grdPage->ColIndex(QStringLiteral("Code"))));
        QCOMPARE(f.mlngCurID, 3L);
        auto tab = std::make_shared<clsProp>();
        tab->TableName = QStringLiteral("Pub_CusMtl");
        tab->ControlType = 5;
        f.mcurProp = tab;
        f.grdProp->SetCols(3);
        f.grdProp->SetFixedRows(1);
        f.grdProp->SetRows(1);
        f.grdProp->SetColKey(1, QStringLiteral("CLCode"));
        f.grdProp->SetColKey(2, QStringLiteral("CLName"));
        clsMtl goods;
        goods.Code = QStringLiteral("G1");
        goods.Name = QStringLiteral("螺纹钢");
        goods.SalePrice = 12.5;
        goods.CustomerID = 1;
        goods.ObjID = 1;
        f.InsertMtl(goods);
        f.InsertMtl(goods);
        QCOMPARE(billtest::Column("Pub_CusMtl", "ObjID"), QStringList{"3"});
        QCOMPARE(Stored(QStringLiteral("Select SalePrice From Pub_CusMtl Where Code='G1'")).toDouble(), 12.5);
        QCOMPARE(f.grdProp->Rows(), 2);
        QCOMPARE(f.grdProp->TextMatrix(1, 1), QStringLiteral("G1"));
        // The same code for another record is that record's own row (its
        // detail rows listed afresh).
        QVERIFY(ClickCell(f, RowOfCode(*f.grdPage, QStringLiteral("C1")), f.grdPage->ColIndex(QStringLiteral("Code"))));
        f.mcurProp = tab;
        f.grdProp->SetRows(1);
        f.InsertMtl(goods);
        QCOMPARE(billtest::Column("Pub_CusMtl", "ObjID", {}, {}, QStringLiteral("ObjID")), (QStringList{"1", "3"}));
        QCOMPARE(dialogs->messages(), QStringList{});
    }

    // A bill the bill form hands back: a new one (its operation 2, or a
    // code the tab does not list yet) gets a row of its own showing the
    // stored bill; a changed one is written over its row. The current
    // record is read again either way.
    void billsHandedBack_data() { dbtest::AddKindRows(); }
    void billsHandedBack()
    {
        QFETCH(int, kind);
        open(kind);
        QVERIFY(Exec(QStringLiteral("Delete From JXC_IOCK")));
        QVERIFY(Exec(QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, ObjID, Remark) Values "
                                    "(1, 'XS001', 41, 3, '旧单'), (2, 'XS002', 41, 3, '新单')")));
        ui::ScriptedDialogsScope dialogs;
        dlgCustomer f;
        showCustomers(f);
        QVERIFY(ClickCell(f, RowOfCode(*f.grdPage, QStringLiteral("C3")), f.grdPage->ColIndex(QStringLiteral("Code"))));
        auto tab = std::make_shared<clsProp>();
        tab->TableName = QStringLiteral("JXC_IOCK");
        tab->ControlType = 5;
        tab->OrderType = 41;
        f.mcurProp = tab;
        grid::GridModel* g = f.grdProp;
        g->SetCols(3);
        g->SetFixedRows(1);
        g->SetRows(2);
        g->SetColKey(1, QStringLiteral("Code"));
        g->SetColKey(2, QStringLiteral("Remark"));
        g->SetTextMatrix(1, 1, QStringLiteral("XS001"));
        g->SetTextMatrix(1, 2, QStringLiteral("旧单"));
        g->SetRow(1);
        QVERIFY(Exec(QStringLiteral("Update JXC_IOCK Set Remark='改过' Where ID=1")));
        auto changed = std::make_shared<clsOrder>();
        changed->Code = QStringLiteral("XS001");
        changed->SetOrderType(41);
        changed->OperType = 3;
        f.LoadOrderToGridByRow(changed, 1041);
        QCOMPARE(g->Rows(), 2);
        QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("改过"));
        auto added = std::make_shared<clsOrder>();
        added->Code = QStringLiteral("XS002");
        added->SetOrderType(41);
        added->OperType = 2;
        f.LoadOrderToGridByRow(added, 1041);
        QCOMPARE(g->Rows(), 3);
        QStringList codes;
        for (int r = 1; r < g->Rows(); ++r)
            codes << g->TextMatrix(r, 1) + u' ' + g->TextMatrix(r, 2);
        codes.sort();
        QCOMPARE(codes, (QStringList{"XS001 改过", "XS002 新单"}));
        QCOMPARE(f.mlngCurID, 3L);
        QVERIFY(f.mAdoRs && !f.mAdoRs->Eof());
        QCOMPARE(dialogs->messages(), QStringList{});
    }

    // A list statement the database refuses is told, and the list is
    // empty; conditions written to follow another still list.
    void failingListTold_data() { dbtest::AddKindRows(); }
    void failingListTold()
    {
        QFETCH(int, kind);
        open(kind);
        ui::ScriptedDialogsScope dialogs;
        dlgCustomer f;
        showCustomers(f);
        QVERIFY(!f.LoadList(BrowseCondition(QStringLiteral("NoSuchColumn=1")), 0));
        QCOMPARE(f.grdPage->Rows(), f.grdPage->FixedRows());
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY(dialogs->messages()[0].startsWith(QStringLiteral("列表加载失败")));
        QVERIFY(f.LoadList(BrowseCondition(QStringLiteral("And M.Code=?"), {QStringLiteral("C3")}), 0));
        QCOMPARE(Codes(*f.grdPage), QStringList{"C3"});
        QVERIFY(f.LoadList(BrowseCondition(QStringLiteral("   ")), 0));
        QCOMPARE(dialogs->messages().size(), 1);
    }

    // Closing keeps the options, the search field and the chosen group; the
    // next opening starts from them.
    void closingRemembers_data() { dbtest::AddKindRows(); }
    void closingRemembers()
    {
        QFETCH(int, kind);
        open(kind);
        ui::ScriptedDialogsScope dialogs;
        // The options as a first opening finds them.
        for (const char* key : {"dlgCustomerchkShowSum", "dlgCustomer2chkShowSelGroup", "dlgCustomerchkSqlUnion"})
            SaveRegSetting(QString::fromLatin1(key), 0);
        SaveRegSetting(QStringLiteral("dlgCustomerchkSelType"), 1);
        SaveRegSetting(QStringLiteral("cmbField5202"), 0);
        {
            dlgCustomer f;
            showCustomers(f);
            QVERIFY(ClickNode(f.treeGroup, f.treeGroupView, QStringLiteral("3K")));
            for (forms::CheckBox* box : {f.chkShowSum, f.chkShowSelGroup, f.chkSelType, f.chkSqlUnion}) {
                auto* view = qobject_cast<QCheckBox*>(box->View());
                QVERIFY(view);
                if (view->isVisible())
                    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(4, view->height() / 2));
                else
                    box->SetValue(box->Value() == 1 ? 0 : 1);
            }
            QCOMPARE(f.chkSelType->Value(), 0);
            if (f.cmbField->ListCount() > 1)
                f.cmbField->ChooseEntry(1);
            f.Unload();
        }
        QCOMPARE(GetRegSetting(QStringLiteral("dlgCustomerCurGroupIndex5202")).toInt(), 3);
        QCOMPARE(GetRegSetting(QStringLiteral("dlgCustomerchkShowSum")).toInt(), 1);
        QCOMPARE(GetRegSetting(QStringLiteral("dlgCustomer2chkShowSelGroup")).toInt(), 1);
        QCOMPARE(GetRegSetting(QStringLiteral("dlgCustomerchkSelType")).toInt(), 0);
        QCOMPARE(GetRegSetting(QStringLiteral("dlgCustomerchkSqlUnion")).toInt(), 1);
        dlgCustomer g;
        g.Init(2, nullptr);
        g.Show(forms::vbModeless);
        QApplication::processEvents();
        QCOMPARE(g.chkShowSum->Value(), 1);
        QCOMPARE(g.chkShowSelGroup->Value(), 1);
        QCOMPARE(g.chkSelType->Value(), 0);
        QCOMPARE(g.chkSqlUnion->Value(), 1);
        if (g.cmbField->ListCount() > 1)
            QCOMPARE(g.cmbField->ListIndex(), 1);
        QCOMPARE(g.mCurGroupIndex, 3L);
        QCOMPARE(Codes(*g.grdPage), (QStringList{"C1", "C2"}));
        QCOMPARE(dialogs->messages(), QStringList{});
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InstallBuiltModules();
    TstBrowseEdit t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_browseedit.moc"
