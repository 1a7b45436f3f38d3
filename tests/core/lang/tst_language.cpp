// Per-language captions: recording forms and controls into FrmList/FrmDetail,
// laying the stored second-language texts over them, and the markers of the
// debug switch.
#include "LanFixture.h"
#include "core/ui/Language.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/forms/Form.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/listview/ListViewModel.h"
#include "platform/panes/ShortcutBar.h"
#include "platform/panes/TabControl.h"
#include "platform/tree/TreeModel.h"
#include "platform/tree/TreeView.h"
#include "trees/forms/TreeLanguage.h"

using lantest::LanDb;
using Items = QList<QPair<QString, QString>>;

// The one bill form: its caption set's name follows the bill type.
class dlgOrder : public forms::Form {
    Q_OBJECT
public:
    // The form name stays dlgOrder, while the caption set is named by the code given to
    // SetFormLanguage(), such as dlgOrder12 in billFormRefreshesName().
    dlgOrder() : forms::Form(QStringLiteral("dlgOrder")) {}
};

namespace {
// A form with one control of each kind the walk knows, and some it passes over.
std::unique_ptr<forms::Form> makeForm(const QString& name = QStringLiteral("frmTest"))
{
    // The caller owns the form. recordForm() counts the rows that these controls give, so a
    // control added here changes the 8 it expects.
    auto form = std::make_unique<forms::Form>(name);
    form->SetCaption(QStringLiteral("测试"));
    form->Create<forms::Label>(QStringLiteral("lblName"))->SetCaption(QStringLiteral("名称"));
    form->Create<forms::CommandButton>(QStringLiteral("cmdOK"))->SetCaption(QStringLiteral("确定"));
    form->Create<forms::CheckBox>(QStringLiteral("chkAutoGroup"))->SetCaption(QStringLiteral("自动分组"));
    form->Create<forms::Label>(QStringLiteral("lblframeParentTop"))->SetCaption(QStringLiteral("上方"));
    auto* frame = form->Create<forms::Frame>(QStringLiteral("fraMain"));
    frame->SetCaption(QStringLiteral("主要"));
    // Placed in the frame and not on the form itself, so it is found only by a walk that goes into
    // containers.
    form->Create<forms::Label>(QStringLiteral("lblInner"), frame)->SetCaption(QStringLiteral("内部"));
    form->Create<forms::TextBox>(QStringLiteral("txtCode"))->SetText(QStringLiteral("文本"));
    form->Create<forms::OptionButton>(QStringLiteral("optAll"))->SetCaption(QStringLiteral("全部"));
    // A control array shares one item row.
    form->Create<forms::Label>(QStringLiteral("lblPart"), nullptr, 0)->SetCaption(QStringLiteral("甲"));
    // Same name as the label before, index 1 in place of 0. Both fall under the code lblPart, so
    // recording makes one row for the two.
    form->Create<forms::Label>(QStringLiteral("lblPart"), nullptr, 1)->SetCaption(QStringLiteral("乙"));
    return form;
}

// The control must exist, since the result of the look-up is used at once.
QString caption(forms::Form& f, const char* name) { return f.Controls().Item(QString::fromLatin1(name))->Caption(); }
} // namespace

// The three settings of LanDb::Settings() decide what SetFormLanguage() does here. 1, 0, 1 records
// captions without changing them; 1, 1, 0 lays stored titles over them without recording; 1, 1, 1
// does both and adds markers to some kinds of item; a first value of 0 does nothing at all. Each
// slot starts with empty tables, so the expected counts are absolute.
class TstLanguage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallTreeLanguage(); }
    void init()
    {
        m_lan = std::make_unique<LanDb>();
        // Fails the slot before it begins when the database could not be made, with the reason as
        // the text shown.
        QCOMPARE(m_lan->made(), QString());
    }
    // The old database has to go before init() makes the next one. An assignment over a living
    // fixture would build the new one first, and the destructor of the old one would then close
    // the language database just opened.
    void cleanup() { m_lan.reset(); }
    void chineseChangesNothing();
    void recordForm();
    void applyForm();
    void recordAndApply();
    void titleHints_data();
    void titleHints();
    void toolbar();
    void grid_data();
    void grid();
    void commandBars();
    void treeListAndTabs();
    void otherTargets();
    void billFormRefreshesName();
    void codesWithQuotes();
    void withoutLanguageDatabase();
    void shippedCaptions();
    void shippedCaptionsApplied();

private:
    std::unique_ptr<LanDb> m_lan;
};

