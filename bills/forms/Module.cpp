#include "bills/forms/Module.h"
#include "bills/forms/OrderFormOpener.h"
#include "bills/forms/dlgFindOrder.h"
#include "bills/forms/dlgOrder.h"
#include "bills/order/BillWindows.h"
#include "platform/ui/Shell.h"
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

// The one bill finder behind the window interface of the command router.
class FinderWindow : public FindOrderWindow {
public:
    Result Init(long lngOrderType) override
    {
        dlgFindOrder::instance()->Init(nullptr, lngOrderType);
        return Result::Ok();
    }
    Result InitAuth() override
    {
        dlgFindOrder::instance()->InitAuth();
        return Result::Ok();
    }
    void SetMsgID(long lMsgID) override { dlgFindOrder::instance()->SetMsgID(lMsgID); }
    void Show(int modal, QWidget* owner) override { dlgFindOrder::instance()->Show(modal, owner); }
};

class Windows : public BillWindowService {
public:
    OrderWindow* NewOrder() override { return new BillFormWindow; }
    FindOrderWindow& FindOrder() override
    {
        static FinderWindow finder;
        return finder;
    }
};

// The bill form's windows that this module builds: the bill finder of the
// related-bill bar; every other window is the one installed before.
class FinderBillWindows : public ForwardingBillWindows {
public:
    // The finder in its related-orders mode over the bill form, modeless.
    void ShowFindOrder(forms::Form* caller, long orderType) override
    {
        dlgFindOrder* f = dlgFindOrder::instance();
        f->InitEx(caller, orderType);
        f->Show(forms::vbModeless, ui::MainShell().OwnerWindow());
    }
};

} // namespace

void BillsModule::Install(Services& services)
{
    static Windows windows;
    services.Provide<BillWindowService>(&windows);
    static FinderBillWindows bills;
    if (&BillWins() != &bills) {
        bills.before = InstallBillWindows(&bills);
        if (bills.before == &bills)
            bills.before = nullptr;
    }
    InstallOrderFormOpener();
}
