#pragma once
// Printed batches of asset documents. The operator selects up to eight rows
// of an asset-document grid and prints them on one form; rows go on one form
// only when their approval is concluded and they agree in kind, department,
// in/out state, funding subject, funding management department, asset
// source and flow code (CheckSelection). A batch is named by its flow code
// CWCode: the first print of rows makes a batch row in Equip_LSM (its ID as
// text is the code) with the totals of the whole batch, and writes the code
// into every row of the batch; printing them again reuses it (PrintBatch).
// The printed form shows the batch row with every document carrying its code
// (OpenBatch).
//
// The grid types, the view the form reads and the table that keeps the code:
//
//   5101, 5106  v_EquipMentEx  EquipMent    approval required (5101 also the
//                                           direct-use and fixed-asset rules,
//                                           funding management department)
//   5102, 5103  v_Equip_ZCIO   Equip_ZCIO   approval required
//   5105        v_Equip_ZCCZ   Equip_ZCCZ   approval required
//   5107        v_Equip_ZCBG   Equip_ZCBG   old departments kept in the batch
//   6094        Equip_FS       Equip_FS     printed with AmountDJ = AmountEx
//
// Refusals come back as a failed Result whose reason is the message the
// operator reads; nothing is written then.
#include "core/Result.h"
#include "platform/db/Recordset.h"
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace db { class Connection; }

namespace equipprint {

struct DocKind {
    long gridType = 0;
    QString view;      // the rows printed
    QString table;     // the rows that receive the flow code
    bool approval = false;
};
// The kind of a grid type; none for a grid type that prints no asset documents.
std::optional<DocKind> DocKindOf(long gridType);

// The name of the stock goods direct-use form, and the word that marks a
// fixed-asset form, compared with the base name of the template chosen.
inline constexpr char16_t kDirectUseForm[] = u"库存物资直接领用单";
inline constexpr char16_t kFixedAssetWord[] = u"固定资产";

// One selected row: its cells by column key as the grid shows them (keys in
// any letter case); a key that is not there is a column the grid lacks.
struct DocRow {
    QHash<QString, QString> cells; // lower-case keys
    void Set(const QString& key, const QString& text) { cells.insert(key.toLower(), text); }
    bool Has(const QString& key) const { return cells.contains(key.toLower()); }
    QString Text(const QString& key) const { return cells.value(key.toLower()); }
};

// What passed the rules: the flow code the rows carry (empty: none yet), the
// rows' IDs and the assets they belong to (ObjID, when the grid has it), in
// the order the rows were selected.
struct Selection {
    long gridType = 0;
    QString flowCode;
    QList<qlonglong> ids;
    QList<qlonglong> assets;
};

// The rules of one form over the selected rows in their order. templateBase
// is the base name of the template (no folder, no extension). A grid that
// lacks the ID column, or the approval state where it is required, fails
// with a reason naming the column.
Result CheckSelection(long gridType, const QList<DocRow>& rows, const QString& templateBase, Selection& out);

// The totals of a batch, over every row of it.
struct BatchTotals {
    int rows = 0;
    double amount = 0, price = 0;
    double price1 = 0, price11 = 0, price12 = 0; // source 上级调拨; with LYType 供应部队, with another
    double price2 = 0, price21 = 0, price22 = 0; // source 本级自筹; likewise
    // The batch's values; where its rows differ, the distinct values joined by ",".
    QString equipAddType, lyType, department, useDepartment, accountType, lbSubject;
    QString oldDepartment, oldUseDepartment; // 5107 only
};
Result ReadBatchTotals(db::Connection& c, const DocKind& kind, const QList<qlonglong>& ids, BatchTotals& out);

// Makes the batch row for the rows (none of which may carry a flow code yet)
// and codes them, in one transaction: the row's own key is the flow code.
// sys, when given, is where the grid type's DBTblList row (its Caption)
// is read. Fails, leaving nothing behind, when a row is missing, when a row
// is coded already (by another print meanwhile) or when a statement fails.
Result BuildEquipLSM(db::Connection& c, db::Connection* sys, const QString& userName, long gridType,
                     const QList<qlonglong>& ids, QString& flowCode);

// The print of a selection that passed the rules, in one transaction: the
// flow code the rows carry in the database (all the same, or none: then a
// new batch), written back into sel.flowCode, and the quantities of their
// assets recomputed. Rows of which some carry a flow code and some another
// or none are refused with the flow-code message.
Result PrintBatch(db::Connection& c, db::Connection* sys, const QString& userName, Selection& sel);

// The record sets of the printed form: the batch row, and every document
// carrying the code, ordered by department and funding subject.
Result OpenBatch(db::Connection& c, long gridType, const QString& flowCode, db::RecordsetPtr& main,
                 db::RecordsetPtr& sub);

} // namespace equipprint
