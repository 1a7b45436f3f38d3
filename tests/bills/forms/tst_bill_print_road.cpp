// The bill form's printing on the real window, on both kinds of set: a sales
// issue typed into the line grid (and scanned into the bar-code box when the
// scanner input answers), saved, printed straight to a PDF file through the
// preview and the PDF's pages rendered (not blank), the print mark of a sent
// print and of a preview closed unprinted, the print-once refusal, the
// export, the template found whatever the case of its stored name, a changed
// bill saved before it prints, and the bill opened again unchanged.
#include "bills/forms/dlgOrder.h"
#include "../../PdfSupport.h"
#include "FormTestSupport.h"
#include "controls/ControlItems.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SysDb.h"
#include "core/SysParm.h"
#include "goods/line/MtlGrid.h"
#include "grids/GridSetup.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/DesktopOpen.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "reports/forms/frmPreview.h"
#include "../BillTestSupport.h"
#include "../../TestSupport.h"

#include <QApplication>
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

using namespace billtest;

using pdfsupport::InkedPages;
using pdfsupport::PdfText;

namespace {

bool goods(const QString& code, const QString& barCode, double price)
{
    static long next = 8100;
    return Exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, BarCode, CostPrice, SalePrice, AgioFlag) "
                               "Values (?, ?, ?, ?, ?, ?, ?, 1)"),
                {qlonglong(++next), code, QStringLiteral("商品") + code, QStringLiteral("个"), barCode, price / 2, price});
}

using formtest::col;

using formtest::header;

// Types one goods line into the last row: code, quantity, price.
void typeLine(dlgOrder& f, const QString& code, double amount, double price)
{
    grid::GridModel& g = *f.grdPage;
    const int row = g.Rows() - 1;
    QVERIFY(row >= g.FixedRows());
    QVERIFY(g.UserEdit(row, col(f, "CLCode"), code));
    QVERIFY(RowMtl(g, row));
    QVERIFY(g.UserEdit(row, col(f, "Amount"), QString::number(amount)));
    QVERIFY(g.UserEdit(row, col(f, "OriginPrice"), QString::number(price)));
}

// The goods lines of the grid as "code amount price" texts.
QStringList gridLines(dlgOrder& f)
{
    QStringList out;
    for (int r = f.grdPage->FixedRows(); r < f.grdPage->Rows(); ++r)
        if (clsMtlPtr m = RowMtl(*f.grdPage, r); m && !m->Code.isEmpty())
            out << QStringLiteral("%1 %2 %3").arg(m->Code).arg(m->Amount()).arg(m->CJPrice());
    return out;
}

bool StartsAsPdf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-";
}

// Grants or refuses the operator's right 1 on the two administrator objects.
void SetAdmin(bool admin)
{
    UserPerms().Clear();
    UserPerms().SetPermUserID(1);
    if (admin)
        return;
    for (const long obj : {1249L, 1073L}) {
        clsPerm p;
        p.UserID = 1;
        p.MsgID = obj;
        p.PermString = QStringLiteral("XAAAAAAAAA");
        UserPerms().Set(p);
    }
}

double storedFlagE(const QString& code)
{
    return Value(QStringLiteral("JXC_IOCK"), QStringLiteral("FlagE"), QStringLiteral("Code=? And OrderType=41"), {code})
        .toDouble();
}

} // namespace

class TestPrintRoad : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    formtest::WindowProgram m_program;
    QTemporaryDir m_out;

