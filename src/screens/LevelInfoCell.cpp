/*
 * Fills one level's cell and handles its start and sweep buttons. SetLevelInfo stores the location
 * and level index, then three helpers look up the room through GameController and show enemies,
 * drops, stars and power. Starting is in two steps: StartLevel opens the squad screen with a
 * callback, and RunLevel loads the level when that callback fires. Sweeping goes through the sweep
 * screen of the enclosing level list instead. Each step reads the stored location and index, so
 * SetLevelInfo has to run first.
 */
#include "screens/LevelInfoCell.h"

#include <algorithm>
#include <cmath>

#include "battle/HeroData.h"
#include "battle/MathHelper.h"
#include "flow/GameController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "profile/PlayerProfile.h"
#include "screens/ItemInfoCell.h"
#include "screens/LevelSelectionScreen.h"
#include "screens/SweepScreen.h"

namespace {

void PlayButtonSound() {
    GameLinks::Sound().PlaySound(SoundType::UI_Button);
}

void SetText(const engine::Handle<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) {
        t->text = text;
    }
}

std::string Range(int low, int high) {
    return std::to_string(low) + "-" + std::to_string(high);
}

}  // namespace

void LevelInfoCell::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_levelLabel", m_levelLabel);
    v.Field("m_expRewardLabel", m_expRewardLabel);
    v.Field("m_bestResultLabel", m_bestResultLabel);
    v.Field("m_moneyRewardLabel", m_moneyRewardLabel);
    v.Field("m_dropListTransform", m_dropListTransform);
    v.Field("m_itemSlotPrefab", m_itemSlotPrefab);
    v.Field("m_enemySlots", m_enemySlots);
    v.Field("m_starsLabel", m_starsLabel);
    v.Field("m_powerLabel", m_powerLabel);
    v.Field("m_sweepButtons", m_sweepButtons);
}

std::string LevelInfoCell::BestResultText(int bestResult) {
    return "Best result: " + (bestResult > 0 ? std::to_string(bestResult) + " turns" : std::string("none"));
}

// Can be called again on the same cell: the drop cells of the previous level are destroyed first,
// as ShowDrops only adds. The location and index must be stored before the three Show calls, which
// read them from the members. levelNum counts from zero, so 0 is shown as "LEVEL 1".
void LevelInfoCell::SetLevelInfo(GalaxyLocation location, int levelNum, int expRewardMin, int expRewardMax,
                                 int moneyRewardMin, int moneyRewardMax, int bestResult) {
    for (const auto& slot : m_slots) {
        if (slot) {
            Destroy(slot.Get());
        }
    }
    m_slots.clear();
    m_location = location;
    m_levelNumber = levelNum;
    SetText(m_levelLabel, "LEVEL " + std::to_string(levelNum + 1));
    SetText(m_moneyRewardLabel, Range(moneyRewardMin, moneyRewardMax));
    SetText(m_expRewardLabel, Range(expRewardMin, expRewardMax));
    SetText(m_bestResultLabel, BestResultText(bestResult));
    ShowEnemies();
    ShowDrops();
    ShowStarsAndPower();
}

// A positive figure set on the room wins. Otherwise the enemies are summed, each rounded up on its
// own: level 3 with coefficient 1.25 adds 375, and level 1 with 1.125 adds 113.
int LevelInfoCell::RecommendedPower(const RoomController& room) {
    if (room.m_recommendedPower > 0) {
        return room.m_recommendedPower;
    }
    const std::vector<HeroController*> enemies = room.EnemyHeroes();
    const GameController* game = GameController::instance;
    // Without a GameController the scaling is asked for with an empty squad.
    const std::vector<int> levels =
        room.GetScaledEnemyLevels(game != nullptr ? game->GetSquadHeroes() : std::vector<HeroController*>{});
    int power = 0;
    for (std::size_t k = 0; k < enemies.size(); ++k) {
        // Null entries are skipped in place, not removed, because levels is matched to enemies by
        // index.
        if (enemies[k] == nullptr) {
            continue;
        }
        // A scaled level that is absent or not positive falls back to the hero's base level.
        const int level = k < levels.size() && levels[k] > 0 ? levels[k] : enemies[k]->BaseLevel();
        power += MathHelper::CeilToInt(enemies[k]->RarityCoef() * static_cast<float>(level * 100));
    }
    return power;
}

