/*
 * Adds, renames, hides, deletes and renumbers the groups of a group table and keeps the tree in
 * step with the rows. An operation takes the table name from the tree's Tag and the row ID from
 * the node key, and the dialogs are finished before a transaction opens. Rename, hide and delete
 * touch the tree only after the database has accepted the change; adding a group puts the node in
 * first, because its order number is worked out from the tree. Helpers report a failed statement
 * by raising, and the operations that change groups catch that and write it to the error log.
 */
#include "trees/forms/TreeMaint.h"
#include "core/ErrorLog.h"
#include "platform/db/Connection.h"
#include "platform/forms/Form.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/tree/TreeModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "records/forms/dlgInputDB.h"
#include "security/Permissions.h"
#include "trees/GroupTree.h"
#include "trees/forms/TreeIndex.h"
#include <QRegularExpression>
#include <optional>

namespace {

const char* const kModule = "mdlIndex";
// One object number serves the add, edit and delete right checks alike.
constexpr long kGroupObj = 1034;

// The name is pasted into the statement text, since a table name cannot be bound as a parameter;
// row values are bound.
QString TableOf(tree::TreeModel* t) { return t->Tag().toString(); }

// The tag read as a number; 0 for none.
long TagOf(const tree::Node& n) { return n.IsNothing() ? 0 : long(rt::Val(n.Tag().toString())); }

// A member key yields its group's ID (82K345C gives 82), so callers that need a real group test
// the key with IsGroupNodeKey first.
long IdOf(const tree::Node& n) { return NodeKeyID(n.Key()); }

// Callers widen a long to qlonglong before it gets here, because QVariant has constructors for int
// and qlonglong but none for long, which makes a plain long ambiguous.
QVariantList Bind(std::initializer_list<QVariant> values) { return QVariantList(values); }

// Does not return: callers go on to use the record set right after the null test. It must follow
// the failed statement directly, while LastError still belongs to it.
void Fail(db::Connection* c) { rt::Raise(rt::errDatabase, c->LastError()); }

// The row of a group; a null pointer when there is none. A failed read raises.
db::RecordsetPtr GroupRow(db::Connection* c, const QString& table, long id)
{
    // All columns are read, so that HasColumn can tell from the same row whether the table keeps
    // optional ones such as Code or RelKey.
    db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=?"),
                                           Bind({qlonglong(id)}));
    if (!rs)
        Fail(c);
    return rs->Eof() ? db::RecordsetPtr() : rs;
}

bool HasColumn(const db::RecordsetPtr& rs, const QString& name) { return rs && rs->FieldIndex(name) >= 0; }

// A row of the table other than self has this name.
bool NameTaken(db::Connection* c, const QString& table, const QString& name, long self)
{
    // The whole table is searched, not just one level. A rename passes its own ID, so group 82 may
    // keep its name; a new group passes 0.
    db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select ID From ") + table +
                                               QStringLiteral(" Where Name=? And ID<>?"),
                                           Bind({name, qlonglong(self)}));
    if (!rs)
        Fail(c);
    return !rs->Eof();
}

// The window a dialog of the tree's form stands over: the form that holds
// the tree when it is a window of its own, else the main window.
QWidget* OwnerOf(tree::TreeModel* t)
{
    // The nearest form above the tree decides, and the search ends there: a form embedded in
    // another window, or not shown, gives the main window.
    for (QObject* o = t->parent(); o; o = o->parent()) {
        if (auto* f = qobject_cast<forms::Form*>(o))
            return f->isWindow() && f->IsShown() ? f : ui::MainShell().OwnerWindow();
    }
    return ui::MainShell().OwnerWindow();
}

