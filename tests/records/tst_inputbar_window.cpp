// The record input form's top tool bar in the window, on sets of both
// kinds, over the shipped definition of 项目文档 (audited, approved, printed
// on its template): a document opened, 审核 and 反审 clicked with the
// mouse (labels, captions, stored flags), a 审核 the database refuses
// changing nothing on the form, 打印 previewing the audited document and
// the direct print written to a PDF that shows the company and the
// document; then 提交 to its flow, the approver's 通过 with the last step's
// caption, and the finished document opened again with 打印 back and 提交 gone.
#include "../InputFormClicks.h"
#include "../TestSupport.h"
#include "../PdfSupport.h"
#include "../bills/BillTestSupport.h"
#include "../bills/forms/FormTestSupport.h"
#include "browse/forms/InputApproval.h"
#include "browse/forms/dlgInputEx.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "core/SysParm.h"
#include "lookup/Lists.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/forms/Intrinsics.h"
#include "platform/ui/Dialogs.h"
#include "reports/forms/frmPreview.h"
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace billtest;
using inputclicks::ClickTool;

using pdfsupport::InkedPages;
using pdfsupport::PdfText;

namespace {

const QStringList kTables{QStringLiteral("HT_File"), QStringLiteral("OA_AuthStep"), QStringLiteral("OA_FlowAuthList"),
                          QStringLiteral("HT_Auth")};

cmdbars::ToolbarButton* Tool(dlgInputEx& f, const char* key)
{
    return f.tbrTop->Buttons().Exists(QString::fromLatin1(key)) ? f.tbrTop->Buttons().Item(QString::fromLatin1(key)) : nullptr;
}

QString Doc(const char* column) { return Value(QStringLiteral("HT_File"), QString::fromLatin1(column), QStringLiteral("ID=1")); }

}  // namespace

class TstInputBarWindow : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    formtest::WindowProgram m_program;
    QTemporaryDir m_out;

    void open(int kind)
    {
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(Exec(QStringLiteral("Insert Into HT_File (ID, ParentID, GroupID, OrderNo, Code, Name, BillMan, FlowID, CheckFlag) "
                                    "Values (1, 0, 0, 1, 'WD001', '施工合同扫描件', 'Admin', 0, 0)")));
        InitSysParms();
        LoginUser().LoggedIn = true;
        LoginUser().UserName = QStringLiteral("Admin");
    }

    // Opens document 1 in the form (oper 3 change, 5 approve); the hook acts on it while it is up.
    void openForm(int oper, const std::function<void(dlgInputEx&)>& act)
    {
        bool ran = false;
        forms::ModalHookScope hook([&](forms::Form& form) {
            if (auto* f = qobject_cast<dlgInputEx*>(&form)) {
                QApplication::processEvents();
                ran = true;
                act(*f);
                if (f->isVisible())
                    f->ProcCancel();
            } else if (auto* p = qobject_cast<frmPreview*>(&form)) {
                m_previewPages = p->PageCount();
                if (p->isVisible())
                    p->Hide();
            }
        });
        dlgInputEx f;
        RecordInputSetup s;
        s.Oper = oper;
        s.GridType = 4213;
        s.MsgID = 1431;
        s.Rs = Db().OpenRecordset(QStringLiteral("Select * From HT_File Where ID=1"));
        f.Init(s);
        f.ShowModal(nullptr);
        QVERIFY(ran);
    }
    int m_previewPages = -1;

