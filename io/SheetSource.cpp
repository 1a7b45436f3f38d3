/*
 * Reads workbooks, CSV text and SQLite tables behind one row-by-row interface. SheetReader::Open
 * picks a row source for the given kind, and SheetReader::Next pulls one row at a time from it,
 * evening out the widths and counting the rows. Workbooks are parsed in a separate child process
 * under resource limits, and its framed output is checked field by field as it arrives; CSV and
 * SQLite files are read in this process. A false from Next means either the end or a fault, and
 * Error tells which. ListSheets goes through the same child or database helpers without making a
 * reader, and SheetCellText turns a cell into text.
 */
#include "io/SheetSource.h"
#include "io/SheetFrames.h"
#include "platform/runtime/CsvText.h"
#include "platform/runtime/Gbk.h"
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTime>
#include <QUrl>
#include <sqlite3.h>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace io {

// What a row source owes SheetReader: next fills one raw row and sets sourceRow, while
// SheetReader::Next pads the row, widens columns and counts rows. Once next has returned false it
// is not called again, so a source needs no state of its own for being finished.
class SheetReader::Impl {
public:
    // Virtual because a source is destroyed through this base: WorkbookRows then ends its child
    // process, and TableRows finalizes its statement and closes its database.
    virtual ~Impl() = default;
    // The next row as it comes (it may be shorter than the columns so far);
    // false at the end or on a fault (then error is set).
    virtual bool next(QVector<QVariant>* cells) = 0;

    QString sheet;
    // Set by a source only when a fault ends the rows; a plain end leaves it untouched.
    Result error;
    // The widest row known so far. A workbook starts with the width the file tells, a table with
    // its column count, and CSV with 0, which grows as rows come.
    int columns = 0;
    qint64 rows = 0;
    // The place of the last row in its source, not the number of rows given out: for a workbook
    // the sheet's own row number, for CSV the record number with blank records counted, for a
    // table the caption row as 1.
    qint64 sourceRow = 0;
    // Set at the first false from next, so that later calls stop in SheetReader::Next and never
    // read again from a child or statement that is finished.
    bool ended = false;
};

namespace {

// Only the file name goes into the message, not its folder.
QString fileRefusal(const QString& path)
{
    return QStringLiteral("文件[%1]不是可以读取的文件").arg(QFileInfo(path).fileName());
}

QString workbookRefusal(const QString& path)
{
    return QStringLiteral("文件[%1]不是可以读取的Excel文件").arg(QFileInfo(path).fileName());
}

// ---- the child program ------------------------------------------------------

// Where the reader program is: beside the running program (bin/ when it is
// installed, build/program/ when built), else in the build's program folder
// (the tests run from their own folders).
QString readerProgram()
{
    const QString name = QStringLiteral("velbo-sheetread");
    // canonicalPath follows the /proc link and drops the last part, which gives the folder of the
    // running executable whatever the working directory is.
    QStringList folders{QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath()};
#ifdef VELBO_BUILD_PROGRAM_DIR
    folders << QStringLiteral(VELBO_BUILD_PROGRAM_DIR);
#endif
    for (const QString& folder : folders) {
        const QFileInfo fi(QDir(folder).filePath(name));
        if (fi.isFile() && fi.isExecutable())
            return fi.absoluteFilePath();
    }
    // An empty path is the sign for startChild to report the missing program by name instead of a
    // bad file.
    return {};
}

// The reader program running on one file, its frames read as they come: the
// pipe holds what the child is ahead, this side keeps only the frame being
// read.
class Child {
public:
    // Every early return in the callers relies on this: leaving the scope closes the pipe and
    // kills and reaps a child that is still running.
    ~Child() { stop(); }

