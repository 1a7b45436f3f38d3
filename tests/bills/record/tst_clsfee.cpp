// The fee line record: every column's load conversion and store type, and a
// refused value reaching the caller.
#include "bills/record/clsFee.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include <QTest>
#include <variant>

namespace {

using Member = std::variant<QString clsFee::*, long clsFee::*, double clsFee::*>;

// Ties a column name to the member it fills. The variant's alternative carries the member's type,
// so the tests choose their checks from it and need no separate type field.
struct Col {
    const char* column;
    Member member;
};

// The table that drives store() and the member lookup in load(). A column missing here is not
// checked by store(), and a load row naming it fails at QVERIFY(m).
const QList<Col>& columns()
{
    static const QList<Col> cols = {
        {"id", &clsFee::ID},
        {"billcode", &clsFee::BillCode},
        {"relbillcode", &clsFee::RelBillCode},
        {"relbilldate", &clsFee::RelBillDate},
        {"reltotalprice", &clsFee::RelTotalPrice},
        {"relordertype", &clsFee::RelOrderType},
        {"ysfmoney", &clsFee::YSFMoney},
        {"wsfmoney", &clsFee::WSFMoney},
        {"ytmoney", &clsFee::YTMoney},
        {"bcsfmoney", &clsFee::BCSFMoney},
        {"bcjhmoney", &clsFee::BCJHMoney},
        {"remark", &clsFee::Remark},
        {"memos", &clsFee::Memos},
        {"feetype", &clsFee::FeeType},
        {"feename", &clsFee::FeeName},
    };
    return cols;
}

// Reads whichever member the pointer selects and wraps it in its own type, so a long stays a long
// and a double a double in the variant.
QVariant get(const clsFee& f, const Member& m)
{
    return std::visit([&](auto p) { return QVariant::fromValue(f.*p); }, m);
}

// Builds a detached one-row recordset. Values are assigned by position and may be fewer than the
// names; the columns left over are never assigned. The default adVariant type lets store() see the
// type that the record wrote.
db::RecordsetPtr rowOf(const QStringList& names, const QVariantList& values, int type = db::adVariant)
{
    QList<db::Recordset::FieldDef> defs;
    for (const QString& n : names)
        defs.append({n, type});
    auto rs = db::Recordset::CreateDetached(defs);
    rs->AddNew();
    for (int i = 0; i < values.size(); ++i)
        rs->SetValue(i, values[i]);
    return rs;
}

} // namespace

class TstClsFee : public QObject {
    Q_OBJECT
private slots:
    // The clock is pinned because an unusable relbilldate loads as the current day; the expected
    // text 2026-03-14 depends on it. cleanupTestCase() takes the pin away again.
    void initTestCase() { rt::FixClock(QDateTime(QDate(2026, 3, 14), QTime(10, 30))); }
    void cleanupTestCase() { rt::SetClock({}); }

