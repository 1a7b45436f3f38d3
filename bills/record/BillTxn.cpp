/*
 * Wraps a bill operation in begin, body, and commit or rollback, and turns a returned failure or a
 * caught exception into one Result. SumOf and the transaction itself word database failures
 * through DbFail.
 */
#include "bills/record/BillTxn.h"
#include "platform/db/Connection.h"
#include "platform/db/WholeTransaction.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Shell.h"

Result RunBillTransaction(db::Connection& c, const std::function<Result()>& body)
{
    ui::BusyScope busy;
    if (!db::BeginWholeTrans(c))
        return DbFail(c, QStringLiteral("开始事务"));
    Result r;
    try {
        r = body ? body() : Result::Ok();
    } catch (const rt::Error& e) {
        r = Result::Fail(e.description(), e.number());
    } catch (const std::exception& e) {
        r = Result::Fail(QString::fromLocal8Bit(e.what()));
    }
    if (!r) {
        // r already holds the body's reason, so the rollback cannot replace it with an error of
        // its own.
        c.RollbackTrans();
        return r;
    }
    if (!c.CommitTrans())
        return DbFail(c, QStringLiteral("提交事务"));
    return Result::Ok();
}

Result DbFail(db::Connection& c, const QString& what)
{
    // Taken from the connection at this moment, so call this before another statement on c can
    // change its last error.
    const QString why = c.LastError();
    if (what.isEmpty())
        return Result::Fail(why.isEmpty() ? QStringLiteral("数据库操作失败") : why, rt::errDatabase);
    return Result::Fail(why.isEmpty() ? what + QStringLiteral("失败") : what + QStringLiteral("失败：") + why,
                        rt::errDatabase);
}

Result SumOf(db::Connection& c, const QString& sql, const QVariantList& params, double& value)
{
    value = 0;
    db::RecordsetPtr rs = c.OpenRecordset(sql, params);
    if (!rs)
        return DbFail(c);
    if (!rs->Eof())
        value = rt::Val(rt::CStr(rs->Value(0)));
    return Result::Ok();
}
