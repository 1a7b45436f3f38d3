#pragma once
// The lookup structures kept in memory after login: the classification-list
// definitions (gdicTypeList), the unit conversions (gdicUnitTran) and the
// currencies (gdicMoneyTran) with the home currency, and the small list
// builders of the grids and the import wizard.
#include "core/Calc.h"
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

namespace db { class Connection; }

// A dictionary of items keyed by text that keeps the order of addition.
template <typename T>
class OrderedDict {
public:
    using Ptr = std::shared_ptr<T>;
    // False (nothing added) when the key is present already.
    bool Add(const QString& key, Ptr item)
    {
        if (m_index.contains(key))
            return false;
        m_index.insert(key, int(m_items.size()));
        m_keys << key;
        m_items.push_back(std::move(item));
        return true;
    }
    bool Exists(const QString& key) const { return m_index.contains(key); }
    Ptr Item(const QString& key) const
    {
        auto it = m_index.find(key);
        return it == m_index.end() ? Ptr() : m_items[size_t(*it)];
    }
    int Count() const { return int(m_items.size()); }
    void Clear()
    {
        m_index.clear();
        m_keys.clear();
        m_items.clear();
    }
    const QStringList& Keys() const { return m_keys; }
    const std::vector<Ptr>& Items() const { return m_items; }

private:
    QHash<QString, int> m_index;
    QStringList m_keys;
    std::vector<Ptr> m_items;
};

using CalcParmDict = OrderedDict<clsCalcParm>;

// One unit or currency: its size (rate) dXS measured in BaseUnit.
class clsUnit {
public:
    long ID = 0;
    QString BaseUnit;
    double dXS = 0;
    QString Name;
    bool IsStandard = false;
};
using UnitDict = OrderedDict<clsUnit>;

// Lower-cased list Code -> Name = tblName, Key = DataField ("ID" when empty),
// Func = the grid's drop-down text once built ("null" until then).
CalcParmDict& gdicTypeList();
// Unit / currency Name + "K" -> clsUnit.
UnitDict& gdicUnitTran();
UnitDict& gdicMoneyTran();
// The home currency: the base of the last currency read, else "人民币".
QString& gstrLocalMoney();

// After an account set has been opened and the operator logged in: the data
// version, the classification lists (read on c), then InitSysParms. A failing
// row is logged ("InitSysComboList") and the next one read; a missing
// NotDropDown column counts as 0.
void InitSysComboList(db::Connection* c);
// Rebuilds the unit and currency tables from the open set and sets the home
// currency, then reloads the system parameters. A failure of the tables (a
// name twice, an XS that is no number, a missing table) is logged
// ("InitSysParms") and ends their reload there: what was read stays, the
// currency keeps its value; the parameters are reloaded all the same.
void InitSysParms();

// The drop-down text of a grid column: "|" followed by "|" + name of every
// entry with a name ("||a|b"; "|" for none), from the table's rows by
// OrderNo, or from the entries of the list code in Pub_TypeDetail. "" on failure.
QString GetGridComboList(const QString& listCode, const QString& table, const QString& dataField = {});

// The texts of the named column of the grid type's columns (system
// database), each after "|" ("|" for none); adds Key -> Caption items for
// columns with both, first one winning. A statement that cannot be opened
// raises rt::Error.
QString GetGridDispList(int gridType, CalcParmDict& dict, const QString& column);

// The Key of the first item (in order) whose Name equals the name exactly;
// "" for an empty name or when none does.
QString GetCalcParmKeyByName(const CalcParmDict& dict, const QString& name);

// Adds ID + "K" -> Name of every row of the table with an ID (by OrderNo),
// the first one of a key winning; returns "". A statement that cannot be
// opened raises rt::Error.
QString LoadNameDictByID(const QString& table, CalcParmDict& dict);

// The ID of the row with that Code (the code bound), 0 when none or on failure.
long GetIDByCode(const QString& code, const QString& table);

// The table's column names joined by ",", without long binary columns; ""
// for an empty name. A table that does not exist raises rt::Error.
QString GetTableFieldList(const QString& table);
