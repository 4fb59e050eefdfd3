/*
 * Shows one recipe and carries out its crafting. SetData stores the recipe and calls RefreshInfo,
 * which rebuilds the resource cells, works out m_enoughResources and sets the create button from
 * Refusal. CreateItem asks the same Refusal before it takes anything, then pays, grants the
 * product and refreshes the row. Once a hero has been made, m_heroMade keeps the row refusing.
 */
#include "screens/CraftSlot.h"

#include <string>

#include "battle/HeroController.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/ui/Selectable.h"
#include "profile/PlayerProfile.h"
#include "screens/ItemInfoCell.h"
#include "screens/ScreenHelpers.h"

void CraftSlot::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_itemTitle", m_itemTitle);
    v.Field("m_costLabel", m_costLabel);
    v.Field("m_itemIcon", m_itemIcon);
    v.Field("m_resourcesListTransform", m_resourcesListTransform);
    v.Field("m_itemSlotPrefab", m_itemSlotPrefab);
    v.Field("m_createButton", m_createButton);
}

// A null recipe leaves the row as it was. When the catalog does not know the product, its title
// and icon stay unchanged, but the price and resources are still shown.
void CraftSlot::SetData(std::shared_ptr<CraftScheme> scheme) {
    if (!scheme) {
        return;
    }
    if (scheme->IsHeroCraft()) {
        if (const HeroController* hero = GameLinks::Catalog().GetHeroByID(scheme->ItemID())) {
            screens::SetText(m_itemTitle, hero->Title());
            if (engine::Image* icon = m_itemIcon.Get()) {
                icon->sprite = hero->Avatar();
            }
        }
    } else {
        m_craftItem = GameLinks::Catalog().GetItemByID(scheme->ItemID());
        if (m_craftItem) {
            screens::SetText(m_itemTitle, m_craftItem->Name());
            if (engine::Image* icon = m_itemIcon.Get()) {
                icon->sprite = m_craftItem->Icon();
                icon->color = screens::RarityColor(static_cast<int>(m_craftItem->Rarity()));
            }
        }
    }
    // The recipe is moved only after the last use of the parameter, and before RefreshInfo, which
    // reads m_scheme.
    m_scheme = std::move(scheme);
    screens::SetText(m_costLabel, std::to_string(m_scheme->CreationCost()));
    RefreshInfo();
}

// Runs for a new recipe and again after each crafting, so the counts and the button follow what is
// left in the inventory.
void CraftSlot::RefreshInfo() {
    screens::DestroyAll(m_slots);
    // Starts as true and is cleared by the first resource that falls short; a recipe without
    // resources therefore counts as affordable in resources.
    m_enoughResources = true;
    const PlayerProfile* profile = PlayerProfile::instance.Get();
    engine::GameObject* strip = m_resourcesListTransform.Get();
    if (!m_scheme || profile == nullptr || strip == nullptr) {
        return;
    }
    const std::vector<int>& resources = m_scheme->Resources();
    const std::vector<int>& amounts = m_scheme->ResourcesAmount();
    // The two lists are parallel: amounts[k] is the need for resources[k]. Entries without a
    // partner are ignored, and CreateItem stops at the same point, so it removes just what is
    // checked here.
    for (std::size_t k = 0; k < resources.size() && k < amounts.size(); ++k) {
        engine::Handle<engine::GameObject> cell = engine::Instantiate(m_itemSlotPrefab, strip);
        if (!cell) {
            continue;
        }
        screens::PlaceCell(*cell, 62.0f + 120.0f * static_cast<float>(k), -64.0f);
        const int have = profile->GetInventoryItemCount(resources[k]);
        const int need = amounts[k];
        // Owning 2 of 3 shows "2/3" in the Missing colour and blocks the recipe; 3 of 3 shows
        // "3/3" in the Enough colour.
        if (have < need) {
            m_enoughResources = false;
        }
        if (auto* itemCell = cell->GetComponent<ItemInfoCell>()) {
            itemCell->SetItemInfo(GameLinks::Catalog().GetItemByID(resources[k]),
                                  std::to_string(have) + "/" + std::to_string(need), have < need ? Missing : Enough);
        }
        m_slots.push_back(cell);
    }
    screens::SetContentWidth(strip, 90.0f * static_cast<float>(m_slots.size()));
    // CREATE looks as usable as it is; a tap on it dimmed says why.
    engine::Button* create = m_createButton ? m_createButton->GetComponent<engine::Button>() : nullptr;
    // After a hero has been made the button is left to DisableCreateButton.
    if (create == nullptr || m_heroMade) {
        return;
    }
    // Has to come after the loop above, because Refusal reads the m_enoughResources computed
    // there.
    create->interactable = Refusal().empty();
    // RefreshInfo runs many times on one row; the flag keeps the listener from being added again
    // each time. A refused tap goes to CreateItem, which tells the reason and stops.
    if (!m_refusalBound) {
        create->onRefused.AddListener(this, [this] { CreateItem(); });
        m_refusalBound = true;
    }
}

