// The bill finder's statements on account sets of both kinds: which bills
// each condition lists (date range from the first day's midnight to the end
// of the last day, audit state, maker, number, open amount, voided state,
// the header-field conditions by field kind), quotes and LIKE characters in
// every text taken as themselves, the documents under approval by their text
// dates, and the bill types shown or hidden in the finder's type list.
#include "bills/FindOrder.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "../BillTestSupport.h"

#include <QCoreApplication>
#include <functional>

using namespace billtest;

namespace {

// Checks the bill finder's statement builders mostly by running what they return on a scratch
// account set and comparing the rows that come back; statementShape alone looks just at the text.
// plain() gives the base request, cond() and withPanel() add to it, and listed() runs it and turns
// a refusal or a database error into a list entry, so a failure shows up in the comparison. The
// data-driven tests fetch a kind and open their set through the shared m_scratch before they
// insert, because the inserts and queries all go through the connection that Db() gives.
QDateTime at(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// Rows are written as brace lists, so the field order is the order of the values in the table of
// bills. The code and date go through Latin-1, while the texts that hold Chinese are QString.
struct Bill {
    const char* code;
    long type;
    // Must be in the exact form "yyyy-MM-dd HH:mm:ss"; at() yields an invalid QDateTime for
    // anything else.
    const char* date;
    int checkFlag;
    // -1 marks a voided bill, listed only when showDel is set. A8 carries 1 and still counts as an
    // ordinary bill.
    int flagE;
    QString man;
    QString customer;
    int skType;
    QString remark;
    double total;
    double paid;
};

// Values are bound rather than pasted into the text, so names such as O'Brien reach the table
// unchanged. The parameter list must keep the order of the column list. YTMoney is written as 0,
// which makes the open amount total minus paid: 70 for A1 and 0 for A8.
bool insert(long id, const Bill& b)
{
    return Exec(QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code, BillDate, CheckFlag, FlagE, BillMan, Customer, "
                               "SKType, Remark, TotalPrice, YSFMoney, YTMoney) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                {qlonglong(id), qlonglong(b.type), QString::fromLatin1(b.code), at(b.date), b.checkFlag, b.flagE, b.man,
                 b.customer, b.skType, b.remark, b.total, b.paid});
}

// The codes the request lists, sorted; "<error: …>" when the statement fails.
QStringList listed(const FindListRequest& r)
{
    SqlPiece sql;
    // A refusal and a database error each come back as a single bracketed entry. No bill code
    // looks like that, so neither can pass for an empty list.
    if (const Result res = FindListSql(r, sql); !res)
        return {QStringLiteral("<refused: ") + res.reason + QLatin1Char('>')};
    db::RecordsetPtr rs = Db().OpenRecordset(sql.text, sql.params);
    if (!rs)
        return {QStringLiteral("<error: ") + Db().LastError() + QLatin1Char('>')};
    QStringList out;
    for (; !rs->Eof(); rs->MoveNext())
        out << rs->Text(QStringLiteral("Code"));
    // The statement has no Order By while msgID is 0, so the rows may come in any order; expected
    // lists must therefore be written sorted.
    out.sort();
    return out;
}

// The base request that the cases vary: bills of type 41 from 1 to 5 March 2026, with no further
// condition set here.
FindListRequest plain()
{
    FindListRequest r;
    r.orderType = 41;
    r.table = QStringLiteral("JXC_IOCK");
    r.start = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
    // An end at midnight stands for the whole day: A2 at 23:59:59 on 5 March is listed, A3 at
    // 00:00:00 on 6 March is not.
    r.end = QDateTime(QDate(2026, 3, 5), QTime(0, 0));
    return r;
}

// The cases use type 0 for a text box, 1 for a combo and 2 for a date picker. chosen and data
// matter for a combo on a value-list field: 现金 chosen with data 1 finds SKType 1, while the same
// text merely typed adds no condition.
FindCondition cond(int type, const char* field, const QString& text, bool chosen = false, long data = 0)
{
    FindCondition c;
    c.controlType = type;
    c.field = QString::fromLatin1(field);
    c.text = text;
    c.itemChosen = chosen;
    c.itemData = data;
    return c;
}

// panelShown has to be set along with the conditions, since those of a hidden panel are ignored.
FindListRequest withPanel(std::initializer_list<FindCondition> conditions)
{
    FindListRequest r = plain();
    r.panelShown = true;
    r.conditions = conditions;
    return r;
}

} // namespace

