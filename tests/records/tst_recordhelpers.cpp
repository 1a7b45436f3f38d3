// The record helpers around the browse form: the hospitality command → bill
// type map, the pickers' set-ups of the browse form (with the member switch),
// the detail text of a record, the equipment issued to a project, the
// duplicate finder.
#include "TestSupport.h"
#include "controls/ValueLists.h"
#include "core/Session.h"
#include "core/SoftParm.h"
#include "grids/GridDisp.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "records/RecordOpsHotel.h"
#include "records/RecordPickers.h"
#include <QFile>
#include <QTemporaryDir>

namespace {

// A picker plan as text: "Init 2", "SetParm 0 客户", … and the owner.
QStringList planText(const PickerPlan& p)
{
    // The kind of a call indexes this table directly, so the order here has to follow the values
    // of the kind; a kind without an entry would read past the end of the array.
    static const char* names[] = {"Init",      "InitEx",      "SetParm",      "SetHideToolBar", "SetShowProp",
                                  "SetShowNav", "SetShowTree", "SetMulInsert", "SetSqlCont"};
    QStringList out;
    // The calls keep their order. The text is added only when there is one, so kind 0 with number
    // 2 and no text reads "Init 2", and a call with an empty text looks the same as one without.
    for (const PickerCall& c : p.calls)
        out << (QString::fromLatin1(names[c.kind]) + QLatin1Char(' ') + QString::number(c.number) +
                (c.text.isEmpty() ? QString() : QLatin1Char(' ') + c.text));
    // The owner comes last, which lets memberSwitch() read the first call with first().
    out << (p.overCaller ? QStringLiteral("over the caller") : QStringLiteral("over the main window"));
    return out;
}

} // namespace

// The tests share one database file and some process-wide state: the product in SoftParm(), the
// member switch, the cache of grid definitions and the session. Each test makes its own tables,
// and whatever it leaves in that shared state has to be put back before the next one runs.
class TstRecordHelpers : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Declared after the folder, so it is destroyed first and the file is closed before the folder
    // is removed.
    db::Connection m_c;

