// Enter in the bill form's header fields, on account sets of both kinds: the
// customer and the vendor by exact name or through the pick list (within the
// operator's data scope), what their rows fill in the header record and the
// header fields, the employee fields, the header goods with its bill of
// materials and its quantity, the money keys, the discount right, and when
// the bill counts as changed and the focus moves on.
#include "bills/order/HeaderFill.h"
#include "bills/order/HeaderKeys.h"
#include "bills/order/LineLoadSave.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "controls/ValueLists.h"
#include "core/Session.h"
#include "goods/line/MtlGrid.h"
#include "grids/PopCodeList.h"
#include "lookup/OrderTables.h"
#include "platform/forms/Form.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/DateTime.h"
#include "platform/ui/Dialogs.h"
#include "core/SoftParm.h"
#include "security/Permissions.h"
#include "../../PermSupport.h"
#include "../BillTestSupport.h"

#include <QApplication>

using namespace billtest;

namespace {

class View : public OrderView {
public:
    int tabs = 0;
    void HeaderFocusNext(ControlItem*) override { ++tabs; }
};

// The header of a bill form over generated text boxes, and its line grid.
struct Header {
    forms::Form form{QStringLiteral("dlgOrder")};
    ControlItems items;
    grid::GridModel page, sum;
    OrderContext ctx;
    View view;
    explicit Header(long type, const QStringList& fields)
    {
        items.SetForm(&form);
        for (const QString& f : fields)
            items.Add(form.Create<forms::TextBox>(QStringLiteral("txt") + f), QStringLiteral("txt") + f, f);
        ctx.OrderType = type;
        ctx.DefID = type;
        ctx.HeadTable = GetOrderTableName(type);
        ctx.LineTable = GetOrderDetailTableName(type);
        ctx.PropType = GetPropType(type);
        ctx.ChildGridType = 1;
        ctx.Order = std::make_shared<clsOrder>();
        ctx.Order->SetOrderType(type);
        ctx.mCtrlItems = &items;
        ctx.grdPage = &page;
        ctx.grdSum = &sum;
        ctx.FormLoaded = true;
        page.SetCols(5);
        page.SetFixedCols(1);
        page.SetRows(1);
        page.SetFixedRows(1);
        const QStringList keys{QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Amount"),
                               QStringLiteral("SumP")};
        for (int i = 0; i < keys.size(); ++i)
            page.SetColKey(i + 1, keys[i]);
    }
    ControlItem* item(const QString& field) { return items.GetItem(field); }
    QString text(const QString& field)
    {
        ControlItem* it = item(field);
        return it ? it->Text() : QStringLiteral("<none>");
    }
    // Types the text into the field and presses Enter; gives the key code after the handler.
    int enter(const QString& field, const QString& typed)
    {
        ControlItem* it = item(field);
        if (!it)
            return -1;
        it->SetText(typed);
        int key = 13;
        mCtrlItems_KeyPress(ctx, view, it, key);
        return key;
    }
    QList<QPair<QString, double>> lines() const
    {
        QList<QPair<QString, double>> out;
        for (int r = page.FixedRows(); r < page.Rows(); ++r)
            if (clsMtlPtr m = RowMtl(page, r))
                out << qMakePair(m->Code, m->Amount());
        return out;
    }
};

// The pick lists answer with the row of this code (empty: cancel) and record what they offered.
struct Picks {
    QString choose;
    QList<QStringList> offered;
    Picks()
    {
        SetPopCodeChooser([this](const PopCodeRequest&, const db::RecordsetPtr& rows) {
            QStringList codes;
            int at = -1;
            int i = 0;
            for (rows->MoveFirst(); !rows->Eof(); rows->MoveNext(), ++i) {
                codes << rows->Text(QStringLiteral("Code"));
                if (codes.last() == choose)
                    at = i;
            }
            offered << codes;
            return at;
        });
    }
    ~Picks() { SetPopCodeChooser({}); }
};

const QStringList kEmptied{QStringLiteral("Pub_CJB"), QStringLiteral("SC_BOM"), QStringLiteral("Sys_Permission")};

bool goods(const QString& code, const QString& name, double sale)
{
    static int next = 5000;
    return Exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, SName, XHType, Unit, CostPrice, SalePrice) "
                               "Values (?, ?, ?, ?, ?, ?, ?, ?)"),
                {++next, code, name, code, QStringLiteral("型号") + code, QStringLiteral("台"), sale / 2, sale});
}

