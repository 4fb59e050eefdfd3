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

// Names the controller's fields to a visitor, ties the controller to the profile and the global
// links for its lifetime, and answers lookups by id. Awake registers the first controller and
// loads the catalogs; OnDestroy undoes the registration. The lookups depend on that load, and the
// squad methods also on the profile that GameLinks returns. Heroes and game objects are handed out
// as raw pointers that the caller does not own, with null for an empty squad slot.
void GameController::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_playerHeroes", m_playerHeroes);
    v.Field("m_arenaLevels", m_arenaLevels);
    v.Field("m_rarityColors", m_rarityColors);
    v.Field("m_buffColor", m_buffColor);
    v.Field("m_debuffColor", m_debuffColor);
    // The screens, menu, popups and chat report their own fields to the same visitor, so a field
    // added to one of them needs no line here.
    m_screens.VisitFields(v);
    m_menu.VisitFields(v);
    v.Field("m_baseRoom", m_baseRoom);
    v.Field("m_activeHeroIndicator", m_activeHeroIndicator);
    v.Field("m_floatingTextDamage", m_floatingTextDamage);
    v.Field("m_floatingTextHealing", m_floatingTextHealing);
    v.Field("m_floatingTextBuff", m_floatingTextBuff);
    v.Field("m_skillsPanel", m_skillsPanel);
    v.Field("m_skillButtons", m_skillButtons);
    v.Field("m_surrenderButton", m_surrenderButton);
    v.Field("m_autoBattleIndicator", m_autoBattleIndicator);
    v.Field("m_active2XIndicator", m_active2XIndicator);
    v.Field("m_pauseScreen", m_pauseScreen);
    v.Field("m_victoryScreen", m_victoryScreen);
    v.Field("m_loseScreen", m_loseScreen);
    v.Field("m_arenaLoseScreen", m_arenaLoseScreen);
    v.Field("m_replayHud", m_replayHud);
    v.Field("m_replayResultScreen", m_replayResultScreen);
    v.Field("m_playerProfile", m_playerProfile);
    v.Field("m_topPanel", m_topPanel);
    v.Field("m_squadScreen", m_squadScreen);
    v.Field("m_arenaScreen", m_arenaScreen);
    v.Field("m_playerInfoScreen", m_playerInfoScreen);
    v.Field("m_userNameScreen", m_userNameScreen);
    v.Field("m_userNameInputField", m_userNameInputField);
    v.Field("m_userNameInputPlaceholder", m_userNameInputPlaceholder);
    v.Field("m_nameApplyButton", m_nameApplyButton);
    v.Field("m_reconnectScreen", m_reconnectScreen);
    v.Field("m_noConnectionScreen", m_noConnectionScreen);
    v.Field("m_startupErrorScreen", m_startupErrorScreen);
    v.Field("m_startupErrorText", m_startupErrorText);
    m_popups.VisitFields(v);
    v.Field("m_challengeBar", m_challengeBar);
    v.Field("m_challengeLabel", m_challengeLabel);
    v.Field("m_challengeBarCoin", m_challengeBarCoin);
    v.Field("m_challengeBarCoinCopy", m_challengeBarCoinCopy);
    v.Field("m_moneyIcon", m_moneyIcon);
    m_chat.VisitFields(v);
}

void GameController::Awake() {
    // Only the first controller becomes the instance and hooks itself to the profile. A later one
    // skips this block but still loads its own catalogs below.
    if (instance == nullptr) {
        instance = this;
        GameLinks::SetCatalog(this);
        if (PlayerProfile* profile = m_playerProfile.Get()) {
            profile->SetFlowLinks(this);
            // The callback captures this controller by raw pointer, so it must not outlive it;
            // OnDestroy clears it.
            profile->SetChatChangedCallback([this] { RefreshChat(); });
        }
    }
    // All static content is loaded here, before the first frame is shown.
    SetLoadingText("LOADING CATALOGS...");
    // Both lists are inputs to the load and must be filled before Awake runs.
    m_catalogs.Load(m_playerHeroes, m_arenaLevels);
    m_menu.ApplySoundPreference();
    // Captured before a battle can change the sky, so that ResetSkybox has the original to return
    // to.
    m_defaultSkybox = engine::RenderSettings::Skybox();
}

void GameController::OnDestroy() {
    m_replay.reset();  // gives the profile link and the generator back
    if (PlayerProfile* profile = m_playerProfile.Get()) {
        // Comes after the replay's reset, which hands the profile link back; in the reverse order
        // the profile could be left pointing at this controller.
        profile->SetFlowLinks(nullptr);
        profile->SetChatChangedCallback(nullptr);
    }
    // A second controller that is destroyed leaves the registered one in place.
    if (instance == this) {
        instance = nullptr;
    }
    GameLinks::RemoveCatalog(this);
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
    // An unknown id1 is compared as if it were an ArmorEnhancement item; the overload that takes a
    // type then does the comparison with id2.
    return CompareItemsTypes(first ? first->Type() : ItemData::ItemType::ArmorEnhancement, id2);
}

// Returns one entry per squad slot in the profile's order, so an index is a slot number. With ids
// 4, -1 and 7, where 4 and 7 are in the catalog, the result is hero, null, hero.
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
        // Empty slots stay null here too, so both squad lists line up index by index.
        squad.push_back(hero != nullptr ? &hero->GetGameObject() : nullptr);
    }
    return squad;
}
