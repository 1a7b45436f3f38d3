#pragma once
// The price dialog "材料单价": one goods line of a bill with its quantity,
// prices, discount, tax and sums. Init takes a copy of the line (the
// caller's record is not touched); the operator changes the origin price,
// the discount, the deal price or the tax-inclusive price, and the copy
// recomputes what depends on them. After the modal show mRet is 1 when the
// operator confirmed ("确定(&Y)"), 2 otherwise; the caller then takes mcMtl.
//
// Each editable box applies its value when it is left (its validation):
// the text's leading number (0 for a text that is no number) goes into the
// copy through the line's own price rules - origin price, discount, deal
// price, or the tax-inclusive price (UpdatePrice) -, then every box shows
// the copy again: the tax rate rounded to the money decimals (MoneyLen),
// the origin and deal price, tax amount, amount with tax and goods amount
// (deal price times quantity) to 4 decimals, the quantity, discount and
// tax-inclusive price as they are. A tax-inclusive price cannot be turned
// back into a deal price for a tax rate of -100: such an entry is refused
// with a message and the box keeps the focus.
#include "goods/line/clsMtl.h"
#include "platform/forms/Form.h"

namespace forms { class TextBox; class Label; class CommandButton; }

class dlgPrice : public forms::Form {
    Q_OBJECT
public:
    explicit dlgPrice(QWidget* parent = nullptr);
    void Init(const clsMtl& cMtl);
    int mRet = 2;
    clsMtlPtr mcMtl;

    forms::TextBox* txtName = nullptr;
    forms::TextBox* txtUnit = nullptr;
    forms::TextBox* txtAmount = nullptr;
    forms::TextBox* txtCess = nullptr;
    forms::TextBox* txtOriginPrice = nullptr;
    forms::TextBox* txtAgio = nullptr;
    forms::TextBox* txtCJPrice = nullptr;
    forms::TextBox* txtPrice = nullptr;
    forms::TextBox* txtHK = nullptr;
    forms::TextBox* txtSumCess = nullptr;
    forms::TextBox* txtSumP = nullptr;
    forms::CommandButton* cmdOK = nullptr;
    forms::CommandButton* cmdCancel = nullptr;

    // Fills every box from mcMtl.
    void ShowMtl();
    // Applies the text of an editable box to mcMtl and shows it again
    // (what leaving the box does); false when the entry was refused.
    bool ApplyBox(forms::TextBox* box);

private:
    void Form_Load();
    // The box with the focus when its text was typed over since it was
    // filled: its value is taken in before OK confirms.
    bool ApplyTypedBox();
    QString m_shownEdit; // the text last shown in the box that has the focus
};