bool bom(const QString& parent, const QString& code, double amount, int order)
{
    static int next = 700;
    return Exec(QStringLiteral("Insert Into SC_BOM (ID, ParentCode, Code, Name, Unit, Amount, OrderNo) Values (?, ?, ?, ?, ?, ?, ?)"),
                {++next, parent, code, code, QStringLiteral("个"), amount, order});
}

// The contact data of the demo customer KH001 and vendor GYS002 (KH002 keeps no discount).
bool contacts()
{
    return Exec(QStringLiteral("Update Pub_Customer Set HomeAddress=?, YHAgio=?, CorpAddress=?, Phone=?, CrmCust1=?, "
                               "BillMan=?, CorpFax=? Where Code=?"),
                {QStringLiteral("上海市长宁区收货点"), 0.9, QStringLiteral("上海市长宁区延安西路100号"),
                 QStringLiteral("021-62345678"), QStringLiteral("重点客户"), QStringLiteral("李明"),
                 QStringLiteral("021-62345679"), QStringLiteral("KH001")}) &&
           Exec(QStringLiteral("Update Pub_Customer Set YHAgio=Null Where Code=?"), {QStringLiteral("KH002")}) &&
           Exec(QStringLiteral("Update Pub_Vender Set HomeAddress=?, CorpTel=?, CorpFax=?, CorpAddress=? Where Code=?"),
                {QStringLiteral("苏州收货点"), QStringLiteral("0512-65432100"), QStringLiteral("0512-65432101"),
                 QStringLiteral("苏州市工业园区星湖街3号"), QStringLiteral("GYS002")});
}

const QStringList kCustomerFields{QStringLiteral("Customer"), QStringLiteral("CustomerCode"), QStringLiteral("JHAddress"),
                                  QStringLiteral("LinkMan"), QStringLiteral("LinkCall"), QStringLiteral("Custom1"),
                                  QStringLiteral("EmpMan"), QStringLiteral("CorpFax"), QStringLiteral("Agio")};

} // namespace

class TestKeysHeader : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;

    // The set of the kind, its goods, bills of materials and rights emptied,
    // the demo counterparts with their contact data.
#define OPEN_KEYS_SET(kind)                                    \
    do {                                                       \
        OPEN_REUSED_BILL_SET(m_scratch, kind, kEmptied);       \
        QVERIFY(contacts());                                   \
        UserPerms().Clear();                                   \
        glngUseMember() = 0;                                   \
    } while (false)

