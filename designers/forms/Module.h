#pragma once
// The designers' module: the layout designer dlgDBStyle behind the bill
// windows' ShowDBStyle (the bill form's, the browse form's and the input
// form's 设计) and behind the browse lists' choice of a group layout. What
// it does not build stays with the services installed before it.
#include "core/Module.h"

class DesignersModule : public Module {
public:
    QString Name() const override { return QStringLiteral("designers"); }
    void Install(Services& services) override;
    void Commands(CommandTable& table) override;
};

// The main menu's 单据样式设计 (工具): the bill type and print style editor.
inline constexpr int cmdOrderStyle = 43100;

class QWidget;
namespace forms { class Form; }

// Opens the layout designer modally over owner: bill-type mode when
// reportTable is "OrderDftRpt" (id the bill type, id2 its business area),
// table mode otherwise (id the table entry, id2 the product). True when the
// operator confirmed with 确定.
bool ShowLayoutDesigner(QWidget* owner, long id, long id2, const QString& reportTable);
