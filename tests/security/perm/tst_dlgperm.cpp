// The permission editor driven as a window (tree clicks, grid ticks, tool-bar
// buttons, menu commands, scripted answers) over an account set made from the
// shipped template with a small set of users and roles put in its tables, on
// SQLite and on PostgreSQL: what it saves it shows again after a reopen, and
// every rewrite of rights is whole or not at all.
#include "TestSupport.h"
#include "security/SetFixture.h"
#include "platform/db/DbFixture.h"
#include "core/Passwords.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "core/SysParm.h"
#include "core/ui/WinPos.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Registry.h"
#include "platform/tree/TreeModel.h"
#include "platform/ui/Dialogs.h"
#include "records/forms/dlgInput.h"
#include "records/forms/dlgInputDB.h"
#include "platform/forms/Form.h"
#include "security/forms/dlgAddUser.h"
#include "security/forms/dlgPerm.h"
#include "security/forms/dlgPermData.h"
#include "security/forms/dlgPwd.h"
#include "trees/forms/TreeIndex.h"
#include "trees/forms/TreeMaint.h"
#include <QTest>

namespace {

struct UserRow { int id, parent; const char* name; int isTemp; };
const UserRow kUsers[] = {
    {1, 0, "系统管理组", 0}, {2, 1, "Admin", 0}, {3, 1, "admin", 0}, {4, 1, "张三", 0},
    {5, 1, "模板", 1},       {6, 0, "销售组", 0}, {7, 6, "李四", 0},
};

struct RoleRow { int id, parent, order; const char* code; const char* name; const char* perm; };
const RoleRow kRoles[] = {
    {1, 0, 1, "0", "系统", ""},
    {10, 1, 1, "1073", "用户设置", "AAAAAAAAAA"},
    {11, 1, 2, "0", "单据", ""},
    {12, 11, 1, "1249", "操作员管理", "ASXXXXXXXX"},
    {13, 11, 2, "1034", "分组管理", ""},
    {14, 1, 3, "100012", "报表", ""},
};

QString Scalar(db::Connection* c, const QString& sql, const QVariantList& params = {})
{
    db::RecordsetPtr rs = c->OpenRecordset(sql, params);
    return rs && !rs->Eof() ? rs->Value(0).toString() : QStringLiteral("<none>");
}

// The rights rows of a subject, "RoleID=PermString" in role order.
QStringList RightsOf(db::Connection* c, long user)
{
    QStringList out;
    db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select RoleID, PermString From Sys_Permission Where UserID=? Order By RoleID"),
                                           QVariantList{qlonglong(user)});
    for (; rs && !rs->Eof(); rs->MoveNext())
        out << rs->Text(QStringLiteral("RoleID")) + u'=' + rs->Text(QStringLiteral("PermString"));
    return out;
}

// The grid as text: every row's cells joined by "|".
QStringList GridText(grid::GridModel* g)
{
    QStringList out;
    for (int r = 0; r < g->Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < g->Cols(); ++c)
            cells << g->TextMatrix(r, c);
        out << cells.join(u'|');
    }
    return out;
}

QStringList CheckedKeys(tree::TreeModel* t)
{
    QStringList out;
    for (int i = 1; i <= t->Nodes().Count(); ++i)
        if (t->Nodes().Item(i).Checked())
            out << t->Nodes().Item(i).Key();
    return out;
}

// The keys of a node's children in tree order.
QStringList ChildKeys(tree::TreeModel* t, const char* parent)
{
    QStringList out;
    for (tree::Node n = t->Nodes().Item(QString::fromLatin1(parent)).Child(); !n.IsNothing(); n = n.Next())
        out << n.Key();
    return out;
}

int Col(grid::GridModel* g, const char* key) { return g->ColIndex(QString::fromLatin1(key)); }

// The grid row of an object.
int RowOf(grid::GridModel* g, long msgID)
{
    for (int r = 2; r < g->Rows(); ++r)
        if (g->TextMatrix(r, 0) == QString::number(msgID))
            return r;
    return -1;
}

} // namespace

class TstDlgPerm : public QObject {
    Q_OBJECT
    sectest::TemplateSet m_set;
    std::unique_ptr<testsupport::ProgramFolder> m_folder;
    QTemporaryDir m_dir;

    // A set from the shipped template whose users, roles and rights are
    // replaced by the fixture's: users, roles and the rights of the first
    // user group.
    bool MakeSet(int kind)
    {
        if (!m_set.open(kind))
            return false;
        db::Connection* c = gDbAdo();
        for (const char* table : {"Sys_Users", "Sys_Roles", "Sys_Permission", "Sys_PermGroup"})
            if (!c->Execute(QStringLiteral("Delete From ") + QString::fromLatin1(table)))
                return false;
        for (const UserRow& u : kUsers)
            c->Execute(QStringLiteral("Insert Into Sys_Users (ID, ParentID, OrderNo, Name, Pwd, IsTemp) Values (?, ?, ?, ?, '', ?)"),
                       QVariantList{u.id, u.parent, u.id, QString::fromUtf8(u.name), u.isTemp});
        for (const RoleRow& r : kRoles)
            c->Execute(QStringLiteral("Insert Into Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) Values (?, ?, ?, ?, ?, ?)"),
                       QVariantList{r.id, r.parent, r.order, QString::fromUtf8(r.code), QString::fromUtf8(r.name),
                                    QString::fromUtf8(r.perm)});
        for (const auto& [user, role, perm] : std::initializer_list<std::tuple<int, int, const char*>>{
                 {1, 10, "AXXXXXXXXX"}, {1, 100012, "|3|"}, {1, 150012, "|7|"}, {4, 10, "XXXXXXXXXX"}})
            c->Execute(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (?, ?, ?)"),
                       QVariantList{user, role, QString::fromUtf8(perm)});
        return true;
    }

