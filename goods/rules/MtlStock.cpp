#include "goods/rules/MtlStock.h"

#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/SysParm.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Feedback.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "platform/ui/WorkRunner.h"
#include "security/Permissions.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QString kSumSql = QStringLiteral("Select Sum(Amount*IOType) As SumAmount From v_cjkc Where CkName=? And CLCode=?");
const QString kSumWithoutSql = kSumSql + QStringLiteral(" And BillCode<>?");
// What one bill's stored lines move of one pair.
const QString kBillShareSql =
    QStringLiteral("Select Sum(Amount*IOType) As SumAmount From v_cjkc Where BillCode=? And CkName=? And CLCode=?");

Result dbFail(const db::Connection& c) { return Result::Fail(c.LastError()); }

// A pair as the database compares its keys (case-free text: every letter
// on the server, the ASCII letters in the file): goods code, then warehouse.
using PairKey = QPair<QString, QString>;
PairKey pairKey(const db::Connection& c, const QString& warehouse, const QString& code)
{
    const auto fold = [&c](const QString& text) {
        if (c.Kind() == db::KindServer)
            return text.toLower();
        QString out = text;
        for (QChar& ch : out)
            if (ch.unicode() < 128)
                ch = ch.toLower();
        return out;
    };
    return {fold(code), fold(warehouse.trimmed())};
}


// The figures alive, innermost first (StockFigures).
thread_local StockFigures* figuresAlive = nullptr;

} // namespace

struct StockFiguresAccess {
    // The figures dropped when a level of the connection's transaction was
    // taken back since they were kept (its writes went with it).
    static void forgetTakenBack(StockFigures& f)
    {
        const quint64 now = f.m_c->LevelsTakenBack();
        if (now == f.m_takenBack)
            return;
        f.m_kept.clear();
        f.m_takenBack = now;
    }
    // A write of the pair's rows: figure is the pair's kept figure as the
    // write left it, nullopt when the write does not tell it.
    static void pairWritten(const db::Connection& c, const PairKey& key, std::optional<double> figure)
    {
        for (StockFigures* f = figuresAlive; f; f = f->m_outer) {
            if (f->m_c != &c)
                continue;
            forgetTakenBack(*f);
            if (figure && !key.first.isEmpty() && !key.second.isEmpty())
                f->m_kept.insert(key, *figure);
            else
                f->m_kept.remove(key);
        }
    }
    // A write of rows at large.
    static void rowsWritten(const db::Connection& c)
    {
        for (StockFigures* f = figuresAlive; f; f = f->m_outer)
            if (f->m_c == &c)
                f->m_kept.clear();
    }
    static const double* figureOf(const StockFigures* f, const db::Connection& c, const PairKey& key)
    {
        if (!f || f->m_c != &c || f->m_takenBack != c.LevelsTakenBack())
            return nullptr;
        const auto it = f->m_kept.constFind(key);
        return it == f->m_kept.constEnd() ? nullptr : &*it;
    }
};

StockFigures::StockFigures(const db::Connection& c)
    : m_c(&c), m_outer(figuresAlive), m_takenBack(c.LevelsTakenBack())
{
    figuresAlive = this;
}

StockFigures::~StockFigures()
{
    // Made and ended on the stack: the innermost ends first.
    figuresAlive = m_outer;
}

