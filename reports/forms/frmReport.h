#pragma once
// The report window: the reports of a definitions table ("AnlyList" or
// "AnlyListEx" of the system database) chosen from a tree, given conditions,
// run into a paged grid with subtotals, a grand total and an optional pie
// chart, and printed through the print preview.
//
// Calling order (one shared instance, frmReport::instance(), also reached as
// Openers().Report()):
//
//     frmReport* r = frmReport::instance();
//     r->Init(id, "AnlyList", rptIndex, true);   // stores only
//     r->SetParm(showDebug);                     // optional setters
//     r->SetRemindFlag(); r->SetCaption(...); r->SetClickSql();
//     r->Show(forms::vbModeless, owner);         // the load builds tree, panels, grid
//
// A window already open keeps its tree and report: the setters change the
// stored fields only.
//
// A plain report (BuildType not 1) runs its own statement with the panel's
// conditions bound (reports/RptSql.h, reports/RptQuery.h). The rows are
// counted first; a result longer than one page (and report 5313 always) is
// shown page by page, each page read from the database on its own
// (reports/RptPaging.h), its totals row holding the sums of the whole result.
// Analysis reports (BuildType 1) run the builder of their grid type
// (reports/AnlyFrame.h); the hospitality and equipment builders answer that
// their module is not built yet.
#include "core/Result.h"
#include "controls/ControlHost.h"
#include "core/ui/ModuleWindows.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Form.h"
#include "reports/AnlyFrame.h"
#include "reports/RptDefs.h"
#include "reports/RptPaging.h"
#include "reports/RptQuery.h"
#include "reports/RptParms.h"
#include <QDateTime>
#include <QImage>
#include <QVariantList>
#include <array>
#include <functional>
#include <memory>

namespace grid { class GridModel; class GridView; }
namespace tree { class TreeModel; class TreeView; class Node; }
namespace cmdbars { class Toolbar; class ToolbarButton; class CommandBars; class CommandBarControl; }
namespace forms { class HostedControl; }
namespace ui { class BusyScope; }
class QChartView;
class clsMtl;
class ReportChart;

class frmReport : public forms::Form, public ReportWindow, public ControlHost {
    Q_OBJECT
public:
    // The one shared instance, made at its first use.
    static frmReport* instance();

    explicit frmReport(QWidget* parent = nullptr);
    ~frmReport() override;

    // ---- the callers' set-up (ReportWindow)
    // Report to preselect, definitions table, comma list of the top-level
    // report IDs (empty: all), navigation flag. Only stores.
    Result Init(long lAnlyType, const QString& strTablName, const QString& strRptIndex, bool bShowNav) override;
    void SetParm(int lngShowDebug) override;
    // Runs a report as soon as its leaf node is clicked (the text is not used).
    void SetClickSql(const QString& sql = {}) override;
    void Show(int modal, QWidget* owner) override;
    void SetRemindFlag();
    // The caption the load gives the window (also at once).
    void SetCaption(const QString& strCaption);

    // ---- the pickers' answers
    // Writes sText into the condition slot whose key is the picker's field
    // (PickField, compared without case); for "department", "usedepartment"
    // and "groupid" also selects the item whose item data is lID.
    void SetControlText(const QString& sCode, const QString& sText, long lID, double dPrice = 0);
    // The goods code into the slot keyed "CLCode", the name into "CLName".
    void SetMtl(const clsMtl& cMtl);

    // ---- the window's own work (public as the callers and tests use it)
    // Loads report lAnlyType of the definitions table into the window.
    void InitAnlyInfo(long lAnlyType, bool bShowCon = true);
    // Runs the current report into the grid.
    void LoadRsToGrid(long lAnlyType);
    // The page count and the label of the current result.
    void UpdatePageInfo(qint64 recordCount, long lpageSize);
    // The pie chart of a result with the fields Name and SumCount.
    void LoadCharToGrid(db::Recordset* rs);
    // Counts a paged result now when its count is still to come (a run
    // shows its first page first and counts right after).
    void FinishCount();
    bool CountPending() const { return m_countPending; }
    // The statement of the current plain report with its values (and the
    // same without its order, for counting).
    BoundSql GetRptSql(BoundSql* unordered = nullptr);
    // The condition text of the panel with its values (date piece, then
    // the field pieces).
    BoundSql GetRptWhere();
    BoundSql GetRptFieldWhere();
    QString GetRptProjectName();
    // condition panel
    // The panel's condition as pieces whose columns a builder writes as
    // its source spells them (reports/RptQuery.h); tells the operator when
    // an "outdepartment" slot was held to his own department.
    RptCond GetRptCond();
    // False, after telling the operator why, when the panel gives no
    // condition (a year-and-period panel without a period, no year).
    bool RptCondAccepted();
    // 0 preview and print, 1 template design.
    void ProcPrintPreview(long lViewType);
    // The bill of the grid's selected row in the bill form, in view mode.
    void ProcSeeOrder();
    // The default report templates (type list 28) in the type-list editor,
    // modeless over the main window; parentKey names the report its tree
    // opens at (empty: none).
    void ShowReportTemplates(const QString& parentKey);

