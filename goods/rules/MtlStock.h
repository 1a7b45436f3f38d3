#pragma once
// Stock of goods per warehouse: the checks of bill lines against the stock,
// the stock rows (JXC_CKCJB) kept by every bill's change and rebuilt from
// the stock-moving lines, the stock texts beside a goods cell and the lines
// of a stock-count bill.
//
// One truth: the stock-moving lines of the view v_cjkc (stock bills that are
// not void; orders and void bills move nothing, see data/stock/schema.sql).
// JXC_CKCJB holds their balance per warehouse (CKName) and goods (CLCode),
// one row per pair, beside the goods' limits there (UpAmount, DownAmount,
// 0 = none). A save keeps the row by the change of its bill: what the bill's
// stored lines moved goes out before they stop counting, what its new lines
// move comes in as they are written, so at every step of the transaction the
// row equals Sum(Amount*IOType) over v_cjkc of the pair. The full sum stays
// as the rebuild (UpdateCkCLAmount pair by pair, RebuildStock for the set),
// which must agree with the kept rows. Figures are compared rounded to
// StockScale decimal places. A warehouse is named without blanks around it
// throughout: the line record stores CKName trimmed, and every function here
// trims the name it is given.
//
// Saving a bill (bill persistence), in ONE db::Transaction on the set's
// connection:
//   1. moves = the pairs of the bill's old stored lines (StockMovesOfBill,
//      read before they are deleted) and of its new lines (StockMovesOfLines);
//   2. LockStockRows(c, moves) - optional but recommended: takes the stock
//      rows in one fixed order before anything else, so two stations saving
//      bills of the same goods never deadlock;
//   3. TakeBillStockOut for the stored lines, delete them, write the new
//      ones and AddLineStock for each (the warehouse and direction it was
//      stored with); deleting or voiding the header takes the bill's stock
//      out the same way (bills/record/OrderStore.h);
//   4. CheckStockInTransaction(c, billCode, moves); when it fails, roll back
//      and only then show its reason (ui::MsgBox): no message box while the
//      transaction is open.
// Deleting or voiding a bill is the same with the old lines' pairs only.
//
// Nothing here commits, rolls back or opens a transaction of its own. The
// functions that write report failure through their Result (never an
// exception): the caller rolls back on !ok.
#include "core/Result.h"
#include "goods/line/clsMtl.h"
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

namespace rt { class Feedback; }

namespace db { class Connection; }
namespace grid { class GridModel; }

// Decimal places of stored quantities (NUMERIC(18,4)).
inline constexpr int StockScale = 4;
// A quantity at the stored scale.
double StockRound(double value);

// ---------------------------------------------------------------- pairs

// One warehouse and goods a bill moves (name and kind for the messages and
// the negative-stock rule: kinds 1, 2 and 6 are exempt).
struct StockMove {
    QString warehouse;
    QString code;
    QString name;
    int mtlType = 0;
};

// The pairs of the bill's stored stock-bill lines (JXC_IOCKCJB by BillCode:
// warehouse, goods, name, kind), each pair once. Empty on a failed read (ok
// false in *result when given).
QList<StockMove> StockMovesOfBill(db::Connection& c, const QString& billCode, Result* result = nullptr);
// The pairs of goods lines as they stand (each line's CKName, Code, Name,
// MtlType); lines without a code are left out.
QList<StockMove> StockMovesOfLines(const QList<clsMtlPtr>& lines);

// ------------------------------------------------ stock rows (in a transaction)

// Rebuilds the stock row of the line's goods in the warehouse (trimmed of
// blanks): stock = Sum(Amount*IOType) over v_cjkc of the pair; sets the
// line's CurCkSumAmount to it. Several rows of the pair collapse into the
// first one (lowest ID), which keeps the first non-zero UpAmount and
// DownAmount among them; a missing row is added with no limits. Amount is
// written at StockScale, GG "1". On the server the row is locked (FOR
// UPDATE) before the sum, so the figure includes what other stations
// committed. Runs on the caller's connection and transaction; a failure is
// returned (nothing is shown or logged), and the caller rolls back.
Result UpdateCkCLAmount(db::Connection& c, const QString& warehouse, clsMtl& line);
// The same on the open set's connection (gDbAdo()).
Result UpdateCkCLAmount(const QString& warehouse, clsMtl& line);

