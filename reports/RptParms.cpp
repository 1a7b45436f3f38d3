/*
 * Keeps print parameters as an ordered list of key and value pairs, gathers them for a printout
 * and resolves the user strings of template cells against them. Storing goes through Set, which
 * replaces a value in place, so a key keeps its first position. RptPrintParms fills the list from
 * several sources in turn; whether a source overwrites depends on a Contains test before Add.
 */
#include "reports/RptParms.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include <QStringList>

// Linear search. Set keeps the keys unique, so the first hit is the only one.
int RptParms::indexOf(const QString& key) const
{
    for (int i = 0; i < int(m_items.size()); ++i)
        if (m_items[i].first == key)
            return i;
    return -1;
}

void RptParms::Add(const QString& key, const QVariant& value)
{
    Set(key.toLower(), value);
}

void RptParms::Set(const QString& key, const QVariant& value)
{
    const int i = indexOf(key);
    if (i >= 0)
        m_items[i].second = value;
    else
        m_items.append({key, value});
}

void RptParms::Remove(const QString& key)
{
    const int i = indexOf(key);
    if (i >= 0)
        m_items.removeAt(i);
}

bool RptParms::Contains(const QString& key) const
{
    return indexOf(key) >= 0;
}

QVariant RptParms::Value(const QString& key) const
{
    const int i = indexOf(key);
    return i >= 0 ? m_items[i].second : QVariant();
}

QString RptParms::Text(const QString& key) const
{
    const QVariant v = Value(key);
    return v.isNull() ? QString() : v.toString();
}

QStringList RptParms::Keys() const
{
    QStringList out;
    for (const auto& item : m_items)
        out << item.first;
    return out;
}

std::optional<QString> RptUserValue(const QString& userString, const RptParms& parms)
{
    const QString s = userString.toLower().trimmed();
    if (s.isEmpty())
        return std::nullopt;
    if (!s.contains(QLatin1Char('|'))) {
        if (!parms.Contains(s))
            return std::nullopt;
        return parms.Text(s);
    }
    QString v;
    // With a held as "1" and b as "2", "a|x|b" gives "12": a part that is not held is skipped.
    for (const QString& part : s.split(QLatin1Char('|')))
        if (parms.Contains(part))
            v += parms.Text(part);
    return v;
}

bool AddCompanyParms(RptParms& parms, db::Connection* c)
{
    if (!c)
        return false;
    const db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select Code, Cont From Sys_Info Order By ID"));
    if (!rs)
        return false;
    for (; !rs->Eof(); rs->MoveNext())
        parms.Add(QStringLiteral("l_") + rs->Text(QStringLiteral("Code")), rs->Text(QStringLiteral("Cont")));
    return true;
}

RptParms RptPrintParms(const RptParms& analysis, const QString& beginDate, const QString& endDate, const QString& billMan,
                       const QList<RptPrintSlot>& condSlots, db::Connection* company, db::Recordset* header)
{
    RptParms parms = analysis;
    // Add alone would replace the values but leave the keys at their old places; removing them
    // first puts the three behind the remaining analysis values in a fixed order.
    for (const char* key : {"begindate", "enddate", "billman"})
        parms.Remove(QLatin1String(key));
    parms.Add(QStringLiteral("begindate"), beginDate);
    parms.Add(QStringLiteral("enddate"), endDate);
    parms.Add(QStringLiteral("billman"), billMan);
    // The tag is lower-cased for the test because Contains is exact while Add stores lower case.
    for (const RptPrintSlot& s : condSlots)
        if (s.visible && !s.text.isEmpty() && s.text != QStringLiteral("所有") && !parms.Contains(s.tag.toLower()))
            parms.Add(s.tag, s.text);
    // The result is ignored: when the company values cannot be read, the print goes on with the
    // rest.
    AddCompanyParms(parms, company);
    // Reads the header's current row and does not move it.
    if (header && !header->Eof())
        for (int i = 0; i < header->FieldCount(); ++i) {
            const QString key = header->FieldName(i).toLower();
            if (!parms.Contains(key))
                parms.Add(key, header->Value(i));
        }
    return parms;
}

bool RptPrintsTotals(long gridType)
{
    return gridType == 5112 || gridType == 5118;
}

QString RptMissingTotalsColumn(long gridType, const grid::GridModel& g)
{
    if (!RptPrintsTotals(gridType))
        return {};
    for (const char* key : {"SumAmount", "SumP"})
        if (g.ColIndex(QLatin1String(key)) < 0)
            return QLatin1String(key);
    return {};
}
