#pragma once
// The goods line record: one line of goods wherever goods appear as rows (a
// bill line, a goods list row, a bill-of-materials component, a price-list
// row, a picked goods). It carries the goods' master data, the line quantity
// in the base unit and in up to two auxiliary units, and the price chain from
// the list price through the discount to the deal price before tax; the
// tax-inclusive price and every sum are computed at each read.
//
// The record touches no database, logs nothing and shows nothing. Its
// arithmetic raises rt::Error (division by zero, overflow) to the caller
// instead of producing an infinity or a not-a-number; fields assigned before
// the failure keep their new values.
//
// Calling order the record relies on: the auxiliary-unit text before the unit
// quantities and unit prices; UBAmount and UAmount1 before UAmount2 (whose
// write recomputes the base quantity); Cess before a tax-inclusive price is
// written; the stock fields before GetWarnMsg.
//
// The fields are public as the record's accessors; the members that have a
// rule of their own are the property functions below, over their storage
// fields (mOriginPrice, mCJPrice, mAgio, mstrFZUnit, mdU…).
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

#include <vector>

namespace db { class Recordset; }
struct MtlField;
struct MtlLoadState;

// The columns of one record set that Serial moves, resolved once for all its
// rows: for each column the goods line field it names, in column order. A
// plan serves the record set it was first used with; given another one (or
// one with another number of columns) it resolves again, so one plan may go
// from set to set. It holds the set weakly: a new set is never taken for the
// old one.
class MtlColumnPlan {
public:
    // The number of columns the plan moves (those that name a goods line field).
    int Columns() const { return int(m_columns.size()); }

    struct Column {
        int index = 0;                 // in the record set
        const MtlField* field = nullptr;
        bool date = false;             // a date column: its value as Value reads it
        QString name;                  // as the record set spells it, for the log
        // A date column's texts as the database gave them, with the text the
        // load takes of each (a list repeats its dates).
        mutable QHash<QString, QString> dateTexts;
    };
    // The plan made for the set, as Serial makes it; false (logged) for a
    // null set or one whose columns cannot be read.
    bool Follow(const std::shared_ptr<db::Recordset>& rs);
    // The columns, in set order.
    const std::vector<Column>& Cols() const { return m_columns; }
    // The text a load takes of a text field's column on the set's current
    // row: a date column's as Value reads it, any other value's as
    // MtlValueText gives it.
    QString LoadText(db::Recordset& rs, const Column& col) const;

private:
    friend class clsMtl;
    std::weak_ptr<db::Recordset> m_set;
    int m_count = -1;
    std::vector<Column> m_columns;
};

class clsMtl {
public:
    // A new record: every text empty, every number 0, except the discount 1,
    // AgioFlag 1, XFDate the moment of creation and XQDate the day of it.
    clsMtl();
    // A record for a copy to fill (Clone): as the new one, but the two dates
    // are left empty for the copy to give.
    struct ForCopy {};
    explicit clsMtl(ForCopy);
    // The two dates of a new record, the moment and the day of it, read
    // from the clock once for many records made together (a list load).
    struct Created {
        QString moment; // XFDate
        QString day;    // XQDate
    };
    static Created CreatedNow();
    // A new record as clsMtl() makes it, with those dates.
    explicit clsMtl(const Created& at);

    QString ParentCode;   // parent goods of a bill-of-materials component
    int ParentID = 0;
    int ObjID = 0;        // owning record
    QString BillCode;     // bill the line belongs to
    int PreID = 0;        // the line's identifier before bill persistence gave it a new one
    int ID = 0;           // the line row
    int MtlType = 0;      // 0 goods, 1 labour, 2 room, 3 dish, 7 fee (PerJS 0)
    int RowLevel = 0;
    int OrderNo = 0;
    QString Code;
    QString BarCode;
    QString Color;
    int ColorID = 0;
    QString SizeEx;
    QString PinPai;
    QString SNPre;
    QString SNLen;        // serial-number length, held as text
    QString FCode;
    QString PosCode;
    QString sName;
    QString Name;
    int GroupID = 0;
    QString GroupName;
    QString XHType;       // model and size
    QString MoneyType;
    QString CodeEx;
    QString Unit;         // base unit
    double AmountExec = 0;
    double QMAmount = 0;  // closing (book) stock
    double PDAmount = 0;  // counted quantity
    double UpAmount = 0;  // upper stock limit in the warehouse; 0 = none
    double DownAmount = 0; // lower stock limit; 0 = none
    double CurCkSumAmount = 0;   // stock in the line's warehouse, judged against the limits
    double CurCkPHSumAmount = 0; // stock of the line's batch
    double BuyPrice = 0;
    double CostPrice = 0;
    double SalePrice = 0;
    QString EmpMan;
    double JF = 0;        // points per base unit
    QString DefaultCK;
    QString Remark;
    QString Memos;
    int AgioFlag = 1;     // the goods may carry a discount
    QString Provide;
    QString ProductArea;
    int UseDate = 0;      // shelf life in months
    double Cess = 0;      // tax rate in percent
    double mOriginPrice = 0;
    double mCJPrice = 0;
    double mAgio = 0;
    double Price1 = 0;
    double Price2 = 0;
    double PriceNew = 0;
    QString RelBillCode;  // the source bill
    int RelOrderType = 0;
    QString RelBillDate;
    int RelLineID = 0;    // the source line this line was copied from (0: none)
    int CustomerID = 0;
    double UnAmountExec = 0;
    int KCFlag = 0;       // set by GetWarnMsg: 1 above the upper limit, -1 below the lower
    int IOType = 0;       // stock direction
    int IsRoom = 0;
    int RateType = 0;
    bool IsSaved = false;
    int TDFlag = 0;
    int CheckFlag = 0;
    QString AuthDate;
    QString AuthMan;
    QString BillMan;
    QString BillDate;
    QString CKName;       // warehouse of the line
    double CusVal1 = 0;
    double CusVal2 = 0;
    double CusVal3 = 0;
    QString CusText1;
    QString CusText2;
    QString CusText3;
    QString CusText4;
    QString CusText5;
    QString XFDate;
    QString XQDate;
    QString SJJHDate;
    double JS = 0;
    int PrintFlag = 0;
    int EditFlag = 0;
    QString mstrFZUnit;
    double mdUBAmount = 0;
    double mdUAmount1 = 0;
    double mdUXS1 = 0;    // base units in one auxiliary unit 1
    double mdUAmount2 = 0;
    double mdUXS2 = 0;    // base units in one auxiliary unit 2
    bool IsNeedCalcUnit = false;
    QString CKAmountInfo;
    QString CKPHAmountInfo;
    int StopJS = 0;
    int HourJF = 0;
    int SizeGroupID = 0;
    int ColorGroupID = 0;
    // Held for other parts of the system; the record never creates them.
    std::shared_ptr<QVariantList> mColGCL;
    std::shared_ptr<QVariantList> mColGCLSum;
    QString PiHao;        // batch number
    QString ExpDate;
    QString PiHaoList;
    std::shared_ptr<QVariantHash> mColPiHao;