void TstLanguage::chineseChangesNothing()
{
    // The stored title differs from the caption 确定, so a title laid over by mistake would show.
    m_lan->AddSet(QStringLiteral("frmTest"), Items{{"cmdOK", "OK"}});
    // Applying and recording are both switched on here; the language setting of 0 outweighs them.
    LanDb::Settings(0, 1, 1);
    auto form = makeForm();
    SetFormLanguage(form.get(), QStringLiteral("frmTest"), form->Caption());
    QCOMPARE(caption(*form, "cmdOK"), QStringLiteral("确定"));
    // The one set and the one item are those of AddSet(), which shows that nothing was recorded.
    QCOMPARE(m_lan->Count(QStringLiteral("FrmList")), 1);
    QCOMPARE(m_lan->Count(QStringLiteral("FrmDetail")), 1);
}

void TstLanguage::recordForm()
{
    // Record without applying: rows are written, but the captions on the form must stay as they
    // are.
    LanDb::Settings(1, 0, 1);
    auto form = makeForm();
    SetFormLanguage(form.get(), QStringLiteral("frmTest"), form->Caption());
    QCOMPARE(m_lan->Count(QStringLiteral("FrmList"), QStringLiteral("Code='frmTest' And Name='测试' And OrderNo=ID")), 1);
    // The form, lblName, cmdOK, chkAutoGroup, lblframeParentTop, fraMain,
    // lblInner (inside the frame) and the array lblPart once; not the text or option box.
    QCOMPARE(m_lan->Count(QStringLiteral("FrmDetail")), 8);
    QCOMPARE(m_lan->Count(QStringLiteral("FrmDetail"), QStringLiteral("Code='cmdOK' And Name='确定' And Caption='确定' "
                                                                      "And Title='OK' And OrderNo=ID")),
             1);
    // A new row gets a title made from the name of the item: frmTest loses its prefix and gives
    // Test, lblInner gives Inner.
    QCOMPARE(m_lan->Title(QStringLiteral("frmTest"), QStringLiteral("frmTest")), QStringLiteral("Test"));
    QCOMPARE(m_lan->Title(QStringLiteral("frmTest"), QStringLiteral("lblInner")), QStringLiteral("Inner"));
    // Title() answers with this text when there is no row, which keeps an item that was never
    // recorded apart from one with an empty title.
    QCOMPARE(m_lan->Title(QStringLiteral("frmTest"), QStringLiteral("txtCode")), QStringLiteral("<no row>"));
    QCOMPARE(m_lan->Title(QStringLiteral("frmTest"), QStringLiteral("optAll")), QStringLiteral("<no row>"));
    // The identifiers follow on.
    QCOMPARE(dbtest::Scalar(m_lan->Db(), QStringLiteral("Select Max(ID) From FrmDetail")).toInt(), 8);
    // Captions stay Chinese in record mode alone.
    QCOMPARE(caption(*form, "cmdOK"), QStringLiteral("确定"));

    // Again: nothing added, nothing changed.
    form->Controls().Item(QStringLiteral("cmdOK"))->SetCaption(QStringLiteral("好"));
    // Rows that exist are found by their code and left alone, so neither the changed caption 好 nor
    // the other set name may reach them.
    SetFormLanguage(form.get(), QStringLiteral("frmTest"), QStringLiteral("别的"));
    QCOMPARE(m_lan->Count(QStringLiteral("FrmList")), 1);
    QCOMPARE(m_lan->Count(QStringLiteral("FrmList"), QStringLiteral("Name='测试'")), 1);
    QCOMPARE(m_lan->Count(QStringLiteral("FrmDetail")), 8);
    QCOMPARE(m_lan->Count(QStringLiteral("FrmDetail"), QStringLiteral("Code='cmdOK' And Name='确定'")), 1);
}