// A squad exactly at the recommended power counts as enough and is shown in green.
std::string LevelInfoCell::PowerText(int recommended, int squad) {
    const char* colour = squad >= recommended ? "#7ee08a" : "#ff6b6b";
    return "Recommended power: " + std::to_string(recommended) + "   Squad: <color=" + colour + ">" +
           std::to_string(squad) + "</color>";
}

// Stars and sweep buttons are set even when the room cannot be found; without a profile the count
// is 0, which hides the buttons. The power label needs both profile and room and otherwise keeps
// its text.
void LevelInfoCell::ShowStarsAndPower() {
    const GameController* game = GameController::instance;
    PlayerProfile* profile = PlayerProfile::instance.Get();
    const int stars = profile != nullptr ? profile->GetLevelBestStars(static_cast<int>(m_location), m_levelNumber) : 0;
    std::string starLine;
    // The line always has SweepStars symbols, filled ones first: with SweepStars at 3, a best of
    // two stars gives two filled and one hollow.
    for (int i = 0; i < SweepStars; ++i) {
        starLine += i < stars ? "\u2605" : "\u2606";
    }
    SetText(m_starsLabel, starLine);
    if (engine::GameObject* sweep = m_sweepButtons.Get()) {
        sweep->SetActive(stars >= SweepStars);
    }
    const std::vector<RoomController*> rooms =
        game != nullptr ? game->GetLocationLevels(m_location) : std::vector<RoomController*>{};
    // The order matters: the range tests must pass before the subscript in the last test is
    // evaluated.
    if (profile == nullptr || m_levelNumber < 0 || static_cast<std::size_t>(m_levelNumber) >= rooms.size() ||
        rooms[static_cast<std::size_t>(m_levelNumber)] == nullptr) {
        return;
    }
    int squadPower = 0;
    // A negative id is an empty squad position. An id without a hero record adds nothing to the
    // sum.
    for (const int id : profile->SquadHeroes()) {
        if (const std::shared_ptr<HeroData> record = id >= 0 ? profile->GetHeroData(id) : nullptr) {
            squadPower += record->GetPower();
        }
    }
    SetText(m_powerLabel, PowerText(RecommendedPower(*rooms[static_cast<std::size_t>(m_levelNumber)]), squadPower));
}

// The sweep screen belongs to the level list and is reached through this cell's parents, so a cell
// outside such a list only plays the sound.
void LevelInfoCell::Sweep(int count) {
    auto* list = GetGameObject().GetComponentInParent<LevelSelectionScreen>();
    if (SweepScreen* screen = list != nullptr ? list->m_sweepScreen.Get() : nullptr) {
        screen->Sweep(m_location, m_levelNumber, count);
    }
    PlayButtonSound();
}

