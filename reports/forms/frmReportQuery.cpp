// The report window's runs: the condition texts of the panel, the statement
// of a plain report, the run into the grid (whole or page by page), the
// tool bars, printing through the preview and the bill behind a row.
#include "reports/forms/frmReport.h"
#include "bills/order/OrderContext.h"
#include "bills/record/OrderStore.h"
#include "bills/record/clsOrder.h"
#include "core/ErrorLog.h"
#include "core/NotBuilt.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SysDb.h"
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
#include "reports/AnlyFrame.h"
#include "reports/RptQuery.h"
#include "reports/RptSql.h"
#include "reports/RptTemplate.h"
#include "reports/forms/frmPreview.h"
#include "security/Permissions.h"
#include <QFileInfo>
#include <QTimer>
#include <cmath>

namespace {

std::function<void(frmReport&)>& RemindMarker()
{
    static std::function<void(frmReport&)> marker;
    return marker;
}

// The ratio cells of a totals row from its sums (as the grid loader does).
void Ratio(grid::GridModel* g, int row, const char* cell, const char* part, const char* base, bool hundredForZero)
{
    const int c = g->ColIndex(QLatin1String(cell));
    const int p = g->ColIndex(QLatin1String(part));
    const int b = g->ColIndex(QLatin1String(base));
    if (c <= 0 || b <= 0)
        return;
    const double bv = g->ValueMatrix(row, b);
    if (bv == 0) {
        if (hundredForZero)
            g->SetTextMatrix(row, c, QStringLiteral("100"));
        return;
    }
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

// ---- the condition texts

RptPanel frmReport::Panel()
{
    RptPanel p;
    p.kind = m_sqlConType;
    p.dateCode = m_def.DateCode;
    p.isTip = m_def.IsTip;
    p.tipDays = m_def.TipDays;
    p.anlyId = m_id;
    p.dayTimeStart = m_dayTimeStart;
    p.sqlLike = m_sqlLike;
    p.showUnExec = m_showUnExec;
    p.kindOfDb = gDbAdo() ? gDbAdo()->Kind() : 0;
    if (m_sqlConType >= 0 && m_sqlConType <= 6) {
        const size_t k = size_t(m_sqlConType);
        if (dtpStart[k]) {
            p.start = dtpStart[k]->DateTime();
            p.end = dtpEnd[k]->DateTime();
        }
        if (txtYear[k])
            p.year = int(rt::Val(txtYear[k]->Text()));
        if (forms::ComboBox* c = cmbPeriod[k]) {
            if (c->ListIndex() < 0 && m_sqlConType == 6) {
                const int q = (QDate::currentDate().month() + 2) / 3;
                for (int i = 0; i < c->ListCount(); ++i)
                    if (c->ItemData(i) == q)
                        c->SetListIndex(i);
            }
            p.period = c->ListIndex() >= 0 ? c->ItemData(c->ListIndex()) : 0;
        }
    }
    for (size_t i = 0; i < 6; ++i) {
        forms::ComboBox* c = cmbField[i];
        RptSlot& s = p.cond[i];
        s.visible = c->Visible();
        s.key = c->Tag();
        s.text = c->Text();
        const int li = c->ListIndex();
        s.hasItem = li >= 0 && c->List(li) == s.text;
        if (!s.hasItem) // a typed text that names an entry
            for (int j = 0; j < c->ListCount(); ++j)
                if (c->List(j) == s.text) {
                    s.hasItem = true;
                    s.itemData = c->ItemData(j);
                    break;
                }
        if (li >= 0 && c->List(li) == s.text)
            s.itemData = c->ItemData(li);
        const int col = s.key.isEmpty() ? -1 : grdPage->ColIndex(s.key);
        s.dataType = col >= 0 ? grdPage->ColDataType(col) : 0;
    }
    p.curDept = GetRegSetting(QStringLiteral("CurDept"), QString()).toString();
    p.allDepartments = IsAdministrator();
    p.autoCalcBarcode = rt::Val(GetRegSetting(QStringLiteral("AutoCalcCMtlAmount"), 0).toString()) == 1;
    return p;
}

BoundSql frmReport::GetRptWhere()
{
    bool refused = false;
    const BoundSql c = RptCondition(Panel(), &refused);
    if (refused)
        ui::MsgBox(QStringLiteral("用户") + LoginUser().UserName
                       + QStringLiteral("没有对该操作的权限，只能查看自己部门的操作情况！\r\r"
                                        "您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"),
                   ui::vbExclamation);
    return c;
}

BoundSql frmReport::GetRptFieldWhere()
{
    return RptFieldPieces(Panel());
}

QString frmReport::GetRptProjectName()
{
    const QString name = RptProjectName(Panel());
    return name.isEmpty() ? QStringLiteral("所有") : name;
}

BoundSql frmReport::GetRptSql(BoundSql* unordered)
{
    RptSqlInput in;
    in.sqlQuery = m_def.SqlQuery;
    in.condition = GetRptWhere();
    const QString table = RptMainTable(in.sqlQuery);
    if (!table.isEmpty() && GetGroupPermType(table) != 0)
        in.scope = GetGroupPermSql(table, QStringLiteral("GroupID"));
    in.gridOrder = GridGetOrderBy(int(m_gridType));
    if (unordered) {
        RptSqlInput bare = in;
        bare.withOrder = false;
        *unordered = ::GetRptSql(bare);
    }
    return ::GetRptSql(in);
}

// ---- the run

void frmReport::LoadRsToGrid(long lAnlyType)
{
    if (!CheckRptPerm(lAnlyType)) {
        emit ReportLoaded();
        return;
    }
    ui::BusyScope busy;
    const bool xj = chkShowXJ->Visible() && chkShowXJ->Value() != 0;
    const bool zj = chkShowZJ->Visible() && chkShowZJ->Value() != 0;
    m_showXJ = xj ? 1 : 0;
    m_showZJ = zj ? 1 : 0;
    m_parmDict.Clear();
    bool loaded = true;
    try {
        if (m_def.BuildType == 1) {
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
            countSql = m_anlyOut.countQuery.IsEmpty() ? m_anlyOut.pagedQuery : m_anlyOut.countQuery;
        } else {
            m_runSql = GetRptSql(&countSql);
        }
        m_paged = std::make_unique<PagedQuery>(*c, m_runSql, countSql);
        m_pageSize = RptPageSize(long(std::nearbyint(rt::Val(txtPageSize->Text()))));
        m_runPageSize = m_pageSize;
        m_curPage = 1;
        // The first page with one row more: that row tells whether another
        // page follows, so a short result needs no count.
        Result r;
        db::RecordsetPtr first = m_paged->Page(1, m_pageSize + 1, &r);
        if (!first)
            throw rt::Error(rt::errDatabase, r.reason);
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
            QTimer::singleShot(0, this, [this, run] {
                if (run == m_runNo)
                    FinishCount();
            });
        }
        if (rt::Val(m_def.ChartType) > 0) {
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
    m_paged.reset();
    m_countPending = false;
    ShowPagingBand(false);
    const AnlyEntry* entry = AnlyCatalogue(m_gridType);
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
    a.dayTimeStart = m_dayTimeStart;
    a.sqlCon = GetRptWhere();
    a.fieldSqlCon = GetRptFieldWhere();
    a.projectName = RptProjectName(p);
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
    a.gridType = m_gridType;
    a.reportId = m_id;
    a.tipDays = m_def.TipDays;
    a.userId = LoginUser().UserID;
    m_reportRs.reset();
    const Result r = RunAnly(*c, a, m_anlyOut, grdPage);
    if (!r) {
        m_reportRs.reset();
        m_recordCount = 0;
        m_pageCount = 0;
        if (!r.reason.isEmpty()) {
            busy.Restore();
            ui::MsgBox(r.reason, ui::vbExclamation);
        }
        return false;
    }
    if (!m_anlyOut.pagedQuery.IsEmpty())
        return true;
    m_reportRs = m_anlyOut.rs;
    m_recordCount = m_reportRs ? m_reportRs->RecordCount() : 0;
    m_pageCount = m_recordCount > 0 ? 1 : 0;
    if (m_reportRs && rt::Val(m_def.ChartType) > 0) {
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
            if (isNo)
                grdPage->SetTextMatrix(row, 0, QString::number(first + n - grdPage->FixedRows() + 1));
        }
    return ok;
}

void frmReport::FinishCount()
{
    if (!m_countPending || !m_paged)
        return;
    m_countPending = false;
    try {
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
    emit PagesCounted();
}

void frmReport::ApplyWholeTotals()
{
    const int t = grdPage->Rows() - 1;
    if (t < grdPage->FixedRows() || !IsGridTotalsRow(grdPage, t) || !m_paged)
        return;
    for (int col = grdPage->FixedCols(); col < grdPage->Cols(); ++col)
        if (IsGridNumberCol(grdPage, col) && m_paged->HasSum(grdPage->ColKey(col)))
            grdPage->SetTextMatrix(t, col, GridTotalText(m_paged->Sum(grdPage->ColKey(col))));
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
    m_pageSize = long(std::nearbyint(rt::Val(txtPageSize->Text())));
}

void frmReport::tbrPage_Click(const QString& key)
{
    try {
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
    return !n.IsNothing() && n.Children() > 0;
}

void frmReport::tbrTop_Click(const QString& key)
{
    const QString k = key.toLower();
    try {
        if (k == QLatin1String("find")) {
            if (m_showNav && GroupSelected()) {
                ui::MsgBox(QStringLiteral("请选择 要查询的报表！"), ui::vbExclamation);
                return;
            }
            LoadRsToGrid(m_id);
        } else if (k == QLatin1String("excel") || k == QLatin1String("export")) {
            ShowNotBuilt(QStringLiteral("导出"));
        } else if (k == QLatin1String("set")) {
            ShowNotBuilt(QStringLiteral("缺省报表设置"));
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

void frmReport::tbrTop_MenuClick(const QString& key)
{
    const QString k = key.toLower();
    try {
        if (k == QLatin1String("printset") || k == QLatin1String("rptdesign")) {
            ProcPrintPreview(1);
        } else if (k == QLatin1String("dftrpt")) {
            ShowNotBuilt(QStringLiteral("缺省报表设置"));
        } else if (k == QLatin1String("setbc")) {
            bool ok = true;
            const QString t = ui::Ui().InputBox(QStringLiteral("请输入班次开始时间(时:分:秒)"), QStringLiteral("设置班次时间"),
                                                m_dayTimeStart, &ok).trimmed();
            if (!ok)
                return;
            const QTime time = QTime::fromString(t, QStringLiteral("H:m:s"));
            if (!time.isValid()) {
                ui::MsgBox(QStringLiteral("输入的不是有效的时间格式，请重新输入！"), ui::vbExclamation);
                return;
            }
            m_dayTimeStart = time.toString(QStringLiteral("HH:mm:ss"));
            SaveRegSetting(QStringLiteral("DayTimeStart"), m_dayTimeStart);
        } else if (k == QLatin1String("settipdays")) {
            const QString t = ui::Ui().InputBox(QStringLiteral("请输入相应提前提醒天数"), QStringLiteral("提醒设置"),
                                                QString::number(m_def.TipDays)).trimmed();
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
            if (!RptPresetRange(k, QDate::currentDate(), m_dayTimeStart, s, e) && k != QLatin1String("monththree"))
                return;
            if (s.isValid() && (m_sqlConType == 0 || m_sqlConType == 2 || m_sqlConType == 3 || m_sqlConType == 4)) {
                dtpStart[size_t(m_sqlConType)]->SetValue(s);
                dtpEnd[size_t(m_sqlConType)]->SetValue(e);
            }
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

// ---- printing

QString frmReport::GetRptFolder()
{
    tree::Node n = treeGroup->SelectedItem();
    if (!n.IsNothing() && n.Children() == 0)
        n = n.Parent();
    m_rptGroup = n.IsNothing() ? QString() : n.Text();
    return RptFolder() + QLatin1Char('/') + m_rptGroup;
}

QString frmReport::GetRptFilePath()
{
    GetRptFolder();
    return RptTemplatePath(m_rptGroup, m_rptFileName);
}

RptParms frmReport::PrintParms()
{
    RptParms parms;
    const bool dates = m_sqlConType == 0 || m_sqlConType == 2 || m_sqlConType == 3 || m_sqlConType == 4;
    parms.Add(QStringLiteral("begindate"), dates ? dtpStart[size_t(m_sqlConType)]->Text() : QString());
    parms.Add(QStringLiteral("enddate"), dates ? dtpEnd[size_t(m_sqlConType)]->Text() : QString());
    parms.Add(QStringLiteral("billman"), LoginUser().UserName);
    for (forms::ComboBox* c : cmbField) {
        const QString t = c->Text();
        if (c->Visible() && !t.isEmpty() && t != QStringLiteral("所有") && !parms.Contains(c->Tag().toLower()))
            parms.Add(c->Tag(), t);
    }
    AddCompanyParms(parms, gDbAdo());
    return parms;
}

void frmReport::ProcPrintPreview(long lViewType)
{
    try {
        if (m_resultTab == 0 && m_chart) {
            PrintRptChart();
            return;
        }
        const RptParms parms = PrintParms();
        const bool dates = m_sqlConType == 0 || m_sqlConType == 2 || m_sqlConType == 3 || m_sqlConType == 4;
        db::RecordsetPtr head = db::Recordset::CreateDetached({{QStringLiteral("BeginDate"), db::adDate},
                                                               {QStringLiteral("EndDate"), db::adDate},
                                                               {QStringLiteral("BillMan"), db::adVarWChar},
                                                               {QStringLiteral("TotalAmount"), db::adDouble},
                                                               {QStringLiteral("TotalPrice"), db::adDouble}});
        head->AddNew();
        const QDateTime now = QDateTime::currentDateTime();
        head->SetValue(QStringLiteral("BeginDate"), dates && dtpStart[size_t(m_sqlConType)]->DateTime().isValid()
                                                        ? dtpStart[size_t(m_sqlConType)]->DateTime()
                                                        : now);
        head->SetValue(QStringLiteral("EndDate"), dates && dtpEnd[size_t(m_sqlConType)]->DateTime().isValid()
                                                      ? dtpEnd[size_t(m_sqlConType)]->DateTime()
                                                      : now);
        head->SetValue(QStringLiteral("BillMan"), LoginUser().UserName);
        head->Update();
        const QString path = GetRptFilePath();
        if (!QFileInfo::exists(path)) {
            ui::MsgBox(QStringLiteral("报表文件[") + path + QStringLiteral("]不存在，请选择相应的报表文件！"), ui::vbExclamation);
            return;
        }
        frmPreview* p = frmPreview::instance();
        p->Init(lViewType, path, gDbAdo() ? gDbAdo()->ConnectionText() : QString(), head, m_reportRs);
        p->SetParms(parms, m_def.Name, grdPage);
        p->Show(forms::vbModeless, this);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(Name(), QStringLiteral("ProcPrintPreview"), QString(), rt::Err().Description);
    }
}

// ---- the bill behind a row

void frmReport::ProcSeeOrder()
{
    try {
        int row = grdPage->SelectedRows() > 0 ? grdPage->SelectedRow(0) : grdPage->Row();
        if (row < grdPage->FixedRows())
            return;
        int codeCol = grdPage->ColIndex(QStringLiteral("Code"));
        if (codeCol < 1)
            codeCol = grdPage->ColIndex(QStringLiteral("BillCode"));
        const int typeCol = grdPage->ColIndex(QStringLiteral("OrderType"));
        if (codeCol < 0 || typeCol < 0)
            return;
        const QString code = grdPage->TextMatrix(row, codeCol).trimmed();
        if (code.isEmpty())
            return;
        const long type = long(rt::Val(grdPage->TextMatrix(row, typeCol)));
        auto order = std::make_shared<clsOrder>();
        order->Code = code;
        order->SetOrderType(type);
        if (!GetOrderInfo(*order, type))
            return;
        OpenOrderForm(order, type, GetOrderCmdID(int(type)), false);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(Name(), QStringLiteral("ProcSeeOrder"), QString(), rt::Err().Description);
    }
}
