/*
 * Presents a won battle through coroutines that run side by side: stars lighting up, reward
 * figures counting, and one experience bar for each squad hero shown. HeroExpSlot takes the hero's
 * record, which already includes the battle's experience, works back to the state before it and
 * fills forward again. VictoryScreen's SetStarsCount settles which buttons may act and why not,
 * and Update applies that on each frame together with the wait for the save. SetRewards prepares
 * the labels, the item and the hero slots, then leaves the visible changes to RewardsAnim and
 * ExpAnim. Awake must have recorded the star positions before the stars' flight reads them.
 */
#include "screens/VictoryScreen.h"

#include <algorithm>
#include <string>

#include "battle/HeroController.h"
#include "battle/HeroData.h"
#include "flow/GameController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/RectTransform.h"
#include "profile/PlayerProfile.h"
#include "screens/ScreenHelpers.h"

namespace {

std::string Plus(int value) {
    return "+" + std::to_string(value);
}

// Passes null through, so a caller can hand it a handle's Get() directly and test only the result.
engine::RectTransform* RectOf(const engine::GameObject* object) {
    return object != nullptr ? object->GetComponent<engine::RectTransform>() : nullptr;
}

// A button that is off only while the victory's save is stored says so.
std::string RefusalOrSaving(const std::string& refusal) {
    return refusal.empty() ? "Your progress is being saved: a moment." : refusal;
}

}  // namespace

// ---- one hero's bar ------------------------------------------------------------

void HeroExpSlot::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_icon", m_icon);
    v.Field("m_bg", m_bg);
    v.Field("m_levelLabel", m_levelLabel);
    v.Field("m_expBar", m_expBar);
}

void HeroExpSlot::SetLevelLine(int level) {
    if (engine::Text* label = m_levelLabel.Get()) {
        label->text = "lvl " + std::to_string(level);
    }
}

void HeroExpSlot::SetBar(float value) {
    if (engine::Slider* bar = m_expBar.Get()) {
        bar->SetValueWithoutNotify(value);
    }
}

float HeroExpSlot::Bar() const {
    const engine::Slider* bar = m_expBar.Get();
    return bar != nullptr ? bar->Value() : 0.0f;
}

// Must run before RunExpAnim, which rewinds from the m_level, m_exp and m_heroData stored here.
void HeroExpSlot::SetHeroInfo(const HeroData& data) {
    m_level = data.Level;
    m_exp = data.Experience;
    m_heroData = GameController::instance != nullptr ? GameController::instance->GetHeroByID(data.ID) : nullptr;
    // Kept at 1 or more because the bar's value is divided by it.
    m_neededExp = std::max(1, HeroController::GetNeededExpForLevel(m_level));
    SetLevelLine(m_level);
    SetBar(static_cast<float>(m_exp) / static_cast<float>(m_neededExp));
    if (m_heroData != nullptr) {
        SetHeroInfo(*m_heroData);
        // The combatant overload has just written the template's level into the line, so the
        // record's level is put back.
        SetLevelLine(m_level);
    }
}

void HeroExpSlot::SetHeroInfo(const HeroController& hero) {
    SetLevelLine(hero.Level());
    if (engine::Image* bg = m_bg.Get(); bg != nullptr && GameController::instance != nullptr) {
        const auto& colours = GameController::instance->RarityColors();
        // A negative rarity turns into a huge index in this cast, so the single bounds check
        // covers both ends; out of range, the tint stays as it was.
        const auto rarity = static_cast<std::size_t>(hero.Rarity());
        if (rarity < colours.size()) {
            bg->color = colours[rarity];
        }
    }
    if (engine::Image* icon = m_icon.Get()) {
        icon->sprite = hero.Avatar();
    }
}

void HeroExpSlot::RunExpAnim(int amount) {
    StartCoroutine(ExpAnim(amount));
}

