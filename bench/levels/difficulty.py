#!/usr/bin/env python3
"""Runs the level bot over every level at three settings of its human model
(off, easy: 150 ms delay and 100 ms jitter, middle: 250 ms and 150 ms, both
with two turns) and three seeds, and writes docs/difficulty.md: per tenth of
the level list, pooled over the seeds, the share won within the attempts and
at the first, the mean cost, the medians, and how the targets stand; then the
runner's own table per series for the middle setting's first seed.

  bench/levels/difficulty.py [--build build/release] [--out docs/difficulty.md] [--jobs 2]

Without the model the game is the same on every run, so it is run once."""
import argparse
import json
import os
import statistics
import subprocess
import sys

LEVELS = 606
ATTEMPTS = 5
SEEDS = (1, 2, 3)
SETTINGS = (("off", None), ("easy", "delay=150,jitter=100,turns=2"), ("middle", "delay=250,jitter=150,turns=2"))


def run(build, jobs, human, table=False):
    args = [os.path.join(build, "apps", "huebox-levels"), "--jobs", str(jobs), "--attempts", str(ATTEMPTS)]
    if human:
        args += ["--human", human]
    if table:
        args.append("--table")
    out = subprocess.run(args, capture_output=True, text=True).stdout
    results = {}
    for line in out.splitlines():
        if line.startswith("{"):
            r = json.loads(line)
            results[r["ID"]] = r
    return results, out


def tenth_of(level):
    return (level * 10 - 1) // LEVELS


def tenth_name(k):
    return f"{k * LEVELS // 10 + 1}-{(k + 1) * LEVELS // 10}"


def cost(r):
    return r["attempts"] if r["won"] else ATTEMPTS + 1


def summarise(runs):
    """runs: one {level: result} per seed. Rows per tenth and the per-level win shares."""
    rows = []
    for k in range(10):
        rs = [r for results in runs for level, r in results.items() if tenth_of(level) == k]
        won = [r for r in rs if r["won"]]
        rows.append({
            "tenth": tenth_name(k),
            "results": len(rs),
            "won": len(won) / len(rs) if rs else 0.0,
            "first": sum(r["attempts"] == 1 for r in won) / len(rs) if rs else 0.0,
            "cost": statistics.mean(cost(r) for r in rs) if rs else 0.0,
            "attempts": statistics.median(r["attempts"] for r in won) if won else 0.0,
            "swipes": statistics.median(r["swipes"] for r in won) if won else 0.0,
        })
    share = {}
    for level in range(1, LEVELS + 1):
        wins = [results.get(level, {}).get("won", False) for results in runs]
        share[level] = sum(wins) / len(runs)
    return rows, share


def targets(name, runs, rows, share):
    lines = []
    played = [r for results in runs for r in results.values()]
    won_all = sum(r["won"] for r in played) / max(1, len(played))
    if name == "off":
        lines.append(f"- all levels won: {sum(r['won'] for r in played)}/{LEVELS} (target {LEVELS}/{LEVELS})")
        return lines
    lines.append(f"- won within {ATTEMPTS} attempts, all levels: {won_all:.1%}" +
                 (" (target at least 97%)" if name == "easy" else ""))
    if name != "middle":
        return lines
    opening = [r for results in runs for level, r in results.items() if level <= 30]
    first30 = sum(r["won"] and r["attempts"] == 1 for r in opening) / max(1, len(opening))
    lines.append(f"- first 30 levels won at the first attempt: {first30:.1%} (target at least 90%)")
    steps = [rows[k]["cost"] - rows[k - 1]["cost"] for k in range(1, 10)]
    bad = [f"{rows[k]['tenth']} ({steps[k - 1]:+.2f})" for k in range(1, 10) if abs(steps[k - 1]) > 0.15]
    lines.append("- mean cost steps between tenths within +-0.15: " + ("yes" if not bad else "no, at " + ", ".join(bad)))
    never = [level for level, s in share.items() if s == 0.0]
    lines.append(f"- levels won in no seed: {len(never)} (target 0)" + (": " + ", ".join(map(str, never)) if never else ""))
    low = [level for level, s in share.items() if s < 0.3]
    lines.append(f"- levels below 30% within {ATTEMPTS} attempts: {len(low)} (target 0)")
    lines.append(f"- last tenth won within {ATTEMPTS} attempts: {rows[9]['won']:.1%} (target at least 60%)")
    lines.append("- mean cost of each \"Stage2_\" series against its first series: " + ", ".join(
        f"{size} {series_cost(runs, 'Stage2_' + size + '_'):.2f} against {series_cost(runs, 'Stage_' + size + '_'):.2f}"
        for size in ("1111", "1313", "1725")))
    return lines


