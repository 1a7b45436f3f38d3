#include "trees/forms/TreeIndex.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/SoftParm.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/tree/TreeModel.h"
#include "platform/ui/Dialogs.h"
#include "records/forms/dlgInputDB.h"
#include "security/Permissions.h"
#include "trees/GroupTree.h"
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <map>
#include <vector>

namespace {

const char* const kModule = "mdlIndex";

QString TableOf(tree::TreeModel* t) { return t->Tag().toString(); }

// An id list as the product parameters give it ("1,5,9"): plain numbers only.
bool PlainIdList(const QString& list)
{
    static const QRegularExpression re(QStringLiteral("^\\s*-?\\d+(\\s*,\\s*-?\\d+)*\\s*$"));
    return re.match(list).hasMatch();
}

QString NodeText(const db::RecordsetPtr& rs, int showCode)
{
    const QString name = rs->Text(QStringLiteral("Name"));
    return showCode ? rs->Text(QStringLiteral("Code")) + QStringLiteral(" ") + name : name;
}

void RemovePlaceholder(tree::TreeModel* t, const tree::Node& parent)
{
    if (parent.IsNothing())
        return;
    const QString temp = GetTempNodeKey(parent.Key());
    if (t->Nodes().Exists(temp))
        t->Nodes().Remove(temp);
}

int LevelOf(const tree::Node& n) { return n.IsNothing() ? 0 : int(rt::Val(n.Tag().toString())); }

} // namespace

QString GetTempNodeKey(const QString& key) { return key + QStringLiteral("\rT"); }

long NodeKeyID(const QString& key) { return long(rt::Val(key)); }

void LoadIndex(tree::TreeModel* t, db::Connection* c, const tree::Node& parent, long id, int showCode,
               const QString& idList, const QString& condition)
{
    try {
        if (!t || !c)
            rt::Raise(rt::errObjectRequired);
        if (!idList.isEmpty() && !PlainIdList(idList))
            rt::Raise(rt::errInvalidCall, QStringLiteral("id list: ") + idList);
        const long parentID = parent.IsNothing() ? id : NodeKeyID(parent.Key());
        QString sql = QStringLiteral("Select * From ") + TableOf(t) + QStringLiteral(" Where ParentID =") +
                      QString::number(parentID);
        if (!idList.isEmpty())
            sql += QStringLiteral(" And ID In (") + idList + QStringLiteral(") ");
        if (!condition.isEmpty())
            sql += QStringLiteral(" ") + condition;
        sql += QStringLiteral(" Order By OrderNo");
        db::RecordsetPtr rs = c->OpenRecordset(sql);
        if (!rs)
            rt::Raise(rt::errDatabase, c->LastError());
        RemovePlaceholder(t, parent);
        const int level = LevelOf(parent) + 1;
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString key = rs->Text(QStringLiteral("ID")) + QStringLiteral("K");
            if (t->Nodes().Exists(key))
                continue;
            tree::Node n = t->Nodes().Add(parent, tree::tvwChild, key, NodeText(rs, showCode));
            n.SetTag(level);
            t->Nodes().Add(n, tree::tvwChild, GetTempNodeKey(key), QString());
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("LoadIndex"), t ? TableOf(t) : QString());
    }
}