    // Starts program with the arguments; false when it cannot be started.
    bool start(const QString& program, const QStringList& args, const SheetReaderLimits& limits)
    {
        m_limits = limits;
        QList<QByteArray> bytes{QFile::encodeName(program)};
        for (const QString& a : args)
            bytes << a.toUtf8();
        // The argument array is built before the fork, because allocating memory in the child
        // could hang on a lock held by another thread at that moment. The pointers lead into the
        // arrays of bytes, which must not change until execv has run.
        std::vector<char*> argv;
        for (QByteArray& b : bytes)
            argv.push_back(b.data());
        argv.push_back(nullptr);
        int fds[2];
        // O_CLOEXEC keeps both ends out of any program started here. The copy that dup2 makes on
        // descriptor 1 does not carry the flag, so the child's standard output survives execv.
        if (pipe2(fds, O_CLOEXEC) != 0)
            return false;
        // Floors for the limits: less than 32 MiB is raised to 32 MiB, and zero or negative
        // seconds become 1.
        const rlim_t memory = rlim_t(qMax<qint64>(limits.memoryBytes, 32 * 1024 * 1024));
        const rlim_t cpu = rlim_t(qMax(limits.seconds, 1));
        const pid_t pid = fork();
        if (pid < 0) {
            ::close(fds[0]);
            ::close(fds[1]);
            return false;
        }
        if (pid == 0) {
            // Only calls that are safe between fork and exec from here.
            const int null = ::open("/dev/null", O_RDWR);
            // The frames go out on descriptor 1; standard input and error go to /dev/null, so
            // library messages reach neither the frames nor this program's own error output.
            if (null < 0 || dup2(fds[1], 1) < 0 || dup2(null, 0) < 0 || dup2(null, 2) < 0)
                _exit(127);
            // Resource limits outlast execv, so they are set here, before the reader program has
            // run a single instruction. Soft and hard values are equal, so the program cannot
            // raise them again without privileges. The file size limit of 0 stops it from writing
            // data to regular files but does not touch the pipe.
            const rlimit as{memory, memory};
            const rlimit cpuLimit{cpu, cpu};
            const rlimit none{0, 0};
            const rlimit files{32, 32};
            setrlimit(RLIMIT_AS, &as);
            setrlimit(RLIMIT_CPU, &cpuLimit);
            setrlimit(RLIMIT_CORE, &none);
            setrlimit(RLIMIT_FSIZE, &none);
            setrlimit(RLIMIT_NOFILE, &files);
            execv(argv[0], argv.data());
            // Reached only when execv failed. The parent's start has still returned true by then;
            // the failure shows in startChild, where the start bytes never come.
            _exit(127);
        }
        ::close(fds[1]);
        // This side has given up its write end, so a read returns 0 as soon as the child is gone.
        // With that end still open here, a dead child would look like a slow one until the wait
        // ran out.
        m_fd = fds[0];
        m_pid = pid;
        return true;
    }

    // The child's end: true when it ended on its own with code 0.
    bool finish()
    {
        // Without a running child there is no exit code to judge, so this counts as a failure.
        if (m_pid <= 0)
            return false;
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
        // It has written its end; give it a moment to go, then make it.
        int status = 0;
        pid_t r = 0;
        // Up to 200 looks 10 ms apart, about two seconds in all. A child that needed to be killed
        // after that counts as failed even if its frames were complete.
        for (int i = 0; i < 200 && (r = waitpid(m_pid, &status, WNOHANG)) == 0; ++i)
            usleep(10000);
        if (r == 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
            m_pid = -1;
            return false;
        }
        // Forgotten once reaped, because the system may give the number to another process and
        // stop would then kill that one.
        m_pid = -1;
        return r > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // May be called repeatedly and after finish, since both members are reset to -1. The blocking
    // waitpid comes to an end because SIGKILL cannot be caught or ignored, and without it the
    // child would stay as a zombie.
    void stop()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            int status = 0;
            waitpid(m_pid, &status, 0);
            m_pid = -1;
        }
    }

    // Frame reading: each false means the frames end or are wrong.
    bool byte(char& c)
    {
        if (!need(1))
            return false;
        c = m_buf[m_at++];
        return true;
    }
    bool u32(quint32& v)
    {
        if (!need(4))
            return false;
        // Put together byte by byte, so the host's byte order does not matter: 02 01 00 00 gives 2
        // + 256 = 258. The unsigned type keeps bytes above 127 from being extended with their
        // sign.
        const auto* p = reinterpret_cast<const uchar*>(m_buf.constData() + m_at);
        v = quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
        m_at += 4;
        return true;
    }
    bool f64(double& v)
    {
        if (!need(8))
            return false;
        std::memcpy(&v, m_buf.constData() + m_at, 8);
        m_at += 8;
        return true;
    }
    bool bytes(quint32 n, QByteArray& out)
    {
        // The length is held against rowBytes before anything is awaited, so a wrong length of,
        // say, 4 billion fails at once instead of filling the buffer. The limit is for each single
        // piece, not for the sum of a row's cells.
        if (qint64(n) > m_limits.rowBytes || !need(qsizetype(n)))
            return false;
        out = m_buf.mid(m_at, qsizetype(n));
        m_at += qsizetype(n);
        return true;
    }
    bool text(QString& out)
    {
        quint32 n = 0;
        QByteArray b;
        if (!u32(n) || !bytes(n, b))
            return false;
        out = QString::fromUtf8(b);
        return true;
    }
    bool timedOut() const { return m_timedOut; }

private:
    // At least n bytes unread in the buffer, waiting for the child as long as
    // the limits allow.
    bool need(qsizetype n)
    {
        // Bytes before m_at are used up, so size minus m_at is what is still unread. Data already
        // in the buffer is served even after the pipe has closed.
        while (m_buf.size() - m_at < n) {
            if (m_fd < 0)
                return false;
            // The used part is cut off only once it is at least half of the buffer, so no cut
            // moves more bytes than it frees. With 10 bytes held and 8 used, the 2 left move to
            // the front and m_at returns to 0.
            if (m_at > 0 && m_at >= m_buf.size() / 2) {
                m_buf.remove(0, m_at);
                m_at = 0;
            }
            pollfd p{m_fd, POLLIN, 0};
            // The time limit is for each wait and starts afresh whenever data comes, so a large
            // file that keeps flowing is not cut off by it. The total work of the child is bounded
            // by its CPU limit instead.
            const int ready = poll(&p, 1, qMax(m_limits.seconds, 1) * 1000);
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0) {
                m_timedOut = ready == 0;
                return false;
            }
            char chunk[1 << 16];
            const ssize_t got = ::read(m_fd, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR)
                continue;
            // End of the pipe or a read error: closing here makes later calls fail at once at the
            // m_fd test.
            if (got <= 0) {
                ::close(m_fd);
                m_fd = -1;
                return false;
            }
            m_buf.append(chunk, qsizetype(got));
        }
        return true;
    }

    SheetReaderLimits m_limits;
    pid_t m_pid = -1;
    int m_fd = -1;
    QByteArray m_buf;
    qsizetype m_at = 0;
    bool m_timedOut = false;
};

