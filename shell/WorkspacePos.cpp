/*
 * Keeps the icon layout of a workspace page in the system database and fills the page's function
 * and report lists from it. Saving and loading a layout both start from the list's Tag, which
 * picks the table, and use the page number to pick the rows. The report list takes a different
 * path: the page number is first mapped to a report group, which selects rows of AnlyList. Saving
 * reports its failure to the caller and the error log, while the loaders pass over errors and go
 * on with what they have.
 */
#include "shell/WorkspacePos.h"
#include "core/ErrorLog.h"
#include "core/Settings.h"
#include "core/SysDb.h"
#include "core/ui/Language.h"
#include "platform/db/Connection.h"
#include "platform/listview/ListViewModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/ImageList.h"

namespace {

// The position table a list names in its Tag; empty for anything else.
QString positionTable(const listview::ListViewModel& lst)
{
    // The Tag is compared without regard to case, but the name handed back is one of the two
    // literals here. The callers join it into their SQL text, so no other text from a Tag can
    // reach a statement.
    const QString tag = lst.Tag().toString();
    if (tag.compare(QLatin1String("ListViewPos"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("ListViewPos");
    if (tag.compare(QLatin1String("ListRelViewPos"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("ListRelViewPos");
    return {};
}

Result failed(db::Connection& c, const QString& table, int page)
{
    // The connection's own message comes first. The runtime error is the fallback for failures
    // that never reached the database, which is why the catch block in SaveListViewPos sets Err
    // before calling this.
    const QString why = c.LastError().isEmpty() ? rt::Err().Description : c.LastError();
    WriteErrorLog("mdlDoc", QStringLiteral("SaveListViewPos"), table + QLatin1Char(' ') + QString::number(page), why);
    return Result::Fail(why);
}

} // namespace

Result SaveListViewPos(listview::ListViewModel& lst, int lngPage, db::Connection* c)
{
    const QString table = positionTable(lst);
    if (table.isEmpty())
        return Result::Fail(QStringLiteral("列表没有保存位置的表"));
    if (!c || !c->IsOpen())
        return Result::Fail(QStringLiteral("系统数据库没有打开"));
    try {
        // The delete and the new rows belong together. Every return before Commit leaves with the
        // transaction uncommitted, so the earlier rows survive a failure halfway through.
        db::Transaction tr(*c);
        if (!c->Execute(QStringLiteral("Delete From ") + table + QStringLiteral(" Where CurPage =?"), {lngPage}, 600))
            return failed(*c, table, lngPage);
        // The condition 1=-1 is never true, so this opens an empty recordset with the table's
        // columns, used only to add rows.
        db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=-1"));
        if (!rs)
            return failed(*c, table, lngPage);
        for (int i = 1; i <= lst.ListItems().Count(); ++i) {
            const listview::ListItem item = lst.ListItems().Item(i);
            rs->AddNew();
            rs->SetValue(QStringLiteral("CurPage"), lngPage);
            rs->SetValue(QStringLiteral("No"), i);
            rs->SetValue(QStringLiteral("Key"), item.Key());
            rs->SetValue(QStringLiteral("Name"), item.Text());
            // Positions are rounded to single precision before they are stored. Whole twips up to
            // 16777216 pass unchanged; a value such as 0.1 is stored as about 0.10000000149.
            rs->SetValue(QStringLiteral("Left"), double(float(item.Left())));
            rs->SetValue(QStringLiteral("Top"), double(float(item.Top())));
            rs->Update();
        }
        if (!tr.Commit())
            return failed(*c, table, lngPage);
        return Result::Ok();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        return failed(*c, table, lngPage);
    }
}

Result SaveListViewPos(listview::ListViewModel& lst, int lngPage) { return SaveListViewPos(lst, lngPage, gDbSys()); }

void LoadListViewPos(listview::ListViewModel& lst, int lngPage, db::Connection* c)
{
    const QString table = positionTable(lst);
    db::RecordsetPtr rs;
    // Without a table or an open connection rs stays null. The list is still cleared and given its
    // language texts below, so no icons of an earlier page remain.
    if (!table.isEmpty() && c && c->IsOpen())
        rs = c->OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where CurPage=? Order By [No]"),
                              {lngPage}, 300);
    rt::PassOver([&] { lst.ListItems().Clear(); });
    if (rs) {
        const ui::ImageList* icons = lst.Icons();
        for (; !rs->Eof(); rs->MoveNext()) {
            // Each row has its own PassOver and MoveNext stands outside it, so a row that fails
            // costs only itself and the loop still moves on.
            rt::PassOver([&] {
                const QString key = rs->Text(QStringLiteral("Key"));
                if (!icons || !icons->HasKey(key))
                    return; // no picture under that key: no icon
                const listview::ListItem item = lst.ListItems().Add(0, key, rs->Text(QStringLiteral("Name")), key);
                item.SetLeft(rt::Val(rs->Text(QStringLiteral("Left"))));
                item.SetTop(rt::Val(rs->Text(QStringLiteral("Top"))));
            });
        }
    }
    rt::PassOver([&] {
        SetFormLanguage(&lst, QStringLiteral("lstView") + QString::number(lngPage),
                        QStringLiteral("列表设置") + QString::number(lngPage));
    });
}

void LoadListViewPos(listview::ListViewModel& lst, int lngPage) { LoadListViewPos(lst, lngPage, gDbSys()); }

int RptGroupOfPage(int lngPage)
{
    // The six single pages are settled first. For the rest at most one subtraction applies,
    // because each leaves 1 to 10, below the next threshold: 153 gives 3, 150 gives 10 and 137
    // gives 7, while 156 and 130 stay as they are.
    int p = lngPage;
    if (p == 162)
        p = 2;
    if (p == 172)
        p = 20;
    if (p == 161)
        p = 1;
    if (p == 171)
        p = 20;
    if (p == 181)
        p = 1;
    if (p == 182)
        p = 11;
    if (p < 156) {
        if (p > 150)
            p -= 150;
        if (p > 140)
            p -= 140;
        if (p > 130)
            p -= 130;
    }
    return p;
}

void LoadRptList(listview::ListViewModel& lst, int lngPage, db::Connection* c, bool showHidden)
{
    const int group = RptGroupOfPage(lngPage);
    // In SQL a comparison with Null is not true, so IsHide<>1 alone would drop the reports without
    // a value; the Is Null part keeps them.
    const QString sql = showHidden
        ? QStringLiteral("Select * From AnlyList Where ParentID=? Order By OrderNo")
        : QStringLiteral("Select * From AnlyList Where ParentID=? And (IsHide<>1 Or IsHide Is Null) Order By OrderNo");
    db::RecordsetPtr rs;
    if (c && c->IsOpen())
        rs = c->OpenRecordset(sql, {group}, 300);
    rt::PassOver([&] { lst.ListItems().Clear(); });
    if (rs) {
        for (; !rs->Eof(); rs->MoveNext()) {
            rt::PassOver([&] {
                const QString id = rs->Text(QStringLiteral("ID"));
                const listview::ListItem item =
                    lst.ListItems().Add(0, id + QLatin1Char('K'), rs->Text(QStringLiteral("Name")));
                // The Tag carries the bare number and the key the text with its suffix: ID 12
                // gives Tag 12 and key "12K".
                item.SetTag(qlonglong(rt::Val(id)));
                // Pictures are set last, each behind a count check and its own PassOver, so a
                // report whose picture fails still stands in the list with its name and Tag.
                if (lst.Icons() && lst.Icons()->Count() >= 1)
                    rt::PassOver([&] { item.SetIcon(1); });
                if (lst.SmallIcons() && lst.SmallIcons()->Count() >= 2)
                    rt::PassOver([&] { item.SetSmallIcon(2); });
            });
        }
    }
    rt::PassOver([&] {
        SetFormLanguage(&lst, QStringLiteral("lstRpt") + QString::number(lngPage),
                        QStringLiteral("报表设置") + QString::number(lngPage));
    });
}

void LoadRptList(listview::ListViewModel& lst, int lngPage)
{
    LoadRptList(lst, lngPage, gDbSys(), SysSetting().ShowHideRpt == 1);
}
