/*
 * Builds numbers for bills and records from a format, a prefix, a date and a running serial, and
 * keeps track of numbers given out but not saved yet. TakeOrderCode checks the request and chooses
 * a route: a server search runs under a lock and stores the number in a table, a bill on a file
 * set is noted in memory, and a record on a file set is just searched for. The routes meet in
 * search, which starts after the count of existing rows and steps on until a number is free.
 * ReleaseOrderCode gives a number back and must be asked with the same table and column.
 */
#include "lookup/OrderCode.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "lookup/OrderTables.h"
#include "platform/db/Connection.h"
#include "platform/db/TableFound.h"
#include "platform/db/WholeTransaction.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Dialogs.h"
#include "trees/GroupTree.h"
#include <QHash>
#include <QSet>

// Starts empty, in which case the placeholder in a prefix is replaced by nothing.
QString& gstrDeptCode()
{
    static QString code;
    return code;
}

namespace {

// Used for the tests whether the table exists; the statements below spell the name out, so a
// change of name has to be made in both.
const QString kTaken = QStringLiteral("TP_OrderCodeTaken");
// How long a number given out stays taken for a bill or record not saved yet.
constexpr int kTakenDays = 1;
// Searches started again after a collision or a refused commit.
constexpr int kTakeAttempts = 5;
// The search for a free serial gives up after this many numbers held.
constexpr int kMaxSerialSteps = 1000000;
// ... or after this many serials in a row that give numbers it has tried.
constexpr int kMaxRepeats = 10000;

// The lower-cased form is for comparing styles. BuildOrderCode passes the format as written to
// rt::Format when no style matches.
QString styleOf(const QString& format)
{
    const QString s = format.toLower();
    return s.isEmpty() ? QStringLiteral("yyyymmdd") : s;
}

// The pattern sets a least width, not a greatest: with "00" serial 7 becomes "07" and serial 123
// stays "123", so numbers grow longer instead of wrapping round.
QString fmt(qlonglong n, const char* pattern)
{
    return rt::Format(n, QString::fromLatin1(pattern));
}

// The date of a request: today when empty; a bill date starting with letters
// is read from its first digit among the first five characters.
bool readDate(const QString& text, bool isBill, QDate& out)
{
    QString t = text.trimmed();
    if (t.isEmpty()) {
        out = rt::Now().date();
        return true;
    }
    if (isBill && !t.at(0).isDigit()) {
        // In "XS2024-03-05" the first digit is at index 2, which leaves "2024-03-05". With no
        // digit among the first five characters, all five are cut off.
        int cut = 5;
        for (int i = 0; i < qMin(5, int(t.size())); ++i)
            if (t.at(i).isDigit()) {
                cut = i;
                break;
            }
        t = t.mid(cut);
    }
    if (!rt::IsDate(t))
        return false;
    try {
        out = rt::CDate(t).date();
    } catch (const std::exception&) {
        return false;
    }
    return out.isValid();
}

// What the serial counts: rows in [from, to), every row, or from the largest ID.
struct Window {
    enum Kind { Period, AllRows, FromMaxID } kind = Period;
    // Set for Period alone. The end is exclusive, so a row stamped late on the last day still
    // counts.
    QDate from, to;
};

// The window decides when the serial starts over: "yyyymm0000" counts the rows of the month, so
// numbering begins again at 1 in the next month, and "yyyy0000" does the same by year. A format
// that is none of the known styles has no period to count in and follows the largest ID.
Window windowOf(const QString& style, const QDate& d, bool isBill, bool hasDateField)
{
    Window w;
    const QDate monthStart(d.year(), d.month(), 1);
    // Without a date column the rows cannot be limited to a period, whatever the style.
    if (!isBill && !hasDateField) {
        w.kind = Window::AllRows;
    } else if (style == u"yyyymmdd" || style == u"_yyyymmdd_") {
        w.from = d, w.to = d.addDays(1);
    } else if (style == u"yymmdd") {
        // The number shows the day, but for bills the serial runs through the month: with 40 bills
        // of the type in the month the search starts at 41, even on a day that has none yet.
        if (isBill)
            w.from = monthStart, w.to = monthStart.addMonths(1);
        else
            w.from = d, w.to = d.addDays(1);
    } else if (style == u"yyyymmdd-0000") {
        w.from = d, w.to = d.addMonths(1);
    } else if (style == u"yyyy0000") {
        w.from = QDate(d.year(), 1, 1), w.to = QDate(d.year() + 1, 1, 1);
    } else if (style == u"yyyymm0000" || style == u"yyyymm-0000") {
        w.from = monthStart, w.to = monthStart.addMonths(1);
    } else {
        w.kind = Window::FromMaxID;
    }
    if (!isBill && w.kind == Window::FromMaxID && !hasDateField)
        w.kind = Window::AllRows;
    return w;
}

// Reads LastError at the moment of the call, so it has to follow the failed statement before the
// connection is used again.
Result dbFail(db::Connection* c)
{
    return Result::Fail(c->LastError(), rt::errDatabase);
}

// The count the serial follows.
Result countExisting(db::Connection* c, const OrderCodeRequest& r, const QString& table, const Window& w, int& count)
{
    count = 0;
    db::RecordsetPtr rs;
    if (w.kind == Window::FromMaxID) {
        rs = c->OpenRecordset(QStringLiteral("select max(ID) from ") + table + QLatin1Char(' '));
    } else if (w.kind == Window::AllRows) {
        rs = c->OpenRecordset(QStringLiteral("Select Count(*) From ") + table + QLatin1Char(' '));
    } else if (r.isBill) {
        // The count is limited to the order type, so bills of other types in the same table do not
        // move the serial.
        rs = c->OpenRecordset(QStringLiteral("Select Count(*) From ") + table +
                                  QStringLiteral(" Where OrderType = ? And BillDate >= ? And BillDate < ?"),
                              QVariantList{qlonglong(r.orderType), QDateTime(w.from, QTime(0, 0)),
                                           QDateTime(w.to, QTime(0, 0))});
    } else {
        rs = c->OpenRecordset(QStringLiteral("Select Count(*) From ") + table + QStringLiteral(" Where ") +
                                  r.dateField + QStringLiteral(" >= ? And ") + r.dateField + QStringLiteral(" < ?"),
                              QVariantList{QDateTime(w.from, QTime(0, 0)), QDateTime(w.to, QTime(0, 0))});
    }
    if (!rs)
        return dbFail(c);
    // max(ID) over an empty table gives one row holding Null; the count then stays 0 and the
    // serial starts at 1.
    if (rs->RecordCount() > 0 && !rs->IsNull(rs->FieldName(0)))
        count = int(rt::Val(rs->Text(rs->FieldName(0))));
    return Result::Ok();
}

bool ensureTakenTable(db::Connection* c)
{
    if (db::TableFound(*c, kTaken))
        return true;
    // The answers of both statements are passed over, since another workstation may create the
    // table at the same moment; the test at the end decides. The unique index makes a second
    // insert of the same number fail, which searchAndTake answers with a new attempt.
    c->TryExecute(QStringLiteral("CREATE TABLE TP_OrderCodeTaken (TableName VARCHAR(50), CodeField VARCHAR(50), "
                                 "Code VARCHAR(100), UserID INTEGER, TakenAt DATETIME)"));
    c->TryExecute(QStringLiteral(
        "CREATE UNIQUE INDEX TP_OrderCodeTaken_Code ON TP_OrderCodeTaken (TableName, CodeField, Code)"));
    return c->TableExists(kTaken);
}

// One search: count, then the first serial whose number no row holds and
// (when taking) nobody took.
Result search(db::Connection* c, const OrderCodeRequest& r, const QString& table, const QString& codeField,
              const QDate& date, const QSet<QString>& taken, QString& code)
{
    const QString style = styleOf(r.format);
    const Window w = windowOf(style, date, r.isBill, !r.dateField.isEmpty());
    int count = 0;
    if (Result res = countExisting(c, r, table, w, count); !res)
        return res;
    const QString prefix = OrderCodePrefix(r.preCode);
    // Numbers found held already: a format that reads the serial as a date
    // comes back to them, and once it yields nothing new the search ends.
    QSet<QString> seen;
    // The count is just a starting point. With three rows whose serials are 1, 2 and 4, the search
    // begins at 4, finds it held and gives out 5. A number not seen before sets repeats back to 0,
    // so that limit applies to an unbroken run.
    for (int serial = count + 1, steps = 0, repeats = 0;; ++serial, ++steps) {
        const QString number = BuildOrderCode(r.format, prefix, date, r.userID, serial, r.isBill);
        const bool repeat = seen.contains(number);
        repeats = repeat ? repeats + 1 : 0;
        // Numbers already tried or taken are settled in memory; the database is asked about the
        // others alone.
        bool held = repeat || taken.contains(number);
        if (!held) {
            Result res;
            if (r.isBill) {
                res = FindOrderCode(c, r.orderType, number, held);
            } else {
                db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select ") + codeField +
                                                           QStringLiteral(" From ") + table + QStringLiteral(" Where ") +
                                                           codeField + QStringLiteral(" = ?"),
                                                       {number});
                if (!rs)
                    res = dbFail(c);
                else
                    held = rs->RecordCount() > 0;
            }
            if (!res)
                return res;
        }
        if (!held) {
            code = number;
            return Result::Ok();
        }
        seen.insert(number);
        // A format in which the serial plays no part gives the same number for serial and serial +
        // 1, so stepping on cannot help. The test comes after the number was found held, so such a
        // format can still give out its number once.
        if (number == BuildOrderCode(r.format, prefix, date, r.userID, serial + 1, r.isBill) ||
            steps >= kMaxSerialSteps || repeats >= kMaxRepeats)
            return Result::Fail(QStringLiteral("编号格式[") + r.format + QStringLiteral("]生成的编号[") + number +
                                    QStringLiteral("]已经存在，该格式不含流水号，无法生成新的编号，请修改编号格式！"),
                                errNoFreeOrderCode);
    }
}

