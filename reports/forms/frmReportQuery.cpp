// The report window's runs: the condition texts of the panel, the statement
// of a plain report, the run into the grid (whole or page by page), the
// page size, the paging bar and the top tool bar with its date presets.
// Printing and the bill behind a row are in frmReportPrint.cpp.
#include "reports/forms/frmReport.h"
#include "core/ErrorLog.h"
#include "core/NotBuilt.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SysDb.h"
#include "core/ui/ModuleWindows.h"
#include "grids/GridMarks.h"
#include "grids/GridReport.h"
#include "grids/GridSum.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/tree/TreeModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "records/forms/dlgInput.h"
#include "reports/AnlyFrame.h"
#include "reports/RptPresets.h"
#include "reports/RptQuery.h"
#include "reports/RptSql.h"
#include "reports/forms/frmReportTools.h"
#include "security/Permissions.h"
#include <QTimer>
#include <cmath>

namespace {

// Runs reports and pages through their results. LoadRsToGrid checks permission and condition, gets
// the statement from RunAnlyReport or GetRptSql, and shows the first page through m_paged. A
// longer result is counted afterwards by FinishCount, started by a timer, with m_runNo telling
// whether that timer still belongs to the latest paged run. The page buttons and the size box work
// on the pager and on m_curPage, m_pageCount and m_runPageSize, so they need a run first. The tool
// bar methods start runs, print and store settings.
std::function<void(frmReport&)>& RemindMarker()
{
    // A static inside the function is created at the first call, so a marker can be set during
    // program start whatever the order of initialisation. One marker serves all report windows.
    static std::function<void(frmReport&)> marker;
    return marker;
}

// The ratio cells of a totals row from its sums (as the grid loader does).
void Ratio(grid::GridModel* g, int row, const char* cell, const char* part, const char* base, bool hundredForZero)
{
    const int c = g->ColIndex(QLatin1String(cell));
    const int p = g->ColIndex(QLatin1String(part));
    const int b = g->ColIndex(QLatin1String(base));
    // A ratio needs its own column and its base column; if either is absent or at index 0, the row
    // stays as it is.
    if (c <= 0 || b <= 0)
        return;
    const double bv = g->ValueMatrix(row, b);
    // A base of 0 allows no division: the cell becomes 100 where the caller asks for that, and
    // otherwise keeps its text.
    if (bv == 0) {
        if (hundredForZero)
            g->SetTextMatrix(row, c, QStringLiteral("100"));
        return;
    }
    // A part of 30 on a base of 120 gives 100 * 30 / 120 = 25. Without a part column the cell is
    // left alone.
    if (p > 0)
        g->SetTextMatrix(row, c, GridTotalText(100 * g->ValueMatrix(row, p) / bv));
}

} // namespace

void frmReport::SetRemindMarker(std::function<void(frmReport&)> marker)
{
    RemindMarker() = std::move(marker);
}

void frmReport::MarkRemindNodes()
{
    if (RemindMarker())
        RemindMarker()(*this);
}

BoundSql frmReport::GetRptSql(BoundSql* unordered)
{
    RptSqlInput in;
    in.sqlQuery = m_def.SqlQuery;
    // The condition is fetched once and shared by both statements. A second call could show the
    // department notice again, and the count must rest on the same condition as the rows.
    in.condition = GetRptWhere();
    const QString table = RptMainTable(in.sqlQuery);
    // The group scope is added only when a main table is found in the statement and
    // GetGroupPermType gives other than 0 for it.
    if (!table.isEmpty() && GetGroupPermType(table) != 0)
        in.scope = GetGroupPermSql(table, QStringLiteral("GroupID"));
    in.gridOrder = GridGetOrderBy(int(m_gridType));
    if (unordered) {
        // The second statement differs from the first only in leaving out the order, which a count
        // does not need.
        RptSqlInput bare = in;
        bare.withOrder = false;
        *unordered = ::GetRptSql(bare);
    }
    return ::GetRptSql(in);
}

