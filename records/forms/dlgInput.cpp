/*
 * Runs one modal box that serves many small questions, with a mode number deciding which of a few
 * shared controls are visible and how they are filled. Init stores the mode and hands over to
 * LoadEx, which sets captions, visibility and lists; some modes leave the field box or the tick
 * list for the opener to fill afterwards. Choosing a field refills the value box through
 * cmbField_Click, using the mode, the grid type and the group table kept in the object. Both
 * buttons store their result in mRet before unloading, and the opener then reads mRet and the
 * controls, as ShowBatchEditDialog does at the end. Errors while filling are logged rather than
 * passed on, so the box can still appear with a partly filled list.
 */
#include "records/forms/dlgInput.h"
#include "controls/ComboList.h"
#include "controls/ValueLists.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SysDb.h"
#include "core/ui/PrinterSystem.h"
#include "core/ui/WinPos.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Shell.h"
#include "records/RecordOps.h"
#include <QFont>

namespace {

// Adds each row's Name to the list, with its ID as the item's data; a list
// that could not be read is raised with its reason, after the rows read.
void addNamedRows(forms::ComboBox* cmb, const QList<NamedRow>& rows, const Result& read)
{
    // NewIndex names the entry just added, so the ID has to be attached before the next AddItem.
    for (const NamedRow& row : rows) {
        cmb->AddItem(row.name);
        cmb->SetItemData(cmb->NewIndex(), row.id);
    }
    // A failed read that carries no error number is raised as an invalid call, so the caller's
    // handler still gets the reason text.
    if (!read)
        rt::Raise(read.number ? read.number : rt::errInvalidCall, read.reason);
}

// A record set of the statement, or the database's reason raised.
db::RecordsetPtr openOrRaise(db::Connection* c, const QString& sql, const QVariantList& params = {})
{
    // A missing connection and a failed statement raise different errors, so callers can use the
    // returned record set without testing it for null.
    if (!c)
        rt::Raise(rt::errObjectRequired);
    db::RecordsetPtr rs = c->OpenRecordset(sql, params);
    if (!rs)
        rt::Raise(rt::errDatabase, c->LastError());
    return rs;
}

// Whether the user is named in a list of names joined by ",", each compared
// whole; "[所有人]" names everyone.
bool namedIn(const QString& list, const QString& user)
{
    // With the list "张三, 李四" the user "李四" matches because each part is trimmed, while "李" does
    // not. An empty user name matches only the entry for everyone, even if the list holds empty
    // parts such as "a,,b".
    for (const QString& part : list.split(u',')) {
        const QString name = part.trimmed();
        if (name == u"[所有人]" || (!user.isEmpty() && name == user))
            return true;
    }
    return false;
}

// Column 0 holds the tick and column 1 the text; the row's number is kept as row data, not in a
// column.
constexpr int kTickCol = 0;
constexpr int kTextCol = 1;

} // namespace

