// The operator dialogs service: the scripted double the tests rely on, and
// the message boxes and file filters of the Qt implementation.
#include "platform/runtime/App.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QFontMetrics>
#include <QTest>

using namespace ui;

// qtMessageBox_data() keeps a QList<int> in a test data column, and Qt Test stores column values
// through the meta-type system, so the type has to be known there.
Q_DECLARE_METATYPE(QList<int>)

class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test. The tests that pass no title expect this text
    // as the caption, both from the scripted double and from the Qt message box.
    void initTestCase() { rt::App().Title = QStringLiteral("进销存"); }

    // Qt Test pairs a slot ending in _data with the slot of the same name and runs that one once
    // per row. A slot declared without such a partner runs once.
    void emptyQueueGivesDefaultButton_data();
    void emptyQueueGivesDefaultButton();
    void recordsWhatWasShown();
    void answersInOrder();
    void cancelAnswers_data();
    void cancelAnswers();
    void mismatchedAnswers_data();
    void mismatchedAnswers();
    void emptyQueueForOtherDialogs();
    void scopeRestoresPrevious();
    void colorDialogAnswers();

    void qtMessageBox_data();
    void qtMessageBox();
    void qtMessageBoxTextAndCaption();
    void qtMessageBoxResult();
    void qtMessageBoxWideEnoughForItsTitle_data();
    void qtMessageBoxWideEnoughForItsTitle();
    void fileFilter_data();
    void fileFilter();
    void parentIsAWindowOnScreen();
};

void TestDialogs::emptyQueueGivesDefaultButton_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("expected");
    QTest::newRow("OK") << int(vbOKOnly | vbInformation) << int(vbOK);
    QTest::newRow("Yes/No") << int(vbYesNo | vbQuestion) << int(vbYes);
    // The default-button bits select by position: the second of Yes and No is No, so an unanswered
    // box returns vbNo instead of vbYes.
    QTest::newRow("Yes/No, second default") << int(vbYesNo | vbQuestion | vbDefaultButton2) << int(vbNo);
    QTest::newRow("Yes/No/Cancel, third default") << int(vbYesNoCancel | vbDefaultButton3) << int(vbCancel);
    QTest::newRow("Abort/Retry/Ignore, second default") << int(vbAbortRetryIgnore | vbDefaultButton2) << int(vbRetry);
    QTest::newRow("Retry/Cancel") << int(vbRetryCancel | vbExclamation) << int(vbRetry);
    // A default position beyond the last button falls back to the first one: position 3 of OK and
    // Cancel gives vbOK.
    QTest::newRow("OK/Cancel, third default does not exist") << int(vbOKCancel | vbDefaultButton3) << int(vbOK);
}

void TestDialogs::emptyQueueGivesDefaultButton()
{
    QFETCH(int, style);
    QFETCH(int, expected);
    // While the scope lives, MsgBox() and Ui() reach the scripted double. Nothing is queued here,
    // so the result can come only from the style.
    ScriptedDialogsScope d;
    QCOMPARE(MsgBox(QStringLiteral("确实要删除吗？"), style), expected);
    QCOMPARE(d->messages(), QStringList{QStringLiteral("确实要删除吗？")});
    // Running without a queued answer is allowed and is not recorded as a problem, unlike an
    // answer of the wrong kind.
    QVERIFY(d->problems().isEmpty());
}

