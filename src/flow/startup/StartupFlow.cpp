// The start-up sequence: from the loading screen through the online services
// to the ship hub or the first fight, and the same without its sign-in steps
// after a re-login.

#include "flow/startup/StartupFlow.h"

#include <spdlog/spdlog.h>

#include <chrono>

#include "flow/GameController.h"
#include "flow/Shown.h"
#include "flow/popups/DescriptionPopup.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Time.h"
#include "profile/PlayerProfile.h"

void StartupFlow::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_userNameScreen", m_userNameScreen);
    v.Field("m_userNameInputField", m_userNameInputField);
    v.Field("m_userNameInputPlaceholder", m_userNameInputPlaceholder);
    v.Field("m_nameApplyButton", m_nameApplyButton);
    v.Field("m_reconnectScreen", m_reconnectScreen);
    v.Field("m_noConnectionScreen", m_noConnectionScreen);
    v.Field("m_startupErrorScreen", m_startupErrorScreen);
    v.Field("m_startupErrorText", m_startupErrorText);
}

void StartupFlow::Start() {
    m_game.StartCoroutine(AwaitForProfile(false));
}

bool StartupFlow::IsPlayerActing() const {
    // A message or the login screen waits for the player, not for a service.
    const PlayerProfile* profile = m_game.GetPlayerProfile();
    const DescriptionPopup* message = m_game.Popups().m_descPopup.Get();
    return IsShown(m_startupErrorScreen) || (message != nullptr && message->GetGameObject().ActiveInHierarchy()) ||
           (profile != nullptr && profile->IsLoginScreenOpened());
}

engine::Coroutine StartupFlow::AwaitStep(std::function<bool()> done, std::string what) {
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

void StartupFlow::ShowStartupError(const std::string& what) {
    std::string message = "Could not " + what + ".";
    if (const PlayerProfile* profile = m_game.GetPlayerProfile()) {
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

void StartupFlow::RetryStartup() {
    SetShown(m_startupErrorScreen, false);
    m_game.StopAllCoroutines();
    PlayerProfile* profile = m_game.GetPlayerProfile();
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
    m_game.StartCoroutine(AwaitForProfile(m_startupSkipSignIn));
}

engine::Coroutine StartupFlow::AwaitForProfile(bool skipSignIn) {
    m_startupSkipSignIn = skipSignIn;
    m_startupDone = false;
    PlayerProfile* profile = m_game.GetPlayerProfile();
    if (profile == nullptr) {
        spdlog::error("the game scene has no profile: start-up cannot run");
        co_return;
    }
    SetShown(m_game.Screens().m_loadingScreen, true);
    m_game.SetLoadingText("CONNECTING TO SERVER...");
    co_await AwaitStep([profile] { return profile->IsDBLoaded(); }, "connect to the server");

    m_game.SetLoadingText("CONNECTING TO GOOGLE PLAY...");
    profile->InitGP();
    co_await AwaitStep([profile] { return profile->IsGooglePlayConnected(); }, "sign in to the game service");

    if (!skipSignIn) {
        m_game.SetLoadingText("SIGNING IN...");
        if (!profile->TrySignIn()) {
            profile->SignInGP();
        }
        co_await AwaitStep([profile] { return profile->IsSignedIn(); }, "sign in to your account");
        profile->SaveCredentials(false);
        profile->CloseLoginScreen();
        co_await AwaitStep([profile] { return profile->AreCredentialsSaved(); }, "save your sign-in");
    }

    m_game.SetLoadingText("LOADING BALANCE...");
    co_await AwaitStep([profile] { return profile->IsBalanceLoaded(); }, "load the game balance");

    m_game.SetLoadingText("LOADING ACHIEVEMENTS...");
    co_await AwaitStep([profile] { return profile->IsAchievementsLoaded(); }, "load the achievements");

    m_game.SetLoadingText("LOADING PROFILE...");
    profile->LoadProfile(false);
    co_await AwaitStep([profile] { return profile->IsProfileLoaded(); }, "load your profile");

    m_game.SetLoadingText("LOADING DAILY REWARDS...");
    co_await AwaitStep([profile] { return profile->IsDailyRewardsLoaded(); }, "load the daily rewards");

    profile->SetOnline();
    // Until this login's own time is in, the streak (and so the daily rewards offered) is yesterday's.
    co_await AwaitStep([profile] { return profile->IsRetentionDataLoaded() && !profile->IsLoginBeingRecorded(); },
                       "record your login");

    m_game.SetLoadingText("LOADING HEROES STATE...");
    GetProfileData();
}

engine::Coroutine StartupFlow::WaitForSignIn(bool relog) {
    PlayerProfile* profile = m_game.GetPlayerProfile();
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

void StartupFlow::GetProfileData() {
    PlayerProfile* profile = m_game.GetPlayerProfile();
    for (const auto& heroTemplate : m_game.Catalogs().GetPlayerHeroes()) {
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
    SetShown(m_game.Screens().m_loadingScreen, false);
    SetShown(m_game.Screens().m_topPanel, true);
    profile->RefreshMoneyLabel();
    m_game.RefreshChallengeBar();
    profile->CheckAchievements();
    m_startupDone = true;
    if (profile->IsFirstFightDone()) {
        m_game.GoToShip(false);
        return;
    }
    m_game.Chat().SetBarShown(false);
    profile->TutorialBeginEvent();
    m_game.LoadLevelOrLog(GalaxyLocation::Spaceship, 0);
}
