// The report window's printing: the print parameters and the header row of
// the template, the print or design through the preview (the chart page as
// its picture), the template's path under the report folder; the bill
// behind a row; which grid cells may be typed into.
#include "reports/forms/frmReport.h"
#include "bills/order/OrderContext.h"
#include "bills/record/OrderStore.h"
#include "bills/record/clsOrder.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/SysDb.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/tree/TreeModel.h"
#include "platform/ui/Dialogs.h"
#include "reports/RptTemplate.h"
#include "reports/forms/frmPreview.h"
#include "reports/forms/frmReportTools.h"
#include "security/Permissions.h"
#include <QFileInfo>

namespace {

// Collects what a printed report needs and passes it to the preview, and opens the bill behind a
// grid row. ProcPrintPreview sends the chart page to its own printing; for the grid it checks the
// totals column, builds parameters and header row, and finds the template file before the preview
// is touched. Panel kinds without date pickers have no dates to read, so this test stands before
// the uses of dtpStart and dtpEnd. The template's folder follows the tree selection, which
// GetRptFolder leaves in m_rptGroup for GetRptFilePath.
bool HasDatePickers(long kind)
{
    return kind == 0 || kind == 2 || kind == 3 || kind == 4;
}

} // namespace

// ---- printing

QString frmReport::GetRptFolder()
{
    tree::Node n = treeGroup->SelectedItem();
    // Templates are foldered by group. A selected report, which has no children, therefore gives
    // way to its parent, while a selected group stands for itself; with nothing selected the group
    // name is empty.
    if (!n.IsNothing() && n.Children() == 0)
        n = n.Parent();
    m_rptGroup = n.IsNothing() ? QString() : n.Text();
    return RptFolder() + QLatin1Char('/') + m_rptGroup;
}

QString frmReport::GetRptFilePath()
{
    // Called for its effect, not its result: it refreshes m_rptGroup from the present tree
    // selection. Without it the next line would use the group of an earlier call.
    GetRptFolder();
    return RptTemplatePath(m_rptGroup, m_rptFileName);
}

RptParms frmReport::PrintParms()
{
    const bool dates = HasDatePickers(m_sqlConType);
    QList<RptPrintSlot> condSlots;
    // Hidden slots are included too, with their visibility, so the list keeps the order and length
    // of cmbField.
    for (forms::ComboBox* c : cmbField)
        condSlots << RptPrintSlot{c->Visible(), c->Tag(), c->Text()};
    return RptPrintParms(m_parmDict, dates ? dtpStart[size_t(m_sqlConType)]->Text() : QString(),
                         dates ? dtpEnd[size_t(m_sqlConType)]->Text() : QString(), LoginUser().UserName, condSlots, gDbAdo(),
                         m_gridType == 4141 ? m_anlyOut.header.get() : nullptr);
}

QString frmReport::MissingTotalsColumn() const
{
    return RptMissingTotalsColumn(m_gridType, *grdPage);
}

db::RecordsetPtr frmReport::PrintHead()
{
    // For grid type 4141 the analysis has built its own header record, which serves here and in
    // PrintParms; other types get the one-row record below.
    if (m_gridType == 4141)
        return m_anlyOut.header;
    db::RecordsetPtr head = db::Recordset::CreateDetached({{QStringLiteral("BeginDate"), db::adDate},
                                                           {QStringLiteral("EndDate"), db::adDate},
                                                           {QStringLiteral("BillMan"), db::adVarWChar},
                                                           {QStringLiteral("TotalAmount"), db::adDouble},
                                                           {QStringLiteral("TotalPrice"), db::adDouble}});
    head->AddNew();
    const bool dates = HasDatePickers(m_sqlConType);
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime begin = dates ? dtpStart[size_t(m_sqlConType)]->DateTime() : QDateTime();
    const QDateTime end = dates ? dtpEnd[size_t(m_sqlConType)]->DateTime() : QDateTime();
    // A panel of kind 5, for example, has no pickers, so begin and end are invalid and both dates
    // print as the present time.
    head->SetValue(QStringLiteral("BeginDate"), begin.isValid() ? begin : now);
    head->SetValue(QStringLiteral("EndDate"), end.isValid() ? end : now);
    head->SetValue(QStringLiteral("BillMan"), LoginUser().UserName);
    head->SetValue(QStringLiteral("TotalAmount"), 0.0);
    head->SetValue(QStringLiteral("TotalPrice"), 0.0);
    // The totals row is the grid's last row below its fixed rows.
    const int last = grdPage->Rows() - 1;
    // A grid with one fixed row and nothing below it has last = 0, which is less than 1, so both
    // totals keep the 0 set above. The columns are looked up unchecked here; ProcPrintPreview asks
    // MissingTotalsColumn beforehand.
    if (RptPrintsTotals(m_gridType) && last >= grdPage->FixedRows()) {
        head->SetValue(QStringLiteral("TotalAmount"), grdPage->ValueMatrix(last, grdPage->ColIndex(QStringLiteral("SumAmount"))));
        head->SetValue(QStringLiteral("TotalPrice"), grdPage->ValueMatrix(last, grdPage->ColIndex(QStringLiteral("SumP"))));
    }
    head->Update();
    return head;
}

