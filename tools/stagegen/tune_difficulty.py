#!/usr/bin/env python3
"""Tunes every stage's difficulty to its place in the level list.

Plays all levels with the bot's human model at the middle setting (250 ms
delay, 150 ms jitter, two turns) over three seeds, exactly as
bench/levels/difficulty.py measures them. A level's cost is its attempts, or
6 when it was not won in 5. Each stage's cost is the mean over every level
that plays it and the three seeds.

Each stage's target comes from where it first appears. The mirrored half of
the list plays the first half's stages again in another order (with the
other dark flag), so its tenths all cost about the first half's mean: a
first half that rose steeply would end in a drop. The first half therefore
rises gently, from OPENING_COST for the first 30 levels (won at the first
attempt) and FIRST_COST after them to LAST_COST at its end.

A stage dearer than its target by more than the tolerance gets one step of
ease in ease.json, one cheaper by more than that one step less (down to
--hardest); in a tenth of the first half whose mean is off its targets, the
tolerance is a third of that for the stages off the same way. A stage does
not go back the way it last went, and one whose level is won in no seed
always gets eased. The changed stages are made again with huebox-stagegen
and the whole list is played again, for a number of rounds. Each round is
scored against the difficulty page's targets (levels won in no seed, steps
between tenths beyond 0.15, the first 30 levels at the first attempt); the
best round's ease.json and stage files are kept, rewritten in place, ready to
commit.

  tools/stagegen/tune_difficulty.py --build build/release [--jobs 6] [--rounds 8]
"""
import argparse
import json
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
ATTEMPTS = 5
SEEDS = (1, 2, 3)
MIDDLE = "delay=250,jitter=150,turns=2"
# The staircase along the first half of the list (see above).
OPENING_LEVELS = 30
OPENING_COST = 1.1
FIRST_COST = 1.25
LAST_COST = 1.45
# How far a tenth of the first half may be off its targets before all its stages move.
TENTH_TOLERANCE = 0.06
MIN_EASE, MAX_EASE = -3, 6  # the generator's bounds


def level_list(build):
    out = subprocess.run([str(build / "apps" / "huebox"), "--list-levels"], check=True, capture_output=True,
                         text=True).stdout
    return [json.loads(line) for line in out.splitlines() if line.startswith("{")]


def play(build, jobs, seed):
    cmd = [str(build / "apps" / "huebox-levels"), "--jobs", str(jobs), "--attempts", str(ATTEMPTS),
           "--human", f"{MIDDLE},seed={seed}"]
    out = subprocess.run(cmd, capture_output=True, text=True).stdout
    return {r["ID"]: r for r in (json.loads(line) for line in out.splitlines() if line.startswith("{"))}


def cost(result):
    return result["attempts"] if result["won"] else ATTEMPTS + 1


def tenth_of(level, count):
    return (level * 10 - 1) // count


def target(first_level, first_half):
    if first_level <= OPENING_LEVELS:
        return OPENING_COST
    share = min(1.0, (first_level - OPENING_LEVELS) / (first_half - OPENING_LEVELS))
    return FIRST_COST + (LAST_COST - FIRST_COST) * share


def regenerate(build, ease_file, stages):
    seeds_file = ROOT / "tools" / "stagegen" / "seeds.json"
    command = [str(build / "tools" / "stagegen" / "huebox-stagegen"), "--out", str(ROOT / "assets" / "StageConfigs"),
               "--seeds", str(seeds_file), "--ease", str(ease_file)]
    if stages is None:
        subprocess.run(command, check=True, capture_output=True)
        return
    for stage in stages:
        subprocess.run(command + ["--only", stage], check=True, capture_output=True)


