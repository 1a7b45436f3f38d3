#!/usr/bin/python3
# Makes the sample files of the import tests and walks in this folder:
#   customers.xlsx, customers.xls, customers-utf8.csv (with a byte-order
#   mark), customers-gb18030.csv; payments.xlsx, payments.csv;
#   barcodes.csv, barcodes.xlsx.
# Run it from anywhere: /usr/bin/python3 data/samples/make-samples.py
# (needs python3-openpyxl and python3-xlwt). The files are committed; run it
# again only when the rows below change, and the tests with it.
import csv
import datetime
import io
import os
import re
import zipfile

import openpyxl
import xlwt

HERE = os.path.dirname(os.path.abspath(__file__))

# Customers: a duplicate code (C002), a bad date (C005), an apostrophe in a
# name (C002), quotes and a comma in texts, an embedded line break in an
# address (C003), an empty group and date (C006). The captions are those of
# the customer list's columns (grid type 5202), so the import wizard matches
# them by itself; 日期 and 信用额度 name no column of the list and stay
# unmatched (the readers' dates and numbers).
CUSTOMER_HEAD = ["编号", "名称", "分组", "地址", "电话", "联系人", "日期", "信用额度"]
CUSTOMERS = [
    ["C001", "华东贸易有限公司", "批发客户", "上海市浦东新区世纪大道1号", "021-55550101", "张三",
     datetime.date(2024, 1, 15), 5000],
    ["C002", "O'Brien商行", "零售客户", '北京市"朝阳"区, 建国路8号', "13800138000", "李四",
     datetime.date(2024, 2, 29), 0],
    ["C003", '深圳"海天"电子', "批发客户", "广东省深圳市\n南山区科技园", "0755-12345678", "王五",
     datetime.date(2023, 12, 31), 12000.5],
    ["C002", "重复编码客户", "零售客户", "天津市和平区", "022-1234", "赵六",
     datetime.date(2024, 3, 1), 300],
    ["C005", "坏日期客户", "零售客户", "重庆市渝中区", "023-8888", "钱七", "2024-13-45", 100],
    ["C006", "无分组客户", "", "杭州市西湖区", "0571-6666", "孙八", None, 800],
]
# The cell of the inline string (the name of C006) and of the formula (the
# credit of C006: twice that of C001, with its cached value).
INLINE_CELL = "B7"
FORMULA_CELL = "H7"

PAYMENT_HEAD = ["会员编码", "会员名称", "单号", "日期", "金额", "积分", "收款方式", "经手人", "备注"]
PAYMENTS = [
    ["M001", "张三", "SK0001", datetime.date(2024, 5, 1), 200, 20, "现金", "王经理", "首次充值"],
    ["M002", "O'Neil", "SK0002", datetime.date(2024, 5, 2), 150.5, 15, "刷卡", "王经理", ""],
    ["M001", "张三", "SK0003", datetime.date(2024, 5, 3), 99.9, 10, "现金", "李会计", '备注有"引号"'],
    ["M999", "不存在会员", "SK0004", datetime.date(2024, 5, 4), 50, 5, "现金", "李会计", "未知会员"],
    ["M002", "O'Neil", "SK0005", "2024-02-30", "12x", 0, "现金", "李会计", "坏日期和坏金额"],
]

BARCODE_HEAD = ["条码", "数量", "单价"]
BARCODES = [
    ["6901234567892", 2, 3.5],
    ["6920000000017", 1, 12],
    ["6901234567892", 3, 3.5],
    ["0000000000000", 1, 0],
    # stored as a number in the workbook (as a spreadsheet makes of it)
    [6900000000001, 5, 1.2],
]


def csv_text(head, rows):
    out = io.StringIO()
    w = csv.writer(out, lineterminator="\r\n", quoting=csv.QUOTE_MINIMAL)
    w.writerow(head)
    for r in rows:
        w.writerow(["" if v is None else v.isoformat() if isinstance(v, datetime.date) else v for v in r])
    return out.getvalue()


def write_csv(name, head, rows, encoding):
    text = csv_text(head, rows)
    data = text.encode("utf-8-sig") if encoding == "utf-8-sig" else text.encode(encoding)
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def shared_strings(path, sheet_files, keep_inline):
    # openpyxl writes every text as an inline string; a spreadsheet program
    # writes them to the shared-string table. The texts of sheet_files go
    # there, but for the cells of keep_inline.
    from xml.sax.saxutils import escape
    with zipfile.ZipFile(path) as z:
        entries = [(i.filename, z.read(i.filename)) for i in z.infolist()]
    table = []
    index = {}

    def shared(m):
        ref, attrs, text = m.group(1), m.group(2), m.group(3)
        if ref in keep_inline:
            return m.group(0)
        if text not in index:
            index[text] = len(table)
            table.append(text)
        return '<c r="%s"%s t="s"><v>%d</v></c>' % (ref, attrs, index[text])

    out = []
    for name, data in entries:
        if name in sheet_files:
            xml = data.decode("utf-8")
            xml = re.sub(r'<c r="([A-Z]+[0-9]+)"((?: s="[0-9]+")?) t="inlineStr"><is><t[^>]*>(.*?)</t></is></c>',
                         shared, xml, flags=re.S)
            data = xml.encode("utf-8")
        elif name == "xl/_rels/workbook.xml.rels":
            data = data.replace(b"</Relationships>", b'<Relationship Type="http://schemas.openxmlformats.org/'
                                b'officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml" '
                                b'Id="rIdSst"/></Relationships>')
        elif name == "[Content_Types].xml":
            data = data.replace(b"</Types>", b'<Override PartName="/xl/sharedStrings.xml" ContentType="application/'
                                b'vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>')
        out.append((name, data))
    sst = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<sst xmlns="http://schemas.openxmlformats.org/' \
          'spreadsheetml/2006/main" count="%d" uniqueCount="%d">' % (len(table), len(table))
    sst += "".join('<si><t xml:space="preserve">%s</t></si>' % t for t in table) + "</sst>"
    out.append(("xl/sharedStrings.xml", sst.encode("utf-8")))
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in out:
            z.writestr(name, data)