// What one bill moves of one pair.
struct StockShare {
    QString warehouse;
    QString code;
    double amount = 0; // Sum(Amount*IOType), at StockScale
};

// What the bill's stored lines move now (v_cjkc by BillCode), per pair; a
// pair the lines move by 0 in all is left out. Empty on a failed read (ok
// false in *result when given).
QList<StockShare> StockSharesOfBill(db::Connection& c, const QString& billCode, Result* result = nullptr);
// Adds sign x each share to the kept row of its pair, adding a missing row
// (no limits, holding the pair's balance from the stored bills) first; a
// positive sign means the shares count in the stored bills already (a header
// just written), a negative one that they still do (lines about to leave).
// Server: the rows are locked by the update itself.
Result ApplyStockShares(db::Connection& c, const QList<StockShare>& shares, int sign);
// Takes what the bill's stored lines move out of the kept rows: before the
// lines are deleted, voided or their header removed. PutBillStockIn adds it
// back: after a write that makes lines of the bill count (a header stored).
Result TakeBillStockOut(db::Connection& c, const QString& billCode);
Result PutBillStockIn(db::Connection& c, const QString& billCode);
// The stock of one line just stored under billCode into the kept row of its
// warehouse (trimmed) and goods: quantity is the line's Amount x IOType.
// Nothing is added when the bill's header does not count (no stock bill of
// that Code, or a void one), as v_cjkc does not count its lines.
Result AddLineStock(db::Connection& c, const QString& billCode, const QString& warehouse, const QString& code,
                    double quantity);
// Whether the bill's header counts in the stock as v_cjkc counts it (a
// stock bill of that Code, not void), asked once for all of its lines.
Result BillCountsInStock(db::Connection& c, const QString& billCode, bool& counts);
// AddLineStock with the header's test made already (BillCountsInStock, in
// the same transaction): nothing is added when it does not count.
Result AddLineStock(db::Connection& c, const QString& warehouse, const QString& code, double quantity,
                    bool headerCounts);

// Takes the stock rows of every pair (sorted by goods code, then warehouse; each
// pair once; names trimmed) for the rest of the caller's transaction,
// adding a missing row (no limits, Amount 0) first. A row another station
// adds at the same moment is taken as found (the unique index on CKName,
// CLCode decides). Kind 0: the write transaction already keeps every other
// writer out; the rows are only made sure of.
Result LockStockRows(db::Connection& c, const QList<StockMove>& moves);

// The check inside the saving (or deleting) transaction, after the bill's
// lines are written (or removed) and the kept rows follow them: locks the
// rows of the pairs given and of the pairs the bill's stored lines now move
// (StockMovesOfBill: both warehouses of a transfer), adding a missing row
// first as LockStockRows does (a row added here gets the pair's sum over
// v_cjkc), and reads each pair's kept row. When AllowZeroKC is 0 and a
// pair of a kind other than 1, 2 and 6 ends below zero, the Result fails
// with the negative-stock message of IsValidMtlEx (the stock without the
// bill's lines: the row less the bill's share, and the new stock), for the first such pair in
// the fixed order (goods, then warehouse). Limits never refuse here.
Result CheckStockInTransaction(db::Connection& c, const QString& billCode, const QList<StockMove>& moves);
// The same when moves already name every pair the bill's stored lines move
// (storedGiven true: the caller wrote those lines itself and knows them), so
// that the stored lines are not read again.
Result CheckStockInTransaction(db::Connection& c, const QString& billCode, const QList<StockMove>& moves,
                               bool storedGiven);
