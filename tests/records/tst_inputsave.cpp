// The record input form's engines over a table of their own (a definition
// row and layout in the system database, the table and its groups in the
// set), on sets of both kinds: the definition read, the record into the
// generated controls and back (passwords, groups, copies), and the save's
// steps with the operator's answers scripted: the refusals that write
// nothing, the duplicate check that leaves the record itself out by its ID,
// a write the database refuses and a value a column refuses, a second save
// after a print's save, continuous add.
#include "TestSupport.h"
#include "bills/BillTestSupport.h"
#include "controls/ControlItems.h"
#include "controls/Layout.h"
#include "core/Passwords.h"
#include "core/SysDb.h"
#include "core/SysParm.h"
#include "lookup/Lists.h"
#include "platform/forms/Form.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "records/InputForm.h"
#include "records/InputSave.h"
#include "records/InputTransfer.h"

using namespace billtest;

namespace {

constexpr long kDef = 99001;

// The definition of T_InputRec: codes numbered "R" + 4 digits, grouped by
// T_InputGroup; its layout: Code and Name required, the group, a password
// with its confirmation, a number and a date.
bool DefineTable(db::Connection& sys)
{
    const QStringList statements{
        QStringLiteral("Delete From DBTblList Where ID=%1").arg(kDef),
        QStringLiteral("Delete From DBTblField Where ObjID=%1").arg(kDef),
        QStringLiteral("Insert Into DBTblList (ID, ParentID, GridType, Name, Caption, tblName, TableGroup, TGField, MsgID, "
                       "NeedAuth, AutoCode, PreCode, Format, RowHeight, ColWidth, lblWidth, SpaceColWidth, SpaceRowHeight) "
                       "Values (%1, 0, %1, '测试资料', '测试资料', 'T_InputRec', 'T_InputGroup', 'GroupID', 0, 0, 1, 'R', "
                       "'0000', 300, 2000, 1000, 100, 60)")
            .arg(kDef),
    };
    for (const QString& s : statements)
        if (!sys.Execute(s))
            return false;
    const QList<std::tuple<int, int, int, const char*, const char*, int, int>> fields{
        // row, col, id, code, title, style, not null
        {1, 2, 1, "Code", "编号", 0, 1},     {1, 4, 2, "Name", "名称", 0, 1},    {2, 2, 3, "GroupID", "分组", 1, 0},
        {2, 4, 4, "Qty", "数量", 0, 0},      {3, 2, 5, "Pwd", "密码", 0, 0},     {3, 4, 6, "PwdEx", "确认密码", 0, 0},
        {4, 2, 7, "BookInDate", "登记日期", 2, 0},
    };
    for (const auto& [row, col, id, code, title, style, notNull] : fields)
        if (!sys.Execute(QStringLiteral("Insert Into DBTblField (ID, ObjID, GridType, Row, Col, Code, Title, Field, Style, "
                                        "RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, CmbStyle) "
                                        "Values (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 1, 0, ?, 0, 0, ?, 1)"),
                         {qlonglong(kDef * 10 + id), qlonglong(kDef), qlonglong(kDef), row, col, QString::fromLatin1(code),
                          QString::fromUtf8(title), QString::fromLatin1(code), style,
                          QString::fromLatin1(code) == QLatin1String("Qty") ? 1 : 0, notNull}))
            return false;
    return true;
}

bool FillSet()
{
    // Numbers an earlier test took on a server set.
    if (Db().TableExists(QStringLiteral("TP_OrderCodeTaken")) && !Exec(QStringLiteral("Delete From TP_OrderCodeTaken")))
        return false;
    for (const char* t : {"T_InputRec", "T_InputGroup"})
        if (Db().TableExists(QString::fromLatin1(t)) && !Exec(QStringLiteral("Drop Table ") + QLatin1String(t)))
            return false;
    return Exec(QStringLiteral("Create Table T_InputGroup (ID INTEGER, ParentID INTEGER, OrderNo INTEGER, Code VARCHAR(50), "
                               "Name VARCHAR(50))")) &&
           Exec(QStringLiteral("Create Table T_InputRec (ID INTEGER, GroupID INTEGER, Code VARCHAR(50), Name VARCHAR(100), "
                               "SName VARCHAR(50), Qty INTEGER, Pwd VARCHAR(100), BookInDate DATETIME, BillMan VARCHAR(50))")) &&
           Exec(QStringLiteral("Insert Into T_InputGroup (ID, ParentID, OrderNo, Code, Name) Values (1, 0, 1, '01', '华东'), "
                               "(2, 0, 2, '02', '华南')")) &&
           Exec(QStringLiteral("Insert Into T_InputRec (ID, GroupID, Code, Name, Qty, Pwd, BillMan) Values "
                               "(1, 2, 'R0001', '王记', 5, ?, 'Admin'), (2, 1, 'R0002', '李记', 1, '', 'Admin')"),
                {EncodePwd(QStringLiteral("s3cret"))});
}

// One opening of the form's engines: the controls on a form of their own.
struct Opening {
    forms::Form form{QStringLiteral("dlgInputEx")};
    ControlItems items;
    InputFormState st;
    InputContext ctx;
    grid::GridModel grid;
    db::RecordsetPtr rs;