// The bill numbers this run gave out on file sets and not yet released, by
// the set's file, the table and the code column (a file set has one
// workstation: what it has given out is known here). Record codes are not
// kept: nothing gives them back.
QHash<QString, QSet<QString>>& fileTaken()
{
    static QHash<QString, QSet<QString>> taken;
    return taken;
}

QString fileTakenKey(const db::Connection* c, const QString& tableKey, const QString& fieldKey)
{
    // The line breaks keep the three parts apart. Callers lower-case both names first, so taking
    // and releasing meet in the same entry however the names were written.
    return c->Source() + QLatin1Char('\n') + tableKey + QLatin1Char('\n') + fieldKey;
}

// A file search, the number noted as given out.
Result searchFile(db::Connection* c, const OrderCodeRequest& r, const QString& table, const QString& codeField,
                  const QDate& date, QString& code)
{
    // The entry is created on first use. The reference stays valid through the search because
    // search does not touch the hash.
    QSet<QString>& taken = fileTaken()[fileTakenKey(c, table.toLower(), codeField.toLower())];
    const Result res = search(c, r, table, codeField, date, taken, code);
    // Noted after a successful search, so a failed one reserves nothing.
    if (res && !code.isEmpty())
        taken.insert(code);
    return res;
}

// A server search inside the table's numbering lock, the number taken.
Result searchAndTake(db::Connection* c, const OrderCodeRequest& r, const QString& table, const QString& codeField,
                     const QDate& date, QString& code)
{
    // Has to come before the loop, because both the read and the insert below name the table.
    if (!ensureTakenTable(c))
        return dbFail(c);
    const QString tableKey = table.toLower(), fieldKey = codeField.toLower();
    Result last;
    // A refused insert or commit is what leads to another attempt; a failed lock, read or search
    // returns at once.
    for (int attempt = 0; attempt < kTakeAttempts; ++attempt) {
        code.clear();
        // A savepoint inside a bill's transaction, so that a number taken
        // meanwhile is tried again.
        db::WholeTransaction tr(*c);
        // The lock comes before the taken numbers are read and the rows are counted, so that what
        // is read here cannot be overtaken by another workstation taking a number for the same
        // column.
        if (!LockNewID(c, table, codeField))
            return dbFail(c);
        // Numbers taken longer ago than kTakenDays (by a program that ended
        // without giving them back) go, in the statement that reads the others
        // (which sees the rows as they were before the delete, so it leaves
        // them out itself).
        const QDateTime stale = rt::Now().addDays(-kTakenDays);
        // The delete clears stale rows of all tables and columns, while the select is limited to
        // this one. A row without a TakenAt does not grow stale and counts as taken until it is
        // released.
        db::RecordsetPtr rs = c->OpenRecordset(
            QStringLiteral("With Gone As (Delete From TP_OrderCodeTaken Where TakenAt < ? Returning 1) "
                           "Select Code From TP_OrderCodeTaken Where TableName = ? And CodeField = ? And (TakenAt >= ? Or TakenAt Is Null)"),
            {stale, tableKey, fieldKey, stale});
        if (!rs)
            return dbFail(c);
        QSet<QString> taken;
        for (; !rs->Eof(); rs->MoveNext())
            taken.insert(rs->Text(QStringLiteral("Code")));
        if (Result res = search(c, r, table, codeField, date, taken, code); !res)
            return res;
        // The commit is tried just when the insert went through. The user's identifier is stored
        // with the number but plays no part in finding or releasing it.
        if (c->Execute(QStringLiteral("Insert Into TP_OrderCodeTaken (TableName, CodeField, Code, UserID, TakenAt) "
                                      "Values (?, ?, ?, ?, ?)"),
                       {tableKey, fieldKey, code, qlonglong(r.userID), rt::Now()}) &&
            tr.Commit())
            return Result::Ok();
        // The reason is kept while this attempt's transaction still exists, and it is returned if
        // the last attempt fails as well.
        last = dbFail(c);
    }
    // The last number tried was not secured, so it must not reach the caller.
    code.clear();
    return last;
}

