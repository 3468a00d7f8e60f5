#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets from the real content.

    tests/fuzz/make-corpus.py [BUNDLE_FOLDER]

BUNDLE_FOLDER is the bundler's output (huebox-bundler --out DIR); its small
bundles seed the bundle target. The corpus is committed; run this again when
the content formats change. The regression inputs (regressions/) are kept by
hand: each is an input that once broke its parser.
"""
import glob
import os
import shutil
import sys

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.dirname(os.path.dirname(here))
assets = os.path.join(root, "assets")
corpus = os.path.join(here, "corpus")


def put(target, name, data):
    folder = os.path.join(corpus, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


# The recordings are made by the game itself and kept as they are:
#   huebox --headless --autoplay --level 1 --last-level 1 --record corpus/recording/level1.hbxr
for target in os.listdir(corpus) if os.path.isdir(corpus) else []:
    if target != "recording":
        shutil.rmtree(os.path.join(corpus, target), ignore_errors=True)
stages = sorted(glob.glob(os.path.join(assets, "StageConfigs", "*.json")))
for path in stages[:: max(1, len(stages) // 24)]:
    put("stage", os.path.basename(path), read(path))
for path in sorted(glob.glob(os.path.join(assets, "Scenes", "*.json")) + glob.glob(os.path.join(assets, "Objects", "*.json"))):
    if os.path.getsize(path) < 20000:
        put("scene", os.path.basename(path), read(path))
put("uipackage", "AllInOne.json", read(os.path.join(assets, "UIs", "AllInOne.json")))
# The asset target's first byte picks the kind (the order of AssetFuzz.cpp).
kinds = {"png": 0, "wav": 1, "txt": 2, "json": 3, "shader": 6}
files = [p for p in glob.glob(os.path.join(assets, "**", "*"), recursive=True)
         if os.path.isfile(p) and "StageConfigs" not in p and p.rsplit(".", 1)[-1].lower() in kinds]
pictures = sorted((p for p in files if p.lower().endswith(".png")), key=os.path.getsize)[:6]
for path in sorted(set(pictures) | {p for p in files if not p.lower().endswith(".png") and os.path.getsize(p) < 16000}):
    name = os.path.relpath(path, assets).replace("/", "_")
    put("asset", name, bytes([kinds[path.rsplit(".", 1)[-1].lower()]]) + read(path))
# The music's opening pages: its Vorbis headers, which give rate and channels.
put("asset", "Audios_Music_title_bg_head.ogg",
    bytes([kinds["wav"]]) + read(os.path.join(assets, "Audios", "Music", "title_bg.ogg"))[:8192])
put("asset", "prefab_Cell.json", bytes([4]) + read(os.path.join(assets, "Objects", "Cell.json")))
put("asset", "scene_Splash.json", bytes([5]) + read(os.path.join(assets, "Scenes", "SplashScene.json")))
put("settings", "Build.json", read(os.path.join(assets, "Settings", "Build.json")))
for i, line in enumerate([
    "--headless\0--frames\0600",
    "--headless\0--autoplay\0--level\0001\0--last-level\00020\0--attempts\0003",
    "--ads\0flaky\0--language\0cn\0--data-dir\0/tmp/x",
    "--swipes\0left,up,right,down\0--frames\0900",
    "left,up,right,down",
    "--app-mode\0publishment\0--scene\0SplashScene",
]):
    put("launch", "args%d" % i, line.encode())
for i, response in enumerate([
    b"HTTP/1.1 200 OK\r\nContent-Length: 5\r\nappcode: 0\r\n\r\nhello",
    b"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n",
    b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
    b"HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\nContent-Length: 0\r\n\r\n",
]):
    put("http", "response%d" % i, response)
# The server target's first byte picks the message (ServerMessageFuzz.cpp).
for name, message in [
    ("register", b'\x01{"name":"Ann"}'),
    ("post", b'\x02{"playerId":1,"token":"0123456789abcdef0123456789abcdef","level":12}'),
    ("top", b'\x03{"count":10}'),
    ("around", b'\x04{"playerId":1,"radius":3}'),
    ("unknown", b"\x05{}"),
]:
    put("server", name, message)
if len(sys.argv) > 1:
    for path in sorted(glob.glob(os.path.join(sys.argv[1], "**", "*"), recursive=True)):
        if os.path.isfile(path) and os.path.getsize(path) < 20000:
            put("bundle", os.path.relpath(path, sys.argv[1]).replace("/", "_"), read(path))
