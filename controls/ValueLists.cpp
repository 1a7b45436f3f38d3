/*
 * Turns a field name into the contents of a combo box. LoadCmbList resolves the alias, lower-cases
 * the name and tries the built-in lists, then the table-backed ones; keys those two do not finish
 * end at the classification tables Pub_TypeList and Pub_TypeDetail. Each of the first two stages
 * returns whether it knew the key and sets thenTypeList when classification entries are to follow
 * its own. The member mode and the rate types are process-wide statics read during a fill.
 * GetTypeListIDByField is a separate path with its own name mapping, and it can add a missing list
 * after asking the operator.
 */
#include "controls/ValueLists.h"
#include "controls/ComboList.h"
#include "controls/ControlItems.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "core/System.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Intrinsics.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "security/Permissions.h"
#include "trees/GroupTree.h"
#include <QRegularExpression>
#include <optional>
#include <vector>

// Callers read and write the mode through the returned reference, so a change holds for the whole
// process until it is set again. Only the exact value 1 selects the member table.
int& glngUseMember()
{
    static int value = 0;
    return value;
}

QList<RateTypeItem>& gdicRateType()
{
    static QList<RateTypeItem> items;
    return items;
}

namespace {

QString lower(const QString& s) { return s.toLower(); }

// The comparison is exact, so the key must already be lower-case and the listed names must be
// written in lower case.
bool isOneOf(const QString& key, std::initializer_list<const char*> keys)
{
    for (const char* k : keys)
        if (key == QLatin1String(k))
            return true;
    return false;
}

// Without a code the entry gets a caption only and no item data is written. NewIndex is read
// straight after AddItem because it refers to the entry just added. Each entry has its own
// PassOver, so one that fails does not stop the next.
void add(forms::ComboBox* cmb, const QString& caption, std::optional<int> code = std::nullopt)
{
    rt::PassOver([&] {
        cmb->AddItem(caption);
        if (code)
            cmb->SetItemData(cmb->NewIndex(), *code);
    });
}

void selectFirst(forms::ComboBox* cmb)
{
    rt::PassOver([&] {
        if (cmb->ListCount() > 0)
            cmb->SetListIndex(0);
    });
}

// Errors end here, so the branches that call this still report their key as handled when the query
// fails.
void loadTable(forms::ComboBox* cmb, db::Connection* conn, const QString& sql, const QString& field = QStringLiteral("Name"))
{
    rt::PassOver([&] {
        LoadComboListBySql(cmb, conn, sql, field, QString(), true);
    });
}

void loadByTable(forms::ComboBox* cmb, const QString& table)
{
    rt::PassOver([&] {
        LoadComboListByTable(cmb, gDbAdo(), table, QStringLiteral("Name"), QString(), true);
    });
}

// A table name read from a definition row: letters, digits and "_" only.
bool isPlainName(const QString& name)
{
    // A table name cannot be a bound parameter and has to be joined into the statement, hence this
    // check. "Pub_TypeDetail" passes; an empty name, "dbo.X" or a name with a blank does not.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

// The entries of the classification list with this code.
void loadTypeList(forms::ComboBox* cmb, const QString& code, const QString& key)
{
    db::Connection* conn = gDbAdo();
    if (!conn)
        return;
    db::RecordsetPtr list = conn->OpenRecordset(QStringLiteral("Select * From Pub_TypeList Where Code =?"), {code});
    // An unknown code ends here without a log line, leaving the entries and the tag of the combo
    // box as they were.
    if (!list || list->RecordCount() < 1)
        return;
    QString tblName;
    // If this read fails, tblName stays empty and the entries come from Pub_TypeDetail.
    rt::PassOver([&] { tblName = list->Text(QStringLiteral("tblName")).trimmed(); });
    list->Close();

    QString sql;
    db::RecordsetPtr rs;
    if (!tblName.isEmpty()) {
        sql = QStringLiteral("SELECT * From ") + tblName + QStringLiteral(" Order By  OrderNo");
        // A name that is refused leaves rs null, so it takes the same logging path as a statement
        // that could not be opened.
        if (isPlainName(tblName))
            rs = conn->OpenRecordset(sql);
    } else {
        sql = QStringLiteral("SELECT D.*, L.Code FROM Pub_TypeDetail AS D INNER JOIN Pub_TypeList AS L ON D.ObjID = L.ID "
                             " Where L.Code =? Order By L.OrderNo,D.OrderNo");
        rs = conn->OpenRecordset(sql, {code});
    }
    if (!rs) {
        rt::Err().Clear();
        WriteErrorLog("mdlSystem", QStringLiteral("LoadCmbList"), sql,
                      conn->LastError().isEmpty() ? QStringLiteral("表名无效") : conn->LastError());
        return;
    }
    // Only rows of Pub_TypeDetail are read for ID and ObjID. A list kept in another table gives
    // captions without item data, and its tag becomes "0".
    const bool detailRows = tblName.isEmpty() || lower(tblName) == u"pub_typedetail";
    std::optional<long> objID;
    while (!rs->Eof()) {
        // The row is guarded but MoveNext stays outside the guard: a row that fails is skipped and
        // the loop still advances. Inside it, a failing row would be read again without end.
        rt::PassOver([&] {
            cmb->AddItem(rs->Text(QStringLiteral("Name")));
            if (detailRows) {
                // For "memcerttype" the item data is the row's Data column; the other keys store
                // the row's ID.
                const QVariant v = rs->Value(key == u"memcerttype" ? QStringLiteral("Data") : QStringLiteral("ID"));
                cmb->SetItemData(cmb->NewIndex(), ComboItemData(v));
                objID = long(ComboItemData(rs->Value(QStringLiteral("ObjID"))));
            }
        });
        rs->MoveNext();
    }
    rs->Close();
    // The tag takes the ObjID of the last row read without error: entries of list 72 leave "72", a
    // list without rows leaves "0".
    cmb->SetTag(QString::number(objID.value_or(0)));
    // The code is tested here, not the key, so both "skmode" and "fkmode", which read the list
    // SFKMode, start with the first entry chosen.
    if (lower(code) == u"sfkmode")
        selectFirst(cmb);
}

// An entry without a code is told apart by its caption alone; 0 is a real code and not the same as
// none.
struct FixedEntry {
    const char* caption;
    std::optional<int> code;
};

// One built-in list under one or more lower-case keys. With thenTypeList set, the classification
// entries are appended after these.
struct FixedList {
    std::vector<const char*> keys;
    std::vector<FixedEntry> entries;
    bool selectFirst;
    bool thenTypeList;
};

// Built once, on the first call; entries appear in the order written. The item code is not the
// position: in "jcflag" the second entry, "惩罚", has index 1 but code -1, and "mtltype" uses 0, 3
// and 7. Codes may also repeat, as the three entries with code 2 in "action" do, so there the code
// alone does not identify the entry.
const std::vector<FixedList>& fixedLists()
{
    static const std::vector<FixedList> lists = {
        {{"clgy"}, {{"有", {}}, {"无", {}}}, false, false},
        {{"authstatus"}, {{"未提交/未通过", {}}, {"等待办理", {}}, {"办理审结", {}}}, false, false},
        {{"jffrom"}, {{"上级调拨", 0}, {"本级自筹", 1}}, false, false},
        {{"checkflag"}, {{"未审核", 0}, {"已审核", 1}}, false, false},
        {{"action"}, {{"Login", 1}, {"增加操作", 2}, {"修改操作", 2}, {"删除操作", 2}}, false, false},
        {{"jcstate"}, {{"进行中", 1}, {"已完成", 2}}, false, false},
        {{"dftpricetype"}, {{"缺省售价", 0}, {"价格1", 1}, {"价格2", 2}, {"最近客户售价", 3}}, false, false},
        {{"jsstate"}, {{"闲", {}}, {"忙", {}}, {"休假", {}}}, false, false},
        {{"bytype"}, {{"一保", {}}, {"二保", {}}}, false, false},
        {{"yxstate"}, {{"正在运行", 0}, {"结束", 1}}, false, false},
        {{"jhtype"}, {{"固定时间循环", 0}, {"按运转时间循环", 1}, {"单次计划", 2}}, false, false},
        {{"jhstate"},
         {{"结束", 0}, {"有效", 1}, {"已过期计划", 2}, {"今日计划", 3}, {"明日计划", 4}, {"30日内计划", 5}, {"更长时间计划", 6}},
         false,
         false},
        {{"fttype"}, {{"按材料金额", 0}, {"按产品数量", 1}, {"手动分摊", 2}, {"按耗用工时", 3}}, false, false},
        {{"rzstate"}, {{"已经离店", 0}, {"正在消费", 1}}, false, false},
        {{"sex"}, {{"男", {}}, {"女", {}}}, true, false},
        {{"mtltype"}, {{"一般商品类", 0}, {"菜品类(经营性)", 3}, {"费用类", 7}}, true, false},
        {{"useflag"}, {{"可用", {}}, {"不可用", {}}}, true, false},
        {{"jstype"}, {{"往来结算", 0}, {"现款结算", 1}}, true, false},
        {{"jcflag", "jctype"}, {{"奖励", 1}, {"惩罚", -1}, {"请假", -2}}, true, true},
        {{"jcexecflag", "execflag"}, {{"计划", 0}, {"执行", 1}, {"取消", -1}}, true, true},
        {{"sktype"}, {{"应收款", 0}, {"预收款", 1}, {"预收冲应收", 2}, {"应收转预收", 3}}, true, false},
        {{"fktype"}, {{"应付款", 0}, {"预付款", 1}, {"预付冲应付", 2}, {"应付转预付", 3}}, true, false},
        {{"zjtype", "zjmethod"}, {{"不计提折旧", 0}, {"平均年限法", 1}, {"年数总和法", 2}, {"双倍余额法", 3}}, true, false},
        {{"inouttype"}, {{"入仓类", 1}, {"出仓类", -1}}, true, false},
        {{"invoicetype"}, {{"收据", 0}, {"普通发票", 1}, {"增值税发票", 2}}, true, false},
        {{"agiotype"}, {{" ", -1}}, true, true},
        {{"agioflag"}, {{"1 不启用打折", 0}, {"0 启用打折", 1}}, true, true},
        {{"zzcxtype"}, {{"组装单", 0}, {"拆卸单", 1}}, true, false},
        {{"tktype"}, {{"冲抵往来", 0}, {"退还货款", 1}}, true, false},
        {{"htsftype"}, {{"收款", 1}, {"付款", -1}}, true, true},
        {{"zciotype"}, {{"出库", -1}, {"入库", 1}}, false, false},
        {{"marrystate"}, {{"未婚", 0}, {"已婚", 1}, {"离异", 2}}, false, false},
        {{"zzstate"}, {{"在职", 0}, {"离职", 1}, {"复职", 2}}, false, false},
    };
    return lists;
}

// The fixed lists; true when the key is one of them (the list code goes on
// to the classification lists when thenTypeList is set).
bool fillFixed(forms::ComboBox* cmb, const QString& key, long param, bool& thenTypeList)
{
    // Reset first, so a caller never sees the value left by an earlier stage.
    thenTypeList = false;
    for (const FixedList& l : fixedLists()) {
        bool match = false;
        for (const char* k : l.keys)
            match = match || key == QLatin1String(k);
        if (!match)
            continue;
        for (const FixedEntry& e : l.entries)
            add(cmb, QString::fromUtf8(e.caption), e.code);
        if (l.selectFirst)
            selectFirst(cmb);
        thenTypeList = l.thenTypeList;
        return true;
    }
    // This key counts as handled although nothing is added, which keeps the classification lists
    // from being searched for it.
    if (key == u"clcode")
        return true;
    if (key == u"periodunit") {
        // Grid type 6060 gets only "小时" and "公里", with "小时" chosen. Any other value gets five
        // units, starting with "日", which is then the choice. None of them has an item code.
        if (param != 6060)
            for (const char* u : {"日", "月", "年"})
                add(cmb, QString::fromUtf8(u));
        add(cmb, QStringLiteral("小时"));
        add(cmb, QStringLiteral("公里"));
        selectFirst(cmb);
        return true;
    }
    if (key == u"tjyear") {
        const int year = rt::Date().year();
        // Both ends are included, which makes thirteen years: in 2024 the list runs from 2024 to
        // 2036. The item code is the year itself.
        for (int y = year; y <= year + 12; ++y)
            add(cmb, QString::number(y), y);
        return true;
    }
    if (key == u"tjmonth" || key == u"gzmonth") {
        for (int m = 1; m <= 12; ++m)
            add(cmb, QString::number(m), m);
        // "gzmonth" also takes classification entries after the twelve months; "tjmonth" stops at
        // the months.
        thenTypeList = key == u"gzmonth";
        return true;
    }
    if (isOneOf(key, {"pointtimea", "pointtimeb", "pointtimec"})) {
        // Gives 25 entries, from "00:00:00" to "24:00:00", with the hour as item code. The last
        // one is a label for the end of the day, not a time of day that QTime would accept.
        for (int h = 0; h <= 24; ++h)
            add(cmb, QStringLiteral("%1:00:00").arg(h, 2, 10, QLatin1Char('0')), h);
        return true;
    }
    if (key == u"ratetype") {
        // std::as_const keeps the loop from detaching the shared QList, which a range-for over a
        // non-const one may do.
        for (const RateTypeItem& r : std::as_const(gdicRateType()))
            add(cmb, r.Name, r.ID);
        selectFirst(cmb);
        return true;
    }
    if (key == u"sizegroupid") {
        // Code 0 stands for "no group" and is added ahead of the table's rows.
        add(cmb, QStringLiteral("无尺码组设置"), 0);
        loadTable(cmb, gDbAdo(), QStringLiteral("Select * From FZ_SizeGroup "));
        return true;
    }
    if (key == u"colorgroupid") {
        add(cmb, QStringLiteral("无颜色组设置"), 0);
        loadTable(cmb, gDbAdo(), QStringLiteral("Select * From FZ_ColorGroup "));
        return true;
    }
    return false;
}

// A list of identifiers to go inside "In (" and ")": digits, signs, commas
// and blanks only.
bool isIdList(const QString& text)
{
    // At least one number is required and commas may stand only between numbers: " 3, -5,12 "
    // passes, while an empty text, "3,,5" and "3," do not.
    static const QRegularExpression re(QStringLiteral("^\\s*-?\\d+(\\s*,\\s*-?\\d+)*\\s*$"));
    return re.match(text).hasMatch();
}

// The lists read from tables; true when the key is one of them.
bool fillFromTable(forms::ComboBox* cmb, const QString& key, long param, bool& thenTypeList)
{
    thenTypeList = false;
    db::Connection* ado = gDbAdo();
    if (key == u"flowcurstep") {
        // Grid type 6085 lists the steps of the flow with ObjID 1. For other callers the entries
        // come from the classification list whose code is the field name.
        if (param == 6085) {
            loadTable(cmb, ado, QStringLiteral("Select * From OA_FlowDetail where ObjID=1 Order By OrderNo"));
            return true;
        }
        thenTypeList = true;
        return true;
    }
    if (key == u"billman") {
        loadTable(cmb, ado, QStringLiteral("Select * From Sys_Users Where ParentID<>0 Order By OrderNo"));
        // The text is set after the load and without looking for a matching entry.
        rt::PassOver([&] { cmb->SetText(LoginUser().UserName); });
        return true;
    }
    if (isOneOf(key, {"inck", "outck", "ckname", "ckset"})) {
        // The warehouses of the operator's data scope (none after a failed rights load).
        const QString cond = GetCKPermSql(QStringLiteral("ID"));
        if (!cond.trimmed().isEmpty()) {
            // This clears the box even when LoadCmbList was called with clear false, so the
            // warehouses in scope replace earlier entries. Only this branch chooses the first
            // warehouse; with an empty condition nothing is chosen.
            rt::PassOver([&] { cmb->Clear(); });
            loadTable(cmb, ado, QStringLiteral("Select * From JXC_CK where ") + cond + QStringLiteral("  Order By OrderNo"));
            selectFirst(cmb);
        } else {
            loadTable(cmb, ado, QStringLiteral("Select * From JXC_CK   Order By OrderNo"));
        }
        return true;
    }
    if (key == u"color") {
        loadTable(cmb, ado, QStringLiteral("Select * From FZ_Color Order By OrderNo"));
        return true;
    }
    if (key == u"sizeex") {
        loadTable(cmb, ado, QStringLiteral("Select * From FZ_Size Order By OrderNo"));
        return true;
    }
    if (key == u"memcardtype") {
        loadTable(cmb, ado, QStringLiteral("Select * From Mem_CardType Order By OrderNo"));
        return true;
    }
    if (isOneOf(key, {"inaccount", "outaccount", "accountcode", "accountname"})) {
        loadTable(cmb, ado, QStringLiteral("Select * From Pub_Bank Order By OrderNo"));
        return true;
    }
    if (isOneOf(key, {"pzempman", "oldempman", "newempman", "empman"})) {
        // Only the 80 users with the lowest ID are listed, so a user missing here may still exist.
        loadTable(cmb, ado, QStringLiteral("Select Top 80 ID,Code,Name  From Sys_Users Order By ID"));
        return true;
    }
    if (isOneOf(key, {"customer", "j_corpname"})) {
        // Both statements cut the rows off, at 80 members or 50 customers, and name no order, so
        // which rows arrive is up to the database.
        loadTable(cmb, ado,
                  glngUseMember() == 1 ? QStringLiteral("Select Top 80 ID,Code,Name From Member")
                                       : QStringLiteral("Select Top 50 ID,Code,Name From Pub_Customer"));
        return true;
    }
    if (isOneOf(key, {"vender", "fbvender", "y_corpname"})) {
        loadTable(cmb, ado, QStringLiteral("Select Top 80 ID,Code,Name From Pub_Vender"));
        thenTypeList = true;
        return true;
    }
    if (key == u"ztid") {
        loadByTable(cmb, QStringLiteral("GZ_ZTB"));
        thenTypeList = true;
        return true;
    }
    if (key == u"yhtype") {
        loadByTable(cmb, QStringLiteral("Mem_YHType"));
        return true;
    }
    if (key == u"memgrade") {
        loadByTable(cmb, QStringLiteral("Mem_Grade"));
        return true;
    }
    if (key == u"changetype") {
        loadTable(cmb, ado,
                  param != 0 ? QStringLiteral("Select * From Pub_TypeDetail Where InOutType=") + QString::number(param) +
                                   QStringLiteral(" And ObjID=72 Order By OrderNo")
                             : QStringLiteral("Select * From Pub_TypeDetail Where  ObjID=72 Order By OrderNo"));
        return true;
    }
    if (key == u"sccj") {
        loadByTable(cmb, QStringLiteral("SC_CJB"));
        thenTypeList = true;
        return true;
    }
    if (key == u"projname") {
        // With the setting at 1 the names come from HTB, latest BeginDate first; otherwise they
        // come from the classification list.
        if (SysIni().HTProjName == 1) {
            loadTable(cmb, ado, QStringLiteral("Select ID,Code,Name From HTB Order By BeginDate Desc "));
            return true;
        }
        thenTypeList = true;
        return true;
    }
    if (key == u"flowid") {
        loadByTable(cmb, QStringLiteral("OA_FlowList"));
        return true;
    }
    if (key == u"dbid") {
        const QString ids = SoftParm().DBIDIndex;
        // This list reads the system database and shows Caption instead of Name. An identifier
        // text that fails the check leaves the list without rows, yet the key still counts as
        // handled.
        if (isIdList(ids))
            loadTable(cmb, gDbSys(), QStringLiteral("Select * From DBTblList Where ID In (") + ids + QStringLiteral(")"),
                      QStringLiteral("Caption"));
        return true;
    }
    if (key == u"department") {
        // From data version 15 the departments are the rows of Sys_UGroup; below that they are
        // classification entries.
        if (DataVersion().DBVer >= 15) {
            loadTable(cmb, ado, QStringLiteral("Select * From Sys_UGroup Order By ParentID,ID"));
            return true;
        }
        thenTypeList = true;
        return true;
    }
    if (key == u"permid") {
        loadTable(cmb, ado, QStringLiteral("Select * From Sys_PermGroup Order By ParentID,ID"));
        return true;
    }
    return false;
}

// The keys that go straight to the classification lists, with the list code
// they read (empty: the field name as given).
std::optional<QString> typeListCode(const QString& key)
{
    // The empty string means "known key, keep the field name". LoadCmbList treats it and nullopt
    // alike: in both cases the code stays the field as given.
    if (isOneOf(key, {"remark", "unit", "corpcountry", "corpprovince", "memcerttype", "certtype", "idclass"}))
        return isOneOf(key, {"certtype", "idclass"}) ? QStringLiteral("certtype") : QString();
    if (isOneOf(key, {"headship", "oldheadship", "newheadship"}))
        return QStringLiteral("HeadShip");
    if (key == u"pyzw")
        return QStringLiteral("headship");
    if (isOneOf(key, {"tech", "zcname"}))
        return QStringLiteral("Tech");
    if (key == u"zzmm")
        return QStringLiteral("Visage");
    if (isOneOf(key, {"skmode", "fkmode"}))
        return QStringLiteral("SFKMode");
    return std::nullopt;
}

} // namespace


QString GroupScopeCondition(const QString& groupTable, const QString& field)
{
    // The always-true condition keeps the caller's statement valid, since nothing after " Where "
    // would be a syntax error.
    const QString cond = GetGroupPermSql(groupTable, field, 0, 0, 0);
    return cond.trimmed().isEmpty() ? QStringLiteral(" 1=1") : cond;
}

void LoadCmbList(forms::ComboBox* cmb, const QString& field, bool clear, long param)
{
    if (!cmb)
        return;
    if (clear)
        rt::PassOver([&] { cmb->Clear(); });
    // The stages compare with lower-case literals, so the alias is resolved and then lower-cased
    // before any of them runs.
    const QString key = lower(GetFieldKeyAlias(field));
    // The classification lookup starts from the field as the caller wrote it, not from the alias
    // or the lower-case key.
    QString code = field;
    bool thenTypeList = false;
    // The order matters: a key known to fillFixed never reaches fillFromTable, and typeListCode is
    // asked only when both decline. A handled key with thenTypeList set goes on with the unchanged
    // field name as its code.
    if (fillFixed(cmb, key, param, thenTypeList) || fillFromTable(cmb, key, param, thenTypeList)) {
        if (!thenTypeList)
            return;
    } else if (const std::optional<QString> c = typeListCode(key)) {
        if (!c->isEmpty())
            code = *c;
    }
    // Reached by keys that want more entries, by those typeListCode maps and by unknown names. If
    // the alias step leaves them unchanged, "SkMode" reads list "SFKMode" and "Unit" reads list
    // "Unit".
    rt::PassOver([&] { loadTypeList(cmb, code, key); });
}

// Only the letter case is evened out here; GetFieldKeyAlias is not used. The mapping is
// independent of the fill: "InCk" gives "CkSet" here, while LoadCmbList fills it from JXC_CK. A
// change to one mapping therefore does not reach the other. A name without a rule comes back
// exactly as given.
QString TypeListCodeOfField(const QString& field)
{
    const QString k = lower(field);
    if (isOneOf(k, {"department", "indepartment", "outdepartment", "olddepartment", "newdepartment", "pzdepartment",
                    "usedepartment"}))
        return QStringLiteral("Department");
    if (isOneOf(k, {"headship", "oldheadship", "newheadship"}))
        return QStringLiteral("HeadShip");
    if (isOneOf(k, {"inck", "outck", "ckname", "ckset"}))
        return QStringLiteral("CkSet");
    if (k == u"memcardtype")
        return QStringLiteral("memcardtype");
    if (isOneOf(k, {"tech", "zcname"}))
        return QStringLiteral("Tech");
    if (k == u"pyzw")
        return QStringLiteral("headship");
    if (k == u"zzmm")
        return QStringLiteral("Visage");
    if (isOneOf(k, {"skmode", "fkmode"}))
        return QStringLiteral("SFKMode");
    if (isOneOf(k, {"inaccount", "outaccount"}))
        return QStringLiteral("Bank");
    if (k == u"newbgman")
        return QStringLiteral("bgman");
    if (isOneOf(k, {"empman", "reqman"}))
        return QStringLiteral("empman");
    if (k == u"pzman")
        return QStringLiteral("pzman");
    if (isOneOf(k, {"customer", "j_corpname", "y_corpname"}))
        return QStringLiteral("customer");
    if (isOneOf(k, {"certtype", "idclass"}))
        return QStringLiteral("certtype");
    return field;
}

long GetTypeListIDByField(const QString& field)
{
    db::Connection* conn = gDbAdo();
    if (!conn)
        return 0;
    const QString code = TypeListCodeOfField(field);
    // When no row matches, this record set stays open, because the new row is added through it
    // further down.
    db::RecordsetPtr rs = conn->OpenRecordset(QStringLiteral("Select * From Pub_TypeList  Where Code=?"), {code});
    if (!rs)
        return 0;
    if (rs->RecordCount() > 0) {
        const long id = ComboItemData(rs->Value(QStringLiteral("ID")));
        rs->Close();
        return id;
    }
    // The call waits for the operator's answer, so it belongs where a dialog may appear.
    if (ui::MsgBox(QStringLiteral("系统中不存在 字段 【") + code + QStringLiteral("】的下拉内容！单击确定将会自动添加下拉内容"),
                   ui::vbOKCancel | ui::vbQuestion) != ui::vbOK) {
        rs->Close();
        return 0;
    }
    // Below every identifier in use; 0 is kept free, it means "no list" to the callers.
    long id = GetMinID(conn, QStringLiteral("Pub_TypeList"), QStringLiteral("ID")) - 1;
    // If GetMinID gives -4 the new identifier is -5. If it gives 1 the subtraction yields 0, and
    // -1 is used instead, which is free because 1 was the smallest.
    if (id == 0)
        id = -1;
    QString why;
    // Stays false when AddNew or SetValue throws as well as when TryUpdate refuses the row, so
    // both failures reach the same log line with their reason in why.
    bool stored = false;
    try {
        rs->AddNew();
        rs->SetValue(QStringLiteral("ID"), qlonglong(id));
        rs->SetValue(QStringLiteral("GridType"), 12);
        rs->SetValue(QStringLiteral("Code"), code);
        rs->SetValue(QStringLiteral("Name"), code);
        stored = rs->TryUpdate(&why);
    } catch (const std::exception& e) {
        why = QString::fromUtf8(e.what());
    }
    rs->Close();
    if (!stored) {
        rt::Err().Clear();
        WriteErrorLog("mdlSystem", QStringLiteral("GetTypeListIDByField"), code, why);
        return 0;
    }
    return id;
}
