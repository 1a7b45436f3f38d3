#include "platform/report/ReportControl.h"

namespace report {

ReportControl::ReportControl() = default;
ReportControl::~ReportControl() = default;

Outcome ReportControl::OpenFile(const QString& path) { return m_sheet.OpenFile(path); }
Outcome ReportControl::SaveFile(const QString& path) { return m_sheet.SaveFile(path); }

void ReportControl::SetRecordset(const db::RecordsetPtr& rs)
{
    m_main.reset();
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

void ReportControl::ApplyParameters(const QVariantMap& params) { report::ApplyParameters(m_sheet, params); }

Outcome ReportControl::Fill(const FillOptions&) { return Outcome::Fail(QStringLiteral("not yet")); }

Outcome ReportControl::ExportPdf(const QString& path)
{
    if (!m_filled)
        if (Outcome o = Fill(); !o)
            return o;
    return m_printout.ExportPdf(path);
}

} // namespace report
