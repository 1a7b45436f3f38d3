// The automatic layout: which columns become fields, where they land and
// with which style, for a table of column sets and widths; then against the
// database on both kinds: the old layout of the table replaced (and only
// its), the rows' columns as each mode writes them, and a row that cannot be
// written leaving the old layout as it was.
#include "PropsFixture.h"
#include "TestSupport.h"
#include "designers/LayoutAuto.h"
#include "lookup/Lists.h"
#include <QSet>
#include <QTest>

using dsg::AutoField;
using dsg::AutoSourceColumn;

Q_DECLARE_METATYPE(QVector<AutoSourceColumn>)

namespace {

// "Key:Caption[:DataType]" items separated by ","; a key may carry blanks.
QVector<AutoSourceColumn> columns(const QString& text)
{
    QVector<AutoSourceColumn> out;
    for (const QString& item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList p = item.split(QLatin1Char(':'));
        AutoSourceColumn c;
        c.key = p.value(0);
        c.caption = p.value(1);
        c.dataType = p.value(2, QStringLiteral("8")).toInt();
        out << c;
    }
    return out;
}

// "row/col code" plus " s<style>" and " b<button>" where written.
QStringList shown(const QVector<AutoField>& fields)
{
    QStringList out;
    for (const AutoField& f : fields) {
        QString t = QStringLiteral("%1/%2 %3").arg(f.row).arg(f.col).arg(f.code);
        if (f.style >= 0)
            t += QStringLiteral(" s%1").arg(f.style);
        if (f.hasButton >= 0)
            t += QStringLiteral(" b%1").arg(f.hasButton);
        out << t;
    }
    return out;
}

const QSet<QString> kLists = {QStringLiteral("groupid"), QStringLiteral("area"), QStringLiteral("shipdate")};

bool hasList(const QString& lowerKey) { return kLists.contains(lowerKey); }

// One layout of each mode: list row 100 (Cols 6, its own grid type 100) with
// three old field rows, and list row 200 with one field row that is not to
// be touched.
void seed(db::Connection& c, const QString& list, const QString& field, const QVariant& cols = 6)
{
    QVERIFY2(c.Execute(QStringLiteral("Insert Into %1 (ID, GridType, SoftID, Caption, Rows, Cols) Values "
                                      "(100, 100, 0, '甲', 4, ?)")
                           .arg(list),
                       {cols}),
             qPrintable(c.LastError()));
    QVERIFY(c.Execute(QStringLiteral("Insert Into %1 (ID, GridType, SoftID, Caption, Rows, Cols) Values "
                                     "(200, 200, 0, '乙', 4, 6)")
                          .arg(list)));
    const char* rows[] = {"1, 100, 1, 2, 'Old1', '旧一', '@旧一'", "2, 100, 1, 4, 'Old2', '旧二', '@旧二'",
                          "3, 100, 3, 2, 'rem_ark32', '备注说明行', '@备注说明行'",
                          "50, 200, 1, 2, 'Keep', '保留', '@保留'"};
    for (const char* r : rows)
        QVERIFY2(c.Execute(QStringLiteral("Insert Into %1 (ID, ObjID, Row, Col, Code, Title, Field) Values (%2)")
                               .arg(field, QString::fromUtf8(r))),
                 qPrintable(c.LastError()));
    QVERIFY(c.Execute(QStringLiteral("Update %1 Set Style = 8, RowCount = 2, ColCount = 3 Where ID = 3").arg(field)));
}

void seedColumns(db::Connection& c)
{
    QVERIFY(propstest::AddColumns(c, 100,
                                  {{"ID", "编号"},
                                   {"Code", "编码"},
                                   {"Name", "名称"},
                                   {"Secret", "隐藏", 8, 1},
                                   {"NoCaption", ""},
                                   {"BillDate", "日期", 7},
                                   {"GroupID", "", 3, 1},
                                   {"Remark", "客户's 备注'); Delete From GridDisp; --"}}));
    QVERIFY(propstest::AddColumns(c, 200, {{"Other", "别的"}}));
}

QString fieldDump(db::Connection& c, const QString& field, int objId)
{
    return propstest::Rows(c, QStringLiteral("Select ID, Row, Col, Code, Title, Field, Style, HasButton, RowCount, "
                                             "ColCount From %1 Where ObjID = %2 Order By ID")
                                  .arg(field)
                                  .arg(objId))
        .join(QLatin1Char('\n'));
}

} // namespace

class TstDsgAutoLayout : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<testsupport::ProgramFolder> m_folder;

