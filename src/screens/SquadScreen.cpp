/*
 * Draws the squad positions, the total power and the strip of available heroes, and turns
 * additions and removals into profile writes. RefreshInfo is the hub: it runs on enable and after
 * an edit, and rebuilds m_squadHeroes, m_allHeroes and m_slots from the game and the profile.
 * AddSquadMember and RemoveSquadMember therefore write the profile first and redraw last. Starting
 * the fight goes through ApplySquad, which needs at least one filled position before it runs the
 * callback given to SetCallback.
 */
#include "screens/SquadScreen.h"

#include <algorithm>

#include "flow/GameController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "profile/PlayerProfile.h"
#include "screens/ScreenHelpers.h"

namespace {

// Available heroes sit 240 units apart along the strip.
constexpr float SlotSpacing = 240.0f;

void PlayButtonSound() {
    GameLinks::Sound().PlaySound(SoundType::UI_Button);
}

}  // namespace

void SquadScreen::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_squadMemberSlots", m_squadMemberSlots);
    v.Field("m_heroesListTransform", m_heroesListTransform);
    v.Field("m_heroSlotPrefab", m_heroSlotPrefab);
    v.Field("m_powerLabel", m_powerLabel);
    v.Field("m_fightButton", m_fightButton);
}

void SquadScreen::OnEnable() {
    RefreshInfo();
}

// Draws one hero in one position ahead of the full redraw. An index outside m_squadMemberSlots is
// dropped, since the squad list and the screen's positions can differ in length.
void SquadScreen::ShowMember(int idx, int heroID) {
    PlayerProfile* profile = PlayerProfile::instance.Get();
    if (idx < 0 || static_cast<std::size_t>(idx) >= m_squadMemberSlots.size() || profile == nullptr) {
        return;
    }
    if (SquadMemberSlot* slot = m_squadMemberSlots[static_cast<std::size_t>(idx)].Get()) {
        slot->SetInfo(profile->GetHeroData(heroID).get());
    }
}

// Without a game or a profile it returns before touching anything, so what was drawn last stays.
void SquadScreen::RefreshInfo() {
    const GameController* game = GameController::instance;
    PlayerProfile* profile = PlayerProfile::instance.Get();
    if (game == nullptr || profile == nullptr) {
        return;
    }
    m_squadHeroes.clear();
    for (HeroController* hero : game->GetSquadHeroes()) {
        m_squadHeroes.emplace_back(hero);
    }
    m_allHeroes = game->GetPlayerHeroes();

    int power = 0;
    // The loop runs over the screen's positions, not the squad, so positions past the end of a
    // shorter squad are redrawn too, with a null record. Power is added before the slot check, so
    // a hero counts even where the slot handle is empty.
    for (std::size_t i = 0; i < m_squadMemberSlots.size(); ++i) {
        SquadMemberSlot* slot = m_squadMemberSlots[i].Get();
        const HeroController* hero = i < m_squadHeroes.size() ? m_squadHeroes[i].Get() : nullptr;
        const std::shared_ptr<HeroData> record = hero != nullptr ? profile->GetHeroData(hero->ID()) : nullptr;
        if (record != nullptr) {
            power += record->GetPower();
        }
        if (slot != nullptr) {
            slot->SetInfo(record.get());
        }
    }

    // The objects are destroyed before the handles are cleared; clearing first would leave the old
    // slots in the strip with nothing here to reach them by.
    for (const auto& slot : m_slots) {
        if (slot) {
            Destroy(slot.Get());
        }
    }
    m_slots.clear();
    const std::vector<int> squad = profile->SquadHeroes();
    engine::RectTransform* strip = m_heroesListTransform.Get();
    for (const auto& entry : m_allHeroes) {
        const HeroController* hero = entry ? entry->GetComponent<HeroController>() : nullptr;
        // Heroes in the saved squad are left out of the strip, which is why an edit must reach the
        // profile before this runs.
        if (hero == nullptr || std::find(squad.begin(), squad.end(), hero->ID()) != squad.end()) {
            continue;
        }
        const std::shared_ptr<HeroData> record = profile->GetHeroData(hero->ID());
        if (record->Locked || strip == nullptr || !m_heroSlotPrefab) {
            continue;
        }
        engine::Handle<engine::GameObject> slot = engine::Instantiate(m_heroSlotPrefab.Get(), &strip->GetGameObject());
        if (!slot) {
            continue;
        }
        // The index counts the slots made so far, not the heroes visited, so skipped heroes leave
        // no gap. Three slots land at x 128, 368 and 608, and the strip's width below becomes 240
        // * 3 + 16 = 736.
        const float a = static_cast<float>(m_slots.size());
        if (auto* rect = slot->GetComponent<engine::RectTransform>()) {
            rect->anchoredPosition = glm::vec2(128.0f + SlotSpacing * a, -128.0f);
        }
        if (auto* info = slot->GetComponent<HeroInfoSlot>()) {
            info->SetHeroInfo(*record);
        }
        m_slots.push_back(slot);
    }
    if (engine::Text* label = m_powerLabel.Get()) {
        label->text = std::to_string(power);
    }
    if (engine::Button* fight = m_fightButton.Get()) {
        fight->interactable =
            std::any_of(m_squadHeroes.begin(), m_squadHeroes.end(), [](const auto& h) { return !!h; });
        // RefreshInfo runs many times on one screen. Without the flag each run would add another
        // listener, and one refused tap would call ApplySquad several times.
        if (!m_refusalBound) {
            fight->onRefused.AddListener(this, [this] { ApplySquad(); });
            m_refusalBound = true;
        }
    }
    if (strip != nullptr) {
        // Wide enough to scroll the last hero into view.
        strip->sizeDelta = glm::vec2(SlotSpacing * static_cast<float>(m_slots.size()) + 16.0f, strip->sizeDelta.y);
    }
}

