/*
 * Builds the scrolling list of level cells for one location. SetLocation stores the location and
 * the highest level index to offer, and RefreshInfo then replaces all cells, takes the rewards
 * from the rooms and the best results from the profile, and resizes the scroll content. Each cell
 * handles its own buttons after that, while StartLevel here loads a level directly.
 */
#include "screens/LevelSelectionScreen.h"

#include <cmath>

#include "flow/GameController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/ui/ScrollRect.h"
#include "profile/PlayerProfile.h"
#include "screens/LevelInfoCell.h"

void LevelSelectionScreen::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_scrollContent", m_scrollContent);
    v.Field("m_levelSlotPrefab", m_levelSlotPrefab);
    v.Field("m_sweepScreen", m_sweepScreen);
}

// A base reward of 7 gives 11.2 and so a top of 12.
int LevelSelectionScreen::MaxExpReward(int expReward) {
    return static_cast<int>(std::ceil(static_cast<float>(expReward) * 1.6f));
}

void LevelSelectionScreen::SetLocation(GalaxyLocation location, int levelNum) {
    m_location = location;
    m_levelNumber = levelNum;
    RefreshInfo();
}

void LevelSelectionScreen::StartLevel(int num) {
    if (GameController* game = GameController::instance) {
        game->LoadLevelOrLog(m_location, num);
    }
    GameLinks::Sound().PlaySound(SoundType::UI_Button);
}

void LevelSelectionScreen::RefreshInfo() {
    // The old cells go before the checks below, so a refresh that cannot build a list leaves it
    // empty.
    for (const auto& slot : m_slots) {
        if (slot) {
            Destroy(slot.Get());
        }
    }
    m_slots.clear();
    const GameController* game = GameController::instance;
    const PlayerProfile* profile = PlayerProfile::instance.Get();
    engine::RectTransform* content = m_scrollContent.Get();
    if (game == nullptr || content == nullptr || !m_levelSlotPrefab) {
        return;
    }
    const std::vector<RoomController*> rooms = game->GetLocationLevels(m_location);
    // The bound is inclusive: a stored index of 2 lists levels 0, 1 and 2. The second condition
    // ends the list at the last room when the index points past it, as after the final level.
    for (int i = 0; i <= m_levelNumber && static_cast<std::size_t>(i) < rooms.size(); ++i) {
        const RoomController* room = rooms[static_cast<std::size_t>(i)];
        if (room == nullptr) {
            continue;
        }
        engine::Handle<engine::GameObject> cell =
            engine::Instantiate(m_levelSlotPrefab.Get(), &content->GetGameObject());
        if (!cell) {
            continue;
        }
        if (auto* rect = cell->GetComponent<engine::RectTransform>()) {
            // The rows sit at -200, -720, -1240 and so on. The position follows the level index,
            // so a skipped room leaves a gap.
            rect->anchoredPosition = glm::vec2(130.0f, -200.0f - 520.0f * static_cast<float>(i));
        }
        // Without a profile the best result is 0, which the cell shows as "none".
        const int best = profile != nullptr ? profile->GetLevelBestResult(static_cast<int>(m_location), i) : 0;
        if (auto* info = cell->GetComponent<LevelInfoCell>()) {
            info->SetLevelInfo(m_location, i, room->m_expReward, MaxExpReward(room->m_expReward),
                               room->m_minMoneyReward, room->m_maxMoneyReward, best);
        }
        m_slots.push_back(cell);
    }
    // The height counts the cells really created: three of them give 2000.
    content->sizeDelta = glm::vec2(0.0f, 500.0f + 500.0f * static_cast<float>(m_slots.size()));
    // The scroll position is reset after the new content height is set.
    if (auto* scroll = content->GetComponentInParent<engine::ScrollRect>()) {
        scroll->ResetPosition();  // a new location starts at its first level
    }
}
