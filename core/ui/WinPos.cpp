/*
 * Restores forms to the place, size and state they were last saved with, and saves these again.
 * The shared PosStore decides where they live: the registry by default, or the table RegPostion
 * once SetPosStoreDb has been called, so that call belongs before the first form is loaded.
 * LoadFormPos and SaveFormPos, with their Ex variants, choose the store; the variants add a suffix
 * so that one form can have several saved places. Loading also applies the form's language.
 * WindowPlace functions use the database alone, combo box histories the registry alone.
 */
#include "core/ui/WinPos.h"
#include "core/ui/CtrlFont.h"
#include "core/ui/Language.h"
#include "core/Settings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Form.h"
#include "platform/runtime/Convert.h"
#include <QPointer>


using namespace rt::reg;

namespace {

struct PosStore {
    int DbMode = 0;
    // Not owned: nothing here deletes the connection, so it has to outlive its use or be dropped
    // with ResetPosStore.
    db::Connection* Db = nullptr;
};

PosStore& posStore()
{
    static PosStore s;
    return s;
}

// Runs one step; an error is passed over and the next step runs.
template <typename F>
void trapped(F&& f)
{
    // Errors end here, so a failing step costs only its own result: a form still opens when the
    // database does not answer.
    try {
        f();
    } catch (...) {
    }
}

void applyLanguage(forms::Form* form, const QString& name)
{
    SetFormLanguage(form, name, form->Caption());
}

void applyFont(forms::Form* form)
{
    LoadCtrlFont(form);
}

// A saved place is the operator's when it is not the design place the form
// had when its row was made; the form then opens there instead of over its owner.
void keepSavedPlace(forms::Form* form, bool saved, int left, int top)
{
    // With a design place of 1200, 900, a saved 1200, 900 changes nothing, while a saved 1500, 900
    // makes the form keep its place. One differing coordinate is enough.
    if (saved && (left != form->DesignBounds().x() || top != form->DesignBounds().y()))
        form->KeepPlace();
}

const char kSelect[] = "Select * From RegPostion Where Name =?";

int fieldNumber(const db::RecordsetPtr& rs, const QString& field)
{
    return rt::CLng(rt::Val(rs->Text(field)));
}

void loadRegistryMode(forms::Form* form, const QString& posName, const QString& langName, int left, int top, int width,
                      int height, int state)
{
    // Zero stands for "not given" and is replaced by the form's present value. A form at Left 240
    // called with left 0 therefore stays at 240.
    if (state == 0)
        state = form->WindowState();
    if (left == 0)
        left = form->Left();
    if (top == 0)
        top = form->Top();
    if (width == 0)
        width = form->Width();
    if (height == 0)
        height = form->Height();
    HKEY key = 0;
    bool saved = false;
    // On the first opening the key does not exist: the values worked out above stand, and saved
    // stays false so that the place does not count as the operator's.
    if (OpenKey(HKEY_CURRENT_USER, SettingsStore().PosKey + QLatin1Char('\\') + posName, &key)) {
        state = RegReadDword(key, QStringLiteral("State"), state);
        left = RegReadDword(key, QStringLiteral("Left"), left);
        top = RegReadDword(key, QStringLiteral("Top"), top);
        width = RegReadDword(key, QStringLiteral("Width"), width);
        height = RegReadDword(key, QStringLiteral("Height"), height);
        CloseKey(key);
        saved = true;
    }
    form->Move(left, top, width, height);
    keepSavedPlace(form, saved, left, top);
    // A form closed while minimized opens as a normal window.
    if (state == forms::vbMinimized)
        state = forms::vbNormal;
    form->SetWindowState(state);
    applyLanguage(form, langName);
}

void saveRegistryMode(forms::Form* form, const QString& posName)
{
    HKEY key = 0;
    if (!CreateKey(HKEY_CURRENT_USER, SettingsStore().PosKey + QLatin1Char('\\') + posName, &key))
        return;
    const int state = form->WindowState();
    SetDword(key, QStringLiteral("State"), state);
    // Bounds are written only for a normal window. Closing it maximized updates State alone, so
    // the earlier normal bounds stay stored for the next opening.
    if (state == forms::vbNormal) {
        SetDword(key, QStringLiteral("Left"), form->Left());
        SetDword(key, QStringLiteral("Top"), form->Top());
        SetDword(key, QStringLiteral("Width"), form->Width());
        SetDword(key, QStringLiteral("Height"), form->Height());
    }
    CloseKey(key);
}

} // namespace