// Works on a local level and leaves m_level alone, so ShownLevel keeps giving the record's level
// during the replay. m_exp is reused as the experience still to be shown at the current level.
engine::Coroutine HeroExpSlot::ExpAnim(int amount) {
    const int cap = m_heroData != nullptr ? m_heroData->LevelCap() : HeroController::EnemyLevelCap;
    // Rewind `amount` from the record's state to where the battle began.
    int level = m_level;
    int start = m_exp - amount;
    // The gain reaches back past the start of the current level, so whole levels are undone.
    // Suppose level 3 with 20 experience, a gain of 150, and needs of 50 and 100 for levels 1 and
    // 2: rest is 130, level 2 takes 100, level 1 takes the last 30, and the replay starts at level
    // 1 with 50 - 30 = 20.
    if (amount > m_exp) {
        int rest = amount - m_exp;
        level = m_level - 1;
        while (true) {
            const int needed = HeroController::GetNeededExpForLevel(level);
            const int taken = std::min(needed, rest);
            start = needed - taken;
            rest -= taken;
            if (rest < 1 || level <= 1) {
                break;
            }
            --level;
        }
        // The replay does not start below level 1, even when the walk back began from there.
        level = std::max(1, level);
    }
    SetLevelLine(level);
    m_neededExp = std::max(1, HeroController::GetNeededExpForLevel(level));
    SetBar(static_cast<float>(start) / static_cast<float>(m_neededExp));
    // From here m_exp may exceed the level's need; the loop below pays it off one level at a time.
    // In the example it is 20 + 150 = 170.
    m_exp = start + amount;
    while (true) {
        float t = 0.0f;
        const float from = Bar();
        // The fill stops at a full bar when the experience covers the level; the surplus waits for
        // the next pass.
        const float to = std::min(1.0f, static_cast<float>(m_exp) / static_cast<float>(m_neededExp));
        while (t < FillSeconds) {
            co_await engine::NextFrame();
            t += engine::Time::DeltaTime();
            // The fraction is capped at 1, so a long last frame still ends exactly on the target.
            SetBar(from + (to - from) * std::min(1.0f, t / FillSeconds));
        }
        // A filled level is paid for and the surplus carried over with the bar back at zero: 170 -
        // 50 = 120 at level 2, then 120 - 100 = 20 at level 3, which is the record's state again.
        // At the cap no further level is paid for.
        if (level < cap && m_exp >= m_neededExp) {
            m_exp -= m_neededExp;
            ++level;
            m_neededExp = std::max(1, HeroController::GetNeededExpForLevel(level));
            SetLevelLine(level);
            SetBar(0.0f);
            continue;
        }
        break;
    }
    // A hero at the cap shows a full bar whatever experience is left over.
    if (level >= cap) {
        if (engine::Text* label = m_levelLabel.Get()) {
            label->text = "MAX LVL";
        }
        SetBar(1.0f);
    } else {
        SetBar(static_cast<float>(m_exp) / static_cast<float>(m_neededExp));
    }
}

// ---- the screen --------------------------------------------------------------

void VictoryScreen::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_stars", m_stars);
    v.Field("m_expLabel", m_expLabel);
    v.Field("m_coinsLabel", m_coinsLabel);
    v.Field("m_itemIcon", m_itemIcon);
    v.Field("m_itemNameLabel", m_itemNameLabel);
    v.Field("m_onceAgainBtn", m_onceAgainBtn);
    v.Field("m_nextBtn", m_nextBtn);
    v.Field("m_shipBtn", m_shipBtn);
    v.Field("m_ratingLabel", m_ratingLabel);
    v.Field("m_heroSlots", m_heroSlots);
}

void VictoryScreen::Update() {
    // The buttons leave the battle: they wait until the victory's save is
    // stored, for a while at most (a back end that never answers must not
    // keep the player here).
    const PlayerProfile* profile = PlayerProfile::instance.Get();
    // Both conditions must hold: once the deadline passes, the buttons open even if the save is
    // still pending.
    const bool saving =
        profile != nullptr && profile->SavesPending() && engine::Time::RealtimeSinceStartup() < m_saveWaitDeadline;
    if (engine::Button* again = m_onceAgainBtn.Get()) {
        again->interactable = m_againRefusal.empty() && !saving;
    }
    if (engine::Button* next = m_nextBtn.Get()) {
        next->interactable = m_nextRefusal.empty() && !saving;
    }
    // The ship button has no refusal text of its own, so only a pending save holds it back.
    if (engine::Button* ship = m_shipBtn.Get()) {
        ship->interactable = !saving;
    }
}

void VictoryScreen::Awake() {
    for (const auto& star : m_stars) {
        const engine::RectTransform* rt = RectOf(star.Get());
        // A star without a rect still adds an entry, so that index i here means the same star as
        // in m_stars.
        m_initStarsPos.push_back(rt != nullptr ? rt->anchoredPosition : glm::vec2(0.0f));
    }
}