// ---- the run

void frmReport::LoadRsToGrid(long lAnlyType)
{
    // Permission is asked first, so an operator without it gets no message about conditions. The
    // early exits emit ReportLoaded as well, so whoever waits for the end of a run is not left
    // waiting.
    if (!CheckRptPerm(lAnlyType) || !RptCondAccepted()) {
        emit ReportLoaded();
        return;
    }
    ui::BusyScope busy;
    // A hidden check box counts as off whatever its value. The results go into m_showXJ and
    // m_showZJ, because LoadPage and FinishCount run later and must use the choices of this run.
    const bool xj = chkShowXJ->Visible() && chkShowXJ->Value() != 0;
    const bool zj = chkShowZJ->Visible() && chkShowZJ->Value() != 0;
    m_showXJ = xj ? 1 : 0;
    m_showZJ = zj ? 1 : 0;
    // Print values of the run before must not reach this report's printout; RunAnlyReport fills
    // the dictionary again from the builder.
    m_parmDict.Clear();
    bool loaded = true;
    try {
        if (m_def.BuildType == 1) {
            // RunAnlyReport passes this column list to the builder as its grouping, so it has to
            // be complete before that call.
            m_groupCode = m_showSizeColor ? QStringLiteral("CLCode,Unit,CLName,XHType,Color,SizeEx ")
                                          : QStringLiteral("CLCode,Unit,CLName,XHType ");
            if (m_showPiHao == 1)
                m_groupCode += QStringLiteral(",PiHao");
            if (!RunAnlyReport(xj, zj, busy)) {
                emit ReportLoaded();
                return;
            }
        } else if (m_def.SqlQuery.trimmed().isEmpty()) {
            emit ReportLoaded();
            return;
        }
        db::Connection* c = gDbAdo();
        if (!c)
            rt::Raise(rt::errObjectRequired);
        BoundSql countSql;
        if (m_def.BuildType == 1) {
            m_runSql = m_anlyOut.pagedQuery;
            // An analysis may leave a separate count statement; without one the paged statement
            // itself is counted.
            countSql = m_anlyOut.countQuery.IsEmpty() ? m_anlyOut.pagedQuery : m_anlyOut.countQuery;
        } else {
            m_runSql = GetRptSql(&countSql);
        }
        m_paged = std::make_unique<PagedQuery>(*c, m_runSql, countSql);
        // The size the box last held that was 1 or more.
        m_pageSize = RptPageSize(m_pageSize);
        // The size of the result on screen is kept apart from the size wanted next, since the box
        // can change while no paged result is shown.
        m_runPageSize = m_pageSize;
        m_curPage = 1;
        // The first page with one row more: that row tells whether another
        // page follows, so a short result needs no count.
        Result r;
        db::RecordsetPtr first = m_paged->Page(1, m_pageSize + 1, &r);
        if (!first)
            throw rt::Error(rt::errDatabase, r.reason);
        // With a size of 50 the call above asks for 51 rows: 50 or fewer are the whole result,
        // while 51 show that a second page exists. A page flag of 1 pages even a short result.
        const bool paged = m_pageFlag == 1 || first->RecordCount() > m_pageSize;
        m_reportRs = first;
        if (!paged) {
            m_recordCount = first->RecordCount();
            loaded = LoadGridByRsSum(grdPage, first.get(), xj, zj, true, m_megre, 0, 0);
            ShowPagingBand(false);
            m_pageCount = m_recordCount > 0 ? 1 : 0;
        } else {
            // The page first; the count and the sums of the whole result for
            // the totals row follow as soon as the page is on screen.
            m_sumFields.clear();
            // Sums are collected for number columns that the record set really holds, under the
            // record set's own field names, since grid columns without a field cannot be summed by
            // the database.
            if (zj)
                for (int col = grdPage->FixedCols(); col < grdPage->Cols(); ++col)
                    if (IsGridNumberCol(grdPage, col) && first->HasField(grdPage->ColKey(col)))
                        m_sumFields << first->FieldName(first->FieldIndex(grdPage->ColKey(col)));
            m_recordCount = 0;
            m_pageCount = 0;
            ShowPagingBand(true);
            lblPageInfo->SetCaption(QStringLiteral("当前页[1]"));
            loaded = LoadGridByRsSum(grdPage, first.get(), xj, zj, true, m_megre, 1, m_pageSize);
            m_countPending = true;
            const int run = ++m_runNo;
            // A delay of 0 lets the event loop draw the page before the count begins. A newer
            // paged run raises m_runNo, so an older timer finds another number and does nothing;
            // with the window as context, the timer also lapses if the window is destroyed.
            QTimer::singleShot(0, this, [this, run] {
                if (run == m_runNo)
                    FinishCount();
            });
        }
        if (rt::Val(m_def.ChartType) > 0) {
            // The chart of a paged result is drawn from at most its first 1000 rows, not from the
            // page on screen; a short result is used as it is.
            db::RecordsetPtr rs = paged ? m_paged->Page(1, 1000, &r) : m_reportRs;
            if (rs)
                LoadCharToGrid(rs.get());
        }
        if (!loaded && m_recordCount > 0)
            WriteErrorLog(Name(), QStringLiteral("LoadRsToGrid"),
                          QStringLiteral("SQL=") + m_runSql.text + QStringLiteral(" ,  ") + rt::Err().Description,
                          rt::Err().Description);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(Name(), QStringLiteral("LoadRsToGrid"),
                      QStringLiteral("lAnlyType=") + QString::number(lAnlyType) + QStringLiteral(" , ") + rt::Err().Description,
                      rt::Err().Description);
        // analyses: a run that failed after its builder (the ledger's pages)
        // leaves neither the rows nor the result of the run before.
        if (m_def.BuildType == 1) {
            // Raising the number makes a count timer that is still queued skip its work, as its
            // captured number no longer matches.
            ++m_runNo;
            m_countPending = false;
            m_paged.reset();
            m_reportRs.reset();
            m_recordCount = 0;
            m_pageCount = 0;
            ShowPagingBand(false);
            AnlyClearGrid(grdPage);
        }
        // The busy state ends before the message box, which waits for the operator.
        busy.Restore();
        ui::MsgBox(rt::Err().Description, ui::vbExclamation);
    }
    emit ReportLoaded();
}

