#pragma once
// The pictures of group trees, in image-list order: 1 a group node, 2 a
// selected group node (names of the program's icon theme).
namespace treeicons {
struct Entry {
    const char* key;
    const char* icon;
};
inline constexpr Entry kTable[] = {
    {"Group", "folder"},
    {"GroupSelected", "folder-open"},
};
} // namespace treeicons
