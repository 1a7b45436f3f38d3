#pragma once
// The text a PDF of the renderer copies and searches as.
//
// Qt's PDF writer gives each glyph of an embedded font, in the font's text
// map (its ToUnicode CMap), the lowest code point the font maps to that
// glyph, not the character drawn. The CJK faces map the Kangxi radicals and
// the radical supplement (U+2E80…U+2FDF) to the glyphs of the ideographs,
// and a font without a tab gives the tab the space's glyph: 日期 第1页 would
// copy as ⽇期 第1⻚, the space as a tab.
//
// While a PdfTextScope is open on a thread, the renderer notes the
// characters it draws with each font; Mend then gives every glyph in the
// file's text maps the character drawn with it. A text map that cannot be
// read is left as it was.
#include "platform/report/Types.h"
#include <QByteArray>
#include <QHash>
#include <QString>
#include <memory>

class QTextLine;

namespace report {

class PdfTextScope {
public:
    PdfTextScope();
    ~PdfTextScope();
    PdfTextScope(const PdfTextScope&) = delete;
    PdfTextScope& operator=(const PdfTextScope&) = delete;

    // The scope open on this thread, nullptr when none.
    static PdfTextScope* Active();
    // Notes the characters of a laid-out line with the fonts that draw them.
    void NoteLine(const QTextLine& line, const QString& text);

    // The code points the written text maps give in place of the drawn
    // characters (wrong → drawn), over every font noted.
    QHash<char16_t, char16_t> Corrections() const;
    // The PDF with its text maps mended.
    QByteArray Mend(const QByteArray& pdf) const;
    // Mends a PDF file in place; fails with the reason when it cannot be
    // read or written (the file is then as it was).
    Outcome MendFile(const QString& path) const;

private:
    struct Data;
    std::unique_ptr<Data> d;
    PdfTextScope* m_outer = nullptr;
};

namespace detail {
// The PDF with each destination code point of its fonts' text maps that
// corrections name replaced by its correction; the PDF as it was when none
// applies or its structure cannot be read (cross-reference table, text map
// streams without a filter).
QByteArray MendTextMaps(const QByteArray& pdf, const QHash<char16_t, char16_t>& corrections);
} // namespace detail

} // namespace report
