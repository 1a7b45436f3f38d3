// The control models on their own, without a form or a widget: text boxes,
// combo boxes, check boxes, date pickers, up-down controls and timers, and
// key handlers that change or swallow the key.
#include "RtErrorCheck.h"
#include "platform/forms/Intrinsics.h"
#include "platform/runtime/Error.h"
#include "platform/ui/KeyCodes.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <functional>

using namespace forms;
using ComboOp = std::function<void(ComboBox&)>;
// Drives each control model the way code does, through setters, and the way an operator does,
// through TypeText, PressKey and the Operator calls, then checks the resulting state and the
// signals raised. Every test builds its own controls, so nothing carries over between tests or
// data rows. Signal spies are mostly created after the setup, which keeps the setup's own signals
// out of the counts. ErrorOf runs a call and gives the number of the runtime error it raised, or 0
// when it raised none.
Q_DECLARE_METATYPE(ComboOp)

class TestControls : public QObject {
    Q_OBJECT
private slots:
    // QtTest pairs a slot with the one of the same name plus _data and runs it once per row.
    // Renaming only one of the two breaks the pair, and QFETCH then finds no data.
    void typeNames_data();
    void typeNames();

    void textBoxEditing_data();
    void textBoxEditing();
    void textBoxSelection();
    void changedKeyCodes();
    void changedKeyCodeOfTypedText_data();
    void changedKeyCodeOfTypedText();

    void comboEntries();
    void comboListStyle();
    void comboEditableText();
    void comboErrors_data();
    void comboErrors();

    void checkBoxValues_data();
    void checkBoxValues();
    void checkBoxOperator();

    void pickerText_data();
    void pickerText();
    void pickerNullValue();
    void pickerOverCell();

    void upDownSteps_data();
    void upDownSteps();
    void upDownBuddy();
    void upDownChangeSeesBuddy();

    void timer();
};

void TestControls::typeNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind"); // -1: unknown
    QTest::newRow("bare") << "TextBox" << int(Kind::TextBox);
    QTest::newRow("intrinsic class id") << "VB.CommandButton" << int(Kind::CommandButton);
    QTest::newRow("common controls class id") << "MSComCtl2.DTPicker" << int(Kind::DTPicker);
    QTest::newRow("up-down") << "MSComCtl2.UpDown" << int(Kind::UpDown);
    QTest::newRow("any case") << "combobox" << int(Kind::ComboBox);
    // KindFromTypeName gives an empty optional for this name. The test turns that into -1, so one
    // int column serves both known and unknown names.
    QTest::newRow("unknown") << "VSFlexGrid" << -1;
}

void TestControls::typeNames()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    const std::optional<Kind> k = KindFromTypeName(name);
    QCOMPARE(k ? int(*k) : -1, kind);
    // Without this guard the unknown row would dereference an empty optional. The round trip
    // compares kinds and not texts, so "combobox" may come back in another spelling as long as it
    // leads to the same kind.
    if (k)
        QCOMPARE(KindFromTypeName(TypeName(*k)), k); // the type name leads back to the kind
}

