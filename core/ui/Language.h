#pragma once
// Per-language captions. The second caption set lives in FrmList/FrmDetail of
// the language database; a form or a run-time-filled control is recorded into
// it (record mode) and/or captioned from it (apply mode) as it is set up.
// Nothing happens while the interface language LanKind is 0.
#include <QString>
#include <functional>

class QObject;
namespace db { class Connection; }

// Decides from LanKind, LanMul and LanDebug whether to record, to apply or
// both for the target (a forms::Form, or one control: grid, tree, tool bar,
// list view, tab control, command bars). Never shows a message.
void SetFormLanguage(QObject* target, const QString& code, const QString& name);

// Finds (apply) or finds/creates (record) the FrmList row of the code and walks
// the target. mode: false = record, true = apply.
void SerialLan(QObject* target, const QString& code, const QString& name, bool mode);

// Walks the items of the target for one caption set.
void SerialLanCtrl(QObject* target, int listID, bool mode);

// Adds one FrmDetail row unless the item is already recorded.
void SetLanCtrlCaption(int listID, const QString& code, const QString& caption, const QString& titleHint);

// The title hint of a form or control name ("cmdOK" -> "OK", "frmMain" -> "Main").
QString LanTitleHint(const QString& name, bool isForm);

// The numbering of new FrmList / FrmDetail rows: GetNewID of the group trees,
// installed at start with the tree, list view and tab adapters
// (InstallTreeLanguage, trees/TreeLanguage.h). Without it nothing is recorded.
void SetLanNewID(std::function<int(db::Connection*, const QString& table, const QString& field)> newID);
