/*
 * Turns a Sheet into indented JSON text and back, and loads and saves that text as a UTF-8 file.
 * Writing leaves out much that equals a default, and reading fills the gaps with fallback values,
 * so the two sides have to agree on them. Reading goes through one Reader that remembers the first
 * fault while parsing carries on with harmless substitutes. The sheet is built in a local object
 * and handed to the caller at the very end, so a failed read leaves the caller's sheet as it was.
 */
#include "platform/report/TabFormat.h"
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace report {

namespace {

// Written by ToTabText and compared exactly by FromTabText; a changed value would make the files
// saved so far unreadable.
const QString kFormat = QStringLiteral("velbo-report-sheet");

// Opaque red gives "#ff0000", red with alpha 128 gives "#80ff0000". An invalid colour gives an
// empty text, which Reader::color turns back into an invalid colour.
QString colorText(const QColor& c) { return c.isValid() ? c.name(c.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb) : QString(); }

// Compares with a default CellStyle and writes the differences. Reader::style supplies its own
// fallback for a key left out, so a default changed in CellStyle has to be matched there.
QJsonObject styleJson(const CellStyle& s)
{
    const CellStyle d;
    QJsonObject o;
    if (s.fontName != d.fontName) o[QStringLiteral("font")] = s.fontName;
    if (s.fontSize != d.fontSize) o[QStringLiteral("size")] = s.fontSize;
    if (s.bold) o[QStringLiteral("bold")] = true;
    if (s.italic) o[QStringLiteral("italic")] = true;
    if (s.underline) o[QStringLiteral("underline")] = true;
    if (s.hAlign != d.hAlign) o[QStringLiteral("hAlign")] = s.hAlign;
    if (s.vAlign != d.vAlign) o[QStringLiteral("vAlign")] = s.vAlign;
    if (s.wrap) o[QStringLiteral("wrap")] = true;
    if (s.numberStyle != d.numberStyle) o[QStringLiteral("numberStyle")] = s.numberStyle;
    if (s.decimals != d.decimals) o[QStringLiteral("decimals")] = s.decimals;
    if (s.textColor.isValid()) o[QStringLiteral("color")] = colorText(s.textColor);
    if (s.backColor.isValid()) o[QStringLiteral("back")] = colorText(s.backColor);
    if (s.cellType != d.cellType) o[QStringLiteral("type")] = s.cellType;
    return o;
}

// The length of the array tells whether the edge has its own colour: [2] is a style alone,
// [2,"#ff0000"] a style with red.
QJsonValue edgeJson(const Edge& e)
{
    QJsonArray a{e.style};
    if (e.color.isValid())
        a.append(colorText(e.color));
    return a;
}

// Wraps the value in an object with a single key that names its type, since plain JSON could not
// tell a date from a text. Types are widened on the way: the integer types come back as a 64-bit
// integer, a float as a double and a date as a date with time at the start of that day.
QJsonValue valueJson(const QVariant& v)
{
    QJsonObject o;
    switch (v.typeId()) {
    case QMetaType::Bool: o[QStringLiteral("bool")] = v.toBool(); break;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort:
        // Written as text because JSON numbers are read as doubles, which are exact for whole
        // numbers up to 2^53; 9007199254740993 would come back as 9007199254740992.
        o[QStringLiteral("int")] = QString::number(v.toLongLong());
        break;
    case QMetaType::Double: case QMetaType::Float: o[QStringLiteral("number")] = v.toDouble(); break;
    case QMetaType::QDateTime: o[QStringLiteral("date")] = v.toDateTime().toString(Qt::ISODateWithMs); break;
    case QMetaType::QDate: o[QStringLiteral("date")] = v.toDate().startOfDay().toString(Qt::ISODateWithMs); break;
    default:
        if (v.isNull())
            o[QStringLiteral("null")] = true;
        else
            o[QStringLiteral("text")] = v.toString();
        break;
    }
    return o;
}

// The order is first row, first column, last row, last column: rows 2 to 3 of columns 1 to 4 give
// [2,1,3,4]. Reader::range expects the same order.
QJsonArray rangeJson(const Range& r) { return {r.row1, r.col1, r.row2, r.col2}; }

// ---- reading, with the first fault remembered

struct Reader {
    // Empty as long as nothing wrong was met; FromTabText tests it to decide whether to go on.
    QString fault;

    // Later faults are dropped because they may just follow from the first. In a range whose last
    // row is too large, integer returns 0 for it, and the range then looks reversed as well.
    void bad(const QString& what)
    {
        if (fault.isEmpty())
            fault = what;
    }
    // A missing or null value gives dflt without a fault; a wrong one gives dflt and a fault. The
    // limits are inclusive and are not applied to dflt itself, so a caller with a lower limit of 1
    // can still receive 0.
    int integer(const QJsonValue& v, const QString& what, int lo, int hi, int dflt = 0)
    {
        if (v.isUndefined() || v.isNull())
            return dflt;
        // The trip through qint64 drops a fraction: 3.5 becomes 3 and no longer matches, while 3.0
        // passes as a whole number.
        if (!v.isDouble() || v.toDouble() != double(qint64(v.toDouble()))) {
            bad(what + QStringLiteral("不是整数"));
            return dflt;
        }
        // The limits are tested in 64 bits, so 3000000000 is refused as out of range before the
        // narrowing to int could change it.
        const qint64 n = qint64(v.toDouble());
        if (n < lo || n > hi) {
            bad(what + QStringLiteral("超出范围"));
            return dflt;
        }
        return int(n);
    }
    double number(const QJsonValue& v, const QString& what, double dflt = 0)
    {
        if (v.isUndefined() || v.isNull())
            return dflt;
        if (!v.isDouble()) {
            bad(what + QStringLiteral("不是数字"));
            return dflt;
        }
        return v.toDouble();
    }
    QString text(const QJsonValue& v, const QString& what)
    {
        if (v.isUndefined() || v.isNull())
            return {};
        if (!v.isString()) {
            bad(what + QStringLiteral("不是文字"));
            return {};
        }
        return v.toString();
    }
    // Missing means false, which fits styleJson: it writes its flags when they are true.
    bool flag(const QJsonValue& v, const QString& what)
    {
        if (v.isUndefined() || v.isNull())
            return false;
        if (!v.isBool()) {
            bad(what + QStringLiteral("不是真假值"));
            return false;
        }
        return v.toBool();
    }
    // An empty or missing text means no colour and is no fault. If the value is not a text, the
    // call to text has already recorded that.
    QColor color(const QJsonValue& v, const QString& what)
    {
        const QString t = text(v, what);
        if (t.isEmpty())
            return {};
        const QColor c = QColor::fromString(t);
        if (!c.isValid())
            bad(what + QStringLiteral("不是颜色"));
        return c;
    }
    // Unlike the other readers, this one has no default: a missing range is a fault. On a fault
    // the result may hold zeros or be reversed, so the caller has to look at fault before using
    // it. A single cell such as [2,3,2,3] is valid.
    Range range(const QJsonValue& v, const QString& what, int rows, int cols)
    {
        const QJsonArray a = v.toArray();
        if (!v.isArray() || a.size() != 4) {
            bad(what + QStringLiteral("应为四个数"));
            return {};
        }
        Range r(integer(a[0], what, 1, rows), integer(a[1], what, 1, cols), integer(a[2], what, 1, rows),
                integer(a[3], what, 1, cols));
        if (r.row2 < r.row1 || r.col2 < r.col1)
            bad(what + QStringLiteral("首尾颠倒"));
        return r;
    }
    CellStyle style(const QJsonValue& v, const QString& what)
    {
        CellStyle s;
        if (!v.isObject()) {
            bad(what + QStringLiteral("不是对象"));
            return s;
        }
        const QJsonObject o = v.toObject();
        s.fontName = text(o[QStringLiteral("font")], what);
        s.fontSize = number(o[QStringLiteral("size")], what);
        s.bold = flag(o[QStringLiteral("bold")], what);
        s.italic = flag(o[QStringLiteral("italic")], what);
        s.underline = flag(o[QStringLiteral("underline")], what);
        // The alignments pass CellStyle's own default as the fallback, since that is the value
        // styleJson leaves out.
        s.hAlign = integer(o[QStringLiteral("hAlign")], what, alAuto, alFar, CellStyle().hAlign);
        s.vAlign = integer(o[QStringLiteral("vAlign")], what, alAuto, alFar, CellStyle().vAlign);
        s.wrap = flag(o[QStringLiteral("wrap")], what);
        s.numberStyle = integer(o[QStringLiteral("numberStyle")], what, 0, 99);
        s.decimals = integer(o[QStringLiteral("decimals")], what, 0, 10);
        s.textColor = color(o[QStringLiteral("color")], what);
        s.backColor = color(o[QStringLiteral("back")], what);
        s.cellType = integer(o[QStringLiteral("type")], what, ctNormal, ctFinance);
        return s;
    }
    // A missing edge is a default Edge, because ToTabText leaves out edges that are not set. An
    // explicit null is not taken as missing and counts as a fault.
    Edge edge(const QJsonValue& v, const QString& what)
    {
        Edge e;
        if (v.isUndefined())
            return e;
        const QJsonArray a = v.toArray();
        if (!v.isArray() || a.isEmpty() || a.size() > 2) {
            bad(what + QStringLiteral("格式不对"));
            return e;
        }
        e.style = integer(a[0], what, lsNone, lsDashDotDot, lsNone);
        if (a.size() == 2)
            e.color = color(a[1], what);
        return e;
    }
    // The counterpart of valueJson. A missing value gives an invalid QVariant, meaning the cell
    // has none; an object with no key or with two is refused, as its type would be unclear.
    QVariant value(const QJsonValue& v, const QString& what)
    {
        if (v.isUndefined())
            return {};
        const QJsonObject o = v.toObject();
        if (!v.isObject() || o.size() != 1) {
            bad(what + QStringLiteral("格式不对"));
            return {};
        }
        const QString k = o.begin().key();
        const QJsonValue x = o.begin().value();
        if (k == QLatin1String("text"))
            return text(x, what);
        if (k == QLatin1String("number"))
            return number(x, what);
        if (k == QLatin1String("bool"))
            return flag(x, what);
        // A null variant that still has a type is valid, so ToTabText writes it as null again. An
        // empty QVariant would be skipped there, and the difference would be lost on the next
        // save.
        if (k == QLatin1String("null"))
            return QVariant(QMetaType(QMetaType::QString));
        if (k == QLatin1String("int")) {
            bool ok = false;
            // The digits have to be in quotes: {"int":"5"} is read, {"int":5} is refused. In the
            // second case text records its fault first, and that is the one kept.
            const qlonglong n = text(x, what).toLongLong(&ok);
            if (!ok)
                bad(what + QStringLiteral("不是整数"));
            return n;
        }
        if (k == QLatin1String("date")) {
            const QDateTime t = QDateTime::fromString(text(x, what), Qt::ISODateWithMs);
            if (!t.isValid())
                bad(what + QStringLiteral("不是日期"));
            return t;
        }
        // An unknown type is refused instead of being dropped, so that no cell loses its value
        // silently.
        bad(what + QStringLiteral("类型不明"));
        return {};
    }
};

} // namespace

// QJsonObject keeps its keys sorted, so the order of the assignments below does not show in the
// text. The order inside arrays does count, as the reader goes by position there.
QString ToTabText(const Sheet& s)
{
    QJsonObject root;
    root[QStringLiteral("format")] = kFormat;
    root[QStringLiteral("version")] = TabFormatVersion;
    root[QStringLiteral("rows")] = s.Rows();
    root[QStringLiteral("cols")] = s.Cols();
    root[QStringLiteral("templateMark")] = s.TemplateMark();
    root[QStringLiteral("font")] = QJsonObject{{QStringLiteral("name"), s.DefaultFontName()},
                                               {QStringLiteral("size"), s.DefaultFontSize()}};
    root[QStringLiteral("defaultRowHeight")] = s.DefaultRowHeight();
    root[QStringLiteral("defaultColWidth")] = s.DefaultColWidth();

    QJsonObject layout;
    layout[QStringLiteral("fixedRows")] = s.FixedRows();
    layout[QStringLiteral("detailRowsPerPage")] = s.DetailRowsPerPage();
    layout[QStringLiteral("footerRows")] = s.FooterRows();
    layout[QStringLiteral("preFooterRows")] = s.PreFooterRows();
    root[QStringLiteral("layout")] = layout;

    QJsonObject binding;
    binding[QStringLiteral("detailFirstRow")] = s.DetailFirstRow();
    binding[QStringLiteral("detailRowCount")] = s.DetailRowCount();
    binding[QStringLiteral("groupField")] = s.GroupField();
    binding[QStringLiteral("masterField")] = s.MasterField();
    binding[QStringLiteral("detailField")] = s.DetailField();
    root[QStringLiteral("binding")] = binding;

    const PageSetup p = s.Page();
    root[QStringLiteral("page")] = QJsonObject{
        {QStringLiteral("paper"), p.paper},
        {QStringLiteral("width"), p.paperWidth},
        {QStringLiteral("height"), p.paperHeight},
        {QStringLiteral("landscape"), p.landscape},
        {QStringLiteral("margins"), QJsonArray{p.marginLeft, p.marginTop, p.marginRight, p.marginBottom}},
        {QStringLiteral("centerHorizontally"), p.centerHorizontally},
    };

    // The keys are row and column numbers counted from 1, written as text. With a default height
    // of 24, a single row 3 of height 40 gives {"3":40}, and the other rows follow the default.
    QJsonObject heights, widths;
    for (int r = 1; r <= s.Rows(); ++r)
        if (s.RowHeight(r) != s.DefaultRowHeight())
            heights[QString::number(r)] = s.RowHeight(r);
    for (int c = 1; c <= s.Cols(); ++c)
        if (s.ColWidth(c) != s.DefaultColWidth())
            widths[QString::number(c)] = s.ColWidth(c);
    root[QStringLiteral("rowHeights")] = heights;
    root[QStringLiteral("colWidths")] = widths;

    // Cells with equal styles share one entry here and store its index. Three cells with styles A,
    // B, A fill the list with A, B and get the indexes 0, 1, 0.
    QList<CellStyle> styles;
    QJsonArray cells;
    for (int r = 1; r <= s.Rows(); ++r)
        for (int c = 1; c <= s.Cols(); ++c) {
            const Cell& cell = s.At(r, c);
            // A cell equal to an empty one is left out; the reader's new Sheet is expected to hold
            // it already.
            if (cell == Cell{})
                continue;
            QJsonObject o{{QStringLiteral("r"), r}, {QStringLiteral("c"), c}};
            if (!cell.text.isEmpty()) o[QStringLiteral("text")] = cell.text;
            if (cell.value.isValid()) o[QStringLiteral("value")] = valueJson(cell.value);
            if (cell.userValue != 0) o[QStringLiteral("userValue")] = cell.userValue;
            if (!cell.userString.isEmpty()) o[QStringLiteral("userString")] = cell.userString;
            // No style key means the default style, so the default takes no place in the list.
            if (!(cell.style == CellStyle{})) {
                int i = int(styles.indexOf(cell.style));
                if (i < 0) {
                    i = int(styles.size());
                    styles << cell.style;
                }
                o[QStringLiteral("style")] = i;
            }
            const Borders& b = cell.borders;
            if (!b.IsEmpty()) {
                QJsonObject bo;
                if (b.left.IsSet()) bo[QStringLiteral("left")] = edgeJson(b.left);
                if (b.top.IsSet()) bo[QStringLiteral("top")] = edgeJson(b.top);
                if (b.right.IsSet()) bo[QStringLiteral("right")] = edgeJson(b.right);
                if (b.bottom.IsSet()) bo[QStringLiteral("bottom")] = edgeJson(b.bottom);
                o[QStringLiteral("borders")] = bo;
            }
            cells.append(o);
        }
    // The list is complete only after the loop over the cells. Its order has to stay as it is,
    // because the cells already hold their indexes.
    QJsonArray styleArr;
    for (const CellStyle& st : styles)
        styleArr.append(styleJson(st));
    root[QStringLiteral("styles")] = styleArr;
    root[QStringLiteral("cells")] = cells;

    QJsonArray merges;
    for (const Range& m : s.Merges())
        merges.append(rangeJson(m));
    root[QStringLiteral("merges")] = merges;

    QJsonArray pics;
    for (const Picture& pic : s.Pictures()) {
        // The cell range is written for both kinds of picture, as the reader demands it. Position
        // and size are added for a picture that is not in a cell; for the others they are read
        // back as 0.
        QJsonObject o{{QStringLiteral("inCell"), pic.inCell}, {QStringLiteral("cells"), rangeJson(pic.cells)}};
        if (!pic.inCell) {
            o[QStringLiteral("x")] = pic.x;
            o[QStringLiteral("y")] = pic.y;
            o[QStringLiteral("width")] = pic.width;
            o[QStringLiteral("height")] = pic.height;
        }
        // JSON has no binary type, so the picture's bytes go in as base64 text.
        o[QStringLiteral("data")] = QString::fromLatin1(pic.data.toBase64());
        pics.append(o);
    }
    root[QStringLiteral("pictures")] = pics;
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
}

// Returns an empty text when the size is acceptable. The division comes before the product so that
// huge numbers cannot overflow it, and rows > 0 guards against dividing by zero. If the limit were
// 100, 7 rows would allow 100 / 7 = 14 columns, and 15 would be refused without multiplying.
QString SheetSizeFault(qint64 rows, qint64 cols)
{
    if (rows < 0 || cols < 0 || (rows > 0 && cols > MaxSheetCells / rows) || rows * cols > MaxSheetCells)
        return QStringLiteral("表格太大：%1行%2列，一张表最多%3个单元格").arg(rows).arg(cols).arg(MaxSheetCells);
    return {};
}

// Parts are read in the order they depend on each other: the size first, then styles before cells
// and merges before fixed rows. Format, version and size faults end the call at once; the later
// ones are collected in the Reader and reported at the end.
Outcome FromTabText(const QString& text, Sheet& out)
{
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &pe);
    if (pe.error != QJsonParseError::NoError || !doc.isObject())
        return Outcome::Fail(QStringLiteral("报表格式文字无法读取：") + pe.errorString());
    const QJsonObject root = doc.object();
    if (root[QStringLiteral("format")].toString() != kFormat)
        return Outcome::Fail(QStringLiteral("不是报表格式文件"));
    // A version that is missing or is not a whole number becomes 0 and is refused with the
    // versions above TabFormatVersion. The message quotes the value as it stands in the text.
    const int version = root[QStringLiteral("version")].toInt(0);
    if (version < 1 || version > TabFormatVersion)
        return Outcome::Fail(QStringLiteral("报表格式版本%1不受支持").arg(root[QStringLiteral("version")].toVariant().toString()));

    Reader rd;
    const int rows = rd.integer(root[QStringLiteral("rows")], QStringLiteral("行数"), 0, 1000000);
    const int cols = rd.integer(root[QStringLiteral("cols")], QStringLiteral("列数"), 0, 16384);
    // Stops here because the sheet is created from these two numbers and later checks use them as
    // limits.
    if (!rd.fault.isEmpty())
        return Outcome::Fail(rd.fault);
    if (const QString big = SheetSizeFault(rows, cols); !big.isEmpty())
        return Outcome::Fail(big);
    Sheet s(rows, cols);
    s.SetTemplateMark(rd.flag(root[QStringLiteral("templateMark")], QStringLiteral("模板标记")));
    // A missing object reads as an empty one, so its keys take their fallbacks: an empty font name
    // and size 10. The other nested objects below work the same way.
    const QJsonObject font = root[QStringLiteral("font")].toObject();
    s.SetDefaultFont(rd.text(font[QStringLiteral("name")], QStringLiteral("字体")),
                     rd.number(font[QStringLiteral("size")], QStringLiteral("字号"), 10));
    s.SetDefaultRowHeight(rd.integer(root[QStringLiteral("defaultRowHeight")], QStringLiteral("缺省行高"), 1, 10000, 24));
    s.SetDefaultColWidth(rd.integer(root[QStringLiteral("defaultColWidth")], QStringLiteral("缺省列宽"), 1, 10000, 72));

    const QJsonObject layout = root[QStringLiteral("layout")].toObject();
    // Kept aside until the merges are in place, since SetFixedRows is what checks the two against
    // each other.
    const int fixedRows = rd.integer(layout[QStringLiteral("fixedRows")], QStringLiteral("固定行"), 0, rows);
    // The upper limit 32767 is the largest qint16, so the cast cannot change the number.
    s.SetDetailRowsPerPage(qint16(rd.integer(layout[QStringLiteral("detailRowsPerPage")], QStringLiteral("每页行数"), 0, 32767)));
    s.SetFooterRows(qint16(rd.integer(layout[QStringLiteral("footerRows")], QStringLiteral("页脚行数"), 0, 32767)));
    s.SetPreFooterRows(qint16(rd.integer(layout[QStringLiteral("preFooterRows")], QStringLiteral("页前脚行数"), 0, 32767)));

    const QJsonObject binding = root[QStringLiteral("binding")].toObject();
    const int df = rd.integer(binding[QStringLiteral("detailFirstRow")], QStringLiteral("明细首行"), 0, rows);
    const int dc = rd.integer(binding[QStringLiteral("detailRowCount")], QStringLiteral("明细行数"), 0, rows);
    s.SetDetailBand(df, dc);
    s.SetGroupField(rd.text(binding[QStringLiteral("groupField")], QStringLiteral("分组字段")));
    s.SetLinkFields(rd.text(binding[QStringLiteral("masterField")], QStringLiteral("主表字段")),
                    rd.text(binding[QStringLiteral("detailField")], QStringLiteral("从表字段")));

    const QJsonObject po = root[QStringLiteral("page")].toObject();
    PageSetup p;
    // Reading a missing text gives an empty one, which would replace the default paper; hence the
    // test. Width and height need none, as they pass their defaults along.
    if (po.contains(QStringLiteral("paper")))
        p.paper = rd.text(po[QStringLiteral("paper")], QStringLiteral("纸张"));
    p.paperWidth = rd.number(po[QStringLiteral("width")], QStringLiteral("纸宽"), p.paperWidth);
    p.paperHeight = rd.number(po[QStringLiteral("height")], QStringLiteral("纸高"), p.paperHeight);
    p.landscape = rd.flag(po[QStringLiteral("landscape")], QStringLiteral("横向"));
    // Without this key the margins of PageSetup stay. With it there must be four entries, of which
    // a null counts as 0.
    if (po.contains(QStringLiteral("margins"))) {
        const QJsonArray m = po[QStringLiteral("margins")].toArray();
        if (m.size() != 4)
            rd.bad(QStringLiteral("页边距应为四个数"));
        else {
            p.marginLeft = rd.number(m[0], QStringLiteral("页边距"));
            p.marginTop = rd.number(m[1], QStringLiteral("页边距"));
            p.marginRight = rd.number(m[2], QStringLiteral("页边距"));
            p.marginBottom = rd.number(m[3], QStringLiteral("页边距"));
        }
    }
    p.centerHorizontally = rd.flag(po[QStringLiteral("centerHorizontally")], QStringLiteral("水平居中"));
    s.SetPage(p);

    const QJsonObject heights = root[QStringLiteral("rowHeights")].toObject();
    for (auto it = heights.begin(); it != heights.end(); ++it) {
        bool ok = false;
        const int r = it.key().toInt(&ok);
        // A key such as "abc", "0" or one beyond the last row is recorded and skipped, so
        // SetRowHeight is not called with a row outside the sheet.
        if (!ok || r < 1 || r > rows) {
            rd.bad(QStringLiteral("行高的行号不对"));
            continue;
        }
        s.SetRowHeight(r, rd.integer(it.value(), QStringLiteral("行高"), 0, 100000));
    }
    const QJsonObject widths = root[QStringLiteral("colWidths")].toObject();
    for (auto it = widths.begin(); it != widths.end(); ++it) {
        bool ok = false;
        const int c = it.key().toInt(&ok);
        if (!ok || c < 1 || c > cols) {
            rd.bad(QStringLiteral("列宽的列号不对"));
            continue;
        }
        s.SetColWidth(c, rd.integer(it.value(), QStringLiteral("列宽"), 0, 100000));
    }

    // Read before the cells, which refer to styles by position. A faulty style still takes its
    // place, so the positions after it do not shift.
    QList<CellStyle> styles;
    for (const QJsonValue& v : root[QStringLiteral("styles")].toArray())
        styles << rd.style(v, QStringLiteral("格式"));

    for (const QJsonValue& v : root[QStringLiteral("cells")].toArray()) {
        const QJsonObject o = v.toObject();
        const QString what = QStringLiteral("单元格");
        if (!v.isObject() || !o.contains(QStringLiteral("r")) || !o.contains(QStringLiteral("c"))) {
            rd.bad(QStringLiteral("单元格缺少行号或列号"));
            break;
        }
        const int r = rd.integer(o[QStringLiteral("r")], what, 1, rows);
        const int c = rd.integer(o[QStringLiteral("c")], what, 1, cols);
        // A faulty number comes back as 0, which must not reach SetCell. The test covers the whole
        // Reader, so a fault from an earlier part also ends the loop at its first cell.
        if (!rd.fault.isEmpty())
            break;
        Cell cell;
        cell.text = rd.text(o[QStringLiteral("text")], what);
        cell.value = rd.value(o[QStringLiteral("value")], what);
        cell.userValue = rd.number(o[QStringLiteral("userValue")], what);
        cell.userString = rd.text(o[QStringLiteral("userString")], what);
        if (o.contains(QStringLiteral("style"))) {
            const int i = rd.integer(o[QStringLiteral("style")], what, 0, int(styles.size()) - 1);
            // With an empty style list the upper limit is -1, so index 0 is refused, yet integer
            // still returns 0. This test keeps that 0 from reaching into the empty list.
            if (i >= 0 && i < styles.size())
                cell.style = styles[i];
        }
        const QJsonObject b = o[QStringLiteral("borders")].toObject();
        cell.borders.left = rd.edge(b[QStringLiteral("left")], QStringLiteral("边框"));
        cell.borders.top = rd.edge(b[QStringLiteral("top")], QStringLiteral("边框"));
        cell.borders.right = rd.edge(b[QStringLiteral("right")], QStringLiteral("边框"));
        cell.borders.bottom = rd.edge(b[QStringLiteral("bottom")], QStringLiteral("边框"));
        s.SetCell(r, c, cell);
    }

    for (const QJsonValue& v : root[QStringLiteral("merges")].toArray()) {
        const Range m = rd.range(v, QStringLiteral("组合单元"), rows, cols);
        // Once a fault is recorded, MergeCells is no longer called, because the range may then be
        // unusable. The remaining ranges are still read.
        if (rd.fault.isEmpty() && !s.MergeCells(m))
            rd.bad(QStringLiteral("组合单元不对"));
    }
    // Comes after the merges: set earlier, the fixed rows would be checked against a sheet without
    // them.
    if (!s.SetFixedRows(fixedRows))
        rd.bad(QStringLiteral("固定行穿过组合单元"));

    for (const QJsonValue& v : root[QStringLiteral("pictures")].toArray()) {
        const QJsonObject o = v.toObject();
        Picture pic;
        const QString what = QStringLiteral("图片");
        pic.inCell = rd.flag(o[QStringLiteral("inCell")], what);
        pic.cells = rd.range(o[QStringLiteral("cells")], what, rows, cols);
        pic.x = rd.integer(o[QStringLiteral("x")], what, -100000, 100000);
        pic.y = rd.integer(o[QStringLiteral("y")], what, -100000, 100000);
        pic.width = rd.integer(o[QStringLiteral("width")], what, 0, 100000);
        pic.height = rd.integer(o[QStringLiteral("height")], what, 0, 100000);
        pic.data = QByteArray::fromBase64(rd.text(o[QStringLiteral("data")], what).toLatin1());
        s.AddPicture(pic);
    }

    // The one exit for the faults collected since the size check; the caller's sheet has not been
    // touched yet.
    if (!rd.fault.isEmpty())
        return Outcome::Fail(QStringLiteral("报表格式有误：") + rd.fault);
    // Filling the sheet must not make it look edited. The mark is cleared on the local sheet and
    // again on the copy, so the result does not depend on what the assignment does with it.
    s.SetModified(false);
    out = s;
    out.SetModified(false);
    return Outcome::Ok();
}

