// Forms and their controls: the control factory (geometry in twips, names,
// control arrays, the flat collection), the tab order and the focus with
// Validate, key codes changed by handlers, default and cancel buttons, the
// open forms, modal and owned windows, the hourglass, and one shown form that
// paints and hands the operator's input to its controls.
#include "RtErrorCheck.h"
#include "platform/forms/Form.h"
#include "platform/forms/WaitCursor.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/SysColor.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMoveEvent>
#include <QWindow>
#include <QResizeEvent>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <stdexcept>

using namespace forms;

namespace {

// A small input dialog as the program builds them: a caption, two fields
// (one in a frame), a check box and the OK and Cancel buttons.
class DlgInput : public Form {
public:
    DlgInput() : Form(QStringLiteral("dlgInput"))
    {
        lblCode = Create<Label>(QStringLiteral("lblCode"));
        txtCode = Create<TextBox>(QStringLiteral("txtCode"));
        fraMain = Create<Frame>(QStringLiteral("fraMain"));
        txtName = Create<TextBox>(QStringLiteral("txtName"), fraMain);
        chkStop = Create<CheckBox>(QStringLiteral("chkStop"), fraMain);
        cmdOK = Create<CommandButton>(QStringLiteral("cmdOK"));
        cmdCancel = Create<CommandButton>(QStringLiteral("cmdCancel"));
        cmdOK->SetDefault(true);
        cmdCancel->SetCancel(true);
        connect(cmdOK, &Control::Click, this, [this] {
            mRet = 1;
            Unload();
        });
        connect(cmdCancel, &Control::Click, this, [this] {
            mRet = 2;
            Unload();
        });
    }
    Label* lblCode;
    TextBox* txtCode;
    Frame* fraMain;
    TextBox* txtName;
    CheckBox* chkStop;
    CommandButton* cmdOK;
    CommandButton* cmdCancel;
    int mRet = 0;
};

QStringList Names(const QList<Control*>& controls)
{
    QStringList names;
    for (Control* c : controls)
        names << (c->Index() >= 0 ? QStringLiteral("%1(%2)").arg(c->Name()).arg(c->Index()) : c->Name());
    return names;
}

QString ActiveName(const Form& form)
{
    return form.ActiveControl() ? form.ActiveControl()->Name() : QString();
}

} // namespace

class TestForms : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void factoryGeometry_data();
    void factoryGeometry();
    void flatCollection();
    void names_data();
    void names();
    void removeControls();
    void zOrder();
    void layoutKeepsItsControls();
    void hostedControls();

    void tabOrder();
    void validateCancelKeepsFocus();
    void keysMoveFocus_data();
    void keysMoveFocus();
    void dialogKeys();
    void setFocusErrors();
    void optionButtons();

    void openForms();
    void ownedFormsUnloadFirst();
    void modalShow();
    void windowBounds();
    void boundsKeepTwipsWhenShown();
    void opensCentredOverItsOwner();
    void savedPlaceKeptWhenOnScreen();
    void modalWindowOnTopTakesNewWindows();
    void layoutScalesWithTheFont();
    void keptFormScalesFromItsDesignOnEveryLoad();
    void windowThatTookNoRoomKeepsItsSizeBack();
    void waitCursor();
    void mousePointer();
    void sendKeys_data();
    void sendKeys();
    void sendKeysErrors();

    void rendersAndForwardsEvents();
    void propertiesReachTheView();
    void clicksOnLabelsAndFrames();
    void mouseEventsOnLabels();
    void pickerAndComboViews();
    void handlersRemoveTheirControl_data();
    void handlersRemoveTheirControl();
    void removeFocusedOpenPicker();
    void ownedFormDeletedDuringUnload();
    void viewEditsKeepHiddenFields();
    void comboViewFollowsList();
    void keysOnViewsAsOnModels_data();
    void keysOnViewsAsOnModels();
    void changeHandlerRestylesWhileTyping();
    void timersRunWhileLoaded();
    void dialogKeysLeaveOpenCalendar_data();
    void dialogKeysLeaveOpenCalendar();
    void unloadedInLoadIsNotShown_data();
    void unloadedInLoadIsNotShown();
    void validateHandlerMovesFocus();
};

void TestForms::cleanup()
{
    QCOMPARE(OpenForms().size(), 0); // every test closes what it opened
    QCOMPARE(WaitCursor::Depth(), 0);
}

void TestForms::factoryGeometry_data()
{
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<bool>("inFrame");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QRect>("pixels");
    const QRect t(1500, 300, 1800, 600);
    const QRect p(100, 20, 120, 40);
    QTest::newRow("label") << "Label" << false << t << p;
    QTest::newRow("text box") << "TextBox" << false << t << p;
    QTest::newRow("text box in a frame") << "VB.TextBox" << true << t << p;
    QTest::newRow("combo box keeps its height") << "ComboBox" << false << t << QRect(100, 20, 120, 20);
    QTest::newRow("date picker") << "MSComCtl2.DTPicker" << true << t << p;
    QTest::newRow("check box") << "CheckBox" << false << t << p;
    QTest::newRow("command button") << "CommandButton" << true << t << p;
    QTest::newRow("up-down") << "MSComCtl2.UpDown" << false << QRect(3300, 300, 255, 300) << QRect(220, 20, 17, 20);
    QTest::newRow("picture box") << "PictureBox" << false << t << p;
    QTest::newRow("rounds to the nearest pixel") << "TextBox" << false << QRect(22, 8, 1207, 292)
                                                 << QRect(1, 1, 80, 19);
}

void TestForms::factoryGeometry()
{
    QFETCH(QString, typeName);
    QFETCH(bool, inFrame);
    QFETCH(QRect, twips);
    QFETCH(QRect, pixels);
    Form form(QStringLiteral("frmTest"));
    Control* frame = form.Controls().Add(Kind::Frame, QStringLiteral("fraHead"));
    frame->Move(600, 600, 6000, 3000);
    Control* c = form.Controls().Add(typeName, QStringLiteral("ctl"), inFrame ? frame : nullptr);
    c->Move(twips.x(), twips.y(), twips.width(), twips.height());
    QCOMPARE(c->Left(), twips.x());
    QCOMPARE(c->Top(), twips.y());
    QVERIFY(c->View());
    QCOMPARE(c->View()->geometry(), pixels);
    // Inside a frame the position counts from the frame.
    QCOMPARE(c->View()->parentWidget(), inFrame ? frame->View() : static_cast<QWidget*>(&form));
    QCOMPARE(c->Container(), inFrame ? frame : nullptr);
    QCOMPARE(c->TypeName(), TypeName(*KindFromTypeName(typeName)));
}

void TestForms::flatCollection()
{
    DlgInput form;
    // Run-time controls: a picture box with a text box, a frame inside the
    // frame with an array of labels.
    Control* pic = form.Controls().Add(Kind::PictureBox, QStringLiteral("picLogo"));
    form.Controls().Add(Kind::TextBox, QStringLiteral("txtPath"), pic);
    Control* inner = form.Controls().Add(Kind::Frame, QStringLiteral("fraInner"), form.fraMain);
    form.Controls().Add(Kind::Label, QStringLiteral("lblItem"), inner, 1);
    form.Controls().Add(Kind::Label, QStringLiteral("lblItem"), inner, 0);
    form.Controls().Add<TimerControl>(QStringLiteral("timRefresh"));

    const QStringList expected{
        "lblCode", "txtCode", "fraMain", "txtName", "chkStop", "cmdOK", "cmdCancel",
        "picLogo", "txtPath", "fraInner", "lblItem(1)", "lblItem(0)", "timRefresh",
    };
    QCOMPARE(Names(form.Controls().List()), expected);
    QStringList iterated;
    for (Control* c : form.Controls())
        iterated << c->Name();
    QCOMPARE(iterated.size(), expected.size());

    // Moving a control into a frame changes its container, not its place in the collection.
    form.txtCode->SetContainer(form.fraMain);
    QCOMPARE(Names(form.Controls().List()), expected);
    QCOMPARE(Names(form.fraMain->Children()), (QStringList{"txtName", "chkStop", "fraInner", "txtCode"}));
    QCOMPARE(form.txtCode->View()->parentWidget(), form.fraMain->View());

    // Look-ups: by position, by name in any case, by array index; the type tells the kind.
    QCOMPARE(form.Controls().Item(3)->Name(), QStringLiteral("txtName"));
    QCOMPARE(form.Controls().Item(QStringLiteral("CHKSTOP")), form.chkStop);
    QCOMPARE(form.Controls().Item(QStringLiteral("lblItem"), 0)->Index(), 0);
    QCOMPARE(Names(form.Controls().Array(QStringLiteral("lblItem"))), (QStringList{"lblItem(0)", "lblItem(1)"}));
    QCOMPARE(form.Controls().Find(QStringLiteral("lblItem"), 2), nullptr);
    QVERIFY(qobject_cast<CheckBox*>(form.Controls().Item(QStringLiteral("chkStop"))));
    QCOMPARE(form.Controls().Item(QStringLiteral("fraInner"))->TypeName(), QStringLiteral("Frame"));
    QCOMPARE(form.Controls().Item(QStringLiteral("timRefresh"))->View(), nullptr);
    QCOMPARE(ErrorOf([&] { form.Controls().Item(QStringLiteral("txtNone")); }), int(errControlNotFound));
    QCOMPARE(ErrorOf([&] { form.Controls().Item(13); }), int(rt::errSubscript));
    QCOMPARE(ErrorOf([&] { form.txtName->SetContainer(form.txtCode); }), int(rt::errInvalidCall));
    QCOMPARE(ErrorOf([&] { form.fraMain->SetContainer(inner); }), int(rt::errInvalidCall)); // into itself
}

void TestForms::names_data()
{
    QTest::addColumn<QString>("existing");
    QTest::addColumn<int>("existingIndex");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("error");
    QTest::newRow("another name") << "fraHeadBillCode" << -1 << "fraHeadBillName" << -1 << 0;
    QTest::newRow("the same name") << "fraHeadBillCode" << -1 << "fraHeadBillCode" << -1 << int(errNameInUse);
    QTest::newRow("names ignore case") << "fraHeadBillCode" << -1 << "FRAHEADBILLCODE" << -1 << int(errNameInUse);
    QTest::newRow("a new array element") << "txtRemark" << 0 << "txtRemark" << 1 << 0;
    QTest::newRow("an array element twice") << "txtRemark" << 0 << "txtRemark" << 0 << int(errNameInUse);
    QTest::newRow("an array name without index") << "txtRemark" << 0 << "txtRemark" << -1 << int(errNameInUse);
    QTest::newRow("an element over a plain name") << "txtRemark" << -1 << "txtRemark" << 0 << int(errNameInUse);
    QTest::newRow("no name") << "txtA" << -1 << "" << -1 << int(rt::errInvalidCall);
}

