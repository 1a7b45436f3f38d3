#!/usr/bin/env python3
# The demo year of the account-set template: the bills of 2026 that a new set
# starts with, so that every report and analysis has figures to show.
#
# To make the CSV files again (after a change here or to the demo goods,
# parties, warehouses or accounts), from the top folder of the source tree:
#
#     python3 tools/demo-year.py
#
# It reads the goods of data/mtl12/rows/Pub_CJB.csv and the parties of
# data/tmpvq/rows, and writes into data/tmpvq/rows:
#   JXC_IOCK.demo.csv, JXC_IOCKCJB.demo.csv   stock bills and their goods lines
#   JXC_SFB.demo.csv, JXC_SFDetail.demo.csv   receipts, payments, other money bills
#   JXC_CKCJB.demo.csv                        stock rows of the pairs the base file lacks
# and puts the figures the bills give into the base rows it shares:
#   JXC_CKCJB.csv                             Amount of the pairs already there
#   Pub_Customer.csv, Pub_Vender.csv          TotalJE, TotalYSFMoney, TotalWSFMoney
#
# Every row is what the program's own save writes for such a bill: the number
# (prefix, date, the operator's number "02", serial of the type on the day),
# the header with its totals (TotalPrice the sum of the rounded line amounts,
# TotalSumHK that of the list-price amounts), the lines with their prices,
# tax, amounts and quantity parts, stock-in lines costed at their price, the
# stock rows equal to the balance of the stock-moving lines, the amounts
# received or paid on a bill (YSFMoney) the sum of the receipt and payment
# lines that settle it, and the running totals of each customer and vendor.
# Void bills (FlagE -1, lines EditFlag -1) count nowhere. No stock goes below
# zero at any moment of the year. The run stops when a rule does not hold.
import csv
import io
import os
import random
import sys
from datetime import date, datetime, timedelta
from decimal import ROUND_HALF_UP, Decimal

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
ROWS = os.path.join(ROOT, "data", "tmpvq", "rows")
GOODS = os.path.join(ROOT, "data", "mtl12", "rows", "Pub_CJB.csv")

YEAR = 2026
USER_NO = "02"          # the number of the operator Admin in the numbering
BILLMAN = "Admin"
PC = ("DEMO-PC", "192.168.1.10", "velbo")

WH_MAIN, WH_SHOP = "总仓", "门店"
BANK, CASH = "工商银行基本户", "现金"

# Bill types: prefix, caption, direction of the header (InOutType).
TYPES = {
    31: ("CR", "采购收货", 1), 33: ("CT", "采购退货", -1),
    41: ("XS", "销售开单", -1), 42: ("XT", "销售退货", 1), 44: ("XK", "现款销售", -1),
    55: ("BG", "库存变更单", 1), 56: ("PD", "库存盘点", 0), 57: ("DB", "库存调拨", 0),
    61: ("FY", "费用开支", -1), 62: ("YH", "银行存取款", 0), 63: ("QS", "其他收入", 1),
    71: ("FK", "采购付款", -1), 81: ("SK", "销售收款", 1),
}
TAXED = {31, 33, 41, 42, 44}    # line grids with the tax-rate column

EMP = {"张伟": "ZY001", "李明": "ZY002", "赵芳": "ZY003", "王强": "ZY004"}


def money(v):
    """Half away from zero to 2 places (the money setting) on the value's 15
    significant digits, as the program rounds a double."""
    d = Decimal(format(float(v), ".14e"))
    q = abs(d).quantize(Decimal("0.01"), rounding=ROUND_HALF_UP)
    return float(-q if d < 0 else q)


def num(v):
    """A number as the CSV holds it: no trailing zeros, no exponent."""
    if isinstance(v, int):
        return str(v)
    d = Decimal(repr(float(v))).quantize(Decimal("0.00000001"), rounding=ROUND_HALF_UP).normalize()
    t = format(d, "f")
    return "0" if t in ("-0", "") else t


def stamp(d, minutes):
    return datetime(d.year, d.month, d.day, 9, 0, 0) + timedelta(minutes=minutes)


def dt(v):
    return v.strftime("%Y-%m-%d %H:%M:%S")


def read_rows(path):
    with open(path, encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f))


class Csv:
    """Rows of one table: None is Null (an empty unquoted field), "" the empty text."""

    def __init__(self, columns):
        self.columns = columns
        self.rows = []

    def add(self, **values):
        unknown = set(values) - set(self.columns)
        if unknown:
            sys.exit("unknown columns: %s" % sorted(unknown))
        self.rows.append(values)
        return values

    def text(self):
        out = io.StringIO()
        out.write(",".join(self.columns) + "\n")
        for r in self.rows:
            cells = []
            for c in self.columns:
                v = r.get(c)
                if v is None:
                    cells.append("")
                elif isinstance(v, (int, float)) and not isinstance(v, bool):
                    cells.append(num(v))
                elif isinstance(v, datetime):
                    cells.append(dt(v))
                else:
                    s = str(v)
                    if s == "" or any(ch in s for ch in ',"\n\r') or s != s.strip():
                        s = '"' + s.replace('"', '""') + '"'
                    cells.append(s)
            out.write(",".join(cells) + "\n")
        return out.getvalue()


