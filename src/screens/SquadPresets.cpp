/*
 * Stores squads as comma-separated hero ids in the player preferences and puts them back into the
 * profile. Save goes from the profile through Format to a preference; Load and Refresh both read
 * that text back through Parse and then Usable, so a label names only heroes that loading would
 * place. An id of -1 marks an empty position, and the lists keep their order because the index is
 * the squad position.
 */
#include "screens/SquadPresets.h"

#include <sstream>

#include "flow/GameController.h"
#include "platform/engine/PlayerPrefs.h"
#include "profile/PlayerProfile.h"
#include "screens/SquadScreen.h"

namespace {

std::vector<int> StoredPreset(int idx) {
    return SquadPresets::Parse(engine::PlayerPrefs::GetString(SquadPresets::PreferenceKey(idx)));
}

bool Owned(int id) {
    const GameController* game = GameController::instance;
    PlayerProfile* profile = PlayerProfile::instance.Get();
    // The null checks run before GetHeroByID, which is called on the controller. A hero counts as
    // owned only if the game knows the id and the profile holds an unlocked record for it.
    if (id < 0 || game == nullptr || profile == nullptr || game->GetHeroByID(id) == nullptr) {
        return false;
    }
    const std::shared_ptr<HeroData> record = profile->GetHeroData(id);
    return record != nullptr && !record->Locked;
}

std::string FirstName(const std::string& title) {
    const std::size_t space = title.find(' ');
    return space == std::string::npos ? title : title.substr(0, space);
}

}  // namespace

void SquadPresets::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_presetLabels", m_presetLabels);
    v.Field("m_loadButtons", m_loadButtons);
}

void SquadPresets::OnEnable() {
    Refresh();
}

std::string SquadPresets::PreferenceKey(int idx) {
    return "SquadPreset" + std::to_string(idx + 1);
}

std::string SquadPresets::Format(const std::vector<int>& ids) {
    std::string text;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        text += (i > 0 ? "," : "") + std::to_string(ids[i]);
    }
    return text;
}

std::vector<int> SquadPresets::Parse(const std::string& text) {
    std::vector<int> ids;
    std::stringstream in(text);
    std::string entry;
    // Empty text yields no entries at all, and entries past MaxSquadSize are ignored.
    while (std::getline(in, entry, ',') && static_cast<int>(ids.size()) < SquadScreen::MaxSquadSize) {
        try {
            std::size_t used = 0;
            const int id = std::stoi(entry, &used);
            // stoi stops at the first character that cannot belong to the number, so "7x" would
            // read as 7; comparing used (1) with the entry's length (2) turns it into -1. Text
            // with no number, or one too large for int, throws and ends the same way.
            ids.push_back(used == entry.size() ? id : -1);
        } catch (const std::exception&) {
            ids.push_back(-1);
        }
    }
    return ids;
}

std::vector<int> SquadPresets::Usable(const std::vector<int>& ids, const std::function<bool(int)>& owned) {
    std::vector<int> usable;
    usable.reserve(ids.size());
    for (const int id : ids) {
        // A refused id is replaced, not removed: {4, 7, 2} without 7 becomes {4, -1, 2}, so hero 2
        // stays in the third position.
        usable.push_back(owned(id) ? id : -1);
    }
    return usable;
}

std::string SquadPresets::Name(int idx, const std::vector<std::string>& heroNames) {
    std::string name = std::to_string(idx + 1) + ": ";
    if (heroNames.empty()) {
        return name + "empty";
    }
    for (std::size_t i = 0; i < heroNames.size(); ++i) {
        name += (i > 0 ? ", " : "") + FirstName(heroNames[i]);
    }
    return name;
}

void SquadPresets::Save(int idx) {
    const PlayerProfile* profile = PlayerProfile::instance.Get();
    if (profile == nullptr || idx < 0 || idx >= Count) {
        return;
    }
    engine::PlayerPrefs::SetString(PreferenceKey(idx), Format(profile->SquadHeroes()));
    engine::PlayerPrefs::Save();
    GameLinks::Sound().PlaySound(SoundType::UI_Button);
    Refresh();
}

void SquadPresets::Load(int idx) {
    PlayerProfile* profile = PlayerProfile::instance.Get();
    if (profile == nullptr || idx < 0 || idx >= Count) {
        return;
    }
    const std::vector<int> preset = Usable(StoredPreset(idx), Owned);
    {
        // The whole squad goes out in one write.
        ProfileSaveBatch save(*profile);
        // Every position is written, and those the preset does not cover get -1, so no hero of the
        // previous squad is left behind. The enclosing block ends the batch before the screen is
        // redrawn.
        for (int i = 0; i < SquadScreen::MaxSquadSize; ++i) {
            profile->SetSquadHero(
                i, static_cast<std::size_t>(i) < preset.size() ? preset[static_cast<std::size_t>(i)] : -1);
        }
    }
    GameLinks::Sound().PlaySound(SoundType::UI_Button);
    if (auto* screen = GetGameObject().GetComponentInParent<SquadScreen>()) {
        screen->RefreshInfo();
    }
}

void SquadPresets::Refresh() {
    const GameController* game = GameController::instance;
    for (int idx = 0; idx < Count; ++idx) {
        std::vector<std::string> names;
        for (const int id : Usable(StoredPreset(idx), Owned)) {
            // Empty positions add no name, so a preset holding only -1 is labelled empty and its
            // load button is disabled.
            if (const HeroController* hero = id >= 0 && game != nullptr ? game->GetHeroByID(id) : nullptr) {
                names.push_back(hero->Title());
            }
        }
        if (static_cast<std::size_t>(idx) < m_presetLabels.size()) {
            if (engine::Text* label = m_presetLabels[static_cast<std::size_t>(idx)].Get()) {
                label->text = Name(idx, names);
            }
        }
        if (static_cast<std::size_t>(idx) < m_loadButtons.size()) {
            if (engine::Button* load = m_loadButtons[static_cast<std::size_t>(idx)].Get()) {
                load->interactable = !names.empty();
            }
        }
    }
}
