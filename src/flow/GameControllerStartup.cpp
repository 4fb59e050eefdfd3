// The start-up sequence: from the loading screen through the online services
// to the ship hub or the first fight; the same without its sign-in steps
// after a re-login; and the user-name screen.

#include <spdlog/spdlog.h>

#include <chrono>

#include "flow/GameController.h"
#include "flow/Shown.h"
#include "flow/chat/ChatMessageSlot.h"
#include "flow/popups/DescriptionPopup.h"
#include "platform/engine/ColorUtil.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/InputField.h"
#include "profile/PlayerProfile.h"

void GameController::Start() {
    m_state = GameState::HomeScreen;
    RestoreBattleChoices();
    StartCoroutine(AwaitForProfile(false));
}

bool GameController::IsPlayerActing() const {
    // A message or the login screen waits for the player, not for a service.
    const PlayerProfile* profile = m_playerProfile.Get();
    return IsShown(m_startupErrorScreen) ||
           (m_popups.m_descPopup && m_popups.m_descPopup->GetGameObject().ActiveInHierarchy()) ||
           (profile != nullptr && profile->IsLoginScreenOpened());
}

engine::Coroutine GameController::AwaitStep(std::function<bool()> done, std::string what) {
    // Each step waits for its flag; one that has not come after a while is
    // reported with a retry, instead of a loading text for ever. The while
    // is counted in frames and on the wall clock both: the services answer
    // on their own threads in real time, and frames may run faster than
    // that (a scripted run) or stall (a dragged window).
    float waited = 0.0f;
    auto since = std::chrono::steady_clock::now();
    while (!done()) {
        const auto now = std::chrono::steady_clock::now();
        if (IsPlayerActing()) {
            waited = 0.0f;
            since = now;
        } else {
            waited += engine::Time::UnscaledDeltaTime();
            if (waited >= m_startupStepTimeout &&
                std::chrono::duration<float>(now - since).count() >= m_startupStepTimeout) {
                ShowStartupError(what);
                waited = 0.0f;
                since = now;
            }
        }
        co_await engine::NextFrame();
    }
}

void GameController::ShowStartupError(const std::string& what) {
    std::string message = "Could not " + what + ".";
    if (const PlayerProfile* profile = m_playerProfile.Get()) {
        if (const std::string problem = profile->BackendProblem(); !problem.empty()) {
            message += "\n" + problem;
        }
    }
    spdlog::error("start-up: {}", message);
    if (engine::Text* text = m_startupErrorText.Get()) {
        text->text = message;
    }
    SetShown(m_startupErrorScreen, true);
}

void GameController::ShowNotice(const std::string& message) {
    // The information popup, not the dialog: a dialog raised later (the first
    // fight's) takes the dialog's place, and the notice stays to be read.
    ShowMessage("Saved data repaired", message);
}

void GameController::RetryStartup() {
    SetShown(m_startupErrorScreen, false);
    StopAllCoroutines();
    PlayerProfile* profile = m_playerProfile.Get();
    if (profile != nullptr && !profile->IsDBLoaded()) {
        if (m_restartBackend) {
            m_restartBackend();
        }
        profile->RetryBackend();
    } else if (profile != nullptr) {
        // The reads started with the database set-up are asked for again.
        if (!profile->IsBalanceLoaded()) {
            profile->LoadBalance();
        }
        if (!profile->IsDailyRewardsLoaded()) {
            profile->LoadDailyRewards();
        }
    }
    StartCoroutine(AwaitForProfile(m_startupSkipSignIn));
}

engine::Coroutine GameController::AwaitForProfile(bool skipSignIn) {
    m_startupSkipSignIn = skipSignIn;
    m_startupDone = false;
    PlayerProfile* profile = m_playerProfile.Get();
    if (profile == nullptr) {
        spdlog::error("the game scene has no profile: start-up cannot run");
        co_return;
    }
    SetShown(m_screens.m_loadingScreen, true);
    SetLoadingText("CONNECTING TO SERVER...");
    co_await AwaitStep([profile] { return profile->IsDBLoaded(); }, "connect to the server");

    SetLoadingText("CONNECTING TO GOOGLE PLAY...");
    profile->InitGP();
    co_await AwaitStep([profile] { return profile->IsGooglePlayConnected(); }, "sign in to the game service");

    if (!skipSignIn) {
        SetLoadingText("SIGNING IN...");
        if (!profile->TrySignIn()) {
            profile->SignInGP();
        }
        co_await AwaitStep([profile] { return profile->IsSignedIn(); }, "sign in to your account");
        profile->SaveCredentials(false);
        profile->CloseLoginScreen();
        co_await AwaitStep([profile] { return profile->AreCredentialsSaved(); }, "save your sign-in");
    }

    SetLoadingText("LOADING BALANCE...");
    co_await AwaitStep([profile] { return profile->IsBalanceLoaded(); }, "load the game balance");

    SetLoadingText("LOADING ACHIEVEMENTS...");
    co_await AwaitStep([profile] { return profile->IsAchievementsLoaded(); }, "load the achievements");

    SetLoadingText("LOADING PROFILE...");
    profile->LoadProfile(false);
    co_await AwaitStep([profile] { return profile->IsProfileLoaded(); }, "load your profile");

    SetLoadingText("LOADING DAILY REWARDS...");
    co_await AwaitStep([profile] { return profile->IsDailyRewardsLoaded(); }, "load the daily rewards");

    profile->SetOnline();
    // Until this login's own time is in, the streak (and so the daily rewards offered) is yesterday's.
    co_await AwaitStep([profile] { return profile->IsRetentionDataLoaded() && !profile->IsLoginBeingRecorded(); },
                       "record your login");

    SetLoadingText("LOADING HEROES STATE...");
    GetProfileData();
}