void TstLanguage::applyForm()
{
    // One item for each case: the form itself, a button, an empty title, a control inside a frame
    // and a hosted caption band. chkAutoGroup has no row on purpose.
    m_lan->AddSet(QStringLiteral("frmTest"),
                  Items{{"frmTest", "Test form"}, {"cmdOK", "OK"}, {"lblName", ""}, {"lblInner", "Inside"},
                        {"scNav", "Navigation"}});
    LanDb::Settings(1, 1, 0);
    auto form = makeForm();
    auto* band = new panes::ShortcutCaption;
    band->SetCaption(QStringLiteral("导航"));
    // The band is a hosted widget and not one of the form's own control types; its item is found
    // by the name given here, scNav.
    form->Host(QStringLiteral("ShortcutCaption"), QStringLiteral("scNav"), band);
    SetFormLanguage(form.get(), QStringLiteral("frmTest"), form->Caption());
    QCOMPARE(form->Caption(), QStringLiteral("Test form"));
    QCOMPARE(caption(*form, "cmdOK"), QStringLiteral("OK"));
    QCOMPARE(caption(*form, "lblName"), QString()); // an empty Title empties the caption
    QCOMPARE(caption(*form, "lblInner"), QStringLiteral("Inside"));
    QCOMPARE(band->Caption(), QStringLiteral("Navigation")); // a shortcut bar's caption band
    QCOMPARE(caption(*form, "chkAutoGroup"), QStringLiteral("自动分组")); // no row: kept
    // A form without a caption set keeps its captions; nothing is recorded.
    auto other = makeForm(QStringLiteral("frmOther"));
    SetFormLanguage(other.get(), QStringLiteral("frmOther"), other->Caption());
    QCOMPARE(caption(*other, "cmdOK"), QStringLiteral("确定"));
    QCOMPARE(m_lan->Count(QStringLiteral("FrmList")), 1);
    // Still the five items of AddSet(): applying alone adds no rows, neither for chkAutoGroup nor
    // for the form without a set.
    QCOMPARE(m_lan->Count(QStringLiteral("FrmDetail")), 5);
}

void TstLanguage::recordAndApply()
{
    LanDb::Settings(1, 1, 1);
    auto form = makeForm();
    // The set does not exist before this call, yet the form shows titles after it. Recording
    // therefore comes before applying, and the titles seen are the ones just made from the names.
    SetFormLanguage(form.get(), QStringLiteral("frmTest"), form->Caption());
    QCOMPARE(form->Caption(), QStringLiteral("Test"));
    QCOMPARE(caption(*form, "cmdOK"), QStringLiteral("OK")); // form items carry no marker
    QCOMPARE(caption(*form, "chkAutoGroup"), QStringLiteral("AutoGroup"));

    // A tree hosted on a form, handed over as its control: node texts get the marker.
    tree::TreeModel treeModel;
    treeModel.Nodes().Add(QString(), tree::tvwLast, QStringLiteral("K1"), QStringLiteral("库存"));
    auto* view = new tree::TreeView(&treeModel);
    forms::HostedControl* hosted = form->Host(QStringLiteral("TreeView"), QStringLiteral("treeRpt"), view, &treeModel);
    // The target is the hosted control, not the tree model, so the tree has to be reached through
    // it.
    SetFormLanguage(hosted, QStringLiteral("AnlyList"), QStringLiteral("报表"));
    const int listID = dbtest::Scalar(m_lan->Db(), QStringLiteral("Select ID From FrmList Where Code='AnlyList'")).toInt();
    // The form's set was recorded first, so the tree's set must have a higher identifier. This
    // also rules out the 0 that a failed look-up converts to.
    QVERIFY(listID > 1);
    // The marker on a tree node is the identifier of the caption set: with an identifier of 2 the
    // node reads K1[2].
    QCOMPARE(treeModel.Nodes().Item(1).Text(), QStringLiteral("K1[%1]").arg(listID));
}

void TstLanguage::titleHints_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isForm");
    QTest::addColumn<QString>("hint");
    QTest::newRow("button") << "cmdOK" << false << "OK";
    QTest::newRow("check box") << "chkAutoGroup" << false << "AutoGroup";
    QTest::newRow("form") << "frmMain" << true << "Main";
    // Every frm goes, not just the one in front: frmDlgfrm becomes Dlg.
    QTest::newRow("every frm of a form") << "frmDlgfrm" << true << "Dlg";
    // The longer prefix has to be taken off as a whole; removing lbl alone would leave
    // frameParentNote.
    QTest::newRow("frame parent label") << "lblframeParentNote" << false << "Note";
    // lbl, cmd and the small chk go wherever they stand, while Chk stays because of its capital
    // letter.
    QTest::newRow("every prefix, case counts") << "lblcmdChkchk" << false << "Chk";
    // The same frm that is removed from the name of a form is kept when the name belongs to a
    // control.
    QTest::newRow("form prefixes stay on controls") << "frmX" << false << "frmX";
}

void TstLanguage::titleHints()
{
    QFETCH(QString, name);
    QFETCH(bool, isForm);
    QFETCH(QString, hint);
    QCOMPARE(LanTitleHint(name, isForm), hint);
}

