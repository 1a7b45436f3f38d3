/*
 * Makes the text copied from or searched in a PDF match the characters that were drawn, where a
 * font uses one glyph for several characters. While a scope is active, the drawn lines are noted
 * and give the characters used with each font face. From these it works out which characters the
 * PDF writer would have named instead, and then replaces them in the ToUnicode maps of the
 * finished file. Since that changes lengths, the stream lengths, the cross-reference table and its
 * start are rewritten too. Lines have to be noted before the file is mended; a file whose
 * structure is not the expected one comes back unchanged.
 */
#include "platform/report/PdfText.h"
#include <QFile>
#include <QGlyphRun>
#include <QMap>
#include <QRawFont>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QTextLayout>
#include <algorithm>

namespace report {

namespace {

// The innermost scope of this thread; scopes on other threads are not seen.
thread_local PdfTextScope* tActive = nullptr;

// The radical blocks: a glyph they share with an ideograph stands for the ideograph.
bool IsRadical(char16_t c)
{
    // The CJK Radicals Supplement and the Kangxi Radicals. U+2F00, for example, looks like the
    // ideograph U+4E00, and fonts often give both the same glyph.
    return c >= 0x2E80 && c <= 0x2FDF;
}

// Every code point of the basic plane but the surrogates, in order.
const QString& BasicPlane()
{
    static const QString all = [] {
        QString s;
        // Starting at U+0001, the text holds 63487 characters of one unit each, so a position in
        // it names exactly one code point; Corrections relies on that.
        s.reserve(0x10000 - 0x800);
        for (uint u = 1; u < 0x10000; ++u)
            if (u < 0xD800 || u > 0xDFFF)
                s.append(QChar(char16_t(u)));
        return s;
    }();
    return all;
}

QString FaceKey(const QRawFont& f)
{
    // The size is not part of the key, so one face drawn at several sizes gathers its characters
    // in one entry.
    return f.familyName() + QLatin1Char('|') + f.styleName() + QLatin1Char('|') + QString::number(f.weight())
        + QLatin1Char('|') + QString::number(int(f.style()));
}

} // namespace

struct PdfTextScope::Data {
    struct Face {
        // The first font seen for the face stands for its other sizes too, since the mapping from
        // characters to glyphs does not depend on the size.
        QRawFont font;
        QSet<char16_t> chars; // drawn with the font
    };
    QHash<QString, Face> faces;
};

PdfTextScope::PdfTextScope()
    : d(std::make_unique<Data>())
    , m_outer(tActive)
{
    // The scope active before is kept in m_outer and comes back in the destructor. Scopes must
    // therefore end on their own thread and in the reverse order of their creation.
    tActive = this;
}

PdfTextScope::~PdfTextScope()
{
    tActive = m_outer;
}

PdfTextScope* PdfTextScope::Active()
{
    return tActive;
}

void PdfTextScope::NoteLine(const QTextLine& line, const QString& text)
{
    // The positions of the line count in the text of its layout, so text has to be that same text.
    const QString s = text.mid(line.textStart(), line.textLength());
    if (s.isEmpty())
        return;
    // One line can hold runs of several fonts, for instance when a fallback font supplies some
    // characters; each run is noted under its own face.
    for (const QGlyphRun& run : line.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        if (!raw.isValid())
            continue;
        const QList<quint32> drawn = run.glyphIndexes();
        const QSet<quint32> glyphs(drawn.begin(), drawn.end());
        Data::Face& face = d->faces[FaceKey(raw)];
        if (!face.font.isValid())
            face.font = raw;
        for (const QChar ch : s) {
            // Characters outside the basic plane are left out, as the corrections map single
            // UTF-16 units.
            if (ch.isSurrogate() || face.chars.contains(ch.unicode()))
                continue;
            const QList<quint32> g = raw.glyphIndexesForString(QString(ch));
            // A character belongs to this face when its glyph there is among those drawn. Glyph 0
            // is the font's missing-character glyph and proves nothing.
            if (!g.isEmpty() && g.first() != 0 && glyphs.contains(g.first()))
                face.chars.insert(ch.unicode());
        }
    }
}

QHash<char16_t, char16_t> PdfTextScope::Corrections() const
{
    QHash<char16_t, char16_t> out;
    for (const Data::Face& face : std::as_const(d->faces)) {
        if (face.chars.isEmpty())
            continue;
        // The drawn characters by glyph; where two share one, the one outside
        // the radical blocks, then the lowest.
        QHash<quint32, char16_t> drawnBy;
        for (const char16_t c : face.chars) {
            const QList<quint32> g = face.font.glyphIndexesForString(QString(QChar(c)));
            if (g.isEmpty() || g.first() == 0)
                continue;
            auto it = drawnBy.find(g.first());
            if (it == drawnBy.end())
                drawnBy.insert(g.first(), c);
            else if ((IsRadical(*it) && !IsRadical(c)) || (IsRadical(*it) == IsRadical(c) && c < *it))
                *it = c;
        }
        // The writer's choice: the lowest code point the font maps to the glyph.
        const QString& plane = BasicPlane();
        const QList<quint32> all = face.font.glyphIndexesForString(plane);
        // Position i stands for a code point only if the font returned one glyph for each
        // character; otherwise the face is left out.
        if (all.size() != plane.size())
            continue;
        QSet<quint32> seen;
        // Going upwards, the first hit for a glyph is the lowest code that has it, and the walk
        // ends once each drawn glyph has been met.
        for (qsizetype i = 0; i < all.size() && seen.size() < drawnBy.size(); ++i) {
            const quint32 g = all[i];
            if (g == 0 || seen.contains(g))
                continue;
            const auto it = drawnBy.constFind(g);
            if (it == drawnBy.constEnd())
                continue;
            seen.insert(g);
            const char16_t first = plane[i].unicode();
            // With U+2F00 and U+4E00 on one glyph and only U+4E00 drawn, the lowest is U+2F00 and
            // the entry reads U+2F00 to U+4E00. The table is shared by all faces, and the first
            // entry for a code stays.
            if (first != *it && !out.contains(first))
                out.insert(first, *it);
        }
    }
    return out;
}

QByteArray PdfTextScope::Mend(const QByteArray& pdf) const
{
    const QHash<char16_t, char16_t> corrections = Corrections();
    return corrections.isEmpty() ? pdf : detail::MendTextMaps(pdf, corrections);
}

Outcome PdfTextScope::MendFile(const QString& path) const
{
    const QHash<char16_t, char16_t> corrections = Corrections();
    // Nothing to correct: the file is not even opened.
    if (corrections.isEmpty())
        return Outcome::Ok();
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return Outcome::Fail(QStringLiteral("文件") + path + QStringLiteral("无法读取：") + in.errorString());
    const QByteArray pdf = in.readAll();
    // Closed before the new file takes its place, because on Windows an open handle can prevent
    // the replacement.
    in.close();
    const QByteArray mended = detail::MendTextMaps(pdf, corrections);
    if (mended == pdf)
        return Outcome::Ok();
    // QSaveFile writes beside the target and replaces it at commit, so a failed write leaves the
    // PDF as it was.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(mended) != mended.size() || !out.commit())
        return Outcome::Fail(QStringLiteral("文件") + path + QStringLiteral("写入失败：") + out.errorString());
    return Outcome::Ok();
}

namespace detail {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

// The CMap's tokens: hex strings (with their brackets), [ ], and words.
struct Token {
    enum Kind { Hex, Open, Close, Word } kind;
    // The digits between the angle brackets for Hex, the word itself for Word, empty for Open and
    // Close.
    QByteArray text;
};

QList<Token> Tokens(const QByteArray& s, qsizetype from, qsizetype to)
{
    QList<Token> out;
    qsizetype i = from;
    while (i < to) {
        const char c = s[i];
        if (IsSpace(c)) {
            ++i;
        } else if (c == '<' && i + 1 < to && s[i + 1] != '<') {
            // A hex string that does not close before the end stops the reading; the tokens found
            // so far are returned.
            const qsizetype end = s.indexOf('>', i);
            if (end < 0 || end >= to)
                break;
            out.push_back({Token::Hex, s.mid(i + 1, end - i - 1)});
            i = end + 1;
        } else if (c == '[' || c == ']') {
            out.push_back({c == '[' ? Token::Open : Token::Close, {}});
            ++i;
        } else {
            qsizetype end = i;
            // A "<" ends a word except as its first character, so beginbfchar<0001> falls into a
            // word and a hex string.
            while (end < to && !IsSpace(s[end]) && s[end] != '[' && s[end] != ']' && !(s[end] == '<' && end > i))
                ++end;
            if (end == i)
                end = i + 1;
            out.push_back({Token::Word, s.mid(i, end - i)});
            i = end;
        }
    }
    return out;
}

// A hex string as UTF-16 units; false when it is not whole units.
bool Units(const QByteArray& hex, QList<char16_t>& units)
{
    QByteArray h = hex;
    h.removeIf([](char c) { return IsSpace(c); });
    // Four digits make one unit: 00410042 gives U+0041 and U+0042. An empty string or an odd rest
    // is refused.
    if (h.isEmpty() || h.size() % 4 != 0)
        return false;
    units.clear();
    for (qsizetype i = 0; i < h.size(); i += 4) {
        bool ok = false;
        const uint u = h.mid(i, 4).toUInt(&ok, 16);
        if (!ok)
            return false;
        units << char16_t(u);
    }
    return true;
}

QByteArray Hex(uint value, int digits)
{
    // Pads with zeros on the left, 41 to 0041; a value with more digits is not cut.
    return QByteArray::number(value, 16).toUpper().rightJustified(digits, '0');
}

// The source code → destination map of a ToUnicode CMap's body; false when
// it cannot be read.
bool ReadCMap(const QList<Token>& t, QMap<uint, QList<char16_t>>& map, int& codeDigits)
{
    codeDigits = 4;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i].kind != Token::Word)
            continue;
        if (t[i].text == "beginbfchar") {
            // Each step takes a pair, source code and destination; the loop ends at the closing
            // word, and a pair that is not two hex strings makes the whole map unreadable.
            for (++i; i < t.size() && !(t[i].kind == Token::Word && t[i].text == "endbfchar"); i += 2) {
                if (i + 1 >= t.size() || t[i].kind != Token::Hex || t[i + 1].kind != Token::Hex)
                    return false;
                QList<char16_t> dst;
                bool ok = false;
                const uint code = t[i].text.toUInt(&ok, 16);
                if (!ok || !Units(t[i + 1].text, dst))
                    return false;
                codeDigits = std::max(codeDigits, int(t[i].text.size()));
                map.insert(code, dst);
            }
        } else if (t[i].text == "beginbfrange") {
            for (++i; i < t.size() && !(t[i].kind == Token::Word && t[i].text == "endbfrange");) {
                if (i + 2 >= t.size() || t[i].kind != Token::Hex || t[i + 1].kind != Token::Hex)
                    return false;
                bool ok1 = false, ok2 = false;
                const uint lo = t[i].text.toUInt(&ok1, 16), hi = t[i + 1].text.toUInt(&ok2, 16);
                // The limit on the span keeps a damaged range from filling the map with a huge
                // number of entries.
                if (!ok1 || !ok2 || hi < lo || hi - lo > 0xFFFF)
                    return false;
                codeDigits = std::max(codeDigits, int(t[i].text.size()));
                i += 2;
                if (t[i].kind == Token::Hex) {
                    QList<char16_t> dst;
                    if (!Units(t[i].text, dst))
                        return false;
                    // One destination for the whole range counts up in its last unit: <0003>
                    // <0005> <0041> maps 3 to 0041, 4 to 0042 and 5 to 0043.
                    for (uint code = lo; code <= hi; ++code) {
                        map.insert(code, dst);
                        dst.last() = char16_t(dst.last() + 1);
                    }
                    ++i;
                } else if (t[i].kind == Token::Open) {
                    ++i;
                    uint code = lo;
                    // The bracketed form lists one destination for each code from lo on; those
                    // beyond hi are read but not kept.
                    for (; i < t.size() && t[i].kind == Token::Hex; ++i, ++code) {
                        QList<char16_t> dst;
                        if (!Units(t[i].text, dst))
                            return false;
                        if (code <= hi)
                            map.insert(code, dst);
                    }
                    if (i >= t.size() || t[i].kind != Token::Close)
                        return false;
                    ++i;
                } else {
                    return false;
                }
            }
        }
    }
    return true;
}