HEAD_COLUMNS = [
    "ID", "ChangeNo", "OrderType", "OrderCaption", "Code", "ObjID", "BillDate", "BillMan", "CheckFlag", "AuthMan",
    "AuthDate", "AuthStatus", "FlowID", "AuthStepNo", "FlagE", "FlagF", "FlagY", "EditFlag", "DDState",
    "InOutType", "InCK", "OutCK", "CustomerCode", "Customer", "Vender", "LinkMan", "LinkCall", "CorpAddress",
    "CorpFax", "HeadShip", "EmpCode", "EmpMan", "BGMan", "YSMan", "InDepartMent", "OutDepartMent", "Branch",
    "RelBillCode", "OldCode", "CheckCode", "HTCode", "ProjName", "MoneyType", "InvoiceType", "SHType", "SRType",
    "ZCType", "ChangeType", "AgioType", "InAccount", "OutAccount", "FKMode", "SKMode", "JSType", "JSTypeEx",
    "FKType", "SKType", "TKType", "FKTypeT", "SKTypeT", "TKTypeT", "SFKTimeLimit", "JHQX", "ZZCXType",
    "TotalSumHK", "TotalPrice", "YHMoney", "YUSFK", "RealSFMoney", "YSFMoney", "YTMoney", "TotalJF", "Agio",
    "Cess", "JHDate", "DHDate", "JHAddress", "Custom1", "Custom2", "Custom3", "Custom4", "Custom5", "Custom6",
    "Custom7", "Custom8", "Custom9", "Custom10", "Remark",
]
# The header texts the save writes from the record (empty when not entered).
HEAD_TEXTS = [
    "OrderCaption", "BillMan", "AuthMan", "AuthStatus", "DDState", "InCK", "OutCK", "CustomerCode", "Customer",
    "Vender", "LinkMan", "LinkCall", "CorpAddress", "CorpFax", "HeadShip", "EmpCode", "EmpMan", "BGMan", "YSMan",
    "InDepartMent", "OutDepartMent", "Branch", "RelBillCode", "OldCode", "CheckCode", "HTCode", "ProjName",
    "MoneyType", "InvoiceType", "SHType", "SRType", "ZCType", "ChangeType", "AgioType", "InAccount", "OutAccount",
    "FKMode", "SKMode", "JSTypeEx", "FKTypeT", "SKTypeT", "TKTypeT", "JHAddress", "Custom1", "Custom2", "Custom3",
    "Custom4", "Custom5", "Custom6", "Custom7", "Custom8", "Custom9", "Custom10", "Remark",
]

LINE_COLUMNS = [
    "ID", "OrderNo", "BillCode", "ObjID", "RowLevel", "ParentID", "CheckFlag", "BillMan", "BillDate", "AuthMan",
    "AuthDate", "IOType", "CKName", "CLCode", "CLName", "ParentCode", "MtlType", "BarCode", "Color", "SizeEx",
    "PinPai", "PiHao", "SNPre", "SNLen", "FCode", "PosCode", "SName", "GroupID", "GroupName", "RelBillCode",
    "RelBillDate", "RelOrderType", "RelLineID", "ProductArea", "Provide", "XHType", "Unit", "FZUnit", "MoneyType",
    "CodeEx", "UAmount1", "UBAmount", "UAmount2", "Amount", "AmountExec", "PDAmount", "UpAmount", "DownAmount",
    "UPrice1", "OriginPrice", "CJPrice", "BuyPrice", "CostPrice", "SalePrice", "Price", "Price1", "Price2", "Agio",
    "Cess", "SumCess", "SumP", "SumPEx", "JF", "SumJF", "DefaultCK", "AgioFlag", "TDFlag", "EmpMan", "IsRoom",
    "RateType", "UseDate", "ExpDate", "XFDate", "XQDate", "SJJHDate", "StopJS", "HourJF", "JS", "ColorID",
    "SizeGroupID", "ColorGroupID", "CusVal1", "CusVal2", "CusVal3", "CusText1", "CusText2", "CusText3", "CusText4",
    "CusText5", "PrintFlag", "EditFlag", "Remark", "Memos",
]
LINE_TEXTS = [
    "BillMan", "AuthMan", "CKName", "CLCode", "CLName", "ParentCode", "BarCode", "Color", "SizeEx", "PinPai",
    "PiHao", "SNPre", "FCode", "PosCode", "SName", "GroupName", "RelBillCode", "ProductArea", "Provide", "XHType",
    "Unit", "FZUnit", "MoneyType", "CodeEx", "DefaultCK", "EmpMan", "CusText1", "CusText2", "CusText3", "CusText4",
    "CusText5", "Remark", "Memos",
]

FEE_COLUMNS = ["ID", "BillCode", "OrderNo", "RelBillCode", "RelBillDate", "RelTotalPrice", "RelOrderType",
               "YSFMoney", "WSFMoney", "YTMoney", "BCSFMoney", "BCJHMoney", "FeeType", "FeeName", "EditFlag",
               "PrintFlag", "Remark", "Memos"]

LOG_COLUMNS = ["ID", "BillCode", "Operation", "Action", "LoginUserName", "OccurTime", "ComputerIP", "ComputerName",
               "ComputerUser", "TJYear", "TJMonth", "FlagL", "FlagO"]


