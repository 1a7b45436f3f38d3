/*
 * Moves browse-form tables between an account set and a standalone SQLite file, in both
 * directions. Export fills a copy of the template through CopyTables, closes it, settles it and
 * only then swaps it in for the target. Import checks the chosen file, opens a private copy
 * through ExchangeFileReader and runs CopyTables the other way. Failures come back as a Result
 * with text for the operator.
 */
#include "io/ExchangeFile.h"
#include "core/System.h"
#include "platform/db/DatabaseFiles.h"
#include "platform/runtime/Feedback.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The hidden file beside the target the exchange file is made as first.
QString partPath(const QString& path)
{
    const QFileInfo fi(path);
    // Staying in the target's folder keeps the last step a replacement within one directory:
    // "/a/b.mdb" is built as "/a/.velbo-tmp-b.mdb".
    return fi.absoluteDir().filePath(QStringLiteral(".velbo-tmp-") + fi.fileName());
}

bool looksLikeDatabase(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The explicit length 16 keeps the header's closing zero byte in the comparison; a shorter
    // file yields fewer bytes and so never matches.
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

} // namespace

QString ExchangeFileSuffix() { return QStringLiteral(".mdb"); }

QString ExchangeTemplatePath() { return QDir(DataRoot()).filePath(QStringLiteral("Data/tmpvq.sys")); }

QString NotAnExchangeFileText() { return QStringLiteral("不是有效的mdb文件，无法导入！"); }

Result WriteExchangeFile(db::Connection& accountSet, const QString& path, const CopyTableSet& set,
                         CopyTableOutcome* out, const QString& templateFile, rt::Feedback* feedback)
{
    const QString tmpl = templateFile.isEmpty() ? ExchangeTemplatePath() : templateFile;
    if (!QFileInfo::exists(tmpl))
        return Result::Fail(QStringLiteral("找不到帐套模板文件：") + tmpl);
    const QFileInfo target(path);
    if (!target.absoluteDir().exists())
        return Result::Fail(QStringLiteral("导出的文件夹不存在：") + target.absolutePath());
    const QString part = partPath(target.absoluteFilePath());
    db::RemoveDatabaseFile(part);
    // The db helpers return an empty string for success and the reason otherwise.
    if (const QString why = db::CopyDatabaseFile(tmpl, part); !why.isEmpty())
        return Result::Fail(QStringLiteral("不能创建文件：") + path + QStringLiteral("\n") + why);

    CopyTableOutcome copied;
    {
        // The inner scope ends this connection before the part is settled and renamed below.
        db::Connection file;
        file.SetKind(db::KindFile);
        file.SetSource(part);
        if (!file.Open()) {
            const QString why = file.LastError();
            db::RemoveDatabaseFile(part);
            return Result::Fail(QStringLiteral("不能打开文件：") + path + QStringLiteral("\n") + why);
        }
        copied = CopyTables(-1, accountSet, file, set, feedback);
        file.Close();
    }
    if (!copied.result) {
        db::RemoveDatabaseFile(part);
        return copied.result;
    }
    if (const QString why = db::SettleDatabaseFile(part); !why.isEmpty()) {
        db::RemoveDatabaseFile(part);
        return Result::Fail(QStringLiteral("不能写入文件：") + path + QStringLiteral("\n") + why);
    }
    if (const QString why = db::ReplaceDatabaseFile(part, target.absoluteFilePath()); !why.isEmpty()) {
        db::RemoveDatabaseFile(part);
        return Result::Fail(QStringLiteral("不能写入文件：") + path + QStringLiteral("\n") + why);
    }
    // Reached only on success, so after a failure the caller's out is unchanged.
    if (out)
        *out = copied;
    return Result::Ok();
}

ExchangeFileReader::ExchangeFileReader() = default;

// Closing comes before m_dir is destroyed, which deletes the folder holding the opened copy.
ExchangeFileReader::~ExchangeFileReader() { m_conn.Close(); }

Result ExchangeFileReader::Open(const QString& path)
{
    if (!QFileInfo(path).isFile() || !looksLikeDatabase(path))
        return Result::Fail(NotAnExchangeFileText());
    if (!m_dir.isValid())
        return Result::Fail(QStringLiteral("不能创建临时文件夹"));
    // The copy is what gets opened (the engine writes beside what it opens);
    // a log left beside the file holds committed rows too.
    const QString copy = m_dir.filePath(QStringLiteral("exchange.db"));
    // QFile::copy never overwrites, so once a copy exists, a second Open on the same reader fails
    // here.
    if (!QFile::copy(path, copy))
        return Result::Fail(QStringLiteral("不能读取文件：") + path);
    if (QFileInfo::exists(path + QStringLiteral("-wal")) && !QFile::copy(path + QStringLiteral("-wal"), copy + QStringLiteral("-wal")))
        return Result::Fail(QStringLiteral("不能读取文件：") + path + QStringLiteral("-wal"));
    // QFile::copy carries the permissions over, so a read-only source would otherwise give a copy
    // the engine cannot write.
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    m_conn.SetKind(db::KindFile);
    m_conn.SetSource(copy);
    if (!m_conn.Open())
        return Result::Fail(NotAnExchangeFileText() + QStringLiteral("\n") + m_conn.LastError());
    // Any SQLite database passes the header check; this table marks the account-set layout.
    if (!m_conn.TableExists(QStringLiteral("Sys_DBInfo"))) {
        m_conn.Close();
        return Result::Fail(NotAnExchangeFileText());
    }
    return Result::Ok();
}

CopyTableOutcome ImportExchangeFile(const QString& path, db::Connection& accountSet, const CopyTableSet& set,
                                    rt::Feedback* feedback)
{
    ExchangeFileReader reader;
    if (const Result r = reader.Open(path); !r) {
        CopyTableOutcome out;
        out.result = r;
        return out;
    }
    // Source comes first and destination second, as in the export; 1 replaces -1 for the
    // direction. The reader must outlive this call.
    return CopyTables(1, reader.Connection(), accountSet, set, feedback);
}
