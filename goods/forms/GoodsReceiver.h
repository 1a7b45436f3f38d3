#pragma once
// What a window that opens the goods form as a picker offers it: the goods
// the operator picks come back through these, each as a goods line record.
// The goods form finds them on its opener (dynamic_cast); an opener that does
// not implement GoodsReceiver gets nothing.
//
//   SetMtl        the edit-text-box mode (a header field's goods button)
//   InsertMtl     a new line of the opener (after its current row when bAddRow)
//   InsertMtlBom  a component of a bill of materials (the opener is a goods form)
//   ReplaceMtl    the goods in place of the opener's current line
//
// The signatures of SetMtl, InsertMtl and ReplaceMtl are those of ControlHost,
// so a form that implements both answers both with one function.
class clsMtl;

class GoodsReceiver {
public:
    virtual ~GoodsReceiver() = default;
    virtual void SetMtl(const clsMtl& cMtl) { (void)cMtl; }
    virtual void InsertMtl(const clsMtl& tMtl, bool bAddRow = true) { (void)tMtl; (void)bAddRow; }
    // False when the component was refused.
    virtual bool InsertMtlBom(clsMtl& tMtl) { (void)tMtl; return false; }
    virtual void ReplaceMtl(const clsMtl& tMtl) { (void)tMtl; }
};
