// The game client's entry point: reads the command line and runs the client.

#include "app/Client.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <iostream>

// The function-level try covers the option setup, the parsing and the whole client run, so a
// std::exception from any of them ends as one line on stderr and exit code 1. Options are bound to
// fields of `options` by reference: a field whose option is not given keeps the default from
// ClientOptions.
int main(int argc, char** argv) try {
    CLI::App cli{"starsquad: a turn-based squad battle game"};
    app::ClientOptions options;
    cli.add_flag("--headless", options.headless, "Run without a window (with --frames or --script)");
    // Zero passes this check; a negative count is refused while parsing, before the client starts.
    cli.add_option("--frames", options.frames, "Run this many frames, then exit")->check(CLI::NonNegativeNumber);
    cli.add_option("--screenshot", options.screenshotFile,
                   "Write a PNG of the last frame (see --frames) to FILE and exit");
    cli.add_option("--data-dir", options.dataDir, "Keep every file the game writes in DIR");
    cli.add_option("--server", options.serverUrl,
                   "Play against a starsquad-server at ws://HOST:PORT or wss://HOST:PORT instead of the "
                   "services built into the game");
    cli.add_option("--script", options.scriptFile,
                   "Play the commands of FILE (the commands are listed in src/app/script/ScriptPlayer.h), then exit; 0 "
                   "when it ends")
        ->check(CLI::ExistingFile);
    // Like --script, the path is checked during parsing, so a mistyped one ends the program before
    // anything is loaded.
    cli.add_option("--content", options.contentDir, "Load the content from DIR instead of the shipped Prefabs/")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--renderer", options.renderer,
                   "Draw with OpenGL (gl, the default; software when no OpenGL 3.3 context can be made) or with "
                   "SDL's renderer (software)")
        ->check(CLI::IsMember({"gl", "software"}));
    // Unlike --frames, this refuses 0 as well as negative values.
    cli.add_option("--monkey", options.monkeySeconds,
                   "Play at random for SECONDS of real time, checking that nothing crashes, that a way on exists "
                   "and that progress changes only when earned; then quit and check that a relaunch shows the "
                   "same progress. Exits 1 with the failure, the seed and the last actions")
        ->check(CLI::PositiveNumber);
    cli.add_option("--seed", options.monkeySeed,
                   "The monkey player's seed (default 1): the same seed takes the same "
                   "actions");
    cli.add_flag("--monkey-kill", options.monkeyKill,
                 "With --monkey: end the run by SIGKILL at a random moment instead of quitting, then check that a "
                 "relaunch shows the last progress saved");
    // An empty group name hides an option from --help, though it still parses as usual.
    cli.add_flag("--monkey-no-relaunch", options.monkeyNoRelaunch, "With --monkey: quit without the relaunch check")
        ->group("");
    cli.add_option("--monkey-verify", options.monkeyVerifyFile,
                   "Compare the progress the game loads with a monkey run's journal (the relaunch check)")
        ->group("");
    // On a parse error or --help this macro prints the message and returns from main with CLI11's
    // exit code, so neither reaches the catch below nor RunClient.
    CLI11_PARSE(cli, argc, argv);
    return app::RunClient(options);
} catch (const std::exception& error) {
    // Nothing the game does should end here; if it does, say what it was.
    std::cerr << "starsquad: " << error.what() << std::endl;
    return 1;
}
