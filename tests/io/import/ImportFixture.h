#pragma once
// The import engine's tests: an account set of the row's kind (the bill
// tests' fixture), a small target table of every field kind with a unique
// code, rows handed over as the readers give them, and answers to the
// duplicate question scripted in advance.
#include "bills/BillTestSupport.h"
#include "io/ImportPayments.h"
#include "io/ImportRecords.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Feedback.h"

#include <QList>

namespace imptest {

using Cells = QVector<QVariant>;

inline const QDate Today(2030, 1, 2);

// ImpT: ID, ObjID, GroupID, Code (unique, required), Name, Qty (number),
// Cnt (whole number), Born (date), Ok (truth value), Note (text, unique
// where it is "U…" — the index is on Tag, filled from Note's column by the
// tests that want a second unique field).
inline bool MakeTable()
{
    db::Connection& c = billtest::Db();
    if (c.TableExists(QStringLiteral("ImpT")))
        return billtest::Exec(QStringLiteral("Delete From ImpT"));
    return billtest::Exec(QStringLiteral("Create Table ImpT (ID INTEGER, ObjID INTEGER DEFAULT 0, GroupID INTEGER DEFAULT 0, "
                                         "Code VARCHAR(50) NOT NULL, Name VARCHAR(100), Qty FLOAT DEFAULT 0, "
                                         "Cnt INTEGER DEFAULT 0, Born DATETIME, Ok BIT, Note VARCHAR(255), Tag VARCHAR(50))")) &&
           billtest::Exec(QStringLiteral("Create Unique Index ImpT_Code On ImpT (Code)")) &&
           billtest::Exec(QStringLiteral("Create Unique Index ImpT_Tag On ImpT (Tag)"));
}

// A row source over rows given in advance; breakAfter >= 0: the source
// fails after that many rows (a file that broke off).
struct Rows {
    QList<Cells> rows;
    int breakAfter = -1;
    int given = 0;
    bool broke = false;

    ImpRowSource Source()
    {
        return [this](ImpRow* row) {
            if (breakAfter >= 0 && given >= breakAfter) {
                broke = true;
                return false;
            }
            if (given >= rows.size())
                return false;
            row->cells = rows.at(given++);
            return true;
        };
    }
    std::function<Result()> Error()
    {
        return [this] { return broke ? Result::Fail(QStringLiteral("文件读到一半出错")) : Result::Ok(); };
    }
};

// Answers the duplicate questions in turn (Yes once they run out) and
// keeps the questions asked.
struct Answers {
    QList<ImpAnswer> answers;
    QStringList asked;
    ImpAskDuplicate Ask()
    {
        return [this](const ImpDuplicate& d) {
            asked << d.question;
            return answers.isEmpty() ? ImpAnswer::Yes : answers.takeFirst();
        };
    }
};

// A feedback that asks the run to stop once it reports the given share.
class CancelAt : public rt::Feedback {
public:
    explicit CancelAt(int percent) : m_at(percent) {}

protected:
    void Reported(int percent) override
    {
        if (percent >= m_at)
            Cancel();
    }

private:
    int m_at;
};

// The request for the rows into the table with the columns keyed so.
inline ImpRequest Request(const QString& table, const QStringList& keys, Rows& rows)
{
    ImpRequest r;
    r.table = table;
    r.columnKeys = QVector<QString>(keys.begin(), keys.end());
    r.rows = rows.Source();
    r.sourceError = rows.Error();
    r.rowCount = rows.rows.size();
    r.today = [] { return Today; };
    return r;
}

// Every reason of the refused rows, one "row: reason" a line.
inline QString Refusals(const ImpOutcome& out)
{
    QStringList l;
    for (const ImpRefusal& r : out.refused)
        l << QString::number(r.sourceRow) + QStringLiteral(": ") + r.reason;
    return l.join(u'\n');
}

// The stored rows of the table, Code order, the columns given joined by "|".
inline QStringList Stored(const QString& table, const QString& columns, const QString& where = {})
{
    QStringList out;
    const QStringList cols = columns.split(u',');
    db::RecordsetPtr rs = billtest::Db().OpenRecordset(QStringLiteral("Select ") + columns + QStringLiteral(" From ") + table +
                                                       (where.isEmpty() ? QString() : QStringLiteral(" Where ") + where) +
                                                       QStringLiteral(" Order By ID"));
    if (!rs)
        return {QStringLiteral("<error> ") + billtest::Db().LastError()};
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList v;
        for (const QString& c : cols) {
            const QVariant x = rs->Value(c.trimmed());
            if (x.isNull())
                v << QStringLiteral("<null>");
            else if (x.typeId() == QMetaType::QDateTime)
                v << x.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
            else if (x.typeId() == QMetaType::Bool)
                v << (x.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
            else
                v << ImpText(x);
        }
        out << v.join(u'|');
    }
    return out;
}

} // namespace imptest
