// Group maintenance on a group tree, on SQLite and PostgreSQL: adding beside
// and below, the first group of an empty table, renaming, hiding, deleting
// and renumbering, each checked in the table and in the tree, with the
// refusals that leave both as they were.
#include "TestSupport.h"
#include "PermSupport.h"
#include "TreeEditFixture.h"
#include "core/Session.h"
#include "platform/forms/Form.h"
#include "platform/forms/Intrinsics.h"
#include "platform/ui/Dialogs.h"
#include "records/forms/dlgInputDB.h"
#include "trees/forms/TreeMaint.h"
#include <QCoreApplication>
#include <QTest>
#include <functional>
#include <memory>
#include <thread>
#include <QThread>
#include "trees/GroupTree.h"

using namespace treetest;

namespace {

const QString kTable = QStringLiteral("Grp");

// Answers the code-and-name dialog: each entry is typed and confirmed in turn
// (a refused entry keeps the dialog open for the next); an empty list cancels.
struct DialogScript {
    QStringList names;
    QString code; // typed into the code box when not empty
    QString shownCaption, shownCode, shownName;
    int shows = 0;
};

std::function<void(forms::Form&)> Answer(DialogScript& s)
{
    return [&s](forms::Form& form) {
        auto& d = static_cast<dlgInputDB&>(form);
        ++s.shows;
        s.shownCaption = d.Caption();
        s.shownCode = d.txtCode->Text();
        s.shownName = d.txtName->Text();
        if (s.names.isEmpty()) {
            d.cmdCancel->OperatorClick();
            return;
        }
        if (!s.code.isEmpty())
            d.txtCode->SetText(s.code);
        for (const QString& n : s.names) {
            d.txtName->SetText(n);
            d.cmdOK->OperatorClick();
            if (!d.IsLoaded())
                return;
        }
        d.cmdCancel->OperatorClick();
    };
}

} // namespace

class TstTreeMaint : public QObject {
    Q_OBJECT
private slots:
    void init() { UserPerms().Clear(); }
    void addRootToEmptyTable_data() { dbtest::AddKindRows(); }
    void addRootToEmptyTable();
    void addBesideAndBelow_data() { dbtest::AddKindRows(); }
    void addBesideAndBelow();
    void addRefusals_data() { dbtest::AddKindRows(); }
    void addRefusals();
    void rename_data() { dbtest::AddKindRows(); }
    void rename();
    void renameNameOnly_data() { dbtest::AddKindRows(); }
    void renameNameOnly();
    void hide_data() { dbtest::AddKindRows(); }
    void hide();
    void remove_data() { dbtest::AddKindRows(); }
    void remove();
    void renumberCountsGroupsOnly_data() { dbtest::AddKindRows(); }
    void renumberCountsGroupsOnly();
    void rightsRefused();
    void noSecondRootWhenTheTreeShowsNoGroup_data() { dbtest::AddKindRows(); }
    void noSecondRootWhenTheTreeShowsNoGroup();
    void deleteRefusedForSubGroupsTheTreeLeftOut_data() { dbtest::AddKindRows(); }
    void deleteRefusedForSubGroupsTheTreeLeftOut();
    void nameTakenMeanwhileToldAfterTheTransaction_data() { dbtest::AddKindRows(); }
    void nameTakenMeanwhileToldAfterTheTransaction();
    void twoStationsMakeOneRoot();
    void hideCountsShownSubGroupsTheTreeLeftOut_data() { dbtest::AddKindRows(); }
    void hideCountsShownSubGroupsTheTreeLeftOut();

private:
    dbtest::Scratch m_scratch;
    testsupport::ProgramFolder m_folder;
};