// The code-and-name dialog "分组维护": false when the operator cancelled.
// Names are refused in place: empty, or held by another row than self.
bool AskGroup(QWidget* owner, db::Connection* c, const QString& table, long self, QString& code, QString& name)
{
    dlgInputDB dlg;
    dlg.Init(QStringLiteral("分组维护"), code, name);
    // The check runs while the dialog is open and returns false to refuse the entry. A failed read
    // in NameTaken raises out of it.
    dlg.SetCheck([&](const QString&, const QString& n) {
        if (n.isEmpty()) {
            ui::MsgBox(QStringLiteral("分组名称不能为空！"), ui::vbExclamation);
            return false;
        }
        if (NameTaken(c, table, n, self)) {
            ui::MsgBox(QStringLiteral("分组[") + n + QStringLiteral("]已经存在，请重新输入！"), ui::vbExclamation);
            return false;
        }
        return true;
    });
    dlg.Show(forms::vbModal, owner);
    // Only the value 1 counts as confirmed; code and name are written back after this test, so a
    // cancel leaves the caller's values as they were.
    if (dlg.Modal != 1)
        return false;
    code = dlg.mstrCode;
    name = dlg.mstrName;
    return true;
}

// True while the node's next level has not been loaded, which means the tree does not yet show the
// group's real children.
bool HasPlaceholder(const tree::Node& n)
{
    return !n.IsNothing() && n.Tree() && n.Tree()->Nodes().Exists(GetTempNodeKey(n.Key()));
}

// The group has sub-groups: a group child in the tree, or a child row in
// the table, also one its loaded level left out (hidden rows, groups outside
// the operator's rights). With shownOnly, hidden child rows (IsHide 1) do not
// count.
bool HasSubGroups(db::Connection* c, const QString& table, const tree::Node& n, bool shownOnly)
{
    // The tree is asked first, which can save the statement. Member nodes and the placeholder do
    // not match the group key pattern and are passed over.
    for (tree::Node ch = n.Child(); !ch.IsNothing(); ch = ch.Next())
        if (IsGroupNodeKey(ch.Key()))
            return true;
    // The Is Null test is needed because a comparison with Null is not true in SQL; without it,
    // child rows whose IsHide was never set would not count.
    db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select ID From ") + table + QStringLiteral(" Where ParentID=?") +
                                               (shownOnly ? QStringLiteral(" And (IsHide Is Null Or IsHide<>1)") : QString()),
                                           Bind({qlonglong(IdOf(n))}));
    if (!rs)
        Fail(c);
    return !rs->Eof();
}

// The table holds no row; a failed read raises.
bool TableIsEmpty(db::Connection* c, const QString& table)
{
    db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select Count(*) From ") + table);
    if (!rs)
        Fail(c);
    return rs->Eof() || rt::Val(rs->Value(0).toString()) < 1;
}

// The next identifier of the table; a failed query raises (GetNewID keeps
// two stations of one server apart).
long TakeNewID(db::Connection* c, const QString& table)
{
    // Both callers open their transaction before this call, so number and insert belong together.
    // A result below 1 is taken as a failed query.
    const long id = GetNewID(c, table);
    if (id < 1)
        Fail(c);
    return id;
}

