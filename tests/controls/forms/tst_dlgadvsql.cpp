// The advanced search dialog driven as a window: it is opened over the
// searchable columns of a grid type, the operator fills its controls, and
// the condition it hands back is run against a table on both database kinds.
#include "controls/SettingsHome.h"
#include "controls/MenuClickSupport.h"
#include "controls/DateRange.h"
#include "TestSupport.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "controls/forms/dlgAdvSql.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SysDb.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include "platform/forms/Form.h"
#include "platform/forms/Intrinsics.h"
#include "platform/ui/Dialogs.h"
#include <QDir>
#include <QTest>

using namespace testsupport;

namespace {

constexpr int kGridType = 9120;     // Name, Kind, Amount, BillDate, GroupID
constexpr int kEmptyGridType = 9121; // its columns are all hidden from search

// The searchable columns, as the definitions of a list give them.
void AddDefinitions(db::Connection& sys)
{
    QVERIFY(sys.Execute(QStringLiteral("INSERT INTO DBTblList (ID, GridType, lblWidth, ColWidth, RowHeight, SpaceColWidth, "
                                       "SpaceRowHeight) VALUES (?, ?, 1000, 2000, 300, 100, 60)"),
                        {kGridType, kGridType}));
    QVERIFY(sys.Execute(QStringLiteral("INSERT INTO DBTblList (ID, GridType, lblWidth, ColWidth, RowHeight, SpaceColWidth, "
                                       "SpaceRowHeight) VALUES (?, ?, 1000, 2000, 300, 100, 60)"),
                        {kEmptyGridType, kEmptyGridType}));
    const QString row = QStringLiteral("INSERT INTO GridDisp (ID, GridType, OrderNo, [Key], Caption, DataType, SQLFlag) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?)");
    const QList<QVariantList> rows = {
        {126001, kGridType, 1, "Name", "名称", 8, 1},    {126002, kGridType, 2, "Kind", "类别", 3, 0},
        {126003, kGridType, 3, "Amount", "金额", 5, 1},  {126004, kGridType, 4, "BillDate", "日期", 7, 1},
        {126005, kGridType, 5, "GroupID", "分组", 8, 1}, {126006, kGridType, 6, "KindID", "类型", 8, 1},
        {126010, kEmptyGridType, 1, "Name", "名称", 8, 0},
    };
    for (const QVariantList& r : rows)
        QVERIFY2(sys.Execute(row, r), qPrintable(sys.LastError()));
}

// The searched table, with rows before, in and after this year.
bool AddData(db::Connection& c)
{
    const char* const sql[] = {
        "CREATE TABLE T (ID INTEGER, Name VARCHAR(50), Amount FLOAT, BillDate DATETIME, GroupID INTEGER, KindID INTEGER)",
        "INSERT INTO T VALUES (1, 'ab', 150, #2026-03-05#, 1, 1)",
        "INSERT INTO T VALUES (2, 'xaby', 50, #2026-04-01#, 2, 2)",
        "INSERT INTO T VALUES (3, 'ab', 300, #2025-12-31 18:00:00#, 1, 1)",
        "INSERT INTO T VALUES (4, 'cab', 120, #2030-01-01#, 2, 2)",
        "INSERT INTO T VALUES (5, 'a_b', 500, #2026-06-01#, 1, 2)",
        "CREATE TABLE TG (ID INTEGER, Name VARCHAR(50), OrderNo INTEGER)",
        "INSERT INTO TG VALUES (1, '华东', 2), (2, '华北', 1)",
    };
    for (const char* s : sql)
        if (!c.Execute(QString::fromUtf8(s))) {
            qWarning() << c.LastError() << s;
            return false;
        }
    return true;
}

QList<int> Ids(db::Connection& c, const QString& cond)
{
    QList<int> out;
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select ID From T Where 1=1") + cond + QStringLiteral(" Order By ID"));
    if (!rs) {
        qWarning() << c.LastError() << cond;
        return {-1};
    }
    for (; !rs->Eof(); rs->MoveNext())
        out << rs->Value(0).toInt();
    return out;
}

ControlItem* Item(dlgAdvSql& d, const char* key) { return d.mCtrlItems->GetItem(QString::fromLatin1(key)); }

// The operator puts the focus on a control (its list loads) and picks the entry.
void Choose(dlgAdvSql& d, const char* key, const QString& entry)
{
    ControlItem* item = Item(d, key);
    QVERIFY2(item && item->cmbBox, key);
    QVERIFY(d.SetFocusTo(item->mCtrl));
    forms::ComboBox* c = item->cmbBox;
    for (int i = 0; i < c->ListCount(); ++i)
        if (c->List(i) == entry) {
            c->SetListIndex(i);
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no entry %1 in %2").arg(entry, QString::fromLatin1(key))));
}

QStringList Entries(ControlItem* item)
{
    QStringList out;
    for (int i = 0; i < item->cmbBox->ListCount(); ++i)
        out << item->cmbBox->List(i);
    return out;
}

// Saves what the window shows when VELBO_TEST_SHOTS names a folder.
void Shot(QWidget& w, const QString& name)
{
    const QString dir = qEnvironmentVariable("VELBO_TEST_SHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    w.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

class TstDlgAdvSql : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<SettingsHome> m_settings;
    dbtest::Scratch m_scratch;

    bool openSet(int kind)
    {
        std::unique_ptr<db::Connection> c = m_scratch.make(kind);
        if (!c || !AddData(*c)) return false;
        gDbAdoRef() = std::move(c);
        return true;
    }

    // Opens the dialog modally; the hook plays the operator.
    void run(dlgAdvSql& d, int gridType, const std::function<void(dlgAdvSql&)>& operatorSteps,
             const QString& groupTable = QStringLiteral("TG"))
    {
        db::RecordsetPtr shape = gDbAdo() ? gDbAdo()->OpenRecordset(QStringLiteral("Select * From T Where 1=-1")) : nullptr;
        d.Init(gridType, 777, shape, groupTable);
        forms::ModalHookScope hook([&](forms::Form& f) {
            auto* dlg = qobject_cast<dlgAdvSql*>(&f);
            QVERIFY(dlg);
            operatorSteps(*dlg);
            if (dlg->IsShown()) dlg->Unload(forms::vbFormControlMenu);
        });
        d.Show(forms::vbModal);
        QVERIFY(!d.IsShown());
    }

private slots:
    void initTestCase()
    {
        m_folder = std::make_unique<ProgramFolder>(true);
        m_settings = std::make_unique<SettingsHome>();
        QVERIFY(OpenDbSys());
        AddDefinitions(*gDbSys());
    }
    void cleanupTestCase()
    {
        gDbAdoRef().reset();
        CloseSysDbs();
        m_settings.reset();
        m_folder.reset();
    }

    // The example of a list with a text, a number and a date column: typed
    // text with fuzzy search, a lower bound, a period preset; the condition
    // runs on both kinds.
    void operatorBuildsACondition_data() { dbtest::AddKindRows(); }
    void operatorBuildsACondition()
    {
        QFETCH(int, kind);
        if (kind == db::KindServer && !dbtest::TestServer().ok) QSKIP("VELBO_TEST_PG not set");
        QVERIFY(openSet(kind));
        FixedClock clock(QDateTime(QDate(2026, 12, 10), QTime(9, 30)));
        SaveRegSetting(QStringLiteral("dlgAdvSqlchkSelType"), 0);
        dlgAdvSql d;
        run(d, kGridType, [](dlgAdvSql& dlg) {
            QCOMPARE(dlg.Caption(), QStringLiteral("高级查询"));
            QCOMPARE(dlg.chkSelType->Value(), 0);
            QStringList keys;
            for (const ControlItem* i : dlg.mCtrlItems->Items())
                keys << i->FieldName;
            QCOMPARE(keys, (QStringList{"Name", "Amountstart", "Amountend", "BillDate", "BillDatestart", "BillDateend",
                                        "GroupID", "KindID"}));
            QCOMPARE(Item(dlg, "GroupID")->Text(), QStringLiteral("所有"));
            QVERIFY(dlg.SetFocusTo(Item(dlg, "Name")->mCtrl));
            QCOMPARE(Item(dlg, "Name")->cmbBox->List(0), QStringLiteral("所有"));
            QCOMPARE(Item(dlg, "Name")->Text(), QStringLiteral("所有"));
            Item(dlg, "Name")->SetText(QStringLiteral("ab"));
            dlg.chkSelType->OperatorClick();
            Item(dlg, "Amountstart")->SetText(QStringLiteral("100"));
            Choose(dlg, "BillDate", QStringLiteral("本年至今"));
            QCOMPARE(Entries(Item(dlg, "BillDate")), (QStringList{"所有", "本年至今", "本月至今", "自定义"}));
            QCOMPARE(Item(dlg, "BillDatestart")->dtp->DateTime(), QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
            QCOMPARE(Item(dlg, "BillDateend")->dtp->DateTime(), QDateTime(QDate(2026, 12, 10), QTime(23, 59, 59)));
            Shot(dlg, QStringLiteral("advsql-filled"));
            QVERIFY(dlg.tbrTop->ClickButton(QStringLiteral("OK")));
        });
        QCOMPARE(d.mRet, 1L);
        QCOMPARE(d.GetMsgID(), 777L);
        QCOMPARE(d.mstrSqlCont, QStringLiteral(" and Name like '%ab%' Escape '!' and Amount>=100"
                                               " and BillDate>=#2026-01-01# and BillDate<=#2026-12-10 23:59:59#"));
        QCOMPARE(Ids(*gDbAdo(), d.mstrSqlCont), (QList<int>{1}));
        // The browse form's turn of "#" into "'" for the server still gives valid bounds.
        QString serverText = d.mstrSqlCont;
        serverText.replace(u'#', u'\'');
        QCOMPARE(Ids(*gDbAdo(), serverText), (QList<int>{1}));
        // The tick is kept for the next opening.
        QCOMPARE(GetRegSetting(QStringLiteral("dlgAdvSqlchkSelType"), 0).toInt(), 1);
    }

    // A range left at "所有", or set back to it, restricts nothing; so do
    // the other untouched controls. Cancel and the close box after an OK
    // give 2 and no text.
    void untouchedAndCancelled()
    {
        QVERIFY(openSet(db::KindFile));
        FixedClock clock(QDateTime(QDate(2026, 12, 10), QTime(9, 30)));
        dlgAdvSql& d = *dlgAdvSql::instance();
        run(d, kGridType, [](dlgAdvSql& dlg) {
            Shot(dlg, QStringLiteral("advsql-opened"));
            QVERIFY(dlg.tbrTop->ClickButton(QStringLiteral("OK")));
        });
        QCOMPARE(d.mRet, 1L);
        QCOMPARE(d.mstrSqlCont, QString());
        QCOMPARE(Ids(*gDbAdo(), d.mstrSqlCont), (QList<int>{1, 2, 3, 4, 5}));

        run(d, kGridType, [](dlgAdvSql& dlg) {
            Choose(dlg, "BillDate", QStringLiteral("本月至今"));
            Choose(dlg, "BillDate", QStringLiteral("所有"));
            QVERIFY(dlg.tbrTop->ClickButton(QStringLiteral("OK")));
        });
        QCOMPARE(d.mstrSqlCont, QString());

        // A picker the operator moves while the range shows "所有" is a bound.
        run(d, kGridType, [](dlgAdvSql& dlg) {
            Item(dlg, "BillDatestart")->dtp->SetValue(QStringLiteral("2026-04-01"));
            QVERIFY(dlg.tbrTop->ClickButton(QStringLiteral("OK")));
        });
        QCOMPARE(d.mstrSqlCont, QStringLiteral(" and BillDate>=#2026-04-01#"));
        QCOMPARE(Ids(*gDbAdo(), d.mstrSqlCont), (QList<int>{2, 4, 5}));

        run(d, kGridType, [](dlgAdvSql& dlg) {
            Item(dlg, "Amountend")->SetText(QStringLiteral("10"));
            QVERIFY(dlg.tbrTop->ClickButton(QStringLiteral("Cancel")));
        });
        QCOMPARE(d.mRet, 2L);
        QCOMPARE(d.mstrSqlCont, QString());
        run(d, kGridType, [](dlgAdvSql& dlg) { Item(dlg, "Amountend")->SetText(QStringLiteral("10")); }); // close box
        QCOMPARE(d.mRet, 2L);
        QCOMPARE(d.mstrSqlCont, QString());
        // Set and Design do nothing.
        run(d, kGridType, [](dlgAdvSql& dlg) {
            QVERIFY(dlg.tbrTop->ClickButton(QStringLiteral("Set")));
            QVERIFY(dlg.tbrTop->ClickButton(QStringLiteral("Design")));
            QVERIFY(dlg.IsShown());
            QVERIFY(dlg.tbrTop->ClickButton(QStringLiteral("OK")));
        });
        QCOMPARE(d.mRet, 1L);
    }

    // Lists: the group combo reads the group table on its first focus; a
    // numeric field compares the chosen entry's code, a text field the text
    // (a quote in it stays a literal); without a group table the group combo
    // keeps its single "所有".
    void listsAndCodes_data() { dbtest::AddKindRows(); }
    void listsAndCodes()
    {
        QFETCH(int, kind);
        if (kind == db::KindServer && !dbtest::TestServer().ok) QSKIP("VELBO_TEST_PG not set");
        QVERIFY(openSet(kind));
        SaveRegSetting(QStringLiteral("dlgAdvSqlchkSelType"), 0);
        dlgAdvSql d;
        run(d, kGridType, [](dlgAdvSql& dlg) {
            Choose(dlg, "GroupID", QStringLiteral("华东"));
            QCOMPARE(Entries(Item(dlg, "GroupID")), (QStringList{"所有", "华北", "华东"}));
            // A second focus keeps the choice.
            QVERIFY(dlg.SetFocusTo(Item(dlg, "Name")->mCtrl));
            QVERIFY(dlg.SetFocusTo(Item(dlg, "GroupID")->mCtrl));
            QCOMPARE(Item(dlg, "GroupID")->Text(), QStringLiteral("华东"));
            // Typed into a numeric field's list without choosing: no term.
            QVERIFY(dlg.SetFocusTo(Item(dlg, "KindID")->mCtrl));
            Item(dlg, "KindID")->SetText(QStringLiteral("2"));
            Item(dlg, "Name")->SetText(QStringLiteral("a'b"));
            QVERIFY(dlg.tbrTop->ClickButton(QStringLiteral("OK")));
        });
        QCOMPARE(d.mstrSqlCont, QStringLiteral(" and Name='a''b' and GroupID=1"));
        QCOMPARE(Ids(*gDbAdo(), d.mstrSqlCont), QList<int>());

        run(d, kGridType, [](dlgAdvSql& dlg) {
            Choose(dlg, "GroupID", QStringLiteral("华北"));
            Item(dlg, "Name")->SetText(QStringLiteral("a_b"));
            QVERIFY(dlg.tbrTop->ClickButton(QStringLiteral("OK")));
        });
        QCOMPARE(Ids(*gDbAdo(), d.mstrSqlCont), QList<int>());
        run(d, kGridType, [](dlgAdvSql& dlg) {
            dlg.chkSelType->OperatorClick(); // fuzzy: the "_" matches itself only
            Item(dlg, "Name")->SetText(QStringLiteral("a_b"));
            QVERIFY(dlg.tbrTop->ClickButton(QStringLiteral("OK")));
        });
        QCOMPARE(d.mstrSqlCont, QStringLiteral(" and Name like '%a!_b%' Escape '!'"));
        QCOMPARE(Ids(*gDbAdo(), d.mstrSqlCont), (QList<int>{5}));

        run(
            d, kGridType,
            [](dlgAdvSql& dlg) {
                QCOMPARE(dlg.chkSelType->Value(), 1); // kept from the last opening
                QVERIFY(dlg.SetFocusTo(Item(dlg, "GroupID")->mCtrl));
                QCOMPARE(Entries(Item(dlg, "GroupID")), QStringList{"所有"});
                QVERIFY(dlg.tbrTop->ClickButton(QStringLiteral("OK")));
            },
            QString());
        QCOMPARE(d.mstrSqlCont, QString());
    }

    // A grid type without searchable columns: only the tool bar and the
    // check box; OK gives the empty condition. The window's place is kept
    // per grid type.
    void noSearchableColumns()
    {
        QVERIFY(openSet(db::KindFile));
        dlgAdvSql d;
        run(d, kEmptyGridType, [](dlgAdvSql& dlg) {
            QCOMPARE(dlg.mCtrlItems->Count(), 0);
            dlg.Move(600, 900, 8000, 5000);
            QVERIFY(dlg.tbrTop->ClickButton(QStringLiteral("OK")));
        });
        QCOMPARE(d.mRet, 1L);
        QCOMPARE(d.mstrSqlCont, QString());
        dlgAdvSql other;
        run(other, kEmptyGridType, [](dlgAdvSql& dlg) {
            QCOMPARE(dlg.Width(), 8000);
            QCOMPARE(dlg.Height(), 5000);
        });
    }

    // The period menu of the tool bar, picked with the mouse: an accounting
    // quarter of a year that begins in April sets the date range, which
    // the condition then holds; 所有 takes the range away again.
    void periodMenuSetsTheRange_data() { dbtest::AddKindRows(); }
    void periodMenuSetsTheRange()
    {
        QFETCH(int, kind);
        if (kind == db::KindServer && !dbtest::TestServer().ok) QSKIP("VELBO_TEST_PG not set");
        QVERIFY(openSet(kind));
        FixedClock clock(QDateTime(QDate(2026, 5, 20), QTime(9, 30)));
        AccountingStartMonth() = 4;
        dlgAdvSql d;
        run(d, kGridType, [](dlgAdvSql& dlg) {
            QStringList offered;
            QVERIFY(menutest::ClickMenuEntry(&dlg, QStringLiteral("期间"), QStringLiteral("会计本季"), &offered));
            QCOMPARE(offered, DateRangeTexts());
            QCOMPARE(Item(dlg, "BillDatestart")->dtp->DateTime(), QDateTime(QDate(2026, 4, 1), QTime(0, 0)));
            QCOMPARE(Item(dlg, "BillDateend")->dtp->DateTime(), QDateTime(QDate(2026, 6, 30), QTime(23, 59, 59)));
            QCOMPARE(Item(dlg, "BillDate")->Text(), QStringLiteral("会计本季"));
            Shot(dlg, QStringLiteral("advsql-period"));
            QVERIFY(dlg.tbrTop->ClickButton(QStringLiteral("OK")));
        });
        AccountingStartMonth() = 1;
        QCOMPARE(d.mstrSqlCont, QStringLiteral(" and BillDate>=#2026-04-01# and BillDate<=#2026-06-30 23:59:59#"));
        QCOMPARE(Ids(*gDbAdo(), d.mstrSqlCont), (QList<int>{2, 5}));
        run(d, kGridType, [](dlgAdvSql& dlg) {
            QVERIFY(menutest::ClickMenuEntry(&dlg, QStringLiteral("期间"), QStringLiteral("上年")));
            QVERIFY(menutest::ClickMenuEntry(&dlg, QStringLiteral("期间"), QStringLiteral("所有")));
            QVERIFY(dlg.tbrTop->ClickButton(QStringLiteral("OK")));
        });
        QCOMPARE(d.mstrSqlCont, QString());
    }

    // The dialog's own required-field check and its "所有" choice.
    void ownChecks()
    {
        QVERIFY(openSet(db::KindFile));
        FixedClock clock(QDateTime(QDate(2026, 12, 10), QTime(9, 30)));
        dlgAdvSql d;
        run(d, kGridType, [](dlgAdvSql& dlg) {
            ui::ScriptedDialogsScope dialogs;
            Item(dlg, "Name")->SetText(QString());
            QVERIFY(!dlg.IsValidData()); // "name" is on the dialog and empty
            QCOMPARE(dialogs->messages(), QStringList{"名称不能为空"});
            Item(dlg, "Name")->SetText(QStringLiteral("x"));
            QVERIFY(dlg.IsValidData());
            forms::DTPicker a, b;
            dlg.DateComboSelect(QStringLiteral("本年至今"), &a, &b);
            const QDateTime before = a.DateTime();
            QCOMPARE(b.DateTime(), before);
            dlg.DateComboSelect(QStringLiteral("所有"), &a, &b);
            QCOMPARE(a.DateTime().date(), QDate(1900, 1, 1));
            QCOMPARE(b.DateTime(), QDateTime(QDate(2026, 12, 11), QTime(0, 0)));
            dlg.SetControlText(QStringLiteral("ignored"), 5); // no current field: nothing
            QCOMPARE(Item(dlg, "Name")->Text(), QStringLiteral("x"));
        });
    }
};

QTEST_MAIN(TstDlgAdvSql)
#include "tst_dlgadvsql.moc"
