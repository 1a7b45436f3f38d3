#pragma once
// The bill form: one window for every bill type of OrderList (orders, stock
// bills, money bills, production bills, vouchers). A caller makes a new
// form, calls Init, the setters, then shows it; the form keeps its state in
// an OrderContext and leaves the work on the bill to the engine of
// bills/order, answering it as its OrderView.
#include "bills/order/OrderContext.h"
#include "platform/forms/Form.h"
#include <QString>

class dlgOrder : public forms::Form, public OrderView {
    Q_OBJECT
public:
    explicit dlgOrder(QWidget* parent = nullptr);
    ~dlgOrder() override;

    // ---- opening ----
    void SetParentForm(forms::Form* mfrmParent);
    void SetNeedAuth(int lNeedAuth);
    void SetMsgID(long lRoleID);
    void SetSeeMode(int lSeeMode);
    long GetMsgID() const;
    void Init(const clsOrderPtr& cOrder, long lngID, int lngModal = 0, long lngObjID = 0, const QString& strMsg = {});
    void SetModal();
    // Outcome read by a caller after the form closed: 2 cancelled, 1 confirmed.
    int mRet() const { return m_ctx.mRet; }
    int mlngRelOper() const { return m_ctx.mlngRelOper; }

    OrderContext& Context() { return m_ctx; }
    const OrderContext& Context() const { return m_ctx; }

protected:
    OrderContext m_ctx;
};
