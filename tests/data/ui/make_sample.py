#!/usr/bin/env python3
"""Writes the sample UI package used by the UI tests: sample.json and its
pictures. Pure Python (zlib only), deterministic; run it again after editing
and commit the output."""
import json
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(name, w, h, pixel):
    """pixel(x, y) -> (r, g, b, a) in 0..255, sampled at pixel centres."""
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            r, g, b, a = pixel(x + 0.5, y + 0.5)
            rows += bytes((int(r), int(g), int(b), int(a)))

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(png)


def cover(d):
    """Coverage of a pixel whose centre lies at signed distance d (negative inside)."""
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


def white(alpha):
    return (255, 255, 255, round(255 * alpha))


def shape(name, size, sd):
    write_png(name, size, size, lambda x, y: white(cover(sd(x, y))))


def gear(x, y):
    c = 48.0
    ang = math.atan2(y - c, x - c)
    teeth = 0.5 + 0.5 * math.tanh(6 * math.cos(8 * ang))
    outer = 30 + 9 * teeth
    d = math.hypot(x - c, y - c) - outer
    return max(d, -(math.hypot(x - c, y - c) - 13))


def palette(x, y):
    d = sd_circle(x, y, 48, 48, 38)
    for hx, hy, hr in ((30, 34, 7), (48, 24, 7), (66, 34, 7), (70, 54, 6)):
        d = max(d, -sd_circle(x, y, hx, hy, hr))
    return max(d, -sd_circle(x, y, 40, 66, 10))


def podium(x, y):
    d = sd_round_rect(x, y, 48, 60, 11, 26, 3)
    d = min(d, sd_round_rect(x, y, 22, 68, 11, 18, 3))
    d = min(d, sd_round_rect(x, y, 74, 72, 11, 14, 3))
    return min(d, sd_circle(x, y, 48, 20, 8))


def close(x, y):
    return min(sd_segment(x, y, 18, 18, 46, 46, 5), sd_segment(x, y, 46, 18, 18, 46, 5))


def check(x, y):
    return min(sd_segment(x, y, 16, 34, 28, 46, 5), sd_segment(x, y, 28, 46, 50, 20, 5))


def soft_shadow(x, y):
    d = sd_round_rect(x, y, 64, 64, 40, 40, 24)
    return (20, 16, 60, round(255 * 0.42 * math.exp(-max(d, 0) ** 2 / 260.0)))


def gradient(x, y):
    t = y / 256.0
    top, bottom = (108, 123, 255), (171, 108, 255)
    return tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,)


def pictures():
    shape("panel.png", 96, lambda x, y: sd_round_rect(x, y, 48, 48, 48, 48, 34))
    shape("pill.png", 64, lambda x, y: sd_round_rect(x, y, 32, 32, 32, 32, 32))
    shape("circle.png", 128, lambda x, y: sd_circle(x, y, 64, 64, 63))
    shape("swatch.png", 96, lambda x, y: sd_round_rect(x, y, 48, 48, 44, 44, 24))
    shape("ring.png", 96, lambda x, y: abs(sd_round_rect(x, y, 48, 48, 44, 44, 26)) - 4)
    shape("icon_gear.png", 96, gear)
    shape("icon_palette.png", 96, palette)
    shape("icon_rank.png", 96, podium)
    shape("icon_close.png", 64, close)
    shape("icon_check.png", 64, check)
    write_png("shadow.png", 128, 128, soft_shadow)
    write_png("background.png", 4, 256, gradient)


# ---------------------------------------------------------------- package

def text(name, x, y, w, h, value, size, color, **extra):
    d = {"type": "text", "name": name, "x": x, "y": y, "width": w, "height": h, "text": value, "size": size,
         "color": color}
    d.update(extra)
    return d


def image(name, x, y, w, h, picture=None, color="#ffffff", **extra):
    d = {"type": "image", "name": name, "x": x, "y": y, "width": w, "height": h, "color": color}
    if picture:
        d["picture"] = picture
    d.update(extra)
    return d


def tap(target=""):
    return {"name": "tap", "labels": {"completed": 0.35},
            "tracks": [{"target": target, "property": "scale",
                        "keys": [{"time": 0, "value": [1, 1]},
                                 {"time": 0.12, "value": [0.88, 0.88], "ease": "quadOut"},
                                 {"time": 0.35, "value": [1, 1], "ease": "backOut"}]}]}


LANGS = [
    ("CN", "#FF6B6B", "继续游戏", "不了，谢谢!"),
    ("EN", "#4D96FF", "CONTINUE", "NO, THANKS!"),
    ("ES", "#FFB84C", "Continuar", "¡No, gracias!"),
    ("RU", "#6BCB77", "Продолжить", "Нет, спасибо!"),
    ("PL", "#B980F0", "Kontynuuj", "Nie, dziękuję!"),
]

SWATCHES = 16