namespace {

void pairWritten(const db::Connection& c, const QString& warehouse, const QString& code)
{
    StockFiguresAccess::pairWritten(c, pairKey(c, warehouse, code), std::nullopt);
}

void rowsWritten(const db::Connection& c) { StockFiguresAccess::rowsWritten(c); }

// The pair's stock row(s) given the balance.
bool writeAmount(db::Connection& c, const QString& warehouse, const QString& code, double amount)
{
    pairWritten(c, warehouse, code);
    return c.Execute(QStringLiteral("Update JXC_CKCJB Set GG='1', Amount=? Where CKName=? And CLCode=?"),
                     QVariantList{amount, warehouse, code});
}

// Sum(Amount*IOType) of the pair over the stock-moving lines; with a bill
// code its lines are left out. nullopt when the statement fails.
std::optional<double> stockSum(db::Connection& c, const QString& warehouse, const QString& code,
                               const QString* leaveOut = nullptr)
{
    QVariantList params{warehouse, code};
    if (leaveOut)
        params << *leaveOut;
    db::RecordsetPtr rs = c.OpenRecordset(leaveOut ? kSumWithoutSql : kSumSql, params);
    if (!rs)
        return std::nullopt;
    double sum = 0;
    if (!rs->Eof())
        sum = rt::Val(rs->Text(QStringLiteral("SumAmount")));
    rs->Close();
    return StockRound(sum);
}

bool exemptKind(int mtlType) { return mtlType == 1 || mtlType == 2 || mtlType == 6; }

bool negativeRefused(int mtlType, double newStock)
{
    return !exemptKind(mtlType) && ParmSet().AllowZeroKC == 0 && StockRound(newStock) < 0;
}

// The pair's rows taken for the transaction (server only).
Result lockPair(db::Connection& c, const QString& warehouse, const QString& code)
{
    if (c.Kind() != db::KindServer)
        return Result::Ok();
    db::RecordsetPtr rs = c.OpenRecordset(
        QStringLiteral("Select ID From JXC_CKCJB Where CKName=? And CLCode=? Order By ID For Update"),
        QVariantList{warehouse, code});
    if (!rs)
        return dbFail(c);
    rs->Close();
    return Result::Ok();
}

// Adds the pair's row when it has none, holding the pair's balance as the
// stored bills give it (so that a row added to a pair with stored lines does
// not start at 0); a row another station added at the same moment counts as
// there.
Result ensureRow(db::Connection& c, const QString& warehouse, const QString& code, bool* added = nullptr)
{
    if (added)
        *added = false;
    // Whether the pair has a row; nullopt when the statement fails.
    const auto hasRow = [&]() -> std::optional<bool> {
        db::RecordsetPtr rs =
            c.OpenRecordset(QStringLiteral("Select Count(*) As N From JXC_CKCJB Where CKName=? And CLCode=?"),
                            QVariantList{warehouse, code});
        if (!rs)
            return std::nullopt;
        const bool has = !rs->Eof() && rt::Val(rs->Text(QStringLiteral("N"))) > 0;
        rs->Close();
        return has;
    };
    std::optional<bool> has = hasRow();
    if (!has)
        return dbFail(c);
    if (*has)
        return Result::Ok();
    const std::optional<double> balance = stockSum(c, warehouse, code);
    if (!balance)
        return dbFail(c);
    pairWritten(c, warehouse, code);
    if (c.TryExecute(QStringLiteral("Insert Into JXC_CKCJB (CKName, CLCode, Amount, UpAmount, DownAmount, GG) "
                                    "Values (?, ?, ?, 0, 0, '1')"),
                     QVariantList{warehouse, code, *balance})) {
        if (added)
            *added = true;
        return Result::Ok();
    }
    const QString why = c.LastError();
    has = hasRow();
    if (!has)
        return dbFail(c);
    return *has ? Result::Ok() : Result::Fail(why);
}

// Adds quantity to the kept row(s) of the pair when the condition extra
// (with its parameters) holds; rowsTouched gets how many rows took it. The
// server adds in the statement, under the row's lock. The file engine has
// no typed "+" (the SQL translation sends it through a function): the one
// writer of the file reads the figure and writes the sum at StockScale, and
// the figure written goes to the StockFigures alive.
bool addToRows(db::Connection& c, const QString& warehouse, const QString& code, double quantity, const QString& extra,
               const QVariantList& extraParams, int& rowsTouched)
{
    rowsTouched = 0;
    QVariantList params{warehouse, code};
    params += extraParams;
    if (c.Kind() == db::KindServer) {
        pairWritten(c, warehouse, code);
        params.prepend(quantity);
        if (!c.Execute(QStringLiteral("Update JXC_CKCJB Set GG='1', Amount=Coalesce(Amount, 0) + ? Where CKName=? And "
                                      "CLCode=?") +
                           extra,
                       params))
            return false;
        rowsTouched = c.RowsAffected();
        return true;
    }
    db::RecordsetPtr rs = c.OpenRecordset(
        QStringLiteral("Select ID, Amount From JXC_CKCJB Where CKName=? And CLCode=?") + extra, params);
    if (!rs)
        return false;
    QList<QPair<QVariant, double>> rows;
    for (; !rs->Eof(); rs->MoveNext())
        rows << qMakePair(rs->Value(0), rt::Val(rt::CStr(rs->Value(1))));
    rs->Close();
    // The first row by ID holds the pair's figure, as the check reads it.
    qlonglong first = 0;
    std::optional<double> figure;
    for (const auto& [id, amount] : rows) {
        const double sum = StockRound(amount + quantity);
        const bool ok = rows.size() == 1
                            ? c.Execute(QStringLiteral("Update JXC_CKCJB Set GG='1', Amount=? Where CKName=? And CLCode=?"),
                                        QVariantList{sum, warehouse, code})
                            : c.Execute(QStringLiteral("Update JXC_CKCJB Set GG='1', Amount=? Where ID=?"),
                                        QVariantList{sum, id});
        if (!ok) {
            pairWritten(c, warehouse, code);
            return false;
        }
        const qlonglong at = id.toLongLong();
        if (!figure || at < first) {
            first = at;
            figure = StockRound(rt::Val(rt::NumText(sum)));
        }
    }
    rowsTouched = int(rows.size());
    StockFiguresAccess::pairWritten(c, pairKey(c, warehouse, code), figure);
    return true;
}

// Adds quantity to the pair's kept row. counted: the stored bills already
// count the quantity (its lines are written and their header counts), so a
// row added here, which starts from the bills' balance, holds it already.
Result addToRow(db::Connection& c, const QString& warehouse, const QString& code, double quantity, bool counted)
{
    int touched = 0;
    if (!addToRows(c, warehouse, code, quantity, {}, {}, touched))
        return dbFail(c);
    if (touched > 0)
        return Result::Ok();
    bool added = false;
    if (Result r = ensureRow(c, warehouse, code, &added); !r)
        return r;
    if (added && counted)
        return Result::Ok();
    if (!addToRows(c, warehouse, code, quantity, {}, {}, touched))
        return dbFail(c);
    return Result::Ok();
}

// The kept figure of the pair (its first row); exists false when it has no
// row. Server: the row is locked for the transaction. nullopt on failure.
std::optional<double> keptAmount(db::Connection& c, const QString& warehouse, const QString& code, bool& exists)
{
    exists = false;
    db::RecordsetPtr rs = c.OpenRecordset(
        QStringLiteral("Select Amount From JXC_CKCJB Where CKName=? And CLCode=? Order By ID") +
            (c.Kind() == db::KindServer ? QStringLiteral(" For Update") : QString()),
        QVariantList{warehouse, code});
    if (!rs)
        return std::nullopt;
    double amount = 0;
    if (!rs->Eof()) {
        exists = true;
        amount = rt::Val(rs->Text(QStringLiteral("Amount")));
    }
    rs->Close();
    return StockRound(amount);
}

// The kept figures (first row by ID) of the pairs, read together instead of
// one statement a pair. The server takes their rows for the transaction in
// one statement, in the order the pairs are taken one by one (goods, then
// warehouse, as the characters of the codes sort); the pairs go in as two
// lists of texts joined by the character 1. The file reads the rows of the
// goods codes a few hundred at a time. A pair with an empty key (or, on the
// server, one holding that character) is read on its own. A pair without a
// row has no entry. False when a statement fails.
bool readKeptRows(db::Connection& c, const QList<StockMove>& pairs, QHash<PairKey, double>* kept)
{
    const bool server = c.Kind() == db::KindServer;
    const QChar sep(1);
    QStringList warehouses, codes;
    QList<StockMove> alone;
    QSet<PairKey> asked;
    for (const StockMove& m : pairs) {
        if (m.warehouse.isEmpty() || m.code.isEmpty() || (server && (m.warehouse.contains(sep) || m.code.contains(sep)))) {
            alone << m;
            continue;
        }
        warehouses << m.warehouse;
        codes << m.code;
        asked.insert(pairKey(c, m.warehouse, m.code));
    }
    QHash<PairKey, qlonglong> firstID;
    // The statements below select ID, CKName, CLCode and Amount, in that order.
    const auto take = [&](db::Recordset& rs) {
        for (; !rs.Eof(); rs.MoveNext()) {
            const PairKey key = pairKey(c, rt::CStr(rs.Value(1)), rt::CStr(rs.Value(2)));
            if (!asked.contains(key))
                continue;
            const qlonglong id = rs.Value(0).toLongLong();
            auto seen = firstID.find(key);
            if (seen != firstID.end() && *seen <= id)
                continue;
            firstID.insert(key, id);
            kept->insert(key, StockRound(rt::Val(rt::CStr(rs.Value(3)))));
        }
        rs.Close();
    };
    if (server && !codes.isEmpty()) {
        db::RecordsetPtr rs = c.OpenRecordset(
            QStringLiteral("Select S.ID, S.CKName, S.CLCode, S.Amount From JXC_CKCJB S, "
                           "unnest(string_to_array(?, chr(1)), string_to_array(?, chr(1))) As P(W, C) "
                           "Where S.CKName = Cast(P.W As citext) And S.CLCode = Cast(P.C As citext) "
                           "Order By convert_to(S.CLCode, 'UTF8'), convert_to(S.CKName, 'UTF8'), S.ID For Update Of S"),
            QVariantList{warehouses.join(sep), codes.join(sep)});
        if (!rs)
            return false;
        take(*rs);
    } else if (!codes.isEmpty()) {
        constexpr qsizetype chunk = 256;
        QStringList distinct;
        QSet<QString> seenCodes;
        for (const QString& code : std::as_const(codes))
            if (!seenCodes.contains(code)) {
                seenCodes.insert(code);
                distinct << code;
            }
        // The rows of the pairs' warehouses only (a bill moves one or two
        // of them; the other warehouses' rows of its goods are not read).
        QStringList whs;
        for (const QString& wh : std::as_const(warehouses))
            if (!whs.contains(wh.trimmed()))
                whs << wh.trimmed();
        QString whCondition;
        QVariantList whParams;
        if (whs.size() <= 4) {
            for (const QString& wh : std::as_const(whs)) {
                whCondition += whCondition.isEmpty() ? QStringLiteral(" And CKName In (?") : QStringLiteral(",?");
                whParams << wh;
            }
            whCondition += QLatin1Char(')');
        }
        for (qsizetype at = 0; at < distinct.size(); at += chunk) {
            const qsizetype n = std::min(chunk, distinct.size() - at);
            // Room for a power of two of codes (the last one repeated), so
            // that a few statement texts serve every count.
            qsizetype width = 1;
            while (width < n)
                width *= 2;
            QString sql = QStringLiteral("Select ID, CKName, CLCode, Amount From JXC_CKCJB Where CLCode In (");
            QVariantList params;
            for (qsizetype i = 0; i < width; ++i) {
                sql += i ? QStringLiteral(",?") : QStringLiteral("?");
                params << distinct[at + std::min(i, n - 1)];
            }
            db::RecordsetPtr rs = c.OpenRecordset(sql + QLatin1Char(')') + whCondition, params + whParams);
            if (!rs)
                return false;
            take(*rs);
        }
    }
    for (const StockMove& m : alone) {
        bool exists = false;
        const std::optional<double> amount = keptAmount(c, m.warehouse, m.code, exists);
        if (!amount)
            return false;
        if (exists)
            kept->insert(pairKey(c, m.warehouse, m.code), *amount);
    }
    return true;
}

// The test v_cjkc makes of a line's header: a stock bill of that Code, not void.
const QString kCountingHeader = QStringLiteral(
    "Select 1 From JXC_IOCK H Where H.Code = ? And H.OrderType >= 21 And H.OrderType <= 59 And Coalesce(H.FlagE, 0) > -1");

// Several rows of one pair become the first (lowest ID), which keeps the
// first non-zero limits among them.
Result collapsePair(db::Connection& c, const QString& warehouse, const QString& code, int* rowsFound = nullptr)
{
    db::RecordsetPtr rs = c.OpenRecordset(
        QStringLiteral("Select ID, UpAmount, DownAmount From JXC_CKCJB Where CKName=? And CLCode=? Order By ID"),
        QVariantList{warehouse, code});
    if (!rs)
        return dbFail(c);
    const int n = rs->RecordCount();
    if (rowsFound)
        *rowsFound = n;
    if (n <= 1) {
        rs->Close();
        return Result::Ok();
    }
    const QVariant keep = rs->Value(QStringLiteral("ID"));
    pairWritten(c, warehouse, code);
    double up = 0, down = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        if (up == 0)
            up = rt::Val(rs->Text(QStringLiteral("UpAmount")));
        if (down == 0)
            down = rt::Val(rs->Text(QStringLiteral("DownAmount")));
    }
    rs->Close();
    if (!c.Execute(QStringLiteral("Delete From JXC_CKCJB Where CKName=? And CLCode=? And ID<>?"),
                   QVariantList{warehouse, code, keep}))
        return dbFail(c);
    if (!c.Execute(QStringLiteral("Update JXC_CKCJB Set UpAmount=?, DownAmount=? Where ID=?"),
                   QVariantList{up, down, keep}))
        return dbFail(c);
    return Result::Ok();
}

