/*
 * Fills a tree with groups and their members from database tables, and finds, ticks, folds and
 * clears its nodes. The tree's Tag names the group table, and node keys carry the row numbers:
 * "5K" is group 5, "5K34C" is member 34 under it, and "5K\rT" is an empty placeholder below group
 * 5. A placeholder means that the level has not been read; LoadIndex and LoadIndexEx swap it for
 * the real rows and do nothing when it is gone. Searching for a group that is not shown loads its
 * ancestors from the top down, then looks again. Loader errors end in rt::Err() and the error log,
 * not at the caller.
 */
#include "trees/forms/TreeIndex.h"
#include "controls/forms/frmPubRes.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/SoftParm.h"
#include "core/SysParm.h"
#include "platform/db/Connection.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/tree/TreeModel.h"
#include "platform/ui/Dialogs.h"
#include "records/forms/dlgInputDB.h"
#include "security/Permissions.h"
#include "trees/GroupTree.h"
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <cmath>

namespace {

const char* const kModule = "mdlIndex";

// The caller must put the table name in the Tag before calling a loader that reads it;
// LoadIndexChild takes its table as an argument instead.
QString TableOf(tree::TreeModel* t) { return t->Tag().toString(); }

// An id list as the product parameters and the group rights give it ("1,5,9").
bool PlainIdList(const QString& list)
{
    // Takes "1, 5,-9" and refuses "1,,5" or "1 Or 1". The list is pasted into the SQL text, so
    // nothing but whole numbers and commas may pass.
    static const QRegularExpression re(QStringLiteral("^\\s*-?\\d+(\\s*,\\s*-?\\d+)*\\s*$"));
    return re.match(list).hasMatch();
}

// Called inside each loader's try block, so a missing tree or connection or a malformed list
// becomes a log entry. An empty list passes and means no restriction.
void CheckArgs(tree::TreeModel* t, db::Connection* c, const QString& idList)
{
    if (!t || !c)
        rt::Raise(rt::errObjectRequired);
    if (!idList.isEmpty() && !PlainIdList(idList))
        rt::Raise(rt::errInvalidCall, QStringLiteral("id list: ") + idList);
    // A tree without pictures of its own shows the group-tree pictures
    // (pictures need the window system: none without it).
    if (!t->ImageList() && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        t->SetImageList(&frmPubRes::imgTreeIcons());
}

// Goes through text and Val, so an empty field gives 0, and a fraction is rounded to the nearest
// integer.
long long RowID(const db::RecordsetPtr& rs, const QString& field = QStringLiteral("ID"))
{
    return (long long)std::nearbyint(rt::Val(rs->Text(field)));
}

// The number must come first: NodeKeyID gets it back by reading the leading digits, so "12K" gives
// 12.
QString GroupKey(long long id) { return QString::number(id) + QStringLiteral("K"); }

// Reads the depth that LoadIndex stores in the Tag. No parent counts as 0, so top groups get 1 and
// their children 2. LoadIndexEx and LoadIndexAll store other numbers there, which are not depths.
int LevelOf(const tree::Node& n) { return n.IsNothing() ? 0 : int(rt::Val(n.Tag().toString())); }

// The placeholder child of a node, or a null node when its level is loaded.
tree::Node PlaceholderOf(const tree::Node& parent)
{
    const QString temp = GetTempNodeKey(parent.Key());
    for (tree::Node n = parent.Child(); !n.IsNothing(); n = n.Next())
        if (n.Key() == temp)
            return n;
    return {};
}

// The child has no text; it is there so that a group whose rows are still unread has something to
// unfold.
void AddPlaceholder(tree::TreeModel* t, const tree::Node& n)
{
    t->Nodes().Add(n, tree::tvwChild, GetTempNodeKey(n.Key()), QString());
}

// The condition as the loaders append it: after one blank when it starts with
// "and", else after " And "; nothing for blanks.
QString ConditionPiece(const QString& trimmed)
{
    if (trimmed.isEmpty())
        return {};
    // "and IsHide=0" becomes " and IsHide=0", while "IsHide=0" becomes " And IsHide=0". The caller
    // must trim first, since only the first three characters are compared, and must already have a
    // Where in its statement.
    if (trimmed.left(3).compare(QStringLiteral("and"), Qt::CaseInsensitive) == 0)
        return QStringLiteral(" ") + trimmed;
    return QStringLiteral(" And ") + trimmed;
}

tree::Node AddGroupNode(tree::TreeModel* t, const tree::Node& parent, const QString& key, const QString& text,
                        const QVariant& tag)
{
    tree::Node n = parent.IsNothing() ? t->Nodes().Add(tree::Node(), tree::tvwLast, key, text, 1)
                                      : t->Nodes().Add(parent, tree::tvwChild, key, text, 1, 2);
    n.SetTag(tag);
    return n;
}

// Costs one more query for each group shown. A failed query raises instead of answering false,
// which would make the group look like a leaf.
bool HasChildRows(db::Connection* c, const QString& table, long long id)
{
    db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ParentID =") +
                                           QString::number(id) + QStringLiteral(" Order By OrderNo "));
    if (!rs)
        rt::Raise(rt::errDatabase, c->LastError());
    return rs->RecordCount() >= 1;
}

// The statement of one level of LoadIndexEx / LoadIndexAll.
QString ExLevelSql(const QString& table, const tree::Node& parent, long id, const QString& idList)
{
    // The first case that fits wins: a parent node overrides id, and id overrides the list. The
    // list limits top groups only, so the children of a listed group are all read.
    const QString from = QStringLiteral("Select * From ") + table;
    if (!parent.IsNothing())
        return from + QStringLiteral(" Where ParentID =") + QString::number(NodeKeyID(parent.Key())) +
               QStringLiteral(" Order By OrderNo ");
    if (id != 0)
        return from + QStringLiteral(" Where ID = ") + QString::number(id) + QStringLiteral(" Order By OrderNo");
    if (idList.isEmpty())
        return from + QStringLiteral(" Where ParentID = 0 Order By OrderNo");
    return from + QStringLiteral(" Where ParentID = 0 And ID In (") + idList + QStringLiteral(")  Order By OrderNo");
}

// Code and name are joined without a separator, "01" and "Pumps" giving "01Pumps"; LoadIndex puts
// a "|" between them.
QString ExText(const db::RecordsetPtr& rs, bool showCode)
{
    const QString name = rs->Text(QStringLiteral("Name"));
    return showCode ? rs->Text(QStringLiteral("Code")) + name : name;
}

// One hook for the whole program, created on first use. Until SetGoodsOrderBy fills it, it tests
// as false and LoadIndexChild orders by ID.
std::function<QString()>& GoodsOrderHook()
{
    static std::function<QString()> hook;
    return hook;
}

} // namespace

