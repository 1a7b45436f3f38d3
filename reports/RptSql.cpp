/*
 * Builds the statement a report runs by putting a condition and an order into its stored text.
 * GetRptSql fills the placeholders when the text has at least one, and otherwise cuts the text at
 * its own clauses and joins it again. The cutting, like RptMainTable, relies on TopLevelWords, a
 * small scanner that keeps keywords inside literals, brackets or sub-queries from being taken for
 * the statement's own. Values travel beside the text, in the order of their "?" marks.
 */
#include "reports/RptSql.h"
#include <QRegularExpression>

namespace {

// The positions of the statement's top-level words (outside literals,
// quoted and bracketed names and parentheses): for each word its start.
struct Word {
    int at;
    // One past the last character, so end - at is the word's length.
    int end;
    QString lower;
};

std::vector<Word> TopLevelWords(const QString& s)
{
    std::vector<Word> words;
    int depth = 0;
    const int n = int(s.size());
    for (int i = 0; i < n;) {
        const QChar ch = s[i];
        if (ch == u'\'' || ch == u'"') {
            int j = i + 1;
            for (; j < n; ++j) {
                if (s[j] == ch) {
                    // A doubled quote stands for a quote inside the literal: 'it''s' is skipped as
                    // one piece.
                    if (j + 1 < n && s[j + 1] == ch) {
                        ++j;
                        continue;
                    }
                    break;
                }
            }
            i = j + 1;
            continue;
        }
        if (ch == u'[') {
            const int j = s.indexOf(u']', i + 1);
            i = j < 0 ? n : j + 1;
            continue;
        }
        if (ch == u'(') {
            ++depth;
            ++i;
            continue;
        }
        if (ch == u')') {
            // A stray closing parenthesis must not take the depth below 0, or the words after it
            // would no longer count as top-level.
            if (depth > 0)
                --depth;
            ++i;
            continue;
        }
        if (ch.isLetterOrNumber() || ch == u'_' || ch == u'{' ) {
            int j = i;
            // A placeholder is taken whole as one word, so the "where" inside {where} is never
            // found as a clause.
            if (ch == u'{') {
                const int close = s.indexOf(u'}', i);
                j = close < 0 ? n : close + 1;
            } else {
                // The dot keeps a qualified name together: dbo.Bills is one word.
                while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_' || s[j] == u'.' || s[j] == u'#'))
                    ++j;
            }
            if (depth == 0)
                words.push_back({i, j, s.mid(i, j - i).toLower()});
            i = j;
            continue;
        }
        ++i;
    }
    return words;
}

// The start of the first top-level word (or two-word phrase) at or after
// word index from; -1 when none.
int FindWord(const std::vector<Word>& w, const char* first, const char* second = nullptr, size_t from = 0)
{
    for (size_t i = from; i < w.size(); ++i) {
        if (w[i].lower != QLatin1String(first))
            continue;
        if (!second)
            return w[i].at;
        if (i + 1 < w.size() && w[i + 1].lower == QLatin1String(second))
            return w[i].at;
    }
    return -1;
}

const QRegularExpression& PlaceholderPattern()
{
    // The first group is the kind; the second, after a colon, is optional text, which GetRptSql
    // uses as the default order.
    static const QRegularExpression re(QStringLiteral("\\{\\s*(where|and|order)\\s*(?::([^}]*))?\\}"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

} // namespace

QString RptBareCondition(const QString& cond)
{
    QString c = cond.trimmed();
    // Strips repeated leading Ands, but only as whole words: "And and A = 1" becomes "A = 1",
    // while "Android = 1" stays because a letter follows.
    while (c.size() >= 3 && c.left(3).compare(QLatin1String("and"), Qt::CaseInsensitive) == 0
           && (c.size() == 3 || !(c[3].isLetterOrNumber() || c[3] == u'_')))
        c = c.mid(3).trimmed();
    return c;
}

QString RptMainTable(const QString& sql)
{
    const std::vector<Word> w = TopLevelWords(sql);
    for (size_t i = 0; i + 1 < w.size(); ++i) {
        if (w[i].lower != QLatin1String("from"))
            continue;
        // The name right after FROM (a bracketed name counts too).
        int p = w[i].end;
        while (p < sql.size() && sql[p].isSpace())
            ++p;
        if (p < sql.size() && sql[p] == u'[') {
            const int close = sql.indexOf(u']', p);
            return close < 0 ? QString() : sql.mid(p + 1, close - p - 1).trimmed();
        }
        // Something other than a name follows FROM, such as an opening parenthesis, so the next
        // top-level word belongs to a later part.
        if (w[i + 1].at != p)
            return {}; // a sub-query or nothing
        return w[i + 1].lower.startsWith(u'{') ? QString() : sql.mid(w[i + 1].at, w[i + 1].end - w[i + 1].at);
    }
    return {};
}

BoundSql GetRptSql(const RptSqlInput& in)
{
    QString cond = RptBareCondition(in.condition.text);
    const QString scope = RptBareCondition(in.scope);
    // The scope comes after the condition and brings no values of its own, so the condition's
    // values still match their marks.
    if (!scope.isEmpty())
        cond = cond.isEmpty() ? scope : cond + QStringLiteral(" And ") + scope;
    const bool hasCond = !cond.isEmpty();
    BoundSql out;

    const QString& s = in.sqlQuery;
    if (PlaceholderPattern().match(s).hasMatch()) {
        int last = 0;
        auto it = PlaceholderPattern().globalMatch(s);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            out.text += s.mid(last, m.capturedStart() - last);
            last = m.capturedEnd();
            const QString kind = m.captured(1).toLower();
            if (kind == QLatin1String("order")) {
                if (!in.withOrder)
                    continue;
                // Either text goes in as it stands, so it must carry its own "Order By"; the
                // grid's order wins over the default.
                if (!in.gridOrder.trimmed().isEmpty())
                    out.text += u' ' + in.gridOrder.trimmed();
                else if (!m.captured(2).trimmed().isEmpty())
                    out.text += u' ' + m.captured(2).trimmed();
                continue;
            }
            if (!hasCond)
                continue;
            out.text += (kind == QLatin1String("where") ? QStringLiteral(" Where (") : QStringLiteral(" And (")) + cond
                      + u')';
            // Added once per filled placeholder: a condition with one "?" used in two places needs
            // its value twice.
            out.params += in.condition.params;
        }
        out.text += s.mid(last);
        return out;
    }

    // A statement without placeholders: split at its own top-level words.
    const std::vector<Word> w = TopLevelWords(s);
    // The clauses are cut off from the back, and the shortened head is scanned again each time, so
    // positions always belong to the text being cut.
    const int orderAt = FindWord(w, "order", "by");
    QString head = orderAt < 0 ? s : s.left(orderAt);
    QString order = orderAt < 0 ? QString() : s.mid(orderAt);
    if (!in.gridOrder.trimmed().isEmpty())
        order = in.gridOrder.trimmed();
    if (!in.withOrder)
        order.clear();
    const std::vector<Word> hw = TopLevelWords(head);
    int groupAt = FindWord(hw, "group", "by");
    const int havingAt = FindWord(hw, "having");
    // A HAVING without GROUP BY starts the tail itself; otherwise it is already part of the group
    // text.
    if (groupAt < 0)
        groupAt = havingAt;
    QString group = groupAt < 0 ? QString() : head.mid(groupAt);
    if (groupAt >= 0)
        head = head.left(groupAt);
    const std::vector<Word> ww = TopLevelWords(head);
    const int whereAt = FindWord(ww, "where");
    QString where = whereAt < 0 ? QString() : head.mid(whereAt);
    if (whereAt >= 0)
        head = head.left(whereAt);
    if (hasCond) {
        // Both sides get parentheses so that an Or cannot reach across: "Where A = 1 Or B = 2"
        // with "D = ?" becomes "Where (A = 1 Or B = 2) And (D = ?)". The 5 is the length of
        // "where".
        if (where.isEmpty())
            where = QStringLiteral("Where (") + cond + u')';
        else
            where = QStringLiteral("Where (") + where.mid(5).trimmed() + QStringLiteral(") And (") + cond + u')';
        out.params = in.condition.params;
    }
    QStringList parts;
    for (const QString& p : {head, where, group, order})
        if (!p.trimmed().isEmpty())
            parts << p.trimmed();
    out.text = parts.join(u' ');
    return out;
}
