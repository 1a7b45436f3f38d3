#pragma once
// The goods form's commands that change or delete goods (the edit, the delete
// and the two synchronisations of bill lines), for the goods of the list's
// selection. Each takes the session of the open set, the window the
// questions stand over, the selected goods codes (the current row's first)
// and the command identifier whose rights apply (0: every right passes).
// The work itself is goods/rules/GoodsChange.h: one transaction each, a
// failure told to the operator with its reason and nothing written.
//
// The goods form wires them to its menu and tool-bar entries: 1061 and a
// double click in the list (not as picker) ProcEditMtl, 1062 and the button
// "Delete" ProcDelMtlInfo, 12 UpdateMtlIO(…, "Unit"), 13 UpdateMtlIO(…, "").
// It reloads its list afterwards when the function gives true.
//
// on: the database the form shows (a goods file it browses); null for the
// session's set.
#include "goods/line/clsMtl.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;
class Session;
namespace db { class Connection; }

// The record input form of one goods in edit mode: shows it for the goods
// and gives the record as the operator left it, or nothing when the form was
// closed without OK. The goods form's record input form is built later;
// until then the installed default tells the operator that it is not built
// yet and gives nothing. Returns the editor installed before.
using GoodsRecordEditor = std::function<std::optional<clsMtl>(const clsMtl& goods, long msgID, QWidget* owner)>;
GoodsRecordEditor SetGoodsRecordEditor(GoodsRecordEditor editor);

// Edits the first goods of codes: the modify right (3); for a goods in use
// the question "该商品已经有出入库记录…" and, under a command identifier, the
// audit right (5); then the record input form and SaveGoodsChange. A changed
// code is written to the system log ("商品资料", "变更为 " + the new code).
// True when something was written.
bool ProcEditMtl(Session& session, QWidget* owner, const QStringList& codes, long msgID,
                 db::Connection* on = nullptr);

// Deletes the goods of codes after the delete right (4) and a Yes/No question
// listing them; refused as a whole when any of them is in use. True when
// goods were deleted.
bool ProcDelMtlInfo(Session& session, QWidget* owner, const QStringList& codes, long msgID,
                    db::Connection* on = nullptr);

// Writes the goods' unit (field "Unit", after two questions) or their name,
// model, second code, brand and colour (any other field, one question) into
// all their bill lines; needs the execute right (6). Tells "同步完成!" or
// "同步失败!" with the reason. True when the lines were written.
bool UpdateMtlIO(Session& session, QWidget* owner, const QStringList& codes, long msgID, const QString& field,
                 db::Connection* on = nullptr);
