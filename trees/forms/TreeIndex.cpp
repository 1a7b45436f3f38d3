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