// Puts the path in front of the reason for a failure. The sheet changes only if the whole file was
// read and accepted.
Outcome LoadTabFile(const QString& path, Sheet& sheet)
{
    QFile f(path);
    if (!f.exists())
        return Outcome::Fail(QStringLiteral("报表文件") + path + QStringLiteral("不存在"));
    if (!f.open(QIODevice::ReadOnly))
        return Outcome::Fail(QStringLiteral("报表文件") + path + QStringLiteral("无法打开：") + f.errorString());
    if (f.size() > MaxTabFileBytes)
        return Outcome::Fail(QStringLiteral("报表文件") + path + QStringLiteral("太大（%1字节），不是可以打开的报表格式")
                                                                    .arg(f.size()));
    // Asks for one byte more than allowed, which catches a file that grew after the size test or
    // whose reported size was too small. If the limit were 100, a result of 101 bytes would be too
    // many.
    const QByteArray bytes = f.read(MaxTabFileBytes + 1);
    if (bytes.size() > MaxTabFileBytes)
        return Outcome::Fail(QStringLiteral("报表文件") + path + QStringLiteral("太大，不是可以打开的报表格式"));
    if (Outcome o = FromTabText(QString::fromUtf8(bytes), sheet); !o)
        return Outcome::Fail(QStringLiteral("报表文件") + path + QStringLiteral("：") + o.reason);
    return Outcome::Ok();
}

// QSaveFile writes to a temporary file and puts it in place of the target on commit, so a failed
// save leaves the earlier file as it was. The sheet is const here, so clearing its modified mark
// is left to the caller.
Outcome SaveTabFile(const QString& path, const Sheet& sheet)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return Outcome::Fail(QStringLiteral("报表文件") + path + QStringLiteral("无法写入：") + f.errorString());
    const QByteArray bytes = ToTabText(sheet).toUtf8();
    // A short write skips commit, and the temporary file is then discarded when f is destroyed.
    if (f.write(bytes) != bytes.size() || !f.commit())
        return Outcome::Fail(QStringLiteral("报表文件") + path + QStringLiteral("写入失败：") + f.errorString());
    return Outcome::Ok();
}

} // namespace report
