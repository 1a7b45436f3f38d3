// Control fonts after the interface font size, and the caption look-up of
// one caption set.
#include "LanFixture.h"
#include "core/ui/CtrlFont.h"
#include "core/Settings.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/forms/Form.h"
#include "platform/grid/GridView.h"
#include "platform/listview/ListView.h"
#include "platform/panes/ShortcutBar.h"
#include "platform/panes/TabControl.h"
#include "platform/runtime/Error.h"
#include "platform/tree/TreeView.h"
#include "trees/forms/TreeLanguage.h"

using lantest::LanDb;

// The font size setting is shared by the whole run. The font slots set it themselves before they
// call LoadCtrlFont(), and cleanup() puts the standard size back.
class TstCtrlFont : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallTreeLanguage(); }
    // Runs after each slot and each data row, failed ones included. Without it the LargeSize of
    // commandBars() would still be set for whatever runs next.
    void cleanup() { SysSetting().SysFontSize = QStringLiteral("NormalSize"); }
    void captions();
    void fontSizes_data();
    void fontSizes();
    void commandBars();
    void standardSizeGivesTheDesignBack_data();
    void standardSizeGivesTheDesignBack();
};

void TstCtrlFont::captions()
{
    LanDb lan;
    // An empty text means that the database was made. Checked first, so a failed setup shows its
    // own message and not a wrong caption further down.
    QCOMPARE(lan.made(), QString());
    // Three rows but two different codes: the second cmdOK must not replace the first, and the
    // empty title must still get an entry.
    const int id = lan.AddSet(QStringLiteral("frmA"), {{"cmdOK", "OK"}, {"cmdOK", "Okay"}, {"lblName", ""}});
    const QHash<QString, QString> c = GetLanCaptions(id);
    QCOMPARE(c.size(), 2);
    QCOMPARE(c.value(QStringLiteral("cmdOK")), QStringLiteral("OK")); // the first row returned wins
    // Asked with contains(), because value() would give an empty string both for an empty title
    // and for an absent key.
    QVERIFY(c.contains(QStringLiteral("lblName")));
    QVERIFY(!c.contains(QStringLiteral("cmdok"))); // keys compare with case
    QVERIFY(GetLanCaptions(id + 50).isEmpty());
    // Closed while the fixture still lives: an unknown set gives an empty result, but a look-up
    // without an open database raises an error.
    CloseSysDbs();
    QVERIFY_THROWS_EXCEPTION(rt::Error, GetLanCaptions(id));
}

void TstCtrlFont::fontSizes_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<double>("size"); // 0: nothing changes
    QTest::newRow("NormalSize") << "NormalSize" << 0.0;
    QTest::newRow("MiddleSize") << "MiddleSize" << 11.0;
    QTest::newRow("LargeSize") << "LargeSize" << 13.0;
    // A value that is none of the known names counts as the standard size and must neither fail
    // nor change a font.
    QTest::newRow("an edited value") << "HugeSize" << 0.0;
}

