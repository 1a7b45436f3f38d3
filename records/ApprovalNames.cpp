/*
 * Splits, searches and merges comma-joined name lists by whole trimmed entries, ignoring letter
 * case.
 */
#include "records/ApprovalNames.h"

QStringList SplitNameList(const QString& list)
{
    QStringList names;
    for (const QString& part : list.split(QLatin1Char(','))) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

bool NameListContains(const QString& list, const QString& name)
{
    // A blank name is in no list.
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return false;
    for (const QString& entry : SplitNameList(list))
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString MergeNameList(const QString& base, const QString& added)
{
    QString result = base;
    // Testing against the growing result, not base, drops repeats: "A" + "b,B" gives "A,b".
    for (const QString& name : added.split(QLatin1Char(','))) {
        const QString n = name.trimmed();
        if (n.isEmpty() || NameListContains(result, n))
            continue;
        result += QLatin1Char(',') + n;
    }
    // An empty base leaves the comma that was put before the first name.
    if (result.startsWith(QLatin1Char(',')))
        result.remove(0, 1);
    return result;
}
