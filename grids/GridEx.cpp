#include "grids/GridEx.h"
#include "core/ErrorLog.h"
#include "core/ui/Language.h"
#include "core/SysDb.h"
#include "grids/GridDisp.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlTranslate.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

std::shared_ptr<clsGridDisp> definition(int gridType)
{
    if (!gGridDisp())
        return nullptr;
    return gGridDisp()->ByType(gridType);
}

// A number as QVariant::toString writes it (the shortest digits that read back
// as the same number; plain unless the exponent form is shorter, "e+05"),
// without the general number formatter.
QString numberText(double d)
{
    if (!std::isfinite(d) || d == 0)
        return QVariant(d).toString();
    char sci[32];
    const auto done = std::to_chars(sci, sci + sizeof sci, d, std::chars_format::scientific);
    if (done.ec != std::errc())
        return QVariant(d).toString();
    // sci: [-]d[.ddd]e(+|-)XX
    const char* p = sci;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    char digits[24];
    int n = 0;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            digits[n++] = *p;
    ++p;
    const bool expNegative = *p == '-';
    int x = 0;
    for (++p; p < done.ptr; ++p)
        x = x * 10 + (*p - '0');
    if (expNegative)
        x = -x;
    const int absX = x < 0 ? -x : x;
    const int expLen = n + (n > 1 ? 1 : 0) + 2 + (absX >= 100 ? 3 : 2);
    const int decLen = x >= n - 1 ? x + 1 : (x >= 0 ? n + 1 : n + 1 - x);
    char out[400];
    int k = 0;
    if (negative)
        out[k++] = '-';
    if (decLen <= expLen) {
        if (x < 0) {
            out[k++] = '0';
            out[k++] = '.';
            for (int z = 0; z < -x - 1; ++z)
                out[k++] = '0';
            for (int i = 0; i < n; ++i)
                out[k++] = digits[i];
        } else {
            for (int i = 0; i <= x || i < n; ++i) {
                if (i == x + 1)
                    out[k++] = '.';
                out[k++] = i < n ? digits[i] : '0';
            }
        }
    } else {
        out[k++] = digits[0];
        if (n > 1) {
            out[k++] = '.';
            for (int i = 1; i < n; ++i)
                out[k++] = digits[i];
        }
        out[k++] = 'e';
        out[k++] = expNegative ? '-' : '+';
        if (absX >= 100)
            out[k++] = char('0' + absX / 100);
        out[k++] = char('0' + absX / 10 % 10);
        out[k++] = char('0' + absX % 10);
    }
    return QString::fromLatin1(out, k);
}

// A whole number in decimal, as QString::number writes it.
QString wholeText(qlonglong v)
{
    char16_t buf[24];
    int k = 24;
    quint64 u = v < 0 ? quint64(0) - quint64(v) : quint64(v);
    do {
        buf[--k] = char16_t(u'0' + u % 10);
        u /= 10;
    } while (u);
    if (v < 0)
        buf[--k] = u'-';
    return QString(reinterpret_cast<const QChar*>(buf + k), 24 - k);
}

// A field's value as the grid shows it: dates "yyyy-MM-dd HH:mm:ss", truth
// values True/False, Null empty, anything else as its text.
QString fieldText(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::QString:
        return *static_cast<const QString*>(v.constData());
    case QMetaType::QDateTime:
        return db::sql::DateText(*static_cast<const QDateTime*>(v.constData()));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Int:
        return wholeText(*static_cast<const int*>(v.constData()));
    case QMetaType::LongLong:
        return wholeText(*static_cast<const qlonglong*>(v.constData()));
    case QMetaType::Double:
        return numberText(*static_cast<const double*>(v.constData()));
    default:
        return v.isNull() ? QString() : v.toString();
    }
}

QString colText(const QVariantMap& col, const char* name)
{
    return col.value(QString::fromLatin1(name)).toString();
}

} // namespace

