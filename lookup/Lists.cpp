/*
 * Fills the lookup tables held in memory and builds small texts and dictionaries from database
 * tables on request. The shared tables are function-local statics handed out by reference, emptied
 * and refilled in place. InitSysComboList reads the data version first, because the reading of the
 * list rows depends on it, and ends with InitSysParms. Both run their steps through logged, so a
 * failed step is logged and the next one still runs. The builders further down leave the log
 * alone: some answer a failure with an empty value or 0, others let the error reach the caller.
 */
#include "lookup/Lists.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/SysDb.h"
#include "core/SysParm.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"

CalcParmDict& gdicTypeList()
{
    static CalcParmDict d;
    return d;
}

UnitDict& gdicUnitTran()
{
    static UnitDict d;
    return d;
}

// InitSysParms empties this table after the units have been read, so a failure among the units
// leaves the earlier currencies in place.
UnitDict& gdicMoneyTran()
{
    static UnitDict d;
    return d;
}

// Starts empty; InitSysParms sets it once the currencies have been read to the end.
QString& gstrLocalMoney()
{
    static QString money;
    return money;
}

namespace {

// Never returns null: a missing or closed connection and a refused statement both raise, so
// callers loop over the rows without a test of their own.
db::RecordsetPtr openOrRaise(db::Connection* c, const QString& sql)
{
    if (!c || !c->IsOpen())
        rt::Raise(rt::errObjectRequired, QStringLiteral("数据库没有打开"));
    db::RecordsetPtr rs = c->OpenRecordset(sql, 300);
    if (!rs)
        rt::Raise(rt::errDatabase, c->LastError());
    return rs;
}

// Runs the step and answers whether it reached its end; InitSysComboList uses the answer to know
// that its record set was opened. An exception stops here, and Err is set before the log entry is
// written because WriteErrorLog is given just the module and procedure names.
template <typename F>
bool logged(const char* proc, F&& step)
{
    try {
        step();
        return true;
    } catch (const rt::Error& e) {
        rt::Err().Set(e);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
    }
    WriteErrorLog("mdlSystem", QString::fromLatin1(proc));
    return false;
}

// Reads the unit rows of a statement into a table; the base of the last row
// goes to lastBase. Raises on a name twice or an XS that is no number.
void readUnits(db::Connection* c, const QString& sql, UnitDict& dict, QString* lastBase)
{
    db::RecordsetPtr rs = openOrRaise(c, sql);
    for (; !rs->Eof(); rs->MoveNext()) {
        auto u = std::make_shared<clsUnit>();
        u->BaseUnit = rs->Text(QStringLiteral("BaseUnit"));
        u->Name = rs->Text(QStringLiteral("Name"));
        u->dXS = rt::CDbl(rs->Value(QStringLiteral("XS")));
        // A lookup has to append the same "K": unit kg is found under "kgK". With rows kg, g, kg
        // the third raises, and the dictionary keeps the first two.
        if (!dict.Add(u->Name + QLatin1Char('K'), u))
            rt::Raise(rt::errKeyNotUnique, QStringLiteral("[") + u->Name + QStringLiteral("]重复"));
        // Each row overwrites the one before; with no rows the caller's text stays as it was.
        if (lastBase)
            *lastBase = u->BaseUnit;
    }
}

} // namespace

void InitSysComboList(db::Connection* c)
{
    // An empty version table sets DBVer to 0, but a failed read skips the assignment and leaves
    // the version held before.
    logged("InitSysComboList", [&] {
        db::RecordsetPtr rs = openOrRaise(
            c, QStringLiteral("Select * From Sys_DBInfo  Where DBVer=(select Max(DBVer) from Sys_DBInfo)"));
        DataVersion().DBVer = rs->Eof() ? 0 : int(rt::Val(rs->Text(QStringLiteral("DBVer"))));
    });
    // Emptied before the statement is tried, so a failed read leaves no lists rather than those of
    // an earlier load.
    gdicTypeList().Clear();
    db::RecordsetPtr rs;
    if (logged("InitSysComboList",
               [&] { rs = openOrRaise(c, QStringLiteral("Select * From Pub_TypeList Order By ID")); })) {
        const bool hasNotDropDown = rs->HasField(QStringLiteral("NotDropDown"));
        for (; !rs->Eof(); rs->MoveNext()) {
            // Each row has its own guard, so an error in one does not end the loop; the return
            // further down leaves just this row's lambda.
            logged("InitSysComboList", [&] {
                const QString code = rs->Text(QStringLiteral("Code"));
                QString dataField = rs->Text(QStringLiteral("DataField"));
                if (dataField.isEmpty())
                    dataField = QStringLiteral("ID");
                const QString tblName = rs->Text(QStringLiteral("tblName"));
                double notDropDown = 0;
                // Both conditions are needed: at DBVer 12 the flag counts as 0 even when the
                // column is there.
                if (DataVersion().DBVer >= 13 && hasNotDropDown)
                    notDropDown = rt::Val(rs->Text(QStringLiteral("NotDropDown")));
                // Codes that differ in case alone share one key, and the row with the lowest ID
                // wins because of the statement's order.
                const QString key = code.toLower();
                if (notDropDown != 0 || gdicTypeList().Exists(key))
                    return;
                auto item = std::make_shared<clsCalcParm>();
                item->Name = tblName;
                item->Key = dataField;
                item->Func = QStringLiteral("null");
                gdicTypeList().Add(key, item);
            });
        }
    }
    // Reads from gDbAdo(), whichever connection was passed in as c.
    InitSysParms();
}