void TestControls::textBoxEditing_data()
{
    // A row gives the box's starting state, then the typed text, then the keys. The typed text
    // goes in before the keys, and the expected values count on that order. A maxLength of 0 sets
    // no limit.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<bool>("multiLine");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("selAfter");

    // A named empty list, since the value streamed into a row must have exactly the type its
    // column was declared with.
    const QList<int> none;
    QTest::newRow("types at the caret") << "ac" << 1 << 0 << false << 0 << false << "b" << none << "abc" << 2;
    // The selection covers positions 1 to 3, "ell". The X takes its place and the caret lands
    // behind it: 1 + 1 = 2.
    QTest::newRow("replaces the selection") << "hello" << 1 << 3 << false << 0 << false << "X" << none << "hXo" << 2;
    QTest::newRow("backspace") << "abc" << 3 << 0 << false << 0 << false << "" << QList<int>{ui::vbKeyBack} << "ab" << 2;
    QTest::newRow("backspace at the start") << "abc" << 0 << 0 << false << 0 << false << ""
                                            << QList<int>{ui::vbKeyBack} << "abc" << 0;
    QTest::newRow("delete") << "abc" << 0 << 0 << false << 0 << false << "" << QList<int>{ui::vbKeyDelete} << "bc" << 0;
    QTest::newRow("delete removes the selection") << "abcd" << 1 << 2 << false << 0 << false << ""
                                                  << QList<int>{ui::vbKeyDelete} << "ad" << 1;
    // End puts the caret at 3 and Left at 2. vbKeyA + 23 is the X key, which types a lower-case x
    // without Shift, giving "abxc" with the caret at 3.
    QTest::newRow("caret keys, then typing") << "abc" << 0 << 0 << false << 0 << false << ""
                                            << QList<int>{ui::vbKeyEnd, ui::vbKeyLeft, ui::vbKeyA + 23} << "abxc" << 3;
    QTest::newRow("locked: nothing typed or deleted") << "abc" << 3 << 0 << true << 0 << false << "xy"
                                                      << QList<int>{ui::vbKeyBack, ui::vbKeyDelete} << "abc" << 3;
    // Only one place is left, so "c" goes in while "d" and "e" are refused. All three must still
    // reach KeyPress.
    QTest::newRow("max length stops typing") << "ab" << 2 << 0 << false << 3 << false << "cde" << none << "abc" << 3;
    // The box is full at 3 characters, but the selected "a" is replaced and so makes room for the
    // "x". The limit has to count the length without the selection.
    QTest::newRow("max length: typing over a selection") << "abc" << 0 << 1 << false << 3 << false << "x" << none
                                                         << "xbc" << 1;
    QTest::newRow("enter types nothing in one line") << "ab" << 2 << 0 << false << 0 << false << ""
                                                     << QList<int>{ui::vbKeyReturn} << "ab" << 2;
    // The "c" is typed first and makes "abc" with the caret at 3. Enter then adds a line break of
    // two characters, CR and LF, so the caret ends at 5.
    QTest::newRow("enter breaks a multi-line text") << "ab" << 2 << 0 << false << 0 << true << "c"
                                                    << QList<int>{ui::vbKeyReturn} << "abc\r\n" << 5;
}

void TestControls::textBoxEditing()
{
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(bool, locked);
    QFETCH(int, maxLength);
    QFETCH(bool, multiLine);
    QFETCH(QString, typed);
    QFETCH(QList<int>, keys);
    QFETCH(QString, expected);
    QFETCH(int, selAfter);

    TextBox box(QStringLiteral("txtName"));
    box.SetMultiLine(multiLine);
    box.SetText(text);
    // The start has to be set before the length, because setting the start drops any selection
    // length.
    box.SetSelStart(selStart);
    box.SetSelLength(selLength);
    box.SetLocked(locked);
    box.SetMaxLength(maxLength);
    // Watching starts only here, so the SetText of the setup does not count as a Change.
    QSignalSpy changes(&box, &Control::Change);
    int presses = 0;
    connect(&box, &Control::KeyPress, [&](int&) { ++presses; });

    box.TypeText(typed);
    for (int key : keys)
        box.PressKey(key);
    QCOMPARE(box.Text(), expected);
    QCOMPARE(box.SelStart(), selAfter);
    // Only a lower limit, as the number of Changes depends on how many keystrokes altered the
    // text.
    QVERIFY(changes.count() >= (expected != text ? 1 : 0));
    // An unchanged text must mean that no Change came at all. A row that alters the text and then
    // restores it would fail here.
    if (expected == text)
        QCOMPARE(changes.count(), 0);
    // Every typed character reaches KeyPress, even when the box refuses it.
    QVERIFY(presses >= typed.size());
}

void TestControls::textBoxSelection()
{
    TextBox box(QStringLiteral("txtCode"));
    QSignalSpy changes(&box, &Control::Change);
    box.SetText(QStringLiteral("ABC-001"));
    box.SetText(QStringLiteral("ABC-001")); // the same text: no second Change
    QCOMPARE(changes.count(), 1);

    // Select all, as the clipboard commands do.
    box.SetSelStart(0);
    box.SetSelLength(int(box.Text().size()));
    QCOMPARE(box.SelText(), QStringLiteral("ABC-001"));
    // Out of range values are clipped; setting the start drops the length.
    box.SetSelStart(99);
    // The text has 7 characters, so 99 is cut to the position behind the last one.
    QCOMPARE(box.SelStart(), 7);
    QCOMPARE(box.SelLength(), 0);
    box.SetSelStart(4);
    // From position 4 only 3 characters are left, so a length of 99 selects just "001".
    box.SetSelLength(99);
    QCOMPARE(box.SelText(), QStringLiteral("001"));
    box.SetSelText(QStringLiteral("002"));
    QCOMPARE(box.Text(), QStringLiteral("ABC-002"));
    // The caret stands behind the inserted text: 4 + 3 = 7.
    QCOMPARE(box.SelStart(), 7);
    // Code still writes a locked box.
    box.SetLocked(true);
    box.SetText(QStringLiteral("X"));
    QCOMPARE(box.Text(), QStringLiteral("X"));
    // A negative start raises an error, unlike one that is too large, which is clipped.
    QCOMPARE(ErrorOf([&] { box.SetSelStart(-1); }), int(rt::errInvalidPropertyValue));
    QCOMPARE(ErrorOf([&] { box.SetAlignment(3); }), int(rt::errInvalidPropertyValue));
}

