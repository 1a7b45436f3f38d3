#pragma once
// The fee line record: one line of a money bill (a receipt, a payment, any
// bill whose lines are amounts), optionally settling a source bill. It moves
// to and from the current row of a fee line record set by column name.
// Serial raises rt::Error to the caller when a column refuses a value.
#include <QString>
#include <memory>

namespace db { class Recordset; }

class clsFee {
public:
    long ID = 0;
    QString BillCode;
    QString RelBillCode;     // the source bill settled; empty when none
    QString RelBillDate;
    double RelTotalPrice = 0;
    long RelOrderType = 0;
    double YSFMoney = 0;
    double WSFMoney = 0;
    double YTMoney = 0;
    double BCSFMoney = 0;    // received or paid with this line
    double BCJHMoney = 0;
    QString Remark;
    QString Memos;
    QString FeeType;
    QString FeeName;

    void Serial(bool bLoad, db::Recordset& rs);
};

using clsFeePtr = std::shared_ptr<clsFee>;
