// Money to the cent on the real bill form, on both kinds of set: sales
// issues with awkward amounts (0.1 three times, 1.005, discounts of 0.9 and
// 0.95 on goods with 13 % tax, a bill of 1,000 lines) typed into the line
// grid, saved, printed to a PDF and exported. Each line amount the grid
// shows is the one stored and the one printed and exported; the header
// total on screen, the stored header total, the customer's running total,
// the printed 合计 and the exported 合计 are each the sum of the rounded
// line amounts.
#include "bills/forms/dlgOrder.h"
#include "FormTestSupport.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Settings.h"
#include "core/SysParm.h"
#include "goods/line/MtlGrid.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Decimals.h"
#include "platform/runtime/Format.h"
#include "platform/ui/DesktopOpen.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/KeyCodes.h"
#include "reports/forms/frmPreview.h"
#include "../BillTestSupport.h"
#include "../../TestSupport.h"

#include <QApplication>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace billtest;
using formtest::col;

namespace {

// One typed line: goods code, quantity, price before the discount, discount.
struct Typed {
    QString code;
    QString amount;
    QString price;
    QString agio; // empty: the goods' own
};

bool goods(const QString& code, double cess)
{
    static long next = 8600;
    return Exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice, Cess, AgioFlag) "
                               "Values (?, ?, ?, ?, 1, 1, ?, 1)"),
                {qlonglong(++next), code, QStringLiteral("商品") + code, QStringLiteral("个"), cess});
}

// Types text into the current cell as the operator does: the editor opens,
// the text goes in, Enter closes it.
void typeInto(grid::GridModel& g, const QString& text)
{
    QVERIFY(g.EditCell());
    g.SetEditText(text);
    g.UserKeyDown(ui::vbKeyReturn);
    g.UserKeyUp(ui::vbKeyReturn);
}

void typeCell(dlgOrder& f, int row, const char* key, const QString& text)
{
    grid::GridModel& g = *f.grdPage;
    const int c = col(f, key);
    QVERIFY2(c >= 0, key);
    g.Select(row, c);
    typeInto(g, text);
    if (g.IsEditing()) // Enter opened the next cell: leave it as it is
        g.UserKeyDown(ui::vbKeyEscape);
}

// Types the line into the grid's last row.
void typeLine(dlgOrder& f, const Typed& t)
{
    grid::GridModel& g = *f.grdPage;
    const int row = g.Rows() - 1;
    typeCell(f, row, "CLCode", t.code);
    QVERIFY2(RowMtl(g, row) && RowMtl(g, row)->Code == t.code, qPrintable(t.code));
    typeCell(f, row, "Amount", t.amount);
    typeCell(f, row, "OriginPrice", t.price);
    if (!t.agio.isEmpty())
        typeCell(f, row, "Agio", t.agio);
}

void enterCustomer(dlgOrder& f, const QString& name)
{
    ControlItem* item = f.Context().mCtrlItems->GetItem(QStringLiteral("Customer"));
    QVERIFY(item);
    item->SetText(name);
    f.SetFocusTo(item->mCtrl);
    int key = 13;
    item->Parent()->RaiseKeyPress(item, key);
}

QString headField(dlgOrder& f, const char* field)
{
    forms::Control* c = f.Context().mCtrlItems->GetItemCtrl(QString::fromLatin1(field));
    return c ? c->Text() : QString();
}

// Two decimals, as the checks write money; with thousands separators, as the printout does.
QString cents(double v) { return rt::Format(v, QStringLiteral("0.00")); }
QString printed(double v) { return rt::Format(v, QStringLiteral("#,##0.00")); }

QString PdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QByteArray zipPart(const QString& file, const QString& part)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, part});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

// The exported sheet: per row, its texts and its numbers as the workbook holds them.
struct SheetRow {
    QStringList texts;
    QStringList numbers;
};

