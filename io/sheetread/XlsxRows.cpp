// .xlsx through liborcus's zip archive and XML parser: the parts of the
// workbook are found through its relations (relative or absolute targets),
// the shared strings and the number formats of the cell styles are read
// first, then the sheet chosen, whose rows go out one by one as the parser
// meets them. Texts come from shared strings, inline strings (t="inlineStr")
// and the cached results of formulas (t="str"); numbers shown through a date
// or time format come as dates.
#include "io/sheetread/SheetDates.h"
#include "io/sheetread/SheetRead.h"
#include <orcus/sax_parser.hpp>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>
#include <cstdlib>
#include <map>
#include <new>
#include <stdexcept>
#include <vector>

namespace sheetread {

namespace {

// Carries a frame code with its message out of the parser callbacks; run turns it into the
// refusal.
struct Refused : std::runtime_error {
    std::uint32_t code;
    Refused(std::uint32_t c, const std::string& why) : std::runtime_error(why), code(c) {}
};

using Attrs = std::vector<std::pair<std::string, std::string>>;

// Gathers the attributes of the element being opened (the parser gives
// them before the element).
struct AttrCollector {
    // Holds the attributes of one element only. The handlers clear it at the end of start_element,
    // and also after the XML declaration, whose attributes would otherwise stick to the first
    // element.
    Attrs pending;
    void attribute(const orcus::sax::parser_attribute& a)
    {
        std::string name;
        if (!a.ns.empty()) {
            name.assign(a.ns);
            name.push_back(':');
        }
        name.append(a.name);
        pending.emplace_back(std::move(name), std::string(a.value));
    }
    // Compares the full name with its prefix. The pointer leads into pending and is good only
    // until that is cleared.
    const std::string* get(const char* name) const
    {
        for (const auto& [k, v] : pending)
            if (k == name)
                return &v;
        return nullptr;
    }
    // An attribute by its local name, whatever its prefix.
    const std::string* local(const char* name) const
    {
        // Files may choose their own prefix for a namespace, so "r:id" and "rel:id" are both found
        // as "id".
        const std::string_view want(name);
        for (const auto& [k, v] : pending) {
            const std::size_t colon = k.find(':');
            if ((colon == std::string::npos ? std::string_view(k) : std::string_view(k).substr(colon + 1)) == want)
                return &v;
        }
        return nullptr;
    }
};

// Handler must supply the callbacks of the orcus SAX parser. The parser reads straight from buf,
// so the buffer has to stay unchanged until parse returns.
template <typename Handler>
void parseXml(const std::vector<unsigned char>& buf, Handler& h)
{
    orcus::sax_parser<Handler> parser(reinterpret_cast<const char*>(buf.data()), buf.size(), h);
    parser.parse();
}

// Keeps the archive open while its parts are read. m_stream is declared before m_zip because the
// archive works through a pointer to it: the stream must be built first and destroyed last.
class Book {
public:
    explicit Book(const std::string& path) : m_stream(path.c_str()), m_zip(&m_stream) { m_zip.load(); }