// Builds the controls for all modes once; LoadEx later shows the ones a mode needs. txtEdit and
// cmbEdit occupy the same place, and the tick list starts where cmbField does, so a mode should
// show only one of each overlapping pair.
dlgInput::dlgInput(QWidget* parent) : forms::Form(QStringLiteral("dlgInput"), parent)
{
    SetCaption(QStringLiteral("输入框"));
    Move(0, 0, 4800, 2600);
    lblPrompt = Create<forms::Label>(QStringLiteral("lblPrompt"));
    lblPrompt->SetCaption(QStringLiteral("请选择相应字段"));
    lblPrompt->Move(300, 200, 4100, 420);
    cmbField = Create<forms::ComboBox>(QStringLiteral("cmbField"));
    cmbField->SetStyle(forms::ComboBox::vbComboDropdownList);
    cmbField->Move(300, 650, 4100, 330);
    txtEdit = Create<forms::TextBox>(QStringLiteral("txtEdit"));
    txtEdit->Move(300, 1100, 4100, 330);
    cmbEdit = Create<forms::ComboBox>(QStringLiteral("cmbEdit"));
    cmbEdit->SetStyle(forms::ComboBox::vbComboDropdownList);
    cmbEdit->Move(300, 1100, 4100, 330);

    lstBox = new grid::GridModel(this);
    lstBox->SetCols(2);
    lstBox->SetRows(0);
    // Without fixed rows, grid row 0 is the first entry, which is why the list functions use their
    // index directly as the grid row.
    lstBox->SetFixedRows(0);
    lstBox->SetFixedCols(0);
    lstBox->SetColDataType(kTickCol, grid::dtBoolean);
    lstBox->SetColWidth(kTickCol, 300);
    lstBox->SetColWidth(kTextCol, 3600);
    lstBox->SetSelectionMode(grid::selByRow);
    lstBox->SetEditable(1);
    auto* view = new grid::GridView(lstBox);
    lstBoxCtl = Host(QStringLiteral("ListBox"), QStringLiteral("lstBox"), view, lstBox);
    lstBoxCtl->Move(300, 650, 4100, 1500);
    lstBoxCtl->SetVisible(false);
    // Only the ticks change; a double click is OK.
    connect(lstBox, &grid::GridModel::BeforeEdit, this, [](int, int col, bool& cancel) {
        // The grid as a whole is editable so that the tick boxes work; cancelling here keeps the
        // text column read-only.
        if (col != kTickCol)
            cancel = true;
    });
    connect(lstBox, &grid::GridModel::DblClick, this, [this] {
        const int r = lstBox->MouseRow();
        // A double click outside the rows must not count as OK.
        if (r < 0 || r >= lstBox->Rows())
            return;
        // The clicked row is made current before the dialog closes, so that ListIndex gives the
        // opener the row that was double-clicked.
        SetListIndex(r);
        cmdOK_Click();
    });

    cmdOK = Create<forms::CommandButton>(QStringLiteral("cmdOK"));
    cmdOK->SetCaption(QStringLiteral("确  定"));
    cmdOK->SetDefault(true);
    cmdOK->Move(1800, 1650, 1200, 420);
    cmdCancel = Create<forms::CommandButton>(QStringLiteral("cmdCancel"));
    cmdCancel->SetCaption(QStringLiteral("取  消"));
    cmdCancel->SetCancel(true);
    cmdCancel->Move(3150, 1650, 1200, 420);

    // One window position and one caption set for every mode.
    connect(this, &forms::Form::LoadEvent, this, [this] {
        // A window position that cannot be restored must not stop the dialog from opening, so the
        // error is dropped and the constructor's place stays in use.
        try { LoadFormPos(this); } catch (...) { rt::Err().Clear(); }
    });
    connect(this, &forms::Form::QueryUnload, this, &dlgInput::Form_QueryUnload);
    connect(this, &forms::Form::UnloadEvent, this, &dlgInput::Form_Unload);
    connect(cmbField, &forms::Control::Click, this, &dlgInput::cmbField_Click);
    connect(cmdOK, &forms::Control::Click, this, &dlgInput::cmdOK_Click);
    connect(cmdCancel, &forms::Control::Click, this, &dlgInput::cmdCancel_Click);
}

// Must run before the opener fills the controls, because several modes clear them. The mode is
// stored ahead of LoadEx so that a Click raised while lists are filled is judged by the new mode.
// The result is reset to cancel, so a reused dialog does not carry an earlier OK. In mode 3 the
// opener adds the fields after this returns, when the group table is already in place for GroupID.
void dlgInput::Init(int mode, const QVariant& parm, const QString& text)
{
    m_mode = mode;
    mRet = 2;
    LoadEx(mode, parm);
    m_groupTable = text;
}

void dlgInput::SetMsg(const QString& msg)
{
    lblPrompt->SetCaption(msg);
}

// Layout for long lists: the list starts at 1000 and is 9000 - 2200 = 6800 high, so it ends at
// 7800; the buttons begin at 8000, leaving a gap of 200. The heights depend on each other and have
// to be changed together.
void dlgInput::ListLayout()
{
    Move(Left(), Top(), Width(), 9000);
    lstBoxCtl->Move(0, 1000, lstBoxCtl->Width(), 9000 - 2200);
    lstBoxCtl->SetVisible(true);
    cmdOK->Move(cmdOK->Left(), 9000 - 1000);
    cmdCancel->Move(cmdCancel->Left(), 9000 - 1000);
}

void dlgInput::LoadUsers(const QString& chosen)
{
    cmbField->Clear();
    LoadComboListBySql(cmbField, gDbAdo(), QStringLiteral("Select * From Sys_Users Where ParentID<>0 Order By OrderNo"),
                       QStringLiteral("Name"), {}, true);
    // Where two users share the name the first one is chosen; a name not in the list makes no
    // choice here.
    for (int i = 0; i < cmbField->ListCount(); ++i)
        if (cmbField->List(i) == chosen) {
            cmbField->SetListIndex(i);
            break;
        }
}

