/*
 * Fills sibling fields from the entry chosen in a combo box. ComboFillByKey opens one ClickAction
 * per selection and passes it to the helper of the key, which reads the chosen id or text, looks
 * up a row or list and writes the siblings in steps. An error that ends the action therefore also
 * stops the steps after it, while a skipped one leaves the rest running. Areas come from the
 * system database, the other queries use the main one. Siblings the form lacks are passed over,
 * apart from a few that a helper needs before it can start.
 */
#include "controls/ComboFill.h"
#include "controls/ComboList.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "controls/FillSteps.h"
#include "controls/FillIns.h"
#include "core/Session.h"
#include "core/SysDb.h"
#include "lookup/MemGrade.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Intrinsics.h"
#include "platform/runtime/Convert.h"

namespace {

// Makes an unopened database an ordinary runtime error that the surrounding step can handle,
// instead of a call through a null pointer.
db::Connection* need(db::Connection* c)
{
    if (!c)
        rt::Raise(rt::errObjectNotSet, QStringLiteral("数据库未打开"));
    return c;
}

// Never returns null: a query that fails to open raises with the connection's last error text, so
// callers only have to test Eof.
db::RecordsetPtr open(db::Connection* c, const QString& sql, const QVariantList& params)
{
    db::RecordsetPtr rs = need(c)->OpenRecordset(sql, params);
    if (!rs)
        rt::Raise(rt::errDatabase, c->LastError());
    return rs;
}

// The id of the chosen entry of a combo box; 381 when none is chosen.
int selectedId(forms::ComboBox* c)
{
    // Two different failures: an item without a combo box raises an error that ends the action,
    // while an invalid list index only skips the step and leaves the caller's id at its initial 0.
    if (!c)
        rt::Raise(rt::errObjectNotSet);
    return c->ItemData(c->ListIndex());
}

// The discount rate of a member discount type, from the discount types held
// for the open set (read first when none are held); false when there is no
// such type.
bool DiscountTypeRate(int id, double& rate)
{
    // An empty dictionary is taken as not read yet, so a set without discount types is read again
    // on each call.
    if (gdicYHType().Count() == 0)
        InitYHType();
    // Keys are the id with a K appended: type 5 is held under "5K".
    const auto type = gdicYHType().Item(QString::number(id) + QLatin1Char('K'));
    if (type)
        rate = type->Value;
    return bool(type);
}

// A number read from a row, written back as text.
QString numberText(const db::RecordsetPtr& rs, const QString& field)
{
    return rt::NumText(rt::Val(rs->Text(field)));
}

void setText(ControlItems& items, const QString& field, const QString& text)
{
    if (ControlItem* sib = items.GetItem(field))
        sib->SetText(text);
}

// The city list of a province from the system database.
void fillProvince(ClickAction& a, ControlItems& items, ControlItem& item)
{
    // With no entry chosen this stays 0 and the list is still cleared and queried for ObjID 0, so
    // the cities of the former province do not remain.
    int province = 0;
    a.step([&] { province = selectedId(item.cmbBox); });
    auto* city = qobject_cast<forms::ComboBox*>(items.GetItemCtrl(QStringLiteral("CorpCity")));
    // Null both when CorpCity is missing and when it is not a combo box; nothing is changed then.
    if (!city)
        return;
    a.step([&] {
        city->Clear();
        LoadComboListBySql(city, need(gDbSys()),
                           QStringLiteral("Select * From AreaCity Where ObjID=%1 Order By OrderNo").arg(province),
                           QStringLiteral("City"), QString(), false);
    });
}

void fillPostCode(ClickAction& a, ControlItems& items)
{
    forms::Control* city = items.GetItemCtrl(QStringLiteral("CorpCity"));
    forms::Control* province = items.GetItemCtrl(QStringLiteral("CorpProvince"));
    forms::Control* post = items.GetItemCtrl(QStringLiteral("CorpPost"));
    int id = 0;
    // The id is read from the CorpCity control found by name, so the clicked item is not needed as
    // a parameter.
    a.step([&] { id = selectedId(qobject_cast<forms::ComboBox*>(city)); });
    if (!post || !province || !city || province->Text().isEmpty() || city->Text().isEmpty())
        return;
    a.step([&] {
        db::RecordsetPtr rs = open(gDbSys(), QStringLiteral("Select * From AreaCity Where ID=?"), {id});
        if (!rs->Eof())
            post->SetText(rs->Text(rs->FieldName(0)));
        rs->Close();
    });
}

void fillMemGrade(ClickAction& a, ControlItems& items, ControlItem& item)
{
    int id = 0;
    a.step([&] { id = selectedId(item.cmbBox); });
    a.step([&] {
        // The rate that applies when there is no row. This query avoids open() on purpose of that
        // default: a missing connection or failed query also ends up as "1" instead of raising. A
        // grade with Agio 0.85 gives the tag "0.85", and the next step copies it to yhagio.
        QString tag = QStringLiteral("1");
        db::Connection* c = gDbAdo();
        db::RecordsetPtr rs = c ? c->OpenRecordset(QStringLiteral("Select * From Mem_Grade Where ID=?"), {id}) : nullptr;
        if (rs && !rs->Eof())
            tag = numberText(rs, QStringLiteral("Agio"));
        if (rs)
            rs->Close();
        item.SetTag(tag);
    });
    a.step([&] { setText(items, QStringLiteral("yhagio"), item.Tag()); });
}

void fillCardType(ClickAction& a, ControlItems& items, ControlItem& item)
{
    const QString kind = item.Text();
    ControlItem* yh = items.GetItem(QStringLiteral("yhtype"));
    if (!yh)
        return;
    QString sql;
    bool on = true;
    // An unknown card kind leaves before the list is cleared, so yhtype and the password fields
    // keep their state.
    if (!CardKindDiscountTypes(kind, on, sql))
        return;
    // Clearing is a step of its own because it is needed even without a query: 折扣卡 yields empty
    // SQL and on = false, which leaves yhtype empty and disabled, with pwd and pwdex disabled as
    // well.
    a.step([&] {
        if (yh->cmbBox)
            yh->cmbBox->Clear();
    });
    if (!sql.isEmpty())
        a.step([&] {
            LoadComboListBySql(yh->cmbBox, need(gDbAdo()), sql, QStringLiteral("Name"), QString(), true);
        });
    a.step([&] { yh->SetEnabled(on); });
    for (const QString& f : {QStringLiteral("pwd"), QStringLiteral("pwdex")})
        a.step([&] {
            if (ControlItem* sib = items.GetItem(f))
                sib->SetEnabled(on);
        });
}

void fillPlan(ClickAction& a, ControlItems& items, ControlItem& item)
{
    int id = 0;
    a.step([&] { id = selectedId(item.cmbBox); });
    db::RecordsetPtr rs;
    // The steps below all read rs, so they may run only after this one succeeded. A missing plan
    // row is raised as an error to make the step fail; the siblings then keep their values.
    if (!a.step([&] {
            rs = open(gDbAdo(), QStringLiteral("Select * From HT_SFJH Where ID=?"), {id});
            if (rs->Eof())
                rt::Raise(rt::errNoCurrentRecord);
        }))
        return;
    // Each column has its own step, so a column missing from the row is skipped and the remaining
    // fields are still filled.
    a.step([&] { item.SetTag(numberText(rs, QStringLiteral("HTSFType"))); });
    a.step([&] { setText(items, QStringLiteral("YSMoney"), numberText(rs, QStringLiteral("YSMoney"))); });
    a.step([&] { setText(items, QStringLiteral("WSFMoney"), numberText(rs, QStringLiteral("WSFMoney"))); });
    a.step([&] {
        if (ControlItem* sib = items.GetItem(QStringLiteral("YSDate"))) {
            const QString d = rs->Text(QStringLiteral("YSDate"));
            // A date picker receives the typed column value; an empty date, or a sibling of
            // another kind, goes through the text instead.
            if (sib->ControlType == ctlDTPicker && !d.isEmpty())
                sib->SetValue(rs->Value(QStringLiteral("YSDate")));
            else
                sib->SetText(d);
        }
    });
    a.step([&] { setText(items, QStringLiteral("YiShouMoney"), rs->Text(QStringLiteral("YiShouMoney"))); });
    rs->Close();
}

// One row by a bound value; writes the row's column into the sibling.
void fillByValue(ClickAction& a, ControlItems& items, const QString& sql, const QVariantList& params,
                 const QString& sibling, const QString& column)
{
    // Without a matching row the sibling keeps its text; it is not blanked. The value is bound as
    // a parameter, so quotes in a name need no escaping by the callers.
    a.step([&] {
        db::RecordsetPtr rs = open(gDbAdo(), sql, params);
        if (!rs->Eof())
            setText(items, sibling, rs->Text(column));
        rs->Close();
    });
}

void fillEquipType(ClickAction& a, ControlItems& items, ControlItem& item)
{
    ControlItem* sub = items.GetItem(QStringLiteral("equiptypex"));
    if (!sub)
        return;
    // Marks the sub-type list as not loaded while it is being rebuilt. The flag returns to true
    // only if the action has not ended, so a failed load does not pass for a loaded list; an empty
    // type does count as loaded, with no entries.
    sub->IsLoadList = false;
    const QString type = item.Text();
    a.step([&] {
        if (sub->cmbBox)
            sub->cmbBox->Clear();
        // An empty type lists no sub-types.
        if (!type.isEmpty())
            LoadComboListBySql(sub->cmbBox, need(gDbAdo()),
                               QStringLiteral("Select  * From Equip_TypeX Where EquipType=") + db::Connection::Quote(type),
                               QStringLiteral("Name"), QString(), true);
    });
    if (!a.ended())
        sub->IsLoadList = true;
}

void fillEmployee(ClickAction& a, ControlItems& items, ControlItem& item)
{
    a.step([&] {
        db::RecordsetPtr rs = open(gDbAdo(), QStringLiteral("Select NewDepartMent, Tel,MobileTel From RS_Employee Where Name=?"),
                                   {item.Text()});
        if (!rs->Eof()) {
            setText(items, QStringLiteral("custom3"), rs->Text(QStringLiteral("Tel")));
            // FieldName(0) is the first column of the Select above, NewDepartMent, so that column
            // has to stay first in the query.
            setText(items, QStringLiteral("NewDepartMent"), rs->Text(rs->FieldName(0)));
        }
        rs->Close();
    });
}

} // namespace

