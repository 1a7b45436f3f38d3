/*
 * Groups helpers around the open account set with a few for files, links and dates. The queries
 * first check that a set is open; some report a failure as a Result or an error, others fold it
 * into false or 0. CopyToTempTable names its copy through UserWorkTableName, and GoWebURL shares
 * one replaceable opener with WebOpenerScope.
 */
#include "lookup/DataHelp.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include <QDate>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {
// Holds the one opener of the program, created at first use. While it is empty, GoWebURL hands the
// address to the desktop.
WebOpener& webOpener()
{
    static WebOpener o;
    return o;
}

Result noSet()
{
    return Result::Fail(QStringLiteral("当前没有打开的帐套"), rt::errObjectRequired);
}
} // namespace

// The Result tells whether the query ran, and exists tells whether a row was found; a success with
// exists false means no match. exists is reset first, so it is false on each failure too.
Result FindRs(db::Connection* c, const QString& table, const QString& value, const QString& column, bool& exists)
{
    exists = false;
    if (!c || !c->IsOpen())
        return noSet();
    db::RecordsetPtr rs = c->OpenRecordset(
        QStringLiteral("Select ") + column + QStringLiteral(" From ") + table + QStringLiteral(" Where ") + column +
            QStringLiteral(" = ?"),
        {value});
    if (!rs)
        return Result::Fail(c->LastError(), rt::errDatabase);
    exists = rs->RecordCount() > 0;
    return Result::Ok();
}

// A failed query also gives false, so only the error log tells it apart from a missing value.
bool IsExistRs(const QString& table, const QString& value, const QString& column)
{
    bool exists = false;
    const Result r = FindRs(gDbAdo(), table, value, column, exists);
    if (!r) {
        rt::Err().Set(rt::Error(r.number, r.reason));
        WriteErrorLog("mdlPublic", QStringLiteral("IsExistRs"), value);
        return false;
    }
    return exists;
}

int GetRsCount(const QString& fromText)
{
    db::Connection* c = gDbAdo();
    if (!c || !c->IsOpen())
        return 0;
    db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select Count(*) From ") + fromText);
    if (!rs || rs->RecordCount() < 1)
        return 0;
    bool ok = false;
    const int n = rs->Value(0).toInt(&ok);
    return ok ? n : 0;
}

// The user number is padded to three digits: table "Work", UserID 7 and suffix "A" give
// "Work007A".
QString UserWorkTableName(const QString& table, const QString& suffix)
{
    return table + rt::Format(qlonglong(LoginUser().UserID), QStringLiteral("000")) + suffix;
}

QString CopyToTempTable(const QString& table, bool force, const QString& suffix)
{
    db::Connection* c = gDbAdo();
    if (!c || !c->IsOpen())
        rt::Raise(rt::errObjectRequired, noSet().reason);
    // Without force, a file-based set gets no copy: the source table's own name comes back, so
    // whatever the caller then changes is changed in the source itself.
    if (!force && c->Kind() == db::KindFile)
        return table;
    const QString work = UserWorkTableName(table, suffix);
    // Select into creates its target, so a work table left from an earlier run must go first.
    if (c->TableExists(work) && !c->Execute(QStringLiteral("Drop Table ") + work, 600))
        rt::Raise(rt::errDatabase, c->LastError());
    if (!c->Execute(QStringLiteral("Select   *   into   ") + work + QStringLiteral("   From   ") + table, 600))
        rt::Raise(rt::errDatabase, c->LastError());
    return work;
}

// The right join keeps each master row, with Null group columns where no group matches. A view
// already present under that name is left as it is, even if the other arguments differ.
void CreateGroupView(db::Connection* c, const QString& groupTable, const QString& masterTable,
                     const QString& viewName, const QString& groupColumn)
{
    if (!c || viewName.isEmpty() || c->ViewExists(viewName))
        return;
    c->Execute(QStringLiteral(" Create View ") + viewName + QStringLiteral(" As ") +
                   QStringLiteral("SELECT G.Code As GroupCode, G.Name As GroupName, M.*  FROM ") + groupTable +
                   QStringLiteral(" AS G RIGHT JOIN ") + masterTable + QStringLiteral(" AS M ON G.ID = M.") +
                   groupColumn,
               600);
}

bool SavePicToField(const db::RecordsetPtr& rs, const QString& field, const QString& path)
{
    try {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            rt::Raise(rt::errFileNotFound, QStringLiteral("文件[") + path + QStringLiteral("]无法打开：") + f.errorString());
        const QByteArray bytes = f.readAll();
        f.close();
        // An empty file shows a message and counts as success, with the field left unchanged.
        if (bytes.isEmpty()) {
            ui::MsgBox(path + QStringLiteral(" 无 内 容 或 不 存 在 !"));
            return true;
        }
        if (!rs)
            rt::Raise(rt::errObjectNotSet);
        rs->SetValue(field, bytes);
        return true;
    } catch (const rt::Error& e) {
        rt::Err().Set(e);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
    }
    WriteErrorLog("mdlPublic", QStringLiteral("SavePicToField"), path);
    return false;
}

void GoWebURL(const QString& target)
{
    const QString t = target.trimmed();
    ui::BusyScope busy;
    if (t.isEmpty())
        return;
    QUrl url = QFileInfo::exists(t) ? QUrl::fromLocalFile(QFileInfo(t).absoluteFilePath()) : QUrl::fromUserInput(t);
    // Text with "@" but no slash is taken for a mail address; the slash tests keep a web address
    // that contains "@" a web address.
    if (t.contains(QLatin1Char('@')) && !t.contains(QLatin1String("://")) && !t.contains(QLatin1Char('/')) &&
        !t.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        url = QUrl(QStringLiteral("mailto:") + t);
    if (!url.isValid()) {
        rt::Err().Set(rt::Error(rt::errInvalidCall, QStringLiteral("无效的地址")));
        WriteErrorLog("mdlPublic", QStringLiteral("GoWebURL"), t);
        return;
    }
    if (webOpener())
        webOpener()(url);
    else
        QDesktopServices::openUrl(url);
}

WebOpenerScope::WebOpenerScope(WebOpener opener) : m_previous(std::move(webOpener()))
{
    webOpener() = std::move(opener);
}

// Puts back the opener found at construction, so nested scopes must end in the reverse order of
// their creation.
WebOpenerScope::~WebOpenerScope()
{
    webOpener() = std::move(m_previous);
}

int GetMonthDays(int year, int month)
{
    if (month < 1 || month > 12)
        return 0;
    if (month == 4 || month == 6 || month == 9 || month == 11)
        return 30;
    // Century years follow the Gregorian rule: February has 29 days in 2000 but 28 in 1900.
    if (month == 2)
        return QDate::isLeapYear(year) ? 29 : 28;
    return 31;
}
