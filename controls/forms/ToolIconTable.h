#pragma once
// The pictures of the tool-bar buttons and menu commands: one row a key,
// with the name of its icon in the program's icon theme (platform/ui/IconTheme.h).
// The build copies the theme files of these names into the program folder,
// so a key added here gets its picture there too.
//
// The first block is the vocabulary of dialog tool-bar buttons, in the order
// of the shared tool-bar image list. Keys are compared without case wherever a
// picture is looked up, so no two rows may differ in case alone: "Rename" finds
// the picture of "ReName".
namespace toolicons {

struct Entry {
    const char* key;
    const char* icon;
};

inline constexpr Entry kTable[] = {
    // Dialog tool-bar buttons.
    {"Delete", "edit-delete"},
    {"AddNew", "document-new"},
    {"Card", "view-pim-contacts"},
    {"orderedit", "document-edit-sign"},
    {"orderdel", "document-close"},
    {"Del", "list-remove"},
    {"Save", "document-save"},
    {"ChartWizard", "office-chart-bar"},
    {"Refresh", "view-refresh"},
    {"PrintPaperSet", "document-properties"},
    {"Apply", "dialog-ok-apply"},
    {"SaveAs", "document-save-as"},
    {"Excel", "x-office-spreadsheet"},
    {"Edit", "document-edit"},
    {"ReName", "edit-rename"},
    {"First", "go-top"},
    {"Pre", "go-previous"},
    {"Next", "go-next"},
    {"Last", "go-bottom"},
    {"Exit", "application-exit"},
    {"Close", "window-close"},
    {"FindNext", "go-down-search"},
    {"Find", "edit-find"},
    {"AdvSql", "view-filter"},
    {"FindPre", "go-up-search"},
    {"Redo", "edit-redo"},
    {"Audit", "document-sign"},
    {"Preview", "document-preview"},
    {"PrintPreview", "document-print-preview"},
    {"UnAudit", "process-stop"},
    {"Set", "configure"},
    {"SaveAdd", "document-save-all"},
    {"Undo", "edit-undo"},
    {"Top", "go-first"},
    {"Bottom", "go-last"},
    {"Up", "go-up"},
    {"Down", "go-down"},
    {"Insert", "edit-table-insert-row-above"},
    {"Add", "list-add"},
    {"AddSame", "edit-copy"},
    {"AddLike", "edit-duplicate"},
    {"AddUser", "list-add-user"},
    {"DelUser", "list-remove-user"},
    {"DelNull", "edit-clear"},
    {"CheckUser", "user-identity"},
    {"Import", "document-import"},
    {"GroupAdd", "folder-new"},
    {"GroupAddChild", "folder-add"},
    {"GroupEdit", "folder-bookmark"},
    {"GroupDel", "edit-delete-shred"},
    {"Export", "document-export"},
    {"Restore", "document-revert"},
    {"Backup", "document-save-as"},
    {"Cancel", "dialog-cancel"},
    {"Open", "document-open"},
    {"OK", "dialog-ok"},
    {"Design", "draw-rectangle"},
    {"SearchOrder", "find-location"},
    {"ReCode", "format-list-ordered"},
    {"bkjz", "view-bank"},
    {"bkkd", "view-financial-account-checking"},
    {"Employee", "im-user"},
    {"HT", "document-multiple"},
    {"Member", "contact-new"},
    {"Customer", "system-users"},
    {"Equip", "computer"},
    {"SB", "drive-harddisk"},
    {"JXC", "package"},
    {"ReCalc", "view-time-schedule-calculus"},
    {"RSGZ", "view-calendar-time-spent"},
    {"GZ", "view-currency-list"},
    {"SALE", "view-financial-list"},
    {"CG", "view-financial-account-savings"},
    {"Check", "checkmark"},
    {"Build", "run-build"},
    {"Select", "edit-select-all"},
    {"FindOrder", "document-open-recent"},
    {"Oper", "user-properties"},
    {"JZ", "view-calendar-journal"},
    {"Help", "help-contents"},
    {"Hotel", "go-home"},
    {"Exec", "system-run"},
    {"FindProjIO", "project-open"},
    {"Print", "document-print"},
    {"BatchSubmit", "mail-send"},
    {"AdvSqlFind", "edit-find-replace"},
    {"Sel", "edit-select"},
    {"FindText", "view-list-text"},
    // Further pictures of the menus and of the pop-up menus of dialogs.
    {"AddExist", "document-open"},
    {"AccountSet", "view-list-details"},
    {"DBClear", "edit-clear-history"},
    {"Compact", "archive-insert"},
    {"SysInfo", "help-about"},
    {"Language", "preferences-desktop-locale"},
    {"Option", "preferences-desktop-font"},
};

// The number of dialog tool-bar keys at the head of kTable.
inline constexpr int kDialogKeyCount = 88;

} // namespace toolicons
