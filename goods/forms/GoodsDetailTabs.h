#pragma once
// The detail tabs of the goods form: for the current goods its stock per
// warehouse (grid type 21, limits written at once for every goods selected
// in the list), its price rows (22, each cell written at once), its bill of
// materials (154, edited in memory and written by 保存, with its maker and
// audit state, 审核/反审 and the print through the preview) and the tab
// "进出信息", which shows nothing; beside them the picture pane "图片信息"
// with the goods' pictures (Pub_CJImg).
//
// The host (the goods form) calls ShowGoods with the codes of the selected
// goods, the current one first, on every selection change; goods picked for
// the bill of materials by a second goods form come in through InsertMtlBom.
// Rights are tested against the host's permission object (SetMsgID; 0 passes
// every test): without right 6 the bill-of-materials tab is hidden, without
// right 3 the grids and the bill tool bar are disabled, 5 audits, 7 prints.
//
// The tabs read the database the host names (SetDatabase): the account set,
// or a goods file the host browses. A goods file holds no stock and no
// pictures, so those stay empty; its price rows are read and written in the
// file, its bills of materials are shown but not changed (their checks and
// the audit belong to the account set).
//
// Date cells (the days a price row is valid) edit with the grid's date
// editor and store only a day of the calendar between 1900-01-01 and
// 2099-12-31; another text is refused with the reason and the cell keeps
// its value.
#include "goods/line/clsMtl.h"
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class Session;
class QLabel;
namespace db { class Connection; }
class QLineEdit;
namespace grid { class GridModel; class GridView; }
namespace cmdbars { class Toolbar; class ToolbarButton; class ButtonMenu; }
namespace panes { class TabModel; class TabControl; }
namespace listview { class ListViewModel; }

class GoodsDetailTabs : public QWidget {
    Q_OBJECT
public:
    enum Tab : int { tabStock = 0, tabPrice = 1, tabBom = 2, tabIO = 3 };

    GoodsDetailTabs(Session& session, QWidget* parent = nullptr);
    ~GoodsDetailTabs() override;

    // The permission object of the host; the tabs follow its rights at once.
    void SetMsgID(long msgID);
    // Bill-of-materials mode: only the bill of materials is shown.
    void SetBomMode(bool on);
    // Hides the bill-of-materials tab (the product switch that turns bills of
    // materials off).
    void SetNoBom(bool on);
    // The database the tabs read, asked at each load and edit (null answer:
    // nothing is shown); without one, the session's account set.
    void SetDatabase(std::function<db::Connection*()> database);
    db::Connection* Database() const;
    // True while the database is not the session's account set (a goods file).
    bool BrowsingFile() const;

    // Shows the details of the first code; the others are the rest of the
    // selection, which a stock limit is written for as well. An empty list
    // or an unknown code shows nothing.
    void ShowGoods(const QStringList& codes);
    // Loads the tab again for the goods shown (after a stock recompute).
    void Reload();

    int CurrentTab() const;
    void SetCurrentTab(int tab);
    // The current tab kept under the host window's name followed by
    // "TabPropCurTab" (default 0): read at the host's load, written at its
    // unload.
    void LoadTabSetting(const QString& formName);
    void SaveTabSetting(const QString& formName) const;

    // A goods picked for the bill of materials: appended as a component
    // (amount 1) unless it is the product or already a component, which is
    // told and refused. False when refused or nothing is shown.
    bool InsertMtlBom(const clsMtl& goods);

    // The commands of the bill-of-materials tool bar, as its buttons run them.
    bool SaveBom();
    void Audit(int kind);
    void PrintPreview(int kind, int direct);

    // What the tabs show, for the host and the tests.
    grid::GridModel* Grid(int tab) const;
    grid::GridView* View(int tab) const;
    panes::TabModel* Tabs() const { return m_tabs; }
    cmdbars::Toolbar* BomToolbar() const { return m_tbrProp; }
    cmdbars::Toolbar* PictureToolbar() const { return m_tbrPropEx; }
    listview::ListViewModel* Pictures() const { return m_pictures; }
    const clsMtl* Goods() const { return m_goods.get(); }
    QString FlagText() const;
    QString BillManText() const;
    QString AuthManText() const;

signals:
    // 查找 of the component picker: the host opens a second goods form as
    // picker, whose goods come back through InsertMtlBom.
    void BomPickRequested();

private:
    void Build();
    void ApplyRights();
    void LoadProp(int tab);
    void LoadStock();
    void LoadPrices();
    void LoadBom();
    void LoadPictures();
    void ShowAudit();
    bool Audited() const;
    bool RefuseComponent(const QString& code, int row, const QString& retry);
    bool RefuseFileBom() const;
    bool RefuseDateCell(grid::GridModel& g, int col);
    void PickComponent(int row);

    void TabSwitch(int oldTab, int newTab, bool& cancel);
    void StockBeforeEdit(int row, int col, bool& cancel);
    void StockValidate(int row, int col, bool& cancel);
    void PriceBeforeEdit(int row, int col, bool& cancel);
    void PriceValidate(int row, int col, bool& cancel);
    void BomValidate(int row, int col, bool& cancel);
    void BomButtonClick(cmdbars::ToolbarButton* button);
    void BomMenuClick(cmdbars::ButtonMenu* menu);
    void PictureButtonClick(cmdbars::ToolbarButton* button);

    Session& m_session;
    std::function<db::Connection*()> m_database;
    long m_msgID = 0;
    bool m_bomMode = false;
    bool m_noBom = false;
    QStringList m_codes;
    std::shared_ptr<clsMtl> m_goods; // the goods shown, as its Pub_CJB row holds it
    int m_loadedGridType = 0;
    QString m_rptName;

    panes::TabModel* m_tabs = nullptr;
    panes::TabControl* m_tabView = nullptr;
    grid::GridModel* m_grids[3] = {};
    grid::GridView* m_views[3] = {};
    cmdbars::Toolbar* m_tbrProp = nullptr;
    cmdbars::Toolbar* m_tbrPropEx = nullptr;
    listview::ListViewModel* m_pictures = nullptr;
    QLabel* m_lblFlag = nullptr;
    QLineEdit* m_txtBillMan = nullptr;
    QLineEdit* m_txtBillDate = nullptr;
    QLineEdit* m_txtAuthMan = nullptr;
    QLineEdit* m_txtAuthDate = nullptr;
};