void TstLanguage::toolbar()
{
    cmdbars::Toolbar bar(QStringLiteral("tbrTop"));
    bar.Buttons().Add(0, QStringLiteral("Save"), QStringLiteral("保存"));
    // A separator and, in the next line, a button without a key: neither gives a row, so four rows
    // are expected from six entries.
    bar.Buttons().Add(0, QStringLiteral("sep1"), QString(), cmdbars::tbrSeparator);
    bar.Buttons().Add(0, QString(), QStringLiteral("无键"));
    cmdbars::ToolbarButton* print = bar.Buttons().Add(0, QStringLiteral("Print"), QStringLiteral("打印"), cmdbars::tbrDropdown);
    print->ButtonMenus().Add(0, QStringLiteral("Pre"), QStringLiteral("预览"));
    print->ButtonMenus().Add(0, QStringLiteral("Dir"), QStringLiteral("直接"));

    LanDb::Settings(1, 0, 1);
    SetFormLanguage(&bar, QStringLiteral("ToolBar"), QStringLiteral("ToolBar"));
    QCOMPARE(m_lan->Count(QStringLiteral("FrmDetail")), 4);
    // The code of a menu item is the key of its button followed by its own key, Print and Pre, so
    // equal keys under two buttons stay apart. The title starts out as this code.
    QCOMPARE(m_lan->Title(QStringLiteral("ToolBar"), QStringLiteral("PrintPre")), QStringLiteral("PrintPre"));
    QCOMPARE(m_lan->Count(QStringLiteral("FrmDetail"), QStringLiteral("Code='PrintDir' And Caption='直接'")), 1);
    QCOMPARE(m_lan->Count(QStringLiteral("FrmDetail"), QStringLiteral("Code='Print' And Caption='打印'")), 1);
    // The rows made in record order: the menu items before their button.
    QCOMPARE(dbtest::Scalar(m_lan->Db(), QStringLiteral("Select Code From FrmDetail Where ID=4")).toString(),
             QStringLiteral("Print"));

    // The titles are changed in the table before the next call, which records as well. They have
    // to survive it, as existing rows are not written again.
    EXEC(m_lan->Db(), QStringLiteral("Update FrmDetail Set Title='Preview' Where Code='PrintPre'"));
    EXEC(m_lan->Db(), QStringLiteral("Update FrmDetail Set Title='Save' Where Code='Save'"));
    LanDb::Settings(1, 1, 1);
    SetFormLanguage(&bar, QStringLiteral("ToolBar"), QStringLiteral("ToolBar"));
    QCOMPARE(bar.Buttons().Item(QStringLiteral("Save"))->Caption(), QStringLiteral("Save")); // no marker on tool bars
    QCOMPARE(print->ButtonMenus().Item(QStringLiteral("Pre"))->Text(), QStringLiteral("Preview"));
    // This title was not edited, so the one recorded from the key replaces 打印.
    QCOMPARE(print->Caption(), QStringLiteral("Print"));
}

void TstLanguage::grid_data()
{
    QTest::addColumn<int>("fixedRows");
    // With two fixed rows the title goes into both heading rows; with none it still goes into row
    // 0 and no further.
    QTest::newRow("two fixed rows") << 2;
    QTest::newRow("no fixed row") << 0;
}

void TstLanguage::grid()
{
    QFETCH(int, fixedRows);
    grid::GridModel g;
    g.SetCols(3);
    g.SetRows(4);
    // Column 0 is fixed. It has the key Sel, but fixed columns are neither recorded nor given a
    // title.
    g.SetFixedCols(1);
    g.SetFixedRows(fixedRows);
    g.SetColKey(0, QStringLiteral("Sel"));
    g.SetColKey(1, QStringLiteral("Code"));
    g.SetColKey(2, QStringLiteral("Name"));
    g.SetTextMatrix(0, 1, QStringLiteral("编码"));
    g.SetTextMatrix(0, 2, QStringLiteral("名称"));
    // Row 2 lies below the headings in both data rows, so this text has to survive.
    g.SetTextMatrix(2, 1, QStringLiteral("数据"));
    m_lan->AddSet(QStringLiteral("grdPage5"), Items{{"Code", "Code No"}});
    LanDb::Settings(1, 1, 0);
    grid::GridView view(&g);
    SetFormLanguage(&view, QStringLiteral("grdPage5"), QStringLiteral("网格设置5"));
    QCOMPARE(g.TextMatrix(0, 1), QStringLiteral("Code No"));
    // Row 1 is a heading only when two rows are fixed; otherwise it is a data row and stays empty.
    QCOMPARE(g.TextMatrix(1, 1), fixedRows == 2 ? QStringLiteral("Code No") : QString());
    QCOMPARE(g.TextMatrix(2, 1), QStringLiteral("数据"));
    QCOMPARE(g.TextMatrix(0, 2), QStringLiteral("名称")); // no row: kept
    // Only the item made by AddSet(): the column Name has no row and gets none while recording is
    // off.
    QCOMPARE(m_lan->Count(QStringLiteral("FrmDetail")), 1);
    // Recorded: the non-fixed columns, coded by key, the caption from row 0.
    LanDb::Settings(1, 0, 1);
    SetFormLanguage(&view, QStringLiteral("grdPage5"), QStringLiteral("网格设置5"));
    QCOMPARE(m_lan->Title(QStringLiteral("grdPage5"), QStringLiteral("Name")), QStringLiteral("Name"));
    QCOMPARE(m_lan->Count(QStringLiteral("FrmDetail"), QStringLiteral("Code='Name' And Caption='名称'")), 1);
    QCOMPARE(m_lan->Title(QStringLiteral("grdPage5"), QStringLiteral("Sel")), QStringLiteral("<no row>"));
    // The row for Code was there before and Name is new, which makes two.
    QCOMPARE(m_lan->Count(QStringLiteral("FrmDetail")), 2);
}

