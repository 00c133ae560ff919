#!/usr/bin/env python3
"""Writes tables with memo files through python `dbf`, a writer independent of ours:

    write_memo_tables.py FOLDER

    DB3.DBF + DB3.DBT   dBASE III with memo (version 0x83), pointers as 10 ASCII characters
    FP.DBF + FP.FPT     FoxPro 2 with memo (version 0xF5), pointers as 10 ASCII characters
    VFP.DBF + VFP.FPT   Visual FoxPro (0x30) with nullable fields (the _NullFlags system field),
                        pointers as 4-byte integers

Every table has an empty memo, a memo of several lines and one longer than a memo block.
"""
import datetime
import os
import sys

import dbf

LONG = "".join("line %03d of a long memo\r\n" % i for i in range(40))


def write(path, fields, kind, rows):
    table = dbf.Table(path, fields, dbf_type=kind)
    table.open(dbf.READ_WRITE)
    for row in rows:
        table.append(row)
    table.close()


def main():
    if len(sys.argv) != 2:
        print("usage: write_memo_tables.py FOLDER", file=sys.stderr)
        return 2
    folder = sys.argv[1]
    write(os.path.join(folder, "DB3.DBF"), "NAME C(10); NOTES M; AMOUNT N(8,2)", "db3",
          [("Ann", "first memo", 1.5), ("Bob", "", 2.25), ("Cid", LONG, 3)])
    write(os.path.join(folder, "FP.DBF"), "NAME C(10); NOTES M; AMOUNT N(8,2)", "fp",
          [("Ann", "first memo", 1.5), ("Bob", "", 2.25), ("Cid", LONG, 3)])
    write(os.path.join(folder, "VFP.DBF"), "NAME C(10) NULL; NOTES M; BORN D NULL; AMOUNT N(8,2)", "vfp",
          [("Ann", "first memo", datetime.date(2020, 1, 2), 1.5), (None, "", None, 2.25),
           ("Cid", LONG, datetime.date(1999, 12, 31), 3)])
    return 0


if __name__ == "__main__":
    sys.exit(main())
