// The report window's condition fields filled with master records: Enter in
// a customer or vendor field, the pickers behind the buttons and their
// answers.
#include "controls/ControlItems.h"
#include "controls/Pickers.h"
#include "controls/ValueLists.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "grids/PopCodeList.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Error.h"
#include "reports/forms/frmReport.h"
#include "security/Permissions.h"

void frmReport::SetControlText(const QString& sCode, const QString& sText, int lID)
{
    SetControlText(sCode, sText, long(lID), 0);
}

void frmReport::cmbField_KeyPress(int index, int& keyAscii)
{
    if (keyAscii != 13 || index < 0 || index >= int(cmbField.size()))
        return;
    forms::ComboBox* field = cmbField[size_t(index)];
    const QString tag = field->Tag().toLower();
    QString table, groupTable;
    if (tag == QLatin1String("customer")) {
        table = QStringLiteral("Pub_Customer");
        groupTable = QStringLiteral("Pub_CusGroup");
    } else if (tag == QLatin1String("vender")) {
        table = QStringLiteral("Pub_Vender");
        groupTable = QStringLiteral("Pub_VenGroup");
    } else {
        return;
    }
    try {
        db::Connection* c = gDbAdo();
        if (!c)
            return;
        QString scope = GetGroupPermSql(groupTable, QStringLiteral("GroupID"), 0, 0, 0);
        if (scope.trimmed().isEmpty())
            scope = QStringLiteral(" 1=1");
        const QString typed = field->Text();
        db::RecordsetPtr rs = c->OpenRecordset(
            QStringLiteral("Select * From ") + table + QStringLiteral(" Where Name=? And ") + scope, {typed});
        if (!rs || !rs->Eof())
            return; // the statement failed, or the name is one of the operator's records
        QString code = typed, name;
        if (ShowPopCodeListByTextBoxEx(field, code, table, name, scope))
            field->SetText(name);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("cmbField_KeyPress"));
    }
}

void frmReport::cmdField_Click(int index)
{
    if (index < 0 || index >= int(cmbField.size()))
        return;
    forms::ComboBox* field = cmbField[size_t(index)];
    const QString key = GetFieldKeyAlias(field->Tag()).toLower();
    try {
        // The pick goes to this field: its own key, also when that is an
        // alias ("JSDW" of a vendor), so that SetControlText finds it.
        if (key == QLatin1String("clcode") || key == QLatin1String("clname")) {
            Pickers().SelectGoods(this);
        } else if (key == QLatin1String("vender")) {
            m_pickField = field->Tag();
            Pickers().SelectVender(this, false, QString());
        } else if (key == QLatin1String("customer")) {
            m_pickField = field->Tag();
            Pickers().SelectCustomer(this, false, QString());
        } else if (key == QLatin1String("xmname")) {
            m_pickField = field->Tag();
            Pickers().SelectXMObj(this, nullptr, nullptr, 0);
        } else if (key == QLatin1String("groupid")) {
            m_pickField = field->Tag();
            const int group = field->ListIndex() >= 1 ? field->ItemData(field->ListIndex()) : 0;
            Pickers().SelectTreeNode(this, 0, group, cmdField[size_t(index)]->Tag(), 0);
        } else if (key == QLatin1String("address")) {
            // The address classification as a tree; the chosen node's name.
            m_pickField = field->Tag();
            const long list = GetTypeListIDByField(key);
            if (list <= 0)
                return;
            std::unique_ptr<TypeSetPicker> dlg = Pickers().NewTypeSet();
            if (!dlg)
                return;
            dlg->Init(QString::number(list) + QLatin1Char('K'), gDbAdo(), QStringLiteral("Pub_TypeDetail"), false);
            dlg->SetGridShowTree(1);
            dlg->SetParentInfo(this, nullptr);
            dlg->ShowModal();
            QString text;
            if (dlg->ModalResult() == 1 && dlg->GetGridShowTree() == 1 && dlg->SelectedNodeText(&text))
                field->SetText(TreeNodeChoice(text));
            dlg->Close();
        }
        // "projname" and "groupname" show a button that opens nothing: no
        // picker of this window fills them.
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("cmdField_Click"));
    }
}
