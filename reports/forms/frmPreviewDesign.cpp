// The design tab of the print preview: its three tool bars and the template
// editing commands they run on the template sheet through the designer view.
#include "core/ErrorLog.h"
#include "core/FileDialogs.h"
#include "core/Settings.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/panes/TabControl.h"
#include "platform/report/SheetDesigner.h"
#include "platform/report/SheetDesignerIconTable.h"
#include "platform/report/ExcelFiles.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/IconTheme.h"
#include "platform/ui/ImageList.h"
#include "reports/RptTemplate.h"
#include "reports/forms/frmPreview.h"
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace {

// The pictures of the design bars, by key (SheetDesignerIconTable.h).
ui::ImageList& designIcons()
{
    // Built on the first call and then shared by later calls. The list is held through a pointer
    // and not deleted here, so the bars that are given its address can go on using it until the
    // program ends.
    static ui::ImageList* list = [] {
        auto* l = new ui::ImageList(QStringLiteral("imlDesignIcons"));
        for (const designicons::Entry& e : designicons::kTable) {
            const QIcon icon = ui::ThemeIcon(QString::fromLatin1(e.icon));
            // An icon the theme does not have is left out. HasKey then answers false for its key,
            // and addButtons leaves that button without a picture.
            if (!icon.isNull())
                l->Add(icon, QString::fromLatin1(e.key));
        }
        return l;
    }();
    return *list;
}

// One button of a design bar. The key is both the picture key and the string the click handlers
// compare, so a new button needs a row here and a branch in its handler. Separators have an empty
// key and tip.
struct ButtonDef {
    const char* key;
    const char16_t* tip;
    int style;
};

using cmdbars::tbrCheck;
using cmdbars::tbrDefault;
using cmdbars::tbrDropdown;
using cmdbars::tbrSeparator;

// The rows stand in the order the buttons are added. SetUpDesignBars looks up "DrawLine" and
// "ClearCellBorder" by key to fill their menus, and FollowDesignCell looks up the format buttons.
// A renamed key must change there too, including the space in keys such as "Horz Left".
const ButtonDef kToolBar[] = {
    {"New", u"新报表", tbrDefault},
    {"Open", u"打开", tbrDefault},
    {"Save", u"保存", tbrDefault},
    {"SaveAs", u"另存为", tbrDefault},
    {"", u"", tbrSeparator},
    {"PrintPreview", u"打印预览", tbrDefault},
    {"Print", u"打印", tbrDefault},
    {"PrintPaperSet", u"页面设置", tbrDefault},
    {"PrintSet", u"打印设置", tbrDefault},
    {"", u"", tbrSeparator},
    {"Cut", u"剪切", tbrDefault},
    {"Copy", u"拷贝", tbrDefault},
    {"Paste", u"粘贴", tbrDefault},
    {"", u"", tbrSeparator},
    {"Bold", u"粗体", tbrCheck},
    {"Italic", u"斜体", tbrCheck},
    {"Underline", u"下划线", tbrCheck},
    {"AutoWrap", u"设置文字自动换行", tbrCheck},
    {"", u"", tbrSeparator},
    {"Horz Left", u"居左", tbrCheck},
    {"Horz Center", u"横向居中", tbrCheck},
    {"Horz Right", u"居右", tbrCheck},
    {"Vert Top", u"居上", tbrCheck},
    {"Vert Center", u"纵向居中", tbrCheck},
    {"Vert Bottom", u"居下", tbrCheck},
    {"", u"", tbrSeparator},
    {"Line Style", u"线型设置", tbrDefault},
    {"SlashLine", u"斜线设置", tbrDefault},
    {"ClearCellBorder", u"清除画线", tbrDropdown},
    {"DrawLine", u"画边框线", tbrDropdown},
    {"", u"", tbrSeparator},
    {"ChartWizard", u"图表向导", tbrDefault},
};

// "Format" gets its menu in SetUpDesignBars and "SetRowLabel" is pressed or released by
// FollowDesignCell, so both keys are used outside the click handler as well.
const ButtonDef kRptEx[] = {
    {"cell combination", u"单元组合", tbrDefault},
    {"cell uncombination", u"单元取消组合", tbrDefault},
    {"insert cell", u"插入单元格", tbrDefault},
    {"insert row", u"前插行", tbrDefault},
    {"insert col", u"前插列", tbrDefault},
    {"ClearCell", u"清除单元", tbrDefault},
    {"DeleteCell", u"删除单元", tbrDefault},
    {"DeleteRow", u"删除行", tbrDefault},
    {"DeleteCol", u"删除列", tbrDefault},
    {"", u"", tbrSeparator},
    {"cell backcolor", u"单元背景色", tbrDefault},
    {"text color", u"字体颜色", tbrDefault},
    {"Sum", u"求和", tbrDefault},
    {"function", u"函数列表", tbrDefault},
    {"CellSet", u"单元设置", tbrDefault},
    {"databasewizard", u"数据库向导", tbrDefault},
    {"OnSetCellUserStringValue", u"设置用户自定义字符串", tbrDefault},
    {"Format", u"报表设置", tbrDropdown},
    {"SetRowLabel", u"设置固定行表头", tbrCheck},
};

// Border kinds by menu position (kind = position - 1).
const char16_t* const kDrawItems[] = {u"画所有线", u"外框线", u"上表格线", u"下表格线", u"左表格线", u"右表格线",
                                      u"上下框线", u"左右框线", u"内框线", u"横框线", u"竖框线"};
// Must keep the order and length of kDrawItems: one loop fills both menus, and the position alone
// tells the designer which border is meant.
const char16_t* const kClearItems[] = {u"所有表线", u"外框线", u"上表格线", u"下表格线", u"左表格线", u"右表格线",
                                       u"上下框线", u"左右框线", u"内框线", u"横框线", u"竖框线"};

// One entry of a drop-down menu on the third bar. The key selects the command, so entries can be
// reordered freely, unlike the border menus, which go by position.
struct MenuDef {
    const char* key;
    const char16_t* text;
};

// "databasewizard", "PrintPaperSet" and "PrintSet" also occur as button keys on the other two
// bars. The handlers are separate, so a change to one of these commands has to be made in each.
const MenuDef kCommonItems[] = {
    {"databasewizard", u"设置取数向导"},
    {"PrintPaperSet", u"页面设置"},
    {"PrintSet", u"打印设置"},
    {"SetOnePrintPageDetailZoneRows", u"设置每页打印行数"},
    {"SetMinRows", u"设置每页打印最少记录数"},
    {"SetPageFooterRows", u"设置打印页脚行数"},
    {"SetPagePreFooterRows", u"设置打印页前脚行数"},
    {"InsertImageFile", u"插入图片"},
    {"InsertImageFileCell", u"插入图片到单元格"},
    {"SetCellFinanceHeadType", u"设置财务表头"},
    {"SetCellFinanceType", u"设置财务表览"},
    {"SetCellNormalType", u"删除财务类型"},
};

const MenuDef kFuncItems[] = {
    {"OnFunctionList", u"公式向导"},
    {"SumVert", u"纵向求和"},
    {"FieldPageCount", u"设置分页小计"},
    {"PAGE", u"设置打印页码"},
    {"Now", u"设置打印时间"},
};

// The index in this list is what DrawBorder receives as the line style, from 0 for the first entry
// to 6 for the last. Reordering the texts would change the lines that are drawn.
const char16_t* const kLineStyles[] = {u"细线", u"中线", u"粗线", u"点线", u"虚线", u"点划线", u"点点划线"};

// The array is taken by reference so that its length is deduced, and a table can grow without a
// count to maintain.
template <size_t N>
void addButtons(cmdbars::Toolbar* bar, const ButtonDef (&defs)[N])
{
    for (const ButtonDef& d : defs) {
        const QString key = QString::fromLatin1(d.key);
        const QString tip = QString::fromUtf16(d.tip);
        cmdbars::ToolbarButton* b = bar->Buttons().Add(0, key, tip, d.style);
        b->SetToolTipText(tip);
        // Separators have an empty key and are skipped here, as is a key for which no picture was
        // loaded.
        if (!key.isEmpty() && designIcons().HasKey(key))
            b->SetImage(key);
    }
}

cmdbars::ToolbarView* barView(cmdbars::Toolbar* bar, QWidget* parent, Qt::ToolButtonStyle style)
{
    // The view is also the context object of the connection below, so the handler that captures it
    // is disconnected when the view is destroyed.
    auto* view = new cmdbars::ToolbarView(bar, parent);
    view->setToolButtonStyle(style);
    view->Refresh();
    // A drop-down button has no command of its own: a click on it opens its menu.
    QObject::connect(bar, &cmdbars::Toolbar::ButtonClick, view, [view](cmdbars::ToolbarButton* b) {
        if (!b || b->Style() != cmdbars::tbrDropdown)
            return;
        QAction* a = view->actionFor(b);
        QWidget* w = a ? view->widgetForAction(a) : nullptr;
        // The menu needs a visible button to hang from. It opens at the button's lower left
        // corner: for a button 24 pixels high, that is point (0, 24) of the button, mapped to the
        // screen.
        if (a && a->menu() && w && w->isVisible())
            a->menu()->popup(w->mapToGlobal(QPoint(0, w->height())));
    });
    return view;
}

// The key of a message and its text as the page-row input boxes show them.
struct PageRowsBox {
    // The key is one of the kCommonItems keys, which is how DesignPageRows finds the texts for the
    // entry that was clicked.
    const char* key;
    const char16_t* title;
    const char16_t* prompt;
};

// The prompts explain how rows are counted, from the bottom of the report. With 20 rows, 2 footer
// rows and 2 pre-footer rows, the footer is rows 19 and 20 and the pre-footer rows 17 and 18. A
// detail count of 0 leaves the paging to the default.
const PageRowsBox kPageRows[] = {
    {"SetOnePrintPageDetailZoneRows", u"设置每页打印的行数",
     u"说明：打印时每页显示的行数,不包括表头和表尾页脚、页前脚的行数(如果为0行,则表示没有设置每页打印的行数,系统按缺省进行分页)。 请输入每页打印的行数："},
    {"SetPageFooterRows", u"设置打印页脚行数",
     u"说明：页脚的行从报表最后一行向上算起。   如:报表共有20行,设置页脚行数是2行,则属于页脚的是第19,20行。                 请输入设置为打印页脚行数："},
    {"SetPagePreFooterRows", u"设置打印页前脚行数",
     u"说明：页前脚的行是从报表页脚前一行开始向上算起,如果没有页脚,则从最后一行开始。 如:报表共有20行,设置的页脚行数是0行,设置的页前脚是2行,则属于页前脚的是第19,20行，如:报表共有20行,设置的页脚行数是2行,设置的页前脚是2行,则属于页脚的是第19,20行,属于页前脚的是第17,18行。         请输入设置为打印页前脚行数："},
};

} // namespace

