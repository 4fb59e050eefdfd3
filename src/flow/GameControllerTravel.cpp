// The galaxy map's destinations and their travel dialogs, the levels of a
// location, and the challenge bar of the top panel.

#include "flow/GameController.h"

bool GameController::IsLastRoomLevel() const {
    return m_currLevelIdx >= static_cast<int>(GetLevels(m_currLocation).size()) - 1;
}
