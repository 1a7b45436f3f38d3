/*
 * Runs the actions behind generated form controls and checks what they write: sibling fields,
 * tags, dependent lists, enabled states, period dates and uploaded files. A test builds a Host,
 * adds controls by field name, calls the action under test and reads the siblings back, with the
 * starting text "old" or "keep" showing that nothing was written. Tests that need tables call
 * openSet first, which fills a scratch database and makes it the program's open connection. That
 * connection, the system parameters, the click services and the installed pickers outlive a single
 * test, so a test sets what it relies on itself. Dialogs are answered from queues filled
 * beforehand, so no operator is needed.
 */
#include "controls/Availability.h"
#include "controls/ClickDispatch.h"
#include "controls/Pickers.h"
#include "lookup/MemGrade.h"
#include "controls/ComboFill.h"
#include "controls/FillIns.h"
#include "controls/ControlItems.h"
#include "controls/Upload.h"
#include "core/Session.h"
#include "core/SysDb.h"
#include "core/SysParm.h"
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include "platform/forms/Form.h"
#include "platform/ui/Dialogs.h"
#include "TestSupport.h"
#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// A record input form with a collection of generated fields.
struct Host : forms::Form, UploadHost, ContractHost {
    // The collection gets its form before any control is added; the helpers below all add through
    // it.
    Host() : forms::Form(QStringLiteral("dlgInputEx")) { items.SetForm(this); }
    ControlItems items;
    // Both strings are the host's side of an upload: relPath is handed out as the folder below the
    // share, and chosen records the path reported back, so a test can check it after the call.
    QString relPath, chosen;
    int objId = 0;
    QString GetRelPath() override { return relPath; }
    void SetChosenFile(const QString& path) override { chosen = path; }
    void SetObjID(int id) override { objId = id; }

    // Adds a combo box with its entries and their item data. With the default chosenIndex of -1 no
    // selection call is made, which is how tests set up a combo with nothing chosen.
    ControlItem* combo(const QString& field, const QList<QPair<QString, int>>& entries = {}, int chosenIndex = -1)
    {
        items.AddCtrl(ctlComboBox, field, QString(), 0, 0, 1000, 300);
        ControlItem* it = items.GetItem(field);
        for (const auto& e : entries) {
            it->cmbBox->AddItem(e.first);
            it->cmbBox->SetItemData(it->cmbBox->NewIndex(), e.second);
        }
        // The selection comes after the entries, since an index can only point at a row that
        // already exists.
        if (chosenIndex >= 0)
            it->cmbBox->SetListIndex(chosenIndex);
        return it;
    }
    // The default value "old" is a marker: a test that still reads it afterwards knows that the
    // action left the field alone.
    ControlItem* text(const QString& field, const QString& value = QStringLiteral("old"))
    {
        items.AddCtrl(ctlTextBox, field, QString(), 0, 0, 1000, 300);
        ControlItem* it = items.GetItem(field);
        it->SetText(value);
        return it;
    }
    // The value goes to the box as it is, so 2 gives the grayed state besides 0 and 1.
    ControlItem* check(const QString& field, int value)
    {
        items.AddCtrl(ctlCheckBox, field, QString(), 0, 0, 1000, 300);
        ControlItem* it = items.GetItem(field);
        it->chkBox->SetValue(value);
        return it;
    }
    // Returns the control added last instead of looking it up by name, because a button shares its
    // field name with the text or combo box it serves. After text("FilePath") and
    // button("FilePath"), a search by name could not tell the two apart.
    ControlItem* button(const QString& field)
    {
        items.AddCtrl(ctlCommandButton, field, QStringLiteral("..."), 0, 0, 300, 300);
        return items.Items().last();
    }
    // Reads the entries in their shown order, so comparisons also check sorting. The field must
    // name an existing combo box, as neither the item nor its cmbBox is tested for null.
    QStringList list(const QString& field)
    {
        QStringList out;
        forms::ComboBox* c = items.GetItem(field)->cmbBox;
        for (int i = 0; i < c->ListCount(); ++i)
            out << c->List(i);
        return out;
    }
};

