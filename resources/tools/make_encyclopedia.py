#!/usr/bin/env python3
"""Makes the item encyclopedia's shipped data: the item catalogue inf/items.xml, the dungeon
plans inf/dungeon.xml (both Windows-1251, as the client's data files are), a picture for every
item below pages/items/ (GIF, drawn here from simple shapes) and the dresser's item list
pages/enc/items.js. All items, places and texts are
invented for this client. Run from anywhere; writes below resources/."""
import math, os, random

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

FOLDERS = {"earrings": "1/", "necklaces": "2/", "swords": "3/2/", "axes": "3/3/", "knives": "3/4/",
           "clubs": "3/5/", "staffs": "3/30/", "bows": "3/51/", "crossbows": "3/52/",
           "lightarmors": "4/", "havyarmor": "4/", "belts": "5/", "ring": "6/", "helmets": "9/",
           "shields": "10/", "gauntlets": "11/", "boots": "12/", "bracelets": "13/", "pants": "19/"}

# id, category, caption, level, sections. Sections: c=common, r=required, m=modify, p=properties,
# a=attacks, d=description, rare=label.
ITEMS = [
    ("kn_shilo", "knives", "Шило подмастерья", 0,
     dict(c=dict(price="8", weight="1", durability="20"), r=dict(level="0"), p=dict(mindamage="1", maxdamage="3", secondweapon=""),
          a=dict(thrust="often", cut="rare"), d="Им прокалывают кожу для ремней, но и в бою оно не лишнее.")),
    ("kn_zmeiny_zub", "knives", "Змеиный зуб", 4,
     dict(c=dict(price="46", weight="2", durability="40"), r=dict(level="4", dexterity="12", knifeskill="2"),
          m=dict(dexterity="2", jumpaway="15", knifeskill="1"), p=dict(mindamage="3", maxdamage="7", secondweapon=""),
          a=dict(thrust="always", cut="sometimes"))),
    ("kn_kastet_medved", "knives", "Кастет «Медвежья лапа»", 8,
     dict(c=dict(price="180", eprice="4", weight="3", durability="60"), r=dict(level="8", strength="20", knifeskill="4"),
          m=dict(strength="3", criticalhit="20", crushpower="10"), p=dict(mindamage="6", maxdamage="12", secondweapon=""),
          a=dict(crush="often", thrust="small"), rare="редкий")),
    ("bw_ivovy", "bows", "Ивовый лук", 2,
     dict(c=dict(price="35", weight="4", durability="30"), r=dict(level="2", dexterity="10", bowskill="1"),
          p=dict(mindamage="2", maxdamage="6", twohandled=""), a=dict(thrust="often"))),
    ("bw_sokolinyi", "bows", "Соколиный лук", 9,
     dict(c=dict(price="240", weight="5", durability="70"), r=dict(level="9", dexterity="30", intuition="10", bowskill="5"),
          m=dict(bowskill="2", criticalhit="35", criticalpower="15"), p=dict(mindamage="8", maxdamage="16", twohandled="", piercearmor="10"),
          a=dict(thrust="always"))),
    ("cb_ohotnichii", "crossbows", "Охотничий арбалет", 5,
     dict(c=dict(price="120", weight="7", durability="50"), r=dict(level="5", strength="15", crossbowskill="3"),
          p=dict(mindamage="5", maxdamage="10", twohandled="", piercearmor="15"), a=dict(thrust="often"))),
    ("cb_krepostnoi", "crossbows", "Крепостной арбалет", 11,
     dict(c=dict(price="390", eprice="12", weight="12", durability="90"), r=dict(level="11", strength="35", crossbowskill="6"),
          m=dict(power="15", antijumpaway="25"), p=dict(mindamage="12", maxdamage="22", twohandled="", piercearmor="30"),
          a=dict(thrust="always", crush="rare"), rare="артефакт")),
    ("ax_lesorub", "axes", "Топор лесоруба", 1,
     dict(c=dict(price="22", weight="6", durability="35"), r=dict(level="1", strength="11"),
          p=dict(mindamage="2", maxdamage="7"), a=dict(sabre="often", crush="rare"))),
    ("ax_sekira_grozy", "axes", "Секира грозы", 10,
     dict(c=dict(price="320", weight="14", durability="80"), r=dict(level="10", strength="40", axeskill="5"),
          m=dict(strength="4", sabrepower="20", airmagicskill="1"), p=dict(mindamage="11", maxdamage="24", twohandled=""),
          a=dict(sabre="always", air="sometimes"))),
    ("cl_dubina", "clubs", "Дубина пастуха", 0,
     dict(c=dict(price="6", weight="5", durability="25"), p=dict(mindamage="1", maxdamage="5"), a=dict(crush="often"),
          d="Подобрана у старой мельницы.")),
    ("cl_bulava_straji", "clubs", "Булава стражи", 6,
     dict(c=dict(price="140", weight="9", durability="55"), r=dict(level="6", strength="22", clubskill="3"),
          m=dict(anticriticalhit="20", hitpoints="15"), p=dict(mindamage="5", maxdamage="11", blockzones="1"),
          a=dict(crush="always"))),
    ("sw_uchebny", "swords", "Учебный меч", 0,
     dict(c=dict(price="12", weight="4", durability="30"), r=dict(level="0"), p=dict(mindamage="2", maxdamage="4"),
          a=dict(cut="often", thrust="rare"))),
    ("sw_rassvet", "swords", "Меч «Рассвет»", 7,
     dict(c=dict(price="210", weight="6", durability="70"), r=dict(level="7", strength="18", dexterity="14", swordskill="4"),
          m=dict(swordskill="1", parry="15", counterstroke="10", cutpower="10"), p=dict(mindamage="6", maxdamage="13", blockzones="1"),
          a=dict(cut="always", thrust="sometimes"))),
    ("sw_lunny_klinok", "swords", "Лунный клинок", 12,
     dict(c=dict(price="560", eprice="20", weight="7", durability="110"), r=dict(level="12", strength="30", dexterity="30", swordskill="7"),
          m=dict(stats="3", criticalhit="40", criticalpower="25", thrustpower="15"), p=dict(mindamage="12", maxdamage="21", piercearmor="20"),
          a=dict(cut="routinely", thrust="often", water="small"), rare="уникальный")),
    ("st_vereskovy", "staffs", "Вересковый посох", 3,
     dict(c=dict(price="55", weight="4", durability="40"), r=dict(level="3", intellect="12", staffskill="2"),
          m=dict(mana="20", manaconsumption="5", earthmagicskill="1"), p=dict(mindamage="2", maxdamage="5", twohandled=""),
          a=dict(crush="sometimes", earth="often"))),
    ("st_plamya_severa", "staffs", "Посох «Пламя севера»", 10,
     dict(c=dict(price="410", weight="5", durability="90"), r=dict(level="10", intellect="35", wisdom="20", mana="50", staffskill="6"),
          m=dict(firemagicskill="2", firemagicpower="15", magicpower="10", magicdefencereduce="10", firemagicdefencereduce="15"),
          p=dict(mindamage="5", maxdamage="10", twohandled=""), a=dict(fire="always", crush="rare"))),
    ("bt_lapti", "boots", "Лапти странника", 0,
     dict(c=dict(price="4", weight="1", durability="15"), m=dict(legarmor1="1", legarmor2="2"))),
    ("bt_kozhanye", "boots", "Сапоги следопыта", 5,
     dict(c=dict(price="90", weight="2", durability="45"), r=dict(level="5", dexterity="15"),
          m=dict(dexterity="2", jumpaway="20", legarmor1="3", legarmor2="6"))),
    ("gl_rabochie", "gauntlets", "Рабочие рукавицы", 1,
     dict(c=dict(price="10", weight="1", durability="20"), r=dict(level="1"), m=dict(weaponskill="1"))),
    ("gl_stalnye", "gauntlets", "Стальные перчатки", 8,
     dict(c=dict(price="170", weight="3", durability="60"), r=dict(level="8", strength="25"),
          m=dict(strength="2", criticalhit="15", power="5"))),
    ("la_rubaha_lnyanaya", "lightarmors", "Льняная рубаха", 0,
     dict(c=dict(price="7", weight="1", durability="20"), m=dict(bodyarmor1="1", bodyarmor2="3"))),
    ("la_plasch_tumana", "lightarmors", "Плащ тумана", 6,
     dict(c=dict(price="150", weight="2", durability="50"), r=dict(level="6", intuition="15"),
          m=dict(intuition="3", antijumpaway="15", magicdefence="10", bodyarmor1="2", bodyarmor2="5"))),
    ("la_kurtka", "lightarmors", "Кожаная куртка", 3,
     dict(c=dict(price="60", weight="4", durability="40"), r=dict(level="3", endurance="10"),
          m=dict(hitpoints="10", bodyarmor1="3", bodyarmor2="7", waistarmor1="1", waistarmor2="3"))),
    ("ha_kolchuga", "havyarmor", "Кольчуга заставы", 7,
     dict(c=dict(price="260", weight="15", durability="100"), r=dict(level="7", strength="25", endurance="20"),
          m=dict(hitpoints="30", defence="10", thrustdefence="10", cutdefence="10", bodyarmor1="6", bodyarmor2="14",
                 waistarmor1="3", waistarmor2="8"))),
    ("ha_laty_bastiona", "havyarmor", "Латы бастиона", 12,
     dict(c=dict(price="720", eprice="25", weight="28", durability="160"), r=dict(level="12", strength="40", endurance="40"),
          m=dict(hitpoints="60", anticriticalpower="20", sabredefence="15", crushdefence="15", bodyarmor1="12", bodyarmor2="26",
                 waistarmor1="6", waistarmor2="14", legarmor1="4", legarmor2="9"), rare="редкий")),
    ("hm_kolpak", "helmets", "Войлочный колпак", 0,
     dict(c=dict(price="5", weight="1", durability="15"), m=dict(headarmor1="1", headarmor2="3"))),
    ("hm_shlem_vityazya", "helmets", "Шлем витязя", 9,
     dict(c=dict(price="230", weight="5", durability="80"), r=dict(level="9", strength="20", endurance="20"),
          m=dict(anticriticalhit="30", headarmor1="5", headarmor2="12"))),
    ("vn_romashkovy", "венки", "Ромашковый венок", 0,
     dict(c=dict(price="3", weight="0"), m=dict(intuition="1"), d="Сплетён на лугу у северной заставы.")),
    ("vn_vasilkovy", "венки", "Васильковый венок", 4,
     dict(c=dict(price="25", weight="0"), r=dict(level="4"), m=dict(watermagicskill="1", watermagicdefence="5"))),
    ("br_mednye", "bracelets", "Медные наручи", 2,
     dict(c=dict(price="28", weight="2", durability="30"), r=dict(level="2"), m=dict(parry="5"))),
    ("br_zerkalnye", "bracelets", "Зеркальные наручи", 10,
     dict(c=dict(price="300", weight="3", durability="75"), r=dict(level="10", intellect="20"),
          m=dict(magicdefence="15", airmagicdefence="10", earthmagicdefence="10"))),
    ("bl_verevochny", "belts", "Верёвочный пояс", 0,
     dict(c=dict(price="2", weight="1", durability="10"), m=dict(waistarmor1="1", waistarmor2="2"))),
    ("bl_poyas_sily", "belts", "Пояс силы", 7,
     dict(c=dict(price="190", weight="2", durability="60"), r=dict(level="7", strength="20"),
          m=dict(strength="3", hitpoints="20", waistarmor1="3", waistarmor2="6"))),
    ("pn_holschovye", "pants", "Холщовые поножи", 1,
     dict(c=dict(price="9", weight="2", durability="20"), r=dict(level="1"), m=dict(legarmor1="1", legarmor2="3"))),
    ("pn_chernenye", "pants", "Чернёные поножи", 8,
     dict(c=dict(price="200", weight="6", durability="70"), r=dict(level="8", endurance="20"),
          m=dict(hitpoints="15", legarmor1="5", legarmor2="11"))),
    ("sh_doska", "shields", "Щит из доски", 0,
     dict(c=dict(price="6", weight="5", durability="25"), p=dict(shieldblock="1"), m=dict(shieldblock="5"))),
    ("sh_grifon", "shields", "Щит «Грифон»", 9,
     dict(c=dict(price="280", weight="10", durability="90"), r=dict(level="9", strength="25", endurance="25"),
          m=dict(shieldblock="25", defence="15", magicdefence="5"), p=dict(shieldblock="1", blockzones="2"))),
    ("fl_landysh", "111", "Букет ландышей", 0,
     dict(c=dict(price="2", weight="0"), d="Дарят в день весеннего турнира.")),
    ("fl_ognecvet", "111", "Огнецвет", 5,
     dict(c=dict(price="30", weight="0"), r=dict(level="5"), m=dict(firemagicdefence="5"), d="Цветёт только у горячих источников.")),
    ("el_malaya", "112", "Малая ёлочка", 0,
     dict(c=dict(price="10", weight="3"), d="К зимнему празднику на главной площади.")),
    ("el_serebryanaya", "112", "Серебряная ель", 6,
     dict(c=dict(price="75", eprice="2", weight="6"), r=dict(level="6"), m=dict(hitpoints="10"), rare="праздничный")),
    ("er_kapli", "earrings", "Серьги «Капли»", 2,
     dict(c=dict(price="30", weight="0", durability="20"), r=dict(level="2"), m=dict(mana="10", intellect="1"))),
    ("er_zvezdnye", "earrings", "Звёздные серьги", 11,
     dict(c=dict(price="350", eprice="10", weight="0", durability="60"), r=dict(level="11", intellect="30", wisdom="25"),
          m=dict(mana="40", airmagicpower="10", watermagicpower="10", earthmagicpower="10"))),
    ("nk_amulet", "necklaces", "Амулет путника", 1,
     dict(c=dict(price="15", weight="0", durability="20"), r=dict(level="1"), m=dict(hitpoints="5"))),
    ("nk_ozherelye_mudrecov", "necklaces", "Ожерелье мудрецов", 9,
     dict(c=dict(price="270", weight="0", durability="60"), r=dict(level="9", wisdom="30", greymagicskill="2"),
          m=dict(mana="30", magicpower="10", magicdefence="10"))),
    ("rg_olovyannoe", "ring", "Оловянное кольцо", 0,
     dict(c=dict(price="5", weight="0", durability="15"), m=dict(intuition="1"))),
    ("rg_perstny_buri", "ring", "Перстень бури", 8,
     dict(c=dict(price="220", weight="0", durability="50"), r=dict(level="8", intellect="20"),
          m=dict(airmagicskill="1", airmagicpower="15", airmagicdefencereduce="10", watermagicdefencereduce="5",
                 earthmagicdefencereduce="5"))),
    ("sp_iskra", "5", "Свиток «Искра»", 1,
     dict(c=dict(price="12", weight="0", durability="1"), r=dict(level="1", intellect="10", mana="10"),
          a=dict(fire="always"), d="Бьёт одного противника огнём.")),
    ("sp_grad", "5", "Свиток «Ледяной град»", 7,
     dict(c=dict(price="95", weight="0", durability="1"), r=dict(level="7", intellect="25", mana="40"),
          a=dict(water="always", air="sometimes"))),
    ("sp_kamennaya_kozha", "51", "Свиток «Каменная кожа»", 3,
     dict(c=dict(price="40", weight="0", durability="1"), r=dict(level="3", wisdom="15", mana="20"),
          m=dict(defence="20"), d="Защита на пять ходов.")),
    ("sp_zerkalo", "51", "Свиток «Зеркало духа»", 10,
     dict(c=dict(price="160", weight="0", durability="1"), r=dict(level="10", wisdom="35", mana="60"),
          m=dict(magicdefence="25"))),
]

