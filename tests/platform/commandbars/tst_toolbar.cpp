// The tool bar model: keyed buttons, pictures, clicks by style, drop-down menus.
#include "RtErrorCheck.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/runtime/Error.h"
#include "platform/ui/ImageList.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>

using namespace cmdbars;

namespace {

// One flat colour throughout, so a single sampled pixel later tells which picture of the list a
// button has taken.
QImage picture(QColor colour)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, so without the fill the colour comparisons would
    // read random data.
    image.fill(colour);
    return image;
}

// The top tool bar of a browse window: buttons, a separator, a drop-down.
void fill(Toolbar& bar)
{
    // Position 0 appends, so the five buttons take positions 1 to 5 in the order of these calls.
    bar.Buttons().Add(0, QStringLiteral("Add"), QStringLiteral("增加"));
    bar.Buttons().Add(0, QStringLiteral("Edit"), QStringLiteral("修改"));
    bar.Buttons().Add(0, QStringLiteral("sep1"), {}, tbrSeparator);
    ToolbarButton* print = bar.Buttons().Add(0, QStringLiteral("PrintPreview"), QStringLiteral("打印"), tbrDropdown);
    print->ButtonMenus().Add(0, QStringLiteral("PrintDirect"), QStringLiteral("直接打印"));
    print->ButtonMenus().Add(0, QStringLiteral("PrintSet"), QStringLiteral("报表设置"));
    bar.Buttons().Add(0, QStringLiteral("Exit"), QStringLiteral("退出"));
}

} // namespace

// Each slot builds its own Toolbar, so no state passes from one test to the next. No window is
// needed: clicks are made with ClickButton() and ClickButtonMenu() on the model, and QSignalSpy
// records what it raises.
class TestToolbar : public QObject {
    Q_OBJECT
private slots:
    void buttonsByPositionAndKey()
    {
        Toolbar bar(QStringLiteral("tbrTop"));
        fill(bar);
        // The separator counts as a button too: Add, Edit, sep1, PrintPreview and Exit make 5.
        QCOMPARE(bar.Buttons().Count(), 5);
        // A button added in front moves the others on.
        ToolbarButton* first = bar.Buttons().Add(1, QStringLiteral("ZCJT"), QStringLiteral("资产计提"));
        // Positions start at 1. The insertion pushes Add from 1 to 2 and Exit from 5 to 6.
        QCOMPARE(first->Index(), 1);
        QCOMPARE(bar.Buttons().Item(QStringLiteral("Add"))->Index(), 2);
        QCOMPARE(bar.Buttons().Item(6)->Key(), QStringLiteral("Exit"));
        // Keys ignore case, for look-up and for uniqueness.
        QCOMPARE(bar.Buttons().Item(QStringLiteral("printpreview"))->Caption(), QStringLiteral("打印"));
        QVERIFY(bar.Buttons().Exists(QStringLiteral("EDIT")));
        QCOMPARE(ErrorOf([&] { bar.Buttons().Add(0, QStringLiteral("edit")); }), int(rt::errKeyNotUnique));
        QCOMPARE(ErrorOf([&] { bar.Buttons().Item(QStringLiteral("Audit")); }), int(rt::errElementNotFound));
        // With six buttons the valid positions are 1 to 6, so 0 and 7 are the nearest ones outside
        // at either end.
        QCOMPARE(ErrorOf([&] { bar.Buttons().Item(0); }), int(rt::errElementNotFound));
        QCOMPARE(ErrorOf([&] { bar.Buttons().Item(7); }), int(rt::errElementNotFound));
        // A bad position for an insertion is reported as an invalid call, unlike a bad position
        // for a look-up, which counts as an element not found.
        QCOMPARE(ErrorOf([&] { bar.Buttons().Add(8, QStringLiteral("x")); }), int(rt::errInvalidCall));
        // Renaming keeps the same rule as adding: "ADD" clashes with the key "Add" of another
        // button although the case differs.
        QCOMPARE(ErrorOf([&] { bar.Buttons().Item(QStringLiteral("Edit"))->SetKey(QStringLiteral("ADD")); }),
                 int(rt::errKeyNotUnique));
        // The refused calls must leave nothing behind: five buttons from fill() and the one put in
        // front make 6.
        QCOMPARE(bar.Buttons().Count(), 6);
        // Buttons without a key do not clash with each other.
        bar.Buttons().Add(0, {}, {}, tbrSeparator);
        bar.Buttons().Add(0, {}, {}, tbrSeparator);
        QCOMPARE(bar.Buttons().Count(), 8);
        // Add stood at 2 behind ZCJT, so once it is removed Edit moves from 3 to 2.
        bar.Buttons().Remove(QStringLiteral("add"));
        QCOMPARE(bar.Buttons().Item(2)->Key(), QStringLiteral("Edit"));
        QVERIFY(!bar.Buttons().Exists(QStringLiteral("Add")));
    }

