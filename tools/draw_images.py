#!/usr/bin/python3
# SPDX-License-Identifier: AGPL-3.0-or-later
"""Draws every picture Zorvane ships: the 34 stem and branch symbols (with their @2x
twins), the program icon (PNG, ICO and SVG), the About-box logo and the Swiss Ephemeris
badge, and writes images/images.qrc. Also writes a contact sheet to images/preview/ for
review; that folder is not shipped.

Run from anywhere:  tools/draw_images.py        (packages: tools/setup.sh --draw)

The output is deterministic, so redrawing without changing this script leaves git clean.
"""

import math
import struct
import sys
from pathlib import Path

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "images"
PREVIEW = OUT / "preview"

# Fonts, each from the Debian package named beside it.
DEJAVU = Path("/usr/share/fonts/truetype/dejavu")
# fonts-arphic-uming: a Song (Ming) face whose 16-pixel embedded bitmaps are hand-tuned,
# so the characters stay crisp at their real size.
SONG_FACE = Path("/usr/share/fonts/truetype/arphic/uming.ttc")
# fonts-dejavu-extra: condensed bold serif, so "Yang Water" fits the box at a legible size.
CONDENSED_BOLD_SERIF = DEJAVU / "DejaVuSerifCondensed-Bold.ttf"
# fonts-dejavu-core: the same design at full width and normal weight; set one pixel larger
# than the condensed captions, its capitals stand a pixel taller.
BOOK_SERIF = DEJAVU / "DejaVuSerif.ttf"
# For the logo and the badge only.
BOLD_SERIF = DEJAVU / "DejaVuSerif-Bold.ttf"
BOLD_SANS = DEJAVU / "DejaVuSans-Bold.ttf"
CONDENSED_BOLD_SANS = DEJAVU / "DejaVuSansCondensed-Bold.ttf"
ITALIC_SERIF = DEJAVU / "DejaVuSerif-Italic.ttf"

# ---------------------------------------------------------------------------------------
# Symbol pictures
# ---------------------------------------------------------------------------------------

# The ten heavenly stems: file-name pinyin, caption, character, romanisation.
STEMS = [
    ("jia", "Yang Wood", "甲", "Jia"),
    ("yi", "Yin Wood", "乙", "Yi"),
    ("bing", "Yang Fire", "丙", "Bing"),
    ("ding", "Yin Fire", "丁", "Ding"),
    ("wu", "Yang Earth", "戊", "Wu"),
    ("ji", "Yin Earth", "己", "Ji"),
    ("geng", "Yang Metal", "庚", "Geng"),
    ("xin", "Yin Metal", "辛", "Xin"),
    ("ren", "Yang Water", "壬", "Ren"),
    ("gui", "Yin Water", "癸", "Gui"),
]

# The twelve earthly branches: file-name pinyin, element caption, animal, character,
# romanisation.
BRANCHES = [
    ("zi", "Yang Water", "Rat", "子", "Zi"),
    ("chou", "Yin Earth", "Ox", "丑", "Chou"),
    ("yin", "Yang Wood", "Tiger", "寅", "Yin"),
    ("mao", "Yin Wood", "Rabbit", "卯", "Mao"),
    ("chen", "Yang Earth", "Dragon", "辰", "Chen"),
    ("si", "Yin Fire", "Snake", "巳", "Si"),
    ("wu", "Yang Fire", "Horse", "午", "Wu"),
    ("wei", "Yin Earth", "Goat", "未", "Wei"),
    ("shen", "Yang Metal", "Monkey", "申", "Shen"),
    ("you", "Yin Metal", "Rooster", "酉", "You"),
    ("xu", "Yang Earth", "Dog", "戌", "Xu"),
    ("hai", "Yin Water", "Pig", "亥", "Hai"),
]

CHARACTERS = [s[2] for s in STEMS] + [b[3] for b in BRANCHES]

