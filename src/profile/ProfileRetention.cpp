// The login streak (from the server's login time, in the device's local
// calendar) and the daily reward claims.

#include <spdlog/spdlog.h>

#include "profile/ProfileSession.h"
#include "profile/records/LenientJson.h"

namespace {
constexpr double MillisecondsPerHour = 3'600'000.0;
constexpr double StreakHours = 24.0;

bool SameLocalDate(const std::tm& a, const std::tm& b) {
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday;
}
}  // namespace

void ProfileSession::UpdateLoginTime() {
    // One account's watch at a time: a re-login retires the previous one.
    StopLoginTimeWatch();
    m_loginTimeRef = m_context.OwnNode().Child("loginTime");
    m_loginTimeDeliveries = 0;
    // Started before the write, so its first delivery is the stored previous login.
    m_loginTimeWatch = m_loginTimeRef.SubscribeValueChanged(
        [this](const online::ValueChangedEventArgs& args) { CheckRetention(args); });
    m_loginTimeRef.SetValueAsync(online::ServerValue::Timestamp())
        .ContinueWith([](const online::Task<online::Unit>& task) {
            if (task.IsFaulted()) {
                spdlog::error("recording the login time failed: {}", task.Error());
            }
        });
}

void ProfileSession::StopLoginTimeWatch() {
    if (m_loginTimeWatch != 0) {
        m_loginTimeRef.UnsubscribeValueChanged(m_loginTimeWatch);
        m_loginTimeWatch = 0;
    }
    m_loginTimeDeliveries = -1;
}

std::tm ProfileSession::UnixTimeStampToDateTime(std::int64_t unixTimeStamp) {
    // Whole seconds, rounded towards the past for instants before the epoch.
    std::int64_t seconds = unixTimeStamp / 1000;
    if (unixTimeStamp % 1000 < 0) {
        --seconds;
    }
    const auto time = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    return local;
}

void ProfileSession::CheckRetention(const online::ValueChangedEventArgs& args) {
    if (args.error) {
        spdlog::error("login time watch: {}", args.error->message);
        m_loginTimeDeliveries = -1;  // no streak is coming: offer what is known
        return;
    }
    ++m_loginTimeDeliveries;
    std::int64_t t = m_data.lastLoginTime;
    if (std::optional<std::string> text = args.snapshot.ValueText()) {
        t = records::ParseInt64(*text).value_or(m_data.lastLoginTime);
    }
    const std::int64_t p = m_data.lastLoginTime > 0 ? m_data.lastLoginTime : t;
    if (!SameLocalDate(UnixTimeStampToDateTime(t), UnixTimeStampToDateTime(p))) {
        StorageSaveBatch save(m_storage);  // the streak and a reset of the claims together
        const double hours = static_cast<double>(t - p) / MillisecondsPerHour;
        const Inventory& table = m_data.dailyRewards;
        const int rewardDays = table.items ? static_cast<int>(table.items->size()) : 0;
        if (hours < StreakHours && m_data.loginDaysInRow < rewardDays) {
            ++m_data.loginDaysInRow;
        } else {
            ResetDailyRewards();
        }
        m_storage.SaveProfile(SaveMode::LoginDays);
    }
    m_data.lastLoginTime = t;
    m_retentionDataLoaded.store(true, std::memory_order_release);
}

void ProfileSession::DailyRewardClaimed(int dayNumber) {
    m_data.ClaimDailyReward(dayNumber);
    m_storage.SaveProfile(SaveMode::DailyRewards);
}

void ProfileSession::ResetDailyRewards() {
    m_data.ResetDailyRewards();
    m_storage.SaveProfile({SaveMode::DailyRewards, SaveMode::LoginDays});
}
