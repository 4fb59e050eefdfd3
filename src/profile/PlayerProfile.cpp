// Start-up: the back end's dependency check and retry, the database set-up,
// the session's hooks into the rest of the profile, and shutting down.

#include "profile/PlayerProfile.h"

#include <spdlog/spdlog.h>

#include <mutex>

#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "profile/GameSettings.h"

// The callbacks capture this, and are set here so that they are in place before Awake starts the
// session.
PlayerProfile::PlayerProfile() {
    m_storage.SetAccountCheck(
        [this](const online::DataSnapshot& stored) { return m_session.RefuseClaimedAccount(stored); });
    m_session.SetHooks(SessionHooks());
}

// Ending the lifetime first waits for a running continuation and stops later ones. The units are
// destroyed before m_context, so leaving this to the guard's own destructor would let a
// continuation reach units that are already gone.
PlayerProfile::~PlayerProfile() {
    m_context.lifetime.End();
    GameLinks::RemoveProfile(this);
}

ProfileSessionHooks PlayerProfile::SessionHooks() {
    ProfileSessionHooks hooks;
    // A newly created account is reported as an authorization, an existing one as a login.
    hooks.signedIn = [this](bool created) {
        if (created) {
            AuthorizeEvent();
        } else {
            LoginEvent();
        }
    };
    hooks.gameServiceConnected = [this] { LoadAchievementStates(); };
    hooks.retryLogin = [this] { OpenLoginScreen(); };
    hooks.wentOnline = [this] { RefreshMenuRewardsButtons(); };
    // Whoever signs in next does not find this account's password filled in.
    hooks.loggedOut = [this] {
        if (engine::InputField* password = m_passField.Get()) {
            password->SetTextWithoutNotify("");
        }
    };
    return hooks;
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
        // Only the first profile becomes the instance and the one GameLinks hands out; both kinds
        // go on with the start-up below.
        instance = this;
        GameLinks::SetProfile(this);
    } else {
        spdlog::info("a second PlayerProfile was created; the first one stays the game's");
    }
    m_session.Start();
    m_context.mainThread = engine::Dispatcher::Main();
    // The game service is configured by its back end (server codes are always issued).
    if (!m_context.backend) {
        // A back end given through UseBackend before Awake is kept; the default only fills the
        // gap.
        m_context.backend = online::Backend::Default();
    }
    RunDependencyCheck();
}

// Ends in one of two ways: a sentence for BackendProblem, or a cleared problem and an open
// database. It can run repeatedly, as RetryBackend calls it again.
void PlayerProfile::RunDependencyCheck() {
    if (!m_context.backend) {
        spdlog::error("no online back end: the profile stays off line");
        SetBackendProblem("There is no online back end.");
        return;
    }
    // The check answers later, possibly on another thread. The lifetime guard keeps the body from
    // running once this profile is being destroyed.
    m_context.backend->CheckAndFixDependenciesAsync().ContinueWith(
        m_context.lifetime.Wrap([this](const online::Task<online::DependencyStatus>& task) {
            // A failed task has no status to read, so this is tested before Result. An empty error
            // text is replaced to keep the sentence complete.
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
            // A retry that passes after the database was opened must not open the chat and storage
            // a second time.
            if (!IsDBLoaded()) {
                InitializeDatabase();
            }
        }));
}

// The text is replaced as a whole new string, so a reader on another thread sees either the old
// sentence or the new one, never a mixture.
void PlayerProfile::SetBackendProblem(std::string problem) {
    m_backendProblem.store(std::make_shared<const std::string>(std::move(problem)), std::memory_order_release);
}

std::string PlayerProfile::BackendProblem() const {
    // The pointer starts out on an empty string, so this works before any check has run.
    return *m_backendProblem.load(std::memory_order_acquire);
}

void PlayerProfile::RetryBackend() {
    // A back end chosen through UseBackend is never exchanged. Otherwise a different, non-null
    // default replaces the current one before the check is repeated.
    if (!m_context.backendChosen) {
        if (std::shared_ptr<online::Backend> current = online::Backend::Default();
            current && current != m_context.backend) {
            spdlog::info("the profile takes the newly opened online back end");
            m_context.backend = std::move(current);
        }
    }
    RunDependencyCheck();
}

// Needs a non-null back end, which RunDependencyCheck has made sure of before it calls this.
void PlayerProfile::InitializeDatabase() {
    const online::DatabaseReference root = m_context.backend->RootReference();
    m_context.usersRef = root.Child("users");
    m_chat.Open(root);
    m_storage.Open(root);
    // Published last: a thread that sees the flag through an acquire load also sees usersRef and
    // the opened units.
    m_context.databaseOpen.store(true, std::memory_order_release);
}

void PlayerProfile::StopWatching() {
    m_chat.StopWatching();
    m_storage.StopWatching();
}

// The lifetime ends first, so no continuation can start work while the watches are being taken
// down.
void PlayerProfile::OnDestroy() {
    m_context.lifetime.End();
    StopWatching();
    m_session.StopLoginTimeWatch();
    // A second profile that is destroyed leaves the first one registered as the instance.
    if (instance == this) {
        instance = nullptr;
    }
    GameLinks::RemoveProfile(this);
}

// Stops the watches before the session quits; the lifetime is not ended here but in OnDestroy or
// the destructor.
void PlayerProfile::OnApplicationQuit() {
    StopWatching();
    m_session.Quit();
}

// ---- the login screen ----

void PlayerProfile::SignIn() {
    // A field that is not set counts as empty text, and the session still gets the request.
    const std::string email = m_loginField ? m_loginField->GetText() : "";
    const std::string password = m_passField ? m_passField->GetText() : "";
    m_session.SignInFromScreen(email, password);
}

void PlayerProfile::SignUp() {
    const std::string email = m_loginField ? m_loginField->GetText() : "";
    const std::string password = m_passField ? m_passField->GetText() : "";
    m_session.SignUpFromScreen(email, password);
}

// Also runs as the session's retryLogin hook. The sign-in state is ended even when there is no
// screen to show.
void PlayerProfile::OpenLoginScreen() {
    m_session.EndSigningIn();
    if (engine::GameObject* screen = m_loginScreen.Get()) {
        screen->SetActive(true);
    }
}

void PlayerProfile::CloseLoginScreen() {
    if (engine::GameObject* screen = m_loginScreen.Get()) {
        screen->SetActive(false);
    }
}

void RegisterProfileTypes() {
    // Repeated or simultaneous calls register the types once; later callers return only after the
    // registration is complete.
    static std::once_flag once;
    std::call_once(once, [] {
        engine::TypeRegistry::Instance().RegisterComponent<PlayerProfile>("PlayerProfile");
        engine::TypeRegistry::Instance().RegisterAsset<GameSettings>("GameSettings");
    });
}
