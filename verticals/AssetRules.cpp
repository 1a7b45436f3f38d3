/*
 * Turns a saved asset sheet into updates of the equipment it names, and works out the amounts of a
 * line while it is being edited. AfterSave opens a SheetRun over the input context and picks one
 * handler by grid type. The handler reads header fields through SheetValues and rows through
 * SheetLines, then writes with bound SQL or through the equipment services. The first failure ends
 * a handler and leaves the statements before it in place, so the caller's transaction has to undo
 * them. LineChanged works apart from this: it touches only grid cells and reports trouble to the
 * error log.
 */
#include "verticals/AssetRules.h"
#include "bills/SysLog.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "goods/line/clsMtl.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "records/ApprovalEquip.h"
#include "verticals/AssetValues.h"
#include "verticals/EquipServices.h"
#include <QSet>
#include <cmath>

using assets::SheetLines;
using assets::SheetValues;

namespace {

// Held as UTF-8 bytes, so it has to go through fromUtf8 before it is shown. Scrapping asks it only
// when DelFlag is 1.
constexpr const char* kScrapQuestion =
    "以下报废设备将从主设备表中删除，删除后可以在报废查询中查询这些报废的设备,是否从主设备表中移除这些设备？";

// Call it straight after the failed statement, since LastError is asked of the connection and not
// of the statement. The fallback text keeps the reason from being empty.
Result dbFail(db::Connection& c)
{
    const QString why = c.LastError();
    return Result::Fail(why.isEmpty() ? QStringLiteral("数据库操作失败") : why);
}

// Runs one statement with its values bound; a failure names the database's reason.
Result run(db::Connection& c, const QString& sql, const QVariantList& values)
{
    return c.Execute(sql, values) ? Result::Ok() : dbFail(c);
}

// The equipment a one-equipment sheet (repair, running record) belongs to:
// the owner the form was opened for, else the record's group, else its ObjID.
long sheetEquipment(const InputContext& ctx, const SheetValues& v)
{
    // Zero or a negative ID counts as not given here and for the group below, so the search moves
    // on to the next source.
    if (ctx.OwnerID > 0)
        return ctx.OwnerID;
    if (ctx.ParentID > 0)
        return ctx.ParentID;
    if (const std::optional<QString> obj = v.Text(QStringLiteral("ObjID")))
        return assets::WholeOf(*obj);
    return 0;
}

// Fails in two cases: the layout lacks the field, or its text is empty or no date. Callers can
// therefore use the date without testing it again.
Result requiredDate(const SheetValues& v, const QString& field, QDate& date)
{
    QString text;
    if (const Result r = v.Required(field, text); !r)
        return r;
    date = assets::DateOf(text);
    if (!date.isValid())
        return Result::Fail(QStringLiteral("字段[%1]的日期“%2”无效，无法更新设备状态！").arg(field, text));
    return Result::Ok();
}

// Shows the progress of a row loop: the row's index × 100 ÷ Rows.
void rowProgress(ui::ProgressScope& p, const InputContext& ctx, int row)
{
    // Rows counts the fixed rows too: row 7 of 8 shows 88, and the last row stays below 100.
    // Without a grid the count is 0 and the division is skipped.
    const int rows = ctx.SubGrid ? ctx.SubGrid->Rows() : 0;
    if (rows > 0)
        p.SetValue(int(std::lround(row * 100.0 / rows)));
}

// One pass over one saved sheet, with a handler for each kind. It keeps references to the context,
// the connection and the progress display, so it must not outlive them. The constructor
// dereferences ctx.Conn, so the connection has to be checked beforehand. Open must succeed before
// a handler runs, because until then SheetValues reports every field as absent.
class SheetRun {
public:
    SheetRun(InputContext& ctx, ui::ProgressScope& progress)
        : ctx(ctx), c(*ctx.Conn), lines(ctx), progress(progress), services(EquipmentServices())
    {
    }

    Result Open() { return values.Open(ctx); }