void TestControls::changedKeyCodes()
{
    // KeyDown sets the code to 0: the key does nothing and no KeyPress comes.
    {
        // Each block has a box of its own, so the handlers of one case do not act in the next.
        TextBox box;
        int pressed = 0;
        // The handler receives the code by reference, and what it writes there decides what the
        // box does next.
        connect(&box, &Control::KeyDown, [](int& code, int) {
            if (code == ui::vbKeyA)
                code = 0;
        });
        connect(&box, &Control::KeyPress, [&](int&) { ++pressed; });
        box.PressKey(ui::vbKeyA);
        // The B key is left alone by the handler. It shows that only the A key was swallowed: one
        // KeyPress and the text "b".
        box.PressKey(ui::vbKeyA + 1);
        QCOMPARE(box.Text(), QStringLiteral("b"));
        QCOMPARE(pressed, 1);
    }
    // KeyDown changes the code: the box acts on the new key.
    {
        TextBox box;
        box.SetText(QStringLiteral("abc"));
        // With the caret at the end a real Delete would remove nothing, so the result "ab" can
        // only come from the Backspace the handler put in its place.
        box.SetSelStart(3);
        connect(&box, &Control::KeyDown, [](int& code, int) {
            if (code == ui::vbKeyDelete)
                code = ui::vbKeyBack;
        });
        box.PressKey(ui::vbKeyDelete);
        QCOMPARE(box.Text(), QStringLiteral("ab"));
    }
    // KeyPress changes the character or swallows it.
    {
        TextBox box;
        // A 0 drops the character. The 32 is the distance between lower and upper case in ASCII,
        // for example 'a' 97 to 'A' 65, so "a1b2c" ends as "ABC".
        connect(&box, &Control::KeyPress, [](int& ascii) {
            if (ascii >= '0' && ascii <= '9')
                ascii = 0;
            else if (ascii >= 'a' && ascii <= 'z')
                ascii -= 32;
        });
        box.TypeText(QStringLiteral("a1b2c"));
        QCOMPARE(box.Text(), QStringLiteral("ABC"));
    }
    // KeyUp comes with the code the key had, whatever KeyDown made of it.
    {
        TextBox box;
        QList<int> ups;
        connect(&box, &Control::KeyDown, [](int& code, int) { code = 0; });
        connect(&box, &Control::KeyUp, [&](int& code, int) { ups.append(code); });
        box.PressKey(ui::vbKeyF3);
        QCOMPARE(ups, QList<int>{ui::vbKeyF3});
    }
}

// A key code changed in KeyDown counts the same whether the key is pressed
// or its character typed: the control acts on the new key.
void TestControls::changedKeyCodeOfTypedText_data()
{
    QTest::addColumn<bool>("typed");
    QTest::newRow("pressed") << false;
    QTest::newRow("typed") << true;
}

void TestControls::changedKeyCodeOfTypedText()
{
    QFETCH(bool, typed);
    TextBox box;
    QList<int> presses, ups;
    // The codes are those of the A and C keys (vbKeyA + 2 is C). TypeText has to raise KeyDown
    // with the same codes as PressKey, or the handler would miss the typed characters.
    connect(&box, &Control::KeyDown, [](int& code, int) {
        if (code == ui::vbKeyA)
            code = (ui::vbKeyA + 1);
        else if (code == (ui::vbKeyA + 2))
            code = ui::vbKeyDelete;
    });
    connect(&box, &Control::KeyPress, [&](int& ascii) { presses.append(ascii); });
    connect(&box, &Control::KeyUp, [&](int& code, int) { ups.append(code); });
    box.SetText(QStringLiteral("xy"));
    // The caret stands between x and y. The first key makes "xby" with the caret at 2, and the
    // Delete then takes the y behind it.
    box.SetSelStart(1);
    if (typed)
        box.TypeText(QStringLiteral("ac"));
    else {
        box.PressKey(ui::vbKeyA);
        box.PressKey((ui::vbKeyA + 2));
    }
    // 'a' became 'b'; 'c' became Delete, which types nothing and removes the 'y'.
    QCOMPARE(box.Text(), QStringLiteral("xb"));
    QCOMPARE(presses, QList<int>{'b'});
    // KeyUp reports the keys as they were struck, A and C, and not B and Delete. The extra
    // parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(ups, (QList<int>{ui::vbKeyA, (ui::vbKeyA + 2)}));
}