void TestForms::names()
{
    QFETCH(QString, existing);
    QFETCH(int, existingIndex);
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(int, error);
    Form form;
    form.Create<TextBox>(existing, nullptr, existingIndex);
    QCOMPARE(ErrorOf([&] { form.Controls().Add(Kind::TextBox, name, nullptr, index); }), error);
    QCOMPARE(form.Controls().Count(), error ? 1 : 2);
    QCOMPARE(form.TabOrder().size(), error ? 1 : 2);
}

void TestForms::removeControls()
{
    DlgInput form;
    Control* frame = form.Controls().Add(Kind::Frame, QStringLiteral("fraSql"));
    Control* start = form.Controls().Add(Kind::DTPicker, QStringLiteral("fraSqlstart"), frame);
    Control* end = form.Controls().Add(Kind::DTPicker, QStringLiteral("fraSqlend"), frame);
    Control* code = form.Controls().Add(Kind::TextBox, QStringLiteral("txtNew"));
    QPointer<QWidget> codeView = code->View();
    QPointer<Control> startGuard(start), endGuard(end);
    Q_UNUSED(end);
    QCOMPARE(form.Controls().Count(), 11);

    form.Controls().Remove(QStringLiteral("txtnew"));
    QCOMPARE(form.Controls().Find(QStringLiteral("txtNew")), nullptr);
    QVERIFY(!codeView);
    // A frame goes with what it holds.
    form.Controls().Remove(frame);
    QVERIFY(!startGuard && !endGuard);
    QCOMPARE(form.Controls().Count(), 7);
    QCOMPARE(form.TabOrder().size(), 7);
    // Controls of the form's own layout stay.
    QCOMPARE(ErrorOf([&] { form.Controls().Remove(QStringLiteral("txtCode")); }), int(rt::errInvalidCall));
    QCOMPARE(ErrorOf([&] { form.Controls().Remove(QStringLiteral("txtNew")); }), int(errControlNotFound));
    QCOMPARE(form.Controls().Count(), 7);
    // The name is free again.
    QCOMPARE(ErrorOf([&] { form.Controls().Add(Kind::TextBox, QStringLiteral("txtNew")); }), 0);
}

// A control whose widget a window puts into a Qt layout (a page of a stack,
// a strip of boxes) keeps the size the layout gives it when its text,
// lock or look changes; a control placed by twips still follows them.
void TestForms::layoutKeepsItsControls()
{
    Form form(QStringLiteral("frmLayout"));
    auto* memo = form.Create<TextBox>(QStringLiteral("txtMemo"));
    memo->SetMultiLine(true);
    auto* placed = form.Create<TextBox>(QStringLiteral("txtPlaced"));
    placed->Move(150, 150, 1500, 300);
    auto* stack = new QStackedWidget(&form);
    stack->addWidget(memo->View());
    stack->setGeometry(0, 600, 400, 300);
    form.Show();
    QCOMPARE(memo->View()->size(), stack->size());
    memo->SetText(QStringLiteral("备注"));
    memo->SetLocked(true);
    memo->SetBackColor(0xFFFFFF);
    QCOMPARE(memo->View()->size(), stack->size());
    placed->SetText(QStringLiteral("x"));
    QCOMPARE(placed->View()->geometry(), ui::RectFromTwips(150, 150, 1500, 300));
    form.Unload();
}

void TestForms::zOrder()
{
    Form form(QStringLiteral("frmZ"));
    auto* back = form.Create<Label>(QStringLiteral("lblBack"));
    auto* front = form.Create<PictureBox>(QStringLiteral("picFront"));
    for (Control* c : {static_cast<Control*>(back), static_cast<Control*>(front)})
        c->Move(150, 150, 1500, 1500);
    form.Show();
    const QPoint middle(50, 50);
    // Created later lies in front.
    QCOMPARE(Names(form.Children()), (QStringList{"lblBack", "picFront"}));
    QCOMPARE(form.childAt(middle), front->View());
    back->ZOrder(0);
    QCOMPARE(Names(form.Children()), (QStringList{"picFront", "lblBack"}));
    QCOMPARE(form.childAt(middle), back->View());
    back->ZOrder(1);
    QCOMPARE(Names(form.Children()), (QStringList{"lblBack", "picFront"}));
    QCOMPARE(form.childAt(middle), front->View());
    // Moving into a container brings the control to the front there.
    auto* inner = form.Create<Label>(QStringLiteral("lblInner"), front);
    auto* moved = form.Create<Label>(QStringLiteral("lblMoved"));
    moved->SetContainer(front);
    inner->ZOrder(0);
    moved->SetContainer(front);
    QCOMPARE(Names(front->Children()), (QStringList{"lblInner", "lblMoved"}));
    form.Unload();
}

void TestForms::hostedControls()
{
    Form form(QStringLiteral("frmHost"));
    auto* txtFind = form.Create<TextBox>(QStringLiteral("txtFind"));
    auto* fraList = form.Create<Frame>(QStringLiteral("fraList"));
    QObject gridModel;
    auto* gridView = new QWidget;
    gridView->setFocusPolicy(Qt::StrongFocus);
    gridView->setGeometry(10, 20, 300, 200);
    HostedControl* grid = form.Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdPage"), gridView, &gridModel,
                                    fraList);
    auto* barView = new QWidget;
    barView->setFocusPolicy(Qt::NoFocus);
    form.Host(QStringLiteral("Toolbar"), QStringLiteral("tbrMain"), barView);
    auto* cmdOK = form.Create<CommandButton>(QStringLiteral("cmdOK"));

    // In the collection and the tab order like the others, told apart by their type names.
    QCOMPARE(Names(form.Controls().List()), (QStringList{"txtFind", "fraList", "grdPage", "tbrMain", "cmdOK"}));
    QCOMPARE(grid->TypeName(), QStringLiteral("VSFlexGrid"));
    QCOMPARE(grid->ControlKind(), Kind::Hosted);
    QCOMPARE(grid->Model(), &gridModel);
    QCOMPARE(gridView->parentWidget(), fraList->View());
    // Place and size come from the widget, and then follow the control in twips.
    QCOMPARE(grid->Left(), 150);
    QCOMPARE(grid->Width(), 4500);
    grid->Move(300, 450, 6000, 3000);
    QCOMPARE(gridView->geometry(), QRect(20, 30, 400, 200));
    grid->SetVisible(false);
    QVERIFY(gridView->isHidden());
    grid->SetVisible(true);

    form.Show();
    QCOMPARE(ActiveName(form), QStringLiteral("txtFind"));
    form.FocusNext();
    QCOMPARE(ActiveName(form), QStringLiteral("grdPage"));
    form.FocusNext(); // the tool bar takes no focus
    QCOMPARE(ActiveName(form), QStringLiteral("cmdOK"));
    Q_UNUSED(txtFind);
    Q_UNUSED(cmdOK);

    // A name in use is refused and the caller keeps its widget.
    QPointer<QWidget> spare = new QWidget;
    QCOMPARE(ErrorOf([&] { form.Host(QStringLiteral("TreeView"), QStringLiteral("GRDPAGE"), spare); }),
             int(errNameInUse));
    QVERIFY(spare);
    delete spare;
    QCOMPARE(ErrorOf([&] { form.Controls().Add(Kind::Hosted, QStringLiteral("x")); }), int(rt::errInvalidCall));
    // Removing the form's controls takes the hosted widget with it.
    QPointer<QWidget> view(gridView);
    form.Unload();
    delete fraList;
    QVERIFY(!view);
    QCOMPARE(form.Controls().Count(), 3);
}

void TestForms::tabOrder()
{
    DlgInput form;
    QCOMPARE(form.lblCode->TabIndex(), 0);
    QCOMPARE(form.cmdCancel->TabIndex(), 6);
    QCOMPARE(Names(form.TabOrder()),
             (QStringList{"lblCode", "txtCode", "fraMain", "txtName", "chkStop", "cmdOK", "cmdCancel"}));
    form.Show();
    // Showing gives the focus to the first control that takes it (labels and frames do not).
    QCOMPARE(ActiveName(form), QStringLiteral("txtCode"));

    QStringList visited;
    for (int i = 0; i < 5; ++i) {
        form.FocusNext();
        visited << ActiveName(form);
    }
    QCOMPARE(visited, (QStringList{"txtName", "chkStop", "cmdOK", "cmdCancel", "txtCode"}));

    // Disabled, hidden, no tab stop, or inside a hidden frame: passed over.
    form.chkStop->SetEnabled(false);
    form.cmdOK->SetTabStop(false);
    form.FocusNext();
    QCOMPARE(ActiveName(form), QStringLiteral("txtName"));
    form.FocusNext();
    QCOMPARE(ActiveName(form), QStringLiteral("cmdCancel"));
    form.fraMain->SetVisible(false);
    form.FocusNext();
    form.FocusNext();
    QCOMPARE(ActiveName(form), QStringLiteral("cmdCancel"));
    form.FocusNext(true); // backwards
    QCOMPARE(ActiveName(form), QStringLiteral("txtCode"));
    form.fraMain->SetVisible(true);

    // A new tab index moves the control there and renumbers the others.
    form.cmdCancel->SetTabIndex(0);
    QCOMPARE(form.cmdCancel->TabIndex(), 0);
    QCOMPARE(form.lblCode->TabIndex(), 1);
    QCOMPARE(form.txtCode->TabIndex(), 2);
    form.lblCode->SetTabIndex(99); // past the end: the last place
    QCOMPARE(form.lblCode->TabIndex(), 6);
    QCOMPARE(ErrorOf([&] { form.lblCode->SetTabIndex(-1); }), int(rt::errInvalidPropertyValue));
    form.SetFocusTo(form.cmdCancel);
    form.FocusNext();
    QCOMPARE(ActiveName(form), QStringLiteral("txtCode"));
    // Run-time controls join the order at the end.
    Control* extra = form.Controls().Add(Kind::TextBox, QStringLiteral("txtExtra"));
    QCOMPARE(extra->TabIndex(), 7);
    QVERIFY(form.Unload());
}

