// The consumption-line commands in the bill form of a stay, on account sets
// of both kinds, driven as the operator does: the return from the line tool
// bar and the line menu, the gift through the supervisor box (password typed,
// OK clicked), the technician picked in the technician list with Enter, and
// the tickets of a stay printed per printer into PDF files with the
// program's and the system's default printers untouched.
#include "ControlInput.h"
#include "PdfSupport.h"
#include "bills/BillTestSupport.h"
#include "bills/forms/FormTestSupport.h"
#include "bills/order/HotelMode.h"
#include "browse/forms/dlgCustomer.h"
#include "core/Passwords.h"
#include "core/Printers.h"
#include "core/SysParm.h"
#include "lookup/Lists.h"
#include "platform/ui/KeyCodes.h"
#include "goods/line/MtlGrid.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/ui/Dialogs.h"
#include "records/forms/dlgInput.h"
#include "reports/forms/frmPreview.h"
#include "core/Settings.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "verticals/clsHotel.h"
#include "verticals/forms/HotelOrderLines.h"
#include "verticals/forms/HotelTickets.h"
#include <QApplication>
#include <QTemporaryDir>

using namespace billtest;

namespace {

// The mode's state as the stay operations keep it: the working stay.
class StayState : public HotelModeState {
public:
    // Starts as an empty stay rather than null, so EnterStay can fill in its codes straight away.
    clsHotelPtr stay = std::make_shared<clsHotel>();
    // Hands out the shared object itself. What the code under test writes into the stay is what
    // the test reads back, as technicianFromTheList does with Remark and YDLKDate.
    clsHotelPtr WorkingStay() const override { return stay; }
};

// Puts an opened form into hotel mode for one stay. The tests call it after openForm, so Init and
// Load run before the mode is set. The returned pointer lets a test look at the stay after a
// command has changed it.
std::shared_ptr<StayState> EnterStay(dlgOrder& f, const QString& room, const QString& billCode)
{
    auto st = std::make_shared<StayState>();
    st->stay->Code = room;
    st->stay->BillCode = billCode;
    f.Context().HotelMode = true;
    f.Context().HotelState = st;
    return st;
}

// A saved consumption line put into the form's grid.
clsMtlPtr AddLine(dlgOrder& f, const QString& code, double amount, double price, int isRoom = 0, int kind = 0)
{
    clsMtl m;
    m.Code = code;
    m.Name = QStringLiteral("品") + code;
    m.SetAmount(amount);
    m.SalePrice = price; // the list price the line takes on a sales bill
    m.SetOriginPrice(price);
    // With a factor of 1 the price stays as given: a line added at 15 is listed at 15 by Lines.
    m.SetAgio(1);
    m.IsRoom = isRoom;
    m.MtlType = kind;
    // m is only a local, so the line the form works with has to be fetched from the grid
    // afterwards. Callers need that object to change its ID, BillCode or IsSaved.
    f.InsertMtl(m, true);
    grid::GridModel& g = *f.grdPage;
    // Searched from the bottom so the newest line is met first. Lines this helper added earlier
    // already carry IsSaved, so a second line with the same code is not confused with the first.
    for (int r = g.Rows() - 1; r >= g.FixedRows(); --r)
        if (clsMtlPtr line = RowMtl(g, r); line && line->Code == code && !line->IsSaved) {
            // Makes the line count as saved without writing any row. A test that needs an unsaved
            // line sets the flag back, as stopAndRestartTiming does.
            line->IsSaved = true;
            return line;
        }
    // Null means that no unsaved line with this code reached the grid; the callers check the
    // result with QVERIFY.
    return nullptr;
}

// "code qty price remark" of every line of the form.
QStringList Lines(dlgOrder& f)
{
    QStringList out;
    grid::GridModel& g = *f.grdPage;
    // Rows that hold no line, or a line without a code, are left out, so blank grid rows do not
    // show up in the comparison. An empty remark still leaves the separator, which is why expected
    // texts such as "D1 1 30 " end in a space.
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        if (const clsMtlPtr m = RowMtl(g, r); m && !m->Code.isEmpty())
            out << QStringLiteral("%1 %2 %3 %4").arg(m->Code, rt::NumText(m->Amount()), rt::NumText(m->CJPrice()), m->Remark);
    return out;
}

// The operator clicks the line's row in the grid.
void ClickRow(dlgOrder& f, const QString& code)
{
    grid::GridModel& g = *f.grdPage;
    // The positive amount matters after a return: C1 then stands in the grid twice, with 2 and
    // with -2, and only the original row may be clicked.
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        if (const clsMtlPtr m = RowMtl(g, r); m && m->Code == code && m->Amount() > 0) {
            g.UserMouseDown(r, 1, ui::vbLeftButton, 0, 5, 5);
            // The line commands are run without naming a line, so the test first makes sure that
            // the click really moved the current row.
            QCOMPARE(g.Row(), r);
            return;
        }
    QFAIL("no such line");
}

// Answers the supervisor box: the user chosen in its list, the password typed, OK.
forms::ModalHook Supervisor(const QString& user, const QString& pwd, int* shown)
{
    // The lambda is called after this function has returned, so user and pwd are captured by
    // value. The counter is captured as a pointer and must outlive the hook scope.
    return [=](forms::Form& form) {
        auto* d = qobject_cast<dlgInput*>(&form);
        // The hook may be handed other modal forms as well; those are left alone and not counted.
        if (!d)
            return;
        // Counting proves that the box came up. Without it, a command that skipped the box would
        // also skip every check in here unnoticed.
        ++*shown;
        QCOMPARE(d->Caption(), QStringLiteral("赠单消费"));
        // The box must open with the logged-in user proposed; this is checked before the selection
        // below replaces that name.
        QCOMPARE(d->cmbField->Text(), LoginUser().UserName);
        for (int i = 0; i < d->cmbField->ListCount(); ++i)
            if (d->cmbField->List(i) == user)
                d->cmbField->SetListIndex(i);
        controlinput::typeInto(d->txtEdit, pwd);
        controlinput::click(d->cmdOK);
    };
}

} // namespace