// The operator is told when the format has no free number, since a change of format can cure that;
// other failures go to the log alone.
void logFailure(const char* proc, const Result& r)
{
    rt::Err().Set(rt::Error(r.number, r.reason));
    WriteErrorLog("mdlPublic", QString::fromLatin1(proc), QString());
    if (r.number == errNoFreeOrderCode)
        ui::MsgBox(r.reason, ui::vbExclamation);
}

} // namespace

// search calls this once before its loop, because BuildOrderCode takes the prefix as finished
// text.
QString OrderCodePrefix(const QString& preCode)
{
    if (!preCode.contains(QStringLiteral("[deptcode]"), Qt::CaseInsensitive))
        return preCode;
    QString p = preCode;
    p.replace(QStringLiteral("[deptcode]"), gstrDeptCode());
    p.replace(QStringLiteral("[DeptCode]"), gstrDeptCode());
    return p;
}

// Depends on its arguments alone, which lets search compare the numbers of two serials. For prefix
// "XS", 5 March 2024, user 7 and serial 12, "yyyymmdd" gives "XS202403050712", "_yyyymmdd_" gives
// "XS_2024030507_12" and "yyyymm-0000" gives "XS202403-0012". The styles with four serial digits
// leave the user out, so users share one run of numbers.
QString BuildOrderCode(const QString& format, const QString& prefix, const QDate& date, long userID, int serial,
                       bool isBill)
{
    const QString style = styleOf(format);
    const QString u2 = fmt(userID, "00"), s2 = fmt(serial, "00"), s4 = fmt(serial, "0000");
    if (style == u"yyyymmdd")
        return prefix + date.toString(QStringLiteral("yyyyMMdd")) + u2 + s2;
    if (style == u"_yyyymmdd_")
        return prefix + QLatin1Char('_') + date.toString(QStringLiteral("yyyyMMdd")) + u2 + QLatin1Char('_') + s2;
    if (style == u"yymmdd")
        return prefix + date.toString(QStringLiteral("yyMMdd")) + u2 + s2;
    if (style == u"yyyymmdd-0000")
        return prefix + date.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-') + s4;
    if (style == u"yyyy0000")
        return prefix + date.toString(QStringLiteral("yyyy")) + s4;
    if (style == u"yyyymm0000")
        return prefix + date.toString(QStringLiteral("yyyyMM")) + s4;
    if (style == u"yyyymm-0000")
        return prefix + date.toString(QStringLiteral("yyyyMM")) + QLatin1Char('-') + s4;
    // The format is applied to the serial itself: "00000" turns 42 into "00042", and a bill of
    // user 7 gets "07" in front of it, after the prefix.
    const QString sf = rt::Format(qlonglong(serial), format);
    return isBill ? prefix + u2 + sf : prefix + sf;
}

