#include "core/DataFile.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Gbk.h"
#include <QBuffer>
#include <QFileInfo>
#include <QtEndian>
#include <cstring>

namespace {

constexpr int errBadFileNumber = 52;
constexpr int errPastEnd = 62;
constexpr int errPathFileAccess = 75;

constexpr qint64 kHeaderSize = 1024;
constexpr qint64 kSlotSize = 16;
constexpr int kFileTypeBytes = 15;
constexpr int kSectNameBytes = 11;
constexpr int kShortTextBytes = 255;
const char kMagic[] = "Kelzor DATA";
const char kPwdKey[] = "plomer5376";

bool isLeadByte(uchar b)
{
    return b >= 0x81 && b <= 0xFE;
}

// The code-page-936 bytes of a text, cut to at most maxBytes without
// splitting a double-byte character.
QByteArray ansiFit(const QString& text, int maxBytes)
{
    const QByteArray bytes = rt::ToGbk(text);
    if (bytes.size() <= maxBytes)
        return bytes;
    qsizetype end = 0;
    while (end < bytes.size()) {
        const qsizetype step = isLeadByte(uchar(bytes[end])) && end + 1 < bytes.size() ? 2 : 1;
        if (end + step > maxBytes)
            break;
        end += step;
    }
    return bytes.left(end);
}

QByteArray le32(qint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

} // namespace

clsBinaryFile::clsBinaryFile() = default;

clsBinaryFile::~clsBinaryFile()
{
    closeHandle();
}

bool clsBinaryFile::IsOpening() const
{
    return m_file && m_file->isOpen();
}

qint64 clsBinaryFile::Position() const
{
    return IsOpening() ? m_file->pos() + 1 : 0;
}

QByteArray clsBinaryFile::ScramblePwd(const QByteArray& ansi)
{
    // A double-byte character keeps its lead byte (the key codes are below
    // 256), so the reader finds the same character boundaries in the stored
    // form. A single byte of 0x80 or above stays as it is, so that it cannot
    // turn into a lead byte.
    QByteArray out = ansi;
    int i = 0;
    for (qsizetype p = 0; p < out.size(); ++i) {
        const char k = kPwdKey[i % 10];
        const uchar b = uchar(out[p]);
        if (isLeadByte(b) && p + 1 < out.size()) {
            out[p + 1] = char(uchar(out[p + 1]) ^ uchar(k));
            p += 2;
        } else {
            if (b < 0x80)
                out[p] = char(b ^ uchar(k));
            p += 1;
        }
    }
    return out;
}

void clsBinaryFile::closeHandle()
{
    if (m_file) {
        m_file->close();
        m_file.reset();
    }
}

bool clsBinaryFile::seekPos(qint64 pos1)
{
    return IsOpening() && pos1 >= 1 && m_file->seek(pos1 - 1);
}

bool clsBinaryFile::writeRaw(const QByteArray& bytes)
{
    return IsOpening() && m_file->write(bytes) == bytes.size();
}

QByteArray clsBinaryFile::readRaw(qint64 n, bool* ok)
{
    *ok = false;
    if (!IsOpening() || n < 0 || n > m_file->size() - m_file->pos())
        return {};
    QByteArray b = m_file->read(n);
    *ok = b.size() == n;
    return b;
}

void clsBinaryFile::writeShortText(const QString& text, int maxBytes)
{
    const QByteArray bytes = ansiFit(text, maxBytes);
    writeRaw(QByteArray(1, char(uchar(bytes.size()))) + bytes);
}

QString clsBinaryFile::readShortText()
{
    bool ok = false;
    const QByteArray n = readRaw(1, &ok);
    if (!ok || uchar(n[0]) == 0)
        return {};
    const QByteArray bytes = readRaw(uchar(n[0]), &ok);
    return ok ? rt::FromGbk(bytes) : QString();
}

// ---- writing -------------------------------------------------------------

int clsBinaryFile::OpenFileForWrite(const QString& sFileName)
{
    m_fileName = sFileName;
    closeHandle();
    try {
        if (sFileName.isEmpty())
            rt::Raise(errPathFileAccess);
        if (QFileInfo::exists(sFileName)) {
            // The old file is kept under its name with the last character
            // turned into "$"; a name that already ends in "$" gets one more,
            // so that the backup is never the file itself.
            const QString backup = sFileName.endsWith(u'$') ? sFileName + u'$'
                                                             : sFileName.left(sFileName.size() - 1) + u'$';
            if (QFileInfo::exists(backup) && !QFile::remove(backup))
                rt::Raise(errPathFileAccess, QStringLiteral("不能删除备份文件 ") + backup);
            if (!QFile::rename(sFileName, backup))
                rt::Raise(errPathFileAccess, QStringLiteral("不能改名为备份文件 ") + backup);
        }
        auto f = std::make_unique<QFile>(sFileName);
        if (!f->open(QIODevice::ReadWrite | QIODevice::Truncate))
            rt::Raise(errPathFileAccess, f->errorString());
        m_file = std::move(f);
        m_loading = false;
        m_sects.clear();
        // The header area stays zero where nothing is written into it.
        if (!writeRaw(QByteArray(kHeaderSize, '\0')) || !seekPos(kHeaderSize + 1))
            rt::Raise(errPathFileAccess, m_file->errorString());
        return 0;
    } catch (const rt::Error& e) {
        closeHandle();
        return e.number();
    }
}

void clsBinaryFile::AddSect(const QString& sSectName, int sSectPosi)
{
    if (!IsOpening())
        rt::Raise(errBadFileNumber, QStringLiteral("错误的文件名或号码"));
    Sect s;
    s.name = rt::FromGbk(ansiFit(sSectName, kSectNameBytes));
    if (sSectPosi != 0) {
        if (!seekPos(sSectPosi))
            rt::Raise(errBadFileNumber, QStringLiteral("错误的记录号"));
        s.posi = sSectPosi;
    } else {
        s.posi = int(Position());
    }
    m_sects.append(s);
}

void clsBinaryFile::writeSectTable()
{
    writeRaw(QByteArray(16, char(0xFF)));
    const qint64 table = Position();
    if (seekPos(65))
        writeRaw(le32(qint32(m_sects.size())) + le32(qint32(table)));
    for (qsizetype i = 0; i < m_sects.size(); ++i) {
        const QByteArray name = ansiFit(m_sects[i].name, kSectNameBytes);
        QByteArray slot(kSlotSize, '\0');
        slot[0] = char(uchar(name.size()));
        memcpy(slot.data() + 1, name.constData(), size_t(name.size()));
        qToLittleEndian(qint32(m_sects[i].posi), slot.data() + 12);
        if (seekPos(table + kSlotSize * i))
            writeRaw(slot);
    }
}

void clsBinaryFile::CloseFile()
{
    if (!m_loading && IsOpening()) {
        writeSectTable();
        if (seekPos(1))
            writeRaw(QByteArray(kMagic, 11));
        if (seekPos(17))
            writeShortText(FileType, kFileTypeBytes);
        if (seekPos(33))
            writeRaw(le32(VerMajor) + le32(VerMinor));
        if (seekPos(193)) {
            for (const QString* pwd : {&PwdAccessAll, &PwdReadOnly}) {
                const QByteArray s = ScramblePwd(ansiFit(*pwd, kShortTextBytes));
                writeRaw(QByteArray(1, char(uchar(s.size()))) + s);
            }
        }
        if (IsOpening())
            m_file->flush();
    }
    m_fileName.clear();
    closeHandle();
    m_sects.clear();
}

// ---- reading -------------------------------------------------------------

void clsBinaryFile::readSectTable()
{
    bool ok = false;
    if (!seekPos(65))
        rt::Raise(errPastEnd);
    const QByteArray head = readRaw(8, &ok);
    if (!ok)
        rt::Raise(errPastEnd, QStringLiteral("输入超出文件尾"));
    const qint32 count = qFromLittleEndian<qint32>(head.constData());
    const qint32 table = qFromLittleEndian<qint32>(head.constData() + 4);
    if (count < 0 || (count > 0 && (table < 1 || table - 1 + kSlotSize * count > m_file->size())))
        rt::Raise(errPastEnd, QStringLiteral("输入超出文件尾"));
    m_sects.clear();
    for (qint32 i = 0; i < count; ++i) {
        if (!seekPos(table + kSlotSize * i))
            rt::Raise(errPastEnd);
        Sect s;
        s.name = readShortText();
        if (!seekPos(table + kSlotSize * i + 12))
            rt::Raise(errPastEnd);
        const QByteArray p = readRaw(4, &ok);
        if (!ok)
            rt::Raise(errPastEnd, QStringLiteral("输入超出文件尾"));
        s.posi = qFromLittleEndian<qint32>(p.constData());
        m_sects.append(s);
    }
}

int clsBinaryFile::OpenFileForRead(const QString& sFileName)
{
    m_fileName = sFileName;
    closeHandle();
    try {
        auto f = std::make_unique<QFile>(sFileName);
        if (sFileName.isEmpty() || !f->open(QIODevice::ReadOnly))
            rt::Raise(rt::errFileNotFound);
        m_file = std::move(f);
        bool ok = false;
        QByteArray magic = readRaw(16, &ok);
        const qsizetype nul = magic.indexOf('\0');
        if (nul >= 0)
            magic.truncate(nul);
        if (!ok || magic != kMagic)
            rt::Raise(errBadMagic, QStringLiteral("不是有效的数据文件"));
        seekPos(17);
        FileType = readShortText();
        seekPos(33);
        const QByteArray ver = readRaw(8, &ok);
        if (!ok)
            rt::Raise(errPastEnd, QStringLiteral("输入超出文件尾"));
        VerMajor = qFromLittleEndian<qint32>(ver.constData());
        VerMinor = qFromLittleEndian<qint32>(ver.constData() + 4);
        seekPos(193);
        for (QString* pwd : {&PwdAccessAll, &PwdReadOnly}) {
            const QByteArray n = readRaw(1, &ok);
            if (!ok)
                rt::Raise(errPastEnd, QStringLiteral("输入超出文件尾"));
            const QByteArray s = readRaw(uchar(n[0]), &ok);
            if (!ok)
                rt::Raise(errPastEnd, QStringLiteral("输入超出文件尾"));
            *pwd = rt::FromGbk(ScramblePwd(s));
        }
        readSectTable();
        m_loading = true;
        return 0;
    } catch (const rt::Error& e) {
        closeHandle();
        m_sects.clear();
        return e.number();
    }
}

QString clsBinaryFile::SectName(int iBlock) const
{
    if (iBlock < 1 || iBlock > m_sects.size())
        return {};
    return m_sects[iBlock - 1].name;
}

bool clsBinaryFile::IndexBlock(int iBlock)
{
    if (iBlock < 1 || iBlock > m_sects.size() || !IsOpening())
        return false;
    return seekPos(m_sects[iBlock - 1].posi);
}

bool clsBinaryFile::GotoSect(const QString& sSectName)
{
    for (const Sect& s : std::as_const(m_sects)) {
        if (s.name == sSectName) {
            if (!seekPos(s.posi))
                rt::Raise(errBadFileNumber, QStringLiteral("错误的文件名或号码"));
            return true;
        }
    }
    return false;
}

// ---- values --------------------------------------------------------------

bool clsBinaryFile::ReadBool()
{
    bool ok = false;
    const QByteArray b = readRaw(2, &ok);
    return ok && qFromLittleEndian<qint16>(b.constData()) != 0;
}

void clsBinaryFile::WriteBool(bool blnValue)
{
    QByteArray b(2, '\0');
    qToLittleEndian(qint16(blnValue ? -1 : 0), b.data());
    writeRaw(b);
}

int clsBinaryFile::ReadLong()
{
    if (!IsOpening())
        rt::Raise(errBadFileNumber, QStringLiteral("错误的文件名或号码"));
    bool ok = false;
    const QByteArray b = readRaw(4, &ok);
    if (!ok)
        rt::Raise(errPastEnd, QStringLiteral("输入超出文件尾"));
    return qFromLittleEndian<qint32>(b.constData());
}

void clsBinaryFile::WriteLong(int lngValue)
{
    writeRaw(le32(lngValue));
}

double clsBinaryFile::ReadDouble()
{
    bool ok = false;
    const QByteArray b = readRaw(8, &ok);
    if (!ok)
        return 0;
    return qFromLittleEndian<double>(b.constData());
}

void clsBinaryFile::WriteDouble(double dblValue)
{
    QByteArray b(8, '\0');
    qToLittleEndian(dblValue, b.data());
    writeRaw(b);
}

QByteArray clsBinaryFile::ReadBinary()
{
    bool ok = false;
    const QByteArray n = readRaw(4, &ok);
    if (!ok)
        return {};
    const qint32 count = qFromLittleEndian<qint32>(n.constData());
    if (count <= 0)
        return {};
    const QByteArray bytes = readRaw(count, &ok);
    return ok ? bytes : QByteArray();
}

void clsBinaryFile::WriteBinary(const QByteArray& binValue)
{
    writeRaw(le32(qint32(binValue.size())) + binValue);
}

QString clsBinaryFile::ReadString()
{
    const QByteArray bytes = ReadBinary();
    return bytes.isEmpty() ? QString() : rt::FromGbk(bytes);
}

void clsBinaryFile::WriteString(const QString& strValue)
{
    WriteBinary(rt::ToGbk(strValue));
}

QImage clsBinaryFile::ReadPicture()
{
    const QByteArray bytes = ReadBinary();
    QImage img;
    if (!bytes.isEmpty())
        img.loadFromData(bytes);
    return img;
}

void clsBinaryFile::WritePicture(const QImage& picture)
{
    QByteArray bytes;
    if (!picture.isNull()) {
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        if (!picture.save(&buf, "PNG"))
            bytes.clear();
    }
    WriteBinary(bytes);
}
