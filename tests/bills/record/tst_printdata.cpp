// The print data of a bill on sets of both kinds: the header record set with
// the captions of its kinds, the line statements (plain, merged, by bill
// type, hospitality stays) run on the set, and the print parameters.
#include "bills/record/PrintData.h"
#include "tst_followon_set.h"

#include <QCoreApplication>

namespace {

bool prepare(db::Connection& c)
{
    return fotest::EnsureTable(c, QStringLiteral("Pub_SFType"),
                               {QStringLiteral("ID INTEGER"), QStringLiteral("SKType INTEGER"),
                                QStringLiteral("FKType INTEGER"), QStringLiteral("TKType INTEGER"),
                                QStringLiteral("SKTypeEx VARCHAR(50)"), QStringLiteral("FKTypeEx VARCHAR(50)"),
                                QStringLiteral("TKTypeEx VARCHAR(50)")}) &&
           c.Execute(QStringLiteral("Delete From Pub_SFType")) &&
           c.Execute(QStringLiteral("Insert Into Pub_SFType (ID, SKType, FKType, TKType, SKTypeEx, FKTypeEx, TKTypeEx) "
                                    "Values (1, 0, 0, 0, '应收款', '应付款', '冲抵往来'), (2, 1, 1, 1, '预收款', '预付款', "
                                    "'退还货款')"));
}

int nextID()
{
    static int id = 5000;
    return ++id;
}

bool head(db::Connection& c, const QString& table, int type, const QString& code, int sk = 0, int fk = 0, int tk = 0)
{
    return c.Execute(QStringLiteral("Insert Into ") + table +
                         QStringLiteral(" (ID, OrderType, Code, SKType, FKType, TKType) Values (?, ?, ?, ?, ?, ?)"),
                     QVariantList{nextID(), type, code, sk, fk, tk});
}

struct Ln {
    QString code;
    double amount;
    int io = -1;
    double price = 10;
    double cess = 0;
    int zzcx = 0;
    int printed = 0;
    int mtlType = 0;
    double pd = 0;
};

bool line(db::Connection& c, const QString& bill, int orderNo, const Ln& l)
{
    return c.Execute(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, OrderNo, CLCode, CLName, Unit, Amount, IOType, "
                                    "OriginPrice, Price, CJPrice, Cess, SumP, SumCess, IsZZCX, PrintFlag, MtlType, PDAmount) "
                                    "Values (?, ?, ?, ?, ?, '个', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     QVariantList{nextID(), bill, orderNo, l.code, QStringLiteral("商品") + l.code, l.amount, l.io,
                                  l.price, l.price, l.price, l.cess, l.price * l.amount,
                                  l.price * l.amount * l.cess / 100, l.zzcx, l.printed, l.mtlType, l.pd});
}

// The rows of a statement: the named column of each, in order.
QStringList column(db::Connection& c, const QString& sql, const QString& field)
{
    QStringList out;
    db::RecordsetPtr rs = c.OpenRecordset(sql);
    if (!rs)
        return {QStringLiteral("<refused: ") + c.LastError() + QStringLiteral(">")};
    for (; !rs->Eof(); rs->MoveNext())
        out << QString::number(rt::Val(rs->Text(field)));
    return out;
}

QString parm(const PrintParms& p, const QString& key)
{
    for (const auto& kv : p)
        if (kv.first == key)
            return kv.second;
    return QStringLiteral("<absent>");
}

int keysWith(const PrintParms& p, const QString& prefix)
{
    int n = 0;
    for (const auto& kv : p)
        n += kv.first.startsWith(prefix);
    return n;
}

clsOrder orderOf(const QString& code)
{
    clsOrder o;
    o.Code = code;
    return o;
}

} // namespace

class TestPrintData : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;

