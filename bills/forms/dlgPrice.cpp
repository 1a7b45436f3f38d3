#include "bills/forms/dlgPrice.h"

dlgPrice::dlgPrice(QWidget* parent) : forms::Form(QStringLiteral("dlgPrice"), parent) { SetCaption(QStringLiteral("材料单价")); }

void dlgPrice::Init(const clsMtl& cMtl) { mcMtl = std::make_shared<clsMtl>(cMtl); }
