// The detail lines of the record input form as the operator makes them, on
// sets of both kinds: a new asset stock-take sheet, its counting employee
// picked through the field's button (the department follows from the
// employee), 自动盘点资产 from the line grid's menu, bar codes typed into the
// bar-code box with Enter (a line counted again, an asset of another
// department added), the header totals after each, OK, and the sheet opened
// again with its lines. Then goods lines: added by the goods picker, by bar
// code and by goods code, each with the totals following.
#include "../InputFormClicks.h"
#include "../PermSupport.h"
#include "../TestSupport.h"
#include "../bills/BillTestSupport.h"
#include "../bills/forms/FormTestSupport.h"
#include "app/Modules.h"
#include "browse/forms/InputSubGrid.h"
#include "browse/forms/dlgInputEx.h"
#include "controls/ControlItems.h"
#include "controls/Pickers.h"
#include "core/ErrorLog.h"
#include "goods/line/clsMtl.h"
#include "lookup/Lists.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "records/RecordOpsEdit.h"
#include "security/Permissions.h"
#include "SubGridSupport.h"
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTest>

using namespace billtest;
using inputclicks::ClickTool;

namespace {

QString ReadLog()
{
    QFile f(ErrorLogPath());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The employee picker answers with one employee, as the browse form does.
struct EmployeePicker : PickerService {
    int opened = 0;
    void SelectEmployee(forms::Form* frm, bool) override
    {
        ++opened;
        if (ControlHost* host = HostOf(frm))
            host->SetControlText(QStringLiteral("RY1"), QStringLiteral("张三"), 1);
    }
};

// The button beside a generated field.
QWidget* FieldButton(dlgInputEx& f, const char* key)
{
    for (ControlItem* it : f.Items()->Items())
        if (it->ControlType == ctlCommandButton && it->FieldName.compare(QLatin1String(key), Qt::CaseInsensitive) == 0)
            return it->mCtrl ? it->mCtrl->View() : nullptr;
    return nullptr;
}

QString FieldText(dlgInputEx& f, const char* key)
{
    ControlItem* it = f.Field(QString::fromLatin1(key));
    return it ? it->Text() : QStringLiteral("<none>");
}

// Types into the bar-code box and presses Enter, as a scanner does.
bool Scan(dlgInputEx& f, const QString& code)
{
    QWidget* box = f.txtBarCode ? f.txtBarCode->View() : nullptr;
    if (!box || !box->isVisible())
        return false;
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClicks(box, code);
    QTest::keyClick(box, Qt::Key_Return);
    QApplication::processEvents();
    return true;
}

QStringList Lines(const grid::GridModel& g, const QStringList& keys)
{
    QStringList out;
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        QStringList parts;
        for (const QString& k : keys)
            parts << g.TextMatrix(r, g.ColIndex(k));
        out << parts.join(u':');
    }
    return out;
}

} // namespace

class TstInputLinesWindow : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    formtest::WindowProgram m_program;

