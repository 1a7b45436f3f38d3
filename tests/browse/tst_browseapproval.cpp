// The approval lists of project documents in the browse form, on sets of
// both kinds, opened by their commands and driven with clicks and keys: the
// batch row on top of the lists the operator acts on, a tick there goes to
// every row; 批量提交 passes and rejects the ticked rows of the list waiting
// for him, or submits his own ticked rows to the flow chosen in the flow
// box; the rows done lock, one summary tells the counts and the rows that
// failed. The view-only list offers no ticks.
#include "../TestSupport.h"
#include "../bills/BillTestSupport.h"
#include "../bills/forms/FormTestSupport.h"
#include "app/Modules.h"
#include "browse/forms/dlgCustomer.h"
#include "core/Session.h"
#include "core/SysParm.h"
#include "lookup/Lists.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/ui/Dialogs.h"
#include "records/forms/dlgInput.h"
#include "shell/CmdRouter.h"
#include <QApplication>
#include <QTest>

using namespace billtest;

namespace {

const QStringList kTables{QStringLiteral("HT_File"), QStringLiteral("OA_AuthStep"), QStringLiteral("OA_FlowAuthList"),
                          QStringLiteral("HT_Auth")};

// One project document: waiting for next (flow and its step 0), or never
// submitted when flow is 0.
bool Doc(int id, const QString& code, const QString& maker, int flow, const QString& next)
{
    // A submitted document has its submission in the history.
    if (flow && !Exec(QStringLiteral("Insert Into OA_AuthStep (DBID, FlowID, ObjID, StepNo, StepName, AuthMan, AuthTime, "
                                     "AuthResult, NextAuthMan, AuthStatus) Values (4213, ?, ?, 0, ?, '', ?, ?, ?, '')"),
                      {flow, id, QStringLiteral("发起申请"), QStringLiteral("2026-12-01 09:00:00"), QStringLiteral("提交"), next}))
        return false;
    return Exec(QStringLiteral("Insert Into HT_File (ID, ParentID, GroupID, OrderNo, Code, Name, BillMan, FlowID, AuthStepNo, "
                               "AuthStepName, AuthStatus, NextAuthMan) Values (?, 0, 0, ?, ?, ?, ?, ?, 0, ?, ?, ?)"),
                {id, id, code, QStringLiteral("文档") + code, maker, flow, flow ? QStringLiteral("部门审核") : QString(),
                 flow ? QStringLiteral("等待办理") : QString(), next});
}

QString Doc(const QString& code, const char* column)
{
    return Value(QStringLiteral("HT_File"), QString::fromLatin1(column), QStringLiteral("Code=?"), {code});
}

QList<dlgCustomer*> LoadedBrowseForms()
{
    QList<dlgCustomer*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<dlgCustomer*>(w); f && f->IsLoaded())
            out << f;
    return out;
}

void UnloadBrowseForms()
{
    for (dlgCustomer* f : LoadedBrowseForms())
        f->Unload();
    QApplication::processEvents();
}

dlgCustomer* Open(int command)
{
    WinCmdMsg(command);
    const QList<dlgCustomer*> shown = LoadedBrowseForms();
    return shown.size() == 1 ? shown.first() : nullptr;
}

int RowOf(dlgCustomer& f, const QString& code)
{
    const grid::GridModel& g = *f.grdPage;
    const int c = g.ColIndex(QStringLiteral("Code"));
    for (int r = g.FixedRows(); c >= 0 && r < g.Rows(); ++r)
        if (g.TextMatrix(r, c) == code)
            return r;
    return -1;
}

QStringList Column(dlgCustomer& f, const char* key)
{
    QStringList out;
    const grid::GridModel& g = *f.grdPage;
    const int c = g.ColIndex(QString::fromLatin1(key));
    for (int r = g.FixedRows(); c >= 0 && r < g.Rows(); ++r)
        out << g.TextMatrix(r, c);
    return out;
}

// A click on the cell, then the space bar: the operator's tick.
void Tick(dlgCustomer& f, int row, const char* key)
{
    auto* view = grid::GridView::Find(f.grdPage);
    QVERIFY(view);
    const int c = f.grdPage->ColIndex(QString::fromLatin1(key));
    QVERIFY2(c > 0, key);
    const QPoint at = view->CellRect(row, c).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(f.grdPage->Row(), row);
    QCOMPARE(f.grdPage->Col(), c);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Space);
    QApplication::processEvents();
}

bool BatchButtonShown(dlgCustomer& f)
{
    return f.tbrTop->Buttons().Item(QStringLiteral("BatchSubmit"))->Visible();
}

} // namespace

class TstBrowseApproval : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    formtest::WindowProgram m_program;
    QString m_user;

    void open(int kind)
    {
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        InitSysParms();
        LoginUser().LoggedIn = true;
        LoginUser().UserName = QStringLiteral("Admin"); // leads the group of the makers below
    }

