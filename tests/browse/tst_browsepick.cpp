// The browse form's hand-backs and its list searches, driven through its
// widgets on sets of both kinds: 历史工程 on the equipment list opens the
// project list, and the project chosen there narrows the list to the
// equipment issued to it; the search bar matches numbers and texts alike
// on both engines; a group chosen in the group tree of a picker goes to the
// record input form that opened it; the trees' pop-up menus.
#include "../TestSupport.h"
#include "../bills/BillTestSupport.h"
#include "../bills/forms/FormTestSupport.h"
#include "BrowseFormSupport.h"
#include "app/Modules.h"
#include "browse/forms/dlgCustomer.h"
#include "core/Session.h"
#include "core/SysParm.h"
#include "lookup/Lists.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/db/Connection.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/tree/TreeModel.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/Dialogs.h"
#include "records/RecordInputForm.h"
#include "trees/forms/TreeIndex.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using billtest::Exec;
using browsetest::ClickToolButton;
using browsetest::ClickNode;

namespace {

const QStringList kTables{QStringLiteral("EquipMent"), QStringLiteral("Equip_Group"), QStringLiteral("Equip_IOD"),
                          QStringLiteral("HTB"),       QStringLiteral("Pub_CusGroup"), QStringLiteral("Pub_Customer")};

// Two equipment groups, five pieces; three projects, the first two with
// issued equipment (SB4 issued to 城南 and back, then to 滨江), the third
// without; customer groups 1 批发 (3 华东 below it) and 2 零售.
bool Fill()
{
    const QStringList statements{
        QStringLiteral("Insert Into Equip_Group (ID, ParentID, OrderNo, Code, Name, RelKey) Values "
                       "(1, 0, 1, '01', '施工设备', '1'), (2, 0, 2, '02', '检测仪器', '2')"),
        QStringLiteral("Insert Into EquipMent (ID, GroupID, OrderNo, Code, Name, XHType, UseDept, Amount, SumP) Values "
                       "(1, 1, 1, 'SB1', '塔式起重机', 'QTZ80', '工程部', 1, 380000), "
                       "(2, 1, 2, 'SB2', '搅拌机', 'JS500', '工程部', 1, 46000), "
                       "(3, 1, 3, 'SB3', '切断机', 'GQ40', '工程部', 2, 6400), "
                       "(4, 2, 4, 'SB4', '全站仪', 'NTS-362', '技术部', 1, 21500), "
                       "(5, 2, 5, 'SB5', '水准仪', 'DS32', '技术部', 3, 3750.5)"),
        QStringLiteral("Insert Into HTB (ID, Code, Name) Values (1, 'XM1', '滨江花园'), (2, 'XM2', '城南物流园'), "
                       "(3, 'XM3', '厂房改造')"),
        QStringLiteral("Insert Into Equip_IOD (ID, PID, ObjID, IOType, ProjName) Values "
                       "(1, 1, 1, '出库', '滨江花园'), (2, 1, 3, '出库', '滨江花园'), (3, 2, 4, '出库', '城南物流园'), "
                       "(4, 3, 4, '入库', '城南物流园'), (5, 4, 2, '出库', '城南物流园'), (6, 5, 4, '出库', '滨江花园')"),
        QStringLiteral("Insert Into Pub_CusGroup (ID, ParentID, OrderNo, Code, Name, RelKey) Values "
                       "(1, 0, 1, '01', '批发', '1'), (3, 1, 1, '0101', '华东', '1,3'), (2, 0, 2, '02', '零售', '2')"),
        QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (1, 3, 'C1', '华东商贸'), "
                       "(2, 2, 'C2', '街口便利店')"),
    };
    for (const QString& s : statements)
        if (!Exec(s))
            return false;
    return true;
}

QStringList Listed(const dlgCustomer& f)
{
    QStringList out;
    const int c = f.grdPage->ColIndex(QStringLiteral("Code"));
    for (int r = f.grdPage->FixedRows(); c >= 0 && r < f.grdPage->Rows(); ++r)
        out << f.grdPage->TextMatrix(r, c);
    out.sort();
    return out;
}

int RowOfName(const dlgCustomer& f, const QString& name)
{
    const int c = f.grdPage->ColIndex(QStringLiteral("Name"));
    for (int r = f.grdPage->FixedRows(); c >= 0 && r < f.grdPage->Rows(); ++r)
        if (f.grdPage->TextMatrix(r, c) == name)
            return r;
    return -1;
}

QList<dlgCustomer*> LoadedBrowseForms()
{
    QList<dlgCustomer*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<dlgCustomer*>(w); f && f->IsLoaded())
            out << f;
    return out;
}

// Chooses the search field by its caption and types the text into the value
// box, then Enter there.
bool SearchFor(dlgCustomer& f, const QString& caption, const QString& text)
{
    int index = -1;
    for (int i = 0; i < f.cmbField->ListCount(); ++i)
        if (f.cmbField->List(i) == caption)
            index = i;
    if (index < 0)
        return false;
    f.cmbField->ChooseEntry(index);
    auto* combo = qobject_cast<QComboBox*>(f.cmbValue->View());
    if (!combo || !combo->isVisible() || !combo->lineEdit())
        return false;
    QLineEdit* edit = combo->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();
    return true;
}

