#include "records/forms/dlgInput.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/ui/WinPos.h"
#include "controls/ValueLists.h"
#include "records/RecordOps.h"
#include "platform/ui/Shell.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"

namespace {

// Adds each row's Name to the list, with its ID as the item's data; a list
// that could not be read is raised with its reason, after the rows read.
void addNamedRows(forms::ComboBox* cmb, const QList<NamedRow>& rows, const Result& read)
{
    for (const NamedRow& row : rows) {
        cmb->AddItem(row.name);
        cmb->SetItemData(cmb->NewIndex(), row.id);
    }
    if (!read)
        rt::Raise(read.number ? read.number : rt::errInvalidCall, read.reason);
}

} // namespace

dlgInput::dlgInput(QWidget* parent) : forms::Form(QStringLiteral("dlgInput"), parent)
{
    SetCaption(QStringLiteral("输入"));
    Move(0, 0, 4800, 2200);
    lblPrompt = Create<forms::Label>(QStringLiteral("lblPrompt"));
    lblPrompt->Move(300, 250, 4100, 300);
    cmbEdit = Create<forms::ComboBox>(QStringLiteral("cmbEdit"));
    cmbEdit->SetStyle(forms::ComboBox::vbComboDropdownList);
    cmbEdit->Move(300, 650, 4100, 330);
    cmbField = Create<forms::ComboBox>(QStringLiteral("cmbField"));
    cmbField->SetStyle(forms::ComboBox::vbComboDropdownList);
    cmbField->Move(300, 650, 4100, 330);
    cmbField->SetVisible(false);
    cmdOK = Create<forms::CommandButton>(QStringLiteral("cmdOK"));
    cmdOK->SetCaption(QStringLiteral("确定(&O)"));
    cmdOK->SetDefault(true);
    cmdOK->Move(1800, 1250, 1200, 420);
    cmdCancel = Create<forms::CommandButton>(QStringLiteral("cmdCancel"));
    cmdCancel->SetCaption(QStringLiteral("取消(&C)"));
    cmdCancel->SetCancel(true);
    cmdCancel->Move(3150, 1250, 1200, 420);

    connect(this, &forms::Form::LoadEvent, this, &dlgInput::Form_Load);
    connect(this, &forms::Form::UnloadEvent, this, &dlgInput::Form_Unload);
    connect(cmbField, &forms::Control::Click, this, &dlgInput::cmbField_Click);
    connect(cmdOK, &forms::Control::Click, this, &dlgInput::cmdOK_Click);
    connect(cmdCancel, &forms::Control::Click, this, &dlgInput::cmdCancel_Click);
}

void dlgInput::Init(int mode, const QVariant& parm, const QString& text)
{
    m_mode = mode;
    mRet = 2;
    if (mode == 3) {
        m_gridType = int(rt::Val(parm.toString()));
        m_groupTable = text;
        SetCaption(QStringLiteral("批量修改"));
        lblPrompt->SetCaption(QStringLiteral("请选择对应的字段信息进行批量修改"));
        Move(Left(), Top(), 4800, 2600);
        cmbField->SetVisible(true);
        cmbEdit->SetStyle(forms::ComboBox::vbComboDropdown);
        cmbEdit->Move(300, 1100, 4100, 330);
        cmdOK->Move(1800, 1650, 1200, 420);
        cmdCancel->Move(3150, 1650, 1200, 420);
        cmbField->Clear();
        cmbEdit->Clear();
        return;
    }
    if (mode != 22)
        return;
    SetCaption(QStringLiteral("请选择权限模板"));
    lblPrompt->SetCaption(QStringLiteral("请选择权限模板"));
    cmbEdit->Clear();
    try {
        db::Connection* c = gDbAdo();
        if (!c)
            rt::Raise(rt::errObjectRequired);
        QList<NamedRow> rows;
        const Result read = LoadPermissionTemplates(*c, rows);
        addNamedRows(cmbEdit, rows, read);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("Init"), QString::number(mode));
    }
}

void dlgInput::Form_Load()
{
    try { LoadFormPos(this); } catch (...) { rt::Err().Clear(); }
}

void dlgInput::Form_Unload(int&)
{
    try { SaveFormPos(this); } catch (...) { rt::Err().Clear(); }
}

QString dlgInput::FieldSettingName() const
{
    return BatchEditFieldSetting(Name(), m_gridType);
}

void dlgInput::RegLoadCmbField()
{
    try {
        const QString last = GetRegSetting(FieldSettingName(), QString()).toString();
        for (int i = 0; i < cmbField->ListCount(); ++i)
            if (!last.isEmpty() && cmbField->List(i) == last) {
                cmbField->SetListIndex(i);
                return;
            }
        if (cmbField->ListCount() > 0 && cmbField->ListIndex() < 0)
            cmbField->SetListIndex(0);
    } catch (...) {
        rt::Err().Clear();
    }
}

void dlgInput::cmbField_Click()
{
    if (m_mode != 3)
        return;
    cmbEdit->Clear();
    const QString key = cmbField->Text().section(u'|', 0, 0).toLower();
    if (key.isEmpty())
        return;
    try {
        LoadCmbList(cmbEdit, key, false, 0);
        db::Connection* c = gDbAdo();
        if (key == u"groupid" && !m_groupTable.isEmpty() && c) {
            QList<NamedRow> rows;
            const Result read = LoadGroupRows(*c, m_groupTable, rows);
            addNamedRows(cmbEdit, rows, read);
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("cmbField_Click"), key);
    }
}

void dlgInput::cmdOK_Click()
{
    if (m_mode == 3)
        try { SaveRegSetting(FieldSettingName(), cmbField->Text()); } catch (...) { rt::Err().Clear(); }
    mRet = 1;
    Unload();
}

void dlgInput::cmdCancel_Click()
{
    mRet = 2;
    Unload();
}

BatchEditAnswer ShowBatchEditDialog(const BatchEditRequest& request)
{
    BatchEditAnswer a;
    dlgInput dlg;
    dlg.Init(3, request.gridType, request.groupTable);
    for (const QString& f : request.fields)
        dlg.cmbField->AddItem(f);
    dlg.RegLoadCmbField();
    dlg.Show(forms::vbModal, ui::MainShell().OwnerWindow());
    if (dlg.mRet != 1)
        return a;
    a.confirmed = true;
    a.field = dlg.cmbField->Text().section(u'|', 0, 0);
    a.text = dlg.cmbEdit->Text();
    a.index = dlg.cmbEdit->ListIndex();
    if (a.index >= 0 && dlg.cmbEdit->List(a.index) != a.text)
        a.index = -1; // typed over the chosen entry
    if (a.index >= 0)
        a.itemData = dlg.cmbEdit->ItemData(a.index);
    return a;
}