QList<StockMove> sortedPairs(const QList<StockMove>& moves)
{
    QMap<QPair<QString, QString>, StockMove> byPair;
    for (StockMove m : moves) {
        m.warehouse = m.warehouse.trimmed();
        if (m.code.isEmpty())
            continue;
        const auto key = qMakePair(m.code, m.warehouse); // stock rows: by goods, then warehouse
        auto it = byPair.find(key);
        if (it == byPair.end()) {
            byPair.insert(key, m);
            continue;
        }
        if (it->name.isEmpty())
            it->name = m.name;
        if (exemptKind(it->mtlType) && !exemptKind(m.mtlType))
            it->mtlType = m.mtlType; // exempt only when every line of the pair is

    }
    return byPair.values();
}

const QString CR = QStringLiteral("\r");
const QString CRLF = QStringLiteral("\r\n");

// The warehouse list of the run: code and name, in OrderNo order.
struct CKEntry {
    QString code, name;
};
QList<CKEntry>& ckList()
{
    static QList<CKEntry> list;
    return list;
}
// The set the list was read from: another set opened later in the run has
// warehouses of its own.
QString& ckListSet()
{
    static QString set;
    return set;
}
QString setKeyOf(const db::Connection& c)
{
    return QString::number(c.Kind()) + QLatin1Char('|') + c.Source() + QLatin1Char('|') + c.DBName();
}

} // namespace

double StockRound(double value)
{
    const double f = std::pow(10.0, StockScale);
    const double r = std::round(value * f) / f;
    return r == 0 ? 0.0 : r; // no negative zero
}

// ---------------------------------------------------------------- pairs

QList<StockMove> StockMovesOfBill(db::Connection& c, const QString& billCode, Result* result)
{
    if (result)
        *result = Result::Ok();
    QList<StockMove> moves;
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select CKName, CLCode, CLName, MtlType From JXC_IOCKCJB "
                                                         "Where BillCode=? Order By ID"),
                                          QVariantList{billCode});
    if (!rs) {
        if (result)
            *result = dbFail(c);
        return moves;
    }
    for (; !rs->Eof(); rs->MoveNext())
        moves << StockMove{rs->Text(QStringLiteral("CKName")), rs->Text(QStringLiteral("CLCode")),
                           rs->Text(QStringLiteral("CLName")), int(rt::Val(rs->Text(QStringLiteral("MtlType"))))};
    rs->Close();
    return sortedPairs(moves);
}

QList<StockMove> StockMovesOfLines(const QList<clsMtlPtr>& lines)
{
    QList<StockMove> moves;
    for (const clsMtlPtr& l : lines)
        if (l && !l->Code.isEmpty())
            moves << StockMove{l->CKName, l->Code, l->Name, l->MtlType};
    return moves;
}

