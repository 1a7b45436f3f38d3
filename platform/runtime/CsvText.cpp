/*
 * Builds CSV text and writes it to a file in blocks. A row passes from WriteLine through CsvLine
 * and CsvField, which marks formulas and then quotes; the encoded bytes collect in m_buffer until
 * flush hands them to the QSaveFile. Open must succeed first, and Commit or Discard ends the
 * writing; m_open guards these steps. A write error is kept in m_error and decides the outcome at
 * Commit.
 */
#include "platform/runtime/CsvText.h"

namespace rt {

namespace {

// A number as a spreadsheet reads it: sign, digits (in groups of three
// after thousands separators, as the grids show amounts), point, exponent,
// or a percent sign at the end.
bool isPlainNumber(QStringView t)
{
    if (t.endsWith(QLatin1Char('%')))
        t.chop(1);
    qsizetype i = 0;
    const qsizetype n = t.size();
    // Moves the shared index i past a run of digits and returns its length.
    auto digits = [&] {
        const qsizetype from = i;
        while (i < n && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'))
            ++i;
        return i - from;
    };
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    qsizetype mantissa = digits();
    // Groups are tried only after one to three digits: "-1,234" passes, but in "-1234,567" the
    // comma is left over and the final i == n test fails.
    if (mantissa > 0 && mantissa <= 3) {
        while (i < n && t[i] == QLatin1Char(',')) {
            ++i;
            if (digits() != 3)
                return false;
            mantissa += 3;
        }
    }
    if (i < n && t[i] == QLatin1Char('.')) {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == n;
}

bool startsFormula(QStringView t)
{
    if (t.isEmpty())
        return false;
    switch (t.front().unicode()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
        // Only '+' and '-' can begin a plain number, so the other characters listed lead to true.
        return !isPlainNumber(t);
    default:
        return false;
    }
}

// The text after its leading apostrophes.
QStringView afterApostrophes(QStringView t)
{
    qsizetype i = 0;
    while (i < t.size() && t[i] == QLatin1Char('\''))
        ++i;
    return t.mid(i);
}

// Lines are gathered and handed to the file in blocks of about this size.
constexpr qsizetype kBlock = 1 << 16;

} // namespace

bool CsvRunsAsFormula(const QString& text) { return startsFormula(text); }

QString CsvMarked(const QString& text)
{
    // Looking past the apostrophes keeps the round trip exact: "'=A1" is written as "''=A1" and
    // read back as "'=A1". Left unmarked, it would lose its own apostrophe on reading.
    return startsFormula(afterApostrophes(text)) ? QLatin1Char('\'') + text : text;
}

QString CsvUnmarked(const QString& field)
{
    // Expects the field with its CSV quotes already removed; a leading quote would hide the
    // apostrophe.
    if (field.startsWith(QLatin1Char('\'')) && startsFormula(afterApostrophes(field)))
        return field.mid(1);
    return field;
}

QString CsvField(const QString& text, QChar separator)
{
    // Marking comes before quoting so that the apostrophe lands inside the quotes. The text a"b
    // becomes "a""b".
    const QString t = CsvMarked(text);
    if (!t.contains(separator) && !t.contains(QLatin1Char('"')) && !t.contains(QLatin1Char('\n')) &&
        !t.contains(QLatin1Char('\r')))
        return t;
    QString q = t;
    q.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString CsvLine(const QStringList& fields, QChar separator)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i)
            line += separator;
        line += CsvField(fields[i], separator);
    }
    return line + QStringLiteral("\r\n");
}

CsvFile::CsvFile(const QString& path, CsvEncoding encoding, QChar separator)
    : m_file(path), m_encoding(encoding), m_separator(separator),
      m_encoder(encoding == CsvEncoding::Gb18030 ? QStringEncoder("GB18030") : QStringEncoder(QStringEncoder::Utf8))
{
}

CsvFile::~CsvFile() { Discard(); }

bool CsvFile::Open()
{
    // The constructor cannot report an encoder that is not available, so it is checked here before
    // the file is touched.
    if (!m_encoder.isValid()) {
        m_error = QStringLiteral("本机不支持GB18030编码");
        return false;
    }
    if (!m_file.open(QIODevice::WriteOnly)) {
        m_error = m_file.errorString();
        return false;
    }
    m_open = true;
    // The mark waits in the buffer, so a file without lines still gets it at Commit.
    if (m_encoding == CsvEncoding::Utf8Bom)
        m_buffer = QByteArray("\xEF\xBB\xBF");
    return true;
}

void CsvFile::WriteLine(const QStringList& fields)
{
    if (!m_open)
        return;
    m_buffer += m_encoder.encode(CsvLine(fields, m_separator));
    if (m_buffer.size() >= kBlock)
        flush();
}

void CsvFile::flush()
{
    if (m_buffer.isEmpty())
        return;
    // Only the first error is kept. The buffer is emptied even after a failure, so it does not
    // grow while further lines come in.
    if (m_file.write(m_buffer) != m_buffer.size() && m_error.isEmpty())
        m_error = m_file.errorString();
    m_buffer.clear();
}

bool CsvFile::Commit()
{
    if (!m_open)
        return false;
    flush();
    // Cleared before the outcome is known, so the destructor's Discard does nothing after a
    // Commit, failed or not.
    m_open = false;
    if (!m_error.isEmpty()) {
        m_file.cancelWriting();
        m_file.commit(); // takes the temporary file away
        return false;
    }
    if (!m_file.commit()) {
        m_error = m_file.errorString();
        return false;
    }
    return true;
}

void CsvFile::Discard()
{
    if (!m_open)
        return;
    m_open = false;
    m_buffer.clear();
    // After cancelWriting, commit removes the temporary file instead of putting it under the path.
    m_file.cancelWriting();
    m_file.commit();
}

QString CsvFile::ErrorString() const { return m_error; }

} // namespace rt