// The kept figures a bill's own writes leave, so that the closing check
// takes them as written instead of reading the rows again (in the file; the
// server reads the rows the transaction holds). While one lives it follows
// every write of the stock rows this file makes on its connection: the
// write of a line's quantity gives back the figures it wrote, and the pair
// takes the figure of its first row (by ID) as the check would read it; any
// other write of a pair forgets the pair, a write of the rows at large
// forgets them all, and a transaction level taken back on the connection
// (a savepoint rolled back) forgets every figure. Made on the stack around
// the writes and the check; the writes of a nested save are followed by
// every one alive.
class StockFigures {
public:
    explicit StockFigures(const db::Connection& c);
    ~StockFigures();
    StockFigures(const StockFigures&) = delete;
    StockFigures& operator=(const StockFigures&) = delete;
    // How many pairs have a figure now.
    int Count() const { return int(m_kept.size()); }

private:
    friend struct StockFiguresAccess;
    const db::Connection* m_c;
    StockFigures* m_outer;
    QHash<QPair<QString, QString>, double> m_kept;
    // The connection's count of levels taken back when the figures were
    // last good: a savepoint rolled back since takes its writes with it.
    quint64 m_takenBack;
};
// CheckStockInTransaction taking the figures the bill's writes left for the
// pairs that have one (null: every pair is read).
Result CheckStockInTransaction(db::Connection& c, const QString& billCode, const QList<StockMove>& moves,
                               bool storedGiven, const StockFigures* figures);
// Whether any stock-bill line (JXC_IOCKCJB) is stored under the number.
Result BillLinesStored(db::Connection& c, const QString& billCode, bool& stored);

// ---------------------------------------------- the early check (bill form)

// The check of one line before the bill is saved (no transaction open):
// stock without this bill = the pair's kept stock row less what the lines
// stored under the line's BillCode move of the pair; new stock = that
// + quantity, where quantity is the bill's net quantity for the pair (the
// sum of direction x Amount over all lines of the bill of that goods and
// warehouse; the three-argument form takes direction x the line's Amount).
// Sets CurCkSumAmount, UpAmount, DownAmount (the pair's limits, 0 when it has
// no stock row) and, through GetWarnMsg, KCFlag. Refuses (message box, False)
// a new stock below zero when AllowZeroKC is 0 and the kind is not 1, 2 or
// 6; otherwise shows a limit warning when there is one and returns True. Any
// failure is logged ("mdlMtl", "IsValidMtlEx") and gives False, silently.
bool IsValidMtlEx(const QString& warehouse, clsMtl& line, int direction);
bool IsValidMtlEx(const QString& warehouse, clsMtl& line, int direction, double billQuantity);

// One line of a bill as the bill form checks it: the warehouse it moves and
// its direction there (1 in, -1 out).
struct StockLineCheck {
    QString warehouse;
    clsMtlPtr line;
    int direction = 1;
};

// The bill form's check of a whole bill: the lines are grouped per
// warehouse and goods (warehouse trimmed), each group's net quantity is the
// sum of direction x Amount, and IsValidMtlEx runs once per group, in the
// order of the group's first line, with that line; every line of the group
// then carries the group's CurCkSumAmount, limits and KCFlag. False at the
// first refused group (later groups are not checked). failedLine, when
// given, gets the index of the refused group's first line, -1 otherwise.
bool IsValidMtlLines(const QList<StockLineCheck>& lines, int* failedLine = nullptr);

// What the bill form's check does beside the rules above.
struct StockCheckOptions {
    // A group that takes from its warehouse and leaves it below zero while
    // negative stock is allowed is told with ShortStockText, once per group,
    // in place of its limit warning; the check goes on and accepts it. Goods
    // of the kinds 1, 2 and 6 hold no stock and are not told.
    bool remindShort = false;
    // Called once before the first message box of the check (the caller
    // takes its progress down, so no message stands over a running bar).
    std::function<void()> beforeMessage;
};
bool IsValidMtlLines(const QList<StockLineCheck>& lines, int* failedLine, const StockCheckOptions& options);

// The negative-stock message (12 digits of general form for the figures).
QString NegativeStockText(const QString& code, const QString& name, const QString& warehouse, double stockWithout,
                          double newStock);
// The reminder of a shortfall that is saved all the same.
QString ShortStockText(const QString& code, const QString& name, const QString& warehouse, double stockWithout,
                       double newStock);