void TestControls::comboEntries()
{
    ComboBox combo(QStringLiteral("cmbType"));
    QSignalSpy clicks(&combo, &Control::Click);
    combo.AddItem(QStringLiteral("采购入库"));
    // NewIndex is the position of the entry added last, so the item data goes to the right entry
    // wherever AddItem put it.
    combo.SetItemData(combo.NewIndex(), 11);
    combo.AddItem(QStringLiteral("销售出库"));
    combo.SetItemData(combo.NewIndex(), 21);
    combo.SetListIndex(1);
    QCOMPARE(clicks.count(), 1);
    combo.SetListIndex(1); // no change, no Click
    QCOMPARE(clicks.count(), 1);

    // An entry added in front moves the chosen one down with its item data.
    combo.AddItem(QStringLiteral("所有"), 0);
    QCOMPARE(combo.NewIndex(), 0);
    QCOMPARE(combo.ListCount(), 3);
    // The list now holds the new entry, the one with 11 and the one with 21. The choice moved from
    // 1 to 2 and so still means the same entry.
    QCOMPARE(combo.ListIndex(), 2);
    QCOMPARE(combo.ItemData(combo.ListIndex()), 21);
    QCOMPARE(combo.Text(), QStringLiteral("销售出库"));
    QCOMPARE(combo.ItemData(0), 0);
    QCOMPARE(combo.List(1), QStringLiteral("采购入库"));
    // Reading a text past the end gives an empty string, whereas ItemData past the end raises 381.
    QCOMPARE(combo.List(3), QString()); // past the end: empty

    // Removing an entry before the chosen one moves it up; removing the chosen one clears the choice.
    combo.RemoveItem(0);
    QCOMPARE(combo.ListIndex(), 1);
    QCOMPARE(combo.ItemData(1), 21);
    combo.RemoveItem(1);
    QCOMPARE(combo.ListIndex(), -1);
    QCOMPARE(combo.ListCount(), 1);

    // Removing the chosen entry left nothing chosen, so one is chosen again to give Clear a choice
    // to drop.
    combo.SetListIndex(0);
    combo.Clear();
    QCOMPARE(combo.ListCount(), 0);
    QCOMPARE(combo.ListIndex(), -1);
    QCOMPARE(combo.Text(), QString());
}

void TestControls::comboListStyle()
{
    ComboBox combo(QStringLiteral("cmbPeriod"));
    combo.SetStyle(ComboBox::vbComboDropdownList);
    for (const char* t : {"Apple", "avocado", "Banana", "apricot"})
        combo.AddItem(QString::fromLatin1(t));
    QSignalSpy clicks(&combo, &Control::Click);
    QSignalSpy changes(&combo, &Control::Change);

    // Text chooses the entry of that text (any case); a text not in the list raises 383.
    combo.SetText(QStringLiteral("banana"));
    QCOMPARE(combo.ListIndex(), 2);
    QCOMPARE(combo.Text(), QStringLiteral("Banana"));
    QCOMPARE(ErrorOf([&] { combo.SetText(QStringLiteral("Cherry")); }), 383);
    // The refused text leaves the earlier choice as it was.
    QCOMPARE(combo.ListIndex(), 2);

    // A typed letter goes to the next entry that starts with it, round the end.
    combo.TypeText(QStringLiteral("a"));
    // The search starts behind the current entry. From "Banana" at 2 the next "a" is "apricot" at
    // 3, and from there it wraps round to "Apple" at 0.
    QCOMPARE(combo.ListIndex(), 3);
    combo.TypeText(QStringLiteral("a"));
    QCOMPARE(combo.ListIndex(), 0);
    combo.PressKey(ui::vbKeyDown);
    QCOMPARE(combo.ListIndex(), 1);
    // One Click each for the text "banana", the two typed letters and the Down key. The refused
    // "Cherry" adds none.
    QCOMPARE(clicks.count(), 4);
    QCOMPARE(changes.count(), 0); // a list-only combo has no edit text to change

    // Locked: the operator cannot choose, code can.
    combo.SetLocked(true);
    // ChooseEntry stands for the operator's pick and so obeys the lock, while SetListIndex is the
    // program's way and does not.
    combo.ChooseEntry(2);
    combo.TypeText(QStringLiteral("b"));
    QCOMPARE(combo.ListIndex(), 1);
    combo.SetListIndex(2);
    QCOMPARE(combo.ListIndex(), 2);
}