// The builder of an analysis report (BuildType 1): true when the window is
// to page the query the builder left (the stock ledger); every other outcome
// is shown here. A failure clears the grid and is told.
bool frmReport::RunAnlyReport(bool xj, bool zj, ui::BusyScope& busy)
{
    // The old pager goes first, so that after any outcome without a paged query the page buttons
    // find no result instead of paging the previous report.
    m_paged.reset();
    m_countPending = false;
    ShowPagingBand(false);
    const AnlyEntry* entry = AnlyCatalogue(m_def.GridType);
    if (!entry)
        return false; // not an analysis: nothing runs, the grid stays
    if (entry->kind == 2) {
        busy.Restore();
        ShowNotBuilt(entry->status);
        return false;
    }
    db::Connection* c = gDbAdo();
    if (!c)
        rt::Raise(rt::errObjectRequired);
    AnlyArgs a;
    const RptPanel p = Panel();
    a.start = p.start;
    a.end = p.end;
    a.year = p.year;
    a.period = p.period;
    a.conKind = p.kind;
    a.dayTimeStart = m_dayTimeStart;
    a.sqlCon = GetRptWhere();
    a.fieldSqlCon = GetRptFieldWhere();
    a.projectName = RptProjectName(p);
    // Some analyses work from the definition's own statement. It is built here with the condition
    // already fetched and, unlike in GetRptSql of the window, without a group scope.
    if (!m_def.SqlQuery.trimmed().isEmpty()) {
        RptSqlInput in;
        in.sqlQuery = m_def.SqlQuery;
        in.condition = a.sqlCon;
        in.gridOrder = GridGetOrderBy(int(m_gridType));
        a.rptQuery = ::GetRptSql(in);
    }
    a.groupFields = m_groupCode;
    a.xj = xj;
    a.zj = zj;
    a.sizeColor = m_showSizeColor != 0;
    a.piHao = m_showPiHao == 1;
    a.qmShowZero = chkQMShowZero->Visible() && chkQMShowZero->Value() != 0;
    a.unitHB = chkUnitHB->Visible() && chkUnitHB->Value() != 0;
    a.showZero = chkShowZero->Visible() && chkShowZero->Value() != 0;
    a.hideBF = chkHideBF->Visible() && chkHideBF->Value() != 0;
    a.gridType = m_def.GridType;
    a.reportId = m_id;
    a.tipDays = m_def.TipDays;
    a.userId = LoginUser().UserID;
    m_reportRs.reset();
    const Result r = RunAnly(*c, a, m_anlyOut, grdPage);
    if (!r) {
        m_reportRs.reset();
        m_recordCount = 0;
        m_pageCount = 0;
        // A failure without a reason ends without a message; the result and the counts are cleared
        // in both cases.
        if (!r.reason.isEmpty()) {
            busy.Restore();
            ui::MsgBox(r.reason, ui::vbExclamation);
        }
        return false;
    }
    // The values the analysis leaves for the print (the builder's own dictionary).
    m_parmDict = m_anlyOut.parms;
    // True sends LoadRsToGrid on to page this statement. Otherwise the builder's rows are the
    // whole result and it returns without running anything more.
    if (!m_anlyOut.pagedQuery.IsEmpty())
        return true;
    m_reportRs = m_anlyOut.rs;
    m_recordCount = m_reportRs ? m_reportRs->RecordCount() : 0;
    m_pageCount = m_recordCount > 0 ? 1 : 0;
    if (m_reportRs && rt::Val(m_def.ChartType) > 0) {
        // The builder may have left the record set at another row, so it is set back to the first
        // before the chart reads it.
        m_reportRs->MoveFirst();
        LoadCharToGrid(m_reportRs.get());
    }
    return false;
}

