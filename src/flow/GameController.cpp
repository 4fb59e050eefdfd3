// The game controller's own life (creation, its first frame, every frame,
// destruction) and the catalog lookups it serves; everything else is its
// units'.

#include <spdlog/spdlog.h>

#include "flow/GameController.h"
#include "flow/chat/ChatMessageSlot.h"
#include "flow/popups/DescriptionPopup.h"
#include "flow/popups/DialogPopup.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Input.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/RenderSettings.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "profile/PlayerProfile.h"

void GameController::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_playerHeroes", m_playerHeroes);
    v.Field("m_arenaLevels", m_arenaLevels);
    v.Field("m_rarityColors", m_rarityColors);
    v.Field("m_buffColor", m_buffColor);
    v.Field("m_debuffColor", m_debuffColor);
    m_screens.VisitFields(v);
    m_menu.VisitFields(v);
    m_battle.VisitFields(v);
    m_presenter.VisitFields(v);
    m_replay.VisitFields(v);
    v.Field("m_playerProfile", m_playerProfile);
    m_arena.VisitFields(v);
    m_startup.VisitFields(v);
    m_popups.VisitFields(v);
    m_travel.VisitFields(v);
    m_chat.VisitFields(v);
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
    m_menu.ApplySoundPreference();
    m_defaultSkybox = engine::RenderSettings::Skybox();
}

void GameController::Start() {
    m_battle.Start();
    m_startup.Start();
}

void GameController::Update() {
    m_chat.TickCooldown(engine::Time::UnscaledDeltaTime());
    if (!m_startup.IsConnectionScreenShown() && BattleFlow::IsFirstFightDone()) {
        CheckInternetConnection();
    }
    if (engine::Input::GetBackDown()) {
        m_screens.CloseTopmost();
    }
    m_battle.Update();
}

void GameController::ShowNotice(const std::string& message) {
    // The information popup, not the dialog: a dialog raised later (the first
    // fight's) takes the dialog's place, and the notice stays to be read.
    ShowMessage("Saved data repaired", message);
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