void TestForms::validateCancelKeepsFocus()
{
    DlgInput form;
    QStringList events;
    bool refuse = true;
    for (Control* c : {static_cast<Control*>(form.txtCode), static_cast<Control*>(form.txtName)}) {
        connect(c, &Control::Validate, this, [&, c](bool& cancel) {
            events << c->Name() + ".Validate";
            cancel = refuse && c == form.txtCode;
        });
        connect(c, &Control::LostFocus, this, [&, c] { events << c->Name() + ".LostFocus"; });
        connect(c, &Control::GotFocus, this, [&, c] { events << c->Name() + ".GotFocus"; });
    }
    form.Show();
    QCOMPARE(events, QStringList{"txtCode.GotFocus"});
    events.clear();

    // Refused: Tab, a click elsewhere (SetFocus), and Enter changed to Tab all leave the focus in place.
    QVERIFY(!form.FocusNext());
    form.txtName->SetFocus();
    connect(form.txtCode, &Control::KeyDown, this, [](int& code, int) {
        if (code == ui::vbKeyReturn)
            code = ui::vbKeyTab;
    });
    form.txtCode->PressKey(ui::vbKeyReturn);
    QCOMPARE(ActiveName(form), QStringLiteral("txtCode"));
    QCOMPARE(events, (QStringList{"txtCode.Validate", "txtCode.Validate", "txtCode.Validate"}));
    events.clear();

    // A control that causes no validation takes the focus without asking.
    form.cmdCancel->SetCausesValidation(false);
    QVERIFY(form.SetFocusTo(form.cmdCancel));
    QCOMPARE(events, QStringList{"txtCode.LostFocus"});
    form.SetFocusTo(form.txtCode);
    events.clear();

    refuse = false;
    form.txtCode->PressKey(ui::vbKeyReturn);
    QCOMPARE(ActiveName(form), QStringLiteral("txtName"));
    QCOMPARE(events, (QStringList{"txtCode.Validate", "txtCode.LostFocus", "txtName.GotFocus"}));
    QVERIFY(form.Unload());
}

void TestForms::keysMoveFocus_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("shift");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("text");
    QTest::newRow("Tab") << "" << int(ui::vbKeyTab) << 0 << "txtCode" << "";
    QTest::newRow("Shift+Tab goes back") << "" << int(ui::vbKeyTab) << int(ui::vbShiftMask) << "lstTop" << "";
    QTest::newRow("Enter untouched clicks nothing, stays") << "" << int(ui::vbKeyReturn) << 0 << "txtName" << "";
    QTest::newRow("KeyDown: Enter becomes Tab") << "down" << int(ui::vbKeyReturn) << 0 << "txtCode" << "";
    QTest::newRow("KeyPress: Enter becomes Tab") << "press" << int(ui::vbKeyReturn) << 0 << "txtCode" << "";
    QTest::newRow("KeyDown: a letter swallowed") << "down" << int(ui::vbKeyA) << 0 << "txtName" << "";
    QTest::newRow("KeyPress: a letter turned upper case") << "press" << int(ui::vbKeyA) << 0 << "txtName" << "A";
}

void TestForms::keysMoveFocus()
{
    QFETCH(QString, rule);
    QFETCH(int, key);
    QFETCH(int, shift);
    QFETCH(QString, focus);
    QFETCH(QString, text);
    Form form(QStringLiteral("frmKeys"));
    form.Create<TextBox>(QStringLiteral("lstTop"));
    auto* name = form.Create<TextBox>(QStringLiteral("txtName"));
    form.Create<TextBox>(QStringLiteral("txtCode"));
    if (rule == "down")
        connect(name, &Control::KeyDown, this, [](int& code, int) {
            if (code == ui::vbKeyReturn)
                code = ui::vbKeyTab;
            else if (code == ui::vbKeyA)
                code = 0;
        });
    else if (rule == "press")
        connect(name, &Control::KeyPress, this, [](int& ascii) {
            if (ascii == 13)
                ascii = 9;
            else if (ascii == 'a')
                ascii = 'A';
        });
    form.Show();
    name->SetFocus();
    name->PressKey(key, shift);
    QCOMPARE(ActiveName(form), focus);
    QCOMPARE(name->Text(), text);
    form.Unload();
}

void TestForms::dialogKeys()
{
    DlgInput form;
    form.Show();
    // Enter in a text box clicks the Default button.
    form.txtCode->PressKey(ui::vbKeyReturn);
    QCOMPARE(form.mRet, 1);
    QVERIFY(!form.IsLoaded());

    // Esc clicks the Cancel button.
    form.mRet = 0;
    form.Show();
    form.txtName->SetFocus();
    form.txtName->PressKey(ui::vbKeyEscape);
    QCOMPARE(form.mRet, 2);

    // A button with the focus answers Enter itself.
    form.mRet = 0;
    form.Show();
    form.cmdCancel->SetFocus();
    form.cmdCancel->PressKey(ui::vbKeyReturn);
    QCOMPARE(form.mRet, 2);

    // A handler that swallows Enter keeps the Default button from it; so does a disabled default.
    form.mRet = 0;
    form.Show();
    form.txtCode->SetFocus();
    auto swallow = connect(form.txtCode, &Control::KeyDown, this, [](int& code, int) {
        if (code == ui::vbKeyReturn)
            code = 0;
    });
    form.txtCode->PressKey(ui::vbKeyReturn);
    QCOMPARE(form.mRet, 0);
    disconnect(swallow);
    form.cmdOK->SetEnabled(false);
    form.txtCode->PressKey(ui::vbKeyReturn);
    QCOMPARE(form.mRet, 0);
    // Only one Default button per form.
    form.cmdOK->SetEnabled(true);
    form.cmdCancel->SetDefault(true);
    QVERIFY(!form.cmdOK->Default());
    QCOMPARE(form.DefaultButton(), form.cmdCancel);
    form.Unload();
}

void TestForms::setFocusErrors()
{
    DlgInput form;
    QCOMPARE(ErrorOf([&] { form.txtCode->SetFocus(); }), int(rt::errInvalidCall)); // the form is not shown
    form.Show();
    QCOMPARE(ErrorOf([&] { form.txtName->SetFocus(); }), 0);
    form.txtCode->SetVisible(false);
    QCOMPARE(ErrorOf([&] { form.txtCode->SetFocus(); }), int(rt::errInvalidCall));
    form.chkStop->SetEnabled(false);
    QCOMPARE(ErrorOf([&] { form.chkStop->SetFocus(); }), int(rt::errInvalidCall));
    QCOMPARE(ErrorOf([&] { form.lblCode->SetFocus(); }), int(rt::errInvalidCall));
    form.fraMain->SetEnabled(false); // a disabled frame disables what it holds
    QVERIFY(!form.txtName->CanTakeFocus());
    QCOMPARE(ActiveName(form), QStringLiteral("txtName"));
    form.Unload();
}

void TestForms::optionButtons()
{
    Form form;
    auto* fra1 = form.Create<Frame>(QStringLiteral("fraKind"));
    auto* a = form.Create<OptionButton>(QStringLiteral("optKind"), fra1, 0);
    auto* b = form.Create<OptionButton>(QStringLiteral("optKind"), fra1, 1);
    auto* other = form.Create<OptionButton>(QStringLiteral("optAll"));
    QSignalSpy clicksA(a, &Control::Click);
    other->SetValue(true);
    a->SetValue(true);
    QVERIFY(other->Value()); // another container is another group
    b->OperatorClick();
    QVERIFY(!a->Value());
    QVERIFY(b->Value());
    QVERIFY(other->Value());
    QCOMPARE(clicksA.count(), 1);
}

void TestForms::openForms()
{
    auto first = std::make_unique<DlgInput>();
    first->SetName(QStringLiteral("frmDocument"));
    auto second = std::make_unique<Form>(QStringLiteral("dlgBill"));
    auto third = std::make_unique<Form>(QStringLiteral("dlgFind"));
    QSignalSpy loads(second.get(), &Form::LoadEvent);
    QVERIFY(OpenForms().isEmpty());

    first->Show();
    third->Load(); // loaded, not shown
    second->Show();
    second->Show(); // once loaded, shown again: no second Load
    QCOMPARE(loads.count(), 1);
    QCOMPARE(OpenForms(), (QList<Form*>{first.get(), third.get(), second.get()}));
    QCOMPARE(FindForm(QStringLiteral("dlgBill")), second.get());
    QCOMPARE(FindForm(QStringLiteral("dlgbill")), nullptr); // names compared exactly

    // QueryUnload and UnloadEvent may cancel; the mode says who asked.
    QList<int> modes;
    int refuse = 1;
    connect(second.get(), &Form::QueryUnload, this, [&](int& cancel, int mode) {
        modes << mode;
        cancel = refuse;
    });
    QVERIFY(!second->Unload());
    QVERIFY(second->IsLoaded());
    QVERIFY(!second->close()); // the operator's close box
    QCOMPARE(modes, (QList<int>{vbFormCode, vbFormControlMenu}));
    refuse = 0;
    // The Unload event may refuse too, after QueryUnload agreed.
    int unloadEvents = 0;
    auto keep = connect(second.get(), &Form::UnloadEvent, this, [&](int& cancel) {
        ++unloadEvents;
        cancel = 1;
    });
    QVERIFY(!second->Unload());
    QVERIFY(second->IsLoaded());
    QCOMPARE(unloadEvents, 1);
    disconnect(keep);
    QSignalSpy unloaded(second.get(), &Form::Unloaded);
    QVERIFY(second->close());
    QCOMPARE(unloaded.count(), 1);
    QVERIFY(!second->IsLoaded());
    QCOMPARE(OpenForms(), (QList<Form*>{first.get(), third.get()}));

    // A form unloaded and shown again joins at the end; a destroyed one leaves.
    first->Unload();
    first->Show();
    QCOMPARE(OpenForms(), (QList<Form*>{third.get(), first.get()}));
    third.reset();
    QCOMPARE(OpenForms(), (QList<Form*>{first.get()}));
    // The unloaded form is still there for its fields.
    first->mRet = 7;
    first->Unload();
    QCOMPARE(first->mRet, 7);
}

void TestForms::ownedFormsUnloadFirst()
{
    Form owner(QStringLiteral("frmMain"));
    Form child(QStringLiteral("dlgChild"));
    Form other(QStringLiteral("dlgOther"));
    QStringList log;
    connect(&child, &Form::QueryUnload, this, [&](int& cancel, int mode) {
        log << QStringLiteral("child %1").arg(mode);
        cancel = log.size() == 1; // refuses the first time
    });
    connect(&owner, &Form::QueryUnload, this, [&](int&, int mode) { log << QStringLiteral("owner %1").arg(mode); });
    owner.Show();
    child.Show(vbModeless, &owner);
    other.Show();
    QCOMPARE(child.Owner(), &owner);

    QVERIFY(!owner.Unload()); // the owned form refused: the owner stays too
    QVERIFY(owner.IsLoaded() && child.IsLoaded());
    QVERIFY(owner.Unload());
    QCOMPARE(log, (QStringList{"child 5", "child 5", "owner 1"}));
    QCOMPARE(OpenForms(), QList<Form*>{&other});
    other.Unload();
}

