#include "controls/DateRange.h"
#include "platform/forms/Intrinsics.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include <QRegularExpression>

namespace {

QDateTime At(int year, int month, int day = 1) { return QDateTime(QDate(year, month, day), QTime(0, 0)); }

// The start of the month `back` months before year-month.
QDateTime MonthStart(int year, int month, int back = 0)
{
    return At(year, month).addMonths(-back);
}

} // namespace

int& AccountingYear()
{
    static int year = 0;
    return year;
}

int& AccountingMonth()
{
    static int month = 0;
    return month;
}

int GetSeasonStartMonth(int month)
{
    if (month < 1 || month > 12)
        return 0;
    return (month - 1) / 3 * 3 + 1;
}

void LoadDateRangeCombo(forms::ComboBox* cmb)
{
    if (!cmb)
        return;
    const QStringList presets = {QStringLiteral("所有"), QStringLiteral("本年至今"), QStringLiteral("本月至今"),
                                 QStringLiteral("自定义")};
    for (int i = 0; i < presets.size(); ++i) {
        rt::PassOver([&] {
            cmb->AddItem(presets[i]);
            cmb->SetItemData(cmb->ListCount() - 1, i);
        });
    }
}

void SetDateRangeByCombo(forms::ComboBox* cmb, forms::DTPicker* dtpFrom, forms::DTPicker* dtpTo)
{
    if (!cmb || !dtpFrom || !dtpTo)
        rt::Raise(rt::errObjectNotSet);
    const QString text = cmb->Text();
    const QDate today = rt::Date();
    const int y = today.year(), m = today.month();
    const int ay = AccountingYear() > 0 ? AccountingYear() : y;
    const int am = AccountingMonth() >= 1 && AccountingMonth() <= 12 ? AccountingMonth() : m;
    const QDateTime tomorrow(today.addDays(1), QTime(0, 0));
    QDateTime from, bound;
    if (text == QStringLiteral("上季")) {
        const int q = GetSeasonStartMonth(m);
        bound = At(y, q);
        from = bound.addMonths(-3);
    } else if (text == QStringLiteral("上年")) {
        from = At(y - 1, 1);
        bound = At(y, 1);
    } else if (text == QStringLiteral("本周至今")) {
        from = QDateTime(today.addDays(1 - today.dayOfWeek()), QTime(0, 0));
        bound = tomorrow;
    } else if (text == QStringLiteral("本月至今")) {
        from = At(y, m);
        bound = tomorrow;
    } else if (text == QStringLiteral("本年至今")) {
        from = At(y, 1);
        bound = tomorrow;
    } else if (text == QStringLiteral("会计本期")) {
        from = At(ay, am);
        bound = from.addMonths(1);
    } else if (text == QStringLiteral("会计本季")) {
        from = At(ay, GetSeasonStartMonth(am));
        bound = from.addMonths(3);
    } else if (text == QStringLiteral("会计本年")) {
        from = At(ay, 1);
        bound = At(ay + 1, 1);
    } else if (text == QStringLiteral("会计上期")) {
        bound = At(ay, am);
        from = MonthStart(ay, am, 1);
    } else if (text == QStringLiteral("会计上季")) {
        bound = At(ay, GetSeasonStartMonth(am));
        from = bound.addMonths(-3);
    } else if (text == QStringLiteral("会计上年")) {
        from = At(ay - 1, 1);
        bound = At(ay, 1);
    } else if (text == QStringLiteral("所有") || text == QStringLiteral("自定义")) {
        from = At(1900, 1);
        bound = tomorrow;
    } else {
        rt::Raise(rt::errTypeMismatch, QStringLiteral("没有这个日期范围：") + text);
    }
    if (!from.isValid() || !bound.isValid())
        rt::Raise(rt::errTypeMismatch);
    dtpFrom->SetValue(from);
    dtpTo->SetValue(bound.addSecs(-1));
}

QString ConvertSqlToServer(QString& sql)
{
    // One pass, whole names only: the "date()" inside a "getdate()" (written
    // before, or just made from "now()") stays as it is.
    static const QRegularExpression fn(QStringLiteral("(?<![A-Za-z0-9_])(time|now|date)\\(\\)"));
    // Text literals ('…', a doubled quote inside) stay as they are: a "#" in
    // them is part of the text, not the end of a date.
    QString out;
    out.reserve(sql.size() + 16);
    qsizetype start = 0;
    bool inText = false;
    const auto code = [&](qsizetype from, qsizetype to) {
        QString part = sql.mid(from, to - from);
        part.replace(u'#', u'\'');
        part.replace(fn, QStringLiteral("getdate()"));
        out += part;
    };
    for (qsizetype i = 0; i < sql.size(); ++i) {
        if (sql[i] != u'\'')
            continue;
        if (!inText) {
            code(start, i);
            start = i;
        } else {
            out += sql.mid(start, i + 1 - start);
            start = i + 1;
        }
        inText = !inText;
    }
    if (inText)
        out += sql.mid(start);
    else
        code(start, sql.size());
    sql = out;
    return {};
}
