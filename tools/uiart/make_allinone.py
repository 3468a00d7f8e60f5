#!/usr/bin/env python3
"""Writes the game's UI package "AllInOne" (assets/UIs/AllInOne.json) and its
pictures (assets/UIs/AllInOne_*.png). Pure Python (zlib only) and
deterministic: run it again after editing and commit the output.

    python3 tools/uiart/make_allinone.py [--json-only]

The package is designed for a 720 x 1280 portrait screen. Each component
lists its controllers, children and transitions in the order the game's
bindings read them by index; decorations the bindings do not name come after.
"""
import json
import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "assets", "UIs")
PKG = "AllInOne"


# ---------------------------------------------------------------- pictures

def write_png(name, w, h, pixel):
    """pixel(x, y) -> (r, g, b, a) in 0..255, sampled at pixel centres."""
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            r, g, b, a = pixel(x + 0.5, y + 0.5)
            rows += bytes((max(0, min(255, int(r))), max(0, min(255, int(g))), max(0, min(255, int(b))),
                           max(0, min(255, int(a)))))

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(os.path.join(OUT, f"{PKG}_{name}.png"), "wb") as f:
        f.write(png)


def cover(d):
    return max(0.0, min(1.0, 0.5 - d))


def sd_round_rect(x, y, cx, cy, hw, hh, r):
    qx = abs(x - cx) - (hw - r)
    qy = abs(y - cy) - (hh - r)
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def sd_circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def sd_segment(x, y, ax, ay, bx, by, r):
    px, py, dx, dy = x - ax, y - ay, bx - ax, by - ay
    t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - dx * t, py - dy * t) - r


def sd_triangle(x, y, pts):
    """Signed distance to a convex triangle (negative inside)."""
    d = min(sd_segment(x, y, *pts[i], *pts[(i + 1) % 3], 0) for i in range(3))
    signs = set()
    for i in range(3):
        ax, ay = pts[i]
        bx, by = pts[(i + 1) % 3]
        cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax)
        if cross != 0:
            signs.add(cross > 0)
    return -d if len(signs) <= 1 else d


def white(alpha):
    return (255, 255, 255, round(255 * alpha))


def shape(name, size, sd, h=None):
    write_png(name, size, h or size, lambda x, y: white(cover(sd(x, y))))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def over(dst, src):
    """Straight-alpha 'src over dst', colours 0..255."""
    sa, da = src[3] / 255.0, dst[3] / 255.0
    oa = sa + da * (1 - sa)
    if oa <= 0:
        return (0, 0, 0, 0)
    rgb = [(src[i] * sa + dst[i] * da * (1 - sa)) / oa for i in range(3)]
    return (rgb[0], rgb[1], rgb[2], oa * 255)


def hexrgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


# --- icons: 96 x 96, white on transparent, tinted by the package ---

def gear(x, y):
    c = 48.0
    ang = math.atan2(y - c, x - c)
    teeth = 0.5 + 0.5 * math.tanh(6 * math.cos(8 * ang))
    outer = 28 + 9 * teeth
    d = math.hypot(x - c, y - c) - outer
    return max(d, -(math.hypot(x - c, y - c) - 12))


def palette(x, y):
    d = sd_circle(x, y, 48, 48, 37)
    for hx, hy, hr in ((30, 36, 7), (46, 25, 7), (64, 32, 7), (69, 52, 6)):
        d = max(d, -sd_circle(x, y, hx, hy, hr))
    return max(d, -sd_circle(x, y, 42, 66, 10))


def podium(x, y):
    d = sd_round_rect(x, y, 48, 62, 12, 24, 3)
    d = min(d, sd_round_rect(x, y, 22, 70, 11, 16, 3))
    d = min(d, sd_round_rect(x, y, 74, 74, 11, 12, 3))
    return min(d, star_sd(x, y, 48, 22, 13, 6))


def star_sd(x, y, cx, cy, ro, ri):
    ang = math.atan2(y - cy, x - cx) + math.pi / 2
    k = (ang % (2 * math.pi / 5)) / (2 * math.pi / 5)
    rr = ri + (ro - ri) * abs(1 - 2 * k) ** 1.6
    return math.hypot(x - cx, y - cy) - rr


def close(x, y):
    return min(sd_segment(x, y, 30, 30, 66, 66, 7), sd_segment(x, y, 66, 30, 30, 66, 7))


def check(x, y):
    return min(sd_segment(x, y, 24, 50, 40, 66, 7), sd_segment(x, y, 40, 66, 72, 32, 7))


def play(x, y):
    return sd_triangle(x, y, [(32, 22), (32, 74), (76, 48)]) - 4


def video(x, y):
    d = sd_round_rect(x, y, 40, 48, 28, 22, 7)
    return min(d, sd_triangle(x, y, [(64, 48), (86, 30), (86, 66)]) - 2)


def music(x, y):
    d = sd_circle(x, y, 30, 70, 12)
    d = min(d, sd_circle(x, y, 66, 62, 12))
    d = min(d, sd_segment(x, y, 40, 70, 40, 24, 4))
    d = min(d, sd_segment(x, y, 76, 62, 76, 16, 4))
    return min(d, sd_segment(x, y, 40, 24, 76, 16, 6))


