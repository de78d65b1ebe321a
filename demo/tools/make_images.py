#!/usr/bin/env python3
"""Draws the demo site's small pictures (GIF and PNG) into demo/site/img: simple shapes in a
few colours, enough for the pages to look like a game and for the image cache to have work."""
import os
import struct
import sys
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'site', 'img')

PALETTE = [
    (255, 255, 255), (0, 0, 0), (176, 0, 0), (0, 112, 0), (0, 64, 176), (200, 160, 40),
    (128, 128, 128), (226, 224, 214), (90, 60, 30), (240, 200, 120), (150, 0, 150), (0, 150, 150),
    (255, 120, 0), (60, 60, 60), (200, 200, 255), (255, 220, 220),
]


def lzw(pixels, min_size):
    clear, end = 1 << min_size, (1 << min_size) + 1
    table = {bytes([i]): i for i in range(clear)}
    size, next_code = min_size + 1, end + 1
    out, bits, nbits = bytearray(), 0, 0

    def emit(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 255)
            bits >>= 8
            nbits -= 8

    emit(clear)
    word = b''
    for p in pixels:
        w = word + bytes([p])
        if w in table:
            word = w
            continue
        emit(table[word])
        if next_code < 4096:
            table[w] = next_code
            next_code += 1
            if next_code > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear)
            table = {bytes([i]): i for i in range(clear)}
            size, next_code = min_size + 1, end + 1
        word = bytes([p])
    if word:
        emit(table[word])
    emit(end)
    if nbits:
        out.append(bits & 255)
    return bytes(out)


def gif(w, h, pixels):
    data = lzw(pixels, 4)
    blocks = b''.join(bytes([len(data[i:i + 255])]) + data[i:i + 255] for i in range(0, len(data), 255))
    pal = b''.join(bytes(c) for c in PALETTE)
    return (b'GIF89a' + struct.pack('<HHBBB', w, h, 0xF3, 0, 0) + pal +
            b'\x21\xf9\x04\x01\x00\x00\x00\x00' +  # colour 0 is transparent
            b',' + struct.pack('<HHHHB', 0, 0, w, h, 0) + b'\x04' + blocks + b'\x00;')


def png(w, h, pixels):
    raw = b''.join(b'\x00' + b''.join(bytes(PALETTE[p]) for p in pixels[y * w:(y + 1) * w]) for y in range(h))

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def draw(w, h, fn):
    return [fn(x, y) for y in range(h) for x in range(w)]


def box(c, border=1):
    return lambda w, h: draw(w, h, lambda x, y: border if x in (0, w - 1) or y in (0, h - 1) else c)


def disc(c):
    def f(w, h):
        cx, cy, r = (w - 1) / 2, (h - 1) / 2, min(w, h) / 2 - 0.5
        return draw(w, h, lambda x, y: c if (x - cx) ** 2 + (y - cy) ** 2 <= r * r else 0)
    return f


def face(mouth):
    def f(w, h):
        base = disc(5)(w, h)
        for (x, y) in [(5, 6), (12, 6)]:
            base[y * w + x] = 1
        for x in range(5, 13):
            y = 12 + (mouth(x) if mouth else 0)
            if 0 <= y < h:
                base[y * w + x] = 1
        return base
    return f


def figure(c):
    def f(w, h):
        def px(x, y):
            if (x - w / 2) ** 2 + (y - 30) ** 2 < 400:
                return 9
            if 50 < y < 150 and abs(x - w / 2) < 28:
                return c
            if 150 <= y < 215 and 14 < abs(x - w / 2) < 26:
                return 8
            if 55 < y < 130 and 28 <= abs(x - w / 2) < 38:
                return 9
            return 7
        return draw(w, h, px)
    return f


def stripes(c1, c2):
    return lambda w, h: draw(w, h, lambda x, y: c1 if (x + y) // 6 % 2 else c2)


PICTURES = {
    'i/lock.gif': (20, 15, box(5, 8)), 'i/lock3.gif': (20, 15, box(12, 8)),
    'i/inf.gif': (12, 11, box(4)), 'i/fav.gif': (12, 12, disc(5)),
    'i/align1.gif': (12, 15, box(14, 4)), 'i/align2.gif': (12, 15, box(6, 1)),
    'i/align3.gif': (12, 15, box(13, 2)), 'i/align7.gif': (12, 15, box(3, 1)),
    'i/travma.gif': (12, 12, box(2)), 'i/fighting.gif': (12, 12, disc(2)),
    'i/expand.gif': (10, 35, box(6)), 'i/gift1.gif': (40, 40, stripes(2, 15)),
    'i/gift2.gif': (40, 40, stripes(4, 14)),
    'i/smile/smile.gif': (18, 18, face(lambda x: 1 if 6 < x < 11 else 0)),
    'i/smile/sad.gif': (18, 18, face(lambda x: -1 if 6 < x < 11 else 0)),
    'i/smile/laugh.gif': (18, 18, face(lambda x: 2 if 6 < x < 11 else 1)),
    'i/smile/wink.gif': (18, 18, face(None)),
    'i/smile/angry.gif': (18, 18, face(lambda x: -1 if x in (5, 12) else 0)),
    'i/smile/cool.gif': (18, 18, face(lambda x: 1 if x > 8 else 0)),
    'i/move/b___smile.gif': (18, 18, face(lambda x: 1 if 6 < x < 11 else 0)),
    'i/misc/bk_life_green.gif': (60, 8, box(3)), 'i/misc/bk_life_beg_33.gif': (60, 8, box(4)),
    'i/items/scroll_heal.gif': (60, 60, box(15, 8)), 'i/items/scroll_fire.gif': (60, 60, box(12, 8)),
    'i/items/elixir_str.gif': (60, 60, disc(2)), 'i/items/sword.gif': (60, 60, stripes(6, 7)),
    'i/items/shield.gif': (60, 60, disc(4)), 'i/items/helmet.gif': (60, 60, disc(6)),
    'i/items/rune.gif': (60, 60, box(10, 1)), 'i/items/torch.gif': (60, 60, stripes(12, 5)),
    'i/logo.png': (64, 32, stripes(4, 7)),
}
for n in range(4):
    PICTURES['i/chars/m%d.gif' % n] = (120, 220, figure([4, 3, 2, 13][n]))
    PICTURES['i/chars/f%d.gif' % n] = (120, 220, figure([10, 11, 12, 2][n]))


def main():
    for name, (w, h, fn) in sorted(PICTURES.items()):
        path = os.path.join(ROOT, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        pixels = fn(w, h)
        with open(path, 'wb') as f:
            f.write(png(w, h, pixels) if name.endswith('.png') else gif(w, h, pixels))
    print('%d pictures in %s' % (len(PICTURES), os.path.normpath(ROOT)), file=sys.stderr)


if __name__ == '__main__':
    main()
