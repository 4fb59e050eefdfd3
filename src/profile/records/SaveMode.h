#pragma once
// Which part of the profile one save writes into the own account node.

enum class SaveMode {
    All = 0,
    Inventory = 1,
    Heroes = 2,
    Money = 3,
    Challenge = 4,
    ArenaRating = 5,
    Locations = 6,
    Squad = 7,
    LoginDays = 8,
    DailyRewards = 9,
    SocialRewards = 10,
    AchievementScore = 11,
};
