#pragma once
// Placing a pop-up form under the current cell of a grid or under a text box
// (above them when there is no room below on the screen); the form is
// loaded, not shown, and keeps its size. A grid or box that is not on the
// screen leaves the form to open centred over its owner.
namespace forms { class Control; class Form; }
namespace grid { class GridModel; }

void PopFormUnderCell(grid::GridModel* g, forms::Form* form);
void PopFormUnderTextBox(forms::Control* box, forms::Form* form);
