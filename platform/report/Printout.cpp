#include "platform/report/Printout.h"
#include <QPainter>

namespace report {

struct Printout::Data {
    FilledReport report;
};

QPageLayout ToPageLayout(const PageSetup&) { return {}; }

Printout::Printout() : d(new Data) {}
Printout::Printout(const FilledReport& report) : d(new Data) { SetReport(report); }
Printout::~Printout() { delete d; }
Printout::Printout(const Printout& o) : d(new Data(*o.d)) {}
Printout& Printout::operator=(const Printout& o)
{
    if (this != &o)
        *d = *o.d;
    return *this;
}
void Printout::SetReport(const FilledReport& report) { d->report = report; }
const FilledReport& Printout::Report() const { return d->report; }
int Printout::PageCount() const { return 0; }
Printout::PageInfo Printout::Info(int) const { return {}; }
QPageLayout Printout::PageLayout(int) const { return {}; }
void Printout::RenderPage(QPainter&, int, const QRectF&) const {}
Outcome Printout::ExportPdf(const QString&, const QString&) const { return Outcome::Fail(QStringLiteral("not yet")); }
Sheet Printout::ExportSheet() const { return {}; }

} // namespace report