bool frmReport::LoadPage(bool merge)
{
    if (!m_paged)
        return false;
    Result r;
    // The page is cut by the size of the shown result, not by m_pageSize. If it cannot be read,
    // the grid and m_reportRs keep the page before.
    db::RecordsetPtr rs = m_paged->Page(m_curPage, m_runPageSize, &r);
    if (!rs) {
        WriteErrorLog(Name(), QStringLiteral("LoadPage"), QStringLiteral("SQL=") + m_runSql.text, r.reason);
        return false;
    }
    m_reportRs = rs;
    const bool ok = LoadGridByRsSum(grdPage, rs.get(), m_showXJ != 0, m_showZJ != 0, true, merge ? 1 : 0, 0, 0);
    // Row numbers run on over the pages.
    const qint64 first = qint64(m_curPage - 1) * m_runPageSize;
    if (first > 0)
        for (int row = grdPage->FixedRows(); row < grdPage->Rows(); ++row) {
            const QString t = grdPage->TextMatrix(row, 0);
            bool isNo = false;
            const qint64 n = t.toLongLong(&isNo);
            // On page 3 of 50 rows first is 100; with one fixed row, the loader's number 1 becomes
            // 100 + 1 - 1 + 1 = 101. Cells whose text is no number, such as a totals caption, are
            // not changed.
            if (isNo)
                grdPage->SetTextMatrix(row, 0, QString::number(first + n - grdPage->FixedRows() + 1));
        }
    // The row-number column wide enough for the page's last number (the
    // loader fits it to the rows of the page only).
    const int digits = int(QString::number(first + grdPage->Rows()).size());
    // With first at 100 and 52 grid rows the largest number is taken as 152: three digits, so at
    // least 125 * 4 = 500. A column that is already wider keeps its width.
    if (grdPage->ColWidth(0) < 125 * (digits + 1))
        grdPage->SetColWidth(0, 125 * (digits + 1));
    return ok;
}

