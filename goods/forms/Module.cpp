#include "goods/forms/Module.h"
#include "core/ui/ModuleWindows.h"
#include "goods/forms/popParms.h"
#include "goods/line/MtlGrid.h"
#include "grids/GridPop.h"
#include "platform/forms/Form.h"
#include "security/Permissions.h"

namespace {

enum : int { cmdGoodsList = 1175 };

// The goods form in browse mode, without a goods line.
void GoodsList(const CommandCall& cmd)
{
    if (IsOperDeniedMsg(cmd.id, 1))
        return;
    GoodsWindow& g = Openers().Goods();
    const bool ok = g.Init(0, nullptr).ok;
    g.SetMsgID(cmd.id);
    if (ok)
        g.Show(forms::vbModeless, cmd.owner);
}

} // namespace

void GoodsModule::Install(Services&)
{
    SetPopEditorService(&ShowPopParms);
    // Goods grid rows carry the goods line record.
    InstallGoodsLineServices();
}

void GoodsModule::Commands(CommandTable& table) { table.Add(cmdGoodsList, GoodsList); }
