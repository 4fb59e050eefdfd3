// The game client's entry point: reads the command line and runs the client.

#include "app/Client.h"

#include <CLI/CLI.hpp>

// NOLINTNEXTLINE(bugprone-exception-escape): what can throw here is CLI11's set-up, a programming error
int main(int argc, char** argv) {
    CLI::App cli{"starsquad: a turn-based squad battle game"};
    app::ClientOptions options;
    cli.add_flag("--headless", options.headless, "Run without a window (with --frames or --script)");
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
    cli.add_option("--content", options.contentDir, "Load the content from DIR instead of the shipped Prefabs/")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--renderer", options.renderer,
                   "Draw with OpenGL (gl, the default; software when no OpenGL 3.3 context can be made) or with "
                   "SDL's renderer (software)")
        ->check(CLI::IsMember({"gl", "software"}));
    CLI11_PARSE(cli, argc, argv);
    return app::RunClient(options);
}
