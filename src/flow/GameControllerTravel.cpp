// The galaxy map's destinations and their travel dialogs, the levels of a
// location, the squad screen's opening, and the challenge bar of the top
// panel with its coin flight.

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "flow/GameController.h"
#include "flow/Shown.h"
#include "flow/TravelScreens.h"
#include "flow/popups/DescriptionPopup.h"
#include "platform/engine/Time.h"
#include "profile/PlayerProfile.h"

namespace {

constexpr float Pi = 3.1415927f;

// The first component of `object` that implements I.
template <class I>
I* FindScreen(const engine::Handle<engine::GameObject>& object) {
    if (!object) {
        return nullptr;
    }
    for (const auto& component : object->Components()) {
        // The cast goes sideways from the component to an interface it may also implement, so the
        // flow can reach a screen without knowing its concrete class.
        if (auto* screen = dynamic_cast<I*>(component.get())) {
            return screen;
        }
    }
    return nullptr;
}

// The centre of a laid-out rectangle, in canvas units (y up).
glm::vec2 CanvasCentre(const engine::RectTransform& rect) {
    const engine::ScreenRect& screen = rect.GetScreenRect();
    // The floor keeps a scale of zero from dividing by zero.
    const glm::vec2 scale = glm::max(rect.ScreenScale(), glm::vec2(1e-6f));
    // Screen y grows downwards, so it is negated before the division by the scale. A 40 by 20
    // rectangle at (100, 50) with scale 2 has its screen centre at (120, 60), which gives (60,
    // -30).
    return glm::vec2(screen.x + screen.w * 0.5f, -(screen.y + screen.h * 0.5f)) / scale;
}

}  // namespace

// The size is cast to int before 1 is taken off, so an empty list gives -1 instead of wrapping to
// a huge unsigned number. With five levels, index 4 is the last.
bool GameController::IsLastRoomLevel() const {
    return m_currLevelIdx >= static_cast<int>(GetLevels(m_currLocation).size()) - 1;
}

std::vector<RoomController*> GameController::GetLocationLevels(GalaxyLocation location) const {
    std::vector<RoomController*> rooms;
    for (const auto& level : GetLevels(location)) {
        // A missing level keeps its place as a null, so the index in the result stays the level's
        // index. GrantSweptBattle looks rooms up by that index and checks for the null.
        rooms.push_back(level ? level->GetComponent<RoomController>() : nullptr);
    }
    return rooms;
}

int GameController::CompletedLevels(GalaxyLocation location) const {
    return GameLinks::Profile().LocationLevels(static_cast<int>(location));
}

// ---- travel -------------------------------------------------------------------------

std::string GameController::TravelText(GalaxyLocation location, int completedLevels) {
    // The completed count is also the zero-based index of the next level, so 0 completed levels
    // reads as LEVEL 1 and 3 as LEVEL 4.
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
        // The ship is not a destination with a dialog text, so it falls through to the empty
        // string.
        case GalaxyLocation::Spaceship:
            break;
    }
    return {};
}

void GameController::ShowTravelDialog(const std::string& msg, std::function<void()> callback) {
    ShowDialog(msg, std::move(callback), true, true, "TRAVEL");
}

// The step to run comes as a member pointer, so the destinations with levels share one dialog
// path. The callback captures this, so the controller must outlive a dialog that is still waiting.
void GameController::TryTravelTo(GalaxyLocation location, void (GameController::*travel)()) {
    ShowTravelDialog(TravelText(location, CompletedLevels(location)), [this, travel] { (this->*travel)(); });
}

void GameController::TravelToLocation(GalaxyLocation location) {
    // The map stays open underneath: closing the level list goes back to it.
    SetShown(m_screens.m_levelSelectionScreen, true);
    if (auto* screen = FindScreen<LevelSelectionLink>(m_screens.m_levelSelectionScreen)) {
        screen->SetLocation(location, CompletedLevels(location));
    }
}

void GameController::TryTravelToMars() {
    // Mars asks for confirmation only until its first level is completed. With a count of 0 the
    // dialog shows, and from 1 on the tap leads straight to the level list.
    if (CompletedLevels(GalaxyLocation::Mars) > 0) {
        TravelToMars();
        return;
    }
    TryTravelTo(GalaxyLocation::Mars, &GameController::TravelToMars);
}

void GameController::TravelToMars() {
    TravelToLocation(GalaxyLocation::Mars);
}

