#pragma once

#include <string>

#include "services/Recovery.h"

namespace online {

// What the player is told after a damaged database was set aside: what
// happened, how much came back, and where the damaged file is kept.
// Empty when nothing was set aside.
std::string RecoveryNotice(const services::RecoveredFile& recovered);

}  // namespace online