void TstCtrlFont::fontSizes()
{
    QFETCH(QString, setting);
    QFETCH(double, size);
    SysSetting().SysFontSize = setting;
    forms::Form form(QStringLiteral("frmFonts"));
    auto* label = form.Create<forms::Label>(QStringLiteral("lblName"));
    auto* option = form.Create<forms::OptionButton>(QStringLiteral("optAll"));
    auto* check = form.Create<forms::CheckBox>(QStringLiteral("chkAll"));
    auto* button = form.Create<forms::CommandButton>(QStringLiteral("cmdOK"));
    auto* frame = form.Create<forms::Frame>(QStringLiteral("fraMain"));
    auto* tab = form.Create<forms::PictureBox>(QStringLiteral("picTab"), frame);
    // The label sits in a picture box inside a frame, so the walk has to go down two containers,
    // through the picture box that keeps its own font.
    auto* inner = form.Create<forms::Label>(QStringLiteral("lblInner"), tab);
    auto* text = form.Create<forms::TextBox>(QStringLiteral("txtCode"));
    grid::GridModel grid;
    tree::TreeModel tree;
    listview::ListViewModel list;
    panes::TabModel tabs;
    cmdbars::Toolbar bar(QStringLiteral("tbrTop"));
    form.Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdPage"), new grid::GridView(&grid), &grid);
    form.Host(QStringLiteral("TreeView"), QStringLiteral("treeNav"), new tree::TreeView(&tree), &tree);
    form.Host(QStringLiteral("ListView"), QStringLiteral("lstNav"), new listview::ListView(&list), &list);
    form.Host(QStringLiteral("TabStrip"), QStringLiteral("TabProp"), new panes::TabControl(&tabs), &tabs);
    form.Host(QStringLiteral("Toolbar"), QStringLiteral("tbrTop"), new cmdbars::ToolbarView(&bar), &bar);
    auto* band = new panes::ShortcutCaption;
    const double bandSize = band->font().pointSizeF();
    form.Host(QStringLiteral("ShortcutCaption"), QStringLiteral("scCaption"), band);
    // The sizes are read before the call. They are the expected values for what must not change,
    // and for everything in the rows with size 0.
    const double textSize = text->Font().Size;
    const double gridSize = grid.FontSize(), treeSize = tree.FontSize(), listSize = list.FontSize();
    const double tabSize = tabs.FontSize();
    const double designed = label->Font().Size;

    LoadCtrlFont(&form);
    // At LargeSize this is 13 for each control in the list; in the rows with size 0 it is the size
    // the label started with, which the others share.
    const double want = size > 0 ? size : designed;
    for (forms::Control* c : QList<forms::Control*>{label, option, check, button, frame, inner})
        QCOMPARE(c->Font().Size, want);
    QCOMPARE(text->Font().Size, textSize);
    QCOMPARE(tab->Font().Size, designed); // picture boxes keep their font
    // QCOMPARE wants both sides of one type, hence the conversion to double.
    QCOMPARE(double(grid.FontSize()), size > 0 ? size : gridSize);
    QCOMPARE(tree.FontSize(), size > 0 ? size : treeSize);
    QCOMPARE(list.FontSize(), size > 0 ? size : listSize);
    QCOMPARE(double(tabs.FontSize()), size > 0 ? size : tabSize);
    QCOMPARE(band->font().pointSizeF(), bandSize);

    // One control on its own.
    grid::GridModel alone;
    const double aloneSize = alone.FontSize();
    // A model can be handed over directly, with no form or view around it, and follows the same
    // sizes as one hosted on a form.
    LoadCtrlFont(&alone);
    QCOMPARE(double(alone.FontSize()), size > 0 ? size : aloneSize);
    // A null target has to return quietly; reaching the end of the slot is the whole check.
    LoadCtrlFont(nullptr);
}

void TstCtrlFont::commandBars()
{
    SysSetting().SysFontSize = QStringLiteral("LargeSize");
    cmdbars::CommandBars bars;
    cmdbars::CommandBar* menu = bars.AddMenuBar(QStringLiteral("菜单"));
    cmdbars::CommandBarControl* newOne = menu->Controls().Add(cmdbars::ControlButton, 1001, QStringLiteral("新建"));
    cmdbars::CommandBarControl* file = menu->Controls().Add(cmdbars::ControlPopup, 500, QStringLiteral("文件"));
    // The levels are: newOne and file on the menu bar, open in the pop-up of file, deep in the
    // pop-up of open. The size reaches the first two levels.
    cmdbars::CommandBarControl* open = file->CommandBar()->Controls().Add(cmdbars::ControlPopup, 501, QStringLiteral("打开"));
    cmdbars::CommandBarControl* deep = open->CommandBar()->Controls().Add(cmdbars::ControlButton, 502, QStringLiteral("最近"));
    LoadCtrlFont(&bars);
    QCOMPARE(newOne->FontSize(), 13.0);
    QCOMPARE(file->FontSize(), 13.0);
    QCOMPARE(open->FontSize(), 13.0);
    // 0.0 shows that the control was given no size of its own.
    QCOMPARE(deep->FontSize(), 0.0); // one level of pop-ups only
}

