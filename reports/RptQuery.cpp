#include "reports/RptQuery.h"
#include "platform/db/Connection.h"
#include <QRegularExpression>

namespace {

QDate Today(const RptPanel& p)
{
    return p.today.isValid() ? p.today : QDate::currentDate();
}

QTime DayTime(const QString& dayStart)
{
    const QTime t = QTime::fromString(dayStart.trimmed(), QStringLiteral("H:m:s"));
    return t.isValid() ? t : QTime(0, 0);
}

// A range value: one that carries no time of day starts at the business day's time.
QDateTime AtDayStart(const QDateTime& v, const QString& dayStart)
{
    if (!v.isValid())
        return v;
    if (v.time() == QTime(0, 0))
        return QDateTime(v.date(), DayTime(dayStart));
    return v;
}

// A column name as the grid definitions spell it; anything else is not
// written into a statement.
bool IsColumnName(const QString& key)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    return re.match(key).hasMatch();
}

// "F >= ? And F < ?" for the days from..to (to included, to its last second).
void DayRange(BoundSql& out, const QString& f, const QDate& from, const QDate& to)
{
    out.text = QStringLiteral("%1 >= ? And %1 < ?").arg(f);
    out.params << QVariant(QDateTime(from, QTime(0, 0))) << QVariant(QDateTime(to.addDays(1), QTime(0, 0)));
}

// The rows whose date of the year (month and day) falls within the next
// days from today, this year or next.
void Anniversary(BoundSql& out, const QString& f, const QDate& today, long days)
{
    const QString md = QStringLiteral("(Month(%1)*100+Day(%1))").arg(f);
    if (days >= 365) {
        out.text = QStringLiteral("%1 Is Not Null").arg(f);
        return;
    }
    const QDate last = today.addDays(days);
    const int a = today.month() * 100 + today.day();
    const int b = last.month() * 100 + last.day();
    if (last.year() == today.year()) {
        out.text = QStringLiteral("(%1 >= ? And %1 <= ?)").arg(md);
    } else {
        out.text = QStringLiteral("(%1 >= ? Or %1 <= ?)").arg(md);
    }
    out.params << a << b;
}

void Append(BoundSql& to, const QString& text, const QVariantList& params = {})
{
    to.text += text;
    to.params += params;
}

QString LikeOf(const QString& text)
{
    return QStringLiteral("%") + db::Connection::LikeEscape(text) + QStringLiteral("%");
}

} // namespace

QDateTime RptDayStart(const QDate& d, const QString& dayStart)
{
    return QDateTime(d, DayTime(dayStart));
}

QDateTime RptDayEnd(const QDate& d, const QString& dayStart)
{
    return QDateTime(d.addDays(1), DayTime(dayStart)).addSecs(-1);
}

BoundSql RptDatePiece(const RptPanel& p)
{
    BoundSql out;
    const QString f = p.dateCode.trimmed();
    const QString lf = f.toLower();
    if (!f.isEmpty() && !IsColumnName(f))
        return out;
    const QDate today = Today(p);
    switch (p.kind) {
    case 0:
    case 2:
    case 4: {
        if (f.isEmpty())
            return out;
        const QDateTime s = AtDayStart(p.start, p.dayTimeStart);
        QDateTime e = AtDayStart(p.end, p.dayTimeStart);
        if (lf == QLatin1String("birthday") || lf == QLatin1String("comday")) {
            Anniversary(out, f, today, p.tipDays);
        } else if (lf == QLatin1String("enddate") || lf == QLatin1String("bydaten") || lf == QLatin1String("wxdaten")) {
            out.text = QStringLiteral("%1 <= ?").arg(f);
            out.params << QVariant(e.addDays(p.tipDays));
        } else {
            if (p.isTip == 1)
                e = e.addDays(p.tipDays);
            out.text = QStringLiteral("%1 >= ? And %1 <= ?").arg(f);
            out.params << QVariant(s) << QVariant(e);
        }
        return out;
    }
    case 1: {
        if (f.isEmpty() || p.period <= 0)
            return out;
        const int y = p.year;
        const int c = p.period;
        QDate from, to;
        if (c < 100) {
            from = QDate(y, c, 1);
            to = from.addMonths(1).addDays(-1);
        } else if (c >= 101 && c <= 104) {
            from = QDate(y, 3 * (c - 100) - 2, 1);
            to = from.addMonths(3).addDays(-1);
        } else if (c == 201) {
            from = QDate(y, 1, 1);
            to = QDate(y, 12, 31);
        } else if (c == 202) {
            from = QDate(y, 1, 1);
            to = QDate(y, 6, 30);
        } else if (c == 203) {
            from = QDate(y, 7, 1);
            to = QDate(y, 12, 31);
        }
        if (from.isValid() && to.isValid())
            DayRange(out, f, from, to);
        return out;
    }
    case 3: {
        if (f.isEmpty() || !p.start.isValid() || !p.end.isValid())
            return out;
        out.text = QStringLiteral("%1 >= ? And %1 <= ?").arg(f);
        out.params << p.start.date().year() * 100 + p.start.date().month()
                   << p.end.date().year() * 100 + p.end.date().month();
        return out;
    }
    case 5:
        if (f.isEmpty())
            return out;
        out.text = QStringLiteral("%1 = ?").arg(f);
        out.params << p.year;
        return out;
    case 6: {
        if (f.isEmpty())
            return out;
        int q = p.period;
        if (q < 1 || q > 4)
            q = (today.month() + 2) / 3;
        const QDate from(p.year, 3 * q - 2, 1);
        if (from.isValid())
            DayRange(out, f, from, from.addMonths(3).addDays(-1));
        return out;
    }
    default:
        return out;
    }
}

