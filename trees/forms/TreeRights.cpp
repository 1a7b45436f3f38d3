#include "trees/forms/TreeRights.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/SoftParm.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Error.h"
#include "platform/tree/TreeModel.h"
#include "platform/ui/Dialogs.h"
#include "security/Permissions.h"
#include "trees/forms/TreeIndex.h"

namespace {

const char* const kModule = "mdlIndex";

// The stored text of the ticked groups in node order: "|3|12|", "|" for
// none, and the empty text (every group, also those added later) when every
// group of the tree is ticked.
QString TickedList(tree::TreeModel* groupTree)
{
    QString list = QStringLiteral("|");
    int groups = 0, ticked = 0;
    for (int i = 1; i <= groupTree->Nodes().Count(); ++i) {
        const tree::Node n = groupTree->Nodes().Item(i);
        if (IsTempNodeKey(n.Key()))
            continue;
        ++groups;
        if (n.Checked()) {
            ++ticked;
            list += QString::number(NodeKeyID(n.Key())) + u'|';
        }
    }
    return groups > 0 && ticked == groups ? QString() : list;
}

QVariantList RowKey(long user, long base)
{
    return {QVariant::fromValue<qlonglong>(user), QVariant::fromValue<qlonglong>(base + SoftParm().SoftID)};
}

} // namespace

long GroupRightsUser(tree::TreeModel* userTree, long userID)
{
    if (userID >= 1 || !userTree)
        return userID;
    const QString key = userTree->SelectedItem().IsNothing() ? QString() : userTree->SelectedItem().Key();
    const long member = NodeMemberID(key);
    return member != 0 ? member : NodeKeyID(key);
}

void LoadUserGroupPerm(tree::TreeModel* userTree, tree::TreeModel* groupTree, long base, long userID)
{
    try {
        if (!userTree || !groupTree)
            return;
        const tree::Node sel = userTree->SelectedItem();
        if (sel.IsNothing() || sel.Children() > 0)
            return;
        const long user = GroupRightsUser(userTree, userID);
        for (int i = 1; i <= groupTree->Nodes().Count(); ++i)
            groupTree->Nodes().Item(i).SetChecked(false);
        db::Connection* c = gDbAdo();
        if (!c)
            rt::Raise(rt::errObjectRequired);
        db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From Sys_Permission Where UserID=? And RoleID=?"),
                                               RowKey(user, base));
        if (!rs)
            rt::Raise(rt::errDatabase, c->LastError());
        const QString list = rs->Eof() ? QString() : rs->Text(QStringLiteral("PermString"));
        // No row or an empty list: every group, shown as every group ticked.
        const bool all = list.isEmpty();
        for (int i = 1; i <= groupTree->Nodes().Count(); ++i) {
            const tree::Node n = groupTree->Nodes().Item(i);
            n.SetChecked(!IsTempNodeKey(n.Key()) &&
                         (all || list.contains(u'|' + QString::number(NodeKeyID(n.Key())) + u'|')));
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("LoadUserGroupPerm"));
    }
}

bool IsRightsUserChosen(const tree::Node& sel)
{
    if (sel.IsNothing()) {
        ui::MsgBox(QStringLiteral("请选定要保存的用户！"), ui::vbExclamation);
        return false;
    }
    if (sel.Children() > 0) {
        ui::MsgBox(QStringLiteral("请选定要授权的用户"), ui::vbExclamation);
        return false;
    }
    return true;
}

bool SaveUserGroupPerm(tree::TreeModel* userTree, tree::TreeModel* groupTree, long base, long userID)
{
    try {
        if (!userTree || !groupTree)
            return false;
        if (!IsRightsUserChosen(userTree->SelectedItem()))
            return false;
        const long user = GroupRightsUser(userTree, userID);
        const QString list = TickedList(groupTree);
        db::Connection* c = gDbAdo();
        if (!c)
            rt::Raise(rt::errObjectRequired);
        const QVariantList key = RowKey(user, base);
        {
            db::Transaction trans(*c);
            db::RecordsetPtr rs =
                c->OpenRecordset(QStringLiteral("Select ID From Sys_Permission Where UserID=? And RoleID=?"), key);
            if (!rs)
                rt::Raise(rt::errDatabase, c->LastError());
            bool ok;
            if (rs->Eof()) {
                // The table numbers its rows itself.
                ok = c->Execute(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (?, ?, ?)"),
                                key + QVariantList{list});
            } else {
                ok = c->Execute(QStringLiteral("Update Sys_Permission Set PermString=? Where UserID=? And RoleID=?"),
                                QVariantList{list} + key);
            }
            if (!ok || !trans.Commit())
                rt::Raise(rt::errDatabase, c->LastError());
        }
        ui::MsgBox(QStringLiteral("已经成功保存！"), ui::vbInformation);
        InitUserGroupPerm(base, user);
        return true;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("SaveUserGroupPerm"));
        return false;
    }
}
