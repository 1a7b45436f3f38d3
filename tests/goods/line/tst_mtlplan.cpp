// Loading goods lines through a column plan: the plan resolved once per
// record set gives what the load by name gives, whatever the set's columns
// (the goods table's, renamed and aliased, missing, repeated, in another
// order), from set to set; and the conversions the plan uses in place of a
// text between (record-set values, cell texts, the unit factors) give what
// the text would have given.
#include "RtErrorCheck.h"
#include "TestSupport.h"
#include "goods/line/MtlFields.h"
#include "goods/line/clsMtl.h"
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include <QRandomGenerator>
#include <QTest>
#include <bit>
#include <cmath>
#include <limits>

namespace {

// Every field a get reads, compared between two lines (PerJS turns a JS of 0
// into 1 when read, so it is read on copies).
QString firstDifference(const clsMtl& a, const clsMtl& b)
{
    for (const MtlField& f : MtlFields()) {
        if (!f.get || !f.key)
            continue;
        clsMtl x = a, y = b;
        QVariant va, vb;
        try {
            va = f.get(x);
        } catch (const rt::Error& e) {
            va = QStringLiteral("raised %1").arg(e.number());
        }
        try {
            vb = f.get(y);
        } catch (const rt::Error& e) {
            vb = QStringLiteral("raised %1").arg(e.number());
        }
        if (va != vb || va.typeId() != vb.typeId())
            return QStringLiteral("%1: %2 / %3").arg(f.name, va.toString(), vb.toString());
    }
    if (a.mdUXS1 != b.mdUXS1 || a.mdUXS2 != b.mdUXS2)
        return QStringLiteral("unit factors");
    return {};
}

// The goods rows both kinds hold: texts, whole numbers, prices, a unit
// text, dates with and without a time, Nulls, a value too large for a whole
// number and one that is no number.
void fillGoods(db::Connection& c)
{
    QVERIFY(c.Execute(QStringLiteral("Drop Table If Exists G")));
    QVERIFY(c.Execute(QStringLiteral(
        "Create Table G (ID int, Code varchar(20), Name varchar(40), SName varchar(20), FZUnit varchar(20), "
        "SalePrice float, BuyPrice float, CostPrice float, Cess float, Agio float, CJPrice float, OriginPrice float, "
        "OrderNo int, UseDate int, MtlType int, BillDate timestamp, AuthDate timestamp, Remark varchar(40), "
        "SNLen int, UAmount1 float, UBAmount float, Amount float, CLCode varchar(20), Other varchar(10))")));
    const QVariant null;
    const QList<QVariantList> rows{
        {1, "G1", "螺钉", "LD", "箱=12=2", 10.5, 7.25, 0.1 + 0.2, 13, 0.9, 9.45, 10.5, 3, 6, 0,
         QDateTime(QDate(2024, 2, 29), QTime(13, 5)), QDateTime(QDate(2024, 3, 1), QTime()), "备注", 8, 1, 2, 26, "C1", "x"},
        {2, "G2", null, null, null, null, null, null, null, null, null, null, null, null, null, null, null, null, null,
         null, null, null, null, null},
        {3, "G3", "名", "", "a==", 1e15 + 0.5, -0.0, 123456789.123456789, 0, 0, 1.0 / 3, 0, -7, 0, 7,
         QDateTime(QDate(2025, 1, 2), QTime(9, 0)), QDateTime(QDate(2024, 2, 29), QTime(13, 5)), "", 0, 0, 0, -1.5, "", ""},
        {4, "G4", "n", "s", "a=.5=5.", 2.5e-7, 1e300, 7, 17, 1, 5, 5, 2147483647, 1, 1,
         QDateTime(QDate(2024, 2, 29), QTime(13, 5)), null, "r", 3, 2, 0, 4, "C4", "y"},
    };
    for (const QVariantList& r : rows)
        QVERIFY(c.Execute(QStringLiteral("Insert Into G Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                         "?, ?, ?, ?)"),
                          r));
}

// The lines of a statement loaded by name, one new line per row.
std::vector<clsMtl> byName(db::Connection& c, const QString& sql)
{
    std::vector<clsMtl> out;
    const db::RecordsetPtr rs = c.OpenRecordset(sql);
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        out.emplace_back(clsMtl::ForCopy{});
        out.back().Serial(true, *rs);
    }
    return out;
}

// The log lines from the first on, without their time: what and where.
QStringList logFrom(const QStringList& lines, qsizetype first)
{
    QStringList out;
    for (qsizetype i = first; i < lines.size(); ++i)
        out << lines[i].mid(lines[i].indexOf(QStringLiteral("clsMtl.")));
    return out;
}

} // namespace

