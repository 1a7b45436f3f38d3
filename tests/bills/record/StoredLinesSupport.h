#pragma once
// Shared steps of the bill line tests: a fresh account set of either kind
// made the open set, bill headers and goods written directly, goods grids
// whose rows carry their lines, and one-figure queries.
#include "DemoYearSupport.h"
#include "bills/order/LineGridSync.h"
#include "bills/record/StoredLines.h"
#include "bills/record/clsOrder.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SysParm.h"
#include "goods/line/clsMtl.h"
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"

#include <QList>
#include <QRandomGenerator>
#include <QStringList>
#include <QTest>

namespace linestest {

inline const QString ZC = QStringLiteral("总仓");
inline const QString MD = QStringLiteral("门店");

inline bool noServer(int kind) { return kind == db::KindServer && !dbtest::TestServer().ok; }

// A new account set of the kind from the shipped source (without its demo
// year, DemoYearSupport.h), made the open set;
// null after a recorded failure. System parameters back to their defaults.
inline db::Connection* openSet(dbtest::Scratch& scratch, int kind)
{
    CurrentSession().Reset();
    ParmSet().AllowZeroKC = 1;
    ParmSet().GoodsPriceCalcType = 0;
    ParmSet().THAutoCalcDD = 1;
    ParmSet().AutoBuildLLD = 0;
    SysSetting().AutoCalcCMtlAmount = 0;
    auto c = std::make_unique<db::Connection>();
    const QString name = QStringLiteral("vbt_lin%1").arg(QRandomGenerator::global()->generate(), 0, 16);
    const QString source = qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/tmpvq");
    QString why;
    if (kind == db::KindFile) {
        c->SetKind(db::KindFile);
        const QString file = scratch.file(name + QStringLiteral(".sys"));
        why = c->CreateDatabase(file, source);
        c->SetSource(file);
    } else {
        dbtest::SetServer(*c, dbtest::TestServer());
        why = c->CreateDatabase(name, source);
        scratch.own(name);
        c->SetDBName(name);
    }
    if (!why.isEmpty()) {
        QTest::qFail(qPrintable(why), __FILE__, __LINE__);
        return nullptr;
    }
    if (!c->Open() || !demoyear::TakeOut(*c)) {
        QTest::qFail(qPrintable(c->LastError()), __FILE__, __LINE__);
        return nullptr;
    }
    gDbAdoRef() = std::move(c);
    return gDbAdo();
}

#define LINES_OPEN_SET(var)                              \
    QFETCH(int, kind);                                   \
    if (linestest::noServer(kind))                       \
        QSKIP("VELBO_TEST_PG is not set");               \
    db::Connection* var = linestest::openSet(m_scratch, kind); \
    if (!var)                                            \
        return

// A Result that must succeed; its reason shows when it does not.
#define LINES_OK(expr)                                    \
    do {                                                  \
        const Result lines_ok_r = (expr);                 \
        QVERIFY2(lines_ok_r.ok, qPrintable(lines_ok_r.reason)); \
    } while (0)

// A header record of the type (its table decides where head() writes it).
inline clsOrderPtr order(long type, const QString& code, long id, int inOut = 1, const QString& inCK = ZC,
                         const QString& outCK = {})
{
    auto o = std::make_shared<clsOrder>();
    o->SetOrderType(type);
    o->Code = code;
    o->ID = id;
    o->InOutType = inOut;
    o->InCK = inCK;
    o->OutCK = outCK;
    o->OrderCaption = QStringLiteral("单据%1").arg(type);
    return o;
}

// Writes the header row of the bill (orders JXC_Order, money bills JXC_SFB, others JXC_IOCK).
inline bool head(db::Connection& c, const clsOrder& o, int flagE = 0)
{
    const long t = o.OrderType();
    const QString table = t < 20 ? QStringLiteral("JXC_Order")
                          : (t > 60 && t < 4700) ? QStringLiteral("JXC_SFB")
                                                 : QStringLiteral("JXC_IOCK");
    const bool ok = c.Execute(QStringLiteral("Insert Into ") + table +
                                  QStringLiteral(" (ID, OrderType, Code, OrderCaption, FlagE, InOutType, InCK, OutCK, "
                                                 "ZZCXType, TotalPrice) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                              QVariantList{qlonglong(o.ID), qlonglong(t), o.Code, o.OrderCaption, flagE,
                                           qlonglong(o.InOutType), o.InCK, o.OutCK, qlonglong(o.ZZCXType),
                                           o.TotalPrice});
    if (!ok)
        QTest::qFail(qPrintable(c.LastError()), __FILE__, __LINE__);
    return ok;
}

inline bool goods(db::Connection& c, const QString& code, double cost = 0, long id = 0)
{
    static long next = 90000;
    const bool ok = c.Execute(
        QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice) Values (?, ?, ?, ?, ?, ?)"),
        QVariantList{qlonglong(id ? id : ++next), code, QStringLiteral("商品") + code, QStringLiteral("个"), cost, 1});
    if (!ok)
        QTest::qFail(qPrintable(c.LastError()), __FILE__, __LINE__);
    return ok;
}