    // The operator's actions, headless.
    void tbrTop_Click(const QString& key);
    void tbrTop_MenuClick(const QString& key);
    void tbrPage_Click(const QString& key);
    void treeGroup_NodeClick(const QString& nodeKey);

    // ---- state, read by callers and tests
    long ID() const { return m_id; }
    long GridType() const { return m_gridType; }
    long SqlConType() const { return m_sqlConType; }
    QString TablName() const { return m_tablName; }
    QString RptIndex() const { return m_rptIndex; }
    bool ShowNav() const { return m_showNav; }
    int ShowDebug() const { return m_showDebug; }
    int RemindFlag() const { return m_remindFlag; }
    int ClickSql() const { return m_clickSql; }
    long PageSize() const { return m_pageSize; }
    long CurPage() const { return m_curPage; }
    long PageCount() const { return m_pageCount; }
    int PageFlag() const { return m_pageFlag; }
    qint64 RecordCount() const { return m_recordCount; }
    QString DayTimeStart() const { return m_dayTimeStart; }
    const AnlyDef& Def() const { return m_def; }
    // The rows of the page shown.
    db::RecordsetPtr ReportRs() const { return m_reportRs; }
    QString PageInfo() const;

    // ---- controls
    tree::TreeModel* treeGroup = nullptr;
    grid::GridModel* grdPage = nullptr;
    cmdbars::Toolbar* tbrTop = nullptr;
    cmdbars::Toolbar* tbrPage = nullptr;
    cmdbars::CommandBars* CmdBars = nullptr;
    forms::TextBox* txtPageSize = nullptr;
    forms::Label* lblPageSize = nullptr;
    forms::Label* lblPageInfo = nullptr;
    forms::TextBox* txtSql = nullptr;
    forms::ComboBox* cmbFile = nullptr;
    forms::Frame* frameSQLCon = nullptr;
    std::array<forms::Label*, 6> lblField{};
    std::array<forms::ComboBox*, 6> cmbField{};
    std::array<forms::CommandButton*, 6> cmdField{};
    // The condition panels 0..6 and their controls (null where a panel has none).
    std::array<forms::Frame*, 7> frameSql{};
    std::array<forms::DTPicker*, 7> dtpStart{};
    std::array<forms::DTPicker*, 7> dtpEnd{};
    std::array<forms::TextBox*, 7> txtYear{};
    std::array<forms::UpDown*, 7> UpDownYear{};
    std::array<forms::ComboBox*, 7> cmbPeriod{};
    forms::CheckBox* chkShowRemind = nullptr;
    forms::CheckBox* chkShowXJ = nullptr;
    forms::CheckBox* chkShowZJ = nullptr;
    forms::CheckBox* chkShowZero = nullptr;
    forms::CheckBox* chkQMShowZero = nullptr;
    forms::CheckBox* chkUnitHB = nullptr;
    forms::CheckBox* chkShowSizeColor = nullptr;
    forms::CheckBox* chkShowPiHao = nullptr;
    forms::CheckBox* chkNotShowDel = nullptr;
    forms::CheckBox* chkMegre = nullptr;
    forms::CheckBox* chkSqlLike = nullptr;
    forms::CheckBox* chkShowUnExec = nullptr;
    forms::CheckBox* chkHideBF = nullptr;
    // The result pages: 0 the chart (图解式), 1 the list (列表式).
    int ResultTab() const { return m_resultTab; }
    void SetResultTab(int tab);
    QChartView* msChartRpt() const;
    // The chart's slices and their labels ("1. X[12] 33.33%").
    int ChartSlices() const;
    QStringList ChartLabels() const;
    // The chart as a picture, drawn by render().
    QImage ChartPicture() const;

    // Appends the reminder marks to the tree's node texts (a window opened
    // to run reports on a click): the reminder module installs the marker.
    void MarkRemindNodes();
    static void SetRemindMarker(std::function<void(frmReport&)> marker);