// A window standing for the record input form: it keeps the group handed to it.
class InputWindow : public forms::Form, public RecordInputForm {
public:
    long groupID = -1;
    QString groupText, groupTable;
    int groupCalls = 0;

    void Init(const RecordInputSetup&) override {}
    void SetDbAdo(db::Connection*) override {}
    void SetNeedAuth(long) override {}
    void SetPID(long) override {}
    void SetRelID(long) override {}
    void SetSelGroup(long id, const QString& text, const QString& table) override
    {
        ++groupCalls;
        groupID = id;
        groupText = text;
        groupTable = table;
    }
    void ShowModal(QWidget*) override {}
    int Ret() const override { return inputNotSaved; }
};

} // namespace

class TstBrowsePick : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    formtest::WindowProgram m_program;

    void open(int kind)
    {
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(Fill());
        InitSysParms();
        LoginUser().LoggedIn = true;
    }

    // The equipment list of the definitions, shown, listing every piece.
    void showEquipment(dlgCustomer& f)
    {
        f.InitEx(6020, QStringLiteral("DBTblList"), nullptr);
        f.Show(forms::vbModeless);
        QApplication::processEvents();
        QVERIFY(ClickToolButton(f, f.tbrFind, QStringLiteral("Find")));
        QCOMPARE(Listed(f), (QStringList{"SB1", "SB2", "SB3", "SB4", "SB5"}));
    }