void GameController::TryTravelToEarth() {
    ShowTravelDialog(EarthTravelText, [this] { TravelToEarth(); });
}

// Earth has no level list. Unlike TravelToLocation, which leaves the map open, this closes the map
// before the arena opens.
void GameController::TravelToEarth() {
    CloseMap();
    OpenArena();
}

void GameController::TryTravelToProximaB() {
    TryTravelTo(GalaxyLocation::Proxima, &GameController::TravelToProximaB);
}

void GameController::TravelToProximaB() {
    TravelToLocation(GalaxyLocation::Proxima);
}

void GameController::TryTravelToForge() {
    TryTravelTo(GalaxyLocation::Forge, &GameController::TravelToForge);
}

void GameController::TravelToForge() {
    TravelToLocation(GalaxyLocation::Forge);
}

void GameController::TryTravelToStationPegasus() {
    TryTravelTo(GalaxyLocation::Pegasus, &GameController::TravelToStationPegasus);
}

void GameController::TravelToStationPegasus() {
    TravelToLocation(GalaxyLocation::Pegasus);
}

void GameController::TryTravelToLaguna() {
    TryTravelTo(GalaxyLocation::Laguna, &GameController::TravelToLaguna);
}

void GameController::TravelToLaguna() {
    TravelToLocation(GalaxyLocation::Laguna);
}

// ---- the squad screen -------------------------------------------------------------

void GameController::OpenSquadScreen(std::function<void()> callback) {
    SetShown(m_squadScreen, true);
    // The callback reaches the screen only through a component that implements SquadScreenLink.
    // Without one the screen is still shown and the callback is dropped when this method returns.
    if (auto* screen = FindScreen<SquadScreenLink>(m_squadScreen)) {
        screen->SetCallback(std::move(callback));
    }
    PlayUiSound(SoundType::UI_Button);
}

void GameController::CloseSquadScreen() {
    ShowScreen(m_squadScreen, false, SoundType::UI_Button);
}

bool GameController::IsSquadScreenOpened() const {
    return IsShown(m_squadScreen);
}

// ---- the challenge bar --------------------------------------------------------------

void GameController::ShowChallengeInfo() {
    PlayerProfile* profile = m_playerProfile.Get();
    DescriptionPopup* popup = m_popups.m_descPopup.Get();
    if (profile == nullptr || popup == nullptr) {
        return;
    }
    const ChallengeInfo& challenge = profile->ChallengeData();
    popup->SetData("Challenge",
                   "Destroy " + std::to_string(challenge.neededProgress) + " enemies and get " +
                       std::to_string(challenge.moneyReward) + " credits",
                   nullptr);
    popup->GetGameObject().SetActive(true);
}

void GameController::CountChallengeKill(const HeroController& hero) {
    PlayerProfile* profile = ActiveProfile();
    if (profile == nullptr) {
        return;
    }
    // The bar's progress and a payout it triggers are stored together.
    ProfileSaveBatch save(*profile);
    // Only a hero played by the computer moves the progress. For another hero the bar is just
    // drawn again.
    if (hero.IsAI()) {
        ++profile->ChallengeData().currentProgress;  // campaign and arena alike
        profile->SaveProfile(SaveMode::Challenge);
    }
    RefreshChallengeBar();
}

