/*
 * Turns the amounts entered in a list of open bills into receipt or payment bills, one for each
 * party. The list side shows what is open, judges each entry, collects the rows with an amount and
 * groups them by party; PaySide says which bill types, party column and wording apply. The build
 * side trusts none of the listed balances: it reads every source bill again, checks the amount
 * against it, takes a number and hands the finished document to the bill save. BuildPayBills gives
 * each group its own transaction, so one party's failure is reported while the others go on.
 */
#include "bills/FindPay.h"
#include "bills/order/LineLoadSave.h"
#include "bills/order/OrderOps.h"
#include "bills/record/BillDocument.h"
#include "bills/record/BillTxn.h"
#include "bills/record/OrderStore.h"
#include "bills/record/clsFee.h"
#include "core/Session.h"
#include "lookup/OrderCode.h"
#include "lookup/OrderTables.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Decimals.h"
#include <QDateTime>
#include <algorithm>

namespace {

double money(double v) { return rt::RoundAway(v, rt::kMoneyScale); }

// The cell of the column with the key as a number (0 without the column).
double cellNumber(const grid::GridModel& g, int row, int col)
{
    // A column index of 0 or below counts as a missing column, so amounts a list does not show
    // enter the sums as 0.
    return col > 0 ? rt::Val(g.TextMatrix(row, col)) : 0;
}

QString cellText(const grid::GridModel& g, int row, int col)
{
    return col > 0 ? g.TextMatrix(row, col) : QString();
}

QString partyWord(const PaySide& side) { return side.receipt ? QStringLiteral("客户") : QStringLiteral("供应商"); }

// The columns of the money lines the build writes, in this order.
const QStringList& lineColumns()
{
    // buildOne fills the cells of a line by position, so a column added or moved here needs the
    // same change there.
    static const QStringList cols{QStringLiteral("RelBillCode"), QStringLiteral("RelBillDate"),
                                  QStringLiteral("RelTotalPrice"), QStringLiteral("RelOrderType"),
                                  QStringLiteral("YSFMoney"), QStringLiteral("WSFMoney"),
                                  QStringLiteral("BCSFMoney")};
    return cols;
}

// A source bill as stored now.
struct StoredSource {
    QString billDate, partyCode, party;
    double total = 0, ysf = 0, yt = 0, yusfk = 0;
    long flagE = 0;
    // The same formula as in ShowOpenAmounts: 1000 - 300 - 100 - 50 leaves 550 open. If the two
    // differed, the build would refuse amounts the list had accepted, or the other way round.
    double Open() const { return money(total - ysf - yt - yusfk); }
};

// A missing bill is not a failure: the result is Ok with found false, and the caller words the
// message. On the server the row lock lasts only as long as the transaction, so the caller must
// have one running.
Result readSource(db::Connection& c, const PaySide& side, const QString& code, StoredSource& s, bool& found)
{
    found = false;
    const QString table = GetOrderTableName(side.listedType);
    QString sql = QStringLiteral("Select BillDate, CustomerCode, ") + side.partyKey +
                  QStringLiteral(" As Party, TotalPrice, YSFMoney, YTMoney, YUSFK, FlagE From ") + table +
                  QStringLiteral(" Where OrderType = ? And Code = ?");
    // The source is held until the bill is stored: another station paying
    // it at the same time waits and then sees what this one paid.
    if (c.Kind() == db::KindServer)
        sql += QStringLiteral(" For Update");
    db::RecordsetPtr rs = c.OpenRecordset(sql, QVariantList{qlonglong(side.listedType), code});
    if (!rs)
        return DbFail(c, QStringLiteral("读取单据[%1]").arg(code));
    if (rs->Eof())
        return Result::Ok();
    found = true;
    s.billDate = rs->Text(QStringLiteral("BillDate"));
    s.partyCode = rs->Text(QStringLiteral("CustomerCode"));
    s.party = rs->Text(QStringLiteral("Party"));
    s.total = rt::Val(rs->Text(QStringLiteral("TotalPrice")));
    s.ysf = rt::Val(rs->Text(QStringLiteral("YSFMoney")));
    s.yt = rt::Val(rs->Text(QStringLiteral("YTMoney")));
    s.yusfk = rt::Val(rs->Text(QStringLiteral("YUSFK")));
    s.flagE = long(rt::Val(rs->Text(QStringLiteral("FlagE"))));
    return Result::Ok();
}

// The bill type made, as the bill form's save takes it.
Result newBillType(long type, BillType& t)
{
    OrderListRow row;
    if (!InitOrderInfo(type, row))
        return Result::Fail(QStringLiteral("单据类型[%1]没有定义，无法生成单据").arg(type));
    t.DefID = row.ID;
    // A definition without a type number falls back to the type asked for. The table names and the
    // property type below are looked up with this value, so it has to be set before them.
    t.OrderType = row.OrderType ? row.OrderType : type;
    t.BusinessType = row.BusinessType;
    t.GridType = row.GridType;
    t.ChildGridType = row.ChildGridType;
    t.RelGridType = row.RelGridType;
    t.SoftID = row.SoftID;
    t.InOutType = row.InOutType;
    t.Caption = row.Caption;
    t.PreCode = row.PreCode;
    t.Format = row.Format;
    t.ParentPath = row.ParentPath;
    t.RptFileName = row.RptFileName;
    t.HeadTable = GetOrderTableName(t.OrderType);
    t.LineTable = GetOrderDetailTableName(t.OrderType);
    t.PropType = GetPropType(t.OrderType);
    if (t.ChildGridType == 0)
        t.ChildGridType = -1; // the lines are written whatever the definition says of their grid
    return Result::Ok();
}

// Takes the first ten characters, so a date with a time gives its day; anything that is no real
// date gives an empty text, which the callers replace by today.
QString dateOnly(const QString& text)
{
    const QString d = text.trimmed().left(10);
    return QDate::fromString(d, QStringLiteral("yyyy-MM-dd")).isValid() ? d : QString();
}

} // namespace

