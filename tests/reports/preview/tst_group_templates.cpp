// The grid templates of the report groups (默认报表.tab of every group folder
// of the report tree) printed from a report grid through the preview: each
// page repeats the report's title, the company, the period and the grid's
// header rows; the maker and print time follow the last data row once; the
// page footer counts the pages; a grid of one or of two header rows, of few
// or many columns, and a print without period or company values all print.
#include "PdfSupport.h"
#include "PreviewFixture.h"
#include "core/Settings.h"
#include "platform/grid/GridModel.h"
#include "platform/report/Printout.h"
#include "platform/ui/Dialogs.h"
#include "reports/RptParms.h"
#include "reports/RptTemplate.h"
#include "reports/forms/frmPreview.h"
#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTest>

using namespace previewtest;

namespace {

// The report groups of both report lists, each with its folder of templates.
const QStringList kGroups = {
    QStringLiteral("采购分析"), QStringLiteral("销售分析"), QStringLiteral("仓库分析"), QStringLiteral("往来分析"),
    QStringLiteral("经营分析"), QStringLiteral("采购报表"), QStringLiteral("销售报表"), QStringLiteral("仓库报表"),
    QStringLiteral("生产报表"), QStringLiteral("资金报表"), QStringLiteral("资产报表"), QStringLiteral("人事报表"),
    QStringLiteral("工资报表"), QStringLiteral("基础资料报表"), QStringLiteral("系统报表")};

// A report grid: a fixed column, then cols columns of goods and figures,
// headerRows header rows, rows data rows (the last one a totals row).
void FillGrid(grid::GridModel& g, int cols, int headerRows, int rows)
{
    g.SetCols(cols + 1);
    g.SetFixedCols(1);
    g.SetFixedRows(headerRows);
    g.SetRows(headerRows + rows);
    for (int c = 1; c <= cols; ++c) {
        g.SetColWidth(c, c == 2 ? 1800 : 1100);
        g.SetColDataType(c, c > 2 ? grid::dtDouble : grid::dtString);
        g.SetTextMatrix(0, c, c == 1 ? QStringLiteral("商品编码") : c == 2 ? QStringLiteral("商品名称")
                                                                            : QStringLiteral("期末数量"));
        if (headerRows > 1)
            g.SetTextMatrix(1, c, c <= 2 ? g.TextMatrix(0, c) : QStringLiteral("第%1月").arg(c - 2));
    }
    for (int r = 0; r < rows; ++r) {
        const int row = headerRows + r;
        const bool total = r == rows - 1;
        g.SetTextMatrix(row, 1, total ? QStringLiteral("合计") : QStringLiteral("G%1").arg(r + 1, 4, 10, QLatin1Char('0')));
        g.SetTextMatrix(row, 2, total ? QString() : QStringLiteral("矿泉水%1").arg(r + 1));
        for (int c = 3; c <= cols; ++c)
            g.SetTextMatrix(row, c, QString::number(total ? 1000 : r + c));
    }
}

RptParms Parms(bool withPeriod)
{
    RptParms p;
    if (withPeriod) {
        p.Add(QStringLiteral("begindate"), QStringLiteral("2026-01-01"));
        p.Add(QStringLiteral("enddate"), QStringLiteral("2026-12-31"));
        p.Add(QStringLiteral("l_corpname"), QStringLiteral("Velbo示范商贸有限公司"));
    }
    p.Add(QStringLiteral("billman"), QStringLiteral("Admin"));
    return p;
}

// The texts of one page row, cells joined by "|".
QString RowText(const report::Printout& pages, int page, int row, int cols)
{
    QStringList cells;
    for (int c = 1; c <= cols; ++c)
        cells << pages.PageCellText(page, row, c);
    return cells.join(QLatin1Char('|'));
}

} // namespace