// Pays out a reached goal, then draws the bar. One call pays one goal at most and sets the
// progress back to 0, so kills must be counted one at a time with a call after each, as
// CountChallengeKill and GrantSweptBattle do.
void GameController::RefreshChallengeBar() {
    PlayerProfile* profile = m_playerProfile.Get();
    if (profile == nullptr) {
        return;
    }
    // The flight clears this flag itself when it lands, so a flag still set with no coroutine
    // running means that the flight was cut off.
    if (m_challengeCoinFlying && !IsCoroutineRunning(m_challengeCoinAnim)) {
        // A forced turn advance cancels every sequence, a flight among them:
        // land the coin rather than leave it hanging.
        m_challengeCoinFlying = false;
        SetShown(m_challengeBarCoinCopy, false);
        profile->RefreshMoneyLabel();
    }
    ChallengeInfo& challenge = profile->ChallengeData();
    if (challenge.currentProgress >= challenge.neededProgress) {
        m_challengeCoinAnim = StartCoroutine(ChallengeCoinAnim());
        // The credits are added when the goal is reached and do not wait for the coin to land, so
        // a cancelled flight loses no money. The landing only refreshes the label.
        profile->AddMoney(challenge.moneyReward);
        // Earned credits like any other: the operators' earnings count them.
        profile->MoneyEarnEvent(challenge.moneyReward);
        // The next challenge is set up before the save, so the stored state already holds the new
        // goal. From 10 of 10 with reward 75 and a coefficient of 1.5, the progress becomes 0, the
        // goal 20 and the reward 112, floored from 112.5.
        challenge.currentProgress = 0;
        challenge.neededProgress *= 2;
        challenge.moneyReward = static_cast<int>(
            std::floor(profile->Balance().challengesCurrencyCoef * static_cast<float>(challenge.moneyReward)));
        profile->SaveProfile({SaveMode::Challenge, SaveMode::Money});
    }
    // After a payout this already uses the new goal, so the bar starts empty again. Both numbers
    // are cast first because an integer division would give 0 for 5 of 20 instead of 0.25. A goal
    // of zero draws an empty bar.
    const float fraction = challenge.neededProgress > 0 ? static_cast<float>(challenge.currentProgress) /
                                                              static_cast<float>(challenge.neededProgress)
                                                        : 0.0f;
    if (engine::Slider* bar = m_challengeBar.Get()) {
        bar->SetValueWithoutNotify(fraction);
    }
    if (engine::Text* label = m_challengeLabel.Get()) {
        label->text = std::to_string(challenge.currentProgress) + "/" + std::to_string(challenge.neededProgress);
    }
}

// Moves the copy of the coin from the bar to the money icon over about one second. The flag stays
// set for the whole flight and is cleared after the loop, which is what lets RefreshChallengeBar
// recognise a flight that was cancelled. Missing parts skip the drawing, but the wait and the
// label refresh still happen.
engine::Coroutine GameController::ChallengeCoinAnim() {
    m_challengeCoinFlying = true;
    engine::GameObject* copy = m_challengeBarCoinCopy.Get();
    const engine::RectTransform* coin = m_challengeBarCoin.Get();
    engine::RectTransform* flying = copy != nullptr ? copy->GetComponent<engine::RectTransform>() : nullptr;
    const engine::GameObject* icon = m_moneyIcon.Get();
    const engine::RectTransform* target = icon != nullptr ? icon->GetComponent<engine::RectTransform>() : nullptr;
    if (flying != nullptr) {
        if (coin != nullptr) {
            // The copy sits beside the bar's coin, so both share the same anchors.
            flying->anchorMin = coin->anchorMin;
            flying->anchorMax = coin->anchorMax;
            flying->pivot = coin->pivot;
            // The last flight left the copy at the icon, so its position is set back to the coin
            // before it is shown.
            flying->anchoredPosition = coin->anchoredPosition;
        }
        copy->GetTransform().SetLocalScale(glm::vec3(1.0f));
        copy->SetActive(true);
    }
    const glm::vec2 start = flying != nullptr ? flying->anchoredPosition : glm::vec2(0.0f);
    glm::vec2 end = start;
    // The centres come from the last layout, so both rectangles need one. Otherwise the end stays
    // at the start and the coin only swells in place.
    if (coin != nullptr && target != nullptr && coin->LaidOut() && target->LaidOut()) {
        // An anchored position counts from the anchors, so the distance between the two centres is
        // added to it and the icon's centre is not used directly. With start (10, 5), coin centre
        // (60, -30) and icon centre (200, -10), the end is (150, 25).
        end = start + CanvasCentre(*target) - CanvasCentre(*coin);
    }
    float t = 0.0f;
    while (t < 1.0f) {
        t += engine::Time::DeltaTime();
        // The last step usually passes 1, and the clamp stops the coin on the icon instead of
        // beyond it.
        const float at = std::clamp(t, 0.0f, 1.0f);
        // The raw pointers were fetched before the first wait, so the handle is checked again each
        // frame in case the copy was destroyed in between.
        if (flying != nullptr && m_challengeBarCoinCopy) {
            flying->anchoredPosition = start + (end - start) * at;
            // Half a sine wave: the scale is 1 at the start, 2 at t = 0.5 and back to 1 at the
            // end.
            copy->GetTransform().SetLocalScale(glm::vec3(1.0f + std::sin(t * Pi)));
        }
        co_await engine::NextFrame();
    }
    SetShown(m_challengeBarCoinCopy, false);
    m_challengeCoinFlying = false;
    // Frames have passed since the flight began, so the profile is looked up afresh.
    if (PlayerProfile* profile = m_playerProfile.Get()) {
        profile->RefreshMoneyLabel();
    }
}