void TstCtrlFont::standardSizeGivesTheDesignBack_data()
{
    QTest::addColumn<QStringList>("before"); // the sizes set up on the way
    QTest::newRow("from 大字体") << QStringList{QStringLiteral("LargeSize")};
    // Going through two sizes shows that the design is kept from before the first change: the
    // return must not end at the 13 points of the first step.
    QTest::newRow("from 中等 over 大字体") << QStringList{QStringLiteral("LargeSize"), QStringLiteral("MiddleSize")};
}

// A form set up at a larger size (a window kept between openings) and set up
// again at the standard size has its design layout and fonts back, its grids
// included; a form set up at the standard size alone keeps what it has.
void TstCtrlFont::standardSizeGivesTheDesignBack()
{
    QFETCH(QStringList, before);
    forms::Form form(QStringLiteral("frmFonts"));
    form.Move(0, 0, 6000, 4000);
    auto* label = form.Create<forms::Label>(QStringLiteral("lblName"));
    label->Move(120, 240, 1500, 300);
    auto* title = form.Create<forms::Label>(QStringLiteral("lblTitle"));
    // One label gets a size of its own, so the way back has to restore each control's own font and
    // not one size for all.
    forms::FontSpec big = title->Font();
    big.Size = 12;
    title->SetFont(big);
    auto* button = form.Create<forms::CommandButton>(QStringLiteral("cmdOK"));
    button->Move(4500, 3300, 1200, 400);
    grid::GridModel grid;
    form.Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdPage"), new grid::GridView(&grid), &grid);
    form.Load(); // takes the design bounds
    const double labelSize = label->Font().Size;
    const double gridSize = grid.FontSize();
    // Places are noted after Load() and before the first change of size, as these are what the
    // return is measured against.
    const QRect labelPlace(label->Left(), label->Top(), label->Width(), label->Height());
    const QRect buttonPlace(button->Left(), button->Top(), button->Width(), button->Height());

    for (const QString& setting : before) {
        SysSetting().SysFontSize = setting;
        LoadCtrlFont(&form);
    }
    // Makes sure that the form and the grid really grew; otherwise the checks of the way back
    // would pass without anything having changed.
    QVERIFY(form.LayoutScale() > 1);
    QVERIFY(form.Width() > 6000);
    QVERIFY(grid.LayoutScale() > 1);

    SysSetting().SysFontSize = QStringLiteral("NormalSize");
    LoadCtrlFont(&form);
    QCOMPARE(form.LayoutScale(), 1.0);
    QCOMPARE(form.Width(), 6000);
    QCOMPARE(form.Height(), 4000);
    QCOMPARE(label->Font().Size, labelSize);
    QCOMPARE(title->Font().Size, 12.0);
    QCOMPARE(button->Font().Size, labelSize);
    QCOMPARE(double(grid.FontSize()), gridSize);
    QCOMPARE(grid.LayoutScale(), 1.0);
    // QRect holds whole numbers, so a place that was scaled up and back may end one unit off: 4500
    // may come back as 4499 or 4501.
    auto near = [](const QRect& a, const QRect& b) {
        return qAbs(a.x() - b.x()) <= 1 && qAbs(a.y() - b.y()) <= 1 && qAbs(a.width() - b.width()) <= 1 &&
               qAbs(a.height() - b.height()) <= 1;
    };
    QVERIFY(near(QRect(label->Left(), label->Top(), label->Width(), label->Height()), labelPlace));
    QVERIFY(near(QRect(button->Left(), button->Top(), button->Width(), button->Height()), buttonPlace));

    // Once more at the standard size: nothing moves; an operator's smaller
    // window stays as he made it.
    form.Move(0, 0, 5000, 3000);
    // The form is already at the standard size, so this call must not bring back the design's 6000
    // by 4000.
    LoadCtrlFont(&form);
    QCOMPARE(form.Width(), 5000);
    QCOMPARE(form.Height(), 3000);
}

// Forms and views are widgets, so the slots need the application object that this macro makes.
QTEST_MAIN(TstCtrlFont)
#include "tst_ctrlfont.moc"
