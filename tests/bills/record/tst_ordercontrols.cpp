// The bill header between the record and the generated header controls:
// the key table both ways, the value lists, the refusals with their
// messages, the look-ups of names, and the rules of the bill types.
#include "TestSupport.h"
#include "bills/record/OrderControls.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include "platform/forms/Form.h"
#include "platform/forms/Intrinsics.h"
#include "platform/ui/Dialogs.h"
#include <QRandomGenerator>
#include <QTest>
#include <variant>

namespace {

using Member = std::variant<QString clsOrder::*, long clsOrder::*, double clsOrder::*>;

// A form with its own collection of header controls, so each test lays out just the keys it needs.
// The constructor ties the collection to the form before add can run, and as a member the
// collection is destroyed before the form base it points to.
struct Header : forms::Form {
    Header() : forms::Form(QStringLiteral("dlgOrder")) { items.SetForm(this); }
    ControlItems items;
    int n = 0;
    // Puts each new item 300 further along than the last (0, 300, 600), so the items keep the
    // order in which a test adds them. The item is fetched back by its key, and the pointer is
    // used only while the Header lives.
    ControlItem* add(int kind, const QString& field)
    {
        items.AddCtrl(kind, field, QString(), 0, 300 * n++, 1000, 300);
        ControlItem* it = items.GetItem(field);
        Q_ASSERT(it);
        return it;
    }
};

QVariant get(const clsOrder& o, const Member& m)
{
    return std::visit([&](auto p) { return QVariant::fromValue(o.*p); }, m);
}
// The counterpart of get: the value is converted to the type of the member, so one double column
// of test data can fill both double and long members.
void set(clsOrder& o, const Member& m, const QVariant& v)
{
    std::visit(
        [&](auto p) {
            using T = std::decay_t<decltype(o.*p)>;
            // The choice must be made at compile time: the visitor is instantiated for each member
            // type, and an assignment of a QString to a long or a double would not compile even in
            // a branch that never runs.
            if constexpr (std::is_same_v<T, QString>)
                o.*p = v.toString();
            else if constexpr (std::is_same_v<T, long>)
                o.*p = long(v.toLongLong());
            else
                o.*p = v.toDouble();
        },
        m);
}

// Lower-case control key to the text member it stands for; the tests change the case themselves.
// The order of a QHash is unspecified, so a test that walks the table may not depend on it.
const QHash<QString, Member>& textKeys()
{
    // One static table, returned by reference: the loop calls textKeys() separately for begin()
    // and end(), and the two iterators must belong to the same container.
    static const QHash<QString, Member> m = {
        {"oldcode", &clsOrder::OldCode},         {"htcode", &clsOrder::HTCode},
        {"projname", &clsOrder::ProjName},       {"relbillcode", &clsOrder::RelBillCode},
        {"checkcode", &clsOrder::CheckCode},     {"moneytype", &clsOrder::MoneyType},
        {"customercode", &clsOrder::CustomerCode}, {"linkman", &clsOrder::LinkMan},
        {"linkcall", &clsOrder::LinkCall},       {"corpaddress", &clsOrder::CorpAddress},
        {"corpfax", &clsOrder::CorpFax},         {"headship", &clsOrder::HeadShip},
        {"jhaddress", &clsOrder::JHAddress},     {"indepartment", &clsOrder::InDepartMent},
        {"outdepartment", &clsOrder::OutDepartMent}, {"branch", &clsOrder::Branch},
        {"skmode", &clsOrder::SKMode},           {"fkmode", &clsOrder::FKMode},
        {"shtype", &clsOrder::SHType},           {"invoicetype", &clsOrder::InvoiceType},
        {"sktypet", &clsOrder::SKTypeT},         {"fktypet", &clsOrder::FKTypeT},
        {"tktypet", &clsOrder::TKTypeT},         {"bgman", &clsOrder::BGMan},
        {"ysman", &clsOrder::YSMan},             {"remark", &clsOrder::Remark},
        {"ddstate", &clsOrder::DDState},         {"custom1", &clsOrder::Custom1},
        {"custom5", &clsOrder::Custom5},         {"custom10", &clsOrder::Custom10},
        {"inck", &clsOrder::InCK},               {"outck", &clsOrder::OutCK},
        {"inaccount", &clsOrder::InAccount},     {"outaccount", &clsOrder::OutAccount},
        {"customer", &clsOrder::Customer},       {"agiotype", &clsOrder::AgioType},
        {"empcode", &clsOrder::EmpCode},         {"empman", &clsOrder::EmpMan},
    };
    return m;
}

// With VELBO_SOURCE_DIR unset the prefix is empty, so the path becomes /data/tmpvq at the root and
// openSet has to find its template there.
QString templateDir() { return qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/tmpvq"); }

} // namespace

// Tests that look up names or rates first call openSet, which puts an open connection into the
// holder behind gDbAdoRef(); the others work on a Header or a bare ControlItems with no set
// opened. State shared between tests is this holder, the scratch object, the program folder and
// the logged-in user.
class TstOrderControls : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    // A pointer, so the folder exists from initTestCase to cleanupTestCase and not for the whole
    // life of the test object.
    std::unique_ptr<testsupport::ProgramFolder> m_folder;

