// The browse form as the operator meets it, on sets of both kinds: opened by
// the menu commands of customers, vendors, employees and members it lists
// their rows; as the bill header's picker a row chosen with the keyboard or
// a double click fills the header; 用户设置 of the permission editor lists
// the users; the list's cells refuse typing except the approval ticks, whose
// batch row sets every row that is not locked.
#include "../PermSupport.h"
#include "security/CardPin.h"
#include "../TestSupport.h"
#include "../bills/BillTestSupport.h"
#include "../bills/forms/FormTestSupport.h"
#include "app/Modules.h"
#include "bills/forms/dlgOrder.h"
#include "browse/forms/dlgCustomer.h"
#include "controls/ControlItems.h"
#include "core/ErrorLog.h"
#include "core/NotBuilt.h"
#include "core/Module.h"
#include "core/SysDb.h"
#include "core/Settings.h"
#include "core/SysParm.h"
#include "controls/Pickers.h"
#include "controls/ValueLists.h"
#include "lookup/Lists.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "records/forms/dlgReCode.h"
#include "security/forms/dlgPerm.h"
#include "shell/CmdRouter.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QFile>
#include <QTest>

using namespace billtest;

namespace {

const QStringList kTables{QStringLiteral("Pub_Customer"), QStringLiteral("Pub_CusGroup"), QStringLiteral("Pub_Vender"),
                          QStringLiteral("Pub_VenGroup"),  QStringLiteral("RS_Employee"),  QStringLiteral("RS_EmpGroup"),
                          QStringLiteral("Member"),       QStringLiteral("JXC_IOCK"),     QStringLiteral("JXC_Order")};

// Each group table: a root 1, its child 2 and a grandchild 3; the rows lie
// in 2 and 3, so the whole list and the list of group 2 (the group a form
// starts on when none was kept) are the same.
bool Fill()
{
    for (const char* table : {"Pub_CusGroup", "Pub_VenGroup", "RS_EmpGroup"})
        if (!Exec(QStringLiteral("Insert Into %1 (ID, ParentID, OrderNo, Code, Name, RelKey) Values (1, 0, 1, '01', '全部', '1'), "
                                 "(2, 1, 2, '0101', '华东', '1,2'), (3, 2, 3, '010101', '上海', '1,2,3')")
                      .arg(QLatin1String(table))))
            return false;
    const QStringList statements{
        QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name, LinkMan, LinkCall) Values "
                       "(1, 2, 'C1', '华东商贸', '王建国', '021-1'), (2, 2, 'C2', 'O''Brien 贸易', '欧文', '021-2'), "
                       "(3, 3, 'C3', '南城便利店', '陈小', '021-3')"),
        QStringLiteral("Insert Into Pub_Vender (ID, GroupID, Code, Name) Values (1, 2, 'V1', '联合材料'), (2, 3, 'V2', '精工制造')"),
        QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name, NewDepartMent) Values (1, 2, 'E1', '张伟', '销售部'), "
                       "(2, 3, 'E2', '李明', '销售部')"),
        QStringLiteral("Insert Into Member (ID, Code, Name, MemGrade) Values (1, 'M1', '会员一', '金卡')"),
    };
    for (const QString& s : statements)
        if (!Exec(s))
            return false;
    return true;
}

QString ReadLog()
{
    QFile f(ErrorLogPath());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QList<dlgCustomer*> LoadedBrowseForms()
{
    QList<dlgCustomer*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<dlgCustomer*>(w); f && f->IsLoaded())
            out << f;
    return out;
}

void UnloadBrowseForms()
{
    for (dlgCustomer* f : LoadedBrowseForms())
        f->Unload();
    QApplication::processEvents();
}

QStringList Codes(const dlgCustomer& f)
{
    QStringList out;
    const grid::GridModel& g = *f.grdPage;
    const int c = g.ColIndex(QStringLiteral("Code"));
    for (int r = g.FixedRows(); c >= 0 && r < g.Rows(); ++r)
        out << g.TextMatrix(r, c);
    out.sort();
    return out;
}

int RowOf(const dlgCustomer& f, const QString& code)
{
    const grid::GridModel& g = *f.grdPage;
    const int c = g.ColIndex(QStringLiteral("Code"));
    for (int r = g.FixedRows(); c >= 0 && r < g.Rows(); ++r)
        if (g.TextMatrix(r, c) == code)
            return r;
    return -1;
}

ControlItem* HeaderButton(dlgOrder& f, const char* field)
{
    for (ControlItem* it : f.Context().mCtrlItems->Items())
        if (it->FieldName.compare(QString::fromLatin1(field), Qt::CaseInsensitive) == 0 && it->ControlType == ctlCommandButton)
            return it;
    return nullptr;
}

ControlItem* HeaderField(dlgOrder& f, const char* field)
{
    for (ControlItem* it : f.Context().mCtrlItems->Items())
        if (it->FieldName.compare(QString::fromLatin1(field), Qt::CaseInsensitive) == 0 && it->ControlType != ctlCommandButton &&
            it->ControlType != ctlUpDown)
            return it;
    return nullptr;
}