QString refusalText(quint32 code, const QString& words)
{
    switch (code) {
    case frames::NotAWorkbook: return QStringLiteral("不是Excel工作簿");
    case frames::NoSuchSheet: return QStringLiteral("没有工作表[%1]").arg(words);
    case frames::TooLarge: return QStringLiteral("表格太大（超过1048576行或16384列）");
    case frames::NoSheets: return QStringLiteral("工作簿中没有工作表");
    case frames::OutOfMemory: return QStringLiteral("文件太大，读取所需的内存超出了限制");
    // Damaged and any code not known here end up here, with the reader program's own words added.
    default: return QStringLiteral("文件已损坏或格式不对（%1）").arg(words);
    }
}

// Starts the reader program on path; the reason when it cannot.
Result startChild(Child& child, const QString& path, const QStringList& args, const SheetReaderLimits& limits)
{
    // A program named in the limits goes before the search of the folders.
    const QString program = limits.program.isEmpty() ? readerProgram() : limits.program;
    if (program.isEmpty())
        return Result::Fail(workbookRefusal(path) + QStringLiteral("：找不到读取程序velbo-sheetread"));
    if (!child.start(program, args, limits))
        return Result::Fail(workbookRefusal(path));
    QByteArray start;
    // The start bytes are checked before any frame is read, which also catches a program that
    // could not be executed or that writes something else.
    if (!child.bytes(quint32(std::strlen(frames::kStart)), start) || start != frames::kStart)
        return Result::Fail(workbookRefusal(path));
    return Result::Ok();
}

// A refusal frame after its 'F': the reason.
Result readRefusal(Child& child, const QString& path)
{
    quint32 code = 0;
    QString words;
    char end = 0;
    // A refusal counts only when it is whole and followed by the end mark; a cut one gives the
    // plain message without a reason.
    if (!child.u32(code) || !child.text(words) || !child.byte(end) || end != 'E')
        return Result::Fail(workbookRefusal(path));
    child.stop();
    return Result::Fail(workbookRefusal(path) + QStringLiteral("：") + refusalText(code, words));
}

// The names are gathered in a local list and handed over only after the end mark and exit code 0,
// so a child that fails halfway leaves no partial list.
Result listWorkbook(const QString& path, QStringList* names, const SheetReaderLimits& limits)
{
    Child child;
    if (Result r = startChild(child, path, {QStringLiteral("list"), QFileInfo(path).absoluteFilePath()}, limits); !r)
        return r;
    QStringList out;
    for (;;) {
        char kind = 0;
        if (!child.byte(kind))
            return Result::Fail(workbookRefusal(path));
        if (kind == 'N') {
            QString name;
            // The cap of 65536 names bounds the memory here, whatever the child sends.
            if (!child.text(name) || out.size() >= 65536)
                return Result::Fail(workbookRefusal(path));
            out << name;
        } else if (kind == 'F') {
            return readRefusal(child, path);
        } else if (kind == 'E') {
            if (!child.finish())
                return Result::Fail(workbookRefusal(path));
            break;
        } else {
            return Result::Fail(workbookRefusal(path));
        }
    }
    *names = out;
    return Result::Ok();
}

// The rows of a workbook sheet through the reader program.
class WorkbookRows final : public SheetReader::Impl {
public:
    Result open(const QString& path, const QString& sheetName, const SheetReaderLimits& limits)
    {
        // Kept for the messages of faults that show only later, while rows are being read.
        m_path = path;
        QStringList args{QStringLiteral("read"), QFileInfo(path).absoluteFilePath()};
        if (!sheetName.isEmpty())
            args << sheetName;
        if (Result r = startChild(m_child, path, args, limits); !r)
            return r;
        char kind = 0;
        if (!m_child.byte(kind))
            return garbage();
        if (kind == 'F')
            return readRefusal(m_child, path);
        quint32 width = 0;
        // A width of 0 is accepted, as the file may not tell it; SheetReader::Next then widens
        // columns as rows come.
        if (kind != 'W' || !m_child.u32(width) || !m_child.text(sheet) || width > frames::kMaxColumns)
            return garbage();
        columns = int(width);
        return Result::Ok();
    }

