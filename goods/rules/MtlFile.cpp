#include "goods/rules/MtlFile.h"

#include "core/ErrorLog.h"
#include "core/FileDialogs.h"
#include "core/System.h"
#include "goods/line/MtlGrid.h"
#include "goods/line/clsMtl.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseFiles.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPair>
#include <vector>

namespace {

const QString kPriceTable = QStringLiteral("Pub_CJPrice");

QString fileText(const QString& path)
{
    return QStringLiteral("文件[") + QDir::toNativeSeparators(path) + QStringLiteral("]");
}

// The goods line of a data row when it is a line of the bill: a row without
// a line, or with the empty line the grid hangs on the row the next goods is
// typed into (no code, no name, as the bill's save passes it over), has none.
clsMtlPtr billLine(const grid::GridModel& g, int r)
{
    clsMtlPtr line = RowMtl(g, r);
    if (line && line->Code.isEmpty() && line->Name.isEmpty())
        return nullptr;
    return line;
}

// The goods lines of the bill's rows, in row order.
std::vector<clsMtlPtr> gridLines(const grid::GridModel& g)
{
    std::vector<clsMtlPtr> lines;
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        if (clsMtlPtr line = billLine(g, r))
            lines.push_back(line);
    return lines;
}

using PriceKey = QPair<QString, QString>; // (goods code, unit)

PriceKey keyOf(const clsMtl& line) { return {line.Code, line.Unit}; }

// A price-list row as the import uses it: the line loaded from the row, and
// the row's tax-inclusive price.
struct HeldPrice {
    clsMtlPtr line;
    double price = 0;
};

} // namespace

QString MtlTemplatePath()
{
    return DataRoot() + QStringLiteral("/Data/vqMtl.mtl");
}

Result OpenMtlFile(const QString& path, bool create, std::unique_ptr<db::Connection>& conn, const QString& password)
{
    Q_UNUSED(password); // goods files carry no password
    conn.reset();
    if (path.trimmed().isEmpty())
        return Result::Fail(QStringLiteral("没有指定商品文件"));
    bool copied = false;
    if (!QFileInfo::exists(path)) {
        if (!create)
            return Result::Fail(fileText(path) + QStringLiteral("不存在"));
        const QString tmpl = MtlTemplatePath();
        if (!QFileInfo::exists(tmpl))
            return Result::Fail(QStringLiteral("商品文件模板[") + QDir::toNativeSeparators(tmpl) + QStringLiteral("]不存在"));
        db::RemoveOrphanSideFiles(path);
        const QString why = db::CopyDatabaseFile(tmpl, path);
        if (!why.isEmpty())
            return Result::Fail(fileText(path) + QStringLiteral("无法写入：") + why);
        // The template may ship read-only; the copy is the operator's file.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        copied = true;
    }
    auto c = std::make_unique<db::Connection>();
    c->SetKind(db::KindFile);
    c->SetSource(path);
    if (!c->Open()) {
        const QString why = c->LastError();
        c.reset();
        if (copied)
            db::RemoveDatabaseFile(path);
        return Result::Fail(fileText(path) + QStringLiteral("无法打开：") + why);
    }
    conn = std::move(c);
    return Result::Ok();
}

Result ExportPriceList(const grid::GridModel& g, const QString& path)
{
    const std::vector<clsMtlPtr> lines = gridLines(g);
    const bool existed = QFileInfo::exists(path);
    std::unique_ptr<db::Connection> c;
    if (Result r = OpenMtlFile(path, true, c); !r)
        return r;
    QString why;
    try {
        db::Transaction tx(*c);
        if (!c->Execute(QStringLiteral("Delete From ") + kPriceTable)) {
            why = c->LastError();
        } else if (db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From ") + kPriceTable); !rs) {
            why = c->LastError();
        } else {
            for (const clsMtlPtr& line : lines) {
                rs->AddNew();
                if (const int lost = line->Serial(false, *rs); lost != 0) {
                    rs->CancelUpdate();
                    why = QStringLiteral("商品[%1]有%2个字段无法保存").arg(line->Code, QString::number(lost));
                    break;
                }
                rs->Update();
            }
            rs->Close();
            if (why.isEmpty() && !tx.Commit())
                why = c->LastError();
        }
    } catch (const rt::Error& e) {
        why = e.description();
    } catch (const std::exception& e) {
        why = QString::fromUtf8(e.what());
    }
    c->Close();
    c.reset();
    if (why.isEmpty())
        return Result::Ok();
    if (!existed)
        db::RemoveDatabaseFile(path); // nothing of a failed export is left behind
    return Result::Fail(why);
}

