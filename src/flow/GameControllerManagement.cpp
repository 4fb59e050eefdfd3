// The management screens that the flow opens with arguments: the storage as
// an item chooser for the equipment screen, and the equipment screen itself.

#include "flow/GameController.h"
#include "flow/ManagementScreens.h"
#include "flow/Shown.h"

void GameController::OpenStorage(ItemData::ItemType itemTypeFilter, std::shared_ptr<HeroData> heroData,
                                 int selectedItemID) {
    // Showing resets the storage to browsing; the chooser is set up after it.
    SetShown(m_storageScreen, true);
    if (ItemChooser* chooser = FindScreenPart<ItemChooser>(m_storageScreen)) {
        chooser->SelectHero(std::move(heroData), selectedItemID);
        chooser->FilterItems(itemTypeFilter);
    }
}

bool GameController::IsStorageOpened() const {
    return IsShown(m_storageScreen);
}

void GameController::OpenHeroEquipScreen(std::shared_ptr<HeroData> hero, std::function<void()> callback) {
    SetShown(m_heroEquipScreen, true);
    if (HeroEquipment* equipment = FindScreenPart<HeroEquipment>(m_heroEquipScreen)) {
        equipment->SetHeroItemsData(std::move(hero), std::move(callback));
    }
}

void GameController::CloseHeroEquipScreen() {
    if (HeroEquipment* equipment = FindScreenPart<HeroEquipment>(m_heroEquipScreen)) {
        equipment->InvokeCallback();
    }
    ShowScreen(m_heroEquipScreen, false, SoundType::UI_Button);
}

bool GameController::IsHeroEquipScreenOpened() const {
    return IsShown(m_heroEquipScreen);
}

bool GameController::IsTavernOpened() const {
    return IsShown(m_tavernScreen);
}

bool GameController::IsDailyRewardsOpened() const {
    return IsShown(m_dailyRewardsScreen);
}