private slots:
    void initTestCase() { m_program.Open(); }
    void cleanupTestCase() { m_program.Close(); }

    void stockTakeSheet_data() { dbtest::AddKindRows(); }
    void stockTakeSheet()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind,
                             (QStringList{QStringLiteral("EquipMent"), QStringLiteral("Equip_PDM"), QStringLiteral("Equip_PDD"),
                                          QStringLiteral("RS_Employee")}));
        QVERIFY(Exec(QStringLiteral("Insert Into RS_Employee (ID, Code, Name, NewDepartMent) Values (1, 'RY1', '张三', '工程部')")));
        QVERIFY(Exec(QStringLiteral(
            "Insert Into EquipMent (ID, Code, Name, BarCode, UseDepartMent, Amount, Price, UseState) Values "
            "(1, 'SB1', '挖掘机', 'BC1', '工程部', 2, 100, '完好'), (2, 'SB2', '吊车', 'BC2', '工程部', 1, 50, '完好'), "
            "(3, 'SB3', '全站仪', 'BC3', '技术部', 3, 10, '完好')")));
        InitSysParms();
        LoginUser().LoggedIn = true;
        ui::ScriptedDialogsScope dialogs;
        cmdbars::ScriptedPopupsScope popups;
        EmployeePicker picker;
        PickerService* before = InstallPickers(&picker);

        QString caption, dept, afterFill, afterScan, afterNew, boxAfter;
        QStringList filled, scanned;
        bool ok = false, hidden = false, scannedBox = false;
        {
            forms::ModalHookScope hook([&](forms::Form& form) {
                auto* f = qobject_cast<dlgInputEx*>(&form);
                if (!f)
                    return;
                QApplication::processEvents();
                caption = f->Caption();
                InputSubGrid* sub = f->SubGrid();
                if (!sub || !sub->View() || !sub->View()->isVisible())
                    return;
                // The counting employee through the field's button: his department follows.
                if (QWidget* b = FieldButton(*f, "EmpMan"))
                    QTest::mouseClick(b, Qt::LeftButton);
                QApplication::processEvents();
                dept = FieldText(*f, "DepartMent");
                // 自动盘点资产 from the grid's menu.
                grid::GridView& v = *sub->View();
                popups->QueueChoice(-4);
                QTest::mouseClick(v.viewport(), Qt::RightButton, Qt::NoModifier, QPoint(40, 40));
                QApplication::processEvents();
                filled = Lines(*f->grdPage, {"Code", "Amount", "AmountEx", "AmountDiff"});
                afterFill = FieldText(*f, "TotalAmount") + u'/' + FieldText(*f, "TotalAmountEx");
                // SB1 counted by its bar code, then SB3 of the other department with a quantity.
                scannedBox = Scan(*f, QStringLiteral("BC1"));
                afterScan = FieldText(*f, "TotalAmount") + u'/' + FieldText(*f, "TotalAmountEx");
                boxAfter = f->txtBarCode->Text();
                scannedBox = Scan(*f, QStringLiteral("BC3,2")) && scannedBox;
                scanned = Lines(*f->grdPage, {"Code", "Amount", "AmountEx", "AmountDiff"});
                afterNew = FieldText(*f, "TotalAmount") + u'/' + FieldText(*f, "TotalAmountEx") + u'/' +
                           FieldText(*f, "TotalPriceEx");
                ok = ClickTool(*f, f->tbrTop, "OK");
                hidden = !f->isVisible();
                if (f->isVisible())
                    f->ProcCancel();
            });
            RecordEditCall call;
            call.Oper = 2;
            call.GridType = 5036;
            call.TableName = QStringLiteral("Equip_PDM");
            ObjectAddEdit(call);
        }
        InstallPickers(before);
        const QString told = dialogs->messages().join(u'|') + ReadLog();
        QCOMPARE(caption, QStringLiteral("资产盘点单_增加"));
        QCOMPARE(picker.opened, 1);
        QCOMPARE(dept, QStringLiteral("工程部"));
        QCOMPARE(popups->shown().size(), 1);
        QVERIFY(popups->shown().first().items.contains(QStringLiteral("自动盘点资产")));
        QCOMPARE(filled, (QStringList{"SB1:2:0:-2", "SB2:1:0:-1"}));
        QCOMPARE(afterFill, QStringLiteral("3/0"));
        QVERIFY2(scannedBox, qPrintable(told));
        QCOMPARE(afterScan, QStringLiteral("3/1"));
        QCOMPARE(boxAfter, QString());
        QCOMPARE(scanned.size(), 3);
        QVERIFY(scanned.contains(QStringLiteral("SB1:2:1:-1")));
        QVERIFY(scanned.contains(QStringLiteral("SB3:3:2:-1")));
        QCOMPARE(afterNew, QStringLiteral("6/3/120"));
        QVERIFY2(ok && hidden, qPrintable(told));

        // Stored: the sheet with its totals, the three lines pointing to their equipment.
        db::RecordsetPtr head = Db().OpenRecordset(QStringLiteral("Select ID, DepartMent, EmpMan, TotalAmountEx From Equip_PDM"));
        QVERIFY2(head && !head->Eof(), qPrintable(told));
        QCOMPARE(head->Text(QStringLiteral("DepartMent")), QStringLiteral("工程部"));
        QCOMPARE(head->Text(QStringLiteral("EmpMan")), QStringLiteral("张三"));
        QCOMPARE(rt::Val(head->Text(QStringLiteral("TotalAmountEx"))), 3.0);
        const long id = head->Value(QStringLiteral("ID")).toInt();
        QCOMPARE(dbtest::Rows(Db(), QStringLiteral("Select ObjID, AmountEx, AmountDiff From Equip_PDD Where PID=%1 Order By ObjID").arg(id)),
                 (QStringList{"1|1|-1", "2|0|-1", "3|2|-1"}));

        // Opened again: the lines as stored.
        QStringList reopened;
        {
            forms::ModalHookScope hook([&](forms::Form& form) {
                auto* f = qobject_cast<dlgInputEx*>(&form);
                if (!f)
                    return;
                QApplication::processEvents();
                reopened = Lines(*f->grdPage, {"ObjID", "Code", "AmountEx"});
                f->ProcCancel();
            });
            RecordEditCall call;
            call.Oper = 3;
            call.GridType = 5036;
            call.TableName = QStringLiteral("Equip_PDM");
            call.RecordID = id;
            ObjectAddEdit(call);
        }
        QCOMPARE(reopened.size(), 3);
        QVERIFY2(reopened.contains(QStringLiteral("3:SB3:2")), qPrintable(reopened.join(u',')));
    }

    // The remark box of a sheet: an operator without the modify right pastes
    // nothing with Ctrl+V or Shift+Insert, and a right click shows the form's
    // edit menu, whose entries are refused; one with the right pastes.
    void remarkBoxes_data()
    {
        QTest::addColumn<bool>("mayModify");
        QTest::newRow("without the modify right") << false;
        QTest::newRow("with it") << true;
    }
    void remarkBoxes()
    {
        QFETCH(bool, mayModify);
        OPEN_REUSED_BILL_SET(m_scratch, int(db::KindFile), QStringList{QStringLiteral("Equip_PDM")});
        InitSysParms();
        LoginUser().LoggedIn = true;
        testsupport::GrantOpers(1, 1133, mayModify ? QList<int>{1, 2, 3} : QList<int>{1, 2});
        ui::ScriptedDialogsScope dialogs;
        cmdbars::ScriptedPopupsScope popups;
        QString afterKeys;
        bool found = false;
        {
            forms::ModalHookScope hook([&](forms::Form& form) {
                auto* f = qobject_cast<dlgInputEx*>(&form);
                if (!f)
                    return;
                QApplication::processEvents();
                auto* box = qobject_cast<forms::TextBox*>(f->Controls().Find(QStringLiteral("txtRemark"), 0));
                QWidget* w = box && box->Visible() ? box->View() : nullptr;
                found = w && w->isVisible();
                if (found) {
                    QApplication::clipboard()->setText(QStringLiteral("P"));
                    w->setFocus();
                    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ab"));
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert, Qt::ShiftModifier);
                    QApplication::processEvents();
                    afterKeys = box->Text();
                    if (!mayModify) { // with the right the box's own menu would open
                        popups->QueueChoice(3);
                        QTest::mouseClick(QApplication::focusWidget(), Qt::RightButton);
                        QApplication::processEvents();
                    }
                }
                f->ProcCancel();
            });
            RecordEditCall call;
            call.Oper = 2;
            call.GridType = 5036;
            call.TableName = QStringLiteral("Equip_PDM");
            call.MsgID = 1133;
            ObjectAddEdit(call);
        }
        UserPerms().Clear();
        QVERIFY2(found, qPrintable(dialogs->messages().join(u'|') + ReadLog()));
        QCOMPARE(afterKeys, mayModify ? QStringLiteral("abPP") : QStringLiteral("ab"));
        if (mayModify) {
            QVERIFY(popups->shown().isEmpty());
            QVERIFY(dialogs->messages().isEmpty());
        } else {
            QCOMPARE(popups->shown().size(), 1);
            QCOMPARE(popups->shown().first().items, (QStringList{"剪切", "复制", "粘贴"}));
            QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("您没有该操作的权限，请联系管理员授予相应修改的权限！")});
        }
    }

    // Goods lines of a goods-line form: the picker's goods (quantity 1 when
    // it brings none, a code already a line not added twice), a bar code
    // scanned twice, a goods code, a code that is neither; totals after each.
    void goodsLines_data() { dbtest::AddKindRows(); }
    void goodsLines()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, QStringList{QStringLiteral("Pub_CJB")});
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, BarCode, Unit, CostPrice, SalePrice) Values "
                                    "(1, 'M1', '水泥', '6901', '包', 20, 25), (2, 'M2', '钢筋', '6902', '吨', 3000, 3500)")));
        InitSysParms();
        LoginUser().LoggedIn = true;
        ui::ScriptedDialogsScope dialogs;
        dlgInputEx f;
        f.State().PropType = 1;
        f.State().GridTypeC = 1;
        f.Context().PropType = 1;
        ControlItems items;
        items.SetForm(&f);
        items.AddCtrl(ctlTextBox, QStringLiteral("TotalAmount"), QString(), 1200, 120, 1500, 300, 0, 1);
        f.Context().Ctrls = &items;
        f.Context().Conn = gDbAdo();
        subgridtest::KeyedColumns(*f.grdPage, {"CLCode", "Name", "BarCode", "Unit", "Amount", "Price", "SumP"});

        clsMtl picked;
        picked.Code = QStringLiteral("M9");
        picked.Name = QStringLiteral("砂石");
        picked.CostPrice = 8;
        f.SetMtl(picked); // no field chosen: a line
        picked.SetAmount(4);
        f.SetMtl(picked); // the same code again: nothing added, the quantity kept
        QCOMPARE(Lines(*f.grdPage, {"CLCode", "Amount"}), QStringList{"M9:1"});
        QCOMPARE(items.GetItem(QStringLiteral("TotalAmount"))->Text(), QStringLiteral("1"));

        for (const char* code : {"6901", "6901", "M2", "nothing"}) {
            f.txtBarCode->SetText(QString::fromLatin1(code));
            f.ProcBarCode();
        }
        QCOMPARE(Lines(*f.grdPage, {"CLCode", "Amount"}), (QStringList{"M9:1", "M1:2", "M2:1"}));
        QCOMPARE(items.GetItem(QStringLiteral("TotalAmount"))->Text(), QStringLiteral("4"));
        QCOMPARE(f.txtBarCode->Text(), QStringLiteral("nothing"));
        QVERIFY(dialogs->messages().isEmpty());
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InstallBuiltModules();
    TstInputLinesWindow t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_inputlines_window.moc"
