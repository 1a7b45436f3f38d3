/*
 * Fills ID-and-name lists for dialogs and keeps two small rules for entered text and setting
 * names. The list loaders differ in their statement alone; a shared reader runs it and turns a
 * refused statement or a standard exception into a failed Result. Nothing is kept between calls.
 */
#include "records/RecordOps.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include <QRegularExpression>

namespace {

// Adds the ID and Name of each row of the statement.
Result readNamedRows(db::Connection& c, const QString& sql, QList<NamedRow>& rows)
{
    try {
        db::RecordsetPtr rs = c.OpenRecordset(sql);
        if (!rs)
            return Result::Fail(c.LastError(), rt::errDatabase);
        // Rows are appended, so entries already in the caller's list stay in front of the new
        // ones.
        for (; !rs->Eof(); rs->MoveNext())
            rows.append({int(rt::Val(rs->Text(QStringLiteral("ID")))), rs->Text(QStringLiteral("Name"))});
    } catch (const rt::Error& e) {
        return Result::Fail(e.description(), e.number());
    } catch (const std::exception& e) {
        return Result::Fail(QString::fromLocal8Bit(e.what()), rt::errInvalidCall);
    }
    return Result::Ok();
}

} // namespace

Result LoadPermissionTemplates(db::Connection& c, QList<NamedRow>& rows)
{
    return readNamedRows(c, QStringLiteral("Select * From Sys_Users Where IsTemp=1 Order By ID"), rows);
}

Result LoadGroupRows(db::Connection& c, const QString& groupTable, QList<NamedRow>& rows)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // An identifier cannot be bound as a parameter and has to be joined into the text, hence this
    // test first: "a b" fails here.
    if (!identifier.match(groupTable).hasMatch())
        return Result::Fail(QStringLiteral("分组表名无效：") + groupTable, rt::errInvalidCall);
    return readNamedRows(c, QStringLiteral("Select * From ") + groupTable + QStringLiteral(" Order By OrderNo"), rows);
}

Result CheckCodeAndName(QString& code, QString& name)
{
    // Both arguments change in place even when the check fails: a name of blanks becomes empty and
    // is refused with the code already trimmed.
    code = code.trimmed();
    name = name.trimmed();
    if (name.isEmpty())
        return Result::Fail(QStringLiteral("名称不能为空!"));
    return Result::Ok();
}

QString BatchEditFieldSetting(const QString& formName, int gridType)
{
    return formName + QStringLiteral("cmbField") + QString::number(gridType);
}
