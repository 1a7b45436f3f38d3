// The record input form's save against the plain inserts, in the same run:
// N customers saved one by one through the engine of the form (the controls
// of the 客户资料 layout filled as the operator would, then WriteRecord:
// its new ID, the record, the sub-record rows, the roll-ups and the asset
// rules in one transaction), beside the same rows inserted through
// Connection::Execute, each with the largest ID + 1 read in its own
// transaction. The set is made
// from the shipped template, the definitions come from a copy of the built
// program's system database.
#include "BenchSupport.h"
#include "controls/ControlItems.h"
#include "controls/Layout.h"
#include "core/Session.h"
#include "core/SysDb.h"
#include "platform/db/Connection.h"
#include "platform/forms/Form.h"
#include "platform/runtime/App.h"
#include "records/InputForm.h"
#include "records/InputSave.h"
#include "records/InputTransfer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

using bench::Pair;

int g_run = 0;

// The engine's side: count customers, each through the controls.
double programSaves(db::Connection& c, int count)
{
    forms::Form form(QStringLiteral("dlgInputEx"));
    ControlItems items;
    items.SetForm(&form);
    db::RecordsetPtr layout = gDbSys()->OpenRecordset(FieldLayoutSql(5202));
    if (!layout || layout->Eof())
        return -1;
    InitControls(items, *layout);
    InputFormState st;
    st.GridType = 5202;
    st.Oper = 2;
    st.ParentID = 1;
    if (!ReadInputDefinition(*gDbSys(), GetSysVer(gDbSys()), st))
        return -1;
    InputContext ctx;
    ctx.Conn = &c;
    ctx.Ctrls = &items;
    ctx.GridType = 5202;
    ctx.TableName = st.TableName;
    FillGroupList(st, ctx);
    SelectGroup(ctx, 1);
    const int run = ++g_run;
    QElapsedTimer t;
    t.start();
    for (int i = 1; i <= count; ++i) {
        items.GetItem(QStringLiteral("Code"))->SetText(QStringLiteral("P%1-%2").arg(run).arg(i));
        items.GetItem(QStringLiteral("Name"))->SetText(QStringLiteral("客户%1-%2").arg(run).arg(i));
        items.GetItem(QStringLiteral("LinkCall"))->SetText(QStringLiteral("021-%1").arg(60000000 + i));
        st.Stored = false;
        long id = 0;
        if (!WriteRecord(st, ctx, id)) {
            std::printf("save failed: %s\n", qPrintable(c.LastError()));
            return -1;
        }
    }
    return bench::Seconds(t);
}

// The plain side: the same rows, each with the largest ID + 1 read in its
// own transaction.
double rawInserts(db::Connection& c, int count)
{
    const int run = ++g_run;
    QElapsedTimer t;
    t.start();
    for (int i = 1; i <= count; ++i) {
        db::Transaction tr(c);
        // The new ID read in the inserting transaction, as every save takes it.
        long id = 0;
        if (db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select Max(ID) As M From Pub_Customer")); rs && !rs->Eof())
            id = rs->Value(0).toLongLong();
        if (!c.Execute(QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name, SName, LinkCall, Agio) "
                                      "Values (?, 1, ?, ?, ?, ?, 0)"),
                       {qlonglong(++id), QStringLiteral("R%1-%2").arg(run).arg(i), QStringLiteral("客户%1-%2").arg(run).arg(i),
                        QString(), QStringLiteral("021-%1").arg(60000000 + i)}) ||
            !tr.Commit()) {
            std::printf("insert failed: %s\n", qPrintable(c.LastError()));
            return -1;
        }
    }
    return bench::Seconds(t);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir state;
    qputenv("VELBO_STATE_DIR", state.path().toUtf8());
    QApplication app(argc, argv);
    bench::Options o;
    if (!bench::ParseOptions(argc, argv, &o)) return 2;
    const int count = o.bills;

    QTemporaryDir prog;
    if (!bench::UseProgramCopy(prog.path(), QStringLiteral(VELBO_BUILT_PROGRAM)))
        return 1;
    LoginUser().UserID = 1;
    LoginUser().UserName = QStringLiteral("Admin");

    bench::Results results;
    const QString label = QStringLiteral("%1 customers saved through the input form").arg(bench::Thousands(count));
    const QString note = QStringLiteral("records without sub-rows (bench_input_subrows times 2,000 sub-rows)");
    std::printf("bench_input_save: %s records; %d runs a side, alternating; load average %s\n",
                qPrintable(bench::Thousands(count)), o.reps, qPrintable(bench::LoadAverage()));
    QTemporaryDir tmp(o.dir.isEmpty() ? QDir::current().filePath(QStringLiteral("bench-XXXXXX"))
                                      : QDir(o.dir).filePath(QStringLiteral("bench-XXXXXX")));
    auto run = [&](std::unique_ptr<db::Connection> c, const QString& kind) {
        gDbAdoRef() = std::move(c);
        db::Connection& s = *gDbAdo();
        const Pair p = bench::Alternate(qPrintable(label), o.reps, [&] { return programSaves(s, count); },
                                        [&] { return rawInserts(s, count); });
        results.Time(label + QStringLiteral(", ") + kind, p, 2.0, note);
        return std::move(gDbAdoRef());
    };
    if (o.sqlite) {
        const QString file = QDir(tmp.path()).filePath(QStringLiteral("input.sys"));
        auto c = std::make_unique<db::Connection>();
        c->SetKind(db::KindFile);
        const QString why = c->CreateDatabase(file, bench::TemplateDir());
        c->SetSource(file);
        if (!why.isEmpty() || !c->Open()) {
            std::printf("SQLite set: %s %s\n", qPrintable(why), qPrintable(c->LastError()));
            results.Failed(label + QStringLiteral(", SQLite"), QStringLiteral("≤ 2.0× raw"));
        } else {
            run(std::move(c), QStringLiteral("SQLite"));
        }
    }
    const QString pg = qEnvironmentVariable("VELBO_TEST_PG").trimmed();
    if (o.server && !pg.isEmpty()) {
        auto c = std::make_unique<db::Connection>();
        bench::SetServer(*c, pg);
        const QString name = QStringLiteral("vbinput_%1").arg(QRandomGenerator::global()->generate(), 0, 16);
        const QString why = c->CreateDatabase(name, bench::TemplateDir());
        c->SetDBName(name);
        if (!why.isEmpty() || !c->Open()) {
            std::printf("PostgreSQL set: %s %s\n", qPrintable(why), qPrintable(c->LastError()));
            results.Failed(label + QStringLiteral(", PostgreSQL"), QStringLiteral("≤ 2.0× raw"));
        } else {
            c = run(std::move(c), QStringLiteral("PostgreSQL"));
        }
        c->Close();
        c->SetDBName({});
        c->DropDatabase(name);
    } else if (o.server) {
        std::printf("PostgreSQL: VELBO_TEST_PG is not set, the server side is left out\n");
    }
    results.PrintSummary(QStringLiteral("Record input form save against plain inserts (median of %1, alternating)").arg(o.reps));
    return 0;
}
