/*
 * Checks what a click on a form control leads to, by running CtrlItems_Click against fakes and
 * comparing a text log of the calls it made. Each test builds fields on a bare host form, clicks
 * one item, then compares gCalls with the expected list, so a missing, extra or reordered call
 * fails. The pickers, the type-list dialog and the sibling services all write to that one log,
 * while gTypeSet scripts what the dialog answers. The services, the picker pointer and the system
 * parameters outlive a single test, so init() sets them and cleanup() puts them back around every
 * run.
 */
#include "TestSupport.h"
#include "controls/ClickDispatch.h"
#include "controls/ControlHost.h"
#include "controls/ControlItems.h"
#include "controls/Pickers.h"
#include "core/NotBuilt.h"
#include "core/SysParm.h"
#include "platform/forms/Form.h"
#include "platform/forms/Intrinsics.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"

using namespace testsupport;

namespace {

// What the pickers and the sibling actions were asked, in order.
QStringList gCalls;

// Turns a pointer into a fixed word, because addresses differ from run to run and could not stand
// in an expected list. "item" means only a non-null pointer that is neither the form nor the
// collection, so it does not tell a button's item from its value control's item.
QString Who(const void* p, const void* host, const void* items)
{
    if (!p) return QStringLiteral("none");
    if (p == host) return QStringLiteral("host");
    if (p == items) return QStringLiteral("items");
    return QStringLiteral("item");
}

// Who() compares plain addresses: the pickers receive a forms::Form*, while the stored host
// pointer comes from a HostForm*. They match only while the Form part starts at the object's own
// address, so keep Form as the first base; otherwise the log would read "item" instead of "host".
class HostForm : public forms::Form, public ControlHost {
public:
    HostForm() : forms::Form(QStringLiteral("dlgInputEx")) {}
    void SetControlText(const QString& sCode, const QString& sText, int lID) override
    {
        // The two strings are replaced in one pass and %3 is left for the number. No expected list
        // holds this call, so a text written through the host instead of the item makes the
        // comparison fail.
        gCalls << QStringLiteral("SetControlText %1 %2 %3").arg(sCode, sText).arg(lID);
    }
    // The number comes back as the second argument of SelectTreeNode in the department tests,
    // "SelectTreeNode host 1811 5 Sys_UGroup 0", which shows that it was taken from the host.
    int GetMsgID() const override { return 1811; }
};

// The type-list dialog as a test scripts it.
struct TypeSetScript {
    // The rows use 2 for a cancelled dialog and 1 for a confirmed one, so a test that scripts
    // nothing gets a cancel.
    int modalResult = 2;
    int endsInTree = -1; // -1: as SetGridShowTree left it
    bool hasNode = false;
    QString node, id, name;
};
// Kept outside the fake because the picker is created during the click: a test never holds the
// object and has to set its answers beforehand.
TypeSetScript gTypeSet;

// Records the steps of the dialog and answers from gTypeSet. The getters log nothing, so reading
// the result, the node or a cell may happen in any number or order without changing the expected
// lists.
class FakeTypeSet : public TypeSetPicker {
public:
    void Init(const QString& key, db::Connection*, const QString& table, bool bShowNav) override
    {
        // A bool passed to arg() is printed as a number, so the flags in the expected lists read 0
        // or 1.
        gCalls << QStringLiteral("TypeSet.Init %1 %2 %3").arg(key, table).arg(bShowNav);
    }
    void SetReadMode() override { gCalls << QStringLiteral("TypeSet.SetReadMode"); }
    void SetGridShowTree(int flag) override
    {
        // Remembered so that GetGridShowTree() can answer with the mode the caller asked for; a
        // picker that was never switched answers 0, the plain list.
        m_tree = flag;
        gCalls << QStringLiteral("TypeSet.SetGridShowTree %1").arg(flag);
    }
    void SetParentInfo(forms::Form* frm, ControlItem* item) override
    {
        gCalls << QStringLiteral("TypeSet.SetParentInfo %1 %2").arg(frm ? frm->Name() : QStringLiteral("none"),
                                                                     item ? item->Key : QStringLiteral("none"));
    }
    void ShowModal() override { gCalls << QStringLiteral("TypeSet.ShowModal"); }
    int ModalResult() const override { return gTypeSet.modalResult; }
    int GetGridShowTree() const override { return gTypeSet.endsInTree >= 0 ? gTypeSet.endsInTree : m_tree; }
    bool SelectedNodeText(QString* text) const override
    {
        // The caller's string is left untouched when there is no node, so only the returned flag
        // tells whether the text may be used.
        if (gTypeSet.hasNode) *text = gTypeSet.node;
        return gTypeSet.hasNode;
    }
    QString GridCell(const QString& key) const override { return key == QStringLiteral("ID") ? gTypeSet.id : gTypeSet.name; }
    void Close() override { gCalls << QStringLiteral("TypeSet.Close"); }

private:
    int m_tree = 0;
};

// Writes one log line per request, with pointers passed through Who(). It answers nothing itself;
// only the type-list dialog from NewTypeSet() feeds a choice back.
class FakePickers : public PickerService {
public:
    const void* host = nullptr;
    const void* items = nullptr;
    bool throwOnCustomer = false;
    void SelectCustomer(forms::Form* frm, bool multi, const QString& caption) override
    {
        // Raised before the line is recorded, so a failing request leaves no trace in gCalls.
        if (throwOnCustomer) rt::Raise(rt::errInvalidCall);
        gCalls << QStringLiteral("SelectCustomer %1 %2 %3").arg(Who(frm, host, items)).arg(multi).arg(caption);
    }
    void SelectVender(forms::Form* frm, bool multi, const QString& caption) override
    {
        gCalls << QStringLiteral("SelectVender %1 %2 %3").arg(Who(frm, host, items)).arg(multi).arg(caption);
    }
    void SelectEmployee(forms::Form* frm, bool multi) override
    {
        gCalls << QStringLiteral("SelectEmployee %1 %2").arg(Who(frm, host, items)).arg(multi);
    }
    void SelectXMObj(forms::Form* frm, ControlItems* c, ControlItem* i, int n) override
    {
        gCalls << QStringLiteral("SelectXMObj %1 %2 %3 %4").arg(Who(frm, host, items), Who(c, host, items), Who(i, host, items)).arg(n);
    }
    void SelectZLObj(forms::Form* frm, ControlItems* c, ControlItem* i) override
    {
        gCalls << QStringLiteral("SelectZLObj %1 %2 %3").arg(Who(frm, host, items), Who(c, host, items), Who(i, host, items));
    }
    void SelectTreeNode(forms::Form* frm, int cmd, int node, const QString& table, int all) override
    {
        gCalls << QStringLiteral("SelectTreeNode %1 %2 %3 %4 %5").arg(Who(frm, host, items)).arg(cmd).arg(node).arg(table).arg(all);
    }
    void SelectTypeDetail(forms::Form* frm, ControlItems* c, ControlItem* i, int n) override
    {
        gCalls << QStringLiteral("SelectTypeDetail %1 %2 %3 %4").arg(Who(frm, host, items), Who(c, host, items), Who(i, host, items)).arg(n);
    }
    void SelectGoods(forms::Form* frm) override { gCalls << QStringLiteral("SelectGoods %1").arg(Who(frm, host, items)); }
    // A new fake for each request, owned by the caller, so the tree flag of one dialog cannot leak
    // into the next.
    std::unique_ptr<TypeSetPicker> NewTypeSet() override { return std::make_unique<FakeTypeSet>(); }
};

// The sibling actions, as recorders.
void InstallRecordingServices(bool codeOk, int listId)
{
    ControlServices& s = ClickServices();
    // Logs the key as the dispatch passes it, not the field's own spelling: a click on
    // "UseDepartment" is expected as "comboFill department". The upload recorder below logs the
    // item's FieldName instead, so "FilePath" keeps its capitals.
    s.comboFill = [](ControlItems&, ControlItem&, const QString& key) { gCalls << QStringLiteral("comboFill ") + key; };
    s.availability = [](ControlItems&, ControlItem&, const QString& key) { gCalls << QStringLiteral("availability ") + key; };
    s.upload = [](ControlItems&, ControlItem& item) { gCalls << QStringLiteral("upload ") + item.FieldName; };
    s.updateCodeByName = [codeOk](ControlItems&, const QString& field, int id) {
        gCalls << QStringLiteral("updateCodeByName %1 %2").arg(field).arg(id);
        return codeOk;
    };
    // Only records and adds no entries, so a combo box that is "reloaded" in a test still holds
    // what the test put there.
    s.loadList = [](forms::ComboBox*, const QString& field, bool clear, int param) {
        gCalls << QStringLiteral("loadList %1 %2 %3").arg(field).arg(clear).arg(param);
    };
    s.typeListIdByField = [listId](const QString& field) {
        gCalls << QStringLiteral("typeListIdByField ") + field;
        return listId;
    };
}

// Looks an item up by its control, since a value control and its button share one field name and
// the name alone would not single out the button. Labels are listed apart from the other items,
// hence the second loop; without it the label row of dispatch() would find nothing to click.
ControlItem* ItemOf(const ControlItems& items, const forms::Control* ctl)
{
    for (ControlItem* i : items.Items())
        if (i->mCtrl == ctl) return i;
    for (ControlItem* i : items.LabelItems())
        if (i->mCtrl == ctl) return i;
    return nullptr;
}

} // namespace

