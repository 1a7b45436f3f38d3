#pragma once
// Tool bars of the dialogs: pictures from the shared tool-bar image list and
// the interface-language captions.
namespace cmdbars { class Toolbar; class CommandBars; }

// Gives each button (separators excepted) the picture of the shared tool-bar
// image list whose key equals the button's key, then applies the captions
// of the interface language to the tool bar.
void SetDlgToolBar(cmdbars::Toolbar* toolbar);

// Gives the pop-up menus of a dialog's command bars the shared pictures: a
// control whose Parameter is a key of the tool-icon table ("Add", "Delete",
// "Rename" ...) shows that key's picture, the others none.
void SetDlgPopupIcons(cmdbars::CommandBars& bars);