// ------------------------------------------------ stock rows (in a transaction)

Result UpdateCkCLAmount(db::Connection& c, const QString& warehouse, clsMtl& line)
{
    const QString wh = warehouse.trimmed();
    const QString code = line.Code;
    if (Result r = lockPair(c, wh, code); !r)
        return r;
    std::optional<double> sum = stockSum(c, wh, code);
    if (!sum)
        return dbFail(c);
    line.CurCkSumAmount = *sum;
    int rows = 0;
    if (Result r = collapsePair(c, wh, code, &rows); !r)
        return r;
    if (rows == 0) {
        bool added = false;
        if (Result r = ensureRow(c, wh, code, &added); !r)
            return r;
        if (!added && c.Kind() == db::KindServer) {
            // Added meanwhile at another station, whose lines the sum above
            // could not see yet: take the row now and sum again.
            if (Result r = lockPair(c, wh, code); !r)
                return r;
            sum = stockSum(c, wh, code);
            if (!sum)
                return dbFail(c);
            line.CurCkSumAmount = *sum;
        }
    }
    if (!writeAmount(c, wh, code, *sum))
        return dbFail(c);
    return Result::Ok();
}

Result UpdateCkCLAmount(const QString& warehouse, clsMtl& line)
{
    db::Connection* c = gDbAdo();
    if (!c)
        return Result::Fail(QStringLiteral("没有打开的帐套"));
    return UpdateCkCLAmount(*c, warehouse, line);
}

QList<StockShare> StockSharesOfBill(db::Connection& c, const QString& billCode, Result* result)
{
    if (result)
        *result = Result::Ok();
    QList<StockShare> shares;
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select CkName, CLCode, Sum(Amount*IOType) As S From v_cjkc "
                                                         "Where BillCode=? Group By CkName, CLCode"),
                                          QVariantList{billCode});
    if (!rs) {
        if (result)
            *result = dbFail(c);
        return shares;
    }
    for (; !rs->Eof(); rs->MoveNext()) {
        const double s = StockRound(rt::Val(rs->Text(QStringLiteral("S"))));
        if (s != 0)
            shares << StockShare{rs->Text(QStringLiteral("CkName")), rs->Text(QStringLiteral("CLCode")), s};
    }
    rs->Close();
    return shares;
}

Result ApplyStockShares(db::Connection& c, const QList<StockShare>& shares, int sign)
{
    for (const StockShare& s : shares)
        if (s.amount != 0 && !s.code.isEmpty())
            if (Result r = addToRow(c, s.warehouse, s.code, sign * s.amount, sign > 0); !r)
                return r;
    return Result::Ok();
}

Result TakeBillStockOut(db::Connection& c, const QString& billCode)
{
    Result r;
    const QList<StockShare> shares = StockSharesOfBill(c, billCode, &r);
    return r ? ApplyStockShares(c, shares, -1) : r;
}

Result PutBillStockIn(db::Connection& c, const QString& billCode)
{
    Result r;
    const QList<StockShare> shares = StockSharesOfBill(c, billCode, &r);
    return r ? ApplyStockShares(c, shares, 1) : r;
}

Result AddLineStock(db::Connection& c, const QString& billCode, const QString& warehouseAsGiven, const QString& code,
                    double quantity)
{
    quantity = StockRound(quantity);
    if (quantity == 0 || code.isEmpty())
        return Result::Ok();
    const QString wh = warehouseAsGiven.trimmed();
    int touched = 0;
    // One statement in the usual case: the row is there and the bill counts.
    if (!addToRows(c, wh, code, quantity, QStringLiteral(" And Exists (") + kCountingHeader + QLatin1Char(')'),
                   QVariantList{billCode}, touched))
        return dbFail(c);
    if (touched > 0)
        return Result::Ok();
    db::RecordsetPtr rs = c.OpenRecordset(kCountingHeader, QVariantList{billCode});
    if (!rs)
        return dbFail(c);
    const bool counts = !rs->Eof();
    rs->Close();
    return counts ? addToRow(c, wh, code, quantity, true) : Result::Ok();
}

Result BillCountsInStock(db::Connection& c, const QString& billCode, bool& counts)
{
    counts = false;
    db::RecordsetPtr rs = c.OpenRecordset(kCountingHeader, QVariantList{billCode});
    if (!rs)
        return dbFail(c);
    counts = !rs->Eof();
    rs->Close();
    return Result::Ok();
}

Result AddLineStock(db::Connection& c, const QString& warehouseAsGiven, const QString& code, double quantity,
                    bool headerCounts)
{
    quantity = StockRound(quantity);
    if (!headerCounts || quantity == 0 || code.isEmpty())
        return Result::Ok();
    const QString wh = warehouseAsGiven.trimmed();
    int touched = 0;
    if (!addToRows(c, wh, code, quantity, QString(), {}, touched))
        return dbFail(c);
    if (touched > 0)
        return Result::Ok();
    return addToRow(c, wh, code, quantity, true);
}

Result LockStockRows(db::Connection& c, const QList<StockMove>& moves)
{
    // The rows there are read (server: taken) together; a missing one is
    // added, then taken.
    const QList<StockMove> pairs = sortedPairs(moves);
    QHash<PairKey, double> kept;
    if (!readKeptRows(c, pairs, &kept))
        return dbFail(c);
    for (const StockMove& m : pairs) {
        if (kept.contains(pairKey(c, m.warehouse, m.code)))
            continue;
        if (Result r = ensureRow(c, m.warehouse, m.code); !r)
            return r;
        if (Result r = lockPair(c, m.warehouse, m.code); !r)
            return r;
    }
    return Result::Ok();
}

Result BillLinesStored(db::Connection& c, const QString& billCode, bool& stored)
{
    stored = false;
    db::RecordsetPtr rs =
        c.OpenRecordset(QStringLiteral("Select 1 From JXC_IOCKCJB Where BillCode=? Limit 1"), QVariantList{billCode});
    if (!rs)
        return dbFail(c);
    stored = !rs->Eof();
    rs->Close();
    return Result::Ok();
}

Result CheckStockInTransaction(db::Connection& c, const QString& billCode, const QList<StockMove>& moves)
{
    return CheckStockInTransaction(c, billCode, moves, false, nullptr);
}

Result CheckStockInTransaction(db::Connection& c, const QString& billCode, const QList<StockMove>& moves,
                               bool storedGiven)
{
    return CheckStockInTransaction(c, billCode, moves, storedGiven, nullptr);
}