def fixed_zip(path):
    # The archive's entries with a fixed time, so that a run gives the same bytes.
    with zipfile.ZipFile(path) as z:
        entries = [(i.filename, z.read(i.filename)) for i in z.infolist()]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in entries:
            if name == "docProps/core.xml":
                # openpyxl stamps the time of the run
                data = re.sub(rb"(<dcterms:(created|modified)[^>]*>)[^<]*", rb"\g<1>2024-01-01T00:00:00Z", data)
            info = zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data)


def patch_sheet(path, sheet_file, patches):
    # Replaces cells of a sheet's XML: patches maps a cell reference to the
    # whole <c> element that takes its place.
    with zipfile.ZipFile(path) as z:
        entries = [(i.filename, z.read(i.filename)) for i in z.infolist()]
    out = []
    for name, data in entries:
        if name == sheet_file:
            xml = data.decode("utf-8")
            for ref, cell in patches.items():
                xml, n = re.subn(r'<c r="%s"[^>]*?(/>|>.*?</c>)' % ref, cell, xml, count=1)
                assert n == 1, ref
            data = xml.encode("utf-8")
        out.append((name, data))
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in out:
            z.writestr(name, data)


def customers_xlsx():
    path = os.path.join(HERE, "customers.xlsx")
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "客户"
    ws.append(CUSTOMER_HEAD)
    for r in CUSTOMERS:
        ws.append(r)
    for row in ws.iter_rows(min_row=2, min_col=7, max_col=7):
        for c in row:
            if isinstance(c.value, datetime.date):
                c.number_format = "yyyy-mm-dd"
    # The telephone numbers stay texts (a leading 0 would go as a number).
    summary = wb.create_sheet("汇总")
    summary.append(["项目", "值"])
    summary.append(["客户数", 6])
    summary.append(["生成时间", datetime.datetime(2024, 5, 6, 13, 45, 30)])
    summary["B3"].number_format = "yyyy-mm-dd hh:mm:ss"
    summary.append(["已核对", True])
    summary.append(["合计", 0])
    summary.append(["说明", "-"])
    wb.save(path)
    # A cell as an inline string, and formulas with their cached values
    # (openpyxl writes formulas without them).
    patch_sheet(path, "xl/worksheets/sheet1.xml", {
        INLINE_CELL: '<c r="%s" t="inlineStr"><is><t>无分组客户</t></is></c>' % INLINE_CELL,
        FORMULA_CELL: '<c r="%s"><f>H2*2</f><v>10000</v></c>' % FORMULA_CELL,
    })
    patch_sheet(path, "xl/worksheets/sheet2.xml", {
        "B5": '<c r="B5"><f>SUM(客户!H2:H7)</f><v>27400.5</v></c>',
        "B6": '<c r="B6" t="str"><f>"共"&amp;B2&amp;"户"</f><v>共6户</v></c>',
    })
    shared_strings(path, {"xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml"}, {INLINE_CELL})
    fixed_zip(path)


def simple_xlsx(name, title, head, rows):
    path = os.path.join(HERE, name)
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = title
    ws.append(head)
    for r in rows:
        ws.append(r)
    for row in ws.iter_rows(min_row=2):
        for c in row:
            if isinstance(c.value, datetime.date):
                c.number_format = "yyyy-mm-dd"
    wb.save(path)
    fixed_zip(path)


def customers_xls():
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("客户")
    date_style = xlwt.easyxf(num_format_str="YYYY-MM-DD")
    for c, v in enumerate(CUSTOMER_HEAD):
        ws.write(0, c, v)
    for r, row in enumerate(CUSTOMERS, start=1):
        for c, v in enumerate(row):
            if v is None:
                continue
            if isinstance(v, datetime.date):
                ws.write(r, c, v, date_style)
            else:
                ws.write(r, c, v)
    summary = wb.add_sheet("汇总")
    summary.write(0, 0, "项目")
    summary.write(0, 1, "值")
    summary.write(1, 0, "客户数")
    summary.write(1, 1, 6)
    summary.write(2, 0, "生成时间")
    summary.write(2, 1, datetime.datetime(2024, 5, 6, 13, 45, 30), xlwt.easyxf(num_format_str="YYYY-MM-DD HH:MM:SS"))
    wb.save(os.path.join(HERE, "customers.xls"))


def main():
    customers_xlsx()
    customers_xls()
    write_csv("customers-utf8.csv", CUSTOMER_HEAD, CUSTOMERS, "utf-8-sig")
    write_csv("customers-gb18030.csv", CUSTOMER_HEAD, CUSTOMERS, "gb18030")
    simple_xlsx("payments.xlsx", "会员缴费", PAYMENT_HEAD, PAYMENTS)
    write_csv("payments.csv", PAYMENT_HEAD, PAYMENTS, "utf-8-sig")
    write_csv("barcodes.csv", BARCODE_HEAD, BARCODES, "utf-8-sig")
    simple_xlsx("barcodes.xlsx", "条码", BARCODE_HEAD, BARCODES)


if __name__ == "__main__":
    main()