def package():
    components = {}
    components["OptionsButton"] = {
        "kind": "button", "pivot": [0.5, 0.5], "width": 92, "height": 92,
        "controllers": [{"name": "button", "pages": ["up", "down"]}],
        "children": [
            image("bg", 0, 0, 92, 92, "circle", "#1E1B3A", alpha=0.9,
                  pageProps={"controller": "button", "pages": {"down": {"alpha": 0.6}}}),
            {"type": "loader", "name": "icon", "x": 18, "y": 18, "width": 56, "height": 56, "url": "icon_gear",
             "color": "#ffffff"},
        ],
        "transitions": [tap()],
    }
    components["PillButton"] = {
        "kind": "button", "pivot": [0.5, 0.5], "width": 420, "height": 108,
        "controllers": [{"name": "button", "pages": ["up", "down"]}],
        "children": [
            image("shade", 0, 10, 420, 98, "pill", "#1F9E55"),
            image("bg", 0, 0, 420, 98, "pill", "#34D07A",
                  pageProps={"controller": "button", "pages": {"down": {"y": 6}}}),
            text("title", 0, 0, 420, 98, "CONTINUE", 42, "#ffffff", align="center", valign="middle",
                 outline={"width": 3, "color": "#0E7A3C"},
                 pageProps={"controller": "button", "pages": {"down": {"y": 6}}}),
        ],
        "transitions": [tap()],
        "sound": "click",
    }
    components["TabButton"] = {
        "kind": "button", "mode": "radio", "width": 250, "height": 64,
        "controllers": [{"name": "button", "pages": ["up", "down", "selected"]}],
        "children": [
            image("bg", 0, 0, 250, 64, "pill", "#EEF0F8",
                  pageProps={"controller": "button", "pages": {"selected": {"color": "#5B6CFF"},
                                                              "down": {"color": "#DCE0F2"}}}),
            text("title", 0, 0, 250, 64, "TAB", 28, "#5A5F7A", align="center", valign="middle",
                 pageProps={"controller": "button", "pages": {"selected": {"color": "#ffffff"}}}),
        ],
    }
    components["ToggleButton"] = {
        "kind": "button", "mode": "check", "width": 230, "height": 64,
        "controllers": [{"name": "button", "pages": ["up", "down", "selected"]}],
        "children": [
            image("track", 0, 6, 104, 52, "pill", "#C9CCDA",
                  pageProps={"controller": "button", "pages": {"selected": {"color": "#34D07A"}}}),
            image("knob", 6, 12, 40, 40, "circle", "#ffffff",
                  pageProps={"controller": "button", "pages": {"selected": {"x": 58}}}),
            text("title", 120, 0, 110, 64, "OFF", 30, "#3B3F58", valign="middle"),
        ],
    }
    components["ColorBlockItem"] = {
        "kind": "button", "width": 64, "height": 64,
        "controllers": [{"name": "button", "pages": ["up", "down", "selected"]}],
        "children": [
            image("ring", 0, 0, 64, 64, "ring", "#3B3F58",
                  visibleOn={"controller": "button", "pages": ["selected"]}),
            image("ColorBlock", 8, 8, 48, 48, "swatch", "#ffffff",
                  pageProps={"controller": "button", "pages": {"down": {"alpha": 0.7}}}),
        ],
    }
    components["ProgressBar"] = {
        "kind": "progressBar", "width": 380, "height": 36, "min": 0, "max": 100, "value": 0,
        "children": [
            image("track", 0, 0, 380, 36, "pill", "#ffffff", alpha=0.3),
            image("bar", 4, 4, 372, 28, "pill", "#ffffff"),
        ],
    }
    card_children = [
        image("shadow", -24, -6, 648, 386, "shadow", "#ffffff"),
        image("bg", 0, 0, 600, 350, "panel", "#ffffff"),
        text("heading", 32, 20, 536, 44, "Languages", 30, "#3B3F58", align="left", valign="middle"),
        {"type": "loader", "name": "check", "x": 524, "y": 22, "width": 40, "height": 40, "url": "icon_check",
         "color": "#34D07A"},
    ]
    for i, (code, colour, first, second) in enumerate(LANGS):
        y = 76 + i * 54
        card_children += [
            image(f"tag{i}", 32, y + 6, 64, 40, "pill", colour),
            text(f"code{i}", 32, y + 6, 64, 40, code, 22, "#ffffff", align="center", valign="middle"),
            text(f"first{i}", 116, y, 230, 52, first, 30, "#2B2E45", valign="middle"),
            text(f"second{i}", 330, y, 238, 52, second, 26, "#8A8FA8", align="right", valign="middle"),
        ]
    components["LanguageCard"] = {"width": 600, "height": 350, "children": card_children}
    components["CustomizeCard"] = {
        "width": 600, "height": 330,
        "controllers": [{"name": "tabs", "pages": ["player", "monster"], "selected": 0}],
        "children": [
            image("shadow", -24, -6, 648, 366, "shadow", "#ffffff"),
            image("bg", 0, 0, 600, 330, "panel", "#ffffff"),
            {"type": "component", "name": "m_TabPlayer", "src": "TabButton", "x": 40, "y": 28, "title": "PLAYER",
             "relatedController": "tabs", "relatedPage": "player"},
            {"type": "component", "name": "m_TabMonster", "src": "TabButton", "x": 310, "y": 28,
             "title": "MONSTER", "relatedController": "tabs", "relatedPage": "monster"},
            {"type": "list", "name": "m_ColorList", "x": 32, "y": 116, "width": 536, "height": 140,
             "item": "ColorBlockItem", "columns": 8, "columnGap": 4, "lineGap": 12, "numItems": SWATCHES},
            {"type": "component", "name": "m_SoundToggle", "src": "ToggleButton", "x": 40, "y": 262,
             "selected": True, "title": "ON"},
            text("hint", 290, 262, 270, 64, "Tap a colour", 24, "#8A8FA8", align="right", valign="middle"),
        ],
    }
    components["SampleView"] = {
        "width": 720, "height": 1280,
        "controllers": [{"name": "states", "pages": ["title", "game", "over"], "selected": 0}],
        "children": [
            image("m_bg", 0, 0, 720, 1280, "background", "#ffffff"),
            image("m_glow", -180, -260, 700, 700, "circle", "#ffffff", alpha=0.08),
            image("m_glow2", 420, 880, 520, 520, "circle", "#ffffff", alpha=0.07),
            {"type": "component", "name": "m_SettingsButton", "src": "OptionsButton", "x": 32, "y": 44},
            {"type": "component", "name": "m_ShopButton", "src": "OptionsButton", "x": 596, "y": 44,
             "icon": "icon_palette"},
            {"type": "component", "name": "m_RankButton", "src": "OptionsButton", "x": 488, "y": 44,
             "icon": "icon_rank"},
            image("m_curBadge", 64, 168, 84, 84, "circle", "#ffffff"),
            text("m_CurLevelLabel", 64, 168, 84, 84, "12", 38, "#5B6CFF", align="center", valign="middle"),
            {"type": "component", "name": "m_ProgressBar", "src": "ProgressBar", "x": 170, "y": 192, "value": 62},
            image("m_nextBadge", 572, 168, 84, 84, "circle", "#1E1B3A", alpha=0.9),
            text("m_NextLevelLabel", 572, 168, 84, 84, "13", 38, "#ffffff", align="center", valign="middle"),
            text("m_Title", 0, 276, 720, 120, "HUEBOX", 104, "#ffffff", align="center", valign="middle",
                 outline={"width": 5, "color": "#3D2C8D"}, pivot=[0.5, 0.5],
                 visibleOn={"controller": "states", "pages": ["title"]}),
            text("m_ContinueLabel", 0, 276, 720, 120, "GAME OVER", 84, "#ffffff", align="center",
                 valign="middle", outline={"width": 5, "color": "#3D2C8D"},
                 visibleOn={"controller": "states", "pages": ["over"]}),
            {"type": "component", "name": "m_Languages", "src": "LanguageCard", "x": 60, "y": 410, "pivot": [0.5, 0.5]},
            {"type": "component", "name": "m_Customize", "src": "CustomizeCard", "x": 60, "y": 792,
             "pivot": [0.5, 0.5]},
            {"type": "component", "name": "m_ContinueButton", "src": "PillButton", "x": 150, "y": 1148,
             "pivot": [0.5, 0.5], "visibleOn": {"controller": "states", "pages": ["title", "over"]}},
        ],
        "transitions": [
            {"name": "show", "tracks": [
                {"target": "m_Languages", "property": "scale",
                 "keys": [{"time": 0, "value": [0.7, 0.7]}, {"time": 0.3, "value": [1, 1], "ease": "backOut"}]},
                {"target": "m_Languages", "property": "alpha",
                 "keys": [{"time": 0, "value": 0}, {"time": 0.2, "value": 1}]},
                {"target": "m_Customize", "property": "y",
                 "keys": [{"time": 0, "value": 1300}, {"time": 0.4, "value": 792, "ease": "cubicOut"}]}]},
            {"name": "game2over", "trigger": {"controller": "states", "page": "over"},
             "labels": {"shown": 0.25},
             "tracks": [{"target": "m_ContinueLabel", "property": "scale",
                         "keys": [{"time": 0, "value": [0.5, 0.5]},
                                  {"time": 0.25, "value": [1, 1], "ease": "backOut"}]}]},
        ],
    }
    return {"pictures": {
        "panel": {"file": "panel.png", "slice": [40, 40, 40, 40]},
        "shadow": {"file": "shadow.png", "slice": [60, 60, 60, 60]},
        "pill": {"file": "pill.png", "slice": [31, 31, 31, 31]},
        "circle": "circle.png",
        "swatch": "swatch.png",
        "ring": "ring.png",
        "background": "background.png",
        "icon_gear": "icon_gear.png",
        "icon_palette": "icon_palette.png",
        "icon_rank": "icon_rank.png",
        "icon_close": "icon_close.png",
        "icon_check": "icon_check.png",
    }, "components": components}


if __name__ == "__main__":
    pictures()
    with open(os.path.join(HERE, "sample.json"), "w", encoding="utf-8") as f:
        json.dump(package(), f, ensure_ascii=False, indent=1)
        f.write("\n")
