// The contract receipt and payment plans by month: one row per contract or
// per group of contracts in the connection's copy of HT_SFJHEx.
#include "core/ErrorLog.h"
#include "grids/GridMarks.h"
#include "grids/GridReport.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "reports/AnlyBuilders.h"
#include "reports/AnlySql.h"
#include "reports/AnlyWork.h"
#include <QMap>
#include <algorithm>

namespace {

// One report variant (the grid type): its grouping columns (empty: one row
// per contract), whether it needs a chosen project, captions the month
// columns, copies the project areas and prices every contract category.
struct Variant {
    QStringList group;
    bool needsProject = false;
    bool captions = false;
    bool areas = false;
    bool categoryPrices = false;
};

Variant VariantOf(long gridType)
{
    const QStringList full{QStringLiteral("XMName"), QStringLiteral("GCLBCode"), QStringLiteral("GCLB"),
                           QStringLiteral("Vender")};
    const QStringList project{QStringLiteral("XMName")};
    switch (gridType) {
    case 4141: return {full, true, false, true, false};
    case 4142:
    case 4146: return {project, false, false, true, false};
    case 4143: return {project, false, false, true, true};
    case 4144: return {{QStringLiteral("XMName"), QStringLiteral("Vender")}, false, true, false, false};
    case 4145: return {full, true, false, true, false};
    default: return {{}, false, true, false, false}; // 4140
    }
}

// The test that a row of source alias s (contracts, plans or receipts)
// belongs to the work row W: the contract itself, or the group's columns
// (Null read as empty, as the work row keeps them).
QString Match(const Variant& v, const QString& s, bool contracts)
{
    if (v.group.isEmpty())
        return contracts ? s + QStringLiteral(".ID = W.ObjID") : s + QStringLiteral(".HTID = W.ObjID");
    QStringList parts;
    for (const QString& col : v.group)
        parts << AnlySql::NullKey(s + u'.' + col) + QStringLiteral(" = W.") + col;
    return parts.join(QStringLiteral(" And "));
}

QDateTime At(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

// "Update W Set col = Coalesce((Select Sum(sum) From source alias Where
// match And date in [from, to) and the condition), 0)".
Result SumInto(db::Connection& c, const QString& work, const QString& col, const QString& sum, const QString& source,
               const QString& alias, const QString& match, const QString& dateCol, const QDate& from, const QDate& to,
               const BoundSql& cond, QString& last)
{
    AnlySql q(c.Kind());
    q << "Update " << work << " AS W Set " << col << " = Coalesce((Select Sum(" << alias << '.' + sum << ") From " << source
      << ' ' + alias << " Where " << match << " And ";
    q.DateFrom(alias + u'.' + dateCol, At(from));
    q << " And " << alias + u'.' + dateCol << " < ";
    q.Value(At(to));
    q.AndPiece(cond);
    q << "), 0)";
    last = q.Text();
    return q.Exec(c);
}

// The number of a category code as its price column names it: the leading
// digits (a code without them gives 0).
int CategoryNumber(const QString& code)
{
    int i = 0;
    while (i < code.size() && code.at(i).isDigit())
        ++i;
    return i == 0 ? 0 : int(rt::Val(code.left(i)));
}

} // namespace

Result AnlyHTSFByMonth(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid)
{
    const Variant v = VariantOf(a.gridType);
    if (v.needsProject && a.projectName.trimmed().isEmpty())
        return Result::Fail(QStringLiteral("还未选定项目，请先选择项目!"));
    if (!a.start.isValid() || !a.end.isValid())
        return Result::Fail(QStringLiteral("请先选择统计的日期范围"));
    if (a.gridType == 4141) {
        out.header = c.OpenRecordset(QStringLiteral("Select * From HT_XMB Where Name=?"), {a.projectName.trimmed()});
        if (!out.header)
            return Result::Fail(c.LastError());
    }
    QString work;
    if (const Result r = AnlyWorkTable(c, QStringLiteral("HT_SFJHEx"), a.userId, QString(), work); !r)
        return r;
    const BoundSql& cond = a.fieldSqlCon;
    QString last; // the statement built last, for the error log
    auto fail = [&](const Result& r) {
        WriteErrorLog("mdlRpt", QStringLiteral("AnlyHTSFByMonth"), last, r.reason);
        return Result::Fail(r.reason);
    };

    // The period: from the first day to the day after the last; the month
    // columns are the months from the first one, at most twelve.
    const QDate first = a.start.date(), endNext = a.end.date().addDays(1);
    const QDate m0(first.year(), first.month(), 1);
    const int months = (a.end.date().year() - m0.year()) * 12 + a.end.date().month() - m0.month() + 1;
    const int n = std::clamp(months, 0, 12);

    // Month captions: "付款计划" and the month, on the month columns of the period only.
    if (grid && v.captions) {
        for (int k = 1; k <= 12; ++k) {
            const int col = grid->ColIndex(QStringLiteral("YSFM%1").arg(k));
            if (col < 0)
                continue;
            grid->SetColHidden(col, k > n);
            if (k > n)
                continue;
            const QDate m = m0.addMonths(k - 1);
            const QString caption = QStringLiteral("付款计划\n%1年%2月").arg(m.year()).arg(m.month());
            for (int r = 0; r < std::min(grid->FixedRows(), 2); ++r)
                grid->SetTextMatrix(r, col, caption);
        }
    }

    // The rows: each contract, or each group of contracts with a project.
    {
        QStringList keys;
        for (const QString& col : v.group)
            keys << AnlySql::NullKey(QStringLiteral("H.") + col);
        AnlySql ins(c.Kind());
        const QString money = QStringLiteral("TotalPrice,AuthMoney,AuthDiffMoney,SumWSFMoney,SumYSFMoney,SumCont");
        if (v.group.isEmpty()) {
            ins << "Insert Into " << work
                << " (NameX, ObjID, Code, HTName, XMName, GCLBCode, GCLB, Vender, BillDate, BZRate, " << money << ")"
                   " Select Coalesce(H.Code,''), H.ID, H.Code, H.Name, H.XMName, H.GCLBCode, H.GCLB, H.Vender, H.BillDate,"
                   " Coalesce(H.BZRate,0)";
            for (const QString& m : money.split(u','))
                ins << ", Coalesce(H." << m << ",0)";
            ins << " From HTB H Where 1=1";
        } else {
            const QString nameX = keys.join(QStringLiteral(" + '/' + "));
            ins << "Insert Into " << work << " (NameX, " << v.group.join(u',') << ", " << money << ") Select " << nameX;
            for (const QString& k : keys)
                ins << ", " << k;
            for (const QString& m : money.split(u','))
                ins << ", Sum(Coalesce(H." << m << ",0))";
            ins << " From HTB H Where Coalesce(H.XMName,'')<>''";
        }
        ins.AndPiece(cond);
        if (!v.group.isEmpty())
            ins << " Group By " << keys.join(QStringLiteral(", "));
        last = ins.Text();
        if (const Result r = ins.Exec(c); !r)
            return fail(r);
    }

    // The plan of each month of the period.
    const QString planMatch = Match(v, QStringLiteral("P"), false);
    for (int k = 1; k <= n; ++k) {
        const QDate from = std::max(first, m0.addMonths(k - 1));
        const QDate to = std::min(endNext, m0.addMonths(k));
        if (const Result r = SumInto(c, work, QStringLiteral("YSFM%1").arg(k), QStringLiteral("YSMoney"),
                                     QStringLiteral("v_HT_SFJH"), QStringLiteral("P"), planMatch, QStringLiteral("YSDate"),
                                     from, to, cond, last);
            !r)
            return fail(r);
    }
    const QDate next = m0.addMonths(1);
    // The ten-day spans of the first month: days 1-10, 11-20, 21 to its end.
    const QDate spans[4] = {m0, m0.addDays(10), m0.addDays(20), next};
    for (int j = 0; j < 3; ++j)
        if (const Result r = SumInto(c, work, QStringLiteral("YSFD%1").arg(j + 1), QStringLiteral("YSMoney"),
                                     QStringLiteral("v_HT_SFJH"), QStringLiteral("P"), planMatch, QStringLiteral("YSDate"),
                                     spans[j], spans[j + 1], cond, last);
            !r)
            return fail(r);
    // Received or paid, and signed, in the first month.
    if (const Result r = SumInto(c, work, QStringLiteral("CurSFKMoney"), QStringLiteral("SSMoney"), QStringLiteral("v_HTSFB"),
                                 QStringLiteral("S"), Match(v, QStringLiteral("S"), false), QStringLiteral("SSDate"), m0,
                                 next, cond, last);
        !r)
        return fail(r);
    if (const Result r = SumInto(c, work, QStringLiteral("CurQDMoney"), QStringLiteral("TotalPrice"), QStringLiteral("HTB"),
                                 QStringLiteral("H"), Match(v, QStringLiteral("H"), true), QStringLiteral("BillDate"), m0,
                                 next, cond, last);
        !r)
        return fail(r);

    // Balances.
    QStringList monthCols;
    for (int k = 1; k <= 12; ++k)
        monthCols << QStringLiteral("YSFM%1").arg(k);
    const QStringList sets{QStringLiteral("SumYSFM = ") + monthCols.join(u'+'), QStringLiteral("SumWSFMJ = SumWSFMoney-SumYSFM"),
                           QStringLiteral("SumJDWSF = SumCont-SumYSFMoney"),
                           QStringLiteral("SumGD1 = TotalPrice-AuthDiffMoney-SumYSFMoney"),
                           QStringLiteral("SumGD2 = SumWSFMoney-SumGD1"),
                           QStringLiteral("SumGD3 = TotalPrice-AuthDiffMoney-SumWSFMoney"),
                           QStringLiteral("SumGD4 = SumCont-SumYSFMoney"), QStringLiteral("SumGD5 = SumWSFMoney-SumYSFM")};
    for (const QString& s : sets) {
        last = QStringLiteral("Update ") + work + QStringLiteral(" Set ") + s;
        if (!c.Execute(last, 600))
            return fail(Result::Fail(c.LastError()));
    }

    // The project's areas and the contract amount per area.
    if (v.areas) {
        QStringList areaSets;
        for (const char* col : {"GCJZMJ", "GCJRMJ", "GCKGJZMJ", "GCKGJRMJ"})
            areaSets << QStringLiteral("%1 = Coalesce((Select Max(B.%1) From HT_XMB B Where B.Name = W.XMName), 0)")
                            .arg(QLatin1String(col));
        for (const QString& s : {QStringLiteral("Update ") + work + QStringLiteral(" AS W Set ") + areaSets.join(QStringLiteral(", ")),
                                 QStringLiteral("Update ") + work +
                                     QStringLiteral(" Set DFPrice = TotalPrice/GCKGJZMJ, KSDBL = GCKGJRMJ/GCKGJZMJ Where GCKGJZMJ>0"),
                                 QStringLiteral("Update ") + work +
                                     QStringLiteral(" Set KSPrice = DFPrice * (1 + 1 - KSDBL) Where GCKGJZMJ>0")}) {
            last = s;
            if (!c.Execute(last, 600))
                return fail(Result::Fail(c.LastError()));
        }
    }

    // The price per area of every contract category (PriceN for the codes
    // beginning with the number N); a category without its column is logged.
    if (v.categoryPrices) {
        db::RecordsetPtr cols = c.OpenRecordset(QStringLiteral("Select * From ") + work + QStringLiteral(" Where 1=0"));
        if (!cols)
            return fail(Result::Fail(c.LastError()));
        AnlySql q(c.Kind());
        q << "Select Distinct Coalesce(H.GCLBCode,'') As Code From HTB H Where Coalesce(H.XMName,'')<>''";
        q.AndPiece(cond);
        last = q.Text();
        Result r;
        db::RecordsetPtr codes = q.Open(c, &r);
        if (!codes)
            return fail(r);
        QMap<int, QStringList> byNumber;
        for (; !codes->Eof(); codes->MoveNext()) {
            const QString code = codes->Text(QStringLiteral("Code"));
            if (code.trimmed().isEmpty())
                continue; // no category
            const int num = CategoryNumber(code.trimmed());
            if (num < 1 || !cols->HasField(QStringLiteral("Price%1").arg(num))) {
                WriteErrorLog("mdlRpt", QStringLiteral("AnlyHTSFByMonth"), code,
                              QStringLiteral("合同类别") + code + QStringLiteral("没有对应的单方造价列"));
                continue;
            }
            byNumber[num] << code;
        }
        for (auto it = byNumber.cbegin(); it != byNumber.cend(); ++it) {
            AnlySql u(c.Kind());
            u << "Update " << work << " AS W Set Price" << QString::number(it.key())
              << " = Coalesce((Select Sum(H.TotalPrice) From HTB H Where H.XMName = W.XMName And Coalesce(H.GCLBCode,'') In (";
            for (int i = 0; i < it.value().size(); ++i) {
                u << (i ? ", " : "");
                u.Value(it.value().at(i));
            }
            u << ")";
            u.AndPiece(cond);
            u << "), 0) / GCKGJZMJ Where GCKGJZMJ>0";
            last = u.Text();
            if (const Result ur = u.Exec(c); !ur)
                return fail(ur);
        }
    }

    // Numbering in the order of the keys.
    if (!v.group.isEmpty()) {
        last = QStringLiteral("Update ") + work + QStringLiteral(" AS W Set OrderNO = (Select Count(*) From ") + work +
               QStringLiteral(" AS B Where B.NameX < W.NameX) + 1");
        if (!c.Execute(last, 600))
            return fail(Result::Fail(c.LastError()));
    }

    QString order = GridGetOrderBy(int(a.gridType));
    if (order.trimmed().isEmpty())
        order = v.group.isEmpty() ? QStringLiteral(" Order By NameX, ObjID") : QStringLiteral(" Order By OrderNO, NameX");
    last = QStringLiteral("Select * From ") + work + order;
    out.rs = c.OpenRecordset(last, 300);
    if (!out.rs)
        return fail(Result::Fail(c.LastError()));
    if (grid) {
        LoadGridByRsSum(grid, out.rs.get(), a.xj, a.zj, true, 0, 0, 0);
        out.rs->MoveFirst();
    }
    out.gridLoaded = true;
    return Result::Ok();
}
