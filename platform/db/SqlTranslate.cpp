/*
 * Turns SQL text written in a mixed dialect into text for the file engine (kind 0, SQLite) or the
 * server (kind 1, PostgreSQL). Translate cuts the text into tokens, splits them at top-level
 * semicolons, lets a fixed series of rewrites change each statement's token list, and has
 * emitRange write the result. The rewrites move or replace structure, while emitRange renames
 * functions, forms names and date literals, and numbers the parameters. Token positions and
 * parenthesis pairs are plain indices into the list, so they hold only until the next insert or
 * erase. Lookup tables are built on first use and then only read.
 */
#include "platform/db/SqlTranslate.h"
#include "platform/db/Engine.h"
#include "platform/runtime/Decimals.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <vector>

namespace db::sql {

namespace {

// Raw marks text that is already in its final form: emitRange copies it as it is, and the
// expression rewrites end their chains at it. Anything put into a Raw token must therefore be
// fully translated beforehand.
enum class T { Space, Comment, String, QIdent, Bracket, Date, Number, Word, Param, Op, Raw };

// For most kinds s is exactly what stood in the source, blanks and quotes included, so joining the
// tokens gives the statement back. Bracket and Date drop their delimiters, and emitRange adds the
// engine's own.
struct Tok {
    T t;
    QString s;       // the source text (Bracket: the name inside; Date: the text inside)
    QDateTime date;  // Date only
};

using Toks = std::vector<Tok>;

bool isWordStart(QChar c) { return c.isLetter() || c == u'_'; }
// Digits and "$" may continue a word but not begin one, so "1M" standing bare splits into the
// number 1 and the word M.
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// Makes one pass from left to right, each branch consuming at least one character, so the loop
// ends on any input. Quoted texts and comments become single tokens, which keeps a ";" or "("
// inside them hidden from all later steps.
Toks tokenize(const QString& s)
{
    Toks out;
    const int n = int(s.size());
    int i = 0;
    auto push = [&](T t, int from, int to) { out.push_back({t, s.mid(from, to - from), {}}); };
    while (i < n) {
        const QChar c = s[i];
        const int start = i;
        if (c.isSpace()) {
            while (i < n && s[i].isSpace()) ++i;
            push(T::Space, start, i);
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n') ++i;
            push(T::Comment, start, i);
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const qsizetype end = s.indexOf(QStringLiteral("*/"), i + 2);
            // A block comment without its end runs to the end of the text.
            i = end < 0 ? n : int(end) + 2;
            push(T::Comment, start, i);
        } else if (c == u'\'' || c == u'"') {
            ++i;
            bool closed = false;
            while (i < n) {
                if (s[i] == c) {
                    // A doubled quote stands for one quote inside the text, so both characters are
                    // passed over and the token goes on: 'it''s' is one String token.
                    if (i + 1 < n && s[i + 1] == c) { i += 2; continue; }
                    ++i;
                    closed = true;
                    break;
                }
                ++i;
            }
            if (c == u'\'') {
                push(T::String, start, i);
                continue;
            }
            // A double-quoted text is a name only when it could be one (the
            // program quotes column names such as "1M" or "left" so); any
            // other ("a#b#c", "两 个") is the text itself on both kinds.
            const QString inner = closed ? s.mid(start + 1, i - start - 2) : QString();
            // Digits count here even in first place, so "1M" in double quotes is a name, while
            // "two words" fails on the blank and becomes the text 'two words'.
            const bool nameLike = !inner.isEmpty() && std::all_of(inner.begin(), inner.end(), isWordChar);
            if (closed && !nameLike) {
                QString text = inner;
                // First the doubling that belongs to double quotes is undone, then single quotes
                // are doubled for the new delimiters. "it's" in double quotes thus becomes
                // 'it''s'.
                text.replace(QStringLiteral("\"\""), QStringLiteral("\""));
                text.replace(u'\'', QStringLiteral("''"));
                out.push_back({T::String, u'\'' + text + u'\'', {}});
            } else {
                push(T::QIdent, start, i);
            }
        } else if (c == u'[') {
            const qsizetype end = s.indexOf(u']', i + 1);
            // Without a closing bracket the "[" is passed on as a lone operator, and scanning
            // continues with the next character.
            if (end < 0) { push(T::Op, i, i + 1); ++i; continue; }
            out.push_back({T::Bracket, s.mid(i + 1, end - i - 1), {}});
            i = int(end) + 1;
        } else if (c == u'#') {
            const qsizetype end = s.indexOf(u'#', i + 1);
            // A date literal never reaches into a quoted text or a name.
            const QString inner = end > i && end - i <= 40 ? s.mid(i + 1, end - i - 1) : QString();
            // The limit on the distance and these tests keep a stray "#" from swallowing text up
            // to some distant "#". What passes must still parse as a real date, so #2024-02-30#
            // does not become a Date token.
            if (!inner.isEmpty() && !inner.contains(u'\'') && !inner.contains(u'"') && !inner.contains(u'[')) {
                const QDateTime d = ParseDateLiteral(inner);
                if (d.isValid()) {
                    out.push_back({T::Date, inner, d});
                    i = int(end) + 1;
                    continue;
                }
            }
            push(T::Op, i, i + 1);
            ++i;
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            while (i < n && s[i].isDigit()) ++i;
            if (i < n && s[i] == u'.') { ++i; while (i < n && s[i].isDigit()) ++i; }
            // The exponent is taken only when a digit follows, with or without a sign: "1e5" and
            // "1.5e-3" are whole numbers, whereas in "1e" the number ends before the letter and
            // "e" starts a word.
            if (i < n && (s[i] == u'e' || s[i] == u'E')) {
                int j = i + 1;
                if (j < n && (s[j] == u'+' || s[j] == u'-')) ++j;
                if (j < n && s[j].isDigit()) {
                    i = j;
                    while (i < n && s[i].isDigit()) ++i;
                }
            }
            push(T::Number, start, i);
        } else if (isWordStart(c)) {
            while (i < n && isWordChar(s[i])) ++i;
            push(T::Word, start, i);
        } else if (c == u'?') {
            push(T::Param, i, i + 1);
            ++i;
        } else {
            // These pairs have to be tried before the single characters. Otherwise "<=" would fall
            // into two tokens, and "||" and "::" would not be recognised by the isOp tests further
            // on.
            static const QStringList two = {QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"),
                                            QStringLiteral("!="), QStringLiteral("||"), QStringLiteral("::")};
            const QString p = s.mid(i, 2);
            if (two.contains(p)) { push(T::Op, i, i + 2); i += 2; }
            else { push(T::Op, i, i + 1); ++i; }
        }
    }
    return out;
}

bool sig(const Tok& t) { return t.t != T::Space && t.t != T::Comment; }
// Compares without regard to case, and only with Word tokens. A name written as [select] is a
// Bracket and so can never be mistaken for a keyword.
bool isWord(const Tok& t, const char* w) { return t.t == T::Word && t.s.compare(QLatin1String(w), Qt::CaseInsensitive) == 0; }
bool isOp(const Tok& t, const char* o) { return t.t == T::Op && t.s == QLatin1String(o); }
Tok raw(const QString& s) { return {T::Raw, s, {}}; }

// Finds the next token after i that is neither blank nor comment, before end (a negative end means
// the end of the list), or gives -1. The search begins at i + 1, so callers pass b - 1 to include
// b. A result of -1 must be checked before it is passed in again, since it would restart the
// search at the first token.
int nextSig(const Toks& v, int i, int end = -1)
{
    if (end < 0) end = int(v.size());
    for (++i; i < end; ++i)
        if (sig(v[i])) return i;
    return -1;
}
// The mirror of nextSig: it looks strictly before i, no further back than begin, and gives -1 when
// nothing is there.
int prevSig(const Toks& v, int i, int begin = 0)
{
    for (--i; i >= begin; --i)
        if (sig(v[i])) return i;
    return -1;
}
int firstSig(const Toks& v, int from = 0) { return nextSig(v, from - 1); }

// Links each "(" with its ")" in both directions, so m[open] == close and m[close] == open; all
// other positions, unbalanced parentheses included, hold -1. The result belongs to the list as it
// was passed in and must be computed again after tokens are inserted or removed.
std::vector<int> matchParens(const Toks& v)
{
    std::vector<int> m(v.size(), -1);
    std::vector<int> stack;
    for (int i = 0; i < int(v.size()); ++i) {
        if (isOp(v[i], "(")) stack.push_back(i);
        else if (isOp(v[i], ")") && !stack.empty()) {
            m[i] = stack.back();
            m[stack.back()] = i;
            stack.pop_back();
        }
    }
    return m;
}

// Folds only A to Z, as the names built here are compared and quoted in this form. Letters outside
// ASCII keep their case.
QString asciiLower(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        if (c.unicode() < 128) c = c.toLower();
    return r;
}

// ---------------------------------------------------------------------------
// Structural rewrites (token level)

// "Select [Distinct] Top N …" -> "Select [Distinct] … LIMIT N", for every
// SELECT, innermost first. A Top select followed by UNION is wrapped so that
// the limit stays with its own member.
void rewriteTop(Toks& v)
{
    int wrapCount = 0;
    // Going backwards reaches a nested SELECT before the one around it. Changes at or after i
    // leave the positions still to be visited untouched.
    for (int i = int(v.size()) - 1; i >= 0; --i) {
        if (!isWord(v[i], "select")) continue;
        int j = nextSig(v, i);
        if (j >= 0 && (isWord(v[j], "distinct") || isWord(v[j], "all") || isWord(v[j], "distinctrow")))
            j = nextSig(v, j);
        if (j < 0 || !isWord(v[j], "top")) continue;
        int k = nextSig(v, j);
        if (k < 0) continue;
        QString count;
        int last = k;
        if (v[k].t == T::Number) {
            count = v[k].s;
        } else if (isOp(v[k], "(")) {
            // The pairs are computed afresh for each Top found, because earlier rounds of this
            // loop may have changed the list.
            const auto m = matchParens(v);
            if (m[k] < 0) continue;
            last = m[k];
            for (int x = k; x <= last; ++x) count += v[x].s;
        } else {
            continue;
        }
        const int pc = nextSig(v, last);
        if (pc >= 0 && isWord(v[pc], "percent")) {
            // "Top 100 Percent" means all rows, so it is removed with no limit put in its place;
            // the cleared count signals this below.
            if (count.trimmed() != QLatin1String("100")) continue; // other percentages are not supported
            last = pc;
            count.clear();
        }
        // Drop "Top N" and the blank after it.
        int eraseEnd = last + 1;
        // One blank goes along with the count, so "Select Top 5 a" becomes "Select a" with a
        // single blank left.
        if (eraseEnd < int(v.size()) && v[eraseEnd].t == T::Space) ++eraseEnd;
        v.erase(v.begin() + j, v.begin() + eraseEnd);

        // The end of this SELECT's scope.
        int depth = 0, end = int(v.size());
        bool compound = false;
        for (int x = i + 1; x < int(v.size()); ++x) {
            if (isOp(v[x], "(")) ++depth;
            else if (isOp(v[x], ")")) {
                // A closing parenthesis at depth 0 belongs to the subquery that holds this SELECT,
                // so the limit has to go in front of it.
                if (depth == 0) { end = x; break; }
                --depth;
            } else if (depth == 0 && isOp(v[x], ";")) { end = x; break; }
            else if (depth == 0 && (isWord(v[x], "union") || isWord(v[x], "except") || isWord(v[x], "intersect"))) {
                // A set operator at this depth ends the member. "Select Top 5 a From t Union
                // Select b From u" becomes "SELECT * FROM (Select a From t LIMIT 5) AS vb_top1
                // Union Select b From u".
                end = x;
                compound = true;
                break;
            }
        }
        if (count.isEmpty()) continue; // "Top 100 Percent": no limit
        int at = end;
        while (at > i + 1 && !sig(v[at - 1])) --at; // keep trailing blanks / comments after the limit
        if (!compound) {
            v.insert(v.begin() + at, raw(QStringLiteral(" LIMIT ") + count));
        } else {
            // The tail goes in before the head: inserting at i first would shift the position held
            // in at. The number in the alias keeps the wrapped members of one statement apart.
            v.insert(v.begin() + at, raw(QStringLiteral(" LIMIT %1) AS vb_top%2").arg(count).arg(++wrapCount)));
            v.insert(v.begin() + i, raw(QStringLiteral("SELECT * FROM (")));
        }
    }
}

// Column names that are keywords of an engine stand bare in the program's
// statements (NotNull on both, Left on the server): they become names.
void rewriteKeywordNames(Toks& v)
{
    for (int i = 0; i < int(v.size()); ++i) {
        if (v[i].t != T::Word) continue;
        bool name = isWord(v[i], "notnull");
        if (isWord(v[i], "left")) {
            const int n = nextSig(v, i);
            // "Left" stays a keyword before "(", Join or Outer. In "Select Left, Right_Side From
            // t" a comma follows, so it is a column.
            name = n < 0 || !(isOp(v[n], "(") || isWord(v[n], "join") || isWord(v[n], "outer"));
        }
        // Turning the token into a Bracket is enough: later keyword tests look at Word tokens
        // only, and emitRange writes it in the engine's quoted form.
        if (name) v[i].t = T::Bracket;
    }
}

// "Delete * From T" -> "Delete From T".
void rewriteDeleteStar(Toks& v)
{
    const int d = firstSig(v);
    if (d < 0 || !isWord(v[d], "delete")) return;
    const int s = nextSig(v, d);
    if (s >= 0 && isOp(v[s], "*")) {
        int e = s + 1;
        // The blank after the star goes only when another stands before it, so exactly one stays
        // between Delete and From.
        if (e < int(v.size()) && v[e].t == T::Space && s > 0 && v[s - 1].t == T::Space) ++e;
        v.erase(v.begin() + s, v.begin() + e);
    }
}

// The column type words of neutral DDL.
struct TypeInfo {
    // The entries of typeTable fill these fields by position, so their order here matters. The
    // first two hold the type word for kind 0 and kind 1.
    QString sqlite;
    QString pg;
    bool text = false;
    // Marks the self-numbering types, whose column gets a different definition in
    // rewriteColumnDef.
    bool counter = false;
    bool keepArgs = false; // NUMERIC(p,s): the arguments pass through
};

// Maps the upper-case type words of several database products to one entry each. Lookups must pass
// the word trimmed and in upper case, as TranslateType does.
const QHash<QString, TypeInfo>& typeTable()
{
    static const QHash<QString, TypeInfo> t = [] {
        QHash<QString, TypeInfo> h;
        auto add = [&](std::initializer_list<const char*> names, TypeInfo ti) {
            for (const char* n : names) h.insert(QString::fromLatin1(n), ti);
        };
        add({"INTEGER", "INT", "LONG", "INT4", "MEDIUMINT"}, {"INTEGER", "integer"});
        add({"SMALLINT", "SHORT", "INT2", "TINYINT", "BYTE"}, {"SMALLINT", "smallint"});
        add({"BIGINT", "INT8"}, {"BIGINT", "bigint"});
        add({"FLOAT", "DOUBLE", "FLOAT8", "NUMBER"}, {"DOUBLE", "double precision"});
        add({"REAL", "SINGLE", "FLOAT4"}, {"REAL", "real"});
        add({"NUMERIC", "DECIMAL", "DEC"}, {"NUMERIC", "numeric", false, false, true});
        add({"MONEY", "CURRENCY", "SMALLMONEY"}, {"NUMERIC(19,4)", "numeric(19,4)"});
        // The program's money and price columns: doubles in the embedded
        // file (written rounded), fixed decimals on the server.
        add({"MONEYDEC"}, {"DOUBLE", QStringLiteral("numeric(19,%1)").arg(rt::kMoneyScale)});
        add({"PRICEDEC"}, {"DOUBLE", QStringLiteral("numeric(24,%1)").arg(rt::kPriceScale)});
        add({"VARCHAR", "NVARCHAR", "CHAR", "NCHAR", "VARCHAR2", "NVARCHAR2", "CHARACTER"},
            {"VARCHAR", "citext", true});
        add({"TEXT", "MEMO", "NTEXT", "LONGTEXT", "LONGCHAR", "CLOB"}, {"TEXT", "vb_memo", true});
        add({"DATETIME", "DATE", "TIME", "TIMESTAMP", "SMALLDATETIME", "DATETIME2"}, {"DATETIME", "timestamp(0)"});
        add({"BIT", "BOOLEAN", "BOOL", "YESNO", "LOGICAL"}, {"BIT", "vb_bit"});
        add({"COUNTER", "AUTOINCREMENT", "SERIAL", "IDENTITY"}, {"INTEGER", "serial", false, true});
        add({"BLOB", "IMAGE", "BINARY", "VARBINARY", "LONGBINARY", "OLEOBJECT", "BYTEA"}, {"BLOB", "bytea"});
        return h;
    }();
    return t;
}

} // namespace

// Gives the engine's type for one type word and its arguments, or a null string for a word the
// table does not know, in which case isText is left untouched. Callers take the null string as a
// sign to leave the column as written.
QString TranslateType(const QString& typeName, const QString& args, int kind, bool* isText)
{
    const auto& tt = typeTable();
    QString name = typeName.trimmed().toUpper();
    if (name == QLatin1String("TEXT") && !args.trimmed().isEmpty()) name = QStringLiteral("VARCHAR"); // TEXT(50): a short text
    const auto it = tt.find(name);
    if (it == tt.end()) return {};
    if (isText) *isText = it->text;
    // Blanks inside the arguments are dropped, so "Decimal(10, 2)" gives NUMERIC(10,2) for kind 0
    // and numeric(10,2) for kind 1.
    QString a = args;
    a.remove(u' ');
    if (kind == 1) {
        // On the server only the exact numerics keep their arguments. VarChar(50) becomes plain
        // citext, without its length.
        if (it->keepArgs && !a.isEmpty()) return it->pg + u'(' + a + u')';
        return it->pg;
    }
    QString s = it->sqlite;
    // In the file the length of a short text is kept, as in VARCHAR(50), but "max" is not a number
    // and is left out. The memo types map to TEXT and lose any argument.
    if ((it->keepArgs || it->text) && !a.isEmpty() && it->sqlite != QLatin1String("TEXT")
        && a.compare(QLatin1String("max"), Qt::CaseInsensitive) != 0)
        s += u'(' + a + u')';
    // Text columns in the file compare without regard to ASCII case, which plays the part that
    // citext plays on the server.
    if (it->text) s += QStringLiteral(" COLLATE NOCASE");
    return s;
}

namespace {

// Tells rewriteCreateTable which column became a counter, so that it can decide about a separate
// PRIMARY KEY constraint. It stays at its defaults for other columns and for constraints.
struct ColumnRewrite {
    bool counter = false;
    QString column; // lower-case name of a counter column
};

// Rewrites one column definition [b, e) of CREATE TABLE / ALTER TABLE ADD.
// Returns the new tokens; sets counter info.
// tableHasPk: the table has a PRIMARY KEY constraint of its own; pkOther: on other columns than this one.
Toks rewriteColumnDef(const Toks& v, int b, int e, int kind, bool tableHasPk, bool pkOther, ColumnRewrite* info)
{
    Toks out(v.begin() + b, v.begin() + e);
    const int nameAt = firstSig(out);
    if (nameAt < 0) return out;
    const Tok& name = out[nameAt];
    if (name.t != T::Word && name.t != T::Bracket && name.t != T::QIdent) return out;
    // A definition that opens with one of these bare words is a table constraint and passes
    // unchanged. A column with such a name has to be written as [key] or in double quotes to be
    // taken as a column.
    static const QSet<QString> constraintWords = {"constraint", "primary", "unique", "foreign", "check", "key", "index"};
    if (name.t == T::Word && constraintWords.contains(name.s.toLower())) return out;

    int typeAt = nextSig(out, nameAt);
    if (typeAt < 0 || (out[typeAt].t != T::Word && out[typeAt].t != T::Bracket)) return out;
    QString typeName = out[typeAt].s.trimmed().toUpper();
    int typeEnd = typeAt; // last token of the type
    // These two types can consist of two words. typeEnd moves on to the second one, so that
    // "precision" or "varying" is replaced with the type and does not stay behind it.
    if (typeName == QLatin1String("DOUBLE")) {
        const int p = nextSig(out, typeAt);
        if (p >= 0 && isWord(out[p], "precision")) typeEnd = p;
    } else if (typeName == QLatin1String("CHARACTER")) {
        const int p = nextSig(out, typeAt);
        if (p >= 0 && isWord(out[p], "varying")) typeEnd = p;
    }
    QString args;
    int p = nextSig(out, typeEnd);
    if (p >= 0 && isOp(out[p], "(")) {
        const auto m = matchParens(out);
        // Only a pair closed inside this definition counts as arguments; otherwise the parenthesis
        // stays in the rest of the text.
        if (m[p] > p) {
            for (int x = p + 1; x < m[p]; ++x) args += out[x].s;
            typeEnd = m[p];
        }
    }
    bool isText = false;
    const QString mapped = TranslateType(typeName, args, kind, &isText);
    // An unknown type leaves the whole definition as it was, with its COLLATE and IDENTITY parts
    // too.
    if (mapped.isEmpty()) return out;
    bool counter = typeTable().value(typeName).counter;

    // The rest: drop COLLATE x, IDENTITY[(s,i)], and note PRIMARY KEY.
    Toks rest(out.begin() + typeEnd + 1, out.end());
    bool hasPk = false;
    for (int x = 0; x < int(rest.size()); ++x) {
        // The collation name belongs to another server, so the word and its name both go. Stepping
        // x back makes the loop look at the token that moved into this place.
        if (isWord(rest[x], "collate")) {
            const int y = nextSig(rest, x);
            rest.erase(rest.begin() + x, rest.begin() + (y < 0 ? x + 1 : y + 1));
            --x;
        } else if (isWord(rest[x], "identity")) {
            // IDENTITY makes any known type a counter: "ID int Identity(1,1)" is handled like "ID
            // Counter". The seed and step in parentheses are dropped with it.
            counter = true;
            int y = x;
            const int q = nextSig(rest, x);
            if (q >= 0 && isOp(rest[q], "(")) {
                const auto m = matchParens(rest);
                if (m[q] > q) y = m[q];
            }
            rest.erase(rest.begin() + x, rest.begin() + y + 1);
            --x;
        } else if (isWord(rest[x], "primary")) {
            hasPk = true;
        }
    }
    QString typeText = mapped;
    if (counter) {
        info->counter = true;
        info->column = asciiLower(name.s);
        // SQLite takes AUTOINCREMENT only on a column declared INTEGER PRIMARY KEY, and a table
        // has just one primary key. When the table's key lies on other columns, or on more than
        // this one, the column becomes a plain INTEGER.
        if (kind == 0 && pkOther) {
            typeText = QStringLiteral("INTEGER");
        } else if (kind == 0) {
            if (hasPk) {
                // Remove the column's own PRIMARY KEY: the counter carries it.
                for (int x = 0; x < int(rest.size()); ++x) {
                    if (isWord(rest[x], "primary")) {
                        const int y = nextSig(rest, x);
                        // Both words go when "key" follows; a second PRIMARY KEY in the same
                        // definition would make SQLite refuse the table.
                        rest.erase(rest.begin() + x, rest.begin() + ((y >= 0 && isWord(rest[y], "key")) ? y + 1 : x + 1));
                        break;
                    }
                }
            }
            typeText = QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        } else {
            typeText = QStringLiteral("serial");
            // The key is added only when neither the column nor the table declares one, as
            // PostgreSQL refuses two primary keys on one table.
            if (!hasPk && !tableHasPk) typeText += QStringLiteral(" PRIMARY KEY");
        }
    }
    // What stands before the type, the name and its blanks, is kept; the type is replaced as one
    // Raw token, and the cleaned rest follows.
    Toks res(out.begin(), out.begin() + typeAt);
    res.push_back(raw(typeText));
    res.insert(res.end(), rest.begin(), rest.end());
    return res;
}

// Splits [b, e) at top-level commas.
std::vector<std::pair<int, int>> splitTopLevel(const Toks& v, int b, int e)
{
    // Returns half-open ranges without the commas. An empty range still gives one empty part, so a
    // caller that counts arguments has to test for that case itself.
    std::vector<std::pair<int, int>> parts;
    int depth = 0, start = b;
    for (int x = b; x < e; ++x) {
        if (isOp(v[x], "(")) ++depth;
        else if (isOp(v[x], ")")) --depth;
        else if (depth == 0 && isOp(v[x], ",")) {
            parts.push_back({start, x});
            start = x + 1;
        }
    }
    parts.push_back({start, e});
    return parts;
}

QString emitRange(const Toks& v, int b, int e, int kind, int* paramNo);

// Writes a complete token list with a parameter count of its own. It serves names such as
// [dbo].[T], which hold no parameters, so the numbering of the statement is not disturbed.
QString emitAll(const Toks& v, int kind)
{
    int n = 0;
    return emitRange(v, 0, int(v.size()), kind, &n);
}

// The last token of a possibly dotted name (a.b) that starts at nameAt.
int dottedNameEnd(const Toks& v, int nameAt)
{
    int nameEnd = nameAt;
    while (true) {
        const int d = nextSig(v, nameEnd);
        if (d >= 0 && isOp(v[d], ".") && nextSig(v, d) >= 0) nameEnd = nextSig(v, d);
        else break;
    }
    return nameEnd;
}

// CREATE TABLE name ( … ) [ON [PRIMARY]]: column types per engine.
bool rewriteCreateTable(Toks& v, int kind)
{
    // The rewrite applies only to a statement that begins with CREATE [TEMP] TABLE, a name and a
    // balanced pair of parentheses. In all other cases v is left as it was and the result is
    // false.
    const int c = firstSig(v);
    if (c < 0 || !isWord(v[c], "create")) return false;
    int t = nextSig(v, c);
    if (t >= 0 && (isWord(v[t], "temp") || isWord(v[t], "temporary"))) t = nextSig(v, t);
    if (t < 0 || !isWord(v[t], "table")) return false;
    int nameAt = nextSig(v, t);
    if (nameAt < 0) return false;
    const int nameEnd = dottedNameEnd(v, nameAt);
    const int open = nextSig(v, nameEnd);
    if (open < 0 || !isOp(v[open], "(")) return false; // CREATE TABLE … AS SELECT
    const auto m = matchParens(v);
    const int close = m[open];
    if (close < 0) return false;

    // The key has to be known before any column is rewritten, since a constraint at the end of the
    // list decides what a counter column further up becomes. Hence two passes over the same parts.
    auto parts = splitTopLevel(v, open + 1, close);
    bool tablePk = false;
    int pkPart = -1;
    QStringList pkColumns;
    for (int pi = 0; pi < int(parts.size()); ++pi) {
        const auto [b, e] = parts[pi];
        const int f = nextSig(v, b - 1, e);
        if (f < 0) continue;
        int w = f;
        // "Constraint name Primary Key ..." has two tokens before the word that matters, so both
        // are stepped over.
        if (isWord(v[f], "constraint")) {
            w = nextSig(v, f, e);
            if (w >= 0) w = nextSig(v, w, e);
        }
        if (w >= 0 && isWord(v[w], "primary")) {
            tablePk = true;
            pkPart = pi;
            // Collects the column names of the key in lower case. The words listed below belong to
            // the syntax of the constraint and are left out: "Primary Key Clustered (ID Asc)"
            // gives just "id".
            for (int x = w; x < e; ++x)
                if (v[x].t == T::Word || v[x].t == T::Bracket)
                    if (!isWord(v[x], "primary") && !isWord(v[x], "key") && !isWord(v[x], "clustered") && !isWord(v[x], "nonclustered")
                        && !isWord(v[x], "asc") && !isWord(v[x], "desc"))
                        pkColumns << asciiLower(v[x].s);
        }
    }

    struct Part { Toks toks; ColumnRewrite info; };
    std::vector<Part> cols;
    for (int pi = 0; pi < int(parts.size()); ++pi) {
        const auto [b, e] = parts[pi];
        const int f = nextSig(v, b - 1, e);
        const QString colName = f >= 0 ? asciiLower(v[f].s) : QString();
        // True when the table's key is anything but exactly this one column. With key (id) it is
        // false for ID and true for a column Name; with key (id, no) it is true for both.
        const bool pkOther = tablePk && pkColumns != QStringList{colName};
        Part part;
        part.toks = rewriteColumnDef(v, b, e, kind, tablePk, pkOther, &part.info);
        cols.push_back(std::move(part));
    }
    // A counter needs nothing beside its column: on the server the engine
    // moves its sequence on after an insert that gives the column a value.
    bool dropPk = false;
    for (const Part& p : cols) {
        if (!p.info.counter) continue;
        // In the file the counter column already carries PRIMARY KEY, so a constraint on that same
        // column would be a second key and is dropped. On the server the counter is written
        // without a key when the table has one, so the constraint stays.
        if (kind == 0 && tablePk && pkColumns == QStringList{p.info.column}) dropPk = true;
    }
    Toks body;
    int emitted = 0;
    for (int pi = 0; pi < int(cols.size()); ++pi) {
        if (dropPk && pi == pkPart) continue; // the counter column already is the key
        // The commas were lost in the split. Counting the parts written, not the parts seen,
        // avoids a stray comma when the key constraint is left out.
        if (emitted++ > 0) body.push_back({T::Op, QStringLiteral(","), {}});
        body.insert(body.end(), cols[pi].toks.begin(), cols[pi].toks.end());
    }

    // After the closing parenthesis: drop "ON [PRIMARY]" / "TEXTIMAGE_ON [PRIMARY]".
    Toks tail(v.begin() + close + 1, v.end());
    for (int x = 0; x < int(tail.size()); ++x) {
        if (isWord(tail[x], "on") || isWord(tail[x], "textimage_on")) {
            const int y = nextSig(tail, x);
            // Both "ON [PRIMARY]" and "ON PRIMARY" name a storage group that neither engine here
            // knows. Other words after the closing parenthesis stay.
            if (y >= 0 && (tail[y].t == T::Word || tail[y].t == T::Bracket) && tail[y].s.compare(QLatin1String("primary"), Qt::CaseInsensitive) == 0) {
                tail.erase(tail.begin() + x, tail.begin() + y + 1);
                --x;
            }
        }
    }

    // The new list is put together from the unchanged head, the rewritten columns, the old closing
    // parenthesis and the cleaned tail. It replaces v only now, since parts and close refer to the
    // old one.
    Toks res(v.begin(), v.begin() + open + 1);
    res.insert(res.end(), body.begin(), body.end());
    res.push_back(v[close]);
    res.insert(res.end(), tail.begin(), tail.end());
    v = res;
    return true;
}

// The trigger that fills the computed default of table.column on the file
// engine.
QString defaultTriggerName(const QString& tableSql, const QString& colSql)
{
    // ADD and DROP both build the name here from the table and column text as written for the
    // engine. Table T and column Col give "vb_default_t_col"; brackets, dots and quotes turn into
    // "_" so that the result needs no quoting.
    QString trig = asciiLower(tableSql + u'_' + colSql);
    for (QChar& ch : trig)
        if (!(ch.isLetterOrNumber() || ch == u'_')) ch = u'_';
    return QStringLiteral("vb_default_") + trig;
}

// ALTER TABLE name ADD [COLUMN] def [, def …]
bool rewriteAlterAdd(Toks& v, int kind)
{
    const int a = firstSig(v);
    if (a < 0 || !isWord(v[a], "alter")) return false;
    const int t = nextSig(v, a);
    if (t < 0 || !isWord(v[t], "table")) return false;
    const int nameAt = nextSig(v, t);
    if (nameAt < 0) return false;
    const int nameEnd = dottedNameEnd(v, nameAt);
    const int add = nextSig(v, nameEnd);
    if (add < 0 || !isWord(v[add], "add")) return false;
    int defStart = add + 1;
    const int col = nextSig(v, add);
    if (col >= 0 && isWord(v[col], "column")) defStart = col + 1;
    // Adding a constraint needs no type translation, so the statement is left alone.
    if (col >= 0 && (isWord(v[col], "constraint") || isWord(v[col], "primary") || isWord(v[col], "unique")
                     || isWord(v[col], "foreign") || isWord(v[col], "check")))
        return false;

    const auto parts = splitTopLevel(v, defStart, int(v.size()));
    // Everything up to, but not including, ADD is kept as the head, because the file engine needs
    // it again in front of each further column.
    Toks head(v.begin(), v.begin() + add);
    Toks nameToks(v.begin() + nameAt, v.begin() + nameEnd + 1);
    const QString tableSql = emitAll(nameToks, kind);
    Toks res;
    QStringList defaults;
    for (int pi = 0; pi < int(parts.size()); ++pi) {
        ColumnRewrite info;
        // An added column is rewritten as if the table had no key of its own, since the statement
        // shows nothing about the rest of the table.
        Toks def = rewriteColumnDef(v, parts[pi].first, parts[pi].second, kind, false, false, &info);
        if (pi == 0) {
            res = head;
            res.push_back(raw(QStringLiteral("ADD ")));
        } else if (kind == 1) {
            // The server takes several columns in one statement: "ADD a integer, ADD b integer".
            // The file engine gets a complete ALTER TABLE for each column.
            res.push_back(raw(QStringLiteral(", ADD ")));
        } else {
            // SQLite adds one column per statement.
            while (!res.empty() && !sig(res.back())) res.pop_back();
            // The ";" sits inside a Raw token. The text was split into statements before the
            // rewrites ran, so one statement may now hold several without being taken apart again.
            res.push_back(raw(QStringLiteral(";\n")));
            res.insert(res.end(), head.begin(), head.end());
            res.push_back(raw(QStringLiteral("ADD ")));
        }
        if (kind == 0) {
            // SQLite adds a column only with a constant default: "(0)" loses
            // its parentheses; an expression becomes a trigger that fills the
            // column of new rows.
            for (int x = 0; x < int(def.size()); ++x) {
                if (!isWord(def[x], "default")) continue;
                const int open = nextSig(def, x);
                if (open < 0 || !isOp(def[open], "(")) break;
                const auto m = matchParens(def);
                const int close = m[open];
                if (close < 0) break;
                int a = nextSig(def, open, close);
                int b = a;
                // A sign before the number still makes a constant: in "(-1)" a is the minus and b
                // the number. For anything else a and b are the same token.
                if (a >= 0 && isOp(def[a], "-")) b = nextSig(def, a, close);
                const bool literal = b >= 0 && nextSig(def, b, close) < 0
                                     && (def[b].t == T::Number || def[b].t == T::String || isWord(def[b], "null")
                                         || isWord(def[b], "true") || isWord(def[b], "false"));
                if (literal) {
                    // The parentheses go; "Default(0)" keeps a blank before the value.
                    def.erase(def.begin() + close);
                    // The closing parenthesis has gone already, so the position of the opening one
                    // still holds. "Default (0)" ends as "Default 0", and "Default(0)" gets a
                    // blank where the parenthesis stood.
                    if (open > 0 && !sig(def[open - 1]))
                        def.erase(def.begin() + open);
                    else
                        def[open] = raw(QStringLiteral(" "));
                } else {
                    int n = 0;
                    // The expression is written out here because it ends up inside a Raw token,
                    // which the later steps do not look into. "(GetDate())" becomes "vb_now()".
                    const QString expr = emitRange(def, open + 1, close, kind, &n).trimmed();
                    const int nameAt = firstSig(def);
                    QString colSql;
                    if (nameAt >= 0) {
                        Toks nt(def.begin() + nameAt, def.begin() + nameAt + 1);
                        colSql = emitAll(nt, kind);
                    }
                    const QString trig = defaultTriggerName(tableSql, colSql);
                    // The arguments go in with a single call, which replaces all places in one
                    // pass. With separate calls, a "%" and a digit inside the expression could be
                    // taken for a placeholder.
                    defaults << QStringLiteral(";\nCREATE TRIGGER %1 AFTER INSERT ON %2 FOR EACH ROW WHEN NEW.%3 IS NULL "
                                               "BEGIN UPDATE %2 SET %3 = %4 WHERE rowid = NEW.rowid; END")
                                    .arg(trig, tableSql, colSql, expr);
                    // The column itself is added without a default, so rows already in the table
                    // hold Null in it. The trigger fires on inserts only.
                    def.erase(def.begin() + x, def.begin() + close + 1);
                }
                break;
            }
        }
        // Drop leading blanks of the definition: "ADD " already has one.
        int s = 0;
        while (s < int(def.size()) && !sig(def[s])) ++s;
        res.insert(res.end(), def.begin() + s, def.end());
    }
    if (!defaults.isEmpty()) {
        while (!res.empty() && !sig(res.back())) res.pop_back();
        // The triggers come after all columns have been added, since each one names a column that
        // must exist by the time it runs.
        for (const QString& t : defaults) res.push_back(raw(t));
    }
    v = res;
    return true;
}

// ALTER TABLE name DROP [COLUMN] col on the file engine: the trigger that
// fills a computed default of the column (see rewriteAlterAdd) goes first, as
// the engine drops no column that a trigger names.
bool rewriteAlterDrop(Toks& v, int kind)
{
    if (kind != 0) return false;
    const int a = firstSig(v);
    if (a < 0 || !isWord(v[a], "alter")) return false;
    const int t = nextSig(v, a);
    if (t < 0 || !isWord(v[t], "table")) return false;
    const int nameAt = nextSig(v, t);
    if (nameAt < 0) return false;
    const int nameEnd = dottedNameEnd(v, nameAt);
    const int drop = nextSig(v, nameEnd);
    if (drop < 0 || !isWord(v[drop], "drop")) return false;
    int colAt = nextSig(v, drop);
    if (colAt >= 0 && isWord(v[colAt], "column")) colAt = nextSig(v, colAt);
    // Only a column name leads to a trigger; dropping a constraint leaves the statement unchanged.
    if (colAt < 0 || (v[colAt].t != T::Word && v[colAt].t != T::Bracket && v[colAt].t != T::QIdent)
        || isWord(v[colAt], "constraint"))
        return false;
    Toks nameToks(v.begin() + nameAt, v.begin() + nameEnd + 1);
    Toks colToks(v.begin() + colAt, v.begin() + colAt + 1);
    const QString trig = defaultTriggerName(emitAll(nameToks, kind), emitAll(colToks, kind));
    // IF EXISTS lets this run for columns that never had a computed default. It is placed before
    // the word ALTER, after any leading blanks or comments.
    v.insert(v.begin() + a, raw(QStringLiteral("DROP TRIGGER IF EXISTS %1;\n").arg(trig)));
    return true;
}

// "Select … Into T From …" -> "CREATE TABLE T AS SELECT … From …".
bool rewriteSelectInto(Toks& v, Toks* target, Toks* query)
{
    const int s = firstSig(v);
    if (s < 0 || !isWord(v[s], "select")) return false;
    int depth = 0;
    // Only an Into of the outermost SELECT that stands before its From counts. Parentheses are
    // skipped by depth, so a subquery in the column list neither matches nor ends the search.
    for (int x = s + 1; x < int(v.size()); ++x) {
        if (isOp(v[x], "(")) ++depth;
        else if (isOp(v[x], ")")) --depth;
        else if (depth == 0 && isWord(v[x], "from")) return false;
        else if (depth == 0 && isWord(v[x], "into")) {
            const int n = nextSig(v, x);
            if (n < 0 || (v[n].t != T::Word && v[n].t != T::Bracket && v[n].t != T::QIdent)) return false;
            int nEnd = n;
            while (true) {
                const int d = nextSig(v, nEnd);
                if (d >= 0 && isOp(v[d], ".") && nextSig(v, d) >= 0) nEnd = nextSig(v, d);
                else break;
            }
            *target = Toks(v.begin() + n, v.begin() + nEnd + 1);
            // The blank before Into goes with it, so "Select a Into T From s" leaves "Select a
            // From s" as the query and gives "CREATE TABLE T AS Select a From s".
            int eraseFrom = x;
            if (eraseFrom > 0 && v[eraseFrom - 1].t == T::Space) --eraseFrom;
            v.erase(v.begin() + eraseFrom, v.begin() + nEnd + 1);
            *query = Toks(v.begin() + s, v.end());
            Toks res(v.begin(), v.begin() + s);
            res.push_back(raw(QStringLiteral("CREATE TABLE ")));
            res.insert(res.end(), target->begin(), target->end());
            res.push_back(raw(QStringLiteral(" AS ")));
            res.insert(res.end(), query->begin(), query->end());
            v = res;
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// Expression-level emission

const QSet<QString>& stringFunctions()
{
    // Calls of these functions are known to give text. That knowledge decides whether a "+" beside
    // them joins texts or adds numbers.
    static const QSet<QString> s = {"trim", "ltrim", "rtrim", "left", "right", "mid", "ucase", "lcase", "cstr",
                                    "format", "upper", "lower", "substring", "substr", "replace", "str", "space",
                                    "chr", "char", "nchar", "convert"};
    return s;
}

// Renamed functions: program name -> engine name (same for both kinds).
const QHash<QString, QString>& renamed()
{
    // The keys are in lower case, and the words are replaced only where they are called. A column
    // named Year or Left keeps its name, because emitRange asks this table for calls alone.
    static const QHash<QString, QString> h = {
        {"now", "vb_now"}, {"getdate", "vb_now"}, {"year", "vb_year"}, {"month", "vb_month"}, {"day", "vb_day"},
        {"dateadd", "vb_dateadd"}, {"datediff", "vb_datediff"}, {"datepart", "vb_datepart"},
        {"format", "vb_format"}, {"len", "vb_len"}, {"left", "vb_left"}, {"right", "vb_right"},
        {"mid", "vb_mid"}, {"trim", "vb_trim"}, {"ltrim", "vb_ltrim"}, {"rtrim", "vb_rtrim"},
        {"ucase", "vb_ucase"}, {"lcase", "vb_lcase"}, {"val", "vb_val"}, {"cstr", "vb_cstr"},
        {"cdbl", "vb_cdbl"}, {"clng", "vb_clng"},
    };
    return h;
}

// Does the operand ending at token i (a ')' or a literal) produce text?
bool leftIsText(const Toks& v, int i, const std::vector<int>& m)
{
    if (i < 0) return false;
    if (v[i].t == T::String) return true;
    // For a closing parenthesis the word before its partner decides: "Trim(a)" is text, "(a)" and
    // "Len(a)" are not known to be.
    if (isOp(v[i], ")") && m[i] >= 0) {
        const int w = prevSig(v, m[i]);
        return w >= 0 && v[w].t == T::Word && stringFunctions().contains(v[w].s.toLower());
    }
    return false;
}

// The counterpart for the operand that starts at token i. A function name counts only with its
// parenthesis, so a column called Format is not taken for text.
bool rightIsText(const Toks& v, int i)
{
    if (i < 0) return false;
    if (v[i].t == T::String) return true;
    if (isWord(v[i], "n") && i + 1 < int(v.size()) && v[i + 1].t == T::String) return true;
    if (v[i].t == T::Word && stringFunctions().contains(v[i].s.toLower())) {
        const int p = nextSig(v, i);
        return p >= 0 && isOp(v[p], "(");
    }
    return false;
}

// SQLite accepts square brackets as they are. PostgreSQL folds bare names to lower case, so the
// quoted form is folded too: [UserName] becomes "username" and matches a bare UserName.
QString bracketName(const QString& name, int kind)
{
    if (kind == 0) return u'[' + name + u']';
    QString n = asciiLower(name);
    n.replace(u'"', QStringLiteral("\"\""));
    return u'"' + n + u'"';
}

QString quoteText(const QString& s)
{
    QString r = s;
    r.replace(u'\'', QStringLiteral("''"));
    return u'\'' + r + u'\'';
}

// The interval may come as a bare word, a bracketed name or a text, so DateAdd(day, ...),
// DateAdd([day], ...) and DateAdd('d', ...) all pass 'd'. An argument that is longer or not a
// known interval is written as an ordinary expression.
QString intervalArg(const Toks& v, int b, int e, int kind, int* paramNo)
{
    const int f = nextSig(v, b - 1, e);
    if (f >= 0 && nextSig(v, f, e) < 0) {
        const Tok& t = v[f];
        QString word;
        if (t.t == T::Word || t.t == T::Bracket) word = t.s;
        else if (t.t == T::String && t.s.size() >= 2) word = t.s.mid(1, t.s.size() - 2);
        const QString letter = IntervalLetter(word);
        if (!letter.isEmpty()) return quoteText(letter);
    }
    return emitRange(v, b, e, kind, paramNo);
}

QString catalogTable(const QString& name, int kind);

// The table name argument of object_id: "[dbo].[T]", "dbo.T" or "T" as the plain name.
QString objectName(const Toks& v, int b, int e, int kind, int* paramNo)
{
    // A literal is reduced to its last part right here: '[dbo].[T]' is cut after the last dot to
    // "[T]", and removing the brackets leaves 'T'. The N prefix is stepped over.
    const int f = nextSig(v, b - 1, e);
    int g = f;
    if (f >= 0 && isWord(v[f], "n") && f + 1 < e && v[f + 1].t == T::String) g = f + 1;
    if (g >= 0 && v[g].t == T::String && nextSig(v, g, e) < 0) {
        QString n = v[g].s.mid(1, v[g].s.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        const qsizetype dot = n.lastIndexOf(u'.');
        if (dot >= 0) n = n.mid(dot + 1);
        n.remove(u'[').remove(u']').remove(u'"');
        return quoteText(n.trimmed());
    }
    // The name is not known before the statement runs, so the engine is made to strip the brackets
    // itself.
    const QString a = emitRange(v, b, e, kind, paramNo).trimmed();
    if (kind == 1) return QStringLiteral("regexp_replace(regexp_replace(%1, '^.*[.]', ''), '[][\"]', '', 'g')").arg(a);
    return QStringLiteral("replace(replace(%1, '[', ''), ']', '')").arg(a);
}

// Writes the tokens of [b, e) as engine text and calls itself for the arguments of calls it
// replaces. paramNo counts the "?" met so far and runs through all nested calls, so each argument
// must be written exactly once and in the order of the source; otherwise the numbers no longer fit
// the bound values.
QString emitRange(const Toks& v, int b, int e, int kind, int* paramNo)
{
    // The pairs cover the whole list, not only [b, e), because positions in v are absolute in
    // nested calls too.
    const auto m = matchParens(v);
    QString out;
    for (int i = b; i < e; ++i) {
        const Tok& t = v[i];
        switch (t.t) {
        case T::Space:
        case T::Comment:
        case T::QIdent:
        case T::Number:
        case T::Raw:
        case T::String:
            out += t.s;
            break;
        case T::Date:
            // Typed on the server, so that functions see a date and not a text.
            if (kind == 1) out += QStringLiteral("TIMESTAMP ");
            out += quoteText(DateText(t.date));
            break;
        case T::Bracket:
            out += bracketName(t.s, kind);
            break;
        case T::Param:
            // On the server the second "?" becomes $2, whichever call it stands in. The file
            // engine keeps "?" and counts by position.
            ++*paramNo;
            out += kind == 1 ? QStringLiteral("$%1").arg(*paramNo) : QStringLiteral("?");
            break;
        case T::Op:
            if (t.s == QLatin1String("&")) {
                out += QStringLiteral("||");
            } else if (t.s == QLatin1String("+")) {
                // A "+" still here was not settled by rewriteAdditive, so its direct neighbours
                // decide: "Trim(a) + b" gets "||", while "a + b" stays as it is.
                const bool text = leftIsText(v, prevSig(v, i), m) || rightIsText(v, nextSig(v, i));
                out += text ? QStringLiteral("||") : QStringLiteral("+");
            } else if (t.s == QLatin1String("/") && kind == 0) {
                // Division is never integer division in the program's statements
                // (a "/" that rewriteDivision did not take).
                out += QStringLiteral("*1.0/");
            } else {
                out += t.s;
            }
            break;
        case T::Word: {
            const QString lw = t.s.toLower();
            const int pv = prevSig(v, i);
            const bool afterDot = pv >= 0 && isOp(v[pv], ".");
            const int nx = nextSig(v, i);
            // A call needs a parenthesis that closes inside this range. A word after a dot belongs
            // to a qualified name, so "dbo.Left(x)" is not renamed.
            const bool call = !afterDot && nx >= 0 && nx < e && isOp(v[nx], "(") && m[nx] > nx && m[nx] < e;
            if (lw == QLatin1String("n") && i + 1 < e && v[i + 1].t == T::String) {
                break; // N'text': the prefix is dropped
            }
            // Truth values are written as numbers for both kinds. A column t.True, after a dot,
            // keeps its name.
            if (!afterDot && !call && (lw == QLatin1String("true") || lw == QLatin1String("false"))) {
                out += lw == QLatin1String("true") ? QStringLiteral("1") : QStringLiteral("0");
                break;
            }
            if (!call) {
                out += t.s;
                break;
            }
            const int close = m[nx];
            const auto parts = splitTopLevel(v, nx + 1, close);
            // splitTopLevel gives one part even for "()", so a part with nothing significant in it
            // counts as no arguments. This is what tells Date() from Date(x).
            const bool noArgs = parts.size() == 1 && nextSig(v, parts[0].first - 1, parts[0].second) < 0;
            const int argc = noArgs ? 0 : int(parts.size());
            auto arg = [&](int k) { return emitRange(v, parts[k].first, parts[k].second, kind, paramNo).trimmed(); };
            auto args = [&](int from) {
                QStringList l;
                for (int k = from; k < argc; ++k) l << emitRange(v, parts[k].first, parts[k].second, kind, paramNo);
                return l.join(u',');
            };
            QString rep;
            if (lw == QLatin1String("iif") && argc == 3) {
                // The three arguments are separate initialisers, so they are written from left to
                // right and their parameters are numbered in that order. As arguments of one
                // function call their order would be open.
                const QString c = arg(0), a = arg(1), bb = arg(2);
                rep = kind == 1 ? QStringLiteral("(CASE WHEN vb_truth(%1) THEN %2 ELSE %3 END)").arg(c, a, bb)
                                : QStringLiteral("(CASE WHEN %1 THEN %2 ELSE %3 END)").arg(c, a, bb);
            } else if (lw == QLatin1String("isnull") && argc == 1) {
                rep = QStringLiteral("((%1) IS NULL)").arg(arg(0));
            } else if (lw == QLatin1String("isnull") && argc == 2) {
                rep = QStringLiteral("coalesce(%1)").arg(args(0));
            } else if (lw == QLatin1String("date") && argc == 0) {
                rep = QStringLiteral("vb_date()");
            } else if (lw == QLatin1String("time") && argc == 0) {
                rep = QStringLiteral("vb_time()");
            } else if (lw == QLatin1String("db_id") && argc == 1) {
                // For the file engine the inner query yields no row, so the whole expression is
                // Null, as for a database that does not exist.
                rep = kind == 1 ? QStringLiteral("(SELECT oid::int FROM pg_catalog.pg_database WHERE datname = lower(%1))").arg(arg(0))
                                : QStringLiteral("(SELECT 0 WHERE 0)");
            } else if (lw == QLatin1String("object_id") && argc == 1) {
                // A query in the place of a value gives Null when no row matches, so a test for
                // "Is Null" answers whether the object is absent.
                rep = QStringLiteral("(SELECT id FROM %1 vb_o WHERE vb_o.name = %2)").arg(catalogTable(QStringLiteral("sysobjects"), kind), objectName(v, parts[0].first, parts[0].second, kind, paramNo));
            } else if ((lw == QLatin1String("dateadd") || lw == QLatin1String("datediff") || lw == QLatin1String("datepart"))
                       && argc >= 2) {
                // The interval is taken out of the normal path because a bare word such as day
                // would otherwise read as a column. "DateAdd(day, 1, x)" becomes "vb_dateadd('d',
                // 1, x)".
                QString a0 = intervalArg(v, parts[0].first, parts[0].second, kind, paramNo).trimmed();
                rep = renamed().value(lw) + u'(' + a0 + u',' + args(1) + u')';
            } else if (lw == QLatin1String("format") && argc == 1) {
                rep = QStringLiteral("vb_format(%1,'')").arg(arg(0));
            } else if (renamed().contains(lw)) {
                rep = renamed().value(lw) + u'(' + args(0) + u')';
            }
            if (rep.isEmpty()) {
                // Only the name is written; the loop then goes on with the parenthesis and the
                // arguments, so calls nested inside are still translated.
                out += t.s; // an engine function: unchanged
                break;
            }
            out += rep;
            // The replacement already contains the arguments, so the loop continues after the
            // closing parenthesis.
            i = close;
            break;
        }
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// Expression rewrites that need the operands of an operator

Tok word(const char* w) { return {T::Word, QString::fromLatin1(w), {}}; }
Tok op(const char* o) { return {T::Op, QString::fromLatin1(o), {}}; }

// Words that end an operand: clause and operator keywords.
bool isClauseWord(const Tok& t)
{
    // The list has to cover the keywords that can follow an expression: one that is missing would
    // be drawn into the operand before it. Columns sharing such a name have to arrive as Bracket
    // or QIdent tokens, as rewriteKeywordNames arranges for some.
    static const QSet<QString> s = {
        "select", "from", "where", "and", "or", "not", "as", "when", "then", "else", "end", "case", "on", "in",
        "is", "like", "between", "group", "order", "by", "having", "union", "all", "join", "inner", "left",
        "right", "outer", "full", "cross", "distinct", "asc", "desc", "set", "values", "into", "insert",
        "update", "delete", "exists", "escape", "limit", "with", "over", "partition", "using", "any",
        "some", "except", "intersect", "create", "table", "alter", "add", "drop", "default", "primary", "key",
        "references", "constraint", "unique", "index", "offset", "returning", "collate", "distinctrow"};
    return t.t == T::Word && s.contains(t.s.toLower());
}

// Does the token end an operand, so that a "+" or "-" after it joins two
// operands rather than signing the next one ("a - b" against "a * -b")?
bool endsOperand(const Tok& t)
{
    switch (t.t) {
    case T::Number:
    case T::String:
    case T::QIdent:
    case T::Bracket:
    case T::Date:
    case T::Param:
        return true;
    case T::Word:
        // "End" is a clause word, yet it closes a Case expression, so the value before a following
        // "+" or "-" is complete there.
        return !isClauseWord(t) || isWord(t, "end");
    case T::Op:
        return t.s == QLatin1String(")");
    default:
        return false;
    }
}

bool hasSig(const Toks& t)
{
    for (const Tok& x : t)
        if (sig(x)) return true;
    return false;
}

struct Term {
    Toks toks;       // the operand with the blanks around it
    bool sigEmpty() const { return !hasSig(toks); }
    // A "+" or "-" here stands between two operands.
    bool endsWithOperand() const
    {
        for (auto it = toks.rbegin(); it != toks.rend(); ++it)
            if (sig(*it)) return endsOperand(*it);
        return false;
    }
};

// What a term is known to be, from its shape alone.
enum class Shape { Unknown, Text, Number };

// Judges by form alone and says Unknown in all doubtful cases, columns included. Text needs a
// literal or a call of a known text function that makes up the whole term; Number needs a literal
// with at most one sign.
Shape termShape(const Toks& t)
{
    std::vector<int> idx;
    for (int i = 0; i < int(t.size()); ++i)
        if (sig(t[i])) idx.push_back(i);
    if (idx.empty()) return Shape::Unknown;
    const Tok& f = t[idx[0]];
    if (idx.size() == 1) {
        if (f.t == T::String) return Shape::Text;
        if (f.t == T::Number) return Shape::Number;
        return Shape::Unknown;
    }
    if (idx.size() == 2 && isWord(f, "n") && t[idx[1]].t == T::String) return Shape::Text;
    if (idx.size() == 2 && (isOp(f, "-") || isOp(f, "+")) && t[idx[1]].t == T::Number) return Shape::Number;
    // name ( … ) as the whole term
    if (f.t == T::Word && idx.size() >= 3 && isOp(t[idx[1]], "(") && isOp(t[idx.back()], ")")) {
        // The first and last parentheses must be one pair. In "Trim(a) / Len(b)" the depth falls
        // to 0 before the last token, so the term is not a single call and stays Unknown.
        int depth = 0;
        for (size_t k = 1; k < idx.size(); ++k) {
            const Tok& x = t[idx[k]];
            if (isOp(x, "(")) ++depth;
            else if (isOp(x, ")") && --depth == 0 && k != idx.size() - 1) return Shape::Unknown;
        }
        if (stringFunctions().contains(f.s.toLower())) return Shape::Text;
    }
    return Shape::Unknown;
}

// Moves the blanks and comments at both ends of t into lead and trail, so that t can be wrapped in
// a call. They are appended to what the lists already hold, so callers pass empty ones.
void trimToks(Toks& t, Toks* lead, Toks* trail)
{
    while (!t.empty() && !sig(t.front())) { lead->push_back(t.front()); t.erase(t.begin()); }
    while (!t.empty() && !sig(t.back())) { trail->insert(trail->begin(), t.back()); t.pop_back(); }
}

// One additive chain: terms joined by "+" / "-" between two operand ends.
void rewriteChain(std::vector<Term>& terms, std::vector<Tok>& ops, int kind, Toks& out)
{
    if (ops.empty()) {
        for (Term& t : terms) out.insert(out.end(), t.toks.begin(), t.toks.end());
        return;
    }
    // terms always holds one element more than ops, and ops[k] stands between terms[k] and terms[k
    // + 1].
    bool allPlus = true, anyText = false, allNumber = true;
    for (const Tok& o : ops) allPlus = allPlus && o.s == QLatin1String("+");
    for (const Term& t : terms) {
        const Shape sh = termShape(t.toks);
        anyText = anyText || sh == Shape::Text;
        allNumber = allNumber && sh == Shape::Number;
    }
    // "a + '-' + b" becomes "a || '-' || b" on both engines. A "-" in the chain rules this out, as
    // it cannot join texts.
    if (anyText && allPlus) {
        // One text operand makes the whole chain a concatenation.
        for (size_t k = 0; k < terms.size(); ++k) {
            out.insert(out.end(), terms[k].toks.begin(), terms[k].toks.end());
            if (k < ops.size()) out.push_back(op("||"));
        }
        return;
    }
    // The server decides by the types of its columns, and constants alone need no help, so these
    // chains keep their operators. A mixed chain with a text in it is settled per operator in
    // emitRange.
    if (kind != 0 || allNumber || anyText) {
        for (size_t k = 0; k < terms.size(); ++k) {
            out.insert(out.end(), terms[k].toks.begin(), terms[k].toks.end());
            if (k < ops.size()) out.push_back(ops[k]);
        }
        return;
    }
    // The file engine has no types on its operators: the functions decide by
    // the values (numbers add, texts join, a date moves by days).
    Toks lead, trail;
    trimToks(terms.front().toks, &lead, &trail);
    Toks acc = terms.front().toks;
    acc.insert(acc.end(), trail.begin(), trail.end());
    // Each step wraps what has been built so far, which keeps the order from left to right: "a + b
    // - 1" becomes "vb_minus(vb_plus(a , b) , 1)".
    for (size_t k = 0; k < ops.size(); ++k) {
        Toks l2, t2;
        Toks rhs = terms[k + 1].toks;
        trimToks(rhs, &l2, &t2);
        Toks call;
        call.push_back(word(ops[k].s == QLatin1String("+") ? "vb_plus" : "vb_minus"));
        call.push_back(op("("));
        call.insert(call.end(), acc.begin(), acc.end());
        call.push_back(op(","));
        call.insert(call.end(), l2.begin(), l2.end());
        call.insert(call.end(), rhs.begin(), rhs.end());
        call.push_back(op(")"));
        call.insert(call.end(), t2.begin(), t2.end());
        acc = call;
    }
    out.insert(out.end(), lead.begin(), lead.end());
    out.insert(out.end(), acc.begin(), acc.end());
}

// Rewrites the additive chains of [b, e) and of every group inside it.
Toks rewriteAdditiveRange(const Toks& v, int b, int e, const std::vector<int>& m, int kind)
{
    Toks out;
    std::vector<Term> terms(1);
    std::vector<Tok> ops;
    auto flush = [&] {
        rewriteChain(terms, ops, kind, out);
        terms.assign(1, Term());
        ops.clear();
    };
    for (int i = b; i < e; ++i) {
        const Tok& t = v[i];
        // A group is part of its term, but chains inside it are rewritten by a call of their own.
        // The parentheses themselves are copied, so the grouping stays as written.
        if (isOp(t, "(") && m[i] > i && m[i] < e) {
            Toks& cur = terms.back().toks;
            cur.push_back(t);
            const Toks inner = rewriteAdditiveRange(v, i + 1, m[i], m, kind);
            cur.insert(cur.end(), inner.begin(), inner.end());
            cur.push_back(v[m[i]]);
            i = m[i];
            continue;
        }
        const bool plusMinus = isOp(t, "+") || isOp(t, "-");
        // Only a sign with a complete operand before it splits the chain. In "a + -b" the minus
        // follows an operator and stays with b.
        if (plusMinus && terms.back().endsWithOperand()) {
            ops.push_back(t);
            terms.emplace_back();
            continue;
        }
        // "*", "/" and "%" bind tighter and therefore stay inside a term: "a + b * c" has the
        // terms a and b * c. Comparisons, commas, joining operators and keywords end the chain.
        const bool boundary = t.t == T::Raw || isClauseWord(t)
                              || (t.t == T::Op && !plusMinus && !isOp(t, "*") && !isOp(t, "/") && !isOp(t, "%")
                                  && !isOp(t, ".") && !isOp(t, "::"));
        if (boundary) {
            flush();
            out.push_back(t);
            continue;
        }
        terms.back().toks.push_back(t);
    }
    flush();
    return out;
}

// Statements without "+" or "-" keep their list unchanged. For the others the pairs are computed
// once and shared by the whole recursion, which reads v and builds a new list.
void rewriteAdditive(Toks& v, int kind)
{
    bool any = false;
    for (const Tok& t : v)
        if (isOp(t, "+") || isOp(t, "-")) { any = true; break; }
    if (!any) return;
    const auto m = matchParens(v);
    v = rewriteAdditiveRange(v, 0, int(v.size()), m, kind);
}

// Division on the file engine. SQLite's "/" and "%" give Null for a zero
// divisor where the server refuses the statement; vb_div and vb_mod refuse
// it as well (and vb_div never divides whole numbers as integers). Each
// chain of "*", "/" and "%" becomes nested calls from the left, as the
// operators bind: "a*b/c/d" -> vb_div(vb_div(a*b,c),d). A chain ends at what
// binds looser (a "+" or "-" between operands, "||" and "&", comparisons,
// ",", keywords); a sign before an operand, a group and a Case … End belong
// to the operand.

// Writes one chain of factors joined by ops.
void flushDivisionChain(std::vector<Toks>& factors, std::vector<Tok>& ops, Toks& out)
{
    bool divides = false, whole = true;
    // A chain of "*" alone needs no function, and a chain with an empty factor has no operand to
    // pass to one.
    for (const Tok& o : ops) divides = divides || !isOp(o, "*");
    for (const Toks& f : factors) whole = whole && hasSig(f);
    if (!divides || !whole) {
        // Nothing to rewrite, or a shape we do not know: as it stands.
        for (size_t k = 0; k < factors.size(); ++k) {
            out.insert(out.end(), factors[k].begin(), factors[k].end());
            if (k < ops.size()) out.push_back(ops[k]);
        }
        return;
    }
    Toks lead, trail;
    Toks acc = factors.front();
    trimToks(acc, &lead, &trail);
    for (size_t k = 0; k < ops.size(); ++k) {
        Toks rhs = factors[k + 1], l2, t2;
        trimToks(rhs, &l2, &t2);
        // A multiplication stays an operator inside what has been built so far, so "a/b*c" gives
        // "vb_div(a,b)*c", and a later division takes that whole product as its first argument.
        if (isOp(ops[k], "*")) {
            acc.insert(acc.end(), trail.begin(), trail.end());
            acc.push_back(ops[k]);
            acc.insert(acc.end(), l2.begin(), l2.end());
            acc.insert(acc.end(), rhs.begin(), rhs.end());
        } else {
            Toks call;
            call.push_back(word(isOp(ops[k], "/") ? "vb_div" : "vb_mod"));
            call.push_back(op("("));
            call.insert(call.end(), acc.begin(), acc.end());
            call.push_back(op(","));
            call.insert(call.end(), rhs.begin(), rhs.end());
            call.push_back(op(")"));
            acc = std::move(call);
        }
        // Blanks after a factor are held back until it is known what follows: a "*" puts them in
        // again, a division leaves them out, and after the last factor they go behind the result.
        trail = t2;
    }
    out.insert(out.end(), lead.begin(), lead.end());
    out.insert(out.end(), acc.begin(), acc.end());
    out.insert(out.end(), trail.begin(), trail.end());
}

// Works like rewriteAdditiveRange but cuts at "*", "/" and "%". m and caseEnd hold positions in v
// and are shared by the nested calls, so v must not change while this runs.
Toks rewriteDivisionRange(const Toks& v, int b, int e, const std::vector<int>& m, const std::vector<int>& caseEnd)
{
    Toks out;
    std::vector<Toks> factors(1);
    std::vector<Tok> ops;
    const Tok* last = nullptr; // the last significant token of the range so far
    auto flush = [&] {
        flushDivisionChain(factors, ops, out);
        factors.assign(1, Toks());
        ops.clear();
    };
    auto operandBefore = [&] { return last && endsOperand(*last); };
    for (int i = b; i < e; ++i) {
        const Tok& t = v[i];
        if (!sig(t)) {
            factors.back().push_back(t);
            continue;
        }
        const bool group = isOp(t, "(") && m[i] > i && m[i] < e;
        const bool caseGroup = isWord(t, "case") && caseEnd[i] > i && caseEnd[i] < e;
        const bool mulOp = isOp(t, "*") || isOp(t, "/") || isOp(t, "%");
        const bool sign = isOp(t, "+") || isOp(t, "-") || isOp(t, "~");
        // An opening parenthesis is deliberately not among these, so in "f(x)" the group stays
        // joined to the name before it.
        const bool operandStart = caseGroup || t.t == T::Number || t.t == T::String || t.t == T::QIdent
                                  || t.t == T::Bracket || t.t == T::Date || t.t == T::Param
                                  || (t.t == T::Word && !isClauseWord(t));
        // "a/b Total": an alias starts anew; but a word right after a number
        // ("0x10") is the rest of that number.
        const bool glued = i > b && v[i - 1].t == T::Number && t.t == T::Word;
        if (operandStart && operandBefore() && !glued) flush();
        if (group || caseGroup) {
            const int close = group ? m[i] : caseEnd[i];
            Toks& f = factors.back();
            f.push_back(t);
            const Toks inner = rewriteDivisionRange(v, i + 1, close, m, caseEnd);
            f.insert(f.end(), inner.begin(), inner.end());
            f.push_back(v[close]);
            i = close;
            last = &v[close];
            continue;
        }
        // A star is multiplication only after an operand. In "Select *", "Count(*)" and "t.*"
        // nothing complete stands before it, so it is kept as an ordinary token.
        if (mulOp && operandBefore() && hasSig(factors.back())) {
            ops.push_back(t);
            factors.emplace_back();
        } else if (operandStart || isOp(t, ".") || isOp(t, "::") || mulOp || (sign && !operandBefore())) {
            factors.back().push_back(t);
            // N'text': the prefix and its text are one operand.
            if (isWord(t, "n") && i + 1 < e && v[i + 1].t == T::String) continue;
        } else {
            flush();
            out.push_back(t);
        }
        last = &t;
    }
    flush();
    return out;
}

void rewriteDivision(Toks& v)
{
    bool any = false;
    for (const Tok& t : v)
        if (isOp(t, "/") || isOp(t, "%")) { any = true; break; }
    if (!any) return;
    const auto m = matchParens(v);
    // Matches each Case with its End by a stack, so nested ones pair correctly. A Case without an
    // End keeps -1 and is then handled as a plain keyword.
    std::vector<int> caseEnd(v.size(), -1);
    std::vector<int> open;
    for (int i = 0; i < int(v.size()); ++i) {
        if (isWord(v[i], "case")) open.push_back(i);
        else if (isWord(v[i], "end") && !open.empty()) {
            caseEnd[open.back()] = i;
            open.pop_back();
        }
    }
    v = rewriteDivisionRange(v, 0, int(v.size()), m, caseEnd);
}

// The server wants a truth value where the program's statements name a
// number column alone ("Where IsGroup", "And Not Flag").
void rewriteBareTruth(Toks& v)
{
    // A lone name is a condition only when one of these words stands before it and one of the
    // words or marks below, or the end of the statement, comes after it. "Where Flag And x = 1"
    // fits for Flag, while x is followed by a comparison and stays.
    auto conditionWord = [](const Tok& t) {
        return isWord(t, "where") || isWord(t, "and") || isWord(t, "or") || isWord(t, "not") || isWord(t, "having")
               || isWord(t, "when") || isWord(t, "on");
    };
    auto endsCondition = [](const Tok& t) {
        // Raw counts as an end because rewriteTop has already put its limit in as such a token.
        return isWord(t, "and") || isWord(t, "or") || isWord(t, "then") || isWord(t, "order") || isWord(t, "group")
               || isWord(t, "having") || isWord(t, "union") || isWord(t, "except") || isWord(t, "intersect")
               || isWord(t, "limit") || isWord(t, "where") || isWord(t, "inner") || isWord(t, "left") || isWord(t, "right")
               || isWord(t, "full") || isWord(t, "cross") || isWord(t, "join") || isWord(t, "else") || isWord(t, "end")
               || isOp(t, ")") || isOp(t, ";") || t.t == T::Raw;
    };
    for (int i = 0; i < int(v.size()); ++i) {
        const Tok& t = v[i];
        const bool name = (t.t == T::Word && !isClauseWord(t) && !isWord(t, "null") && !isWord(t, "true")
                           && !isWord(t, "false"))
                          || t.t == T::Bracket || t.t == T::QIdent;
        if (!name) continue;
        // The whole dotted name.
        int last = i;
        while (true) {
            const int d = nextSig(v, last);
            if (d < 0 || !isOp(v[d], ".")) break;
            const int n = nextSig(v, d);
            if (n < 0 || !(v[n].t == T::Word || v[n].t == T::Bracket || v[n].t == T::QIdent)) break;
            last = n;
        }
        const int p = prevSig(v, i);
        // The name began earlier, at a part that is not a plain name token; the rest of it is no
        // condition of its own.
        if (p >= 0 && isOp(v[p], ".")) { i = last; continue; }
        const int n = nextSig(v, last);
        bool before = p >= 0 && conditionWord(v[p]);
        if (p >= 0 && isOp(v[p], "(")) {
            // Parentheses around the name: a condition only when a condition
            // word stands before the outermost of them ("Where ((IsGroup))",
            // not "Select ((a)+(b))" or "From ((T Left Join …").
            int pp = prevSig(v, p);
            while (pp >= 0 && isOp(v[pp], "("))
                pp = prevSig(v, pp);
            before = pp >= 0 && conditionWord(v[pp]);
        }
        const bool after = n < 0 || endsCondition(v[n]);
        if (!before || !after) { i = last; continue; }
        if (p >= 0 && isWord(v[p], "and")) {
            // "Between x And y": y is a value.
            int depth = 0;
            bool between = false;
            // Walks back within the same parentheses to the nearest condition word. Meeting
            // Between first means that this And joins the two limits of a range.
            for (int k = p - 1; k >= 0; --k) {
                if (isOp(v[k], ")")) ++depth;
                else if (isOp(v[k], "(")) { if (depth-- == 0) break; }
                else if (depth == 0 && (isWord(v[k], "and") || isWord(v[k], "or") || isWord(v[k], "where")
                                        || isWord(v[k], "when") || isWord(v[k], "on") || isWord(v[k], "having"))) break;
                else if (depth == 0 && isWord(v[k], "between")) { between = true; break; }
            }
            if (between) { i = last; continue; }
        }
        // The closing parenthesis goes in first, as it lies behind the others and its position is
        // still right. "Where t.Flag" becomes "Where vb_truth(t.Flag)".
        v.insert(v.begin() + last + 1, op(")"));
        v.insert(v.begin() + i, op("("));
        v.insert(v.begin() + i, word("vb_truth"));
        // Three tokens were added, so the closing parenthesis is now at last + 3 and the loop goes
        // on after it.
        i = last + 3;
    }
}

// The server's catalog tables of the other flavour, as this engine's.
QString catalogTable(const QString& name, int kind)
{
    // Gives a query in parentheses whose column names are the same for both kinds, or a null
    // string for any other table. rewriteCatalogNames uses that null string as its test, and
    // object_id relies on the columns name and id.
    const QString n = name.toLower();
    if (n == QLatin1String("sysobjects")) {
        if (kind == 1)
            return QStringLiteral(
                "(SELECT c.relname::citext AS name, c.oid::int AS id, "
                "(CASE c.relkind WHEN 'r' THEN 'U' WHEN 'p' THEN 'U' WHEN 'v' THEN 'V' WHEN 'm' THEN 'V' WHEN 'i' THEN 'K' ELSE c.relkind::text END)::citext AS xtype, "
                "(CASE c.relkind WHEN 'r' THEN 'U' WHEN 'p' THEN 'U' WHEN 'v' THEN 'V' WHEN 'm' THEN 'V' WHEN 'i' THEN 'K' ELSE c.relkind::text END)::citext AS type "
                "FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace s ON s.oid = c.relnamespace "
                "WHERE s.nspname = ANY (current_schemas(false)) AND c.relkind IN ('r', 'p', 'v', 'm', 'i'))");
        return QStringLiteral(
            "(SELECT name COLLATE NOCASE AS name, rowid AS id, "
            "(CASE type WHEN 'table' THEN 'U' WHEN 'view' THEN 'V' WHEN 'index' THEN 'K' WHEN 'trigger' THEN 'TR' ELSE type END) COLLATE NOCASE AS xtype, "
            "(CASE type WHEN 'table' THEN 'U' WHEN 'view' THEN 'V' WHEN 'index' THEN 'K' WHEN 'trigger' THEN 'TR' ELSE type END) COLLATE NOCASE AS type "
            "FROM sqlite_master WHERE name NOT LIKE 'sqlite!_%' ESCAPE '!')");
    }
    if (n == QLatin1String("sysdatabases")) {
        if (kind == 1)
            return QStringLiteral("(SELECT datname::citext AS name, oid::int AS dbid, ''::text AS filename FROM pg_catalog.pg_database "
                                  "WHERE NOT datistemplate)");
        // No row comes out, but the columns are there, so statements that name them still run on
        // the file engine. sysprocesses is handled in the same way.
        return QStringLiteral("(SELECT 'main' AS name, 0 AS dbid, '' AS filename WHERE 0)");
    }
    if (n == QLatin1String("sysprocesses")) {
        if (kind == 1)
            return QStringLiteral(
                "(SELECT a.pid AS spid, d.oid::int AS dbid, a.datname::citext AS dbname, a.usename::citext AS loginame, "
                "coalesce(a.client_hostname, host(a.client_addr), '')::citext AS hostname, "
                "coalesce(a.application_name, '')::citext AS program_name, coalesce(a.state, '')::text AS status "
                "FROM pg_catalog.pg_stat_activity a JOIN pg_catalog.pg_database d ON d.datname = a.datname)");
        return QStringLiteral("(SELECT 0 AS spid, 0 AS dbid, '' AS dbname, '' AS loginame, '' AS hostname, '' AS program_name, "
                              "'' AS status WHERE 0)");
    }
    return {};
}

// "From master..sysdatabases", "From sysobjects o" …: the catalog as a
// derived table of the same name (or of the alias that follows).
void rewriteCatalogNames(Toks& v, int kind)
{
    for (int i = 0; i < int(v.size()); ++i) {
        if (!(isWord(v[i], "from") || isWord(v[i], "join"))) continue;
        const int first = nextSig(v, i);
        if (first < 0) continue;
        // Qualifiers: master.., master.dbo., dbo.
        int k = first, name = -1;
        while (k >= 0 && k < int(v.size())) {
            if (v[k].t != T::Word && v[k].t != T::Bracket) break;
            const int d = nextSig(v, k);
            if (d >= 0 && isOp(v[d], ".")) {
                int n = nextSig(v, d);
                // Two dots in a row leave out the middle part. In "master..sysdatabases" the
                // second dot is stepped over, and the search goes on at sysdatabases.
                if (n >= 0 && isOp(v[n], ".")) n = nextSig(v, n);
                k = n;
                continue;
            }
            name = k;
            break;
        }
        if (name < 0) continue;
        const QString sub = catalogTable(v[name].s, kind);
        if (sub.isEmpty()) continue;
        const int after = nextSig(v, name);
        // Any name that is not a clause word counts as an alias: "sysobjects o Where" has one,
        // "sysobjects Where" has none and gets its own name, so that "sysobjects.name" still
        // resolves.
        const bool aliased = after >= 0 && (isWord(v[after], "as")
                                            || ((v[after].t == T::Word || v[after].t == T::Bracket) && !isClauseWord(v[after])));
        QString text = sub;
        if (!aliased) text += u' ' + v[name].s.toLower();
        v.erase(v.begin() + first, v.begin() + name + 1);
        // The query is put in as Raw, so its own functions and quoted texts are not translated a
        // second time.
        v.insert(v.begin() + first, raw(text));
    }
}

// "kill 53": ends a server session.
void rewriteKill(Toks& v, int kind)
{
    const int k = firstSig(v);
    if (k < 0 || !isWord(v[k], "kill")) return;
    const int n = nextSig(v, k);
    // The statement must consist of the word and one number and nothing else.
    if (n < 0 || v[n].t != T::Number || nextSig(v, n) >= 0) return;
    // The file engine has no sessions to end, so the statement becomes a harmless query that still
    // returns a row.
    const QString text = kind == 1 ? QStringLiteral("SELECT pg_terminate_backend(%1)").arg(v[n].s) : QStringLiteral("SELECT 0");
    v.erase(v.begin() + k, v.begin() + n + 1);
    v.insert(v.begin() + k, raw(text));
}

// Splits the whole text at top-level ";" into statements (the ";" stays with its statement).
std::vector<Toks> splitStatements(const Toks& all)
{
    std::vector<Toks> res;
    Toks cur;
    int depth = 0;
    for (const Tok& t : all) {
        cur.push_back(t);
        if (isOp(t, "(")) ++depth;
        else if (isOp(t, ")")) --depth;
        else if (depth <= 0 && isOp(t, ";")) {
            res.push_back(std::move(cur));
            cur.clear();
            depth = 0;
        }
    }
    if (!cur.empty()) res.push_back(std::move(cur));
    return res;
}

} // namespace

// Runs the statements one after another and joins their text again. Parameter numbers run on
// across statements, so the values are bound in the order of the whole source text, and paramCount
// is their total.
Translation Translate(const QString& sql, int kind)
{
    Translation tr;
    const Toks all = tokenize(sql);
    int paramNo = 0;
    const auto statements = splitStatements(all);
    for (Toks st : statements) {
        // The ";" of the statement is kept aside so that rewrites see the statement alone.
        Toks semi;
        // Blanks and comments at the end are set aside as well. A limit or trigger appended by a
        // rewrite thus lands directly after the statement and not behind a trailing line comment,
        // which would swallow it.
        while (!st.empty() && (!sig(st.back()) || isOp(st.back(), ";"))) {
            semi.insert(semi.begin(), st.back());
            st.pop_back();
        }
        // This has to come first: the steps after it read "Left" as a keyword unless it has been
        // turned into a name here.
        rewriteKeywordNames(st);
        if (!rewriteCreateTable(st, kind) && !rewriteAlterAdd(st, kind)) rewriteAlterDrop(st, kind);
        rewriteDeleteStar(st);
        // Placed before rewriteSelectInto, so that the limit is already part of the query which
        // that step copies out.
        rewriteTop(st);
        rewriteKill(st, kind);
        rewriteCatalogNames(st, kind);
        rewriteAdditive(st, kind);
        if (kind == 0) rewriteDivision(st);
        if (kind == 1) rewriteBareTruth(st);
        Toks target, query;
        // rewriteSelectInto stands on the left because it must change st in any case; the count of
        // statements only decides whether the two parts are also reported separately.
        const bool into = rewriteSelectInto(st, &target, &query) && statements.size() == 1;
        const int before = paramNo;
        tr.text += emitRange(st, 0, int(st.size()), kind, &paramNo);
        if (into) {
            // The query is written a second time on its own, starting from the same count, so its
            // parameters carry the same numbers as in the full text and are not counted twice.
            int n = before;
            tr.intoTable = emitRange(target, 0, int(target.size()), kind, &n);
            n = before;
            tr.intoQuery = emitRange(query, 0, int(query.size()), kind, &n);
        }
        int n = paramNo;
        tr.text += emitRange(semi, 0, int(semi.size()), kind, &n);
    }
    tr.paramCount = paramNo;
    return tr;
}

// Accepts three forms: year first, as in 2024-3-5 or 2024/3/5; month first, as in 3/5/2024 for 5
// March; and a time alone. Seconds are optional, and so is the time after a date. Anything else
// gives an invalid QDateTime, which the tokenizer checks.
QDateTime ParseDateLiteral(const QString& text)
{
    static const QRegularExpression ymd(QStringLiteral(
        R"(^\s*(\d{4})[-/](\d{1,2})[-/](\d{1,2})(?:[ T]+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    static const QRegularExpression mdy(QStringLiteral(
        R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    static const QRegularExpression hms(QStringLiteral(R"(^\s*(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*$)"));
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    QRegularExpressionMatch mt = ymd.match(text);
    if (mt.hasMatch()) {
        y = mt.captured(1).toInt(); mo = mt.captured(2).toInt(); d = mt.captured(3).toInt();
        // A part that was left out is captured as an empty string and converts to 0, so "2024-3-5
        // 7:08" means 07:08:00 and a date alone means midnight.
        h = mt.captured(4).toInt(); mi = mt.captured(5).toInt(); s = mt.captured(6).toInt();
    } else if ((mt = mdy.match(text)).hasMatch()) {
        mo = mt.captured(1).toInt(); d = mt.captured(2).toInt(); y = mt.captured(3).toInt();
        h = mt.captured(4).toInt(); mi = mt.captured(5).toInt(); s = mt.captured(6).toInt();
    } else if ((mt = hms.match(text)).hasMatch()) {
        // A time alone is placed on 30 December 1899, so #14:30# becomes 1899-12-30 14:30:00.
        y = 1899; mo = 12; d = 30;
        h = mt.captured(1).toInt(); mi = mt.captured(2).toInt(); s = mt.captured(3).toInt();
    } else {
        return {};
    }
    const QDate date(y, mo, d);
    const QTime time(h, mi, s);
    // The patterns check only the number of digits; values such as month 13 or hour 25 are turned
    // away here.
    if (!date.isValid() || !time.isValid()) return {};
    return QDateTime(date, time);
}

QString DateText(const QDateTime& at)
{
    return detail::StoredDateText(at);
}

// Reduces the spellings of an interval to one code, regardless of case and outer blanks, and gives
// a null string for unknown words. Some are easily confused: "m" and "mm" are months while "n" and
// "mi" are minutes, and "y" is the day of the year while "yy" is the year.
QString IntervalLetter(const QString& word)
{
    static const QHash<QString, QString> h = {
        {"yyyy", "yyyy"}, {"yy", "yyyy"}, {"year", "yyyy"},
        {"q", "q"}, {"qq", "q"}, {"quarter", "q"},
        {"m", "m"}, {"mm", "m"}, {"month", "m"},
        {"y", "y"}, {"dy", "y"}, {"dayofyear", "y"},
        {"d", "d"}, {"dd", "d"}, {"day", "d"},
        {"w", "w"}, {"dw", "w"}, {"weekday", "w"},
        {"ww", "ww"}, {"wk", "ww"}, {"week", "ww"},
        {"h", "h"}, {"hh", "h"}, {"hour", "h"},
        {"n", "n"}, {"mi", "n"}, {"minute", "n"},
        {"s", "s"}, {"ss", "s"}, {"second", "s"},
    };
    return h.value(word.trimmed().toLower());
}

} // namespace db::sql
