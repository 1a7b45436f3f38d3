/*
 * Runs SQL steps that may fail one by one without stopping the caller: a failure is counted,
 * logged under the module and procedure names, and reported as false or null. The field readers
 * below turn a missing or Null field into an empty text, 0 or a Null value, so a caller can read
 * optional columns without testing first.
 */
#include "verticals/EquipSteps.h"
#include "verticals/RollupSteps.h"
#include "core/ErrorLog.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlTranslate.h"
#include "platform/runtime/Convert.h"

namespace equipsteps {

Steps::Steps(db::Connection& c, const char* moduleWord, const char* procName)
    : m_conn(c), m_module(QString::fromLatin1(moduleWord)), m_proc(QString::fromLatin1(procName))
{
}

bool Steps::Exec(const QString& sql, const QVariantList& params)
{
    if (m_conn.TryExecute(sql, params))
        return true;
    ++m_failures;
    WriteErrorLog(m_module, m_proc, sql, m_conn.LastError());
    return false;
}

db::RecordsetPtr Steps::Query(const QString& sql, const QVariantList& params)
{
    QString why;
    db::RecordsetPtr rs = rollupsql::OpenAlone(m_conn, sql, params, &why);
    if (!rs) {
        ++m_failures;
        WriteErrorLog(m_module, m_proc, sql, why);
    }
    return rs;
}

db::RecordsetPtr Steps::Latest(const QString& table, const QString& dateField, long parentID)
{
    // Table and field names go into the SQL text as they are, so they must come from code, not
    // from input. The Case puts undated rows last without relying on the database's own order for
    // Null.
    const QString sql = QStringLiteral("Select Top 1 * From %1 Where ObjID=? Order By Case When %2 Is Null Then 1 Else 0 End, "
                                       "%2 Desc, ID Desc")
                            .arg(table, dateField);
    db::RecordsetPtr rs = Query(sql, {qlonglong(parentID)});
    // Null stands for both a failed query and no rows; only the failure raises Failures().
    if (!rs || rs->Eof())
        return nullptr;
    return rs;
}

void Steps::Log(const QString& context, const QString& reason) const { WriteErrorLog(m_module, m_proc, context, reason); }

QString FieldText(const db::Recordset& rs, const QString& field)
{
    return rs.HasField(field) ? rs.Text(field) : QString();
}

double FieldNumber(const db::Recordset& rs, const QString& field)
{
    if (!rs.HasField(field))
        return 0;
    const QVariant v = rs.Value(field);
    if (!v.isValid() || v.isNull())
        return 0;
    // Real numbers are converted directly; other types go through their text, where "12.5kg"
    // counts as 12.5.
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return v.toDouble();
    default:
        return rt::Val(v.toString());
    }
}

QVariant FieldDate(const db::Recordset& rs, const QString& field)
{
    if (!rs.HasField(field))
        return QVariant();
    const QVariant v = rs.Value(field);
    if (!v.isValid() || v.isNull())
        return QVariant();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().isValid() ? v : QVariant();
    // A plain date becomes midnight of that day, so callers get a date with a time whatever type
    // the column delivers.
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().isValid() ? QVariant(QDateTime(v.toDate(), QTime(0, 0))) : QVariant();
    const QDateTime at = db::sql::ParseDateLiteral(v.toString().trimmed());
    return at.isValid() ? QVariant(at) : QVariant();
}

} // namespace equipsteps