void SetPosStoreDb(db::Connection* c)
{
    // Mode 1 holds even when c is null: loading then uses the form's own bounds, and saving does
    // nothing instead of turning to the registry.
    posStore().DbMode = 1;
    posStore().Db = c;
}

db::Connection* PosStoreDb() { return posStore().Db; }
void ResetPosStore() { posStore() = PosStore(); }
int PosStoreDbMode() { return posStore().DbMode; }

// Starts from the form's present bounds and lets a stored row override them. The first opening
// under a name adds a row with these bounds and leaves saved false; later openings read that row.
void LoadFormPosDb(forms::Form* form, const QString& suffix)
{
    if (!form)
        return;
    int state = form->WindowState();
    int left = form->Left(), top = form->Top(), width = form->Width(), height = form->Height();
    const QString name = form->Name() + suffix;
    db::Connection* c = posStore().Db;
    db::RecordsetPtr rs;
    bool saved = false;
    trapped([&] {
        // Without a connection, or when the query throws, rs stays null and the steps after the
        // row still run.
        if (c)
            rs = c->OpenRecordset(QString::fromLatin1(kSelect), {name});
    });
    if (rs) {
        trapped([&] {
            if (rs->Eof()) {
                rs->AddNew();
                rs->SetValue(QStringLiteral("Name"), name);
                rs->SetValue(QStringLiteral("State"), state);
                rs->SetValue(QStringLiteral("Left"), left);
                rs->SetValue(QStringLiteral("Top"), top);
                rs->SetValue(QStringLiteral("Width"), width);
                rs->SetValue(QStringLiteral("Height"), height);
                rs->Update();
            } else {
                saved = true;
                // Each field has its own trap, so one that cannot be read keeps the form's present
                // value and the others are still taken.
                trapped([&] { state = fieldNumber(rs, QStringLiteral("State")); });
                trapped([&] { left = fieldNumber(rs, QStringLiteral("Left")); });
                trapped([&] { top = fieldNumber(rs, QStringLiteral("Top")); });
                trapped([&] { width = fieldNumber(rs, QStringLiteral("Width")); });
                trapped([&] { height = fieldNumber(rs, QStringLiteral("Height")); });
            }
        });
        trapped([&] { rs->Close(); });
    }
    // Too small a size would leave a window that is hard to find or grip: 480 becomes 3000, while
    // 500 stays. Left and top are not limited.
    if (width < 500)
        width = 3000;
    if (height < 500)
        height = 3000;
    trapped([&] { form->Move(left, top, width, height); });
    // Compares the values just used for the move, so it needs left and top as read from the row.
    trapped([&] { keepSavedPlace(form, saved, left, top); });
    if (state == forms::vbMinimized)
        state = forms::vbNormal;
    trapped([&] { form->SetWindowState(state); });
    trapped([&] { applyLanguage(form, name); });
    // Fonts are applied in database mode only; loadRegistryMode stops after the language.
    trapped([&] { applyFont(form); });
}

// Unlike LoadFormPosDb this adds no row. When none is found it returns false and leaves the place
// untouched, so callers can fill in defaults beforehand; a field that fails to read keeps its
// default too.
bool LoadWindowPlace(const QString& name, WindowPlace* place)
{
    db::Connection* c = posStore().Db;
    if (!c || !place)
        return false;
    bool saved = false;
    trapped([&] {
        db::RecordsetPtr rs = c->OpenRecordset(QString::fromLatin1(kSelect), {name});
        if (!rs || rs->Eof())
            return;
        // Set before the fields are read, so the result tells that a row exists, not that each
        // field was readable.
        saved = true;
        trapped([&] { place->state = fieldNumber(rs, QStringLiteral("State")); });
        trapped([&] { place->left = fieldNumber(rs, QStringLiteral("Left")); });
        trapped([&] { place->top = fieldNumber(rs, QStringLiteral("Top")); });
        trapped([&] { place->width = fieldNumber(rs, QStringLiteral("Width")); });
        trapped([&] { place->height = fieldNumber(rs, QStringLiteral("Height")); });
        rs->Close();
    });
    if (saved && place->state == forms::vbMinimized)
        place->state = forms::vbNormal;
    return saved;
}