// QTest runs the private slots by name: a slot ending in _data fills the table for the slot
// without that ending, which then runs once per row. init() and cleanup() surround each of those
// runs, so no row sees what another left behind.
class TstClicks : public QObject {
    Q_OBJECT

    std::unique_ptr<HostForm> m_host;
    // Declared after the host, so it is destroyed first even without cleanup(); the collection was
    // given a pointer to that form.
    std::unique_ptr<ControlItems> m_items;
    FakePickers m_pickers;
    PickerService* m_before = nullptr;

    // A field's value control (a text box or a combo box) and its button.
    ControlItem* addField(const QString& field, int valueKind, const QString& tag = {}, const QString& text = {})
    {
        // The value control is created first and the button second, under the same field name.
        // Later GetItem(field) calls rely on getting the value control's item back, while this
        // helper returns the button's item, or null if either control could not be made.
        forms::Control* v = m_items->AddCtrl(valueKind, field, field, 1020, 120, 2100, 300);
        if (!v) return nullptr;
        // The tag is where the default picker finds its list number: "5" is expected to open "5K".
        // With no tag given it is set to empty, which makes the picker ask for the number.
        v->SetTag(tag);
        if (!text.isEmpty()) v->SetText(text);
        forms::Control* b = m_items->AddCtrl(ctlCommandButton, field, QStringLiteral("..."), 3120, 120, 350, 300);
        return b ? ItemOf(*m_items, b) : nullptr;
    }

private slots:
    void init()
    {
        // Cleared before anything is built. dispatch() does not clear it again, so there the
        // expected list also proves that creating the controls records nothing.
        gCalls.clear();
        gTypeSet = TypeSetScript();
        m_host = std::make_unique<HostForm>();
        m_items = std::make_unique<ControlItems>();
        m_items->SetForm(m_host.get());
        m_pickers.host = m_host.get();
        m_pickers.items = m_items.get();
        m_pickers.throwOnCustomer = false;
        // The service that was in place is kept for cleanup(). A test may therefore install
        // another one, as defaultServiceTellsTheWindowIsNotBuilt() does, without restoring
        // anything.
        m_before = InstallPickers(&m_pickers);
        InstallRecordingServices(true, 0);
        // With 0 a department button falls to the default picker, which the "department, no group
        // tree" row relies on; the group tree tests set it to 1.
        ParmSet().UseSysUGruopDept = 0;
    }
    void cleanup()
    {
        InstallPickers(m_before);
        // A default-constructed record drops all the recorders at once, including those a test
        // installed for its own row. QTest calls cleanup() after a failed test too.
        ClickServices() = ControlServices();
        ParmSet().UseSysUGruopDept = 0;
        // The items go before the form they were attached to.
        m_items.reset();
        m_host.reset();
    }

