// The bill header transfer over a layout that gives a field another kind of
// control than its usual one (a list as a text box, a text as a list, a date
// picker anywhere): both directions pass such a field over and go on.
#include "bills/record/OrderControls.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "platform/forms/Form.h"
#include "platform/ui/Dialogs.h"
#include <QApplication>
#include <QTest>

namespace {

struct Header : forms::Form {
    Header() : forms::Form(QStringLiteral("dlgOrder")) { items.SetForm(this); }
    ControlItems items;
    int n = 0;
    void add(int kind, const QString& field) { items.AddCtrl(kind, field, QString(), 0, 300 * n++, 1000, 300); }
};

} // namespace

class TstHeaderKinds : public QObject {
    Q_OBJECT

private slots:
    void everyKeyInEveryControlKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("text box") << int(ctlTextBox);
        QTest::newRow("list") << int(ctlComboBox);
        QTest::newRow("date picker") << int(ctlDTPicker);
    }
    void everyKeyInEveryControlKind()
    {
        QFETCH(int, kind);
        const QStringList keys = {"MemGrade", "YHAgio", "ZZCXType", "ChangeType", "AgioType", "Agio", "SKMode",
                                  "InOutType", "Cess", "TotalPrice", "TotalSumHK", "YHMoney", "RealSFMoney",
                                  "YUSFK", "TotalJF", "BillMan", "AuthMan", "EmpCode", "EmpMan", "BillDate",
                                  "AuthDate", "JHDate", "DHDate", "SFKDate", "SFKTimeLimit", "Remark", "Customer"};
        for (const QString& key : keys) {
            ui::ScriptedDialogsScope dialogs;
            Header h;
            h.add(kind, key);
            clsOrder o;
            o.SetOrderType(41);
            o.MemGrade = QStringLiteral("金卡");
            o.ZZCXType = 1;
            o.Customer = QStringLiteral("客户");
            o.Remark = QStringLiteral("备注");
            OrderToControls(&h.items, &o);
            SerialOrderControlsSave(&h.items, &o);
            QCOMPARE(o.OrderType(), 41L);
        }
        // A member grade list beside a discount laid out as a list.
        ui::ScriptedDialogsScope dialogs;
        Header h;
        h.add(ctlComboBox, QStringLiteral("MemGrade"));
        h.add(ctlComboBox, QStringLiteral("YHAgio"));
        clsOrder o;
        o.MemGrade = QStringLiteral("金卡");
        OrderToControls(&h.items, &o);
        QVERIFY(SerialOrderControlsSave(&h.items, &o));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TstHeaderKinds t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_headerkinds.moc"