def sound(x, y):
    d = sd_round_rect(x, y, 24, 48, 10, 13, 3)
    d = min(d, sd_triangle(x, y, [(24, 48), (52, 20), (52, 76)]))
    for r in (18, 32):
        ring = abs(math.hypot(x - 52, y - 48) - r) - 3.5
        ang = math.atan2(y - 48, x - 52)
        if abs(ang) > 0.8:
            ring = max(ring, 3)
        d = min(d, ring)
    return d


def vibrate(x, y):
    d = abs(sd_round_rect(x, y, 48, 48, 17, 29, 6)) - 4
    d = min(d, sd_segment(x, y, 42, 66, 54, 66, 3))
    for sx in (-1, 1):
        for k, off in enumerate((28, 38)):
            d = min(d, sd_segment(x, y, 48 + sx * off, 34 - k * 4, 48 + sx * off, 62 + k * 4, 3))
    return d


def shadow_icon(x, y):
    # A cube seen from above with its shadow beside it.
    top = [(48, 14), (74, 28), (48, 42)], [(48, 14), (22, 28), (48, 42)]
    d = min(sd_triangle(x, y, top[0]), sd_triangle(x, y, top[1])) - 1
    d = min(d, max(sd_round_rect(x, y, 35, 51, 13, 15, 0), -sd_segment(x, y, 48, 42, 48, 72, 1.5)))
    d = min(d, max(sd_round_rect(x, y, 61, 51, 13, 15, 0), -sd_segment(x, y, 48, 42, 48, 72, 1.5)))
    d = max(d, -(sd_segment(x, y, 22, 30, 48, 44, 1.2)))
    d = max(d, -(sd_segment(x, y, 74, 30, 48, 44, 1.2)))
    sh = sd_round_rect(x, y, 62, 84, 26, 5, 5)
    return min(d, sh)


def shield(x, y):
    d = sd_round_rect(x, y, 48, 34, 28, 22, 6)
    d = min(d, sd_triangle(x, y, [(20, 44), (76, 44), (48, 84)]) - 2)
    return max(d, -max(-check_small(x, y), -99))


def check_small(x, y):
    return -min(sd_segment(x, y, 36, 46, 45, 56, 4), sd_segment(x, y, 45, 56, 62, 36, 4))


def hand(x, y):
    # A pointing hand, finger up: the player's finger on the screen.
    d = sd_round_rect(x, y, 44, 34, 9, 26, 9)               # index finger
    d = min(d, sd_round_rect(x, y, 56, 72, 26, 24, 14))     # palm
    d = min(d, sd_round_rect(x, y, 60, 58, 8, 14, 8))       # middle knuckle
    d = min(d, sd_round_rect(x, y, 74, 62, 7, 12, 7))       # ring knuckle
    d = min(d, sd_round_rect(x, y, 25, 66, 8, 16, 8))       # thumb
    return d


def chevron(x, y):
    return min(sd_segment(x, y, 30, 20, 60, 48, 8), sd_segment(x, y, 60, 48, 30, 76, 8))


def trophy(x, y):
    d = sd_round_rect(x, y, 48, 36, 22, 24, 14)
    d = min(d, abs(sd_circle(x, y, 26, 36, 13)) - 4)
    d = min(d, abs(sd_circle(x, y, 70, 36, 13)) - 4)
    d = min(d, sd_round_rect(x, y, 48, 66, 6, 10, 2))
    return min(d, sd_round_rect(x, y, 48, 80, 20, 6, 3))


def gift(x, y):
    d = sd_round_rect(x, y, 48, 62, 30, 22, 4)
    d = min(d, sd_round_rect(x, y, 48, 38, 34, 9, 3))
    d = max(d, -sd_round_rect(x, y, 48, 56, 4, 40, 0))
    d = min(d, abs(sd_circle(x, y, 38, 22, 8)) - 3.5)
    return min(d, abs(sd_circle(x, y, 58, 22, 8)) - 3.5)


# --- baked, coloured pictures ---

def close_button(x, y):
    """A coral disc with a white X and a darker rim below, 96 x 96."""
    base = (0, 0, 0, 0)
    sh = cover(sd_circle(x, y, 48, 51, 42))
    base = over(base, (176, 52, 74, 255 * sh))
    disc = cover(sd_circle(x, y, 48, 46, 42))
    base = over(base, mix((255, 112, 130), (240, 80, 104), y / 96) + (255 * disc,))
    cross = cover(min(sd_segment(x, y, 34, 32, 62, 60, 6), sd_segment(x, y, 62, 32, 34, 60, 6)))
    return over(base, (255, 255, 255, 255 * cross))


def ok_pill(x, y):
    """The customize OK button's face: a green pill with a darker lip, 340 x 104."""
    base = (0, 0, 0, 0)
    lip = cover(sd_round_rect(x, y, 170, 56, 168, 46, 46))
    base = over(base, (22, 150, 84, 255 * lip))
    face = cover(sd_round_rect(x, y, 170, 48, 168, 46, 46))
    c = mix((80, 226, 140), (46, 200, 110), y / 96)
    base = over(base, c + (255 * face,))
    gloss = cover(sd_round_rect(x, y, 170, 22, 140, 12, 12)) * 0.18
    return over(base, (255, 255, 255, 255 * gloss))