void TstTreeMaint::addRootToEmptyTable()
{
    TREE_OPEN(c, m_scratch);
    for (bool ex : {false, true}) {
        QVERIFY(MakeTables(c, kTable, false));
        tree::TreeModel t;
        t.SetTag(kTable);
        ui::ScriptedDialogsScope dialogs;
        forms::ModalHookScope hook([](forms::Form&) { QFAIL("no dialog opens for the first group"); });
        if (ex)
            IndexAddEx(&t, c, 1);
        else
            IndexAdd(&t, c, 0);
        QVERIFY(dialogs->shown().isEmpty());
        QCOMPARE(Scalar(c, QStringLiteral("Select Count(*) From Grp")), QStringLiteral("1"));
        QCOMPARE(Scalar(c, QStringLiteral("Select Name || '/' || ParentID || '/' || Code From Grp")), QStringLiteral("所有/0/"));
        QCOMPARE(Scalar(c, QStringLiteral("Select RelKey From Grp")), QString());
        QCOMPARE(t.Nodes().Count(), 1);
        tree::Node root = t.Nodes().Item(1);
        QCOMPARE(root.Key(), Scalar(c, QStringLiteral("Select ID From Grp")) + QStringLiteral("K"));
        QCOMPARE(root.Text(), QStringLiteral("所有"));
        QCOMPARE(root.Tag().toInt(), 0);
        QVERIFY(t.SelectedItem().IsNothing());
    }
}

void TstTreeMaint::addBesideAndBelow()
{
    TREE_OPEN(c, m_scratch);
    QVERIFY(MakeTables(c, kTable));
    tree::TreeModel t;
    FillTree(&t, kTable);
    ui::ScriptedDialogsScope dialogs;

    // Beside 上海: the parent's code is proposed; a name of any branch and a
    // blank name are refused in place, then the new one is taken.
    Select(&t, "4K");
    DialogScript s{{QStringLiteral("华北"), QStringLiteral("   "), QStringLiteral(" 杭州 ")}};
    {
        forms::ModalHookScope hook(Answer(s));
        IndexAdd(&t, c, 0);
    }
    QCOMPARE(s.shownCaption, QStringLiteral("分组维护"));
    QCOMPARE(s.shownCode, QStringLiteral("01"));
    QCOMPARE(s.shownName, QString());
    QCOMPARE(dialogs->messages(), (QStringList{QStringLiteral("分组[华北]已经存在，请重新输入！"), QStringLiteral("名称不能为空!")}));
    QCOMPARE(Scalar(c, QStringLiteral("Select Name || '/' || ParentID || '/' || Code || '/' || RelKey From Grp Where ID=7")),
             QStringLiteral("杭州/2/01/,2,7"));
    QCOMPARE(ChildKeys(&t, "2K"), (QStringList{QStringLiteral("4K"), QStringLiteral("7K")}));
    tree::Node added = t.Nodes().Item(QStringLiteral("7K"));
    QCOMPARE(t.SelectedItem(), added);
    QCOMPARE(added.Text(), QStringLiteral("杭州"));
    QCOMPARE(added.Tag().toInt(), 3);
    QCOMPARE(added.Image().toInt(), 1);
    QCOMPARE(added.SelectedImage().toInt(), 2);
    QCOMPARE(Column(c, kTable, QStringLiteral("OrderNo")),
             (QStringList{"1:1", "2:0", "3:1", "4:0", "6:0", "7:1"}));

    // Below 华北, whose level is not loaded: the new row comes after the
    // stored 天津, and no other row is renumbered.
    Select(&t, "3K");
    dialogs->clear();
    s = DialogScript{{QStringLiteral("河北")}, QStringLiteral("0201")};
    {
        forms::ModalHookScope hook(Answer(s));
        IndexAddEx(&t, c, 1);
    }
    QVERIFY(dialogs->messages().isEmpty());
    QCOMPARE(s.shownCode, QStringLiteral("02"));
    QCOMPARE(Scalar(c, QStringLiteral("Select ParentID || '/' || Code || '/' || RelKey || '/' || OrderNo From Grp Where ID=8")),
             QStringLiteral("3/0201/,3,8/1"));
    QCOMPARE(Column(c, kTable, QStringLiteral("OrderNo")),
             (QStringList{"1:1", "2:0", "3:1", "4:0", "6:0", "7:1", "8:1"}));
    QVERIFY(t.Nodes().Exists(GetTempNodeKey(QStringLiteral("3K"))));
    QCOMPARE(t.SelectedItem().Key(), QStringLiteral("8K"));

    // A child of the first node when nothing is selected.
    t.SetSelectedItem(tree::Node());
    s = DialogScript{{QStringLiteral("东北")}};
    {
        forms::ModalHookScope hook(Answer(s));
        IndexAddEx(&t, c, 1);
    }
    QCOMPARE(Scalar(c, QStringLiteral("Select ParentID From Grp Where Name='东北'")), QStringLiteral("1"));
    QCOMPARE(ChildKeys(&t, "1K"), (QStringList{QStringLiteral("2K"), QStringLiteral("3K"), QStringLiteral("9K")}));
    QCOMPARE(Column(c, kTable, QStringLiteral("OrderNo")).mid(0, 3), (QStringList{"1:1", "2:0", "3:1"}));
    QCOMPARE(Scalar(c, QStringLiteral("Select OrderNo From Grp Where ID=9")), QStringLiteral("2"));
}

