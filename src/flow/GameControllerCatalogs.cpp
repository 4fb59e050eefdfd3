// Creation of the game controller and the catalogs it serves.

#include <spdlog/spdlog.h>

#include "flow/GameController.h"
#include "flow/chat/ChatMessageSlot.h"
#include "flow/popups/DescriptionPopup.h"
#include "flow/popups/DialogPopup.h"
#include "platform/engine/Audio.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/RenderSettings.h"
#include "platform/engine/Resources.h"
#include "profile/PlayerProfile.h"

void GameController::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_playerHeroes", m_playerHeroes);
    v.Field("m_arenaLevels", m_arenaLevels);
    v.Field("m_rarityColors", m_rarityColors);
    v.Field("m_buffColor", m_buffColor);
    v.Field("m_debuffColor", m_debuffColor);
    v.Field("m_loadingScreen", m_loadingScreen);
    v.Field("m_loadingText", m_loadingText);
    v.Field("m_soundButtonImg", m_soundButtonImg);
    v.Field("m_soundOnImg", m_soundOnImg);
    v.Field("m_soundOffImg", m_soundOffImg);
    m_battle.VisitFields(v);
    m_presenter.VisitFields(v);
    m_replay.VisitFields(v);
    v.Field("m_playerProfile", m_playerProfile);
    v.Field("m_topPanel", m_topPanel);
    v.Field("m_heroesScreen", m_heroesScreen);
    v.Field("m_craftScreen", m_craftScreen);
    v.Field("m_levelSelectionScreen", m_levelSelectionScreen);
    v.Field("m_galaxyMap", m_galaxyMap);
    v.Field("m_menuScreen", m_menuScreen);
    v.Field("m_tavernScreen", m_tavernScreen);
    v.Field("m_achievementsScreen", m_achievementsScreen);
    v.Field("m_storageScreen", m_storageScreen);
    v.Field("m_squadScreen", m_squadScreen);
    v.Field("m_heroEquipScreen", m_heroEquipScreen);
    v.Field("m_arenaScreen", m_arenaScreen);
    v.Field("m_playerInfoScreen", m_playerInfoScreen);
    v.Field("m_dailyRewardsScreen", m_dailyRewardsScreen);
    v.Field("m_chatScreen", m_chatScreen);
    v.Field("m_leaderboardScreen", m_leaderboardScreen);
    m_startup.VisitFields(v);
    v.Field("m_lastChatMessageLabel", m_lastChatMessageLabel);
    v.Field("m_dialogPopup", m_dialogPopup);
    v.Field("m_descPopup", m_descPopup);
    v.Field("m_itemDescPopup", m_itemDescPopup);
    m_travel.VisitFields(v);
    v.Field("m_chatMessagePrefab", m_chatMessagePrefab);
    v.Field("m_chatScrollContent", m_chatScrollContent);
    v.Field("m_chatMessageInputField", m_chatMessageInputField);
}

void GameController::Awake() {
    if (instance == nullptr) {
        instance = this;
        GameLinks::SetCatalog(this);
        if (PlayerProfile* profile = m_playerProfile.Get()) {
            profile->SetFlowLinks(this);
            profile->SetChatChangedCallback([this] { RefreshChat(); });
        }
    }
    // All static content is loaded here, before the first frame is shown.
    SetLoadingText("LOADING CATALOGS...");
    m_catalogs.Load(m_playerHeroes, m_arenaLevels);
    ApplySoundPreference();
    m_defaultSkybox = engine::RenderSettings::Skybox();
}

void GameController::OnDestroy() {
    m_replay.Discard();  // gives the profile link and the generator back
    if (PlayerProfile* profile = m_playerProfile.Get()) {
        profile->SetFlowLinks(nullptr);
        profile->SetChatChangedCallback(nullptr);
    }
    if (instance == this) {
        instance = nullptr;
    }
    GameLinks::RemoveCatalog(this);
}

void GameController::SetLoadingText(const std::string& text) {
    spdlog::info("{}", text);
    if (engine::Text* label = m_loadingText.Get()) {
        label->text = text;
    }
}

void GameController::ApplySoundPreference() {
    m_soundEnabled = engine::PlayerPrefs::GetInt(SoundsPreference, 1) == 1;
    if (engine::Image* button = m_soundButtonImg.Get()) {
        button->sprite = m_soundEnabled ? m_soundOnImg : m_soundOffImg;
    }
    engine::AudioListener::SetVolume(m_soundEnabled ? 1.0f : 0.0f);
}

// ---- lookups ----------------------------------------------------------------------

std::shared_ptr<CraftScheme> GameController::GetCraftSchemeForItem(const ItemData& item) const {
    return GetCraftSchemeForItem(item.ID());
}

std::shared_ptr<CraftScheme> GameController::GetCraftSchemeForItem(int itemID) const {
    return m_catalogs.GetCraftSchemeForItem(itemID);
}

bool GameController::CompareItemsTypes(int id1, int id2) const {
    const auto first = GetItemByID(id1);
    return CompareItemsTypes(first ? first->Type() : ItemData::ItemType::ArmorEnhancement, id2);
}

std::vector<HeroController*> GameController::GetSquadHeroes() const {
    std::vector<HeroController*> squad;
    for (int id : GameLinks::Profile().SquadHeroes()) {
        // An id outside the catalog is an empty slot, like a negative one.
        squad.push_back(id < 0 ? nullptr : GetHeroByID(id));
    }
    return squad;
}

std::vector<engine::GameObject*> GameController::GetSquadHeroesPrefabs() const {
    std::vector<engine::GameObject*> squad;
    for (HeroController* hero : GetSquadHeroes()) {
        squad.push_back(hero != nullptr ? &hero->GetGameObject() : nullptr);
    }
    return squad;
}
