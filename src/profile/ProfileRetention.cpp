// The login streak (from the server's login time, in the device's local
// calendar), the daily reward claims and the two one-time social rewards.

#include <spdlog/spdlog.h>

#include "platform/engine/GameObject.h"
#include "profile/PlayerProfile.h"
#include "profile/records/LenientJson.h"

namespace {
constexpr double MillisecondsPerHour = 3'600'000.0;
constexpr double StreakHours = 24.0;

bool SameLocalDate(const std::tm& a, const std::tm& b) {
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday;
}

void ShowIf(const engine::Handle<engine::GameObject>& label, bool shown) {
    if (engine::GameObject* object = label.Get()) {
        object->SetActive(shown);
    }
}
}  // namespace

void PlayerProfile::UpdateLoginTime() {
    // One account's watch at a time: a re-login retires the previous one.
    StopLoginTimeWatch();
    m_loginTimeRef = OwnNode().Child("loginTime");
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

void PlayerProfile::StopLoginTimeWatch() {
    if (m_loginTimeWatch != 0) {
        m_loginTimeRef.UnsubscribeValueChanged(m_loginTimeWatch);
        m_loginTimeWatch = 0;
    }
    m_loginTimeDeliveries = -1;
}

std::tm PlayerProfile::UnixTimeStampToDateTime(std::int64_t unixTimeStamp) {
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

void PlayerProfile::CheckRetention(const online::ValueChangedEventArgs& args) {
    if (args.error) {
        spdlog::error("login time watch: {}", args.error->message);
        m_loginTimeDeliveries = -1;  // no streak is coming: offer what is known
        return;
    }
    ++m_loginTimeDeliveries;
    std::int64_t t = m_lastLoginTime;
    if (std::optional<std::string> text = args.snapshot.ValueText()) {
        t = records::ParseInt64(*text).value_or(m_lastLoginTime);
    }
    const std::int64_t p = m_lastLoginTime > 0 ? m_lastLoginTime : t;
    if (!SameLocalDate(UnixTimeStampToDateTime(t), UnixTimeStampToDateTime(p))) {
        ProfileSaveBatch save(*this);  // the streak and a reset of the claims together
        const double hours = static_cast<double>(t - p) / MillisecondsPerHour;
        const int rewardDays = m_dailyRewards.items ? static_cast<int>(m_dailyRewards.items->size()) : 0;
        if (hours < StreakHours && m_loginDaysInRow < rewardDays) {
            ++m_loginDaysInRow;
        } else {
            ResetDailyRewards();
        }
        SaveProfile(SaveMode::LoginDays);
    }
    m_lastLoginTime = t;
    m_retentionDataLoaded.store(true, std::memory_order_release);
}

void PlayerProfile::DailyRewardClaimed(int dayNumber) {
    if (!m_dailyRewardsState.claimedSlots) {
        m_dailyRewardsState.claimedSlots.emplace();
    }
    m_dailyRewardsState.claimedSlots->push_back(dayNumber);
    SaveProfile(SaveMode::DailyRewards);
}

void PlayerProfile::ResetDailyRewards() {
    m_loginDaysInRow = 0;
    m_dailyRewardsState.claimedSlots = std::vector<int>{};
    SaveProfile({SaveMode::DailyRewards, SaveMode::LoginDays});
}

void PlayerProfile::GetFacebookReward() {
    if (m_fbRewardUsed) {
        return;
    }
    m_fbRewardUsed = true;
    SetMoney(m_money + SocialReward);
    MoneyEarnEvent(SocialReward);
    SaveProfile({SaveMode::Money, SaveMode::SocialRewards});
    RefreshMenuRewardsButtons();
}

void PlayerProfile::GetDiscordReward() {
    if (m_discordRewardUsed) {
        return;
    }
    m_discordRewardUsed = true;
    SetMoney(m_money + SocialReward);
    MoneyEarnEvent(SocialReward);
    SaveProfile({SaveMode::Money, SaveMode::SocialRewards});
    RefreshMenuRewardsButtons();
}

void PlayerProfile::RefreshMenuRewardsButtons() {
    ShowIf(m_fbRewardLabel, !m_fbRewardUsed);
    ShowIf(m_fbRewardGottenLabel, m_fbRewardUsed);
    ShowIf(m_discordRewardLabel, !m_discordRewardUsed);
    ShowIf(m_discordRewardGottenLabel, m_discordRewardUsed);
}
