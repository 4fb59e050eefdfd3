#include "tools/sim/GameBackend.h"

namespace sim {

namespace {

class PendingBackend : public BattleBackend {
public:
    MatchResult Run(const MatchSetup&, std::uint64_t) override {
        MatchResult result;
        result.error = "the headless battle runner is not available in this build";
        return result;
    }
};

}  // namespace

std::unique_ptr<BattleBackend> MakeGameBackend(const std::filesystem::path&) {
    return std::make_unique<PendingBackend>();
}

}  // namespace sim
