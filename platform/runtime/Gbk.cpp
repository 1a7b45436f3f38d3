#include "platform/runtime/Gbk.h"
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace rt {

namespace {

// Code page 936 as glibc names it (GBK plus the euro sign at 0x80).
constexpr const char* kGbk = "CP936";

class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (ok())
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return m_cd != iconv_t(-1); }

    // Converts all of in; onInvalid(in, left, out) is called at a sequence
    // that cannot be converted and must step past it (advance in/left) and
    // write its replacement to out.
    template <typename OnInvalid>
    QByteArray run(const char* data, size_t size, OnInvalid onInvalid)
    {
        QByteArray out;
        out.resize(qsizetype(size * 2 + 16));
        char* in = const_cast<char*>(data);
        size_t left = size;
        size_t used = 0;
        while (left > 0) {
            char* dst = out.data() + used;
            size_t room = size_t(out.size()) - used;
            const size_t r = iconv(m_cd, &in, &left, &dst, &room);
            used = size_t(dst - out.data());
            if (r != size_t(-1))
                break;
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            // EILSEQ, or EINVAL for a sequence cut off at the end.
            QByteArray repl;
            onInvalid(in, left, repl);
            if (size_t(out.size()) - used < size_t(repl.size()))
                out.resize(out.size() * 2 + repl.size());
            memcpy(out.data() + used, repl.constData(), size_t(repl.size()));
            used += size_t(repl.size());
        }
        out.resize(qsizetype(used));
        return out;
    }

private:
    iconv_t m_cd;
};

} // namespace

QByteArray ToGbk(const QString& text)
{
    if (text.isEmpty())
        return {};
    Converter cv(kGbk, "UTF-16LE");
    if (!cv.ok())
        return text.toLatin1();
    const char* data = reinterpret_cast<const char*>(text.utf16());
    return cv.run(data, size_t(text.size()) * 2, [](char*& in, size_t& left, QByteArray& repl) {
        // Step over one character: two code units for a surrogate pair.
        const char16_t unit = char16_t(uchar(in[0]) | (uchar(in[1]) << 8));
        size_t step = 2;
        if (QChar::isHighSurrogate(unit) && left >= 4) {
            const char16_t low = char16_t(uchar(in[2]) | (uchar(in[3]) << 8));
            if (QChar::isLowSurrogate(low))
                step = 4;
        }
        step = std::min(step, left);
        in += step;
        left -= step;
        repl = "?";
    });
}

QString FromGbk(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    Converter cv("UTF-16LE", kGbk);
    if (!cv.ok())
        return QString::fromLatin1(bytes);
    const QByteArray utf16 = cv.run(bytes.constData(), size_t(bytes.size()), [](char*& in, size_t& left, QByteArray& repl) {
        ++in; // one byte at a time, so a bad lead byte does not swallow the next character
        --left;
        repl = QByteArray("\xFD\xFF", 2); // U+FFFD
    });
    return QString(reinterpret_cast<const QChar*>(utf16.constData()), utf16.size() / 2);
}

} // namespace rt