# The layout at 1x, inclusive pixel ranges; the @2x pictures double every figure.
SIZE = (81, 49)
CENTRE_COLUMN = 40
CAPTION_ROWS = (6, 19)
LINE_ROWS = (24, 41)
CHARACTER_COLUMNS = (9, 34)
ROMANISATION_COLUMNS = (35, 71)
INK_COLUMNS = (7, 72)
INK_ROWS = (6, 41)
CHARACTER_SIZE = 16          # pixel size of the Song face, its em square
CAPTION_SIZE = 11            # condensed bold; 12 would push "Yang Water" past the box
ANIMAL_SIZE = 12
ROMANISATION_SIZE = 13
GAP = 3                      # between the character's em square and the romanisation

BLACK, WHITE = 0, 255


class Lettering:
    """One face at one pixel size, drawn without anti-aliasing: either FreeType's hinted
    monochrome rendering or a grey rendering cut at a threshold, whichever reads better
    for the face and size (a pixel counts as ink when its grey is darker than the
    threshold)."""

    def __init__(self, path, size, threshold=None, index=0):
        self.font = ImageFont.truetype(str(path), size, index=index)
        self.threshold = threshold

    def ink(self, text):
        """The text's ink as a black-on-white image, and the ink's offset from the pen
        position on the baseline."""
        pad = 4 * self.font.size
        canvas = Image.new("L", (pad * (len(text) + 2), 3 * pad), WHITE)
        draw = ImageDraw.Draw(canvas)
        if self.threshold is None:
            draw.fontmode = "1"
        origin = (pad, 2 * pad)
        draw.text(origin, text, font=self.font, fill=BLACK, anchor="ls")
        if self.threshold is not None:
            canvas = canvas.point(lambda v: BLACK if v < self.threshold else WHITE)
        box = ImageChops.invert(canvas).getbbox()
        if box is None:
            sys.exit(f"no ink for {text!r} in {self.font.getname()}")
        return canvas.crop(box), (box[0] - origin[0], box[1] - origin[1])

    def rows(self, text):
        """First and last ink row of the text relative to the baseline."""
        image, (_, top) = self.ink(text)
        return top, top + image.height - 1


def scaled(span, scale):
    """An inclusive 1x pixel range as the same range at another scale."""
    return span[0] * scale, span[1] * scale + scale - 1


def centred_left(width, scale):
    """Left column of an extent of the given width centred on the middle column."""
    centre = (CENTRE_COLUMN + 0.5) * scale
    return math.floor(centre - width / 2 + 0.5)


def baseline_centring(letters, sample, rows, scale):
    """The baseline that centres the sample's ink (capitals to descenders) in the rows."""
    top, bottom = letters.rows(sample)
    first, last = scaled(rows, scale)
    return math.floor((first + last - top - bottom) / 2 + 0.5)


