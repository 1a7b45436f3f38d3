#pragma once
// The goods library of a database (its groups Pub_CJGroup, goods Pub_CJB and
// bills of materials SC_BOM, in this order) carried out to a goods file
// (.mtl, goods/rules/MtlFile.h) and back. Rows move with every column the
// target shares with the source, identifiers included (core/RecordCopy.h,
// the progress line "开始复制数据"). Price rows and pictures stay behind.
//
// Each command is all or nothing: the target's three tables are emptied and
// filled in one transaction of the target, so a failure of any step (a
// source without one of the tables, a row the target refuses) leaves the
// target as it was and tells why; a goods file this call made is removed.
#include "core/Result.h"
#include <QString>
#include <QStringList>
#include <memory>

namespace db { class Connection; }

// The library tables, in copy order.
const QStringList& GoodsLibraryTables();

// Writes the library of source into the goods file at path, made from the
// template when missing; the file's library is replaced, its price list
// stays. A path that names source's own file is refused.
Result SaveGoodsLibrary(db::Connection& source, const QString& path);

// Replaces the library of target by the goods file's at path (groups, goods
// and bills of materials are all emptied first, then copied).
Result ImportGoodsLibrary(const QString& path, db::Connection& target);

// Opens the goods file at path for browsing into conn: a file without the
// three library tables is refused (conn stays null); the goods view
// v_Pub_CJB (goods with GroupCode and GroupName) is made when it lacks it.
Result OpenGoodsLibrary(const QString& path, std::unique_ptr<db::Connection>& conn);