    dlgPerm* Open()
    {
        dlgPerm* f = dlgPerm::instance();
        f->Show(forms::vbModeless);
        return f;
    }

    void Click(dlgPerm* f, const char* key)
    {
        tree::Node n = f->treeUser->Nodes().Item(QString::fromLatin1(key));
        f->treeUser->OperatorClick(n);
    }

private slots:
    void initTestCase()
    {
        rt::reg::SetStoreFile(m_dir.filePath(QStringLiteral("registry.ini")));
        ResetSettingsStore();
        m_folder = std::make_unique<testsupport::ProgramFolder>(true);
        QVERIFY(OpenDbSys());
        db::Connection* sys = gDbSys();
        QVERIFY(sys->Execute(QStringLiteral("Delete From AnlyList")));
        for (const auto& [id, parent, name] : std::initializer_list<std::tuple<int, int, const char*>>{
                 {1, 0, "报表"}, {3, 1, "销售日报"}, {13, 1, "采购日报"}, {17, 1, "库存表"}, {31, 1, "利润表"}})
            QVERIFY(sys->Execute(QStringLiteral("Insert Into AnlyList (ID, ParentID, OrderNo, Name) Values (?, ?, ?, ?)"),
                                 QVariantList{id, parent, id, QString::fromUtf8(name)}));
    }
    void init()
    {
        SoftParm().SoftID = 12;
        SoftParm().RoleStrIndex = QStringLiteral("1");
        SoftParm().RptStrIndex = QStringLiteral("1");
        DataVersion().DBVer = 20;
        ParmSet().UsePermGroup = 0;
        LoginUser().UserName = QStringLiteral("Admin");
        LoginUser().UserID = 2;
        LoginUser().LoggedIn = true;
    }
    void cleanup()
    {
        if (dlgPerm* f = dlgPerm::instance(); f->IsLoaded())
            f->Unload();
        CurrentSession().Reset();
        m_set.close();
    }
    void cleanupTestCase() { CloseSysDbs(); }

    void showsTreesAndGrid_data() { dbtest::AddKindRows(); }
    void showsTreesAndGrid();
    void saveReloadsIdentically_data() { dbtest::AddKindRows(); }
    void saveReloadsIdentically();
    void gridEditRules();
    void failedSaveWritesNothing_data() { dbtest::AddKindRows(); }
    void failedSaveWritesNothing();
    void deleteUser_data();
    void deleteUser();
    void templates_data() { dbtest::AddKindRows(); }
    void templates();
    void copyGroupRights_data() { dbtest::AddKindRows(); }
    void copyGroupRights();
    void selectionChecks();
    void groupRightsMode_data() { dbtest::AddKindRows(); }
    void groupRightsMode();
    void addUserAndPassword_data() { dbtest::AddKindRows(); }
    void addUserAndPassword();
    void opensOnTheShippedTemplate_data() { dbtest::AddKindRows(); }
    void opensOnTheShippedTemplate();
    void groupEdits_data() { dbtest::AddKindRows(); }
    void groupEdits();
    void permGroupRightsAfterModeSwitch();
    void shippedPermGroupsTakeNewGroups();
};

#define NEED_KIND()                                                        \
    QFETCH(int, kind);                                                     \
    if (kind == db::KindServer && !dbtest::TestServer().ok)                \
        QSKIP("VELBO_TEST_PG is not set");                                 \
    QVERIFY(MakeSet(kind))

void TstDlgPerm::showsTreesAndGrid()
{
    NEED_KIND();
    dlgPerm* f = Open();
    // Users under their groups, every level loaded, placeholders gone.
    QCOMPARE(f->treeUser->Tag().toString(), QStringLiteral("Sys_Users"));
    QCOMPARE(f->treeUser->Nodes().Count(), 7);
    QCOMPARE(f->treeUser->Nodes().Item(QStringLiteral("4K")).Parent().Key(), QStringLiteral("1K"));
    QCOMPARE(f->treeUser->Nodes().Item(QStringLiteral("4K")).Children(), 0);
    QCOMPARE(f->treeUser->Nodes().Item(QStringLiteral("4K")).Tag().toInt(), 2);
    // The role tree from the listed top, the report tree from the system database.
    QVERIFY(f->treeRole->Nodes().Exists(QStringLiteral("1K")));
    QVERIFY(f->treeRole->Nodes().Exists(QStringLiteral("10K")));
    QCOMPARE(f->treeRpt->Nodes().Count(), 5);
    QVERIFY(f->tbrTop->Buttons().Item(QStringLiteral("AddUser"))->Visible());
    QVERIFY(!f->tbrTop->Buttons().Item(QStringLiteral("UserSet"))->Visible());
    QCOMPARE(f->grdPage->Rows(), 1);

    Click(f, "4K");
    QCOMPARE(f->CurUserID(), 4L);
    QCOMPARE(f->Caption(), QStringLiteral("权限管理[张三]"));
    grid::GridModel* g = f->grdPage;
    // Header, select-all row, then the functions depth first (headings and the report object not shown).
    QCOMPARE(g->Rows(), 5);
    QCOMPARE(g->TextMatrix(1, 1), QStringLiteral("全选列"));
    QCOMPARE(g->TextMatrix(2, 0), QStringLiteral("1073"));
    QCOMPARE(g->TextMatrix(3, 0), QStringLiteral("1249"));
    QCOMPARE(g->TextMatrix(4, 0), QStringLiteral("1034"));
    // The user's own letters over the default; the default elsewhere, "S" unchecked on red.
    QCOMPARE(g->TextMatrix(2, Col(g, "R1")), QStringLiteral("False"));
    QCOMPARE(g->TextMatrix(3, Col(g, "R1")), QStringLiteral("True"));
    QCOMPARE(g->TextMatrix(3, Col(g, "R2")), QStringLiteral("False"));
    QCOMPARE(g->CellBackColor(3, Col(g, "R2")), qint64(255));
    QVERIFY(g->TextMatrix(1, Col(g, "R1")).isEmpty());
    // The same node again loads nothing anew.
    g->SetTextMatrix(2, Col(g, "R1"), QStringLiteral("True"));
    Click(f, "4K");
    QCOMPARE(g->TextMatrix(2, Col(g, "R1")), QStringLiteral("True"));
}

