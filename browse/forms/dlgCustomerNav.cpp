// The navigation side and the top of the browse form: the navigation tree,
// the search bar, the group tree and the top tool bar.
#include "browse/forms/dlgCustomer.h"
#include "platform/tree/TreeModel.h"

void dlgCustomer::SetupNav() {}

void dlgCustomer::InitNav()
{
    // Until the group tree is built the whole list is shown.
    mstrNodeIndexs.clear();
    LoadList({}, mstrSqlCont.isEmpty() ? 15 : 0);
}

void dlgCustomer::SaveNav() {}

void dlgCustomer::LoadNavigate() {}

void dlgCustomer::treeNavigate_NodeClick(const tree::Node& node) { (void)node; }

void dlgCustomer::treeGroup_NodeClick(const tree::Node& node) { (void)node; }

BrowseCondition dlgCustomer::GetSqlCont() const { return {}; }

void dlgCustomer::cmbField_Click() {}

void dlgCustomer::txtValue_KeyPress(int& keyAscii) { (void)keyAscii; }

void dlgCustomer::ProcAdvSearch(long lType) { (void)lType; }

void dlgCustomer::ProcFindDup(const QString& field) { (void)field; }

void dlgCustomer::ChooseNavLists() {}

void dlgCustomer::RebuildNavigate() { LoadList({}, 0); }

void dlgCustomer::ProcGroupCommand(long iMsgID) { (void)iMsgID; }

void dlgCustomer::tbrTop_ButtonClick(cmdbars::ToolbarButton* button) { (void)button; }

void dlgCustomer::tbrGroup_ButtonClick(cmdbars::ToolbarButton* button) { (void)button; }

void dlgCustomer::treeGroup_OLEDragDrop(const QMimeData* data, int& effect, double x, double y)
{
    (void)data;
    (void)x;
    (void)y;
    effect = 0;
}

void dlgCustomer::UpdateUI() {}
