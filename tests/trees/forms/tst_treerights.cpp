// Group visibility rights of users: the ticks of the group tree read from and
// stored into the user's Sys_Permission row, on both engines; a row that
// grants no group is "none" for the data scope, apart from "all".
#include "core/Session.h"
#include "core/SoftParm.h"
#include "platform/db/DbFixture.h"
#include "platform/tree/TreeModel.h"
#include "platform/ui/Dialogs.h"
#include "security/Permissions.h"
#include "trees/forms/TreeIndex.h"
#include "trees/forms/TreeRights.h"
#include <QTest>

namespace {

const long kBase = 120000; // customer groups
const int kSoft = 12;

} // namespace

class TstTreeRights : public QObject {
    Q_OBJECT
private slots:
    void init() { SoftParm().SoftID = kSoft; }
    void cleanup() { CurrentSession().Reset(); }
    void readAndStore_data() { dbtest::AddKindRows(); }
    void readAndStore();
    void noneIsNotAll_data() { dbtest::AddKindRows(); }
    void noneIsNotAll();
    void wrongSelections();
    void failedStoreKeepsTheRow();

private:
    bool OpenSet(int kind);
    // Users tree: group 1K with the users 1K8C and 1K9C; groups tree 1K..3K, 12K.
    void Fill(tree::TreeModel& users, tree::TreeModel& groups);
    QStringList Ticked(tree::TreeModel& groups);
    QStringList Rows();
    dbtest::Scratch m_scratch;
};

bool TstTreeRights::OpenSet(int kind)
{
    if (kind == db::KindServer && !dbtest::TestServer().ok)
        return false;
    gDbAdoRef() = m_scratch.make(kind);
    return gDbAdo() &&
           gDbAdo()->Execute(QStringLiteral("CREATE TABLE Sys_Permission (ID COUNTER, UserID INTEGER, RoleID INTEGER, "
                                            "PermString VARCHAR(255))"));
}

void TstTreeRights::Fill(tree::TreeModel& users, tree::TreeModel& groups)
{
    users.Nodes().Add(tree::Node(), tree::tvwLast, QStringLiteral("1K"), QStringLiteral("销售部"));
    users.Nodes().Add(QStringLiteral("1K"), tree::tvwChild, QStringLiteral("1K8C"), QStringLiteral("张三"));
    users.Nodes().Add(QStringLiteral("1K"), tree::tvwChild, QStringLiteral("1K9C"), QStringLiteral("李四"));
    groups.SetCheckboxes(true);
    groups.Nodes().Add(tree::Node(), tree::tvwLast, QStringLiteral("1K"), QStringLiteral("所有"));
    for (const char* k : {"2K", "3K", "12K"})
        groups.Nodes().Add(QStringLiteral("1K"), tree::tvwChild, QString::fromLatin1(k), QString::fromLatin1(k));
    groups.Nodes().Add(QStringLiteral("12K"), tree::tvwChild, GetTempNodeKey(QStringLiteral("12K")), QString());
}

QStringList TstTreeRights::Ticked(tree::TreeModel& groups)
{
    QStringList out;
    for (int i = 1; i <= groups.Nodes().Count(); ++i)
        if (groups.Nodes().Item(i).Checked())
            out << groups.Nodes().Item(i).Key();
    return out;
}

QStringList TstTreeRights::Rows()
{
    QStringList out;
    db::RecordsetPtr rs = gDbAdo()->OpenRecordset(
        QStringLiteral("Select UserID, RoleID, PermString From Sys_Permission Order By UserID, RoleID"));
    for (; rs && !rs->Eof(); rs->MoveNext())
        out << rs->Text(QStringLiteral("UserID")) + u' ' + rs->Text(QStringLiteral("RoleID")) + u' ' +
                   rs->Text(QStringLiteral("PermString"));
    return out;
}

