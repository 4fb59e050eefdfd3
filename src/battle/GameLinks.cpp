/*
 * Stores four link pointers per engine and hands out a reference that can be used without a null
 * check. Each getter looks up the running engine's slot and falls back to a shared do-nothing
 * object when the pointer is null. The setters overwrite the pointer, while the removers clear it
 * only if it still holds the given link. Nothing here owns or deletes a link, so whoever installs
 * one must remove it before destroying it.
 */
#include "battle/GameLinks.h"

#include "platform/engine/Engine.h"

namespace {

// The links installed on one engine.
struct InstalledLinks {
    CatalogLinks* catalog = nullptr;
    ProfileLinks* profile = nullptr;
    SoundLinks* sound = nullptr;
    BattleEventLinks* events = nullptr;
};

// Returns a reference into the engine's own storage, so the setters and RemoveIfInstalled change
// the installed links through it.
InstalledLinks& Installed() {
    return engine::ContextSlot<InstalledLinks>();
}

// The do-nothing links: what the battle rules see of a layer that is not
// there. They keep no state, so one of each serves every engine.

class NoCatalog final : public CatalogLinks {
public:
    std::shared_ptr<ItemData> GetItemByID(int) const override { return nullptr; }
    HeroController* GetHeroByID(int) const override { return nullptr; }
    // Gives the same answer as GameCatalogs does for an item it cannot find, so an absent catalog
    // acts like an empty one.
    bool CompareItemsTypes(ItemData::ItemType type, int) const override {
        return type == ItemData::ItemType::ArmorEnhancement;
    }
    const std::vector<engine::Color>& RarityColors() const override {
        // Static because the caller receives a reference. The list is empty, so check its size
        // before indexing it by rarity.
        static const std::vector<engine::Color> none;
        return none;
    }
    engine::Color BuffColor() const override { return {}; }
    engine::Color DebuffColor() const override { return {}; }
};

// No profile: no records, no squad, every coefficient 1.
class NoProfile final : public ProfileLinks {
public:
    // A null record is possible only here by contract, as a real profile creates missing ones;
    // callers that may run without a profile must check for it.
    std::shared_ptr<HeroData> GetHeroData(int) override { return nullptr; }
    void SaveHeroState(const HeroData&) override {}
    void LoadHeroState(HeroController&) override {}
    void AddItemToInventory(int, int) override {}
    void RemoveItemFromInventory(int, int) override {}
    void CheckAchievements() override {}
    std::vector<int> SquadHeroes() const override { return {}; }
    // A factor of 1 leaves a multiplied cost unchanged, where 0 would wipe it out.
    float UpgradeCostModRare() const override { return 1.0f; }
    float UpgradeCostModEpic() const override { return 1.0f; }
    float UpgradeCostModLegendary() const override { return 1.0f; }
};

class NoSound final : public SoundLinks {
public:
    void PlaySound(SoundType) override {}
};

// Discards every report, so the battle rules can announce events without asking whether somebody
// listens.
class NoEvents final : public BattleEventLinks {
public:
    void TurnStarted(const HeroController&, bool) override {}
    void SkillPerformed(const HeroController&, const Skill&, const HeroController&) override {}
    void DamageTaken(const HeroController&, const HeroController*, int, bool) override {}
    void HitAvoided(const HeroController&, const HeroController*, const std::string&) override {}
    void Healed(const HeroController&, const HeroController*, int, int) override {}
    void BuffApplied(const HeroController&, const Buff&, const HeroController*) override {}
    void BuffExpired(const HeroController&, const Buff&) override {}
    void Died(const HeroController&) override {}
};

// Shared by all engines, including those on different threads, so a mutable field added to one of
// these classes would leak between battles.
NoCatalog g_noCatalog;
NoProfile g_noProfile;
NoSound g_noSound;
NoEvents g_noEvents;

// Guards against a late removal: if link B replaced link A before A was removed, the slot holds B,
// the comparison fails and B stays installed. The pointer is only compared, never followed.
template <class T>
void RemoveIfInstalled(T*& slot, const T* link) {
    if (slot == link) {
        slot = nullptr;
    }
}

}  // namespace

// The choice is made on each call, so a kept reference would miss a later install or removal.
CatalogLinks& GameLinks::Catalog() {
    CatalogLinks* link = Installed().catalog;
    return link != nullptr ? *link : g_noCatalog;
}
ProfileLinks& GameLinks::Profile() {
    ProfileLinks* link = Installed().profile;
    return link != nullptr ? *link : g_noProfile;
}
SoundLinks& GameLinks::Sound() {
    SoundLinks* link = Installed().sound;
    return link != nullptr ? *link : g_noSound;
}
BattleEventLinks& GameLinks::Events() {
    BattleEventLinks* link = Installed().events;
    return link != nullptr ? *link : g_noEvents;
}

// Unlike Catalog(), this lets a caller tell an installed link from the fallback, and the result
// needs a null check.
CatalogLinks* GameLinks::InstalledCatalog() {
    return Installed().catalog;
}
ProfileLinks* GameLinks::InstalledProfile() {
    return Installed().profile;
}
SoundLinks* GameLinks::InstalledSound() {
    return Installed().sound;
}
BattleEventLinks* GameLinks::InstalledEvents() {
    return Installed().events;
}

// The previous link is dropped without being deleted or told; a caller that wants it back must
// read InstalledCatalog first.
void GameLinks::SetCatalog(CatalogLinks* link) {
    Installed().catalog = link;
}
void GameLinks::SetProfile(ProfileLinks* link) {
    Installed().profile = link;
}
void GameLinks::SetSound(SoundLinks* link) {
    Installed().sound = link;
}
void GameLinks::SetEvents(BattleEventLinks* link) {
    Installed().events = link;
}

void GameLinks::RemoveCatalog(const CatalogLinks* link) {
    RemoveIfInstalled(Installed().catalog, link);
}
void GameLinks::RemoveProfile(const ProfileLinks* link) {
    RemoveIfInstalled(Installed().profile, link);
}
void GameLinks::RemoveSound(const SoundLinks* link) {
    RemoveIfInstalled(Installed().sound, link);
}
void GameLinks::RemoveEvents(const BattleEventLinks* link) {
    RemoveIfInstalled(Installed().events, link);
}