    // Reads all the required fields before the first write, so a layout that lacks one fails with
    // nothing changed. The parts issue comes last because it returns straight out of the method.
    Result Repair()
    {
        QDate start, end;
        QString state, billCode;
        if (Result r = requiredDate(values, QStringLiteral("WXDate"), start); !r)
            return r;
        if (Result r = values.Required(QStringLiteral("WXState"), state); !r)
            return r;
        if (Result r = values.Required(QStringLiteral("BillCode"), billCode); !r)
            return r;
        // Only the presence of the end date is required, not a value. An empty one becomes an
        // invalid date, for which RepairMonths gives the start's month alone.
        QString endText;
        if (Result r = values.Required(QStringLiteral("WXEndDate"), endText); !r)
            return r;
        end = assets::DateOf(endText);
        const QString byType = values.Text(QStringLiteral("BYType")).value_or(QString());
        const long equip = sheetEquipment(ctx, values);
        // Every month the repair touches gets its days under repair.
        for (const int ym : RepairMonths(start, end))
            if (Result r = services.CalcEquipTJ(c, QStringLiteral("WHDays"), equip, ym / 100, ym % 100, 0); !r)
                return r;
        // A RelID of 0 means the sheet is tied to no plan, so no plan is brought up to date.
        if (ctx.RelID != 0)
            if (Result r = services.UpdatJHAllByID(c, QStringLiteral("Equip_WXJH"), end, ctx.RelID); !r)
                return r;
        if (Result r = services.UpdateEquipMentState(c, state, equip); !r)
            return r;
        if (Result r = run(c, QStringLiteral("Update EquipMent Set WXState=? Where ID=?"), {state, qlonglong(equip)}); !r)
            return r;
        if (Result r = services.UpdateEquipYXBY(c, 0, equip, billCode, byType, start, end); !r)
            return r;
        // Parts are issued only when WXCorpType is absent or 0 and the sheet has lines.
        const std::optional<long> corp = values.Value(QStringLiteral("WXCorpType"));
        if ((!corp || *corp == 0) && lines.Count() > 0 && ctx.SubGrid) {
            for (int r = lines.First(); r < lines.End(); ++r) {
                const std::shared_ptr<clsMtl> m = ctx.SubGrid->RowObject<clsMtl>(r);
                if (!m)
                    continue;
                // One row whose EditFlag is 0 is enough: the service gets the whole grid, so the
                // search stops there and the call is made at most once. Rows without a clsMtl
                // object are passed over.
                if (m->EditFlag == 0)
                    return services.BuildPartsIssue(c, billCode, *ctx.SubGrid);
            }
        }
        return Result::Ok();
    }

    // Needs neither header fields nor lines; the table name and the record ID tell the service
    // which plan to bring up to date.
    Result Plan() { return services.UndateJHState(c, ctx.TableName, ctx.RecordID); }

    // The date and the state come from the header and hold for every line, while certificate code,
    // result and plan come from the line itself. Both header fields are checked before the loop,
    // so a missing one changes no equipment.
    Result Inspection()
    {
        QDate day;
        QString state;
        if (Result r = requiredDate(values, QStringLiteral("JYDate"), day); !r)
            return r;
        if (Result r = values.Required(QStringLiteral("JYState"), state); !r)
            return r;
        for (int row = lines.First(); row < lines.End(); ++row) {
            const long obj = lines.Whole(row, QStringLiteral("ObjID"));
            const long plan = lines.Whole(row, QStringLiteral("RelID"));
            const QVariant e = qlonglong(obj);
            // A line may stand without a plan (RelID 0); only the plan update is skipped then, and
            // the equipment updates below still run.
            if (plan != 0)
                if (Result r = services.UpdatJHAllByID(c, QStringLiteral("Equip_JYJH"), day, plan); !r)
                    return r;
            if (Result r = services.UpdateEquipMentState(c, state, obj); !r)
                return r;
            if (Result r = run(c, QStringLiteral("Update EquipMent Set JYZSCode=? Where ID=?"),
                               {lines.Text(row, QStringLiteral("ZSCode")), e});
                !r)
                return r;
            if (Result r = run(c, QStringLiteral("Update EquipMent Set JYState=?, JYResult=? Where ID=?"),
                               {state, lines.Text(row, QStringLiteral("JYResult")), e});
                !r)
                return r;
            if (Result r = services.UpdateEquipMentJYDate(c, obj, plan); !r)
                return r;
        }
        return Result::Ok();
    }

    Result Use()
    {
        QDate begin;
        if (Result r = requiredDate(values, QStringLiteral("SYBeginDate"), begin); !r)
            return r;
        // Every month the sheet's days touch (its end when the layout has it).
        const QDate end = assets::DateOf(values.Text(QStringLiteral("SYEndDate")).value_or(QString()));
        // Worked out once because the months are the same for all lines. Three lines over two
        // months make six CalcEquipTJ calls.
        const QList<int> months = RepairMonths(begin, end);
        for (int row = lines.First(); row < lines.End(); ++row) {
            for (const int ym : months)
                if (Result r = services.CalcEquipTJ(c, QStringLiteral("SYDays"), lines.Whole(row, QStringLiteral("ObjID")),
                                                    ym / 100, ym % 100, 0);
                    !r)
                    return r;
            rowProgress(progress, ctx, row);
        }
        return Result::Ok();
    }

