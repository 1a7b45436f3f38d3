#pragma once
// Shared fixtures of the tests: a scratch program folder, a clock, and an end
// of program that throws instead of quitting.
#include "platform/runtime/App.h"
#include "platform/runtime/Gbk.h"
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace testsupport {

// A program folder of its own for one test: rt::App().Path points at it while
// the object lives, with Log/ created, and Data/ copied from the built program
// folder when asked.
class ProgramFolder {
public:
    explicit ProgramFolder(bool withData = false)
    {
        m_oldPath = rt::App().Path;
        rt::App().Path = m_dir.path();
        QDir(m_dir.path()).mkpath(QStringLiteral("Log"));
        if (withData)
            copyData();
    }
    ~ProgramFolder() { rt::App().Path = m_oldPath; }
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

    void copyData()
    {
        const QString src = builtProgramDir() + QStringLiteral("/Data");
        QDir(m_dir.path()).mkpath(QStringLiteral("Data"));
        const QStringList files = QDir(src).entryList(QDir::Files);
        for (const QString& f : files)
            QFile::copy(src + QLatin1Char('/') + f, m_dir.filePath(QStringLiteral("Data/") + f));
    }
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(file(name));
        QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(name));
        f.write(bytes);
    }
    QByteArray read(const QString& name) const
    {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The lines of Log/ErrorOper.log, as text.
    QStringList logLines() const
    {
        QStringList out;
        for (const QByteArray& l : read(QStringLiteral("Log/ErrorOper.log")).split('\n'))
            if (!l.trimmed().isEmpty())
                out << QString::fromUtf8(l.trimmed());
        return out;
    }
    static QString builtProgramDir() { return qEnvironmentVariable("VELBO_PROGRAM_DIR"); }

private:
    QTemporaryDir m_dir;
    QString m_oldPath;
};

// The data-root layout of an installation: the program folder sits in a
// folder of its own, and Data/ (copied from the built program folder) sits
// beside it in that parent. rt::App().Path points at the program folder while
// the object lives; the run takes the layout when RunInfo is 1.
class DataRootFolder {
public:
    explicit DataRootFolder(const QString& programName = QStringLiteral("velbo"))
    {
        m_oldPath = rt::App().Path;
        QDir root(m_root.path());
        root.mkpath(programName + QStringLiteral("/Log"));
        root.mkpath(QStringLiteral("Data"));
        const QString src = ProgramFolder::builtProgramDir() + QStringLiteral("/Data");
        for (const QString& f : QDir(src).entryList(QDir::Files))
            QFile::copy(src + QLatin1Char('/') + f, root.filePath(QStringLiteral("Data/") + f));
        m_program = root.filePath(programName);
        rt::App().Path = m_program;
    }
    ~DataRootFolder() { rt::App().Path = m_oldPath; }
    QString root() const { return m_root.path(); }
    QString program() const { return m_program; }
    // A file of the shared Data/ folder.
    QString data(const QString& name) const { return m_root.filePath(QStringLiteral("Data/") + name); }

private:
    QTemporaryDir m_root;
    QString m_program, m_oldPath;
};

// True when the call ended the program (rt::End under CatchEnd).
template <typename F>
bool EndsProgram(F&& call)
{
    try {
        call();
    } catch (const rt::ProgramEnded&) {
        return true;
    }
    return false;
}

// Makes rt::End throw rt::ProgramEnded for the life of the object.
class CatchEnd {
public:
    CatchEnd() : m_before(rt::EndHandler()) { rt::SetEndHandler([](int code) { throw rt::ProgramEnded{code}; }); }
    ~CatchEnd() { rt::SetEndHandler(m_before); }

private:
    std::function<void(int)> m_before;
};

// Fixes the clock for the life of the object.
class FixedClock {
public:
    explicit FixedClock(const QDateTime& at) { rt::FixClock(at); }
    ~FixedClock() { rt::SetClock({}); }
};

// Copies every file below one folder to the same place below another.
inline void CopyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(file, target);
    }
}

} // namespace testsupport