void TestDialogs::recordsWhatWasShown()
{
    ScriptedDialogsScope d;
    MsgBox(QStringLiteral("保存成功！"), vbInformation);
    MsgBox(QStringLiteral("数据库备份失败！"), vbCritical, QStringLiteral("备份"));
    Ui().InputBox(QStringLiteral("请输入帐套名称"), {}, QStringLiteral("帐套1"));
    Ui().FileDialog({QStringLiteral("导出"), QStringLiteral("Excel文件|*.xls"), QStringLiteral("/tmp"), {}, true});
    Ui().BrowseFolder(QStringLiteral("选择备份目录"), QStringLiteral("/var"));

    // Every kind of dialog goes into one list in the order of the calls, so the index identifies
    // the call above.
    const QList<ScriptedDialogs::Shown>& s = d->shown();
    QCOMPARE(s.size(), 5);
    QCOMPARE(s[0].kind, QStringLiteral("msgbox"));
    QCOMPARE(s[0].text, QStringLiteral("保存成功！"));
    QCOMPARE(s[0].style, int(vbInformation));
    QCOMPARE(s[0].title, QStringLiteral("进销存")); // the application title when none is given
    QCOMPARE(s[1].title, QStringLiteral("备份"));
    QCOMPARE(s[1].style, int(vbCritical));
    QCOMPARE(s[2].kind, QStringLiteral("input"));
    QCOMPARE(s[2].text, QStringLiteral("请输入帐套名称"));
    // For an input box the detail is the proposed text; for a file dialog it is the filter, and
    // for a folder dialog the starting folder.
    QCOMPARE(s[2].detail, QStringLiteral("帐套1"));
    QCOMPARE(s[3].kind, QStringLiteral("file"));
    QCOMPARE(s[3].style, 1); // saving
    QCOMPARE(s[3].detail, QStringLiteral("Excel文件|*.xls"));
    QCOMPARE(s[4].kind, QStringLiteral("folder"));
    QCOMPARE(s[4].detail, QStringLiteral("/var"));
    // messages() holds only the texts of message boxes: two of the five dialogs shown, without the
    // input prompt or the file and folder captions.
    QCOMPARE(d->messages(), (QStringList{QStringLiteral("保存成功！"), QStringLiteral("数据库备份失败！")}));
}

void TestDialogs::answersInOrder()
{
    ScriptedDialogsScope d;
    // All dialog kinds draw from one queue, first in, first out. The answers must therefore be
    // queued in exactly the order in which the dialogs below are opened.
    d->QueueMsgResult(vbNo);
    d->QueueText(QStringLiteral("新帐套"));
    d->QueueCancel();
    d->QueueText(QStringLiteral("/tmp/货品.xls"));
    d->QueueText(QStringLiteral("/tmp/backup"));

    QCOMPARE(MsgBox(QStringLiteral("继续吗？"), vbYesNo | vbQuestion), int(vbNo));
    bool ok = false;
    QCOMPARE(Ui().InputBox(QStringLiteral("名称"), {}, QStringLiteral("默认"), &ok), QStringLiteral("新帐套"));
    QVERIFY(ok);
    // A cancelled input box returns an empty string and not the proposed text. The ok flag is what
    // tells a cancel from an empty entry; it was true from the call before, so the double has to
    // clear it.
    QCOMPARE(Ui().InputBox(QStringLiteral("名称"), {}, QStringLiteral("默认"), &ok), QString());
    QVERIFY(!ok);
    QCOMPARE(Ui().FileDialog({QStringLiteral("导入"), QStringLiteral("Excel文件|*.xls"), {}, {}, false}),
             QStringLiteral("/tmp/货品.xls"));
    QCOMPARE(Ui().BrowseFolder(QStringLiteral("目录")), QStringLiteral("/tmp/backup"));
    // Each of the five calls took one answer. A leftover would mean that a dialog expected by the
    // test never opened.
    QCOMPARE(d->pending(), 0);
    QVERIFY(d->problems().isEmpty());
}

void TestDialogs::cancelAnswers_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("expected");
    QTest::newRow("OK/Cancel") << int(vbOKCancel) << int(vbCancel);
    QTest::newRow("Yes/No/Cancel") << int(vbYesNoCancel) << int(vbCancel);
    QTest::newRow("Retry/Cancel") << int(vbRetryCancel) << int(vbCancel);
    // A box without a Cancel button can still be dismissed. With OK as its only button, dismissing
    // it counts as vbOK.
    QTest::newRow("OK box closes with OK") << int(vbOKOnly) << int(vbOK);
    // The default here is Yes, so vbNo shows that a cancel does not simply take the default
    // button.
    QTest::newRow("Yes/No box closes with No") << int(vbYesNo) << int(vbNo);
    QTest::newRow("Yes/No box with No as default") << int(vbYesNo | vbDefaultButton2) << int(vbNo);
}

void TestDialogs::cancelAnswers()
{
    QFETCH(int, style);
    QFETCH(int, expected);
    ScriptedDialogsScope d;
    d->QueueCancel();
    QCOMPARE(MsgBox(QStringLiteral("?"), style), expected);
    QVERIFY(d->problems().isEmpty());
}