    ~Opening() { ReleaseAutoCodes(st, ctx); }
    bool Open(int oper, long recordID, long groupID = 0)
    {
        st.Oper = oper;
        st.GridType = kDef;
        st.ParentID = groupID;
        if (!ReadInputDefinition(*gDbSys(), GetSysVer(gDbSys()), st))
            return false;
        ReadInputFieldLists(st);
        items.SetForm(&form);
        db::RecordsetPtr layout = gDbSys()->OpenRecordset(FieldLayoutSql(int(kDef)));
        if (!layout || layout->Eof())
            return false;
        InitControls(items, *layout);
        ctx.Conn = &Db();
        ctx.Form = &form;
        ctx.Ctrls = &items;
        ctx.GridType = kDef;
        ctx.TableName = st.TableName;
        ctx.Oper = oper;
        rs = Db().OpenRecordset(QStringLiteral("Select * From T_InputRec Where ID=?"), {qlonglong(recordID)});
        return rs && LoadRecordIntoControls(st, ctx, rs.get());
    }
    ControlItem* Field(const char* key) { return items.GetItem(QString::fromLatin1(key)); }
    void Type(const char* key, const QString& text)
    {
        Field(key)->SetText(text);
        st.Changed = true;
    }
    InputSaveOutcome Save(bool close = true, bool continuous = false)
    {
        InputSaveCall call;
        call.Close = close;
        call.ContinuousAdd = continuous;
        call.CallerGrid = &grid;
        return ProcSave(st, ctx, call);
    }
};

QString Stored(long id, const char* column)
{
    db::RecordsetPtr rs = Db().OpenRecordset(QStringLiteral("Select * From T_InputRec Where ID=?"), {qlonglong(id)});
    return rs && !rs->Eof() ? rs->Text(QString::fromLatin1(column)) : QStringLiteral("<none>");
}

int RowCount(const QString& where = QStringLiteral("1=1"))
{
    db::RecordsetPtr rs = Db().OpenRecordset(QStringLiteral("Select Count(*) As N From T_InputRec Where ") + where);
    return rs && !rs->Eof() ? rs->Value(0).toInt() : -1;
}

} // namespace

class TstInputSave : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<testsupport::ProgramFolder> m_prog;
    std::unique_ptr<ui::RecordingShellScope> m_shell;

    void open(int kind)
    {
        OPEN_REUSED_BILL_SET(m_scratch, kind, {});
        QVERIFY(FillSet());
        InitSysParms();
        LoginUser().LoggedIn = true;
    }

    static void addKinds()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("file") << int(db::KindFile);
        QTest::newRow("server") << int(db::KindServer);
    }

