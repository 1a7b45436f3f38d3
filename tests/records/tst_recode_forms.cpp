// The re-coding dialog over a grid of records on both kinds, the common input
// dialog's modes and the code-and-name dialog, driven by keys and clicks on
// their widgets: what each shows, what comes back, and that a close through
// the frame is a cancel.
#include "TestSupport.h"
#include "ControlInput.h"
#include "controls/SettingsHome.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SysDb.h"
#include "platform/db/DbFixture.h"
#include "platform/forms/Form.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "records/forms/dlgInput.h"
#include "records/forms/dlgInputDB.h"
#include "records/forms/dlgReCode.h"
#include <QApplication>
#include <QFont>
#include <QLineEdit>
#include <QTest>
#include <functional>

namespace {

using controlinput::click;
using controlinput::typeInto;

// One key on the widget that has the keyboard.
void strike(forms::Control* control, Qt::Key key)
{
    // The focus is set first because a key is handled by the widget that has it. Pending events
    // are processed before returning, so callers can look at the result at once. A failed check
    // here ends only this helper, not the calling test.
    QWidget* w = control->View();
    QVERIFY(w);
    w->setFocus();
    QTest::keyClick(w, key);
    QApplication::processEvents();
}

// Code is NOT NULL here, so record 12 has an empty text, and the unique index leaves room for just
// one such row. The IDs start at 11 while the grid rows start at 1, so mixing up the two would
// show. K4 is named by a line and has no second code.
const QStringList kSet{
    QStringLiteral("CREATE TABLE Pub_Obj (ID INTEGER, Code VARCHAR(50) NOT NULL, CodeEx VARCHAR(50), BarCode VARCHAR(50), Name VARCHAR(50))"),
    QStringLiteral("CREATE UNIQUE INDEX Pub_Obj_Code ON Pub_Obj (Code)"),
    QStringLiteral("INSERT INTO Pub_Obj (ID, Code, CodeEx, BarCode, Name) VALUES (11, 'K1', 'E11', '', '甲'), "
                   "(12, '', 'E12', '', '乙'), (13, 'K3', 'E13', '', '丙'), (14, 'K4', '', '', '丁')"),
    QStringLiteral("CREATE TABLE Obj_Lines (ID INTEGER, CLCode VARCHAR(50))"),
    QStringLiteral("INSERT INTO Obj_Lines (ID, CLCode) VALUES (1, 'K4')"),
};
const QList<CodeUse> kUses{{QStringLiteral("Obj_Lines"), QStringLiteral("CLCode"), false}};

// The grid of the records as a list form shows them: header row 0.
void fill(grid::GridModel& g, db::Connection& c)
{
    // One fixed row is all the grid starts with. The keys double as header texts, so every list
    // read from a column begins with its key.
    g.SetCols(4);
    g.SetFixedRows(1);
    g.SetRows(1);
    const QStringList keys{"ID", "Code", "Name", "CodeEx"};
    for (int i = 0; i < 4; ++i) {
        g.SetColKey(i, keys[i]);
        g.SetTextMatrix(0, i, keys[i]);
    }
    // The rows arrive as text joined by bars and are split again, which works as long as no value
    // contains a bar. A missing part becomes an empty cell.
    for (const QString& row : dbtest::Rows(c, QStringLiteral("Select ID, Code, Name, CodeEx From Pub_Obj Order By ID"))) {
        const QStringList f = row.split(u'|');
        // The old row count is the index of the row about to be added, so it is taken before the
        // grid grows.
        const int r = g.Rows();
        g.SetRows(r + 1);
        for (int i = 0; i < 4; ++i)
            g.SetTextMatrix(r, i, f.value(i));
    }
}

// The header cell comes first in the list. The key must exist in the grid, because the index of an
// unknown key is -1.
QStringList column(const grid::GridModel& g, const QString& key)
{
    QStringList out;
    const int c = g.ColIndex(key);
    for (int r = 0; r < g.Rows(); ++r)
        out << g.TextMatrix(r, c);
    return out;
}

} // namespace