void LoadIndexAll(tree::TreeModel* t, db::Connection* c, const tree::Node& parent, long id, int showCode,
                  const QString& idList)
{
    try {
        if (!t || !c)
            rt::Raise(rt::errObjectRequired);
        if (!idList.isEmpty() && !PlainIdList(idList))
            rt::Raise(rt::errInvalidCall, QStringLiteral("id list: ") + idList);
        db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From ") + TableOf(t) +
                                               QStringLiteral(" Order By ParentID, OrderNo"));
        if (!rs)
            rt::Raise(rt::errDatabase, c->LastError());
        struct Row { long id; QString key, text; };
        std::map<long, std::vector<Row>> children;
        for (; !rs->Eof(); rs->MoveNext()) {
            const long rowID = long(rt::Val(rs->Text(QStringLiteral("ID"))));
            children[long(rt::Val(rs->Text(QStringLiteral("ParentID"))))].push_back(
                {rowID, QString::number(rowID) + QStringLiteral("K"), NodeText(rs, showCode)});
        }
        QSet<long> tops;
        for (const QString& part : idList.split(u',', Qt::SkipEmptyParts))
            tops.insert(long(rt::Val(part.trimmed())));
        RemovePlaceholder(t, parent);
        QSet<long> seen; // a row that names its own descendant as parent is shown once
        std::function<void(const tree::Node&, long, int, bool)> add = [&](const tree::Node& under, long pid, int level,
                                                                         bool top) {
            auto it = children.find(pid);
            if (it == children.end())
                return;
            for (const Row& r : it->second) {
                if (top && !tops.isEmpty() && !tops.contains(r.id))
                    continue;
                if (seen.contains(r.id) || t->Nodes().Exists(r.key))
                    continue;
                seen.insert(r.id);
                tree::Node n = t->Nodes().Add(under, tree::tvwChild, r.key, r.text);
                n.SetTag(level);
                add(n, r.id, level + 1, false);
            }
        };
        add(parent, parent.IsNothing() ? id : NodeKeyID(parent.Key()), LevelOf(parent) + 1, true);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("LoadIndexAll"), t ? TableOf(t) : QString());
    }
}

void ExpandNode(tree::TreeModel* t)
{
    if (!t)
        return;
    // The count grows while the expansions load children: those are expanded too.
    for (int i = 1; i <= t->Nodes().Count(); ++i) {
        tree::Node n = t->Nodes().Item(i);
        if (n.Children() > 0 && !n.Expanded())
            n.SetExpanded(true);
    }
}

void SelectTree(tree::TreeModel* t, const QString& key)
{
    if (!t)
        return;
    const QString k = key.toLower();
    for (int i = 1; i <= t->Nodes().Count(); ++i) {
        tree::Node n = t->Nodes().Item(i);
        if (k == u"selall")
            n.SetChecked(true);
        else if (k == u"unselall")
            n.SetChecked(false);
        else if (k == u"unsel")
            n.SetChecked(!n.Checked());
    }
}

namespace {

long GroupPermUser(tree::TreeModel* userTree, long userID)
{
    return userID >= 1 ? userID : NodeKeyID(userTree->SelectedItem().Key());
}

} // namespace

void LoadUserGroupPerm(tree::TreeModel* userTree, tree::TreeModel* groupTree, long base, long userID)
{
    try {
        if (!userTree || !groupTree)
            return;
        tree::Node sel = userTree->SelectedItem();
        if (sel.IsNothing() || sel.Children() > 0)
            return;
        const long user = GroupPermUser(userTree, userID);
        for (int i = 1; i <= groupTree->Nodes().Count(); ++i)
            groupTree->Nodes().Item(i).SetChecked(false);
        db::Connection* c = gDbAdo();
        if (!c)
            rt::Raise(rt::errObjectRequired);
        db::RecordsetPtr rs = c->OpenRecordset(
            QStringLiteral("Select * From Sys_Permission Where UserID=? And RoleID=?"),
            QVariantList{qlonglong(user), qlonglong(base + SoftParm().SoftID)});
        if (!rs)
            rt::Raise(rt::errDatabase, c->LastError());
        if (rs->Eof())
            return;
        const QString list = rs->Text(QStringLiteral("PermString"));
        for (int i = 1; i <= groupTree->Nodes().Count(); ++i) {
            tree::Node n = groupTree->Nodes().Item(i);
            n.SetChecked(list.contains(u'|' + QString::number(NodeKeyID(n.Key())) + u'|'));
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("LoadUserGroupPerm"));
    }
}

namespace {

// The checked nodes in tree order (depth first, siblings in order).
void CheckedInOrder(const tree::Node& first, QString& list)
{
    for (tree::Node n = first; !n.IsNothing(); n = n.Next()) {
        if (n.Checked() && !n.Key().endsWith(QStringLiteral("\rT")))
            list += QString::number(NodeKeyID(n.Key())) + u'|';
        if (n.Children() > 0)
            CheckedInOrder(n.Child(), list);
    }
}

tree::Node FirstTop(tree::TreeModel* t)
{
    if (t->Nodes().Count() == 0)
        return {};
    return t->Nodes().Item(1).Root().FirstSibling();
}

} // namespace

