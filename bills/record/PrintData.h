#pragma once
// The data a bill's print template takes: the header record set, the
// statement of the line record set and the named print parameters (vendor,
// customer, company information and, for an assembly bill, its product line).
//
// The bill form hands in what it shows (the record, its table names and the
// cells of its grids) instead of itself. Values that come from the bill or
// the operator are bound in the statements run here, and quoted
// (db::Connection::Quote) in the statement text handed back; table names
// are checked (db::IsSqlIdentifier) - a name that is no identifier gives no
// statement.
//
// Hospitality prints (message identifiers 1164, 1165, 1166, or a PrintHotel
// given) read the stay's values from a PrintHotel the caller fills; the
// hospitality billing does not exist yet, so no caller fills one today. The
// bill numbers of a stay (1166) are one parenthesised OR-list, so that the
// conditions beside it apply to every bill of the stay.
#include "bills/record/clsOrder.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>

namespace db { class Connection; class Recordset; }

// The values of a hospitality stay the hospitality prints read.
struct PrintHotel {
    QString Code;            // room, table or hand tag
    QString BillCode;        // its open bill
    QString BeginDate;
    QString ChildCodeList;   // GetChildCodeList
    long FlagF = 0;
    double TotalSumHK = 0, TotalPrice = 0, YJMoney = 0, DJQMoney = 0, BKZFMoney = 0, GZMoney = 0;
    double YHMoney = 0, SSMoney = 0, ZLMoney = 0;
    QStringList StayBills;   // the bill numbers of the stay (its bill list, column "BillCode")
    QStringList LineCodes;   // the line grid's "Code" cells
};

// What the print asks beside the bill: the form's message identifier, whether
// the bill was saved since the form opened, and in hospitality mode the
// form's working copy of the stay and the one it was opened with.
struct PrintSource {
    long MsgID = 0;
    bool Saved = false;
    const PrintHotel* Hotel = nullptr;        // hospitality mode when set
    const PrintHotel* CallerHotel = nullptr;  // may be null: Hotel stands in
};

// The header record set of the bill: the header row with the captions of its
// receipt, payment and return kinds (SKTypeEx, FKTypeEx, TKTypeEx, left
// joined: a kind Pub_SFType lacks gives an empty caption, the row stays);
// types 56 and the production and voucher tables (SC*, CW*) read the row
// alone. Null when the statement is refused (*why: the reason).
std::shared_ptr<db::Recordset> GetPrintOrderSql(db::Connection& c, const PrintSource& src, const clsOrder& order,
                                                const QString& headTable, long orderType, QString* why = nullptr);

// The statement text of the bill's line record set, for the caller to run on
// c. Goods lines carry SumHK and the group name; merge 1 gives one line per
// goods and price (SumHK, SumP and SumCess = the tax of the merged lines,
// Sum(Cess*Price*Amount)) and keeps the stock-out half of a transfer (57) and
// the components of an assembly bill (58). In hospitality mode unprintedOnly
// 1 keeps the lines not printed yet, group 1 orders by group.
QString GetPrintMtlSql(const db::Connection& c, const PrintSource& src, const clsOrder& order, long orderType,
                       const QString& lineTable, long merge, long unprintedOnly, long group);

// The print parameters, lower-case keys to values as text (Null: empty), in
// the order added.
using PrintParms = QList<std::pair<QString, QString>>;

// Fills parm anew: "v_" + every field of the bill's vendor row (Pub_Vender by
// Name, with CorpCode and CorpName), "c_" + every field of its customer row
// (Pub_Customer), "l_" + the Code of every Sys_Info row with its Cont, and for
// an assembly bill (58) "zz_" + every field of its product line (with SumHK)
// and "zz_zzcxtype" ("组装单" / "拆卸单"). An empty vendor or customer, or one
// without a row, adds nothing. A step that fails is logged ("mdlJXC",
// "BuildRptParm"); a missing field goes on with the next step, any other
// failure (a key twice, a refused statement) stops with the keys so far.
// True when every step ran.
bool BuildRptParm(db::Connection& c, PrintParms& parm, const clsOrder& order, long orderType, const QString& lineTable);
