// The rights of the shown subject: the grid and the report tree filled from
// Sys_Roles and Sys_Permission, written back, and ticked or cleared at once.
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/SoftParm.h"
#include "core/SysParm.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/tree/TreeModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/SysColor.h"
#include "security/Permissions.h"
#include "security/forms/dlgPerm.h"
#include "security/forms/dlgPermData.h"
#include "trees/forms/TreeIndex.h"
#include <QRegularExpression>

namespace {

// Grid columns whose key starts with "R" or "r" are the tick columns; the loops below pass over
// other columns.
bool IsCheckKey(const QString& key) { return key.startsWith(u'R', Qt::CaseInsensitive); }
// The number after the first character is the 1-based letter position: "R3" stands for the third
// letter of PermString.
int KeyPosition(const QString& key) { return int(rt::Val(key.mid(1))); }
constexpr qint64 kRed = 255;

bool PlainIdList(const QString& list)
{
    // LoadPerm joins this list into its SQL text, since a single placeholder cannot stand for a
    // whole In list. "1, 2,-3" passes; an empty list, "1,,2" or anything with letters does not.
    static const QRegularExpression re(QStringLiteral("^\\s*-?\\d+(\\s*,\\s*-?\\d+)*\\s*$"));
    return re.match(list).hasMatch();
}

// Every node in tree order (depth first, siblings in order).
void WalkTree(const tree::Node& first, const std::function<void(const tree::Node&)>& visit)
{
    // The loop only moves forward through siblings, so first must be the first of its level or
    // earlier ones are missed. A parent is visited before its children, and a nothing node ends
    // the walk at once.
    for (tree::Node n = first; !n.IsNothing(); n = n.Next()) {
        visit(n);
        if (n.Children() > 0)
            WalkTree(n.Child(), visit);
    }
}

tree::Node FirstTop(tree::TreeModel* t)
{
    // Item(1) need not be a top node or the first one, so the way goes up to its root and then to
    // the first sibling. An empty tree has no item 1 and gives a nothing node.
    return t->Nodes().Count() == 0 ? tree::Node() : t->Nodes().Item(1).Root().FirstSibling();
}

// SavePermission leaves nodes with this key ending out of the report list, even when they are
// checked.
bool IsPlaceholder(const tree::Node& n) { return n.Key().endsWith(QStringLiteral("\rT")); }

} // namespace

// Finds the ID whose Sys_Permission rows apply to the selected subject. For a user it can differ
// from the subject's own ID, namely when the rights come from a template; LoadPerm and
// SavePermission detect that case by comparing the two. For a permission group the function
// returns early and leaves authName and temp untouched, so callers must initialise them. The
// selection must not be empty, which the callers check first.
long dlgPerm::RightsID(QString* authName, long* temp) const
{
    tree::Node sel = treeUser->SelectedItem();
    const long subject = NodeKeyID(sel.Key());
    // A permission group's rights are its own, whatever the mode box says now.
    if (treeUser->Tag().toString() == u"Sys_PermGroup")
        return subject;
    long t = 0;
    QString name;
    const long id = GetPermUserID(subject, &t, &name);
    if (authName)
        *authName = name;
    if (temp)
        *temp = t;
    return id;
}

// Appends one function with the default letters from Sys_Roles. LoadPerm later sets UserID and
// puts saved letters over the defaults. The attached clsPermRow is what marks a row as data: loops
// that load or save skip rows without one.
void dlgPerm::AddFunctionRow(const QString& roleID, const QString& code, const QString& name, const QString& perm)
{
    auto p = std::make_shared<clsPermRow>();
    p->RoleID = roleID;
    p->PermString = perm;
    p->MsgID = long(rt::Val(code));
    const int r = grdPage->AddItem(QString());
    grdPage->SetTextMatrix(r, 0, QString::number(p->MsgID));
    grdPage->SetTextMatrix(r, grdPage->ColIndex(QStringLiteral("Name")), name);
    grdPage->SetRowObject(r, p);
}

