#!/usr/bin/env python3
"""Writes a folder tree of small table files for the group-run benchmark.

usage: gen_group_tree.py OUTDIR [TABLES] [RECORDS]
TABLES tables (default 10000) of RECORDS records (default 100) in folders of 100 tables each;
every 50th table carries bad dates and numbers, every 200th a wrong record count.
"""
import os
import struct
import sys

FIELDS = [(b"NAME", b"C", 20, 0), (b"CITY", b"C", 12, 0), (b"AMOUNT", b"N", 10, 2), (b"BORN", b"D", 8, 0),
          (b"ACTIVE", b"L", 1, 0)]


def table_bytes(index, records, damaged, wrong_count):
    record_length = 1 + sum(f[2] for f in FIELDS)
    header_length = 32 + 32 * len(FIELDS) + 1
    count = records + (3 if wrong_count else 0)
    out = bytearray(struct.pack("<BBBBIHH20x", 0x03, 126, 1, 15, count, header_length, record_length))
    for name, kind, length, decimals in FIELDS:
        out += name.ljust(11, b"\0") + kind + b"\0" * 4 + bytes([length, decimals]) + b"\0" * 14
    out += b"\r"
    for r in range(records):
        amount = "%10.2f" % ((index * 7 + r * 13) % 100000 / 100.0)
        born = "%04d%02d%02d" % (1950 + r % 50, 1 + r % 12, 1 + r % 28)
        if damaged and r % 10 == 3:
            amount, born = "  12x4.00 ", "20011345"
        out += b" " + ("Name %d-%d" % (index, r)).ljust(20).encode() + ("City%d" % (r % 40)).ljust(12).encode()
        out += amount.encode() + born.encode() + (b"T" if r % 2 else b"F")
    out += b"\x1a"
    return bytes(out)


def main():
    outdir = sys.argv[1]
    tables = int(sys.argv[2]) if len(sys.argv) > 2 else 10000
    records = int(sys.argv[3]) if len(sys.argv) > 3 else 100
    for i in range(tables):
        folder = os.path.join(outdir, "f%03d" % (i // 100))
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "T%05d.DBF" % i), "wb") as f:
            f.write(table_bytes(i, records, i % 50 == 7, i % 200 == 11))


if __name__ == "__main__":
    main()