ORDER = ["c", "d", "r", "m", "p", "a"]
TAGS = {"c": "common", "r": "required", "m": "modify", "p": "properties", "a": "attacks"}


def esc(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace('"', "&quot;")


def items_xml():
    out = ['<?xml version="1.0" encoding="windows-1251"?>', "<base>"]
    for ident, cat, caption, level, sec in ITEMS:
        attrs = f'caption="{esc(caption)}" category="{esc(cat)}"'
        if "rare" in sec:
            attrs += f' rare="{esc(sec["rare"])}"'
        if "d" in sec:
            attrs += f' description="{esc(sec["d"])}"'
        out.append(f"\t<{ident} {attrs}>")
        for key in ORDER:
            if key in TAGS and key in sec:
                a = " ".join(f'{k}="{esc(v)}"' for k, v in sec[key].items())
                out.append(f"\t\t<{TAGS[key]} {a}/>")
        out.append(f"\t</{ident}>")
    out.append("</base>")
    return "\r\n".join(out) + "\r\n"


# Dungeon plans: a floor is a grid of rooms; border bits open a side (0x100 left, 0x10 top,
# 0x1 right, 0x1000 bottom), x counts from the right, y from the bottom.
DUNGEONS = [
    ("Пещеры Забытого рудника", [("Штольни", 7, 6, 11), ("Нижний забой", 6, 6, 12), ("Затопленный ярус", 5, 5, 13)]),
    ("Катакомбы Старого храма", [("Притвор", 6, 5, 21), ("Усыпальница", 7, 7, 22)]),
]
ROOMS = ["Сторожка", "Склад крепей", "Лестница вниз", "Логово", "Тупик", "Родник", "Алтарь", "Завал"]


def maze(w, h, seed):
    rnd = random.Random(seed)
    opened = {}
    seen = {(0, 0)}
    stack = [(0, 0)]
    while stack:
        x, y = stack[-1]
        nxt = [(dx, dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))
               if 0 <= x + dx < w and 0 <= y + dy < h and (x + dx, y + dy) not in seen]
        if not nxt:
            stack.pop()
            continue
        dx, dy = rnd.choice(nxt)
        a, b = (x, y), (x + dx, y + dy)
        opened.setdefault(a, set()).add((dx, dy))
        opened.setdefault(b, set()).add((-dx, -dy))
        seen.add(b)
        stack.append(b)
    # x grows to the left on the plan, y grows upwards.
    bit = {(1, 0): 0x100, (-1, 0): 0x1, (0, 1): 0x10, (0, -1): 0x1000}
    cells = []
    for (x, y), dirs in sorted(opened.items()):
        border = sum(bit[d] for d in dirs)
        cells.append((x, y, border, rnd.random() < 0.25 and rnd.choice(ROOMS) or None))
    return cells


