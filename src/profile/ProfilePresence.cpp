// The online presence of the signed-in account: its "online" claim with this
// device's id, the heartbeat that keeps the claim fresh, and what pausing,
// quitting and signing out write.
//
// A claim is held by the connection: the back end writes "online" = false
// when this client's connection ends, and a claim whose heartbeat
// ("onlineSeen", server time) is older than the presence timeout counts as
// free, so a device that crashed or lost its network does not lock the
// account for ever.

#include <spdlog/spdlog.h>

#include "profile/PlayerProfile.h"
#include "profile/records/LenientJson.h"

namespace {
void LogFailure(const char* what, const online::Task<online::Unit>& task) {
    if (task.IsFaulted()) {
        spdlog::error("{} failed: {}", what, task.Error());
    }
}
}  // namespace

void PlayerProfile::WriteHeartbeat() const {
    OwnNode()
        .Child("onlineSeen")
        .SetValueAsync(online::ServerValue::Timestamp())
        .ContinueWith([](const online::Task<online::Unit>& task) { LogFailure("the presence heartbeat", task); });
}

void PlayerProfile::SetOnline() {
    if (!IsSignedIn() || m_userId.empty() || !m_usersRef.IsValid()) {
        spdlog::error("going online needs a signed-in account");
        return;
    }
    UpdateLoginTime();
    const online::DatabaseReference online = OwnNode().Child("online");
    online.SetValueAsync(true).ContinueWith(
        [](const online::Task<online::Unit>& task) { LogFailure("going online", task); });
    OwnNode().Child("deviceId").SetValueAsync(m_deviceId).ContinueWith([](const online::Task<online::Unit>& task) {
        LogFailure("saving the device id", task);
    });
    online.OnDisconnectSetValueAsync(false).ContinueWith([](const online::Task<online::Unit>& task) {
        LogFailure("keeping \"online\" = false for a lost connection", task);
    });
    // Stops the login-failure watch: a failure from here on is not a sign-in failure.
    StopAllCoroutines();
    m_loginFailWatch = {};
    m_online = true;
    WriteHeartbeat();
    m_heartbeat = StartCoroutine(PresenceHeartbeat(m_presenceHeartbeatSeconds));
    RefreshMenuRewardsButtons();
}

engine::Coroutine PlayerProfile::PresenceHeartbeat(float period) {
    while (true) {
        co_await engine::WaitForSecondsRealtime(period);
        if (m_online && !m_paused && IsSignedIn()) {
            WriteHeartbeat();
        }
    }
}

bool PlayerProfile::ClaimedByAnotherDevice(const online::DataSnapshot& stored) const {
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
    const std::int64_t now = m_clock->NowMs();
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

void PlayerProfile::OnApplicationPause(bool paused) {
    m_paused = paused;
    if (m_closeGameOnError || !IsDBLoaded() || !IsSignedIn()) {
        return;
    }
    OwnNode().Child("online").SetValueAsync(!paused).ContinueWith(
        [](const online::Task<online::Unit>& task) { LogFailure("writing the online flag", task); });
    WriteHeartbeat();
}

void PlayerProfile::OnApplicationQuit() {
    StopWatching();
    StopLoginTimeWatch();
    if (!m_closeGameOnError && IsSignedIn() && m_usersRef.IsValid()) {
        OwnNode().Child("online").SetValueAsync(false).ContinueWith(
            [](const online::Task<online::Unit>& task) { LogFailure("going off line", task); });
    }
    SignOut();
}

void PlayerProfile::Logout() {
    if (!IsSignedIn()) {
        return;
    }
    if (m_heartbeat) {
        StopCoroutine(m_heartbeat);
        m_heartbeat = {};
    }
    m_online = false;
    StopLoginTimeWatch();
    const online::DatabaseReference online = OwnNode().Child("online");
    online.SetValueAsync(false).ContinueWith(
        [](const online::Task<online::Unit>& task) { LogFailure("going off line", task); });
    online.CancelOnDisconnectAsync().ContinueWith(
        [](const online::Task<online::Unit>& task) { LogFailure("dropping the write for a lost connection", task); });
    m_signedIn.store(false, std::memory_order_release);
    // The next account's start-up waits for its own profile and login time;
    // until then nothing of this account may be saved into the next one.
    m_loadedProfile.store(false, std::memory_order_release);
    m_retentionDataLoaded.store(false, std::memory_order_release);
    SignOut();
    // Whoever signs in next does not find this account's password filled in.
    if (engine::InputField* password = m_passField.Get()) {
        password->SetTextWithoutNotify("");
    }
}

void PlayerProfile::SignOut() {
    if (m_backend) {
        m_backend->Auth().SignOut();
    }
}
