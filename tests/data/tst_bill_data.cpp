// The shipped bill definitions and the rows every new account set starts
// with, loaded from the data sources into a fresh database of each kind:
// every bill command opens a bill type whose definition row is whole and
// names the tables of its type, the header layouts hold only fields the
// header transfer knows, the goods line grids only columns a goods line
// fills, and the set has its parties, employees and receipt and payment types.
#include "DbFixture.h"
#include "DemoYearSupport.h"
#include "bills/order/RelPicker.h"
#include "bills/record/StoredLines.h"
#include "bills/record/clsOrder.h"
#include "controls/Layout.h"
#include "goods/GoodsTestSupport.h"
#include "goods/line/MtlGrid.h"
#include "goods/rules/ScaleBarCode.h"
#include "lookup/OrderTables.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/grid/GridModel.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/DateTime.h"
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTest>

using namespace dbtest;

namespace {

// The same folder of sources serves both kinds, so a file database is loaded from Data/pgsql too.
// The program directory comes from the environment; when the variable is unset the path starts at
// "/Data" and loading has to find its files there.
QString sourceDir(const QString& folder)
{
    return qEnvironmentVariable("VELBO_PROGRAM_DIR") + QStringLiteral("/Data/pgsql/") + folder;
}

// The header keys the bill header transfer fills and reads.
const QSet<QString>& headerKeys()
{
    // The set is built once, on the first call, and lives until the program ends, so callers may
    // keep the reference. All keys are in lower case: a caller must lower its own key before
    // looking it up, as headerLayouts() does.
    static const QSet<QString> keys = [] {
        QSet<QString> k = {
            "code", "oldcode", "htcode", "projname", "relbillcode", "checkcode", "moneytype", "customer",
            "customercode", "vender", "linkman", "linkcall", "corpaddress", "corpfax", "headship", "jhaddress",
            "indepartment", "outdepartment", "branch", "inck", "outck", "inaccount", "outaccount", "skmode",
            "fkmode", "shtype", "invoicetype", "sktype", "fktype", "tktype", "jstype", "sktypet", "fktypet",
            "tktypet", "inouttype", "zzcxtype", "changetype", "agiotype", "agio", "memgrade", "cess",
            "totalprice", "totalsumhk", "yhmoney", "realsfmoney", "yusfk", "totaljf", "billman", "authman",
            "empcode", "empman", "bgman", "ysman", "remark", "ddstate", "billdate", "authdate", "jhdate",
            "dhdate", "sfkdate", "sfktimelimit"};
        // Adds custom1 to custom10, the ten free fields.
        for (int i = 1; i <= 10; ++i)
            k << QStringLiteral("custom%1").arg(i);
        return k;
    }();
    return keys;
}

// The bill types the bills open from others: follow-on bills and advance bills.
const QList<int> kGenerated = {31, 51, 41, 1, 6, 10, 33, 42, 71, 81};

} // namespace

// Each test has a _data slot that calls AddKindRows(), so its body runs once per database kind and
// fetches that kind as its first step. LOADED then fills a database from one data source folder:
// vqcfg for the definitions, tmpvq for a new set, mtl12 for the goods. Tests that need definitions
// next to a set or goods also call definitions().
class TstBillData : public QObject {
    Q_OBJECT
    Scratch m_db;

    // A fresh database of the kind with the data source loaded, or null
    // (skipped without a server, failed otherwise).
    db::Connection* loaded(int kind, const QString& folder)
    {
        // The missing server is noticed before anything is opened, so null comes back with no
        // failure recorded. LOADED repeats the same condition to tell this skip from a real
        // failure.
        if (kind == db::KindServer && !TestServer().ok)
            return nullptr;
        db::Connection* c = m_db.open(kind);
        if (!c)
            return nullptr;
        // The loader answers with the reason it failed; an empty text means the source went in.
        const QString why = db::LoadDataSource(*c, sourceDir(folder));
        if (!why.isEmpty()) {
            // qFail() records the failure but does not leave the test. Null is returned so that
            // the caller stops too; going on would use a database that is only partly filled.
            QTest::qFail(qPrintable(why), __FILE__, __LINE__);
            return nullptr;
        }
        return c;
    }