// A new goods line (never stored: ID -1).
inline clsMtlPtr line(const QString& code, double amount, double price = 1, const QString& rel = {}, int relType = 0,
                      int relLineID = 0)
{
    auto m = std::make_shared<clsMtl>();
    m->ID = -1;
    m->Code = code;
    m->Name = QStringLiteral("商品") + code;
    m->Unit = QStringLiteral("个");
    m->SetAmount(amount);
    m->SetCJPrice(price);
    m->RelBillCode = rel;
    m->RelOrderType = relType;
    m->RelLineID = relLineID;
    return m;
}

// A goods grid (fixed row and column, then the keys) whose rows carry the lines.
inline void fill(grid::GridModel& g, const QList<clsMtlPtr>& lines,
                 const QStringList& keys = {QStringLiteral("CLCode"), QStringLiteral("CLName"), QStringLiteral("Amount"),
                                            QStringLiteral("Price")})
{
    g.SetCols(int(keys.size()) + 1);
    g.SetFixedCols(1);
    g.SetRows(1);
    g.SetFixedRows(1);
    for (int i = 0; i < keys.size(); ++i)
        g.SetColKey(i + 1, keys[i]);
    g.SetRows(1 + int(lines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        g.SetRowObject<clsMtl>(1 + i, lines[i]);
        const int code = g.ColIndex(QStringLiteral("CLCode"));
        if (code >= 0)
            g.SetTextMatrix(1 + i, code, lines[i]->Code);
    }
}

inline double num(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    db::RecordsetPtr rs = c.OpenRecordset(sql, params);
    if (!rs) {
        QTest::qFail(qPrintable(c.LastError()), __FILE__, __LINE__);
        return -99999;
    }
    if (rs->Eof())
        return -99999;
    return rt::Val(rs->Value(0).toString());
}

// The texts of the rows of a statement, each row's columns joined by "|".
inline QStringList rows(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    QStringList out;
    db::RecordsetPtr rs = c.OpenRecordset(sql, params);
    if (!rs) {
        QTest::qFail(qPrintable(c.LastError()), __FILE__, __LINE__);
        return out;
    }
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList cols;
        for (int i = 0; i < rs->FieldCount(); ++i) {
            const QVariant v = rs->Value(i);
            bool isNum = false;
            const double d = v.toString().toDouble(&isNum);
            cols << (isNum ? QString::number(d, 'g', 12) : v.toString());
        }
        out << cols.join(QLatin1Char('|'));
    }
    return out;
}

// A trigger that fails every insert or update (what) on the table.
inline bool failOn(db::Connection& c, const QString& table, const QString& what)
{
    const QString name = QStringLiteral("vbt_fail_") + table.toLower() + QLatin1Char('_') + what.toLower();
    if (c.Kind() == db::KindFile)
        return c.Execute(QStringLiteral("CREATE TRIGGER ") + name + QStringLiteral(" BEFORE ") + what +
                         QStringLiteral(" ON ") + table + QStringLiteral(" BEGIN SELECT RAISE(ABORT,'x'); END"));
    return c.Execute(QStringLiteral("CREATE OR REPLACE FUNCTION ") + name +
                     QStringLiteral("() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'x'; END $$ LANGUAGE plpgsql")) &&
           c.Execute(QStringLiteral("CREATE TRIGGER ") + name + QStringLiteral(" BEFORE ") + what + QStringLiteral(" ON ") +
                     table + QStringLiteral(" FOR EACH ROW EXECUTE FUNCTION ") + name + QStringLiteral("()"));
}