    // A fresh account set of the template with a few named records.
    bool openSet(int kind)
    {
        // The connection stays local until creating, opening and seeding have all worked. An early
        // return destroys it and leaves gDbAdoRef() as it was.
        auto c = std::make_unique<db::Connection>();
        c->SetKind(kind);
        if (kind == db::KindFile) {
            // The random hexadecimal part gives each call its own file, since several tests open a
            // set from the same scratch object.
            const QString file = m_scratch.file(QStringLiteral("oc%1.sys").arg(QRandomGenerator::global()->generate(), 0, 16));
            // CreateDatabase returns a message, and an empty one means success; hence the negated
            // isEmpty() as the failure test.
            if (!c->CreateDatabase(file, templateDir()).isEmpty())
                return false;
            c->SetSource(file);
        } else {
            // Without a test server this returns false, which a caller's QVERIFY would report as a
            // failure. A test that runs on both kinds therefore has to skip before it calls
            // openSet.
            const dbtest::Server s = dbtest::TestServer();
            if (!s.ok)
                return false;
            dbtest::SetServer(*c, s);
            const QString name = QStringLiteral("vbt_oc_%1").arg(QRandomGenerator::global()->generate64(), 0, 16);
            if (!c->CreateDatabase(name, templateDir()).isEmpty())
                return false;
            // Handed to the scratch object only once the database exists, so a failed creation
            // registers no name.
            m_scratch.own(name);
            c->SetDBName(name);
        }
        if (!c->Open())
            return false;
        // Doubled quotes are SQL escapes: the stored code is V'2 and the stored name O'Neil 供应.
        // Row 901 has different values in Agio (0.8) and YHAgio (0.9), so a test can tell which
        // column was read; row 902 has only Agio.
        const char* rows[] = {
            "INSERT INTO Pub_Vender (ID, Code, Name) VALUES (1, 'V1', '东方供应'), (2, 'V''2', 'O''Neil 供应')",
            "INSERT INTO Pub_Customer (ID, Code, Name) VALUES (1, 'C1', '南方客户')",
            "INSERT INTO RS_Employee (ID, Code, Name) VALUES (5, 'E5', '王五'), (6, 'E6', '赵六')",
            "INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Code, Name, Agio, YHAgio) VALUES "
            "(901, 50, 1, 'G1', '金卡', 0.8, 0.9), (902, 51, 1, 'A1', '八五折', 0.85, NULL)",
        };
        for (const char* sql : rows)
            if (!c->Execute(QString::fromUtf8(sql))) {
                // Logged here because the error text goes away with the connection, and the caller
                // sees no more than false.
                qWarning() << c->LastError() << sql;
                return false;
            }
        // From here on the code under test can reach the set through the holder.
        gDbAdoRef() = std::move(c);
        return true;
    }

private slots:
    void initTestCase() { m_folder = std::make_unique<testsupport::ProgramFolder>(true); }
    void cleanupTestCase()
    {
        // The connection goes before the folder, so nothing is still open when the folder is
        // removed from use.
        gDbAdoRef().reset();
        m_folder.reset();
    }
    // Runs after each test function and each data row, also after a failed one, so a set opened by
    // one test never serves the next.
    void cleanup() { gDbAdoRef().reset(); }

    // Every text key both ways, in any letter case.
    void textKeysBothWays()
    {
        // A set is needed although only texts are compared: keys such as empman and customer look
        // up a code while they are saved.
        QVERIFY(openSet(db::KindFile));
        for (auto it = textKeys().begin(); it != textKeys().end(); ++it) {
            // A new form for each key, so that a refusal or a look-up belonging to one key cannot
            // affect another.
            Header h;
            ControlItem* item = h.add(ctlTextBox, it.key().toUpper());
            clsOrder o;
            set(o, *it, QStringLiteral("东方供应"));
            OrderToControls(&h.items, &o);
            QVERIFY2(item->Text() == QStringLiteral("东方供应"), qPrintable(it.key()));
            // Differs from the text just loaded and is read into a second, fresh order, so the
            // comparison can pass only if this save carried the text over.
            item->SetText(QStringLiteral("v-") + it.key());
            clsOrder back;
            back.TKType = 0;
            ui::ScriptedDialogsScope dialogs;
            QVERIFY2(SerialOrderControlsSave(&h.items, &back), qPrintable(it.key()));
            // These two are still shown and saved without a refusal; just the value read back is
            // not compared. A text box for agiotype is passed over on saving, as
            // listKeysAsTextBoxes shows.
            if (it.key() != QLatin1String("empcode") && it.key() != QLatin1String("agiotype"))
                QVERIFY2(get(back, *it).toString() == QStringLiteral("v-") + it.key(), qPrintable(it.key()));
            QVERIFY(dialogs->messages().isEmpty());
        }
    }