def dungeon_xml():
    out = ['<?xml version="1.0" encoding="windows-1251"?>', "<base>"]
    for i, (caption, floors) in enumerate(DUNGEONS):
        out.append(f'\t<dungeon{i + 1} caption="{esc(caption)}">')
        for j, (fc, w, h, seed) in enumerate(floors):
            out.append(f'\t\t<floor{j + 1} caption="{esc(fc)}" width="{w}" height="{h}">')
            for x, y, border, room in maze(w, h, seed):
                extra = f' caption="{esc(room)}"' if room else ""
                out.append(f'\t\t\t<x{x}y{y} border="{border}"{extra}/>')
            out.append(f"\t\t</floor{j + 1}>")
        out.append(f"\t</dungeon{i + 1}>")
    out.append("</base>")
    return "\r\n".join(out) + "\r\n"


# ---- pictures ---------------------------------------------------------------------------
W, H = 60, 60
PAL = [(0xF4, 0xF1, 0xE8), (0x33, 0x2B, 0x22), (0x9C, 0xA4, 0xAE), (0xD8, 0xDD, 0xE3), (0x8B, 0x5A, 0x2B),
       (0xC8, 0x9B, 0x3C), (0xB0, 0x30, 0x2A), (0x3C, 0x7A, 0x3A), (0x3B, 0x62, 0xA8), (0xE8, 0xD0, 0x60),
       (0xFF, 0xFF, 0xFF), (0x6E, 0x4A, 0x8C), (0xE0, 0x80, 0xA0), (0x55, 0x55, 0x55), (0x20, 0x90, 0x90), (0xA0, 0x70, 0x40)]
