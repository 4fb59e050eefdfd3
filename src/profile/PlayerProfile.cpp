#include "profile/PlayerProfile.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>

#include "platform/device/DeviceCredentials.h"
#include "platform/device/DeviceId.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Registry.h"
#include "profile/GameSettings.h"
#include "profile/records/LenientJson.h"

PlayerProfile::PlayerProfile()
    : m_backendProblem(std::make_shared<const std::string>()),
      m_balanceData(std::make_shared<const BalanceInfo>()),
      m_chatInfo(std::make_shared<const ChatInfo>()),
      m_chatStoredJson(std::make_shared<const std::string>()),
      m_currOpponents(std::make_shared<const std::vector<OpponentData>>()),
      m_currPlayerInfo(std::make_shared<const OpponentData>()),
      m_achievementsState(std::make_shared<const std::vector<online::AchievementState>>()),
      m_achievementsDesc(std::make_shared<const std::vector<online::AchievementDescription>>()),
      m_leaderboard(std::make_shared<const LeaderboardTable>()) {}

PlayerProfile::~PlayerProfile() {
    m_lifetime.End();
    GameLinks::RemoveProfile(this);
}

void PlayerProfile::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_moneyLabel", m_moneyLabel);
    v.Field("m_loginScreen", m_loginScreen);
    v.Field("m_loginField", m_loginField);
    v.Field("m_passField", m_passField);
    v.Field("m_fbRewardLabel", m_fbRewardLabel);
    v.Field("m_discordRewardLabel", m_discordRewardLabel);
    v.Field("m_fbRewardGottenLabel", m_fbRewardGottenLabel);
    v.Field("m_discordRewardGottenLabel", m_discordRewardGottenLabel);
}

void PlayerProfile::Awake() {
    // The first profile is the game's; a further one (a test's second
    // device) still runs its own start-up.
    if (!instance) {
        instance = this;
        GameLinks::SetProfile(this);
    } else {
        spdlog::info("a second PlayerProfile was created; the first one stays the game's");
    }
    if (m_deviceId.empty()) {
        m_deviceId = device::DeviceUniqueIdentifier();
    }
    m_mainThread = engine::Dispatcher::Main();
    const std::shared_ptr<const GameSettings> settings = GameSettings::Current();
    m_presenceTimeoutMs = std::int64_t{settings->PresenceTimeoutSeconds()} * 1000;
    m_presenceHeartbeatSeconds = static_cast<float>(std::max(1, settings->presenceHeartbeatSeconds));
    // The game service is configured by its back end (server codes are always issued).
    if (!m_backend) {
        m_backend = online::Backend::Default();
    }
    RunDependencyCheck();
}

void PlayerProfile::RunDependencyCheck() {
    if (!m_backend) {
        spdlog::error("no online back end: the profile stays off line");
        SetBackendProblem("There is no online back end.");
        return;
    }
    m_backend->CheckAndFixDependenciesAsync().ContinueWith(
        m_lifetime.Wrap([this](const online::Task<online::DependencyStatus>& task) {
            if (!task.IsCompletedSuccessfully()) {
                spdlog::error("the online back end's dependency check failed: {}", task.Error());
                SetBackendProblem("The online services could not be checked: " +
                                  (task.Error().empty() ? std::string("no answer.") : task.Error()));
                return;
            }
            const online::DependencyStatus status = task.Result();
            if (status != online::DependencyStatus::Available) {
                spdlog::error("could not resolve the online back end's dependencies: {}",
                              online::DependencyStatusName(status));
                SetBackendProblem(std::string("The online services are not available (") +
                                  online::DependencyStatusName(status) + ").");
                return;
            }
            SetBackendProblem("");
            if (!IsDBLoaded()) {
                InitializeDatabase();
            }
        }));
}

void PlayerProfile::SetBackendProblem(std::string problem) {
    m_backendProblem.store(std::make_shared<const std::string>(std::move(problem)), std::memory_order_release);
}

std::string PlayerProfile::BackendProblem() const {
    return *m_backendProblem.load(std::memory_order_acquire);
}

void PlayerProfile::RetryBackend() {
    if (!m_backendChosen) {
        if (std::shared_ptr<online::Backend> current = online::Backend::Default(); current && current != m_backend) {
            spdlog::info("the profile takes the newly opened online back end");
            m_backend = std::move(current);
        }
    }
    RunDependencyCheck();
}