void TestForms::modalShow()
{
    DlgInput dlg;
    Form owner(QStringLiteral("frmMain"));
    owner.Show();
    QStringList seen;
    {
        // The hook answers the dialog as an operator would: type, then OK.
        ModalHookScope hook([&](Form& f) {
            seen << f.Name() + (f.IsModal() ? " modal" : "");
            auto& d = static_cast<DlgInput&>(f);
            d.txtCode->TypeText(QStringLiteral("A01"));
            d.txtCode->PressKey(ui::vbKeyReturn);
        });
        dlg.Show(vbModal, &owner);
    }
    QCOMPARE(seen, QStringList{"dlgInput modal"});
    QCOMPARE(dlg.mRet, 1);
    QCOMPARE(dlg.txtCode->Text(), QStringLiteral("A01"));
    QVERIFY(!dlg.IsShown() && !dlg.IsModal());

    // Without a hook the local loop runs until the form is hidden.
    dlg.mRet = 0;
    QTimer::singleShot(0, &dlg, [&] {
        QVERIFY(dlg.IsModal());
        QCOMPARE(ErrorOf([&] { dlg.Show(vbModal); }), int(errFormShown));
        dlg.Hide();
    });
    dlg.Show(vbModal, &owner);
    QVERIFY(!dlg.IsShown());
    QVERIFY(dlg.IsLoaded()); // hidden, not unloaded
    dlg.Unload();
    owner.Unload();
}

namespace {
// A shown window of the size, its top left corner at (x, y) in pixels.
void ShowAt(Form& form, int x, int y, int width, int height)
{
    form.SetStartUpPosition(vbStartUpManual);
    form.Move(ui::ToTwips(x), ui::ToTwips(y), ui::ToTwips(width), ui::ToTwips(height));
    form.Show();
}

bool CentredOver(const QWidget& window, const QWidget& over)
{
    const QPoint d = window.geometry().center() - over.frameGeometry().center();
    return qAbs(d.x()) <= 2 && qAbs(d.y()) <= 2;
}

} // namespace

// A dialog opens centred over the window that owns it and stands over it
// (transient for it), whatever its design place; without an owner it opens
// over the main window, and with nothing to stand over, in the middle of the screen.
void TestForms::opensCentredOverItsOwner()
{
    Form main(QStringLiteral("frmMain"));
    ShowAt(main, 40, 30, 700, 500);
    Form dlg(QStringLiteral("dlgChild"));
    dlg.Move(0, 0, 4500, 3000); // the design place: the top left corner
    dlg.Show(vbModeless, &main);
    QVERIFY(CentredOver(dlg, main));
    QCOMPARE(dlg.StandsOver(), static_cast<QWidget*>(&main));
    QVERIFY(dlg.windowHandle());
    QCOMPARE(dlg.windowHandle()->transientParent(), main.windowHandle());
    QCOMPARE(ui::ToPixels(dlg.Left()), dlg.x()); // the place is the form's own from then on
    dlg.Unload();

    {
        ui::DialogOwnerScope owner(&main);
        Form free(QStringLiteral("dlgFree"));
        free.Move(0, 0, 3000, 2000);
        free.Show();
        QVERIFY(CentredOver(free, main));
        QCOMPARE(free.windowHandle()->transientParent(), main.windowHandle());
        QCOMPARE(free.Owner(), nullptr); // standing over it does not make it owned
        free.Unload();
    }

    main.Unload();
    Form lone(QStringLiteral("dlgLone"));
    lone.Move(0, 0, 3000, 2000);
    lone.Show();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(qAbs(lone.geometry().center().x() - screen.center().x()) <= 2);
    QVERIFY(lone.StandsOver() == nullptr);
    lone.Unload();
}

// A place restored for this load stays when the window shows and lies on a
// screen; one off every screen gives way to the place over the owner. Hiding
// and showing again within one load keeps the place the window has.
void TestForms::savedPlaceKeptWhenOnScreen()
{
    Form main(QStringLiteral("frmMain"));
    ShowAt(main, 40, 30, 700, 500);
    Form dlg(QStringLiteral("dlgChild"));
    dlg.Move(0, 0, 4500, 3000);
    connect(&dlg, &Form::LoadEvent, this, [&] {
        dlg.Move(ui::ToTwips(60), ui::ToTwips(70));
        dlg.KeepPlace();
    });
    dlg.Show(vbModeless, &main);
    QCOMPARE(dlg.pos(), QPoint(60, 70));
    dlg.Hide();
    dlg.Show(vbModeless, &main);
    QCOMPARE(dlg.pos(), QPoint(60, 70));
    dlg.Unload();

    Form far(QStringLiteral("dlgFar"));
    far.Move(0, 0, 4500, 3000);
    connect(&far, &Form::LoadEvent, this, [&] {
        far.Move(ui::ToTwips(20000), ui::ToTwips(20000)); // a monitor that is gone
        far.KeepPlace();
    });
    far.Show(vbModeless, &main);
    QVERIFY(CentredOver(far, main));
    far.Unload();
    main.Unload();
}

// While a modal dialog is up, a window opened over the main window stands
// over the modal dialog instead (so the main window cannot come between),
// and a message box asked of the dialogs service opens over the dialog.
void TestForms::modalWindowOnTopTakesNewWindows()
{
    Form main(QStringLiteral("frmMain"));
    ShowAt(main, 40, 30, 700, 500);
    ui::DialogOwnerScope owner(&main);
    std::unique_ptr<ui::Dialogs> old = ui::ReplaceDialogs(ui::CreateQtDialogs());
    ui::Ui().SetOwner(&main);
    Form backup(QStringLiteral("dlgBackRestore"));
    backup.Move(0, 0, 4500, 3000);
    QPointer<QWidget> boxParent;
    QString boxText;
    bool boxSeen = false;
    Form login(QStringLiteral("frmLogin"));
    login.Move(0, 0, 3000, 2000);
    int answer = 0;
    ModalHookScope hook([&](Form& form) {
        if (&form == &login) {
            QCOMPARE(login.StandsOver(), static_cast<QWidget*>(&backup));
            QCOMPARE(login.windowHandle()->transientParent(), backup.windowHandle());
            QVERIFY(CentredOver(login, backup));
            login.Unload();
            return;
        }
        QCOMPARE(&form, &backup);
        login.Show(vbModal, &main); // asked over the main window
        // The box runs its own loop: look at it once it is up, then answer it.
        QTimer::singleShot(0, &backup, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxSeen = true;
                boxParent = box->parentWidget();
                boxText = box->text();
                box->buttons().first()->click();
            }
        });
        answer = ui::MsgBox(QStringLiteral("备份完成！"), ui::vbInformation);
        backup.Unload();
    });
    backup.Show(vbModal, &main);
    ui::InstallDialogs(std::move(old));
    QVERIFY(boxSeen);
    QCOMPARE(boxText, QStringLiteral("备份完成！"));
    QCOMPARE(boxParent.data(), static_cast<QWidget*>(&backup));
    QCOMPARE(answer, int(ui::vbOK));
    main.Unload();
}

// A layout made for the design font grows once by the factor, whatever the
// number of calls, and the window keeps the room for it even when a smaller
// saved size comes back between two calls.
void TestForms::layoutScalesWithTheFont()
{
    Form form(QStringLiteral("dlgScaled"));
    form.Move(0, 0, 6000, 3000);
    auto* label = form.Create<Label>(QStringLiteral("lblName"));
    label->Move(300, 450, 1200, 300);
    auto* frame = form.Create<Frame>(QStringLiteral("fraMain"));
    frame->Move(1800, 300, 3000, 2000);
    auto* inner = form.Create<TextBox>(QStringLiteral("txtInner"), frame);
    inner->Move(150, 300, 1500, 300);
    connect(&form, &Form::LoadEvent, this, [&] {
        form.ScaleLayout(1.5);
        form.Move(form.Left(), form.Top(), 6000, 3000); // a saved size restored again
        form.ScaleLayout(1.5);
    });
    form.Load();
    QCOMPARE(QRect(label->Left(), label->Top(), label->Width(), label->Height()), QRect(450, 675, 1800, 450));
    QCOMPARE(QRect(inner->Left(), inner->Top(), inner->Width(), inner->Height()), QRect(225, 450, 2250, 450));
    QCOMPARE(frame->Width(), 4500);
    QCOMPARE(QSize(form.Width(), form.Height()), QSize(9000, 4500));
    QCOMPARE(form.LayoutScale(), 1.5);
    form.ScaleLayout(0.5); // never below the design
    QCOMPARE(label->Width(), 1200);
    form.Unload();
}

// A form kept between loads (a shared instance) is laid out from its design
// at every load: reopened at the same font size, it is as large as the first
// time, and its design bounds stay the ones it was made with.
void TestForms::keptFormScalesFromItsDesignOnEveryLoad()
{
    Form form(QStringLiteral("dlgKept"));
    form.Move(0, 0, 6000, 3000);
    auto* label = form.Create<Label>(QStringLiteral("lblName"));
    label->Move(300, 450, 1200, 300);
    connect(&form, &Form::LoadEvent, this, [&] { form.ScaleLayout(1.5); });
    for (int load = 1; load <= 3; ++load) {
        form.Load();
        QCOMPARE(form.DesignBounds(), QRect(0, 0, 6000, 3000));
        QCOMPARE(QSize(form.Width(), form.Height()), QSize(9000, 4500));
        QCOMPARE(label->Width(), 1800);
        form.Unload();
    }
}

// Back at a smaller font a window gives back only the room it took: one
// made larger than the scaled design (by the operator or a saved size) took
// none and reads back as it was; a grown one shrinks to its design.
void TestForms::windowThatTookNoRoomKeepsItsSizeBack()
{
    struct Case {
        QSize before;
        QSize back;
    };
    const Case cases[] = {
        {QSize(9000, 6000), QSize(9000, 6000)}, // above 1.25 x design in both directions
        {QSize(9000, 3000), QSize(9000, 3000)}, // wider only: the height grew and goes back
        {QSize(6000, 3000), QSize(6000, 3000)}, // the design itself
    };
    for (const Case& c : cases) {
        Form form(QStringLiteral("dlgRoom"));
        form.Move(0, 0, 6000, 3000);
        auto* label = form.Create<Label>(QStringLiteral("lblName"));
        label->Move(300, 450, 1200, 300);
        form.Load();
        form.Move(0, 0, c.before.width(), c.before.height());
        form.ScaleLayout(1.25);
        QVERIFY(form.Width() >= 7500 && form.Height() >= 3750);
        form.ScaleLayout(1);
        QCOMPARE(QSize(form.Width(), form.Height()), c.back);
        QCOMPARE(label->Width(), 1200);
        form.Unload();
    }
}