def score(runs, count):
    """How far a round is from the targets: lower is better."""
    tenths = [[] for _ in range(10)]
    for r in runs:
        for level, result in r.items():
            tenths[(level * 10 - 1) // count].append(cost(result))
    means = [sum(t) / len(t) for t in tenths]
    steps = sum(max(0.0, abs(b - a) - 0.15) for a, b in zip(means, means[1:]))
    never = sum(not any(r[i]["won"] for r in runs) for i in range(1, count + 1))
    opening = [r[i] for r in runs for i in range(1, 31)]
    first = sum(x["won"] and x["attempts"] == 1 for x in opening) / len(opening)
    return never + 20.0 * steps + 20.0 * max(0.0, 0.9 - first), means


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--rounds", type=int, default=6)
    parser.add_argument("--tolerance", type=float, default=0.35, help="how far a stage's cost may be off its target")
    parser.add_argument("--hardest", type=int, default=-2, help="the least ease a stage is tuned down to")
    args = parser.parse_args()

    build = (ROOT / args.build).resolve()
    ease_file = ROOT / "tools" / "stagegen" / "ease.json"
    ease = json.loads(ease_file.read_text()) if ease_file.exists() else {}
    levels = level_list(build)
    # The mirrored half starts at the first level whose stage was played before.
    seen = set()
    first_half = len(levels)
    for item in levels:
        if item["StageName"] in seen:
            first_half = item["ID"] - 1
            break
        seen.add(item["StageName"])
    by_stage = {}
    for item in levels:
        by_stage.setdefault(item["StageName"], []).append(item["ID"])

    best = None
    last_step = {}
    for round_number in range(1, args.rounds + 2):
        runs = [play(build, args.jobs, seed) for seed in SEEDS]
        if any(len(r) != len(levels) for r in runs):
            sys.exit("tune_difficulty.py: a run did not report every level")
        points, means = score(runs, len(levels))
        print(f"round {round_number}: score {points:.2f}; tenths " + " ".join(f"{m:.2f}" for m in means), flush=True)
        if best is None or points < best[0]:
            best = (points, dict(ease))
        if round_number > args.rounds:
            break
        # A tenth of the first half that is off its targets as a whole moves
        # the stages that are off the same way with a smaller tolerance.
        tenth_excess = {}
        for k in range(10):
            ids = [i for i in range(1, first_half + 1) if tenth_of(i, len(levels)) == k]
            if ids:
                measured = sum(cost(r[i]) for r in runs for i in ids) / (len(runs) * len(ids))
                wanted = sum(target(i, first_half) for i in ids) / len(ids)
                tenth_excess[k] = measured - wanted
        changed = []
        for stage, ids in sorted(by_stage.items()):
            results = [r[i] for r in runs for i in ids]
            mean = sum(map(cost, results)) / len(results)
            wanted = target(min(ids), first_half)
            never = any(not any(r[i]["won"] for r in runs) for i in ids)
            excess = tenth_excess.get(tenth_of(min(ids), len(levels)), 0.0)
            tolerance = args.tolerance / 3 if abs(excess) > TENTH_TOLERANCE else args.tolerance
            step = 0
            if never or (mean > wanted + tolerance and excess >= -TENTH_TOLERANCE):
                step = 1
            elif mean < wanted - tolerance and excess <= TENTH_TOLERANCE:
                step = -1
            if step and step == -last_step.get(stage, 0):
                step = 0  # it went the other way last round: it sits between two steps, so it stays
            now = int(ease.get(stage, 0))
            new = max(args.hardest if step < 0 else MIN_EASE, min(MAX_EASE, now + step))
            if step < 0 and new > now:
                new = now  # already harder than --hardest allows: leave it
            if new != now:
                ease[stage] = new
                last_step[stage] = step
                changed.append(stage)
        print(f"  stages changed: {len(changed)}", flush=True)
        if not changed:
            break
        ease = {k: v for k, v in sorted(ease.items()) if v != 0}
        ease_file.write_text(json.dumps(ease, indent=2) + "\n")
        regenerate(build, ease_file, changed)
    print(f"kept the round scored {best[0]:.2f}")
    ease_file.write_text(json.dumps(best[1], indent=2) + "\n")
    regenerate(build, ease_file, None)
    return 0


if __name__ == "__main__":
    sys.exit(main())
