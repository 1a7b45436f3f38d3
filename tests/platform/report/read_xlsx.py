#!/usr/bin/env python3
# Reads a workbook with openpyxl and prints what the export test compares, as
# JSON: the cell values of the first sheet by address with their kinds (s
# text, n number, f formula), the merged ranges, the column widths (in the
# workbook's character units) and the number formats.
# Exit code 77 when openpyxl is not installed.
import json
import sys

try:
    import openpyxl
except ImportError:
    print("openpyxl is not installed")
    sys.exit(77)

book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
cells = {}
formats = {}
kinds = {}
for row in sheet.iter_rows():
    for cell in row:
        if cell.value is not None:
            cells[cell.coordinate] = cell.value if isinstance(cell.value, str) else repr(cell.value)
            formats[cell.coordinate] = cell.number_format
            kinds[cell.coordinate] = cell.data_type
widths = {}
for letter, dim in sheet.column_dimensions.items():
    if dim.width:
        widths[letter] = dim.width
print(json.dumps({
    "cells": cells,
    "formats": formats,
    "kinds": kinds,
    "merges": sorted(str(r) for r in sheet.merged_cells.ranges),
    "widths": widths,
}, ensure_ascii=False))