    void picturesFromTheImageList()
    {
        // The bar is given the address of this list, so the list is declared first and thus
        // destroyed after the bar. Its positions are 1 red, 2 blue and 3 green.
        ui::ImageList icons(QStringLiteral("icons"));
        icons.Add(picture(Qt::red), QStringLiteral("Add"));
        icons.Add(picture(Qt::blue), QStringLiteral("Edit"));
        icons.Add(picture(Qt::green), QStringLiteral("Exit"));
        Toolbar bar;
        // Before the list is attached pictures are taken as they come.
        bar.Buttons().Add(0, QStringLiteral("Add"), QStringLiteral("增加"), tbrDefault, QStringLiteral("Unknown"));
        bar.Buttons().Add(0, QStringLiteral("Edit"), QStringLiteral("修改"));
        bar.Buttons().Add(0, QStringLiteral("sep"), {}, tbrSeparator);
        bar.Buttons().Add(0, QStringLiteral("Print"), QStringLiteral("打印"));
        bar.Buttons().Add(0, QStringLiteral("Exit"), QStringLiteral("退出"));
        bar.SetImageList(&icons);
        // "Unknown" was accepted before and is not in the list. Attaching the list raises no error
        // for it; the button simply has no icon.
        QVERIFY(bar.ButtonIcon(*bar.Buttons().Item(1)).isNull());

        // Each button with a key, separators excepted, takes the picture of
        // its key; one the list lacks fails and keeps what it had.
        QStringList failed;
        for (int i = 1; i <= bar.Buttons().Count(); ++i) {
            ToolbarButton* b = bar.Buttons().Item(i);
            // The separator here does have a key, "sep", so testing for an empty key is not
            // enough. Without the style test "sep" would be looked up and land among the failures.
            if (b->Key().isEmpty() || b->Style() == tbrSeparator)
                continue;
            try {
                b->SetImage(b->Key());
            } catch (const rt::Error& e) {
                QCOMPARE(e.number(), int(rt::errElementNotFound));
                failed << b->Key();
            }
        }
        QCOMPARE(failed, QStringList{QStringLiteral("Print")});
        // Print had no picture before the failed call, so what it keeps is an invalid QVariant and
        // not the refused key.
        QCOMPARE(bar.Buttons().Item(QStringLiteral("Print"))->Image(), QVariant());
        QCOMPARE(bar.ButtonIcon(*bar.Buttons().Item(QStringLiteral("Edit"))).pixmap(16).toImage().pixelColor(2, 2),
                 QColor(Qt::blue));
        // A position in the list works as well; 0 shows none.
        ToolbarButton* exit = bar.Buttons().Item(QStringLiteral("Exit"));
        // Exit held the green picture of its own key until now, so red shows that position 1 has
        // replaced it.
        exit->SetImage(1);
        QCOMPARE(bar.ButtonIcon(*exit).pixmap(16).toImage().pixelColor(2, 2), QColor(Qt::red));
        // The list has three pictures, so 4 is the first position past its end.
        QCOMPARE(ErrorOf([&] { exit->SetImage(4); }), int(rt::errElementNotFound));
        exit->SetImage(0);
        QVERIFY(bar.ButtonIcon(*exit).isNull());
    }

