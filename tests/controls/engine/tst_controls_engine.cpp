// Generated forms: the control wrapper and collection, the layout of field
// rows in twips, and values between the controls and a record.
#include "TestSupport.h"
#include "controls/ControlItems.h"
#include "controls/Layout.h"
#include "controls/Transfer.h"
#include "core/SysParm.h"
#include "security/Permissions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Form.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/SysColor.h"
#include <QTemporaryDir>
#include <QTest>

namespace {

// A form with the three remark boxes every generated form holds.
struct HostForm {
    // Declared before items, so it is destroyed after it; the collection is given a pointer to
    // this form.
    forms::Form form{QStringLiteral("frmHost")};
    ControlItems items;
    // With inFrame the collection places its controls in fra1 and puts that name before theirs, as
    // in "fra1IsStop". The remark boxes are created on the form itself in both cases, before
    // SetRemarkTextBox announces three of them.
    HostForm(bool inFrame = false)
    {
        for (int i = 0; i < 3; ++i) {
            // One name with indexes 0 to 2 makes a control array, so looking one of these up needs
            // the index as well as the name.
            auto* box = form.Create<forms::TextBox>(QStringLiteral("txtRemark"), nullptr, i);
            box->SetMultiLine(true);
        }
        forms::Control* frame = nullptr;
        if (inFrame)
            frame = form.Create<forms::Frame>(QStringLiteral("fra1"));
        items.SetForm(&form, frame);
        items.SetRemarkTextBox(&form, 3);
    }
};

// The rectangle holds twips, not pixels, so it can be compared with the layout's measures
// directly.
QRect Rect(const forms::Control* c)
{
    return QRect(c->Left(), c->Top(), c->Width(), c->Height());
}

// The five measures at the top belong to the layout as a whole but are columns like the others, so
// LayoutRows repeats them on each row.
const QList<db::Recordset::FieldDef> kLayoutFields = {
    {"lblWidth", db::adDouble},      {"ColWidth", db::adDouble},  {"RowHeight", db::adDouble},
    {"SpaceColWidth", db::adDouble}, {"SpaceRowHeight", db::adDouble},
    {"Code", db::adVarWChar},        {"Title", db::adVarWChar},   {"Style", db::adInteger},
    {"Row", db::adInteger},          {"Col", db::adInteger},      {"RowCount", db::adInteger},
    {"ColCount", db::adInteger},     {"HasButton", db::adInteger}, {"IsLocked", db::adInteger},
    {"NotNull", db::adInteger},      {"CmbStyle", db::adInteger},  {"DataType", db::adInteger},
    {"DataFormat", db::adInteger},
};

// The data rows fill this by position, so the order of the members matters. A row that sets a late
// member has to spell out the defaults before it: {"IsStop", 3, 1, 2, 1, 1, 0, 0, 1} gives the row
// count, column count, button and lock their usual values just to reach notNull.
struct Field {
    QString code;
    int style, row, col, rowCount = 1, colCount = 1, hasButton = 0, isLocked = 0, notNull = 0;
};

// Layout rows with the measures of the worked layout: label 1000, column
// 2000, row 300, column gap 100, row gap 60 (pitch 3100).
db::RecordsetPtr LayoutRows(const QList<Field>& fields, QList<double> measures = {1000, 2000, 300, 100, 60})
{
    auto rs = db::Recordset::CreateDetached(kLayoutFields);
    for (const Field& f : fields) {
        rs->AddNew();
        const char* names[] = {"lblWidth", "ColWidth", "RowHeight", "SpaceColWidth", "SpaceRowHeight"};
        // The list must hold at least five measures, in the order of names; a shorter one would be
        // read past its end.
        for (int i = 0; i < 5; ++i)
            rs->SetValue(QString::fromLatin1(names[i]), measures[i]);
        rs->SetValue(QStringLiteral("Code"), f.code);
        // Captions differ from codes by this ending, so a test can tell which of the two a control
        // shows.
        rs->SetValue(QStringLiteral("Title"), f.code + QStringLiteral("标题"));
        rs->SetValue(QStringLiteral("Style"), f.style);
        rs->SetValue(QStringLiteral("Row"), f.row);
        rs->SetValue(QStringLiteral("Col"), f.col);
        rs->SetValue(QStringLiteral("RowCount"), f.rowCount);
        rs->SetValue(QStringLiteral("ColCount"), f.colCount);
        rs->SetValue(QStringLiteral("HasButton"), f.hasButton);
        rs->SetValue(QStringLiteral("IsLocked"), f.isLocked);
        rs->SetValue(QStringLiteral("NotNull"), f.notNull);
        rs->SetValue(QStringLiteral("CmbStyle"), 0);
        rs->SetValue(QStringLiteral("DataType"), 0);
        rs->SetValue(QStringLiteral("DataFormat"), 0);
        rs->Update();
    }
    // Adding rows leaves the last one current; the layout has to start from the first.
    rs->MoveFirst();
    return rs;
}

using Rects = QList<QPair<QString, QRect>>;

} // namespace

// addColumn and QFETCH need a metatype for the list. The macro specialises a Qt template, so it
// has to stand outside the unnamed namespace and ahead of the first use.
Q_DECLARE_METATYPE(QList<Field>)