private slots:
    void initTestCase()
    {
        // The file is left empty: it is the whole database at the start, and the tests create
        // their tables in it.
        QFile file(m_dir.filePath(QStringLiteral("set.sys")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        m_c.SetKind(db::KindFile);
        m_c.SetSource(file.fileName());
        QVERIFY2(m_c.Open(), qPrintable(m_c.LastError()));
    }
    // Runs after each data row, not just after each test. Without it a customer picker made once
    // in product 22 would keep giving "Init 3" to later tests.
    void cleanup()
    {
        glngUseMember() = 0;
        SoftParm().SoftID = 0;
    }

    // The map: one column per product 21, 22, 24 and any other; the force
    // flag takes column 21; a command without a bill type gives 0.
    void hotelCommandToBillType_data()
    {
        QTest::addColumn<long>("command");
        QTest::addColumn<long>("force");
        QTest::addColumn<int>("product");
        QTest::addColumn<long>("type");
        struct Row {
            long command;
            long types[4];
        };
        // The four types stand in the order of the products below. 1180 departs from the pattern,
        // with 2209 for 21, 22 and 24 alike and 2609 elsewhere. 1169 lies between mapped commands
        // and still has no type.
        const QList<Row> rows = {{1162, {2102, 2202, 2402, 2602}}, {1163, {2101, 2201, 2401, 2601}},
                                 {1164, {2103, 2203, 2403, 2603}}, {1165, {2104, 2204, 2404, 2604}},
                                 {1166, {2105, 2205, 2405, 2605}}, {1167, {2106, 2206, 2406, 2606}},
                                 {1168, {2107, 2207, 2407, 2607}}, {1171, {2110, 2210, 2410, 2610}},
                                 {1173, {2108, 2208, 2408, 2608}}, {1180, {2209, 2209, 2209, 2609}},
                                 {1194, {2113, 2213, 2413, 2613}}, {1169, {0, 0, 0, 0}},
                                 {1161, {0, 0, 0, 0}},             {1195, {0, 0, 0, 0}}};
        // 12 stands for any other product and takes the last column: 1162 gives 2102 in 21 and
        // 2602 in 12.
        const int products[] = {21, 22, 24, 12};
        for (const Row& r : rows)
            for (int col = 0; col < 4; ++col)
                QTest::addRow("%ld in %d", r.command, products[col]) << r.command << 0L << products[col] << r.types[col];
        // Forced: column 21 whatever the product.
        for (const int product : {12, 22, 24})
            QTest::addRow("1166 forced in %d", product) << 1166L << 1L << product << 2105L;
        // A force flag of -1 counts as set, too: unforced, product 12 would give 2609.
        QTest::newRow("1180 forced in 12") << 1180L << -1L << 12 << 2209L;
    }
    void hotelCommandToBillType()
    {
        QFETCH(long, command);
        QFETCH(long, force);
        QFETCH(int, product);
        QFETCH(long, type);
        QCOMPARE(HotelOrderType(command, force, product), type);
        // This form takes no product, so the product has to be set before the call; both forms
        // must agree.
        SoftParm().SoftID = product;
        QCOMPARE(GetHotelOrderType(command, force), type);
    }

    // Each picker's set-up calls of the browse form, in their order.
    void pickerSetUps_data()
    {
        QTest::addColumn<QStringList>("plan");
        QTest::addColumn<QStringList>("expected");
        const QString main = QStringLiteral("over the main window");
        // The plans are built here, while the table is filled, not when a row runs. The product
        // and the member switch of this moment therefore decide the result; with the switch off
        // and a product other than 22, customers give "Init 2".
        QTest::newRow("customer, caption, several") << planText(CustomerPicker(true, QStringLiteral("购货单位")))
            << QStringList{"Init 2", "SetParm 0 购货单位", "SetHideToolBar 1", "SetShowProp 0", "SetMulInsert 1", main};
        // An empty caption drops the SetParm call altogether instead of passing an empty text.
        QTest::newRow("customer, no caption") << planText(CustomerPicker(false, QString()))
            << QStringList{"Init 2", "SetHideToolBar 1", "SetShowProp 0", "SetMulInsert 0", main};
        QTest::newRow("vendor") << planText(VenderPicker(false, QStringLiteral("供货单位")))
            << QStringList{"Init 1", "SetParm 0 供货单位", "SetHideToolBar 1", "SetShowProp 0", "SetMulInsert 0", main};
        // The filter goes through unchanged as the text of the last call.
        QTest::newRow("equipment") << planText(EquipPicker(true, QStringLiteral("IsStop=0")))
            << QStringList{"Init 6", "SetHideToolBar 1", "SetMulInsert 1", "SetShowProp 0", "SetSqlCont 0 IsStop=0", main};
        QTest::newRow("employee") << planText(EmployeePicker(true))
            << QStringList{"Init 7", "SetShowProp 0", "SetMulInsert 1", main};
        // The second argument chooses both the list, 523 with groups or 533 without, and the value
        // of SetShowNav; the first only sets SetMulInsert.
        QTest::newRow("user, groups") << planText(UserPicker(false, true))
            << QStringList{"InitEx 523 DBTblList", "SetShowNav 1", "SetMulInsert 0", "SetHideToolBar 1", main};
        QTest::newRow("user, no groups") << planText(UserPicker(true, false))
            << QStringList{"InitEx 533 DBTblList", "SetShowNav 0", "SetMulInsert 1", "SetHideToolBar 1", main};
        QTest::newRow("user over the caller, groups") << planText(UserExPicker(true))
            << QStringList{"InitEx 5121 DBTblList", "SetShowNav 1", "SetShowTree 1", "SetHideToolBar 1", "over the caller"};
        // Without groups SetShowTree is left out, not called with 0.
        QTest::newRow("user over the caller, no groups") << planText(UserExPicker(false))
            << QStringList{"InitEx 533 DBTblList", "SetShowNav 0", "SetHideToolBar 1", "over the caller"};
        QTest::newRow("4018") << planText(ZLObjPicker())
            << QStringList{"InitEx 4018 DBTblList", "SetShowNav 1", "SetHideToolBar 1", "SetShowProp 0", main};
        QTest::newRow("4139 keeps its tool bar") << planText(XMObjPicker())
            << QStringList{"InitEx 4139 DBTblList", "SetShowNav 1", "SetShowProp 0", main};
    }
    void pickerSetUps()
    {
        QFETCH(QStringList, plan);
        QFETCH(QStringList, expected);
        // Compares whole lists, so a missing, additional or reordered call fails as much as a
        // wrong number.
        QCOMPARE(plan, expected);
    }

    // The first customer picker in the product 22 turns the members on for
    // the rest of the run; in another product the customers stay.
    void memberSwitch()
    {
        // The order of the three steps is the test: the first needs the switch still off, the
        // second turns it on, and the third repeats the first call with another result.
        SoftParm().SoftID = 12;
        QCOMPARE(planText(CustomerPicker(false, {})).first(), QStringLiteral("Init 2"));
        SoftParm().SoftID = 22;
        QCOMPARE(planText(CustomerPicker(false, {})).first(), QStringLiteral("Init 3"));
        SoftParm().SoftID = 12;
        QCOMPARE(planText(CustomerPicker(false, {})).first(), QStringLiteral("Init 3"));
        QCOMPARE(glngUseMember(), 1);
    }

    // Positions 1 to 19 into the first block, 20 on into the second; hidden
    // columns, "groupname" and the last definition are never listed; a
    // field the record lacks shows empty; no record leaves the texts.
    void detailText()
    {
        QVERIFY(m_c.Execute(QStringLiteral("Create Table GridDisp (GridType INTEGER, OrderNo INTEGER, Key VARCHAR(50), "
                                           "Caption VARCHAR(50), Format VARCHAR(20), Width INTEGER, DataType INTEGER, "
                                           "Alignment INTEGER, SqlNo INTEGER, SQLFlag INTEGER, IsHidden VARCHAR(5))")));
        QStringList fields;
        // Four of the 26 positions are special: 3 is hidden, 5 is "groupname", 7 names a field the
        // record will lack, and 26 is the last definition.
        for (int pos = 1; pos <= 26; ++pos) {
            const QString key = pos == 5 ? QStringLiteral("groupname") : pos == 7 ? QStringLiteral("Missing")
                                                                              : QStringLiteral("F%1").arg(pos);
            QVERIFY(m_c.Execute(QStringLiteral("Insert Into GridDisp Values (8801, ?, ?, ?, '', 900, 0, 1, 0, 0, ?)"),
                                {pos, key, QStringLiteral("列%1").arg(pos), pos == 3 ? QStringLiteral("True") : QStringLiteral("False")}));
            // Position 7 has a definition but gets no column in T_Detail.
            if (pos != 7)
                fields << key + QStringLiteral(" VARCHAR(20)");
        }
        QVERIFY(m_c.Execute(QStringLiteral("Create Table T_Detail (") + fields.join(QStringLiteral(", ")) + QLatin1Char(')')));
        QStringList columns, values;
        for (int pos = 1; pos <= 26; ++pos)
            if (pos != 7) {
                columns << (pos == 5 ? QStringLiteral("groupname") : QStringLiteral("F%1").arg(pos));
                values << QStringLiteral("'v%1'").arg(pos);
            }
        QVERIFY(m_c.Execute(QStringLiteral("Insert Into T_Detail (") + columns.join(QLatin1Char(',')) + QStringLiteral(") Values (") +
                            values.join(QLatin1Char(',')) + QLatin1Char(')')));
        // The definition is read from the rows just inserted and put in the cache under its grid
        // type, because FillDetailInfo() is given only the number 8801.
        auto disp = std::make_shared<clsGridDisp>();
        QVERIFY(disp->CreatePageEx(&m_c, 8801));
        ResetGridDisps().Add(disp, clsGridDisps::KeyOf(8801));

        QString expectFirst, expectSecond;
        // Stops at 25, as the last definition is not listed. Skipped positions still count: the
        // first block has 17 lines for positions 1 to 19, and position 20 opens the second
        // although it is only the 18th line.
        for (int pos = 1; pos <= 25; ++pos) {
            if (pos == 3 || pos == 5)
                continue;
            // Position 4 gives "列4: v4" and position 7 "列7: " with nothing after it, each ended by
            // a carriage return and line feed.
            const QString line = QStringLiteral("列%1: %2\r\n").arg(pos).arg(pos == 7 ? QString() : QStringLiteral("v%1").arg(pos));
            (pos < 20 ? expectFirst : expectSecond) += line;
        }
        db::RecordsetPtr rs = m_c.OpenRecordset(QStringLiteral("Select * From T_Detail"));
        QVERIFY(rs);
        // The old texts show that a found record replaces them and does not append to them.
        QString first = QStringLiteral("old"), second = QStringLiteral("old");
        QVERIFY(FillDetailInfo(rs.get(), 8801, first, second));
        QCOMPARE(first, expectFirst);
        QCOMPARE(second, expectSecond);

        db::RecordsetPtr none = m_c.OpenRecordset(QStringLiteral("Select * From T_Detail Where 1=0"));
        first = second = QStringLiteral("old");
        // An empty recordset is no failure: the call succeeds and both texts stay as they were.
        QVERIFY(FillDetailInfo(none.get(), 8801, first, second));
        QCOMPARE(first, QStringLiteral("old"));
        QVERIFY(!FillDetailInfo(rs.get(), 8802, first, second)); // a grid type the cache does not hold
        ResetGridDisps();
    }

    // The equipment issued to a project, in the view's order; the name is
    // bound, so a quote in it finds its row and breaks nothing.
    void equipmentOfAProject_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("ids");
        // The ids are the ObjID values of the matching rows, here rows 1 and 3, joined by a comma;
        // the rows' own IDs are not used.
        QTest::newRow("two items") << QStringLiteral("工程甲") << QStringLiteral("5,9");
        QTest::newRow("a quote in the name") << QStringLiteral("工程'乙") << QStringLiteral("7");
        QTest::newRow("none") << QStringLiteral("工程丙") << QString();
    }
    void equipmentOfAProject()
    {
        QFETCH(QString, project);
        QFETCH(QString, ids);
        // This runs once per data row, so the table is made and filled the first time only; a
        // plain table stands in for the view.
        if (!m_c.TableExists(QStringLiteral("v_Equip_IODOut"))) {
            QVERIFY(m_c.Execute(QStringLiteral("Create Table v_Equip_IODOut (ID INTEGER, ObjID INTEGER, ProjName VARCHAR(50))")));
            for (const auto& [id, obj, name] : {std::tuple{1, 5, "工程甲"}, {2, 7, "工程'乙"}, {3, 9, "工程甲"}})
                QVERIFY(m_c.Execute(QStringLiteral("Insert Into v_Equip_IODOut Values (?, ?, ?)"), {id, obj, QString::fromUtf8(name)}));
        }
        // Unlike the detail text, a project without equipment overwrites the old text with an
        // empty one and still succeeds.
        QString got = QStringLiteral("old");
        QVERIFY(GetProjOutEquipIDs(m_c, project, got));
        QCOMPARE(got, ids);
    }

    // The duplicate finder: the records whose value repeats replace the
    // grid's rows; names that are no plain identifiers run no statement.
    void duplicateFinder()
    {
        QVERIFY(m_c.Execute(QStringLiteral("Create Table T_Dup (ID INTEGER, Code VARCHAR(20))")));
        // A and C each occur twice and B once, so four of the five records are expected.
        QVERIFY(m_c.Execute(QStringLiteral("Insert Into T_Dup Values (1, 'A'), (2, 'B'), (3, 'A'), (4, 'C'), (5, 'C')")));
        // FindSameRecords() is given no connection, so a second one to the same file is handed
        // over to the session.
        auto c = std::make_unique<db::Connection>();
        c->SetKind(db::KindFile);
        c->SetSource(m_c.Source());
        QVERIFY(c->Open());
        gDbAdoRef() = std::move(c);
        grid::GridModel g;
        g.SetCols(3);
        g.SetFixedRows(1);
        g.SetRows(1);
        g.SetColKey(1, QStringLiteral("ID"));
        g.SetColKey(2, QStringLiteral("Code"));
        // A row that is not in the table; it has to be gone after the search.
        g.AddItem(QStringLiteral("1\t99\tZ"));
        QVERIFY(FindSameRecords(QStringLiteral("Code"), &g, QStringLiteral("T_Dup")));
        QStringList rows;
        for (int r = 1; r < g.Rows(); ++r)
            rows << g.TextMatrix(r, 1) + g.TextMatrix(r, 2);
        // Sorted because the order of the found rows is not part of the rule.
        rows.sort();
        QCOMPARE(rows, (QStringList{"1A", "3A", "4C", "5C"}));
        const Result bad = FindSameRecords(QStringLiteral("Code) Or (1=1"), &g, QStringLiteral("T_Dup"));
        QVERIFY(!bad);
        // The fixed row and the four rows of the search before.
        QCOMPARE(g.Rows(), 5); // untouched
        QVERIFY(!FindSameRecords(QStringLiteral("Code"), &g, QStringLiteral("T_Dup; Drop Table T_Dup")));
        QVERIFY(m_c.TableExists(QStringLiteral("T_Dup")));
        // cleanup() puts back only the member switch and the product, so the session is reset
        // here.
        CurrentSession().Reset();
    }
};

// The moc include has to follow, since the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TstRecordHelpers)
#include "tst_recordhelpers.moc"