// Mode 1 with childMode adds a child of the selected group, and mode 1 without it does nothing.
// Any other mode adds a group beside the selected node.
void AddGroup(tree::TreeModel* t, db::Connection* c, int mode, bool childMode, const QString& proc)
{
    try {
        if (!t || !c)
            rt::Raise(rt::errObjectRequired);
        if (IsOperDeniedMsg(kGroupObj, operAdd))
            return;
        // With no nodes there is nothing to add to, so the root is created whatever the mode.
        if (t->Nodes().Count() == 0) {
            IndexAddRoot(t, c);
            return;
        }
        tree::Node sel = t->SelectedItem();
        tree::Node parent;
        if (childMode && mode == 1) {
            // Without a selection the first node becomes the parent. From a selected member such
            // as 82K345C the loop climbs to its group 82K.
            parent = sel.IsNothing() ? t->Nodes().Item(1) : sel;
            while (!parent.IsNothing() && !IsGroupNodeKey(parent.Key())) // a member row: its group
                parent = parent.Parent();
        } else {
            if (!childMode && mode == 1)
                return;
            if (sel.IsNothing())
                return;
            // The new group shares the parent of the selected node. A top-level node has none, and
            // a second top-level group is refused here.
            parent = sel.Parent();
            if (parent.IsNothing()) {
                ui::MsgBox(QStringLiteral("该节点为根节点，不能增加同级节点！"), ui::vbExclamation);
                return;
            }
        }
        if (parent.IsNothing() || !IsGroupNodeKey(parent.Key()))
            return;
        const QString table = TableOf(t);
        const long parentID = IdOf(parent);
        // The parent may have been deleted at another station since the tree was loaded; the
        // operation then ends without a message.
        db::RecordsetPtr prow = GroupRow(c, table, parentID);
        if (!prow)
            return;
        const bool keepsPath = HasColumn(prow, QStringLiteral("RelKey"));
        const QString parentPath = keepsPath ? prow->Text(QStringLiteral("RelKey")) : QString();
        // The dialog starts with the parent's code as a suggestion and an empty name.
        QString code = HasColumn(prow, QStringLiteral("Code")) ? prow->Text(QStringLiteral("Code")) : QString();
        QString name;
        if (!AskGroup(OwnerOf(t), c, table, 0, code, name))
            return;

        // Opened only after the dialog has closed, so nothing is held while the operator types.
        // The optional allows it to be ended early, before the message box below.
        std::optional<db::Transaction> trans(std::in_place, *c);
        // Taken before the second name test: the numbering lock is held from here on, so that test
        // also sees a name another station stored just before.
        const long newID = TakeNewID(c, table);
        if (NameTaken(c, table, name, 0)) { // taken meanwhile at another station
            trans.reset(); // the other stations go on while the operator reads
            ui::MsgBox(QStringLiteral("分组[") + name + QStringLiteral("]已经存在，请重新输入！"), ui::vbExclamation);
            return;
        }
        // RelKey is the path of IDs from the top: under a parent with path 1,5 the new group 12
        // gets 1,5,12. Tables without that column take the shorter insert.
        const bool added =
            keepsPath ? c->Execute(QStringLiteral("Insert Into ") + table +
                                       QStringLiteral(" (ID, ParentID, Code, Name, RelKey) Values (?, ?, ?, ?, ?)"),
                                   Bind({qlonglong(newID), qlonglong(parentID), code, name,
                                         parentPath + u',' + QString::number(newID)}))
                      : c->Execute(QStringLiteral("Insert Into ") + table +
                                       QStringLiteral(" (ID, ParentID, Code, Name) Values (?, ?, ?, ?)"),
                                   Bind({qlonglong(newID), qlonglong(parentID), code, name}));
        if (!added)
            Fail(c);
        // The node must be in the tree before IndexPlaceOrderNo runs, because that call finds the
        // parent and the siblings through it.
        tree::Node n = t->Nodes().Add(parent, tree::tvwChild, QString::number(newID) + QStringLiteral("K"), name, 1, 2);
        n.SetTag(qlonglong(TagOf(parent) + 1));
        // When numbering or commit fails, the row is not stored and the node has to go again. The
        // error text is saved first, so that the removal cannot change it.
        if (!IndexPlaceOrderNo(t, n, c) || !trans->Commit()) {
            const QString why = c->LastError();
            t->Nodes().Remove(n);
            rt::Raise(rt::errDatabase, why);
        }
        t->SetSelectedItem(n);
    } catch (const std::exception& e) {
        // WriteErrorLog gets only the module and the procedure name, so the error itself is put
        // into rt::Err() beforehand.
        rt::Err().Set(e);
        WriteErrorLog(kModule, proc);
    }
}

} // namespace

// Digits and a K, nothing else: 82K and 0K match, while 82K345C and a placeholder key do not.
bool IsGroupNodeKey(const QString& key)
{
    static const QRegularExpression re(QStringLiteral("^\\d+K$"));
    return re.match(key).hasMatch();
}

// Adds beside the selected node; mode 1 has an effect only on an empty tree, where it creates the
// root.
void IndexAdd(tree::TreeModel* t, db::Connection* c, int mode) { AddGroup(t, c, mode, false, QStringLiteral("IndexAdd")); }

void IndexAddEx(tree::TreeModel* t, db::Connection* c, int mode) { AddGroup(t, c, mode, true, QStringLiteral("IndexAddEx")); }

