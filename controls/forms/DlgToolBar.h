#pragma once
// Tool bars of the dialogs: pictures from the shared tool-bar image list and
// the interface-language captions.
namespace cmdbars { class Toolbar; }

// Gives each button (separators excepted) the picture of the shared tool-bar
// image list whose key equals the button's key, then applies the captions
// of the interface language to the tool bar.
void SetDlgToolBar(cmdbars::Toolbar* toolbar);
