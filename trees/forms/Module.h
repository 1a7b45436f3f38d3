#pragma once
// The group trees' module: the caption and font adapters of tree views, list
// views, tab controls and shortcut bars, and the tree-node picker of the
// generated forms' group fields.
#include "core/Module.h"

class TreesModule : public Module {
public:
    QString Name() const override { return QStringLiteral("trees"); }
    void Install(Services& services) override;
};
