#pragma once
// The game's named sound clips and how each is synthesised.

#include <string>
#include <vector>

namespace synth {

struct NamedClip {
    std::string name;            // lower_snake_case; the file is <name>.wav
    std::vector<float> samples;  // mono at SampleRate
};

// Every clip the game ships, in a fixed order.
std::vector<NamedClip> BuildGameClips();

// The names of those clips, in the same order, without synthesising them.
std::vector<std::string> GameClipNames();

}  // namespace synth
