// starsquad-synth OUT_DIR: writes every game clip as OUT_DIR/<name>.wav.
#include "platform/sdl/synth/ClipRecipes.h"
#include "platform/sdl/synth/Synth.h"
#include "platform/sdl/synth/WavWriter.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

// Exits with 0 on success, 2 when OUT_DIR is absent and 1 when the folder or a file cannot be
// written; the CLI11 macro returns by itself for --help and bad arguments.
int main(int argc, char** argv) {
    CLI::App cli{"starsquad-synth: writes the game's sound clips as WAV files"};
    std::string outDir;
    bool list = false;
    cli.add_option("OUT_DIR", outDir, "Folder to write <name>.wav into (created when missing)");
    cli.add_flag("--list", list, "Print the clip names and exit");
    CLI11_PARSE(cli, argc, argv);

    if (list) {
        for (const synth::NamedClip& clip : synth::BuildGameClips()) {
            std::printf("%s\n", clip.name.c_str());
        }
        return 0;
    }
    // OUT_DIR is checked by hand, after the list branch, because --list must work without it.
    if (outDir.empty()) {
        std::fprintf(stderr, "starsquad-synth: OUT_DIR is required (see --help)\n");
        return 2;
    }
    const std::filesystem::path folder = outDir;
    std::error_code error;
    // The error_code overload reports failure here instead of throwing; a folder that already
    // exists is no error.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "starsquad-synth: cannot create %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    int written = 0;
    for (const synth::NamedClip& clip : synth::BuildGameClips()) {
        const auto path = folder / (clip.name + ".wav");
        // The first failed file ends the run, and the files written before it stay in the folder.
        if (!synth::WriteWav(path, clip.samples, synth::SampleRate)) {
            std::fprintf(stderr, "starsquad-synth: cannot write %s\n", path.c_str());
            return 1;
        }
        ++written;
    }
    std::printf("starsquad-synth: wrote %d clips to %s\n", written, folder.c_str());
    return 0;
}
