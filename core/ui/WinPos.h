#pragma once
// Window positions and list histories. Every form restores its position, size
// and state when it loads (which also puts its language captions and control
// fonts in place) and records them when it unloads. Once the start has named
// the system database, positions are rows of its table RegPostion; before
// that they are kept in the per-user store under the position key.
// List histories (the items of a combo box) are always kept in the per-user
// store, under the position key and the form's name.
#include <QString>

namespace forms { class Form; class ComboBox; }
namespace db { class Connection; }

// Switches the position store to the table RegPostion of this database.
void SetPosStoreDb(db::Connection* c);
db::Connection* PosStoreDb();
int PosStoreDbMode(); // 0 until SetPosStoreDb, then 1
// Back to the start state (positions in the per-user store); for tests.
void ResetPosStore();

// Restore a form under its name (LoadFormPos) or its name followed by a
// suffix (LoadFormPosEx). The defaults act only before the database is named.
void LoadFormPos(forms::Form* form, int dftLeft = 0, int dftTop = 0, int dftWidth = 0, int dftHeight = 0,
                 int dftState = 0);
void LoadFormPosEx(forms::Form* form, const QString& suffix, int dftLeft = 0, int dftTop = 0, int dftWidth = 0,
                   int dftHeight = 0, int dftState = 0);
void SaveFormPos(forms::Form* form);
void SaveFormPosEx(forms::Form* form, const QString& suffix);

// The database-mode work of the four calls above.
void LoadFormPosDb(forms::Form* form, const QString& suffix);
void SaveFormPosDb(forms::Form* form, const QString& suffix);

// The same store for a window that is no form (the main window): its state
// (forms::vbNormal, vbMinimized, vbMaximized) and its bounds in twips under a
// name. Load answers false, leaving the place as given, when no row is saved
// or the store is not the database yet; Save writes the bounds of a normal
// window only, so a maximised one keeps its last normal place.
struct WindowPlace {
    int state = 0, left = 0, top = 0, width = 0, height = 0;
};
bool LoadWindowPlace(const QString& name, WindowPlace* place);
void SaveWindowPlace(const QString& name, const WindowPlace& place);

// The combo box's items, each followed by a carriage return, as its history.
void SaveCmbHistory(forms::Form* form, forms::ComboBox* combo);
// Appends the saved history to the combo box's items.
void LoadCmbHistory(forms::Form* form, forms::ComboBox* combo);
