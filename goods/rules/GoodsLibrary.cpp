/*
 * Moves a whole goods library between an account set and a goods file, in either direction, and
 * opens such a file for browsing. Saving and importing share CopyLibrary and differ in which side
 * is the target. Before it runs they check that the two sides are not the same file and that both
 * have the library tables, since copying starts by emptying the target. The copy lives in one
 * transaction of the target, so what was there returns when a step fails.
 */
#include "goods/rules/GoodsLibrary.h"
#include "core/ErrorLog.h"
#include "core/RecordCopy.h"
#include "goods/rules/MtlFile.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseFiles.h"
#include "platform/runtime/Error.h"
#include <QDir>
#include <QFileInfo>

namespace {

const char* const kLog = "mdlGoodsLibrary";

QString FileText(const QString& path)
{
    return QStringLiteral("文件[") + QDir::toNativeSeparators(path) + QStringLiteral("]");
}

// The first library table the database lacks; empty when it has all three.
QString MissingTable(db::Connection& c)
{
    for (const QString& t : GoodsLibraryTables())
        if (!c.TableExists(t))
            return t;
    return {};
}

// Empties the library of target and copies source's into it, inside the
// caller's transaction; raises rt::Error at the first failure.
void CopyLibrary(db::Connection& source, db::Connection& target)
{
    // All the tables are emptied before the first is filled, so no old row is left to clash with
    // the identifiers that come over from the source.
    for (const QString& t : GoodsLibraryTables())
        if (!target.Execute(QStringLiteral("Delete From ") + t, 600))
            rt::Raise(rt::errDatabase, t + QStringLiteral("：") + target.LastError());
    for (const QString& t : GoodsLibraryTables()) {
        db::RecordsetPtr src = source.OpenRecordset(QStringLiteral("Select * From ") + t + QStringLiteral(" Order By ID"));
        if (!src)
            rt::Raise(rt::errDatabase, t + QStringLiteral("：") + source.LastError());
        // Opened without rows because it is only added to; it gives CopyRows the target's columns
        // to match the source's against.
        db::RecordsetPtr dst = target.OpenRecordset(QStringLiteral("Select * From ") + t + QStringLiteral(" Where 1=-1"));
        if (!dst)
            rt::Raise(rt::errDatabase, t + QStringLiteral("：") + target.LastError());
        RowCopyRule rule;
        rule.kinds = RowCopyRule::ByTargetKind;
        rule.strict = true;
        // No result is looked at here, so a row that cannot be stored can stop the copy only by
        // raising, before the caller reaches Commit.
        CopyRows(src.get(), dst.get(), rule);
    }
}

bool SameFile(db::Connection& c, const QString& path)
{
    // Only a file database has a path to compare.
    if (c.Kind() != db::KindFile)
        return false;
    const QFileInfo a(c.Source()), b(path);
    // Canonical paths see through links and relative parts, so two spellings of one file match.
    // Both files must exist, because the canonical path of a missing file is empty and two empty
    // ones would be equal.
    return a.exists() && b.exists() && a.canonicalFilePath() == b.canonicalFilePath();
}

} // namespace

const QStringList& GoodsLibraryTables()
{
    static const QStringList tables{QStringLiteral("Pub_CJGroup"), QStringLiteral("Pub_CJB"), QStringLiteral("SC_BOM")};
    return tables;
}

