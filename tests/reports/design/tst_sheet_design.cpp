// The design tab of the print preview offscreen: its tool bars clicked with
// the mouse over the real designer view, on templates saved into a scratch
// report folder; what the commands leave in the template is read back from
// the saved file, and page layout from the paginator.
#include "core/ErrorLog.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/report/Formula.h"
#include "platform/report/ReportControl.h"
#include "platform/report/SheetDesigner.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/IconTheme.h"
#include "reports/forms/frmPreview.h"
#include "reports/preview/PreviewFixture.h"
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

using namespace previewtest;

namespace {

// A small template: a title, a header row, a detail band of one row, a
// page subtotal and a page-number footer.
report::Sheet DesignTemplate()
{
    // Rows and columns count from 1 in a sheet: five rows, three columns, every call below given
    // as (row, column).
    report::Sheet s(5, 3);
    s.SetCellText(1, 1, QStringLiteral("出库清单"));
    s.SetCellText(1, 2, QStringLiteral("第二格"));
    s.SetCellText(1, 3, QStringLiteral("第三格"));
    s.SetCellText(2, 1, QStringLiteral("编码"));
    s.SetCellText(2, 2, QStringLiteral("名称"));
    s.SetCellText(2, 3, QStringLiteral("金额"));
    // The names after "@" are the field names of the recordset Lines() builds. Renaming a field in
    // one place without the other leaves the detail band without its data.
    s.SetCellText(3, 1, QStringLiteral("@Code"));
    s.SetCellText(3, 2, QStringLiteral("@Name"));
    s.SetCellText(3, 3, QStringLiteral("@Amount"));
    s.SetCellText(4, 1, QStringLiteral("本页小计"));
    // The argument separator inside this formula is the full-width comma, the same form the
    // FieldPageCount menu entry writes into a cell.
    s.SetCellText(4, 3, QStringLiteral("=FieldPageCount(\"@Amount\"，0)"));
    s.SetCellText(5, 1, QStringLiteral("=\"第\"&Page()&\"页\""));
    s.SetCellUserString(1, 1, QStringLiteral("0"));
    return s;
}

// Detached records G1 to Gn with the amounts 1 to n, so a total can be worked out by hand:
// Lines(4) adds up to 10.
db::RecordsetPtr Lines(int n)
{
    auto rs = db::Recordset::CreateDetached(
        {{QStringLiteral("Code")}, {QStringLiteral("Name")}, {QStringLiteral("Amount"), db::adDouble}});
    for (int i = 1; i <= n; ++i) {
        rs->AddNew();
        rs->SetValue(QStringLiteral("Code"), QStringLiteral("G%1").arg(i));
        rs->SetValue(QStringLiteral("Name"), QStringLiteral("商品%1").arg(i));
        rs->SetValue(QStringLiteral("Amount"), double(i));
        rs->Update();
    }
    // Adding leaves the cursor on the last record, so it is put back to the first for whoever
    // reads next. With n = 0 there is no first record and the move is skipped.
    if (n > 0)
        rs->MoveFirst();
    return rs;
}

// Gives an empty array when the log can't be opened, so a log that does not exist yet counts as
// one of length zero and can still be compared with a later reading.
QByteArray ReadLog()
{
    QFile f(ErrorLogPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The design window on a template, shown on its design tab.
class DesignWindow {
public:
    // Runs the form's own start-up in order: Init with the template and the optional records, then
    // Show, then a fixed size. The pending events are processed last so that the layout has
    // settled before a test works out click positions from it.
    DesignWindow(const QString& path, db::RecordsetPtr lines = {})
    {
        w.Init(1, path, {}, nullptr, std::move(lines));
        w.Show();
        w.resize(1400, 800);
        QCoreApplication::processEvents();
    }
    ~DesignWindow()
    {
        // Unload runs only on a form that is still loaded. It comes before the member w is
        // destroyed, since a destructor's body runs ahead of its members' destructors.
        if (w.IsLoaded())
            w.Unload();
    }
    // The designer belongs to the form; the pointer is good only as long as this window lives.
    report::SheetDesigner* d() const { return w.Designer(); }
    // The live sheet of the open window, not a copy: changes made by a command show here at once,
    // before anything is saved.
    report::Sheet& sheet() { return w.ExcelRpt().sheet(); }

    // A mouse click on a cell of the designer view (with shift: the
    // selection reaches to it).
    void clickCell(int row, int col, Qt::KeyboardModifiers mods = {})
    {
        report::SheetTableView* v = d()->view();
        // The sheet counts from 1 and the table model from 0, so cell (2, 3) is index (1, 2).
        const QModelIndex i = v->model()->index(row - 1, col - 1);
        // Scrolling has to come before visualRect(), which answers in viewport coordinates: for a
        // cell out of sight the click would otherwise land outside the viewport.
        v->scrollTo(i);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, mods, v->visualRect(i).center());
    }
    void select(int r1, int c1, int r2, int c2)
    {
        // The plain click sets the corner the selection starts from, and the shift click stretches
        // it to the other corner. In the other order the plain click would drop the range.
        clickCell(r1, c1);
        clickCell(r2, c2, Qt::ShiftModifier);
    }

    // A mouse click on a button of a design bar, as shown.
    void click(cmdbars::Toolbar* bar, const QString& key)
    {
        // A bar is only a model; the widget to click is found as the ToolbarView in this window
        // whose model is that bar.
        cmdbars::ToolbarView* view = nullptr;
        for (auto* v : w.findChildren<cmdbars::ToolbarView*>())
            if (v->model() == bar)
                view = v;
        // A failing check in this helper ends the helper, not the test that called it. The failure
        // is recorded and the test goes on with its next line, so the first failure reported is
        // the one to look at.
        QVERIFY2(view, qPrintable(key));
        // A bar rebuilt after a change shows its new buttons once laid out.
        QWidget* b = nullptr;
        // The action and its widget are looked up afresh on each try, because a rebuilt bar may
        // have replaced them. The result of the wait is not used: after at most 2000 ms the check
        // below decides, and it names the key.
        QTest::qWaitFor([&] {
            QAction* a = view->actionFor(bar->Buttons().Item(key));
            b = a ? view->widgetForAction(a) : nullptr;
            return b && b->isVisible();
        }, 2000);
        QVERIFY2(b && b->isVisible(), qPrintable(key + QStringLiteral(" is not shown")));
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
    }
    // An entry of a drop-down button's menu, as its menu hands it on.
    void menu(cmdbars::Toolbar* bar, const QString& button, const QString& entry)
    {
        // The entry goes straight to the form's handler without a popup being opened. A false
        // answer fails the test with "button/entry" as the text.
        QVERIFY2(w.ClickDesignMenu(bar, button, entry), qPrintable(button + QLatin1Char('/') + entry));
    }
    bool pressed(cmdbars::Toolbar* bar, const QString& key) const
    {
        // Reads the state kept in the bar's model, not the look of the widget.
        return bar->Buttons().Item(key)->Value() == cmdbars::tbrPressed;
    }

    // Held by value, so each DesignWindow has a form of its own, and public so that tests can
    // reach its bars and combo box directly.
    frmPreview w;
};

} // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase first and
// cleanupTestCase last. The tests share nothing but the report folder; each one builds its own
// window and its own dialog script.
class TstSheetDesign : public QObject {
    Q_OBJECT
    std::unique_ptr<ReportFolder> m_rf;

