#!/usr/bin/env python3
"""Tunes the campaign's enemy levels with starsquad-sim.

Walks the campaign level by level in a copy of the content. For each level it
asks the simulator for the squad the model player has on arrival (the balance
table, played up to that level), then shifts every enemy's base level of that
room by the same amount until the squad's win rate comes nearest the target:
from START on the first level of a location down to END on its last (the boss
room). The room's rewards follow the content's reward rule for the new levels.
Levels are tuned in order, so each one sees the progression the tuned levels
before it pay for. Prints every change; with --write the changed rooms are
written back into the content folder. --model picks the model player whose
squad the levels are tuned for (see starsquad-sim --model): replay wins every
level twice, once clears each level once and takes the daily rewards.

  tools/sim/tune_campaign.py --sim build/release/bin/starsquad-sim [--write]
"""

import argparse
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile

BOSSES = {901, 905, 908, 911, 914, 917}
LOCATIONS = ["Spaceship", "Mars", "Forge", "Laguna", "Pegasus", "Proxima"]


def room_files(content):
    files = []
    for location in LOCATIONS:
        folder = os.path.join(content, "Rooms", "Fights", location)
        for name in sorted(n for n in os.listdir(folder) if n.endswith(".json")):
            files.append((location, os.path.join(folder, name)))
    return files


def enemy_entries(room):
    for child in room.get("children", []):
        if child.get("name") == "Enemies":
            return child.get("children", [])
    return []


def enemy_id(entry):
    # Prefabs/Enemies/Enemy_905_RaidCaptainSkarr -> 905
    return int(entry["prefab"].rsplit("/", 1)[-1].split("_")[1])


def base_levels(room):
    return [e.get("overrides", {}).get("HeroController", {}).get("m_baseLevel", 1) for e in enemy_entries(room)]


def scaled_levels(levels, squad):
    """The enemies' levels against a squad: raised by half the gap when the
    squad's average level (empty slots counted) is above theirs."""
    enemy_average = sum(levels) / len(levels)
    squad_average = sum(m["level"] for m in squad if m["id"] >= 0) / len(squad)
    if squad_average <= enemy_average:
        return list(levels)
    raise_by = math.ceil((squad_average - enemy_average) * 0.5)
    return [min(100, l + raise_by) for l in levels]


def apply_levels(room, levels, squad):
    """Sets the enemies' base levels, and the rewards the content's rule gives
    for the levels the squad meets there."""
    entries = enemy_entries(room)
    for entry, level in zip(entries, levels):
        entry.setdefault("overrides", {}).setdefault("HeroController", {})["m_baseLevel"] = level
    met = scaled_levels(levels, squad)
    average = sum(met) / len(met)
    boss = any(enemy_id(e) in BOSSES for e in entries)
    exp = round(45 + 11 * average + 5 * len(levels) + (30 if boss else 0))
    money = round(80 + 20 * average + 10 * len(levels) + (60 if boss else 0))
    controller = next(c for c in room["components"] if c["type"] == "RoomController")
    controller["m_expReward"] = exp
    controller["m_minMoneyReward"] = money
    controller["m_maxMoneyReward"] = round(money * 1.3)


def write(path, room):
    with open(path, "w") as out:
        json.dump(room, out, indent=2, ensure_ascii=False)
        out.write("\n")


THREADS = []  # the simulator's --threads, when given
MODEL = []  # the simulator's --model and --levels-per-day


def run(sim, args):
    out = subprocess.run([sim, "--quiet", *THREADS, *args], check=True, capture_output=True, text=True).stdout
    return json.loads(out)


def arrival_squad(sim, content, index, runs, seed):
    rows = run(sim, ["--content", content, "--table", "--json", *MODEL, "--runs", str(runs), "--seed", str(seed),
                     "--table-levels", str(index + 1)])
    return rows[index]["matchup"]["squad"]