void TstTreeMaint::addRefusals()
{
    TREE_OPEN(c, m_scratch);
    QVERIFY(MakeTables(c, kTable));
    tree::TreeModel t;
    FillTree(&t, kTable);
    const QStringList before = Column(c, kTable, QStringLiteral("Name"));
    struct Case {
        const char* what;
        const char* select;
        bool ex;
        int mode;
        bool dialog;
        QStringList messages;
    };
    const Case cases[] = {
        {"beside the root", "1K", false, 0, false, {QStringLiteral("该节点为根节点，不能增加同级节点！")}},
        {"beside, mode 1", "4K", false, 1, false, {}},
        {"cancelled", "4K", false, 0, true, {}},
        {"cancelled child", "2K", true, 1, true, {}},
    };
    for (const Case& k : cases) {
        ui::ScriptedDialogsScope dialogs;
        Select(&t, k.select);
        DialogScript s; // cancels
        {
            forms::ModalHookScope hook(Answer(s));
            if (k.ex)
                IndexAddEx(&t, c, k.mode);
            else
                IndexAdd(&t, c, k.mode);
        }
        QVERIFY2(s.shows == (k.dialog ? 1 : 0), k.what);
        QVERIFY2(dialogs->messages() == k.messages, k.what);
        QVERIFY2(Column(c, kTable, QStringLiteral("Name")) == before, k.what);
        QVERIFY2(t.Nodes().Count() == 5, k.what);
    }

    // A node standing for all groups has no row: adding beside its child changes nothing.
    tree::TreeModel all;
    all.SetTag(kTable);
    all.Nodes().Add(tree::Node(), tree::tvwLast, QStringLiteral("0K"), QStringLiteral("全部"));
    all.Nodes().Add(QStringLiteral("0K"), tree::tvwChild, QStringLiteral("2K"), QStringLiteral("华东")).SetTag(2);
    Select(&all, "2K");
    DialogScript s{{QStringLiteral("新组")}};
    forms::ModalHookScope hook(Answer(s));
    IndexAdd(&all, c, 0);
    QCOMPARE(s.shows, 0);
    QCOMPARE(Column(c, kTable, QStringLiteral("Name")), before);
}