// The rows are picked so that a look-up with a condition too few gives a wrong answer. Details 40
// and 41 carry the same name under list 9 and list 3, so name alone can't tell G-XS from D-01. In
// Mem_YHType the OrderNo runs against the ID, so 八折 (ID 3, order 1) has to come before 九折 (ID 1,
// order 2). NULLs in Agio and Custom3 cover empty columns.
const char* const kTables[] = {
    "CREATE TABLE Pub_Bank (ID INTEGER, OrderNo INTEGER, Code VARCHAR(50), Name VARCHAR(100), BANKAccount VARCHAR(100))",
    "INSERT INTO Pub_Bank VALUES (1, 1, 'B01', '工行城东支行', '6222-001'), (2, 2, 'B02', '农行', '6228-002')",
    "CREATE TABLE HT_SFJH (ID INTEGER, HTSFType INTEGER, YSMoney FLOAT, WSFMoney FLOAT, YSDate DATETIME, YiShouMoney FLOAT)",
    "INSERT INTO HT_SFJH VALUES (5, 2, 1500.5, 300, '2026-04-30', 1200.5)",
    "CREATE TABLE Mem_Grade (ID INTEGER, Name VARCHAR(50), Data FLOAT, Agio FLOAT)",
    "INSERT INTO Mem_Grade VALUES (1, '金卡', 1000, 0.85), (2, '普通', 0, NULL)",
    "CREATE TABLE Mem_YHType (ID INTEGER, Name VARCHAR(50), Agio FLOAT, YHType INTEGER, OrderNo INTEGER)",
    "INSERT INTO Mem_YHType VALUES (1, '九折', 0.9, 1, 2), (2, '十次', 1, 3, 1), (3, '八折', 0.8, 2, 1)",
    "CREATE TABLE Pub_TypeList (ID INTEGER, Code VARCHAR(50), Name VARCHAR(100))",
    "INSERT INTO Pub_TypeList VALUES (3, 'Department', '部门'), (9, 'GCLB', '工程类别')",
    "CREATE TABLE Pub_TypeDetail (ID INTEGER, ObjID INTEGER, OrderNo INTEGER, Code VARCHAR(50), Name VARCHAR(100))",
    "INSERT INTO Pub_TypeDetail VALUES (40, 9, 1, 'G-XS', '销售部'), (41, 3, 1, 'D-01', '销售部'), (42, 9, 2, 'G-02', '土建')",
    "CREATE TABLE Equip_TypeX (ID INTEGER, EquipType VARCHAR(100), Name VARCHAR(100))",
    "INSERT INTO Equip_TypeX VALUES (1, '车床', '数控车床'), (2, '车床', '普通车床'), (3, '铣床', '立铣')",
    "CREATE TABLE RS_Employee (ID INTEGER, Code VARCHAR(50), Name VARCHAR(50), NewDepartMent VARCHAR(100), Tel VARCHAR(50), "
    "MobileTel VARCHAR(50))",
    "INSERT INTO RS_Employee VALUES (1, 'E1', '张三', '财务部', '0571-1', '139'), (2, 'E2', 'O''Neil', '仓库', '0571-2', '')",
    "CREATE TABLE HTB (ID INTEGER, Code VARCHAR(50), Name VARCHAR(255), Custom1 VARCHAR(50), Custom2 VARCHAR(50), "
    "Custom3 VARCHAR(50))",
    "INSERT INTO HTB VALUES (12, 'HT-12', '城东项目', 'c1', 'c2', NULL)",
    "CREATE TABLE HT_YZB (ID INTEGER, Code VARCHAR(50), YZState VARCHAR(20), ProjName VARCHAR(50))",
    "INSERT INTO HT_YZB VALUES (1, 'YZ1', '正常', ''), (2, 'YZ2', '作废', ''), (3, 'YZ3', '正常', '东区')",
};

// The type-list dialog: the operator picks the row of ID id and name name.
struct PickedRow : TypeSetPicker {
    // GridCell answers "ID" with id and every other column key with name. Init writes through
    // opened without a null check, so the pointer has to be set before the dialog is used.
    QString id, name;
    QString* opened = nullptr;
    void Init(const QString& key, db::Connection*, const QString& table, bool) override { *opened = key + u' ' + table; }
    void SetReadMode() override {}
    void SetGridShowTree(int) override {}
    void SetParentInfo(forms::Form*, ControlItem*) override {}
    void ShowModal() override {}
    int ModalResult() const override { return 1; }
    int GetGridShowTree() const override { return 0; }
    bool SelectedNodeText(QString*) const override { return false; }
    QString GridCell(const QString& key) const override { return key == QLatin1String("ID") ? id : name; }
    void Close() override {}
};

// Hands out dialogs that have already "picked" the row set here. The record of what was opened
// lives in this object and not in the dialog, so it can still be read once the dialog is
// destroyed; the service must therefore outlive its dialogs.
struct PickRow : PickerService {
    QString id, name, opened;
    std::unique_ptr<TypeSetPicker> NewTypeSet() override
    {
        auto dlg = std::make_unique<PickedRow>();
        dlg->id = id;
        dlg->name = name;
        dlg->opened = &opened;
        return dlg;
    }
};

// Makes the parent folders first, since QFile does not create them on open. A failing QVERIFY
// marks the test as failed but returns only from this helper, so the calling test runs on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that can't be opened reads as empty, the same as an empty file; callers compare with
// non-empty contents, so a missing file still fails the comparison.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Qt Test calls the private slots as tests, and a slot with a _data partner runs once for each row
// of that partner. openSet is kept out of the slots section so that it is not run as a test.
class TstClickFills : public QObject {
    Q_OBJECT

    dbtest::Scratch m_scratch;
    // Held by pointer so that initTestCase decides when the folder is set up and cleanupTestCase
    // when it goes. Its log lines are counted before and after an action to see whether something
    // was logged.
    std::unique_ptr<testsupport::ProgramFolder> m_folder;

    // Makes a database of the given kind, fills it from kTables and installs it as the open set.
    // It returns false when no connection is made or a statement fails, and in both cases the set
    // opened earlier stays in place. The CREATE TABLE statements need a database that does not
    // hold these tables yet.
    bool openSet(int kind)
    {
        std::unique_ptr<db::Connection> c = m_scratch.make(kind);
        if (!c)
            return false;
        // The literals hold Chinese text, so they are converted explicitly as UTF-8.
        for (const char* sql : kTables)
            if (!c->Execute(QString::fromUtf8(sql))) {
                qWarning() << c->LastError() << sql;
                return false;
            }
        // The connection has to be installed before the discount types are read, because
        // InitYHType takes no argument and works on the open set.
        gDbAdoRef() = std::move(c);
        // What opening a set does: the member discount types of the set are read.
        InitYHType();
        return true;
    }

private slots:
    void initTestCase()
    {
        // The program folder comes first, so that it is in place when the system databases are
        // opened. Should the opening fail, Qt Test skips the tests instead of letting each one
        // fail.
        m_folder = std::make_unique<testsupport::ProgramFolder>(true);
        QVERIFY(OpenDbSys());
    }
    void cleanupTestCase()
    {
        // Goes back in the reverse order of the set-up. The global connection is dropped by hand,
        // since it would otherwise outlive both this object and the scratch databases it came
        // from.
        gDbAdoRef().reset();
        CloseSysDbs();
        m_folder.reset();
    }