// The first reason that applies is the one told. A made hero comes before resources and credits,
// so a player who has just spent them is not told to gather more for a hero already owned.
std::string CraftSlot::Refusal() const {
    const PlayerProfile* profile = PlayerProfile::instance.Get();
    if (!m_scheme || profile == nullptr) {
        return "This recipe is not available.";
    }
    if (m_heroMade) {
        return "This hero has already been made.";
    }
    if (!m_enoughResources) {
        return "Not enough resources: the red counts are still missing.";
    }
    // Holding exactly the price is enough: 100 credits pay for a cost of 100, 99 do not.
    if (profile->Money() < m_scheme->CreationCost()) {
        return "Not enough credits: making it costs " + std::to_string(m_scheme->CreationCost()) + ".";
    }
    return "";
}

void CraftSlot::CreateItem() {
    PlayerProfile* profile = PlayerProfile::instance.Get();
    // A made hero stays made: the row's button does nothing more.
    if (const std::string why = Refusal(); !why.empty()) {
        // Refusal also gives a reason when the profile or recipe is null, so the code below this
        // return can use both without further checks.
        screens::TellRefusal(why);
        return;
    }
    // The resources, the made item or hero and the credits are stored in one write.
    ProfileSaveBatch save(*profile);
    const std::vector<int>& resources = m_scheme->Resources();
    const std::vector<int>& amounts = m_scheme->ResourcesAmount();
    for (std::size_t k = 0; k < resources.size() && k < amounts.size(); ++k) {
        profile->RemoveItemFromInventory(resources[k], amounts[k]);
    }
    // A hero is unlocked and saved under its own mode, and the row is marked as made; an item is
    // added once to the inventory and can be crafted again.
    if (m_scheme->IsHeroCraft()) {
        profile->UnlockHero(m_scheme->ItemID());
        profile->SaveProfile(SaveMode::Heroes);
        m_heroMade = true;
    } else {
        profile->AddItemToInventory(m_scheme->ItemID(), 1);
    }
    const int cost = m_scheme->CreationCost();
    profile->SetMoney(profile->Money() - cost);
    profile->MoneySpendEvent(cost, "craft_" + std::to_string(m_scheme->ID()));
    screens::PlayUiSound(SoundType::UI_Button);
    profile->SaveProfile({SaveMode::Money, SaveMode::Inventory});
    // Recounts after the payment: with 5 owned and 3 needed, "5/3" becomes "2/3", turns red and
    // dims the button.
    RefreshInfo();
    if (m_heroMade) {
        DisableCreateButton();
    }
}

// Dims the button and changes its label for a made hero. A button without a child named "Label" is
// still dimmed.
void CraftSlot::DisableCreateButton() {
    if (engine::GameObject* button = m_createButton.Get()) {
        if (auto* b = button->GetComponent<engine::Button>()) {
            b->interactable = false;
        }
        if (engine::GameObject* label = button->FindChild("Label")) {
            if (auto* text = label->GetComponent<engine::Text>()) {
                text->text = "CREATED";
            }
        }
    }
}
