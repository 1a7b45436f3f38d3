// The whole-table calculations on account sets of both kinds: scrapping at
// the end of the service life, rents of lent assets recomputed (not added),
// unit rows of an asset (bar codes, identifiers, refusals, a second run
// refused), completed years of age and service, the rental state of
// premises from the contracts running now, and the once-a-day run.
#include "../hotel/HotelSupport.h"
#include "../../TestSupport.h"
#include "platform/db/DbFixture.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "verticals/AutoCalc.h"

#include <QCoreApplication>
#include <QTest>

namespace {

QDateTime at(const QString& text)
{
    return text.size() > 10 ? QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"))
                            : QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0));
}

QVariant dateOrNull(const QString& text) { return text.isEmpty() ? QVariant(QMetaType(QMetaType::QDateTime)) : QVariant(at(text)); }

bool exec(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    if (c.Execute(sql, params))
        return true;
    QTest::qFail(qPrintable(c.LastError() + QStringLiteral(" in ") + sql), __FILE__, __LINE__);
    return false;
}

QString text(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    return hoteltest::text(c, sql, params);
}

// A column of every row, in ID order, "<null>" for a Null.
QStringList column(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    QStringList out;
    const db::RecordsetPtr rs = c.OpenRecordset(sql, params);
    if (!rs)
        return {QStringLiteral("<error ") + c.LastError() + QLatin1Char('>')};
    for (; !rs->Eof(); rs->MoveNext())
        out << (rs->IsNull(rs->FieldName(0)) ? QStringLiteral("<null>") : rs->Text(rs->FieldName(0)));
    return out;
}

void addKinds()
{
    QTest::addColumn<int>("kind");
}

} // namespace

class TestAutoCalc : public QObject {
    Q_OBJECT

    hoteltest::Sets m_sets;
    dbtest::Scratch m_scratch;

private slots:
    void cleanupTestCase() { m_sets.close(); }

    // ---- completed years --------------------------------------------------------------

