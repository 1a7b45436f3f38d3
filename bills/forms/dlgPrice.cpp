/*
 * Builds the boxes of the price dialog and runs every edit through a private copy of the goods
 * line. Leaving an editable box, or confirming with OK, leads to ApplyBox, which changes the copy
 * and has ShowMtl refill all boxes from it. The text remembered in m_shownEdit ties these steps
 * together: it tells a typed value from one that was merely displayed. Init has to run before the
 * form loads, because Form_Load fills the boxes from the copy.
 */
#include "bills/forms/dlgPrice.h"
#include "core/SysParm.h"
#include "core/ui/WinPos.h"
#include "platform/forms/Intrinsics.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"

namespace {

QString Rounded(double v, int digits) { return rt::NumText(rt::Round(v, digits)); }

} // namespace

dlgPrice::dlgPrice(QWidget* parent) : forms::Form(QStringLiteral("dlgPrice"), parent)
{
    SetCaption(QStringLiteral("材料单价"));
    Move(0, 0, 6600, 4500);
    const struct {
        const char* label;
        const char* name;
        // Points at the member that receives the box, so the loop can create the control and store
        // it under its own name.
        forms::TextBox** box;
        bool editable;
    } rows[] = {
        {"商品名称：", "txtName", &txtName, false},       {"单位：", "txtUnit", &txtUnit, false},
        {"数量：", "txtAmount", &txtAmount, false},       {"税率：", "txtCess", &txtCess, false},
        {"原始单价：", "txtOriginPrice", &txtOriginPrice, true}, {"折扣比例：", "txtAgio", &txtAgio, true},
        {"成交单价：", "txtCJPrice", &txtCJPrice, true},  {"含税单价：", "txtPrice", &txtPrice, true},
        {"货款：", "txtHK", &txtHK, false},               {"税款：", "txtSumCess", &txtSumCess, false},
        {"价税合计：", "txtSumP", &txtSumP, false},
    };
    int i = 0;
    for (const auto& r : rows) {
        const int col = i % 2, line = i / 2;
        auto* label = Create<forms::Label>(QStringLiteral("lbl") + QString::fromLatin1(r.name).mid(3));
        label->SetCaption(QString::fromUtf8(r.label));
        label->Move(120 + col * 3240, 240 + line * 480, 1080, 300);
        forms::TextBox* box = Create<forms::TextBox>(QString::fromLatin1(r.name));
        box->Move(1200 + col * 3240, 200 + line * 480, 1920, 330);
        box->SetLocked(!r.editable);
        *r.box = box;
        if (r.editable) {
            // A refused entry sets cancel, which keeps the focus in the box until the value is
            // accepted.
            connect(box, &forms::Control::Validate, this, [this, box](bool& cancel) { cancel = !ApplyBox(box); });
            connect(box, &forms::Control::GotFocus, this, [this, box] { m_shownEdit = box->Text(); });
        }
        ++i;
    }
    cmdOK = Create<forms::CommandButton>(QStringLiteral("cmdOK"));
    cmdOK->SetCaption(QStringLiteral("确定(&Y)"));
    cmdOK->SetDefault(true);
    cmdOK->Move(3480, 3360, 1320, 420);
    cmdCancel = Create<forms::CommandButton>(QStringLiteral("cmdCancel"));
    cmdCancel->SetCaption(QStringLiteral("取消(&C)"));
    cmdCancel->SetCancel(true);
    cmdCancel->Move(4980, 3360, 1320, 420);
    connect(cmdOK, &forms::Control::Click, this, [this] {
        // On a refused entry the dialog stays open and mRet keeps its 2. mRet is set before Unload
        // so that the result is in place once the form closes.
        if (!ApplyTypedBox())
            return;
        mRet = 1;
        Unload();
    });
    connect(cmdCancel, &forms::Control::Click, this, [this] { Unload(); });
    connect(this, &forms::Form::LoadEvent, this, &dlgPrice::Form_Load);
    // A position that cannot be saved must not stop the dialog from closing, so the error is
    // dropped.
    connect(this, &forms::Form::UnloadEvent, this, [this](int&) {
        try {
            SaveFormPos(this);
        } catch (...) {
            rt::Err().Clear();
        }
    });
}