    // Qt Test runs clicks() once for each row. The column raised stands both for the result of
    // ClickButton() and for whether the signal comes; valueAfter is the button's value once the
    // click is over.
    void clicks_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("valueBefore");
        QTest::addColumn<bool>("raised");
        QTest::addColumn<int>("valueAfter");
        QTest::newRow("plain") << int(tbrDefault) << true << true << 0 << true << 0;
        QTest::newRow("disabled") << int(tbrDefault) << false << true << 0 << false << 0;
        QTest::newRow("hidden") << int(tbrDefault) << true << false << 0 << false << 0;
        QTest::newRow("check goes down") << int(tbrCheck) << true << true << 0 << true << 1;
        QTest::newRow("check comes up") << int(tbrCheck) << true << true << 1 << true << 0;
        QTest::newRow("disabled check keeps its value") << int(tbrCheck) << false << true << 1 << false << 1;
        // A check button toggles, but a group button that is already down stays at 1 when clicked,
        // and the click is still raised.
        QTest::newRow("group stays down") << int(tbrButtonGroup) << true << true << 1 << true << 1;
        QTest::newRow("separator") << int(tbrSeparator) << true << true << 0 << false << 0;
        QTest::newRow("placeholder") << int(tbrPlaceholder) << true << true << 0 << false << 0;
        QTest::newRow("drop-down main part") << int(tbrDropdown) << true << true << 0 << true << 0;
    }
    void clicks()
    {
        QFETCH(int, style);
        QFETCH(bool, enabled);
        QFETCH(bool, visible);
        QFETCH(int, valueBefore);
        QFETCH(bool, raised);
        QFETCH(int, valueAfter);
        Toolbar bar;
        ToolbarButton* b = bar.Buttons().Add(0, QStringLiteral("k"), QStringLiteral("c"), style);
        // The state is set before the spy is attached, and the value before the button is disabled
        // or hidden, so the rows differ in nothing but the click itself.
        b->SetValue(valueBefore);
        b->SetEnabled(enabled);
        b->SetVisible(visible);
        QSignalSpy spy(&bar, &Toolbar::ButtonClick);
        // The button was added as "k", so the click has to find its key regardless of case.
        QCOMPARE(bar.ClickButton(QStringLiteral("K")), raised);
        QCOMPARE(spy.count(), raised ? 1 : 0);
        if (raised)
            QCOMPARE(spy.at(0).at(0).value<ToolbarButton*>(), b);
        // Check and group buttons are compared with the table; for the other styles the value is
        // expected to be 0 whatever the row says.
        QCOMPARE(b->Value(), style == tbrCheck || style == tbrButtonGroup ? valueAfter : 0);
    }

    void groupButtonsReleaseTheirGroupOnly()
    {
        Toolbar bar;
        for (const char* key : {"a", "b", "c"})
            bar.Buttons().Add(0, QString::fromLatin1(key), {}, tbrButtonGroup);
        // The separator divides the group buttons: a, b and c form one group, x another.
        bar.Buttons().Add(0, QStringLiteral("sep"), {}, tbrSeparator);
        bar.Buttons().Add(0, QStringLiteral("x"), {}, tbrButtonGroup);
        // x is pressed beforehand, so a release that reached across the separator would show as a
        // changed value.
        bar.Buttons().Item(QStringLiteral("x"))->SetValue(tbrPressed);
        bar.ClickButton(QStringLiteral("a"));
        bar.ClickButton(QStringLiteral("c"));
        // The click on a pressed it and the click on c released it again, as both are in one
        // group.
        QCOMPARE(bar.Buttons().Item(QStringLiteral("a"))->Value(), int(tbrUnpressed));
        QCOMPARE(bar.Buttons().Item(QStringLiteral("c"))->Value(), int(tbrPressed));
        QCOMPARE(bar.Buttons().Item(QStringLiteral("x"))->Value(), int(tbrPressed));
        // A disabled tool bar takes no click at all.
        bar.SetEnabled(false);
        // a is up at this point, so a click that got through would press it and change its value
        // to 1.
        QVERIFY(!bar.ClickButton(QStringLiteral("a")));
        QCOMPARE(bar.Buttons().Item(QStringLiteral("a"))->Value(), int(tbrUnpressed));
        // Nor does a hidden one: its buttons cannot be reached.
        bar.SetEnabled(true);
        // The bar is enabled again first, so that being hidden is the one reason left for the
        // refusal.
        bar.SetVisible(false);
        QSignalSpy clicks(&bar, &Toolbar::ButtonClick);
        QVERIFY(!bar.ClickButton(QStringLiteral("a")));
        QCOMPARE(bar.Buttons().Item(QStringLiteral("a"))->Value(), int(tbrUnpressed));
        QCOMPARE(clicks.count(), 0);
    }

    void dropDownMenus()
    {
        Toolbar bar;
        fill(bar);
        ToolbarButton* print = bar.Buttons().Item(QStringLiteral("PrintPreview"));
        ButtonMenuCollection& menus = print->ButtonMenus();
        QCOMPARE(menus.Count(), 2);
        menus.Add(1, QStringLiteral("relxsdd"), QStringLiteral("引用销售订单"));
        // The entry put in at 1 moves PrintDirect to 2 and PrintSet to 3.
        QCOMPARE(menus.Item(QStringLiteral("PRINTSET"))->Index(), 3);
        QCOMPARE(menus.Item(2)->Parent(), print);
        QCOMPARE(ErrorOf([&] { menus.Add(0, QStringLiteral("printdirect")); }), int(rt::errKeyNotUnique));
        QCOMPARE(ErrorOf([&] { menus.Item(QStringLiteral("nothing")); }), int(rt::errElementNotFound));

        QSignalSpy clicked(&bar, &Toolbar::ButtonMenuClick);
        QSignalSpy buttons(&bar, &Toolbar::ButtonClick);
        // Each entry gets a different state: one hidden, one disabled, one with a new text. The
        // new text leaves the key as it is, so PrintDirect is still found by it.
        menus.Item(QStringLiteral("relxsdd"))->SetVisible(false);
        menus.Item(QStringLiteral("PrintSet"))->SetEnabled(false);
        menus.Item(QStringLiteral("PrintDirect"))->SetText(QStringLiteral("立即打印"));
        QVERIFY(!bar.ClickButtonMenu(QStringLiteral("PrintPreview"), QStringLiteral("relxsdd")));
        QVERIFY(!bar.ClickButtonMenu(QStringLiteral("PrintPreview"), QStringLiteral("PrintSet")));
        QVERIFY(bar.ClickButtonMenu(QStringLiteral("printpreview"), QStringLiteral("printdirect")));
        QCOMPARE(clicked.count(), 1);
        ButtonMenu* chosen = clicked.at(0).at(0).value<ButtonMenu*>();
        QCOMPARE(chosen->Key(), QStringLiteral("PrintDirect"));
        QCOMPARE(chosen->Text(), QStringLiteral("立即打印"));
        QCOMPARE(chosen->Parent()->Key(), QStringLiteral("PrintPreview"));
        // A choice from the menu raises ButtonMenuClick alone; the button that owns the menu
        // reports no click of its own.
        QCOMPARE(buttons.count(), 0);

        // Made a plain button, its menu can no longer be chosen; a disabled button neither.
        print->SetStyle(tbrDefault);
        QVERIFY(!bar.ClickButtonMenu(QStringLiteral("PrintPreview"), QStringLiteral("PrintDirect")));
        // The style is put back before the button is disabled, so that each of the two refusals
        // has a single cause.
        print->SetStyle(tbrDropdown);
        print->SetEnabled(false);
        QVERIFY(!bar.ClickButtonMenu(QStringLiteral("PrintPreview"), QStringLiteral("PrintDirect")));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(ErrorOf([&] { print->SetStyle(6); }), int(rt::errInvalidCall));
    }

    void changesAreAnnounced()
    {
        Toolbar bar;
        fill(bar);
        // The spy is attached after fill(), so the signals of building the bar are not counted.
        QSignalSpy changed(&bar, &Toolbar::Changed);
        bar.Buttons().Item(QStringLiteral("Edit"))->SetVisible(false);
        bar.Buttons().Item(QStringLiteral("Edit"))->SetVisible(false); // no change
        // A change to a menu entry is announced by the tool bar as well, not just changes to its
        // buttons.
        bar.Buttons().Item(QStringLiteral("PrintPreview"))->ButtonMenus().Item(1)->SetEnabled(false);
        bar.Buttons().Item(QStringLiteral("Add"))->SetCaption(QStringLiteral("新增"));
        // Hiding Edit, disabling the menu entry and the new caption make 3; hiding Edit a second
        // time adds nothing.
        QCOMPARE(changed.count(), 3);
    }
};

// The test class is declared in a .cpp file, so the moc output has to be included after it;
// without that the link fails for want of its meta-object code.
QTEST_MAIN(TestToolbar)
#include "tst_toolbar.moc"
