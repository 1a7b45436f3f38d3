/*
 * Holds a compile-time table that pairs command identifiers with icon names, and contains no
 * lookup code of its own. The rows are not in numeric order, so a reader has to scan them for an
 * identifier and cannot use a binary search. Because the table is inline, the files that include
 * it share one object.
 */
#pragma once
// The pictures of the main window's menu and tool-bar commands: one row a
// command identifier, with the name of its icon in the program's icon theme
// (platform/ui/IconTheme.h). The build copies the theme files of these names
// into the program folder.
namespace menuicons {

// A row owns nothing: the icon pointer refers to a string literal that lives as long as the
// program, so rows can be copied freely and are not released.
struct Entry {
    int id;
    // Theme name only, without folder or file extension.
    const char* icon;
};

// Each identifier occurs once, while an icon may serve several commands: 1651 to 1655 share one
// picture. WindowOpeners::RunExternExe accepts the same five numbers, so a change to that range
// concerns both places.
inline constexpr Entry kTable[] = {
    {1078, "system-switch-user"},
    {1073, "system-users"},
    {1074, "user-identity"},
    {1076, "document-import"},
    {1075, "document-export"},
    {1186, "document-save-as"},
    {1187, "document-revert"},
    {1188, "archive-extract"},
    {1193, "system-upgrade"},
    {1184, "edit-clear-all"},
    {1906, "object-locked"},
    {57602, "application-exit"},
    {57635, "edit-cut"},
    {57634, "edit-copy"},
    {57637, "edit-paste"},
    {1064, "edit-select-all"},
    {1065, "bookmarks"},
    {1069, "bookmark-new"},
    {1066, "go-previous"},
    {1067, "go-next"},
    {1068, "bookmark-remove"},
    {59392, "configure-toolbars"},
    {59393, "show-menu"},
    {1142, "view-file-columns"},
    {1158, "view-right-new"},
    {1099, "view-list-icons"},
    {1097, "zoom-in"},
    {1100, "view-grid"},
    {1103, "zoom-out"},
    {1093, "preferences-desktop-color"},
    {1035, "folder-new"},
    {1036, "folder-add"},
    {1037, "list-remove"},
    {1038, "edit-rename"},
    {1041, "go-up"},
    {1042, "go-down"},
    {1025, "system-run"},
    {1026, "accessories-calculator"},
    {1185, "accessories-text-editor"},
    {1160, "view-barcode"},
    {1027, "akonadi-phone-home"},
    {1104, "address-book-new"},
    {1030, "view-calendar"},
    {1028, "globe"},
    {1191, "documentinfo"},
    {1029, "configure"},
    {57650, "window-duplicate"},
    {57651, "view-split-left-right"},
    {57649, "view-list-details"},
    {35000, "window-new"},
    {1022, "help-contents"},
    {1020, "mail-message-new"},
    {1021, "internet-web-browser"},
    {1023, "system-software-update"},
    {1118, "news-subscribe"},
    {57664, "help-about"},
    {57603, "document-save"},
    {1094, "x-office-spreadsheet"},
    {1077, "view-statistics"},
    {1079, "application-menu"},
    {1651, "application-x-executable"},
    {1652, "application-x-executable"},
    {1653, "application-x-executable"},
    {1654, "application-x-executable"},
    {1655, "application-x-executable"},
    {1902, "tools-check-spelling"},
    {1905, "preferences-desktop-locale"},
};

} // namespace menuicons
