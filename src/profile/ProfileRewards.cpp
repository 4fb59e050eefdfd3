// The two one-time social rewards and the menu labels that show whether
// they are taken.

#include "platform/engine/GameObject.h"
#include "profile/PlayerProfile.h"

namespace {
// Pays each social reward once, guarded by its own flag, and shows one of two labels depending on
// that flag.
void ShowIf(const engine::Handle<engine::GameObject>& label, bool shown) {
    if (engine::GameObject* object = label.Get()) {
        object->SetActive(shown);
    }
}
}  // namespace

void PlayerProfile::GetSocialReward(bool& used) {
    if (used) {
        return;
    }
    // Set before the save, which reads the flag from m_data: `used` refers to that very field.
    used = true;
    SetMoney(m_data.money + SocialReward);
    MoneyEarnEvent(SocialReward);
    // Money and flag go in one write, so the stored profile cannot hold the payment without the
    // mark that it was taken.
    SaveProfile({SaveMode::Money, SaveMode::SocialRewards});
    RefreshMenuRewardsButtons();
}

void PlayerProfile::GetFacebookReward() {
    GetSocialReward(m_data.fbRewardUsed);
}

void PlayerProfile::GetDiscordReward() {
    GetSocialReward(m_data.discordRewardUsed);
}

void PlayerProfile::RefreshMenuRewardsButtons() {
    ShowIf(m_fbRewardLabel, !m_data.fbRewardUsed);
    ShowIf(m_fbRewardGottenLabel, m_data.fbRewardUsed);
    ShowIf(m_discordRewardLabel, !m_data.discordRewardUsed);
    ShowIf(m_discordRewardGottenLabel, m_data.discordRewardUsed);
}