void TstTreeMaint::rename()
{
    TREE_OPEN(c, m_scratch);
    QVERIFY(MakeTables(c, kTable));
    tree::TreeModel t;
    FillTree(&t, kTable);
    ui::ScriptedDialogsScope dialogs;
    tree::Node east = Select(&t, "2K");

    // No: nothing is written.
    DialogScript s{{QStringLiteral("江南")}};
    dialogs->QueueMsgResult(ui::vbNo);
    {
        forms::ModalHookScope hook(Answer(s));
        IndexReName(&t, c, QStringLiteral("Mem"));
    }
    QCOMPARE(s.shownCode, QStringLiteral("01"));
    QCOMPARE(s.shownName, QStringLiteral("华东"));
    QCOMPARE(east.Text(), QStringLiteral("华东"));
    QCOMPARE(Scalar(c, QStringLiteral("Select Name From Grp Where ID=2")), QStringLiteral("华东"));

    // A name another group has is refused in place; the members of this
    // group take the new name, not the members that only share the old one.
    dialogs->clear();
    s = DialogScript{{QStringLiteral("华北"), QStringLiteral("江南")}, QStringLiteral("09")};
    dialogs->QueueMsgResult(ui::vbYes);
    {
        forms::ModalHookScope hook(Answer(s));
        IndexReName(&t, c, QStringLiteral("Mem"));
    }
    QCOMPARE(dialogs->messages(), (QStringList{QStringLiteral("分组[华北]已经存在，请重新输入！"), QStringLiteral("确定要保存修改的吗？ ")}));
    QCOMPARE(Scalar(c, QStringLiteral("Select Code || '/' || Name From Grp Where ID=2")), QStringLiteral("09/江南"));
    QCOMPARE(Column(c, QStringLiteral("Mem"), QStringLiteral("GroupName")), (QStringList{"1:江南", "2:华东", "3:上海"}));
    QCOMPARE(east.Text(), QStringLiteral("江南"));

    // A write that fails leaves row, members and node as they were.
    dialogs->clear();
    s = DialogScript{{QStringLiteral("苏南")}};
    dialogs->QueueMsgResult(ui::vbYes);
    {
        forms::ModalHookScope hook(Answer(s));
        IndexReName(&t, c, QStringLiteral("NoSuchMembers"));
    }
    QCOMPARE(Scalar(c, QStringLiteral("Select Name From Grp Where ID=2")), QStringLiteral("江南"));
    QCOMPARE(east.Text(), QStringLiteral("江南"));
    QVERIFY(m_folder.logLines().last().contains(QStringLiteral("mdlIndex")));
    QVERIFY(m_folder.logLines().last().contains(QStringLiteral("IndexReName")));

    // An untagged node is not renamed.
    east.SetTag(QVariant());
    s = DialogScript{{QStringLiteral("苏南")}};
    {
        forms::ModalHookScope hook(Answer(s));
        IndexReName(&t, c, QString());
    }
    QCOMPARE(s.shows, 0);
}

void TstTreeMaint::renameNameOnly()
{
    TREE_OPEN(c, m_scratch);
    QVERIFY(MakeTables(c, kTable));
    tree::TreeModel t;
    FillTree(&t, kTable);
    tree::Node east = Select(&t, "2K");
    east.SetText(QStringLiteral("01.North"));
    ui::ScriptedDialogsScope dialogs;
    dialogs->QueueCancel();
    IndexReNameEx(&t, c, QStringLiteral("Mem"));
    QCOMPARE(east.Text(), QStringLiteral("01.North"));
    QCOMPARE(dialogs->shown().at(0).text, QStringLiteral("请输入目录 [North] 的新名称："));
    QCOMPARE(dialogs->shown().at(0).detail, QStringLiteral("North"));
    dialogs->QueueText(QStringLiteral("South"));
    IndexReNameEx(&t, c, QStringLiteral("Mem"));
    QCOMPARE(east.Text(), QStringLiteral("01.South"));
    QCOMPARE(Scalar(c, QStringLiteral("Select Code || '/' || Name From Grp Where ID=2")), QStringLiteral("01/South"));
    QCOMPARE(Column(c, QStringLiteral("Mem"), QStringLiteral("GroupName")), (QStringList{"1:South", "2:华东", "3:上海"}));
    // A text without a point is the name; an empty answer changes nothing.
    Select(&t, "4K");
    dialogs->QueueText(QStringLiteral("  "));
    IndexReNameEx(&t, c, QString());
    QCOMPARE(dialogs->shown().last().text, QStringLiteral("请输入目录 [上海] 的新名称："));
    QCOMPARE(Scalar(c, QStringLiteral("Select Name From Grp Where ID=4")), QStringLiteral("上海"));
}