void IndexAddRoot(tree::TreeModel* t, db::Connection* c)
{
    try {
        if (!t || !c)
            rt::Raise(rt::errObjectRequired);
        const QString table = TableOf(t);
        // The transaction has to start before the ID is taken, so that the lock still holds during
        // the test for an empty table and the insert.
        db::Transaction trans(*c);
        const long id = TakeNewID(c, table);
        // A tree can show nothing of a table that holds groups (rights that
        // leave out the top level, another station's root stored meanwhile:
        // the numbering lock is held now): no second root then.
        if (!TableIsEmpty(c, table))
            return;
        // The commit is tried only when the insert succeeded; a failure of either one raises
        // before a node is added.
        if (!c->Execute(QStringLiteral("Insert Into ") + table + QStringLiteral(" (ID, ParentID, Code, Name) Values (?, 0, '', ?)"),
                        Bind({qlonglong(id), QStringLiteral("所有")})) ||
            !trans.Commit())
            Fail(c);
        tree::Node n = t->Nodes().Add(tree::Node(), tree::tvwLast, QString::number(id) + QStringLiteral("K"),
                                      QStringLiteral("所有"), 1, 2);
        // Tag 0 makes rename, hide and delete refuse this node.
        n.SetTag(0);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("IndexAddRoot"));
    }
}

namespace {

// The selected group that may be renamed, hidden or deleted: a group node
// with a tag other than 0.
tree::Node EditableGroup(tree::TreeModel* t)
{
    tree::Node sel = t->SelectedItem();
    // A tag that is empty or not a number also reads as 0, so such a node is refused as well.
    if (sel.IsNothing() || !IsGroupNodeKey(sel.Key()) || TagOf(sel) == 0)
        return {};
    return sel;
}

// The group a rename works on: nothing when the edit right is refused (told)
// or no editable group is selected. A missing tree or connection is an error.
tree::Node RenameTarget(tree::TreeModel* t, db::Connection* c)
{
    if (!t || !c)
        rt::Raise(rt::errObjectRequired);
    // The right is tested before the selection, so the operator is told of a refusal even when no
    // group is selected.
    if (IsOperDeniedMsg(kGroupObj, operEdit))
        return {};
    return EditableGroup(t);
}

// The new name to the row and to the members of the group, in one step.
void StoreName(db::Connection* c, const QString& table, long id, const QString& name, const QString* code,
               const QString& memberTable)
{
    db::Transaction trans(*c);
    // A null code means that the Code column is left out of the statement, as needed for a table
    // without one.
    bool ok = code ? c->Execute(QStringLiteral("Update ") + table + QStringLiteral(" Set Name =?, Code =? Where ID =?"),
                                Bind({name, *code, qlonglong(id)}))
                   : c->Execute(QStringLiteral("Update ") + table + QStringLiteral(" Set Name =? Where ID =?"),
                                Bind({name, qlonglong(id)}));
    // Member rows carry a copy of the group name. An empty memberTable skips them; otherwise both
    // updates are committed together or not at all.
    if (ok && !memberTable.isEmpty())
        ok = c->Execute(QStringLiteral("Update ") + memberTable + QStringLiteral(" Set GroupName =? Where GroupID =?"),
                        Bind({name, qlonglong(id)}));
    if (!ok || !trans.Commit())
        Fail(c);
}

} // namespace

void IndexReName(tree::TreeModel* t, db::Connection* c, const QString& memberTable)
{
    try {
        tree::Node sel = RenameTarget(t, c);
        if (sel.IsNothing())
            return;
        const QString table = TableOf(t);
        const long id = IdOf(sel);
        db::RecordsetPtr row = GroupRow(c, table, id);
        if (!row)
            return;
        QString code = HasColumn(row, QStringLiteral("Code")) ? row->Text(QStringLiteral("Code")) : QString();
        QString name = row->Text(QStringLiteral("Name"));
        // The group's own ID is passed as self, so changing only the code does not count as a name
        // already taken.
        if (!AskGroup(OwnerOf(t), c, table, id, code, name))
            return;
        if (ui::MsgBox(QStringLiteral("确定要保存修改的吗？ "), ui::vbQuestion | ui::vbYesNo) != ui::vbYes)
            return;
        StoreName(c, table, id, name, HasColumn(row, QStringLiteral("Code")) ? &code : nullptr, memberTable);
        // Reached only when the store succeeded; after a failure the node keeps its old text.
        sel.SetText(name);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("IndexReName"));
    }
}

