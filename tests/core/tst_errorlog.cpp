/*
 * Checks the text of an error log line and how it reaches Log/ErrorOper.log. ErrorLogLine builds
 * the line from the application title and version, the clock, the source, the procedure and the
 * current rt::Err(); WriteErrorLog appends it to the file in quotes and then clears the error. The
 * application data and the error are shared by the process, so init() sets them again before each
 * test.
 */
#include "TestSupport.h"
#include "core/ErrorLog.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Gbk.h"
#include <QObject>

using namespace testsupport;

// Q_OBJECT gives the probe a class name of its own in Qt's meta-object system; the log line is
// expected to show frmProbe as its source.
class frmProbe : public QObject {
    Q_OBJECT
};

class TstErrorLog : public QObject {
    Q_OBJECT
    const QDateTime at{QDate(2026, 12, 18), QTime(9, 5, 7)};

private slots:
    // Qt Test runs this before each data row too, so an error number left by one row cannot reach
    // the next. Title and version make up the expected start "Velbo销售管理.Ver:1.2.30".
    void init()
    {
        rt::App().Title = QStringLiteral("Velbo销售管理");
        rt::App().Major = 1;
        rt::App().Minor = 2;
        rt::App().Revision = 30;
        rt::Err().Clear();
    }

    void line_data()
    {
        QTest::addColumn<int>("errNumber");
        QTest::addColumn<QString>("errText");
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tail");
        // text argument given: stands right after "):"
        QTest::newRow("text") << 13 << "类型不匹配" << "" << "类型不匹配" << "mdlSystemInitSysInfo() Err(13):类型不匹配";
        // empty text: " : " and the current description
        QTest::newRow("description") << 3265 << "未找到项目" << "D:/app" << "" << "mdlSystemInitSysInfo(D:/app) Err(3265): : 未找到项目";
        // no current error: number 0 and nothing after " : "
        QTest::newRow("no error") << 0 << "" << "" << "" << "mdlSystemInitSysInfo() Err(0): : ";
        // The number keeps its sign, and a given text wins over the current description "x".
        QTest::newRow("negative") << -2147217900 << "x" << "cOrder" << "own message" << "mdlSystemInitSysInfo(cOrder) Err(-2147217900):own message";
    }
    void line()
    {
        QFETCH(int, errNumber);
        QFETCH(QString, errText);
        QFETCH(QString, context);
        QFETCH(QString, text);
        QFETCH(QString, tail);
        FixedClock clock(at);
        rt::Err().Number = errNumber;
        rt::Err().Description = errText;
        // A source given as text is joined to the procedure without a dot, as in
        // mdlSystemInitSysInfo; an object source gets one, as in frmProbe.cmdOK_Click.
        const QString line = ErrorLogLine("mdlSystem", QStringLiteral("InitSysInfo"), context, text);
        // The hour has no leading zero while minutes and seconds have two digits, so 09:05:07
        // prints as 9:05:07.
        QCOMPARE(line, QStringLiteral("Velbo销售管理.Ver:1.2.30 2026-12-18 9:05:07 ") + tail);
    }

    void objectSources()
    {
        frmProbe form;
        QVERIFY(ErrorLogLine(&form, QStringLiteral("cmdOK_Click"), {}, {}).endsWith(
            QStringLiteral(" frmProbe.cmdOK_Click() Err(0): : ")));
        // A null source is allowed and is logged as "Nothing".
        QVERIFY(ErrorLogLine(nullptr, QStringLiteral("Load"), {}, {}).contains(QStringLiteral(" Nothing.Load()")));
    }

    void writesQuotedUtf8LineAndClearsError()
    {
        ProgramFolder folder;
        FixedClock clock(at);
        rt::Err().Number = 13;
        rt::Err().Description = QStringLiteral("类型不匹配");
        WriteErrorLog("mdlSystem", QStringLiteral("InitSysInfo"), QString(), rt::Err().Description);
        // No text is passed and the first call has cleared the error, so this line ends in Err(0)
        // with an empty description.
        WriteErrorLog("mdlFile", QStringLiteral("Second"));
        QCOMPARE(rt::Err().Number, 0);
        const QByteArray bytes = folder.read(QStringLiteral("Log/ErrorOper.log"));
        // Splitting at the line feed leaves the carriage return at the end of each line, which the
        // checks below include.
        const QList<QByteArray> lines = bytes.split('\n');
        QCOMPARE(lines.size(), 3); // two lines and the empty rest
        QVERIFY(lines[0].startsWith('"'));
        QVERIFY(lines[0].endsWith("\"\r"));
        // The bytes themselves are UTF-8 (no byte-order mark), readable by the tools of the system.
        const QString expected = QStringLiteral("Velbo销售管理.Ver:1.2.30 2026-12-18 9:05:07 mdlSystemInitSysInfo() Err(13):类型不匹配");
        QCOMPARE(lines[0], "\"" + expected.toUtf8() + "\"\r");
        // Makes sure this text differs between the two encodings; otherwise the comparison above
        // could not tell which one was written.
        QVERIFY(rt::ToGbk(expected) != expected.toUtf8());
        QVERIFY(lines[1].endsWith("mdlFileSecond() Err(0): : \"\r"));
    }

    void missingLogFolderIsSilent()
    {
        ProgramFolder folder;
        // With the folder gone no file appears, yet the pending error must still be cleared.
        QDir(folder.file(QStringLiteral("Log"))).removeRecursively();
        rt::Err().Number = 5;
        WriteErrorLog("mdlSystem", QStringLiteral("X"));
        QCOMPARE(rt::Err().Number, 0);
        QVERIFY(!QFile::exists(folder.file(QStringLiteral("Log/ErrorOper.log"))));
    }
};

QTEST_GUILESS_MAIN(TstErrorLog)
#include "tst_errorlog.moc"