void TestControls::comboEditableText()
{
    ComboBox combo(QStringLiteral("cmbUser"));
    combo.AddItem(QStringLiteral("admin"));
    combo.AddItem(QStringLiteral("张三"));
    QSignalSpy changes(&combo, &Control::Change);
    QSignalSpy clicks(&combo, &Control::Click);

    combo.TypeText(QStringLiteral("adm"));
    QCOMPARE(combo.Text(), QStringLiteral("adm"));
    QCOMPARE(combo.ListIndex(), -1);
    // One Change for each of the three characters typed.
    QCOMPARE(changes.count(), 3);
    combo.TypeText(QStringLiteral("in")); // the text now is an entry
    QCOMPARE(combo.ListIndex(), 0);
    combo.SetText(QStringLiteral("李四"));
    QCOMPARE(combo.ListIndex(), -1);
    QCOMPARE(combo.Text(), QStringLiteral("李四"));
    combo.ChooseEntry(1);
    QCOMPARE(combo.Text(), QStringLiteral("张三"));
    // Only ChooseEntry clicked. Typing "admin" to the end also set ListIndex, and did so without a
    // Click.
    QCOMPARE(clicks.count(), 1);
    combo.SetListIndex(-1); // no choice: the edit text goes
    QCOMPARE(combo.Text(), QString());
}

void TestControls::comboErrors_data()
{
    // The lambdas are wrapped in ComboOp because the value in a row must have the column's own
    // type, and a bare lambda has a type of its own.
    QTest::addColumn<ComboOp>("op");
    QTest::addColumn<int>("error");
    // The combo holds three entries, the second one chosen.
    QTest::newRow("ListIndex past the end") << ComboOp([](ComboBox& c) { c.SetListIndex(3); }) << 380;
    QTest::newRow("ListIndex below -1") << ComboOp([](ComboBox& c) { c.SetListIndex(-2); }) << 380;
    QTest::newRow("ListIndex -1 is fine") << ComboOp([](ComboBox& c) { c.SetListIndex(-1); }) << 0;
    QTest::newRow("ItemData past the end") << ComboOp([](ComboBox& c) { c.ItemData(3); }) << 381;
    QTest::newRow("ItemData of -1 (nothing chosen)") << ComboOp([](ComboBox& c) { c.ItemData(-1); }) << 381;
    QTest::newRow("SetItemData past the end") << ComboOp([](ComboBox& c) { c.SetItemData(5, 1); }) << 381;
    // Three entries allow insert positions 0 to 3, where 3 appends. The calls that need an
    // existing entry stop at 2.
    QTest::newRow("AddItem at the end index") << ComboOp([](ComboBox& c) { c.AddItem("d", 3); }) << 0;
    QTest::newRow("AddItem past the end") << ComboOp([](ComboBox& c) { c.AddItem("d", 4); }) << 5;
    QTest::newRow("RemoveItem past the end") << ComboOp([](ComboBox& c) { c.RemoveItem(3); }) << 5;
    QTest::newRow("SetList past the end") << ComboOp([](ComboBox& c) { c.SetList(3, "x"); }) << 381;
    QTest::newRow("bad style") << ComboOp([](ComboBox& c) { c.SetStyle(3); }) << 380;
}

void TestControls::comboErrors()
{
    QFETCH(ComboOp, op);
    QFETCH(int, error);
    ComboBox combo;
    for (const char* t : {"a", "b", "c"})
        combo.AddItem(QString::fromLatin1(t));
    // A choice other than the default lets the check after a refused call notice if the choice was
    // lost.
    combo.SetListIndex(1);
    QCOMPARE(ErrorOf([&] { op(combo); }), error);
    if (error) { // a refused call changes nothing
        QCOMPARE(combo.ListCount(), 3);
        QCOMPARE(combo.ListIndex(), 1);
    }
}

