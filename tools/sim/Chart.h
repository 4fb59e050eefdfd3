#pragma once
// The campaign's win rates as a chart: one line per location over its
// levels, with the 95 % interval as a band around it. A standalone SVG file
// (no scripts, no external fonts), for docs/balance.md.

#include <string>
#include <vector>

#include "tools/sim/Campaign.h"

namespace sim {

std::string CampaignWinRateSvg(const std::vector<CampaignRow>& rows);

}  // namespace sim
