// The challenge bar of the top panel: enemies destroyed towards a goal that
// pays credits, and the coin that flies to the money icon at a payout.

#include <algorithm>
#include <cmath>

#include "flow/GameController.h"
#include "flow/Shown.h"
#include "flow/popups/DescriptionPopup.h"
#include "flow/travel/TravelFlow.h"
#include "platform/engine/Time.h"
#include "profile/PlayerProfile.h"

namespace {

constexpr float Pi = 3.1415927f;

// The centre of a laid-out rectangle, in canvas units (y up).
glm::vec2 CanvasCentre(const engine::RectTransform& rect) {
    const engine::ScreenRect& screen = rect.GetScreenRect();
    const glm::vec2 scale = glm::max(rect.ScreenScale(), glm::vec2(1e-6f));
    return glm::vec2(screen.x + screen.w * 0.5f, -(screen.y + screen.h * 0.5f)) / scale;
}

}  // namespace

void TravelFlow::ShowChallengeInfo() {
    PlayerProfile* profile = m_game.GetPlayerProfile();
    DescriptionPopup* popup = m_game.Popups().m_descPopup.Get();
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

void TravelFlow::CountChallengeKill(const HeroController& hero) {
    PlayerProfile* profile = m_game.Battle().ActiveProfile();
    if (profile == nullptr) {
        return;
    }
    // The bar's progress and a payout it triggers are stored together.
    ProfileSaveBatch save(*profile);
    if (hero.IsAI()) {
        ++profile->ChallengeData().currentProgress;  // campaign and arena alike
        profile->SaveProfile(SaveMode::Challenge);
    }
    RefreshChallengeBar();
}

void TravelFlow::RefreshChallengeBar() {
    PlayerProfile* profile = m_game.GetPlayerProfile();
    if (profile == nullptr) {
        return;
    }
    if (m_challengeCoinFlying && !m_game.IsCoroutineRunning(m_challengeCoinAnim)) {
        // A forced turn advance cancels every sequence, a flight among them:
        // land the coin rather than leave it hanging.
        m_challengeCoinFlying = false;
        SetShown(m_challengeBarCoinCopy, false);
        profile->RefreshMoneyLabel();
    }
    ChallengeInfo& challenge = profile->ChallengeData();
    if (challenge.currentProgress >= challenge.neededProgress) {
        m_challengeCoinAnim = m_game.StartCoroutine(ChallengeCoinAnim());
        profile->AddMoney(challenge.moneyReward);
        // Earned credits like any other: the operators' earnings count them.
        profile->MoneyEarnEvent(challenge.moneyReward);
        challenge.currentProgress = 0;
        challenge.neededProgress *= 2;
        challenge.moneyReward = static_cast<int>(
            std::floor(profile->Balance().challengesCurrencyCoef * static_cast<float>(challenge.moneyReward)));
        profile->SaveProfile({SaveMode::Challenge, SaveMode::Money});
    }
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

engine::Coroutine TravelFlow::ChallengeCoinAnim() {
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
            flying->anchoredPosition = coin->anchoredPosition;
        }
        copy->GetTransform().SetLocalScale(glm::vec3(1.0f));
        copy->SetActive(true);
    }
    const glm::vec2 start = flying != nullptr ? flying->anchoredPosition : glm::vec2(0.0f);
    glm::vec2 end = start;
    if (coin != nullptr && target != nullptr && coin->LaidOut() && target->LaidOut()) {
        end = start + CanvasCentre(*target) - CanvasCentre(*coin);
    }
    float t = 0.0f;
    while (t < 1.0f) {
        t += engine::Time::DeltaTime();
        const float at = std::clamp(t, 0.0f, 1.0f);
        if (flying != nullptr && m_challengeBarCoinCopy) {
            flying->anchoredPosition = start + (end - start) * at;
            copy->GetTransform().SetLocalScale(glm::vec3(1.0f + std::sin(t * Pi)));
        }
        co_await engine::NextFrame();
    }
    SetShown(m_challengeBarCoinCopy, false);
    m_challengeCoinFlying = false;
    if (PlayerProfile* profile = m_game.GetPlayerProfile()) {
        profile->RefreshMoneyLabel();
    }
}
