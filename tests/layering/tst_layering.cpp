// The source folders include one another only downward, in the order of
// cmake/Layers.txt, and only forms files include forms files.
#include "layering/LayerCheck.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Runs layering::CheckLayers over two kinds of tree. sourceTree takes the real one, found through
// VELBO_SOURCE_DIR, and wants no finding at all. fixture_data lists small cases as path, text and
// expected finding, and fixture plants each one in a fresh temporary tree and compares the
// complete result. All the cases share the one layers text above fixture_data, so moving a folder
// in it changes what several rows expect.
class TestLayering : public QObject {
    Q_OBJECT
private slots:
    void sourceTree();
    void fixture_data();
    void fixture();
};

void TestLayering::sourceTree()
{
    // An unset variable gives an empty root, so the next check fails at once instead of the test
    // passing on a tree that isn't there.
    const QString root = qEnvironmentVariable("VELBO_SOURCE_DIR");
    QVERIFY2(QFile::exists(root + QStringLiteral("/cmake/Layers.txt")), qPrintable(root));
    const QStringList bad = layering::CheckLayers(root, root + QStringLiteral("/cmake/Layers.txt"));
    // One warning a line: a single failure message would be cut short.
    for (const QString& b : bad)
        qWarning().noquote() << b;
    QVERIFY2(bad.isEmpty(), "the includes warned about above break the order of cmake/Layers.txt");
}

// A small tree: mid/ui is listed above its parent mid, low/forms stands on a
// line of its own above mid, and gone/ does not exist.
static const char* const kFixtureLayers =
    "# fixture\n"
    "low\n"
    "mid peer gone   # peers\n"
    "mid/ui\n"
    "low/forms\n"
    "high\n"
    "@top\n";

void TestLayering::fixture_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected"); // empty: the file passes

    QTest::newRow("upward") << "mid/Up.cpp"
        << QByteArray("#include <QString>\n#include \"high/H.h\"\n")
        << "mid/Up.cpp:2: includes high/H.h (high is above mid)";
    // The header belongs to mid/ui, the longer listed folder, and not to its parent mid. Otherwise
    // this would be an include within one folder.
    QTest::newRow("up into a listed subfolder") << "mid/Sub.cpp"
        << QByteArray("#include \"mid/M.h\"\n#include \"mid/ui/W.h\"\n")
        << "mid/Sub.cpp:2: includes mid/ui/W.h (mid/ui is above mid)";
    // Folders on one line of the layers file may not include each other. The blank line counts,
    // which gives 3.
    QTest::newRow("peer") << "mid/Peer.h"
        << QByteArray("#pragma once\n\n#include \"peer/P.h\"\n")
        << "mid/Peer.h:3: includes peer/P.h (peer is a peer of mid)";
    // mid/forms has no line of its own, so the order has nothing against this include; only the
    // forms rule catches it.
    QTest::newRow("engine includes its own forms") << "mid/Engine.cpp"
        << QByteArray("#include \"mid/Engine.h\"\n#include \"mid/forms/dlgA.h\"\n")
        << "mid/Engine.cpp:2: engine file includes mid/forms/dlgA.h";
    QTest::newRow("engine includes lower forms") << "high/Engine.cpp"
        << QByteArray("#include \"mid/forms/dlgA.h\"\n")
        << "high/Engine.cpp:1: engine file includes mid/forms/dlgA.h";
    // The header breaks the order and is a forms header too, yet one finding is expected, the one
    // about the order.
    QTest::newRow("engine includes forms listed above it") << "mid/Engine.cpp"
        << QByteArray("#include \"low/forms/dlgB.h\"\n")
        << "mid/Engine.cpp:1: includes low/forms/dlgB.h (low/forms is above mid)";
    QTest::newRow("own-line forms includes its higher engines") << "low/forms/dlgB.cpp"
        << QByteArray("#include \"mid/M.h\"\n#include \"low/L.h\"\n#include \"mid/forms/dlgA.h\"\n") << QString();
    // high/forms isn't listed, so it ranks and is reported as high, while the including file keeps
    // its own listed name, low/forms.
    QTest::newRow("own-line forms includes higher forms") << "low/forms/dlgB.cpp"
        << QByteArray("#include \"high/forms/dlgC.h\"\n")
        << "low/forms/dlgB.cpp:1: includes high/forms/dlgC.h (high is above low/forms)";
    QTest::newRow("forms includes higher forms") << "mid/forms/dlgA.cpp"
        << QByteArray("#include \"high/forms/dlgC.h\"\n")
        << "mid/forms/dlgA.cpp:1: includes high/forms/dlgC.h (high is above mid)";

    QTest::newRow("downward") << "mid/ui/Down.cpp"
        << QByteArray("#include \"mid/ui/W.h\"\n#include \"mid/M.h\"\n#include \"low/L.h\"\n") << QString();
    QTest::newRow("forms includes own and lower forms") << "mid/ui/forms/dlgU.cpp"
        << QByteArray("#include \"mid/ui/forms/dlgU.h\"\n#include \"mid/forms/dlgA.h\"\n#include \"mid/M.h\"\n")
        << QString();
    // top comes from the @top line. Its files may include forms headers although they lie in no
    // forms/ folder themselves.
    QTest::newRow("window folder includes forms") << "top/Main.cpp"
        << QByteArray("#include \"high/forms/dlgC.h\"\n#include \"mid/M.h\"\n") << QString();
    QTest::newRow("commented out") << "low/L.cpp"
        << QByteArray("// #include \"high/H.h\"\n  //#include \"peer/P.h\"\n") << QString();
    // tests stands nowhere in the layers file, so neither the order nor the forms rule applies to
    // it.
    QTest::newRow("unlisted folder") << "tests/tst_x.cpp"
        << QByteArray("#include \"high/forms/dlgC.h\"\n") << QString();
}

void TestLayering::fixture()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Names are relative to the temporary folder. A failed open marks the test as failed and
    // leaves this lambda only; fixture itself runs on.
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QDir(dir.path()).mkpath(QFileInfo(name).path());
        QFile f(dir.filePath(name));
        QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(name));
        f.write(bytes);
    };
    write(QStringLiteral("Layers.txt"), kFixtureLayers);
    // Of the headers the rows include, this is the only one planted. The others are judged by the
    // path in the include line alone.
    write(QStringLiteral("low/L.h"), "#pragma once\n");
    write(file, text);

    const QStringList bad = layering::CheckLayers(dir.path(), dir.filePath(QStringLiteral("Layers.txt")));
    // The whole list is compared, so a second, unexpected finding fails the row as well.
    QCOMPARE(bad, expected.isEmpty() ? QStringList() : QStringList{expected});
}

QTEST_GUILESS_MAIN(TestLayering)
#include "tst_layering.moc"
