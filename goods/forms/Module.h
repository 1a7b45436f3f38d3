#pragma once
// The goods' module: the pop-up cell editor of the grids (popParms), the goods
// line record of the grid rows, and the goods-list command, whose goods form
// is a stand-in until it is built.
#include "core/Module.h"

class GoodsModule : public Module {
public:
    QString Name() const override { return QStringLiteral("goods"); }
    void Install(Services& services) override;
    void Commands(CommandTable& table) override;
};