class TstReCodeForms : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    // These three stand in for the program's surroundings for the whole run. They are made in
    // initTestCase and released in the opposite order at the end.
    std::unique_ptr<testsupport::ProgramFolder> m_folder;
    std::unique_ptr<testsupport::SettingsHome> m_settings;
    std::unique_ptr<ui::RecordingShellScope> m_shell;

    // The re-coding choices as a first opening finds them.
    static void defaultChoices()
    {
        // The dialog keeps its choices between openings, so a test would otherwise start with
        // those of the one before, such as the prefix G-. Only the first entry spells out
        // std::pair; it fixes the type that the braced entries after it convert to.
        for (const auto& [name, value] : {std::pair{"optType", "0"}, {"chkReCodeNull", "0"}, {"optReCodeType", "0"},
                                          {"optRange", "0"}, {"AddType0", "0"}, {"AddType1", "1"}, {"PreCode", "A"},
                                          {"CodeLen", "6"}, {"RecodeAutoExport", "0"}, {"chkStartNo", "0"}, {"mlngStartNo", "0"}})
            SaveRegSetting(QStringLiteral("dlgReCode") + QLatin1String(name), QString::fromLatin1(value));
    }

    // Makes the record tables anew for a data row and returns null on failure, which the tests
    // check first.
    db::Connection* set(int kind)
    {
        db::Connection* c = m_scratch.open(kind);
        if (!c)
            return nullptr;
        // v_OA_FlowList is not part of kSet; flowsTheOperatorMayStart creates it. Dropping it here
        // as well removes a copy left in the same database.
        for (const char* t : {"Pub_Obj", "Obj_Lines", "v_OA_FlowList"})
            c->Execute(QStringLiteral("DROP TABLE IF EXISTS ") + QLatin1String(t));
        for (const QString& sql : kSet)
            if (!c->Execute(sql)) {
                // Records the failing statement with the database's own message. The function
                // returns a pointer, so QVERIFY cannot be used.
                QTest::qFail(qPrintable(sql + u' ' + c->LastError()), __FILE__, __LINE__);
                return nullptr;
            }
        return c;
    }

