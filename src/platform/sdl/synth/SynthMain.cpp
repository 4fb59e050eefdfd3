// starsquad-synth OUT_DIR: writes every game clip as OUT_DIR/<name>.wav.
#include "platform/sdl/synth/ClipRecipes.h"
#include "platform/sdl/synth/Synth.h"
#include "platform/sdl/synth/WavWriter.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: starsquad-synth OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "starsquad-synth: cannot create %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    int written = 0;
    for (const synth::NamedClip& clip : synth::BuildGameClips()) {
        const auto path = folder / (clip.name + ".wav");
        if (!synth::WriteWav(path, clip.samples, synth::SampleRate)) {
            std::fprintf(stderr, "starsquad-synth: cannot write %s\n", path.c_str());
            return 1;
        }
        ++written;
    }
    std::printf("starsquad-synth: wrote %d clips to %s\n", written, folder.c_str());
    return 0;
}
