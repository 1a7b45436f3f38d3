#pragma once
// The report control: one template sheet with its bound record sets, filled
// and paginated on request. The operations are those the print preview, the
// bill prints and the designer call on it; the sheet itself (Sheet.h) carries
// the cell, format and layout operations.
//
// Binding follows the template conventions: with SetMainSubRecordset and a
// main record set, the sub records are padded to the minimum records per
// page (numeric user value of cell (1, 2)); without a main record set the
// sub record set is bound alone. The caller's record sets are read at Fill
// and never changed (DataTable::FromRecordset): blank records exist in the
// filled report only. Fill leaves the template sheet as it was, print
// parameters included: they go into the filled copy only, so a template
// saved after a print holds none of them; the filled pages are in Pages().
#include "platform/db/Recordset.h"
#include "platform/report/Binding.h"
#include "platform/report/Printout.h"
#include "platform/report/Sheet.h"
#include <QString>
#include <functional>

namespace report {

// Printing straight to the printer, without a dialog: the filled pages and
// the job's name; the outcome says whether the job went out, with the reason
// when not. The report's window library stands behind it (the program's
// printer through QPrinter); the report sheet itself has no printer, so
// until one is installed a direct print fails with that reason.
using DirectPrinter = std::function<Outcome(const Printout& pages, const QString& documentName)>;
// Installs the direct printer; returns the one before (empty: none).
DirectPrinter SetDirectPrinter(DirectPrinter printer);

class ReportControl {
public:
    ReportControl();
    ~ReportControl();

    Sheet& sheet() { return m_sheet; }
    const Sheet& sheet() const { return m_sheet; }

    // Templates.
    Outcome OpenFile(const QString& path);
    Outcome SaveFile(const QString& path);
    QString Snapshot() const { return m_sheet.Snapshot(); }
    bool Restore(const QString& snapshot) { return m_sheet.Restore(snapshot); }
    bool IsModified() const { return m_sheet.IsModified(); }
    bool TemplateMark() const { return m_sheet.TemplateMark(); }
    void SetTemplateMark(bool mark) { m_sheet.SetTemplateMark(mark); }

    // Data.
    QString DatabaseSource() const { return m_dbSource; }
    void SetDatabaseSource(const QString& source) { m_dbSource = source; }
    void SetRecordset(const db::RecordsetPtr& rs);
    void SetMainSubRecordset(const db::RecordsetPtr& main, const db::RecordsetPtr& sub);
    void ClearBinding();
    // The print parameters of the next fills, replacing those set before:
    // each Fill writes them into its copy of the template (report::
    // ApplyParameters); the template itself never takes them.
    void ApplyParameters(const QVariantMap& params);
    const QVariantMap& Parameters() const { return m_params; }
    // Fills the template from the bound data (nothing bound: the template as
    // it stands) and paginates it. On failure the former pages are dropped.
    Outcome Fill(const FillOptions& options = {});
    // True after a successful fill while the sheet and the binding are unchanged.
    bool IsFilled() const { return m_filled && m_filledRevision == m_sheet.Revision(); }

    // Pages of the last fill.
    const Printout& Pages() const { return m_printout; }
    int PageCount() const { return m_printout.PageCount(); }
    void RenderPage(QPainter& painter, int pageIndex, const QRectF& paperRect) const
    {
        m_printout.RenderPage(painter, pageIndex, paperRect);
    }
    // Fills first unless IsFilled().
    Outcome ExportPdf(const QString& path);
    // Prints at once (fills first unless IsFilled()): into the PDF file when
    // one is named, else through the installed direct printer. Fails with
    // the reason when nothing went out (no page, no printer, the device
    // refused).
    Outcome PrintOut(const QString& documentName = {}, const QString& pdfFile = {});
    // The filled pages to a spreadsheet file (".xlsx"; fills first unless
    // IsFilled()).
    Outcome ExportExcel(const QString& path);

private:
    Sheet m_sheet;
    QString m_dbSource;
    db::RecordsetPtr m_main;
    db::RecordsetPtr m_sub;
    int m_kind = BoundData::Nothing;
    QVariantMap m_params;
    Printout m_printout;
    bool m_filled = false;
    quint64 m_filledRevision = 0;
};

} // namespace report