// Appends one row per column of the grid type, with "key|caption" as text and the row's ID as item
// data. It does not empty the list first, and it reads m_gridType, which must be set beforehand.
void dlgInput::LoadFieldTicks(const QString& msg, bool ordered)
{
    QString sql = QStringLiteral("Select * From GridDisp Where GridType=?");
    if (ordered)
        sql += QStringLiteral(" Order By OrderNo");
    db::RecordsetPtr rs = openOrRaise(gDbSys(), sql, {m_gridType});
    // Bars on both sides make the search match whole keys: the message "Code|Name|" becomes
    // "|Code|Name||", in which "|Name|" is found but "|Na|" is not.
    const QString chosen = u'|' + msg + u'|';
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString key = rs->Text(QStringLiteral("Key"));
        AddListItem(key + u'|' + rs->Text(QStringLiteral("Caption")), int(rt::Val(rs->Text(QStringLiteral("ID")))),
                    !key.isEmpty() && chosen.contains(u'|' + key + u'|'));
    }
}

// Sets up the controls for one mode. Caption, list visibility and masking are reset first because
// they would otherwise carry over from an earlier mode; text left in txtEdit stays unless the mode
// replaces it. A mode number without a case keeps the visibility of the other controls as it was.
void dlgInput::LoadEx(int mode, const QVariant& parm)
{
    const QString msg = parm.toString();
    SetCaption(QStringLiteral("输入框"));
    lstBoxCtl->SetVisible(false);
    txtEdit->SetPasswordChar(QString());
    // What each mode shows: field box, text box, value box.
    auto show = [this](bool field, bool text, bool value) {
        cmbField->SetVisible(field);
        txtEdit->SetVisible(text);
        cmbEdit->SetVisible(value);
    };
    try {
        switch (mode) {
        case 0:
            lblPrompt->SetCaption(QStringLiteral("请输入相应的信息"));
            show(false, true, false);
            break;
        case 2:
            SetCaption(QStringLiteral("请输入密码"));
            lblPrompt->SetCaption(msg);
            txtEdit->SetPasswordChar(QStringLiteral("*"));
            show(false, true, false);
            break;
        case 3:
            // Here the message is the grid type itself, and it replaces a value given through
            // SetGridType; modes 7 and 9 do the same.
            m_gridType = int(rt::Val(msg));
            SetCaption(QStringLiteral("批量修改"));
            lblPrompt->SetCaption(QStringLiteral("请选择对应的字段信息进行批量修改"));
            show(true, false, true);
            // This style allows free typing besides choosing, so the opener has to expect a text
            // that matches no entry.
            cmbEdit->SetStyle(forms::ComboBox::vbComboDropdown);
            // Both boxes are emptied for the caller, who adds the fields after Init; the values
            // follow from cmbField_Click.
            cmbField->Clear();
            cmbEdit->Clear();
            break;
        case 4:
            SetCaption(QStringLiteral("请选择计费方法"));
            lblPrompt->SetCaption(QStringLiteral("请选择计费方法"));
            show(false, false, true);
            cmbEdit->Clear();
            LoadCmbList(cmbEdit, QStringLiteral("ratetype"), true, 0);
            break;
        case 5:
            SetCaption(QStringLiteral("请输入数量"));
            lblPrompt->SetCaption(QStringLiteral("请选择消费数量"));
            show(false, true, false);
            txtEdit->SetText(msg);
            break;
        case 6:
            SetCaption(QStringLiteral("设置当班时间段"));
            lblPrompt->SetCaption(QStringLiteral("请输入班次时间段 类似 02:00:00 这样！当班时间会自动 从当天的 02:00:00 到 第二天的  01:59:59"));
            show(false, true, false);
            txtEdit->SetText(msg);
            break;
        case 7:
            m_gridType = int(rt::Val(msg));
            SetCaption(msg);
            lblPrompt->SetCaption(msg);
            show(false, false, false);
            // The form grows from 2600 to 3800: the list ends at 650 + 1800 = 2450, and the
            // buttons sit below it at 2650.
            Move(Left(), Top(), Width(), 3800);
            lstBoxCtl->Move(300, 650, 4100, 1800);
            lstBoxCtl->SetVisible(true);
            cmdOK->Move(cmdOK->Left(), 2650);
            cmdCancel->Move(cmdCancel->Left(), 2650);
            break;
        case 9:
            m_gridType = int(rt::Val(msg));
            lblPrompt->SetCaption(QStringLiteral("请选择要导出的字段,在下面输入每行的列数"));
            show(true, true, false);
            break;
        case 10:
        case 11:
            SetCaption(mode == 10 ? QStringLiteral("删除单据") : QStringLiteral("赠单消费"));
            lblPrompt->SetCaption(mode == 10 ? QStringLiteral("请选择用户，并在下面输入密码！需要有管理员权限才能删除单据！")
                                             : QStringLiteral("请选择用户，并在下面输入密码！需要有管理员权限才能赠单！"));
            show(true, true, false);
            txtEdit->SetPasswordChar(QStringLiteral("*"));
            // Mode 10 keeps whatever the text box already holds, while mode 11 starts with an
            // empty password.
            if (mode == 11)
                txtEdit->SetText(QString());
            LoadUsers(msg);
            break;
        case 12: {
            lblPrompt->SetCaption(QStringLiteral("请选择字体"));
            show(true, false, true);
            // A parameter that holds no font falls back to the application's default font, so the
            // style and size below still have a source.
            const QFont font = parm.canConvert<QFont>() ? parm.value<QFont>() : QFont();
            cmbField->Clear();
            cmbField->AddItem(QStringLiteral("常规"));
            cmbField->AddItem(QStringLiteral("粗体"));
            // The index relies on the order of the two entries above: 0 is regular, 1 is bold.
            cmbField->SetListIndex(font.bold() ? 1 : 0);
            cmbEdit->SetStyle(forms::ComboBox::vbComboDropdown);
            cmbEdit->Clear();
            LoadCmbFontSize(cmbEdit);
            cmbEdit->SetText(QString::number(font.pointSizeF() > 0 ? font.pointSizeF() : font.pointSize()));
            break;
        }
        case 13:
            lblPrompt->SetCaption(QStringLiteral("请输入数据"));
            show(false, true, false);
            txtEdit->SetText(msg);
            break;
        case 14: {
            SetCaption(QStringLiteral("隐藏下拉订单列表"));
            lblPrompt->SetCaption(QStringLiteral("选择不想显示的订单形式"));
            show(false, false, false);
            ListLayout();
            db::RecordsetPtr rs = openOrRaise(gDbSys(), QStringLiteral("Select * From OrderList Order By SoftID,ID"));
            for (; !rs->Eof(); rs->MoveNext())
                AddListItem(rs->Text(QStringLiteral("Name")), int(rt::Val(rs->Text(QStringLiteral("ID")))),
                            rt::Val(rs->Text(QStringLiteral("IsHide"))) != 0);
            break;
        }
        case 15:
        case 19:
        case 20:
            SetCaption(mode == 15 ? QStringLiteral("设置校验字段") : mode == 19 ? QStringLiteral("设置保密字段") : QStringLiteral("设置严管字段"));
            lblPrompt->SetCaption(
                mode == 15 ? QStringLiteral("请设置需要校验的字段")
                : mode == 19
                    ? QStringLiteral("管理员将不受此保密字段限制，一般操作员只能查看自己录入资料的详细信息，而不能查看他人录入资料的保密字段信息")
                    : QStringLiteral("管理员将不受此严管字段限制，一般操作员只能在新增的时候录入严管字段的信息，无法修改严管字段信息"));
            show(false, false, false);
            ListLayout();
            // Only the check fields of mode 15 are read without a sort order; modes 19 and 20
            // follow OrderNo.
            LoadFieldTicks(msg, mode != 15);
            break;
        case 16: {
            SetCaption(QStringLiteral("请输入评审意见"));
            lblPrompt->SetCaption(QStringLiteral("请输入评审意见"));
            show(false, false, true);
            cmbEdit->SetStyle(forms::ComboBox::vbComboDropdown);
            cmbEdit->Clear();
            LoadCmbList(cmbEdit, QStringLiteral("AuthCont"), true, 0);
            // The first comment is the default; a message found in the list replaces it below. The
            // search runs from the end, so of several equal entries the last is chosen.
            if (cmbEdit->ListCount() > 0)
                cmbEdit->SetListIndex(0);
            if (!msg.isEmpty())
                for (int i = cmbEdit->ListCount() - 1; i >= 0; --i)
                    if (cmbEdit->List(i) == msg) {
                        cmbEdit->SetListIndex(i);
                        break;
                    }
            break;
        }
        case 17: {
            SetCaption(QStringLiteral("请选择供应商"));
            lblPrompt->SetCaption(QStringLiteral("请选择供应商"));
            show(false, false, true);
            cmbEdit->Clear();
            db::Connection* c = gDbAdo();
            // The vendors in their order where the table keeps one.
            db::RecordsetPtr probe = openOrRaise(c, QStringLiteral("Select * From Pub_Vender Where 1=0"));
            const QString order = probe->HasField(QStringLiteral("OrderNo")) ? QStringLiteral("OrderNo") : QStringLiteral("Code");
            LoadComboListBySql(cmbEdit, c, QStringLiteral("Select ID, Code,Name From Pub_Vender Order By ") + order,
                               QStringLiteral("Name"), {}, true);
            break;
        }
        case 18:
            SetCaption(QStringLiteral("请选择领料人"));
            lblPrompt->SetCaption(QStringLiteral("请选择领料人"));
            show(false, false, true);
            cmbEdit->Clear();
            LoadCmbList(cmbEdit, QStringLiteral("empman"), true, 0);
            break;
        case 21: {
            SetCaption(QStringLiteral("请选择审核流程"));
            lblPrompt->SetCaption(QStringLiteral("请选择审核流程"));
            show(false, false, true);
            cmbEdit->Clear();
            const QString user = LoginUser().UserName;
            db::RecordsetPtr rs =
                openOrRaise(gDbAdo(), QStringLiteral("Select * From v_OA_FlowList Where DBID=? Order By StepS"), {m_gridType});
            // Permission is checked here row by row rather than in the statement, because the user
            // names are stored together in one text field that has to be split.
            for (; !rs->Eof(); rs->MoveNext())
                if (namedIn(rs->Text(QStringLiteral("UserListPerm")), user)) {
                    cmbEdit->AddItem(rs->Text(QStringLiteral("Name")));
                    cmbEdit->SetItemData(cmbEdit->NewIndex(), int(rt::Val(rs->Text(QStringLiteral("ID")))));
                }
            break;
        }
        case 22: {
            SetCaption(QStringLiteral("请选择权限模板"));
            lblPrompt->SetCaption(QStringLiteral("请选择权限模板"));
            show(false, false, true);
            cmbEdit->Clear();
            db::Connection* c = gDbAdo();
            if (!c)
                rt::Raise(rt::errObjectRequired);
            QList<NamedRow> rows;
            const Result read = LoadPermissionTemplates(*c, rows);
            // Templates read before a failure are still added; the raised error then goes to the
            // handler below and is logged.
            addNamedRows(cmbEdit, rows, read);
            break;
        }
        default:
            break;
        }
    } catch (const std::exception& e) {
        // Covers every mode: the error is logged with the mode number, and the dialog keeps what
        // was filled up to that point.
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("LoadEx"), QString::number(mode));
    }
    // Selecting the whole text lets the operator type over a proposed value at once.
    txtEdit->SetSelStart(0);
    txtEdit->SetSelLength(int(txtEdit->Text().size()));
}