void VictoryScreen::SetStarsCount(int stars, bool firstMission) {
    for (const auto& star : m_stars) {
        if (star) {
            star->SetActive(false);
        }
    }
    const GameController* game = GameController::instance;
    const bool arena = game != nullptr && game->IsArenaFight();
    const bool lastLevel = game == nullptr || game->IsLastRoomLevel();
    // An empty text means the button may act; Update tests exactly that. The first mission
    // outranks the arena, and the arena outranks the last level. With no game the level counts as
    // the last one, so going on is refused.
    m_againRefusal = firstMission ? "The first fight is not played again."
                     : arena      ? "An arena fight is not replayed: pick a rival again in the arena."
                                  : "";
    m_nextRefusal = firstMission ? "The first fight has no next level: go to the ship."
                    : arena      ? "An arena fight has no next level."
                    : lastLevel  ? "This was the last level here: choose another destination on the map."
                                 : "";
    engine::Button* again = m_onceAgainBtn.Get();
    engine::Button* next = m_nextBtn.Get();
    // Bound once, however often a result is shown. The listeners read the refusal members at the
    // moment of the tap, so a later result's texts are told without binding again.
    if (!m_refusalsBound) {
        if (again != nullptr) {
            again->onRefused.AddListener(this, [this] { screens::TellRefusal(RefusalOrSaving(m_againRefusal)); });
        }
        if (next != nullptr) {
            next->onRefused.AddListener(this, [this] { screens::TellRefusal(RefusalOrSaving(m_nextRefusal)); });
        }
        if (engine::Button* ship = m_shipBtn.Get()) {
            ship->onRefused.AddListener(this, [] { screens::TellRefusal(RefusalOrSaving("")); });
        }
        m_refusalsBound = true;
    }
    m_saveWaitDeadline = engine::Time::RealtimeSinceStartup() + SaveWaitSeconds;
    // Called directly so the buttons match this result at once. It has to follow the refusal texts
    // and the deadline, since it reads both.
    Update();
    starsCount = stars;
    // The animation is limited to the stars the screen has, while starsCount keeps the number as
    // given: 5 stars on a screen of three light three.
    StartCoroutine(StarsAppearance(std::min(static_cast<int>(m_stars.size()), stars)));
}

// One delay comes before the first star and one after each, so with StarDelay at 0.25 three stars
// light at about 0.25, 0.5 and 0.75 seconds.
engine::Coroutine VictoryScreen::StarsAppearance(int count) {
    co_await engine::WaitForSeconds(StarDelay);
    for (int i = 0; i < count; ++i) {
        if (engine::GameObject* star = m_stars[static_cast<std::size_t>(i)].Get()) {
            star->SetActive(true);
        }
        co_await engine::WaitForSeconds(StarDelay);
    }
}

void VictoryScreen::SetRewards(int exp, int grantedExp, int coins, int itemID) {
    if (engine::Text* label = m_expLabel.Get()) {
        label->text = Plus(0);
    }
    if (engine::Text* label = m_coinsLabel.Get()) {
        label->text = Plus(0);
    }
    GameController* game = GameController::instance;
    if (engine::Image* icon = m_itemIcon.Get()) {
        if (itemID >= 0 && game != nullptr) {
            if (const auto item = game->GetItemByID(itemID)) {
                if (engine::Text* name = m_itemNameLabel.Get()) {
                    name->text = item->Name();
                }
                icon->sprite = item->Icon();
                const auto rarity = static_cast<std::size_t>(item->Rarity());
                if (rarity < game->RarityColors().size()) {
                    icon->color = game->RarityColors()[rarity];
                }
            }
        }
        // The icon is filled in but hidden here; RewardsAnim reveals it after the figures have
        // counted up.
        icon->GetGameObject().SetActive(false);
    }
    // Started before the profile check below, so the reward figures do not depend on a profile
    // being there.
    StartCoroutine(RewardsAnim(exp, grantedExp, coins, itemID));

    for (const auto& slot : m_heroSlots) {
        if (slot) {
            slot->GetGameObject().SetActive(false);
        }
    }
    PlayerProfile* profile = PlayerProfile::instance.Get();
    if (game == nullptr || profile == nullptr) {
        return;
    }
    // Counts the slots used, not the squad positions, so an empty position leaves no gap: a squad
    // of A, nobody, C fills slots 0 and 1. Heroes beyond the last slot get no bar.
    std::size_t next = 0;
    for (const HeroController* hero : game->GetSquadHeroes()) {
        if (hero == nullptr || next >= m_heroSlots.size()) {
            continue;
        }
        HeroExpSlot* slot = m_heroSlots[next++].Get();
        if (slot == nullptr) {
            continue;
        }
        slot->GetGameObject().SetActive(true);
        // The record goes in first because the replay on the line after starts from it.
        if (const auto record = profile->GetHeroData(hero->ID())) {
            slot->SetHeroInfo(*record);
        }
        // The bar replays what this hero was really granted.
        slot->RunExpAnim(game->LastExperienceGain(hero->ID()));
    }
}

