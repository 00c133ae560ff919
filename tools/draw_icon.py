#!/usr/bin/env python3
"""Draws the program's icon: a table sheet with a blue header band and a green tick badge.

One description of the shapes gives both the scalable icon (SVG) and the PNG sizes, so the two
never drift apart. Run from the repository root:  python3 tools/draw_icon.py
"""
import math
import struct
import zlib
from pathlib import Path

OUT = Path(__file__).resolve().parent.parent / "packaging" / "icons"
SIZES = (16, 24, 32, 48, 64, 128, 256)
VIEW = 64.0

BLUE = (11, 61, 145)
PAPER = (244, 247, 252)
RULE = (155, 179, 216)
GREEN = (0, 140, 60)
WHITE = (255, 255, 255)

# (kind, geometry, colour); painted in order, each over the ones before.
SHAPES = [
    ("rrect", (5, 8, 51, 57, 5), BLUE),  # sheet border
    ("rrect", (7, 10, 49, 55, 3.5), PAPER),  # sheet
    ("rrect", (7, 10, 49, 20, 3.5), BLUE),  # header band
    ("rect", (7, 16, 49, 20), BLUE),
    ("rect", (7, 28, 49, 29.5), RULE),  # rows
    ("rect", (7, 37, 49, 38.5), RULE),
    ("rect", (7, 46, 49, 47.5), RULE),
    ("rect", (21, 20, 22.5, 55), RULE),  # column
    ("circle", (46, 46, 15), WHITE),  # badge with a white rim
    ("circle", (46, 46, 12.5), GREEN),
    ("line", ((39, 46.5), (44, 51.5), (53, 40.5), 4.2), WHITE),  # tick
]


def inside(kind, g, x, y):
    if kind == "rect":
        return g[0] <= x <= g[2] and g[1] <= y <= g[3]
    if kind == "rrect":
        x0, y0, x1, y1, r = g
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        dx = max(x0 + r - x, 0, x - (x1 - r))
        dy = max(y0 + r - y, 0, y - (y1 - r))
        return dx * dx + dy * dy <= r * r
    if kind == "circle":
        cx, cy, r = g
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    if kind == "line":
        *points, width = g
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            vx, vy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
            if math.hypot(x - ax - t * vx, y - ay - t * vy) <= width / 2:
                return True
        return False
    raise ValueError(kind)


def pixel(x, y, scale, samples=4):
    """RGBA of one pixel, from samples x samples points (straight alpha)."""
    r = g = b = a = 0.0
    for sy in range(samples):
        for sx in range(samples):
            px = (x + (sx + 0.5) / samples) / scale
            py = (y + (sy + 0.5) / samples) / scale
            colour = None
            for kind, geometry, fill in SHAPES:
                if inside(kind, geometry, px, py):
                    colour = fill
            if colour is not None:
                r, g, b, a = r + colour[0], g + colour[1], b + colour[2], a + 1
    if a == 0:
        return (0, 0, 0, 0)
    return (round(r / a), round(g / a), round(b / a), round(255 * a / samples**2))


def png(size):
    scale = size / VIEW
    rows = b""
    for y in range(size):
        rows += b"\x00" + b"".join(bytes(pixel(x, y, scale)) for x in range(size))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def svg():
    def hexc(c):
        return "#%02x%02x%02x" % c

    parts = []
    for kind, g, fill in SHAPES:
        if kind == "rect":
            parts.append(f'<rect x="{g[0]}" y="{g[1]}" width="{g[2]-g[0]}" height="{g[3]-g[1]}" fill="{hexc(fill)}"/>')
        elif kind == "rrect":
            parts.append(
                f'<rect x="{g[0]}" y="{g[1]}" width="{g[2]-g[0]}" height="{g[3]-g[1]}" rx="{g[4]}" fill="{hexc(fill)}"/>'
            )
        elif kind == "circle":
            parts.append(f'<circle cx="{g[0]}" cy="{g[1]}" r="{g[2]}" fill="{hexc(fill)}"/>')
        else:
            *points, width = g
            path = " ".join(f"{x},{y}" for x, y in points)
            parts.append(
                f'<polyline points="{path}" fill="none" stroke="{hexc(fill)}" stroke-width="{width}" '
                'stroke-linecap="round" stroke-linejoin="round"/>'
            )
    body = "\n  ".join(parts)
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{int(VIEW)}" height="{int(VIEW)}" viewBox="0 0 {int(VIEW)} {int(VIEW)}">\n'
        f"  <title>Tabrelo</title>\n  {body}\n</svg>\n"
    )


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    (OUT / "tabrelo.svg").write_text(svg())
    for size in SIZES:
        (OUT / f"tabrelo-{size}.png").write_bytes(png(size))


if __name__ == "__main__":
    main()