QByteArray WriteCMap(const QMap<uint, QList<char16_t>>& map, int codeDigits)
{
    QByteArray out;
    auto it = map.constBegin();
    while (it != map.constEnd()) {
        QByteArray block;
        int n = 0;
        // Each code is written singly, since a corrected entry can break the steady counting that
        // a range needs. The format allows at most 100 entries in a block.
        for (; it != map.constEnd() && n < 100; ++it, ++n) {
            block += '<' + Hex(it.key(), codeDigits) + "> <";
            for (const char16_t u : it.value())
                block += Hex(u, 4);
            block += ">\n";
        }
        out += QByteArray::number(n) + " beginbfchar\n" + block + "endbfchar\n";
    }
    return out;
}

// The integer written at pos (after blanks); -1 when there is none.
qint64 NumberAt(const QByteArray& s, qsizetype& pos)
{
    // The blanks are passed even when no number follows, so a caller that may still need the old
    // position hands in a copy.
    while (pos < s.size() && IsSpace(s[pos]))
        ++pos;
    const qsizetype start = pos;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9')
        ++pos;
    if (pos == start)
        return -1;
    return s.mid(start, pos - start).toLongLong();
}

// Replaces length bytes at pos, counted in the unedited file.
struct Edit {
    qsizetype pos;
    qsizetype length;
    QByteArray text;
};

} // namespace

