#include "goods/forms/popParms.h"
#include "core/ErrorLog.h"
#include "core/NotBuilt.h"
#include "core/Session.h"
#include "grids/forms/PickList.h"
#include "grids/forms/PopPlace.h"
#include "platform/db/Connection.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Twips.h"

namespace {
constexpr int kWidth = 4800;
constexpr int kHeight = 3300;
} // namespace

popParms::popParms(QWidget* parent) : forms::Form(QStringLiteral("popParms"), parent)
{
    setWindowFlag(Qt::FramelessWindowHint, true);
    Move(0, 0, kWidth, kHeight);
    lblTitle = Create<forms::Label>(QStringLiteral("lblTitle"));
    lblTitle->Move(120, 90, kWidth - 240, 300);
    txtEdit = Create<forms::TextBox>(QStringLiteral("txtEdit"));
    txtEdit->Move(120, 450, kWidth - 240, 330);
    cmbList = Create<forms::ComboBox>(QStringLiteral("cmbList"));
    cmbList->SetStyle(forms::ComboBox::vbComboDropdownList);
    cmbList->Move(120, 450, kWidth - 240, 330);
    grdList = new grid::GridModel(this);
    grdList->SetCols(2);
    grdList->SetRows(1);
    grdList->SetFixedRows(1);
    grdList->SetFixedCols(0);
    grdList->SetColKey(0, QStringLiteral("Code"));
    grdList->SetColKey(1, QStringLiteral("Name"));
    grdList->SetTextMatrix(0, 0, QStringLiteral("编号"));
    grdList->SetTextMatrix(0, 1, QStringLiteral("名称"));
    grdList->SetColWidth(0, 1500);
    grdList->SetColWidth(1, 2700);
    grdList->SetSelectionMode(grid::selByRow);
    grdList->SetEditable(0);
    m_view = new grid::GridView(grdList);
    Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdList"), m_view, grdList)
        ->Move(120, 450, kWidth - 240, 2100);
    cmdOK = Create<forms::CommandButton>(QStringLiteral("cmdOK"));
    cmdOK->SetCaption(QStringLiteral("确定(&O)"));
    cmdOK->SetDefault(true);
    cmdOK->Move(kWidth - 2700, kHeight - 600, 1200, 420);
    cmdCancel = Create<forms::CommandButton>(QStringLiteral("cmdCancel"));
    cmdCancel->SetCaption(QStringLiteral("取消(&C)"));
    cmdCancel->SetCancel(true);
    cmdCancel->Move(kWidth - 1400, kHeight - 600, 1200, 420);
    connect(cmdOK, &forms::Control::Click, this, &popParms::Confirm);
    connect(cmdCancel, &forms::Control::Click, this, &popParms::Cancel);
    connect(grdList, &grid::GridModel::KeyDown, this, &popParms::grdList_KeyDown);
    connect(grdList, &grid::GridModel::DblClick, this, &popParms::grdList_DblClick);
}

popParms::~popParms() = default;

void popParms::Init(const QString& title, const QString& text, int kind, db::Connection* c)
{
    m_kind = kind;
    ModalResult = 2;
    ResultText = text;
    lblTitle->SetCaption(title);
    SetCaption(title);
    txtEdit->SetVisible(kind == 0);
    cmbList->SetVisible(kind == 1);
    Controls().Find(QStringLiteral("grdList"))->SetVisible(kind == 3);
    if (kind == 0) {
        txtEdit->SetText(text);
    } else if (kind == 1) {
        cmbList->Clear();
        for (const QString& item : text.split(u',', Qt::SkipEmptyParts))
            cmbList->AddItem(item.trimmed());
        if (cmbList->ListCount() > 0)
            cmbList->SetListIndex(0);
    } else if (kind == 3) {
        grdList->SetRows(1);
        try {
            if (!c)
                rt::Raise(rt::errObjectNotSet);
            db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select Code, Name From Pub_CJB Order By Code"));
            if (!rs)
                rt::Raise(rt::errDatabase, c->LastError());
            for (int r = 1; !rs->Eof(); rs->MoveNext(), ++r) {
                grdList->SetRows(r + 1);
                grdList->SetTextMatrix(r, 0, rs->Text(QStringLiteral("Code")));
                grdList->SetTextMatrix(r, 1, rs->Text(QStringLiteral("Name")));
                if (rs->Text(QStringLiteral("Code")) == text)
                    grdList->Select(r, 0);
            }
            if (grdList->Rows() > 1 && grdList->Row() < 1)
                grdList->Select(1, 0);
        } catch (const std::exception& e) {
            rt::Err().Set(e);
            WriteErrorLog(this, QStringLiteral("Init"), QString::number(kind));
        }
    }
}

void popParms::Confirm()
{
    if (m_kind == 0) {
        ResultText = txtEdit->Text();
    } else if (m_kind == 1) {
        if (cmbList->ListIndex() < 0)
            return;
        ResultText = cmbList->Text();
    } else if (m_kind == 3) {
        const int r = grdList->Row();
        if (r < grdList->FixedRows() || r >= grdList->Rows())
            return;
        ResultText = grdList->TextMatrix(r, 0);
    }
    ModalResult = 1;
    Unload();
}

void popParms::Cancel()
{
    ModalResult = 2;
    Unload();
}

void popParms::grdList_KeyDown(int& keyCode, int)
{
    PickListKeyDown(keyCode, [this] { Confirm(); }, [this] { Cancel(); });
}

void popParms::grdList_DblClick()
{
    PickListDblClick(grdList, 0, [this] { Confirm(); });
}

bool ShowPopParms(const PopEditorRequest& request, QString& result)
{
    if (request.kind == 2) {
        ShowNotBuilt(request.title.isEmpty() ? QStringLiteral("请选择商品") : request.title);
        return false;
    }
    popParms f;
    PopFormUnderCell(request.grid, &f);
    f.Init(request.title, request.text, request.kind, gDbAdo());
    f.Show(forms::vbModal, ui::MainShell().OwnerWindow());
    if (f.IsShown())
        f.Unload();
    if (f.ModalResult != 1)
        return false;
    result = f.ResultText;
    return true;
}
