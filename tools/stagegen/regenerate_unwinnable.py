#!/usr/bin/env python3
"""Makes every stage winnable for the level bot.

Plays the levels with huebox-levels; every stage of a level the bot did not
win gets the next seed in seeds.json and is generated again with
huebox-stagegen; the levels that use those stages (in both halves of the
list) are played again; this repeats until all are won or the rounds run out.
The stage files and seeds.json are rewritten in place, ready to commit.

  tools/stagegen/regenerate_unwinnable.py --build build/release [--jobs 2] [--from 1 --to 606] [--rounds 8]
"""
import argparse
import json
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]


def level_list(build):
    out = subprocess.run([str(build / "apps" / "huebox"), "--list-levels"], check=True, capture_output=True,
                         text=True).stdout
    return [json.loads(line) for line in out.splitlines() if line.startswith("{")]


def play(build, ids, jobs, attempts, assets):
    """The bot's results for the given level IDs, by ID."""
    results = {}
    # Contiguous runs keep the runner's chunks long.
    runs = []
    for i in sorted(ids):
        if runs and runs[-1][1] == i - 1:
            runs[-1][1] = i
        else:
            runs.append([i, i])
    for first, last in runs:
        cmd = [str(build / "apps" / "huebox-levels"), "--jobs", str(jobs), "--from", str(first), "--to", str(last),
               "--attempts", str(attempts), "--assets", str(assets)]
        out = subprocess.run(cmd, capture_output=True, text=True).stdout
        for line in out.splitlines():
            if line.startswith("{"):
                r = json.loads(line)
                results[r["ID"]] = r
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/release", help="the build folder with huebox, huebox-levels and huebox-stagegen")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--from", dest="first", type=int, default=1)
    parser.add_argument("--to", dest="last", type=int, default=606)
    parser.add_argument("--attempts", type=int, default=5)
    parser.add_argument("--rounds", type=int, default=8)
    args = parser.parse_args()

    build = (ROOT / args.build).resolve()
    assets = ROOT / "assets"
    seeds_file = ROOT / "tools" / "stagegen" / "seeds.json"
    seeds = json.loads(seeds_file.read_text())
    levels = level_list(build)
    by_stage = {}
    for item in levels:
        by_stage.setdefault(item["StageName"], []).append(item["ID"])

    pending = [i for i in range(args.first, args.last + 1)]
    for round_number in range(1, args.rounds + 1):
        results = play(build, pending, args.jobs, args.attempts, assets)
        lost = sorted({levels[i - 1]["StageName"] for i in pending if not results.get(i, {}).get("won", False)})
        print(f"round {round_number}: {len(pending) - len(lost)}/{len(pending)} levels won; "
              f"stages to make again: {', '.join(lost) if lost else 'none'}")
        if not lost:
            return 0
        for stage in lost:
            seeds[stage] = int(seeds.get(stage, 1)) + 1
            seeds_file.write_text(json.dumps(dict(sorted(seeds.items())), indent=2) + "\n")
            subprocess.run([str(build / "tools" / "stagegen" / "huebox-stagegen"), "--out", str(assets / "StageConfigs"),
                            "--seeds", str(seeds_file), "--ease", str(seeds_file.parent / "ease.json"), "--only", stage],
                           check=True, capture_output=True)
        pending = sorted({i for stage in lost for i in by_stage.get(stage, []) if args.first <= i <= args.last})
    print("some stages are still not won after every round", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
