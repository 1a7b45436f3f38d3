#include "trees/forms/TreeMove.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Error.h"
#include "platform/tree/TreeModel.h"
#include "platform/ui/Dialogs.h"
#include "security/Permissions.h"
#include "trees/forms/TreeIndex.h"
#include "trees/forms/TreeMaint.h"
#include <QSet>
#include <utility>
#include <vector>

namespace {

const char* const kModule = "mdlIndex";

QString TableOf(tree::TreeModel* t) { return t->Tag().toString(); }

long IdOf(const tree::Node& n) { return NodeKeyID(n.Key()); }

// Right 3 of the group management object; a refusal is told.
bool MoveDenied()
{
    if (!IsOperDenied(1034, operEdit))
        return false;
    ui::MsgBox(QStringLiteral("用户") + LoginUser().UserName +
                   QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限,需要有分组管理修改权限！\r\r") +
                   QStringLiteral("您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"),
               ui::vbExclamation);
    return true;
}

// The selected node when it is a group that may move.
tree::Node MovableGroup(tree::TreeModel* t)
{
    tree::Node sel = t->SelectedItem();
    if (sel.IsNothing() || !IsGroupNodeKey(sel.Key()) || sel.Key() == u"0K")
        return {};
    return sel;
}

// The group a move works on: nothing when the right is refused (told) or
// no movable group is selected. A missing tree or connection is an error.
tree::Node MoveTarget(tree::TreeModel* t, db::Connection* c)
{
    if (!t || !c)
        rt::Raise(rt::errObjectRequired);
    if (MoveDenied())
        return {};
    return MovableGroup(t);
}

tree::Node PreviousGroup(const tree::Node& n)
{
    tree::Node p = n.Previous();
    while (!p.IsNothing() && !IsGroupNodeKey(p.Key()))
        p = p.Previous();
    return p;
}

tree::Node NextGroup(const tree::Node& n)
{
    tree::Node p = n.Next();
    while (!p.IsNothing() && !IsGroupNodeKey(p.Key()))
        p = p.Next();
    return p;
}

// Where a node stands, so that it can be put back: before its next sibling,
// else last under its parent (or on the top level).
struct Place {
    tree::Node next, parent;
    explicit Place(const tree::Node& n) : next(n.Next()), parent(n.Parent()) {}
    void restore(tree::TreeModel* t, const tree::Node& n) const
    {
        if (!next.IsNothing())
            t->MoveNode(n, next, tree::tvwPrevious);
        else
            t->MoveNode(n, parent, parent.IsNothing() ? tree::tvwLast : tree::tvwChild);
    }
    // Puts the node back, keeps it selected and reports the failed store.
    [[noreturn]] void undo(tree::TreeModel* t, const tree::Node& n, const QString& why) const
    {
        restore(t, n);
        t->SetSelectedItem(n);
        rt::Raise(rt::errDatabase, why);
    }
};

// Rewrites the path of the group and of every stored sub-group below it:
// each row's RelKey is its parent's, a comma and its own ID. A row met twice
// is written once; meeting the group itself again (its new parent lies in
// its own stored subtree) refuses the move.
bool RewritePaths(db::Connection* c, const QString& table, long id, long parentID, QString& why)
{
    db::RecordsetPtr probe =
        c->OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=?"), QVariantList{qlonglong(id)});
    if (!probe)
        return false;
    if (probe->FieldIndex(QStringLiteral("RelKey")) < 0)
        return true;
    QString base;
    if (parentID != 0) {
        db::RecordsetPtr prow = c->OpenRecordset(QStringLiteral("Select RelKey From ") + table + QStringLiteral(" Where ID=?"),
                                                 QVariantList{qlonglong(parentID)});
        if (!prow)
            return false;
        if (!prow->Eof())
            base = prow->Text(QStringLiteral("RelKey"));
    }
    QSet<long> seen{id};
    std::vector<std::pair<long, QString>> todo{{id, base + u',' + QString::number(id)}};
    while (!todo.empty()) {
        const auto [row, path] = todo.back();
        todo.pop_back();
        if (!c->Execute(QStringLiteral("Update ") + table + QStringLiteral(" Set RelKey=? Where ID=?"),
                        QVariantList{path, qlonglong(row)}))
            return false;
        db::RecordsetPtr kids = c->OpenRecordset(QStringLiteral("Select ID From ") + table + QStringLiteral(" Where ParentID=?"),
                                                 QVariantList{qlonglong(row)});
        if (!kids)
            return false;
        for (; !kids->Eof(); kids->MoveNext()) {
            const long kid = long(kids->Value(0).toLongLong());
            if (kid == id) {
                why = QStringLiteral("the new parent %1 lies below group %2 in %3").arg(parentID).arg(id).arg(table);
                return false;
            }
            if (seen.contains(kid))
                continue;
            seen.insert(kid);
            todo.emplace_back(kid, path + u',' + QString::number(kid));
        }
    }
    return true;
}

} // namespace