    // Numbers shown as general number text and read back by their reading.
    void numberKeys_data()
    {
        // Each row makes one round trip: shown goes into the order, showText is expected in the
        // box, typed replaces it, and read is expected in the order after saving.
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("shown");
        QTest::addColumn<QString>("showText");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("read");
        // "Leading" keys take the number at the start and ignore what follows: 0.85x gives 0.85,
        // 13% gives 13.
        QTest::newRow("agio leading") << "agio" << 0.85 << "0.85" << "0.85x" << 0.85;
        QTest::newRow("cess leading") << "cess" << 17.0 << "17" << "13%" << 13.0;
        // Covers two edges: a value large enough to be shown with an exponent, and an empty box,
        // which a leading key reads as 0.
        QTest::newRow("yusfk leading") << "yusfk" << 1e15 << "1E+15" << "" << 0.0;
        QTest::newRow("totaljf leading") << "totaljf" << 2.5 << "2.5" << "7 分" << 7.0;
        // "Strict" keys accept a thousands separator, so 1,234.5 gives 1234.5, but a text that is
        // no number, or an empty one, leaves the member at 12.5 instead of setting it to 0.
        QTest::newRow("totalprice strict") << "totalprice" << 12.5 << "12.5" << "1,234.5" << 1234.5;
        QTest::newRow("totalprice abc keeps") << "totalprice" << 12.5 << "12.5" << "abc" << 12.5;
        QTest::newRow("totalprice empty keeps") << "totalprice" << 12.5 << "12.5" << "" << 12.5;
        QTest::newRow("totalsumhk strict") << "totalsumhk" << 3.0 << "3" << "4" << 4.0;
        // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Rounding halves up
        // would fail the first row, cutting off the fraction the second.
        QTest::newRow("sfktimelimit 2.5") << "sfktimelimit" << 30.0 << "30" << "2.5" << 2.0;
        QTest::newRow("sfktimelimit 3.5") << "sfktimelimit" << 30.0 << "30" << "3.5" << 4.0;
    }
    void numberKeys()
    {
        QFETCH(QString, key);
        QFETCH(double, shown);
        QFETCH(QString, showText);
        QFETCH(QString, typed);
        QFETCH(double, read);
        const QHash<QString, Member> m = {{"agio", &clsOrder::Agio},         {"cess", &clsOrder::Cess},
                                          {"yusfk", &clsOrder::YUSFK},       {"totaljf", &clsOrder::TotalJF},
                                          {"totalprice", &clsOrder::TotalPrice}, {"totalsumhk", &clsOrder::TotalSumHK},
                                          {"sfktimelimit", &clsOrder::SFKTimeLimit}};
        Header h;
        ControlItem* item = h.add(ctlTextBox, key);
        clsOrder o;
        set(o, m[key], shown);
        OrderToControls(&h.items, &o);
        QCOMPARE(item->Text(), showText);
        item->SetText(typed);
        // Saved into the same order that was loaded; the rows that expect a kept value depend on
        // the old number still being there.
        QVERIFY(SerialOrderControlsSave(&h.items, &o));
        QCOMPARE(get(o, m[key]).toDouble(), read);
    }

    // The discount through its accessor; the received amount and the maker
    // through the text box of their item.
    void accessorAndBoxKeys()
    {
        Header h;
        ControlItem* yh = h.add(ctlTextBox, "yhmoney");
        ControlItem* real = h.add(ctlTextBox, "RealSFMoney");
        ControlItem* maker = h.add(ctlTextBox, "billman");
        ControlItem* auditor = h.add(ctlTextBox, "authman");
        clsOrder o;
        // The discount is the amount before discount less the total: 110 - 100 shows as 10. Typing
        // 20 later keeps the 110 and moves the total to 110 - 20 = 90.
        o.TotalPrice = 100;
        o.TotalSumHK = 110;
        o.RealSFMoney = 50.25;
        o.BillMan = QStringLiteral("甲");
        o.AuthMan = QStringLiteral("乙");
        OrderToControls(&h.items, &o);
        QCOMPARE(yh->Text(), QStringLiteral("10"));
        QCOMPARE(real->Text(), QStringLiteral("50.25"));
        QCOMPARE(maker->Text(), QStringLiteral("甲"));
        QCOMPARE(auditor->Text(), QStringLiteral("乙"));
        yh->SetText(QStringLiteral("20"));
        real->SetText(QStringLiteral("60元"));
        maker->SetText(QStringLiteral("someone"));
        auditor->SetText(QStringLiteral("other"));
        // Saving takes the maker from the logged-in user, not from the box, so "someone" must not
        // turn up in the order. The auditor's box is not read at all and the order keeps its old
        // name.
        LoginUser().UserName = QStringLiteral("操作员");
        QVERIFY(SerialOrderControlsSave(&h.items, &o));
        QCOMPARE(o.TotalPrice, 90.0);
        QCOMPARE(o.RealSFMoney, 60.0);
        QCOMPARE(o.BillMan, QStringLiteral("操作员"));
        QCOMPARE(o.AuthMan, QStringLiteral("乙"));
    }

