// The related-bill picker's statements: which bills each calling bill type
// lists (table, bill types, party filter, source type of the lines), open
// lines and money, the audit rule, void and finished bills left out, the
// bill man; the Find conditions (dates, fields, containment, ";" lists,
// the department rule) run on both kinds with every value bound; the
// reference command's checks of the header.
#include "bills/order/RelOrder.h"
#include "bills/order/RelPicker.h"
#include "platform/ui/Dialogs.h"
#include "../BillTestSupport.h"

#include <QCoreApplication>

using namespace billtest;

namespace {

// A bill header into its table, with the fields the lists read.
struct Bill {
    // The defaults describe an order of type 2 that calling type 41 lists as soon as its customer
    // matches. A test bill changes one field at a time, so its absence from a list comes from that
    // field alone.
    QString table = QStringLiteral("JXC_Order");
    long id = 0;
    long type = 2;
    QString code;
    QString vender;
    QString customer;
    long flagF = 0;
    long flagE = 0;
    long checkFlag = 1;
    QString billMan = QStringLiteral("Admin");
    QString billDate = QStringLiteral("2024-01-07 10:00:00");
    // The four amounts are written only for JXC_IOCK, and authStatus and remark only for the two
    // order tables. A value set for the other kind of table is dropped without an error.
    double total = 0, paid = 0, returned = 0, advance = 0;
    QString authStatus;
    QString remark;
};

// Picks the statement by the table name and returns Exec's result, which the callers check with
// QVERIFY so that a bill that failed to insert is not mistaken for one the list left out.
bool insert(const Bill& b)
{
    // The table name is joined into the text because a name can't be bound as a value. Only these
    // two fixed names get here.
    if (b.table == QLatin1String("JXC_Order") || b.table == QLatin1String("JXC_SQD"))
        return Exec(QStringLiteral("Insert Into ") + b.table +
                        QStringLiteral(" (ID, OrderType, Code, Vender, Customer, FlagF, FlagE, CheckFlag, BillMan, "
                                       "BillDate, AuthStatus, Remark) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {qlonglong(b.id), qlonglong(b.type), b.code, b.vender, b.customer, qlonglong(b.flagF),
                     qlonglong(b.flagE), qlonglong(b.checkFlag), b.billMan,
                     QDateTime::fromString(b.billDate, QStringLiteral("yyyy-MM-dd HH:mm:ss")), b.authStatus, b.remark});
    // Every other table name ends here and is written to JXC_IOCK, whatever b.table says. The
    // values are bound by position: paid goes to YSFMoney, returned to YTMoney, advance to YUSFK.
    return Exec(QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code, Vender, Customer, FlagF, FlagE, CheckFlag, "
                               "BillMan, BillDate, TotalPrice, YSFMoney, YTMoney, YUSFK) "
                               "Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {qlonglong(b.id), qlonglong(b.type), b.code, b.vender, b.customer, qlonglong(b.flagF),
                 qlonglong(b.flagE), qlonglong(b.checkFlag), b.billMan,
                 QDateTime::fromString(b.billDate, QStringLiteral("yyyy-MM-dd HH:mm:ss")), b.total, b.paid,
                 b.returned, b.advance});
}

// The codes a list statement gives, in its order.
QStringList codes(const SqlPiece& sql)
{
    // The statement runs with its own bound values, so a wrong number or order of values shows up
    // here and not only in the text comparisons.
    db::RecordsetPtr rs = Db().OpenRecordset(sql.text, sql.params);
    if (!rs) {
        qWarning() << Db().LastError() << sql.text;
        // A failed statement gives a marker instead of an empty list, because findConditions() has
        // a case where an empty list is the right answer.
        return {QStringLiteral("<error>")};
    }
    QStringList out;
    // The row order is kept, and the expected lists are compared in that order.
    for (; !rs->Eof(); rs->MoveNext())
        out << rs->Text(QStringLiteral("Code"));
    return out;
}

