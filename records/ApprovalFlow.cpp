/*
 * Gives callers the approval flow in force: the one installed last or, when there is none, a
 * built-in one that forwards to the approval engine.
 */
#include "records/ApprovalFlow.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "records/Approval.h"

namespace {

// The approval engine on the open account set.
class EngineApprovals : public ApprovalFlow {
public:
    bool CanStartFlow(long recordID, long tableID) override
    {
        // With no connection the answer is false and the engine is not asked.
        db::Connection* c = gDbAdo();
        return c && approval::CanStartFlow(*c, recordID, tableID);
    }
    Result SaveAuthInfoOne(db::Connection& c, const QString& caption, long flowID, long tableID, const QString& table,
                           long recordID, const QString& result, const QString& note,
                           const QString& nextApprovers) override
    {
        approval::Action a;
        a.caption = caption;
        a.flowID = flowID;
        a.tableID = tableID;
        a.table = table;
        a.recordID = recordID;
        a.result = result;
        a.note = note;
        a.addApprovers = nextApprovers;
        return approval::SaveAuthInfoOne(c, a);
    }
};

EngineApprovals& defaultFlow()
{
    // Built on first use and kept until the program ends, so references handed out stay valid.
    static EngineApprovals f;
    return f;
}
// Borrowed, not owned; null selects the engine.
ApprovalFlow* installed = nullptr;
} // namespace

ApprovalFlow& Approvals()
{
    return installed ? *installed : defaultFlow();
}

void InstallApprovals(ApprovalFlow* flow)
{
    installed = flow;
}
