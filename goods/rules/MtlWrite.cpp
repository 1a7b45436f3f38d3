#include "goods/rules/MtlWrite.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlNames.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "trees/GroupTree.h"

namespace {

Result fail(const QString& proc, const QString& reason, int number = 0)
{
    rt::Err().Set(rt::Error(number ? number : rt::errDatabase, reason));
    WriteErrorLog("clsMtl.", proc, QString(), reason); // the line record is the source: "clsMtl.AddEditMtl"
    return Result::Fail(reason, number);
}

// The goods row of the line's code in the table (the first one), or a new
// row under a new identifier, which the line then carries; the record set
// stands on that row. A row found keeps its ID (AddEditMtl gives one without
// an ID a new one, as a new row gets).
struct Target {
    db::RecordsetPtr rs;
    bool added = false;
};

// A new identifier of the table, held for the transaction around it.
int newID(db::Connection& c, const QString& table)
{
    if (!LockNewID(&c, table))
        throw rt::Error(rt::errDatabase, c.LastError());
    const int id = GetNewID(&c, table);
    if (id == 0)
        throw rt::Error(rt::errDatabase, c.LastError());
    return id;
}

Target openTarget(db::Connection& c, const QString& table, clsMtl& line)
{
    Target t;
    t.rs = c.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where Code = ?"),
                           {line.Code}, 300);
    if (!t.rs)
        throw rt::Error(rt::errDatabase, c.LastError());
    const bool hasID = t.rs->HasField(QStringLiteral("ID"));
    const int found = t.rs->RecordCount();
    if (found > 0) {
        t.rs->MoveFirst();
        if (found > 1 && hasID) {
            // Of a code stored twice the row of the smallest ID: the engine
            // gives the rows in no fixed order (a server one moves a row it
            // has just written to the end), and every write must find the
            // same row.
            int at = -1;
            double least = 0;
            for (int i = 0; !t.rs->Eof(); ++i, t.rs->MoveNext()) {
                const QVariant v = t.rs->Value(QStringLiteral("ID"));
                if (v.isNull() || rt::CStr(v).isEmpty())
                    continue;
                const double id = rt::Val(rt::CStr(v));
                if (at < 0 || id < least) {
                    at = i;
                    least = id;
                }
            }
            t.rs->MoveFirst();
            for (int i = 0; i < at; ++i)
                t.rs->MoveNext();
        }
        return t;
    }
    t.added = true;
    if (hasID)
        line.ID = newID(c, table);
    t.rs->AddNew();
    if (hasID)
        t.rs->SetValue(QStringLiteral("ID"), line.ID);
    return t;
}

// Checks the open set, the table name and the code, then writes the line's
// row of the table in a transaction of its own: fill sets the row's columns
// and gives an empty text when it could, else the reason (its edit is then
// cancelled and nothing is written). A write that fails gives the line back
// the ID it had.
template <typename Fill>
Result writeRow(const QString& proc, clsMtl& line, const QString& table, Fill fill)
{
    db::Connection* c = gDbAdo();
    if (!c || !c->IsOpen())
        return fail(proc, QStringLiteral("没有打开的帐套"));
    if (!db::IsSqlIdentifier(table))
        return fail(proc, QStringLiteral("表名[%1]不正确").arg(table));
    if (line.Code.trimmed().isEmpty())
        return fail(proc, QStringLiteral("商品编码不能为空"));
    const int before = line.ID;
    const auto refuse = [&](const QString& reason, int number = 0) {
        line.ID = before;
        return fail(proc, reason, number);
    };
    try {
        db::Transaction tr(*c);
        Target t = openTarget(*c, table, line);
        const QString why = fill(*c, t);
        if (!why.isEmpty()) {
            t.rs->CancelUpdate();
            return refuse(why);
        }
        t.rs->Update();
        if (!tr.Commit())
            return refuse(c->LastError());
        return Result::Ok();
    } catch (const rt::Error& e) {
        return refuse(e.description(), e.number());
    } catch (const std::exception& e) {
        return refuse(QString::fromUtf8(e.what()));
    }
}

} // namespace

Result AddEditMtl(clsMtl& line)
{
    const QString table = QStringLiteral("Pub_CJB");
    return writeRow(QStringLiteral("AddEditMtl"), line, table, [&](db::Connection& c, Target& t) {
        if (!t.added) {
            const QVariant id = t.rs->Value(QStringLiteral("ID"));
            if (id.isValid() && !id.isNull() && !rt::CStr(id).isEmpty())
                line.ID = rt::CLng(id);
            else
                line.ID = newID(c, table);
        }
        const int failed = line.Serial(false, *t.rs);
        if (failed > 0)
            return QStringLiteral("商品[%1]有%2项资料未能保存，可能是数据库字段长度不够").arg(line.Code, QString::number(failed));
        return QString();
    });
}

Result AddEditRsMtl(clsMtl& line, const QString& table)
{
    return writeRow(QStringLiteral("AddEditRsMtl"), line, table, [&](db::Connection&, Target& t) {
        db::Recordset& rs = *t.rs;
        const QList<QPair<const char*, QVariant>> columns{
            {"CustomerID", line.CustomerID}, {"Code", line.Code},         {"Name", line.Name},
            {"ProductArea", line.ProductArea}, {"XHType", line.XHType},   {"GroupID", line.GroupID},
            {"Unit", line.Unit},             {"BuyPrice", line.BuyPrice}, {"SalePrice", line.SalePrice},
            {"CostPrice", line.CostPrice},   {"JF", line.JF},             {"UpAmount", line.UpAmount},
            {"DefaultCK", line.DefaultCK},   {"Remark", line.Remark},     {"AgioFlag", line.AgioFlag},
        };
        for (const auto& [name, value] : columns) {
            const QString field = QString::fromLatin1(name);
            if (rs.HasField(field))
                rs.SetValue(field, value);
        }
        return QString();
    });
}
