// The engines (a business folder outside its forms/) include no widget
// header: neither a Qt Widgets header nor a header of the project that brings
// one in, except the includes named in the README's Layout section.
#include "layering/WidgetCheck.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The README's named exceptions.
const QList<layering::WidgetException> kExceptions = {
    // The Backspace/Delete handler takes the operator's grid view as well as
    // its model, and reaches the model through the view.
    {QStringLiteral("grids/GridSelect.cpp"), QStringLiteral("platform/grid/GridView.h")},
};

QSet<QString> QtWidgetHeaders(const QString& dir)
{
    const QStringList names = QDir(dir).entryList(QDir::Files);
    return QSet<QString>(names.begin(), names.end());
}

bool Write(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

} // namespace

class TestEngineWidgets : public QObject {
    Q_OBJECT
private slots:
    void sourceTree();
    void fixture_data();
    void fixture();
};

void TestEngineWidgets::sourceTree()
{
    const QString root = qEnvironmentVariable("VELBO_SOURCE_DIR");
    const QStringList engines = qEnvironmentVariable("VELBO_ENGINE_FOLDERS").split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QSet<QString> qt = QtWidgetHeaders(qEnvironmentVariable("VELBO_QTWIDGETS_DIR"));
    QVERIFY2(QFile::exists(root + QStringLiteral("/cmake/Layers.txt")), qPrintable(root));
    QVERIFY2(engines.contains(QStringLiteral("controls")), "VELBO_ENGINE_FOLDERS lists the engine folders");
    QVERIFY2(qt.contains(QStringLiteral("QWidget")), "VELBO_QTWIDGETS_DIR is the folder of the Qt Widgets headers");
    const QStringList bad =
        layering::CheckEngineWidgets(root, root + QStringLiteral("/cmake/Layers.txt"), engines, qt, kExceptions);
    for (const QString& b : bad)
        qWarning().noquote() << b;
    QVERIFY2(bad.isEmpty(), "the engine files warned about above include widget headers");
}

// A small tree: plat/ holds a widget header, a model header and a header
// that reaches the widget header through another; eng/ is an engine folder
// with forms/, eng/ui is listed on its own line and is no engine.
static const char* const kFixtureLayers = "plat\neng\neng/ui\n";

void TestEngineWidgets::fixture_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected"); // empty: the file passes

    QTest::newRow("a project widget header") << "eng/A.cpp"
        << QByteArray("#include \"plat/Model.h\"\n#include \"plat/View.h\"\n")
        << "eng/A.cpp:2: engine file includes plat/View.h, a widget header (plat/View.h -> <QWidget>)";
    QTest::newRow("through another header") << "eng/A.h"
        << QByteArray("#pragma once\n#include \"plat/Both.h\"\n")
        << "eng/A.h:2: engine file includes plat/Both.h, a widget header "
           "(plat/Both.h -> plat/View.h -> <QWidget>)";
    QTest::newRow("a Qt Widgets header") << "eng/B.cpp"
        << QByteArray("#include <QString>\n#include <QTextEdit>\n")
        << "eng/B.cpp:2: engine file includes <QTextEdit>, a Qt Widgets header";
    QTest::newRow("a Qt Widgets header by module path") << "eng/B.cpp"
        << QByteArray("#include <QtWidgets/QLabel>\n")
        << "eng/B.cpp:1: engine file includes <QtWidgets/QLabel>, a Qt Widgets header";
    QTest::newRow("the named exception") << "eng/Grid.cpp"
        << QByteArray("#include \"plat/View.h\"\n") << QString();
    QTest::newRow("the exception names one header only") << "eng/Grid.cpp"
        << QByteArray("#include \"plat/Both.h\"\n")
        << "eng/Grid.cpp:1: engine file includes plat/Both.h, a widget header "
           "(plat/Both.h -> plat/View.h -> <QWidget>)";
    QTest::newRow("models and non-widget Qt headers") << "eng/C.cpp"
        << QByteArray("#include \"plat/Model.h\"\n#include <QObject>\n#include <QFont>\n") << QString();
    QTest::newRow("window file") << "eng/forms/dlgA.cpp"
        << QByteArray("#include \"plat/View.h\"\n#include <QDialog>\n") << QString();
    QTest::newRow("listed subfolder of its own") << "eng/ui/Tray.cpp"
        << QByteArray("#include <QSystemTrayIcon>\n") << QString();
    QTest::newRow("commented out") << "eng/D.cpp"
        << QByteArray("// #include \"plat/View.h\"\n") << QString();
}

void TestEngineWidgets::fixture()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = dir.path();
    QVERIFY(Write(root + QStringLiteral("/layers.txt"), kFixtureLayers));
    QVERIFY(Write(root + QStringLiteral("/plat/View.h"), "#pragma once\n#include <QWidget>\n"));
    QVERIFY(Write(root + QStringLiteral("/plat/Model.h"), "#pragma once\n#include <QObject>\n#include \"plat/Model.h\"\n"));
    QVERIFY(Write(root + QStringLiteral("/plat/Both.h"), "#pragma once\n#include \"plat/Model.h\"\n#include \"plat/View.h\"\n"));
    QVERIFY(Write(root + QLatin1Char('/') + file, text));

    const QSet<QString> qt = {QStringLiteral("QWidget"), QStringLiteral("QTextEdit"), QStringLiteral("QLabel"),
                              QStringLiteral("QDialog"), QStringLiteral("QSystemTrayIcon")};
    const QList<layering::WidgetException> exceptions = {{QStringLiteral("eng/Grid.cpp"), QStringLiteral("plat/View.h")}};
    const QStringList bad = layering::CheckEngineWidgets(root, root + QStringLiteral("/layers.txt"),
                                                         {QStringLiteral("eng")}, qt, exceptions);
    QCOMPARE(bad, expected.isEmpty() ? QStringList() : QStringList{expected});
}

QTEST_GUILESS_MAIN(TestEngineWidgets)
#include "tst_engine_widgets.moc"