class TstMtlPlan : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<testsupport::ProgramFolder> m_folder;

private slots:
    void init() { m_folder = std::make_unique<testsupport::ProgramFolder>(); }
    void cleanup() { m_folder.reset(); }

    // Record sets of several shapes: every row through one plan loads as by
    // name, the failures counted and logged alike.
    void planLoadsAsByName_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("sql");
        const QList<QPair<const char*, const char*>> shapes{
            {"the table's columns", "Select * From G Order By ID"},
            {"renamed and aliased", "Select ID As id, Code As CLCODE, Name As clname, SalePrice As saleprice, "
                                    "OrderNo As Remark, Other As Code From G Order By ID"},
            {"missing fields, unknown ones", "Select Other, Cess, Agio, Name, SNLen As XFDate From G Order By ID"},
            {"repeated and reordered", "Select Agio, CJPrice, OriginPrice, Code, CLCode, Code As code, FZUnit, "
                                       "UBAmount, UAmount1, Amount, BillDate, BillDate As XQDate From G Order By ID"},
            {"numbers into texts and texts into numbers",
             "Select SalePrice As Name, Code As ID, Name As UseDate, BillDate As OrderNo, MtlType As BillDate "
             "From G Order By ID"},
            {"a whole number out of range", "Select SalePrice As OrderNo, BuyPrice As UseDate From G Order By ID"},
        };
        for (const auto& [kind, kindName] : {std::pair{db::KindFile, "SQLite"}, std::pair{db::KindServer, "PostgreSQL"}})
            for (const auto& [tag, sql] : shapes)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(kindName), QLatin1String(tag))))
                    << int(kind) << QString::fromLatin1(sql);
    }
    void planLoadsAsByName()
    {
        QFETCH(int, kind);
        QFETCH(QString, sql);
        DB_OPEN(c, m_scratch, kind);
        fillGoods(*c);
        if (QTest::currentTestFailed())
            return;
        const qsizetype before = m_folder->logLines().size();
        const std::vector<clsMtl> want = byName(*c, sql);
        const QStringList wantLog = logFrom(m_folder->logLines(), before);
        const qsizetype after = m_folder->logLines().size();
        QCOMPARE(int(want.size()), 4);

        const db::RecordsetPtr rs = c->OpenRecordset(sql);
        QVERIFY(rs);
        MtlColumnPlan plan;
        int i = 0;
        for (; !rs->Eof(); rs->MoveNext(), ++i) {
            clsMtl got{clsMtl::ForCopy{}};
            got.Serial(true, rs, plan);
            const QString diff = firstDifference(got, want[size_t(i)]);
            QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("row %1, %2").arg(i + 1).arg(diff)));
        }
        QCOMPARE(i, 4);
        QCOMPARE(logFrom(m_folder->logLines(), after), wantLog);
    }

    // One plan from set to set: each set is resolved again, also a new set
    // with as many columns in another order, made after the first is gone.
    void planFollowsItsSet_data() { dbtest::AddKindRows(); }
    void planFollowsItsSet()
    {
        QFETCH(int, kind);
        DB_OPEN(c, m_scratch, kind);
        fillGoods(*c);
        if (QTest::currentTestFailed())
            return;
        const QString first = QStringLiteral("Select ID, Code, Name, SalePrice From G Where ID = 1");
        const QString swapped = QStringLiteral("Select SalePrice As ID, Name As Code, Code As Name, ID As SalePrice "
                                               "From G Where ID = 1");
        const QString other = QStringLiteral("Select Remark, FZUnit, UseDate From G Where ID = 1");
        MtlColumnPlan plan;
        for (const QString& sql : {first, swapped, other, first, swapped}) {
            const std::vector<clsMtl> want = byName(*c, sql);
            db::RecordsetPtr rs = c->OpenRecordset(sql);
            clsMtl got{clsMtl::ForCopy{}};
            QCOMPARE(got.Serial(true, rs, plan), 0);
            QVERIFY2(firstDifference(got, want[0]).isEmpty(), qPrintable(sql + QLatin1Char(' ') + firstDifference(got, want[0])));
        }
        QCOMPARE(plan.Columns(), 4);
        // The set gone, a new one of the same width: the plan never takes it for the old.
        {
            db::RecordsetPtr rs = c->OpenRecordset(first);
            clsMtl a{clsMtl::ForCopy{}};
            a.Serial(true, rs, plan);
            QCOMPARE(a.Code, QStringLiteral("G1"));
        }
        db::RecordsetPtr rs = c->OpenRecordset(swapped);
        clsMtl b{clsMtl::ForCopy{}};
        b.Serial(true, rs, plan);
        QCOMPARE(b.Code, QStringLiteral("螺钉"));
        QCOMPARE(b.Name, QStringLiteral("G1"));
        QCOMPARE(b.ID, 10); // 10.5 to the even neighbour
        QVERIFY(m_folder->logLines().isEmpty());

        // Stores through a plan as by name.
        clsMtl s;
        s.Code = QStringLiteral("S1");
        s.Name = QStringLiteral("存");
        s.ID = 1;
        db::RecordsetPtr w = c->OpenRecordset(QStringLiteral("Select ID, Code, Name From G Where ID = 2"));
        QCOMPARE(s.Serial(false, w, plan), 0);
        w->Update();
        QCOMPARE(dbtest::Scalar(*c, QStringLiteral("Select Name From G Where Code = 'S1'")).toString(), QStringLiteral("存"));
    }

    // No set, or a closed one: nothing moves, one line in the log, 1.
    void planWithoutASet()
    {
        MtlColumnPlan plan;
        clsMtl m;
        m.Code = QStringLiteral("keep");
        QCOMPARE(m.Serial(true, db::RecordsetPtr(), plan), 1);
        db::RecordsetPtr rs = db::Recordset::CreateDetached({{QStringLiteral("Code"), db::adVarWChar}});
        rs->AddNew();
        rs->SetValue(0, QStringLiteral("X"));
        rs->Update();
        rs->MoveFirst();
        QCOMPARE(m.Serial(true, rs, plan), 0);
        QCOMPARE(m.Code, QStringLiteral("X"));
        rs->Close();
        m.Code = QStringLiteral("keep");
        QCOMPARE(m.Serial(true, rs, plan), 1);
        QCOMPARE(m.Code, QStringLiteral("keep"));
        QCOMPARE(m_folder->logLines().size(), 2);
    }

    // A record-set value as the load takes it: the text rt::CStr gives and
    // the number rt::Val reads in it, a failure alike.
    void valueConversions_data()
    {
        QTest::addColumn<QVariant>("value");
        const double max = std::numeric_limits<double>::max();
        const QList<QPair<const char*, QVariant>> values{
            {"null", QVariant()},
            {"null int", QVariant(QMetaType::fromType<int>())},
            {"int", QVariant(-42)},
            {"uint", QVariant(4000000000u)},
            {"long long past 2^53", QVariant(qlonglong(9007199254740993LL))},
            {"unsigned long long", QVariant(qulonglong(18446744073709551615ULL))},
            {"double 0.1+0.2", QVariant(0.1 + 0.2)},
            {"double with 17 digits", QVariant(1.0 / 3)},
            {"double whole", QVariant(1e15 + 1)},
            {"double 2^53+2", QVariant(9007199254740994.0)},
            {"negative zero", QVariant(-0.0)},
            {"infinity", QVariant(std::numeric_limits<double>::infinity())},
            {"minus infinity", QVariant(-std::numeric_limits<double>::infinity())},
            {"not a number", QVariant(std::numeric_limits<double>::quiet_NaN())},
            {"largest double", QVariant(max)},
            {"just below it", QVariant(1.7976931348623e308)},
            {"tiny", QVariant(4.9e-324)},
            {"small", QVariant(2.5e-7)},
            {"float", QVariant(0.1f)},
            {"true", QVariant(true)},
            {"text with a number", QVariant(QStringLiteral(" 1.25kg"))},
            {"text &H", QVariant(QStringLiteral("&H1F"))},
            {"empty text", QVariant(QString())},
            {"date-time", QVariant(QDateTime(QDate(2024, 2, 29), QTime(13, 5, 7, 250)))},
            {"midnight", QVariant(QDateTime(QDate(2024, 3, 1), QTime(0, 0)))},
            {"year 5", QVariant(QDateTime(QDate(5, 6, 7), QTime(8, 9, 10)))},
            {"year before 1", QVariant(QDateTime(QDate(-3, 1, 1), QTime(1, 0)))},
            {"invalid date-time", QVariant(QDateTime())},
            {"date", QVariant(QDate(2024, 1, 2))},
        };
        for (const auto& [tag, v] : values)
            QTest::newRow(tag) << v;
    }
    void valueConversions()
    {
        QFETCH(QVariant, value);
        QCOMPARE(MtlValueText(value), rt::CStr(value));
        QString want;
        try {
            const double v = rt::Val(rt::CStr(value));
            want = QString::number(v, 'g', 17) + (std::signbit(v) ? QStringLiteral(" -") : QString());
        } catch (const rt::Error& e) {
            want = QStringLiteral("raised %1").arg(e.number());
        }
        QString got;
        try {
            const double v = MtlValueNumber(value);
            got = QString::number(v, 'g', 17) + (std::signbit(v) ? QStringLiteral(" -") : QString());
        } catch (const rt::Error& e) {
            got = QStringLiteral("raised %1").arg(e.number());
        }
        QCOMPARE(got, want);
    }

    // Cell texts made by hand are the general ones: numbers of every size
    // and digit count, whole numbers at the ends of their range.
    void cellTexts()
    {
        QList<double> numbers{0.0,     -0.0,    1,        -1,      0.1,      0.1 + 0.2, 1.0 / 3,  10.5,    7.25,
                              1e-4,    1e-5,    0.00012345, 1e14,  1e15,     1e15 - 1,  123456789012345.0,
                              1234567890123456.0, 2.5e-7, 1e300, -1e-300, 4.9e-324,
                              std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
        QRandomGenerator r(20261228);
        for (int i = 0; i < 20000; ++i) {
            const double mantissa = r.generateDouble() * 2 - 1;
            const int scale = r.bounded(-8, 17);
            numbers << mantissa * std::pow(10.0, scale) << std::round(mantissa * 1e6) / std::pow(10.0, r.bounded(0, 7));
            numbers << std::bit_cast<double>(r.generate64());
        }
        for (double v : numbers) {
            QCOMPARE(MtlNumberText(v), rt::NumText(v));
            QCOMPARE(MtlCellText(FieldKind::Price, v), MtlCellText(FieldKind::Price, QVariant(v)));
            QCOMPARE(MtlCellText(FieldKind::Text, v), MtlCellText(FieldKind::Text, QVariant(v)));
            QCOMPARE(MtlCellText(FieldKind::Whole, v), MtlCellText(FieldKind::Whole, QVariant(v)));
        }
        for (int v : {0, 1, -1, 42, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()})
            for (FieldKind k : {FieldKind::Text, FieldKind::Whole, FieldKind::Quantity})
                QCOMPARE(MtlCellText(k, v), MtlCellText(k, QVariant(v)));
        for (const char* t : {"", "12", "1.5", "abc"})
            for (FieldKind k : {FieldKind::Text, FieldKind::Whole, FieldKind::Money})
                QCOMPARE(MtlCellText(k, QString::fromLatin1(t)), MtlCellText(k, QVariant(QString::fromLatin1(t))));
        // Every field's text is its value's.
        clsMtl m;
        m.SetFZUnit(QStringLiteral("a=6=24"));
        m.SetAmount(39);
        m.SetCJPrice(0.1 + 0.2);
        m.Code = QStringLiteral("C");
        m.ID = -3;
        m.JS = 0;
        for (const MtlField& f : MtlFields()) {
            if (!f.get || !f.key)
                continue;
            clsMtl a = m, b = m;
            QCOMPARE(MtlFieldText(f, a), MtlCellText(f.kind, f.get(b)));
        }
    }

    // The unit factors from the unit text, as its fields between the signs read.
    void unitFactors_data()
    {
        QTest::addColumn<QString>("text");
        for (const char* t : {"箱=12", "箱/提=24=6", "a==", "a=.5=5.", "a= 3=&H10", "a=1e2=2d1", "a=x=7",
                              "a=12345678901234567890123456789012345=1", "a=6=24=99", "=", "a", "a=-2=+3", "a=1.2.3=."})
            QTest::newRow(t) << QString::fromUtf8(t);
    }
    void unitFactors()
    {
        QFETCH(QString, text);
        const QStringList fields = text.split(QLatin1Char('='));
        double want1 = -1, want2 = -1;
        if (fields.size() > 1)
            want1 = rt::Val(fields.at(1));
        if (fields.size() > 2)
            want2 = rt::Val(fields.at(2));
        clsMtl m;
        m.mdUXS1 = m.mdUXS2 = -1;
        m.SetFZUnit(text);
        QCOMPARE(m.mdUXS1, want1);
        QCOMPARE(m.mdUXS2, want2);
    }

    // Numbers into the fields that hold them: the number setter is the text
    // setter of the number's text.
    void numberSetters()
    {
        for (const MtlField& f : MtlFields()) {
            if (!f.setNumber)
                continue;
            QVERIFY2(f.setText, f.key);
            for (const char* t : {"0", "2.5", "-3.5", "1e3", "0.30000000000000004"}) {
                clsMtl a, b;
                a.SetFZUnit(QStringLiteral("a=6=24"));
                b.SetFZUnit(QStringLiteral("a=6=24"));
                f.setText(a, QString::fromLatin1(t));
                f.setNumber(b, rt::Val(QString::fromLatin1(t)));
                QVERIFY2(firstDifference(a, b).isEmpty(), qPrintable(QString::fromLatin1(f.key) + QLatin1Char(' ') + QLatin1String(t)));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TstMtlPlan)
#include "tst_mtlplan.moc"
