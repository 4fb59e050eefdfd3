// The simulator's output for a few fixed batches on a frozen copy of the
// content, byte for byte. Engine and battle work must leave every outcome,
// statistic and replay log as it was; retuning the live content does not
// touch these, since they read the frozen copy.
//
// Each pin is the standard output of
//   starsquad-sim --quiet --content tests/tools/fixtures/frozen/content ARGS
// saved as tests/tools/fixtures/frozen/pinned/NAME.

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

namespace {

struct Pin {
    const char* name;
    const char* arguments;
};

constexpr Pin Pins[] = {
    {"mars3.json", "--location Mars --level 3 --squad 0,2,1 --hero-levels 8,8,8 --runs 30 --seed 7 --json"},
    {"laguna4.json",
     "--location Laguna --level 4 --squad 0,6,4 --hero-levels 24,26,25 --skill-levels 3:2:2,2:2:2,2:3:1 "
     "--runs 20 --seed 3 --json"},
    {"proxima_last.json",
     "--location Proxima --level 7 --squad 10,7,6 --hero-levels 40,40,40 --runs 10 --seed 21 "
     "--json"},
    {"arena0.json",
     "--arena-room 0 --squad 0,1,2 --hero-levels 10,10,10 --opponent-squad 4,5,6 --opponent-levels 10,9,10 "
     "--runs 20 --seed 9 --json"},
    {"mars1_replay.txt", "--location Mars --level 1 --squad 0,2,1 --hero-levels 3,3,3 --replay 2 --seed 11"},
    {"forge5_replay.txt", "--location Forge --level 5 --squad 3,-1,5 --hero-levels 18,18,18 --replay 4 --seed 2"},
    {"table.json", "--table --table-levels 6 --runs 12 --seed 5 --json"},
};

void PrintTo(const Pin& pin, std::ostream* out) {
    *out << pin.name;
}

std::string RunSim(const std::string& arguments) {
    const std::string command = std::string(STARSQUAD_SIM_BINARY) + " --quiet --content " + STARSQUAD_FROZEN_CONTENT +
                                " " + arguments + " 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 4096> buffer{};
    while (pipe && std::fgets(buffer.data(), buffer.size(), pipe.get()) != nullptr) {
        out += buffer.data();
    }
    return out;
}

std::string ReadPin(const std::string& name) {
    std::ifstream in(std::string(STARSQUAD_FROZEN_PINS) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One test per pin, so they run side by side.
class PinnedOutcomes : public ::testing::TestWithParam<Pin> {};

TEST_P(PinnedOutcomes, FrozenContentGivesThePinnedOutputByteForByte) {
    const Pin& pin = GetParam();
    const std::string expected = ReadPin(pin.name);
    ASSERT_FALSE(expected.empty()) << "missing pin " << pin.name;
    EXPECT_EQ(RunSim(pin.arguments), expected) << pin.name << ": " << pin.arguments;
}

INSTANTIATE_TEST_SUITE_P(Batches, PinnedOutcomes, ::testing::ValuesIn(Pins), [](const auto& param) {
    std::string name = param.param.name;
    for (char& c : name) {
        c = std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
    }
    return name;
});

}  // namespace