class TstControlsEngine : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // The expected rectangles follow from the measures. Col counts half columns: a control's left
    // edge is 1020 at Col 2 and moves by 3100 / 2 = 1550 with each step, so Col 3 gives 2570 and
    // Col 4 gives 4120. Its width is 2000 + 100 = 2100, plus 3100 for each further column. A label
    // starts 900 to the left of its control and 50 below its top.
    void layoutGeometry_data()
    {
        QTest::addColumn<QList<Field>>("fields");
        QTest::addColumn<Rects>("rects");
        QTest::addColumn<int>("rows");
        // C spans two columns, 2100 + 3100 = 5200, and three rows, 3 * 300 = 900. Being taller
        // than one row, it goes into txtRemark, and its button starts where the field ends, at
        // 1020 + 5200 = 6220. The second line begins at 180 + 300 + 60 = 540. Rows is 1 + 3 = 4.
        QTest::newRow("worked layout")
            << QList<Field>{{"A", 0, 1, 2}, {"B", 0, 1, 4}, {"C", 0, 2, 2, 3, 2, 1}}
            << Rects{{"lblA", {120, 230, 1000, 300}},   {"A", {1020, 180, 2100, 300}},
                     {"lblB", {3220, 230, 1000, 300}},  {"B", {4120, 180, 2100, 300}},
                     {"txtRemark", {1020, 540, 5200, 900}}, {"cmdC", {6220, 540, 350, 900}}}
            << 4;
        // Row numbers only mark a change of line: 0, 3 and 5 lie at 120, 480 and 840, with no
        // space kept for the numbers left out. A first field in row 0 starts at 120 instead of 180
        // and is not counted, hence 2 rows. Button value 2 gives updC where value 1 would give
        // cmdC.
        QTest::newRow("half column, row zero, gap in rows")
            << QList<Field>{{"A", 0, 0, 3}, {"B", 2, 3, 2}, {"C", 1, 5, 2, 1, 1, 2}}
            << Rects{{"lblA", {1670, 170, 1000, 300}}, {"A", {2570, 120, 2100, 300}},
                     {"B", {1020, 480, 2100, 300}},   {"C", {1020, 840, 2100, 0}},
                     {"updC", {3120, 840, 350, 300}}}
            << 2;
        // The last field of a line sets where the next line starts. A is 600 high, but B after it
        // is 300, so C lies at 180 + 300 + 60 = 540. The row count goes by the first field of the
        // line instead: 2 + 1 = 3.
        QTest::newRow("tall field not last in its line")
            << QList<Field>{{"A", 0, 1, 2, 2}, {"B", 0, 1, 4}, {"C", 0, 2, 2}}
            << Rects{{"txtRemark", {1020, 180, 2100, 600}}, {"B", {4120, 180, 2100, 300}},
                     {"C", {1020, 540, 2100, 300}}}
            << 3;
        // A remark line has no code, so its label is named after its row and column, 2 and 4. The
        // label covers two full pitches, 2 * 3100 = 6200. FilePath gets a second button, 700 wide,
        // directly after its first: 3120 + 350 = 3470. The zero height given for IsStop is not
        // compared.
        QTest::newRow("check box, remark line, file path")
            << QList<Field>{{"IsStop", 3, 1, 2, 1, 1, 0, 0, 1}, {"", 8, 2, 4, 1, 2, 1}, {"FilePath", 0, 3, 2, 1, 1, 1}}
            << Rects{{"IsStop", {1020, 180, 2100, 0}},      {"lblrem_ark24", {3220, 590, 6200, 300}},
                     {"cmdrem_ark24", {9320, 540, 350, 300}}, {"cmdFilePath", {3120, 900, 350, 300}},
                     {"cmdFilePathopen", {3470, 900, 700, 300}}}
            << 3;
    }
    void layoutGeometry()
    {
        QFETCH(QList<Field>, fields);
        QFETCH(Rects, rects);
        QFETCH(int, rows);
        HostForm host;
        auto rs = LayoutRows(fields);
        InitControls(host.items, *rs);
        // Reaching the end shows that no row stopped the layout early.
        QVERIFY(rs->Eof());
        QCOMPARE(host.items.RowHeight, 300);
        QCOMPARE(host.items.Rows, rows);
        for (const auto& [name, rect] : rects) {
            // Controls without an index are looked up with -1. The first multi-line field takes
            // the remark box with index 0.
            forms::Control* c = host.form.Controls().Find(name, name == QLatin1String("txtRemark") ? 0 : -1);
            QVERIFY2(c, qPrintable(name));
            QRect got = Rect(c);
            if (c->ControlKind() == forms::Kind::ComboBox || c->ControlKind() == forms::Kind::CheckBox)
                got.setHeight(rect.height()); // these keep their own height
            QCOMPARE(got, rect);
        }
    }

    void layoutMarksAndProperties()
    {
        HostForm host;
        // By position, the eighth value locks a field and the ninth makes it required.
        auto rs = LayoutRows({{"IsStop", 3, 1, 2, 1, 1, 0, 0, 1}, {"PwdEx", 0, 1, 4}, {"Code", 0, 2, 2, 1, 1, 0, 1, 1},
                              {"Kind", 1, 2, 4, 1, 1, 0, 1}, {"Day", 2, 3, 2, 1, 1, 0, 1}});
        InitControls(host.items, *rs);
        auto& ctl = host.form.Controls();
        // A check box shows its own caption, so it gets no separate label; the star for a required
        // field goes on that caption instead.
        QVERIFY(!ctl.Find(QStringLiteral("lblIsStop")));
        QCOMPARE(ctl.Find(QStringLiteral("IsStop"))->Caption(), QStringLiteral("IsStop标题*"));
        // Nothing in the row marks PwdEx as a password; the key alone brings the mask.
        QCOMPARE(qobject_cast<forms::TextBox*>(ctl.Find(QStringLiteral("PwdEx")))->PasswordChar(), QStringLiteral("*"));
        auto* code = qobject_cast<forms::TextBox*>(ctl.Find(QStringLiteral("Code")));
        // What a lock does depends on the kind: the text box is locked and disabled, the combo box
        // is locked and greyed but stays enabled, and the date picker stays enabled.
        QVERIFY(code->Locked() && !code->Enabled());
        QCOMPARE(ctl.Find(QStringLiteral("lblCode"))->Caption(), QStringLiteral("Code标题*"));
        QCOMPARE(host.items.GetItem(QStringLiteral("code"))->NotNull, 1);
        auto* kind = qobject_cast<forms::ComboBox*>(ctl.Find(QStringLiteral("Kind")));
        QVERIFY(kind->Locked() && kind->Enabled());
        QCOMPARE(kind->BackColor(), ui::SysColor(ui::vbButtonFace));
        QVERIFY(ctl.Find(QStringLiteral("Day"))->Enabled());
    }

    // A fourth multi-line field has no box left; when it is locked or a
    // password field that must not end the layout for the fields after it.
    void fourthMultiLineKeepsTheRestOfTheLayout()
    {
        // Gives the test a log it can read back; the check at the end that it is empty shows that
        // no error was caught on the way.
        testsupport::ProgramFolder folder;
        HostForm host;
        // Four fields are two rows high and three boxes exist, so M1 to M3 use them up and Pwd,
        // the locked one, finds none.
        auto rs = LayoutRows({{"M1", 0, 1, 2, 2}, {"M2", 0, 3, 2, 2}, {"M3", 0, 5, 2, 2}, {"Pwd", 0, 7, 2, 2, 1, 0, 1},
                              {"After", 0, 9, 2}});
        InitControls(host.items, *rs);
        QVERIFY(rs->Eof());
        // The label of the field without a box is still made; only its item is lacking.
        QVERIFY(host.form.Controls().Find(QStringLiteral("lblPwd")));
        QVERIFY(!host.items.GetItem(QStringLiteral("Pwd")));
        QVERIFY(host.items.GetItem(QStringLiteral("After")));
        // Positions count from 1, in the order in which the fields were laid out.
        QCOMPARE(host.items.Item(1)->Key, QStringLiteral("M1"));
        QCOMPARE(host.items.Item(3)->Key, QStringLiteral("M3"));
        QCOMPARE(host.items.RemarkCount(), 3);
        QVERIFY(folder.logLines().isEmpty());
    }

    // A row with an empty column number ends the layout at that row. What was built before it
    // remains, and the error is logged once instead of reaching the caller.
    void badRequiredNumberStopsAndLogs()
    {
        testsupport::ProgramFolder folder;
        HostForm host;
        auto rs = LayoutRows({{"A", 0, 1, 2}, {"B", 0, 1, 4}});
        // B is the last row, so the cursor goes there to blank its Col and then back, or the
        // layout would not start with A.
        rs->MoveLast();
        rs->SetValue(QStringLiteral("Col"), QVariant());
        rs->Update();
        rs->MoveFirst();
        InitControls(host.items, *rs);
        QVERIFY(host.items.GetItem(QStringLiteral("A")));
        QVERIFY(!host.items.GetItem(QStringLiteral("B")));
        QCOMPARE(folder.logLines().size(), 1);
        QVERIFY(folder.logLines().first().contains(QStringLiteral("InitControls")));
    }

    // The lookups differ in strictness. GetItem and GetLableItem take the field's short name in
    // any letter case and allow for the frame's prefix, while IsExist wants the full key with its
    // exact letters.
    void collectionNamesKeysAndSearch()
    {
        HostForm host(true);
        auto& items = host.items;
        forms::Control* chk = items.AddCtrl(ctlCheckBox, QStringLiteral("IsStop"), QStringLiteral("停用"), 0, 0, 900, 300);
        QVERIFY(chk);
        QCOMPARE(chk->Name(), QStringLiteral("fra1IsStop"));
        QCOMPARE(chk->Caption(), QStringLiteral("停用"));
        QCOMPARE(chk->Container(), items.FrameParent());
        QCOMPARE(items.GetItem(QStringLiteral("isstop"))->Key, QStringLiteral("fra1IsStop"));
        // Labels are kept apart from the fields, so the name can be used again for one and Count
        // stays at 1.
        QVERIFY(items.AddCtrl(ctlLabel, QStringLiteral("IsStop"), QStringLiteral("x"), 0, 0, 1, 1));
        QCOMPARE(items.Count(), 1);
        QVERIFY(items.GetLableItem(QStringLiteral("ISSTOP")));
        QCOMPARE(items.GetLableItem(QStringLiteral("ISSTOP"))->mCtrl->Name(), QStringLiteral("lblfra1IsStop"));
        // A kind that the collection does not build answers null, as does a name already taken,
        // and neither changes the count.
        QVERIFY(!items.AddCtrl(ctlPictureBox, QStringLiteral("P"), {}, 0, 0, 1, 1));
        QVERIFY(!items.AddCtrl(ctlCheckBox, QStringLiteral("IsStop"), {}, 0, 0, 1, 1)); // name in use
        QCOMPARE(items.Count(), 1);
        QVERIFY(items.IsExist(QStringLiteral("fra1IsStop")));
        QVERIFY(!items.IsExist(QStringLiteral("fra1isstop")));
        // Looking up an unknown key or position answers null, but removing an unknown key raises
        // an error, so a caller of Remove has to be ready for one.
        QVERIFY(!items.Item(QStringLiteral("none")));
        QVERIFY(!items.Item(5));
        bool raised = false;
        try {
            items.Remove(QStringLiteral("none"));
        } catch (const rt::Error&) {
            raised = true;
        }
        QVERIFY(raised);
    }

    // Runs the operations that act on several items at once. The steps build on each other: B is
    // disabled, shown and locked in turn, so their order matters.
    void collectionGroupOperations()
    {
        HostForm host;
        auto& items = host.items;
        // Set by hand because no layout has run; MoveStep takes the size of its step from it.
        items.RowHeight = 300;
        items.AddCtrl(ctlTextBox, QStringLiteral("A"), {}, 100, 1000, 500, 300);
        items.AddCtrl(ctlTextBox, QStringLiteral("B"), {}, 100, 1000, 500, 300);
        items.AddCtrl(ctlTextBox, QStringLiteral("M"), {}, 100, 1000, 500, 300, 1);
        items.AddCtrl(ctlLabel, QStringLiteral("A"), {}, 100, 1000, 500, 300);
        items.AddCtrl(ctlDTPicker, QStringLiteral("D"), {}, 100, 1000, 500, 300);
        // Each name in the list needs a bar behind it: "A|B" reaches A alone, "A|B|" reaches both.
        items.EnalbleByField(QStringLiteral("A|B"), false);
        QVERIFY(!items.GetItem(QStringLiteral("A"))->Enabled());
        QVERIFY(items.GetItem(QStringLiteral("B"))->Enabled());
        items.EnalbleByField(QStringLiteral("A|B|"), false);
        QVERIFY(!items.GetItem(QStringLiteral("B"))->Enabled());
        QCOMPARE(items.GetItem(QStringLiteral("B"))->txtBox->BackColor(), ui::SysColor(ui::vbButtonFace));
        // Showing B paints it in the window colour, although disabling it had just turned it grey.
        items.GetItem(QStringLiteral("B"))->SetVisible(true);
        QCOMPARE(items.GetItem(QStringLiteral("B"))->txtBox->BackColor(), ui::SysColor(ui::vbWindowBackground));
        // Locking everything leaves the multi-line box M unlocked, and the date picker is disabled
        // instead of locked.
        items.LockAll(true);
        QVERIFY(items.GetItem(QStringLiteral("A"))->txtBox->Locked());
        QVERIFY(!items.GetItem(QStringLiteral("M"))->txtBoxMul->Locked());
        QVERIFY(!items.GetItem(QStringLiteral("D"))->Enabled());
        // Two steps of 300 move field and label from 1000 down to 1600; the left edge stays.
        items.MoveStep(2);
        QCOMPARE(items.GetItem(QStringLiteral("A"))->mCtrl->Top(), 1600);
        QCOMPARE(items.GetLableItem(QStringLiteral("A"))->mCtrl->Top(), 1600);
        QCOMPARE(items.GetItem(QStringLiteral("A"))->mCtrl->Left(), 100);
        // Clear takes the controls that the collection made, labels included, off the form. The
        // remark box that M used was only lent by the form, so it survives.
        items.Clear();
        QCOMPARE(items.Count(), 0);
        QVERIFY(!host.form.Controls().Find(QStringLiteral("A")));
        QVERIFY(!host.form.Controls().Find(QStringLiteral("lblA")));
        QVERIFY(host.form.Controls().Find(QStringLiteral("txtRemark"), 0)->Visible());
    }

    // The supply of multi-line boxes is fixed at three, so the fourth request is refused with null
    // and adds nothing. The boxes go out in index order. A box keeps the name txtRemark, and its
    // Tag tells which field it serves.
    void remarkBoxesAreHandedOutOnce()
    {
        HostForm host;
        for (int i = 0; i < 3; ++i)
            QVERIFY(host.items.AddCtrl(ctlTextBox, QStringLiteral("R%1").arg(i), {}, 0, 0, 10, 10, 1));
        QVERIFY(!host.items.AddCtrl(ctlTextBox, QStringLiteral("R3"), {}, 0, 0, 10, 10, 1));
        QCOMPARE(host.items.Count(), 3);
        QVERIFY(host.items.IsExist(QStringLiteral("R2")));
        QCOMPARE(host.items.Item(QStringLiteral("R2"))->mCtrl->Tag(), QStringLiteral("R2"));
        QCOMPARE(host.items.Item(QStringLiteral("R2"))->mCtrl->Index(), 2);
    }

    // Text and SetText exchange strings whatever the control is, and the kind decides what a
    // string means to it.
    void itemTextsByKind()
    {
        HostForm host;
        auto& items = host.items;
        items.AddCtrl(ctlCheckBox, QStringLiteral("C"), {}, 0, 0, 10, 10);
        items.AddCtrl(ctlDTPicker, QStringLiteral("D"), {}, 0, 0, 10, 10);
        items.AddCtrl(ctlCommandButton, QStringLiteral("B"), QStringLiteral("..."), 0, 0, 10, 10);
        ControlItem* c = items.GetItem(QStringLiteral("C"));
        // Halves round to the even number: 1.5 becomes 2 and 0.5 becomes 0. Empty or non-numeric
        // text counts as 0, and 2 is a valid state of its own.
        const QList<QPair<QString, QString>> checks = {{"1", "1"}, {"1.5", "2"}, {"0.5", "0"}, {"", "0"}, {"x", "0"}, {"2", "2"}};
        for (const auto& [in, out] : checks) {
            c->SetText(in);
            QCOMPARE(c->Text(), out);
        }
        c->SetText(QStringLiteral("1"));
        // 3 is outside the check box's range. The error must leave the earlier value standing,
        // which is why 1 is set just before.
        bool refused = false;
        try {
            c->SetText(QStringLiteral("3"));
        } catch (const rt::Error& e) {
            refused = e.number() == rt::errInvalidPropertyValue;
        }
        QVERIFY(refused);
        QCOMPARE(c->Text(), QStringLiteral("1"));
        ControlItem* d = items.GetItem(QStringLiteral("D"));
        d->SetText(QStringLiteral("2017-01-03 10:20:30"));
        QCOMPARE(d->Text(), QStringLiteral("2017-01-03 10:20:30"));
        // Text that is no date is ignored without an error, and the picker keeps its earlier
        // moment.
        d->SetText(QStringLiteral("no date"));
        QCOMPARE(d->Text(), QStringLiteral("2017-01-03 10:20:30"));
        ControlItem* b = items.GetItem(QStringLiteral("B"));
        // A button has no text to hold: setting it is ignored, reading gives an empty string, and
        // hiding the button through its item has no effect either.
        b->SetText(QStringLiteral("x"));
        QCOMPARE(b->Text(), QString());
        b->SetVisible(false);
        QVERIFY(b->mCtrl->Visible());
    }

    // With style 1 the key is already set to 0 when KeyPress reaches the handler, and no letter
    // arrives in the box. With style 0 the handler sees 97, the code of "a", and the letter is
    // entered.
    void comboStyleDiscardsTyping()
    {
        for (int style : {0, 1}) {
            HostForm host;
            host.items.AddCtrl(ctlComboBox, QStringLiteral("K"), {}, 0, 0, 900, 300, 0, 0, 0, style);
            // No key has the code -1, so this value would show that the signal never came.
            int seen = -1;
            connect(&host.items, &ControlItems::KeyPress, &host.items, [&](ControlItem*, int& k) { seen = k; });
            ControlItem* item = host.items.GetItem(QStringLiteral("K"));
            item->cmbBox->TypeText(QStringLiteral("a"));
            QCOMPARE(seen, style == 1 ? 0 : 97);
            QCOMPARE(item->Text(), style == 1 ? QString() : QStringLiteral("a"));
        }
    }

    // A handler that sets cancel in Validate must keep the focus on the control being left. The
    // flag is passed by reference, so the answer travels back through the collection to the form.
    void validateCancelReachesTheControl()
    {
        HostForm host;
        host.items.AddCtrl(ctlTextBox, QStringLiteral("A"), {}, 0, 0, 900, 300);
        host.items.AddCtrl(ctlTextBox, QStringLiteral("B"), {}, 0, 400, 900, 300);
        connect(&host.items, &ControlItems::Validate, &host.items, [](ControlItem*, bool& cancel) { cancel = true; });
        host.form.Show();
        QVERIFY(host.form.SetFocusTo(host.items.GetItem(QStringLiteral("A"))->mCtrl));
        // Entering A was allowed; leaving it is what asks for validation, so the refusal shows up
        // on the way to B.
        QVERIFY(!host.form.SetFocusTo(host.items.GetItem(QStringLiteral("B"))->mCtrl));
        QCOMPARE(host.form.ActiveControl(), host.items.GetItem(QStringLiteral("A"))->mCtrl.data());
        host.form.Unload();
    }

    // Both fields start empty, yet the first check gives a single message: the check stops at the
    // first required field without a value, and Kind is named only after Code has been filled.
    void requiredFieldsAreRefusedEmpty()
    {
        HostForm host;
        auto rs = LayoutRows({{"Code", 0, 1, 2, 1, 1, 0, 0, 1}, {"Kind", 1, 1, 4, 1, 1, 0, 0, 1}});
        InitControls(host.items, *rs);
        // Collects the messages instead of showing boxes that would wait for a user.
        ui::ScriptedDialogsScope dialogs;
        QVERIFY(!IsValidData(host.items));
        QCOMPARE(dialogs->messages().size(), 1);
        // The message is built from the label's caption, star included.
        QVERIFY(dialogs->messages().first().contains(QStringLiteral("Code标题*不能为空")));
        // Blanks alone count as empty.
        host.items.GetItem(QStringLiteral("Code"))->SetText(QStringLiteral("  "));
        QVERIFY(!IsValidData(host.items));
        host.items.GetItem(QStringLiteral("Code"))->SetText(QStringLiteral("A1"));
        QVERIFY(!IsValidData(host.items));
        QVERIFY(dialogs->messages().last().contains(QStringLiteral("Kind标题*不能为空")));
        host.items.GetItem(QStringLiteral("Kind"))->cmbBox->AddItem(QStringLiteral("甲"));
        host.items.GetItem(QStringLiteral("Kind"))->cmbBox->SetListIndex(0);
        QVERIFY(IsValidData(host.items));
        host.items.GetItem(QStringLiteral("Kind"))->cmbBox->SetListIndex(-1);
        // A disabled field is not asked for, even with nothing chosen.
        host.items.GetItem(QStringLiteral("Kind"))->SetEnabled(false);
        QVERIFY(IsValidData(host.items));
    }

    // Several field keys can share one alias, so that they are treated alike. A key without an
    // alias comes back unchanged, capitals included: "OutDepartment" becomes "department", but
    // "Department" stays as it is.
    void keyAliases()
    {
        const QList<QPair<QString, QString>> cases = {
            {"JYKnowledge", "knowledge"}, {"LRMan", "empman"},       {"lyman", "empman"},
            {"LinkMan", "bgman"},         {"FBVender", "vender"},    {"jsdw", "vender"},
            {"OutDepartment", "department"}, {"Department", "Department"}, {"BillCode", "BillCode"}};
        for (const auto& [key, alias] : cases)
            QCOMPARE(GetFieldKeyAlias(key), alias);
    }

    // The last argument of SerialAdoRs gives the direction: true fills the controls from the
    // record, false writes them back. The test loads, changes some controls, saves and compares,
    // and ends with two calls that must be refused.
    void transferRoundTrip()
    {
        HostForm host;
        auto& items = host.items;
        items.AddCtrl(ctlTextBox, QStringLiteral("Name"), {}, 0, 0, 10, 10);
        items.AddCtrl(ctlTextBox, QStringLiteral("Qty"), {}, 0, 0, 10, 10);
        // BirthDate is a date column and DateText a text column, and both are left empty in the
        // record, to show that saving treats the same picker content differently.
        items.AddCtrl(ctlDTPicker, QStringLiteral("BirthDate"), {}, 0, 0, 10, 10);
        items.AddCtrl(ctlDTPicker, QStringLiteral("DateText"), {}, 0, 0, 10, 10);
        items.AddCtrl(ctlCheckBox, QStringLiteral("IsStop"), {}, 0, 0, 10, 10);
        items.AddCtrl(ctlCheckBox, QStringLiteral("Grade"), {}, 0, 0, 10, 10);
        items.AddCtrl(ctlComboBox, QStringLiteral("Sex"), {}, 0, 0, 10, 10);
        items.AddCtrl(ctlTextBox, QStringLiteral("ObjName"), {}, 0, 0, 10, 10);
        items.AddCtrl(ctlTextBox, QStringLiteral("Missing"), {}, 0, 0, 10, 10);
        auto rs = db::Recordset::CreateDetached({{"Name", db::adVarWChar}, {"Qty", db::adDouble},
                                                 {"BirthDate", db::adDate}, {"DateText", db::adVarWChar},
                                                 {"IsStop", db::adBoolean}, {"Grade", db::adInteger},
                                                 {"Sex", db::adVarWChar}, {"ObjName", db::adVarWChar}});
        rs->AddNew();
        rs->SetValue(QStringLiteral("Name"), QStringLiteral("甲"));
        rs->SetValue(QStringLiteral("Qty"), 3.5);
        rs->SetValue(QStringLiteral("IsStop"), true);
        rs->SetValue(QStringLiteral("Grade"), 0);
        rs->SetValue(QStringLiteral("Sex"), QStringLiteral("男"));
        rs->SetValue(QStringLiteral("ObjName"), QStringLiteral("不动"));
        rs->Update();
        rs->MoveFirst();
        // The record has no column for this field. Loading has to wipe the old text, or it would
        // look like part of the record now shown.
        items.GetItem(QStringLiteral("Missing"))->SetText(QStringLiteral("old"));
        QVERIFY(SerialAdoRs(&items, rs.get(), true));
        QCOMPARE(items.GetItem(QStringLiteral("Name"))->Text(), QStringLiteral("甲"));
        QCOMPARE(items.GetItem(QStringLiteral("BirthDate"))->Text(), QStringLiteral("1901-01-01"));
        QCOMPARE(items.GetItem(QStringLiteral("IsStop"))->Text(), QStringLiteral("1"));
        QCOMPARE(items.GetItem(QStringLiteral("Sex"))->Text(), QStringLiteral("男"));
        // ObjName is passed over both ways: it stays empty on loading although the record holds a
        // text, and the save further down leaves the record's text alone.
        QCOMPARE(items.GetItem(QStringLiteral("ObjName"))->Text(), QString());
        QCOMPARE(items.GetItem(QStringLiteral("Missing"))->Text(), QString());

        // Blanks for a numeric column are saved as 0, and the blanks around a name are cut off.
        items.GetItem(QStringLiteral("Qty"))->SetText(QStringLiteral("   "));
        items.GetItem(QStringLiteral("Name"))->SetText(QStringLiteral(" 乙 "));
        items.GetItem(QStringLiteral("Grade"))->SetText(QStringLiteral("2"));
        items.GetItem(QStringLiteral("ObjName"))->SetText(QStringLiteral("改"));
        QVERIFY(SerialAdoRs(&items, rs.get(), false));
        QCOMPARE(rs->Text(QStringLiteral("Name")), QStringLiteral("乙"));
        QCOMPARE(rs->Value(QStringLiteral("Qty")).toDouble(), 0.0);
        // A picker still on the date it shows for an empty column writes null to a date column,
        // but writes that date as text to a text column.
        QVERIFY(rs->IsNull(QStringLiteral("BirthDate")));
        QCOMPARE(rs->Text(QStringLiteral("DateText")), QStringLiteral("1901-01-01"));
        QCOMPARE(rs->Value(QStringLiteral("IsStop")).toBool(), true);
        // The integer column takes the check box's state 2 as a number, where the boolean column
        // above holds only true or false.
        QCOMPARE(rs->Value(QStringLiteral("Grade")).toInt(), 2);
        QCOMPARE(rs->Text(QStringLiteral("ObjName")), QStringLiteral("不动"));

        // Past the only row there is no record to read, so the transfer answers false, as it does
        // when no collection is given.
        rs->MoveNext();
        QVERIFY(!SerialAdoRs(&items, rs.get(), true));
        QVERIFY(!SerialAdoRs(nullptr, rs.get(), true));
    }


    // A listed drop-down over a numeric column shows the entry whose item data
    // is the value, and saves that entry's item data back, not the number of
    // its caption (which would turn every choice into 0).
    void listedComboOverNumberRoundTrips()
    {
        HostForm host;
        auto& items = host.items;
        items.AddCtrl(ctlComboBox, QStringLiteral("MarryState"), {}, 0, 0, 10, 10);
        items.AddCtrl(ctlComboBox, QStringLiteral("Sex"), {}, 0, 0, 10, 10);
        // The test adds no entries itself; the list for this key is filled by the code it calls.
        ControlItem* item = items.GetItem(QStringLiteral("MarryState"));
        auto rs = db::Recordset::CreateDetached({{"MarryState", db::adInteger}, {"Sex", db::adVarWChar}});
        rs->AddNew();
        rs->SetValue(QStringLiteral("MarryState"), 2);
        rs->SetValue(QStringLiteral("Sex"), QStringLiteral("女"));
        rs->Update();
        rs->MoveFirst();
        QVERIFY(SerialAdoRs(&items, rs.get(), true));
        QCOMPARE(item->Text(), QStringLiteral("离异"));
        // Saving without a new choice must bring back the 2 that was loaded.
        QVERIFY(SerialAdoRs(&items, rs.get(), false));
        QCOMPARE(rs->Value(QStringLiteral("MarryState")).toInt(), 2);
        QCOMPARE(rs->Text(QStringLiteral("Sex")), QStringLiteral("女"));
        // Entry 1 carries item data 1, so this choice changes the column from 2 to 1.
        item->cmbBox->SetListIndex(1);
        QVERIFY(SerialAdoRs(&items, rs.get(), false));
        QCOMPARE(rs->Value(QStringLiteral("MarryState")).toInt(), 1);
    }

    // A drop-down with a companion column saves its own column also when the
    // record has no companion column (the companion's write alone is skipped).
    void companionColumnMissingKeepsTheOwnValue()
    {
        for (const char* field : {"YHType", "ZJMethod"}) {
            HostForm host;
            auto& items = host.items;
            const QString name = QString::fromLatin1(field);
            items.AddCtrl(ctlComboBox, name, {}, 0, 0, 10, 10);
            // Added after the drop-down, so its value also shows that the skipped companion does
            // not end the transfer for the fields that follow.
            items.AddCtrl(ctlTextBox, QStringLiteral("Name"), {}, 0, 0, 10, 10);
            ControlItem* item = items.GetItem(name);
            forms::ComboBox* cmb = item->cmbBox;
            cmb->AddItem(QStringLiteral("甲类"));
            // NewIndex is the entry just added; item data can be attached only once the entry
            // exists.
            cmb->SetItemData(cmb->NewIndex(), 5);
            // The list was filled by hand above, and this marks it as loaded.
            item->IsLoadList = true;
            cmb->SetListIndex(0);
            item->SetTag(QStringLiteral("0.8"));
            items.GetItem(QStringLiteral("Name"))->SetText(QStringLiteral("乙"));
            auto rs = db::Recordset::CreateDetached({{name, db::adVarWChar}, {"Name", db::adVarWChar}});
            rs->AddNew();
            rs->Update();
            rs->MoveFirst();
            QVERIFY(SerialAdoRs(&items, rs.get(), false));
            QCOMPARE(rs->Text(name), QStringLiteral("甲类"));
            QCOMPARE(rs->Text(QStringLiteral("Name")), QStringLiteral("乙"));
        }
    }
    // A coded drop-down whose record value matches no entry shows nothing, so
    // that saving this record does not write the previous record's entry.
    void codedComboWithoutMatchIsCleared()
    {
        HostForm host;
        auto& items = host.items;
        items.AddCtrl(ctlComboBox, QStringLiteral("GroupID"), {}, 0, 0, 10, 10);
        ControlItem* item = items.GetItem(QStringLiteral("groupid"));
        forms::ComboBox* cmb = item->cmbBox;
        // Two entries share the code 3. ListCount is read before the entry is added, so the
        // captions run from 组0 to 组2.
        for (int data : {1, 3, 3}) {
            cmb->AddItem(QStringLiteral("组%1").arg(cmb->ListCount()));
            cmb->SetItemData(cmb->NewIndex(), data);
        }
        item->IsLoadList = true;
        auto rs = db::Recordset::CreateDetached({{"GroupID", db::adInteger}});
        for (int v : {3, 7}) {
            rs->AddNew();
            rs->SetValue(QStringLiteral("GroupID"), v);
            rs->Update();
        }
        rs->MoveFirst();
        QVERIFY(SerialAdoRs(&items, rs.get(), true));
        // With the codes 1, 3, 3 the later of the two matches is shown, index 2 and not 1.
        QCOMPARE(cmb->ListIndex(), 2);
        rs->MoveNext();
        QVERIFY(SerialAdoRs(&items, rs.get(), true));
        // 7 matches no code, so the entry left from the first record has to go.
        QCOMPARE(cmb->ListIndex(), -1);
        QCOMPARE(item->Text(), QString());
        QVERIFY(SerialAdoRs(&items, rs.get(), false));
        // With nothing chosen the save writes 0, not the 3 of the record before.
        QCOMPARE(rs->Value(QStringLiteral("GroupID")).toInt(), 0);
    }

    // Loading the state decides whether the leaving date can be edited: 离职 enables the picker, 在职
    // disables it. The disabling record comes second, so it has to undo what the first one did.
    void employmentStateGovernsLeavingDate()
    {
        HostForm host;
        host.items.AddCtrl(ctlTextBox, QStringLiteral("zzstate"), {}, 0, 0, 10, 10);
        host.items.AddCtrl(ctlDTPicker, QStringLiteral("LZDate"), {}, 0, 0, 10, 10);
        auto rs = db::Recordset::CreateDetached({{"zzstate", db::adVarWChar}, {"LZDate", db::adDate}});
        for (const char* s : {"离职", "在职"}) {
            rs->AddNew();
            // The literals are not ASCII, so they are read as UTF-8; fromLatin1 would turn them
            // into other characters.
            rs->SetValue(QStringLiteral("zzstate"), QString::fromUtf8(s));
            rs->Update();
        }
        rs->MoveFirst();
        QVERIFY(SerialAdoRs(&host.items, rs.get(), true));
        QVERIFY(host.items.GetItem(QStringLiteral("LZDate"))->Enabled());
        rs->MoveNext();
        QVERIFY(SerialAdoRs(&host.items, rs.get(), true));
        QVERIFY(!host.items.GetItem(QStringLiteral("LZDate"))->Enabled());
    }

    // The shipped layouts, built on a real form from the definitions database.
    // A drop-down made by a layout is prepared by its key: the assembly kind
    // gets its list at once, a department key answers 1 and, with UseDftDept
    // 1, shows the operator's group name; every other key is left for its
    // focus.
    void dropDownsPreparedByKey()
    {
        struct Case {
            QString key;
            int useDftDept, answer;
            QStringList list;
            QString text;
        };
        // The combo box starts with 所有 as its one entry. ZZCXType replaces that list with its own
        // and shows the first entry, while the other keys leave the list alone. InDepartMent shows
        // the group name although the list does not contain it.
        const QList<Case> cases = {
            {"ZZCXType", 0, 0, {"组装单", "拆卸单"}, "组装单"},
            {"InDepartMent", 1, 1, {"所有"}, "销售部"},
            {"department", 0, 1, {"所有"}, ""},
            {"Remark", 1, 0, {"所有"}, ""},
        };
        // The group name and UseDftDept outlive this test, so the name is restored at the end and
        // the setting returned to 0.
        const QString groupBefore = gstrUserGroupName();
        gstrUserGroupName() = QStringLiteral("销售部");
        for (const Case& k : cases) {
            HostForm host;
            auto* cmb = host.form.Create<forms::ComboBox>(QStringLiteral("cmb") + k.key);
            cmb->AddItem(QStringLiteral("所有"));
            ParmSet().UseDftDept = k.useDftDept;
            QCOMPARE(InitCmbListByKey(cmb, k.key), k.answer);
            QStringList list;
            for (int i = 0; i < cmb->ListCount(); ++i)
                list << cmb->List(i);
            QCOMPARE(list, k.list);
            QCOMPARE(cmb->Text(), k.text);
        }
        ParmSet().UseDftDept = 0;
        gstrUserGroupName() = groupBefore;
    }

    void shippedLayoutsOnAForm()
    {
        // The database is made fresh in the temporary folder from the definitions in the source
        // tree, which VELBO_SOURCE_DIR has to point to.
        const QString file = m_dir.filePath(QStringLiteral("defs.db"));
        db::Connection c;
        c.SetKind(db::KindFile);
        // CreateDatabase answers with the reason for a failure, so an empty string means success.
        const QString why =
            c.CreateDatabase(file, qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/definitions"));
        QVERIFY2(why.isEmpty(), qPrintable(why));
        c.SetSource(file);
        QVERIFY2(c.Open(), qPrintable(c.LastError()));

        struct Case {
            QString name, sql;
            Rects rects;
        };
        // The record layout's positions match the worked layout's measures. The bill's fields are
        // 1900 wide and 2800 apart, so its remark over three columns is 1900 + 2 * 2800 = 7500
        // wide. In the record, the remark box at 1260 is 600 high, which puts the next line at
        // 1260 + 600 + 60 = 1920 and its label 50 lower, at 1970.
        const QList<Case> cases = {
            {"record", FieldLayoutSql(11200),
             {{"lblCode", {120, 230, 1000, 300}}, {"Code", {1020, 180, 2100, 300}}, {"Name", {4120, 180, 2100, 300}},
              {"GroupID", {1020, 540, 2100, 0}}, {"cmdGroupID", {3120, 540, 350, 300}},
              {"BirthDate", {4120, 540, 2100, 300}}, {"IsStop", {1020, 900, 2100, 0}},
              {"updQty", {6220, 900, 350, 300}}, {"txtRemark", {1020, 1260, 5200, 600}},
              {"lblrem_ark62", {120, 1970, 6200, 300}}, {"Pwd", {1020, 2280, 2100, 300}}}},
            {"bill", OrderLayoutSql(11200),
             {{"lblBillCode", {120, 230, 900, 300}}, {"BillCode", {920, 180, 1900, 300}},
              {"BillDate", {3720, 180, 1900, 300}}, {"Department", {6520, 180, 1900, 0}},
              {"cmdDepartment", {8420, 180, 350, 300}}, {"txtRemark", {920, 540, 7500, 600}}}},
        };
        for (const Case& k : cases) {
            HostForm host;
            host.form.Move(0, 0, 11000, 4000);
            auto rs = c.OpenRecordset(k.sql);
            // An empty layout would build nothing, so it is caught here, with the connection's
            // error, instead of later as a control that cannot be found.
            QVERIFY2(rs && rs->RecordCount() > 0, qPrintable(k.name + c.LastError()));
            InitControls(host.items, *rs);
            for (const auto& [name, rect] : k.rects) {
                forms::Control* ctl = host.form.Controls().Find(name, name == QLatin1String("txtRemark") ? 0 : -1);
                QVERIFY2(ctl, qPrintable(k.name + ": " + name));
                QRect got = Rect(ctl);
                // A height of 0 in the expected rectangle marks a control that sets its own
                // height; position and width are still compared.
                if (rect.height() == 0)
                    got.setHeight(0);
                QCOMPARE(got, rect);
            }
            host.form.Show();
            // Only the record layout goes on to a transfer. Some of its fields, such as GroupID
            // and Pwd, have no column in rec, and that must not make the transfer fail.
            if (k.name == QLatin1String("record")) {
                auto rec = db::Recordset::CreateDetached({{"Code", db::adVarWChar}, {"Name", db::adVarWChar},
                                                          {"BirthDate", db::adDate}, {"IsStop", db::adBoolean},
                                                          {"Qty", db::adDouble}, {"Remark", db::adVarWChar}});
                rec->AddNew();
                rec->SetValue(QStringLiteral("Code"), QStringLiteral("C001"));
                rec->SetValue(QStringLiteral("Name"), QStringLiteral("样例"));
                // An invalid QTime beside a valid date gives midnight, and the picker's text then
                // leaves the time out.
                rec->SetValue(QStringLiteral("BirthDate"), QDateTime(QDate(2020, 5, 6), QTime()));
                rec->SetValue(QStringLiteral("IsStop"), true);
                rec->SetValue(QStringLiteral("Qty"), 12);
                rec->SetValue(QStringLiteral("Remark"), QStringLiteral("第一行"));
                rec->Update();
                rec->MoveFirst();
                QVERIFY(SerialAdoRs(&host.items, rec.get(), true));
                // The multi-line field is found by its key, in any letter case, though the box
                // itself is named txtRemark.
                QCOMPARE(host.items.GetItem(QStringLiteral("remark"))->Text(), QStringLiteral("第一行"));
                QCOMPARE(host.items.GetItem(QStringLiteral("BirthDate"))->Text(), QStringLiteral("2020-05-06"));
                host.items.GetItem(QStringLiteral("Name"))->SetText(QStringLiteral("改过"));
                QVERIFY(SerialAdoRs(&host.items, rec.get(), false));
                QCOMPARE(rec->Text(QStringLiteral("Name")), QStringLiteral("改过"));
                QCOMPARE(rec->Value(QStringLiteral("IsStop")).toBool(), true);
            }
            // Pictures are saved only when VELBO_SHOT_DIR is set, so an ordinary run writes none.
            // The form is grabbed before it is unloaded.
            const QString shots = qEnvironmentVariable("VELBO_SHOT_DIR");
            if (!shots.isEmpty())
                QVERIFY(host.form.grab().save(shots + QStringLiteral("/layout-") + k.name + QStringLiteral(".png")));
            host.form.Unload();
        }
    }
};

QTEST_MAIN(TstControlsEngine)
#include "tst_controls_engine.moc"