// Every loader must build and look for the placeholder through this function, as its key is the
// only mark of an unread level.
QString GetTempNodeKey(const QString& key) { return key + QStringLiteral("\rT"); }

bool IsTempNodeKey(const QString& key) { return key.endsWith(QStringLiteral("\rT")); }

// Gives the group number for every kind of key: "5K", "5K34C" and "5K\rT" all give 5. NodeMemberID
// reads the member's own number.
long NodeKeyID(const QString& key) { return long(rt::Val(key)); }

long NodeMemberID(const QString& key)
{
    // Only a full member key matches: "5K34C" gives 34, while the group key "5K" and a placeholder
    // key give 0.
    static const QRegularExpression re(QStringLiteral("^-?\\d+K(-?\\d+)C$"));
    const auto m = re.match(key);
    return m.hasMatch() ? m.captured(1).toLong() : 0;
}

void LoadIndex(tree::TreeModel* t, db::Connection* c, const tree::Node& parent, long id, int showCode,
               const QString& idList, const QString& condition)
{
    // The other overload writes to its showCode and condition arguments. These locals take the
    // changes, and their types make the call below pick that overload.
    bool code = showCode != 0;
    QString cond = condition;
    LoadIndex(t, c, parent, id, code, idList, cond);
}

// Reads one level: the top groups when parent is null, else the children of parent. On return
// condition is trimmed, and showCode may have been turned off. Nodes already in the tree stay, so
// a caller that wants a fresh tree clears it first.
void LoadIndex(tree::TreeModel* t, db::Connection* c, const tree::Node& parent, long id, bool& showCode,
               const QString& idList, QString& condition)
{
    QString table, sql;
    try {
        CheckArgs(t, c, idList);
        table = TableOf(t);
        const QString from = QStringLiteral("Select * From ") + table;
        if (parent.IsNothing()) {
            if (id != 0)
                sql = from + QStringLiteral(" Where ID = ") + QString::number(id) + QStringLiteral(" ");
            else if (idList.isEmpty())
                sql = from + QStringLiteral(" Where ParentID = 0");
            else
                sql = from + QStringLiteral(" Where ParentID = 0 And ID In (") + idList + QStringLiteral(") ");
        } else {
            // A group without child rows never got a placeholder, so it also leaves here without a
            // query.
            tree::Node temp = PlaceholderOf(parent);
            if (temp.IsNothing())
                return; // the level is loaded already
            t->Nodes().Remove(temp);
            // Unlike in ExLevelSql, the id list also limits the levels below the top here.
            const QString n = QString::number(NodeKeyID(parent.Key()));
            sql = idList.isEmpty() ? from + QStringLiteral(" Where ParentID =") + n
                                   : from + QStringLiteral(" Where ParentID = ") + n + QStringLiteral(" And ID In (") +
                                         idList + QStringLiteral(") ");
        }
        // The trimmed text goes back to the caller, and ConditionPiece needs it without leading
        // blanks.
        condition = condition.trimmed();
        sql += ConditionPiece(condition) + QStringLiteral(" Order By OrderNo");
        db::RecordsetPtr rs = c->OpenRecordset(sql);
        if (!rs)
            rt::Raise(rt::errDatabase, c->LastError());
        // A table without codes shows names, and the caller learns it.
        if (showCode && !rs->HasField(QStringLiteral("Code")))
            showCode = false;
        // One tag serves the whole level, since its rows share a parent.
        const int tag = LevelOf(parent) + 1;
        for (; !rs->Eof(); rs->MoveNext()) {
            const long long rowID = RowID(rs);
            const QString key = GroupKey(rowID);
            if (t->Nodes().Exists(key)) {
                // Shown already (a second load, or a group that is its own
                // ancestor): skipped whole.
                showCode = false;
                continue;
            }
            const QString name = rs->Text(QStringLiteral("Name"));
            tree::Node n = AddGroupNode(t, parent, key, showCode ? rs->Text(QStringLiteral("Code")) + u'|' + name : name, tag);
            // The placeholder is added only when there are rows below, so a leaf does not look as
            // if it could be unfolded.
            if (HasChildRows(c, table, rowID))
                AddPlaceholder(t, n);
        }
        // The placeholder is gone by now, so a LoadIndex that the expansion sets off for the same
        // parent returns at once.
        if (!parent.IsNothing())
            parent.SetExpanded(true);
    } catch (const std::exception& e) {
        // Nothing is thrown on: the caller sees a normal return and can learn of the failure only
        // from rt::Err(). Nodes added before the error stay.
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("LoadIndex"),
                      QStringLiteral("ndParent strTableName=") + table + QStringLiteral("strSql: ") + sql);
    }
}

