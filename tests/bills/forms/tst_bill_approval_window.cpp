// The bill form's approval command on both kinds of set, through its tool
// bar and the input box it opens: 审核 on a saved purchase requisition (the
// bill type that shows the command) offers the flows of the bill type, the chosen flow takes the bill to its first
// approver and the form closes; opened again for a decision, a pass by a
// user who is not the approver is refused and changes nothing, the
// approver's pass concludes the flow. Cancelling either box writes nothing.
#include "bills/forms/dlgOrder.h"
#include "FormTestSupport.h"
#include "core/Session.h"
#include "core/SysParm.h"
#include "goods/line/MtlGrid.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "records/forms/dlgInput.h"
#include "../BillTestSupport.h"
#include "../../TestSupport.h"

#include <QApplication>
#include <QComboBox>

using namespace billtest;

namespace {

bool goods(const QString& code)
{
    return Exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice) Values (?, ?, ?, ?, ?, ?)"),
                {qlonglong(7001), code, QStringLiteral("商品") + code, QStringLiteral("个"), 2, 9});
}

void click(forms::Control* control)
{
    QWidget* w = control->View();
    QVERIFY2(w && w->isVisible(), qPrintable(control->Name()));
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    QApplication::processEvents();
}

// What the input box showed when it came up.
struct Seen {
    QString caption;
    QStringList entries;
    int shown = 0;
};

// Answers the input box: the entry `pick` chosen with the arrow keys (-1
// keeps what it shows), then OK, or Cancel when cancel is set.
forms::ModalHook answer(Seen& seen, int pick, bool cancel = false)
{
    return [&seen, pick, cancel](forms::Form& form) {
        auto* d = qobject_cast<dlgInput*>(&form);
        if (!d)
            return;
        ++seen.shown;
        seen.caption = d->Caption();
        seen.entries.clear();
        for (int i = 0; i < d->cmbEdit->ListCount(); ++i)
            seen.entries << d->cmbEdit->List(i);
        if (pick >= 0) {
            QWidget* combo = d->cmbEdit->View();
            combo->setFocus();
            while (d->cmbEdit->ListIndex() < pick)
                QTest::keyClick(combo, Qt::Key_Down);
        }
        click(cancel ? d->cmdCancel : d->cmdOK);
    };
}

QString head(const QString& code, const char* column)
{
    return Value(QStringLiteral("JXC_Order"), QString::fromLatin1(column), QStringLiteral("Code=? And OrderType=9"), {code});
}

} // namespace

class TestBillApprovalWindow : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    formtest::WindowProgram m_program;
    QString m_user;

private slots:
    void initTestCase() { m_program.Open(); }
    void cleanupTestCase() { m_program.Close(); }
    void init() { m_user = LoginUser().UserName; }
    void cleanup()
    {
        LoginUser().UserName = m_user;
        ParmSet().AllowZeroKC = 0;
    }

    void submitThenPass_data() { dbtest::AddKindRows(); }
    void submitThenPass()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(goods(QStringLiteral("G001")));
        LoginUser().UserName = QStringLiteral("Admin"); // the maker, in the group Admin leads
        ui::ScriptedDialogsScope dialogs;
        QString code;
        {
            dlgOrder f;
            f.Init(nullptr, 9);
            f.SetMsgID(1084);
            f.Show(forms::vbModeless);
            grid::GridModel& g = *f.grdPage;
            const int row = g.Rows() - 1;
            QVERIFY(g.UserEdit(row, formtest::col(f, "CLCode"), QStringLiteral("G001")));
            QVERIFY(g.UserEdit(row, formtest::col(f, "Amount"), QStringLiteral("2")));
            QVERIFY(f.tbrTop[0]->Buttons().Item(QStringLiteral("Auth"))->Visible());
            QVERIFY(f.tbrTop[0]->ClickButton(QStringLiteral("Save")));
            code = f.Context().Order->Code;
            QVERIFY2(!code.isEmpty() && head(code, "ID") != QStringLiteral("<none>"), qPrintable(dialogs->messages().join(u'|')));
            const QString fresh = head(code, "AuthStatus"); // a new bill's state, before any submission

            // The flow box cancelled: nothing written, the form stays.
            Seen seen;
            {
                forms::ModalHookScope hook(answer(seen, -1, true));
                QVERIFY(f.tbrTop[0]->ClickButton(QStringLiteral("Auth")));
            }
            QCOMPARE(seen.shown, 1);
            QCOMPARE(seen.caption, QStringLiteral("请选择审核流程"));
            QCOMPARE(seen.entries, QStringList{QStringLiteral("采购申请审批")});
            QCOMPARE(head(code, "AuthStatus"), fresh);
            QVERIFY(f.IsLoaded());

            // OK without a flow chosen.
            {
                forms::ModalHookScope hook(answer(seen, -1));
                QVERIFY(f.tbrTop[0]->ClickButton(QStringLiteral("Auth")));
            }
            QCOMPARE(dialogs->messages().last(), QStringLiteral("还未选定审核流程!"));
            QCOMPARE(head(code, "AuthStatus"), fresh);
            QVERIFY(f.IsLoaded());

            {
                forms::ModalHookScope hook(answer(seen, 0));
                QVERIFY(f.tbrTop[0]->ClickButton(QStringLiteral("Auth")));
            }
            QCOMPARE(head(code, "AuthStatus"), QStringLiteral("等待办理"));
            QCOMPARE(head(code, "FlowID"), QStringLiteral("16"));
            QCOMPARE(head(code, "NextAuthMan"), QStringLiteral("Admin,"));
            QVERIFY(!f.IsLoaded());
        }

        // Opened for a decision (as an approval list opens it).
        auto decide = [&](const QString& user, Seen& seen) {
            auto o = std::make_shared<clsOrder>();
            o->Code = code;
            o->SetOrderType(9);
            o->OperType = 5;
            dlgOrder f;
            f.Init(o, 9);
            f.SetMsgID(1084);
            f.Show(forms::vbModeless);
            LoginUser().UserName = user;
            {
                forms::ModalHookScope hook(answer(seen, -1));
                f.tbrTop[0]->ClickButton(QStringLiteral("Auth"));
            }
            LoginUser().UserName = QStringLiteral("Admin");
            const bool open = f.IsLoaded();
            if (open)
                f.Unload();
            return open;
        };
        Seen seen;
        QVERIFY(decide(QStringLiteral("王销售"), seen));
        QCOMPARE(seen.caption, QStringLiteral("请输入评审意见"));
        QVERIFY(seen.entries.contains(QStringLiteral("通过")));
        QVERIFY2(dialogs->messages().last().contains(QStringLiteral("无审批该流程权限")), qPrintable(dialogs->messages().last()));
        QCOMPARE(head(code, "AuthStatus"), QStringLiteral("等待办理"));
        QCOMPARE(Count(QStringLiteral("OA_AuthStep"), QStringLiteral("DBID=9")), 1);

        QVERIFY(!decide(QStringLiteral("Admin"), seen));
        QCOMPARE(head(code, "AuthStatus"), QStringLiteral("办理审结"));
        QCOMPARE(head(code, "AuthEdManList"), QStringLiteral("Admin,"));
        QCOMPARE(Count(QStringLiteral("OA_AuthStep"), QStringLiteral("DBID=9")), 2);
    }
};

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestBillApprovalWindow t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_bill_approval_window.moc"