private slots:
    void initTestCase()
    {
        m_program.Open();
        m_user = LoginUser().UserName;
    }
    void cleanupTestCase()
    {
        UnloadBrowseForms();
        LoginUser().UserName = m_user;
        m_program.Close();
    }
    void cleanup() { UnloadBrowseForms(); }

    // 1431: the documents waiting for the operator. Pass on the batch row
    // ticks every row, no pass on one row takes its pass away; one document
    // was passed elsewhere meanwhile and fails; the others are done, locked,
    // and the summary counts all three with the one failure and its reason.
    void waitingListPassesAndRejects_data() { dbtest::AddKindRows(); }
    void waitingListPassesAndRejects()
    {
        QFETCH(int, kind);
        open(kind);
        QVERIFY(Doc(1, QStringLiteral("W1"), QStringLiteral("Admin"), 14, QStringLiteral("Admin,")));
        QVERIFY(Doc(2, QStringLiteral("W2"), QStringLiteral("Admin"), 15, QStringLiteral("Admin,")));
        QVERIFY(Doc(3, QStringLiteral("W3"), QStringLiteral("Admin"), 14, QStringLiteral("Admin,")));
        QVERIFY(Doc(4, QStringLiteral("X1"), QStringLiteral("Admin"), 14, QStringLiteral("李四,")));
        const int historyBefore = Count(QStringLiteral("OA_AuthStep")); // the four submissions
        ui::ScriptedDialogsScope dialogs;
        dlgCustomer* f = Open(1431);
        QVERIFY2(f, qPrintable(dialogs->messages().join(u'|')));
        grid::GridModel& g = *f->grdPage;
        const int batch = g.FixedRows();
        // The batch row on top, coloured, no record behind it.
        QCOMPARE(Column(*f, "Code"), (QStringList{"", "W1", "W2", "W3"}));
        QCOMPARE(g.CellBackColor(batch, 1), qint64(0x80000018));
        QCOMPARE(g.TextMatrix(batch, g.ColIndex(QStringLiteral("ID"))), QString());
        QCOMPARE(Column(*f, "@AuthPass"), (QStringList{"False", "False", "False", "False"}));
        QVERIFY(BatchButtonShown(*f));
        // Nothing is added in a list of documents to approve.
        QVERIFY(!f->tbrTop->Buttons().Item(QStringLiteral("Add"))->Visible());

        Tick(*f, batch, "@AuthPass");
        QCOMPARE(Column(*f, "@AuthPass"), (QStringList{"True", "True", "True", "True"}));
        Tick(*f, RowOf(*f, QStringLiteral("W2")), "@AuthNoPass");
        QCOMPARE(Column(*f, "@AuthPass"), (QStringList{"True", "True", "False", "True"}));
        QCOMPARE(Column(*f, "@AuthNoPass"), (QStringList{"False", "False", "True", "False"}));
        QVERIFY(g.UserEdit(RowOf(*f, QStringLiteral("W2")), g.ColIndex(QStringLiteral("@AuthNote")), QStringLiteral("缺附件")));
        // Another station passed W3 after the list was read.
        QVERIFY(Exec(QStringLiteral("Update HT_File Set NextAuthMan=? Where Code=?"), {QStringLiteral("李四,"), QStringLiteral("W3")}));

        QVERIFY(f->tbrTop->ClickButton(QStringLiteral("BatchSubmit")));
        const QString summary = dialogs->messages().isEmpty() ? QString() : dialogs->messages().last();
        QVERIFY2(summary.startsWith(QStringLiteral("已经提交[3]条记录\r[1]条记录信息不全不能通过审批!")), qPrintable(summary));
        QVERIFY2(summary.contains(QStringLiteral("Admin")), qPrintable(summary)); // why W3 failed: not its approver
        QCOMPARE(Doc(QStringLiteral("W1"), "AuthStatus"), QStringLiteral("办理审结"));
        QCOMPARE(Doc(QStringLiteral("W2"), "AuthStatus"), QStringLiteral("未提交/未通过"));
        QCOMPARE(Doc(QStringLiteral("W2"), "AuthNote"), QStringLiteral("缺附件"));
        QCOMPARE(Doc(QStringLiteral("W3"), "AuthStatus"), QStringLiteral("等待办理"));
        QCOMPARE(Doc(QStringLiteral("X1"), "AuthStatus"), QStringLiteral("等待办理"));
        QCOMPARE(Count(QStringLiteral("OA_AuthStep")), historyBefore + 2);
        // The list read again: the concluded document has left it, the
        // rejected one is back with its maker, and nothing is ticked.
        QCOMPARE(Column(*f, "Code"), (QStringList{"", "W2"}));
        QCOMPARE(Column(*f, "@AuthPass"), (QStringList{"False", "False"}));
    }

    // 1434: the operator's own documents. Nothing ticked: the box says so
    // and nothing is asked. A ticked row goes to the flow chosen in the flow
    // box, which offers the flows of the table; cancelling it, or OK
    // without a flow, sends nothing.
    void ownListSubmitsToTheChosenFlow_data() { dbtest::AddKindRows(); }
    void ownListSubmitsToTheChosenFlow()
    {
        QFETCH(int, kind);
        open(kind);
        QVERIFY(Doc(1, QStringLiteral("D1"), QStringLiteral("Admin"), 0, QString()));
        QVERIFY(Doc(2, QStringLiteral("D2"), QStringLiteral("Admin"), 0, QString()));
        QVERIFY(Doc(3, QStringLiteral("Y1"), QStringLiteral("李四"), 0, QString()));
        ui::ScriptedDialogsScope dialogs;
        dlgCustomer* f = Open(1434);
        QVERIFY2(f, qPrintable(dialogs->messages().join(u'|')));
        // A list with its group tree starts empty until the operator searches.
        if (RowOf(*f, QStringLiteral("D1")) < 0)
            QVERIFY(f->tbrFind->ClickButton(QStringLiteral("Find")));
        QCOMPARE(Column(*f, "Code"), (QStringList{"", "D1", "D2"}));
        const int submit = f->grdPage->ColIndex(QStringLiteral("@AuthSubmit"));
        QVERIFY(submit > 0 && !f->grdPage->ColHidden(submit));
        QVERIFY(BatchButtonShown(*f));

        int boxes = 0;
        QString caption;
        QStringList flows;
        // The flow box: the entry `pick` chosen with the arrow keys (-1
        // none), then OK, or Cancel.
        auto answer = [&](int pick, bool cancel) {
            return [&, pick, cancel](forms::Form& form) {
                auto* d = qobject_cast<dlgInput*>(&form);
                if (!d)
                    return;
                ++boxes;
                caption = d->Caption();
                flows.clear();
                for (int i = 0; i < d->cmbEdit->ListCount(); ++i)
                    flows << d->cmbEdit->List(i);
                QWidget* combo = d->cmbEdit->View();
                combo->setFocus();
                while (pick >= 0 && d->cmbEdit->ListIndex() < pick)
                    QTest::keyClick(combo, Qt::Key_Down);
                forms::Control* button = cancel ? d->cmdCancel : d->cmdOK;
                QTest::mouseClick(button->View(), Qt::LeftButton, {}, button->View()->rect().center());
            };
        };
        {
            forms::ModalHookScope hook(answer(0, false));
            QVERIFY(f->tbrTop->ClickButton(QStringLiteral("BatchSubmit")));
        }
        QCOMPARE(dialogs->messages().last(), QStringLiteral("没有明确审核意见，不能批量提交,请至少选定一条记录进行审核!"));
        QCOMPARE(Doc(QStringLiteral("D1"), "AuthStatus"), QString());

        Tick(*f, RowOf(*f, QStringLiteral("D1")), "@AuthSubmit");
        const int told = dialogs->messages().size();
        for (bool cancel : {true, false}) {
            forms::ModalHookScope hook(answer(-1, cancel));
            QVERIFY(f->tbrTop->ClickButton(QStringLiteral("BatchSubmit")));
        }
        QCOMPARE(caption, QStringLiteral("请选择审核流程"));
        QCOMPARE(flows, (QStringList{"项目文档审批", "项目文档两级审批"}));
        QCOMPARE(dialogs->messages().mid(told), QStringList{QStringLiteral("还未选定审核流程!")});
        QCOMPARE(Doc(QStringLiteral("D1"), "AuthStatus"), QString());
        QCOMPARE(Column(*f, "@AuthSubmit"), (QStringList{"False", "True", "False"}));

        {
            forms::ModalHookScope hook(answer(1, false));
            QVERIFY(f->tbrTop->ClickButton(QStringLiteral("BatchSubmit")));
        }
        QCOMPARE(dialogs->messages().last(), QStringLiteral("已经提交[1]条记录"));
        QCOMPARE(Doc(QStringLiteral("D1"), "AuthStatus"), QStringLiteral("等待办理"));
        QCOMPARE(Doc(QStringLiteral("D1"), "FlowID"), QStringLiteral("15"));
        QCOMPARE(Doc(QStringLiteral("D1"), "NextAuthMan"), QStringLiteral("Admin,"));
        QCOMPARE(Doc(QStringLiteral("D2"), "AuthStatus"), QString());
        QCOMPARE(boxes, 4);
    }

    // 1435: the documents the operator has approved, to look at: no batch
    // row, no submit column, no 批量提交.
    void approvedListIsViewOnly_data() { dbtest::AddKindRows(); }
    void approvedListIsViewOnly()
    {
        QFETCH(int, kind);
        open(kind);
        QVERIFY(Doc(1, QStringLiteral("A1"), QStringLiteral("Admin"), 14, QString()));
        QVERIFY(Exec(QStringLiteral("Update HT_File Set AuthStatus=?, AuthEdManList=? Where ID=1"),
                     {QStringLiteral("办理审结"), QStringLiteral("Admin,")}));
        ui::ScriptedDialogsScope dialogs;
        dlgCustomer* f = Open(1435);
        QVERIFY2(f, qPrintable(dialogs->messages().join(u'|')));
        QCOMPARE(Column(*f, "Code"), QStringList{"A1"});
        const int submit = f->grdPage->ColIndex(QStringLiteral("@AuthSubmit"));
        QVERIFY(submit > 0 && f->grdPage->ColHidden(submit));
        QVERIFY(!BatchButtonShown(*f));
    }
};

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallBuiltModules();
    TstBrowseApproval t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_browseapproval.moc"