void TstTreeRights::readAndStore()
{
    QFETCH(int, kind);
    if (!OpenSet(kind))
        QSKIP("VELBO_TEST_PG is not set");
    tree::TreeModel users, groups;
    Fill(users, groups);
    users.SetSelectedItem(users.Nodes().Item(QStringLiteral("1K8C")));
    // No row yet: every group, shown as every group ticked.
    LoadUserGroupPerm(&users, &groups, kBase, 8);
    QCOMPARE(Ticked(groups), (QStringList{"1K", "2K", "3K", "12K"}));

    ui::ScriptedDialogsScope dialogs;
    SelectTree(&groups, QStringLiteral("unselall"));
    groups.Nodes().Item(QStringLiteral("3K")).SetChecked(true);
    groups.Nodes().Item(QStringLiteral("12K")).SetChecked(true);
    QVERIFY(SaveUserGroupPerm(&users, &groups, kBase, 8));
    QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("已经成功保存！")});
    QCOMPARE(Rows(), QStringList{QStringLiteral("8 120012 |3|12|")});
    // The in-memory entry follows the stored row.
    const clsPerm* rec = UserPerms().Find(8, kBase + kSoft);
    QVERIFY(rec);

    // Saving again updates the one row. The user comes from the member key
    // when none is given.
    groups.Nodes().Item(QStringLiteral("12K")).SetChecked(false);
    QVERIFY(SaveUserGroupPerm(&users, &groups, kBase, 0));
    QCOMPARE(Rows(), QStringList{QStringLiteral("8 120012 |3|")});

    // Read back: 3 and 12 ticked from "|3|12|", not 1 or 2.
    QVERIFY(gDbAdo()->Execute(QStringLiteral("Update Sys_Permission Set PermString='|3|12|'")));
    SelectTree(&groups, QStringLiteral("selall"));
    LoadUserGroupPerm(&users, &groups, kBase, 8);
    QCOMPARE(Ticked(groups), (QStringList{"3K", "12K"}));
    // Another user, another row; the first stays.
    users.SetSelectedItem(users.Nodes().Item(QStringLiteral("1K9C")));
    LoadUserGroupPerm(&users, &groups, kBase, 0);
    QCOMPARE(Ticked(groups), (QStringList{"1K", "2K", "3K", "12K"}));
    SelectTree(&groups, QStringLiteral("unselall"));
    groups.Nodes().Item(QStringLiteral("1K")).SetChecked(true);
    QVERIFY(SaveUserGroupPerm(&users, &groups, kBase, 9));
    QCOMPARE(Rows(), (QStringList{"8 120012 |3|12|", "9 120012 |1|"}));
}