engine::Coroutine GameController::WaitForSignIn(bool relog) {
    PlayerProfile* profile = m_playerProfile.Get();
    if (profile == nullptr) {
        co_return;
    }
    (void)relog;
    co_await engine::WaitUntil([profile] { return profile->IsSignedIn(); });
    if (profile->IsSignedInByEmail()) {
        profile->SetFirstFightDone(true);
        engine::PlayerPrefs::SetInt("firstFightDone", 1);
        engine::PlayerPrefs::Save();
    }
    profile->SaveCredentials(true);
    profile->CloseLoginScreen();
    co_await AwaitForProfile(true);
}

namespace {

bool HasUnlockedHero(PlayerProfile& profile) {
    const auto& records = profile.GetHeroesData().heroesData;
    if (!records) {
        return false;
    }
    for (const auto& record : *records) {
        if (record && !record->Locked) {
            return true;
        }
    }
    return false;
}

}  // namespace

void GameController::GetProfileData() {
    PlayerProfile* profile = m_playerProfile.Get();
    for (const auto& heroTemplate : m_catalogs.GetPlayerHeroes()) {
        if (const HeroController* hero = heroTemplate ? heroTemplate->GetComponent<HeroController>() : nullptr) {
            profile->GetHeroData(hero->ID());
        }
    }
    // The starting squad; also for a new account made on a device that has
    // won the first fight before, which would otherwise have no hero at all.
    if (!profile->IsFirstFightDone() || !HasUnlockedHero(*profile)) {
        for (const int starter : {0, 1, 2}) {
            profile->UnlockHero(starter);
        }
        profile->SaveProfile(SaveMode::Heroes);
    }
    SetShown(m_screens.m_loadingScreen, false);
    SetShown(m_topPanel, true);
    profile->RefreshMoneyLabel();
    RefreshChallengeBar();
    profile->CheckAchievements();
    m_startupDone = true;
    if (profile->IsFirstFightDone()) {
        GoToShip(false);
        return;
    }
    m_chat.SetBarShown(false);
    profile->TutorialBeginEvent();
    LoadLevelOrLog(GalaxyLocation::Spaceship, 0);
}

// ---- the user-name screen -------------------------------------------------------

void GameController::OpenUserNameScreen() {
    SetShown(m_userNameScreen, true);
    // Each account starts from an empty field (a previous account's typing
    // is not kept), with its own default name as the hint.
    if (engine::InputField* field = m_userNameInputField.Get()) {
        field->SetTextWithoutNotify("");
    }
    if (engine::Text* placeholder = m_userNameInputPlaceholder.Get()) {
        const PlayerProfile* profile = m_playerProfile.Get();
        placeholder->text = profile != nullptr ? engine::EscapeRichText(profile->UserName()) : std::string();
    }
    if (engine::Button* apply = m_nameApplyButton.Get()) {
        apply->interactable = false;
        if (!m_nameRefusalBound) {
            apply->onRefused.AddListener(this, [this] { SetUserName(); });
            m_nameRefusalBound = true;
        }
    }
}

void GameController::CheckEnteredUsername(const std::string& text) {
    // APPLY follows the name as it is typed, shortened names included.
    if (engine::Button* apply = m_nameApplyButton.Get()) {
        apply->interactable = engine::Utf8Length(text) >= MinUserNameLength;
    }
}

void GameController::SetUserName() {
    PlayerProfile* profile = m_playerProfile.Get();
    engine::InputField* field = m_userNameInputField.Get();
    if (profile == nullptr || field == nullptr) {
        return;
    }
    if (engine::Utf8Length(field->GetText()) < MinUserNameLength) {
        ShowMessage("Not possible yet", "A name needs at least " + std::to_string(MinUserNameLength) + " characters.");
        return;
    }
    profile->SetNameChanged(true);
    profile->SetUserName(field->GetText());
    SetShown(m_userNameScreen, false);
    m_chat.SetBarShown(true);
    SetShown(m_screens.m_dailyRewardsScreen, true);
}
