#pragma once
// The hidden resource holder: the shared image lists of the program, made on
// first use. Nothing of it is ever shown.
namespace ui { class ImageList; }

namespace frmPubRes {
// The shared tool-bar pictures, keyed by the tool-bar button keys
// ("Add", "Edit", "Delete", "Export", "First", "Up", "Down", "Last", "Save",
// "PrintPreview", "Cancel", "Set", "Exit" ...).
ui::ImageList& imlToolbarIcons();
}