void TstTreeMaint::hide()
{
    TREE_OPEN(c, m_scratch);
    const QString subs = QStringLiteral("不能隐藏此目录,请先删隐藏该目录的子目录!\r\r");
    const QString ask = QStringLiteral("确实要隐藏分组：\r\r上海吗？隐藏后该分组所属的信息将会转移到所有分组下！");
    struct Case {
        const char* what;
        const char* key;
        int value;
        int answer; // 0: no question expected
        QStringList messages;
        bool nodeStays;
        const char* isHide; // of the row, after
    };
    const Case cases[] = {
        {"the root", "1K", 1, 0, {QStringLiteral("根目录不能隐藏！")}, true, "0"},
        {"loaded sub-groups", "2K", 1, 0, {subs}, true, "0"},
        {"stored sub-groups", "3K", 1, 0, {subs}, true, "0"},
        {"hidden", "4K", 1, ui::vbOK, {ask}, false, "1"},
        {"shown again", "4K", 0, ui::vbOK, {ask}, true, "0"},
        {"cancelled", "4K", 1, ui::vbCancel, {ask}, true, "0"},
    };
    for (const Case& k : cases) {
        QVERIFY(MakeTables(c, kTable));
        tree::TreeModel t;
        FillTree(&t, kTable);
        ui::ScriptedDialogsScope dialogs;
        if (k.answer)
            dialogs->QueueMsgResult(k.answer);
        tree::Node n = Select(&t, k.key);
        IndexHide(&t, c, QString(), k.value);
        QVERIFY2(dialogs->messages() == k.messages, k.what);
        if (k.answer)
            QVERIFY2(dialogs->shown().at(0).style == (ui::vbQuestion | ui::vbOKCancel), k.what);
        QVERIFY2(t.Nodes().Exists(QString::fromLatin1(k.key)) == k.nodeStays, k.what);
        QVERIFY2(Scalar(c, QStringLiteral("Select IsHide From Grp Where ID=?"), {int(NodeKeyID(QString::fromLatin1(k.key)))}) ==
                     QString::fromLatin1(k.isHide),
                 k.what);
    }
}

void TstTreeMaint::remove()
{
    TREE_OPEN(c, m_scratch);
    const QString subs = QStringLiteral("不能删除此目录,请先删除该目录的子目录!\r\r");
    const QString ask = QStringLiteral("确实要删除分组：\r\r上海吗？删除后该分组所属的信息将会转移到所有分组下！");
    struct Case {
        const char* what;
        const char* table;
        const char* key;
        bool leaf, root;
        int answer; // 0: no question expected
        QStringList messages;
        bool deleted;
    };
    const Case cases[] = {
        {"another table", "Grp", "4K", true, false, 0, {}, false},
        {"the root", "Sys_UGroup", "1K", true, false, 0, {QStringLiteral("根目录不能删除！")}, false},
        {"the root, allowed", "Sys_UGroup", "1K", true, true, 0, {subs}, false},
        {"loaded sub-groups", "Sys_UGroup", "2K", true, false, 0, {subs}, false},
        {"stored sub-groups", "Sys_UGroup", "3K", true, false, 0, {subs}, false},
        {"no leaves", "Sys_UGroup", "4K", false, false, 0, {subs}, false},
        {"cancelled", "Sys_UGroup", "4K", true, false, ui::vbCancel, {ask}, false},
        {"deleted", "Sys_UGroup", "4K", true, false, ui::vbOK, {ask}, true},
    };
    for (const Case& k : cases) {
        const QString table = QString::fromLatin1(k.table);
        QVERIFY(MakeTables(c, table));
        tree::TreeModel t;
        FillTree(&t, table);
        ui::ScriptedDialogsScope dialogs;
        if (k.answer)
            dialogs->QueueMsgResult(k.answer);
        Select(&t, k.key);
        IndexDel(&t, c, QStringLiteral("Mem"), k.leaf, k.root);
        QVERIFY2(dialogs->messages() == k.messages, k.what);
        const long id = NodeKeyID(QString::fromLatin1(k.key));
        QVERIFY2(t.Nodes().Exists(QString::fromLatin1(k.key)) == !k.deleted, k.what);
        QVERIFY2(Scalar(c, QStringLiteral("Select Count(*) From ") + table + QStringLiteral(" Where ID=?"), {int(id)}) ==
                     (k.deleted ? QStringLiteral("0") : QStringLiteral("1")),
                 k.what);
        // Members of a deleted group move to no group; the others stay.
        QVERIFY2(Column(c, QStringLiteral("Mem"), QStringLiteral("GroupID")) ==
                     (QStringList{"1:2", "2:3", k.deleted ? "3:0" : "3:4"}),
                 k.what);
    }
}