// The list a menu command opens, as the operator gets it; null when none
// opened.
dlgCustomer* OpenByCommand(int command, const QString& caption)
{
    if (const CommandTable::Entry* e = InstalledCommands().Find(command))
        e->run(CommandCall{command, caption, CurrentSession(), nullptr});
    else
        WinCmdMsg(command);
    const QList<dlgCustomer*> shown = LoadedBrowseForms();
    return shown.size() == 1 ? shown.first() : nullptr;
}

// Clicks the rows of the codes in the list, the later ones with Ctrl held
// (the operator's selection of several rows).
bool ClickRows(dlgCustomer& f, const QStringList& codes)
{
    auto* view = grid::GridView::Find(f.grdPage);
    if (!view)
        return false;
    for (int i = 0; i < codes.size(); ++i) {
        const int row = RowOf(f, codes[i]);
        if (row < 0)
            return false;
        const QPoint at = view->CellRect(row, f.grdPage->ColIndex(QStringLiteral("Name"))).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier, at);
    }
    QApplication::processEvents();
    return true;
}

// The codes of the list in the order it shows them.
QStringList ListedCodes(const dlgCustomer& f)
{
    QStringList out;
    const grid::GridModel& g = *f.grdPage;
    const int c = g.ColIndex(QStringLiteral("Code"));
    for (int r = g.FixedRows(); c >= 0 && r < g.Rows(); ++r)
        out << g.TextMatrix(r, c);
    return out;
}

// A click on a control of a dialog, as the operator's mouse gives it.
void ClickControl(forms::Control* control)
{
    QWidget* w = control->View();
    QVERIFY2(w && w->isVisible(), qPrintable(control->Name()));
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    QApplication::processEvents();
}

// Typed into a text box over what it held (ASCII only).
void TypeInto(forms::Control* control, const QString& text)
{
    QWidget* w = control->View();
    QVERIFY2(w && w->isVisible(), qPrintable(control->Name()));
    w->setFocus();
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Delete);
    QTest::keyClicks(w, text);
    QApplication::processEvents();
}

// The re-coding choices as a first opening finds them.
void DefaultReCodeChoices()
{
    for (const auto& [name, value] : {std::pair{"optType", "0"}, {"chkReCodeNull", "0"}, {"optReCodeType", "0"},
                                      {"optRange", "0"}, {"AddType0", "0"}, {"AddType1", "1"}, {"PreCode", "A"},
                                      {"CodeLen", "6"}, {"RecodeAutoExport", "0"}, {"chkStartNo", "0"}, {"mlngStartNo", "0"}})
        SaveRegSetting(QStringLiteral("dlgReCode") + QLatin1String(name), QString::fromLatin1(value));
}

} // namespace

class TstBrowseForm : public QObject {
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

private slots:
    void initTestCase() { m_program.Open(); }
    void cleanupTestCase()
    {
        UnloadBrowseForms();
        m_program.Close();
    }
    void cleanup() { UnloadBrowseForms(); }