void TestControls::checkBoxValues_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("error");
    QTest::newRow("unchecked") << 0 << 0;
    QTest::newRow("checked") << 1 << 0;
    QTest::newRow("grayed") << 2 << 0;
    QTest::newRow("3") << 3 << 380;
    QTest::newRow("-1") << -1 << 380;
}

void TestControls::checkBoxValues()
{
    QFETCH(int, value);
    QFETCH(int, error);
    CheckBox box(QStringLiteral("chkIsStop"));
    // Starting from 1 makes the "checked" row a call that changes nothing, and gives the refused
    // values something to leave in place.
    box.SetValue(1);
    QSignalSpy clicks(&box, &Control::Click);
    QCOMPARE(ErrorOf([&] { box.SetValue(value); }), error);
    QCOMPARE(box.Value(), error ? 1 : value);
    // The condition covers the whole of "no error and a new value": 0 and 2 give one Click, 1
    // gives none, and neither do the refused 3 and -1.
    QCOMPARE(clicks.count(), !error && value != 1 ? 1 : 0); // Click comes with a change by code
}

void TestControls::checkBoxOperator()
{
    CheckBox box;
    QSignalSpy clicks(&box, &Control::Click);
    box.OperatorClick();
    QCOMPARE(box.Value(), 1);
    box.PressKey(ui::vbKeySpace);
    QCOMPARE(box.Value(), 0);
    box.SetValue(CheckBox::vbGrayed);
    box.OperatorClick(); // a grayed box clears
    QCOMPARE(box.Value(), 0);
    // The four changes are 0 to 1, 1 to 0 by the space bar, 0 to 2 by code, and 2 to 0.
    QCOMPARE(clicks.count(), 4);
    box.SetEnabled(false);
    box.OperatorClick();
    QCOMPARE(box.Value(), 0);
    QCOMPARE(clicks.count(), 4);
}

void TestControls::pickerText_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("custom");
    QTest::addColumn<QString>("expected");
    QTest::newRow("date and time") << int(DTPicker::dtpCustom) << "yyyy-MM-dd HH:mm:ss" << "2017-01-03 14:20:30";
    QTest::newRow("year and month") << int(DTPicker::dtpCustom) << "yyyy-MM" << "2017-01";
    // With the tt mark hh counts twelve hours, so 14:20 shows as 02:20 PM.
    QTest::newRow("twelve-hour with marks") << int(DTPicker::dtpCustom) << "hh:mm tt" << "02:20 PM";
    // The quoted characters are copied as they stand, and a single M gives the month without a
    // leading zero.
    QTest::newRow("quoted text stays") << int(DTPicker::dtpCustom) << "yyyy'年'M'月'" << "2017年1月";
    QTest::newRow("short date") << int(DTPicker::dtpShortDate) << "" << "2017-01-03";
    QTest::newRow("long date") << int(DTPicker::dtpLongDate) << "" << "2017年1月3日";
    QTest::newRow("time") << int(DTPicker::dtpTime) << "" << "14:20:30";
}

void TestControls::pickerText()
{
    QFETCH(int, format);
    QFETCH(QString, custom);
    QFETCH(QString, expected);
    DTPicker picker(QStringLiteral("dtpStart"));
    picker.SetValue(QDateTime(QDate(2017, 1, 3), QTime(14, 20, 30)));
    // The custom rows never call SetFormat. Setting a custom format must itself switch Format to
    // dtpCustom, which the check below confirms.
    if (!custom.isEmpty())
        picker.SetCustomFormat(custom);
    else
        picker.SetFormat(format);
    QCOMPARE(picker.Format(), format);
    QCOMPARE(picker.Text(), expected);
}