BoundSql RptFieldPieces(const RptPanel& p, bool* deptRefused)
{
    BoundSql out;
    if (deptRefused)
        *deptRefused = false;
    for (const RptSlot& s : p.cond) {
        if (!s.visible || s.text.isEmpty() || s.text == QStringLiteral("所有") || !IsColumnName(s.key))
            continue;
        const QString k = s.key;
        const QString lk = k.toLower();
        if (s.dataType == 3 || s.dataType == 5) {
            if (s.hasItem)
                Append(out, QStringLiteral(" And %1=?").arg(k), {s.itemData});
            continue;
        }
        if (s.dataType == 11)
            continue;
        if (lk == QLatin1String("groupid")) {
            if (s.hasItem)
                Append(out, QStringLiteral(" And %1=?").arg(k), {s.itemData});
            continue;
        }
        if (lk == QLatin1String("barcode") && p.autoCalcBarcode) {
            Append(out, QStringLiteral(" And CusText1<=? And CusText2>=?"), {s.text, s.text});
            continue;
        }
        const QString like = QStringLiteral(" Like ?") + db::Connection::LikeEscapeClause();
        if (lk == QLatin1String("outdepartment")) {
            QString t = s.text;
            if (!p.allDepartments && !p.curDept.isEmpty() && t != p.curDept) {
                t = p.curDept;
                if (deptRefused)
                    *deptRefused = true;
            }
            Append(out, QStringLiteral(" And ") + k + like, {LikeOf(t)});
            continue;
        }
        if (s.text.contains(u';')) {
            QStringList terms;
            QVariantList params;
            for (const QString& item : s.text.split(u';')) {
                terms << k + like;
                params << LikeOf(item);
            }
            Append(out, QStringLiteral(" And (") + terms.join(QStringLiteral(" Or ")) + u')', params);
            continue;
        }
        if (p.sqlLike == 1)
            Append(out, QStringLiteral(" And ") + k + like, {LikeOf(s.text)});
        else
            Append(out, QStringLiteral(" And %1=?").arg(k), {s.text});
    }
    if (p.showUnExec == 1 && (p.anlyId == 202 || p.anlyId == 218 || p.anlyId == 310))
        Append(out, QStringLiteral(" And Amount-AmountExec>0"));
    return out;
}

BoundSql RptCondition(const RptPanel& p, bool* deptRefused)
{
    if (p.kind == 1 && p.period <= 0) {
        if (deptRefused)
            *deptRefused = false;
        return {};
    }
    BoundSql out = RptDatePiece(p);
    const BoundSql fields = RptFieldPieces(p, deptRefused);
    Append(out, fields.text, fields.params);
    return out;
}

QString RptProjectName(const RptPanel& p)
{
    QString name;
    for (const RptSlot& s : p.cond)
        if (s.visible && !s.text.isEmpty() && s.text != QStringLiteral("所有") && s.key.toLower() == QLatin1String("xmname"))
            name = s.text;
    return name;
}

bool RptPresetRange(const QString& key, const QDate& d, const QString& dayStart, QDateTime& start, QDateTime& end)
{
    const QString k = key.toLower();
    const QTime t = DayTime(dayStart);
    auto at = [&](const QDate& day) { return QDateTime(day, t); };
    const QDateTime todayEnd = at(d.addDays(1)).addSecs(-1);
    const int w = d.dayOfWeek() - 1; // days since Monday
    if (k == QLatin1String("daycur")) {
        start = at(d);
        end = todayEnd;
    } else if (k == QLatin1String("daypre")) {
        start = at(d.addDays(-1));
        end = at(d).addSecs(-1);
    } else if (k == QLatin1String("dayprepre")) {
        start = at(d.addDays(-2));
        end = at(d.addDays(-1)).addSecs(-1);
    } else if (k == QLatin1String("daythree")) {
        start = at(d.addDays(-2));
        end = todayEnd;
    } else if (k == QLatin1String("week")) {
        start = at(d.addDays(-6));
        end = todayEnd;
    } else if (k == QLatin1String("lastweek")) {
        const QDate monday = d.addDays(-7 - w);
        start = QDateTime(monday, QTime(0, 0));
        end = QDateTime(monday.addDays(7), QTime(0, 0)).addSecs(-1);
    } else if (k == QLatin1String("thisweek")) {
        start = QDateTime(d.addDays(-w), QTime(0, 0));
        end = todayEnd;
    } else if (k == QLatin1String("monthcur")) {
        start = at(QDate(d.year(), d.month(), 1));
        end = todayEnd;
    } else if (k == QLatin1String("monthone")) {
        const QDate first(d.year(), d.month(), 1);
        start = at(first.addMonths(-1));
        end = at(first).addSecs(-1);
    } else if (k == QLatin1String("halfyear")) {
        start = at(QDate(d.year(), 1, 1));
        end = at(QDate(d.year(), 7, 1)).addSecs(-1);
    } else if (k == QLatin1String("halfyearnext")) {
        start = at(QDate(d.year(), 7, 1));
        end = at(QDate(d.year() + 1, 1, 1)).addSecs(-1);
    } else if (k == QLatin1String("year")) {
        start = at(QDate(d.year(), 1, 1));
        end = todayEnd;
    } else if (k == QLatin1String("alldate")) {
        start = at(QDate(2000, 1, 1));
        end = todayEnd;
    } else {
        return false;
    }
    return true;
}