def series_cost(runs, series):
    """The mean cost of the levels whose stage is of the series (its name and a number)."""
    costs = [cost(r) for results in runs for r in results.values()
             if r["StageName"].startswith(series) and r["StageName"][len(series):].isdigit()]
    return statistics.mean(costs) if costs else 0.0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--out", default="docs/difficulty.md")
    parser.add_argument("--jobs", type=int, default=2)
    options = parser.parse_args()
    page = ["# Difficulty of the level list", "",
            "Made by `bench/levels/difficulty.py` from runs of `huebox-levels` with the bot's human model:",
            "the bot's swipes land `delay` plus a uniform [0, `jitter`] late, its trails turn at most `turns`",
            f"times, and a level not won in {ATTEMPTS} attempts costs {ATTEMPTS + 1}. Seeds {', '.join(map(str, SEEDS))};",
            "without the model the game is the same on every run, so it is run once.", ""]
    middle_table = ""
    for name, human in SETTINGS:
        runs = []
        for seed in (SEEDS if human else (None,)):
            text = f"{human},seed={seed}" if human else None
            results, out = run(options.build, options.jobs, text, table=(name == "middle" and seed == SEEDS[0]))
            if len(results) != LEVELS:
                sys.exit(f"difficulty.py: the {name} run gave {len(results)} of {LEVELS} results")
            if name == "middle" and seed == SEEDS[0]:
                middle_table = out[out.index("series"):] if "series" in out else ""
            runs.append(results)
        rows, share = summarise(runs)
        page += [f"## {name}" + (f": `--human {human},seed=S`" if human else ": the model off"), ""]
        page += targets(name, runs, rows, share) + [""]
        page += ["| tenth | results | won | first attempt | mean cost | med. attempts | med. swipes |",
                 "|---|---:|---:|---:|---:|---:|---:|"]
        for r in rows:
            page.append(f"| {r['tenth']} | {r['results']} | {r['won']:.0%} | {r['first']:.0%} | {r['cost']:.2f} | "
                        f"{r['attempts']:.1f} | {r['swipes']:.0f} |")
        page.append("")
    page += ["## Per series, middle setting, seed 1", "", "```", middle_table.rstrip(), "```", ""]
    page += ["## Where the targets stand", "",
             "The stages are tuned to the middle setting by `tools/stagegen/tune_difficulty.py`: it plays the",
             "list over the three seeds and eases (or hardens) each stage towards a cost for the place where",
             "the stage first appears; `tools/stagegen/ease.json` keeps each stage's steps and the generator",
             "makes the stage from its seed and its steps. What holds the figures back:", "",
             "- The mirrored half (levels 314-606) plays the first half's stages again in another order, with",
             "  the other dark flag, and the bot sees the same enemies either way. So its tenths all cost",
             "  about the first half's mean, and the first half may rise only a little before the list would",
             "  drop where the mirrored half begins: the list is tuned flat rather than rising, and a tenth's",
             "  mean moves by about 0.1 with the seeds alone.",
             "- The tenth 243-303 holds most of the \"Stage2_\" series. Such a stage keeps at least as many",
             "  enemies as its first series has at the same place, so that the series stays the harder one;",
             "  its dearest stages are at the generator's most ease and still cost more than the tenths around.",
             "- The first-attempt losses left among the first 30 levels are mostly on stages with one enemy",
             "  and nothing else: with up to 150 ms of jitter a turn lands up to a cell late (two when the cube",
             "  is fast), and the walk over claimed ground to a trail may still turn after a run of one cell,",
             "  so a late swipe there sends the cube off its plan. That is the bot's timing, not the stage.",
             "- Results repeat for the same `--from`/`--to`/`--chunk`. Each level starts the game's shared",
             "  generator from the session seed and its own number, but a level played first in its game",
             "  process starts from the game's opening, a later one after the level before it, and the two",
             "  run a frame apart (level 32: the same missed turn 1.64 s and 1.66 s after the start); with",
             "  150 ms of jitter a frame decides some turns. At the middle setting, seed 1, `--chunk 5` changes",
             "  the attempts or the outcome of 29 of the 606 levels against the default `--chunk 8`, and",
             "  `--chunk 1` (a process per level) 74.",
             ""]
    with open(options.out, "w") as f:
        f.write("\n".join(page))
    print(f"wrote {options.out}")


if __name__ == "__main__":
    main()