void TstDlgPerm::saveReloadsIdentically()
{
    NEED_KIND();
    db::Connection* c = gDbAdo();
    dlgPerm* f = Open();
    Click(f, "7K"); // no rows of its own
    grid::GridModel* g = f->grdPage;
    const int r1249 = RowOf(g, 1249), r1034 = RowOf(g, 1034), r1073 = RowOf(g, 1073);
    QVERIFY(g->UserToggleCheck(r1034, Col(g, "R9")));   // the row's 全选: every right of the row
    QVERIFY(g->UserToggleCheck(r1249, Col(g, "R2")));   // an "S" cell ticked stays "S"
    QVERIFY(g->UserToggleCheck(r1073, Col(g, "R1")));   // default A at 1: now cleared
    f->treeRpt->Nodes().Item(QStringLiteral("17K")).SetChecked(true);
    f->treeRpt->Nodes().Item(QStringLiteral("3K")).SetChecked(true);
    QStringList grid = GridText(g);
    // The ticked "S" cell is not applicable: it comes back unchecked.
    grid[r1249].replace(QStringLiteral("|True|True|False"), QStringLiteral("|True|False|False"));
    const QStringList reports = CheckedKeys(f->treeRpt);
    {
        ui::ScriptedDialogsScope dialogs;
        QVERIFY(f->tblSel->ClickButton(QStringLiteral("Save")));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("已经成功保存！")});
    }
    QCOMPARE(RightsOf(c, 7), (QStringList{QStringLiteral("10=XAAAAAAXAA"), QStringLiteral("12=ASXXXXXXXX"),
                                          QStringLiteral("13=AAAAAAAXAA"), QStringLiteral("100012=|3|17|")}));
    QCOMPARE(Scalar(c, QStringLiteral("Select IsRpt From Sys_Permission Where UserID=7 And RoleID=100012")), QStringLiteral("1"));
    QCOMPARE(Scalar(c, QStringLiteral("Select Count(*) From Sys_Permission Where PermID IS NULL OR PermID<>UserID")), QStringLiteral("0"));

    f->tblSel->ClickButton(QStringLiteral("Exit"));
    QVERIFY(!f->IsLoaded());
    f = Open();
    Click(f, "7K");
    QCOMPARE(GridText(f->grdPage).mid(2), grid.mid(2)); // the select-all row starts empty again
    QCOMPARE(CheckedKeys(f->treeRpt), reports);
    QCOMPARE(f->treeUser->Nodes().Count(), 7);
}

void TstDlgPerm::gridEditRules()
{
    QVERIFY(MakeSet(db::KindFile));
    dlgPerm* f = Open();
    Click(f, "7K");
    grid::GridModel* g = f->grdPage;
    const int r1 = Col(g, "R1"), r9 = Col(g, "R9"), r5 = Col(g, "R5");
    // A right's cell of the select-all row sets that column in every function row only.
    QVERIFY(g->UserToggleCheck(1, r1));
    for (int r = 2; r < g->Rows(); ++r)
        QCOMPARE(g->TextMatrix(r, r1), QStringLiteral("True"));
    QVERIFY(g->TextMatrix(1, r5).isEmpty());
    // The select-all row's 全选 sets every check cell of the grid.
    QVERIFY(g->UserToggleCheck(1, r9));
    for (int r = 1; r < g->Rows(); ++r)
        for (int c = 3; c < g->Cols(); ++c)
            QCOMPARE(g->TextMatrix(r, c), QStringLiteral("True"));
    // The ID and name columns never edit.
    QVERIFY(!g->UserEdit(2, 0, QStringLiteral("9")));
    QVERIFY(!g->UserEdit(2, 1, QStringLiteral("x")));
    QCOMPARE(g->TextMatrix(2, 0), QStringLiteral("1073"));
    // Inverting; a selected row; no current row.
    f->SelectPerm(QStringLiteral("UnSel"));
    QCOMPARE(g->TextMatrix(2, r1), QStringLiteral("False"));
    g->SetRow(3);
    f->PopupCommand(7);
    QCOMPARE(g->TextMatrix(3, r5), QStringLiteral("True"));
    QCOMPARE(g->TextMatrix(2, r5), QStringLiteral("False"));
    ui::ScriptedDialogsScope dialogs;
    g->SetRow(0);
    f->SelectPerm(QStringLiteral("unselrow"));
    QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("请选定行！")});
    QCOMPARE(g->TextMatrix(3, r5), QStringLiteral("True"));
    // The grid's menu offers the four selections.
    cmdbars::ScriptedPopupsScope popups;
    popups->QueueChoice(6);
    g->UserMouseDown(3, 3, 2);
    QCOMPARE(popups->shown().value(0).ids, (QList<int>{5, 6, 7, 8}));
    QCOMPARE(g->TextMatrix(3, r5), QStringLiteral("False"));
}