// Fills the grid in stages: function rows with their defaults, the subject's saved letters over
// them, ticks and colours from the result, then the select-all row and the report tree. Rows are
// appended and the caption is extended without clearing either, so both must be in their initial
// state before the call.
void dlgPerm::LoadPerm()
{
    try {
        tree::Node sel = treeUser->SelectedItem();
        if (sel.IsNothing())
            return;
        db::Connection* c = gDbAdo();
        if (!c)
            rt::Raise(rt::errObjectRequired);
        QString authName;
        long temp = 0;
        const long subject = NodeKeyID(sel.Key());
        const long rightsID = RightsID(&authName, &temp);
        if (treeUser->Tag().toString() != u"Sys_PermGroup") {
            if (rightsID != subject)
                SetCaption(Caption() + QStringLiteral("-[") + authName + QStringLiteral("]"));
            if (temp == 1)
                SetCaption(Caption() + QStringLiteral("-(权限模板)"));
        }
        const QString index = SoftParm().RoleStrIndex;
        // The check must stay ahead of the query, because the list becomes part of the SQL text
        // there.
        if (!PlainIdList(index))
            rt::Raise(rt::errInvalidCall, QStringLiteral("role index: ") + index);
        db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From Sys_Roles Where  ParentID In (") + index +
                                               QStringLiteral(") Order By ParentID,OrderNo"));
        if (!rs)
            rt::Raise(rt::errDatabase, c->LastError());
        const long rpt = permdata::RptRoleID();
        for (; !rs->Eof(); rs->MoveNext()) {
            const long code = long(rt::Val(rs->Text(QStringLiteral("Code"))));
            // Code 0 marks a heading: it gets no row of its own, and its functions are added at
            // this point, which keeps the grid in tree order. The report object is skipped because
            // its rights are an ID list shown in treeRpt, not letters.
            if (code == 0)
                LoadPermByRoleID(long(rt::Val(rs->Text(QStringLiteral("ID")))), 0);
            else if (code != rpt)
                AddFunctionRow(rs->Text(QStringLiteral("ID")), rs->Text(QStringLiteral("Code")),
                               rs->Text(QStringLiteral("Name")), rs->Text(QStringLiteral("PermString")));
        }
        rs->Close();
        // The subject's own letters over the defaults, in one read.
        db::RecordsetPtr own = c->OpenRecordset(QStringLiteral("Select RoleID, PermString From Sys_Permission Where UserID=? Order By ID"),
                                                QVariantList{qlonglong(rightsID)});
        if (!own)
            rt::Raise(rt::errDatabase, c->LastError());
        QHash<QString, QString> saved;
        for (; !own->Eof(); own->MoveNext()) {
            // Going through a number gives the key the plain digit form, so that it can match the
            // ID text kept in RoleID.
            const QString role = QString::number(qlonglong(rt::Val(own->Text(QStringLiteral("RoleID")))));
            // Rows come ordered by ID, so with duplicates for one role the lowest ID decides.
            if (!saved.contains(role))
                saved.insert(role, own->Text(QStringLiteral("PermString")));
        }
        for (int r = grdPage->FixedRows(); r < grdPage->Rows(); ++r) {
            auto p = grdPage->RowObject<clsPermRow>(r);
            if (!p)
                continue;
            p->UserID = rightsID;
            // A function without a saved row keeps the default letters from Sys_Roles.
            if (auto it = saved.find(p->RoleID); it != saved.end())
                p->PermString = *it;
            for (int col = grdPage->FixedCols(); col < grdPage->Cols(); ++col) {
                const QString key = grdPage->ColKey(col);
                if (!IsCheckKey(key))
                    continue;
                // Only "A" shows as ticked. "AXS" over columns R1 to R3 gives True, False and
                // False, the third with the kRed background. A position past the end of a short
                // string shows as False.
                const QChar letter = permdata::LetterAt(p->PermString, KeyPosition(key));
                grdPage->SetTextMatrix(r, col, letter == u'A' ? QStringLiteral("True") : QStringLiteral("False"));
                if (letter == u'S')
                    grdPage->SetCell(grid::cpBackColor, kRed, r, col);
            }
        }
        // The select-all row stands first.
        const int all = grdPage->AddItem(QString(), grdPage->FixedRows());
        grdPage->SetCell(grid::cpBackColor, ui::SysColor(ui::vbInfoBackground), all, 1, all, grdPage->Cols() - 1);
        grdPage->SetTextMatrix(all, 1, QStringLiteral("全选列"));
        LoadUserRptPerm();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("LoadPerm"));
    }
}

