/*
 * Asks for a year and a month in a small form and leaves the answer as text in public fields of
 * one shared instance. Loading refills the controls and both texts from today's date, the OK
 * handler replaces the texts with what was entered, and either button records its outcome in Modal
 * before unloading. A caller runs Init, shows the form and tests Modal first, because after a
 * cancel the two texts still hold the current month.
 */
#include "verticals/forms/dlgInputDate.h"
#include "core/ui/WinPos.h"
#include "platform/forms/Intrinsics.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include <QPointer>
#include <cmath>

namespace {
// Turns null by itself when the form is destroyed, so instance() then builds a new one instead of
// returning a dead pointer.
QPointer<dlgInputDate> shared;

// The leading number of a text as a plain decimal (0 when none).
QString plainNumber(const QString& text)
{
    // Truncated before the cast, so " 3.9 " comes out as "3"; the integer type keeps a decimal
    // point or exponent out of the text.
    return QString::number(qlonglong(std::trunc(rt::Val(text.trimmed()))));
}
} // namespace

dlgInputDate* dlgInputDate::instance()
{
    if (!shared)
        shared = new dlgInputDate();
    return shared;
}

dlgInputDate::dlgInputDate(QWidget* parent) : forms::Form(QStringLiteral("dlgInputDate"), parent)
{
    // Qualified, because this class's own SetCaption would store the text in m_caption, which
    // Form_Load takes as the caller's caption.
    forms::Form::SetCaption(QStringLiteral("时间选择"));
    Move(0, 0, 3900, 2500);
    Frame1 = Create<forms::Frame>(QStringLiteral("Frame1"));
    Frame1->Move(120, 60, 3600, 1250);
    lblYear = Create<forms::Label>(QStringLiteral("lblYear"), Frame1);
    lblYear->SetCaption(QStringLiteral("年份："));
    lblYear->Move(240, 300, 800, 300);
    txtYear = Create<forms::TextBox>(QStringLiteral("txtYear"), Frame1);
    txtYear->Move(1080, 250, 1700, 330);
    UpDownYear = Create<forms::UpDown>(QStringLiteral("UpDownYear"), Frame1);
    UpDownYear->SetMin(1);
    UpDownYear->SetMax(9999);
    UpDownYear->Move(2780, 250, 255, 330);
    lblMonth = Create<forms::Label>(QStringLiteral("lblMonth"), Frame1);
    lblMonth->SetCaption(QStringLiteral("月份："));
    lblMonth->Move(240, 760, 800, 300);
    cmbPeriod = Create<forms::ComboBox>(QStringLiteral("cmbPeriod"), Frame1);
    cmbPeriod->Move(1080, 710, 1955, 330);
    cmdOK = Create<forms::CommandButton>(QStringLiteral("cmdOK"));
    cmdOK->SetCaption(QStringLiteral("确定(&Y)"));
    cmdOK->SetDefault(true);
    cmdOK->Move(1000, 1450, 1200, 420);
    cmdCancel = Create<forms::CommandButton>(QStringLiteral("cmdCancel"));
    cmdCancel->SetCaption(QStringLiteral("取消(&C)"));
    cmdCancel->SetCancel(true);
    cmdCancel->Move(2400, 1450, 1200, 420);

    connect(this, &forms::Form::LoadEvent, this, &dlgInputDate::Form_Load);
    connect(this, &forms::Form::UnloadEvent, this, &dlgInputDate::Form_Unload);
    connect(cmdOK, &forms::Control::Click, this, &dlgInputDate::cmdOK_Click);
    connect(cmdCancel, &forms::Control::Click, this, &dlgInputDate::cmdCancel_Click);
    // The link runs one way: the arrows write the text box, and OK reads the text box, not the
    // arrows' value.
    connect(UpDownYear, &forms::Control::Change, this,
            [this] { txtYear->SetText(QString::number(UpDownYear->Value())); });
}

void dlgInputDate::Form_Load()
{
    try {
        cmbPeriod->Clear();
        for (int m = 1; m <= 12; ++m)
            cmbPeriod->AddItem(QString::number(m));
        const QDate today = rt::Now().date();
        mlngYear = QString::number(today.year());
        mlngMonth = QString::number(today.month());
        // Set directly as well as through UpDownYear below, so the box is right even when SetValue
        // raises no Change.
        txtYear->SetText(mlngYear);
        UpDownYear->SetValue(today.year());
        cmbPeriod->SetText(mlngMonth);
        if (!m_caption.isEmpty())
            forms::Form::SetCaption(m_caption);
        LoadFormPos(this);
    } catch (...) {
        rt::Err().Clear();
    }
}

void dlgInputDate::Form_Unload(int&)
{
    try {
        SaveFormPos(this);
    } catch (...) {
        rt::Err().Clear();
    }
}

void dlgInputDate::cmdOK_Click()
{
    if (txtYear->Text().isEmpty()) {
        ui::MsgBox(QStringLiteral("年份不能为空!"), ui::vbExclamation);
        SetFocusTo(txtYear);
        return;
    }
    if (cmbPeriod->Text().isEmpty()) {
        ui::MsgBox(QStringLiteral("月份不能为空!"), ui::vbExclamation);
        SetFocusTo(cmbPeriod);
        return;
    }
    // Neither number is range-checked here; ProcAddPeriod passes both to CheckPayrollMonth.
    mlngYear = plainNumber(txtYear->Text());
    mlngMonth = plainNumber(cmbPeriod->Text());
    Modal = 1;
    Unload();
}

void dlgInputDate::cmdCancel_Click()
{
    Modal = 2;
    Unload();
}
