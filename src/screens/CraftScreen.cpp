/*
 * Builds the workbench's list from the GameController's recipes and the player's profile each time
 * the component is enabled. RefreshInfo drops the old rows, sorts the recipes, skips those of
 * unlocked heroes and hands each remaining recipe to the CraftSlot of a new row.
 */
#include "screens/CraftScreen.h"

#include <algorithm>

#include "flow/GameController.h"
#include "platform/engine/Instantiate.h"
#include "profile/PlayerProfile.h"
#include "screens/CraftSlot.h"
#include "screens/ScreenHelpers.h"

void CraftScreen::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_scrollContent", m_scrollContent);
    v.Field("m_craftSlotPrefab", m_craftSlotPrefab);
}

void CraftScreen::OnEnable() {
    RefreshInfo();
}

void CraftScreen::RefreshInfo() {
    // The size of m_slots serves as the next row's index below, so the list has to be empty after
    // this call.
    screens::DestroyAll(m_slots);
    GameController* game = GameController::instance;
    PlayerProfile* profile = PlayerProfile::instance.Get();
    engine::GameObject* content = m_scrollContent.Get();
    if (game == nullptr || profile == nullptr || content == nullptr) {
        return;
    }
    // The catalog keeps the order: cheapest first (equal prices keep theirs).
    auto& schemes = game->CraftSchemesForSorting();
    // This sorts the controller's own list through a reference, not a copy. Prices 50, 20, 50 come
    // out as 20, then the two 50s in their former order.
    std::stable_sort(schemes.begin(), schemes.end(),
                     [](const auto& a, const auto& b) { return a->CreationCost() < b->CreationCost(); });
    for (const std::shared_ptr<CraftScheme>& scheme : schemes) {
        if (scheme->IsHeroCraft() && !profile->GetHeroData(scheme->ItemID())->Locked) {
            continue;
        }
        engine::Handle<engine::GameObject> row = engine::Instantiate(m_craftSlotPrefab, content);
        if (!row) {
            continue;
        }
        // Skipped recipes leave no gap, because only rows already made are counted: y runs -200,
        // -720, -1240.
        screens::PlaceCell(*row, 130.0f, -200.0f - 520.0f * static_cast<float>(m_slots.size()));
        if (auto* slot = row->GetComponent<CraftSlot>()) {
            slot->SetData(scheme);
        }
        m_slots.push_back(row);
    }
    screens::SetContentHeight(content, 480.0f + 480.0f * static_cast<float>(m_slots.size()));
}
