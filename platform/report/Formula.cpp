/*
 * Evaluates cell formulas, rewrites the references in them and turns values into the text a cell
 * shows. The parser computes while it reads: each precedence level returns a value at once and no
 * tree is built, while cells, fields and page sums come in through the callbacks of
 * FormulaContext. For a sheet, the cell callback leads back into the evaluation, so formulas reach
 * other formulas through one shared record of finished and running cells. The rewriting functions
 * do not parse; they walk the characters and copy quoted texts and field names unchanged. Errors
 * travel as one fixed text between cells and as a kind of value within a formula.
 */
#include "platform/report/Formula.h"
#include "platform/report/Internal.h"
#include "platform/report/Sheet.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Format.h"
#include <QHash>
#include <QSet>
#include <cmath>
#include <optional>

namespace report {

namespace {

// Both the result of a failed formula and the mark by which fromVariant knows a failed cell again,
// so an error passes on to the formulas that refer to it. Changing the text in one place only
// would break that chain.
const QString kError = QStringLiteral("#错误");

// The blank, comma and bracket tests also take the full-width forms that Chinese input methods
// type: U+3000, U+FF0C, U+FF08 and U+FF09. Operators, quotes and the colon of a range have no such
// second form here.
bool isSpace(QChar c) { return c.isSpace() || c == QChar(0x3000); }
bool isComma(QChar c) { return c == QLatin1Char(',') || c == QChar(0xFF0C); }
bool isOpen(QChar c) { return c == QLatin1Char('(') || c == QChar(0xFF08); }
bool isClose(QChar c) { return c == QLatin1Char(')') || c == QChar(0xFF09); }
// Plain Latin letters only, so cell and function names end where Chinese text begins; field names
// use the wider isFieldChar.
bool isIdentStart(QChar c) { return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c == QLatin1Char('_'); }
bool isIdentChar(QChar c) { return isIdentStart(c) || c.isDigit(); }
// Field names: letters (any script), digits, "_" and "." (for main.).
bool isFieldChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.'); }

// "AB12" -> col 28, row 12; false for anything else.
bool splitRef(const QString& ident, int& row, int& col)
{
    int i = 0;
    while (i < ident.size() && ident[i].isLetter() && ident[i].unicode() < 128)
        ++i;
    // One to three letters must be followed by at least one character, so "Sum" or "AB" alone is
    // no reference.
    if (i == 0 || i > 3 || i == ident.size())
        return false;
    for (int j = i; j < ident.size(); ++j)
        if (!ident[j].isDigit())
            return false;
    col = ColumnNumber(ident.left(i));
    bool ok = false;
    row = ident.mid(i).toInt(&ok);
    // Row 0 passes, because C0 stands for the row above the formula; a row number too large for an
    // int fails through ok.
    return ok && col > 0;
}

// A number in a text: blanks, "," groups and a trailing "%" allowed.
std::optional<double> textNumber(const QString& text)
{
    // Traced for " 1,234.5% ": the blanks go, the percent sign sets the scale to 0.01, the comma
    // is removed, 1234.5 is read and 12.345 comes back.
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    double scale = 1;
    if (t.endsWith(QLatin1Char('%'))) {
        scale = 0.01;
        t.chop(1);
    }
    t.remove(QLatin1Char(','));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v * scale;
}

// A value during evaluation. Only the member that belongs to kind carries meaning: num for Num,
// str for Str, neither for Err.
struct Val {
    enum Kind { Num, Str, Err } kind = Num;
    double num = 0;
    QString str;
    static Val N(double v) { return {Num, v, {}}; }
    static Val S(const QString& s) { return {Str, 0, s}; }
    static Val E() { return {Err, 0, {}}; }
};

Val fromVariant(const QVariant& v)
{
    // An empty cell or field is an empty text, so it joins as nothing and counts as 0 in
    // arithmetic.
    if (!v.isValid() || v.isNull())
        return Val::S({});
    switch (v.typeId()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
        return Val::N(v.toDouble());
    case QMetaType::Bool:
        // True counts as -1, the Visual Basic convention, so a sum over true values goes down.
        return Val::N(v.toBool() ? -1 : 0);
    default:
        break;
    }
    const QString s = rt::CStr(v);
    // A referenced cell hands its failure over as text; turning it back into Err here stops it
    // from counting as a text worth 0.
    if (s == kError)
        return Val::E();
    return Val::S(s);
}

double toNum(const Val& v)
{
    if (v.kind == Val::Num)
        return v.num;
    // A text that is no number counts as 0. An Err would read as 0 too, which is why the
    // arithmetic levels test for it before they call this.
    return textNumber(v.str).value_or(0);
}

QString toText(const Val& v)
{
    if (v.kind == Val::Num)
        return detail::NumberText(v.num);
    return v.str;
}

// A recursive descent parser over one cursor, pos. The levels run from concat, which binds
// loosest, through additive, term and unary to primary; each leaves pos at the first character it
// did not take. The formula and the context are held by reference and must outlive the parser.
class Parser {
public:
    Parser(const QString& text, const FormulaContext& ctx) : s(text), ctx(ctx) {}

