#pragma once
// One detail tab of a master-data browse form, as far as the rights tests
// read it: the tab row's identifier, its grid type and its control type.
struct clsProp {
    long ID = 0;
    int GridType = 0;
    int ControlType = 0;
};