Result CheckStockInTransaction(db::Connection& c, const QString& billCode, const QList<StockMove>& moves,
                               bool storedGiven, const StockFigures* figures)
{
    // The pairs the bill's stored lines move as well: a transfer's stored
    // rows move two warehouses while its line records name one.
    QList<StockMove> all = moves;
    if (!billCode.isEmpty() && !storedGiven) {
        Result read;
        all += StockMovesOfBill(c, billCode, &read);
        if (!read)
            return read;
    }
    const QList<StockMove> pairs = sortedPairs(all);
    // Every row is taken (server) before the first figure is judged; the
    // rows are read together. In the file the figures the bill's own writes
    // gave back stand for the rows they wrote.
    QHash<PairKey, double> together;
    QList<StockMove> unread;
    const bool given = figures && c.Kind() != db::KindServer;
    for (const StockMove& m : pairs) {
        const PairKey key = pairKey(c, m.warehouse, m.code);
        if (const double* figure = given ? StockFiguresAccess::figureOf(figures, c, key) : nullptr)
            together.insert(key, *figure);
        else
            unread << m;
    }
    if (!readKeptRows(c, given ? unread : pairs, &together))
        return dbFail(c);
    QList<double> now;
    for (const StockMove& m : pairs) {
        const auto found = together.constFind(pairKey(c, m.warehouse, m.code));
        const bool exists = found != together.constEnd();
        std::optional<double> kept = exists ? *found : 0.0;
        if (!exists) {
            // A pair without a row: the row is added holding the pair's balance.
            if (Result r = ensureRow(c, m.warehouse, m.code); !r)
                return r;
            if (Result r = lockPair(c, m.warehouse, m.code); !r)
                return r;
            kept = stockSum(c, m.warehouse, m.code);
            if (!kept || !writeAmount(c, m.warehouse, m.code, *kept))
                return dbFail(c);
        }
        now << *kept;
    }
    for (int i = 0; i < pairs.size(); ++i) {
        const StockMove& m = pairs[i];
        if (!negativeRefused(m.mtlType, now[i]))
            continue;
        // The stock without the bill: the row less what the bill's lines move there.
        double own = 0;
        if (!billCode.isEmpty()) {
            Result read;
            for (const StockShare& s : StockSharesOfBill(c, billCode, &read))
                if (s.warehouse.trimmed().compare(m.warehouse, Qt::CaseInsensitive) == 0 &&
                    s.code.compare(m.code, Qt::CaseInsensitive) == 0)
                    own += s.amount;
            if (!read)
                return read;
        }
        return Result::Fail(NegativeStockText(m.code, m.name, m.warehouse, StockRound(now[i] - own), now[i]));
    }
    return Result::Ok();
}

// ---------------------------------------------- the early check (bill form)

QString NegativeStockText(const QString& code, const QString& name, const QString& warehouse, double stockWithout,
                          double newStock)
{
    return QStringLiteral("  商品[") + code + QStringLiteral("  ") + name + QStringLiteral("]在仓库 [") + warehouse +
           QStringLiteral("]中当前库存为 [ ") + rt::NumText(stockWithout) + QStringLiteral("],将出现负库存") +
           rt::NumText(newStock) + QStringLiteral("小于零!") + CR + CR +
           QStringLiteral(" 因为您在系统选项中设置了不允许零库存出库,整张单据将无法保存，请您先增加该商品库存再做出库操作！") +
           CR + CR + QStringLiteral("您可以在【系统维护】-【系统选项】中的【常规】设置中 【仓库选项设置】中设置 是否运行负库存出库！");
}

QString ShortStockText(const QString& code, const QString& name, const QString& warehouse, double stockWithout,
                       double newStock)
{
    return QStringLiteral("  商品[") + code + QStringLiteral("  ") + name + QStringLiteral("]在仓库 [") + warehouse +
           QStringLiteral("]中当前库存为 [ ") + rt::NumText(stockWithout) + QStringLiteral("],本单保存后库存为 ") +
           rt::NumText(newStock) + QStringLiteral("，当前库存不足！") + CR + CR +
           QStringLiteral("系统选项允许负库存出库，单据将继续保存。");
}

namespace {

// IsValidMtlEx with the options of the bill form's check; shown tells that a
// message box came up (the caller's beforeMessage runs before the first).
bool checkPair(const QString& warehouseAsGiven, clsMtl& line, double billQuantity, const StockCheckOptions& options,
               bool& shown);

} // namespace

bool IsValidMtlEx(const QString& warehouse, clsMtl& line, int direction)
{
    double quantity = 0;
    try {
        quantity = direction * line.Amount();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlMtl", QStringLiteral("IsValidMtlEx"), {}, rt::Err().Description);
        return false;
    }
    return IsValidMtlEx(warehouse, line, direction, quantity);
}

bool IsValidMtlEx(const QString& warehouseAsGiven, clsMtl& line, int /*direction*/, double billQuantity)
{
    bool shown = false;
    return checkPair(warehouseAsGiven, line, billQuantity, StockCheckOptions{}, shown);
}

namespace {

bool checkPair(const QString& warehouseAsGiven, clsMtl& line, double billQuantity, const StockCheckOptions& options,
               bool& shown)
{
    auto show = [&](const QString& text) {
        if (!shown && options.beforeMessage)
            options.beforeMessage();
        shown = true;
        ui::MsgBox(text, ui::vbExclamation | ui::vbOKOnly);
    };
    const QString warehouse = warehouseAsGiven.trimmed();
    QString statement;
    try {
        db::Connection* c = gDbAdo();
        if (!c)
            rt::Raise(91, QStringLiteral("没有打开的帐套"));
        // The kept row gives the stock and the limits; the bill's own stored
        // lines of the pair are taken out of its figure.
        statement =
            QStringLiteral("Select Amount, UpAmount, DownAmount From JXC_CKCJB Where CKName=? And CLCode=? Order By ID");
        db::RecordsetPtr rs = c->OpenRecordset(statement, QVariantList{warehouse, line.Code});
        if (!rs)
            rt::Raise(3001, c->LastError());
        double kept = 0, up = 0, down = 0;
        if (!rs->Eof()) {
            kept = rt::Val(rs->Text(QStringLiteral("Amount")));
            up = rt::Val(rs->Text(QStringLiteral("UpAmount")));
            down = rt::Val(rs->Text(QStringLiteral("DownAmount")));
        }
        rs->Close();
        statement = kBillShareSql;
        rs = c->OpenRecordset(statement, QVariantList{line.BillCode, warehouse, line.Code});
        if (!rs)
            rt::Raise(3001, c->LastError());
        const double own = rs->Eof() ? 0 : rt::Val(rs->Text(QStringLiteral("SumAmount")));
        rs->Close();
        const std::optional<double> without = StockRound(kept - own);

        line.CurCkSumAmount = StockRound(*without + billQuantity);
        line.UpAmount = up;
        line.DownAmount = down;
        const QString warn = line.GetWarnMsg(warehouse);
        if (negativeRefused(line.MtlType, line.CurCkSumAmount)) {
            show(NegativeStockText(line.Code, line.Name, warehouse, *without, line.CurCkSumAmount));
            return false;
        }
        if (options.remindShort && billQuantity < 0 && line.CurCkSumAmount < 0 && !exemptKind(line.MtlType))
            show(ShortStockText(line.Code, line.Name, warehouse, *without, line.CurCkSumAmount));
        else if (!warn.isEmpty())
            show(warn);
        return true;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlMtl", QStringLiteral("IsValidMtlEx"), statement, rt::Err().Description);
        return false;
    }
}

} // namespace

