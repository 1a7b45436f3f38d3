// The plan and inspection records of an asset entered in the record input
// form, as the asset card's tabs open it: fields typed, OK clicked, and the
// asset and its plans read back after the save (the asset step and the
// roll-ups run inside it).
#include "../InputFormClicks.h"
#include "../TestSupport.h"
#include "../bills/BillTestSupport.h"
#include "../bills/forms/FormTestSupport.h"
#include "app/Modules.h"
#include "browse/forms/InputSubGrid.h"
#include "browse/forms/dlgInputEx.h"
#include "controls/ControlItems.h"
#include "lookup/Lists.h"
#include "core/ErrorLog.h"
#include "core/ui/ModuleWindows.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Dialogs.h"
#include <QApplication>
#include <QFile>
#include <QTest>

using namespace billtest;
using inputclicks::ClickTool;
using inputclicks::TypeInto;

namespace {

const QStringList kTables{QStringLiteral("EquipMent"), QStringLiteral("Equip_WXJH"), QStringLiteral("Equip_JYJH"),
                          QStringLiteral("Equip_JYJLM"), QStringLiteral("Equip_JYJLD"), QStringLiteral("Equip_WX")};

QString ReadLog()
{
    QFile f(ErrorLogPath());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString Rows(const QString& sql)
{
    QStringList out;
    db::RecordsetPtr rs = Db().OpenRecordset(sql);
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs->FieldCount(); ++i) {
            const QVariant v = rs->Value(i);
            cells << (v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date().toString(Qt::ISODate)
                                                                : rt::CStr(v));
        }
        out << cells.join(u'|');
    }
    return out.join(u';');
}

// What one opening of the input form did.
struct Answered {
    bool shown = false, typed = false, clicked = false, stillShown = true;
    QString caption;
};

// OK clicked on the form, which is to close on the save; a form still
// shown is cancelled.
void PressOK(dlgInputEx& f, Answered& a)
{
    a.clicked = ClickTool(f, f.tbrTop, "OK");
    a.stillShown = f.isVisible();
    if (f.isVisible())
        f.ProcCancel();
}

} // namespace

class TstEquipPlanForms : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    formtest::WindowProgram m_program;

    void open(int kind)
    {
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(Exec(QStringLiteral("Insert Into EquipMent (ID, GroupID, Code, Name, AmountDJ, Amount, UseState) Values "
                                    "(1, 0, 'SB01', '塔吊', 1, 1, '完好'), (2, 0, 'SB02', '吊车', 1, 1, '已报废')")));
        InitSysParms();
        LoginUser().LoggedIn = true;
    }

    // The add of an asset card's tab: the record input form of the entry for
    // the asset.
    void addFor(long entry, const QString& table, long asset)
    {
        ObjectAddEditArgs args;
        args.Oper = 2;
        args.ParentValue = asset;
        args.GridType = entry;
        args.TableName = table;
        Openers().ObjectAddEdit(args);
    }