class SymbolPainter:
    """Draws the symbol pictures at one scale."""

    def __init__(self, scale):
        self.scale = scale
        # At 11 pixels the monochrome hinting squeezes "Yin" and "W" together; a grey
        # rendering cut a third of the way to black keeps them apart.
        self.caption = Lettering(CONDENSED_BOLD_SERIF, CAPTION_SIZE * scale, threshold=170)
        self.animal = Lettering(BOOK_SERIF, ANIMAL_SIZE * scale)
        self.romanisation = Lettering(CONDENSED_BOLD_SERIF, ROMANISATION_SIZE * scale)
        # At 16 pixels the face brings its own bitmaps; larger, a grey rendering cut past
        # the middle keeps the broader vertical strokes of the Song style.
        self.character = Lettering(SONG_FACE, CHARACTER_SIZE * scale, threshold=180)
        self.caption_baseline = baseline_centring(self.caption, "Hg", CAPTION_ROWS, scale)
        self.animal_baseline = baseline_centring(self.animal, "Hg", CAPTION_ROWS, scale)
        # Every character of the set shares one baseline, chosen so that the set as a
        # whole sits in the middle of the line.
        spans = [self.character.rows(c) for c in CHARACTERS]
        top, bottom = min(t for t, _ in spans), max(b for _, b in spans)
        first, last = scaled(LINE_ROWS, scale)
        self.character_baseline = math.floor((first + last - top - bottom) / 2 + 0.5)
        # The romanisation's capitals are centred on the characters' ink.
        cap_top, cap_bottom = self.romanisation.rows("H")
        self.romanisation_baseline = math.floor(
            (2 * self.character_baseline + top + bottom - cap_top - cap_bottom) / 2 + 0.5)

    def draw(self, caption, animal_caption, character, romanisation):
        s = self.scale
        picture = Image.new("L", (SIZE[0] * s, SIZE[1] * s), WHITE)

        letters, baseline = ((self.animal, self.animal_baseline) if animal_caption
                             else (self.caption, self.caption_baseline))
        ink, (_, dy) = letters.ink(caption)
        picture.paste(ink, (centred_left(ink.width, s), baseline + dy))

        # The character's em square, a gap, then the romanisation: centred as a whole
        # when it can be, else moved just enough to keep each in its own columns.
        cell = round(self.character.font.getlength(character))
        roman, (_, roman_dy) = self.romanisation.ink(romanisation)
        gap = GAP * s
        left = centred_left(cell + gap + roman.width, s)
        character_columns = scaled(CHARACTER_COLUMNS, s)
        romanisation_columns = scaled(ROMANISATION_COLUMNS, s)
        left = min(left, character_columns[1] + 1 - cell)
        left = max(left, romanisation_columns[0] - gap - cell)
        glyph, (glyph_dx, glyph_dy) = self.character.ink(character)
        picture.paste(glyph, (left + glyph_dx, self.character_baseline + glyph_dy))
        picture.paste(roman, (left + cell + gap, self.romanisation_baseline + roman_dy))

        self.check(picture, caption, character_columns, romanisation_columns)
        return picture

    def check(self, picture, caption, character_columns, romanisation_columns):
        """Refuses a drawing whose ink strays from its place, so a change of font or size
        cannot clip a picture unnoticed."""
        s = self.scale
        ink = ImageChops.invert(picture)
        width, height = ink.size
        caption_rows, line_rows = scaled(CAPTION_ROWS, s), scaled(LINE_ROWS, s)
        top_half = (0, 0, width, caption_rows[1] + 1)
        bottom_half = (0, caption_rows[1] + 1, width, height)
        problems = []
        if outside(ink, scaled(INK_COLUMNS, s), scaled(INK_ROWS, s)):
            problems.append("ink outside the box")
        if outside(only(ink, top_half), (0, width - 1), caption_rows):
            problems.append("caption outside its rows")
        if outside(only(ink, bottom_half), (character_columns[0], romanisation_columns[1]),
                   line_rows):
            problems.append("bottom line outside its place")
        glyph = region(ink, character_columns, line_rows).getbbox()
        if glyph is None or max(glyph[2] - glyph[0], glyph[3] - glyph[1]) > 17 * s:
            problems.append("character missing or larger than 17 pixels")
        if region(ink, romanisation_columns, line_rows).getbbox() is None:
            problems.append("romanisation missing")
        if problems:
            sys.exit(f"{caption} at {s}x: " + ", ".join(problems))


def region(ink, columns, rows):
    return ink.crop((columns[0], rows[0], columns[1] + 1, rows[1] + 1))


def only(ink, box):
    """The ink within a box, the rest cleared."""
    kept = Image.new("L", ink.size, 0)
    kept.paste(ink.crop(box), box[:2])
    return kept


def outside(ink, columns, rows):
    """Whether any ink lies outside the given columns and rows."""
    rest = ink.copy()
    rest.paste(0, (columns[0], rows[0], columns[1] + 1, rows[1] + 1))
    return rest.getbbox() is not None


