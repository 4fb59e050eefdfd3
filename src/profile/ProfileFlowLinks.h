#pragma once
// What the profile asks of the game flow above it: the message dialog, the
// closing of the game and the leaderboard screen. The game controller
// implements it and installs itself (PlayerProfile::SetFlowLinks); without
// it the calls are skipped and logged.

#include <string>

class ProfileFlowLinks {
public:
    virtual ~ProfileFlowLinks() = default;
    virtual void ShowMessage(const std::string& title, const std::string& message) = 0;
    virtual void CloseGame() = 0;
    virtual void OpenLeaderboardScreen() = 0;
};
