// The bill form's scanner and manual boxes driven through the window of a
// sales issue: bar codes typed with Enter, a repeat, a code with its
// quantity, the empty Enter, and a line from the manual boxes.
#include "bills/forms/dlgOrder.h"
#include "FormTestSupport.h"
#include "bills/order/BillWindows.h"
#include "platform/ui/DesktopOpen.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SysDb.h"
#include "core/SysParm.h"
#include "core/System.h"
#include "goods/line/MtlGrid.h"
#include "grids/GridSetup.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "../BillTestSupport.h"
#include "../../TestSupport.h"

#include <QApplication>

using namespace billtest;

namespace {

// Gives the bill's lines as text, goods code and amount joined by an x, such as A1x2. Rows without
// goods or without a code are skipped, so a blank row adds nothing and a bill without lines gives
// an empty list.
QStringList lines(dlgOrder& f)
{
    QStringList out;
    grid::GridModel& g = *f.grdPage;
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        if (const clsMtlPtr m = RowMtl(g, r); m && !m->Code.isEmpty())
            out << m->Code + QStringLiteral("x") + rt::NumText(m->Amount());
    return out;
}

// Replaces whatever the box holds and then presses Enter (key 13), so a scan does not depend on
// what the step before left in the box.
void enter(forms::TextBox* box, const QString& text)
{
    box->SetText(text);
    box->PressKey(13);
}

} // namespace

// The scratch set and the program are shared by the test methods; QtTest opens the program once
// before the first and closes it after the last, while each method opens its own bill set and
// builds its own form.
class TestBarCodeWindow : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    formtest::WindowProgram m_program;