void TstLanguage::commandBars()
{
    cmdbars::CommandBars bars;
    cmdbars::CommandBar* menu = bars.AddMenuBar(QStringLiteral("菜单"));
    menu->Controls().Add(cmdbars::ControlButton, 1001, QStringLiteral("新建"));
    // Nine buttons take the positions 2 to 10, which puts the next one, with identifier 100, at
    // position 11.
    for (int i = 2; i <= 10; ++i)
        menu->Controls().Add(cmdbars::ControlButton, 2000 + i, QStringLiteral("项%1").arg(i));
    menu->Controls().Add(cmdbars::ControlButton, 100, QStringLiteral("另一个"));
    cmdbars::CommandBarControl* file = menu->Controls().Add(cmdbars::ControlPopup, 500, QStringLiteral("文件"));
    file->CommandBar()->Controls().Add(cmdbars::ControlButton, 501, QStringLiteral("打开"));

    LanDb::Settings(1, 0, 1);
    // An item of the menu bar is coded by its identifier followed by its position, counted from 1.
    // The pop-up with identifier 500 stands at 12 and gets 50012; an item inside the pop-up is
    // coded by its identifier alone, here 501.
    SetFormLanguage(&bars, QStringLiteral("CmdBars"), QStringLiteral("菜单"));
    // Identifier 1001 at 1 and identifier 100 at 11 share the code "10011".
    QCOMPARE(m_lan->Count(QStringLiteral("FrmDetail"), QStringLiteral("Code='10011'")), 1);
    // Two controls share this code, and the title comes from the first of them: the code followed
    // by the caption 新建. The button 另一个 adds no row and does not change this one.
    QCOMPARE(m_lan->Title(QStringLiteral("CmdBars"), QStringLiteral("10011")), QStringLiteral("10011新建"));
    QCOMPARE(m_lan->Title(QStringLiteral("CmdBars"), QStringLiteral("50012")), QStringLiteral("50012文件"));
    QCOMPARE(m_lan->Title(QStringLiteral("CmdBars"), QStringLiteral("501")), QStringLiteral("501打开"));
    QCOMPARE(m_lan->Count(QStringLiteral("FrmDetail")), 12); // 10 + 1 shared + the pop-up's item

    EXEC(m_lan->Db(), QStringLiteral("Update FrmDetail Set Title='File' Where Code='50012'"));
    EXEC(m_lan->Db(), QStringLiteral("Update FrmDetail Set Title='Open' Where Code='501'"));
    EXEC(m_lan->Db(), QStringLiteral("Update FrmDetail Set Title='New' Where Code='10011'"));
    LanDb::Settings(1, 1, 1);
    SetFormLanguage(&bars, QStringLiteral("CmdBars"), QStringLiteral("菜单"));
    // The marker on a menu bar item is the item's own code, not the identifier of the caption set
    // as on trees and tabs.
    QCOMPARE(file->Caption(), QStringLiteral("File[50012]"));
    QCOMPARE(file->CommandBar()->Controls().Item(1)->Caption(), QStringLiteral("Open")); // pop-up items: no marker
    QCOMPARE(menu->Controls().Item(1)->Caption(), QStringLiteral("New[10011]"));
    // The button at position 11 takes the title of the row it shares with position 1.
    QCOMPARE(menu->Controls().Item(11)->Caption(), QStringLiteral("New[10011]"));

    LanDb::Settings(1, 1, 0);
    SetFormLanguage(&bars, QStringLiteral("CmdBars"), QStringLiteral("菜单"));
    // Captions are built anew from the stored title at each call, so the marker of the call before
    // disappears and does not pile up.
    QCOMPARE(file->Caption(), QStringLiteral("File"));
}

