#pragma once
// The period menu of a tool-bar button (the menus of DateButtonMenu).
namespace cmdbars { class ToolbarButton; }

// Kind 0 or 1: the button becomes a drop-down and gets the report periods,
// once (its tag 1 marks them); kind 2: the plan horizons in place of its
// menu (tag 2); any other kind: a plain button, the menu kept. A step that
// fails is skipped.
void InitDateButtonMenu(cmdbars::ToolbarButton* button, int kind);