    // ---- reminders, field pickers and pop-up menu commands (reportcmds)
    // A picker's choice (ControlHost): as SetControlText above.
    void SetControlText(const QString& sCode, const QString& sText, int lID) override;
    // Enter in condition field index: a customer or vendor name that is not
    // found within the operator's data scope opens the code pick list.
    void cmbField_KeyPress(int index, int& keyAscii);
    // The button beside condition field index: the picker of its key.
    void cmdField_Click(int index);
    // The pop-up menus on CmdBars: 0 the grid's, 1 the tree's.
    void ShowPopupMenu(int lType);
    void CmdBars_Execute(cmdbars::CommandBarControl* control);
    void CmdBars_Update(cmdbars::CommandBarControl* control);
    // The command of a pop-up entry by its identifier (others do nothing).
    void ExecuteCommand(long id);
    // Recomputes the executed quantities of the orders the rows name (reports
    // 201/202: issues of sales orders, 309/310: receipts of purchase orders),
    // then runs the report again; a failure stops, is logged and told.
    void ReClacAmountExec(db::Recordset* rs);
    QString PickField() const { return m_pickField; }
    int ShowHideRpt() const { return m_showHideRpt; }

private:
    // Wires the keys, buttons, right clicks and pop-up commands when the window loads.
    struct CommandWiring {
        explicit CommandWiring(frmReport* w);
    };
    void WireCommands();
    void ExecutePlan(const QString& planTable);
    void HideTickedReports();
    void SwitchHiddenReports();
    bool m_commandsWired = false;
    CommandWiring m_commandWiring{this};

public:

signals:
    // A run of the current report ended (rows loaded or not).
    void ReportLoaded();
    // The rows of a paged result were counted (its page label and totals set).
    void PagesCounted();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void BuildControls();
    void Layout();
    void FillConditionPanels();
    void LoadTreeLevel(const tree::Node* parent, long parentId);
    void treeGroup_Expand(const tree::Node& node);
    void BuildChart();
    void InitSqlCon(long gridType);
    void ShowOptionBoxes();
    void chkShowXJ_Click();
    void chkShowZJ_Click();
    void chkShowSizeColor_Click();
    void chkShowPiHao_Click();
    void cmbFile_Click();
    void txtPageSize_Change();
    // Loads page m_curPage of the current result into the grid.
    bool LoadPage(bool merge);
    // The totals row of a page gets the sums of the whole result.
    void ApplyWholeTotals();
    // The condition panel as the condition engine reads it.
    RptPanel Panel();
    bool GroupSelected() const;
    RptParms PrintParms();
    void ShowPagingBand(bool show);
    // The folder of the report's templates and its template path.
    QString GetRptFolder();
    QString GetRptFilePath();
    void PrintRptChart();
    void ClearChart();

    // The report window fields.
    long m_id = 0;
    long m_gridType = 0;
    long m_sqlConType = -1;
    QString m_tablName = QStringLiteral("AnlyList");
    QString m_rptIndex;
    bool m_showNav = true;
    int m_showDebug = 0;
    QString m_caption = QStringLiteral("报表统计");
    int m_remindFlag = 0;
    int m_clickSql = 0;
    QString m_dayTimeStart = QStringLiteral("00:00:00");
    long m_pageSize = 600;
    long m_runPageSize = 600; // the rows per page of the result shown, fixed by its run
    int m_showHideRpt = 0;
    // The options (0 or 1).
    int m_showXJ = 0, m_showZJ = 0, m_showZero = 0, m_qmShowZero = 0, m_unitHB = 0, m_showSizeColor = 0,
        m_showPiHao = 0, m_notShowDel = 0, m_megre = 0, m_sqlLike = 1, m_showUnExec = 0;
    QString m_pickField;
    QString m_rptFileName;
    QString m_groupCode;
    QString m_rptGroup;
    AnlyDef m_def;
    int m_pageFlag = 0;
    long m_curPage = 1;
    long m_pageCount = 0;
    qint64 m_recordCount = 0;
    // The statement of the last run with its values, its count and sums.
    BoundSql m_runSql;
    std::unique_ptr<PagedQuery> m_paged;
    QStringList m_sumFields;
    bool m_countPending = false;
    int m_runNo = 0;
    db::RecordsetPtr m_reportRs;
    RptParms m_parmDict;
    int m_resultTab = 1;
    bool m_loading = false;

    grid::GridView* m_gridView = nullptr;
    tree::TreeView* m_treeView = nullptr;
    QWidget* m_resultPane = nullptr;
    ReportChart* m_chart = nullptr;
    forms::HostedControl* m_chartCtl = nullptr;
    forms::HostedControl* m_resultTabs = nullptr;
    bool m_pagingBand = false;
    forms::HostedControl* m_treeCtl = nullptr;
    forms::HostedControl* m_gridCtl = nullptr;
    forms::HostedControl* m_topBarCtl = nullptr;
    forms::HostedControl* m_pageBarCtl = nullptr;
    forms::HostedControl* m_resultCtl = nullptr;

    // analyses
    // Runs the builder of the report's grid type; true when its query is
    // to be paged by the window.
    bool RunAnlyReport(bool xj, bool zj, ui::BusyScope& busy);
    AnlyOutput m_anlyOut;

public:
    // tool bar and printing
    // The group-editing commands of the tree menu (1035 to 1042).
    void EditGroups(long id);

private:
    // The totals column a print of grid types 5112 and 5118 needs that the
    // grid lacks ("SumAmount", "SumP"); empty when none is missing.
    QString MissingTotalsColumn() const;
    // The header row of a print: period, operator, totals.
    db::RecordsetPtr PrintHead();
    void grdPage_BeforeEdit(int row, int col, bool& cancel);
    void txtPageSize_LostFocus();
    void txtSql_Validate();
    // The operator-activity step of report 519 over the panel's year and month.
    void InitUserOperOfPanel();
    // The whole-month recount of the equipment day counts over the panel's
    // year and month, then the report again.
    void RecountDayCountsOfPanel();
};