// Like LoadIndex, but without a condition, and every group gets a placeholder whether or not it
// has children. That saves a query per row; a leaf looks unfoldable until its level is read and
// found empty.
void LoadIndexEx(tree::TreeModel* t, db::Connection* c, const tree::Node& parent, long id, int showCode,
                 const QString& idList)
{
    try {
        CheckArgs(t, c, idList);
        if (!parent.IsNothing()) {
            tree::Node temp = PlaceholderOf(parent);
            if (temp.IsNothing())
                return;
            t->Nodes().Remove(temp);
        }
        db::RecordsetPtr rs = c->OpenRecordset(ExLevelSql(TableOf(t), parent, id, idList));
        if (!rs)
            rt::Raise(rt::errDatabase, c->LastError());
        for (; !rs->Eof(); rs->MoveNext()) {
            const long long rowID = RowID(rs);
            // Top groups are tagged 0 and lower ones with their own row number, so code that reads
            // the Tag must know which loader built the tree.
            tree::Node n = AddGroupNode(t, parent, GroupKey(rowID), ExText(rs, showCode != 0),
                                        parent.IsNothing() ? QVariant(0) : QVariant(rowID));
            AddPlaceholder(t, n);
        }
        if (!parent.IsNothing())
            parent.SetExpanded(true);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("LoadIndexEx"), QStringLiteral("ndParent"));
    }
}