void dlgInput::Form_QueryUnload(int&, int unloadMode)
{
    // Closing through the frame is a cancel.
    if (unloadMode == forms::vbFormControlMenu)
        mRet = 2;
}

void dlgInput::Form_Unload(int&)
{
    // Runs while the form is closing, so a position that cannot be saved is ignored rather than
    // blocking the close.
    try { SaveFormPos(this); } catch (...) { rt::Err().Clear(); }
}

QString dlgInput::FieldSettingName() const
{
    // The grid type is part of the setting, so each grid remembers its own field; m_gridType has
    // to be the same when loading and saving.
    return BatchEditFieldSetting(Name(), m_gridType);
}

// Call this after cmbField has been filled, since it can only choose among entries already
// present. A remembered field that is no longer offered, or none remembered, leads to the first
// entry, unless one is already chosen.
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
    // The field modes only: users and the font style load nothing.
    if (m_mode == 8 || m_mode == 10 || m_mode == 11 || m_mode == 12 || m_mode == 13 || m_mode == 17)
        return;
    // Old values are removed before the key is tested, so values of the previous field never stay
    // beside an empty choice.
    cmbEdit->Clear();
    // Entries read "key|caption": "Color|颜色" gives "Color", and an entry without a bar is taken
    // whole.
    const QString key = cmbField->Text().section(u'|', 0, 0);
    if (key.isEmpty())
        return;
    try {
        LoadCmbList(cmbEdit, key.toLower(), false, 0);
        db::Connection* c = gDbAdo();
        // The group field lists the rows of the group table instead.
        if (key.compare(QStringLiteral("GroupID"), Qt::CaseInsensitive) == 0) {
            // Clears what the value list may have supplied for this key; without a group table or
            // a connection the box stays empty.
            cmbEdit->Clear();
            if (!m_groupTable.isEmpty() && c) {
                QList<NamedRow> rows;
                const Result read = LoadGroupRows(*c, m_groupTable, rows);
                // The group's ID becomes the item data, which ShowBatchEditDialog passes on beside
                // the text.
                addNamedRows(cmbEdit, rows, read);
            }
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("cmbField_Click"), key);
    }
}