bool IsValidMtlLines(const QList<StockLineCheck>& lines, int* failedLine)
{
    return IsValidMtlLines(lines, failedLine, StockCheckOptions{});
}

bool IsValidMtlLines(const QList<StockLineCheck>& lines, int* failedLine, const StockCheckOptions& options)
{
    if (failedLine)
        *failedLine = -1;
    struct Group {
        QString warehouse;
        int first = -1;
        int direction = 1;
        double quantity = 0;
        QList<int> members;
        int mtlType = 0; // exempt only when every line of the group is
    };
    QList<Group> groups;
    QHash<QPair<QString, QString>, int> index;
    try {
        for (int i = 0; i < lines.size(); ++i) {
            const StockLineCheck& l = lines[i];
            if (!l.line || l.line->Code.isEmpty())
                continue;
            const QString wh = l.warehouse.trimmed();
            const auto key = qMakePair(wh, l.line->Code);
            auto it = index.find(key);
            if (it == index.end()) {
                it = index.insert(key, int(groups.size()));
                groups.append(Group{wh, i, l.direction, 0, {}, l.line->MtlType});
            }
            Group& g = groups[*it];
            if (exemptKind(g.mtlType) && !exemptKind(l.line->MtlType))
                g.mtlType = l.line->MtlType;
            g.quantity += l.direction * l.line->Amount();
            g.members << i;
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlMtl", QStringLiteral("IsValidMtlEx"), {}, rt::Err().Description);
        return false;
    }
    bool shown = false;
    for (const Group& g : groups) {
        clsMtl& head = *lines[g.first].line;
        const int ownType = head.MtlType;
        head.MtlType = g.mtlType;
        const bool ok = checkPair(g.warehouse, head, g.quantity, options, shown);
        head.MtlType = ownType;
        for (int m : g.members) {
            clsMtl& other = *lines[m].line;
            if (&other == &head)
                continue;
            other.CurCkSumAmount = head.CurCkSumAmount;
            other.UpAmount = head.UpAmount;
            other.DownAmount = head.DownAmount;
            other.KCFlag = head.KCFlag;
        }
        if (!ok) {
            if (failedLine)
                *failedLine = g.first;
            return false;
        }
    }
    return true;
}

// ------------------------------------------------------------ stock texts

void InitCKInfo()
{
    QList<CKEntry>& list = ckList();
    list.clear();
    try {
        db::Connection* c = gDbAdo();
        if (!c)
            rt::Raise(91, QStringLiteral("没有打开的帐套"));
        ckListSet() = setKeyOf(*c);
        db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From JXC_CK Order By OrderNo"));
        if (!rs)
            rt::Raise(3001, c->LastError());
        QSet<QString> names;
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString name = rs->Text(QStringLiteral("Name"));
            if (names.contains(name + QLatin1Char('K')))
                rt::Raise(457, QStringLiteral("此键已经与该集合中的一个元素相关联"));
            names.insert(name + QLatin1Char('K'));
            list.append(CKEntry{rs->Text(QStringLiteral("Code")), name});
        }
        rs->Close();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlMtl", QStringLiteral("InitCKInfo"), {}, rt::Err().Description);
    }
}

void ClearCKInfo()
{
    ckList().clear();
    ckListSet().clear();
}

QString GetCKAmountInfo(clsMtl& line, bool refresh)
{
    if (!refresh && !line.CKAmountInfo.isEmpty())
        return line.CKAmountInfo;
    try {
        const db::Connection* open = gDbAdo();
        if (ckList().isEmpty() || (open && ckListSet() != setKeyOf(*open)))
            InitCKInfo();
        QString text = line.Code + QLatin1Char('|') + line.Name + CRLF;
        // Only the warehouses of the operator's data scope.
        QList<CKEntry> list;
        for (const CKEntry& e : ckList())
            if (IsCKInScope(e.name))
                list.append(e);
        if (!list.isEmpty()) {
            db::Connection* c = gDbAdo();
            if (!c)
                rt::Raise(91, QStringLiteral("没有打开的帐套"));
            QStringList marks;
            QVariantList params;
            for (const CKEntry& e : list) {
                marks << QStringLiteral("?");
                params << e.name.trimmed();
            }
            params << line.Code;
            db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select CKName, Amount From JXC_CKCJB Where CKName In (") +
                                                       marks.join(QLatin1Char(',')) +
                                                       QStringLiteral(") And CLCode=? Order By ID"),
                                                   params);
            if (!rs)
                rt::Raise(3001, c->LastError());
            QHash<QString, QStringList> byWarehouse;
            for (; !rs->Eof(); rs->MoveNext()) {
                const double amount = StockRound(rt::Val(rs->Text(QStringLiteral("Amount"))));
                if (amount != 0)
                    byWarehouse[rs->Text(QStringLiteral("CKName"))] << rt::NumText(amount);
            }
            rs->Close();
            for (const CKEntry& e : list)
                for (const QString& amount : byWarehouse.value(e.name.trimmed()))
                    text += QStringLiteral("仓库:") + e.name + QStringLiteral("|当前库存：") + amount + CRLF;
        }
        line.CKAmountInfo = text;
        return text;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlMtl", QStringLiteral("GetCKAmountInfo"), {}, rt::Err().Description);
        return {};
    }
}

QString GetMtlCKInfoText(clsMtl& line, bool refresh)
{
    const QString text = GetCKAmountInfo(line, refresh);
    line.CKAmountInfo = text;
    return text;
}

// ---------------------------------------------------------- stock counts

