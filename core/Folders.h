#pragma once
// Path and folder services: joining a folder and a name, creating a folder
// with its missing parents, the parent folder of a path and writing a text
// file in one call. The separator is "/". The folder-picking dialogs are in
// core/ui/FolderDialogs.h.
#include <QString>

// folder + "/" + name (no second "/" when the folder ends with one; an empty
// folder gives "/" + name).
QString JoinPath(const QString& folder, const QString& name);
// JoinPath(folder, subFolder), after CreateFolderTree made it; a failure to
// create it is raised (rt::Error) to the caller.
QString MakeSubFolder(const QString& folder, const QString& subFolder);
// Creates the folder and its missing parents, the upper first. Raises rt::Error
// when a level cannot be created.
void CreateFolderTree(const QString& path);
// The path without its last component: "/Prog/App" and "/Prog/App/" give
// "/Prog"; a path of one component gives ""; "" stands for the program folder.
QString GetParentFolder(const QString& path = {});
// Writes text + CR LF in code page 936, appending (file created when missing)
// or replacing; false when it could not be written.
bool WriteTextFile(const QString& text, const QString& filePath, bool append = false);

// The parent folder as the file system gives it: the text before the last "/",
// "/" for a file directly under the root, "" when there is no "/".
QString FsParentFolder(const QString& path);