    bool next(QVector<QVariant>* cells) override
    {
        cells->clear();
        // Empty rows still owed go out first, then the row held back, and only then is a new frame
        // read. After row 3 a frame for row 7 gives rows 4, 5 and 6 empty and then row 7.
        if (m_gap > 0) {
            --m_gap;
            ++sourceRow;
            return true;
        }
        if (m_havePending) {
            m_havePending = false;
            *cells = std::move(m_pending);
            sourceRow = m_lastRow;
            return true;
        }
        char kind = 0;
        if (!m_child.byte(kind))
            return fail(garbage());
        if (kind == 'E') {
            if (!m_child.finish())
                return fail(garbage());
            return false;
        }
        if (kind == 'F')
            return fail(readRefusal(m_child, m_path));
        quint32 row = 0, count = 0;
        // m_lastRow starts at 0, so this one comparison refuses row number 0 as well as repeated
        // and falling rows. The limits on row and count are checked before they steer any loop or
        // size.
        if (kind != 'R' || !m_child.u32(row) || !m_child.u32(count) || row <= m_lastRow || row > frames::kMaxRows ||
            count == 0 || count > frames::kMaxColumns)
            return fail(garbage());
        QVector<QVariant> out;
        quint32 lastCol = 0;
        for (quint32 i = 0; i < count; ++i) {
            quint32 col = 0;
            char type = 0;
            // Columns must rise from 1, so a cell cannot overwrite an earlier one and the resize
            // below only ever lets the row grow.
            if (!m_child.u32(col) || !m_child.byte(type) || col <= lastCol || col > frames::kMaxColumns)
                return fail(garbage());
            lastCol = col;
            QVariant v;
            if (type == 'n') {
                double d = 0;
                if (!m_child.f64(d))
                    return fail(garbage());
                v = d;
            } else if (type == 'b') {
                char b = 0;
                if (!m_child.byte(b))
                    return fail(garbage());
                v = b != 0;
            } else if (type == 's' || type == 'd' || type == 't' || type == 'h') {
                QString s;
                if (!m_child.text(s))
                    return fail(garbage());
                v = typed(type, s);
            } else {
                return fail(garbage());
            }
            // Columns passed over become invalid variants, which are the empty cells: cells in
            // columns 1 and 4 give a row of 4 with the middle two empty.
            out.resize(qsizetype(col));
            out[qsizetype(col) - 1] = v;
        }
        // Rows left out between used rows come as empty rows; those before
        // the first used row do not.
        if (m_lastRow > 0 && row > m_lastRow + 1) {
            // The row returned now is the first of the empty ones, hence the second minus 1: from
            // row 3 to row 7 there are 3 empty rows, one given here and m_gap = 2 still to come.
            m_gap = qint64(row - m_lastRow - 1) - 1;
            m_pending = std::move(out);
            m_havePending = true;
            sourceRow = m_lastRow + 1;
            m_lastRow = row;
            return true; // the first empty row
        }
        m_lastRow = row;
        sourceRow = row;
        *cells = std::move(out);
        return true;
    }

private:
    // A date or time that Qt does not accept stays as the text that came, so nothing is lost:
    // "1900-02-29" is no day in QDate's calendar and comes out as a string.
    static QVariant typed(char type, const QString& s)
    {
        switch (type) {
        case 'd': {
            const QDate d = QDate::fromString(s, Qt::ISODate);
            return d.isValid() ? QVariant(d) : QVariant(s);
        }
        case 't': {
            const QDateTime t = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            return t.isValid() ? QVariant(t) : QVariant(s);
        }
        case 'h': {
            const QTime t = QTime::fromString(s, QStringLiteral("hh:mm:ss"));
            return t.isValid() ? QVariant(t) : QVariant(s);
        }
        default:
            return s;
        }
    }
    Result garbage() const { return Result::Fail(workbookRefusal(m_path)); }
    // Ends the child, keeps the reason and returns false, so that next can leave with it in one
    // statement.
    bool fail(const Result& r)
    {
        m_child.stop();
        error = r;
        return false;
    }

    Child m_child;
    QString m_path;
    quint32 m_lastRow = 0;
    qint64 m_gap = 0;
    QVector<QVariant> m_pending;
    bool m_havePending = false;
};

// ---- CSV --------------------------------------------------------------------

