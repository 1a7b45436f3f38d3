#pragma once
// The bill header record: the header of one bill of any type (orders, stock
// bills, receipts and payments, requisitions, production bills, vouchers).
// It moves to and from the current row of a header record set by column name
// (Serial), to and from the generated header controls of the bill form
// (SerilaControl, LoadControls, SaveControls; OrderControls.h), copies part
// of itself (Clone) and computes the discount, the change and the amount
// outstanding. Which members each of these moves is the header's field
// table (OrderFields.h).
//
// The record holds no connection and runs no statement. Serial never fails
// towards its caller: a step that fails is skipped and the walk goes on.
// Clone and the derived amounts raise rt::Error to the caller on an
// arithmetic fault.
//
// Members are public fields (the record's accessors); YHMoney, OrderType,
// WSFMoney and GetZLMoney are functions because they have rules. Dates are
// held as text.
#include <QString>
#include <memory>

namespace db { class Recordset; }
class ControlItems;
class ControlItem;

// An extension of the header for the production bills (4701..4704) and the
// voucher (5101): it takes the header columns Serial does not know and the
// header controls the transfer does not know. No part of the system attaches
// one yet; while none is attached the hooks are skipped.
class OrderCompanion {
public:
    virtual ~OrderCompanion() = default;
    // Column pos (from 0) of the record set's current row, loaded or stored.
    virtual void SerialRsField(bool bLoad, db::Recordset& rs, int pos) = 0;
    // One header control item the transfer does not know, into or from the controls.
    virtual void SerialCtrlItem(bool bLoad, ControlItem& item) = 0;
    // Production: the production state that the follow-on bills and the bill form read.
    virtual int FlagFinish() const { return 0; }
    // Voucher: its order number and voucher number.
    virtual long CertOrderNo() const { return 0; }
    virtual QString CertNo() const { return {}; }
};

class clsOrder {
public:
    long ID = 0;
    long ChangeNo = 0; // the stored bill's change number as read (bills/order/OrderVersion.h)
    long ObjID = 0;
    QString Code;
    QString RelBillCode;
    QString InDepartMent;
    QString OutDepartMent;
    QString CustomerCode;
    QString Vender;
    QString Customer;
    QString LinkMan;
    QString LinkCall;
    QString CorpAddress;
    QString CorpFax;
    QString HeadShip;
    QString DHDate;
    QString JHDate;
    QString JHAddress;
    double TotalSumHK = 0;
    double TotalPrice = 0;
    double YUSFK = 0;
    double RealSFMoney = 0;
    long FlagE = 0;          // -1 void, 0 not executed, 1 executed
    double DJQMoney = 0;     // hospitality amounts, never stored
    double SSMoney = 0;
    double QDMoney = 0;
    double SKMoney = 0;
    double BKZFMoney = 0;
    QString JSTypeEx;
    double YSFMoney = 0;
    double YTMoney = 0;
    QString EmpCode;
    QString EmpMan;
    QString BGMan;
    QString YSMan;
    long CheckFlag = 0;      // 1 audited
    QString OldCode;
    QString CheckCode;
    QString MoneyType;
    long FlagY = 0;
    long FlagF = 0;          // 1 referenced or fully executed
    QString DDState;
    QString Remark;
    QString OrderCaption;
    QString SHType;
    long JHQX = 0;
    QString InCK;
    QString Branch;
    QString OutCK;
    QString SRType;
    QString ZCType;
    QString Custom1, Custom2, Custom3, Custom4, Custom5, Custom6, Custom7, Custom8, Custom9, Custom10;
    QString HTCode;
    QString ProjName;
    QString InAccount;
    QString OutAccount;
    QString FKMode;
    QString SKMode;
    long FKType = 0;
    long SKType = 0;
    long TKType = 0;
    QString FKTypeT;
    QString SKTypeT;
    QString TKTypeT;
    long JSType = 0;
    QString JSState;         // hospitality, never stored
    long SFKTimeLimit = 0;
    QString AgioType;
    double Agio = 0;
    double Cess = 0;
    QString ChangeType;
    long InOutType = 0;      // 1 stock in, -1 stock out
    QString InvoiceType;
    long ZZCXType = 0;       // 0 assembly, 1 dismantling
    double TotalJF = 0;
    QString MemGrade;        // never stored
    bool HasRelOrder = false;
    long OperType = 0;       // 2 add, 3 edit, 4 delete, 9 void, 5 opened for approval; never stored
    long FlowID = 0;
    QString AuthStatus;
    QString BillMan;
    QString BillDate;
    QString AuthMan;
    QString AuthDate;
    bool HasSCD = false;
    std::shared_ptr<OrderCompanion> mcSCD;
    bool HasCW = false;
    std::shared_ptr<OrderCompanion> mCW;

    // The discount |TotalSumHK - TotalPrice| to 2 places (half to even);
    // TotalSumHK 0 is first set to TotalPrice.
    double YHMoney();
    // Keeps the discount; TotalSumHK 0 becomes TotalPrice + value; then
    // TotalPrice = TotalSumHK - value.
    void SetYHMoney(double dYHMoeny);
    // BKZFMoney - SSMoney to 2 places (half to even).
    double GetZLMoney() const;
    // Loads the members from the current row (bLoad) or writes them into it.
    void Serial(bool bLoad, db::Recordset& rs);
    // The header controls: LoadControls when bLoad, else SaveControls (OrderControls.cpp).
    bool SerilaControl(bool bLoad, ControlItems* mCtrlItems);
    bool LoadControls(ControlItems* mCtrlItems);
    bool SaveControls(ControlItems* mCtrlItems);
    // A copy of part of the record: the rows of the field table that copy.
    std::shared_ptr<clsOrder> Clone() const;
    long OrderType() const { return m_orderType; }
    // 4701..4704 raise HasSCD, 5101 raises HasCW; nothing clears them.
    void SetOrderType(long vNewValue);
    // TotalPrice - YSFMoney - YTMoney - YUSFK, not rounded.
    double WSFMoney() const;

private:
    long m_orderType = 0;
    double m_yhMoney = 0;
};

using clsOrderPtr = std::shared_ptr<clsOrder>;