void IndexReNameEx(tree::TreeModel* t, db::Connection* c, const QString& memberTable)
{
    try {
        tree::Node sel = RenameTarget(t, c);
        if (sel.IsNothing())
            return;
        const QString text = sel.Text();
        // The text up to and including the first point is a prefix that is not edited: 01.Paper
        // splits into 01. and Paper, and A.B.C into A. and B.C. Without a point the whole text is
        // the name.
        const int point = text.indexOf(u'.');
        const QString prefix = point < 0 ? QString() : text.left(point + 1);
        const QString name = point < 0 ? text : text.mid(point + 1);
        bool ok = false;
        const QString answer =
            ui::Ui().InputBox(QStringLiteral("请输入目录 [") + name + QStringLiteral("] 的新名称："), {}, name, &ok).trimmed();
        // A cancelled box and an answer of blanks both leave the group unchanged.
        if (!ok || answer.isEmpty())
            return;
        StoreName(c, TableOf(t), IdOf(sel), answer, nullptr, memberTable);
        // The row gets the bare name, while the node shows it with its prefix again: 01. and Board
        // become 01.Board.
        sel.SetText(prefix + answer);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("IndexReNameEx"));
    }
}

void IndexHide(tree::TreeModel* t, db::Connection* c, const QString&, int hideValue)
{
    try {
        if (!t || !c)
            rt::Raise(rt::errObjectRequired);
        tree::Node sel = t->SelectedItem();
        if (sel.IsNothing() || !IsGroupNodeKey(sel.Key()))
            return;
        const QString table = TableOf(t);
        if (TagOf(sel) == 1) {
            ui::MsgBox(QStringLiteral("根目录不能隐藏！"), ui::vbExclamation);
            return;
        }
        // Only shown sub-groups stand in the way, so a group whose child rows are all hidden
        // already can be hidden itself.
        if (TagOf(sel) == 0 || HasSubGroups(c, table, sel, true)) {
            ui::MsgBox(QStringLiteral("不能隐藏此目录,请先删隐藏该目录的子目录!\r\r"), ui::vbExclamation);
            return;
        }
        if (ui::MsgBox(QStringLiteral("确实要隐藏分组：\r\r") + sel.Text() +
                           QStringLiteral("吗？隐藏后该分组所属的信息将会转移到所有分组下！"),
                       ui::vbQuestion | ui::vbOKCancel) != ui::vbOK)
            return;
        if (!c->Execute(QStringLiteral("Update ") + table + QStringLiteral(" Set IsHide=? Where ID =?"),
                        Bind({hideValue, qlonglong(IdOf(sel))})))
            Fail(c);
        // With any other hideValue the row is updated but the node stays in the tree.
        if (hideValue == 1)
            t->Nodes().Remove(sel);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("IndexHide"));
    }
}