    // Serves three grid types. 6073 passes true and brings the assets back to base, 6027 marks
    // them as issued, and 6038 only has its quantities recalculated, since neither branch below
    // applies to it.
    Result Quantities(bool backAtBase)
    {
        for (int row = lines.First(); row < lines.End(); ++row) {
            const long obj = lines.Whole(row, QStringLiteral("ObjID"));
            // The totals are not read here; only the success of the call counts.
            approval::EquipTotals totals;
            if (Result r = approval::CalcEquipSBAmount(c, obj, 0, 0, totals); !r)
                return r;
            // The asset follows its sheet: issued assets are out, returned
            // ones back at base in the line's state (in stock when the line
            // names none). A scrapped asset keeps its state.
            const QString scrapped = QStringLiteral("已报废");
            if (backAtBase) {
                const QString base = QStringLiteral("基地");
                QString state = lines.Text(row, QStringLiteral("IOState")).trimmed();
                if (state.isEmpty())
                    state = QStringLiteral("库存");
                // The Case guards UseState alone: a scrapped asset still gets the base as its
                // project and address.
                if (Result r = run(c, QStringLiteral("Update EquipMent Set ProjName=?, Address=?, UseState=Case When "
                                                     "UseState=? Then UseState Else ? End Where ID=?"),
                                   {base, base, scrapped, state, qlonglong(obj)});
                    !r)
                    return r;
            } else if (ctx.GridType == 6027) {
                // The Is Null test is needed because in SQL a comparison with Null is not true, so
                // an asset without a state would otherwise be left out of the update.
                if (Result r = run(c, QStringLiteral("Update EquipMent Set UseState=? Where ID=? And "
                                                     "(UseState Is Null Or UseState<>?)"),
                                   {QStringLiteral("出库"), qlonglong(obj), scrapped});
                    !r)
                    return r;
            }
            rowProgress(progress, ctx, row);
        }
        return Result::Ok();
    }

    // DBState is written to each line's equipment whatever its value, but custodian, department
    // and group move only when it reads 已完成.
    Result Transfer()
    {
        QString done;
        if (Result r = values.Required(QStringLiteral("DBState"), done); !r)
            return r;
        // An absent department and an empty one are treated alike: the stored department stays.
        // The custodian differs, as a field that is present but empty is written as empty.
        const QString department = values.Text(QStringLiteral("NewDepartMent")).value_or(QString());
        // Without a NewBGMan field in the layout the custodian stays as stored.
        const std::optional<QString> custodian = values.Text(QStringLiteral("NewBGMan"));
        // -1 covers both a layout without the field and a list with nothing chosen; the test for
        // at least 1 further down then leaves the group alone.
        const long group = values.ChosenData(QStringLiteral("GroupID")).value_or(-1);
        for (int row = lines.First(); row < lines.End(); ++row) {
            const QVariant e = qlonglong(lines.Whole(row, QStringLiteral("ObjID")));
            if (done == QStringLiteral("已完成")) {
                Result r = Result::Ok();
                if (custodian && department.isEmpty())
                    r = run(c, QStringLiteral("Update EquipMent Set BGMan=? Where ID=?"), {*custodian, e});
                else if (custodian)
                    r = run(c, QStringLiteral("Update EquipMent Set BGMan=?, UseDepartMent=? Where ID=?"),
                            {*custodian, department, e});
                else if (!department.isEmpty())
                    r = run(c, QStringLiteral("Update EquipMent Set UseDepartMent=? Where ID=?"), {department, e});
                if (!r)
                    return r;
                if (group >= 1)
                    if (Result g = run(c, QStringLiteral("Update EquipMent Set GroupID=? Where ID=?"),
                                       {qlonglong(group), e});
                        !g)
                        return g;
            }
            if (Result r = run(c, QStringLiteral("Update EquipMent Set DBState=? Where ID=?"), {done, e}); !r)
                return r;
            rowProgress(progress, ctx, row);
        }
        return Result::Ok();
    }

