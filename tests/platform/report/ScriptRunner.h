#pragma once
// Runs the Python helpers of these tests (read_xlsx.py, make_xls.py) with
// the system's Python, whose Debian packages (python3-openpyxl,
// python3-xlwt) they use. Exit code 77 from a helper means its module is not
// installed; the test then skips.
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace reporttest {

struct ScriptRun {
    bool started = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

inline QString pythonProgram()
{
    if (QFileInfo::exists(QStringLiteral("/usr/bin/python3")))
        return QStringLiteral("/usr/bin/python3");
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

inline QString scriptPath(const QString& name)
{
    return qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/tests/platform/report/") + name;
}

inline ScriptRun runScript(const QString& name, const QStringList& args)
{
    ScriptRun run;
    const QString python = pythonProgram();
    if (python.isEmpty())
        return run;
    QProcess p;
    p.start(python, QStringList{scriptPath(name)} + args);
    if (!p.waitForStarted(10000))
        return run;
    run.started = true;
    p.waitForFinished(60000);
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = p.readAllStandardOutput();
    run.err = p.readAllStandardError();
    return run;
}

} // namespace reporttest

// The workbook file as read_xlsx.py sees it, into a QJsonObject named book_;
// skips the test when python3 or its openpyxl is missing.
#define READ_XLSX(file, book_)                                                                       \
    QJsonObject book_;                                                                             \
    do {                                                                                           \
        const auto run = reporttest::runScript(QStringLiteral("read_xlsx.py"), {file});           \
        if (!run.started)                                                                          \
            QSKIP("python3 is not installed; the exported workbook cannot be read back");          \
        if (run.exitCode == 77)                                                                    \
            QSKIP("python3-openpyxl is not installed; the exported workbook cannot be read back"); \
        QVERIFY2(run.exitCode == 0, run.err.constData());                                          \
        book_ = QJsonDocument::fromJson(run.out).object();                                         \
        QVERIFY2(!book_.isEmpty(), run.out.constData());                                           \
    } while (0)