def win_rate(sim, content, location, level, squad, runs, seed):
    args = ["--content", content, "--location", location, "--level", str(level), "--runs", str(runs),
            "--seed", str(seed), "--json",
            "--squad", ",".join(str(m["id"]) for m in squad),
            "--hero-levels", ",".join(str(m["level"]) for m in squad),
            "--upgrade-levels", ",".join(str(m["upgradeLevel"]) for m in squad),
            "--skill-levels", ",".join(":".join(str(s) for s in m["skillLevels"]) or "1" for m in squad)]
    return run(sim, args)["winRate"]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--sim", required=True, help="the starsquad-sim binary (a release build)")
    parser.add_argument("--content", default=os.path.join(os.path.dirname(__file__), "..", "..", "Prefabs"))
    parser.add_argument("--runs", type=int, default=300, help="battles per trial")
    parser.add_argument("--table-runs", type=int, default=60, help="battles per earlier level for the squad")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--start", type=float, default=0.95, help="target win rate on a location's first level")
    parser.add_argument("--end", type=float, default=0.55, help="target win rate on a location's last level")
    parser.add_argument("--keep", nargs="*", default=["Mars/Level_00.json"],
                        help="rooms (location/file) left as they are, besides the tutorial fight")
    parser.add_argument("--write", action="store_true", help="write the tuned rooms back into --content")
    parser.add_argument("--band", action="store_true",
                        help="prefer any shift whose win rate lies within --end .. --start over a nearer one outside")
    parser.add_argument("--threads", type=int, help="threads per simulator run (default: all cores)")
    parser.add_argument("--model", choices=["replay", "once"], default="replay",
                        help="the model player the squad comes from")
    parser.add_argument("--levels-per-day", type=int, default=4, help="with --model once: levels per day")
    parser.add_argument("--only", nargs="*", default=None,
                        help="tune only these rooms (location/file); the others keep their levels")
    args = parser.parse_args()
    if args.threads:
        THREADS.extend(["--threads", str(args.threads)])
    MODEL.extend(["--model", args.model, "--levels-per-day", str(args.levels_per_day)])

    work = tempfile.mkdtemp(prefix="ss_tune_")
    content = os.path.join(work, "Prefabs")
    shutil.copytree(args.content, content)
    rooms = room_files(content)
    per_location = {loc: sum(1 for l, _ in rooms if l == loc) for loc in LOCATIONS}
    index_in_location = {}
    changed = {}
    for index, (location, path) in enumerate(rooms):
        level = index_in_location.get(location, 0)
        index_in_location[location] = level + 1
        if location == "Spaceship" or f"{location}/{os.path.basename(path)}" in args.keep:
            continue  # the tutorial fight (and rooms asked for) stay as authored
        if args.only is not None and f"{location}/{os.path.basename(path)}" not in args.only:
            continue
        count = per_location[location]
        target = args.start - (args.start - args.end) * (level / (count - 1) if count > 1 else 0.0)
        with open(path) as f:
            room = json.load(f)
        original = base_levels(room)
        squad = arrival_squad(args.sim, content, index, args.table_runs, args.seed)

        results = {}

        def trial(shift):
            if shift not in results:
                levels = [max(1, l + shift) for l in original]
                apply_levels(room, levels, squad)
                write(path, room)
                results[shift] = win_rate(args.sim, content, location, level, squad, args.runs, args.seed + index)
            return results[shift]

        # Win rates fall as the shift grows: bracket the target, then halve.
        low, high = -1, 0
        while trial(low) < target and low > -40:
            low, high = low * 2, low
        while trial(high) >= target and high < 40:
            low, high = high, max(1, high * 2)
        while high - low > 1:
            middle = (low + high) // 2
            if trial(middle) >= target:
                low = middle
            else:
                high = middle
        if args.band:
            # Of every shift tried, one whose rate lies in the band the
            # campaign keeps to (--end .. --start) comes first, then the
            # nearest the target.
            def in_band(shift):
                return args.end <= results[shift] <= args.start
            best = min(results, key=lambda s: (not in_band(s), abs(results[s] - target), s))
        else:
            best = min((low, high), key=lambda s: (abs(results[s] - target), s))
        levels = [max(1, l + best) for l in original]
        apply_levels(room, levels, squad)
        write(path, room)
        print(f"{location:9} {level:2}  squad {','.join(str(m['id']) for m in squad):8} "
              f"L{','.join(str(m['level']) for m in squad):10} target {target:.2f}  shift {best:+3d} "
              f"-> win {results[best]:.2f}  levels {original} -> {levels}", flush=True)
        if best != 0:
            changed[os.path.relpath(path, content)] = room

    if args.write:
        for relative, room in changed.items():
            write(os.path.join(args.content, relative), room)
        print(f"wrote {len(changed)} room(s) into {args.content}")
    shutil.rmtree(work)


if __name__ == "__main__":
    sys.exit(main())
