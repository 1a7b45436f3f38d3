#pragma once
// The approval flow as the bills and records use it: whether a record may
// start a flow, and one approval action on one record. The default is the
// approval engine of records/Approval.h; tests may install another.
#include "core/Result.h"
#include <QString>

namespace db { class Connection; }

class ApprovalFlow {
public:
    virtual ~ApprovalFlow() = default;
    // False (after its message) when the record's flow has gone past its first step.
    virtual bool CanStartFlow(long recordID, long tableID) = 0;
    // One approval action on one record, inside the caller's transaction on c:
    // a new OA_AuthStep row, the record's OA_FlowAuthList row and the approval
    // columns of its row in table. An empty result records a submission ("发起申请").
    virtual Result SaveAuthInfoOne(db::Connection& c, const QString& caption, long flowID, long tableID,
                                   const QString& table, long recordID, const QString& result,
                                   const QString& note, const QString& nextApprovers) = 0;
    // Whether an engine is installed (always, now that the engine is the default).
    virtual bool Available() const { return true; }
};

// The installed approval flow (the engine when none is installed).
ApprovalFlow& Approvals();
// Installs an approval flow (null: the engine again); the caller keeps it alive.
void InstallApprovals(ApprovalFlow* flow);
