#pragma once
// Comma-separated text, as every CSV file of the program is written and read:
// a field with the separator, a quote, a carriage return or a line feed goes
// in quotes, its quotes doubled; lines end with CR LF. A text that a
// spreadsheet would run as a formula (starting with '=', '+', '-', '@', a tab
// or a carriage return) is written with an apostrophe in front; a plain
// number such as "-3" or "+1.5" is not a formula and stays as it is. Leading
// apostrophes already in front of such a text get one more, so that reading
// takes exactly one off and gives the text back.
//
// The file is UTF-8 with a byte-order mark by default (spreadsheet programs
// then read the Chinese texts right), or GB18030 on choice. CsvFile writes
// it whole or not at all: until Commit nothing stands under the path, and a
// file given up (Discard, or the object going without Commit) leaves none.
#include <QSaveFile>
#include <QString>
#include <QStringEncoder>
#include <QStringList>

namespace rt {

enum class CsvEncoding : int { Utf8Bom = 0, Gb18030 = 1 };

// True when a spreadsheet would take the text as a formula.
bool CsvRunsAsFormula(const QString& text);
// The text with its formula mark (when it needs one).
QString CsvMarked(const QString& text);
// A field read from a file with its formula mark taken off.
QString CsvUnmarked(const QString& field);
// One field as it stands in a line: marked, then quoted where needed.
QString CsvField(const QString& text, QChar separator = QLatin1Char(','));
// A whole line with its CR LF.
QString CsvLine(const QStringList& fields, QChar separator = QLatin1Char(','));

class CsvFile {
public:
    explicit CsvFile(const QString& path, CsvEncoding encoding = CsvEncoding::Utf8Bom,
                     QChar separator = QLatin1Char(','));
    ~CsvFile();
    CsvFile(const CsvFile&) = delete;
    CsvFile& operator=(const CsvFile&) = delete;

    // Opens the file for writing (and writes the byte-order mark); false
    // when it cannot be made, ErrorString tells why.
    bool Open();
    // Adds a line of fields (each marked and quoted here).
    void WriteLine(const QStringList& fields);
    // Puts the whole file under its path; false when any write failed, and
    // then nothing is left there.
    bool Commit();
    // Gives the file up: nothing is left under the path.
    void Discard();
    QString ErrorString() const;

private:
    void flush();

    QSaveFile m_file;
    CsvEncoding m_encoding;
    QChar m_separator;
    QStringEncoder m_encoder;
    QByteArray m_buffer;
    QString m_error;
    bool m_open = false;
};

} // namespace rt
