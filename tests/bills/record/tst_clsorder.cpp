// The bill header record: every column's load conversion and store type, the
// special columns, the copy and the derived amounts.
#include "bills/record/BillHelp.h"
#include "bills/record/clsOrder.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include <QTest>
#include <cmath>
#include <limits>
#include <variant>

namespace {

using Member = std::variant<QString clsOrder::*, long clsOrder::*, double clsOrder::*>;

// Load conversions; Never: a store-only column.
enum Load { Text, Leading, Rounded, StrictLong, StrictDouble, Never };
// Store types; None: the column is never written.
enum Store { Str, Lng, Dbl, None };

// One expected behaviour per column: load names the reading in loadConversions_data(), store the
// type checked in storeTypes(). The two are independent, as id is loaded but not stored, while
// objid is stored but not loaded.
struct Col {
    const char* column;
    Member member;
    Load load;
    Store store;
};

// Drives the load, store and clone tests, so a new column of the record needs an entry here.
// Remark and Agio each appear twice, once under an alias whose store is None, and a loop over the
// table therefore sets those members twice.
const QList<Col>& columns()
{
    static const QList<Col> cols = {
        {"id", &clsOrder::ID, StrictLong, None},
        {"objid", &clsOrder::ObjID, Never, Lng},
        {"code", &clsOrder::Code, Text, Str},
        {"relbillcode", &clsOrder::RelBillCode, Text, Str},
        {"indepartment", &clsOrder::InDepartMent, Text, Str},
        {"outdepartment", &clsOrder::OutDepartMent, Text, Str},
        {"customercode", &clsOrder::CustomerCode, Text, Str},
        {"vender", &clsOrder::Vender, Text, Str},
        {"customer", &clsOrder::Customer, Text, Str},
        {"linkman", &clsOrder::LinkMan, Text, Str},
        {"linkcall", &clsOrder::LinkCall, Text, Str},
        {"corpaddress", &clsOrder::CorpAddress, Text, Str},
        {"corpfax", &clsOrder::CorpFax, Text, Str},
        {"headship", &clsOrder::HeadShip, Text, Str},
        {"dhdate", &clsOrder::DHDate, Never, Str},
        {"jhdate", &clsOrder::JHDate, Text, Str},
        {"jhaddress", &clsOrder::JHAddress, Text, Str},
        {"totalsumhk", &clsOrder::TotalSumHK, Leading, Dbl},
        {"totalprice", &clsOrder::TotalPrice, Leading, Dbl},
        {"yusfk", &clsOrder::YUSFK, Leading, Dbl},
        {"realsfmoney", &clsOrder::RealSFMoney, Leading, Dbl},
        {"flage", &clsOrder::FlagE, Rounded, Lng},
        {"jstypeex", &clsOrder::JSTypeEx, Never, Str},
        {"ysfmoney", &clsOrder::YSFMoney, Leading, Dbl},
        {"ytmoney", &clsOrder::YTMoney, Leading, Dbl},
        {"empcode", &clsOrder::EmpCode, Text, Str},
        {"empman", &clsOrder::EmpMan, Text, Str},
        {"bgman", &clsOrder::BGMan, Text, Str},
        {"ysman", &clsOrder::YSMan, Text, Str},
        {"checkflag", &clsOrder::CheckFlag, Rounded, Lng},
        {"oldcode", &clsOrder::OldCode, Text, Str},
        {"checkcode", &clsOrder::CheckCode, Text, Str},
        {"moneytype", &clsOrder::MoneyType, Text, Str},
        {"flagy", &clsOrder::FlagY, Rounded, Lng},
        {"flagf", &clsOrder::FlagF, Rounded, Lng},
        {"ddstate", &clsOrder::DDState, Text, Str},
        {"reamrk", &clsOrder::Remark, Text, None},
        {"remark", &clsOrder::Remark, Text, Str},
        {"ordercaption", &clsOrder::OrderCaption, Text, Str},
        {"shtype", &clsOrder::SHType, Text, Str},
        {"jhqx", &clsOrder::JHQX, StrictLong, Lng},
        {"inck", &clsOrder::InCK, Text, Str},
        {"branch", &clsOrder::Branch, Text, Str},
        {"outck", &clsOrder::OutCK, Text, Str},
        {"srtype", &clsOrder::SRType, Text, Str},
        {"zctype", &clsOrder::ZCType, Text, Str},
        {"custom1", &clsOrder::Custom1, Text, Str},
        {"custom2", &clsOrder::Custom2, Text, Str},
        {"custom3", &clsOrder::Custom3, Text, Str},
        {"custom4", &clsOrder::Custom4, Text, Str},
        {"custom5", &clsOrder::Custom5, Text, Str},
        {"custom6", &clsOrder::Custom6, Text, Str},
        {"custom7", &clsOrder::Custom7, Text, Str},
        {"custom8", &clsOrder::Custom8, Text, Str},
        {"custom9", &clsOrder::Custom9, Text, Str},
        {"custom10", &clsOrder::Custom10, Text, Str},
        {"htcode", &clsOrder::HTCode, Text, Str},
        {"projname", &clsOrder::ProjName, Text, Str},
        {"inaccount", &clsOrder::InAccount, Text, Str},
        {"outaccount", &clsOrder::OutAccount, Text, Str},
        {"fkmode", &clsOrder::FKMode, Text, Str},
        {"skmode", &clsOrder::SKMode, Text, Str},
        {"fktype", &clsOrder::FKType, StrictLong, Lng},
        {"sktype", &clsOrder::SKType, StrictLong, Lng},
        {"tktype", &clsOrder::TKType, Rounded, Lng},
        {"fktypet", &clsOrder::FKTypeT, Text, Str},
        {"sktypet", &clsOrder::SKTypeT, Text, Str},
        {"jstype", &clsOrder::JSType, Rounded, Lng},
        {"sfktimelimit", &clsOrder::SFKTimeLimit, Rounded, Lng},
        {"agiotype", &clsOrder::AgioType, Text, Str},
        {"agio", &clsOrder::Agio, StrictDouble, Dbl},
        {"yhagio", &clsOrder::Agio, StrictDouble, None},
        {"cess", &clsOrder::Cess, StrictDouble, Dbl},
        {"changetype", &clsOrder::ChangeType, Text, Str},
        {"inouttype", &clsOrder::InOutType, Rounded, Lng},
        {"invoicetype", &clsOrder::InvoiceType, Text, Str},
        {"zzcxtype", &clsOrder::ZZCXType, Rounded, Lng},
        {"totaljf", &clsOrder::TotalJF, Leading, Dbl},
        {"flowid", &clsOrder::FlowID, StrictLong, Lng},
        {"authstatus", &clsOrder::AuthStatus, Text, Str},
        {"billman", &clsOrder::BillMan, Text, Str},
        {"billdate", &clsOrder::BillDate, Text, Str},
        {"authman", &clsOrder::AuthMan, Text, Str},
        {"authdate", &clsOrder::AuthDate, Text, Str},
    };
    return cols;
}

// Returns the member in its own type, which lets the callers compare variants directly or convert
// them as they need.
QVariant get(const clsOrder& o, const Member& m)
{
    return std::visit([&](auto p) { return QVariant::fromValue(o.*p); }, m);
}

// Puts in a value that none of the load cases produces, so a member that the load left alone can
// be told from one that was set to zero or to empty text.
void setSentinel(clsOrder& o, const Member& m)
{
    std::visit(
        [&](auto p) {
            using T = std::decay_t<decltype(o.*p)>;
            if constexpr (std::is_same_v<T, QString>)
                o.*p = QStringLiteral("keep");
            else
                o.*p = T(77);
        },
        m);
}

// Asks for the member's type, not its conversion: dhdate is a text member whose load is Never.
bool isText(const Member& m) { return std::holds_alternative<QString clsOrder::*>(m); }

// One row of one column of any type (adVariant keeps what is written as it is).
db::RecordsetPtr rowOf(const QStringList& names, const QVariantList& values)
{
    QList<db::Recordset::FieldDef> defs;
    for (const QString& n : names)
        defs.append({n, db::adVariant});
    auto rs = db::Recordset::CreateDetached(defs);
    rs->AddNew();
    // Positional, and the list may be shorter than the names; the remaining columns are never
    // assigned.
    for (int i = 0; i < values.size(); ++i)
        rs->SetValue(i, values[i]);
    return rs;
}

// Goes through rt::Now(), so it follows the clock fixed in initTestCase() and cannot change during
// a run over midnight.
QString today() { return rt::Now().date().toString(QStringLiteral("yyyy-MM-dd")); }

} // namespace