    // A click on each kind of control, by field name: what the dispatch asks.
    void dispatch_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("labels"); // the form has "customer" and "vender" labels
        QTest::addColumn<QStringList>("calls");
        const int btn = ctlCommandButton, cmb = ctlComboBox, chk = ctlCheckBox;
        // The calls of a cancelled default picker. 5K comes from the tag "5" that dispatch() gives
        // each button's field, and %1 stands for the field name, filled in by dflt below.
        const QStringList typeList = {"TypeSet.Init 5K Pub_TypeDetail 0", "TypeSet.SetParentInfo dlgInputEx %1",
                                      "TypeSet.ShowModal", "TypeSet.Close"};
        // Works on a copy, so the placeholder in typeList stays for the next row: dflt("remark")
        // turns the second entry into "TypeSet.SetParentInfo dlgInputEx remark".
        auto dflt = [&](const QString& field) {
            QStringList out = typeList;
            out[1] = out[1].arg(field);
            return out;
        };
        QTest::newRow("customer, its label's caption") << btn << "Customer" << true << QStringList{"SelectCustomer host 0 客户名称*"};
        // The blank at the end of the expected text belongs to it: the caption is the last
        // argument, and without a label it is empty.
        QTest::newRow("customer, no label") << btn << "customer" << false << QStringList{"SelectCustomer host 0 "};
        QTest::newRow("y_corpname, the vender label") << btn << "y_corpname" << true << QStringList{"SelectVender host 0 供应商"};
        QTest::newRow("y_corpname, no label") << btn << "y_corpname" << false << QStringList{"SelectVender host 0 "};
        QTest::newRow("jsdw folds onto vender") << btn << "JSDW" << true << QStringList{"SelectVender host 0 供应商"};
        QTest::newRow("fbvender") << btn << "fbvender" << false << QStringList{"SelectVender host 0 "};
        // The labels are present here, yet the caption is expected to stay empty, unlike the
        // y_corpname row, which takes the "vender" label's text.
        QTest::newRow("j_corpname, no caption") << btn << "j_corpname" << true << QStringList{"SelectCustomer host 0 "};
        QTest::newRow("clcode: goods") << btn << "clcode" << false << QStringList{"SelectGoods host"};
        QTest::newRow("lrman: employee") << btn << "LrMan" << false << QStringList{"SelectEmployee host 0"};
        QTest::newRow("lyman: employee") << btn << "lyman" << false << QStringList{"SelectEmployee host 0"};
        QTest::newRow("userlistsee: employee") << btn << "userlistsee" << false << QStringList{"SelectEmployee host 0"};
        QTest::newRow("xmname") << btn << "xmname" << false << QStringList{"SelectXMObj host items item 0"};
        QTest::newRow("zlcode") << btn << "zlcode" << false << QStringList{"SelectZLObj host none none"};
        QTest::newRow("zlname: same list") << btn << "ZLName" << false << QStringList{"SelectZLObj host none none"};
        QTest::newRow("htcode") << btn << "htcode" << false << QStringList{"SelectTypeDetail host items item 0"};
        QTest::newRow("projname") << btn << "projname" << false << QStringList{"SelectTypeDetail host items item 0"};
        QTest::newRow("filepath: upload") << btn << "FilePath" << false << QStringList{"upload FilePath"};
        QTest::newRow("gdpath: upload") << btn << "gdpath" << false << QStringList{"upload gdpath"};
        // Number and table are fixed for this field: 191K is expected although its tag holds "5".
        // The dialog also gets no item as its parent, hence "none".
        QTest::newRow("subname: subject tree") << btn << "subname" << false
                                               << QStringList{"TypeSet.Init 191K CW_SubjectNew 0", "TypeSet.SetGridShowTree 1",
                                                              "TypeSet.SetParentInfo dlgInputEx none", "TypeSet.ShowModal",
                                                              "TypeSet.Close"};
        QTest::newRow("remark: default picker") << btn << "remark" << false << dflt("remark");
        QTest::newRow("jyknowledge: no entry of its own") << btn << "jyknowledge" << false << dflt("jyknowledge");
        QTest::newRow("linkman: no entry of its own") << btn << "linkman" << false << dflt("linkman");
        QTest::newRow("department, no group tree") << btn << "OutDepartment" << false << dflt("OutDepartment");
        QTest::newRow("combo department") << cmb << "department" << false << QStringList{"comboFill department"};
        QTest::newRow("combo usedepartment") << cmb << "UseDepartment" << false << QStringList{"comboFill department"};
        // The alias depends on the kind of control: a combo box "lrman" is handled as "empman", a
        // button "lrman" opens the employee list, and a check box "lrman" does nothing.
        QTest::newRow("combo lrman folds onto empman") << cmb << "lrman" << false << QStringList{"comboFill empman"};
        QTest::newRow("combo corpcity") << cmb << "CorpCity" << false << QStringList{"comboFill corpcity"};
        QTest::newRow("combo wxstate") << cmb << "WXState" << false << QStringList{"availability wxstate"};
        QTest::newRow("combo periodunit") << cmb << "periodunit" << false << QStringList{"availability periodunit"};
        // An empty list is a real expectation: no picker and no service may be asked at all.
        QTest::newRow("combo knowledge: nothing") << cmb << "jyknowledge" << false << QStringList{};
        QTest::newRow("combo bgman: nothing") << cmb << "bgman" << false << QStringList{};
        QTest::newRow("combo customer: nothing") << cmb << "customer" << false << QStringList{};
        QTest::newRow("check zzstate") << chk << "ZZState" << false << QStringList{"availability zzstate"};
        QTest::newRow("check wxcorptype") << chk << "wxcorptype" << false << QStringList{"availability wxcorptype"};
        QTest::newRow("check lrman: no alias, nothing") << chk << "lrman" << false << QStringList{};
        // QTest wants a streamed value to have exactly the column's type, so the kind is turned
        // into an int here, as the const int copies above do for the other rows.
        QTest::newRow("text box: nothing") << int(ctlTextBox) << "customer" << false << QStringList{};
        QTest::newRow("date picker: nothing") << int(ctlDTPicker) << "wxstate" << false << QStringList{};
        QTest::newRow("up-down: nothing") << int(ctlUpDown) << "period" << false << QStringList{};
        QTest::newRow("label: nothing") << int(ctlLabel) << "customer" << false << QStringList{};
    }
    void dispatch()
    {
        QFETCH(int, kind);
        QFETCH(QString, field);
        QFETCH(bool, labels);
        QFETCH(QStringList, calls);
        // Set up before the click so that the log lines read at the end are those of this row.
        ProgramFolder folder;
        // The labels must exist before the click, as the caption is looked up from them then.
        if (labels) {
            QVERIFY(m_items->AddCtrl(ctlLabel, QStringLiteral("customer"), QStringLiteral("客户名称*"), 120, 170, 1000, 300));
            QVERIFY(m_items->AddCtrl(ctlLabel, QStringLiteral("vender"), QStringLiteral("供应商"), 120, 530, 1000, 300));
        }
        ControlItem* clicked = nullptr;
        if (kind == ctlCommandButton) {
            // Only the button case needs a second control, for its value; the other kinds are
            // clicked themselves and have no tag set.
            clicked = addField(field, ctlTextBox, QStringLiteral("5"));
        } else {
            forms::Control* c = m_items->AddCtrl(kind, field, field, 1020, 900, 2100, 300);
            QVERIFY(c);
            clicked = ItemOf(*m_items, c);
        }
        QVERIFY(clicked);
        QCOMPARE(clicked->ControlType, kind);
        CtrlItems_Click(*m_items, *clicked);
        QCOMPARE(gCalls, calls);
        // A failure inside a click ends up in the log and not at the caller, so without this check
        // a row expecting no calls would also pass when the action had broken off.
        QVERIFY(folder.logLines().isEmpty());
    }

    // The default picker over a field's combo box: the list it opens, how it
    // opens, and what the choice writes.
    void typeListPicker_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("askedId");   // what the list look-up answers
        QTest::addColumn<int>("result");    // the dialog's ModalResult
        QTest::addColumn<QString>("node");  // "" = no node; a text = the selected node
        QTest::addColumn<bool>("codeOk");   // the code fill lets the name be written
        QTest::addColumn<QString>("text");  // the value control's text afterwards
        QTest::addColumn<QString>("tagAfter");
        QTest::addColumn<QStringList>("calls");
        const QStringList open = {"TypeSet.SetParentInfo dlgInputEx Unit", "TypeSet.ShowModal"};
        // The look-up would answer 99, but the tag already holds 12. The expected list has no
        // typeListIdByField and opens 12K, so a needless question would show.
        QTest::newRow("tag holds the list, cancelled")
            << "Unit" << "12" << 99 << 2 << "" << true << "旧值" << "12"
            << (QStringList{"TypeSet.Init 12K Pub_TypeDetail 0"} + open + QStringList{"TypeSet.Close"});
        // With no number in the tag the look-up answers 31, the dialog opens on "31K", and 31
        // stays in the tag even though the dialog is cancelled.
        QTest::newRow("empty tag asks for the list")
            << "Unit" << "" << 31 << 2 << "" << true << "旧值" << "31"
            << (QStringList{"typeListIdByField Unit", "TypeSet.Init 31K Pub_TypeDetail 0"} + open + QStringList{"TypeSet.Close"});
        // A tag of "0" counts as holding no list, so the look-up is asked again; its answer 0 is
        // still opened, as "0K".
        QTest::newRow("declined list opens 0K")
            << "Unit" << "0" << 0 << 2 << "" << true << "旧值" << "0"
            << (QStringList{"typeListIdByField Unit", "TypeSet.Init 0K Pub_TypeDetail 0"} + open + QStringList{"TypeSet.Close"});
        // SetReadMode has to come after Init and before the dialog is shown; the position in the
        // list checks that as well.
        QTest::newRow("list 197 is read-only")
            << "Unit" << "197" << 0 << 2 << "" << true << "旧值" << "197"
            << (QStringList{"TypeSet.Init 197K Pub_TypeDetail 0", "TypeSet.SetReadMode"} + open + QStringList{"TypeSet.Close"});
        QTest::newRow("list 227 is read-only")
            << "Unit" << "227" << 0 << 2 << "" << true << "旧值" << "227"
            << (QStringList{"TypeSet.Init 227K Pub_TypeDetail 0", "TypeSet.SetReadMode"} + open + QStringList{"TypeSet.Close"});
        // The grid's choice is ID 42 with the name 箱. The list is reloaded first, then the code is
        // filled from 42, and only when that succeeds does the name replace 旧值. Close comes last,
        // after the choice has been used.
        QTest::newRow("list choice writes the name and fills the code")
            << "Unit" << "12" << 0 << 1 << "" << true << "箱" << "12"
            << (QStringList{"TypeSet.Init 12K Pub_TypeDetail 0"} + open
                + QStringList{"loadList Unit 1 0", "updateCodeByName Unit 42", "TypeSet.Close"});
        // The calls are the same as in the accepted row; only the answer of updateCodeByName
        // differs, and the old text has to survive.
        QTest::newRow("refused choice writes nothing")
            << "Unit" << "12" << 0 << 1 << "" << false << "旧值" << "12"
            << (QStringList{"TypeSet.Init 12K Pub_TypeDetail 0"} + open
                + QStringList{"loadList Unit 1 0", "updateCodeByName Unit 42", "TypeSet.Close"});
        // These two fields open as a tree, and the choice is the node's text. No loadList or
        // updateCodeByName is expected, since nothing is read from the grid.
        const QStringList tree = {"TypeSet.Init 8K Pub_TypeDetail 0", "TypeSet.SetGridShowTree 1"};
        QTest::newRow("address: name after the first bar")
            << "Address" << "8" << 0 << 1 << "01|北京|朝阳" << true << "北京|朝阳" << "8"
            << (tree + QStringList{"TypeSet.SetParentInfo dlgInputEx Address", "TypeSet.ShowModal", "TypeSet.Close"});
        QTest::newRow("lbsubject: node without bar written whole")
            << "LBSubject" << "8" << 0 << 1 << "办公用品" << true << "办公用品" << "8"
            << (tree + QStringList{"TypeSet.SetParentInfo dlgInputEx LBSubject", "TypeSet.ShowModal", "TypeSet.Close"});
        // Confirming is not enough in tree mode: without a selected node the old text stays, and
        // the grid's ID and name are not used in its place.
        QTest::newRow("tree confirmed without a node")
            << "Address" << "8" << 0 << 1 << "" << true << "旧值" << "8"
            << (tree + QStringList{"TypeSet.SetParentInfo dlgInputEx Address", "TypeSet.ShowModal", "TypeSet.Close"});
    }
    void typeListPicker()
    {
        QFETCH(QString, field);
        QFETCH(QString, tag);
        QFETCH(int, askedId);
        QFETCH(int, result);
        QFETCH(QString, node);
        QFETCH(bool, codeOk);
        QFETCH(QString, text);
        QFETCH(QString, tagAfter);
        QFETCH(QStringList, calls);
        // Replaces the recorders from init(), which answered true and 0, with ones that give this
        // row's answers.
        InstallRecordingServices(codeOk, askedId);
        gTypeSet.modalResult = result;
        // An empty node column means "nothing selected", so this table cannot express a selected
        // node whose text is empty.
        gTypeSet.hasNode = !node.isEmpty();
        gTypeSet.node = node;
        gTypeSet.id = QStringLiteral("42");
        gTypeSet.name = QStringLiteral("箱");
        ControlItem* button = addField(field, ctlComboBox, tag, QStringLiteral("旧值"));
        QVERIFY(button);
        ControlItem* own = m_items->GetItem(field);
        // Set after the field is built, so that the check at the end can tell whether the click
        // cleared it.
        own->IsLoadList = true;
        CtrlItems_Click(*m_items, *button);
        QCOMPARE(gCalls, calls);
        QCOMPARE(own->Text(), text);
        QCOMPARE(own->Tag(), tagAfter);
        // The flag is expected to drop exactly in the rows that record loadList: a confirmed
        // choice from the grid, which only the Unit rows make. The refused choice is among them,
        // because the reload comes before the code fill. Cancelled and tree rows keep it set.
        QCOMPARE(own->IsLoadList, !(result == 1 && node.isEmpty() && field == QStringLiteral("Unit")));
    }

    // The node "1001|库存现金" must leave only "库存现金" in the text box. The field is created as
    // "SubName" and read back as "subname", so the test also relies on the look-up ignoring case.
    void subjectTreeWritesTheNodeName()
    {
        gTypeSet.modalResult = 1;
        gTypeSet.hasNode = true;
        gTypeSet.node = QStringLiteral("1001|库存现金");
        ControlItem* button = addField(QStringLiteral("SubName"), ctlTextBox);
        CtrlItems_Click(*m_items, *button);
        QCOMPARE(m_items->GetItem(QStringLiteral("subname"))->Text(), QStringLiteral("库存现金"));
    }

    // With the group tree in use, the department button opens it on the
    // group of the entry that shows the field's text.
    void departmentGroupTree_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("calls");
        // Typing an entry's text chooses it: no reload needed.
        QTest::newRow("text of an entry") << "销售部" << QStringList{"SelectTreeNode host 1811 5 Sys_UGroup 0"};
        // The recorded loadList adds no entries, so the text matches nothing after the reload
        // either, and the tree is asked to open on group 0. The field is "NewDepartment", but the
        // service is given the folded key "department".
        QTest::newRow("text of no entry") << "不存在"
                                          << QStringList{"loadList department 1 0", "SelectTreeNode host 1811 0 Sys_UGroup 0"};
    }
    void departmentGroupTree()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, calls);
        // Has to be set before the click; cleanup() sets it back to 0.
        ParmSet().UseSysUGruopDept = 1;
        ControlItem* button = addField(QStringLiteral("NewDepartment"), ctlComboBox);
        forms::ComboBox* cmb = m_items->GetItem(QStringLiteral("newdepartment"))->cmbBox;
        cmb->AddItem(QStringLiteral("总部"));
        cmb->SetItemData(0, 1);
        cmb->AddItem(QStringLiteral("销售部"));
        // The entry's data differs from its index on purpose: 销售部 is entry 1 with group 5, so the
        // expected 5 shows that the data is passed and not the position.
        cmb->SetItemData(1, 5);
        cmb->SetText(text);
        CtrlItems_Click(*m_items, *button);
        QCOMPARE(gCalls, calls);
    }

    // Here the entry is chosen by its index instead of its text. Entry 0 carries group 1, so the
    // tree must open on 1, and no loadList may appear, since a choice is already there.
    void departmentWithAnEntryChosenKeepsIt()
    {
        ParmSet().UseSysUGruopDept = 1;
        ControlItem* button = addField(QStringLiteral("department"), ctlComboBox);
        forms::ComboBox* cmb = m_items->GetItem(QStringLiteral("department"))->cmbBox;
        cmb->AddItem(QStringLiteral("总部"));
        cmb->SetItemData(0, 1);
        cmb->SetListIndex(0);
        // Drops anything recorded while the combo box was being filled, so that only the click
        // counts.
        gCalls.clear();
        CtrlItems_Click(*m_items, *button);
        QCOMPARE(gCalls, (QStringList{"SelectTreeNode host 1811 1 Sys_UGroup 0"}));
    }

    // The error raised by the picker must not leave CtrlItems_Click, or the test itself would end
    // there. Exactly one log line is expected, naming the routine and the field in lower case
    // although the field was created as "Customer".
    void failureEndsTheActionAndIsLogged()
    {
        ProgramFolder folder;
        m_pickers.throwOnCustomer = true;
        ControlItem* button = addField(QStringLiteral("Customer"), ctlTextBox);
        CtrlItems_Click(*m_items, *button);
        const QStringList lines = folder.logLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains(QStringLiteral("mdlControlCtrlItems_Click(customer)")), qPrintable(lines[0]));
    }

    void defaultServiceTellsTheWindowIsNotBuilt()
    {
        // Null takes the fake out and leaves the default service to answer. The returned pointer
        // is ignored because m_before already holds the one cleanup() restores.
        InstallPickers(nullptr);
        // Must be in scope before the first click, because it collects the messages that are
        // compared below.
        ui::ScriptedDialogsScope dialogs;
        ControlItem* customer = addField(QStringLiteral("customer"), ctlTextBox);
        CtrlItems_Click(*m_items, *customer);
        ControlItem* remark = addField(QStringLiteral("remark"), ctlTextBox, QStringLiteral("5"), QStringLiteral("原文"));
        CtrlItems_Click(*m_items, *remark);
        // One message per click, in click order: the customer picker first, then the type-list
        // dialog that "remark" falls back to. The text of "remark" must stay as it was.
        QCOMPARE(dialogs->messages(), (QStringList{NotBuiltText(QStringLiteral("客户资料")), NotBuiltText(QStringLiteral("类别设置"))}));
        QCOMPARE(m_items->GetItem(QStringLiteral("remark"))->Text(), QStringLiteral("原文"));
    }

    // Tests the split by itself: everything after the first bar is the choice, further bars
    // included, and a text without a bar is taken whole. A bar at the very end gives an empty
    // choice, not the code in front of it.
    void treeNodeChoice_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("choice");
        QTest::newRow("code and name") << "01|北京" << "北京";
        QTest::newRow("two bars") << "01|北京|朝阳" << "北京|朝阳";
        QTest::newRow("no bar") << "北京" << "北京";
        QTest::newRow("bar last") << "01|" << "";
    }
    void treeNodeChoice()
    {
        QFETCH(QString, node);
        QFETCH(QString, choice);
        QCOMPARE(TreeNodeChoice(node), choice);
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// below it; without that the link fails for lack of the class's meta-object code.
QTEST_MAIN(TstClicks)
#include "tst_clicks.moc"