class Goods:
    def __init__(self, row, groups):
        self.code = row["Code"]
        self.name = row["Name"]
        self.sname = row["SName"]
        self.xh = row["XHType"]
        self.unit = row["Unit"]
        self.fz = row["FZUnit"]
        self.bar = row["BarCode"]
        self.group = int(row["GroupID"])
        self.group_name = groups.get(row["GroupID"], "")
        self.mtl_type = int(row["MtlType"])
        self.buy = float(row["BuyPrice"])
        self.sale = float(row["SalePrice"])
        self.cost = float(row["CostPrice"])
        self.p1 = float(row["Price1"])
        self.p2 = float(row["Price2"])
        self.agio_flag = int(row["AgioFlag"])
        self.cess = float(row["Cess"])
        self.use_date = int(row["UseDate"])
        # The factors of the auxiliary units: "箱/提=24=6" gives 24 and 6.
        parts = self.fz.split("=")
        self.xs1 = float(parts[1]) if len(parts) > 1 else 0
        self.xs2 = float(parts[2]) if len(parts) > 2 else 0

    def parts(self, amount):
        """The quantity parts in the auxiliary units, as the bill's totals split them."""
        a = int(round(amount))
        if self.xs2:
            r = int(a % int(self.xs2)) if a >= 0 else -int(-a % int(self.xs2))
            u2 = (a - r) / self.xs2
        else:
            r, u2 = a, 0
        if self.xs1:
            ub = int(r % int(self.xs1)) if r >= 0 else -int(-r % int(self.xs1))
            u1 = (r - ub) / self.xs1
        else:
            ub, u1 = r, 0
        return u1, ub, u2