def two_colour_png(picture, path):
    """Black ink on white, white marked transparent, as a 1-bit palette PNG."""
    indices = picture.point(lambda v: 0 if v < 128 else 1).tobytes()
    indexed = Image.frombytes("P", picture.size, indices)
    indexed.putpalette([0, 0, 0, 255, 255, 255])
    indexed.save(path, optimize=True, transparency=1, bits=1)


def symbol_table():
    """(file stem, caption, is an animal caption, character, romanisation) for all 34."""
    table = [(f"stem-{i}-{p}", cap, False, ch, rom) for i, (p, cap, ch, rom) in enumerate(STEMS)]
    table += [(f"branch-element-{j}-{p}", cap, False, ch, rom)
              for j, (p, cap, _, ch, rom) in enumerate(BRANCHES)]
    table += [(f"branch-animal-{j}-{animal.lower()}", animal, True, ch, rom)
              for j, (_, _, animal, ch, rom) in enumerate(BRANCHES)]
    return table


def draw_symbols():
    names = []
    for scale, suffix in ((1, ""), (2, "@2x")):
        painter = SymbolPainter(scale)
        for stem, caption, is_animal, character, romanisation in symbol_table():
            picture = painter.draw(caption, is_animal, character, romanisation)
            two_colour_png(picture, OUT / f"{stem}{suffix}.png")
            names.append(f"{stem}{suffix}.png")
    return names


# ---------------------------------------------------------------------------------------
# Program icon: four cylinders standing at staggered heights
# ---------------------------------------------------------------------------------------

# On a 48-unit square, drawn back to front: centre x, top and bottom (centres of the two
# ellipses), colour. Blue stands highest, yellow lowest and in front.
CYLINDERS = [
    ("blue", 20.0, 7.5, 31.0, (38, 92, 214)),
    ("green", 9.5, 14.5, 37.5, (44, 160, 64)),
    ("red", 38.5, 11.5, 35.0, (214, 40, 40)),
    ("yellow", 28.5, 20.0, 43.0, (246, 204, 28)),
]
RADIUS_X, RADIUS_Y = 6.0, 2.6
# Across each cylinder's width: shaded left edge, light highlight stripe, full colour,
# shaded right side. (offset, lighten (+) or darken (-))
BODY_SHADING = [(0.0, -0.25), (0.2, 0.35), (0.3, 0.75), (0.42, 0.2), (0.62, 0.0),
                (1.0, -0.5)]
TOP_SHADING = 0.45


def shade(colour, amount):
    """Towards white for a positive amount, towards black for a negative one."""
    if amount >= 0:
        return tuple(round(c + (255 - c) * amount) for c in colour)
    return tuple(round(c * (1 + amount)) for c in colour)


def body_colour(colour, t):
    for (t0, a0), (t1, a1) in zip(BODY_SHADING, BODY_SHADING[1:]):
        if t <= t1:
            return shade(colour, a0 + (a1 - a0) * (t - t0) / (t1 - t0))
    return shade(colour, BODY_SHADING[-1][1])


