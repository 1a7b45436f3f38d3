#pragma once
// clsIniFile: reads and writes single keys of named sections of an INI file.
// Every call looks at the file, so another program's change is read at the
// next call; a file that has not changed is not read or parsed again (its
// lines are kept, platform/runtime/KeptFile.h). A write goes to the file at
// once. Texts are stored in code page 936.
#include <QString>
#include <QVariant>

class clsIniFile {
public:
    QString ErrorMsg; // "", "没有指定 INI 文件", "写入失败" or "不能读取"

    void SpecifyIni(const QString& FilePathName, bool bForce = false);
    bool WriteString(const QString& section, const QString& key, const QString& value);
    QString ReadString(const QString& section, const QString& key);
    QVariant ReadStringEx(const QString& section, const QString& key, const QVariant& Default = QString());
    int ReadInt(const QString& section, const QString& key);

    const QString& FilePath() const { return m_path; }

private:
    bool hasNoFile();
    QString m_path;
    bool m_force = false;
};

// The private-profile primitives the class stands on. Reads return at most
// bufBytes - 1 bytes of code-page-936 text, as a fixed buffer would.
//
// Whatever a key, value or section name holds, a write keeps it on its one
// line and a read gives it back as written (within the buffer): texts that a
// plain line would change are written escaped, as $'...' with backslash
// escapes (see IniFile.cpp); plain texts stand as they are, and lines written
// by hand read as they always did (blanks around a value dropped, one pair of
// quotes taken off).
namespace profile {
bool Lookup(const QString& file, const QString& section, const QString& key, QString* value);
QString ReadString(const QString& file, const QString& section, const QString& key, int bufBytes);
int ReadInt(const QString& file, const QString& section, const QString& key, int deflt);
bool WriteString(const QString& file, const QString& section, const QString& key, const QString& value);
// Drops the kept lines of every file (tests).
void ForgetKeptFiles();
} // namespace profile
