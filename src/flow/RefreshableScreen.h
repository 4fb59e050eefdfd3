#pragma once
// A screen whose content the game flow can ask to rebuild from the profile
// while it is shown (the storage after an item was sold).

class RefreshableScreen {
public:
    virtual ~RefreshableScreen() = default;
    virtual void RefreshData() = 0;
};
