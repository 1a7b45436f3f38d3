#pragma once
// The price dialog "材料单价": one goods line of a bill with its quantity,
// prices, discount, tax and sums. Init takes a copy of the line (the
// caller's record is not touched); the operator changes the origin price,
// the discount, the deal price or the tax-inclusive price, and the copy
// recomputes what depends on them. After the modal show mRet is 1 when the
// operator confirmed ("确定(&Y)"), 2 otherwise; the caller then takes mcMtl.
#include "goods/line/clsMtl.h"
#include "platform/forms/Form.h"

class dlgPrice : public forms::Form {
    Q_OBJECT
public:
    explicit dlgPrice(QWidget* parent = nullptr);
    void Init(const clsMtl& cMtl);
    int mRet = 2;
    clsMtlPtr mcMtl;
};