Result SaveGoodsLibrary(db::Connection& source, const QString& path)
{
    if (path.trimmed().isEmpty())
        return Result::Fail(QStringLiteral("没有指定商品文件"));
    if (SameFile(source, path))
        return Result::Fail(FileText(path) + QStringLiteral("正在浏览，不能保存到它自己！"));
    if (const QString t = MissingTable(source); !t.isEmpty())
        return Result::Fail(QStringLiteral("当前数据没有商品库表[") + t + QStringLiteral("]"));
    // Must be read before OpenMtlFile, which may create the file; afterwards it would be there in
    // either case and the cleanup below could not tell.
    const bool existed = QFileInfo::exists(path);
    std::unique_ptr<db::Connection> file;
    if (const Result r = OpenMtlFile(path, true, file); !r)
        return r;
    // Failures are gathered here instead of returned at once, because the file has to be closed,
    // and perhaps removed, on the way out.
    QString why;
    if (const QString t = MissingTable(*file); !t.isEmpty()) {
        why = FileText(path) + QStringLiteral("不是商品文件（没有表") + t + QStringLiteral("）");
    } else {
        try {
            db::Transaction tr(*file);
            CopyLibrary(source, *file);
            if (!tr.Commit())
                rt::Raise(rt::errDatabase, file->LastError());
        } catch (const std::exception& e) {
            rt::Err().Set(e);
            why = rt::Err().Description;
        }
    }
    // The transaction has ended with its block by now. The connection is closed before
    // RemoveDatabaseFile, as an open file may not be deletable.
    file->Close();
    file.reset();
    if (why.isEmpty())
        return Result::Ok();
    WriteErrorLog(kLog, QStringLiteral("ProcSaveDBFile"), path, why);
    // Only a file this call made is removed. One that was there before stays, with its old
    // library.
    if (!existed)
        db::RemoveDatabaseFile(path);
    return Result::Fail(QStringLiteral("保存失败：") + why);
}

Result ImportGoodsLibrary(const QString& path, db::Connection& target)
{
    if (!target.IsOpen())
        return Result::Fail(QStringLiteral("当前没有打开的帐套！"));
    if (SameFile(target, path))
        return Result::Fail(FileText(path) + QStringLiteral("正在浏览，不能导入它自己！"));
    std::unique_ptr<db::Connection> file;
    if (const Result r = OpenMtlFile(path, false, file); !r)
        return r;
    // Both sides are checked before the transaction begins, so a wrong file is turned down before
    // anything in the target is emptied.
    if (const QString t = MissingTable(*file); !t.isEmpty())
        return Result::Fail(FileText(path) + QStringLiteral("不是商品文件（没有表") + t + QStringLiteral("）"));
    if (const QString t = MissingTable(target); !t.isEmpty())
        return Result::Fail(QStringLiteral("当前数据没有商品库表[") + t + QStringLiteral("]"));
    try {
        db::Transaction tr(target);
        CopyLibrary(*file, target);
        if (!tr.Commit())
            rt::Raise(rt::errDatabase, target.LastError());
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        const QString why = rt::Err().Description;
        WriteErrorLog(kLog, QStringLiteral("ProcImpMtlFile"), path, why);
        return Result::Fail(QStringLiteral("导入失败，商品库没有改变：") + why);
    }
    return Result::Ok();
}

Result OpenGoodsLibrary(const QString& path, std::unique_ptr<db::Connection>& conn)
{
    conn.reset();
    // Held locally until the tables and the view are in order, so conn is filled only by a call
    // that succeeds.
    std::unique_ptr<db::Connection> file;
    if (const Result r = OpenMtlFile(path, false, file); !r)
        return r;
    if (const QString t = MissingTable(*file); !t.isEmpty())
        return Result::Fail(FileText(path) + QStringLiteral("不是商品文件（没有表") + t + QStringLiteral("）"));
    // The view is created only when the first test finds none. Its left join keeps goods whose
    // GroupID matches no group; their GroupCode and GroupName are null.
    if (!file->ViewExists(QStringLiteral("v_Pub_CJB")) &&
        !file->Execute(QStringLiteral("Create View v_Pub_CJB As Select G.Code As GroupCode, G.Name As GroupName, M.* "
                                      "From Pub_CJB As M Left Join Pub_CJGroup As G On G.ID = M.GroupID"))) {
        const QString why = file->LastError();
        WriteErrorLog(kLog, QStringLiteral("ProcOpenDBFile"), path, why);
        return Result::Fail(FileText(path) + QStringLiteral("无法打开：") + why);
    }
    conn = std::move(file);
    return Result::Ok();
}
