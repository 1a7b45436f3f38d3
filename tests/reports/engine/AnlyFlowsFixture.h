#pragma once
// The bills of the purchase and sales analyses' tests (2026), written
// straight into the open set: a goods under two units, a goods whose name is
// Null on one line and empty on another, purchase receipts (31), a purchase
// return (33), a cash purchase (36), sales issues (41) with a negative line
// (a credit note), a sales return (42), void bills and a void line, a
// transfer (57), and lines on 1 April at midnight.
#include "bills/BillTestSupport.h"
#include <QDateTime>
#include <optional>

namespace flowstest {

using billtest::Db;
using billtest::Exec;

struct Bill {
    long id;
    long type;
    const char* code;
    const char* date;
    long flagE;
    const char* vender;
    const char* customer;
};

struct Line {
    long id;
    const char* bill;
    const char* goods;
    std::optional<QString> name; // nullopt: Null
    const char* unit;
    double amount;
    double price;
    double sumP;
    long ioType;
    long editFlag = 0;
};

// The bills of the fixture (2026). Purchases: receipts 31, a return 33, a
// cash purchase 36; sales: issues 41, a return 42; a transfer 57.
inline bool fixture()
{
    const QList<Bill> bills{
        {1, 31, "P1", "2026-02-10 09:00:00", 0, "V1", nullptr},
        {2, 31, "P2", "2026-03-01 00:00:00", 0, "V2", nullptr},
        {3, 33, "P3", "2026-03-15 10:00:00", 0, "V1", nullptr},
        {4, 36, "P4", "2026-03-31 23:00:00", 0, "V3", nullptr},
        {5, 31, "P5", "2026-03-10 10:00:00", -1, "V4", nullptr}, // void
        {6, 31, "P6", "2026-04-01 00:00:00", 0, "V1", nullptr},
        {8, 31, "P8", "2026-03-12 10:00:00", 0, "V1", nullptr},
        {11, 41, "S1", "2026-02-20 10:00:00", 0, nullptr, "C1"},
        {12, 41, "S2", "2026-03-05 10:00:00", 0, nullptr, "C2"},
        {13, 42, "S3", "2026-03-20 10:00:00", 0, nullptr, "C1"},
        {14, 41, "S4", "2026-03-25 10:00:00", 0, nullptr, "C2"}, // a credit note: a negative line
        {15, 41, "S5", "2026-03-06 10:00:00", -1, nullptr, "C3"}, // void
        {16, 41, "S6", "2026-04-01 00:00:00", 0, nullptr, "C1"},
        {17, 41, "S7", "2026-02-21 10:00:00", 0, nullptr, "C1"},
        {21, 57, "T1", "2026-03-07 10:00:00", 0, nullptr, nullptr},
    };
    const QString jia = QStringLiteral("甲");
    const QList<Line> lines{
        {1, "P1", "A", jia, "个", 10, 5, 50, 1},
        {2, "P1", "B", std::nullopt, "个", 4, 2.5, 10, 1},
        {3, "P2", "A", jia, "个", 6, 7, 42, 1},
        {4, "P2", "A", jia, "箱", 1, 50, 50, 1},
        {5, "P2", "A", jia, "个", 50, 1, 50, 1, -1}, // a void line
        {6, "P3", "A", jia, "个", 2, 5, 10, -1},
        {7, "P4", "A", jia, "个", 4, 7, 28, 1},
        {8, "P5", "A", jia, "个", 100, 99, 9900, 1},
        {9, "P6", "A", jia, "个", 1, 3, 3, 1},
        {10, "P8", "A", jia, "个", 2, 4, 8, 1},
        {11, "S1", "A", jia, "个", 3, 9, 27, -1},
        {12, "S1", "B", std::nullopt, "个", 2, 4, 8, -1},
        {13, "S2", "A", jia, "个", 5, 10, 50, -1},
        {14, "S3", "A", jia, "个", 1, 10, 10, 1},
        {15, "S4", "A", jia, "个", -1, 10, -10, -1},
        {16, "S5", "A", jia, "个", 100, 10, 1000, -1},
        {17, "S6", "A", jia, "个", 2, 12, 24, -1},
        {18, "S7", "B", QString(), "个", 1, 4, 4, -1},
        {21, "T1", "A", jia, "个", 20, 7, 140, -1},
    };
    if (!Db().BeginTrans())
        return false;
    for (const Bill& b : bills) {
        const QVariant vender = b.vender ? QVariant(QString::fromLatin1(b.vender)) : QVariant();
        const QVariant customer = b.customer ? QVariant(QString::fromLatin1(b.customer)) : QVariant();
        if (!Exec(QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code, BillDate, FlagE, Vender, Customer) "
                                 "Values (?, ?, ?, ?, ?, ?, ?)"),
                  {qlonglong(b.id), qlonglong(b.type), QString::fromLatin1(b.code),
                   QDateTime::fromString(QString::fromLatin1(b.date), QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                   qlonglong(b.flagE), vender, customer}))
            return false;
    }
    for (const Line& l : lines) {
        // The cost of a stock-in line is its price.
        if (!Exec(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CKName, CLCode, CLName, Unit, Amount, Price, "
                                 "CostPrice, SumP, IOType, EditFlag) Values (?, ?, '总仓', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {qlonglong(l.id), QString::fromLatin1(l.bill), QString::fromLatin1(l.goods),
                   l.name ? QVariant(*l.name) : QVariant(), QString::fromUtf8(l.unit), l.amount, l.price, l.price, l.sumP,
                   qlonglong(l.ioType), qlonglong(l.editFlag)}))
            return false;
    }
    return Db().CommitTrans();
}

} // namespace flowstest