namespace {

// One level of LoadIndexAll and, depth first, everything below it. A key
// already in the tree (a group that is its own ancestor) ends the load.
void LoadAllLevel(tree::TreeModel* t, db::Connection* c, const tree::Node& parent, long id, bool showCode,
                  const QString& idList)
{
    // This recordset stays open while the levels below are read, so a deep tree holds one open
    // recordset per level.
    db::RecordsetPtr rs = c->OpenRecordset(ExLevelSql(TableOf(t), parent, id, idList));
    if (!rs)
        rt::Raise(rt::errDatabase, c->LastError());
    for (; !rs->Eof(); rs->MoveNext()) {
        const long long rowID = RowID(rs);
        tree::Node n = AddGroupNode(t, parent, GroupKey(rowID), ExText(rs, showCode),
                                    parent.IsNothing() ? QVariant(0) : QVariant(rowID));
        // The id and the list can be left blank because ExLevelSql ignores both once there is a
        // parent.
        LoadAllLevel(t, c, n, 0, false, QString());
        // Lets the window answer during a long load. Event handlers can therefore run while the
        // tree is only partly filled.
        rt::DoEvents();
    }
    rs->Close();
    if (!parent.IsNothing())
        parent.SetExpanded(true);
}

} // namespace

void LoadIndexAll(tree::TreeModel* t, db::Connection* c, const tree::Node& parent, long id, int showCode,
                  const QString& idList)
{
    try {
        CheckArgs(t, c, idList);
        if (!parent.IsNothing()) {
            tree::Node temp = PlaceholderOf(parent);
            // A missing placeholder does not end the load here, unlike in LoadIndexEx: a parent
            // without one is still read with everything below it.
            if (!temp.IsNothing())
                t->Nodes().Remove(temp);
        }
        LoadAllLevel(t, c, parent, id, showCode != 0, idList);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("LoadIndexAll"), QStringLiteral("ndParent"));
    }
}

// The text returned is appended to the statement as it stands, so it must be a whole "Order By"
// clause. Passing an empty function brings back the order by ID.
void SetGoodsOrderBy(std::function<QString()> orderBy) { GoodsOrderHook() = std::move(orderBy); }

// Adds the members of one group below its node. Without a parent it does nothing and reports
// nothing. It neither looks for a placeholder nor removes one.
void LoadIndexChild(tree::TreeModel* t, db::Connection* c, const QString& table, const QString& groupField,
                    const tree::Node& parent, int showCode, const QString& textField, const QString& codeField)
{
    try {
        if (parent.IsNothing())
            return;
        CheckArgs(t, c, QString());
        const QString lower = table.toLower();
        QString sql;
        // A table argument holding both words is taken as a finished statement and run unchanged;
        // groupField, the parent's number and the ordering then play no part.
        if (lower.contains(QStringLiteral("from")) && lower.contains(QStringLiteral("select"))) {
            sql = table;
        } else {
            sql = QStringLiteral("Select * From ") + table + QStringLiteral(" Where ") + groupField + QStringLiteral(" =") +
                  QString::number(NodeKeyID(parent.Key())) + QStringLiteral("  ");
            if (lower == u"pub_cjb")
                sql += GoodsOrderHook() ? GoodsOrderHook()() : QStringLiteral(" Order By ID");
            else
                sql += QStringLiteral("  Order By OrderNo");
        }
        db::RecordsetPtr rs = c->OpenRecordset(sql);
        if (!rs)
            rt::Raise(rt::errDatabase, c->LastError());
        for (; !rs->Eof(); rs->MoveNext()) {
            // With showCode the text is "01|Pump" and textField is not used; a codeField holding
            // X9 makes it "01|Pump[X9]".
            QString text = showCode ? rs->Text(QStringLiteral("Code")) + u'|' + rs->Text(QStringLiteral("Name"))
                                    : rs->Text(textField);
            if (!codeField.isEmpty())
                text += u'[' + rs->Text(codeField) + u']';
            // The parent's key comes first, so the same row can stand under two groups: row 34 is
            // "5K34C" under group 5 and "6K34C" under group 6. A repeated load under one group
            // skips the rows already shown.
            const QString key = parent.Key() + QString::number(RowID(rs)) + u'C';
            if (t->Nodes().Exists(key))
                continue;
            tree::Node n = t->Nodes().Add(parent, tree::tvwChild, key, text, 1, 2);
            n.SetTag(rs->HasField(QStringLiteral("Code")) ? rs->Text(QStringLiteral("Code")) : QString());
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("LoadIndexChild"), QStringLiteral("ndParent"));
    }
}

