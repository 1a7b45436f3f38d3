/*
 * Keeps two tables of member data in step with the session and writes a member's grade from one of
 * them. A load or a grade update first makes sure that the session's signals are connected, so the
 * tables are emptied or reread when the open set changes. Both tables are filled by load, which
 * reads different columns for each. The two UpdateMemGrade versions walk the grades in stored
 * order and write the first that fits, so they depend on the descending order of the statement in
 * InitMemGrade.
 */
#include "lookup/MemGrade.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include <QObject>

namespace {

// The tables follow the session from their first use on: they belong to the
// set that is open.
void followSession()
{
    // Without the flag each call would connect another pair of handlers. It is set before
    // connecting, so calls that come back through load return at once.
    static bool following = false;
    if (following)
        return;
    following = true;
    Session& s = CurrentSession();
    QObject::connect(&s, &Session::SetClosed, [] {
        gdicYHType().Clear();
        gdicMemGrade().Clear();
    });
    // The discount types need no Clear here because load empties its table first.
    QObject::connect(&s, &Session::SetOpened, [] {
        gdicMemGrade().Clear();
        InitYHType();
    });
}

void load(const char* proc, const QString& sql, CalcParmDict& dict, bool grades)
{
    followSession();
    // Stands before the connection test, so a failed load does not leave items of an earlier one.
    dict.Clear();
    try {
        db::Connection* c = gDbAdo();
        if (!c || !c->IsOpen())
            rt::Raise(rt::errObjectRequired, QStringLiteral("当前没有打开的帐套"));
        db::RecordsetPtr rs = c->OpenRecordset(sql, 300);
        if (!rs)
            rt::Raise(rt::errDatabase, c->LastError());
        for (; !rs->Eof(); rs->MoveNext()) {
            auto item = std::make_shared<clsCalcParm>();
            item->Key = rs->Text(QStringLiteral("ID")) + QLatin1Char('K');
            item->Name = rs->Text(QStringLiteral("Name"));
            // Agio lands in different places: as text in Code for a grade, as a number in Value
            // for a discount type.
            if (grades) {
                item->Value = rt::Val(rs->Text(QStringLiteral("Data")));
                item->Code = rs->Text(QStringLiteral("Agio"));
            } else {
                item->Value = rt::Val(rs->Text(QStringLiteral("Agio")));
                item->Code = rs->Text(QStringLiteral("YHType"));
            }
            if (!dict.Add(item->Key, item))
                rt::Raise(rt::errKeyNotUnique, QStringLiteral("[") + item->Key + QStringLiteral("]重复"));
        }
    } catch (const rt::Error& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlPublic", QString::fromLatin1(proc));
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlPublic", QString::fromLatin1(proc));
    }
}

} // namespace

CalcParmDict& gdicYHType()
{
    static CalcParmDict d;
    return d;
}

CalcParmDict& gdicMemGrade()
{
    static CalcParmDict d;
    return d;
}

void InitYHType()
{
    load("InitYHType", QStringLiteral("Select * From Mem_YHType "), gdicYHType(), false);
}

void InitMemGrade()
{
    load("InitMemGrade", QStringLiteral("Select * From Mem_Grade Order By Data Desc "), gdicMemGrade(), true);
}

bool UpdateMemGrade(long memberID, double totalSpent)
{
    followSession();
    if (gdicMemGrade().Count() == 0)
        InitMemGrade();
    for (const auto& g : gdicMemGrade().Items()) {
        // The comparison is strict: with thresholds 5000, 1000 and 0, a total of exactly 1000
        // passes over 5000 and 1000 and takes the grade at 0.
        if (!(g->Value < totalSpent))
            continue;
        db::Connection* c = gDbAdo();
        if (!c)
            return false;
        return c->Execute(QStringLiteral("Update Member Set YHAgio = ?, MemGrade = ? Where ID = ?"),
                          QVariantList{rt::Val(g->Code), g->Name, qlonglong(memberID)}, 600);
    }
    return false;
}

Result UpdateMemGrade(db::Connection& c, long memberID, double totalSpent)
{
    followSession();
    // Grades that still have to be read come from gDbAdo(), while the update below runs on c.
    if (gdicMemGrade().Count() == 0)
        InitMemGrade();
    for (const auto& g : gdicMemGrade().Items()) {
        if (!(g->Value < totalSpent))
            continue;
        if (!c.Execute(QStringLiteral("Update Member Set YHAgio = ?, MemGrade = ? Where ID = ?"),
                       QVariantList{rt::Val(g->Code), g->Name, qlonglong(memberID)}, 600))
            return Result::Fail(c.LastError());
        return Result::Ok();
    }
    return Result::Ok();
}
