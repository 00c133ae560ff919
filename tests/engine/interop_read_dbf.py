#!/usr/bin/env python3
"""Reads a table file with dbfread, an independent reader, and prints what it sees as one line of
compact JSON: the header's record count, the field names, and the live and deleted records.

    interop_read_dbf.py FILE [--raw] [--rows]

With --rows only the live records are printed, one compact JSON list per line, so a caller can
compare records one by one. Every value is printed as text: with --raw the field's bytes as stored (Latin-1), otherwise the
value dbfread parses from them (numbers, dates, logicals), so a repaired value that another program
would misread shows up.
"""
import json
import sys

from dbfread import DBF


def text(value, raw):
    if raw:
        return value.decode("latin-1")
    return "None" if value is None else str(value)


def rows(records, names, raw):
    return [[text(record[name], raw) for name in names] for record in records]


def main():
    if len(sys.argv) < 2:
        print("usage: interop_read_dbf.py FILE [--raw] [--rows]", file=sys.stderr)
        return 2
    raw = "--raw" in sys.argv[2:]
    table = DBF(sys.argv[1], raw=raw, encoding="latin-1", char_decode_errors="strict")
    names = list(table.field_names)
    if "--rows" in sys.argv[2:]:
        for row in rows(table, names, raw):
            print(json.dumps(row, separators=(",", ":"), ensure_ascii=True))
        return 0
    result = {
        "count": table.header.numrecords,
        "fields": names,
        "live": rows(table, names, raw),
        "deleted": rows(table.deleted, names, raw),
    }
    print(json.dumps(result, separators=(",", ":"), ensure_ascii=True))
    return 0


if __name__ == "__main__":
    sys.exit(main())
