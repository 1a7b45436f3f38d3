// The report window's pie chart (Qt Charts): one slice per record of a
// result with the fields Name and SumCount, each labelled "i. Name[SumCount]"
// with its share; the result pages (chart, list) and the print of the chart
// through the preview as a picture drawn by render().
#include "reports/forms/frmReport.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "reports/forms/frmPreview.h"
#include <QChart>
#include <QChartView>
#include <QFileInfo>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QTabBar>

// Holds the chart view and the tab bar that BuildChart creates; until then m_chart is null, so the
// methods here test it first or return nothing. LoadCharToGrid turns a recordset into a pie
// series, and ChartSlices, ChartLabels and ChartPicture read back whatever that series holds at
// the time of the call. SetResultTab and the tab bar's signal keep m_resultTab and the visible tab
// in step. PrintRptChart hands the rendered picture to the preview window together with the
// report's template.
class ReportChart {
public:
    QChartView* view = nullptr;
    QTabBar* tabs = nullptr;
};

void frmReport::BuildChart()
{
    m_chart = new ReportChart;
    m_chart->view = new QChartView();
    m_chart->view->setRenderHint(QPainter::Antialiasing);
    m_chart->view->setChart(new QChart());
    m_chart->view->chart()->legend()->setAlignment(Qt::AlignRight);
    m_chartCtl = Host(QStringLiteral("MSChart"), QStringLiteral("msChartRpt"), m_chart->view);
    m_chart->tabs = new QTabBar();
    m_chart->tabs->addTab(QStringLiteral("图解式"));
    m_chart->tabs->addTab(QStringLiteral("列表式"));
    // Matches the initial m_resultTab of 1. It is set before the signal is connected, so choosing
    // the tab here does not run SetResultTab, and with it Layout, in the middle of building.
    m_chart->tabs->setCurrentIndex(1);
    m_resultTabs = Host(QStringLiteral("TabStrip"), QStringLiteral("tabRpt"), m_chart->tabs);
    m_resultTabs->SetVisible(false);
    QObject::connect(m_chart->tabs, &QTabBar::currentChanged, this, [this](int i) {
        if (i != m_resultTab)
            SetResultTab(i);
    });
}

QChartView* frmReport::msChartRpt() const
{
    return m_chart ? m_chart->view : nullptr;
}

void frmReport::SetResultTab(int tab)
{
    // Must be stored before setCurrentIndex below: that call emits currentChanged, whose handler
    // compares the index with m_resultTab and stops there instead of calling back. Values other
    // than 0 count as the list page.
    m_resultTab = tab == 0 ? 0 : 1;
    if (m_chart && m_chart->tabs->currentIndex() != m_resultTab)
        m_chart->tabs->setCurrentIndex(m_resultTab);
    // The tabs appear just for reports whose definition has a nonzero ChartType.
    if (m_resultTabs)
        m_resultTabs->SetVisible(rt::Val(m_def.ChartType) != 0);
    Layout();
}

void frmReport::ClearChart()
{
    if (m_chart)
        m_chart->view->chart()->removeAllSeries();
}

int frmReport::ChartSlices() const
{
    if (!m_chart)
        return 0;
    const QList<QAbstractSeries*> all = m_chart->view->chart()->series();
    if (all.isEmpty())
        return 0;
    auto* pie = qobject_cast<QPieSeries*>(all.first());
    return pie ? int(pie->count()) : 0;
}

QStringList frmReport::ChartLabels() const
{
    QStringList labels;
    if (!m_chart || m_chart->view->chart()->series().isEmpty())
        return labels;
    if (auto* pie = qobject_cast<QPieSeries*>(m_chart->view->chart()->series().first()))
        for (QPieSlice* s : pie->slices())
            labels << s->label();
    return labels;
}