void SaveWindowPlace(const QString& name, const WindowPlace& place)
{
    db::Connection* c = posStore().Db;
    if (!c)
        return;
    trapped([&] {
        db::RecordsetPtr rs = c->OpenRecordset(QString::fromLatin1(kSelect), {name});
        if (!rs)
            return;
        if (rs->Eof())
            rs->AddNew();
        else
            rs->MoveFirst();
        rs->SetValue(QStringLiteral("Name"), name);
        rs->SetValue(QStringLiteral("State"), place.state);
        // A row that has no Width yet takes the bounds in whatever state the window is; a row that
        // has one keeps its normal bounds when the window is closed maximized.
        if (place.state == forms::vbNormal || rs->Value(QStringLiteral("Width")).isNull()) {
            rs->SetValue(QStringLiteral("Left"), place.left);
            rs->SetValue(QStringLiteral("Top"), place.top);
            rs->SetValue(QStringLiteral("Width"), place.width);
            rs->SetValue(QStringLiteral("Height"), place.height);
        }
        rs->Update();
        rs->Close();
    });
}

void SaveFormPosDb(forms::Form* form, const QString& suffix)
{
    if (!form)
        return;
    db::Connection* c = posStore().Db;
    if (!c)
        return;
    trapped([&] {
        const int state = form->WindowState();
        const QString name = form->Name() + suffix;
        db::RecordsetPtr rs = c->OpenRecordset(QString::fromLatin1(kSelect), {name});
        if (!rs)
            return;
        // One row per name: the first save adds it, later ones overwrite it.
        if (rs->Eof())
            rs->AddNew();
        else
            rs->MoveFirst();
        rs->SetValue(QStringLiteral("Name"), name);
        rs->SetValue(QStringLiteral("State"), state);
        // In other states only Name and State are set, so normal bounds saved earlier survive.
        if (state == forms::vbNormal) {
            rs->SetValue(QStringLiteral("Left"), form->Left());
            rs->SetValue(QStringLiteral("Top"), form->Top());
            rs->SetValue(QStringLiteral("Width"), form->Width());
            rs->SetValue(QStringLiteral("Height"), form->Height());
        }
        rs->Update();
        rs->Close();
    });
}

void LoadFormPos(forms::Form* form, int dftLeft, int dftTop, int dftWidth, int dftHeight, int dftState)
{
    // In database mode the default values are not used. The null check for the form sits in
    // LoadFormPosDb there, while registry mode is guarded here.
    if (posStore().DbMode == 1)
        LoadFormPosDb(form, QString());
    else if (form)
        loadRegistryMode(form, form->Name(), form->Name(), dftLeft, dftTop, dftWidth, dftHeight, dftState);
}

void LoadFormPosEx(forms::Form* form, const QString& suffix, int dftLeft, int dftTop, int dftWidth, int dftHeight,
                   int dftState)
{
    if (posStore().DbMode == 1)
        LoadFormPosDb(form, suffix);
    else if (form)
        loadRegistryMode(form, form->Name() + suffix, suffix, dftLeft, dftTop, dftWidth, dftHeight, dftState);
}

void SaveFormPos(forms::Form* form)
{
    if (posStore().DbMode == 1)
        SaveFormPosDb(form, QString());
    else if (form)
        saveRegistryMode(form, form->Name());
}

void SaveFormPosEx(forms::Form* form, const QString& suffix)
{
    if (posStore().DbMode == 1)
        SaveFormPosDb(form, suffix);
    else if (form)
        saveRegistryMode(form, form->Name() + suffix);
}

void SaveCmbHistory(forms::Form* form, forms::ComboBox* combo)
{
    if (!form || !combo)
        return;
    QString text;
    // Each item ends with a carriage return, so A and B are stored as A, CR, B, CR, and an empty
    // box stores an empty text. An item that itself contains a CR would come back as two.
    for (int i = 0; i < combo->ListCount(); ++i)
        text += combo->List(i) + QLatin1Char('\r');
    // Stored as a value named after the combo box, under the same key that holds the form's place
    // in registry mode.
    RegWriteValue(HKEY_CURRENT_USER, SettingsStore().PosKey + QLatin1Char('\\') + form->Name(), combo->Name(), text, true);
}

void LoadCmbHistory(forms::Form* form, forms::ComboBox* combo)
{
    if (!form || !combo)
        return;
    const QString text = rt::CStr(
        RegReadValue(HKEY_CURRENT_USER, SettingsStore().PosKey + QLatin1Char('\\') + form->Name(), combo->Name(), 0, true));
    int pos = 0;
    // Reads back what SaveCmbHistory wrote: each CR closes one item, and text after the last CR is
    // ignored. Items are appended to those already in the box, so loading twice lists them twice.
    for (;;) {
        const int cr = text.indexOf(QLatin1Char('\r'), pos);
        if (cr < 0)
            break;
        combo->AddItem(text.mid(pos, cr - pos));
        pos = cr + 1;
    }
}