// True when the file from its start is valid UTF-8 (read in pieces).
bool fileIsUtf8(QFile& file)
{
    // Stateful: a character cut between two pieces is still one.
    QStringDecoder utf8(QStringDecoder::Utf8);
    file.seek(0);
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(1 << 16);
        if (chunk.isEmpty())
            break;
        const QString piece = utf8.decode(chunk); // (the decoding runs when it is taken)
        if (utf8.hasError())
            return false;
    }
    return !utf8.hasError();
}

// The rows of a comma-separated text file: fields in quotes may hold commas,
// line breaks and doubled quotes; lines end with CR LF, LF or CR. Blank
// lines are passed over. The text is UTF-8 when it starts with a byte-order
// mark or is valid UTF-8 throughout, else GB18030.
class CsvRows final : public SheetReader::Impl {
public:
    Result open(const QString& path, const SheetReaderLimits& limits)
    {
        // Kept here because SheetReader's limits are not seen by record.
        m_limit = limits.rowBytes;
        m_file.setFileName(path);
        if (!m_file.open(QIODevice::ReadOnly))
            return Result::Fail(QStringLiteral("文件[%1]打不开：%2").arg(QFileInfo(path).fileName(), m_file.errorString()));
        sheet = QFileInfo(path).completeBaseName();
        // peek does not move the position, so each branch below places the file itself: behind the
        // mark of 3 bytes, or back at 0 after fileIsUtf8 has read through the file.
        const QByteArray head = m_file.peek(3);
        if (head == QByteArray("\xEF\xBB\xBF")) {
            m_file.seek(3);
            m_decoder = QStringDecoder(QStringDecoder::Utf8);
        } else if (fileIsUtf8(m_file)) {
            m_file.seek(0);
            m_decoder = QStringDecoder(QStringDecoder::Utf8);
        } else {
            m_file.seek(0);
            m_decoder = QStringDecoder("GB18030");
            if (!m_decoder.isValid()) {
                // Without the converter: the GBK part of it, the whole file at once.
                m_text = rt::FromGbk(m_file.readAll());
                // With the whole text already in m_text, more must not read or decode again; this
                // flag makes it report the end.
                m_whole = true;
            }
        }
        return Result::Ok();
    }

    bool next(QVector<QVariant>* cells) override
    {
        cells->clear();
        for (;;) {
            QStringList fields;
            const int got = record(fields);
            if (got < 0)
                return false;
            if (got == 0)
                return false; // the end
            // Counted before the blank test, so blank records keep their numbers: with a blank
            // second line the next row has sourceRow 3. A record with line breaks inside quotes
            // counts once.
            ++sourceRow;
            if (fields.size() == 1 && fields.front().isEmpty())
                continue; // a blank line
            cells->reserve(fields.size());
            for (const QString& f : std::as_const(fields))
                cells->append(f.isEmpty() ? QVariant() : QVariant(rt::CsvUnmarked(f)));
            return true;
        }
    }

private:
    // More text from the file; false at its end.
    bool more()
    {
        if (m_whole || m_file.atEnd())
            return false;
        const QByteArray chunk = m_file.read(1 << 16);
        if (chunk.isEmpty())
            return false;
        // Used text is dropped before new text is added, so m_text stays near the size of the
        // current chunk. This moves m_pos, so a position taken before a call of more no longer
        // holds after it.
        if (m_pos > 0) {
            m_text.remove(0, m_pos);
            m_pos = 0;
        }
        // The decoder keeps its state between calls, so a character whose bytes lie in two chunks
        // comes out whole.
        m_text += m_decoder.decode(chunk);
        return true;
    }

    // One record into fields: 1 when read, 0 at the end of the file, -1 on a
    // fault (error set).
    int record(QStringList& fields)
    {
        fields.clear();
        // Nothing left before the first character means the end, so a line break at the end of the
        // file does not add one more record.
        if (m_pos >= m_text.size() && !more())
            return 0;
        QString field;
        bool quoted = false, inQuotes = false;
        qint64 size = 0; // the characters of the record so far
        for (;;) {
            if (m_pos >= m_text.size() && !more()) {
                // The end of the file ends the record (also an open quote).
                fields << field;
                return 1;
            }
            // Each character is reckoned at 2 bytes, its size in a QString: a rowBytes of 1000
            // lets 500 through. Without this a quote that is never closed would take the rest of
            // the file into one field.
            if (++size * 2 > m_limit) {
                error = Result::Fail(QStringLiteral("文件中有一行太长（可能缺少结束的引号）"));
                return -1;
            }
            const QChar c = m_text.at(m_pos++);
            // Inside quotes, commas and line breaks are plain text. A quote needs a look at the
            // next character: a second one stands for a single quote, anything else closes. So
            // "a""b",c gives the fields a"b and c.
            if (inQuotes) {
                if (c == u'"') {
                    if (m_pos >= m_text.size() && !more()) {
                        fields << field;
                        return 1;
                    }
                    if (m_text.at(m_pos) == u'"') {
                        field += u'"';
                        ++m_pos;
                    } else {
                        inQuotes = false;
                    }
                } else {
                    field += c;
                }
                continue;
            }
            if (c == u',') {
                fields << field;
                field.clear();
                quoted = false;
            } else if (c == u'\r' || c == u'\n') {
                if (c == u'\r') {
                    // The CR may be the last character in the buffer, with its LF still in the
                    // file. Left there, the LF would be read as a blank record of its own and put
                    // sourceRow one too high from then on.
                    if (m_pos >= m_text.size())
                        more();
                    if (m_pos < m_text.size() && m_text.at(m_pos) == u'\n')
                        ++m_pos;
                }
                fields << field;
                // A quote opens a quoted part only at the start of a field; in ab"c it is kept as
                // an ordinary character.
                return 1;
            } else if (c == u'"' && field.isEmpty() && !quoted) {
                inQuotes = quoted = true;
            } else {
                field += c;
            }
        }
    }

