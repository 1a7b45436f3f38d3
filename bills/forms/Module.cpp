#include "bills/forms/Module.h"
#include "bills/forms/OrderFormOpener.h"
#include "bills/forms/dlgOrder.h"
#include "core/ui/ModuleWindows.h"
#include <memory>

namespace {

// The bill form behind the window interface: a new dlgOrder on a bill type.
class BillFormWindow : public OrderWindow {
public:
    BillFormWindow() : m_form(new dlgOrder()) {}
    Result Init(long lngID, int lngModal, long lngObjID, const QString& strMsg) override
    {
        m_form->Init(nullptr, lngID, lngModal, lngObjID, strMsg);
        if (m_form->Context().OrderType == 0)
            return Result::Fail(QStringLiteral("单据类型不存在：") + QString::number(lngID));
        return Result::Ok();
    }
    void SetMsgID(long lMsgID) override { m_form->SetMsgID(lMsgID); }
    void Show(int modal, QWidget* owner) override
    {
        std::unique_ptr<BillFormWindow> self(this);
        dlgOrder* form = m_form;
        m_form = nullptr;
        ShowOrderForm(form, modal != 0, owner);
    }
    void Unload() override
    {
        delete m_form;
        delete this;
    }

private:
    dlgOrder* m_form = nullptr;
};

class Windows : public BillWindowService {
public:
    OrderWindow* NewOrder() override { return new BillFormWindow; }
};

} // namespace

void BillsModule::Install(Services& services)
{
    static Windows windows;
    services.Provide<BillWindowService>(&windows);
    InstallOrderFormOpener();
}