QPointer<QObject>& gobjDragSource()
{
    static QPointer<QObject> source;
    return source;
}

void IndexMove(tree::TreeModel* t, db::Connection* c, int direction)
{
    try {
        tree::Node d = MoveTarget(t, c);
        if (d.IsNothing())
            return;
        long newParent = 0;
        const Place before(d);
        if (direction >= 1) {
            tree::Node q = d.Parent();
            if (q.IsNothing())
                return;
            tree::Node above = q.Parent();
            newParent = above.IsNothing() ? 0 : IdOf(above);
            t->MoveNode(d, q, tree::tvwNext);
        } else {
            tree::Node r = PreviousGroup(d);
            if (r.IsNothing())
                return;
            newParent = IdOf(r);
            t->MoveNode(d, r, tree::tvwChild);
        }
        const QString table = TableOf(t);
        const long id = IdOf(d);
        QString why;
        const bool stored = [&] {
            db::Transaction trans(*c);
            return c->Execute(QStringLiteral("Update ") + table + QStringLiteral(" Set ParentID=? Where ID =?"),
                              QVariantList{qlonglong(newParent), qlonglong(id)}) &&
                   RewritePaths(c, table, id, newParent, why) && IndexPlaceOrderNo(t, d, c) && trans.Commit();
        }();
        if (!stored)
            before.undo(t, d, why.isEmpty() ? c->LastError() : why);
        t->SetSelectedItem(d);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("IndexMove"));
    }
}

void IndexMoveUpDown(tree::TreeModel* t, db::Connection* c, int direction)
{
    try {
        tree::Node d = MoveTarget(t, c);
        if (d.IsNothing())
            return;
        tree::Node other = direction < 1 ? PreviousGroup(d) : NextGroup(d);
        if (other.IsNothing())
            return;
        const Place before(d);
        t->MoveNode(d, other, direction < 1 ? tree::tvwPrevious : tree::tvwNext);
        if (!IndexSaveOrderNo(t, d, c))
            before.undo(t, d, c->LastError());
        t->SetSelectedItem(d);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("IndexMoveUpDown"));
    }
}

void IndexDragOver(tree::TreeModel* t, double x, double y, int& effect)
{
    try {
        if (!t)
            return;
        tree::Node target = t->HitTest(x, y);
        QObject* source = gobjDragSource().data();
        if (!target.IsNothing() && !source)
            return;
        auto* grid = qobject_cast<grid::GridModel*>(source);
        tree::Node listed = t->SelectedItem();
        const bool allowed = !target.IsNothing() && IsGroupNodeKey(target.Key()) && target.Key() != u"0K" &&
                             (listed.IsNothing() || target.Key() != listed.Key()) && grid &&
                             grid->Row() >= grid->FixedRows();
        if (allowed) {
            effect = tree::vbDropEffectMove;
            t->SetDropHighlight(target);
        } else {
            effect = tree::vbDropEffectNone;
            t->SetDropHighlight(tree::Node());
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("IndexDragOver"));
    }
}

QString GetNodeChildIndexS(const tree::Node& node)
{
    try {
        if (node.IsNothing())
            return QStringLiteral("0");
        QString out;
        for (tree::Node ch = node.Child(); !ch.IsNothing(); ch = ch.Next())
            if (IsGroupNodeKey(ch.Key()))
                out += GetNodeChildIndexS(ch) + u',';
        return out + QString::number(IdOf(node));
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("GetNodeChildIndexS"));
        return QStringLiteral("0");
    }
}
