// The import wizard as the operator drives it, on sets of both kinds: the
// import commands open one wizard in their mode; a source chosen in the file
// dialog is read into the grid and matched by caption; the match row takes
// "无" and captions; the import command checks what it has, imports customers
// into a group and into the caller's list, streams past the rows the grid
// shows, lists refused rows, keeps its options; grid lines keep their
// duplicate check and bar-code lists go back to the caller form.
#include "../../PermSupport.h"
#include "../../TestSupport.h"
#include "../../bills/BillTestSupport.h"
#include "../../bills/forms/FormTestSupport.h"
#include "../../controls/SettingsHome.h"
#include "app/Modules.h"
#include "bills/forms/dlgOrder.h"
#include "browse/forms/dlgCustomer.h"
#include "controls/ControlHost.h"
#include "core/Module.h"
#include "core/Settings.h"
#include "core/SysDb.h"
#include "core/SysParm.h"
#include "grids/GridSetup.h"
#include "platform/runtime/Convert.h"
#include "io/forms/ImportEntry.h"
#include "io/forms/dlgImpData.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/ui/Dialogs.h"
#include "shell/CmdRouter.h"
#include <QAction>
#include <QDebug>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

using namespace billtest;

namespace {

const QStringList kTables{QStringLiteral("Pub_Customer"), QStringLiteral("Pub_CusGroup"), QStringLiteral("Pub_Vender"),
                          QStringLiteral("Pub_VenGroup")};
constexpr int kCustomerGrid = 5202;

const QString kNoData = QStringLiteral("无数据内容可导入！      ");
const QString kNoSelection = QStringLiteral("请选定数据内容，再导入！      ");
const QString kNoMatch = QStringLiteral("请至少选定一列匹配，在第一行中下拉选择，再导入！      ");

bool Fill()
{
    for (const char* table : {"Pub_CusGroup", "Pub_VenGroup"})
        if (!Exec(QStringLiteral("Insert Into %1 (ID, ParentID, OrderNo, Code, Name, RelKey) Values (1, 0, 1, '01', '全部', '1'), "
                                 "(2, 1, 2, '0101', '华东', '1,2'), (3, 2, 3, '010101', '上海', '1,2,3')")
                      .arg(QLatin1String(table))))
            return false;
    if (!Exec(QStringLiteral("Update Pub_VenGroup Set Name = '供应' || Name")))
        return false;
    return Exec(QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (1, 2, 'C1', '华东商贸')"));
}

// A CSV file in UTF-8 with a byte-order mark.
QString WriteCsv(const QTemporaryDir& dir, const QString& name, const QStringList& lines)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("\xEF\xBB\xBF");
    f.write(lines.join(QStringLiteral("\r\n")).toUtf8());
    f.write("\r\n");
    return path;
}

// A mouse click on a button of the wizard's tool bar where the bar shows it.
bool ClickTool(dlgImpData& w, const QString& key)
{
    for (auto* v : w.findChildren<cmdbars::ToolbarView*>()) {
        if (v->model() != w.tbrTop)
            continue;
        QWidget* b = nullptr;
        v->Refresh();
        for (int i = 0; i < 20 && !(b && b->isVisible()); ++i) {
            QApplication::processEvents();
            QAction* a = v->actionFor(w.tbrTop->Buttons().Item(key));
            b = a ? v->widgetForAction(a) : nullptr;
        }
        if (!b || !b->isVisible()) {
            qWarning() << "tool" << key << "not shown";
            return false;
        }
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        QApplication::processEvents();
        return true;
    }
    return false;
}

// A click on a control; check boxes and option buttons take the space bar
// (clicks in quick succession on neighbouring boxes could count as a double
// click and toggle one twice).
void Click(forms::Control* c)
{
    QWidget* w = c->View();
    QVERIFY2(w && w->isVisible(), qPrintable(c->Name()));
    if (qobject_cast<forms::CheckBox*>(c) || qobject_cast<forms::OptionButton*>(c)) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Space);
    } else {
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    QApplication::processEvents();
}

// Chooses the file in the wizard's file dialog ("..." then the path);
// false when nothing came into the grid.
bool ChooseFile(dlgImpData& w, ui::ScriptedDialogs& d, int kind, const QString& path)
{
    Click(w.optDbType[kind]);
    d.QueueText(path);
    Click(w.cmdBrow);
    if (w.grdTbl->Cols() > 1)
        return true;
    qWarning() << "nothing read from" << path << d.messages();
    return false;
}

// Row 0 and the key of every column from 1 on, as "text=key".
QStringList Header(const dlgImpData& w)
{
    QStringList out;
    for (int c = 1; c < w.grdTbl->Cols(); ++c)
        out << w.grdTbl->TextMatrix(0, c) + QLatin1Char('=') + w.grdTbl->ColKey(c);
    return out;
}

QStringList CodesOf(const grid::GridModel& g)
{
    QStringList out;
    const int c = g.ColIndex(QStringLiteral("Code"));
    for (int r = g.FixedRows(); c >= 0 && r < g.Rows(); ++r)
        out << g.TextMatrix(r, c);
    return out;
}

// A form that takes bar-code lists, as the bill form does.
class BarCodeForm : public forms::Form, public BarCodeImportHost {
public:
    BarCodeForm() : forms::Form(QStringLiteral("BarCodeForm")) {}
    void GridImpMtlByBarCode(grid::GridModel& src) override
    {
        const int c = src.ColIndex(QStringLiteral("BarCode"));
        for (int r = src.FixedRows(); r < src.Rows(); ++r)
            if (src.IsSelected(r) && c >= 0)
                codes << src.TextMatrix(r, c);
    }
    QStringList codes;
};

