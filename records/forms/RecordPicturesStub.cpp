// Stand-in of the record pictures until they are built: the list shows the
// rows it is given, every operation on them tells the operator that the
// pictures are not built yet.
#include "records/forms/RecordPictures.h"
#include "core/NotBuilt.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/listview/ListViewModel.h"
#include <QFileInfo>
#include <QString>
#include <QTextBrowser>

namespace {
const QString kCaption = QStringLiteral("图片附件");
}

void LoadListViewPic(listview::ListViewModel& list, db::Recordset* rs)
{
    // Clearing comes before the null check, so a missing record set still empties the list.
    list.ListItems().Clear();
    if (!rs)
        return;
    const QString tag = list.Tag().toString();
    // Reading starts at the record set's current row and leaves it at the end; a caller that needs
    // the rows again must move it back itself.
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString id = rs->Text(QStringLiteral("ID"));
        const QString path = rs->HasField(QStringLiteral("FilePath")) ? rs->Text(QStringLiteral("FilePath")) : QString();
        QString name = rs->HasField(QStringLiteral("FileName")) ? rs->Text(QStringLiteral("FileName")) : QString();
        // A row without a shown name, or a table without that field, falls back to the file's base
        // name: "a/b/photo.1.jpg" gives "photo.1".
        if (name.isEmpty())
            name = QFileInfo(path).completeBaseName();
        // Row 12 in a list tagged "A" gets the key "12KA"; the letter after the digits lets the
        // row ID be read back from the front of the key.
        const QString key = id + QLatin1Char('K') + tag;
        // A row ID met twice keeps its first item, so the same key is not added again.
        if (list.ListItems().Exists(key))
            continue;
        list.ListItems().Add(0, key, name).SetTag(path);
    }
}

int ListViewAddPic(listview::ListViewModel&, db::Connection&, const QString&, long, long, const QString&)
{
    ShowNotBuilt(kCaption);
    return 0;
}

bool ListViewReNamePic(listview::ListViewModel&, db::Connection&, const QString&)
{
    ShowNotBuilt(kCaption);
    return false;
}

bool ListViewDelPic(listview::ListViewModel&, db::Connection&, const QString&)
{
    ShowNotBuilt(kCaption);
    return false;
}

bool ListViewOpenPic(listview::ListViewModel&, db::Connection&, const QString&)
{
    ShowNotBuilt(kCaption);
    return false;
}

bool SetObjPhoto(forms::PictureBox*, db::Connection&, const QString&, long)
{
    ShowNotBuilt(kCaption);
    return false;
}

void LoadHttpPic(QTextBrowser* browser, grid::GridModel* g, db::Recordset*)
{
    // Shrinking the grid to its fixed rows drops the data rows and keeps the headings.
    if (g)
        g->SetRows(g->FixedRows());
    if (browser)
        browser->clear();
}
