// starsquad-sim: the battle simulator's command line. For now it checks the
// game's content (--check); the battle runs come with the simulator.

#include <cstdio>
#include <filesystem>
#include <string>

#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include "platform/engine/Paths.h"
#include "tools/sim/ContentChecker.h"

int main(int argc, char** argv) {
    CLI::App cli{"starsquad-sim: battle simulator and content checker for starsquad"};
    bool check = false;
    std::string content;
    cli.add_flag("--check", check, "Validate every content file and exit non-zero on any problem");
    cli.add_option("--content", content, "Content folder to use instead of the shipped Prefabs/")
        ->check(CLI::ExistingDirectory);
    CLI11_PARSE(cli, argc, argv);

    if (!check) {
        std::fputs(cli.help().c_str(), stdout);
        return 0;
    }
    // Problems are printed once, as plain lines; the loaders' own log stays quiet.
    spdlog::set_level(spdlog::level::off);
    const std::filesystem::path root = content.empty() ? engine::DefaultContentRoot() : std::filesystem::path(content);
    content_check::ContentChecker checker(root);
    const auto problems = checker.Run();
    for (const std::string& line : problems) {
        std::printf("%s\n", line.c_str());
    }
    if (!problems.empty()) {
        std::fprintf(stderr, "content check: %zu problem%s in %s\n", problems.size(), problems.size() == 1 ? "" : "s",
                     root.string().c_str());
        return 1;
    }
    std::fprintf(stderr, "content check: %s is fine (%s)\n", root.string().c_str(),
                 content_check::Summary(checker.Counts()).c_str());
    return 0;
}