// Serial(true, ...) loads the record from a row and Serial(false, ...) stores it into one. The
// tests feed it detached rows, so no database is needed, and then look at members and cells
// directly.
class TstClsOrder : public QObject {
    Q_OBJECT
private slots:
    // Fixed because the store fills an empty bill date with the current day; cleanupTestCase()
    // releases the clock for whatever runs later.
    void initTestCase() { rt::FixClock(QDateTime(QDate(2026, 3, 14), QTime(10, 30))); }
    void cleanupTestCase() { rt::SetClock({}); }

    // Every column of the table under every reading of its conversion: the
    // value it gets, or the sentinel it keeps.
    void loadConversions_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected"); // invalid: the member keeps the sentinel
        // One input with its outcome for a text member and for a numeric one; the row builder
        // picks the side that fits the column.
        struct Case {
            const char* in;
            QVariant text, number;
        };
        // An invalid variant stands for no change. It must stay distinct from an empty QString,
        // which is a real expected value for Text.
        const QVariant keep;
        // Rounded sends halves to the even neighbour, 2.5 to 2 and 3.5 to 4, and reads 7kg as 7.
        // The strict readings leave the member alone on empty or unusable text, where Leading
        // gives 0. StrictDouble accepts a thousands separator, 1,234.5 being 1234.5, but refuses
        // 1x. For StrictLong 9e20 is a number too large for a long, so it is refused as well.
        const QMap<Load, QList<Case>> cases = {
            {Text, {{"ab 12", QStringLiteral("ab 12"), {}}, {"", QString(), {}}}},
            {Leading, {{"12.5abc", {}, 12.5}, {" -3e2x", {}, -300.0}, {"", {}, 0.0}, {"合计", {}, 0.0}}},
            {Rounded, {{"2.5", {}, 2}, {"3.5", {}, 4}, {"7kg", {}, 7}, {"", {}, 0}}},
            {StrictLong, {{"12", {}, 12}, {"2.5", {}, 2}, {"", {}, keep}, {"abc", {}, keep}, {"9e20", {}, keep}}},
            {StrictDouble, {{"0.85", {}, 0.85}, {"1,234.5", {}, 1234.5}, {"", {}, keep}, {"1x", {}, keep}}},
            {Never, {{"5", {}, keep}}},
        };
        // Crosses each column with the inputs of its own conversion, so a Rounded column such as
        // tktype gives four rows and a StrictLong one such as flowid five.
        for (const Col& c : columns()) {
            for (const Case& k : cases.value(c.load)) {
                QVariant expected = isText(c.member) ? k.text : k.number;
                if (c.load == Text)
                    expected = k.text;
                // Covers dhdate and jstypeex, which are text members and would otherwise take the
                // unset text side of the case. The outcome is the same invalid value, stated
                // outright.
                if (c.load == Never)
                    expected = keep;
                QTest::newRow(qPrintable(QStringLiteral("%1 '%2'").arg(QLatin1String(c.column), QString::fromUtf8(k.in))))
                    << QString::fromLatin1(c.column) << QVariant(QString::fromUtf8(k.in)) << expected;
            }
        }
    }
    void loadConversions()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        const Col* col = nullptr;
        for (const Col& c : columns())
            if (QLatin1String(c.column) == column)
                col = &c;
        QVERIFY(col);
        clsOrder o;
        // Has to come before the load, since an untouched member is recognised by still holding
        // the sentinel.
        setSentinel(o, col->member);
        // Taken from the record and not written as a literal, because the sentinel is text for
        // some members and 77 for others.
        const QVariant before = get(o, col->member);
        auto rs = rowOf({column.toUpper()}, {value}); // names match in any case
        o.Serial(true, *rs);
        const QVariant got = get(o, col->member);
        // Validity is tested first: an invalid expectation converted to text or double would read
        // as empty or 0 and be mistaken for a real result.
        if (!expected.isValid())
            QCOMPARE(got, before);
        else if (isText(col->member))
            QCOMPARE(got.toString(), expected.toString());
        else
            QCOMPARE(got.toDouble(), expected.toDouble());
    }

    // Dates come in as their text; the numeric-text column as the number's text.
    void loadSpecialColumns()
    {
        clsOrder o;
        auto rs = rowOf({"billdate", "tktypet", "yhmoney", "ordertype"},
                        {QDateTime(QDate(2026, 2, 3), QTime(0, 0)), QStringLiteral("12.50"), QStringLiteral("10x"),
                         QStringLiteral("4702.4")});
        // Set before the load because yhmoney has no plain member of its own and is worked out
        // against TotalPrice: 100 plus the 10 read from 10x gives a TotalSumHK of 110.
        o.TotalPrice = 100;
        o.Serial(true, *rs);
        QCOMPARE(o.BillDate, QStringLiteral("2026-02-03"));
        // The text goes through a number and back, which drops the trailing zero of 12.50.
        QCOMPARE(o.TKTypeT, QStringLiteral("12.5"));
        QCOMPARE(o.TotalSumHK, 110.0); // through YHMoney: TotalSumHK 0 becomes TotalPrice + 10
        QCOMPARE(o.TotalPrice, 100.0);
        // 4702.4 is rounded to 4702, and the load goes by way of the bill type's rules, so HasSCD
        // is raised just as by SetOrderType.
        QCOMPARE(o.OrderType(), 4702L);
        QVERIFY(o.HasSCD);

        // Text without a number and empty text both come out as the text 0, not as an empty
        // string.
        for (const QVariant& v : {QVariant(QStringLiteral("退还货款")), QVariant(QString())}) {
            clsOrder t;
            t.Serial(true, *rowOf({"tktypet"}, {v}));
            QCOMPARE(t.TKTypeT, QStringLiteral("0"));
        }
    }

    // The later of reamrk and remark decides; the same for agio and yhagio.
    void loadAliases()
    {
        // Both names of a pair write the same member, and the row's column order decides which
        // value is last. Here the aliases stand behind, so second and 0.8 win over first and 0.9.
        clsOrder a;
        a.Serial(true, *rowOf({"Remark", "Reamrk", "agio", "YHAgio"},
                              {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("0.9"), QStringLiteral("0.8")}));
        QCOMPARE(a.Remark, QStringLiteral("second"));
        QCOMPARE(a.Agio, 0.8);
        // The order is turned round, so remark now has the last word over reamrk.
        clsOrder b;
        b.Serial(true, *rowOf({"reamrk", "remark", "yhagio", "agio"},
                              {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("0.8"), QString()}));
        QCOMPARE(b.Remark, QStringLiteral("second"));
        QCOMPARE(b.Agio, 0.8); // an empty agio keeps what yhagio gave
    }

    // Every stored column gets its member as its type; id, reamrk and yhagio
    // are never written.
    void storeTypes()
    {
        clsOrder o;
        QStringList names;
        QVariantList initial;
        for (const Col& c : columns()) {
            names << QString::fromLatin1(c.column);
            // Every cell starts with a marker, so a column that must not be written can be
            // recognised by still holding it.
            initial << QVariant(QStringLiteral("stored"));
        }
        int n = 0;
        for (const Col& c : columns()) {
            // A separate number per column makes values differ, so a store from the wrong member
            // is caught. For Remark and Agio the later table entry overwrites the earlier number,
            // and the checks read the member itself, so they see the final value.
            ++n;
            std::visit(
                [&](auto p) {
                    using T = std::decay_t<decltype(o.*p)>;
                    if constexpr (std::is_same_v<T, QString>)
                        o.*p = QStringLiteral("t%1").arg(n);
                    else
                        o.*p = T(n);
                },
                c.member);
        }
        o.BillDate = QStringLiteral("2026-01-02");
        auto rs = rowOf(names, initial);
        o.Serial(false, *rs);
        for (const Col& c : columns()) {
            const QVariant v = rs->Value(QString::fromLatin1(c.column));
            const QByteArray what = c.column;
            // The cell's type is checked apart from its value, because a variant would convert
            // quietly and hide an amount written as text or a flag written as a double.
            switch (c.store) {
            case None:
                QVERIFY2(v == QVariant(QStringLiteral("stored")), what);
                break;
            case Str:
                QVERIFY2(v.typeId() == QMetaType::QString, what);
                QVERIFY2(v == get(o, c.member), what);
                break;
            case Lng:
                // Long members go out as 32-bit Int values; the comparison is made in long long so
                // that both sides widen without loss.
                QVERIFY2(v.typeId() == QMetaType::Int, what);
                QVERIFY2(v.toLongLong() == get(o, c.member).toLongLong(), what);
                break;
            case Dbl:
                QVERIFY2(v.typeId() == QMetaType::Double, what);
                QVERIFY2(v.toDouble() == get(o, c.member).toDouble(), what);
                break;
            }
        }
        QCOMPARE(rs->Value("remark").toString(), o.Remark);
    }

    // The rules of the store: today for an empty bill date (kept in the
    // record), the optional dates only when set, the discount and bill type
    // through their accessors.
    void storeRules()
    {
        clsOrder o;
        // Only TotalPrice is given and TotalSumHK stays 0, which sets up the side effect that is
        // checked after the store.
        o.TotalPrice = 90;
        o.SetOrderType(41);
        // The three optional dates start with old values in the row while their members are empty,
        // so the checks can tell a skipped column from one overwritten with empty text.
        auto rs = rowOf({"billdate", "dhdate", "jhdate", "authdate", "yhmoney", "ordertype", "objid", "jstypeex"},
                        {QVariant(), QStringLiteral("2020-01-01"), QStringLiteral("2020-01-02"), QStringLiteral("2020-01-03"),
                         QVariant(), QVariant(), QVariant(), QVariant()});
        o.Serial(false, *rs);
        // The day is written back into the member too, so a second store of the same record uses
        // the same date.
        QCOMPARE(o.BillDate, today());
        QCOMPARE(rs->Value("billdate").toString(), today());
        QCOMPARE(rs->Value("dhdate").toString(), QStringLiteral("2020-01-01"));
        QCOMPARE(rs->Value("jhdate").toString(), QStringLiteral("2020-01-02"));
        QCOMPARE(rs->Value("authdate").toString(), QStringLiteral("2020-01-03"));
        // Reading the discount with TotalSumHK at 0 first sets it to TotalPrice, 90, and 90 less
        // 90 leaves 0. A store can therefore change the record as well as the row.
        QCOMPARE(rs->Value("yhmoney").toDouble(), 0.0);
        QCOMPARE(o.TotalSumHK, 90.0); // the read of YHMoney set TotalSumHK
        QCOMPARE(rs->Value("ordertype"), QVariant(41));
        // objid and jstypeex have no such condition: their defaults, 0 and empty text, are written
        // over the nulls.
        QCOMPARE(rs->Value("objid"), QVariant(0));
        QCOMPARE(rs->Value("jstypeex"), QVariant(QString()));

        // Once the member is set, the second store replaces the old 2020 date that the first one
        // left in place.
        o.AuthDate = QStringLiteral("2026-05-06");
        o.Serial(false, *rs);
        QCOMPARE(rs->Value("authdate").toString(), QStringLiteral("2026-05-06"));
    }

    // A value a typed column refuses is skipped; the walk goes on.
    void storeSkipsRefusedColumn()
    {
        // Real column types are needed here, since an adVariant column would take any text. The
        // refusing date stands between two good columns, so both sides of the skip are seen.
        auto rs = db::Recordset::CreateDetached({{"totalprice", db::adDouble}, {"billdate", db::adDate}, {"code", db::adVarWChar}});
        rs->AddNew();
        clsOrder o;
        o.BillDate = QStringLiteral("no date");
        o.Code = QStringLiteral("X1");
        o.TotalPrice = 5;
        o.Serial(false, *rs);
        QCOMPARE(rs->Value("totalprice").toDouble(), 5.0);
        // The refused cell stays null and no error leaves Serial, while code, which comes after
        // it, is still written.
        QVERIFY(rs->IsNull("billdate"));
        QCOMPARE(rs->Value("code").toString(), QStringLiteral("X1"));
    }

    // A record loaded and stored again: store-only members keep their defaults
    // and the stored dhdate stays.
    void roundTripKeepsStoreOnly()
    {
        // The row holds values for three columns that the load passes over, and code as an
        // ordinary one beside them.
        auto src = rowOf({"objid", "dhdate", "jstypeex", "code"},
                         {QStringLiteral("9"), QStringLiteral("2020-01-01"), QStringLiteral("现款"), QStringLiteral("C1")});
        clsOrder o;
        o.Serial(true, *src);
        // The 9 in the row is not taken over, so the member keeps its default of 0.
        QCOMPARE(o.ObjID, 0L);
        QVERIFY(o.DHDate.isEmpty());
        QVERIFY(o.JSTypeEx.isEmpty());
        // Storing into the row just loaded overwrites objid 9 with 0 and clears jstypeex, but
        // dhdate survives because an empty DHDate is not written. A maintainer who makes objid
        // loadable changes this outcome.
        o.Serial(false, *src);
        QCOMPARE(src->Value("objid"), QVariant(0));
        QCOMPARE(src->Value("jstypeex"), QVariant(QString()));
        QCOMPARE(src->Value("dhdate").toString(), QStringLiteral("2020-01-01"));
    }

    void derivedAmounts()
    {
        clsOrder o;
        // All amounts start at 0, so the side effect of the read also leaves TotalSumHK at 0.
        QCOMPARE(o.YHMoney(), 0.0);
        QCOMPARE(o.TotalSumHK, 0.0);
        QCOMPARE(o.WSFMoney(), 0.0);
        QCOMPARE(o.GetZLMoney(), 0.0);

        o.TotalPrice = 100;
        // With TotalSumHK at 0 the setter keeps the price and builds the sum from it: 100 plus 10
        // is 110.
        o.SetYHMoney(10);
        QCOMPARE(o.TotalSumHK, 110.0);
        QCOMPARE(o.TotalPrice, 100.0);
        // Now TotalSumHK is already 110, so the same setter works the other way: it keeps the sum
        // and lowers the price to 110 less 20, which is 90. The order of calls thus decides which
        // member moves.
        o.SetYHMoney(20);
        QCOMPARE(o.TotalPrice, 90.0);
        QCOMPARE(o.YHMoney(), 20.0);

        clsOrder d;
        // The price lies above the sum by 10.456; the discount comes back without a sign and
        // rounded to two places, 10.46.
        d.TotalSumHK = 100;
        d.TotalPrice = 110.456;
        QCOMPARE(d.YHMoney(), 10.46);

        clsOrder z;
        // The result is BKZFMoney less SSMoney: 100 less 88.5 gives 11.5. With 50 it is -38.5, so
        // a shortfall stays negative and is not cut off at 0.
        z.BKZFMoney = 100;
        z.SSMoney = 88.5;
        QCOMPARE(z.GetZLMoney(), 11.5);
        z.BKZFMoney = 50;
        QCOMPARE(z.GetZLMoney(), -38.5);

        clsOrder w;
        // All three amounts are taken off the price: 100 less 30, 5 and 20 leaves 45.
        w.TotalPrice = 100;
        w.YSFMoney = 30;
        w.YTMoney = 5;
        w.YUSFK = 20;
        QCOMPARE(w.WSFMoney(), 45.0);

        clsOrder big;
        // Subtracting the negative maximum doubles the largest double. The overflow has to surface
        // as rt::Error and must not pass on as infinity.
        big.TotalPrice = std::numeric_limits<double>::max();
        big.YUSFK = -std::numeric_limits<double>::max();
        QVERIFY_THROWS_EXCEPTION(rt::Error, big.WSFMoney());
    }

    void orderTypeRaisesFlagsOnly()
    {
        clsOrder o;
        // The flags are raised by a matching type and not lowered by a later one: type 1 after
        // 4702 leaves HasSCD set, and 5101 then raises HasCW. Code that reuses a record for
        // another type cannot rely on the flags being reset.
        o.SetOrderType(4702);
        o.SetOrderType(1);
        QVERIFY(o.HasSCD);
        QVERIFY(!o.HasCW);
        o.SetOrderType(5101);
        QVERIFY(o.HasCW);
        QCOMPARE(o.OrderType(), 5101L);
        // Values just outside the matching ones, tried on a new record each time, since a flag
        // once raised would hide a wrong match.
        for (long t : {4700L, 4705L, 5100L, 5102L}) {
            clsOrder x;
            x.SetOrderType(t);
            QVERIFY(!x.HasSCD && !x.HasCW);
        }
    }

    // The copy takes exactly the listed members; the state of the bill
    // (void, audited, amounts settled) starts afresh.
    void cloneCopiesListedMembers()
    {
        clsOrder o;
        int n = 0;
        // Fills the table's members with values other than their defaults, so a member that the
        // copy leaves out differs visibly from the original.
        for (const Col& c : columns()) {
            ++n;
            std::visit(
                [&](auto p) {
                    using T = std::decay_t<decltype(o.*p)>;
                    if constexpr (std::is_same_v<T, QString>)
                        o.*p = QStringLiteral("v%1").arg(n);
                    else
                        o.*p = T(n);
                },
                c.member);
        }
        // Goes through the setter because the bill type is not in the table, and the setter also
        // raises HasSCD.
        o.SetOrderType(4701);
        o.MemGrade = QStringLiteral("金卡");
        o.HasRelOrder = true;
        // These members are not in the table either, so they are set by hand; the checks behind
        // the loop look at some of them for a fresh start.
        o.SSMoney = o.BKZFMoney = o.DJQMoney = o.QDMoney = o.SKMoney = 3;
        o.JSState = QStringLiteral("s");
        o.OperType = 3;
        o.FlagE = -1;
        o.CheckFlag = 1;
        // TotalSumHK holds 18 from the loop, so it stays and TotalPrice becomes 18 less 4, which
        // is 14. The price is copied, but the sum is not.
        o.SetYHMoney(4);
        auto c = o.Clone();
        QVERIFY(c);
        QCOMPARE(c->ID, o.ID);
        QCOMPARE(c->Code, o.Code);
        QCOMPARE(c->OrderType(), 4701L);
        QVERIFY(c->HasSCD);
        // The flag is carried over with the type, yet the copy comes without a companion object.
        // Code that uses mcSCD has to check the pointer and not only HasSCD.
        QVERIFY(!c->mcSCD);
        QCOMPARE(c->MemGrade, o.MemGrade);
        QVERIFY(c->HasRelOrder);

        // The columns the copy must leave at their defaults. A table column not named here is
        // expected to be copied, so a new member fails the loop until Clone() copies it or it is
        // listed.
        const QSet<QString> notCopied = {"relbillcode", "corpaddress", "corpfax", "headship", "totalsumhk", "flage",
                                         "ysfmoney", "ytmoney", "checkflag", "flagy", "ddstate", "branch", "custom6",
                                         "custom7", "custom8", "custom9", "custom10", "flowid", "authstatus"};
        for (const Col& col : columns()) {
            const QString name = QString::fromLatin1(col.column);
            if (name == QLatin1String("reamrk") || name == QLatin1String("yhagio"))
                continue; // aliases of remark and agio
            // A new record supplies the default to compare with, so the expectation follows the
            // class if a default changes.
            clsOrder fresh;
            const QVariant want = notCopied.contains(name) ? get(fresh, col.member) : get(o, col.member);
            QVERIFY2(get(*c, col.member) == want, qPrintable(name));
        }
        QCOMPARE(c->SSMoney, 0.0);
        QCOMPARE(c->BKZFMoney, 0.0);
        QVERIFY(c->JSState.isEmpty());
        QCOMPARE(c->OperType, 0L);
        // Changing the original after the copy shows that the two records do not share the text.
        o.Code = QStringLiteral("changed");
        QVERIFY(c->Code != o.Code);
    }

    // Companion hooks: columns the record does not know go to an attached
    // companion of the bill's kind; none attached, they are ignored.
    void companionReceivesUnknownColumns()
    {
        // Notes the direction and name of each column handed over. The list also shows the order
        // and would reveal a column that was passed on twice.
        struct Probe : OrderCompanion {
            QStringList seen;
            void SerialRsField(bool load, db::Recordset& rs, int pos) override
            {
                seen << (load ? "L:" : "S:") + rs.FieldName(pos);
            }
            void SerialCtrlItem(bool, ControlItem&) override {}
        };
        auto probe = std::make_shared<Probe>();
        clsOrder o;
        // PlanNo is the one column the record does not know. objid counts as known even though a
        // load ignores its value, so it must not reach the companion either.
        auto rs = rowOf({"code", "PlanNo", "objid"}, {QStringLiteral("A"), QStringLiteral("7"), QStringLiteral("1")});
        o.Serial(true, *rs); // no companion: nothing happens
        o.mcSCD = probe;
        // The pointer alone is not enough: no bill type has been set yet, so the record does not
        // use the companion.
        o.Serial(true, *rs); // attached but the kind has none in use
        QVERIFY(probe->seen.isEmpty());
        // From here on the type and the attached object agree. One load and one store give one
        // entry each, and code and objid appear in neither.
        o.SetOrderType(4703);
        o.Serial(true, *rs);
        o.Serial(false, *rs);
        QCOMPARE(probe->seen, (QStringList{"L:PlanNo", "S:PlanNo"}));
    }

    // The reference command of the bill form and the assumed source type.
    void referenceCaptions_data()
    {
        QTest::addColumn<long>("type");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("shown");
        // Expected result of GetDftRelOrderType() for the same type. It does not depend on shown:
        // type 31 is shown and gives 0, while type 4 is not shown and gives 7.
        QTest::addColumn<long>("dftRel");
        // The caption the caller passes in. Rows that expect it back cover types for which
        // GetRelOperCaption() leaves its argument alone.
        const QString keep = QStringLiteral("原标题");
        // The return value and the caption are separate answers: type 1 gets a new caption
        // although the result is false.
        QTest::newRow("1") << 1L << "引用相关订单" << false << 5L;
        QTest::newRow("2") << 2L << "引用销售报价单" << true << 0L;
        QTest::newRow("48") << 48L << "引用销售报价单" << true << 0L;
        QTest::newRow("4") << 4L << "引用物资需求单" << false << 7L;
        QTest::newRow("5") << 5L << "引用物资需求单" << false << 0L;
        QTest::newRow("7") << 7L << "引用以往物资需求单" << false << 7L;
        QTest::newRow("31") << 31L << "引用采购订单" << true << 0L;
        QTest::newRow("33") << 33L << "引用采购收货单" << true << 0L;
        QTest::newRow("71") << 71L << "引用采购收货单" << true << 0L;
        QTest::newRow("101") << 101L << "引用采购收货单" << true << 0L;
        QTest::newRow("41") << 41L << "引用销售订单" << true << 0L;
        QTest::newRow("42") << 42L << "引用销售出库单" << true << 0L;
        QTest::newRow("81") << 81L << "引用销售出库单" << true << 0L;
        QTest::newRow("45") << 45L << "引用代销单" << true << 0L;
        // The reverse case: the result is true, but the caption is left as it was.
        QTest::newRow("51 keeps") << 51L << keep << true << 7L;
        QTest::newRow("3 keeps") << 3L << keep << false << 0L;
        QTest::newRow("2451") << 2451L << keep << false << 7L;
    }
    void referenceCaptions()
    {
        QFETCH(long, type);
        QFETCH(QString, caption);
        QFETCH(bool, shown);
        QFETCH(long, dftRel);
        // Passed by reference as input and output, so it must hold the original caption before the
        // call for the rows that expect it unchanged.
        QString got = QStringLiteral("原标题");
        QCOMPARE(GetRelOperCaption(type, got), shown);
        QCOMPARE(got, caption);
        QCOMPARE(GetDftRelOrderType(type), dftRel);
    }
};

// No application object is created; the record and the detached rows work without one.
QTEST_APPLESS_MAIN(TstClsOrder)
#include "tst_clsorder.moc"
