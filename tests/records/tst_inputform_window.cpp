// The record input form as the operator meets it, on sets of both kinds:
// 客户资料's 增加 opens it laid out from the table's definition with a new
// code; the name typed into its generated text box and OK store the
// customer, whose row the list then shows; 修改 on that row opens it with
// the record's values, and OK writes the change into the row and the list.
// Closing it with changes asks, and a refused save keeps it open.
#include "../InputFormClicks.h"
#include "../PermSupport.h"
#include "../TestSupport.h"
#include "../bills/BillTestSupport.h"
#include "../bills/forms/FormTestSupport.h"
#include "app/Modules.h"
#include "browse/forms/dlgCustomer.h"
#include "browse/forms/InputSubGrid.h"
#include "browse/forms/dlgInputEx.h"
#include "controls/ControlItems.h"
#include "core/ErrorLog.h"
#include "core/Module.h"
#include "lookup/Lists.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "shell/CmdRouter.h"
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTest>
#include <QToolButton>

using namespace billtest;
using inputclicks::ClickTool;
using inputclicks::TypeInto;

namespace {

const QStringList kTables{QStringLiteral("Pub_Customer"), QStringLiteral("Pub_CusGroup")};

bool Fill()
{
    return Exec(QStringLiteral("Insert Into Pub_CusGroup (ID, ParentID, OrderNo, Code, Name, RelKey) Values "
                               "(1, 0, 1, '01', '全部', '1'), (2, 1, 2, '0101', '华东', '1,2')")) &&
           Exec(QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name, LinkMan, LinkCall) Values "
                               "(1, 2, 'KH0001', '华东商贸', '王建国', '021-1'), (2, 2, 'KH0002', '南城便利店', '陈小', '021-3')"));
}

QString ReadLog()
{
    QFile f(ErrorLogPath());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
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

int RowOf(const dlgCustomer& f, const QString& code)
{
    const grid::GridModel& g = *f.grdPage;
    const int c = g.ColIndex(QStringLiteral("Code"));
    for (int r = g.FixedRows(); c >= 0 && r < g.Rows(); ++r)
        if (g.TextMatrix(r, c) == code)
            return r;
    return -1;
}

// What one opening of the input form showed and did.
struct Opened {
    QString caption, code, name, linkCall, group, agio;
    bool typed = false, clicked = false, stillShown = false;
};

// Answers the next input form: notes what it shows, types the given
// fields with the keyboard and presses OK.
forms::ModalHook AnswerInputForm(Opened& seen, const QList<std::pair<const char*, QString>>& typing)
{
    return [&seen, typing](forms::Form& form) {
        auto* f = qobject_cast<dlgInputEx*>(&form);
        if (!f)
            return;
        QApplication::processEvents();
        seen.caption = f->Caption();
        auto text = [f](const char* key) {
            ControlItem* it = f->Field(QString::fromLatin1(key));
            return it ? it->Text() : QStringLiteral("<none>");
        };
        seen.code = text("Code");
        seen.name = text("Name");
        seen.linkCall = text("LinkCall");
        seen.group = text("GroupID");
        seen.agio = text("Agio");
        seen.typed = true;
        for (const auto& [key, value] : typing)
            seen.typed = TypeInto(f->Field(QString::fromLatin1(key)), value) && seen.typed;
        seen.clicked = ClickTool(*f, f->tbrTop, "OK");
        seen.stillShown = f->isVisible();
        if (f->isVisible())
            f->ProcCancel();
    };
}

// Types into the current cell of a grid view as the operator does: the
// first key opens the editor, the rest goes to it, Enter closes it.
void TypeIntoCell(grid::GridView& v, const QString& text)
{
    QTest::keyClicks(&v, text.left(1));
    if (text.size() > 1)
        QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
}

QString Cell(const grid::GridModel& g, int row, const char* key)
{
    const int c = g.ColIndex(QString::fromLatin1(key));
    return c >= 0 ? g.TextMatrix(row, c) : QStringLiteral("<no column>");
}

db::RecordsetPtr Customer(const QString& code)
{
    return Db().OpenRecordset(QStringLiteral("Select * From Pub_Customer Where Code=?"), {code});
}

} // namespace