inline bool dropFail(db::Connection& c, const QString& table, const QString& what)
{
    const QString name = QStringLiteral("vbt_fail_") + table.toLower() + QLatin1Char('_') + what.toLower();
    if (c.Kind() == db::KindFile)
        return c.Execute(QStringLiteral("DROP TRIGGER ") + name);
    return c.Execute(QStringLiteral("DROP FUNCTION ") + name + QStringLiteral("() CASCADE")); // the trigger goes with it
}

// Everything of the tables a bill save touches, for "left as it was".
inline QStringList snapshot(db::Connection& c)
{
    QStringList out;
    for (const char* sql :
         {"Select Code, FlagF, YSFMoney, YTMoney From JXC_Order Order By Code",
          "Select Code, FlagF, YSFMoney, YTMoney From JXC_IOCK Order By Code",
          "Select BillCode, ID, CLCode, Amount, AmountExec, IOType, CKName From JXC_OrderCJB Order By ID",
          "Select BillCode, ID, CLCode, Amount, AmountExec, IOType, CKName, IsZZCX From JXC_IOCKCJB Order By ID",
          "Select CKName, CLCode, Amount From JXC_CKCJB Order By CKName, CLCode",
          "Select Code, CostPrice, SalePrice From Pub_CJB Order By Code",
          "Select BillCode, ID, RelBillCode, BCSFMoney From JXC_SFDetail Order By ID",
          "Select BillCode, CLCode, BarCode, AntiCode, Amount From JXC_IOCKCJBAnti Order By ID"})
        out << rows(c, QString::fromLatin1(sql)).join(QLatin1Char(';'));
    return out;
}

// The lines of a grid saved as the bill form saves them: the grid's rows read
// into a bill document, the save on a copy of it, and, when it succeeded, the
// document taking the saved state and the grid following it (rows of dropped
// lines removed, line records written back).
template <class Save>
Result SavedFromGrid(grid::GridModel* g, const grid::GridModel* detail, Save save)
{
    BillDocument doc;
    new LineGridSync(doc, [g] { return g; }, [detail] { return const_cast<grid::GridModel*>(detail); });
    doc.Flush();
    BillContent work = doc.CopyContent();
    const Result r = save(work);
    if (r)
        doc.Adopt(std::move(work));
    return r;
}

inline Result SaveMtls(db::Connection& c, clsOrder& order, grid::GridModel& g, int direction, const QString& warehouse,
                       int& freshID)
{
    return SavedFromGrid(&g, nullptr, [&](BillContent& doc) {
        return ::SaveMtls(c, order, doc, direction, warehouse, freshID);
    });
}

inline Result SaveDetail(db::Connection& c, const grid::GridModel& detail, const clsOrder& order)
{
    return SavedFromGrid(nullptr, &detail, [&](BillContent& doc) { return ::SaveDetail(c, doc, order); });
}

inline Result SaveFee(db::Connection& c, const QString& billCode, grid::GridModel& g, long orderType,
                      const QString& lineTable)
{
    return SavedFromGrid(&g, nullptr, [&](BillContent& doc) {
        return ::SaveFee(c, billCode, doc, orderType, lineTable);
    });
}

inline Result SaveCWDetail(db::Connection& c, const QString& billCode, grid::GridModel& g, long orderType,
                           const QString& lineTable)
{
    return SavedFromGrid(&g, nullptr, [&](BillContent& doc) {
        return ::SaveCWDetail(c, billCode, doc, orderType, lineTable);
    });
}

// The goods lines of a grid as a bill document's content (for the follow-on bills).
inline BillContent LinesOf(const grid::GridModel& g)
{
    BillContent doc;
    PullLines(g, doc);
    return doc;
}

} // namespace linestest
