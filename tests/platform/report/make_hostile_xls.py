#!/usr/bin/python3
# Writes the hostile .xls files of hostile-xls/ (kept there, so the tests do
# not need xlwt): a small workbook damaged in the ways a reader must survive.
# Run by hand: make_hostile_xls.py hostile-xls
import os
import struct
import sys

import xlwt

out = sys.argv[1]
os.makedirs(out, exist_ok=True)


def book_bytes(cells, path):
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("模板")
    for r, c, v in cells:
        sheet.write(r, c, v)
    book.save(path)
    with open(path, "rb") as f:
        return bytearray(f.read())


def write(name, data):
    with open(os.path.join(out, name), "wb") as f:
        f.write(bytes(data))


def records(data, kind):
    """Offsets of the BIFF records of one kind (the stream lies whole in these small files)."""
    at = data.find(b"\x09\x08")  # the first BOF
    found = []
    while 0 <= at < len(data) - 4:
        t, n = struct.unpack_from("<HH", data, at)
        if t == kind:
            found.append(at)
        if t == 0 and n == 0:
            break
        at += 4 + n
    return found


tmp = os.path.join(out, ".base.xls")
base = book_bytes([(0, 0, "销售出库单"), (1, 0, "品名"), (1, 1, "数量"), (2, 1, 3), (2, 2, 12.5)], tmp)

# Cut short: the header promises sectors that are not there.
write("truncated.xls", base[: len(base) // 2])
write("header-only.xls", base[:512])

# The sector allocation table names sectors far beyond the file.
bad_fat = bytearray(base)
struct.pack_into("<I", bad_fat, 0x4C, 0x7FFFFFF0)
write("bad-sector-table.xls", bad_fat)

# The allocation table runs in a circle (a sector that follows itself).
loop = bytearray(base)
fat_sector = struct.unpack_from("<I", loop, 0x4C)[0]
fat_at = 512 * (fat_sector + 1)
first_dir = struct.unpack_from("<I", loop, 0x30)[0]
struct.pack_into("<I", loop, fat_at + 4 * first_dir, first_dir)
write("sector-loop.xls", loop)

# The directory claims a stream larger than the file.
huge_stream = bytearray(base)
dir_at = 512 * (first_dir + 1)
for i in range(4):
    entry = dir_at + 128 * i
    if huge_stream[entry + 66] == 2:  # a stream
        struct.pack_into("<I", huge_stream, entry + 120, 0x7FFFFFFF)
write("stream-size-lie.xls", huge_stream)

# Shared strings whose lengths run past their record.
sst = bytearray(base)
for at in records(sst, 0x00FC):
    struct.pack_into("<H", sst, at + 4 + 8, 0xFFFF)
write("string-length-lie.xls", sst)

sst_count = bytearray(base)
for at in records(sst_count, 0x00FC):
    struct.pack_into("<II", sst_count, at + 4, 0x7FFFFFFF, 0x7FFFFFFF)
write("string-count-lie.xls", sst_count)

# A cell naming a shared string that does not exist.
label = bytearray(base)
for at in records(label, 0x00FD):
    struct.pack_into("<I", label, at + 4 + 6, 0x7FFFFFF0)
write("string-index-lie.xls", label)

# Dimensions of the whole sheet declared, a few cells used: the import sizes
# the sheet by the cells in use.
dims = bytearray(base)
for at in records(dims, 0x0200):
    struct.pack_into("<IIHH", dims, at + 4, 0, 65536, 0, 256)
write("dimensions-lie.xls", dims)

# One cell at the last row and column: 65,536 by 256 cells in use.
far = book_bytes([(0, 0, "x"), (65535, 255, "y")], tmp)
write("last-cell.xls", far)

# Random bytes behind a true compound-file signature.
junk = bytearray(b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1" + bytes((i * 151 + 7) % 256 for i in range(4088)))
write("signature-junk.xls", junk)
write("empty.xls", b"")

os.remove(tmp)
