/*
 * Turns a done/total count into a text bar that a carriage return redraws in place; Update draws,
 * and Finish, called directly or by the destructor, ends a drawn line once.
 */
#include "tools/sim/ProgressBar.h"

#include <utility>

namespace sim {

namespace {
constexpr int Width = 30;
}

ProgressBar::ProgressBar(std::string label, bool enabled, std::FILE* out)
    : m_label(std::move(label)), m_enabled(enabled), m_out(out) {}

ProgressBar::~ProgressBar() {
    Finish();
}

void ProgressBar::Update(int done, int total) {
    if (!m_enabled || total <= 0) {
        return;
    }
    const int permille = static_cast<int>(1000LL * done / total);
    // 1234 of 5000 gives 246 permille: 24 % and 7 marks. The last count draws even within an
    // unchanged percent.
    if (permille / 10 == m_lastPermille / 10 && done != total) {
        return;
    }
    m_lastPermille = permille;
    const int filled = Width * permille / 1000;
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(Width - filled), '.');
    std::fprintf(m_out, "\r%s [%s] %3d%% %d/%d", m_label.c_str(), bar.c_str(), permille / 10, done, total);
    std::fflush(m_out);
    m_drawn = true;
}

void ProgressBar::Finish() {
    if (m_drawn) {
        std::fputc('\n', m_out);
        std::fflush(m_out);
        m_drawn = false;
    }
}

}  // namespace sim
