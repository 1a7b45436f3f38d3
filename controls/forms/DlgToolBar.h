#pragma once
// Tool bars of the dialogs: pictures from the shared tool-bar image list and
// the interface-language captions.
namespace cmdbars { class Toolbar; class CommandBars; }

// Gives the tool bar the shared tool-bar image list and each button with a
// key (separators excepted) the picture of that key (compared without case);
// a button whose key has no picture keeps the one it had. Then applies the
// captions of the interface language to the tool bar ("ToolBar"). A null
// tool bar does nothing.
void SetDlgToolBar(cmdbars::Toolbar* toolbar);

// Gives the pop-up menus of a dialog's command bars the shared pictures: a
// control whose Parameter is a key of the tool-icon table ("Add", "Delete",
// "Rename" ...) shows that key's picture, the others none.
void SetDlgPopupIcons(cmdbars::CommandBars& bars);
