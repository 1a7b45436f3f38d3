#!/usr/bin/env python3
# Writes the small .xls workbook the import test reads: texts, a whole number,
# a decimal number and an empty cell between them. Exit code 77 when xlwt is
# not installed.
import sys

try:
    import xlwt
except ImportError:
    print("xlwt is not installed")
    sys.exit(77)

book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("模板")
sheet.write(0, 0, "销售出库单")
sheet.write(1, 0, "品名")
sheet.write(1, 1, "数量")
sheet.write(1, 2, "单价")
sheet.write(2, 0, "螺丝")
sheet.write(2, 1, 3)
sheet.write(2, 2, 12.5)
sheet.write(4, 3, "=Sum")
book.save(sys.argv[1])
