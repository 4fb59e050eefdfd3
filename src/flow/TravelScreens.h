#pragma once
// What the game flow asks of the level selection and the squad screen, which
// live above it (src/screens): travel hands the level list its location, and
// opening the squad screen hands it what applying a squad starts.

#include <functional>

#include "profile/records/GalaxyLocation.h"

class LevelSelectionLink {
public:
    virtual ~LevelSelectionLink() = default;
    // Shows the levels of `location` up to `levelNum` (its completed-level count).
    virtual void SetLocation(GalaxyLocation location, int levelNum) = 0;
};

class SquadScreenLink {
public:
    virtual ~SquadScreenLink() = default;
    virtual void SetCallback(std::function<void()> callback) = 0;
};
