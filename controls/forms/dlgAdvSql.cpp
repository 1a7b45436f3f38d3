/*
 * Runs one search dialog through repeated openings: Init stores the grid type and presets the
 * outcome, Form_Load builds the search controls, and RunCommand turns them into a condition before
 * unloading. A date field is three items tied by name: a period list whose Tag holds the field,
 * and two pickers named Tag plus "start" and Tag plus "end". Both the period menu and a click in
 * the period list set those pickers. Two flags hold back list clicks that no operator made:
 * m_ready while the dialog is being built or closed, m_loadingList while code fills or sets a
 * list.
 */
#include "controls/forms/dlgAdvSql.h"
#include "controls/ClickDispatch.h"
#include "controls/ComboList.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "controls/DateRange.h"
#include "controls/DropDown.h"
#include "controls/Search.h"
#include "controls/ValueLists.h"
#include "controls/forms/DlgToolBar.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/ui/WinPos.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/forms/Intrinsics.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Twips.h"
#include <QPointer>
#include <algorithm>
#include <functional>

namespace {

// A QPointer turns null when the dialog is destroyed, so instance() then makes a new one instead
// of returning a dangling pointer.
QPointer<dlgAdvSql> shared;

const QString kFuzzySetting = QStringLiteral("dlgAdvSqlchkSelType");
constexpr int kMargin = 60;
constexpr int kCheckHeight = 300;

} // namespace

dlgAdvSql* dlgAdvSql::instance()
{
    if (!shared)
        shared = new dlgAdvSql();
    return shared;
}

// Only the fixed parts are made here. The search controls depend on the grid type, which is not
// known until Init, so they wait for Form_Load.
dlgAdvSql::dlgAdvSql(QWidget* parent) : forms::Form(QStringLiteral("dlgAdvSql"), parent)
{
    SetCaption(QStringLiteral("高级查询"));
    Move(0, 0, 9600, 5400);
    tbrTop = new cmdbars::Toolbar(QStringLiteral("tbrTop"), this);
    struct Btn { const char* caption; const char* key; const char* tip; };
    const Btn buttons[] = {{"设置", "Set", "报表设置"},
                           {"设计", "Design", "设计输入表格形式"},
                           {"确定", "OK", "确定操作"},
                           {"取消", "Cancel", "取消操作"}};
    for (const Btn& b : buttons)
        tbrTop->Buttons()
            .Add(0, QString::fromLatin1(b.key), QString::fromUtf8(b.caption))
            ->SetToolTipText(QString::fromUtf8(b.tip));
    // The period menu: a period sets the date range of the field last
    // worked on (the first date field before any).
    cmdbars::ToolbarButton* period =
        tbrTop->Buttons().Add(3, QStringLiteral("Period"), QStringLiteral("期间"), cmdbars::tbrDropdown);
    period->SetToolTipText(QStringLiteral("按期间设置日期范围"));
    // Each text is both key and caption of its entry, because SetPeriod gets the chosen caption
    // back and interprets it as the period.
    for (const QString& text : DateRangeTexts())
        period->ButtonMenus().Add(0, text, text);
    auto* barView = new cmdbars::ToolbarView(tbrTop);
    barView->setGeometry(0, 0, 640, barView->sizeHint().height());
    m_barView = barView;
    // The height is taken once, in pixels; LayOut and BuildControls both derive the frame's top
    // from it.
    m_barHeight = barView->height();
    Host(QStringLiteral("Toolbar"), QStringLiteral("tbrTop"), barView, tbrTop);

    // The bar's height is in pixels while forms are placed in twips, hence the factor; the 4 is a
    // gap in pixels.
    const int top = (m_barHeight + 4) * ui::TwipsPerPixel;
    chkSelType = Create<forms::CheckBox>(QStringLiteral("chkSelType"));
    chkSelType->SetCaption(QStringLiteral("模糊查询"));
    chkSelType->Move(kMargin * 2, top, 1800, kCheckHeight);
    frameParent = Create<forms::Frame>(QStringLiteral("frameParent"));
    frameParent->SetCaption(QString());
    // The remark boxes the collection takes and hides; no search control uses them.
    for (int i = 0; i < 3; ++i) {
        auto* remark = Create<forms::TextBox>(QStringLiteral("txtRemark"), frameParent, i);
        remark->SetVisible(false);
    }
    // Needs the bar view and the frame, so it comes after both are made.
    LayOut();

    connect(this, &forms::Form::LoadEvent, this, &dlgAdvSql::Form_Load);
    connect(this, &forms::Form::UnloadEvent, this, &dlgAdvSql::Form_Unload);
    connect(tbrTop, &cmdbars::Toolbar::ButtonClick, this, &dlgAdvSql::tbrTop_ButtonClick);
    connect(tbrTop, &cmdbars::Toolbar::ButtonMenuClick, this, [this](cmdbars::ButtonMenu* menu) {
        if (menu)
            rt::PassOver([&] { SetPeriod(menu->Text()); });
    });
    connect(chkSelType, &forms::Control::Click, this, &dlgAdvSql::chkSelType_Click);
}

