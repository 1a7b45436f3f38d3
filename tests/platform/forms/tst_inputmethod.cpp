// Text from an input method in the controls that take text in place: the
// form's text boxes and editable combo boxes (the committed text goes
// through KeyPress as typed keys do), a tree's label editor and the report
// designer's cells. Each step goes to the object that has the focus, as the
// platform's input method sends it.
#include "platform/forms/Form.h"
#include "platform/report/SheetDesigner.h"
#include "platform/tree/TreeView.h"
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace forms;

namespace {

// A composition, then its commit, to the focus object.
void compose(const QString& preedit, const QString& commit)
{
    for (const QString& p : {preedit.left(1), preedit}) {
        QInputMethodEvent e(p, {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, int(p.size()), 1)});
        QVERIFY(QGuiApplication::focusObject());
        QCoreApplication::sendEvent(QGuiApplication::focusObject(), &e);
    }
    QInputMethodEvent done;
    done.setCommitString(commit);
    QCoreApplication::sendEvent(QGuiApplication::focusObject(), &done);
}

// Whether the input method is on for the widget, asked as the platform asks.
bool imEnabled(QObject* o)
{
    QInputMethodQueryEvent q(Qt::ImEnabled);
    QCoreApplication::sendEvent(o, &q);
    return q.value(Qt::ImEnabled).toBool();
}

} // namespace

class TestInputMethod : public QObject {
    Q_OBJECT
private slots:
    void formControlsTakeCommittedText_data()
    {
        QTest::addColumn<QString>("control"); // text, memo, combo
        QTest::addColumn<QString>("rule");    // what KeyPress does: "", "digits", "swap"
        QTest::addColumn<QString>("commit");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text box") << "text" << "" << "螺丝" << "螺丝";
        QTest::newRow("multi-line text box") << "memo" << "" << "螺丝" << "螺丝";
        QTest::newRow("editable combo box") << "combo" << "" << "螺丝" << "螺丝";
        QTest::newRow("KeyPress refuses all but digits") << "text" << "digits" << "螺丝12" << "12";
        QTest::newRow("KeyPress changes a character") << "text" << "swap" << "螺丝" << "螺钉";
        QTest::newRow("combo, KeyPress refuses") << "combo" << "digits" << "螺丝" << "";
    }
    void formControlsTakeCommittedText()
    {
        QFETCH(QString, control);
        QFETCH(QString, rule);
        QFETCH(QString, commit);
        QFETCH(QString, expected);
        Form form(QStringLiteral("frmInput"));
        form.Move(0, 0, 6000, 3000);
        Control* c = nullptr;
        if (control == QLatin1String("combo")) {
            auto* box = form.Create<ComboBox>(QStringLiteral("cboName"));
            box->Move(150, 150, 3000);
            c = box;
        } else {
            auto* box = form.Create<TextBox>(QStringLiteral("txtName"));
            box->SetMultiLine(control == QLatin1String("memo"));
            box->Move(150, 150, 3000, control == QLatin1String("memo") ? 900 : 300);
            c = box;
        }
        connect(c, &Control::KeyPress, this, [&](int& ascii) {
            if (rule == QLatin1String("digits") && (ascii < '0' || ascii > '9'))
                ascii = 0;
            else if (rule == QLatin1String("swap") && ascii == u'丝')
                ascii = u'钉';
        });
        form.Show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        c->SetFocus();
        QTRY_VERIFY(c->View()->hasFocus());
        QVERIFY(imEnabled(c->View()));
        compose(QStringLiteral("luosi"), commit);
        QCOMPARE(c->Text(), expected);
        // A key after it still types.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
        QCOMPARE(c->Text(), expected + QLatin1Char('5'));
    }

    void lockedTextBoxTurnsTheInputMethodOff()
    {
        Form form(QStringLiteral("frmInput"));
        auto* box = form.Create<TextBox>(QStringLiteral("txtName"));
        box->Move(150, 150, 3000, 300);
        box->SetLocked(true);
        form.Show();
        QVERIFY(!box->View()->testAttribute(Qt::WA_InputMethodEnabled));
        box->SetLocked(false);
        QVERIFY(box->View()->testAttribute(Qt::WA_InputMethodEnabled));
    }

    void treeLabelEditorTakesComposedText()
    {
        tree::TreeModel model;
        model.Nodes().Add(tree::Node(), tree::tvwLast, QStringLiteral("1K"), QStringLiteral("甲组"));
        tree::TreeView view(&model);
        view.resize(320, 240);
        view.show();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QString after;
        connect(&model, &tree::TreeModel::AfterLabelEdit, &model, [&](bool&, QString& text) { after = text; });
        model.SetSelectedItem(model.Nodes().Item(QStringLiteral("1K")));
        model.StartLabelEdit();
        auto* editor = view.findChild<QLineEdit*>();
        QVERIFY(editor);
        QTRY_COMPARE(QGuiApplication::focusObject(), editor);
        editor->selectAll();
        compose(QStringLiteral("xinzu"), QStringLiteral("新组"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(after, QStringLiteral("新组"));
    }

    // A composition in a designer cell opens its editor, as a typed key does.
    void designerCellTakesComposedText()
    {
        report::Sheet sheet(3, 3);
        report::SheetDesigner d;
        d.SetSheet(&sheet);
        d.resize(500, 300);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.SetCurrentCell(2, 2);
        auto* table = d.findChild<QTableView*>();
        QVERIFY(table);
        table->setFocus();
        QTRY_COMPARE(QGuiApplication::focusObject(), table);
        QVERIFY(imEnabled(table));
        compose(QStringLiteral("mingcheng"), QStringLiteral("名称"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(d.CellText(2, 2), QStringLiteral("名称"));
    }
};

QTEST_MAIN(TestInputMethod)
#include "tst_inputmethod.moc"
