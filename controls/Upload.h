#pragma once
// The "..." button of a path field ("filepath", "gdpath"): the operator
// chooses a file; with the system parameter UseServerShare at 1 it is copied
// into the server share (ServerSharePath, then the record's relative folder)
// and the field shows its file name, otherwise the field keeps the full local
// path. FileExt, FileName and RelPath get the extension, the base name and
// the relative folder, each when the form has the field.
//
// The copy never loses anything silently: a share folder that cannot be
// created or reached, a file of that name already in the folder that the
// operator does not want replaced, and a copy that fails each end with a
// message and leave every field as it was.
#include <QString>

class ControlItems;
class ControlItem;

// The form that keeps a record's files (the record input form): it gives the
// record's folder relative to the share and takes the chosen file's path
// ("" when the operator cancelled).
class UploadHost {
public:
    virtual ~UploadHost() = default;
    virtual QString GetRelPath() = 0;
    virtual void SetChosenFile(const QString& path) = 0;
};

// Runs the upload for the clicked button item; the host is the form holding
// the collection's frame (or the collection's form) when it is an UploadHost.
// Errors other than those reported follow the click's error policy
// (controls/FillSteps.h).
void UploadFilePath(ControlItems& items, ControlItem& button);