private slots:
    void initTestCase()
    {
        m_shell = std::make_unique<ui::RecordingShellScope>();
        m_prog = std::make_unique<testsupport::ProgramFolder>(true);
        QVERIFY(OpenDbSys());
        QVERIFY(DefineTable(*gDbSys()));
    }
    void cleanupTestCase()
    {
        CurrentSession().Reset();
        CloseSysDbs();
    }

    // AutoCode as a truth value: an empty text is False, not an error that
    // stops the layout.
    void definitionFlag_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("flag");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks") << "  " << false;
        QTest::newRow("True") << "True" << true;
        QTest::newRow("false") << "false" << false;
        QTest::newRow("-1") << "-1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("other text") << "yes" << false;
    }
    void definitionFlag()
    {
        QFETCH(QString, text);
        QFETCH(bool, flag);
        QCOMPARE(DefinitionFlag(text), flag);
    }

    // The versioned columns: before version 1 the sub-record columns, the
    // relation field and the form kind are not read; a MsgID of 0 keeps the
    // caller's; an empty AutoCode column reads False.
    void definitionByVersion()
    {
        QVERIFY(gDbSys()->Execute(QStringLiteral("Update DBTblList Set PropType=6, RelField='  ', AutoCode=Null Where ID=?"),
                                  {qlonglong(kDef)}));
        InputFormState v0;
        v0.GridType = kDef;
        v0.PropType = 7;
        v0.MsgID = 55;
        v0.AutoCode = true;
        QVERIFY(ReadInputDefinition(*gDbSys(), 0, v0));
        QCOMPARE(v0.PropType, 7L);
        QCOMPARE(v0.RelField, QStringLiteral("PID"));
        QCOMPARE(v0.AutoCode, false);
        QCOMPARE(v0.TableName, QStringLiteral("T_InputRec"));
        InputFormState v1 = v0;
        QVERIFY(ReadInputDefinition(*gDbSys(), 1, v1));
        QCOMPARE(v1.PropType, 6L);
        QCOMPARE(v1.RelField, QStringLiteral("PID"));
        QCOMPARE(v1.MsgID, 55L);
        QVERIFY(gDbSys()->Execute(QStringLiteral("Update DBTblList Set PropType=0, RelField=Null, AutoCode=1 Where ID=?"),
                                  {qlonglong(kDef)}));
        InputFormState none;
        none.GridType = 424242;
        QVERIFY(!ReadInputDefinition(*gDbSys(), 3, none));
    }

    // Changing a record: the controls show its values, the group chosen, the
    // password plain in both boxes; the save writes the change into its row
    // with the password encoded again and the short name from the name.
    void changeBothWays_data() { addKinds(); }
    void changeBothWays()
    {
        QFETCH(int, kind);
        open(kind);
        ui::ScriptedDialogsScope dialogs;
        Opening o;
        QVERIFY(o.Open(3, 1));
        QCOMPARE(o.Field("Code")->Text(), QStringLiteral("R0001"));
        QCOMPARE(o.Field("Name")->Text(), QStringLiteral("王记"));
        QCOMPARE(o.Field("GroupID")->Text(), QStringLiteral("华南"));
        QCOMPARE(o.Field("Qty")->Text(), QStringLiteral("5"));
        QCOMPARE(o.Field("Pwd")->Text(), QStringLiteral("s3cret"));
        QCOMPARE(o.Field("PwdEx")->Text(), QStringLiteral("s3cret"));
        QCOMPARE(o.st.ID, 1L);
        o.Type("Name", QStringLiteral("王记商行"));
        o.Field("GroupID")->cmbBox->SetListIndex(0);
        o.Type("Qty", QStringLiteral("12"));
        const InputSaveOutcome out = o.Save();
        QVERIFY2(out.Saved && out.Written && out.Hide, qPrintable(dialogs->messages().join(u'|')));
        QCOMPARE(RowCount(), 2);
        QCOMPARE(Stored(1, "Name"), QStringLiteral("王记商行"));
        QCOMPARE(Stored(1, "GroupID"), QStringLiteral("1"));
        QCOMPARE(Stored(1, "Qty"), QStringLiteral("12"));
        QCOMPARE(Stored(1, "SName"), QStringLiteral("WJSX"));
        QCOMPARE(DecodePwd(Stored(1, "Pwd")), QStringLiteral("s3cret"));
        QCOMPARE(Stored(1, "BillMan"), QStringLiteral("Admin"));
    }

    // A new record: the group it is filed under chosen, a new code; saved
    // under the largest ID + 1 with the maker; the caller's grid gets a row.
    // A copy shows the source's values (the password plain) with a new code
    // and saves a new row with the same password; the source stays.
    void addAndCopy_data() { addKinds(); }
    void addAndCopy()
    {
        QFETCH(int, kind);
        open(kind);
        ui::ScriptedDialogsScope dialogs;
        {
            Opening o;
            QVERIFY(o.Open(2, -1, 1));
            QCOMPARE(o.Field("GroupID")->Text(), QStringLiteral("华东"));
            QCOMPARE(o.Field("Code")->Text(), QStringLiteral("R0003"));
            o.grid.SetCols(3);
            o.grid.SetFixedRows(1);
            o.grid.SetRows(1);
            o.grid.SetColKey(1, QStringLiteral("ID"));
            o.grid.SetColKey(2, QStringLiteral("Name"));
            o.Type("Name", QStringLiteral("新户"));
            const InputSaveOutcome out = o.Save();
            QVERIFY2(out.Written, qPrintable(dialogs->messages().join(u'|')));
            QCOMPARE(o.st.ID, 3L);
            QCOMPARE(Stored(3, "Code"), QStringLiteral("R0003"));
            QCOMPARE(Stored(3, "GroupID"), QStringLiteral("1"));
            QCOMPARE(Stored(3, "BillMan"), QStringLiteral("Admin"));
            QCOMPARE(o.grid.Rows(), 2);
            QCOMPARE(o.grid.TextMatrix(out.CallerRow, 1), QStringLiteral("3"));
            QCOMPARE(o.grid.TextMatrix(out.CallerRow, 2), QStringLiteral("新户"));
        }
        {
            Opening o;
            QVERIFY(o.Open(8, 1));
            QCOMPARE(o.Field("Name")->Text(), QStringLiteral("王记"));
            QCOMPARE(o.Field("Pwd")->Text(), QStringLiteral("s3cret"));
            QCOMPARE(o.Field("Code")->Text(), QStringLiteral("R0004"));
            QVERIFY(!o.Field("BookInDate")->Text().isEmpty());
            const InputSaveOutcome out = o.Save();
            QVERIFY2(out.Written, qPrintable(dialogs->messages().join(u'|')));
            QCOMPARE(o.st.ID, 4L);
            QCOMPARE(DecodePwd(Stored(4, "Pwd")), QStringLiteral("s3cret"));
            QCOMPARE(Stored(4, "Name"), QStringLiteral("王记"));
            QCOMPARE(Stored(1, "Code"), QStringLiteral("R0001"));
        }
    }

    // Refusals before any write: each is told and the table stays as it was.
    void refusals_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "file" : "server";
            QTest::addRow("%s passwords differ", k) << kind << "PwdEx" << "other" << "两次密码输入不一致！";
            QTest::addRow("%s no group", k) << kind << "GroupID" << "" << "请选定分组！";
            QTest::addRow("%s name empty", k) << kind << "Name" << "" << "不能为空";
            QTest::addRow("%s number too large", k) << kind << "Qty" << "99999999999999999999"
                                                   << "字段【Qty】设计数据类型设置可能有问题，请检查一下设计样式里面该字段对应的Style！";
        }
    }
    void refusals()
    {
        QFETCH(int, kind);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        open(kind);
        ui::ScriptedDialogsScope dialogs;
        Opening o;
        QVERIFY(o.Open(2, -1, 1));
        o.Type("Name", QStringLiteral("独一户"));
        if (field == QLatin1String("GroupID"))
            o.Field("GroupID")->cmbBox->SetListIndex(-1);
        else
            o.Type(field.toLatin1().constData(), value);
        const InputSaveOutcome out = o.Save();
        QVERIFY(!out.Saved);
        QVERIFY(!out.Hide);
        QVERIFY2(dialogs->messages().join(u'|').contains(message), qPrintable(dialogs->messages().join(u'|')));
        QCOMPARE(RowCount(), 2);
        QVERIFY(!o.st.Stored);
        QCOMPARE(o.st.ID, 0L);
    }

    // The duplicate check leaves the record itself out by its ID, not by
    // its code: another row with the same code and name is found.
    void duplicatesExcludeTheRecordByID_data() { addKinds(); }
    void duplicatesExcludeTheRecordByID()
    {
        QFETCH(int, kind);
        open(kind);
        QVERIFY(Exec(QStringLiteral("Insert Into T_InputRec (ID, GroupID, Code, Name, BillMan) Values (9, 1, 'R0001', '王记', 'Admin')")));
        SetParmValue(QStringLiteral("fieldlistT_InputRec"), QStringLiteral("Name|"));
        ui::ScriptedDialogsScope dialogs;
        Opening o;
        QVERIFY(o.Open(3, 1));
        QCOMPARE(o.st.FieldList, QStringLiteral("Name|"));
        o.st.TableGroup = QStringLiteral("Pub_CusGroup"); // a group table whose records are tested
        o.Type("Qty", QStringLiteral("7"));
        dialogs->QueueMsgResult(ui::vbNo);
        QVERIFY(!o.Save().Saved);
        QCOMPARE(dialogs->messages().value(0), QStringLiteral("Name[王记]资料已经存在，是否继续录入？"));
        QCOMPARE(Stored(1, "Qty"), QStringLiteral("5"));
        // Alone with its name, the record does not match itself.
        QVERIFY(Exec(QStringLiteral("Delete From T_InputRec Where ID=9")));
        QVERIFY(o.Save().Written);
        QCOMPARE(dialogs->messages().size(), 1);
        QCOMPARE(Stored(1, "Qty"), QStringLiteral("7"));
        SetParmValue(QStringLiteral("fieldlistT_InputRec"), QString());
    }

    // A write the database refuses: the reason is told, nothing stays
    // written, the form stays open on the new record, and the next save
    // after the cause is gone writes it once.
    void failedWriteKeepsTheForm_data() { addKinds(); }
    void failedWriteKeepsTheForm()
    {
        QFETCH(int, kind);
        open(kind);
        ui::ScriptedDialogsScope dialogs;
        Opening o;
        QVERIFY(o.Open(2, -1, 2));
        o.Type("Name", QStringLiteral("失败户"));
        QVERIFY(FailWritesOf(QStringLiteral("T_InputRec")));
        const InputSaveOutcome failed = o.Save();
        QVERIFY(!failed.Saved && !failed.Hide);
        QVERIFY2(dialogs->messages().join(u'|').contains(QStringLiteral("injected failure")),
                 qPrintable(dialogs->messages().join(u'|')));
        QVERIFY(!o.st.Stored);
        QVERIFY(o.st.Changed);
        QVERIFY(StopFailing(QStringLiteral("T_InputRec")));
        QCOMPARE(RowCount(), 2);
        QVERIFY(o.Save().Written);
        QCOMPARE(RowCount(QStringLiteral("Name='失败户'")), 1);
    }

    // Print saves first; values changed after it are written by OK into the
    // same row; OK without changes writes nothing more.
    void saveAfterPrintSave_data() { addKinds(); }
    void saveAfterPrintSave()
    {
        QFETCH(int, kind);
        open(kind);
        ui::ScriptedDialogsScope dialogs;
        Opening o;
        QVERIFY(o.Open(2, -1, 1));
        o.Type("Name", QStringLiteral("先印"));
        const InputSaveOutcome print = o.Save(false);
        QVERIFY(print.Written && !print.Hide);
        const long id = o.st.ID;
        o.Type("Name", QStringLiteral("后改"));
        const InputSaveOutcome ok = o.Save(true);
        QVERIFY2(ok.Written && ok.Hide, qPrintable(dialogs->messages().join(u'|')));
        QCOMPARE(o.st.ID, id);
        QCOMPARE(RowCount(), 3);
        QCOMPARE(Stored(id, "Name"), QStringLiteral("后改"));
        const InputSaveOutcome again = o.Save(true);
        QVERIFY(again.Saved && !again.Written && again.Hide);
    }

    // Continuous add: each save adds a row, the form stays with the next code.
    void continuousAdd_data() { addKinds(); }
    void continuousAdd()
    {
        QFETCH(int, kind);
        open(kind);
        ui::ScriptedDialogsScope dialogs;
        Opening o;
        QVERIFY(o.Open(2, -1, 1));
        o.Type("Name", QStringLiteral("甲"));
        const InputSaveOutcome first = o.Save(true, true);
        QVERIFY(first.Written && first.NextRecord && !first.Hide);
        QCOMPARE(o.Field("Code")->Text(), QStringLiteral("R0004"));
        o.Type("Name", QStringLiteral("乙"));
        QVERIFY(o.Save(true, true).Written);
        QCOMPARE(RowCount(), 4);
        QCOMPARE(RowCount(QStringLiteral("Code='R0003' And Name='甲'")), 1);
        QCOMPARE(RowCount(QStringLiteral("Code='R0004' And Name='乙'")), 1);
    }
};

QTEST_MAIN(TstInputSave)
#include "tst_inputsave.moc"