class Demo:
    def __init__(self):
        groups = {r["ID"]: r["Name"] for r in read_rows(os.path.join(ROOT, "data", "mtl12", "rows", "Pub_CJGroup.csv"))}
        self.goods = {r["Code"]: Goods(r, groups) for r in read_rows(GOODS)}
        self.customers = {r["Code"]: r for r in read_rows(os.path.join(ROWS, "Pub_Customer.csv"))}
        self.vendors = {r["Code"]: r for r in read_rows(os.path.join(ROWS, "Pub_Vender.csv"))}
        self.heads = {"JXC_IOCK": Csv(HEAD_COLUMNS), "JXC_SFB": Csv(HEAD_COLUMNS)}
        self.lines = Csv(LINE_COLUMNS)
        self.fees = Csv(FEE_COLUMNS)
        self.log = Csv(LOG_COLUMNS)
        self.next_head = {"JXC_IOCK": 1, "JXC_SFB": 1}
        self.next_line = 1
        self.next_fee = 1
        self.serials = {}
        self.stock = {}           # (warehouse, goods) -> balance, as the bills come
        self.bills = {}           # code -> header row
        self.minute = {}          # the save time of the day's next bill
        self.at = {}              # code -> the moment the bill was saved

    # ---------------------------------------------------------------- numbering

    def number(self, t, d):
        key = (t, d)
        self.serials[key] = self.serials.get(key, 0) + 1
        return "%s%s%s%02d" % (TYPES[t][0], d.strftime("%Y%m%d"), USER_NO, self.serials[key])

    def saved_at(self, d):
        m = self.minute.get(d, 0)
        self.minute[d] = m + 17
        return stamp(d, m)

    # ---------------------------------------------------------------- headers

    def header(self, table, t, d, code, at, audited, **fields):
        head = {c: "" for c in HEAD_TEXTS}
        head.update(ID=self.next_head[table], ChangeNo=0, OrderType=t, OrderCaption=TYPES[t][1], Code=code, ObjID=0,
                    BillDate=datetime(d.year, d.month, d.day), BillMan=BILLMAN, CheckFlag=0, AuthDate=None,
                    FlowID=0, AuthStepNo=0, FlagE=0, FlagF=0, FlagY=0, EditFlag=0, InOutType=TYPES[t][2],
                    JSType=0, FKType=0, SKType=0, TKType=0, SFKTimeLimit=0, JHQX=0, ZZCXType=0, TotalSumHK=0,
                    TotalPrice=0, YHMoney=0, YUSFK=0, RealSFMoney=0, YSFMoney=0, YTMoney=0, TotalJF=0, Agio=1,
                    Cess=0, JHDate=None, DHDate=None, MoneyType="人民币")
        self.next_head[table] += 1
        if audited:
            head.update(CheckFlag=1, AuthMan=BILLMAN, AuthDate=at + timedelta(hours=6))
        head.update(fields)
        if "EmpMan" in fields and fields["EmpMan"] in EMP:
            head["EmpCode"] = EMP[fields["EmpMan"]]
        head = self.heads[table].add(**head)
        self.bills[code] = head
        self.at[code] = at
        self.log.add(BillCode=code, Operation=TYPES[t][1], Action="增加操作", LoginUserName=BILLMAN, OccurTime=at,
                     ComputerIP=PC[1], ComputerName=PC[0], ComputerUser=PC[2], TJYear=at.year, TJMonth=at.month,
                     FlagL=0, FlagO=1)
        return head

    def void(self, code, at):
        head = self.bills[code]
        head["FlagE"] = -1
        for r in self.lines.rows + self.fees.rows:
            if r["BillCode"] == code:
                r["EditFlag"] = -1
        self.log.add(BillCode=code, Operation=head["OrderCaption"], Action="作废操作", LoginUserName=BILLMAN,
                     OccurTime=at, ComputerIP=PC[1], ComputerName=PC[0], ComputerUser=PC[2], TJYear=at.year,
                     TJMonth=at.month, FlagL=0, FlagO=1)

    # ---------------------------------------------------------------- goods lines

    def line(self, code, no, at, t, g, amount, price, warehouse, io, agio=1.0, remark="", counted=None):
        """One goods line; price is the list price before discount and tax."""
        taxed = t in TAXED
        cess = g.cess if taxed else 0.0
        cj = price * agio
        tax_price = (cess / 100 + 1) * cj
        sum_p = money(amount * tax_price)
        cost = tax_price if (io == 1 and t != 42) else g.cost
        u1, ub, u2 = g.parts(amount)
        row = {c: "" for c in LINE_TEXTS}
        row.update(ID=self.next_line, OrderNo=no, BillCode=code, ObjID=0, RowLevel=0, ParentID=0, CheckFlag=0,
                   BillMan="", BillDate=None, AuthMan="", AuthDate=None, IOType=io, CKName=warehouse, CLCode=g.code,
                   CLName=g.name, MtlType=g.mtl_type, BarCode=g.bar, SNLen=0, SName=g.sname, GroupID=g.group,
                   GroupName=g.group_name, RelBillDate=at, RelOrderType=0, RelLineID=0, XHType=g.xh, Unit=g.unit,
                   FZUnit=g.fz, UAmount1=u1, UBAmount=ub, UAmount2=u2, Amount=amount, AmountExec=0,
                   PDAmount=counted if counted is not None else 0, UpAmount=0, DownAmount=0, UPrice1=cj * g.xs1,
                   OriginPrice=price, CJPrice=cj, BuyPrice=g.buy, CostPrice=cost, SalePrice=g.sale,
                   Price=tax_price, Price1=g.p1, Price2=g.p2, Agio=agio, Cess=cess,
                   SumCess=money(amount * cj * cess / 100), SumP=sum_p, SumPEx=sum_p, JF=0, SumJF=0,
                   AgioFlag=g.agio_flag, TDFlag=0, IsRoom=0, RateType=0, UseDate=g.use_date, ExpDate=None,
                   XFDate=at, XQDate=datetime(at.year, at.month, at.day), SJJHDate=datetime(1901, 1, 1), StopJS=0,
                   HourJF=0, JS=0, ColorID=0, SizeGroupID=0, ColorGroupID=0, CusVal1=0, CusVal2=0, CusVal3=0,
                   PrintFlag=0, EditFlag=0, Remark=remark)
        self.next_line += 1
        self.lines.add(**row)
        key = (warehouse, g.code)
        self.stock[key] = round(self.stock.get(key, 0) + amount * io, 4)
        return sum_p, money(price * amount)

    def goods_bill(self, t, d, items, warehouse=None, out_wh=None, in_wh=None, audited=True, **fields):
        """A stock bill. items: (goods code, quantity, price or None, discount, remark)."""
        at = self.saved_at(d)
        code = self.number(t, d)
        io = TYPES[t][2]
        head_fields = dict(fields)
        if t == 57:
            head_fields.update(OutCK=out_wh, InCK=in_wh)
        elif t == 56:
            head_fields.update(InCK=warehouse, InOutType=1)
        elif io == 1:
            head_fields.update(InCK=warehouse)
        else:
            head_fields.update(OutCK=warehouse)
        head = self.header("JXC_IOCK", t, d, code, at, audited, **head_fields)
        total = total_hk = 0.0
        passes = [(out_wh, -1), (in_wh, 1)] if t == 57 else [(warehouse, 1 if t == 56 else io)]
        for k, (wh, direction) in enumerate(passes):
            for no, item in enumerate(items, start=1):
                gcode, qty, price, agio, remark = tuple(item) + (None, 1.0, "")[len(item) - 2:]
                g = self.goods[gcode]
                counted = None
                if t == 56:
                    counted = self.stock.get((wh, gcode), 0) + qty
                if price is None:
                    price = g.buy if t in (31, 33) else g.sale if t in (41, 42, 44) else g.cost
                p, hk = self.line(code, no, at, t, g, qty, price, wh, direction, agio, remark, counted)
                if k == 0:
                    total += p
                    total_hk += hk
        head["TotalPrice"] = money(total)
        head["TotalSumHK"] = money(total_hk)
        head["YHMoney"] = money(abs(head["TotalSumHK"] - head["TotalPrice"]))
        if t == 44:
            head["YSFMoney"] = head["TotalPrice"]
        return code

    # ---------------------------------------------------------------- money bills

    def money_bill(self, t, d, settles=(), fees=(), amount=None, audited=True, **fields):
        """settles: (source code, sum) pairs; fees: (fee type, fee name, sum) lines."""
        at = self.saved_at(d)
        code = self.number(t, d)
        head = self.header("JXC_SFB", t, d, code, at, audited, **fields)
        total = 0.0
        no = 0
        for src, paid in settles:
            s = self.bills[src]
            done = self.settled(src)
            no += 1
            self.fees.add(ID=self.next_fee, BillCode=code, OrderNo=no, RelBillCode=src, RelBillDate=s["BillDate"],
                          RelTotalPrice=s["TotalPrice"], RelOrderType=s["OrderType"], YSFMoney=done,
                          WSFMoney=money(s["TotalPrice"] - done), YTMoney=0, BCSFMoney=paid, BCJHMoney=0,
                          FeeType="", FeeName="", EditFlag=0, PrintFlag=0, Remark="", Memos="")
            self.next_fee += 1
            total += paid
            s["YSFMoney"] = money(done + paid)
        for fee_type, fee_name, paid in fees:
            no += 1
            self.fees.add(ID=self.next_fee, BillCode=code, OrderNo=no, RelBillCode="", RelBillDate=None,
                          RelTotalPrice=0, RelOrderType=0, YSFMoney=0, WSFMoney=0, YTMoney=0, BCSFMoney=paid,
                          BCJHMoney=0, FeeType=fee_type, FeeName=fee_name, EditFlag=0, PrintFlag=0, Remark="",
                          Memos="")
            self.next_fee += 1
            total += paid
        if no:
            head["TotalPrice"] = money(total)
            head["TotalSumHK"] = money(total)
        else:
            head["TotalPrice"] = money(amount)
        return code

    def settled(self, src):
        """What the stored, not void receipts and payments settle of a bill."""
        done = 0.0
        for f in self.fees.rows:
            if f["RelBillCode"] == src and self.bills[f["BillCode"]]["FlagE"] > -1:
                done += f["BCSFMoney"]
        return money(done)

    def open_amount(self, src):
        s = self.bills[src]
        return money(s["TotalPrice"] - self.settled(src))


