/*
 * Fills a tool-bar button's menu from DateButtonMenu(kind) and uses the button's tag to remember
 * which menu it holds.
 */
#include "controls/forms/DateButtonMenu.h"
#include "controls/DateRange.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/runtime/Error.h"

void InitDateButtonMenu(cmdbars::ToolbarButton* button, int kind)
{
    if (!button)
        return;
    const auto fill = [&] {
        button->ButtonMenus().Clear();
        for (const auto& [key, caption] : DateButtonMenu(kind))
            rt::PassOver([&] { button->ButtonMenus().Add(0, key, caption); });
        button->SetTag(kind == 2 ? 2 : 1);
    };
    if (kind == 0 || kind == 1) {
        rt::PassOver([&] { button->SetStyle(cmdbars::tbrDropdown); });
        // Kinds 0 and 1 share this mark, so switching between them does not refill; after kind 2
        // the menu is rebuilt.
        if (button->Tag().toInt() == 1)
            return;
        rt::PassOver(fill);
    } else if (kind == 2) {
        rt::PassOver(fill);
    } else {
        rt::PassOver([&] { button->SetStyle(cmdbars::tbrDefault); });
    }
}
