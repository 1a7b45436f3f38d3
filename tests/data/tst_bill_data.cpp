// The shipped bill definitions and the rows every new account set starts
// with, loaded from the data sources into a fresh database of each kind:
// every bill command opens a bill type whose definition row is whole and
// names the tables of its type, the header layouts hold only fields the
// header transfer knows, the goods line grids only columns a goods line
// fills, and the set has its parties, employees and receipt and payment types.
#include "DbFixture.h"
#include "controls/Layout.h"
#include "goods/GoodsTestSupport.h"
#include "goods/line/MtlGrid.h"
#include "lookup/OrderTables.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/grid/GridModel.h"
#include <QSet>
#include <QTest>

using namespace dbtest;

namespace {

QString sourceDir(const QString& folder)
{
    return qEnvironmentVariable("VELBO_PROGRAM_DIR") + QStringLiteral("/Data/pgsql/") + folder;
}

// The header keys the bill header transfer fills and reads.
const QSet<QString>& headerKeys()
{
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
        for (int i = 1; i <= 10; ++i)
            k << QStringLiteral("custom%1").arg(i);
        return k;
    }();
    return keys;
}

// The bill types the bills open from others: follow-on bills and advance bills.
const QList<int> kGenerated = {31, 51, 41, 1, 6, 10, 33, 42, 71, 81};

} // namespace

class TstBillData : public QObject {
    Q_OBJECT
    Scratch m_db;