def cube_art(x, y):
    """An isometric cube in the game's colours, 256 x 256 (ads, logo)."""
    cx, cy, s = 128, 134, 92
    top = [(cx, cy - s), (cx + s * 0.87, cy - s / 2), (cx, cy)], [(cx, cy - s), (cx - s * 0.87, cy - s / 2), (cx, cy)]
    left = [(cx - s * 0.87, cy - s / 2), (cx, cy), (cx, cy + s)], [(cx - s * 0.87, cy - s / 2), (cx - s * 0.87, cy + s / 2), (cx, cy + s)]
    right = [(cx + s * 0.87, cy - s / 2), (cx, cy), (cx, cy + s)], [(cx + s * 0.87, cy - s / 2), (cx + s * 0.87, cy + s / 2), (cx, cy + s)]
    out = (0, 0, 0, 0)
    glow = max(0.0, 1.0 - math.hypot(x - 128, y - 128) / 126.0) ** 2 * 0.35
    out = over(out, (255, 220, 120, 255 * glow))
    for tris, col in ((left, (255, 120, 60)), (right, (230, 70, 90)), (top, (255, 190, 70))):
        a = max(cover(sd_triangle(x, y, t) - 0.5) for t in tris)
        out = over(out, col + (255 * a,))
    return out


def soft_shadow(x, y):
    d = sd_round_rect(x, y, 64, 64, 40, 40, 24)
    return (14, 10, 40, round(255 * 0.45 * math.exp(-max(d, 0) ** 2 / 260.0)))


def header_band(x, y):
    """The popups' header ribbon, 8 x 128, top to bottom: violet to indigo."""
    return mix((124, 92, 255), (88, 72, 230), y / 128) + (255,)


def ad_background(x, y):
    t = y / 256.0
    return mix((40, 28, 92), (14, 10, 40), t) + (255,)


def pictures():
    os.makedirs(OUT, exist_ok=True)
    shape("circle", 128, lambda x, y: sd_circle(x, y, 64, 64, 63))
    shape("pill", 64, lambda x, y: sd_round_rect(x, y, 32, 32, 32, 32, 32))
    shape("panel", 96, lambda x, y: sd_round_rect(x, y, 48, 48, 48, 48, 36))
    shape("swatch", 112, lambda x, y: sd_round_rect(x, y, 56, 56, 50, 50, 26))
    shape("ring", 112, lambda x, y: abs(sd_round_rect(x, y, 56, 56, 53, 53, 30)) - 4)
    shape("thickring", 128, lambda x, y: abs(sd_circle(x, y, 64, 64, 56)) - 7)
    shape("icon_gear", 96, gear)
    shape("icon_palette", 96, palette)
    shape("icon_rank", 96, podium)
    shape("icon_close", 96, close)
    shape("icon_check", 96, check)
    shape("icon_play", 96, play)
    shape("icon_video", 96, video)
    shape("icon_music", 96, music)
    shape("icon_sound", 96, sound)
    shape("icon_vibrate", 96, vibrate)
    shape("icon_shadow", 96, shadow_icon)
    shape("icon_shield", 96, shield)
    shape("icon_hand", 96, hand)
    shape("icon_chevron", 96, chevron)
    shape("icon_star", 96, lambda x, y: star_sd(x, y, 48, 50, 42, 19))
    shape("icon_trophy", 96, trophy)
    shape("icon_gift", 96, gift)
    write_png("close_button", 96, 96, close_button)
    write_png("ok_pill", 340, 104, ok_pill)
    write_png("cube", 256, 256, cube_art)
    write_png("shadow", 128, 128, soft_shadow)
    write_png("header", 8, 128, header_band)
    write_png("ad_background", 4, 256, ad_background)


PICTURES = {
    "circle": "circle.png", "swatch": "swatch.png", "ring": "ring.png", "thickring": "thickring.png",
    "pill": {"file": "pill.png", "slice": [31, 31, 31, 31]},
    "panel": {"file": "panel.png", "slice": [40, 40, 40, 40]},
    "shadow": {"file": "shadow.png", "slice": [60, 60, 60, 60]},
    "header": "header.png", "ad_background": "ad_background.png",
    "close_button": "close_button.png", "ok_pill": "ok_pill.png", "cube": "cube.png",
}
for _icon in ("gear", "palette", "rank", "close", "check", "play", "video", "music", "sound", "vibrate", "shadow",
              "shield", "hand", "chevron", "star", "trophy", "gift"):
    PICTURES[f"icon_{_icon}"] = f"icon_{_icon}.png"


# ---------------------------------------------------------------- package

def text(name, x, y, w, h, value, size, color, **extra):
    d = {"type": "text", "name": name, "x": x, "y": y, "width": w, "height": h, "text": value, "size": size,
         "color": color, "align": "center", "valign": "middle"}
    d.update(extra)
    return d


def image(name, x, y, w, h, picture=None, color="#ffffff", **extra):
    d = {"type": "image", "name": name, "x": x, "y": y, "width": w, "height": h, "color": color}
    if picture:
        d["picture"] = picture
    d.update(extra)
    return d


def loader(name, x, y, w, h, url, color="#ffffff", **extra):
    d = {"type": "loader", "name": name, "x": x, "y": y, "width": w, "height": h, "url": url, "color": color}
    d.update(extra)
    return d


def comp(name, src, x, y, **extra):
    d = {"type": "component", "name": name, "src": src, "x": x, "y": y}
    d.update(extra)
    return d


def keys(*pairs, ease=None):
    out = []
    for i, (t, v) in enumerate(pairs):
        k = {"time": t, "value": v}
        if ease and i > 0:
            k["ease"] = ease
        out.append(k)
    return out


def track(target, prop, *pairs, ease=None):
    return {"target": target, "property": prop, "keys": keys(*pairs, ease=ease)}