    // Returns the path the template was saved under. The folder is shared by all tests, so each
    // test passes names no other test uses, and the formula test makes one per column (sum3, sum26
    // and so on).
    QString save(const report::Sheet& s, const QString& name) { return m_rf->save(s, QStringLiteral("设计"), name); }

private slots:
    void initTestCase()
    {
        ui::InstallIconTheme(); // the pictures of the built program folder, as the program has them
        m_rf = std::make_unique<ReportFolder>();
    }
    void cleanupTestCase()
    {
        // The form is deleted before the report folder is let go, not after it. Deleting a null
        // pointer would do nothing.
        delete frmPreview::instance();
        m_rf.reset();
    }

    void theDesignTabShowsItsBars()
    {
        // Takes over the dialogs for this test: answers are queued beforehand, and what was shown
        // is recorded. It is declared before the window here and in the other tests, so it is
        // destroyed after it and still covers a dialog raised while the window unloads.
        ui::ScriptedDialogsScope dialogs;
        DesignWindow dw(save(DesignTemplate(), QStringLiteral("bars")));
        // Tab 1 is the design tab; the click on tab 0 further down leaves it.
        QCOMPARE(dw.w.CurrentTab(), 1);
        // The pointers are checked first because the lines below dereference them.
        QVERIFY(dw.w.tbToolBar && dw.w.tbRptEx && dw.w.tbToolBarEx && dw.w.cmbLineStyle);
        QCOMPARE(dw.w.cmbLineStyle->count(), 7);
        // Combo box items count from 0, so item 6 is the last of the seven.
        QCOMPARE(dw.w.cmbLineStyle->itemText(6), QStringLiteral("点点划线"));
        // No line style is chosen at the start. formatButtons relies on this state when it draws
        // borders without touching the combo box.
        QCOMPARE(dw.w.cmbLineStyle->currentIndex(), -1);
        QCOMPARE(dw.w.tbToolBar->Buttons().Item(QStringLiteral("DrawLine"))->ButtonMenus().Count(), 11);
        QCOMPARE(dw.w.tbToolBar->Buttons().Item(QStringLiteral("ClearCellBorder"))->ButtonMenus().Item(1)->Text(),
                 QStringLiteral("所有表线"));
        QCOMPARE(dw.w.tbToolBarEx->Buttons().Item(QStringLiteral("Common"))->ButtonMenus().Count(), 12);
        QCOMPARE(dw.w.tbToolBarEx->Buttons().Item(QStringLiteral("Func"))->ButtonMenus().Count(), 5);
        QCOMPARE(dw.w.tbRptEx->Buttons().Item(QStringLiteral("SetRowLabel"))->ToolTipText(),
                 QStringLiteral("设置固定行表头"));
        // The bars stand on the design tab only.
        QVERIFY(dw.d()->isVisible());
        // On tab 0 the loop looks at every ToolbarView of the window, so a bar added to the form
        // later is covered too.
        dw.w.ClickTab(0);
        for (auto* v : dw.w.findChildren<cmdbars::ToolbarView*>())
            QVERIFY(!v->isVisible());
        QVERIFY(dialogs->messages().isEmpty());
    }

    void mergeThenUnmergeKeepsTheCellsText()
    {
        ui::ScriptedDialogsScope dialogs;
        DesignWindow dw(save(DesignTemplate(), QStringLiteral("merge")));
        dw.select(1, 1, 1, 3);
        QCOMPARE(dw.d()->Selection(), report::Range(1, 1, 1, 3));
        dw.click(dw.w.tbRptEx, QStringLiteral("cell combination"));
        // Asked of a covered cell, (1, 2), MergeAt still answers with the whole merged range.
        QCOMPARE(dw.sheet().MergeAt(1, 2), report::Range(1, 1, 1, 3));
        // The view has to follow the sheet: cell (1, 1) is (0, 0) there, and its span goes from 1
        // to 3 and back to 1 after the unmerge.
        QCOMPARE(dw.d()->view()->columnSpan(0, 0), 3);
        dw.clickCell(1, 1);
        dw.click(dw.w.tbRptEx, QStringLiteral("cell uncombination"));
        QVERIFY(dw.sheet().Merges().isEmpty());
        QCOMPARE(dw.d()->view()->columnSpan(0, 0), 1);
        // The second and third texts lay under the merged cell. They must come back, which holds
        // only if merging hides the covered texts and does not erase them.
        const QStringList texts = {dw.sheet().CellText(1, 1), dw.sheet().CellText(1, 2), dw.sheet().CellText(1, 3)};
        QCOMPARE(texts, (QStringList{QStringLiteral("出库清单"), QStringLiteral("第二格"), QStringLiteral("第三格")}));
        QVERIFY(dialogs->messages().isEmpty());
    }