bool SaveUserGroupPerm(tree::TreeModel* userTree, tree::TreeModel* groupTree, long base, long userID)
{
    try {
        if (!userTree || !groupTree)
            return false;
        tree::Node sel = userTree->SelectedItem();
        if (sel.IsNothing()) {
            ui::MsgBox(QStringLiteral("请选定要保存的用户！"), ui::vbExclamation);
            return false;
        }
        if (sel.Children() > 0) {
            ui::MsgBox(QStringLiteral("请选定要授权的用户"), ui::vbExclamation);
            return false;
        }
        const long user = GroupPermUser(userTree, userID);
        QString list = QStringLiteral("|");
        CheckedInOrder(FirstTop(groupTree), list);
        db::Connection* c = gDbAdo();
        if (!c)
            rt::Raise(rt::errObjectRequired);
        const qlonglong role = base + SoftParm().SoftID;
        db::Transaction trans(*c);
        db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From Sys_Permission Where UserID=? And RoleID=?"),
                                               QVariantList{qlonglong(user), role});
        if (!rs)
            rt::Raise(rt::errDatabase, c->LastError());
        const bool ok = rs->Eof()
                            ? c->Execute(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (?, ?, ?)"),
                                         QVariantList{qlonglong(user), role, list})
                            : c->Execute(QStringLiteral("Update Sys_Permission Set PermString=? Where UserID=? And RoleID=?"),
                                         QVariantList{list, qlonglong(user), role});
        if (!ok || !trans.Commit())
            rt::Raise(rt::errDatabase, c->LastError());
        ui::MsgBox(QStringLiteral("已经成功保存！"), ui::vbInformation);
        InitUserGroupPerm(base, user);
        return true;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("SaveUserGroupPerm"));
        return false;
    }
}

namespace {

// The selected row's code as the table holds it.
QString CodeOf(db::Connection* c, const QString& table, long id)
{
    db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select Code From ") + table + QStringLiteral(" Where ID=?"),
                                           QVariantList{qlonglong(id)});
    return rs && !rs->Eof() ? rs->Text(QStringLiteral("Code")) : QString();
}

// A name another row of the table has already (the row itself excluded).
bool NameTaken(db::Connection* c, const QString& table, const QString& name, long self)
{
    db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select ID From ") + table +
                                               QStringLiteral(" Where Name=? And ID<>?"),
                                           QVariantList{name, qlonglong(self)});
    if (!rs)
        rt::Raise(rt::errDatabase, c->LastError());
    return !rs->Eof();
}

// The group input dialog: false when the operator cancelled.
bool AskGroup(db::Connection* c, const QString& table, long self, QString& code, QString& name)
{
    return ShowInputDB(QStringLiteral("分组维护"), code, name, [&](const QString&, const QString& n) {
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
}

} // namespace

void IndexAdd(tree::TreeModel* t, db::Connection* c, int)
{
    try {
        if (!t || !c)
            rt::Raise(rt::errObjectRequired);
        if (IsOperDeniedMsg(1034, 2))
            return;
        tree::Node sel = t->SelectedItem();
        if (sel.IsNothing() || sel.Parent().IsNothing()) {
            ui::MsgBox(QStringLiteral("该节点为根节点，不能增加同级节点！"), ui::vbExclamation);
            return;
        }
        const QString table = TableOf(t);
        QString code, name;
        if (!AskGroup(c, table, -1, code, name))
            return;
        tree::Node parent = sel.Parent();
        const long parentID = NodeKeyID(parent.Key());
        db::Transaction trans(*c);
        const int newID = GetNewID(c, table);
        const int order = GetNewID(c, table, QStringLiteral("OrderNo"));
        if (!c->Execute(QStringLiteral("Insert Into ") + table +
                            QStringLiteral(" (ID, ParentID, OrderNo, Code, Name) Values (?, ?, ?, ?, ?)"),
                        QVariantList{newID, qlonglong(parentID), order, code, name}))
            rt::Raise(rt::errDatabase, c->LastError());
        // Tables that keep the path of a row carry it on.
        db::RecordsetPtr rel = c->OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=?"),
                                                QVariantList{qlonglong(parentID)});
        if (rel && rel->FieldIndex(QStringLiteral("RelKey")) >= 0)
            c->Execute(QStringLiteral("Update ") + table + QStringLiteral(" Set RelKey=? Where ID=?"),
                       QVariantList{rel->Eof() ? QString::number(newID)
                                               : rel->Text(QStringLiteral("RelKey")) + u',' + QString::number(newID),
                                    newID});
        if (!trans.Commit())
            rt::Raise(rt::errDatabase, c->LastError());
        tree::Node n = t->Nodes().Add(sel, tree::tvwNext, QString::number(newID) + QStringLiteral("K"), name);
        n.SetTag(LevelOf(sel));
        t->SetSelectedItem(n);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("IndexAdd"));
    }
}