Result TakeOrderCode(db::Connection* c, const OrderCodeRequest& r, QString& code)
{
    code.clear();
    if (!c || !c->IsOpen())
        return Result::Fail(QStringLiteral("当前没有打开的帐套"), rt::errObjectRequired);
    // A bill's table follows from its order type and its column is Code; a record has to name
    // both, and table and codeField of a bill request are not read.
    const QString table = r.isBill ? GetOrderTableName(r.orderType) : r.table;
    if (table.isEmpty())
        return Result::Fail(r.isBill ? QStringLiteral("单据类型[%1]没有单据表").arg(r.orderType)
                                     : QStringLiteral("没有指定编号的表"),
                            rt::errInvalidCall);
    const QString codeField = r.isBill ? QStringLiteral("Code") : r.codeField;
    if (codeField.isEmpty())
        return Result::Fail(QStringLiteral("没有指定编号的字段"), rt::errInvalidCall);
    QDate date;
    if (!readDate(r.date, r.isBill, date))
        return Result::Fail(QStringLiteral("日期[") + r.date + QStringLiteral("]无法识别"), rt::errTypeMismatch);
    try {
        if (c->Kind() == db::KindServer)
            return searchAndTake(c, r, table, codeField, date, code);
        if (r.isBill)
            return searchFile(c, r, table, codeField, date, code);
        // The number is not remembered, so until a row with it is saved the same request can give
        // the same number.
        return search(c, r, table, codeField, date, {}, code);
    } catch (const rt::Error& e) {
        // code may already hold a number when the insert or commit raises, so it is emptied here
        // again.
        code.clear();
        return Result::Fail(e.description(), e.number());
    }
}