def paint_cylinders(size, stroke):
    """The four cylinders on a transparent square of `size` pixels (drawn larger and
    reduced, for smooth edges), outlines `stroke` pixels wide at the final size."""
    grain = 8
    unit = size * grain / 48
    canvas = Image.new("RGBA", (size * grain, size * grain), (0, 0, 0, 0))
    line = max(1, round(stroke * grain))
    for _, cx, top, bottom, colour in CYLINDERS:
        left, right = (cx - RADIUS_X) * unit, (cx + RADIUS_X) * unit
        ry = RADIUS_Y * unit
        body = Image.new("L", canvas.size, 0)
        body_draw = ImageDraw.Draw(body)
        body_draw.rectangle((left, top * unit, right, bottom * unit), fill=255)
        body_draw.ellipse((left, bottom * unit - ry, right, bottom * unit + ry), fill=255)
        fill = Image.new("RGBA", canvas.size, (0, 0, 0, 0))
        fill_draw = ImageDraw.Draw(fill)
        for x in range(math.floor(left), math.ceil(right) + 1):
            t = min(max((x - left) / (right - left), 0.0), 1.0)
            fill_draw.line((x, 0, x, canvas.height), fill=body_colour(colour, t) + (255,))
        canvas.paste(fill, (0, 0), body)
        draw = ImageDraw.Draw(canvas)
        half = line / 2
        draw.line((left + half, top * unit, left + half, bottom * unit), fill="black", width=line)
        draw.line((right - half, top * unit, right - half, bottom * unit), fill="black", width=line)
        draw.arc((left, bottom * unit - ry, right, bottom * unit + ry), 0, 180,
                 fill="black", width=line)
        draw.ellipse((left, top * unit - ry, right, top * unit + ry),
                     fill=shade(colour, TOP_SHADING) + (255,), outline="black", width=line)
    return canvas.convert("RGBa").reduce(grain).convert("RGBA")


def paint_bars():
    """At 16 pixels the cylinders become four bars with black tops."""
    icon = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
    tops = {"blue": 1, "red": 3, "green": 4, "yellow": 6}
    order = ["green", "blue", "yellow", "red"]
    colours = {name: colour for name, _, _, _, colour in CYLINDERS}
    for i, name in enumerate(order):
        colour, top = colours[name], tops[name]
        across = [shade(colour, 0.1), shade(colour, 0.6), colour, shade(colour, -0.45)]
        for dx, c in enumerate(across):
            for y in range(top, top + 10):
                icon.putpixel((4 * i + dx, y), (0, 0, 0, 255) if y == top else c + (255,))
    return icon


def palettize(rgba, colours):
    """A palette image of at most `colours` entries, the last one used being transparent:
    edge pixels are either kept whole or dropped, as an icon mask has it."""
    opaque = rgba.getchannel("A").point(lambda a: 255 if a >= 128 else 0)
    rgb = Image.new("RGB", rgba.size, (0, 0, 0))
    rgb.paste(rgba.convert("RGB"), (0, 0), opaque)
    quantized = rgb.quantize(colors=colours - 1, method=Image.Quantize.MEDIANCUT,
                             dither=Image.Dither.NONE)
    used = max(quantized.getdata()) + 1
    palette = quantized.getpalette()[:3 * used] + [0, 0, 0]
    quantized.paste(used, (0, 0) + rgba.size, ImageChops.invert(opaque))
    quantized.putpalette(palette)
    quantized.info["transparency"] = used
    return quantized


def ico_entry(image, bits):
    """One icon image in the classic form: a palette bitmap and a transparency mask."""
    width, height = image.size
    transparent = image.info["transparency"]
    palette = image.getpalette()[:3 * (1 << bits)]
    palette += [0] * (3 * (1 << bits) - len(palette))
    header = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, bits, 0, 0, 0, 0,
                         1 << bits, 0)
    quads = b"".join(bytes((palette[i + 2], palette[i + 1], palette[i], 0))
                     for i in range(0, len(palette), 3))

    def rows(pack):
        data = b""
        for y in reversed(range(height)):
            row = pack(y)
            data += row + b"\0" * (-len(row) % 4)
        return data

    def colour_row(y):
        indices = [image.getpixel((x, y)) for x in range(width)]
        if bits == 8:
            return bytes(indices)
        return bytes((indices[x] << 4) | indices[x + 1] for x in range(0, width, 2))

    def mask_row(y):
        bits_row = [1 if image.getpixel((x, y)) == transparent else 0 for x in range(width)]
        return bytes(sum(bit << (7 - k) for k, bit in enumerate(bits_row[x:x + 8]))
                     for x in range(0, width, 8))

    return header + quads + rows(colour_row) + rows(mask_row)