// ---- set-up

void frmPreview::SetUpDesignBars()
{
    // Works in a fixed order: the bars and their pictures, then the buttons, then the menus that
    // hang on those buttons, then the views on the page, and last the signals. FollowDesignCell
    // tests tbToolBar for null because it can be asked before this has run.
    tbToolBar = new cmdbars::Toolbar(QStringLiteral("tbToolBar"), this);
    tbRptEx = new cmdbars::Toolbar(QStringLiteral("tbRptEx"), this);
    tbToolBarEx = new cmdbars::Toolbar(QStringLiteral("tbToolBarEx"), this);
    tbToolBar->SetImageList(&designIcons());
    tbRptEx->SetImageList(&designIcons());
    // The image lists are attached before this because addButtons gives each button its picture by
    // key.
    addButtons(tbToolBar, kToolBar);
    addButtons(tbRptEx, kRptEx);
    {
        auto& draw = tbToolBar->Buttons().Item(QStringLiteral("DrawLine"))->ButtonMenus();
        auto& clear = tbToolBar->Buttons().Item(QStringLiteral("ClearCellBorder"))->ButtonMenus();
        // The bound is the length of kDrawItems and kClearItems, and a new border kind has to
        // raise it. Entry i = 0 becomes "Draw0" and "Clear0" at menu position 1, which is why the
        // menu handler subtracts 1.
        for (int i = 0; i < 11; ++i) {
            draw.Add(0, QStringLiteral("Draw%1").arg(i), QString::fromUtf16(kDrawItems[i]));
            clear.Add(0, QStringLiteral("Clear%1").arg(i), QString::fromUtf16(kClearItems[i]));
        }
        // This entry shares the key "AutoWrap" with a button of the first bar. They do not clash,
        // since each bar has its own handlers.
        tbRptEx->Buttons().Item(QStringLiteral("Format"))->ButtonMenus().Add(0, QStringLiteral("AutoWrap"),
                                                                             QStringLiteral("文本自动换行"));
    }
    {
        cmdbars::ToolbarButton* common =
            tbToolBarEx->Buttons().Add(0, QStringLiteral("Common"), QStringLiteral("常规操作"), tbrDropdown);
        for (const MenuDef& m : kCommonItems)
            common->ButtonMenus().Add(0, QString::fromLatin1(m.key), QString::fromUtf16(m.text));
        cmdbars::ToolbarButton* func =
            tbToolBarEx->Buttons().Add(0, QStringLiteral("Func"), QStringLiteral("函数公式"), tbrDropdown);
        for (const MenuDef& m : kFuncItems)
            func->ButtonMenus().Add(0, QString::fromLatin1(m.key), QString::fromUtf16(m.text));
    }

    // The design tab: the two bars above the designer view, the drop-down
    // bar and the line styles beside the second one.
    auto* page = new QWidget();
    auto* box = new QVBoxLayout(page);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(barView(tbToolBar, page, Qt::ToolButtonIconOnly));
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(barView(tbRptEx, page, Qt::ToolButtonIconOnly));
    row->addWidget(barView(tbToolBarEx, page, Qt::ToolButtonTextOnly));
    cmbLineStyle = new QComboBox(page);
    cmbLineStyle->setObjectName(QStringLiteral("cmbLineStyle"));
    cmbLineStyle->setToolTip(QStringLiteral("线型"));
    for (const char16_t* s : kLineStyles)
        cmbLineStyle->addItem(QString::fromUtf16(s));
    // Adding the first item to an empty combo box can make it current, so the selection is cleared
    // after the loop. Until the user picks a style the placeholder shows, and DrawBorder is given
    // -1.
    cmbLineStyle->setCurrentIndex(-1);
    cmbLineStyle->setPlaceholderText(QStringLiteral("线型"));
    row->addWidget(cmbLineStyle);
    row->addStretch(1);
    box->addLayout(row);
    m_tabView->SetPage(1, page);
    // The view moves into the design page here, and its stretch of 1 gives it the height the bars
    // leave over.
    box->addWidget(m_designView, 1);
    // A widget that was hidden explicitly would stay hidden when its page is shown, so that state
    // is cleared.
    m_designView->setVisible(true);

    // barView connected to ButtonClick earlier, so for a drop-down button its slot opens the menu
    // before this handler runs, and the handler has no branch for those keys.
    connect(tbToolBar, &cmdbars::Toolbar::ButtonClick, this, &frmPreview::tbToolBar_ButtonClick);
    connect(tbToolBar, &cmdbars::Toolbar::ButtonMenuClick, this, &frmPreview::tbToolBar_ButtonMenuClick);
    connect(tbRptEx, &cmdbars::Toolbar::ButtonClick, this, &frmPreview::tbRptEx_ButtonClick);
    connect(tbRptEx, &cmdbars::Toolbar::ButtonMenuClick, this, &frmPreview::tbRptEx_ButtonMenuClick);
    // The third bar has no ButtonClick handler here because both of its buttons are drop-downs,
    // whose click is served by barView.
    connect(tbToolBarEx, &cmdbars::Toolbar::ButtonMenuClick, this, &frmPreview::tbToolBarEx_ButtonMenuClick);
    // The row and column of the signal are dropped, since FollowDesignCell reads the current style
    // from the view itself.
    connect(m_designView, &report::SheetDesigner::CurrentCellChanged, this, [this](int, int) { FollowDesignCell(); });
}