Result ReleaseOrderCode(db::Connection* c, const OrderCodeRequest& r, const QString& code)
{
    // Comes before the connection test, so giving back nothing succeeds even with no set open.
    if (code.isEmpty())
        return Result::Ok();
    if (!c || !c->IsOpen())
        return Result::Fail(QStringLiteral("当前没有打开的帐套"), rt::errObjectRequired);
    const QString table = r.isBill ? GetOrderTableName(r.orderType) : r.table;
    const QString codeField = r.isBill ? QStringLiteral("Code") : r.codeField;
    if (table.isEmpty() || codeField.isEmpty())
        return Result::Ok();
    const QString tableKey = table.toLower(), fieldKey = codeField.toLower();
    if (c->Kind() != db::KindServer) {
        auto it = fileTaken().find(fileTakenKey(c, tableKey, fieldKey));
        if (it != fileTaken().end()) {
            it->remove(code);
            // A set left empty is dropped, so the hash does not keep entries for sets and tables
            // no longer in use.
            if (it->isEmpty())
                fileTaken().erase(it);
        }
        return Result::Ok();
    }
    // Without the table no number was stored, so there is nothing to give back.
    if (!db::TableFound(*c, kTaken))
        return Result::Ok();
    if (!c->Execute(QStringLiteral("Delete From TP_OrderCodeTaken Where TableName = ? And CodeField = ? And Code = ?"),
                    {tableKey, fieldKey, code}))
        return dbFail(c);
    return Result::Ok();
}

