#pragma once
// The daily rewards a model player collects: the operators' reward list, one
// cell per day of the login run, as credits.

#include <filesystem>
#include <string>
#include <vector>

namespace sim {

// Credits paid on each day of the login run, in day order, read from the
// seeded reward list (`{"items": [{"itemID", "amount"}, ...]}`): a cell whose
// itemID names no item of `contentRoot`/Items pays `amount` credits, an item
// cell pays 0 (the model has no use for items). Problems go to `error` and
// leave the list empty.
std::vector<int> ReadDailyRewardCredits(const std::filesystem::path& rewardsFile,
                                        const std::filesystem::path& contentRoot, std::string& error);

// Credits of the daily reward taken on day `day` (0 = the first day) of an
// unbroken run of daily logins. The run counts up to the length of the list
// and starts again the day after: a list of N rewards pays its days 0..N-1,
// nothing on day N (every reward is already claimed), then day 0 again.
int DailyRewardOnDay(const std::vector<int>& credits, int day);

}  // namespace sim