void TestForms::windowBounds()
{
    Form form(QStringLiteral("frmBounds"));
    form.SetStartUpPosition(vbStartUpManual); // where the code puts it
    form.Move(1500, 750, 9000, 6000);
    QCOMPARE(form.geometry(), QRect(100, 50, 600, 400));
    form.Show();
    form.SetWindowState(vbMaximized);
    QCOMPARE(form.WindowState(), int(vbMaximized));
    QVERIFY(form.isMaximized());
    // Maximised, the form still reports its normal bounds.
    QCOMPARE(form.Left(), 1500);
    QCOMPARE(form.Width(), 9000);
    form.SetWindowState(vbNormal);
    QCOMPARE(form.geometry().size(), QSize(600, 400));
    QCOMPARE(ErrorOf([&] { form.SetWindowState(3); }), int(rt::errInvalidPropertyValue));
    form.SetCaption(QStringLiteral("单据"));
    QCOMPARE(form.windowTitle(), QStringLiteral("单据"));
    form.Unload();

    // Placed inside another window (as a docking pane hosts one), the host lays the form out.
    QWidget host;
    host.resize(300, 200);
    Form pane(QStringLiteral("paneGoods"));
    pane.setParent(&host);
    pane.setGeometry(5, 5, 290, 190);
    pane.Move(1500, 750, 9000, 6000);
    host.show();
    pane.Show();
    QCOMPARE(pane.geometry(), QRect(5, 5, 290, 190));
    QVERIFY(pane.isVisible());
    QCOMPARE(FindForm(QStringLiteral("paneGoods")), &pane);
    QCOMPARE(pane.Width(), 9000);
    pane.Unload();
}

// Bounds that are no whole number of pixels stay as the program set them
// when the window shows; what the operator does to the window is taken in.
void TestForms::boundsKeepTwipsWhenShown()
{
    Form form(QStringLiteral("frmOdd"));
    form.SetStartUpPosition(vbStartUpManual);
    form.Move(100, 205, 4000, 3010);
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCoreApplication::processEvents();
    QCOMPARE(QRect(form.Left(), form.Top(), form.Width(), form.Height()), QRect(100, 205, 4000, 3010));
    // The window system confirms the place and size late, in pixels.
    QMoveEvent moved(form.pos(), form.pos());
    QCoreApplication::sendEvent(&form, &moved);
    QResizeEvent resized(form.size(), form.size());
    QCoreApplication::sendEvent(&form, &resized);
    QCOMPARE(QRect(form.Left(), form.Top(), form.Width(), form.Height()), QRect(100, 205, 4000, 3010));
    form.SetWidth(4001);
    QCoreApplication::processEvents();
    QCOMPARE(form.Width(), 4001);
    form.resize(300, 200); // the operator drags the border
    QTRY_COMPARE(form.Width(), 4500);
    QCOMPARE(form.Height(), 3000);
    QCOMPARE(form.Left(), 100);
    form.Unload();
}

void TestForms::waitCursor()
{
    QVERIFY(!QApplication::overrideCursor());
    {
        WaitCursor outer;
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            WaitCursor inner;
            QCOMPARE(WaitCursor::Depth(), 2);
        }
        // The inner one ended: the outer hourglass stays.
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        outer.Restore();
        outer.Restore(); // once only
        QVERIFY(!QApplication::overrideCursor());
    }
    QCOMPARE(WaitCursor::Depth(), 0);

    // An exception on the way out still brings the pointer back.
    bool caught = false;
    try {
        WaitCursor wait;
        WaitCursor nested;
        rt::Raise(rt::errDivByZero);
    } catch (const rt::Error&) {
        caught = true;
    }
    QVERIFY(caught);
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(WaitCursor::Depth(), 0);
}

void TestForms::mousePointer()
{
    // The program saves the screen's pointer, sets its own and puts the saved one back.
    QCOMPARE(ScreenMousePointer(), int(vbDefault));
    SetScreenMousePointer(vbHourglass);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    const int saved = ScreenMousePointer();
    SetScreenMousePointer(vbDefault);
    QVERIFY(!QApplication::overrideCursor());
    SetScreenMousePointer(saved);
    QCOMPARE(ScreenMousePointer(), int(vbHourglass));
    SetScreenMousePointer(vbArrowHourglass);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);

    // An hourglass object wins while it lasts, also over a reset to the default
    // made inside it; afterwards the setting shows again.
    {
        WaitCursor wait;
        SetScreenMousePointer(vbDefault);
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        SetScreenMousePointer(vbSizeWE);
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::SizeHorCursor);
    SetScreenMousePointer(vbDefault);
    QVERIFY(!QApplication::overrideCursor());
    // Qt's stack holds one entry of ours only: a cursor pushed by someone else stays theirs.
    QApplication::setOverrideCursor(Qt::CrossCursor);
    SetScreenMousePointer(vbHourglass);
    SetScreenMousePointer(vbDefault);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
    QApplication::restoreOverrideCursor();
    QVERIFY(!QApplication::overrideCursor());

    for (int bad : {-1, 4, 5, 16, 98})
        QCOMPARE(ErrorOf([&] { SetScreenMousePointer(bad); }), int(rt::errInvalidPropertyValue));
    QCOMPARE(ScreenMousePointer(), int(vbDefault));

    // The form's own pointer.
    Form form(QStringLiteral("frmPointer"));
    form.SetMousePointer(vbHourglass);
    QCOMPARE(form.MousePointer(), int(vbHourglass));
    QCOMPARE(form.cursor().shape(), Qt::WaitCursor);
    form.SetMousePointer(vbDefault);
    QCOMPARE(form.cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(ErrorOf([&] { form.SetMousePointer(12345); }), int(rt::errInvalidPropertyValue));
    QCOMPARE(form.MousePointer(), int(vbDefault));
}

void TestForms::sendKeys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("characters go to the focused box") << "ab1" << "txtCode" << "ab1" << "";
    QTest::newRow("Tab moves the focus, the rest goes to the next box") << "x{TAB}y" << "txtName" << "x" << "y";
    QTest::newRow("repeat count") << "{TAB 2}" << "chkStop" << "" << "";
    QTest::newRow("Shift+Tab goes back") << "+{TAB}" << "cmdCancel" << "" << "";
    QTest::newRow("Shift with a letter types it upper case") << "+a" << "txtCode" << "A" << "";
    QTest::newRow("brace escapes are characters") << "{+}{~}{{}{}}" << "txtCode" << "+~{}" << "";
    QTest::newRow("named keys act on the box") << "abc{LEFT}{BS}" << "txtCode" << "ac" << "";
    QTest::newRow("Enter clicks the Default button") << "12~" << "" << "12" << "";
}

void TestForms::sendKeys()
{
    QFETCH(QString, keys);
    QFETCH(QString, focus);
    QFETCH(QString, code);
    QFETCH(QString, name);
    DlgInput form;
    int pressed = 0;
    connect(form.txtCode, &Control::KeyPress, this, [&](int&) { ++pressed; });
    form.Show();
    form.txtCode->SetFocus();
    QCOMPARE(FocusedControl(), form.txtCode);
    SendKeys(keys);
    QCOMPARE(form.txtCode->Text(), code);
    QCOMPARE(form.txtName->Text(), name);
    if (focus.isEmpty()) { // the Default button unloaded the form
        QCOMPARE(form.mRet, 1);
        QVERIFY(!form.IsLoaded());
        QCOMPARE(FocusedControl(), nullptr);
    } else {
        QCOMPARE(ActiveName(form), focus);
        QCOMPARE(FocusedControl()->Name(), focus);
        form.Unload();
    }
    QVERIFY(pressed >= code.size()); // the handlers saw every typed character
}

void TestForms::sendKeysErrors()
{
    // Without a focused control nothing happens.
    SendKeys(QStringLiteral("{TAB}abc"));
    DlgInput form;
    form.Show();
    form.txtCode->SetFocus();
    // A key stroke a handler changes is changed for the sent key too.
    connect(form.txtCode, &Control::KeyDown, this, [](int& code, int) {
        if (code == ui::vbKeyF4)
            code = ui::vbKeyTab;
    });
    SendKeys(QStringLiteral("{F4}"));
    QCOMPARE(ActiveName(form), QStringLiteral("txtName"));
    // A bad text raises 5 and sends nothing, not even its good start.
    for (const char* bad : {"a{NOSUCHKEY}", "a{TAB", "ab+", "(ab)", "{TAB x}"})
        QCOMPARE(ErrorOf([&] { SendKeys(QString::fromLatin1(bad)); }), int(rt::errInvalidCall));
    QCOMPARE(form.txtName->Text(), QString());
    QCOMPARE(ActiveName(form), QStringLiteral("txtName"));
    form.Unload();
}