    // Hours (yzhours) are recalculated for the start's month and, if it differs, the end's month;
    // xclydays only for the start's month. A run from 31 March to 1 April gives hours calls for
    // months 3 and 4 and one xclydays call for month 3.
    Result Running()
    {
        QDate day;
        if (Result r = requiredDate(values, QStringLiteral("DateL"), day); !r)
            return r;
        const long equip = sheetEquipment(ctx, values);
        // The hours count in the month the run ended (DateN when the layout has it).
        const QDate ended = assets::DateOf(values.Text(QStringLiteral("DateN")).value_or(QString()));
        for (const QDate& m : ended.isValid() && (ended.year() != day.year() || ended.month() != day.month())
                                  ? QList<QDate>{day, ended}
                                  : QList<QDate>{day})
            if (Result r = services.CalcEquipTJ(c, QStringLiteral("yzhours"), equip, m.year(), m.month(), 0); !r)
                return r;
        if (Result r = services.CalcEquipTJ(c, QStringLiteral("xclydays"), equip, day.year(), day.month(), 0); !r)
            return r;
        return services.UpdateEquipYXBY(c, 1, equip, QString(), QString(), day, day);
    }

    // Marks each line's equipment with reason, state and date, and with DelFlag 1 also deletes it
    // from EquipMent. The question is asked before the first write, so Cancel leaves the equipment
    // and the Equip_BF rows as they were.
    Result Scrapping()
    {
        const std::optional<long> flag = values.Value(QStringLiteral("DelFlag"));
        if (!flag)
            return Result::Fail(QStringLiteral("设备单据缺少字段[DelFlag]，无法更新设备状态！"));
        const bool remove = *flag == 1;
        if (remove && ui::MsgBox(QString::fromUtf8(kScrapQuestion), ui::vbQuestion | ui::vbOKCancel) != ui::vbOK)
            return Result::Ok();
        const QDate today = rt::Date();
        for (int row = lines.First(); row < lines.End(); ++row) {
            const QVariant e = qlonglong(lines.Whole(row, QStringLiteral("ObjID")));
            const QString code = lines.Text(row, QStringLiteral("Code"));
            const QString reason = lines.Text(row, QStringLiteral("DelReason"));
            QString state = lines.Text(row, QStringLiteral("UseState"));
            // Only 完好 is turned into 待报废; any other state in the line is written as it stands.
            if (state == QStringLiteral("完好"))
                state = QStringLiteral("待报废");
            if (Result r = run(c, QStringLiteral("Update EquipMent Set DelReason=?, UseState=?, DelDate=? Where ID=?"),
                               {reason, state, today, e});
                !r)
                return r;
            // The same three values go into Equip_BF, where they remain after the EquipMent row is
            // deleted below.
            if (Result r = run(c, QStringLiteral("Update Equip_BF Set DelReason=?, UseState=?, DelDate=? Where ObjID=?"),
                               {reason, state, today, e});
                !r)
                return r;
            if (remove) {
                if (Result r = run(c, QStringLiteral("Delete From EquipMent Where ID=?"), {e}); !r)
                    return r;
                // The code was read from the grid line, so it can still be logged after the
                // equipment row is gone. A log row that cannot be written fails the sheet as well.
                if (!AddLogRow(&c, code, QStringLiteral("报废设备"), QStringLiteral("报废"), LoginUser().UserName))
                    return dbFail(c);
            }
            rowProgress(progress, ctx, row);
        }
        return Result::Ok();
    }

private:
    InputContext& ctx;
    db::Connection& c;
    SheetValues values;
    SheetLines lines;
    ui::ProgressScope& progress;
    EquipServices& services;
};

// The movement kinds of the asset sheets' lines, by grid type.
enum class Movement { None, Out, In, DirectUse, StockTake };

// Grid types not listed give None: LineChanged then sets the inward and outward cells to 0 but
// still fills the difference and the totals.
Movement movementOf(long gridType)
{
    switch (gridType) {
    case 6027: return Movement::Out;
    case 6073: return Movement::In;
    case 6038: return Movement::DirectUse;
    case 5036: return Movement::StockTake;
    default: return Movement::None;
    }
}

// LineChanged returns no result, so a skipped line shows up only here. The entries carry the name
// CalcEquipAmount, which is the one to search the log for.
void logLine(const QString& context, const QString& why)
{
    WriteErrorLog("AssetRules", QStringLiteral("CalcEquipAmount"), context, why);
}

} // namespace

// A repair from 30 November 2023 to 2 January 2024 gives 202311, 202312 and 202401; callers split
// each with / 100 and % 100. An invalid start gives an empty list, so loops over it do nothing.
QList<int> RepairMonths(const QDate& start, const QDate& end)
{
    QList<int> months;
    if (!start.isValid())
        return months;
    // Both ends are moved to the first of their month, so the day cannot drop the last month from
    // the loop and addMonths never has to shorten a day such as the 31st.
    const QDate first(start.year(), start.month(), 1);
    const QDate last = end.isValid() && end > start ? QDate(end.year(), end.month(), 1) : first;
    for (QDate m = first; m <= last; m = m.addMonths(1))
        months << m.year() * 100 + m.month();
    return months;
}

