/*
 * Shows bill forms and sees to their release, and gives the bill engine a callback that builds,
 * initialises and shows one by the same path.
 */
#include "bills/forms/OrderFormOpener.h"
#include "bills/forms/dlgOrder.h"
#include "platform/ui/Shell.h"

void ShowOrderForm(dlgOrder* form, bool modal, QWidget* owner)
{
    if (!form)
        return;
    if (modal) {
        form->Show(forms::vbModal, owner);
        form->deleteLater();
        return;
    }
    QObject::connect(form, &forms::Form::Unloaded, form, &QObject::deleteLater);
    form->Show(forms::vbModeless, owner);
}

void InstallOrderFormOpener()
{
    SetOrderOpener([](const clsOrderPtr& order, long lngID, long msgID, bool modal) {
        auto* form = new dlgOrder();
        form->Init(order, lngID, 0, 0, QString());
        // A message number of 0 means none was given, so SetMsgID is left out.
        if (msgID)
            form->SetMsgID(msgID);
        ShowOrderForm(form, modal, ui::MainShell().OwnerWindow());
    });
}