void VictoryScreen::SetRatingChange(bool arena, int before, int after) {
    if (engine::Text* label = m_ratingLabel.Get()) {
        label->text = arena ? RatingChangeText(before, after) : "";
        label->GetGameObject().SetActive(arena);
    }
}

// Steps by 5 and then writes the exact amount, so 12 shows +0, +5, +10, +12. Each step waits
// CountUpSeconds / amount, 0.02 seconds for an amount of 20. An amount of zero skips the loop, and
// with it the division, and shows +0.
engine::Coroutine VictoryScreen::CountUp(engine::Text* label, int amount) {
    for (int i = 0; i < amount; i += 5) {
        label->text = Plus(i);
        co_await engine::WaitForSeconds(CountUpSeconds / static_cast<float>(amount));
    }
    label->text = Plus(amount);
}

// Runs strictly in sequence: credits, then exp, then the item and the stars' flight. The
// experience label first reaches exp and changes to grantedExp only after the flight.
engine::Coroutine VictoryScreen::RewardsAnim(int exp, int grantedExp, int coins, int itemID) {
    if (engine::Text* label = m_coinsLabel.Get()) {
        co_await CountUp(label, coins);
    }
    engine::Text* expLabel = m_expLabel.Get();
    if (expLabel != nullptr) {
        co_await CountUp(expLabel, exp);
    }
    // Copies of the stars fly into the experience figure.
    std::vector<engine::Handle<engine::GameObject>> copies;
    for (const auto& star : m_stars) {
        if (star) {
            // Each copy gets its star's own parent, so the recorded anchored positions apply to it
            // as well. The originals stay in place.
            copies.push_back(engine::Instantiate(star.Get(), star->Parent()));
        }
    }
    if (itemID >= 0) {
        if (engine::Image* icon = m_itemIcon.Get()) {
            icon->GetGameObject().SetActive(true);
        }
    }
    const engine::RectTransform* labelRect = expLabel != nullptr ? RectOf(&expLabel->GetGameObject()) : nullptr;
    const glm::vec2 target = (labelRect != nullptr ? labelRect->anchoredPosition : glm::vec2(0.0f)) - glm::vec2(80, 0);
    // The starting sizes are saved because the flight overwrites sizeDelta on each frame; scaling
    // the current size instead would compound the shrinking.
    std::vector<glm::vec2> sizes;
    for (const auto& copy : copies) {
        const engine::RectTransform* rt = RectOf(copy.Get());
        sizes.push_back(rt != nullptr ? rt->sizeDelta : glm::vec2(0.0f));
    }
    float t = 0.0f;
    while (t < FlightSeconds) {
        co_await engine::NextFrame();
        t += engine::Time::DeltaTime();
        // Reaches 1 at t = 0.5, which is FlightSeconds, so the factor 2 and that constant must
        // change together. Halfway, at t = 0.25, a copy has covered half the distance and has 0.65
        // of its size; it arrives at 0.3.
        const float k = std::min(1.0f, 2.0f * t);
        for (std::size_t i = 0; i < copies.size() && i < m_initStarsPos.size(); ++i) {
            if (engine::RectTransform* rt = RectOf(copies[i].Get())) {
                rt->anchoredPosition = m_initStarsPos[i] + (target - m_initStarsPos[i]) * k;
                rt->sizeDelta = sizes[i] * (1.0f + (0.3f - 1.0f) * k);
            }
        }
    }
    // The figure ends on what each hero was really granted.
    exp = grantedExp;
    // The copies exist only for the flight, and left alone they would stay piled up beside the
    // figure.
    for (const auto& copy : copies) {
        if (copy) {
            Destroy(copy.Get());
        }
    }
    if (expLabel != nullptr) {
        expLabel->text = Plus(exp);
    }
}
