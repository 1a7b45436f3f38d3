#pragma once
// The print parameters of one printout: lower-case text keys to values
// (texts or numbers) that the template cells name in their user strings.
//
// Key families the callers fill: "l_" + a company-information code, "c_" + a
// customer field, "v_" + a vendor field, "zz_" + an assembly field, and the
// single keys "rpttitle", "begindate", "enddate" and "billman".
//
// Look-ups are exact (case-sensitive): Add lower-cases its key, Set keeps the
// key as given, so a key set with capitals is never found by a cell.
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>

class RptParms {
public:
    // Stores the value under the lower-cased key, replacing an earlier one.
    void Add(const QString& key, const QVariant& value);
    // Stores the value under the key as it stands, replacing an earlier one.
    void Set(const QString& key, const QVariant& value);
    void Remove(const QString& key);
    void Clear() { m_items.clear(); }

    bool Contains(const QString& key) const;
    // The value as text ("" for a missing key or a null value).
    QString Text(const QString& key) const;
    QVariant Value(const QString& key) const;
    int Count() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.isEmpty(); }
    // Keys in the order they were first added.
    QStringList Keys() const;

    bool operator==(const RptParms& o) const { return m_items == o.m_items; }

private:
    int indexOf(const QString& key) const;
    QList<std::pair<QString, QVariant>> m_items;
};

// The value a template cell shows for its user string, or nothing when the
// cell keeps its own text. The user string is lower-cased and trimmed; empty
// gives nothing. One key: its value when the parameters hold it, otherwise
// nothing. Keys joined by "|" (parts not trimmed again): the values of the
// parts held, one after the other without a separator; the result is given
// also when it is empty.
std::optional<QString> RptUserValue(const QString& userString, const RptParms& parms);

namespace db { class Connection; }
// The company values of an account set: "l_" + the lower-cased Code of every
// row of Sys_Info, with its Cont as text ("" for Null). A later row of the
// same key replaces an earlier one. False (parameters unchanged) when the
// table cannot be read.
bool AddCompanyParms(RptParms& parms, db::Connection* c);

namespace db { class Recordset; }
namespace grid { class GridModel; }

// A condition slot of the report window as its print reads it.
struct RptPrintSlot {
    bool visible = false;
    QString tag;  // the slot's field key
    QString text; // what it shows
};

// The parameters of a report's print, in this order: the values the last
// analysis left; "begindate", "enddate" and "billman" (replacing any of the
// analysis); the lower-cased tag of every shown slot whose text is neither
// empty nor "所有", unless the key is there already (two slots of one tag
// keep the first); the company values of the set (replacing what is there,
// a later row of the same code too); the fields of the header row of a
// contract plan, where given, unless their key is there.
RptParms RptPrintParms(const RptParms& analysis, const QString& beginDate, const QString& endDate, const QString& billMan,
                       const QList<RptPrintSlot>& condSlots, db::Connection* company, db::Recordset* header = nullptr);

// Grid types whose print header carries the totals row's quantity and money
// (5112 and 5118: the columns "SumAmount" and "SumP").
bool RptPrintsTotals(long gridType);
// The totals column such a print needs that the grid lacks ("SumAmount"
// before "SumP"); empty when none is missing or the grid type needs none.
QString RptMissingTotalsColumn(long gridType, const grid::GridModel& g);