online::CredentialStore* PlayerProfile::Credentials() {
    if (!m_credentials) {
        engine::Engine* running = engine::Engine::Current();
        if (running == nullptr) {
            return nullptr;
        }
        m_credentials = device::OpenCredentialStore(running->Config().dataDir);
    }
    return m_credentials.get();
}

void PlayerProfile::ShowMessage(const std::string& title, const std::string& message) {
    if (m_flowLinks == nullptr) {
        spdlog::info("no game flow to show the message \"{}\": {}", title, message);
        return;
    }
    m_flowLinks->ShowMessage(title, message);
}

void PlayerProfile::CloseGame() {
    if (m_flowLinks == nullptr) {
        spdlog::info("no game flow to close the game");
        return;
    }
    m_flowLinks->CloseGame();
}

void PlayerProfile::OnMainThread(std::function<void()> work) {
    if (!m_mainThread) {
        spdlog::error("no main-thread dispatcher: the profile drops an answer of the game service");
        return;
    }
    m_mainThread->Post(m_lifetime.Wrap([work = std::move(work)] { work(); }));
}

void PlayerProfile::InitializeDatabase() {
    const online::DatabaseReference root = m_backend->RootReference();
    m_usersRef = root.Child("users");
    m_chatRef = root.Child("chat");
    m_dailyRewardsRef = root.Child("dailyRewards");
    m_balanceRef = root.Child("balance");
    // The handlers run on the main thread.
    m_chatWatch = m_chatRef.SubscribeValueChanged(
        [this](const online::ValueChangedEventArgs& args) { HandleChatValueChanged(args); });
    m_balanceWatch = m_balanceRef.SubscribeValueChanged(
        [this](const online::ValueChangedEventArgs& args) { HandleBalanceValueChanged(args); });
    ReloadChat();
    LoadDailyRewards();
    LoadBalance();
    m_loadedDB.store(true, std::memory_order_release);
}

void PlayerProfile::StopWatching() {
    if (m_chatWatch != 0) {
        m_chatRef.UnsubscribeValueChanged(m_chatWatch);
        m_chatWatch = 0;
    }
    if (m_balanceWatch != 0) {
        m_balanceRef.UnsubscribeValueChanged(m_balanceWatch);
        m_balanceWatch = 0;
    }
}

void PlayerProfile::OnDestroy() {
    m_lifetime.End();
    StopWatching();
    StopLoginTimeWatch();
    if (instance == this) {
        instance = nullptr;
    }
    GameLinks::RemoveProfile(this);
}

// ---- chat ----

void PlayerProfile::ReloadChat() {
    m_chatRef.GetValueAsync().ContinueWith(m_lifetime.Wrap([this](const online::Task<online::DataSnapshot>& task) {
        if (!task.IsCompletedSuccessfully()) {
            spdlog::info("the chat could not be read yet: {}", task.Error());
            m_chatLoaded.store(false, std::memory_order_release);
            return;
        }
        RefreshChat(task.Result());
        m_chatLoaded.store(true, std::memory_order_release);
    }));
}

void PlayerProfile::RefreshChat(const online::DataSnapshot& snapshot) {
    auto chat = std::make_shared<ChatInfo>();
    const std::string text = snapshot.GetRawJsonValue();
    if (text.size() >= 2) {
        if (auto json = records::ParseObject(text)) {
            *chat = ChatInfoFromJson(*json);
        } else {
            spdlog::error("the chat is not a chat record; shown empty");
        }
    }
    if (!chat->messages) {
        chat->messages.emplace();
    }
    m_chatInfo.store(std::move(chat), std::memory_order_release);
    m_chatStoredJson.store(std::make_shared<const std::string>(text), std::memory_order_release);
}

void PlayerProfile::HandleChatValueChanged(const online::ValueChangedEventArgs& args) {
    if (args.error) {
        spdlog::info("chat watch: {}", args.error->message);
        return;
    }
    RefreshChat(args.snapshot);
    if (m_chatChanged) {
        m_chatChanged();
    }
}

std::vector<ChatMessage> PlayerProfile::ChatMessages() const {
    const std::shared_ptr<const ChatInfo> chat = m_chatInfo.load(std::memory_order_acquire);
    return chat->messages.value_or(std::vector<ChatMessage>{});
}

void RegisterProfileTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        engine::TypeRegistry::Instance().RegisterComponent<PlayerProfile>("PlayerProfile");
        engine::TypeRegistry::Instance().RegisterAsset<GameSettings>("GameSettings");
    });
}
