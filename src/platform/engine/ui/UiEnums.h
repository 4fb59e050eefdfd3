/*
 * Pairs names with the numeric values of TextAlign and FillMethod by specialising EnumTraits.
 */
#pragma once
// Field names of the front end's enumerations.

#include "platform/engine/Fields.h"
#include "platform/engine/FrontEnd.h"

namespace engine {

template <>
struct EnumTraits<TextAlign> {
    // Numbered row by row, three to a row: MiddleRight is 1 * 3 + 2 = 5.
    static constexpr EnumEntry Entries[] = {{"UpperLeft", 0},  {"UpperCenter", 1},  {"UpperRight", 2},
                                            {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
                                            {"LowerLeft", 6},  {"LowerCenter", 7},  {"LowerRight", 8}};
};

template <>
struct EnumTraits<FillMethod> {
    static constexpr EnumEntry Entries[] = {{"None", 0}, {"Horizontal", 1}, {"Vertical", 2}, {"Radial", 3}};
};

}  // namespace engine
