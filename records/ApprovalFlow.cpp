#include "records/ApprovalFlow.h"
#include "core/NotBuilt.h"

namespace {
// Stands in until the approval module is built: tells the operator so.
class NotBuiltApprovals : public ApprovalFlow {
public:
    bool CanStartFlow(long, long) override
    {
        ShowNotBuilt(QStringLiteral("审核流程"));
        return false;
    }
    Result SaveAuthInfoOne(db::Connection&, const QString&, long, long, const QString&, long, const QString&,
                           const QString&, const QString&) override
    {
        return Result::Fail(NotBuiltText(QStringLiteral("审核流程")));
    }
    bool Available() const override { return false; }
};

NotBuiltApprovals& defaultFlow()
{
    static NotBuiltApprovals f;
    return f;
}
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
