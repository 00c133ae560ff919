#!/usr/bin/env python3
"""Writes the sample tables of samples/: two sound tables and damaged copies, each damaged copy
showing one kind of fault and named after it. Plain byte writing, no table library.

    python3 tools/make_samples.py [output-folder]     (default: samples/ beside this tool)

The output is deterministic, so the committed files change only when this script does.
"""
import os
import struct
import sys

EOF_BYTE = b"\x1a"
TERMINATOR = b"\x0d"
BACKLINK_SIZE = 263
UPDATE_DATE = (125, 3, 14)  # YY (years since 1900), MM, DD


class Field:
    def __init__(self, name, ftype, length, decimals=0, raw_name=None):
        self.name = name
        self.type = ftype
        self.length = length
        self.decimals = decimals
        self.raw_name = raw_name  # 11 name bytes as they stand in the descriptor, when damaged

    def name_bytes(self):
        if self.raw_name is not None:
            return self.raw_name[:11].ljust(11, b"\0")
        return self.name.encode("ascii")[:10].ljust(11, b"\0")

    def fit(self, value):
        """The value cut or padded with blanks to the field length; numbers right-aligned."""
        data = value if isinstance(value, bytes) else value.encode("latin-1")
        if len(data) >= self.length:
            return data[: self.length]
        pad = b" " * (self.length - len(data))
        return pad + data if self.type == "N" else data + pad


def descriptor(field, offset_in_record, vfp):
    length_low, length_high = field.length & 0xFF, field.decimals
    if field.type == "C" and field.length > 255:
        length_high = field.length >> 8
    address = offset_in_record if vfp else 0
    return (field.name_bytes() + field.type.encode("ascii") + struct.pack("<I", address)
            + bytes([length_low, length_high]) + bytes(14))


def table_bytes(fields, records, version=0x03, record_count=None, with_eof=True, language=0x03):
    """records: list of (deletion flag byte, [values]) or raw bytes."""
    vfp = version in (0x30, 0x31, 0x32)
    record_length = 1 + sum(f.length for f in fields)
    header_length = 32 * len(fields) + 33 + (BACKLINK_SIZE if vfp else 0)
    count = len(records) if record_count is None else record_count
    header = bytes([version, *UPDATE_DATE]) + struct.pack("<IHH", count, header_length, record_length)
    header += bytes(16) + bytes([0, language]) + bytes(2)

    descriptors = b""
    offset = 1
    for field in fields:
        descriptors += descriptor(field, offset, vfp)
        offset += field.length

    body = b""
    for record in records:
        if isinstance(record, bytes):
            body += record
            continue
        flag, values = record
        body += flag + b"".join(f.fit(v) for f, v in zip(fields, values))

    out = header + descriptors + TERMINATOR + (bytes(BACKLINK_SIZE) if vfp else b"") + body
    return out + (EOF_BYTE if with_eof else b"")


# --- the sound plain table ---------------------------------------------------------------------

CUSTOMER_FIELDS = [
    Field("NAME", "C", 20),
    Field("CITY", "C", 15),
    Field("BALANCE", "N", 10, 2),
    Field("VISITS", "N", 5),
    Field("JOINED", "D", 8),
    Field("ACTIVE", "L", 1),
]

CUSTOMERS = [
    ("Ana Popescu", "Brasov", "1250.50", "12", "20190304", "T"),
    ("Bernd Keller", "Graz", "0.00", "0", "20200115", "F"),
    ("Carla Mendes", "Porto", "-75.25", "3", "20181130", "T"),
    ("David Olsen", "Aarhus", "310.00", "7", "20210621", "T"),
    ("Elena Ionescu", "Cluj", "89.99", "1", "20220909", "F"),
    ("Farid Haddad", "Lyon", "15000.00", "41", "20150502", "T"),
    ("Greta Lindqvist", "Uppsala", "42.10", "2", "20230117", "T"),
    ("Hugo Martin", "Nantes", "0.75", "1", "20240229", "T"),
    ("Ines Duarte", "Braga", "980.40", "15", "20170812", "F"),
    ("Jonas Petraitis", "Kaunas", "123.45", "6", "20191010", "T"),
    ("Katarina Novak", "Maribor", "5.00", "1", "20200701", "T"),
    ("Luca Bianchi", "Verona", "2200.00", "23", "20160320", "T"),
    ("Maja Horvat", "Split", "64.80", "4", "20211205", "F"),
    ("Nils Berg", "Bergen", "999.99", "9", "20180418", "T"),
    ("Olga Sokolova", "Tartu", "18.20", "2", "20220303", "T"),
    ("Pavel Dvorak", "Brno", "450.00", "11", "20141127", "F"),
    ("Quentin Roux", "Dijon", "77.70", "5", "20230808", "T"),
    ("Rosa Ferrer", "Girona", "3100.15", "30", "20130614", "T"),
    ("Stefan Wagner", "Linz", "12.00", "1", "20240102", "F"),
    ("Tereza Kralova", "Olomouc", "560.60", "8", "20200930", "T"),
]