void TstLanguage::treeListAndTabs()
{
    tree::TreeModel tree;
    tree.Nodes().Add(QString(), tree::tvwLast, QStringLiteral("R1"), QStringLiteral("销售报表"));
    tree.Nodes().Add(QStringLiteral("R1"), tree::tvwChild, QStringLiteral("R2"), QStringLiteral("日报"));
    listview::ListViewModel list;
    list.ListItems().Add(0, QStringLiteral("L1"), QStringLiteral("客户"));
    panes::TabModel tabs;
    tabs.AddTab(QStringLiteral("基本"));
    tabs.AddTab(QStringLiteral("价格"));
    tabs.SetTabData(0, 0);
    // The code of a tab comes from its data value and not from its position: the second tab holds
    // 5 and is recorded as 5K.
    tabs.SetTabData(1, 5);

    LanDb::Settings(1, 0, 1);
    SetFormLanguage(&tree, QStringLiteral("AnlyList"), QStringLiteral("报表"));
    SetFormLanguage(&list, QStringLiteral("lstView3"), QStringLiteral("列表设置3"));
    SetFormLanguage(&tabs, QStringLiteral("NavfrmDocumentTabMain"), QStringLiteral("工作台"));
    QCOMPARE(m_lan->Title(QStringLiteral("AnlyList"), QStringLiteral("R2")), QStringLiteral("R2"));
    // The first title depends on the kind of item: a tree node takes its key, a list item its key
    // and text with a bar between, a tab its code and caption with an underscore.
    QCOMPARE(m_lan->Title(QStringLiteral("lstView3"), QStringLiteral("L1")), QStringLiteral("L1|客户"));
    QCOMPARE(m_lan->Title(QStringLiteral("NavfrmDocumentTabMain"), QStringLiteral("0K")), QStringLiteral("0K_基本"));
    QCOMPARE(m_lan->Title(QStringLiteral("NavfrmDocumentTabMain"), QStringLiteral("5K")), QStringLiteral("5K_价格"));

    EXEC(m_lan->Db(), QStringLiteral("Update FrmDetail Set Title='Daily' Where Code='R2'"));
    EXEC(m_lan->Db(), QStringLiteral("Update FrmDetail Set Title='Customers' Where Code='L1'"));
    EXEC(m_lan->Db(), QStringLiteral("Update FrmDetail Set Title='Prices' Where Code='5K'"));
    // Recording is off and applying is on, so the edited titles are laid over without markers.
    LanDb::Settings(1, 1, 0);
    SetFormLanguage(&tree, QStringLiteral("AnlyList"), QStringLiteral("报表"));
    SetFormLanguage(&list, QStringLiteral("lstView3"), QStringLiteral("列表设置3"));
    SetFormLanguage(&tabs, QStringLiteral("NavfrmDocumentTabMain"), QStringLiteral("工作台"));
    QCOMPARE(tree.Nodes().Item(QStringLiteral("R2")).Text(), QStringLiteral("Daily"));
    QCOMPARE(tree.Nodes().Item(QStringLiteral("R1")).Text(), QStringLiteral("R1")); // the recorded hint
    QCOMPARE(list.ListItems().Item(1).Text(), QStringLiteral("Customers"));
    QCOMPARE(tabs.TabCaption(1), QStringLiteral("Prices"));

    // With the debug switch the marker names the caption set.
    const int tabSet =
        dbtest::Scalar(m_lan->Db(), QStringLiteral("Select ID From FrmList Where Code='NavfrmDocumentTabMain'")).toInt();
    LanDb::Settings(1, 1, 1);
    SetFormLanguage(&tabs, QStringLiteral("NavfrmDocumentTabMain"), QStringLiteral("工作台"));
    // The number is the identifier of the set, looked up just before: with an identifier of 3 the
    // tab would read Prices[3].
    QCOMPARE(tabs.TabCaption(1), QStringLiteral("Prices[%1]").arg(tabSet));
}