// Adds the functions below one heading, descending into nested headings in OrderNo order. LoadPerm
// starts it with depth 0, after checking the connection.
void dlgPerm::LoadPermByRoleID(long headingID, int depth)
{
    try {
        // A ParentID loop in Sys_Roles would otherwise recurse without end. Depths 0 to 64 run and
        // 65 raises; this same call catches and logs the error, so the levels above go on with
        // their next row.
        if (depth > 64)
            rt::Raise(rt::errInvalidCall, QStringLiteral("role tree cycle at ") + QString::number(headingID));
        db::Connection* c = gDbAdo();
        db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From Sys_Roles Where  ParentID=? Order BY OrderNo"),
                                               QVariantList{qlonglong(headingID)});
        if (!rs)
            rt::Raise(rt::errDatabase, c->LastError());
        const long rpt = permdata::RptRoleID();
        for (; !rs->Eof(); rs->MoveNext()) {
            const long code = long(rt::Val(rs->Text(QStringLiteral("Code"))));
            if (code == 0)
                LoadPermByRoleID(long(rt::Val(rs->Text(QStringLiteral("ID")))), depth + 1);
            else if (code != rpt)
                AddFunctionRow(rs->Text(QStringLiteral("ID")), rs->Text(QStringLiteral("Code")),
                               rs->Text(QStringLiteral("Name")), rs->Text(QStringLiteral("PermString")));
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("LoadPermByRoleID"), QString::number(headingID));
    }
}

void dlgPerm::LoadUserRptPerm()
{
    try {
        if (treeUser->SelectedItem().IsNothing())
            return;
        // For a user who takes a template, this is the template's ID, so the tree shows the
        // template's reports.
        const long rightsID = RightsID(nullptr, nullptr);
        // Clearing comes first because a subject without a report row returns early below and must
        // not keep the ticks of the one shown before.
        for (int i = 1; i <= treeRpt->Nodes().Count(); ++i)
            treeRpt->Nodes().Item(i).SetChecked(false);
        db::Connection* c = gDbAdo();
        if (!c)
            rt::Raise(rt::errObjectRequired);
        db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From Sys_Permission Where UserID=? And RoleID=? "),
                                               QVariantList{qlonglong(rightsID), qlonglong(permdata::RptRoleID())});
        if (!rs)
            rt::Raise(rt::errDatabase, c->LastError());
        if (rs->Eof())
            return;
        const QString list = rs->Text(QStringLiteral("PermString"));
        for (int i = 1; i <= treeRpt->Nodes().Count(); ++i) {
            tree::Node n = treeRpt->Nodes().Item(i);
            // With the list "|3|12|", the nodes whose keys give 3 or 12 are checked and the rest
            // cleared.
            n.SetChecked(permdata::ListHasID(list, NodeKeyID(n.Key())));
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("LoadUserRptPerm"));
    }
}

