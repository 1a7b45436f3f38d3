#pragma once
// The resource list of the hospitality module: the rooms (and, by the
// running product, the catering tables, the entertainment rooms or the hand
// tags) with their states, the stay on each one and its guest. Its pop-up
// menu and its tool bar offer the operations of a stay (预订 1163, 开单
// 1162, 增加消费 1164, 交押金 1165, 结账 1166, 合并 1167, 拆分 1168, 换房
// 1171, 修改 1173, 快速结账 1180, 费用开支 1194), each enabled by the
// chosen resource's state; an operation opens the bill form in its
// hospitality mode on the resource's stay record. A double click opens a
// free resource and adds consumption to an open one. The list reloads after
// every written operation.
#include "platform/forms/Form.h"
#include "verticals/clsHotel.h"
#include <QList>
#include <QString>

namespace cmdbars { class Toolbar; }
namespace forms { class ComboBox; class Label; }
namespace grid { class GridModel; class GridView; }

// One kind of resource the list can show.
struct HotelRoomKind {
    QString caption;   // "客房", "餐桌", "包房", "手牌"
    QString table;     // Hotel, CY_Table, YL_Hotel, YL_SP
    long isHotel = 0;  // the stay record's IsHotel
    bool forceHotel = false; // the hotel bill types whatever the product
};
// The kinds of the running product (glngSoftID): rooms always, then the
// product's own kind.
QList<HotelRoomKind> HotelRoomKinds(long softID);

// Whether operation msgID applies to a resource in state (the stay's state
// codes); 1180 and 1194 need no resource and always apply.
bool HotelOperationAllowed(long msgID, long state);

class frmHotelRooms : public forms::Form {
    Q_OBJECT
public:
    // The one shared instance (made on first use).
    static frmHotelRooms* instance();

    explicit frmHotelRooms(QWidget* parent = nullptr);
    ~frmHotelRooms() override;

    // Reads the resources of the chosen kind again (the chosen row kept by code).
    void LoadMainRs();
    // The stay record of the resource in row (the resource row, and the stay
    // header of an open resource over it); null for no data row.
    clsHotelPtr RecordOfRow(int row) const;
    // Runs an operation on the current row (or without a resource: 1180, 1194);
    // false when it does not apply or did not open.
    bool RunOperation(long msgID);
    // Selects the kind by its index in Kinds() and reloads.
    void SetKind(int index);
    const QList<HotelRoomKind>& Kinds() const { return m_kinds; }
    // The row of the resource with that code; -1 when not listed.
    int RowOfCode(const QString& code) const;
    // The last bill form opened (for tests; may be closed already).
    class dlgOrder* LastOpened() const { return m_lastOpened; }

    cmdbars::Toolbar* tbrTop = nullptr;
    forms::ComboBox* cmbKind = nullptr;
    forms::Label* lblCount = nullptr;
    grid::GridModel* grdRooms = nullptr;

    void ShowPopupMenu();
    void PopupCommand(int id);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void tbrTop_ButtonClick(const QString& key);
    void placeViews();

    QList<HotelRoomKind> m_kinds;
    int m_kind = 0;
    grid::GridView* m_view = nullptr;
    QWidget* m_barView = nullptr;
    class dlgOrder* m_lastOpened = nullptr;
};