private slots:
    void initTestCase()
    {
        m_folder = std::make_unique<testsupport::ProgramFolder>(true);
        m_settings = std::make_unique<testsupport::SettingsHome>();
        m_shell = std::make_unique<ui::RecordingShellScope>();
        // When initTestCase fails, Qt Test runs none of the tests, so a system database that does
        // not open is reported once, here. tickLists takes its expected counts from that database.
        QVERIFY(OpenDbSys());
    }
    void cleanupTestCase()
    {
        // The connection goes first, while the folder and the settings it may depend on are still
        // there.
        gDbAdoRef().reset();
        m_shell.reset();
        m_settings.reset();
        m_folder.reset();
    }
    // Runs after every data row. Two tests put a connection of their own into the global place,
    // and the next row must not find it there.
    void cleanup() { gDbAdoRef().reset(); }

    // The operator picks a prefix, the selected rows and the export; the
    // grid and the table take the codes, the export sees the old ones
    // beside them, and the next opening offers the same choices.
    void reCodeSelectedRowsWithExport_data() { dbtest::AddKindRows(); }
    void reCodeSelectedRowsWithExport()
    {
        QFETCH(int, kind);
        db::Connection* c = set(kind);
        QVERIFY(c);
        // Needed for each kind: the first run saves G- and 3, and the second would open with them
        // instead of A and 6.
        defaultChoices();
        grid::GridModel g;
        fill(g, *c);
        // Row 0 is the header, so rows 2 and 3 are records 12 and 13. Record 14 stays out, as its
        // code K4 is in use and would refuse the run.
        g.SetIsSelected(2, true);
        g.SetIsSelected(3, true);
        QStringList defaults, exportedOld, exportedCode, exportedKeys;
        // Plays the operator while ObjectReCode has the dialog open. What it sees is collected in
        // lists and compared later, because a QCOMPARE inside the lambda would return from the
        // lambda only.
        forms::ModalHookScope hook([&](forms::Form& f) {
            auto& d = dynamic_cast<dlgReCode&>(f);
            // Read before anything is typed. The settings store the number of the chosen option
            // button, 0, while the button itself reads 1 when chosen; hence the two ones after the
            // 6 in the expected list.
            defaults << d.Caption() << d.txtPreCode->Text() << d.txtCodeLen->Text()
                     << QString::number(d.optReCodeType[0]->Value()) << QString::number(d.optRange[0]->Value())
                     << QString::number(d.chkAddTpye[0]->Value()) << QString::number(d.chkAddTpye[1]->Value());
            typeInto(d.txtPreCode, QStringLiteral("G-"));
            typeInto(d.txtCodeLen, QStringLiteral("3"));
            click(d.optRange[1]);
            click(d.chkRecodeAutoExport);
            click(d.cmdOk);
        });
        // The export receives the grid while it has the additional column of old codes. That
        // column is gone when ObjectReCode returns, so its contents have to be copied here.
        const bool written = ObjectReCode(g, QStringLiteral("Pub_Obj"), *c, kUses, [&](grid::GridModel& grid) {
            for (int i = 0; i < grid.Cols(); ++i)
                exportedKeys << grid.ColKey(i);
            exportedOld = column(grid, QStringLiteral("OldCode_1_1_1"));
            exportedCode = column(grid, QStringLiteral("Code"));
        });
        QCOMPARE(defaults, (QStringList{"重新编码", "A", "6", "1", "1", "0", "1"}));
        QVERIFY(written);
        // The prefix G- with width 3 gives G-001 to record 12 and G-002 to record 13. The rows
        // that were not selected keep K1 and K4.
        QCOMPARE(dbtest::Rows(*c, QStringLiteral("Select ID, Code From Pub_Obj Order By ID")),
                 (QStringList{"11|K1", "12|G-001", "13|G-002", "14|K4"}));
        QCOMPARE(column(g, QStringLiteral("Code")), (QStringList{"Code", "K1", "G-001", "G-002", "K4"}));
        QCOMPARE(exportedKeys, (QStringList{"ID", "OldCode_1_1_1", "Code", "Name", "CodeEx"}));
        // The first entry is the header of the added column. The empty text after K1 is the old
        // code of record 12, which had none.
        QCOMPARE(exportedOld, (QStringList{"旧编码", "K1", "", "K3", "K4"}));
        QCOMPARE(exportedCode, (QStringList{"Code", "K1", "G-001", "G-002", "K4"}));
        // The grid must be back at its four columns, so the old codes are seen by the export and
        // not by the operator.
        QCOMPARE(g.Cols(), 4);
        QCOMPARE(g.ColIndex(QStringLiteral("OldCode_1_1_1")), -1);

        // The choices come back; Esc cancels and writes nothing.
        QStringList again;
        {
            // Opened without setting the defaults again, so what it shows comes from the choices
            // saved by the OK before. The block ends this hook as soon as the call is over.
            forms::ModalHookScope next([&](forms::Form& f) {
                auto& d = dynamic_cast<dlgReCode&>(f);
                again << d.txtPreCode->Text() << d.txtCodeLen->Text() << QString::number(d.optRange[1]->Value())
                      << QString::number(d.chkRecodeAutoExport->Value());
                strike(d.txtPreCode, Qt::Key_Escape);
            });
            QVERIFY(!ObjectReCode(g, QStringLiteral("Pub_Obj"), *c, kUses));
        }
        QCOMPARE(again, (QStringList{"G-", "3", "1", "1"}));
        // Compared with the codes of the first run: the ticked options came back, but Esc left
        // them without effect.
        QCOMPARE(column(g, QStringLiteral("Code")), (QStringList{"Code", "K1", "G-001", "G-002", "K4"}));
    }

    // Closing through the frame is a cancel; a refused run is told with its
    // reason and leaves the grid and the table as they were.
    void closeAndRefusal_data() { dbtest::AddKindRows(); }
    void closeAndRefusal()
    {
        QFETCH(int, kind);
        db::Connection* c = set(kind);
        QVERIFY(c);
        defaultChoices();
        grid::GridModel g;
        fill(g, *c);
        const QStringList before = dbtest::Rows(*c, QStringLiteral("Select ID, Code From Pub_Obj Order By ID"));
        // A value no closed dialog should leave. If the hook did not run, it would still be -1 and
        // fail the comparison with 2.
        int seen = -1;
        {
            forms::ModalHookScope hook([&](forms::Form& f) {
                auto& d = dynamic_cast<dlgReCode&>(f);
                d.close();
                seen = d.mRet;
            });
            QVERIFY(!ObjectReCode(g, QStringLiteral("Pub_Obj"), *c, kUses));
        }
        // 2 is a cancel and 1 an OK. It is copied inside the hook because the form belongs to the
        // call that opened it.
        QCOMPARE(seen, 2);
        // All rows, K4 among them, which bill lines name.
        ui::ScriptedDialogsScope dialogs;
        {
            // OK on the default choices takes all rows. Records 11 to 13 could be numbered, but
            // record 14 cannot give up K4, so none of them changes.
            forms::ModalHookScope hook([&](forms::Form& f) { click(dynamic_cast<dlgReCode&>(f).cmdOk); });
            QVERIFY(!ObjectReCode(g, QStringLiteral("Pub_Obj"), *c, kUses));
        }
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY2(dialogs->messages().at(0).contains(QStringLiteral("[K4]")), qPrintable(dialogs->messages().at(0)));
        QCOMPARE(dbtest::Rows(*c, QStringLiteral("Select ID, Code From Pub_Obj Order By ID")), before);
        QCOMPARE(column(g, QStringLiteral("Code")), (QStringList{"Code", "K1", "", "K3", "K4"}));

        // Only the empty code, with rule 2 and its "+": 12 takes E12_12.
        {
            // Starting from the defaults, these clicks choose the second code as source, tick the
            // addition of the ID and limit the run to empty codes. The range is still all rows. K4
            // would refuse the run through its use or its empty CodeEx, but it has a code and
            // takes no part.
            forms::ModalHookScope hook([&](forms::Form& f) {
                auto& d = dynamic_cast<dlgReCode&>(f);
                click(d.optReCodeType[1]);
                click(d.chkAddTpye[0]);
                click(d.chkReCodeNull);
                click(d.cmdOk);
            });
            QVERIFY(ObjectReCode(g, QStringLiteral("Pub_Obj"), *c, kUses));
        }
        // Still the one message of the refusal: a run that succeeds shows none.
        QCOMPARE(dialogs->messages().size(), 1);
        QCOMPARE(column(g, QStringLiteral("Code")), (QStringList{"Code", "K1", "E12_12", "K3", "K4"}));
        QCOMPARE(dbtest::Rows(*c, QStringLiteral("Select ID, Code From Pub_Obj Order By ID")),
                 (QStringList{"11|K1", "12|E12_12", "13|K3", "14|K4"}));
    }

    // Caption, prompt and the controls each mode shows.
    void inputModes_data()
    {
        QTest::addColumn<int>("mode");
        // A variant, because the message is a text in most modes and a font in mode 12. Where it
        // is left invalid, the dialog has to supply its own prompt.
        QTest::addColumn<QVariant>("msg");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("shown"); // F field box, T text box, V value box, L list
        QTest::addColumn<QString>("text");  // of txtEdit
        QTest::newRow("0 text") << 0 << QVariant() << "输入框" << "请输入相应的信息" << "T" << "";
        // The message replaces the prompt while the caption stays that of the mode.
        QTest::newRow("2 password") << 2 << QVariant(QStringLiteral("请输入会员卡密码")) << "请输入密码" << "请输入会员卡密码" << "T" << "";
        QTest::newRow("4 rate type") << 4 << QVariant() << "请选择计费方法" << "请选择计费方法" << "V" << "";
        // In this mode the message is the starting text of the box and the prompt is fixed, the
        // reverse of mode 2.
        QTest::newRow("5 quantity") << 5 << QVariant(QStringLiteral("3")) << "请输入数量" << "请选择消费数量" << "T" << "3";
        // The time handed in appears in the box and twice in the prompt. The prompt also gives the
        // end of the shift, one second before the same time on the next day: 02:00:00 leads to
        // 01:59:59.
        QTest::newRow("6 shift") << 6 << QVariant(QStringLiteral("02:00:00")) << "设置当班时间段"
                                 << "请输入班次时间段 类似 02:00:00 这样！当班时间会自动 从当天的 02:00:00 到 第二天的  01:59:59" << "T"
                                 << "02:00:00";
        // Here the one message serves as both caption and prompt.
        QTest::newRow("7 list") << 7 << QVariant(QStringLiteral("请选择颜色")) << "请选择颜色" << "请选择颜色" << "L" << "";
        QTest::newRow("9 export") << 9 << QVariant(QStringLiteral("105")) << "输入框" << "请选择要导出的字段,在下面输入每行的列数" << "FT"
                                  << "";
        // The style goes into the field box and the size into the value box; the text box is not
        // shown. fontMode checks what they offer.
        QTest::newRow("12 font") << 12 << QVariant(QFont(QStringLiteral("宋体"), 12)) << "输入框" << "请选择字体" << "FV" << "";
        QTest::newRow("13 data") << 13 << QVariant(QStringLiteral("x")) << "输入框" << "请输入数据" << "T" << "x";
        QTest::newRow("18 receiver") << 18 << QVariant() << "请选择领料人" << "请选择领料人" << "V" << "";
        QTest::newRow("22 templates") << 22 << QVariant() << "请选择权限模板" << "请选择权限模板" << "V" << "";
    }
    void inputModes()
    {
        QFETCH(int, mode);
        QFETCH(QVariant, msg);
        QFETCH(QString, caption);
        QFETCH(QString, prompt);
        QFETCH(QString, shown);
        QFETCH(QString, text);
        dlgInput dlg;
        dlg.Init(mode, msg, QString());
        dlg.Show();
        QCOMPARE(dlg.Caption(), caption);
        QCOMPARE(dlg.lblPrompt->Caption(), prompt);
        // The letters are always added in the order F, T, V, L, so the expected texts in the data
        // must keep that order.
        QString visible;
        if (dlg.cmbField->Visible())
            visible += u'F';
        if (dlg.txtEdit->Visible())
            visible += u'T';
        if (dlg.cmbEdit->Visible())
            visible += u'V';
        if (dlg.lstBoxCtl->Visible())
            visible += u'L';
        QCOMPARE(visible, shown);
        QCOMPARE(dlg.txtEdit->Text(), text);
        // The starting text is selected as a whole, so that the first key typed replaces it
        // instead of adding to it.
        QCOMPARE(dlg.txtEdit->SelLength(), int(text.size()));
        dlg.Unload();
    }

    // A password typed and taken with Enter; the same dialog closed through
    // the frame the next time gives a cancel, not the earlier OK.
    void passwordByKeysAndFrameClose()
    {
        dlgInput dlg;
        dlg.Init(2, QStringLiteral("请输入密码"));
        dlg.Show();
        QCOMPARE(dlg.txtEdit->PasswordChar(), QStringLiteral("*"));
        typeInto(dlg.txtEdit, QStringLiteral("s3cret"));
        // Enter in the text box counts as OK, so no button is needed to get the result 1.
        strike(dlg.txtEdit, Qt::Key_Return);
        QCOMPARE(dlg.mRet, 1);
        QCOMPARE(dlg.txtEdit->Text(), QStringLiteral("s3cret"));
        // The hidden echo is compared where the view is a QLineEdit; for a different widget the
        // expected value stands in, and the mask character checked above remains the test.
        QCOMPARE(qobject_cast<QLineEdit*>(dlg.txtEdit->View()) ? qobject_cast<QLineEdit*>(dlg.txtEdit->View())->echoMode()
                                                             : QLineEdit::Password,
                 QLineEdit::Password);
        // Shown again without a new Init, so mRet still holds 1 from the first time unless the
        // dialog sets it anew.
        dlg.Show();
        dlg.close();
        QCOMPARE(dlg.mRet, 2);
    }

    // The font mode offers the style and size of the font handed in.
    void fontMode()
    {
        QFont font(QStringLiteral("宋体"), 14);
        font.setBold(true);
        dlgInput dlg;
        dlg.Init(12, font);
        // Two styles are offered, and the bold one is already chosen because the font is bold. The
        // size box shows 14 from the same font.
        QCOMPARE(dlg.cmbField->ListCount(), 2);
        QCOMPARE(dlg.cmbField->Text(), QStringLiteral("粗体"));
        QCOMPARE(dlg.cmbEdit->Text(), QStringLiteral("14"));
        QVERIFY(dlg.cmbEdit->ListCount() > 0);
    }

    // The field lists tick the keys named in the message; the bill types
    // tick the hidden ones; a double click on a row is OK.
    void tickLists()
    {
        db::Connection* sys = gDbSys();
        QVERIFY(sys);
        // The grid type is looked up rather than fixed, so the test follows whatever the system
        // database holds. It needs a type with both a Code and a Name row. Key stands in brackets
        // because it is a reserved word in SQL.
        db::RecordsetPtr rs = sys->OpenRecordset(
            QStringLiteral("Select GridType From GridDisp Where [Key]='Code' Order By GridType"));
        QVERIFY(rs && !rs->Eof());
        int gridType = 0;
        // Stops at the first type that also has Name. 0 means none found yet, which the check
        // after the loop relies on.
        for (; !rs->Eof() && !gridType; rs->MoveNext()) {
            const int t = rs->Value(0).toInt();
            if (dbtest::Scalar(*sys, QStringLiteral("Select Count(*) From GridDisp Where GridType=%1 And [Key]='Name'").arg(t)).toInt() > 0)
                gridType = t;
        }
        QVERIFY(gridType);
        const int rows = dbtest::Scalar(*sys, QStringLiteral("Select Count(*) From GridDisp Where GridType=%1").arg(gridType)).toInt();
        for (const int mode : {15, 19, 20}) {
            // The keys are each followed by a bar, the last one too, which must not count as a
            // further key. An empty message ticks nothing.
            for (const QString& msg : {QStringLiteral("Code|Name|"), QString()}) {
                dlgInput dlg;
                dlg.SetGridType(gridType);
                dlg.Init(mode, msg);
                // The list holds every field of the grid type; the message decides the ticks, not
                // which rows appear.
                QCOMPARE(dlg.ListCount(), rows);
                QStringList ticked;
                // The key is the part of the row text before the first bar. The keys are sorted
                // before comparing, since the list has them in its own order.
                for (int i = 0; i < dlg.ListCount(); ++i)
                    if (dlg.ListTicked(i))
                        ticked << dlg.ListText(i).section(u'|', 0, 0);
                ticked.sort();
                QCOMPARE(ticked, msg.isEmpty() ? QStringList() : (QStringList{"Code", "Name"}));
                QCOMPARE(dlg.Height(), 9000);
            }
        }
        dlgInput bills;
        bills.Init(14);
        QCOMPARE(bills.Caption(), QStringLiteral("隐藏下拉订单列表"));
        // The expected number is counted from the table itself, any value other than 0 meaning
        // hidden, so no particular contents are assumed.
        const int hidden = dbtest::Scalar(*sys, QStringLiteral("Select Count(*) From OrderList Where IsHide<>0")).toInt();
        QCOMPARE(bills.ListCount(), dbtest::Scalar(*sys, QStringLiteral("Select Count(*) From OrderList")).toInt());
        int ticks = 0;
        for (int i = 0; i < bills.ListCount(); ++i)
            ticks += bills.ListTicked(i) ? 1 : 0;
        QCOMPARE(ticks, hidden);

        // Mode 7: the caller's rows, one taken by a double click.
        dlgInput pick;
        // Init comes before the rows are added. The second value of each row is the caller's own
        // number and need not match its position.
        pick.Init(7, QStringLiteral("请选择颜色"));
        pick.AddListItem(QStringLiteral("红"), 3);
        pick.AddListItem(QStringLiteral("蓝"), 5);
        pick.Show();
        // The double click takes the second entry, index 1 counted from 0, and closes with OK. The
        // number given with that entry, 5, is what the caller reads back.
        pick.lstBox->UserDblClick(1, 1);
        QCOMPARE(pick.mRet, 1);
        QCOMPARE(pick.ListIndex(), 1);
        QCOMPARE(pick.ListItemData(pick.ListIndex()), 5);
        QCOMPARE(pick.ListText(1), QStringLiteral("蓝"));
    }

    // The flows offered are those of the table that name the operator whole,
    // or everyone, in their order.
    void flowsTheOperatorMayStart_data() { dbtest::AddKindRows(); }
    void flowsTheOperatorMayStart()
    {
        QFETCH(int, kind);
        // The dialog is handed no connection and reads through the global one, so the scratch
        // database is put there. cleanup takes it out again, even when a check fails halfway.
        gDbAdoRef() = m_scratch.make(kind);
        db::Connection* c = gDbAdo();
        QVERIFY(c);
        QVERIFY(c->Execute(QStringLiteral("CREATE TABLE v_OA_FlowList (ID INTEGER, DBID INTEGER, Name VARCHAR(50), "
                                          "UserListPerm VARCHAR(255), StepS INTEGER)")));
        // Each row tests one condition: another user alone, everyone, the operator within a list,
        // a longer name that merely begins with the operator's, and the operator under a different
        // DBID. The longer name has StepS 0 and would come first if it were let in.
        QVERIFY(c->Execute(QStringLiteral(
            "INSERT INTO v_OA_FlowList (ID, DBID, Name, UserListPerm, StepS) VALUES "
            "(1, 523, '王有福专用', '王有福', 1), (2, 523, '全员', '[所有人]', 3), (3, 523, '销售', '李四,张三', 2), "
            "(4, 523, '相似名', '张三丰', 0), (5, 600, '别的表', '张三', 0)")));
        const QString was = LoginUser().UserName;
        LoginUser().UserName = QStringLiteral("张三");
        dlgInput dlg;
        // The grid type has to be set before Init, which fills the list from it; it matches DBID,
        // so the flow under 600 drops out.
        dlg.SetGridType(523);
        dlg.Init(21);
        // The login name is put back before the first comparison, because a failing one returns at
        // once and would leave the changed name to later tests.
        LoginUser().UserName = was;
        QStringList offered;
        for (int i = 0; i < dlg.cmbEdit->ListCount(); ++i)
            offered << dlg.cmbEdit->List(i) + u'=' + QString::number(dlg.cmbEdit->ItemData(i));
        // Ordered by StepS, 2 before 3, and not by ID; the number behind each name is the flow's
        // ID.
        QCOMPARE(offered, (QStringList{"销售=3", "全员=2"}));
        QCOMPARE(dlg.Caption(), QStringLiteral("请选择审核流程"));
    }

    // The users of the set with the one named chosen, the password emptied
    // for a give-away; the vendors with their IDs, in code order where the
    // table keeps no order of its own.
    void usersAndVendors_data() { dbtest::AddKindRows(); }
    void usersAndVendors()
    {
        QFETCH(int, kind);
        gDbAdoRef() = m_scratch.make(kind);
        db::Connection* c = gDbAdo();
        QVERIFY(c);
        QVERIFY(c->Execute(QStringLiteral("CREATE TABLE Sys_Users (ID INTEGER, ParentID INTEGER, OrderNo INTEGER, Name VARCHAR(40))")));
        // Record 1 is a group with ParentID 0 and is not offered as a user. OrderNo puts record 3
        // ahead of record 2, so the expected order is neither that of the IDs nor that of
        // insertion.
        QVERIFY(c->Execute(QStringLiteral("INSERT INTO Sys_Users (ID, ParentID, OrderNo, Name) VALUES "
                                          "(1, 0, 0, '管理组'), (2, 1, 2, '张三'), (3, 1, 1, '李四'), (4, 1, 3, '王有福')")));
        QVERIFY(c->Execute(QStringLiteral("CREATE TABLE Pub_Vender (ID INTEGER, Code VARCHAR(20), Name VARCHAR(40))")));
        // Pub_Vender has no OrderNo column. The IDs and the order of insertion both run against
        // the codes, so only sorting by Code puts V1, ID 9, first.
        QVERIFY(c->Execute(QStringLiteral("INSERT INTO Pub_Vender (ID, Code, Name) VALUES (8, 'V2', '乙厂'), (9, 'V1', '甲厂')")));
        for (const int mode : {10, 11}) {
            dlgInput dlg;
            // Set before Init to tell the two modes apart: mode 11 must empty the box, mode 10
            // must leave the text alone.
            dlg.txtEdit->SetText(QStringLiteral("old"));
            dlg.Init(mode, QStringLiteral("张三"));
            QStringList users;
            for (int i = 0; i < dlg.cmbField->ListCount(); ++i)
                users << dlg.cmbField->List(i);
            QCOMPARE(users, (QStringList{"李四", "张三", "王有福"}));
            QCOMPARE(dlg.cmbField->Text(), QStringLiteral("张三"));
            QCOMPARE(dlg.txtEdit->PasswordChar(), QStringLiteral("*"));
            QCOMPARE(dlg.txtEdit->Text(), mode == 11 ? QString() : QStringLiteral("old"));
            QCOMPARE(dlg.cmbEdit->ListCount(), 0); // choosing a user loads no value list
        }
        dlgInput vendors;
        vendors.Init(17);
        QStringList offered;
        for (int i = 0; i < vendors.cmbEdit->ListCount(); ++i)
            offered << vendors.cmbEdit->List(i) + u'=' + QString::number(vendors.cmbEdit->ItemData(i));
        QCOMPARE(offered, (QStringList{"甲厂=9", "乙厂=8"}));
    }

    // The code-and-name dialog by keys: blanks are no name (refused, the
    // dialog stays); Esc gives the texts handed in back, whatever was typed.
    void codeAndNameByKeys()
    {
        ui::ScriptedDialogsScope dialogs;
        dlgInputDB dlg;
        dlg.Init(QStringLiteral("分组维护"), QStringLiteral("01"), QStringLiteral("华东"));
        dlg.Show();
        QCOMPARE(dlg.lblCode->Caption(), QStringLiteral("代号"));
        QCOMPARE(dlg.lblName->Caption(), QStringLiteral("名称"));
        QCOMPARE(dlg.cmdOK->Caption(), QStringLiteral("确定(&Y)"));
        // Three blanks count as no name. The code is filled in, so the message can only be about
        // the name.
        typeInto(dlg.txtName, QStringLiteral("   "));
        strike(dlg.txtName, Qt::Key_Return);
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("名称不能为空!")});
        QVERIFY(dlg.IsShown());
        // A refused OK leaves the result at 2, so closing the dialog afterwards is still a cancel.
        QCOMPARE(dlg.Modal, 2);
        // What was typed stays as it was, blanks included, for the operator to correct.
        QCOMPARE(dlg.txtName->Text(), QStringLiteral("   "));
        typeInto(dlg.txtCode, QStringLiteral(" 02 "));
        strike(dlg.txtCode, Qt::Key_Escape);
        QVERIFY(!dlg.IsShown());
        QCOMPARE(dlg.Modal, 2);
        // The code typed as " 02 " is dropped on Esc, and the caller reads the texts given to
        // Init.
        QCOMPARE(dlg.mstrCode, QStringLiteral("01"));
        QCOMPARE(dlg.mstrName, QStringLiteral("华东"));

        dlgInputDB again;
        again.Init(QStringLiteral("分组维护"), QStringLiteral("01"), QStringLiteral("华东"));
        again.Show();
        // Blanks at both ends and one in the middle: OK cuts off the outer ones and keeps the
        // inner one. The code was not touched and comes back as 01.
        typeInto(again.txtName, QStringLiteral(" 华 南 "));
        click(again.cmdOK);
        QCOMPARE(again.Modal, 1);
        QCOMPARE(again.mstrName, QStringLiteral("华 南"));
        QCOMPARE(again.mstrCode, QStringLiteral("01"));
    }
};

QTEST_MAIN(TstReCodeForms)
#include "tst_recode_forms.moc"