private slots:
    void cleanup()
    {
        UserPerms().Clear();
        glngUseMember() = 0;
    }

    // Enter after a customer's name, code or part of either.
    void customerFillsTheHeader_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("lists"); // pick lists offered
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "file" : "server";
            QTest::addRow("%s exact name", k) << kind << QStringLiteral("华东商贸有限公司") << 0;
            QTest::addRow("%s code", k) << kind << QStringLiteral("KH001") << 1;
            QTest::addRow("%s part of the name", k) << kind << QStringLiteral("华东") << 1;
        }
    }
    void customerFillsTheHeader()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(int, lists);
        OPEN_KEYS_SET(kind);
        Picks picks;
        picks.choose = QStringLiteral("KH001");
        Header h(41, kCustomerFields);
        QCOMPARE(h.enter(QStringLiteral("Customer"), typed), 13);
        QCOMPARE(picks.offered.size(), lists);
        const clsOrder& o = *h.ctx.Order;
        QCOMPARE(o.Customer, QStringLiteral("华东商贸有限公司"));
        QCOMPARE(o.CustomerCode, QStringLiteral("KH001"));
        QCOMPARE(o.JHAddress, QStringLiteral("上海市长宁区收货点"));
        QCOMPARE(o.Agio, 0.9);
        QCOMPARE(h.text(QStringLiteral("Customer")), QStringLiteral("华东商贸有限公司"));
        QCOMPARE(h.text(QStringLiteral("CustomerCode")), QStringLiteral("KH001"));
        QCOMPARE(h.text(QStringLiteral("JHAddress")), QStringLiteral("上海市长宁区延安西路100号"));
        QCOMPARE(h.text(QStringLiteral("LinkMan")), QStringLiteral("王建国"));
        QCOMPARE(h.text(QStringLiteral("LinkCall")), QStringLiteral("021-62345678"));
        QCOMPARE(h.text(QStringLiteral("Custom1")), QStringLiteral("重点客户"));
        QCOMPARE(h.text(QStringLiteral("EmpMan")), QStringLiteral("李明"));
        QCOMPARE(h.text(QStringLiteral("CorpFax")), QStringLiteral("021-62345679"));
        QCOMPARE(h.text(QStringLiteral("Agio")), QStringLiteral("0.9"));
        QVERIFY(h.ctx.Changed);
        QCOMPARE(h.view.tabs, 1);
    }

    // A customer without a discount deals at the full price; a list left
    // without a choice, or text that matches nobody, leaves the bill as it was.
    void customerEdges_data() { dbtest::AddKindRows(); }
    void customerEdges()
    {
        QFETCH(int, kind);
        OPEN_KEYS_SET(kind);
        Picks picks;
        {
            Header h(41, kCustomerFields);
            h.enter(QStringLiteral("Customer"), QStringLiteral("北方百货有限公司"));
            QCOMPARE(h.ctx.Order->Agio, 1.0);
            QCOMPARE(h.text(QStringLiteral("Agio")), QStringLiteral("1"));
            QCOMPARE(h.ctx.Order->CustomerCode, QStringLiteral("KH002"));
        }
        for (const QString& typed : {QStringLiteral("商"), QStringLiteral("无此客户")}) {
            Header h(41, kCustomerFields);
            picks.choose.clear();
            picks.offered.clear();
            h.enter(QStringLiteral("Customer"), typed);
            QCOMPARE(picks.offered.size(), typed == u"商" ? 1 : 0);
            QCOMPARE(h.text(QStringLiteral("Customer")), typed);
            QVERIFY(h.ctx.Order->CustomerCode.isEmpty());
            QVERIFY(!h.ctx.Changed);
            QCOMPARE(h.view.tabs, 0);
        }
        // A name with a quote is a name like any other.
        Header h(41, kCustomerFields);
        h.enter(QStringLiteral("Customer"), QStringLiteral("O'Brien"));
        QVERIFY(!h.ctx.Changed);
        // A header without any contact field still gets the code.
        Header bare(41, {QStringLiteral("Customer")});
        bare.enter(QStringLiteral("Customer"), QStringLiteral("南城便利店"));
        QCOMPARE(bare.ctx.Order->CustomerCode, QStringLiteral("KH003"));
        QCOMPARE(bare.view.tabs, 1);
    }

    // With members in place of customers: the member's row fills the bill,
    // the customer fill-in leaves the contact fields alone.
    void memberMode_data() { dbtest::AddKindRows(); }
    void memberMode()
    {
        QFETCH(int, kind);
        OPEN_KEYS_SET(kind);
        QVERIFY(Exec(QStringLiteral("Delete From Member")));
        QVERIFY(Exec(QStringLiteral("Insert Into Member (ID, Code, Name, SName, YHAgio, HomeAddress) Values (?, ?, ?, ?, ?, ?)"),
                     {1, QStringLiteral("HY001"), QStringLiteral("华东商贸有限公司"), QStringLiteral("HDHY"), 0.85,
                      QStringLiteral("会员地址")}));
        QVERIFY(Exec(QStringLiteral("Insert Into Member (ID, Code, Name, SName) Values (?, ?, ?, ?)"),
                     {2, QStringLiteral("HY002"), QStringLiteral("散客会员"), QStringLiteral("SKHY")}));
        glngUseMember() = 1;
        Picks picks;
        picks.choose = QStringLiteral("HY002");
        Header h(41, kCustomerFields);
        h.enter(QStringLiteral("Customer"), QStringLiteral("华东商贸有限公司"));
        QCOMPARE(h.ctx.Order->CustomerCode, QStringLiteral("HY001"));
        QCOMPARE(h.ctx.Order->JHAddress, QStringLiteral("会员地址"));
        QCOMPARE(h.ctx.Order->Agio, 0.85);
        QCOMPARE(h.text(QStringLiteral("Agio")), QStringLiteral("0.85"));
        QCOMPARE(h.text(QStringLiteral("LinkMan")), QString()); // not the customer of that name
        QCOMPARE(h.text(QStringLiteral("CustomerCode")), QString());
        h.enter(QStringLiteral("Customer"), QStringLiteral("SKHY"));
        QCOMPARE(picks.offered, (QList<QStringList>{{QStringLiteral("HY002")}}));
        QCOMPARE(h.text(QStringLiteral("Customer")), QStringLiteral("散客会员"));
        QCOMPARE(h.ctx.Order->CustomerCode, QStringLiteral("HY002"));
        QCOMPARE(h.ctx.Order->Agio, 1.0);
        QCOMPARE(h.view.tabs, 2);
    }

    // The pick list keeps to the operator's customer groups.
    void customerListKeepsToTheDataScope()
    {
        OPEN_KEYS_SET(db::KindFile);
        QVERIFY(Exec(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (?, ?, '|2|')"),
                     {qlonglong(glngPermUserID()), qlonglong(120000 + SoftParm().SoftID)}));
        Picks picks;
        Header h(41, kCustomerFields);
        h.enter(QStringLiteral("Customer"), QStringLiteral("KH00"));
        QCOMPARE(picks.offered.size(), 1);
        QCOMPARE(picks.offered.first(), (QStringList{QStringLiteral("KH003"), QStringLiteral("KH004")}));
        // A customer of another group is not found by its exact name either.
        picks.offered.clear();
        picks.choose = QStringLiteral("KH001");
        h.enter(QStringLiteral("Customer"), QStringLiteral("华东商贸有限公司"));
        QCOMPARE(picks.offered.size(), 0);
        QVERIFY(h.ctx.Order->CustomerCode.isEmpty());
        QVERIFY(!h.ctx.Changed);
    }

    void venderFillsTheHeader_data() { dbtest::AddKindRows(); }
    void venderFillsTheHeader()
    {
        QFETCH(int, kind);
        OPEN_KEYS_SET(kind);
        Picks picks;
        picks.choose = QStringLiteral("GYS002");
        const QStringList fields{QStringLiteral("Vender"), QStringLiteral("CustomerCode"), QStringLiteral("LinkMan"),
                                 QStringLiteral("LinkCall"), QStringLiteral("HeadShip"), QStringLiteral("CorpFax"),
                                 QStringLiteral("CorpAddress")};
        for (const QString& typed : {QStringLiteral("苏州精工制造厂"), QStringLiteral("精工")}) {
            Header h(31, fields);
            h.enter(QStringLiteral("Vender"), typed);
            const clsOrder& o = *h.ctx.Order;
            QCOMPARE(o.Vender, QStringLiteral("苏州精工制造厂"));
            QCOMPARE(o.CustomerCode, QStringLiteral("GYS002"));
            QCOMPARE(o.JHAddress, QStringLiteral("苏州收货点"));
            QCOMPARE(h.text(QStringLiteral("Vender")), QStringLiteral("苏州精工制造厂"));
            QCOMPARE(h.text(QStringLiteral("CustomerCode")), QStringLiteral("GYS002"));
            QCOMPARE(h.text(QStringLiteral("LinkMan")), QStringLiteral("孙明"));
            QCOMPARE(h.text(QStringLiteral("LinkCall")), QStringLiteral("0512-65432100"));
            QCOMPARE(h.text(QStringLiteral("HeadShip")), QStringLiteral("厂长"));
            QCOMPARE(h.text(QStringLiteral("CorpFax")), QStringLiteral("0512-65432101"));
            QCOMPARE(h.text(QStringLiteral("CorpAddress")), QStringLiteral("苏州市工业园区星湖街3号"));
            QVERIFY(h.ctx.Changed);
            QCOMPARE(h.view.tabs, 1);
        }
        // A vendor named in the bill that is gone leaves code and fields as they were.
        Header h(31, fields);
        h.ctx.Order->Vender = QStringLiteral("已删除的供应商");
        h.ctx.Order->CustomerCode = QStringLiteral("OLD");
        h.item(QStringLiteral("LinkMan"))->SetText(QStringLiteral("旧联系人"));
        UpdateVenderInfo(h.ctx, h.view);
        QCOMPARE(h.ctx.Order->CustomerCode, QStringLiteral("OLD"));
        QCOMPARE(h.text(QStringLiteral("LinkMan")), QStringLiteral("旧联系人"));
    }

    // The employee by name (through the list) or by code, and the employee code field.
    void employees_data() { dbtest::AddKindRows(); }
    void employees()
    {
        QFETCH(int, kind);
        OPEN_KEYS_SET(kind);
        Picks picks;
        picks.choose = QStringLiteral("ZY002");
        Header h(41, {QStringLiteral("EmpMan"), QStringLiteral("EmpCode"), QStringLiteral("DepartMent")});
        h.enter(QStringLiteral("EmpMan"), QStringLiteral("李明"));
        QCOMPARE(picks.offered.size(), 1);
        QCOMPARE(h.text(QStringLiteral("EmpMan")), QStringLiteral("李明"));
        QCOMPARE(h.ctx.Order->EmpMan, QStringLiteral("李明"));
        QCOMPARE(h.view.tabs, 1);
        QVERIFY(h.ctx.Changed);
        h.enter(QStringLiteral("EmpCode"), QStringLiteral("ZY004"));
        QCOMPARE(h.text(QStringLiteral("EmpMan")), QStringLiteral("王强"));
        QCOMPARE(h.text(QStringLiteral("DepartMent")), QStringLiteral("仓储部"));
        QCOMPARE(h.view.tabs, 2);
    }

    // The header goods by code or through the goods list; its bill of
    // materials becomes the lines, scaled by the header quantity.
    void headerGoodsAndQuantity_data() { dbtest::AddKindRows(); }
    void headerGoodsAndQuantity()
    {
        QFETCH(int, kind);
        OPEN_KEYS_SET(kind);
        QVERIFY(goods(QStringLiteral("P100"), QStringLiteral("组装电脑"), 3000));
        QVERIFY(goods(QStringLiteral("C200"), QStringLiteral("主板"), 800));
        QVERIFY(goods(QStringLiteral("C300"), QStringLiteral("内存条"), 200));
        QVERIFY(bom(QStringLiteral("P100"), QStringLiteral("C200"), 1, 1));
        QVERIFY(bom(QStringLiteral("P100"), QStringLiteral("C300"), 2, 2));
        Picks picks;
        picks.choose = QStringLiteral("P100");
        const QStringList fields{QStringLiteral("CLCode"), QStringLiteral("ClName"), QStringLiteral("XHType"),
                                 QStringLiteral("Unit"), QStringLiteral("Amount"), QStringLiteral("Custom8"),
                                 QStringLiteral("TotalPrice"), QStringLiteral("Price")};
        Header h(58, fields);
        h.enter(QStringLiteral("CLCode"), QStringLiteral("电脑"));
        QCOMPARE(picks.offered.size(), 1);
        QCOMPARE(h.text(QStringLiteral("CLCode")), QStringLiteral("P100"));
        QCOMPARE(h.text(QStringLiteral("ClName")), QStringLiteral("组装电脑"));
        QCOMPARE(h.text(QStringLiteral("XHType")), QStringLiteral("型号P100"));
        QCOMPARE(h.text(QStringLiteral("Unit")), QStringLiteral("台"));
        QCOMPARE(h.text(QStringLiteral("Amount")), QStringLiteral("1")); // a goods without a quantity counts 1
        QCOMPARE(h.text(QStringLiteral("Custom8")), QStringLiteral("组装电脑"));
        QVERIFY(h.ctx.HeaderMtl);
        QCOMPARE(h.ctx.HeaderMtl->Code, QStringLiteral("P100"));
        using L = QList<QPair<QString, double>>;
        QCOMPARE(h.lines(), (L{{QStringLiteral("C200"), 1.0}, {QStringLiteral("C300"), 2.0}}));
        QVERIFY(h.ctx.Changed);
        QCOMPARE(h.view.tabs, 1);
        // The assembly bill's lines are made again for the new quantity; the
        // unit price is the total over the quantity.
        h.enter(QStringLiteral("Amount"), QStringLiteral("5"));
        QCOMPARE(h.ctx.HeaderMtl->Amount(), 5.0);
        QCOMPARE(h.lines(), (L{{QStringLiteral("C200"), 5.0}, {QStringLiteral("C300"), 10.0}}));
        const double total = h.ctx.Order->TotalPrice;
        QCOMPARE(total, 5 * 400.0 + 10 * 100.0); // components at their cost price
        QCOMPARE(h.text(QStringLiteral("TotalPrice")), rt::NumText(total));
        QCOMPARE(h.text(QStringLiteral("Price")), rt::NumText(total / 5));
        QCOMPARE(h.view.tabs, 2);
        // An exact code opens no list.
        picks.offered.clear();
        h.enter(QStringLiteral("CLCode"), QStringLiteral("C200"));
        QCOMPARE(picks.offered.size(), 0);
        QCOMPARE(h.text(QStringLiteral("ClName")), QStringLiteral("主板"));
        // A code nobody has, the list cancelled: nothing is filled, the focus moves on.
        picks.choose.clear();
        h.enter(QStringLiteral("CLCode"), QStringLiteral("无此商品"));
        QCOMPARE(h.text(QStringLiteral("ClName")), QStringLiteral("主板"));
        QCOMPARE(h.view.tabs, 4);
    }

    // Without a header goods and a goods code field, the quantity is kept and nothing else happens.
    void quantityWithoutGoodsStops()
    {
        OPEN_KEYS_SET(db::KindFile);
        Header h(41, {QStringLiteral("Amount")});
        h.enter(QStringLiteral("Amount"), QStringLiteral("3"));
        QVERIFY(h.ctx.HeaderMtl);
        QCOMPARE(h.ctx.HeaderMtl->Amount(), 3.0);
        QVERIFY(!h.ctx.Changed);
        QCOMPARE(h.view.tabs, 0);
    }

    // The money keys of an ordinary bill.
    void moneyKeys()
    {
        OPEN_KEYS_SET(db::KindFile);
        const QStringList fields{QStringLiteral("Agio"), QStringLiteral("YHMoney"), QStringLiteral("RealSFMoney"),
                                 QStringLiteral("TotalPrice"), QStringLiteral("Price"), QStringLiteral("YHAgio"),
                                 QStringLiteral("BeginDate"), QStringLiteral("RemainTimes"), QStringLiteral("Cess"),
                                 QStringLiteral("Remark"), QStringLiteral("YZDays")};
        Header h(41, fields);
        clsOrder& o = *h.ctx.Order;
        h.enter(QStringLiteral("Agio"), QStringLiteral("0.8"));
        QCOMPARE(o.Agio, 0.8);
        o.TotalPrice = 100;
        o.TotalSumHK = 100;
        h.enter(QStringLiteral("YHMoney"), QStringLiteral("10元"));
        QCOMPARE(o.TotalPrice, 90.0);
        QCOMPARE(o.Agio, 0.8); // the lines' discount is not touched
        h.item(QStringLiteral("TotalPrice"))->SetText(QStringLiteral("120"));
        h.enter(QStringLiteral("RealSFMoney"), QStringLiteral("50"));
        QCOMPARE(o.RealSFMoney, 50.0);
        QCOMPARE(o.TotalPrice, 120.0);
        h.enter(QStringLiteral("BeginDate"), QStringLiteral("2024-05-01 08:00"));
        QCOMPARE(rt::CDate(h.text(QStringLiteral("RemainTimes"))),
                 QDateTime(QDate(2024, 5, 1), QTime(8, 28, 48)));
        const double total = o.TotalPrice, agio = o.Agio, paid = o.RealSFMoney;
        for (const char* f : {"Price", "YHAgio", "Remark", "YZDays", "Cess"})
            h.enter(QString::fromLatin1(f), QStringLiteral("7"));
        QCOMPARE(o.TotalPrice, total);
        QCOMPARE(o.Agio, agio);
        QCOMPARE(o.RealSFMoney, paid);
        QCOMPARE(h.view.tabs, 9); // every Enter moved the focus on
        QVERIFY(h.ctx.Changed);
        // No header record: the discount key only moves on.
        h.ctx.Order.reset();
        h.enter(QStringLiteral("Agio"), QStringLiteral("0.5"));
        QCOMPARE(h.view.tabs, 10);
    }

    // Nothing before the form has loaded; nothing in controls other than
    // text boxes, combo boxes and date pickers; other keys than Enter pass.
    void whenTheHandlerActs()
    {
        OPEN_KEYS_SET(db::KindFile);
        Header h(41, {QStringLiteral("Remark")});
        h.items.Add(h.form.Create<forms::CheckBox>(QStringLiteral("chkFlag")), QStringLiteral("chkFlag"),
                    QStringLiteral("Flag"));
        h.ctx.FormLoaded = false;
        QCOMPARE(h.enter(QStringLiteral("Remark"), QStringLiteral("x")), 13);
        QVERIFY(!h.ctx.Changed);
        h.ctx.FormLoaded = true;
        QCOMPARE(h.enter(QStringLiteral("Flag"), QString()), 13);
        QVERIFY(!h.ctx.Changed);
        int key = 'a';
        mCtrlItems_KeyPress(h.ctx, h.view, h.item(QStringLiteral("Remark")), key);
        QCOMPARE(key, int('a'));
        QVERIFY(!h.ctx.Changed);
        QCOMPARE(h.view.tabs, 0);
    }

    // The discount field refuses every key of an operator without the edit right.
    void discountNeedsTheEditRight()
    {
        OPEN_KEYS_SET(db::KindFile);
        ui::ScriptedDialogsScope dialogs;
        Header h(41, {QStringLiteral("Agio")});
        h.ctx.MsgID = 1190;
        testsupport::GrantOpers(1, 1190, {1, 2});
        for (int typed : {int('5'), 13}) {
            int key = typed;
            mCtrlItems_KeyPress(h.ctx, h.view, h.item(QStringLiteral("Agio")), key);
            QCOMPARE(key, 3);
        }
        QCOMPARE(dialogs->messages().size(), 2);
        QVERIFY(dialogs->messages().first().startsWith(QStringLiteral("用户Admin没有对该操作的权限")));
        QVERIFY(dialogs->messages().first().endsWith(QStringLiteral("是否以其他用户登录？")));
        QCOMPARE(h.ctx.Order->Agio, 0.0);
        QVERIFY(!h.ctx.Changed);
        testsupport::GrantOpers(1, 1190, {1, 2, 3});
        QCOMPARE(h.enter(QStringLiteral("Agio"), QStringLiteral("0.7")), 13);
        QCOMPARE(h.ctx.Order->Agio, 0.7);
        QCOMPARE(dialogs->messages().size(), 2);
    }
};

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestKeysHeader t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_header_keys.moc"
