/*
 * Routes a click on a generated control to the code that acts on its field key. CtrlItems_Click
 * folds the field name into a key, looks up the key's family for that kind of control and then
 * calls an entry of the shared ControlServices set or, for buttons, RunButton. The families come
 * from fixed tables, while the work is done behind replaceable entries, so a key must be known
 * both to its table and to the function behind the entry. Exceptions derived from std::exception
 * stop in CtrlItems_Click.
 */
#include "controls/ClickDispatch.h"
#include "controls/Availability.h"
#include "controls/ComboFill.h"
#include "controls/FillIns.h"
#include "controls/Upload.h"
#include "controls/ValueLists.h"
#include "controls/ControlItems.h"
#include "controls/Pickers.h"
#include "core/ErrorLog.h"
#include "platform/runtime/Error.h"
#include <QHash>

namespace {

// The lookup is exact, so entries must be lower case and in the form they have after the alias
// map. A key that only ComboFillByKey or ComboAvailability knows is never dispatched from a combo
// box; it has to be listed here too.
QHash<QString, ClickFamily> ComboKeys()
{
    QHash<QString, ClickFamily> t;
    for (const char* k : {"flowid", "corpprovince", "corpcity", "yhtype", "memgrade", "memcardtype", "sfkname",
                          "accountcode", "accountname", "projname", "gclb", "department", "equiptype", "empman", "dbid"})
        t.insert(QString::fromLatin1(k), ClickFamily::ComboFill);
    for (const char* k : {"wxstate", "zzstate", "jhtype", "wxtype", "period", "periodunit"})
        t.insert(QString::fromLatin1(k), ClickFamily::Availability);
    return t;
}

// Kept apart from the combo table because "zzstate" exists for both kinds of control, with a
// different reading of the value.
QHash<QString, ClickFamily> CheckKeys()
{
    QHash<QString, ClickFamily> t;
    for (const char* k : {"zzstate", "usedaysflag", "wxcorptype"})
        t.insert(QString::fromLatin1(k), ClickFamily::Availability);
    return t;
}

void RunButton(ControlItems& items, ControlItem& item, const QString& key)
{
    // Returns even when the upload entry is empty; otherwise a path button would fall through to
    // the default type-list picker.
    if (key == QStringLiteral("filepath") || key == QStringLiteral("gdpath")) {
        if (ClickServices().upload) ClickServices().upload(items, item);
        return;
    }
    // Master record pickers get the first try; the keys below are reached only when it answers
    // false.
    if (PickMasterRecord(items, item, key)) return;
    if (key == QStringLiteral("htcode") || key == QStringLiteral("projname"))
        PickTypeDetail(items, item);
    else if (key == QStringLiteral("subname"))
        PickSubject(items, item);
    else if (key == QStringLiteral("department"))
        PickDepartment(items, item);
    else
        PickTypeList(items, item);
}

} // namespace

ClickFamily ClickFamilyOf(int controlType, const QString& key)
{
    static const QHash<QString, ClickFamily> combo = ComboKeys(), check = CheckKeys();
    switch (controlType) {
    case ctlComboBox:
        return combo.value(key, ClickFamily::None);
    case ctlCheckBox:
        return check.value(key, ClickFamily::None);
    case ctlCommandButton:
        if (key == QStringLiteral("filepath") || key == QStringLiteral("gdpath")) return ClickFamily::Upload;
        return ClickFamily::Picker;
    default:
        return ClickFamily::None;
    }
}

// Lower case is applied on both sides of the alias map: before it so the lookup does not depend on
// the spelling of FieldName, after it because the alias itself may hold capitals.
QString ClickKey(const ControlItem& item)
{
    const QString lower = item.FieldName.toLower();
    if (item.ControlType == ctlComboBox || item.ControlType == ctlCommandButton) return GetFieldKeyAlias(lower).toLower();
    return lower;
}

void CtrlItems_Click(ControlItems& items, ControlItem& item)
{
    const int type = item.ControlType;
    if (type != ctlComboBox && type != ctlCheckBox && type != ctlCommandButton) return;
    const QString key = ClickKey(item);
    const ClickFamily family = ClickFamilyOf(type, key);
    if (family == ClickFamily::None) return;
    try {
        ControlServices& s = ClickServices();
        switch (family) {
        case ClickFamily::ComboFill:
            if (s.comboFill) s.comboFill(items, item, key);
            break;
        case ClickFamily::Availability:
            if (s.availability) s.availability(items, item, key);
            break;
        case ClickFamily::Upload:
        case ClickFamily::Picker:
            RunButton(items, item, key);
            break;
        case ClickFamily::None:
            break;
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlControl", QStringLiteral("CtrlItems_Click"), type == ctlCheckBox ? QString() : key, {});
    }
}

ControlServices::ControlServices()
    : comboFill([](ControlItems& items, ControlItem& item, const QString& key) { ComboFillByKey(items, item, key); }),
      availability([](ControlItems& items, ControlItem& item, const QString& key) {
          // The control type has to decide here, as the key "zzstate" alone does not tell which of
          // the two rule sets is meant.
          if (item.ControlType == ctlCheckBox)
              CheckAvailability(items, item, key);
          else
              ComboAvailability(items, item, key);
      }),
      upload(UploadFilePath),
      updateCodeByName(UpdateCtrlCodeByName),
      loadList([](forms::ComboBox* cmb, const QString& field, bool clear, int param) { LoadCmbList(cmb, field, clear, param); }),
      typeListIdByField([](const QString& field) { return int(GetTypeListIDByField(field)); })
{
}

// One set for the whole program, built on first use and handed out by reference, so an assignment
// to it changes what later clicks do.
ControlServices& ClickServices()
{
    static ControlServices services;
    return services;
}