void TstDlgPerm::failedSaveWritesNothing()
{
    NEED_KIND();
    db::Connection* c = gDbAdo();
    dlgPerm* f = Open();
    Click(f, "4K");
    f->SelectPerm(QStringLiteral("selall"));
    // The last step of the save fails: no row of the subject changes.
    QVERIFY(c->Execute(QStringLiteral("Delete From Sys_Permission")));
    QVERIFY(c->Execute(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (4, 10, 'XXXXXXXXXX')")));
    QVERIFY(c->Execute(QStringLiteral("Drop Table Sys_Permission")));
    QVERIFY(c->Execute(QStringLiteral("CREATE TABLE Sys_Permission (ID COUNTER, UserID INTEGER, RoleID INTEGER, PermString VARCHAR(255), PermID INTEGER)")));
    QVERIFY(c->Execute(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (4, 10, 'XXXXXXXXXX')")));
    ui::ScriptedDialogsScope dialogs;
    f->SavePermission();
    QCOMPARE(dialogs->messages().size(), 1);
    QVERIFY(dialogs->messages().at(0).startsWith(QStringLiteral("保存权限失败")));
    QCOMPARE(RightsOf(c, 4), QStringList{QStringLiteral("10=XXXXXXXXXX")});
}

void TstDlgPerm::deleteUser_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("node");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("deleted");
    for (int kind : {int(db::KindFile), int(db::KindServer)}) {
        const QByteArray k = dbtest::KindName(kind).toLatin1();
        QTest::newRow(k + " user") << kind << "4K" << int(ui::vbOK) << QStringLiteral("确实要删除用户：\r\r张三") << true;
        QTest::newRow(k + " cancelled") << kind << "4K" << int(ui::vbCancel) << QStringLiteral("确实要删除用户：\r\r张三") << false;
        QTest::newRow(k + " Admin") << kind << "2K" << int(ui::vbOK) << QStringLiteral("系统管理员不能删除!\r\r") << false;
        QTest::newRow(k + " admin") << kind << "3K" << int(ui::vbOK) << QStringLiteral("系统管理员不能删除!\r\r") << false;
        QTest::newRow(k + " group with users") << kind << "1K" << int(ui::vbOK)
                                               << QStringLiteral("不能删除管理员分组,请先删除该分组的用户!\r\r") << false;
    }
}

void TstDlgPerm::deleteUser()
{
    NEED_KIND();
    QFETCH(QString, node);
    QFETCH(int, answer);
    QFETCH(QString, message);
    QFETCH(bool, deleted);
    db::Connection* c = gDbAdo();
    const long id = long(node.left(node.size() - 1).toInt());
    c->Execute(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (?, 12, 'AAAAAAAXAA')"),
               QVariantList{qlonglong(id)});
    const int rightsBefore = RightsOf(c, id).size();
    dlgPerm* f = Open();
    Click(f, node.toLatin1().constData());
    ui::ScriptedDialogsScope dialogs;
    dialogs->QueueMsgResult(answer);
    QVERIFY(f->tbrTop->ClickButton(QStringLiteral("DelUser")));
    QCOMPARE(dialogs->messages(), QStringList{message});
    QCOMPARE(f->treeUser->Nodes().Exists(node), !deleted);
    QCOMPARE(Scalar(c, QStringLiteral("Select Count(*) From Sys_Users Where ID=?"), {qlonglong(id)}), deleted ? "0" : "1");
    // The user's rights go with the user.
    QCOMPARE(RightsOf(c, id).size(), deleted ? 0 : rightsBefore);
}

void TstDlgPerm::templates()
{
    NEED_KIND();
    db::Connection* c = gDbAdo();
    dlgPerm* f = Open();
    {
        // Mark 张三 as a template, then clear the mark again.
        Click(f, "4K");
        ui::ScriptedDialogsScope dialogs;
        f->PopupCommand(12);
        QCOMPARE(Scalar(c, QStringLiteral("Select IsTemp From Sys_Users Where ID=4")), QStringLiteral("1"));
        f->PopupCommand(13);
        QCOMPARE(Scalar(c, QStringLiteral("Select IsTemp From Sys_Users Where ID=4")), QStringLiteral("0"));
        QCOMPARE(dialogs->messages(),
                 (QStringList{QStringLiteral("已经成功设置权限模板,其他用户可以选择该用户作为权限模板！"),
                              QStringLiteral("已经取消设置权限模板,其他用户将不能再选择该用户作为权限模板！")}));
    }
    // 李四 chooses the template 模板 in the chooser.
    Click(f, "7K");
    QStringList offered;
    {
        forms::ModalHookScope hook([&](forms::Form& form) {
            auto& dlg = dynamic_cast<dlgInput&>(form);
            QCOMPARE(dlg.Caption(), QStringLiteral("请选择权限模板"));
            for (int i = 0; i < dlg.cmbEdit->ListCount(); ++i)
                offered << dlg.cmbEdit->List(i);
            dlg.cmbEdit->SetListIndex(0);
            dlg.cmdOK->OperatorClick();
        });
        f->PopupCommand(14);
    }
    QCOMPARE(offered, QStringList{QStringLiteral("模板")});
    QCOMPARE(Scalar(c, QStringLiteral("Select UserAuthID From Sys_Users Where ID=7")), QStringLiteral("5"));
    QCOMPARE(f->Caption(), QStringLiteral("权限管理[李四]-[模板]"));
    {
        // Its rights are the template's: saving them here is refused and writes nothing.
        ui::ScriptedDialogsScope dialogs;
        f->SavePermission();
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY(dialogs->messages().at(0).startsWith(QStringLiteral("用户[李四]是取了权限模板[模板]的权限设置")));
        QVERIFY(RightsOf(c, 7).isEmpty());
        QVERIFY(RightsOf(c, 5).isEmpty());
    }
    {
        // Cancelling the chooser writes nothing; OK with no entry goes back to own rights.
        forms::ModalHookScope hook([](forms::Form& form) { dynamic_cast<dlgInput&>(form).cmdCancel->OperatorClick(); });
        f->PopupCommand(14);
        QCOMPARE(Scalar(c, QStringLiteral("Select UserAuthID From Sys_Users Where ID=7")), QStringLiteral("5"));
    }
    {
        forms::ModalHookScope hook([](forms::Form& form) {
            auto& dlg = dynamic_cast<dlgInput&>(form);
            dlg.cmbEdit->SetListIndex(-1);
            dlg.cmdOK->OperatorClick();
        });
        f->PopupCommand(14);
        QCOMPARE(Scalar(c, QStringLiteral("Select UserAuthID From Sys_Users Where ID=7")), QStringLiteral("0"));
    }
}

void TstDlgPerm::copyGroupRights()
{
    NEED_KIND();
    db::Connection* c = gDbAdo();
    c->Execute(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (4, 13, 'AAAAAAAXAA')"));
    dlgPerm* f = Open();
    Click(f, "4K");
    ui::ScriptedDialogsScope dialogs;
    f->PopupCommand(11);
    QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("已经成功复制了权限！")});
    // Every row of the group, report and data-scope rows included, replaces the user's.
    QCOMPARE(RightsOf(c, 4), RightsOf(c, 1));
    QCOMPARE(RightsOf(c, 4).size(), 3);
    QCOMPARE(f->grdPage->TextMatrix(RowOf(f->grdPage, 1073), Col(f->grdPage, "R1")), QStringLiteral("True"));
    QCOMPARE(CheckedKeys(f->treeRpt), QStringList{QStringLiteral("3K")});
    // A group without rows leaves the user with none.
    Click(f, "7K");
    c->Execute(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (7, 10, 'AAAAAAAXAA')"));
    f->PopupCommand(11);
    QVERIFY(RightsOf(c, 7).isEmpty());
}

void TstDlgPerm::selectionChecks()
{
    QVERIFY(MakeSet(db::KindFile));
    dlgPerm* f = Open();
    struct Case { const char* node; int command; const char* message; };
    const Case cases[] = {
        {"1K", 12, "请选定要授权的用户"},  // a group with users
        {"6K", 11, "请选定要授权的用户"},
        {nullptr, 12, "请选定要保存的用户！"},
    };
    for (const Case& k : cases) {
        if (k.node)
            Click(f, k.node);
        else
            f->treeUser->SetSelectedItem({});
        ui::ScriptedDialogsScope dialogs;
        f->PopupCommand(k.command);
        QCOMPARE(dialogs->messages(), QStringList{QString::fromUtf8(k.message)});
    }
    QCOMPARE(Scalar(gDbAdo(), QStringLiteral("Select Count(*) From Sys_Users Where IsTemp=1")), QStringLiteral("1"));
    // A top-level row without users is no user of a group.
    gDbAdo()->Execute(QStringLiteral("Insert Into Sys_Users (ID, ParentID, OrderNo, Name) Values (8, 0, 8, '独立')"));
    f->Unload();
    f = Open();
    Click(f, "8K");
    ui::ScriptedDialogsScope dialogs;
    f->PopupCommand(12);
    QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("该选择没有组")});
    // "editpwd" and "adduser" without a selection open nothing.
    dialogs->clear();
    f->treeUser->SetSelectedItem({});
    f->tbrTop->ClickButton(QStringLiteral("EditPwd"));
    f->tbrTop->ClickButton(QStringLiteral("AddUser"));
    QCOMPARE(dialogs->messages(), (QStringList{QStringLiteral("请选择用户 ！"), QStringLiteral("请选定要增加的节点！")}));
    // The user tree's menu.
    cmdbars::ScriptedPopupsScope popups;
    popups->QueueDismiss();
    f->treeUser->OperatorMouseDown(2, 0, 10, 10);
    QCOMPARE(popups->shown().value(0).ids, (QList<int>{1035, 1036, 1037, 1038, 1041, 1042, 11, 12, 13, 14}));
}

void TstDlgPerm::groupRightsMode()
{
    NEED_KIND();
    db::Connection* c = gDbAdo();
    // The template carries the group table; an older set may lack it.
    if (!c->TableExists(QStringLiteral("Pub_CusGroup")))
        QVERIFY(c->Execute(QStringLiteral("CREATE TABLE Pub_CusGroup (ID INTEGER, ParentID INTEGER, OrderNo INTEGER, Code VARCHAR(50), Name VARCHAR(50))")));
    for (const auto& [id, parent] : std::initializer_list<std::pair<int, int>>{{1, 0}, {2, 1}, {3, 1}, {4, 2}})
        c->Execute(QStringLiteral("Insert Into Pub_CusGroup (ID, ParentID, OrderNo, Name) Values (?, ?, ?, ?)"),
                   QVariantList{id, parent, id, QStringLiteral("组%1").arg(id)});
    dlgPerm* f = dlgPerm::instance();
    f->SetGroupSet(QStringLiteral("Pub_CusGroup"));
    f->Show(forms::vbModeless);
    QCOMPARE(f->treeRpt->Nodes().Count(), 4);
    Click(f, "4K");
    // Nothing stored for the user: every group, every box ticked.
    QCOMPARE(CheckedKeys(f->treeRpt), (QStringList{"1K", "2K", "4K", "3K"}));
    f->tblSel->ClickButton(QStringLiteral("UnSelAll"));
    QCOMPARE(CheckedKeys(f->treeRpt), QStringList());
    // Checking a group checks its parents; unchecking leaves them.
    f->treeRpt->OperatorCheck(f->treeRpt->Nodes().Item(QStringLiteral("4K")));
    QCOMPARE(CheckedKeys(f->treeRpt), (QStringList{QStringLiteral("1K"), QStringLiteral("2K"), QStringLiteral("4K")}));
    f->treeRpt->OperatorCheck(f->treeRpt->Nodes().Item(QStringLiteral("4K")));
    QCOMPARE(CheckedKeys(f->treeRpt), (QStringList{QStringLiteral("1K"), QStringLiteral("2K")}));
    {
        ui::ScriptedDialogsScope dialogs;
        f->tblSel->ClickButton(QStringLiteral("Save"));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("已经成功保存！")});
    }
    QCOMPARE(RightsOf(c, 4).filter(QStringLiteral("120012=")), QStringList{QStringLiteral("120012=|1|2|")});
    // The saved scope is the cached one of that subject at once.
    const clsPerm* cached = UserPerms().Find(4, 120012);
    QVERIFY(cached);
    QCOMPARE(cached->PermString, QStringLiteral("|1|2|"));
    f->tblSel->ClickButton(QStringLiteral("Exit"));
    // Reopened in the same mode the checks come back; a plain opening shows the reports again.
    f->SetGroupSet(QStringLiteral("Pub_CusGroup"));
    f->Show(forms::vbModeless);
    QCOMPARE(f->CurUserID(), -1L);
    QCOMPARE(f->GroupMode(), 1L);
    Click(f, "4K");
    QCOMPARE(CheckedKeys(f->treeRpt), (QStringList{QStringLiteral("1K"), QStringLiteral("2K")}));
    f->Unload();
    f = Open();
    QCOMPARE(f->treeRpt->Tag().toString(), QStringLiteral("AnlyList"));
    QCOMPARE(f->treeRpt->Nodes().Count(), 5);
}

