#pragma once
// Where the player goes from the ship: the galaxy map's destinations and
// their travel dialogs, the levels of a location, the squad screen that
// comes before a fight, and the challenge bar of the top panel (its payout
// and the coin that flies to the money icon). It owns the challenge bar's
// editor fields and the coin flight's state.
//
// It holds the whole GameController: travel opens other concerns' screens
// (the map, the level list, the arena), reads the current level and counts
// the battle's kills, and the coin flight is one of the controller's
// sequences.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Coroutine.h"
#include "platform/engine/Fwd.h"
#include "platform/engine/Handle.h"
#include "profile/records/GalaxyLocation.h"

namespace engine {
class Slider;
}  // namespace engine

class GameController;
class HeroController;
class RoomController;

class TravelFlow {
public:
    explicit TravelFlow(GameController& game) : m_game(game) {}
    TravelFlow(const TravelFlow&) = delete;
    TravelFlow& operator=(const TravelFlow&) = delete;

    void VisitFields(engine::FieldVisitor& v);

    // ---- the map's destinations ----
    // Each Try shows the destination's travel dialog (Mars only until its
    // first level is won), whose "TRAVEL" runs the destination's Travel.
    // Every campaign location opens its level selection.
    void TryTravelTo(GalaxyLocation location);
    void TravelTo(GalaxyLocation location);
    void TryTravelToEarth();
    void TravelToEarth();
    void ShowTravelDialog(const std::string& msg, std::function<void()> callback);
    // The travel dialog of a campaign location whose `completedLevels` levels are won.
    static std::string TravelText(GalaxyLocation location, int completedLevels);
    static constexpr const char* EarthTravelText =
        "Earth \u2013 the first home of Mankind with almost perfect planetary protection. Here you can fight on "
        "Arena against other commanders.";

    // ---- levels ----
    // True when the current level is the last one of its location.
    bool IsLastRoomLevel() const;
    // The battle room of every level of the location, in level order.
    std::vector<RoomController*> GetLocationLevels(GalaxyLocation location) const;

    // ---- squad screen ----
    // Shows the squad screen; applying a squad runs `callback` (it replaces an earlier one).
    void OpenSquadScreen(std::function<void()> callback);
    void CloseSquadScreen();
    bool IsSquadScreenOpened() const;

    // ---- the challenge bar ----
    void ShowChallengeInfo();
    // Pays out a reached challenge goal (at most one per call) and redraws the bar.
    void RefreshChallengeBar();
    // A fallen enemy counts towards the challenge.
    void CountChallengeKill(const HeroController& hero);
    bool IsChallengeCoinFlying() const { return m_challengeCoinFlying; }

    // ---- editor fields ----
    // The challenge bar of the top panel; the coin copy flies to the money icon at a payout.
    engine::Handle<engine::Slider> m_challengeBar;
    engine::Handle<engine::Text> m_challengeLabel;
    engine::Handle<engine::RectTransform> m_challengeBarCoin;
    engine::Handle<engine::GameObject> m_challengeBarCoinCopy;
    engine::Handle<engine::GameObject> m_moneyIcon;
    engine::Handle<engine::GameObject> m_squadScreen;

private:
    int CompletedLevels(GalaxyLocation location) const;
    engine::Coroutine ChallengeCoinAnim();

    GameController& m_game;
    engine::CoroutineHandle m_challengeCoinAnim;
    bool m_challengeCoinFlying = false;
};