void TestDialogs::mismatchedAnswers_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("answerKind"); // ScriptedDialogs::Answer::Kind
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("expected");
    // An answer that does not fit falls back to the default button of the style, here the second
    // one, No.
    QTest::newRow("text for a message box") << int(vbYesNo | vbDefaultButton2) << int(ScriptedDialogs::Answer::Text) << 0 << int(vbNo);
    QTest::newRow("Yes for an OK box") << int(vbOKOnly) << int(ScriptedDialogs::Answer::Button) << int(vbYes) << int(vbOK);
    // This style has no button that stands for a cancel, so the cancel is a mismatch: the first
    // button, Abort, is returned and a problem is recorded. A Yes/No box accepts the same answer
    // as No.
    QTest::newRow("cancel for Abort/Retry/Ignore") << int(vbAbortRetryIgnore) << int(ScriptedDialogs::Answer::Cancel) << 0 << int(vbAbort);
}

void TestDialogs::mismatchedAnswers()
{
    QFETCH(int, style);
    QFETCH(int, answerKind);
    QFETCH(int, button);
    QFETCH(int, expected);
    ScriptedDialogsScope d;
    // The data row carries the answer kind as an int. Only the Button kind uses the button column;
    // the other rows leave it 0.
    switch (answerKind) {
    case ScriptedDialogs::Answer::Button: d->QueueMsgResult(button); break;
    case ScriptedDialogs::Answer::Text: d->QueueText(QStringLiteral("x")); break;
    default: d->QueueCancel(); break;
    }
    d->QueueMsgResult(vbNo); // the next box still gets its own answer
    // The expected warning must be announced before the call that prints it. The test also fails
    // if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^ScriptedDialogs: msgbox \"问题\"")));
    QCOMPARE(MsgBox(QStringLiteral("问题"), style), expected);
    QCOMPARE(d->problems().size(), 1);
    // Without a queued answer this box would return its default, vbYes. Getting vbNo proves that
    // the mismatched answer was used up alone and the next one stayed in the queue.
    QCOMPARE(MsgBox(QStringLiteral("下一个"), vbYesNo), int(vbNo));
    QCOMPARE(d->pending(), 0);
}

void TestDialogs::emptyQueueForOtherDialogs()
{
    ScriptedDialogsScope d;
    bool ok = false;
    // With an empty queue the input box behaves as if the operator accepted the proposed text: it
    // returns "1" and sets ok.
    QCOMPARE(Ui().InputBox(QStringLiteral("数量"), {}, QStringLiteral("1"), &ok), QStringLiteral("1"));
    QVERIFY(ok);
    // File and folder dialogs have no default to accept, so with an empty queue they return an
    // empty path.
    QCOMPARE(Ui().FileDialog({}), QString());
    QCOMPARE(Ui().BrowseFolder(QStringLiteral("目录")), QString());

    // A button answer does not fit an input box. The proposed text "2" is returned as with an
    // empty queue, but this time a problem is recorded.
    d->QueueMsgResult(vbOK);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^ScriptedDialogs: input")));
    QCOMPARE(Ui().InputBox(QStringLiteral("数量"), {}, QStringLiteral("2"), &ok), QStringLiteral("2"));
    QCOMPARE(d->problems().size(), 1);
}

// ---- colour choice
// A colour, a cancel, an empty queue and an answer that is no colour.
void TestDialogs::colorDialogAnswers()
{
    ScriptedDialogsScope d;
    // 7 is a marker that none of the answers uses, so a later comparison shows whether the call
    // wrote to the variable.
    qint64 chosen = 7;
    // This value is 2147483653, above the largest signed 32-bit number, 2147483647. The colour
    // therefore travels as qint64 and must come back positive and unchanged.
    d->QueueColor(0x80000005LL);
    QVERIFY(Ui().ColorDialog(QStringLiteral("背景颜色"), 255, &chosen));
    QCOMPARE(chosen, qint64(0x80000005LL));
    QCOMPARE(d->shown().last().kind, QStringLiteral("color"));
    QCOMPARE(d->shown().last().text, QStringLiteral("背景颜色"));
    // The colour offered at the start is recorded as decimal text.
    QCOMPARE(d->shown().last().detail, QStringLiteral("255"));
    d->QueueCancel();
    // Set back to the marker, so that the final check covers all three refusals that follow: the
    // cancel, the empty queue and the mismatched answer.
    chosen = 7;
    QVERIFY(!Ui().ColorDialog({}, 0, &chosen));
    QCOMPARE(d->shown().last().title, QStringLiteral("进销存"));
    QVERIFY(!Ui().ColorDialog({}, 0, &chosen)); // nothing queued
    d->QueueMsgResult(vbOK);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^ScriptedDialogs: color")));
    QVERIFY(!Ui().ColorDialog(QStringLiteral("字体颜色"), 0, &chosen));
    // A call that returns false leaves the caller's colour as it was, so callers can pass their
    // current value.
    QCOMPARE(chosen, qint64(7));
    QCOMPARE(d->problems().size(), 1);
    QCOMPARE(d->pending(), 0);
}
// ----