    void completedYears_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("years");
        QTest::newRow("the day before the birthday") << "1990-06-15" << "2026-06-14" << 35;
        QTest::newRow("on the birthday") << "1990-06-15" << "2026-06-15" << 36;
        QTest::newRow("the day after") << "1990-06-15" << "2026-06-16" << 36;
        QTest::newRow("31 December, next New Year") << "2000-12-31" << "2001-01-01" << 0;
        QTest::newRow("29 February on 28 February") << "2000-02-29" << "2001-02-28" << 0;
        QTest::newRow("29 February on 1 March") << "2000-02-29" << "2001-03-01" << 1;
        QTest::newRow("a date ahead") << "2027-01-01" << "2026-06-15" << -1;
    }
    void completedYears()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, years);
        QCOMPARE(CompletedYears(QDate::fromString(from, Qt::ISODate), QDate::fromString(to, Qt::ISODate)), years);
    }

    // ---- scrapping -----------------------------------------------------------------------

    void scrapping_data()
    {
        addKinds();
        QTest::newRow("file") << int(db::KindFile);
        QTest::newRow("server") << int(db::KindServer);
    }
    void scrapping()
    {
        HOTEL_SET(c);
        exec(*c, QStringLiteral("Delete From EquipMent"));
        // ID, code, begin, years, state
        const QList<std::tuple<int, QString, QString, QVariant, QVariant>> assets{
            {1, "A1", "2019-03-01", 1.0, QStringLiteral("完好")},         // ends 2020-02-29: not yet on that day
            {2, "A2", "2019-02-28", 1.0, QStringLiteral("完好")},         // ends 2020-02-28: scrapped on 2020-02-29
            {3, "A3", "2019-08-01", 0.5, QStringLiteral("出库")},         // 182.5 days: over
            {4, "A4", "2010-01-01", 3.0, QVariant(QMetaType(QMetaType::QString))}, // no state: never
            {5, "A5", "", 3.0, QStringLiteral("完好")},                   // no begin date: never
            {6, "A6", "2010-01-01", QVariant(QMetaType(QMetaType::Double)), QStringLiteral("完好")}, // no life: never
            {7, "A7", "2010-01-01", 3.0, QStringLiteral("已报废")},       // scrapped before: not counted
        };
        for (const auto& [id, code, begin, years, state] : assets)
            exec(*c, QStringLiteral("Insert Into EquipMent (ID, Code, Name, BeginDate, UseYears, UseState) Values (?, ?, ?, ?, ?, ?)"),
                 {id, code, QStringLiteral("资产") + code, dateOrNull(begin), years, state});

        testsupport::FixedClock clock(at(QStringLiteral("2020-02-29 18:00")));
        ui::ScriptedDialogsScope dialogs;
        RunScrapExpiredAssets(*c);
        QCOMPARE(dialogs->messages(),
                 QStringList{QStringLiteral("自动报废成功，共报废 2个资产！\r\n[A2]资产A2\r\n[A3]资产A3")});
        QCOMPARE(column(*c, QStringLiteral("Select UseState From EquipMent Order By ID")),
                 (QStringList{"完好", "已报废", "已报废", "<null>", "完好", "完好", "已报废"}));

        // Right after: nothing left to scrap.
        dialogs->clear();
        RunScrapExpiredAssets(*c);
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("无有效的报废资产信息！")});

        // The next day the first asset's life is over too.
        testsupport::FixedClock next(at(QStringLiteral("2020-03-01 00:00")));
        AutoCalcOutcome o;
        QVERIFY(ScrapExpiredAssets(*c, &o).ok);
        QCOMPARE(o.count, 1);
        QCOMPARE(o.items, QStringList{QStringLiteral("[A1]资产A1")});
    }

    // ---- rents ---------------------------------------------------------------------------

    void rents_data() { scrapping_data(); }
    void rents()
    {
        HOTEL_SET(c);
        exec(*c, QStringLiteral("Delete From EquipMent"));
        exec(*c, QStringLiteral("Delete From Equip_IO"));
        exec(*c, QStringLiteral("Insert Into EquipMent (ID, Code, Name, DayRent) Values (1, 'R1', '吊车', 12.5)"));
        exec(*c, QStringLiteral("Insert Into EquipMent (ID, Code, Name, DayRent) Values (2, 'R2', '泵车', 0.3333)"));
        // ID, asset, kind, lent on, rent so far
        const QList<std::tuple<int, int, QString, QString, double>> moves{
            {1, 1, "借出", "2026-03-05 16:30", 999}, // ten day boundaries: 125, not added to 999
            {2, 1, "借出", "2026-03-15 08:00", 5},   // lent today: 0
            {3, 2, "借出", "2026-03-18", 0},         // ahead: negative
            {4, 1, "归还", "2026-03-01", 7},         // not lent: untouched
            {5, 2, "借出", "", 4},                   // no date: logged, left, the others go on
            {6, 2, "借出", "2026-02-13", 0},         // 30 days of 0.3333
        };
        for (const auto& [id, obj, kind, date, rent] : moves)
            exec(*c, QStringLiteral("Insert Into Equip_IO (ID, ObjID, ZCIOType, JCDate, SumRent) Values (?, ?, ?, ?, ?)"),
                 {id, obj, kind, dateOrNull(date), rent});
        testsupport::FixedClock clock(at(QStringLiteral("2026-03-15 09:00")));
        ui::ScriptedDialogsScope dialogs;
        RunCalcLentAssetRents(*c);
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("自动计算日租金成功，共有 4个资产！")});
        const QStringList expected{"125", "0", "-0.9999", "7", "4", "9.999"};
        const auto rents = [&] {
            QStringList out;
            for (const QString& v : column(*c, QStringLiteral("Select SumRent From Equip_IO Order By ID")))
                out << QString::number(rt::Val(v), 'g', 10);
            return out;
        };
        QCOMPARE(rents(), expected);
        // A second run recomputes: the same figures.
        RunCalcLentAssetRents(*c);
        QCOMPARE(rents(), expected);

        exec(*c, QStringLiteral("Delete From Equip_IO Where ZCIOType='借出'"));
        dialogs->clear();
        RunCalcLentAssetRents(*c);
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("无有效的资产借出信息！")});
    }

    // ---- unit rows -----------------------------------------------------------------------

    void unitRows_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("auth");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("barCodes");
        const QString ns = QStringLiteral("未提交/未通过");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "file" : "server";
            QTest::addRow("%s: three units", k) << kind << "A01" << 3.0 << ns << "自动生成，共有 3个资产！"
                                               << QStringList{"A01001", "A01002", "A01003"};
            QTest::addRow("%s: 2.5 to even 2", k) << kind << "B7" << 2.5 << ns << "自动生成，共有 2个资产！"
                                                 << QStringList{"B7001", "B7002"};
            QTest::addRow("%s: 3.5 to even 4", k) << kind << "C" << 3.5 << ns << "自动生成，共有 4个资产！"
                                                 << QStringList{"C001", "C002", "C003", "C004"};
            QTest::addRow("%s: none", k) << kind << "D" << 0.0 << ns << "自动生成，共有 0个资产！" << QStringList{};
            QTest::addRow("%s: negative", k) << kind << "E" << -1.0 << ns << "无有效生成资产！" << QStringList{};
            QTest::addRow("%s: not submitted only", k) << kind << "F" << 2.0 << "未提交"
                                                      << "只有未提交未审核状态才能做生成操作,切勿重复生成资产明细！"
                                                      << QStringList{};
            QTest::addRow("%s: no code", k) << kind << "" << 2.0 << ns << "资产编码不能为空！" << QStringList{};
        }
    }
    void unitRows()
    {
        HOTEL_SET(c);
        QFETCH(QString, code);
        QFETCH(double, amount);
        QFETCH(QString, auth);
        QFETCH(QString, message);
        QFETCH(QStringList, barCodes);
        db::Connection* sys = definitions();
        QVERIFY(sys);
        exec(*c, QStringLiteral("Delete From EquipMent"));
        exec(*c, QStringLiteral("Delete From Equip_ZCMX"));
        // A unit of another asset: the new identifiers follow the largest.
        exec(*c, QStringLiteral("Insert Into Equip_ZCMX (ID, ObjID, Code, BarCode, Amount) Values (41, 9, 'Z', 'Z001', 1)"));
        exec(*c, QStringLiteral("Insert Into EquipMent (ID, Code, Name, Amount, AuthStatus, Address, CKName) "
                                "Values (5, ?, '塔吊', ?, ?, '三号工地', '一号库')"),
             {code, amount, auth});
        ui::ScriptedDialogsScope dialogs;
        RunBuildAssetUnitRows(*c, *sys, 5, 5120);
        QCOMPARE(dialogs->messages(), QStringList{message});
        QCOMPARE(column(*c, QStringLiteral("Select BarCode From Equip_ZCMX Where ObjID=5 Order By ID")), barCodes);
        if (barCodes.isEmpty())
            return;
        QStringList ids, rows;
        for (int i = 0; i < barCodes.size(); ++i)
            ids << QString::number(42 + i);
        QCOMPARE(column(*c, QStringLiteral("Select ID From Equip_ZCMX Where ObjID=5 Order By ID")), ids);
        QCOMPARE(text(*c, QStringLiteral("Select Count(*) From Equip_ZCMX Where ObjID=5 And Code=? And Address='三号工地' "
                                         "And CKName='一号库' And Amount=1 And LYType='入库' And DBState='调拨中'"),
                      {code}),
                 QString::number(barCodes.size()));
        // The asset keeps its state; a second run is refused and adds nothing.
        QCOMPARE(text(*c, QStringLiteral("Select AuthStatus From EquipMent Where ID=5")), auth);
        dialogs->clear();
        RunBuildAssetUnitRows(*c, *sys, 5, 5120);
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("该资产已经生成过资产明细，切勿重复生成资产明细！")});
        QCOMPARE(column(*c, QStringLiteral("Select BarCode From Equip_ZCMX Where ObjID=5 Order By ID")), barCodes);
    }

    void unitRowsWithoutDefinitionOrAsset()
    {
        db::Connection* c = m_sets.get(db::KindFile);
        QVERIFY(c);
        db::Connection* sys = definitions();
        QVERIFY(sys);
        exec(*c, QStringLiteral("Delete From EquipMent"));
        exec(*c, QStringLiteral("Delete From Equip_ZCMX"));
        exec(*c, QStringLiteral("Insert Into EquipMent (ID, Code, Amount, AuthStatus) Values (5, 'A', 2, '未提交/未通过')"));
        AutoCalcOutcome o;
        // No definition row: a failure, nothing written.
        QVERIFY(!BuildAssetUnitRows(*c, *sys, 5, 5999, &o).ok);
        // No asset chosen, or none of that identifier: refused.
        QVERIFY(BuildAssetUnitRows(*c, *sys, 0, 5120, &o).ok);
        QCOMPARE(o.refusal, QStringLiteral("请选定资产！"));
        QVERIFY(BuildAssetUnitRows(*c, *sys, 77, 5120, &o).ok);
        QCOMPARE(o.refusal, QStringLiteral("请选定资产！"));
        QCOMPARE(text(*c, QStringLiteral("Select Count(*) From Equip_ZCMX")), QStringLiteral("0"));
    }

    // ---- employees -----------------------------------------------------------------------

    void employeeYears_data() { scrapping_data(); }
    void employeeYears()
    {
        HOTEL_SET(c);
        exec(*c, QStringLiteral("Delete From RS_Employee"));
        // ID, birthday, entry, state, stored years of service
        const QList<std::tuple<int, QString, QString, QString, QVariant>> staff{
            {1, "1990-06-15", "2016-06-16", "在职", 99},  // birthday today; entry anniversary tomorrow
            {2, "1990-06-16", "2016-06-15", "在职", 99},  // birthday tomorrow; entry anniversary today
            {3, "2000-12-31", "2025-12-31", "在职", 99},  // last year's New Year's Eve: no year yet
            {4, "1980-01-01", "2000-01-01", "离职", 7},   // left: keeps 7
            {5, "", "", "在职", 99},                      // no dates: empty
        };
        for (const auto& [id, born, entered, state, years] : staff)
            exec(*c, QStringLiteral("Insert Into RS_Employee (ID, Code, Name, Birthday, RZDate, ZZState, WorkYears, Age) "
                                    "Values (?, ?, ?, ?, ?, ?, ?, 50)"),
                 {id, QString::number(id), QStringLiteral("员工"), dateOrNull(born), dateOrNull(entered), state, years});
        testsupport::FixedClock clock(at(QStringLiteral("2026-06-15 10:00")));
        QVERIFY(CalcEmployeeYears(*c, nullptr).ok);
        const auto whole = [](QStringList l) {
            for (QString& v : l)
                if (v != QLatin1String("<null>"))
                    v = QString::number(rt::Val(v));
            return l;
        };
        QCOMPARE(whole(column(*c, QStringLiteral("Select Age From RS_Employee Order By ID"))),
                 (QStringList{"36", "35", "25", "46", "<null>"}));
        QCOMPARE(whole(column(*c, QStringLiteral("Select WorkYears From RS_Employee Order By ID"))),
                 (QStringList{"9", "10", "0", "7", "<null>"}));
    }

    // ---- premises ------------------------------------------------------------------------

    void premises_data() { scrapping_data(); }
    void premises()
    {
        HOTEL_SET(c);
        for (const char* t : {"HT_ZWB", "HT_ZLZW", "HTB"})
            exec(*c, QStringLiteral("Delete From ") + QLatin1String(t));
        // Premises and the state they hold before the run.
        const QList<std::pair<QString, QString>> premises{
            {"P1", "未租"}, // let out and rented in: 出租
            {"P2", "出租"}, // rented in only: 承租
            {"P3", "出租"}, // its contract ended: 未租
            {"P4", "承租"}, // its contract starts right now, not yet running: 未租
            {"P5", "未租"}, // a contract of another kind: 未租
        };
        int id = 0;
        for (const auto& [code, state] : premises)
            exec(*c, QStringLiteral("Insert Into HT_ZWB (ID, Code, Name, ZLState) Values (?, ?, ?, ?)"),
                 {++id, code, QStringLiteral("房产") + code, state});
        // contract, kind, from, to, premises
        const QList<std::tuple<int, int, QString, QString, QString>> contracts{
            {1, 1, "2026-01-01", "2027-01-01", "P1"},
            {2, -1, "2026-01-01", "2027-01-01", "P1"},
            {3, -1, "2026-05-01", "2026-08-01", "P2"},
            {4, 1, "2025-01-01", "2026-06-15", "P3"},
            {5, -1, "2026-06-15 10:00", "2027-01-01", "P4"},
            {6, 0, "2026-01-01", "2027-01-01", "P5"},
        };
        for (const auto& [cid, type, from, to, code] : contracts) {
            exec(*c, QStringLiteral("Insert Into HTB (ID, Code, Name, BeginDate, EndDate, HTSFType) Values (?, ?, ?, ?, ?, ?)"),
                 {cid, QStringLiteral("HT%1").arg(cid), QStringLiteral("租赁合同"), at(from), at(to), type});
            exec(*c, QStringLiteral("Insert Into HT_ZLZW (ID, ObjID, ZLCode) Values (?, ?, ?)"), {cid, cid, code});
        }
        testsupport::FixedClock clock(at(QStringLiteral("2026-06-15 10:00")));
        QVERIFY(CalcPremisesState(*c, nullptr).ok);
        QCOMPARE(column(*c, QStringLiteral("Select ZLState From HT_ZWB Order By ID")),
                 (QStringList{"出租", "承租", "未租", "未租", "未租"}));
    }

    // ---- once a day ----------------------------------------------------------------------

    void oncePerDay_data() { scrapping_data(); }
    void oncePerDay()
    {
        HOTEL_SET(c);
        exec(*c, QStringLiteral("Delete From RS_Employee"));
        exec(*c, QStringLiteral("Insert Into RS_Employee (ID, Code, Name, Birthday, Age) Values (1, '1', '员工', ?, 0)"),
             {at(QStringLiteral("1990-06-15"))});
        const auto age = [&] { return QString::number(rt::Val(text(*c, QStringLiteral("Select Age From RS_Employee")))); };
        const auto stored = [&] { return text(*c, QStringLiteral("Select Value From Pub_ParmSet Where Code='RSAutoCalcAge'")); };
        bool ran = false;
        {
            // The set comes with the code not run yet: the first browse runs.
            testsupport::FixedClock clock(at(QStringLiteral("2026-06-14 08:00")));
            QVERIFY(RunDailyCalc(*c, QStringLiteral("RS_Employee"), false, &ran).ok);
            QVERIFY(ran);
            QCOMPARE(age(), QStringLiteral("35"));
            QCOMPARE(stored(), QStringLiteral("2026-06-14"));
            // Again that day: nothing runs, what was changed since stays.
            exec(*c, QStringLiteral("Update RS_Employee Set Age=3"));
            QVERIFY(RunDailyCalc(*c, QStringLiteral("rs_employee"), false, &ran).ok);
            QVERIFY(!ran);
            QCOMPARE(age(), QStringLiteral("3"));
            // The command runs it all the same.
            ui::ScriptedDialogsScope dialogs;
            ProcAutoCalc(*c, QStringLiteral("RS_Employee"), true);
            QCOMPARE(age(), QStringLiteral("35"));
            QCOMPARE(dialogs->messages(),
                     QStringList{QStringLiteral("重算成功，请重新加载！\r\n注意：系统会每天自动计算一次，所以不必每次点击这个自动重算按钮！")});
        }
        {
            // The next day (the birthday) it runs at the first browse.
            testsupport::FixedClock clock(at(QStringLiteral("2026-06-15 00:05")));
            QVERIFY(RunDailyCalc(*c, QStringLiteral("RS_Employee"), false, &ran).ok);
            QVERIFY(ran);
            QCOMPARE(age(), QStringLiteral("36"));
            QCOMPARE(stored(), QStringLiteral("2026-06-15"));
            // A stored value that is no date counts as not run.
            exec(*c, QStringLiteral("Update Pub_ParmSet Set Value='gestern' Where Code='RSAutoCalcAge'"));
            QVERIFY(RunDailyCalc(*c, QStringLiteral("RS_Employee"), false, &ran).ok);
            QVERIFY(ran);
            // Without its row the code is added.
            exec(*c, QStringLiteral("Delete From Pub_ParmSet Where Code='HT_ZWBCalc'"));
            QVERIFY(RunDailyCalc(*c, QStringLiteral("HT_ZWB"), false, &ran).ok);
            QVERIFY(ran);
            QCOMPARE(text(*c, QStringLiteral("Select Value From Pub_ParmSet Where Code='HT_ZWBCalc'")),
                     QStringLiteral("2026-06-15"));
        }
        // Another table has no calculation: the command still reports, the
        // quiet run says nothing, and nothing is stored.
        ui::ScriptedDialogsScope dialogs;
        const QString before = text(*c, QStringLiteral("Select Count(*) From Pub_ParmSet"));
        ProcAutoCalc(*c, QStringLiteral("Pub_Customer"), false);
        QVERIFY(dialogs->messages().isEmpty());
        ProcAutoCalc(*c, QStringLiteral("Pub_Customer"), true);
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY(dialogs->messages().first().startsWith(QStringLiteral("重算成功")));
        QCOMPARE(text(*c, QStringLiteral("Select Count(*) From Pub_ParmSet")), before);
    }

    // The premises' states are put back and set again as one: when the
    // contracts cannot be read, every premises keeps the state it had, the
    // run fails and its day is not stored, so that the next browse tries again.
    void premisesUnreadable_data() { scrapping_data(); }
    void premisesUnreadable()
    {
        HOTEL_SET(c);
        exec(*c, QStringLiteral("Delete From HT_ZWB"));
        exec(*c, QStringLiteral("Insert Into HT_ZWB (ID, Code, Name, ZLState) Values (1, 'P1', '房产一', '出租'), "
                                "(2, 'P2', '房产二', '承租')"));
        exec(*c, QStringLiteral("Update Pub_ParmSet Set Value='2026-06-14' Where Code='HT_ZWBCalc'"));
        exec(*c, QStringLiteral("Drop View v_htzlb"));
        testsupport::FixedClock clock(at(QStringLiteral("2026-06-15 10:00")));
        bool ran = true;
        const Result r = RunDailyCalc(*c, QStringLiteral("HT_ZWB"), false, &ran);
        exec(*c, QStringLiteral("Create View v_htzlb As Select H.ID As ID, H.Code As Code, Z.ZLCode As ZLCode, "
                                "H.BeginDate As BeginDate, H.EndDate As EndDate, H.HTSFType As HTSFType "
                                "From HTB H Inner Join HT_ZLZW Z On Z.ObjID = H.ID"));
        QVERIFY(!r.ok);
        QVERIFY(!ran);
        QCOMPARE(column(*c, QStringLiteral("Select ZLState From HT_ZWB Order By ID")), (QStringList{"出租", "承租"}));
        QCOMPARE(text(*c, QStringLiteral("Select Value From Pub_ParmSet Where Code='HT_ZWBCalc'")),
                 QStringLiteral("2026-06-14"));
    }

private:
    // A system database holding the definition row 5120 of the unit table.
    db::Connection* definitions()
    {
        if (!m_sys) {
            m_sys = m_scratch.make(db::KindFile);
            if (!m_sys)
                return nullptr;
            if (!m_sys->Execute(QStringLiteral("Create Table DBTblList (ID INTEGER, tblName VARCHAR(50), AutoCode INTEGER, "
                                               "PreCode VARCHAR(50), DateField VARCHAR(50), Format VARCHAR(50))")) ||
                !m_sys->Execute(QStringLiteral("Insert Into DBTblList Values (5120, 'Equip_ZCMX', 0, '', '', '')")))
                return nullptr;
        }
        return m_sys.get();
    }
    std::unique_ptr<db::Connection> m_sys;
};

QTEST_GUILESS_MAIN(TestAutoCalc)
#include "tst_auto_calc.moc"