def day(month, d):
    return date(YEAR, month, d)


def build():
    demo = Demo()
    rnd = random.Random(YEAR)
    cus = demo.customers
    ven = demo.vendors

    def vendor(code):
        v = ven[code]
        return dict(CustomerCode=code, Vender=v["Name"], LinkMan=v["LinkMan"], LinkCall=v["LinkCall"])

    def customer(code):
        c = cus[code]
        return dict(CustomerCode=code, Customer=c["Name"], LinkMan=c["LinkMan"], LinkCall=c["LinkCall"])

    # Opening stock: the stock change bill of the first working day.
    demo.goods_bill(55, day(1, 2), [("010101", 120), ("010102", 60), ("010201", 48), ("010104", 72),
                                    ("020101", 36), ("020102", 72), ("020103", 24), ("030101", 96),
                                    ("030102", 30), ("01010301", 96)],
                    warehouse=WH_MAIN, EmpMan="王强", InDepartMent="仓储部", Remark="期初库存")
    demo.goods_bill(55, day(1, 2), [("010101", 24), ("020101", 12), ("010201", 12), ("01010301", 24)],
                    warehouse=WH_SHOP, EmpMan="王强", InDepartMent="仓储部", Remark="期初库存")

    # Who sells and buys what.
    buys = {
        "GYS001": ["030101", "030102", "020102"],
        "GYS002": ["020101", "020103", "020102"],
        "GYS003": ["010101", "010102", "010201", "010104", "01010301"],
    }
    drinks = ["010101", "010102", "010104", "01010301", "010201"]
    daily = ["020101", "020102", "020103", "030101", "030102"]
    purchases, sales = [], []
    void_at = {}
    # The stock each warehouse is to hold of a goods: a purchase or a
    # transfer brings it up to that, in whole boxes of 12.
    targets = {
        WH_MAIN: {"010101": 300, "010102": 180, "010201": 150, "010104": 200, "01010301": 240, "020101": 96,
                  "020102": 144, "020103": 60, "030101": 200, "030102": 80},
        WH_SHOP: {"010101": 48, "01010301": 48, "020101": 24, "010201": 36},
    }

    def top_up(wh, codes, share):
        items = []
        for c in codes:
            want = int(targets[wh][c] * share) - demo.stock.get((wh, c), 0)
            q = int(want // 12) * 12
            if q >= 12:
                items.append((c, q))
        return items

    for m in range(1, 13):
        last = 15 if m == 12 else 25          # December stays clear of its last days
        # Purchases: each vendor once a month into the main warehouse, up to
        # the stock it is to hold; the drinks again in the even months.
        for k, (v, codes) in enumerate(sorted(buys.items())):
            d = day(m, 3 + 4 * k)
            items = top_up(WH_MAIN, codes, 1.0 if m % 2 else 0.8)
            if items:
                purchases.append(demo.goods_bill(31, d, items, warehouse=WH_MAIN, EmpMan="张伟",
                                                 InDepartMent="采购部", SFKTimeLimit=60 if v == "GYS001" else 30,
                                                 audited=(m < 12 or k == 0), Remark="%d月采购" % m, **vendor(v)))
        if m % 2 == 0:
            items = top_up(WH_MAIN, ["010101", "01010301", "010104"], 1.0)
            if items:
                purchases.append(demo.goods_bill(31, day(m, 14), items, warehouse=WH_MAIN, EmpMan="张伟",
                                                 InDepartMent="采购部", SFKTimeLimit=30, Remark="补货",
                                                 **vendor("GYS003")))
        # Transfers to the shop, up to what the shop keeps.
        items = top_up(WH_SHOP, ["010101", "01010301", "020101", "010201"], 1.0)
        if items:
            demo.goods_bill(57, day(m, 10), items, out_wh=WH_MAIN, in_wh=WH_SHOP, EmpMan="王强",
                            InDepartMent="仓储部", Remark="门店补货")
        # Wholesale issues from the main warehouse.
        for k, c in enumerate(["KH001", "KH002"]):
            for n in range(2 if c == "KH001" else 1):
                d = day(m, min(last, 8 + 6 * n + 3 * k))
                pool = drinks if (n + k) % 2 == 0 else daily
                items = []
                for g in rnd.sample(pool, 3):
                    have = demo.stock.get((WH_MAIN, g), 0)
                    q = min(rnd.choice([12, 24, 36]), int(have * 0.6))
                    if q > 0:
                        items.append((g, q, None, 0.95 if c == "KH001" and g in drinks else 1.0))
                if items:
                    sales.append(demo.goods_bill(41, d, items, warehouse=WH_MAIN,
                                                 EmpMan="李明", OutDepartMent="销售部",
                                                 SFKTimeLimit=30 if c == "KH001" else 60, audited=(m < 12 or n == 0),
                                                 Remark="%d月销售" % m, **customer(c)))
        # The shop's sales: a convenience store on account, walk-in customers for cash.
        items = []
        for g in ("010101", "01010301", "010201"):
            have = demo.stock.get((WH_SHOP, g), 0)
            if have >= 6:
                items.append((g, min(12, int(have // 2))))
        if items:
            sales.append(demo.goods_bill(41, day(m, min(last, 18)), items, warehouse=WH_SHOP, EmpMan="赵芳",
                                         OutDepartMent="销售部", Remark="门店配送", **customer("KH003")))
        items = [(g, min(6, int(demo.stock.get((WH_SHOP, g), 0) // 2))) for g in ("010101", "020101")]
        items = [i for i in items if i[1] > 0]
        if items:
            demo.goods_bill(44, day(m, min(last, 20)), items, warehouse=WH_SHOP, EmpMan="赵芳",
                            OutDepartMent="销售部", InAccount=CASH, SKMode="现金", Remark="门店零售", **customer("KH004"))

        # Returns settled against the account (credit notes), one a quarter each way.
        if m % 3 == 2:
            src = [s for s in sales if demo.bills[s]["CustomerCode"] == "KH001"][-1]
            g = [r for r in demo.lines.rows if r["BillCode"] == src][0]
            demo.goods_bill(42, day(m, min(last, 22)), [(g["CLCode"], 6, g["OriginPrice"], g["Agio"], "质量问题")],
                            warehouse=WH_MAIN, EmpMan="李明", OutDepartMent="销售部", TKType=0, TKTypeT="0",
                            Remark="退货冲抵往来", **customer("KH001"))
        if m % 3 == 0:
            g = buys["GYS002"][m % 2]
            demo.goods_bill(33, day(m, min(last, 21)), [(g, 6)], warehouse=WH_MAIN, EmpMan="张伟",
                            InDepartMent="采购部", TKType=0, TKTypeT="0", Remark="包装破损退货", **vendor("GYS002"))

        # Receipts: last month's bills of the wholesale customers, mostly paid, by bank.
        for c in ("KH001", "KH002", "KH003"):
            open_bills = [s for s in sales if demo.bills[s]["CustomerCode"] == c and demo.bills[s]["FlagE"] > -1
                          and demo.bills[s]["BillDate"].month < m and demo.open_amount(s) > 0]
            if not open_bills:
                continue
            settles = []
            for s in open_bills[:2]:
                rest = demo.open_amount(s)
                part = rest if (c != "KH002" or m % 4) else money(rest / 2)
                settles.append((s, part))
            demo.money_bill(81, day(m, 5 if c == "KH001" else 12), settles=settles, InAccount=BANK if c != "KH003" else CASH,
                            SKMode="转帐" if c != "KH003" else "现金", EmpMan="李明" if c != "KH003" else "赵芳",
                            InDepartMent="销售部", Remark="收回货款", **customer(c))
        # Payments: the vendors' bills older than their terms.
        for v in sorted(buys):
            open_bills = [p for p in purchases if demo.bills[p]["CustomerCode"] == v and demo.bills[p]["FlagE"] > -1
                          and demo.bills[p]["BillDate"].month < m - (1 if v == "GYS001" else 0)
                          and demo.open_amount(p) > 0]
            if not open_bills:
                continue
            settles = [(p, demo.open_amount(p)) for p in open_bills[:2]]
            demo.money_bill(71, day(m, min(last, 24)), settles=settles, OutAccount=BANK, FKMode="转帐", EmpMan="张伟",
                            OutDepartMent="采购部", Remark="支付货款", **vendor(v))
        # Cash: the quarter's withdrawal, the shop's rent, the scrap income.
        if m % 3 == 1:
            demo.money_bill(62, day(m, 6), amount=5000, OutAccount=BANK, InAccount=CASH, EmpMan="王强",
                            Remark="提取备用金")
            demo.money_bill(61, day(m, 6), fees=[("房租", "门店房租", 3000.0)], OutAccount=CASH, Vender="示范物业公司",
                            EmpMan="王强", OutDepartMent="仓储部", Remark="季度房租")
        if m in (4, 10):
            demo.money_bill(63, day(m, 16), fees=[("其他", "废品收入", 260.0)], InAccount=CASH, Customer="废品回收站",
                            EmpMan="王强", InDepartMent="仓储部", Remark="包装废品")

        # The stock counts: the main warehouse at mid-year, the shop before the year's end.
        if m == 6:
            demo.goods_bill(56, day(6, 25), [("010101", -3), ("010201", 2), ("030101", -5)], warehouse=WH_MAIN,
                            EmpMan="王强", InDepartMent="仓储部", Remark="半年盘点")
        if m == 12:
            demo.goods_bill(56, day(12, 15), [("010101", -2), ("01010301", 1)], warehouse=WH_SHOP, EmpMan="王强",
                            InDepartMent="仓储部", audited=False, Remark="年末盘点")

        # Bills entered by mistake and voided the same day.
        if m == 4:
            code = demo.goods_bill(41, day(4, 19), [("010102", 12), ("010104", 24)], warehouse=WH_MAIN, EmpMan="李明",
                                   OutDepartMent="销售部", audited=False, Remark="重复开单", **customer("KH002"))
            void_at[code] = stamp(day(4, 19), 300)
        if m == 7:
            code = demo.goods_bill(31, day(7, 16), [("020101", 24)], warehouse=WH_MAIN, EmpMan="张伟",
                                   InDepartMent="采购部", audited=False, Remark="录错供应商", **vendor("GYS001"))
            void_at[code] = stamp(day(7, 16), 300)
        if m == 9:
            src = [s for s in sales if demo.bills[s]["CustomerCode"] == "KH002" and demo.open_amount(s) > 0]
            if src:
                code = demo.money_bill(81, day(9, 17), settles=[(src[-1], demo.open_amount(src[-1]))], InAccount=BANK,
                                       SKMode="转帐", EmpMan="李明", InDepartMent="销售部", audited=False,
                                       Remark="金额有误", **customer("KH002"))
                void_at[code] = stamp(day(9, 17), 300)
        for code, at in list(void_at.items()):
            if demo.bills[code]["FlagE"] == 0:
                demo.void(code, at)
                # Voiding a bill takes back what it moved and settled.
                for r in demo.lines.rows:
                    if r["BillCode"] == code:
                        key = (r["CKName"], r["CLCode"])
                        demo.stock[key] = round(demo.stock[key] - r["Amount"] * r["IOType"], 4)
                        if demo.stock[key] < 0:
                            sys.exit("voiding %s leaves %s below zero" % (code, key))
                for f in demo.fees.rows:
                    if f["BillCode"] == code and f["RelBillCode"]:
                        s = demo.bills[f["RelBillCode"]]
                        s["YSFMoney"] = demo.settled(f["RelBillCode"])

    # One purchase in foreign currency, paid in full.
    code = demo.goods_bill(31, day(11, 9), [("010102", 60, 0.65)], warehouse=WH_MAIN, EmpMan="张伟",
                           InDepartMent="采购部", MoneyType="美元", Remark="进口橙汁", **vendor("GYS003"))
    demo.money_bill(71, day(11, 20), settles=[(code, demo.open_amount(code))], OutAccount=BANK, FKMode="电汇",
                    EmpMan="张伟", OutDepartMent="采购部", MoneyType="美元", Remark="支付进口货款", **vendor("GYS003"))
    return demo


def in_time_order(demo):
    """Identifiers as the saves gave them, one bill after the other by its save
    time; the stock walked in that order never goes below zero (a void bill
    counts until it is voided), and a count's counted quantity is the book
    stock at the count plus the difference."""
    void_times = {r["BillCode"]: r["OccurTime"] for r in demo.log.rows if r["Action"] == "作废操作"}
    order = sorted(demo.bills, key=lambda c: (demo.at[c], c))
    rank = {c: i for i, c in enumerate(order)}
    for table in demo.heads.values():
        table.rows.sort(key=lambda h: rank[h["Code"]])
        for i, h in enumerate(table.rows, start=1):
            h["ID"] = i
    for rows in (demo.lines.rows, demo.fees.rows):
        rows.sort(key=lambda r: (rank[r["BillCode"]], r["ID"]))
        for i, r in enumerate(rows, start=1):
            r["ID"] = i
    demo.log.rows.sort(key=lambda r: (r["OccurTime"], rank[r["BillCode"]]))
    for i, r in enumerate(demo.log.rows, start=1):
        r["ID"] = i

    events = []
    for r in demo.lines.rows:
        code = r["BillCode"]
        events.append((demo.at[code], rank[code], r, 1))
        if code in void_times:
            events.append((void_times[code], rank[code], r, -1))
    events.sort(key=lambda e: (e[0], e[1], e[3] * -1))
    bal = {}
    for at, _, r, sign in events:
        key = (r["CKName"], r["CLCode"])
        if sign == 1 and demo.bills[r["BillCode"]]["OrderType"] == 56:
            r["PDAmount"] = round(bal.get(key, 0) + r["Amount"], 4)
        bal[key] = round(bal.get(key, 0) + sign * r["Amount"] * r["IOType"], 4)
        if bal[key] < 0:
            sys.exit("stock of %s goes below zero with %s" % (key, r["BillCode"]))


def check(demo):
    """The figures every stored row must agree with."""
    # YSFMoney of the settled bills is what their not void fee lines settle.
    for code, h in demo.bills.items():
        if h["OrderType"] in (31, 41) and abs(h["YSFMoney"] - demo.settled(code)) > 0.001:
            sys.exit("%s: YSFMoney %s, settled %s" % (code, h["YSFMoney"], demo.settled(code)))
    # The stock rows are the balance of the lines of not void stock bills.
    bal = {}
    for r in demo.lines.rows:
        if r["EditFlag"] > -1 and demo.bills[r["BillCode"]]["FlagE"] > -1:
            key = (r["CKName"], r["CLCode"])
            bal[key] = round(bal.get(key, 0) + r["Amount"] * r["IOType"], 4)
    for key, v in bal.items():
        if abs(v - demo.stock.get(key, 0)) > 1e-6 or v < 0:
            sys.exit("stock of %s: %s against %s" % (key, v, demo.stock.get(key)))
    return bal


def party_totals(demo):
    """TotalJE, TotalYSFMoney, TotalWSFMoney of every party by the save's rule."""
    out = {}
    for h in demo.bills.values():
        if h["FlagE"] <= -1:
            continue
        t = h["OrderType"]
        if t in (31, 33, 71):
            key = ("V", h["CustomerCode"])
        elif t in (41, 42, 81):
            key = ("C", h["CustomerCode"])
        else:
            continue
        je, ysf = out.get(key, (0.0, 0.0))
        if t in (31, 33):
            je += h["TotalPrice"] * h["InOutType"]
        elif t in (41, 42):
            je -= h["TotalPrice"] * h["InOutType"]
        else:
            ysf += h["TotalPrice"]
        out[key] = (je, ysf)
    return {k: (money(je), money(ysf), money(money(je) - money(ysf))) for k, (je, ysf) in out.items()}


def rewrite_columns(path, key, values):
    """Puts values[row key] = {column: value} into a base rows file, keeping its layout."""
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    lines = text.splitlines()
    header = next(csv.reader([lines[0]]))
    out = [lines[0]]
    for raw in lines[1:]:
        cells = next(csv.reader([raw]))
        row = dict(zip(header, cells))
        k = tuple(row[c] for c in key)
        if k in values:
            # Re-quote only the cells that change; the others keep their spelling.
            parts = split_raw(raw)
            for col, v in values[k].items():
                parts[header.index(col)] = num(v)
            raw = ",".join(parts)
        out.append(raw)
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write("\n".join(out) + "\n")


def split_raw(raw):
    """The fields of a CSV line as written (quotes kept)."""
    parts, cur, quoted = [], "", False
    for ch in raw:
        if ch == '"':
            quoted = not quoted
        if ch == "," and not quoted:
            parts.append(cur)
            cur = ""
        else:
            cur += ch
    parts.append(cur)
    return parts


def write(name, table):
    with open(os.path.join(ROWS, name), "w", encoding="utf-8", newline="") as f:
        f.write(table.text())


def main():
    demo = build()
    in_time_order(demo)
    bal = check(demo)

    write("JXC_IOCK.demo.csv", demo.heads["JXC_IOCK"])
    write("JXC_IOCKCJB.demo.csv", demo.lines)
    write("JXC_SFB.demo.csv", demo.heads["JXC_SFB"])
    write("JXC_SFDetail.demo.csv", demo.fees)

    # Stock rows: the base file's pairs take their balance, the others come new.
    base = read_rows(os.path.join(ROWS, "JXC_CKCJB.csv"))
    have = {(r["CKName"], r["CLCode"]) for r in base}
    rewrite_columns(os.path.join(ROWS, "JXC_CKCJB.csv"), ("CKName", "CLCode"),
                    {k: {"Amount": bal.get(k, 0)} for k in have})
    extra = Csv(["ID", "CKName", "CLCode", "Amount", "UpAmount", "DownAmount", "GG", "Remark"])
    next_id = max(int(r["ID"]) for r in base) + 1
    for key in sorted(bal):
        if key not in have:
            extra.add(ID=next_id, CKName=key[0], CLCode=key[1], Amount=bal[key], UpAmount=0, DownAmount=0, GG="1",
                      Remark=None)
            next_id += 1
    write("JXC_CKCJB.demo.csv", extra)

    totals = party_totals(demo)
    for kind, name in (("C", "Pub_Customer.csv"), ("V", "Pub_Vender.csv")):
        values = {}
        for r in read_rows(os.path.join(ROWS, name)):
            je, ysf, wsf = totals.get((kind, r["Code"]), (0, 0, 0))
            values[(r["Code"],)] = {"TotalJE": je, "TotalYSFMoney": ysf, "TotalWSFMoney": wsf}
        rewrite_columns(os.path.join(ROWS, name), ("Code",), values)


    print("stock bills %d (%d lines), money bills %d (%d lines), stock rows %d new" %
          (len(demo.heads["JXC_IOCK"].rows), len(demo.lines.rows), len(demo.heads["JXC_SFB"].rows),
           len(demo.fees.rows), len(extra.rows)))


if __name__ == "__main__":
    main()