void frmReport::FinishCount()
{
    // Both the timer and a page button can ask for the count; whichever comes first clears the
    // flag, and the other returns here.
    if (!m_countPending || !m_paged)
        return;
    m_countPending = false;
    try {
        // The sums chosen by LoadRsToGrid are fetched together with the count, and
        // ApplyWholeTotals reads them from the pager afterwards.
        if (const Result r = m_paged->Count(m_sumFields); !r)
            throw rt::Error(rt::errDatabase, r.reason);
        m_recordCount = m_paged->RecordCount();
        UpdatePageInfo(m_recordCount, m_runPageSize);
        if (m_showZJ)
            ApplyWholeTotals();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(Name(), QStringLiteral("LoadRsToGrid"),
                      QStringLiteral("SQL=") + m_runSql.text + QStringLiteral(" ,  ") + rt::Err().Description,
                      rt::Err().Description);
        ui::MsgBox(rt::Err().Description, ui::vbExclamation);
    }
    // Sent after a failed count as well, so a listener should not take it as proof that the totals
    // are there.
    emit PagesCounted();
}

void frmReport::ApplyWholeTotals()
{
    const int t = grdPage->Rows() - 1;
    // The last row is overwritten only if it really is the totals row; in a grid without one it
    // would be a data row.
    if (t < grdPage->FixedRows() || !IsGridTotalsRow(grdPage, t) || !m_paged)
        return;
    for (int col = grdPage->FixedCols(); col < grdPage->Cols(); ++col)
        if (IsGridNumberCol(grdPage, col) && m_paged->HasSum(grdPage->ColKey(col)))
            grdPage->SetTextMatrix(t, col, GridTotalText(m_paged->Sum(grdPage->ColKey(col))));
    // The ratios come after the loop because they are worked out from the sums just written; taken
    // earlier, they would describe the page alone.
    Ratio(grdPage, t, "PerSumLR", "SumLR", "SumRealPrice", false);
    Ratio(grdPage, t, "PerAmount", "IncAmount", "PreAmount", true);
    Ratio(grdPage, t, "PerSumPrice", "IncSumPrice", "PreSumPrice", true);
}

void frmReport::UpdatePageInfo(qint64 recordCount, long lpageSize)
{
    m_pageCount = RptPageCount(recordCount, lpageSize);
    lblPageInfo->SetCaption(QStringLiteral("当前页[%1]共[%2]页：共[%3]条记录").arg(m_curPage).arg(m_pageCount).arg(recordCount));
}

QString frmReport::PageInfo() const
{
    return lblPageInfo->Caption();
}

void frmReport::txtPageSize_Change()
{
    // A size below 1 (or no number) is not taken: the size before stays,
    // and the box gets it back when the operator leaves it.
    const double v = rt::Val(txtPageSize->Text());
    // Written as a negated comparison so that a value that is not a number is refused too. The
    // upper limit keeps the rounded value within the range of long.
    if (!(v >= 0.5) || v > 1e9) {
        m_pageSize = RptPageSize(m_pageSize);
        return;
    }
    const long size = long(std::nearbyint(v));
    // Exactly 0.5 passes the test above but rounds to the even neighbour 0, so the size is checked
    // once more.
    if (size < 1)
        return;
    m_pageSize = size;
    // Without a pager or a visible paging bar the new size just waits for the next run.
    if (!m_paged || !m_pagingBand || size == m_runPageSize)
        return;
    // The result shown pages by the new size at once: the page that holds
    // the first row shown, the count of pages of the same rows.
    const qint64 firstRow = qint64(m_curPage - 1) * m_runPageSize;
    m_runPageSize = size;
    // From page 3 of 50 rows the first row shown has offset 100; at a size of 30 that is 100 / 30
    // + 1 = page 4, which holds offsets 90 to 119. The grid itself is not loaded again here.
    m_curPage = long(firstRow / size) + 1;
    if (m_countPending)
        return; // the count to come uses the new size
    m_pageCount = RptPageCount(m_recordCount, size);
    if (m_curPage > m_pageCount)
        m_curPage = m_pageCount > 0 ? m_pageCount : 1;
    UpdatePageInfo(m_recordCount, size);
}