BG, INK, STEEL, SHINE, WOOD, GOLD, RED, GREEN, BLUE, YELLOW, WHITE, PURPLE, PINK, DARK, TEAL, LEATHER = range(16)


class Canvas:
    def __init__(self):
        self.px = [[BG] * W for _ in range(H)]

    def dot(self, x, y, c):
        if 0 <= x < W and 0 <= y < H:
            self.px[int(y)][int(x)] = c

    def disc(self, cx, cy, r, c):
        for y in range(int(cy - r), int(cy + r) + 1):
            for x in range(int(cx - r), int(cx + r) + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.dot(x, y, c)

    def line(self, x0, y0, x1, y1, c, width=1):
        n = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(n + 1):
            t = i / n
            self.disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, c)

    def rect(self, x0, y0, x1, y1, c):
        for y in range(int(y0), int(y1) + 1):
            for x in range(int(x0), int(x1) + 1):
                self.dot(x, y, c)

    def poly(self, pts, c):
        ys = [p[1] for p in pts]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            xs = []
            for i in range(len(pts)):
                (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % len(pts)]
                if (y0 <= y < y1) or (y1 <= y < y0):
                    xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(int(round(a)), int(round(b)) + 1):
                    self.dot(x, y, c)

    def ring(self, cx, cy, r, c, width=2):
        for a in range(0, 360, 3):
            self.disc(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a)), width / 2, c)


