/*
 * Fills the form's OrderContext from the bill type's row in the system database and from the
 * stored options, and answers the form's questions about closing, renumbering and menus from that
 * context. InitOrderInfo and LoadOrderOptions write the context; the closing rules and
 * PopupMenuEntries only read it, so the context must be filled before they are asked. Options are
 * stored under ctx.DefID, while bill numbers are reserved and released under ctx.OrderType. Failed
 * database work is logged and comes back as false, not as an exception.
 */
#include "bills/order/OrderSetup.h"
#include "bills/record/BillTax.h"
#include "core/ErrorLog.h"
#include "core/Settings.h"
#include "core/SysDb.h"
#include "lookup/OrderCode.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/KeyCodes.h"

namespace {

// The column as text ("" for NULL or a column the table lacks).
QString text(db::Recordset& rs, const char* column)
{
    const QString col = QString::fromLatin1(column);
    return rs.HasField(col) ? rs.Text(col) : QString();
}

// A whole number the column must hold: an empty or other text raises.
long strictLong(db::Recordset& rs, const char* column)
{
    // A column the table lacks arrives here as empty text and therefore raises just like NULL
    // does.
    const QString t = text(rs, column).trimmed();
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        rt::Raise(rt::errTypeMismatch, QStringLiteral("OrderList.%1 的值[%2]不是数字").arg(QString::fromLatin1(column), t));
    // Decimals are cut off, not rounded: "12.7" gives 12.
    return long(v);
}

int settingInt(const QString& key, int deflt)
{
    const QVariant v = GetRegSetting(key, deflt);
    return int(rt::Val(v.toString()));
}

} // namespace

bool InitOrderInfo(OrderContext& ctx, long lngID)
{
    // Each failure below is raised as an error, so a closed database, a failed query, a missing
    // row and a bad column all end in the same log call and return false.
    try {
        db::Connection* sys = gDbSys();
        if (!sys)
            rt::Raise(rt::errObjectRequired, QStringLiteral("系统数据库没有打开"));
        db::RecordsetPtr rs = sys->OpenRecordset(QStringLiteral("Select * From OrderList Where ID = ?"), {qlonglong(lngID)});
        if (!rs)
            rt::Raise(rt::errDatabase, sys->LastError());
        if (rs->Eof())
            rt::Raise(rt::errNoCurrentRecord, QStringLiteral("OrderList 没有 ID 为 %1 的单据类型").arg(lngID));
        long orderType = strictLong(*rs, "OrderType");
        ctx.OrderType = orderType;
        ctx.GridType = strictLong(*rs, "GridType");
        ctx.ChildGridType = strictLong(*rs, "ChildGridType");
        ctx.Caption = text(*rs, "Caption");
        ctx.BusinessType = strictLong(*rs, "BusinessType");
        ctx.InOutType = strictLong(*rs, "InOutType");
        ctx.RelGridType = long(rt::Val(text(*rs, "RelGridType")));
        ctx.PreCode = text(*rs, "PreCode");
        ctx.RptFileName = text(*rs, "RptFileName");
        ctx.TableGroup = text(*rs, "TableGroup");
        ctx.TableGroupEx = text(*rs, "TableGroupEx");
        ctx.HeadTable = text(*rs, "TableName");
        ctx.LineTable = text(*rs, "TableProp");
        ctx.OrderType = strictLong(*rs, "OrderType");
        ctx.ParentPath = text(*rs, "ParentPath");
        ctx.Format = text(*rs, "Format");
        // Further columns of the row that the form keeps (no failure of their own).
        ctx.SoftID = long(rt::Val(text(*rs, "SoftID")));
        ctx.TableSubView = text(*rs, "TableSubView");
        // Derived from ChildGridType, so it has to follow that column's reading. It is reached
        // only when no strict column has raised.
        ctx.AddsTax = LineGridAddsTax(ctx.ChildGridType);
        return true;
    } catch (const rt::Error& e) {
        // The error must be placed in rt::Err before the log call below, which is handed only the
        // place and the identifier.
        rt::Err().Set(e);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
    }
    WriteErrorLog("dlgOrder", QStringLiteral("InitOrderInfo"), QString::number(lngID));
    return false;
}

QString OrderOptionKey(const QString& name, long id) { return QStringLiteral("dlgOrder") + name + QString::number(id); }

