#pragma once
// A one-line progress bar on standard error for long runs, redrawn in place
// at most once per percent so it costs nothing next to the battles.

#include <cstdio>
#include <string>

namespace sim {

class ProgressBar {
public:
    // Draws nothing when `enabled` is false.
    ProgressBar(std::string label, bool enabled, std::FILE* out = stderr);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void Update(int done, int total);
    // Ends the line (also done by the destructor).
    void Finish();

private:
    std::string m_label;
    bool m_enabled;
    std::FILE* m_out;
    int m_lastPermille = -1;
    bool m_drawn = false;
};

}  // namespace sim