def draw(cat, accent):
    k = Canvas()
    if cat in ("knives", "swords"):
        length = 18 if cat == "knives" else 38
        k.poly([(14, 46), (14 + length * 0.7, 46 - length * 0.7), (18 + length * 0.7, 46 - length * 0.7 - 2), (18, 48)], STEEL)
        k.line(16, 47, 14 + length * 0.7, 47 - length * 0.7, SHINE, 1)
        k.line(8, 40, 20, 52, accent, 3)
        k.line(6, 56, 13, 49, LEATHER, 4)
    elif cat in ("bows", "crossbows"):
        if cat == "crossbows":
            k.line(10, 50, 46, 14, WOOD, 5)
            k.line(14, 18, 48, 46, accent, 3)
            k.line(14, 18, 48, 46, INK, 1)
        else:
            for a in range(-60, 61, 2):
                k.disc(22 + 26 * math.cos(math.radians(a)), 30 + 26 * math.sin(math.radians(a)), 1.6, WOOD)
            k.line(35, 7, 35, 53, INK, 1)
            k.line(14, 30, 52, 30, accent, 2)
            k.poly([(52, 30), (46, 26), (46, 34)], STEEL)
    elif cat == "axes":
        k.line(14, 54, 40, 8, WOOD, 4)
        k.poly([(34, 12), (52, 8), (54, 30), (40, 24)], STEEL)
        k.line(52, 9, 54, 29, accent, 2)
    elif cat == "clubs":
        k.line(14, 54, 36, 22, WOOD, 5)
        k.disc(40, 17, 11, accent)
        for a in range(0, 360, 60):
            k.disc(40 + 12 * math.cos(math.radians(a)), 17 + 12 * math.sin(math.radians(a)), 2, STEEL)
    elif cat == "staffs":
        k.line(16, 56, 40, 10, WOOD, 4)
        k.disc(42, 9, 7, accent)
        k.disc(40, 7, 2, WHITE)
    elif cat == "boots":
        k.poly([(18, 10), (32, 10), (32, 40), (50, 44), (50, 52), (16, 52)], accent)
        k.rect(16, 50, 50, 53, INK)
    elif cat == "gauntlets":
        k.poly([(18, 54), (18, 26), (22, 14), (26, 26), (28, 10), (32, 26), (35, 12), (38, 28), (42, 18), (44, 32), (40, 54)], accent)
        k.rect(18, 46, 40, 54, DARK)
    elif cat in ("lightarmors", "havyarmor"):
        k.poly([(12, 14), (22, 8), (38, 8), (48, 14), (52, 28), (44, 28), (44, 54), (16, 54), (16, 28), (8, 28)], accent)
        if cat == "havyarmor":
            for y in range(16, 54, 6):
                k.line(18, y, 42, y, STEEL, 1)
        k.line(26, 8, 30, 16, INK, 1)
        k.line(34, 8, 30, 16, INK, 1)
    elif cat == "helmets":
        k.poly([(12, 40), (14, 22), (22, 12), (38, 12), (46, 22), (48, 40)], accent)
        k.rect(12, 40, 48, 44, STEEL)
        k.rect(28, 24, 32, 46, DARK)
    elif cat == "венки":
        k.ring(30, 30, 16, GREEN, 5)
        for a in range(0, 360, 45):
            k.disc(30 + 16 * math.cos(math.radians(a)), 30 + 16 * math.sin(math.radians(a)), 3.5, accent)
            k.disc(30 + 16 * math.cos(math.radians(a)), 30 + 16 * math.sin(math.radians(a)), 1.2, YELLOW)
    elif cat == "bracelets":
        k.poly([(16, 14), (44, 14), (46, 46), (14, 46)], accent)
        for y in (20, 30, 40):
            k.line(16, y, 44, y, STEEL, 2)
    elif cat == "belts":
        k.rect(6, 24, 54, 36, LEATHER)
        k.rect(24, 21, 36, 39, accent)
        k.rect(28, 25, 32, 35, BG)
    elif cat == "pants":
        k.poly([(16, 8), (44, 8), (46, 54), (34, 54), (30, 24), (26, 54), (14, 54)], accent)
        k.rect(16, 8, 44, 12, DARK)
    elif cat == "shields":
        k.poly([(10, 10), (50, 10), (50, 30), (30, 54), (10, 30)], accent)
        k.line(30, 12, 30, 50, GOLD, 3)
        k.line(12, 24, 48, 24, GOLD, 3)
    elif cat == "111":
        for x, y in ((30, 14), (20, 20), (40, 22)):
            k.line(x, y, 30, 54, GREEN, 2)
            k.disc(x, y, 6, accent)
            k.disc(x, y, 2, YELLOW)
    elif cat == "112":
        k.poly([(30, 6), (46, 30), (38, 30), (50, 48), (10, 48), (22, 30), (14, 30)], GREEN)
        k.rect(27, 48, 33, 56, WOOD)
        for x, y in ((24, 36), (36, 40), (30, 22)):
            k.disc(x, y, 2.5, accent)
    elif cat == "earrings":
        for cx in (20, 40):
            k.ring(cx, 18, 5, GOLD, 2)
            k.disc(cx, 34, 7, accent)
            k.disc(cx - 2, 32, 2, WHITE)
    elif cat == "necklaces":
        for a in range(20, 161, 8):
            k.disc(30 + 22 * math.cos(math.radians(a)), 10 + 30 * math.sin(math.radians(a)), 2.5, GOLD)
        k.disc(30, 44, 7, accent)
    elif cat == "ring":
        k.ring(30, 34, 14, GOLD, 5)
        k.disc(30, 18, 7, accent)
        k.disc(28, 16, 2, WHITE)
    elif cat in ("5", "51"):
        k.rect(14, 10, 46, 50, YELLOW)
        k.rect(10, 8, 50, 12, WOOD)
        k.rect(10, 48, 50, 52, WOOD)
        if cat == "5":
            k.poly([(30, 16), (38, 30), (32, 30), (36, 44), (22, 26), (28, 26)], accent)
        else:
            k.poly([(20, 18), (40, 18), (40, 30), (30, 42), (20, 30)], accent)
    for x in range(W):
        k.dot(x, 0, DARK); k.dot(x, H - 1, DARK)
    for y in range(H):
        k.dot(0, y, DARK); k.dot(W - 1, y, DARK)
    return k