bool frmPreview::ClickDesignButton(cmdbars::Toolbar* bar, const QString& key)
{
    // Runs a button by its key, from code instead of the mouse. A null bar or an unknown key gives
    // false before the bar is asked to click; otherwise the bar's own answer is returned.
    return bar && bar->Buttons().Exists(key) && bar->ClickButton(key);
}

bool frmPreview::ClickDesignMenu(cmdbars::Toolbar* bar, const QString& buttonKey, const QString& menuKey)
{
    // Checks the button key here and leaves the menu key to ClickButtonMenu, whose answer is the
    // result.
    return bar && bar->Buttons().Exists(buttonKey) && bar->ClickButtonMenu(buttonKey, menuKey);
}

// The buttons show the current cell's format: alignment, font styles, word
// wrap; the fixed-rows button whether the sheet has fixed header rows.
void frmPreview::FollowDesignCell()
{
    // Does nothing before the bars exist or while another tab is in front, since the current cell
    // is then not what the user is working on.
    if (!tbToolBar || tabRpt->CurrTab() != 1)
        return;
    const report::CellStyle s = m_designView->CurrentStyle();
    auto press = [](cmdbars::Toolbar* bar, const char* key, bool on) {
        if (bar->Buttons().Exists(QString::fromLatin1(key)))
            bar->Buttons().Item(QString::fromLatin1(key))->SetValue(on ? cmdbars::tbrPressed : cmdbars::tbrUnpressed);
    };
    // The alignment numbers are the ones tbToolBar_ButtonClick passes to SetHorzAlign and
    // SetVertAlign. With hAlign 2 the centre button goes down and the other two up; a value
    // outside 1 to 3 leaves the three up.
    press(tbToolBar, "Horz Left", s.hAlign == 1);
    press(tbToolBar, "Horz Center", s.hAlign == 2);
    press(tbToolBar, "Horz Right", s.hAlign == 3);
    press(tbToolBar, "Vert Top", s.vAlign == 1);
    press(tbToolBar, "Vert Center", s.vAlign == 2);
    press(tbToolBar, "Vert Bottom", s.vAlign == 3);
    press(tbToolBar, "Bold", s.bold);
    press(tbToolBar, "Italic", s.italic);
    press(tbToolBar, "Underline", s.underline);
    press(tbToolBar, "AutoWrap", s.wrap);
    press(tbRptEx, "SetRowLabel", m_designView->FixedRows() > 0);
}