void LoadOrderOptions(OrderContext& ctx)
{
    const long id = ctx.DefID;
    auto key = [id](const char* name) { return OrderOptionKey(QString::fromLatin1(name), id); };
    // Some stored names differ from the field names: ShowFZInput is kept as "ShowTMInput" and
    // PrintOrder as "chkPrintOrder". SaveOrderOptions must use the same names, or a saved option
    // would not be found again.
    ctx.ShowFZInput = settingInt(key("ShowTMInput"), 0);
    ctx.PrintDirect = settingInt(key("PrintDirect"), 0);
    ctx.PrintMergeCode = settingInt(key("PrintMergeCode"), 0);
    ctx.BarCodeMode = settingInt(key("BarCodeMode"), 0);
    ctx.InputMode = settingInt(key("InputMode"), 0);
    ctx.PrintGroup = settingInt(key("PrintGroup"), 0);
    ctx.BarCodeSep = GetRegSetting(QStringLiteral("BarCodeSep"), QStringLiteral("Tab键")).toString();
    ctx.BCard = settingInt(key("BCard"), 0);
    ctx.GCLInPutType = settingInt(QStringLiteral("GCLInPutType"), 1);
    ctx.ShowCode = settingInt(key("ShowCode"), 1);
    ctx.PrintOrder = settingInt(key("chkPrintOrder"), 0);
    // The form knows only modes 0 and 1; a stored 3, for example, becomes 0.
    if (ctx.InputMode != 0 && ctx.InputMode != 1)
        ctx.InputMode = 0;
}

void SaveOrderOptions(const OrderContext& ctx)
{
    const long id = ctx.DefID;
    auto save = [id](const char* name, int value) { SaveRegSetting(OrderOptionKey(QString::fromLatin1(name), id), value); };
    save("ShowTMInput", ctx.ShowFZInput);
    save("PrintDirect", ctx.PrintDirect);
    save("PrintMergeCode", ctx.PrintMergeCode);
    save("PrintGroup", ctx.PrintGroup);
    save("chkPrintOrder", ctx.PrintOrder);
    save("BCard", ctx.BCard);
    save("ShowCode", ctx.ShowCode);
    save("BarCodeMode", ctx.BarCodeMode);
    SaveRegSetting(QStringLiteral("BarCodeSep"), ctx.BarCodeSep);
    SaveRegSetting(QStringLiteral("GCLInPutType"), ctx.GCLInPutType);
    save("InputMode", ctx.InputMode);
}

bool SetUseFZUnit(int value)
{
    if (int(SysSetting().UseFZUnit) == value)
        return false;
    SysSetting().UseFZUnit = value;
    SaveRegSetting(QStringLiteral("UseFZUnit"), value);
    db::Connection* sys = gDbSys();
    if (!sys)
        return false;
    // IsHidden is the reverse of the switch: value 1 writes 0 and any other value writes 1.
    const bool ok = sys->Execute(QStringLiteral("Update GridDisp Set IsHidden=? Where [Key] ='FZUnit' Or [Key]='UAmount1' "
                                                "Or [Key]='UAmount2' Or [Key]= 'UPrice1' Or [Key]='UPrice2' Or [Key]='UBAmount'"),
                                 {value == 1 ? 0 : 1}, 600);
    if (!ok) {
        rt::Err().Set(rt::Error(rt::errDatabase, sys->LastError()));
        WriteErrorLog("dlgOrder", QStringLiteral("chkFZUnit_Click"));
    }
    return ok;
}

bool UnloadAsksSave(const OrderContext& ctx)
{
    const long t = ctx.OrderType;
    // All conditions must hold together: a changed bill with CheckFlag 1 closes without the
    // question, and so does a changed bill of type 2105.
    return ctx.Order && ctx.Order->CheckFlag == 0 && ctx.Changed && t != 2105 && t != 2109 && t != 2110 && t != 2205 &&
           t != 2210 && ctx.SeeMode == 0;
}

bool UnloadReleasesNumber(const OrderContext& ctx) { return ctx.Order && ctx.Order->ID == 0 && ctx.OrderType != 0; }

void ReleaseOrderNumber(const OrderContext& ctx)
{
    if (!UnloadReleasesNumber(ctx))
        return;
    // The counter step and the reservation are two separate records of the number, and both have
    // to be taken back. A stored bill returns above, because its number is in use.
    StepOrderNumber(ctx.OrderType, -1);
    ReleaseBillCode(ctx.OrderType, ctx.Order->Code);
}