    // The part's bytes; false when the archive lacks it.
    bool part(const std::string& name, std::vector<unsigned char>& buf) const
    {
        // Emptied first, so one buffer can serve several parts in turn.
        buf.clear();
        return m_zip.read_file_entry(name, buf);
    }

private:
    orcus::zip_archive_stream_fd m_stream;
    orcus::zip_archive m_zip;
};

// The folder of a part ("xl/workbook.xml" → "xl/").
std::string folderOf(const std::string& part)
{
    const std::size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// A relation's target as a part name: absolute from the archive's root, or
// relative to the source part's folder ("../" going up).
std::string resolve(const std::string& fromFolder, const std::string& target)
{
    // From "xl/", "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", "../docProps/a.xml"
    // becomes "docProps/a.xml", and "/xl/styles.xml" just loses its slash.
    std::string path = !target.empty() && target[0] == '/' ? target.substr(1) : fromFolder + target;
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at <= path.size()) {
        const std::size_t slash = path.find('/', at);
        const std::string seg = path.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
        // Going up from the root changes nothing, so the result stays within the archive's names.
        // Empty segments and "." are dropped, which also takes care of doubled slashes.
        if (seg == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!seg.empty() && seg != ".") {
            parts.push_back(seg);
        }
        if (slash == std::string::npos)
            break;
        at = slash + 1;
    }
    std::string out;
    for (const std::string& p : parts) {
        if (!out.empty())
            out.push_back('/');
        out += p;
    }
    return out;
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". An empty part gives "_rels/.rels", the
// relations of the package itself.
std::string relsOf(const std::string& part)
{
    const std::size_t slash = part.rfind('/');
    if (slash == std::string::npos)
        return "_rels/" + part + ".rels";
    return part.substr(0, slash + 1) + "_rels/" + part.substr(slash + 1) + ".rels";
}

struct Relation {
    std::string type;   // the last word of the relation type ("worksheet")
    std::string target; // the part name
};

// Collects a part's relations by identifier. folder must be set before parsing, because targets
// are resolved as the elements arrive.
struct RelsHandler : AttrCollector {
    std::string folder;
    std::map<std::string, Relation> byId;
    void doctype(const orcus::sax::doctype_declaration&) {}
    void start_declaration(std::string_view) {}
    void end_declaration(std::string_view) { pending.clear(); }
    void characters(std::string_view, bool) {}
    void end_element(const orcus::sax::parser_element&) {}
    void start_element(const orcus::sax::parser_element& e)
    {
        if (e.name == "Relationship") {
            const std::string* id = get("Id");
            const std::string* type = get("Type");
            const std::string* target = get("Target");
            const std::string* mode = get("TargetMode");
            // An external target lies outside the archive and names no part, so it is skipped, as
            // is a relation that lacks one of the three attributes.
            if (id && type && target && !(mode && *mode == "External")) {
                // Only the last word of the type is kept, since the address before it differs
                // between variants of the format.
                const std::size_t slash = type->rfind('/');
                byId[*id] = {slash == std::string::npos ? *type : type->substr(slash + 1), resolve(folder, *target)};
            }
        }
        pending.clear();
    }
};

std::map<std::string, Relation> readRels(const Book& book, const std::string& part)
{
    std::vector<unsigned char> buf;
    RelsHandler h;
    h.folder = folderOf(part);
    // A part without relations is no error; the map just stays empty.
    if (book.part(relsOf(part), buf))
        parseXml(buf, h);
    return std::move(h.byId);
}

// A sheet as the workbook lists it; rid leads through the workbook's relations to the part with
// its cells.
struct SheetEntry {
    std::string name;
    std::string rid;
};

// Collects the sheets in the order of the workbook part, which decides what the first sheet is,
// and the flag for the date system.
struct WorkbookHandler : AttrCollector {
    std::vector<SheetEntry> sheets;
    bool date1904 = false;
    void doctype(const orcus::sax::doctype_declaration&) {}
    void start_declaration(std::string_view) {}
    void end_declaration(std::string_view) { pending.clear(); }
    void characters(std::string_view, bool) {}
    void end_element(const orcus::sax::parser_element&) {}
    void start_element(const orcus::sax::parser_element& e)
    {
        if (e.name == "sheet") {
            const std::string* name = get("name");
            const std::string* rid = local("id");
            if (name && rid)
                sheets.push_back({*name, *rid});
        } else if (e.name == "workbookPr") {
            if (const std::string* v = get("date1904"))
                date1904 = *v == "1" || *v == "true";
        }
        pending.clear();
    }
};

// The shared strings: the texts of each <si>, runs joined, phonetic runs
// (<rPh>) left out.
struct StringsHandler : AttrCollector {
    std::vector<std::string> strings;
    std::string current;
    bool inT = false;
    int phonetic = 0;
    void doctype(const orcus::sax::doctype_declaration&) {}
    void start_declaration(std::string_view) {}
    void end_declaration(std::string_view) { pending.clear(); }
    void start_element(const orcus::sax::parser_element& e)
    {
        // One <si> may hold several <t> runs, so the text is emptied here and not at each <t>.
        if (e.name == "si")
            current.clear();
        else if (e.name == "rPh")
            ++phonetic;
        else if (e.name == "t")
            inT = true;
        pending.clear();
    }
    void end_element(const orcus::sax::parser_element& e)
    {
        // An empty string is stored too: cells refer to strings by position, and leaving one out
        // would shift those after it.
        if (e.name == "si")
            strings.push_back(current);
        else if (e.name == "rPh")
            --phonetic;
        else if (e.name == "t")
            inT = false;
    }
    void characters(std::string_view v, bool)
    {
        // The text of a run can arrive in pieces, so it is appended. A counter is enough to tell
        // whether an <rPh> is open.
        if (inT && phonetic == 0)
            current.append(v);
    }
};

// The number formats: the codes of <numFmts> and the format of each cell
// style (<cellXfs>), as date kinds by style index.
struct StylesHandler : AttrCollector {
    std::map<std::size_t, std::string> codes;
    std::vector<std::size_t> xfFormats;
    // <xf> also occurs under <cellStyleXfs>, but a cell's style number counts only those in
    // <cellXfs>.
    bool inCellXfs = false;
    void doctype(const orcus::sax::doctype_declaration&) {}
    void start_declaration(std::string_view) {}
    void end_declaration(std::string_view) { pending.clear(); }
    void characters(std::string_view, bool) {}
    void start_element(const orcus::sax::parser_element& e)
    {
        if (e.name == "numFmt") {
            const std::string* id = get("numFmtId");
            const std::string* code = get("formatCode");
            // If an identifier is defined twice, the later code replaces the earlier one.
            if (id && code)
                codes[std::strtoul(id->c_str(), nullptr, 10)] = *code;
        } else if (e.name == "cellXfs") {
            inCellXfs = true;
        } else if (e.name == "xf" && inCellXfs) {
            const std::string* id = get("numFmtId");
            // An <xf> without a format still takes its place with format 0, so the positions stay
            // those the cells use.
            xfFormats.push_back(id ? std::strtoul(id->c_str(), nullptr, 10) : 0);
        }
        pending.clear();
    }
    void end_element(const orcus::sax::parser_element& e)
    {
        if (e.name == "cellXfs")
            inCellXfs = false;
    }
    std::vector<DateKind> kinds() const
    {
        std::vector<DateKind> out;
        out.reserve(xfFormats.size());
        for (std::size_t id : xfFormats) {
            // A code from the file takes precedence; without one, the empty view makes
            // DateKindOfFormat go by the built-in identifier.
            auto it = codes.find(id);
            out.push_back(DateKindOfFormat(id, it == codes.end() ? std::string_view() : std::string_view(it->second)));
        }
        return out;
    }
};

// "BC12" → column 55 (1-based) and row 12; false when it is no reference.
bool parseRef(std::string_view ref, std::uint32_t& col, std::uint32_t& row)
{
    std::size_t i = 0;
    std::uint64_t c = 0, r = 0;
    // Base 26 with A as 1: B is 2, and C makes 2 * 26 + 3 = 55. At most four letters are taken; a
    // fifth fails the digit test below.
    while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z' && i < 4)
        c = c * 26 + std::uint64_t(ref[i++] - 'A' + 1);
    if (c == 0 || i == ref.size())
        return false;
    for (; i < ref.size(); ++i) {
        // Stopping once r has passed the row limit keeps a long run of digits from overflowing it.
        if (ref[i] < '0' || ref[i] > '9' || r > io::frames::kMaxRows)
            return false;
        r = r * 10 + std::uint64_t(ref[i] - '0');
    }
    // A well-formed reference outside the limits is thrown as too large, so it is told apart from
    // a malformed one, which gives false. col and row are written only on success.
    if (c > io::frames::kMaxColumns || r == 0 || r > io::frames::kMaxRows)
        throw Refused(io::frames::TooLarge, "beyond 1048576 rows or 16384 columns");
    col = std::uint32_t(c);
    row = std::uint32_t(r);
    return true;
}

// The sheet's cells, row by row out.
struct SheetHandler : AttrCollector {
    // These three are borrowed: run must set them before parsing, and what they point to must
    // outlive it.
    FrameOut* out = nullptr;
    const std::vector<std::string>* strings = nullptr;
    const std::vector<DateKind>* kinds = nullptr;
    bool date1904 = false;

    // lastRow and lastCol hold the last position seen, so that elements without a reference can
    // continue from it and order can be checked.
    std::uint32_t row = 0, lastRow = 0;
    std::uint32_t col = 0, lastCol = 0;
    std::string type;
    std::size_t style = 0;
    std::string value;   // of <v>
    std::string inline_; // of <is>
    bool inV = false, inIs = false, inT = false;
    int phonetic = 0;
    bool rowOpen = false;

    void doctype(const orcus::sax::doctype_declaration&) {}
    void start_declaration(std::string_view) {}
    void end_declaration(std::string_view) { pending.clear(); }
    void start_element(const orcus::sax::parser_element& e)
    {
        if (e.name == "row") {
            // The number is optional: a row without one after row 7 is row 8.
            std::uint32_t r = lastRow + 1;
            if (const std::string* rs = get("r")) {
                const unsigned long v = std::strtoul(rs->c_str(), nullptr, 10);
                if (v == 0 || v > io::frames::kMaxRows)
                    throw Refused(io::frames::TooLarge, "beyond 1048576 rows");
                r = std::uint32_t(v);
            }
            // Rows must ascend strictly, because they are written as they are met and cannot be
            // sorted or joined afterwards.
            if (r <= lastRow)
                throw Refused(io::frames::Damaged, "rows out of order");
            row = lastRow = r;
            // Column order starts afresh with each row.
            lastCol = 0;
            out->BeginRow(row);
            rowOpen = true;
        } else if (e.name == "c") {
            // A cell without a reference takes the next column of the open row. One with a
            // reference must name that same row and a column further right.
            std::uint32_t c = lastCol + 1, r = row;
            if (const std::string* ref = get("r"))
                if (!parseRef(*ref, c, r))
                    throw Refused(io::frames::Damaged, "bad cell reference");
            if (!rowOpen || r != row || c <= lastCol)
                throw Refused(io::frames::Damaged, "cells out of order");
            col = lastCol = c;
            const std::string* t = get("t");
            type = t ? *t : std::string();
            const std::string* s = get("s");
            style = s ? std::strtoul(s->c_str(), nullptr, 10) : 0;
            // Cleared at the start because a cell may have neither <v> nor <is> and would
            // otherwise repeat the text of the one before.
            value.clear();
            inline_.clear();
        } else if (e.name == "v") {
            inV = true;
        } else if (e.name == "is") {
            inIs = true;
        } else if (e.name == "t" && inIs) {
            inT = true;
        } else if (e.name == "rPh") {
            ++phonetic;
        }
        pending.clear();
    }
    void characters(std::string_view v, bool)
    {
        // Characters outside <v> and <t>, such as a formula's text, are ignored. Pieces are
        // appended because the parser may split a text.
        if (inV)
            value.append(v);
        else if (inT && phonetic == 0)
            inline_.append(v);
    }
    void end_element(const orcus::sax::parser_element& e)
    {
        if (e.name == "v") {
            inV = false;
        } else if (e.name == "t") {
            inT = false;
        } else if (e.name == "is") {
            inIs = false;
        } else if (e.name == "rPh") {
            --phonetic;
        } else if (e.name == "c") {
            // The value comes after the cell's attributes, so the cell can be written only at its
            // end tag.
            cell();
        } else if (e.name == "row") {
            out->EndRow();
            rowOpen = false;
        }
    }

    // Writes the gathered cell by its type attribute. An empty value writes nothing, so the row's
    // cell count covers only cells with content.
    void cell()
    {
        if (type == "s") {
            if (value.empty())
                return;
            // The value is a position in the shared strings, counted from 0. With no shared
            // strings part the list is empty, and any such position is refused.
            const unsigned long i = std::strtoul(value.c_str(), nullptr, 10);
            if (i >= strings->size())
                throw Refused(io::frames::Damaged, "shared string out of range");
            if (!(*strings)[i].empty())
                out->Text(col, (*strings)[i]);
        } else if (type == "inlineStr") {
            if (!inline_.empty())
                out->Text(col, inline_);
        } else if (type == "str" || type == "e") {
            if (!value.empty())
                out->Text(col, value);
        } else if (type == "b") {
            if (!value.empty())
                out->Bool(col, value == "1" || value == "true");
        } else if (type == "d") {
            // An ISO 8601 date or date and time.
            if (value.size() >= 10) {
                std::string iso = value.substr(0, 10);
                // "2024-03-05T14:30:00" gives a date and time; with "T00:00:00", or without a
                // time, only the date goes out.
                if (value.size() >= 19 && value[10] == 'T' && value.compare(11, 8, "00:00:00") != 0) {
                    out->DateTime(col, iso + " " + value.substr(11, 8));
                } else {
                    out->Date(col, iso);
                }
            }
        } else {
            if (value.empty())
                return;
            char* end = nullptr;
            const double v = std::strtod(value.c_str(), &end);
            // Nothing could be read as a number, so the text is passed on rather than lost.
            if (end == value.c_str()) {
                out->Text(col, value);
                return;
            }
            // A style number outside the list, as when the workbook has no styles part, means a
            // plain number.
            const DateKind kind = style < kinds->size() ? (*kinds)[style] : DateKind::None;
            // The length of the text decides the frame, not the kind, because a time of a day or
            // more comes back with its date. Serial 45000 in a date style gives "2023-03-15",
            // which has 10 characters.
            const std::string iso = SerialText(v, kind, date1904);
            if (iso.empty())
                out->Number(col, v);
            else if (iso.size() == 10)
                out->Date(col, iso);
            else if (iso.size() == 8)
                out->Time(col, iso);
            else
                out->DateTime(col, iso);
        }
    }
};

struct Workbook {
    std::string part;
    std::vector<SheetEntry> sheets; // worksheets only
    std::map<std::string, Relation> rels;
    bool date1904 = false;
};

// Finds the workbook part through the package relations, falls back to the usual name, and gathers
// what run needs to choose a sheet.
Workbook openWorkbook(const Book& book)
{
    Workbook wb;
    for (const auto& [id, rel] : readRels(book, "")) {
        (void)id;
        if (rel.type == "officeDocument") {
            wb.part = rel.target;
            break;
        }
    }
    if (wb.part.empty())
        wb.part = "xl/workbook.xml";
    std::vector<unsigned char> buf;
    if (!book.part(wb.part, buf))
        throw Refused(io::frames::Damaged, "no workbook part");
    WorkbookHandler h;
    parseXml(buf, h);
    wb.date1904 = h.date1904;
    wb.rels = readRels(book, wb.part);
    for (const SheetEntry& s : h.sheets) {
        // Chart sheets and the like appear in the same list but have no cells to read. Entries
        // without a known relation are dropped as well.
        auto it = wb.rels.find(s.rid);
        if (it != wb.rels.end() && it->second.type == "worksheet")
            wb.sheets.push_back(s);
    }
    return wb;
}

// Serves both listing and reading. Failures arrive here as exceptions and leave as one refusal, so
// the stream is ended on either path.
void run(const std::string& path, const std::string& sheet, FrameOut& out, bool listOnly)
{
    try {
        Book book(path);
        const Workbook wb = openWorkbook(book);
        if (wb.sheets.empty())
            throw Refused(io::frames::NoSheets, "no worksheets");
        if (listOnly) {
            for (const SheetEntry& s : wb.sheets)
                out.SheetName(s.name);
            out.End();
            return;
        }
        // An empty name takes the first worksheet; otherwise the first exact match is kept,
        // because chosen is tested before the comparison.
        const SheetEntry* chosen = sheet.empty() ? &wb.sheets.front() : nullptr;
        for (const SheetEntry& s : wb.sheets)
            if (!chosen && s.name == sheet)
                chosen = &s;
        if (!chosen)
            throw Refused(io::frames::NoSuchSheet, sheet);

        std::vector<std::string> strings;
        std::vector<DateKind> kinds;
        std::vector<unsigned char> buf;
        // Strings and styles must be complete before the sheet is parsed, since its cells refer to
        // them by position. Their order among themselves does not matter, and a workbook may lack
        // either.
        for (const auto& [id, rel] : wb.rels) {
            (void)id;
            if (rel.type == "sharedStrings" && book.part(rel.target, buf)) {
                StringsHandler h;
                parseXml(buf, h);
                strings = std::move(h.strings);
            } else if (rel.type == "styles" && book.part(rel.target, buf)) {
                StylesHandler h;
                parseXml(buf, h);
                kinds = h.kinds();
            }
        }
        // at() finds its entry here because openWorkbook kept only sheets whose rid is in rels.
        if (!book.part(wb.rels.at(chosen->rid).target, buf))
            throw Refused(io::frames::Damaged, "no sheet part");
        // The number of columns is not worked out before the rows go out, so the width is given as
        // 0.
        out.Width(0, chosen->name);
        SheetHandler h;
        h.out = &out;
        h.strings = &strings;
        h.kinds = &kinds;
        h.date1904 = wb.date1904;
        parseXml(buf, h);
        out.End();
    } catch (const Refused& r) {
        // Refused and bad_alloc both derive from std::exception, so they must be caught ahead of
        // it to keep their own codes. Rows written before the failure stay in the stream ahead of
        // the refusal.
        out.Refuse(r.code, r.what());
    } catch (const std::bad_alloc&) {
        out.Refuse(io::frames::OutOfMemory, "out of memory");
    } catch (const std::exception& e) {
        out.Refuse(io::frames::Damaged, e.what());
    }
}

} // namespace

void ListXlsx(const std::string& path, FrameOut& out) { run(path, {}, out, true); }
void ReadXlsx(const std::string& path, const std::string& sheet, FrameOut& out) { run(path, sheet, out, false); }

} // namespace sheetread
