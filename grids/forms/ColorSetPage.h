#pragma once
// The colour page of the options: the colour grid grdColor (see
// grids/GridColor.h for its columns) with a cell button on each swatch, the
// button "设置背景色" for the background colour of objects and the button
// "恢复默认颜色(&R)". The options dialog places the page on its tab, calls
// InitPage when it opens and SavePage when the options are saved; Changed
// tells it that something on the page changed (its apply button comes on).
#include "core/Result.h"
#include "platform/forms/Form.h"

namespace grid { class GridModel; class GridView; }

class ColorSetPage : public forms::Form {
    Q_OBJECT
public:
    explicit ColorSetPage(QWidget* parent = nullptr);
    ~ColorSetPage() override;

    // Fills the colour grid with the colours in force (the saved colours of
    // the open set on first use) and the grid's background with the saved
    // background of objects.
    void InitPage();
    // Writes the page's colours back (SaveColorSetting); before InitPage
    // there is nothing to write and nothing changes.
    Result SavePage();

    // The swatch's cell button (also what a click on it does).
    void grdColor_CellButtonClick(int row, int col);
    // "设置背景色": the colour dialog from the grid's BackColor; the chosen
    // colour becomes entry 9 of the back colours and the grid's BackColorBkg.
    void cmdBackColor_Click();
    // "恢复默认颜色(&R)".
    void cmdReset_Click();

    grid::GridModel* grdColor = nullptr;
    grid::GridView* grdColorView = nullptr;
    forms::CommandButton* cmdBackColor = nullptr;
    forms::CommandButton* cmdReset = nullptr;

signals:
    void Changed();

private:
    bool m_filled = false;
};