void TstDlgPerm::addUserAndPassword()
{
    NEED_KIND();
    db::Connection* c = gDbAdo();
    dlgPerm* f = Open();
    Click(f, "1K");
    QStringList opened;
    {
        // Cancelled: no row, no node.
        forms::ModalHookScope hook([&](forms::Form& form) {
            opened << form.Name();
            dynamic_cast<dlgAddUser&>(form).cmdCancel->OperatorClick();
        });
        QVERIFY(f->tbrTop->ClickButton(QStringLiteral("AddUser")));
    }
    QCOMPARE(opened, QStringList{QStringLiteral("dlgAddUser")});
    QCOMPARE(f->treeUser->Nodes().Count(), 7);
    QCOMPARE(Scalar(c, QStringLiteral("Select Count(*) From Sys_Users")), QStringLiteral("7"));
    {
        // Typed into the dialog and confirmed: the row under the selected group, a node for it.
        forms::ModalHookScope hook([&](forms::Form& form) {
            auto& dlg = dynamic_cast<dlgAddUser&>(form);
            QVERIFY(dlg.IsModal());
            dlg.txtUserName->SetText(QStringLiteral(" 王五 "));
            dlg.txtPwdNew->SetText(QStringLiteral("pw1"));
            dlg.txtPwdCheck->SetText(QStringLiteral("pw1"));
            dlg.cmdOk->OperatorClick();
        });
        QVERIFY(f->tbrTop->ClickButton(QStringLiteral("AddUser")));
    }
    const QString id = Scalar(c, QStringLiteral("Select ID From Sys_Users Where Name=?"), {QStringLiteral("王五")});
    QCOMPARE(id, QStringLiteral("8"));
    QCOMPARE(Scalar(c, QStringLiteral("Select ParentID From Sys_Users Where ID=8")), QStringLiteral("1"));
    QCOMPARE(DecodePwd(Scalar(c, QStringLiteral("Select Pwd From Sys_Users Where ID=8"))), QStringLiteral("pw1"));
    tree::Node added = f->treeUser->Nodes().Item(QStringLiteral("8K"));
    QCOMPARE(added.Text(), QStringLiteral("王五"));
    QCOMPARE(added.Parent().Key(), QStringLiteral("1K"));
    QCOMPARE(added.Tag().toInt(), f->treeUser->Nodes().Item(QStringLiteral("1K")).Tag().toInt() + 1);
    // The new user takes rights like any other.
    Click(f, "8K");
    QCOMPARE(f->CurUserID(), 8L);
    QVERIFY(f->grdPage->Rows() > 2);

    // The administrator's change of the selected user's password: no old password asked.
    QString caption;
    bool noteShown = false;
    {
        ui::ScriptedDialogsScope dialogs;
        forms::ModalHookScope hook([&](forms::Form& form) {
            auto& dlg = dynamic_cast<dlgPwd&>(form);
            caption = dlg.Caption();
            noteShown = dlg.lblNote2->Visible();
            dlg.txtPwdNew->SetText(QStringLiteral("neu"));
            dlg.txtPwdCheck->SetText(QStringLiteral("neu"));
            dlg.cmdOk->OperatorClick();
        });
        QVERIFY(f->tbrTop->ClickButton(QStringLiteral("EditPwd")));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("修改密码成功！")});
    }
    QCOMPARE(caption, QStringLiteral("修改密码王五"));
    QVERIFY(noteShown);
    QCOMPARE(DecodePwd(Scalar(c, QStringLiteral("Select Pwd From Sys_Users Where ID=8"))), QStringLiteral("neu"));

    // Reopened, the editor shows the user where it was added.
    f->Unload();
    f = Open();
    QCOMPARE(f->treeUser->Nodes().Item(QStringLiteral("8K")).Parent().Key(), QStringLiteral("1K"));
}

