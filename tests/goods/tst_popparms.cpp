// The pop-up cell editor under a grid cell: free text, a choice among the
// items of the text, the list of goods codes; the goods picker is not here.
#include "core/Session.h"
#include "goods/forms/popParms.h"
#include "grids/GridPop.h"
#include "platform/db/DbFixture.h"
#include "platform/forms/Form.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/ui/Dialogs.h"
#include <QTest>
#include <functional>

class TstPopParms : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;

private slots:
    void init() { SetPopEditorService(&ShowPopParms); }
    void cleanup()
    {
        SetPopEditorService({});
        CurrentSession().Reset();
    }

    // kind, current text, what the operator does -> result, text afterwards
    void editorKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("act");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("after");
        QTest::newRow("free text typed") << 0 << "旧" << "type" << true << "新写的";
        QTest::newRow("free text cancelled") << 0 << "旧" << "cancel" << false << "旧";
        QTest::newRow("choice of the second item") << 1 << "红,绿,蓝" << "second" << true << "绿";
        QTest::newRow("goods list, second code") << 3 << "A001" << "second" << true << "A002";
        QTest::newRow("goods list, escape") << 3 << "A001" << "escape" << false << "A001";
    }
    void editorKinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, act);
        QFETCH(bool, result);
        QFETCH(QString, after);
        CurrentSession().Reset();
        std::unique_ptr<db::Connection> c = m_scratch.make(db::KindFile);
        QVERIFY(c);
        QVERIFY(c->Execute(QStringLiteral("CREATE TABLE Pub_CJB (ID INTEGER, Code VARCHAR(20), Name VARCHAR(50))")));
        QVERIFY(c->Execute(QStringLiteral("INSERT INTO Pub_CJB VALUES (1, 'A001', '衬衫'), (2, 'A002', '袜子')")));
        gDbAdoRef() = std::move(c);
        grid::GridModel g;
        g.SetCols(3);
        g.SetRows(3);
        g.SetFixedRows(1);
        g.SetFixedCols(1);
        g.SetColKey(1, QStringLiteral("CLCode"));
        g.SetColKey(2, QStringLiteral("Parm"));
        QString title;
        forms::ModalHookScope hook([&](forms::Form& f) {
            auto* p = qobject_cast<popParms*>(&f);
            QVERIFY(p);
            title = p->lblTitle->Caption();
            if (act == u"cancel") {
                p->cmdCancel->OperatorClick();
            } else if (act == u"type") {
                p->txtEdit->SetText(QStringLiteral("新写的"));
                p->cmdOK->OperatorClick();
            } else if (act == u"second" && kind == 1) {
                QCOMPARE(p->cmbList->ListCount(), 3);
                p->cmbList->ChooseEntry(1);
                p->cmdOK->OperatorClick();
            } else if (act == u"second") {
                QCOMPARE(p->grdList->Rows(), 3);
                QCOMPARE(p->grdList->Row(), 1); // the current code is current
                QTest::keyClick(p->Controls().Find(QStringLiteral("grdList"))->View(), Qt::Key_Down);
                QTest::keyClick(p->Controls().Find(QStringLiteral("grdList"))->View(), Qt::Key_Return);
            } else {
                QTest::keyClick(p->Controls().Find(QStringLiteral("grdList"))->View(), Qt::Key_Escape);
            }
        });
        QString t = text;
        QCOMPARE(ShowPopEditor(&g, QStringLiteral("Parm"), QStringLiteral("参数"), t, kind), result);
        QCOMPARE(t, after);
        QCOMPARE(title, QStringLiteral("参数"));
        QVERIFY(forms::FindForm(QStringLiteral("popParms")) == nullptr);
    }

    // The goods picker is not available: said so, nothing shown, nothing changed.
    void goodsPickerNotBuilt()
    {
        grid::GridModel g;
        g.SetCols(2);
        g.SetRows(2);
        g.SetFixedRows(1);
        g.SetFixedCols(1);
        g.SetColKey(1, QStringLiteral("CLCode"));
        int shows = 0;
        forms::ModalHookScope hook([&](forms::Form& f) {
            ++shows;
            f.Unload();
        });
        ui::ScriptedDialogsScope dialogs;
        QString t = QStringLiteral("A001");
        QVERIFY(!ShowPopEditor(&g, QStringLiteral("CLCode"), QStringLiteral("请选择商品"), t, 2));
        QCOMPARE(t, QStringLiteral("A001"));
        QCOMPARE(shows, 0);
        QCOMPARE(dialogs->messages().size(), 1);
    }
};

QTEST_MAIN(TstPopParms)
#include "tst_popparms.moc"