void TstTreeMaint::renumberCountsGroupsOnly()
{
    TREE_OPEN(c, m_scratch);
    QVERIFY(MakeTables(c, kTable));
    QVERIFY(c->Execute(QStringLiteral("Insert Into Grp (ID, ParentID, OrderNo, Name) Values (9, 0, 7, '其他')")));
    QVERIFY(c->Execute(QStringLiteral("Update Grp Set OrderNo=5 Where ID=1")));
    tree::TreeModel t;
    FillTree(&t, kTable);
    // A member row between the groups and the placeholder of 华北 both start
    // with another group's number: neither is counted nor written.
    t.Nodes().Add(QStringLiteral("2K"), tree::tvwNext, QStringLiteral("1K55C"), QStringLiteral("成员"));
    t.Nodes().Add(tree::Node(), tree::tvwFirst, QStringLiteral("9K"), QStringLiteral("其他")).SetTag(1);
    QVERIFY(IndexSaveOrderNo(&t, t.Nodes().Item(QStringLiteral("3K")), c));
    QCOMPARE(Column(c, kTable, QStringLiteral("OrderNo")), (QStringList{"1:5", "2:0", "3:1", "4:0", "6:0", "9:7"}));
    // The top level counts from 1, in tree order.
    QVERIFY(IndexSaveOrderNo(&t, t.Nodes().Item(QStringLiteral("1K")), c));
    QCOMPARE(Column(c, kTable, QStringLiteral("OrderNo")), (QStringList{"1:2", "2:0", "3:1", "4:0", "6:0", "9:1"}));
}

void TstTreeMaint::rightsRefused()
{
    db::Connection* c = m_scratch.open(db::KindFile);
    QVERIFY(c);
    QVERIFY(MakeTables(c, QStringLiteral("Sys_UGroup")));
    tree::TreeModel t;
    FillTree(&t, QStringLiteral("Sys_UGroup"));
    LoginUser().UserName = QStringLiteral("张三");
    testsupport::GrantOpers(9, 1034, {1});
    const QString refusal = QStringLiteral("用户张三没有对该操作的权限，请联系管理员为您开通权限！\r\r"
                                           "您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");
    const QStringList before = Column(c, QStringLiteral("Sys_UGroup"), QStringLiteral("Name"));
    const std::function<void()> ops[] = {
        [&] { IndexAdd(&t, c, 0); },
        [&] { IndexAddEx(&t, c, 1); },
        [&] { IndexReName(&t, c, QString()); },
        [&] { IndexReNameEx(&t, c, QString()); },
        [&] { IndexDel(&t, c, QString(), true, true); },
    };
    for (const auto& op : ops) {
        ui::ScriptedDialogsScope dialogs;
        forms::ModalHookScope hook([](forms::Form&) { QFAIL("a refused operation opens no dialog"); });
        Select(&t, "4K");
        op();
        QCOMPARE(dialogs->messages(), QStringList{refusal});
        QCOMPARE(Column(c, QStringLiteral("Sys_UGroup"), QStringLiteral("Name")), before);
        QCOMPARE(t.Nodes().Count(), 5);
    }
    LoginUser().UserName.clear();
}

