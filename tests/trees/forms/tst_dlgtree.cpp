// The tree-node picker as a window over an account set made from the shipped
// template: the groups the operator may use, the current group opened with
// its ancestors, the pick handed to the calling form, the refusal of a group
// outside the operator's groups, and the picker service of generated forms.
#include "TestSupport.h"
#include "PosStoreSupport.h"
#include "security/SetFixture.h"
#include "controls/ControlHost.h"
#include "controls/Pickers.h"
#include "core/Session.h"
#include "core/SoftParm.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/forms/Form.h"
#include "platform/tree/TreeModel.h"
#include "platform/ui/Dialogs.h"
#include "security/Permissions.h"
#include "trees/forms/TreeIndex.h"
#include "trees/forms/TreePicker.h"
#include "trees/forms/dlgTree.h"
#include <QTest>
#include <functional>

namespace {

// A calling form that records what it receives.
class HostForm : public forms::Form, public ControlHost {
public:
    HostForm() : forms::Form(QStringLiteral("frmHost")) {}
    // A pick is kept as code|text|ID. The expected entries begin with a bar, as in "|华南|5",
    // because the picker passes an empty code.
    void SetControlText(const QString& sCode, const QString& sText, int lID) override
    {
        picks << QStringLiteral("%1|%2|%3").arg(sCode, sText).arg(lID);
    }
    QStringList picks;
};

const QString kTable = QStringLiteral("Pub_CusGroup");

// 2 华东, 3 华北 (4 河北, under it 8 石家庄), 5 华南 (6 广东) on the top level.
bool FillGroups()
{
    // Writes through the session's connection, so the template set has to be open before this is
    // called.
    db::Connection* c = gDbAdo();
    if (!c->Execute(QStringLiteral("Delete From Pub_CusGroup")))
        return false;
    struct Row { int id, parent, order; const char* name; };
    // Parent 0 marks the top level. The chain 3 > 4 > 8 puts a group two ancestors down, which a
    // test needs to see ancestors loaded for the current group.
    const Row rows[] = {{2, 0, 1, "华东"}, {3, 0, 2, "华北"}, {5, 0, 3, "华南"},
                        {4, 3, 0, "河北"}, {6, 5, 0, "广东"}, {8, 4, 0, "石家庄"}};
    for (const Row& r : rows)
        if (!c->Execute(QStringLiteral("Insert Into Pub_CusGroup (ID, ParentID, OrderNo, Code, Name) Values (?, ?, ?, '', ?)"),
                        QVariantList{r.id, r.parent, r.order, QString::fromUtf8(r.name)}))
            return false;
    return true;
}

// Grants the operator (subject 9) the listed customer groups ("|3|5|").
bool GrantGroups(const QString& permString)
{
    UserPerms().Clear();
    UserPerms().SetPermUserID(9);
    // The old row goes first, so a second grant replaces the first instead of adding to it, and &&
    // stops at a failed delete. The RoleID is the permission type of the group table plus SoftID.
    return gDbAdo()->Execute(QStringLiteral("Delete From Sys_Permission Where UserID=9")) &&
           gDbAdo()->Execute(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (9, ?, ?)"),
                             QVariantList{qlonglong(GetGroupPermType(kTable) + SoftParm().SoftID), permString});
}

QStringList TopKeys(tree::TreeModel* t)
{
    QStringList out;
    if (t->Nodes().Count() == 0)
        return out;
    // Starts from whatever node holds position 1, climbs to its root and goes back to the first
    // sibling, so it does not rely on that node being first on the top level. An empty tree has no
    // position 1, hence the early return.
    for (tree::Node n = t->Nodes().Item(1).Root().FirstSibling(); !n.IsNothing(); n = n.Next())
        out << n.Key();
    return out;
}

// Shows a new picker modally; the hook works the dialog.
void RunPicker(HostForm& host, long msgID, long current, long allRight, const std::function<void(dlgTree&)>& work)
{
    dlgTree dlg;
    dlg.Init(gDbAdo(), &host, kTable, msgID, current);
    dlg.SetAllRight(allRight);
    // Show blocks while the dialog is modal, so the hook has to be in place before it. The cast
    // holds because the form shown here is dlg itself; the work has to close the dialog, or the
    // modal run does not end.
    forms::ModalHookScope hook([&](forms::Form& f) { work(static_cast<dlgTree&>(f)); });
    dlg.Show(forms::vbModal);
}

} // namespace

class TstDlgTree : public QObject {
    Q_OBJECT
    sectest::TemplateSet m_set;
    testsupport::ProgramFolder m_folder;
    dbtest::Scratch m_scratch;

private slots:
    void initTestCase()
    {
        QVERIFY(m_set.open(db::KindFile));
        QVERIFY(FillGroups());
        QVERIFY(testsupport::OpenPosStore(m_scratch, db::KindFile));
    }
    void cleanupTestCase() { ResetPosStore(); }
    // Keeps permissions held for one test from reaching the next; a test that depends on a grant
    // calls GrantGroups itself.
    void init() { UserPerms().Clear(); }
    void showsAndPicksTheOperatorsGroups();
    void refusesAGroupOutsideTheOperatorsGroups();
    void everyGroupWithAllRights();
    void exitHandsNothingBack();
    void placeKeptPerObject();
    void pickerServiceOpensIt();
};

