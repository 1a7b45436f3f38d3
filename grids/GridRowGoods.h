#pragma once
// What the grid library needs of a bill's goods line record. The goods
// subsystem's line record (clsMtl) implements GoodsLineRecord and installs the
// services below when it starts; until then no goods code exists, no line is
// loaded and nothing is written back between lines and cells, so the grid
// operations that handle goods lines leave them alone.
#include <QString>
#include <functional>
#include <memory>

namespace grid { class GridModel; }

class GoodsLineRecord {
public:
    virtual ~GoodsLineRecord() = default;
    virtual int ID() const = 0;              // the line's record identifier
    virtual void SetID(int id) = 0;
    virtual int OrderNo() const = 0;         // the line's order number
    virtual void SetOrderNo(int orderNo) = 0;
    virtual double Amount() const = 0;
    virtual void SetAmount(double amount) = 0;
    virtual QString Remark() const = 0;
    virtual void SetRemark(const QString& remark) = 0;
    virtual QString XQDate() const = 0;
    virtual void SetXQDate(const QString& date) = 0;
    virtual int ObjID() const = 0;
    virtual void SetObjID(int objID) = 0;
    // Sets the unit price and what derives from it.
    virtual void UpdatePrice(double price) = 0;
};

using GoodsLinePtr = std::shared_ptr<GoodsLineRecord>;

struct GoodsLineServices {
    // The goods line a row carries (its RowData object), or null. The default
    // reads what SetRowLine's default stored.
    std::function<GoodsLinePtr(const grid::GridModel& g, int row)> RowLine;
    // Stores the line as the row's object (null clears it). The default stores
    // it as a GoodsLineRecord.
    std::function<void(grid::GridModel& g, int row, const GoodsLinePtr& line)> SetRowLine;
    // A new, empty goods line (for rows copied column by column and the row the
    // Enter key appends to a goods line grid).
    std::function<GoodsLinePtr()> NewLine;
    // True when the goods table holds a row with that Code.
    std::function<bool(const QString& code)> IsExistMtlCode;
    // A new line loaded from the goods view by field (the grid library passes
    // the code, price kind 1, an empty customer and "Code"); its ID is -1;
    // null when no goods match.
    std::function<GoodsLinePtr(const QString& value, int priceKind, const QString& customer, const QString& field)>
        GetMtlFromDBByCode;
    // Writes the line into the row by column key, stores it as the row's
    // object and refreshes the row's derived cells.
    std::function<void(grid::GridModel& g, const GoodsLinePtr& line, int row, bool flag)> UpdateMtlToGrid;
    // Reads every column of the row that the line knows back into the line.
    std::function<void(const grid::GridModel& g, int row, GoodsLineRecord& line)> UpdateGridRowToMtl;
};

// The installed services; every member is set (the defaults described above).
const GoodsLineServices& GoodsLines();
// Installs services; members left empty keep their defaults. Returns the ones before.
GoodsLineServices SetGoodsLineServices(GoodsLineServices services);
