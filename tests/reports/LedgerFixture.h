#pragma once
// The stock bills the tests of the stock ledger, stock by month and stock
// structure run over, one line each, written straight into the open set:
// goods A (receipts, a sale, a sales return, a purchase return, a void bill,
// a line in another warehouse with a colour, a sale after March), B (no
// unit; lines on the first and the last second of March), C (before March
// and in another warehouse in it), D (before March only, also in 2025) and
// E (in and out again in 2027). Line values: SumP = Amount * CostPrice,
// SumCess = SumP / 10.
#include "bills/BillTestSupport.h"
#include <vector>

namespace ledgertest {

using billtest::Db;
using billtest::Exec;

struct Line {
    const char* code;
    const char* date;
    int type;
    const char* caption;
    const char* customer;
    const char* vender;
    int flagE;
    const char* ck;
    const char* goods;
    const char* unit;   // nullptr: Null
    const char* xh;     // nullptr: Null
    const char* color;  // nullptr: Null
    double amount;
    int io;
    double cost, price, origin;
};

// The bills of the fixture, one line each. The ledger's period is March 2026.
inline const std::vector<Line>& Lines()
{
    static const std::vector<Line> lines{
        {"B1", "2026-02-10 09:00:00", 31, "采购入库", nullptr, "V1", 0, "仓1", "A", "个", nullptr, nullptr, 10, 1, 5, 6, 7},
        {"B2", "2026-03-05 10:00:00", 41, "销售出库", "K1", nullptr, 0, "仓1", "A", "个", nullptr, nullptr, 4, -1, 5, 9, 10},
        {"B3", "2026-03-10 10:00:00", 42, "销售退货", "K1", nullptr, 0, "仓1", "A", "个", nullptr, nullptr, 1, 1, 5, 9, 10},
        {"B4", "2026-03-12 10:00:00", 31, "采购入库", nullptr, "V1", -1, "仓1", "A", "个", nullptr, nullptr, 100, 1, 5, 6, 7},
        {"B5", "2026-03-20 10:00:00", 31, "采购入库", nullptr, "V1", 0, "仓2", "A", "个", nullptr, "红", 2, 1, 5, 6, 7},
        {"B6", "2026-03-25 10:00:00", 33, "采购退货", nullptr, "V1", 0, "仓1", "A", "个", nullptr, nullptr, 1, -1, 5, 6, 7},
        {"B7", "2026-04-02 10:00:00", 41, "销售出库", "K1", nullptr, 0, "仓1", "A", "个", nullptr, nullptr, 3, -1, 5, 9, 10},
        {"B8", "2026-03-01 00:00:00", 31, "采购入库", nullptr, "V1", 0, "仓2", "B", nullptr, "X1", nullptr, 3, 1, 2, 3, 3},
        {"B9", "2026-03-31 23:59:59", 41, "销售出库", "K1", nullptr, 0, "仓2", "B", nullptr, "X1", nullptr, 1, -1, 2, 4, 4},
        {"B10", "2026-01-15 09:00:00", 31, "采购入库", nullptr, "V1", 0, "仓1", "C", "个", nullptr, nullptr, 2, 1, 1, 1, 1},
        {"B11", "2026-03-15 09:00:00", 31, "采购入库", nullptr, "V1", 0, "仓2", "C", "个", nullptr, nullptr, 1, 1, 1, 1, 1},
        {"B12", "2026-01-20 09:00:00", 31, "采购入库", nullptr, "V1", 0, "仓1", "D", "个", nullptr, nullptr, 5, 1, 1, 1, 1},
        {"B13", "2025-12-20 09:00:00", 31, "采购入库", nullptr, "V1", 0, "仓1", "D", "个", nullptr, nullptr, 7, 1, 1, 1, 1},
        {"B14", "2027-02-01 09:00:00", 31, "采购入库", nullptr, "V1", 0, "仓1", "E", "个", nullptr, nullptr, 1, 1, 1, 1, 1},
        {"B15", "2027-03-01 09:00:00", 41, "销售出库", "K1", nullptr, 0, "仓1", "E", "个", nullptr, nullptr, 1, -1, 1, 1, 1},
    };
    return lines;
}

inline QVariant text(const char* t)
{
    return t ? QVariant(QString::fromUtf8(t)) : QVariant(QMetaType(QMetaType::QString));
}

inline bool Fill()
{
    if (!Db().BeginTrans())
        return false;
    long id = 0;
    for (const Line& l : Lines()) {
        ++id;
        const QDateTime at = QDateTime::fromString(QString::fromLatin1(l.date), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const double sumP = l.amount * l.cost;
        if (!Exec(QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, OrderCaption, Code, BillDate, FlagE, Customer, Vender) "
                                 "Values (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {qlonglong(id), l.type, text(l.caption), text(l.code), at, l.flagE, text(l.customer), text(l.vender)}) ||
            !Exec(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CKName, CLCode, CLName, Unit, XHType, Color, Amount, "
                                 "IOType, CostPrice, Price, OriginPrice, SumP, SumCess, EditFlag) "
                                 "Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                  {qlonglong(id), text(l.code), text(l.ck), text(l.goods), QStringLiteral("商品") + QString::fromUtf8(l.goods),
                   text(l.unit), text(l.xh), text(l.color), l.amount, l.io, l.cost, l.price, l.origin, sumP, sumP / 10})) {
            Db().RollbackTrans();
            return false;
        }
    }
    return Db().CommitTrans();
}

} // namespace ledgertest
