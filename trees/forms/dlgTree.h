#pragma once
// The tree-node picker "树形选择": the operator picks one group of a group
// table for a field of another window. It shows the groups the operator may
// use (the data scope of the table, unless every group is allowed), opens
// with the field's current group selected (its ancestors loaded as needed),
// and hands the pick to the calling form's SetControlText (ControlHost:
// empty code, the node's text, the group's ID), then closes. "退出" and the
// close box end it without a pick. A group outside the operator's groups is
// refused with "用户无法操作分组[text],请选择该分组子节点，重试！" and the
// dialog stays open.
//
// Created for one pick: Init, SetAllRight, shown modally. Its place is kept
// per object identifier (under "dlgTree" and the identifier).
#include "platform/forms/Form.h"
#include <QPointer>
#include <QString>

namespace db { class Connection; }
namespace tree { class TreeModel; class TreeView; class Node; }
namespace cmdbars { class Toolbar; class ToolbarButton; }

class dlgTree : public forms::Form {
    Q_OBJECT
public:
    explicit dlgTree(QWidget* parent = nullptr);
    ~dlgTree() override;

    // The connection of the group table, the calling form, the table, the
    // object identifier (it keys the window's place) and the current group.
    // sText is not used.
    void Init(db::Connection* db, forms::Form* frmP, const QString& strTalbe, long lMsgID, long lID,
              const QString& sText = {});
    // 1: every group of the table is shown and may be picked.
    void SetAllRight(long lSetAllRight);

    // The current group: the one handed in, then the one picked.
    long CurrentID() const { return m_id; }

    tree::TreeModel* treeGroup = nullptr;
    cmdbars::Toolbar* tbrGroup = nullptr;

    // Picks the selected node (the tool-bar key "sel" and a double click).
    void PickSelected();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void treeGroup_Expand(const tree::Node& node);
    void tbrGroup_ButtonClick(cmdbars::ToolbarButton* button);
    void LayoutControls();
    // The data-scope condition of the table ("ID In (...,0)"), empty when
    // every group may be used; subGroups 1 also allows the sub-groups of the
    // operator's own group.
    QString GroupFilter(long subGroups) const;

    db::Connection* m_db = nullptr;
    QPointer<forms::Form> m_caller;
    QString m_table;
    long m_msgID = 0;
    long m_id = 0;
    long m_allRight = 0;
    QString m_filter;

    tree::TreeView* m_view = nullptr;
    forms::HostedControl* m_treeCtl = nullptr;
    forms::HostedControl* m_barCtl = nullptr;
};