void dlgInput::cmdOK_Click()
{
    // The field is remembered only on OK, so a cancelled dialog keeps the earlier choice; with no
    // fields listed, nothing overwrites the stored one. A failure to save does not keep the dialog
    // open.
    if (cmbField->ListCount() > 0 && (m_mode == 3 || m_mode == 9))
        try { SaveRegSetting(FieldSettingName(), cmbField->Text()); } catch (...) { rt::Err().Clear(); }
    // The result is stored before Unload, because closing ends the modal wait and the opener reads
    // it next.
    mRet = 1;
    Unload();
}

void dlgInput::cmdCancel_Click()
{
    mRet = 2;
    Unload();
}

int dlgInput::ListCount() const
{
    return lstBox->Rows();
}

// The old row count is the index of the new row: with 3 rows present the new one is row 3. The
// grid is enlarged first so that the cells exist when they are written.
void dlgInput::AddListItem(const QString& text, int itemData, bool ticked)
{
    const int r = lstBox->Rows();
    lstBox->SetRows(r + 1);
    lstBox->SetTextMatrix(r, kTextCol, text);
    lstBox->SetCellChecked(r, kTickCol, ticked);
    lstBox->SetRowData(r, itemData);
}

QString dlgInput::ListText(int i) const
{
    return lstBox->TextMatrix(i, kTextCol);
}