void IndexReName(tree::TreeModel* t, db::Connection* c, const QString& memberTable)
{
    try {
        if (!t || !c)
            rt::Raise(rt::errObjectRequired);
        if (IsOperDeniedMsg(1034, 2))
            return;
        tree::Node sel = t->SelectedItem();
        if (sel.IsNothing())
            return;
        const QString table = TableOf(t);
        const long id = NodeKeyID(sel.Key());
        QString code = CodeOf(c, table, id), name = sel.Text();
        if (!AskGroup(c, table, id, code, name))
            return;
        if (ui::MsgBox(QStringLiteral("确定要保存修改的吗？ "), ui::vbQuestion | ui::vbYesNo) != ui::vbYes)
            return;
        db::Transaction trans(*c);
        bool ok = c->Execute(QStringLiteral("Update ") + table + QStringLiteral(" Set Name =?, Code =? Where ID =?"),
                             QVariantList{name, code, qlonglong(id)});
        if (ok && !memberTable.isEmpty())
            ok = c->Execute(QStringLiteral("Update ") + memberTable + QStringLiteral(" Set GroupName=? Where GroupID=?"),
                            QVariantList{name, qlonglong(id)});
        if (!ok || !trans.Commit())
            rt::Raise(rt::errDatabase, c->LastError());
        sel.SetText(name);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("IndexReName"));
    }
}

void IndexMoveUpDown(tree::TreeModel* t, db::Connection* c, int direction)
{
    try {
        if (!t || !c)
            rt::Raise(rt::errObjectRequired);
        if (IsOperDeniedMsg(1034, 2))
            return;
        tree::Node sel = t->SelectedItem();
        if (sel.IsNothing())
            return;
        tree::Node other = direction < 1 ? sel.Previous() : sel.Next();
        if (other.IsNothing())
            return;
        t->MoveNode(sel, other, direction < 1 ? tree::tvwPrevious : tree::tvwNext);
        const QString table = TableOf(t);
        // The new order of the siblings is stored whole, or the node goes back.
        const bool stored = [&] {
            db::Transaction trans(*c);
            int order = 1;
            for (tree::Node n = sel.FirstSibling(); !n.IsNothing(); n = n.Next(), ++order) {
                if (n.Key().endsWith(QStringLiteral("\rT")))
                    continue;
                if (!c->Execute(QStringLiteral("Update ") + table + QStringLiteral(" Set OrderNo=? Where ID=?"),
                                QVariantList{order, qlonglong(NodeKeyID(n.Key()))}))
                    return false;
            }
            return trans.Commit();
        }();
        if (!stored) {
            const QString why = c->LastError();
            t->MoveNode(sel, other, direction < 1 ? tree::tvwNext : tree::tvwPrevious);
            t->SetSelectedItem(sel);
            rt::Raise(rt::errDatabase, why);
        }
        t->SetSelectedItem(sel);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("IndexMoveUpDown"));
    }
}