// Both outputs are reset before the kind is compared, so they are overwritten even when the answer
// is false. Empty SQL together with true means a known kind that offers no discount types.
bool CardKindDiscountTypes(const QString& kind, bool& enabled, QString& sql)
{
    enabled = true;
    sql.clear();
    if (kind == QStringLiteral("折扣卡"))
        enabled = false;
    else if (kind == QStringLiteral("储值卡"))
        sql = QStringLiteral("Select * From Mem_YHType Where YHType<>3 Order By OrderNo");
    else if (kind == QStringLiteral("计次卡"))
        sql = QStringLiteral("Select * From Mem_YHType Where YHType=3 Order By OrderNo");
    else
        return false;
    return true;
}

// True means the key was recognised, even if its steps failed or found no row; false means nothing
// was done.
bool ComboFillByKey(ControlItems& items, ControlItem& item, const QString& key)
{
    ClickAction a(key);
    if (key == QLatin1String("flowid")) {
        a.step([&] { setText(items, QStringLiteral("flowname"), item.Text()); });
    } else if (key == QLatin1String("dbid")) {
        a.step([&] { setText(items, QStringLiteral("DBName"), item.Text()); });
    } else if (key == QLatin1String("corpprovince")) {
        fillProvince(a, items, item);
    } else if (key == QLatin1String("corpcity")) {
        fillPostCode(a, items);
    } else if (key == QLatin1String("yhtype")) {
        int id = 0;
        a.step([&] { id = selectedId(item.cmbBox); });
        // The rate is kept in the tag of the combo box itself, not in a sibling. An id without a
        // discount type raises before SetTag, so the former tag stays.
        a.step([&] {
            double rate = 0;
            if (!DiscountTypeRate(id, rate))
                rt::Raise(rt::errElementNotFound);
            item.SetTag(rt::NumText(rate));
        });
    } else if (key == QLatin1String("memgrade")) {
        fillMemGrade(a, items, item);
    } else if (key == QLatin1String("memcardtype")) {
        fillCardType(a, items, item);
    } else if (key == QLatin1String("sfkname")) {
        fillPlan(a, items, item);
    } else if (key == QLatin1String("accountcode")) {
        fillByValue(a, items, QStringLiteral("Select * From Pub_Bank Where Code=?"), {item.Text()},
                    QStringLiteral("AccountName"), QStringLiteral("Name"));
    } else if (key == QLatin1String("accountname")) {
        fillByValue(a, items, QStringLiteral("Select * From Pub_Bank Where Name=?"), {item.Text()},
                    QStringLiteral("AccountCode"), QStringLiteral("BANKAccount"));
    } else if (key == QLatin1String("projname")) {
        a.step([&] {
            int id = 0;
            UpdateCtrlByHTB(items, item.Text(), id);
        });
    } else if (key == QLatin1String("gclb")) {
        // The row must match both the shown text and the id of the chosen entry, which tells apart
        // entries that share a name.
        int id = 0;
        a.step([&] { id = selectedId(item.cmbBox); });
        fillByValue(a, items, QStringLiteral("Select * From Pub_TypeDetail Where Name=? And ID=?"), {item.Text(), id},
                    QStringLiteral("GCLBCode"), QStringLiteral("Code"));
    } else if (key == QLatin1String("department")) {
        // Only the entries of the department list: a name of another list is no department.
        if (items.GetItem(QStringLiteral("deptcode")))
            fillByValue(a, items,
                        QStringLiteral("Select * From Pub_TypeDetail Where Name=? And ObjID In "
                                       "(Select ID From Pub_TypeList Where Code='Department') Order By OrderNo,ID"),
                        {item.Text()}, QStringLiteral("deptcode"), QStringLiteral("Code"));
    } else if (key == QLatin1String("equiptype")) {
        fillEquipType(a, items, item);
    } else if (key == QLatin1String("empman")) {
        fillEmployee(a, items, item);
    } else {
        return false;
    }
    return true;
}
