#include "controls/Transfer.h"
#include "controls/FillSteps.h"
#include "controls/ControlItems.h"
#include "controls/ValueLists.h"
#include "core/ErrorLog.h"
#include "core/RecordHelp.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include <QDate>
#include <functional>

namespace {

bool NeverTransferred(const QString& lower)
{
    return lower == QLatin1String("pwdex") || lower == QLatin1String("oldpwd") || lower == QLatin1String("groupname")
        || lower == QLatin1String("objname");
}

bool IsCodedCombo(const QString& lower)
{
    static const QStringList coded = {"htsftype", "groupid", "objid", "mtltype", "colorgroupid",
                                      "sizegroupid", "jhtype", "flowid", "dbid", "permid"};
    return coded.contains(lower);
}

void FillOnce(ControlItem* item)
{
    if (!item->IsLoadList) {
        LoadCmbList(item->cmbBox, item->FieldName);
        item->IsLoadList = true;
    }
}

// The drop-down of a coded or listed field shows the entry of the value; a
// value no entry has clears the choice and the text, so that the value of
// the record shown before is not kept and saved into this one.
void SelectWhere(forms::ComboBox* cmb, const std::function<bool(int)>& matches)
{
    int found = -1;
    for (int i = 0; i < cmb->ListCount(); ++i) {
        if (matches(i))
            found = i; // the last match stays chosen
    }
    if (found >= 0) {
        cmb->SetListIndex(found);
    } else {
        cmb->SetListIndex(-1);
        if (cmb->Style() != forms::ComboBox::vbComboDropdownList)
            cmb->SetText(QString());
    }
}

void LoadCombo(ControlItem* item, db::Recordset& rs, const QString& lower, const QString& v)
{
    forms::ComboBox* cmb = item->cmbBox;
    if (!cmb)
        return;
    const int type = rs.FieldType(item->FieldName); // 3265 for a missing column: the step is skipped
    if (IsNumericType(type)) {
        FillOnce(item);
        const double n = rt::Val(v);
        SelectWhere(cmb, [&](int i) { return double(cmb->ItemData(i)) == n; });
    } else if (lower == QLatin1String("zjmethod")) {
        FillOnce(item);
        SelectWhere(cmb, [&](int i) { return cmb->List(i) == v; });
    } else {
        cmb->SetText(v);
    }
    if (lower == QLatin1String("yhtype"))
        item->SetTag(rs.Text(QStringLiteral("YHTypeVal")));
    else if (lower == QLatin1String("memgrade"))
        item->SetTag(rs.Text(QStringLiteral("YHAgio")));
}

QString DateText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    const QDateTime d = value.toDateTime();
    if (d.time() == QTime(0, 0))
        return d.date().toString(QStringLiteral("yyyy-MM-dd"));
    return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void WriteColumn(db::Recordset& rs, const QString& field, QString text)
{
    const int type = rs.FieldType(field); // 3265 for a missing column: nothing is written
    switch (GetFieldKind(type)) {
    case 1:
        rs.SetValue(field, rt::Val(text));
        break;
    case 2:
        if (text == QLatin1String(kNoDateText))
            text.clear();
        if (!text.isEmpty() && rt::IsDate(text))
            rs.SetValue(field, rt::CDate(text));
        else
            rs.SetValue(field, QVariant());
        break;
    case 3:
        rs.SetValue(field, StrToBool(text));
        break;
    default:
        rs.SetValue(field, text);
        break;
    }
}

// The companion column of a drop-down: a record without it (or a list
// position that is gone) skips this write alone, the drop-down's own column
// is still written.
void WriteCompanion(const std::function<void()>& write)
{
    try {
        write();
    } catch (const rt::Error& e) {
        if (!SkipsOneStep(e))
            throw;
    }
}

} // namespace

bool SerialAdoRs(ControlItems* items, db::Recordset* rs, bool load)
{
    if (!items || !rs || rs->IsClosed() || rs->Eof() || rs->Bof())
        return false;
    QString field, value;
    try {
        for (ControlItem* item : *items) {
            field = item->FieldName;
            value.clear();
            const QString lower = field.toLower();
            if (NeverTransferred(lower))
                continue;
            if (load) {
                if (item->ControlType == ctlCommandButton || item->ControlType == ctlUpDown)
                    continue;
                QString v;
                try {
                    v = rs->Text(field);
                } catch (const rt::Error& e) {
                    if (e.number() != rt::errItemNotFound)
                        throw;
                }
                value = v;
                try {
                    switch (item->ControlType) {
                    case ctlTextBox:
                        item->SetText(v);
                        break;
                    case ctlComboBox:
                        LoadCombo(item, *rs, lower, v);
                        break;
                    case ctlDTPicker:
                        if (!v.isEmpty() && rt::IsDate(v))
                            item->SetValue(rt::CDate(v));
                        else
                            item->SetValue(QDate(1901, 1, 1));
                        break;
                    case ctlCheckBox:
                        item->SetValue(v.isEmpty() ? 0 : (rt::CBool(v) ? 1 : 0));
                        break;
                    default:
                        break;
                    }
                } catch (const rt::Error& e) {
                    if (!SkipsOneStep(e))
                        throw;
                }
                if (lower == QLatin1String("zzstate")) {
                    if (ControlItem* lz = items->GetItem(QStringLiteral("LZDate")))
                        lz->SetEnabled(v == QStringLiteral("离职"));
                }
            } else {
                bool write = true;
                QString text;
                try {
                    switch (item->ControlType) {
                    case ctlTextBox:
                        text = item->Text().trimmed();
                        break;
                    case ctlComboBox: {
                        forms::ComboBox* cmb = item->cmbBox;
                        if (IsCodedCombo(lower)) {
                            if (cmb && cmb->ListIndex() >= 0)
                                text = QString::number(cmb->ItemData(cmb->ListIndex()));
                        } else if (lower == QLatin1String("yhtype")) {
                            text = item->Text();
                            WriteCompanion([&] { rs->SetValue(QStringLiteral("YHTypeVal"), rt::Val(item->Tag())); });
                        } else if (lower == QLatin1String("zjmethod")) {
                            text = item->Text();
                            WriteCompanion([&] {
                                if (cmb && cmb->ListIndex() >= 0)
                                    rs->SetValue(QStringLiteral("zjtype"), cmb->ItemData(cmb->ListIndex()));
                            });
                        } else {
                            text = item->Text();
                            // A numeric column is shown by the entry of its item
                            // data; the chosen entry saves that item data back.
                            if (cmb && cmb->ListIndex() >= 0 && IsNumericType(rs->FieldType(field))
                                && cmb->List(cmb->ListIndex()) == text)
                                text = QString::number(cmb->ItemData(cmb->ListIndex()));
                        }
                        break;
                    }
                    case ctlDTPicker:
                        text = DateText(item->Value());
                        if (text.isEmpty())
                            text = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
                        break;
                    case ctlCheckBox:
                        text = item->Text();
                        break;
                    default:
                        write = false;
                        break;
                    }
                    value = text;
                    if (write)
                        WriteColumn(*rs, field, text);
                } catch (const rt::Error& e) {
                    if (!SkipsOneStep(e))
                        throw;
                }
            }
        }
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("字段【") + field
                       + QStringLiteral("】设计数据类型设置可能有问题，请检查一下设计样式里面该字段对应的Style！"),
                   ui::vbExclamation);
        rt::Err().Set(e);
        WriteErrorLog(QStringLiteral("mdlControl"), QStringLiteral("SerialAdoRs"),
                      QStringLiteral("sField=") + field + QStringLiteral(" sValue=") + value);
        return false;
    }
    return true;
}