private slots:
    void initTestCase()
    {
        m_program.Open();
    }
    void cleanupTestCase()
    {
        m_program.Close();
    }

    // QtTest runs the method of the same name once for each kind row added here.
    void scanIntoSalesIssue_data() { dbtest::AddKindRows(); }
    void scanIntoSalesIssue()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        SysIni().AnitCodeMode = 0;
        SysSetting().KeyEnter = 0;
        // The two goods differ in sale price (10 and 5) and both cost 1, so the totals below show
        // which goods were added and that the sale price was taken.
        for (const auto& g : {std::make_tuple(9101, "A1", "690001", 10.0), std::make_tuple(9102, "B1", "690002", 5.0)})
            QVERIFY(Exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, BarCode, CostPrice, SalePrice, AgioFlag, Cess) "
                                        "Values (?, ?, ?, '个', ?, 1, ?, 1, 0)"),
                         {std::get<0>(g), QString::fromLatin1(std::get<1>(g)), QStringLiteral("商品") + QString::fromLatin1(std::get<1>(g)),
                          QString::fromLatin1(std::get<2>(g)), std::get<3>(g)}));
        // Declared before the form, so it outlives it and still covers dialogs raised while the
        // form is destroyed.
        ui::ScriptedDialogsScope dialogs;
        dlgOrder f;
        f.Init(nullptr, 41);
        f.Load();
        QVERIFY(f.Context().Order);
        // Cleared after loading, so that the checks below see only what the scans set.
        f.Context().Changed = false;

        enter(f.txtBarCode, QString()); // an empty Enter does nothing
        QVERIFY(lines(f).isEmpty());
        QVERIFY(!f.Context().Changed);

        enter(f.txtBarCode, QStringLiteral("690001"));
        QCOMPARE(lines(f), QStringList{QStringLiteral("A1x1")});
        // The box is empty again after a scan, ready for the next code.
        QCOMPARE(f.txtBarCode->Text(), QString());
        QVERIFY(f.Context().Changed);
        enter(f.txtBarCode, QStringLiteral("690001"));
        QCOMPARE(lines(f), QStringList{QStringLiteral("A1x2")});
        // A tab parts the code from its quantity; the 3 go in with one Enter.
        enter(f.txtBarCode, QStringLiteral("690002\t3"));
        QCOMPARE(lines(f), (QStringList{QStringLiteral("A1x2"), QStringLiteral("B1x3")}));
        // 2 x 10 + 3 x 5 = 35.
        QCOMPARE(f.Context().Order->TotalPrice, 35.0);

        // The manual boxes: the code fills name, unit and price; Enter in the quantity adds the line.
        enter(f.txtCLCode, QStringLiteral("B1"));
        QCOMPARE(f.txtCLName->Text(), QStringLiteral("商品B1"));
        QCOMPARE(f.cmbUnit->Text(), QStringLiteral("个"));
        QCOMPARE(f.txtPrice->Text(), QStringLiteral("5"));
        // Typed over the filled 5, so the total can show that the box's price wins.
        f.txtPrice->SetText(QStringLiteral("4"));
        enter(f.txtAmount, QStringLiteral("2"));
        // The manual entry makes its own line, where a repeated scan raised the amount of the line
        // already there.
        QCOMPARE(lines(f), (QStringList{QStringLiteral("A1x2"), QStringLiteral("B1x3"), QStringLiteral("B1x2")}));
        QCOMPARE(f.txtCLCode->Text(), QString());
        // 35 + 2 x 4 = 43; the filled price of 5 would have given 45.
        QCOMPARE(f.Context().Order->TotalPrice, 43.0);
        f.Context().Changed = false;
    }

    // A click on the scan box of the shown form takes the typing there, also
    // after a cell of the line grid was edited.
    void clickTakesTheScanBox()
    {
        OPEN_BILL_SET(m_scratch, int(db::KindFile));
        ui::ScriptedDialogsScope dialogs;
        dlgOrder f;
        f.Init(nullptr, 41);
        // Shown and not just loaded, since the hit test and the focus below need visible widgets.
        f.Show();
        QVERIFY(f.IsLoaded());
        f.chkShowFZInPut->SetValue(1);
        QApplication::processEvents();
        QWidget* box = f.txtBarCode->View();
        QVERIFY(box && box->isVisible());
        // An open cell editor of the line grid first.
        f.grdPage->SetRow(f.grdPage->FixedRows());
        f.grdPage->SetCol(f.grdPage->ColIndex(QStringLiteral("CLCode")));
        QVERIFY(f.grdPage->EditCell());
        QApplication::processEvents();
        // mouseClick sends its event straight to the box, even if another widget covers it, so the
        // widget that really lies at the box's centre is looked up first.
        QWidget* hit = f.window()->childAt(box->mapTo(f.window(), box->rect().center()));
        QVERIFY2(hit == box || box->isAncestorOf(hit), hit ? qPrintable(hit->metaObject()->className() + QStringLiteral(" ") + hit->objectName()) : "none");
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        QApplication::processEvents();
        QWidget* fw = QApplication::focusWidget();
        // The focus may land on a widget inside the box's view; on failure the message names the
        // widget that has it.
        QVERIFY2(fw == box || box->isAncestorOf(fw), fw ? qPrintable(fw->metaObject()->className() + QStringLiteral(" ") + fw->objectName()) : "none");
        f.Unload();
    }

    // The batch input: the import dialog opened over the line grid answers
    // the form that opened it, which takes the goods from the manual boxes.
    void batchInputThroughTheImportDialog()
    {
        OPEN_BILL_SET(m_scratch, db::KindFile);
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, BarCode, CostPrice, SalePrice, AgioFlag, Cess) "
                                    "Values (9201, 'SN1', '序列号商品', '台', '', 100, 150, 1, 0)")));
        // Takes the place of the import dialog: it notes how it was called and answers at once,
        // within the call, with a grid of its own.
        struct Imp : BillWindows {
            QString seen;
            grid::GridModel source;
            void ShowImpData(forms::Form* caller, grid::GridModel* grid, long gridType, const QString& table, long objID,
                             const QString& keyColumn) override
            {
                auto* f = dynamic_cast<dlgOrder*>(caller);
                // The first field is 1 only if the caller is a dlgOrder and the grid passed is its
                // own line grid.
                seen = QStringLiteral("%1|%2|%3|%4|%5").arg(f && grid == f->grdPage).arg(gridType).arg(table).arg(objID).arg(keyColumn);
                source.SetCols(2);
                source.SetFixedRows(1);
                source.SetRows(1);
                source.SetColKey(1, QStringLiteral("BarCode"));
                // K001 comes twice, so three rows hold two different bar codes.
                for (const char* bc : {"K001", "K002", "K001"})
                    source.SetTextMatrix(source.AddItem(QString()), 1, QString::fromLatin1(bc));
                source.SelectAll();
                if (auto* host = dynamic_cast<BarCodeImportHost*>(caller))
                    host->GridImpMtlByBarCode(source);
            }
        } imp;
        BillWindows* before = InstallBillWindows(&imp);
        ui::ScriptedDialogsScope dialogs;
        QStringList opened;
        // Notes the path and reports success, so nothing is opened on the desktop.
        ui::DesktopOpenerScope opener([&](const QString& path) { opened << path; return true; });
        SysSetting().DftPathLog = m_scratch.file(QStringLiteral("scanlog"));
        dlgOrder f;
        f.Init(nullptr, 31); // a receipt: the goods chosen in the boxes
        f.Load();
        f.Context().Changed = false;
        // The boxes are filled before the import starts, because the scanned rows carry only bar
        // codes and the goods, amount and price come from here.
        f.txtCLCode->SetText(QStringLiteral("SN1"));
        f.txtAmount->SetText(QStringLiteral("1"));
        f.txtPrice->SetText(QStringLiteral("120"));
        f.ProcImpBarCodeList();
        // Put back before the first check that follows: a failed QCOMPARE leaves the method at
        // once, and imp, a local, would be gone while still installed.
        InstallBillWindows(before);
        QCOMPARE(imp.seen, QStringLiteral("1|%1|JXC_IOCKCJB|0|BarCode").arg(f.Context().ChildGridType));
        // One line of 1 for each different bar code, not joined into SN1x2.
        QCOMPARE(lines(f), (QStringList{QStringLiteral("SN1x1"), QStringLiteral("SN1x1")}));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("成功导入2条记录!")});
        QCOMPARE(opened.size(), 1); // the repeated K001
        QVERIFY(f.Context().Changed);
        f.Context().Changed = false;
    }
};

int main(int argc, char** argv)
{
    // Must exist before any widget is made, and is destroyed after the test object; the result of
    // qExec, not zero on failure, becomes the exit code.
    QApplication app(argc, argv);
    TestBarCodeWindow t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_scan_box_window.moc"