    void load_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected");
        const QVariant today(QStringLiteral("2026-03-14"));
        // Halves go to the even neighbour: 12.5 gives 12 here and 13.5 gives 14 in the next row.
        // Plain truncation would fail the second row, and rounding halves up the first.
        QTest::newRow("id 12.5") << "id" << QVariant("12.5") << QVariant(12);
        QTest::newRow("id 13.5") << "id" << QVariant("13.5") << QVariant(14);
        QTest::newRow("id empty") << "id" << QVariant("") << QVariant(0);
        // Only the leading number counts, so 31x loads as 31 and does not fall back to 0.
        QTest::newRow("relordertype 31x") << "relordertype" << QVariant("31x") << QVariant(31);
        QTest::newRow("ysfmoney empty") << "ysfmoney" << QVariant("") << QVariant(0.0);
        QTest::newRow("bcsfmoney 12abc") << "bcsfmoney" << QVariant("12abc") << QVariant(12.0);
        // Surrounding blanks, a sign and an exponent are all accepted: -2.5e1 is -25.
        for (const char* c : {"reltotalprice", "wsfmoney", "ytmoney", "bcjhmoney"})
            QTest::newRow(c) << c << QVariant(" -2.5e1 ") << QVariant(-25.0);
        QTest::newRow("relbilldate valid") << "relbilldate" << QVariant("2025-12-01") << QVariant("2025-12-01");
        // A real date value becomes text, and its time part of 08:05 is kept with seconds added.
        QTest::newRow("relbilldate date value") << "relbilldate" << QVariant(QDateTime(QDate(2025, 12, 1), QTime(8, 5)))
                                                << QVariant("2025-12-01 08:05:00");
        // Empty text, null and text that is no date all take the same way out and give the fixed
        // day.
        QTest::newRow("relbilldate empty") << "relbilldate" << QVariant("") << today;
        QTest::newRow("relbilldate null") << "relbilldate" << QVariant() << today;
        QTest::newRow("relbilldate no date") << "relbilldate" << QVariant("soon") << today;
        for (const char* c : {"billcode", "relbillcode", "remark", "memos", "feetype", "feename"})
            QTest::newRow(c) << c << QVariant("O'Neil 费") << QVariant("O'Neil 费");
    }
    void load()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        const Member* m = nullptr;
        for (const Col& c : columns())
            if (QLatin1String(c.column) == column)
                m = &c.member;
        QVERIFY(m);
        clsFee f;
        // The name is passed in upper case to show that matching ignores case, and the extra
        // column Other must not disturb the load.
        f.Serial(true, *rowOf({column.toUpper(), "Other"}, {value, QVariant("x")}));
        const QVariant got = get(f, *m);
        // The type of the expected value picks the comparison. Numbers are compared as doubles, so
        // one branch serves both long and double members.
        if (expected.typeId() == QMetaType::QString)
            QCOMPARE(got.toString(), expected.toString());
        else
            QCOMPARE(got.toDouble(), expected.toDouble());
    }

    // Every column written as its type, id included; other columns untouched.
    void store()
    {
        clsFee f;
        QStringList names{"Unknown"};
        int n = 0;
        for (const Col& c : columns()) {
            names << QString::fromLatin1(c.column);
            // Numbering makes each member's value distinct, so a column written from the wrong
            // member is noticed: id gets 1, billcode gets t2 and reltotalprice, the fifth, gets
            // 5.25.
            ++n;
            std::visit(
                [&](auto p) {
                    using T = std::decay_t<decltype(f.*p)>;
                    // The added 0.25 gives doubles a fraction, which would be lost if an amount
                    // were stored as a whole number.
                    if constexpr (std::is_same_v<T, QString>)
                        f.*p = QStringLiteral("t%1").arg(n);
                    else
                        f.*p = T(n) + (std::is_same_v<T, double> ? 0.25 : 0);
                },
                c.member);
        }
        // Only Unknown, the first name, gets a value. The other columns start unassigned, so what
        // they hold later came from the store.
        auto rs = rowOf(names, {QVariant("keep")});
        f.Serial(false, *rs);
        QCOMPARE(rs->Value("Unknown").toString(), QStringLiteral("keep"));
        for (const Col& c : columns()) {
            const QVariant v = rs->Value(QString::fromLatin1(c.column));
            const QVariant want = get(f, c.member);
            // A long member has to arrive as a 32-bit Int variant, hence the check of the type as
            // well as of the value.
            if (std::holds_alternative<long clsFee::*>(c.member))
                QVERIFY2(v.typeId() == QMetaType::Int && v.toLongLong() == want.toLongLong(), c.column);
            else if (std::holds_alternative<double clsFee::*>(c.member))
                QVERIFY2(v.typeId() == QMetaType::Double && v.toDouble() == want.toDouble(), c.column);
            else
                QVERIFY2(v.typeId() == QMetaType::QString && v == want, c.column);
        }
    }

    // A row without memos: the rest is written.
    void storeWithoutColumn()
    {
        clsFee f;
        f.ID = 7;
        f.Memos = QStringLiteral("m");
        f.BCSFMoney = 9.5;
        // No column exists for Memos although the member is set; the store has to pass over it and
        // still write the amount.
        auto rs = rowOf({"ID", "BCSFMoney"}, {});
        f.Serial(false, *rs);
        QCOMPARE(rs->Value("ID"), QVariant(7));
        QCOMPARE(rs->Value("BCSFMoney"), QVariant(9.5));
    }

    // A column that refuses the value stops the store and reaches the caller;
    // the columns before it keep what was written.
    void refusedValueReachesCaller()
    {
        // The column order matters: billcode stands before the refusing date column and remark
        // behind it, so the two checks at the end show where the walk stopped.
        auto rs = db::Recordset::CreateDetached({{"billcode", db::adVarWChar}, {"relbilldate", db::adDate}, {"remark", db::adVarWChar}});
        rs->AddNew();
        clsFee f;
        f.BillCode = QStringLiteral("B1");
        f.RelBillDate = QStringLiteral("not a date");
        f.Remark = QStringLiteral("r");
        QVERIFY_THROWS_EXCEPTION(rt::Error, f.Serial(false, *rs));
        QCOMPARE(rs->Value("billcode").toString(), QStringLiteral("B1"));
        // Still null because the error left Serial before this column was reached.
        QVERIFY(rs->IsNull("remark"));
    }
};

// Runs without an application object, since nothing in these tests needs an event loop.
QTEST_APPLESS_MAIN(TstClsFee)
#include "tst_clsfee.moc"
