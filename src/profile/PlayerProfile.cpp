#include "profile/PlayerProfile.h"

#include <spdlog/spdlog.h>

#include "platform/device/DeviceId.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Registry.h"
#include "profile/records/LenientJson.h"

PlayerProfile::PlayerProfile()
    : m_balanceData(std::make_shared<const BalanceInfo>()), m_chatInfo(std::make_shared<const ChatInfo>()) {}

PlayerProfile::~PlayerProfile() {
    m_lifetime.End();
    GameLinks::RemoveProfile(this);
}

void PlayerProfile::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_moneyLabel", m_moneyLabel);
}

void PlayerProfile::Awake() {
    if (instance) {
        spdlog::error("a second PlayerProfile was created; the first one stays in charge");
        return;
    }
    instance = this;
    GameLinks::SetProfile(this);
    if (m_deviceId.empty()) {
        m_deviceId = device::DeviceUniqueIdentifier();
    }
    if (!m_backend) {
        m_backend = online::Backend::Default();
    }
    if (!m_backend) {
        spdlog::error("no online back end: the profile stays off line");
        return;
    }
    m_backend->CheckAndFixDependenciesAsync().ContinueWith(
        m_lifetime.Wrap([this](const online::Task<online::DependencyStatus>& task) {
            const online::DependencyStatus status =
                task.IsCompletedSuccessfully() ? task.Result() : online::DependencyStatus::UnavailableOther;
            if (status != online::DependencyStatus::Available) {
                spdlog::error("could not resolve the online back end's dependencies: {}",
                              online::DependencyStatusName(status));
                return;
            }
            InitializeDatabase();
        }));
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

void PlayerProfile::OnApplicationQuit() {
    StopWatching();
}

void PlayerProfile::OnDestroy() {
    m_lifetime.End();
    StopWatching();
    if (instance == this) {
        instance = nullptr;
    }
    GameLinks::RemoveProfile(this);
}

// ---- sign-in with e-mail ----

void PlayerProfile::OnSignedIn(const std::string& userId) {
    m_userId = userId;
    if (m_backend) {
        m_backend->Analytics().LogEvent(online::analytics::EventLogin);
    }
}

void PlayerProfile::SignIn(const std::string& email, const std::string& password) {
    if (!m_backend) {
        return;
    }
    m_signInFailed.store(false, std::memory_order_release);
    m_signingIn.store(true, std::memory_order_release);
    m_backend->Auth()
        .SignInWithEmailAndPasswordAsync(email, password)
        .ContinueWith(m_lifetime.Wrap([this, email, password](const online::Task<online::AuthResult>& task) {
            if (task.IsCanceled()) {
                spdlog::error("signing in was cancelled");
                m_loginError = "Logging in was canceled.";
                m_signInFailed.store(true, std::memory_order_release);
            } else if (task.IsFaulted()) {
                spdlog::error("signing in failed: {}", task.Error());
                m_loginError = task.Error();
                m_signInFailed.store(true, std::memory_order_release);
            } else {
                m_email = email;
                m_password = password;
                OnSignedIn(task.Result().userId);
                m_newAccount = false;
                m_signInFailed.store(false, std::memory_order_release);
                m_signedIn.store(true, std::memory_order_release);
            }
            m_signingIn.store(false, std::memory_order_release);
        }));
}

void PlayerProfile::CreateAccount(const std::string& email, const std::string& password) {
    if (!m_backend) {
        return;
    }
    m_signInFailed.store(false, std::memory_order_release);
    m_signingIn.store(true, std::memory_order_release);
    m_backend->Auth()
        .CreateUserWithEmailAndPasswordAsync(email, password)
        .ContinueWith(m_lifetime.Wrap([this, email, password](const online::Task<online::AuthResult>& task) {
            if (task.IsCanceled()) {
                spdlog::error("account creation was cancelled");
                m_loginError = "Account creation was canceled.";
                m_signInFailed.store(true, std::memory_order_release);
            } else if (task.IsFaulted()) {
                spdlog::error("account creation failed: {}", task.Error());
                m_loginError = "Account with this email already exists";
                m_signInFailed.store(true, std::memory_order_release);
            } else {
                m_email = email;
                m_password = password;
                m_userId = task.Result().userId;
                m_backend->Analytics().LogEvent(online::analytics::EventSignUp,
                                                {{std::string(online::analytics::ParameterMethod), "email"}});
                m_newAccount = true;
                m_signInFailed.store(false, std::memory_order_release);
                m_signedIn.store(true, std::memory_order_release);
            }
            m_signingIn.store(false, std::memory_order_release);
        }));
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
    engine::TypeRegistry::Instance().RegisterComponent<PlayerProfile>("PlayerProfile");
}