    // Each command opens the browse form on its list, which shows its rows.
    void commandsOpenTheirLists_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("codes");
        // A list without a group to start on opens empty until the operator
        // searches (查询 with an empty value lists every row).
        QTest::addColumn<bool>("searchFirst");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "file" : "server";
            QTest::addRow("%s 客户资料", k) << kind << 1242 << "客户资料" << QStringList{"C1", "C2", "C3"} << false;
            QTest::addRow("%s 供应商", k) << kind << 1243 << "供应商资料" << QStringList{"V1", "V2"} << false;
            QTest::addRow("%s 人事资料", k) << kind << 1244 << "人事资料" << QStringList{"E1", "E2"} << false;
            QTest::addRow("%s 会员管理", k) << kind << 1189 << "会员管理" << QStringList{"M1"} << true;
        }
    }
    void commandsOpenTheirLists()
    {
        QFETCH(int, kind);
        QFETCH(int, command);
        QFETCH(QString, caption);
        QFETCH(QStringList, codes);
        QFETCH(bool, searchFirst);
        open(kind);
        ui::ScriptedDialogsScope dialogs;
        if (const CommandTable::Entry* e = InstalledCommands().Find(command))
            e->run(CommandCall{command, caption, CurrentSession(), nullptr});
        else
            WinCmdMsg(command);
        const QList<dlgCustomer*> shown = LoadedBrowseForms();
        QVERIFY2(shown.size() == 1, qPrintable(dialogs->messages().join(u'|') + ReadLog()));
        dlgCustomer& f = *shown.first();
        QVERIFY(f.IsShown());
        QCOMPARE(f.Caption(), caption);
        if (searchFirst) {
            QCOMPARE(Codes(f), QStringList{});
            QVERIFY(f.tbrFind->ClickButton(QStringLiteral("Find")));
        }
        QCOMPARE(Codes(f), codes);
        QVERIFY(f.tbrTop->Buttons().Item(QStringLiteral("Add"))->Visible());
        QCOMPARE(f.mlngMsgID, long(command));
        QCOMPARE(dialogs->messages(), QStringList{});
    }

    // The customer button of a sales issue opens the customer list as a
    // modal picker; the row chosen (Enter on it, or a double click) fills
    // the header with its name and code, and the picker closes.
    void pickFillsTheBillHeader_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("how");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "file" : "server";
            QTest::addRow("%s keys", k) << kind << "keys";
            QTest::addRow("%s double click", k) << kind << "click";
        }
    }
    void pickFillsTheBillHeader()
    {
        QFETCH(int, kind);
        QFETCH(QString, how);
        open(kind);
        ui::ScriptedDialogsScope dialogs;
        dlgOrder f;
        f.Init(nullptr, 41);
        f.SetMsgID(1084);
        f.Load();
        ControlItem* button = HeaderButton(f, "Customer");
        QVERIFY(button);
        QStringList seen;
        forms::ModalHookScope hook([&](forms::Form& form) {
            auto* b = qobject_cast<dlgCustomer*>(&form);
            if (!b)
                return;
            seen = Codes(*b);
            const int row = RowOf(*b, QStringLiteral("C2"));
            auto* view = grid::GridView::Find(b->grdPage);
            if (row < 0 || !view) {
                b->Unload();
                return;
            }
            const QPoint at = view->CellRect(row, b->grdPage->ColIndex(QStringLiteral("Name"))).center();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            if (how == u"keys") {
                QTest::keyClick(view, Qt::Key_Return);
            } else {
                QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
            }
            QApplication::processEvents();
            if (b->IsLoaded())
                b->Unload();
        });
        f.Context().mCtrlItems->RaiseClick(button);
        QCOMPARE(seen, (QStringList{"C1", "C2", "C3"}));
        QCOMPARE(f.Context().Order->Customer, QStringLiteral("O'Brien 贸易"));
        QCOMPARE(f.Context().Order->CustomerCode, QStringLiteral("C2"));
        QCOMPARE(HeaderField(f, "Customer")->Text(), QStringLiteral("O'Brien 贸易"));
        QVERIFY(LoadedBrowseForms().isEmpty());
        QCOMPARE(dialogs->messages(), QStringList{});
        f.Context().Changed = false;
    }

    // 用户设置 in the permission editor (permission groups in use) opens the
    // user list modally over it.
    void userSetListsTheUsers_data() { dbtest::AddKindRows(); }
    void userSetListsTheUsers()
    {
        QFETCH(int, kind);
        open(kind);
        ui::ScriptedDialogsScope dialogs;
        const int before = ParmSet().UsePermGroup;
        ParmSet().UsePermGroup = 1;
        dlgPerm* p = dlgPerm::instance();
        p->Show(forms::vbModeless);
        QStringList users;
        QString caption;
        forms::ModalHookScope hook([&](forms::Form& form) {
            auto* b = qobject_cast<dlgCustomer*>(&form);
            if (!b)
                return;
            caption = b->Caption();
            b->tbrFind->ClickButton(QStringLiteral("Find"));
            const grid::GridModel& g = *b->grdPage;
            const int c = g.ColIndex(QStringLiteral("Name"));
            for (int r = g.FixedRows(); c >= 0 && r < g.Rows(); ++r)
                users << g.TextMatrix(r, c);
            b->Unload();
        });
        QVERIFY(p->tbrTop->ClickButton(QStringLiteral("UserSet")));
        ParmSet().UsePermGroup = before;
        p->Unload();
        QCOMPARE(caption, QStringLiteral("用户设置"));
        QVERIFY2(users.contains(QStringLiteral("Admin")), qPrintable(users.join(u',')));
        QCOMPARE(dialogs->messages(), QStringList{});
    }

    // 会员卡挂失 and 取消挂失 on the member list ask for the card's password,
    // or for the operator's own when the card has none; a wrong or empty
    // answer changes nothing, and a card already in the wanted state is told.
    void cardLossNeedsThePassword_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("cardPwd");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("messages");
        const QString bad = QStringLiteral("密码错误，请重新输入！");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "file" : "server";
            QTest::addRow("%s card password", k) << kind << 20031 << "123" << "可用" << "123" << "不可用" << QStringList{};
            QTest::addRow("%s empty entry, card password", k) << kind << 20031 << "123" << "可用" << "" << "可用" << QStringList{bad};
            QTest::addRow("%s no card password: the operator's", k) << kind << 20031 << "" << "可用" << "op" << "不可用" << QStringList{};
            QTest::addRow("%s no card password, empty entry", k) << kind << 20031 << "" << "可用" << "" << "可用" << QStringList{bad};
            QTest::addRow("%s lost already", k) << kind << 20031 << "123" << "不可用" << "123" << "不可用"
                                                << QStringList{"该卡已经挂失!"};
            QTest::addRow("%s loss cancelled", k) << kind << 20032 << "123" << "不可用" << "123" << "可用" << QStringList{};
            QTest::addRow("%s not lost", k) << kind << 20032 << "123" << "可用" << "123" << "可用" << QStringList{"该卡还未挂失!"};
        }
    }
    void cardLossNeedsThePassword()
    {
        QFETCH(int, kind);
        QFETCH(int, command);
        QFETCH(QString, cardPwd);
        QFETCH(QString, flag);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QStringList, messages);
        open(kind);
        // The card keeps its password as a salted hash.
        QVERIFY(Exec(QStringLiteral("Update Member Set Pwd=?, UseFlag=? Where Code='M1'"), {HashCardPin(cardPwd), flag}));
        const QString pwdBefore = LoginUser().UserPwd;
        LoginUser().UserPwd = QStringLiteral("op");
        ui::ScriptedDialogsScope dialogs;
        dialogs->QueueText(typed);
        dlgCustomer f;
        f.Init(3, nullptr);
        f.Show(forms::vbModeless);
        QVERIFY(f.tbrFind->ClickButton(QStringLiteral("Find")));
        const int row = RowOf(f, QStringLiteral("M1"));
        QVERIFY(row > 0);
        f.grdPage->SetRow(row);
        f.WinCmdMsg(command);
        LoginUser().UserPwd = pwdBefore;
        QCOMPARE(Column("Member", "UseFlag"), QStringList{stored});
        QCOMPARE(f.grdPage->TextMatrix(row, f.grdPage->ColIndex(QStringLiteral("UseFlag"))), stored);
        QStringList told = dialogs->messages();
        told.removeIf([](const QString& m) { return m.startsWith(QStringLiteral("会员卡号:")); });
        QCOMPARE(told, messages);
        f.Unload();
    }

    // The rights tests of the commands: each refusal is told in its words
    // and the command stops; the batch commands take 1133 as the form's
    // object for good when it has none; identifiers the form does not
    // serve do nothing.
    void commandRefusals_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<long>("msgID");
        QTest::addColumn<long>("deniedObj");
        QTest::addColumn<int>("deniedRight");
        QTest::addColumn<QString>("message");
        QTest::addColumn<long>("msgIDAfter");
        const QString hint = QStringLiteral("\r\r您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");
        QTest::newRow("-2 batch edit") << -2 << 0L << 1133L << 6
            << QStringLiteral("用户Admin需要有客户资料操作【执行】权限,才能批量修改数据！") + hint << 1133L;
        QTest::newRow("1076 import") << 1076 << 0L << 1133L << 6
            << QStringLiteral("用户Admin需要有客户资料操作【执行】权限,才能批量导入数据！") + hint << 1133L;
        QTest::newRow("1034 one admin object refused") << 1034 << 1242L << 1249L << 1
            << QStringLiteral("用户Admin没有对该操作的权限，请联系管理员为您开通权限！") + hint << 1242L;
        QTest::newRow("1037 the other refused") << 1037 << 1242L << 1073L << 1
            << QStringLiteral("您没有权限执行此项操作，请联系管理员为您开通此权限， 只有管理员才有此权限！在【文件】-【操作员管理】或【用户管理】可以设置权限管理！")
            << 1242L;
        QTest::newRow("1138 delete right of 1133") << 1138 << 1242L << 1133L << 4
            << QStringLiteral("用户Admin没有对该操作的权限，请联系管理员为您开通权限！") + hint << 1242L;
        QTest::newRow("1159 re-code right of the form") << 1159 << 1242L << 1242L << 6
            << QStringLiteral("用户Admin没有对该操作的权限，请联系管理员为您开通权限！") + hint << 1242L;
        QTest::newRow("not served") << 424242 << 1242L << 0L << 0 << QString() << 1242L;
        QTest::newRow("served, nothing to do") << 1154 << 1242L << 0L << 0 << QString() << 1242L;
    }
    void commandRefusals()
    {
        QFETCH(int, command);
        QFETCH(long, msgID);
        QFETCH(long, deniedObj);
        QFETCH(int, deniedRight);
        QFETCH(QString, message);
        QFETCH(long, msgIDAfter);
        UserPerms().Clear();
        LoginUser().UserName = QStringLiteral("Admin");
        if (deniedObj) {
            QList<int> held{1, 2, 3, 4, 5, 6, 7};
            held.removeAll(deniedRight);
            testsupport::GrantOpers(1, deniedObj, held);
        }
        ui::ScriptedDialogsScope dialogs;
        dlgCustomer f;
        f.SetCaption(QStringLiteral("客户资料"));
        f.forms::Form::SetCaption(QStringLiteral("客户资料"));
        f.SetMsgID(msgID);
        f.WinCmdMsg(command);
        UserPerms().Clear();
        QCOMPARE(dialogs->messages(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(f.mlngMsgID, msgIDAfter);
    }

    // F3 anywhere in the form puts the focus into the search value (the
    // text box or, for a field with a value list, the value box shown).
    void f3FocusesTheSearchValue()
    {
        open(db::KindFile);
        ui::ScriptedDialogsScope dialogs;
        dlgCustomer f;
        f.Init(2, nullptr);
        f.Show(forms::vbModeless);
        QApplication::setActiveWindow(&f);
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.grdPageView->setFocus();
        QTest::keyClick(f.grdPageView, Qt::Key_F3);
        forms::Control* value = f.txtValue->Visible() ? static_cast<forms::Control*>(f.txtValue) : f.cmbValue;
        QVERIFY(value->Visible());
        QVERIFY(value->HasFocus());
        f.Unload();
    }

    // A list without rows, and a list whose search found none, take the
    // operator's clicks and keys in the list and its panes without harm:
    // nothing is asked, nothing is written, the form stays open.
    void emptyListTakesClicksAndKeys_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("searchedEmpty"); // rows first, then a search that finds none
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "file" : "server";
            QTest::addRow("%s no rows at all", k) << kind << false;
            QTest::addRow("%s search found none", k) << kind << true;
        }
    }
    void emptyListTakesClicksAndKeys()
    {
        QFETCH(int, kind);
        QFETCH(bool, searchedEmpty);
        open(kind);
        if (!searchedEmpty)
            QVERIFY(Exec(QStringLiteral("Delete From Pub_Customer")));
        ui::ScriptedDialogsScope dialogs;
        dlgCustomer f;
        f.Init(2, nullptr);
        f.Show(forms::vbModeless);
        QApplication::setActiveWindow(&f);
        QVERIFY(QTest::qWaitForWindowActive(&f));
        if (searchedEmpty) {
            QCOMPARE(Codes(f), (QStringList{"C1", "C2", "C3"}));
            const QRect first = f.grdPageView->CellRect(RowOf(f, QStringLiteral("C1")), f.grdPage->ColIndex(QStringLiteral("Name")));
            QTest::mouseClick(f.grdPageView->viewport(), Qt::LeftButton, {}, first.center());
            auto* combo = qobject_cast<QComboBox*>(f.cmbValue->View());
            QVERIFY(combo && combo->isVisible() && combo->lineEdit());
            combo->lineEdit()->setFocus();
            combo->lineEdit()->setText(QStringLiteral("没有这样的名称"));
            QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
            QApplication::processEvents();
        }
        QCOMPARE(Codes(f), QStringList{});
        QWidget* vp = f.grdPageView->viewport();
        const QList<QPoint> points{QPoint(5, 5), QPoint(5, vp->height() / 2), vp->rect().center(),
                                   QPoint(vp->width() - 5, vp->height() - 5)};
        for (const QPoint& at : points) {
            QTest::mouseClick(vp, Qt::LeftButton, {}, at);
            QTest::mouseDClick(vp, Qt::LeftButton, {}, at);
            QApplication::processEvents();
        }
        f.grdPageView->setFocus();
        // (Insert appends a record to the list: tst_browseedit.)
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Home, Qt::Key_Right,
                            Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_F2, Qt::Key_Backspace,
                            Qt::Key_Delete, Qt::Key_A}) {
            QTest::keyClick(f.grdPageView, key);
            QApplication::processEvents();
        }
        QTest::keyClick(f.grdPageView, Qt::Key_C, Qt::ControlModifier);
        QApplication::processEvents();
        QVERIFY(f.IsLoaded());
        QCOMPARE(Codes(f), QStringList{});
        QCOMPARE(dialogs->messages(), QStringList{});
        db::RecordsetPtr rs = gDbAdo()->OpenRecordset(QStringLiteral("Select Count(*) As N From Pub_Customer"));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(int(rs->Value(0).toLongLong()), searchedEmpty ? 3 : 0);
        f.Unload();
    }

    // Typing into a business cell is refused; the approval ticks keep pass
    // and no pass apart, and a tick on the batch row (the first data row)
    // goes to every row that is not locked.
    void cellRulesAndApprovalTicks()
    {
        dlgCustomer f;
        grid::GridModel& g = *f.grdPage;
        g.SetEditable(1);
        g.SetFixedRows(1);
        g.SetCols(6);
        const QStringList keys{"ID", "Name", "@AuthPass", "@AuthNoPass", "@AuthNote", "@IsLock"};
        for (int c = 0; c < keys.size(); ++c)
            g.SetColKey(c, keys[c]);
        g.SetRows(5);
        const QList<QStringList> rows{{"", "(全部)", "False", "False", "", ""},
                                      {"1", "甲", "False", "True", "", ""},
                                      {"2", "乙", "False", "False", "", "True"},
                                      {"3", "丙", "False", "False", "", "False"}};
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < keys.size(); ++c)
                g.SetTextMatrix(r + 1, c, rows[r][c]);
        const int pass = 2, noPass = 3, note = 4;

        struct Step { int row; int col; const char* text; bool taken; QStringList passCol; QStringList noPassCol; };
        const QList<Step> steps{
            // A business column takes nothing.
            {1, 1, "改名", false, {"False", "False", "False", "False"}, {"False", "True", "False", "False"}},
            // Pass on a row clears its no pass.
            {2, pass, "True", true, {"False", "True", "False", "False"}, {"False", "False", "False", "False"}},
            // A locked row takes no tick.
            {3, pass, "True", false, {"False", "True", "False", "False"}, {"False", "False", "False", "False"}},
            // No pass on the batch row: every open row, pass cleared.
            {1, noPass, "True", true, {"False", "False", "False", "False"}, {"True", "True", "False", "True"}},
            // Pass on the batch row takes it back from no pass.
            {1, pass, "True", true, {"True", "True", "False", "True"}, {"False", "False", "False", "False"}},
        };
        for (const Step& s : steps) {
            const QString before = g.TextMatrix(s.row, s.col);
            g.UserEdit(s.row, s.col, QString::fromUtf8(s.text));
            QCOMPARE(g.TextMatrix(s.row, s.col), s.taken ? QString::fromUtf8(s.text) : before);
            QStringList p, n;
            for (int r = 1; r < g.Rows(); ++r) {
                p << g.TextMatrix(r, pass);
                n << g.TextMatrix(r, noPass);
            }
            QCOMPARE(p, s.passCol);
            QCOMPARE(n, s.noPassCol);
        }
        // The note is typed and stays in the grid.
        QVERIFY(g.UserEdit(2, note, QStringLiteral("同意")));
        QCOMPARE(g.TextMatrix(2, note), QStringLiteral("同意"));
    }

    // 删除 and 删空 on the customer and vendor lists, the rows chosen with
    // the mouse: the records go with their detail-tab rows after one
    // question and the list is read again; a No, a record a bill names and
    // a refused delete right keep every row, each told in one box.
    void deleteFromTheList_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("command");
        QTest::addColumn<QStringList>("picked");
        QTest::addColumn<QString>("onBill");   // the code a bill names
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("deniedDelete");
        QTest::addColumn<QStringList>("left");  // the codes of the table and of the list after
        QTest::addColumn<QString>("told");     // the one box shown (a question: how it starts)
        const QString rights = QStringLiteral("用户Admin没有对该操作的权限，请联系管理员为您开通权限！\r\r"
                                              "您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "file" : "server";
            const int yes = ui::vbYes, no = ui::vbNo;
            QTest::addRow("%s one customer", k) << kind << 1242 << 1137 << QStringList{"C3"} << "" << yes << false
                                                << QStringList{"C1", "C2"} << "是否删除下列行？";
            QTest::addRow("%s two customers", k) << kind << 1242 << 1137 << QStringList{"C1", "C3"} << "" << yes << false
                                                 << QStringList{"C2"} << "是否删除下列行？";
            QTest::addRow("%s answered no", k) << kind << 1242 << 1137 << QStringList{"C3"} << "" << no << false
                                               << QStringList{"C1", "C2", "C3"} << "是否删除下列行？";
            QTest::addRow("%s customer on a bill", k) << kind << 1242 << 1137 << QStringList{"C1"} << "C1" << yes << false
                                                      << QStringList{"C1", "C2", "C3"} << "「华东商贸」已被使用(JXC_IOCK)，不能删除！";
            QTest::addRow("%s vendor on a bill", k) << kind << 1243 << 1137 << QStringList{"V2"} << "V2" << yes << false
                                                    << QStringList{"V1", "V2"} << "「精工制造」已被使用(JXC_IOCK)，不能删除！";
            QTest::addRow("%s delete right refused", k) << kind << 1242 << 1137 << QStringList{"C3"} << "" << yes << true
                                                        << QStringList{"C1", "C2", "C3"} << rights;
            QTest::addRow("%s empty names", k) << kind << 1242 << 1138 << QStringList{} << "" << yes << false
                                               << QStringList{"C1", "C2", "C3"} << "是否删除下列空记录？";
        }
    }
    void deleteFromTheList()
    {
        QFETCH(int, kind);
        QFETCH(int, list);
        QFETCH(int, command);
        QFETCH(QStringList, picked);
        QFETCH(QString, onBill);
        QFETCH(int, answer);
        QFETCH(bool, deniedDelete);
        QFETCH(QStringList, left);
        QFETCH(QString, told);
        open(kind);
        const bool customers = list == 1242;
        const QString table = customers ? QStringLiteral("Pub_Customer") : QStringLiteral("Pub_Vender");
        // A nameless customer for 删空, and the attachment rows of the
        // customers' detail tab "图片及附件".
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (4, 3, 'C4', '')")));
        QVERIFY(Exec(QStringLiteral("Create Table If Not Exists Pub_CustomerFJ (ID Integer, ObjID Integer, FileName Varchar(100))")));
        QVERIFY(Exec(QStringLiteral("Delete From Pub_CustomerFJ")));
        if (command == 1137 && customers)
            QVERIFY(Exec(QStringLiteral("Delete From Pub_Customer Where ID = 4")));
        // Every customer but 2 has a file.
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CustomerFJ (ID, ObjID, FileName) "
                                    "Select ID, ID, 'a.doc' From Pub_Customer Where ID <> 2")));
        QVERIFY(Exec(QStringLiteral("Delete From Sys_Log")));
        if (!onBill.isEmpty()) {
            Head bill;
            bill.id = 1;
            bill.code = QStringLiteral("XS-1");
            bill.customerCode = onBill;
            bill.customer = customers ? Value(table, QStringLiteral("Name"), QStringLiteral("Code = ?"), {onBill}) : QString();
            bill.vender = customers ? QString() : Value(table, QStringLiteral("Name"), QStringLiteral("Code = ?"), {onBill});
            QVERIFY(InsertHead(bill));
        }
        LoginUser().UserName = QStringLiteral("Admin");
        UserPerms().Clear();
        if (deniedDelete)
            testsupport::GrantOpers(1, list, {1, 2, 3, 5, 6, 7});
        ui::ScriptedDialogsScope dialogs;
        dlgCustomer* f = OpenByCommand(list, customers ? QStringLiteral("客户资料") : QStringLiteral("供应商"));
        QVERIFY2(f, qPrintable(dialogs->messages().join(u'|') + ReadLog()));
        f->SetLoadAll(1);
        QVERIFY(f->LoadList());
        const QStringList codesBefore = Column(table, QStringLiteral("Code"));
        QVERIFY(ClickRows(*f, picked));
        dialogs->QueueMsgResult(answer);
        QVERIFY(f->CmdBars->ExecuteCommand(command));
        UserPerms().Clear();

        QCOMPARE(Column(table, QStringLiteral("Code")), left);
        QCOMPARE(Codes(*f), left);
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY2(dialogs->messages().first().startsWith(told), qPrintable(dialogs->messages().first()));
        if (customers) {
            // The attachment rows went with their customers and only with them.
            QStringList ids = Column(table, QStringLiteral("ID"));
            ids.removeAll(QStringLiteral("2"));
            QCOMPARE(Column(QStringLiteral("Pub_CustomerFJ"), QStringLiteral("ObjID")), ids);
        }
        // Each record deleted has its log row.
        QStringList gone = codesBefore;
        for (const QString& c : left)
            gone.removeAll(c);
        QCOMPARE(Column(QStringLiteral("Sys_Log"), QStringLiteral("BillCode"), QStringLiteral("Operation = ?"),
                        {QStringLiteral("删除")}),
                 gone);
    }

    // 重新编码 over the whole list: the dialog's choice gives every record a
    // new code in the order the list shows them; a code a bill names keeps
    // the run from changing anything, told with the code.
    void reCodeTheList_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("onBill");
        QTest::addColumn<bool>("written");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "file" : "server";
            QTest::addRow("%s customers", k) << kind << 1242 << "" << true;
            QTest::addRow("%s vendors", k) << kind << 1243 << "" << true;
            QTest::addRow("%s customer on a bill", k) << kind << 1242 << "C2" << false;
            QTest::addRow("%s vendor on a bill", k) << kind << 1243 << "V1" << false;
        }
    }
    void reCodeTheList()
    {
        QFETCH(int, kind);
        QFETCH(int, list);
        QFETCH(QString, onBill);
        QFETCH(bool, written);
        open(kind);
        const bool customers = list == 1242;
        const QString table = customers ? QStringLiteral("Pub_Customer") : QStringLiteral("Pub_Vender");
        if (!onBill.isEmpty()) {
            Head bill;
            bill.id = 1;
            bill.code = QStringLiteral("XS-1");
            bill.customerCode = onBill;
            QVERIFY(InsertHead(bill));
        }
        DefaultReCodeChoices();
        ui::ScriptedDialogsScope dialogs;
        dlgCustomer* f = OpenByCommand(list, customers ? QStringLiteral("客户资料") : QStringLiteral("供应商"));
        QVERIFY2(f, qPrintable(dialogs->messages().join(u'|') + ReadLog()));
        const QStringList before = ListedCodes(*f);
        const QStringList tableBefore = Column(table, QStringLiteral("Code"));
        int shown = 0;
        forms::ModalHookScope hook([&](forms::Form& form) {
            auto* d = qobject_cast<dlgReCode*>(&form);
            if (!d)
                return;
            ++shown;
            TypeInto(d->txtPreCode, QStringLiteral("K"));
            TypeInto(d->txtCodeLen, QStringLiteral("2"));
            ClickControl(d->cmdOk);
        });
        QVERIFY(f->CmdBars->ExecuteCommand(1159));
        QCOMPARE(shown, 1);
        QStringList expected;
        for (int i = 0; i < before.size(); ++i)
            expected << QStringLiteral("K%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        if (written) {
            QCOMPARE(ListedCodes(*f), expected);
            QCOMPARE(Column(table, QStringLiteral("Code")), expected);
            QCOMPARE(dialogs->messages(), QStringList{});
        } else {
            QCOMPARE(ListedCodes(*f), before);
            QCOMPARE(Column(table, QStringLiteral("Code")), tableBefore);
            QCOMPARE(dialogs->messages().size(), 1);
            QVERIFY2(dialogs->messages().first().contains(QLatin1Char('[') + onBill + QLatin1Char(']')),
                     qPrintable(dialogs->messages().first()));
        }
        // The bill keeps the code it was written with.
        if (!onBill.isEmpty())
            QCOMPARE(Column(QStringLiteral("JXC_IOCK"), QStringLiteral("CustomerCode")), QStringList{onBill});
    }

    // 查找编码相同 and 查找名称相同 list the records whose code or name
    // occurs more than once; none found leaves the list empty.
    void findSameRecords_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("command");
        QTest::addColumn<QStringList>("codes");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "file" : "server";
            QTest::addRow("%s same name", k) << kind << 10 << QStringList{"C1", "C4"};
            QTest::addRow("%s same code: none", k) << kind << 9 << QStringList{};
        }
    }
    void findSameRecords()
    {
        QFETCH(int, kind);
        QFETCH(int, command);
        QFETCH(QStringList, codes);
        open(kind);
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (4, 3, 'C4', '华东商贸')")));
        ui::ScriptedDialogsScope dialogs;
        dlgCustomer* f = OpenByCommand(1242, QStringLiteral("客户资料"));
        QVERIFY(f);
        QVERIFY(f->CmdBars->ExecuteCommand(command));
        QCOMPARE(Codes(*f), codes);
        QCOMPARE(dialogs->messages(), QStringList{});
    }

    // The technician list as picker: a technician whose state is "闲" goes
    // back to the calling form (code, name, queue number), any other is
    // refused, Enter on the row as the operator picks.
    void technicianPickTakesTheFreeOnes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("handed");
        QTest::newRow("free") << "J1" << "" << "J1|小李|1";
        QTest::newRow("busy") << "J2" << "只有处于闲状态的技师才能够上钟！" << "";
    }
    void technicianPickTakesTheFreeOnes()
    {
        QFETCH(QString, code);
        QFETCH(QString, told);
        QFETCH(QString, handed);
        open(db::KindFile);
        QVERIFY(Exec(QStringLiteral("Delete From Hotel_JS")));
        // The technicians stand outside any group: no group of the set's
        // own (the demo room types) to start the list on.
        QVERIFY(Exec(QStringLiteral("Delete From Hotel_Group")));
        QVERIFY(Exec(QStringLiteral("Insert Into Hotel_JS (ID, GroupID, OrderNo, Code, Name, JSState) Values "
                                    "(1, 0, 1, 'J1', '小李', '闲'), (2, 0, 2, 'J2', '小王', '上钟')")));
        ui::ScriptedDialogsScope dialogs;
        struct Caller : forms::Form, ControlHost {
            QString handed;
            void SetControlText(const QString&, const QString&, int) override {}
            void InsertMtlEx(const QString& c, const QString& n, const QString& q) override
            {
                handed = c + u'|' + n + u'|' + q;
            }
        } caller;
        dlgCustomer f;
        f.Init(262, &caller);
        f.SetHideTreeGroup(1); // the whole list, whatever group was chosen last
        f.SetLoadAll(1);
        f.Show(forms::vbModeless);
        QVERIFY(ClickRows(f, {code}));
        QTest::keyClick(f.grdPageView, Qt::Key_Return);
        QCOMPARE(dialogs->messages(), told.isEmpty() ? QStringList{} : QStringList{told});
        QCOMPARE(caller.handed, handed);
        if (f.IsLoaded())
            f.Unload();
    }

    // The pickers of the record fields: each opens its list modally with
    // the set-up of its plan (the tool bar shown or not, several picks or
    // one); the customer picker lists the members while they stand in for
    // the customers.
    void pickersFollowTheirPlans_data()
    {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<int>("useMember");
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("toolBar");
        QTest::addColumn<long>("multi");
        QTest::newRow("customer") << "customer" << 0 << "Pub_Customer" << false << 1L;
        QTest::newRow("customer as member") << "customer" << 1 << "Member" << false << 0L;
        QTest::newRow("vendor") << "vendor" << 0 << "Pub_Vender" << false << 0L;
        QTest::newRow("employee") << "employee" << 0 << "RS_Employee" << true << 1L;
        QTest::newRow("project") << "xm" << 0 << "HTB" << true << 0L;
        QTest::newRow("archive") << "zl" << 0 << "Hotel_Room" << false << 0L;
    }
    void pickersFollowTheirPlans()
    {
        QFETCH(QString, picker);
        QFETCH(int, useMember);
        QFETCH(QString, table);
        QFETCH(bool, toolBar);
        QFETCH(long, multi);
        open(db::KindFile);
        const int memberBefore = glngUseMember();
        glngUseMember() = useMember;
        ui::ScriptedDialogsScope dialogs;
        forms::Form caller;
        QString seenTable;
        bool seenToolBar = false;
        long seenMulti = -1;
        bool modal = false;
        forms::ModalHookScope hook([&](forms::Form& form) {
            auto* b = qobject_cast<dlgCustomer*>(&form);
            if (!b)
                return;
            modal = true;
            seenTable = b->GetTableName();
            seenMulti = b->mlngMulInsert;
            for (auto* v : b->findChildren<cmdbars::ToolbarView*>())
                if (v->model() == b->tbrTop)
                    seenToolBar = !v->isHidden();
            QVERIFY(b->Parent() == &caller);
            b->Unload();
        });
        if (picker == u"customer")
            Pickers().SelectCustomer(&caller, multi == 1, {});
        else if (picker == u"vendor")
            Pickers().SelectVender(&caller, false, {});
        else if (picker == u"employee")
            Pickers().SelectEmployee(&caller, true);
        else if (picker == u"xm")
            Pickers().SelectXMObj(&caller, nullptr, nullptr, 0);
        else
            Pickers().SelectZLObj(&caller, nullptr, nullptr);
        glngUseMember() = memberBefore;
        QVERIFY(modal);
        QCOMPARE(seenTable, table);
        QCOMPARE(seenToolBar, toolBar);
        QCOMPARE(seenMulti, multi);
        QVERIFY(LoadedBrowseForms().isEmpty());
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The modules of the program, as its start installs them.
    InstallBuiltModules();
    TstBrowseForm t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_browseform.moc"