bool IsExistRsField(const db::Recordset* rs, const QString& name)
{
    if (!rs)
        return false;
    try {
        for (int i = 0; i < rs->FieldCount(); ++i)
            if (rs->FieldName(i).compare(name, Qt::CaseInsensitive) == 0)
                return true;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("IsExistRsField"));
    }
    return false;
}

namespace {

// Walks positions 1 .. the count at the start; a position beyond the last
// node (the walk removed or moved nodes) is passed over.
template <typename F>
void WalkPositions(tree::TreeModel* t, const char* proc, F&& step, bool backwards = false)
{
    if (!t)
        return;
    try {
        const int count = t->Nodes().Count();
        for (int k = 1; k <= count; ++k) {
            // With three nodes a backwards walk visits 3, 2, 1. The count is compared again before
            // each step because an earlier step may have shortened the list.
            const int i = backwards ? count - k + 1 : k;
            if (i > t->Nodes().Count())
                continue;
            step(t->Nodes().Item(i));
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QString::fromLatin1(proc));
    }
}

} // namespace

namespace {

// Every node ends expanded, also the nodes that the expansions load (a walk
// over the starting count only would leave the later ones folded). Each key
// is in the tree once, so the walk ends with the table's groups.
void ExpandEvery(tree::TreeModel* t, const char* proc)
{
    if (!t)
        return;
    try {
        // The count is read anew on each turn, so nodes added by an expansion are visited too.
        for (int i = 1; i <= t->Nodes().Count(); ++i) {
            const tree::Node n = t->Nodes().Item(i);
            if (!n.Expanded() && n.Children() > 0)
                n.SetExpanded(true);
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QString::fromLatin1(proc));
    }
}

} // namespace

void ExpandNode(tree::TreeModel* t) { ExpandEvery(t, "ExpandNode"); }

void ExpandNodeAll(tree::TreeModel* t) { ExpandEvery(t, "ExpandNodeAll"); }

void ColapseNode(tree::TreeModel* t)
{
    WalkPositions(t, "ColapseNode", [](const tree::Node& n) { n.SetExpanded(false); });
}

void ClearTreeNodes(tree::TreeModel* t)
{
    // Backwards, because a removal shifts the later positions: going forwards over three top
    // nodes, removing the first would make the old third the second, and the old second would be
    // passed over.
    WalkPositions(t, "ClearTreeNodes", [t](const tree::Node& n) { t->Nodes().Remove(n); }, true);
}

QString GetSelectNodeIndex(tree::TreeModel* t)
{
    QStringList ids;
    WalkPositions(t, "GetSelectNodeIndex", [&](const tree::Node& n) {
        // The number is the group's, even for a ticked member: with "5K" and "5K34C" both ticked
        // the result is "5,5".
        if (n.Checked())
            ids << QString::number(NodeKeyID(n.Key()));
    });
    return ids.join(u',');
}

void SetSelectNodeIndex(tree::TreeModel* t, const QString& idList)
{
    // The commas at both ends make each number match whole: in ",1,15," a search for ",5," finds
    // nothing. Blanks in the list would prevent a match. Nodes not listed keep their tick, so
    // clear old ticks first if they must go.
    const QString list = u',' + idList + u',';
    WalkPositions(t, "SetSelectNodeIndex", [&](const tree::Node& n) {
        if (list.contains(u',' + QString::number(NodeKeyID(n.Key())) + u','))
            n.SetChecked(true);
    });
}