// Each test runs once per row of AddKindRows. The form tests share one sequence: openSet prepares
// the data, a ScriptedDialogsScope collects messages and supplies queued answers, openForm loads
// the bill form and EnterStay switches it to hotel mode. Modal forms are answered by hooks that
// live only around the command that opens them. The ticket test needs no form and calls
// PrintTickets directly.
class TstHotelLinesWindow : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    formtest::WindowProgram m_program;

    // Has to come first in each test: it opens the set of the given kind and resets the parameters
    // and permissions that a former test may have changed. It also creates the supervisor Boss for
    // the gift test.
    void openSet(int kind)
    {
        // The tables named here are the ones the tests fill with fixed IDs. Sys_Users and
        // Sys_Permission are not among them and are cleaned by hand below.
        OPEN_REUSED_BILL_SET(m_scratch, kind,
                             (QStringList{QStringLiteral("Pub_CJB"), QStringLiteral("Pub_CJGroup"), QStringLiteral("Hotel_XFMX"),
                                          QStringLiteral("Hotel_JS"), QStringLiteral("Hotel_BKKD"), QStringLiteral("Hotel_Room")}));
        // Runs before the two assignments below, so that the values set there are the ones in
        // effect during the test.
        InitSysParms();
        ParmSet().MoneyLen = 2;
        ParmSet().AllowZeroKC = 1;
        UserPerms().Clear();
        // IDs from 50 up belong to the tests. Removing them first lets the insert of ID 50 succeed
        // again on a reused set, while users with lower IDs stay.
        Exec(QStringLiteral("Delete From Sys_Users Where ID >= 50"));
        Exec(QStringLiteral("Delete From Sys_Permission Where UserID >= 50"));
        // The password is stored in its encoded form, as the supervisor box is given the plain
        // text and has to match it against this column.
        QVERIFY(Exec(QStringLiteral("Insert Into Sys_Users (ID, ParentID, OrderNo, Name, Pwd, IsGroup) Values (50, 1, 50, 'Boss', ?, 0)"),
                     {EncodePwd(QStringLiteral("boss1"))}));
        // The role is found by its code, so no fixed role ID is assumed for either kind of set.
        QVERIFY(Exec(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) "
                                    "Select 50, ID, 'AAAAAAAAAA' From Sys_Roles Where Code='1073'")));
    }

    // Loads a bill form ready for line commands. Context().Order must exist afterwards, because
    // the tests read TotalPrice through it.
    void openForm(dlgOrder& f)
    {
        f.Init(nullptr, 41);
        f.SetMsgID(1084);
        f.Load();
        QVERIFY(f.Context().Order);
    }

