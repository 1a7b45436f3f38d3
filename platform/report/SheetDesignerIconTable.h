#pragma once
// The pictures of the template design tool bars: one row a button or menu
// key, with the name of its icon in the program's icon theme
// (platform/ui/IconTheme.h). The build copies the theme files of these names
// into the program folder (cmake/IconTheme.cmake), so a key added here gets
// its picture there too. Keys are the tool bars' own, compared exactly.
namespace designicons {

struct Entry {
    const char* key;
    const char* icon;
};

inline constexpr Entry kTable[] = {
    // The first design bar: file, print and format commands.
    {"New", "document-new"},
    {"Open", "document-open"},
    {"Save", "document-save"},
    {"SaveAs", "document-save-as"},
    {"PrintPreview", "document-print-preview"},
    {"Print", "document-print"},
    {"PrintPaperSet", "document-properties"},
    {"PrintSet", "printer"},
    {"Cut", "edit-cut"},
    {"Copy", "edit-copy"},
    {"Paste", "edit-paste"},
    {"Bold", "format-text-bold"},
    {"Italic", "format-text-italic"},
    {"Underline", "format-text-underline"},
    {"AutoWrap", "text-wrap"},
    {"Horz Left", "format-justify-left"},
    {"Horz Center", "format-justify-center"},
    {"Horz Right", "format-justify-right"},
    {"Vert Top", "format-align-vertical-top"},
    {"Vert Center", "format-align-vertical-center"},
    {"Vert Bottom", "format-align-vertical-bottom"},
    {"Line Style", "format-stroke-color"},
    {"SlashLine", "format-border-set-diagonal-tl-br"},
    {"ClearCellBorder", "format-border-set-none"},
    {"DrawLine", "format-border-set-all"},
    {"ChartWizard", "office-chart-bar"},
    // The second design bar: cells, rows, colours, sums and settings.
    {"cell combination", "edit-table-cell-merge"},
    {"cell uncombination", "edit-table-cell-split"},
    {"insert cell", "insertcell"},
    {"insert row", "edit-table-insert-row-above"},
    {"insert col", "edit-table-insert-column-left"},
    {"ClearCell", "edit-clear"},
    {"DeleteCell", "deletecell"},
    {"DeleteRow", "edit-table-delete-row"},
    {"DeleteCol", "edit-table-delete-column"},
    {"cell backcolor", "format-fill-color"},
    {"text color", "format-text-color"},
    {"Sum", "format-text-symbol"},
    {"function", "code-function"},
    {"CellSet", "configure"},
    {"databasewizard", "server-database"},
    {"OnSetCellUserStringValue", "tag"},
    {"Format", "table"},
    {"SetRowLabel", "view-table-of-contents-ltr"},
};

} // namespace designicons