def tap(completed=0.3):
    """The press animation every button plays; the click runs at "completed"."""
    return {"name": "tap", "labels": {"completed": completed},
            "tracks": [{"target": "", "property": "scale",
                        "keys": [{"time": 0, "value": [1, 1]},
                                 {"time": 0.1, "value": [0.88, 0.88], "ease": "quadOut"},
                                 {"time": completed, "value": [1, 1], "ease": "backOut"}]}]}


def on(controller, *pages):
    return {"controller": controller, "pages": list(pages)}


PRESS = {"name": "button", "pages": ["up", "down"]}
# Full-screen layers reach past the design height, so screens taller than
# 9:16 (a logical screen of 720 x 1560 on a 1080 x 2340 phone) are covered too.
TALL = 2400
INK = "#2B2350"       # dark text on light panels
MUTED = "#8C86A8"


def components():
    c = {}
    # ---- buttons ----
    for name in ("OptionsButton", "OptionsButtonLeft"):
        c[name] = {
            "kind": "button", "width": 96, "height": 96, "pivot": [0.5, 0.5], "sound": "click",
            "controllers": [PRESS],
            "children": [
                image("bg", 0, 0, 96, 96, "circle", "#000000", alpha=0.82,
                      pageProps={"controller": "button", "pages": {"down": {"alpha": 0.6}}}),
                loader("icon", 22, 22, 52, 52, "icon_gear", "#ffffff"),
            ],
            "transitions": [tap()],
        }
    c["IconButton"] = {
        "kind": "button", "width": 88, "height": 88, "pivot": [0.5, 0.5], "icon": "close_button", "sound": "click",
        "controllers": [PRESS],
        "children": [
            loader("icon", 0, 0, 88, 88, "close_button", fill="stretch", relation="size",
                   pageProps={"controller": "button", "pages": {"down": {"alpha": 0.8}}}),
            text("title", 0, 0, 88, 80, "", 40, "#ffffff", outline={"width": 3, "color": "#14844A"},
                 relation="size"),
        ],
        "transitions": [tap()],
    }
    c["RoundButton"] = {
        # The privacy button: a shield in a disc. Its title has no text of its
        # own in any language, so it is kept out of sight and the icon speaks.
        "kind": "button", "width": 92, "height": 92, "pivot": [0.5, 0.5], "sound": "click",
        "controllers": [PRESS],
        "children": [
            image("n2", 0, 0, 92, 92, "circle", "#EEEBFA",
                  pageProps={"controller": "button", "pages": {"down": {"color": "#DAD4F2"}}}),
            text("title", 0, 92, 92, 30, "", 20, MUTED, visible=False),
            loader("icon", 20, 20, 52, 52, "icon_shield", "#7C5CFF"),
        ],
        "transitions": [tap()],
    }
    c["ContinueButton"] = {
        "kind": "button", "width": 460, "height": 124, "pivot": [0.5, 0.5], "sound": "click",
        "controllers": [{"name": "states", "pages": ["ad", "free"], "selected": 0}, PRESS],
        "children": [
            image("n11", 0, 12, 460, 112, "pill", "#14995A"),
            image("n10", 0, 0, 460, 112, "pill", "#2FD27F",
                  pageProps={"controller": "button", "pages": {"down": {"y": 8}}}),
            text("title", 96, 0, 340, 112, "CONTINUE", 44, "#ffffff", outline={"width": 3, "color": "#108048"},
                 pageProps={"controller": "button", "pages": {"down": {"y": 8}}}),
            image("badge", 22, 18, 76, 76, "circle", "#ffffff", alpha=0.25,
                  pageProps={"controller": "button", "pages": {"down": {"y": 26}}}),
            loader("adIcon", 34, 30, 52, 52, "icon_video", "#ffffff", visibleOn=on("states", "ad"),
                   pageProps={"controller": "button", "pages": {"down": {"y": 38}}}),
        ],
        "transitions": [
            tap(0.3),
            {"name": "breathe", "autoPlay": True, "repeat": -1,
             "tracks": [track("", "scale", (0, [1, 1]), (0.6, [1.05, 1.05]), (1.2, [1, 1]), ease="quadInOut")]},
        ],
    }
    c["DummyButton"] = {
        "kind": "button", "width": 420, "height": 84, "pivot": [0.5, 0.5], "opaque": True, "sound": "click",
        "controllers": [PRESS],
        "children": [
            text("title", 0, 0, 420, 84, "NO, THANKS!", 34, "#ffffff", alpha=0.85,
                 pageProps={"controller": "button", "pages": {"down": {"alpha": 0.5}}}),
        ],
    }
    c["TabButton"] = {
        "kind": "button", "mode": "radio", "width": 250, "height": 76, "pivot": [0.5, 0.5], "sound": "click",
        "controllers": [{"name": "button", "pages": ["up", "down", "selected"]}],
        "children": [
            image("n2", 0, 0, 250, 76, "pill", "#EEEBFA",
                  pageProps={"controller": "button", "pages": {"selected": {"color": "#7C5CFF"},
                                                              "down": {"color": "#DAD4F2"}}}),
            text("title", 0, 0, 250, 76, "TAB", 30, "#6E6890",
                 pageProps={"controller": "button", "pages": {"selected": {"color": "#ffffff"}}}),
        ],
        "transitions": [tap(0.2)],
    }
    c["ToggleButton"] = {
        "kind": "button", "mode": "check", "width": 168, "height": 72, "sound": "click",
        "controllers": [{"name": "button", "pages": ["up", "down", "selected"]}],
        "children": [
            image("n2", 0, 0, 168, 72, "pill", "#D5D1E6",
                  pageProps={"controller": "button", "pages": {"selected": {"color": "#2FD27F"}}}),
            image("n0", 6, 6, 60, 60, "circle", "#ffffff",
                  pageProps={"controller": "button", "pages": {"selected": {"x": 102}}}),
            text("title", 66, 0, 102, 72, "OFF", 26, "#7A7596",
                 pageProps={"controller": "button", "pages": {"selected": {"x": 0, "color": "#ffffff"}}}),
        ],
    }
    c["CrossPromo"] = {
        "kind": "button", "width": 120, "height": 140, "pivot": [0.5, 0.5],
        "controllers": [PRESS],
        "children": [
            image("n0", 10, 0, 100, 100, "cube"),
            text("n1", 0, 100, 120, 40, "MORE", 22, "#ffffff", outline={"width": 2, "color": "#000000"}),
        ],
        "transitions": [{"name": "scale", "autoPlay": True, "repeat": -1,
                         "tracks": [track("", "scale", (0, [1, 1]), (0.5, [1.08, 1.08]), (1.0, [1, 1]),
                                          ease="quadInOut")]}],
    }
    c["ColorBlockItem"] = {
        "kind": "button", "width": 112, "height": 112, "pivot": [0.5, 0.5],
        "controllers": [{"name": "button", "pages": ["up", "down", "selected"]}],
        "children": [
            image("n0", 0, 0, 112, 112, "ring", "#7C5CFF", visibleOn=on("button", "selected")),
            image("ColorBlock", 12, 12, 88, 88, "swatch", "#ffffff",
                  pageProps={"controller": "button", "pages": {"down": {"alpha": 0.7}}}),
            image("tick", 34, 34, 44, 44, "icon_check", "#ffffff", visibleOn=on("button", "selected")),
        ],
    }
    c["ProgressBar"] = {
        "kind": "progressBar", "width": 560, "height": 84, "min": 0, "max": 100, "value": 0,
        "children": [
            image("n0", 60, 24, 440, 36, "pill", "#000000", alpha=0.35),
            image("bar", 66, 30, 428, 24, "pill", "#FFD23F"),
            image("curBadge", 0, 0, 84, 84, "circle", "#FFD23F"),
            image("nextBadge", 476, 0, 84, 84, "circle", "#000000", alpha=0.55),
            image("nextRing", 476, 0, 84, 84, "thickring", "#FFD23F"),
        ],
    }

    # ---- the game screen ----
    over_only = on("states", "over")
    c["GameView"] = {
        "width": 720, "height": 1280,
        "controllers": [{"name": "states", "pages": ["title", "game", "over"], "selected": 0}],
        "children": [
            comp("m_SettingsButton", "OptionsButtonLeft", 28, 44, icon="icon_gear"),
            comp("m_ShopButton", "OptionsButton", 596, 44, icon="icon_palette"),
            comp("m_ProgressBar", "ProgressBar", 80, 168, visibleOn=on("states", "title", "game")),
            text("m_CurLevelLabel", 80, 168, 84, 84, "1", 40, "#3A2A00", visibleOn=on("states", "title", "game")),
            text("m_NextLevelLabel", 556, 168, 84, 84, "2", 40, "#ffffff", visibleOn=on("states", "title", "game")),
            image("m_n17", 0, 0, 720, TALL, None, "#0D0A24", alpha=0.78, visibleOn=over_only),
            text("m_ContinueLabel", 0, 250, 720, 120, "GAME OVER", 86, "#ffffff", pivot=[0.5, 0.5],
                 outline={"width": 5, "color": "#5A2BD6"}, visibleOn=over_only),
            image("m_n20", 240, 420, 240, 240, "thickring", "#FFD23F", pivot=[0.5, 0.5], visibleOn=over_only),
            text("m_CountDownLabel", 240, 420, 240, 240, "10", 110, "#ffffff", pivot=[0.5, 0.5],
                 visibleOn=over_only),
            comp("m_ContinueButton", "ContinueButton", 130, 780, visibleOn=over_only),
            comp("m_NoThanksButton", "DummyButton", 150, 944, visibleOn=over_only),
            comp("m_RankButton", "OptionsButtonLeft", 136, 44, icon="icon_rank"),
            comp("m_CrossPromo", "CrossPromo", 28, 1000),
            # Decorations: the title page's "swipe to start" hint, a finger going back and forth.
            image("hintTrack", 200, 1006, 320, 16, "pill", "#ffffff", alpha=0.35, visibleOn=on("states", "title")),
            image("chevronL", 150, 990, 48, 48, "icon_chevron", "#ffffff", rotation=180, pivot=[0.5, 0.5],
                  alpha=0.8, visibleOn=on("states", "title")),
            image("chevronR", 522, 990, 48, 48, "icon_chevron", "#ffffff", pivot=[0.5, 0.5], alpha=0.8,
                  visibleOn=on("states", "title")),
            image("hand", 312, 1000, 104, 104, "icon_hand", "#ffffff", pivot=[0.45, 0.2],
                  visibleOn=on("states", "title")),
        ],
        "transitions": [
            {"name": "home2game", "trigger": {"controller": "states", "page": "game"},
             "tracks": [
                 track("m_SettingsButton", "alpha", (0, 1), (0.25, 0)),
                 track("m_SettingsButton", "visible", (0, True), (0.25, False)),
                 track("m_RankButton", "alpha", (0, 1), (0.25, 0)),
                 track("m_RankButton", "visible", (0, True), (0.25, False)),
                 track("m_ShopButton", "alpha", (0, 1), (0.25, 0)),
                 track("m_ShopButton", "visible", (0, True), (0.25, False)),
                 track("m_ProgressBar", "y", (0, 168), (0.3, 60), ease="cubicOut"),
                 track("m_CurLevelLabel", "y", (0, 168), (0.3, 60), ease="cubicOut"),
                 track("m_NextLevelLabel", "y", (0, 168), (0.3, 60), ease="cubicOut"),
             ]},
            {"name": "game2home", "trigger": {"controller": "states", "page": "title"},
             "tracks": [
                 track("m_SettingsButton", "visible", (0, True)),
                 track("m_SettingsButton", "alpha", (0, 0), (0.3, 1)),
                 track("m_RankButton", "visible", (0, True)),
                 track("m_RankButton", "alpha", (0, 0), (0.3, 1)),
                 track("m_ShopButton", "visible", (0, True)),
                 track("m_ShopButton", "alpha", (0, 0), (0.3, 1)),
                 track("m_ProgressBar", "y", (0, 60), (0.3, 168), ease="cubicOut"),
                 track("m_CurLevelLabel", "y", (0, 60), (0.3, 168), ease="cubicOut"),
                 track("m_NextLevelLabel", "y", (0, 60), (0.3, 168), ease="cubicOut"),
                 track("hand", "alpha", (0, 0), (0.4, 1)),
             ]},
            {"name": "revive", "trigger": {"controller": "states", "page": "over"},
             "labels": {"shown": 0.45},
             "tracks": [
                 track("m_n17", "alpha", (0, 0), (0.25, 0.78)),
                 track("m_ContinueLabel", "scale", (0, [0.4, 0.4]), (0.35, [1, 1]), ease="backOut"),
                 track("m_ContinueLabel", "alpha", (0, 0), (0.2, 1)),
                 track("m_n20", "scale", (0.1, [0.3, 0.3]), (0.45, [1, 1]), ease="backOut"),
                 track("m_CountDownLabel", "scale", (0.1, [0.3, 0.3]), (0.45, [1, 1]), ease="backOut"),
                 track("m_ContinueButton", "y", (0.15, 1400), (0.5, 780), ease="cubicOut"),
                 track("m_NoThanksButton", "alpha", (0, 0), (0.5, 0), (0.8, 1)),
             ]},
            {"name": "hint", "autoPlay": True, "repeat": -1,
             "tracks": [
                 track("hand", "x", (0, 312), (0.6, 430), (1.2, 430), (1.8, 200), (2.4, 200), (2.8, 312),
                       ease="quadInOut"),
                 track("hand", "rotation", (0, 0), (0.6, 8), (1.2, 8), (1.8, -8), (2.4, -8), (2.8, 0),
                       ease="quadInOut"),
                 track("chevronR", "alpha", (0, 0.3), (0.6, 1), (1.2, 0.3)),
                 track("chevronL", "alpha", (1.2, 0.3), (1.8, 1), (2.4, 0.3)),
             ]},
        ],
    }

    # ---- settings ----
    def row_icon(name, y, icon, colour):
        return image(name, 64, y, 84, 84, icon, colour)

    rows = [130, 250, 370, 490]  # music, sound, vibration, shadows
    c["SettingsViewInner"] = {
        "width": 600, "height": 710, "pivot": [0.5, 0.5], "opaque": True,
        "children": [
            image("n1", 0, 0, 600, 710, "panel", "#ffffff"),
            comp("m_CloseButton", "IconButton", 530, -18),
            row_icon("n4", rows[0], "icon_music", "#9B6BFF"),
            row_icon("n7", rows[1], "icon_sound", "#3DA5FF"),
            row_icon("n8", rows[2], "icon_vibrate", "#FF9A3D"),
            comp("m_VibrateToggle", "ToggleButton", 368, rows[2] + 6),
            comp("m_MusicToggle", "ToggleButton", 368, rows[0] + 6),
            comp("m_SoundToggle", "ToggleButton", 368, rows[1] + 6),
            comp("m_PrivacyButton", "RoundButton", 254, 600),
            comp("m_ShadowToggle", "ToggleButton", 368, rows[3] + 6),
            row_icon("n18", rows[3], "icon_shadow", "#2EC4B6"),
            # Decorations: the header badge and the rows' dividers.
            image("badgeShadow", 236, -70, 128, 128, "circle", "#5A2BD6"),
            image("badge", 240, -74, 120, 120, "circle", "#7C5CFF"),
            image("badgeIcon", 268, -46, 64, 64, "icon_gear", "#ffffff"),
            image("line1", 64, rows[0] + 102, 472, 3, None, "#EEEBFA"),
            image("line2", 64, rows[1] + 102, 472, 3, None, "#EEEBFA"),
            image("line3", 64, rows[2] + 102, 472, 3, None, "#EEEBFA"),
        ],
    }
    popup_show = lambda target: {"name": "show", "tracks": [
        track("n19" if target == "m_inner" else "m_n10", "alpha", (0, 0), (0.2, 1)),
        track(target, "scale", (0, [0.7, 0.7]), (0.3, [1, 1]), ease="backOut"),
        track(target, "alpha", (0, 0), (0.15, 1)),
    ]}
    popup_hide = lambda target: {"name": "hide", "tracks": [
        track("n19" if target == "m_inner" else "m_n10", "alpha", (0, 1), (0.18, 0)),
        track(target, "scale", (0, [1, 1]), (0.18, [0.8, 0.8]), ease="quadIn"),
        track(target, "alpha", (0, 1), (0.18, 0)),
    ]}
    c["SettingsView"] = {
        "width": 720, "height": 1280, "opaque": True,
        "children": [
            image("n19", 0, 0, 720, TALL, None, "#0D0A24B8"),
            comp("m_inner", "SettingsViewInner", 60, 300),
        ],
        "transitions": [popup_show("m_inner"), popup_hide("m_inner")],
    }

    # ---- customize ----
    pw, ph, px, py = 640, 860, 40, 230
    c["CustomizeView"] = {
        "width": 720, "height": 1280, "opaque": True,
        "controllers": [{"name": "tabs", "pages": ["player", "monster"], "selected": 0}],
        "children": [
            image("m_n10", 0, 0, 720, TALL, None, "#0D0A24B8"),
            image("m_n0", px, py, pw, ph, "panel", "#ffffff", pivot=[0.5, 0.5]),
            comp("m_TabPlayer", "TabButton", px + 50, py + 80, relatedController="tabs", relatedPage="player",
                 title="PLAYER"),
            comp("m_TabMonster", "TabButton", px + 340, py + 80, relatedController="tabs", relatedPage="monster",
                 title="MONSTER"),
            comp("m_TabWall", "TabButton", px + 195, py + 80, visible=False, title="WALL"),
            {"type": "list", "name": "m_ColorList", "x": px + 60, "y": py + 190, "width": 520, "height": 520,
             "item": "ColorBlockItem", "columns": 4, "columnGap": 24, "lineGap": 24, "numItems": 16},
            comp("m_OKButton", "IconButton", px + 150, py + 730, width=340, height=104, icon="ok_pill",
                 title="SUBMIT"),
            comp("m_CloseButton", "IconButton", px + pw - 70, py - 18),
            image("badgeShadow", 296, py - 70, 128, 128, "circle", "#5A2BD6"),
            image("badge", 300, py - 74, 120, 120, "circle", "#7C5CFF"),
            image("badgeIcon", 328, py - 46, 64, 64, "icon_palette", "#ffffff"),
        ],
        "transitions": [
            {"name": "show", "tracks": [
                track("m_n10", "alpha", (0, 0), (0.2, 1)),
                track("", "y", (0, 120), (0.3, 0), ease="backOut"),
            ]},
            {"name": "hide", "tracks": [
                track("m_n10", "alpha", (0, 1), (0.18, 0)),
                track("", "y", (0, 0), (0.18, 1300), ease="quadIn"),
            ]},
        ],
    }

    # ---- tips: fades in, stays two seconds, fades out by itself ----
    c["TipsView"] = {
        "width": 720, "height": 1280,
        "children": [
            image("m_n1", 40, 1010, 640, 120, "pill", "#120E30E6"),
            text("m_TipsLabel", 70, 1010, 580, 120, "", 30, "#ffffff", wrap=True),
        ],
        "transitions": [
            {"name": "show", "labels": {"shown": 0.25, "faded": 2.8}, "tracks": [
                track("m_n1", "alpha", (0, 0), (0.25, 1), (2.4, 1), (2.8, 0)),
                track("m_TipsLabel", "alpha", (0, 0), (0.25, 1), (2.4, 1), (2.8, 0)),
                track("m_n1", "y", (0, 1050), (0.25, 1010), ease="backOut"),
                track("m_TipsLabel", "y", (0, 1050), (0.25, 1010), ease="backOut"),
            ]},
            # Closing after the fade must not bring the message back.
            {"name": "hide", "tracks": [track("m_n1", "alpha", (0, 0), (0.01, 0)),
                                        track("m_TipsLabel", "alpha", (0, 0), (0.01, 0))]},
        ],
    }
    c["MessageBoxView"] = {
        "width": 720, "height": 1280, "opaque": True,
        "children": [
            image("m_n0", 60, 480, 600, 320, "panel", "#ffffff"),
            text("m_MessageLabel", 100, 520, 520, 240, "", 32, INK, wrap=True),
            comp("m_CloseButton", "IconButton", 590, 462),
        ],
    }

    # ---- house ads and the leaderboard, drawn by the game on desktops ----
    c["HouseBanner"] = {
        "width": 720, "height": 112, "opaque": True,
        "children": [
            image("bg", 0, 0, 720, 112, None, "#FFFFFF"),
            image("topLine", 0, 0, 720, 2, None, "#E2DEF2"),
            image("art", 16, 8, 96, 96, "cube"),
            text("name", 124, 14, 400, 48, "HUEBOX", 34, INK, align="left"),
            image("star0", 124, 64, 30, 30, "icon_star", "#FFB020"),
            image("star1", 156, 64, 30, 30, "icon_star", "#FFB020"),
            image("star2", 188, 64, 30, 30, "icon_star", "#FFB020"),
            image("star3", 220, 64, 30, 30, "icon_star", "#FFB020"),
            image("star4", 252, 64, 30, 30, "icon_star", "#FFB020"),
            image("getBg", 548, 26, 150, 60, "pill", "#2FD27F"),
            image("getIcon", 600, 32, 48, 48, "icon_play", "#ffffff"),
            image("adTag", 0, 0, 44, 26, None, "#FFB020"),
            text("adText", 0, 0, 44, 26, "AD", 18, "#ffffff"),
        ],
    }

    def ad_screen(name, extra):
        return {
            "width": 720, "height": 1280, "opaque": True,
            "children": [
                image("bg", 0, 0, 720, TALL, "ad_background"),
                image("glow", 60, 250, 600, 600, "circle", "#7C5CFF", alpha=0.25),
                image("art", 160, 300, 400, 400, "cube", pivot=[0.5, 0.5]),
                text("name", 0, 740, 720, 110, "HUEBOX", 96, "#ffffff", outline={"width": 5, "color": "#5A2BD6"}),
                image("star0", 205, 870, 56, 56, "icon_star", "#FFB020"),
                image("star1", 267, 870, 56, 56, "icon_star", "#FFB020"),
                image("star2", 329, 870, 56, 56, "icon_star", "#FFB020"),
                image("star3", 391, 870, 56, 56, "icon_star", "#FFB020"),
                image("star4", 453, 870, 56, 56, "icon_star", "#FFB020"),
                image("playBg", 180, 990, 360, 112, "pill", "#2FD27F"),
                image("playIcon", 324, 1010, 72, 72, "icon_play", "#ffffff"),
                image("adTag", 28, 44, 70, 40, "pill", "#FFB020"),
                text("adText", 28, 44, 70, 40, "AD", 24, "#ffffff"),
            ] + extra,
            "transitions": [{"name": "spin", "autoPlay": True, "repeat": -1, "tracks": [
                track("art", "scale", (0, [1, 1]), (0.8, [1.06, 1.06]), (1.6, [1, 1]), ease="quadInOut")]}],
        }

    c["HouseInterstitial"] = ad_screen("HouseInterstitial", [
        image("timerBg", 612, 36, 80, 80, "circle", "#000000", alpha=0.4),
        text("timer", 612, 36, 80, 80, "2", 36, "#ffffff"),
        comp("closeButton", "IconButton", 608, 32),
    ])
    c["HouseRewarded"] = ad_screen("HouseRewarded", [
        image("timerBg", 470, 36, 80, 80, "circle", "#000000", alpha=0.4),
        image("timerRing", 470, 36, 80, 80, "thickring", "#FFD23F"),
        text("timer", 470, 36, 80, 80, "5", 36, "#ffffff"),
        image("reward", 476, 42, 68, 68, "icon_gift", "#FFD23F", visible=False),
        comp("closeButton", "IconButton", 608, 32),
    ])
    # One player: rank on a medal, name over the date of the best report, and
    # the level reached on a badge. The row of the player signed in here is
    # tinted ("bg" recoloured by the game).
    c["LeaderboardRow"] = {
        "width": 560, "height": 84,
        "children": [
            image("bg", 0, 0, 560, 80, "pill", "#F4F2FC"),
            image("medal", 12, 12, 56, 56, "circle", "#D5D1E6"),
            text("rank", 12, 12, 56, 56, "1", 28, "#ffffff"),
            text("player", 88, 8, 300, 40, "", 30, INK, align="left"),
            text("date", 88, 46, 300, 26, "", 20, MUTED, align="left"),
            image("scoreBg", 412, 16, 132, 48, "pill", "#7C5CFF"),
            text("score", 412, 16, 132, 48, "", 28, "#ffffff"),
        ],
    }
    # The card; the game sets the height of "bg" to fit the rows and centres it.
    c["LeaderboardPanel"] = {
        "width": 600, "height": 900,
        "children": [
            image("bg", 0, 0, 600, 900, "panel", "#ffffff"),
            image("badgeShadow", 236, -70, 128, 128, "circle", "#5A2BD6"),
            image("badge", 240, -74, 120, 120, "circle", "#7C5CFF"),
            image("badgeIcon", 268, -46, 64, 64, "icon_trophy", "#ffffff"),
            comp("rows", "LeaderboardRows", 20, 90),
            comp("closeButton", "IconButton", 530, -18),
        ],
    }
    c["Leaderboard"] = {
        "width": 720, "height": 1280, "opaque": True,
        "children": [
            image("dim", 0, 0, 720, TALL, None, "#0D0A24B8"),
            comp("panel", "LeaderboardPanel", 60, 200),
        ],
        "transitions": [{"name": "show", "tracks": [
            track("dim", "alpha", (0, 0), (0.2, 1)),
            track("panel", "alpha", (0, 0), (0.15, 1)),
            track("", "y", (0, 80), (0.3, 0), ease="backOut")]}],
    }
    c["LeaderboardRows"] = {"width": 560, "height": 780}
    return c


def package():
    return {"pictures": {k: (v if isinstance(v, str) else dict(v)) for k, v in _prefixed().items()},
            "components": components()}


def _prefixed():
    out = {}
    for name, value in PICTURES.items():
        if isinstance(value, str):
            out[name] = f"{PKG}_{value}"
        else:
            v = dict(value)
            v["file"] = f"{PKG}_{v['file']}"
            out[name] = v
    return out


if __name__ == "__main__":
    import sys
    if "--json-only" not in sys.argv:
        pictures()
    with open(os.path.join(OUT, f"{PKG}.json"), "w", encoding="utf-8") as f:
        json.dump(package(), f, ensure_ascii=False, indent=1)
        f.write("\n")
