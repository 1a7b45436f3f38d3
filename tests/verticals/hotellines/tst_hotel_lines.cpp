// The consumption lines of a stay in the line grid, on account sets of both
// kinds: a return mirrors the line's prices with the negative quantity, the
// refusals change nothing, a gift needs a supervisor whose password and
// right are checked, the technician and room lines a picker hands back, and
// the grouping of a stay's stored lines into tickets per printer.
#include "HotelLinesSupport.h"
#include "PermSupport.h"
#include "core/Passwords.h"
#include "platform/ui/Dialogs.h"
#include "security/Permissions.h"
#include "verticals/HotelBilling.h"
#include "verticals/clsHotel.h"
#include <QCoreApplication>
#include <QTest>

using hltest::Questions;
using hltest::Stay;

namespace {

const QStringList kTables{QStringLiteral("Hotel_XFMX"), QStringLiteral("Pub_CJB"), QStringLiteral("Pub_CJGroup"),
                          QStringLiteral("Hotel_BKKD")};

void kinds()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("file") << int(db::KindFile);
    QTest::newRow("server") << int(db::KindServer);
}

} // namespace

class TstHotelLines : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;

    bool open(int kind)
    {
        if (billtest::SkipKind(kind))
            return false;
        if (!billtest::OpenReusedSet(m_scratch, kind, kTables))
            return false;
        UserPerms().Clear();
        billtest::Exec(QStringLiteral("Delete From Sys_Users Where ID >= 50"));
        billtest::Exec(QStringLiteral("Delete From Sys_Permission Where UserID >= 50"));
        // Boss holds right 1 of the user editor, Clerk2 does not.
        const QString users = QStringLiteral("Insert Into Sys_Users (ID, ParentID, OrderNo, Name, Pwd, IsGroup) Values (?, 1, ?, ?, ?, 0)");
        const QString perm = QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) "
                                            "Select ?, ID, ? From Sys_Roles Where Code='1073'");
        return billtest::Exec(users, {50, 50, QStringLiteral("Boss"), EncodePwd(QStringLiteral("boss1"))}) &&
               billtest::Exec(users, {51, 51, QStringLiteral("Clerk2"), EncodePwd(QStringLiteral("c2"))}) &&
               billtest::Exec(perm, {50, testsupport::PermLetters({1, 2, 3})}) &&
               billtest::Exec(perm, {51, testsupport::PermLetters({2, 3})});
    }