void InitSysParms()
{
    logged("InitSysParms", [] {
        db::Connection* c = gDbAdo();
        gdicUnitTran().Clear();
        readUnits(c, QStringLiteral("Select * From Sys_UnitTran Order By OrderNo"), gdicUnitTran(), nullptr);
        gdicMoneyTran().Clear();
        QString base;
        readUnits(c, QStringLiteral("Select * From Sys_MoneyTran Order By OrderNo"), gdicMoneyTran(), &base);
        gstrLocalMoney() = base.isEmpty() ? QStringLiteral("人民币") : base;
    });
    // The system parameters load even when a conversion table cannot be read.
    logged("InitSysParms", [] { LoadParmSet(); });
}

QString GetGridComboList(const QString& listCode, const QString& table, const QString&)
{
    try {
        db::Connection* c = gDbAdo();
        db::RecordsetPtr rs =
            table.isEmpty()
                ? (c ? c->OpenRecordset(QStringLiteral("SELECT Pub_TypeDetail.*, Pub_TypeList.Code FROM Pub_TypeDetail "
                                                       "INNER JOIN Pub_TypeList ON Pub_TypeDetail.ObjID = "
                                                       "Pub_TypeList.ID  Where Pub_TypeList.Code = ? Order By "
                                                       "Pub_TypeDetail.OrderNo"),
                                        {listCode})
                     : nullptr)
                : openOrRaise(c, QStringLiteral("Select *  From ") + table + QStringLiteral(" Order By OrderNo"));
        // A refused list-code statement arrives here as null, while the table branch raises and
        // ends in the catch; both answer "".
        if (!rs)
            return {};
        QString text;
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString name = rs->Text(QStringLiteral("Name"));
            if (!name.isEmpty())
                text += QLatin1Char('|') + name;
        }
        return QLatin1Char('|') + text;
    } catch (const std::exception&) {
        return {};
    }
}

QString GetGridDispList(int gridType, CalcParmDict& dict, const QString& column)
{
    db::RecordsetPtr rs =
        openOrRaise(gDbSys(), QStringLiteral("Select * From GridDisp Where GridType =%1 Order By OrderNo").arg(gridType));
    QString text;
    for (; !rs->Eof(); rs->MoveNext()) {
        rt::PassOver([&] {
            // An empty text still adds its bar, so the parts stay in step with the rows: "a", ""
            // and "c" give "|a||c". This happens before the key is looked at, so a row that adds
            // no item still adds its text.
            text += QLatin1Char('|') + rs->Text(column);
            const QString key = rs->Text(QStringLiteral("Key")), caption = rs->Text(QStringLiteral("Caption"));
            if (!key.isEmpty() && !caption.isEmpty() && !dict.Exists(key)) {
                auto item = std::make_shared<clsCalcParm>();
                item->Key = key;
                item->Name = caption;
                dict.Add(key, item);
            }
        });
    }
    if (!text.startsWith(QLatin1Char('|')))
        text.prepend(QLatin1Char('|'));
    return text;
}

QString GetCalcParmKeyByName(const CalcParmDict& dict, const QString& name)
{
    if (name.isEmpty())
        return {};
    // The dictionary is indexed by key, so a search by name has to walk the items.
    for (const auto& item : dict.Items())
        if (item && item->Name == name)
            return item->Key;
    return {};
}

QString LoadNameDictByID(const QString& table, CalcParmDict& dict)
{
    db::RecordsetPtr rs = openOrRaise(gDbAdo(), QStringLiteral("Select * From ") + table + QStringLiteral("  Order By OrderNo"));
    for (; !rs->Eof(); rs->MoveNext()) {
        rt::PassOver([&] {
            const QString id = rs->Text(QStringLiteral("ID"));
            // The dictionary is not emptied first, so entries the caller already holds win over
            // rows of the table.
            if (id.isEmpty() || dict.Exists(id + QLatin1Char('K')))
                return;
            auto item = std::make_shared<clsCalcParm>();
            item->Key = id + QLatin1Char('K');
            item->Name = rs->Text(QStringLiteral("Name"));
            dict.Add(item->Key, item);
        });
    }
    return {};
}

long GetIDByCode(const QString& code, const QString& table)
{
    try {
        db::Connection* c = gDbAdo();
        if (!c)
            return 0;
        db::RecordsetPtr rs =
            c->OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where Code = ?"), {code});
        // A missing row and a refused statement give the same 0, so the caller cannot tell them
        // apart.
        if (!rs || rs->Eof())
            return 0;
        return long(rt::Val(rs->Text(QStringLiteral("ID"))));
    } catch (const std::exception&) {
        return 0;
    }
}

QString GetTableFieldList(const QString& table)
{
    if (table.isEmpty())
        return {};
    // The condition is never true: the set is opened for its field names and types, not for rows.
    db::RecordsetPtr rs = openOrRaise(gDbAdo(), QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=-1"));
    QStringList names;
    for (int i = 0; i < rs->FieldCount(); ++i) {
        const int type = rs->FieldType(i);
        if (type != 205 && type != db::adBinary)
            names << rs->FieldName(i);
    }
    rs->Close();
    return names.join(QLatin1Char(','));
}