    QFile m_file;
    QStringDecoder m_decoder;
    QString m_text;
    qsizetype m_pos = 0;
    qint64 m_limit = 0;
    bool m_whole = false;
};

// ---- exchange database files ------------------------------------------------

// Opens an SQLite file to read only: the file is never written, and no log
// is made beside it when it has none (it is then read as it stands).
sqlite3* openReadOnly(const QString& path, QString* reason)
{
    const QFileInfo fi(path);
    if (!fi.isFile()) {
        *reason = QStringLiteral("文件不存在：") + path;
        return nullptr;
    }
    // A write-ahead log beside the file may hold changes not yet in it, so the file is then opened
    // without immutable, which would make SQLite pass over the log. The path is percent-encoded
    // because a bare ? or # in a file name would end the path part of the URI.
    const bool hasLog = QFileInfo::exists(fi.absoluteFilePath() + QStringLiteral("-wal"));
    QString uri = QUrl::fromLocalFile(fi.absoluteFilePath()).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=ro");
    if (!hasLog)
        uri += QStringLiteral("&immutable=1");
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(uri.toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) {
        // A file that is no database fails at its first read.
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            sqlite3_finalize(st);
            return db;
        }
        // Finalized before the close below, as sqlite3_close refuses a connection that still has
        // statements; a null statement is accepted. The handle must be closed even when opening
        // failed, since SQLite usually gives one back in that case too.
        sqlite3_finalize(st);
    }
    *reason = QStringLiteral("文件[%1]不是可以读取的数据库文件：%2")
                  .arg(fi.fileName(), QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory"));
    sqlite3_close(db);
    return nullptr;
}

Result listTables(sqlite3* db, QStringList* names)
{
    sqlite3_stmt* st = nullptr;
    // The underscore is escaped because LIKE takes a bare one as any character, and a table called
    // "sqlites" would then be left out along with SQLite's own. Views are not listed. The order by
    // name makes the first table, the default in TableRows::open, a fixed choice.
    const char* sql = "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                      "ORDER BY name";
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        return Result::Fail(QString::fromUtf8(sqlite3_errmsg(db)));
    QStringList out;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    // The loop ends on an error as well as at the last row; only SQLITE_DONE means that the list
    // is complete.
    if (rc != SQLITE_DONE)
        return Result::Fail(QString::fromUtf8(sqlite3_errmsg(db)));
    *names = out;
    return Result::Ok();
}

// Gives the column names as the first row and the records after it, so a table looks like a sheet
// with a heading line.
class TableRows final : public SheetReader::Impl {
public:
    ~TableRows() override
    {
        // The statement goes first, since the connection cannot close while it exists. Both calls
        // accept null, which covers an open that failed partway.
        sqlite3_finalize(m_st);
        sqlite3_close(m_db);
    }

