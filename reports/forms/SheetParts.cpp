/*
 * Shows a sheet as filled pages in a scrolling view and answers both workbook calls with a failure
 * and its reason. The view keeps a reference to the sheet, so the sheet has to outlive it.
 */
#include "reports/forms/SheetParts.h"
#include "platform/report/ReportControl.h"
#include "reports/forms/PagesView.h"

namespace {

class TemplateView : public PagesView {
public:
    TemplateView(report::Sheet& sheet) : m_sheet(sheet) {}
    void Refresh()
    {
        // Filling works on the control's own sheet, so the sheet handed in stays as it is.
        report::ReportControl c;
        c.sheet() = m_sheet;
        c.Fill();
        SetPrintout(c.Pages());
    }

private:
    report::Sheet& m_sheet;
};

} // namespace

QWidget* CreateSheetDesigner(report::Sheet& sheet, std::function<void()>)
{
    return new TemplateView(sheet);
}

void RefreshSheetDesigner(QWidget* designer)
{
    // Null or a widget of another class is passed over without an error.
    if (auto* v = dynamic_cast<TemplateView*>(designer))
        v->Refresh();
}

report::Outcome ImportWorkbook(const QString&, report::Sheet&)
{
    return report::Outcome::Fail(QStringLiteral("不能导入电子表格文件"));
}

report::Outcome ExportWorkbook(const report::Printout&, const QString&)
{
    return report::Outcome::Fail(QStringLiteral("不能导出电子表格文件"));
}