// A set made from the shipped template as it stands: the role tree under its
// headings and the administrator's grid filled from the role defaults.
void TstDlgPerm::opensOnTheShippedTemplate()
{
    QFETCH(int, kind);
    if (kind == db::KindServer && !dbtest::TestServer().ok)
        QSKIP("VELBO_TEST_PG is not set");
    QVERIFY(m_set.open(kind));
    // The product's parameters as shipped (its role index among them).
    InitSoftParm();
    QVERIFY(!SoftParm().RoleStrIndex.isEmpty());
    dlgPerm* f = Open();
    QCOMPARE(f->treeUser->Nodes().Item(QStringLiteral("2K")).Text(), QStringLiteral("Admin"));
    QCOMPARE(f->treeUser->Nodes().Item(QStringLiteral("2K")).Parent().Key(), QStringLiteral("1K"));
    tree::TreeModel* roles = f->treeRole;
    // Two levels: the listed top headings and their children.
    const QString tops = SoftParm().RoleStrIndex;
    const int nodes = Scalar(gDbAdo(), QStringLiteral("Select Count(*) From Sys_Roles Where ID In (%1) Or ParentID In (%1)").arg(tops)).toInt();
    QVERIFY(nodes > 20);
    QCOMPARE(roles->Nodes().Count(), nodes);
    struct Heading { const char* key; const char* parent; const char* text; };
    const Heading headings[] = {
        {"1K", nullptr, "系统管理"}, {"15K", nullptr, "资料分组"}, {"18K", nullptr, "单据"}, {"52K", nullptr, "报表"},
        {"19K", "18K", "采购管理"}, {"26K", "18K", "销售管理"}, {"2K", "1K", "用户设置"}, {"3K", "1K", "操作员管理"},
    };
    for (const Heading& h : headings) {
        tree::Node n = roles->Nodes().Item(QString::fromLatin1(h.key));
        QVERIFY2(!n.IsNothing(), h.key);
        QCOMPARE(n.Text(), QString::fromUtf8(h.text));
        QCOMPARE(n.Parent().IsNothing() ? QString() : n.Parent().Key(), h.parent ? QString::fromLatin1(h.parent) : QString());
    }

    Click(f, "2K");
    QCOMPARE(f->Caption(), QStringLiteral("权限管理[Admin]"));
    grid::GridModel* g = f->grdPage;
    // Every object node a row (headings and the report object not), each with its default letters.
    const int functions = Scalar(gDbAdo(), QStringLiteral("Select Count(*) From Sys_Roles Where Code<>'0' And Code<>'100012'")).toInt();
    QCOMPARE(g->Rows(), functions + 2);
    QCOMPARE(g->TextMatrix(2, 0), QStringLiteral("1073"));
    QCOMPARE(g->TextMatrix(2, Col(g, "Name")), QStringLiteral("用户设置"));
    for (int r = 2; r < g->Rows(); ++r) {
        QVERIFY2(g->TextMatrix(r, 0).toLong() > 0, qPrintable(QString::number(r)));
        for (const char* right : {"R1", "R4", "R7", "R10"})
            QCOMPARE(g->TextMatrix(r, Col(g, right)), QStringLiteral("True"));
    }
}