void UpdateCKKC(grid::GridModel& g, const QString& warehouseAsGiven, clsMtl& line, int row, const QString& billCode)
{
    const QString warehouse = warehouseAsGiven.trimmed();
    try {
        db::Connection* c = gDbAdo();
        if (!c)
            rt::Raise(91, QStringLiteral("没有打开的帐套"));
        const std::optional<double> book =
            billCode.isEmpty() ? stockSum(*c, warehouse, line.Code) : stockSum(*c, warehouse, line.Code, &billCode);
        if (!book)
            rt::Raise(3001, c->LastError());

        const int qmCol = g.ColIndex(QStringLiteral("QMAmount"));
        const int pdCol = g.ColIndex(QStringLiteral("PDAmount"));
        const int amountCol = g.ColIndex(QStringLiteral("Amount"));
        const bool rowOk = row >= g.FixedRows() && row < g.Rows();
        if (qmCol > 0) {
            line.QMAmount = *book;
            if (rowOk)
                g.SetTextMatrix(row, qmCol, rt::NumText(*book));
        }
        bool counted;
        if (pdCol > 0 && rowOk) {
            const QString cell = g.TextMatrix(row, pdCol).trimmed();
            counted = !cell.isEmpty();
            if (counted)
                line.PDAmount = rt::Val(cell);
        } else {
            counted = line.PDAmount != 0;
        }
        if (!counted)
            line.PDAmount = *book;
        if (pdCol > 0 && rowOk)
            g.SetTextMatrix(row, pdCol, rt::NumText(line.PDAmount));
        line.SetAmount(StockRound(line.PDAmount - line.QMAmount));
        if (amountCol > 0 && rowOk)
            g.SetTextMatrix(row, amountCol, rt::NumText(line.Amount()));
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlMtl", QStringLiteral("UpdateCKKC"), {}, rt::Err().Description);
    }
}

void UpdateCKKCAll(grid::GridModel& g, const QString& warehouse, const QVariant&, const QVariant&)
{
    try {
        const int last = g.Rows() - 1;
        for (int r = g.FixedRows(); r <= last; ++r) {
            const clsMtlPtr line = g.RowObject<clsMtl>(r);
            if (!line)
                continue;
            UpdateCKKC(g, warehouse, *line, r, {});
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlMtl", QStringLiteral("UpdateCKKCAll"), {}, rt::Err().Description);
    }
}

void UpdatePHByMtl(grid::GridModel&, const QString&, const clsMtlPtr&, int, int, const QString&) {}

// ------------------------------------------------- whole-set rebuild/check

namespace {

const QString kAggregate = QStringLiteral(
    "Select CkName, CLCode, Round(Sum(Amount*IOType), 4) As S From v_cjkc Group By CkName, CLCode");

// The rebuild's progress: to the feedback when there is one (then also its
// cancel), else to the shell's progress bar.
class RebuildProgress {
public:
    RebuildProgress(rt::Feedback* feedback, const QString& text) : m_feedback(feedback)
    {
        if (m_feedback) {
            m_feedback->SetStep(text);
            m_feedback->SetProgress(0);
        } else {
            m_scope.emplace(text);
        }
    }
    void SetValue(int value)
    {
        if (m_feedback)
            m_feedback->SetProgress(value);
        else
            m_scope->SetValue(value);
    }
    bool Canceled() const { return m_feedback && m_feedback->IsCanceled(); }

private:
    rt::Feedback* m_feedback;
    std::optional<ui::ProgressScope> m_scope;
};

// Above this many pairs to put right the rebuild works set-based.
constexpr int kPairByPairLimit = 2000;

// Every pair whose stock rows are not what the lines give: the lines'
// balances (one aggregate) beside the stock rows (one read), compared here.
// A missing row of a zero balance comes too (rows 0, lines 0): the rebuild
// adds it, the check does not count it.
bool readDiffs(db::Connection& c, QList<StockDiff>* diffs, RebuildProgress& progress)
{
    diffs->clear();
    // Pairs are compared as the databases compare names and codes: without
    // regard to case. Each keeps the spelling it was read with.
    using Pair = QPair<QString, QString>;
    const auto keyOf = [](const QString& warehouse, const QString& code) {
        return qMakePair(warehouse.toCaseFolded(), code.toCaseFolded());
    };
    struct Lines {
        Pair names;
        double amount = 0;
    };
    QHash<Pair, Lines> lines;
    db::RecordsetPtr rs = c.OpenRecordset(kAggregate);
    if (!rs)
        return false;
    lines.reserve(rs->RecordCount());
    const qint64 lineRows = qMax<qint64>(1, rs->RecordCount());
    qint64 read = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        if (++read % 1000 == 0) {
            progress.SetValue(int(20 * read / lineRows));
            if (progress.Canceled())
                return false;
        }
        const QString warehouse = rs->Text(QStringLiteral("CkName")), code = rs->Text(QStringLiteral("CLCode"));
        Lines& l = lines[keyOf(warehouse, code)];
        l.names = qMakePair(warehouse, code);
        l.amount = StockRound(l.amount + rt::Val(rs->Text(QStringLiteral("S"))));
    }
    rs->Close();

    struct Stored {
        Pair names;
        int rows = 0;
        double amount = 0;   // of the first row
        bool differs = false; // a row whose Amount is not the lines' balance
    };
    QHash<Pair, Stored> stored;
    rs = c.OpenRecordset(QStringLiteral("Select CKName, CLCode, Amount From JXC_CKCJB"));
    if (!rs)
        return false;
    stored.reserve(rs->RecordCount());
    const qint64 stockRows = qMax<qint64>(1, rs->RecordCount());
    read = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        if (++read % 1000 == 0) {
            progress.SetValue(20 + int(20 * read / stockRows));
            if (progress.Canceled())
                return false;
        }
        const Pair names = qMakePair(rs->Text(QStringLiteral("CKName")), rs->Text(QStringLiteral("CLCode")));
        const Pair key = keyOf(names.first, names.second);
        const bool noFigure = rs->Value(QStringLiteral("Amount")).isNull();
        const double amount = StockRound(rt::Val(rs->Text(QStringLiteral("Amount"))));
        Stored& st = stored[key];
        if (st.rows++ == 0) {
            st.names = names;
            st.amount = amount;
        }
        if (noFigure || amount != lines.value(key).amount)
            st.differs = true;
    }
    rs->Close();

    QMap<Pair, StockDiff> byPair;
    for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
        const auto st = stored.constFind(it.key());
        if (st == stored.cend())
            byPair.insert(it->names, StockDiff{it->names.first, it->names.second, it->amount, 0, 0});
        else if (st->rows > 1 || st->differs)
            byPair.insert(st->names, StockDiff{st->names.first, st->names.second, it->amount, st->amount, st->rows});
    }
    for (auto st = stored.cbegin(); st != stored.cend(); ++st)
        if ((st->rows > 1 || st->differs) && !lines.contains(st.key()))
            byPair.insert(st->names, StockDiff{st->names.first, st->names.second, 0, st->amount, st->rows});
    *diffs = byPair.values();
    return true;
}