// Builds the request, lets BuildRelList() make the statement and runs it through codes(). The
// defaults mean no Find condition, no audit rule, data version 13 and no limit to one bill man.
QStringList list(long orderType, long relType, const QString& vender, const QString& customer,
                 const SqlPiece& filter = {}, long yyCheck = 0, long dbVer = 13, const QString& billMan = {})
{
    RelListRequest r;
    r.orderType = orderType;
    r.relOrderType = relType;
    r.vender = vender;
    r.customer = customer;
    r.filter = filter;
    r.yyCheck = yyCheck;
    r.dbVer = dbVer;
    r.billMan = billMan;
    const RelList l = BuildRelList(r);
    if (!l.ok)
        return {QStringLiteral("<none>")};
    return codes(l.sql);
}

// Both tests that run on a set open it with these names. They cover each table that insert() and
// the line pane checks write to.
const QStringList kTables = {QStringLiteral("JXC_Order"), QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_SQD"),
                             QStringLiteral("JXC_OrderCJB")};

} // namespace

// The picker is checked in two ways. sources(), otherSources() and fieldConditionText() compare
// statement texts, bound values and chosen tables, while listsOnSet() and findConditions() store
// bills and compare the codes that come back.
class TestRelPicker : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;

private slots:
    // The source of each calling type: table, the bill types in the
    // statement's values, whether a party is bound, and the source type the
    // lines carry.
    void sources_data()
    {
        QTest::addColumn<int>("orderType");
        QTest::addColumn<int>("relType");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("party");   // the party value bound first, "" none
        QTest::addColumn<QList<int>>("types");
        // n is kept apart from the types because it need not equal the bound ones: 33 binds 31 and
        // 36 but has n 31.
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("relAfter");
        auto row = [](const char* name, int t, int rel, const char* table, const char* party, QList<int> types, int n,
                      int relAfter) {
            // The party goes through UTF-8 since one row holds Chinese text, which Latin-1 would
            // garble. The table names are plain ASCII.
            QTest::newRow(name) << t << rel << QString::fromLatin1(table) << QString::fromUtf8(party) << types << n
                                << relAfter;
        };
        row("1 default: quotations of the vendor", 1, 0, "JXC_Order", "V", {5}, 5, 5);
        row("1 sales orders", 1, 2, "JXC_Order", "", {2}, 2, 2);
        row("1 sales quotations", 1, 4, "JXC_Order", "", {4}, 4, 4);
        // The first bound value here is a fixed status text, neither V nor C. It uses the party
        // column because that column stands for whatever is bound before the types.
        row("1 requisitions, approved", 1, 9, "JXC_Order", "办理审结", {9}, 9, 9);
        row("2 plans of the customer", 2, 0, "JXC_Order", "C", {3}, 3, 3);
        row("48", 48, 0, "JXC_Order", "C", {3}, 3, 3);
        row("4 contracts", 4, 0, "JXC_Order", "", {7}, 7, 7);
        // The kind asked for is not simply passed on: 9 goes in, while type 4 is bound and comes
        // back as relOrderType.
        row("5 with a kind", 5, 9, "JXC_Order", "", {4}, 4, 4);
        row("5 default", 5, 0, "JXC_Order", "", {7}, 7, 7);
        row("31 purchase orders of the vendor", 31, 0, "JXC_Order", "V", {1}, 1, 1);
        // The headers listed are of type 4, but n and the returned relOrderType are both 1, so a
        // caller must take the type from the result and not from its own request.
        row("31 with 4: quotations, lines as 1", 31, 4, "JXC_Order", "", {4}, 1, 1);
        row("33 receipts of the vendor", 33, 0, "JXC_IOCK", "V", {31, 36}, 31, 31);
        row("41 sales orders of the customer", 41, 0, "JXC_Order", "C", {2}, 2, 2);
        row("42 issues of the customer", 42, 0, "JXC_IOCK", "C", {41, 44}, 41, 41);
        row("45", 45, 0, "JXC_IOCK", "C", {43}, 43, 43);
        row("51 default", 51, 0, "JXC_Order", "", {7}, 7, 7);
        row("51 production orders", 51, 6, "JXC_Order", "", {6}, 6, 6);
        row("51 picking requisitions", 51, 11, "JXC_Order", "", {11}, 11, 11);
        row("71 receipts of the vendor", 71, 0, "JXC_IOCK", "V", {31}, 31, 31);
        row("71 payment requisitions", 71, 101, "JXC_SQD", "", {101}, 101, 101);
        row("81", 81, 0, "JXC_IOCK", "C", {41, 45}, 41, 41);
        row("101", 101, 0, "JXC_IOCK", "", {31}, 31, 31);
    }
    void sources()
    {
        QFETCH(int, orderType);
        QFETCH(int, relType);
        QFETCH(QString, table);
        QFETCH(QString, party);
        QFETCH(QList<int>, types);
        QFETCH(int, n);
        QFETCH(int, relAfter);
        RelListRequest r;
        r.orderType = orderType;
        r.relOrderType = relType;
        // Both parties are filled in for each row, so the first bound value tells which one was
        // chosen, and a row with an empty party proves that neither was used.
        r.vender = QStringLiteral("V");
        r.customer = QStringLiteral("C");
        const RelList l = BuildRelList(r);
        QVERIFY(l.ok);
        QCOMPARE(l.tableRel, table);
        QCOMPARE(l.n, long(n));
        QCOMPARE(l.relOrderType, long(relAfter));
        // The placeholders are positional, so the order counts: the party first, then the types.
        // For 33 this gives V, 31, 36 and three question marks in the text.
        QVariantList expected;
        if (!party.isEmpty())
            expected << party;
        for (int t : types)
            expected << qlonglong(t);
        QCOMPARE(l.sql.params, expected);
        QCOMPARE(l.sql.text.count(QLatin1Char('?')), expected.size());
        // No quote in the text means that no value was written into it as a literal.
        QVERIFY(!l.sql.text.contains(QLatin1Char('\'')));
        // The line pane's settings follow from the header table alone. Only the row with JXC_SQD
        // expects 37 and the view; the others share 120 and differ in the line table.
        QCOMPARE(l.gridTypeProp, table == QLatin1String("JXC_SQD") ? 37L : 120L);
        QCOMPARE(l.tableProp, table == QLatin1String("JXC_SQD")    ? QStringLiteral("v_JXC_SQDetail")
                              : table == QLatin1String("JXC_IOCK") ? QStringLiteral("JXC_IOCKCJB")
                                                                   : QStringLiteral("JXC_OrderCJB"));
    }

    // Calling types without a list, production sources and the input form.
    void otherSources()
    {
        for (long t : {9L, 3L, 36L, 61L, 0L}) {
            RelListRequest r;
            r.orderType = t;
            QVERIFY2(!BuildRelList(r).ok, qPrintable(QString::number(t)));
        }
        RelListRequest r;
        r.orderType = 4704;
        r.customer = QStringLiteral("一车间");
        // r is used again for the requests below, so these two values and the customer stay set
        // until the end of its checks.
        r.tablePropBefore = QStringLiteral("JXC_IOCKCJB");
        r.gridTypePropBefore = 120;
        RelList l = BuildRelList(r);
        QVERIFY(l.ok);
        QCOMPARE(l.tableRel, QStringLiteral("SC_JGD"));
        QCOMPARE(l.n, 4702L);
        // Only the customer is bound. Unlike the lists in sources(), no bill type is among the
        // values.
        QCOMPARE(l.sql.params, QVariantList{QStringLiteral("一车间")});
        r.orderType = 4702;
        r.relOrderType = 4701;
        QCOMPARE(BuildRelList(r).tableRel, QStringLiteral("SC_JHD"));
        // With relOrderType back at 0 the list comes from order lines joined to their header. The
        // qualifier says how header columns must be written in conditions added to it.
        r.relOrderType = 0;
        l = BuildRelList(r);
        QCOMPARE(l.tableRel, QStringLiteral("JXC_OrderCJB"));
        QCOMPARE(l.qualifier, QStringLiteral("M."));
        // The bill man of a joined list is the header's.
        r.billMan = QStringLiteral("张三");
        r.dbVer = 13;
        QVERIFY(BuildRelList(r).sql.text.contains(QStringLiteral("M.BillMan = ?")));
        QVERIFY(BuildRelList(r).sql.text.contains(QStringLiteral("M.FlagE>-1")));
        // Input-form mode lists the caller's table; a table name that is none lists nothing.
        RelListRequest in;
        in.orderType = -1;
        in.tableRel = QStringLiteral("Pub_CJB");
        l = BuildRelList(in);
        QVERIFY(l.ok);
        // The condition 1=1 lets further ones be appended with And, as the void rule is for
        // JXC_Order below.
        QCOMPARE(l.sql.text, QStringLiteral("Select * From Pub_CJB Where 1=1 Order By ID"));
        in.tableRel = QStringLiteral("JXC_Order");
        in.dbVer = 13;
        QCOMPARE(BuildRelList(in).sql.text, QStringLiteral("Select * From JXC_Order Where 1=1 And FlagE>-1 Order By ID"));
        // A table name has to stand in the text itself, so anything beyond a plain name gives no
        // list at all.
        in.tableRel = QStringLiteral("Pub_CJB; Drop Table X");
        QVERIFY(!BuildRelList(in).ok);
    }

    // On a set: only open, unfinished, not void bills of the party; the audit
    // rule; open money of receipts; the bill man; the line pane's open quantity.
    void listsOnSet_data() { dbtest::AddKindRows(); }
    void listsOnSet()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        long id = 100;
        // Customer and vendor get the same name, so one bill can serve lists by either party. IDs
        // rise with each call, and the expected lists below follow that order.
        auto order = [&](const char* code, long type, const char* customer, auto&& tweak) {
            Bill b;
            b.id = ++id;
            b.type = type;
            b.code = QString::fromLatin1(code);
            b.customer = QString::fromUtf8(customer);
            b.vender = QString::fromUtf8(customer);
            tweak(b);
            QVERIFY(insert(b));
        };
        auto none = [](Bill&) {};
        // SO1 is the plain case. SO2 to SO7 each differ from it in one field: party, flagF, flagE,
        // checkFlag, bill man and a party name with a quote. PO1 differs in its type.
        order("SO1", 2, "甲", none);
        order("SO2", 2, "乙", none);
        order("SO3", 2, "甲", [](Bill& b) { b.flagF = 1; });
        order("SO4", 2, "甲", [](Bill& b) { b.flagE = -1; });
        order("SO5", 2, "甲", [](Bill& b) { b.checkFlag = 0; });
        order("SO6", 2, "甲", [](Bill& b) { b.billMan = QStringLiteral("李四"); });
        order("SO7", 2, "O'Neil", none);
        order("PO1", 1, "甲", none);
        // SO3 is out by its flagF and SO4 by its flagE. SO5 stays although its checkFlag is 0,
        // because the audit rule is off here; the call with yyCheck 1 drops it.
        QCOMPARE(list(41, 0, {}, QStringLiteral("甲")), (QStringList{"SO1", "SO5", "SO6"}));
        QCOMPARE(list(41, 0, {}, QStringLiteral("O'Neil")), QStringList{"SO7"});
        QCOMPARE(list(41, 0, {}, QStringLiteral("甲"), {}, 1), (QStringList{"SO1", "SO6"}));
        // Data version 10 or lower does not know void bills.
        QCOMPARE(list(41, 0, {}, QStringLiteral("甲"), {}, 0, 10), (QStringList{"SO1", "SO4", "SO5", "SO6"}));
        QCOMPARE(list(41, 0, {}, QStringLiteral("甲"), {}, 0, 13, QStringLiteral("李四")), QStringList{"SO6"});
        // The SO bills have the same vendor, so only the bound type 1 keeps them out.
        QCOMPARE(list(31, 0, QStringLiteral("甲"), {}), QStringList{"PO1"});
        // This list binds no party, so the bills of all three customers appear, while SO3 and SO4
        // stay out as before.
        QCOMPARE(list(1, 2, {}, {}), (QStringList{"SO1", "SO2", "SO5", "SO6", "SO7"}));

        // Receipts: a payment lists only those with money open; a return every unfinished one.
        auto receipt = [&](const char* code, long type, double total, double paid, double advance) {
            Bill b;
            b.table = QStringLiteral("JXC_IOCK");
            b.id = ++id;
            b.type = type;
            b.code = QString::fromLatin1(code);
            b.vender = QStringLiteral("丙");
            b.total = total;
            b.paid = paid;
            b.advance = advance;
            QVERIFY(insert(b));
        };
        // Open money is the total less paid and advance: RK1 100, RK2 100-100=0, RK3 100-60-40=0,
        // RK5 100-30=70. RK4 has 100 open but is of type 36, which a payment doesn't list.
        receipt("RK1", 31, 100, 0, 0);
        receipt("RK2", 31, 100, 100, 0);
        receipt("RK3", 31, 100, 60, 40);
        receipt("RK4", 36, 100, 0, 0);
        receipt("RK5", 31, 100, 30, 0);
        QCOMPARE(list(71, 0, QStringLiteral("丙"), {}), (QStringList{"RK1", "RK5"}));
        QCOMPARE(list(33, 0, QStringLiteral("丙"), {}), (QStringList{"RK1", "RK2", "RK3", "RK4", "RK5"}));
        RelListRequest pay;
        pay.orderType = 71;
        pay.vender = QStringLiteral("丙");
        db::RecordsetPtr rs = Db().OpenRecordset(BuildRelList(pay).sql.text, BuildRelList(pay).sql.params);
        QVERIFY(rs && !rs->Eof());
        // Steps past RK1 to RK5, the second row of the list checked above, whose open money is 70.
        rs->MoveNext();
        QCOMPARE(rt::Val(rs->Text(QStringLiteral("WSFMoney"))), 70.0);

        // The line pane: open quantity after a partial execution.
        QVERIFY(InsertLine(QStringLiteral("JXC_OrderCJB"), 1, QStringLiteral("SO1"), QStringLiteral("G1"), 10));
        QVERIFY(InsertLine(QStringLiteral("JXC_OrderCJB"), 2, QStringLiteral("SO1"), QStringLiteral("G2"), 5));
        // Same goods as in SO1 but on another bill: it must not show up in the pane, which selects
        // by bill code.
        QVERIFY(InsertLine(QStringLiteral("JXC_OrderCJB"), 3, QStringLiteral("SO2"), QStringLiteral("G1"), 7));
        // Executes 4 of the 10 pieces of G1, which leaves 6. G2 isn't touched and keeps its 5.
        QVERIFY(Exec(QStringLiteral("Update JXC_OrderCJB Set AmountExec=? Where ID=?"), {4.0, 1}));
        const SqlPiece prop = RelPropSql(120, QStringLiteral("JXC_OrderCJB"), QStringLiteral("SO1"));
        rs = Db().OpenRecordset(prop.text, prop.params);
        QVERIFY(rs);
        QStringList open;
        // Going through a number removes differences in how the two kinds write decimals, so 6 and
        // 6.00 compare equal.
        for (; !rs->Eof(); rs->MoveNext())
            open << rs->Text(QStringLiteral("CLCode")) + QLatin1Char('=') +
                        QString::number(rt::Val(rs->Text(QStringLiteral("UnAmountExec"))));
        QCOMPARE(open, (QStringList{"G1=6", "G2=5"}));
        QVERIFY(RelPropSql(120, QStringLiteral("JXC_OrderCJB x"), QStringLiteral("SO1")).isEmpty());
    }

    // The Find conditions on both kinds: whole days, exact and containment
    // matches, ";" lists, numbers by their entry's code, truth values and
    // "所有" adding nothing; quotes and wildcards in typed texts are texts.
    void findConditions_data() { dbtest::AddKindRows(); }
    void findConditions()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        long id = 200;
        auto order = [&](const char* code, const char* date, const char* remark) {
            Bill b;
            b.id = ++id;
            b.code = QString::fromLatin1(code);
            b.customer = QStringLiteral("甲");
            b.billDate = QString::fromLatin1(date);
            b.remark = QString::fromUtf8(remark);
            QVERIFY(insert(b));
        };
        // D1 and D4 lie just outside the range, one second before its first day and at the
        // midnight after its last. D2 and D3 lie just inside.
        order("D1", "2024-01-04 23:59:59", "红色");
        order("D2", "2024-01-05 00:00:00", "红色大号");
        order("D3", "2024-01-10 23:30:00", "蓝色");
        order("D4", "2024-01-11 00:00:00", "红色");
        order("D5", "2024-01-07 12:00:00", "50%折扣");
        order("D6", "2024-01-08 12:00:00", "O'Neil");
        RelSearchRequest s;
        s.dateCode = QStringLiteral("BillDate");
        s.start = QDateTime(QDate(2024, 1, 5), QTime(0, 0));
        // The end is given as midnight, yet D3 at 23:30 on that day is expected: the condition has
        // to reach to the end of the day.
        s.end = QDateTime(QDate(2024, 1, 10), QTime(0, 0));
        auto find = [&](const std::vector<RelSearchField>& fields, bool like) {
            RelSearchRequest r = s;
            r.fields = fields;
            r.sqlLike = like;
            const SqlPiece c = GetRelSqlCon(r);
            // A quote is accepted only beside Escape, since the Like conditions carry their escape
            // character as a literal. Otherwise the marker is returned, which matches no expected
            // list.
            if (c.text.contains(QLatin1Char('\'')) && !c.text.contains(QStringLiteral("Escape")))
                return QStringList{QStringLiteral("<literal in statement>")};
            return list(41, 0, {}, QStringLiteral("甲"), c);
        };
        QCOMPARE(find({}, false), (QStringList{"D2", "D3", "D5", "D6"}));
        const RelSearchField remark{QStringLiteral("Remark"), QStringLiteral("红色"), {}, 8};
        // D1 and D4 have exactly this remark but are outside the dates. D2 only contains it, so it
        // appears once containment is switched on.
        QCOMPARE(find({remark}, false), QStringList{});
        QCOMPARE(find({remark}, true), QStringList{"D2"});
        // A list with ";" matches by containment even with sqlLike off: 大号 finds D2 by part of its
        // remark. The result keeps the list's order, not the typed one.
        QCOMPARE(find({{QStringLiteral("Remark"), QStringLiteral("蓝色;大号"), {}, 8}}, false), (QStringList{"D2", "D3"}));
        QCOMPARE(find({{QStringLiteral("Remark"), QStringLiteral("50%"), {}, 8}}, true), QStringList{"D5"});
        // An unescaped % would match all four bills in the range. Only D5 has the character in its
        // remark.
        QCOMPARE(find({{QStringLiteral("Remark"), QStringLiteral("%"), {}, 8}}, true), QStringList{"D5"});
        QCOMPARE(find({{QStringLiteral("Remark"), QStringLiteral("O'Neil"), {}, 8}}, false), QStringList{"D6"});
        // Three ways to add nothing: the text 所有, a field of type 11, and a field of type 3
        // without a code. The result is that of the dates alone.
        QCOMPARE(find({{QStringLiteral("Remark"), QStringLiteral("所有"), {}, 8},
                       {QStringLiteral("FlagE"), QStringLiteral("是"), QVariant(1), 11},
                       {QStringLiteral("ID"), QStringLiteral("x"), {}, 3}},
                      false),
                 (QStringList{"D2", "D3", "D5", "D6"}));
        // The code 203 is compared, not the typed text. D3 has this ID because it is the third
        // bill counted from 200, so a bill inserted before it would change the number.
        QCOMPARE(find({{QStringLiteral("ID"), QStringLiteral("D3"), QVariant(203), 3}}, false), QStringList{"D3"});
        // A field key that is no name adds nothing.
        QCOMPARE(find({{QStringLiteral("Remark=1 Or 1"), QStringLiteral("x"), {}, 8}}, false),
                 (QStringList{"D2", "D3", "D5", "D6"}));
    }

    // The composition of the field conditions: two ";" lists make two
    // groups, the bar-code range, the department rule with its message.
    void fieldConditionText()
    {
        RelSearchRequest r;
        r.fields = {{QStringLiteral("K1"), QStringLiteral("a;b"), {}, 8}, {QStringLiteral("K2"), QStringLiteral("c;d"), {}, 8}};
        // Each list needs its own brackets because And binds tighter than Or. Without them a row
        // matching only a would pass, whatever its K2 holds.
        SqlPiece p = GetRelFieldSql(r);
        QCOMPARE(p.text, QStringLiteral(" And (K1 Like ? Escape '!'  Or K1 Like ? Escape '!' ) And (K2 Like ? Escape '!'  Or "
                                        "K2 Like ? Escape '!' )"));
        QCOMPARE(p.params, (QVariantList{"%a%", "%b%", "%c%", "%d%"}));
        r.fields = {{QStringLiteral("BarCode"), QStringLiteral("690"), {}, 8}};
        QCOMPARE(GetRelFieldSql(r).text, QStringLiteral(" And BarCode = ? "));
        // With this option the typed code must lie between CusText1 and CusText2, so the one text
        // is bound twice.
        r.autoCalcCMtlAmount = 1;
        p = GetRelFieldSql(r);
        QCOMPARE(p.text, QStringLiteral(" And CusText1 <= ? And CusText2 >= ?"));
        QCOMPARE(p.params, (QVariantList{"690", "690"}));
        // Department: with the rights any; without, the own one after a message.
        r.fields = {{QStringLiteral("OutDepartMent"), QStringLiteral("二部"), {}, 8}};
        r.curDept = QStringLiteral("一部");
        r.userName = QStringLiteral("张三");
        {
            ui::ScriptedDialogsScope dialogs;
            QCOMPARE(GetRelFieldSql(r).params, QVariantList{"%二部%"});
            // Without the right, the typed 二部 is replaced by the user's own 一部 and one message is
            // given. Typing 一部 directly gives the same value and leaves the message count at 1.
            r.deptRights = false;
            QCOMPARE(GetRelFieldSql(r).params, QVariantList{"%一部%"});
            QCOMPARE(dialogs->messages().size(), 1);
            QVERIFY(dialogs->messages().first().startsWith(QStringLiteral("用户张三没有对该操作的权限")));
            r.fields[0].text = QStringLiteral("一部");
            QCOMPARE(GetRelFieldSql(r).params, QVariantList{"%一部%"});
            QCOMPARE(dialogs->messages().size(), 1);
        }
        // No date field: no condition at all.
        RelSearchRequest none;
        // The Remark field is filled in but dropped, since without a date field GetRelSqlCon()
        // returns an empty piece.
        none.fields = {{QStringLiteral("Remark"), QStringLiteral("x"), {}, 8}};
        QVERIFY(GetRelSqlCon(none).isEmpty());
        // Group tables chosen by the captions.
        QCOMPARE(RelGroupTableOf(QStringLiteral("客户类别"), {}), QStringLiteral("Pub_CusGroup"));
        // The caption names a vendor but still gets the goods groups, the same result as a caption
        // like 备注. A table given as second argument is returned whatever the caption says.
        QCOMPARE(RelGroupTableOf(QStringLiteral("供应商商品"), {}), QStringLiteral("Pub_CJGroup"));
        QCOMPARE(RelGroupTableOf(QStringLiteral("备注"), {}), QStringLiteral("Pub_CJGroup"));
        QCOMPARE(RelGroupTableOf(QStringLiteral("客户"), QStringLiteral("Pub_VenGroup")), QStringLiteral("Pub_VenGroup"));
    }

    // The bill types with a related-order menu.
    void existRelOrder()
    {
        // Type 9 is in this list, though otherSources() gets no list for it from a request that
        // sets only the type. A menu entry is therefore no promise that BuildRelList() succeeds.
        const QList<long> yes = {1, 2, 4, 5, 7, 9, 31, 33, 41, 42, 45, 48, 51, 71, 81, 101, 4702, 4703, 4704};
        // The whole range is walked, so a type added by mistake fails just as a missing one does,
        // and the message names it.
        for (long t = -1; t <= 5000; ++t)
            QVERIFY2(IsExistRelOrder(t) == yes.contains(t), qPrintable(QString::number(t)));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestRelPicker t;
    // The result of qExec becomes the exit code, 0 when all tests passed, which is how a test
    // runner sees a failure.
    return QTest::qExec(&t, argc, argv);
}

#include "tst_related_bill_picker.moc"