    // Quantity in the base unit; the write only stores.
    double Amount() const { return m_amount; }
    void SetAmount(double v) { m_amount = v; }

    // The auxiliary-unit text "names=n1=n2": field 1 and field 2 are the base
    // units in one auxiliary unit 1 and 2. An empty text is ignored.
    QString FZUnit() const { return mstrFZUnit; }
    void SetFZUnit(const QString& text);
    void CalcUnitXS();

    double UBAmount() const { return mdUBAmount; }
    void SetUBAmount(double v) { mdUBAmount = v; }
    double UAmount1() const { return mdUAmount1; }
    void SetUAmount1(double v) { mdUAmount1 = v; }
    double UAmount2() const { return mdUAmount2; }
    void SetUAmount2(double v); // stores, then CalcSumAmount
    double UPrice1() const;      // CJPrice x mdUXS1
    void SetUPrice1(double p);   // CJPrice = p / mdUXS1 when that is not 0
    void SetUPrice2(double p);   // CJPrice = p / mdUXS2 when that is not 0

    void CalcSumAmount(); // base quantity from the three parts (with a non-empty FZUnit)
    void CalcFJAmount();  // the three parts from the base quantity

    double PerJS();       // quantity per JS (a JS of 0 becomes 1); 0 for kind 7

    // The stock-limit message for CurCkSumAmount against the limits; sets KCFlag.
    QString GetWarnMsg(const QString& warehouse);

    // The price chain: f is mAgio, or 1 when mAgio is 0.
    double CJPrice() const { return mCJPrice; }
    void SetCJPrice(double v);
    double OriginPrice() const { return mOriginPrice; }
    void SetOriginPrice(double v);
    double Agio() const { return mAgio; }
    void SetAgio(double v);
    double Price() const;       // CJPrice x (Cess / 100 + 1)
    void SetPrice(double v);    // only while CJPrice is 0
    void UpdatePrice(double v); // CJPrice = v / (Cess / 100 + 1), always

    double SumHK() const;
    double SumP() const;        // 0 when mAgio is 0
    void UpdateSumP(double s);  // base quantity = s / Price when Price is not 0
    double SumPEx() const;
    double SumJF() const;
    double SumYH() const;
    double SumDiffPrice() const;
    double SumCess() const;
    double SumLR() const;
    double SumLRRate() const;   // 0 when CostPrice is 0
    double SumCost() const;

    // A copy sharing nothing with this record: the fields of the field
    // table's copy pass (goods/line/MtlFields.h).
    std::shared_ptr<clsMtl> Clone() const;
    // Loads from (load true) or stores into (false) the current row of the
    // record set by field name (the columns of the field table, any letter
    // case), never moving, adding or updating the row.
    // A field that cannot be moved is logged ("可能是数据库字段长度不够") and
    // passed over; the number of such fields is returned, so that a caller
    // that stores can refuse a row that was not written whole.
    int Serial(bool load, db::Recordset& rs);
    // The same through a plan of the set's columns, for a loop over many rows:
    // the columns are looked up by name once, the values move without a text
    // between where they are numbers. Null set: logged, 1.
    int Serial(bool load, const std::shared_ptr<db::Recordset>& rs, MtlColumnPlan& plan);

    // Code, line break, Name, line break, "价格:" and SalePrice.
    QString GetCellText() const;

private:
    friend class MtlColumnPlan;
    // The set's columns that name a goods line field, in column order.
    static void resolvePlan(db::Recordset& rs, int count, MtlColumnPlan& plan);
    int serial(bool load, db::Recordset& rs, const MtlColumnPlan& plan);
    // remember: a plan kept from row to row keeps the column's texts.
    static QString dateText(db::Recordset& rs, const MtlColumnPlan::Column& col, bool remember);
    void loadText(const MtlField& f, const QString& text, MtlLoadState& state);

    double m_amount = 0;
};

using clsMtlPtr = std::shared_ptr<clsMtl>;

// One colour-and-size quantity of a goods line.
class clsMtlSL {
public:
    QString BillCode;
    QString CLCode;
    int ObjID = 0;
    int SizeID = 0;
    int ColorID = 0;
    double SL = 0;
    QString Key() const; // ColorID "_" SizeID
};
