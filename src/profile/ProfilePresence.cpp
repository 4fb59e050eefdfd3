// The online presence of the signed-in account: its "online" claim with this
// device's id, the heartbeat that keeps the claim fresh, the refusal of an
// account another device holds, and what pausing, quitting and signing out
// write.
//
// A claim is held by the connection: the back end writes "online" = false
// when this client's connection ends, and a claim whose heartbeat
// ("onlineSeen", server time) is older than the presence timeout counts as
// free, so a device that crashed or lost its network does not lock the
// account for ever.

#include <spdlog/spdlog.h>

#include <algorithm>

#include "platform/device/DeviceId.h"
#include "profile/GameSettings.h"
#include "profile/ProfileSession.h"
#include "profile/records/LenientJson.h"

namespace {
void LogFailure(const char* what, const online::Task<online::Unit>& task) {
    if (task.IsFaulted()) {
        spdlog::error("{} failed: {}", what, task.Error());
    }
}
}  // namespace

void ProfileSession::Start() {
    if (m_deviceId.empty()) {
        m_deviceId = device::DeviceUniqueIdentifier();
    }
    const std::shared_ptr<const GameSettings> settings = GameSettings::Current();
    m_presenceTimeoutMs = std::int64_t{settings->PresenceTimeoutSeconds()} * 1000;
    m_presenceHeartbeatSeconds = static_cast<float>(std::max(1, settings->presenceHeartbeatSeconds));
}

void ProfileSession::WriteHeartbeat() const {
    m_context.OwnNode()
        .Child("onlineSeen")
        .SetValueAsync(online::ServerValue::Timestamp())
        .ContinueWith([](const online::Task<online::Unit>& task) { LogFailure("the presence heartbeat", task); });
}

void ProfileSession::SetOnline() {
    if (!m_context.IsSignedIn() || m_context.userId.empty() || !m_context.usersRef.IsValid()) {
        spdlog::error("going online needs a signed-in account");
        return;
    }
    UpdateLoginTime();
    const online::DatabaseReference online = m_context.OwnNode().Child("online");
    online.SetValueAsync(true).ContinueWith(
        [](const online::Task<online::Unit>& task) { LogFailure("going online", task); });
    m_context.OwnNode()
        .Child("deviceId")
        .SetValueAsync(m_deviceId)
        .ContinueWith([](const online::Task<online::Unit>& task) { LogFailure("saving the device id", task); });
    online.OnDisconnectSetValueAsync(false).ContinueWith([](const online::Task<online::Unit>& task) {
        LogFailure("keeping \"online\" = false for a lost connection", task);
    });
    // Stops the login-failure watch: a failure from here on is not a sign-in failure.
    m_host.StopAllCoroutines();
    m_loginFailWatch = {};
    m_online = true;
    WriteHeartbeat();
    m_heartbeat = m_host.StartCoroutine(PresenceHeartbeat(m_presenceHeartbeatSeconds));
    Run(m_hooks.wentOnline);
}

engine::Coroutine ProfileSession::PresenceHeartbeat(float period) {
    while (true) {
        co_await engine::WaitForSecondsRealtime(period);
        if (m_online && !m_paused && m_context.IsSignedIn()) {
            WriteHeartbeat();
        }
    }
}

bool ProfileSession::ClaimedByAnotherDevice(const online::DataSnapshot& stored) const {
    const std::optional<std::string> onlineText = stored.Child("online").ValueText();
    const bool online = onlineText && records::ParseBool(*onlineText).value_or(false);
    const std::optional<std::string> deviceId = stored.Child("deviceId").ValueText();
    if (!online || !deviceId || *deviceId == m_deviceId) {
        return false;
    }
    // The services and this device read the same clock (the embedded back
    // end shares it; a hosted one keeps its clock in step with the devices').
    const std::optional<std::string> seenText = stored.Child("onlineSeen").ValueText();
    const std::optional<std::int64_t> seenMs = seenText ? records::ParseInt64(*seenText) : std::nullopt;
    const std::int64_t now = m_context.clock->NowMs();
    if (!seenMs) {
        spdlog::info("device {} claims the account without a heartbeat; the claim counts as free", *deviceId);
        return false;
    }
    const std::int64_t seen = *seenMs;
    if (now - seen >= m_presenceTimeoutMs) {
        spdlog::info("device {} was last seen {} s ago; its claim counts as free", *deviceId, (now - seen) / 1000);
        return false;
    }
    return true;
}

bool ProfileSession::RefuseClaimedAccount(const online::DataSnapshot& stored) {
    if (!ClaimedByAnotherDevice(stored)) {
        return false;
    }
    m_closeGameOnError = true;
    m_loginError = AlreadyLoggedInMessage;
    m_signInFailed.store(true, std::memory_order_release);
    return true;
}

void ProfileSession::Pause(bool paused) {
    m_paused = paused;
    if (m_closeGameOnError || !m_context.IsDatabaseOpen() || !m_context.IsSignedIn()) {
        return;
    }
    m_context.OwnNode().Child("online").SetValueAsync(!paused).ContinueWith(
        [](const online::Task<online::Unit>& task) { LogFailure("writing the online flag", task); });
    WriteHeartbeat();
}

void ProfileSession::Quit() {
    StopLoginTimeWatch();
    if (!m_closeGameOnError && m_context.IsSignedIn() && m_context.usersRef.IsValid()) {
        m_context.OwnNode().Child("online").SetValueAsync(false).ContinueWith(
            [](const online::Task<online::Unit>& task) { LogFailure("going off line", task); });
    }
    SignOut();
}

void ProfileSession::Logout() {
    if (!m_context.IsSignedIn()) {
        return;
    }
    if (m_heartbeat) {
        m_host.StopCoroutine(m_heartbeat);
        m_heartbeat = {};
    }
    m_online = false;
    StopLoginTimeWatch();
    const online::DatabaseReference online = m_context.OwnNode().Child("online");
    online.SetValueAsync(false).ContinueWith(
        [](const online::Task<online::Unit>& task) { LogFailure("going off line", task); });
    online.CancelOnDisconnectAsync().ContinueWith(
        [](const online::Task<online::Unit>& task) { LogFailure("dropping the write for a lost connection", task); });
    m_context.signedIn.store(false, std::memory_order_release);
    // The next account's start-up waits for its own profile and login time;
    // until then nothing of this account may be saved into the next one.
    m_data.loadedProfile.store(false, std::memory_order_release);
    m_retentionDataLoaded.store(false, std::memory_order_release);
    SignOut();
    Run(m_hooks.loggedOut);
}

void ProfileSession::SignOut() {
    if (m_context.backend) {
        m_context.backend->Auth().SignOut();
    }
}