def gif(canvas):
    """A 16-colour GIF with plain LZW compression."""
    out = bytearray(b"GIF89a")
    out += W.to_bytes(2, "little") + H.to_bytes(2, "little") + bytes([0xF3, 0, 0])
    for r, g, b in PAL:
        out += bytes([r, g, b])
    out += b"," + bytes(4) + W.to_bytes(2, "little") + H.to_bytes(2, "little") + b"\x00"
    min_code = 4
    clear, end = 1 << min_code, (1 << min_code) + 1
    codes = []
    table = {(i,): i for i in range(clear)}
    nxt, size = end + 1, min_code + 1
    codes.append((clear, size))
    pixels = [c for row in canvas.px for c in row]
    w = (pixels[0],)
    for p in pixels[1:]:
        wc = w + (p,)
        if wc in table:
            w = wc
            continue
        codes.append((table[w], size))
        if nxt < 4096:
            table[wc] = nxt
            nxt += 1
            if nxt > (1 << size) and size < 12:
                size += 1
        else:
            codes.append((clear, size))
            table = {(i,): i for i in range(clear)}
            nxt, size = end + 1, min_code + 1
        w = (p,)
    codes.append((table[w], size))
    codes.append((end, size))
    bits, nbits, data = 0, 0, bytearray()
    for code, sz in codes:
        bits |= code << nbits
        nbits += sz
        while nbits >= 8:
            data.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        data.append(bits & 0xFF)
    out.append(min_code)
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    out += b"\x00;"
    return bytes(out)