private slots:
    void initTestCase() { m_program.Open(); }
    void cleanupTestCase()
    {
        for (dlgCustomer* f : LoadedBrowseForms())
            f->Unload();
        m_program.Close();
    }
    void cleanup()
    {
        for (dlgCustomer* f : LoadedBrowseForms())
            f->Unload();
        QApplication::processEvents();
    }

    // 历史工程 opens the project list over the form; the project double
    // clicked there narrows the list to the equipment issued to it, issued
    // and taken back again included, and the picker closes. A project
    // without issued equipment lists nothing.
    void projectHistory_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("project");
        QTest::addColumn<QStringList>("codes");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "file" : "server";
            QTest::addRow("%s two issues", k) << kind << "滨江花园" << QStringList{"SB1", "SB3", "SB4"};
            QTest::addRow("%s issued and back", k) << kind << "城南物流园" << QStringList{"SB2", "SB4"};
            QTest::addRow("%s nothing issued", k) << kind << "厂房改造" << QStringList{};
        }
    }
    void projectHistory()
    {
        QFETCH(int, kind);
        QFETCH(QString, project);
        QFETCH(QStringList, codes);
        open(kind);
        ui::ScriptedDialogsScope dialogs;
        dlgCustomer f;
        showEquipment(f);
        QVERIFY(f.tbrFind->Buttons().Item(QStringLiteral("FindProjIO"))->Visible());
        QString pickerTable;
        QStringList projects;
        bool modal = false;
        forms::ModalHookScope hook([&](forms::Form& form) {
            auto* b = qobject_cast<dlgCustomer*>(&form);
            if (!b || b == &f)
                return;
            modal = true;
            pickerTable = b->GetTableName();
            if (b->grdPage->Rows() <= b->grdPage->FixedRows())
                ClickToolButton(*b, b->tbrFind, QStringLiteral("Find"));
            const int c = b->grdPage->ColIndex(QStringLiteral("Name"));
            for (int r = b->grdPage->FixedRows(); c >= 0 && r < b->grdPage->Rows(); ++r)
                projects << b->grdPage->TextMatrix(r, c);
            const int row = RowOfName(*b, project);
            auto* view = grid::GridView::Find(b->grdPage);
            if (row > 0 && view) {
                const QPoint at = view->CellRect(row, c).center();
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
                QApplication::processEvents();
            }
            if (b->IsLoaded())
                b->Unload();
        });
        QVERIFY(ClickToolButton(f, f.tbrFind, QStringLiteral("FindProjIO")));
        QVERIFY(modal);
        QCOMPARE(pickerTable, QStringLiteral("HTB"));
        projects.sort();
        QCOMPARE(projects, (QStringList{"厂房改造", "城南物流园", "滨江花园"}));
        QCOMPARE(Listed(f), codes);
        QCOMPARE(f.lblNav->Caption(), project);
        QCOMPARE(LoadedBrowseForms(), QList<dlgCustomer*>{&f});
        QCOMPARE(dialogs->messages(), QStringList{});
        // 查询 lists every piece again.
        QVERIFY(ClickToolButton(f, f.tbrFind, QStringLiteral("Find")));
        QCOMPARE(Listed(f).size(), 5);
    }

    // A value typed into the search bar matches the field as it prints, on
    // numeric columns too (the server compares only texts with Like), and
    // text columns keep matching without regard to letter case.
    void searchMatchesNumbersAndTexts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("codes");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "file" : "server";
            QTest::addRow("%s money", k) << kind << "金额" << "380" << QStringList{"SB1"};
            QTest::addRow("%s money with decimals", k) << kind << "金额" << "3750.5" << QStringList{"SB5"};
            QTest::addRow("%s quantity", k) << kind << "数量" << "3" << QStringList{"SB5"};
            QTest::addRow("%s no match", k) << kind << "金额" << "999" << QStringList{};
            QTest::addRow("%s text, other case", k) << kind << "规格型号" << "qtz" << QStringList{"SB1"};
            QTest::addRow("%s text, wildcard typed", k) << kind << "规格型号" << "%" << QStringList{};
        }
    }
    void searchMatchesNumbersAndTexts()
    {
        QFETCH(int, kind);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QStringList, codes);
        open(kind);
        ui::ScriptedDialogsScope dialogs;
        dlgCustomer f;
        showEquipment(f);
        QVERIFY(SearchFor(f, field, typed));
        QCOMPARE(Listed(f), codes);
        QCOMPARE(dialogs->messages(), QStringList{});
    }

    // Command 15 in a picker that the record input form opened
    // hands the group chosen in the tree to that form, and the picker stays
    // open; without a chosen group, or for a caller that is no input form,
    // nothing is handed.
    void groupGoesToTheInputForm_data() { dbtest::AddKindRows(); }
    void groupGoesToTheInputForm()
    {
        QFETCH(int, kind);
        open(kind);
        ui::ScriptedDialogsScope dialogs;
        InputWindow input;
        {
            dlgCustomer f;
            f.Init(2, &input);
            f.Show(forms::vbModeless);
            QApplication::processEvents();
            f.treeGroup->SetSelectedItem(tree::Node());
            f.WinCmdMsg(15);
            QCOMPARE(input.groupCalls, 0);
            QVERIFY(ClickNode(f.treeGroup, f.treeGroupView, QStringLiteral("3K")));
            QCOMPARE(Listed(f), QStringList{"C1"});
            f.WinCmdMsg(15);
            QCOMPARE(input.groupCalls, 1);
            QCOMPARE(input.groupID, 3L);
            QCOMPARE(input.groupText, QStringLiteral("华东"));
            QCOMPARE(input.groupTable, QStringLiteral("Pub_CusGroup"));
            QVERIFY(f.IsLoaded());
            f.Unload();
        }
        forms::Form other;
        dlgCustomer g;
        g.Init(2, &other);
        g.Show(forms::vbModeless);
        QApplication::processEvents();
        QVERIFY(ClickNode(g.treeGroup, g.treeGroupView, QStringLiteral("2K")));
        g.WinCmdMsg(15);
        QVERIFY(g.IsLoaded());
        QCOMPARE(input.groupCalls, 1);
        g.Unload();
        QCOMPARE(dialogs->messages(), QStringList{});
    }

    // The right button on the group tree offers the group commands, on the
    // navigation tree the choice of its lists; a chosen entry runs its
    // command (分组下移 moves the group after its next sibling).
    void treeMenus_data() { dbtest::AddKindRows(); }
    void treeMenus()
    {
        QFETCH(int, kind);
        open(kind);
        ui::ScriptedDialogsScope dialogs;
        cmdbars::ScriptedPopupsScope popups;
        dlgCustomer f;
        f.Init(2, nullptr);
        f.Show(forms::vbModeless);
        QApplication::processEvents();
        QVERIFY(ClickNode(f.treeGroup, f.treeGroupView, QStringLiteral("1K")));
        popups->QueueChoice(1042);
        QVERIFY(ClickNode(f.treeGroup, f.treeGroupView, QStringLiteral("1K"), Qt::RightButton));
        QCOMPARE(popups->shown().size(), 1);
        QCOMPARE(popups->shown()[0].items, (QStringList{"增加分组", "增加子分组", "删除分组", "重命名分组", "-", "分组上移",
                                                        "分组下移", "-", "查看权限设置"}));
        QCOMPARE(popups->problems(), QStringList{});
        QCOMPARE(billtest::Column(QStringLiteral("Pub_CusGroup"), QStringLiteral("ID"), QStringLiteral("ParentID = 0"), {},
                                  QStringLiteral("OrderNo")),
                 (QStringList{"2", "1"}));

        popups->QueueDismiss();
        const QRect area = f.treeNavigateView->viewport()->rect();
        QTest::mouseClick(f.treeNavigateView->viewport(), Qt::RightButton, {}, area.center());
        QApplication::processEvents();
        QCOMPARE(popups->shown().size(), 2);
        QCOMPARE(popups->shown()[1].items, QStringList{"导航显示设置"});
        QCOMPARE(popups->shown()[1].ids, QList<int>{1123});
        QCOMPARE(dialogs->messages(), QStringList{});
        f.Unload();
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The modules of the program, as its start installs them.
    InstallBuiltModules();
    TstBrowsePick t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_browsepick.moc"