void SelectTree(tree::TreeModel* t, const QString& key)
{
    // Case does not matter. "selall" ticks, "unselall" clears, and "unsel" reverses each node;
    // another word changes nothing.
    const QString k = key.toLower();
    if (k != u"selall" && k != u"unselall" && k != u"unsel")
        return;
    WalkPositions(t, "SelectTree", [&](const tree::Node& n) {
        if (k == u"selall")
            n.SetChecked(true);
        else if (k == u"unselall")
            n.SetChecked(false);
        else
            n.SetChecked(!n.Checked());
    });
}

// Compares keys exactly, case included, one node after another. An error counts as not found and
// is not logged.
bool IsExistNode(const QString& key, tree::TreeModel* t)
{
    if (!t)
        return false;
    try {
        for (int i = 1; i <= t->Nodes().Count(); ++i)
            if (t->Nodes().Item(i).Key() == key)
                return true;
    } catch (const std::exception&) {
    }
    return false;
}

// Finding a node also selects it, so this is no mere lookup. A group that is not in the tree gives
// a null node without a log entry.
tree::Node FindNode(tree::TreeModel* t, long id)
{
    if (!t)
        return {};
    try {
        const QString key = GroupKey(id);
        if (!IsExistNode(key, t))
            return {};
        tree::Node n = t->Nodes().Item(key);
        n.SetSelected(true);
        return n;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("FindNode"));
        return {};
    }
}

void LoadParentNodes(db::Connection* c, tree::TreeModel* t, long id, const QString& condition, long loaderMode)
{
    try {
        if (!t || !c)
            rt::Raise(rt::errObjectRequired);
        const QStringList ancestors = GetParentIndexS(c, id, TableOf(t)).split(u',', Qt::SkipEmptyParts);
        // GetParentIndexS lists the nearest parent first, so the walk runs from the end. For group
        // 9 under 5 under 1 the list is "5,1": loading below 1 brings in node 5, and loading below
        // 5 brings in 9.
        for (int i = ancestors.size() - 1; i >= 0; --i) {
            const long a = ancestors[i].toLong();
            // Ancestors above the tree's own top, as when it was loaded from a single id, are
            // passed over.
            if (!IsExistNode(GroupKey(a), t))
                continue;
            tree::Node n = FindNode(t, a);
            if (loaderMode == 1) {
                LoadIndexEx(t, c, n, 0, 0, QString());
            } else {
                // Fresh copies for each level, since LoadIndex may change both. Mode 1 has no use
                // for the condition.
                bool code = false;
                QString cond = condition;
                LoadIndex(t, c, n, 0, code, QString(), cond);
            }
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("LoadParentNodes"));
    }
}

tree::Node FindNodeByDB(db::Connection* c, tree::TreeModel* t, long id, const QString& condition, long loaderMode)
{
    tree::Node n = FindNode(t, id);
    if (!n.IsNothing())
        return n;
    // The second search still gives a null node when the group is not in the table or the
    // condition leaves it out. The ancestors loaded on the way stay in the tree, the last one
    // found being selected.
    LoadParentNodes(c, t, id, condition, loaderMode);
    return FindNode(t, id);
}

// Looks up the row named like the user's group. An invalid QVariant stands for no default: the
// setting is not 1, there is no connection, no row matches or the query failed. Callers should
// test isValid() and not compare with 0.
QVariant GetDftDeptGroupID(const QString& table)
{
    if (ParmSet().UseDftDept != 1)
        return {};
    db::Connection* c = gDbAdo();
    if (!c)
        return {};
    try {
        db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral("  Where Name=?"),
                                               {gstrUserGroupName()});
        if (!rs || rs->RecordCount() < 1)
            return {};
        // The statement has no ordering, so when several rows share the name, whichever the
        // database returns first is taken.
        return QVariant::fromValue<qlonglong>(RowID(rs));
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("GetDftDeptGroupID"));
        return {};
    }
}