def write_ico(path, entries):
    """entries: (palette image, bits per pixel)."""
    blobs = [ico_entry(image, bits) for image, bits in entries]
    directory = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    for (image, bits), blob in zip(entries, blobs):
        width, height = image.size
        directory += struct.pack("<BBBBHHII", width, height, 16 if bits == 4 else 0, 0, 1,
                                 bits, len(blob), offset)
        offset += len(blob)
    path.write_bytes(directory + b"".join(blobs))


def icon_svg():
    """The same cylinders as a scalable drawing."""
    parts = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">',
             '  <title>Zorvane</title>',
             '  <defs>']
    for name, cx, _, _, colour in CYLINDERS:
        parts.append(f'    <linearGradient id="{name}" gradientUnits="userSpaceOnUse" '
                     f'x1="{cx - RADIUS_X:g}" y1="0" x2="{cx + RADIUS_X:g}" y2="0">')
        for offset, amount in BODY_SHADING:
            parts.append(f'      <stop offset="{offset:g}" stop-color="#{bytes(shade(colour, amount)).hex()}"/>')
        parts.append('    </linearGradient>')
    parts.append('  </defs>')
    parts.append('  <g stroke="#000" stroke-width="1">')
    for name, cx, top, bottom, colour in CYLINDERS:
        left, right = cx - RADIUS_X, cx + RADIUS_X
        parts.append(f'    <path fill="url(#{name})" d="M{left:g},{top:g}V{bottom:g}'
                     f'A{RADIUS_X:g},{RADIUS_Y:g} 0 0 0 {right:g},{bottom:g}V{top:g}Z"/>')
        parts.append(f'    <ellipse cx="{cx:g}" cy="{top:g}" rx="{RADIUS_X:g}" ry="{RADIUS_Y:g}" '
                     f'fill="#{bytes(shade(colour, TOP_SHADING)).hex()}"/>')
    parts += ['  </g>', '</svg>', '']
    return "\n".join(parts)


def draw_icon():
    icons = {16: palettize(paint_bars(), 16),
             32: palettize(paint_cylinders(32, 1.0), 256),
             48: palettize(paint_cylinders(48, 1.25), 256)}
    for size, image in icons.items():
        image.save(OUT / f"icon-{size}.png", optimize=True,
                   transparency=image.info["transparency"])
    # The 16-colour 32-pixel image is for displays of the old 16-colour kind.
    write_ico(OUT / "zorvane.ico", [(icons[16], 4),
                                    (palettize(paint_cylinders(32, 1.0), 16), 4),
                                    (icons[32], 8), (icons[48], 8)])
    (OUT / "zorvane.svg").write_text(icon_svg(), encoding="utf-8")
    return [f"icon-{size}.png" for size in icons]


# ---------------------------------------------------------------------------------------
# Logo and badge
# ---------------------------------------------------------------------------------------

def vertical_gradient(size, top, bottom):
    strip = Image.new("RGB", (1, size[1]))
    for y in range(size[1]):
        t = y / max(size[1] - 1, 1)
        strip.putpixel((0, y), tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)))
    return strip.resize(size)


def centred_text(draw, centre_x, baseline, text, font, fill, tracking=0):
    """Text centred on a column, with optional extra space between the letters."""
    widths = [font.getlength(ch) for ch in text]
    x = centre_x - (sum(widths) + tracking * (len(text) - 1)) / 2
    for ch, w in zip(text, widths):
        draw.text((x, baseline), ch, font=font, fill=fill, anchor="ls")
        x += w + tracking