private slots:
    void cleanupTestCase() { CurrentSession().Reset(); }

    // The header row with the captions of its kinds; a kind without a
    // Pub_SFType row leaves its caption empty and the row printed; the
    // production and voucher tables and the stock count read the row alone.
    // A number with a quote is bound.
    void headerRow_data() { dbtest::AddKindRows(); }
    void headerRow()
    {
        FO_OPEN_SET(c);
        QVERIFY(prepare(*c));
        QVERIFY(head(*c, QStringLiteral("JXC_IOCK"), 31, QStringLiteral("RK'1"), 1, 0, 0));
        QVERIFY(head(*c, QStringLiteral("JXC_IOCK"), 41, QStringLiteral("CK1"), 0, 0, 7));
        QVERIFY(head(*c, QStringLiteral("JXC_SFB"), 71, QStringLiteral("SK1"), 1, 1, 1));
        QVERIFY(head(*c, QStringLiteral("SC_JHD"), 4701, QStringLiteral("JH1")));
        QVERIFY(head(*c, QStringLiteral("CW_Cert"), 5101, QStringLiteral("PZ1")));
        QVERIFY(head(*c, QStringLiteral("JXC_IOCK"), 56, QStringLiteral("PD1")));

        struct Case {
            const char* table;
            long type;
            const char* code;
            bool joined;
            const char* sk;
            const char* tk;
        };
        const Case cases[] = {
            {"JXC_IOCK", 31, "RK'1", true, "预收款", "冲抵往来"},
            {"JXC_IOCK", 41, "CK1", true, "应收款", ""},  // TKType 7 has no row: the header still prints
            {"JXC_SFB", 71, "SK1", true, "预收款", "退还货款"},
            {"SC_JHD", 4701, "JH1", false, "", ""},
            {"CW_Cert", 5101, "PZ1", false, "", ""},
            {"JXC_IOCK", 56, "PD1", false, "", ""},
        };
        for (const Case& k : cases) {
            QString why;
            db::RecordsetPtr rs = GetPrintOrderSql(*c, {}, orderOf(QString::fromUtf8(k.code)), QString::fromLatin1(k.table),
                                                   k.type, &why);
            QVERIFY2(rs, qPrintable(why));
            QVERIFY2(!rs->Eof(), k.code);
            QCOMPARE(rs->Text(QStringLiteral("Code")), QString::fromUtf8(k.code));
            QCOMPARE(rs->HasField(QStringLiteral("SKTypeEx")), k.joined);
            if (k.joined) {
                QCOMPARE(rs->Text(QStringLiteral("SKTypeEx")), QString::fromUtf8(k.sk));
                QCOMPARE(rs->Text(QStringLiteral("TKTypeEx")), QString::fromUtf8(k.tk));
            }
        }
        // A table name that is no identifier gives no statement.
        QString why;
        QVERIFY(!GetPrintOrderSql(*c, {}, orderOf(QStringLiteral("CK1")), QStringLiteral("JXC_IOCK; Drop Table X"), 41, &why));
        QVERIFY(!why.isEmpty());
    }

    // The lines by bill type, plain and merged: the transfer prints its
    // stock-out half and the assembly bill its components, merged too; the
    // merged tax counts the quantity; the stock count shows the difference.
    void lineStatements_data() { dbtest::AddKindRows(); }
    void lineStatements()
    {
        FO_OPEN_SET(c);
        QVERIFY(head(*c, QStringLiteral("JXC_IOCK"), 57, QStringLiteral("DB'1")));
        QVERIFY(line(*c, "DB'1", 1, {"A", 2, -1}) && line(*c, "DB'1", 2, {"A", 2, 1}) && line(*c, "DB'1", 3, {"A", 3, -1}) &&
                line(*c, "DB'1", 4, {"A", 3, 1}));
        QVERIFY(head(*c, QStringLiteral("JXC_IOCK"), 58, QStringLiteral("ZZ1")));
        QVERIFY(line(*c, "ZZ1", 1, {"P", 1, 1, 50, 0, 1}) && line(*c, "ZZ1", 2, {"B", 2, -1, 10, 13}) &&
                line(*c, "ZZ1", 3, {"B", 3, -1, 10, 13}));
        QVERIFY(head(*c, QStringLiteral("JXC_IOCK"), 56, QStringLiteral("PD1")));
        QVERIFY(line(*c, "PD1", 1, {"A", 4, 1, 10, 0, 0, 0, 0, 9}));
        const QString L = QStringLiteral("JXC_IOCKCJB");

        struct Case {
            const char* code;
            long type;
            long merge;
            const char* field;
            QStringList values;
        };
        const Case cases[] = {
            {"DB'1", 57, 0, "Amount", {"2", "3"}},
            {"DB'1", 57, 1, "Amount", {"5"}},
            {"DB'1", 57, 0, "SumHK", {"20", "30"}},
            {"ZZ1", 58, 0, "Amount", {"2", "3"}},
            {"ZZ1", 58, 1, "Amount", {"5"}},
            {"ZZ1", 58, 1, "SumCess", {"6.5"}},  // (2 + 3) x 10 x 13%
            {"ZZ1", 58, 1, "SumP", {"50"}},
            {"ZZ1", 31, 0, "Amount", {"1", "2", "3"}},  // no bill-type filter
            {"PD1", 56, 0, "QMAmount", {"5"}},
            {"PD1", 56, 0, "SumHK", {"40"}},
        };
        for (const Case& k : cases) {
            const QString sql = GetPrintMtlSql(*c, {}, orderOf(QString::fromUtf8(k.code)), k.type, L, k.merge, 0, 0);
            QVERIFY2(column(*c, sql, QString::fromLatin1(k.field)) == k.values, qPrintable(sql + " -> " + column(*c, sql, QString::fromLatin1(k.field)).join(",")));
        }
        // The plain goods lines carry the group name of their goods.
        db::RecordsetPtr rs = c->OpenRecordset(GetPrintMtlSql(*c, {}, orderOf(QStringLiteral("ZZ1")), 31, L, 0, 0, 0));
        QVERIFY(rs && rs->HasField(QStringLiteral("GroupName")));
        // Other line tables read every column; a name that is no identifier gives nothing.
        QVERIFY(GetPrintMtlSql(*c, {}, orderOf(QStringLiteral("X")), 81, QStringLiteral("JXC_SFDetail"), 0, 0, 0)
                    .startsWith(QLatin1String("Select * From JXC_SFDetail Where BillCode='X'")));
        QVERIFY(GetPrintMtlSql(*c, {}, orderOf(QStringLiteral("X")), 9, QStringLiteral("JXC_SQDetail"), 0, 0, 0)
                    .contains(QLatin1String("From v_JXC_SQDetail")));
        QVERIFY(GetPrintMtlSql(*c, {}, orderOf(QStringLiteral("X")), 9, QStringLiteral("a b"), 0, 0, 0).isEmpty());
    }

    // A requisition prints the bills it lists, from the requisition view.
    void requisitionLines_data() { dbtest::AddKindRows(); }
    void requisitionLines()
    {
        FO_OPEN_SET(c);
        QVERIFY(c->Execute(QStringLiteral("Insert Into JXC_SQDetail (ID, OrderNo, BillCode, RelBillCode, RelOrderType) "
                                          "Values (1, 2, 'SQ1', 'RK2', 31), (2, 1, 'SQ1', 'RK1', 31), (3, 1, 'SQ2', 'RK3', 31)")));
        const QString sql =
            GetPrintMtlSql(*c, {}, orderOf(QStringLiteral("SQ1")), 101, QStringLiteral("JXC_SQDetail"), 0, 0, 0);
        db::RecordsetPtr rs = c->OpenRecordset(sql);
        QVERIFY2(rs, qPrintable(sql + " -> " + c->LastError()));
        QStringList listed;
        for (; !rs->Eof(); rs->MoveNext())
            listed << rs->Text(QStringLiteral("RelBillCode")) + u'|' + rs->Text(QStringLiteral("RelOrderType"));
        QCOMPARE(listed, (QStringList{QStringLiteral("RK1|31"), QStringLiteral("RK2|31")}));
    }

    // A stay's print (1166) lists its bills in parentheses: the unprinted-only
    // filter holds for every bill of the stay; an empty list falls back to
    // the stay's own bill.
    void hospitalityLines_data() { dbtest::AddKindRows(); }
    void hospitalityLines()
    {
        FO_OPEN_SET(c);
        QVERIFY(line(*c, "H1", 1, {"A", 1, -1, 10, 0, 0, 1}) && line(*c, "H1", 2, {"A", 2}) &&
                line(*c, "H2", 1, {"A", 4, -1, 10, 0, 0, 1}) && line(*c, "H2", 2, {"A", 8}) &&
                line(*c, "H2", 3, {"A", 16, -1, 10, 0, 0, 0, 2}) && line(*c, "H3", 1, {"A", 32}));
        PrintHotel stay;
        stay.Code = QStringLiteral("8101");
        stay.BillCode = QStringLiteral("H3");
        stay.StayBills = {QStringLiteral("H1"), QStringLiteral("H2")};
        PrintSource src;
        src.MsgID = 1166;
        src.Hotel = &stay;
        const QString L = QStringLiteral("JXC_IOCKCJB");
        QCOMPARE(column(*c, GetPrintMtlSql(*c, src, {}, 41, L, 0, 1, 0), QStringLiteral("Amount")),
                 (QStringList{"2", "8"}));
        QCOMPARE(column(*c, GetPrintMtlSql(*c, src, {}, 41, L, 0, 0, 0), QStringLiteral("Amount")).size(), 5);
        QCOMPARE(column(*c, GetPrintMtlSql(*c, src, {}, 41, L, 0, 0, 0), QStringLiteral("SumHK")).first(),
                 QStringLiteral("10"));
        stay.StayBills.clear();
        QCOMPARE(column(*c, GetPrintMtlSql(*c, src, {}, 41, L, 0, 1, 0), QStringLiteral("Amount")), (QStringList{"32"}));
        // Another print of the stay reads the caller's bill, else the stay's.
        PrintHotel caller;
        caller.BillCode = QStringLiteral("H1");
        src.MsgID = 1164;
        src.CallerHotel = &caller;
        QCOMPARE(column(*c, GetPrintMtlSql(*c, src, {}, 41, L, 0, 0, 0), QStringLiteral("Amount")), (QStringList{"1", "2"}));
        caller.BillCode.clear();
        QCOMPARE(column(*c, GetPrintMtlSql(*c, src, {}, 41, L, 0, 0, 0), QStringLiteral("Amount")), (QStringList{"32"}));
    }

    // The header of a stay (1166): its bills in parentheses, so the room
    // test holds for each; the stay's figures as columns; a stay print of
    // one bill reads room and bill.
    void hospitalityHeader_data() { dbtest::AddKindRows(); }
    void hospitalityHeader()
    {
        FO_OPEN_SET(c);
        QVERIFY(fotest::EnsureTable(*c, QStringLiteral("Hotel_BKKD"),
                                    {QStringLiteral("ID INTEGER"), QStringLiteral("Code VARCHAR(50)"),
                                     QStringLiteral("BillCode VARCHAR(50)")}));
        QVERIFY(c->Execute(QStringLiteral("Insert Into Hotel_BKKD (ID, Code, BillCode) Values (1, '8101', 'H1'), "
                                          "(2, '8101', 'H2'), (3, '8102', 'H2'), (4, '8101', 'H3')")));
        PrintHotel stay;
        stay.Code = QStringLiteral("8101");
        stay.BillCode = QStringLiteral("H3");
        stay.FlagF = 3;
        stay.GZMoney = 12.5;
        stay.StayBills = {QStringLiteral("H1"), QStringLiteral("H2")};
        PrintSource src;
        src.MsgID = 1166;
        src.Hotel = &stay;
        auto ids = [&](const QString& table) {
            QString why;
            db::RecordsetPtr rs = GetPrintOrderSql(*c, src, {}, table, 41, &why);
            QStringList out;
            if (!rs)
                return QStringList{why};
            for (; !rs->Eof(); rs->MoveNext())
                out << rs->Text(QStringLiteral("ID")) + QStringLiteral(":") +
                           QString::number(rt::Val(rs->Text(QStringLiteral("GZMoney"))));
            out.sort();
            return out;
        };
        QCOMPARE(ids(QStringLiteral("Hotel_BKKD")), (QStringList{"1:12.5", "2:12.5"}));
        stay.FlagF = 0;
        src.Saved = true;
        QCOMPARE(ids(QStringLiteral("Hotel_BKKD")), (QStringList{"4:12.5"}));
    }

    // The print parameters: vendor and customer rows found by name, company
    // rows, the product line and kind of an assembly bill.
    void parameters_data() { dbtest::AddKindRows(); }
    void parameters()
    {
        FO_OPEN_SET(c);
        QVERIFY(c->Execute(QStringLiteral("Delete From Sys_Info")));
        QVERIFY(c->Execute(QStringLiteral("Insert Into Sys_Info (ID, Code, Cont) Values (1, 'CorpName', '维博公司'), "
                                          "(2, 'Tel', NULL)")));
        QVERIFY(c->Execute(QStringLiteral("Insert Into Pub_Vender (ID, Code, Name, LinkMan) Values (1, 'V01', ?, '张三')"),
                           QVariantList{QStringLiteral("供应商'甲")}));
        QVERIFY(head(*c, QStringLiteral("JXC_IOCK"), 58, QStringLiteral("ZZ1")));
        QVERIFY(line(*c, "ZZ1", 1, {"P", 2, 1, 50, 0, 1}) && line(*c, "ZZ1", 2, {"B", 2, -1, 10}));

        clsOrder o = orderOf(QStringLiteral("ZZ1"));
        o.Vender = QStringLiteral("供应商'甲");
        o.Customer = QStringLiteral("没有的客户");
        o.ZZCXType = 1;
        PrintParms p{{QStringLiteral("old"), QStringLiteral("x")}};
        QVERIFY(BuildRptParm(*c, p, o, 58, QStringLiteral("JXC_IOCKCJB")));
        QCOMPARE(parm(p, QStringLiteral("old")), QStringLiteral("<absent>"));
        QCOMPARE(parm(p, QStringLiteral("v_corpcode")), QStringLiteral("V01"));
        QCOMPARE(parm(p, QStringLiteral("v_corpname")), QStringLiteral("供应商'甲"));
        QCOMPARE(parm(p, QStringLiteral("v_linkman")), QStringLiteral("张三"));
        QCOMPARE(keysWith(p, QStringLiteral("c_")), 0);
        QCOMPARE(parm(p, QStringLiteral("l_corpname")), QStringLiteral("维博公司"));
        QCOMPARE(parm(p, QStringLiteral("l_tel")), QString());
        QCOMPARE(parm(p, QStringLiteral("zz_clcode")), QStringLiteral("P"));
        QCOMPARE(rt::Val(parm(p, QStringLiteral("zz_sumhk"))), 100.0);
        QCOMPARE(parm(p, QStringLiteral("zz_zzcxtype")), QStringLiteral("拆卸单"));
        QVERIFY(p.first().first.startsWith(QLatin1String("v_")));

        // Empty parties: company keys only; an assembly bill without a
        // product line still gets its kind; other types no zz_ keys.
        clsOrder bare = orderOf(QStringLiteral("NONE"));
        QVERIFY(BuildRptParm(*c, p, bare, 58, QStringLiteral("JXC_IOCKCJB")));
        QCOMPARE(p.size(), 3);
        QCOMPARE(parm(p, QStringLiteral("zz_zzcxtype")), QStringLiteral("组装单"));
        QVERIFY(BuildRptParm(*c, p, o, 41, QStringLiteral("JXC_IOCKCJB")));
        QCOMPARE(keysWith(p, QStringLiteral("zz_")), 0);

        // A key twice stops the filling with the keys so far.
        QVERIFY(c->Execute(QStringLiteral("Insert Into Sys_Info (ID, Code, Cont) Values (3, 'TEL', '2')")));
        QVERIFY(!BuildRptParm(*c, p, bare, 58, QStringLiteral("JXC_IOCKCJB")));
        QCOMPARE(p.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestPrintData)
#include "tst_printdata.moc"