// ------------------------------------------------------------ stock texts

// Refills the warehouse list (JXC_CK by OrderNo) kept for the run. A second
// warehouse of the same name ends the fill (logged); the ones before stay.
void InitCKInfo();
// Forgets the warehouse list (the next stock text reads it again).
void ClearCKInfo();
// The stock of the line's goods per warehouse of the list: code "|" name CR LF,
// then "仓库:" name "|当前库存：" stock CR LF for each warehouse where it is
// not 0. Without refresh a text the line already holds is returned as it is.
// With no warehouse at all the text is the header line alone. Stored in the
// line's CKAmountInfo; a failure is logged and gives "" (CKAmountInfo kept).
QString GetCKAmountInfo(clsMtl& line, bool refresh);
QString GetMtlCKInfoText(clsMtl& line, bool refresh);

// ---------------------------------------------------------- stock counts

// Fills one row of a stock-count bill: QMAmount (the book stock: v_cjkc of
// the pair, leaving out billCode when not empty), PDAmount (the count) and
// Amount = PDAmount - QMAmount, into the line and the row's cells of the
// keys "QMAmount", "PDAmount", "Amount" where the grid has them. Shows the
// book stock only: JXC_CKCJB is never written (the count moves stock once
// the bill is saved). A count is "not counted" only when its PDAmount cell
// is empty (trimmed); a count entered as 0 is a count of 0. A grid without a
// PDAmount column cannot tell an entered 0: there a PDAmount of 0 counts as
// not counted, so a line never writes off the whole stock unseen. A line not
// counted takes the book stock (difference 0). Failures are logged ("mdlMtl", "UpdateCKKC").
void UpdateCKKC(grid::GridModel& g, const QString& warehouse, clsMtl& line, int row, const QString& billCode = {});
// UpdateCKKC for every data row that carries a line (no bill left out).
void UpdateCKKCAll(grid::GridModel& g, const QString& warehouse, const QVariant& unused1 = {},
                   const QVariant& unused2 = {});
// Batch numbers are not allocated: returns at once.
void UpdatePHByMtl(grid::GridModel& g, const QString& warehouse, const clsMtlPtr& line, int row, int orderType,
                   const QString& text);

// ------------------------------------------------- whole-set rebuild/check

// A pair whose stored balance differs from its lines.
struct StockDiff {
    QString warehouse;
    QString code;
    double lines = 0;   // Sum(Amount*IOType) over v_cjkc
    double stored = 0;  // Amount of its stock row (0 when missing)
    int rows = 0;       // stock rows of the pair: 0 missing, >1 duplicates
};

// The whole set's stock rows from v_cjkc at once, with what UpdateCkCLAmount
// gives pair by pair: every pair with lines gets its sum, rows without lines
// 0, missing rows are added, duplicates collapse keeping their limits. With
// checkOnly nothing is written and *diffs (when given) lists every pair whose
// stored balance differs at StockScale: missing rows with a non-zero sum,
// rows whose Amount differs, pairs with more than one row. Without checkOnly
// *diffs lists what was corrected (missing rows of a zero balance among
// them). On the server the rebuild takes JXC_CKCJB against other writers
// first, so no save changes a balance between its reading and writing. Runs
// in a transaction of its own (nested in the caller's when one is open);
// a few pairs are put right one by one, many set-based. Progress goes to
// feedback when given (the rows read, then the pairs put right), otherwise
// through ui::ProgressScope; a feedback that asks to stop ends the work at
// the next row or pair with nothing written (the transaction undone) and a
// failure without a reason.
Result RebuildStock(db::Connection& c, bool checkOnly, QList<StockDiff>* diffs = nullptr, rt::Feedback* feedback = nullptr);
// RebuildStock through the long-work runner (platform/ui/WorkRunner.h): on
// a worker thread, on a connection of its own with c's settings, while the
// window answers and shows the progress with its 取消. c must not be inside
// a transaction (the rebuild would wait for it): that is refused.
Result RunStockRebuild(db::Connection& c, bool checkOnly, QList<StockDiff>* diffs = nullptr);