class TestFindOrder : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<ui::RecordingShellScope> m_shell;

private slots:
    void initTestCase() { m_shell = std::make_unique<ui::RecordingShellScope>(); }
    void cleanupTestCase()
    {
        // Teardown runs in reverse of setup: the session that the tests opened goes before the
        // shell scope created ahead of it.
        CurrentSession().Reset();
        m_shell.reset();
    }

    // Every condition of the finder against the same bills: each case names
    // the bills it must list and no others.
    void conditions_data() { dbtest::AddKindRows(); }
    void conditions()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, {QStringLiteral("JXC_IOCK")});
        // A1 and A2 sit on the two edges of the range. A3 to A6 each miss the base request for one
        // reason: a day too late, a second too early, voided, or another type. They share A1's
        // maker and customer, so a condition that loosened the base filter would bring them into
        // the result.
        const Bill bills[] = {
            {"A1", 41, "2026-03-01 00:00:00", 1, 0, QStringLiteral("Admin"), QStringLiteral("甲公司"), 2,
             QStringLiteral("含'引号"), 100, 30},
            {"A2", 41, "2026-03-05 23:59:59", 0, 0, QStringLiteral("张三"), QStringLiteral("乙'商行"), 1, QString(), 250, 0},
            {"A3", 41, "2026-03-06 00:00:00", 1, 0, QStringLiteral("Admin"), QStringLiteral("甲公司"), 2, QString(), 10, 0},
            {"A4", 41, "2026-02-28 23:59:59", 1, 0, QStringLiteral("Admin"), QStringLiteral("甲公司"), 2, QString(), 10, 0},
            {"A5", 41, "2026-03-03 12:00:00", 1, -1, QStringLiteral("Admin"), QStringLiteral("甲公司"), 2, QString(), 10, 0},
            {"A6", 42, "2026-03-02 08:00:00", 1, 0, QStringLiteral("Admin"), QStringLiteral("甲公司"), 2, QString(), 10, 0},
            {"A7", 41, "2026-03-04 09:30:00", 0, 0, QStringLiteral("Admin"), QStringLiteral("100%纯"), 0,
             QStringLiteral("50_off"), 80, 0},
            {"A8", 41, "2026-03-02 15:00:00", 1, 1, QStringLiteral("O'Brien"), QStringLiteral("丙"), 0, QString(), 100, 100},
        };
        long id = 1;
        for (const Bill& b : bills)
            QVERIFY(insert(id++, b));

        // What the base request lists; a condition that must add nothing is expected to give
        // exactly these.
        const QStringList all = {"A1", "A2", "A7", "A8"};
        struct Case {
            const char* name;
            FindListRequest request;
            QStringList expected;
        };
        // Starts from a fresh plain() for each case, so no setting carries over from one case to
        // the next.
        const auto with = [](std::function<void(FindListRequest&)> f) {
            FindListRequest r = plain();
            f(r);
            return r;
        };
        // The bills are chosen so that a wrong match changes the result. A % taken as a wildcard
        // would list all four customers instead of A7, and a bare _ would match A1's remark as
        // well as A7's. "25" is found inside A2's 250 but in neither 100 nor 80. Open amounts are
        // 70, 250 and 80 for A1, A2 and A7, and 0 for A8, which drops out. With the end at 09:30
        // on 4 March, A7 at that very second stays and A2 goes.
        const std::vector<Case> cases = {
            {"midnight of the first day to the last second of the last day", plain(), all},
            {"end date with a time is that moment",
             with([](FindListRequest& r) { r.end = QDateTime(QDate(2026, 3, 4), QTime(9, 30)); }),
             {"A1", "A7", "A8"}},
            {"audited", with([](FindListRequest& r) { r.auditIndex = 1; }), {"A1", "A8"}},
            {"not audited", with([](FindListRequest& r) { r.auditIndex = 2; }), {"A2", "A7"}},
            {"maker", with([](FindListRequest& r) { r.billMan = QStringLiteral("张三"); }), {"A2"}},
            {"maker with a quote", with([](FindListRequest& r) { r.billMan = QStringLiteral("O'Brien"); }), {"A8"}},
            {"maker 所有", with([](FindListRequest& r) { r.billMan = QStringLiteral("所有"); }), all},
            {"number trimmed", with([](FindListRequest& r) { r.code = QStringLiteral("  A7 "); }), {"A7"}},
            {"number with a quote", with([](FindListRequest& r) { r.code = QStringLiteral("A1' Or '1'='1"); }), {}},
            {"voided only", with([](FindListRequest& r) { r.showDel = true; }), {"A5"}},
            {"open amount only",
             with([](FindListRequest& r) { r.showWSFVisible = r.showWSF = true; }), {"A1", "A2", "A7"}},
            {"open amount box hidden", with([](FindListRequest& r) { r.showWSF = true; }), all},
            {"text contains", withPanel({cond(0, "Customer", QStringLiteral("甲"))}), {"A1"}},
            {"text contains a quote", withPanel({cond(0, "Customer", QStringLiteral("乙'"))}), {"A2"}},
            {"text contains a percent sign", withPanel({cond(0, "Customer", QStringLiteral("%"))}), {"A7"}},
            {"text contains an underscore", withPanel({cond(0, "Remark", QStringLiteral("_"))}), {"A7"}},
            {"text of a quote in a remark", withPanel({cond(0, "Remark", QStringLiteral("'引"))}), {"A1"}},
            {"number column contains", withPanel({cond(0, "TotalPrice", QStringLiteral("25"))}), {"A2"}},
            {"value list typed", withPanel({cond(0, "sktype", QStringLiteral("2"))}), {"A1"}},
            // A number column refuses the text (the server) or matches nothing (the file): never every bill.
            {"value list typed, not a number", withPanel({cond(0, "SKType", QStringLiteral("2' Or 1=1"))}), {}},
            {"value list chosen item", withPanel({cond(1, "SKType", QStringLiteral("现金"), true, 1)}), {"A2"}},
            {"value list typed into a combo", withPanel({cond(1, "SKType", QStringLiteral("现金"))}), all},
            {"combo text contains", withPanel({cond(1, "Customer", QStringLiteral("丙"))}), {"A8"}},
            {"date picker adds nothing", withPanel({cond(2, "BillDate", QStringLiteral("2026-03-02"))}), all},
            {"empty texts add nothing", withPanel({cond(0, "Customer", {}), cond(1, "SKType", {}, true, 1)}), all},
            {"a field that is no name is left out", withPanel({cond(0, "Customer) Or (1=1", QStringLiteral("x"))}), all},
            {"conditions of a hidden panel",
             with([](FindListRequest& r) { r.conditions = {cond(0, "Customer", QStringLiteral("甲"))}; }), all},
            {"a quote in every text",
             with([](FindListRequest& r) {
                 // No bill meets all of these at once, so the point is that the statement still
                 // runs: an error would leave an "<error>" entry, which differs from the empty
                 // list expected.
                 r.billMan = QStringLiteral("O'Brien");
                 r.code = QStringLiteral("'");
                 r.panelShown = true;
                 r.conditions = {cond(0, "Customer", QStringLiteral("'")), cond(1, "Remark", QStringLiteral("'"))};
             }),
             {}},
        };
        for (const Case& c : cases) {
            QStringList got = listed(c.request);
            // An error is compared by its kind, not its wording.
            for (QString& g : got)
                if (g.startsWith(QLatin1String("<error")) || g.startsWith(QLatin1String("<refused")))
                    g = QStringLiteral("<error>");
            // Only the case whose name contains "not a number" may fail in the database and still
            // count as listing nothing. The match is on the name's wording, so renaming that case
            // changes the outcome where the server refuses the text; for other cases an error is a
            // failure.
            if (got == QStringList{QStringLiteral("<error>")} && c.expected.isEmpty() &&
                QByteArray(c.name).contains("not a number"))
                got.clear();
            // Names the case and the codes it got. The first mismatch ends the run for that kind,
            // leaving later cases untried.
            QVERIFY2(got == c.expected, qPrintable(QStringLiteral("%1: %2").arg(QString::fromUtf8(c.name), got.join(u','))));
        }
    }

    // The money modes order by party; the statement of a bad table name is refused.
    void statementShape()
    {
        FindListRequest r = plain();
        r.msgID = 1404;
        SqlPiece sql;
        QVERIFY(FindListSql(r, sql));
        QVERIFY(sql.text.endsWith(QLatin1String(" Order By CustomerCode, Customer, Vender, BillDate, ID")));
        QVERIFY(sql.text.contains(QLatin1String("BillDate>=?")));
        // The dates must be bound as parameters; a # would mean a date literal written into the
        // text.
        QVERIFY(!sql.text.contains(QLatin1Char('#')));
        // The same request is changed step by step from here on, so each check depends on the
        // settings made above it.
        r.msgID = 0;
        QVERIFY(FindListSql(r, sql));
        QVERIFY(!sql.text.contains(QLatin1String("Order By")));
        // The open-amount condition belongs to the stock bills' header table only.
        r.showWSFVisible = r.showWSF = true;
        QVERIFY(FindListSql(r, sql));
        QVERIFY(sql.text.contains(QLatin1String("(TotalPrice-YSFMoney-YTMoney)>0")));
        // Both open-amount flags are still on, so it is the table name alone that drops the
        // condition.
        r.table = QStringLiteral("v_cjSale");
        QVERIFY(FindListSql(r, sql));
        QVERIFY(!sql.text.contains(QLatin1String("YSFMoney")));
        r.table = QStringLiteral("JXC_IOCK");
        r.table = QStringLiteral("JXC_IOCK; Delete From JXC_IOCK");
        QVERIFY(!FindListSql(r, sql));
        // sql still held the v_cjSale statement before the refused call, so this shows that a
        // refusal empties it and leaves nothing old to run by mistake.
        QVERIFY(sql.isEmpty());
        QVERIFY(!FindAttachmentSql(QStringLiteral("a b"), 1, sql));
    }

    // The documents under approval keep their date as text; the list holds
    // the range's days, the newest first.
    void approvalList_data() { dbtest::AddKindRows(); }
    void approvalList()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, {QStringLiteral("HT_Auth")});
        // The texts come with and without a time. D2 is the telling one: "2026-03-05 18:00:00"
        // sorts after "2026-03-05", so comparing with the bare last day would lose it. D3 and D4
        // lie just outside the range.
        const struct {
            long id;
            const char* date;
        } docs[] = {{1, "2026-03-01"}, {2, "2026-03-05 18:00:00"}, {3, "2026-03-06"}, {4, "2026-02-28 23:00:00"}};
        for (const auto& d : docs)
            QVERIFY(Exec(QStringLiteral("Insert Into HT_Auth (ID, BillCode, BillDate) Values (?, ?, ?)"),
                         {qlonglong(d.id), QStringLiteral("D%1").arg(d.id), QString::fromLatin1(d.date)}));
        FindListRequest r = plain();
        r.approvalMode = true;
        r.table = QStringLiteral("HT_Auth");
        SqlPiece sql;
        QVERIFY(FindListSql(r, sql));
        db::RecordsetPtr rs = Db().OpenRecordset(sql.text, sql.params);
        QVERIFY2(rs, qPrintable(Db().LastError()));
        QStringList got;
        for (; !rs->Eof(); rs->MoveNext())
            got << rs->Text(QStringLiteral("BillCode"));
        // Compared unsorted, unlike the lists from listed(), because the order is part of what is
        // checked.
        QCOMPARE(got, QStringList({"D2", "D1"}));
    }

    // The bill types of the finder's list: hidden ones left out, every type
    // written at a save, a failing write named and the others still kept.
    void orderTypes_data() { dbtest::AddKindRows(); }
    void orderTypes()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, {});
        // The list lives in the system database; the set gets a table of
        // the same shape for the test.
        Db().Execute(QStringLiteral("Drop Table OrderList"));
        // The drop before this is not checked, as the table need not exist; it clears one left by
        // an earlier run, on which this create would fail.
        QVERIFY(Exec(QStringLiteral("Create Table OrderList (ID INTEGER, OrderType INTEGER, Name VARCHAR(50), "
                                    "SoftID INTEGER, IsHide INTEGER)")));
        // IDs 1 to 3 get the types 31 to 33, so an ID cannot be mistaken for a type. Only ID 2
        // starts hidden.
        for (int i = 1; i <= 3; ++i)
            QVERIFY(Exec(QStringLiteral("Insert Into OrderList Values (?, ?, ?, 0, ?)"),
                         {i, 30 + i, QStringLiteral("类型%1").arg(i), i == 2 ? 1 : 0}));
        // Marks a hidden type with a star, so one comparison covers both the names and their
        // state. A failed load gives "<error>" rather than an empty list.
        const auto names = [](bool visibleOnly) {
            std::vector<FindOrderTypeRow> rows;
            if (!LoadFindOrderTypes(Db(), visibleOnly, rows))
                return QStringList{QStringLiteral("<error>")};
            QStringList out;
            for (const auto& r : rows)
                out << r.name + (r.hidden ? QStringLiteral("*") : QString());
            return out;
        };
        QCOMPARE(names(true), QStringList({"类型1", "类型3"}));
        QCOMPARE(names(false), QStringList({"类型1", "类型2*", "类型3"}));

        // The first list holds the IDs to write, the second those to hide. Type 2 was hidden and
        // is missing from the second list, so it must become visible again: the save writes both
        // states.
        QVERIFY(SaveHiddenOrderTypes(Db(), {1, 2, 3}, {1}));
        QCOMPARE(names(false), QStringList({"类型1*", "类型2", "类型3"}));
        QVERIFY(SaveHiddenOrderTypes(Db(), {1, 2, 3}, {}));
        QCOMPARE(names(true), QStringList({"类型1", "类型2", "类型3"}));

        // The write of type 2 fails: 1 and 3 are written all the same, and
        // the result names 2.
        if (kind == db::KindFile) {
            // The trigger aborts only the update of the row with ID 2, so the other writes can
            // succeed.
            QVERIFY(Exec(QStringLiteral("CREATE TRIGGER vbt_fail_two BEFORE UPDATE ON OrderList WHEN OLD.ID=2 "
                                        "BEGIN SELECT RAISE(ABORT, 'injected failure'); END")));
        } else {
            // Here a trigger needs a function of its own. RETURN NEW matters: a BEFORE row trigger
            // that returns null skips the row, and types 1 and 3 would then stay unwritten without
            // any error.
            QVERIFY(Exec(QStringLiteral("CREATE OR REPLACE FUNCTION vbt_fail_two() RETURNS trigger AS $$ BEGIN "
                                        "IF OLD.ID = 2 THEN RAISE EXCEPTION 'injected failure'; END IF; RETURN NEW; END $$ "
                                        "LANGUAGE plpgsql")));
            QVERIFY(Exec(QStringLiteral("CREATE TRIGGER vbt_fail_two BEFORE UPDATE ON OrderList FOR EACH ROW EXECUTE "
                                        "FUNCTION vbt_fail_two()")));
        }
        const Result r = SaveHiddenOrderTypes(Db(), {1, 2, 3}, {1, 2, 3});
        QVERIFY(!r);
        // "1、" is how 1 would read at the head of a list of failures, so its absence shows that
        // only the failed write is named.
        QVERIFY2(r.reason.contains(QLatin1String("2")) && !r.reason.contains(QLatin1String("1、")), qPrintable(r.reason));
        // Type 2 keeps the visible state from the save before, while 1 and 3 on either side of it
        // are now hidden.
        QCOMPARE(names(false), QStringList({"类型1*", "类型2", "类型3*"}));
        // The file kind has just the trigger to drop; on the server CASCADE takes the trigger away
        // along with its function.
        if (kind == db::KindFile)
            QVERIFY(Exec(QStringLiteral("DROP TRIGGER vbt_fail_two")));
        else
            QVERIFY(Exec(QStringLiteral("DROP FUNCTION vbt_fail_two() CASCADE")));
        QVERIFY(Exec(QStringLiteral("Drop Table OrderList")));
    }
};

// No widgets are used, so a core application without a GUI is enough. The moc include after it is
// needed because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestFindOrder)
#include "tst_find_order.moc"