// Works in two passes, because a slice's share needs the total of all rows. The early returns
// leave an earlier chart as it was; ClearChart is what empties it. The recordset ends up past its
// last row.
void frmReport::LoadCharToGrid(db::Recordset* rs)
{
    if (!m_chart || !rs)
        return;
    try {
        if (rt::Val(m_def.ChartType) == 0)
            return;
        if (rs->RecordCount() < 1)
            return;
        QChart* chart = m_chart->view->chart();
        chart->removeAllSeries();
        chart->setTitle(m_def.Name);
        chart->legend()->setVisible(true);
        auto* pie = new QPieSeries();
        pie->setName(m_def.Name);
        const int nameField = rs->FieldIndex(QStringLiteral("Name"));
        const int countField = rs->FieldIndex(QStringLiteral("SumCount"));
        if (nameField < 0 || countField < 0)
            rt::Raise(rt::errItemNotFound);
        double total = 0;
        QList<QPair<QString, double>> parts;
        int i = 1;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext(), ++i) {
            const QVariant count = rs->Value(countField);
            // A null count adds 0 to the total, yet its row still gets a slice and a number.
            const double v = count.isNull() ? 0 : rt::Val(count.toString());
            // A sum of doubles keeps the binary leftovers (791.2399999999996):
            // shown with 15 significant digits it is the figure the grid shows.
            const bool real = count.typeId() == QMetaType::Double || count.typeId() == QMetaType::Float;
            const QString shown = real ? QString::number(v, 'g', 15) : count.toString();
            // Name and figure go in through one arg call, so a "%3" inside a name is not taken for
            // a placeholder.
            parts << qMakePair(QStringLiteral("%1. %2[%3]").arg(i).arg(rs->Value(nameField).toString(), shown), v);
            total += v;
        }
        QFont f;
        f.setPointSize(10);
        for (const auto& [label, v] : parts) {
            QPieSlice* s = pie->append(label, std::max(v, 0.0));
            // Counts of 30 and 10 give a total of 40 and shares of 75.00% and 25.00%. The test
            // keeps a zero total from dividing.
            const double share = total > 0 ? 100.0 * v / total : 0;
            s->setLabel(label + QStringLiteral(" ") + QString::number(share, 'f', 2) + QStringLiteral("%"));
            s->setLabelVisible(true);
            s->setLabelPosition(QPieSlice::LabelOutside);
            s->setLabelFont(f);
        }
        // The chart owns the series from here on, and removeAllSeries deletes it on the next load.
        chart->addSeries(pie);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(Name(), QStringLiteral("LoadCharToGrid"), QString(), rt::Err().Description);
    }
}

QImage frmReport::ChartPicture() const
{
    if (!m_chart)
        return {};
    QChartView* v = m_chart->view;
    // A hidden or very narrow view has no useful size, so 1200 x 800 stands in and the picture
    // becomes 2400 x 1600.
    const QSize size = v->isVisible() && v->width() > 200 ? v->size() : QSize(1200, 800);
    if (!v->isVisible())
        v->resize(size);
    QImage img(size * 2, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    v->render(&p, QRectF(QPointF(0, 0), QSizeF(img.size())), v->rect());
    // Painting has to end before the image is returned, since the painter still refers to it.
    p.end();
    return img;
}

void frmReport::PrintRptChart()
{
    try {
        const QString path = GetRptFilePath();
        if (!QFileInfo::exists(path)) {
            ui::MsgBox(QStringLiteral("报表文件[") + path + QStringLiteral("]不存在，请选择相应的报表文件！"), ui::vbExclamation);
            return;
        }
        frmPreview* p = frmPreview::instance();
        p->Init(0, path, gDbAdo() ? gDbAdo()->ConnectionText() : QString(), nullptr, nullptr);
        // The picture is drawn now, so later changes to the chart do not reach this preview.
        p->SetPrintPicture(ChartPicture());
        p->SetParms(PrintParms(), m_def.Name, nullptr);
        p->Show(forms::vbModeless, this);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(Name(), QStringLiteral("ProcPrintPreview"), QString(), rt::Err().Description);
    }
}
