#pragma once
// The options dialog's page of the hospitality time billing (计时计费设置):
// the first nine billing settings in the text boxes txtJF(0..8), read from
// and written to the open account set (verticals/HotelBilling.h).
#include "core/ui/OptionPages.h"
#include <QList>

namespace forms { class TextBox; }

class HotelJFPage : public OptionPage {
public:
    QString Caption() const override;
    void Build(forms::Form& dialog, forms::Frame& page) override;
    Result Load() override;
    Result Save() override;

    QList<forms::TextBox*> txtJF; // index = element
};

// Registers the page with the options dialog.
void AddHotelJFPage();
