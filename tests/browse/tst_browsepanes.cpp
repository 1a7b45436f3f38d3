// The browse form's detail pane on the real form, driven by clicks and keys,
// on both kinds: the tabs of customers and vendors, the record tab and the
// pictures tab filled for the selected row and filled again when the row
// changes, the remark written back only when changed and only with the edit
// right, the upper strip choosing the detail tabs.
#include "PermSupport.h"
#include "TestSupport.h"
#include "bills/BillTestSupport.h"
#include "browse/forms/dlgCustomer.h"
#include "controls/ControlItems.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SysDb.h"
#include "grids/GridSetup.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/DbFixture.h"
#include "platform/forms/Control.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/listview/ListViewModel.h"
#include "platform/panes/ElasticModel.h"
#include "platform/panes/TabControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include <QApplication>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <optional>

using billtest::Exec;
using billtest::Value;

namespace {

const int kGrid = 99902; // the list's columns, made by the test

void addKinds() { dbtest::AddKindRows(); }

bool EnsureAttachTable(const QString& table)
{
    if (billtest::Db().TableExists(table))
        return Exec(QStringLiteral("Delete From ") + table);
    return Exec(QStringLiteral("Create Table ") + table +
                QStringLiteral(" (ID INTEGER, ObjID INTEGER, GroupID INTEGER, OrderNo INTEGER, FilePath VARCHAR(255), "
                               "FileName VARCHAR(255), FileExt VARCHAR(50), FileLength BIGINT, FileDate DATETIME, "
                               "RelPath VARCHAR(255), Cont TEXT, NoteF TEXT, EmpMan VARCHAR(50), Remark VARCHAR(255))"));
}

// Two records of the table (the list shows the newer, 乙, first) with their
// files: two of 甲, one of 乙.
bool AddRecords(const QString& table)
{
    return Exec(QStringLiteral("Delete From ") + table) &&
           Exec(QStringLiteral("Insert Into ") + table +
                QStringLiteral(" (ID, GroupID, Code, Name, LinkMan, Remark) Values "
                               "(1, 0, 'C1', '甲', '张', '甲的备注'), (2, 0, 'C2', '乙', '李', '乙的备注')")) &&
           EnsureAttachTable(table + QStringLiteral("FJ")) &&
           Exec(QStringLiteral("Insert Into ") + table +
                QStringLiteral("FJ (ID, ObjID, OrderNo, FileName, FilePath) Values (1, 1, 1, '正面', '/p/1.png'), "
                               "(2, 1, 2, '合同', '/p/2.pdf'), (3, 2, 1, '营业执照', '/p/3.png')"));
}

// The form on the table, as a product row of the owner opens it.
struct Browse {
    dlgCustomer f;
    Browse(long soft, const QString& table, long browState = 0)
    {
        f.SetSoftID(soft);
        f.mstrTableName = table;
        f.mlngGridType = kGrid;
        f.SetMsgID(1133);
        f.SetShowProp(true);
        f.SetShowNav(false);
        f.SetBrowState(browState);
        f.resize(1300, 900);
        f.Show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QApplication::processEvents();
    }
    ~Browse()
    {
        if (f.IsLoaded())
            f.Unload();
    }
    QWidget* view(const char* name) { return f.Controls().Item(QString::fromLatin1(name))->View(); }
    QString field(const char* code)
    {
        forms::Control* c = f.mCtrlItems ? f.mCtrlItems->GetItemCtrl(QString::fromLatin1(code)) : nullptr;
        return c ? c->Text() : QStringLiteral("<no control>");
    }
    QStringList pictures()
    {
        QStringList out;
        for (int i = 1; i <= f.lstProp->ListItems().Count(); ++i)
            out << f.lstProp->ListItems().Item(i).Text();
        return out;
    }
    void clickRow(int row)
    {
        const QRect r = f.grdPageView->CellRect(row, f.grdPage->ColIndex(QStringLiteral("Name")));
        QTest::mouseClick(f.grdPageView->viewport(), Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
    }
    void clickTab(int index)
    {
        auto* tabs = qobject_cast<panes::TabControl*>(view("TabPropEx"));
        QVERIFY(tabs);
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
        QApplication::processEvents();
    }
    void keyInGrid(Qt::Key key)
    {
        f.grdPageView->setFocus();
        QTest::keyClick(f.grdPageView, key);
        QApplication::processEvents();
    }
    bool buttonShown(const char* key) { return f.tbrPropEx->Buttons().Item(QString::fromLatin1(key))->Visible(); }
};

} // namespace

class TestBrowsePanes : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::optional<testsupport::ProgramFolder> m_folder;

private slots:
    void initTestCase()
    {
        m_folder.emplace(true);
        SettingsStore().SettingKey = QStringLiteral("SOFTWARE\\Pelvarin\\velbo\\Setting");
        QVERIFY(OpenDbSys());
        db::Connection* sys = gDbSys();
        QVERIFY(sys->Execute(QStringLiteral("Delete From GridDisp Where GridType=?"), {kGrid}));
        int order = 0;
        for (const auto& [key, caption, hidden] : {std::tuple{"ID", "ID", 1}, {"Code", "编号", 0}, {"Name", "名称", 0},
                                                   {"LinkMan", "联系人", 0}, {"Remark", "备注", 0}})
            QVERIFY(sys->Execute(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, [Key], Name, Caption, Width, "
                                                "DataType, Alignment, IsHidden, SqlNo, SQLFlag) Values "
                                                "(?, ?, ?, ?, ?, 1200, 8, 1, ?, 0, 1)"),
                                 {kGrid, ++order, QString::fromLatin1(key), QString::fromUtf8(caption),
                                  QString::fromUtf8(caption), hidden}));
        InitGridDispFromDB();
    }
    void cleanupTestCase()
    {
        CurrentSession().Reset();
        CloseSysDbs();
        m_folder.reset();
    }
    void init()
    {
        UserPerms().Clear();
        SaveRegSetting(QStringLiteral("CurTabPropEx1"), 0);
        SaveRegSetting(QStringLiteral("CurTabPropEx2"), 0);
    }

    // The tabs of the owner: record, pictures and files, remark, without an
    // upper strip; the record tab opens on the first row.
    void tabsOfOwner_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<long>("soft");
        QTest::addColumn<QString>("table");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QByteArray k = dbtest::KindName(kind).toLatin1();
            QTest::newRow((k + ": customers").constData()) << kind << 2L << "Pub_Customer";
            QTest::newRow((k + ": vendors").constData()) << kind << 1L << "Pub_Vender";
        }
    }
    void tabsOfOwner()
    {
        QFETCH(int, kind);
        QFETCH(long, soft);
        QFETCH(QString, table);
        OPEN_REUSED_BILL_SET(m_scratch, kind, {});
        QVERIFY(AddRecords(table));
        ui::ScriptedDialogsScope dialogs;
        Browse b(soft, table);
        QVERIFY2(b.f.TabPropEx->Caption().startsWith(QStringLiteral("基本信息|图片及附件|备注|详细信息|")),
                 qPrintable(b.f.TabPropEx->Caption()));
        QVERIFY(!b.view("TabProp")->isVisible());
        QVERIFY(b.view("TabPropEx")->isVisible());
        QCOMPARE(b.f.TabPropEx->CurrTab(), 0);
        QVERIFY(b.f.GetTablePropList().startsWith(table + QLatin1Char('|') + table + QStringLiteral("FJ|") + table +
                                                  QLatin1Char('|') + table + QStringLiteral("|JXC_IOCK")));
        QCOMPARE(b.f.stkProp->currentWidget(), b.f.fraPropInput);
        QCOMPARE(b.field("Name"), QStringLiteral("乙"));
        QCOMPARE(b.field("LinkMan"), QStringLiteral("李"));
        QVERIFY(b.buttonShown("Edit"));
        QVERIFY(!b.buttonShown("Add"));
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->messages().join(u'\n')));
    }

    // The record tab shows the selected row and follows it, by keys and by
    // clicks; a field typed over changes the list's cell, not the record.
    void recordTabFollowsRow_data() { addKinds(); }
    void recordTabFollowsRow()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, {});
        QVERIFY(AddRecords(QStringLiteral("Pub_Customer")));
        ui::ScriptedDialogsScope dialogs;
        Browse b(2, QStringLiteral("Pub_Customer"));
        QCOMPARE(b.field("Code"), QStringLiteral("C2"));
        b.keyInGrid(Qt::Key_Down);
        QCOMPARE(b.f.mlngCurID, 1L);
        QCOMPARE(b.field("Code"), QStringLiteral("C1"));
        QCOMPARE(b.field("Name"), QStringLiteral("甲"));
        b.clickRow(1);
        QCOMPARE(b.field("Name"), QStringLiteral("乙"));
        b.keyInGrid(Qt::Key_Up); // already on the first row
        QCOMPARE(b.field("Name"), QStringLiteral("乙"));

        forms::Control* link = b.f.mCtrlItems->GetItemCtrl(QStringLiteral("LinkMan"));
        QVERIFY(link && link->View());
        QTest::mouseClick(link->View(), Qt::LeftButton);
        QTest::keyClick(link->View(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(link->View(), QStringLiteral("Wang"));
        b.clickRow(2); // leaving the field validates it into the row shown before
        QCOMPARE(b.f.grdPage->TextMatrix(1, b.f.grdPage->ColIndex(QStringLiteral("LinkMan"))), QStringLiteral("Wang"));
        QCOMPARE(Value(QStringLiteral("Pub_Customer"), QStringLiteral("LinkMan"), QStringLiteral("ID=2")),
                 QStringLiteral("李"));
        QCOMPARE(b.field("LinkMan"), QStringLiteral("张"));
    }

    // The pictures and files tab: the selected record's files, again on every
    // row change; its buttons.
    void picturesTabFollowsRow_data() { addKinds(); }
    void picturesTabFollowsRow()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, {});
        QVERIFY(AddRecords(QStringLiteral("Pub_Customer")));
        ui::ScriptedDialogsScope dialogs;
        Browse b(2, QStringLiteral("Pub_Customer"));
        b.clickTab(1);
        QCOMPARE(b.f.TabPropEx->CurrTab(), 1);
        QCOMPARE(b.f.mcurPropPage, 1L);
        QCOMPARE(b.f.stkProp->currentIndex(), 1);
        QCOMPARE(b.pictures(), QStringList{"营业执照"});
        QCOMPARE(b.f.lstProp->ListItems().Item(1).Key(), QStringLiteral("3K2"));
        b.keyInGrid(Qt::Key_Down);
        QCOMPARE(b.pictures(), (QStringList{"正面", "合同"}));
        b.clickRow(1);
        QCOMPARE(b.pictures(), QStringList{"营业执照"});
        for (const char* key : {"Add", "Edit", "Delete", "Find"})
            QVERIFY2(b.buttonShown(key), key);
        for (const char* key : {"Import", "Export", "Design"})
            QVERIFY2(!b.buttonShown(key), key);
        // Back on the record tab: the record of the row.
        b.clickTab(0);
        QCOMPARE(b.field("Name"), QStringLiteral("乙"));
        QVERIFY(!b.buttonShown("Delete"));
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->messages().join(u'\n')));
    }

    // Without the browse right of the pictures tab's object the tab shows
    // none of the record's files, also after a row change.
    void picturesNeedBrowseRight_data() { addKinds(); }
    void picturesNeedBrowseRight()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, {});
        QVERIFY(AddRecords(QStringLiteral("Pub_Customer")));
        ui::ScriptedDialogsScope dialogs;
        Browse b(2, QStringLiteral("Pub_Customer"));
        b.clickTab(1);
        QCOMPARE(b.pictures(), QStringList{"营业执照"});
        testsupport::GrantOpers(1, 10000, {2, 3}); // the tab's object: grid type 0 + 10000
        b.keyInGrid(Qt::Key_Down);
        QCOMPARE(b.f.mlngCurID, 1L);
        QCOMPARE(b.pictures(), QStringList{});
        b.clickTab(0);
        b.clickTab(1);
        QCOMPARE(b.pictures(), QStringList{});
    }

    // The remark tab (remembered from the last time): leaving an unchanged
    // remark writes nothing; a changed one is written to its own record when
    // the operator moves on, and the list's cell follows.
    void remarkWrittenWhenChanged_data() { addKinds(); }
    void remarkWrittenWhenChanged()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, {});
        QVERIFY(AddRecords(QStringLiteral("Pub_Customer")));
        SaveRegSetting(QStringLiteral("CurTabPropEx2"), 2);
        ui::ScriptedDialogsScope dialogs;
        {
            Browse b(2, QStringLiteral("Pub_Customer"));
            QCOMPARE(b.f.TabPropEx->CurrTab(), 2);
            QCOMPARE(b.f.rtfProp->Text(), QStringLiteral("乙的备注"));
            QVERIFY(b.buttonShown("Edit"));
            QCOMPARE(b.f.tbrPropEx->Buttons().Item(QStringLiteral("Edit"))->Caption(), QStringLiteral("保存修改"));

            // Unchanged: no write reaches the table (every write would fail).
            QVERIFY(billtest::FailWritesOf(QStringLiteral("Pub_Customer")));
            QTest::mouseClick(b.f.rtfProp->View(), Qt::LeftButton);
            b.clickRow(2);
            QCOMPARE(b.f.rtfProp->Text(), QStringLiteral("甲的备注"));
            QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->messages().join(u'\n')));
            QVERIFY(billtest::StopFailing(QStringLiteral("Pub_Customer")));

            // Changed: written into 甲 when the operator clicks 乙.
            QTest::mouseClick(b.f.rtfProp->View(), Qt::LeftButton);
            QTest::keyClick(b.f.rtfProp->View(), Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(b.f.rtfProp->View(), QStringLiteral(" called"));
            b.clickRow(1);
            QCOMPARE(Value(QStringLiteral("Pub_Customer"), QStringLiteral("Remark"), QStringLiteral("ID=1")),
                     QStringLiteral("甲的备注 called"));
            QCOMPARE(Value(QStringLiteral("Pub_Customer"), QStringLiteral("Remark"), QStringLiteral("ID=2")),
                     QStringLiteral("乙的备注"));
            QCOMPARE(b.f.rtfProp->Text(), QStringLiteral("乙的备注"));
            QCOMPARE(b.f.grdPage->TextMatrix(2, b.f.grdPage->ColIndex(QStringLiteral("Remark"))),
                     QStringLiteral("甲的备注 called"));

            // 保存修改 writes at once; closing keeps the tab for next time.
            QTest::mouseClick(b.f.rtfProp->View(), Qt::LeftButton);
            QTest::keyClick(b.f.rtfProp->View(), Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(b.f.rtfProp->View(), QStringLiteral("!"));
            b.f.tbrPropEx->ClickButton(QStringLiteral("Edit"));
            QCOMPARE(Value(QStringLiteral("Pub_Customer"), QStringLiteral("Remark"), QStringLiteral("ID=2")),
                     b.f.rtfProp->Text());
            QVERIFY(b.f.rtfProp->Text().endsWith(QLatin1Char('!')));
            QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->messages().join(u'\n')));
        }
        QCOMPARE(GetRegSetting(QStringLiteral("CurTabPropEx2"), 0).toInt(), 2);
    }

    // Without the edit right of the form's object, or in a view-only list,
    // the remark is read only: typing changes nothing and nothing is written.
    void remarkReadOnly_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("viewOnly");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QByteArray k = dbtest::KindName(kind).toLatin1();
            QTest::newRow((k + ": no edit right").constData()) << kind << false;
            QTest::newRow((k + ": view-only list").constData()) << kind << true;
        }
    }
    void remarkReadOnly()
    {
        QFETCH(int, kind);
        QFETCH(bool, viewOnly);
        OPEN_REUSED_BILL_SET(m_scratch, kind, {});
        QVERIFY(AddRecords(QStringLiteral("Pub_Customer")));
        if (!viewOnly)
            testsupport::GrantOpers(1, 1133, {1, 2});
        SaveRegSetting(QStringLiteral("CurTabPropEx2"), 2);
        ui::ScriptedDialogsScope dialogs;
        Browse b(2, QStringLiteral("Pub_Customer"), viewOnly ? 1 : 0);
        QCOMPARE(b.f.rtfProp->Text(), QStringLiteral("乙的备注"));
        QTest::mouseClick(b.f.rtfProp->View(), Qt::LeftButton);
        QTest::keyClicks(b.f.rtfProp->View(), QStringLiteral("x"));
        b.f.tbrPropEx->ClickButton(QStringLiteral("Edit"));
        b.clickRow(2);
        QCOMPARE(Value(QStringLiteral("Pub_Customer"), QStringLiteral("Remark"), QStringLiteral("ID=2")),
                 QStringLiteral("乙的备注"));
        QCOMPARE(b.f.rtfProp->Text(), QStringLiteral("甲的备注"));
    }

    // A grid tab with a child grid shows the band its row keeps; the band the
    // operator leaves is written into that tab's row only (not into the row
    // of another set at the same position) and is there at the next start.
    void childBandKeptByTab()
    {
        OPEN_REUSED_BILL_SET(m_scratch, db::KindFile, {});
        QVERIFY(AddRecords(QStringLiteral("Pub_Customer")));
        db::Connection* sys = gDbSys();
        QVERIFY(sys->Execute(QStringLiteral("Delete From TabPropInfo Where SoftID In (78, 79)")));
        QVERIFY(sys->Execute(QStringLiteral("Insert Into TabPropInfo (ID, SoftID, ObjID, OrderNo, TabCaption, ControlType, "
                                            "TableName, GridType, GridChild, GridChildWidth, TabVisible) Values "
                                            "(911, 78, 0, 1, '明细', 5, 'Pub_CustomerFJ', 0, 3, 1200, 1), "
                                            "(912, 78, 0, 2, '说明', 7, 'Pub_Customer', 0, 0, 0, 1), "
                                            "(913, 79, 0, 1, '别的', 5, 'Pub_CustomerFJ', 0, 3, 500, 1)")));
        ui::ScriptedDialogsScope dialogs;
        {
            Browse b(78, QStringLiteral("Pub_Customer"));
            QCOMPARE(b.f.TabPropEx->CurrTab(), 0);
            QCOMPARE(b.f.elcGrid->RowHeight(0), 1200);
            b.f.elcGrid->SetRowHeight(0, 2100); // the operator drags the band
            b.clickTab(1);
            QCOMPARE(b.f.stkProp->currentWidget(), b.f.rtfProp->View());
        }
        QCOMPARE(dbtest::Rows(*sys, QStringLiteral("Select ID, GridChildWidth From TabPropInfo Where SoftID In (78, 79) "
                                                   "Order By ID")),
                 (QStringList{"911|2100", "912|0", "913|500"}));
        SaveRegSetting(QStringLiteral("CurTabPropEx78"), 0);
        {
            Browse b(78, QStringLiteral("Pub_Customer"));
            QCOMPARE(b.f.elcGrid->RowHeight(0), 2100);
        }
        QVERIFY(sys->Execute(QStringLiteral("Delete From TabPropInfo Where SoftID In (78, 79)")));
    }

    // An upper strip: its first tab shows its own detail tabs; an upper tab
    // without detail tabs leaves none.
    void upperTabs_data() { addKinds(); }
    void upperTabs()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, {});
        QVERIFY(AddRecords(QStringLiteral("Pub_Customer")));
        db::Connection* sys = gDbSys();
        const long soft = 77;
        QVERIFY(sys->Execute(QStringLiteral("Delete From TabPropM Where SoftID=?"), {qlonglong(soft)}));
        QVERIFY(sys->Execute(QStringLiteral("Delete From TabPropInfo Where SoftID=?"), {qlonglong(soft)}));
        QVERIFY(sys->Execute(QStringLiteral("Insert Into TabPropM (ID, SoftID, OrderNo, TabCaption, TabData, TabVisible) "
                                            "Values (901, 77, 1, '资料', 50, 1), (902, 77, 2, '其他', 0, 1)")));
        QVERIFY(sys->Execute(QStringLiteral("Insert Into TabPropInfo (ID, SoftID, ObjID, OrderNo, TabCaption, ControlType, "
                                            "TableName, GridType, TabVisible) Values "
                                            "(901, 77, 50, 1, '附件', 6, 'Pub_CustomerFJ', 0, 1), "
                                            "(902, 77, 50, 2, '说明', 7, 'Pub_Customer', 0, 1), "
                                            "(903, 77, 51, 1, '不在此', 7, 'Pub_Customer', 0, 1)")));
        ui::ScriptedDialogsScope dialogs;
        {
            Browse b(soft, QStringLiteral("Pub_Customer"));
            QVERIFY(b.view("TabProp")->isVisible());
            QCOMPARE(b.f.TabProp->Caption(), QStringLiteral("资料|其他"));
            QCOMPARE(b.f.TabProp->CurrTab(), 0);
            QCOMPARE(b.f.TabPropEx->Caption(), QStringLiteral("附件|说明"));
            QCOMPARE(b.pictures(), QStringList{"营业执照"});
            auto* upper = qobject_cast<panes::TabControl*>(b.view("TabProp"));
            QTest::mouseClick(upper->tabBar(), Qt::LeftButton, {}, upper->tabBar()->tabRect(1).center());
            QApplication::processEvents();
            QCOMPARE(b.f.TabProp->CurrTab(), 1);
            QCOMPARE(b.f.TabPropEx->Count(), 0);
            QCOMPARE(b.f.mColProp.Count(), 0);
            b.clickRow(2); // a row change loads nothing now
            QCOMPARE(b.f.mColProp.Count(), 0);
        }
        QVERIFY(sys->Execute(QStringLiteral("Delete From TabPropM Where SoftID=?"), {qlonglong(soft)}));
        QVERIFY(sys->Execute(QStringLiteral("Delete From TabPropInfo Where SoftID=?"), {qlonglong(soft)}));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::RecordingShellScope shell;
    TestBrowsePanes t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_browsepanes.moc"