private slots:
    void cleanup() { UserPerms().Clear(); }

    // A goods line of 2 at 10.00 with the discount 0.8 (deal 8.00): the line
    // is marked, the copy under it takes back exactly what it added, although
    // the bill's header carries another discount.
    void returnMirrorsPrices_data() { kinds(); }
    void returnMirrorsPrices()
    {
        QFETCH(int, kind);
        if (!open(kind))
            QSKIP("no set of this kind");
        ui::ScriptedDialogsScope dialogs;
        Stay s;
        s.Add(QStringLiteral("G1"), 1, 5);
        s.Add(QStringLiteral("G2"), 2, 10, 0.8);
        s.Select(1);
        QVERIFY(ProcTDMtl(s.ctx, s.view, s.code));
        QCOMPARE(s.Text(), (QStringList{QStringLiteral("G1 1 5/1/5  td0 stop0"),
                                        QStringLiteral("G2 2 10/0.8/8 已退单 td1 stop0"),
                                        QStringLiteral("G2 -2 10/0.8/8 退单 td0 stop0")}));
        QVERIFY(!s.Line(2)->IsSaved);
        QCOMPARE(s.Line(2)->ID, -1);
        QVERIFY(s.Line(2) != s.Line(1));
        QCOMPARE(s.SumCell(), 5.0);
        QCOMPARE(s.ctx.Order->TotalPrice, 5.0);
        QVERIFY(s.ctx.Changed);
        QVERIFY(dialogs->messages().isEmpty());
    }

    // Refused returns and gifts show their warning and leave every line as it was.
    void refusals_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("what");  // "return" or "gift"
        QTest::addColumn<int>("pick");      // the row chosen; -1 none
        QTest::addColumn<QString>("message");
        for (const auto& [k, kind] : {std::pair{"file", int(db::KindFile)}, std::pair{"server", int(db::KindServer)}}) {
            const QByteArray n(k);
            QTest::newRow(n + " return again") << kind << "return" << 0 << "消费退单不能重复退单！";
            QTest::newRow(n + " return the copy") << kind << "return" << 1 << "消费退单不能重复退单！";
            QTest::newRow(n + " return own room") << kind << "return" << 2 << "已经开单的房间不能删除也不能退单！";
            QTest::newRow(n + " return no row") << kind << "return" << -1 << "请选择消费退单商品！";
            QTest::newRow(n + " gift returned") << kind << "gift" << 0 << "消费退单不能再赠单！";
            QTest::newRow(n + " gift the copy") << kind << "gift" << 1 << "消费退单不能再赠单！";
            QTest::newRow(n + " gift own room") << kind << "gift" << 2 << "已经开单的房间不能删除也不能赠单！";
            QTest::newRow(n + " gift no row") << kind << "gift" << -1 << "请选择消费赠单商品！";
        }
    }
    void refusals()
    {
        QFETCH(int, kind);
        QFETCH(QString, what);
        QFETCH(int, pick);
        QFETCH(QString, message);
        if (!open(kind))
            QSKIP("no set of this kind");
        ui::ScriptedDialogsScope dialogs;
        Stay s;
        s.Add(QStringLiteral("G1"), 2, 10);
        s.Select(0);
        QVERIFY(ProcTDMtl(s.ctx, s.view, s.code));
        s.Add(s.code, 1, 200, 1, 1, 6); // the stay's own room-fee line
        s.ctx.Changed = false;
        const QStringList before = s.Text();
        if (pick < 0)
            s.page.SetRow(0);
        else
            s.Select(pick);
        Questions ask;
        if (what == QLatin1String("return")) {
            QVERIFY(!ProcTDMtl(s.ctx, s.view, s.code));
        } else {
            ask.user = QStringLiteral("Boss");
            ask.pwd = QStringLiteral("boss1");
            QVERIFY(!ProcZDMtl(s.ctx, s.view, s.code, ask));
        }
        QCOMPARE(dialogs->messages(), QStringList{message});
        QCOMPARE(s.Text(), before);
        QVERIFY(!s.ctx.Changed);
    }

    // A room line of another room asks for a reason (stopping its billing);
    // a cancelled reason changes nothing. A technician line stops at its return.
    void returnRoomAndTechnician_data() { kinds(); }
    void returnRoomAndTechnician()
    {
        QFETCH(int, kind);
        if (!open(kind))
            QSKIP("no set of this kind");
        ui::ScriptedDialogsScope dialogs;
        Stay s;
        s.Add(QStringLiteral("8102"), 1, 120, 1, 1, 2);
        dialogs->QueueCancel();
        QVERIFY(!ProcTDMtl(s.ctx, s.view, s.code));
        QCOMPARE(s.Lines(), 1);
        QCOMPARE(s.Line(0)->StopJS, 0);
        QCOMPARE(s.Line(0)->TDFlag, 0);

        dialogs->QueueText(QStringLiteral("换到8105"));
        QVERIFY(ProcTDMtl(s.ctx, s.view, s.code));
        QCOMPARE(dialogs->shown().last().text, QStringLiteral("请输入退房原因！"));
        QCOMPARE(dialogs->shown().last().detail, QStringLiteral("更换房间"));
        QCOMPARE(s.Line(0)->StopJS, 1);
        QCOMPARE(s.Line(0)->Remark, QStringLiteral("已退单 换到8105"));
        QCOMPARE(s.Line(1)->Amount(), -1.0);

        auto t = s.Add(QStringLiteral("AM60"), 1, 98, 1, 0, 1);
        t->CodeEx = QStringLiteral("T01");
        QVERIFY(ProcTDMtl(s.ctx, s.view, s.code));
        QCOMPARE(s.Line(2)->StopJS, 1);
        QCOMPARE(s.Line(3)->CodeEx, QStringLiteral("T01"));
        QCOMPARE(s.Line(3)->Amount(), -1.0);
    }

    // Without right 2 of the command the return is refused before anything.
    void returnNeedsAddRight_data() { kinds(); }
    void returnNeedsAddRight()
    {
        QFETCH(int, kind);
        if (!open(kind))
            QSKIP("no set of this kind");
        ui::ScriptedDialogsScope dialogs;
        Stay s;
        s.Add(QStringLiteral("G1"), 2, 10);
        testsupport::GrantOpers(1, s.ctx.MsgID, {1, 7});
        QVERIFY(!ProcTDMtl(s.ctx, s.view, s.code));
        QCOMPARE(s.Lines(), 1);
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY(dialogs->messages().first().contains(QStringLiteral("没有对该操作的权限")));
    }

    // The gift's supervisor: a wrong password is told and changes nothing; a
    // right password of a user without right 1 of 1073 changes nothing
    // silently; a user holding it gives the line away (3 x 20.00 -> price 0).
    void giftSupervisor_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("pwd");
        QTest::addColumn<bool>("given");
        QTest::addColumn<QString>("message");
        for (const auto& [k, kind] : {std::pair{"file", int(db::KindFile)}, std::pair{"server", int(db::KindServer)}}) {
            const QByteArray n(k);
            QTest::newRow(n + " wrong password") << kind << "Boss" << "boss" << false
                                                 << "用户Boss不存在或者密码错误！请重新输入";
            QTest::newRow(n + " unknown user") << kind << "Nobody" << "" << false << "用户Nobody不存在或者密码错误！请重新输入";
            QTest::newRow(n + " pasted condition") << kind << "x' Or '1'='1" << "" << false
                                                   << "用户x' Or '1'='1不存在或者密码错误！请重新输入";
            QTest::newRow(n + " without the right") << kind << "Clerk2" << "c2" << false << "";
            QTest::newRow(n + " supervisor") << kind << "Boss" << "boss1" << true << "";
            QTest::newRow(n + " other letter case") << kind << "boss" << "boss1" << true << "";
        }
    }
    void giftSupervisor()
    {
        QFETCH(int, kind);
        QFETCH(QString, user);
        QFETCH(QString, pwd);
        QFETCH(bool, given);
        QFETCH(QString, message);
        if (!open(kind))
            QSKIP("no set of this kind");
        ui::ScriptedDialogsScope dialogs;
        Stay s;
        s.Add(QStringLiteral("G1"), 1, 5);
        s.Add(QStringLiteral("G3"), 3, 20);
        s.ctx.Changed = false;
        const QStringList before = s.Text();
        Questions ask;
        ask.user = user;
        ask.pwd = pwd;
        QCOMPARE(ProcZDMtl(s.ctx, s.view, s.code, ask), given);
        QCOMPARE(dialogs->messages(), message.isEmpty() ? QStringList{} : QStringList{message});
        if (!given) {
            QCOMPARE(s.Text(), before);
            QVERIFY(!s.ctx.Changed);
            return;
        }
        QCOMPARE(s.Text().last(), QStringLiteral("G3 3 0/1/0 赠 td0 stop0"));
        QVERIFY(!s.Line(1)->IsSaved);
        QCOMPARE(s.ctx.Order->TotalPrice, 5.0);
        QCOMPARE(s.SumCell(), 5.0);
        // Given away once, the line may be given again (it is no return).
        QVERIFY(ProcZDMtl(s.ctx, s.view, s.code, ask));
    }

    // A cancelled supervisor box ends the gift before anything is read.
    void giftCancelled_data() { kinds(); }
    void giftCancelled()
    {
        QFETCH(int, kind);
        if (!open(kind))
            QSKIP("no set of this kind");
        ui::ScriptedDialogsScope dialogs;
        Stay s;
        s.Add(QStringLiteral("G3"), 3, 20);
        Questions ask;
        ask.confirm = false;
        QVERIFY(!ProcZDMtl(s.ctx, s.view, s.code, ask));
        QCOMPARE(s.Line(0)->CJPrice(), 20.0);
        QVERIFY(dialogs->messages().isEmpty());
    }

    // The technician chosen for the technician field: a line of the labour
    // service with the technician's code, name and queue number; the stay's
    // note names him and the planned leave. The room field's line asks the
    // billing method; cancelled, the line keeps the method it had.
    void pickedLines_data() { kinds(); }
    void pickedLines()
    {
        QFETCH(int, kind);
        if (!open(kind))
            QSKIP("no set of this kind");
        ui::ScriptedDialogsScope dialogs;
        Stay s;
        auto service = std::make_shared<clsMtl>();
        service->Code = QStringLiteral("AM60");
        service->Name = QStringLiteral("按摩60分钟");
        service->MtlType = 1;
        service->SalePrice = 98;
        service->XQDate = QStringLiteral("2026-09-10 15:30:00");
        s.ctx.HeaderMtl = service;
        s.ctx.PickField = QStringLiteral("JS");
        Questions ask;
        TechnicianNote note;
        QVERIFY(InsertMtlEx(s.ctx, s.view, QStringLiteral("T01"), QStringLiteral("小王"), QStringLiteral("4"), ask, &note));
        QCOMPARE(s.Lines(), 1);
        const clsMtlPtr t = s.Line(0);
        QCOMPARE(t->Code, QStringLiteral("AM60"));
        QCOMPARE(t->CodeEx, QStringLiteral("T01"));
        QCOMPARE(t->CusText2, QStringLiteral("小王"));
        QCOMPARE(t->OrderNo, 4);
        QCOMPARE(t->Amount(), 1.0);
        QCOMPARE(ask.asked, 0);
        QVERIFY(note.set);
        QCOMPARE(note.remark, QStringLiteral("技师:T01预离:15:30"));
        QCOMPARE(note.ydlkDate, service->XQDate);
        QCOMPARE(service->Amount(), 0.0); // the working record itself is not changed

        auto room = std::make_shared<clsMtl>();
        room->Code = QStringLiteral("KTV");
        room->RateType = 3;
        s.ctx.HeaderMtl = room;
        s.ctx.PickField = QStringLiteral("fj");
        ask.confirm = false;
        QVERIFY(InsertMtlEx(s.ctx, s.view, QStringLiteral("V01"), QStringLiteral("包厢1"), {}, ask));
        ask.confirm = true;
        ask.rate = 2;
        QVERIFY(InsertMtlEx(s.ctx, s.view, QStringLiteral("V02"), QStringLiteral("包厢2"), {}, ask));
        QCOMPARE(s.Lines(), 3);
        for (int i : {1, 2}) {
            const clsMtlPtr r = s.Line(i);
            QCOMPARE(r->Name, QStringLiteral("房间费"));
            QCOMPARE(r->IsRoom, 1);
            QCOMPARE(r->MtlType, 2);
            QCOMPARE(r->HourJF, 1);
        }
        QCOMPARE(s.Line(1)->Code, QStringLiteral("V01"));
        QCOMPARE(s.Line(1)->RateType, 3);
        QCOMPARE(s.Line(2)->RateType, 2);

        s.ctx.PickField = QStringLiteral("CustomerCode");
        QVERIFY(!InsertMtlEx(s.ctx, s.view, QStringLiteral("X"), QStringLiteral("X"), {}, ask));
        QCOMPARE(s.Lines(), 3);
    }

    // A returned technician line and its counter-line written by the stay's
    // line rewrite: the technician keeps his state and his place in the
    // queue (the counter-line is no new service); a returned room line's
    // counter-line takes no room.
    void returnedLinesSaveWithoutResources_data() { kinds(); }
    void returnedLinesSaveWithoutResources()
    {
        QFETCH(int, kind);
        if (!open(kind))
            QSKIP("no set of this kind");
        ui::ScriptedDialogsScope dialogs;
        QVERIFY(billtest::Exec(QStringLiteral("Delete From YL_JS")));
        QVERIFY(billtest::Exec(QStringLiteral("Delete From YL_Hotel")));
        QVERIFY(billtest::Exec(QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, Name) Values (1, '8101-2609', '8101', '标准间')")));
        QVERIFY(billtest::Exec(QStringLiteral("Insert Into YL_JS (ID, OrderNo, Code, Name, JSState) Values "
                                              "(1, 1, 'T01', '小王', '忙'), (2, 2, 'T02', '小李', '闲'), (3, 3, 'T03', '小张', '闲')")));
        QVERIFY(billtest::Exec(QStringLiteral("Insert Into YL_Hotel (ID, Code, Name, State) Values (1, 'V01', '包厢一', 0)")));
        Stay s;
        auto t = s.Add(QStringLiteral("AM60"), 1, 98, 1, 0, 1);
        t->CodeEx = QStringLiteral("T01");
        t->CusText1 = QStringLiteral("轮单");
        auto v = s.Add(QStringLiteral("V01"), 1, 80, 1, 1, 2);
        s.Select(0);
        QVERIFY(ProcTDMtl(s.ctx, s.view, s.code));
        s.Select(2);
        dialogs->QueueText(QStringLiteral("换包厢"));
        QVERIFY(ProcTDMtl(s.ctx, s.view, s.code));
        QCOMPARE(s.Lines(), 4);
        clsHotel rec;
        rec.Code = s.code;
        rec.BillCode = QStringLiteral("8101-2609");
        const Result r = SaveXFMX(billtest::Db(), s.page, &rec);
        QVERIFY2(r, qPrintable(r.reason));
        QCOMPARE(billtest::Count(QStringLiteral("Hotel_XFMX"), QStringLiteral("BillCode=?"), {rec.BillCode}), 4);
        QCOMPARE(billtest::Column(QStringLiteral("YL_JS"), QStringLiteral("Code") + QStringLiteral(" || ':' || JSState"),
                                  {}, {}, QStringLiteral("OrderNo")),
                 (QStringList{QStringLiteral("T01:忙"), QStringLiteral("T02:闲"), QStringLiteral("T03:闲")}));
        QCOMPARE(billtest::Value(QStringLiteral("YL_Hotel"), QStringLiteral("State"), QStringLiteral("Code='V01'")),
                 QStringLiteral("0"));
        QCOMPARE(billtest::Column(QStringLiteral("Hotel_XFMX"), QStringLiteral("Amount"), QStringLiteral("BillCode=?"),
                                  {rec.BillCode}, QStringLiteral("OrderNo")).size(), 4);
    }

    // The stay's stored lines by the printer of their goods group: distinct
    // printers in name order; a group without a printer and goods without a
    // group get no ticket; another stay's lines never show.
    void ticketGrouping_data() { kinds(); }
    void ticketGrouping()
    {
        QFETCH(int, kind);
        if (!open(kind))
            QSKIP("no set of this kind");
        auto group = [](int id, const QString& code, const QVariant& printer) {
            return billtest::Exec(QStringLiteral("Insert Into Pub_CJGroup (ID, Code, Name, DftPrint) Values (?, ?, ?, ?)"),
                                  {id, code, QStringLiteral("组") + code, printer});
        };
        QVERIFY(group(1, QStringLiteral("K"), QStringLiteral("厨房打印机")));
        QVERIFY(group(2, QStringLiteral("B"), QStringLiteral("Bar-1")));
        QVERIFY(group(3, QStringLiteral("N"), QStringLiteral("")));
        QVERIFY(group(4, QStringLiteral("M"), QVariant(QMetaType(QMetaType::QString))));
        int id = 100;
        for (const auto& [code, gid] : {std::pair{"C1", 1}, std::pair{"C2", 1}, std::pair{"D1", 2}, std::pair{"N1", 3},
                                        std::pair{"M1", 4}})
            QVERIFY(billtest::Exec(QStringLiteral("Insert Into Pub_CJB (ID, GroupID, Code, Name) Values (?, ?, ?, ?)"),
                                   {id++, gid, QString::fromLatin1(code), QString::fromLatin1(code)}));
        const QString stay = QStringLiteral("8101'260910");
        int line = 1;
        for (const auto& [bill, code] : {std::pair{stay, "C2"}, std::pair{stay, "D1"}, std::pair{stay, "C1"},
                                         std::pair{stay, "N1"}, std::pair{stay, "M1"}, std::pair{stay, "ZZ"},
                                         std::pair{QStringLiteral("8102"), "D1"}})
            QVERIFY(billtest::Exec(QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CLCode, CLName, Amount) Values (?, ?, ?, ?, 1)"),
                                   {line++, bill, QString::fromLatin1(code), QString::fromLatin1(code)}));
        QStringList printers;
        QVERIFY(TicketPrinters(billtest::Db(), stay, printers));
        QCOMPARE(printers, (QStringList{QStringLiteral("Bar-1"), QStringLiteral("厨房打印机")}));

        db::RecordsetPtr rs;
        QVERIFY(TicketLines(billtest::Db(), stay, QStringLiteral("厨房打印机"), rs));
        QStringList got;
        for (; !rs->Eof(); rs->MoveNext())
            got << rs->Text(QStringLiteral("CLCode")) + QLatin1Char('/') + rs->Text(QStringLiteral("GroupName"));
        QCOMPARE(got, (QStringList{QStringLiteral("C2/组K"), QStringLiteral("C1/组K")}));

        QVERIFY(TicketPrinters(billtest::Db(), QStringLiteral("none"), printers));
        QVERIFY(printers.isEmpty());
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TstHotelLines t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_hotel_lines.moc"