// Clicks the rows of the wizard's grid, the later ones with Ctrl held.
bool ClickRows(dlgImpData& w, const QList<int>& rows)
{
    auto* view = grid::GridView::Find(w.grdTbl);
    if (!view)
        return false;
    for (int i = 0; i < rows.size(); ++i) {
        w.grdTbl->ShowCell(rows[i], 1);
        QApplication::processEvents();
        const QPoint at = view->CellRect(rows[i], 1).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier, at);
    }
    QApplication::processEvents();
    return true;
}

// Ticks or clears a check box as the operator does.
void SetTicked(forms::CheckBox* b, bool on)
{
    if ((b->Value() == forms::CheckBox::vbChecked) != on)
        Click(b);
    QCOMPARE(b->Value() == forms::CheckBox::vbChecked, on);
}

void CloseWizards()
{
    for (forms::Form* f : forms::OpenForms())
        if (qobject_cast<dlgImpData*>(f))
            f->Unload();
    QApplication::processEvents();
}

} // namespace

// Opens the set of the kind; the test ends when that fails.
#define OPEN_SET(kind)                     \
    do {                                   \
        if (billtest::SkipKind(kind))      \
            QSKIP("VELBO_TEST_PG is not set"); \
        open(kind);                        \
        if (QTest::currentTestFailed())    \
            return;                        \
    } while (false)

class TstImpWizard : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    testsupport::SettingsHome m_settings;
    formtest::WindowProgram m_program;
    QTemporaryDir m_dir;

    void open(int kind)
    {
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(Fill());
        InitSysParms();
        LoginUser().LoggedIn = true;
    }

    // A customer list of the set's customers, as the browse form shows it.
    std::unique_ptr<grid::GridModel> customerList()
    {
        auto g = std::make_unique<grid::GridModel>();
        GridInitByType(g.get(), kCustomerGrid, true);
        g->SetRows(g->FixedRows());
        return g;
    }

    static void kinds()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("file") << int(db::KindFile);
        QTest::newRow("server") << int(db::KindServer);
    }

