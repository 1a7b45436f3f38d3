// The bill finder's prints: the listed bills one after the other through
// the bill type's grouped template (one document per bill number, so a page
// break per bill) in one preview, and the list itself as a report with its
// period, maker and totals.
#include "bills/forms/dlgFindOrder.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "reports/RptParms.h"
#include "reports/RptTemplate.h"
#include "reports/forms/frmPreview.h"
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <exception>

namespace {

// The bill numbers (column "Code") of the selected data rows, each once, in list order.
QStringList selectedCodes(const grid::GridModel& g)
{
    const int code = g.ColIndex(QStringLiteral("Code"));
    QStringList out;
    if (code < 0)
        return out;
    std::vector<int> rows = g.SelectedRowList();
    std::sort(rows.begin(), rows.end());
    for (int r : rows) {
        if (r < g.FixedRows() || r >= g.Rows() || g.IsTotalsRow(r))
            continue;
        const QString c = g.TextMatrix(r, code).trimmed();
        if (!c.isEmpty() && !out.contains(c))
            out << c;
    }
    return out;
}

// The start of the list's period and its end (the end of the last day).
QDateTime periodStart(const QVariant& v)
{
    const QDateTime d = v.toDateTime();
    if (!d.isValid())
        return QDateTime::currentDateTime();
    return d.time() == QTime(0, 0) ? QDateTime(d.date(), QTime(0, 0)) : d;
}

QDateTime periodEnd(const QVariant& v)
{
    const QDateTime d = v.toDateTime();
    if (!d.isValid())
        return QDateTime::currentDateTime();
    return QDateTime(d.date(), QTime(23, 59, 59));
}

} // namespace

QString dlgFindOrder::ReportFilePath() const { return RptTemplatePath(mstrParentPath, mstrRptFileName); }

void dlgFindOrder::PrintOrderList(grid::GridModel* grid, long lMode, long lKind)
{
    ui::ProgressScope progress(QStringLiteral("开始套打"));
    try {
        if (!grid)
            return;
        if (lMode == 1)
            grid->SelectAll();
        // The batch print of the preview: the template checked, the lines
        // of the chosen bills bill by bill, each refusal told there.
        BillBatchJob job;
        job.templatePath = ReportFilePath();
        job.kind = lKind == 1 ? 1 : 0;
        job.codes = selectedCodes(*grid);
        if (const Result r = PrintBillBatch(job); !r)
            WriteErrorLog(this, QStringLiteral("PrintOrderList"), job.templatePath, r.reason);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("PrintOrderList"));
    }
}

void dlgFindOrder::ProcPrintPreview(long lType)
{
    try {
        db::Connection* c = gDbAdo();
        if (!c)
            return;
        const QString path = ReportFilePath();
        const QDateTime start = periodStart(dtpStart->Value());
        const QDateTime end = periodEnd(dtpEnd->Value());
        // The header row: the period and who prints, in memory only.
        db::RecordsetPtr head = db::Recordset::CreateDetached(
            {{QStringLiteral("BeginDate"), db::adDate}, {QStringLiteral("EndDate"), db::adDate},
             {QStringLiteral("BillMan"), db::adVarWChar}});
        head->AddNew();
        head->SetValue(QStringLiteral("BeginDate"), start);
        head->SetValue(QStringLiteral("EndDate"), end);
        head->SetValue(QStringLiteral("BillMan"), LoginUser().UserName);
        head->Update();
        head->MoveFirst();
        RptParms parms;
        parms.Add(QStringLiteral("begindate"), start.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        parms.Add(QStringLiteral("enddate"), end);
        parms.Add(QStringLiteral("billman"), LoginUser().UserName);
        AddCompanyParms(parms, c);
        // The lines: what the last list load queried.
        const SqlPiece last = LastListSql();
        if (last.text.isEmpty()) {
            ui::MsgBox(QStringLiteral("请先查找要打印的单据！"), ui::vbExclamation);
            return;
        }
        db::RecordsetPtr lines = c->OpenRecordset(last.text, last.params);
        if (!lines) {
            WriteErrorLog(this, QStringLiteral("ProcPrintPreview"), last.text, c->LastError());
            ui::MsgBox(QStringLiteral("读取单据列表失败：") + c->LastError(), ui::vbExclamation);
            return;
        }
        if (!QFileInfo::exists(path)) {
            ui::MsgBox(QStringLiteral("报表文件[") + QDir::toNativeSeparators(path) +
                           QStringLiteral("]不存在，请选择相应的报表文件！"),
                       ui::vbExclamation);
            return;
        }
        frmPreview* p = frmPreview::instance();
        p->Init(lType, path, c->Source(), head, lines);
        p->SetParms(parms, QString(), grdPage);
        p->Show(forms::vbModeless, ui::MainShell().OwnerWindow());
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("ProcPrintPreview"));
    }
}
