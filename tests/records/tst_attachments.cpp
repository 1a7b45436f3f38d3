// The attachment engine: stored path parts that try to leave the picture
// folder, files that would run, the escaping of the thumbnail page, local
// copies of stored bytes written again when their size or date differ, the
// unique names in the picture folder, the main picture's order of writes
// under an injected failure, and the upgrade of an older set; on both kinds
// of set where the database is involved.
#include "core/Settings.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "records/Attachments.h"
#include "../bills/BillTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QTest>

using namespace billtest;

namespace {

// Creates the missing parent folders first, so a case can name a path in a folder that is not
// there yet. WriteOnly truncates, so whatever the file held before is gone. A short write counts
// as failure, just as a failed open does.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// An unopenable file gives a marker text instead of an empty array, so a missing file can't pass
// for an empty one in a comparison.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Makes every delete of table fail, on both kinds; inserts still work.
bool failDeletesOf(const QString& table)
{
    // The trigger fires for each row about to be deleted, so a delete that matches no row still
    // succeeds; a case needs rows in the table for the failure to show. ABORT undoes the failing
    // statement but leaves the open transaction to the caller.
    if (Db().Kind() == db::KindFile)
        return Exec(QStringLiteral("CREATE TRIGGER vbt_nodel_%1 BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
                        .arg(table));
    // PostgreSQL triggers call a function, so the function has to exist before the trigger; the &&
    // keeps that order and stops when the first statement fails. One arg() call fills each %1 in
    // the text.
    return Exec(QStringLiteral("CREATE OR REPLACE FUNCTION vbt_nodel_%1() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                               "'injected failure'; END $$ LANGUAGE plpgsql")
                    .arg(table)) &&
           Exec(QStringLiteral("CREATE TRIGGER vbt_nodel_%1 BEFORE DELETE ON %1 FOR EACH ROW EXECUTE FUNCTION vbt_nodel_%1()")
                    .arg(table));
}

bool stopFailingDeletes(const QString& table)
{
    // On this kind the trigger carries its own body, so there is no function to drop with it.
    if (Db().Kind() == db::KindFile)
        return Exec(QStringLiteral("DROP TRIGGER vbt_nodel_%1").arg(table));
    // CASCADE takes the trigger along with the function it depends on; without it PostgreSQL
    // refuses to drop a function still in use.
    return Exec(QStringLiteral("DROP FUNCTION vbt_nodel_%1() CASCADE").arg(table));
}

} // namespace

// QTest runs each private slot as a case, once per row of the slot of the same name ending in
// _data. The helpers above "private slots" are not run by themselves. All cases share one
// temporary folder and one scratch member, so a case must not count on files left by the one
// before.
class TstAttachments : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    // Removed with all its content when the test object goes, so both folders below must stay
    // inside it.
    QTemporaryDir m_dir;
    // The picture folder lies two levels down, in work/Image, and the other folder beside work.
    // That is why "../../outside" read from the picture folder lands exactly in m_outside.
    QString m_pictures, m_outside;

    void openSet(int kind)
    {
        OPEN_REUSED_BILL_SET(m_scratch, kind,
                             (QStringList{QStringLiteral("Pub_CustomerImg"), QStringLiteral("JXC_OrderFJ"),
                                          QStringLiteral("Pub_CJImg")}));
    }
    // An empty picture folder for each case.
    void freshFolders()
    {
        // The results of the removals are not checked; the mkpath calls below are. A link in the
        // folder is removed as a link, without touching the content of the folder it points to.
        QDir(m_pictures).removeRecursively();
        QDir(m_outside).removeRecursively();
        QVERIFY(QDir().mkpath(m_pictures));
        QVERIFY(QDir().mkpath(m_outside));
    }

private slots:
    void initTestCase()
    {
        // The setting ends in a slash while m_pictures does not, so the expected paths in the
        // cases are built from the cleaned path plus one slash.
        m_pictures = m_dir.filePath(QStringLiteral("work/Image"));
        m_outside = m_dir.filePath(QStringLiteral("outside"));
        SysSetting().DftPathPhoto = m_pictures + QStringLiteral("/");
    }
    // Called before every data row, not just once per slot, so files written for one row are gone
    // for the next.
    void init() { freshFolders(); }
    void cleanupTestCase() { CurrentSession().Reset(); }

    // Parts read from a row are joined below the picture folder only when
    // the result stays in it.
    void pathPartsStayInsideThePictureFolder_data()
    {
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("below"); // the path under the folder, "-" when refused
        QTest::newRow("plain") << QStringList{"客户/A01", "1_合同.pdf"} << "客户/A01/1_合同.pdf";
        // Backslashes in a stored part count as separators, whatever the platform.
        QTest::newRow("backslashes") << QStringList{"客户\\A01", "1_x.jpg"} << "客户/A01/1_x.jpg";
        // Segments that are "." or empty vanish: "./a//b", "" and "c.txt" join to a/b/c.txt.
        QTest::newRow("dot and empty parts") << QStringList{"./a//b", "", "c.txt"} << "a/b/c.txt";
        QTest::newRow("up one") << QStringList{"..", "1_x.jpg"} << "-";
        // The first ".." only undoes "a"; the second one climbs out of the folder, so the part
        // must be judged as a whole and not by how it begins.
        QTest::newRow("up inside a part") << QStringList{"a/../../x", "1_x.jpg"} << "-";
        QTest::newRow("up with backslashes") << QStringList{"a\\..\\..\\etc", "passwd"} << "-";
        QTest::newRow("absolute") << QStringList{"/etc", "passwd"} << "-";
        // A drive prefix is refused even where the platform would take it for an ordinary folder
        // name.
        QTest::newRow("drive") << QStringList{"D:\\Image", "x.jpg"} << "-";
        // The file name is held to the same rule as the folder parts; here the folder part is
        // empty and the name alone climbs out.
        QTest::newRow("file name going up") << QStringList{"", "../../x.jpg"} << "-";
        QTest::newRow("control character") << QStringList{"a\nb", "x.jpg"} << "-";
    }
    void pathPartsStayInsideThePictureFolder()
    {
        QFETCH(QStringList, parts);
        QFETCH(QString, below);
        QString out;
        const Result r = PathBelow(PictureFolder(), parts, out);
        // A refusal must leave the output path empty as well as return a failed Result, so a
        // caller that overlooks the result has no path to use.
        if (below == u"-") {
            QVERIFY(!r);
            QVERIFY(r.reason.contains(QStringLiteral("不在图片文件夹之内")));
            QVERIFY(out.isEmpty());
        } else {
            QVERIFY2(r, qPrintable(r.reason));
            QCOMPARE(out, QDir::cleanPath(m_pictures) + u'/' + below);
        }
    }

    // A link inside the folder that leads out of it counts as outside; so
    // does a row's name or folder that would write its local copy elsewhere.
    void linksAndRowsCannotLeadOut()
    {
        // "away/x.jpg" has no ".." in it, so comparing text can't catch it; the link has to be
        // resolved to see that it ends in m_outside.
        QVERIFY(QFile::link(m_outside, m_pictures + QStringLiteral("/away")));
        QString out;
        QVERIFY(!PathBelow(PictureFolder(), {QStringLiteral("away"), QStringLiteral("x.jpg")}, out));
        // Neither "here" nor the file in it exists, and the path is still accepted: a target about
        // to be created must pass.
        QVERIFY(PathBelow(PictureFolder(), {QStringLiteral("here"), QStringLiteral("x.jpg")}, out));

        AttachRow row;
        row.id = 7;
        row.fileName = QStringLiteral("x");
        row.fileExt = QStringLiteral("txt");
        // The row does carry bytes, so the refusals below can't come from there being nothing to
        // write.
        row.contB = "bytes";
        row.hasBytes = true;
        // Two pairs go wrong through the folder and two through the name. "a/b" would stay inside
        // the picture folder, yet it is refused, since a file name may not hold a separator.
        for (const auto& [rel, name] : {std::pair{"../../outside", "x"}, {"away", "x"}, {"", "../x"}, {"", "a/b"}}) {
            row.relPath = QString::fromUtf8(rel);
            row.fileName = QString::fromUtf8(name);
            QString copy;
            QVERIFY2(!RefreshLocalCopy(row, copy), rel);
        }
        // Returning failure is not enough: no attempt may have left a file in the outside folder.
        QVERIFY(QDir(m_outside).entryList(QDir::Files).isEmpty());
    }

    void executablesAreKnown_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("executable");
        QTest::addColumn<bool>("markExecutable");
        QTest::newRow("picture") << "a.jpg" << QByteArray("\xff\xd8\xff") << false << false;
        // A known document ending wins over the permission bit, so files from a share that marks
        // everything executable still open.
        QTest::newRow("pdf marked executable") << "a.pdf" << QByteArray("%PDF") << false << true;
        // The ending is compared without regard to case.
        QTest::newRow("windows program") << "setup.EXE" << QByteArray("MZ") << true << false;
        QTest::newRow("script") << "run.sh" << QByteArray("echo") << true << false;
        QTest::newRow("launcher") << "x.desktop" << QByteArray("[Desktop Entry]") << true << false;
        // Here the content overrules the harmless ending. The literal is split because E is a hex
        // digit and would otherwise be read as part of the \x7f escape.
        QTest::newRow("program named a picture") << "photo.jpg" << QByteArray("\x7f" "ELF\x02") << true << false;
        QTest::newRow("script without a kind") << "tool" << QByteArray("#!/bin/sh\n") << true << false;
        QTest::newRow("text without a kind") << "readme" << QByteArray("hello") << false << false;
        // With no ending and no telling content the permission bit decides; the row above has the
        // same bytes without the bit and is not executable.
        QTest::newRow("marked, without a kind") << "tool2" << QByteArray("hello") << true << true;
    }
    void executablesAreKnown()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, executable);
        QFETCH(bool, markExecutable);
        const QString path = m_outside + u'/' + name;
        QVERIFY(writeFile(path, bytes));
        // The bit is added to the permissions the file already has, so it stays readable for the
        // check of its content.
        if (markExecutable)
            QFile(path).setPermissions(QFile(path).permissions() | QFileDevice::ExeOwner);
        QCOMPARE(IsExecutableFile(path), executable);
    }

    void thumbnailPageEscapesNamesAndAddresses()
    {
        AttachRow pic;
        // Holds each character that HTML text or a quoted attribute must escape, and a slash that
        // must not split the address into a further segment.
        pic.fileName = QStringLiteral("<script>alert(1)</script> & \"引号\"");
        pic.fileExt = QStringLiteral("JPG");
        pic.filePath = QStringLiteral("客户 A/x#1");
        AttachRow video;
        video.fileName = QStringLiteral("v");
        video.fileExt = QStringLiteral("dat");
        video.filePath = QStringLiteral("f");
        AttachRow doc;
        doc.fileName = QStringLiteral("d\" onmouseover=\"x");
        // A tif is a picture by kind, but the page expects the document icon for it, not the file
        // itself.
        doc.fileExt = QStringLiteral("tif");
        doc.filePath = QStringLiteral("f");
        const QString html = ThumbnailPageHtml({pic, video, doc}, QStringLiteral("files.example.com/"));
        QVERIFY(!html.contains(QStringLiteral("<script>")));
        QVERIFY(!html.contains(QStringLiteral("\" onmouseover")));
        QVERIFY(html.contains(QStringLiteral("<td>&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;引号&quot;.JPG</td>")));
        // The picture shows itself: its address, path segments encoded, one "/" after the base.
        const QString address = QStringLiteral("http://files.example.com/%E5%AE%A2%E6%88%B7%20A/x%231/"
                                               "%3Cscript%3Ealert%281%29%3C%2Fscript%3E%20%26%20%22%E5%BC%95%E5%8F%B7%22.JPG");
        // The address must fill a quoted attribute completely, twice for this row. The slash
        // between folders stays, the "#" becomes %23, and the slash inside the name becomes %2F.
        QCOMPARE(html.count(QStringLiteral("\"") + address + QStringLiteral("\"")), 2);
        QVERIFY(html.contains(QStringLiteral("src=\"http://files.example.com/video.jpg\"")));
        QVERIFY(html.contains(QStringLiteral("src=\"http://files.example.com/word.jpg\"")));
        QVERIFY(html.contains(QStringLiteral("alt=\"点击查看视频\"")));

        // A base that already has a scheme keeps it and loses only the trailing slash.
        QCOMPARE(ThumbnailBase(QStringLiteral("https://h/")), QStringLiteral("https://h"));
        const QString empty = ThumbnailPageHtml({}, QStringLiteral("h"));
        // No rows still give a complete table, with its two table rows empty.
        QVERIFY(empty.contains(QStringLiteral("<table><tr></tr><tr></tr></table>")));

        const QString page = m_outside + QStringLiteral("/index.html");
        QVERIFY(WriteThumbnailPage(html, page));
        // Writing adds one line end after the page and encodes the text as UTF-8.
        QCOMPARE(QString::fromUtf8(readFile(page)), html + QStringLiteral("\r\n"));
    }

    // The page of files on this computer: a picture with a file shows
    // itself, the others (and a picture without a file) the icons; each link
    // carries its row's ID after "#"; names and paths are escaped.
    void localThumbnailPage()
    {
        AttachRow pic;
        pic.id = 12;
        pic.fileName = QStringLiteral("<b>门头</b>");
        pic.fileExt = QStringLiteral("png");
        // Same name and kind as the first picture but its own ID and no file, so any difference on
        // the page comes from the missing file.
        AttachRow lost = pic;
        lost.id = 13;
        AttachRow clip;
        clip.id = 14;
        clip.fileName = QStringLiteral("v\" onclick=\"x");
        clip.fileExt = QStringLiteral("mp4");
        const QString file = QStringLiteral("/图片/a \"b\".png");
        // The second list runs parallel to the rows: entry n is the file of row n, and an empty
        // entry means there is none.
        const QString html = LocalThumbnailPageHtml({pic, lost, clip}, {file, QString(), QStringLiteral("/v.mp4")},
                                                    QStringLiteral("/state"));
        const QString address = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
        QVERIFY2(html.contains(QStringLiteral("href=\"") + address + QStringLiteral("#12\"")), qPrintable(html));
        QVERIFY(html.contains(QStringLiteral("src=\"") + address + QStringLiteral("\"")));
        // Without a file the link is the bare fragment, which still tells which row was clicked.
        QVERIFY(html.contains(QStringLiteral("href=\"#13\"")));
        // Just one, for the picture without a file; the clip takes the video icon and the first
        // picture shows itself.
        QCOMPARE(html.count(QStringLiteral("src=\"file:///state/word.png\"")), 1);
        QVERIFY(html.contains(QStringLiteral("src=\"file:///state/video.png\"")));
        QVERIFY(html.contains(QStringLiteral("<td>&lt;b&gt;门头&lt;/b&gt;.png</td>")));
        QVERIFY(!html.contains(QStringLiteral("\" onclick")));

        // The way back from a clicked link to a row. Zero stands for "no row": no fragment, a
        // fragment that is no number, and a negative one all give it.
        const QList<std::pair<QString, long>> links{{address + QStringLiteral("#12"), 12}, {QStringLiteral("#13"), 13},
                                                    {QStringLiteral("file:///a.png"), 0}, {QStringLiteral("#x"), 0},
                                                    {QStringLiteral("#-3"), 0}};
        for (const auto& [link, id] : links)
            QCOMPARE(ThumbnailLinkID(link), id);
    }

    // The local copy is named by the row's ID and written again when its
    // size or time differ from the row's; as it stands it is left alone.
    void localCopiesFollowTheRowsSizeAndDate()
    {
        AttachRow row;
        row.id = 12;
        row.fileName = QStringLiteral("合同");
        row.fileExt = QStringLiteral("pdf");
        row.relPath = QStringLiteral("客户/A01");
        row.contB = QByteArray("stored bytes of the file");
        row.hasBytes = true;
        row.fileDate = QDateTime(QDate(2026, 3, 1), QTime(9, 30, 0));
        QString copy;
        QVERIFY(RefreshLocalCopy(row, copy));
        QCOMPARE(copy, QDir::cleanPath(m_pictures) + QStringLiteral("/客户/A01/12_合同.pdf"));
        QCOMPARE(readFile(copy), row.contB);
        // The copy takes the row's date, not the time of writing; otherwise the next refresh would
        // see a difference and write it again.
        QCOMPARE(QFileInfo(copy).lastModified(), row.fileDate);
        QVERIFY(!QFileInfo(copy).isExecutable());

        // Another row of the same name has a copy of its own.
        AttachRow other = row;
        other.id = 13;
        other.contB = "other";
        QString otherCopy;
        QVERIFY(RefreshLocalCopy(other, otherCopy));
        QVERIFY(otherCopy != copy);
        QCOMPARE(readFile(copy), row.contB);

        // Each step spoils the copy in one way, refreshes it, and tells by the content whether it
        // was rewritten.
        struct Step {
            const char* what;
            QByteArray local;       // written over the copy before the refresh
            QDateTime localTime;    // its time afterwards
            bool rewritten;
        };
        // The capital text is as long as the stored one, 24 bytes, so size can't give it away. In
        // the last step size and date both agree and the capitals must survive, which shows that
        // content is not compared.
        const QList<Step> steps{
            {"size differs", "short", row.fileDate, true},
            {"date differs", "STORED BYTES OF THE FILE", row.fileDate.addSecs(60), true},
            {"same size and date", "STORED BYTES OF THE FILE", row.fileDate, false},
        };
        for (const Step& s : steps) {
            QVERIFY(writeFile(copy, s.local));
            QFile f(copy);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // Set after the writing, because writing moves the file's time to now. ReadWrite opens
            // the file without truncating it.
            QVERIFY(f.setFileTime(s.localTime, QFileDevice::FileModificationTime));
            f.close();
            QString again;
            QVERIFY(RefreshLocalCopy(row, again));
            QCOMPARE(again, copy);
            QCOMPARE(readFile(copy), s.rewritten ? row.contB : s.local);
        }
    }

    // Copies into the picture folder take the first free name; a file
    // chosen from the folder under its own name stays as it is.
    void copiesTakeTheFirstFreeName()
    {
        const QString source = m_outside + QStringLiteral("/photo.jpg");
        QVERIFY(writeFile(source, "jpeg"));
        QStringList names;
        // The source is copied, not moved, so three rounds can use it; the number goes before the
        // ending.
        for (int i = 0; i < 3; ++i) {
            QString target;
            bool copied = false;
            QVERIFY(CopyIntoPictureFolder(source, {}, target, copied));
            QVERIFY(copied);
            names << QFileInfo(target).fileName();
        }
        QCOMPARE(names, (QStringList{"photo.jpg", "photo_1.jpg", "photo_2.jpg"}));
        QString target;
        // Starts as true so that the false checked below must have been set by the call.
        bool copied = true;
        QVERIFY(CopyIntoPictureFolder(m_pictures + QStringLiteral("/photo_1.jpg"), {}, target, copied));
        QVERIFY(!copied);
        QCOMPARE(QFileInfo(target).fileName(), QStringLiteral("photo_1.jpg"));
        // From work/Image the subfolder "../up" would be work/up; it is refused before any folder
        // is made there.
        QVERIFY(!CopyIntoPictureFolder(source, QStringLiteral("../up"), target, copied));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("work/up"))));
    }

    // The main picture: the new row goes in before the old ones go, in one
    // transaction; a failure of either write keeps the old picture and
    // takes the new copy away.
    void mainPictureKeepsTheOldOneUntilTheNewIsSafe_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("failing"); // "", "insert", "delete"
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "file" : "server";
            QTest::addRow("%s success", k) << kind << "";
            QTest::addRow("%s insert fails", k) << kind << "insert";
            QTest::addRow("%s delete fails", k) << kind << "delete";
        }
    }
    void mainPictureKeepsTheOldOneUntilTheNewIsSafe()
    {
        QFETCH(int, kind);
        QFETCH(QString, failing);
        if (billtest::SkipKind(kind))
            QSKIP("VELBO_TEST_PG is not set");
        openSet(kind);
        const QString table = QStringLiteral("Pub_CustomerImg");
        // Owner 5 has two old pictures, which must both go on success; owner 6 has one that must
        // stay in every case.
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CustomerImg (ID, ObjID, FileName, FilePath) Values (1, 5, 'old', 'x'), "
                                    "(2, 5, 'older', 'y'), (3, 6, 'other', 'z')")));
        const QString source = m_outside + QStringLiteral("/photo.jpg");
        QVERIFY(writeFile(source, "new picture"));
        // Takes the source's name in advance, so the new copy has to become photo_1.jpg and the
        // file already there can be checked for damage.
        QVERIFY(writeFile(m_pictures + QStringLiteral("/photo.jpg"), "taken"));
        // Installed only after the rows above are in, since a failing insert would stop those too.
        if (failing == u"insert")
            QVERIFY(FailWritesOf(table));
        else if (failing == u"delete")
            QVERIFY(failDeletesOf(table));
        NewAttach a;
        a.table = table;
        a.ownerID = 5;
        a.source = source;
        QString stored;
        long id = 0;
        const Result r = ReplaceObjPhoto(Db(), a, stored, id);
        // Lifted before any result is checked: a failed QVERIFY leaves the slot at once and the
        // trigger would stay on the table.
        if (failing == u"insert")
            QVERIFY(StopFailing(table));
        else if (failing == u"delete")
            QVERIFY(stopFailingDeletes(table));
        if (failing.isEmpty()) {
            QVERIFY2(r, qPrintable(r.reason));
            // The stored name is that of the copy, without its ending.
            QCOMPARE(Column(table, QStringLiteral("FileName"), QStringLiteral("ObjID=5")), QStringList{"photo_1"});
            QCOMPARE(Value(table, QStringLiteral("ID"), QStringLiteral("ObjID=5")), QString::number(id));
            QCOMPARE(Value(table, QStringLiteral("FilePath"), QStringLiteral("ObjID=5")), stored);
            QCOMPARE(QFileInfo(stored).fileName(), QStringLiteral("photo_1.jpg"));
            QCOMPARE(readFile(stored), QByteArray("new picture"));
            // "new picture" is 11 bytes long.
            QCOMPARE(Value(table, QStringLiteral("FileLength"), QStringLiteral("ObjID=5")), QStringLiteral("11"));
            // Bytes are kept on a server set only.
            QCOMPARE(Value(table, QStringLiteral("ContB"), QStringLiteral("ObjID=5")) == u"<null>", kind == db::KindFile);
        } else {
            QVERIFY(!r);
            QVERIFY(!r.reason.isEmpty());
            // When the delete fails the insert has already gone through, so finding just the two
            // old names shows that it was rolled back.
            QCOMPARE(Column(table, QStringLiteral("FileName"), QStringLiteral("ObjID=5")), (QStringList{"old", "older"}));
            QVERIFY(!QFileInfo::exists(m_pictures + QStringLiteral("/photo_1.jpg")));
        }
        QCOMPARE(Column(table, QStringLiteral("FileName"), QStringLiteral("ObjID=6")), QStringList{"other"});
        QCOMPARE(readFile(m_pictures + QStringLiteral("/photo.jpg")), QByteArray("taken"));
    }

    // Where a row's file opens from: its path when the file is there, else
    // the local copy of the stored bytes (kept on a server set), else
    // nowhere, with a reason.
    void openingFindsTheFileOrItsStoredBytes_data() { dbtest::AddKindRows(); }
    void openingFindsTheFileOrItsStoredBytes()
    {
        QFETCH(int, kind);
        if (billtest::SkipKind(kind))
            QSKIP("VELBO_TEST_PG is not set");
        openSet(kind);
        const QString source = m_outside + QStringLiteral("/报价.pdf");
        QVERIFY(writeFile(source, QByteArray(8192, 'p')));
        NewAttach a;
        a.table = QStringLiteral("JXC_OrderFJ");
        a.ownerID = 31;
        a.source = source;
        // The row points at the file where it lies, outside the picture folder; nothing is copied
        // for it.
        a.storedPath = source;
        a.name = QStringLiteral("报价单");
        long id = 0;
        QVERIFY(AddAttachRow(Db(), a, id));
        QVERIFY(id > 0);
        // The ending was not given in the request; it is taken from the source's name.
        QCOMPARE(Value(a.table, QStringLiteral("FileExt"), QStringLiteral("ID=?"), {qlonglong(id)}), QStringLiteral("pdf"));
        QString path;
        bool fromBytes = true;
        QVERIFY(ResolveOpenPath(Db(), a.table, id, QString(), QString(), path, fromBytes));
        QCOMPARE(path, QFileInfo(source).absoluteFilePath());
        QVERIFY(!fromBytes);

        QVERIFY(QFile::remove(source));
        // The file is gone now, so only stored bytes can help. A file set has none, and the reason
        // must name the path that was tried.
        const Result r = ResolveOpenPath(Db(), a.table, id, QString(), QString(), path, fromBytes);
        if (kind == db::KindFile) {
            QVERIFY(!r);
            QVERIFY(r.reason.contains(source));
        } else {
            QVERIFY2(r, qPrintable(r.reason));
            QVERIFY(fromBytes);
            // The copy carries the row's ID and the given name, so ID 1 makes 1_报价单.pdf, not the
            // name of the source.
            QCOMPARE(path, QDir::cleanPath(m_pictures) + QStringLiteral("/%1_报价单.pdf").arg(id));
            QCOMPARE(readFile(path), QByteArray(8192, 'p'));
        }

        // Renamed and deleted by ID; an empty name is refused.
        QVERIFY(!RenameAttachRow(Db(), a.table, id, QStringLiteral("  ")));
        // Both kinds of quote must arrive in the column unchanged.
        QVERIFY(RenameAttachRow(Db(), a.table, id, QStringLiteral("it's \"报价\"")));
        QCOMPARE(Value(a.table, QStringLiteral("FileName"), QStringLiteral("ID=?"), {qlonglong(id)}),
                 QStringLiteral("it's \"报价\""));
        QVERIFY(DeleteAttachRow(Db(), a.table, id));
        QCOMPARE(Count(a.table), 0);
        // Renaming a row that no longer exists is reported as a failure, not passed over as an
        // update of no rows.
        QVERIFY(!RenameAttachRow(Db(), a.table, id, QStringLiteral("x")));
    }

    // An older set gets the attachment tables and the columns Pub_CJImg
    // lacked; a second run finds nothing to do.
    void olderSetsAreUpgraded()
    {
        QTemporaryDir dir;
        db::Connection c;
        c.SetKind(db::KindFile);
        // A file of no length is a valid empty SQLite database, so the old set can be built from
        // nothing.
        QFile(dir.filePath(QStringLiteral("old.sys"))).open(QIODevice::WriteOnly);
        c.SetSource(dir.filePath(QStringLiteral("old.sys")));
        QVERIFY(c.Open());
        // Only customers and orders have their main tables here. Pub_CJImg starts without the four
        // later columns and holds one row, which must come through.
        for (const char* sql : {"Create Table Pub_Customer (ID INTEGER, Code VARCHAR(50))", "Create Table JXC_Order (ID INTEGER)",
                                "Create Table Pub_CJImg (ID INTEGER, ObjID INTEGER, FileName VARCHAR(255), FilePath VARCHAR(255), "
                                "ContB BLOB)",
                                "Insert Into Pub_CJImg (ID, ObjID, FileName) Values (1, 1, 'a')"})
            QVERIFY2(c.Execute(QString::fromLatin1(sql)), qPrintable(c.LastError()));
        QVERIFY(UpgradeAttachTables(c));
        for (const char* t : {"Pub_CustomerFJ", "Pub_CustomerImg", "JXC_OrderFJ"})
            QVERIFY2(c.TableExists(QString::fromLatin1(t)), t);
        // There is no vendor table in this set, so no attachment table is made for it.
        QVERIFY(!c.TableExists(QStringLiteral("Pub_VenderFJ")));
        db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From Pub_CJImg"));
        QVERIFY(rs && !rs->Eof());
        for (const char* f : {"FileExt", "FileLength", "FileDate", "RelPath"})
            QVERIFY2(rs->HasField(QString::fromLatin1(f)), f);
        QCOMPARE(rs->Text(QStringLiteral("FileName")), QStringLiteral("a"));
        QVERIFY(UpgradeAttachTables(c));
    }
};

// The application object and both scopes are created before the test object and so outlive it; all
// cases run while they are in force. The moc file is included at the end because the Q_OBJECT
// class is defined in this source file.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ui::RecordingShellScope shell;
    ui::ScriptedDialogsScope dialogs;
    TstAttachments t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_attachments.moc"
