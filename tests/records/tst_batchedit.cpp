// The common input dialog in its batch-edit mode, as the grid library's
// batch edit shows it: the fields offered, the values of the chosen field,
// the last choice kept per grid type, what comes back.
#include "TestSupport.h"
#include "controls/SettingsHome.h"
#include "core/Session.h"
#include "grids/GridCombo.h"
#include "platform/db/DbFixture.h"
#include "platform/forms/Form.h"
#include "platform/forms/Intrinsics.h"
#include "records/forms/dlgInput.h"
#include <QTest>
#include <functional>

// Drives ShowBatchEditDialog the way the grid does: request() builds what the grid asks, run()
// hooks the modal display, and the passed function works the controls before the answer comes back
// for checking. The settings home made in initTestCase lasts through the whole class, so a choice
// kept by one showing is there for the next. For that reason the test functions use separate grid
// types, 9081 to 9084; a shared one would start at a field left by another test. The session is
// reset after each test function.
class TstBatchEdit : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;

    static BatchEditRequest request(int gridType, const QString& groupTable = {})
    {
        // Fields are given as "name|caption" pairs; the dialog lists the whole pair, but the
        // answer carries just the name, so "HTSFType|收付" comes back as "HTSFType".
        BatchEditRequest r;
        r.gridType = gridType;
        r.groupTable = groupTable;
        r.fields = QStringList{"Code|编号", "GroupID|类别", "HTSFType|收付", "Remark|备注"};
        return r;
    }

    // Shows the dialog, lets act work on it, returns the answer.
    static BatchEditAnswer run(const BatchEditRequest& req, const std::function<void(dlgInput&)>& act)
    {
        // The hook has to exist before the dialog is shown, because the call below returns only
        // when the dialog has closed. A failed check inside the lambda leaves the lambda, not the
        // test.
        forms::ModalHookScope hook([&](forms::Form& f) {
            auto* d = qobject_cast<dlgInput*>(&f);
            QVERIFY(d);
            act(*d);
        });
        return ShowBatchEditDialog(req);
    }

    std::unique_ptr<testsupport::SettingsHome> m_settings;

private slots:
    void initTestCase() { m_settings = std::make_unique<testsupport::SettingsHome>(); }
    void cleanupTestCase() { m_settings.reset(); }
    void cleanup() { CurrentSession().Reset(); }

    void chosenFieldGivesItsValues()
    {
        QStringList fields, values;
        QString prompt;
        const BatchEditAnswer a = run(request(9081), [&](dlgInput& d) {
            prompt = d.lblPrompt->Caption();
            for (int i = 0; i < d.cmbField->ListCount(); ++i)
                fields << d.cmbField->List(i);
            // Choosing the field fills the value list, so the values are read after this line.
            d.cmbField->ChooseEntry(2);
            for (int i = 0; i < d.cmbEdit->ListCount(); ++i)
                values << d.cmbEdit->List(i) + u'=' + QString::number(d.cmbEdit->ItemData(i));
            d.cmbEdit->ChooseEntry(1);
            d.cmdOK->OperatorClick();
        });
        QCOMPARE(prompt, QStringLiteral("请选择对应的字段信息进行批量修改"));
        QCOMPARE(fields, (QStringList{"Code|编号", "GroupID|类别", "HTSFType|收付", "Remark|备注"}));
        QCOMPARE(values, (QStringList{"收款=1", "付款=-1"}));
        QVERIFY(a.confirmed);
        QCOMPARE(a.field, QStringLiteral("HTSFType"));
        QCOMPARE(a.text, QStringLiteral("付款"));
        QCOMPARE(a.index, 1);
        QCOMPARE(a.itemData, -1);

        // The next time for this grid type the same field comes up; a typed
        // value is no entry; another grid type starts at the first field.
        QString preselected;
        const BatchEditAnswer typed = run(request(9081), [&](dlgInput& d) {
            preselected = d.cmbField->Text();
            d.cmbEdit->SetTextFromView(QStringLiteral("随便"));
            d.cmdOK->OperatorClick();
        });
        QCOMPARE(preselected, QStringLiteral("HTSFType|收付"));
        QCOMPARE(typed.text, QStringLiteral("随便"));
        QCOMPARE(typed.index, -1);
        // Cancelled, as only the preselected field matters here.
        run(request(9082), [&](dlgInput& d) {
            preselected = d.cmbField->Text();
            d.cmdCancel->OperatorClick();
        });
        QCOMPARE(preselected, QStringLiteral("Code|编号"));
    }

    void groupTableGivesTheGroups()
    {
        CurrentSession().Reset();
        std::unique_ptr<db::Connection> c = m_scratch.make(db::KindFile);
        QVERIFY(c);
        QVERIFY(c->Execute(QStringLiteral("CREATE TABLE Pub_CusGroup (ID INTEGER, OrderNo INTEGER, Name VARCHAR(20))")));
        // Inserted against their OrderNo: group 4 has order 1 and must be listed before group 7
        // with order 2.
        QVERIFY(c->Execute(QStringLiteral("INSERT INTO Pub_CusGroup VALUES (7, 2, '华东'), (4, 1, '华北')")));
        // The global connection takes ownership here; c is empty afterwards.
        gDbAdoRef() = std::move(c);
        QStringList values;
        const BatchEditAnswer a = run(request(9083, QStringLiteral("Pub_CusGroup")), [&](dlgInput& d) {
            d.cmbField->ChooseEntry(1);
            for (int i = 0; i < d.cmbEdit->ListCount(); ++i)
                values << d.cmbEdit->List(i) + u'=' + QString::number(d.cmbEdit->ItemData(i));
            d.cmbEdit->ChooseEntry(0);
            d.cmdOK->OperatorClick();
        });
        QCOMPARE(values, (QStringList{"华北=4", "华东=7"}));
        QCOMPARE(a.field, QStringLiteral("GroupID"));
        QCOMPARE(a.index, 0);
        QCOMPARE(a.itemData, 4);
    }

    void cancelGivesNothing()
    {
        // Closing the window without pressing either button must count as a cancel.
        const BatchEditAnswer a = run(request(9084), [](dlgInput& d) { d.close(); });
        QVERIFY(!a.confirmed);
    }
};

QTEST_MAIN(TstBatchEdit)
#include "tst_batchedit.moc"
