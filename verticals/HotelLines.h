#pragma once
// The consumption lines of a stay in the bill form's line grid, and the
// tickets of its stored lines.
//
// Return ("消费退单"): the current line is marked returned (TDFlag 1, remark
// "已退单") and a copy of it with the negative quantity goes into a new row
// under it (remark "退单"). The copy keeps the original's list price,
// discount and deal price, so that the two lines together come to nothing;
// the bill totals are recomputed. A technician line stops its time billing.
//
// Gift ("消费赠单"): a supervisor confirms with name and password and must
// hold right 1 of the user and permission editor (1073); the line keeps its
// quantity with the deal and list price 0 (remark "赠") and is written again
// by the next save; the bill totals are recomputed.
//
// A room line of another room asks for a reason first (its time billing
// stops); the stay's own room-fee line can be neither returned nor given.
// A return line or a returned line can be neither returned nor given. A
// refusal shows its warning and changes nothing; so does a cancelled
// question.
//
// Technician and room lines (InsertMtlEx): a picker opened from the header's
// technician field ("js") or room field ("fj") hands the chosen entry back;
// the line starts as a copy of the working line record (the labour service
// or room goods picked before, OrderContext::HeaderMtl).
//
// Tickets: the stored lines of a stay (Hotel_XFMX by BillCode) grouped by
// the printer of their goods group (Pub_CJB.GroupID -> Pub_CJGroup.DftPrint);
// lines whose group names no printer get no ticket.
//
// Nothing here writes the lines: the operation's save does.
#include "bills/order/OrderContext.h"
#include "core/Result.h"
#include "platform/db/Recordset.h"
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db { class Connection; }

// The questions the line commands ask beyond message and input boxes; the
// window side shows the dialogs, tests answer them.
class HotelLineQuestions {
public:
    virtual ~HotelLineQuestions() = default;
    // The supervisor of a gift: the users of the set, the logged-in user
    // preset, and a password. False when cancelled.
    virtual bool AskSupervisor(QString& user, QString& pwd) = 0;
    // The billing method of a room line (value list "ratetype"): its item
    // data. False when cancelled.
    virtual bool AskRateType(int& rateType) = 0;
};

// The permission object whose right 1 a gift's supervisor must hold.
constexpr long GiftPermObject = 1073;

// Why line m of the stay stayCode may not be returned or given away ("" when
// it may): the stay's own room, a return line, a returned line. A null line
// is the missing current row.
QString ReturnRefusal(const clsMtl* m, const QString& stayCode);
QString GiftRefusal(const clsMtl* m, const QString& stayCode);

// The negative copy of line m: the same goods, prices and discount, quantity
// -m.Amount(), remark "退单", not saved, not returned.
clsMtlPtr ReturnCopy(const clsMtl& m);

// The stay code the line commands compare room lines with: stayCode in the
// hospitality mode, the bill's code otherwise.
QString LineStayCode(const OrderContext& ctx, const QString& stayCode);

// Command 11 and "addlike": returns the current line of ctx.grdPage (the
// operator's right 2 of ctx.MsgID checked first). True when a line was
// returned.
bool ProcTDMtl(OrderContext& ctx, OrderView& view, const QString& stayCode);

// Command 4: gives the current line away after the supervisor check. True
// when the line was changed.
bool ProcZDMtl(OrderContext& ctx, OrderView& view, const QString& stayCode, HotelLineQuestions& ask);

// The stay's texts a technician line sets: the remark "技师:" + code +
// "预离:" + the planned leave time (hh:mm) and that time as YDLKDate.
struct TechnicianNote {
    bool set = false;
    QString remark;
    QString ydlkDate;
};

// The entry a picker chose for the header field ctx.PickField ("js": a
// technician with its queue number, "fj": a room): a new line after the
// current row, totals recomputed. True when a line was added; any other
// field adds nothing.
bool InsertMtlEx(OrderContext& ctx, OrderView& view, const QString& code, const QString& name, const QVariant& queue,
                 HotelLineQuestions& ask, TechnicianNote* note = nullptr);

// The printers of the stay's tickets: the distinct non-empty printers of the
// goods groups of its stored lines, in name order.
Result TicketPrinters(db::Connection& c, const QString& billCode, QStringList& printers);
// One ticket's lines: the stay's stored lines whose goods group prints on
// printer, with the group's Name as GroupName and its DftPrint, in line order.
Result TicketLines(db::Connection& c, const QString& billCode, const QString& printer, db::RecordsetPtr& out);