private slots:
    void initTestCase() { m_program.Open(); }
    void cleanupTestCase()
    {
        CloseWizards();
        m_program.Close();
    }
    void cleanup() { CloseWizards(); }

    // Each command opens the wizard in its mode: the group list only where
    // records get a group or an owner, "无" only where a column can be left
    // out of a record.
    void commandsOpenTheirModes_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<long>("impType");
        QTest::addColumn<bool>("tree");
        QTest::addColumn<bool>("groups");
        QTest::addColumn<bool>("none");
        QTest::newRow("records") << 0 << 0L << false << true << true;
        QTest::newRow("detail rows") << 1 << 2L << false << true << true;
        QTest::newRow("grid lines") << 2 << 1L << false << false << false;
        QTest::newRow("bar codes") << 3 << 1L << false << false << false;
        QTest::newRow("type tree") << 4 << 1L << true << false << false;
    }
    void commandsOpenTheirModes()
    {
        QFETCH(int, command);
        QFETCH(long, impType);
        QFETCH(bool, tree);
        QFETCH(bool, groups);
        QFETCH(bool, none);
        OPEN_SET(db::KindFile);
        ui::ScriptedDialogsScope d;
        auto list = customerList();
        BarCodeForm host;
        switch (command) {
        case 0: ProcImport(nullptr, 2, kCustomerGrid, "Pub_CusGroup", "Pub_Customer", list.get(), "客户资料"); break;
        case 1: ProcImportProp(nullptr, 1, kCustomerGrid, "Pub_CusGroup", "Pub_Customer", list.get(), "联系人"); break;
        case 2: GridImportMtl(nullptr, list.get(), 154, "SC_BOM", 7); break;
        case 3: ShowImpBarCodes(&host, list.get(), 154, "JXC_OrderDetail", 7, "BarCode"); break;
        default: ProcImportTree(nullptr, 0, kCustomerGrid, {}, "Pub_CusGroup", nullptr, {}); break;
        }
        dlgImpData* w = ImpDataWizard();
        QVERIFY(w->IsShown());
        QCOMPARE(w->ImpType(), impType);
        QCOMPARE(w->IsTree(), tree);
        QCOMPARE(w->cmbGroup->View()->isVisible(), groups);
        QCOMPARE(w->FieldList().startsWith(QStringLiteral("无|")), none);
        QVERIFY(w->FieldList().contains(QStringLiteral("|编号|")) || w->FieldList().contains(QStringLiteral("|编号")));
        if (groups) {
            QCOMPARE(w->cmbGroup->ListCount(), 3);
            QCOMPARE(w->cmbGroup->Text(), command == 0 ? QStringLiteral("华东") : QStringLiteral("全部"));
        }
        if (command == 0)
            QCOMPARE(w->Caption(), QStringLiteral("导入记录[客户资料]"));
    }

    // A second command finds the open wizard and points it at its own
    // target: the table, the group table, the group and the group list all
    // follow, nothing of the first target stays.
    void secondCommandRetargetsTheOneWizard()
    {
        OPEN_SET(db::KindFile);
        ui::ScriptedDialogsScope d;
        auto list = customerList();
        ProcImport(nullptr, 2, kCustomerGrid, "Pub_CusGroup", "Pub_Customer", list.get(), "客户资料");
        dlgImpData* first = ImpDataWizard();
        QCOMPARE(first->cmbGroup->Text(), QStringLiteral("华东"));
        ProcImport(nullptr, 3, kCustomerGrid, "Pub_VenGroup", "Pub_Vender", list.get(), "供应商资料");
        QCOMPARE(ImpDataWizard(), first);
        int wizards = 0;
        for (forms::Form* f : forms::OpenForms())
            wizards += qobject_cast<dlgImpData*>(f) ? 1 : 0;
        QCOMPARE(wizards, 1);
        QCOMPARE(first->TableName(), QStringLiteral("Pub_Vender"));
        QCOMPARE(first->TableGroup(), QStringLiteral("Pub_VenGroup"));
        QCOMPARE(first->GroupID(), 3L);
        QCOMPARE(first->cmbGroup->Text(), QStringLiteral("供应上海"));
        QCOMPARE(first->Caption(), QStringLiteral("导入记录[供应商资料]"));
        // Grid lines after records: no table or group of the records' target.
        GridImportMtl(nullptr, list.get(), 154, "SC_BOM", 7);
        QCOMPARE(ImpDataWizard(), first);
        QVERIFY(first->TableName().isEmpty());
        QCOMPARE(first->GroupID(), 0L);
        QCOMPARE(first->cmbGroup->ListCount(), 0);
    }

    // From a window shown modally the wizard comes up modal over it (a
    // modeless one could not be reached); otherwise it leaves its caller free.
    void modalUnderAModalCaller()
    {
        OPEN_SET(db::KindFile);
        ui::ScriptedDialogsScope d;
        auto list = customerList();
        bool wizardModal = false;
        bool wizardSeen = false;
        forms::Form caller(QStringLiteral("ModalCaller"));
        forms::ModalHookScope hook([&](forms::Form& f) {
            if (auto* w = qobject_cast<dlgImpData*>(&f)) {
                wizardSeen = true;
                wizardModal = w->IsModal();
                w->Unload();
                return;
            }
            ProcImport(&caller, 2, kCustomerGrid, "Pub_CusGroup", "Pub_Customer", list.get(), "客户资料");
            f.Unload();
        });
        caller.Show(forms::vbModal);
        QVERIFY(wizardSeen);
        QVERIFY(wizardModal);
        QApplication::processEvents();
        ProcImport(nullptr, 2, kCustomerGrid, "Pub_CusGroup", "Pub_Customer", list.get(), "客户资料");
        QVERIFY(ImpDataWizard()->IsShown());
        QVERIFY(!ImpDataWizard()->IsModal());
    }

    // The options, the range and the kind come back with the next wizard;
    // merge never does, nor the file name; automatic groups lock the list.
    void optionsAreKept()
    {
        OPEN_SET(db::KindFile);
        ui::ScriptedDialogsScope d;
        auto list = customerList();
        ProcImport(nullptr, 2, kCustomerGrid, "Pub_CusGroup", "Pub_Customer", list.get(), "客户资料");
        dlgImpData* w = ImpDataWizard();
        for (forms::CheckBox* b : {w->chkCheck, w->chkCheckName, w->chkCodeAuto, w->chkDftDate, w->chkImpRowPos, w->chkAutoGroup,
                                   w->chkImpCol})
            if (b->Value() == forms::CheckBox::vbChecked)
                Click(b);
        Click(w->chkCheckName);
        Click(w->chkDftDate);
        Click(w->chkAutoGroup);
        Click(w->chkImpCol);
        Click(w->optRang[1]);
        Click(w->optDbType[2]);
        QVERIFY(!w->cmbGroup->Enabled());
        QCOMPARE(w->chkCheckName->Value(), int(forms::CheckBox::vbChecked));
        QCOMPARE(w->chkImpCol->Value(), int(forms::CheckBox::vbChecked));
        w->txtFile->SetText(m_dir.filePath("x.csv"));
        QVERIFY(ClickTool(*w, QStringLiteral("Exit")));
        QVERIFY(!w->IsLoaded());
        QApplication::processEvents();

        ProcImport(nullptr, 2, kCustomerGrid, "Pub_CusGroup", "Pub_Customer", list.get(), "客户资料");
        w = ImpDataWizard();
        QCOMPARE(w->chkCheck->Value(), int(forms::CheckBox::vbUnchecked));
        QCOMPARE(w->chkCheckName->Value(), int(forms::CheckBox::vbChecked));
        QCOMPARE(w->chkDftDate->Value(), int(forms::CheckBox::vbChecked));
        QCOMPARE(w->chkAutoGroup->Value(), int(forms::CheckBox::vbChecked));
        QCOMPARE(w->chkImpCol->Value(), int(forms::CheckBox::vbUnchecked));
        QVERIFY(w->optRang[1]->Value());
        QVERIFY(w->optDbType[2]->Value());
        QVERIFY(!w->cmbGroup->Enabled());
        QVERIFY(w->txtFile->Text().isEmpty());
        Click(w->chkAutoGroup);
        QVERIFY(w->cmbGroup->Enabled());
        // 取消 only hides: the next command finds the same wizard.
        QVERIFY(ClickTool(*w, QStringLiteral("Cancel")));
        QVERIFY(!w->IsShown());
        QVERIFY(w->IsLoaded());
        ProcImport(nullptr, 2, kCustomerGrid, "Pub_CusGroup", "Pub_Customer", list.get(), "客户资料");
        QCOMPARE(ImpDataWizard(), w);
        QVERIFY(w->IsShown());
    }

    // A file read into the grid: row 0 the captions, row 1 the match row,
    // the rows below, numbered; columns named as a target caption (as written
    // or in capitals) matched, the others not; the source stays as it was.
    void readAndMatchByCaption()
    {
        OPEN_SET(db::KindFile);
        ui::ScriptedDialogsScope d;
        auto list = customerList();
        const QString path = WriteCsv(m_dir, "match.csv",
                                      {"编号,名称,Extra,联系人,地址", "K1,甲,x,张,上海", "K2,\"乙,丙\",y,李,\"北京\r\n朝阳\""});
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        ProcImport(nullptr, 2, kCustomerGrid, "Pub_CusGroup", "Pub_Customer", list.get(), "客户资料");
        dlgImpData* w = ImpDataWizard();
        QVERIFY(ChooseFile(*w, *d, 2, path));
        QCOMPARE(w->txtFile->Text(), path);
        QCOMPARE(w->cmbSheet->ListCount(), 1);
        QCOMPARE(Header(*w), (QStringList{"编号=Code", "名称=Name", "Extra=", "联系人=LinkMan", "地址=Address"}));
        QCOMPARE(w->grdTbl->Rows(), 4);
        QCOMPARE(w->grdTbl->TextMatrix(1, 1), QStringLiteral("编号"));
        QCOMPARE(w->grdTbl->TextMatrix(2, 0), QStringLiteral("1"));
        QCOMPARE(w->grdTbl->TextMatrix(3, 0), QStringLiteral("2"));
        QCOMPARE(w->grdTbl->TextMatrix(3, 2), QStringLiteral("乙,丙"));
        QVERIFY(w->grdTbl->TextMatrix(3, 5).startsWith(QStringLiteral("北京")));
        QVERIFY(w->PreviewComplete());
        QVERIFY(w->tbrTop->Buttons().Item(QStringLiteral("Import"))->Enabled());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        QVERIFY2(d->problems().isEmpty(), qPrintable(d->problems().join(u'|')));
    }

    // The match row by hand: "无" leaves the column out, a caption picked
    // or typed matches it, another text leaves it unmatched; data cells are
    // plain text and never change a match.
    void matchByHand_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("key");
        QTest::newRow("无") << "无" << "无" << "";
        QTest::newRow("caption") << "电话" << "电话" << "LinkCall";
        QTest::newRow("no caption") << "未知列" << "未知列" << "";
        QTest::newRow("empty") << "" << "" << "";
    }
    void matchByHand()
    {
        QFETCH(QString, typed);
        QFETCH(QString, head);
        QFETCH(QString, key);
        OPEN_SET(db::KindFile);
        ui::ScriptedDialogsScope d;
        auto list = customerList();
        const QString path = WriteCsv(m_dir, "hand.csv", {"编号,名称", "K1,甲"});
        ProcImport(nullptr, 2, kCustomerGrid, "Pub_CusGroup", "Pub_Customer", list.get(), "客户资料");
        dlgImpData* w = ImpDataWizard();
        QVERIFY(ChooseFile(*w, *d, 2, path));
        QCOMPARE(w->grdTbl->ColKey(2), QStringLiteral("Name"));
        QVERIFY(w->grdTbl->UserEdit(1, 2, typed));
        QCOMPARE(w->grdTbl->TextMatrix(0, 2), head);
        QCOMPARE(w->grdTbl->ColKey(2), key);
        // The match row offers the captions with "无" first.
        QVERIFY(w->grdTbl->ComboCount() == 0 || w->grdTbl->ComboCount() > 2);
        // A data cell: no list, no change of the match.
        QVERIFY(w->grdTbl->UserEdit(2, 1, QStringLiteral("名称")));
        QCOMPARE(w->grdTbl->TextMatrix(2, 1), QStringLiteral("名称"));
        QCOMPARE(w->grdTbl->ColKey(1), QStringLiteral("Code"));
        QCOMPARE(w->grdTbl->TextMatrix(0, 1), QStringLiteral("编号"));
    }

    // What the import command refuses before it imports anything.
    void importRefusesWhatItCannotImport_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("selectedRows");
        QTest::addColumn<bool>("unmatch");
        QTest::addColumn<QString>("message");
        QTest::newRow("no data row") << QStringList{"编号,名称"} << false << false << kNoData;
        QTest::newRow("nothing selected") << QStringList{"编号,名称", "K1,甲"} << true << false << kNoSelection;
        QTest::newRow("nothing matched") << QStringList{"编号,名称", "K1,甲"} << false << true << kNoMatch;
        // The code is required: asked for by its caption, not with the database's words.
        QTest::newRow("no code column") << QStringList{"名称,联系人", "甲,张"} << false << false
                                        << QStringLiteral("导入失败，没有导入任何记录：请匹配「编号」列！");
    }
    void importRefusesWhatItCannotImport()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, selectedRows);
        QFETCH(bool, unmatch);
        QFETCH(QString, message);
        OPEN_SET(db::KindFile);
        ui::ScriptedDialogsScope d;
        auto list = customerList();
        const QString path = WriteCsv(m_dir, "refuse.csv", lines);
        ProcImport(nullptr, 2, kCustomerGrid, "Pub_CusGroup", "Pub_Customer", list.get(), "客户资料");
        dlgImpData* w = ImpDataWizard();
        QVERIFY(ChooseFile(*w, *d, 2, path));
        Click(w->optRang[selectedRows ? 1 : 0]);
        if (unmatch)
            for (int c = 1; c < w->grdTbl->Cols(); ++c)
                QVERIFY(w->grdTbl->UserEdit(1, c, QStringLiteral("无")));
        for (int r = 0; r < w->grdTbl->Rows(); ++r)
            w->grdTbl->SetIsSelected(r, r == 1); // the match row alone counts as none
        QVERIFY(ClickTool(*w, QStringLiteral("Import")));
        QCOMPARE(d->messages().value(0), message);
        QCOMPARE(Count(QStringLiteral("Pub_Customer")), 1);
    }

    // Customers into the group chosen, the new rows added to the caller's
    // list; a name with an apostrophe as it stands.
    void importCustomersIntoAGroup_data() { kinds(); }
    void importCustomersIntoAGroup()
    {
        QFETCH(int, kind);
        OPEN_SET(kind);
        ui::ScriptedDialogsScope d;
        auto list = customerList();
        const QString path =
            WriteCsv(m_dir, "customers.csv", {"编号,名称,联系人,备用", "K1,O'Brien 贸易,王,-", "K2,\"南城, 便利店\",陈,-"});
        ProcImport(nullptr, 2, kCustomerGrid, "Pub_CusGroup", "Pub_Customer", list.get(), "客户资料");
        dlgImpData* w = ImpDataWizard();
        QVERIFY(ChooseFile(*w, *d, 2, path));
        w->cmbGroup->SetListIndex(2); // 上海
        QCOMPARE(w->GroupID(), 3L);
        QVERIFY(ClickTool(*w, QStringLiteral("Import")));
        QVERIFY2(w->LastOutcome().result.ok, qPrintable(w->LastOutcome().result.reason + d->messages().join(u'|')));
        QCOMPARE(w->LastOutcome().inserted, 2);
        QCOMPARE(billtest::Column(QStringLiteral("Pub_Customer"), QStringLiteral("Name"), QStringLiteral("GroupID = 3"), {}, QStringLiteral("Code")),
                 (QStringList{"O'Brien 贸易", "南城, 便利店"}));
        QCOMPARE(CodesOf(*list), (QStringList{"K1", "K2"}));
        const int groupCol = list->ColIndex(QStringLiteral("GroupName"));
        QVERIFY(groupCol >= 0);
        QCOMPARE(list->TextMatrix(list->FixedRows(), groupCol), QStringLiteral("上海"));
        QVERIFY(d->messages().value(0).contains(QStringLiteral("已成功导入")));
        // The wizard stays for the next import.
        QVERIFY(w->IsShown());
    }

    // Rows the import refuses are listed with their row and reason; the
    // others come in.
    void refusedRowsAreListed_data() { kinds(); }
    void refusedRowsAreListed()
    {
        QFETCH(int, kind);
        OPEN_SET(kind);
        ui::ScriptedDialogsScope d;
        // The discount as a column of the customer grid, for this test.
        QVERIFY(gDbSys()->Execute(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, Key, Name, Caption, Width, DataType) "
                                                 "Values (?, 99, 'Agio', '折扣', '折扣', 800, 5)"),
                                  {kCustomerGrid}));
        InitGridDispFromDB();
        auto restore = qScopeGuard([] {
            gDbSys()->Execute(QStringLiteral("Delete From GridDisp Where GridType = ? And Key = 'Agio'"), {kCustomerGrid});
            InitGridDispFromDB();
        });
        auto list = customerList();
        const QString path = WriteCsv(m_dir, "refused.csv", {"编号,名称,折扣", "R1,甲,0.9", "R2,乙,九折", "R3,丙,1"});
        ProcImport(nullptr, 2, kCustomerGrid, "Pub_CusGroup", "Pub_Customer", list.get(), "客户资料");
        dlgImpData* w = ImpDataWizard();
        QVERIFY(ChooseFile(*w, *d, 2, path));
        QCOMPARE(Header(*w), (QStringList{"编号=Code", "名称=Name", "折扣=Agio"}));
        Click(w->optRang[0]);
        QVERIFY(ClickTool(*w, QStringLiteral("Import")));
        const ImpOutcome& o = w->LastOutcome();
        QVERIFY2(o.result.ok, qPrintable(o.result.reason));
        QCOMPARE(o.inserted, 2);
        QCOMPARE(o.refused.size(), 1);
        QCOMPARE(o.refused[0].sourceRow, 2);
        QCOMPARE(billtest::Column(QStringLiteral("Pub_Customer"), QStringLiteral("Code"), QStringLiteral("Code Like 'R%'")),
                 (QStringList{"R1", "R3"}));
        const QString told = d->messages().value(0);
        QVERIFY2(told.contains(QStringLiteral("第2行：") + o.refused[0].reason), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("以下1行未能导入")), qPrintable(told));
    }

    // A workbook's sheets are listed; another sheet chosen replaces the grid
    // and its matches. The sample's customers sheet comes first.
    void sheetChoice_data()
    {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("sheets");
        QTest::newRow("xlsx") << "customers.xlsx" << 0 << 2;
        QTest::newRow("xls") << "customers.xls" << 0 << -1;
        QTest::newRow("csv utf-8") << "customers-utf8.csv" << 2 << 1;
        QTest::newRow("csv gb18030") << "customers-gb18030.csv" << 2 << 1;
    }
    void sheetChoice()
    {
        QFETCH(QString, sample);
        QFETCH(int, option);
        QFETCH(int, sheets);
        OPEN_SET(db::KindFile);
        ui::ScriptedDialogsScope d;
        auto list = customerList();
        const QString path = qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/samples/") + sample;
        QVERIFY2(QFile::exists(path), qPrintable(path));
        ProcImport(nullptr, 2, kCustomerGrid, "Pub_CusGroup", "Pub_Customer", list.get(), "客户资料");
        dlgImpData* w = ImpDataWizard();
        QVERIFY(ChooseFile(*w, *d, option, path));
        if (sheets > 0)
            QCOMPARE(w->cmbSheet->ListCount(), sheets);
        // The sample's captions are the list's: each column matched by
        // itself, the code column too; 日期 and 信用额度 name no column.
        const QStringList head = Header(*w);
        QCOMPARE(head, (QStringList{"编号=Code", "名称=Name", "分组=GroupName", "地址=Address", "电话=LinkCall",
                                    "联系人=LinkMan", "日期=", "信用额度="}));
        QCOMPARE(w->grdTbl->TextMatrix(3, head.indexOf(QStringLiteral("名称=Name")) + 1), QStringLiteral("O'Brien商行"));
        if (w->cmbSheet->ListCount() > 1) {
            w->cmbSheet->SetListIndex(1);
            QCOMPARE(w->grdTbl->TextMatrix(0, 1), QStringLiteral("项目"));
            for (int c = 1; c < w->grdTbl->Cols(); ++c)
                QVERIFY(w->grdTbl->ColKey(c).isEmpty());
        }
    }

    // All rows of a source longer than the grid shows are imported, the
    // rows corrected in the grid as corrected; "选定行" takes the selected
    // grid rows only.
    void importReadsPastTheGrid_data() { kinds(); }
    void importReadsPastTheGrid()
    {
        QFETCH(int, kind);
        OPEN_SET(kind);
        ui::ScriptedDialogsScope d;
        auto list = customerList();
        const int rows = dlgImpData::kPreviewRows + 205;
        QStringList lines{QStringLiteral("编号,名称")};
        for (int i = 1; i <= rows; ++i)
            lines << QStringLiteral("N%1,客户%1").arg(i, 5, 10, QLatin1Char('0'));
        const QString path = WriteCsv(m_dir, "long.csv", lines);
        ProcImport(nullptr, 2, kCustomerGrid, "Pub_CusGroup", "Pub_Customer", list.get(), "客户资料");
        dlgImpData* w = ImpDataWizard();
        QVERIFY(ChooseFile(*w, *d, 2, path));
        QCOMPARE(w->grdTbl->Rows(), 2 + dlgImpData::kPreviewRows);
        QVERIFY(!w->PreviewComplete());
        Click(w->optRang[0]);
        QVERIFY(w->grdTbl->UserEdit(2, 2, QStringLiteral("改过的名称")));
        QVERIFY(ClickTool(*w, QStringLiteral("Import")));
        QVERIFY2(w->LastOutcome().result.ok, qPrintable(w->LastOutcome().result.reason));
        QCOMPARE(Count(QStringLiteral("Pub_Customer")), rows + 1);
        QCOMPARE(billtest::Column(QStringLiteral("Pub_Customer"), QStringLiteral("Name"), QStringLiteral("Code = 'N00001'")), QStringList{"改过的名称"});
        QCOMPARE(Count(QStringLiteral("Pub_Customer"), QStringLiteral("Code = ?"), {QStringLiteral("N%1").arg(rows, 5, 10, QLatin1Char('0'))}), 1);
        QCOMPARE(list->Rows() - list->FixedRows(), rows);

        QVERIFY(Exec(QStringLiteral("Delete From Pub_Customer Where Code Like 'N%'")));
        Click(w->optRang[1]);
        QVERIFY(ClickRows(*w, {4, 7}));
        QVERIFY(ClickTool(*w, QStringLiteral("Import")));
        QCOMPARE(billtest::Column(QStringLiteral("Pub_Customer"), QStringLiteral("Code"), QStringLiteral("Code Like 'N%'")),
                 (QStringList{"N00003", "N00006"}));
    }

    // Grid lines: with "编码相同时弹出提示" a code the grid holds already is
    // refused and named; the others come in.
    void gridLinesKeepTheirDuplicateCheck()
    {
        OPEN_SET(db::KindFile);
        ui::ScriptedDialogsScope d;
        QVERIFY(Exec(QStringLiteral("Delete From Pub_CJB Where Code In ('G1', 'G2')")));
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit) Values (90001, 'G1', '螺丝', '个'), "
                                    "(90002, 'G2', '螺母', '个')")));
        grid::GridModel lines;
        GridInitByType(&lines, 154, true);
        lines.SetRows(lines.FixedRows() + 1);
        lines.SetTextMatrix(lines.FixedRows(), lines.ColIndex(QStringLiteral("Code")), QStringLiteral("G1"));
        const QString path = WriteCsv(m_dir, "lines.csv", {"编号,数量", "G1,3", "G2,4"});
        GridImportMtl(nullptr, &lines, 154, "SC_BOM", 7);
        dlgImpData* w = ImpDataWizard();
        QVERIFY(ChooseFile(*w, *d, 2, path));
        if (w->chkCheck->Value() != forms::CheckBox::vbChecked)
            Click(w->chkCheck);
        Click(w->optRang[0]);
        QVERIFY(ClickTool(*w, QStringLiteral("Import")));
        QCOMPARE(CodesOf(lines), (QStringList{"G1", "G2"}));
        const QString told = d->messages().join(u'|');
        QVERIFY2(told.contains(QStringLiteral("成功导入1条记录")), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("已经存在，不能重复导入")), qPrintable(told));
        QVERIFY(Exec(QStringLiteral("Delete From Pub_CJB Where Code In ('G1', 'G2')")));
    }

    // The caller's list takes the imported records in the order of the
    // source, also past the first chunk of records read back and when they
    // go in after the list's current row.
    void reloadKeepsTheSourceOrder_data()
    {
        QTest::addColumn<bool>("afterRow");
        QTest::addColumn<bool>("browse");
        QTest::newRow("after the current row") << true << false;
        QTest::newRow("appended") << false << false;
        QTest::newRow("browse list, after the current row") << true << true;
    }
    void reloadKeepsTheSourceOrder()
    {
        QFETCH(bool, afterRow);
        QFETCH(bool, browse);
        OPEN_SET(db::KindFile);
        ui::ScriptedDialogsScope d;
        auto own = customerList();
        grid::GridModel* list = own.get();
        dlgCustomer* form = nullptr;
        if (browse) {
            // The browse form's own list, its customers A and Z.
            QVERIFY(Exec(QStringLiteral("Update Pub_Customer Set Code = 'A' Where ID = 1")));
            QVERIFY(Exec(QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (2, 2, 'Z', '末尾客户')")));
            if (const CommandTable::Entry* e = InstalledCommands().Find(1242))
                e->run(CommandCall{1242, QStringLiteral("客户资料"), CurrentSession(), nullptr});
            else
                WinCmdMsg(1242);
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* f = qobject_cast<dlgCustomer*>(top); f && f->IsLoaded())
                    form = f;
            QVERIFY2(form, qPrintable(d->messages().join(u'|')));
            list = form->grdPage;
            QCOMPARE(CodesOf(*list), (QStringList{"A", "Z"}));
        } else {
            const int fixed = list->FixedRows(), code = list->ColIndex(QStringLiteral("Code"));
            list->SetRows(fixed + 2);
            list->SetTextMatrix(fixed, code, QStringLiteral("A"));
            list->SetTextMatrix(fixed + 1, code, QStringLiteral("Z"));
        }
        auto closeForm = qScopeGuard([&] {
            if (form)
                form->Unload();
        });
        list->SetRow(list->FixedRows());
        const int rows = 1205; // three chunks of records read back
        QStringList lines{QStringLiteral("编号,名称")}, imported;
        for (int i = 1; i <= rows; ++i) {
            imported << QStringLiteral("S%1").arg(i, 5, 10, QLatin1Char('0'));
            lines << imported.last() + QStringLiteral(",客户%1").arg(i);
        }
        const QString path = WriteCsv(m_dir, "order.csv", lines);
        if (form)
            form->WinCmdMsg(1076);
        else
            ProcImport(nullptr, 2, kCustomerGrid, "Pub_CusGroup", "Pub_Customer", list, "客户资料");
        dlgImpData* w = ImpDataWizard();
        QVERIFY(ChooseFile(*w, *d, 2, path));
        SetTicked(w->chkImpRowPos, afterRow);
        SetTicked(w->chkCheck, false);
        SetTicked(w->chkCheckName, false);
        Click(w->optRang[0]);
        QVERIFY(ClickTool(*w, QStringLiteral("Import")));
        QVERIFY2(w->LastOutcome().result.ok, qPrintable(w->LastOutcome().result.reason));
        QCOMPARE(w->LastOutcome().inserted, rows);
        const QStringList expected = afterRow ? QStringList{"A"} + imported + QStringList{"Z"}
                                              : QStringList{"A", "Z"} + imported;
        const QStringList shown = CodesOf(*list);
        QCOMPARE(shown.size(), expected.size());
        for (int i = 0; i < shown.size(); ++i)
            QVERIFY2(shown[i] == expected[i], qPrintable(QStringLiteral("row %1: %2, not %3").arg(i).arg(shown[i], expected[i])));
    }

    // Goods lines imported into an open bill: the bill is changed and its
    // total is the lines' sum, the lines made from the goods by code or
    // from the cells as read (the deal price and the discount then read
    // as well).
    void billTotalsFollowImportedLines_data()
    {
        QTest::addColumn<bool>("byCode");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("head");
        QTest::newRow("goods by code") << true << QStringList{"商品编号,数量,含税单价", "G1,2,3", "G2,4,5"}
                                       << QStringList{"商品编号=CLCode", "数量=Amount", "含税单价=Price"};
        QTest::newRow("cells as read") << false << QStringList{"商品编号,数量,折后单价,折扣", "G1,2,3,1", "G2,4,5,1"}
                                       << QStringList{"商品编号=CLCode", "数量=Amount", "折后单价=CJPrice", "折扣=Agio"};
    }
    void billTotalsFollowImportedLines()
    {
        QFETCH(bool, byCode);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, head);
        OPEN_SET(db::KindFile);
        ui::ScriptedDialogsScope d;
        QVERIFY(Exec(QStringLiteral("Delete From Pub_CJB Where Code In ('G1', 'G2')")));
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice) Values "
                                    "(90001, 'G1', '螺丝', '个', 1, 3), (90002, 'G2', '螺母', '个', 1, 5)")));
        auto cleanGoods = qScopeGuard([] { Exec(QStringLiteral("Delete From Pub_CJB Where Code In ('G1', 'G2')")); });
        dlgOrder f;
        f.Init(nullptr, 41);
        f.SetMsgID(1084);
        f.Load();
        QVERIFY(f.Context().Order);
        f.Show();
        QApplication::processEvents();
        f.Context().Changed = false;
        const QString path = WriteCsv(m_dir, "bill-lines.csv", lines);
        // 导入 of the line tool bar.
        f.tbrProp_ButtonClick(QStringLiteral("Import"));
        dlgImpData* w = ImpDataWizard();
        QVERIFY(w->IsShown());
        QVERIFY(ChooseFile(*w, *d, 2, path));
        QCOMPARE(Header(*w), head);
        SetTicked(w->chkCodeAuto, byCode);
        SetTicked(w->chkCheck, false);
        SetTicked(w->chkImpRowPos, false);
        Click(w->optRang[0]);
        QVERIFY(ClickTool(*w, QStringLiteral("Import")));
        QVERIFY2(d->messages().join(u'|').contains(QStringLiteral("成功导入2条记录")), qPrintable(d->messages().join(u'|')));
        QStringList codes;
        for (int r = f.grdPage->FixedRows(); r < f.grdPage->Rows(); ++r)
            if (!f.grdPage->TextMatrix(r, f.grdPage->ColIndex(QStringLiteral("CLCode"))).isEmpty())
                codes << f.grdPage->TextMatrix(r, f.grdPage->ColIndex(QStringLiteral("CLCode")));
        QCOMPARE(codes, (QStringList{"G1", "G2"}));
        // The free row the operator types the next goods into stays last.
        const int codeCol = f.grdPage->ColIndex(QStringLiteral("CLCode"));
        QCOMPARE(f.grdPage->TextMatrix(f.grdPage->FixedRows(), codeCol), QStringLiteral("G1"));
        QCOMPARE(f.grdPage->TextMatrix(f.grdPage->FixedRows() + 1, codeCol), QStringLiteral("G2"));
        if (f.grdPage->FixedCols() > 0 && !f.grdPage->TextMatrix(f.grdPage->FixedRows(), 0).isEmpty())
            QCOMPARE(f.grdPage->TextMatrix(f.grdPage->FixedRows() + 1, 0), QStringLiteral("2"));
        QVERIFY(f.Context().Changed);
        QCOMPARE(f.Context().Order->TotalPrice, 26.0);
        const QString shown = formtest::headerText(f, "TotalPrice");
        QVERIFY2(shown == QStringLiteral("<no field>") || rt::Val(shown) == 26.0, qPrintable(shown));
        f.Context().Changed = false;
        f.Unload();
    }

    // A bill's 导入卡号: the codes are matched by their caption although the
    // bill's line grid has no bar-code column, each becomes a line of the
    // goods in the entry boxes, the bill changed and its total their sum.
    void barCodeListIntoABill()
    {
        OPEN_SET(db::KindFile);
        ui::ScriptedDialogsScope d;
        SysSetting().DftPathLog = m_dir.filePath(QStringLiteral("scanlog"));
        QVERIFY(Exec(QStringLiteral("Delete From Pub_CJB Where Code = 'G1'")));
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice) Values "
                                    "(90001, 'G1', '螺丝', '个', 1, 3)")));
        auto cleanGoods = qScopeGuard([] { Exec(QStringLiteral("Delete From Pub_CJB Where Code = 'G1'")); });
        dlgOrder f;
        f.Init(nullptr, 31); // a receipt: the goods of the codes chosen in the entry boxes
        f.Load();
        QVERIFY(f.Context().Order);
        f.Show();
        QApplication::processEvents();
        f.Context().Changed = false;
        f.txtCLCode->SetText(QStringLiteral("G1"));
        f.txtAmount->SetText(QStringLiteral("1"));
        f.txtPrice->SetText(QStringLiteral("3"));
        const QString path = WriteCsv(m_dir, "bill-codes.csv", {"条码,备注", "6901000000011,甲", "6901000000028,乙"});
        f.tbrProp_ButtonMenuClick(QStringLiteral("ImpBarCode"));
        dlgImpData* w = ImpDataWizard();
        QVERIFY(w->IsShown());
        QVERIFY(ChooseFile(*w, *d, 2, path));
        QCOMPARE(Header(*w).value(0), QStringLiteral("条码=BarCode"));
        Click(w->optRang[0]);
        QVERIFY(ClickTool(*w, QStringLiteral("Import")));
        QVERIFY2(d->messages().join(u'|').contains(QStringLiteral("成功导入2条记录")), qPrintable(d->messages().join(u'|')));
        QVERIFY(f.Context().Changed);
        QCOMPARE(f.Context().Order->TotalPrice, 6.0);
        f.Context().Changed = false;
        f.Unload();
    }

    // The type tree: the rows go into the tree's table, Name is the column
    // that must be matched; nothing is reloaded, the operator is told to
    // reopen the window.
    void typeTreeRows_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("added");
        QTest::addColumn<QString>("told");
        QTest::newRow("names") << QStringList{"编号,名称", "T1,华南", "T2,华北"} << 2 << "请退出后重新加载窗体";
        QTest::newRow("no name column") << QStringList{"编号,备注", "T1,x"} << 0 << "还未选定主标识列Name列";
    }
    void typeTreeRows()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, added);
        QFETCH(QString, told);
        OPEN_SET(db::KindFile);
        ui::ScriptedDialogsScope d;
        const QString path = WriteCsv(m_dir, "tree.csv", lines);
        ProcImportTree(nullptr, 0, kCustomerGrid, {}, "Pub_VenGroup", nullptr, {});
        dlgImpData* w = ImpDataWizard();
        QVERIFY(ChooseFile(*w, *d, 2, path));
        Click(w->optRang[0]);
        QVERIFY(ClickTool(*w, QStringLiteral("Import")));
        QVERIFY2(d->messages().join(u'|').contains(told), qPrintable(d->messages().join(u'|')));
        QCOMPARE(Count(QStringLiteral("Pub_VenGroup")), 3 + added);
    }

    // A bar-code list goes back to the form that asked, every data row of
    // it selected (the match row never).
    void barCodesGoBackToTheCaller()
    {
        OPEN_SET(db::KindFile);
        ui::ScriptedDialogsScope d;
        BarCodeForm host;
        grid::GridModel lines;
        const QString path = WriteCsv(m_dir, "codes.csv", {"条码,数量", "6901,1", "6902,2"});
        ShowImpBarCodes(&host, &lines, 154, "JXC_OrderDetail", 7, "BarCode");
        dlgImpData* w = ImpDataWizard();
        QVERIFY(ChooseFile(*w, *d, 2, path));
        Click(w->optRang[0]);
        QVERIFY(ClickTool(*w, QStringLiteral("Import")));
        QCOMPARE(host.codes, (QStringList{"6901", "6902"}));
    }

    // From the browse form: 导入 opens the wizard on the list's table and
    // group; the imported customers show in the list.
    void importFromTheBrowseList_data() { kinds(); }
    void importFromTheBrowseList()
    {
        QFETCH(int, kind);
        OPEN_SET(kind);
        ui::ScriptedDialogsScope d;
        if (const CommandTable::Entry* e = InstalledCommands().Find(1242))
            e->run(CommandCall{1242, QStringLiteral("客户资料"), CurrentSession(), nullptr});
        else
            WinCmdMsg(1242);
        dlgCustomer* browse = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<dlgCustomer*>(top); f && f->IsLoaded())
                browse = f;
        QVERIFY2(browse, qPrintable(d->messages().join(u'|')));
        browse->WinCmdMsg(1076);
        dlgImpData* w = ImpDataWizard();
        QVERIFY2(w->IsShown(), qPrintable(d->messages().join(u'|')));
        QCOMPARE(w->TableName(), QStringLiteral("Pub_Customer"));
        QCOMPARE(w->TableGroup(), QStringLiteral("Pub_CusGroup"));
        const QString path = WriteCsv(m_dir, "browse.csv", {"编号,名称", "B1,浏览导入一", "B2,浏览导入二"});
        QVERIFY(ChooseFile(*w, *d, 2, path));
        Click(w->optRang[0]);
        QVERIFY(ClickTool(*w, QStringLiteral("Import")));
        QVERIFY2(w->LastOutcome().result.ok, qPrintable(w->LastOutcome().result.reason));
        const QStringList shown = CodesOf(*browse->grdPage);
        QVERIFY2(shown.contains(QStringLiteral("B1")) && shown.contains(QStringLiteral("B2")), qPrintable(shown.join(u',')));
        browse->Unload();
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InstallBuiltModules();
    TstImpWizard t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_impwizard.moc"