private slots:
    void init() { m_folder = std::make_unique<testsupport::ProgramFolder>(); }
    void cleanup() { m_folder.reset(); }

    void widthIsEvenAndAtLeastTwo()
    {
        const QList<QPair<int, int>> cases = {{6, 6}, {4, 4}, {2, 2}, {5, 4}, {7, 6}, {3, 2},
                                              {1, 2}, {0, 2}, {-1, 2}, {-4, 2}, {12, 12}};
        for (const auto& [cols, width] : cases)
            QVERIFY2(dsg::AutoLayoutWidth(cols) == width, qPrintable(QStringLiteral("Cols %1").arg(cols)));
    }

    void plan_data()
    {
        QTest::addColumn<QString>("columnSet");
        QTest::addColumn<int>("cols");
        QTest::addColumn<QStringList>("fields");
        const QString example = QStringLiteral("ID:编号,Code:编码,Name:名称,BillDate:日期,GroupID:分组,Remark:备注");
        QTest::newRow("three pairs a row") << example << 6
                                           << QStringList{"1/2 Code", "1/4 Name", "1/6 BillDate s2",
                                                          "2/2 GroupID s1 b1", "2/4 Remark"};
        QTest::newRow("two pairs a row")
            << example << 4 << QStringList{"1/2 Code", "1/4 Name", "2/2 BillDate s2", "2/4 GroupID s1 b1", "3/2 Remark"};
        // An odd width shows only its whole pairs: the fields stay inside them.
        QTest::newRow("odd Cols 5 as 4")
            << example << 5 << QStringList{"1/2 Code", "1/4 Name", "2/2 BillDate s2", "2/4 GroupID s1 b1", "3/2 Remark"};
        QTest::newRow("Cols 0: one pair a row")
            << QStringLiteral("Code:编码,Name:名称,Tel:电话") << 0 << QStringList{"1/2 Code", "2/2 Name", "3/2 Tel"};
        QTest::newRow("Cols 1: one pair a row")
            << QStringLiteral("Code:编码,Name:名称") << 1 << QStringList{"1/2 Code", "2/2 Name"};
        QTest::newRow("ID and ObjID skipped, other cases kept")
            << QStringLiteral("ID:编号,ObjID:上级,id:小写,Objid:混合,Code:编码") << 4
            << QStringList{"1/2 id", "1/4 Objid", "2/2 Code"};
        QTest::newRow("keys trimmed") << QStringLiteral(" ID :编号, Code :编码") << 4 << QStringList{"1/2 Code"};
        QTest::newRow("date rules")
            << QStringLiteral("BillDate:日期,billdate:小写,billdate:小写七:7,Birthday:生日:7,ShipDate:发货,UpDateTime:更新")
            << 100
            << QStringList{"1/2 BillDate s2", "1/4 billdate",       "1/6 billdate s2",
                           "1/8 Birthday s2", "1/10 ShipDate s1 b1", "1/12 UpDateTime s2"};
        QTest::newRow("group column")
            << QStringLiteral("GroupID:分组,groupid:小写,Area:地区") << 6
            << QStringList{"1/2 GroupID s1 b1", "1/4 groupid s1 b1", "1/6 Area s1 b1"};
        QTest::newRow("no columns") << QString() << 6 << QStringList{};
        QTest::newRow("only ID") << QStringLiteral("ID:编号,ObjID:上级") << 6 << QStringList{};
    }
    void plan()
    {
        QFETCH(QString, columnSet);
        QFETCH(int, cols);
        QFETCH(QStringList, fields);
        QCOMPARE(shown(dsg::PlanAutoLayout(columns(columnSet), cols, hasList)), fields);
    }

    // Title and field text come from the caption as it stands; no list at
    // all leaves only the key rules.
    void planTextsAndNoLists()
    {
        const QVector<AutoField> f =
            dsg::PlanAutoLayout(columns(QStringLiteral("GroupID:,Name:名'称")), 6, dsg::HasTypeList());
        QCOMPARE(shown(f), (QStringList{"1/2 GroupID s1", "1/4 Name"}));
        QCOMPARE(f.at(0).title, QString());
        QCOMPARE(f.at(0).field, QStringLiteral("@"));
        QCOMPARE(f.at(1).title, QStringLiteral("名'称"));
        QCOMPARE(f.at(1).field, QStringLiteral("@名'称"));
    }

    // The set's classification lists are the default.
    void setTypeListsAreTheLookupCache()
    {
        gdicTypeList().Clear();
        auto p = std::make_shared<clsCalcParm>();
        gdicTypeList().Add(QStringLiteral("area"), p);
        const dsg::HasTypeList lists = dsg::SetTypeLists();
        QVERIFY(lists(QStringLiteral("area")));
        QVERIFY(!lists(QStringLiteral("code")));
        gdicTypeList().Clear();
    }

    // The columns read: shown with a caption, or GroupID whatever its state,
    // in column order; hostile caption text read as it stands.
    void sourceColumns_data() { dbtest::AddKindRows(); }
    void sourceColumns()
    {
        QFETCH(int, kind);
        DEFS_OPEN(c, m_scratch, kind);
        seedColumns(*c);
        QVERIFY(c->Execute(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, [Key], Caption) Values (100, 0, 'Nul', '空')")));
        QVector<AutoSourceColumn> cols;
        QVERIFY(dsg::ReadAutoSourceColumns(c, 100, &cols));
        QStringList keys;
        for (const AutoSourceColumn& col : cols)
            keys << col.key + QLatin1Char(':') + QString::number(col.dataType);
        // A column whose hidden mark is Null counts as shown.
        QCOMPARE(keys, (QStringList{"Nul:0", "ID:8", "Code:8", "Name:8", "BillDate:7", "GroupID:3", "Remark:8"}));
        QCOMPARE(cols.last().caption, QStringLiteral("客户's 备注'); Delete From GridDisp; --"));
        QVERIFY(dsg::ReadAutoSourceColumns(c, 999, &cols));
        QVERIFY(cols.isEmpty());
    }

    void replacesTheOldLayout_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("bills");
        QTest::newRow("sqlite tables") << int(db::KindFile) << false;
        QTest::newRow("sqlite bills") << int(db::KindFile) << true;
        QTest::newRow("pg tables") << int(db::KindServer) << false;
        QTest::newRow("pg bills") << int(db::KindServer) << true;
    }
    void replacesTheOldLayout()
    {
        QFETCH(int, kind);
        QFETCH(bool, bills);
        DEFS_OPEN(c, m_scratch, kind);
        const QString list = bills ? QStringLiteral("OrderList") : QStringLiteral("DBTblList");
        const QString field = bills ? QStringLiteral("OrderField") : QStringLiteral("DBTblField");
        seed(*c, list, field);
        seedColumns(*c);
        const QString other = fieldDump(*c, field, 200);

        dsg::AutoLayoutRequest req{list, field, 100, 100, hasList};
        const dsg::AutoLayoutOutcome out = dsg::ApplyAutoLayout(c, req);
        QVERIFY2(out.result, qPrintable(out.result.reason));
        QCOMPARE(out.fields, 5);
        QCOMPARE(out.width, 6);
        // New identifiers follow the largest left in the table (50); the old
        // rows, the remark line and its spans are gone; unwritten columns
        // keep the table's defaults (Style 0, spans 1, no button).
        const QString hostile = QStringLiteral("客户's 备注'); Delete From GridDisp; --");
        const QStringList want = {
            QStringLiteral("51|1|2|Code|编码|@编码|0|<null>|1|1"),
            QStringLiteral("52|1|4|Name|名称|@名称|0|<null>|1|1"),
            QStringLiteral("53|1|6|BillDate|日期|@日期|2|<null>|1|1"),
            QStringLiteral("54|2|2|GroupID||@|1|1|1|1"),
            QStringLiteral("55|2|4|Remark|%1|@%1|0|<null>|1|1").arg(hostile),
        };
        QCOMPARE(fieldDump(*c, field, 100), want.join(QLatin1Char('\n')));
        QCOMPARE(fieldDump(*c, field, 200), other);
        QCOMPARE(dbtest::Scalar(*c, QStringLiteral("Select Count(*) From GridDisp")).toInt(), 9);
        // Table rows carry their layout in GridType; bill rows get neither
        // GridType nor OrderType from here.
        const QString gt = bills ? QStringLiteral("Select Count(*) From OrderField Where ObjID = 100 And "
                                                  "GridType Is Null And OrderType Is Null")
                                 : QStringLiteral("Select Count(*) From DBTblField Where ObjID = 100 And GridType = 100");
        QCOMPARE(dbtest::Scalar(*c, gt).toInt(), 5);
        // The list row is not changed.
        QCOMPARE(propstest::Rows(*c, QStringLiteral("Select Rows, Cols From %1 Where ID = 100").arg(list)),
                 QStringList{QStringLiteral("4|6")});

        // Run again: the same layout under new identifiers, still five rows.
        QVERIFY(dsg::ApplyAutoLayout(c, req).result);
        QCOMPARE(dbtest::Scalar(*c, QStringLiteral("Select Count(*) From %1 Where ObjID = 100").arg(field)).toInt(), 5);
    }

    // Odd, empty and zero widths in the list row.
    void widthFromTheListRow_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("cols");
        QTest::addColumn<QString>("places");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind);
            QTest::newRow(qPrintable(k + " 5")) << kind << QVariant(5) << QStringLiteral("1/2 1/4 2/2 2/4 3/2");
            QTest::newRow(qPrintable(k + " 0")) << kind << QVariant(0) << QStringLiteral("1/2 2/2 3/2 4/2 5/2");
            QTest::newRow(qPrintable(k + " null")) << kind << QVariant() << QStringLiteral("1/2 2/2 3/2 4/2 5/2");
        }
    }
    void widthFromTheListRow()
    {
        QFETCH(int, kind);
        QFETCH(QVariant, cols);
        QFETCH(QString, places);
        DEFS_OPEN(c, m_scratch, kind);
        seed(*c, QStringLiteral("DBTblList"), QStringLiteral("DBTblField"), cols);
        seedColumns(*c);
        const dsg::AutoLayoutOutcome out =
            dsg::ApplyAutoLayout(c, {QStringLiteral("DBTblList"), QStringLiteral("DBTblField"), 100, 100, hasList});
        QVERIFY2(out.result, qPrintable(out.result.reason));
        QCOMPARE(propstest::Rows(*c, QStringLiteral("Select Row, Col From DBTblField Where ObjID = 100 Order By ID"))
                     .join(QLatin1Char(' '))
                     .replace(QLatin1Char('|'), QLatin1Char('/')),
                 places);
    }

    // A row the database refuses half-way: nothing of the new layout stays
    // and the old one is there as it was.
    void aFailingRowKeepsTheOldLayout_data() { dbtest::AddKindRows(); }
    void aFailingRowKeepsTheOldLayout()
    {
        QFETCH(int, kind);
        DEFS_OPEN(c, m_scratch, kind);
        seed(*c, QStringLiteral("DBTblList"), QStringLiteral("DBTblField"));
        seedColumns(*c);
        if (kind == db::KindFile)
            EXEC(*c, QStringLiteral("CREATE TRIGGER refuseName BEFORE INSERT ON DBTblField WHEN new.Code = 'BillDate' "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        else
            EXEC(*c, QStringLiteral("ALTER TABLE DBTblField ADD CONSTRAINT refuse_name CHECK (Code <> 'BillDate')"));
        const QString before = fieldDump(*c, QStringLiteral("DBTblField"), 100);
        QVERIFY(before.contains(QStringLiteral("Old1")));
        const dsg::AutoLayoutOutcome out =
            dsg::ApplyAutoLayout(c, {QStringLiteral("DBTblList"), QStringLiteral("DBTblField"), 100, 100, hasList});
        QVERIFY(!out.result);
        QCOMPARE(out.fields, 0);
        QVERIFY2(out.result.reason.contains(QStringLiteral("BillDate")), qPrintable(out.result.reason));
        QCOMPARE(fieldDump(*c, QStringLiteral("DBTblField"), 100), before);
        // The connection is usable afterwards.
        QVERIFY(!c->InTransaction());
        QCOMPARE(dbtest::Scalar(*c, QStringLiteral("Select Count(*) From DBTblField")).toInt(), 4);
    }

    // No list row (nothing chosen, or a row deleted meanwhile): refused and
    // nothing changed; a grid type without fields empties the layout.
    void noListRowAndNoColumns_data() { dbtest::AddKindRows(); }
    void noListRowAndNoColumns()
    {
        QFETCH(int, kind);
        DEFS_OPEN(c, m_scratch, kind);
        seed(*c, QStringLiteral("DBTblList"), QStringLiteral("DBTblField"));
        seedColumns(*c);
        const QString before = fieldDump(*c, QStringLiteral("DBTblField"), 100);
        dsg::AutoLayoutOutcome out =
            dsg::ApplyAutoLayout(c, {QStringLiteral("DBTblList"), QStringLiteral("DBTblField"), 0, 0, hasList});
        QVERIFY(!out.result);
        QVERIFY(!out.result.reason.isEmpty());
        QCOMPARE(fieldDump(*c, QStringLiteral("DBTblField"), 100), before);

        // Tables that are not the designer's are refused before any statement.
        out = dsg::ApplyAutoLayout(c, {QStringLiteral("DBTblList"), QStringLiteral("GridDisp"), 100, 100, hasList});
        QVERIFY(!out.result);
        QCOMPARE(dbtest::Scalar(*c, QStringLiteral("Select Count(*) From GridDisp")).toInt(), 9);

        out = dsg::ApplyAutoLayout(c, {QStringLiteral("DBTblList"), QStringLiteral("DBTblField"), 100, 0, hasList});
        QVERIFY2(out.result, qPrintable(out.result.reason));
        QCOMPARE(out.fields, 0);
        QCOMPARE(fieldDump(*c, QStringLiteral("DBTblField"), 100), QString());
    }
};

QTEST_GUILESS_MAIN(TstDsgAutoLayout)
#include "tst_dsg_autolayout.moc"