void TestControls::pickerNullValue()
{
    DTPicker picker;
    QSignalSpy changes(&picker, &Control::Change);
    // Without its check box a picker always holds a date.
    QCOMPARE(ErrorOf([&] { picker.SetValue(QVariant()); }), int(rt::errInvalidPropertyValue));
    QVERIFY(!picker.IsNull());
    QCOMPARE(ErrorOf([&] { picker.SetValue(QStringLiteral("不是日期")); }), int(rt::errInvalidPropertyValue));

    picker.SetShowCheckBox(true);
    picker.SetValue(QVariant());
    QVERIFY(picker.IsNull());
    QVERIFY(!picker.Value().isValid());
    QCOMPARE(picker.Text(), QString());
    // The one Change comes from the null value. The two refused values and the switch of the check
    // box raised none.
    QCOMPARE(changes.count(), 1);

    // Texts: a date sets the value, anything else is passed over.
    picker.SetText(QStringLiteral("2017-01-03 10:20:30"));
    QCOMPARE(picker.Value().toDateTime(), QDateTime(QDate(2017, 1, 3), QTime(10, 20, 30)));
    picker.SetText(QStringLiteral("abc"));
    QCOMPARE(picker.Value().toDateTime(), QDateTime(QDate(2017, 1, 3), QTime(10, 20, 30)));
    // A date without a time sets the time of day to midnight and does not keep the earlier
    // 10:20:30.
    picker.SetValue(QDate(2020, 2, 29));
    QCOMPARE(picker.Value().toDateTime(), QDateTime(QDate(2020, 2, 29), QTime(0, 0)));
    // Two more since the last count: the readable text and the new date. The text "abc" changed
    // nothing and raised nothing.
    QCOMPARE(changes.count(), 3);

    // Dropping the check box gives a date back.
    picker.SetValue(QVariant());
    picker.SetShowCheckBox(false);
    QVERIFY(!picker.IsNull());
}

void TestControls::pickerOverCell()
{
    DTPicker picker(QStringLiteral("dtPick"));
    // Hidden first, so that the later check proves OpenOver itself shows the picker.
    picker.SetVisible(false);
    QSignalSpy drops(&picker, &DTPicker::DropDown);
    QSignalSpy closes(&picker, &DTPicker::CloseUp);
    QSignalSpy changes(&picker, &Control::Change);

    picker.OpenOver(QRect(1500, 300, 1800, 285), QDateTime(QDate(2023, 5, 6), QTime(8, 30)));
    QCOMPARE(picker.Left(), 1500);
    QCOMPARE(picker.Top(), 300);
    QCOMPARE(picker.Width(), 1800);
    QCOMPARE(picker.Height(), 285);
    QVERIFY(picker.Visible());
    QVERIFY(picker.IsDroppedDown());
    QCOMPARE(drops.count(), 1);

    // The operator picks a day: the value changes (the time of day stays), then CloseUp.
    picker.CloseCalendar(QDate(2023, 5, 9).startOfDay());
    QVERIFY(!picker.IsDroppedDown());
    QCOMPARE(picker.Value().toDateTime(), QDateTime(QDate(2023, 5, 9), QTime(8, 30)));
    QCOMPARE(closes.count(), 1);
    // The first Change came from the value OpenOver put in, the second from the picked day.
    QCOMPARE(changes.count(), 2);

    // F4 opens the calendar, as the windows send it; Esc closes it without a change.
    picker.PressKey(ui::vbKeyF4);
    QVERIFY(picker.IsDroppedDown());
    picker.PressKey(ui::vbKeyEscape);
    QVERIFY(!picker.IsDroppedDown());
    QCOMPARE(changes.count(), 2);
    QCOMPARE(drops.count(), 2);
}

void TestControls::upDownSteps_data()
{
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("increment");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("expected");
    QTest::newRow("up") << 0 << 10000 << 2023 << 1 << false << true << 2024;
    QTest::newRow("down by the increment") << 0 << 10000 << 2023 << 5 << false << false << 2018;
    // 9998 + 5 would be 10003, so the step is cut short at 10000.
    QTest::newRow("stops at the maximum") << 0 << 10000 << 9998 << 5 << false << true << 10000;
    QTest::newRow("stops at the minimum") << 0 << 100 << 2 << 5 << false << false << 0;
    QTest::newRow("wraps past the maximum") << 0 << 10 << 10 << 1 << true << true << 0;
    QTest::newRow("wraps below the minimum") << 0 << 10 << 0 << 1 << true << false << 10;
    // Up moves towards max whichever bound is larger: with min 10 and max 0 it takes 5 to 4.
    QTest::newRow("up goes towards a maximum below the minimum") << 10 << 0 << 5 << 1 << false << true << 4;
}