void TstLanguage::otherTargets()
{
    LanDb::Settings(1, 0, 1);
    auto form = makeForm();
    // A text box has no items: its caption set is recorded, empty.
    SetFormLanguage(form->Controls().Item(QStringLiteral("txtCode")), QStringLiteral("txtCode"), QStringLiteral("文本"));
    QCOMPARE(m_lan->Count(QStringLiteral("FrmList"), QStringLiteral("Code='txtCode'")), 1);
    // Only the text box was handed over, so the labels and buttons on the same form give no rows.
    QCOMPARE(m_lan->Count(QStringLiteral("FrmDetail")), 0);
    SetFormLanguage(nullptr, QStringLiteral("x"), QStringLiteral("x"));
    // The call with a null target returned before it recorded anything, so the set x does not
    // exist.
    QCOMPARE(m_lan->Count(QStringLiteral("FrmList")), 1);
}

void TstLanguage::billFormRefreshesName()
{
    LanDb::Settings(1, 0, 1);
    dlgOrder bill;
    SetFormLanguage(&bill, QStringLiteral("dlgOrder12"), QStringLiteral("销售单"));
    // Same code, new name: for the bill form the name of the set follows the latest call.
    SetFormLanguage(&bill, QStringLiteral("dlgOrder12"), QStringLiteral("销售退货单"));
    QCOMPARE(m_lan->Count(QStringLiteral("FrmList"), QStringLiteral("Code='dlgOrder12' And Name='销售退货单'")), 1);
    auto form = makeForm();
    SetFormLanguage(form.get(), QStringLiteral("frmTest"), QStringLiteral("一"));
    SetFormLanguage(form.get(), QStringLiteral("frmTest"), QStringLiteral("二"));
    // The counterpart: an ordinary form keeps the name from its first recording, and 二 is ignored.
    QCOMPARE(m_lan->Count(QStringLiteral("FrmList"), QStringLiteral("Code='frmTest' And Name='一'")), 1);
}

void TstLanguage::codesWithQuotes()
{
    LanDb::Settings(1, 1, 1);
    tree::TreeModel tree;
    // A quote in a node key, in the set code and in the set name: all three have to reach the
    // database as data, since pasted into a statement as they are they would end the text early.
    tree.Nodes().Add(QString(), tree::tvwLast, QStringLiteral("O'Neil"), QStringLiteral("客户"));
    SetFormLanguage(&tree, QStringLiteral("tree'Cus"), QStringLiteral("客户'树"));
    // In an SQL text literal two quotes stand for one, so this looks for tree'Cus.
    QCOMPARE(m_lan->Count(QStringLiteral("FrmList"), QStringLiteral("Code='tree''Cus'")), 1);
    QCOMPARE(m_lan->Title(QStringLiteral("tree'Cus"), QStringLiteral("O'Neil")), QStringLiteral("O'Neil"));
    // Only the start is compared, as the identifier in the marker is not looked up here.
    QVERIFY(tree.Nodes().Item(1).Text().startsWith(QStringLiteral("O'Neil[")));
}

void TstLanguage::withoutLanguageDatabase()
{
    CloseSysDbs();
    // Everything is switched on, so only the closed database keeps the captions from changing.
    LanDb::Settings(1, 1, 1);
    auto form = makeForm();
    SetFormLanguage(form.get(), QStringLiteral("frmTest"), form->Caption());
    QCOMPARE(caption(*form, "cmdOK"), QStringLiteral("确定"));
    // Opened without the multi-language switch: an object that is not open.
    SysIni().LanMul = 0;
    // The multi-language switch has to be off at this moment, as the state wanted is a database
    // object that exists but is not open. Language and debug are set again only afterwards.
    OpenDbLan();
    SysIni().LanKind = 1;
    SysIni().LanDebug = 1;
    SetFormLanguage(form.get(), QStringLiteral("frmTest"), form->Caption());
    QCOMPARE(caption(*form, "cmdOK"), QStringLiteral("确定"));
}