int dlgInput::ListItemData(int i) const
{
    // Row data that is not a number reads as 0, the same as the default of AddListItem, so 0
    // cannot tell an unset value from a given one.
    return lstBox->RowData(i).toInt();
}

bool dlgInput::ListTicked(int i) const
{
    return lstBox->CellChecked(i, kTickCol);
}

int dlgInput::ListIndex() const
{
    const int r = lstBox->Row();
    // The grid's current row is checked against the row count, so an empty list gives -1 instead
    // of a row that does not exist.
    return r >= 0 && r < lstBox->Rows() ? r : -1;
}

void dlgInput::SetListIndex(int i)
{
    // An index outside the list is ignored and the current row stays.
    if (i >= 0 && i < lstBox->Rows())
        lstBox->Select(i, kTextCol);
}

// The order of the calls matters: Init empties cmbField, then the fields are added, and only then
// can the remembered one be chosen. The dialog is a local object, so its controls can still be
// read after the modal Show returns. Anything but OK returns the answer unconfirmed, with its
// default values.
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
    // Only the key goes back to the caller, without the caption shown after the bar.
    a.field = dlg.cmbField->Text().section(u'|', 0, 0);
    a.text = dlg.cmbEdit->Text();
    a.index = dlg.cmbEdit->ListIndex();
    // If "红" was chosen and then changed to "红色", the index may still point to "红"; comparing the
    // texts detects this, and the answer then carries the typed text without an entry.
    if (a.index >= 0 && dlg.cmbEdit->List(a.index) != a.text)
        a.index = -1; // typed over the chosen entry
    // Item data is read only for a true list entry; otherwise the answer keeps its default for it.
    if (a.index >= 0)
        a.itemData = dlg.cmbEdit->ItemData(a.index);
    return a;
}
