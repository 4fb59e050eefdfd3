// The galaxy map's destinations and their travel dialogs, the levels of a
// location and the squad screen's opening.

#include "flow/travel/TravelFlow.h"

#include "flow/GameController.h"
#include "flow/Shown.h"
#include "flow/TravelScreens.h"

namespace {

// The first component of `object` that implements I.
template <class I>
I* FindScreen(const engine::Handle<engine::GameObject>& object) {
    // An unset handle gives null, the same answer as an object without such a component, so
    // callers need only one check.
    if (!object) {
        return nullptr;
    }
    for (const auto& component : object->Components()) {
        if (auto* screen = dynamic_cast<I*>(component.get())) {
            return screen;
        }
    }
    return nullptr;
}

}  // namespace

// Each string is the key its handle is visited under, so renaming a member here must not change
// its string unless the stored data changes too.
void TravelFlow::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_challengeBar", m_challengeBar);
    v.Field("m_squadScreen", m_squadScreen);
    v.Field("m_challengeLabel", m_challengeLabel);
    v.Field("m_challengeBarCoin", m_challengeBarCoin);
    v.Field("m_challengeBarCoinCopy", m_challengeBarCoinCopy);
    v.Field("m_moneyIcon", m_moneyIcon);
}

bool TravelFlow::IsLastRoomLevel() const {
    // The size is cast to int before 1 is taken off, so an empty location gives -1 instead of
    // wrapping round. With 5 levels, index 4 is the last (4 >= 4) and index 3 is not; with none,
    // index 0 already counts as last.
    return m_game.CurrentLevelIndex() >= static_cast<int>(m_game.GetLevels(m_game.CurrentLocation()).size()) - 1;
}

std::vector<RoomController*> TravelFlow::GetLocationLevels(GalaxyLocation location) const {
    std::vector<RoomController*> rooms;
    for (const auto& level : m_game.GetLevels(location)) {
        // A level that is empty or has no room still adds a null, so positions here match those in
        // GetLevels; callers must check each entry.
        rooms.push_back(level ? level->GetComponent<RoomController>() : nullptr);
    }
    return rooms;
}

int TravelFlow::CompletedLevels(GalaxyLocation location) const {
    // The enum's number is the profile's key for the location, so reordering GalaxyLocation would
    // read another location's progress.
    return GameLinks::Profile().LocationLevels(static_cast<int>(location));
}

// ---- travel -------------------------------------------------------------------------

std::string TravelFlow::TravelText(GalaxyLocation location, int completedLevels) {
    // The count of won levels is also the zero-based index of the next one, hence the +1: 0 won
    // shows LEVEL 1, 3 won shows LEVEL 4.
    const std::string level = " [LEVEL " + std::to_string(completedLevels + 1) + "]\n\n";
    switch (location) {
        case GalaxyLocation::Mars:
            return "Mars" + level +
                   "First Mankind colony has been formed here many years ago and there are situated several "
                   "settlements. But sometimes it still needs some help to struggle with Centarius raiders.";
        case GalaxyLocation::Proxima:
            return "Proxima" + level +
                   "Proxima-b is first planet where Mankind has found another intelligent civilization, but "
                   "unfortunately they happened to be too aggressive. But luckily their science and persistence "
                   "are not on highest level and only some Centarius raiders can attack our colonies.";
        case GalaxyLocation::Forge:
            return "Forge" + level +
                   "Forge is giant and hot planet with greatest known reserves of useful resources, our best "
                   "industrial robots are creating incredible armor, weapons and starships here.";
        case GalaxyLocation::Pegasus:
            return "Pegasus" + level +
                   "Station Pegasus is our most powerful scientific and communication center in Galaxy.";
        case GalaxyLocation::Laguna:
            return "Laguna" + level +
                   "Laguna is the only known fully livable planet except Earth. There are situated several young and "
                   "beautiful cities, sanctuaries and reserves, but because of weak planetary defense outer help "
                   "is often needed.";
        // The ship has no travel text and falls through to the empty string. Without a default
        // case, compilers can warn when a new location is left out.
        case GalaxyLocation::Spaceship:
            break;
    }
    return {};
}

void TravelFlow::ShowTravelDialog(const std::string& msg, std::function<void()> callback) {
    m_game.ShowDialog(msg, std::move(callback), true, true, "TRAVEL");
}

void TravelFlow::TryTravelTo(GalaxyLocation location) {
    // Mars asks only until its first level is won; the other locations always ask.
    if (location == GalaxyLocation::Mars && CompletedLevels(location) > 0) {
        TravelTo(location);
        return;
    }
    // The location is captured by value because the dialog calls back after this function has
    // returned.
    ShowTravelDialog(TravelText(location, CompletedLevels(location)), [this, location] { TravelTo(location); });
}

void TravelFlow::TravelTo(GalaxyLocation location) {
    // The map stays open underneath: closing the level list goes back to it.
    SetShown(m_game.Screens().m_levelSelectionScreen, true);
    if (auto* screen = FindScreen<LevelSelectionLink>(m_game.Screens().m_levelSelectionScreen)) {
        // The count is read again here, not passed on from the dialog, so the direct and the
        // confirmed route hand over the same current progress.
        screen->SetLocation(location, CompletedLevels(location));
    }
}

void TravelFlow::TryTravelToEarth() {
    ShowTravelDialog(EarthTravelText, [this] { TravelToEarth(); });
}

void TravelFlow::TravelToEarth() {
    // Unlike TravelTo, this closes the map first: Earth has no level list to come back from and
    // leads straight to the arena.
    m_game.CloseMap();
    m_game.OpenArena();
}

// ---- the squad screen -------------------------------------------------------------

void TravelFlow::OpenSquadScreen(std::function<void()> callback) {
    SetShown(m_squadScreen, true);
    if (auto* screen = FindScreen<SquadScreenLink>(m_squadScreen)) {
        // The callback goes to the screen's component, which is looked up after the screen is
        // shown; if none is found, the callback is dropped and the screen still opens.
        screen->SetCallback(std::move(callback));
    }
    // SetShown is given no sound, so the click is played separately here, while closing passes it
    // to ShowScreen.
    PlayUiSound(SoundType::UI_Button);
}

void TravelFlow::CloseSquadScreen() {
    ShowScreen(m_squadScreen, false, SoundType::UI_Button);
}

bool TravelFlow::IsSquadScreenOpened() const {
    return IsShown(m_squadScreen);
}