    Result open(const QString& path, const QString& table)
    {
        QString reason;
        if (!(m_db = openReadOnly(path, &reason)))
            return Result::Fail(reason);
        QStringList tables;
        if (Result r = listTables(m_db, &tables); !r)
            return Result::Fail(QStringLiteral("文件[%1]读不出表：%2").arg(QFileInfo(path).fileName(), r.reason));
        if (tables.isEmpty())
            return Result::Fail(QStringLiteral("文件[%1]中没有表").arg(QFileInfo(path).fileName()));
        // Only a table the file has is read: the name goes into the
        // statement as a quoted identifier of the list.
        sheet = table.isEmpty() ? tables.front() : QString();
        // The comparison is exact, so a name that differs only in case is refused, although SQLite
        // itself would find the table.
        for (const QString& t : std::as_const(tables))
            if (sheet.isEmpty() && t == table)
                sheet = t;
        if (sheet.isEmpty())
            return Result::Fail(QStringLiteral("文件[%1]中没有表[%2]").arg(QFileInfo(path).fileName(), table));
        QString quoted = sheet;
        // Doubling the quotes keeps a name with quotes inside one identifier: a"b becomes "a""b".
        quoted.replace(u'"', QStringLiteral("\"\""));
        const QByteArray sql = (QStringLiteral("SELECT * FROM \"") + quoted + QStringLiteral("\"")).toUtf8();
        if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &m_st, nullptr) != SQLITE_OK)
            return Result::Fail(QString::fromUtf8(sqlite3_errmsg(m_db)));
        columns = sqlite3_column_count(m_st);
        for (int c = 0; c < columns; ++c) {
            // Null for a column declared without a type, which then counts as no date column. The
            // test looks for a part of the type, so DATE, DATETIME and TIMESTAMP all match.
            const char* decl = sqlite3_column_decltype(m_st, c);
            const QByteArray d = QByteArray(decl ? decl : "").toUpper();
            m_dateColumn.append(d.contains("DATE") || d.contains("TIME"));
        }
        return Result::Ok();
    }

    bool next(QVector<QVariant>* cells) override
    {
        cells->clear();
        // The captions are row 1, so the first record is row 2.
        ++sourceRow;
        if (!m_captionsGiven) {
            m_captionsGiven = true;
            for (int c = 0; c < columns; ++c)
                cells->append(QString::fromUtf8(sqlite3_column_name(m_st, c)));
            return true;
        }
        const int rc = sqlite3_step(m_st);
        if (rc == SQLITE_DONE)
            return false;
        if (rc != SQLITE_ROW) {
            error = Result::Fail(QString::fromUtf8(sqlite3_errmsg(m_db)));
            return false;
        }
        cells->reserve(columns);
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(m_st, c)) {
            case SQLITE_INTEGER:
                cells->append(QVariant(qlonglong(sqlite3_column_int64(m_st, c))));
                break;
            case SQLITE_FLOAT:
                cells->append(QVariant(sqlite3_column_double(m_st, c)));
                break;
            case SQLITE_TEXT: {
                const QString s = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_st, c)),
                                                    sqlite3_column_bytes(m_st, c));
                cells->append(m_dateColumn[c] ? storedDate(s) : QVariant(s));
                break;
            }
            // Blobs land here together with nulls, so binary data reads as an empty cell.
            default:
                cells->append(QVariant());
                break;
            }
        }
        return true;
    }

private:
    // A text of a date column as the date it holds ("yyyy-MM-dd", with a
    // time when it is not midnight), else as it stands.
    static QVariant storedDate(const QString& s)
    {
        // Only the tests use the trimmed text; what is no date goes back as it was, with its
        // spaces.
        const QString t = s.trimmed();
        if (t.size() == 10) {
            const QDate d = QDate::fromString(t, Qt::ISODate);
            if (d.isValid())
                return d;
        } else if (t.size() >= 19) {
            // Fractions of a second are cut off and the separator is set to T for the ISO parser:
            // "2024-03-05 00:00:00.000" becomes the date alone, "2024-03-05 08:30:00" a date with
            // time. Lengths from 11 to 18, such as "2024-03-05 08:30", stay text.
            QString iso = t.left(19);
            iso[10] = u'T';
            const QDateTime dt = QDateTime::fromString(iso, Qt::ISODate);
            if (dt.isValid())
                return dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
        }
        return s;
    }

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_st = nullptr;
    QVector<bool> m_dateColumn;
    bool m_captionsGiven = false;
};

} // namespace

// Judges by the ending alone and does not touch the file. An mdb file is taken as an SQLite
// database; one in another format is refused later, in openReadOnly.
SourceKind SourceKindOfPath(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("xlsx") || suffix == QLatin1String("xlsm"))
        return SourceKind::Xlsx;
    if (suffix == QLatin1String("xls"))
        return SourceKind::Xls;
    if (suffix == QLatin1String("csv") || suffix == QLatin1String("txt"))
        return SourceKind::Csv;
    if (suffix == QLatin1String("mdb") || suffix == QLatin1String("db") || suffix == QLatin1String("sqlite"))
        return SourceKind::ExchangeDb;
    return SourceKind::Unknown;
}

// The first bytes go before the name, so a zip-based workbook named .xls is still Xlsx. Any zip
// archive matches, and it is left to the reader program to refuse one that is no workbook. CSV has
// no signature, so it is found by the ending, as is the kind of a file that cannot be opened.
SourceKind SourceKindOfFile(const QString& path)
{
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray head = f.read(16);
        if (head.startsWith(QByteArray("PK\x03\x04", 4)))
            return SourceKind::Xlsx;
        if (head.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)))
            return SourceKind::Xls;
        // The explicit 16 takes in the closing zero byte of the signature; a shorter file cannot
        // be equal.
        if (head == QByteArray("SQLite format 3\0", 16))
            return SourceKind::ExchangeDb;
    }
    return SourceKindOfPath(path);
}

Result ListSheets(const QString& path, SourceKind kind, QStringList* names)
{
    return ListSheets(path, kind, names, SheetReaderLimits());
}