// Moving, renaming and adding rows of the user tree from its menu: the tree and
// the stored order and names agree, and a reopened editor shows the same.
void TstDlgPerm::groupEdits()
{
    NEED_KIND();
    db::Connection* c = gDbAdo();
    const QString orderSql = QStringLiteral("Select ID From Sys_Users Where ParentID=1 Order By OrderNo");
    auto storedOrder = [&] {
        QStringList out;
        db::RecordsetPtr rs = c->OpenRecordset(orderSql);
        for (; rs && !rs->Eof(); rs->MoveNext())
            out << rs->Text(QStringLiteral("ID")) + u'K';
        return out;
    };
    dlgPerm* f = Open();
    const QStringList before{QStringLiteral("2K"), QStringLiteral("3K"), QStringLiteral("4K"), QStringLiteral("5K")};
    QCOMPARE(ChildKeys(f->treeUser, "1K"), before);
    ui::ScriptedDialogsScope dialogs;
    // Up, then down twice; the last row cannot go further down.
    Click(f, "4K");
    f->PopupCommand(1041);
    QStringList expect{QStringLiteral("2K"), QStringLiteral("4K"), QStringLiteral("3K"), QStringLiteral("5K")};
    QCOMPARE(ChildKeys(f->treeUser, "1K"), expect);
    QCOMPARE(storedOrder(), expect);
    Click(f, "5K");
    f->PopupCommand(1042);
    QCOMPARE(ChildKeys(f->treeUser, "1K"), expect);
    QCOMPARE(storedOrder(), expect);
    Click(f, "2K");
    f->PopupCommand(1042);
    expect = QStringList{QStringLiteral("4K"), QStringLiteral("2K"), QStringLiteral("3K"), QStringLiteral("5K")};
    QCOMPARE(ChildKeys(f->treeUser, "1K"), expect);
    QCOMPARE(storedOrder(), expect);
    QCOMPARE(f->treeUser->SelectedItem().Key(), QStringLiteral("2K"));
    QVERIFY(dialogs->messages().isEmpty());
    // A move the database refuses leaves the tree as stored.
    if (kind == db::KindFile) {
        QVERIFY(c->Execute(QStringLiteral("CREATE TRIGGER keep3 BEFORE UPDATE OF OrderNo ON Sys_Users WHEN old.ID=3 "
                                          "BEGIN SELECT RAISE(ABORT, 'kept'); END")));
        Click(f, "3K");
        f->PopupCommand(1041);
        QCOMPARE(storedOrder(), expect);
        QCOMPARE(ChildKeys(f->treeUser, "1K"), expect);
        QVERIFY(c->Execute(QStringLiteral("DROP TRIGGER keep3")));
    }

    // Renaming to a name another row has is refused in place; the trimmed new name is stored.
    Click(f, "4K");
    {
        forms::ModalHookScope hook([&](forms::Form& form) {
            auto& d = static_cast<dlgInputDB&>(form);
            QCOMPARE(d.txtName->Text(), QStringLiteral("张三"));
            d.txtName->SetText(QStringLiteral("李四"));
            d.cmdOK->OperatorClick();
            QVERIFY(d.IsLoaded());
            d.txtName->SetText(QStringLiteral(" 王五 "));
            d.cmdOK->OperatorClick();
        });
        f->PopupCommand(1038);
    }
    QCOMPARE(dialogs->messages(), (QStringList{QStringLiteral("分组[李四]已经存在，请重新输入！"), QStringLiteral("确定要保存修改的吗？ ")}));
    QCOMPARE(f->treeUser->Nodes().Item(QStringLiteral("4K")).Text(), QStringLiteral("王五"));
    QCOMPARE(Scalar(c, QStringLiteral("Select Name From Sys_Users Where ID=4")), QStringLiteral("王五"));

    // A new group beside the selected row.
    dialogs->clear();
    Click(f, "7K");
    {
        forms::ModalHookScope hook([&](forms::Form& form) {
            auto& d = static_cast<dlgInputDB&>(form);
            d.txtName->SetText(QStringLiteral("新组"));
            d.cmdOK->OperatorClick();
        });
        IndexAdd(f->treeUser, c, 0);
    }
    QVERIFY(dialogs->messages().isEmpty());
    QCOMPARE(Scalar(c, QStringLiteral("Select ParentID From Sys_Users Where Name=?"), {QStringLiteral("新组")}), QStringLiteral("6"));

    // What is stored is what a reopened editor shows.
    f->Unload();
    f = Open();
    QCOMPARE(ChildKeys(f->treeUser, "1K"), expect);
    QCOMPARE(f->treeUser->Nodes().Item(QStringLiteral("4K")).Text(), QStringLiteral("王五"));
}