void TestDialogs::scopeRestoresPrevious()
{
    // Scopes nest: the newest one is in use, and its end brings back the one before. The order of
    // destruction therefore matters, and the inner block enforces it.
    ScriptedDialogsScope outer;
    {
        ScriptedDialogsScope inner;
        MsgBox(QStringLiteral("里面"));
        // The addresses are compared, since the point is which object serves the calls and not
        // what it contains.
        QCOMPARE(&Ui(), &*inner);
    }
    QCOMPARE(&Ui(), &*outer);
    MsgBox(QStringLiteral("外面"));
    // The message shown inside the inner scope is absent here, because each scope has its own
    // double with its own records.
    QCOMPARE(outer->messages(), QStringList{QStringLiteral("外面")});
}

void TestDialogs::qtMessageBox_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QList<int>>("buttons");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("defaultResult");
    QTest::addColumn<int>("escapeResult"); // 0 = Esc and the close box do nothing
    QTest::newRow("OK, information") << int(vbOKOnly | vbInformation) << QList<int>{vbOK}
                                     << QStringList{QStringLiteral("确定")} << int(QMessageBox::Information) << int(vbOK)
                                     << int(vbOK);
    QTest::newRow("OK/Cancel, critical") << int(vbOKCancel | vbCritical) << QList<int>{vbOK, vbCancel}
                                         << QStringList{QStringLiteral("确定"), QStringLiteral("取消")}
                                         << int(QMessageBox::Critical) << int(vbOK) << int(vbCancel);
    // None of these three buttons means cancel, so the escape column is 0 and the operator has to
    // choose one. The default position is still honoured: the second button, Retry.
    QTest::newRow("Abort/Retry/Ignore, exclamation, second default")
        << int(vbAbortRetryIgnore | vbExclamation | vbDefaultButton2) << QList<int>{vbAbort, vbRetry, vbIgnore}
        << QStringList{QStringLiteral("中止(&A)"), QStringLiteral("重试(&R)"), QStringLiteral("忽略(&I)")}
        << int(QMessageBox::Warning) << int(vbRetry) << 0;
    QTest::newRow("Yes/No/Cancel, question, third default")
        << int(vbYesNoCancel | vbQuestion | vbDefaultButton3) << QList<int>{vbYes, vbNo, vbCancel}
        << QStringList{QStringLiteral("是(&Y)"), QStringLiteral("否(&N)"), QStringLiteral("取消")}
        << int(QMessageBox::Question) << int(vbCancel) << int(vbCancel);
    QTest::newRow("Yes/No, question, second default") << int(vbYesNo | vbQuestion | vbDefaultButton2)
                                                      << QList<int>{vbYes, vbNo}
                                                      << QStringList{QStringLiteral("是(&Y)"), QStringLiteral("否(&N)")}
                                                      << int(QMessageBox::Question) << int(vbNo) << int(vbNo);
    // Default and escape differ here: Enter would mean Yes, while Esc must answer No. This row
    // catches an escape button that was taken from the default.
    QTest::newRow("Yes/No, question, Yes default") << int(vbYesNo | vbQuestion) << QList<int>{vbYes, vbNo}
                                                   << QStringList{QStringLiteral("是(&Y)"), QStringLiteral("否(&N)")}
                                                   << int(QMessageBox::Question) << int(vbYes) << int(vbNo);
    // A style without icon bits must give NoIcon and not some fallback picture.
    QTest::newRow("Retry/Cancel, no icon") << int(vbRetryCancel) << QList<int>{vbRetry, vbCancel}
                                           << QStringList{QStringLiteral("重试(&R)"), QStringLiteral("取消")}
                                           << int(QMessageBox::NoIcon) << int(vbRetry) << int(vbCancel);
}