void ReleaseBillCode(long orderType, const QString& code)
{
    OrderCodeRequest r;
    // Order type and the bill flag are all that a release reads from a bill request; format,
    // prefix and date do not matter.
    r.isBill = true;
    r.orderType = orderType;
    if (Result res = ReleaseOrderCode(gDbAdo(), r, code); !res) {
        rt::Err().Set(rt::Error(res.number, res.reason));
        WriteErrorLog("mdlPublic", QStringLiteral("ReleaseBillCode"), code);
    }
}

QString GetOrderCode(long orderType, const QString& preCode, const QString& format, const QString& billDate)
{
    OrderCodeRequest r;
    r.isBill = true;
    r.orderType = orderType;
    r.preCode = preCode;
    r.format = format;
    r.date = billDate;
    r.userID = LoginUser().UserID;
    QString code;
    // An empty answer means failure, and by then it has been logged. The number returned is
    // already reserved on the routes that reserve, so a caller that drops the bill should release
    // it.
    if (Result res = TakeOrderCode(gDbAdo(), r, code); !res) {
        logFailure("GetOrderCode", res);
        return {};
    }
    return code;
}

QString GetOrderCodeEx(const QString& table, const QString& codeField, const QString& preCode, const QString& format,
                       const QString& date, const QString& dateField)
{
    OrderCodeRequest r;
    r.isBill = false;
    r.table = table;
    r.codeField = codeField;
    // Left empty, this makes the serial count all rows of the table instead of those in the period
    // of the format.
    r.dateField = dateField;
    r.preCode = preCode;
    r.format = format;
    r.date = date;
    r.userID = LoginUser().UserID;
    QString code;
    if (Result res = TakeOrderCode(gDbAdo(), r, code); !res) {
        logFailure("GetOrderCodeEx", res);
        return {};
    }
    return code;
}

void StepOrderNumber(long orderType, int direction)
{
    db::Connection* c = gDbAdo();
    // A direction other than 1 counts down. Rows at 0 or below are not touched, so a counter
    // brought from 1 to 0 stays there in both directions. The step is computed inside the
    // statement, so no value read earlier can overwrite another workstation's step.
    const QString sql = direction == 1
                            ? QStringLiteral("Update TP_OrderCode Set OrderNumber = OrderNumber+1 Where OrderNumber>0 "
                                             "And  OrderType = ?")
                            : QStringLiteral("Update TP_OrderCode Set OrderNumber = OrderNumber-1  Where "
                                             "OrderNumber>0 And  OrderType = ?");
    if (!c || !c->IsOpen()) {
        rt::Err().Set(rt::Error(rt::errObjectRequired, QStringLiteral("当前没有打开的帐套")));
        WriteErrorLog("mdlPublic", QStringLiteral("StepOrderNumber"));
        return;
    }
    if (!c->Execute(sql, {qlonglong(orderType)}, 600)) {
        rt::Err().Set(rt::Error(rt::errDatabase, c->LastError()));
        WriteErrorLog("mdlPublic", QStringLiteral("StepOrderNumber"));
    }
}