Result ImportPriceList(grid::GridModel& g, const QString& path)
{
    QHash<PriceKey, HeldPrice> held;
    {
        std::unique_ptr<db::Connection> c;
        if (Result r = OpenMtlFile(path, false, c); !r)
            return r;
        QString why;
        try {
            db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From ") + kPriceTable);
            if (!rs) {
                why = c->LastError();
            } else {
                const bool hasPrice = rs->HasField(QStringLiteral("Price"));
                for (; !rs->Eof(); rs->MoveNext()) {
                    auto line = std::make_shared<clsMtl>();
                    line->Serial(true, *rs);
                    const PriceKey key = keyOf(*line);
                    if (held.contains(key))
                        continue; // the first row of a key counts
                    // The file's own tax-inclusive price; a row without one
                    // gives the price its deal price and tax rate make.
                    const double price = hasPrice && !rs->IsNull(QStringLiteral("Price"))
                        ? rt::Val(rs->Text(QStringLiteral("Price")))
                        : line->Price();
                    held.insert(key, HeldPrice{line, price});
                }
                rs->Close();
            }
        } catch (const rt::Error& e) {
            why = e.description();
        } catch (const std::exception& e) {
            why = QString::fromUtf8(e.what());
        }
        c->Close();
        if (!why.isEmpty())
            return Result::Fail(why);
    }
    auto applyPrice = [](clsMtl& line, const HeldPrice& p) {
        line.CostPrice = p.line->CostPrice;
        line.SalePrice = p.line->SalePrice;
        line.SetCJPrice(p.line->CJPrice());
        line.UpdatePrice(p.price);
    };
    // The file is read; the prices are tried on copies first, so that a line
    // whose price chain fails (a tax rate of -100) leaves every line as it was.
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        const clsMtlPtr line = billLine(g, r);
        if (!line)
            continue;
        if (const auto it = held.constFind(keyOf(*line)); it != held.constEnd()) {
            try {
                applyPrice(*line->Clone(), *it);
            } catch (const rt::Error& e) {
                return Result::Fail(QStringLiteral("商品[%1]的单价无法计算：").arg(line->Code) + e.description(), e.number());
            }
        }
    }
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        const clsMtlPtr line = billLine(g, r);
        if (!line)
            continue;
        if (const auto it = held.constFind(keyOf(*line)); it != held.constEnd())
            applyPrice(*line, *it);
        UpdateTailGridByRow(g, r);
    }
    return Result::Ok();
}

bool LoadProp(grid::GridModel& g, int mode)
{
    const bool import = mode == 1;
    const QString path = import ? ShowOpenFileDlg(QString(), QStringLiteral("mtl"))
                                : ShowSaveFileDlg(QString(), QStringLiteral("mtl"));
    if (path.isEmpty())
        return false; // cancelled
    Result r;
    try {
        r = import ? ImportPriceList(g, path) : ExportPriceList(g, path);
    } catch (const rt::Error& e) {
        r = Result::Fail(e.description(), e.number());
    } catch (const std::exception& e) {
        r = Result::Fail(QString::fromUtf8(e.what()));
    }
    if (r) {
        ui::MsgBox(import ? QStringLiteral("已经成功导入！") : QStringLiteral("已经成功导出！"), ui::vbExclamation);
        return import;
    }
    WriteErrorLog("mdlMtl", QStringLiteral("LoadProp"), QDir::toNativeSeparators(path), r.reason);
    ui::MsgBox((import ? QStringLiteral("导入失败，没有导入任何单价！") : QStringLiteral("导出失败，没有导出任何单价！"))
                   + QStringLiteral("\r\n") + r.reason,
               ui::vbExclamation);
    return false;
}