void TstLanguage::shippedCaptions()
{
    // The shipped second-language rows load, and each item belongs to a caption set.
    db::Connection c;
    c.SetKind(db::KindFile);
    const QString file = QDir(QFileInfo(m_lan->path()).path()).filePath(QStringLiteral("shipped.sys"));
    // LanDb hands over an empty source and runs the schema itself; with the shipped folder as the
    // source the rows are loaded too. The result is the error text, empty on success.
    QCOMPARE(c.CreateDatabase(file, LanDb::ShippedSource()), QString());
    c.SetSource(file);
    QVERIFY(c.Open());
    // An empty table would let the three checks below pass without testing anything.
    QVERIFY(dbtest::Scalar(c, QStringLiteral("Select Count(*) From FrmDetail")).toInt() > 0);
    QCOMPARE(dbtest::Scalar(c, QStringLiteral("Select Count(*) From FrmDetail Where ObjID Not In (Select ID From FrmList)")).toInt(), 0);
    // A code may occur once in a set: GetLanCaptions() keeps the first row returned, so a second
    // one would never be shown.
    QCOMPARE(dbtest::Scalar(c, QStringLiteral("Select Count(*) From (Select ObjID, Code From FrmDetail Group By ObjID, Code "
                                              "Having Count(*) > 1) T")).toInt(),
             0);
    // Equal counts mean that no identifier is used twice.
    QCOMPARE(dbtest::Scalar(c, QStringLiteral("Select Count(Distinct ID) From FrmDetail")).toInt(),
             dbtest::Scalar(c, QStringLiteral("Select Count(*) From FrmDetail")).toInt());
}

void TstLanguage::shippedCaptionsApplied()
{
    // The shipped language database in place of the empty one: with the second
    // language switched on the login form and the dialog tool bars read English.
    CloseSysDbs();
    // Built under another name beside the fixture's file and then copied into its place.
    const QString shipped = QDir(QFileInfo(m_lan->path()).path()).filePath(QStringLiteral("shipped.sys"));
    db::Connection maker;
    maker.SetKind(db::KindFile);
    QCOMPARE(maker.CreateDatabase(shipped, LanDb::ShippedSource()), QString());
    // The old file has to go first, since QFile::copy() does not overwrite an existing file. The
    // database was closed above for the same exchange.
    QVERIFY(QFile::remove(m_lan->path()));
    QVERIFY(QFile::copy(shipped, m_lan->path()));
    // Set before the database is opened, as OpenDbLan() leaves it closed while the multi-language
    // switch is off.
    LanDb::Settings(1, 1, 0);
    QVERIFY(OpenDbLan());
    // Taken before any form is set up, as the number to compare with at the end.
    const int shippedSets = m_lan->Count(QStringLiteral("FrmList"));

    forms::Form login(QStringLiteral("frmLogin"));
    login.SetCaption(QStringLiteral("登录"));
    login.Create<forms::Label>(QStringLiteral("lblUser"))->SetCaption(QStringLiteral("用户名："));
    login.Create<forms::CheckBox>(QStringLiteral("chkIsSave"))->SetCaption(QStringLiteral("记住密码"));
    login.Create<forms::CommandButton>(QStringLiteral("cmdOK"))->SetCaption(QStringLiteral("确定(&Y)"));
    login.Create<forms::Label>(QStringLiteral("lblOther"))->SetCaption(QStringLiteral("其他"));
    SetFormLanguage(&login, QStringLiteral("frmLogin"), login.Caption());
    QCOMPARE(login.Caption(), QStringLiteral("Login"));
    QCOMPARE(caption(login, "lblUser"), QStringLiteral("User:"));
    QCOMPARE(caption(login, "chkIsSave"), QStringLiteral("Remember password"));
    // The whole caption is replaced, access key included: the shipped title has its own ampersand,
    // so the key moves from Y to O.
    QCOMPARE(caption(login, "cmdOK"), QStringLiteral("&OK"));
    QCOMPARE(caption(login, "lblOther"), QStringLiteral("其他")); // no row: stays

    cmdbars::Toolbar bar;
    bar.Buttons().Add(0, QStringLiteral("Add"), QStringLiteral("增加"));
    SetFormLanguage(&bar, QStringLiteral("ToolBar"), QStringLiteral("ToolBar"));
    QCOMPARE(bar.Buttons().Item(1)->Caption(), QStringLiteral("Add"));

    // Back to Chinese: a form set up afterwards keeps its captions, and nothing was recorded.
    LanDb::Settings(0, 1, 0);
    // A new form is needed, as the first one already carries the English texts.
    forms::Form again(QStringLiteral("frmLogin"));
    again.SetCaption(QStringLiteral("登录"));
    SetFormLanguage(&again, QStringLiteral("frmLogin"), again.Caption());
    QCOMPARE(again.Caption(), QStringLiteral("登录"));
    // Two forms and a tool bar were handled with recording off, so the number of sets has to be
    // what it was after opening.
    QCOMPARE(m_lan->Count(QStringLiteral("FrmList")), shippedSets);
}

// The slots build forms and views, which need the application object that this macro makes.
QTEST_MAIN(TstLanguage)
#include "tst_language.moc"