    void bordersAndFormatsSurviveSaveAndReopen()
    {
        ui::ScriptedDialogsScope dialogs;
        const QString path = save(DesignTemplate(), QStringLiteral("formats"));
        {
            // The window lives in a block of its own, so it is closed before the file is read; the
            // checks after it see only what Save wrote.
            DesignWindow dw(path);
            dw.select(2, 1, 3, 3);
            // The style has to be picked before the draw entry, which uses the style current at
            // that moment. Changing the combo box later leaves lines already drawn as they are:
            // the frame stays thick after 点线 is picked for the inner lines.
            dw.w.cmbLineStyle->setCurrentIndex(2); // 粗线
            dw.menu(dw.w.tbToolBar, QStringLiteral("DrawLine"), QStringLiteral("Draw1")); // the outer frame
            dw.w.cmbLineStyle->setCurrentIndex(3); // 点线
            dw.menu(dw.w.tbToolBar, QStringLiteral("DrawLine"), QStringLiteral("Draw8")); // the inner lines
            // The selection shrinks to row 2, so bold, centring and the back colour apply there
            // only. Row 3 stays within the borders but keeps its own format.
            dw.select(2, 1, 2, 3);
            dw.click(dw.w.tbToolBar, QStringLiteral("Bold"));
            QVERIFY(dw.pressed(dw.w.tbToolBar, QStringLiteral("Bold")));
            dw.click(dw.w.tbToolBar, QStringLiteral("Horz Center"));
            // Answers must be queued before the click, since the command asks for the colour while
            // the click is being handled. With red in the low byte, 0x0000FF is read back below as
            // QColor(255, 0, 0).
            dialogs->QueueColor(0x0000FF); // red, as stored colours are written (0x00BBGGRR)
            dw.click(dw.w.tbRptEx, QStringLiteral("cell backcolor"));
            dw.clickCell(3, 3);
            // The hook takes the place of the cell format box: it edits the style it is handed and
            // returns true to accept. The call gives back the former hook, which is put in again
            // right after the click so that it does not reach into later tests.
            auto old = report::SheetDesigner::SetCellFormatHook([](report::CellStyle& s) {
                s.numberStyle = report::nsThousands;
                s.decimals = 2;
                s.vAlign = report::alFar;
                return true;
            });
            dw.click(dw.w.tbRptEx, QStringLiteral("CellSet"));
            report::SheetDesigner::SetCellFormatHook(old);
            dw.select(4, 1, 4, 3);
            dw.menu(dw.w.tbToolBarEx, QStringLiteral("Common"), QStringLiteral("SetCellFinanceType"));
            dw.click(dw.w.tbToolBar, QStringLiteral("Save"));
            // The whole list is compared, so the message about saving must be the only one of all
            // the commands above.
            QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("保存文件【") + path + QStringLiteral("】成功！")});
        }
        report::Sheet saved;
        QVERIFY(saved.OpenFile(path));
        // The selection was (2, 1) to (3, 3). The top and left of (2, 1) and the bottom of (3, 3)
        // lie on its frame, while the bottom of (2, 2) and the right of (3, 2) lie inside, so the
        // first three are thick and the last two dotted.
        QCOMPARE(saved.CellBorders(2, 1).top.style, int(report::lsThick));
        QCOMPARE(saved.CellBorders(2, 1).left.style, int(report::lsThick));
        QCOMPARE(saved.CellBorders(3, 3).bottom.style, int(report::lsThick));
        QCOMPARE(saved.CellBorders(2, 2).bottom.style, int(report::lsDot));
        QCOMPARE(saved.CellBorders(3, 2).right.style, int(report::lsDot));
        // A line between two cells is kept on both; nothing further down.
        QCOMPARE(saved.CellBorders(4, 1).top.style, int(report::lsThick));
        QVERIFY(!saved.CellBorders(4, 1).bottom.IsSet());
        QVERIFY(saved.CellBorders(5, 1).IsEmpty());
        for (int c = 1; c <= 3; ++c) {
            QVERIFY(saved.Style(2, c).bold);
            QCOMPARE(saved.Style(2, c).hAlign, int(report::alCenter));
            QCOMPARE(saved.Style(2, c).backColor, QColor(255, 0, 0));
            QCOMPARE(saved.Style(4, c).cellType, int(report::ctFinance));
        }
        // Cell (3, 1) was in the selection for the borders but not in the one for bold.
        QVERIFY(!saved.Style(3, 1).bold);
        QCOMPARE(saved.Style(3, 3).numberStyle, int(report::nsThousands));
        QCOMPARE(saved.Style(3, 3).decimals, 2);
        QCOMPARE(saved.Style(3, 3).vAlign, int(report::alFar));
        // The preview opened again on the template shows the same.
        DesignWindow again(path);
        QCOMPARE(again.sheet().CellBorders(3, 2).right.style, int(report::lsDot));
        QVERIFY(again.sheet().Style(2, 2).bold);
        again.clickCell(2, 2);
        // The pressed state is taken from the cell just clicked, so this also shows that the
        // buttons are brought up to date from a loaded style.
        QVERIFY(again.pressed(again.w.tbToolBar, QStringLiteral("Bold")));
        QVERIFY(again.pressed(again.w.tbToolBar, QStringLiteral("Horz Center")));
        QVERIFY(!again.pressed(again.w.tbToolBar, QStringLiteral("Horz Left")));
    }

    void aFixedHeaderAndThePageRowsRepeatOnEveryPage()
    {
        ui::ScriptedDialogsScope dialogs;
        const QString path = save(DesignTemplate(), QStringLiteral("pages"));
        {
            DesignWindow dw(path);
            // The command fixes the rows from the top down to the current one, so a click in row 2
            // gives two header rows, whatever the column.
            dw.clickCell(2, 2);
            dw.click(dw.w.tbRptEx, QStringLiteral("SetRowLabel"));
            QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("已经成功设置将前【2】行固定行表头！")});
            QVERIFY(dw.pressed(dw.w.tbRptEx, QStringLiteral("SetRowLabel")));
            // One answer is queued ahead of each menu entry: three detail rows a page, then one
            // page footer row, then one row before the footer.
            dialogs->QueueText(QStringLiteral("3"));
            dw.menu(dw.w.tbToolBarEx, QStringLiteral("Common"), QStringLiteral("SetOnePrintPageDetailZoneRows"));
            dialogs->QueueText(QStringLiteral("1"));
            dw.menu(dw.w.tbToolBarEx, QStringLiteral("Common"), QStringLiteral("SetPageFooterRows"));
            dialogs->QueueText(QStringLiteral("1"));
            dw.menu(dw.w.tbToolBarEx, QStringLiteral("Common"), QStringLiteral("SetPagePreFooterRows"));
            const auto& shown = dialogs->shown();
            // The last three dialogs on record are the three boxes just answered, in order. The
            // detail of the first is its default, still 0 on a new template.
            QCOMPARE(shown[shown.size() - 3].title, QStringLiteral("设置每页打印的行数"));
            QCOMPARE(shown[shown.size() - 3].detail, QStringLiteral("0"));
            QVERIFY(shown[shown.size() - 2].text.startsWith(QStringLiteral("说明：页脚的行从报表最后一行向上算起。")));
            QCOMPARE(shown.last().title, QStringLiteral("设置打印页前脚行数"));
            dw.click(dw.w.tbToolBar, QStringLiteral("Save"));
        }
        report::ReportControl rpt;
        QVERIFY(rpt.OpenFile(path));
        // The settings are read by a separate ReportControl from the file, so they must have been
        // saved with the template.
        QCOMPARE(rpt.sheet().FixedRows(), 2);
        QCOMPARE(int(rpt.sheet().DetailRowsPerPage()), 3);
        rpt.SetRecordset(Lines(10));
        const report::Outcome filled = rpt.Fill();
        QVERIFY2(filled, qPrintable(filled.reason));
        const report::Printout& pages = rpt.Pages();
        // Ten records at three a page make 3 + 3 + 3 + 1, so four pages.
        QCOMPARE(pages.PageCount(), 4);
        int details = 0;
        for (int p = 0; p < pages.PageCount(); ++p) {
            const QList<int> rows = pages.Info(p).rows;
            // A page has two fixed rows, one to three detail rows, the subtotal row and the
            // footer: seven rows when full, five on the last page with its single record. The
            // check also guards the indexes used below.
            QVERIFY2(rows.size() >= 5, qPrintable(QString::number(p)));
            QCOMPARE(pages.PageCellText(p, rows[0], 1), QStringLiteral("出库清单"));
            QCOMPARE(pages.PageCellText(p, rows[1], 1), QStringLiteral("编码"));
            QCOMPARE(pages.PageCellText(p, rows[rows.size() - 2], 1), QStringLiteral("本页小计"));
            // Pages count from 0 here but from 1 in the printed text, so p = 0 must read 第1页.
            QCOMPARE(pages.PageCellText(p, rows.last(), 1), QStringLiteral("第%1页").arg(p + 1));
            // The 4 stands for the two fixed rows, the subtotal row and the footer row; what
            // remains are detail rows. A full page counts 7 - 4 = 3.
            details += int(rows.size()) - 4;
            QVERIFY(rows.size() - 4 <= 3);
        }
        // Summed over all pages, the detail rows must match the records: a record left out or
        // printed twice would change the 10.
        QCOMPARE(details, 10);
        // The pages into a PDF: one PDF page a page.
        const QString pdf = m_rf->output(QStringLiteral("pages.pdf"));
        QVERIFY(pages.ExportPdf(pdf));
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Latin-1 turns each byte into exactly one character, so the binary parts of the PDF can't
        // upset the search.
        const QString text = QString::fromLatin1(f.readAll());
        // The [^s] keeps out the "/Type /Pages" node of the page tree, which would otherwise be
        // counted as a page.
        QCOMPARE(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 4);
    }

    void theFixedRowsButtonToggles()
    {
        ui::ScriptedDialogsScope dialogs;
        report::Sheet s = DesignTemplate();
        // With two fixed rows this merge lies wholly below the line. With three, row 3 would be
        // fixed and row 4 not, which cuts it.
        s.MergeCells(report::Range(3, 1, 4, 1)); // a merge across the line below row 3
        DesignWindow dw(save(s, QStringLiteral("fixed")));
        dw.clickCell(2, 3);
        dw.click(dw.w.tbRptEx, QStringLiteral("SetRowLabel"));
        QCOMPARE(dw.d()->FixedRows(), 2);
        // Again: cancelled without a message.
        dw.click(dw.w.tbRptEx, QStringLiteral("SetRowLabel"));
        // The second click takes the fixed rows back to 0. The message count stays at 1, the one
        // from the first click.
        QCOMPARE(dw.d()->FixedRows(), 0);
        QVERIFY(!dw.pressed(dw.w.tbRptEx, QStringLiteral("SetRowLabel")));
        QCOMPARE(dialogs->messages().size(), 1);
        // Rows that cut a merge are refused; the button stays up.
        dw.clickCell(5, 3);
        // The current cell is moved to row 3 by a direct call this time, so the command now tries
        // to fix three rows.
        dw.d()->SetCurrentCell(3, 3);
        dw.click(dw.w.tbRptEx, QStringLiteral("SetRowLabel"));
        QCOMPARE(dw.d()->FixedRows(), 0);
        QCOMPARE(dialogs->messages().size(), 2);
        QCOMPARE(dialogs->messages().last(),
                 QStringLiteral("设置固定表头失败，不能选择具有组合行的单元设置,请选择没有组合行的行设置！"));
        // The mask 0x70 picks out the icon bits of a message box style and leaves the button bits
        // aside.
        QCOMPARE(dialogs->shown().last().style & 0x70, int(ui::vbCritical));
        QVERIFY(!dw.pressed(dw.w.tbRptEx, QStringLiteral("SetRowLabel")));
    }

    // Qt Test runs this first and then the test of the same name once for each row. Column letters
    // have no zero digit: 26 is Z, 27 is AA, 52 is AZ (1 * 26 + 26) and 53 is BA (2 * 26 + 1). The
    // rows sit on both sides of each step.
    void sumVertNamesColumnsPastZ_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("formula");
        QTest::newRow("C") << 3 << QStringLiteral("=Sum(C5:C0)");
        QTest::newRow("Z") << 26 << QStringLiteral("=Sum(Z5:Z0)");
        QTest::newRow("AA") << 27 << QStringLiteral("=Sum(AA5:AA0)");
        QTest::newRow("AB") << 28 << QStringLiteral("=Sum(AB5:AB0)");
        QTest::newRow("AZ") << 52 << QStringLiteral("=Sum(AZ5:AZ0)");
        QTest::newRow("BA") << 53 << QStringLiteral("=Sum(BA5:BA0)");
    }
    void sumVertNamesColumnsPastZ()
    {
        QFETCH(int, col);
        QFETCH(QString, formula);
        ui::ScriptedDialogsScope dialogs;
        // A detail band in row 5 with the amount in the column; the sum below it.
        report::Sheet s(5, col);
        s.SetCellText(4, col, QStringLiteral("金额"));
        s.SetCellText(5, col, QStringLiteral("@Amount"));
        // The columns tested start at 3, so the code in column 1 never overwrites the amount.
        s.SetCellText(5, 1, QStringLiteral("@Code"));
        const QString path = save(s, QStringLiteral("sum%1").arg(col));
        {
            DesignWindow dw(path);
            dw.d()->SetCurrentCell(5, col);
            dw.menu(dw.w.tbToolBarEx, QStringLiteral("Func"), QStringLiteral("SumVert"));
            // The band is in the last row, 5, so the command has to add row 6 to hold the sum.
            QCOMPARE(dw.sheet().Rows(), 6);
            QCOMPARE(dw.sheet().CellText(6, col), formula);
            dw.click(dw.w.tbToolBar, QStringLiteral("Save"));
        }
        report::ReportControl rpt;
        QVERIFY(rpt.OpenFile(path));
        rpt.SetRecordset(Lines(4));
        QVERIFY(rpt.Fill());
        // All pages as one sheet, whose last row holds the sum. The template's range runs from row
        // 5 to row 0, which is no row of the sheet, yet once filled it must take in every row the
        // band has grown to.
        const report::Sheet printed = rpt.Pages().ExportSheet();
        // Four amounts 1 + 2 + 3 + 4 under them.
        QCOMPARE(report::DisplayText(printed, printed.Rows(), col), QStringLiteral("10"));
    }

    void insertAndDeleteRowsKeepFormulasOnTheirCells()
    {
        ui::ScriptedDialogsScope dialogs;
        report::Sheet s(6, 3);
        for (int r = 1; r <= 4; ++r)
            s.SetCellText(r, 1, QString::number(r * 10));
        // Column A holds 10, 20, 30 and 40, so the sum is 100 and =A3*2 gives 60. The values
        // differ, so a reference moved to the wrong cell shows up in the result.
        s.SetCellText(5, 1, QStringLiteral("=Sum(A1:A4)"));
        s.SetCellText(6, 2, QStringLiteral("=A3*2"));
        s.SetCellUserString(1, 1, QStringLiteral("1001"));
        DesignWindow dw(save(s, QStringLiteral("rows")));
        dw.clickCell(3, 2);
        dw.click(dw.w.tbRptEx, QStringLiteral("insert row"));
        // The new row goes in at row 3 and moves the old one down. The end of the range goes from
        // A4 to A5, A3 becomes A4, and the formulas themselves move from rows 5 and 6 to 6 and 7.
        // The 30 now stands in A4, so the result is still 60.
        QCOMPARE(dw.sheet().Rows(), 7);
        QCOMPARE(dw.sheet().CellText(6, 1), QStringLiteral("=Sum(A1:A5)"));
        QCOMPARE(dw.sheet().CellText(7, 2), QStringLiteral("=A4*2"));
        QCOMPARE(report::DisplayText(dw.sheet(), 7, 2), QStringLiteral("60"));
        dw.clickCell(1, 1);
        dw.click(dw.w.tbRptEx, QStringLiteral("insert col"));
        // A new first column moves everything one to the right: the sum goes from column 1 to 2
        // and its letters from A to B.
        QCOMPARE(dw.sheet().CellText(6, 2), QStringLiteral("=Sum(B1:B5)"));
        dw.clickCell(1, 1);
        // Deletes the empty column just added, and then the empty row 3. Both formulas must return
        // to exactly the text they started with.
        dw.click(dw.w.tbRptEx, QStringLiteral("DeleteCol"));
        dw.clickCell(3, 2);
        dw.click(dw.w.tbRptEx, QStringLiteral("DeleteRow"));
        QCOMPARE(dw.sheet().Rows(), 6);
        QCOMPARE(dw.sheet().CellText(5, 1), QStringLiteral("=Sum(A1:A4)"));
        QCOMPARE(dw.sheet().CellText(6, 2), QStringLiteral("=A3*2"));
        QCOMPARE(report::DisplayText(dw.sheet(), 5, 1), QStringLiteral("100"));
        // A deleted cell named alone becomes an error, never another cell's value.
        dw.clickCell(3, 1);
        dw.click(dw.w.tbRptEx, QStringLiteral("DeleteRow"));
        // Deleting the row with the 30 moves this formula up to row 5. Had its text stayed =A3*2
        // it would now read the 40 and show 80.
        QCOMPARE(report::DisplayText(dw.sheet(), 5, 2), QStringLiteral("#错误"));
    }

    void saveAndSaveAs()
    {
        ui::ScriptedDialogsScope dialogs;
        const QString path = save(DesignTemplate(), QStringLiteral("saveas"));
        DesignWindow dw(path);
        // The text is changed directly in the live sheet, so the three files and the window can be
        // told apart by what cell (2, 1) says.
        dw.sheet().SetCellText(2, 1, QStringLiteral("代码"));
        // Cancelled: nothing.
        dialogs->QueueCancel();
        dw.click(dw.w.tbToolBar, QStringLiteral("SaveAs"));
        // The file box counts as shown even when cancelled, but it is not a message: shown()
        // records every dialog, messages() only the message boxes.
        QCOMPARE(dialogs->shown().last().kind, QStringLiteral("file"));
        QVERIFY(dialogs->messages().isEmpty());
        const QString other = m_rf->output(QStringLiteral("另一个.tab"));
        dialogs->QueueText(other);
        dw.click(dw.w.tbToolBar, QStringLiteral("SaveAs"));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("另存为文件【") + other + QStringLiteral("】成功！")});
        report::Sheet copy;
        QVERIFY(copy.OpenFile(other));
        QCOMPARE(copy.CellText(2, 1), QStringLiteral("代码"));
        // The template shown is still the former file, not saved yet: Save writes there.
        QCOMPARE(dw.w.FileName(), path);
        QVERIFY(dw.sheet().IsModified());
        // A second, different text: after Save the template must hold 货号 and the copy still 代码,
        // which shows that the save-as did not redirect later saves.
        dw.sheet().SetCellText(2, 1, QStringLiteral("货号"));
        dw.click(dw.w.tbToolBar, QStringLiteral("Save"));
        report::Sheet saved;
        QVERIFY(saved.OpenFile(path));
        QCOMPARE(saved.CellText(2, 1), QStringLiteral("货号"));
        QVERIFY(copy.OpenFile(other));
        QCOMPARE(copy.CellText(2, 1), QStringLiteral("代码"));
        // A sheet named "表格…" has no file of its own: Save is a save-as, without the message.
        dialogs->clear();
        dw.w.SetFileName(QStringLiteral("表格1"));
        dialogs->QueueCancel();
        dw.click(dw.w.tbToolBar, QStringLiteral("Save"));
        // The record was cleared just before, so the one entry is the file box: neither a success
        // message nor a second question came up.
        QCOMPARE(dialogs->shown().size(), 1);
        QCOMPARE(dialogs->shown().first().kind, QStringLiteral("file"));
        // The bare name must not have been used as a path either.
        QVERIFY(!QFile::exists(QStringLiteral("表格1")));
    }

    void formatButtons()
    {
        ui::ScriptedDialogsScope dialogs;
        DesignWindow dw(save(DesignTemplate(), QStringLiteral("bold")));
        // Two cells are selected, and bold is checked on both after the second click, so the
        // toggle has to work on the range and not only on the current cell.
        dw.select(2, 1, 2, 2);
        // Twice: as it was, the button up.
        dw.click(dw.w.tbToolBar, QStringLiteral("Bold"));
        QVERIFY(dw.sheet().Style(2, 2).bold);
        dw.click(dw.w.tbToolBar, QStringLiteral("Bold"));
        QVERIFY(!dw.sheet().Style(2, 2).bold);
        QVERIFY(!dw.sheet().Style(2, 1).bold);
        QVERIFY(!dw.pressed(dw.w.tbToolBar, QStringLiteral("Bold")));
        // The commands build up on the same selection; each changes its own attribute and leaves
        // the others.
        dw.click(dw.w.tbToolBar, QStringLiteral("Italic"));
        dw.click(dw.w.tbToolBar, QStringLiteral("Underline"));
        dw.click(dw.w.tbToolBar, QStringLiteral("AutoWrap"));
        dw.click(dw.w.tbToolBar, QStringLiteral("Vert Bottom"));
        const report::CellStyle s = dw.sheet().Style(2, 1);
        QVERIFY(s.italic && s.underline && s.wrap);
        QCOMPARE(s.vAlign, int(report::alFar));
        QVERIFY(dw.pressed(dw.w.tbToolBar, QStringLiteral("Vert Bottom")));
        QVERIFY(!dw.pressed(dw.w.tbToolBar, QStringLiteral("Vert Center")));
        // The buttons follow the cell clicked.
        dw.clickCell(3, 1);
        QVERIFY(!dw.pressed(dw.w.tbToolBar, QStringLiteral("Italic")));
        QVERIFY(!dw.pressed(dw.w.tbToolBar, QStringLiteral("AutoWrap")));
        // Nothing in this test has touched the vertical alignment of (3, 1), so the pressed button
        // shows the default: centred.
        QVERIFY(dw.pressed(dw.w.tbToolBar, QStringLiteral("Vert Center")));
        dw.clickCell(2, 2);
        QVERIFY(dw.pressed(dw.w.tbToolBar, QStringLiteral("Italic")));
        QVERIFY(dw.pressed(dw.w.tbToolBar, QStringLiteral("AutoWrap")));
        // Borders before a line style was chosen are thin; the clear items take them away.
        dw.select(3, 1, 3, 2);
        dw.menu(dw.w.tbToolBar, QStringLiteral("DrawLine"), QStringLiteral("Draw0"));
        // The left side of (3, 2) is the line between the two selected cells, so Draw0 draws inner
        // lines as well as the frame.
        QCOMPARE(dw.sheet().CellBorders(3, 2).left.style, int(report::lsThin));
        // Clear10 takes away the line inside the range and leaves the frame, which is why the top
        // of (3, 2) is still set. Clear0 then removes everything.
        dw.menu(dw.w.tbToolBar, QStringLiteral("ClearCellBorder"), QStringLiteral("Clear10"));
        QVERIFY(!dw.sheet().CellBorders(3, 2).left.IsSet());
        QVERIFY(dw.sheet().CellBorders(3, 2).top.IsSet());
        dw.menu(dw.w.tbToolBar, QStringLiteral("ClearCellBorder"), QStringLiteral("Clear0"));
        QVERIFY(dw.sheet().CellBorders(3, 1).IsEmpty() && dw.sheet().CellBorders(3, 2).IsEmpty());
        // The "文本自动换行" entry of "报表设置" switches the wrap as the button does.
        dw.clickCell(3, 3);
        dw.menu(dw.w.tbRptEx, QStringLiteral("Format"), QStringLiteral("AutoWrap"));
        QVERIFY(dw.sheet().Style(3, 3).wrap);
        // Buttons without an action of their own do nothing.
        const quint64 before = dw.sheet().Revision();
        // DrawLine has to be the last of the five, because its click leaves a menu open that would
        // take the next one.
        for (const QString& key : {QStringLiteral("New"), QStringLiteral("Cut"), QStringLiteral("Copy"),
                                   QStringLiteral("Paste"), QStringLiteral("DrawLine")})
            dw.click(dw.w.tbToolBar, key);
        // The drop-down button opened its menu, and only that.
        QWidget* popup = QApplication::activePopupWidget();
        // The cast gives null both for no popup and for one that is not a menu, so popup is known
        // to be valid when it is closed below.
        QVERIFY(qobject_cast<QMenu*>(popup));
        popup->close();
        // The revision is compared rather than single cells, so any change to the sheet by one of
        // the five buttons would show.
        QCOMPARE(dw.sheet().Revision(), before);
        QVERIFY(dialogs->messages().isEmpty());
    }

    void theTopmostBand()
    {
        ui::ScriptedDialogsScope dialogs;
        DesignWindow dw(save(DesignTemplate(), QStringLiteral("topmost")));
        dw.w.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        // Changing a window flag makes Qt hide a visible window, so it has to be shown again. The
        // visibility checks below matter for the same reason: a command that changes the flag must
        // bring the window back.
        dw.w.show();
        QVERIFY(dw.w.IsTopmost());
        // A command of the first bar runs below the band and puts the window back.
        dw.click(dw.w.tbToolBar, QStringLiteral("Bold"));
        QVERIFY(dw.w.IsTopmost());
        QVERIFY(dw.w.isVisible());
        // One of the drop-down bar leaves it below the band.
        dw.menu(dw.w.tbToolBarEx, QStringLiteral("Func"), QStringLiteral("Now"));
        QVERIFY(!dw.w.IsTopmost());
        QVERIFY(dw.w.isVisible());
    }

    void openAndPictures()
    {
        ui::ScriptedDialogsScope dialogs;
        const QString first = save(DesignTemplate(), QStringLiteral("open1"));
        report::Sheet other(2, 2);
        other.SetCellText(1, 1, QStringLiteral("另一张模板"));
        const QString second = save(other, QStringLiteral("open2"));
        DesignWindow dw(first);
        dialogs->QueueText(second);
        dw.click(dw.w.tbToolBar, QStringLiteral("Open"));
        QCOMPARE(dw.w.FileName(), second);
        QCOMPARE(dw.sheet().CellText(1, 1), QStringLiteral("另一张模板"));
        // A sheet just opened counts as unmodified.
        QVERIFY(!dw.sheet().IsModified());
        // A picture into the selected cell, and a file that is no picture.
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString png = m_rf->output(QStringLiteral("logo.png"));
        // A real PNG is written so that the command has an image file it can decode.
        QVERIFY(image.save(png));
        dw.clickCell(2, 2);
        dialogs->QueueText(png);
        dw.menu(dw.w.tbToolBarEx, QStringLiteral("Common"), QStringLiteral("InsertImageFileCell"));
        QCOMPARE(dw.sheet().Pictures().size(), 1);
        QVERIFY(dw.sheet().Pictures().first().inCell);
        // The picture is tied to the selected cell, here the last one of the 2 by 2 template
        // opened above.
        QCOMPARE(dw.sheet().Pictures().first().cells, report::Range::Cell(2, 2));
        // The file offered is the second template, which exists but holds no image. The command
        // must report it and leave the picture count at 1.
        dialogs->QueueText(second);
        dw.menu(dw.w.tbToolBarEx, QStringLiteral("Common"), QStringLiteral("InsertImageFile"));
        QCOMPARE(dw.sheet().Pictures().size(), 1);
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY(dialogs->messages().first().startsWith(QStringLiteral("插入图片失败：")));
    }

    void thePageRowBoxes()
    {
        ui::ScriptedDialogsScope dialogs;
        DesignWindow dw(save(DesignTemplate(), QStringLiteral("boxes")));
        const QByteArray logBefore = ReadLog();
        // An empty answer and a cancel change nothing; a text that is no
        // number is logged and changes nothing either.
        dialogs->QueueText(QString());
        dw.menu(dw.w.tbToolBarEx, QStringLiteral("Common"), QStringLiteral("SetOnePrintPageDetailZoneRows"));
        dialogs->QueueCancel();
        dw.menu(dw.w.tbToolBarEx, QStringLiteral("Common"), QStringLiteral("SetPageFooterRows"));
        dialogs->QueueText(QStringLiteral("abc"));
        dw.menu(dw.w.tbToolBarEx, QStringLiteral("Common"), QStringLiteral("SetPagePreFooterRows"));
        // The second of two answers that are no number. Each command that fails on one leaves an
        // entry in the log, so exactly two are expected below.
        dialogs->QueueText(QStringLiteral("abc"));
        dw.menu(dw.w.tbToolBarEx, QStringLiteral("Common"), QStringLiteral("SetMinRows"));
        QCOMPARE(dw.d()->DetailRowsPerPage(), 0);
        QCOMPARE(dw.d()->FooterRows(), 0);
        QCOMPARE(dw.d()->PreFooterRows(), 0);
        // A cell that was never given a user value reads as 0.
        QCOMPARE(dw.sheet().CellUserValue(1, 2), 0.0);
        // Only the part written since the first reading is looked at, so entries from earlier
        // tests or runs do not count.
        const QByteArray logged = ReadLog().mid(logBefore.size());
        QCOMPARE(logged.count("tbToolBarEx_ButtonMenuClick"), 2);
        QVERIFY(dialogs->messages().isEmpty());
        // The minimum records per page: the user value of (1, 2), shown as the default.
        dialogs->QueueText(QStringLiteral("5"));
        dw.menu(dw.w.tbToolBarEx, QStringLiteral("Common"), QStringLiteral("SetMinRows"));
        QCOMPARE(dw.sheet().CellUserValue(1, 2), 5.0);
        // This time only the box is of interest: its default must be the 5 stored a moment ago.
        dw.menu(dw.w.tbToolBarEx, QStringLiteral("Common"), QStringLiteral("SetMinRows"));
        QCOMPARE(dialogs->shown().last().title, QStringLiteral("每页最少打印记录数"));
        QCOMPARE(dialogs->shown().last().detail, QStringLiteral("5"));
        // Out of the 16-bit range: logged, unchanged.
        dialogs->QueueText(QStringLiteral("40000"));
        dw.menu(dw.w.tbToolBarEx, QStringLiteral("Common"), QStringLiteral("SetOnePrintPageDetailZoneRows"));
        // The largest signed 16-bit number is 32767, so 40000 must be turned down and the earlier
        // 0 kept.
        QCOMPARE(dw.d()->DetailRowsPerPage(), 0);
    }

    void formulaShortcutsAndFinanceCells()
    {
        ui::ScriptedDialogsScope dialogs;
        DesignWindow dw(save(DesignTemplate(), QStringLiteral("formulas")));
        dw.clickCell(5, 2);
        dw.menu(dw.w.tbToolBarEx, QStringLiteral("Func"), QStringLiteral("FieldPageCount"));
        // The shortcut writes a fixed field name, SumP, whatever fields the template has; the
        // message tells the user to change it.
        QCOMPARE(dw.sheet().CellText(5, 2), QStringLiteral("=FieldPageCount(\"@SumP\"，0)"));
        QCOMPARE(dialogs->messages(),
                 QStringList{QStringLiteral("已经成功设置缺省对SumP字段做分页小计，如果要对其他字段做分页小计，请修改SumP")});
        QCOMPARE(dialogs->shown().last().style & 0x70, int(ui::vbExclamation));
        dw.clickCell(5, 3);
        dw.menu(dw.w.tbToolBarEx, QStringLiteral("Func"), QStringLiteral("PAGE"));
        QCOMPARE(dw.sheet().CellText(5, 3), QStringLiteral("=\"第\"&Page()&\"页  共\"& MaxPage()&\"页\""));
        // On the design tab there are no printed pages, and both the page number and the page
        // count show as 1.
        QCOMPARE(report::DisplayText(dw.sheet(), 5, 3), QStringLiteral("第1页  共1页"));
        dw.clickCell(1, 3);
        dw.menu(dw.w.tbToolBarEx, QStringLiteral("Func"), QStringLiteral("Now"));
        QCOMPARE(dw.sheet().CellText(1, 3), QStringLiteral("=Now()"));
        // The range sum: a total per row, per column and the corner.
        report::Sheet& s = dw.sheet();
        // The range is (2, 1) to (3, 2), so the row totals go to column 3 and the column totals to
        // row 4. Both cells checked below held texts of the template, which the totals replace.
        dw.select(2, 1, 3, 2);
        dw.click(dw.w.tbRptEx, QStringLiteral("Sum"));
        QVERIFY(s.CellText(2, 3).startsWith(QStringLiteral("=Sum(")));
        QVERIFY(s.CellText(4, 1).startsWith(QStringLiteral("=Sum(")));
        // Finance cells, then back to normal over a 2 by 3 range, cell by cell.
        dw.select(3, 1, 4, 3);
        dw.menu(dw.w.tbToolBarEx, QStringLiteral("Common"), QStringLiteral("SetCellFinanceHeadType"));
        // The corner opposite the first click is checked, so the type must have reached the whole
        // range.
        QCOMPARE(s.Style(4, 3).cellType, int(report::ctFinanceHeader));
        dw.menu(dw.w.tbToolBarEx, QStringLiteral("Common"), QStringLiteral("SetCellNormalType"));
        for (int r = 3; r <= 4; ++r)
            for (int c = 1; c <= 3; ++c)
                QCOMPARE(s.Style(r, c).cellType, int(report::ctNormal));
        // The function list writes the chosen formula into the current cell.
        auto old = report::SheetDesigner::SetListChoiceHook([](const QString&, const QStringList& items) {
            // The hook answers with the position of the entry. The text must match the list
            // exactly, with both its spaces, or indexOf gives -1.
            return int(items.indexOf(QStringLiteral("MaxPage  总页数")));
        });
        dw.clickCell(5, 1);
        dw.menu(dw.w.tbToolBarEx, QStringLiteral("Func"), QStringLiteral("OnFunctionList"));
        QCOMPARE(s.CellText(5, 1), QStringLiteral("=MaxPage()"));
        // The hook is shared by all designers, so the former one is put back before the test ends.
        report::SheetDesigner::SetListChoiceHook(old);
    }

    void theDataWizardAndTheUserString()
    {
        ui::ScriptedDialogsScope dialogs;
        // The records are handed to the window here because the wizard takes its list of fields
        // from them.
        DesignWindow dw(save(DesignTemplate(), QStringLiteral("wizard")), Lines(2));
        QStringList offered;
        // The hook holds references to local variables, so it must be taken out before they go.
        // That is done right after the one click that needs it.
        auto old = report::SheetDesigner::SetListChoiceHook([&](const QString&, const QStringList& items) {
            offered = items;
            return int(items.indexOf(QStringLiteral("Name")));
        });
        dw.clickCell(4, 2);
        dw.click(dw.w.tbRptEx, QStringLiteral("databasewizard"));
        report::SheetDesigner::SetListChoiceHook(old);
        QCOMPARE(offered, (QStringList{QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Amount")}));
        // Choosing a field writes its name with "@" in front, the form a detail cell has in
        // DesignTemplate().
        QCOMPARE(dw.sheet().CellText(4, 2), QStringLiteral("@Name"));
        // No cell is clicked in between, so the answer goes to the user string of the cell still
        // current, (4, 2).
        dialogs->QueueText(QStringLiteral("billman"));
        dw.click(dw.w.tbRptEx, QStringLiteral("OnSetCellUserStringValue"));
        QCOMPARE(dw.sheet().CellUserString(4, 2), QStringLiteral("billman"));
    }
};

QTEST_MAIN(TstSheetDesign)
#include "tst_sheet_design.moc"