// Every number other than 1404 is taken as the payment side, so a caller must make sure it has one
// of the two lists before asking.
PaySide PaySideOf(long msgID)
{
    PaySide s;
    if (msgID == 1404) {
        s.receipt = true;
        s.listedType = 41;
        s.newType = 81;
        s.partyKey = QStringLiteral("Customer");
        s.word = QStringLiteral("收款");
    } else {
        s.receipt = false;
        s.listedType = 31;
        s.newType = 71;
        s.partyKey = QStringLiteral("Vender");
        s.word = QStringLiteral("付款");
    }
    return s;
}

void ShowOpenAmounts(grid::GridModel& g)
{
    const int flag = g.ColIndex(paycol::SFKFlag);
    if (flag >= 0)
        g.SetColHidden(flag, false);
    const int wsf = g.ColIndex(paycol::WSFMoney);
    const int total = g.ColIndex(paycol::TotalPrice), ysf = g.ColIndex(paycol::YSFMoney),
              yt = g.ColIndex(paycol::YTMoney), yusfk = g.ColIndex(paycol::YUSFK);
    // Works out the open amount again from its parts and overwrites the column, whatever the query
    // delivered. Totals rows are skipped, as they are no bills, and each tick starts cleared.
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        if (g.IsTotalsRow(r))
            continue;
        if (wsf > 0) {
            const double open =
                money(cellNumber(g, r, total) - cellNumber(g, r, ysf) - cellNumber(g, r, yt) - cellNumber(g, r, yusfk));
            g.SetTextMatrix(r, wsf, rt::NumText(open));
            if (open > 0)
                g.SetCell(grid::cpBackColor, kOpenAmountColor, r, wsf);
        }
        if (flag > 0)
            g.SetCellChecked(r, flag, false);
    }
}