// A tree can be empty while its table is not: the operator's group rights
// leave out every top-level group, or the load failed. Adding then makes no
// second root "所有" beside the stored one.
void TstTreeMaint::noSecondRootWhenTheTreeShowsNoGroup()
{
    TREE_OPEN(c, m_scratch);
    QVERIFY(MakeTables(c, kTable));
    const QStringList before = Column(c, kTable, QStringLiteral("Name"));
    for (bool ex : {false, true}) {
        tree::TreeModel t;
        t.SetTag(kTable);
        ui::ScriptedDialogsScope dialogs;
        forms::ModalHookScope hook([](forms::Form&) { QFAIL("no dialog opens without a group to add to"); });
        if (ex)
            IndexAddEx(&t, c, 1);
        else
            IndexAdd(&t, c, 0);
        QCOMPARE(Column(c, kTable, QStringLiteral("Name")), before);
        QCOMPARE(t.Nodes().Count(), 0);
    }
}

// A group whose level was loaded under a condition that left its stored
// sub-groups out (hidden ones, or groups outside the operator's rights) shows
// no child; deleting it would leave those rows under a parent that is gone.
void TstTreeMaint::deleteRefusedForSubGroupsTheTreeLeftOut()
{
    TREE_OPEN(c, m_scratch);
    const QString table = QStringLiteral("Sys_UGroup");
    QVERIFY(MakeTables(c, table));
    QVERIFY(c->Execute(QStringLiteral("Update Sys_UGroup Set IsHide=1 Where ID=6")));
    tree::TreeModel t;
    FillTree(&t, table);
    t.Nodes().Remove(GetTempNodeKey(QStringLiteral("3K"))); // expanded with " And IsHide=0"
    ui::ScriptedDialogsScope dialogs;
    dialogs->QueueMsgResult(ui::vbOK);
    Select(&t, "3K");
    IndexDel(&t, c, QStringLiteral("Mem"), true, false);
    QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("不能删除此目录,请先删除该目录的子目录!\r\r")});
    QVERIFY(t.Nodes().Exists(QStringLiteral("3K")));
    QCOMPARE(Scalar(c, QStringLiteral("Select Count(*) From Sys_UGroup Where ID In (3, 6)")), QStringLiteral("2"));
    QCOMPARE(Column(c, QStringLiteral("Mem"), QStringLiteral("GroupID")), (QStringList{"1:2", "2:3", "3:4"}));
}

// The name is taken by another station between the dialog's check and the
// insert: the refusal is told once the transaction (and with it the
// numbering lock that holds back the other stations) has ended.
void TstTreeMaint::nameTakenMeanwhileToldAfterTheTransaction()
{
    TREE_OPEN(c, m_scratch);
    QVERIFY(MakeTables(c, kTable));
    tree::TreeModel t;
    FillTree(&t, kTable);
    struct Recording : ui::ScriptedDialogs {
        db::Connection* conn = nullptr;
        QList<bool> inTransaction;
        int MsgBox(const QString& text, int style, const QString& title) override
        {
            inTransaction << conn->InTransaction();
            return ui::ScriptedDialogs::MsgBox(text, style, title);
        }
    };
    auto owned = std::make_unique<Recording>();
    Recording* rec = owned.get();
    rec->conn = c;
    std::unique_ptr<ui::Dialogs> before = ui::ReplaceDialogs(std::move(owned));
    {
        forms::ModalHookScope hook([c](forms::Form& form) {
            auto& d = static_cast<dlgInputDB&>(form);
            d.txtName->SetText(QStringLiteral("杭州"));
            d.cmdOK->OperatorClick();
            QVERIFY(c->Execute(QStringLiteral("Insert Into Grp (ID, ParentID, OrderNo, Name) Values (20, 1, 5, '杭州')")));
        });
        Select(&t, "4K");
        IndexAdd(&t, c, 0);
    }
    const QStringList told = rec->messages();
    const QList<bool> inTransaction = rec->inTransaction;
    ui::ReplaceDialogs(std::move(before));
    QCOMPARE(told, QStringList{QStringLiteral("分组[杭州]已经存在，请重新输入！")});
    QCOMPARE(inTransaction, QList<bool>{false});
    QCOMPARE(Scalar(c, QStringLiteral("Select Count(*) From Grp Where Name='杭州'")), QStringLiteral("1"));
    QVERIFY(!t.Nodes().Exists(QStringLiteral("21K")));
}