private slots:
    void initTestCase()
    {
        m_program.Open();
        const QString rpt = m_program.Folder().file(QStringLiteral("Report"));
        testsupport::CopyTree(qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/Report"), rpt);
        SysSetting().DftPathRpt.clear();
        // The product's audit list, as the start reads it from the system database.
        SysVersions().SysVer = GetSysVer(gDbSys());
        SetProductParm();
        InitSoftParm();
    }
    void cleanupTestCase() { m_program.Close(); }

    void auditPrintAndApprove_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("file") << int(db::KindFile);
        QTest::newRow("server") << int(db::KindServer);
    }
    void auditPrintAndApprove()
    {
        QFETCH(int, kind);
        open(kind);
        ui::ScriptedDialogsScope dialogs;
        const QString pdf = m_out.filePath(QStringLiteral("doc-%1.pdf").arg(kind));
        QString shown;
        openForm(3, [&](dlgInputEx& f) {
            cmdbars::ToolbarButton* audit = Tool(f, "Audit");
            QVERIFY(audit && audit->Visible());
            QCOMPARE(audit->Caption(), QStringLiteral("审核"));
            QCOMPARE(f.lblFlag->Caption(), QStringLiteral("未审核"));
            // A 审核 the database refuses: told, nothing moves.
            QVERIFY(FailWritesOf(QStringLiteral("HT_File")));
            QVERIFY(ClickTool(f, f.tbrTop, "Audit"));
            QVERIFY(StopFailing(QStringLiteral("HT_File")));
            QVERIFY2(dialogs->messages().join(u'|').startsWith(QStringLiteral("无法完成此操作")), qPrintable(dialogs->messages().join(u'|')));
            QCOMPARE(audit->Caption(), QStringLiteral("审核"));
            QCOMPARE(f.lblFlag->Caption(), QStringLiteral("未审核"));
            QCOMPARE(f.State().CheckFlag, 0L);
            QCOMPARE(Doc("CheckFlag"), QStringLiteral("0"));
            // 审核, 反审, 审核.
            dialogs->clear();
            QVERIFY(ClickTool(f, f.tbrTop, "Audit"));
            QCOMPARE(f.lblFlag->Caption(), QStringLiteral("已审核"));
            QCOMPARE(audit->Caption(), QStringLiteral("反审"));
            QCOMPARE(Doc("CheckFlag"), QStringLiteral("1"));
            QCOMPARE(Doc("AuthMan"), QStringLiteral("Admin"));
            QVERIFY(ClickTool(f, f.tbrTop, "Audit"));
            QCOMPARE(f.lblFlag->Caption(), QStringLiteral("未审核"));
            QCOMPARE(audit->Caption(), QStringLiteral("审核"));
            QCOMPARE(Doc("CheckFlag"), QStringLiteral("0"));
            QVERIFY(ClickTool(f, f.tbrTop, "Audit"));
            QCOMPARE(dialogs->messages(),
                     (QStringList{QStringLiteral("单据审核成功！"), QStringLiteral("单据反审核成功！"), QStringLiteral("单据审核成功！")}));
            // 打印 previews the audited document (no save refuses it).
            m_previewPages = -1;
            QVERIFY(ClickTool(f, f.tbrTop, "Print"));
            QVERIFY2(m_previewPages >= 1, qPrintable(dialogs->messages().join(u'|')));
            // 直接打印: no printer here, the print goes to a PDF file.
            dialogs->QueueMsgResult(ui::vbYes);
            dialogs->QueueText(pdf);
            QVERIFY(f.tbrTop->ClickButtonMenu(QStringLiteral("Print"), QStringLiteral("PrintDirect")));
            shown = dialogs->messages().join(u'|');
        });
        QVERIFY2(frmPreview::instance()->PrintSent(), qPrintable(shown));
        int pages = 0;
        QCOMPARE(InkedPages(pdf, &pages), 1);
        QCOMPARE(pages, 1);
        const QString text = PdfText(pdf);
        for (const QString& want : {QStringLiteral("项目文档审批单"), QStringLiteral("示范商贸有限公司"), QStringLiteral("WD001"),
                                    QStringLiteral("施工合同扫描件")})
            QVERIFY2(text.contains(want), qPrintable(want + QStringLiteral(" not in: ") + text));

        // 提交 to the first flow of the document (one step, Admin as its own group's leader).
        openForm(3, [&](dlgInputEx& f) {
            InputApproval* a = f.Approval();
            QVERIFY(a && a->isVisible());
            QCOMPARE(a->findChild<QLabel*>(QStringLiteral("lblStepNo"))->text(), QStringLiteral("完善数据"));
            QCOMPARE(a->FlowBox()->currentText(), QStringLiteral("项目文档审批"));
            QVERIFY(a->FlowBox()->isEnabled());
            QCOMPARE(Tool(f, "OK")->Caption(), QStringLiteral("保存"));
            QVERIFY(ClickTool(f, f.tbrTop, "BatchSubmit"));
            QVERIFY(!f.isVisible());
        });
        QCOMPARE(Doc("AuthStatus"), QStringLiteral("等待办理"));
        QCOMPARE(Doc("FlowID"), QStringLiteral("14"));

        // The approver: the last step's 审核, its decision 通过.
        openForm(5, [&](dlgInputEx& f) {
            InputApproval* a = f.Approval();
            QVERIFY(a);
            QCOMPARE(a->findChild<QLabel*>(QStringLiteral("lblStepNo"))->text(), QStringLiteral("部门审核"));
            QCOMPARE(a->findChild<QLabel*>(QStringLiteral("lblAuthManListNext"))->text(), QStringLiteral("终审"));
            QCOMPARE(Tool(f, "BatchSubmit")->Caption(), QStringLiteral("审核"));
            QVERIFY(!Tool(f, "OK")->Enabled());
            QVERIFY(!Tool(f, "Print")->Visible());
            // Without a decision: refused, nothing written.
            dialogs->clear();
            QVERIFY(ClickTool(f, f.tbrTop, "BatchSubmit"));
            QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("请选择审核意见！")});
            QVERIFY(f.isVisible());
            a->ChooseResult(QStringLiteral("通过"));
            QCOMPARE(a->Note(), QStringLiteral("同意"));
            QVERIFY(ClickTool(f, f.tbrTop, "BatchSubmit"));
            QVERIFY2(!f.isVisible(), qPrintable(dialogs->messages().join(u'|')));
        });
        QCOMPARE(Doc("AuthStatus"), QStringLiteral("办理审结"));

        // Finished: 打印 back even where the set forbids printing before the end, 提交 gone.
        ParmSet().PrintFlagAuth = 1;
        openForm(3, [&](dlgInputEx& f) {
            QCOMPARE(f.Approval()->findChild<QLabel*>(QStringLiteral("lblStepNo"))->text(), QStringLiteral("审批状态提示："));
            QVERIFY(Tool(f, "Print")->Visible());
            QVERIFY(!Tool(f, "BatchSubmit")->Visible());
        });
        // Opened to approve, the finished document prints too; the approve mode alone hides 打印.
        openForm(5, [&](dlgInputEx& f) {
            QVERIFY(Tool(f, "Print")->Visible());
            QVERIFY(!Tool(f, "BatchSubmit")->Visible());
            QVERIFY(!f.tbrProp->Enabled());
        });
        ParmSet().PrintFlagAuth = 0;
    }
};

QTEST_MAIN(TstInputBarWindow)
#include "tst_inputbar_window.moc"
