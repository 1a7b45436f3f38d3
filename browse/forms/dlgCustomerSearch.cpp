// The browse form's search bar: the search field and its value or date
// range, Enter in the value boxes, the option boxes, the advanced search
// and the duplicate search. Every condition reaches the list with its
// values bound (browse/BrowseFilter.h).
#include "browse/BrowseFilter.h"
#include "browse/BrowseList.h"
#include "browse/forms/dlgCustomer.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "controls/ValueLists.h"
#include "controls/forms/dlgAdvSql.h"
#include "core/ErrorLog.h"
#include "grids/GridDisp.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Shell.h"
#include <QApplication>

namespace {

// The value the search pane gives a bound picker as built (controls/Search.cpp);
// a picker still holding it restricts nothing.
const char* const kBuiltValue = "velboSearchDefault";

// Plain suffix test that ignores case: "AgeStart" and "agestart" both match "start", and nothing
// separates the suffix from the rest of the name.
bool EndsWithWord(const QString& s, const char* word) { return s.endsWith(QLatin1String(word), Qt::CaseInsensitive); }

// Whether a drop-down of the advanced search carries the period choice of a
// date range (a picker keyed key + "start" sits in the same collection).
bool IsPeriodList(const ControlItems& items, const QString& key)
{
    // The whole name has to match apart from case: for key "Birth", a picker named "birthstart"
    // counts, while "Birth2start" or a text box named "Birthstart" does not.
    for (const ControlItem* other : items.Items())
        if (other->ControlType == ctlDTPicker &&
            other->FieldName.compare(key + QStringLiteral("start"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool IsNumericField(const db::Recordset* rs, const QString& name)
{
    // A missing recordset or an unknown field counts as numeric, so AdvancedTerms then compares
    // the chosen entry's ItemData rather than its text.
    if (!rs || !rs->HasField(name))
        return true;
    return db::GetFieldKind(rs->FieldType(name)) == 1;
}

// The restrictions of the filled-in controls of the advanced search: the
// from and to boxes of numbers and dates, the drop-downs of other columns
// (containment with fuzzy on, equality off; a numeric column compares the
// chosen entry's number). Bounds left as built restrict nothing.
QList<SearchTerm> AdvancedTerms(ControlItems& items, const db::Recordset* rs, int fuzzy)
{
    QList<SearchTerm> terms;
    for (ControlItem* item : items.Items()) {
        // Each control is evaluated in its own lambda. A break inside it leaves the switch only,
        // so a control that adds no term never stops the loop over the others.
        rt::PassOver([&] {
            const QString key = item->FieldName;
            switch (item->ControlType) {
            case ctlTextBox: {
                const QString value = item->Text().trimmed();
                if (value.isEmpty())
                    break;
                // The suffix of FieldName picks the side of the range, and the column itself comes
                // from Tag. A box whose name has neither suffix adds no term. With 18 in the
                // "start" box and 30 in the "end" box of one column, two terms result: at least 18
                // and at most 30.
                if (EndsWithWord(key, "end"))
                    terms.append({item->Tag(), SearchTerm::AtMost, rt::Val(value)});
                else if (EndsWithWord(key, "start"))
                    terms.append({item->Tag(), SearchTerm::AtLeast, rt::Val(value)});
                break;
            }
            case ctlDTPicker: {
                forms::DTPicker* d = item->dtp.data();
                if (!d || d->IsNull())
                    break;
                const QDateTime at = d->DateTime();
                const bool isEnd = EndsWithWord(key, "end");
                // Only the date part is tested, and only for lower bounds: 1900-01-01 08:00
                // restricts nothing, 1900-01-02 00:00 does.
                if (!isEnd && at.date() <= QDate(1900, 1, 1))
                    break;
                const QVariant built = d->property(kBuiltValue);
                // An end picker is skipped only while it still equals the value stored on it as a
                // property, time included. Picking that very moment by hand is therefore also no
                // restriction, and a picker without the property always yields a term.
                if (isEnd && built.isValid() && built.toDateTime() == at)
                    break;
                // Any picker not ending in "end" acts as a lower bound, whether or not its name
                // ends in "start".
                terms.append({item->Tag(), isEnd ? SearchTerm::AtMost : SearchTerm::AtLeast, at});
                break;
            }
            case ctlLabel:
                break;
            default: {
                const QString text = item->Text();
                // This is the same "all" entry that cmbField_Click puts first in cmbValue; the
                // text must match exactly.
                if (text == QStringLiteral("所有"))
                    break;
                // The period list has no column value of its own to compare; the range is taken
                // from the pickers beside it.
                if (item->ControlType == ctlComboBox && IsPeriodList(items, key))
                    break;
                if (IsNumericField(rs, key)) {
                    forms::ComboBox* cmb = item->cmbBox.data();
                    // Without a selected entry there is no number to compare, so text typed into
                    // the box of a numeric column adds no term.
                    if (!cmb || cmb->ListIndex() < 0)
                        break;
                    terms.append({key, SearchTerm::Equals, qlonglong(cmb->ItemData(cmb->ListIndex()))});
                } else if (!text.isEmpty()) {
                    terms.append({key, fuzzy == 1 ? SearchTerm::Contains : SearchTerm::Equals, text});
                }
                break;
            }
            }
        });
    }
    return terms;
}

} // namespace

// Call this once per form: Qt keeps duplicate connections, so a second call would make every
// handler run twice, and Enter would load the list twice.
void dlgCustomer::SetupSearch()
{
    // Room for a typed value.
    for (forms::Control* c : std::initializer_list<forms::Control*>{txtValue, cmbValue})
        if (QWidget* w = c->View())
            w->setMinimumWidth(180);
    connect(cmbField, &forms::Control::Click, this, &dlgCustomer::cmbField_Click);
    connect(txtValue, &forms::Control::KeyPress, this, &dlgCustomer::txtValue_KeyPress);
    connect(cmbValue, &forms::Control::KeyPress, this, &dlgCustomer::cmbValue_KeyPress);
    connect(chkSqlUnion, &forms::Control::Click, this, [this] { mlngSqlUnion = chkSqlUnion->Value() == 1 ? 1 : 0; });
    connect(chkShowSum, &forms::Control::Click, this, [this] {
        mlngShowSum = chkShowSum->Value() == 1 ? 1 : 0;
        ArrangeMainPane();
    });
    connect(chkShowPropSum, &forms::Control::Click, this, [this] {
        mlngShowPropSum = chkShowPropSum->Value() == 1 ? 1 : 0;
        ArrangeMainPane();
    });
}

void dlgCustomer::cmbField_Click()
{
    if (cmbField->ListIndex() < 0)
        return;
    const QString caption = cmbField->Text();
    // The shared pointer has to live as long as `found`, which points at a column inside the
    // object it holds.
    std::shared_ptr<clsGridDisp> disp = gGridDisps() ? gGridDisps()->ByType(int(mlngGridType)) : nullptr;
    const clsGridCol* found = nullptr;
    if (disp)
        for (const clsGridCol& col : *disp)
            if (col.Caption == caption) {
                // Columns are matched by caption, and the first one wins if two share it.
                found = &col;
                break;
            }
    bool date = false;
    if (found) {
        date = found->DataType == 7;
        rt::PassOver([&] {
            cmbValue->Clear();
            cmbValue->AddItem(QStringLiteral("所有"));
        });
        if (!date)
            rt::PassOver([&] { LoadCmbList(cmbValue, found->Key, false); });
        // Mode, type and key together describe the chosen field and are read later by GetSqlCont,
        // so they must change together. Mode 0 goes with the date pickers, 1 with the value list.
        mlngSearchMode = date ? 0 : 1;
        mlngSearchType = found->DataType;
        mstrSearchKey = found->Key;
        for (forms::Control* c : std::initializer_list<forms::Control*>{lblStart, dtpStart, lblEnd, dtpEnd})
            c->SetVisible(date);
        lblValue->SetVisible(!date);
        // The find button carries the periods, filled once.
        InitFindPeriodMenu(date ? 0 : 1);
    }
    txtValue->SetVisible(false);
    // When no column matches the caption, the value list is shown whatever mode an earlier choice
    // left behind.
    cmbValue->SetVisible(mlngSearchMode == 1 || !found);
    cmdReadCard->SetVisible(false);
}

BrowseCondition dlgCustomer::GetSqlCont() const
{
    SearchBarInput in;
    in.field = mstrSearchKey;
    in.mode = mlngSearchMode;
    in.dataType = mlngSearchType;
    // Visibility decides which box supplies the text, so the show and hide calls in cmbField_Click
    // affect the condition as well as the layout.
    in.listShown = cmbValue->Visible();
    in.text = in.listShown ? cmbValue->Text() : txtValue->Text();
    in.itemIndex = cmbValue->ListIndex();
    if (in.itemIndex >= 0)
        in.itemData = cmbValue->ItemData(in.itemIndex);
    in.start = dtpStart->DateTime();
    in.end = dtpEnd->DateTime();
    in.selectedGroupOnly = chkShowSelGroup->Value() == 1;
    in.groupField = mstrParentKey;
    in.nodeIndexs = mstrNodeIndexs;
    in.alias = ListAlias();
    in.kind = Db() ? Db()->Kind() : 0;
    BrowseCondition out;
    if (const Result r = SearchBarCondition(in, &out); !r) {
        WriteErrorLog(this, QStringLiteral("GetSqlCont"), in.field, r.reason);
        // A condition that cannot be built matches no row instead of all rows. As it is not empty,
        // RunSearch(true) does not replace it with "1=1" either.
        return BrowseCondition(QStringLiteral("1=0"));
    }
    return out;
}

void dlgCustomer::RunSearch(bool emptyIsAll)
{
    BrowseCondition cond = GetSqlCont();
    // Only an empty condition is widened to all rows; with emptyIsAll false it goes to LoadList as
    // it is.
    if (cond.IsEmpty() && emptyIsAll)
        cond = BrowseCondition(QStringLiteral("1=1"));
    LoadList(cond, 0);
}

void dlgCustomer::txtValue_KeyPress(int& keyAscii)
{
    // 13 is the Enter key; any other key passes through unchanged. For Enter the referenced code
    // is set to 0 before the search runs.
    if (keyAscii != 13)
        return;
    keyAscii = 0;
    RunSearch(false);
}

void dlgCustomer::cmbValue_KeyPress(int& keyAscii)
{
    if (keyAscii != 13)
        return;
    keyAscii = 0;
    RunSearch(false);
}

// A non-zero lType searches with the controls already on the form, while 0 first asks through the
// modal dialog. Both ways turn the controls into terms, combine them with AdvancedCondition and
// load the list; a failure there is logged and leaves the list as it was.
void dlgCustomer::ProcAdvSearch(long lType)
{
    try {
        db::Connection* c = Db();
        if (!c)
            return;
        // The field types of the table: the current record, or the table's shape.
        db::RecordsetPtr shape = mAdoRs;
        // The condition is false for every row, so the query brings back the field types without
        // data. The table name is joined into the SQL text, hence the IsBrowseName check first; if
        // it refuses, shape stays null and IsNumericField treats each field as numeric.
        if (!shape && IsBrowseName(mstrTableName))
            shape = c->OpenRecordset(QStringLiteral("Select * From ") + mstrTableName + QStringLiteral(" Where 1=-1"));
        if (lType != 0) {
            // The detail pane's input controls: their fields on the current record.
            auto* items = fraPropInput ? fraPropInput->findChild<ControlItems*>() : nullptr;
            if (!items)
                items = findChild<ControlItems*>(QString(), Qt::FindDirectChildrenOnly);
            if (!items)
                return;
            BrowseCondition cond;
            if (const Result r = AdvancedCondition(AdvancedTerms(*items, shape.get(), chkSelType->Value() == 1 ? 1 : 0),
                                                   ListAlias(), &cond, c->Kind());
                !r) {
                WriteErrorLog(this, QStringLiteral("ProcAdvSearch"), {}, r.reason);
                return;
            }
            // The busy state lasts until the scope ends, so it covers LoadList. Pending events
            // such as repaints are handled before the load begins.
            ui::BusyScope busy;
            QApplication::processEvents();
            LoadList(cond, 0);
            return;
        }
        dlgAdvSql* dlg = dlgAdvSql::instance();
        // Init has to come before the modal Show, and mRet is meaningful only after Show returns.
        // The controls are read after that, so they must outlive the closing of the dialog.
        dlg->Init(mlngGridType, mlngMsgID, shape, GetTableGroup());
        dlg->Show(forms::vbModal, ui::MainShell().OwnerWindow());
        if (dlg->mRet != 1 || !dlg->mCtrlItems)
            return;
        // The dialog's own check box decides here, not the form's; if it is absent, text columns
        // are compared for equality.
        const int fuzzy = dlg->chkSelType && dlg->chkSelType->Value() == 1 ? 1 : 0;
        BrowseCondition cond;
        if (const Result r = AdvancedCondition(AdvancedTerms(*dlg->mCtrlItems, shape.get(), fuzzy), ListAlias(), &cond,
                                               c->Kind());
            !r) {
            WriteErrorLog(this, QStringLiteral("ProcAdvSearch"), {}, r.reason);
            return;
        }
        ui::BusyScope busy;
        QApplication::processEvents();
        LoadList(cond, 0);
    } catch (const std::exception& e) {
        // The exception is stored in Err first because the log call below passes no reason text,
        // unlike the calls that hand over r.reason.
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("ProcAdvSearch"));
    }
}

void dlgCustomer::ProcFindDup(const QString& field)
{
    BrowseCondition cond;
    // On failure the reason is logged and the current list stays, whereas GetSqlCont answers a
    // failure with a condition that empties it.
    if (const Result r = DuplicateCondition(mstrTableName, field, ListAlias(), &cond); !r) {
        WriteErrorLog(this, QString(), field, r.reason);
        return;
    }
    ui::BusyScope busy;
    QApplication::processEvents();
    LoadList(cond, 0);
}
