/*
 * Words and reports the numeric range checks: a value in range leaves no trace, another one
 * becomes a problem line through Problem.
 */
#include "tools/sim/CheckScope.h"

#include <cstdio>

namespace content_check {

// %g drops trailing zeros: 0.25f gives "0.25" and 3.0f gives "3".
std::string FormatNumber(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

void CheckScope::AtLeast(std::string_view field, int value, int least) const {
    if (value < least) {
        Problem(field, "must be at least " + std::to_string(least) + ", found " + std::to_string(value));
    }
}

void CheckScope::AtLeast(std::string_view field, float value, float least) const {
    // The comparison is negated so that a NaN, which fails every comparison, is reported too.
    if (!(value >= least)) {
        Problem(field, "must be at least " + FormatNumber(least) + ", found " + FormatNumber(value));
    }
}

void CheckScope::Above(std::string_view field, float value, float bound) const {
    if (!(value > bound)) {
        Problem(field, "must be above " + FormatNumber(bound) + ", found " + FormatNumber(value));
    }
}

void CheckScope::Fraction(std::string_view field, float value) const {
    if (!(value >= 0.0f && value <= 1.0f)) {
        Problem(field, "must be a fraction from 0 to 1, found " + FormatNumber(value));
    }
}

}  // namespace content_check