QByteArray MendTextMaps(const QByteArray& pdf, const QHash<char16_t, char16_t>& corrections)
{
    if (corrections.isEmpty())
        return pdf;
    // The cross-reference table the file ends with.
    const qsizetype sx = pdf.lastIndexOf("startxref");
    if (sx < 0)
        return pdf;
    qsizetype p = sx + 9;
    const qint64 xref = NumberAt(pdf, p);
    // Only a classic table is handled; a file whose startxref leads to a cross-reference stream is
    // returned as it is.
    if (xref <= 0 || xref >= pdf.size() || !pdf.mid(xref).startsWith("xref"))
        return pdf;
    QHash<int, qint64> offsets;
    QList<qsizetype> entryFields; // where each in-use entry's offset is written
    p = xref + 4;
    for (;;) {
        qsizetype q = p;
        // Each section begins with its first object number and its count. Where no number follows,
        // the sections are over and the trailer must come next.
        const qint64 first = NumberAt(pdf, q);
        if (first < 0)
            break;
        const qint64 count = NumberAt(pdf, q);
        if (count < 0)
            return pdf;
        while (q < pdf.size() && IsSpace(pdf[q]))
            ++q;
        // An entry is exactly 20 bytes: ten digits of offset, a blank, five of generation, a
        // blank, the letter at index 17 and a two-byte line end.
        for (qint64 k = 0; k < count; ++k, q += 20) {
            if (q + 20 > pdf.size())
                return pdf;
            const QByteArray entry = pdf.mid(q, 20);
            bool ok = false;
            const qint64 off = entry.left(10).toLongLong(&ok);
            if (!ok)
                return pdf;
            if (entry[17] == 'n') {
                offsets.insert(int(first + k), off);
                entryFields << q;
            }
        }
        p = q;
    }
    if (!pdf.mid(p).trimmed().startsWith("trailer"))
        return pdf;

    QList<Edit> edits;
    static const QRegularExpression toUnicode(QStringLiteral("/ToUnicode\\s+(\\d+)\\s+0\\s+R"));
    QSet<int> done;
    // Latin-1 gives one character per byte, so the expression can run over binary data.
    const QString latin = QString::fromLatin1(pdf);
    for (auto m = toUnicode.globalMatch(latin); m.hasNext();) {
        const int obj = m.next().captured(1).toInt();
        // Several fonts may share one map; it must be edited once only, or two edits would
        // overlap.
        if (done.contains(obj) || !offsets.contains(obj))
            continue;
        done.insert(obj);
        const qint64 off = offsets.value(obj);
        const QByteArray head = QByteArray::number(obj) + " 0 obj";
        // The pattern can also turn up by chance in compressed data, so the table's offset must
        // really lead to this object.
        if (!pdf.mid(off, head.size()).startsWith(head))
            continue;
        const qsizetype dictStart = pdf.indexOf("<<", off);
        const qsizetype streamAt = pdf.indexOf("stream", off);
        if (dictStart < 0 || streamAt < 0 || dictStart > streamAt)
            continue;
        const QByteArray dict = pdf.mid(dictStart, streamAt - dictStart);
        const qsizetype lengthKey = dict.indexOf("/Length");
        // A compressed map cannot be read as text here and stays as it is.
        if (lengthKey < 0 || dict.contains("/Filter"))
            continue;
        qsizetype lp = dictStart + lengthKey + 7;
        while (lp < pdf.size() && IsSpace(pdf[lp]))
            ++lp;
        qsizetype le = lp;
        const qint64 length = NumberAt(pdf, le);
        if (length < 0)
            continue;
        // An indirect length (n 0 R) is not mended.
        qsizetype after = le;
        if (NumberAt(pdf, after) >= 0)
            continue;
        qsizetype data = streamAt + 6;
        if (pdf.mid(data, 2) == "\r\n")
            data += 2;
        else if (pdf.mid(data, 1) == "\n")
            data += 1;
        else
            continue;
        if (data + length > pdf.size())
            continue;
        qsizetype end = data + length;
        while (end < pdf.size() && IsSpace(pdf[end]))
            ++end;
        // Finding endstream right after the data confirms that the length and the start were read
        // correctly.
        if (!pdf.mid(end, 9).startsWith("endstream"))
            continue;

        const QByteArray cmap = pdf.mid(data, length);
        const qsizetype bodyStart = cmap.indexOf("endcodespacerange");
        const qsizetype bodyEnd = cmap.indexOf("endcmap");
        if (bodyStart < 0 || bodyEnd < bodyStart)
            continue;
        // 17 is the length of endcodespacerange. What stands before this point and from endcmap on
        // is kept; the part between is written anew.
        qsizetype from = bodyStart + 17;
        if (from < cmap.size() && cmap[from] == '\n')
            ++from;
        QMap<uint, QList<char16_t>> map;
        int digits = 4;
        if (!ReadCMap(Tokens(cmap, from, bodyEnd), map, digits))
            continue;
        bool changed = false;
        for (auto it = map.begin(); it != map.end(); ++it) {
            // Destinations of several units, such as ligatures or surrogate pairs, are left alone.
            if (it->size() != 1)
                continue;
            const auto c = corrections.constFind(it->first());
            if (c != corrections.constEnd()) {
                it->first() = *c;
                changed = true;
            }
        }
        if (!changed)
            continue;
        const QByteArray mended = cmap.left(from) + WriteCMap(map, digits) + cmap.mid(bodyEnd);
        // Two edits go together: the digits of the length and the data itself. One without the
        // other would leave the stream unreadable.
        edits.push_back({lp, le - lp, QByteArray::number(mended.size())});
        edits.push_back({data, length, mended});
    }
    if (edits.isEmpty())
        return pdf;
    // The references come in the order they are found, not the order of their objects in the file;
    // the copying below needs rising positions.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.pos < b.pos; });

    // The file with the edits, and where each old position went.
    QByteArray out;
    out.reserve(pdf.size() + 4096);
    QList<std::pair<qsizetype, qsizetype>> shifts; // old position from which on, the shift
    qsizetype at = 0, shift = 0;
    for (const Edit& e : edits) {
        out += pdf.mid(at, e.pos - at);
        out += e.text;
        at = e.pos + e.length;
        // If a length goes from 980 to 1010, its digits add 1 byte and the data 30. What lies
        // behind both moves by 31, so offset 5000 becomes 5031.
        shift += e.text.size() - e.length;
        shifts.push_back({at, shift});
    }
    out += pdf.mid(at);
    auto moved = [&](qint64 old) {
        qint64 s = 0;
        // The shifts are running totals in rising order, so the last one that begins at or before
        // the position counts.
        for (const auto& [from, by] : shifts)
            if (old >= from)
                s = by;
        return old + s;
    };
    for (const qsizetype field : std::as_const(entryFields)) {
        const qint64 old = pdf.mid(field, 10).toLongLong();
        const QByteArray now = QByteArray::number(moved(old)).rightJustified(10, '0');
        // The offset keeps its ten digits, so this replacement moves nothing. The entry itself has
        // moved, hence moved(field), while the old number is read from the original.
        out.replace(moved(field), 10, now);
    }
    // startxref is the last number of the file: its new value may take more digits.
    const qsizetype nsx = moved(sx);
    qsizetype np = nsx + 9;
    while (np < out.size() && IsSpace(out[np]))
        ++np;
    qsizetype ne = np;
    NumberAt(out, ne);
    out.replace(np, ne - np, QByteArray::number(moved(xref)));
    return out;
}

} // namespace detail

} // namespace report
