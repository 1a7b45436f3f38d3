#include "core/Calc.h"
#include "platform/runtime/Error.h"
#include <muParser.h>
#include <cmath>

namespace {
const QChar kCR(13);
const QChar kLF(10);

QString keyOf(const QString& name)
{
    return name.toUpper() + QLatin1Char('K');
}
} // namespace

namespace {

// Whether the text is made only of numbers, "+", "-", "*", "/", parentheses
// and blanks. The evaluator behind knows more (functions, constants, ",",
// "^", comparisons, "?:"), which a formula must not reach: such a formula
// cannot be evaluated, as anything else the calculator does not take.
bool plainArithmetic(const QString& text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto digits = [&] {
        const qsizetype from = i;
        while (i < n && text[i] >= u'0' && text[i] <= u'9') ++i;
        return i > from;
    };
    while (i < n) {
        const QChar c = text[i];
        if (c == u' ' || c == u'\t' || c == u'+' || c == u'-' || c == u'*' || c == u'/' || c == u'(' || c == u')') {
            ++i;
            continue;
        }
        // A number: digits with an optional fraction, or a fraction alone,
        // then an optional exponent.
        bool any = digits();
        if (i < n && text[i] == u'.') {
            ++i;
            any = digits() || any;
        }
        if (!any)
            return false;
        if (i < n && (text[i] == u'E' || text[i] == u'e')) {
            ++i;
            if (i < n && (text[i] == u'+' || text[i] == u'-'))
                ++i;
            if (!digits())
                return false;
        }
        // A number runs up to an operator, a parenthesis or a blank.
        if (i < n && (text[i] == u'.' || text[i].isLetterOrNumber()))
            return false;
    }
    return true;
}

} // namespace

double EvalArithmetic(const QString& text)
{
    if (!plainArithmetic(text))
        rt::Raise(rt::errInvalidCall, QStringLiteral("不是算术表达式"), QStringLiteral("clsCalc"));
    double result = 0;
    try {
        mu::Parser parser;
        parser.SetExpr(text.toStdString());
        result = parser.Eval();
    } catch (const mu::Parser::exception_type& e) {
        rt::Raise(rt::errInvalidCall, QString::fromStdString(e.GetMsg()), QStringLiteral("clsCalc"));
    }
    // A result that is no number (division by zero, overflow) counts as a
    // formula that cannot be evaluated.
    if (!std::isfinite(result))
        rt::Raise(rt::errInvalidCall, QStringLiteral("不是数值"), QStringLiteral("clsCalc"));
    return result;
}

int clsCalc::IndexOfKey(const QString& key) const
{
    for (size_t i = 0; i < m_keys.size(); ++i)
        if (m_keys[i].compare(key, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void clsCalc::Add(const QString& sName, double dValue)
{
    auto item = std::make_shared<clsCalcParm>();
    item->Name = sName;
    item->Value = dValue;
    const QString key = keyOf(sName);
    if (Exist(sName.toUpper())) {
        const int at = IndexOfKey(key);
        if (at >= 0) {
            m_keys.erase(m_keys.begin() + at);
            m_items.erase(m_items.begin() + at);
        }
    }
    m_keys.push_back(key);
    m_items.push_back(std::move(item));
}

std::shared_ptr<clsCalcParm> clsCalc::Item(const QString& IndexKey) const
{
    const int at = IndexOfKey(IndexKey + QLatin1Char('K'));
    if (at < 0)
        rt::Raise(rt::errInvalidCall, {}, QStringLiteral("clsCalc"));
    return m_items[size_t(at)];
}

void clsCalc::Remove(int vntIndex)
{
    if (vntIndex < 1 || vntIndex > Count())
        rt::Raise(rt::errSubscript, {}, QStringLiteral("clsCalc"));
    m_keys.erase(m_keys.begin() + (vntIndex - 1));
    m_items.erase(m_items.begin() + (vntIndex - 1));
}

void clsCalc::Remove(const QString& vntIndex)
{
    const int at = IndexOfKey(vntIndex);
    if (at < 0)
        rt::Raise(rt::errInvalidCall, {}, QStringLiteral("clsCalc"));
    m_keys.erase(m_keys.begin() + at);
    m_items.erase(m_items.begin() + at);
}

bool clsCalc::Exist(const QString& sKey) const
{
    const QString wanted = sKey.toLower();
    for (const auto& item : m_items)
        if (item->Name.toLower() == wanted)
            return true;
    return false;
}

void clsCalc::Clear()
{
    m_keys.clear();
    m_items.clear();
}

clsCalc clsCalc::Clone() const
{
    clsCalc copy;
    for (const auto& item : m_items)
        copy.Add(item->Name, item->Value);
    return copy;
}

QString clsCalc::ValueText(double value)
{
    if (value == 0)
        return QStringLiteral("0"); // also for -0
    return QString::number(value, 'g', 15);
}

QString clsCalc::PrepareExpr(const QString& sExpr) const
{
    // Line breaks count for nothing, also beside a name ("DJ*<break>SL").
    QString s = sExpr.toUpper();
    s.remove(kCR);
    s.remove(kLF);
    // Token borders: a carriage return on both sides of every operator and
    // parenthesis, and around the whole text.
    static const QChar ops[] = {u'+', u'-', u'*', u'/', u'(', u')'};
    for (QChar op : ops)
        s.replace(op, QString(kCR) + op + kCR);
    s = kCR + s + kCR;
    // Whole tokens only: a name with anything beside it inside its token stays.
    for (const auto& item : m_items) {
        if (item->Name.isEmpty())
            continue; // an empty name is no word; it would match every empty stretch
        const QString from = kCR + item->Name.toUpper() + kCR;
        // A negative value goes in parentheses: after a sign or an operator
        // ("-N", "2*N") it must not make two signs in a row.
        const QString value = ValueText(item->Value);
        const QString to = kCR + (item->Value < 0 ? u'(' + value + u')' : value) + kCR;
        s.replace(from, to);
    }
    s.remove(kCR);
    s.remove(kLF);
    return s;
}

double clsCalc::Value(const QString& sExpr) const
{
    if (sExpr.size() == 1 && !(sExpr.at(0) >= u'0' && sExpr.at(0) <= u'9'))
        return 0;
    try {
        const QString text = PrepareExpr(sExpr);
        if (text.trimmed().isEmpty())
            return 0;
        return EvalArithmetic(text);
    } catch (const std::exception&) {
        rt::Err().Clear();
        return 0;
    }
}