    Val run()
    {
        skip();
        if (pos < s.size() && s[pos] == QLatin1Char('='))
            ++pos;
        Val v = concat();
        skip();
        // The whole text has to be used up: "1 2" reads 1, leaves the 2 behind and is an error.
        if (failed || pos != s.size())
            return Val::E();
        return v;
    }

private:
    const QString& s;
    const FormulaContext& ctx;
    int pos = 0;
    // Set by fail() and never cleared, it ends the operator loops. An Err value alone does not set
    // it: a reference to a failed cell returns Err with the flag still down, so both have to be
    // tested.
    bool failed = false;
    // How deep the signs and brackets nest; a formula nested deeper than any
    // template needs is an error, not a stack that runs out.
    int depth = 0;
    static constexpr int kMaxDepth = 100;

    void skip()
    {
        while (pos < s.size() && isSpace(s[pos]))
            ++pos;
    }
    bool eat(QChar c)
    {
        skip();
        if (pos < s.size() && s[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }
    Val fail()
    {
        failed = true;
        return Val::E();
    }

    Val concat()
    {
        Val v = additive();
        // The operands are complete sums, so 1+2&3 adds first and joins "3" and "3" to "33".
        while (!failed && eat(QLatin1Char('&'))) {
            const Val r = additive();
            if (v.kind == Val::Err || r.kind == Val::Err)
                return fail();
            v = Val::S(toText(v) + toText(r));
        }
        return v;
    }
    // The operator next when it is a or b, read past; none (a null char) else.
    QChar takeOp(char a, char b)
    {
        skip();
        // Testing failed here lets the loops of additive and term stop after a failure deeper
        // down, wherever pos was left.
        if (failed || pos >= s.size() || (s[pos] != QLatin1Char(a) && s[pos] != QLatin1Char(b)))
            return {};
        return s[pos++];
    }
    Val additive()
    {
        Val v = term();
        // The loop folds from the left: 10-4-3 is (10-4)-3, which is 3. Recursing for the right
        // operand instead would give 9.
        for (QChar op; !(op = takeOp('+', '-')).isNull();) {
            const Val r = term();
            if (v.kind == Val::Err || r.kind == Val::Err)
                return fail();
            v = Val::N(op == QLatin1Char('+') ? toNum(v) + toNum(r) : toNum(v) - toNum(r));
        }
        return v;
    }
    Val term()
    {
        Val v = unary();
        for (QChar op; !(op = takeOp('*', '/')).isNull();) {
            const Val r = unary();
            if (v.kind == Val::Err || r.kind == Val::Err)
                return fail();
            if (op == QLatin1Char('/')) {
                // An empty cell or a text that is no number counts as 0, so dividing by one is an
                // error as well.
                if (toNum(r) == 0)
                    return fail();
                v = Val::N(toNum(v) / toNum(r));
            } else {
                v = Val::N(toNum(v) * toNum(r));
            }
        }
        return v;
    }
    Val unary()
    {
        // Takes the level back on whichever return leaves the function, the failing ones included.
        struct Deeper {
            int& d;
            ~Deeper() { --d; }
        } deeper{++depth};
        // Each sign and each bracket leads through unary again, so this one counter bounds the
        // recursion of the whole parser. Level 100 is still read; level 101 fails.
        if (depth > kMaxDepth)
            return fail();
        skip();
        if (pos < s.size() && s[pos] == QLatin1Char('-')) {
            ++pos;
            // Calling unary again allows --3 and, since term takes its right operand from unary,
            // also 2*-3.
            const Val v = unary();
            return v.kind == Val::Err ? fail() : Val::N(-toNum(v));
        }
        if (pos < s.size() && s[pos] == QLatin1Char('+')) {
            ++pos;
            // A plus sign passes the operand on as it is, so a text stays a text; the minus above
            // always makes a number.
            return unary();
        }
        return primary();
    }

    QVariant cellAt(int row, int col)
    {
        // Row 0 is resolved against the formula's own row: C0 in row 7 reads C6. In row 1 it leads
        // to row 0, which the next test answers with an empty value.
        if (row == 0)
            row = ctx.row - 1;
        if (!ctx.cell || row < 1 || col < 1)
            return {};
        return ctx.cell(row, col);
    }

    Val primary()
    {
        skip();
        if (pos >= s.size())
            return fail();
        const QChar c = s[pos];
        if (c == QLatin1Char('"')) {
            QString out;
            ++pos;
            for (;;) {
                if (pos >= s.size())
                    return fail();
                if (s[pos] == QLatin1Char('"')) {
                    // A doubled quote stands for one quote inside the text, so "a""b" gives a"b. A
                    // text that is not closed before the end of the formula is an error.
                    if (pos + 1 < s.size() && s[pos + 1] == QLatin1Char('"')) {
                        out += QLatin1Char('"');
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                out += s[pos++];
            }
            return Val::S(out);
        }
        if (c.isDigit() || c == QLatin1Char('.')) {
            const int start = pos;
            while (pos < s.size() && (s[pos].isDigit() || s[pos] == QLatin1Char('.')))
                ++pos;
            if (pos < s.size() && (s[pos] == QLatin1Char('e') || s[pos] == QLatin1Char('E'))) {
                int p = pos + 1;
                if (p < s.size() && (s[p] == QLatin1Char('+') || s[p] == QLatin1Char('-')))
                    ++p;
                // The exponent belongs to the number only when a digit follows the e and its
                // optional sign, as in 2E3 or 2E-3. The separate index p leaves pos untouched
                // until that is known.
                if (p < s.size() && s[p].isDigit()) {
                    pos = p;
                    while (pos < s.size() && s[pos].isDigit())
                        ++pos;
                }
            }
            bool ok = false;
            const double v = s.mid(start, pos - start).toDouble(&ok);
            return ok ? Val::N(v) : fail();
        }
        if (isOpen(c)) {
            ++pos;
            // A bracket starts again at the loosest level, so any operator may stand inside it.
            const Val v = concat();
            skip();
            if (pos >= s.size() || !isClose(s[pos]))
                return fail();
            ++pos;
            return v;
        }
        if (c == QLatin1Char('@')) {
            ++pos;
            const int start = pos;
            while (pos < s.size() && isFieldChar(s[pos]))
                ++pos;
            return field(s.mid(start, pos - start));
        }
        if (isIdentStart(c)) {
            const int start = pos;
            while (pos < s.size() && isIdentChar(s[pos]))
                ++pos;
            const QString ident = s.mid(start, pos - start);
            skip();
            // The bracket decides between function and cell, and blanks may stand before it.
            // Lower-casing the name makes function names case-insensitive.
            if (pos < s.size() && isOpen(s[pos])) {
                ++pos;
                return function(ident.toLower());
            }
            int row = 0, col = 0;
            if (!splitRef(ident, row, col))
                return fail();
            // Only argument lists know ranges; elsewhere the colon of A1:B2 stays unread and makes
            // the formula an error.
            return fromVariant(cellAt(row, col));
        }
        return fail();
    }

    Val field(const QString& reference)
    {
        if (reference.isEmpty())
            return fail();
        QString name = reference;
        const bool main = detail::TakeMain(name);
        // A context without a field callback, such as a sheet shown without data, gives empty
        // fields rather than an error.
        if (!ctx.field)
            return Val::S({});
        return fromVariant(ctx.field(name, main));
    }

    // Arguments up to the closing parenthesis: each a range (A1:B2) or a value.
    struct Arg {
        // Tells which half of the argument is filled: the corner numbers of a range, or v. A range
        // is kept as numbers and its cells are read later, by the function that uses them.
        bool isRange = false;
        int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
        Val v;
    };
    // Called with the opening bracket already read; on success the closing bracket has been read
    // too. False means the list cannot be read, and function() turns that into the formula's
    // error.
    bool args(QList<Arg>& out)
    {
        skip();
        if (pos < s.size() && isClose(s[pos])) {
            ++pos;
            return true;
        }
        for (;;) {
            skip();
            Arg a;
            // A range: reference ":" reference.
            const int save = pos;
            if (pos < s.size() && isIdentStart(s[pos])) {
                int p = pos;
                while (p < s.size() && isIdentChar(s[p]))
                    ++p;
                int q = p;
                while (q < s.size() && isSpace(s[q]))
                    ++q;
                // The look ahead uses p and q, so pos moves only once a reference followed by a
                // colon is certain. Otherwise the argument is read as a value from its first
                // character.
                if (q < s.size() && s[q] == QLatin1Char(':') && splitRef(s.mid(pos, p - pos), a.r1, a.c1)) {
                    pos = q + 1;
                    skip();
                    const int st = pos;
                    while (pos < s.size() && isIdentChar(s[pos]))
                        ++pos;
                    if (!splitRef(s.mid(st, pos - st), a.r2, a.c2))
                        return false;
                    a.isRange = true;
                }
            }
            if (!a.isRange) {
                pos = save;
                // A value argument is a full expression and may hold further functions. After a
                // trailing comma there is nothing to read, so Sum(A1,) fails here.
                a.v = concat();
                if (failed)
                    return false;
            }
            out << a;
            skip();
            if (pos >= s.size())
                return false;
            if (isComma(s[pos])) {
                ++pos;
                continue;
            }
            if (isClose(s[pos])) {
                ++pos;
                return true;
            }
            return false;
        }
    }

    Val function(const QString& name)
    {
        QList<Arg> as;
        // The arguments are read and evaluated before the name is looked at; a name not found
        // below ends in an error.
        if (!args(as))
            return fail();
        if (name == QLatin1String("sum")) {
            double total = 0;
            for (const Arg& a : as) {
                if (a.isRange) {
                    // Row 0 becomes the row above before the corners are put in order. In row 9,
                    // C2:C0 therefore covers rows 2 to 8.
                    int r1 = a.r1 == 0 ? ctx.row - 1 : a.r1, r2 = a.r2 == 0 ? ctx.row - 1 : a.r2;
                    int c1 = a.c1, c2 = a.c2;
                    if (r1 > r2)
                        std::swap(r1, r2);
                    if (c1 > c2)
                        std::swap(c1, c2);
                    // Cutting the range to the sheet keeps something like A1:A99999 from costing
                    // more than the cells that exist. A size of 0 means unknown and cuts nothing.
                    if (ctx.rows > 0)
                        r2 = std::min(r2, ctx.rows);
                    if (ctx.cols > 0)
                        c2 = std::min(c2, ctx.cols);
                    for (int r = std::max(r1, 1); r <= r2; ++r)
                        for (int c = std::max(c1, 1); c <= c2; ++c) {
                            // A total may lie inside its own range; reading it would be a
                            // reference to itself and end in an error. A loop through other cells
                            // is not caught here but in cellValue.
                            if (r == ctx.row && c == ctx.col)
                                continue; // never itself
                            const Val v = fromVariant(cellAt(r, c));
                            if (v.kind == Val::Err)
                                return fail();
                            total += toNum(v);
                        }
                } else {
                    if (a.v.kind == Val::Err)
                        return fail();
                    total += toNum(a.v);
                }
            }
            return Val::N(total);
        }
        if (name == QLatin1String("page"))
            return as.isEmpty() ? Val::N(ctx.page) : fail();
        if (name == QLatin1String("maxpage"))
            return as.isEmpty() ? Val::N(ctx.maxPage) : fail();
        if (name == QLatin1String("now")) {
            if (!as.isEmpty())
                return fail();
            // A valid time in the context gives all formulas of one print the same moment; without
            // it the clock is read at each call.
            const QDateTime t = ctx.now.isValid() ? ctx.now : rt::Now();
            return Val::S(t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        }
        if (name == QLatin1String("fieldpagecount")) {
            // The field is wanted by name, as a text in quotes, with or without its "@". Written
            // unquoted, @Field would hand over the field's value instead.
            if (as.isEmpty() || as.size() > 2 || as[0].isRange || as[0].v.kind != Val::Str)
                return fail();
            QString f = as[0].v.str.trimmed();
            if (f.startsWith(QLatin1Char('@')))
                f = f.mid(1);
            if (f.isEmpty())
                return fail();
            // A missing second argument, a 0, a text that is no number and a range all mean this
            // page alone.
            const bool upToHere = as.size() == 2 && !as[1].isRange && toNum(as[1].v) != 0;
            return Val::N(ctx.pageFieldSum ? ctx.pageFieldSum(f, upToHere) : 0);
        }
        return fail();
    }
};

// Past the end of the quoted text that starts at i ("" inside stands for ").
int quotedEnd(const QString& s, int i)
{
    // Steps over a "" pair as a unit, as the parser does. A text that is never closed reaches to
    // the end, so the walks that use this still finish.
    int j = i + 1;
    while (j < s.size()) {
        if (s[j] == QLatin1Char('"')) {
            if (j + 1 < s.size() && s[j + 1] == QLatin1Char('"')) {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    return j;
}

// Past the end of the field name of the "@" at i.
int fieldEnd(const QString& s, int i)
{
    // A lone "@" gives i + 1, so the callers move on even when no name follows.
    int j = i + 1;
    while (j < s.size() && isFieldChar(s[j]))
        ++j;
    return j;
}

// Walks the formula outside its quoted texts and hands every cell reference
// (not a function name, not a field) to f, which gives its replacement text.
QString rewriteRefs(const QString& s, const std::function<QString(int row, int col, int end)>& f)
{
    QString out;
    int i = 0;
    int pendingRangeEnd = 0; // 1 after a reference followed by ':'
    while (i < s.size()) {
        const QChar c = s[i];
        if (c == QLatin1Char('"')) {
            const int j = quotedEnd(s, i);
            out += s.mid(i, j - i);
            i = j;
            continue;
        }
        if (c == QLatin1Char('@')) {
            const int j = fieldEnd(s, i);
            out += s.mid(i, j - i);
            i = j;
            continue;
        }
        // Looking back one character keeps the E5 in the number 1E5 from being taken for a cell.
        if (isIdentStart(c) && (i == 0 || !isIdentChar(s[i - 1]))) {
            int j = i;
            while (j < s.size() && isIdentChar(s[j]))
                ++j;
            const QString ident = s.mid(i, j - i);
            int k = j;
            while (k < s.size() && isSpace(s[k]))
                ++k;
            int row = 0, col = 0;
            const bool isFunc = k < s.size() && isOpen(s[k]);
            if (!isFunc && splitRef(ident, row, col)) {
                int end = 0;
                // In A1:B2 the first reference sees the colon and is reported as 1, the second
                // finds the mark set and is reported as 2. The mark is then cleared, so a
                // reference after that starts afresh.
                if (pendingRangeEnd)
                    end = 2;
                else if (k < s.size() && s[k] == QLatin1Char(':'))
                    end = 1;
                pendingRangeEnd = end == 1;
                out += f(row, col, end);
            } else {
                pendingRangeEnd = 0;
                out += ident;
            }
            i = j;
            continue;
        }
        // Blanks and the colon may stand between the two ends of a range; any other character
        // breaks the link.
        if (c != QLatin1Char(':') && !isSpace(c))
            pendingRangeEnd = 0;
        out += c;
        ++i;
    }
    return out;
}

} // namespace

namespace detail {

// Changes name only when the prefix is there, in any case; the 5 cut off are the letters of "main"
// and the dot.
bool TakeMain(QString& name)
{
    if (!name.startsWith(QLatin1String("main."), Qt::CaseInsensitive))
        return false;
    name = name.mid(5);
    return true;
}

QString NumberText(double v)
{
    // Negative zero equals 0 as well, so it is written "0" and not with a sign.
    if (v == 0)
        return QStringLiteral("0");
    return rt::NumText(v);
}

QString MapReferences(const QString& formula, const RefMap& map)
{
    return rewriteRefs(formula, [&](int row, int col, int end) {
        // The map changes row and col in place, and the reference is then written anew from them.
        map(row, col, end);
        return ColumnName(col) + QString::number(row);
    });
}

QString ShiftReferences(const QString& formula, bool rows, int at, int delta)
{
    // A range keeps what is left of it; a cell or a range that was deleted
    // whole becomes an error rather than another cell's value.
    bool startGone = false;
    // References come from left to right, so what the start of a range leaves in startGone is
    // still there for its end. The flag is reset at each call and reaches no further than the next
    // reference.
    return rewriteRefs(formula, [&](int row, int col, int end) {
        int& n = rows ? row : col;
        const bool rangeGone = startGone && end == 2;
        startGone = false;
        // The 0 is left alone because it is relative to the formula's cell, which moves along with
        // its neighbours.
        if (n != 0 && n >= at) {
            // With at 3 and delta -2, rows 3 and 4 go. A5 becomes A3, A4 alone becomes the error,
            // A2:A4 shrinks to A2:A2 and A4:A6 to A3:A4. When both ends of A3:A4 are gone, the
            // text becomes A3:#错误, which the parser refuses.
            if (delta < 0 && n < at - delta) {
                if (end == 0 || rangeGone)
                    return kError;
                if (end == 1) {
                    startGone = true;
                    n = at; // the first row after the deleted stretch
                } else {
                    n = at - 1; // the last row before it
                }
            } else {
                n += delta;
            }
            // With at 1 the row before the stretch would be 0, and a written 0 would turn into a
            // relative reference.
            n = std::max(n, 1);
        }
        return ColumnName(col) + QString::number(row);
    });
}

QString MapFields(const QString& s, const std::function<QString(const QString& field, bool main)>& literal)
{
    QString out;
    int i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c == QLatin1Char('"')) {
            const int j = quotedEnd(s, i);
            out += s.mid(i, j - i);
            i = j;
            continue;
        }
        if (c == QLatin1Char('@')) {
            const int j = fieldEnd(s, i);
            QString name = s.mid(i + 1, j - i - 1);
            const bool main = detail::TakeMain(name);
            // An "@" without a name, or with "main." alone, is copied as it stands. What literal
            // returns is not scanned again, so an "@" inside a field's value stays text.
            out += name.isEmpty() ? s.mid(i, j - i) : literal(name, main);
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

QString Literal(const QVariant& value)
{
    const Val v = fromVariant(value);
    // The brackets keep a negative number one operand: 2-@F with -3 becomes 2-(-3). Seventeen
    // digits bring back exactly the same double. A Boolean goes the text way below.
    if (v.kind == Val::Num && value.typeId() != QMetaType::Bool)
        return QStringLiteral("(") + QString::number(v.num, 'g', 17) + QStringLiteral(")");
    QString t = rt::CStr(value);
    // Doubles the quotes, the counterpart of how the parser reads them.
    t.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

namespace {

// One evaluation of a cell with the formulas it reaches: each formula cell is
// worked out once (a cell named many times, or in many ranges, costs one
// evaluation), and a cell that names itself, directly or through others,
// gives the error instead of running on.
struct CellEvaluation {
    // Results by cell, valid for one call of SheetCellValue; the sheet must not change meanwhile.
    QHash<quint64, QVariant> done;
    // The cells whose formulas are being evaluated right now, which is the path from the first
    // cell to the current one.
    QSet<quint64> active;
};

QVariant cellValue(const Sheet& sheet, int row, int col, const FormulaContext& base, int depth, CellEvaluation& eval)
{
    if (!sheet.IsCell(row, col))
        return {};
    const Cell& c = sheet.At(row, col);
    // A filled value goes before the cell's text, so a formula under it is not evaluated.
    if (c.value.isValid())
        return c.value;
    if (c.text.startsWith(QLatin1Char('='))) {
        // Row in the upper 32 bits, column in the lower ones; the casts keep a sign bit of the
        // column from spreading into the row.
        const quint64 key = (quint64(quint32(row)) << 32) | quint32(col);
        if (const auto it = eval.done.constFind(key); it != eval.done.constEnd())
            return *it;
        // A cell already on the path names itself through others. The depth limit stops long
        // chains of different cells before the nested calls use up the stack.
        if (depth > 64 || eval.active.contains(key))
            return kError;
        eval.active.insert(key);
        // Fields, page numbers and print time carry on from base, while position and size are set
        // for this cell, so C0 and ranges are worked out from where the formula stands.
        FormulaContext ctx = base;
        ctx.row = row;
        ctx.col = col;
        ctx.rows = sheet.Rows();
        ctx.cols = sheet.Cols();
        // The lambda holds references to this call's parameters. That works because ctx ends with
        // the call; a copy kept longer would dangle.
        ctx.cell = [&sheet, &base, depth, &eval](int r, int cc) { return cellValue(sheet, r, cc, base, depth + 1, eval); };
        const QVariant v = EvaluateFormula(c.text, ctx);
        eval.active.remove(key);
        eval.done.insert(key, v);
        return v;
    }
    if (c.text.isEmpty())
        return {};
    // Under the text style "007" stays a text; under the others it is handed over as the number 7.
    if (c.style.numberStyle != nsText)
        if (const auto n = textNumber(c.text))
            return *n;
    return c.text;
}

} // namespace

QVariant SheetCellValue(const Sheet& sheet, int row, int col, const FormulaContext& base, int depth)
{
    // A fresh record for each call, so no result outlives a change of the sheet.
    CellEvaluation eval;
    return cellValue(sheet, row, col, base, depth, eval);
}

} // namespace detail

QVariant EvaluateFormula(const QString& formula, const FormulaContext& context)
{
    Parser p(formula, context);
    const Val v = p.run();
    // Turns the inner kinds into what callers see: the error text, a double or a string.
    if (v.kind == Val::Err)
        return kError;
    if (v.kind == Val::Num)
        return v.num;
    return v.str;
}

bool UsesPageFunctions(const QString& formula)
{
    bool uses = false;
    const QString& s = formula;
    int i = 0;
    while (i < s.size()) {
        if (s[i] == QLatin1Char('"')) {
            i = quotedEnd(s, i);
            continue;
        }
        if (isIdentStart(s[i]) && (i == 0 || !isIdentChar(s[i - 1]))) {
            int j = i;
            while (j < s.size() && isIdentChar(s[j]))
                ++j;
            const QString name = s.mid(i, j - i).toLower();
            int k = j;
            while (k < s.size() && isSpace(s[k]))
                ++k;
            // Only a name followed by a bracket counts, and names in quoted texts were skipped
            // above. Now is left out, as it does not depend on the page.
            if (k < s.size() && isOpen(s[k])
                && (name == QLatin1String("page") || name == QLatin1String("maxpage")
                    || name == QLatin1String("fieldpagecount")))
                uses = true;
            i = j;
            continue;
        }
        ++i;
    }
    return uses;
}

// Looks at the first character only; with a blank before the "=" the text is no formula.
bool IsFormulaText(const QString& text) { return text.startsWith(QLatin1Char('=')); }

QString FormatValue(const QVariant& value, const CellStyle& style)
{
    if (!value.isValid() || value.isNull())
        return {};
    // A date field prints as its date; a formula on the field (@Field in
    // it) gets the time too, for a template that asks for it.
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    const int ns = style.numberStyle;
    if (ns == nsText || ns == nsGeneral) {
        const Val v = fromVariant(value);
        // A Boolean is a number inside formulas but is shown through CStr, not as -1 or 0.
        if (v.kind == Val::Num && value.typeId() != QMetaType::Bool)
            return detail::NumberText(v.num);
        return rt::CStr(value);
    }
    std::optional<double> num;
    const Val v = fromVariant(value);
    if (v.kind == Val::Num)
        num = v.num;
    else if (value.typeId() == QMetaType::QString)
        num = textNumber(v.str);
    if (!num)
        return rt::CStr(value);
    // Holds the decimals between 0 and 10 before they become zeros of the pattern: 2 decimals with
    // thousands give "#,##0.00", 0 decimals leave out the point.
    const int dec = std::clamp(style.decimals, 0, 10);
    const QString frac = dec > 0 ? QStringLiteral(".") + QString(dec, QLatin1Char('0')) : QString();
    QString pattern;
    switch (ns) {
    case nsPercent: pattern = QStringLiteral("0") + frac + QStringLiteral("%"); break;
    case nsThousands: pattern = QStringLiteral("#,##0") + frac; break;
    default: pattern = QStringLiteral("0") + frac; break;
    }
    return rt::Format(*num, pattern);
}

QString DisplayText(const Sheet& sheet, int row, int col)
{
    const Cell& c = sheet.At(row, col);
    if (c.value.isValid())
        return FormatValue(c.value, c.style);
    if (c.text.startsWith(QLatin1Char('='))) {
        // An empty context: no fields, page 1 of 1 and the current time.
        FormulaContext base;
        return FormatValue(detail::SheetCellValue(sheet, row, col, base), c.style);
    }
    // A typed number is reformatted only under these three styles; under the others the text
    // appears exactly as entered.
    if (c.style.numberStyle == nsNumber || c.style.numberStyle == nsPercent || c.style.numberStyle == nsThousands)
        if (textNumber(c.text))
            return FormatValue(c.text, c.style);
    return c.text;
}

} // namespace report