void SquadScreen::AddSquadMember(int heroID) {
    const GameController* game = GameController::instance;
    PlayerProfile* profile = PlayerProfile::instance.Get();
    HeroController* hero = game != nullptr ? game->GetHeroByID(heroID) : nullptr;
    if (profile != nullptr) {
        // While the list is shorter than MaxSquadSize the hero goes to its end, even if an earlier
        // entry is empty. A full-length list gives up its first empty entry instead, and with none
        // empty nothing is stored.
        if (m_squadHeroes.size() < static_cast<std::size_t>(MaxSquadSize)) {
            m_squadHeroes.emplace_back(hero);
            const int last = static_cast<int>(m_squadHeroes.size()) - 1;
            ShowMember(last, heroID);
            profile->SetSquadHero(last, heroID);
        } else {
            const auto empty =
                std::find_if(m_squadHeroes.begin(), m_squadHeroes.end(), [](const auto& entry) { return !entry; });
            if (empty != m_squadHeroes.end()) {
                const int idx = static_cast<int>(empty - m_squadHeroes.begin());
                ShowMember(idx, heroID);
                *empty = hero;
                profile->SetSquadHero(idx, heroID);
            }
        }
    }
    PlayButtonSound();
    RefreshInfo();
}

void SquadScreen::RemoveSquadMember(int idx) {
    if (idx >= 0 && static_cast<std::size_t>(idx) < m_squadMemberSlots.size()) {
        if (SquadMemberSlot* slot = m_squadMemberSlots[static_cast<std::size_t>(idx)].Get()) {
            slot->SetInfo(nullptr);
        }
    }
    PlayerProfile* profile = PlayerProfile::instance.Get();
    if (idx < 0 || static_cast<std::size_t>(idx) >= m_squadHeroes.size() || profile == nullptr) {
        return;  // a position that never held a member
    }
    // The entry is emptied, not erased, so the other members keep their positions: removing index
    // 0 of three leaves the rest at 1 and 2. The profile gets -1 at the same index.
    m_squadHeroes[static_cast<std::size_t>(idx)] = nullptr;
    profile->SetSquadHero(idx, -1);
    PlayButtonSound();
    RefreshInfo();
}

// Also reached by a refused tap on the dimmed fight button, where the message tells the player
// why. A list with no entries and a list of emptied ones both count as nobody.
void SquadScreen::ApplySquad() {
    const bool anyone = std::any_of(m_squadHeroes.begin(), m_squadHeroes.end(), [](const auto& h) { return !!h; });
    if (!anyone) {
        screens::TellRefusal("Put at least one hero in the squad first.");
        return;
    }
    InvokeCallback();
    PlayButtonSound();
}

void SquadScreen::InvokeCallback() {
    if (m_callback) {
        // The callback may replace itself (it loads a level that opens nothing), so run a copy.
        const std::function<void()> callback = m_callback;
        callback();
    }
}
