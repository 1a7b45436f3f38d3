#pragma once
// The pictures of the designers' menu commands: one row a command identifier,
// with the name of its icon in the program's icon theme (the build copies the
// theme files of these names into the program folder).
namespace designericons {

struct Entry {
    int id;
    const char* icon;
};

inline constexpr Entry kTable[] = {
    {43100, "document-properties"},
};

} // namespace designericons