def draw_logo():
    """146 × 146 in 24-bit colour: the four cylinders over the maker's name."""
    grain = 4
    size = 146 * grain
    logo = vertical_gradient((size, size), (27, 58, 120), (8, 20, 48))
    glow = Image.new("L", (size, size), 0)
    ImageDraw.Draw(glow).ellipse((size * 0.12, size * 0.02, size * 0.88, size * 0.7), fill=110)
    glow = glow.filter(ImageFilter.GaussianBlur(18 * grain))
    logo.paste((86, 140, 220), (0, 0), glow)

    shadow = Image.new("L", (size, size), 0)
    ImageDraw.Draw(shadow).ellipse((size * 0.22, size * 0.55, size * 0.8, size * 0.63), fill=150)
    logo.paste((0, 0, 0), (0, 0), shadow.filter(ImageFilter.GaussianBlur(3 * grain)))
    cylinders = paint_cylinders(84, 1.4).resize((84 * grain, 84 * grain), Image.Resampling.LANCZOS)
    logo.paste(cylinders, ((size - cylinders.width) // 2, 6 * grain), cylinders)

    draw = ImageDraw.Draw(logo)
    centred_text(draw, size / 2, 114 * grain, "Zorvane",
                 ImageFont.truetype(str(BOLD_SERIF), 29 * grain), (255, 255, 255))
    gold = (236, 196, 92)
    centred_text(draw, size / 2, 133 * grain, "SOFTWARE",
                 ImageFont.truetype(str(BOLD_SANS), 10 * grain), gold, tracking=2.2 * grain)
    for x0, x1 in ((14, 31), (115, 132)):
        draw.line((x0 * grain, 129.5 * grain, x1 * grain, 129.5 * grain), fill=gold, width=grain)
    logo = logo.resize((146, 146), Image.Resampling.LANCZOS)
    logo.save(OUT / "logo.png", optimize=True)
    return ["logo.png"]


def word_along(canvas, text, font, pivot, angle, before_pivot, gap):
    """Lays a word in shaded blue (light at the top of the letters, deep blue at their
    foot) with a soft shadow onto an RGBA canvas: its baseline ends (or starts) `gap`
    pixels from the pivot and is turned about the pivot by `angle` degrees."""
    mask = Image.new("L", canvas.size, 0)
    x = pivot[0] - gap if before_pivot else pivot[0] + gap
    ImageDraw.Draw(mask).text((x, pivot[1]), text, font=font, fill=255,
                              anchor="rs" if before_pivot else "ls")
    top, bottom = mask.getbbox()[1], mask.getbbox()[3]
    layer = Image.new("RGBA", canvas.size, (0, 0, 0, 0))
    layer.paste(vertical_gradient((canvas.width, bottom - top), (130, 180, 255), (12, 38, 140)),
                (0, top))
    layer.putalpha(mask)
    layer = layer.rotate(angle, resample=Image.Resampling.BICUBIC, center=pivot)
    shadow = Image.new("RGBA", canvas.size, (110, 120, 150, 0))
    shadow.putalpha(ImageChops.offset(layer.getchannel("A"), 2 * BADGE_GRAIN // 2, 2 * BADGE_GRAIN // 2)
                    .filter(ImageFilter.GaussianBlur(BADGE_GRAIN)).point(lambda v: v * 55 // 100))
    canvas.alpha_composite(shadow)
    canvas.alpha_composite(layer)


def draw_badge():
    """90 × 54 on white: Swiss and Ephemeris up and down an inverted V, "inside" in
    orange italics beneath the apex; the whole centred on the badge, clear of its edges,
    which the About box's sunken frame may cover by a pixel or two."""
    g = BADGE_GRAIN
    art = Image.new("RGBA", (200 * g, 120 * g), (255, 255, 255, 0))
    apex = (100 * g, 30 * g)
    word = ImageFont.truetype(str(CONDENSED_BOLD_SANS), 10 * g)
    word_along(art, "Swiss", word, apex, BADGE_SLOPE, True, 2 * g)
    word_along(art, "Ephemeris", word, apex, -BADGE_SLOPE, False, 2 * g)
    ImageDraw.Draw(art).text((apex[0] + g, apex[1] + 23 * g), "inside", fill=(244, 128, 0, 255),
                             anchor="ms", font=ImageFont.truetype(str(ITALIC_SERIF), 12 * g))
    box = art.getbbox()
    badge = Image.new("RGBA", (90 * g, 54 * g), (255, 255, 255, 255))
    badge.alpha_composite(art.crop(box), ((badge.width - (box[2] - box[0])) // 2,
                                          (badge.height - (box[3] - box[1])) // 2))
    badge = badge.convert("RGB").resize((90, 54), Image.Resampling.LANCZOS)
    badge.save(OUT / "badge.png", optimize=True)
    return ["badge.png"]


BADGE_GRAIN = 4
BADGE_SLOPE = 32


# ---------------------------------------------------------------------------------------
# Resource list and review sheet
# ---------------------------------------------------------------------------------------

def write_qrc(names):
    lines = ['<!DOCTYPE RCC>', '<RCC version="1.0">', '<qresource prefix="/images">']
    lines += [f"    <file>{name}</file>" for name in names]
    lines += ["</qresource>", "</RCC>", ""]
    (OUT / "images.qrc").write_text("\n".join(lines), encoding="utf-8")


def framed(path, zoom, guides):
    """A picture enlarged, transparent pixels shown white; for the symbols, the box its
    ink must keep to is marked in pale red where there is no ink."""
    image = Image.open(path).convert("RGBA")
    scale = image.width // SIZE[0] if guides else 1
    base = Image.new("RGBA", image.size, (255, 255, 255, 255))
    if guides:
        draw = ImageDraw.Draw(base)
        columns, rows = scaled(INK_COLUMNS, scale), scaled(INK_ROWS, scale)
        draw.rectangle((columns[0] - 1, rows[0] - 1, columns[1] + 1, rows[1] + 1),
                       outline=(255, 170, 170))
        split = ROMANISATION_COLUMNS[0] * scale
        draw.line((split, LINE_ROWS[0] * scale, split, rows[1]), fill=(255, 215, 215))
    base.alpha_composite(image)
    big = base.convert("RGB").resize((image.width * zoom, image.height * zoom), Image.Resampling.NEAREST)
    out = Image.new("RGB", (big.width + 2, big.height + 2), (120, 120, 120))
    out.paste(big, (1, 1))
    return out


def contact_sheet(file_name, groups, zoom, guides=True):
    """groups: columns of file names; each picture with its name beneath."""
    label = ImageFont.truetype(str(DEJAVU / "DejaVuSans.ttf"), 14)
    tiles = [[(name, framed(OUT / name, zoom, guides)) for name in column] for column in groups]
    cell_w = max(t.width for column in tiles for _, t in column) + 20
    cell_h = max(t.height for column in tiles for _, t in column) + 30
    sheet = Image.new("RGB", (cell_w * len(tiles), cell_h * max(len(c) for c in tiles)),
                      (235, 235, 235))
    draw = ImageDraw.Draw(sheet)
    for i, column in enumerate(tiles):
        for j, (name, tile) in enumerate(column):
            sheet.paste(tile, (i * cell_w + 10, j * cell_h + 6))
            draw.text((i * cell_w + 10, j * cell_h + tile.height + 8), name, font=label, fill="black")
    sheet.save(PREVIEW / file_name)


def main():
    PREVIEW.mkdir(parents=True, exist_ok=True)
    symbols = draw_symbols()
    others = draw_icon() + draw_logo() + draw_badge()
    write_qrc(symbols + others)
    ones = [n for n in symbols if "@2x" not in n]
    columns = [[n for n in ones if n.startswith(kind)] for kind in ("stem-", "branch-element-", "branch-animal-")]
    contact_sheet("contact-sheet.png", columns, 4)
    contact_sheet("contact-sheet@2x.png",
                  [[n.replace(".png", "@2x.png") for n in column] for column in columns], 2)
    contact_sheet("contact-sheet-other.png", [[n] for n in others], 4, guides=False)
    print(f"{len(symbols) + len(others)} pictures written to {OUT}; review {PREVIEW}")


if __name__ == "__main__":
    main()