void TestControls::upDownSteps()
{
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, value);
    QFETCH(int, increment);
    QFETCH(bool, wrap);
    QFETCH(bool, up);
    QFETCH(int, expected);
    UpDown updown(QStringLiteral("UpDownYear"));
    // The range has to be in place before the value, since SetValue refuses one outside it.
    updown.SetMin(min);
    updown.SetMax(max);
    updown.SetValue(value);
    updown.SetIncrement(increment);
    updown.SetWrap(wrap);
    QSignalSpy changes(&updown, &Control::Change);
    QSignalSpy ups(&updown, &UpDown::UpClick);
    QSignalSpy downs(&updown, &UpDown::DownClick);
    up ? updown.OperatorUp() : updown.OperatorDown();
    QCOMPARE(updown.Value(), expected);
    QCOMPARE(changes.count(), expected != value ? 1 : 0);
    // The click signal tells which arrow was used, not which way the number went. In the row with
    // the reversed range UpClick comes although the value falls.
    QCOMPARE(ups.count(), up ? 1 : 0);
    QCOMPARE(downs.count(), up ? 0 : 1);
}

void TestControls::upDownBuddy()
{
    UpDown updown;
    TextBox year(QStringLiteral("txtYear"));
    QSignalSpy yearChanges(&year, &Control::Change);
    updown.SetMax(10000);
    updown.SetValue(2023);
    updown.SetBuddyControl(&year);
    QCOMPARE(year.Text(), QString()); // no sync asked for
    // Turning the sync on writes the current value to the buddy at once, without waiting for the
    // next step.
    updown.SetSyncBuddy(true);
    QCOMPARE(year.Text(), QStringLiteral("2023"));
    updown.PressKey(ui::vbKeyUp);
    QCOMPARE(year.Text(), QStringLiteral("2024"));
    // One Change for the first sync to "2023" and one for the step to "2024".
    QCOMPARE(yearChanges.count(), 2);
    QCOMPARE(ErrorOf([&] { updown.SetValue(10001); }), int(rt::errInvalidPropertyValue));
    QCOMPARE(ErrorOf([&] { updown.SetIncrement(0); }), int(rt::errInvalidPropertyValue));
    QCOMPARE(updown.Value(), 2024);
}

// The buddy shows the new value by the time Change comes, and a Change
// handler that drops the up-down leaves nothing dangling.
void TestControls::upDownChangeSeesBuddy()
{
    UpDown updown;
    TextBox year(QStringLiteral("txtYear"));
    updown.SetMax(10000);
    updown.SetValue(2023);
    updown.SetBuddyControl(&year);
    updown.SetSyncBuddy(true);
    QStringList seen;
    // The handler reads the buddy while Change is being raised, so it would record the old year if
    // the buddy were written afterwards.
    connect(&updown, &Control::Change, [&] { seen << year.Text(); });
    updown.OperatorUp();
    updown.SetValue(2000);
    QCOMPARE(seen, (QStringList{"2024", "2000"}));

    auto* doomed = new UpDown;
    doomed->SetMax(100);
    doomed->SetBuddyControl(&year);
    doomed->SetSyncBuddy(true);
    // The up-down is deleted while its own OperatorUp is still running, so nothing after the
    // Change signal may touch its members. This is also why it is made with new and not as a
    // local.
    connect(doomed, &Control::Change, doomed, [doomed] { delete doomed; });
    QPointer<UpDown> guard(doomed);
    doomed->OperatorUp();
    QVERIFY(!guard);
    // The step went from 0 to 1 and reached the buddy before the handler deleted the up-down.
    QCOMPARE(year.Text(), QStringLiteral("1"));
}

void TestControls::timer()
{
    TimerControl timer(QStringLiteral("timRefresh"));
    QSignalSpy ticks(&timer, &TimerControl::Timer);
    QVERIFY(!timer.IsRunning()); // interval 0: never
    timer.SetInterval(10);
    QVERIFY(timer.IsRunning());
    // Runs the event loop until two ticks have come or the macro's time limit ends, as a fixed
    // wait could be too short on a busy machine.
    QTRY_VERIFY(ticks.count() >= 2);
    timer.SetEnabled(false);
    QVERIFY(!timer.IsRunning());
    // Taken after the timer stopped. The wait that follows spans four intervals of 10 ms, so a
    // timer still running would raise the count.
    const int seen = int(ticks.count());
    QTest::qWait(40);
    QCOMPARE(ticks.count(), seen);
    // Fire raises the Timer event directly, even with the timer disabled.
    timer.Fire();
    QCOMPARE(ticks.count(), seen + 1);
    QCOMPARE(ErrorOf([&] { timer.SetInterval(-1); }), int(rt::errInvalidPropertyValue));
}

// Supplies main() with the application object that the timer's events need. The moc file is
// included after it because the Q_OBJECT class is defined in a .cpp and not in a header.
QTEST_MAIN(TestControls)
#include "tst_controls.moc"