PayEdit CheckPayAmount(const QString& typed, double open)
{
    PayEdit e;
    // Rounded before any test, so an entry too small to survive the rounding counts as 0 and
    // clears the cell instead of being accepted.
    const double v = money(rt::Val(typed));
    // Comes before the test for an empty entry, so on a bill with nothing open even an emptied
    // cell gets the message.
    if (open <= 0) {
        e.kind = PayEdit::Clear;
        e.message = QStringLiteral("无未收付款金额不能收付！");
        return e;
    }
    if (typed.trimmed().isEmpty() || v == 0) {
        e.kind = PayEdit::Clear;
        return e;
    }
    if (v < 0) {
        e.kind = PayEdit::Refuse;
        e.message = QStringLiteral("收付款金额必须大于0，请重新输入！");
        return e;
    }
    // Paying in part is allowed. With 550 open, 550 and 200 are accepted, 600 is refused and -5
    // was refused above.
    if (v > money(open)) {
        e.kind = PayEdit::Refuse;
        e.message = QStringLiteral("收付款金额不能大于未收付金额，请重新输入！");
        return e;
    }
    e.kind = PayEdit::Accept;
    e.amountText = rt::NumText(v);
    return e;
}

// A tick means paying all that is open: with 550 open the amount becomes 550. Taking the tick away
// clears the amount without a message, whatever is open.
PayEdit CheckPayTick(bool ticked, double open)
{
    PayEdit e;
    if (!ticked) {
        e.kind = PayEdit::Clear;
        return e;
    }
    if (open <= 0) {
        e.kind = PayEdit::Refuse;
        e.message = QStringLiteral("无未收付款金额不能收付！");
        return e;
    }
    e.kind = PayEdit::Accept;
    e.amountText = rt::NumText(money(open));
    return e;
}

// The amount decides whether a row is taken, not the tick. The first negative amount stops the
// reading with an error, and marked may then hold the rows before it, so use the list only when
// the result is Ok.
Result ReadPayRows(const grid::GridModel& g, const PaySide& side, QList<PayRow>& marked)
{
    marked.clear();
    const int code = g.ColIndex(paycol::Code), party = g.ColIndex(side.partyKey),
              amount = g.ColIndex(paycol::BCSFMoney);
    // Only these three columns are required. The others looked up below may be missing and then
    // read as 0 or empty.
    for (const auto& [col, key] : {std::pair{code, paycol::Code}, std::pair{party, side.partyKey},
                                   std::pair{amount, paycol::BCSFMoney}})
        if (col <= 0)
            return Result::Fail(QStringLiteral("列表没有[%1]列，无法生成%2单").arg(key, side.word));
    const int partyCode = g.ColIndex(paycol::CustomerCode), total = g.ColIndex(paycol::TotalPrice),
              ysf = g.ColIndex(paycol::YSFMoney), yt = g.ColIndex(paycol::YTMoney),
              yusfk = g.ColIndex(paycol::YUSFK), wsf = g.ColIndex(paycol::WSFMoney);
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        if (g.IsTotalsRow(r))
            continue;
        const double v = money(cellNumber(g, r, amount));
        if (v < 0)
            return Result::Fail(QStringLiteral("单据[%1]的本次%2金额[%3]小于0，请重新输入！")
                                    .arg(cellText(g, r, code).trimmed(), side.word, rt::NumText(v)));
        if (v == 0)
            continue;
        PayRow p;
        p.row = r;
        p.code = cellText(g, r, code).trimmed();
        p.party = cellText(g, r, party);
        p.partyCode = cellText(g, r, partyCode).trimmed();
        p.totalPrice = cellNumber(g, r, total);
        p.ysf = cellNumber(g, r, ysf);
        p.yt = cellNumber(g, r, yt);
        p.yusfk = cellNumber(g, r, yusfk);
        p.wsf = cellNumber(g, r, wsf);
        p.amount = v;
        marked << p;
    }
    return Result::Ok();
}