// The rights of a permission group are the group's own even when the mode box
// is switched off while its tree is on show, and a user of the same number
// takes a template.
void TstDlgPerm::permGroupRightsAfterModeSwitch()
{
    QVERIFY(MakeSet(db::KindFile));
    db::Connection* c = gDbAdo();
    for (const auto& [id, parent, name] : std::initializer_list<std::tuple<int, int, const char*>>{
             {1, 0, "权限组"}, {4, 1, "收银组"}})
        QVERIFY(c->Execute(QStringLiteral("Insert Into Sys_PermGroup (ID, ParentID, OrderNo, Name) Values (?, ?, ?, ?)"),
                           QVariantList{id, parent, id, QString::fromUtf8(name)}));
    QVERIFY(c->Execute(QStringLiteral("Update Sys_Users Set UserAuthID=5 Where ID=4")));
    ParmSet().UsePermGroup = 1;
    dlgPerm* f = Open();
    QCOMPARE(f->treeUser->Tag().toString(), QStringLiteral("Sys_PermGroup"));
    f->chkUserPermGorup->OperatorClick();
    QCOMPARE(ParmSet().UsePermGroup, 0);
    Click(f, "4K");
    grid::GridModel* g = f->grdPage;
    QVERIFY(g->UserToggleCheck(RowOf(g, 1073), Col(g, "R1")));
    {
        ui::ScriptedDialogsScope dialogs;
        QVERIFY(f->tblSel->ClickButton(QStringLiteral("Save")));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("已经成功保存！")});
    }
    QVERIFY(RightsOf(c, 5).isEmpty());
    QCOMPARE(RightsOf(c, 4).filter(QStringLiteral("10=")), QStringList{QStringLiteral("10=AXXXXXXXXX")});
}

// A new account set in permission-group mode has a group the operator can add
// new groups beside.
void TstDlgPerm::shippedPermGroupsTakeNewGroups()
{
    QVERIFY(m_set.open(db::KindFile));
    InitSoftParm();
    ParmSet().UsePermGroup = 1;
    dlgPerm* f = Open();
    QCOMPARE(f->treeUser->Tag().toString(), QStringLiteral("Sys_PermGroup"));
    tree::Node beside;
    for (int i = 1; i <= f->treeUser->Nodes().Count() && beside.IsNothing(); ++i)
        if (!f->treeUser->Nodes().Item(i).Parent().IsNothing())
            beside = f->treeUser->Nodes().Item(i);
    QVERIFY(!beside.IsNothing());
    f->treeUser->OperatorClick(beside);
    ui::ScriptedDialogsScope dialogs;
    {
        forms::ModalHookScope hook([&](forms::Form& form) {
            auto& d = static_cast<dlgInputDB&>(form);
            d.txtName->SetText(QStringLiteral("收银组"));
            d.cmdOK->OperatorClick();
        });
        QVERIFY(f->tbrTop->ClickButton(QStringLiteral("AddPerm")));
    }
    QVERIFY(dialogs->messages().isEmpty());
    QCOMPARE(Scalar(gDbAdo(), QStringLiteral("Select ParentID From Sys_PermGroup Where Name=?"), {QStringLiteral("收银组")}),
             QString::number(NodeKeyID(beside.Parent().Key())));
    // The new group is the one selected and the one whose rights are on show and saved.
    const long added = Scalar(gDbAdo(), QStringLiteral("Select ID From Sys_PermGroup Where Name=?"), {QStringLiteral("收银组")}).toLong();
    QCOMPARE(NodeKeyID(f->treeUser->SelectedItem().Key()), added);
    QCOMPARE(f->CurUserID(), added);
    QCOMPARE(f->Caption(), QStringLiteral("权限管理[收银组]"));
}

QTEST_MAIN(TstDlgPerm)
#include "tst_dlgperm.moc"