class TstGroupTemplates : public QObject {
    Q_OBJECT

private slots:
    void printFromAGrid_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("headerRows");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("withPeriod");
        for (const QString& g : kGroups)
            QTest::newRow(qPrintable(g)) << g << 6 << 1 << 12 << true;
        QTest::newRow("two header rows, many pages") << QStringLiteral("仓库分析") << 14 << 2 << 120 << true;
        QTest::newRow("two columns") << QStringLiteral("往来分析") << 2 << 1 << 5 << true;
        QTest::newRow("no period, no company") << QStringLiteral("采购报表") << 5 << 1 << 3 << false;
    }
    void printFromAGrid()
    {
        QFETCH(QString, group);
        QFETCH(int, cols);
        QFETCH(int, headerRows);
        QFETCH(int, rows);
        QFETCH(bool, withPeriod);
        ReportFolder rf;
        SysSetting().DftPathRpt = testsupport::ProgramFolder::builtProgramDir() + QStringLiteral("/Report");
        const QString tab = RptTemplatePath(group, QStringLiteral("默认报表"));
        QVERIFY2(QFile::exists(tab), qPrintable(tab));
        grid::GridModel g;
        FillGrid(g, cols, headerRows, rows);
        ui::ScriptedDialogsScope dialogs;
        const QString pdf = rf.output(QStringLiteral("grid.pdf"));
        frmPreview w;
        w.Init(0, tab, {}, nullptr, nullptr);
        w.SetParms(Parms(withPeriod), QStringLiteral("库存余额表"), &g);
        w.SetDirectToPrint(1);
        w.SetPrintFile(pdf);
        w.Show(forms::vbModal);
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->messages().join('|')));
        QVERIFY(w.PrintSent());
        const report::Printout& pages = w.Pages();
        const int n = pages.PageCount();
        QVERIFY(n >= 1);
        QVERIFY(rows < 100 || n > 1);

        const QString period = withPeriod ? QStringLiteral("统计期间：2026-01-01 至 2026-12-31")
                                          : QStringLiteral("统计期间： 至 ");
        int dataRows = 0, makers = 0;
        for (int p = 0; p < n; ++p) {
            QStringList texts;
            for (int row : pages.Info(p).rows)
                texts << RowText(pages, p, row, cols);
            // Title, company and period above the grid's header on every page.
            const int title = int(texts.indexOf(QRegularExpression(QStringLiteral("库存余额表\\|.*"))));
            QVERIFY2(title >= 0, qPrintable(texts.join('\n')));
            QVERIFY(texts.value(title + 1).startsWith(withPeriod ? QStringLiteral("Velbo示范商贸有限公司|") : QStringLiteral("|")));
            QVERIFY2(texts.value(title + 2).startsWith(period + QLatin1Char('|')), qPrintable(texts.value(title + 2)));
            QVERIFY2(texts.value(title + 3).startsWith(QStringLiteral("商品编码|商品名称")), qPrintable(texts.value(title + 3)));
            if (headerRows > 1)
                QVERIFY(texts.value(title + 4).contains(QStringLiteral("第1月")));
            // The hidden parameter rows show nothing of their own before the title.
            for (int k = 0; k < title; ++k)
                QVERIFY2(!texts[k].contains(QStringLiteral("库存余额表")), qPrintable(texts[k]));
            int lastData = -1;
            for (int k = 0; k < texts.size(); ++k)
                if (texts[k].startsWith(QLatin1Char('G')) || texts[k].startsWith(QStringLiteral("合计|"))) {
                    ++dataRows;
                    lastData = k;
                }
            for (int k = 0; k < texts.size(); ++k)
                if (texts[k].startsWith(QStringLiteral("制表：Admin    打印时间："))) {
                    ++makers;
                    QCOMPARE(p, n - 1);
                    QVERIFY(k > lastData);
                }
            QCOMPARE(texts.last().section(QLatin1Char('|'), 0, 0),
                     QStringLiteral("第%1页  共%2页").arg(p + 1).arg(n));
        }
        QCOMPARE(dataRows, rows);
        QCOMPARE(makers, 1);
        QVERIFY(pdfsupport::InkedPages(pdf) == n);
        if (withPeriod)
            QVERIFY(pdfsupport::PdfText(pdf).contains(QStringLiteral("Velbo示范商贸有限公司")));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TstGroupTemplates t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_group_templates.moc"
