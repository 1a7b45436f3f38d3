#include "records/RecordInputForm.h"
#include "core/NotBuilt.h"
#include "platform/forms/ControlCollection.h"

namespace {

// Until the record input form is built: it keeps what it is given, tells
// the operator so when shown, and closes without saving.
class NotBuiltInputForm : public RecordInputForm {
public:
    void Init(const RecordInputSetup&) override { m_ret = inputNotSaved; }
    void SetDbAdo(db::Connection*) override {}
    void SetNeedAuth(long) override {}
    void SetPID(long) override {}
    void SetRelID(long) override {}
    void SetSelGroup(long, const QString&, const QString&) override {}
    void ShowModal(QWidget*) override { ShowNotBuilt(QStringLiteral("资料录入")); }
    int Ret() const override { return m_ret; }

private:
    int m_ret = inputNotSaved;
};

RecordInputMaker& installed()
{
    // Created on the first call, so a maker can be installed even while other static objects are
    // still being initialised.
    static RecordInputMaker maker;
    return maker;
}

} // namespace

RecordInputMaker InstallRecordInputForm(RecordInputMaker maker)
{
    RecordInputMaker before = std::move(installed());
    installed() = std::move(maker);
    return before;
}

RecordInputForm* InputFormOf(forms::Form* window)
{
    return dynamic_cast<RecordInputForm*>(forms::FormObject(window));
}

std::unique_ptr<RecordInputForm> NewRecordInputForm()
{
    if (installed())
        if (std::unique_ptr<RecordInputForm> form = installed()())
            return form;
    return std::make_unique<NotBuiltInputForm>();
}