// Rows with a party code are grouped by the code alone, so differing names under one code still
// join and the first name is kept. Rows without a code are grouped by name, apart from all groups
// that have one. Amounts 100 for A01, 50 for a party X without a code and 200 for A01 give the
// groups A01 with 300 and X with 50, in order of first appearance.
QList<PayGroup> GroupPayRows(const QList<PayRow>& marked)
{
    QList<PayGroup> groups;
    for (const PayRow& p : marked) {
        const auto same = [&](const PayGroup& g) {
            return p.partyCode.isEmpty() ? g.partyCode.isEmpty() && g.party == p.party : g.partyCode == p.partyCode;
        };
        auto it = std::find_if(groups.begin(), groups.end(), same);
        if (it == groups.end()) {
            PayGroup g;
            g.partyCode = p.partyCode;
            g.party = p.party;
            groups << g;
            // Appending can move the list's storage, so the iterator is taken anew before it is
            // used.
            it = groups.end() - 1;
        }
        it->rows << p;
        it->total = money(it->total + p.amount);
    }
    return groups;
}

double PayTotal(const QList<PayGroup>& groups)
{
    double t = 0;
    for (const PayGroup& g : groups)
        t = money(t + g.total);
    return t;
}

QString PayQuestion(const PaySide& side, double total)
{
    return QStringLiteral("本次") + side.word + QStringLiteral("额为:") + rt::NumText(total) + QStringLiteral("是否确认") +
           side.word + QStringLiteral("？");
}

QString PayGuidance(const PaySide& side)
{
    return QStringLiteral("请设置需要") + side.word +
           QStringLiteral("的内容，单击【收付款】列标志进行收付款操作,也可以在【本次收付款金额】直接输入") + side.word +
           QStringLiteral(" 金额");
}

QString PayDoneQuestion(const PaySide& side)
{
    return QStringLiteral("已经成功生成") + side.word + QStringLiteral("单，是否查看生成的") + side.word +
           QStringLiteral("单");
}

// Walks from the end past the parties whose bill failed. Null means that no bill was stored at
// all.
clsOrderPtr PayBuildOutcome::Last() const
{
    for (auto it = parties.crbegin(); it != parties.crend(); ++it)
        if (it->bill)
            return it->bill;
    return nullptr;
}

int PayBuildOutcome::Failed() const
{
    return int(std::count_if(parties.begin(), parties.end(), [](const PayBuilt& b) { return !b.result.ok; }));
}

// Names the party, or its code when the name is empty, with the reason for each failure. The parts
// are separated by a carriage return, not a line feed.
QString PayBuildOutcome::FailureText(const PaySide& side) const
{
    QStringList lines;
    for (const PayBuilt& b : parties)
        if (!b.result.ok)
            lines << partyWord(side) + QStringLiteral("[") + (b.party.isEmpty() ? b.partyCode : b.party) +
                         QStringLiteral("]的") + side.word + QStringLiteral("单未能生成：") +
                         (b.result.reason.isEmpty() ? QStringLiteral("数据库操作失败") : b.result.reason);
    return lines.join(QStringLiteral("\r"));
}

