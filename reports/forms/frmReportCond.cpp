// The report window's condition panel as the condition engine reads it:
// the frame of the report, the six slots, the options and the operator's
// department, and the condition texts with their values.
#include "core/Session.h"
#include "core/Settings.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Dialogs.h"
#include "reports/forms/frmReport.h"
#include "security/Permissions.h"

// Reads the condition panel's controls and settings into one RptPanel value, from which functions
// outside the window work out condition texts, refusals and the project name. The remaining
// methods here take a fresh snapshot per call, so a change in a control counts at the next call
// and nothing is cached between them. They differ in what they tell the operator: GetRptCond and
// RptCondAccepted can show a message, while GetRptFieldWhere and GetRptProjectName stay silent.
RptPanel frmReport::Panel()
{
    RptPanel p;
    p.kind = m_sqlConType;
    p.dateCode = m_def.DateCode;
    p.isTip = m_def.IsTip;
    p.tipDays = m_def.TipDays;
    p.anlyId = m_id;
    p.dayTimeStart = m_dayTimeStart;
    p.sqlLike = m_sqlLike;
    p.showUnExec = m_showUnExec;
    p.kindOfDb = gDbAdo() ? gDbAdo()->Kind() : 0;
    p.today = rt::Date();
    if (m_sqlConType >= 0 && m_sqlConType <= 6) {
        const size_t k = size_t(m_sqlConType);
        if (dtpStart[k]) {
            p.start = dtpStart[k]->DateTime();
            p.end = dtpEnd[k]->DateTime();
        }
        if (txtYear[k]) {
            bool ok = false;
            const int y = txtYear[k]->Text().trimmed().toInt(&ok);
            p.year = ok ? y : 0;
        }
        if (forms::ComboBox* c = cmbPeriod[k]) {
            // A quarter panel with none chosen takes today's, and shows it.
            if (c->ListIndex() < 0 && m_sqlConType == 6) {
                // Integer division maps months to quarters: May gives (5 + 2) / 3 = 2 and December
                // (12 + 2) / 3 = 4.
                const int q = (p.today.month() + 2) / 3;
                for (int i = 0; i < c->ListCount(); ++i)
                    if (c->ItemData(i) == q)
                        c->SetListIndex(i);
            }
            p.period = c->ListIndex() >= 0 ? c->ItemData(c->ListIndex()) : 0;
        }
    }
    for (size_t i = 0; i < 6; ++i) {
        forms::ComboBox* c = cmbField[i];
        RptSlot& s = p.cond[i];
        s.visible = c->Visible();
        s.key = c->Tag();
        s.text = c->Text();
        // The item the text names: the selected one, else the first of that text.
        const int li = c->ListIndex();
        // The selection counts only while its text still equals the box's text. After the operator
        // types over it, the list is searched instead, and a text found nowhere leaves hasItem
        // false and itemData 0.
        int item = li >= 0 && c->List(li) == s.text ? li : -1;
        for (int j = 0; item < 0 && j < c->ListCount(); ++j)
            if (c->List(j) == s.text)
                item = j;
        s.hasItem = item >= 0;
        s.itemData = item >= 0 ? c->ItemData(item) : 0;
        const int col = s.key.isEmpty() ? -1 : grdPage->ColIndex(s.key);
        s.dataType = col >= 0 ? grdPage->ColDataType(col) : 0;
    }
    p.curDept = SysSetting().CurDept.trimmed();
    p.allDepartments = IsAdministrator();
    p.autoCalcBarcode = SysSetting().AutoCalcCMtlAmount == 1;
    return p;
}

RptCond frmReport::GetRptCond()
{
    // The department notice does not stop the caller: the condition is returned after it, and
    // GetRptWhere, which goes through here, shows the notice too.
    const RptCond c = RptConditionOf(Panel());
    if (c.deptLimited)
        ui::MsgBox(QStringLiteral("用户") + LoginUser().UserName
                       + QStringLiteral("没有对该操作的权限，只能查看自己部门的操作情况！\r\r"
                                        "您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"),
                   ui::vbExclamation);
    return c;
}

bool frmReport::RptCondAccepted()
{
    const RptCond c = RptConditionOf(Panel());
    if (!c.Refused())
        return true;
    ui::MsgBox(c.refusal, ui::vbExclamation);
    return false;
}

BoundSql frmReport::GetRptWhere()
{
    const RptCond c = GetRptCond();
    // A refused condition comes back as an empty text, which by itself does not tell a refusal
    // apart; LoadRsToGrid therefore asks RptCondAccepted before a run.
    return c.Refused() ? BoundSql() : c.Sql();
}

BoundSql frmReport::GetRptFieldWhere()
{
    return RptConditionOf(Panel()).FieldSql();
}

QString frmReport::GetRptProjectName()
{
    const QString name = RptProjectName(Panel());
    return name.isEmpty() ? QStringLiteral("所有") : name;
}