void LevelInfoCell::ShowEnemies() {
    // All slots are hidden first, so a room with fewer enemies does not keep pictures from the
    // level shown before.
    for (const auto& slot : m_enemySlots) {
        if (slot) {
            slot->GetGameObject().SetActive(false);
        }
    }
    const GameController* game = GameController::instance;
    const std::vector<RoomController*> rooms =
        game != nullptr ? game->GetLocationLevels(m_location) : std::vector<RoomController*>{};
    if (m_levelNumber < 0 || static_cast<std::size_t>(m_levelNumber) >= rooms.size() ||
        rooms[static_cast<std::size_t>(m_levelNumber)] == nullptr) {
        return;
    }
    const RoomController& room = *rooms[static_cast<std::size_t>(m_levelNumber)];
    const std::vector<HeroController*> enemies = room.EnemyHeroes();
    // game needs no null test here: without it rooms is empty, and the range check above has
    // already returned.
    const std::vector<int> levels = room.GetScaledEnemyLevels(game->GetSquadHeroes());
    // Enemy k goes to slot k, so a null enemy leaves its slot hidden instead of moving the others
    // up. Enemies beyond the last slot are not shown.
    for (std::size_t k = 0; k < enemies.size() && k < m_enemySlots.size(); ++k) {
        HeroInfoSlot* slot = m_enemySlots[k].Get();
        if (slot == nullptr || enemies[k] == nullptr) {
            continue;
        }
        slot->GetGameObject().SetActive(true);
        slot->SetHeroInfo(*enemies[k], k < levels.size() ? levels[k] : 0);
    }
}

// In each drop entry x carries the item id, floored to an integer, and y is the value sorted by.
void LevelInfoCell::ShowDrops() {
    const GameController* game = GameController::instance;
    const std::vector<RoomController*> rooms =
        game != nullptr ? game->GetLocationLevels(m_location) : std::vector<RoomController*>{};
    engine::RectTransform* strip = m_dropListTransform.Get();
    if (m_levelNumber < 0 || static_cast<std::size_t>(m_levelNumber) >= rooms.size() ||
        rooms[static_cast<std::size_t>(m_levelNumber)] == nullptr || strip == nullptr) {
        return;
    }
    // Least likely drop first.
    std::vector<glm::vec2> drops = rooms[static_cast<std::size_t>(m_levelNumber)]->DropTable();
    // The sort works on a copy, leaving the room's table in its order, and being stable it keeps
    // drops with equal y in table order.
    std::stable_sort(drops.begin(), drops.end(), [](glm::vec2 a, glm::vec2 b) { return a.y < b.y; });
    for (std::size_t j = 0; j < drops.size() && m_itemSlotPrefab; ++j) {
        engine::Handle<engine::GameObject> cell = engine::Instantiate(m_itemSlotPrefab.Get(), &strip->GetGameObject());
        if (!cell) {
            continue;
        }
        if (auto* rect = cell->GetComponent<engine::RectTransform>()) {
            // Cells run to the right from 62 in steps of 120, so the third one (j = 2) sits at
            // 302. The position follows the drop's index, so a cell that fails to instantiate
            // leaves its place empty.
            rect->anchoredPosition = glm::vec2(62.0f + 120.0f * static_cast<float>(j), -64.0f);
        }
        if (auto* item = cell->GetComponent<ItemInfoCell>()) {
            item->SetItemInfo(game->GetItemByID(static_cast<int>(std::floor(drops[j].x))), 1);
        }
        // Remembered so that the next SetLevelInfo can destroy it.
        m_slots.push_back(cell);
    }
    strip->sizeDelta = glm::vec2(90.0f * static_cast<float>(drops.size()), 0.0f);
}

void LevelInfoCell::StartLevel() {
    if (GameController* game = GameController::instance) {
        // The callback holds a handle, not a bare pointer, because the list may destroy this cell
        // while the squad screen is open. The handle then gives null and nothing is started.
        game->OpenSquadScreen([self = engine::Handle<LevelInfoCell>(this)] {
            if (LevelInfoCell* cell = self.Get()) {
                cell->RunLevel();
            }
        });
    }
    PlayButtonSound();
}

void LevelInfoCell::RunLevel() {
    GameController* game = GameController::instance;
    if (game == nullptr) {
        return;
    }
    PlayButtonSound();
    // Loading hides the level list, which destroys nothing: this cell lives
    // on. A level that cannot load leaves the squad screen up with the reason.
    if (game->LoadLevelOrLog(m_location, m_levelNumber)) {
        game->CloseSquadScreen();
    }
}
