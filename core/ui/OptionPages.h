#pragma once
// Pages that modules add to the options dialog ("系统选项"). A module
// registers a maker once (at its Install); every opening of the dialog makes
// its own page from it, lists it in the option tree under 高级选项, lets it
// build its controls in the page frame, fills them when the dialog loads and
// has them written when the operator applies. The dialog knows nothing of
// what a page holds.
#include "core/Result.h"
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace forms {
class Form;
class Frame;
} // namespace forms

class OptionPage {
public:
    virtual ~OptionPage() = default;
    // The text of the page's node in the option tree (also its caption).
    virtual QString Caption() const = 0;
    // Makes the page's controls inside the frame of the dialog.
    virtual void Build(forms::Form& dialog, forms::Frame& page) = 0;
    // Shows the stored values (the dialog's load); a failure keeps the dialog
    // from applying (it would write blanks over the stored values).
    virtual Result Load() = 0;
    // Writes the values shown (the dialog's apply).
    virtual Result Save() = 0;
};

using OptionPageMaker = std::function<std::unique_ptr<OptionPage>()>;

// Registers the maker under a name; a second registration of the name
// replaces the first. Pages are listed in the order of their first registration.
void AddOptionPage(const QString& name, OptionPageMaker maker);
// Removes the maker of the name (tests).
void RemoveOptionPage(const QString& name);
// The makers in order.
QList<OptionPageMaker> OptionPageMakers();
