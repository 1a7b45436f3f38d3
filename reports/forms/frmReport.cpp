#include "reports/forms/frmReport.h"
#include "platform/grid/GridModel.h"
#include "platform/tree/TreeModel.h"
#include <QResizeEvent>

frmReport* frmReport::instance()
{
    static QPointer<frmReport> one;
    if (!one)
        one = new frmReport();
    return one;
}

frmReport::frmReport(QWidget* parent) : forms::Form(QStringLiteral("frmReport"), parent)
{
    forms::Form::SetCaption(m_caption);
    Move(0, 0, 15000, 10000);
    treeGroup = new tree::TreeModel(this);
    grdPage = new grid::GridModel(this);
}

frmReport::~frmReport() = default;

Result frmReport::Init(long lAnlyType, const QString& strTablName, const QString& strRptIndex, bool bShowNav)
{
    m_id = lAnlyType;
    m_tablName = strTablName;
    m_showDebug = 0;
    m_rptIndex = strRptIndex;
    m_showNav = bShowNav;
    m_caption = QStringLiteral("报表统计");
    m_remindFlag = 0;
    m_gridType = 0;
    return Result::Ok();
}

void frmReport::SetParm(int lngShowDebug) { m_showDebug = lngShowDebug; }
void frmReport::SetClickSql(const QString&) { m_clickSql = 1; }
void frmReport::SetRemindFlag() { m_remindFlag = 1; }
void frmReport::SetCaption(const QString& strCaption)
{
    m_caption = strCaption;
    forms::Form::SetCaption(strCaption);
}
void frmReport::Show(int modal, QWidget* owner) { forms::Form::Show(modal, owner); }

void frmReport::SetControlText(const QString&, const QString&, long, double) {}
void frmReport::SetMtl(const clsMtl&) {}
void frmReport::InitAnlyInfo(long, bool) {}
void frmReport::LoadRsToGrid(long) {}
void frmReport::UpdatePageInfo(qint64, long) {}
void frmReport::LoadCharToGrid(db::Recordset*) {}
BoundSql frmReport::GetRptSql() { return {}; }
BoundSql frmReport::GetRptWhere() { return {}; }
BoundSql frmReport::GetRptFieldWhere() { return {}; }
QString frmReport::GetRptProjectName() const { return {}; }
void frmReport::ProcPrintPreview(long) {}
void frmReport::ProcSeeOrder() {}
void frmReport::tbrTop_Click(const QString&) {}
void frmReport::tbrTop_MenuClick(const QString&) {}
void frmReport::tbrPage_Click(const QString&) {}
void frmReport::treeGroup_NodeClick(const QString&) {}
QString frmReport::PageInfo() const { return {}; }
void frmReport::SetResultTab(int tab) { m_resultTab = tab; }
QChartView* frmReport::msChartRpt() const { return nullptr; }

void frmReport::resizeEvent(QResizeEvent* event) { forms::Form::resizeEvent(event); }