void TestForms::rendersAndForwardsEvents()
{
    DlgInput form;
    form.Move(0, 0, 6000, 4500);
    form.lblCode->SetCaption(QStringLiteral("编码："));
    form.lblCode->Move(150, 150, 900, 300);
    form.txtCode->Move(1200, 150, 2400, 300);
    form.txtCode->SetBackColor(ui::vbYellow);
    form.fraMain->Move(150, 600, 5400, 1800);
    form.txtName->Move(150, 300, 2400, 300);
    form.chkStop->Move(150, 900, 1800, 300);
    form.chkStop->SetCaption(QStringLiteral("停用"));
    form.cmdOK->Move(2400, 3000, 1200, 450);
    form.cmdOK->SetCaption(QStringLiteral("确定(&Y)"));
    form.cmdCancel->Move(3900, 3000, 1200, 450);
    auto* combo = form.Controls().Add<ComboBox>(QStringLiteral("cmbType"));
    combo->Move(3750, 150, 1800);
    combo->SetStyle(ComboBox::vbComboDropdownList);
    combo->AddItem(QStringLiteral("采购"));
    combo->AddItem(QStringLiteral("销售"));
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    const QImage shot = form.grab().toImage();
    QCOMPARE(shot.size(), QSize(400, 300));
    // The yellow text box is painted where the model puts it.
    QCOMPARE(shot.pixelColor(110, 15), QColor(Qt::yellow));

    auto* edit = qobject_cast<QLineEdit*>(form.txtCode->View());
    QVERIFY(edit);
    QTRY_VERIFY(edit->hasFocus());

    // Typed keys reach the model through the key events; a KeyPress handler changes them.
    QList<int> downs;
    connect(form.txtCode, &Control::KeyDown, this, [&](int& code, int) {
        downs << code;
        if (code == ui::vbKeyReturn)
            code = ui::vbKeyTab;
    });
    connect(form.txtCode, &Control::KeyPress, this, [](int& ascii) {
        if (ascii == '-')
            ascii = 0;
        else if (ascii >= 'a' && ascii <= 'z')
            ascii -= 32;
    });
    QTest::keyClicks(edit, QStringLiteral("ab-1"));
    QCOMPARE(edit->text(), QStringLiteral("AB1"));
    QCOMPARE(form.txtCode->Text(), QStringLiteral("AB1"));
    QCOMPARE(form.txtCode->SelStart(), 3);
    QCOMPARE(downs.size(), 4);

    // Enter turned into Tab moves the focus on, both in the model and on the screen.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(ActiveName(form), QStringLiteral("txtName"));
    QTRY_VERIFY(form.txtName->View()->hasFocus());
    QCOMPARE(form.mRet, 0); // the Default button did not get the Enter

    // A refused Validate keeps the focus when the operator clicks elsewhere.
    auto refuse = connect(form.txtName, &Control::Validate, this, [](bool& cancel) { cancel = true; });
    form.chkStop->View()->setFocus(Qt::MouseFocusReason);
    QCOMPARE(ActiveName(form), QStringLiteral("txtName"));
    QTRY_VERIFY(form.txtName->View()->hasFocus());
    disconnect(refuse);

    // Clicks: the check box and the combo box report to their models; code reaches the widgets.
    QSignalSpy checks(form.chkStop, &Control::Click);
    QTest::mouseClick(form.chkStop->View(), Qt::LeftButton, {}, QPoint(8, 10)); // on the box itself
    QCOMPARE(checks.count(), 1);
    QCOMPARE(form.chkStop->Value(), 1);
    form.chkStop->SetValue(2);
    QCOMPARE(qobject_cast<QCheckBox*>(form.chkStop->View())->checkState(), Qt::PartiallyChecked);
    auto* box = qobject_cast<QComboBox*>(combo->View());
    QCOMPARE(box->count(), 2);
    QSignalSpy picks(combo, &Control::Click);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(combo->ListIndex(), 0);
    QCOMPARE(picks.count(), 1);
    combo->SetListIndex(1);
    QCOMPARE(box->currentIndex(), 1);
    form.txtCode->SetText(QStringLiteral("X9"));
    QCOMPARE(edit->text(), QStringLiteral("X9"));
    form.txtName->SetVisible(false);
    QVERIFY(!form.txtName->View()->isVisible());

    // The OK button's click unloads the form through the model.
    QTest::mouseClick(form.cmdOK->View(), Qt::LeftButton);
    QCOMPARE(form.mRet, 1);
    QVERIFY(!form.isVisible());
}