class TstInputFormWindow : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    formtest::WindowProgram m_program;

    void open(int kind)
    {
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(Fill());
        InitSysParms();
        LoginUser().LoggedIn = true;
    }

    dlgCustomer* OpenCustomers()
    {
        if (const CommandTable::Entry* e = InstalledCommands().Find(1242))
            e->run(CommandCall{1242, QStringLiteral("客户资料"), CurrentSession(), nullptr});
        else
            WinCmdMsg(1242);
        const QList<dlgCustomer*> shown = LoadedBrowseForms();
        return shown.size() == 1 ? shown.first() : nullptr;
    }

private slots:
    void initTestCase() { m_program.Open(); }
    void cleanupTestCase()
    {
        UnloadBrowseForms();
        m_program.Close();
    }
    void cleanup() { UnloadBrowseForms(); }

    void addThenChangeThroughTheList_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("file") << int(db::KindFile);
        QTest::newRow("server") << int(db::KindServer);
    }
    void addThenChangeThroughTheList()
    {
        QFETCH(int, kind);
        open(kind);
        ui::ScriptedDialogsScope dialogs;
        dlgCustomer* list = OpenCustomers();
        QVERIFY2(list, qPrintable(dialogs->messages().join(u'|') + ReadLog()));
        QVERIFY(RowOf(*list, QStringLiteral("KH0001")) > 0);
        const int rowsBefore = list->grdPage->Rows();

        // 增加: a new code, the list's group, the name typed, OK.
        Opened added;
        {
            forms::ModalHookScope hook(AnswerInputForm(added, {{"Name", QStringLiteral("Harbour Trade")},
                                                               {"LinkCall", QStringLiteral("0571-88")}}));
            QVERIFY(list->tbrTop->ClickButton(QStringLiteral("Add")));
        }
        QVERIFY2(added.typed && added.clicked, qPrintable(dialogs->messages().join(u'|') + ReadLog()));
        QCOMPARE(added.caption, QStringLiteral("客户资料_增加"));
        QCOMPARE(added.code, QStringLiteral("KH0003"));
        QCOMPARE(added.name, QString());
        QVERIFY2(!added.stillShown, qPrintable(dialogs->messages().join(u'|') + ReadLog()));
        db::RecordsetPtr rs = Customer(QStringLiteral("KH0003"));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Text(QStringLiteral("Name")), QStringLiteral("Harbour Trade"));
        QCOMPARE(rs->Text(QStringLiteral("LinkCall")), QStringLiteral("0571-88"));
        const long newID = rs->Value(QStringLiteral("ID")).toInt();
        QVERIFY(newID > 2);
        // 折扣 left empty: the nullable column keeps Null, not 0.
        QCOMPARE(added.agio, QString());
        QVERIFY2(rs->IsNull(QStringLiteral("Agio")), qPrintable(rs->Text(QStringLiteral("Agio"))));
        QCOMPARE(list->grdPage->Rows(), rowsBefore + 1);
        const int row = RowOf(*list, QStringLiteral("KH0003"));
        QVERIFY(row > 0);
        // The list's current record is the new one.
        QCOMPARE(list->grdPage->Row(), row);
        QCOMPARE(list->mlngCurID, newID);
        QCOMPARE(list->grdPage->TextMatrix(row, list->grdPage->ColIndex(QStringLiteral("Name"))),
                 QStringLiteral("Harbour Trade"));

        // 修改 on that row: its values shown, the telephone typed over, OK.
        Opened changed;
        {
            forms::ModalHookScope hook(AnswerInputForm(changed, {{"LinkCall", QStringLiteral("0571-99")}}));
            QVERIFY(list->tbrTop->ClickButton(QStringLiteral("Edit")));
        }
        QVERIFY2(changed.typed && changed.clicked && !changed.stillShown,
                 qPrintable(dialogs->messages().join(u'|') + ReadLog()));
        QCOMPARE(changed.caption, QStringLiteral("客户资料_修改"));
        QCOMPARE(changed.code, QStringLiteral("KH0003"));
        QCOMPARE(changed.name, QStringLiteral("Harbour Trade"));
        QCOMPARE(changed.linkCall, QStringLiteral("0571-88"));
        rs = Customer(QStringLiteral("KH0003"));
        QCOMPARE(rs->Text(QStringLiteral("LinkCall")), QStringLiteral("0571-99"));
        QCOMPARE(list->grdPage->Rows(), rowsBefore + 1);
        QCOMPARE(list->grdPage->TextMatrix(row, list->grdPage->ColIndex(QStringLiteral("LinkCall"))),
                 QStringLiteral("0571-99"));
        // The detail pane shows the record as saved.
        QVERIFY(list->mCtrlItems);
        ControlItem* tel = list->mCtrlItems->GetItem(QStringLiteral("LinkCall"));
        QVERIFY(tel);
        QCOMPARE(tel->Text(), QStringLiteral("0571-99"));
    }

    // 设备出库 through its command: the sheet's lines are edited in the
    // embedded sub-record grid, a quantity over the stock is refused with
    // the reason, OK stores the sheet with its two lines in one go and the
    // equipment's quantities are counted again inside the save.
    void assetIssueSheet_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("file") << int(db::KindFile);
        QTest::newRow("server") << int(db::KindServer);
    }
    void assetIssueSheet()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind,
                             (QStringList{QStringLiteral("EquipMent"), QStringLiteral("Equip_IOM"), QStringLiteral("Equip_IOD"),
                                          QStringLiteral("Equip_ZCIO")}));
        // Figures stored stale: the save's recount from the posted asset movements corrects them.
        QVERIFY(Exec(QStringLiteral(
            "Insert Into EquipMent (ID, GroupID, Code, Name, AmountDJ, Amount, AmountIn, AmountOut, AmountKC, UseState) Values "
            "(1, 0, 'SB01', '挖掘机', 3, 3, 9, 9, 9, '完好'), (2, 0, 'SB02', '吊车', 1, 1, 9, 9, 9, '完好')")));
        QVERIFY(Exec(QStringLiteral("Insert Into Equip_ZCIO (ID, ObjID, ZCIOType, CWCode, AmountEx) Values "
                                    "(1, 1, '入库', 'C1', 3), (2, 1, '出库', 'C2', 1), (3, 2, '入库', 'C3', 1)")));
        InitSysParms();
        LoginUser().LoggedIn = true;
        ui::ScriptedDialogsScope dialogs;
        bool shown = false, refused = false, clicked = false, stillShown = true;
        QString afterRefusal;
        forms::ModalHookScope hook([&](forms::Form& form) {
            auto* f = qobject_cast<dlgInputEx*>(&form);
            if (!f)
                return;
            QApplication::processEvents();
            InputSubGrid* sub = f->SubGrid();
            shown = sub && sub->isVisible() && sub->View() && sub->View()->isVisible() && sub->Model() == f->grdPage;
            if (!shown)
                return;
            if (ControlItem* kindBox = f->Field(QStringLiteral("ZCIOType")))
                kindBox->SetText(QStringLiteral("出库"));
            grid::GridModel& g = *f->grdPage;
            // Two lines as the equipment picker fills them.
            const QList<QStringList> lines{{"1", "SB01", "挖掘机", "3", "3"}, {"2", "SB02", "吊车", "1", "1"}};
            for (const QStringList& l : lines) {
                const int row = sub->InsertRow();
                const char* keys[] = {"ObjID", "Code", "Name", "Amount", "AmountKC"};
                for (int i = 0; i < 5; ++i)
                    g.SetTextMatrix(row, g.ColIndex(QString::fromLatin1(keys[i])), l[i]);
            }
            grid::GridView& v = *sub->View();
            v.setFocus();
            const int first = g.FixedRows();
            g.Select(first, g.ColIndex(QStringLiteral("AmountEx")));
            TypeIntoCell(v, QStringLiteral("5"));
            refused = dialogs->messages().join(u'|').contains(QStringLiteral("本次出库不能大于 (3)"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QApplication::processEvents();
            afterRefusal = Cell(g, first, "AmountEx");
            g.Select(first, g.ColIndex(QStringLiteral("AmountEx")));
            TypeIntoCell(v, QStringLiteral("2"));
            g.Select(first + 1, g.ColIndex(QStringLiteral("AmountEx")));
            TypeIntoCell(v, QStringLiteral("1"));
            clicked = ClickTool(*f, f->tbrTop, "OK");
            stillShown = f->isVisible();
            if (f->isVisible())
                f->ProcCancel();
        });
        const CommandTable::Entry* e = InstalledCommands().Find(1205);
        QVERIFY(e);
        e->run(CommandCall{1205, QStringLiteral("设备出库"), CurrentSession(), nullptr});
        const QString told = dialogs->messages().join(u'|') + ReadLog();
        QVERIFY2(shown, qPrintable(told));
        QVERIFY2(refused, qPrintable(told));
        QVERIFY2(afterRefusal.isEmpty() || rt::Val(afterRefusal) == 0, qPrintable(afterRefusal));
        QVERIFY2(clicked && !stillShown, qPrintable(told));
        db::RecordsetPtr head = Db().OpenRecordset(QStringLiteral("Select ID From Equip_IOM"));
        QVERIFY(head && !head->Eof());
        const qlonglong id = head->Value(QStringLiteral("ID")).toLongLong();
        db::RecordsetPtr rs = Db().OpenRecordset(
            QStringLiteral("Select ObjID, AmountEx From Equip_IOD Where PID=? Order By ObjID"), {id});
        QStringList stored;
        for (; rs && !rs->Eof(); rs->MoveNext())
            stored << rs->Text(QStringLiteral("ObjID")) + QLatin1Char('=') + QString::number(rt::Val(rs->Text(QStringLiteral("AmountEx"))));
        QCOMPARE(stored.join(u','), QStringLiteral("1=2,2=1"));
        // The equipment's quantities follow the stored lines.
        rs = Db().OpenRecordset(QStringLiteral("Select ID, AmountOut, AmountKC From EquipMent Order By ID"));
        QStringList figures;
        for (; rs && !rs->Eof(); rs->MoveNext())
            figures << QStringLiteral("%1:%2/%3").arg(rs->Text(QStringLiteral("ID")))
                           .arg(rt::Val(rs->Text(QStringLiteral("AmountOut"))))
                           .arg(rt::Val(rs->Text(QStringLiteral("AmountKC"))));
        QCOMPARE(figures.join(u','), QStringLiteral("1:1/2,2:0/1"));
    }

    // The close box after a change asks; a save that fails (a required
    // field left empty) keeps the form open and still marked changed, so
    // the next close asks again; No closes without writing.
    void closingAsksUntilSaved()
    {
        open(db::KindFile);
        ui::ScriptedDialogsScope dialogs;
        dlgCustomer* list = OpenCustomers();
        QVERIFY(list);
        bool askedTwice = false, stayedOpen = false;
        forms::ModalHookScope hook([&](forms::Form& form) {
            auto* f = qobject_cast<dlgInputEx*>(&form);
            if (!f)
                return;
            TypeInto(f->Field(QStringLiteral("LinkCall")), QStringLiteral("123"));
            dialogs->QueueMsgResult(ui::vbYes); // save: refused, Name is empty
            f->close();
            QApplication::processEvents();
            stayedOpen = f->isVisible() && f->State().Changed;
            dialogs->QueueMsgResult(ui::vbNo);  // discard
            f->close();
            QApplication::processEvents();
            askedTwice = dialogs->messages().count(QStringLiteral("单据已经改变，是否保存当前单据?")) == 2;
            if (f->isVisible())
                f->ProcCancel();
        });
        QVERIFY(list->tbrTop->ClickButton(QStringLiteral("Add")));
        QVERIFY2(stayedOpen, qPrintable(dialogs->messages().join(u'|')));
        QVERIFY2(askedTwice, qPrintable(dialogs->messages().join(u'|')));
        QVERIFY(dialogs->messages().join(u'|').contains(QStringLiteral("不能为空")));
        QVERIFY(Customer(QStringLiteral("KH0003"))->Eof());
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The modules of the program, as its start installs them.
    InstallBuiltModules();
    TstInputFormWindow t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_inputform_window.moc"