// Collects letters and reports from the screen, then stores them with a single SaveRights call.
// Anything that raises before that call leaves the database untouched.
void dlgPerm::SavePermission()
{
    try {
        tree::Node sel = treeUser->SelectedItem();
        if (sel.IsNothing()) {
            ui::MsgBox(QStringLiteral("请选定要保存的用户！"), ui::vbExclamation);
            return;
        }
        const bool permGroups = treeUser->Tag().toString() == u"Sys_PermGroup";
        const long subject = NodeKeyID(sel.Key());
        QString authName;
        const long rightsID = RightsID(&authName, nullptr);
        // Here rightsID is the template's ID, so saving would change the template and with it
        // every user who takes it. The user is told to edit the template or detach from it. Groups
        // hold their own rights and pass.
        if (!permGroups && rightsID != subject) {
            SetCaption(Caption() + QStringLiteral("-[") + authName + QStringLiteral("]"));
            ui::MsgBox(QStringLiteral("用户[") + sel.Text() + QStringLiteral("]是取了权限模板[") + authName +
                           QStringLiteral("]的权限设置，请对[") + authName +
                           QStringLiteral("]进行权限设置，会自动更改该用户的权限！") + QChar(13) +
                           QStringLiteral("您也可以去右键选择权限模板选择空模板，不启用权限模板,为该用户单独设置权限！"),
                       ui::vbExclamation);
            return;
        }
        QList<permdata::RightsRow> rows;
        // Starts at FirstDataRow, not FixedRows as in LoadPerm, because the select-all row is now
        // in the grid.
        for (int r = FirstDataRow(); r < grdPage->Rows(); ++r) {
            auto p = grdPage->RowObject<clsPermRow>(r);
            if (!p)
                continue;
            QMap<int, bool> ticked;
            for (int col = grdPage->FixedCols(); col < grdPage->Cols(); ++col) {
                const QString key = grdPage->ColKey(col);
                if (!IsCheckKey(key))
                    continue;
                // An empty cell is written as "False" first, so that the screen and the saved
                // state agree.
                if (grdPage->TextMatrix(r, col).isEmpty())
                    grdPage->SetTextMatrix(r, col, QStringLiteral("False"));
                ticked.insert(KeyPosition(key), grdPage->CellChecked(r, col));
            }
            // The loaded PermString goes in as well, since an "S" cannot be told from the cell's
            // tick alone.
            const QString letters = permdata::BuildPermString(p->PermString, ticked);
            // An empty result means a column key outside 1 to 10; raising here stops the whole
            // save before anything is written.
            if (letters.isEmpty())
                rt::Raise(rt::errSubscript, QStringLiteral("column key out of 1..10"));
            rows.append({p->RoleID, letters});
        }
        QList<long> reports;
        WalkTree(FirstTop(treeRpt), [&](const tree::Node& n) {
            if (n.Checked() && !IsPlaceholder(n))
                reports.append(NodeKeyID(n.Key()));
        });
        // permGroups doubles as newIDs: new rows of a group get their ID from the program, those
        // of a user from the database. A null connection is refused inside SaveRights.
        const Result saved = permdata::SaveRights(gDbAdo(), rightsID, rows, permdata::BuildIdList(reports), permGroups);
        if (!saved)
            rt::Raise(rt::errDatabase, saved.reason);
        // The grid now stands for what is stored.
        int i = 0;
        // This loop must visit the same rows in the same order as the collecting loop, since i
        // advances only on rows with a clsPermRow. It runs after a successful save, so a failed
        // one keeps the loaded letters.
        for (int r = FirstDataRow(); r < grdPage->Rows(); ++r)
            if (auto p = grdPage->RowObject<clsPermRow>(r)) {
                p->UserID = rightsID;
                p->PermString = rows.at(i++).permString;
            }
        ui::MsgBox(QStringLiteral("已经成功保存！"), ui::vbInformation);
        InitUserPermAll(0);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        // The text is copied before logging, so the message does not depend on what logging does
        // to the shared error object.
        const QString why = rt::Err().Description;
        WriteErrorLog(this, QStringLiteral("SavePermission"));
        ui::MsgBox(QStringLiteral("保存权限失败，没有写入任何权限：") + why, ui::vbExclamation);
    }
}

// Carries out a selection command on the grid and passes it on to the report tree. Only the screen
// changes; nothing is stored until SavePermission runs.
void dlgPerm::SelectPerm(const QString& sSelType)
{
    try {
        const QString t = sSelType.toLower();
        if (t == u"selrow" || t == u"unselrow") {
            const int r = grdPage->Row();
            // The row commands need a current row below the fixed ones; otherwise the call ends
            // here and the report tree stays as it is too.
            if (r < grdPage->FixedRows() || r >= grdPage->Rows()) {
                ui::MsgBox(QStringLiteral("请选定行！"), ui::vbExclamation);
                return;
            }
            for (int col = 0; col < grdPage->Cols(); ++col)
                if (IsCheckKey(grdPage->ColKey(col)))
                    grdPage->SetTextMatrix(r, col, t == u"selrow" ? QStringLiteral("True") : QStringLiteral("False"));
        } else {
            // Starts at FixedRows, so the select-all row changes along with the data rows. An
            // unknown command leaves the grid alone but still reaches SelectTree.
            for (int r = grdPage->FixedRows(); r < grdPage->Rows(); ++r)
                for (int col = 0; col < grdPage->Cols(); ++col) {
                    if (!IsCheckKey(grdPage->ColKey(col)))
                        continue;
                    if (t == u"selall")
                        grdPage->SetTextMatrix(r, col, QStringLiteral("True"));
                    else if (t == u"unselall")
                        grdPage->SetTextMatrix(r, col, QStringLiteral("False"));
                    else if (t == u"unsel")
                        grdPage->SetTextMatrix(r, col, grdPage->CellChecked(r, col) ? QStringLiteral("False")
                                                                                     : QStringLiteral("True"));
                }
        }
        // SelectTree gets the command in its original spelling, not the lower-case copy, and is
        // called for the row commands as well.
        SelectTree(treeRpt, sSelType);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("SelectPerm"));
    }
}
