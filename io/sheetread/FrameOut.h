/*
 * Serializes sheet names, rows and refusals into tagged binary frames on a C stream. The
 * constructor writes the start mark; after it come name frames, or a width frame and then rows,
 * and an end frame closes the stream. Cells collect in m_row between BeginRow and EndRow, while
 * m_buf holds finished frames until they are flushed. Callers must reach End once, directly or
 * through Refuse, and can ask Ended and Failed afterwards.
 */
#pragma once
// The frames of the sheet reader program (io/SheetFrames.h) as they are
// written: a row is gathered cell by cell and goes out whole.
#include "io/SheetFrames.h"
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace sheetread {

class FrameOut {
public:
    explicit FrameOut(std::FILE* to) : m_to(to) { put(io::frames::kStart, std::strlen(io::frames::kStart)); }

    void SheetName(std::string_view name)
    {
        m_buf.push_back('N');
        text(name);
        flush();
    }
    void Width(std::uint32_t columns, std::string_view sheet)
    {
        m_buf.push_back('W');
        u32(columns);
        text(sheet);
        flush();
    }
    // A row: Begin, its cells, End.
    void BeginRow(std::uint32_t row)
    {
        // Drops whatever an unfinished row had gathered; capacity is kept for the next row.
        m_row.clear();
        m_rowNumber = row;
        m_count = 0;
    }
    void Text(std::uint32_t col, std::string_view s) { cell(col, 's'); textInto(m_row, s); }
    void Number(std::uint32_t col, double v)
    {
        cell(col, 'n');
        char b[8];
        std::memcpy(b, &v, 8);
        m_row.append(b, 8);
    }
    void Bool(std::uint32_t col, bool v) { cell(col, 'b'); m_row.push_back(v ? 1 : 0); }
    void Date(std::uint32_t col, std::string_view iso) { cell(col, 'd'); textInto(m_row, iso); }
    void DateTime(std::uint32_t col, std::string_view iso) { cell(col, 't'); textInto(m_row, iso); }
    void Time(std::uint32_t col, std::string_view iso) { cell(col, 'h'); textInto(m_row, iso); }
    void EndRow()
    {
        // A row without cells leaves no frame, so readers must go by the row number and not count
        // frames.
        if (m_count == 0)
            return;
        m_buf.push_back('R');
        u32(m_rowNumber);
        // The cell count stands ahead of the cells, which is why they wait in m_row until the row
        // is complete.
        u32(m_count);
        m_buf += m_row;
        // Rows go out in blocks of at least 65536 bytes, not one write per row.
        if (m_buf.size() >= 1 << 16)
            flush();
    }
    // Ends the stream as well, so nothing may be written after it. A row still open is lost, but
    // rows already ended go out ahead of the refusal.
    void Refuse(std::uint32_t code, std::string_view why)
    {
        m_buf.push_back('F');
        u32(code);
        text(why);
        End();
    }
    void End()
    {
        m_buf.push_back('E');
        flush();
        std::fflush(m_to);
        m_ended = true;
    }
    bool Ended() const { return m_ended; }
    bool Failed() const { return m_failed; }

private:
    // Text(3, "ab") takes 11 bytes: column 3 in four, 's', length 2 in four, then the two letters.
    void cell(std::uint32_t col, char type)
    {
        ++m_count;
        u32into(m_row, col);
        m_row.push_back(type);
    }
    static void u32into(std::string& out, std::uint32_t v)
    {
        // Lowest byte first on any machine: 258 becomes 2, 1, 0, 0.
        for (int i = 0; i < 4; ++i)
            out.push_back(char((v >> (8 * i)) & 0xff));
    }
    static void textInto(std::string& out, std::string_view s)
    {
        u32into(out, std::uint32_t(s.size()));
        out.append(s.data(), s.size());
    }
    void u32(std::uint32_t v) { u32into(m_buf, v); }
    void text(std::string_view s) { textInto(m_buf, s); }
    void flush()
    {
        put(m_buf.data(), m_buf.size());
        m_buf.clear();
    }
    void put(const char* p, std::size_t n)
    {
        if (n && std::fwrite(p, 1, n, m_to) != n)
            m_failed = true;
    }

    std::FILE* m_to;
    std::string m_buf;
    std::string m_row;
    std::uint32_t m_rowNumber = 0;
    std::uint32_t m_count = 0;
    bool m_ended = false;
    bool m_failed = false;
};

} // namespace sheetread