void frmReport::txtPageSize_LostFocus()
{
    const double v = rt::Val(txtPageSize->Text());
    // The same limits as in txtPageSize_Change, applied on leaving so that the operator can empty
    // the box and type a new number without being interrupted.
    if (!(v >= 0.5) || v > 1e9)
        txtPageSize->SetText(QString::number(RptPageSize(m_pageSize)));
}

void frmReport::tbrPage_Click(const QString& key)
{
    try {
        // The count may still be waiting for its timer. It is finished first because the next and
        // last buttons need m_pageCount.
        FinishCount();
        if (!m_paged || m_recordCount < 1) {
            ui::MsgBox(QStringLiteral("无数据库记录"));
            return;
        }
        if (key == QLatin1String("First")) {
            m_curPage = 1;
        } else if (key == QLatin1String("Pre")) {
            if (m_curPage <= 1) {
                ui::MsgBox(QStringLiteral("已经是最前页了"), ui::vbInformation);
                return;
            }
            --m_curPage;
        } else if (key == QLatin1String("Next")) {
            if (m_curPage >= m_pageCount) {
                ui::MsgBox(QStringLiteral("已经是最末页了"), ui::vbInformation);
                return;
            }
            ++m_curPage;
        } else if (key == QLatin1String("Last")) {
            m_curPage = m_pageCount;
        }
        ui::BusyScope busy;
        LoadPage(false);
        // LoadPage fills the totals row from one page, so the sums of the whole result are written
        // over it after each page change.
        if (m_showZJ)
            ApplyWholeTotals();
        lblPageInfo->SetCaption(QStringLiteral("当前页[%1]共[%2]页").arg(m_curPage).arg(m_pageCount));
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(Name(), QStringLiteral("tbrPage_ButtonClick"), QString(), rt::Err().Description);
    }
}

// ---- the top tool bar

bool frmReport::GroupSelected() const
{
    const tree::Node n = treeGroup->SelectedItem();
    // A node with children is taken as a group; a report is a leaf of the tree.
    return !n.IsNothing() && n.Children() > 0;
}