void IndexDel(tree::TreeModel* t, db::Connection* c, const QString& memberTable, bool leafAllowed, bool rootAllowed)
{
    try {
        if (!t || !c)
            rt::Raise(rt::errObjectRequired);
        const QString table = TableOf(t);
        // Deletion works for this one table, in any letter case; for others the call ends without
        // a message.
        if (table.toLower() != u"sys_ugroup")
            return;
        if (IsOperDeniedMsg(kGroupObj, operDelete))
            return;
        tree::Node sel = t->SelectedItem();
        if (sel.IsNothing() || !IsGroupNodeKey(sel.Key()))
            return;
        if (TagOf(sel) == 1 && !rootAllowed) {
            ui::MsgBox(QStringLiteral("根目录不能删除！"), ui::vbExclamation);
            return;
        }
        // The database is asked last, only when tag and leafAllowed do not already refuse. Hidden
        // sub-groups count here, because deleting their parent would leave rows whose ParentID
        // points to no group.
        if (TagOf(sel) == 0 || !leafAllowed || HasSubGroups(c, table, sel, false)) {
            ui::MsgBox(QStringLiteral("不能删除此目录,请先删除该目录的子目录!\r\r"), ui::vbExclamation);
            return;
        }
        if (ui::MsgBox(QStringLiteral("确实要删除分组：\r\r") + sel.Text() +
                           QStringLiteral("吗？删除后该分组所属的信息将会转移到所有分组下！"),
                       ui::vbQuestion | ui::vbOKCancel) != ui::vbOK)
            return;
        const long id = IdOf(sel);
        db::Transaction trans(*c);
        bool ok = c->Execute(QStringLiteral("Delete From ") + table + QStringLiteral(" Where ID =?"), Bind({qlonglong(id)}));
        // The members stay and move to GroupID 0, in the same transaction as the delete, so that
        // none keeps the ID of a missing group.
        if (ok && !memberTable.isEmpty())
            ok = c->Execute(QStringLiteral("Update ") + memberTable + QStringLiteral(" Set GroupID=0 Where GroupID=?"),
                            Bind({qlonglong(id)}));
        if (!ok || !trans.Commit())
            Fail(c);
        t->Nodes().Remove(sel);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("IndexDel"));
    }
}

bool IndexSaveOrderNo(tree::TreeModel* t, const tree::Node& node, db::Connection* c)
{
    try {
        if (!t || !c || node.IsNothing())
            return false;
        const QString table = TableOf(t);
        tree::Node parent = node.Parent();
        // Numbering starts at the first sibling, whichever node was passed, so the whole level is
        // rewritten in tree order.
        tree::Node first = parent.IsNothing() ? node.FirstSibling() : parent.Child();
        // Top-level groups count from 1, lower levels from 0: the children 82K and 90K of one
        // parent get 0 and 1.
        long k = parent.IsNothing() ? 1 : 0;
        db::Transaction trans(*c);
        for (tree::Node n = first; !n.IsNothing(); n = n.Next()) {
            // Members, placeholders and a group with ID 0 are skipped without using up a number.
            if (!IsGroupNodeKey(n.Key()) || IdOf(n) == 0)
                continue;
            // A failed update returns false before the commit and is not logged here; the caller
            // can read the reason from LastError.
            if (!c->Execute(QStringLiteral("Update ") + table + QStringLiteral(" Set OrderNo =? Where ID =?"),
                            Bind({qlonglong(k), qlonglong(IdOf(n))})))
                return false;
            ++k;
        }
        return trans.Commit();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("IndexSaveOrderNo"));
        return false;
    }
}

bool IndexPlaceOrderNo(tree::TreeModel* t, const tree::Node& node, db::Connection* c)
{
    if (!t || !c || node.IsNothing())
        return false;
    tree::Node parent = node.Parent();
    // A loaded level, or the top level, is renumbered from the tree. While the placeholder is
    // there, the tree lacks the stored siblings, so the group is put behind them by number
    // instead.
    if (!HasPlaceholder(parent))
        return IndexSaveOrderNo(t, node, c);
    const QString table = TableOf(t);
    const long id = IdOf(node);
    // The node's own row is left out, so that a number it already has does not push it further.
    db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select Max(OrderNo) From ") + table +
                                               QStringLiteral(" Where ParentID=? And ID<>?"),
                                           Bind({qlonglong(IdOf(parent)), qlonglong(id)}));
    if (!rs)
        return false;
    const QVariant top = rs->Eof() ? QVariant() : rs->Value(0);
    // Without siblings, or with none numbered, Max gives Null and the group gets 0; a highest
    // number of 4 gives 5.
    const qlonglong next = top.isNull() || top.toString().isEmpty() ? 0 : qlonglong(rt::Val(top.toString())) + 1;
    return c->Execute(QStringLiteral("Update ") + table + QStringLiteral(" Set OrderNo =? Where ID =?"),
                      Bind({next, qlonglong(id)}));
}