void TestForms::propertiesReachTheView()
{
    Form form(QStringLiteral("frmProps"));
    auto* txt = form.Create<TextBox>(QStringLiteral("txtPwd"));
    auto* lbl = form.Create<Label>(QStringLiteral("lblCaption"));
    auto* cmd = form.Create<CommandButton>(QStringLiteral("cmdGo"));
    txt->SetPasswordChar(QStringLiteral("*"));
    txt->SetLocked(true);
    txt->SetMaxLength(4);
    txt->SetText(QStringLiteral("123456")); // code may set more than the operator may type
    txt->SetAlignment(vbRightJustify);
    txt->SetToolTipText(QStringLiteral("密码"));
    lbl->SetCaption(QStringLiteral("名称："));
    lbl->SetFont({QStringLiteral("黑体"), 12, true});
    lbl->SetForeColor(ui::vbRed);
    lbl->SetBackColor(ui::SysColor(ui::vbInfoBackground));
    cmd->SetEnabled(false);
    cmd->SetCaption(QStringLiteral("执行"));

    auto* edit = qobject_cast<QLineEdit*>(txt->View());
    QCOMPARE(edit->echoMode(), QLineEdit::Password);
    QVERIFY(edit->isReadOnly());
    QCOMPARE(edit->text(), QStringLiteral("123456"));
    QCOMPARE(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(edit->toolTip(), QStringLiteral("密码"));
    txt->SetText(QStringLiteral("12"));
    QCOMPARE(edit->maxLength(), 4);
    auto* label = qobject_cast<QLabel*>(lbl->View());
    QCOMPARE(label->text(), QStringLiteral("名称："));
    QCOMPARE(label->font().pointSizeF(), 12.0);
    QVERIFY(label->font().bold());
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(label->palette().color(QPalette::Window), ui::ToQColor(ui::SysColor(ui::vbInfoBackground)));
    auto* button = qobject_cast<QPushButton*>(cmd->View());
    QVERIFY(!button->isEnabled());
    QCOMPARE(button->text(), QStringLiteral("执行"));
    // A text box made multi-line gets another widget with the same text.
    txt->SetPasswordChar({});
    txt->SetText(QStringLiteral("第一行\r\n第二行"));
    txt->SetMultiLine(true);
    auto* memo = qobject_cast<QPlainTextEdit*>(txt->View());
    QVERIFY(memo);
    QCOMPARE(memo->toPlainText(), QStringLiteral("第一行\n第二行"));
    QCOMPARE(memo->parentWidget(), &form);
    memo->setPlainText(QStringLiteral("a\nb"));
    QCOMPARE(txt->Text(), QStringLiteral("a\r\nb"));
    // New controls take the form's font.
    FontSpec big{QStringLiteral("宋体"), 10.5};
    form.SetFont(big);
    QCOMPARE(form.Create<Label>(QStringLiteral("lblNext"))->Font(), big);
}

void TestForms::clicksOnLabelsAndFrames()
{
    Form form(QStringLiteral("frmClicks"));
    form.Move(0, 0, 6000, 4500);
    auto* frame = form.Create<Frame>(QStringLiteral("fraMain"));
    frame->Move(150, 150, 4500, 3000);
    auto* label = form.Create<Label>(QStringLiteral("lblName"), frame);
    label->Move(300, 450, 1500, 300);
    label->SetCaption(QStringLiteral("名称"));
    auto* text = form.Create<TextBox>(QStringLiteral("txtName"), frame);
    text->Move(1950, 450, 1500, 300);
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QSignalSpy labelClicks(label, &Control::Click);
    QSignalSpy frameClicks(frame, &Control::Click);
    QSignalSpy frameDouble(frame, &Control::DblClick);
    QSignalSpy textDouble(text, &Control::DblClick);

    QTest::mouseClick(label->View(), Qt::LeftButton);
    QCOMPARE(labelClicks.count(), 1);
    QCOMPARE(frameClicks.count(), 0); // the label's click is not the frame's
    QTest::mouseClick(frame->View(), Qt::LeftButton, {}, QPoint(200, 150));
    QCOMPARE(frameClicks.count(), 1);
    QTest::mouseDClick(text->View(), Qt::LeftButton);
    QCOMPARE(textDouble.count(), 1);
    QCOMPARE(frameDouble.count(), 0);
    form.Unload();
}

void TestForms::mouseEventsOnLabels()
{
    // A label that lights up under the mouse and opens its link on a press.
    Form form(QStringLiteral("frmMouse"));
    form.Move(0, 0, 6000, 4500);
    auto* picture = form.Create<PictureBox>(QStringLiteral("picBanner"));
    picture->Move(0, 0, 6000, 1500);
    auto* label = form.Create<Label>(QStringLiteral("lblUrl"));
    label->Move(300, 1800, 3000, 300);
    label->SetCaption(QStringLiteral("网址"));
    connect(label, &Control::MouseMove, this, [label](int, int, double, double) { label->SetForeColor(0xFF); });
    connect(picture, &Control::MouseMove, this, [label](int, int, double, double) { label->SetForeColor(0xFF0000); });
    QList<QVariantList> downs;
    connect(label, &Control::MouseDown, this, [&](int button, int shift, double x, double y) {
        downs.append({button, shift, x, y});
    });
    QSignalSpy ups(label, &Control::MouseUp);
    QSignalSpy clicks(label, &Control::Click);
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // The mouse passing over (no button held).
    const auto moveOver = [](QWidget* w, QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &move);
    };
    QVERIFY(label->View()->hasMouseTracking());
    moveOver(label->View(), QPoint(10, 5));
    QCOMPARE(label->ForeColor(), qint64(0xFF));
    moveOver(picture->View(), QPoint(50, 50));
    QCOMPARE(label->ForeColor(), qint64(0xFF0000));
    // Positions in twips from the control's top left; buttons and shift as the events give them.
    QTest::mouseClick(label->View(), Qt::RightButton, Qt::ShiftModifier, QPoint(20, 4));
    QCOMPARE(downs.size(), 1);
    QCOMPARE(downs[0], (QVariantList{int(ui::vbRightButton), int(ui::vbShiftMask), 300.0, 60.0}));
    QCOMPARE(ups.count(), 1);
    QCOMPARE(clicks.count(), 0); // a right button does not click
    QTest::mouseClick(label->View(), Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(downs.size(), 2);
    QCOMPARE(downs[1][0].toInt(), int(ui::vbLeftButton));
    QCOMPARE(clicks.count(), 1);

    // Headless: the same events; a disabled control raises none.
    label->OperatorMouseDown(ui::vbLeftButton, 0, 15, 30);
    QCOMPARE(downs.size(), 3);
    label->SetEnabled(false);
    label->OperatorMouseDown(ui::vbLeftButton, 0, 15, 30);
    label->OperatorMouseMove(0, 0, 15, 30);
    QCOMPARE(downs.size(), 3);
    form.Unload();
}

void TestForms::pickerAndComboViews()
{
    Form form(QStringLiteral("frmViews"));
    form.Move(0, 0, 6000, 4500);
    auto* combo = form.Create<ComboBox>(QStringLiteral("cmbUnit"));
    combo->Move(150, 150, 2400);
    combo->AddItem(QStringLiteral("abc"));
    combo->AddItem(QStringLiteral("abd"));
    auto* picker = form.Create<DTPicker>(QStringLiteral("dtPick"));
    picker->Move(150, 750, 2400, 300);
    picker->SetCustomFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    picker->SetValue(QDateTime(QDate(2023, 5, 6), QTime(8, 30)));
    auto* after = form.Create<TextBox>(QStringLiteral("txtAfter"));
    after->Move(150, 1350, 2400, 300);
    form.Show();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    // An editable combo: typing goes through KeyPress, the text is not completed from the list.
    int changes = 0;
    connect(combo, &Control::Change, this, [&] { ++changes; });
    connect(combo, &Control::KeyPress, this, [](int& ascii) {
        if (ascii == 'x')
            ascii = 'd';
    });
    auto* box = qobject_cast<QComboBox*>(combo->View());
    QTRY_VERIFY(box->hasFocus());
    QTest::keyClicks(box, QStringLiteral("ax"));
    QCOMPARE(box->currentText(), QStringLiteral("ad"));
    QCOMPARE(combo->Text(), QStringLiteral("ad"));
    QCOMPARE(changes, 2);
    QCOMPARE(combo->ListIndex(), -1);

    // The date edit shows the custom format; Tab leaves it rather than going to its next section.
    picker->SetFocus();
    auto* edit = qobject_cast<QDateTimeEdit*>(picker->View());
    QVERIFY(edit);
    QCOMPARE(edit->text(), QStringLiteral("2023-05-06 08:30:00"));
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(ActiveName(form), QStringLiteral("txtAfter"));

    // Dropped down by code, the calendar opens under the picker; a picked day comes back as the value.
    QSignalSpy closes(picker, &DTPicker::CloseUp);
    picker->OpenOver(QRect(150, 750, 2400, 300), QDateTime(QDate(2023, 5, 6), QTime(8, 30)));
    auto* calendar = qobject_cast<QCalendarWidget*>(QApplication::activePopupWidget());
    QVERIFY(calendar);
    QCOMPARE(calendar->selectedDate(), QDate(2023, 5, 6));
    emit calendar->clicked(QDate(2023, 5, 20)); // the operator clicks a day
    QVERIFY(!picker->IsDroppedDown());
    QCOMPARE(closes.count(), 1);
    QCOMPARE(picker->Value().toDateTime(), QDateTime(QDate(2023, 5, 20), QTime(8, 30)));
    QCOMPARE(edit->text(), QStringLiteral("2023-05-20 08:30:00"));
    QTRY_VERIFY(!calendar->isVisible());
    // Closed without a pick (a click elsewhere), the value stays.
    picker->OpenCalendar();
    calendar->close();
    QVERIFY(!picker->IsDroppedDown());
    QCOMPARE(closes.count(), 2);
    QCOMPARE(picker->Value().toDateTime(), QDateTime(QDate(2023, 5, 20), QTime(8, 30)));
    // The operator edits the date in the edit itself.
    edit->setDateTime(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    QCOMPARE(picker->Value().toDateTime(), QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    form.Unload();
}

// A handler that removes the control the operator is working on (the
// button clicked, the entry chosen, the text typed) must not leave the view
// working on a deleted control.
using ViewAction = std::function<void(Control&)>;
Q_DECLARE_METATYPE(ViewAction)

void TestForms::handlersRemoveTheirControl_data()
{
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<bool>("onChange");
    QTest::addColumn<ViewAction>("action");
    const ViewAction click = [](Control& c) {
        QTest::mouseClick(c.View(), Qt::LeftButton, {}, QPoint(8, c.View()->height() / 2));
    };
    QTest::newRow("button") << "CommandButton" << false << click;
    QTest::newRow("check box") << "CheckBox" << false << click;
    QTest::newRow("option") << "OptionButton" << false << click;
    QTest::newRow("combo entry") << "ComboBox" << false << ViewAction([](Control& c) {
        emit qobject_cast<QComboBox*>(c.View())->activated(1);
    });
    QTest::newRow("combo typed, headless") << "ComboBox" << true << ViewAction([](Control& c) {
        c.TypeText(QStringLiteral("x"));
    });
    QTest::newRow("text typed, headless") << "TextBox" << true << ViewAction([](Control& c) {
        c.TypeText(QStringLiteral("x"));
    });
    QTest::newRow("text typed in the widget") << "TextBox" << true << ViewAction([](Control& c) {
        QTest::keyClick(c.View(), Qt::Key_X);
    });
    QTest::newRow("combo typed in the widget") << "ComboBox" << true << ViewAction([](Control& c) {
        QTest::keyClick(c.View(), Qt::Key_X);
    });
    QTest::newRow("multi-line text typed in the widget") << "TextBox" << true << ViewAction([](Control& c) {
        static_cast<TextBox&>(c).SetMultiLine(true);
        QTest::keyClick(c.View(), Qt::Key_X);
    });
    QTest::newRow("calendar day picked") << "DTPicker" << true << ViewAction([](Control& c) {
        static_cast<DTPicker&>(c).OpenCalendar();
        auto* calendar = qobject_cast<QCalendarWidget*>(QApplication::activePopupWidget());
        QVERIFY(calendar);
        emit calendar->clicked(QDate(2023, 5, 20));
    });
    QTest::newRow("frame of a clicked button") << "Frame" << false << ViewAction([](Control& c) {
        auto* inside = c.Parent()->Controls().Add<CommandButton>(QStringLiteral("cmdInside"), &c);
        inside->Move(150, 150, 900, 300);
        QObject::connect(inside, &Control::Click, &c, &Control::Click);
        QTest::mouseClick(inside->View(), Qt::LeftButton);
    });
    QTest::newRow("up-down arrow") << "UpDown" << true << ViewAction([](Control& c) {
        const auto arrows = c.View()->findChildren<QToolButton*>();
        QTest::mouseClick(arrows.first(), Qt::LeftButton);
    });
}

void TestForms::handlersRemoveTheirControl()
{
    QFETCH(QString, typeName);
    QFETCH(bool, onChange);
    QFETCH(ViewAction, action);
    Form form(QStringLiteral("frmRemove"));
    form.Move(0, 0, 6000, 4500);
    form.Create<TextBox>(QStringLiteral("txtFirst"))->Move(150, 150, 2400, 300);
    Control* c = form.Controls().Add(typeName, QStringLiteral("ctlDoomed"));
    c->Move(150, 750, 2400, 450);
    c->SetCaption(QStringLiteral("Doomed"));
    if (auto* combo = qobject_cast<ComboBox*>(c)) {
        combo->AddItem(QStringLiteral("a"));
        combo->AddItem(QStringLiteral("b"));
    }
    if (auto* updown = qobject_cast<UpDown*>(c))
        updown->SetMax(100);
    QPointer<Control> guard(c);
    int raised = 0;
    connect(c, onChange ? &Control::Change : &Control::Click, this, [&] {
        ++raised;
        form.Controls().Remove(QStringLiteral("ctlDoomed"));
    });
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    action(*c);
    QCOMPARE(raised, 1);
    QVERIFY(!guard);
    QCOMPARE(form.Controls().Count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // a widget busy with the action goes now
    QCOMPARE(form.findChildren<QWidget*>(QStringLiteral("ctlDoomed")).size(), 0);
    form.Unload();
}

// A picker that has the focus and its calendar open is removed, then its form destroyed.
void TestForms::removeFocusedOpenPicker()
{
    auto* form = new Form(QStringLiteral("frmPick"));
    form->Move(0, 0, 6000, 4500);
    auto* box = form->Create<TextBox>(QStringLiteral("txtFirst"));
    box->Move(150, 150, 2400, 300);
    auto* picker = form->Controls().Add<DTPicker>(QStringLiteral("dtpCell"));
    QStringList log;
    connect(box, &Control::GotFocus, this, [&] { log << QStringLiteral("box got"); });
    connect(picker, &DTPicker::CloseUp, this, [&] { log << QStringLiteral("closeup"); });
    form->Show();
    QVERIFY(QTest::qWaitForWindowActive(form));
    log.clear();
    picker->OpenOver(QRect(150, 750, 2400, 300), QDateTime(QDate(2023, 5, 6), QTime(8, 30)));
    QVERIFY(QApplication::activePopupWidget());
    QCOMPARE(form->ActiveControl(), picker);
    form->Controls().Remove(picker);
    QCoreApplication::processEvents();
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(form->ActiveControl(), nullptr);
    // Opened again on another picker, the form goes with the calendar open.
    auto* second = form->Controls().Add<DTPicker>(QStringLiteral("dtpCell"));
    connect(second, &DTPicker::CloseUp, this, [&] { log << QStringLiteral("closeup"); });
    second->OpenOver(QRect(150, 750, 2400, 300), QDateTime(QDate(2023, 5, 6), QTime(8, 30)));
    form->Unload();
    delete form;
    QCoreApplication::processEvents();
    QVERIFY(!QApplication::activePopupWidget());
}

// The owner's unload walks the forms it owns; one of them going away while
// another unloads must not be visited.
void TestForms::ownedFormDeletedDuringUnload()
{
    Form owner(QStringLiteral("frmMain"));
    auto* first = new Form(QStringLiteral("dlgFirst"));
    auto* second = new Form(QStringLiteral("dlgSecond"));
    QPointer<Form> secondGuard(second);
    owner.Show();
    first->Show(vbModeless, &owner);
    second->Show(vbModeless, &owner);
    connect(first, &Form::Unloaded, this, [&] { delete second; });
    QVERIFY(owner.Unload());
    QVERIFY(!secondGuard);
    QVERIFY(!first->IsLoaded());
    delete first;
}

// The operator edits what the picker shows; the parts of the value its
// format does not show stay as they were, and a multi-line switch on a shown
// form gives a view that shows.
void TestForms::viewEditsKeepHiddenFields()
{
    Form form(QStringLiteral("frmEdit"));
    form.Move(0, 0, 6000, 4500);
    auto* picker = form.Create<DTPicker>(QStringLiteral("dtpDay"));
    picker->Move(150, 150, 2400, 300);
    picker->SetValue(QDateTime(QDate(2023, 5, 6), QTime(8, 30, 15)));
    auto* month = form.Create<DTPicker>(QStringLiteral("dtpMonth"));
    month->Move(150, 600, 2400, 300);
    month->SetCustomFormat(QStringLiteral("yyyy-MM"));
    month->SetValue(QDateTime(QDate(2023, 5, 6), QTime(8, 30, 15)));
    auto* memo = form.Create<TextBox>(QStringLiteral("txtMemo"));
    memo->Move(150, 1050, 2400, 900);
    memo->SetText(QStringLiteral("abc"));
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* edit = qobject_cast<QDateTimeEdit*>(picker->View());
    edit->setDate(QDate(2023, 5, 7));
    QCOMPARE(picker->Value().toDateTime(), QDateTime(QDate(2023, 5, 7), QTime(8, 30, 15)));
    auto* monthEdit = qobject_cast<QDateTimeEdit*>(month->View());
    QCOMPARE(monthEdit->text(), QStringLiteral("2023-05"));
    monthEdit->setDate(QDate(2023, 7, 6));
    QCOMPARE(month->Value().toDateTime(), QDateTime(QDate(2023, 7, 6), QTime(8, 30, 15)));

    memo->SetMultiLine(true);
    auto* plain = qobject_cast<QPlainTextEdit*>(memo->View());
    QVERIFY(plain);
    QVERIFY(plain->isVisible());
    QCOMPARE(plain->geometry(), QRect(10, 70, 160, 60));
    QCOMPARE(plain->toPlainText(), QStringLiteral("abc"));
    form.Unload();
}

// The combo's widget shows the list after every kind of change, one at a
// time as a loop makes them, including entries of the same text.
void TestForms::comboViewFollowsList()
{
    Form form(QStringLiteral("frmList"));
    auto* combo = form.Create<ComboBox>(QStringLiteral("cmbCode"));
    auto* box = qobject_cast<QComboBox*>(combo->View());
    const auto shown = [box] {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    };
    const auto model = [combo] {
        QStringList texts;
        for (int i = 0; i < combo->ListCount(); ++i)
            texts << combo->List(i);
        return texts;
    };
    const QList<std::function<void()>> steps = {
        [&] { combo->AddItem(QStringLiteral("b")); },
        [&] { combo->AddItem(QStringLiteral("d")); },
        [&] { combo->AddItem(QStringLiteral("a"), 0); },
        [&] { combo->AddItem(QStringLiteral("c"), 2); },
        [&] { combo->AddItem(QStringLiteral("c"), 2); },
        [&] { combo->SetListIndex(3); },
        [&] { combo->RemoveItem(2); },
        [&] { combo->RemoveItem(0); },
        [&] { combo->SetList(1, QStringLiteral("C")); },
        [&] { combo->RemoveItem(combo->ListCount() - 1); },
        [&] { combo->AddItem(QStringLiteral("e")); },
        [&] { combo->Clear(); },
        [&] { combo->AddItem(QStringLiteral("x")); },
        [&] { combo->RemoveItem(0); },
    };
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (int i = 0; i < steps.size(); ++i) {
        steps[i]();
        QVERIFY2(shown() == model(), qPrintable(QStringLiteral("step %1: %2 / %3")
                                                    .arg(i).arg(shown().join(','), model().join(','))));
        QCOMPARE(box->currentIndex(), combo->ListIndex());
    }
    for (int i = 0; i < 3000; ++i) // a long list loads one entry at a time
        combo->AddItem(QString::number(i));
    QCOMPARE(box->count(), 3000);
    QCOMPARE(box->itemText(2999), QStringLiteral("2999"));
    form.Unload();
}

// A key the operator presses on a control's widget does what the same key
// pressed on the model does.
void TestForms::keysOnViewsAsOnModels_data()
{
    QTest::addColumn<bool>("onView");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("ret");
    QTest::addColumn<int>("checked");
    for (bool onView : {false, true}) {
        const char* where = onView ? "view" : "model";
        QTest::addRow("%s: Enter on the Cancel button", where) << onView << "cmdCancel" << int(Qt::Key_Return) << 2 << 0;
        QTest::addRow("%s: Space on the Cancel button", where) << onView << "cmdCancel" << int(Qt::Key_Space) << 2 << 0;
        QTest::addRow("%s: Enter in a text box", where) << onView << "txtCode" << int(Qt::Key_Return) << 1 << 0;
        QTest::addRow("%s: Esc in a text box", where) << onView << "txtCode" << int(Qt::Key_Escape) << 2 << 0;
        QTest::addRow("%s: Space on the check box", where) << onView << "chkStop" << int(Qt::Key_Space) << 0 << 1;
        QTest::addRow("%s: Enter on the check box", where) << onView << "chkStop" << int(Qt::Key_Return) << 1 << 0;
    }
}

void TestForms::keysOnViewsAsOnModels()
{
    QFETCH(bool, onView);
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, ret);
    QFETCH(int, checked);
    DlgInput form;
    form.Show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    Control* c = form.Controls().Item(focus);
    c->SetFocus();
    QTRY_VERIFY(c->View()->hasFocus());
    if (onView)
        QTest::keyClick(c->View(), Qt::Key(key));
    else
        c->PressKey(ui::KeyCodeFromQt(key));
    QCOMPARE(form.mRet, ret);
    QCOMPARE(form.chkStop->Value(), checked);
    form.Unload();
}

// A Change handler that restyles the box the operator types in (a colour
// for a bad value) leaves the caret where the typing put it.
void TestForms::changeHandlerRestylesWhileTyping()
{
    DlgInput form;
    form.Show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    connect(form.txtCode, &Control::Change, this, [&] {
        form.txtCode->SetBackColor(form.txtCode->Text().size() > 2 ? ui::vbYellow : ui::vbWhite);
    });
    auto* edit = qobject_cast<QLineEdit*>(form.txtCode->View());
    form.txtCode->SetFocus();
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClicks(edit, QStringLiteral("abcd"));
    QCOMPARE(edit->text(), QStringLiteral("abcd"));
    QCOMPARE(form.txtCode->Text(), QStringLiteral("abcd"));
    QCOMPARE(form.txtCode->SelStart(), 4);
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(form.txtCode->Text(), QStringLiteral("abd"));
    QCOMPARE(edit->cursorPosition(), 2);
    QCOMPARE(form.txtCode->SelStart(), 2);

    // The same for an editable combo box.
    auto* combo = form.Controls().Add<ComboBox>(QStringLiteral("cmbUnit"));
    combo->AddItem(QStringLiteral("ab"));
    connect(combo, &Control::Change, this, [&] {
        combo->SetBackColor(combo->ListIndex() < 0 ? ui::vbYellow : ui::vbWhite);
    });
    auto* box = qobject_cast<QComboBox*>(combo->View());
    combo->SetFocus();
    QTRY_VERIFY(box->hasFocus());
    QTest::keyClicks(box, QStringLiteral("xyz"));
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClicks(box, QStringLiteral("ab"));
    QCOMPARE(box->currentText(), QStringLiteral("abxyz"));
    QCOMPARE(combo->Text(), QStringLiteral("abxyz"));

    // And for a date picker: the operator types a day into its section.
    auto* picker = form.Controls().Add<DTPicker>(QStringLiteral("dtpDay"));
    picker->SetValue(QDateTime(QDate(2023, 5, 6), QTime(8, 30)));
    connect(picker, &Control::Change, this, [&] { picker->SetForeColor(ui::vbRed); });
    auto* edit2 = qobject_cast<QDateTimeEdit*>(picker->View());
    picker->SetFocus();
    QTRY_VERIFY(edit2->hasFocus());
    edit2->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(edit2, QStringLiteral("15"));
    QCOMPARE(picker->Value().toDateTime(), QDateTime(QDate(2023, 5, 15), QTime(8, 30)));
    QCOMPARE(edit2->currentSection(), QDateTimeEdit::DaySection);
    form.Unload();
}

// A form's timers tick from its Load to its Unload, not before nor after.
void TestForms::timersRunWhileLoaded()
{
    Form form(QStringLiteral("frmPoll"));
    auto* timer = form.Create<TimerControl>(QStringLiteral("timPoll"));
    timer->SetInterval(5);
    int ticks = 0;
    connect(timer, &TimerControl::Timer, this, [&] { ++ticks; });
    QTest::qWait(30);
    QVERIFY(!timer->IsRunning());
    QCOMPARE(ticks, 0);
    form.Show();
    QVERIFY(timer->IsRunning());
    QTRY_VERIFY(ticks > 0);
    form.Unload();
    QVERIFY(!timer->IsRunning());
    const int atUnload = ticks;
    QTest::qWait(30);
    QCOMPARE(ticks, atUnload);
    timer->SetEnabled(true); // code on the closed form does not start it either
    QVERIFY(!timer->IsRunning());
    form.Show();
    QVERIFY(timer->IsRunning());
    timer->SetEnabled(false);
    QVERIFY(!timer->IsRunning());
    form.Unload();
}

// Enter and Esc close a picker's open calendar rather than clicking the
// Default or Cancel button; with the calendar closed they click them.
void TestForms::dialogKeysLeaveOpenCalendar_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("ret");
    QTest::newRow("Enter, open") << int(ui::vbKeyReturn) << true << 0;
    QTest::newRow("Esc, open") << int(ui::vbKeyEscape) << true << 0;
    QTest::newRow("Enter, closed") << int(ui::vbKeyReturn) << false << 1;
    QTest::newRow("Esc, closed") << int(ui::vbKeyEscape) << false << 2;
}

void TestForms::dialogKeysLeaveOpenCalendar()
{
    QFETCH(int, key);
    QFETCH(bool, open);
    QFETCH(int, ret);
    DlgInput form;
    auto* picker = form.Controls().Add<DTPicker>(QStringLiteral("dtpDay"));
    QSignalSpy closes(picker, &DTPicker::CloseUp);
    form.Show();
    picker->SetFocus();
    if (open)
        picker->OpenCalendar();
    picker->PressKey(key);
    QCOMPARE(form.mRet, ret);
    QCOMPARE(closes.count(), open ? 1 : 0);
    QVERIFY(!picker->IsDroppedDown());
    form.Unload();
}

// A form whose Load handler unloads it (it finds nothing to show) stays
// hidden, modeless or modal.
void TestForms::unloadedInLoadIsNotShown_data()
{
    QTest::addColumn<int>("modal");
    QTest::newRow("modeless") << int(vbModeless);
    QTest::newRow("modal") << int(vbModal);
}

void TestForms::unloadedInLoadIsNotShown()
{
    QFETCH(int, modal);
    Form form(QStringLiteral("dlgEmpty"));
    form.Create<TextBox>(QStringLiteral("txtCode"));
    int gotFocus = 0;
    connect(form.Controls().Item(0), &Control::GotFocus, this, [&] { ++gotFocus; });
    connect(&form, &Form::LoadEvent, this, [&] { form.Unload(); });
    bool hooked = false;
    ModalHookScope hook([&](Form&) { hooked = true; });
    form.Show(modal);
    QVERIFY(!form.IsLoaded());
    QVERIFY(!form.IsShown());
    QVERIFY(!form.isVisible());
    QVERIFY(!hooked);
    QCOMPARE(gotFocus, 0);
    QCOMPARE(OpenForms().size(), 0);
}

// A Validate handler that sends the focus to a third control: the focus
// ends there, each control's events come once, and the move asked for first
// does not happen on top.
void TestForms::validateHandlerMovesFocus()
{
    DlgInput form;
    QStringList events;
    for (Control* c : {static_cast<Control*>(form.txtCode), static_cast<Control*>(form.txtName),
                       static_cast<Control*>(form.chkStop)}) {
        connect(c, &Control::LostFocus, this, [&, c] { events << c->Name() + ".LostFocus"; });
        connect(c, &Control::GotFocus, this, [&, c] { events << c->Name() + ".GotFocus"; });
        connect(c, &Control::Validate, this, [&, c](bool&) { events << c->Name() + ".Validate"; });
    }
    form.Show();
    events.clear();
    auto redirect = connect(form.txtCode, &Control::Validate, this, [&](bool&) { form.chkStop->SetFocus(); });
    form.txtName->SetFocus();
    disconnect(redirect);
    QCOMPARE(ActiveName(form), QStringLiteral("chkStop"));
    QCOMPARE(events, (QStringList{"txtCode.Validate", "txtCode.LostFocus", "chkStop.GotFocus"}));
    form.Unload();
}

QTEST_MAIN(TestForms)
#include "tst_forms.moc"