    // The shipped definitions in a file database of their own, beside the
    // database of the kind under test; null after a recorded failure.
    std::unique_ptr<db::Connection> definitions()
    {
        // The caller owns this connection and must keep the pointer for as long as it queries the
        // definitions, unlike the plain pointer from loaded(), which the tests never delete. It is
        // a file database even when the kind under test is the server.
        std::unique_ptr<db::Connection> cfg = m_db.make(db::KindFile);
        if (!cfg)
            return nullptr;
        const QString why = db::LoadDataSource(*cfg, sourceDir(QStringLiteral("vqcfg")));
        if (!why.isEmpty()) {
            QTest::qFail(qPrintable(why), __FILE__, __LINE__);
            return nullptr;
        }
        return cfg;
    }

// This has to be a macro: QSKIP and return leave only the function they stand in, so inside a
// helper the test would run on with a null connection. It declares var in the scope of the caller,
// which is why it is not wrapped in a block, and a test may use it twice with different names. It
// expects loaded() to have recorded the failure when the reason is not a missing server.
#define LOADED(var, kind, folder)                                  \
    db::Connection* var = loaded(kind, folder);                    \
    if (!var) {                                                    \
        if (kind == db::KindServer && !TestServer().ok)            \
            QSKIP("VELBO_TEST_PG is not set");                     \
        return;                                                    \
    }

private slots:
    void billCommandsOpenWholeBillTypes_data() { AddKindRows(); }
    // Every command that opens a bill form names an OrderList row: ID the
    // bill type (rows of one type opened from another module keep the type
    // in the last two digits), every number column set, the tables those of
    // the type, a caption and a number prefix.
    void billCommandsOpenWholeBillTypes()
    {
        QFETCH(int, kind);
        LOADED(c, kind, QStringLiteral("vqcfg"));
        QList<int> ids;
        // NumArg of a dlgOrder command is the ID of the OrderList row it opens. A failed query
        // gives a null recordset and leaves ids empty, which the check after the loop turns into a
        // failure.
        db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select NumArg From CmdTable Where Kind=? Order By NumArg"),
                                               {QStringLiteral("dlgOrder")});
        for (; rs && !rs->Eof(); rs->MoveNext())
            ids << rs->Value(0).toInt();
        // Guards the loop below: with an empty or cut-down command list it would have little to
        // check and still pass.
        QVERIFY(ids.contains(31) && ids.contains(41));
        // These types are reached from other bills, so they may have no command of their own. They
        // are added only when missing, so no ID is checked twice.
        for (int t : kGenerated)
            if (!ids.contains(t))
                ids << t;
        for (int id : std::as_const(ids)) {
            rs = c->OpenRecordset(QStringLiteral("Select * From OrderList Where ID=?"), {id});
            // Exactly one row: none would leave the command without a definition, and two would
            // make the definition depend on which one is read first.
            QVERIFY2(rs && rs->RecordCount() == 1, qPrintable(QString::number(id)));
            for (const char* col : {"OrderType", "ChildGridType", "SoftID", "InOutType", "GridType", "RelGridType",
                                    "BusinessType", "IsHide"})
                QVERIFY2(!rs->IsNull(QString::fromLatin1(col)), qPrintable(QStringLiteral("%1 %2").arg(id).arg(col)));
            const int type = rs->Value(QStringLiteral("OrderType")).toInt();
            // An ID below 1000 is the type itself, so 31 must have type 31 and 101 type 101. From
            // 1000 on the last two digits count: 4831 % 100 gives 31 and 2451 % 100 gives 51.
            QCOMPARE(type, id < 1000 ? id : id % 100);
            // The table names stand in the definition row and are also worked out in code from the
            // type. Both must agree, or a bill would be written to one table and looked up in
            // another.
            QCOMPARE(rs->Text(QStringLiteral("TableName")), GetOrderTableName(type));
            QCOMPARE(rs->Text(QStringLiteral("TableProp")), GetOrderDetailTableName(type));
            QVERIFY(!rs->Text(QStringLiteral("Caption")).isEmpty());
            QVERIFY(!rs->Text(QStringLiteral("PreCode")).isEmpty());
            QCOMPARE(rs->Value(QStringLiteral("IsHide")).toInt(), 0);
            // Zero means the bill has no line grid. Any other number must have at least one column
            // in GridDisp, since a grid without columns could show no line.
            const int child = rs->Value(QStringLiteral("ChildGridType")).toInt();
            if (child != 0)
                QVERIFY2(Scalar(*c, QStringLiteral("Select Count(*) From GridDisp Where GridType=%1").arg(child)).toInt() > 0,
                         qPrintable(QString::number(id)));
        }
        // Stock directions of the road's bills.
        QCOMPARE(Scalar(*c, QStringLiteral("Select InOutType From OrderList Where ID=31")).toInt(), 1);
        // The sign is the direction of the goods: type 31 adds to stock with 1 and type 41 takes
        // from it with -1. This agrees with their headers, where 31 needs inck and 41 needs outck.
        QCOMPARE(Scalar(*c, QStringLiteral("Select InOutType From OrderList Where ID=41")).toInt(), -1);
    }

    void headerLayouts_data() { AddKindRows(); }
    // The header layouts as the layout engine reads them: every row carries
    // its bill type's measures, every key is one the header transfer knows,
    // and each bill has the fields its user must fill.
    void headerLayouts()
    {
        QFETCH(int, kind);
        LOADED(c, kind, QStringLiteral("vqcfg"));
        // Each entry pairs a bill type with the keys its header may not lack. Further keys are
        // allowed as long as headerKeys() knows them, so a layout can grow without a change here.
        const QList<std::pair<int, QStringList>> cases = {
            {1, {"vender", "empman", "jstype", "yusfk", "remark"}},
            {2, {"customer", "customercode", "empman", "jstype", "yusfk", "remark"}},
            {31, {"vender", "customercode", "inck", "empman", "indepartment", "jstype", "remark"}},
            {41, {"customer", "customercode", "outck", "empman", "outdepartment", "jstype", "remark"}},
            {71, {"vender", "fktype", "outaccount", "empman", "remark"}},
            {81, {"customer", "sktype", "inaccount", "empman", "remark"}},
        };
        for (const auto& [id, needed] : cases) {
            // The statement comes from OrderLayoutSql() and is not written out here, so the test
            // sees the rows in the order and with the measures that the program's own query
            // yields.
            db::RecordsetPtr rs = c->OpenRecordset(OrderLayoutSql(id));
            QVERIFY2(rs && rs->RecordCount() > 0, qPrintable(QString::number(id) + c->LastError()));
            QStringList keys;
            // The last position seen. Starting at 0, 0 means that the first field must lie beyond
            // that cell, so a layout whose rows carry no position at all fails at once.
            int row = 0, col = 0;
            for (; !rs->Eof(); rs->MoveNext()) {
                // Codes are stored in mixed case, such as LinkMan, while headerKeys() and the
                // needed lists are in lower case.
                const QString key = rs->Text(QStringLiteral("Code")).toLower();
                QVERIFY2(headerKeys().contains(key), qPrintable(QStringLiteral("%1 %2").arg(id).arg(key)));
                // A measure that is missing converts to 0 and fails here just like a stored zero.
                // The message joins the type and the name of the measure.
                for (const char* m : {"RowHeight", "ColWidth", "lblWidth", "SpaceColWidth", "SpaceRowHeight"})
                    QVERIFY2(rs->Value(QString::fromLatin1(m)).toDouble() > 0, qPrintable(QString::number(id) + m));
                const int r = rs->Value(QStringLiteral("Row")).toInt(), k = rs->Value(QStringLiteral("Col")).toInt();
                // Positions must rise strictly, by row and then by column. After row 1, column 3
                // both 1, 4 and 2, 1 are accepted, but a second 1, 3 is not, so this also finds
                // two fields in one cell.
                QVERIFY2(r > row || (r == row && k > col), qPrintable(QStringLiteral("%1 %2").arg(id).arg(key)));
                row = r;
                col = k;
                keys << key;
            }
            for (const QString& k : needed)
                QVERIFY2(keys.contains(k), qPrintable(QStringLiteral("%1 lacks %2").arg(id).arg(k)));
            // A set drops repeats, so equal sizes mean that no key stands twice in the header.
            QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
            // The header is read in layout order and the party sets the party
            // code: a code box after the party would empty it again.
            const qsizetype party = std::max(keys.indexOf(QStringLiteral("vender")), keys.indexOf(QStringLiteral("customer")));
            // indexOf() gives -1 for a missing key. The larger of the two indexes is thus the
            // party the bill has, and a bill without a customercode passes because -1 lies before
            // any party. Every list of needed keys above names vender or customer, so party itself
            // is never -1 at this point.
            QVERIFY2(keys.indexOf(QStringLiteral("customercode")) < party, qPrintable(QString::number(id)));
        }
        // A row of one bill type opened from another module has the header of its type.
        for (const auto& [variant, base] : {std::pair{2451, 51}, std::pair{4831, 31}, std::pair{4841, 41},
                                            std::pair{4871, 71}, std::pair{4881, 81}}) {
            // Both queries differ only in ObjID, so the compared texts hold the position, key,
            // style and the must-fill mark of each field. A variant that lost a field, moved it or
            // made it optional differs in at least one row.
            const QString fields = QStringLiteral("Select Row, Col, Code, Style, NotNull From OrderListField Where ObjID=%1 Order By Row, Col");
            QCOMPARE(Rows(*c, fields.arg(variant)), Rows(*c, fields.arg(base)));
        }
        // One stored table: a field added to OrderField is in the view at once.
        QVERIFY(c->Execute(QStringLiteral("Insert Into OrderField (ID, ObjID, Row, Col, Code, Title) Values (99999, 31, 9, 2, 'LinkMan', '联系人')")));
        // The inserted row gives no ColWidth, so the width read through OrderListField can only
        // come from the row of its bill type, 31. The insert stands at the end because it adds to
        // layout 31, which the loops above read.
        QCOMPARE(Scalar(*c, QStringLiteral("Select ColWidth From OrderListField Where ID=99999")).toDouble(),
                 Scalar(*c, QStringLiteral("Select ColWidth From OrderList Where ID=31")).toDouble());
    }

    void goodsGridsHoldGoodsLineColumns_data() { AddKindRows(); }
    // Every visible column of a goods line grid is filled from a goods line,
    // the line ID is kept hidden; the bar-code and approval grids have the
    // columns their readers use.
    void goodsGridsHoldGoodsLineColumns()
    {
        QFETCH(int, kind);
        LOADED(c, kind, QStringLiteral("vqcfg"));
        QList<int> grids;
        // Collects the grids in use and not the types, since several types may share one. Types
        // from 60 on and type 20 are left out, so their grids are not held to the columns of a
        // goods line.
        db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral(
            "Select Distinct ChildGridType From OrderList Where ChildGridType<>0 And OrderType<60 And OrderType<>20"));
        for (; rs && !rs->Eof(); rs->MoveNext())
            grids << rs->Value(0).toInt();
        // Keeps the loop from passing on an empty or nearly empty list, as a failed query would
        // leave it.
        QVERIFY(grids.size() >= 2);
        for (int gt : std::as_const(grids)) {
            rs = c->OpenRecordset(QStringLiteral("Select * From GridDisp Where GridType=? Order By OrderNo"), {gt});
            QStringList keys, visible;
            for (; rs && !rs->Eof(); rs->MoveNext()) {
                keys << rs->Text(QStringLiteral("Key"));
                // Only the line ID and the executed amount may be hidden. Any other hidden column
                // stops the test with its key in the message.
                if (rs->Value(QStringLiteral("IsHidden")).toInt() == 0)
                    visible << keys.last();
                else
                    QVERIFY2(keys.last() == u"ID" || keys.last() == u"AmountExec", qPrintable(keys.last()));
            }
            // The ID column has to exist although nobody sees it, so a grid row can still be
            // matched to its stored line. Dropping it from the definition as unused would fail
            // here.
            QVERIFY(keys.contains(QStringLiteral("ID")) && !visible.contains(QStringLiteral("ID")));
            QVERIFY(keys.contains(QStringLiteral("CLCode")) && keys.contains(QStringLiteral("Amount")));

            grid::GridModel g;
            goodstest::LayOut(g, keys, 1);
            auto line = std::make_shared<clsMtl>();
            // Every value set here is neither empty nor zero, so a blank cell further down means
            // that the column is not filled, not that the line had nothing to show. A new column
            // in a shipped grid may need its value added here as well.
            line->ID = 7;
            line->Code = QStringLiteral("A01");
            line->Name = QStringLiteral("样品");
            line->XHType = QStringLiteral("X1");
            line->Unit = QStringLiteral("个");
            line->SetAmount(3);
            line->SetOriginPrice(10);
            line->SetAgio(1);
            line->SetCJPrice(10);
            line->AmountExec = 1;
            line->Remark = QStringLiteral("备注");
            line->PiHao = QStringLiteral("20250101");
            line->RelBillCode = QStringLiteral("CD0001");
            // The line goes into row 1. The loop after it checks all keys, hidden ones included,
            // because code reads those cells too.
            QVERIFY(UpdateMtlToGrid(g, line, 1, true));
            for (const QString& k : keys)
                QVERIFY2(!goodstest::Cell(g, 1, k).isEmpty(), qPrintable(QStringLiteral("%1 %2").arg(gt).arg(k)));
        }
        // These grids are not filled from a plain goods line, so only the presence of the columns
        // their readers ask for is checked. Grids 271 and 281 must offer the same six columns.
        const QList<std::pair<int, QStringList>> details = {
            {90, {"BillCode", "CLCode", "BarCode", "AntiCode", "Amount"}},
            {92, {"ID", "AuthMan", "AuthTime", "AuthResult", "AuthCont"}},
            {271, {"RelBillCode", "RelBillDate", "RelTotalPrice", "YSFMoney", "WSFMoney", "BCSFMoney"}},
            {281, {"RelBillCode", "RelBillDate", "RelTotalPrice", "YSFMoney", "WSFMoney", "BCSFMoney"}},
        };
        for (const auto& [gt, needed] : details) {
            // A grid needs one entry of its own in GridList besides its columns in GridDisp.
            QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From GridList Where GridType=%1").arg(gt)).toInt(), 1);
            QStringList keys;
            db::RecordsetPtr cols = c->OpenRecordset(QStringLiteral("Select * From GridDisp Where GridType=?"), {gt});
            for (; cols && !cols->Eof(); cols->MoveNext())
                keys << cols->Text(QStringLiteral("Key"));
            for (const QString& k : needed)
                QVERIFY2(keys.contains(k), qPrintable(QStringLiteral("%1 %2").arg(gt).arg(k)));
        }
    }

    void headerColumnsKeepEveryStoredValue_data() { AddKindRows(); }
    // A header written into each header table of a new set and read back
    // keeps every value the record stores: no column is missing or of a type
    // that refuses or changes the value.
    void headerColumnsKeepEveryStoredValue()
    {
        QFETCH(int, kind);
        LOADED(c, kind, QStringLiteral("tmpvq"));
        QVERIFY(demoyear::TakeOut(*c)); // the bill tables without the demo year
        using S = QString clsOrder::*;
        using L = long clsOrder::*;
        using D = double clsOrder::*;
        // Each entry pairs a name with a pointer to a member, so one loop can fill, store and
        // compare all the fields through o.*m. The name makes the value unique and labels a
        // failure; which column a member goes to is decided by clsOrder::Serial() alone. A field
        // added to Serial() is covered only once it is listed here.
        const QList<std::pair<const char*, S>> texts = {
            {"Code", &clsOrder::Code}, {"RelBillCode", &clsOrder::RelBillCode}, {"InDepartMent", &clsOrder::InDepartMent},
            {"OutDepartMent", &clsOrder::OutDepartMent}, {"CustomerCode", &clsOrder::CustomerCode}, {"Vender", &clsOrder::Vender},
            {"Customer", &clsOrder::Customer}, {"LinkMan", &clsOrder::LinkMan}, {"LinkCall", &clsOrder::LinkCall},
            {"CorpAddress", &clsOrder::CorpAddress}, {"CorpFax", &clsOrder::CorpFax}, {"HeadShip", &clsOrder::HeadShip},
            {"JHAddress", &clsOrder::JHAddress}, {"EmpCode", &clsOrder::EmpCode}, {"EmpMan", &clsOrder::EmpMan},
            {"BGMan", &clsOrder::BGMan}, {"YSMan", &clsOrder::YSMan}, {"OldCode", &clsOrder::OldCode},
            {"CheckCode", &clsOrder::CheckCode}, {"MoneyType", &clsOrder::MoneyType}, {"DDState", &clsOrder::DDState},
            {"Remark", &clsOrder::Remark}, {"OrderCaption", &clsOrder::OrderCaption}, {"SHType", &clsOrder::SHType},
            {"InCK", &clsOrder::InCK}, {"Branch", &clsOrder::Branch}, {"OutCK", &clsOrder::OutCK}, {"SRType", &clsOrder::SRType},
            {"ZCType", &clsOrder::ZCType}, {"Custom1", &clsOrder::Custom1}, {"Custom5", &clsOrder::Custom5},
            {"Custom10", &clsOrder::Custom10}, {"HTCode", &clsOrder::HTCode}, {"ProjName", &clsOrder::ProjName},
            {"InAccount", &clsOrder::InAccount}, {"OutAccount", &clsOrder::OutAccount}, {"FKMode", &clsOrder::FKMode},
            {"SKMode", &clsOrder::SKMode}, {"FKTypeT", &clsOrder::FKTypeT}, {"SKTypeT", &clsOrder::SKTypeT},
            {"AgioType", &clsOrder::AgioType}, {"ChangeType", &clsOrder::ChangeType}, {"InvoiceType", &clsOrder::InvoiceType},
            {"AuthStatus", &clsOrder::AuthStatus}, {"BillMan", &clsOrder::BillMan}, {"AuthMan", &clsOrder::AuthMan}};
        const QList<std::pair<const char*, L>> longs = {
            {"FlagE", &clsOrder::FlagE}, {"CheckFlag", &clsOrder::CheckFlag}, {"FlagY", &clsOrder::FlagY},
            {"FlagF", &clsOrder::FlagF}, {"JHQX", &clsOrder::JHQX}, {"FKType", &clsOrder::FKType},
            {"SKType", &clsOrder::SKType}, {"TKType", &clsOrder::TKType}, {"JSType", &clsOrder::JSType},
            {"SFKTimeLimit", &clsOrder::SFKTimeLimit}, {"InOutType", &clsOrder::InOutType},
            {"ZZCXType", &clsOrder::ZZCXType}, {"FlowID", &clsOrder::FlowID}};
        const QList<std::pair<const char*, D>> doubles = {
            {"TotalPrice", &clsOrder::TotalPrice}, {"YUSFK", &clsOrder::YUSFK}, {"RealSFMoney", &clsOrder::RealSFMoney},
            {"YSFMoney", &clsOrder::YSFMoney}, {"YTMoney", &clsOrder::YTMoney}, {"Agio", &clsOrder::Agio},
            {"Cess", &clsOrder::Cess}, {"TotalJF", &clsOrder::TotalJF}};
        // The types are chosen for their tables: GetOrderTableName() turns each into the header
        // table that is written and read in this pass.
        for (int type : {1, 31, 81, 101, 4702, 5101}) {
            const QString table = GetOrderTableName(type);
            clsOrder o;
            o.SetOrderType(type);
            int n = 0;
            // The value is built from name and type, for example "Code-31" or "Remark-31". No two
            // fields hold the same text, so two columns exchanged in Serial() would be noticed.
            for (const auto& [name, m] : texts)
                o.*m = QStringLiteral("%1-%2").arg(QString::fromLatin1(name)).arg(type);
            // The counter runs on through both number lists: the thirteen whole numbers become 1
            // to 13, and the doubles follow with 14.25 for TotalPrice up to 21.25 for TotalJF.
            for (const auto& [name, m] : longs)
                o.*m = ++n;
            // A quarter is exact in binary, so the values can be compared with == after the round
            // trip, while a column of whole numbers would lose the fraction and be found.
            for (const auto& [name, m] : doubles)
                o.*m = 0.25 + ++n;
            // Set apart from TotalPrice, 15.75 against 14.25, so that one cannot stand in for the
            // other when the record is read back.
            o.TotalSumHK = o.TotalPrice + 1.5;
            o.TKTypeT = QStringLiteral("1");
            o.JSTypeEx = QStringLiteral("现款结算");
            o.ObjID = 4;
            // Two dates carry a time and two do not, so a column that keeps only the day is found
            // through JHDate or BillDate.
            o.JHDate = QStringLiteral("2026-04-05 08:30:00");
            o.DHDate = QStringLiteral("2026-04-06");
            o.BillDate = QStringLiteral("2026-04-01 09:15:00");
            o.AuthDate = QStringLiteral("2026-04-02");
            {
                // The condition is never true, so the recordset has the columns of the table but
                // no rows, ready for AddNew(). It lives in a block of its own and is released
                // before the row is read through a fresh one; the values then come from the
                // database and not from a buffer.
                db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=-1"));
                QVERIFY2(rs, qPrintable(table + c->LastError()));
                rs->AddNew();
                // The number is fixed here so that the query below can find the row. It is free
                // because the demo year's bills were taken out first.
                rs->SetValue(QStringLiteral("ID"), 1);
                // The flag gives the direction: false writes the object into the record, true,
                // used below, fills the object from it. Both ways must agree on the columns.
                o.Serial(false, *rs);
                QString why;
                // A column that refuses a value shows itself here, and the database's reason goes
                // into the message along with the table.
                QVERIFY2(rs->TryUpdate(&why), qPrintable(table + why));
            }
            db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=1"));
            QVERIFY2(rs && rs->RecordCount() == 1, qPrintable(table + c->LastError()));
            clsOrder back;
            back.Serial(true, *rs);
            const QString at = table + QLatin1Char(' ');
            // The message holds the table, the field and the value that came back, because one
            // loop covers many fields in several tables.
            for (const auto& [name, m] : texts)
                QVERIFY2(back.*m == o.*m, qPrintable(at + QString::fromLatin1(name) + QLatin1Char(' ') + back.*m));
            for (const auto& [name, m] : longs)
                QVERIFY2(back.*m == o.*m, qPrintable(at + QString::fromLatin1(name) + QLatin1Char(' ') + QString::number(back.*m)));
            for (const auto& [name, m] : doubles)
                QVERIFY2(back.*m == o.*m, qPrintable(at + QString::fromLatin1(name) + QLatin1Char(' ') + QString::number(back.*m)));
            QCOMPARE(back.TotalSumHK, o.TotalSumHK);
            // The object read into was never given a type, so this number can only come from the
            // record.
            QCOMPARE(back.OrderType(), long(type));
            QCOMPARE(back.TKTypeT, o.TKTypeT);
            // The stored columns are checked directly, as dates and not as text, because the kinds
            // may write the same moment differently.
            for (const auto& [col, want] : {std::pair{"JHDate", "2026-04-05 08:30:00"}, std::pair{"DHDate", "2026-04-06"},
                                            std::pair{"BillDate", "2026-04-01 09:15:00"}, std::pair{"AuthDate", "2026-04-02"}})
                QVERIFY2(rt::CDate(rs->Value(QString::fromLatin1(col))) == rt::CDate(QString::fromLatin1(want)),
                         qPrintable(at + QString::fromLatin1(col) + QLatin1Char(' ') + rs->Text(QString::fromLatin1(col))));
            // Like the dates, these two are read from the record itself, so the check covers what
            // was stored and not what the reading side of Serial() makes of it.
            QCOMPARE(rs->Text(QStringLiteral("JSTypeEx")), o.JSTypeEx);
            QCOMPARE(rs->Value(QStringLiteral("ObjID")).toInt(), 4);
        }
    }

    // The demo goods scan: bar codes are distinct, the goods sold by weight
    // has none and is found by the goods part of a scale code; the detail
    // grid of package codes shows goods, bar code, code and quantity.
    void scanDemoGoods_data() { AddKindRows(); }
    // Follows a scan from the shipped goods to the package-code grid. The goods come from mtl12
    // and the grid from vqcfg, so two databases are open at the end.
    void scanDemoGoods()
    {
        QFETCH(int, kind);
        LOADED(c, kind, QStringLiteral("mtl12"));
        // Groups that hold more than one goods are listed, so an empty result means all bar codes
        // differ. Goods without a bar code are left out first, as they would otherwise form one
        // large group.
        QCOMPARE(Rows(*c, QStringLiteral("Select BarCode From Pub_CJB Where BarCode<>'' Group By BarCode Having Count(*)>1")),
                 QStringList());
        QString goods;
        double weight = 0, money = 0;
        // The parser fills goods, weight and money from one scanned number. In 2110001012505 the
        // digits 10001 after the leading 21 are the goods code, and the digits behind them give a
        // weight of 12.5.
        ParseScaleBarCodeByMask(QString(), QStringLiteral("2110001012505"), goods, weight, money);
        QCOMPARE(weight, 12.5);
        // Rows() joins the fields of a row with a bar, so the bar at the end of "10001|千克|" stands
        // for the empty BarCode: goods sold by weight are found by their code alone.
        QCOMPARE(Rows(*c, QStringLiteral("Select Code, Unit, BarCode From Pub_CJB Where Code='") + goods + QStringLiteral("'")),
                 QStringList{QStringLiteral("10001|千克|")});
        // A null here already has its failure recorded, so leaving the test is enough.
        const std::unique_ptr<db::Connection> cfg = definitions();
        if (!cfg)
            return;
        // The query is limited to five keys and sorted by OrderNo. The comparison thus checks that
        // all five exist and in which order they follow each other, while other columns may stand
        // between them.
        QCOMPARE(Rows(*cfg, QStringLiteral("Select Key From GridDisp Where GridType=90 And Key In ('CLCode','BarCode','AntiCode','Amount','BillCode') Order By OrderNo")),
                 (QStringList{QStringLiteral("BillCode"), QStringLiteral("CLCode"), QStringLiteral("BarCode"),
                              QStringLiteral("AntiCode"), QStringLiteral("Amount")}));
    }

    void approvalGridShowsEveryStep_data() { AddKindRows(); }
    // The approval detail grid laid out from its shipped columns shows each
    // approval step of a bill whole: who, when, the result and the remark.
    void approvalGridShowsEveryStep()
    {
        QFETCH(int, kind);
        // The columns are defined in vqcfg and the approval steps are stored in the account set,
        // so the test needs both databases at the same time.
        const std::unique_ptr<db::Connection> cfg = definitions();
        if (!cfg)
            return;
        QStringList keys;
        db::RecordsetPtr cols = cfg->OpenRecordset(QStringLiteral("Select * From GridDisp Where GridType=92 Order By OrderNo"));
        for (; cols && !cols->Eof(); cols->MoveNext())
            keys << cols->Text(QStringLiteral("Key"));
        // With no columns the grid could show nothing, and the failure would surface later as a
        // missing name; this reports the real cause first.
        QVERIFY(!keys.isEmpty());

        LOADED(c, kind, QStringLiteral("tmpvq"));
        // The three keys of the step, DBID 9, FlowID 3 and ObjID 12, are repeated by the bill
        // below as its type, its flow and its ID. Change one side and the other has to follow, or
        // the step no longer belongs to the bill.
        QVERIFY(c->Execute(QStringLiteral("Insert Into OA_AuthStep (ID, DBID, FlowID, ObjID, StepNo, AuthMan, AuthTime, AuthResult, AuthCont) "
                                          "Values (1, 9, 3, 12, 1, '张伟', '2026-05-06 10:20:00', '同意', '价格已核')")));
        grid::GridModel g;
        goodstest::LayOut(g, keys);
        clsOrder o;
        o.SetOrderType(9);
        o.ID = 12;
        o.FlowID = 3;
        o.Code = QStringLiteral("SQ0001");
        LoadOrderAuth(*c, g, 9, o);
        // The heading row and one row for the single step.
        QCOMPARE(g.Rows(), 2);
        const QStringList row = [&] {
            QStringList r;
            // Column 0 is passed over. The cells are joined into one text so that the checks below
            // do not depend on the order of the columns.
            for (int col = 1; col < g.Cols(); ++col)
                r << g.TextMatrix(1, col);
            return r;
        }();
        const QString shown = row.join(QLatin1Char('|'));
        // Only the day of the approval time is looked for, so the way the grid writes the time of
        // day stays open.
        for (const char* want : {"张伟", "2026-05-06", "同意", "价格已核"})
            QVERIFY2(shown.contains(QString::fromUtf8(want)), qPrintable(want + (QStringLiteral(" not in ") + shown)));
    }

    void relatedPickerGridsReadTheirLists_data() { AddKindRows(); }
    // The related-bill picker of every bill type with a picker grid: its
    // list statement runs on a new set and each column of the list grid, and
    // of the line pane's grid, names a field of what it lists; the list
    // carries the bill number and type the commands read, and at most six
    // search fields.
    void relatedPickerGridsReadTheirLists()
    {
        QFETCH(int, kind);
        const std::unique_ptr<db::Connection> cfg = definitions();
        if (!cfg)
            return;
        // Returns the column keys of a grid in display order. With a counter passed in, it also
        // adds one for each column marked as a search field. It adds to the counter and never
        // clears it, so the caller must start it at 0; null means the count is not wanted.
        auto keysOf = [&](long gridType, int* searchFields) {
            QStringList keys;
            db::RecordsetPtr cols =
                cfg->OpenRecordset(QStringLiteral("Select * From GridDisp Where GridType=? Order By OrderNo"), {qlonglong(gridType)});
            for (; cols && !cols->Eof(); cols->MoveNext()) {
                keys << cols->Text(QStringLiteral("Key"));
                if (searchFields && cols->Value(QStringLiteral("SQLFlag")).toInt() == 1)
                    ++*searchFields;
            }
            return keys;
        };
        LOADED(c, kind, QStringLiteral("tmpvq"));
        // The hospitality bill types (2101 .. 2699) keep the grid of their side
        // list there, not a related-bill picker.
        db::RecordsetPtr rows = cfg->OpenRecordset(QStringLiteral(
            "Select OrderType, RelGridType From OrderList Where RelGridType<>0 And (OrderType<2101 Or OrderType>2699) "
            "Order By ID"));
        QVERIFY(rows);
        QSet<long> types;
        for (; !rows->Eof(); rows->MoveNext()) {
            const long type = rows->Value(QStringLiteral("OrderType")).toInt();
            const long grid = rows->Value(QStringLiteral("RelGridType")).toInt();
            types << type;
            // Every type is tried with each of these source kinds, because the chosen kind can
            // lead BuildRelList() to another table, statement or line grid. A type that fails for
            // one kind only is named by the type/kind text in the messages.
            for (long kindOfSource : {0L, 2L, 4L, 9L, 101L}) {
                RelListRequest r;
                r.orderType = type;
                r.relOrderType = kindOfSource;
                // Both parties are filled in, so the request has one whichever side the bill type
                // belongs to. A new set need not hold any matching bill, as the rows of the list
                // are not looked at.
                r.vender = QStringLiteral("甲");
                r.customer = QStringLiteral("甲");
                r.dbVer = 13;
                r.yyCheck = 1;
                const RelList l = BuildRelList(r);
                const QString what = QStringLiteral("%1/%2").arg(type).arg(kindOfSource);
                QVERIFY2(l.ok, qPrintable(what));
                db::RecordsetPtr rs = c->OpenRecordset(l.sql.text, l.sql.params);
                QVERIFY2(rs, qPrintable(what + QLatin1Char(' ') + c->LastError()));
                // The field names are known even when the list is empty. They are lowered because
                // PostgreSQL folds unquoted names to lower case, while the grid keys are written
                // in mixed case.
                QSet<QString> fields;
                for (int i = 0; i < rs->FieldCount(); ++i)
                    fields << rs->FieldName(i).toLower();
                // Started anew for each request, since keysOf() only adds to it.
                int searchFields = 0;
                const QStringList keys = keysOf(grid, &searchFields);
                // Opening or taking over a chosen bill needs its number and its type, so both must
                // be columns of the list grid, not just fields of the statement.
                QVERIFY2(keys.contains(QStringLiteral("Code")) && keys.contains(QStringLiteral("OrderType")), qPrintable(what));
                QVERIFY(searchFields <= 6);
                // The open money is computed for stock bills only; other lists leave it empty.
                for (const QString& k : keys)
                    QVERIFY2(fields.contains(k.toLower()) ||
                                 (k == QLatin1String("WSFMoney") && l.tableRel != QLatin1String("JXC_IOCK")),
                             qPrintable(what + QLatin1Char(' ') + k));
                // The bill number "X" is only there to complete the statement. What counts is that
                // it runs and which fields it returns, not whether it finds lines.
                const SqlPiece prop = RelPropSql(l.gridTypeProp, l.tableProp, QStringLiteral("X"));
                rs = c->OpenRecordset(prop.text, prop.params);
                QVERIFY2(rs, qPrintable(what + QLatin1Char(' ') + c->LastError()));
                // The set is used again for the line pane. Without clearing it, a field of the
                // bill list could make a missing field of the lines look present.
                fields.clear();
                for (int i = 0; i < rs->FieldCount(); ++i)
                    fields << rs->FieldName(i).toLower();
                for (const QString& k : keysOf(l.gridTypeProp, nullptr))
                    QVERIFY2(fields.contains(k.toLower()), qPrintable(what + QStringLiteral(" line ") + k));
            }
        }
        // The loop above checks whatever types the definitions list, so a type that lost its
        // picker grid would drop out unnoticed. These eight must have been among them.
        for (long t : {31L, 33L, 41L, 42L, 71L, 81L, 1L, 2L})
            QVERIFY2(types.contains(t), qPrintable(QString::number(t)));
    }

    void lineColumnsKeepEveryStoredValue_data() { AddKindRows(); }
    // A goods line written into each goods line table of a new set and read
    // back keeps every value the line stores.
    void lineColumnsKeepEveryStoredValue()
    {
        QFETCH(int, kind);
        LOADED(c, kind, QStringLiteral("tmpvq"));
        QVERIFY(demoyear::TakeOut(*c)); // the bill tables without the demo year
        using S = QString clsMtl::*;
        using I = int clsMtl::*;
        using D = double clsMtl::*;
        // Works like the field lists of the header test: a pointer to a member for the loops and a
        // name for the value and the message. Amount, the prices and the discount are reached
        // through their setters and are handled apart from the lists below.
        const QList<std::pair<const char*, S>> texts = {
            {"ParentCode", &clsMtl::ParentCode}, {"BillCode", &clsMtl::BillCode}, {"Code", &clsMtl::Code},
            {"BarCode", &clsMtl::BarCode}, {"Color", &clsMtl::Color}, {"SizeEx", &clsMtl::SizeEx},
            {"PinPai", &clsMtl::PinPai}, {"SNPre", &clsMtl::SNPre}, {"FCode", &clsMtl::FCode},
            {"PosCode", &clsMtl::PosCode}, {"sName", &clsMtl::sName}, {"Name", &clsMtl::Name},
            {"GroupName", &clsMtl::GroupName}, {"XHType", &clsMtl::XHType}, {"MoneyType", &clsMtl::MoneyType},
            {"CodeEx", &clsMtl::CodeEx}, {"Unit", &clsMtl::Unit}, {"EmpMan", &clsMtl::EmpMan},
            {"DefaultCK", &clsMtl::DefaultCK}, {"Remark", &clsMtl::Remark}, {"Memos", &clsMtl::Memos},
            {"Provide", &clsMtl::Provide}, {"ProductArea", &clsMtl::ProductArea}, {"RelBillCode", &clsMtl::RelBillCode},
            {"AuthMan", &clsMtl::AuthMan}, {"BillMan", &clsMtl::BillMan}, {"CKName", &clsMtl::CKName},
            {"CusText1", &clsMtl::CusText1}, {"CusText5", &clsMtl::CusText5}, {"PiHao", &clsMtl::PiHao}};
        const QList<std::pair<const char*, I>> ints = {
            {"ParentID", &clsMtl::ParentID}, {"ObjID", &clsMtl::ObjID}, {"ID", &clsMtl::ID},
            {"MtlType", &clsMtl::MtlType}, {"RowLevel", &clsMtl::RowLevel}, {"OrderNo", &clsMtl::OrderNo},
            {"ColorID", &clsMtl::ColorID}, {"GroupID", &clsMtl::GroupID}, {"AgioFlag", &clsMtl::AgioFlag},
            {"UseDate", &clsMtl::UseDate}, {"RelOrderType", &clsMtl::RelOrderType}, {"RelLineID", &clsMtl::RelLineID},
            {"IOType", &clsMtl::IOType}, {"IsRoom", &clsMtl::IsRoom}, {"RateType", &clsMtl::RateType},
            {"TDFlag", &clsMtl::TDFlag}, {"CheckFlag", &clsMtl::CheckFlag}, {"PrintFlag", &clsMtl::PrintFlag},
            {"EditFlag", &clsMtl::EditFlag}, {"StopJS", &clsMtl::StopJS}, {"HourJF", &clsMtl::HourJF},
            {"SizeGroupID", &clsMtl::SizeGroupID}, {"ColorGroupID", &clsMtl::ColorGroupID}};
        const QList<std::pair<const char*, D>> doubles = {
            {"AmountExec", &clsMtl::AmountExec}, {"PDAmount", &clsMtl::PDAmount}, {"UpAmount", &clsMtl::UpAmount},
            {"DownAmount", &clsMtl::DownAmount}, {"BuyPrice", &clsMtl::BuyPrice}, {"CostPrice", &clsMtl::CostPrice},
            {"SalePrice", &clsMtl::SalePrice}, {"JF", &clsMtl::JF}, {"Cess", &clsMtl::Cess},
            {"Price1", &clsMtl::Price1}, {"Price2", &clsMtl::Price2}, {"CusVal1", &clsMtl::CusVal1},
            {"CusVal3", &clsMtl::CusVal3}, {"JS", &clsMtl::JS}};
        // The same full line goes into each table in turn, so all six need every column that
        // clsMtl::Serial() writes, whatever their bills use of it.
        for (const char* table : {"JXC_OrderCJB", "JXC_IOCKCJB", "JXC_SQDetail", "SC_JGDetail", "SC_FYDetail", "SC_YSDetail"}) {
            const QString t = QString::fromLatin1(table);
            clsMtl m;
            int n = 1;
            // The name keeps the texts apart and the counter adds one digit, as in "ParentCode-1"
            // and "BillCode-2"; the remainder by 10 keeps the suffix that short.
            for (const auto& [name, p] : texts)
                m.*p = QStringLiteral("%1-%2").arg(QString::fromLatin1(name)).arg(n++ % 10);
            // After the thirty texts the counter stands at 31, so the whole numbers run from 32
            // for ParentID to 54 for ColorGroupID. No two are alike, and none is the 0 or 1 that a
            // column default could supply.
            for (const auto& [name, p] : ints)
                m.*p = ++n;
            // Goes on from the whole numbers with 55.5 for AmountExec. A half is exact in binary,
            // so == is a fair comparison after the round trip.
            for (const auto& [name, p] : doubles)
                m.*p = 0.5 + ++n;
            m.SNLen = QStringLiteral("8");
            m.SetAmount(3);
            m.SetOriginPrice(12.5);
            // The price figures agree with each other, 12.5 * 0.8 = 10, so working out one of them
            // again from the other two gives the same number.
            m.SetAgio(0.8);
            m.SetCJPrice(10);
            m.RelBillDate = QStringLiteral("2026-03-01");
            m.AuthDate = QStringLiteral("2026-03-02");
            m.BillDate = QStringLiteral("2026-03-03 10:00:00");
            m.ExpDate = QStringLiteral("2027-03-04");
            m.XFDate = QStringLiteral("2026-03-05");
            m.XQDate = QStringLiteral("2026-03-06");
            m.SJJHDate = QStringLiteral("2026-03-07");
            {
                db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From ") + t + QStringLiteral(" Where 1=-1"));
                QVERIFY2(rs, qPrintable(t + c->LastError()));
                rs->AddNew();
                // Zero is the result expected from a write that went through; it is checked before
                // the row is sent to the database.
                QCOMPARE(m.Serial(false, *rs), 0);
                QString why;
                QVERIFY2(rs->TryUpdate(&why), qPrintable(t + why));
            }
            // There is no condition: the line's ID is 34 from the counter, and the row is found by
            // being the only one. This holds because the demo year's lines were taken out before
            // the loop.
            db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From ") + t);
            QVERIFY2(rs && rs->RecordCount() == 1, qPrintable(t + c->LastError()));
            clsMtl back;
            back.Serial(true, *rs);
            const QString at = t + QLatin1Char(' ');
            for (const auto& [name, p] : texts)
                QVERIFY2(back.*p == m.*p, qPrintable(at + QString::fromLatin1(name) + QLatin1Char(' ') + back.*p));
            for (const auto& [name, p] : ints)
                QVERIFY2(back.*p == m.*p, qPrintable(at + QString::fromLatin1(name) + QLatin1Char(' ') + QString::number(back.*p)));
            for (const auto& [name, p] : doubles)
                QVERIFY2(back.*p == m.*p, qPrintable(at + QString::fromLatin1(name) + QLatin1Char(' ') + QString::number(back.*p)));
            QCOMPARE(back.Amount(), 3.0);
            QCOMPARE(back.OriginPrice(), 12.5);
            QCOMPARE(back.Agio(), 0.8);
            QCOMPARE(back.CJPrice(), 10.0);
            // The length is a text in the line, but its column may be a number, so it is compared
            // by value.
            QCOMPARE(rt::Val(back.SNLen), 8.0);
            for (const auto& [col, want] : {std::pair{"RelBillDate", "2026-03-01"}, std::pair{"AuthDate", "2026-03-02"},
                                            std::pair{"BillDate", "2026-03-03 10:00:00"}, std::pair{"ExpDate", "2027-03-04"},
                                            std::pair{"XFDate", "2026-03-05"}, std::pair{"XQDate", "2026-03-06"},
                                            std::pair{"SJJHDate", "2026-03-07"}})
                QVERIFY2(rt::CDate(rs->Value(QString::fromLatin1(col))) == rt::CDate(QString::fromLatin1(want)),
                         qPrintable(at + QString::fromLatin1(col) + QLatin1Char(' ') + rs->Text(QString::fromLatin1(col))));
        }
    }

    void discountTypes_data() { AddKindRows(); }
    // A new set offers discount types of its own list, each with a factor
    // between 0 and 1; one carries a list of goods-group discounts whose
    // entries "name:rate;" name groups the shipped goods belong to.
    void discountTypes()
    {
        QFETCH(int, kind);
        LOADED(c, kind, QStringLiteral("tmpvq"));
        // The types are picked by the code of their list, not by a fixed ID. Each result row is
        // the factor, a bar and the remark, which holds the group discounts if there are any.
        const QStringList rows = Rows(*c, QStringLiteral(
            "Select D.Agio, D.Remark From Pub_TypeDetail AS D INNER JOIN Pub_TypeList AS L ON D.ObjID = L.ID "
            "Where L.Code='AgioType' Order By D.OrderNo"));
        QVERIFY(rows.size() >= 3);
        QStringList groups;
        for (const QString& r : rows) {
            // The first part is the factor. The rest is joined again with the same bar, so a
            // remark that contains a bar itself stays whole.
            const QStringList f = r.split(QLatin1Char('|'));
            QVERIFY2(f.size() >= 1, qPrintable(r));
            const double agio = f[0].toDouble();
            // The price is multiplied by the factor, so 1 leaves it as it is and 0 would give the
            // goods away; that is why 0 is excluded and 1 is not.
            QVERIFY2(agio > 0 && agio <= 1, qPrintable(r));
            const QString list = f.mid(1).join(QLatin1Char('|'));
            // Rows() writes a missing value as this text, so a type without group discounts has
            // nothing to take apart.
            if (list == QStringLiteral("<null>"))
                continue;
            // Each entry ends in a semicolon, so splitting "A:0.9;B:0.8;" leaves an empty part at
            // the end, which is skipped.
            for (const QString& entry : list.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                const QStringList nr = entry.split(QLatin1Char(':'));
                // Exactly one colon: a name with a colon of its own would make it unclear where
                // the rate begins.
                QCOMPARE(nr.size(), 2);
                QVERIFY2(nr[1].toDouble() > 0 && nr[1].toDouble() <= 1, qPrintable(entry));
                groups << nr[0];
            }
        }
        // At least one type must carry group discounts, otherwise the check against the goods
        // below would have nothing to do and still pass.
        QVERIFY(!groups.isEmpty());
        // The goods groups ship in another data source, so a second database of the same kind is
        // made for them beside the set. LOADED has already skipped the test if there is no server.
        std::unique_ptr<db::Connection> goods = m_db.make(kind);
        QVERIFY(goods);
        QCOMPARE(db::LoadDataSource(*goods, sourceDir(QStringLiteral("mtl12"))), QString());
        // Counting exactly one row finds both a discount for a group that does not exist and a
        // group name that is used twice.
        for (const QString& g : groups)
            QVERIFY2(Scalar(*goods, QStringLiteral("Select Count(*) From Pub_CJGroup Where Name='") + g + QStringLiteral("'")).toInt() == 1,
                     qPrintable(g));
    }

    void newSetRows_data() { AddKindRows(); }
    // A new set has customers and vendors in their groups, employees, one
    // receipt, payment and refund type caption per code, and the tables the
    // print data and the flow chooser read.
    void newSetRows()
    {
        QFETCH(int, kind);
        LOADED(c, kind, QStringLiteral("tmpvq"));
        for (const auto& [table, group] : {std::pair{"Pub_Customer", "Pub_CusGroup"}, std::pair{"Pub_Vender", "Pub_VenGroup"},
                                           std::pair{"RS_Employee", "RS_EmpGroup"}}) {
            const QString t = QString::fromLatin1(table), g = QString::fromLatin1(group);
            // A few rows are enough; how many the source ships is left open, so it can grow
            // without a change here.
            QVERIFY2(Scalar(*c, QStringLiteral("Select Count(*) From ") + t).toInt() >= 3, table);
            QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From ") + t + QStringLiteral(" Where GroupID Not In (Select ID From ") +
                                    g + QStringLiteral(")")).toInt(), 0);
            // As many different codes as rows means that each code names one party or employee.
            QCOMPARE(Scalar(*c, QStringLiteral("Select Count(Distinct Code) From ") + t).toInt(),
                     Scalar(*c, QStringLiteral("Select Count(*) From ") + t).toInt());
        }
        // The second number is the highest code: SKType and FKType run from 0 to 3, TKType has
        // only 0 and 1.
        for (const auto& [field, last] : {std::pair{"SKType", 3}, std::pair{"FKType", 3}, std::pair{"TKType", 1}}) {
            const QString f = QString::fromLatin1(field);
            QStringList want;
            for (int i = 0; i <= last; ++i)
                want << QString::number(i);
            // The three fields share one table, so rows that leave this field empty are passed
            // over. Comparing the whole sorted list finds a gap, a repeat and an extra code alike.
            QCOMPARE(Rows(*c, QStringLiteral("Select ") + f + QStringLiteral(" From Pub_SFType Where ") + f +
                                  QStringLiteral(" Is Not Null Order By ") + f),
                     want);
            // The caption column has the name of the field with "Ex" added, for example SKTypeEx
            // for SKType. Every code must have one.
            QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From Pub_SFType Where ") + f + QStringLiteral(" Is Not Null And ") +
                                    f + QStringLiteral("Ex Is Null")).toInt(), 0);
        }
        // A money bill with its three types finds their captions.
        QVERIFY(c->Execute(QStringLiteral("Insert Into JXC_SFB (ID, Code, OrderType, SKType, FKType, TKType) Values (1, 'SK1', 81, 1, 0, 1)")));
        // Pub_SFType is joined three times under different names, once per field. A code listed
        // twice would double the bill, so the row count must stay 1. The left joins keep the bill
        // even if a caption is missing, and the texts below then show which one.
        db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral(
            "SELECT JXC_SFB.*, S.SKTypeEx, F.FKTypeEx, T.TKTypeEx FROM JXC_SFB LEFT JOIN Pub_SFType AS S ON JXC_SFB.SKType = S.SKType "
            "LEFT JOIN Pub_SFType AS F ON JXC_SFB.FKType = F.FKType LEFT JOIN Pub_SFType AS T ON JXC_SFB.TKType = T.TKType "
            "WHERE JXC_SFB.Code=?"), {QStringLiteral("SK1")});
        QVERIFY2(rs && rs->RecordCount() == 1, qPrintable(c->LastError()));
        QCOMPARE(rs->Text(QStringLiteral("SKTypeEx")), QStringLiteral("预收款"));
        QCOMPARE(rs->Text(QStringLiteral("FKTypeEx")), QStringLiteral("应付款"));
        QCOMPARE(rs->Text(QStringLiteral("TKTypeEx")), QStringLiteral("退还货款"));

        // Both flows belong to type 31 and are open to everyone; they differ in IsStop. The
        // stopped one has fewer steps and would come first in the sorted result, so the single "1"
        // shows that the view leaves stopped flows out.
        QVERIFY(c->Execute(QStringLiteral("Insert Into OA_FlowList (ID, Name, DBID, UserListPerm, StepS, IsStop) Values (1, '采购审批', 31, '[所有人]', 2, 0)")));
        QVERIFY(c->Execute(QStringLiteral("Insert Into OA_FlowList (ID, Name, DBID, UserListPerm, StepS, IsStop) Values (2, '停用', 31, '[所有人]', 1, 1)")));
        QCOMPARE(Rows(*c, QStringLiteral("select ID From v_OA_FlowList where DBID=31 And (UserListPerm Like '%[所有人]%') Order By StepS")),
                 QStringList{QStringLiteral("1")});
        // These statements only have to open: that proves their tables and columns exist in a new
        // set, whether or not there are rows.
        for (const char* sql : {"Select TotalJE, TotalJF, TotalXF, TotalXFCZK, YHAgio, MemGrade From Member",
                                "Select ObjID, JFValue, JF From Mem_Pay", "Select CustomerCode, SKMode, TotalPrice From Hotel_SFB",
                                "Select R.ObjID, B.ID, B.OrderNo, B.Code, B.Name From FZ_ColorRel AS R INNER JOIN FZ_Color AS B ON R.ID = B.ID",
                                "Select * From FZ_ColorGroup Order By OrderNo"})
            QVERIFY2(c->OpenRecordset(QString::fromLatin1(sql)), sql);
        // The bill commands of the road are rights of their own, open to the administrators.
        for (int cmd : {1381, 1084})
            QCOMPARE(Scalar(*c, QStringLiteral("Select PermString From Sys_Roles Where Code='%1'").arg(cmd)).toString(),
                     QStringLiteral("AAAAAAAXAA"));
    }

    void printTemplatesOfTheDemoTypes_data() { AddKindRows(); }
    // Every bill type of the demo road prints through a template: its
    // OrderList rows name the report folder and template, the template list
    // offers only templates that exist (in the sources and in the program's
    // report folder, letters as stored), each a report sheet binding the
    // header and its lines; a new set has the company values the templates
    // show and the size-print table.
    void printTemplatesOfTheDemoTypes()
    {
        QFETCH(int, kind);
        LOADED(c, kind, QStringLiteral("vqcfg"));
        // Both places must hold each template, so a file that was added to the sources but not
        // carried over to the program's folder is found.
        const QStringList folders = {qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/Report"),
                                     qEnvironmentVariable("VELBO_PROGRAM_DIR") + QStringLiteral("/Report")};
        // True only if the template is present and has the right form in every folder; the first
        // one that fails ends the search.
        auto exists = [&](const QString& parent, const QString& file) {
            for (const QString& f : folders) {
                // The last extension of the stored name is replaced by .tab, so "a.b.rpt" is
                // looked for as "a.b.tab". A folder within the stored name is dropped; only
                // ParentPath decides where to look.
                const QString path = f + QLatin1Char('/') + parent + QLatin1Char('/') + QFileInfo(file).completeBaseName() +
                                     QStringLiteral(".tab");
                QFile in(path);
                if (!in.open(QIODevice::ReadOnly))
                    return false;
                const QByteArray text = in.readAll();
                // The file is searched as plain bytes, not parsed, so the quotes and the one space
                // after the colon must stand just like this. A template saved in another layout of
                // the same JSON would not be accepted.
                if (!text.contains("\"format\": \"velbo-report-sheet\"") || !text.contains("\"text\": \"@Code\""))
                    return false;
            }
            return true;
        };
        for (const int type : {1, 2, 3, 4, 5, 7, 8, 9, 31, 33, 35, 36, 41, 42, 43, 44, 45, 71, 81, 101}) {
            // Asks by OrderType and not by ID, so the rows that open the same type from another
            // module are checked as well.
            db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select ID, ParentPath, RptFileName From OrderList Where OrderType=?"),
                                                   {type});
            QVERIFY(rs && !rs->Eof());
            for (; !rs->Eof(); rs->MoveNext()) {
                const QString at = QStringLiteral("OrderList %1: ").arg(rs->Text(QStringLiteral("ID")));
                QVERIFY2(!rs->Text(QStringLiteral("ParentPath")).isEmpty(), qPrintable(at));
                QVERIFY2(exists(rs->Text(QStringLiteral("ParentPath")), rs->Text(QStringLiteral("RptFileName"))),
                         qPrintable(at + rs->Text(QStringLiteral("RptFileName"))));
            }
            // From here on only the row whose ID is the type itself counts, because the list of
            // templates is kept under that number.
            const QString parent = Scalar(*c, QStringLiteral("Select ParentPath From OrderList Where ID=%1").arg(type)).toString();
            const QStringList offered = Rows(*c, QStringLiteral("Select FileName From OrderDftRpt Where ObjID=%1 Order By OrderNo").arg(type));
            QVERIFY2(!offered.isEmpty(), qPrintable(QString::number(type)));
            // The default template must come first in the list, so the choice offered to the user
            // begins with the one the bill prints through anyway.
            QCOMPARE(offered.first(), Scalar(*c, QStringLiteral("Select RptFileName From OrderList Where ID=%1").arg(type)).toString());
            for (const QString& f : offered)
                QVERIFY2(exists(parent, f), qPrintable(f));
        }
        // The definitions are finished with at this point; everything below asks the new set.
        LOADED(set, kind, QStringLiteral("tmpvq"));
        QVERIFY(!Scalar(*set, QStringLiteral("Select Cont From Sys_Info Where Code='CorpName'")).toString().isEmpty());
        // The size columns begin with a digit, so SQL accepts their names only in double quotes.
        // Two different amounts, 2 and 3, show that each size keeps its own column when read back.
        QVERIFY(set->Execute(QStringLiteral("Insert Into JXC_IOCKCJBEx (ID, BillCode, CLCode, \"1M\", \"12M\", PerJS, SessionID) "
                                            "Values (1, 'B1', 'G1', 2, 3, 1, 'S')")));
        QCOMPARE(Rows(*set, QStringLiteral("Select \"1M\", \"12M\" From JXC_IOCKCJBEx Where SessionID='S'")),
                 QStringList{QStringLiteral("2|3")});
    }
};

QTEST_MAIN(TstBillData)
#include "tst_bill_data.moc"