dlgAdvSql::~dlgAdvSql() = default;

// Call this before each showing. With mRet preset to 2 and an empty condition, a dialog closed
// without a button reads as cancelled. Nothing is built here; the stored values are used when the
// form loads.
void dlgAdvSql::Init(long lngGridType, long lngMsgID, const db::RecordsetPtr& rs, const QString& tableGroup)
{
    mlngGridType = lngGridType;
    mAdoRs = rs;
    mstrSqlCont.clear();
    mRet = 2;
    m_ready = false;
    strTableGroup = tableGroup;
    mlngMsgID = lngMsgID;
}

// Loading and saving the place share this key, so each grid type has its own window place.
QString dlgAdvSql::PosName() const { return QString::number(mlngGridType); }

void dlgAdvSql::LayOut()
{
    // The frame fills the dialog below the tool bar and the check box.
    const int top = (m_barHeight + 4) * ui::TwipsPerPixel + kCheckHeight + kMargin;
    // width() and height() are pixels and the rest is twips. The floor of 600 keeps the frame's
    // size positive however small the window gets.
    const int w = std::max(600, width() * ui::TwipsPerPixel - 2 * kMargin);
    const int h = std::max(600, height() * ui::TwipsPerPixel - top - kMargin);
    // A resize can arrive while the constructor is still running, before the frame or the bar view
    // exists.
    if (frameParent)
        frameParent->Move(kMargin, top, w, h);
    if (m_barView)
        m_barView->setGeometry(0, 0, std::max(1, width()), m_barHeight);
}

void dlgAdvSql::resizeEvent(QResizeEvent* event)
{
    forms::Form::resizeEvent(event);
    LayOut();
}

void dlgAdvSql::BuildControls()
{
    // The dialog is reused, so the controls of the last opening go first. Clear runs while the
    // collection still exists, and deleting the collection also drops its signal connections.
    if (mCtrlItems) {
        mCtrlItems->Clear();
        delete mCtrlItems;
        mCtrlItems = nullptr;
    }
    mCtrlItems = new ControlItems(this);
    // Connected before the controls are built, so clicks raised while building do reach the
    // handler; it ignores them as long as m_ready is false.
    connect(mCtrlItems, &ControlItems::Click, this, &dlgAdvSql::mCtrlItems_Click);
    connect(mCtrlItems, &ControlItems::GotFocus, this, &dlgAdvSql::mCtrlItems_GotFocus);
    InitDynamicControlSql(mCtrlItems, this, frameParent, int(mlngGridType), 2);
    // A value list starts on its "所有", so that it reads as "no restriction".
    for (ControlItem* item : mCtrlItems->Items()) {
        forms::ComboBox* cmb = item->cmbBox;
        // Lists with a Tag are period lists and are left alone here, as is a list that already
        // shows a text.
        if (cmb && item->Tag().isEmpty() && cmb->Text().isEmpty() && cmb->ListCount() > 0 &&
            cmb->List(0) == QStringLiteral("所有"))
            rt::PassOver([&] { cmb->SetListIndex(0); });
    }

    // Room for what was built: the window grows to show every control.
    int right = 0, bottom = 0;
    // Labels count as well as inputs, since a label may reach further out; hidden controls take no
    // room.
    for (const QList<ControlItem*>* list : {&mCtrlItems->Items(), &mCtrlItems->LabelItems()})
        for (const ControlItem* item : *list)
            if (item->mCtrl && item->mCtrl->Visible()) {
                right = std::max(right, item->mCtrl->Left() + item->mCtrl->Width());
                bottom = std::max(bottom, item->mCtrl->Top() + item->mCtrl->Height());
            }
    const int top = (m_barHeight + 4) * ui::TwipsPerPixel + kCheckHeight + kMargin;
    // With kMargin 60 this adds 480 twips: controls ending at 9000 need 9480 and fit the initial
    // 9600, while controls ending at 10000 widen the window to 10480.
    const int needW = right + 4 * kMargin + 240;
    // Control positions count from the frame, so the frame's own top is added to get a height for
    // the whole window.
    const int needH = top + bottom + 4 * kMargin + 600;
    // The window grows but does not shrink here, and its top left corner stays put.
    if (needW > Width() || needH > Height())
        Move(Left(), Top(), std::max(Width(), needW), std::max(Height(), needH));
}