    // List keys laid out as text boxes: the transfer passes over what needs
    // a list, both ways, and the rest of the walk goes on.
    void listKeysAsTextBoxes()
    {
        Header h;
        for (const char* key : {"memgrade", "zzcxtype", "inouttype", "agiotype"})
            h.add(ctlTextBox, key);
        // Added after the list keys, so it is reached only if the walk continues past them.
        ControlItem* remark = h.add(ctlTextBox, "remark");
        clsOrder o;
        o.MemGrade = QStringLiteral("金卡");
        o.ZZCXType = 1;
        o.Remark = QStringLiteral("备注");
        OrderToControls(&h.items, &o);
        QCOMPARE(remark->Text(), QStringLiteral("备注"));
        remark->SetText(QStringLiteral("改"));
        QVERIFY(SerialOrderControlsSave(&h.items, &o));
        QCOMPARE(o.ZZCXType, 1L);
        QCOMPARE(o.Remark, QStringLiteral("改"));
        // a required list as a text box is refused like an empty choice
        h.add(ctlTextBox, "sktype");
        // The scope stands in for the real message boxes and records them; it has to exist before
        // the save that refuses.
        ui::ScriptedDialogsScope dialogs;
        QVERIFY(!SerialOrderControlsSave(&h.items, &o));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("请选择收款类型")});
    }

    // A discount box saved as it was shown leaves the totals as they were,
    // also a total above the amount before discount.
    void unchangedDiscountKeepsTotals()
    {
        struct Case {
            double sumHK, total;
        };
        // The shown discounts are -10, 9.544 and 10. The first must not be cut to zero, and in the
        // second the total must come back as 110.456 with all its decimals.
        for (const Case k : {Case{100, 110}, Case{120, 110.456}, Case{110, 100}}) {
            Header h;
            h.add(ctlTextBox, "yhmoney");
            clsOrder o;
            o.TotalSumHK = k.sumHK;
            o.TotalPrice = k.total;
            OrderToControls(&h.items, &o);
            QVERIFY(SerialOrderControlsSave(&h.items, &o));
            QCOMPARE(o.TotalPrice, k.total);
            QCOMPARE(o.TotalSumHK, k.sumHK);
        }
    }

    // The coded lists: filled once on first use, selected by stored code,
    // read back as the entry's code.
    void codedLists()
    {
        Header h;
        ControlItem* sk = h.add(ctlComboBox, "SKType");
        ControlItem* js = h.add(ctlComboBox, "jstype");
        ControlItem* io = h.add(ctlComboBox, "inouttype");
        ControlItem* zz = h.add(ctlComboBox, "zzcxtype");
        clsOrder o;
        o.SKType = 2;
        o.JSType = 1;
        o.InOutType = -1;
        // Code 5 is expected at list position 1, so a selection made by position instead of by the
        // entry's code would fail here.
        o.ZZCXType = 5;
        OrderToControls(&h.items, &o);
        QVERIFY(sk->IsLoadList && js->IsLoadList && io->IsLoadList && zz->IsLoadList);
        QCOMPARE(sk->cmbBox->ListCount(), 4);
        QCOMPARE(sk->cmbBox->Text(), QStringLiteral("预收冲应收"));
        QCOMPARE(js->cmbBox->Text(), QStringLiteral("现款结算"));
        QCOMPARE(io->cmbBox->Text(), QStringLiteral("出仓类"));
        QCOMPARE(zz->cmbBox->ListIndex(), 1);

        // A code with no entry keeps the selection; a second load keeps the list.
        sk->cmbBox->SetListIndex(0);
        o.SKType = 9;
        // The extra entry marks the list: the count of 5 after the next load is the 4 original
        // entries plus this one, which a refill would change.
        sk->cmbBox->AddItem(QStringLiteral("extra"));
        OrderToControls(&h.items, &o);
        QCOMPARE(sk->cmbBox->ListIndex(), 0);
        QCOMPARE(sk->cmbBox->ListCount(), 5);

        // Positions again differ from codes: position 0 of inouttype stands for 1, while position
        // 3 of sktype stands for 3.
        sk->cmbBox->SetListIndex(3);
        js->cmbBox->SetListIndex(0);
        io->cmbBox->SetListIndex(0);
        zz->cmbBox->SetListIndex(0);
        QVERIFY(SerialOrderControlsSave(&h.items, &o));
        QCOMPARE(o.SKType, 3L);
        QCOMPARE(o.JSType, 0L);
        // The settlement type stores the entry's text beside its code, so both members change
        // together.
        QCOMPARE(o.JSTypeEx, QStringLiteral("往来结算"));
        QCOMPARE(o.InOutType, 1L);
        QCOMPARE(o.ZZCXType, 0L);

        // An empty choice is accepted for inouttype, whereas sktype and jstype refuse it; the
        // stored 1 stays.
        io->cmbBox->SetListIndex(-1);
        QVERIFY(SerialOrderControlsSave(&h.items, &o)); // no selection: kept, no refusal
        QCOMPARE(o.InOutType, 1L);
    }

    // Dates: shown when set, read from the picker; the bill and audit dates
    // and the due date are shown only.
    void dates()
    {
        Header h;
        ControlItem* bill = h.add(ctlDTPicker, "billdate");
        ControlItem* jh = h.add(ctlDTPicker, "jhdate");
        ControlItem* dh = h.add(ctlDTPicker, "dhdate");
        ControlItem* sfk = h.add(ctlDTPicker, "sfkdate");
        // A date no other step uses, so it shows whether loading touched the dhdate picker.
        const QDateTime before(QDate(2001, 1, 1), QTime(0, 0));
        dh->dtp->SetValue(before);
        clsOrder o;
        o.BillDate = QStringLiteral("2026-02-03");
        o.JHDate = QStringLiteral("2026-04-05 08:30:00");
        OrderToControls(&h.items, &o);
        QCOMPARE(bill->dtp->DateTime().date(), QDate(2026, 2, 3));
        QCOMPARE(jh->dtp->DateTime(), QDateTime(QDate(2026, 4, 5), QTime(8, 30)));
        // The order is given no due date of its own, yet the picker shows 5 April, the day of
        // JHDate.
        QCOMPARE(sfk->dtp->DateTime().date(), QDate(2026, 4, 5));
        QCOMPARE(dh->dtp->DateTime(), before); // an empty member leaves the picker
        // Moved only to prove that saving ignores it: the order must keep 2026-02-03.
        bill->dtp->SetValue(QDateTime(QDate(2030, 1, 1), QTime(0, 0)));
        jh->dtp->SetValue(QDateTime(QDate(2026, 6, 7), QTime(0, 0)));
        sfk->dtp->SetValue(QDateTime(QDate(2031, 1, 1), QTime(0, 0)));
        QVERIFY(SerialOrderControlsSave(&h.items, &o));
        QCOMPARE(o.BillDate, QStringLiteral("2026-02-03"));
        QCOMPARE(o.JHDate, QStringLiteral("2026-06-07"));
        // DHDate was empty and its picker untouched, but saving still writes the date the picker
        // holds. An empty date therefore does not survive a load and save when its picker is laid
        // out.
        QCOMPARE(o.DHDate, QStringLiteral("2001-01-01"));
    }

    // The refusals: message word for word, the focus, false, the members of
    // the items before already read.
    void refusals_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("kind");
        QTest::addColumn<long>("tkType");
        QTest::addColumn<QString>("message");
        QTest::newRow("customer") << "customer" << int(ctlTextBox) << 0L << "请选择客户！";
        QTest::newRow("inck") << "inck" << int(ctlTextBox) << 0L << "请选择仓库！";
        QTest::newRow("outck") << "outck" << int(ctlTextBox) << 0L << "请选择仓库！";
        // The two account rows need a refund type of 1; with 0 an empty account is accepted, which
        // accountAcceptedWithoutRefund checks.
        QTest::newRow("inaccount") << "inaccount" << int(ctlTextBox) << 1L << "请选择收款帐户！";
        QTest::newRow("outaccount") << "outaccount" << int(ctlTextBox) << 1L << "请选择付款帐户！";
        QTest::newRow("sktype") << "sktype" << int(ctlComboBox) << 0L << "请选择收款类型";
        QTest::newRow("fktype") << "fktype" << int(ctlComboBox) << 0L << "请选择付款类型";
        QTest::newRow("tktype") << "tktype" << int(ctlComboBox) << 0L << "请选择退款类型";
        QTest::newRow("jstype") << "jstype" << int(ctlComboBox) << 0L << "请选择结算类型";
        QTest::newRow("changetype") << "changetype" << int(ctlComboBox) << 0L << "请选择变动类型";
        QTest::newRow("sktype as a text box") << "sktype" << int(ctlTextBox) << 0L << "请选择收款类型";
    }
    void refusals()
    {
        QFETCH(QString, key);
        QFETCH(int, kind);
        QFETCH(long, tkType);
        QFETCH(QString, message);
        Header h;
        // The item under test stands between two text boxes: the one before shows that reading had
        // begun, the one after that it stopped at the refusal.
        ControlItem* first = h.add(ctlTextBox, "remark");
        ControlItem* item = h.add(kind, key);
        ControlItem* after = h.add(ctlTextBox, "linkman");
        first->SetText(QStringLiteral("read"));
        after->SetText(QStringLiteral("not read"));
        // Only the combo box rows have a cmbBox; in the text box rows the pointer is null.
        if (item->cmbBox)
            item->cmbBox->SetListIndex(-1);
        clsOrder o;
        o.TKType = tkType;
        // A value no row expects, so it shows that a refused list leaves the stored code alone.
        o.SKType = 7;
        // Both warehouses are empty, which type 57 refuses. If that rule ran after a refused item,
        // a second message would break the comparison with a list of one.
        o.SetOrderType(57); // the bill-type rule would refuse too: it must not run
        ui::ScriptedDialogsScope dialogs;
        QVERIFY(!SerialOrderControlsSave(&h.items, &o));
        QCOMPARE(dialogs->messages(), QStringList{message});
        QCOMPARE(dialogs->shown().first().style, int(ui::vbExclamation));
        // A refusal does not undo what was read before it, so the caller is left with a partly
        // updated order and must not treat it as unchanged.
        QCOMPARE(o.Remark, QStringLiteral("read"));
        QVERIFY(o.LinkMan.isEmpty());
        QCOMPARE(o.SKType, 7L);
    }

    // The counterpart of the account rows in refusals: TKType is left at its default, and the same
    // empty box passes without a message.
    void accountAcceptedWithoutRefund()
    {
        Header h;
        h.add(ctlTextBox, "inaccount");
        clsOrder o;
        ui::ScriptedDialogsScope dialogs;
        QVERIFY(SerialOrderControlsSave(&h.items, &o));
        QVERIFY(dialogs->messages().isEmpty());
    }

    // Labels, buttons and up-down controls are never touched; unknown keys
    // are left alone both ways.
    void skippedItems()
    {
        Header h;
        // The same key as a text box would be refused when empty; as a button it must neither
        // receive the name nor cause a refusal.
        ControlItem* btn = h.add(ctlCommandButton, "customer");
        ControlItem* unknown = h.add(ctlTextBox, "jhqx");
        // A yhagio box is not read on saving: its 0.5 must not replace the 0.7 in Agio.
        ControlItem* yhagio = h.add(ctlTextBox, "yhagio");
        unknown->SetText(QStringLiteral("u"));
        yhagio->SetText(QStringLiteral("0.5"));
        clsOrder o;
        o.SetOrderType(4701);
        o.JHQX = 3;
        o.Agio = 0.7;
        OrderToControls(&h.items, &o);
        QCOMPARE(unknown->Text(), QStringLiteral("u"));
        QCOMPARE(btn->Text(), QString());
        ui::ScriptedDialogsScope dialogs;
        QVERIFY(SerialOrderControlsSave(&h.items, &o)); // the button's empty customer is no refusal
        QCOMPARE(o.JHQX, 3L);
        QCOMPARE(o.Agio, 0.7);
    }

    // Missing arguments.
    void missingArguments()
    {
        clsOrder o;
        ControlItems items;
        QVERIFY(!SerialOrderControlsSave(nullptr, &o));
        QVERIFY(!SerialOrderControlsSave(&items, nullptr));
        QVERIFY(!o.SaveControls(nullptr));
        // These two calls have no result to check; the test passes them by returning normally from
        // a null argument.
        OrderToControls(nullptr, &o);
        OrderToControls(&items, nullptr);
        // An empty collection is a valid one: loading it succeeds, unlike a missing one.
        QVERIFY(o.LoadControls(&items));
    }

    // The rules of the bill types after the walk, on an empty collection
    // and with warehouses given.
    void billTypeRules_data()
    {
        QTest::addColumn<long>("type");
        QTest::addColumn<long>("inOut");
        QTest::addColumn<QString>("inCK");
        QTest::addColumn<QString>("outCK");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("wantIn");
        QTest::addColumn<QString>("wantOut");
        // Two empty names count as the same warehouse, so a transfer with nothing chosen gets the
        // same message as one from A to A.
        QTest::newRow("57 both empty") << 57L << 0L << "" << "" << false << "调入仓库同调出仓库相同，请重新选择！" << "" << "";
        QTest::newRow("57 same") << 57L << 0L << "A" << "A" << false << "调入仓库同调出仓库相同，请重新选择！" << "A" << "A";
        QTest::newRow("57 different") << 57L << 0L << "A" << "B" << true << "" << "A" << "B";
        // Type 55 keeps one warehouse, the one in InCK, and the direction decides where it ends
        // up. With 1 it stays and OutCK is cleared; with -1 A moves to OutCK over the B there and
        // InCK is cleared; with 0 neither changes.
        QTest::newRow("55 in") << 55L << 1L << "A" << "B" << true << "" << "A" << "";
        QTest::newRow("55 out") << 55L << -1L << "A" << "B" << true << "" << "" << "A";
        QTest::newRow("55 other") << 55L << 0L << "A" << "B" << true << "" << "A" << "B";
        // Type 58 ends with the same warehouse on both sides: InCK if it is given, otherwise
        // OutCK.
        QTest::newRow("58 out only") << 58L << 0L << "" << "B" << true << "" << "B" << "B";
        QTest::newRow("58 in wins") << 58L << 0L << "A" << "B" << true << "" << "A" << "A";
    }
    void billTypeRules()
    {
        QFETCH(long, type);
        QFETCH(long, inOut);
        QFETCH(QString, inCK);
        QFETCH(QString, outCK);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        QFETCH(QString, wantIn);
        QFETCH(QString, wantOut);
        // With no items the walk reads nothing, so every change seen below comes from the rule of
        // the bill type.
        ControlItems items;
        clsOrder o;
        o.SetOrderType(type);
        o.InOutType = inOut;
        o.InCK = inCK;
        o.OutCK = outCK;
        ui::ScriptedDialogsScope dialogs;
        QCOMPARE(SerialOrderControlsSave(&items, &o), ok);
        QCOMPARE(dialogs->messages(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(o.InCK, wantIn);
        QCOMPARE(o.OutCK, wantOut);
    }

    // Type 62 compares the two accounts as 57 does the warehouses: both empty is refused, and
    // filling InAccount alone makes them differ. Type 47 carries no amount, so its total of 5 is
    // set to 0 on saving.
    void otherBillTypeRules()
    {
        ControlItems items;
        ui::ScriptedDialogsScope dialogs;
        clsOrder a;
        a.SetOrderType(62);
        QVERIFY(!SerialOrderControlsSave(&items, &a));
        QCOMPARE(dialogs->messages(), QStringList{"转入帐户跟转出帐户不能相同，请重新选择！"});
        a.InAccount = QStringLiteral("现金");
        QVERIFY(SerialOrderControlsSave(&items, &a));
        clsOrder b;
        b.SetOrderType(47);
        b.TotalPrice = 5;
        QVERIFY(SerialOrderControlsSave(&items, &b));
        QCOMPARE(b.TotalPrice, 0.0);
    }

    // Bill type 55 going out: one warehouse control for both directions.
    void oneWarehouseForBothDirections()
    {
        Header h;
        // The single inck box shows OutCK while the direction is -1. On saving its text ends up in
        // OutCK and InCK is emptied, the same outcome as the "55 out" row of billTypeRules.
        ControlItem* ck = h.add(ctlTextBox, "inck");
        clsOrder o;
        o.SetOrderType(55);
        o.InOutType = -1;
        o.InCK = QStringLiteral("甲仓");
        o.OutCK = QStringLiteral("乙仓");
        OrderToControls(&h.items, &o);
        QCOMPARE(ck->Text(), QStringLiteral("乙仓"));
        ck->SetText(QStringLiteral("丙仓"));
        QVERIFY(SerialOrderControlsSave(&h.items, &o));
        QCOMPARE(o.OutCK, QStringLiteral("丙仓"));
        QVERIFY(o.InCK.isEmpty());
    }

    // Names chosen become codes through the master tables (bound: a quote is
    // a character of the name), on both kinds.
    void namesBecomeCodes_data() { dbtest::AddKindRows(); }
    // Runs once for each kind of set. The skip comes before openSet, so a machine without a server
    // reports a skipped row and not a failed one.
    void namesBecomeCodes()
    {
        QFETCH(int, kind);
        if (kind == db::KindServer && !dbtest::TestServer().ok)
            QSKIP("VELBO_TEST_PG not set");
        QVERIFY(openSet(kind));
        Header h;
        ControlItem* vender = h.add(ctlTextBox, "vender");
        ControlItem* emp = h.add(ctlTextBox, "empman");
        clsOrder o;
        // An old code is present on purpose: a chosen vender replaces it, while a customer would
        // leave it.
        o.CustomerCode = QStringLiteral("old");
        vender->SetText(QStringLiteral("O'Neil 供应"));
        emp->SetText(QStringLiteral("赵六"));
        QVERIFY(SerialOrderControlsSave(&h.items, &o));
        QCOMPARE(o.CustomerCode, QStringLiteral("V'2"));
        QCOMPARE(o.EmpCode, QStringLiteral("E6"));
        // A name without a row clears the code, so the order never pairs the new name with the
        // code of the previous vender.
        vender->SetText(QStringLiteral("无此供应商"));
        QVERIFY(SerialOrderControlsSave(&h.items, &o));
        QVERIFY(o.CustomerCode.isEmpty());

        // The customer fills an empty code only.
        Header c;
        ControlItem* cust = c.add(ctlTextBox, "customer");
        cust->SetText(QStringLiteral("南方客户"));
        clsOrder k;
        QVERIFY(SerialOrderControlsSave(&c.items, &k));
        QCOMPARE(k.CustomerCode, QStringLiteral("C1"));
        // Matches no seeded row, so it can still be there only if the save left a filled code
        // alone.
        k.CustomerCode = QStringLiteral("kept");
        QVERIFY(SerialOrderControlsSave(&c.items, &k));
        QCOMPARE(k.CustomerCode, QStringLiteral("kept"));

        // An employee chosen in a list is found by the entry's identifier.
        Header e;
        ControlItem* empList = e.add(ctlComboBox, "empman");
        empList->cmbBox->AddItem(QStringLiteral("王五"));
        // 5 is the ID of the seeded employee with code E5. The text box earlier had only a name to
        // search by.
        empList->cmbBox->SetItemData(0, 5);
        empList->cmbBox->SetListIndex(0);
        clsOrder m;
        QVERIFY(SerialOrderControlsSave(&e.items, &m));
        QCOMPARE(m.EmpMan, QStringLiteral("王五"));
        QCOMPARE(m.EmpCode, QStringLiteral("E5"));
    }

    // The member grade sets the discount rate from its list row and locks
    // the two controls; the discount type sets it on saving.
    void gradeAndDiscountType()
    {
        QVERIFY(openSet(db::KindFile));
        Header h;
        ControlItem* grade = h.add(ctlComboBox, "memgrade");
        ControlItem* yhagio = h.add(ctlTextBox, "YHAgio");
        grade->cmbBox->AddItem(QStringLiteral("普通"));
        grade->cmbBox->SetItemData(0, 0);
        grade->cmbBox->AddItem(QStringLiteral("金卡"));
        // Ties the entry to row 901 of Pub_TypeDetail; the grade itself is selected by its name in
        // MemGrade.
        grade->cmbBox->SetItemData(1, 901);
        clsOrder o;
        o.MemGrade = QStringLiteral("金卡");
        OrderToControls(&h.items, &o);
        // Loading changes the order too, not just the controls: Agio becomes 0.9, from the YHAgio
        // column of row 901 and not the 0.8 in its Agio column.
        QCOMPARE(o.Agio, 0.9);
        QCOMPARE(yhagio->Text(), QStringLiteral("0.9"));
        QVERIFY(!yhagio->txtBox->Enabled());
        QVERIFY(!grade->cmbBox->Enabled());

        Header d;
        ControlItem* type = d.add(ctlComboBox, "agiotype");
        type->cmbBox->AddItem(QStringLiteral("八五折"));
        type->cmbBox->SetItemData(0, 902);
        type->cmbBox->AddItem(QStringLiteral("无此行"));
        // An entry whose identifier has no row, for the failed look-up below.
        type->cmbBox->SetItemData(1, 999);
        clsOrder s;
        // No selection means no discount: the rate becomes 1. Choosing entry 902 then gives 0.85,
        // and the entry without a row must return the rate to 1 and not leave the 0.85 of the save
        // before.
        type->cmbBox->SetListIndex(-1);
        QVERIFY(SerialOrderControlsSave(&d.items, &s));
        QCOMPARE(s.Agio, 1.0);
        type->cmbBox->SetListIndex(0);
        QVERIFY(SerialOrderControlsSave(&d.items, &s));
        QCOMPARE(s.AgioType, QStringLiteral("八五折"));
        QCOMPARE(s.Agio, 0.85);
        type->cmbBox->SetListIndex(1);
        QVERIFY(SerialOrderControlsSave(&d.items, &s));
        QCOMPARE(s.Agio, 1.0);
    }
};

// The class is defined in a .cpp file, so the moc output has to be included after it for the
// Q_OBJECT code to be compiled in.
QTEST_MAIN(TstOrderControls)
#include "tst_ordercontrols.moc"