def live(values):
    return (b" ", list(values))


def customers(replace=None, flags=None):
    """The sound customer records, with some values (or deletion flags) replaced by damaged ones."""
    rows = [list(r) for r in CUSTOMERS]
    for (row, column), value in (replace or {}).items():
        rows[row][column] = value
    marks = [b" "] * len(rows)
    for row, flag in (flags or {}).items():
        marks[row] = flag
    return [(marks[i], rows[i]) for i in range(len(rows))]


# --- the sound Visual FoxPro table -------------------------------------------------------------

ORDER_FIELDS = [
    Field("ORDER_NO", "N", 6),
    Field("CUSTOMER", "C", 20),
    Field("AMOUNT", "N", 9, 2),
    Field("ORDERED", "D", 8),
    Field("PAID", "L", 1),
]

ORDERS = [
    ("1001", "Ana Popescu", "250.00", "20240105", "T"),
    ("1002", "Farid Haddad", "1999.90", "20240111", "T"),
    ("1003", "Luca Bianchi", "49.50", "20240203", "F"),
    ("1004", "Rosa Ferrer", "730.25", "20240219", "T"),
    ("1005", "Nils Berg", "12.00", "20240301", "F"),
    ("1006", "Hugo Martin", "88.80", "20240315", "T"),
    ("1007", "Greta Lindqvist", "305.10", "20240402", "T"),
    ("1008", "Pavel Dvorak", "64.00", "20240420", "F"),
]


def samples():
    yield "SOUND.DBF", table_bytes(CUSTOMER_FIELDS, customers())
    yield "SOUND_VFP.DBF", table_bytes(ORDER_FIELDS, [live(r) for r in ORDERS], version=0x30)

    # The header counts three records more than the file holds.
    yield "WRONG_RECORD_COUNT.DBF", table_bytes(CUSTOMER_FIELDS, customers(), record_count=len(CUSTOMERS) + 3)

    yield "MISSING_EOF.DBF", table_bytes(CUSTOMER_FIELDS, customers(), with_eof=False)

    bad_names = [Field(f.name, f.type, f.length, f.decimals) for f in CUSTOMER_FIELDS]
    bad_names[0].raw_name = b"1NAME"  # starts with a digit
    bad_names[1].raw_name = b"CI-TY"  # character not allowed in a name
    bad_names[3].raw_name = b"VISITS\0X"  # bytes after the end of the name
    bad_names[5].raw_name = b"ACTIVEFLAGS"  # eleven characters, no terminating zero
    yield "BAD_FIELD_NAMES.DBF", table_bytes(bad_names, customers())

    yield "BAD_DATES.DBF", table_bytes(CUSTOMER_FIELDS, customers({
        (1, 4): "20230230",  # 30 February
        (3, 4): "00000000",
        (6, 4): "2023 1 5",
        (9, 4): "AB12XY34",
        (12, 4): "",  # blank date
        (15, 4): "20241345",  # month 13
    }))

    yield "BAD_NUMBERS.DBF", table_bytes(CUSTOMER_FIELDS, customers({
        (0, 2): b" 12,50    ",  # comma instead of a point
        (2, 2): "+1.50",  # plus sign
        (4, 2): "1..5",  # two points
        (7, 2): "",  # blank number
        (10, 2): b"12.345    ",  # point in the wrong place, left-aligned
        (13, 3): "1x",  # letter in an integer
        (16, 3): b"7    ",  # left-aligned integer
    }))

    yield "BAD_LOGICALS.DBF", table_bytes(CUSTOMER_FIELDS, customers({
        (1, 5): "t",  # lower case
        (5, 5): "X",
        (8, 5): "1",
        (11, 5): b"\0",
    }))

    yield "BAD_DELETION_FLAGS.DBF", table_bytes(CUSTOMER_FIELDS, customers(flags={
        2: b"?",
        6: b"\0",
        9: b"#",
        14: b"*",  # a properly deleted record, for contrast
    }))

    yield "CONTROL_BYTES.DBF", table_bytes(CUSTOMER_FIELDS, customers({
        (0, 0): b"Ana\0Popescu",
        (4, 1): b"Cl\tuj",
        (8, 0): b"Ines\x01Duarte",
        (12, 1): b"Split\x1b",
    }))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "samples")
    os.makedirs(folder, exist_ok=True)
    for name, data in samples():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)
        print(f"{name:26} {len(data):6} bytes")


if __name__ == "__main__":
    main()