private slots:
    void initTestCase()
    {
        m_program.Open();
        // Installed once, before any form is created; the tool bar and menu commands of the later
        // tests depend on it.
        InstallHotelLineCommands();
        // The sales bill's template stands in for the stay's ticket and bill template.
        const QString rpt = m_program.Folder().file(QStringLiteral("Report/销售"));
        // QFile::copy creates no folders, so the target folder has to exist first. The copy also
        // needs VELBO_SOURCE_DIR in the environment to find the template.
        QDir().mkpath(rpt);
        QVERIFY(QFile::copy(qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/Report/销售/销售开单.tab"),
                            rpt + QStringLiteral("/销售开单.tab")));
        SysSetting().DftPathRpt.clear();
    }
    void cleanupTestCase() { m_program.Close(); }

    // The return from the line tool bar and from the line menu: the line is
    // marked, its negative copy follows it, the totals take it back; the
    // stay's own room is refused with nothing changed.
    void returnFromToolBarAndMenu_data() { dbtest::AddKindRows(); }
    void returnFromToolBarAndMenu()
    {
        QFETCH(int, kind);
        openSet(kind);
        // Declared before the form, so it is destroyed after it and still covers messages raised
        // while the form is being torn down.
        ui::ScriptedDialogsScope dialogs;
        dlgOrder f;
        openForm(f);
        EnterStay(f, QStringLiteral("8101"), QStringLiteral("8101-1"));
        // This line's code equals the code of the stay and it is flagged as a room, which makes it
        // the stay's own room, the one refused at the end of the test.
        QVERIFY(AddLine(f, QStringLiteral("8101"), 1, 200, 1, 6));
        QVERIFY(AddLine(f, QStringLiteral("C1"), 2, 15));
        QVERIFY(AddLine(f, QStringLiteral("D1"), 1, 30));
        // 200 for the room, 2 x 15 for C1 and 30 for D1 give 260.
        QCOMPARE(f.Context().Order->TotalPrice, 260.0);

        // C1 is returned through the tool bar and D1 through menu command 11, so one comparison
        // below covers both ways in.
        ClickRow(f, QStringLiteral("C1"));
        f.tbrProp->Buttons().Item(QStringLiteral("AddLike"))->SetVisible(true);
        QVERIFY(f.tbrProp->ClickButton(QStringLiteral("AddLike")));
        ClickRow(f, QStringLiteral("D1"));
        QVERIFY(f.CmdBars->ExecuteCommand(11));
        QCOMPARE(Lines(f), (QStringList{QStringLiteral("8101 1 200 "), QStringLiteral("C1 2 15 已退单"),
                                        QStringLiteral("C1 -2 15 退单"), QStringLiteral("D1 1 30 已退单"),
                                        QStringLiteral("D1 -1 30 退单")}));
        // Both returns are taken off: 260 - 30 - 30 = 200, the room alone.
        QCOMPARE(f.Context().Order->TotalPrice, 200.0);
        QVERIFY(dialogs->messages().isEmpty());

        const QStringList before = Lines(f);
        // No message has been recorded up to here, so the exact comparison below also proves that
        // the refusal is told once.
        ClickRow(f, QStringLiteral("8101"));
        QVERIFY(f.tbrProp->ClickButton(QStringLiteral("AddLike")));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("已经开单的房间不能删除也不能退单！")});
        QCOMPARE(Lines(f), before);
        // Cleared last, so the form goes out of scope without counting as changed. The other form
        // tests end the same way.
        f.Context().Changed = false;
    }

    // The gift from the line menu: a wrong password is told and gives
    // nothing away; the supervisor's password gives the line at price 0.
    void giftThroughSupervisorBox_data() { dbtest::AddKindRows(); }
    void giftThroughSupervisorBox()
    {
        QFETCH(int, kind);
        openSet(kind);
        ui::ScriptedDialogsScope dialogs;
        dlgOrder f;
        openForm(f);
        EnterStay(f, QStringLiteral("8101"), QStringLiteral("8101-1"));
        QVERIFY(AddLine(f, QStringLiteral("C3"), 3, 20));
        QVERIFY(AddLine(f, QStringLiteral("D1"), 1, 30));
        ClickRow(f, QStringLiteral("C3"));
        // Shared by both hook scopes, so it reads 1 after the wrong password and 2 after the right
        // one.
        int shown = 0;
        {
            // The typed password lacks only the last character of the stored one, so a near match
            // must be refused too.
            forms::ModalHookScope hook(Supervisor(QStringLiteral("Boss"), QStringLiteral("boss"), &shown));
            QVERIFY(f.CmdBars->ExecuteCommand(4));
        }
        QCOMPARE(shown, 1);
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("用户Boss不存在或者密码错误！请重新输入")});
        QCOMPARE(Lines(f).first(), QStringLiteral("C3 3 20 "));
        {
            // C3 is not clicked again: it is still the current row after the refusal, and command
            // 4 acts on it.
            forms::ModalHookScope hook(Supervisor(QStringLiteral("Boss"), QStringLiteral("boss1"), &shown));
            QVERIFY(f.CmdBars->ExecuteCommand(4));
        }
        QCOMPARE(shown, 2);
        // The gift keeps the amount of 3 and changes only price and remark. The 60 of C3 leaves
        // the total, so the 30 of D1 remains.
        QCOMPARE(Lines(f), (QStringList{QStringLiteral("C3 3 0 赠"), QStringLiteral("D1 1 30 ")}));
        QCOMPARE(f.Context().Order->TotalPrice, 30.0);
        f.Context().Changed = false;
    }

    // A labour service double-clicked in the goods tree opens the technician
    // list; Enter on a free technician adds his line and notes him in the stay.
    void technicianFromTheList_data() { dbtest::AddKindRows(); }
    void technicianFromTheList()
    {
        QFETCH(int, kind);
        openSet(kind);
        // OrderNo is 4 while ID is 1, so the later check of the line's OrderNo can tell the two
        // columns apart.
        QVERIFY(Exec(QStringLiteral("Insert Into Hotel_JS (ID, GroupID, OrderNo, Code, Name, JSState) Values "
                                    "(1, 0, 4, 'T01', '小王', '闲')")));
        ui::ScriptedDialogsScope dialogs;
        dlgOrder f;
        openForm(f);
        auto st = EnterStay(f, QStringLiteral("8101"), QStringLiteral("8101-1"));
        // Stands for the service picked in the goods tree. The double click itself is not played;
        // HeaderMtl and PickField are set directly and the picker is called.
        auto service = std::make_shared<clsMtl>();
        service->Code = QStringLiteral("AM60");
        service->Name = QStringLiteral("按摩");
        service->MtlType = 1;
        // The time part comes back in the stay's remark: 16:45:00 is noted there as 16:45.
        service->XQDate = QStringLiteral("2026-09-10 16:45:00");
        f.Context().HeaderMtl = service;
        f.Context().PickField = QStringLiteral("js");
        int listed = 0;
        {
            // Capturing by reference is fine here, since the hook scope ends before the captured
            // locals do.
            forms::ModalHookScope hook([&](forms::Form& form) {
                auto* list = qobject_cast<dlgCustomer*>(&form);
                if (!list)
                    return;
                ++listed;
                grid::GridModel& g = *list->grdPage;
                const int c = g.ColIndex(QStringLiteral("Code"));
                bool found = false;
                // The guard on c keeps TextMatrix from being asked for a negative column if the
                // list has no Code column.
                for (int r = g.FixedRows(); r < g.Rows(); ++r)
                    if (c >= 0 && g.TextMatrix(r, c) == QLatin1String("T01")) {
                        g.Select(r, c);
                        found = true;
                    }
                // Enter is sent only when T01 is listed. Otherwise some other row would be picked
                // and the failure would be harder to read.
                if (found)
                    QTest::keyClick(list->grdPageView, Qt::Key_Return);
                // Enter on a valid row may already have closed the list. If it is still open it is
                // unloaded here, so that a failed pick does not leave the test waiting in a modal
                // form.
                if (list->IsLoaded())
                    list->Unload();
            });
            HotelModeWins().ShowTechnicianPicker(f.Context(), f);
        }
        QCOMPARE(listed, 1);
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->messages().join(u'|')));
        clsMtlPtr line;
        // The grid is searched after the picker has closed; with several matches the last one
        // would be taken.
        for (int r = f.grdPage->FixedRows(); r < f.grdPage->Rows(); ++r)
            if (clsMtlPtr m = RowMtl(*f.grdPage, r); m && m->Code == QLatin1String("AM60"))
                line = m;
        QVERIFY(line);
        // The line keeps the service's code AM60; the technician goes into separate fields, his
        // code into CodeEx and his name into CusText2.
        QCOMPARE(line->CodeEx, QStringLiteral("T01"));
        QCOMPARE(line->CusText2, QStringLiteral("小王"));
        QCOMPARE(line->OrderNo, 4);
        QCOMPARE(st->stay->Remark, QStringLiteral("技师:T01预离:16:45"));
        QCOMPARE(st->stay->YDLKDate, service->XQDate);
        f.Context().Changed = false;
    }

    // A room service double-clicked in the goods tree opens the room list;
    // Enter on a free room asks the billing method and adds the room's line.
    void roomFromTheList_data() { dbtest::AddKindRows(); }
    void roomFromTheList()
    {
        QFETCH(int, kind);
        openSet(kind);
        QVERIFY(Exec(QStringLiteral("Insert Into Hotel_Room (ID, GroupID, OrderNo, Code, Name, State) Values "
                                    "(1, 0, 1, 'R01', '包厢一', 0)")));
        ui::ScriptedDialogsScope dialogs;
        dlgOrder f;
        openForm(f);
        EnterStay(f, QStringLiteral("8101"), QStringLiteral("8101-1"));
        auto service = std::make_shared<clsMtl>();
        service->Code = QStringLiteral("KTV1H");
        service->MtlType = 2;
        service->SalePrice = 88;
        f.Context().HeaderMtl = service;
        f.Context().PickField = QStringLiteral("fj");
        // rate stays at -1 when the box offers no billing method, and the RateType check at the
        // end is then skipped.
        int listed = 0, asked = 0, rate = -1;
        {
            // One hook serves both forms of this pick, the room list and the billing question, and
            // tells them apart by their type. The separate counters show that each came up exactly
            // once.
            forms::ModalHookScope hook([&](forms::Form& form) {
                if (auto* d = qobject_cast<dlgInput*>(&form)) {
                    ++asked;
                    QCOMPARE(d->Caption(), QStringLiteral("请选择计费方法"));
                    if (d->cmbEdit->ListCount() > 0) {
                        d->cmbEdit->SetListIndex(0);
                        // The data value of the chosen entry, not its position, is what the new
                        // line must carry as RateType.
                        rate = d->cmbEdit->ItemData(0);
                    }
                    controlinput::click(d->cmdOK);
                    return;
                }
                auto* list = qobject_cast<dlgCustomer*>(&form);
                if (!list)
                    return;
                ++listed;
                grid::GridModel& g = *list->grdPage;
                const int c = g.ColIndex(QStringLiteral("Code"));
                for (int r = g.FixedRows(); r < g.Rows(); ++r)
                    if (c >= 0 && g.TextMatrix(r, c) == QLatin1String("R01"))
                        g.Select(r, c);
                QTest::keyClick(list->grdPageView, Qt::Key_Return);
                if (list->IsLoaded())
                    list->Unload();
            });
            HotelModeWins().ShowRoomPicker(f.Context(), f);
        }
        QCOMPARE(listed, 1);
        QCOMPARE(asked, 1);
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->messages().join(u'|')));
        clsMtlPtr line;
        // Unlike the technician's line, this one is found under the room's code R01 and not under
        // the service's code KTV1H.
        for (int r = f.grdPage->FixedRows(); r < f.grdPage->Rows(); ++r)
            if (clsMtlPtr m = RowMtl(*f.grdPage, r); m && m->Code == QLatin1String("R01"))
                line = m;
        QVERIFY(line);
        // The name is the fixed text for a room charge, neither the room's own name nor that of
        // the service.
        QCOMPARE(line->Name, QStringLiteral("房间费"));
        QCOMPARE(line->IsRoom, 1);
        QCOMPARE(line->MtlType, 2);
        QCOMPARE(line->HourJF, 1);
        if (rate >= 0)
            QCOMPARE(line->RateType, rate);
        f.Context().Changed = false;
    }

    // The tickets of a stay: one PDF per printer of its lines' goods groups,
    // each with only its lines; the program's default printer is the same
    // afterwards. A missing template prints nothing.
    void ticketsPerPrinter_data() { dbtest::AddKindRows(); }
    void ticketsPerPrinter()
    {
        QFETCH(int, kind);
        openSet(kind);
        // The third group has an empty printer. Its goods must appear on no ticket, so four lines
        // give two files.
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CJGroup (ID, Code, Name, DftPrint) Values "
                                    "(1, 'K', '厨房', 'Kitchen-1'), (2, 'B', '吧台', 'Bar-1'), (3, 'N', '其他', '')")));
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CJB (ID, GroupID, Code, Name) Values "
                                    "(1, 1, 'K1', '宫保鸡丁'), (2, 1, 'K2', '麻婆豆腐'), (3, 2, 'B1', '柠檬茶'), (4, 3, 'N1', '纸巾')")));
        int id = 1;
        // The kitchen goods K1 and K2 are separated by B1 on purpose: both must land on one ticket
        // although their lines are not adjacent.
        for (const auto& [code, name] : {std::pair{"K1", "宫保鸡丁"}, std::pair{"B1", "柠檬茶"}, std::pair{"K2", "麻婆豆腐"},
                                         std::pair{"N1", "纸巾"}})
            QVERIFY(Exec(QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CLCode, CLName, Amount, CJPrice) Values (?, '8101-1', ?, ?, 1, 10)"),
                         {id++, QString::fromLatin1(code), QString::fromUtf8(name)}));
        QTemporaryDir out;
        // Sends each printer's ticket into a file named after it, such as Kitchen-1.pdf. The
        // lambda refers to out, so the former function must be put back before out is destroyed.
        const TicketFileOf before = SetTicketFileOf(
            [&](const QString& printer) { return out.filePath(printer + QStringLiteral(".pdf")); });
        // Both names are read before printing, to be compared with the state afterwards.
        const QString programPrinter = ProgramDefaultPrinter();
        const QString jobPrinter = JobPrinterName();

        TicketRequest req;
        req.billCode = QStringLiteral("8101-1");
        req.templatePath = qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/Report/销售/销售开单.tab");
        TicketOutcome done;
        const Result r = PrintTickets(Db(), req, &done);
        // Restored before the first check, because a failing QVERIFY leaves the function and would
        // otherwise keep the redirection in place for later tests.
        SetTicketFileOf(before);
        QVERIFY2(r, qPrintable(r.reason));
        // Bar-1 is expected before Kitchen-1 although the first line of the stay belongs to the
        // kitchen, so the files do not follow the order of the lines.
        QCOMPARE(done.printed, (QStringList{out.filePath(QStringLiteral("Bar-1.pdf")), out.filePath(QStringLiteral("Kitchen-1.pdf"))}));
        const QString kitchen = pdfsupport::PdfText(out.filePath(QStringLiteral("Kitchen-1.pdf")));
        const QString bar = pdfsupport::PdfText(out.filePath(QStringLiteral("Bar-1.pdf")));
        QVERIFY2(kitchen.contains(QStringLiteral("宫保鸡丁")) && kitchen.contains(QStringLiteral("麻婆豆腐")), qPrintable(kitchen));
        QVERIFY(!kitchen.contains(QStringLiteral("柠檬茶")) && !kitchen.contains(QStringLiteral("纸巾")));
        QVERIFY2(bar.contains(QStringLiteral("柠檬茶")), qPrintable(bar));
        QVERIFY(!bar.contains(QStringLiteral("宫保鸡丁")));
        QCOMPARE(ProgramDefaultPrinter(), programPrinter);
        QCOMPARE(JobPrinterName(), jobPrinter);

        // done still holds the two files of the first run. The empty list checked below therefore
        // shows that a failed call resets the outcome too.
        req.templatePath = out.filePath(QStringLiteral("没有/小票.tab"));
        const Result missing = PrintTickets(Db(), req, &done);
        QVERIFY(!missing);
        QCOMPARE(missing.reason, MissingTemplateMessage(req.templatePath));
        QVERIFY(done.printed.isEmpty());
    }

    // The print of added consumption: with PrintByType the tickets go out
    // first, one per printer, then the bill; only a print that went out
    // marks the stay's lines printed, a preview closed unprinted leaves them.
    void consumptionPrintMarksLinesWhenSent_data() { dbtest::AddKindRows(); }
    void consumptionPrintMarksLinesWhenSent()
    {
        QFETCH(int, kind);
        openSet(kind);
        QVERIFY(Exec(QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, Name) Values (1, '8101-1', '8101', '标准间')")));
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CJGroup (ID, Code, Name, DftPrint) Values (1, 'K', '厨房', 'Kitchen-1'), (2, 'B', '吧台', 'Bar-1')")));
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CJB (ID, GroupID, Code, Name) Values (1, 1, 'K1', '宫保鸡丁'), (2, 2, 'B1', '柠檬茶')")));
        // The third line belongs to another stay and serves as the control: its PrintFlag must
        // stay 0 throughout.
        QVERIFY(Exec(QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CLCode, CLName, Amount, CJPrice, PrintFlag) Values "
                                    "(1, '8101-1', 'K1', '宫保鸡丁', 1, 38, 0), (2, '8101-1', 'B1', '柠檬茶', 2, 12, 0), "
                                    "(3, '8102-1', 'B1', '柠檬茶', 1, 12, 0)")));
        QTemporaryDir out;
        const TicketFileOf before = SetTicketFileOf(
            [&](const QString& printer) { return out.filePath(printer + QStringLiteral(".pdf")); });
        // These settings are global to the program, so their values are kept and put back after
        // the form's block has ended.
        const int byType = SysSetting().PrintByType, after = SysSetting().PrintAfter;
        SysSetting().PrintByType = 1;
        SysSetting().PrintAfter = 0;
        ui::ScriptedDialogsScope dialogs;
        {
            dlgOrder f;
            openForm(f);
            EnterStay(f, QStringLiteral("8101"), QStringLiteral("8101-1"));
            f.Context().MsgID = 1164;
            // No line is put into the grid in this test; the consumption to print and to mark is
            // in the rows of this table.
            f.Context().LineTable = QStringLiteral("Hotel_XFMX");
            f.Context().Changed = false;

            // The preview closed without printing: tickets out, lines not marked.
            int shown = 0;
            {
                forms::ModalHookScope hook([&](forms::Form& w) {
                    // The preview is a single shared instance, so comparing addresses is enough to
                    // recognise it. Unloading it at once plays the operator who closes it without
                    // printing.
                    if (&w == frmPreview::instance()) {
                        ++shown;
                        w.Unload();
                    }
                });
                f.ProcPrintPreview(0, 0, 0, 0);
            }
            QVERIFY2(shown == 1, qPrintable(dialogs->messages().join(u'|')));
            QVERIFY2(QFileInfo::exists(out.filePath(QStringLiteral("Kitchen-1.pdf"))), qPrintable(dialogs->messages().join(u'|')));
            QVERIFY(QFileInfo::exists(out.filePath(QStringLiteral("Bar-1.pdf"))));
            QCOMPARE(Column(QStringLiteral("Hotel_XFMX"), QStringLiteral("PrintFlag"), {}, {}, QStringLiteral("ID")),
                     (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}));

            // Straight to the printer (a PDF file here): the stay's lines are marked, another stay's are not.
            const QString pdf = out.filePath(QStringLiteral("bill.pdf"));
            // The answers are queued before the call in the order they are used: first Yes to the
            // question, then the file name for the PDF.
            dialogs->QueueMsgResult(ui::vbYes);
            dialogs->QueueText(pdf);
            // The second argument is 1 here and 0 above; with it the bill is printed without
            // stopping at the preview.
            f.ProcPrintPreview(0, 1, 0, 0);
            QVERIFY2(frmPreview::instance()->PrintSent(), qPrintable(dialogs->messages().join(u'|')));
            QVERIFY(pdfsupport::PdfText(pdf).contains(QStringLiteral("宫保鸡丁")));
            QCOMPARE(Column(QStringLiteral("Hotel_XFMX"), QStringLiteral("PrintFlag"), {}, {}, QStringLiteral("ID")),
                     (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0")}));
            f.Context().Changed = false;
        }
        SysSetting().PrintByType = byType;
        SysSetting().PrintAfter = after;
        SetTicketFileOf(before);
    }

    // The line menu's 停止计时 on a room line: asked first, the stop stored
    // and told, the same command then restarts it; a line not saved yet is
    // refused before the question, a cancelled question changes nothing.
    void stopAndRestartTiming_data() { dbtest::AddKindRows(); }
    void stopAndRestartTiming()
    {
        QFETCH(int, kind);
        openSet(kind);
        QVERIFY(Exec(QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, Name) Values (1, '8101-1', '8101', '标准间')")));
        // The stored room line began two hours ago (7200 seconds) and has StopJS 0, so its timing
        // is running when the test starts.
        QVERIFY(Exec(QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CLCode, CLName, Amount, CJPrice, OriginPrice, IsRoom, MtlType, "
                                    "StopJS, XFDate, JSBeginDate) Values (7, '8101-1', 'V01', '包厢', 1, 80, 80, 1, 2, 0, ?, ?)"),
                     {QDateTime::currentDateTime().addSecs(-7200), QDateTime::currentDateTime().addSecs(-7200)}));
        ui::ScriptedDialogsScope dialogs;
        dlgOrder f;
        openForm(f);
        EnterStay(f, QStringLiteral("8101"), QStringLiteral("8101-1"));
        clsMtlPtr room = AddLine(f, QStringLiteral("V01"), 1, 80, 1, 2);
        QVERIFY(room);
        // Ties the grid line to the stored row with ID 7, which the command has to update.
        room->ID = 7;
        room->BillCode = QStringLiteral("8101-1");
        clsMtlPtr fresh = AddLine(f, QStringLiteral("V02"), 1, 80, 1, 2);
        QVERIFY(fresh);
        // Takes back the saved mark set by AddLine, which makes V02 the line that must be refused.
        fresh->IsSaved = false;
        // Reads the database anew on each call, so the stored state can be compared after every
        // step.
        auto stored = [] { return Value(QStringLiteral("Hotel_XFMX"), QStringLiteral("StopJS"), QStringLiteral("ID=7")); };

        ClickRow(f, QStringLiteral("V02"));
        QVERIFY(f.CmdBars->ExecuteCommand(1057));
        // No answer has been queued, and the refusal is the only message: the question was not
        // reached.
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("还未保存，不能停止计费！")});

        dialogs->clear();
        ClickRow(f, QStringLiteral("V01"));
        dialogs->QueueMsgResult(ui::vbCancel);
        QVERIFY(f.CmdBars->ExecuteCommand(1057));
        // After the cancel both the stored row and the line in the grid must still show a running
        // timing.
        QCOMPARE(stored(), QStringLiteral("0"));
        QCOMPARE(room->StopJS, 0);

        dialogs->clear();
        dialogs->QueueMsgResult(ui::vbOK);
        QVERIFY(f.CmdBars->ExecuteCommand(1057));
        // The question comes first and the success message second; the comparison covers their
        // order as well.
        QCOMPARE(dialogs->messages(), (QStringList{QStringLiteral("停止计时后，将不再自动计算消费时间，确定要停止吗？"),
                                                   QStringLiteral("信息修改成功!")}));
        QCOMPARE(stored(), QStringLiteral("1"));
        // Read through the current row and not through room, so the check looks at the line the
        // grid holds now, even if the command has replaced the object.
        QCOMPARE(RowMtl(*f.grdPage, f.grdPage->Row())->StopJS, 1);

        dialogs->clear();
        // V01 is still the current row and now stopped, so the same command asks the restart
        // question this time.
        dialogs->QueueMsgResult(ui::vbOK);
        QVERIFY(f.CmdBars->ExecuteCommand(1057));
        QCOMPARE(dialogs->messages().first(), QStringLiteral("重新计时后，30秒后将会计算消费时间，确定要重新计时吗？"));
        QCOMPARE(stored(), QStringLiteral("0"));
        f.Context().Changed = false;
    }
};

// The forms are widgets, so a QApplication has to exist before the tests run. The exit code is the
// result of qExec, which is 0 only when no test failed.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TstHotelLinesWindow t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_hotel_lines_window.moc"