Result fixPair(db::Connection& c, const StockDiff& d)
{
    pairWritten(c, d.warehouse, d.code);
    if (d.rows > 1)
        if (Result r = collapsePair(c, d.warehouse, d.code); !r)
            return r;
    const bool ok = d.rows == 0
                        ? c.Execute(QStringLiteral("Insert Into JXC_CKCJB (CKName, CLCode, Amount, UpAmount, DownAmount, GG) "
                                                   "Values (?, ?, ?, 0, 0, '1')"),
                                    QVariantList{d.warehouse, d.code, d.lines})
                        : writeAmount(c, d.warehouse, d.code, d.lines);
    return ok ? Result::Ok() : dbFail(c);
}

// The many-pairs way: the balances into a table of the session, then a few
// statements over all pairs.
Result fixAll(db::Connection& c, const QList<StockDiff>& found, RebuildProgress& progress)
{
    rowsWritten(c);
    for (const StockDiff& d : found)
        if (d.rows > 1)
            if (Result r = collapsePair(c, d.warehouse, d.code); !r)
                return r;
    if (progress.Canceled())
        return Result::Fail();
    c.TryExecute(QStringLiteral("Drop Table vb_stockagg"));
    if (!c.Execute(QStringLiteral("Create Temporary Table vb_stockagg (CkName VARCHAR(100), CLCode VARCHAR(50), "
                                  "S NUMERIC(18,4))")))
        return dbFail(c);
    if (!c.Execute(QStringLiteral("Insert Into vb_stockagg (CkName, CLCode, S) ") + kAggregate))
        return dbFail(c);
    if (c.Kind() == db::KindServer) {
        // The server plans the joins from the tables' figures, which a new
        // table has none of.
        if (!c.Execute(QStringLiteral("Analyze vb_stockagg")) || !c.Execute(QStringLiteral("Analyze JXC_CKCJB")))
            return dbFail(c);
    } else if (!c.Execute(QStringLiteral("Create Index vb_stockagg_pair On vb_stockagg (CkName, CLCode)"))) {
        return dbFail(c);
    }
    progress.SetValue(60);
    if (progress.Canceled())
        return Result::Fail();
    if (!c.Execute(QStringLiteral("Update JXC_CKCJB Set GG='1', Amount = A.S From vb_stockagg A Where "
                                  "A.CkName = JXC_CKCJB.CKName And A.CLCode = JXC_CKCJB.CLCode And "
                                  "(JXC_CKCJB.Amount Is Null Or Round(JXC_CKCJB.Amount, 4) <> A.S)")))
        return dbFail(c);
    if (!c.Execute(QStringLiteral("Update JXC_CKCJB Set GG='1', Amount = 0 Where (Amount Is Null Or Amount <> 0) And Not Exists "
                                  "(Select 1 From vb_stockagg A Where A.CkName = JXC_CKCJB.CKName And "
                                  "A.CLCode = JXC_CKCJB.CLCode)")))
        return dbFail(c);
    progress.SetValue(80);
    if (progress.Canceled())
        return Result::Fail();
    // The server takes the missing rows fastest by the unique index of the
    // pairs; a set without that index goes the general way.
    const bool inserted =
        c.Kind() == db::KindServer &&
        c.TryExecute(QStringLiteral("Insert Into JXC_CKCJB (CKName, CLCode, Amount, UpAmount, DownAmount, GG) "
                                    "Select A.CkName, A.CLCode, A.S, 0, 0, '1' From vb_stockagg A "
                                    "On Conflict (CKName, CLCode) Do Nothing"));
    if (!inserted &&
        !c.Execute(QStringLiteral("Insert Into JXC_CKCJB (CKName, CLCode, Amount, UpAmount, DownAmount, GG) "
                                  "Select A.CkName, A.CLCode, A.S, 0, 0, '1' From vb_stockagg A Where Not Exists "
                                  "(Select 1 From JXC_CKCJB S Where S.CKName = A.CkName And S.CLCode = A.CLCode)")))
        return dbFail(c);
    if (!c.Execute(QStringLiteral("Drop Table vb_stockagg")))
        return dbFail(c);
    return Result::Ok();
}

} // namespace

Result RebuildStock(db::Connection& c, bool checkOnly, QList<StockDiff>* diffs, rt::Feedback* feedback)
{
    RebuildProgress progress(feedback, checkOnly ? QStringLiteral("开始检查库存") : QStringLiteral("开始重建库存"));
    if (diffs)
        diffs->clear();
    db::Transaction t(c);
    if (!c.InTransaction())
        return dbFail(c);
    // Server: the stock rows are taken first, so no save changes a balance
    // between the reading and the writing.
    if (!checkOnly && c.Kind() == db::KindServer &&
        !c.Execute(QStringLiteral("Lock Table JXC_CKCJB In Share Row Exclusive Mode")))
        return dbFail(c);

    QList<StockDiff> found;
    if (!readDiffs(c, &found, progress))
        return progress.Canceled() ? Result::Fail() : dbFail(c);
    progress.SetValue(40);
    if (progress.Canceled())
        return Result::Fail();
    if (diffs)
        for (const StockDiff& d : found)
            if (!checkOnly || d.rows != 0 || d.lines != 0)
                diffs->append(d);
    if (!checkOnly && !found.isEmpty()) {
        if (found.size() <= kPairByPairLimit) {
            for (int i = 0; i < found.size(); ++i) {
                if (Result r = fixPair(c, found[i]); !r)
                    return r;
                if (i % 100 == 0) {
                    progress.SetValue(40 + int(60.0 * i / found.size()));
                    if (progress.Canceled())
                        return Result::Fail();
                }
            }
        } else if (Result r = fixAll(c, found, progress); !r) {
            return r;
        }
    }
    // Asked to stop before the commit: nothing is written.
    if (progress.Canceled())
        return Result::Fail();
    if (!t.Commit())
        return dbFail(c);
    progress.SetValue(100);
    return Result::Ok();
}

Result RunStockRebuild(db::Connection& c, bool checkOnly, QList<StockDiff>* diffs)
{
    if (c.InTransaction())
        return Result::Fail(QStringLiteral("事务进行中，不能重建库存"));
    // The worker's own connection, with the settings of the caller's.
    db::Connection own;
    own.SetKind(c.Kind());
    own.SetSource(c.Source());
    own.SetDBName(c.DBName());
    own.SetUser(c.User());
    own.SetPassword(c.Password());
    QList<StockDiff> found;
    const Result r = ui::RunLongWork(checkOnly ? QStringLiteral("正在检查库存") : QStringLiteral("正在重建库存"),
                                     [&](rt::Feedback& feedback) {
                                         if (!own.Open())
                                             return Result::Fail(own.LastError(), rt::errDatabase);
                                         Result done = RebuildStock(own, checkOnly, &found, &feedback);
                                         own.Close();
                                         return done;
                                     });
    if (diffs)
        *diffs = r ? found : QList<StockDiff>();
    return r;
}