void dlgPrice::Init(const clsMtl& cMtl) { mcMtl = cMtl.Clone(); }

void dlgPrice::Form_Load()
{
    // Set again on every load, so that any way of closing other than OK reads as not confirmed.
    mRet = 2;
    // Without a line from Init an empty one is used, so the code below and the caller find a
    // record.
    if (!mcMtl)
        mcMtl = std::make_shared<clsMtl>();
    ShowMtl();
    try {
        LoadFormPos(this);
    } catch (...) {
        rt::Err().Clear();
    }
}

void dlgPrice::ShowMtl()
{
    if (!mcMtl)
        return;
    const clsMtl& m = *mcMtl;
    txtName->SetText(m.Name);
    txtUnit->SetText(m.Unit);
    txtCess->SetText(Rounded(m.Cess, int(ParmSet().MoneyLen)));
    txtAmount->SetText(rt::NumText(m.Amount()));
    txtPrice->SetText(rt::NumText(m.Price()));
    txtOriginPrice->SetText(Rounded(m.OriginPrice(), 4));
    txtCJPrice->SetText(Rounded(m.CJPrice(), 4));
    txtSumCess->SetText(Rounded(m.SumCess(), 4));
    txtSumP->SetText(Rounded(m.SumP(), 4));
    // Multiplied first and rounded last: a deal price of 1.23456 times 10 shows 12.3456, whereas
    // the rounded price 1.2346 would give 12.346.
    txtHK->SetText(Rounded(m.CJPrice() * m.Amount(), 4));
    txtAgio->SetText(rt::NumText(m.Agio()));
    // The refill may have changed the text of the focused box. Without this update OK would take
    // the refilled text for typing and apply the rounded value.
    if (auto* box = qobject_cast<forms::TextBox*>(ActiveControl()))
        m_shownEdit = box->Text();
}

bool dlgPrice::ApplyTypedBox()
{
    // Enter confirms without leaving the box: what was typed there counts.
    auto* box = qobject_cast<forms::TextBox*>(ActiveControl());
    if (!box || !(box == txtOriginPrice || box == txtAgio || box == txtCJPrice || box == txtPrice))
        return true;
    if (box->Text() == m_shownEdit)
        return true; // untouched: its rounded text is not taken as a new value
    return ApplyBox(box);
}

bool dlgPrice::ApplyBox(forms::TextBox* box)
{
    if (!mcMtl || !box)
        return true;
    clsMtl& m = *mcMtl;
    // Copied before any setter runs, so that a change which fails halfway can be undone as a
    // whole.
    const clsMtl before = m;
    try {
        const double v = rt::Val(box->Text());
        if (box == txtOriginPrice) {
            m.SetOriginPrice(v);
        } else if (box == txtAgio) {
            m.SetAgio(v);
        } else if (box == txtCJPrice) {
            m.SetCJPrice(v);
        } else if (box == txtPrice) {
            // This is the factor between the price with tax and the price without: 1.13 for a rate
            // of 13, 0 for -100. The test comes before UpdatePrice, so the line is still unchanged
            // when the entry is refused.
            if (1 + m.Cess / 100 == 0) {
                ui::MsgBox(QStringLiteral("税率为-100%，不能按含税单价计算成交单价！"), ui::vbExclamation);
                return false;
            }
            m.UpdatePrice(v);
        } else {
            return true;
        }
    } catch (const rt::Error&) {
        // A value beyond the range of numbers: the line keeps its prices.
        m = before;
        // The last name needs no test: the other three boxes are ruled out first and read-only
        // boxes never reach the message, which leaves txtPrice.
        const QString name = box == txtOriginPrice ? QStringLiteral("原价")
                             : box == txtAgio      ? QStringLiteral("折扣")
                             : box == txtCJPrice   ? QStringLiteral("成交价")
                                                   : QStringLiteral("单价");
        ui::MsgBox(QStringLiteral("[") + name + QStringLiteral("]的值[") + box->Text().trimmed() +
                       QStringLiteral("]不是有效的数字，请重新输入！"),
                   ui::vbExclamation);
        return false;
    }
    ShowMtl();
    return true;
}