void TstTreeRights::noneIsNotAll()
{
    QFETCH(int, kind);
    if (!OpenSet(kind))
        QSKIP("VELBO_TEST_PG is not set");
    LoginUser().UserID = 8;
    LoginUser().LoggedIn = true;
    UserPerms().SetPermUserID(8);
    tree::TreeModel users, groups;
    Fill(users, groups);
    users.SetSelectedItem(users.Nodes().Item(QStringLiteral("1K8C")));
    // Nothing stored yet: every group.
    QCOMPARE(GetGroupPermList(kBase), QStringLiteral("all"));
    QCOMPARE(GetGroupPermSql(QStringLiteral("Pub_CusGroup"), QStringLiteral("ID")), QString());
    // No tick saved: none.
    ui::ScriptedDialogsScope dialogs;
    QVERIFY(SaveUserGroupPerm(&users, &groups, kBase, 8));
    QCOMPARE(Rows(), QStringList{QStringLiteral("8 120012 |")});
    groups.Nodes().Item(QStringLiteral("2K")).SetChecked(true);
    LoadUserGroupPerm(&users, &groups, kBase, 8);
    QCOMPARE(Ticked(groups), QStringList());
    QCOMPARE(GetGroupPermList(kBase), QStringLiteral("0"));
    QCOMPARE(GetGroupPermSql(QStringLiteral("Pub_CusGroup"), QStringLiteral("ID")), QStringLiteral("ID In (0,0)"));
    // A loader given that list shows no group.
    QVERIFY(gDbAdo()->Execute(QStringLiteral("CREATE TABLE Pub_CusGroup (ID INTEGER, ParentID INTEGER, OrderNo INTEGER, "
                                             "Name VARCHAR(20))")));
    QVERIFY(gDbAdo()->Execute(QStringLiteral("INSERT INTO Pub_CusGroup (ID, ParentID, OrderNo, Name) VALUES (2, 0, 1, 'A')")));
    tree::TreeModel seen;
    seen.SetTag(QStringLiteral("Pub_CusGroup"));
    LoadIndex(&seen, gDbAdo(), {}, 0, 0, GetGroupPermList(kBase));
    QCOMPARE(seen.Nodes().Count(), 0);

    // A user never restricted keeps every group when the operator saves
    // without a change: all ticked is stored as all, not as a list.
    users.SetSelectedItem(users.Nodes().Item(QStringLiteral("1K9C")));
    LoadUserGroupPerm(&users, &groups, kBase, 9);
    QVERIFY(SaveUserGroupPerm(&users, &groups, kBase, 9));
    QCOMPARE(Rows(), (QStringList{"8 120012 |", "9 120012 "}));
    UserPerms().SetPermUserID(9);
    LoginUser().UserID = 9;
    QCOMPARE(GetGroupPermList(kBase), QStringLiteral("all"));
}

void TstTreeRights::wrongSelections()
{
    if (!OpenSet(db::KindFile))
        QFAIL("no set");
    tree::TreeModel users, groups;
    Fill(users, groups);
    ui::ScriptedDialogsScope dialogs;
    // No user selected.
    QVERIFY(!SaveUserGroupPerm(&users, &groups, kBase, 8));
    // A group selected: refused, and reading leaves the previous user's ticks.
    users.SetSelectedItem(users.Nodes().Item(QStringLiteral("1K")));
    QVERIFY(!SaveUserGroupPerm(&users, &groups, kBase, 8));
    QCOMPARE(dialogs->messages(), (QStringList{"请选定要保存的用户！", "请选定要授权的用户"}));
    for (const auto& s : dialogs->shown())
        QCOMPARE(s.style & 0x30, int(ui::vbExclamation));
    groups.Nodes().Item(QStringLiteral("3K")).SetChecked(true);
    LoadUserGroupPerm(&users, &groups, kBase, 8);
    QCOMPARE(Ticked(groups), QStringList{QStringLiteral("3K")});
    QCOMPARE(Rows(), QStringList());
}

void TstTreeRights::failedStoreKeepsTheRow()
{
    if (!OpenSet(db::KindFile))
        QFAIL("no set");
    QVERIFY(gDbAdo()->Execute(QStringLiteral("INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (8, 120012, '|3|')")));
    // A trigger refuses every change of the table.
    QVERIFY(gDbAdo()->Execute(QStringLiteral("CREATE TRIGGER no_update BEFORE UPDATE ON Sys_Permission "
                                             "BEGIN SELECT RAISE(ABORT, 'read only'); END")));
    tree::TreeModel users, groups;
    Fill(users, groups);
    users.SetSelectedItem(users.Nodes().Item(QStringLiteral("1K8C")));
    groups.Nodes().Item(QStringLiteral("2K")).SetChecked(true);
    ui::ScriptedDialogsScope dialogs;
    QVERIFY(!SaveUserGroupPerm(&users, &groups, kBase, 8));
    QCOMPARE(dialogs->messages(), QStringList()); // no success claimed
    QCOMPARE(Rows(), QStringList{QStringLiteral("8 120012 |3|")});
}

QTEST_MAIN(TstTreeRights)
#include "tst_treerights.moc"
