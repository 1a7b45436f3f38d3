/*
 * Moves a fee line between its members and the current row of a record set, matching by column
 * name. Two tables, one per direction, map a lower-case column name to a small function; Serial
 * walks the row's columns and looks each one up. Loading goes through text, so the conversions
 * here decide what a malformed cell becomes, while storing hands over typed values.
 */
#include "bills/record/clsFee.h"

#include "platform/db/Recordset.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"

#include <QDateTime>
#include <QHash>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// Rounds before the range test, so "2147483647.4" still fits while "2147483647.5" raises the
// overflow error.
qint32 rounded(const QString& t)
{
    // "2.5" gives 2 and "3.5" gives 4.
    const double r = std::nearbyint(rt::Val(t)); // halves to the even neighbour
    if (!std::isfinite(r) || r > std::numeric_limits<qint32>::max() || r < std::numeric_limits<qint32>::min())
        rt::Raise(rt::errOverflow);
    return qint32(r);
}

// A date as its text when it reads as one, otherwise today's date.
QString dateText(const QString& t)
{
    // Text that passes is returned unchanged, not reformatted.
    if (!t.isEmpty() && rt::IsDate(t))
        return t;
    return rt::CStr(QDateTime(rt::Now().date(), QTime(0, 0)));
}

using LoadFn = std::function<void(clsFee&, const QString&)>;
using StoreFn = std::function<QVariant(const clsFee&)>;

// Keys must be written in lower case, since Serial lowers the column name before the lookup.
#define TXT(name, member) {QStringLiteral(name), [](clsFee& f, const QString& t) { f.member = t; }}
#define RND(name, member) {QStringLiteral(name), [](clsFee& f, const QString& t) { f.member = rounded(t); }}
#define LEAD(name, member) {QStringLiteral(name), [](clsFee& f, const QString& t) { f.member = rt::Val(t); }}

const QHash<QString, LoadFn>& loadMap()
{
    static const QHash<QString, LoadFn> map = {
        RND("id", ID),
        TXT("billcode", BillCode),
        TXT("relbillcode", RelBillCode),
        {QStringLiteral("relbilldate"), [](clsFee& f, const QString& t) { f.RelBillDate = dateText(t); }},
        LEAD("reltotalprice", RelTotalPrice),
        RND("relordertype", RelOrderType),
        LEAD("ysfmoney", YSFMoney),
        LEAD("wsfmoney", WSFMoney),
        LEAD("ytmoney", YTMoney),
        LEAD("bcsfmoney", BCSFMoney),
        LEAD("bcjhmoney", BCJHMoney),
        TXT("remark", Remark),
        TXT("memos", Memos),
        TXT("feetype", FeeType),
        TXT("feename", FeeName),
    };
    return map;
}

#undef TXT
#undef RND
#undef LEAD

// The casts fix the variant's type: whole numbers go out as 32-bit integers, amounts as doubles.
#define LNG(name, member) {QStringLiteral(name), [](const clsFee& f) { return QVariant(qint32(f.member)); }}
#define DBL(name, member) {QStringLiteral(name), [](const clsFee& f) { return QVariant(double(f.member)); }}
#define STR(name, member) {QStringLiteral(name), [](const clsFee& f) { return QVariant(f.member); }}

// RelBillDate is stored as it stands; the fall-back to today applies only on loading.
const QHash<QString, StoreFn>& storeMap()
{
    static const QHash<QString, StoreFn> map = {
        LNG("id", ID),
        STR("billcode", BillCode),
        STR("relbillcode", RelBillCode),
        STR("relbilldate", RelBillDate),
        DBL("reltotalprice", RelTotalPrice),
        LNG("relordertype", RelOrderType),
        DBL("ysfmoney", YSFMoney),
        DBL("wsfmoney", WSFMoney),
        DBL("ytmoney", YTMoney),
        DBL("bcsfmoney", BCSFMoney),
        DBL("bcjhmoney", BCJHMoney),
        STR("remark", Remark),
        STR("memos", Memos),
        STR("feetype", FeeType),
        STR("feename", FeeName),
    };
    return map;
}

#undef LNG
#undef DBL
#undef STR

} // namespace

// Nothing is caught here, so an error ends the walk with the earlier columns already moved.
void clsFee::Serial(bool bLoad, db::Recordset& rs)
{
    const int count = rs.FieldCount();
    for (int i = 0; i < count; ++i) {
        const QString key = rs.FieldName(i).toLower();
        if (bLoad) {
            const auto it = loadMap().constFind(key);
            // A column missing from the table is skipped, and a member without a column keeps its
            // value.
            if (it != loadMap().constEnd())
                (*it)(*this, rt::CStr(rs.Value(i)));
        } else {
            const auto it = storeMap().constFind(key);
            if (it != storeMap().constEnd())
                rs.SetValue(i, (*it)(*this));
        }
    }
}