// The order matters: the controls are built first, as that may enlarge the window, then the saved
// place is applied over that size, and the last LayOut fits the frame to the result.
void dlgAdvSql::Form_Load()
{
    LayOut();
    BuildControls();
    rt::PassOver([&] { SetDlgToolBar(tbrTop); });
    LoadFormPosEx(this, PosName());
    // Anything but 1 counts as off, so a missing setting (0) or a stray 2 both give 0.
    m_fuzzy = rt::CLng(rt::Val(GetRegSetting(kFuzzySetting, 0).toString())) == 1 ? 1 : 0;
    chkSelType->SetValue(m_fuzzy);
    LayOut();
    // The controls are built: from now on their clicks act.
    m_ready = true;
}

void dlgAdvSql::Form_Unload(int& cancel)
{
    // Cancel is left as it came, so nothing here holds up the closing.
    Q_UNUSED(cancel);
    // Two steps: a place that cannot be saved does not lose the tick.
    for (const std::function<void()>& step : {std::function<void()>([&] { SaveFormPosEx(this, PosName()); }),
                                              std::function<void()>([&] { SaveRegSetting(kFuzzySetting, chkSelType->Value()); })}) {
        try {
            step();
        } catch (const std::exception& e) {
            rt::Err().Set(e);
            WriteErrorLog(this, QStringLiteral("Form_Unload"));
        }
    }
    // The next opening builds its controls with clicks ignored again.
    m_ready = false;
}

void dlgAdvSql::chkSelType_Click() { m_fuzzy = chkSelType->Value() == 1 ? 1 : 0; }

void dlgAdvSql::tbrTop_ButtonClick(cmdbars::ToolbarButton* button)
{
    if (button)
        rt::PassOver([&] { RunCommand(button->Key()); });
}

// Sets the outcome before Unload, since the opener reads it once the dialog has closed. Keys are
// compared with case, and other keys fall through without effect.
void dlgAdvSql::RunCommand(const QString& key)
{
    if (key == QLatin1String("OK")) {
        mRet = 1;
        // Built while the controls still hold the entries. The row may be null, and without a
        // collection the condition is empty.
        mstrSqlCont = mCtrlItems ? GetCtrlsSqlWhere(*mCtrlItems, mAdoRs.get(), m_fuzzy) : QString();
        Unload();
    } else if (key == QLatin1String("Cancel")) {
        mRet = 2;
        mstrSqlCont.clear();
        Unload();
    }
}

// Finds the period list, then its two pickers, and changes nothing until all of them are there.
// For a Tag "BillDate" the pickers are the items "BillDatestart" and "BillDateend".
bool dlgAdvSql::SetPeriod(const QString& text)
{
    if (!mCtrlItems)
        return false;
    // The field last worked on, else the first with a period list.
    QString field = m_periodField;
    ControlItem* list = nullptr;
    // An empty field matches the first list with a Tag; otherwise the Tag must equal the
    // remembered field, without regard to case.
    for (ControlItem* item : mCtrlItems->Items())
        if (item->cmbBox && !item->Tag().isEmpty() &&
            (field.isEmpty() ? true : item->Tag().compare(field, Qt::CaseInsensitive) == 0)) {
            list = item;
            break;
        }
    if (!list)
        return false;
    field = list->Tag();
    ControlItem* from = mCtrlItems->GetItem(field + QStringLiteral("start"));
    ControlItem* to = mCtrlItems->GetItem(field + QStringLiteral("end"));
    if (!from || !to || !from->dtp || !to->dtp)
        return false;
    QDateTime start, end;
    // Tested ahead of DateRangeOfText because "所有" stands for no bounds at all, not for a start
    // and an end.
    if (text == QStringLiteral("所有")) {
        ClearSearchDateBounds(*from, *to);
    } else if (DateRangeOfText(text, &start, &end)) {
        from->dtp->SetValue(start);
        to->dtp->SetValue(end);
    } else {
        return false;
    }
    // The period list shows the period chosen (without a click of its own).
    m_loadingList = true;
    // Without the flag, a click raised by this change would make mCtrlItems_Click set the pickers
    // a second time.
    rt::PassOver([&] { list->cmbBox->SetText(text); });
    m_loadingList = false;
    // Remembered so that the next period goes to the same field even when this one was found as
    // the first.
    m_periodField = field;
    return true;
}

// A list with a Tag sets the two pickers of its date field; a list without one goes to the shared
// CtrlItems_Click. Errors are logged here with the field's name and do not leave the handler.
void dlgAdvSql::mCtrlItems_Click(ControlItem* item)
{
    if (!m_ready || m_loadingList || !item || item->ControlType != ctlComboBox || !mCtrlItems)
        return;
    try {
        const QString tag = item->Tag();
        if (!tag.isEmpty()) {
            ControlItem* from = mCtrlItems->GetItem(tag + QStringLiteral("start"));
            ControlItem* to = mCtrlItems->GetItem(tag + QStringLiteral("end"));
            if (!from || !to)
                return;
            if (item->Text() == QStringLiteral("所有"))
                ClearSearchDateBounds(*from, *to);
            else
                SetDateRangeByCombo(item->cmbBox, from->dtp, to->dtp);
        } else {
            CtrlItems_Click(*mCtrlItems, *item);
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("mCtrlItems_Click"), item->FieldName);
    }
}

