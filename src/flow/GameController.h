#pragma once
// The central game-flow component of the game scene; one instance serves the
// whole game. This header declares all of it; each concern is implemented in
// a file of its own (GameControllerCatalogs.cpp: creation and the catalogs).

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/CraftScheme.h"
#include "battle/GameLinks.h"
#include "battle/HeroController.h"
#include "battle/ItemData.h"
#include "platform/engine/BuiltinAssets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/FrontEnd.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/Graphic.h"

class GameController : public engine::Component, public CatalogLinks {
public:
    enum class GalaxyLocation { Spaceship = 0, Mars = 1, Forge = 2, Laguna = 3, Pegasus = 4, Proxima = 5 };
    enum class GameState { HomeScreen = 0, Transition = 1, Battle = 2, Results = 3, Dialog = 4 };

    // The locations in the order their room folders are loaded.
    static constexpr GalaxyLocation LocationLoadOrder[] = {GalaxyLocation::Spaceship, GalaxyLocation::Mars,
                                                           GalaxyLocation::Forge,     GalaxyLocation::Proxima,
                                                           GalaxyLocation::Laguna,    GalaxyLocation::Pegasus};
    static std::string_view LocationName(GalaxyLocation location);
    // "Prefabs/Rooms/Fights/" + the location's name.
    static std::string LocationFolder(GalaxyLocation location);
    static constexpr std::string_view ItemsFolder = "Prefabs/Items/";
    static constexpr std::string_view CraftSchemesFolder = "Prefabs/CraftSchemes/";
    // Preference key: 1 when sound is on (missing counts as 1).
    static constexpr std::string_view SoundsPreference = "sounds";

    // The one game controller: the first one created.
    static GameController* instance;

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(engine::FieldVisitor& v) override;

    // ---- loaders, run on creation ----
    void PreloadRooms();
    void LoadItemsData();
    void LoadCraftData();
    void LoadHeroesData();

    // ---- catalog lookups (first match in catalog order; null when none) ----
    std::shared_ptr<ItemData> GetItemByID(int id) const override;
    HeroController* GetHeroByID(int id) const override;
    std::shared_ptr<CraftScheme> GetCraftSchemeForItem(const ItemData& item) const;
    std::shared_ptr<CraftScheme> GetCraftSchemeForItem(int itemID) const;
    const std::vector<std::shared_ptr<CraftScheme>>& GetCraftSchemes() const { return m_craftSchemes; }
    // Items missing from the catalog count as armor enhancements.
    bool CompareItemsTypes(int id1, int id2) const;
    bool CompareItemsTypes(ItemData::ItemType type, int itemID) const override;
    // One entry per squad slot of the profile, empty slots kept as null.
    std::vector<HeroController*> GetSquadHeroes() const;
    std::vector<engine::GameObject*> GetSquadHeroesPrefabs() const;
    const std::vector<engine::Handle<engine::GameObject>>& GetPlayerHeroes() const { return m_playerHeroes; }
    const std::vector<engine::Handle<engine::GameObject>>& GetLevels(GalaxyLocation location) const;
    const std::vector<engine::Handle<engine::GameObject>>& GetArenaLevels() const { return m_arenaLevels; }
    const std::vector<std::shared_ptr<ItemData>>& GetItems() const { return m_itemsData; }

    const std::vector<engine::Color>& RarityColors() const override { return m_rarityColors; }
    engine::Color BuffColor() const override { return m_buffColor; }
    engine::Color DebuffColor() const override { return m_debuffColor; }
    bool IsSoundEnabled() const { return m_soundEnabled; }
    const std::shared_ptr<engine::Material>& DefaultSkybox() const { return m_defaultSkybox; }
    void SetLoadingText(const std::string& text);

    // ---- editor fields: catalogs ----
    std::vector<engine::Handle<engine::GameObject>> m_playerHeroes;  // the hero catalog, in id order
    std::vector<engine::Handle<engine::GameObject>> m_arenaLevels;
    std::vector<engine::Color> m_rarityColors;  // indexed by rarity value
    engine::Color m_buffColor;
    engine::Color m_debuffColor;
    engine::Handle<engine::GameObject> m_loadingScreen;
    engine::Handle<engine::Text> m_loadingText;
    engine::Handle<engine::Image> m_soundButtonImg;
    std::shared_ptr<engine::Sprite> m_soundOnImg;
    std::shared_ptr<engine::Sprite> m_soundOffImg;

    // ---- editor fields: battle ----
    engine::Handle<engine::GameObject> m_baseRoom;  // the ship hub room
    engine::Handle<engine::GameObject> m_activeHeroIndicator;
    engine::Handle<engine::GameObject> m_floatingTextDamage;
    engine::Handle<engine::GameObject> m_floatingTextHealing;
    engine::Handle<engine::GameObject> m_floatingTextBuff;

private:
    void ApplySoundPreference();

    std::vector<engine::Handle<HeroController>> m_playerHeroesControllers;
    std::vector<std::shared_ptr<ItemData>> m_itemsData;
    std::vector<std::shared_ptr<CraftScheme>> m_craftSchemes;
    std::map<GalaxyLocation, std::vector<engine::Handle<engine::GameObject>>> m_rooms;
    std::shared_ptr<engine::Material> m_defaultSkybox;
    bool m_soundEnabled = true;
};

template <>
struct engine::EnumTraits<GameController::GalaxyLocation> {
    static constexpr EnumEntry Entries[] = {{"Spaceship", 0}, {"Mars", 1},    {"Forge", 2},
                                            {"Laguna", 3},    {"Pegasus", 4}, {"Proxima", 5}};
};