namespace {

// One group's bill; taken gets every number the numbering gave out for it.
Result buildOne(db::Connection& c, const PaySide& side, const PayGroup& group, const QString& dateText,
                clsOrderPtr& made, QStringList& notices, QStringList& taken)
{
    // Cleared first and set only at the very end, so any early return leaves the caller without a
    // bill.
    made.reset();
    if (group.rows.isEmpty() || group.total <= 0)
        return Result::Fail(QStringLiteral("没有需要%1的单据").arg(side.word));
    BillType type;
    if (Result r = newBillType(side.newType, type); !r)
        return r;

    // The header is the first source bill's, as stored.
    const PayRow& first = group.rows.first();
    // The whole header is loaded because the new bill starts as a copy of it: whatever is not
    // overwritten further down comes from the first source bill.
    clsOrder src;
    src.Code = first.code;
    bool found = false;
    if (Result r = GetOrderInfo(c, src, side.listedType, found); !r)
        return r;
    if (!found)
        return Result::Fail(QStringLiteral("单据[%1]已不存在，可能已被其他用户删除").arg(first.code));

    // Every source as stored now, with what is open of it.
    BillContent doc;
    doc.Columns = lineColumns();
    doc.FixedColumns = 0;
    QStringList seen;
    for (const PayRow& p : group.rows) {
        // Each amount is compared with the full open amount of its bill. Two rows of 300 for the
        // same bill with 500 open would each pass alone and together pay 600, so a repeated bill
        // is refused.
        if (seen.contains(p.code))
            return Result::Fail(QStringLiteral("单据[%1]在列表中出现了两次，无法生成%2单").arg(p.code, side.word));
        seen << p.code;
        StoredSource s;
        if (Result r = readSource(c, side, p.code, s, found); !r)
            return r;
        if (!found)
            return Result::Fail(QStringLiteral("单据[%1]已不存在，可能已被其他用户删除").arg(p.code));
        if (s.flagE <= -1)
            return Result::Fail(QStringLiteral("单据[%1]已经作废，不能%2").arg(p.code, side.word));
        // The list may be older than the bill. If its party was changed meanwhile, the amount
        // would be booked to the wrong one. Groups without a party code have nothing to compare
        // and skip this.
        if (!group.partyCode.isEmpty() && s.partyCode.trimmed() != group.partyCode)
            return Result::Fail(QStringLiteral("单据[%1]的%2已改为[%3]，请重新查找").arg(p.code, partyWord(side), s.party));
        // Measured against the bill as stored now, not as listed. If the list showed 500 open and
        // 300 was paid since, a request for 500 meets an open amount of 200 and fails.
        if (p.amount > s.Open())
            return Result::Fail(QStringLiteral("单据[%1]的本次%2金额[%3]大于未%4金额[%5]，请重新查找")
                                    .arg(p.code, side.word, rt::NumText(p.amount), side.word.left(1),
                                         rt::NumText(s.Open())));
        BillLine line;
        line.fee = std::make_shared<clsFee>();
        line.fee->RelBillCode = p.code;
        line.fee->RelOrderType = side.listedType;
        line.fee->RelBillDate = s.billDate;
        line.fee->RelTotalPrice = s.total;
        line.fee->YSFMoney = s.ysf;
        line.fee->WSFMoney = s.Open();
        line.fee->BCSFMoney = p.amount;
        const QString date = dateOnly(s.billDate).isEmpty() ? QDate::currentDate().toString(Qt::ISODate) : s.billDate;
        // One cell for each name in lineColumns, in the same order. The fee object above carries
        // the same amounts as numbers.
        line.cells = {p.code,
                      date,
                      rt::NumText(s.total),
                      QString::number(side.listedType),
                      rt::NumText(s.ysf),
                      rt::NumText(s.Open()),
                      rt::NumText(p.amount)};
        doc.Lines.push_back(std::move(line));
    }

    const QString day = dateOnly(dateText).isEmpty() ? QDate::currentDate().toString(Qt::ISODate) : dateOnly(dateText);
    clsOrderPtr n = src.Clone();
    n->ID = 0;
    // A bill dated today also gets the time of day, while one for another day carries the date
    // alone, since the present time says nothing about that day.
    n->BillDate = day == QDate::currentDate().toString(Qt::ISODate)
                      ? QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                      : day;
    n->BillMan = LoginUser().UserName;
    if (side.receipt)
        n->InAccount = QStringLiteral("现金");
    else
        n->OutAccount = QStringLiteral("现金");
    // src is still needed after the copy: for the party code of a group that has none, and for the
    // number the new bill refers back to.
    n->CustomerCode = group.partyCode.isEmpty() ? src.CustomerCode : group.partyCode;
    n->SetOrderType(side.newType);
    n->InOutType = type.InOutType;
    n->SKType = 0;
    n->OrderCaption = type.Caption;
    n->OldCode = src.Code;
    n->Remark = QStringLiteral("直接生成[") + src.Code + QStringLiteral("]");
    n->TotalPrice = group.total;
    n->RealSFMoney = group.total;
    // The copied header may carry the source's audit state, so both flags are set back and the new
    // bill starts unaudited and not void.
    n->CheckFlag = 0;
    n->FlagE = 0;

    OrderCodeRequest req;
    req.isBill = true;
    req.orderType = side.newType;
    req.preCode = type.PreCode;
    req.format = type.Format;
    req.date = day;
    req.userID = LoginUser().UserID;
    QString code;
    // The number is taken only after every source has passed its checks, so a refused group uses
    // none up. An Ok result with an empty number is still treated as a failure.
    if (Result r = TakeOrderCode(&c, req, code); !r)
        return r;
    if (code.isEmpty())
        return Result::Fail(QStringLiteral("无法取得%1单的单据编号").arg(side.word));
    n->Code = code;
    // Noted before the save, so that the number can be given back even when the save fails.
    taken << code;
    // The lines were made before the number was known and need it now, ahead of the save.
    for (BillLine& l : doc.Lines)
        l.fee->BillCode = code;
    doc.Order = n;

    // The bill form's save: header, lines, the sources' received or paid
    // amounts and the party's totals, inside the caller's transaction.
    BillWriteOutcome out;
    const Result r = SaveNewBill(c, type, 0, false, doc, out);
    // n is the same object as doc.Order, so a number changed by the save shows up here. This runs
    // before the result is tested, because a failed save may have taken a second number too.
    if (!taken.contains(n->Code))
        taken << n->Code; // renumbered by the save
    if (!r)
        return r;
    notices += out.notices;
    made = doc.Order;
    return Result::Ok();
}

// The numbers a build took go back: the stored bill holds its own now, the
// others were never stored.
void releaseTaken(db::Connection& c, long type, const QStringList& taken)
{
    OrderCodeRequest req;
    req.isBill = true;
    req.orderType = type;
    for (const QString& code : taken)
        ReleaseOrderCode(&c, req, code);
}

} // namespace

