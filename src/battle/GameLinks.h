#pragma once
// What the battle rules and the hero and item records need from the layers
// above them (the catalogs, the profile, the sound player). A running battle
// itself talks to its driver through BattleObserver and BattleView. Those layers install their implementations when
// they are created and remove them when they go; tests and the simulator install their own. Keeping these as interfaces
// lets the battle rules depend downwards only.
//
// The links belong to the running engine (one set per engine, so battles on
// several threads never see each other's). A link nobody installed is a
// do-nothing one: lookups find nothing, questions get the answer of a game
// with no such layer, so a combatant works on its own in tools and tests.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "battle/ItemData.h"
#include "platform/engine/FrontEnd.h"

class Buff;
class HeroController;
class Skill;
struct HeroData;

namespace engine {
class GameObject;
}

// Kinds of sound the game's sound player serves. Values as stored.
enum class SoundType {
    RobotDeath = 0,
    HumanoidDeath = 1,
    AnimalDeath = 2,
    Run = 3,
    Wheel = 4,
    UI_Button = 5,
    UI_Popup = 6,
    Upgrade = 7,
    Victory = 8,
    Loss = 9,
    Pickup = 10,
};

// The game flow's catalogs. Lookups return null when nothing matches; the
// returned hero templates live as long as the loaded content.
class CatalogLinks {
public:
    virtual ~CatalogLinks() = default;
    virtual std::shared_ptr<ItemData> GetItemByID(int id) const = 0;
    virtual HeroController* GetHeroByID(int id) const = 0;
    // A missing item counts as an armor enhancement.
    virtual bool CompareItemsTypes(ItemData::ItemType type, int itemID) const = 0;
    // Colour per rarity (0 = common ... 3 = legendary).
    virtual const std::vector<engine::Color>& RarityColors() const = 0;
    virtual engine::Color BuffColor() const = 0;
    virtual engine::Color DebuffColor() const = 0;
};

// Who did what in a battle, for the simulator's statistics and replays. The
// game installs none; nothing here changes the battle.
class BattleEventLinks {
public:
    virtual ~BattleEventLinks() = default;
    // A turn was given to `hero` (`stunned`: it loses it).
    virtual void TurnStarted(const HeroController& hero, bool stunned) = 0;
    virtual void SkillPerformed(const HeroController& owner, const Skill& skill, const HeroController& target) = 0;
    // `hero` lost `amount` health to a hit credited to `source` (may be null).
    virtual void DamageTaken(const HeroController& hero, const HeroController* source, int amount, bool critical) = 0;
    // A hit on `hero` did nothing: "Dodge", "Block" or "Reflected".
    virtual void HitAvoided(const HeroController& hero, const HeroController* source, const std::string& how) = 0;
    // `hero` regained `restored` health (asked for `amount`) from `source`.
    virtual void Healed(const HeroController& hero, const HeroController* source, int amount, int restored) = 0;
    virtual void BuffApplied(const HeroController& hero, const Buff& buff, const HeroController* attacker) = 0;
    virtual void BuffExpired(const HeroController& hero, const Buff& buff) = 0;
    virtual void Died(const HeroController& hero) = 0;
};

// The profile's hero records, squad, inventory and balance values. The
// profile owns the records; combatants and screens share them.
class ProfileLinks {
public:
    virtual ~ProfileLinks() = default;
    // The record of a hero; a missing one is created (locked, level 1).
    virtual std::shared_ptr<HeroData> GetHeroData(int id) = 0;
    // Copies a hero's progress into the profile's record.
    virtual void SaveHeroState(const HeroData& heroData) = 0;
    // Binds a combatant to its record (creating one when missing).
    virtual void LoadHeroState(HeroController& hero) = 0;
    virtual void AddItemToInventory(int id, int amount) = 0;
    virtual void RemoveItemFromInventory(int id, int amount) = 0;
    virtual void CheckAchievements() = 0;
    // Hero id per squad slot; below 0 is an empty slot.
    virtual std::vector<int> SquadHeroes() const = 0;
    // Balance values: the rarity coefficients of upgrade costs and hero power.
    virtual float UpgradeCostModRare() const = 0;
    virtual float UpgradeCostModEpic() const = 0;
    virtual float UpgradeCostModLegendary() const = 0;
    // The first fight (the tutorial on the ship) has been won. Without a
    // profile that says otherwise, it has.
    virtual bool IsFirstFightDone() const { return true; }
    // Completed levels of a location (by its GalaxyLocation value).
    virtual int LocationLevels(int /*location*/) const { return 0; }
};

// The sound player.
class SoundLinks {
public:
    virtual ~SoundLinks() = default;
    virtual void PlaySound(SoundType type) = 0;
};

// The running engine's links. Install with the setters (null removes);
// `Remove*(link)` takes a link out only if it is the installed one.
class GameLinks {
public:
    static CatalogLinks& Catalog();
    static ProfileLinks& Profile();
    static SoundLinks& Sound();
    static BattleEventLinks& Events();

    // The installed link, or null when the do-nothing one serves.
    static CatalogLinks* InstalledCatalog();
    static ProfileLinks* InstalledProfile();
    static SoundLinks* InstalledSound();
    static BattleEventLinks* InstalledEvents();

    static void SetCatalog(CatalogLinks* link);
    static void SetProfile(ProfileLinks* link);
    static void SetSound(SoundLinks* link);
    static void SetEvents(BattleEventLinks* link);

    static void RemoveCatalog(const CatalogLinks* link);
    static void RemoveProfile(const ProfileLinks* link);
    static void RemoveSound(const SoundLinks* link);
    static void RemoveEvents(const BattleEventLinks* link);
};