private slots:
    void initTestCase()
    {
        m_program.Open();
        rt::FixClock(QDateTime(QDate(2026, 12, 20), QTime(9, 0)));
    }
    void cleanupTestCase()
    {
        rt::SetClock({});
        m_program.Close();
    }

    // A maintenance plan typed in: stored for the asset, its state worked out
    // from its next date inside the save (due within a month, later, overdue).
    void maintenancePlan_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QDate>("next");
        QTest::addColumn<int>("state");
        for (const int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "file" : "server";
            QTest::newRow(qPrintable(QStringLiteral("%1: within a month").arg(k))) << kind << QDate(2027, 1, 10) << 5;
            QTest::newRow(qPrintable(QStringLiteral("%1: later").arg(k))) << kind << QDate(2027, 3, 1) << 6;
            QTest::newRow(qPrintable(QStringLiteral("%1: overdue").arg(k))) << kind << QDate(2026, 12, 1) << 2;
        }
    }
    void maintenancePlan()
    {
        QFETCH(int, kind);
        QFETCH(QDate, next);
        QFETCH(int, state);
        open(kind);
        ui::ScriptedDialogsScope dialogs;
        Answered a;
        {
            forms::ModalHookScope hook([&](forms::Form& form) {
                auto* f = qobject_cast<dlgInputEx*>(&form);
                if (!f)
                    return;
                QApplication::processEvents();
                a.shown = true;
                a.caption = f->Caption();
                a.typed = TypeInto(f->Field(QStringLiteral("Name")), QStringLiteral("季度保养")) &&
                          TypeInto(f->Field(QStringLiteral("Period")), QStringLiteral("3")) &&
                          TypeInto(f->Field(QStringLiteral("JHState")), QStringLiteral("1"));
                if (ControlItem* unit = f->Field(QStringLiteral("PeriodUnit")))
                    unit->SetText(QStringLiteral("月"));
                if (ControlItem* n = f->Field(QStringLiteral("DateN")))
                    n->SetText(next.toString(Qt::ISODate));
                PressOK(*f, a);
            });
            addFor(6025, QStringLiteral("Equip_WXJH"), 1);
        }
        const QString told = dialogs->messages().join(u'|') + ReadLog();
        QVERIFY2(a.shown && a.typed && a.clicked && !a.stillShown, qPrintable(told));
        QCOMPARE(a.caption, QStringLiteral("设备维修计划_增加"));
        QCOMPARE(Rows(QStringLiteral("Select ObjID, Name, Period, PeriodUnit, JHState From Equip_WXJH")),
                 QStringLiteral("1|季度保养|3|月|%1").arg(state));
    }

    // An inspection record with one line for an asset made from its plan:
    // the plan moves on from the inspection day, the asset takes the plan's
    // dates, the inspection's state and result, and its use state follows
    // the inspection (under way: 正在维修或检验; done: 完好). A line of a
    // scrapped asset leaves its use state alone.
    void inspectionRecord_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("inspection");
        QTest::addColumn<QString>("asset");
        for (const int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "file" : "server";
            QTest::newRow(qPrintable(QStringLiteral("%1: under way").arg(k)))
                << kind << "在检" << "正在维修或检验|在检|合格|2026-12-18|2027-12-18";
            QTest::newRow(qPrintable(QStringLiteral("%1: done").arg(k)))
                << kind << "完好" << "完好|完好|合格|2026-12-18|2027-12-18";
        }
    }
    void inspectionRecord()
    {
        QFETCH(int, kind);
        QFETCH(QString, inspection);
        QFETCH(QString, asset);
        open(kind);
        QVERIFY(Exec(QStringLiteral("Insert Into Equip_JYJH (ID, ObjID, Code, Name, JHType, JHState, DateL, DateN, Period, "
                                    "PeriodUnit) Values (7, 1, 'JJ1', '年检', 0, 2, ?, ?, 12, '月')"),
                     {QDateTime(QDate(2025, 12, 1), QTime(0, 0)), QDateTime(QDate(2026, 12, 1), QTime(0, 0))}));
        ui::ScriptedDialogsScope dialogs;
        Answered a;
        {
            forms::ModalHookScope hook([&](forms::Form& form) {
                auto* f = qobject_cast<dlgInputEx*>(&form);
                if (!f)
                    return;
                QApplication::processEvents();
                InputSubGrid* sub = f->SubGrid();
                a.shown = sub && sub->View() && sub->Model() == f->grdPage;
                if (!a.shown)
                    return;
                a.caption = f->Caption();
                a.typed = TypeInto(f->Field(QStringLiteral("JYCorp")), QStringLiteral("市质检站"));
                if (ControlItem* s = f->Field(QStringLiteral("JYState")))
                    s->SetText(inspection);
                if (ControlItem* d = f->Field(QStringLiteral("JYDate")))
                    d->SetText(QStringLiteral("2026-12-18"));
                grid::GridModel& g = *f->grdPage;
                // The line as the plan's execute fills it: the asset and its plan.
                const int row = sub->InsertRow();
                g.SetTextMatrix(row, g.ColIndex(QStringLiteral("ObjID")), QStringLiteral("1"));
                g.SetTextMatrix(row, g.ColIndex(QStringLiteral("RelID")), QStringLiteral("7"));
                g.SetTextMatrix(row, g.ColIndex(QStringLiteral("Code")), QStringLiteral("SB01"));
                g.SetTextMatrix(row, g.ColIndex(QStringLiteral("Name")), QStringLiteral("塔吊"));
                const int scrapped = sub->InsertRow();
                g.SetTextMatrix(scrapped, g.ColIndex(QStringLiteral("ObjID")), QStringLiteral("2"));
                g.SetTextMatrix(scrapped, g.ColIndex(QStringLiteral("Code")), QStringLiteral("SB02"));
                grid::GridView& v = *sub->View();
                v.setFocus();
                g.Select(row, g.ColIndex(QStringLiteral("Memo")));
                gridinput::TypeIntoCell(&v, QStringLiteral("ZS-9"));
                g.Select(row, g.ColIndex(QStringLiteral("JYResult")));
                gridinput::TypeIntoCell(&v, QStringLiteral("合格"));
                PressOK(*f, a);
            });
            addFor(6022, QStringLiteral("Equip_JYJLM"), 1);
        }
        const QString told = dialogs->messages().join(u'|') + ReadLog();
        QVERIFY2(a.shown && a.typed && a.clicked && !a.stillShown, qPrintable(told));
        QCOMPARE(a.caption, QStringLiteral("设备检验记录_增加"));
        QCOMPARE(Rows(QStringLiteral("Select M.JYCorp, M.JYState, D.ObjID, D.RelID, D.Memo, D.JYResult From Equip_JYJLM M "
                                     "Join Equip_JYJLD D On D.PID=M.ID Order By D.ObjID")),
                 QStringLiteral("市质检站|%1|1|7|ZS-9|合格;市质检站|%1|2|||").arg(inspection));
        // The plan moved on a year from the inspection day, later than a month away.
        QCOMPARE(Rows(QStringLiteral("Select DateL, DateN, JHState From Equip_JYJH Where ID=7")),
                 QStringLiteral("2026-12-18|2027-12-18|6"));
        QCOMPARE(Rows(QStringLiteral("Select UseState, JYState, JYResult, JYDateL, JYDateN From EquipMent "
                                     "Where ID=1")),
                 asset);
        QCOMPARE(Rows(QStringLiteral("Select UseState From EquipMent Where ID=2")), QStringLiteral("已报废"));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InstallBuiltModules();
    TstEquipPlanForms t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_equip_plan_forms.moc"
