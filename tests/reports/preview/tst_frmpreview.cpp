// The print preview window offscreen, on templates saved into a scratch
// report folder, with detached record sets as the caller's data.
#include "PreviewFixture.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/report/Formula.h"
#include "platform/report/SheetDesigner.h"
#include "platform/report/SheetPreview.h"
#include "platform/ui/DesktopOpen.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "reports/forms/frmPreview.h"
#include <QAction>
#include <QApplication>
#include <QToolBar>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QProcess>
#include <QTabBar>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <optional>

using namespace previewtest;

namespace {

// Where a cell of the first filled document shows a text; (0, 0) when nowhere.
QPoint FindText(const report::Sheet& s, const QString& text)
{
    // Goes row by row and returns the first cell whose whole display text is equal; a part of a
    // text does not match. The point holds the column in x and the row in y. Cells count from 1,
    // so the null point (0, 0) cannot be a real cell and callers test it with isNull().
    for (int r = 1; r <= s.Rows(); ++r)
        for (int c = 1; c <= s.Cols(); ++c)
            if (report::DisplayText(s, r, c) == text)
                return {c, r};
    return {};
}

// Gives an empty sheet when the build left no document, so a search in it finds nothing instead of
// reading past an empty list. The sheet belongs to the window's report, so call this again after a
// tab change or a new record set rather than keep the reference.
const report::Sheet& FirstDocument(frmPreview& w)
{
    static const report::Sheet none;
    const auto& docs = w.Pages().Report().documents;
    return docs.isEmpty() ? none : docs.first().sheet;
}

// Compares the five signature bytes and nothing more. A missing or shorter file gives false;
// whether the pages hold anything is left to NotBlank and PdfFirstPage.
bool StartsAsPdf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-";
}

// More than one colour on the picture.
bool NotBlank(const QImage& img)
{
    if (img.isNull())
        return false;
    // The top left pixel is the reference, and every third pixel of every third row is compared
    // with it. A line one pixel wide at x = 1 would slip through, which is good enough to tell a
    // drawn window or page from an empty one.
    const QRgb first = img.pixel(0, 0);
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3)
            if (img.pixel(x, y) != first)
                return true;
    return false;
}

// Three parameters whose values occur nowhere else in the test data, so finding one of the values
// on a sheet proves that the parameter reached its cell.
RptParms BillParms()
{
    RptParms p;
    p.Add(QStringLiteral("l_CorpName"), QStringLiteral("测试公司"));
    p.Add(QStringLiteral("c_tel"), QStringLiteral("010-1234"));
    p.Add(QStringLiteral("billman"), QStringLiteral("张三"));
    return p;
}

// The first page of the PDF rendered by pdftoppm; a null picture when it cannot render.
QImage PdfFirstPage(const QString& pdf)
{
    // The folder is deleted when the function returns. That is fine because QImage has read the
    // picture into memory by then.
    QTemporaryDir dir;
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"),
                                         QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                         QStringLiteral("1"), pdf, dir.filePath(QStringLiteral("page"))});
    // waitForFinished also gives false when the program could not be started, so a machine without
    // pdftoppm ends in a null picture, which NotBlank counts as blank.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    // pdftoppm appends the page number to the given prefix and pads it by the page count of the
    // document, as in page-1.png or page-01.png, so the picture is found by pattern.
    const QStringList pages = QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files);
    return pages.isEmpty() ? QImage() : QImage(dir.filePath(pages.first()));
}

// A button of the preview tab's tool bar, by its name.
QWidget* PreviewButton(frmPreview& w, const char* name)
{
    // Searches all levels below the window by object name and gives null when there is no such
    // button.
    return w.findChild<QWidget*>(QString::fromLatin1(name));
}

} // namespace

// Some tests open a window of their own, others the shared frmPreview::instance() to cover what it
// carries from one print to the next. The template in m_bill serves many tests, so a test that
// saves a changed design does so on a template saved under another name.
class TstFrmPreview : public QObject {
    Q_OBJECT
    std::unique_ptr<ReportFolder> m_rf;
    QString m_bill;

private slots:
    void initTestCase()
    {
        // Made here and not as a plain member, so that cleanupTestCase can choose the moment when
        // the folder goes away.
        m_rf = std::make_unique<ReportFolder>();
        m_bill = m_rf->save(BillTemplate(), QStringLiteral("销售"), QStringLiteral("销售单"));
        QVERIFY(QFile::exists(m_bill));
    }
    void cleanupTestCase()
    {
        // The window goes first, while the folder with its templates and output files is still
        // there.
        delete frmPreview::instance();
        m_rf.reset();
    }

