#pragma once
// The goods line record as the grid library sees a goods line: a thin view
// over a shared clsMtl. Rows keep the clsMtl itself; the grid library gets a
// fresh view over it each time it asks, and a view it hands back stores the
// clsMtl it wraps.
#include "goods/line/clsMtl.h"
#include "grids/GridRowGoods.h"

class MtlLineRecord : public GoodsLineRecord {
public:
    explicit MtlLineRecord(clsMtlPtr line) : m_line(std::move(line)) {}

    // The wrapped record (never null for a view made by the goods services).
    const clsMtlPtr& Mtl() const { return m_line; }

    int ID() const override { return m_line->ID; }
    void SetID(int id) override { m_line->ID = id; }
    int OrderNo() const override { return m_line->OrderNo; }
    void SetOrderNo(int orderNo) override { m_line->OrderNo = orderNo; }
    double Amount() const override { return m_line->Amount(); }
    void SetAmount(double amount) override { m_line->SetAmount(amount); }
    QString Remark() const override { return m_line->Remark; }
    void SetRemark(const QString& remark) override { m_line->Remark = remark; }
    QString XQDate() const override { return m_line->XQDate; }
    void SetXQDate(const QString& date) override { m_line->XQDate = date; }
    int ObjID() const override { return m_line->ObjID; }
    void SetObjID(int objID) override { m_line->ObjID = objID; }
    // The deal price from a tax-inclusive price (clsMtl::UpdatePrice).
    void UpdatePrice(double price) override { m_line->UpdatePrice(price); }

private:
    clsMtlPtr m_line;
};

// The clsMtl a grid-library line stands for: the wrapped record of a goods
// view, null for a null line or a line of another kind.
inline clsMtlPtr MtlOf(const GoodsLinePtr& line)
{
    const auto* view = dynamic_cast<const MtlLineRecord*>(line.get());
    return view ? view->Mtl() : clsMtlPtr();
}
