// The equipment analyses: cost statistics and the asset registers.
#include "verticals/EquipAnalyses.h"
#include "platform/db/Connection.h"
#include "reports/AnlySql.h"
#include "reports/AnlyWork.h"
#include "security/Permissions.h"
#include <QStringList>
#include <QTime>
#include <algorithm>

namespace {

const QString kCostBase = QStringLiteral("Anly_SBFYTJ");
const QString kRegisterBase = QStringLiteral("Anly_EquipIO");
const QString kApproved = QStringLiteral("办理审结");

// The columns the registers copy from their source, in the work table's order.
const QString kRegisterFields = QStringLiteral(
    "Vender,EmpMan,BuyDate,Department,UseDepartMent,SumMary,BillDate,SJSubject,LBSubject,EquipType,LYType,ZCIOType,"
    "Code,Name,BarCode,XHType,BGMan,Unit,Price,SumP,AccountType,GroupID,AmountEx,Amount1,SumP1,Amount2,SumP2");

// The figures of the cost statistics, as the work table and the result name them.
const QStringList kCostFigures = {QStringLiteral("LJYZHours"), QStringLiteral("InMoney"), QStringLiteral("OutMoney"),
                                  QStringLiteral("YKMoney")};

// "col >= first day And col < the day after the last day", each bound only
// when its day is given.
void DayWindow(AnlySql& q, const QString& col, const AnlyArgs& a)
{
    if (a.start.isValid()) {
        q << " And ";
        q.DateFrom(col, QDateTime(a.start.date(), QTime(0, 0)));
    }
    if (a.end.isValid()) {
        q << " And ";
        q.DateBeforeNext(col, a.end.date());
    }
}

// One grouped sum per asset of a source: "(Select ObjID, Sum(expr) As V
// From source Where 1=1 <days> <condition> Group By ObjID)".
void SumPerAsset(AnlySql& q, const QString& source, const QString& expr, const QString& dateCol, const AnlyArgs& a)
{
    q << "(Select ObjID, Sum(" << expr << ") As V From " << source << " Where 1=1";
    DayWindow(q, dateCol, a);
    q.AndPiece(a.fieldSqlCon);
    q << " Group By ObjID)";
}

// A date column as its day "yyyy-MM-dd" in the engine's own terms (the
// stored text's first ten characters on the file engine).
QString DayText(int kind, const QString& col)
{
    return kind == db::KindServer ? QStringLiteral("to_char(") + col + QStringLiteral(", 'YYYY-MM-DD')")
                                  : QStringLiteral("substr(") + col + QStringLiteral(", 1, 10)");
}

Result Failed(db::Connection& c, const QString& what)
{
    return Result::Fail(what + QStringLiteral(": ") + c.LastError());
}

Result AnlyEquipStock(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid)
{
    return AnlyEquipIO(c, a, EquipKindStock(), out, grid);
}

Result AnlyEquipFixed(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid)
{
    return AnlyEquipIO(c, a, EquipKindFixed(), out, grid);
}

} // namespace

QString EquipKindStock()
{
    return QStringLiteral("库存物资");
}

QString EquipKindFixed()
{
    return QStringLiteral("固定资产");
}

