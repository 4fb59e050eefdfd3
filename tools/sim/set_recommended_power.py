#!/usr/bin/env python3
"""Writes each campaign room's recommended team power (m_recommendedPower):
the power of the squad a first-time player brings to the level, as the
once-clear model plays the campaign (starsquad-sim --table --model once).

    tools/sim/set_recommended_power.py [--sim build/release/bin/starsquad-sim]

Power is the game's own formula: (level x 100 + upgrades x 500) times the
hero's rarity coefficient from seed/balance.json, rounded up, plus the cost
of the equipped items. Rerun it after tune_campaign.py changes the rooms.
"""

import argparse
import json
import math
import pathlib
import subprocess

ROOT = pathlib.Path(__file__).resolve().parents[2]
PREFABS = ROOT / "Prefabs"
COEF_KEYS = {"Common": "upgradeCostMod", "Rare": "upgradeCostModRare", "Epic": "upgradeCostModEpic",
             "Legendary": "upgradeCostModLegendary"}


def component(obj, kind):
    for c in obj.get("components", []):
        if c.get("type") == kind:
            return c
    return None


def hero_coefficients(balance):
    coefs = {}
    for path in sorted((PREFABS / "Heroes").glob("*.json")):
        hero = component(json.loads(path.read_text()), "HeroController")
        if hero is not None:
            coefs[hero["m_ID"]] = float(
                balance[COEF_KEYS[hero.get("m_rarity", "Common")]])
    return coefs


def item_costs():
    costs = {}
    for path in sorted((PREFABS / "Items").glob("*.json")):
        item = json.loads(path.read_text())
        if "m_ID" in item:
            costs[item["m_ID"]] = item.get("m_cost", 0)
    return costs


def power(member, coefs, costs):
    base = member["level"] * 100 + member["upgradeLevel"] * 500
    # Single precision as the game computes it; the coefficients are exact in binary or near enough.
    value = math.ceil(round(coefs.get(member["id"], 1.0) * base, 4))
    return value + sum(costs.get(i, 0) for i in member["items"])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--sim", default=str(ROOT / "build/release/bin/starsquad-sim"))
    args = parser.parse_args()
    table = json.loads(subprocess.run([args.sim, "--table", "--model", "once", "--runs", "500", "--seed", "1", "--json", "--quiet"],
                                      check=True, capture_output=True, text=True).stdout)
    balance = json.loads((ROOT / "seed/balance.json").read_text())
    coefs, costs = hero_coefficients(balance), item_costs()
    for row in table:
        matchup = row["matchup"]
        if matchup["location"] == "Spaceship":
            continue
        path = PREFABS / "Rooms/Fights" / matchup["location"] / f"Level_{matchup['level']:02d}.json"
        room = json.loads(path.read_text())
        controller = component(room, "RoomController")
        controller["m_recommendedPower"] = sum(power(m, coefs, costs) for m in matchup["squad"] if m["id"] >= 0)
        path.write_text(json.dumps(room, indent=2, ensure_ascii=False) + "\n")
        print(path.relative_to(ROOT), controller["m_recommendedPower"])


if __name__ == "__main__":
    main()