// ---- the topmost band

bool frmPreview::IsTopmost() const
{
    // Read from the window flag itself, so there is no second copy of the state to keep in step.
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void frmPreview::SetTopmost(bool on)
{
    // Returning early when nothing changes spares a visible window the hide and show that a flag
    // change costs.
    if (IsTopmost() == on)
        return;
    // Has to be read before the flag changes, because the change itself hides the window. A window
    // that was not on screen is not brought up by this.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shown)
        show(); // a window whose flags change is hidden; size and place stay
}

// ---- the first design bar

void frmPreview::tbToolBar_ButtonClick(cmdbars::ToolbarButton* Button)
{
    if (!Button)
        return;
    // The window leaves the topmost band while the command runs, so that it does not cover the
    // dialogs the command opens. The state is remembered here and put back after the catch, so a
    // standard exception does not skip that.
    const bool wasTopmost = IsTopmost();
    SetTopmost(false);
    // Dialogs get this window as owner only while it is on screen. The test follows SetTopmost,
    // which may have hidden and shown the window again.
    ui::DialogOwnerScope owner(isVisible() ? this : nullptr);
    const QString key = Button->Key();
    report::SheetDesigner* d = m_designView;
    try {
        if (key == QLatin1String("Open")) {
            DesignOpen();
        } else if (key == QLatin1String("Save")) {
            // A name that begins with these two characters is sent to the save-as dialog, which
            // then reports failure but not success. Any other non-empty name is saved by
            // SaveTemplate.
            if (m_fileName.left(2) == QStringLiteral("表格")) {
                DesignSaveAs(false);
            } else if (!m_fileName.isEmpty() && SaveTemplate()) {
                // The snapshot is renewed only after SaveTemplate reports success, so a failed
                // save leaves the earlier one in place.
                m_snapshot = m_rpt.Snapshot();
                ui::MsgBox(QStringLiteral("保存文件【") + m_fileName + QStringLiteral("】成功！"), ui::vbInformation);
            }
        } else if (key == QLatin1String("SaveAs")) {
            DesignSaveAs(true);
        } else if (key == QLatin1String("PrintPreview")) {
            PrintPreviewEx(true, 0, false);
        } else if (key == QLatin1String("Print")) {
            // The template with its data, as the preview would show it.
            PrintPreviewEx(false, 0, false);
            // PrintPreviewEx can return without a build, for which m_build is the sign; there is
            // then nothing to print.
            if (m_build)
                PrintNow(true);
        } else if (key == QLatin1String("PrintPaperSet")) {
            d->ChoosePageSetup();
        } else if (key == QLatin1String("PrintSet")) {
            PrintPreviewEx(false, 0, false);
            if (m_build)
                PrintNow(true);
        } else if (key == QLatin1String("Bold")) {
            d->SetBold(!d->Bold());
            // The state is read back from the view after the change, so the button shows what the
            // view holds and not what was asked for. Wrap and alignment leave this to
            // FollowDesignCell below.
            Button->SetValue(d->Bold() ? cmdbars::tbrPressed : cmdbars::tbrUnpressed);
        } else if (key == QLatin1String("Italic")) {
            d->SetItalic(!d->Italic());
            Button->SetValue(d->Italic() ? cmdbars::tbrPressed : cmdbars::tbrUnpressed);
        } else if (key == QLatin1String("Underline")) {
            d->SetUnderline(!d->Underline());
            Button->SetValue(d->Underline() ? cmdbars::tbrPressed : cmdbars::tbrUnpressed);
        } else if (key == QLatin1String("AutoWrap")) {
            d->SetWordWrap(!d->WordWrap());
        } else if (key == QLatin1String("Horz Left")) {
            d->SetHorzAlign(1);
        } else if (key == QLatin1String("Horz Center")) {
            d->SetHorzAlign(2);
        } else if (key == QLatin1String("Horz Right")) {
            d->SetHorzAlign(3);
        } else if (key == QLatin1String("Vert Top")) {
            d->SetVertAlign(1);
        } else if (key == QLatin1String("Vert Center")) {
            d->SetVertAlign(2);
        } else if (key == QLatin1String("Vert Bottom")) {
            d->SetVertAlign(3);
        } else if (key == QLatin1String("Line Style")) {
            d->ChooseLineColor();
        } else if (key == QLatin1String("SlashLine") || key == QLatin1String("ChartWizard")) {
            DesignNotBuilt(Button->ToolTipText());
        }
        // "New", "Cut", "Copy", "Paste" and the drop-down buttons themselves: nothing.
    } catch (const std::exception& e) {
        // A runtime error is also copied into the shared Err() object before the log is written.
        // Other exceptions are just logged with their text.
        if (auto* re = dynamic_cast<const rt::Error*>(&e))
            rt::Err().Set(*re);
        WriteErrorLog(this, QStringLiteral("tbToolBar_ButtonClick"), {}, QString::fromUtf8(e.what()));
    }
    // Runs after a failure too. The click has already toggled a check button, so this sets it back
    // to the cell's real format: clicking "Horz Left" on a cell that is already left-aligned
    // leaves the button down.
    FollowDesignCell();
    if (wasTopmost)
        SetTopmost(true);
}

void frmPreview::tbToolBar_ButtonMenuClick(cmdbars::ButtonMenu* ButtonMenu)
{
    if (!ButtonMenu || !ButtonMenu->Parent())
        return;
    // Menu positions start at 1 and border kinds at 0. The outer frame is the second entry of both
    // menus, so its Index() of 2 gives kind 1.
    const int kind = ButtonMenu->Index() - 1;
    const QString parent = ButtonMenu->Parent()->Key();
    try {
        if (parent == QLatin1String("DrawLine"))
            m_designView->DrawBorder(kind, cmbLineStyle ? cmbLineStyle->currentIndex() : -1);
        else if (parent == QLatin1String("ClearCellBorder"))
            m_designView->ClearBorder(kind);
    } catch (const std::exception&) {
    }
}

void frmPreview::DesignSaveAs(bool tellDone)
{
    // Takes off the folder and the last extension, so "bill.v2.tab" is proposed as "bill.v2" in
    // the report folder.
    const QString base = QFileInfo(m_fileName).completeBaseName();
    const QString chosen = ShowSaveFileDlg(RptFolder() + QLatin1Char('/') + base, QStringLiteral("tab"), {});
    if (chosen.isEmpty())
        return;
    // The template's own file is not saved by this: a change stays a change
    // that leaving the design tab asks about.
    const bool modified = m_rpt.sheet().IsModified();
    const report::Outcome o = m_rpt.sheet().SaveFile(chosen);
    // The flag is put back before the result is looked at, so it holds its earlier value after a
    // failed save as well.
    m_rpt.sheet().SetModified(modified);
    if (!o) {
        ui::MsgBox(QStringLiteral("保存报表文件[") + chosen + QStringLiteral("]失败：") + o.reason, ui::vbExclamation);
        return;
    }
    // The template shown is still the one it was: its path and snapshot stay.
    if (tellDone)
        ui::MsgBox(QStringLiteral("另存为文件【") + chosen + QStringLiteral("】成功！"), ui::vbInformation);
}

void frmPreview::DesignOpen()
{
    const QString path = ShowOpenFileDlg(RptFolder() + QLatin1Char('/'), QStringLiteral("tab"));
    if (path.isEmpty())
        return;
    report::Outcome o;
    // The comparison ignores case, so "XLS" is imported into the present sheet as well. Any other
    // extension, "xlsx" included, is opened as a template.
    if (QFileInfo(path).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0)
        o = report::ImportXls(path, m_rpt.sheet());
    else
        o = m_rpt.OpenFile(path);
    // The file name and the snapshot are changed only past this point, so after a failure they
    // still belong to the earlier template.
    if (!o) {
        ui::MsgBox(QStringLiteral("打开报表文件出错!") + o.reason, ui::vbExclamation);
        return;
    }
    m_fileName = path;
    // Loading may count as a change to the sheet, so the flag is cleared before the snapshot is
    // taken as the new starting point. The view is reloaded last because the sheet it shows was
    // filled without going through it.
    m_rpt.sheet().SetModified(false);
    m_snapshot = m_rpt.Snapshot();
    m_designView->Reload();
}

void frmPreview::DesignNotBuilt(const QString& caption)
{
    ui::MsgBox(QStringLiteral("「") + caption + QStringLiteral("」功能尚未构建。"), ui::vbInformation);
}

// ---- the second design bar

void frmPreview::tbRptEx_ButtonClick(cmdbars::ToolbarButton* Button)
{
    if (!Button)
        return;
    // Unlike the first bar, this one leaves the topmost flag alone and does not end with
    // FollowDesignCell, so a branch that affects a check button must set its value itself.
    ui::DialogOwnerScope owner(isVisible() ? this : nullptr);
    const QString key = Button->Key();
    report::SheetDesigner* d = m_designView;
    try {
        if (key == QLatin1String("cell combination"))
            d->Merge(true);
        else if (key == QLatin1String("cell uncombination"))
            d->Merge(false);
        else if (key == QLatin1String("insert cell"))
            d->InsertCells(true);
        else if (key == QLatin1String("insert row"))
            d->InsertRow();
        else if (key == QLatin1String("insert col"))
            d->InsertCol();
        else if (key == QLatin1String("ClearCell"))
            d->ClearCells();
        else if (key == QLatin1String("DeleteCell"))
            d->DeleteCells(true);
        else if (key == QLatin1String("DeleteRow"))
            d->DeleteRows();
        else if (key == QLatin1String("DeleteCol"))
            d->DeleteCols();
        else if (key == QLatin1String("cell backcolor"))
            d->ChooseBackColor();
        else if (key == QLatin1String("text color"))
            d->ChooseTextColor();
        else if (key == QLatin1String("Sum"))
            d->RangeSum(3);
        else if (key == QLatin1String("function"))
            d->ChooseFunction();
        else if (key == QLatin1String("CellSet"))
            d->ChooseCellFormat();
        else if (key == QLatin1String("databasewizard"))
            DesignDataWizard();
        else if (key == QLatin1String("OnSetCellUserStringValue"))
            d->RunContextCommand(QStringLiteral("ExcelRpt.OnSetCellUserStringValue"));
        else if (key == QLatin1String("SetRowLabel")) {
            // The button works as a switch. Existing fixed rows are removed whatever the current
            // row is; otherwise the rows down to the current one are fixed, so with the cursor in
            // row 3 these are rows 1 to 3.
            if (d->FixedRows() > 0) {
                d->SetFixedRows(0);
                Button->SetValue(cmdbars::tbrUnpressed);
            } else {
                const int r = d->CurrentRow();
                // The row is tested first, so SetFixedRows is not called when there is no current
                // row. Both a missing row and a refusal by the view end in the message below.
                if (r > 0 && d->SetFixedRows(r)) {
                    ui::MsgBox(QStringLiteral("已经成功设置将前【") + QString::number(r) + QStringLiteral("】行固定行表头！"),
                               ui::vbInformation);
                    Button->SetValue(cmdbars::tbrPressed);
                } else {
                    ui::MsgBox(QStringLiteral("设置固定表头失败，不能选择具有组合行的单元设置,请选择没有组合行的行设置！"),
                               ui::vbCritical);
                    // The click's own toggle does not count: the button stays as it was, up.
                    Button->SetValue(cmdbars::tbrUnpressed);
                }
            }
        }
    } catch (const std::exception&) {
    }
}

void frmPreview::tbRptEx_ButtonMenuClick(cmdbars::ButtonMenu* ButtonMenu)
{
    if (!ButtonMenu)
        return;
    // The "文本自动换行" entry of "报表设置" does what the wrap button does.
    if (ButtonMenu->Key().toLower() == QLatin1String("autowrap")) {
        try {
            m_designView->SetWordWrap(!m_designView->WordWrap());
        } catch (const std::exception&) {
        }
    }
}

// The data wizard: a field of the print's record sets into the current cell
// ("@Field" of the detail records, "@main.Field" of the main record).
void frmPreview::DesignDataWizard()
{
    // The cell is fixed before the dialog opens, and the chosen field goes to that cell. Without a
    // valid current cell the wizard ends silently.
    const int r = m_designView->CurrentRow(), c = m_designView->CurrentCol();
    if (!m_rpt.sheet().IsCell(r, c))
        return;
    // The two lists grow in step: the index chosen among the names selects the cell text. A detail
    // field Qty is listed as "Qty" and written as "@Qty"; the same field of the main record is
    // listed as "主表.Qty" and written as "@main.Qty".
    QStringList names, texts;
    auto add = [&](const db::RecordsetPtr& rs, const QString& prefix, const QString& label) {
        if (!rs)
            return;
        for (int i = 0; i < rs->FieldCount(); ++i) {
            names << label + rs->FieldName(i);
            texts << QStringLiteral("@") + prefix + rs->FieldName(i);
        }
    };
    // Cell (1, 1) carries the kind of data the template prints in its user string and user value.
    // The main record's fields are offered only for the Records kind with the value 1, and they
    // come before the detail fields.
    if (RptDataKindOf(m_rpt.sheet().CellUserString(1, 1)) == RptDataKind::Records && m_rpt.sheet().CellUserValue(1, 1) == 1)
        add(m_rs, QStringLiteral("main."), QStringLiteral("主表."));
    add(m_rsSub, QString(), QString());
    // Reached when the record sets offered are null or have no fields; an empty list is not put
    // before the user.
    if (names.isEmpty()) {
        ui::MsgBox(QStringLiteral("该报表没有可以选取的数据字段！"), ui::vbInformation);
        return;
    }
    const int i = report::SheetDesigner::ChooseFromList(this, QStringLiteral("设置取数向导"),
                                                        QStringLiteral("请选择当前单元显示的字段："), names);
    // A negative index means no field was chosen, and the cell keeps its text.
    if (i < 0)
        return;
    m_designView->SetCellText(r, c, texts[i]);
}

// ---- the drop-down bar

void frmPreview::DesignPageRows(const QString& key)
{
    // The table row with the clicked key supplies the texts. A key that is not in the table
    // changes nothing.
    for (const PageRowsBox& b : kPageRows) {
        if (key != QLatin1String(b.key))
            continue;
        // The present setting is the proposed answer, so confirming the box unchanged writes the
        // same number back. The detail rows are the remaining case, here and in the setters below.
        const int now = key == QLatin1String("SetPageFooterRows")      ? m_designView->FooterRows()
                        : key == QLatin1String("SetPagePreFooterRows") ? m_designView->PreFooterRows()
                                                                        : m_designView->DetailRowsPerPage();
        bool ok = false;
        const QString answer = ui::Ui().InputBox(QString::fromUtf16(b.prompt), QString::fromUtf16(b.title),
                                                 QString::number(now), &ok);
        // Cancelling and clearing the box are treated alike: the setting stays. To remove it the
        // user has to enter 0.
        if (!ok || answer.isEmpty())
            return;
        // Should the conversion throw, none of the setters has run, and the error is logged by
        // tbToolBarEx_ButtonMenuClick, which calls this.
        const int rows = rt::CInt(answer);
        if (key == QLatin1String("SetPageFooterRows"))
            m_designView->SetFooterRows(rows);
        else if (key == QLatin1String("SetPagePreFooterRows"))
            m_designView->SetPreFooterRows(rows);
        else
            m_designView->SetDetailRowsPerPage(rows);
        return;
    }
}

void frmPreview::DesignMinRows()
{
    // The minimum number of records is kept as the user value of cell (1, 2), next to the data
    // kind in cell (1, 1). The prompt defines 0 as no filling with blank rows.
    const long now = rt::CLng(m_rpt.sheet().CellUserValue(1, 2));
    bool ok = false;
    const QString answer = ui::Ui().InputBox(
        QStringLiteral("说明：设置了每页最少打印的记录数之后，如果表的记录数不足此记录数，则自动添加空行填充，如果为0则不自动填充空白行！"),
        QStringLiteral("每页最少打印记录数"), QString::number(now), &ok);
    if (!ok || answer.isEmpty())
        return;
    // Written through the designer view, although it was read from the sheet directly. As with the
    // page rows, an empty answer does not get here.
    m_designView->SetUserValue(report::Range::Cell(1, 2), rt::CLng(answer));
}

void frmPreview::tbToolBarEx_ButtonMenuClick(cmdbars::ButtonMenu* ButtonMenu)
{
    if (!ButtonMenu)
        return;
    SetTopmost(false); // and left so until the window closes
    ui::DialogOwnerScope owner(isVisible() ? this : nullptr);
    const QString key = ButtonMenu->Key();
    report::SheetDesigner* d = m_designView;
    try {
        if (key == QLatin1String("databasewizard")) {
            DesignDataWizard();
        } else if (key == QLatin1String("PrintPaperSet")) {
            d->ChoosePageSetup();
        } else if (key == QLatin1String("PrintSet")) {
            PrintPreviewEx(false, 0, false);
            if (m_build)
                PrintNow(true);
        } else if (key == QLatin1String("SetOnePrintPageDetailZoneRows") || key == QLatin1String("SetPageFooterRows")
                   || key == QLatin1String("SetPagePreFooterRows")) {
            // The three row settings share one routine, which tells them apart by the key.
            DesignPageRows(key);
        } else if (key == QLatin1String("SetMinRows")) {
            DesignMinRows();
        } else if (key == QLatin1String("InsertImageFile") || key == QLatin1String("InsertImageFileCell")) {
            const QString path = ShowOpenFileDlg(SysSetting().DftPathPhoto, QStringLiteral("pic"));
            QString reason;
            // The path is tested first, so a cancelled file dialog neither inserts anything nor
            // shows the failure message. The key decides whether the picture goes into the cell.
            if (!path.isEmpty() && !d->InsertPicture(path, key == QLatin1String("InsertImageFileCell"), &reason))
                ui::MsgBox(QStringLiteral("插入图片失败：") + reason, ui::vbExclamation);
        } else if (key == QLatin1String("SetCellFinanceHeadType")) {
            d->SetFinanceHeadType();
        } else if (key == QLatin1String("SetCellFinanceType")) {
            d->SetFinanceType();
        } else if (key == QLatin1String("SetCellNormalType")) {
            d->SetNormalType();
        } else if (key == QLatin1String("OnFunctionList")) {
            d->ChooseFunction();
        } else if (key == QLatin1String("SumVert")) {
            d->SumVert();
        } else if (key == QLatin1String("FieldPageCount")) {
            d->PageSubtotal();
            // The subtotal is created for a field named SumP, and the message tells the user to
            // edit that name in the sheet for any other field.
            ui::MsgBox(QStringLiteral("已经成功设置缺省对SumP字段做分页小计，如果要对其他字段做分页小计，请修改SumP"),
                       ui::vbExclamation);
        } else if (key == QLatin1String("PAGE")) {
            d->PageNumber();
        } else if (key == QLatin1String("Now")) {
            d->PrintTime();
        }
    } catch (const std::exception& e) {
        if (auto* re = dynamic_cast<const rt::Error*>(&e))
            rt::Err().Set(*re);
        // The number of the current tab is logged with the error, which the first bar's handler
        // does not do.
        WriteErrorLog(tbToolBarEx, QStringLiteral("tbToolBarEx_ButtonMenuClick"), QString::number(tabRpt->CurrTab()),
                      QString::fromUtf8(e.what()));
    }
}