// Two stations add the first group of an empty table at the same moment:
// the second waits for the first one's root and then adds none of its own.
void TstTreeMaint::twoStationsMakeOneRoot()
{
    const dbtest::Server server = dbtest::TestServer();
    if (!server.ok)
        QSKIP("VELBO_TEST_PG is not set");
    db::Connection* c = m_scratch.open(db::KindServer);
    QVERIFY(c);
    QVERIFY(MakeTables(c, kTable, false));
    db::Connection other;
    dbtest::SetServer(other, server, c->DBName());
    QVERIFY2(other.Open(), qPrintable(other.LastError()));
    // The other station is half-way through its add: numbering lock taken,
    // its root stored, not yet committed.
    QVERIFY(other.BeginTrans());
    QVERIFY(LockNewID(&other, kTable));
    QVERIFY(other.Execute(QStringLiteral("Insert Into Grp (ID, ParentID, Code, Name) Values (1, 0, '', '所有')")));
    std::thread commit([&] {
        QThread::msleep(300);
        other.CommitTrans();
    });
    tree::TreeModel t;
    t.SetTag(kTable);
    ui::ScriptedDialogsScope dialogs;
    IndexAdd(&t, c, 0);
    commit.join();
    QCOMPARE(Scalar(c, QStringLiteral("Select Count(*) From Grp")), QStringLiteral("1"));
    QCOMPARE(t.Nodes().Count(), 0);
}

// Hiding a group whose level was loaded under a condition that left out a
// shown sub-group (one outside the operator's rights) would hide that
// sub-group from every tree as well; sub-groups hidden already do not count.
void TstTreeMaint::hideCountsShownSubGroupsTheTreeLeftOut()
{
    TREE_OPEN(c, m_scratch);
    const QString subs = QStringLiteral("不能隐藏此目录,请先删隐藏该目录的子目录!\r\r");
    const QString ask = QStringLiteral("确实要隐藏分组：\r\r华北吗？隐藏后该分组所属的信息将会转移到所有分组下！");
    for (bool childHidden : {false, true}) {
        QVERIFY(MakeTables(c, kTable));
        if (childHidden)
            QVERIFY(c->Execute(QStringLiteral("Update Grp Set IsHide=1 Where ID=6")));
        for (bool loaded : {true, false}) {
            QVERIFY(c->Execute(QStringLiteral("Update Grp Set IsHide=0 Where ID=3")));
            tree::TreeModel t;
            FillTree(&t, kTable);
            if (loaded) // expanded with a condition that left 天津 out
                t.Nodes().Remove(GetTempNodeKey(QStringLiteral("3K")));
            ui::ScriptedDialogsScope dialogs;
            dialogs->QueueMsgResult(ui::vbOK);
            Select(&t, "3K");
            IndexHide(&t, c, QString(), 1);
            const QString what = QStringLiteral("child hidden %1, level loaded %2").arg(childHidden).arg(loaded);
            QVERIFY2(dialogs->messages() == QStringList{childHidden ? ask : subs}, qPrintable(what));
            QVERIFY2(Scalar(c, QStringLiteral("Select IsHide From Grp Where ID=3")) ==
                         (childHidden ? QStringLiteral("1") : QStringLiteral("0")),
                     qPrintable(what));
        }
    }
}

QTEST_MAIN(TstTreeMaint)
#include "tst_treemaint.moc"