void TstDlgTree::showsAndPicksTheOperatorsGroups()
{
    // Group 2 is left out of the grant, so the top level must start at 3.
    QVERIFY(GrantGroups(QStringLiteral("|3|5|")));
    HostForm host;
    QStringList seen;
    RunPicker(host, 1034, 0, 0, [&](dlgTree& d) {
        QCOMPARE(d.Caption(), QStringLiteral("树形选择"));
        QCOMPARE(d.treeGroup->Tag().toString(), kTable);
        // Copied out of the hook so that the list can still be compared after the dialog has
        // closed.
        seen = TopKeys(d.treeGroup);
        d.treeGroup->SetSelectedItem(d.treeGroup->Nodes().Item(QStringLiteral("5K")));
        QVERIFY(d.tbrGroup->ClickButton(QStringLiteral("Sel")));
        QVERIFY(!d.IsLoaded());
    });
    QCOMPARE(seen, (QStringList{QStringLiteral("3K"), QStringLiteral("5K")}));
    QCOMPARE(host.picks, QStringList{QStringLiteral("|华南|5")});
}

void TstDlgTree::refusesAGroupOutsideTheOperatorsGroups()
{
    // 12 contains the digit 2 but is another group. The list must be matched by whole entries
    // between the bars, so 2 is neither shown nor accepted.
    QVERIFY(GrantGroups(QStringLiteral("|12|5|")));
    HostForm host;
    ui::ScriptedDialogsScope dialogs;
    RunPicker(host, 1034, 0, 0, [&](dlgTree& d) {
        QCOMPARE(TopKeys(d.treeGroup), QStringList{QStringLiteral("5K")});
        // A group the operator cannot use, as another loader might show it.
        tree::Node other = d.treeGroup->Nodes().Add(tree::Node(), tree::tvwLast, QStringLiteral("2K"), QStringLiteral("华东"));
        d.treeGroup->SetSelectedItem(other);
        // A refused pick reports and leaves the dialog open, which is why the Exit button is still
        // needed to end the modal run.
        d.PickSelected();
        QVERIFY(d.IsLoaded());
        QVERIFY(d.tbrGroup->ClickButton(QStringLiteral("Exit")));
    });
    QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("用户无法操作分组[华东],请选择该分组子节点，重试！")});
    QVERIFY(host.picks.isEmpty());
}

void TstDlgTree::everyGroupWithAllRights()
{
    // The grant names group 5 alone; the all-rights argument of 1 below must bring up 2 and 3 as
    // well.
    QVERIFY(GrantGroups(QStringLiteral("|5|")));
    HostForm host;
    RunPicker(host, 1034, 8, 1, [&](dlgTree& d) {
        QCOMPARE(TopKeys(d.treeGroup), (QStringList{QStringLiteral("2K"), QStringLiteral("3K"), QStringLiteral("5K")}));
        // The current group three levels down opens selected, its ancestors loaded.
        QCOMPARE(d.treeGroup->SelectedItem().Key(), QStringLiteral("8K"));
        QCOMPARE(d.treeGroup->SelectedItem().Parent().Key(), QStringLiteral("4K"));
        // A double click picks as the Sel button does, and hands back group 8 itself, not the top
        // group it lies under.
        d.treeGroup->OperatorDblClick();
    });
    QCOMPARE(host.picks, QStringList{QStringLiteral("|石家庄|8")});
}

void TstDlgTree::exitHandsNothingBack()
{
    HostForm host;
    RunPicker(host, 1034, 3, 0, [&](dlgTree& d) {
        // A valid group is already selected here, so the empty result shows that Exit ignores the
        // selection.
        QCOMPARE(d.treeGroup->SelectedItem().Key(), QStringLiteral("3K"));
        QVERIFY(d.tbrGroup->ClickButton(QStringLiteral("Exit")));
    });
    QVERIFY(host.picks.isEmpty());
}

void TstDlgTree::placeKeptPerObject()
{
    HostForm host;
    // The order of the three runs matters: the place is stored under 1034 first, then read under
    // 0, where it must not appear, and then under 1034 again, where left 1500 and width 5100 must
    // return.
    RunPicker(host, 1034, 0, 1, [&](dlgTree& d) {
        d.Move(1500, 1200, 5100, 6300);
        d.Unload();
    });
    int left0 = -1, left1034 = -1;
    RunPicker(host, 0, 0, 1, [&](dlgTree& d) {
        left0 = d.Left();
        d.Unload();
    });
    RunPicker(host, 1034, 0, 1, [&](dlgTree& d) {
        left1034 = d.Left();
        QCOMPARE(d.Width(), 5100);
        d.Unload();
    });
    QCOMPARE(left1034, 1500);
    QVERIFY(left0 != 1500);
}

void TstDlgTree::pickerServiceOpensIt()
{
    // The dialog is created by the service itself here, not by RunPicker, so the hook is the one
    // way to reach it.
    InstallTreePicker();
    HostForm host;
    QString caption;
    {
        forms::ModalHookScope hook([&](forms::Form& f) {
            auto& d = static_cast<dlgTree&>(f);
            caption = d.Caption();
            QCOMPARE(d.treeGroup->SelectedItem().Key(), QStringLiteral("6K"));
            QVERIFY(d.tbrGroup->ClickButton(QStringLiteral("Sel")));
        });
        Pickers().SelectTreeNode(&host, 1811, 6, kTable, 0);
    }
    // Takes the service out again so that it does not outlast this test.
    InstallPickers(nullptr);
    QCOMPARE(caption, QStringLiteral("树形选择"));
    QCOMPARE(host.picks, QStringList{QStringLiteral("|广东|6")});
}

QTEST_MAIN(TstDlgTree)
#include "tst_dlgtree.moc"
