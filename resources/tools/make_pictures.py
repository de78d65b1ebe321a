#!/usr/bin/env python3
"""Makes the client's pictures: the numbered bitmaps of the image lists (16x16 BMP on their mask
colour), their vector twins (pictures/icons/<number>.svg, the same shapes, drawn sharp on scaled
screens) and the splash picture. The tab strip and the spinner are drawn by hand, and the page
library's tower picture comes from make_tower.cpp. All pictures are simple generated shapes.
Run from anywhere; writes below resources/."""
import colorsys, os, struct, zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

A, B, C, D, E, W = 0x808000, 0xE3DFE0, 0xC8D0D4, 0xD8E9EC, 0x848404, 0xFFFFFF
SILVER, RED, MM2 = 0xC0C0C0, 0x0000FF, 0xBFB4B2
# number -> mask colour (0xBBGGRR); the first mask listed for a number is used.
MASKS = {}
def add(nums, m):
    for n in nums:
        MASKS.setdefault(n, m)
add([202, 203, 204, 200, 201, 110], A)
add([141, 142, 143, 144, 145], C); add([146, 147], B); add(range(341, 355), W); add([127, 112], B)
add([103, 104, 105, 106, 107], C); add([108, 109], B)
add([111, 129, 128], B); add([113], C)
add([190, 191, 192, 196, 197], W)
add([299, 300, 301, 281, 282, 295, 297], A); add([183], SILVER); add([188, 189], B)
add([302, 303], A); add([195], C)
add([5000, 5002, 5003, 5004], B); add([5001], MM2); add(range(5005, 5014), B)
add([5014, 5015, 3007, 5017], W); add([5016, 3005, 3006], D); add([296], A)
add([5100, 5101], W)
add([279, 280, 287, 289, 290], E); add([283, 284, 3004, 286, 288, 291, 292, 307, 308], A)
add([358, 359], W); add([3003], RED); add([3001], D)


def rgb_of_bgr(v):
    return (v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF)


def colour_for(n):
    r, g, b = colorsys.hsv_to_rgb((n * 0.137) % 1.0, 0.75, 0.85)
    return (int(r * 255), int(g * 255), int(b * 255))


def mark_corner(n):
    """Top-left corner of the 3 x 3 white mark: which quadrant differs by number."""
    q = n % 4
    return (4 if q in (0, 3) else 9), (4 if q < 2 else 9)


def glyph(n, size=16):
    """Rows of RGB tuples: a coloured disc with a darker ring, background None."""
    fg = colour_for(n)
    ring = tuple(c // 2 for c in fg)
    rows = []
    cx = cy = (size - 1) / 2
    for y in range(size):
        row = []
        for x in range(size):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if d <= size / 2 - 1.5:
                row.append(fg)
            elif d <= size / 2 - 0.5:
                row.append(ring)
            else:
                row.append(None)
        rows.append(row)
    # a small mark that differs by number (which quadrant dot)
    ox, oy = mark_corner(n)
    for y in range(oy, oy + 3):
        for x in range(ox, ox + 3):
            rows[y][x] = (255, 255, 255)
    return rows


def write_svg_twin(path, n):
    """The bitmap's glyph as shapes in the same 16 x 16 grid: the disc and its ring (pixel
    centres within 6.5 and 7.5 of the middle), and the mark."""
    hexa = "#%02x%02x%02x"
    fg = colour_for(n)
    ring = tuple(c // 2 for c in fg)
    ox, oy = mark_corner(n)
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">'
           '<circle cx="8" cy="8" r="6.6" fill="%s" stroke="%s" stroke-width="1.1"/>'
           '<rect x="%d" y="%d" width="3" height="3" fill="#ffffff"/></svg>\n'
           % (hexa % fg, hexa % ring, ox, oy))
    with open(path, "w") as f:
        f.write(svg)


def write_bmp(path, rows, bg):
    h, w = len(rows), len(rows[0])
    stride = (w * 3 + 3) & ~3
    data = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for px in row:
            r, g, b = px if px is not None else bg
            line += bytes((b, g, r))
        line += b"\0" * (stride - w * 3)
        data += line
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def write_png(path, rows):
    """rows of RGBA tuples"""
    h, w = len(rows), len(rows[0])
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in rows)
    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def gradient(w, h, top, bottom, alpha=255):
    rows = []
    for y in range(h):
        t = y / max(1, h - 1)
        c = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3))
        rows.append([c + (alpha,) for _ in range(w)])
    return rows


def main():
    bdir = os.path.join(ROOT, "bitmaps")
    os.makedirs(bdir, exist_ok=True)
    vdir = os.path.join(ROOT, "pictures", "icons")
    os.makedirs(vdir, exist_ok=True)
    for n, mask in sorted(MASKS.items()):
        write_bmp(os.path.join(bdir, "%d.bmp" % n), glyph(n), rgb_of_bgr(mask))
        write_svg_twin(os.path.join(vdir, "%d.svg" % n), n)

    pdir = os.path.join(ROOT, "pictures")
    os.makedirs(pdir, exist_ok=True)
    # splash picture: 300 x 113
    splash = gradient(300, 113, (96, 110, 140), (200, 205, 215))
    for y in range(20, 60):
        for x in range(20, 60):
            if (x - 40) ** 2 + (y - 40) ** 2 <= 361:
                splash[y][x] = (170, 40, 40, 255)
    write_png(os.path.join(pdir, "splash.png"), splash)


if __name__ == "__main__":
    main()