// Builds a single bill without opening a transaction, so the caller must run it inside one:
// otherwise the locks on the sources end at once and a failure part way could leave part of the
// work stored.
Result BuildPayBill(db::Connection& c, const PaySide& side, const PayGroup& group, const QString& dateText,
                    clsOrderPtr& made, QStringList& notices)
{
    QStringList taken;
    const Result r = buildOne(c, side, group, dateText, made, notices, taken);
    if (!r)
        made.reset();
    return r;
}

PayBuildOutcome BuildPayBills(db::Connection& c, const PaySide& side, const QList<PayGroup>& groups,
                              const QString& dateText)
{
    PayBuildOutcome out;
    for (const PayGroup& g : groups) {
        PayBuilt b;
        b.partyCode = g.partyCode;
        b.party = g.party;
        clsOrderPtr made;
        QStringList notices, taken;
        // Each group has a transaction of its own. If the second of three parties fails, the first
        // stays stored and the third is still tried.
        b.result = RunBillTransaction(c, [&] { return buildOne(c, side, g, dateText, made, notices, taken); });
        // Runs after the transaction has ended, for success and failure alike.
        releaseTaken(c, side.newType, taken);
        // The bill and its notices are passed on only when the whole transaction succeeded.
        // buildOne may already have set made when the transaction then fails to complete, and that
        // bill was not stored.
        if (b.result.ok) {
            b.bill = made;
            out.notices += notices;
        }
        // Failed groups are added as well, with a null bill, since Failed and FailureText read
        // their results from this list.
        out.parties << b;
    }
    return out;
}