void TestDialogs::qtMessageBox()
{
    QFETCH(int, style);
    QFETCH(QList<int>, buttons);
    QFETCH(QStringList, texts);
    QFETCH(int, icon);
    QFETCH(int, defaultResult);
    QFETCH(int, escapeResult);

    // BuildMessageBox() only constructs the box and does not run it, so the test can inspect it
    // and send keys without blocking. An empty title and no parent are passed.
    auto box = BuildMessageBox(QStringLiteral("内容"), style, {}, nullptr);
    QCOMPARE(int(box->icon()), icon);
    QList<int> results;
    QStringList shownTexts;
    // buttons() follows the order of adding, which is the order of the style.
    for (QAbstractButton* b : box->buttons()) {
        // Each button carries its result code in the dynamic property "msgResult". A button
        // without it would read as 0 and fail the comparison with the list.
        results << b->property("msgResult").toInt();
        shownTexts << b->text();
    }
    QCOMPARE(results, buttons);
    QCOMPARE(shownTexts, texts);
    // Checked first because the next line dereferences the pointer.
    QVERIFY(box->defaultButton());
    QCOMPARE(box->defaultButton()->property("msgResult").toInt(), defaultResult);

    // What Esc does: Qt picks an escape button itself when none was set, so
    // show the box and press Esc (no event loop is entered).
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QTest::keyClick(box.get(), Qt::Key_Escape);
    // clickedButton() is what tells an answered box from an open one. Where Esc has no meaning the
    // box must stay visible with no button recorded.
    if (escapeResult) {
        QVERIFY(box->clickedButton());
        QCOMPARE(MessageBoxResult(*box, style), escapeResult);
    } else {
        QVERIFY(!box->clickedButton());
        QVERIFY(box->isVisible());
    }

    // The window's close box answers as Esc does.
    auto closed = BuildMessageBox(QStringLiteral("内容"), style, {}, nullptr);
    closed->show();
    QVERIFY(QTest::qWaitForWindowExposed(closed.get()));
    // close() returns false when the widget refuses the close event. So it must be true where an
    // escape answer exists and false for Abort/Retry/Ignore.
    QCOMPARE(closed->close(), escapeResult != 0);
    if (escapeResult) {
        QVERIFY(closed->clickedButton());
        QCOMPARE(MessageBoxResult(*closed, style), escapeResult);
    } else {
        QVERIFY(!closed->clickedButton());
        QVERIFY(closed->isVisible());
    }
}

void TestDialogs::qtMessageBoxTextAndCaption()
{
    // The text mixes a CR LF pair, a lone CR and markup. Both line endings must become a single
    // LF: the pair must not yield two line breaks, and the lone CR must not be lost.
    auto box = BuildMessageBox(QStringLiteral("第一行\r\n第二行\r<b>第三行</b>"), vbInformation, {}, nullptr);
    QCOMPARE(box->windowTitle(), QStringLiteral("进销存"));
    QCOMPARE(box->text(), QStringLiteral("第一行\n第二行\n<b>第三行</b>"));
    // Qt's default format guesses whether a text is rich text. Plain text is required so that tags
    // in a message, which may contain data, are displayed as typed.
    QCOMPARE(box->textFormat(), Qt::PlainText);
    auto titled = BuildMessageBox(QStringLiteral("x"), vbOKOnly, QStringLiteral("提示"), nullptr);
    QCOMPARE(titled->windowTitle(), QStringLiteral("提示"));
}

void TestDialogs::qtMessageBoxWideEnoughForItsTitle_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::newRow("short text, program title") << QStringLiteral("帐套velbo1增加成功") << QStringLiteral("Velbo销售管理");
    // The title is far wider than the text, so a box sized by its content alone would cut the
    // title off.
    QTest::newRow("one word") << QStringLiteral("完成") << QStringLiteral("Velbo销售管理V1.00_演示帐套");
    QTest::newRow("long text") << QString(60, QChar(u'长')) << QStringLiteral("提示");
}