void LoadGridDispCols(int gridType)
{
    auto def = definition(gridType);
    if (!def) {
        // A grid type outside the product's lists: read it on its own.
        if (!gGridDisp() || !gDbSys())
            return;
        db::RecordsetPtr rs = gDbSys()->OpenRecordset(QStringLiteral("Select * From GridList Where GridType=?"), {gridType});
        if (!rs || rs->Eof())
            return;
        def = std::make_shared<clsGridDisp>();
        for (int i = 0; i < rs->FieldCount(); ++i)
            def->List.insert(rs->FieldName(i), rs->Value(i));
        def->GridType = gridType;
        gGridDisp()->Add(def);
    }
    if (def->ColumnsLoaded || !gDbSys())
        return;
    db::RecordsetPtr rs =
        gDbSys()->OpenRecordset(QStringLiteral("Select * From GridDisp Where GridType=? Order By OrderNo"), {gridType});
    if (!rs)
        return;
    def->Cols.clear();
    for (; !rs->Eof(); rs->MoveNext()) {
        QVariantMap col;
        for (int i = 0; i < rs->FieldCount(); ++i)
            col.insert(rs->FieldName(i), rs->Value(i));
        def->Cols << col;
    }
    def->ColumnsLoaded = true;
}

bool GridInitByType(grid::GridModel* g, int gridType, bool caption, int /*flags*/)
{
    try {
        LoadGridDispCols(gridType);
        auto def = definition(gridType);
        if (!def)
            return false;
        g->SetRedraw(false);
        g->SetRows(1);
        g->SetFixedRows(1);
        g->SetCols(int(def->Cols.size()) + 1);
        g->SetFixedCols(1);
        g->SetColWidth(0, 270);
        g->SetRowHeightMin(300);
        g->SetTag(gridType);
        for (int i = 0; i < def->Cols.size(); ++i) {
            const QVariantMap& col = def->Cols.at(i);
            const int c = i + 1;
            g->SetColKey(c, colText(col, "Key"));
            const QString cap = colText(col, "Caption").isEmpty() ? colText(col, "Name") : colText(col, "Caption");
            if (caption)
                g->SetTextMatrix(0, c, cap);
            const int width = int(rt::Val(colText(col, "Width")));
            g->SetColWidth(c, width > 0 ? width : -1);
            const int type = int(rt::Val(colText(col, "DataType")));
            if (type > 0)
                g->SetColDataType(c, type);
            g->SetColAlignment(c, int(rt::Val(colText(col, "Alignment"))));
            g->SetColFormat(c, colText(col, "Format"));
            g->SetColHidden(c, rt::StrToBool(colText(col, "IsHidden")));
        }
        g->SetRedraw(true);
        SetFormLanguage(g, g->objectName() + QString::number(gridType), QStringLiteral("网格设置") + QString::number(gridType));
        return true;
    } catch (const std::exception& e) {
        g->SetRedraw(true);
        rt::Err().Set(e);
        WriteErrorLog("mdlGridEx", QStringLiteral("GridInitByType"), QString::number(gridType), rt::Err().Description);
        return false;
    }
}

