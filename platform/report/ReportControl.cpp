/*
 * Binds recordsets and parameters to a report sheet, fills it, and sends the resulting pages to a
 * PDF, a printer or a spreadsheet. Binding calls only store their input and mark the filled result
 * stale; the data is read in Fill. Each output call runs Fill first when IsFilled() says no, and
 * passes its failure on. The printer is a callable shared by all controls.
 */
#include "platform/report/ReportControl.h"
#include "platform/report/ExcelFiles.h"
#include "platform/runtime/Error.h"
#include <algorithm>

namespace report {

namespace {
DirectPrinter& Installed()
{
    static DirectPrinter printer;
    return printer;
}
} // namespace

// Hands back the previous printer, so a caller can put it back later.
DirectPrinter SetDirectPrinter(DirectPrinter printer)
{
    DirectPrinter before = std::move(Installed());
    Installed() = std::move(printer);
    return before;
}

ReportControl::ReportControl() = default;
ReportControl::~ReportControl() = default;

Outcome ReportControl::OpenFile(const QString& path) { return m_sheet.OpenFile(path); }
Outcome ReportControl::SaveFile(const QString& path) { return m_sheet.SaveFile(path); }

void ReportControl::SetRecordset(const db::RecordsetPtr& rs)
{
    m_main.reset();
    // A lone recordset is kept as the sub table, which is where Fill looks for it.
    m_sub = rs;
    m_kind = rs ? BoundData::Single : BoundData::Nothing;
    m_filled = false;
}

void ReportControl::SetMainSubRecordset(const db::RecordsetPtr& main, const db::RecordsetPtr& sub)
{
    if (!main) {
        SetRecordset(sub);
        return;
    }
    m_main = main;
    m_sub = sub;
    m_kind = BoundData::MainSub;
    m_filled = false;
}

void ReportControl::ClearBinding()
{
    m_main.reset();
    m_sub.reset();
    m_kind = BoundData::Nothing;
    m_filled = false;
}

void ReportControl::ApplyParameters(const QVariantMap& params)
{
    m_params = params;
    m_filled = false;
}

Outcome ReportControl::Fill(const FillOptions& options)
{
    // Old pages are dropped first, so a failed fill leaves an empty printout rather than the
    // previous data.
    m_filled = false;
    m_printout.SetReport({});
    BoundData data;
    try {
        if (m_kind == BoundData::Single && m_sub) {
            data.kind = BoundData::Single;
            data.sub = DataTable::FromRecordset(*m_sub);
        } else if (m_kind == BoundData::MainSub) {
            data.kind = BoundData::MainSub;
            data.main = DataTable::FromRecordset(*m_main);
            if (m_sub)
                data.sub = DataTable::FromRecordset(*m_sub);
            // Negative values count as 0: -3 in the cell gives 0, 5 stays 5.
            data.minRecordsPerPage = std::max(0, int(m_sheet.CellUserValue(1, 2)));
        }
    } catch (const rt::Error& e) {
        return Outcome::Fail(QStringLiteral("读取报表数据出错：") + e.description());
    }
    FilledReport report;
    // Parameters go into a copy, so m_sheet stays as it was and a later fill can use other values.
    Sheet withParams;
    if (!m_params.isEmpty()) {
        withParams = m_sheet;
        report::ApplyParameters(withParams, m_params);
    }
    if (Outcome o = report::Fill(m_params.isEmpty() ? m_sheet : withParams, data, report, options); !o)
        return o;
    m_printout.SetReport(report);
    m_filled = true;
    m_filledRevision = m_sheet.Revision();
    return Outcome::Ok();
}

Outcome ReportControl::ExportPdf(const QString& path)
{
    if (!IsFilled())
        if (Outcome o = Fill(); !o)
            return o;
    return m_printout.ExportPdf(path);
}

Outcome ReportControl::PrintOut(const QString& documentName, const QString& pdfFile)
{
    if (!IsFilled())
        if (Outcome o = Fill(); !o)
            return o;
    if (m_printout.PageCount() < 1)
        return Outcome::Fail(QStringLiteral("报表没有可打印的页"));
    // Tested before the printer, so PDF output works with none installed.
    if (!pdfFile.isEmpty())
        return m_printout.ExportPdf(pdfFile, documentName);
    if (!Installed())
        return Outcome::Fail(QStringLiteral("没有可用的打印机"));
    return Installed()(m_printout, documentName);
}

Outcome ReportControl::ExportExcel(const QString& path)
{
    if (!IsFilled())
        if (Outcome o = Fill(); !o)
            return o;
    return ExportXlsx(m_printout, path);
}

} // namespace report
