#pragma once
// The goods' module: the pop-up cell editor of the grids (popParms), the goods
// line record of the grid rows, the goods form frmGoods behind the window
// openers (GoodsWindowService), the goods picker of the generated forms
// (PickerService::SelectGoods), the bill form's goods finder
// (BillWindows::ShowGoodsFinder), and the goods-list command 1175. The
// pickers and the bill windows it does not build stay with the services
// installed before it.
#include "core/Module.h"

class GoodsModule : public Module {
public:
    QString Name() const override { return QStringLiteral("goods"); }
    void Install(Services& services) override;
    void Commands(CommandTable& table) override;
};
