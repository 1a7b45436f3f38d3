#pragma once
// clsBinaryFile: the system's sectioned data file. A 1024-byte header (magic,
// file type, version, two scrambled passwords), a data area of typed values
// grouped into named sections from byte 1024, and after 16 bytes of 0xFF the
// section table (16-byte slots: name as a short text, start position at +12).
// Integers little-endian; texts in code page 936. Positions are 1-based.
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QList>
#include <QString>
#include <memory>

class clsBinaryFile {
public:
    enum : int { errBadMagic = 1101 };

    // Header fields; a reader fills them, a writer sets them before CloseFile.
    QString FileType;   // at most 15 bytes are stored
    int VerMajor = 0;
    int VerMinor = 0;
    QString PwdReadOnly;
    QString PwdAccessAll;

    clsBinaryFile();
    ~clsBinaryFile();
    clsBinaryFile(const clsBinaryFile&) = delete;
    clsBinaryFile& operator=(const clsBinaryFile&) = delete;

    int SectCount() const { return int(m_sects.size()); }
    QString FileName() const { return m_fileName; }
    bool IsOpening() const;
    bool IsLoading() const { return m_loading; }
    QString SectName(int iBlock) const;   // 1-based; "" out of range
    bool IndexBlock(int iBlock);          // false out of range or no open file
    bool GotoSect(const QString& sSectName); // exact, case-sensitive name; false when none
    // Appends a section at the current position (sSectPosi 0) or at sSectPosi,
    // moving there. Raises rt::Error with no open file. A name longer than 11
    // bytes is cut to fit its slot.
    void AddSect(const QString& sSectName, int sSectPosi = 0);

    int OpenFileForRead(const QString& sFileName);  // 0, or an error number
    // 0, or an error number. An existing file is first moved to its backup
    // name: the last character replaced by "$", or "$" added when the name
    // already ends in "$" (an older backup of that name is replaced). When
    // no backup can be made the file stays as it was and nothing is opened.
    int OpenFileForWrite(const QString& sFileName);
    void CloseFile();

    bool ReadBool();
    void WriteBool(bool blnValue);
    int ReadLong();                   // raises rt::Error on failure
    void WriteLong(int lngValue);
    double ReadDouble();
    void WriteDouble(double dblValue);
    QString ReadString();
    void WriteString(const QString& strValue);
    QByteArray ReadBinary();
    void WriteBinary(const QByteArray& binValue);
    QImage ReadPicture();              // a null image when it cannot be read
    void WritePicture(const QImage& picture); // a byte block of the picture as PNG; a null image gives count 0

    // Current 1-based file position (0 with no open file).
    qint64 Position() const;

    // The password transform with the key "plomer5376" on the code-page-936
    // bytes of a password: the code of character i is combined by exclusive or
    // with key character ((i - 1) mod 10) + 1. Same length; its own inverse.
    static QByteArray ScramblePwd(const QByteArray& ansi);

private:
    struct Sect {
        QString name;
        int posi = 0;
    };
    void closeHandle();
    bool seekPos(qint64 pos1);  // 1-based
    bool writeRaw(const QByteArray& bytes);
    QByteArray readRaw(qint64 n, bool* ok);
    void writeShortText(const QString& text, int maxBytes);
    QString readShortText();
    void writeSectTable();
    void readSectTable();

    std::unique_ptr<QFile> m_file;
    QString m_fileName;
    QList<Sect> m_sects;
    bool m_loading = false;
};