Result AnlySBFYTJ(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel*)
{
    QString w;
    if (const Result r = AnlyWorkTable(c, kCostBase, a.userId, QString(), w); !r)
        return r;

    // Every asset with its three sums, 0 where the period has none.
    AnlySql fill(c.Kind());
    fill << "Insert Into " << w << " (ObjID, LJYZHours, InMoney, OutMoney, YKMoney)"
         << " Select E.ID, Coalesce(H.V, 0), Coalesce(I.V, 0), Coalesce(O.V, 0), Coalesce(I.V, 0) - Coalesce(O.V, 0)"
         << " From EquipMent E Left Join ";
    SumPerAsset(fill, QStringLiteral("Equip_YX"), QStringLiteral("Coalesce(Period, 0)"), QStringLiteral("DateN"), a);
    fill << " H On H.ObjID = E.ID Left Join ";
    SumPerAsset(fill, QStringLiteral("v_HT_SBJS"), QStringLiteral("Coalesce(SumJS, 0)"), QStringLiteral("JSDate"), a);
    fill << " I On I.ObjID = E.ID Left Join ";
    SumPerAsset(fill, QStringLiteral("Equip_FY"),
                QStringLiteral("Coalesce(ZJF, 0) + Coalesce(GPSF, 0) + Coalesce(RYFY, 0) + Coalesce(RANYOU, 0) + "
                               "Coalesce(WXF, 0)"),
                QStringLiteral("TJDate"), a);
    fill << " O On O.ObjID = E.ID";
    if (const Result r = fill.Exec(c); !r)
        return r;

    // The asset's columns (but figures of the same names a set may keep on
    // the card) with this run's figures.
    db::RecordsetPtr shape = c.OpenRecordset(QStringLiteral("Select * From EquipMent Where 1=0"), 300);
    if (!shape)
        return Failed(c, QStringLiteral("EquipMent"));
    QStringList cols;
    for (int i = 0; i < shape->FieldCount(); ++i) {
        const QString name = shape->FieldName(i);
        const bool figure = std::any_of(kCostFigures.begin(), kCostFigures.end(), [&](const QString& f) {
            return f.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (!figure)
            cols << QStringLiteral("E.") + name;
    }
    for (const QString& f : kCostFigures)
        cols << QStringLiteral("Coalesce(W.") + f + QStringLiteral(", 0) As ") + f;
    out.rs = c.OpenRecordset(QStringLiteral("Select ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" From EquipMent E Left Join ")
                                 + w + QStringLiteral(" W On W.ObjID = E.ID Order By E.ID"),
                             300);
    if (!out.rs)
        return Failed(c, w);
    return Result::Ok();
}

Result AnlyEquipIO(db::Connection& c, const AnlyArgs& a, const QString& kind, AnlyOutput& out, grid::GridModel*)
{
    const bool fixed = kind == EquipKindFixed();
    const QString source = fixed ? QStringLiteral("v_Equip_ZCOper") : QStringLiteral("v_Equip_ZCIOEx");

    Result scopeErr;
    const QString scope = GetGroupPermSql(QStringLiteral("Sys_UGroup"), QStringLiteral("GroupID"), 0, 0, 0, &scopeErr);
    if (!scopeErr)
        return scopeErr;

    // The entries, with their article key and the order of the register.
    AnlySql rows(c.Kind());
    rows << "Select " << kRegisterFields << ", ID As SrcID, Name + '_' + XHType As NameX,"
         << " Case When Name Is Null Or XHType Is Null Then 0 Else 1 End As HasKey,"
         << " Coalesce(Amount1, 0) - Coalesce(Amount2, 0) As DQ, Coalesce(SumP1, 0) - Coalesce(SumP2, 0) As DV"
         << " From " << source << " Where EquipType = ";
    rows.Value(kind);
    rows << " And AuthStatus = ";
    rows.Value(kApproved);
    DayWindow(rows, QStringLiteral("BillDate"), a);
    rows.AndPiece(a.fieldSqlCon);
    if (!scope.trimmed().isEmpty())
        rows << " And " << scope;

    // One sort serves the running sums and the rows' order; stock goods
    // start again at each article. The file's work table numbers the rows
    // (ID) as they go in, in the register's order; the server's, made from
    // the select, gets their row numbers in that order.
    const bool server = c.Kind() == db::KindServer;
    const QString order = QStringLiteral("HasKey, NameX, BillDate, SrcID");
    const QString window = (fixed ? QStringLiteral("Order By ") + order
                                  : QStringLiteral("Partition By HasKey, NameX Order By BillDate, SrcID"))
                           + QStringLiteral(" Rows Between Unbounded Preceding And Current Row");
    QStringList cols = {QStringLiteral("NameX")};
    cols << kRegisterFields.split(QLatin1Char(',')) << QStringLiteral("MemoF") << QStringLiteral("Amount3")
         << QStringLiteral("SumP3");
    AnlySql fill(c.Kind());
    fill << "Select ";
    if (server) {
        cols.prepend(QStringLiteral("ID"));
        fill << "Row_Number() Over (Order By " << order << ") As ID, ";
    }
    fill << "NameX, " << kRegisterFields << ","
         << " " << DayText(c.Kind(), QStringLiteral("BuyDate")) << " + '_' + EmpMan + '_' + Vender As MemoF,"
         << " Sum(DQ) Over (" << window << ") As Amount3, Sum(DV) Over (" << window << ") As SumP3"
         << " From (";
    fill.Piece(rows.Sql());
    fill << ") R Order By " << order;
    QString w;
    if (const Result r = AnlyWorkTableAs(c, kRegisterBase, a.userId, QString(), cols, fill.Sql(), w); !r)
        return r;

    out.rs = c.OpenRecordset(QStringLiteral("Select * From ") + w + QStringLiteral(" Order By ID"), 300);
    if (!out.rs)
        return Failed(c, w);
    return Result::Ok();
}

void InstallEquipAnalyses()
{
    InstallAnlyBuilder(kGridEquipCosts, AnlySBFYTJ, QStringLiteral("AnlySBFYTJ"), QStringLiteral("正在进行设备统计"));
    const QString registers = QStringLiteral("正在进行库存物资登记分析");
    InstallAnlyBuilder(kGridEquipStockRegister, AnlyEquipStock, QStringLiteral("AnlyEquipIO"), registers);
    InstallAnlyBuilder(kGridEquipFixedRegister, AnlyEquipFixed, QStringLiteral("AnlyEquipIO"), registers);
}