// Does two jobs: it remembers which date field the period menu works on, and it fills a list when
// it is first entered, which spares loading every list at opening. Focus on a control that belongs
// to no date field leaves the remembered field as it was.
void dlgAdvSql::mCtrlItems_GotFocus(ControlItem* item)
{
    if (item && mCtrlItems) {
        // The date field the period menu sets: its period list or one of its pickers.
        const QString name = item->FieldName;
        if (item->cmbBox && !item->Tag().isEmpty())
            m_periodField = item->Tag();
        else if (item->ControlType == ctlDTPicker && (name.endsWith(QLatin1String("start"), Qt::CaseInsensitive) ||
                                                      name.endsWith(QLatin1String("end"), Qt::CaseInsensitive)))
            m_periodField = name.left(name.size() - (name.endsWith(QLatin1String("end"), Qt::CaseInsensitive) ? 3 : 5));
    }
    if (!item || !item->cmbBox || !mCtrlItems)
        return;
    forms::ComboBox* cmb = item->cmbBox;
    const QString key = item->FieldName.toLower();
    // Clearing, filling and selecting may raise clicks, which must not act as choices. The returns
    // inside the lambda leave only the lambda, so the flag is still reset below.
    m_loadingList = true;
    rt::PassOver([&] {
        if (key == QLatin1String("groupid")) {
            if (item->IsLoadList || strTableGroup.trimmed().isEmpty())
                return;
            LoadComboListBySql(cmb, gDbAdo(),
                               QStringLiteral("Select * From ") + strTableGroup + QStringLiteral("  Order By OrderNo"),
                               QStringLiteral("Name"));
            item->IsLoadList = true;
        } else if (key == QLatin1String("corpcountry") || key == QLatin1String("corpprovince")) {
            // IsLoadList is not consulted here, so each focus on these two lists calls the shared
            // handler.
            CtrlItems_GotFocus(mCtrlItems, item, 0);
        } else if (key == QLatin1String("corpcity")) {
            // Filled when a province is chosen.
        } else if (!item->IsLoadList) {
            // The operator's text stays: a list loaded late must not undo a choice.
            const QString text = cmb->Text();
            cmb->Clear();
            if (!item->Tag().isEmpty()) {
                LoadDateRangeCombo(cmb);
            } else {
                // Put at the head, the place where BuildControls looks for it.
                cmb->AddItem(QStringLiteral("所有"));
                LoadCmbList(cmb, key, false, 0);
            }
            int found = -1;
            for (int i = 0; i < cmb->ListCount() && found < 0; ++i)
                if (cmb->List(i) == text)
                    found = i;
            // A text that is among the entries is selected as an entry; any other is put back as
            // plain text.
            if (found >= 0)
                cmb->SetListIndex(found);
            else
                cmb->SetText(text);
            // Set last, so a fill that fails with an exception is tried again at the next focus.
            item->IsLoadList = true;
        }
    });
    m_loadingList = false;
}

void dlgAdvSql::SetControlText(const QString& sText, long lID)
{
    Q_UNUSED(lID);
    if (!mCtrlItems || m_fieldKey.isEmpty())
        return;
    if (ControlItem* item = mCtrlItems->GetItem(m_fieldKey))
        item->SetText(sText);
}

// Stops at the first empty field, so at most one warning appears. A field that is not on the
// dialog counts as valid, and so does a dialog without controls.
bool dlgAdvSql::IsValidData()
{
    if (!mCtrlItems)
        return true;
    for (const QString& key : {QStringLiteral("code"), QStringLiteral("name")}) {
        ControlItem* item = mCtrlItems->GetItem(key);
        if (!item || !item->Text().isEmpty())
            continue;
        ControlItem* label = mCtrlItems->GetLableItem(key);
        // The warning uses the label the operator sees, or the field name when there is no label.
        const QString caption = label && label->mCtrl ? label->mCtrl->Caption() : item->FieldName;
        ui::MsgBox(caption + QStringLiteral("不能为空"), ui::vbExclamation);
        return false;
    }
    return true;
}

void dlgAdvSql::DateComboSelect(const QString& sText, forms::DTPicker* dtpStart, forms::DTPicker* dtpEnd)
{
    if (sText != QStringLiteral("所有") || !dtpStart || !dtpEnd)
        return;
    dtpStart->SetValue(QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    // The end is the coming midnight, so every time of day today lies before it.
    dtpEnd->SetValue(QDateTime(rt::Date().addDays(1), QTime(0, 0)));
}
