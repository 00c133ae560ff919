#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_memo into a folder: byte 0 chooses the memo file (even .FPT, odd
.DBT), bytes 1-2 give the table's length, then the table, then the memo file. Sound files and each
fault the memo structure check knows (wrong type, impossible and cut lengths, shared and
overlapping blocks, a missing end mark, a dBASE IV block without its header)."""
import struct
import sys


def table(version, width, pointers, binary):
    fields = [(b"NAME", b"C", 3), (b"NOTES", b"M", width)]
    header_length = 32 + 32 * len(fields) + 1 + (263 if version == 0x30 else 0)
    record_length = 1 + sum(f[2] for f in fields)
    out = struct.pack("<B3BIHH20x", version, 124, 1, 15, len(pointers), header_length, record_length)
    for name, kind, length in fields:
        out += name.ljust(11, b"\0") + kind + b"\0" * 4 + bytes([length, 0]) + b"\0" * 14
    out += b"\r" + b"\0" * (header_length - len(out) - 1)
    for p in pointers:
        value = struct.pack("<I", p) if binary else (str(p).rjust(width).encode() if p else b" " * width)
        out += b" Ann" + value
    return out + b"\x1a"


def fpt(memos, next_free=None):
    body = b""
    blocks = []
    for kind, text, length in memos:
        blocks.append(8 + len(body) // 64)
        block = struct.pack(">II", kind, len(text) if length is None else length) + text
        body += block + b"\0" * (-len(block) % 64)
    end = 8 + len(body) // 64
    head = struct.pack(">IHH", end if next_free is None else next_free, 0, 64).ljust(512, b"\0")
    return head + body, blocks


def dbt3(texts, cut_last=False):
    body = b""
    for i, text in enumerate(texts):
        mark = b"" if cut_last and i == len(texts) - 1 else b"\x1a\x1a"
        block = text + mark
        body += block + (b"" if not mark else b"\0" * (-len(block) % 512))
    return struct.pack("<I", 1 + len(texts)).ljust(512, b"\0") + body


def dbt4(blocks):
    head = struct.pack("<I", 1 + len(blocks)).ljust(20, b"\0") + struct.pack("<H", 512)
    body = b""
    for marker, text, length in blocks:
        block = marker + struct.pack("<I", len(text) + 8 if length is None else length) + text
        body += block + b"\0" * (-len(block) % 512)
    return head.ljust(512, b"\0") + body


def seed(memo_is_dbt, table_bytes, memo_bytes):
    return bytes([1 if memo_is_dbt else 0]) + struct.pack("<H", len(table_bytes)) + table_bytes + memo_bytes


def main():
    folder = sys.argv[1]
    memo, b = fpt([(1, b"first", None), (1, b"x" * 100, None), (7, b"odd", None), (1, b"big", 0xFFFFFFF0),
                   (1, b"cut", 400)], next_free=12)
    seeds = {
        "fpt_sound": seed(False, table(0x30, 4, [b[0], 0, b[1]], True), fpt([(1, b"a", None), (0, b"p", None)])[0]),
        "fpt_faults": seed(False, table(0x30, 4, [b[0], b[0], b[1], 10, b[2], b[3], b[4], 99], True), memo),
        "fpt_ascii": seed(False, table(0xF5, 10, [b[1], b[0], 9], False), memo),
        "dbt3": seed(True, table(0x83, 10, [1, 2, 2, 5], False), dbt3([b"one", b"two" * 200, b"end"], True)),
        "dbt4": seed(True, table(0x8B, 10, [1, 2, 3, 4], False),
                     dbt4([(b"\xff\xff\x08\x00", b"one", None), (b"\xff\xff\x08\x00", b"two", 9000),
                           (b"zzzz", b"no", None), (b"\xff\xff\x08\x00", b"x", 3)])),
    }
    for name, data in seeds.items():
        with open(f"{folder}/{name}", "wb") as out:
            out.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