Result ListSheets(const QString& path, SourceKind kind, QStringList* names, const SheetReaderLimits& limits)
{
    QStringList none;
    // A null list is allowed when only the result is of interest.
    if (!names)
        names = &none;
    // Emptied at the start, so a failed call does not leave the names of an earlier file.
    names->clear();
    if (!QFileInfo(path).isFile())
        return Result::Fail(QStringLiteral("文件不存在：") + path);
    switch (kind) {
    case SourceKind::Xlsx:
    case SourceKind::Xls:
        return listWorkbook(path, names, limits);
    // Named after the file without opening it, the same name that CsvRows::open gives its sheet.
    case SourceKind::Csv:
        *names = QStringList{QFileInfo(path).completeBaseName()};
        return Result::Ok();
    case SourceKind::ExchangeDb: {
        QString reason;
        sqlite3* db = openReadOnly(path, &reason);
        if (!db)
            return Result::Fail(reason);
        const Result r = listTables(db, names);
        sqlite3_close(db);
        return r ? r : Result::Fail(QStringLiteral("文件[%1]读不出表：%2").arg(QFileInfo(path).fileName(), r.reason));
    }
    case SourceKind::Unknown:
        break;
    }
    return Result::Fail(fileRefusal(path));
}

SheetReader::SheetReader() = default;
SheetReader::~SheetReader() = default;
// Takes effect at the next Open, since an open source has already copied what it needs.
void SheetReader::SetLimits(const SheetReaderLimits& limits) { m_limits = limits; }

Result SheetReader::Open(const QString& path, SourceKind kind, const QString& sheet)
{
    // The earlier source goes first, and with it its child or database, even when the new file
    // then turns out not to exist.
    Close();
    if (!QFileInfo(path).isFile())
        return Result::Fail(QStringLiteral("文件不存在：") + path);
    Result r;
    switch (kind) {
    case SourceKind::Xlsx:
    case SourceKind::Xls: {
        auto impl = std::make_unique<WorkbookRows>();
        r = impl->open(path, sheet, m_limits);
        m_impl = std::move(impl);
        break;
    }
    case SourceKind::Csv: {
        auto impl = std::make_unique<CsvRows>();
        r = impl->open(path, m_limits);
        m_impl = std::move(impl);
        break;
    }
    case SourceKind::ExchangeDb: {
        auto impl = std::make_unique<TableRows>();
        r = impl->open(path, sheet);
        m_impl = std::move(impl);
        break;
    }
    case SourceKind::Unknown:
        r = Result::Fail(fileRefusal(path));
        break;
    }
    // Dropping the source ends a child already started or closes a database already opened. The
    // reader is then not open, and the reason is only in the returned Result.
    if (!r)
        m_impl.reset();
    return r;
}

bool SheetReader::Next(QVector<QVariant>* cells)
{
    if (!m_impl || m_impl->ended)
        return false;
    QVector<QVariant> scratch;
    // A caller may pass null to skip a row; it is still read and counted.
    if (!cells)
        cells = &scratch;
    if (!m_impl->next(cells)) {
        m_impl->ended = true;
        cells->clear();
        return false;
    }
    // Rows are padded to the widest one so far, and rows already given out are not widened later:
    // with no width known, raw widths 3, 5 and 2 come out as 3, 5 and 5.
    if (cells->size() > m_impl->columns)
        m_impl->columns = int(cells->size());
    cells->resize(m_impl->columns);
    ++m_impl->rows;
    return true;
}

Result SheetReader::Error() const { return m_impl ? m_impl->error : Result::Ok(); }
int SheetReader::ColumnCount() const { return m_impl ? m_impl->columns : 0; }
qint64 SheetReader::RowsRead() const { return m_impl ? m_impl->rows : 0; }
qint64 SheetReader::SourceRow() const { return m_impl ? m_impl->sourceRow : 0; }
QString SheetReader::SheetName() const { return m_impl ? m_impl->sheet : QString(); }
bool SheetReader::IsOpen() const { return bool(m_impl); }
void SheetReader::Close() { m_impl.reset(); }

QString SheetCellText(const QVariant& cell)
{
    if (!cell.isValid() || cell.isNull())
        return {};
    switch (cell.typeId()) {
    case QMetaType::Bool:
        return cell.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double v = cell.toDouble();
        // Whole numbers show without a fraction or exponent: 3.0 gives "3". Below 1e15 the cast to
        // qint64 is exact, and the finite test keeps infinity and NaN away from it.
        if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
            return QString::number(qint64(v));
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3. Whole values
        // from 1e15 up come here too and get an exponent, as in 1e+15.
        return QString::number(v, 'g', 15);
    }
    case QMetaType::QDate:
        return cell.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return cell.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case QMetaType::QTime:
        return cell.toTime().toString(QStringLiteral("hh:mm:ss"));
    default:
        return cell.toString();
    }
}

} // namespace io
