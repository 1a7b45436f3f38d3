#pragma once
// The pictures of the tool-bar buttons and menu commands: one row a key,
// with the name of its icon in the program's icon theme (platform/ui/IconTheme.h).
// The build copies the theme files of these names into the program folder,
// so a key added here gets its picture there too.
namespace toolicons {

struct Entry {
    const char* key;
    const char* icon;
};

inline constexpr Entry kTable[] = {
    {"OK", "dialog-ok"},
    {"Cancel", "dialog-cancel"},
    {"Add", "list-add"},
    {"AddExist", "document-open"},
    {"Edit", "document-edit"},
    {"Rename", "edit-rename"},
    {"Delete", "edit-delete"},
    {"Import", "document-import"},
    {"Export", "document-export"},
    {"Excel", "x-office-spreadsheet"},
    {"First", "go-top"},
    {"Up", "go-up"},
    {"Down", "go-down"},
    {"Last", "go-bottom"},
    {"Save", "document-save"},
    {"PrintPreview", "document-print-preview"},
    {"Print", "document-print"},
    {"Set", "configure"},
    {"Refresh", "view-refresh"},
    {"Find", "edit-find"},
    {"Exit", "application-exit"},
    {"AccountSet", "view-list-details"},
    {"Backup", "document-save-as"},
    {"Restore", "document-revert"},
    {"DBClear", "edit-clear-history"},
    {"Compact", "archive-insert"},
    {"SysInfo", "help-about"},
    {"Language", "preferences-desktop-locale"},
    {"Option", "preferences-desktop-font"},
};

} // namespace toolicons