bool AssetSheetRules::IsAssetSheet(long gridType) const
{
    static const QSet<long> known{6003, 6021, 6025, 6022, 6026, 6027, 6038, 6073, 6053, 6082, 6060, 6074, 5036};
    return known.contains(gridType);
}

Result AssetSheetRules::AfterSave(InputContext& ctx)
{
    // 5036 counts as an asset sheet, but saving it changes no equipment here; its case is the
    // stock-take in LineChanged.
    if (!IsAssetSheet(ctx.GridType) || ctx.GridType == 5036)
        return Result::Ok();
    if (!ctx.Conn)
        return Result::Fail(QStringLiteral("没有数据库连接，无法更新设备状态！"));
    ui::ProgressScope progress(QStringLiteral("开始计算"));
    SheetRun sheet(ctx, progress);
    if (Result r = sheet.Open(); !r)
        return r;
    Result r = Result::Ok();
    switch (ctx.GridType) {
    case 6003: r = sheet.Repair(); break;
    case 6021:
    case 6025: r = sheet.Plan(); break;
    case 6022: r = sheet.Inspection(); break;
    case 6026: r = sheet.Use(); break;
    case 6027:
    case 6038: r = sheet.Quantities(false); break;
    case 6073: r = sheet.Quantities(true); break;
    case 6053:
    case 6082: r = sheet.Transfer(); break;
    case 6060: r = sheet.Running(); break;
    case 6074: r = sheet.Scrapping(); break;
    default: break;
    }
    if (!r)
        WriteErrorLog("AssetRules", QStringLiteral("CalcProp"), QStringLiteral("grid type %1").arg(ctx.GridType),
                      r.reason);
    return r;
}

// Keys are compared in lower case, so "AmountEx" and "amountex" are the same. Edits in any other
// column return at once, before the grid is looked at.
void AssetSheetRules::LineChanged(InputContext& ctx, int row, const QString& colKey)
{
    const QString key = colKey.toLower();
    if (!key.isEmpty() && key != QLatin1String("amountex") && key != QLatin1String("price") &&
        key != QLatin1String("bjmoney"))
        return;
    // A disposal line's quantity is checked and priced by the equipment, not here.
    if (ctx.GridType == 5106 && key == QLatin1String("amountex"))
        return;
    grid::GridModel* g = ctx.SubGrid;
    const QString where = QStringLiteral("grid type %1 row %2").arg(ctx.GridType).arg(row);
    if (!g || row < g->FixedRows() || row >= g->Rows()) {
        logLine(where, QStringLiteral("no such row"));
        return;
    }
    auto col = [&](const char* k) { return g->ColIndex(QString::fromLatin1(k)); };
    const int cAmountEx = col("AmountEx"), cAmount = col("Amount"), cPrice = col("Price");
    // These three columns are needed for any result, and index 0 counts as missing too. The result
    // columns are optional: put skips those the layout lacks.
    if (cAmountEx <= 0 || cAmount <= 0 || cPrice <= 0) {
        logLine(where, QStringLiteral("AmountEx, Amount or Price column missing"));
        return;
    }
    bool ok = false;
    const double moved = g->TextMatrix(row, cAmountEx).trimmed().toDouble(&ok);
    if (!ok) {
        logLine(where, QStringLiteral("AmountEx is no number: \"%1\"").arg(g->TextMatrix(row, cAmountEx)));
        return;
    }
    const double amount = rt::Val(g->TextMatrix(row, cAmount));
    const double price = rt::Val(g->TextMatrix(row, cPrice));
    const double diff = moved - amount;
    double in = 0, out = 0;
    switch (movementOf(ctx.GridType)) {
    case Movement::Out: out = moved; break;
    case Movement::In: in = moved; break;
    case Movement::DirectUse: in = out = moved; break;
    // A stock-take books only the difference. With Amount 10, AmountEx 7 and Price 5 the
    // difference is -3, so 0 goes in and 3 out: SumP1 0, SumP2 15, SumP 50, SumPrice 35.
    case Movement::StockTake:
        if (diff > 0)
            in = diff;
        else
            out = std::abs(diff);
        break;
    case Movement::None: break;
    }
    auto put = [&](const char* k, double v) {
        const int c = col(k);
        if (c > 0)
            g->SetTextMatrix(row, c, rt::CStr(QVariant(v)));
    };
    put("AmountDiff", diff);
    put("Amount1", in);
    put("Amount2", out);
    put("SumP1", price * in);
    put("SumP2", price * out);
    put("SumP", price * amount);
    put("SumPrice", price * moved);
}