def dresser_js():
    """The catalogue as the dresser page lists it: id, caption, category, picture folder, level."""
    import json
    rows = [[ident, caption, cat, FOLDERS.get(cat, ""), level] for ident, cat, caption, level, _ in ITEMS]
    return ("// Made by resources/tools/make_encyclopedia.py from the shipped item catalogue.\n"
            "var qvCatalogue = " + json.dumps(rows, ensure_ascii=False) + ";\n")


def main():
    inf = os.path.join(ROOT, "inf")
    with open(os.path.join(inf, "items.xml"), "wb") as f:
        f.write(items_xml().encode("cp1251"))
    with open(os.path.join(inf, "dungeon.xml"), "wb") as f:
        f.write(dungeon_xml().encode("cp1251"))
    with open(os.path.join(ROOT, "pages", "enc", "items.js"), "w", encoding="utf-8") as f:
        f.write(dresser_js())
    accents = [RED, BLUE, GREEN, PURPLE, GOLD, TEAL, PINK]
    for n, (ident, cat, _caption, _level, _sec) in enumerate(ITEMS):
        folder = os.path.join(ROOT, "pages", "items", FOLDERS.get(cat, ""))
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, ident + ".gif"), "wb") as f:
            f.write(gif(draw(cat, accents[n % len(accents)])))


if __name__ == "__main__":
    main()