    // Selection -> fields written, on each kind of database.
    void fills_data()
    {
        // Siblings and expect run in parallel: the value at position i is what siblings[i] must
        // hold after the fill. Position "@tag" stands for the tag of the combo itself.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("id"); // -1: nothing chosen
        QTest::addColumn<QStringList>("siblings"); // "@tag": the combo's own tag
        QTest::addColumn<QStringList>("expect");
        // Each row is added once per database kind, with the kind's name in front to keep the row
        // names distinct.
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind);
            auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(k + QLatin1Char(' ') + QLatin1String(name)));
            };
            row("flow") << kind << "FlowID" << "审批流A" << 3 << QStringList{"flowname"} << QStringList{"审批流A"};
            row("dbid") << kind << "DBID" << "账套一" << 1 << QStringList{"DBName"} << QStringList{"账套一"};
            row("account code") << kind << "AccountCode" << "B01" << 1 << QStringList{"AccountName"} << QStringList{"工行城东支行"};
            // The entry's ID 1 does exist in Pub_Bank, yet the name stays "old": the bank is
            // looked up by the code text, not by the item data.
            row("account code unknown") << kind << "AccountCode" << "B9" << 1 << QStringList{"AccountName"} << QStringList{"old"};
            // In this direction AccountCode receives the BANKAccount column, 6228-002, and not the
            // bank's Code B02.
            row("account name") << kind << "AccountName" << "农行" << 2 << QStringList{"AccountCode"} << QStringList{"6228-002"};
            row("gclb name and id") << kind << "GCLB" << "销售部" << 40 << QStringList{"GCLBCode"} << QStringList{"G-XS"};
            // Detail 40 exists but is called 销售部, so the pair 土建 and 40 matches no row. Both name
            // and ID have to agree before a code is written.
            row("gclb other id") << kind << "GCLB" << "土建" << 40 << QStringList{"GCLBCode"} << QStringList{"old"};
            row("gclb nothing chosen") << kind << "GCLB" << "土建" << -1 << QStringList{"GCLBCode"} << QStringList{"old"};
            row("department list only") << kind << "Department" << "销售部" << 41 << QStringList{"deptcode", "BGMan"}
                                        << QStringList{"D-01", "old"};
            row("department alias") << kind << "InDepartment" << "销售部" << 41 << QStringList{"deptcode"}
                                    << QStringList{"D-01"};
            // Detail 42 has both this name and this ID, but belongs to list 9 and not to the
            // department list 3, so it gives no department code.
            row("department of another list") << kind << "Department" << "土建" << 42 << QStringList{"deptcode"}
                                              << QStringList{"old"};
            row("employee") << kind << "EmpMan" << "张三" << 1 << QStringList{"custom3", "NewDepartMent"}
                            << QStringList{"0571-1", "财务部"};
            // The apostrophe would end an SQL string early if it were put into the statement
            // unescaped; the row is found only when it is doubled or bound.
            row("employee quote in name") << kind << "ReqMan" << "O'Neil" << 2 << QStringList{"custom3", "NewDepartMent"}
                                          << QStringList{"0571-2", "仓库"};
            row("grade") << kind << "MemGrade" << "金卡" << 1 << QStringList{"yhagio", "@tag"} << QStringList{"0.85", "0.85"};
            // A grade whose Agio is NULL gives 0, while the next row, a grade that isn't in the
            // table at all, gives 1. The two cases must stay apart.
            row("grade without agio") << kind << "MemGrade" << "普通" << 2 << QStringList{"yhagio"} << QStringList{"0"};
            row("grade missing") << kind << "MemGrade" << "无" << 7 << QStringList{"yhagio"} << QStringList{"1"};
            row("discount type") << kind << "YHType" << "八折" << 3 << QStringList{"@tag"} << QStringList{"0.8"};
            // The plan is found by ID 5. The combo's tag takes the row's HTSFType, 2, while the
            // amounts go to the siblings.
            row("payment plan") << kind << "SFKName" << "首付" << 5
                                << QStringList{"YSMoney", "WSFMoney", "YiShouMoney", "@tag"}
                                << QStringList{"1500.5", "300", "1200.5", "2"};
            // The item data is 0, so the contract is found by its name. NULL in Custom3 must
            // overwrite "old" with an empty text, and the ID 12 goes to the host, which fills()
            // checks at its end.
            row("contract") << kind << "ProjName" << "城东项目" << 0 << QStringList{"htcode", "Custom1", "Custom3"}
                            << QStringList{"HT-12", "c1", ""};
        }
    }
    void fills()
    {
        QFETCH(int, kind);
        QFETCH(QString, field);
        QFETCH(QString, entry);
        QFETCH(int, id);
        QFETCH(QStringList, siblings);
        QFETCH(QStringList, expect);
        // Without a test server the rows of the server kind are skipped, so the file kind alone
        // can still pass.
        if (kind == db::KindServer && !dbtest::TestServer().ok)
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(openSet(kind));
        const int logBefore = int(m_folder->logLines().size());
        Host h;
        // A dummy entry sits at index 0, so the entry under test is index 1 and an action that
        // just takes the first row is caught. An id of -1 becomes item data 0 with no selection.
        ControlItem* item = h.combo(field, {{QStringLiteral("-"), 0}, {entry, qMax(id, 0)}}, id < 0 ? -1 : 1);
        item->SetTag(QStringLiteral("old"));
        for (const QString& s : siblings)
            if (s != QLatin1String("@tag"))
                h.text(s);
        // The key is made by way of the alias table, in lower case; this is what lets InDepartment
        // take the same fill as Department.
        const QString key = GetFieldKeyAlias(field.toLower()).toLower();
        // True is expected also for the rows that leave "old" in place: the result tells that the
        // key has a fill, not that something was written.
        QVERIFY(ComboFillByKey(h.items, *item, key));
        for (int i = 0; i < siblings.size(); ++i) {
            const QString got =
                siblings[i] == QLatin1String("@tag") ? item->Tag() : h.items.GetItem(siblings[i])->Text();
            QCOMPARE(got, expect[i]);
        }
        // A fill that finds nothing for these fields must do so silently; the log would also show
        // a statement that failed on one kind of database.
        QCOMPARE(int(m_folder->logLines().size()), logBefore);
        if (field == QLatin1String("ProjName"))
            QCOMPARE(h.objId, 12);
    }

    // A look-up whose row is missing ends with a log line and writes nothing.
    void missingRows()
    {
        QVERIFY(openSet(db::KindFile));
        // ID 9 is in neither Mem_YHType nor HT_SFJH, so the two fills below must add exactly two
        // log lines, one each.
        const int logBefore = int(m_folder->logLines().size());
        Host h;
        ControlItem* yh = h.combo(QStringLiteral("YHType"), {{QStringLiteral("无"), 9}}, 0);
        yh->SetTag(QStringLiteral("old"));
        ControlItem* plan = h.combo(QStringLiteral("SFKName"), {{QStringLiteral("无"), 9}}, 0);
        ControlItem* money = h.text(QStringLiteral("YSMoney"));
        QVERIFY(ComboFillByKey(h.items, *yh, QStringLiteral("yhtype")));
        QVERIFY(ComboFillByKey(h.items, *plan, QStringLiteral("sfkname")));
        QCOMPARE(yh->Tag(), QStringLiteral("old"));
        QCOMPARE(money->Text(), QStringLiteral("old"));
        QCOMPARE(int(m_folder->logLines().size()), logBefore + 2);
        // A key without a fill of its own gives false, in contrast to the two misses above, which
        // return true.
        QVERIFY(!ComboFillByKey(h.items, *yh, QStringLiteral("bgman")));
    }

    // The dependent lists: cities of a province, discount types of a card kind, sub-types of an equipment type.
    void lists()
    {
        QVERIFY(openSet(db::KindFile));
        const int logBefore = int(m_folder->logLines().size());
        Host h;
        ControlItem* prov =
            h.combo(QStringLiteral("CorpProvince"), {{QStringLiteral("江苏省"), 4}, {QStringLiteral("中国"), 1}}, 0);
        // The stale entry 旧 shows that the list is replaced and not merely added to.
        ControlItem* city = h.combo(QStringLiteral("CorpCity"), {{QStringLiteral("旧"), 99}});
        ControlItem* post = h.text(QStringLiteral("CorpPost"));
        QVERIFY(ComboFillByKey(h.items, *prov, QStringLiteral("corpprovince")));
        QCOMPARE(h.list(QStringLiteral("CorpCity")), (QStringList{"南京市", "苏州市", "无锡市"}));
        // Index 1 is 苏州市 in the list just filled, and its post code is 215000. The later checks
        // reuse this value to show that the field is left alone.
        city->cmbBox->SetListIndex(1);
        QVERIFY(ComboFillByKey(h.items, *city, QStringLiteral("corpcity")));
        QCOMPARE(post->Text(), QStringLiteral("215000"));
        // A province without cities empties the list; a city while the province is empty leaves the post code.
        prov->cmbBox->SetListIndex(1);
        ComboFillByKey(h.items, *prov, QStringLiteral("corpprovince"));
        QCOMPARE(h.list(QStringLiteral("CorpCity")), QStringList());
        // The list was emptied just before, so the city added by hand is row 0, and its item data
        // is set there.
        city->cmbBox->AddItem(QStringLiteral("杭州市"));
        city->cmbBox->SetItemData(0, 6);
        city->cmbBox->SetListIndex(0);
        // Both the selection and the text of the province are cleared, so neither can still supply
        // a province for the city.
        prov->cmbBox->SetListIndex(-1);
        prov->cmbBox->SetText(QString());
        ComboFillByKey(h.items, *city, QStringLiteral("corpcity"));
        QCOMPARE(post->Text(), QStringLiteral("215000"));

        // The card kinds decide which discount types are offered: index 1 expects the rows with
        // YHType 1 and 2, sorted by OrderNo into 八折, 九折, and index 2 the row with YHType 3.
        ControlItem* card = h.combo(QStringLiteral("MemCardType"),
                                    {{QStringLiteral("折扣卡"), 0}, {QStringLiteral("储值卡"), 1}, {QStringLiteral("计次卡"), 2}});
        ControlItem* yh = h.combo(QStringLiteral("yhtype"), {{QStringLiteral("旧"), 1}});
        ControlItem* pwd = h.text(QStringLiteral("pwd"));
        struct Case {
            int index;
            QStringList list;
            bool on;
        };
        // Index 0 comes first and again last. The second time the list is filled and both fields
        // are enabled, so emptying and disabling are checked from the opposite state too.
        for (const Case& c : {Case{0, {}, false}, Case{1, {"八折", "九折"}, true}, Case{2, {"十次"}, true},
                              Case{0, {}, false}}) {
            card->cmbBox->SetListIndex(c.index);
            ComboFillByKey(h.items, *card, QStringLiteral("memcardtype"));
            QCOMPARE(h.list(QStringLiteral("yhtype")), c.list);
            QCOMPARE(yh->Enabled(), c.on);
            QCOMPARE(pwd->Enabled(), c.on);
        }

        // The second entry holds an apostrophe and matches no equipment. Its list must end up
        // empty, and the log count at the end shows that no statement failed on the way.
        ControlItem* type =
            h.combo(QStringLiteral("EquipType"), {{QStringLiteral("车床"), 1}, {QStringLiteral("x'"), 2}}, 0);
        ControlItem* sub = h.combo(QStringLiteral("EquipTypeX"), {{QStringLiteral("旧"), 1}});
        ComboFillByKey(h.items, *type, QStringLiteral("equiptype"));
        QCOMPARE(h.list(QStringLiteral("EquipTypeX")), (QStringList{"数控车床", "普通车床"}));
        // The fill also marks the dependent combo as loaded.
        QVERIFY(sub->IsLoadList);
        type->cmbBox->SetListIndex(1);
        ComboFillByKey(h.items, *type, QStringLiteral("equiptype"));
        QCOMPARE(h.list(QStringLiteral("EquipTypeX")), QStringList());
        QCOMPARE(int(m_folder->logLines().size()), logBefore);
    }

    // Only the seal with ID 1 is usable: ID 2 has the state 作废 and ID 3 is already lent to the
    // project 东区. Those two are refused with a message each, while ID 4 has no row and is refused
    // without one, hence two messages for three refusals. A refusal leaves the code YZ1 in place.
    void codeByName()
    {
        QVERIFY(openSet(db::KindFile));
        // Catches the message boxes, which would otherwise wait for an operator and stop the run.
        ui::ScriptedDialogsScope dialogs;
        Host h;
        ControlItem* code = h.text(QStringLiteral("yzcode"));
        ControlItem* dept = h.text(QStringLiteral("deptcode"));
        QVERIFY(UpdateCtrlCodeByName(h.items, QStringLiteral("YZName"), 1));
        QCOMPARE(code->Text(), QStringLiteral("YZ1"));
        QVERIFY(!UpdateCtrlCodeByName(h.items, QStringLiteral("yzname"), 2));
        QVERIFY(!UpdateCtrlCodeByName(h.items, QStringLiteral("yzname"), 3));
        QVERIFY(!UpdateCtrlCodeByName(h.items, QStringLiteral("yzname"), 4));
        QCOMPARE(dialogs->messages(), (QStringList{"印章【YZ2】不是正常状态,请选择正常状态印章！",
                                                   "印章【YZ3】已经借出工程【东区】了,请选择还未使用的工程！"}));
        QCOMPARE(code->Text(), QStringLiteral("YZ1"));
        // Field names are accepted in mixed case. A missing department, ID 77, gives false,
        // whereas a field without a code rule, such as remark, gives true even with ID 0.
        QVERIFY(UpdateCtrlCodeByName(h.items, QStringLiteral("Department"), 41));
        QCOMPARE(dept->Text(), QStringLiteral("D-01"));
        QVERIFY(!UpdateCtrlCodeByName(h.items, QStringLiteral("department"), 77));
        QVERIFY(UpdateCtrlCodeByName(h.items, QStringLiteral("remark"), 0));
    }

    void availability_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("kind");     // 1 combo, 3 check box
        QTest::addColumn<QString>("text"); // the combo's entry, or the box's value
        QTest::addColumn<int>("id");       // -1: nothing chosen
        QTest::addColumn<QStringList>("on");
        QTest::addColumn<QStringList>("off");
        // The three fields of a repeating plan. They go off only for the single plan; with nothing
        // chosen they stay on.
        const QStringList plan = {"DateL", "PeriodUnit", "Period"};
        QTest::newRow("wxstate ended") << "WXState" << 1 << "已结束" << 0 << QStringList{"wxenddate"} << QStringList{};
        QTest::newRow("wxstate other") << "WXState" << 1 << "进行中" << 0 << QStringList{} << QStringList{"wxenddate"};
        QTest::newRow("wxstate empty") << "WXState" << 1 << "" << -1 << QStringList{} << QStringList{"wxenddate"};
        QTest::newRow("zzstate resigned") << "ZZState" << 1 << "离职" << 1 << QStringList{"LZDate"} << QStringList{};
        QTest::newRow("zzstate back") << "ZZState" << 1 << "复职" << 2 << QStringList{} << QStringList{"LZDate"};
        // The entry 离职 is in the list but not selected, so the date must be off: the rule goes by
        // the selection, not by the entries present.
        QTest::newRow("zzstate nothing chosen") << "ZZState" << 1 << "离职" << -1 << QStringList{} << QStringList{"LZDate"};
        QTest::newRow("jhtype single") << "JHType" << 1 << "单次计划" << 2 << QStringList{} << plan;
        QTest::newRow("jhtype fixed") << "JHType" << 1 << "固定时间循环" << 0 << plan << QStringList{};
        QTest::newRow("jhtype running") << "JHType" << 1 << "按运转时间循环" << 1 << plan << QStringList{};
        QTest::newRow("jhtype nothing chosen") << "JHType" << 1 << "" << -1 << plan << QStringList{};
        QTest::newRow("wxtype upkeep") << "WXType" << 1 << "保养" << 0 << QStringList{"BYType", "WXEndDate"} << QStringList{};
        // This text begins with 保养 but is not equal to it, so a comparison by prefix or by part
        // would wrongly enable the fields.
        QTest::newRow("wxtype other") << "WXType" << 1 << "保养维修" << 0 << QStringList{} << QStringList{"BYType", "WXEndDate"};
        QTest::newRow("usedaysflag off") << "UseDaysFlag" << 3 << "0" << 0 << QStringList{} << QStringList{"EndDate"};
        // Grayed, value 2, counts as set: only 0 switches the end date off.
        QTest::newRow("usedaysflag grayed") << "UseDaysFlag" << 3 << "2" << 0 << QStringList{"EndDate"} << QStringList{};
        // The box swaps two groups: checked enables JHEndDate and disables these seven, unchecked
        // does the reverse. PZMan is never put on the form, so the rule must cope with a sibling
        // that isn't there.
        const QStringList seven = {"PZMan", "SendDate", "WXCust1", "WXDate", "WXCust3", "ReqMan", "WXEndDate"};
        QTest::newRow("wxcorptype checked") << "WXCorpType" << 3 << "1" << 0 << QStringList{"JHEndDate"} << seven;
        QTest::newRow("wxcorptype unchecked") << "WXCorpType" << 3 << "0" << 0 << seven << QStringList{"JHEndDate"};
        QTest::newRow("zzstate box checked") << "ZZState" << 3 << "1" << 0 << QStringList{"LZDate"} << QStringList{};
        QTest::newRow("zzstate box unchecked") << "ZZState" << 3 << "0" << 0 << QStringList{} << QStringList{"LZDate"};
    }
    void availability()
    {
        QFETCH(QString, field);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(int, id);
        QFETCH(QStringList, on);
        QFETCH(QStringList, off);
        Host h;
        // The text column is the entry's caption for a combo and the numeric value for a check
        // box.
        ControlItem* item = kind == 1 ? h.combo(field, {{QStringLiteral("-"), 0}, {text, qMax(id, 0)}}, id < 0 ? -1 : 1)
                                      : h.check(field, text.toInt());
        // Every sibling starts opposite to what is expected; PZMan is missing from the form.
        for (const QString& s : on)
            h.text(s)->SetEnabled(false);
        for (const QString& s : off)
            if (s != QLatin1String("PZMan"))
                h.text(s);
        // Only combo keys pass through the alias table; check box keys are just put in lower case.
        const QString key = kind == 1 ? GetFieldKeyAlias(field.toLower()).toLower() : field.toLower();
        QVERIFY(kind == 1 ? ComboAvailability(h.items, *item, key) : CheckAvailability(h.items, *item, key));
        for (const QString& s : on)
            QVERIFY2(h.items.GetItem(s)->Enabled(), qPrintable(s));
        for (const QString& s : off)
            if (s != QLatin1String("PZMan"))
                QVERIFY2(!h.items.GetItem(s)->Enabled(), qPrintable(s));
    }

    // The next date is the last date plus period times unit. Where unit, period or date is
    // unusable, "keep" is expected, meaning that DateN is not touched.
    void periodDates_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("next");
        QTest::newRow("years") << "2026-01-31" << "年" << "2" << "2028-01-31";
        // There is no 31 February, so the day is cut back to the month's last one, the 28th in
        // 2026.
        QTest::newRow("months clip") << "2026-01-31" << "月" << "1" << "2026-02-28";
        QTest::newRow("days") << "2026-12-30" << "日" << "3" << "2027-01-02";
        // 22:00 plus 5 hours runs past midnight to 03:00 on the next day, so the date part has to
        // move along with the time.
        QTest::newRow("hours") << "2026-03-04 22:00:00" << "小时" << "5" << "2026-03-05 03:00:00";
        QTest::newRow("unknown unit") << "2026-01-31" << "公里" << "5" << "keep";
        QTest::newRow("period 0") << "2026-01-31" << "年" << "0" << "keep";
        QTest::newRow("period negative") << "2026-01-31" << "月" << "-1" << "keep";
        QTest::newRow("week is no unit") << "2026-01-31" << "周" << "1" << "keep";
        QTest::newRow("hours over midnight") << "2026-12-10 22:00:00" << "小时" << "3" << "2026-12-11 01:00:00";
        QTest::newRow("period not a number") << "2026-01-31" << "年" << "abc" << "keep";
        QTest::newRow("last no date") << "明天" << "日" << "1" << "keep";
    }
    void periodDates()
    {
        QFETCH(QString, last);
        QFETCH(QString, unit);
        QFETCH(QString, period);
        QFETCH(QString, next);
        Host h;
        h.text(QStringLiteral("DateL"), last);
        ControlItem* u = h.combo(QStringLiteral("PeriodUnit"), {{unit, 1}}, 0);
        h.text(QStringLiteral("Period"), period);
        ControlItem* n = h.text(QStringLiteral("DateN"), QStringLiteral("keep"));
        // The rule hangs on the unit combo and reads DateL and Period from the form, so all
        // siblings are in place before the call. It returns true even when no date could be worked
        // out.
        QVERIFY(ComboAvailability(h.items, *u, QStringLiteral("periodunit")));
        QCOMPARE(n->Text(), next);
    }

    // A click on a generated control reaches the real fills, rules, list
    // look-ups and code fills, with nothing installed beforehand.
    void clickRunsTheRealActions()
    {
        QVERIFY(openSet(db::KindFile));
        // Puts the global click services back to their default state, so that nothing set earlier
        // in the run can answer in place of the real actions.
        ClickServices() = ControlServices();
        Host h;
        ControlItem* bank = h.combo(QStringLiteral("AccountCode"), {{QStringLiteral("B02"), 2}}, 0);
        ControlItem* bankName = h.text(QStringLiteral("AccountName"));
        ControlItem* days = h.check(QStringLiteral("UseDaysFlag"), 0);
        ControlItem* end = h.text(QStringLiteral("EndDate"));
        CtrlItems_Click(h.items, *bank);
        QCOMPARE(bankName->Text(), QStringLiteral("农行"));
        CtrlItems_Click(h.items, *days);
        QVERIFY(!end->Enabled());

        // The department button: the list of the field is found (Department, 3),
        // the picked row's Code fills deptcode and its name the field.
        PickRow picker;
        picker.id = QStringLiteral("41");
        picker.name = QStringLiteral("销售部");
        // The service installed before is kept and put back right after the click, because picker
        // is a local object. This happens ahead of the comparisons: a failing QCOMPARE returns at
        // once and would leave a dangling pointer installed.
        PickerService* before = InstallPickers(&picker);
        ControlItem* dept = h.combo(QStringLiteral("Department"));
        ControlItem* code = h.text(QStringLiteral("deptcode"));
        // Combo and button carry the same field name, and this is how the click finds the box to
        // fill.
        CtrlItems_Click(h.items, *h.button(QStringLiteral("Department")));
        InstallPickers(before);
        // The 3 is the ID of Department in Pub_TypeList; PickedRow joins the key and the table
        // name with a space.
        QCOMPARE(picker.opened, QStringLiteral("3K Pub_TypeDetail"));
        QCOMPARE(dept->Tag(), QStringLiteral("3"));
        QCOMPARE(code->Text(), QStringLiteral("D-01"));
        QCOMPARE(dept->Text(), QStringLiteral("销售部"));
    }

    // The discount rate comes from the discount types held for the open set,
    // which the next set opening reads again.
    void discountRateFromHeldTypes()
    {
        QVERIFY(openSet(db::KindFile));
        Host h;
        ControlItem* yh = h.combo(QStringLiteral("YHType"), {{QStringLiteral("九折"), 1}}, 0);
        // The rate is changed in the table behind the back of the held list. The fill must still
        // give 0.9 until InitYHType reads the types again, and 0.7 after that.
        QVERIFY(gDbAdo()->Execute(QStringLiteral("Update Mem_YHType Set Agio=0.7 Where ID=1")));
        QVERIFY(ComboFillByKey(h.items, *yh, QStringLiteral("yhtype")));
        QCOMPARE(yh->Tag(), QStringLiteral("0.9"));
        InitYHType();
        QVERIFY(ComboFillByKey(h.items, *yh, QStringLiteral("yhtype")));
        QCOMPARE(yh->Tag(), QStringLiteral("0.7"));
    }

    // Upload into a share folder made for the test.
    void upload_data()
    {
        // Without a share the field takes the full chosen path and nothing is copied; with one it
        // takes the bare file name. When the share can't be used, FilePath, FileExt and FileName
        // all keep "old" and the operator gets a message.
        QTest::addColumn<QString>("useShare");
        QTest::addColumn<QString>("share"); // "ok", "ok/" (trailing "/"), "" (none), "blocked" (cannot be made)
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("field"); // "@full": the chosen path
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("copied");
        QTest::addColumn<QString>("message");
        const QString noShare = QStringLiteral("创建文件失败，请确定服务器是否开放了文件上传权限，正确设置服务器共享问题！");
        QTest::newRow("no share") << "0" << "ok" << "合同.doc" << "@full" << "doc" << "合同" << false << "";
        // Of the values tried here only "1" turns the upload on; 2 behaves like 0.
        QTest::newRow("share 2 is no share") << "2" << "ok" << "合同.doc" << "@full" << "doc" << "合同" << false << "";
        QTest::newRow("upload") << "1" << "ok" << "合同.doc" << "合同.doc" << "doc" << "合同" << true << "";
        // The name is split at its last dot, so a.b.txt gives the name a.b and the extension txt.
        // README in the next row has no dot and so an empty extension.
        QTest::newRow("trailing slash") << "1" << "ok/" << "a.b.txt" << "a.b.txt" << "txt" << "a.b" << true << "";
        QTest::newRow("no extension") << "1" << "ok" << "README" << "README" << "" << "README" << true << "";
        QTest::newRow("share path empty") << "1" << "" << "合同.doc" << "old" << "old" << "old" << false << noShare;
        QTest::newRow("share cannot be made") << "1" << "blocked" << "合同.doc" << "old" << "old" << "old" << false << noShare;
    }
    void upload()
    {
        QFETCH(QString, useShare);
        QFETCH(QString, share);
        QFETCH(QString, file);
        QFETCH(QString, field);
        QFETCH(QString, ext);
        QFETCH(QString, name);
        QFETCH(bool, copied);
        QFETCH(QString, message);
        QTemporaryDir tmp;
        const QString source = tmp.filePath(QStringLiteral("src/") + file);
        writeFile(source, "new");
        QString shareDir = tmp.filePath(QStringLiteral("share"));
        if (share == QLatin1String("ok/")) {
            shareDir += QLatin1Char('/');
        } else if (share == QLatin1String("blocked")) {
            // An ordinary file takes the place of the parent folder, which makes creating the
            // share below it fail without touching access rights.
            writeFile(tmp.filePath(QStringLiteral("blocker")), "x");
            shareDir = tmp.filePath(QStringLiteral("blocker/share")); // below a file: cannot be made
        } else if (share.isEmpty()) {
            shareDir.clear();
        }
        // The parameters are global and are not put back afterwards, so every test that copies to
        // a share sets both of them itself.
        ParmSet().UseServerShare = useShare;
        ParmSet().ServerSharePath = shareDir;
        ui::ScriptedDialogsScope dialogs;
        // The answer has to be queued before the upload starts, as the file dialog takes it from
        // there.
        dialogs->QueueText(source);
        Host h;
        // The relative path uses a backslash, yet the copy is looked for under
        // share/Contract/HT-12, so the upload has to turn it into real folder levels. The RelPath
        // field gets the text unchanged.
        h.relPath = QStringLiteral("Contract\\HT-12");
        ControlItem* own = h.text(QStringLiteral("FilePath"));
        ControlItem* button = h.button(QStringLiteral("FilePath"));
        h.text(QStringLiteral("FileExt"));
        h.text(QStringLiteral("FileName"));
        h.text(QStringLiteral("RelPath"));
        UploadFilePath(h.items, *button);
        // The host learns the chosen path in every row, also when the copy fails later.
        QCOMPARE(h.chosen, source);
        QCOMPARE(own->Text(), field == QLatin1String("@full") ? source : field);
        QCOMPARE(h.items.GetItem(QStringLiteral("FileExt"))->Text(), ext);
        QCOMPARE(h.items.GetItem(QStringLiteral("FileName"))->Text(), name);
        // RelPath is filled whenever there was no error, even without a share; only the failing
        // rows leave "old".
        QCOMPARE(h.items.GetItem(QStringLiteral("RelPath"))->Text(),
                 message.isEmpty() ? h.relPath : QStringLiteral("old"));
        QCOMPARE(QFile::exists(tmp.filePath(QStringLiteral("share/Contract/HT-12/") + file)), copied);
        QCOMPARE(dialogs->messages(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    // A file of that name on the share is replaced only when the operator says so.
    void uploadOverwrite()
    {
        QTemporaryDir tmp;
        const QString target = tmp.filePath(QStringLiteral("share/R1/a.txt"));
        writeFile(target, "old");
        writeFile(tmp.filePath(QStringLiteral("a.txt")), "new");
        ParmSet().UseServerShare = QStringLiteral("1");
        ParmSet().ServerSharePath = tmp.filePath(QStringLiteral("share"));
        // No has to come before Yes. The first pass leaves "old" in the target for the second to
        // replace; in the other order the file would already hold "new" when the refusal is
        // checked.
        for (int answer : {int(ui::vbNo), int(ui::vbYes)}) {
            ui::ScriptedDialogsScope dialogs;
            dialogs->QueueText(tmp.filePath(QStringLiteral("a.txt")));
            // Answers the question about replacing the file. The dialog scope is made anew in each
            // pass, so messages() holds the one question of that pass.
            dialogs->QueueMsgResult(answer);
            Host h;
            h.relPath = QStringLiteral("R1");
            ControlItem* own = h.text(QStringLiteral("GDPath"));
            UploadFilePath(h.items, *h.button(QStringLiteral("GDPath")));
            QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("文件[a.txt]已经存在，是否覆盖原有文件？")});
            QCOMPARE(readFile(target), answer == ui::vbYes ? QByteArray("new") : QByteArray("old"));
            QCOMPARE(own->Text(), answer == ui::vbYes ? QStringLiteral("a.txt") : QStringLiteral("old"));
        }
        // Neither pass may leave a second file in the folder, such as a renamed or partial copy.
        QCOMPARE(QDir(tmp.filePath(QStringLiteral("share/R1"))).entryList(QDir::Files), QStringList{"a.txt"});

        // A cancelled dialog writes nothing and tells the host.
        ui::ScriptedDialogsScope dialogs;
        dialogs->QueueCancel();
        Host h;
        // Starts with a value so that the clearing by a cancelled dialog can be seen; an empty
        // start would pass even if the host were never told.
        h.chosen = QStringLiteral("x");
        ControlItem* own = h.text(QStringLiteral("FilePath"));
        UploadFilePath(h.items, *h.button(QStringLiteral("FilePath")));
        QCOMPARE(h.chosen, QString());
        QCOMPARE(own->Text(), QStringLiteral("old"));
    }
};

// Supplies main with the application object that the controls need. The moc file is included below
// because a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TstClickFills)
#include "tst_clickfills.moc"