bool RenumberNewOrder(OrderContext& ctx, const QString& billDate)
{
    if (!ctx.Order || ctx.Order->ID != 0)
        return false;
    // The number of the old date is given back before the new one is taken.
    ReleaseBillCode(ctx.OrderType, ctx.Order->Code);
    ctx.Order->BillDate = billDate;
    // Overwrites the old number, which is why the release above has to come before it.
    ctx.Order->Code = GetOrderCode(ctx.OrderType, ctx.PreCode, ctx.Format, billDate);
    return true;
}

// Example: 59 and 2103 are goods line bills, 60 and 2000 are not.
bool IsGoodsLineBill(long orderType) { return orderType < 60 || orderType > 2000; }

QList<PopupEntry> PopupMenuEntries(int kind, const OrderContext& ctx, bool noBOM, const clsMtl* line, bool lineRow)
{
    QList<PopupEntry> e;
    // Entries appear in the order they are added and start enabled; group puts a separator above
    // the entry.
    auto add = [&e](int id, const char* caption, bool group = false) {
        e.append(PopupEntry{id, QString::fromUtf8(caption), group, true});
    };
    const bool goods = ctx.PropType == 1;
    switch (kind) {
    case 0:
        add(1060, "增加");
        add(1062, "删除");
        add(1061, "批量修改");
        add(1262, "查找", true);
        add(1261, "显示隐藏列");
        if (goods) {
            if (!noBOM)
                add(14, "展开物料清单(BOM)");
            add(31, "上移", true);
            add(32, "下移");
        }
        add(38, "按照编码重新排序");
        if (ctx.OrderType == 31)
            add(15, "自动生成唯一码");
        break;
    case 1:
    case 2:
        add(11, "增加");
        add(12, "删除");
        add(13, "查找", true);
        add(1261, "显示隐藏列");
        break;
    case 3:
        add(10, "显示隐藏列");
        break;
    case 5:
        add(20, "打折");
        break;
    case 6: {
        // A fixed row leaves the list empty, so no menu appears there.
        if (!lineRow)
            break;
        add(1060, "增加消费");
        add(11, "消费退单");
        add(4, "消费赠单");
        add(1062, "删除消费");
        add(1057, "停止计时", true);
        // Changes the entry added last, so it must directly follow the entry 1057; another entry
        // added in between would be changed instead. MtlType 1, 2 and 6 keep it enabled, with the
        // other caption once StopJS is 1. Other types disable it. Without a line it stays as
        // added.
        if (line) {
            const int k = line->MtlType;
            if (k == 1 || k == 2 || k == 6) {
                if (line->StopJS == 1)
                    e.last().caption = QStringLiteral("重新计时");
            } else {
                e.last().enabled = false;
            }
        }
        add(31, "上移", true);
        add(32, "下移");
        // The quantity entry is offered for MtlType 2 only and needs a line to tell.
        if (line && line->MtlType == 2)
            add(1202, "修改数量");
        add(1261, "显示隐藏列");
        break;
    }
    case 7:
        add(1261, "显示隐藏列");
        break;
    case 8:
        add(1126, "删除");
        add(1127, "显示隐藏列");
        break;
    case 9:
        add(1060, "增加");
        add(1062, "删除");
        add(1061, "批量修改");
        add(1262, "查找", true);
        add(1261, "显示隐藏列");
        if (goods) {
            // Only type 56 gets the two entries for counting stock; the other goods bills go
            // straight to moving lines.
            if (ctx.OrderType == 56) {
                add(33, "自动盘点", true);
                add(34, "计算当前库存");
            }
            add(31, "上移", true);
            add(32, "下移");
        }
        break;
    case 10:
        add(1125, "修改");
        add(1127, "显示隐藏列");
        break;
    // An unknown kind, such as 4, gives an empty list.
    default:
        break;
    }
    return e;
}

QList<OrderKeyBinding> OrderKeyBindings()
{
    // Each entry is key, shift mask and command. F5, F7 and F8 share command 1, and P counts only
    // with the Ctrl mask.
    return {
        {ui::vbKeyF3, 0, 5}, {ui::vbKeyF4, 0, 6}, {ui::vbKeyF5, 0, 1},     {ui::vbKeyF7, 0, 1},
        {ui::vbKeyF8, 0, 1}, {ui::vbKeyF9, 0, 2}, {ui::vbKeyF10, 0, 3},    {ui::vbKeyEscape, 0, 7},
        {'P', ui::vbCtrlMask, 8},
    };
}