void frmReport::tbrTop_Click(const QString& key)
{
    const QString k = key.toLower();
    try {
        if (k == QLatin1String("find")) {
            // While the navigation tree is shown, a selected group names no report to run, so the
            // operator is asked to choose one.
            if (m_showNav && GroupSelected()) {
                ui::MsgBox(QStringLiteral("请选择 要查询的报表！"), ui::vbExclamation);
                return;
            }
            LoadRsToGrid(m_id);
        } else if (k == QLatin1String("excel") || k == QLatin1String("export")) {
            if (const auto& exportGrid = InstalledReportWindowTools().exportGrid)
                exportGrid(this, grdPage, Caption());
            else
                ShowNotBuilt(QStringLiteral("导出"));
        } else if (k == QLatin1String("set")) {
            // The default report templates in the type-list editor (grouped table 28).
            ShowReportTemplates(QString());
        } else if (k == QLatin1String("printpreview") || k == QLatin1String("print")) {
            ProcPrintPreview(0);
        } else if (k == QLatin1String("exit")) {
            Unload();
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(Name(), QStringLiteral("tbrTop_ButtonClick"), QString(), rt::Err().Description);
    }
}

void frmReport::ShowReportTemplates(const QString& parentKey)
{
    TypeSetWindow& w = Openers().TypeSet();
    // InitEx has to succeed before the window is shown; a failure without a reason passes
    // silently.
    if (const Result r = w.InitEx(28, parentKey); r)
        w.Show(forms::vbModeless, ui::MainShell().OwnerWindow());
    else if (!r.reason.isEmpty())
        ui::MsgBox(r.reason, ui::vbExclamation);
}

void frmReport::tbrTop_MenuClick(const QString& key)
{
    const QString k = key.toLower();
    try {
        if (k == QLatin1String("printset") || k == QLatin1String("rptdesign")) {
            ProcPrintPreview(1);
        } else if (k == QLatin1String("expall")) {
            // The grid styles of every grid type, as the tree menu's 导出所有网格样式.
            ExecuteCommand(13);
        } else if (k == QLatin1String("dftrpt")) {
            // The same editor, opened at the report shown.
            ShowReportTemplates(QString::number(m_id) + QLatin1Char('K'));
        } else if (k == QLatin1String("setbc")) {
            dlgInput dlg;
            dlg.Init(6, m_dayTimeStart);
            dlg.Show(forms::vbModal, ui::MainShell().OwnerWindow());
            if (dlg.mRet != 1)
                return;
            QString time;
            // What is kept is the text RptDayStartValid puts in time, not the text as typed. An
            // invalid entry leaves the former start of day in force.
            if (!RptDayStartValid(dlg.txtEdit->Text(), &time)) {
                ui::MsgBox(QStringLiteral("输入的不是有效的时间格式，请重新输入！"), ui::vbExclamation);
                return;
            }
            // The next preset and the next condition text use it; nothing is rerun.
            m_dayTimeStart = time;
            SaveRegSetting(QStringLiteral("DayTimeStart"), m_dayTimeStart);
        } else if (k == QLatin1String("settipdays")) {
            const QString t = ui::Ui().InputBox(QStringLiteral("请输入相应提前提醒天数"), QStringLiteral("提醒设置"),
                                                QString::number(m_def.TipDays)).trimmed();
            // Cancelling and leaving the box empty are treated alike: the stored days do not
            // change.
            if (t.isEmpty())
                return;
            bool isNumber = false;
            const double v = t.toDouble(&isNumber);
            if (!isNumber)
                rt::Raise(rt::errTypeMismatch);
            const long days = long(std::nearbyint(v));
            // The window takes the days only once the definition row holds them.
            if (gDbSys() && IsAnlyTable(m_tablName)
                && !gDbSys()->Execute(QStringLiteral("Update %1 Set TipDays=? Where ID=?").arg(m_tablName),
                                      {QVariant(qlonglong(days)), QVariant(qlonglong(m_id))})) {
                const QString why = gDbSys()->LastError();
                WriteErrorLog(Name(), QStringLiteral("tbrTop_MenuClick"), QStringLiteral("settipdays"), why);
                ui::MsgBox(QStringLiteral("提醒天数没有保存：") + why, ui::vbExclamation);
                return;
            }
            m_def.TipDays = days;
        } else {
            QDateTime s, e;
            // Keys not matched above are tried as date presets, and one that RptPresetSpan does
            // not know ends here without effect. The start of day goes in, so the span can follow
            // the operator's shift time.
            if (!RptPresetSpan(k, RptToday(), m_dayTimeStart, s, e))
                return;
            if (m_sqlConType == 0 || m_sqlConType == 2 || m_sqlConType == 3 || m_sqlConType == 4) {
                dtpStart[size_t(m_sqlConType)]->SetValue(s);
                dtpEnd[size_t(m_sqlConType)]->SetValue(e);
            }
            // The dates are already in the pickers at this point, so choosing a preset on a group
            // sets the span without running a report.
            if (GroupSelected()) {
                ui::MsgBox(QStringLiteral("请选择 要查询的报表！"), ui::vbExclamation);
                return;
            }
            LoadRsToGrid(m_id);
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(Name(), QStringLiteral("tbrTop_ButtonClick"), QString(), rt::Err().Description);
    }
}