void LoadGridByRs(grid::GridModel* g, db::Recordset* rs, bool rowData)
{
    const int fields = rs->FieldCount();
    std::vector<int> target(size_t(fields), -1);
    std::vector<char> checkCol(size_t(g->Cols()), 0);
    int idField = -1;
    int width = 0; // texts per row: up to the last grid column filled
    for (int i = 0; i < fields; ++i) {
        const int c = g->ColIndex(rs->FieldName(i));
        target[size_t(i)] = c;
        if (c >= 0) {
            width = std::max(width, c + 1);
            checkCol[size_t(c)] = g->ColDataType(c) == grid::dtBoolean;
        }
        if (rowData && rs->FieldName(i).compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
            idField = i;
    }
    g->SetRedraw(false);
    // The rows from the current record to the last, made at once; trimmed to
    // those filled should the set stop early.
    const int first = g->Rows();
    const int count = rs->Eof() ? 0 : rs->RecordCount() - std::max(rs->AbsolutePosition(), 1) + 1;
    g->SetRows(first + std::max(count, 0));
    struct Trim {
        grid::GridModel* g;
        int end;
        ~Trim()
        {
            if (g->Rows() > end)
                g->SetRows(end);
        }
    } trim{g, first};
    for (int r = first; !rs->Eof(); rs->MoveNext(), ++r) {
        if (r >= g->Rows())
            g->SetRows(r + 1);
        trim.end = r + 1;
        std::vector<QString> texts(static_cast<size_t>(width));
        for (int i = 0; i < fields; ++i) {
            const int c = target[size_t(i)];
            if (c < 0)
                continue;
            // A date still in its stored form is shown as it is.
            const QVariant& v = rs->ListValue(i);
            QString text = fieldText(v);
            if (checkCol[size_t(c)] && v.typeId() != QMetaType::Bool)
                text = rt::StrToBool(text) ? QStringLiteral("True") : QStringLiteral("False");
            texts[size_t(c)] = std::move(text);
        }
        g->SetRowTexts(r, std::move(texts));
        if (idField >= 0)
            g->SetRowData(r, rs->Value(idField));
    }
    g->SetRedraw(true);
}

bool LoadGridBySQL(grid::GridModel* g, db::Connection* c, const QString& sql, bool clear, int /*flags*/, bool rowData)
{
    try {
        if (!c)
            rt::Raise(rt::errObjectNotSet);
        db::RecordsetPtr rs = c->OpenRecordset(sql);
        if (!rs)
            rt::Raise(rt::errDatabase, c->LastError());
        if (clear)
            g->SetRows(g->FixedRows());
        LoadGridByRs(g, rs.get(), rowData);
        return true;
    } catch (const std::exception& e) {
        g->SetRedraw(true);
        rt::Err().Set(e);
        WriteErrorLog("mdlGridEx", QStringLiteral("LoadGridBySQL"), sql, rt::Err().Description);
        return false;
    }
}

void GridSaveColWidth(grid::GridModel* g, int gridType)
{
    db::Connection* sys = gDbSys();
    if (!sys || gridType == 0)
        return;
    try {
        // All widths or none.
        db::Transaction t(*sys);
        for (int c = g->FixedCols(); c < g->Cols(); ++c) {
            const QString key = g->ColKey(c);
            if (key.isEmpty())
                continue;
            if (!sys->Execute(QStringLiteral("Update GridDisp Set Width=? Where GridType=? And [Key]=?"),
                              QVariantList{g->ColWidth(c), gridType, key}))
                rt::Raise(rt::errDatabase, sys->LastError());
        }
        if (!t.Commit())
            rt::Raise(rt::errDatabase, sys->LastError());
        if (auto def = definition(gridType))
            def->ColumnsLoaded = false; // read again with the new widths
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlGridEx", QStringLiteral("GridSaveColWidth"), QString::number(gridType), rt::Err().Description);
    }
}

int GridInsertRow(grid::GridModel* g, bool after)
{
    int r = g->Row();
    if (r < g->FixedRows())
        r = g->FixedRows();
    else if (after)
        ++r;
    if (r > g->Rows())
        r = g->Rows();
    g->AddItem(QString(), r);
    g->SetRow(r);
    return r;
}

// The selected data rows, top first: the rows marked selected, else the
// range between the current row and the selection's other end.
static std::vector<int> SelectedDataRows(grid::GridModel* g)
{
    std::vector<int> rows;
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
        if (g->IsSelected(r))
            rows.push_back(r);
    if (rows.empty() && g->Row() >= g->FixedRows() && g->Row() < g->Rows()) {
        const int lo = std::min(g->Row(), std::max(g->RowSel(), g->FixedRows()));
        const int hi = std::max(g->Row(), std::min(g->RowSel(), g->Rows() - 1));
        for (int r = lo; r <= hi; ++r)
            rows.push_back(r);
    }
    return rows;
}

bool GridDelSelRows(grid::GridModel* g, const QString& title, int textCol)
{
    const std::vector<int> rows = SelectedDataRows(g);
    if (rows.empty()) {
        ui::MsgBox(QStringLiteral("请选定要删除的行！"), ui::vbExclamation, title);
        return false;
    }
    QString text = QStringLiteral("删除下列行：");
    const size_t shown = std::min<size_t>(rows.size(), 5);
    for (size_t i = 0; i < shown; ++i) {
        const int r = rows[i];
        QString line;
        if (textCol > 0 && textCol < g->Cols()) {
            line = g->TextMatrix(r, textCol);
        } else {
            QStringList cells;
            for (int c = g->FixedCols(); c < g->Cols(); ++c)
                cells << g->TextMatrix(r, c);
            line = cells.join(QLatin1Char(' '));
        }
        text += QLatin1Char('\r') + line;
    }
    if (rows.size() > shown)
        text += QStringLiteral("\r...");
    if (ui::MsgBox(text, ui::vbYesNo | ui::vbQuestion, title) != ui::vbYes)
        return false;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        g->RemoveItem(*it);
    return true;
}

bool GridDelFromDB(grid::GridModel* g, db::Connection* c, const QString& table, bool noSysCheck, bool, int)
{
    const std::vector<int> rows = SelectedDataRows(g);
    if (rows.empty()) {
        ui::MsgBox(QStringLiteral("没有选中行，无法删除!"), ui::vbExclamation);
        return false;
    }
    QString text = QStringLiteral("是否删除下列行？删除后数据将不可恢复：");
    for (int r : rows) {
        QStringList cells;
        for (int col = g->FixedCols(); col < g->Cols(); ++col)
            if (!g->ColHidden(col))
                cells << g->TextMatrix(r, col);
        text += QLatin1Char('\r') + cells.join(QLatin1Char(' '));
    }
    if (ui::MsgBox(text, ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
        return false;
    const int sysCol = g->ColIndex(QStringLiteral("IsSys"));
    const int idCol = g->ColIndex(QStringLiteral("ID"));
    if (!noSysCheck && sysCol >= 0)
        for (int r : rows) {
            const QString cell = g->TextMatrix(r, sysCol).trimmed();
            bool isSys = false;
            try {
                isSys = !cell.isEmpty() && rt::CBool(cell);
            } catch (...) {
                rt::Err().Clear();
            }
            if (isSys) {
                ui::MsgBox(QStringLiteral("不能删除系统初始化数据！"), ui::vbExclamation);
                return false;
            }
        }
    if (!c || idCol < 0)
        return false;
    {
        db::Transaction tx(*c);
        const QString sql = QStringLiteral("Delete From ") + table + QStringLiteral(" Where ID =?");
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            bool ok = false;
            const qint64 id = g->TextMatrix(*it, idCol).trimmed().toLongLong(&ok);
            if (!ok)
                continue;
            if (!c->Execute(sql, {QVariant(id)}, 600)) {
                const QString why = c->LastError();
                WriteErrorLog("mdlGrid", QStringLiteral("GridDelFromDB"), sql, why);
                ui::MsgBox(QStringLiteral("删除失败：") + why, ui::vbExclamation);
                return false;
            }
        }
        if (!tx.Commit()) {
            ui::MsgBox(QStringLiteral("删除失败：") + c->LastError(), ui::vbExclamation);
            return false;
        }
    }
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        g->RemoveItem(*it);
    ui::MainShell().ProgressOn(QStringLiteral("正在更新 序号"));
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
        if (g->FixedCols() > 0)
            g->SetTextMatrix(r, 0, QString::number(r - g->FixedRows() + 1));
    ui::MainShell().ProgressOff();
    return true;
}