void frmReport::ProcPrintPreview(long lViewType)
{
    try {
        if (m_resultTab == 0 && m_chart) {
            PrintRptChart();
            return;
        }
        if (const QString missing = MissingTotalsColumn(); !missing.isEmpty()) {
            ui::MsgBox(QStringLiteral("报表网格中没有[") + missing + QStringLiteral("]列，不能打印合计！"), ui::vbExclamation);
            return;
        }
        const RptParms parms = PrintParms();
        db::RecordsetPtr head = PrintHead();
        const QString path = GetRptFilePath();
        if (!QFileInfo::exists(path)) {
            ui::MsgBox(QStringLiteral("报表文件[") + path + QStringLiteral("]不存在，请选择相应的报表文件！"), ui::vbExclamation);
            return;
        }
        // The preview is one shared window, so it is given the new file, data and parameters
        // before it is shown. A view type of 0 comes from the print buttons and 1 from the design
        // commands.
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
        // A selected row goes before the current one; a row among the fixed rows or past the end
        // opens nothing.
        int row = grdPage->SelectedRows() > 0 ? grdPage->SelectedRow(0) : grdPage->Row();
        if (row < grdPage->FixedRows() || row >= grdPage->Rows())
            return;
        int codeCol = grdPage->ColIndex(QStringLiteral("Code"));
        // A Code column that is absent or at index 0 makes the method look for BillCode instead.
        if (codeCol < 1)
            codeCol = grdPage->ColIndex(QStringLiteral("BillCode"));
        const int typeCol = grdPage->ColIndex(QStringLiteral("OrderType"));
        if (codeCol < 0 || typeCol < 0)
            return;
        const QString code = grdPage->TextMatrix(row, codeCol).trimmed();
        if (code.isEmpty())
            return;
        const long type = long(rt::Val(grdPage->TextMatrix(row, typeCol)));
        // Shared ownership lets the window that receives the order keep it after this method has
        // returned.
        auto order = std::make_shared<clsOrder>();
        order->Code = code;
        order->SetOrderType(type);
        if (!GetOrderInfo(*order, type))
            return;
        const long msgID = GetOrderCmdID(int(type));
        if (const auto& view = InstalledReportWindowTools().viewBill)
            view(order, type, msgID, this);
        else
            OpenOrderForm(order, type, msgID, false);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(Name(), QStringLiteral("ProcSeeOrder"), QString(), rt::Err().Description);
    }
}

void frmReport::grdPage_BeforeEdit(int row, int col, bool& cancel)
{
    (void)row;
    static const QStringList editable{QStringLiteral("Code"), QStringLiteral("BillCode"), QStringLiteral("Name"),
                                      QStringLiteral("CLCode"), QStringLiteral("CLName"), QStringLiteral("BY1"),
                                      QStringLiteral("BY2")};
    // The comparison is case-sensitive and goes by column key, not by caption. Cancel is set but
    // not cleared, so a refusal made elsewhere stays in force.
    if (!editable.contains(grdPage->ColKey(col)))
        cancel = true;
}