    void previewAndDesignTabs()
    {
        ui::ScriptedDialogsScope dialogs;
        ui::RecordingShellScope shell;
        frmPreview w;
        db::RecordsetPtr lines = BillLines(7);
        // Mode 0 opens on the preview tab, mode 1 on the design tab. The last two arguments are
        // the header record and the lines.
        w.Init(0, m_bill, QStringLiteral("set.sys"), BillHeader(), lines);
        // Parameters belong between Init and Show: Init clears those of an earlier print, and Show
        // builds the pages from what is set by then.
        w.SetParms(BillParms());
        w.Show();
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->messages().join('|')));
        QVERIFY2(w.BuildResult(), qPrintable(w.BuildResult().reason));
        QCOMPARE(w.CurrentTab(), 0);
        QCOMPARE(w.Caption(), QStringLiteral("Velbo打印预览"));
        QVERIFY(!w.cmbFontName->Visible());
        QCOMPARE(w.PageCount(), 1);
        // Seven lines padded with blank records to the ten of a page; the
        // caller's record set keeps its seven.
        const auto& doc = w.Pages().Report().documents.first();
        QCOMPARE(doc.unitRecords.size(), 10);
        // A padded line has record number -1, so 7 real records and 3 blank ones make the 10 units
        // of the page.
        QCOMPARE(doc.unitRecords.count(-1), 3);
        QCOMPARE(lines->RecordCount(), 7);
        // Parameters and header fields in their cells; record values print as
        // they stand, formula-like or not.
        const report::Sheet& s = FirstDocument(w);
        QVERIFY(!FindText(s, QStringLiteral("测试公司")).isNull());
        QVERIFY(!FindText(s, QStringLiteral("010-1234")).isNull());
        QVERIFY(!FindText(s, QStringLiteral("张三")).isNull());
        QVERIFY(!FindText(s, QStringLiteral("XS-001")).isNull());
        // A leading equals sign in a record value must not turn it into a formula. This customer
        // name and the =Sum text below have to come out character by character.
        QVERIFY(!FindText(s, QStringLiteral("=客户甲")).isNull());
        QVERIFY(!FindText(s, QStringLiteral("=Sum(A1:A2)")).isNull());
        // The total and the page subtotal as printed: 2.5 x (1 + ... + 7).
        const report::Sheet printed = w.Pages().ExportSheet();
        // FindText stops at the first match, and with one page the total and the subtotal are both
        // 2.5 x 28 = 70.00, so this checks the column and not which of the two it found.
        QCOMPARE(FindText(printed, QStringLiteral("70.00")).x(), 5);
        QCOMPARE(FindText(printed, QStringLiteral("第1页  共1页")).y(), printed.Rows());
        // The progress sequence of the fill.
        const QStringList expected = {QStringLiteral("progress on 正在加载报表数据，请稍侯！"), QStringLiteral("progress 30"),
                                      QStringLiteral("progress 50"), QStringLiteral("progress off"),
                                      QStringLiteral("progress on 正在设置报表格式，请稍候！"), QStringLiteral("progress 100"),
                                      QStringLiteral("progress off")};
        // Just the first seven calls are compared, so what the shell is told later does not matter
        // here. That the progress display is gone at the end is checked separately.
        QCOMPARE(shell->calls.mid(0, expected.size()), expected);
        QVERIFY(!shell->progressVisible);
        QVERIFY(NotBlank(w.grab().toImage()));

        w.ClickTab(1);
        QCOMPARE(w.CurrentTab(), 1);
        QCOMPARE(w.Caption(), QStringLiteral("报表设计"));
        QVERIFY(w.cmbFontName->Visible());
        // The box mirrors a mark kept in the template itself, the user value of cell (1, 1);
        // fontBoxesFollowTheCurrentCell clears it through the same box.
        QCOMPARE(w.chkMainSub->Value(), 1);
        // The window's own entries in the designer's context menu.
        const auto items = w.Designer()->ContextMenuItems();
        // The count is checked first because QCOMPARE leaves the test on a mismatch, so the
        // entries 7 and 9 below are not read past the end of the list.
        QCOMPARE(items.size(), 10);
        QCOMPARE(items[7].caption, QStringLiteral("设置用户自定义数值"));
        QCOMPARE(items[9].kind, 2);
        // The design tab shows the bare template.
        QCOMPARE(w.ExcelRpt().sheet().CellText(3, 2), QStringLiteral("@BillCode"));
        // A cell has a text and a value of its own. The preview above showed the company name,
        // while the design must have no value in its cell; otherwise a save would write the name
        // into the template.
        QVERIFY(!w.ExcelRpt().sheet().CellValue(2, 1).isValid());
        QVERIFY(NotBlank(w.grab().toImage()));
        w.ClickTab(0);
        QCOMPARE(w.CurrentTab(), 0);
        // Nothing was changed on the design tab, so going back must not ask about saving.
        QVERIFY(dialogs->messages().isEmpty());
        QCOMPARE(w.PageCount(), 1);
        w.Unload();
    }

    // A page holds ten lines: 15 lines need a second page filled up with blanks, and 100 lines end
    // exactly on page 10 without an empty page 11.
    void linesOverSeveralPages_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("pages");
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("15") << 15 << 2;
        QTest::newRow("100") << 100 << 10;
    }
    void linesOverSeveralPages()
    {
        QFETCH(int, lines);
        QFETCH(int, pages);
        ui::ScriptedDialogsScope dialogs;
        frmPreview w;
        w.Init(0, m_bill, {}, BillHeader(), BillLines(lines));
        w.SetParms(BillParms());
        w.Show();
        QVERIFY2(w.BuildResult(), qPrintable(w.BuildResult().reason));
        QCOMPARE(w.PageCount(), pages);
        w.Unload();
    }

    void directPrintToAPdfFile()
    {
        ui::ScriptedDialogsScope dialogs;
        frmPreview* w = frmPreview::instance();
        const QString pdf = m_rf->output(QStringLiteral("bill.pdf"));
        w->Init(0, m_bill, {}, BillHeader(), BillLines(15));
        w->SetDirectToPrint(1);
        w->SetParms(BillParms());
        QSignalSpy finished(w, &frmPreview::PrintFinished);
        // The answers are given in the order the print asks for them: first yes to printing into a
        // PDF file, then the name of that file. Both have to be queued before Show, which does the
        // whole print.
        dialogs->QueueMsgResult(ui::vbYes);
        dialogs->QueueText(pdf);
        w->Show(forms::vbModal);
        // Printed and closed before it was ever shown.
        QVERIFY(!w->IsLoaded());
        QVERIFY(w->PrintSent());
        QCOMPARE(finished.count(), 1);
        // The outer first() is the first emission and the inner one its only checked argument,
        // true when the print was sent.
        QCOMPARE(finished.first().first().toBool(), true);
        QVERIFY(StartsAsPdf(pdf));
        // The page count outlives the closed window: 15 lines at ten a page give 2.
        QCOMPARE(w->PageCount(), 2);
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("没有可用的打印机，是否打印到PDF文件？")});
    }

    // The shipped sales issue template printed straight into a PDF file:
    // the file copies and searches as the captions, names and page number
    // printed, never as radicals (U+2E80…U+2FDF).
    void thePrintedPdfCopiesAsPrinted()
    {
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        QVERIFY2(!tool.isEmpty(), "pdftotext is missing (poppler-utils, scripts/install-deps.sh --tests)");
        const QString shipped = qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/Report/销售/销售开单.tab");
        const QString tab = m_rf->prog.file(QStringLiteral("Report/销售/销售开单.tab"));
        // QFile::copy refuses to overwrite, so a file left at this place has to go first. The
        // result is not checked because there may be nothing to remove.
        QFile::remove(tab);
        QVERIFY(QFile::copy(shipped, tab));
        auto header = db::Recordset::CreateDetached({{QStringLiteral("Code")}, {QStringLiteral("BillDate")},
                                                     {QStringLiteral("Customer")}, {QStringLiteral("Remark")}});
        header->AddNew();
        header->SetValue(QStringLiteral("Code"), QStringLiteral("XS20260105001"));
        header->SetValue(QStringLiteral("BillDate"), QStringLiteral("2026-01-05"));
        header->SetValue(QStringLiteral("Customer"), QStringLiteral("华东商贸有限公司"));
        header->SetValue(QStringLiteral("Remark"), QStringLiteral("节日送货"));
        header->Update();
        // After AddNew and Update the set is moved back to its first record, so that the report
        // starts reading there; the lines get the same below.
        header->MoveFirst();
        // The three number columns are typed as doubles, so that the template can format them:
        // 15.0 has to come out as 15.00, which is one of the texts looked for at the end.
        auto lines = db::Recordset::CreateDetached({{QStringLiteral("CLCode")}, {QStringLiteral("CLName")}, {QStringLiteral("Unit")},
                                                    {QStringLiteral("Amount"), db::adDouble}, {QStringLiteral("Price"), db::adDouble},
                                                    {QStringLiteral("SumP"), db::adDouble}});
        const QList<std::pair<QString, QString>> goods{{QStringLiteral("010101"), QStringLiteral("矿泉水")},
                                                       {QStringLiteral("040101"), QStringLiteral("节日礼盒")},
                                                       {QStringLiteral("10001"), QStringLiteral("散装糖果")}};
        for (const auto& [code, name] : goods) {
            lines->AddNew();
            lines->SetValue(QStringLiteral("CLCode"), code);
            lines->SetValue(QStringLiteral("CLName"), name);
            lines->SetValue(QStringLiteral("Unit"), QStringLiteral("千克"));
            lines->SetValue(QStringLiteral("Amount"), 2.0);
            lines->SetValue(QStringLiteral("Price"), 7.5);
            lines->SetValue(QStringLiteral("SumP"), 15.0);
            lines->Update();
        }
        lines->MoveFirst();

        ui::ScriptedDialogsScope dialogs;
        frmPreview* w = frmPreview::instance();
        const QString pdf = m_rf->output(QStringLiteral("issue.pdf"));
        w->Init(0, tab, {}, header, lines);
        w->SetDirectToPrint(1);
        w->SetParms(BillParms());
        dialogs->QueueMsgResult(ui::vbYes);
        dialogs->QueueText(pdf);
        w->Show(forms::vbModal);
        QVERIFY(w->PrintSent());
        QProcess p;
        // The dash sends the extracted text to standard output. The encoding is named so that
        // fromUtf8 does not depend on the locale of the machine.
        p.start(tool, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        // Many Chinese fonts use one glyph for a character and its radical, such as U+65E5 and
        // U+2F47 for 日. A PDF that maps the glyph back to the radical looks right but cannot be
        // searched, and 日期 and 节日礼盒 both contain that character.
        for (const QChar c : text)
            QVERIFY2(c.unicode() < 0x2E80 || c.unicode() > 0x2FDF,
                     qPrintable(QStringLiteral("U+%1 in: ").arg(c.unicode(), 4, 16, QLatin1Char('0')) + text));
        // The two halves of the page number are looked for separately, since text extraction need
        // not keep the spaces between them.
        for (const QString& want : {QStringLiteral("销售开单"), QStringLiteral("单号："), QStringLiteral("日期："), QStringLiteral("客户："),
                                    QStringLiteral("华东商贸有限公司"), QStringLiteral("商品编码"), QStringLiteral("金额"),
                                    QStringLiteral("矿泉水"), QStringLiteral("节日礼盒"), QStringLiteral("散装糖果"), QStringLiteral("千克"),
                                    QStringLiteral("测试公司"), QStringLiteral("第1页"), QStringLiteral("共1页"), QStringLiteral("15.00")})
            QVERIFY2(text.contains(want), qPrintable(want + QStringLiteral(" not in: ") + text));
    }

    void thePreviewTabPrints()
    {
        ui::ScriptedDialogsScope dialogs;
        frmPreview w;
        w.Init(0, m_bill, {}, BillHeader(), BillLines(3));
        w.Show();
        const QString pdf = m_rf->output(QStringLiteral("shown.pdf"));
        dialogs->QueueMsgResult(ui::vbYes);
        dialogs->QueueText(pdf);
        QAction* print = nullptr;
        // The action is found by its caption and not by an object name, so renaming 打印 breaks this
        // test. The loops do not stop at a match; with several, the last one is used.
        for (QToolBar* bar : w.findChildren<QToolBar*>())
            for (QAction* a : bar->actions())
                if (a->text() == QStringLiteral("打印"))
                    print = a;
        QVERIFY(print);
        print->trigger();
        QVERIFY(w.PrintSent());
        QVERIFY(StartsAsPdf(pdf));
        // The window stays open after a print from the preview.
        QVERIFY(w.IsShown());
        // A second 打印 given up does not undo the print that was sent.
        QSignalSpy finished(&w, &frmPreview::PrintFinished);
        // One answer is enough: a no ends the print before a file name is asked for. The spy was
        // made after the first print, so it counts the second one alone.
        dialogs->QueueMsgResult(ui::vbNo);
        QVERIFY(!w.PrintShown());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toBool(), false);
        QVERIFY(w.PrintSent());
        w.Unload();
    }

    void itsOwnPrintPreviewWindow()
    {
        ui::ScriptedDialogsScope dialogs;
        frmPreview w;
        w.Init(0, m_bill, {}, BillHeader(), BillLines(12));
        w.Show();
        // The separate window does not exist until it is asked for, so callers have to expect null
        // here.
        QVERIFY(!w.PrintPreviewWindow());
        w.PrintPreviewEx(true, 0);
        QVERIFY(w.PrintPreviewWindow());
        QVERIFY(w.PrintPreviewWindow()->isVisible());
        QCOMPARE(w.PrintPreviewWindow()->windowTitle(), QStringLiteral("Velbo打印预览"));
        // 12 lines at ten a page give 2 pages, so this window shows the whole report and not just
        // the page in view.
        QCOMPARE(w.PrintPreviewWindow()->preview()->PageCount(), 2);
        // It goes with the print: closed with the window, and the next
        // print of the shared window never shows or counts its pages.
        QPointer<report::SheetPreviewWindow> own = w.PrintPreviewWindow();
        w.Unload();
        // The QPointer turns null once the window is deleted. Both outcomes are accepted, deleted
        // or merely hidden, as long as it is no longer on the screen.
        QVERIFY(!own || !own->isVisible());
        w.Init(0, m_bill, {}, BillHeader(), BillLines(1));
        w.Show();
        QVERIFY(!own || !own->isVisible());
        w.Unload();
    }

    void aPrintNotSentSaysSo_data()
    {
        QTest::addColumn<bool>("yesToFile");
        QTest::newRow("no file wanted") << false;
        QTest::newRow("file dialog cancelled") << true;
    }
    // The print is given up at either of its two questions, and both ways must end alike: window
    // closed, nothing sent, and PrintFinished raised once with false, so that a waiting caller
    // hears of it.
    void aPrintNotSentSaysSo()
    {
        QFETCH(bool, yesToFile);
        ui::ScriptedDialogsScope dialogs;
        frmPreview* w = frmPreview::instance();
        w->Init(0, m_bill, {}, BillHeader(), BillLines(3));
        w->SetDirectToPrint(1);
        QSignalSpy finished(w, &frmPreview::PrintFinished);
        dialogs->QueueMsgResult(yesToFile ? ui::vbYes : ui::vbNo);
        // The cancel is queued just for the row that gets as far as the file dialog; in the other
        // row it would be left over and fail the check on pending answers.
        if (yesToFile)
            dialogs->QueueCancel();
        w->Show(forms::vbModal);
        QVERIFY(!w->IsLoaded());
        QVERIFY(!w->PrintSent());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toBool(), false);
        // With no answer left over, each scripted dialog really came up, so the second row was
        // cancelled in the file dialog and not stopped before it.
        QCOMPARE(dialogs->pending(), 0);
    }

    void exportAsksToOpenTheFile_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("opens");
        QTest::newRow("yes, opened") << int(ui::vbYes) << true;
        QTest::newRow("yes, the desktop cannot open it") << int(ui::vbYes) << false;
        QTest::newRow("no") << int(ui::vbNo) << false;
    }
    void exportAsksToOpenTheFile()
    {
        QFETCH(int, answer);
        QFETCH(bool, opens);
        ui::ScriptedDialogsScope dialogs;
        QStringList opened;
        // The replacement for the desktop opener is built inside an optional, so that it can be
        // ended right after Show. It notes each file it is asked to open and returns the result
        // given by the row.
        std::optional<ui::DesktopOpenerScope> desktop(std::in_place, [&](const QString& f) {
            opened << f;
            return opens;
        });
        // The row's name is part of the file name, so a file exported by one row cannot satisfy
        // the existence check of another.
        const QString file = m_rf->output(QStringLiteral("单据%1.xls").arg(QTest::currentDataTag()));
        frmPreview* w = frmPreview::instance();
        w->Init(0, m_bill, {}, BillHeader(), BillLines(4));
        w->SetExportExcel(1, file);
        w->SetParms(BillParms());
        dialogs->QueueMsgResult(answer);
        w->Show();
        desktop.reset();
        QVERIFY(w->Exported());
        QVERIFY(!w->PrintSent());
        // A name ending in .xls is exported as .xlsx, and ExportFile() reports the name really
        // written: for the row "no" that is 单据no.xlsx.
        QCOMPARE(w->ExportFile(), file + QLatin1Char('x'));
        QVERIFY(QFile::exists(file + QLatin1Char('x')));
        QCOMPARE(dialogs->messages().first(), QStringLiteral("已成功导出,是否打开相应的文件? 单击是打开相应的文件！"));
        if (answer == ui::vbYes) {
            QCOMPARE(opened, QStringList{file + QLatin1Char('x')});
            QVERIFY(!w->IsLoaded());
            // When the desktop cannot open the file, a second message names it, so the user can
            // find it. The window closes in this case too.
            if (!opens) {
                QCOMPARE(dialogs->messages().size(), 2);
                QVERIFY(dialogs->messages().last().contains(file + QLatin1Char('x')));
            }
        } else {
            // The window stays with the preview.
            QVERIFY(opened.isEmpty());
            QVERIFY(w->IsShown());
            QCOMPARE(w->CurrentTab(), 0);
            QVERIFY(w->PageCount() > 0);
            w->Unload();
        }
    }

    // Init has to wipe what the shared window kept. The first print sets parameters, title, grid,
    // export file and picture, and the second sets none of them; anything still there would show
    // up on somebody else's print.
    void everyPrintStartsClean()
    {
        ui::ScriptedDialogsScope dialogs;
        const QString plain = m_rf->save(PlainTemplate(), QStringLiteral("通用"), QStringLiteral("plain"));
        grid::GridModel g;
        g.SetRows(2);
        g.SetCols(2);
        frmPreview* w = frmPreview::instance();
        w->Init(0, plain, {}, nullptr, nullptr);
        RptParms p;
        p.Add(QStringLiteral("c_name"), QStringLiteral("上次的客户"));
        w->SetParms(p, QStringLiteral("上次的标题"), &g);
        w->SetExportExcel(0, m_rf->output(QStringLiteral("old.xls")));
        w->SetPrintPicture(QImage(10, 10, QImage::Format_RGB32));
        w->Show();
        QVERIFY(!FindText(FirstDocument(*w), QStringLiteral("名称")).isNull());
        // A second print while the first is still open: no parameters given.
        w->Init(0, plain, {}, nullptr, nullptr);
        // Init alone already closed the open window and cleared it; the checks down to the page
        // count come before the second Show.
        QVERIFY(!w->IsLoaded());
        QVERIFY(w->Parms().IsEmpty());
        QVERIFY(w->Title().isEmpty());
        QVERIFY(w->ExportFile().isEmpty());
        QVERIFY(!w->PictureMode());
        QCOMPARE(w->DirectToPrint(), 0);
        QCOMPARE(w->PageCount(), 0);
        w->Show();
        QVERIFY(FindText(FirstDocument(*w), QStringLiteral("上次的客户")).isNull());
        QVERIFY(!FindText(FirstDocument(*w), QStringLiteral("模板文字")).isNull());
        w->Unload();
        // The parameters the first print was given were its own copy.
        QCOMPARE(p.Count(), 1);
    }

    void aFailedBuildIsReported()
    {
        ui::ScriptedDialogsScope dialogs;
        report::Sheet broken = BillTemplate();
        // Takes the main/sub mark off the bill template, so that it is built as a grouped one. The
        // group field set next does not exist among the bill lines, and that makes the build fail.
        broken.SetCellUserValue(1, 1, 0);
        broken.SetGroupField(QStringLiteral("NoSuchField"));
        const QString path = m_rf->save(broken, QStringLiteral("销售"), QStringLiteral("broken"));
        frmPreview w;
        w.Init(0, path, {}, nullptr, BillLines(3));
        // Direct printing is switched on to show that a failed build stops before the printer is
        // asked for.
        w.SetDirectToPrint(1);
        QSignalSpy finished(&w, &frmPreview::PrintFinished);
        w.Show();
        QVERIFY(!w.BuildResult());
        QVERIFY(!w.BuildResult().reason.isEmpty());
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY(dialogs->messages().first().startsWith(QStringLiteral("报表数据生成失败")));
        // Nothing printed, nothing asked about a printer, no half sheet shown.
        QVERIFY(!w.PrintSent());
        // No signal at all, unlike a print given up by the user, which raises PrintFinished with
        // false. A caller must not wait for the signal after a failed build.
        QCOMPARE(finished.count(), 0);
        QCOMPARE(w.PageCount(), 0);
        // Despite direct printing the window stays open, so the caller has to unload it.
        QVERIFY(w.IsShown());
        w.Unload();
    }

    // Runs two prints in the shared window, the first good and the second failing, and checks that
    // the second leaves no page of the first to be shown or printed.
    void aFailedBuildKeepsNoPagesOfThePrintBefore()
    {
        ui::ScriptedDialogsScope dialogs;
        const QString path = m_rf->save(GridTemplate(), QStringLiteral("Public"), QStringLiteral("stale"));
        grid::GridModel g;
        g.SetCols(2);
        g.SetRows(3);
        // Row 0 becomes the heading, so of the three rows two are left for data and just the first
        // of them is filled.
        g.SetFixedRows(1);
        g.SetTextMatrix(0, 1, QStringLiteral("名称"));
        g.SetTextMatrix(1, 1, QStringLiteral("上次的数据"));
        frmPreview* w = frmPreview::instance();
        w->Init(0, path, {}, nullptr, nullptr);
        w->SetParms({}, QStringLiteral("第一份"), &g);
        w->Show();
        QVERIFY(w->BuildResult());
        QVERIFY(w->PageCount() > 0);
        // The next print's grid has no column to print: its build fails.
        grid::GridModel none;
        none.SetCols(2);
        none.SetRows(3);
        none.SetFixedRows(1);
        // Column 0 does not count as one to print, so hiding column 1 leaves nothing for the
        // template to show.
        none.SetColHidden(1, true);
        w->Init(0, path, {}, nullptr, nullptr);
        w->SetParms({}, QStringLiteral("第二份"), &none);
        w->Show();
        QVERIFY(!w->BuildResult());
        QCOMPARE(w->PageCount(), 0);
        // Its 打印 sends nothing, least of all the pages of the print before.
        const QString pdf = m_rf->output(QStringLiteral("stale.pdf"));
        // Both answers are ready, so a print of leftover pages would go through and write the
        // file. That no file appears below therefore means something.
        dialogs->QueueMsgResult(ui::vbYes);
        dialogs->QueueText(pdf);
        QVERIFY(!w->PrintShown());
        QVERIFY(!w->PrintSent());
        QVERIFY(!QFile::exists(pdf));
        // The window was given the addresses of two grids that live in this function, so it is
        // unloaded before they go out of scope.
        w->Unload();
    }

    void aMissingTemplateOpensNothing()
    {
        ui::ScriptedDialogsScope dialogs;
        frmPreview w;
        const QString path = m_rf->prog.file(QStringLiteral("Report/无/x.tab"));
        w.Init(0, path, {}, nullptr, BillLines(2));
        w.SetDirectToPrint(1);
        w.Show();
        // The message is compared as a whole, with its path and the carriage return between the
        // two sentences.
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("报表文件") + path + QStringLiteral("不存在!\r请拷贝相应的文件拷贝到报表格式目录下")});
        QVERIFY(!w.PrintSent());
        // The window stays open although a direct print was asked for; just the print is dropped.
        QVERIFY(w.IsShown());
        w.Unload();
    }

    void anUnreadableTemplateIsReported()
    {
        ui::ScriptedDialogsScope dialogs;
        const QString path = m_rf->output(QStringLiteral("坏.tab"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a template");
        // Closed so that the bytes are on disk before the window tries to open the file.
        f.close();
        frmPreview w;
        w.Init(0, path, {}, nullptr, BillLines(2));
        w.SetDirectToPrint(1);
        w.Show();
        QCOMPARE(dialogs->messages().size(), 1);
        // Just the beginning is compared, so the rest of the message is free to give details of
        // the failure.
        QVERIFY(dialogs->messages().first().startsWith(QStringLiteral("打开报表文件出错!")));
        QVERIFY(!w.PrintSent());
        QVERIFY(w.IsShown());
        QVERIFY(m_rf->prog.logLines().last().contains(QStringLiteral("OpenRptFile")));
        // The file is left as it was.
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Compares the bytes with what was written above: a template that cannot be read must not
        // be replaced by an empty or half loaded one.
        QCOMPARE(f.readAll(), QByteArray("not a template"));
        w.Unload();
    }

    void designChangesAreAskedAboutOnLeaving()
    {
        ui::ScriptedDialogsScope dialogs;
        const QString path = m_rf->save(BillTemplate(), QStringLiteral("销售"), QStringLiteral("design"));
        frmPreview w;
        // Opened straight in the design, so the pages are not built until the first change to the
        // preview tab. Record sets are given all the same, because that build needs them.
        w.Init(1, path, {}, BillHeader(), BillLines(2));
        w.SetDirectToPrint(1); // design never prints
        w.Show();
        QCOMPARE(w.CurrentTab(), 1);
        QCOMPARE(w.Caption(), QStringLiteral("报表设计"));
        QCOMPARE(w.PageCount(), 0);
        QVERIFY(!w.PrintSent());
        report::Sheet& s = w.ExcelRpt().sheet();
        // A change notification on the design tab marks the template changed.
        s.SetCellText(3, 1, QStringLiteral("编号："));
        // Writing to the sheet from code does not go through the designer, so the test raises the
        // notification itself.
        w.CurrentCellChanged();
        QVERIFY(w.TemplateChanged());
        dialogs->QueueMsgResult(ui::vbNo);
        w.ClickTab(0);
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("报表已经修改,是否保存更改?")});
        // After a no the template is read from its file again, so the edit is gone. The sheet is
        // fetched anew through ExcelRpt() instead of using the reference s taken before.
        QCOMPARE(w.ExcelRpt().sheet().CellText(3, 1), QStringLiteral("单号："));
        QVERIFY(!FindText(FirstDocument(w), QStringLiteral("单号：")).isNull());
        // Again, saved this time.
        w.ClickTab(1);
        w.ExcelRpt().sheet().SetCellText(3, 1, QStringLiteral("编号："));
        w.CurrentCellChanged();
        dialogs->QueueMsgResult(ui::vbYes);
        w.ClickTab(0);
        // The count runs on from the first round: one question each time a changed design is left,
        // so two by now.
        QCOMPARE(dialogs->messages().size(), 2);
        QVERIFY(!w.TemplateChanged());
        // A fresh sheet opened from disk shows what was really saved, apart from what the window
        // holds in memory.
        report::Sheet saved;
        QVERIFY(saved.OpenFile(path));
        QCOMPARE(saved.CellText(3, 1), QStringLiteral("编号："));
        QVERIFY(!FindText(FirstDocument(w), QStringLiteral("编号：")).isNull());
        // Nothing changed since: no question.
        w.ClickTab(1);
        w.ClickTab(0);
        QCOMPARE(dialogs->messages().size(), 2);
        // On the preview tab a notification changes nothing.
        const bool changed = w.TemplateChanged();
        // The state is noted and compared instead of being expected as false, since the point is
        // just that the call leaves it alone.
        w.CurrentCellChanged();
        QCOMPARE(w.TemplateChanged(), changed);
        w.Unload();
    }

    void aSavedTemplateHoldsNoParameters()
    {
        // Preview with parameters, change the design and save it: the file
        // keeps the cells that name the parameters, never their values.
        ui::ScriptedDialogsScope dialogs;
        const QString path = m_rf->save(BillTemplate(), QStringLiteral("销售"), QStringLiteral("parms"));
        frmPreview w;
        w.Init(0, path, {}, BillHeader(), BillLines(2));
        w.SetParms(BillParms());
        w.Show();
        // Makes sure the parameters really were filled in before the save; without this the checks
        // on empty cells below would prove nothing.
        QVERIFY(!FindText(FirstDocument(w), QStringLiteral("测试公司")).isNull());
        w.ClickTab(1);
        w.ExcelRpt().sheet().SetCellText(3, 1, QStringLiteral("编号："));
        w.CurrentCellChanged();
        dialogs->QueueMsgResult(ui::vbYes);
        w.ClickTab(0);
        report::Sheet saved;
        QVERIFY(saved.OpenFile(path));
        QCOMPARE(saved.CellText(3, 1), QStringLiteral("编号："));
        // The points are written as column, row and passed on as row, column: QPoint(1, 2) is row
        // 2, column 1, the cell of the company name. Both the saved file and the design still open
        // are checked.
        for (const QPoint cell : {QPoint(1, 2), QPoint(6, 3), QPoint(2, 8)}) {
            QVERIFY(!saved.CellValue(cell.y(), cell.x()).isValid());
            QVERIFY(!w.ExcelRpt().sheet().CellValue(cell.y(), cell.x()).isValid());
        }
        QCOMPARE(saved.CellText(2, 1), QStringLiteral("公司名称"));
        // The parameters belong to the window and not to the template, so the preview built after
        // the save still shows them.
        QVERIFY(!FindText(FirstDocument(w), QStringLiteral("测试公司")).isNull());
        w.Unload();
    }

    void fontBoxesFollowTheCurrentCell()
    {
        ui::ScriptedDialogsScope dialogs;
        frmPreview w;
        // The design needs no data, so both record sets may be null.
        w.Init(1, m_bill, {}, nullptr, nullptr);
        w.Show();
        report::Sheet& s = w.ExcelRpt().sheet();
        s.SetFontSize(report::Range::Cell(4, 2), 14);
        s.SetFontName(report::Range::Cell(4, 2), QStringLiteral("黑体"));
        // The boxes take their text from the cell when it becomes the current one, so its font is
        // set before this step.
        w.Designer()->SetCurrentCell(4, 2);
        QCOMPARE(w.cmbFontSize->Text(), QStringLiteral("14"));
        QCOMPARE(w.cmbFontName->Text(), QStringLiteral("黑体"));
        // The index is looked up by its text, so the test does not depend on the order of the
        // sizes in the list.
        int sixteen = -1;
        for (int i = 0; i < w.cmbFontSize->ListCount(); ++i)
            if (w.cmbFontSize->List(i) == QStringLiteral("16"))
                sixteen = i;
        QVERIFY(sixteen >= 0);
        w.ChooseFontSize(sixteen);
        QCOMPARE(s.Style(4, 2).fontSize, 16.0);
        // An index of -1 stands for a size typed into the box, which is then taken from the text.
        // Either way the style of the current cell (4, 2) changes.
        w.ChooseFontSize(-1, QStringLiteral("11"));
        QCOMPARE(s.Style(4, 2).fontSize, 11.0);
        w.ChooseFontName(QStringLiteral("宋体"));
        QCOMPARE(s.Style(4, 2).fontName, QStringLiteral("宋体"));
        // The main/sub box warns once loaded and writes the flag.
        w.ClickMainSub();
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY(dialogs->messages().first().startsWith(QStringLiteral("对于一般的打印单个出库单")));
        // The user value of cell (1, 1) is the mark behind the box, and 0 means it is off.
        QCOMPARE(s.CellUserValue(1, 1), 0.0);
        w.Unload();
    }

    void shippedTemplatesPrint()
    {
        ui::ScriptedDialogsScope dialogs;
        const QString shipped = testsupport::ProgramFolder::builtProgramDir() + QStringLiteral("/Report");
        const QString bill = shipped + QStringLiteral("/销售/销售单.tab");
        QVERIFY(QFile::exists(bill));
        QVERIFY(QFile::exists(shipped + QStringLiteral("/Public/Grid.tab")));
        // Works on a copy, so that neither the preview nor a failure can change the template in
        // the program folder.
        const QString copy = m_rf->output(QStringLiteral("销售单.tab"));
        QVERIFY(QFile::copy(bill, copy));
        QFile f(copy);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        frmPreview w;
        w.Init(0, copy, {}, BillHeader(), BillLines(15));
        w.SetParms(BillParms());
        w.Show();
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->messages().join('|')));
        QCOMPARE(w.PageCount(), 2);
        // The shipped template carries its mark: opening it writes nothing.
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Compared byte for byte, since a rewrite with the same content could still change the
        // file.
        QCOMPARE(f.readAll(), before);
        w.grab().save(m_rf->output(QStringLiteral("preview.png")));
        w.Unload();
    }

    void anImportedWorkbookIsNeverWrittenOver()
    {
        const QString xls = m_rf->output(QStringLiteral("导入.xls"));
        // The system interpreter is preferred; the plain name, looked up on the PATH, is used when
        // that one is not there.
        const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                  : QStringLiteral("python3");
        const int rc = QProcess::execute(python, {qEnvironmentVariable("VELBO_SOURCE_DIR")
                                                      + QStringLiteral("/tests/platform/report/make_xls.py"), xls});
        // 77 is the script's way to say that it cannot write such a file here, and the test is
        // skipped. Any other code fails below, also the -2 that QProcess::execute returns when the
        // program does not start.
        if (rc == 77)
            QSKIP("no .xls writer on this machine");
        QCOMPARE(rc, 0);
        QFile f(xls);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        ui::ScriptedDialogsScope dialogs;
        frmPreview w;
        w.Init(1, xls, {}, nullptr, nullptr);
        w.Show();
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->messages().join('|')));
        QCOMPARE(w.ExcelRpt().sheet().CellText(1, 1), QStringLiteral("销售出库单"));
        w.ExcelRpt().sheet().SetCellText(1, 1, QStringLiteral("改过的"));
        w.CurrentCellChanged();
        // A yes here has to save, but not to the workbook: its bytes are compared below, and the
        // edited template is looked for beside it.
        dialogs->QueueMsgResult(ui::vbYes);
        w.ClickTab(0);
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("报表已经修改,是否保存更改?")});
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        const QString tab = m_rf->output(QStringLiteral("导入.tab"));
        // The window moves over to the new file, 导入.tab for 导入.xls, so FileName() no longer names
        // the workbook it was opened with.
        QCOMPARE(w.FileName(), tab);
        report::Sheet saved;
        QVERIFY(saved.OpenFile(tab));
        QCOMPARE(saved.CellText(1, 1), QStringLiteral("改过的"));
        w.Unload();
    }
    // The preview's tool bar and tabs driven with the mouse: PDF, export,
    // to the design tab and back.
    void theToolBarWithTheMouse()
    {
        ui::ScriptedDialogsScope dialogs;
        // Replaces the desktop opener, so that no program can be started on the test machine even
        // if the export should ask for one.
        ui::DesktopOpenerScope desktop([](const QString&) { return true; });
        frmPreview w;
        w.Init(0, m_bill, {}, BillHeader(), BillLines(12));
        w.SetParms(BillParms());
        w.Show();
        // Mouse clicks need a window that is really up; without waiting they could arrive before
        // the buttons have their place.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.PageCount(), 2);

        const QString pdf = m_rf->output(QStringLiteral("mouse.pdf"));
        // This button asks for a file name and nothing else, unlike 打印, which first asks whether
        // to print to a PDF file. So no message answer is queued.
        dialogs->QueueText(pdf);
        QWidget* button = PreviewButton(w, "PrintPdf");
        QVERIFY(button && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(StartsAsPdf(pdf));
        QVERIFY(w.PrintSent());
        // The signature alone would also pass for a PDF of empty pages, so the first page is
        // rendered and looked at.
        QVERIFY(NotBlank(PdfFirstPage(pdf)));
        QVERIFY(w.IsShown());

        const QString xlsx = m_rf->output(QStringLiteral("mouse.xlsx"));
        // The export asks for the file first and then whether to open it. The no keeps the window
        // open for the steps that follow.
        dialogs->QueueText(xlsx);
        dialogs->QueueMsgResult(ui::vbNo);
        QTest::mouseClick(PreviewButton(w, "Export"), Qt::LeftButton);
        QVERIFY(QFile::exists(xlsx));
        QVERIFY(w.Exported());
        QCOMPARE(dialogs->messages().last(), QStringLiteral("已成功导出,是否打开相应的文件? 单击是打开相应的文件！"));
        QVERIFY(w.IsShown());
        // Cancelling the file dialog writes nothing.
        dialogs->QueueText(QString());
        // An empty file name counts as cancelled. The one message so far is the export's question,
        // and its count must not grow.
        QTest::mouseClick(PreviewButton(w, "PrintPdf"), Qt::LeftButton);
        QCOMPARE(dialogs->messages().size(), 1);

        QTabBar* tabs = w.findChild<QTabBar*>();
        QVERIFY(tabs);
        // The tab bar has no button for each tab, so the click goes to the middle of the tab's
        // rectangle: index 1 is the design, 0 the preview.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QCOMPARE(w.CurrentTab(), 1);
        QCOMPARE(w.Caption(), QStringLiteral("报表设计"));
        QCOMPARE(w.ExcelRpt().sheet().CellText(3, 2), QStringLiteral("@BillCode"));
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        QCOMPARE(w.CurrentTab(), 0);
        QCOMPARE(w.PageCount(), 2);
        QCOMPARE(dialogs->messages().size(), 1); // nothing changed: no question
        QTest::mouseClick(PreviewButton(w, "Close"), Qt::LeftButton);
        QVERIFY(!w.IsLoaded());
    }

    // Record sets bound after the window opened build the preview again.
    void recordSetsBoundLater()
    {
        ui::ScriptedDialogsScope dialogs;
        frmPreview w;
        w.Init(0, m_bill, {}, BillHeader(), BillLines(3));
        w.Show();
        QCOMPARE(w.PageCount(), 1);
        w.SetMainSubRecordSet(BillHeader(QStringLiteral("XS-777")), BillLines(25));
        // 25 lines at ten a page give 3 pages, without another Show.
        QCOMPARE(w.PageCount(), 3);
        QVERIFY(!FindText(FirstDocument(w), QStringLiteral("XS-777")).isNull());
        // One record set alone on a main/sub template: the lines, no header.
        w.SetRecordset(BillLines(2));
        // The page count falls back to 1 and the old bill code is gone, so the header bound before
        // is dropped and not kept beside the new lines.
        QCOMPARE(w.PageCount(), 1);
        QVERIFY(FindText(FirstDocument(w), QStringLiteral("XS-777")).isNull());
        w.SetDatabaseSource(QStringLiteral("other.sys"));
        QCOMPARE(w.ExcelRpt().DatabaseSource(), QStringLiteral("other.sys"));
        w.Unload();
    }

    // A direct print named into a PDF file asks for nothing and closes.
    void aDirectPrintIntoANamedFile()
    {
        ui::ScriptedDialogsScope dialogs;
        frmPreview* w = frmPreview::instance();
        const QString pdf = m_rf->output(QStringLiteral("named.pdf"));
        w->Init(0, m_bill, {}, BillHeader(), BillLines(3));
        w->SetDirectToPrint(1);
        // With the file named beforehand no answer is queued; a question of any kind would appear
        // in messages() and fail the test.
        w->SetPrintFile(pdf);
        w->Show(forms::vbModal);
        QVERIFY(!w->IsLoaded());
        QVERIFY(w->PrintSent());
        QVERIFY(dialogs->messages().isEmpty());
        QVERIFY(NotBlank(PdfFirstPage(pdf)));
        // The next print starts without it.
        w->Init(0, m_bill, {}, BillHeader(), BillLines(3));
        // A name that stayed would send the next print into the same file and overwrite it, so
        // Init has to clear it.
        QVERIFY(w->PrintFile().isEmpty());
    }

    // The shipped record templates print a record with the company name.
    void shippedRecordTemplates_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("caption");
        QTest::newRow("vendor") << "供应商资料/供应商资料.tab" << "LinkMan" << "联系人：";
        QTest::newRow("customer") << "客户资料/客户资料.tab" << "Address" << "地址：";
        QTest::newRow("member") << "会员资料/会员资料.tab" << "MemGrade" << "会员等级：";
        QTest::newRow("employee") << "人事资料/人事资料.tab" << "MobileTel" << "手机：";
    }
    void shippedRecordTemplates()
    {
        QFETCH(QString, path);
        QFETCH(QString, field);
        QFETCH(QString, caption);
        const QString tab = testsupport::ProgramFolder::builtProgramDir() + QStringLiteral("/Report/") + path;
        QVERIFY2(QFile::exists(tab), qPrintable(tab));
        // The third column is the field named by the row, since each template shows a field of its
        // own beside the code and the name.
        auto rec = db::Recordset::CreateDetached({{QStringLiteral("Code")}, {QStringLiteral("Name")}, {field}});
        rec->AddNew();
        rec->SetValue(QStringLiteral("Code"), QStringLiteral("R001"));
        rec->SetValue(QStringLiteral("Name"), QStringLiteral("记录名称"));
        rec->SetValue(field, QStringLiteral("字段的值"));
        rec->Update();
        rec->MoveFirst();
        ui::ScriptedDialogsScope dialogs;
        frmPreview w;
        // The same set serves as header and as lines, so the template finds the fields whichever
        // of the two it reads. One record has to stay on one page.
        w.Init(0, tab, {}, rec, rec);
        w.SetParms(BillParms());
        w.Show();
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->messages().join('|')));
        QCOMPARE(w.PageCount(), 1);
        const report::Sheet& s = FirstDocument(w);
        // The caption is part of the template while the other texts come from the record and the
        // parameters, so both the right template and its filling are checked.
        for (const QString& text : {QStringLiteral("R001"), QStringLiteral("记录名称"), QStringLiteral("字段的值"),
                                    QStringLiteral("测试公司"), caption})
            QVERIFY2(!FindText(s, text).isNull(), qPrintable(text));
        w.Unload();
    }
};

QTEST_MAIN(TstFrmPreview)
#include "tst_frmpreview.moc"