QList<SheetRow> ReadSheet(const QString& xlsx)
{
    QStringList shared;
    const QString strings = QString::fromUtf8(zipPart(xlsx, QStringLiteral("xl/sharedStrings.xml")));
    static const QRegularExpression si(QStringLiteral("<si>(.*?)</si>"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression t(QStringLiteral("<t[^>]*>(.*?)</t>"), QRegularExpression::DotMatchesEverythingOption);
    for (auto it = si.globalMatch(strings); it.hasNext();) {
        QString text;
        const QString inner = it.next().captured(1);
        for (auto jt = t.globalMatch(inner); jt.hasNext();)
            text += jt.next().captured(1);
        shared << text;
    }
    QList<SheetRow> rows;
    const QString sheet = QString::fromUtf8(zipPart(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")));
    static const QRegularExpression row(QStringLiteral("<row [^>]*>(.*?)</row>"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cell(QStringLiteral("<c ([^>]*?)(?:/>|>(.*?)</c>)"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression v(QStringLiteral("<v>(.*?)</v>"));
    for (auto it = row.globalMatch(sheet); it.hasNext();) {
        SheetRow r;
        const QString inner = it.next().captured(1);
        for (auto jt = cell.globalMatch(inner); jt.hasNext();) {
            const auto m = jt.next();
            const auto value = v.match(m.captured(2));
            if (!value.hasMatch())
                continue;
            if (m.captured(1).contains(QStringLiteral("t=\"s\"")))
                r.texts << shared.value(value.captured(1).toInt());
            else
                r.numbers << value.captured(1);
        }
        rows << r;
    }
    return rows;
}

} // namespace

Q_DECLARE_METATYPE(Typed)

class TestMoneyRoad : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    formtest::WindowProgram m_program;
    QTemporaryDir m_out;

    // Types the lines, saves, prints and exports the bill; then compares the
    // screen with the database, the printout and the export.
    void road(int kind, const QList<Typed>& typed, const QStringList& wantLines, const QString& wantTotal)
    {
        ui::ScriptedDialogsScope dialogs;
        dlgOrder f;
        f.Init(nullptr, 41);
        f.SetMsgID(1084);
        f.Load();
        QVERIFY(f.Context().mCtrlItems);
        enterCustomer(f, QStringLiteral("华东商贸有限公司"));
        QCOMPARE(f.Context().Order->CustomerCode, QStringLiteral("KH001"));
        formtest::header(f, "OutCK", QStringLiteral("总仓"));
        for (const Typed& t : typed) {
            typeLine(f, t);
            if (QTest::currentTestFailed())
                return;
        }
        grid::GridModel& g = *f.grdPage;

        // The screen: line amounts, the totals row and the header total.
        QStringList shown, shownPrices;
        double sum = 0;
        for (int r = g.FixedRows(); r < g.Rows(); ++r)
            if (clsMtlPtr m = RowMtl(g, r); m && !m->Code.isEmpty()) {
                const QString text = g.TextMatrix(r, col(f, "SumP"));
                shownPrices << g.TextMatrix(r, col(f, "Price"));
                shown << text;
                sum += rt::Val(text);
            }
        if (wantLines.size() == 1 && typed.size() > 1)
            QCOMPARE(shown, QStringList(typed.size(), wantLines.first()));
        else
            QCOMPARE(shown, wantLines);
        QCOMPARE(cents(sum), wantTotal);
        QCOMPARE(cents(f.Context().Order->TotalPrice), wantTotal);
        QCOMPARE(f.Context().Order->TotalPrice, rt::Val(wantTotal));
        QCOMPARE(cents(rt::Val(headField(f, "TotalPrice"))), wantTotal);
        QCOMPARE(cents(rt::Val(f.grdSum->TextMatrix(0, col(f, "SumP")))), wantTotal);

        // Printed straight to a PDF file: the bill is saved first.
        const QString pdf = m_out.filePath(QStringLiteral("money-%1-%2.pdf").arg(QTest::currentDataTag()).arg(kind));
        dialogs->QueueMsgResult(ui::vbOK); // "已经成功保存到数据库中!"
        dialogs->QueueMsgResult(ui::vbYes);
        dialogs->QueueText(pdf);
        f.ProcPrintPreview(0, 1, 0, 0);
        const QString code = f.Context().Order->Code;
        QVERIFY2(Count(QStringLiteral("JXC_IOCK"), QStringLiteral("Code=?"), {code}) == 1,
                 qPrintable(dialogs->messages().join('|')));

        // The database: each line amount as shown, the header and the customer's totals their sum.
        const QStringList stored = Column(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("SumP"),
                                          QStringLiteral("BillCode=?"), {code}, QStringLiteral("OrderNo"));
        QCOMPARE(stored.size(), shown.size());
        for (int i = 0; i < stored.size(); ++i)
            QCOMPARE(rt::Val(stored[i]), rt::Val(shown[i]));
        QCOMPARE(rt::Val(Value(QStringLiteral("JXC_IOCK"), QStringLiteral("TotalPrice"), QStringLiteral("Code=?"), {code})),
                 rt::Val(wantTotal));
        QCOMPARE(rt::Val(Value(QStringLiteral("Pub_Customer"), QStringLiteral("TotalJE"), QStringLiteral("Code='KH001'"))),
                 rt::Val(wantTotal));

        // The printout: each line amount, and 合计 with the total.
        const QString text = PdfText(pdf);
        QVERIFY2(!text.isEmpty(), "pdftotext gave nothing");
        QStringList totalLines;
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (line.contains(QStringLiteral("合计")))
                totalLines << line.simplified();
        QVERIFY2(!totalLines.isEmpty(), qPrintable(text));
        QVERIFY2(totalLines.last().endsWith(QLatin1Char(' ') + printed(rt::Val(wantTotal))), qPrintable(totalLines.join('|')));
        for (const QString& w : std::as_const(shown))
            QVERIFY2(text.contains(printed(rt::Val(w))), qPrintable(w));
        // The printed unit price (with tax) is the screen's to the places the
        // screen shows, not one rounded to the cent that no longer multiplies
        // out to the line amount (10 × 1.695 printed as 1.70 beside 16.95).
        const QStringList tokens = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        for (const QString& p : std::as_const(shownPrices)) {
            const int dot = p.indexOf(QLatin1Char('.'));
            const int places = dot < 0 ? 0 : int(p.size() - dot - 1);
            bool found = false;
            for (const QString& t : tokens) {
                bool ok = false;
                const double v = QString(t).remove(QLatin1Char(',')).toDouble(&ok);
                const int tdot = t.indexOf(QLatin1Char('.'));
                const int tplaces = tdot < 0 ? 0 : int(t.size() - tdot - 1);
                found = found || (ok && tplaces >= places && std::fabs(rt::RoundAway(v, places) - rt::Val(p)) < 1e-9);
            }
            QVERIFY2(found, qPrintable(p + QStringLiteral(" | ") + text));
        }

        // The export: a workbook (.xlsx, as the file dialog names it), its
        // line amounts and its 合计 as the screen's, as numbers to the cent.
        const QString xlsx = m_out.filePath(QStringLiteral("money-%1-%2.xlsx").arg(QTest::currentDataTag()).arg(kind));
        dialogs->clear();
        dialogs->QueueText(xlsx);
        dialogs->QueueMsgResult(ui::vbYes); // open the written file
        QStringList opened;
        {
            ui::DesktopOpenerScope desktop([&](const QString& file) {
                opened << file;
                return true;
            });
            f.ProcPrintPreview(2, 0, 0, 0);
        }
        QCOMPARE(opened, QStringList{xlsx});
        QVERIFY2(QFileInfo::exists(xlsx), qPrintable(dialogs->messages().join('|')));
        QVERIFY(dialogs->shown().size() >= 1);
        bool namedXlsx = false;
        for (const auto& s : dialogs->shown())
            namedXlsx = namedXlsx || (s.kind == u"file" && s.detail.startsWith(QStringLiteral("电子表格文件(*.xlsx)")));
        QVERIFY(namedXlsx);
        const QList<SheetRow> rows = ReadSheet(xlsx);
        QStringList exportedTotals, exportedNumbers;
        for (const SheetRow& r : rows) {
            if (r.texts.contains(QStringLiteral("合计")) && !r.numbers.isEmpty())
                exportedTotals << r.numbers.last();
            exportedNumbers << r.numbers;
        }
        QVERIFY(!exportedTotals.isEmpty());
        QCOMPARE(exportedTotals.last(), rt::NumText(rt::Val(wantTotal)));
        for (const QString& w : std::as_const(shown))
            QVERIFY2(exportedNumbers.contains(rt::NumText(rt::Val(w))), qPrintable(w));
    }

private slots:
    void initTestCase()
    {
        m_program.Open();
        if (QTest::currentTestFailed())
            return;
        const QString rpt = m_program.Folder().file(QStringLiteral("Report"));
        testsupport::CopyTree(qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/Report"), rpt);
        SysSetting().DftPathRpt.clear();
    }
    void cleanupTestCase() { m_program.Close(); }
    void init()
    {
        ParmSet().AllowZeroKC = 1;
        ParmSet().PrintOne = 0;
        ParmSet().PrintExec = 1;
        ParmSet().MoneyLen = 2;
        SysSetting().KeyEnter = 0;
    }

    void awkwardAmounts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<Typed>>("typed");
        QTest::addColumn<QStringList>("lines"); // the line amounts the grid shows
        QTest::addColumn<QString>("total");
        const QList<std::pair<const char*, int>> kinds{{"sqlite", int(db::KindFile)}, {"pg", int(db::KindServer)}};
        for (const auto& [name, kind] : kinds) {
            auto row = [&](const char* tag) { return &QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(tag), QLatin1String(name)))); };
            *row("0.1 three times") << kind
                                   << QList<Typed>{{"M01", "1", "0.1", {}}, {"M01", "1", "0.1", {}}, {"M01", "3", "0.1", {}}}
                                   << QStringList{"0.1", "0.1", "0.3"} << QStringLiteral("0.50");
            *row("1.005 half away") << kind << QList<Typed>{{"M01", "1", "1.005", {}}, {"M01", "3", "15.255", {}}}
                                   << QStringList{"1.01", "45.77"} << QStringLiteral("46.78");
            // Taxed goods: the amount is quantity x price x discount x 1.13
            // (5 x 0.9 x 1.13 = 5.085, 3 x 10 x 0.95 x 1.13 = 32.205).
            *row("discount 0.9 taxed") << kind << QList<Typed>{{"T13", "1", "5", "0.9"}, {"T13", "7", "3.33", "0.9"}}
                                      << QStringList{"5.09", "23.71"} << QStringLiteral("28.80");
            *row("discount 0.95 taxed") << kind << QList<Typed>{{"T13", "3", "10", "0.95"}, {"T13", "1", "1", "0.95"}}
                                       << QStringList{"32.21", "1.07"} << QStringLiteral("33.28");
        }
    }
    void awkwardAmounts()
    {
        QFETCH(int, kind);
        QFETCH(QList<Typed>, typed);
        QFETCH(QStringList, lines);
        QFETCH(QString, total);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(goods(QStringLiteral("M01"), 0));
        QVERIFY(goods(QStringLiteral("T13"), 13));
        road(kind, typed, lines, total);
    }

    // 1,000 lines of 1.005: each shows 1.01, so the totals are 1,010.00, not
    // the 1,005.00 of the unrounded products.
    void thousandLines_data() { dbtest::AddKindRows(); }
    void thousandLines()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(goods(QStringLiteral("M01"), 0));
        road(kind, QList<Typed>(1000, Typed{QStringLiteral("M01"), QStringLiteral("1"), QStringLiteral("1.005"), {}}),
             {QStringLiteral("1.01")}, QStringLiteral("1010.00"));
    }
};

QTEST_MAIN(TestMoneyRoad)
#include "tst_money_road.moc"
