#!/usr/bin/env python3
"""Writes rivals.json: the arena rivals seeded into a new database.

Hero ids and the skill-level count come from content.json; run this again
after changing them. The output is deterministic.
"""
import json
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
NAMES = [
    "Nova Drift", "Captain Orrin", "Vexa Stormborn", "Kael Ironwing", "Lyra Voss", "Dax Meridian",
    "Sable Quill", "Rook Halden", "Mira Solenne", "Tarn Blackstar", "Echo Vance", "Juno Kessler",
    "Orin Falk", "Zara Nightfall", "Brask Thorne", "Ilsa Corvane", "Petra Lux", "Cassian Rhee",
    "Nyx Alderon", "Gideon Pike", "Selka Moor", "Ares Kado", "Vale Oduya", "Quorra Tensk",
]
ALPHABET = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"


def main():
    with open(os.path.join(HERE, "content.json")) as f:
        content = json.load(f)
    heroes = content["heroIds"]
    starters = content["starterHeroIds"]
    skills_default = content["skillLevelsPerHero"]
    skills_by_hero = {int(k): v for k, v in content.get("skillLevelsByHero", {}).items()}
    rng = random.Random(20240611)
    rivals = []
    count = len(NAMES)
    for i, name in enumerate(NAMES):
        rating = round(600 + i * (2000 - 600) / (count - 1))
        strength = (rating - 600) / 1400  # 0 weakest .. 1 strongest
        uid = "".join(rng.choice(ALPHABET) for _ in range(28))
        owned = list(starters)
        extra = [h for h in heroes if h not in starters]
        owned += extra[: round(strength * len(extra))]
        level = 1 + round(strength * 14)
        records = []
        for hero in heroes:
            unlocked = hero in owned
            upgrades = min(5, round(strength * 5 * rng.uniform(0.6, 1.0))) if unlocked else 0
            skills = skills_by_hero.get(hero, skills_default)
            skill_levels = [1] * skills
            for _ in range(upgrades):
                skill_levels[rng.randrange(skills)] += 1
            records.append({
                "ID": hero,
                "Level": max(1, level - rng.randrange(3)) if unlocked else 1,
                "Experience": rng.randrange(50) if unlocked else 0,
                "UpgradeLevel": upgrades,
                "SkillLevels": skill_levels,
                "Locked": not unlocked,
                "m_equippedItems": [],
            })
        # The three strongest owned heroes, rarest (highest id) first.
        squad = sorted(owned, reverse=True)[:3] if len(owned) > 3 else [0, 2, 1]
        locations = [0] * 6
        for loc in range(1, 6):
            locations[loc] = max(0, round(strength * 10) - 2 * (loc - 1))
        account = {
            "nameChanged": True,
            "username": name,
            "email": "",
            "arenaRating": rating,
            "achievementsScore": 10 * round(strength * 8),
            "currency": 1500 + round(strength * 40000),
            "firstFightDone": True,
            "fbRewardUsed": False,
            "discordRewardUsed": False,
            "HeroesData": {"heroesData": records},
            "InventoryData": {"items": []},
            "LevelsData": {"levelsInfo": []},
            "LocationsData": {"locationLevels": locations},
            "SquadData": {"squadHeroes": squad},
            "ChallengeData": {"currentProgress": 0, "neededProgress": 30, "moneyReward": 300},
            "DailyRewardsData": {"claimedSlots": []},
            "activeDaysInRow": 0,
            "online": False,
            "deviceId": "",
            "loginTime": 0,
        }
        rivals.append({"uid": uid, "account": account})
    with open(os.path.join(HERE, "rivals.json"), "w") as f:
        json.dump({"rivals": rivals}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
