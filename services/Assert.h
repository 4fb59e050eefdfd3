#pragma once
// A checked invariant: in debug builds a broken one stops the program with
// its condition, place and a message that says what the caller did wrong;
// release builds (NDEBUG) compile the check away. Header-only and free of
// any dependency, so the services and the engine both use it.

#include <cstdio>
#include <cstdlib>

#ifdef NDEBUG
#define STARSQUAD_ASSERT(condition, message) static_cast<void>(0)
#else
#define STARSQUAD_ASSERT(condition, message) \
    ((condition) ? static_cast<void>(0) : ::starsquad::detail::AssertFailed(#condition, message, __FILE__, __LINE__))
#endif

namespace starsquad::detail {

[[noreturn]] inline void AssertFailed(const char* condition, const char* message, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s: %s\n", file, line, condition, message);
    std::fflush(stderr);
    std::abort();
}

}  // namespace starsquad::detail