    // A fresh database of the kind with the data source loaded, or null
    // (skipped without a server, failed otherwise).
    db::Connection* loaded(int kind, const QString& folder)
    {
        if (kind == db::KindServer && !TestServer().ok)
            return nullptr;
        db::Connection* c = m_db.open(kind);
        if (!c)
            return nullptr;
        const QString why = db::LoadDataSource(*c, sourceDir(folder));
        if (!why.isEmpty()) {
            QTest::qFail(qPrintable(why), __FILE__, __LINE__);
            return nullptr;
        }
        return c;
    }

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
        db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select NumArg From CmdTable Where Kind=? Order By NumArg"),
                                               {QStringLiteral("dlgOrder")});
        for (; rs && !rs->Eof(); rs->MoveNext())
            ids << rs->Value(0).toInt();
        QVERIFY(ids.contains(31) && ids.contains(41));
        for (int t : kGenerated)
            if (!ids.contains(t))
                ids << t;
        for (int id : std::as_const(ids)) {
            rs = c->OpenRecordset(QStringLiteral("Select * From OrderList Where ID=?"), {id});
            QVERIFY2(rs && rs->RecordCount() == 1, qPrintable(QString::number(id)));
            for (const char* col : {"OrderType", "ChildGridType", "SoftID", "InOutType", "GridType", "RelGridType",
                                    "BusinessType", "IsHide"})
                QVERIFY2(!rs->IsNull(QString::fromLatin1(col)), qPrintable(QStringLiteral("%1 %2").arg(id).arg(col)));
            const int type = rs->Value(QStringLiteral("OrderType")).toInt();
            QCOMPARE(type, id < 1000 ? id : id % 100);
            QCOMPARE(rs->Text(QStringLiteral("TableName")), GetOrderTableName(type));
            QCOMPARE(rs->Text(QStringLiteral("TableProp")), GetOrderDetailTableName(type));
            QVERIFY(!rs->Text(QStringLiteral("Caption")).isEmpty());
            QVERIFY(!rs->Text(QStringLiteral("PreCode")).isEmpty());
            QCOMPARE(rs->Value(QStringLiteral("IsHide")).toInt(), 0);
            const int child = rs->Value(QStringLiteral("ChildGridType")).toInt();
            if (child != 0)
                QVERIFY2(Scalar(*c, QStringLiteral("Select Count(*) From GridDisp Where GridType=%1").arg(child)).toInt() > 0,
                         qPrintable(QString::number(id)));
        }
        // Stock directions of the road's bills.
        QCOMPARE(Scalar(*c, QStringLiteral("Select InOutType From OrderList Where ID=31")).toInt(), 1);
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
        const QList<std::pair<int, QStringList>> cases = {
            {1, {"vender", "empman", "jstype", "yusfk", "remark"}},
            {2, {"customer", "customercode", "empman", "jstype", "yusfk", "remark"}},
            {31, {"vender", "customercode", "inck", "empman", "indepartment", "jstype", "remark"}},
            {41, {"customer", "customercode", "outck", "empman", "outdepartment", "jstype", "remark"}},
            {71, {"vender", "fktype", "outaccount", "empman", "remark"}},
            {81, {"customer", "sktype", "inaccount", "empman", "remark"}},
        };
        for (const auto& [id, needed] : cases) {
            db::RecordsetPtr rs = c->OpenRecordset(OrderLayoutSql(id));
            QVERIFY2(rs && rs->RecordCount() > 0, qPrintable(QString::number(id) + c->LastError()));
            QStringList keys;
            int row = 0, col = 0;
            for (; !rs->Eof(); rs->MoveNext()) {
                const QString key = rs->Text(QStringLiteral("Code")).toLower();
                QVERIFY2(headerKeys().contains(key), qPrintable(QStringLiteral("%1 %2").arg(id).arg(key)));
                for (const char* m : {"RowHeight", "ColWidth", "lblWidth", "SpaceColWidth", "SpaceRowHeight"})
                    QVERIFY2(rs->Value(QString::fromLatin1(m)).toDouble() > 0, qPrintable(QString::number(id) + m));
                const int r = rs->Value(QStringLiteral("Row")).toInt(), k = rs->Value(QStringLiteral("Col")).toInt();
                QVERIFY2(r > row || (r == row && k > col), qPrintable(QStringLiteral("%1 %2").arg(id).arg(key)));
                row = r;
                col = k;
                keys << key;
            }
            for (const QString& k : needed)
                QVERIFY2(keys.contains(k), qPrintable(QStringLiteral("%1 lacks %2").arg(id).arg(k)));
            QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
            // The header is read in layout order and the party sets the party
            // code: a code box after the party would empty it again.
            const qsizetype party = std::max(keys.indexOf(QStringLiteral("vender")), keys.indexOf(QStringLiteral("customer")));
            QVERIFY2(keys.indexOf(QStringLiteral("customercode")) < party, qPrintable(QString::number(id)));
        }
        // A row of one bill type opened from another module has the header of its type.
        for (const auto& [variant, base] : {std::pair{2451, 51}, std::pair{4831, 31}, std::pair{4841, 41},
                                            std::pair{4871, 71}, std::pair{4881, 81}}) {
            const QString fields = QStringLiteral("Select Row, Col, Code, Style, NotNull From OrderListField Where ObjID=%1 Order By Row, Col");
            QCOMPARE(Rows(*c, fields.arg(variant)), Rows(*c, fields.arg(base)));
        }
        // One stored table: a field added to OrderField is in the view at once.
        QVERIFY(c->Execute(QStringLiteral("Insert Into OrderField (ID, ObjID, Row, Col, Code, Title) Values (99999, 31, 9, 2, 'LinkMan', '联系人')")));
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
        db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral(
            "Select Distinct ChildGridType From OrderList Where ChildGridType<>0 And OrderType<60 And OrderType<>20"));
        for (; rs && !rs->Eof(); rs->MoveNext())
            grids << rs->Value(0).toInt();
        QVERIFY(grids.size() >= 2);
        for (int gt : std::as_const(grids)) {
            rs = c->OpenRecordset(QStringLiteral("Select * From GridDisp Where GridType=? Order By OrderNo"), {gt});
            QStringList keys, visible;
            for (; rs && !rs->Eof(); rs->MoveNext()) {
                keys << rs->Text(QStringLiteral("Key"));
                if (rs->Value(QStringLiteral("IsHidden")).toInt() == 0)
                    visible << keys.last();
                else
                    QVERIFY2(keys.last() == u"ID" || keys.last() == u"AmountExec", qPrintable(keys.last()));
            }
            QVERIFY(keys.contains(QStringLiteral("ID")) && !visible.contains(QStringLiteral("ID")));
            QVERIFY(keys.contains(QStringLiteral("Code")) && keys.contains(QStringLiteral("Amount")));

            grid::GridModel g;
            goodstest::LayOut(g, keys, 1);
            auto line = std::make_shared<clsMtl>();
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
            line->RelBillCode = QStringLiteral("CD0001");
            QVERIFY(UpdateMtlToGrid(g, line, 1, true));
            for (const QString& k : keys)
                QVERIFY2(!goodstest::Cell(g, 1, k).isEmpty(), qPrintable(QStringLiteral("%1 %2").arg(gt).arg(k)));
        }
        const QList<std::pair<int, QStringList>> details = {
            {90, {"BillCode", "CLCode", "BarCode", "AntiCode", "Amount"}},
            {92, {"ID", "AuthMan", "AuthDate", "AuthCont"}},
            {271, {"RelBillCode", "RelBillDate", "RelTotalPrice", "YSFMoney", "WSFMoney", "BCSFMoney"}},
            {281, {"RelBillCode", "RelBillDate", "RelTotalPrice", "YSFMoney", "WSFMoney", "BCSFMoney"}},
        };
        for (const auto& [gt, needed] : details) {
            QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From GridList Where GridType=%1").arg(gt)).toInt(), 1);
            QStringList keys;
            db::RecordsetPtr cols = c->OpenRecordset(QStringLiteral("Select * From GridDisp Where GridType=?"), {gt});
            for (; cols && !cols->Eof(); cols->MoveNext())
                keys << cols->Text(QStringLiteral("Key"));
            for (const QString& k : needed)
                QVERIFY2(keys.contains(k), qPrintable(QStringLiteral("%1 %2").arg(gt).arg(k)));
        }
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
            QVERIFY2(Scalar(*c, QStringLiteral("Select Count(*) From ") + t).toInt() >= 3, table);
            QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From ") + t + QStringLiteral(" Where GroupID Not In (Select ID From ") +
                                    g + QStringLiteral(")")).toInt(), 0);
            QCOMPARE(Scalar(*c, QStringLiteral("Select Count(Distinct Code) From ") + t).toInt(),
                     Scalar(*c, QStringLiteral("Select Count(*) From ") + t).toInt());
        }
        for (const auto& [field, last] : {std::pair{"SKType", 3}, std::pair{"FKType", 3}, std::pair{"TKType", 1}}) {
            const QString f = QString::fromLatin1(field);
            QStringList want;
            for (int i = 0; i <= last; ++i)
                want << QString::number(i);
            QCOMPARE(Rows(*c, QStringLiteral("Select ") + f + QStringLiteral(" From Pub_SFType Where ") + f +
                                  QStringLiteral(" Is Not Null Order By ") + f),
                     want);
            QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From Pub_SFType Where ") + f + QStringLiteral(" Is Not Null And ") +
                                    f + QStringLiteral("Ex Is Null")).toInt(), 0);
        }
        // A money bill with its three types finds their captions.
        QVERIFY(c->Execute(QStringLiteral("Insert Into JXC_SFB (ID, Code, OrderType, SKType, FKType, TKType) Values (1, 'SK1', 81, 1, 0, 1)")));
        db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral(
            "SELECT JXC_SFB.*, S.SKTypeEx, F.FKTypeEx, T.TKTypeEx FROM JXC_SFB LEFT JOIN Pub_SFType AS S ON JXC_SFB.SKType = S.SKType "
            "LEFT JOIN Pub_SFType AS F ON JXC_SFB.FKType = F.FKType LEFT JOIN Pub_SFType AS T ON JXC_SFB.TKType = T.TKType "
            "WHERE JXC_SFB.Code=?"), {QStringLiteral("SK1")});
        QVERIFY2(rs && rs->RecordCount() == 1, qPrintable(c->LastError()));
        QCOMPARE(rs->Text(QStringLiteral("SKTypeEx")), QStringLiteral("预收款"));
        QCOMPARE(rs->Text(QStringLiteral("FKTypeEx")), QStringLiteral("应付款"));
        QCOMPARE(rs->Text(QStringLiteral("TKTypeEx")), QStringLiteral("退还货款"));

        QVERIFY(c->Execute(QStringLiteral("Insert Into OA_FlowList (ID, Name, DBID, UserListPerm, StepS, IsStop) Values (1, '采购审批', 31, '[所有人]', 2, 0)")));
        QVERIFY(c->Execute(QStringLiteral("Insert Into OA_FlowList (ID, Name, DBID, UserListPerm, StepS, IsStop) Values (2, '停用', 31, '[所有人]', 1, 1)")));
        QCOMPARE(Rows(*c, QStringLiteral("select ID From v_OA_FlowList where DBID=31 And (UserListPerm Like '%[所有人]%') Order By StepS")),
                 QStringList{QStringLiteral("1")});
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
};

QTEST_MAIN(TstBillData)
#include "tst_bill_data.moc"
