#pragma once
// The option values as the options dialog moves them: where each option is
// stored, its control and page and its default (the variables the rest of
// the program reads are SysSetting(), ParmSet() and DBSetting()), and
// the routines that fill the dialog's controls from the variables and write
// the controls back to the stores.
//
// The three stores: the settings store of the user (GetRegSetting, read into
// SysSetting() by LoadSysSetting), the table Pub_ParmSet of the open account
// set (read into ParmSet() by LoadParmSet) and the section DBSet of
// SysInfo.ini (read into DBSetting() by ReadDBSetting). Check boxes are
// stored as 0 or 1, option groups as the number of the chosen button.
#include "core/Result.h"
#include <QList>
#include <QString>

class dlgSysSet;

enum class OptionStore { Settings, ParmSet, DBSet };

struct OptionEntry {
    OptionStore store;
    QString name;      // value name, Pub_ParmSet code or DBSet key
    QString control;   // the dialog's control ("" for none)
    QString page;      // the tree key of its page; "" when no node opens it
    QString deflt;     // the value when the store holds none
    bool perProduct = false; // the value name gets the product identifier appended
};
// Every option the dialog shows, in the order of the dialog's save.
const QList<OptionEntry>& OptionVocabulary();
// The stored value name of an entry ("ShowRemind" -> "ShowRemind12" in product 12).
QString StoredName(const OptionEntry& entry);

// Fills every page of the dialog from the option variables, builds the option
// tree and opens the stored page. A value its control cannot show (an option
// number outside its buttons, a list position outside its list) ends the fill:
// one error-log line ("InitSetting", "ndParent") and a failed result; the
// controls after it stay unfilled.
Result InitSetting(dlgSysSet& dlg);
// Writes the settings-store values, "DBType", the colours, the printers and
// (SaveParmSetting) the account-set parameters, then reloads the option
// variables from the settings store and Pub_ParmSet. A write that fails ends
// the save (one error-log line "SaveSysSetting", "ndParent"); what was
// written stays, the reload is skipped.
Result SaveSysSetting(dlgSysSet& dlg);
// Writes the Pub_ParmSet codes of the dialog; stops at the first row that
// cannot be stored.
Result SaveParmSetting(dlgSysSet& dlg);
// Writes "DBSource", "DBUser", "DBPwd" (encoded) and "DBProj" to SysInfo.ini,
// each attempted whatever the one before did, then reads the section back;
// the database kind in force (and, with a file set open, its file as the
// source) stays as it is until the next start.
void SaveDBSetting(dlgSysSet& dlg);

// The number at the start of a text as a whole number ("17abc" 17, "" 0, "abc" 0).
long LeadingNumber(const QString& text);
