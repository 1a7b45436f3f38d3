#pragma once
// What the approval of equipment records and sheets adds to the flows, keyed
// by the record's table identifier: the checks before a submission and
// before the final pass, the effects of a concluded approval on the register
// (EquipMent), its units (Equip_MX) and the bills (JXC_Order, JXC_IOCK
// count as audited), and the recomputation of one equipment's totals from
// its sheets (v_Equip_ZCIO in and out sheets, v_Equip_ZCBG changes,
// v_Equip_ZCCZ disposals, Equip_FS sheet lines).
#include "core/Result.h"
#include <QString>
#include <QVariantMap>
#include <functional>

namespace db { class Connection; }

namespace approval {

// One record's row as read: values by lower-case column name.
struct RecordRow {
    QVariantMap values;
    bool Has(const QString& column) const { return values.contains(column.toLower()); }
    QString Text(const QString& column) const;
    double Number(const QString& column) const;
};
// The record's row of the table; fails when the table name is no plain
// identifier, the statement fails or there is no such row.
Result ReadRecord(db::Connection& c, const QString& table, long recordID, RecordRow& row);

// The unit identifiers of a sheet's MXList ("12,13", ",12,13", " 12 , 13 "):
// whole numbers, each once, in their order. An entry that is no whole
// number fails, naming it.
Result ParseMXList(const QString& list, QList<qlonglong>& ids);

// True when the record may be submitted; asks or tells the operator itself
// when it refuses (5101 confirms the quantity and value, 5301 its units,
// 5303 the quantity and warehouses of an out sheet).
bool CheckEquipSubmit(db::Connection& c, long tableID, const RecordRow& record);
// True when the last step may pass the record (5101 and 5106 their required
// layout fields, read from sys; 5303 its receiving warehouse); tells the
// operator itself when it refuses.
bool CheckEquipAuthEnd(db::Connection& c, db::Connection* sys, long tableID, const RecordRow& record);
// The effects of a concluded approval, on c inside the approval's
// transaction; a failing statement fails the whole. A contract payment
// record (table 4249, HT_FKB) goes to the payment hook with its contract
// (the row's ObjID, 0 when the row is gone).
Result SaveAuthInfoOneAfter(db::Connection& c, long tableID, const QString& table, long recordID);

// What the contract module does when a payment record's approval concluded:
// the contract's totals, on c inside the approval's transaction; its failure
// fails the approval. Installed by that module (empty: nothing is done).
using PaymentConcludedHook =
    std::function<Result(db::Connection& c, long contractID, const QString& table, long recordID)>;
void InstallPaymentConcluded(PaymentConcludedHook hook);

// The totals of one equipment from its sheets.
struct EquipTotals {
    double in = 0, out = 0, stock = 0, change = 0, disposal = 0, lines = 0;
    double inReal = 0, outReal = 0;
};
// Recomputes the equipment's totals. With excludedSheet 0 the register row
// is written whole again (AmountIn, AmountOut, AmountInReal, AmountOutReal,
// AmountKC, AmountBG, AmountCZ, AmountHB, Amount, SumP). With a sheet being
// edited (excludedSheet above 0, of the kind tableID) only the totals of all
// other sheets are given back, to check the sheet's new quantity against,
// and nothing is written.
Result CalcEquipSBAmount(db::Connection& c, long equipID, long tableID, long excludedSheet, EquipTotals& totals);

} // namespace approval