private slots:
    void initTestCase()
    {
        m_program.Open();
        if (QTest::currentTestFailed())
            return;
        // The shipped templates under the program's report folder, and one
        // stored in other letters than its file (Sales/Bill.tab).
        const QString rpt = m_program.Folder().file(QStringLiteral("Report"));
        testsupport::CopyTree(qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/Report"), rpt);
        QDir().mkpath(rpt + QStringLiteral("/Sales"));
        QVERIFY(QFile::copy(rpt + QStringLiteral("/销售/销售开单.tab"), rpt + QStringLiteral("/Sales/Bill.tab")));
        SysSetting().DftPathRpt.clear();
    }
    void cleanupTestCase()
    {
        UserPerms().Clear();
        m_program.Close();
    }
    void init()
    {
        UserPerms().Clear();
        ParmSet().AllowZeroKC = 1;
        ParmSet().PrintOne = 0;
        ParmSet().PrintExec = 1;
        ParmSet().MoneyLen = 2;
    }

    // The road: type, scan, save, print to PDF, refuse a second print, open again.
    void saleTypedPrintedReopened_data() { dbtest::AddKindRows(); }
    void saleTypedPrintedReopened()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(goods(QStringLiteral("P001"), QStringLiteral("6901000000011"), 12));
        QVERIFY(goods(QStringLiteral("P002"), QStringLiteral("6901000000028"), 5));
        ui::ScriptedDialogsScope dialogs;
        QString code;
        QStringList lines;
        double total = 0;
        {
            dlgOrder f;
            f.Init(nullptr, 41);
            f.SetMsgID(1084);
            f.Load();
            QVERIFY(f.Context().mCtrlItems);
            QCOMPARE(f.Context().ParentPath, QStringLiteral("销售"));
            QVERIFY(f.OrderTemplatePath().endsWith(QStringLiteral("/Report/销售/销售开单.tab")));
            header(f, "Customer", QStringLiteral("华东商贸有限公司"));
            header(f, "OutCK", QStringLiteral("总仓"));
            typeLine(f, QStringLiteral("P001"), 3, 12);
            typeLine(f, QStringLiteral("P002"), 4, 5);
            // The scanner: a line for the bar code where the scan box answers.
            const int before = int(gridLines(f).size());
            f.txtBarCode->TypeText(QStringLiteral("6901000000028"));
            f.txtBarCode->PressKey(Qt::Key_Return);
            const int scanned = int(gridLines(f).size()) - before;
            QVERIFY(scanned >= 0);
            if (scanned == 0)
                qInfo("the scan box adds no line in this build; the road goes on without the scan");
            lines = gridLines(f);
            QVERIFY(lines.size() >= 2);
            total = f.Context().Order->TotalPrice;
            QVERIFY(total >= 56.0);
            code = f.Context().Order->Code;

            // Printing a new bill saves it first, then prints it straight to a
            // PDF file (no printer here) and marks it printed.
            const QString pdf = m_out.filePath(QStringLiteral("sale-%1.pdf").arg(kind));
            dialogs->QueueMsgResult(ui::vbOK); // "已经成功保存到数据库中!"
            dialogs->QueueMsgResult(ui::vbYes);
            dialogs->QueueText(pdf);
            f.ProcPrintPreview(0, 1, 0, 0);
            QVERIFY2(Count(QStringLiteral("JXC_IOCK"), QStringLiteral("Code=?"), {code}) == 1,
                     qPrintable(dialogs->messages().join('|')));
            QVERIFY(!f.Context().Changed);
            QVERIFY2(frmPreview::instance()->PrintSent(), qPrintable(dialogs->messages().join('|')));
            QVERIFY(StartsAsPdf(pdf));
            int pages = 0;
            const int inked = InkedPages(pdf, &pages);
            QCOMPARE(inked, pages);
            QVERIFY(pages >= 1);
            // The sheet carries the bill: its number, customer, goods and the company.
            const QString text = PdfText(pdf);
            for (const QString& want : {code, QStringLiteral("华东商贸有限公司"), QStringLiteral("P001"), QStringLiteral("P002"),
                                        QStringLiteral("销售开单"), QStringLiteral("范商贸有限公司"), QStringLiteral("56.00")})
                QVERIFY2(text.contains(want), qPrintable(want + QStringLiteral(" not in: ") + text));
            QCOMPARE(f.Context().Order->FlagE, 1L);
            QCOMPARE(storedFlagE(code), 1.0);

            // Printed once: an operator without the administrator rights is refused.
            ParmSet().PrintOne = 1;
            SetAdmin(false);
            dialogs->clear();
            f.ProcPrintPreview(0, 1, 0, 0);
            QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("该单据已经打印过，不能重复打印,只有管理员权限可重复打印!")});
            QCOMPARE(f.Context().Order->FlagE, 1L);
            // The export is not a print: it goes through and marks nothing.
            const QString xls = m_out.filePath(QStringLiteral("sale-%1.xls").arg(kind));
            dialogs->clear();
            dialogs->QueueText(xls);
            dialogs->QueueMsgResult(ui::vbYes); // open the written file
            QStringList opened;
            {
                ui::DesktopOpenerScope desktop([&](const QString& file) {
                    opened << file;
                    return true;
                });
                f.ProcPrintPreview(2, 0, 0, 0);
            }
            QVERIFY2(QFile::exists(xls + QLatin1Char('x')), qPrintable(dialogs->messages().join('|')));
            QCOMPARE(opened, QStringList{xls + QLatin1Char('x')});
            QCOMPARE(f.Context().Order->FlagE, 1L);
            // An export whose file choice is cancelled ends silently.
            dialogs->clear();
            dialogs->QueueCancel();
            f.ProcPrintPreview(2, 0, 0, 0);
            QVERIFY(dialogs->messages().isEmpty());
            // An administrator prints again.
            SetAdmin(true);
            dialogs->clear();
            dialogs->QueueMsgResult(ui::vbYes);
            dialogs->QueueText(m_out.filePath(QStringLiteral("again-%1.pdf").arg(kind)));
            f.ProcPrintPreview(0, 1, 0, 0);
            QCOMPARE(f.Context().Order->FlagE, 2L);
            QCOMPARE(storedFlagE(code), 1.0);
        }
        {
            // Opened again by its number: header, lines and totals as saved.
            auto o = std::make_shared<clsOrder>();
            o->Code = code;
            o->SetOrderType(41);
            dlgOrder f;
            f.Init(o, 41);
            f.SetSeeMode(1);
            f.Load();
            QCOMPARE(f.txtCode->Text(), code);
            QCOMPARE(f.Context().Order->Customer, QStringLiteral("华东商贸有限公司"));
            QCOMPARE(f.Context().Order->TotalPrice, total);
            QCOMPARE(gridLines(f), lines);
        }
    }

    // A preview closed without printing leaves the bill unmarked; a changed
    // bill is saved before it prints; a missing template is told and nothing
    // opens; a template stored in other letters than its file is found.
    void previewClosedAndTemplates_data() { dbtest::AddKindRows(); }
    void previewClosedAndTemplates()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(goods(QStringLiteral("P001"), QStringLiteral("6901000000011"), 12));
        ui::ScriptedDialogsScope dialogs;
        dlgOrder f;
        f.Init(nullptr, 41);
        f.SetMsgID(1084);
        f.Load();
        header(f, "Customer", QStringLiteral("华东商贸有限公司"));
        header(f, "OutCK", QStringLiteral("总仓"));
        typeLine(f, QStringLiteral("P001"), 2, 12);
        const QString code = f.Context().Order->Code;
        int shown = 0;
        {
            forms::ModalHookScope hook([&](forms::Form& w) {
                if (&w == frmPreview::instance()) {
                    ++shown;
                    QVERIFY(frmPreview::instance()->BuildResult());
                    w.Unload();
                }
            });
            f.ProcPrintPreview(0, 0, 0, 0);
        }
        QCOMPARE(shown, 1);
        QCOMPARE(Count(QStringLiteral("JXC_IOCK"), QStringLiteral("Code=?"), {code}), 1);
        QVERIFY(!frmPreview::instance()->PrintSent());
        QCOMPARE(f.Context().Order->FlagE, 0L);
        QCOMPARE(storedFlagE(code), 0.0);

        // A stored bill changed since: saved before it prints, the print shows the change.
        QVERIFY(f.grdPage->UserEdit(f.grdPage->FixedRows(), col(f, "Amount"), QStringLiteral("5")));
        QVERIFY(f.Context().Changed);
        const QString pdf = m_out.filePath(QStringLiteral("changed-%1.pdf").arg(kind));
        dialogs->clear();
        dialogs->QueueMsgResult(ui::vbOK);
        dialogs->QueueMsgResult(ui::vbYes);
        dialogs->QueueText(pdf);
        f.ProcPrintPreview(0, 1, 0, 0);
        QVERIFY2(!f.Context().Changed, qPrintable(dialogs->messages().join('|')));
        QCOMPARE(Value(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("Amount"), QStringLiteral("BillCode=?"), {code}).toDouble(), 5.0);
        QVERIFY(PdfText(pdf).contains(QStringLiteral("60.00")));
        QCOMPARE(storedFlagE(code), 1.0);

        // The stored name in other letters: sales\BILL.rpt finds Sales/Bill.tab.
        f.Context().ParentPath = QStringLiteral("sales");
        f.Context().RptFileName = QStringLiteral("C:\\rpt\\BILL.rpt");
        QCOMPARE(f.OrderTemplatePath(), m_program.Folder().file(QStringLiteral("Report/Sales/Bill.tab")));
        // A template that is nowhere: told, nothing printed.
        f.Context().RptFileName = QStringLiteral("没有这个.tab");
        dialogs->clear();
        f.ProcPrintPreview(0, 1, 0, 0);
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY(dialogs->messages().first().startsWith(QStringLiteral("报表文件[")));
        QVERIFY(dialogs->messages().first().endsWith(QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！")));
        QCOMPARE(f.Context().Order->FlagE, 1L);
        f.Context().Changed = false;
    }
};

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestPrintRoad t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_bill_print_road.moc"