void TestDialogs::qtMessageBoxWideEnoughForItsTitle()
{
    // The title bar shows the title whole: the box leaves room for it beside
    // the window's icon and buttons, after the box has laid itself out.
    QFETCH(QString, text);
    QFETCH(QString, title);
    auto box = BuildMessageBox(text, vbInformation, title, nullptr);
    // The box settles its size when it is shown, so measuring the width before this would not test
    // what the operator sees.
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    // The second argument prints the actual width when the check fails.
    QVERIFY2(box->width() >= MessageBoxTitleWidth(title), qPrintable(QString::number(box->width())));
    QFont bold = QApplication::font();
    bold.setBold(true);
    // The box is compared with the result of MessageBoxTitleWidth(), so that function needs a
    // check of its own. It must allow more than the title in bold plus 100 pixels, or a value that
    // is too small would let the check above pass.
    QVERIFY(MessageBoxTitleWidth(title) > QFontMetrics(bold).horizontalAdvance(title) + 100);
    // Ends the box without choosing a button; its result is not used.
    box->done(0);
}

void TestDialogs::qtMessageBoxResult()
{
    auto box = BuildMessageBox(QStringLiteral("确实要删除吗？"), vbYesNoCancel | vbQuestion, {}, nullptr);
    QAbstractButton* no = nullptr;
    for (QAbstractButton* b : box->buttons())
        if (b->property("msgResult").toInt() == vbNo)
            no = b;
    QVERIFY(no);
    // click() works on a box that was never shown and makes this button the clicked one, from
    // which MessageBoxResult() takes the code.
    no->click();
    QCOMPARE(MessageBoxResult(*box, vbYesNoCancel), int(vbNo));
}

void TestDialogs::fileFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");
    // The input alternates name and pattern, separated by "|". Each pair becomes "name (pattern)",
    // and the pairs are joined with ";;", the separator Qt's file dialog expects.
    QTest::newRow("two pairs") << QStringLiteral("说明|*.xls|所有文件|*.*")
                               << QStringLiteral("说明 (*.xls);;所有文件 (*.*)");
    // Qt separates patterns within the parentheses by spaces, so each ";" has to be replaced.
    QTest::newRow("several patterns") << QStringLiteral("表格|*.xls;*.xlsx")
                                      << QStringLiteral("表格 (*.xls *.xlsx)");
    // The pattern already written in the name is dropped before the real one is added; otherwise
    // the operator would read "Excel文件(*.xls) (*.xls)".
    QTest::newRow("patterns already in the name") << QStringLiteral("Excel文件(*.xls)|*.xls")
                                                  << QStringLiteral("Excel文件 (*.xls)");
    // A name with no pattern after it matches every file.
    QTest::newRow("name without patterns") << QStringLiteral("文本文件") << QStringLiteral("文本文件 (*)");
    // An empty filter stays empty and does not turn into a nameless " (*)" entry.
    QTest::newRow("empty") << QString() << QString();
}

void TestDialogs::fileFilter()
{
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    QCOMPARE(QtFileFilter(filter), expected);
}

// Provides main(), which creates the QApplication that the widgets need and runs the private
// slots. The test defined below is still included, because slots are found through the class
// declaration.
QTEST_MAIN(TestDialogs)
// A box asked for by a dialog that is still loading (not on screen yet)
// stands over the nearest window the operator sees, not over the place the
// hidden dialog will take.
void TestDialogs::parentIsAWindowOnScreen()
{
    // Puts a recording shell in place for this test; its owner field supplies the main window used
    // further down.
    ui::RecordingShellScope shell;
    QWidget main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // As at the start, when the window manager has not activated the main
    // window yet.
    QApplication::setActiveWindow(nullptr);
    // The checks below are about finding a window while none is active, so the test is skipped
    // where the platform does not allow that state.
    if (QApplication::activeWindow())
        QSKIP("the platform keeps a window active");
    QWidget loading(&main, Qt::Dialog); // owned by the main window, not shown
    // The dialog is hidden, so the search moves on to its owner, which is visible.
    QCOMPARE(ui::DialogParent(&loading), &main);
    shell->owner = &main;
    // A hidden widget without a parent has no chain to follow, which leaves the owner set on the
    // shell.
    QWidget unowned; // no owner at all: the shell's main window
    QCOMPARE(ui::DialogParent(&unowned), &main);
    loading.show();
    QVERIFY(QTest::qWaitForWindowExposed(&loading));
    // Once on screen the dialog is itself the right parent, so the same call now gives a different
    // answer than before show().
    QCOMPARE(ui::DialogParent(&loading), &loading);
}

#include "tst_dialogs.moc"
